// Calculating the lines of a calculation document: results after their
// inputs, recalculation down to a separator, the history limit, faults with
// the cursor at them, and the keys that show a result in another form.
#include "calcsys/shell/KeyCodes.h"
#include "tests/calcsys/documents/LineDocFixture.h"

#include "calcsys/eval/LineDocAnswers.h"
#include "calcsys/eval/EvalStacks.h"
#include "calcsys/eval/apps/DocCalculation.h"
#include "calcsys/eval/apps/DocResultFormat.h"
#include "calcsys/numbers/ArrayOperands.h"
#include "calcsys/memory/MathText.h"
#include "calcsys/shell/NumberDisplay.h"
#include "tests/calcsys/numbers/ListArrays.h"

#include <string>
#include <vector>

namespace doc_calculation_test {

namespace {

using namespace linedoc;

const std::string kPlus = "\x89";
const std::string kTimes = "\xA9";
const std::string kAns = "\xC0";

// The fraction template numerator/denominator.
std::string Fraction(const std::string& numerator, const std::string& denominator)
{
    // Each part stands between 0x1A and 0x1B, and 0x1D and 0x1E enclose both. The parts may hold
    // any tokens, so a fraction can be put inside another.
    return "\xBB\x1D\x1A" + numerator + "\x1B\x1A" + denominator + "\x1B\x1E";
}

// A list literal {1,2,...,n} in plain tokens.
std::string ListOf(int n)
{
    std::string out = "{";
    for (int k = 1; k <= n; ++k)
        out += (k > 1 ? "," : "") + std::to_string(k);
    return out + "}";
}

class DocCalculation : public LineDocTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the handle heap lives entirely
        // within it.
        LineDocTest::SetUp();
        HandleHeapInit();
        // Byte 43 holds the display setting that results are formatted by. The expected texts need
        // it cleared; ShiftsUnderEngSaveTheirShiftBits sets it on purpose.
        SetupSetByte(43, 0);
    }
    void TearDown() override
    {
        HandleHeapFreeAll();
        LineDocTest::TearDown();
    }

    static std::string TextOf(std::uint32_t line)
    {
        const std::uint8_t* text = LineDocText(line);
        // A line without text becomes a readable marker, so a wrong line number fails a comparison
        // instead of passing a null pointer to the string.
        return text != nullptr ? std::string(reinterpret_cast<const char*>(text)) : std::string("<none>");
    }
    // Formats the stored value afresh, so it shows the number and its fraction or decimal form,
    // but not what the format block adds. That part is read through Block.
    static std::string ResultText(std::uint32_t line)
    {
        complex_bcd* value = LineDocResultValue(line);
        if (value == nullptr)
            return "<no result>";
        char out[kNumberTextBufferSize] = {};
        FormatValue(value, out, 0);
        return out;
    }
    static std::vector<std::uint32_t> Tags()
    {
        std::vector<std::uint32_t> tags;
        for (std::uint32_t k = 0; k < LineDocCount(); ++k)
            tags.push_back(LineDocTag(k));
        return tags;
    }
    static ResultFormatBlock Block(std::uint32_t line)
    {
        ResultFormatBlock block{};
        // The block lies 24 bytes into the line's body and is copied out, which needs no
        // particular alignment there. The line must be a result line, as the body is not checked.
        std::memcpy(&block, LineDocBody(line) + 24, sizeof block);
        return block;
    }
    // Returns the answer of DocExecute: 0 when the calculation went through, otherwise the column
    // of the fault, counted from 1. Tests that do not care about the key leave it out.
    static int Execute(int* key = nullptr)
    {
        int scratch = 0;
        return DocExecute(key != nullptr ? key : &scratch);
    }
};

TEST_F(DocCalculation, FractionSumGivesItsTemplateResultAndAFreshLine)
{
    Put("RUN2D1", Document({In(Fraction("1", "2") + kPlus + Fraction("1", "3"))}));
    int key = 0;
    EXPECT_EQ(Execute(&key), 0);
    EXPECT_EQ(key, KEY_CTRL_EDIT_LINE);
    ASSERT_EQ(Tags(), (std::vector<std::uint32_t>{LINE_INPUT, LINE_RESULT, LINE_INPUT}));
    // The literal is split because a hex escape takes in every hex digit that follows; written in
    // one piece, the 6 would become part of the escape.
    EXPECT_EQ(ResultText(1), "5\xBB" "6");
    // A result in plain text is 8 high, so a greater height shows that the template was laid out.
    EXPECT_GT(Block(1).height, 8) << "shown as the fraction template";
    EXPECT_EQ(TextOf(2), "");
    EXPECT_EQ(LineDocState.CurrentLine(), 2u);
    EXPECT_TRUE(LineDocState.answerPending);
    EXPECT_TRUE(LineDocState.modified);
    // The mark for calculating a document line must be taken away again, or later evaluations
    // would still run under it.
    EXPECT_EQ(SetupGetByte(SETUP_EVAL_STATE) & kEvalDocumentLine, 0);
    complex_bcd answer{};
    DocLastNumericAnswer(&answer);
    // The answer kept for later use is still a fraction and was not turned into a decimal.
    EXPECT_EQ(ValueHasFraction(&answer), 1);
}

TEST_F(DocCalculation, AnswerMeansTheResultAboveTheLine)
{
    Put("RUN2D1", Document({In("4"), Res(Value("4")), In(kAns + kTimes + "3")}), 2);
    EXPECT_EQ(Execute(), 0);
    EXPECT_EQ(ResultText(3), "12");
}

TEST_F(DocCalculation, RecalculationRunsDownToTheSeparatorAndDropsEmptyLines)
{
    // The old results 9, 0 and 8 are all wrong on purpose. The first two must be replaced in place
    // by 1 + 1 = 2 and 2 * 3 = 6, and the empty line between them goes. The 8 must stay, because
    // the separator stops the run.
    Put("RUN2D1", Document({In("1" + kPlus + "1"), Res(Value("9")), In(""), In(kAns + kTimes + "3"),
                            Res(Value("0")), Sep(), In("5"), Res(Value("8")), In("")}));
    EXPECT_EQ(Execute(), 0);
    ASSERT_EQ(Tags(), (std::vector<std::uint32_t>{LINE_INPUT, LINE_RESULT, LINE_INPUT, LINE_RESULT,
                                                  LINE_SEPARATOR, LINE_INPUT, LINE_RESULT, LINE_INPUT}));
    EXPECT_EQ(ResultText(1), "2");
    EXPECT_EQ(ResultText(3), "6");
    EXPECT_EQ(ResultText(6), "8") << "below the separator nothing is recalculated";
    EXPECT_EQ(LineDocState.CurrentLine(), 3u) << "back at the last result calculated";
    EXPECT_FALSE(LineDocState.answerPending);
}

TEST_F(DocCalculation, AnEmptyLastLineIsKeptAndBecomesCurrent)
{
    // The empty line in the middle is dropped and the one at the end is kept, so the result adds
    // one line and the count stays at three.
    Put("RUN2D1", Document({In("2"), In(""), In("")}));
    EXPECT_EQ(Execute(), 0);
    ASSERT_EQ(Tags(), (std::vector<std::uint32_t>{LINE_INPUT, LINE_RESULT, LINE_INPUT}));
    EXPECT_EQ(LineDocState.CurrentLine(), 2u);
    EXPECT_TRUE(LineDocState.answerPending);
}

TEST_F(DocCalculation, TheHistoryKeepsAtMostSixtyOneLines)
{
    std::vector<Line> lines;
    for (int k = 0; k < 30; ++k) {
        lines.push_back(In(std::to_string(k)));
        lines.push_back(Res(Value(std::to_string(k))));
    }
    lines.push_back(In("77"));
    // There are 61 lines before the run. The result of 77 and the fresh line make 63, so the
    // calculation of 0 and its result are dropped, two lines together, which leaves 61 and makes
    // "1" the first.
    Put("RUN2D1", Document(lines), 60);
    EXPECT_EQ(Execute(), 0);
    EXPECT_EQ(LineDocCount(), kDocHistoryLines);
    EXPECT_EQ(LineDocState.CurrentLine(), kDocHistoryLines - 1);
    EXPECT_EQ(TextOf(0), "1") << "the oldest calculation went with its result";
    EXPECT_EQ(ResultText(kDocHistoryLines - 2), "77");
    EXPECT_EQ(TextOf(kDocHistoryLines - 1), "");
}

TEST_F(DocCalculation, TextDocumentsKeepTheirWholeHistory)
{
    std::vector<Line> lines;
    for (int k = 0; k < 31; ++k)
        lines.push_back(In(std::to_string(k)));
    Put("TEXT1", Document(lines), 0);
    EXPECT_EQ(Execute(), 0);
    // 31 inputs, 31 results and the fresh last line make 63, above the 61 at which the other
    // document is cut.
    EXPECT_EQ(LineDocCount(), 63u);
}

TEST_F(DocCalculation, AFaultLeavesTheCursorOnItsLine)
{
    // The column counts from 1 and can lie one past the last token: the first text has four
    // one-byte tokens and gives column 5, which puts the cursor at 4, at the end of the text.
    const struct {
        std::string text;
        int error;
        int column;
        const char* what;
    } cases[] = {
        {"1" + kPlus + kTimes + "2", kErrSyntax, 5, "an operator without its operand"},
        {"1\xB9" "0", kErrMath, 4, "division by zero"},
        {"\x1A", kErrSyntax, 1, "a two-dimensional form that cannot be laid out"},
    };
    for (const auto& c : cases) {
        ErrorBoxResetRecord();
        // Each case gets a fresh document. The valid input 5 below the fault is there to show that
        // the run stops: with the line count still 4, it has got no result.
        Put("RUN2D1", Document({In("1"), Res(Value("1")), In(c.text), In("5")}), 2);
        EXPECT_EQ(Execute(), c.column) << c.what;
        EXPECT_EQ(ErrorBoxLastError(), c.error) << c.what;
        EXPECT_EQ(MathState.cursor, c.column - 1) << c.what << ": one byte a token";
        EXPECT_EQ(LineDocState.CurrentLine(), 2u) << c.what;
        EXPECT_EQ(LineDocCount(), 4u) << c.what << ": nothing below is calculated";
        EXPECT_EQ(SetupGetByte(SETUP_EVAL_STATE) & kEvalDocumentLine, 0) << c.what;
        EXPECT_FALSE(LineDocState.answerPending) << c.what;
    }
}

TEST_F(DocCalculation, ALineWhoseLinearFormDoesNotFitIsASyntaxError)
{
    std::string text;
    // Builds 1+1+1... until it is surely longer than the linear buffer.
    while (text.size() < kDocLinearBytes + 100)
        text += "1" + kPlus;
    // The closing 1 completes the last sum, so the length is the only thing wrong with the line.
    text += "1";
    Put("RUN2D1", Document({In(text)}));
    EXPECT_EQ(Execute(), 1);
    EXPECT_EQ(ErrorBoxLastError(), kErrSyntax);
    // No result line is added, and column 1 stands for the line as a whole, since there is no
    // token to point at.
    EXPECT_EQ(LineDocCount(), 1u);
}

TEST_F(DocCalculation, ALargeListOrMatrixIsShownAtOnce)
{
    const struct {
        int elements;
        int key;
    } cases[] = {{20, KEY_CTRL_EDIT_LINE}, {21, KEY_CTRL_EXE}};
    for (const auto& c : cases) {
        Put("RUN2D1", Document({In(ListOf(c.elements))}));
        int key = 0;
        EXPECT_EQ(Execute(&key), 0) << c.elements;
        EXPECT_EQ(key, c.key) << c.elements;
        EXPECT_EQ(LineDocState.CurrentLine(), c.key == KEY_CTRL_EXE ? 1u : 2u) << c.elements;
        EXPECT_EQ(ValueKind(LineDocResultValue(1)), 2) << c.elements;
    }
}

TEST_F(DocCalculation, DisplayCommandsAndAssignmentsShapeTheResult)
{
    // The lines depend on their order: the second stores 3 in A and the third reads it, so the 4
    // shows that they are calculated from top to bottom. Three inputs, three results and the fresh
    // line make seven.
    Put("RUN2D1", Document({In("2.5\xF9\x05"), In("3\x0E" "A"), In("A" + kPlus + "1")}));
    EXPECT_EQ(Execute(), 0);
    ASSERT_EQ(LineDocCount(), 7u);
    EXPECT_EQ(Block(1).displayKind, 5);
    EXPECT_EQ(ResultText(3), "3");
    EXPECT_EQ(ResultText(5), "4");
}

TEST_F(DocCalculation, OtherFractionFormTwiceReturnsToTheFirstForm)
{
    Put("RUN2D1", Document({In(Fraction("7", "2"))}));
    ASSERT_EQ(Execute(), 0);
    // After the calculation the fresh line is current, so the cursor is set on the result whose
    // form is to change.
    LineDocState.SetCurrentLine(1);
    const std::string firstForm = ResultText(1);
    ASSERT_EQ(DocResultFormatKey(KEY_CTRL_FRACTION), 1);
    EXPECT_EQ(Block(1).displayKind, 8);
    // The key works as a switch: kind 8 goes back to 0, and the text must be exactly the one shown
    // at first.
    ASSERT_EQ(DocResultFormatKey(KEY_CTRL_FRACTION), 1);
    EXPECT_EQ(Block(1).displayKind, 0);
    EXPECT_EQ(ResultText(1), firstForm);
}

TEST_F(DocCalculation, FractionDecimalKeyConvertsTheResultAboveAnEmptyLine)
{
    Put("RUN2D1", Document({In("0.75")}));
    ASSERT_EQ(Execute(), 0);
    ASSERT_EQ(LineDocState.CurrentLine(), 2u);
    // The current line is the empty input, yet the key acts on the result above it. 0.75 becomes
    // 3/4 and its line grows to hold the template; the second press brings back the decimal and
    // the height of 8.
    ASSERT_EQ(DocResultFormatKey(KEY_CTRL_DECIMAL), 1);
    EXPECT_EQ(ResultText(1), "3\xBB" "4");
    EXPECT_GT(Block(1).height, 8);
    ASSERT_EQ(DocResultFormatKey(KEY_CTRL_DECIMAL), 1);
    EXPECT_EQ(ResultText(1), "0.75");
    EXPECT_EQ(Block(1).height, 8);
}

TEST_F(DocCalculation, ExponentShiftsStartFromTheLastShift)
{
    Put("RUN2D1", Document({In("12345")}));
    ASSERT_EQ(Execute(), 0);
    LineDocState.SetCurrentLine(1);
    ASSERT_EQ(DocResultFormatKey(KEY_CTRL_EXP_SHIFT_DOWN), 1);
    const ResultFormatBlock first = Block(1);
    EXPECT_EQ(first.displayKind, 9);
    ASSERT_EQ(DocResultFormatKey(KEY_CTRL_EXP_SHIFT_DOWN), 1);
    const ResultFormatBlock second = Block(1);
    // A second press does not begin again from the unshifted value: the shift reached by the first
    // is saved as the new start, so the exponent moves on by a further step.
    EXPECT_EQ(second.startShiftRe, first.shiftRe);
    EXPECT_NE(second.shiftRe, first.shiftRe);
    // Another form can be chosen straight from a shifted one; kind 5 replaces kind 9.
    ASSERT_EQ(DocResultFormatKey(KEY_CTRL_TWO_LINES), 1);
    EXPECT_EQ(Block(1).displayKind, 5);
}

TEST_F(DocCalculation, FormatKeysLeaveLargeListsAndOtherLinesAlone)
{
    Put("RUN2D1", Document({In(ListOf(21)), In("1")}));
    int key = 0;
    ASSERT_EQ(Execute(&key), 0);
    ASSERT_EQ(LineDocState.CurrentLine(), 4u);
    LineDocState.SetCurrentLine(1);
    // The answer 0 means that the key was not taken. A list this long is shown in the viewer and
    // has no other form within the line.
    EXPECT_EQ(DocResultFormatKey(KEY_CTRL_DECIMAL), 0) << "a list of 21 elements";
    LineDocState.SetCurrentLine(2);
    EXPECT_EQ(DocResultFormatKey(KEY_CTRL_DECIMAL), 0) << "an input line with text";
}

TEST_F(DocCalculation, ShiftsUnderEngSaveTheirShiftBits)
{
    SetupSetByte(43, DISPLAY_ENG);
    Put("RUN2D1", Document({In("12345")}));
    ASSERT_EQ(Execute(), 0);
    LineDocState.SetCurrentLine(1);
    // The shift up follows the shift down on the same result, so the second round starts from the
    // bits saved by the first.
    for (const int key : {KEY_CTRL_EXP_SHIFT_DOWN, KEY_CTRL_EXP_SHIFT_UP}) {
        ASSERT_EQ(DocResultFormatKey(key), 1) << key;
        const ResultFormatBlock block = Block(1);
        EXPECT_EQ(block.displayKind, key == KEY_CTRL_EXP_SHIFT_DOWN ? 9 : 10) << key;
        EXPECT_NE(block.setup61, 0) << key << ": the shift bits are kept for the next round";
        // The setting under which the result was made must stay in its block; a shift changes only
        // the shift fields and the kind.
        EXPECT_EQ(block.display, DISPLAY_ENG) << key;
    }
    // Taking up the decimal key ends the shifted form and brings the kind back to 0.
    ASSERT_EQ(DocResultFormatKey(KEY_CTRL_DECIMAL), 1);
    EXPECT_EQ(Block(1).displayKind, 0);
    ASSERT_EQ(DocResultFormatKey(KEY_CTRL_TWO_LINES), 1);
    EXPECT_EQ(Block(1).displayKind, 5);
}

TEST_F(DocCalculation, ACalculationAboveTextLeavesTheCursorOnItsResult)
{
    Put("TEXT1", Document({In("3"), Txt("AB")}));
    EXPECT_EQ(Execute(), 0);
    // A text line follows the calculation, so no fresh input line is put in between. The cursor
    // stays on the result, and no answer is pending since there is no new line to continue in.
    ASSERT_EQ(Tags(), (std::vector<std::uint32_t>{LINE_INPUT, LINE_RESULT, LINE_PLAIN_TEXT}));
    EXPECT_EQ(LineDocState.CurrentLine(), 1u);
    EXPECT_FALSE(LineDocState.answerPending);
}

} // namespace

} // namespace doc_calculation_test
