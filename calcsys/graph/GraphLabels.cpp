// The name label of a function shown while it is drawn: "Y1=" and its text
// on text line 1 (line 2 for G-Solve), cut at 21 columns.
#include "calcsys/graph/GraphDraw.h"

#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/shell/TokenNames.h"

#include <cstdio>
#include <string>

namespace {

constexpr int kLabelColumns = 21;
constexpr int kTitleWidth = 128;
constexpr int kTitleHeight = 16;
constexpr unsigned kSubscriptN = 0xE5DE;
constexpr unsigned kSubscriptPlus = 0xE5DB;
constexpr unsigned kSmallOne = 0xE5D1;
constexpr unsigned kLessEqual = 0x10;
constexpr unsigned kGreaterEqual = 0x12;

// Both lookups are null until set, and labels that depend on them then draw nothing.
GraphTitlePicture TitlePictures = nullptr;
GraphLabelText LabelTexts = nullptr;

void Append(std::string& out, unsigned code)
{
    char bytes[3];
    char* p = bytes;
    // The call moves p past the bytes it wrote, so the length comes from the pointer and no
    // terminator is needed.
    AppendCharCode(p, code);
    out.append(bytes, static_cast<std::size_t>(p - bytes));
}

// "a(n)", "a(n+1)" or "a(n+2)" in subscripts; the letter by the number.
void RecursionName(std::string& out, const GraphFunctionEntry* e)
{
    // Numbers 1 to 3 give a to c; any other number falls back to a.
    out += static_cast<char>('a' + (e->number >= 1 && e->number <= 3 ? e->number - 1 : 0));
    Append(out, kSubscriptN);
    if (e->label != kLabelRecurN) {
        Append(out, kSubscriptPlus);
        // Relies on consecutive codes for the small digits: a label one above kLabelRecurN1 gives
        // 0xE5D2.
        Append(out, kSmallOne + (e->label - kLabelRecurN1));
    }
}

void Relation(std::string& out, std::uint32_t type)
{
    if (!(type & kGraphInequality)) {
        out += '=';
        return;
    }
    switch (type & kGraphRelationMask) {
    case kRelLess: out += '<'; break;
    case kRelGreater: out += '>'; break;
    case kRelLessEqual: Append(out, kLessEqual); break;
    // Any relation other than the three above is shown as greater or equal.
    default: Append(out, kGreaterEqual); break;
    }
}

// The display names of the text's tokens while they fit the columns left.
void TokenText(std::string& out, const TokByte* text)
{
    char name[kTokenTextBytes];
    for (const TokByte* p = text; p != nullptr && *p != 0;) {
        unsigned code = *p++;
        // A lead byte joins with the byte after it into one code. If the text ends right there it
        // stands alone, so the terminator is not skipped.
        if (TokIsLeadByte(static_cast<TokByte>(code)) && *p != 0)
            code = code * 256 + *p++;
        TokenToText(code, name);
        // The name and relation already in out count too. With 18 columns used, a token of 3 still
        // fits at 21, while one of 4 would make 22 and ends the text, so no token is cut in half.
        if (TextColumns(out.c_str()) + TextColumns(name) > kLabelColumns)
            return;
        out += name;
    }
}

void DrawTitle(const GraphFunctionEntry* e, int line)
{
    const std::uint8_t* bits = TitlePictures != nullptr ? TitlePictures(e->number) : nullptr;
    if (bits == nullptr)
        return;
    const BitmapRecord picture{0, (line - 1) * 8, kTitleWidth, kTitleHeight, bits, 0, 0};
    DrawBitmap(&picture);
}

} // namespace

void SetGraphTitlePictures(GraphTitlePicture lookup)
{
    TitlePictures = lookup;
}

void SetGraphLabelTexts(GraphLabelText lookup)
{
    LabelTexts = lookup;
}

void FormatGraphFuncLabel(GraphContext* ctx, int index, int line)
{
    const GraphFunctionEntry* e = &ctx->table[index];
    static const char kPrefixes[] = "YXfr";
    std::string text;
    switch (e->label) {
    case kLabelNone: return;
    case kLabelTitle: DrawTitle(e, line); return;
    case kLabelText: break;
    case kLabelRecurN:
    case kLabelRecurN1:
    case kLabelRecurN2: RecursionName(text, e); break;
    default:
        if (e->label > kLabelSketchR)
            return;
        // Labels run in groups of four in the order of kPrefixes: label 1 gives Y and label 6
        // gives X, since 5 % 4 is 1. Only those up to kLabelR are followed by the function number.
        text += kPrefixes[(e->label - 1) % 4];
        if (e->label <= kLabelR)
            text += std::to_string(e->number);
        break;
    }
    if (e->label == kLabelText) {
        // For this label the count field serves as the key for the lookup.
        const char* plain = LabelTexts != nullptr ? LabelTexts(e->count) : nullptr;
        if (plain == nullptr)
            return;
        text = plain;
    } else {
        Relation(text, e->type);
        // A callback entry ends after its relation sign; its text is not read.
        if (!(e->type & kGraphCallback))
            TokenText(text, e->text);
    }
    LocateText(1, line);
    PrintTextWidth(text.c_str(), kLabelColumns);
}

void ShowGraphFuncLabel(GraphContext* ctx, int index)
{
    FormatGraphFuncLabel(ctx, index, 1);
}

void ShowGraphFuncLabelLine2(GraphContext* ctx, int index)
{
    FormatGraphFuncLabel(ctx, index, 2);
}
