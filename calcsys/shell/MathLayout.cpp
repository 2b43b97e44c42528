// Math layout: the recursive layout of one level, the clipped primitives,
// tall brackets, the cursor and the whole-text display.
#include "calcsys/shell/MathLayout.h"

#include "calcsys/memory/HostHooks.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/MathEdit.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/shell/TokenNames.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Last row the layout may draw on; the rows below it belong to the function-key bar, and
// MathShowExpr blanks them after drawing.
constexpr int kAreaBottom = 56;
constexpr int kRight = 127;

// Measuring and drawing run the same layout code. With either flag at zero the primitives return
// without touching the screen, while the callers still add up widths and heights.
bool Active()
{
    return MathState.drawing != 0 && MathState.enabled != 0;
}

// Takes screen coordinates, with scrolling already subtracted, and drops points left of the margin
// or outside the area.
void PlotVisible(int sx, int sy)
{
    if (sx >= MathState.margin && sx <= kRight && sy >= 0 && sy <= kAreaBottom)
        SetPixel(sx, sy, 1);
}

bool IsCloseClass(int cls)
{
    return cls == MATH_CLASS_PAREN_CLOSE || cls == MATH_CLASS_BRACE_CLOSE || cls == MATH_CLASS_SQUARE_CLOSE;
}

// The template cursor widths by id, in cells.
constexpr int kTemplateCursorCells[15] = {1, 2, 2, 2, 1, 2, 1, 1, 4, 5, 2, 1, 1, 1, 4};

} // namespace

// Box of the operand standing before the template being laid out. LayoutLevel sets it before
// calling the template's layout function; until then it is one plain character.
MathBox MathPowerBase = {kTextCellWidth, 8, 3};

void EmptyHook()
{
}

void MathDisplayReset()
{
    // The matrix size is set after the clear, which would otherwise overwrite it.
    MathState = {};
    MathMatrixSizeReset();
}

void MathMatrixSizeReset()
{
    MathState.matrixRows = 1;
    MathState.matrixColumns = 1;
}

// ---- primitives

void MathDrawPixel(int x, int y)
{
    // Callers pass layout coordinates; the scroll offsets turn them into screen positions.
    if (Active())
        PlotVisible(x - MathState.hScroll, y - MathState.vScroll);
}

void MathDrawHLine(int x1, int x2, int y)
{
    if (!Active())
        return;
    const int sy = y - MathState.vScroll;
    if (sy < 0 || sy > kAreaBottom)
        return;
    // The ends may come in either order. After clipping, a line wholly outside has a > b and the
    // loop sets nothing.
    int a = std::min(x1, x2) - MathState.hScroll;
    int b = std::max(x1, x2) - MathState.hScroll;
    a = std::max<int>(a, MathState.margin);
    b = std::min(b, kRight);
    for (int sx = a; sx <= b; ++sx)
        SetPixel(sx, sy, 1);
}

void MathDrawVLine(int x, int y1, int y2)
{
    if (!Active())
        return;
    const int sx = x - MathState.hScroll;
    if (sx < MathState.margin || sx > kRight)
        return;
    // The rows are sorted and clipped as in MathDrawHLine, so a segment above or below the area
    // leaves an empty loop.
    const int a = std::max(std::min(y1, y2) - MathState.vScroll, 0);
    const int b = std::min(std::max(y1, y2) - MathState.vScroll, kAreaBottom);
    for (int sy = a; sy <= b; ++sy)
        SetPixel(sx, sy, 1);
}

namespace {

// Cuts the segment's first end at the visible area's edges by linear
// interpolation; false when the segment misses the area.
bool CutEnd(int* ax, int* ay, int bx, int by)
{
    const int left = MathState.margin;
    // One cut can leave the end outside another edge, so up to four passes run, one per edge.
    for (int pass = 0; pass < 4; ++pass) {
        // Each branch requires the other end to be on the inner side of the edge being cut, so the
        // two coordinates differ and the divisor is never zero. With margin 0, cutting (-10, 0)
        // towards (10, 20) adds 20 * 10 / 20 = 10 to the row and gives (0, 10).
        if (*ax < left && bx >= left) {
            *ay += (by - *ay) * (left - *ax) / (bx - *ax);
            *ax = left;
        } else if (*ax > kRight && bx <= kRight) {
            *ay += (by - *ay) * (kRight - *ax) / (bx - *ax);
            *ax = kRight;
        } else if (*ay < 0 && by >= 0) {
            *ax += (bx - *ax) * (0 - *ay) / (by - *ay);
            *ay = 0;
        } else if (*ay > kAreaBottom && by <= kAreaBottom) {
            *ax += (bx - *ax) * (kAreaBottom - *ay) / (by - *ay);
            *ay = kAreaBottom;
        } else {
            // Reached when the end is inside, or when both ends lie beyond the same edge and no
            // cut can help; the final test tells these apart.
            break;
        }
    }
    return *ax >= left && *ax <= kRight && *ay >= 0 && *ay <= kAreaBottom;
}

} // namespace

void MathDrawLine(int x1, int y1, int x2, int y2)
{
    if (!Active())
        return;
    int ax = x1 - MathState.hScroll;
    int ay = y1 - MathState.vScroll;
    int bx = x2 - MathState.hScroll;
    int by = y2 - MathState.vScroll;
    // Both ends are cut to the area first, then the points between them are
    // set by integer interpolation along the longer axis.
    if (!CutEnd(&ax, &ay, bx, by) || !CutEnd(&bx, &by, ax, ay))
        return;
    const int dx = bx - ax;
    const int dy = by - ay;
    // Stepping along the longer axis moves at most one pixel on either axis per step, so the line
    // has no gaps. From (0, 0) to (4, 2) there are 4 steps: (0, 0), (1, 0), (2, 1), (3, 1), (4,
    // 2).
    const int steps = std::max(std::abs(dx), std::abs(dy));
    // Both ends fell on one pixel; the loop below would divide by zero.
    if (steps == 0) {
        PlotVisible(ax, ay);
        return;
    }
    for (int i = 0; i <= steps; ++i)
        PlotVisible(ax + dx * i / steps, ay + dy * i / steps);
}

void MathDrawText(const char* text, int x, int y)
{
    if (!Active() || text == nullptr)
        return;
    // y is the reference row of the line, and a character's top lies three rows above it. Text
    // starting up to ten rows above the screen is still passed on, so that a character partly
    // scrolled off can show its lower rows.
    const int top = y - 3 - MathState.vScroll;
    if (top < -10 || top > kAreaBottom)
        return;
    int sx = x - MathState.hScroll;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p != 0) {
        char one[3] = {static_cast<char>(p[0]), 0, 0};
        int n = 1;
        // A lead byte directly before the terminator counts as a single byte, so the walk can't
        // step over the end of the string.
        if (TokIsLeadByte(p[0]) && p[1] != 0) {
            one[1] = static_cast<char>(p[1]);
            n = 2;
        }
        if (sx > kRight)
            break;
        // A character starting left of the margin is dropped whole rather than cut, but still
        // advances sx so the following ones keep their places.
        if (sx >= MathState.margin) {
            PrintAtFull(sx, top, one, PRINT_OR);
            // A character reaching into the function-key bar is cut at the
            // area's bottom row.
            for (int row = std::max(top, kAreaBottom + 1); row < std::min(top + 8, kVramHeight); ++row) {
                for (int col = sx; col < sx + kTextCellWidth && col <= kRight; ++col)
                    SetPixel(col, row, 0);
            }
        }
        sx += kTextCellWidth;
        p += n;
    }
}

// Returns the width in pixels whether or not anything was drawn, which is what the measuring pass
// relies on. LayoutLevel sets stripLast for functions, because it draws their opening bracket
// itself at the height of the argument.
int MathDrawToken(unsigned code, int x, int y, bool stripLast)
{
    char name[kTokenTextBytes] = {};
    TokenToText(code, name);
    int columns = TextColumns(name);
    if (stripLast && columns > 0) {
        // Cut the last character (one or two bytes).
        int n = static_cast<int>(std::strlen(name));
        int last = 0;
        // The walk goes from the front, since a byte seen from the back can't be told apart as a
        // single character or the second half of a pair.
        for (int i = 0; i < n; i += TokIsLeadByte(static_cast<unsigned char>(name[i])) && i + 1 < n ? 2 : 1)
            last = i;
        name[last] = 0;
        --columns;
    }
    MathDrawText(name, x, y);
    return kTextCellWidth * columns;
}

// Draws the bracket for contents of the given box, in one text cell at x. Contents no taller than
// a text line get the ordinary character; taller ones get a bracket built from lines and pixels.
void MathDrawBracket(const MathBox& box, int x, int y, int bracketClass)
{
    // Every class that isn't a closing one counts as opening, including MATH_CLASS_FUNCTION, which
    // ends up with a round bracket.
    const bool open = !IsCloseClass(bracketClass);
    const int h = box.height;
    const int d = box.descent;
    if (h <= 8) {
        const char* plain = "(";
        switch (bracketClass) {
        case MATH_CLASS_PAREN_CLOSE: plain = ")"; break;
        case MATH_CLASS_BRACE_OPEN: plain = "{"; break;
        case MATH_CLASS_BRACE_CLOSE: plain = "}"; break;
        case MATH_CLASS_SQUARE_OPEN: plain = "["; break;
        case MATH_CLASS_SQUARE_CLOSE: plain = "]"; break;
        default: break;
        }
        MathDrawText(plain, x, y);
        return;
    }
    // c is the column of the stem and out points from it towards the contents. At x = 10 an
    // opening bracket has its stem at 12 and arms at 13 and 14; a closing one has its stem at 13
    // and arms at 12 and 11.
    const int c = open ? x + 2 : x + 3;
    const int out = open ? 1 : -1;
    // The shapes start two rows below top and end at y + d. For height 16, descent 7 and y = 20,
    // top is 11, so a round bracket has its stem on rows 15 to 25 and its tips on rows 13 and 27.
    const int top = y + d - h;
    if (bracketClass == MATH_CLASS_BRACE_OPEN || bracketClass == MATH_CLASS_BRACE_CLOSE) {
        // The stem is left open at row y, where the brace's point sits one column further out.
        MathDrawVLine(c, top + 3, y - 1);
        MathDrawVLine(c, y + 1, y + d - 1);
        MathDrawPixel(open ? x + 1 : x + 4, y);
        MathDrawPixel(c + out, top + 2);
        MathDrawPixel(c + out, y + d);
    } else if (bracketClass == MATH_CLASS_SQUARE_OPEN || bracketClass == MATH_CLASS_SQUARE_CLOSE) {
        MathDrawVLine(c, top + 2, y + d);
        MathDrawHLine(c + out, c + 2 * out, top + 2);
        MathDrawHLine(c + out, c + 2 * out, y + d);
    } else {
        MathDrawVLine(c, top + 4, y + d - 2);
        MathDrawPixel(c + out, top + 3);
        MathDrawPixel(c + out, y + d - 1);
        MathDrawPixel(c + 2 * out, top + 2);
        MathDrawPixel(c + 2 * out, y + d);
    }
}

// Called by LayoutLevel on reaching the cursor's offset. The measuring pass records the cursor's
// right edge in layout coordinates, from which MathShowExpr picks the horizontal scroll; the
// drawing pass then converts the position to the screen and shows the cursor.
void MathCursorAt(const MathText& t, int x, int y, int pos)
{
    // A slot is being measured before it is placed, so x and y aren't final.
    if (MathState.enabled == 0)
        return;
    int cells = 1;
    if (MathTokenClass(t, pos) == MATH_CLASS_TEMPLATE) {
        cells = kTemplateCursorCells[MathTemplateId(t, pos)];
    } else if (pos < t.length) {
        char name[kTokenTextBytes] = {};
        // At least one cell, so a token without a visible name still gives the cursor a width.
        cells = std::max(1, TextColumns(TokenToText(MathTokenCode(t, pos), name)));
    }
    MathState.cursorY = static_cast<std::int16_t>(y);
    MathState.cursorRight = static_cast<std::int16_t>(x + kTextCellWidth * cells);
    if (MathState.drawing == 0)
        return;
    const int cls = MathTokenClass(t, pos);
    // At these positions there is no token to type over, so the cursor falls back to insert mode.
    if (cls == MATH_CLASS_END || cls == MATH_CLASS_SLOT_CLOSE || cls == MATH_CLASS_SEPARATOR ||
        cls == MATH_CLASS_LIST_CLOSE || cls == MATH_CLASS_ROW_CLOSE)
        SetInsertMode(INSERT_MODE_INSERT);
    if (x < MathState.hScroll)
        return;
    MathState.cursorX = static_cast<std::int16_t>(std::max<int>(x - MathState.hScroll, MathState.margin));
    MathState.cursorY = static_cast<std::int16_t>(y - 3 - MathState.vScroll);
    if (y - 3 < MathState.vScroll)
        return;
    if (GetInsertMode() == INSERT_MODE_OVERWRITE)
        SetCursorShape(64);
    else
        ShowInputModeCursor();
    HostDisplayCursor(MathState.cursorX, MathState.cursorY);
}

// ---- one level

namespace {

// Boxes of levels measured in this layout, by their start: a level's box
// depends only on where it starts, so a template that measures its slots
// before placing them does not measure the levels inside them again (which
// would double the work at every nesting level).
struct MeasuredLevel {
    std::uint32_t pass;
    bool ok;
    MathBox box;
};
// Indexed by the level's start offset. An entry counts only when its pass equals g_pass, so old
// results need no clearing; new entries start with pass 0 while the first layout runs as pass 1.
std::vector<MeasuredLevel> g_measured;
std::uint32_t g_pass = 0;

// Declared ahead because MathLayout and LayoutLevel call each other.
bool LayoutLevel(const MathText& t, int pos, MathBox* box, int x, int y);

} // namespace

// Entry point for the whole text and for every nested level. It limits the depth and reuses
// measured boxes; LayoutLevel does the walking.
bool MathLayout(const MathText& t, int pos, MathBox* box, int x, int y)
{
    if (MathState.depth >= kMathLayoutDepth)
        return false;
    // Depth zero marks the outermost call, which starts a new pass. MeasureAll and MathShowExpr
    // therefore reset depth before calling. The extra entry is for a level starting at the very
    // end of the text.
    if (MathState.depth == 0) {
        ++g_pass;
        if (g_measured.size() < static_cast<std::size_t>(t.length) + 1)
            g_measured.resize(static_cast<std::size_t>(t.length) + 1);
    }
    // Results are reused just for trial measurements. With enabled set, the level must really be
    // walked, as it has to record the cursor or draw.
    const bool cached = MathState.enabled == 0 && pos >= 0 && pos <= t.length;
    if (cached && g_measured[static_cast<std::size_t>(pos)].pass == g_pass) {
        *box = g_measured[static_cast<std::size_t>(pos)].box;
        return g_measured[static_cast<std::size_t>(pos)].ok;
    }
    ++MathState.depth;
    const bool ok = LayoutLevel(t, pos, box, x, y);
    --MathState.depth;
    if (cached)
        g_measured[static_cast<std::size_t>(pos)] = {g_pass, ok, *box};
    return ok;
}

namespace {

// Walks the tokens of one level from pos, moving x to the right and growing box, until something
// closes the level. Returns false when the structure can't be laid out, which makes the whole
// layout fail.
bool LayoutLevel(const MathText& t, int pos, MathBox* box, int x, int y)
{
    *box = {0, 8, 3};
    // Box of the latest operand, handed to a following template as its base. It starts as one
    // character so that a power with nothing before it still has a base.
    MathBox operand = {kTextCellWidth, 8, 3};
    int p = pos;
    for (;;) {
        // Tested before the token is handled, so a cursor standing on a closing marker or at the
        // end of the text is found too.
        if (MathState.showCursor != 0 && p == MathState.cursor)
            MathCursorAt(t, x, y, p);
        const int cls = MathTokenClass(t, p);
        const unsigned code = MathTokenCode(t, p);
        // Advances by at least one byte, so a token reported with length zero can't stall the
        // loop.
        const int next = p + std::max(1, MathTokenLength(t, p));
        switch (cls) {
        case MATH_CLASS_ORDINARY: {
            const int w = MathDrawToken(code, x, y, false);
            x += w;
            box->width = static_cast<std::uint16_t>(box->width + w);
            operand = {static_cast<std::uint16_t>(w), 8, 3};
            p = next;
            break;
        }
        case MATH_CLASS_TEMPLATE: {
            const int id = MathTemplateId(t, p);
            const bool power = id == MATH_ID_EXP || id == MATH_ID_POWER || id == MATH_ID_TEN_POWER;
            // Set again for each template, because templates nested in the slots overwrite this
            // global.
            MathPowerBase = operand;
            MathBox tb = {0, 8, 3};
            bool ok = false;
            switch (id) {
            case MATH_ID_SQRT:
            case MATH_ID_ABS: ok = MathLayoutRoot(t, p, &tb, x, y); break;
            case MATH_ID_INTEGRAL: ok = MathLayoutIntegral(t, p, &tb, x, y); break;
            case MATH_ID_EXP:
            case MATH_ID_POWER:
            case MATH_ID_TEN_POWER: ok = MathLayoutPower(t, p, &tb, x, y); break;
            case MATH_ID_XROOT: ok = MathLayoutXRoot(t, p, &tb, x, y); break;
            case MATH_ID_FRACTION: ok = MathLayoutFraction(t, p, &tb, x, y); break;
            case MATH_ID_DERIVATIVE: ok = MathLayoutDerivative(t, p, &tb, x, y); break;
            case MATH_ID_SECOND_DERIVATIVE: ok = MathLayoutSecondDerivative(t, p, &tb, x, y); break;
            case MATH_ID_SUM: ok = MathLayoutSum(t, p, &tb, x, y); break;
            case MATH_ID_LIST: ok = MathLayoutList(t, p, &tb, x, y); break;
            case MATH_ID_MATRIX: ok = MathLayoutMatrix(t, p, &tb, x, y); break;
            case MATH_ID_MIXED: ok = MathLayoutMixedFraction(t, p, &tb, x, y); break;
            default: ok = MathLayoutLogBase(t, p, &tb, x, y); break;
            }
            if (!ok || tb.height > kMathMaxHeight)
                return false;
            x += tb.width;
            box->width = static_cast<std::uint16_t>(box->width + tb.width);
            MathMergeBox(box, tb);
            // A power leaves operand unchanged, so a second power directly after it gets the same
            // base box as the first.
            if (!power)
                operand = tb;
            // The template's function has laid out the slots, so the walk resumes behind the
            // entire template.
            p += MathTemplateLength(t, p) + 1;
            break;
        }
        case MATH_CLASS_SLOT_CLOSE:
        case MATH_CLASS_SEPARATOR:
        case MATH_CLASS_END:
            return true;
        case MATH_CLASS_PAREN_CLOSE:
        case MATH_CLASS_BRACE_CLOSE:
        case MATH_CLASS_SQUARE_CLOSE:
            // By now box covers everything since the level's start, so the bracket is as tall as
            // what it closes.
            MathDrawBracket(*box, x, y, cls);
            x += kTextCellWidth;
            box->width = static_cast<std::uint16_t>(box->width + kTextCellWidth);
            // A matched bracket ends the level that its opening bracket began. An unmatched one
            // stays in this level, and all before it becomes the operand for a following power.
            if (MathBracketMatches(t, p))
                return true;
            operand = *box;
            p = next;
            break;
        case MATH_CLASS_FUNCTION:
        case MATH_CLASS_PAREN_OPEN:
        case MATH_CLASS_BRACE_OPEN:
        case MATH_CLASS_SQUARE_OPEN: {
            int bx = x;
            if (cls == MATH_CLASS_FUNCTION) {
                const int w = MathDrawToken(code, x, y, true);
                bx += w;
                box->width = static_cast<std::uint16_t>(box->width + w);
            }
            MathBox sub = {0, 8, 3};
            // The contents are laid out first, one cell to the right of the bracket, since the
            // bracket's height is known only from their box. That box's width already includes a
            // matching closing bracket.
            if (!MathLayout(t, next, &sub, bx + kTextCellWidth, y))
                return false;
            MathDrawBracket(sub, bx, y, cls);
            x = bx + sub.width + kTextCellWidth;
            box->width = static_cast<std::uint16_t>(box->width + sub.width + kTextCellWidth);
            MathMergeBox(box, sub);
            operand = sub;
            const int close = p + MathBracketExtent(t, p, false);
            const int closeClass = MathTokenClass(t, close);
            // Without a closing bracket the inner level has consumed the rest of this one, so this
            // level ends as well.
            if (!IsCloseClass(closeClass))
                return true;
            p = close + 1;
            break;
        }
        case MATH_CLASS_LIST_CLOSE:
        case MATH_CLASS_ROW_CLOSE:
            // A list or row marker ends the level properly only when it has its opening partner;
            // otherwise the layout fails.
            return MathBracketMatches(t, p);
        default:
            return false;
        }
        // A token or template claiming to reach beyond the text is rejected.
        if (p > t.length)
            return false;
    }
}

} // namespace

// ---- the whole text

namespace {

// Lays out the text with drawing off but enabled on, so that no pixel is set while MathCursorAt
// still records the cursor. Scrolling is zeroed first so that recorded positions are unscrolled.
bool MeasureAll(const MathText& t, MathBox* box)
{
    MathState.drawing = 0;
    MathState.enabled = 1;
    MathState.listGuard = 0;
    MathState.depth = 0;
    MathState.hScroll = 0;
    MathState.vScroll = 0;
    // Markers that do not nest, or nest too deep, cannot be laid out.
    if (!MathStructureValid(t, kMathLayoutDepth, nullptr))
        return false;
    const bool ok = MathLayout(t, 0, box, 0, kMathMaxHeight);
    // LayoutLevel checks each template's height alone. Merging one that reaches far up with one
    // that reaches far down can still exceed the limit, so the total is checked here.
    return ok && box->height <= kMathMaxHeight;
}

// Clears full-width rows, clamped to the screen. A range wholly outside it, such as -20 to -13,
// becomes empty and is skipped.
void ClearRows(int top, int bottom)
{
    top = std::max(top, 0);
    bottom = std::min(bottom, kVramHeight - 1);
    if (top > bottom)
        return;
    const ScreenRect rect = {0, top, kRight, bottom};
    ClearArea(&rect);
}

// The code's high byte is sent first, as a two-byte character at a fixed screen position
// unaffected by scrolling.
void PrintArrow(int x, int y, unsigned code)
{
    const char text[3] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF), 0};
    PrintAtFull(x, y, text, 0);
}

} // namespace

// Measures the text, picks the scroll offsets from the result, then draws and returns the cursor
// through the pointer. The result is 1 when the full width fits, and 0 when it doesn't or nothing
// can be shown.
int MathShowExpr(TokByte* text, std::uint16_t* cursor, int xOffset, int yOffset, int showCursor, int arrows, int draw,
                 int* height, int* width)
{
    std::uint16_t dummyCursor = 0;
    if (cursor == nullptr)
        cursor = &dummyCursor;
    MathState.text = text;
    MathState.cursor = *cursor;
    MathState.margin = static_cast<std::uint8_t>(std::clamp(xOffset, 0, kRight));
    MathState.yOffset = static_cast<std::int16_t>(yOffset);
    MathState.arrows = static_cast<std::uint8_t>(arrows != 0);
    MathState.showCursor = static_cast<std::uint8_t>(showCursor != 0);
    MathState.cursorRight = 0;
    MathState.cursorY = 0;
    MathText t = MathTextOf(text, kMathTextMax);
    // Clamped just when a cursor is shown. Otherwise the value isn't a text offset but a count of
    // 8-pixel scroll steps, used further down.
    if (showCursor != 0 && MathState.cursor > t.length)
        MathState.cursor = static_cast<std::uint16_t>(t.length);
    if (showCursor != 0)
        MathStepOntoEditable(t);

    MathBox box = {0, 8, 3};
    if (!MeasureAll(t, &box)) {
        // The backup belongs to one text buffer; for any other buffer it must not be copied in.
        const bool own = text != nullptr && MathState.backupOwner == text;
        bool restored = false;
        if (own) {
            // The backup goes back only when it can be shown itself; else
            // the caller's text and cursor stay as they are.
            const MathText backup = MathTextOf(MathState.backup, kMathEditMax);
            restored = MeasureAll(backup, &box);
            if (restored) {
                std::memcpy(text, MathState.backup, static_cast<std::size_t>(backup.length));
                text[backup.length] = 0;
                MathState.cursor = MathState.backupCursor;
                t = MathTextOf(text, kMathTextMax);
                // Measured again on the restored text, so that box and the recorded cursor edge
                // match the restored cursor.
                restored = MeasureAll(t, &box);
            }
        }
        if (!restored) {
            // Nothing can be shown: the caller's line stays blank.
            if (draw != 0)
                ClearRows(yOffset, yOffset + 7);
            *cursor = MathState.cursor;
            if (height != nullptr)
                *height = 0;
            if (width != nullptr)
                *width = 0;
            return 0;
        }
    }
    int result = box.width > kVramWidth ? 0 : 1;
    if (width != nullptr)
        *width = std::min<int>(box.width, kVramWidth);
    if (height != nullptr)
        *height = box.height;

    int x0 = 0;
    int hScroll = 0;
    const int margin = MathState.margin;
    if (showCursor != 0) {
        x0 = margin;
        // Scrolls in 8-pixel steps until the cursor's right edge or the end of the expression
        // fits. With margin 0, right edge 150 and width 200, it stops at 32, where 150 - 32 = 118
        // is no longer above 122.
        while (MathState.cursorRight - hScroll > 122 - margin && box.width - hScroll > 122 - margin)
            hScroll += 8;
    } else if (box.width > kVramWidth) {
        int steps = MathState.cursor;
        hScroll = 8 * steps;
        // Takes one step back when too little would remain visible. At width 200 and 10 steps, 200
        // - 80 = 120 is below 121, so 9 steps and an offset of 72 are used; the reduced count goes
        // back to the caller.
        if (box.width - hScroll < 121 && steps > 0) {
            --steps;
            hScroll -= 8;
            EmptyHook();
        }
        MathState.cursor = static_cast<std::uint16_t>(steps);
    } else {
        // An expression that fits and has no cursor is aligned to the right edge.
        x0 = kVramWidth - box.width;
    }
    // Reference row that puts the top of the box on row 0: a plain line with height 8 and descent
    // 3 gives 3, and its characters start at 3 - 3 = 0. A positive yOffset moves it down; a
    // negative one becomes vertical scroll, so -16 scrolls by 16.
    int ref = box.height - box.descent - 2;
    int vScroll = 0;
    if (yOffset >= 0)
        ref += yOffset;
    else
        vScroll = -yOffset;
    MathState.hScroll = static_cast<std::uint16_t>(hScroll);
    MathState.vScroll = static_cast<std::uint8_t>(std::min(vScroll, 255));

    if (draw != 0) {
        // Must come before drawing, because MathDrawText ORs characters onto what is already
        // there.
        ClearRows(std::max(yOffset, 0), std::min(kAreaBottom, box.height + yOffset - 1));
        MathState.drawing = 1;
        MathState.enabled = 1;
        MathState.listGuard = 0;
        MathState.depth = 0;
        // A separate box keeps the measured one intact for the arrow tests below.
        MathBox drawn = {0, 8, 3};
        MathLayout(t, 0, &drawn, x0, ref);
        MathState.drawing = 0;
        ClearRows(kAreaBottom, kVramHeight - 1);
        // Top row of characters on the main line, so the side arrows line up with it.
        const int r = ref - 3 - MathState.vScroll;
        if (hScroll > 0) {
            PrintArrow(margin, r, arrows != 0 ? 0xE69A : 0xE6AF);
            result = 0;
        }
        // Part of the expression lies beyond the right edge, so the caller is told it isn't fully
        // shown.
        if (box.width > hScroll - margin + kVramWidth) {
            PrintArrow(122, r, arrows != 0 ? 0xE69B : 0xE69F);
            result = 0;
        }
        // For height 70, vertical scroll 0 gives just the down arrow, as 70 > 56; scroll 16 gives
        // just the up arrow, as 70 is not above 72.
        if (arrows != 0 && box.height > kAreaBottom) {
            if (MathState.vScroll > 0)
                PrintArrow(61, 0, 0xE69C);
            if (box.height > MathState.vScroll + kAreaBottom)
                PrintArrow(61, 49, 0xE69D);
        }
        // An arrow on a row near the area's bottom is cut there like the
        // characters, so the function-key bar stays clear.
        ClearRows(kAreaBottom + 1, kVramHeight - 1);
    }
    *cursor = MathState.cursor;
    return result;
}

// Aligns both boxes on their reference row and takes the larger ascent and descent separately, so
// the result can be taller than either. Ascent 13 with descent 3, merged with ascent 5 and descent
// 9, gives height 22 and descent 9. Width is left alone; LayoutLevel adds it itself.
void MathMergeBox(MathBox* into, const MathBox& other)
{
    const int ascent = std::max(MathBoxAscent(*into), MathBoxAscent(other));
    const int descent = std::max<int>(into->descent, other.descent);
    into->height = static_cast<std::uint8_t>(std::clamp(ascent + descent, 0, 255));
    into->descent = static_cast<std::uint8_t>(std::clamp(descent, 0, 255));
}
