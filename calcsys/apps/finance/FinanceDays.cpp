// Dates and day counts of the finance application.
#include "calcsys/apps/finance/FinanceDays.h"

#include <initializer_list>

#include "calcsys/memory/FinanceMemory.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/FractionParts.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"

namespace finance_days {
namespace {

// Turns dates into day numbers and back, so that date arithmetic becomes plain addition and
// subtraction. DaysBetweenDates subtracts two numbers in the calendar chosen by the setup byte.
// DateShift works only in the 365-day calendar and returns a day number, which DateFromDayNumber
// turns into a date. FinanceDateValid stands before the counting in these functions and before the
// weekday in FormatFinanceDate.
constexpr const char* kWeekdayNames[7] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
constexpr int kDaysOfMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// A year is 365.25 days; counts are kept in hundredths of a day so that they
// stay whole: 36525 x years leaves 75 modulo 100 exactly in the years divisible
// by 4 (1904, 1908, ...), 25 once such a year has begun.
constexpr std::int32_t kYearHundredths = 36525;
// Days before each month, in a common year and in a year divisible by 4.
constexpr int kDaysBefore[2][13] = {{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
                                    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366}};

std::int32_t YearHundredths(int years)
{
    return years * kYearHundredths;
}

int MonthLength(int month, bool leap)
{
    // DaysInMonth leaves the 0 in place for a month outside 1-12, so no day would fit such a
    // month.
    int days = 0;
    DaysInMonth(month, &days);
    return month == 2 && leap ? days + 1 : days;
}

std::uint16_t ReadWord(const std::uint8_t* image, int offset)
{
    return static_cast<std::uint16_t>(image[offset] | image[offset + 1] << 8);
}

bool IsWholeDayNumber(const oneside_bcd* value)
{
    // Kind and complex part are tested first, as the steps below treat the value as a plain real
    // number.
    if (ValueKind(value) != 1 || ValueIsComplex(value) != 0) return false;
    oneside_bcd frac{};
    RealFrac(value, &frac);
    if (ValueErrorCode(&frac) != 0 || frac.b[0] != 0 || frac.b[1] != 0) return false;
    oneside_bcd low{};
    oneside_bcd high{};
    LongToValue(kFinanceFirstDay, &low);
    LongToValue(kFinanceLastDay, &high);
    // Both limits belong to the range, so the test is "not less" and "not greater".
    return RealIsLess(value, &low) == 0 && RealIsGreater(value, &high) == 0;
}

void AppendTwoDigits(int n, std::string* text)
{
    if (n < 10) text->push_back('0');
    text->append(std::to_string(n));
}

} // namespace
} // namespace finance_days

void DaysInMonth(int month, int* days)
{
    if (month >= 1 && month <= 12) *days = finance_days::kDaysOfMonth[month - 1];
}

bool FinanceDateValid(int year, int month, int day)
{
    if (year < kFinanceFirstYear || year > kFinanceLastYear || month < 1 || month > 12 || day < 1) return false;
    // Divisibility by 4 is enough between 1901 and 2099: 2000 is a leap year, and the exceptions
    // 1900 and 2100 lie outside.
    return day <= finance_days::MonthLength(month, year % 4 == 0);
}

void DayNumber365(int year, int month, int day, std::int32_t* number)
{
    // Example 3/1/1904: 3 years give 109575, whose remainder 75 marks a leap year; 1095 + 60 + 1 =
    // 1156.
    const std::int32_t hundredths = finance_days::YearHundredths(year - kFinanceFirstYear);
    const bool leap = hundredths % 100 == 75;
    // A month outside 1-12 counts 0 days before it instead of reading beyond the table.
    const int before = month >= 1 && month <= 12 ? finance_days::kDaysBefore[leap ? 1 : 0][month - 1] : 0;
    *number = hundredths / 100 + before + day;
}

void DayNumber360(int year, int month, int day, std::int32_t* number)
{
    *number = 360 * (year - kFinanceFirstYear) + 30 * (month - 1) + day;
}

void DayNumberByMode(int year, int month, int day, std::int32_t* number)
{
    if (SetupGet(kSetupFinanceDateMode) == 0) {
        DayNumber365(year, month, day, number);
    } else {
        DayNumber360(year, month, day, number);
    }
}

void DateFromDayNumber(std::uint16_t* year, std::uint16_t* month, std::uint16_t* day, std::int32_t number)
{
    *year = *month = *day = 0;
    if (number < kFinanceFirstDay || number > kFinanceLastDay) return;
    // The most years y for which 100 x number - 36525 y stays above 0.
    std::int32_t x = 100 * number;
    // The 1 taken off keeps the last day of a leap year in its own year. For 12/31/1904, number
    // 1461, 146099 / 36525 is 3, but 146100 / 36525 would be 4 and give 1905.
    const int years = (x - 1) / finance_days::kYearHundredths;
    x -= finance_days::YearHundredths(years);
    // The quarter days left over from earlier years are rounded up to a full day. Continuing with
    // 1461: 146100 - 109575 = 36525 gives day 366, and the remainder 25 selects the leap-year row,
    // so the result is December 31.
    const int dayOfYear = x / 100 + (x % 100 != 0 ? 1 : 0);
    const int* before = finance_days::kDaysBefore[x % 100 == 25 ? 1 : 0];
    int m = 1;
    while (m < 12 && dayOfYear > before[m]) ++m;
    *year = static_cast<std::uint16_t>(kFinanceFirstYear + years);
    *month = static_cast<std::uint16_t>(m);
    *day = static_cast<std::uint16_t>(dayOfYear - before[m - 1]);
}

int WeekdayOfDayNumber(std::int32_t number)
{
    if (number < kFinanceFirstDay || number > kFinanceLastDay) return 0;
    // Subtracting ever smaller multiples of 7 leaves the number modulo 7. Day 1, 1/1/1901, leaves
    // 1 and gives 2, a Tuesday; a rest of 6 is a Sunday.
    std::int32_t r = number;
    for (const std::int32_t step : {7000, 700, 70, 7}) {
        while (r >= step) r -= step;
    }
    return r == 6 ? 0 : r + 1;
}

oneside_bcd* DaysBetweenDates(oneside_bcd* result, int year1, int month1, int day1, int year2, int month2,
                              int day2)
{
    // Validity is checked on the dates as given, because the 360-day rules below can make a
    // February 30.
    if (!FinanceDateValid(year1, month1, day1) || !FinanceDateValid(year2, month2, day2)) {
        *result = oneside_bcd{};
        return MakeErrorValue(kErrMath, result);
    }
    if (SetupGet(kSetupFinanceDateMode) != 0) {
        // The order matters: day 2 is cut from 31 to 30 only if day 1 is 30 after its own
        // adjustment. From 1/31 to 3/31 of one year both become 30, giving 90 - 30 = 60 days.
        if (day1 > 30) day1 = 30;
        if (month1 == 2 && (day1 == 28 || day1 == 29)) day1 = 30;
        if (day2 == 31 && day1 == 30) day2 = 30;
    }
    std::int32_t first = 0;
    std::int32_t second = 0;
    DayNumberByMode(year1, month1, day1, &first);
    DayNumberByMode(year2, month2, day2, &second);
    return LongToValue(second - first, result);
}

oneside_bcd* DateShift(oneside_bcd* result, const std::uint8_t* image, int direction)
{
    *result = oneside_bcd{};
    const int day = finance_days::ReadWord(image, kFinanceD1Day);
    const int month = finance_days::ReadWord(image, kFinanceD1Day + 2);
    const int year = finance_days::ReadWord(image, kFinanceD1Day + 4);
    // The words come straight from the image, so the date is checked before DayNumber365 uses it.
    if (SetupGet(kSetupFinanceDateMode) != 0 || !FinanceDateValid(year, month, day)) {
        return MakeErrorValue(kErrMath, result);
    }
    std::int32_t n = 0;
    DayNumber365(year, month, day, &n);
    oneside_bcd start{};
    LongToValue(n, &start);
    oneside_bcd days{};
    FractionToDecimal(reinterpret_cast<const oneside_bcd*>(image + kFinanceDaysValue), &days);
    if (direction == 0) {
        RealAdd(&start, &days, result);
    } else {
        RealSubtract(&start, &days, result);
    }
    // The sum is tested, not D alone: 1/1/1901 minus 1 day is 0, which has no date and becomes Ma
    // ERROR, as does a D with a fractional part.
    if (!finance_days::IsWholeDayNumber(result)) {
        *result = oneside_bcd{};
        MakeErrorValue(kErrMath, result);
    }
    return result;
}

void FormatFinanceDate(int year, int month, int day, std::string* text)
{
    finance_days::AppendTwoDigits(month, text);
    text->push_back('M');
    finance_days::AppendTwoDigits(day, text);
    text->push_back('D');
    text->append(std::to_string(year));
    text->push_back('Y');
    if (!FinanceDateValid(year, month, day)) return;
    std::int32_t n = 0;
    // The weekday needs the true count of days, so the 365-day number is used whatever the date
    // mode is.
    DayNumber365(year, month, day, &n);
    text->push_back('(');
    text->append(finance_days::kWeekdayNames[WeekdayOfDayNumber(n)]);
    text->push_back(')');
}
