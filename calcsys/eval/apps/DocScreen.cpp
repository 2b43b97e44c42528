// The document screen of the calculation and notes documents.
#include "calcsys/eval/apps/DocScreen.h"

#include "calcsys/documents/LineDocItem.h"
#include "calcsys/documents/LineDocState.h"
#include "calcsys/documents/LineDocument.h"
#include "calcsys/documents/ResultLine.h"
#include "calcsys/eval/Assignment.h"
#include "calcsys/eval/apps/DocCalculation.h"
#include "calcsys/eval/apps/DocConfirm.h"
#include "calcsys/eval/apps/DocLineEdit.h"
#include "calcsys/eval/apps/DocMenus.h"
#include "calcsys/eval/apps/DocStripName.h"
#include "calcsys/eval/apps/NotebookCommands.h"
#include "calcsys/eval/apps/NotebookSave.h"
#include "calcsys/shell/TaskSwitch.h"
#include "calcsys/eval/apps/DocPageGeometry.h"
#include "calcsys/eval/apps/DocTextLines.h"
#include "calcsys/memory/ItemText.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/TokenString.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/KeyMenuSets.h"
#include "calcsys/shell/LineEditor.h"
#include "calcsys/shell/MathEdit.h"
#include "calcsys/shell/MathLayout.h"
#include "calcsys/memory/MathText.h"
#include "calcsys/shell/PopupScreenSave.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/SetupScreen.h"
#include "calcsys/shell/Shapes.h"
#include "calcsys/shell/TextGrid.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace doc_screen {
namespace {

// Draws the open document's lines and runs the key loop that moves through, edits, inserts,
// converts and calculates them. LineDocState holds the shared state: the current line, its top
// row, the modified flag and the format block of the result being shown. EditLoop fits the page,
// redraws it, sets the menus and passes a key to its handler, whose answer is the next key to
// process, 0 to wait for one, or a leave mark. Launch selects a document and registers its menus
// before the loop starts; DocEditLoop expects a document that is already open.
constexpr int kPageRight = 127;
constexpr int kLastPageRow = kDocPageRows - 1;
constexpr int kTextRow = 8;
constexpr int kStripRowHeight = 12;
constexpr int kStripNameColumns = 16;
constexpr int kStripIconRows = 11;
constexpr int kStripIconColumns = 29;
constexpr int kStripIconX = 99;
constexpr std::uint32_t kStripMinFree = 28;
constexpr char kLineBreak = 0x0D;
constexpr std::uint32_t kInputScrollOffset = 4;
constexpr std::uint32_t kResultScrollOffset = 24 + 4;
constexpr std::uint16_t kMaskCatalogOff = 128;
constexpr std::uint16_t kMaskClip = 16;
constexpr std::uint16_t kDocKeyMenuMask = 100;
constexpr int kCatalogCommand = 19;
constexpr int kSetupInputMode = SETUP_INPUT_MODE;

bool IsText(std::uint32_t tag)
{
    return tag == LINE_PLAIN_TEXT || tag == LINE_MATH_TEXT;
}

bool IsRunDocument()
{
    return std::strcmp(LineDocState.ItemName(), "RUN2D1") == 0;
}

bool IsNotebook()
{
    return std::strcmp(LineDocState.ItemName(), "MIRT1") == 0;
}

// The kind of line the notebook's base menus were last registered for.
int g_notebookMenuKind = -1;

// Steps by whole tokens, so a two-byte token counts once. A null text counts as 0.
int TokenCount(const std::uint8_t* text)
{
    if (text == nullptr)
        return 0;
    const MathText t = MathTextOf(text, kMathTextMax);
    int count = 0;
    for (int pos = 0; pos < t.length; pos = MathNextToken(t, pos))
        ++count;
    return count;
}

// Takes a snapshot in which position k describes line k. It goes stale as soon as a line is
// inserted, removed or resized, so callers build a new one for each calculation.
std::vector<DocPageLine> PageLines()
{
    std::vector<DocPageLine> lines;
    const std::uint32_t count = LineDocCount();
    lines.reserve(count);
    for (std::uint32_t k = 0; k < count; ++k) {
        const std::uint32_t tag = LineDocTag(k);
        lines.push_back({tag, static_cast<int>(LineDocHeight(k)),
                         IsText(tag) || tag == LINE_INPUT ? TokenCount(LineDocText(k)) : 0});
    }
    return lines;
}

// The scroll field of an input or result line (0 for other lines).
std::uint8_t* ScrollField(std::uint32_t index)
{
    const std::uint32_t tag = LineDocTag(index);
    const std::uint32_t offset = tag == LINE_INPUT ? kInputScrollOffset : tag == LINE_RESULT ? kResultScrollOffset : 0;
    // Both bytes of the field must lie inside the line. For a shorter line the result is null,
    // which ReadScroll reports as 0 and WriteScroll ignores.
    if (offset == 0 || LineDocLineSize(index) < offset + 2)
        return nullptr;
    return LineDocBody(index) + offset;
}

std::uint16_t ReadScroll(std::uint32_t index)
{
    const std::uint8_t* field = ScrollField(index);
    // The low byte comes first and is read bytewise, so the field needs no alignment: bytes 0x2C,
    // 0x01 give 300.
    return field == nullptr ? 0 : static_cast<std::uint16_t>(field[0] | field[1] << 8);
}

void WriteScroll(std::uint32_t index, std::uint16_t value)
{
    std::uint8_t* field = ScrollField(index);
    if (field == nullptr)
        return;
    field[0] = static_cast<std::uint8_t>(value);
    field[1] = static_cast<std::uint8_t>(value >> 8);
}

void ClearRows(int y1, int y2)
{
    // Rows are cut to the page: -4 to 7 clears 0 to 7, and 50 to 61 clears 50 to 55. A range
    // wholly outside leaves y1 greater than y2 and clears nothing, which also keeps the
    // function-key bar intact.
    const ScreenRect rect{0, std::max(y1, 0), kPageRight, std::min(y2, kLastPageRow)};
    if (rect.y1 <= rect.y2)
        ClearArea(&rect);
}

// Input and text lines start at the left edge: they are laid out as the
// editor lays them out (from the cursor's side), with the cursor hidden.
// The bytes of line index from its text to the line's end (tag: its tag).
std::uint32_t TextRoom(std::uint32_t index, std::uint32_t tag)
{
    const int start = LineTextStart(tag);
    const std::uint32_t size = LineDocLineSize(index);
    // The start is compared with the size before subtracting, because the unsigned difference
    // would wrap to a huge room. A tag with a negative text start gets 0.
    return start >= 0 && static_cast<std::uint32_t>(start) < size ? size - static_cast<std::uint32_t>(start) : 0;
}

// The text is a line's, read token by token up to its terminator inside the
// line's room bytes (a zero can be a token's second byte: 0x7F00 is Xmin).
void DrawMath(const std::uint8_t* text, std::uint32_t room, int y)
{
    // The layout call takes a writable buffer and a cursor, so it works on a copy and the
    // document's own bytes stay out of its reach.
    std::vector<TokByte> copy = ItemTextCopy(text, room);
    int height = 0;
    int width = 0;
    std::uint16_t cursor = 0;
    MathShowExpr(copy.data(), &cursor, 0, y, 1, 1, 1, &height, &width);
    CursorOff();
}

void DrawResult(std::uint32_t index, int y)
{
    // The value and the format block are copied from fixed places in the body, so a line too short
    // to hold the head is not drawn at all.
    if (LineDocLineSize(index) < kResultHeadSize)
        return;
    // The formatting calls below take no block, so this line's own settings are put into the
    // shared one first. After a redraw it therefore holds the block of the last result line drawn,
    // not necessarily that of the current line.
    std::memcpy(LineDocState.formatBlock, LineDocBody(index) + sizeof(complex_bcd), sizeof LineDocState.formatBlock);
    complex_bcd* stored = LineDocResultValue(index);
    if (stored == nullptr)
        return;
    const complex_bcd value = *stored;
    ResultFormatBlock block{};
    std::memcpy(&block, LineDocState.formatBlock, sizeof block);
    std::vector<TokByte> text(kMathValueTextBytes, 0);
    if (ValueToMathText(text.data(), &value)) {
        // The stored scroll is one more than the cursor position: 1 shows the result from its
        // start and 3 puts the cursor at 2. A stored 0 means that the result fits, and also starts
        // at 0.
        const std::uint16_t scroll = block.scroll > 0 ? static_cast<std::uint16_t>(block.scroll - 1) : 0;
        int height = 0;
        int width = 0;
        std::uint16_t cursor = scroll;
        // Results are aligned to the right edge: a width of 50 starts at x = 78, while one of 200
        // would start at -72 and is held at 0.
        MathShowExpr(text.data(), &cursor, std::max(0, 128 - block.width), y, 0, 1, 1, &height,
                     &width);
        return;
    }
    std::string shown;
    if (ValueKind(&value) == 2) {
        shown = "List Result";
    } else if (ValueKind(&value) == 3) {
        shown = "Mat Result";
    } else {
        char line[kResultLineBytes] = {};
        FormatResultLine(&value, line);
        shown = line;
        if (!shown.empty() && shown.back() == kLineBreak)
            shown.pop_back();
    }
    // Each part is aligned to the right by its own length. With 6-pixel cells, "12" and "345" on
    // two lines start at x = 116 and x = 110, the second 8 rows lower.
    const std::size_t split = shown.find(kLineBreak);
    const std::string first = shown.substr(0, split);
    PrintAt(std::max(0, 128 - kTextCellWidth * NumberTextChars(first.c_str())), y, first.c_str(), 0, 1);
    if (split != std::string::npos) {
        const std::string second = shown.substr(split + 1);
        PrintAt(std::max(0, 128 - kTextCellWidth * NumberTextChars(second.c_str())), y + kTextRow, second.c_str(), 0,
                1);
    }
}

// A strip header's name and frame; a name wider than its field is shown
// from its end.
void DrawStrip(std::uint32_t index, int y)
{
    ClearRows(y, y + kStripRowHeight - 1);
    const std::uint8_t* name = LineDocText(index);
    if (name != nullptr) {
        // Whole characters are dropped from the front, never half of a
        // two-byte one.
        const std::string text(reinterpret_cast<const char*>(name));
        const MathText t = MathTextOf(name, static_cast<int>(text.size()) + 1);
        int columns = 0;
        for (int pos = 0; pos < t.length; pos = MathNextToken(t, pos))
            ++columns;
        int start = 0;
        // One leading token is skipped for each column too many: a name of 18 tokens loses its
        // first 2, and the last 16 fill the field.
        for (; columns > kStripNameColumns && start < t.length; --columns)
            start = MathNextToken(t, start);
        PrintAt(1, y + 2, text.c_str() + start, 0, 1);
    }
    StripKindEntry row{};
    if (DocStripHeaderRow(index, &row) == 1 && row.titleIcon != nullptr) {
        for (int r = 0; r < kStripIconRows; ++r) {
            for (int c = 0; c < kStripIconColumns; ++c) {
                // Each icon row takes 4 bytes with the leftmost pixel in the highest bit. Row 2,
                // column 10 is thus in byte 2 * 4 + 1 = 9, shifted right by 7 - 2 = 5.
                const bool on = (row.titleIcon[r * 4 + c / 8] >> (7 - c % 8) & 1) != 0;
                // A strip can be partly scrolled off the page, so the row is checked for each
                // pixel.
                if (on && y + r >= 0 && y + r <= kLastPageRow)
                    PlotPoint(kStripIconX + c, y + r, 1);
            }
        }
    }
    DrawLine(0, y, kPageRight, y);
    DrawLine(0, y + 10, kPageRight, y + 10);
    DrawLine(0, y, 0, y + 10);
    DrawLine(kPageRight, y, kPageRight, y + 10);
}

} // namespace
} // namespace doc_screen

// Draws one line with its top at row y, which may lie above the page, and then inverts its area if
// it is highlighted. The inversion has to come last because it acts on the pixels already drawn.
void DocDrawLine(std::uint32_t index, int y, int highlight)
{
    const std::uint32_t tag = LineDocTag(index);
    LineInfo info{};
    LineDocGetInfo(index, &info);
    switch (tag) {
    case LINE_TITLE: {
        const std::uint8_t* text = LineDocText(index);
        if (text != nullptr)
            PrintAt(1, y, reinterpret_cast<const char*>(text), 0, 1);
        break;
    }
    case LINE_PLAIN_TEXT:
    case LINE_MATH_TEXT: {
        const std::uint8_t* text = LineDocText(index);
        if (text != nullptr && text[0] != 0)
            doc_screen::DrawMath(text, doc_screen::TextRoom(index, tag), y);
        break;
    }
    case LINE_STRIP: doc_screen::DrawStrip(index, y); break;
    case LINE_SEPARATOR:
        DrawLine(0, y + 3, doc_screen::kPageRight, y + 3);
        DrawLine(0, y + 4, doc_screen::kPageRight, y + 4);
        break;
    case LINE_INPUT: {
        const std::uint8_t* text = LineDocText(index);
        if (text != nullptr && text[0] != 0)
            doc_screen::DrawMath(text, doc_screen::TextRoom(index, tag), y);
        break;
    }
    case LINE_RESULT: doc_screen::DrawResult(index, y); break;
    default: break;
    }
    if (highlight != 0 && info.height > 0) {
        const int x1 = tag == LINE_RESULT ? std::max(0, 128 - info.width) : 0;
        const int y1 = std::max(y, 0);
        const int y2 = std::min(y + info.height - 1, doc_screen::kLastPageRow);
        const int x2 = tag == LINE_RESULT ? doc_screen::kPageRight : std::min(doc_screen::kPageRight, x1 + info.width - 1);
        if (y1 <= y2)
            InvertArea(x1, y1, x2, y2);
    }
}

// The whole display is cleared, so the menu bar has to be drawn again afterwards, as the edit loop
// does. An empty document leaves the display blank.
void DocRedraw(int highlight)
{
    ClearDisplay();
    if (LineDocCount() == 0)
        return;
    const std::vector<DocPlacedLine> placed =
        DocPlaceLines(doc_screen::PageLines(), LineDocState.CurrentLine(), LineDocState.CurrentTop());
    for (const DocPlacedLine& line : placed)
        DocDrawLine(line.index, line.y, highlight != 0 && line.index == LineDocState.CurrentLine() ? 1 : 0);
}

// Changes only the top row, never the current line. It has to run after a change of line or height
// and before drawing, since DocRedraw places the lines from the stored top as it stands.
void DocFitCurrentLine()
{
    const std::vector<DocPageLine> lines = doc_screen::PageLines();
    LineDocState.SetCurrentTop(DocFitTop(lines, LineDocState.CurrentLine(), LineDocState.CurrentTop()));
}

void DocResetInput()
{
    SetInputMode(0);
    SetInsertMode(INSERT_MODE_INSERT);
    CursorOff();
}

// DocScrollMove works on a snapshot and changes nothing itself; its answer is applied here.
// Current line and top are stored as a pair, since the top belongs to the new line. The page is
// not redrawn, which is left to the caller.
void DocScrollKey(int key, int* column)
{
    const std::vector<DocPageLine> lines = doc_screen::PageLines();
    const DocPageMove move = DocScrollMove(lines, LineDocState.CurrentLine(), LineDocState.CurrentTop(), key, *column);
    LineDocState.SetCurrentLine(move.current);
    LineDocState.SetCurrentTop(move.top);
    *column = move.column;
    if (move.resetInput)
        DocResetInput();
    if (move.dropMenus)
        MenuResetToBase();
    // A scroll of 0 marks a result that fits and must stay 0, or the left and right keys would
    // begin to scroll it. Any other value, such as 5, goes back to 1.
    if (move.showFromStart >= 0 && doc_screen::ReadScroll(static_cast<std::uint32_t>(move.showFromStart)) != 0)
        doc_screen::WriteScroll(static_cast<std::uint32_t>(move.showFromStart), 1);
}

// Must follow each change of current line, because the key masks, the clip menu and the notebook's
// base menus all depend on its tag. Outside the notebook only the masks and the clip menu are set.
void DocMenusForLine(std::uint32_t tag)
{
    using doc_screen::IsText;
    if (tag == LINE_RESULT || tag == LINE_SEPARATOR)
        OrKeyMenuMask(doc_screen::kMaskCatalogOff);
    else
        AndNotKeyMenuMask(doc_screen::kMaskCatalogOff);
    if (tag == LINE_STRIP) {
        SetClipMenuSet(1);
        OrKeyMenuMask(doc_screen::kMaskClip);
    } else {
        SetClipMenuSet(2);
        AndNotKeyMenuMask(doc_screen::kMaskClip);
    }
    if (!doc_screen::IsNotebook())
        return;
    const int kind = IsText(tag) ? 0 : tag == LINE_STRIP ? 2 : 1;
    if (kind == 0) {
        for (int id = 0; id < 3; ++id)
            RegisterMenu(id, &kDocNotebookMenus[DOC_NOTEBOOK_TEXT_PAGE1 + id]);
    } else if (kind == 1) {
        RegisterMenu(0, &kDocNotebookMenus[DOC_NOTEBOOK_CALC_PAGE1]);
        RegisterMenu(1, &kDocNotebookMenus[DOC_NOTEBOOK_CALC_PAGE2]);
    } else {
        RegisterMenu(0, &kDocNotebookMenus[DOC_NOTEBOOK_STRIP_PAGE1]);
        RegisterMenu(1, &kDocNotebookMenus[DOC_NOTEBOOK_CALC_PAGE2]);
    }
    // The menus are registered on each call, but the open menu is dropped only when the kind of
    // line changes. Going from text to a strip with menu 1 on top returns to the base menu, while
    // menu 4 stays open. On the first call the kind is still -1, so nothing is dropped.
    if (kind != doc_screen::g_notebookMenuKind) {
        const int top = TopMenu();
        if (doc_screen::g_notebookMenuKind >= 0 && top != 4 && top < kScreenMenuIds)
            MenuResetToBase();
        doc_screen::g_notebookMenuKind = kind;
    }
}

void DocPopupOpen(int size, DocPopupSave* save)
{
    // The modes are saved before they are replaced below; DocPopupClose relies on this record to
    // give the interrupted editor its state back.
    save->inputMode = GetInputMode();
    save->insertMode = GetInsertMode();
    save->cursorKind = GetCursorKind();
    SetInputMode(0);
    SetInsertMode(INSERT_MODE_OVERWRITE);
    PopupOpen(size);
}

void DocPopupClose(int size, const DocPopupSave* save)
{
    PopupClose(size);
    SetInputMode(save->inputMode);
    SetInsertMode(save->insertMode);
    SetCursorKind(save->cursorKind);
}

namespace doc_screen {
namespace {

// Inserts an empty line of the tag before the current line (before the
// input of a result).
void InsertLine(std::uint32_t tag)
{
    std::uint32_t current = LineDocState.CurrentLine();
    if (LineDocTag(current) == LINE_RESULT && current > 0) {
        // The new line goes above the input, so that input and result stay together. The top moves
        // up with the index: a result at row 20 under an input 8 high puts the input, and then the
        // new line, at row 12.
        LineDocState.SetCurrentTop(LineDocState.CurrentTop() - static_cast<int>(LineDocHeight(current - 1)));
        --current;
    }
    const LineInfo info{tag, 6, 8};
    if (LineDocInsert(current, &info, "") == 0) {
        ShowErrorBox(kErrMemory);
        return;
    }
    // The inserted line has taken this index and the old lines have moved down by one, so the new
    // line becomes the current one.
    LineDocState.SetCurrentLine(current);
    LineDocState.modified = true;
}

// A calculation becomes text (its result deleted), text a calculation.
void ConvertLine()
{
    LineDocState.modified = true;
    const std::uint32_t current = LineDocState.CurrentLine();
    const std::uint32_t tag = LineDocTag(current);
    LineInfo info{};
    LineDocGetInfo(current, &info);
    if (tag == LINE_INPUT) {
        // The result goes first, while the tag still marks the line as a calculation. It lies
        // below the current line, so removing it does not shift current.
        if (LineDocTag(current + 1) == LINE_RESULT)
            LineDocRemove(current + 1);
        const std::uint8_t* text = LineDocText(current);
        // Text that passes IsPlainText becomes a plain text line; a missing text or any other
        // content becomes a mathematical text line.
        info.tag = text != nullptr && IsPlainText(text) != 0 ? LINE_PLAIN_TEXT : LINE_MATH_TEXT;
        LineDocSetInfo(current, &info);
    } else if (IsText(tag)) {
        info.tag = LINE_INPUT;
        LineDocSetInfo(current, &info);
    }
}

// The item name arrives as a string copied from LineDocState, so it remains readable after the
// document is deleted and can be used to select it again. The stored answer, list 0 of the current
// list file and MAT_ANS are cleared along with the document.
void DeleteAll(const std::string& folder, const std::string& item)
{
    McsDeleteByName(folder.c_str(), item.c_str());
    complex_bcd zero{};
    std::uint32_t number = 0;
    StoreAnswer(&zero, &number);
    char name[16] = {};
    McsDeleteByName("main", ListItemName(SetupGet(SETUP_LIST_FILE), 0, name));
    McsDeleteByName("main", "MAT_ANS");
    LineDocSelect(item.c_str());
    LineDocState.SetCurrentTop(0);
}

// Swaps 4 with 8 and 132 with 136. The second pair is the first plus 128, so that part of the mode
// survives the change; other modes are left alone.
void ToggleAlphaCase()
{
    const int mode = GetInputMode();
    if (mode == 4 || mode == 8)
        SetInputMode(mode == 4 ? 8 : 4);
    else if (mode == 132 || mode == 136)
        SetInputMode(mode == 132 ? 136 : 132);
}

// One run of the key loop over the open document. Handlers talk to the loop through their return
// value, so a command can ask for a follow-up, such as opening the editor, without calling it
// directly.
class EditLoop {
public:
    int Run(int first)
    {
        DocResetInput();
        int key = first;
        bool character = false;
        bool skipRedraw = false;
        for (;;) {
            DocFitCurrentLine();
            const std::uint32_t current = LineDocState.CurrentLine();
            // The current line changes here, so the pass starts again to fit and draw the new one.
            // The pending key is replaced by the one AfterMove gives for that line.
            if (LineDocTag(current) == LINE_TITLE && StepPastTitle(current)) {
                key = AfterMove(0);
                continue;
            }
            // In clip selection the line stays as its editor showed it, with the cursor.
            const bool clipping = GetInputMode() == INPUT_MODE_CLIP;
            if (!skipRedraw && !clipping)
                DocRedraw(1);
            skipRedraw = false;
            DocMenusForLine(LineDocTag(LineDocState.CurrentLine()));
            DrawMenuBar();
            // A key left by the previous handler is processed without waiting for the keyboard,
            // but only after the page and menus have been brought up to date for it.
            if (key == 0) {
                std::int32_t code = 0;
                character = GetKey(&code) == 1;
                key = code;
                if (key == 0)
                    continue;
                // The key that ended clip selection only reopens the editor:
                // the code doing so is a control code, not a token to type.
                if (clipping && GetInputMode() != INPUT_MODE_CLIP && IsText(Tag()) && key != KEY_CTRL_COPY) {
                    key = KEY_CTRL_EDIT_LINE;
                    character = false;
                }
            }
            const int handled = Key(key, character, &skipRedraw);
            // Only a key just read can be a character. Without this reset, a control code returned
            // by a handler would be typed into the line as a token.
            character = false;
            if (handled == kLeave)
                return left_;
            key = handled;
        }
    }

private:
    // Must differ from 0, which makes the loop wait, and from each key code a handler can return.
    static constexpr int kLeave = -1;

    std::uint32_t Tag() const { return LineDocTag(LineDocState.CurrentLine()); }

    // The current line never rests on a title line. A notebook holding only
    // its title gets the empty text line a new document has; without the
    // room for it the loop waits for keys on the title line.
    static bool StepPastTitle(std::uint32_t current)
    {
        if (current + 1 >= LineDocCount()) {
            // The flag is put back after the insertion, so that a line added by the screen itself
            // does not make leaving the notebook ask about saving.
            const bool modified = LineDocState.modified;
            const LineInfo text{LINE_PLAIN_TEXT, 6, 8};
            if (LineDocInsert(current + 1, &text, "") == 0)
                return false;
            LineDocState.modified = modified;
        }
        // The title stays where it was and the next line starts below it: a title at row 0 with
        // height 8 puts the new current line at row 8.
        LineDocState.SetCurrentTop(LineDocState.CurrentTop() + static_cast<int>(LineDocHeight(current)));
        LineDocState.SetCurrentLine(current + 1);
        return true;
    }
    bool Editable() const { return Tag() == LINE_INPUT || IsText(Tag()); }

    // Step 6 of a move: a text line, or an empty input line, opens its editor.
    int AfterMove(int key)
    {
        const std::uint32_t tag = Tag();
        const std::uint8_t* text = LineDocText(LineDocState.CurrentLine());
        if (IsText(tag) || (tag == LINE_INPUT && (text == nullptr || text[0] == 0)))
            return KEY_CTRL_EDIT_LINE;
        return key;
    }

    // Sends a key to the editor that suits the current line: the name editor for a strip, the line
    // editor for text and input. Other lines ignore it and return 0.
    int Edit(int key, bool character, bool* skipRedraw)
    {
        if (Tag() == LINE_STRIP)
            return DocStripNameEdit(key, character ? 1 : 0);
        if (!Editable())
            return 0;
        // The redraw is skipped only when this first call answers DOC_EDIT_NONE. Once the cursor
        // has crossed into a neighbouring line, the page is drawn again whatever the last answer
        // is.
        int answer = DocLineEdit(key, character ? 1 : 0, &column_);
        *skipRedraw = answer == DOC_EDIT_NONE;
        // Left and right at the ends of a text: the neighbouring text opens with the same key.
        while (answer == KEY_CTRL_LEFT || answer == KEY_CTRL_RIGHT) {
            // These moves happen inside one handler, without a pass through the main loop, so the
            // page has to be fitted and drawn here before the editor opens on the new line.
            DocScrollKey(answer == KEY_CTRL_LEFT ? DOC_MOVE_PREVIOUS : DOC_MOVE_NEXT, &column_);
            DocFitCurrentLine();
            DocRedraw(0);
            answer = DocLineEdit(answer, 0, &column_);
        }
        return answer;
    }

    // Carries out one key and returns what the loop does next. Characters are sorted out before
    // the switch, so a token whose code equals a command's is typed and not executed.
    int Key(int key, bool character, bool* skipRedraw)
    {
        // This key types the token of the current graph variable, so it is turned into a character
        // before the test below.
        if (key == KEY_CTRL_XTT) {
            key = static_cast<int>(SetupGraphVariable());
            character = true;
        }
        // A character or token key, whatever its code: two-byte tokens
        // (0x7Fxx, 0xF7xx, 0xF9xx, ...) lie above the control codes' range.
        if (character)
            return Edit(key, true, skipRedraw);
        switch (key) {
        case DOC_CMD_DELETE_LINE:
            if (DocConfirm(DOC_CONFIRM_DELETE_LINE) == KEY_CTRL_EXE) {
                LineDocDelete(LineDocState.CurrentLine());
                LineDocState.modified = true;
                DocResetInput();
            }
            return AfterMove(0);
        case DOC_CMD_DELETE_ALL:
            if (DocConfirm(DOC_CONFIRM_DELETE_ALL) == KEY_CTRL_EXE) {
                DeleteAll(LineDocState.FolderName(), LineDocState.ItemName());
                MenuResetToBase();
            }
            return AfterMove(0);
        case DOC_CMD_INSERT_TEXT: InsertLine(LINE_PLAIN_TEXT); return AfterMove(0);
        case DOC_CMD_INSERT_INPUT: InsertLine(LINE_INPUT); return AfterMove(0);
        case DOC_CMD_INSERT_SEPARATOR: InsertLine(LINE_SEPARATOR); return AfterMove(0);
        case DOC_CMD_CONVERT: ConvertLine(); return KEY_CTRL_EDIT_LINE;
        case DOC_MOVE_FIRST:
        case DOC_MOVE_LAST:
        case DOC_MOVE_PREVIOUS:
        case DOC_MOVE_NEXT:
        case KEY_CTRL_UP:
        case KEY_CTRL_DOWN:
        case KEY_CTRL_PAGE_UP:
        case KEY_CTRL_PAGE_DOWN: DocScrollKey(key, &column_); return AfterMove(0);
        case DOC_CMD_RUN:
        case KEY_CTRL_EXE: return Run();
        case DOC_CMD_ALPHA_CASE: ToggleAlphaCase(); return KEY_CTRL_EDIT_LINE;
        case DOC_CMD_NOTHING: return 0;
        case DOC_CMD_INSERT_STRIP: InsertStrip(); return AfterMove(0);
        case DOC_CMD_SAVE:
        case DOC_CMD_SAVE_AS:
            NotebookSaveFile(key);
            MenuResetToBase();
            return 0;
        case DOC_CMD_FILE_SIZES:
        case DOC_CMD_STRIP_SIZES:
            NotebookShowSizes(key);
            return 0;
        case DOC_CMD_OPTIMIZE: NotebookOptimize(); return 0;
        case KEY_CTRL_EXIT:
            if (IsNotebook())
                return Leave(key);
            return 0;
        case KEY_CTRL_QUIT:
            if (IsNotebook())
                return Leave(key);
            MenuResetToBase();
            DocScrollKey(IsRunDocument() ? DOC_MOVE_LAST : DOC_MOVE_FIRST, &column_);
            return AfterMove(0);
        case KEY_CTRL_SETUP: return SetUp();
        case KEY_CTRL_LEFT:
        case KEY_CTRL_RIGHT:
            if (Tag() == LINE_RESULT) {
                // Only a result with a nonzero scroll moves. Right takes 1 to 2 and left takes 2
                // back to 1 but stops there, because 0 would mark the result as one that fits.
                const std::uint16_t scroll = ReadScroll(LineDocState.CurrentLine());
                if (key == KEY_CTRL_RIGHT && scroll != 0)
                    WriteScroll(LineDocState.CurrentLine(), static_cast<std::uint16_t>(scroll + 1));
                else if (key == KEY_CTRL_LEFT && scroll >= 2)
                    WriteScroll(LineDocState.CurrentLine(), static_cast<std::uint16_t>(scroll - 1));
                return 0;
            }
            return Edit(key, false, skipRedraw);
        case KEY_CTRL_AC:
        case KEY_CTRL_PASTE:
        case KEY_CTRL_EDIT_LINE: return Edit(key, false, skipRedraw);
        case KEY_CTRL_COPY: DocCopyLine(); return 0;
        case KEY_CTRL_FRACTION:
        case KEY_CTRL_DECIMAL:
        case KEY_CTRL_TWO_LINES:
        case KEY_CTRL_EXP_SHIFT_DOWN:
        case KEY_CTRL_EXP_SHIFT_UP: return DocResultFormatKey(key) == 1 ? KEY_CTRL_EDIT_LINE : 0;
        case kCatalogCommand:
            // The catalog also types into a strip name.
            if (Tag() == LINE_STRIP)
                return Edit(key, false, skipRedraw);
            [[fallthrough]];
        case KEY_CTRL_MIXED_FRACTION:
        case 10:
        case 11:
        case 12:
        case DOC_EDITOR_MATRIX:
        // On a text or input line these keys go to its editor. On other lines the matrix and list
        // keys open their own editor, and the rest do nothing.
        case DOC_EDITOR_LIST: return Editable() ? Edit(key, false, skipRedraw) : (key == DOC_EDITOR_MATRIX || key == DOC_EDITOR_LIST ? (DocOpenEditor(key), 0) : 0);
        default: return 0;
        }
    }

    int Run()
    {
        const std::uint32_t tag = Tag();
        if (tag == LINE_INPUT) {
            int next = KEY_CTRL_EDIT_LINE;
            DocExecute(&next);
            DocResetInput();
            // Passing EXE back makes the loop fit and redraw the page and then run the line that
            // is now current, so calculations can follow one another with each step shown.
            if (next == KEY_CTRL_EXE)
                return KEY_CTRL_EXE;
            return AfterMove(0);
        }
        if (tag == LINE_RESULT) {
            const int next = DocResultExe();
            // An EXE answer becomes 0 here, so the loop waits for a key instead of running the
            // current line at once.
            return next == KEY_CTRL_EXE ? 0 : next;
        }
        if (tag == LINE_STRIP) {
            StripKindEntry row{};
            LineDocState.modified = true;
            // The strip is recorded before the child application starts. The document is already
            // marked as modified by then, whatever the child does.
            LineDocState.SetCurrentStrip(LineDocState.CurrentLine());
            if (DocStripHeaderRow(LineDocState.CurrentLine(), &row) == 1)
                AppCallChild(&row);
        }
        return 0;
    }

    // EXIT or QUIT on the notebook: a modified document asks first.
    int Leave(int key)
    {
        if (!LineDocState.modified) {
            left_ = key;
            return kLeave;
        }
        const int answer = DocConfirm(key);
        // A failed save returns to the loop, so the notebook is not left with its changes unsaved.
        // After EXE the save has succeeded, EXIT leaves without saving, and any other answer
        // stays.
        if (answer == KEY_CTRL_EXE && NotebookSaveFile(key) == 0)
            return 0;
        if (answer == KEY_CTRL_EXE || answer == KEY_CTRL_EXIT) {
            left_ = key;
            return kLeave;
        }
        return 0;
    }

    // A strip header of the chosen kind before the current line (before the
    // input of a result).
    static void InsertStrip()
    {
        std::uint32_t total = 0;
        std::uint32_t used = 0;
        std::uint32_t freeBytes = 0;
        McsMemoryInfo(&total, &used, &freeBytes);
        // Memory is checked before the list of kinds appears, so the user does not choose one in
        // vain. The insertion below can still fail and is checked separately.
        if (freeBytes < kStripMinFree) {
            ShowErrorBox(kErrMemory);
            return;
        }
        StripKindEntry row{};
        if (SelectStripKind(&row) == 0)
            return;
        std::uint32_t current = LineDocState.CurrentLine();
        if (LineDocTag(current) == LINE_RESULT && current > 0)
            --current;
        const LineInfo info{LINE_STRIP, 128, 12};
        if (LineDocInsert(current, &info, "") == 0) {
            ShowErrorBox(kErrMemory);
            return;
        }
        std::uint8_t* body = LineDocBody(current);
        // Clearing the header first leaves byte 11 as 0, and strncpy writes at most 11 bytes, so
        // the folder name is always terminated. The two numbers follow with the low byte first: an
        // index of 0x0102 is stored as 0x02, 0x01.
        std::memset(body, 0, kStripHeaderSize);
        std::strncpy(reinterpret_cast<char*>(body), row.folder != nullptr ? row.folder : "", 11);
        body[12] = static_cast<std::uint8_t>(row.index);
        body[13] = static_cast<std::uint8_t>(row.index >> 8);
        body[14] = static_cast<std::uint8_t>(row.subMode);
        body[15] = static_cast<std::uint8_t>(row.subMode >> 8);
        LineDocState.SetCurrentLine(current);
        LineDocState.modified = true;
    }

    int SetUp()
    {
        std::int32_t changed = 0;
        SetupScreen(IsRunDocument() ? "@RUNMAT" : "@MIRT", &changed);
        if (changed != 0)
            LineDocState.modified = true;
        // The run document cannot go on under these settings in this loop, so it ends with
        // KEY_CTRL_SETUP, and the caller sees that the setup was the reason.
        if (IsRunDocument() && (SetupGet(kSetupInputMode) == 1 || SetupGet(SETUP_MODE) != 0)) {
            left_ = KEY_CTRL_SETUP;
            return kLeave;
        }
        return AfterMove(0);
    }

    // The text column remembered between vertical moves and editor calls; each new loop starts it
    // at 0.
    int column_ = 0;
    // The key that ended the loop, set before kLeave is returned and handed to the caller by Run.
    int left_ = 0;
};

// The launchers' common part: the document opened, its menus registered.
int Launch(const char* name, const MenuRecord* menus, int count)
{
    MenuSystemReset();
    const int first = LineDocSelect(name);
    LineDocState.modified = true;
    // RegisterMenu gets addresses inside this vector, so it is filled completely before the first
    // call, is not resized later and lives until the loop has ended.
    std::vector<MenuRecord> records(menus, menus + count);
    for (int id = 0; id < count; ++id)
        RegisterMenu(id, &records[static_cast<std::size_t>(id)]);
    SetKeyMenuMask(kDocKeyMenuMask);
    SetOptionMenuSet(9);
    SetVariableMenuSet(1);
    PushBaseMenu(0);
    EditLoop loop;
    // LineDocSelect's answer is the first key of the loop, processed before the keyboard is read;
    // 0 would wait for a key at once.
    return loop.Run(first);
}

} // namespace
} // namespace doc_screen

// Runs the loop with the menus and masks already in force; Launch is the path that sets these up.
int DocEditLoop(int first)
{
    doc_screen::EditLoop loop;
    return loop.Run(first);
}

// While RUN2D1 is the open document, EXIT and QUIT do not end the loop; only the setup does, and
// the answer is then KEY_CTRL_SETUP.
int DocScreenRun()
{
    return doc_screen::Launch("RUN2D1", kDocRunMenus, 6);
}

int DocNotesRun(int, std::uint16_t)
{
    return doc_screen::Launch("TEXT1", kDocNotesMenus, 5);
}
