// The scalar system variables as operands: each group read from its item,
// the defaults that a missing item gets, and the errors when it cannot be
// read or made.
#include "SystemVariableTestSupport.h"

#include <vector>

#include "calcsys/memory/FinanceMemory.h"
#include "calcsys/eval/SystemVariableOperands.h"
#include "calcsys/memory/DynaCond.h"
#include "calcsys/memory/RangeItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/shell/KeyQueue.h"

namespace system_variable_operands_test {

namespace {

using namespace sysvar;

using Kind2Handler = int (*)(complex_bcd*, const TokenCell*);

// Adds the key queue to the memory fixture. The queue is global and outlives a test, so it is
// flushed on both sides, and no posted key reaches a later test.
class SystemVariables : public McsMemoryTest {
protected:
    void SetUp() override
    {
        McsMemoryTest::SetUp();
        KeyQueueFlush();
    }
    void TearDown() override
    {
        KeyQueueFlush();
        McsMemoryTest::TearDown();
    }

    // Runs a handler on a fresh result and joins its answer and the result into one Outcome, so
    // that a test can compare value or error in a single step.
    static Outcome Call(Kind2Handler handler, unsigned token)
    {
        complex_bcd result = ScratchValue();
        const TokenCell cell = Tok(token);
        const int answer = handler(&result, &cell);
        return OutcomeOf(answer, result);
    }

    // RecursionVar needs a flags argument and so does not fit Kind2Handler; this is the same call
    // with the flags passed on.
    static Outcome CallRecursion(unsigned token, std::uint32_t flags)
    {
        complex_bcd result = ScratchValue();
        const TokenCell cell = Tok(token);
        const int answer = RecursionVar(&result, &cell, flags);
        return OutcomeOf(answer, result);
    }

    static ViewWindow Window(std::initializer_list<const char*> fields)
    {
        ViewWindow w{};
        // Fills the window by stepping from xmin through cells that lie one after another, so the
        // texts must follow the order of the fields and must not outnumber them. Fields without a
        // text stay zero.
        oneside_bcd* cell = &w.xmin;
        for (const char* text : fields) *cell++ = Num(text);
        return w;
    }
};

// ---- V-Window and zoom factors

struct WindowCase {
    Kind2Handler handler;
    unsigned token;
    const char* want;
};

TEST_F(SystemVariables, WindowVariablesReadTheirFieldOfEachWindow)
{
    // The two windows differ in every field, so a handler that reads the wrong window or the wrong
    // field gives a wrong number.
    const ViewWindow left = Window({"-1", "2", "3", "0.04", "-5", "6", "7", "8", "9", "0.1", "0.11"});
    const ViewWindow right = Window({"-21", "22", "23", "0.24", "-25", "26", "27", "28", "29", "0.3", "0.31"});
    ASSERT_EQ(VWinSet(&left), MCS_OK);
    ASSERT_EQ(VWinRSet(&right), MCS_OK);
    const WindowCase cases[] = {
        {ViewWindowVar, 0x7F00, "-1"},       {ViewWindowVar, 0x7F01, "2"},        {ViewWindowVar, 0x7F02, "3"},
        {ViewWindowVar, 0xF921, "0.04"},     {ViewWindowVar, 0x7F04, "-5"},       {ViewWindowVar, 0x7F05, "6"},
        {ViewWindowVar, 0x7F06, "7"},        {ViewWindowVar, 0x7F08, "8"},        {ViewWindowVar, 0x7F09, "9"},
        {ViewWindowVar, 0x7F0A, "0.1"},      {RightViewWindowVar, 0x7F10, "-21"}, {RightViewWindowVar, 0x7F11, "22"},
        {RightViewWindowVar, 0x7F12, "23"},  {RightViewWindowVar, 0x7F14, "-25"}, {RightViewWindowVar, 0x7F15, "26"},
        {RightViewWindowVar, 0x7F16, "27"},  {RightViewWindowVar, 0x7F18, "28"},  {RightViewWindowVar, 0x7F19, "29"},
        {RightViewWindowVar, 0x7F1A, "0.3"}, {RightViewWindowVar, 0xF922, "0.31"}, // RightXdot: the dual dot field
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.token);
        EXPECT_EQ(Call(c.handler, c.token), Real(c.want));
    }
}

TEST_F(SystemVariables, AMissingWindowIsReadAsTheInitWindowWrittenFirst)
{
    // Neither window is stored yet. The first read of each writes the initial window and answers
    // from it.
    EXPECT_EQ(Call(ViewWindowVar, 0x7F00), Real("-6.3"));
    EXPECT_EQ(Call(RightViewWindowVar, 0x7F15), Real("3.1"));
    // Both windows can now be fetched directly, which shows that the reads stored them and did not
    // merely answer with default numbers.
    ViewWindow w{};
    EXPECT_EQ(VWinGet(&w), MCS_OK);
    EXPECT_EQ(VWinRGet(&w), MCS_OK);
}

TEST_F(SystemVariables, ZoomFactorsDefaultToTwoAndReadTheStoredOnes)
{
    // Read before any factor is stored, so the 2 is the default.
    EXPECT_EQ(Call(ZoomFactorVar, 0x7F0B), Real("2"));
    const oneside_bcd four = Num("4"), half = Num("0.5");
    // Index 0 is the factor behind 0x7F0B and index 1 the one behind 0x7F0C; the different values
    // would show a swap.
    ASSERT_EQ(FactorSet(0, &four), MCS_OK);
    ASSERT_EQ(FactorSet(1, &half), MCS_OK);
    EXPECT_EQ(Call(ZoomFactorVar, 0x7F0B), Real("4"));
    EXPECT_EQ(Call(ZoomFactorVar, 0x7F0C), Real("0.5"));
}

TEST_F(SystemVariables, AZoomFactorThatCannotBeMadeIsMemoryError)
{
    // With main memory full the missing factors cannot be written, and the handler must then
    // report the error, not answer 2.
    FillMainMemory();
    EXPECT_EQ(Call(ZoomFactorVar, 0x7F0C), Error(kErrMemory));
}

// ---- the dynamic-graph and table ranges: default and retry

struct RangeGroup {
    // Describes one range for tests that run the same steps on both: how to store it, how to
    // damage it and how to see whether it can be read.
    const char* name;
    Kind2Handler handler;
    unsigned tokens[3]; // start, end, pitch
    void (*store)(const char* start, const char* end, const char* pitch);
    void (*damage)();   // leaves the item there but unreadable
    bool (*present)();
};

void StoreCond(const char* start, const char* end, const char* pitch)
{
    DynaCond cond{Num(start), Num(end), Num(pitch), 2, 5, 0, 0};
    ASSERT_EQ(DynaWriteCond(&cond), 0);
}

// 20 bytes cannot hold the three 12-byte numbers of the range, which need 36, so the item exists
// but reading it fails.
void ShortCond() { ASSERT_EQ(McsCreateByName("@DYNA", "COND", 20, nullptr), MCS_OK); }

// Present means readable: a damaged item counts as absent here, just like a missing one.
bool CondPresent()
{
    DynaCond cond{};
    return DynaReadCond(&cond) == 0;
}

void StoreTableRange(const char* start, const char* end, const char* pitch)
{
    const range r{Num(start), Num(end), Num(pitch)};
    ASSERT_EQ(TableRangeSet(&r), MCS_OK);
}

// 12 bytes hold only one of the three numbers, so the table range cannot be read either.
void ShortTableRange() { ASSERT_EQ(McsCreateByName("@TABLE", "RANGE", 12, nullptr), MCS_OK); }

bool TableRangePresent()
{
    range r{};
    return TableRangeGet(&r) == MCS_OK;
}

const RangeGroup kRangeGroups[] = {
    {"D Start..D pitch", DynaRangeVar, {0x7F0D, 0x7F0E, 0x7F0F}, StoreCond, ShortCond, CondPresent},
    {"F Start..F pitch", TableRangeVar, {0x7F91, 0x7F92, 0x7F93}, StoreTableRange, ShortTableRange,
     TableRangePresent},
};

TEST_F(SystemVariables, RangeVariablesReadTheStoredRange)
{
    for (const RangeGroup& g : kRangeGroups) {
        SCOPED_TRACE(g.name);
        g.store("-2", "1a2", "0.25");
        EXPECT_EQ(Call(g.handler, g.tokens[0]), Real("-2"));
        // The fraction 1a2 comes back as the decimal 0.5 from the dynamic-graph range, while the
        // table range keeps it as a fraction.
        EXPECT_EQ(Call(g.handler, g.tokens[1]), Real(g.handler == DynaRangeVar ? "0.5" : "1a2"));
        EXPECT_EQ(Call(g.handler, g.tokens[2]), Real("0.25"));
    }
}

TEST_F(SystemVariables, RangeVariablesWriteTheDefaultsWhenTheRangeCannotBeRead)
{
    for (bool damaged : {false, true}) {
        for (const RangeGroup& g : kRangeGroups) {
            SCOPED_TRACE(testing::Message() << g.name << (damaged ? " damaged" : " missing"));
            // Starts each round with empty memory. Otherwise the defaults written in the missing
            // round would still be there in the damaged one.
            ASSERT_EQ(McsInitialize(), MCS_OK);
            if (damaged) g.damage();
            EXPECT_FALSE(g.present());
            // The first read must do the repair: it finds no readable range, writes the defaults
            // 1, 5, 1 and answers with the end value 5. The two later reads find the item already
            // there.
            EXPECT_EQ(Call(g.handler, g.tokens[1]), Real("5"));
            EXPECT_TRUE(g.present());
            EXPECT_EQ(Call(g.handler, g.tokens[0]), Real("1"));
            EXPECT_EQ(Call(g.handler, g.tokens[2]), Real("1"));
        }
    }
}

TEST_F(SystemVariables, RangeDefaultsThatCannotBeWrittenAreMemoryError)
{
    FillMainMemory();
    for (const RangeGroup& g : kRangeGroups) {
        SCOPED_TRACE(g.name);
        EXPECT_EQ(Call(g.handler, g.tokens[0]), Error(kErrMemory));
        // A failed write must not leave behind a range that can be read.
        EXPECT_FALSE(g.present());
    }
}

// ---- recursion ranges and working terms

struct RecursionCase {
    // The code is the number under which RecurRangeSet stores the value that this token reads.
    unsigned token;
    int code;
};

// The codes run from 1 to 14 but the tokens do not run with them: 0x7FA4 is code 3 and 0x7FA5 is
// code 6. The table is therefore written out and not computed.
constexpr RecursionCase kRangeCodes[] = {
    {0x7F95, 1}, {0x7F96, 2},  {0x7FA4, 3},  {0x7FAA, 4},  {0xF915, 5},  {0x7FA5, 6},  {0x7FAB, 7},
    {0xF916, 8}, {0x7FA6, 9},  {0x7FAC, 10}, {0xF917, 11}, {0x7FAD, 12}, {0x7FAE, 13}, {0xF918, 14},
};
constexpr RecursionCase kWorkingTerms[] = {
    {0x7FA0, 0x110}, {0x7FA1, 0x111}, {0x7FA7, 0x113}, {0x7FA8, 0x114},
    {0xF912, 0x116}, {0xF913, 0x117}, {0x7FA3, 0x119},
};
// Flag that a caller must pass before a working term may be read; the range codes above are read
// without it.
constexpr std::uint32_t kWorkingTermsAllowed = 0x80;

TEST_F(SystemVariables, RecursionVariablesReadTheirRangeCode)
{
    // Must come before the loop that stores values, since it checks the default.
    EXPECT_EQ(CallRecursion(0x7F96, 0), Real("5")); // RECRG made with its defaults
    for (const RecursionCase& c : kRangeCodes) {
        // Gives each code its own value, 11 for code 1 up to 141 for code 14. All are stored
        // before the first is read, so a write that hit a neighbour would show.
        const oneside_bcd value = Num(std::to_string(c.code * 10 + 1).c_str());
        ASSERT_EQ(RecurRangeSet(c.code, &value), 0);
    }
    for (const RecursionCase& c : kRangeCodes) {
        SCOPED_TRACE(testing::Message() << std::hex << c.token);
        EXPECT_EQ(CallRecursion(c.token, 0), Real(std::to_string(c.code * 10 + 1).c_str()));
    }
}

TEST_F(SystemVariables, WorkingTermsNeedTheFlagAndARecurTypeThatHasThem)
{
    // Type 4 makes all seven working terms readable, so here only the flag decides.
    SetupSet(SETUP_RECUR_TYPE, 4);
    for (const RecursionCase& c : kWorkingTerms) {
        // Each term holds its own code as a number, 0x110 as 272, so a term read from the wrong
        // place shows.
        const oneside_bcd value = Num(std::to_string(c.code).c_str());
        ASSERT_EQ(RecurRangeSet(c.code, &value), 0);
    }
    for (const RecursionCase& c : kWorkingTerms) {
        SCOPED_TRACE(testing::Message() << std::hex << c.token);
        EXPECT_EQ(CallRecursion(c.token, kWorkingTermsAllowed), Real(std::to_string(c.code).c_str()));
        // The same term without the flag is a syntax error, although its value is stored.
        EXPECT_EQ(CallRecursion(c.token, 0), Error(kErrSyntax));
    }
    SetupSet(SETUP_RECUR_TYPE, 0); // no sequence terms: only n is there
    EXPECT_EQ(CallRecursion(0x7FA0, kWorkingTermsAllowed), Error(kErrSyntax));
    // 0x7FA3 is still readable with type 0, as code 0x119, which is 281.
    EXPECT_EQ(CallRecursion(0x7FA3, kWorkingTermsAllowed), Real(std::to_string(0x119).c_str()));
    // Type 1 lies in between: 0x7FA7 can be read, 0x7FA8 cannot. The values stored under type 4
    // are still there, so the refusal comes from the type.
    SetupSet(SETUP_RECUR_TYPE, 1);
    EXPECT_EQ(CallRecursion(0x7FA7, kWorkingTermsAllowed), Real(std::to_string(0x113).c_str()));
    EXPECT_EQ(CallRecursion(0x7FA8, kWorkingTermsAllowed), Error(kErrSyntax));
}

TEST_F(SystemVariables, AnUnreadableRecursionRangeIsMemoryError)
{
    // The range item does not exist and cannot be made in full memory, so even a plain range token
    // fails.
    FillMainMemory();
    EXPECT_EQ(CallRecursion(0x7F95, 0), Error(kErrMemory));
}

// ---- finance variables

struct FinanceCase {
    unsigned token;
    const char* value;
};

// The order is the layout of the memory: entry i lies at byte 12 * i. 0x7FCC is entry 5 and so
// begins at byte 60, although its token does not follow on from 0x7F68.
constexpr FinanceCase kFinanceVariables[] = {
    {0x7F64, "360"}, {0x7F65, "4.5"}, {0x7F66, "-1000"}, {0x7F67, "25.5"},
    {0x7F68, "0"},   {0x7FCC, "12"},  {0x7FCD, "4"},
};

// A finance memory of the size with the seven values first and a marked rest.
void StoreFinanceMemory(std::uint32_t size)
{
    // The bytes after the values hold 0xEE and not zero, so a read past them does not look like a
    // stored 0.
    std::vector<std::uint8_t> item(size, 0xEE);
    // Writes only values that fit whole. For 36 bytes the third ends exactly at 36 and is written;
    // the fourth would end at 48 and is left out.
    for (std::uint32_t i = 0; i < 7 && (i + 1) * 12 <= size; ++i) {
        const oneside_bcd v = Num(kFinanceVariables[i].value);
        std::memcpy(item.data() + i * 12, v.b, 12);
    }
    ASSERT_EQ(McsCreateByName("@FINANCE", "fina_mem", size, item.data()), MCS_OK);
}

TEST_F(SystemVariables, FinanceVariablesAreTheFirstSevenValuesOfTheFinanceMemory)
{
    StoreFinanceMemory(kFinanceMemorySize);
    for (const FinanceCase& c : kFinanceVariables) {
        SCOPED_TRACE(testing::Message() << std::hex << c.token);
        EXPECT_EQ(Call(FinanceVar, c.token), Real(c.value));
    }
}

TEST_F(SystemVariables, FinanceVariablesWithoutFinanceMemoryAreMemoryError)
{
    for (const FinanceCase& c : kFinanceVariables) EXPECT_EQ(Call(FinanceVar, c.token), Error(kErrMemory));
}

TEST_F(SystemVariables, AShortFinanceMemoryLacksTheVariablesPastItsEnd)
{
    StoreFinanceMemory(36); // n, I% and PV only
    EXPECT_EQ(Call(FinanceVar, 0x7F64), Real("360"));
    EXPECT_EQ(Call(FinanceVar, 0x7F66), Real("-1000"));
    // The fourth value would lie in bytes 36 to 47, past the end of the item: an error, not a
    // partly filled number.
    EXPECT_EQ(Call(FinanceVar, 0x7F67), Error(kErrMemory));
    EXPECT_EQ(Call(FinanceVar, 0x7FCD), Error(kErrMemory));
}

TEST_F(SystemVariables, AFinanceMemoryLargerThanItsLayoutGivesTheSameVariables)
{
    // The length is only a lower bound: the last variable lies in bytes 72 to 83, and whatever
    // follows is ignored.
    StoreFinanceMemory(400);
    EXPECT_EQ(Call(FinanceVar, 0x7FCD), Real("4"));
}

// A damaged item may hold a list or matrix reference where a number belongs;
// handed on, its handle would be taken for a temporary and freed.
TEST_F(SystemVariables, AStoredReferenceIsRefusedAndAStrayComplexFlagDropped)
{
    StoreFinanceMemory(kFinanceMemorySize);
    oneside_bcd listRef{};
    listRef.b[0] = 0x20;
    listRef.b[2] = 3;
    listRef.b[8] = 1; // a handle-heap handle's slot
    // Overwrites the first 12 bytes, the value that 0x7F64 reads, with a list reference.
    ASSERT_EQ(McsWriteByName("@FINANCE", "fina_mem", 12, listRef.b, 0), MCS_OK);
    EXPECT_EQ(Call(FinanceVar, 0x7F64), Error(kErrMemory));
    ViewWindow w = Window({"-1", "2", "3", "0.04", "-5", "6", "7", "8", "9", "0.1", "0.11"});
    w.xmax.b[0] = 0x30; // a matrix reference
    // Unlike the reference in xmax, this cell still holds a usable number, so the read drops the
    // flag and gives 6 without an error.
    w.ymax.b[0] |= kValueComplexFlag;
    ASSERT_EQ(VWinSet(&w), MCS_OK);
    EXPECT_EQ(Call(ViewWindowVar, 0x7F01), Error(kErrMemory));
    EXPECT_EQ(Call(ViewWindowVar, 0x7F05), Real("6"));
}

// ---- Getkey

struct KeyEventCase {
    const char* name;
    std::vector<KeyEvent> events; // oldest first
    Outcome want;
};

TEST_F(SystemVariables, GetkeyGivesTheNewestKeyAndEmptiesTheQueue)
{
    // A key gives ten times its first number plus its second, less one: 3 and 2 give 31, 7 and 12
    // give 81. The pair 1 and 1 would give 10 but is reported as Break. Character and control
    // events count as no key.
    const KeyEventCase cases[] = {
        {"no key", {}, Real("0")},
        {"a matrix key", {{3, 2, 0}}, Real("31")},
        {"the last matrix position", {{7, 12, 0}}, Real("81")},
        {"the newest of several", {{2, 3, 0}, {5, 4, 0}}, Real("53")},
        {"AC/Break", {{1, 1, 0}}, Error(kErrBreak)},
        {"the key below AC", {{1, 2, 0}}, Real("11")},
        {"a character event", {{kCharacterEvent, kCharacterEvent, 0x41}}, Real("0")},
        {"a control event", {{kControlEvent, kControlEvent, 30002}}, Real("0")},
    };
    for (const KeyEventCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The events go in oldest first. With two of them the older would give 22, so the expected
        // 53 shows that the newest wins.
        for (const KeyEvent& e : c.events) ASSERT_EQ(PostKeyEvent(e.column, e.row, e.code, 0), 1);
        complex_bcd result = ScratchValue();
        const int answer = GetkeyOperand(&result);
        EXPECT_EQ(OutcomeOf(answer, result), c.want);
        // The queue must be empty in every case, also after Break and after events that gave 0; no
        // older key may wait for the next call.
        EXPECT_EQ(KeyQueue.count, 0);
    }
}

// ---- a handler reached with a token of another group

TEST_F(SystemVariables, ATokenOutsideTheHandlersGroupIsSystemError)
{
    // Stored so that the finance case fails because of its token; without the memory it would be a
    // memory error.
    StoreFinanceMemory(kFinanceMemorySize);
    // Most of these tokens are valid for another handler in the list, so each handler must check
    // its own group.
    const std::pair<Kind2Handler, unsigned> cases[] = {
        {ViewWindowVar, 0x7F10},  {RightViewWindowVar, 0x7F00}, {ZoomFactorVar, 0x7F0D},
        {DynaRangeVar, 0x7F91},   {TableRangeVar, 0x7F0D},      {FinanceVar, 0x7F69},
        {SystemMatrixOperand, 0x7F64},
    };
    for (const auto& [handler, token] : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << token);
        EXPECT_EQ(Call(handler, token), Error(kErrSystem));
    }
    // 0x7FA2 is neither a range nor a working term. The flag is passed so that the refusal is not
    // the syntax error of a term read without it.
    EXPECT_EQ(CallRecursion(0x7FA2, kWorkingTermsAllowed), Error(kErrSystem));
}

} // namespace

}  // namespace system_variable_operands_test
