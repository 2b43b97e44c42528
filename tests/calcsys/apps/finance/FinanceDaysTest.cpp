// The finance day counts against the vectors of gen_day_vectors.py, a walk over
// every day of the range, and the edges of the date fields.
#include "calcsys/apps/finance/FinanceDays.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "../../numbers/VectorFile.h"
#include "calcsys/memory/FinanceMemory.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/NumberText.h"

namespace finance_days_test {

// Sets the date mode for one test and puts the setup byte back afterwards.
class DateMode {
public:
    // The old byte is read in the initializer, before the body overwrites it; swapping the two
    // would save the new mode.
    explicit DateMode(int mode) : saved_(SetupGetByte(kSetupFinanceDateMode))
    {
        SetupSetByte(kSetupFinanceDateMode, static_cast<std::uint8_t>(mode));
    }
    ~DateMode() { SetupSetByte(kSetupFinanceDateMode, saved_); }
    // A copy would write the saved byte back a second time, possibly over a mode set later.
    DateMode(const DateMode&) = delete;
    DateMode& operator=(const DateMode&) = delete;

private:
    std::uint8_t saved_;
};

int Num(std::string_view t)
{
    long v = 0;
    ParseLong(t, v);
    return static_cast<int>(v);
}

// "E<code>" for an error value, else the whole number the value holds.
std::string ValueText(const oneside_bcd& v)
{
    // The error check comes first because an error value holds no number to convert.
    if (ValueErrorCode(&v) != 0) return "E" + std::to_string(ValueErrorCode(&v));
    return std::to_string(ValueToLong(&v));
}

// Words are stored low byte first: 1997 (0x7CD) becomes CD 07.
void PutWord(std::array<std::uint8_t, kFinanceMemorySize>& image, int offset, int value)
{
    image[static_cast<std::size_t>(offset)] = static_cast<std::uint8_t>(value & 0xFF);
    image[static_cast<std::size_t>(offset) + 1] = static_cast<std::uint8_t>(value >> 8 & 0xFF);
}

// The date lies in the image as three words in the order day, month, year, the reverse of the
// parameters. D is a value cell, written in place from its text; the rest of the image stays zero.
std::array<std::uint8_t, kFinanceMemorySize> ImageWithD1(int year, int month, int day, const char* days)
{
    std::array<std::uint8_t, kFinanceMemorySize> image{};
    PutWord(image, kFinanceD1Day, day);
    PutWord(image, kFinanceD1Day + 2, month);
    PutWord(image, kFinanceD1Day + 4, year);
    TextToValue(days, reinterpret_cast<oneside_bcd*>(image.data() + kFinanceDaysValue));
    return image;
}

std::string Mismatch(const VectorLine& l, const std::string& got)
{
    return DescribeVectorLine(l) + " got " + got;
}

TEST(FinanceDaysTest, MatchesTheReferenceVectors)
{
    const std::string path = std::string(KES_SOURCE_DIR) + "/tests/calcsys/apps/finance/day_vectors.txt";
    ReplayVectorFile(path, {"day365", "day360", "text", "date", "weekday", "between", "shift"},
                     [](int op, const VectorLine& l) -> std::string {
        std::string got;
        std::string_view want;
        // op is the position of the line's first word in the list of names above, so "day365" is 0
        // and "shift", number 6, takes the default branch. A name added to the list needs its
        // branch at the same position.
        switch (op) {
        case 0:
        case 1: {
            if (!l.Shape(6, 4)) return "bad line " + DescribeVectorLine(l);
            std::int32_t n = 0;
            (op == 0 ? DayNumber365 : DayNumber360)(Num(l.t[1]), Num(l.t[2]), Num(l.t[3]), &n);
            got = std::to_string(n);
            want = l.t[5];
            break;
        }
        case 2:
            if (!l.Shape(6, 4)) return "bad line " + DescribeVectorLine(l);
            FormatFinanceDate(Num(l.t[1]), Num(l.t[2]), Num(l.t[3]), &got);
            want = l.t[5];
            break;
        // Three numbers are compared here, so this branch returns by itself instead of going
        // through got and want.
        case 3: {
            if (!l.Shape(6, 2)) return "bad line " + DescribeVectorLine(l);
            std::uint16_t y = 0, m = 0, d = 0;
            DateFromDayNumber(&y, &m, &d, Num(l.t[1]));
            const bool same = y == Num(l.t[3]) && m == Num(l.t[4]) && d == Num(l.t[5]);
            return same ? "" : Mismatch(l, std::to_string(y) + " " + std::to_string(m) + " " + std::to_string(d));
        }
        case 4:
            if (!l.Shape(4, 2)) return "bad line " + DescribeVectorLine(l);
            got = std::to_string(WeekdayOfDayNumber(Num(l.t[1])));
            want = l.t[3];
            break;
        case 5: {
            if (!l.Shape(10, 8)) return "bad line " + DescribeVectorLine(l);
            // The mode holds until the end of this case block, so the setup byte is back before
            // the next vector line runs.
            const DateMode mode(Num(l.t[1]));
            oneside_bcd r{};
            DaysBetweenDates(&r, Num(l.t[2]), Num(l.t[3]), Num(l.t[4]), Num(l.t[5]), Num(l.t[6]), Num(l.t[7]));
            got = ValueText(r);
            want = l.t[9];
            break;
        }
        default: {
            if (!l.Shape(9, 7)) return "bad line " + DescribeVectorLine(l);
            const DateMode mode(Num(l.t[1]));
            const std::string days(l.t[6]);
            // The operation takes its start date and D from an image, not as arguments, so one is
            // built for each line.
            const auto image = ImageWithD1(Num(l.t[3]), Num(l.t[4]), Num(l.t[5]), days.c_str());
            oneside_bcd r{};
            DateShift(&r, image.data(), Num(l.t[2]));
            got = ValueText(r);
            want = l.t[8];
            break;
        }
        }
        return got == want ? "" : Mismatch(l, got);
    });
}

// The calendar day after year/month/day, by the Gregorian rule (the century
// rule never applies between 1901 and 2099, but it is kept to stay independent
// of the 365.25-day year the counts use).
void NextCalendarDay(int* year, int* month, int* day)
{
    static const int kLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2000 is a leap year by the 400 rule, while 2100 would not be one.
    const bool leap = *year % 4 == 0 && (*year % 100 != 0 || *year % 400 == 0);
    const int length = *month == 2 && leap ? 29 : kLength[*month - 1];
    // Each step carries only when its field overflows. From 12/31/1999 the day becomes 32 and
    // falls back to 1, the month becomes 13 and falls back to 1, and the year goes to 2000.
    if (++*day <= length) return;
    *day = 1;
    if (++*month <= 12) return;
    *month = 1;
    ++*year;
}

// Every day of the range: day number n is the n-th calendar day from 1/1/1901
// (walked one day at a time), its date gives that number back, and each day is
// the next weekday.
TEST(FinanceDaysTest, EveryDayOfTheRangeRoundTrips)
{
    // Weekdays count from Sunday as 0, so Tuesday is 2 and Saturday wraps from 6 to 0.
    int weekday = WeekdayOfDayNumber(kFinanceFirstDay);
    EXPECT_EQ(weekday, 2); // 1/1/1901 was a Tuesday
    int failures = 0;
    int ey = 1901, em = 1, ed = 1;
    // Stopping after five failures keeps one systematic error from filling the log with tens of
    // thousands of days.
    for (std::int32_t n = kFinanceFirstDay; n <= kFinanceLastDay && failures < 5; ++n) {
        std::uint16_t y = 0, m = 0, d = 0;
        DateFromDayNumber(&y, &m, &d, n);
        // back stays 0 when the date is judged invalid, and as no day of the range has number 0,
        // that counts as a mismatch below.
        std::int32_t back = 0;
        if (FinanceDateValid(y, m, d)) DayNumber365(y, m, d, &back);
        std::int32_t counted = 0;
        // The walked date is counted too, so the count is checked against the calendar and not
        // just against its own inverse.
        DayNumber365(ey, em, ed, &counted);
        const int next = WeekdayOfDayNumber(n);
        // The first day has no day before it, so its weekday is left to the check above the loop.
        if (back != n || counted != n || y != ey || m != em || d != ed ||
            (n > kFinanceFirstDay && next != (weekday + 1) % 7)) {
            ADD_FAILURE() << "day " << n << " -> " << y << "/" << m << "/" << d << " -> " << back << " weekday "
                          << next << "; calendar day " << ey << "/" << em << "/" << ed << " counted " << counted;
            ++failures;
        }
        weekday = next;
        NextCalendarDay(&ey, &em, &ed);
    }
    // The walk moves on once more after the last day, so a full run ends at 1/1/2100, written as
    // year*10000 + month*100 + day.
    EXPECT_EQ(ey * 10000 + em * 100 + ed, 21000101);
    std::uint16_t y = 0, m = 0, d = 0;
    DateFromDayNumber(&y, &m, &d, kFinanceLastDay);
    EXPECT_EQ(y * 10000 + m * 100 + d, 20991231);
    EXPECT_EQ(WeekdayOfDayNumber(kFinanceLastDay), 4); // Thursday
}

TEST(FinanceDaysTest, DaysInMonthLeavesOtherMonthsAlone)
{
    // February is 28 because the function is given no year. Month 0 sets -1 itself or leaves the
    // preset -1; month 13 lies beyond the table, so the comparison below must not index it.
    const int expected[13] = {-1, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int month = 0; month <= 13; ++month) {
        int days = -1;
        DaysInMonth(month, &days);
        EXPECT_EQ(days, month <= 12 ? expected[month] : -1) << "month " << month;
    }
}

// Dates no count can place, as an image may hold them: every count refuses
// them and numbers outside the range index nothing.
TEST(FinanceDaysTest, DatesOutsideTheRangeAreRefused)
{
    struct Case {
        int year, month, day;
        const char* text;
    };
    const Case cases[] = {
        {1850, 1, 1, "01M01D1850Y"},  {1997, 14, 1, "14M01D1997Y"}, {1997, 0, 1, "00M01D1997Y"},
        {1997, 2, 29, "02M29D1997Y"}, {2100, 1, 1, "01M01D2100Y"}, {1997, 1, 0, "01M00D1997Y"},
    };
    // Declared outside the loop, so mode 0 covers every case and the old mode returns when the
    // test ends.
    const DateMode mode(0);
    for (const Case& c : cases) {
        std::string text;
        // The text still shows the numbers as they are, only without a weekday.
        FormatFinanceDate(c.year, c.month, c.day, &text);
        EXPECT_EQ(text, c.text);
        oneside_bcd r{};
        DaysBetweenDates(&r, c.year, c.month, c.day, 1997, 1, 1);
        EXPECT_EQ(ValueErrorCode(&r), kErrMath) << c.text;
        // The bad date is tried as the second date as well, since a check of the first alone would
        // let it through.
        DaysBetweenDates(&r, 1997, 1, 1, c.year, c.month, c.day);
        EXPECT_EQ(ValueErrorCode(&r), kErrMath) << c.text;
        // D is a valid 1, so only the date can cause the refusal.
        const auto image = ImageWithD1(c.year, c.month, c.day, "1");
        DateShift(&r, image.data(), 0);
        EXPECT_EQ(ValueErrorCode(&r), kErrMath) << c.text;
    }
    for (const std::int32_t n : {0, -1, -36525, kFinanceLastDay + 1, 0x7FFFFFFF}) {
        // Presetting 9 proves that the zeros are written: untouched outputs would add up to 27.
        std::uint16_t y = 9, m = 9, d = 9;
        DateFromDayNumber(&y, &m, &d, n);
        EXPECT_EQ(y + m + d, 0) << n;
        // 0 is also Sunday's number, so the weekday alone does not tell a refused day number from
        // a Sunday.
        EXPECT_EQ(WeekdayOfDayNumber(n), 0) << n;
    }
}

// D as a fraction or an error value in the image.
TEST(FinanceDaysTest, ShiftTakesDAsAValue)
{
    const DateMode mode(0);
    auto image = ImageWithD1(1997, 1, 1, "0");
    // This points into the image, so each value written through it is what the next shift reads.
    oneside_bcd* days = reinterpret_cast<oneside_bcd*>(image.data() + kFinanceDaysValue);
    RealOneThird(days);
    oneside_bcd r{};
    DateShift(&r, image.data(), 0);
    EXPECT_EQ(ValueErrorCode(&r), kErrMath);
    *days = oneside_bcd{};
    // The cell was zeroed first, so no bytes of the fraction remain behind the error value.
    MakeErrorValue(kErrArgument, days);
    DateShift(&r, image.data(), 1);
    // The argument error in D is not passed on; the shift reports its own math error.
    EXPECT_EQ(ValueErrorCode(&r), kErrMath);
    LongToValue(365, days);
    DateShift(&r, image.data(), 0);
    // 1/1/1997 is day 35065, and 365 days later is 1/1/1998: 97 years of 365 days plus 24 leap
    // days make 35429, and counting starts at 1.
    EXPECT_EQ(ValueText(r), "35430");
}

} // namespace finance_days_test
