// The statement interpreter's own statements and entries: the single
// expression of the editors in each mode, the memory gate, the list
// statement, the statements that cannot start a statement, and what a run
// leaves in the caller's state.
#include "ProgramText.h"

#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/eval/StoredArrayOperands.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/KeyQueue.h"

#include <gtest/gtest.h>

namespace statement_test {

namespace {

// Feeds token texts to the interpreter through EvaluateStatement, RunProgram and RunLine, and
// checks the result, the error number, the letter variables and the screen rows they leave. Ans,
// the letters, the setup area, the running application and main memory are global, so tests seed
// what they compare and the fixture resets the evaluator before each test. The teardown also
// requires the call depth to be back at 0, which covers runs that ended in an error as well as
// completed ones.
class Statements : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ResetEvaluatorState()); }
    void TearDown() override
    {
        // Read before SetupInitAll, which rewrites the setup bytes and would hide a depth left
        // behind by a run.
        EXPECT_EQ(SetupGetByte(kCallDepthSetupByte), 0);
        // The memory gate test leaves the notebook set as the running application, which would
        // lower the limit for later tests.
        AppRunningIndex = 0;
        KeyQueueReset();
        SetupInitAll();
        HandleHeapFreeAll();
    }
};

struct EvaluateCase {
    const char* source;
    int mode;
    unsigned error;  // 0: evaluated
    double value;    // the real value when evaluated (lists: their first element)
};

TEST_F(Statements, EvaluateStatementInEachMode)
{
    // The rows mark what each mode accepts. A list result passes in modes 1 and 4 and gives error
    // 2 in modes 2, 3 and 5; an assignment passes in 3 and 5 and is refused in 2.
    const EvaluateCase cases[] = {
        {"1+2", 1, 0, 3},    {"1+2", 2, 0, 3},   {"1+2", 3, 0, 3},   {"1+2", 4, 0, 3},   {"1+2", 5, 0, 3},
        {"{4,5}", 1, 0, 4},  {"{4,5}", 4, 0, 4}, {"{4,5}", 2, 2, 0}, {"{4,5}", 3, 2, 0}, {"{4,5}", 5, 2, 0},
        {"1,2", 2, 2, 0},    {"1,2", 1, 2, 0},   {"2`i`", 3, 3, 0},  {"(", 2, 2, 0},     {"", 2, 2, 0},
        {"6`->`C", 3, 0, 6}, {"6`->`C", 5, 0, 6}, {"6`->`C", 2, 2, 0}, {"1#4", 5, 0, 0.25},
    };
    for (const EvaluateCase& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " mode " + std::to_string(c.mode));
        const ProgramBytes text = ProgramSource(c.source);
        const TokByte* pos = text.data();
        complex_bcd value{};
        const int ok = EvaluateStatement(&pos, c.mode, &value);
        EXPECT_EQ(ok, c.error == 0 ? 1 : 0);
        if (c.error != 0) {
            EXPECT_EQ(ValueErrorCode(&value), c.error);
            continue;
        }
        // The type bits in the first byte tell a list from a number. A list result refers to a
        // temporary array, so its first element is fetched for the comparison and the array must
        // then be released.
        if ((value.re.b[0] & 0x70) == 0x20) {
            complex_bcd first{};
            ASSERT_EQ(ListElementAt(1, &value, &first), 1);
            EXPECT_DOUBLE_EQ(AsDouble(first), c.value);
            FreeTempValue(&value.re);
        } else {
            EXPECT_DOUBLE_EQ(AsDouble(value), c.value);
        }
    }
    EXPECT_DOUBLE_EQ(LetterValue('C'), 6);
}

TEST_F(Statements, OnlyModeThreeStoresAnAnswer)
{
    // Ans starts at 9, a value none of the texts produce, so an unwanted store of 7 would show.
    SetLetter(0xC0, 9);
    for (int mode : {1, 2, 4, 5}) {
        const ProgramBytes text = ProgramSource("7");
        const TokByte* pos = text.data();
        complex_bcd value{};
        ASSERT_EQ(EvaluateStatement(&pos, mode, &value), 1);
        EXPECT_DOUBLE_EQ(LetterValue(0xC0), 9) << "mode " << mode;
    }
    const ProgramBytes text = ProgramSource("7");
    const TokByte* pos = text.data();
    complex_bcd value{};
    ASSERT_EQ(EvaluateStatement(&pos, 3, &value), 1);
    EXPECT_DOUBLE_EQ(LetterValue(0xC0), 7);
    // An assignment in mode 3 stores no answer.
    const ProgramBytes assignment = ProgramSource("8`->`D");
    // The read position has moved through the previous text, so it is pointed at the new one
    // before the next call.
    pos = assignment.data();
    ASSERT_EQ(EvaluateStatement(&pos, 3, &value), 1);
    EXPECT_DOUBLE_EQ(LetterValue(0xC0), 7);
}

// Fills main memory until McsMemoryInfo reports the free bytes closest to
// the target from the given side; the free byte count reached.
std::uint32_t LeaveFree(std::uint32_t target, bool above)
{
    // An old filler would count as used memory and distort the measurement, so it goes first.
    McsDeleteByKind(MCS_KIND_FMEM, "FILLER");
    std::uint32_t total = 0, used = 0, free = 0;
    McsMemoryInfo(&total, &used, &free);
    // Starts 256 bytes short of the expected size to avoid trying every size from zero: with 60000
    // bytes free and a target of 5000 the search begins at 54744. The comparison keeps the
    // unsigned subtraction from wrapping when little memory is free.
    const std::uint32_t start = free > target + 256 ? free - target - 256 : 0;
    std::uint32_t best = 0;
    const std::vector<std::uint8_t> bytes(free, 0);
    for (std::uint32_t size = start; size < free; ++size) {
        if (McsCreateByKind(MCS_KIND_FMEM, "FILLER", size, bytes.data()) != MCS_OK)
            break;
        McsMemoryInfo(&total, &used, &free);
        // The count with the filler in place is saved here, because the next query, after the
        // delete, sets free back to the empty level that the loop condition needs.
        const std::uint32_t now = free;
        McsDeleteByKind(MCS_KIND_FMEM, "FILLER");
        McsMemoryInfo(&total, &used, &free);
        // Free memory shrinks as the filler grows. From above, the search therefore goes on and
        // keeps the last size that still leaves more than the target; from below, the first size
        // that reaches it is the closest and ends the loop.
        if ((above && now > target) || (!above && now <= target)) {
            best = size;
            if (!above)
                break;
        }
    }
    // Each trial filler was deleted again, so the chosen size has to be created once more.
    McsCreateByKind(MCS_KIND_FMEM, "FILLER", best, bytes.data());
    McsMemoryInfo(&total, &used, &free);
    return free;
}

TEST_F(Statements, TheMemoryGateNeedsMoreThan5000FreeBytesOr1000InTheNotebook)
{
    // Stored before the filler is sized, so the program's own bytes are already part of the free
    // count.
    ASSERT_EQ(StoreProgram("P", "1`->`A"), MCS_OK);
    const struct {
        std::uint32_t limit;
        std::uint16_t application;
    } gates[] = {{5000, 0}, {1000, kNotebookApplication}};
    for (const auto& gate : gates) {
        AppRunningIndex = gate.application;
        const std::uint32_t atLimit = LeaveFree(gate.limit, false);
        // Exactly the limit must still be refused, which pins the comparison as greater than, not
        // greater or equal.
        EXPECT_EQ(atLimit, gate.limit);
        EXPECT_FALSE(RunMemoryAvailable());
        // The program sets A to 1, so a 0 afterwards proves that the refusal came before its first
        // statement.
        SetLetter('A', 0);
        const ProgramOutcome closed = RunProgram("P");
        EXPECT_EQ(closed.error, 4u);
        EXPECT_DOUBLE_EQ(LetterValue('A'), 0) << "nothing ran";
        // Items take whole 4-byte units, so the next free count above the limit is 4 bytes on.
        const std::uint32_t aboveLimit = LeaveFree(gate.limit, true);
        EXPECT_GT(aboveLimit, gate.limit);
        EXPECT_LE(aboveLimit, gate.limit + 4);
        EXPECT_TRUE(RunMemoryAvailable());
        EXPECT_EQ(RunProgram("P").ok, 1);
        EXPECT_DOUBLE_EQ(LetterValue('A'), 1);
    }
}

TEST_F(Statements, TheListStatementPrintsTheSubNameOrEvaluates)
{
    // The lists go into the list file chosen in the setup, where a `List` statement without a file
    // looks for them.
    ASSERT_EQ(ListCreate(SetupGetByte(SETUP_LIST_FILE), 1, 3), 0);
    const TokByte subName[] = {'S', 'C', 'O', 'R', 'E', 0};
    ASSERT_EQ(ListSetSubName(SetupGetByte(SETUP_LIST_FILE), 1, subName), 0);
    ASSERT_EQ(ListCreate(SetupGetByte(SETUP_LIST_FILE), 2, 3), 0);
    const struct {
        const char* source;
        unsigned error;
        const char* row; // the first row afterwards, without trailing blanks (null: not checked)
    } cases[] = {
        {"`List`1", 0, "SCORE"},
        {"`List1`", 0, "SCORE"},
        {"`List`1[0]", 0, "SCORE"},
        {"`List`1[]", 0, "SCORE"},
        {"`List`1[", 0, "SCORE"},
        {"`List`2", 4, nullptr},       // no sub-name
        {"`List`9", 4, nullptr},       // no list
        {"`List``Ans`", 8, nullptr},
        {"`List`1[2]`->`A", 0, nullptr}, // an element: an expression statement
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const ProgramOutcome o = RunLine(c.source);
        EXPECT_EQ(o.error, c.error);
        if (c.row != nullptr) {
            // The row is taken by its width because it is padded with blanks. For a row of blanks
            // find_last_not_of returns npos, npos + 1 wraps to 0 and the whole string is erased.
            std::string row(o.state.rows[0], kRunColumns);
            row.erase(row.find_last_not_of(' ') + 1);
            EXPECT_EQ(row, c.row);
        }
    }
}

TEST_F(Statements, SeparatorsAndStrayTokens)
{
    // Empty lines between statements are accepted, but an empty statement between two colons is
    // error 2.
    const struct {
        const char* source;
        unsigned error;
    } cases[] = {
        {"\n1`->`A\n\n2`->`B", 0}, {"1`->`A::2`->`B", 2}, {"`disp`1", 2}, {"1`->`A:`disp`", 2},
        {"`#F940`", 2},            {"`#F9A0`1", 2},       {"`#E541`", 2}, {"`=>`1", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(RunLine(c.source).error, c.error);
    }
}

TEST_F(Statements, AnAssignedNumberLeavesAnsAndAnExpressionStoresIt)
{
    // The same rule as for mode 3 above, here for a run line: 5 stored in A leaves the 9, and 5+1
    // replaces it with 6.
    SetLetter(0xC0, 9);
    EXPECT_EQ(RunLine("5`->`A").ok, 1);
    EXPECT_DOUBLE_EQ(LetterValue(0xC0), 9);
    EXPECT_EQ(RunLine("5+1").ok, 1);
    EXPECT_DOUBLE_EQ(LetterValue(0xC0), 6);
}

} // namespace

}  // namespace statement_test
