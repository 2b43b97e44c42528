// Math input editing: the value text that shows a computed value, with its
// fractions, lists and matrices, in two-dimensional form.
#include "calcsys/documents/ResultLine.h"
#include "calcsys/numbers/ArrayOperands.h"
#include "calcsys/shell/MathEdit.h"

#include <cstring>
#include <string>

namespace {

using Bytes = std::basic_string<TokByte>;

// Turns a computed value into math input text. ValueToMathText sends a single number through
// NumberText and builds lists and matrices element by element; both start from the formatted
// result line and let FractionTextToMath turn its fraction marks into templates. Results go into
// buffers of kMathValueTextBytes, and a text that would not fit becomes empty. A return of false
// therefore means either a plain text without a template or, with an empty text, a refusal.
constexpr TokByte kFractionMark = 0xBB;
constexpr TokByte kNegative = 0x87;
constexpr TokByte kReturn = 0x0D;
constexpr int kMaxListItems = 20;
constexpr int kMaxMatrixSide = 6;

Bytes Fraction(const Bytes& part)
{
    TokByte out[kMathValueTextBytes] = {};
    FractionTextToMath(out, part.data(), static_cast<int>(part.size()));
    return Bytes(out, out + TokByteLength(out));
}

// A signed part: the negative sign stays in front of its template.
Bytes SignedFraction(const Bytes& part)
{
    // Without this split the sign would end up inside the numerator's slot.
    if (!part.empty() && part[0] == kNegative)
        return Bytes(1, kNegative) + Fraction(part.substr(1));
    return Fraction(part);
}

// The bytes of a result line without its carriage returns.
Bytes LineOf(const complex_bcd* value)
{
    char line[kResultLineBytes] = {};
    FormatResultLine(value, line);
    Bytes b;
    for (const char* p = line; *p != 0; ++p) {
        if (static_cast<TokByte>(*p) != kReturn)
            b += static_cast<TokByte>(*p);
    }
    return b;
}

// The start of each token of the text.
std::basic_string<int> TokenStarts(const Bytes& text)
{
    std::basic_string<int> starts;
    // A lead byte takes its second byte with it, so that second byte is never mistaken for a mark
    // or sign. A lead byte at the very end counts as one token.
    for (std::size_t i = 0; i < text.size(); i += TokIsLeadByte(text[i]) && i + 1 < text.size() ? 2 : 1)
        starts += static_cast<int>(i);
    return starts;
}

// The math text of one number; true when it holds a template.
bool NumberText(const complex_bcd* value, Bytes* out)
{
    const Bytes line = LineOf(value);
    if (line.find(kFractionMark) == Bytes::npos) {
        *out = line;
        return false;
    }
    const std::basic_string<int> starts = TokenStarts(line);
    for (int s : starts) {
        // The token 7F 54 joins two parts that each get their own sign and template. If 7F is the
        // last byte, the index s + 1 equals the size, where a string reads as zero.
        if (line[static_cast<std::size_t>(s)] == 0x7F && line[static_cast<std::size_t>(s) + 1] == 0x54) {
            *out = SignedFraction(line.substr(0, static_cast<std::size_t>(s))) + Bytes{0x7F, 0x54} +
                   SignedFraction(line.substr(static_cast<std::size_t>(s) + 2));
            return true;
        }
    }
    // Only a line that ends in 7F 50 is searched for a sign between two parts.
    const std::size_t unit = line.size() >= 2 && line[line.size() - 2] == 0x7F && line[line.size() - 1] == 0x50
                                 ? line.size() - 2
                                 : Bytes::npos;
    if (unit != Bytes::npos) {
        // Starts at the second token, so a sign that opens the line does not split it.
        for (std::size_t k = 1; k < starts.size(); ++k) {
            const std::size_t s = static_cast<std::size_t>(starts[k]);
            const TokByte b = line[s];
            const bool sign = b == '+' || b == '-' || b == 0x89 || b == 0x99;
            // A sign right after byte 0F belongs to the number before it and does not separate the
            // parts.
            if (!sign || line[s - 1] == 0x0F)
                continue;
            // For 1 BB 2 + 3 BB 4 7F 50, unit is 7 and s is 3, so the three bytes 3 BB 4 are
            // taken.
            const Bytes im = line.substr(s + 1, unit - s - 1);
            *out = SignedFraction(line.substr(0, s)) + Bytes(1, b) + Fraction(im) + Bytes{0x7F, 0x50};
            return true;
        }
    }
    *out = SignedFraction(line);
    return true;
}

bool Finish(TokByte* out, const Bytes& text, bool result)
{
    // One byte stays reserved for the closing zero.
    if (static_cast<int>(text.size()) > kMathValueTextBytes - 1) {
        out[0] = 0;
        return false;
    }
    std::memcpy(out, text.data(), text.size());
    out[text.size()] = 0;
    return result;
}

bool Refuse(TokByte* out)
{
    out[0] = 0;
    return false;
}

// One element's text for a list item or matrix cell; false for a complex one.
bool ElementText(const ArrayOperand& op, int k, Bytes* out)
{
    const complex_bcd e = OperandElement(op, k, true);
    if (ValueIsComplex(&e) != 0)
        return false;
    // The return value is not needed: a list or matrix is a template whatever its elements hold.
    NumberText(&e, out);
    return true;
}

} // namespace

void FractionTextToMath(TokByte* out, const TokByte* text, int length)
{
    // A negative length counts as an empty text.
    Bytes in(text, text + std::max(0, length));
    if (!in.empty() && in.back() == kReturn)
        in.pop_back();
    std::basic_string<int> marks;
    for (int s : TokenStarts(in)) {
        if (in[static_cast<std::size_t>(s)] == kFractionMark)
            marks += s;
    }
    Bytes result;
    const auto part = [&](std::size_t from, std::size_t to) {
        return Bytes{MATH_SLOT_OPEN} + in.substr(from, to - from) + Bytes{MATH_SLOT_CLOSE};
    };
    // One mark makes a fraction: 1 BB 2 becomes BB and a template with the slots 1 and 2.
    if (marks.size() == 1) {
        const std::size_t m = static_cast<std::size_t>(marks[0]);
        result = Bytes{0xBB, MATH_TEMPLATE_OPEN} + part(0, m) + part(m + 1, in.size()) + Bytes{MATH_TEMPLATE_CLOSE};
    } else if (marks.size() == 2) {
        // Two marks make a mixed fraction: 1 BB 2 BB 3 gives whole 1, numerator 2 and denominator
        // 3. With no mark, or more than two, the text is copied as it is.
        const std::size_t a = static_cast<std::size_t>(marks[0]);
        const std::size_t b = static_cast<std::size_t>(marks[1]);
        result = Bytes{0x7F, 0x5F, MATH_MIXED_MARK, MATH_TEMPLATE_OPEN} + part(0, a) + part(a + 1, b) +
                 part(b + 1, in.size()) + Bytes{MATH_TEMPLATE_CLOSE};
    } else {
        result = in;
    }
    if (static_cast<int>(result.size()) > kMathValueTextBytes - 1)
        result.clear();
    std::memcpy(out, result.data(), result.size());
    out[result.size()] = 0;
}

bool ValueToMathText(TokByte* out, const complex_bcd* value)
{
    if (out == nullptr)
        return false;
    if (value == nullptr)
        return Refuse(out);
    const int kind = ValueKind(value);
    if (kind == 2 || kind == 3) {
        const ArrayOperand op = SnapshotOperand(value);
        const bool matrix = kind == 3;
        // The limits match the loops of MathLayoutList and MathLayoutMatrix, which lay out at most
        // 20 items and 6 by 6 cells.
        if ((!matrix && op.count > kMaxListItems) ||
            (matrix && (op.count > kMaxMatrixSide || op.columns > kMaxMatrixSide)) || op.count < 1 ||
            op.columns < 1 || OutsideRegions(op))
            return Refuse(out);
        Bytes text = matrix ? Bytes{0x7F, 0x5D, MATH_ROW_OPEN} : Bytes{0x7F, 0x5C, MATH_LIST_OPEN};
        // A list is handled as one row whose columns are its items, so the index r * columns + c
        // serves both kinds.
        const int rows = matrix ? op.count : 1;
        const int columns = matrix ? op.columns : op.count;
        for (int r = 0; r < rows; ++r) {
            if (matrix)
                text += MATH_ROW_OPEN;
            for (int c = 0; c < columns; ++c) {
                if (c > 0)
                    text += MATH_SEPARATOR;
                Bytes element;
                if (!ElementText(op, r * columns + c, &element))
                    return Refuse(out);
                text += element;
                // Checked after each element, so a long array stops early.
                if (static_cast<int>(text.size()) > kMathValueTextBytes - 1)
                    return Refuse(out);
            }
            if (matrix)
                text += MATH_ROW_CLOSE;
        }
        // For a matrix, this closes the outer MATH_ROW_OPEN written with the template code; each
        // row has closed its own.
        text += matrix ? MATH_ROW_CLOSE : MATH_LIST_CLOSE;
        return Finish(out, text, true);
    }
    Bytes text;
    const bool templates = NumberText(value, &text);
    return Finish(out, text, templates);
}
