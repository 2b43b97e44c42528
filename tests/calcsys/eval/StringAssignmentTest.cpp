// String assignment on token texts: list sub-names, function memories, graph
// functions with their type words and selection flags, parametric halves up
// to their length limit, recursion formulas, and the targets that take no
// string.
#include "AssignText.h"

#include "calcsys/eval/StringAssignment.h"
#include "calcsys/memory/FunctionMemory.h"
#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/RecursionItems.h"
#include "calcsys/memory/SetupArea.h"

#include <gtest/gtest.h>

namespace string_assignment_test {

namespace {

using namespace std::string_literals;

// Stands between the X half and the Y half of a parametric function's text. It stays in the text
// when one half is empty, so "\xF6T" has a Y half only and "T\xF6" an X half only.
constexpr TokByte kSeparator = 0xF6;

// Outcome of one assignment. When result is 0, value carries the error code that ValueErrorCode
// reads; on success that code is 0.
struct Assigned {
    int result = 0;
    complex_bcd value{};
    unsigned token = 0;
    int outputMode = 0;
};

// Stores the string into the target written after the arrow.
Assigned Store(const std::string& target, const std::string& string)
{
    const EvalText tokens = Statement(">" + target);
    const TokByte* pos = nullptr;
    // The command gets both pos and cell by address and moves them on, so the cell read afterwards
    // tells how far it came in the target.
    TokenCell cell = FirstToken(tokens, &pos);
    ProgramRunState state = RunStateFor(tokens);
    Assigned a{};
    // The string goes in as zero-ended bytes, so a zero byte inside it would cut it short. The
    // target has no such limit, because it is handed over as a std::string.
    a.result = StringAssignCommand(&pos, &cell, &a.value, &state, reinterpret_cast<const TokByte*>(string.c_str()));
    a.token = TokenCellCode(&cell);
    a.outputMode = state.outputMode;
    return a;
}

std::string Text(const TokByte* text) { return text == nullptr ? "<none>" : reinterpret_cast<const char*>(text); }

std::string FunctionText(int n) { return Text(GraphFuncGetText(n)); }

// The selection flags are byte 2 of the four-byte function header.
int Flags(int n)
{
    std::uint8_t header[4] = {};
    GraphFuncGetHeader(n, header);
    return header[2];
}

class StringAssignment : public ::testing::Test {
protected:
    void SetUp() override { ResetAssignmentFixture(); }
    void TearDown() override
    {
        // Checked after every test: an assignment, whether it succeeds or fails, may leave no heap
        // slot in use. The setup is then put back, since tests here change the Func Type.
        EXPECT_EQ(HeapSlotsInUse(), 0);
        SetupInitAll();
    }
};

TEST_F(StringAssignment, ListSubNames)
{
    // The list field is the list that must get the name or, for a refused target, must stay
    // absent. The literals are split before digits because a hex escape takes every hex digit
    // after it: "\x511" would be one escape, not 0x51 and "1".
    struct Case {
        const char* target;
        int result;
        unsigned error;
        int list;
    } cases[] = {
        {"\x7F\x51" "1", 1, 0, 1},       {"\x7F\x51" "1[0]", 1, 0, 1}, {"\x7F\x6B[]:", 1, 0, 2},
        {"\x7F\x6C" "0", 1, 0, 3},       {"\x7F\x51" "26[", 1, 0, 26},
        {"\x7F\x51" "1[1]", 0, kErrSyntax, 1},  {"\x7F\x51" "1+", 0, kErrSyntax, 1},
        {"\x7F\x51\xC0", 0, kErrArgument, 1},   {"\x7F\x51" "0", 0, kErrArgument, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // Several cases use list 1, so it is deleted first; otherwise the name or the count could
        // come from the case before.
        ListDelete(0, c.list);
        const Assigned a = Store(c.target, "DATA");
        EXPECT_EQ(a.result, c.result);
        EXPECT_EQ(ValueErrorCode(&a.value), c.error);
        // Eight name bytes and the ending zero. ListGetSubName fills the name and returns the
        // element count, which is 0 for a list that does not exist.
        TokByte name[9] = {};
        const int count = ListGetSubName(0, c.list, name);
        if (c.result != 1) {
            EXPECT_EQ(count, 0) << "a list was made";
            continue;
        }
        EXPECT_EQ(Text(name), "DATA");
        EXPECT_EQ(count, 1) << "a one-element list holds the sub-name";
        EXPECT_EQ(a.outputMode, kRunOutputText);
    }
    // An existing list keeps its elements; a long name is cut at 8 bytes
    // without splitting a two-byte token.
    ASSERT_EQ(ListCreateReplace(0, 4, 3), 0);
    // Seven letters and one two-byte token make 9 bytes. A cut at 8 would leave the lone lead byte
    // 0x7F, so the whole token goes and 7 bytes remain.
    ASSERT_EQ(Store("\x7F\x51" "4", "ABCDEFG\x7F\x50").result, 1);
    TokByte name[9] = {};
    EXPECT_EQ(ListGetSubName(0, 4, name), 3);
    EXPECT_EQ(Text(name), "ABCDEFG");
}

TEST_F(StringAssignment, FunctionMemories)
{
    // The one-byte tokens count up from 0x14 for f1, so 0x16 is number 3.
    ASSERT_EQ(Store("\x16", "X+1").result, 1);  // f3
    EXPECT_EQ(Text(FMemGetText(3)), "X+1");
    // This two-byte token takes the memory number from the digits after it, here 15, and stops at
    // the colon without consuming it.
    const Assigned memory = Store("\xF9\x1B" "15:", "2X");
    ASSERT_EQ(memory.result, 1);
    EXPECT_EQ(memory.token, unsigned(':'));
    EXPECT_EQ(Text(FMemGetText(15)), "2X");
    // 21 is past the last memory number: the answer is an argument error, and no memory 21 may
    // appear.
    const Assigned outside = Store("\xF9\x1B" "21", "2X");
    EXPECT_EQ(outside.result, 0);
    EXPECT_EQ(ValueErrorCode(&outside.value), kErrArgument);
    EXPECT_EQ(FMemGetText(21), nullptr);
}

TEST_F(StringAssignment, GraphFunctionsByTypeAndFuncType)
{
    // The expected flags are 0xFF less the ones that the new type clears: 0xC7 lacks the bits
    // 0x38, 0xF7 lacks only 0x08. With Func Type 0 the Y= target clears none.
    struct Case {
        const char* target;
        int funcType;
        int type;
        int flags;  // from all flags set before
    } cases[] = {
        {"\x7F\xF0" "1", 0, 0x108, 0xFF},  {"\x7F\xF0" "1", 4, 0x198, 0xC7}, {"\x7F\xF0" "1", 5, 0x188, 0xC7},
        {"\x7F\xF0" "1", 6, 0x1B8, 0xC7},  {"\x7F\xF0" "1", 7, 0x1A8, 0xC7}, {"\x7F\xF1" "12", 0, 0x40A, 0xF7},
        {"\x7F\xF4" "20", 0, 0x209, 0xC7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " Func Type " + std::to_string(c.funcType));
        // The type word of a 7FF0 target depends on this setting: 0x108 for 0, but 0x198 for 4.
        SetupSet(SETUP_FUNC_TYPE, c.funcType);
        // Skips the two token bytes, so that stoi sees only the digits: "12" gives function 12.
        const std::string digits = c.target + 2;
        const int n = std::stoi(digits);
        ASSERT_EQ(GraphFuncSetText(n, reinterpret_cast<const TokByte*>("1")), 0);
        // Starting with all flags set makes each flag that the assignment clears visible.
        ASSERT_EQ(GraphFuncSetFlags(n, 1, 0xFF), 0);
        const Assigned a = Store(c.target, "X\xA8" "2");
        ASSERT_EQ(a.result, 1);
        EXPECT_EQ(a.token, 0u);
        EXPECT_EQ(FunctionText(n), "X\xA8" "2");
        EXPECT_EQ(GraphFuncGetType(n), c.type);
        EXPECT_EQ(Flags(n), c.flags);
    }
    // A new Y= function is selected for graph, table, dynamic graph and statistics.
    SetupSet(SETUP_FUNC_TYPE, 0);
    // Function 2 was not touched by the loop, so its flags are the ones a new function gets, not
    // leftovers of 0xFF.
    ASSERT_EQ(Store("\x7F\xF0" "2", "X").result, 1);
    EXPECT_EQ(Flags(2), 0xBC);
    // 0x84 is 0xBC without the bits 0x38, the same bits that this target cleared from 0xFF in the
    // table above.
    ASSERT_EQ(Store("\x7F\xF4" "3", "Y").result, 1);
    EXPECT_EQ(Flags(3), 0x84);
    // The empty string deletes the function.
    ASSERT_EQ(Store("\x7F\xF0" "2", "").result, 1);
    EXPECT_EQ(GraphFuncGetText(2), nullptr);

    // Number 0, number 21 and a missing number all end in the same argument error.
    for (const char* target : {"\x7F\xF0" "0", "\x7F\xF0" "21", "\x7F\xF1"}) {
        const Assigned a = Store(target, "X");
        EXPECT_EQ(a.result, 0) << target;
        EXPECT_EQ(ValueErrorCode(&a.value), kErrArgument) << target;
    }
}

TEST_F(StringAssignment, ParametricHalves)
{
    // Xt on a function holding only a Y half keeps that half.
    const std::string yOnly = std::string(1, char(kSeparator)) + "T";
    ASSERT_EQ(GraphFuncSetText(1, reinterpret_cast<const TokByte*>(yOnly.c_str())), 0);
    ASSERT_EQ(Store("\x7F\xF2" "1", "2T").result, 1);
    // The new X text goes in front of the stored separator, and the old Y half "T" follows it
    // unchanged.
    EXPECT_EQ(FunctionText(1), "2T\xF6T");
    EXPECT_EQ(GraphFuncGetType(1), 0x409);
    // The mask keeps the flags that a new function has set. 0xB4 is 0xBC without 0x08, the bit
    // that the parametric type also cleared from 0xFF.
    EXPECT_EQ(Flags(1) & 0xBC, 0xB4);
    // Yt on a parametric function keeps its X half.
    ASSERT_EQ(Store("\x7F\xF3" "1", "3T").result, 1);
    EXPECT_EQ(FunctionText(1), "2T\xF6" "3T");
    // Yt on an empty function, and on a function of another type.
    ASSERT_EQ(Store("\x7F\xF3" "2", "T").result, 1);
    EXPECT_EQ(FunctionText(2), "\xF6T");
    // Function 3 gets a type that is not parametric, so its text "X" is no X half: the assignment
    // must drop it, not keep it before the separator.
    ASSERT_EQ(GraphFuncSetType(3, 0x108), 0);
    ASSERT_EQ(GraphFuncSetText(3, reinterpret_cast<const TokByte*>("X")), 0);
    ASSERT_EQ(Store("\x7F\xF3" "3", "T").result, 1);
    EXPECT_EQ(FunctionText(3), "\xF6T");
    EXPECT_EQ(GraphFuncGetType(3), 0x409);
    // An empty Y half of a function without an X half, and an empty X half
    // of a function without a Y half, delete the function.
    ASSERT_EQ(Store("\x7F\xF3" "2", "").result, 1);
    EXPECT_EQ(GraphFuncGetText(2), nullptr);
    // Here the X half is "T" and the Y half is empty. Once the X half is emptied too, only the
    // separator would be left, so the function goes.
    ASSERT_EQ(GraphFuncSetText(4, reinterpret_cast<const TokByte*>("T\xF6")), 0);
    ASSERT_EQ(Store("\x7F\xF2" "4", "").result, 1);
    EXPECT_EQ(GraphFuncGetText(4), nullptr);
}

TEST_F(StringAssignment, ParametricHalvesTakeAtMost253BytesTogether)
{
    // The limit counts both halves but not the separator: 200 + 53 = 253 fits and 201 + 53 = 254
    // does not. A new Y half replaces the 53 bytes, so with no X half it may take all 253.
    const std::string y(53, 'T');
    const std::string stored = std::string(1, char(kSeparator)) + y;
    struct Case {
        bool xHalf;
        std::size_t length;
        int result;
    } cases[] = {{true, 200, 1}, {true, 201, 0}, {false, 253, 1}, {false, 254, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + (c.xHalf ? " X" : " Y"));
        // Stored anew for each case, because an accepted case changes the text that the next one
        // would be measured against.
        ASSERT_EQ(GraphFuncSetText(1, reinterpret_cast<const TokByte*>(stored.c_str())), 0);
        const Assigned a = Store(c.xHalf ? "\x7F\xF2" "1" : "\x7F\xF3" "1", std::string(c.length, 'X'));
        EXPECT_EQ(a.result, c.result);
        if (c.result == 0) {
            EXPECT_EQ(ValueErrorCode(&a.value), kErrMemory);
            // The length must be checked before anything is written: a refused half leaves the old
            // text whole.
            EXPECT_EQ(FunctionText(1), stored) << "the function changed";
            continue;
        }
        // An X half is put before the stored text, which already begins with the separator; a Y
        // half replaces everything after the separator.
        const std::string expected = c.xHalf ? std::string(c.length, 'X') + stored
                                             : std::string(1, char(kSeparator)) + std::string(c.length, 'X');
        EXPECT_EQ(FunctionText(1), expected);
    }
    // With an X half of 200 bytes, the Y half may take 53.
    ASSERT_EQ(GraphFuncSetText(1, reinterpret_cast<const TokByte*>((std::string(200, 'X') + "\xF6").c_str())), 0);
    // The parametric type makes the 200 bytes count as an X half; the text of another type would
    // be dropped and the limit not reached.
    ASSERT_EQ(GraphFuncSetType(1, 0x409), 0);
    EXPECT_EQ(Store("\x7F\xF3" "1", std::string(53, 'T')).result, 1);
    EXPECT_EQ(Store("\x7F\xF3" "1", std::string(54, 'T')).result, 0);
    // Still the 53-byte half of the accepted store, untouched by the refused 54 bytes.
    EXPECT_EQ(FunctionText(1), std::string(200, 'X') + "\xF6" + std::string(53, 'T'));
}

TEST_F(StringAssignment, RecursionFormulas)
{
    // Several tokens lead to one formula: 7FA0 and 7FA1 both store formula 1, F912 and F914 both
    // formula 3.
    struct Case {
        const char* target;
        int formula;
    } cases[] = {{"\x7F\xA1", 1}, {"\x7F\xA0", 1}, {"\x7F\xA9", 2}, {"\xF9\x12", 3}, {"\xF9\x14", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        // Deleted first, so that both the text and the selection checked below come from this
        // store.
        RecurFuncDelete(c.formula);
        const Assigned a = Store(std::string(c.target) + ":", "2\xA9\x7F\xA0");
        ASSERT_EQ(a.result, 1);
        EXPECT_EQ(a.token, unsigned(':'));
        EXPECT_EQ(Text(RecurFuncGetText(c.formula)), "2\xA9\x7F\xA0");
        EXPECT_EQ(RecurFuncIsSelected(c.formula), 1);
    }
    // 7FA7 is one more token of formula 2, which the loop has filled; the empty string deletes it.
    ASSERT_EQ(Store("\x7F\xA7", "").result, 1);
    EXPECT_EQ(RecurFuncGetText(2), nullptr);
}

TEST_F(StringAssignment, TargetsThatTakeNoString)
{
    struct Case {
        // A std::string and not a char pointer, because two targets contain a zero byte that would
        // end a C string. Their literals carry the s suffix for the same reason.
        std::string target;
        int result;
        unsigned error;
        unsigned token;
    } cases[] = {
        {"\x7F\x00:"s, 1, 0, ':'},   {"\x7F\x40" "A", 1, 0, 'A'}, {"\xF9\x30", 1, 0, 0},
        {"A", 0, kErrSyntax, 'A'},  {"\xF7\x00"s, 0, kErrSyntax, 0xF700},  {"", 0, kErrSyntax, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const Assigned a = Store(c.target, "X");
        EXPECT_EQ(a.result, c.result);
        EXPECT_EQ(ValueErrorCode(&a.value), c.error);
        // After an accepted target the cell is on the token behind it; after a refused one it
        // still shows the target itself, as 0xF700 does.
        EXPECT_EQ(a.token, c.token);
    }
}

TEST_F(StringAssignment, KeptGraphScreenIsMarkedAfterAFormula)
{
    ASSERT_EQ(GrpModeSet(5), 0);
    ASSERT_EQ(Store("\x7F\xF0" "1", "X").result, 1);
    EXPECT_EQ(GrpModeGet(), 11);
    // Set back to 5 before each store, so that an 11 left by the one before cannot pass for a new
    // mark.
    ASSERT_EQ(GrpModeSet(5), 0);
    ASSERT_EQ(Store("\x7F\xA0", "1").result, 1);
    EXPECT_EQ(GrpModeGet(), 11);
    ASSERT_EQ(GrpModeSet(5), 0);
    ASSERT_EQ(Store("\x14", "1").result, 1);
    EXPECT_EQ(GrpModeGet(), 5) << "a function memory is no graph formula";
    // With no mode stored there is nothing to mark, and the assignment must not make one: the mode
    // reads 0 afterwards.
    GrpModeDelete();
    ASSERT_EQ(Store("\x7F\xF0" "1", "X").result, 1);
    EXPECT_EQ(GrpModeGet(), 0);
}

TEST_F(StringAssignment, StringTargetsAreAllButTheList)
{
    const unsigned yes[] = {0x14, 0x19, 0xF91B, 0x7FF0, 0x7FF1, 0x7FF2, 0x7FF3, 0x7FF4, 0x7FA0,
                            0x7FA2, 0x7FA7, 0x7FA9, 0xF912, 0xF914};
    // Mostly close neighbours of accepted codes: 0x13 and 0x1A lie just outside 0x14 to 0x19.
    // 0x7F51 is here although a list takes a sub-name, so callers cannot use this check to rule
    // out list targets.
    const unsigned no[] = {0x13, 0x1A, 0x7F51, 0x7F6A, 0x7F00, 0x7FA3, 0x7FA6, 0x7FAA, 0xF915, 0xF911, 'A', 0};
    // A two-byte code is split with its lead byte first, 0xF91B into F9 and 1B. A one-byte code
    // fills both bytes, 0x14 into 14 and 14.
    const auto cellOf = [](unsigned code) {
        return code > 0xFF ? TokenCell{std::uint8_t(code >> 8), std::uint8_t(code)}
                           : TokenCell{std::uint8_t(code), std::uint8_t(code)};
    };
    for (unsigned code : yes) {
        const TokenCell cell = cellOf(code);
        EXPECT_TRUE(IsStringTarget(&cell)) << std::hex << code;
    }
    for (unsigned code : no) {
        const TokenCell cell = cellOf(code);
        EXPECT_FALSE(IsStringTarget(&cell)) << std::hex << code;
    }
}

} // namespace

}  // namespace string_assignment_test
