/*
 * Draws 7 by 7 shapes and number read-outs over a finished graph, directly on the screen. A
 * pointer shape first keeps the pixels it covers in its own record, and the erase writes them
 * back, so each draw needs its erase at the same position before the next draw. Read-outs turn a
 * value into text, pad it to a fixed width so that it covers the text before it, and print it. A
 * row of the graph table can be read into the same point record that the read-outs show, which
 * also sets the letter variables.
 */
#include "calcsys/graph/GraphPointer.h"

#include "calcsys/graph/GraphCoords.h"
#include "calcsys/graph/GraphEval.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/GraphCursor.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/TokenString.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/NumberFields.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/TextGrid.h"

#include <cstring>

namespace graph_pointer {
namespace {

// The shapes are square, so this count also bounds the columns of a row.
constexpr int kRows = 7;
constexpr int kCells = 16;
constexpr int kEquationCells = 32;
constexpr int kTextBytes = 80;
constexpr char kLessEqual = 0x10;
constexpr char kGreaterEqual = 0x12;
// The calculator's minus sign, as text.
constexpr char kMinusSign[] = {static_cast<char>(0x87), 0};

// A keep row is ANDed with the background and the set row is then ORed in, so a bit clear in both
// switches its pixel off.
constexpr std::uint8_t kPointerKeep[kRows] = {0x63, 0x63, 0x00, 0x00, 0x00, 0x63, 0x63};
constexpr std::uint8_t kPointerSet[kRows] = {0x1C, 0x14, 0x77, 0x41, 0x77, 0x14, 0x1C};
constexpr std::uint8_t kSelectKeep[kRows] = {0x7F, 0x41, 0x41, 0x41, 0x41, 0x41, 0x7F};
constexpr std::uint8_t kSelectSet[kRows] = {0, 0, 0x1C, 0x1C, 0x1C, 0, 0};
constexpr std::uint8_t kPlusSet[kRows] = {0x08, 0x08, 0x08, 0x7F, 0x08, 0x08, 0x08};
// The opposite sense of a keep row: a bit set here switches the pixel off, unless the set row
// lights it.
constexpr std::uint8_t kPlusClear[kRows] = {0x14, 0x14, 0x77, 0x00, 0x77, 0x14, 0x14};
constexpr std::uint8_t kDiamondSet[kRows] = {0x00, 0x08, 0x1C, 0x3E, 0x1C, 0x08, 0x00};

// The seven on-screen pixels of row r around (x, y) as bits 6..0.
std::uint8_t ReadRow(int x, int y, int r)
{
    std::uint8_t bits = 0;
    for (int c = 0; c < kRows; ++c)
        if (GetPixel(x - 3 + c, y - 3 + r) != 0)
            bits |= static_cast<std::uint8_t>(0x40 >> c);
    return bits;
}

// Writes the row's bits back; pixels off the screen are skipped.
void WriteRow(int x, int y, int r, std::uint8_t bits)
{
    // Pixels are written on as well as off, so the row is fully replaced. At x = 1 it spans
    // columns -2 to 4, and those left of the screen are skipped.
    for (int c = 0; c < kRows; ++c)
        if (OnScreen(x - 3 + c, y - 3 + r))
            SetPixel(x - 3 + c, y - 3 + r, (bits & (0x40 >> c)) != 0 ? 1 : 0);
}

void DrawShape(GraphPointer* p, const std::uint8_t* keep, const std::uint8_t* set)
{
    // The kept background stays untouched here, and the erase makes the same test, so a pointer
    // off the screen neither draws nor restores.
    if (p->status != 0)
        return;
    for (int r = 0; r < kRows; ++r) {
        // The background is read before the row is written. Drawing again without an erase would
        // keep the first shape as background, and a later erase would bring it back.
        p->background[r] = ReadRow(p->x, p->y, r);
        WriteRow(p->x, p->y, r, static_cast<std::uint8_t>((keep[r] & p->background[r]) | set[r]));
    }
    GraphCursorSet(static_cast<std::uint32_t>(p->x), static_cast<std::uint32_t>(p->y));
    DisplayUpdate();
}

void PrintCells(int column, int line, char* text, int cells)
{
    // The blanks cover what is left of a longer text printed there before.
    PadTextToWidth(text, cells);
    PrintMiniAt(column, line, text, 0);
}

void ShowValue(int column, int line, const char* head, const oneside_bcd* value, bool wide)
{
    char text[kTextBytes];
    ComposeReadout(text, head, value, wide);
    PrintCells(column, line, text, kCells);
}

// "Y" with the relation of an inequality ("<", ">", <=, >=) or "=".
void YHead(std::uint16_t type, char* head)
{
    head[0] = 'Y';
    head[2] = 0;
    // Without the inequality bit the relation bits are not looked at.
    if ((type & kGraphInequality) == 0) {
        head[1] = '=';
        return;
    }
    switch (type & kGraphRelationMask) {
    case kRelLess: head[1] = '<'; break;
    case kRelGreater: head[1] = '>'; break;
    case kRelLessEqual: head[1] = kLessEqual; break;
    default: head[1] = kGreaterEqual; break;
    }
}

void ShowYFamily(const GraphPointRecord* r, bool derivative, const char* slopeHead)
{
    if (derivative)
        ShowValue(17, 7, slopeHead, &r->slope, false);
    ShowValue(1, 8, "X=", r->x, true);
    char head[4];
    YHead(r->type, head);
    ShowValue(17, 8, head, r->y, true);
}

// Counts 5 to 10: the letter a, b or c (led by the sigma code for 8 to 10)
// with y, and the x-hat code with x.
void ShowRegressionPoint(const GraphPointRecord* r)
{
    const int k = r->components;
    char head[8] = "";
    int n = 0;
    if (k >= 8) {
        head[n++] = static_cast<char>(0xE5);
        head[n++] = 0x51;
    }
    // Counts 5, 6 and 7 give a, b and c, and 8, 9 and 10 give them again behind the two-byte lead:
    // for 9, (9 - 5) % 3 is 1, the letter b.
    head[n++] = static_cast<char>('a' + (k - 5) % 3);
    head[n++] = '=';
    head[n] = 0;
    ShowValue(17, 8, head, r->y, true);
    const char xHead[] = {static_cast<char>(0xE5), static_cast<char>(0xDE), '=', 0};
    ShowValue(1, 8, xHead, r->x, true);
}

// The equation of the drawn line in 6-column values.
void ComposeEquation(const oneside_bcd* slope, const oneside_bcd* intercept, char* out)
{
    // An error value as slope stands for a vertical line, and the intercept then holds its x.
    if (ValueErrorCode(slope) != 0) {
        ComposeReadout(out, "X=", intercept, false);
        return;
    }
    oneside_bcd zero{};
    RealZero(&zero);
    std::strcpy(out, "Y=");
    // A horizontal line shows only its constant, without an X term.
    if (RealIsEqual(slope, &zero) != 0) {
        char t[kTextBytes];
        ComposeReadout(t, "", intercept, false);
        std::strcat(out, t);
        return;
    }
    oneside_bcd one{};
    oneside_bcd size{};
    RealOne(&one);
    DecAbs(slope, &size);
    // A slope of 1 or -1 shows no coefficient: the text reads Y=X, or the minus sign before the X.
    if (RealIsEqual(&size, &one) != 0) {
        if (RealIsLess(slope, &zero) != 0)
            std::strcat(out, kMinusSign);
    } else {
        char t[kTextBytes];
        ComposeReadout(t, "", slope, false);
        std::strcat(out, t);
    }
    std::strcat(out, "X");
    // The error test comes first so that an error value is not compared with zero. A line through
    // the origin ends after the X.
    if (ValueErrorCode(intercept) == 0 && RealIsEqual(intercept, &zero) != 0)
        return;
    if (ValueErrorCode(intercept) != 0) {
        std::strcat(out, "+ERROR");
        return;
    }
    // The sign is written by the head and the number by its size, so slope 2 and intercept -3 read
    // Y=2X-3 and not Y=2X+-3.
    oneside_bcd magnitude{};
    DecAbs(intercept, &magnitude);
    char t[kTextBytes];
    ComposeReadout(t, RealIsLess(intercept, &zero) != 0 ? "-" : "+", &magnitude, false);
    std::strcat(out, t);
}

void StoreRealLetter(unsigned letter, const oneside_bcd* value)
{
    // The imaginary part is left at its zero initial value.
    complex_bcd c{};
    c.re = *value;
    AlphaSet(letter, &c);
}

int ReadCell(int matrix, int row, int column, oneside_bcd* out)
{
    complex_bcd c{};
    if (const int error = MatGetElement(matrix, row, column, &c); error != 0) {
        // A failed read leaves an error value, so the read-out shows ERROR and not an old number;
        // the answer is the matrix's own error.
        MakeErrorValue(kErrMemory, out);
        return error;
    }
    *out = c.re;
    return 0;
}

void Put(oneside_bcd* to, const oneside_bcd* from)
{
    // The record's value pointers may be null; such a cell is skipped.
    if (to != nullptr)
        *to = *from;
}

} // namespace
} // namespace graph_pointer

void ComposeReadout(char* out, const char* head, const oneside_bcd* value, bool wide)
{
    // The head goes in first, so an error still shows what it belongs to, as in X=ERROR.
    std::strcpy(out, head);
    if (value == nullptr || ValueErrorCode(value) != 0) {
        std::strcat(out, "ERROR");
        return;
    }
    complex_bcd c{};
    c.re = *value;
    char number[48] = "";
    if (wide)
        FormatReal13(&c, number);
    else
        FormatValue6(&c, number);
    // The number has to follow the head directly, without the blanks of its column format.
    TrimLeadingBlanks(number);
    std::strcat(out, number);
}

void DrawGraphPointer(GraphPointer* pointer)
{
    graph_pointer::DrawShape(pointer, graph_pointer::kPointerKeep, graph_pointer::kPointerSet);
}

void DrawSelectionMark(GraphPointer* pointer)
{
    graph_pointer::DrawShape(pointer, graph_pointer::kSelectKeep, graph_pointer::kSelectSet);
}

void EraseGraphPointer(GraphPointer* pointer)
{
    // Position and status must be as they were at the draw. Moving x or y first would write the
    // old pixels to the wrong place.
    if (pointer->status != 0)
        return;
    GraphCursor.shown = 0;
    for (int r = 0; r < graph_pointer::kRows; ++r)
        graph_pointer::WriteRow(pointer->x, pointer->y, r, pointer->background[r]);
    DisplayUpdate();
}

void DrawPointMark(int x, int y, int kind)
{
    using namespace graph_pointer;
    // Other kinds leave before the display update too.
    if (kind != 0 && kind != 1)
        return;
    for (int r = 0; r < kRows; ++r) {
        const std::uint8_t set = kind == 1 ? kPlusSet[r] : kDiamondSet[r];
        const std::uint8_t clear = kind == 1 ? kPlusClear[r] : 0;
        const std::uint8_t bits = ReadRow(x, y, r);
        // The mark merges into the pixels now on the screen and keeps no copy of them.
        WriteRow(x, y, r, static_cast<std::uint8_t>((bits & ~clear) | set));
    }
    DisplayUpdate();
}

void ShowXYReadout(const oneside_bcd* x, const oneside_bcd* y)
{
    // This does not call DisplayUpdate; a caller outside ShowCoordinates has to do it.
    graph_pointer::ShowValue(1, 8, "X=", x, true);
    graph_pointer::ShowValue(17, 8, "Y=", y, true);
}

void ShowCoordinates(const GraphPointRecord* record)
{
    using graph_pointer::ShowValue;
    const bool derivative = record->showDerivative != 0;
    const char dTheta[] = {'d', 'r', '/', 'd', static_cast<char>(0xE6), 0x47, '=', 0};
    const char theta[] = {static_cast<char>(0xE6), 0x47, '=', 0};
    switch (record->components) {
    case 1: graph_pointer::ShowYFamily(record, derivative, "dY/dX="); break;
    case 2:
        if (derivative) {
            ShowValue(1, 7, dTheta, &record->second, false);
            ShowValue(17, 7, "dY/dX=", &record->slope, false);
        }
        ShowValue(1, 8, "r=", record->value, true);
        ShowValue(17, 8, theta, record->parameter, true);
        break;
    case 3:
        if (!derivative) {
            ShowValue(1, 7, "T=", record->parameter, true);
            ShowXYReadout(record->x, record->y);
            break;
        }
        ShowValue(1, 7, "dX/dT=", &record->second, false);
        ShowValue(17, 7, "dY/dT=", &record->third, false);
        ShowValue(1, 8, "T=", record->parameter, true);
        ShowValue(17, 8, "dY/dX=", &record->slope, false);
        break;
    case 4: graph_pointer::ShowYFamily(record, derivative, "m="); break;
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10: graph_pointer::ShowRegressionPoint(record); break;
    default: break;
    }
    DisplayUpdate();
}

void ShowTangentReadout(const GraphPointRecord* record, const GraphContext* ctx)
{
    ShowCoordinates(record);
    if (record->showDerivative == 0)
        return;
    char text[2 * graph_pointer::kTextBytes];
    graph_pointer::ComposeEquation(&ctx->work[0], &ctx->work[1], text);
    graph_pointer::PrintCells(1, 7, text, graph_pointer::kEquationCells);
    DisplayUpdate();
}

int TableRowReadout(GraphPointRecord* record, GraphContext* ctx, int index, int row)
{
    using namespace graph_pointer;
    const TableRowLayout layout = TableRowColumns(ctx, index);
    const int m = ctx->tableMatrix;
    const bool derivative = (ctx->mode1 & kMode1Derivative) != 0;
    oneside_bcd a{};
    oneside_bcd b{};
    oneside_bcd x{};
    oneside_bcd y{};
    // Both main cells are read before anything is stored; if one fails, the record and the letters
    // stay as they were.
    int error = ReadCell(m, row, layout.xColumn, &a);
    if (error == 0)
        error = ReadCell(m, row, layout.yColumn, &b);
    if (error != 0)
        return error;
    const int c = layout.yColumn;
    switch (layout.kind) {
    case kTableRowPolar:
        // For a polar entry the x column holds the angle and the y column the radius: radius 2 at
        // 90 degrees gives x 0 and y 2.
        PolarToRectangular(&b, &a, &x, &y, GraphAngleUnit(ctx));
        Put(record->parameter, &a);
        Put(record->value, &b);
        if (derivative) {
            // The derivative cells follow the y column, and after a failed read the later ones are
            // not tried.
            error = ReadCell(m, row, c + 1, &record->second);
            if (error == 0)
                error = ReadCell(m, row, c + 2, &record->slope);
        }
        // The letters are set even if a derivative cell failed; the error is still returned at the
        // end.
        StoreRealLetter(kLetterTheta, &a);
        StoreRealLetter(kLetterR, &b);
        break;
    case kTableRowParam: {
        x = a;
        y = b;
        oneside_bcd t{};
        // T is in column 1 of the table for every parametric entry, whatever the entry's own
        // columns are.
        error = ReadCell(m, row, 1, &t);
        Put(record->parameter, &t);
        if (error == 0 && derivative) {
            error = ReadCell(m, row, c + 1, &record->second);
            if (error == 0)
                error = ReadCell(m, row, c + 2, &record->third);
            if (error == 0)
                error = ReadCell(m, row, c + 3, &record->slope);
        }
        StoreRealLetter(kLetterT, &t);
        break;
    }
    default:
        x = a;
        y = b;
        Put(record->value, &b);
        // Of the remaining kinds only the Y kind has a slope column behind its value.
        if (derivative && layout.kind == kTableRowY)
            error = ReadCell(m, row, c + 1, &record->slope);
        break;
    }
    Put(record->x, &x);
    Put(record->y, &y);
    StoreLetter(kLetterX, &x);
    StoreLetter(kLetterY, &y);
    return error;
}

void PadTextToWidth(char* text, int n)
{
    int count = 0;
    int bytes = 0;
    while (text[bytes] != 0) {
        // A lead byte right before the end counts as a single character, so the walk cannot step
        // over the terminator.
        const bool lead = TokIsLeadByte(static_cast<std::uint8_t>(text[bytes])) != 0 && text[bytes + 1] != 0;
        bytes += lead ? 2 : 1;
        ++count;
    }
    // Blanks are counted in characters but written in bytes: 3 characters in 4 bytes, padded to
    // 16, take 17 bytes and the terminator.
    for (; count < n; ++count)
        text[bytes++] = ' ';
    text[bytes] = 0;
}

void TrimLeadingBlanks(char* text)
{
    std::size_t skip = 0;
    while (text[skip] == ' ')
        ++skip;
    // The ranges overlap, hence memmove; the extra byte carries the terminator along. A text of
    // blanks only becomes empty.
    if (skip != 0)
        std::memmove(text, text + skip, std::strlen(text + skip) + 1);
}
