// Page geometry of the document screen: fitting the page to the current
// line, the movement keys and the placement of the drawn lines.
#include "calcsys/eval/apps/DocPageGeometry.h"

#include "calcsys/documents/LineRecordDocument.h"
#include "calcsys/shell/KeyCodes.h"

#include <algorithm>
#include <cstddef>

namespace doc_page_geometry {
namespace {

// The remembered column survives a move up to this column; at exactly this
// column only when neither line is long enough to have scrolled.
constexpr int kColumnLimit = 20;
// Rows a line taller than the page scrolls per up or down key.
constexpr int kScrollStep = 8;
// The line under a title line sits just below the title.
constexpr int kBelowTitleTop = 8;

// The tag is masked before it is compared, so bits outside the mask do not disturb the line kind
// tests here.
std::uint32_t Kind(const DocPageLine& line)
{
    return line.tag & kLineTagMask;
}

bool IsText(const DocPageLine& line)
{
    return Kind(line) == LINE_PLAIN_TEXT || Kind(line) == LINE_MATH_TEXT;
}

// Counts from up to but not including to, and stops at the end of the document; an empty range
// gives 0.
int SumHeights(const std::vector<DocPageLine>& lines, std::size_t from, std::size_t to)
{
    int sum = 0;
    for (std::size_t i = from; i < to && i < lines.size(); ++i)
        sum += lines[i].height;
    return sum;
}

// The column is kept when moving from plain text to plain text or a title; other moves start at 0.
// Column 20 survives between two lines of 20 tokens, but becomes 0 if either has 21.
int KeptColumn(const DocPageLine& from, const DocPageLine& to, int column)
{
    if (Kind(from) != LINE_PLAIN_TEXT || (Kind(to) != LINE_PLAIN_TEXT && Kind(to) != LINE_TITLE))
        return 0;
    if (column < kColumnLimit)
        return column;
    if (column == kColumnLimit && from.tokens <= kColumnLimit && to.tokens <= kColumnLimit)
        return column;
    return 0;
}

// The line to show from its start after a move onto target: the target, or
// the line after it when the target is a title line, if that is a
// calculation input or result.
int StartLine(const std::vector<DocPageLine>& lines, std::uint32_t target)
{
    std::size_t line = target;
    if (Kind(lines[line]) == LINE_TITLE)
        ++line;
    if (line >= lines.size())
        return -1;
    const std::uint32_t kind = Kind(lines[line]);
    return kind == LINE_INPUT || kind == LINE_RESULT ? static_cast<int>(line) : -1;
}

// Climbs while the line above still fits whole between row 0 and the current top. With top 30 and
// two lines of 16 rows above, the first fits at 14 and the second would start at -2, so the move
// is one line.
std::uint32_t PageUpTarget(const std::vector<DocPageLine>& lines, std::uint32_t current, int top)
{
    std::uint32_t line = current;
    int reach = top;
    while (line > 0 && reach - lines[line - 1].height >= 0) {
        reach -= lines[line - 1].height;
        --line;
    }
    // When no line above fits, the move is still one line, so the key does not get stuck under a
    // tall line.
    if (line == current && current != 0)
        --line;
    return line;
}

// Goes down while the next line still starts on the page; one starting exactly at the page's lower
// edge is not reached. The list must not be empty, which DocScrollMove has checked.
std::uint32_t PageDownTarget(const std::vector<DocPageLine>& lines, std::uint32_t current, int top)
{
    const std::uint32_t last = static_cast<std::uint32_t>(lines.size() - 1);
    std::uint32_t line = current;
    int reach = top;
    while (line < last && reach + lines[line].height < kDocPageRows) {
        reach += lines[line].height;
        ++line;
    }
    if (line == current && current != last)
        ++line;
    return line;
}

} // namespace
} // namespace doc_page_geometry

bool DocIsMoveKey(int key)
{
    switch (key) {
    case DOC_MOVE_FIRST: case DOC_MOVE_LAST: case DOC_MOVE_PREVIOUS: case DOC_MOVE_NEXT:
    case KEY_CTRL_UP: case KEY_CTRL_DOWN: case KEY_CTRL_PAGE_UP: case KEY_CTRL_PAGE_DOWN:
        return true;
    default:
        return false;
    }
}

int DocFitTop(const std::vector<DocPageLine>& lines, std::uint32_t current, int top)
{
    if (current >= lines.size())
        return top;
    if (current >= 1 && doc_page_geometry::Kind(lines[current - 1]) == LINE_TITLE
        && top == doc_page_geometry::kBelowTitleTop)
        return top;
    const int height = lines[current].height;
    // A tall line that already fills the page keeps its scroll position; the steps below would
    // throw it back to its start.
    if (height > kDocPageRows && top + height >= kDocPageRows && top < 1)
        return top;
    int y = top;
    if (y + height > kDocPageRows)
        y = height > kDocPageRows ? 0 : kDocPageRows - height;
    y = std::max(y, 0);
    // If the document ends above the page's lower edge, everything moves down to close the gap.
    const int bottom = y + doc_page_geometry::SumHeights(lines, current, lines.size());
    if (bottom < kDocPageRows)
        y += kDocPageRows - bottom;
    // Must come last, as it undoes too large a shift in a short document. Take two lines of 10
    // rows with the second current at top 10: the step above moves it to kDocPageRows - 10, the
    // first line would start at kDocPageRows - 20, and taking that off gives 10 again.
    const int firstTop = y - doc_page_geometry::SumHeights(lines, 0, current);
    if (firstTop > 0)
        y -= firstTop;
    return y;
}

DocPageMove DocScrollMove(const std::vector<DocPageLine>& lines, std::uint32_t current, int top,
                          int key, int column)
{
    DocPageMove move;
    move.current = current;
    move.top = top;
    move.column = column;
    if (current >= lines.size() || !DocIsMoveKey(key))
        return move;
    const std::uint32_t last = static_cast<std::uint32_t>(lines.size() - 1);
    const int height = lines[current].height;
    // A tall line scrolls within itself before the cursor leaves it. From top -12, UP gives -4,
    // then 0, and the next UP goes to the line above. DOC_MOVE_PREVIOUS and DOC_MOVE_NEXT skip
    // this scrolling.
    if (key == KEY_CTRL_UP && top < 0) {
        move.top = std::min(top + doc_page_geometry::kScrollStep, 0);
        return move;
    }
    if (key == KEY_CTRL_DOWN && top + height > kDocPageRows) {
        move.top = std::max(top - doc_page_geometry::kScrollStep, kDocPageRows - height);
        return move;
    }
    std::uint32_t target = current;
    int targetTop = top;
    int targetColumn = 0;
    switch (key) {
    case KEY_CTRL_UP:
    case DOC_MOVE_PREVIOUS:
        if (current == 0)
            return move;
        target = current - 1;
        // A line taller than the page is entered from below at its last rows. For others the top
        // may come out negative; it is not fitted to the page here.
        targetTop = lines[target].height > kDocPageRows ? kDocPageRows - lines[target].height
                                                        : top - lines[target].height;
        targetColumn = doc_page_geometry::KeptColumn(lines[current], lines[target], column);
        break;
    case KEY_CTRL_DOWN:
    case DOC_MOVE_NEXT:
        if (current == last)
            return move;
        target = current + 1;
        targetTop = top + height;
        targetColumn = doc_page_geometry::KeptColumn(lines[current], lines[target], column);
        break;
    case KEY_CTRL_PAGE_UP:
        target = doc_page_geometry::PageUpTarget(lines, current, top);
        // Paging up sets the target against the lower edge of the page, and paging down sets it at
        // row 0.
        targetTop = kDocPageRows - lines[target].height;
        move.dropMenus = true;
        break;
    case KEY_CTRL_PAGE_DOWN:
        target = doc_page_geometry::PageDownTarget(lines, current, top);
        targetTop = 0;
        move.dropMenus = true;
        break;
    case DOC_MOVE_FIRST:
        target = 0;
        targetTop = 0;
        break;
    // The old top is kept unless the last line is taller than the page, in which case its end is
    // shown.
    default: // DOC_MOVE_LAST
        target = last;
        if (lines[target].height > kDocPageRows)
            targetTop = kDocPageRows - lines[target].height;
        break;
    }
    // A move between two text lines leaves the input state alone; jumps to the first or last line
    // reset it even then.
    const bool textToText = key != DOC_MOVE_FIRST && key != DOC_MOVE_LAST
                            && doc_page_geometry::IsText(lines[current])
                            && doc_page_geometry::IsText(lines[target]);
    move.current = target;
    move.top = targetTop;
    move.column = targetColumn;
    move.resetInput = !textToText;
    move.showFromStart = doc_page_geometry::StartLine(lines, target);
    return move;
}

// The current line comes first in the answer, then those below it, then those above from nearest
// to farthest, so the list is not in document order.
std::vector<DocPlacedLine> DocPlaceLines(const std::vector<DocPageLine>& lines,
                                         std::uint32_t current, int top)
{
    std::vector<DocPlacedLine> placed;
    if (current >= lines.size())
        return placed;
    placed.push_back({current, top});
    int y = top + lines[current].height;
    for (std::size_t i = current + 1; i < lines.size() && y < kDocPageRows; ++i) {
        placed.push_back({static_cast<std::uint32_t>(i), y});
        y += lines[i].height;
    }
    y = top;
    // Stops once a line starts at row 0 or higher. From top 20 with lines of 16 rows above, they
    // land at 4 and -12, the second partly off the page. Counting i down to 1 keeps i - 1 from
    // wrapping.
    for (std::uint32_t i = current; i > 0 && y >= 1; --i) {
        y -= lines[i - 1].height;
        placed.push_back({i - 1, y});
    }
    return placed;
}

int DocCursorVisible(int top, int cursorRow, int height)
{
    constexpr int kLowestCursorRow = 48;
    constexpr int kNearTopRows = 9;
    constexpr int kNearBottomRow = 39;
    constexpr int kEditScrollStep = 10;
    // Brings the cursor row into 0 to 48 first. cursorRow is not adjusted afterwards, so the two
    // tests below still use the row as it was drawn.
    if (cursorRow < 0)
        top -= cursorRow;
    else if (cursorRow > kLowestCursorRow)
        top -= cursorRow - kLowestCursorRow;
    // Near the upper edge, hidden rows above are uncovered 9 at a time: top -5 becomes 0 and top
    // -15 becomes -6.
    if (cursorRow < kNearTopRows && top < 0)
        top = top >= -kNearTopRows ? 0 : top + kNearTopRows;
    // Near the lower edge, up to 10 hidden rows come into view. With 14 hidden the top moves by 10
    // and 4 remain; with 4 hidden the line's end meets the page's edge.
    if (cursorRow >= kNearBottomRow && top + height > kDocPageRows) {
        const int below = top + height - kDocPageRows;
        top = below > kEditScrollStep ? top - kEditScrollStep : kDocPageRows - height;
    }
    return top;
}
