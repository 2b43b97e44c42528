// The assignment arrow on the settings records: V-Window fields and dots,
// zoom factors, the dynamic-graph, table, recursion and histogram ranges;
// the graph-screen invalidation after such changes; and Rnd under each
// Display setting.
#include "AssignText.h"

#include "calcsys/eval/Assignment.h"
#include "calcsys/memory/DynaCond.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/RangeItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/shell/NumberDisplay.h"
#include "calcsys/stat/StatGraphSettings.h"
#include "calcsys/stat/StatResultStore.h"

#include <gtest/gtest.h>

namespace assignment_ranges_test {

namespace {

using namespace std::string_literals;

// Statements such as "2>" and a target token are evaluated and assigned, and the settings record
// behind the target is then read back through its own getter. Assign runs the two halves in order:
// EvalExpression takes the value and stops on the arrow, and AssignCommand goes on from that same
// position and cell. In these tests a result of 1 means stored, while 0 and -1 are refusals whose
// error code sits in the value. Several tests delete a record or start without it, to see that an
// assignment first makes it with defaults. The Rnd test calls its handler directly and reads Ans
// back.
constexpr unsigned kAns = 0xC0;

// What one assignment leaves behind: the handler's return value, the value cell, which carries the
// error code after a refusal, and the token the handler stopped on.
struct Assigned {
    int result = 0;
    complex_bcd value{};
    unsigned token = 0;
};

Assigned Assign(const std::string& text)
{
    // Must outlive the whole call, since pos and the run state's statementStart point into it.
    const EvalText tokens = Statement(text);
    const TokByte* pos = tokens.data();
    TokenCell cell{};
    Assigned a{};
    // The expression has to end on the arrow, which stays in the cell as the current token for
    // AssignCommand. If it doesn't, result stays 0, the same as for a refused assignment, so the
    // failure is recorded here to tell the two apart.
    if (EvalExpression(&pos, &cell, &a.value, 1) != 1 || cell.lead != 0x0E) {
        ADD_FAILURE() << "no value before the arrow in " << text;
        return a;
    }
    ProgramRunState state = RunStateFor(tokens);
    std::uint32_t answer = 0;
    a.result = AssignCommand(&pos, &cell, &a.value, &state, &answer);
    a.token = TokenCellCode(&cell);
    return a;
}

// Reads the window as a row of oneside_bcd cells, so field is a cell index from the start of
// ViewWindow. It follows the order of the members and must change with them.
double Field(const ViewWindow& w, int field) { return CellToDouble(reinterpret_cast<const oneside_bcd*>(&w)[field]); }

class AssignmentRanges : public ::testing::Test {
protected:
    void SetUp() override { ResetAssignmentFixture(); }
    void TearDown() override
    {
        // Checked after each test, so that refused assignments, which leave the handler early, are
        // covered as well as stored ones.
        EXPECT_EQ(HeapSlotsInUse(), 0) << "a temporary was left in the handle heap";
        SetupInitAll();
    }
};

TEST_F(AssignmentRanges, ViewWindowFields)
{
    // The second token byte gives window and field. High digit 1 means the right window; low
    // digits 0 to 6 are the cell index itself and 8 to A are one more than it, so 0x1A is cell 9
    // of the right window. Low digit 3 is refused, as its row shows. Texts with a zero byte need
    // the s suffix, or the string would end at that byte. The stored column counts only where the
    // result is 1.
    struct Case {
        std::string text;
        int result;
        unsigned error;
        bool right;   // the right window
        int field;    // the field that takes the value
        double stored;
    } cases[] = {
        {"2>\x7F\x00"s, 1, 0, false, 0, 2},        {"9>\x7F\x01", 1, 0, false, 1, 9},
        {"3>\x7F\x02", 1, 0, false, 2, 3},        {"~2>\x7F\x04", 1, 0, false, 4, -2},
        {"4>\x7F\x05", 1, 0, false, 5, 4},        {"0.5>\x7F\x06", 1, 0, false, 6, 0.5},
        {"~1>\x7F\x08", 1, 0, false, 7, -1},      {"7>\x7F\x09", 1, 0, false, 8, 7},
        {"0.25>\x7F\x0A", 1, 0, false, 9, 0.25},  {"3>\x7F\x10", 1, 0, true, 0, 3},
        {"5>\x7F\x15", 1, 0, true, 5, 5},         {"0.5>\x7F\x1A", 1, 0, true, 9, 0.5},
        {"1#4>\x7F\x00"s, 1, 0, false, 0, 0.25},
        {"~1>\x7F\x02", -1, 28, false, 2, 0},     {"~1>\x7F\x06", -1, 28, false, 6, 0},
        {"~1>\x7F\x12", -1, 28, true, 2, 0},      {"~1>\x7F\x16", -1, 28, true, 6, 0},
        {"{1}>\x7F\x00"s, -1, kErrSyntax, false, 0, 0},
        {"\x7F\x50>\x7F\x00"s, -1, kErrMath, false, 0, 0},
        {"1e99>\x7F\x00"s, 0, 28, false, 0, 0},     {"0>\x7F\x0A", 0, 28, false, 9, 0},
        {"5>\x7F\x03", 0, kErrSyntax, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Both windows are made afresh for each row, so a value stored by one row can't make a
        // later one pass.
        VWinDelete();
        VWinRDelete();
        ASSERT_EQ(VWinSetInit(1), 0);
        ASSERT_EQ(VWinSetInit(0), 0);
        // Any mode other than 0 would do as a marker: a stored field must turn it into 0, and a
        // refused one must leave the 5.
        ASSERT_EQ(GrpModeSet(5), 0);
        ViewWindow before{};
        // Snapshot for the refused rows, whose field must still hold what it held before.
        ASSERT_EQ(c.right ? VWinRGet(&before) : VWinGet(&before), 0);
        const Assigned a = Assign(c.text);
        EXPECT_EQ(a.result, c.result);
        EXPECT_EQ(ValueErrorCode(&a.value), c.error);
        ViewWindow w{};
        ASSERT_EQ(c.right ? VWinRGet(&w) : VWinGet(&w), 0);
        EXPECT_NEAR(Field(w, c.field), c.result == 1 ? c.stored : Field(before, c.field), 1e-12);
        // Only a stored field drops the kept graph screen.
        EXPECT_EQ(GrpModeGet(), c.result == 1 ? 0 : 5);
    }
}

TEST_F(AssignmentRanges, DotFields)
{
    ASSERT_EQ(VWinSetInit(1), 0);
    ASSERT_EQ(VWinSetInit(0), 0);
    EXPECT_EQ(Assign("0.2>\xF9\x21").result, 1);
    ViewWindow w{};
    ASSERT_EQ(VWinGet(&w), 0);
    EXPECT_NEAR(CellToDouble(w.xdot), 0.2, 1e-12);
    // Setting the dot moves xmax as well: 126 dots of 0.2 from -6.3 end at -6.3 + 25.2 = 18.9.
    EXPECT_NEAR(CellToDouble(w.xmax), -6.3 + 0.2 * 126, 1e-9);
    EXPECT_EQ(Assign("0.5>\xF9\x22").result, 1);
    // Second byte 0x22 goes to the right window, 0x21 to the main one, so this read needs the
    // other getter.
    ASSERT_EQ(VWinRGet(&w), 0);
    EXPECT_NEAR(CellToDouble(w.halfXdot), 0.5, 1e-12);

    const Assigned zero = Assign("0>\xF9\x21");
    EXPECT_EQ(zero.result, 0);
    EXPECT_EQ(ValueErrorCode(&zero.value), 28u);
    const Assigned list = Assign("{1}>\xF9\x21");
    EXPECT_EQ(list.result, -1);
    // Lead byte 0xF9 alone is not enough: a second byte that names no dot field ends in a syntax
    // error.
    const Assigned other = Assign("1>\xF9\x30");
    EXPECT_EQ(other.result, 0);
    EXPECT_EQ(ValueErrorCode(&other.value), kErrSyntax);
}

TEST_F(AssignmentRanges, ZoomFactorsMakeTheViewWindowFirst)
{
    // With no window present, the assignment has to make one before it stores the factor; the
    // VWinGet below would otherwise fail.
    VWinDelete();
    const Assigned a = Assign("2>\x7F\x0B");
    ASSERT_EQ(a.result, 1);
    ViewWindow w{};
    EXPECT_EQ(VWinGet(&w), 0);
    oneside_bcd factor{};
    EXPECT_EQ(CellToDouble(*FactorGet(0, &factor)), 2);
    EXPECT_EQ(Assign("3>\x7F\x0C").result, 1);
    EXPECT_EQ(CellToDouble(*FactorGet(1, &factor)), 3);

    const Assigned zero = Assign("0>\x7F\x0C");
    EXPECT_EQ(zero.result, 0);
    EXPECT_EQ(ValueErrorCode(&zero.value), 28u);
    EXPECT_EQ(Assign("{1}>\x7F\x0B").result, -1);
    // Still 3, so the refused zero did not reach the stored factor.
    EXPECT_EQ(CellToDouble(*FactorGet(1, &factor)), 3);
}

TEST_F(AssignmentRanges, DynamicGraphRange)
{
    ASSERT_EQ(Assign("3>\x7F\x0D").result, 1);  // COND was missing
    DynaCond cond{};
    ASSERT_EQ(DynaReadCond(&cond), 0);
    EXPECT_EQ(CellToDouble(cond.start), 3);
    // Only the start was assigned. The end of 5 and the speed of 3 are defaults that came with the
    // new record.
    EXPECT_EQ(CellToDouble(cond.end), 5);
    EXPECT_EQ(cond.speed, 3);
    ASSERT_EQ(Assign("9>\x7F\x0E").result, 1);
    ASSERT_EQ(Assign("1#2>\x7F\x0F").result, 1);
    // Read once after both assignments, so it also shows that storing the pitch kept the end.
    ASSERT_EQ(DynaReadCond(&cond), 0);
    EXPECT_EQ(CellToDouble(cond.end), 9);
    EXPECT_EQ(CellToDouble(cond.pitch), 0.5);
    const Assigned complex = Assign("\x7F\x50>\x7F\x0E");
    EXPECT_EQ(complex.result, -1);
    EXPECT_EQ(ValueErrorCode(&complex.value), kErrMath);
}

TEST_F(AssignmentRanges, TableRange)
{
    range table{};
    // Makes sure no range exists yet; otherwise the 5 and 1 below would not prove that defaults
    // were filled in.
    ASSERT_NE(TableRangeGet(&table), 0);
    ASSERT_EQ(Assign("3>\x7F\x91").result, 1);
    ASSERT_EQ(TableRangeGet(&table), 0);
    EXPECT_EQ(CellToDouble(table.start), 3);
    EXPECT_EQ(CellToDouble(table.end), 5);
    EXPECT_EQ(CellToDouble(table.step), 1);
    ASSERT_EQ(Assign("8>\x7F\x92").result, 1);
    // The colon shows that the handler reads on past its target and leaves the next token in the
    // cell for its caller. That the value was stored is seen from the step of 2 below.
    ASSERT_EQ(Assign("2>\x7F\x93:").token, unsigned(':'));
    ASSERT_EQ(TableRangeGet(&table), 0);
    EXPECT_EQ(CellToDouble(table.end), 8);
    EXPECT_EQ(CellToDouble(table.step), 2);
    EXPECT_EQ(Assign("[[1]]>\x7F\x91").result, -1);
}

TEST_F(AssignmentRanges, RecursionRangesByCode)
{
    struct Case {
        const char* target;
        int code;
    } cases[] = {
        {"\x7F\xA4", 3},  {"\x7F\xAA", 4},  {"\xF9\x15", 5},  {"\x7F\xA5", 6},  {"\x7F\xAB", 7},
        {"\xF9\x16", 8},  {"\x7F\xA6", 9},  {"\x7F\xAC", 10}, {"\xF9\x17", 11}, {"\x7F\xAD", 12},
        {"\x7F\xAE", 13}, {"\xF9\x18", 14},
    };
    int k = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Each target gets its own text, from 1.1 for code 3 through 1.9 for code 11 to 1.10, 1.11
        // and 1.12. Neighbouring codes thus hold different numbers, and a value stored one code
        // off is noticed.
        const std::string value = "1." + std::to_string(k++);
        const Assigned a = Assign(value + ">" + c.target);
        ASSERT_EQ(a.result, 1);
        oneside_bcd out{};
        ASSERT_EQ(RecurRangeGet(c.code, &out), 0);
        EXPECT_NEAR(CellToDouble(out), std::stod(value), 1e-12);
    }
    // The start and end take the integer part of the absolute value.
    ASSERT_EQ(Assign("5.7>\x7F\x95").result, 1);
    ASSERT_EQ(Assign("~5.7>\x7F\x96").result, 1);
    oneside_bcd out{};
    ASSERT_EQ(RecurRangeGet(1, &out), 0);
    EXPECT_EQ(CellToDouble(out), 5);
    ASSERT_EQ(RecurRangeGet(2, &out), 0);
    // From -5.7: the absolute value is 5.7 and its integer part 5. Rounding, or taking the floor
    // before the sign is dropped, would give 6.
    EXPECT_EQ(CellToDouble(out), 5);

    complex_bcd v{};
    LongToValue(2, &v.re);
    // Called directly with the token as one number, lead byte 0x7F on top. The 2 in v is a valid
    // value, so the refusal can only be about the token, and the error replaces it in v.
    EXPECT_EQ(RecurRangeAssign(0x7FA7, &v), 0) << "a token that names no range";
    EXPECT_EQ(ValueErrorCode(&v), kErrSyntax);
    EXPECT_EQ(Assign("\x7F\x50>\x7F\xA4").result, -1);
}

TEST_F(AssignmentRanges, HistogramRangeMakesTheGraphSettingsWhenMissing)
{
    std::uint32_t size = 0;
    // The settings item must be missing here, or the defaults checked below could be old contents.
    ASSERT_NE(McsSelectByName("@STAT", "G_CND", &size), MCS_OK);
    ASSERT_EQ(Assign("3>\x7F\x97").result, 1);
    oneside_bcd start{}, width{};
    ASSERT_EQ(ReadHistogramRange(&start, &width), 0);
    EXPECT_EQ(CellToDouble(start), 3);
    EXPECT_EQ(CellToDouble(width), 1);
    StatGraphRecord records[kStatGraphRecords];
    ASSERT_EQ(ReadStatGraphRecords(records), 0);
    // Not only the histogram range is filled in: the graph records beside it get their defaults
    // too, with the first of these two drawn and the second not.
    EXPECT_EQ(records[1].draw, 1);
    EXPECT_EQ(records[2].draw, 0);
    EXPECT_EQ(records[2].yList, 2);

    const Assigned zeroWidth = Assign("0>\x7F\x98");
    EXPECT_EQ(zeroWidth.result, 0);
    EXPECT_EQ(ValueErrorCode(&zeroWidth.value), 28u);
    ASSERT_EQ(Assign("2.5>\x7F\x98").result, 1);
    ASSERT_EQ(ReadHistogramRange(&start, &width), 0);
    // The start of 3 from the first assignment outlives both the refused width and the stored one,
    // so an existing item is changed in place of being reset to defaults.
    EXPECT_EQ(CellToDouble(start), 3);
    EXPECT_EQ(CellToDouble(width), 2.5);
    EXPECT_EQ(Assign("{1}>\x7F\x97").result, -1);
}

// A settings item cut short (from a memory image) holds no histogram range:
// it reads as missing and is replaced whole by its defaults before the value
// is stored, and nothing is read past the old item.
TEST_F(AssignmentRanges, HistogramRangeOfAShortSettingsItem)
{
    // Nonzero bytes, so that old contents carried over into the new item would not look like
    // cleared fields.
    const std::uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_EQ(McsCreateByName("@STAT", "G_CND", sizeof bytes, bytes), MCS_OK);
    const Assigned a = Assign("3>\x7F\x97");
    EXPECT_EQ(a.result, 1);
    std::uint32_t size = 0;
    ASSERT_EQ(McsSelectByName("@STAT", "G_CND", &size), MCS_OK);
    // The item has grown from 8 bytes to its full 96, so it was replaced and not patched.
    EXPECT_EQ(size, 96u);
    oneside_bcd start{}, width{};
    ASSERT_EQ(ReadHistogramRange(&start, &width), 0);
    EXPECT_EQ(CellToDouble(start), 3);
    EXPECT_EQ(CellToDouble(width), 1);
    StatGraphRecord records[kStatGraphRecords];
    ASSERT_EQ(ReadStatGraphRecords(records), 0);
    EXPECT_EQ(records[1].draw, 1);
    EXPECT_EQ(records[2].yList, 2);
}

TEST_F(AssignmentRanges, OtherTwoByteTargetsAreSyntaxErrors)
{
    // The s suffix matters for the second text, whose target ends in a zero byte. Each of the four
    // has a different reason to be looked at by the dispatcher, lead byte or second byte, yet they
    // share result 0 and the syntax error.
    for (const std::string& text : {"1>\x7F\x99"s, "1>\xF7\x00"s, "1>\x7F\x47"s, "1>\xE5\x41"s}) {
        const Assigned a = Assign(text);
        EXPECT_EQ(a.result, 0) << text;
        EXPECT_EQ(ValueErrorCode(&a.value), kErrSyntax) << text;
    }
}

TEST_F(AssignmentRanges, InvalidationDropsOrMarksTheKeptGraphScreen)
{
    // ASSERT needs a function returning void, and a failure leaves only this lambda, not the test.
    // Lists 0 and 31 are to be dropped by an invalidation, and 33 is there to show that others
    // stay.
    const auto workLists = [] {
        ASSERT_EQ(ListCreateReplace(255, 0, 1), 0);
        ASSERT_EQ(ListCreateReplace(255, 31, 1), 0);
        ASSERT_EQ(ListCreateReplace(255, 33, 1), 0);
    };
    workLists();
    ASSERT_EQ(GrpModeSet(5), 0);
    InvalidateGraphScreen(1);
    // Argument 1 marks the screen: mode 5 becomes 11 and is not cleared. The graph's work lists go
    // all the same.
    EXPECT_EQ(GrpModeGet(), 11);
    EXPECT_EQ(ListGetSize(255, 0), 0);
    EXPECT_EQ(ListGetSize(255, 31), 0);
    EXPECT_EQ(ListGetSize(255, 33), 1) << "not a graph's work list";

    // The first invalidation dropped two of these lists, so they are made again to see argument 0
    // drop them too.
    workLists();
    InvalidateGraphScreen(0);
    EXPECT_EQ(GrpModeGet(), 0);
    EXPECT_EQ(ListGetSize(255, 31), 0);
    InvalidateGraphScreen(1);
    EXPECT_EQ(GrpModeGet(), 0) << "no kept graph screen to mark";
}

TEST_F(AssignmentRanges, RndRoundsAnsByTheDisplaySetting)
{
    // Fix 2 counts decimals (1.2345 to 1.23) and Sci 2 counts significant digits (1.2345 to 1.2).
    // Fix 0 takes the half upwards, 2.5 to 3. Both Norm settings keep ten significant digits, and
    // the DISPLAY_ENG bit does not change the rounding. The last two settings are none of Fix, Sci
    // or Norm.
    struct Case {
        int display;
        const char* ans;
        double rounded;  // NaN: Syntax ERROR, Ans kept
    } cases[] = {
        {DISPLAY_FIX | 2, "1.2345", 1.23},
        {DISPLAY_FIX | 0, "2.5", 3},
        {DISPLAY_SCI | 2, "1.2345", 1.2},
        {DISPLAY_SCI | 3, "0.0012345", 0.00123},
        {DISPLAY_NORM1, "1.23456789012345", 1.23456789},
        {DISPLAY_NORM2, "1.23456789012345", 1.23456789},
        {DISPLAY_NORM1 | DISPLAY_ENG, "1.2345", 1.2345},
        {0x40, "1.2345", std::nan("")},
        {0x70 | 2, "1.2345", std::nan("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.display) + " " + c.ans);
        const complex_bcd ans = Evaluate(Tokens(c.ans)).value;
        AlphaSet(kAns, &ans);
        SetupSetByte(SETUP_DISPLAY, static_cast<std::uint8_t>(c.display));
        // The colon after the Rnd token gives the handler a next token to stop on, which is
        // checked below.
        const EvalText text = Statement("\xD3:");
        const TokByte* pos = nullptr;
        TokenCell cell = FirstToken(text, &pos);
        ProgramRunState state = RunStateFor(text);
        complex_bcd value{};
        // Returns 1 for the refused settings as well, so only the error code in value tells them
        // apart.
        EXPECT_EQ(RndCommand(&pos, &cell, &value, &state), 1);
        EXPECT_EQ(cell.lead, ':');
        complex_bcd now{};
        AlphaGet(kAns, &now);
        // NaN is unequal even to itself, so the marker has to be found with isnan.
        if (std::isnan(c.rounded)) {
            EXPECT_EQ(ValueErrorCode(&value), kErrSyntax);
            // Compared byte for byte, without a tolerance, because a refused Rnd must not write
            // Ans at all.
            EXPECT_EQ(std::memcmp(&now, &ans, sizeof now), 0) << "Ans changed";
            continue;
        }
        EXPECT_NEAR(AsDouble(now), c.rounded, 1e-12);
        // The rounded number goes to two places, Ans and the statement's own value, and both are
        // checked.
        EXPECT_NEAR(AsDouble(value), c.rounded, 1e-12);
    }
}

} // namespace

}  // namespace assignment_ranges_test
