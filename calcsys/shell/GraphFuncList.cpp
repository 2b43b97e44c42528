// The graph function list: row layout, drawing, the line-style column and
// the cursor table.
#include "calcsys/shell/GraphFuncList.h"

#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/shell/TokenNames.h"

#include <cstddef>
#include <cstring>
#include <iterator>
#include <strings.h>

namespace graph_func_list {
namespace {

constexpr int kFirstFunction = 1;
constexpr int kLastFunction = 20;
constexpr int kVisibleRows = 6;
constexpr int kFirstRowLine = 2;
// The style box takes columns 17 to 20 and the marker the column after that, so the text may run
// to 20 at most, or to 16 beside the box.
constexpr int kTextLastColumn = 20;
constexpr int kTextLastColumnWithStyle = 16;
constexpr int kStyleBoxColumn = 17;
constexpr int kStyleIconWidth = 12;
constexpr int kTextBufferBytes = 260;
constexpr TokByte kParamSeparator = 0xF6;

constexpr unsigned kNameY = 0xE5B4;
constexpr unsigned kNameX = 0xE5B3;
constexpr unsigned kNameR = 0xE5B2;
constexpr unsigned kMarkerBoth = 0xE5B5;
constexpr unsigned kMarkerSecond = 0xE5B6;
constexpr int kDualFlagsBoth = 0xC0;
constexpr int kDualFlagSecond = 0x40;
constexpr int kDualScreenGraphGraph = 0;

// Func Type setting 0..7 to its type word.
constexpr int kDefaultTypes[] = {
    GRAPH_TYPE_Y,         GRAPH_TYPE_R,      GRAPH_TYPE_PARAM,           GRAPH_TYPE_X,
    GRAPH_TYPE_Y_GREATER, GRAPH_TYPE_Y_LESS, GRAPH_TYPE_Y_GREATER_EQUAL, GRAPH_TYPE_Y_LESS_EQUAL,
};

// Which flag bit marks a graph function as selected in which application.
struct FolderBit {
    const char* folder;
    int bit;
};
// A bit has a meaning only together with its application: 0x10 serves both @DYNA and @RECUR. An
// application that is not listed gets bit 0, and its list shows no function as selected.
constexpr FolderBit kFolderBits[] = {
    {"@GRAPH", 0x80}, {"@DYNA", 0x10},  {"@STAT", 0x08},  {"@RECUR", 0x10},  {"@CAS", 0x04},
    {"@ALGEBRA", 0x04}, {"@TUTOR", 0x04}, {"@TABLE", 0x20}, {"@SSHEET", 0x08},
};
// The applications whose list shows the line-style column.
constexpr const char* kStyleFolders[] = {"@GRAPH", "@TABLE", "@STAT", "@SSHEET"};

// Rows of two bytes, 12 pixels used, top row first.
constexpr std::uint16_t kSolid = 0x7FF0;
constexpr std::uint16_t kDashed = 0x6DB0;
constexpr std::uint16_t kDotted = 0x5550;
// kDotted moved right by one pixel, so that the dots of neighbouring rows alternate in the
// three-row dotted style.
constexpr std::uint16_t kDottedShifted = 0x2AA0;

// Row r of a picture starts at byte 2 * r, left half first, so row 2 goes to bytes 4 and 5;
// kDashed there is stored as 0x6D, 0xB0. Bytes not set here stay zero from the initializer.
constexpr LineStyleIcon Icon(std::uint8_t style, std::uint16_t row2, std::uint16_t row3, std::uint16_t row4)
{
    LineStyleIcon icon{style, {}};
    icon.rows[4] = static_cast<std::uint8_t>(row2 >> 8);
    icon.rows[5] = static_cast<std::uint8_t>(row2 & 0xFF);
    icon.rows[6] = static_cast<std::uint8_t>(row3 >> 8);
    icon.rows[7] = static_cast<std::uint8_t>(row3 & 0xFF);
    icon.rows[8] = static_cast<std::uint8_t>(row4 >> 8);
    icon.rows[9] = static_cast<std::uint8_t>(row4 & 0xFF);
    return icon;
}

// The styles of more than one row lie on rows 2 to 4, around row 3 of the
// one-line style.
constexpr LineStyleIcon kLineStyles[] = {
    Icon(2, 0, kSolid, 0),                     // one line
    Icon(3, 0, kSolid, kSolid),                // two lines
    Icon(5, 0, kDashed, kDashed),              // two dashed rows
    Icon(6, kSolid, kDotted, kSolid),          // three rows
    Icon(7, kDotted, kDottedShifted, kDotted), // three dotted rows
    Icon(8, 0, kDotted, 0),                    // one dotted row
    {kLineStyleEnd, {}},
};

// Goes through GetGraphFuncType, so an empty function also counts as parametric, and takes two
// rows, when the Func Type setting says so.
bool IsParam(int n)
{
    return GetGraphFuncType(n) == GRAPH_TYPE_PARAM;
}

bool HasText(int n)
{
    const TokByte* text = GraphFuncGetText(n);
    return GraphFuncGetTextSize(n) != 0 && text != nullptr && text[0] != 0;
}

// The six rows from (top, topSub): function and sub-line, function 0 past Y20.
struct Row {
    int function;
    int sub;
};
// Walks down from the top, giving a parametric function its Xt and then its Yt line. With top 19,
// topSub 0 and only function 19 parametric, the rows are (19,0), (19,1), (20,0) and three with
// function 0. Drawing and cursor movement both use this layout, so they agree on the first and
// last row.
void LayOutRows(int top, int topSub, Row rows[kVisibleRows])
{
    int n = top;
    int sub = IsParam(top) ? topSub : 0;
    for (int i = 0; i < kVisibleRows; ++i) {
        rows[i] = {n <= kLastFunction ? n : 0, sub};
        if (n > kLastFunction)
            continue;
        if (sub == 0 && IsParam(n)) {
            sub = 1;
        } else {
            ++n;
            sub = 0;
        }
    }
}

int FolderSelectionBit()
{
    for (const FolderBit& f : kFolderBits)
        if (IsCurrentFolder(f.folder))
            return f.bit;
    return 0;
}

bool ShowsStyleColumn()
{
    char folder[16] = "";
    GetCurrentFolder(folder);
    for (const char* name : kStyleFolders)
        if (strcasecmp(folder, name) == 0)
            return true;
    return false;
}

// Types without an inequality, the parametric one included, share the equals sign. The highlighted
// codes are how the list marks a selected function.
unsigned Relation(int type, bool highlighted)
{
    switch (type) {
    case GRAPH_TYPE_Y_LESS: return highlighted ? 0xE5B9 : '<';
    case GRAPH_TYPE_Y_GREATER: return highlighted ? 0xE5BA : '>';
    case GRAPH_TYPE_Y_LESS_EQUAL: return highlighted ? 0xE5BB : 0x10;
    case GRAPH_TYPE_Y_GREATER_EQUAL: return highlighted ? 0xE5BC : 0x12;
    default: return highlighted ? 0xE5B8 : '=';
    }
}

// "Y1=", "Xt3:", "r12=" ...: the name, the number and the relation.
void AppendHead(char*& p, int n, int sub, int type)
{
    if (type == GRAPH_TYPE_PARAM) {
        AppendCharCode(p, sub == 0 ? kNameX : kNameY);
        *p++ = 't';
    } else {
        AppendCharCode(p, type == GRAPH_TYPE_X ? kNameX : type == GRAPH_TYPE_R ? kNameR : kNameY);
    }
    IntToDecimal(n, p);
    p += std::strlen(p);
    const int bit = FolderSelectionBit();
    // An empty function gets a colon in place of the relation, so it is not shown as selected even
    // if its bit is set.
    if (!HasText(n))
        *p++ = ':';
    else
        AppendCharCode(p, Relation(type, bit != 0 && GraphFuncIsSelected(n, bit) != 0));
    *p = '\0';
}

// The text of the row's part: before 0xF6 for the Xt line, behind it for Yt.
void RowTokens(int n, int sub, int type, TokByte* out)
{
    TokByte text[kTextBufferBytes] = {};
    GraphFuncCopyText(n, text);
    if (type != GRAPH_TYPE_PARAM) {
        TokCopy(out, text);
        return;
    }
    // Without a separator SkipPastF6 returns the end of the text, so the Yt line is empty and the
    // whole text appears on the Xt line.
    if (sub == 1) {
        TokCopy(out, SkipPastF6(text));
        return;
    }
    TokCopy(out, text);
    TokByte* separator = const_cast<TokByte*>(TkStrFindCode(out, kParamSeparator));
    if (separator != nullptr)
        *separator = 0;
}

unsigned DualMarker(int n)
{
    if (!IsCurrentFolder("@GRAPH") || SetupGetByte(SETUP_DUAL_SCREEN) != kDualScreenGraphGraph)
        return ' ';
    std::uint8_t header[4] = {};
    GraphFuncGetHeader(n, header);
    const int flags = header[offsetof(FuncItem, flags)];
    // Has to come before the single-bit test, which flags of 0xC0 would pass as well. A function
    // with only 0x80 set gets the blank.
    if ((flags & kDualFlagsBoth) == kDualFlagsBoth)
        return kMarkerBoth;
    if ((flags & kDualFlagSecond) != 0)
        return kMarkerSecond;
    return ' ';
}

// cursor reverses the row's text, cursorFunction the style box. They differ when the cursor is on
// a Yt line: the Xt text above is drawn plain, but the box beside it is reversed.
void DrawRow(int line, const Row& row, bool cursor, bool cursorFunction, bool styleColumn)
{
    LocateText(1, line);
    if (row.function == 0) {
        PrintTextWidth("", kTextColumns);
        return;
    }
    const int type = GetGraphFuncType(row.function);
    char head[16];
    char* p = head;
    AppendHead(p, row.function, row.sub, type);
    TokByte tokens[kTextBufferBytes];
    RowTokens(row.function, row.sub, type, tokens);
    char field[TokenFieldBytes(kTextColumns)];
    TokensToField(tokens, field, kTextColumns);
    char lineText[sizeof head + sizeof field];
    std::strcpy(lineText, head);
    std::strcat(lineText, field);
    // The field is made for a whole line, so with the head in front it can be too wide; the last
    // column given here keeps it off the style box and the marker.
    PrintTextWidth(lineText, styleColumn ? kTextLastColumnWithStyle : kTextLastColumn, cursor);
    if (styleColumn) {
        LocateText(kStyleBoxColumn, line);
        // The style belongs to the function as a whole, so the picture stands on the Xt line only
        // and the Yt line gets blanks in columns 17 to 20.
        if (type == GRAPH_TYPE_PARAM && row.sub == 1)
            PrintTextWidth("    ", kStyleBoxColumn + 3, cursor);
        else
            DrawGraphStyleBox(GraphFuncGetColor(row.function), cursorFunction);
    }
    char marker[3] = {};
    char* m = marker;
    AppendCharCode(m, DualMarker(row.function));
    LocateText(kTextColumns, line);
    PrintTextWidth(marker, kTextColumns, cursor);
}

// A parametric top function scrolls away in two steps: (3,0) becomes (3,1) and then (4,0).
void ScrollOneRow(std::int32_t* top, std::int32_t* topSub)
{
    if (IsParam(*top) && *topSub == 0) {
        *topSub = 1;
    } else {
        ++*top;
        *topSub = 0;
    }
}

void MoveUp(std::int32_t* top, std::int32_t* topSub, std::int32_t* f, std::int32_t* s, bool onTopRow)
{
    if (!IsParam(*f) || (*s == 0 && onTopRow)) {
        if (!onTopRow) {
            // Needs no lower bound as long as the cursor is on a shown row: a single-row function
            // 1 can then only be the top row.
            --*f;
            *s = IsParam(*f) ? 1 : 0;
        } else if (*top >= 2) {
            // The cursor's function is the top one here, so both step back together, onto the Yt
            // line if the previous function is parametric.
            --*top;
            --*f;
            *topSub = *s = IsParam(*f) ? 1 : 0;
        }
        return;
    }
    // From the Yt line the cursor stays in its function; if that line was the top row, clearing
    // topSub brings the Xt line into view.
    if (*s == 1) {
        *s = 0;
        if (onTopRow)
            *topSub = 0;
        return;
    }
    if (*f > kFirstFunction) {
        --*f;
        *s = IsParam(*f) ? 1 : 0;
    }
}

void MoveDown(std::int32_t* top, std::int32_t* topSub, std::int32_t* f, std::int32_t* s, const Row& bottom)
{
    // Taken before the cursor changes, because bottom describes the layout before the move.
    const bool onBottomRow = bottom.function == *f && bottom.sub == *s;
    if (*s == 0 && IsParam(*f)) {
        *s = 1;
        if (onBottomRow)
            ScrollOneRow(top, topSub);
        return;
    }
    if (*f >= kLastFunction)
        return;
    ++*f;
    *s = 0;
    // The cursor went down by exactly one row, so scrolling one row keeps it at the bottom. With
    // single-row functions, top 1 and cursor 6 become top 2 and cursor 7.
    if (onBottomRow)
        ScrollOneRow(top, topSub);
}

} // namespace
} // namespace graph_func_list

const LineStyleIcon* LineStyleTable()
{
    return graph_func_list::kLineStyles;
}

int GetGraphFuncType(int n)
{
    if (graph_func_list::HasText(n))
        return GraphFuncGetType(n);
    const int setting = SetupGetByte(SETUP_FUNC_TYPE);
    return setting >= 0 && setting < static_cast<int>(std::size(graph_func_list::kDefaultTypes)) ? graph_func_list::kDefaultTypes[setting]
                                                                                : GRAPH_TYPE_Y;
}

const TokByte* SkipPastF6(const TokByte* text)
{
    const TokByte* separator = TkStrFindCode(text, graph_func_list::kParamSeparator);
    return separator != nullptr ? separator + 1 : text + std::strlen(reinterpret_cast<const char*>(text));
}

void DrawGraphFuncList(const char* title, int top, int topSub, int function, int sub)
{
    LocateText(1, 1);
    PrintTextWidth(title, kTextColumns);
    graph_func_list::Row rows[graph_func_list::kVisibleRows];
    graph_func_list::LayOutRows(top, topSub, rows);
    const bool styleColumn = graph_func_list::ShowsStyleColumn();
    const bool cursorParam = graph_func_list::IsParam(function);
    for (int i = 0; i < graph_func_list::kVisibleRows; ++i) {
        // sub counts only when the cursor's function is parametric; otherwise a leftover 1 would
        // match no row and hide the cursor.
        const bool cursor = rows[i].function == function && (!cursorParam || rows[i].sub == sub);
        graph_func_list::DrawRow(graph_func_list::kFirstRowLine + i, rows[i], cursor, rows[i].function == function, styleColumn);
    }
}

void GraphListCursorMove(std::int32_t* top, std::int32_t* topSub, std::int32_t* function, std::int32_t* sub,
                         int key)
{
    graph_func_list::Row rows[graph_func_list::kVisibleRows];
    graph_func_list::LayOutRows(*top, *topSub, rows);
    const bool param = graph_func_list::IsParam(*function);
    const int cursorSub = param ? *sub : 0;
    if (key == KEY_CTRL_UP) {
        const bool onTopRow = rows[0].function == *function && rows[0].sub == cursorSub;
        graph_func_list::MoveUp(top, topSub, function, sub, onTopRow);
    } else if (key == KEY_CTRL_DOWN) {
        // MoveDown compares sub with the bottom row, where a single-row function has 0. With a
        // leftover 1 the match would fail and the cursor would leave the screen without scrolling.
        if (!param)
            *sub = 0;
        graph_func_list::MoveDown(top, topSub, function, sub, rows[graph_func_list::kVisibleRows - 1]);
    }
    KeyQueueFlush();
}

void DrawGraphStyleBox(int style, int reverse)
{
    const int column = TextCursor.column + 1;
    const int line = TextCursor.line + 1;
    const int last = column + 3 < kTextColumns ? column + 3 : kTextColumns;
    PrintTextWidth("[  ]", last, reverse != 0);
    const LineStyleIcon* icon = graph_func_list::kLineStyles;
    // The loop has no count and relies on the kLineStyleEnd entry being last.
    for (const LineStyleIcon* s = graph_func_list::kLineStyles; s->style != kLineStyleEnd; ++s)
        if (s->style == style)
            icon = s;
    // TextCursor counts from 0 but column from 1, so 6 * column is one cell right of the opening
    // bracket: column 17 gives pixel 102, and 12 pixels cover the two blanks. The brackets are
    // printed first because their blanks would erase the picture.
    BitmapRecord picture{6 * column, 8 * (line - 1), graph_func_list::kStyleIconWidth, 8, icon->rows,
                         static_cast<std::uint8_t>(reverse != 0 ? 2 : 0), 0};
    DrawBitmap(&picture);
}
