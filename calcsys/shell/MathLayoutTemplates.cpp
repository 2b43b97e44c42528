// Math layout: the geometry of the twelve template layouts.
#include "calcsys/shell/MathLayout.h"
#include "calcsys/shell/TextGrid.h"

#include <algorithm>
#include <vector>

namespace math_layout_templates {
namespace {


// Works out where the parts of each math template go and how large the whole becomes. Each layout
// function hands its slots to MathLayout, which comes back here for nested templates, then
// combines the slot boxes into one box and draws the strokes around them. Where a position depends
// on a slot's own size, the slot is measured first and placed afterwards. The functions share
// MathState.enabled, which silences drawing during a measurement, MathState.listGuard, which bars
// lists and matrices inside each other, and MathPowerBase. A slot that fails makes its template
// fail too.
MathBox BoxOf(int width, int ascent, int descent)
{
    return {static_cast<std::uint16_t>(std::clamp(width, 0, 65535)),
            static_cast<std::uint8_t>(std::clamp(ascent + descent, 0, 255)),
            static_cast<std::uint8_t>(std::clamp(descent, 0, 255))};
}

bool Layout(const MathText& t, int pos, MathBox* box, int x, int y, bool measure)
{
    // The old value is put back instead of a plain 1, so a measurement nested in another
    // measurement leaves drawing off for the outer one.
    const std::uint8_t was = MathState.enabled;
    if (measure)
        MathState.enabled = 0;
    const bool ok = MathLayout(t, pos, box, x, y);
    MathState.enabled = was;
    return ok;
}

bool Measure(const MathText& t, int pos, MathBox* box)
{
    return Layout(t, pos, box, 0, 0, true);
}

bool Place(const MathText& t, int pos, MathBox* box, int x, int y)
{
    return Layout(t, pos, box, x, y, false);
}

int SlotAt(const MathText& t, int tpl, int n)
{
    return tpl + MathSlotOffset(t, tpl, n);
}

// Draws a root sign around a box that already includes the room for it. With y = 20, height 10 and
// descent 3, bottom is 23 and top is 15: two pixels form the tick, a steep stroke climbs from row
// 23 to row 15, and the bar runs right along row 15.
void Radical(const MathBox& box, int x, int y, int width)
{
    const int bottom = y + box.descent;
    const int top = bottom - box.height + 2;
    MathDrawPixel(x + 1, bottom - 2);
    MathDrawPixel(x + 2, bottom - 1);
    MathDrawLine(x + 3, bottom, x + 4, top);
    MathDrawHLine(x + 4, x + width - 1, top);
}

bool Enabled()
{
    return MathState.enabled != 0;
}

// The numerator and denominator of a fraction at x; its width.
bool FractionPart(const MathText& t, int numerator, int denominator, MathBox* box, int x, int y)
{
    // Both parts are measured before either is placed, because the wider one decides the centring
    // of the other. Widths 6 and 18 give w = 20, so the numerator starts at x + 7 and the
    // denominator at x + 1.
    MathBox n = {};
    MathBox d = {};
    if (!Measure(t, numerator, &n) || !Measure(t, denominator, &d))
        return false;
    const int w = std::max(n.width, d.width) + 2;
    // The numerator's box ends two rows above the bar, and the denominator hangs below it by its
    // full height. For two boxes of height 8 and descent 3, the reference lines are y - 5 and y +
    // 5, and the result has height 18 and descent 8.
    if (!Place(t, numerator, &n, x + (w - n.width) / 2, y - n.descent - 2) ||
        !Place(t, denominator, &d, x + (w - d.width) / 2, y + d.height - d.descent))
        return false;
    MathDrawHLine(x + 1, x + w - 1, y);
    *box = {static_cast<std::uint16_t>(w), static_cast<std::uint8_t>(std::min(n.height + d.height + 2, 255)),
            d.height};
    return true;
}

// A slot laid out in tall parentheses: "(" at open, the slot at open + 6.
bool InParentheses(const MathText& t, int pos, MathBox* box, int open, int y)
{
    // The slot starts at a fixed offset, so it needs no measuring first. The brackets come after
    // it because their height is that of the finished box.
    if (!Place(t, pos, box, open + kTextCellWidth, y))
        return false;
    // The box returned keeps the width of the slot alone; callers add the 12 pixels of the two
    // parentheses themselves.
    MathDrawBracket(*box, open, y, MATH_CLASS_PAREN_OPEN);
    MathDrawBracket(*box, open + kTextCellWidth + box->width, y, MATH_CLASS_PAREN_CLOSE);
    return true;
}

bool Derivative(const MathText& t, int tpl, MathBox* box, int x, int y, bool second)
{
    // The second derivative has one more character in both halves of its operator, so everything
    // to the right moves by one 6-pixel cell.
    const int shift = second ? 6 : 0;
    MathDrawText(second ? "d\xE5\xC2" : "d", x + 4, y - 5);
    MathDrawText(second ? "dx\xE5\xC2" : "dx", x + 1, y + 5);
    MathDrawHLine(x + 1, x + 13 + shift, y);
    MathBox f = {};
    if (!InParentheses(t, SlotAt(t, tpl, 0), &f, x + 14 + shift, y))
        return false;
    // The opening parenthesis at 14, the slot at 20 and the closing one after it end at f.width +
    // 26, where the bar stands. "x=" takes two cells from f.width + 29, which puts the point at
    // f.width + 41.
    MathDrawVLine(x + f.width + 26 + shift, y - 3, y + 8);
    MathDrawText("x=", x + f.width + 29 + shift, y + 5);
    MathBox point = {};
    if (!Place(t, SlotAt(t, tpl, 1), &point, x + f.width + 41 + shift, y + 5))
        return false;
    *box = f;
    // The point is laid out 5 rows below the reference line, so it reaches 5 rows less above that
    // line and 5 more below it.
    MathMergeBox(box, BoxOf(0, MathBoxAscent(point) - 5, point.descent + 5));
    // Keeps at least 10 rows above and 8 below for the operator and the bar, however small the
    // slots are.
    MathMergeBox(box, BoxOf(0, 10, 8));
    box->width = static_cast<std::uint16_t>(f.width + point.width + 42 + shift);
    return true;
}

} // namespace
} // namespace math_layout_templates

bool MathLayoutRoot(const MathText& t, int tpl, MathBox* box, int x, int y)
{
    MathBox inner = {};
    // The square root gets a root sign; any other id that arrives here gets a vertical bar on each
    // side. For an inner box of ascent 5 and descent 3, the root's box has height 10, and its bar
    // lies at y - 5, on top of the contents.
    if (MathTemplateId(t, tpl) == MATH_ID_SQRT) {
        if (!math_layout_templates::Place(t, math_layout_templates::SlotAt(t, tpl, 0), &inner, x + 5, y))
            return false;
        const int w = inner.width + 7;
        *box = math_layout_templates::BoxOf(w, MathBoxAscent(inner) + 2, inner.descent);
        math_layout_templates::Radical(*box, x, y, w);
        return true;
    }
    if (!math_layout_templates::Place(t, math_layout_templates::SlotAt(t, tpl, 0), &inner, x + 6, y))
        return false;
    const int w = inner.width + 12;
    *box = math_layout_templates::BoxOf(w, MathBoxAscent(inner) + 1, inner.descent);
    const int top = y + box->descent - box->height + 2;
    MathDrawVLine(x + 3, top, y + box->descent);
    MathDrawVLine(x + w - 3, top, y + box->descent);
    return true;
}

// Lays out a raised exponent. Two of the ids draw their own base character first; for
// MATH_ID_POWER the base was laid out before this template, so only its height matters here and
// its width is not added again.
bool MathLayoutPower(const MathText& t, int tpl, MathBox* box, int x, int y)
{
    const int id = MathTemplateId(t, tpl);
    int prefix = 0;
    if (id == MATH_ID_EXP) {
        MathDrawText("e", x, y);
        prefix = kTextCellWidth;
    } else if (id == MATH_ID_TEN_POWER) {
        MathDrawText("\xB5", x, y);
        prefix = kTextCellWidth;
    }
    // Copied before the exponent is laid out, because MathLayout sets this global again for a
    // power inside the exponent.
    const MathBox base = MathPowerBase;
    MathBox e = {};
    const int slot = math_layout_templates::SlotAt(t, tpl, 0);
    if (!math_layout_templates::Measure(t, slot, &e))
        return false;
    // Puts the bottom of the exponent 4 rows below the top of the base. With y = 20 and both boxes
    // of height 8 and descent 3, ey is 20 - 4 = 16. The fixed -4 for the other ids is what the
    // formula gives for such a base.
    int ey = y + 3 - e.descent;
    ey += id == MATH_ID_POWER ? base.descent - base.height + 1 : -4;
    if (!math_layout_templates::Place(t, slot, &e, x + prefix, ey))
        return false;
    const int w = prefix + e.width + 1;
    // The 4 rows that base and exponent share are counted once: heights 8 and 8 give 12, with the
    // descent of the base.
    if (id == MATH_ID_POWER)
        *box = {static_cast<std::uint16_t>(w), static_cast<std::uint8_t>(std::clamp(e.height + base.height - 4, 0, 255)),
                base.descent};
    else
        *box = {static_cast<std::uint16_t>(w), static_cast<std::uint8_t>(std::min(e.height + 4, 255)), 3};
    return true;
}

bool MathLayoutXRoot(const MathText& t, int tpl, MathBox* box, int x, int y)
{
    MathBox index = {};
    MathBox radicand = {};
    const int indexSlot = math_layout_templates::SlotAt(t, tpl, 0);
    if (!math_layout_templates::Measure(t, indexSlot, &index))
        return false;
    // Radical needs its contents 5 pixels from its own left edge. The sign starts at index.width -
    // 1, hence the offset index.width + 4 here.
    if (!math_layout_templates::Place(t, math_layout_templates::SlotAt(t, tpl, 1), &radicand, x + index.width + 4, y))
        return false;
    const MathBox r = math_layout_templates::BoxOf(radicand.width + 7, MathBoxAscent(radicand) + 2, radicand.descent);
    math_layout_templates::Radical(r, x + index.width - 1, y, r.width);
    // The index does not affect the box beyond its measured size, so a nested measurement skips
    // placing it.
    if (math_layout_templates::Enabled() &&
        !math_layout_templates::Place(t, indexSlot, &index, x + 1, y + r.descent - r.height + 6 - index.descent))
        return false;
    // The index overlaps the root sign by 6 rows. A sign of height 10 with an index of height 8
    // gives 12; a small index leaves the sign's own height.
    const int height = std::max(r.height + index.height - 6, static_cast<int>(r.height));
    *box = math_layout_templates::BoxOf(radicand.width + index.width + 6, height - radicand.descent, radicand.descent);
    return true;
}

bool MathLayoutFraction(const MathText& t, int tpl, MathBox* box, int x, int y)
{
    return math_layout_templates::FractionPart(t, math_layout_templates::SlotAt(t, tpl, 0), math_layout_templates::SlotAt(t, tpl, 1), box, x, y);
}

bool MathLayoutMixedFraction(const MathText& t, int tpl, MathBox* box, int x, int y)
{
    const int whole = math_layout_templates::SlotAt(t, tpl, 0);
    const int wholeLength = MathSlotLength(t, whole);
    // The whole part must be one operand that fills its slot: operand length 1 in a slot of length
    // 3 fails. The floor of 1 also makes a slot of length 0 fail.
    const int operand = std::max(1, MathOperandLength(t, whole));
    if (operand != wholeLength)
        return false;
    MathBox w = {};
    if (!math_layout_templates::Place(t, whole, &w, x + 1, y))
        return false;
    MathBox f = {};
    if (!math_layout_templates::FractionPart(t, math_layout_templates::SlotAt(t, tpl, 1), math_layout_templates::SlotAt(t, tpl, 2), &f, x + 1 + w.width, y))
        return false;
    *box = f;
    // Merging covers a whole part taller than the fraction. The width is set afterwards because
    // MathMergeBox leaves it alone.
    MathMergeBox(box, w);
    box->width = static_cast<std::uint16_t>(w.width + 1 + f.width);
    return true;
}

bool MathLayoutIntegral(const MathText& t, int tpl, MathBox* box, int x, int y)
{
    MathBox lo = {};
    MathBox up = {};
    const int lower = math_layout_templates::SlotAt(t, tpl, 1);
    const int upper = math_layout_templates::SlotAt(t, tpl, 2);
    if (!math_layout_templates::Measure(t, lower, &lo) || !math_layout_templates::Measure(t, upper, &up))
        return false;
    // Both limits share one column beside the sign, so the wider one sets where the integrand
    // starts: widths 6 and 12 give x + 19.
    const int l = std::max(lo.width, up.width) + 7;
    MathBox f = {};
    if (!math_layout_templates::Place(t, math_layout_templates::SlotAt(t, tpl, 0), &f, x + l, y))
        return false;
    const int w = l + f.width + 12;
    MathDrawText("dx", x + w - 12, y);
    *box = f;
    // These are the exact extents of the limits placed below: the upper one ends 4 rows above y,
    // and the lower one starts right after 2 rows under it.
    MathMergeBox(box, math_layout_templates::BoxOf(0, up.height + 4, lo.height + 2));
    box->width = static_cast<std::uint16_t>(w);
    if (math_layout_templates::Enabled()) {
        // The sign stretches with the limits: a vertical stroke with a hook to the right at the
        // top and one to the left at the bottom.
        MathDrawVLine(x + 3, y - up.height - 1, y + lo.height + 1);
        MathDrawPixel(x + 4, y - up.height - 2);
        MathDrawPixel(x + 5, y - up.height - 1);
        MathDrawPixel(x + 2, y + lo.height + 2);
        MathDrawPixel(x + 1, y + lo.height + 1);
        if (!math_layout_templates::Place(t, lower, &lo, x + 6, y + MathBoxAscent(lo) + 2) || !math_layout_templates::Place(t, upper, &up, x + 6, y - up.descent - 4))
            return false;
    }
    return true;
}

bool MathLayoutDerivative(const MathText& t, int tpl, MathBox* box, int x, int y)
{
    return math_layout_templates::Derivative(t, tpl, box, x, y, false);
}

bool MathLayoutSecondDerivative(const MathText& t, int tpl, MathBox* box, int x, int y)
{
    return math_layout_templates::Derivative(t, tpl, box, x, y, true);
}

bool MathLayoutSum(const MathText& t, int tpl, MathBox* box, int x, int y)
{
    MathBox v = {};
    MathBox first = {};
    MathBox last = {};
    const int variable = math_layout_templates::SlotAt(t, tpl, 1);
    const int from = math_layout_templates::SlotAt(t, tpl, 2);
    const int to = math_layout_templates::SlotAt(t, tpl, 3);
    if (!math_layout_templates::Measure(t, variable, &v) || !math_layout_templates::Measure(t, from, &first) || !math_layout_templates::Measure(t, to, &last))
        return false;
    // The row under the sign holds the variable, "=" and the start value. It gets one common box,
    // with 6 pixels of width for the "=".
    MathBox b = first;
    MathMergeBox(&b, v);
    b.width = static_cast<std::uint16_t>(v.width + first.width + 6);
    // The sign, the row below and the end value are centred in one column, never narrower than the
    // 9 pixels of the sign. With variable and start 6 wide each and an end value 12 wide, s is 18.
    const int s = std::max({static_cast<int>(b.width), static_cast<int>(last.width), 9});
    MathBox term = {};
    if (!math_layout_templates::InParentheses(t, math_layout_templates::SlotAt(t, tpl, 0), &term, x + s - 1, y))
        return false;
    *box = term;
    MathMergeBox(box, math_layout_templates::BoxOf(0, last.height + 6, b.height + 4));
    box->width = static_cast<std::uint16_t>(s + term.width + 12);
    if (math_layout_templates::Enabled()) {
        // The lower row's reference line leaves 4 rows above its box, which matches the b.height +
        // 4 reserved as descent.
        const int below = y + MathBoxAscent(b) + 4;
        const int vx = x + (s - b.width) / 2;
        if (!math_layout_templates::Place(t, variable, &v, vx, below))
            return false;
        MathDrawText("=", vx + v.width, below);
        if (!math_layout_templates::Place(t, from, &first, vx + v.width + 6, below) ||
            !math_layout_templates::Place(t, to, &last, x + (s - last.width) / 2, y - last.descent - 6))
            return false;
        const int c = x + s / 2;
        // Two diagonals run from the centre point to the upper and lower left; the horizontal
        // lines and the two end pixels complete the sign.
        for (int k = 0; k <= 4; ++k) {
            MathDrawPixel(c - k, y - k);
            MathDrawPixel(c - k, y + k);
        }
        MathDrawHLine(c - 3, c + 3, y - 4);
        MathDrawHLine(c - 3, c + 3, y + 4);
        MathDrawPixel(c + 3, y - 3);
        MathDrawPixel(c + 3, y + 3);
    }
    return true;
}

bool MathLayoutLogBase(const MathText& t, int tpl, MathBox* box, int x, int y)
{
    MathBox base = {};
    const int baseSlot = math_layout_templates::SlotAt(t, tpl, 0);
    // The base comes first on screen but is placed last; its width is needed now to find where the
    // argument's parenthesis opens.
    if (!math_layout_templates::Measure(t, baseSlot, &base))
        return false;
    MathDrawText("log", x, y);
    MathBox arg = {};
    if (!math_layout_templates::InParentheses(t, math_layout_templates::SlotAt(t, tpl, 1), &arg, x + 18 + base.width, y))
        return false;
    *box = arg;
    // The base is lowered so that its box starts 2 rows above the reference line, which leaves
    // base.height - 2 rows below it.
    MathMergeBox(box, math_layout_templates::BoxOf(0, 5, base.height - 2));
    box->width = static_cast<std::uint16_t>(base.width + arg.width + 30);
    if (math_layout_templates::Enabled() && !math_layout_templates::Place(t, baseSlot, &base, x + 18, y + MathBoxAscent(base) - 2))
        return false;
    return true;
}

bool MathLayoutList(const MathText& t, int tpl, MathBox* box, int x, int y)
{
    // Lists and matrices share this guard, so either one inside the other fails, and a list item
    // or matrix cell cannot hold a further list or matrix. Each way out below has to clear it
    // again, or later lists would fail as well.
    if (MathState.listGuard != 0)
        return false;
    MathState.listGuard = 1;
    std::vector<int> items;
    std::vector<MathBox> boxes;
    // The starting size keeps the braces 8 rows tall when there are no items.
    MathBox all = {0, 8, 3};
    for (int n = 0; n < 20; ++n) {
        const int offset = MathListItemOffset(t, tpl, n);
        // An offset of 0 means that there is no such item. The loop ends after 20 items at the
        // latest.
        if (offset == 0)
            break;
        MathBox b = {};
        // Every item is measured before the first brace is drawn, because both braces take the
        // height of the tallest content.
        if (!math_layout_templates::Measure(t, tpl + offset, &b)) {
            MathState.listGuard = 0;
            return false;
        }
        MathMergeBox(&all, b);
        items.push_back(tpl + offset);
        boxes.push_back(b);
    }
    MathDrawBracket(all, x, y, MATH_CLASS_BRACE_OPEN);
    int cx = x + kTextCellWidth;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            MathDrawText(",", cx, y);
            cx += kTextCellWidth;
        }
        MathBox b = {};
        if (!math_layout_templates::Place(t, items[i], &b, cx, y)) {
            MathState.listGuard = 0;
            return false;
        }
        cx += b.width;
    }
    MathDrawBracket(all, cx, y, MATH_CLASS_BRACE_CLOSE);
    cx += kTextCellWidth;
    MathState.listGuard = 0;
    *box = all;
    // The width is what the pen travelled: items of 6 and 12 pixels give 6 + 6 + 6 + 12 + 6 = 36,
    // with braces and comma.
    box->width = static_cast<std::uint16_t>(cx - x);
    return true;
}

bool MathLayoutMatrix(const MathText& t, int tpl, MathBox* box, int x, int y)
{
    if (MathState.listGuard != 0)
        return false;
    MathState.listGuard = 1;
    // Clears the guard on every return, including the failures in the middle of the loops.
    struct Guard {
        ~Guard() { MathState.listGuard = 0; }
    } guard;
    MathBox cells[6][6] = {};
    MathBox rowBox[6] = {};
    int rows = 0;
    int columns = 6;
    for (int r = 0; r < 6; ++r) {
        // A row without a first cell ends the matrix; within a row, the first missing cell ends
        // the row.
        if (MathMatrixCellOffset(t, tpl, r, 0) == 0)
            break;
        rowBox[r] = {0, 0, 0};
        int c = 0;
        for (; c < 6; ++c) {
            const int offset = MathMatrixCellOffset(t, tpl, r, c);
            if (offset == 0)
                break;
            if (!math_layout_templates::Measure(t, tpl + offset, &cells[r][c]))
                return false;
            MathMergeBox(&rowBox[r], cells[r][c]);
        }
        if (c < 6)
            columns = c;
        ++rows;
    }
    if (rows == 0)
        return false;
    // One blank row of pixels lies between neighbouring matrix rows.
    int height = rows - 1;
    for (int r = 0; r < rows; ++r)
        height += rowBox[r].height;
    int descent = 0;
    // With an odd number of rows, the reference line of the middle row is that of the matrix.
    // Three rows of height 8 and descent 3 give height 26 and descent 3 + 9 = 12, so the middle
    // row lands exactly on y.
    if (rows % 2 == 1) {
        const int mid = rows / 2;
        descent = rowBox[mid].descent;
        for (int r = mid + 1; r < rows; ++r)
            descent += rowBox[r].height + 1;
    } else {
        // With an even number, the line falls at the gap between the two middle rows. Two rows of
        // height 8 give height 17 and descent 8; four give 35 and 17.
        for (int r = rows / 2; r < rows; ++r)
            descent += rowBox[r].height;
        descent += rows / 2 - 1;
    }
    int columnWidth[6] = {};
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r)
            columnWidth[c] = std::max<int>(columnWidth[c], cells[r][c].width);
    }
    // 12 pixels for the two brackets and 7 between columns: columns of 6 and 12 pixels give 12 + 7
    // + 18 = 37.
    int width = 12 + 7 * (columns - 1);
    for (int c = 0; c < columns; ++c)
        width += columnWidth[c];
    *box = math_layout_templates::BoxOf(width, height - descent, descent);
    MathDrawBracket(*box, x, y, MATH_CLASS_SQUARE_OPEN);
    int rowTop = y - (height - descent);
    for (int r = 0; r < rows; ++r) {
        const int ry = rowTop + MathBoxAscent(rowBox[r]);
        int cx = x + kTextCellWidth;
        for (int c = 0; c < columns; ++c) {
            const int offset = MathMatrixCellOffset(t, tpl, r, c);
            if (offset != 0) {
                MathBox b = {};
                // Each cell is centred in its column by its measured width, while all cells of a
                // row share the reference line ry.
                if (!math_layout_templates::Place(t, tpl + offset, &b, cx + (columnWidth[c] - cells[r][c].width) / 2, ry))
                    return false;
            }
            cx += columnWidth[c] + 7;
        }
        rowTop += rowBox[r].height + 1;
    }
    MathDrawBracket(*box, x + width - kTextCellWidth, y, MATH_CLASS_SQUARE_CLOSE);
    return true;
}
