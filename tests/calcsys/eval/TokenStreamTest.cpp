// The token stream: reading forward and backward, the edge cases of the text
// ends, and the predicate tables.
#include "calcsys/memory/TokenStream.h"

#include "calcsys/memory/SetupArea.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace token_stream_test {

namespace {

using Text = std::vector<TokByte>;

// Builds a cell without a text. A one-byte token gets its code in both bytes, so 'A' becomes
// {0x41, 0x41}, which is also what UngetToken leaves behind; 0x7F40 becomes {0x7F, 0x40}.
TokenCell Cell(unsigned code)
{
    if (code > 0xFF)
        return TokenCell{std::uint8_t(code >> 8), std::uint8_t(code)};
    return TokenCell{std::uint8_t(code), std::uint8_t(code)};
}

class TokenStreamTest : public ::testing::Test {
protected:
    // Some predicates answer by setup bytes, the base mode and byte 59 among them, so each test
    // starts from the initial setup.
    void SetUp() override { SetupInitAll(); }
    // Resetting again keeps a mode set by a test here from reaching tests outside this fixture.
    void TearDown() override { SetupInitAll(); }
};

// Reads the text the way the memory system cuts a graph function: seed '0',
// read until a statement end; gives the kept byte count.
int StatementCutLength(const Text& text)
{
    TokenCell cell{'0', 0};
    const TokByte* pos = text.data();
    // The read comes before the test, so the seed in the cell cannot end the loop, and a text that
    // begins with its terminator still gets one read.
    do
        NextToken(&cell, &pos);
    while (!IsStatementEnd(&cell));
    // A separator has already been passed when the loop ends, but the terminator has not, because
    // NextToken stays on it. The added one evens this out: A : B stops at position 2 and gives 2,
    // while A B stops at position 2 on the terminator and gives 3.
    return int(pos - text.data()) + (cell.lead == 0 ? 1 : 0);
}

TEST_F(TokenStreamTest, EmptyTextStaysAtItsEnd)
{
    const Text text{0};
    // Both bytes start as values other than 0, so a lead of 0 afterwards must come from the read.
    TokenCell cell{'1', 0x55};
    const TokByte* pos = text.data();
    // Reading at the terminator can be repeated: each call reports lead 0 and leaves the position
    // alone, so a caller that reads once too often does not run out of the text.
    for (int i = 0; i < 3; ++i) {
        NextToken(&cell, &pos);
        EXPECT_EQ(cell.lead, 0);
        EXPECT_EQ(pos, text.data());
        EXPECT_EQ(IsStatementEnd(&cell), 1);
    }
}

TEST_F(TokenStreamTest, ReadsOneAndTwoByteTokens)
{
    const Text text{'A', 0x7F, 0x40, 0xF9, 0x00, 'B', 0}; // a second byte 0 does not end the text
    // The odd second byte 0x33 is a marker that shows whether a one-byte token writes to it.
    TokenCell cell{'0', 0x33};
    const TokByte* pos = text.data();
    NextToken(&cell, &pos);
    EXPECT_EQ(cell.lead, 'A');
    EXPECT_EQ(cell.second, 0x33); // left as it was for a one-byte token
    // A two-byte token moves the position by two, here from 1 to 3.
    NextToken(&cell, &pos);
    EXPECT_EQ(TokenCellCode(&cell), 0x7F40u);
    EXPECT_EQ(pos, text.data() + 3);
    NextToken(&cell, &pos);
    EXPECT_EQ(TokenCellCode(&cell), 0xF900u);
    NextToken(&cell, &pos);
    EXPECT_EQ(cell.lead, 'B');
    // The terminator is the byte at index 6. The zero at index 4 was taken as the second half of
    // 0xF900 and did not stop the reading.
    NextToken(&cell, &pos);
    EXPECT_EQ(cell.lead, 0);
    EXPECT_EQ(pos, text.data() + 6);
}

TEST_F(TokenStreamTest, CutsAtTheFirstStatementEnd)
{
    EXPECT_EQ(StatementCutLength({'A', ':', 'B', 0}), 2);
    EXPECT_EQ(StatementCutLength({'A', 0x0D, 'B', 0}), 2);
    EXPECT_EQ(StatementCutLength({'A', 0x0C, 'B', 0}), 2);
    EXPECT_EQ(StatementCutLength({'A', 'B', 0}), 3);                // the terminator counts one byte
    EXPECT_EQ(StatementCutLength({0x7F, 0x3A, 'B', ':', 0}), 4);    // 0x7F3A ends nothing
    // 0x0D and 0x0C end a statement as tokens of their own, but here they are second bytes, so the
    // cut comes at the terminator: four bytes plus one.
    EXPECT_EQ(StatementCutLength({0xE5, 0x0D, 0xE6, 0x0C, 0}), 5);
    EXPECT_EQ(StatementCutLength({0}), 1);
}

TEST_F(TokenStreamTest, SecondByteZeroIsPartOfItsToken)
{
    // Xmin + 1: the token 0x7F00 does not end the text.
    const Text text{0x7F, 0x00, 0x89, '1', 0};
    TokenCell cell{'0', 0};
    const TokByte* pos = text.data();
    NextToken(&cell, &pos);
    EXPECT_EQ(TokenCellCode(&cell), 0x7F00u);
    NextToken(&cell, &pos);
    EXPECT_EQ(cell.lead, 0x89);
    // Four bytes of tokens and the terminator make 5. A plain search for the first zero byte would
    // find index 1 and cut the text in the middle of its first token.
    EXPECT_EQ(StatementCutLength(text), 5);
}

TEST_F(TokenStreamTest, BoundedReadNeverPassesTheEnd)
{
    // Outside bytes without a terminator, ending in a lead byte: only these
    // bytes exist, so AddressSanitizer sees any read past them.
    Text text{'A', 0x7F};
    // Asks for the spare capacity to be dropped, so that the allocation ends with the last byte
    // and a read past it can be noticed.
    text.shrink_to_fit();
    const TokByte* end = text.data() + text.size();
    TokenCell cell{'0', 0};
    const TokByte* pos = text.data();
    NextToken(&cell, &pos, end);
    EXPECT_EQ(cell.lead, 'A');
    // The lead byte 0x7F wants a second byte, but the bound is reached. The read fills in 0 for it
    // and stops at the end rather than one byte beyond.
    NextToken(&cell, &pos, end);
    EXPECT_EQ(cell.lead, 0x7F);
    EXPECT_EQ(cell.second, 0);
    EXPECT_EQ(pos, end);
    // At the bound the read behaves as if a terminator stood there: lead 0 and no movement.
    NextToken(&cell, &pos, end);
    EXPECT_EQ(cell.lead, 0);
    EXPECT_EQ(pos, end);

    // Within the bounds it reads as the unbounded form does.
    const Text full{0x7F, 0x00, ':', 'B', 0};
    cell = TokenCell{'0', 0};
    pos = full.data();
    NextToken(&cell, &pos, full.data() + full.size());
    EXPECT_EQ(TokenCellCode(&cell), 0x7F00u);
    // The token 0x7F00 took two bytes and the colon one, so the position ends at 3 with 'B' still
    // unread.
    NextToken(&cell, &pos, full.data() + full.size());
    EXPECT_EQ(IsStatementEnd(&cell), 1);
    EXPECT_EQ(pos, full.data() + 3);
}

TEST_F(TokenStreamTest, UngetStepsBackOneToken)
{
    const Text text{'A', 'B', 0};
    TokenCell cell{'0', 0};
    const TokByte* pos = text.data();
    NextToken(&cell, &pos);
    NextToken(&cell, &pos);
    ASSERT_EQ(cell.lead, 'B');
    // After two reads the position is 2. Ungetting moves it to 1 and fills the cell with the token
    // that now lies just behind, 'A', in both bytes. The next read therefore gives 'B' again.
    UngetToken(&cell, &pos, text.data());
    EXPECT_EQ(cell.lead, 'A');
    EXPECT_EQ(cell.second, 'A');
    EXPECT_EQ(pos, text.data() + 1);
    NextToken(&cell, &pos);
    EXPECT_EQ(cell.lead, 'B');
}

TEST_F(TokenStreamTest, UngetOverTwoByteTokens)
{
    const Text text{0x7F, 0x40, 0xF9, 0x1B, 0};
    TokenCell cell{'0', 0};
    const TokByte* pos = text.data();
    NextToken(&cell, &pos);
    NextToken(&cell, &pos);
    ASSERT_EQ(TokenCellCode(&cell), 0xF91Bu);
    // One call takes back the whole token 0xF91B, from position 4 to 2, and the cell then shows
    // 0x7F40, the token before it. A step of one byte would leave the position inside a token.
    UngetToken(&cell, &pos, text.data());
    EXPECT_EQ(TokenCellCode(&cell), 0x7F40u);
    EXPECT_EQ(pos, text.data() + 2);
}

TEST_F(TokenStreamTest, LookBehindNeverReadsBeforeTheText)
{
    // The text sits at the very start of its buffer.
    Text text{'A', 0};
    // With no spare bytes around the text, a look at the byte before its start leaves the
    // allocation. That is why the functions that look behind are given the start of the text.
    text.shrink_to_fit();
    TokenCell cell{'0', 0};
    const TokByte* pos = text.data();
    NextToken(&cell, &pos);
    // To tell a one-byte token from the second half of a two-byte one, the byte before it matters.
    // At position 1 there is no such byte, so the token has to be taken as a one-byte token
    // without looking.
    ReReadToken(&cell, &pos, text.data()); // one byte behind: the one-byte token
    EXPECT_EQ(cell.lead, 'A');
    EXPECT_EQ(cell.second, 'A');
    // Nothing lies before the first token, so there is no earlier token to show. The lead must
    // still not be 0, since 0 is the mark for the end of the text and would make a further unget
    // do nothing.
    UngetToken(&cell, &pos, text.data()); // ungetting the first token
    EXPECT_EQ(pos, text.data());
    EXPECT_NE(cell.lead, 0); // reading can start again
    NextToken(&cell, &pos);
    EXPECT_EQ(cell.lead, 'A');

    pos = text.data();
    // X and Y do not occur in the text, so any write to the cell would show.
    cell = TokenCell{'X', 'Y'};
    // With the position at the start, stepping back and reading again both have nothing behind
    // them and must leave the cell and the position as they are.
    PrevToken(&cell, &pos, text.data());
    ReReadToken(&cell, &pos, text.data());
    EXPECT_EQ(pos, text.data());
    EXPECT_EQ(cell.lead, 'X');
    EXPECT_EQ(cell.second, 'Y');
}

TEST_F(TokenStreamTest, UngetAtTheEndDoesNothing)
{
    const Text text{'A', 0};
    TokenCell cell{'0', 0};
    const TokByte* pos = text.data();
    NextToken(&cell, &pos);
    // This read meets the terminator and does not move, so the position is still 1, just behind
    // 'A'.
    NextToken(&cell, &pos);
    ASSERT_EQ(cell.lead, 0);
    // The terminator was not passed, so there is nothing to give back. Stepping back here would
    // wrongly return 'A' a second time.
    UngetToken(&cell, &pos, text.data());
    EXPECT_EQ(cell.lead, 0);
    EXPECT_EQ(pos, text.data() + 1);
}

using Predicate = int (*)(const TokenCell*);

// One predicate with codes it must accept and codes it must refuse. The refused codes are largely
// close neighbours of a range, or the same byte under another lead, where a wrong bound or an
// ignored lead would show.
struct PredicateCase {
    const char* name;
    Predicate test;
    std::vector<unsigned> yes;
    std::vector<unsigned> no;
};

// The tables hold for the setup as the fixture leaves it. ExprEnd lists '=' among the refusals,
// which is true only while bit 0x02 of setup byte 59 is clear;
// RelationEndsTheExpressionOnlyWhenAsked covers the other case.
TEST_F(TokenStreamTest, PredicateTables)
{
    const PredicateCase cases[] = {
        {"Letter", IsLetterToken, {'A', 'M', 'Z'}, {'@', '[', 'a', 0x7F41}},
        {"StatSum", IsStatSumToken, {0x8F, 0x9F, 0xAF, 0xBF, 0xCF, 0xDF}, {0x7F, 0xEF, 0xFF, 0x8E}},
        {"BaseSuffix", IsBaseSuffixToken, {0x84, 0x94, 0xA4, 0xB4}, {0x74, 0xC4, 0x85}},
        {"HexDigit", IsHexDigitToken, {0x1A, 0x1F}, {0x19, 0x20, 'A'}},
        {"PolarVar", IsPolarVarToken, {0xCD, 0xCE}, {0xCC, 0xCF}},
        {"FnMem", IsFnMemToken, {0x14, 0x19}, {0x13, 0x1A}},
        {"Constant", IsConstantToken, {0xC0, 0xCA, 0xD0, 0x7F50}, {0xCB, 0xCF, 0xD1, 0x7FC0, 0xE5C0}},
        {"Relation", IsRelationToken, {0x10, 0x11, 0x12, '<', '=', '>'}, {0x13, ';', '?'}},
        {"CloseBracket", IsCloseBracket, {')', ']', '}'}, {'(', '[', 0x7F29}},
        {"StatResult", IsStatResultToken, {0x8E, 0x9E, 0xAD, 0xAE, 0xBD, 0xBE}, {0x8D, 0xAF, 0xCE}},
        {"StatementEnd", IsStatementEnd, {':', 0x0D, 0x0C, 0x00}, {0x7F3A, 0xF90D, ';', 0x0E}},
        {"ArgSeparator", IsArgSeparator, {';', ','}, {':', 0xF6}},
        {"Comma", IsCommaToken, {','}, {';', 0xF6}},
        {"ArgFunction", IsArgFunctionToken,
         {0x8D, 0x80, 0xA0, 0xF7AF, 0x7F49, 0x7F4B, 0x7F85, 0x7F86, 0x7F26, 0x7F2C, 0x7FE9, 0x7FEF},
         {0x7F4A, 0x7F25, 0x7F2D, 0x7FE8, 0x7FF0, 0xF7AE, 0x81}},
        {"ValueToken7F", IsValueToken7F,
         {0x7F00, 0x7F1F, 0x7F20, 0x7F2C, 0x7F3F, 0x7F40, 0x7F4A, 0x7F4B, 0x7F50, 0x7F53, 0x7F60, 0x7F68,
          0x7F6A, 0x7F6F, 0x7F76, 0x7F7D, 0x7F8F, 0x7F90, 0x7F98, 0x7FA0, 0x7FAE, 0x7FC0, 0x7FCD,
          0x7FD0, 0x7FDD, 0x7FE0, 0x7FF4},
         {0x7F03, 0x7F07, 0x7F13, 0x7F17, 0x7F1B, 0x7F1C, 0x7F21, 0x7F2B, 0x7F41, 0x7F49, 0x7F4C,
          0x7F54, 0x7F69, 0x7F75, 0x7F7E, 0x7F8E, 0x7F99, 0x7FAF, 0x7FCE, 0x7FDE, 0x7FF5, 0xF700, 'A'}},
        {"Digit", IsDigitToken, {'0', '9'}, {'/', ':', 0x1A}},
        {"NonzeroDigit", IsNonzeroDigitToken, {'1', '9'}, {'0', ':'}},
        {"DecimalNumberChar", IsDecimalNumberChar, {'.', 0x0F, '0', '9'}, {',', 0x1A, 0x0E}},
        {"RowOp", IsRowOpToken, {0x7F42, 0x7F45}, {0x7F41, 0x7F46, 0x42}},
        {"ExprEnd", IsExprEndToken,
         {0x0E, ':', 0x0D, 0x0C, 0x00, ';', ',', 0x7F42, 0x7F45, 0x13, 0xF6, 0xCB, 0xCC, 0xF706, 0xF901,
          0xF907},
         {'=', 0x10, 0x7F40, 0xF707, 0xF705, 0xF900, 0xF908, ')', 'A'}},
        {"OpeningBracket", IsOpeningBracket, {'(', 0xFB, 0xFE}, {0x00, 0xFF, 0xFA, ')', '['}},
        {"Mat", IsMatToken, {0x7F40}, {0x40, 0x7F41}},
        {"List", IsListToken, {0x7F51}, {0x7F6A, 0x51}},
        {"ListRef", IsListRefToken, {0x7F51, 0x7F6A, 0x7F6F}, {0x7F50, 0x7F69, 0x7F70}},
        {"PrefixFunc", IsPrefixFuncToken,
         {0x81, 0x87, 0x91, 0xA7, 0xB1, 0xB7, 0xFB, 0xFE, 0xDE, '(', 0x7F41, 0x7F46, 0x7F48, 0x7F4C,
          0x7F4F, 0x7F21, 0x7F25, 0x7FB3},
         {0x00, 0xFF, 0x80, 0x88, 0x8F, 0xB8, 0xC1, 0x7F40, 0x7F42, 0x7F47, 0x7F4B, 0x7F20, 0x7F26,
          0x7FB0, 0xF921}},
        {"InfixOp", IsInfixOpToken,
         {0xBB, '=', 0x10, 0x88, 0x89, 0x8A, 0x98, 0x9A, 0xA8, 0xAA, 0xB8, 0xBA, 0xF8, 0xFA, 0x7FB0,
          0x7FB1, 0x7F54},
         {0x8B, 0xC8, 0xD9, 0xFB, 0x87, 0xF9B0, 0x7FB3, 0x7F55, '+'}},
        {"Postfix", IsPostfixToken,
         {')', ']', '}', 0x01, 0x0B, 0x8B, 0x8C, 0x9B, 0x9C, 0xAB, 0xAC, 0xBC},
         {0xBB, 0x00, 0x0C, 0xCB, 0xCC, 0x8A, 0x7F8B}},
        {"OperandStart", IsOperandStart,
         {0xF912, 0xF913, 0xF915, 0xF918, 0xF91B, 0xF921, 0xF922, '$', '{', '[', 0x7F50, 0x14, 0xCD,
          0x84, 'A', 0x8F, 0x8E, 0xC0, 0x7F40, 0x7F51, 0x8D, '7', '.'},
         {0xF914, 0xF919, 0xF920, 0xF901, '(', '+', 0x89, ')', 0x87, 0x81}},
    };
    // The answers are compared with exactly 1 and 0, so a predicate that returns some other
    // nonzero value for yes fails. A failure names the predicate and the code in hex.
    for (const auto& c : cases) {
        for (unsigned code : c.yes) {
            const TokenCell cell = Cell(code);
            EXPECT_EQ(c.test(&cell), 1) << c.name << " 0x" << std::hex << code;
        }
        for (unsigned code : c.no) {
            const TokenCell cell = Cell(code);
            EXPECT_EQ(c.test(&cell), 0) << c.name << " 0x" << std::hex << code;
        }
    }
}

TEST_F(TokenStreamTest, NumberStartFollowsTheBaseMode)
{
    // The value written to the mode byte and the tokens that may begin a number under it.
    struct ModeCase {
        int mode;
        std::vector<unsigned> yes;
        std::vector<unsigned> no;
    };
    // Each mode is probed at the edge of its digits: mode 1 takes '1' and refuses '2', mode 7
    // takes '7' and refuses '8', and mode 3 also takes 0x1A to 0x1F but not 0x20. The decimal
    // point begins a number in mode 0 and is refused in modes 1, 3 and 9.
    const ModeCase cases[] = {
        {0, {'0', '9', '.', 0x0F}, {0x1A}},
        {1, {'0', '1'}, {'2', '.', 0x1A}},
        {7, {'0', '7'}, {'8', 0x1A}},
        {9, {'0', '9'}, {0x1A, '.'}},
        {3, {'0', '9', 0x1A, 0x1F}, {'.', 0x20}},
    };
    for (const auto& c : cases) {
        // The mode must be set before the predicate is called, because the cell alone does not
        // decide the answer.
        SetupSetByte(SETUP_MODE, std::uint8_t(c.mode));
        for (unsigned code : c.yes) {
            const TokenCell cell = Cell(code);
            EXPECT_EQ(IsNumberStart(&cell), 1) << c.mode << " 0x" << std::hex << code;
        }
        for (unsigned code : c.no) {
            const TokenCell cell = Cell(code);
            EXPECT_EQ(IsNumberStart(&cell), 0) << c.mode << " 0x" << std::hex << code;
        }
    }
}

TEST_F(TokenStreamTest, RelationEndsTheExpressionOnlyWhenAsked)
{
    const TokenCell eq = Cell('=');
    // 0xFD has all bits set except 0x02, and the next value has only that bit. The pair shows that
    // this one bit decides and that the others have no influence.
    SetupSetByte(59, 0xFD);
    EXPECT_EQ(IsExprEndToken(&eq), 0);
    SetupSetByte(59, 0x02);
    EXPECT_EQ(IsExprEndToken(&eq), 1);
    // The two-way answer is not special to '=': 0x12 is a relation token too and ends the
    // expression under the same bit.
    const TokenCell ge = Cell(0x12);
    EXPECT_EQ(IsExprEndToken(&ge), 1);
}

TEST_F(TokenStreamTest, ImpliedMultiplication)
{
    struct Case {
        unsigned code;
        int answer;
        std::uint8_t lead; // lead after the call
    };
    // An answer of 1 means a multiplication is implied before the token, and its lead is then
    // replaced by a mark: 0xF8 before a value such as 'A', 0xFA before a function or an opening
    // bracket such as 0x81 or '('. With answer 0, as for the digit '2' or 0xF914, the lead stays
    // as it was.
    const Case cases[] = {
        {'A', 1, 0xF8},    {0x81, 1, 0xFA},   {0x87, 0, 0x87},   {0xF912, 1, 0xF8}, {0xF914, 0, 0xF9},
        {0x7F20, 1, 0xFA}, {0x7F2D, 1, 0xFA}, {'{', 1, 0xFA},    {'[', 1, 0xFA},    {'$', 1, 0xF8},
        {0x7F40, 1, 0xF8}, {0xC0, 1, 0xF8},   {0x8D, 1, 0xFA},   {'(', 1, 0xFA},    {'2', 0, '2'},
        {0x7F50, 1, 0xF8}, {0xE5C0, 0, 0xE5}, {0x8F, 1, 0xF8},   {0x8E, 1, 0xF8},   {0xCD, 1, 0xF8},
    };
    for (const auto& c : cases) {
        // The call writes into the cell, so each case needs its own copy that can be changed.
        TokenCell cell = Cell(c.code);
        EXPECT_EQ(MakeImplicitMultiply(&cell), c.answer) << std::hex << c.code;
        EXPECT_EQ(cell.lead, c.lead) << std::hex << c.code;
    }
}

TEST_F(TokenStreamTest, AfterAnOperand)
{
    // In 2A the letter becomes a value mark; in 2 sin 30 the sin a function
    // mark; a negation after 2 is a syntax error.
    const Text text{'2', 'A', 0};
    TokenCell cell{'0', 0};
    const TokByte* pos = text.data();
    NextToken(&cell, &pos);
    NextToken(&cell, &pos);
    EXPECT_EQ(CheckAfterOperand(&cell), 1);
    EXPECT_EQ(cell.lead, 0xF8);
    // The mark has overwritten the letter in the cell. Reading the token behind the position again
    // brings the letter back from the text, so the mark loses nothing as long as the position has
    // not moved on.
    ReReadToken(&cell, &pos, text.data());
    EXPECT_EQ(cell.lead, 'A');

    TokenCell sinCell = Cell(0x81);
    EXPECT_EQ(CheckAfterOperand(&sinCell), 1);
    EXPECT_EQ(sinCell.lead, 0xFA);
    TokenCell neg = Cell(0x87);
    // 0x87 begins an operand and is no infix operator, and no multiplication is implied before it,
    // so it cannot follow a value.
    EXPECT_EQ(CheckAfterOperand(&neg), 0);
    // A digit straight after a complete operand is refused as well; no multiplication is implied
    // before it.
    TokenCell digit = Cell('5');
    EXPECT_EQ(CheckAfterOperand(&digit), 0);
    // Tokens that may follow an operand as they stand: a postfix, an infix operator, and three
    // that end the expression. They are accepted without a mark, so the code in the cell must be
    // unchanged.
    for (unsigned code : {0x8BU, 0x89U, 0x3AU, 0x00U, 0xF901U}) {
        TokenCell c = Cell(code);
        EXPECT_EQ(CheckAfterOperand(&c), 1) << std::hex << code;
        EXPECT_EQ(TokenCellCode(&c), code);
    }
}

TEST_F(TokenStreamTest, AfterAPostfix)
{
    // These are closing or postfix tokens, and here the answer is 0. The code 0x8B shows the
    // difference between the two checks: CheckAfterOperand answers 1 for it, CheckAfterPostfix 0.
    for (unsigned code : {unsigned(')'), 0x8BU, 0x9CU}) {
        TokenCell c = Cell(code);
        EXPECT_EQ(CheckAfterPostfix(&c), 0) << std::hex << code;
    }
    for (unsigned code : {0x89U, 0x0EU}) {
        TokenCell c = Cell(code);
        EXPECT_EQ(CheckAfterPostfix(&c), 1) << std::hex << code;
    }
    // A letter after a postfix still implies a multiplication and gets the value mark, as it does
    // after an operand, while the digit below is refused in both places.
    TokenCell letter = Cell('B');
    EXPECT_EQ(CheckAfterPostfix(&letter), 1);
    EXPECT_EQ(letter.lead, 0xF8);
    TokenCell number = Cell('3');
    EXPECT_EQ(CheckAfterPostfix(&number), 0);
}

} // namespace

}  // namespace token_stream_test
