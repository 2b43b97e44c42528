// The forms of a document's result lines.
#include "calcsys/eval/apps/DocResultFormat.h"

#include "calcsys/documents/LineDocState.h"
#include "calcsys/documents/ResultLine.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ArrayOperands.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/MathEdit.h"
#include "calcsys/shell/MathLayout.h"
#include "calcsys/shell/NumberDisplay.h"
#include "calcsys/shell/TextGrid.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace doc_result_format {
namespace {

// Tells whether a value contains an exact fraction and works out the size and scroll state of a
// result line. Both public functions accept a single number, a list or a matrix.
// DocMakeResultBlock works in a fixed order: settings into the block, block into
// LineDocState.formatBlock, measurement, then a second copy of the finished block. The text
// measured is two-dimensional when ValueToMathText succeeds and plain characters otherwise.
bool HoldsFraction(const complex_bcd& number)
{
    if (IsFraction(&number.re) == 1)
        return true;
    return ValueIsComplex(&number.re) == 1 && IsFraction(&number.im) == 1;
}

constexpr int kTextLineHeight = 8;
constexpr char kLineBreak = 0x0D;

std::uint8_t SavedModes()
{
    // Each setting is masked to its own bits so that none spills into its neighbour: values 1, 2
    // and 1 give 1 + (2 << 2) + (1 << 5) = 41.
    return static_cast<std::uint8_t>((SetupGetByte(SETUP_FRAC_RESULT) & 0x03)
                                     | (SetupGetByte(SETUP_COMPLEX_MODE) & 0x07) << 2
                                     | (SetupGetByte(SETUP_ANGLE) & 0x07) << 5);
}

// The result text without its closing carriage return.
std::string ResultText(const complex_bcd* value)
{
    if (ValueKind(value) == 2)
        return "List Result";
    if (ValueKind(value) == 3)
        return "Mat Result";
    char line[kResultLineBytes] = {};
    FormatResultLine(value, line);
    std::string text = line;
    if (!text.empty() && text.back() == kLineBreak)
        text.pop_back();
    return text;
}

// Width and height of a text shown in one or two lines of characters.
void MeasureText(const std::string& text, ResultFormatBlock* block)
{
    const std::size_t split = text.find(kLineBreak);
    // Without a break, split is npos and substr(0, npos) is the whole text, so one expression
    // serves both cases.
    int width = NumberTextChars(text.substr(0, split).c_str());
    int height = kTextLineHeight;
    if (split != std::string::npos) {
        width = std::max(width, NumberTextChars(text.substr(split + 1).c_str()));
        height = 2 * kTextLineHeight;
    }
    block->width = static_cast<std::uint16_t>(width * kTextCellWidth);
    block->height = static_cast<std::uint16_t>(height);
}

} // namespace
} // namespace doc_result_format

int ValueHasFraction(const complex_bcd* value)
{
    if (ValueErrorCode(value) != 0)
        return 0;
    const ArrayOperand operand = SnapshotOperand(value);
    if (!operand.isArray)
        return doc_result_format::HoldsFraction(*value) ? 1 : 0;
    // The first element with a fraction settles the answer; an array without elements gives 0.
    for (int k = 0; k < operand.Elements(); ++k) {
        if (doc_result_format::HoldsFraction(OperandElement(operand, k, operand.complexHalf)))
            return 1;
    }
    return 0;
}

void DocMakeResultBlock(const complex_bcd* value, ResultFormatBlock* block)
{
    block->display = SetupGetByte(SETUP_DISPLAY);
    block->modes = doc_result_format::SavedModes();
    // The calls that build the text are not handed the block, so the shared copy must already hold
    // the new settings before measuring.
    std::memcpy(LineDocState.formatBlock, block, sizeof *block);
    TokByte text[kMathValueTextBytes] = {};
    if (ValueToMathText(text, value)) {
        std::uint16_t cursor = 0;
        int height = 0;
        int width = 0;
        const int fits = MathShowExpr(text, &cursor, 0, 0, 0, 0, 0, &height, &width);
        block->width = static_cast<std::uint16_t>(width);
        block->height = static_cast<std::uint16_t>(height);
        block->scroll = fits == 0 ? 1 : 0;
    } else {
        doc_result_format::MeasureText(doc_result_format::ResultText(value), block);
        block->scroll = 0;
    }
    // The first copy was made before width, height and scroll were known; this one completes it.
    std::memcpy(LineDocState.formatBlock, block, sizeof *block);
}
