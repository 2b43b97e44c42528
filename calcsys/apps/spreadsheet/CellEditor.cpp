// The sheet's cell editor on line 7 with its reference-grabbing pointer, the
// paste mode of CUT and COPY, and the sequence dialog (SEQ).
#include "calcsys/apps/spreadsheet/SheetScreen.h"

#include "calcsys/shell/TextLines.h"
#include "calcsys/apps/spreadsheet/CellFormulas.h"
#include "calcsys/apps/spreadsheet/FormulaReferences.h"
#include "calcsys/apps/spreadsheet/SheetRecalc.h"
#include "calcsys/eval/StatementInterpreter.h"
#include "calcsys/shell/TextLine.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FuncMemoryPopups.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/InputLines.h"
#include "calcsys/shell/KeyMenuSets.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/LineEditor.h"
#include "calcsys/shell/MessageTables.h"
#include "calcsys/shell/ScreenResults.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/shell/TokenNames.h"
#include "calcsys/stat/apps/CellRangeText.h"
#include "calcsys/stat/apps/StatSettingScreens.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace cell_editor {
namespace {

using namespace menu_item;

// kCodeSet, kCodePaste and kCodeExeItem are put on function keys by the menu records below; the
// key loops compare the key from GetKey with these codes, so a code changed here changes in both
// places.
constexpr int kCodeGrab = kCellEditGrabCode;
constexpr int kCodeSet = 32;
constexpr int kCodePaste = 49;
constexpr int kCodeExeItem = 1;
// The jump codes run from 23 to 27 without a gap. GrabReference passes that whole range to
// JumpCommand, which tests 24, 25 and 26 as plain numbers, as kGrabMenu does.
constexpr int kCodeGoTo = 23;
constexpr int kCodeBotRight = 27;
constexpr int kMaxText = kFormulaTextLimit;
// A two-byte token: SeqText writes its high byte first, and SeqFields starts at index 2 to step
// over it.
constexpr unsigned kSeqToken = 0x7F2C;
// Five text fields, items 0 to 4, and the first target cell as item 5.
constexpr int kSeqItems = 6;

char* Sheet() { return SheetEvalSheetName(); }

const MenuRecord kGrabMenu = {
    {Ctl(972, kCodeSet), Ctl(964, 23), Ctl(965, 24), Ctl(966, 25), Ctl(967, 26), Ctl(968, 27)}};
const MenuRecord kPasteMenu = {{Ctl(969, kCodePaste), None, None, None, None, None}};
const MenuRecord kExeMenu = {{None, None, None, None, None, Ctl(388, kCodeExeItem)}};

// The keys EditCell hands on to EditLineKey. A key that is neither here, nor in its switch, nor a
// function memory key has no effect on the line.
bool IsEditingKey(int key)
{
    return key == KEY_CTRL_AC || key == KEY_CTRL_LEFT || key == KEY_CTRL_RIGHT || key == KEY_CTRL_DEL ||
           key == KEY_CTRL_PASTE || key == KEY_CTRL_CLIP_LEFT || key == KEY_CTRL_CLIP_RIGHT;
}

// FMEM_COMMAND_NONE marks a key that is no function memory key, and EditCell then ignores it.
int FuncMemoryCommandOf(int key)
{
    switch (key) {
    case KEY_CTRL_FMEM_LIST: return FMEM_COMMAND_LIST;
    case KEY_CTRL_FMEM_STORE: return FMEM_COMMAND_STORE;
    case KEY_CTRL_FMEM_RECALL: return FMEM_COMMAND_RECALL;
    default: return FMEM_COMMAND_NONE;
    }
}

// An arrow within A1:Z999 (lowest column and row given: 0 lets the cursor
// stand on the row numbers or the column letters).
void MoveCursor(SheetCursor* c, int key, int lowColumn, int lowRow)
{
    // On the row numbers up and down walk the rows, on the column letters
    // left and right walk the columns; the corner is never reached, as only
    // one of the two lowest values is 0.
    switch (key) {
    case KEY_CTRL_RIGHT:
        if (c->cursorColumn < kSheetColumns)
            ++c->cursorColumn;
        break;
    case KEY_CTRL_LEFT:
        if (c->cursorColumn > lowColumn)
            --c->cursorColumn;
        break;
    case KEY_CTRL_DOWN:
        if (c->cursorRow < kSheetRows)
            ++c->cursorRow;
        break;
    case KEY_CTRL_UP:
        if (c->cursorRow > lowRow)
            --c->cursorRow;
        break;
    default: break;
    }
    // The switch changes only the cursor's own column and row; the shown window is left to this
    // call, which also runs when a limit stopped the step.
    FollowSheetCursor(c);
}

bool IsArrow(int key)
{
    return key == KEY_CTRL_RIGHT || key == KEY_CTRL_LEFT || key == KEY_CTRL_DOWN || key == KEY_CTRL_UP;
}

// GO, TOP-up, TOP-left, BOT-down and BOT-right on a cursor.
void JumpCommand(SheetCursor* c, int code)
{
    // TOP and BOT set the cursor and the window's origin together, so the target is in view
    // without a search for the right scroll.
    switch (code) {
    case kCodeGoTo: GoToCell(c, 0); break;
    case 24: c->topRow = c->cursorRow = 1; break;
    case 25: c->leftColumn = c->cursorColumn = 1; break;
    case 26:
        c->cursorRow = kSheetRows;
        // The last full window: with 999 rows and, say, 5 of them shown, the top row becomes 995
        // and rows 995 to 999 fill the screen.
        c->topRow = kSheetRows - kSheetShownRows + 1;
        break;
    case kCodeBotRight:
        c->cursorColumn = kSheetColumns;
        c->leftColumn = kSheetColumns - kSheetShownColumns + 1;
        break;
    default: break;
    }
}

void DrawEditLine(const TokByte* text, int* scroll, int position)
{
    // The scroll start is worked out from the position first, and the redraw may return a
    // different one; the caller's scroll takes the final value.
    ClearTextLine(7);
    *scroll = EditScrollStart(1, kEditLineLastColumn, text, position);
    *scroll = EditRedrawLine(text, *scroll, position, 1, 7);
}

void Redraw(const SheetCursor* cursor, int selecting)
{
    char line[kSheetLineTextSize] = {};
    complex_bcd value{};
    DrawSheet(cursor, 0, 0, line, &value);
    DrawSheetMarks(cursor, selecting);
}

// Inserts the text at the position; a line past 255 bytes is cut after the
// last whole token that fits, so no lead byte is left alone at the end.
void InsertCutAtTokens(TokByte* text, int* position, const std::string& insert)
{
    const int length = static_cast<int>(TokByteLength(text));
    // The joined line may be longer than text can hold, so it is built in a vector and cut before
    // it is copied back.
    std::vector<TokByte> joined(text, text + *position);
    joined.insert(joined.end(), insert.begin(), insert.end());
    joined.insert(joined.end(), text + *position, text + length);
    joined.push_back(0);
    int kept = 0;
    // Counting whole tokens from the start means the cut falls on the end of the joined line: an
    // insertion in the middle pushes out the old tail. With a limit of 255, 250 one-byte tokens
    // and "A1:B12" added at the end make 256 bytes, of which 255 are kept, and the position is
    // held at 255.
    while (joined[static_cast<std::size_t>(kept)] != 0) {
        const int bytes = EditTokenBytes(joined.data(), kept);
        if (kept + bytes > kMaxText)
            break;
        kept += bytes;
    }
    // kept can reach kMaxText and a zero follows it, so text must have room for kMaxText + 1
    // bytes.
    std::memcpy(text, joined.data(), static_cast<std::size_t>(kept));
    text[kept] = 0;
    *position = std::min(*position + static_cast<int>(insert.size()), kept);
    // A position inside a token that was cut moves to the token's start.
    if (*position < kept && *position > 0 && EditPrevToken(text, *position) + EditTokenBytes(text, EditPrevToken(text, *position)) != *position)
        *position = EditPrevToken(text, *position);
}

void MoveAfterCommit(SheetCursor* cursor)
{
    // The setting 1 moves right, other values move down. At the last column or row the cursor
    // stays where it is rather than wrapping.
    if (SetupGet(SETUP_SHEET_MOVE) == 1) {
        if (cursor->cursorColumn < kSheetColumns)
            ++cursor->cursorColumn;
    } else if (cursor->cursorRow < kSheetRows) {
        ++cursor->cursorRow;
    }
    FollowSheetCursor(cursor);
}

// Values, strings and formulas are cleared by separate calls. Commit clears the three kinds before
// it stores one, so that nothing of another kind stays behind in the cell.
void ClearCell(int column, int row)
{
    SheetClearValues(Sheet(), column, row, 1);
    SheetClearStrings(Sheet(), column, row, 1);
    SheetClearFormulas(Sheet(), column, row, 1);
}

// kCommitted also follows a memory error: the box has been shown, and EditCell moves on as after a
// stored entry. kEditOn is returned only before the cell is touched, so its old contents are still
// there.
constexpr int kCommitted = 0;
constexpr int kEditOn = 1;

// EXE on a non-empty line: kCommitted, or kEditOn when editing goes on
// (position moved to the fault).
int Commit(TokByte* text, int* position, const SheetCursor* cursor)
{
    const int column = cursor->cursorColumn, row = cursor->cursorRow;
    // Starts the error note afresh; the call with 1 at the end then reads the first error noted
    // during this commit.
    NoteFirstError(0, 0);
    SheetMaskStates(Sheet(), 0);
    BreakEnable();
    // Class 1 is evaluated now and its result stored, class 2 is stored as a formula to be
    // calculated again later, and anything else is stored as text.
    switch (ClassifyCellInput(text)) {
    case 1: {
        const TokByte* read = text;
        complex_bcd result{};
        int ok = 0;
        {
            // Automatic calculation is off only inside this block, while the entry is evaluated.
            // AutoCalcOn below must see the user's setting again, which is why ok and result are
            // declared outside.
            AutoCalcOverride off(false);
            ok = EvaluateTypedEntry(&read, 2, &result);
        }
        // The evaluation can report success and still deliver an error value, so both signs are
        // checked.
        const unsigned code = ValueErrorCode(&result);
        if (code != 0)
            ok = 0;
        // An entry that refers to a text cell copies the text: "B1" typed where B1 holds a string
        // stores that string.
        if (!ok && code == kErrTextCell) {
            const TokByte* at = text;
            CellRef source{};
            const TokByte* string = nullptr;
            // The string is copied before ClearCell, as the pointer leads into the sheet's storage
            // and the source may be the very cell about to be cleared. Without a string found, the
            // copy stays an empty text.
            std::vector<TokByte> copy{0};
            if (ParseCellReference(&source, &at) && SheetGetString(Sheet(), source.column, source.row, &string) &&
                string != nullptr)
                copy.assign(string, string + TokByteLength(string) + 1);
            ClearCell(column, row);
            if (SheetSetString(Sheet(), column, row, copy.data()) != 0) {
                NoteFirstError(kErrMemory, 0);
                ShowErrorBox(kErrMemory);
                return kCommitted;
            }
        } else if (!ok) {
            // Text met inside a calculation is shown as a syntax error; other codes are shown as
            // they are.
            ShowErrorBox(code == kErrTextInFormula ? kErrSyntax : static_cast<int>(code));
            // read stands where the evaluation stopped, and the cursor goes to the token before
            // it: a stop at offset 3 in one-byte tokens gives position 2. The limit to the text's
            // length keeps the step back within the line.
            const int stopped = static_cast<int>(read - text);
            *position = EditPrevToken(text, std::min<int>(stopped, static_cast<int>(TokByteLength(text))));
            return kEditOn;
        } else if (ValueIsComplex(&result) == 1) {
            ShowErrorBox(kErrMath);
            return kEditOn;
        } else {
            // Cleared only after the evaluation has succeeded, since the entry may read this same
            // cell, as "A1+1" typed in A1 does.
            ClearCell(column, row);
            if (SheetSetValue(Sheet(), column, row, &result) != 0) {
                ShowErrorBox(kErrMemory);
                return kCommitted;
            }
        }
        if (AutoCalcOn())
            RecalcSheet(0);
        break;
    }
    case 2: {
        // A formula that ends after its first byte has nothing to calculate; it is refused before
        // the cell is cleared.
        if (text[1] == 0) {
            ShowErrorBox(kErrMath);
            return kEditOn;
        }
        ClearCell(column, row);
        if (SheetSetFormula(Sheet(), column, row, text) != 0) {
            ShowErrorBox(kErrMemory);
            return kCommitted;
        }
        if (AutoCalcOn()) {
            RecalcSheet(0);
        } else {
            // With automatic calculation off, just the edited cell is calculated, so that it has a
            // result to show while its dependents wait.
            complex_bcd result{};
            EvalFormulaCell(&result, {static_cast<std::int16_t>(column), static_cast<std::int16_t>(row)}, 0);
            SheetMaskStates(Sheet(), 0);
        }
        break;
    }
    default: {
        ClearCell(column, row);
        // A leading apostrophe is stored as a quotation mark, so 'abc is kept as "abc; the mark
        // stays part of the stored string.
        if (text[0] == '\'')
            text[0] = '"';
        if (SheetSetString(Sheet(), column, row, text) != 0) {
            ShowErrorBox(kErrMemory);
            return kCommitted;
        }
        if (AutoCalcOn())
            RecalcSheet(0);
        break;
    }
    }
    // An error noted in the recalculation does not undo the entry: it is shown, and the commit
    // still counts as done.
    if (const std::uint32_t first = NoteFirstError(0, 1); first != 0)
        ShowErrorBox(static_cast<int>(first));
    return kCommitted;
}

} // namespace
} // namespace cell_editor

// Edits a private copy of the cell's contents and touches the sheet only through Commit on EXE.
// Returns 0 after EXE, with the cursor moved on, and kScreenExit or kScreenQuit when the line is
// dropped.
int EditCell(int startedByCharacter, int firstKey, SheetCursor* cursor, int cellFlags)
{
    using namespace cell_editor;
    SheetMenuScope menus(kCellFormulaMenus, 3, GetKeyMenuMask());
    SetShiftMenuSet(0);
    TokByte text[kMaxText + 1] = {};
    int position = 0, scroll = 0;
    const int column = cursor->cursorColumn, row = cursor->cursorRow;
    if (startedByCharacter) {
        // A character starts an empty line, so the old contents are replaced rather than extended;
        // they stay in the sheet until EXE.
        position = EditInsertCodeInMode(text, kMaxText, 0, static_cast<unsigned>(firstKey), INSERT_MODE_INSERT);
    } else {
        const TokByte* stored = nullptr;
        // The formula is tried first and the value last, so a formula cell opens with its formula
        // and not with its result.
        if ((cellFlags & kSheetFormula) && SheetGetFormula(Sheet(), column, row, &stored) && stored != nullptr) {
            std::memcpy(text, stored, TokByteLength(stored) + 1);
        } else if ((cellFlags & kSheetString) && SheetGetString(Sheet(), column, row, &stored) && stored != nullptr) {
            std::memcpy(text, stored, TokByteLength(stored) + 1);
        } else {
            complex_bcd value{};
            // A missing value or an error value leaves the line empty.
            if (SheetGetValue(Sheet(), column, row, &value, 0) && ValueErrorCode(&value) == 0) {
                std::uint8_t edit[64] = {};
                ValueToEditText(&value, edit);
                // The copy may leave out the terminating zero; the zeros text was filled with end
                // the line.
                std::memcpy(text, edit, std::min<std::size_t>(std::strlen(reinterpret_cast<char*>(edit)), 45));
            }
        }
    }
    for (;;) {
        DrawEditLine(text, &scroll, position);
        DrawMenuBar();
        std::int32_t key = 0;
        // A return of 1 means key is a character to insert; otherwise it is a control key or a
        // menu code.
        if (GetKey(&key) == 1) {
            if (key == 0x0D || key == 0x0E)
                continue;
            position = EditInsertCode(text, kMaxText, position, static_cast<unsigned>(key));
            continue;
        }
        switch (key) {
        case KEY_CTRL_EXE:
            // EXE on an empty line skips Commit: the cell keeps its contents and only the cursor
            // moves.
            if (text[0] != 0 && Commit(text, &position, cursor) == kEditOn)
                continue;
            MoveAfterCommit(cursor);
            return 0;
        case KEY_CTRL_EXIT:
            ClearTextLine(7);
            return kScreenExit;
        case KEY_CTRL_QUIT:
            return kScreenQuit;
        case kCodeGrab:
            // A full line does not open the pointer, as nothing could be added. A return of 0
            // covers both an inserted reference and a cancelled one, since the text and position
            // are changed in place.
            if (static_cast<int>(TokByteLength(text)) < kMaxText &&
                GrabReference(cursor, text, &scroll, &position) == kScreenQuit)
                return kScreenQuit;
            continue;
        case KEY_CTRL_XTT:
            position = EditInsertCode(text, kMaxText, position, SetupGraphVariable());
            continue;
        default: break;
        }
        if (IsEditingKey(key)) {
            int k = key;
            EditLineKey(text, kMaxText, &scroll, &position, &k, 1, 7);
        } else if (const int command = FuncMemoryCommandOf(key); command != FMEM_COMMAND_NONE) {
            std::int32_t at = position;
            if (FuncMemoryPopup(command, text, &at, kMaxText) == kScreenQuit)
                return kScreenQuit;
            position = at;
        }
    }
}

int GrabReference(const SheetCursor* cursor, TokByte* text, int* scroll, int* position)
{
    using namespace cell_editor;
    // The clip key starts a range here instead of a clip selection.
    SheetMenuScope menus(&kGrabMenu, 1, static_cast<std::uint16_t>(GetKeyMenuMask() | KEY_MASK_CLIP));
    // The pointer moves on a copy, so the cell being edited stays the target of the later commit.
    // A start on the row numbers or column letters is moved to the first column or row, as those
    // have no cell name.
    SheetCursor grab = *cursor;
    grab.selectionActive = 0;
    grab.markShown = 0;
    grab.cursorShown = 1;
    if (grab.cursorColumn < 1)
        grab.cursorColumn = 1;
    if (grab.cursorRow < 1)
        grab.cursorRow = 1;
    bool ranging = false;
    for (;;) {
        // The moving end of the range follows the pointer, also after a jump from the menu; the
        // anchor stays until the clip key is pressed again.
        if (ranging) {
            grab.endColumn = grab.cursorColumn;
            grab.endRow = grab.cursorRow;
        }
        grab.selectionActive = ranging ? 1 : 0;
        Redraw(&grab, ranging ? 1 : 0);
        // Drawing works on a copy of the scroll, so leaving without an insertion gives the editor
        // its own scroll back.
        int s = *scroll;
        DrawEditLine(text, &s, *position);
        DrawMenuBar();
        std::int32_t key = 0;
        if (GetKey(&key) == 1)
            continue;
        if (IsArrow(key)) {
            MoveCursor(&grab, key, 1, 1);
            continue;
        }
        switch (key) {
        case KEY_CTRL_CLIP:
            ranging = true;
            grab.anchorColumn = grab.cursorColumn;
            grab.anchorRow = grab.cursorRow;
            continue;
        case KEY_CTRL_EXE:
        case kCodeSet: {
            char name[16] = {};
            std::string insert;
            // The corners are ordered before they are named: a range begun at C5 and ended at A2
            // is inserted as "A2:C5". The first name is taken into insert before the buffer is
            // used again for the second.
            if (ranging) {
                CellRange r{{grab.anchorColumn, grab.anchorRow}, {grab.cursorColumn, grab.cursorRow}};
                OrderCellRange(&r);
                CellNameText(r.first.column, r.first.row, name);
                insert = std::string(name) + ":";
                CellNameText(r.last.column, r.last.row, name);
                insert += name;
            } else {
                CellNameText(grab.cursorColumn, grab.cursorRow, name);
                insert = name;
            }
            InsertCutAtTokens(text, position, insert);
            *scroll = EditScrollStart(1, kEditLineLastColumn, text, *position);
            return 0;
        }
        case KEY_CTRL_EXIT:
            // The first EXIT only drops the range and keeps the pointer; a second one goes back to
            // the editor.
            if (ranging) {
                ranging = false;
                continue;
            }
            return 0;
        case KEY_CTRL_QUIT:
            return kScreenQuit;
        default:
            if (key >= kCodeGoTo && key <= kCodeBotRight) {
                JumpCommand(&grab, key);
                FollowSheetCursor(&grab);
            }
            continue;
        }
    }
}

// Marks the source block, then lets the cursor choose targets until a key or a finished cut ends
// the mode. Only mode 2 leaves after a paste without a copy error; other modes stay, so the block
// can be pasted again. *error is written only when an error is shown, so the caller must set it
// beforehand.
int PasteMode(SheetCursor* cursor, int source, int mode, int* error)
{
    using namespace cell_editor;
    SheetMenuScope menus(&kPasteMenu, 1, 0x27);
    // Column 0 is the row numbers and row 0 the column letters; from there a source of 2 stands
    // for the whole row or column.
    const bool wholeRow = source == 2 && cursor->cursorColumn == 0;
    const bool wholeColumn = source == 2 && cursor->cursorRow == 0;
    if (wholeRow) {
        cursor->markFirstColumn = 1;
        cursor->markLastColumn = kSheetColumns;
        cursor->markFirstRow = cursor->markLastRow = cursor->cursorRow;
    } else if (wholeColumn) {
        cursor->markFirstRow = 1;
        cursor->markLastRow = kSheetRows;
        cursor->markFirstColumn = cursor->markLastColumn = cursor->cursorColumn;
    } else if (source == 3) {
        cursor->markFirstColumn = cursor->anchorColumn;
        cursor->markFirstRow = cursor->anchorRow;
        cursor->markLastColumn = cursor->endColumn;
        cursor->markLastRow = cursor->endRow;
        // The selection has been taken over as the mark, which stays in place while the cursor
        // moves away to the target.
        cursor->selectionActive = 0;
    } else {
        cursor->markFirstColumn = cursor->markLastColumn = cursor->cursorColumn;
        cursor->markFirstRow = cursor->markLastRow = cursor->cursorRow;
    }
    cursor->markShown = 1;
    for (;;) {
        Redraw(cursor, 0);
        DrawMenuBar();
        std::int32_t key = 0;
        if (GetKey(&key) == 1)
            continue;
        if (IsArrow(key)) {
            // Only a whole row may be aimed from the row numbers, and only a whole column from the
            // column letters, so at most one of the two low limits is 0.
            MoveCursor(cursor, key, wholeRow ? 0 : 1, wholeColumn ? 0 : 1);
            continue;
        }
        if (key == KEY_CTRL_EXIT)
            return kScreenExit;
        if (key == KEY_CTRL_QUIT)
            return kScreenQuit;
        if (key != kCodePaste)
            continue;
        // A selection may have been drawn backwards; the size taken from last minus first below
        // needs ordered corners.
        CellRange block{{cursor->markFirstColumn, cursor->markFirstRow}, {cursor->markLastColumn, cursor->markLastRow}};
        OrderCellRange(&block);
        // A cursor on the row numbers or column letters aims at the first column or row.
        const CellRef target{static_cast<std::int16_t>(cursor->cursorColumn == 0 ? 1 : cursor->cursorColumn),
                             static_cast<std::int16_t>(cursor->cursorRow == 0 ? 1 : cursor->cursorRow)};
        // The whole block must fit before a cell is written. A whole row of 26 columns fits only
        // from column 1: aimed at column 2 it would end at 2 + 26 - 1 = 27. After the error the
        // mode goes on, so another target can be chosen.
        if (target.column + block.last.column - block.first.column > kSheetColumns ||
            target.row + block.last.row - block.first.row > kSheetRows) {
            *error = kErrRange;
            ShowErrorBox(kErrRange);
            continue;
        }
        BreakEnable();
        const int copied = CopyBlock(target, block.first, block.last, mode);
        // A break ends the mode at once, without the recalculation; other copy errors go on to it
        // below.
        if (copied == kErrBreak) {
            *error = kErrBreak;
            ShowErrorBox(kErrBreak);
            cursor->markShown = 0;
            return kScreenExe;
        }
        std::uint32_t recalc = 0;
        if (AutoCalcOn()) {
            NoteFirstError(0, 0);
            SheetMaskStates(Sheet(), 0);
            BreakEnable();
            recalc = RecalcSheet(0);
        }
        // A copy error is shown in preference to one from the recalculation, so one paste shows at
        // most one box here.
        if (const int shown = copied != 0 ? copied : static_cast<int>(recalc); shown != 0) {
            *error = shown;
            ShowErrorBox(shown);
        }
        if (mode == 2 && copied == 0) {
            cursor->markShown = 0;
            return kScreenExe;
        }
    }
}

namespace cell_editor {
namespace {

// In the order of the fields in the "Seq(" text, with the start cell last. Each label is nine
// characters wide, so the contents begin in column 10.
const char* const kSeqLabels[kSeqItems] = {" Expr   :", " Var    :", " Start  :", " End    :", " Incre  :",
                                           "1st Cell:"};

// The five fields of the "Seq(" text.
std::vector<std::vector<TokByte>> SeqFields(const std::vector<TokByte>& seq)
{
    std::vector<std::vector<TokByte>> fields(1);
    // Steps by whole tokens, so that the second byte of a token is not mistaken for a comma.
    for (std::size_t i = 2; i < seq.size() && seq[i] != 0; i += static_cast<std::size_t>(EditTokenBytes(seq.data(), static_cast<int>(i)))) {
        // Only the first four commas separate fields: "X,X,1,5,2" gives X, X, 1, 5 and 2, while a
        // further comma stays inside the fifth field.
        if (seq[i] == ',' && fields.size() < 5) {
            fields.emplace_back();
            continue;
        }
        const int bytes = EditTokenBytes(seq.data(), static_cast<int>(i));
        fields.back().insert(fields.back().end(), seq.begin() + static_cast<long>(i),
                             seq.begin() + static_cast<long>(i) + bytes);
    }
    // Callers index fields 0 to 4 directly, so missing ones are added as empty.
    fields.resize(5);
    return fields;
}

// The reverse of SeqFields: the token, the fields joined by commas and a zero, with no closing
// bracket. Five empty fields give 2 + 4 + 1 = 7 bytes.
std::vector<TokByte> SeqText(const std::vector<std::vector<TokByte>>& fields)
{
    std::vector<TokByte> seq{static_cast<TokByte>(kSeqToken >> 8), static_cast<TokByte>(kSeqToken & 0xFF)};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            seq.push_back(',');
        seq.insert(seq.end(), fields[i].begin(), fields[i].end());
    }
    seq.push_back(0);
    return seq;
}

void DrawSequence(const std::vector<TokByte>& seq, CellRef start, int current)
{
    char title[32] = {};
    ClearTextLines(1, 7);
    LocateText(1, 1);
    PrintText(GetMessage(631, title));
    const std::vector<std::vector<TokByte>> fields = SeqFields(seq);
    for (int i = 0; i < kSeqItems; ++i) {
        LocateText(1, i + 2);
        PrintText(kSeqLabels[i], i == current);
        char shown[64] = {};
        if (i < 5) {
            std::vector<TokByte> field = fields[static_cast<std::size_t>(i)];
            // The fields carry no terminating zero, so one is added to the copy before it is
            // converted.
            field.push_back(0);
            // Column 10 to the last column is the last column less 9 places.
            TokensToField(field.data(), shown, kEditLineLastColumn - 9);
        } else {
            CellRefToText(&start, shown);
        }
        LocateText(10, i + 2);
        PrintText(shown);
    }
}

} // namespace
} // namespace cell_editor

// Keeps the five fields as one "Seq(" text, which is split for drawing and editing and evaluated
// as it stands on EXE. Returns 0 once the list has been handed to the sheet, or kScreenExit or
// kScreenQuit with the sheet unchanged.
int SequenceDialog(CellRef start)
{
    using namespace cell_editor;
    SheetMenuScope menus(&kExeMenu, 1, 0x20);
    std::vector<TokByte> seq = SeqText(std::vector<std::vector<TokByte>>(5));
    int current = 0;
    for (;;) {
        DrawSequence(seq, start, current);
        DrawMenuBar();
        std::int32_t key = 0;
        const bool character = GetKey(&key) == 1;
        if (!character) {
            switch (key) {
            // Adding 5 modulo 6 steps back without a negative number: from item 0 it gives 5.
            case KEY_CTRL_UP: current = (current + kSeqItems - 1) % kSeqItems; continue;
            case KEY_CTRL_DOWN: current = (current + 1) % kSeqItems; continue;
            case KEY_CTRL_EXIT: return kScreenExit;
            case KEY_CTRL_QUIT: return kScreenQuit;
            case KEY_CTRL_EXE:
            case kCodeExeItem: {
                const TokByte* read = seq.data();
                complex_bcd result{};
                BreakEnable();
                // As in Commit, a failed evaluation and an error value both count; the dialog
                // stays open with its fields intact.
                if (EvaluateTypedEntry(&read, 4, &result) == 0 || ValueErrorCode(&result) != 0) {
                    const unsigned code = ValueErrorCode(&result);
                    const bool text = code == kErrTextInFormula || code == kErrTextCell;
                    ShowErrorBox(text ? kErrSyntax : static_cast<int>(code));
                    continue;
                }
                // List 253 carries the sequence from the evaluation to the sheet, so it must be
                // assigned before SheetPutList reads it.
                if (const int rc = ListAssign(253, 0, &result.re); rc != 0) {
                    ShowErrorBox(rc);
                    continue;
                }
                if (SheetPutList(Sheet(), 253, 0, start.column, start.row) != 0)
                    ShowErrorBox(kErrMemory);
                return 0;
            }
            // These two keys leave the switch to open the current item: the right arrow with its
            // old contents, the variable key as if X had been typed.
            case KEY_CTRL_RIGHT:
            case KEY_CTRL_XTT: break;
            default: continue;
            }
        }
        const bool typed = character || key == KEY_CTRL_XTT;
        const int first = key == KEY_CTRL_XTT ? 'X' : key;
        // The start cell is not part of the "Seq(" text and has its own input. last is only there
        // to fill the range argument; start takes the result.
        if (current == 5) {
            CellRef last = start;
            const int r = InputCellRange(kCellTextCell, typed, typed ? first : 0, &start, &last, 10, 7, kSeqLabels[5]);
            if (r == KEY_CTRL_QUIT)
                return kScreenQuit;
            if (r == KEY_CTRL_EXE)
                current = 0;
            continue;
        }
        std::vector<std::vector<TokByte>> fields = SeqFields(seq);
        // Runs again only when the joined text is too long. text is made anew each time, so the
        // field reopens from its old contents or the first typed key, not from the refused text.
        for (;;) {
            TokByte text[kMaxText + 1] = {};
            if (!typed) {
                const std::vector<TokByte>& old = fields[static_cast<std::size_t>(current)];
                std::copy(old.begin(), old.end(), text);
            }
            complex_bcd unused{};
            const int r = InputValueLine(typed, typed ? first : KEY_CTRL_RIGHT, current + 2, &unused, text, kMaxText,
                                         kSeqLabels[current], (3 << INPUT_CHARSET_SHIFT) | INPUT_NO_EVALUATION);
            if (r == kScreenQuit)
                return kScreenQuit;
            if (r != INPUT_ACCEPTED)
                break;
            fields[static_cast<std::size_t>(current)].assign(text, text + TokByteLength(text));
            const std::vector<TokByte> joined = SeqText(fields);
            // The size counts the terminating zero, so the tokens themselves may take at most
            // kMaxText - 1 bytes.
            if (joined.size() > kMaxText)
                continue; // too long: back into the field
            seq = joined;
            // An accepted field leads to the next item, and after the increment to the start cell.
            current = (current + 1) % kSeqItems;
            break;
        }
    }
}
