// Dates and day counts of the finance application: the days between two dates
// and a date moved by a number of days.
//
// Dates are {year 1901-2099, month 1-12, day 1-31}. A 365-day number counts
// the days since 12/31/1900 (1/1/1901 is day 1, 12/31/2099 day 72684); a
// 360-day number is 360 x (year - 1901) + 30 x (month - 1) + day. Setup byte
// kSetupFinanceDateMode picks the calendar of the counts: 0 the 365-day, 1 the
// 360-day calendar.
//
// Dates come from "fina_mem", which images supply: every count takes only a
// date from 1/1/1901 to 12/31/2099 whose day fits its month, and gives Ma
// ERROR for any other, so that no table is indexed outside its range.
#pragma once

#include <cstdint>
#include <string>

#include "calcsys/numbers/ValueCell.h"

// Setup bytes of the finance application.
constexpr int kSetupFinancePayment = 39;  // 0 payments at the beginning, 1 at the end of a period
constexpr int kSetupFinanceDateMode = 40; // 0 the 365-day, 1 the 360-day calendar

constexpr std::int32_t kFinanceFirstDay = 1;
constexpr std::int32_t kFinanceLastDay = 72684;
constexpr int kFinanceFirstYear = 1901;
constexpr int kFinanceLastYear = 2099;

// Days of a month 1-12 (February 28); any other month leaves *days unchanged.
void DaysInMonth(int month, int* days);
// True for a date from 1/1/1901 to 12/31/2099 whose day fits its month
// (February 29 in years divisible by 4).
bool FinanceDateValid(int year, int month, int day);
// Day numbers of a valid date (see FinanceDateValid).
void DayNumber365(int year, int month, int day, std::int32_t* number);
void DayNumber360(int year, int month, int day, std::int32_t* number);
// DayNumber365 when the date mode is 0, else DayNumber360.
void DayNumberByMode(int year, int month, int day, std::int32_t* number);
// The date of a 365-day number 1-72684; any other number gives 0/0/0.
void DateFromDayNumber(std::uint16_t* year, std::uint16_t* month, std::uint16_t* day, std::int32_t number);
// 0 Sunday, 1 Monday ... 6 Saturday, of a 365-day number 1-72684 (0 outside).
int WeekdayOfDayNumber(std::int32_t number);
// Day number of date 2 minus day number of date 1 in the date mode's calendar,
// as a value (negative when date 2 is earlier); Ma ERROR for an invalid date.
oneside_bcd* DaysBetweenDates(oneside_bcd* result, int year1, int month1, int day1, int year2, int month2,
                              int day2);
// The 365-day number of d1 + D (direction 0) or d1 - D (direction 1), from the
// 252-byte "fina_mem" image; Ma ERROR in the 360-day calendar, for an invalid
// d1, or when the result is not a whole number 1-72684.
oneside_bcd* DateShift(oneside_bcd* result, const std::uint8_t* image, int direction);
// Appends the date text "MMmDDdYYYYy(WWW)", e.g. 01M01D1997Y(WED); an invalid
// date gets its three numbers without the weekday.
void FormatFinanceDate(int year, int month, int day, std::string* text);
