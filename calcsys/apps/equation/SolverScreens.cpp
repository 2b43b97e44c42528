// The equation solver: one stored equation (EQU_SOLV, a token string in
// main), its letter variables with their values, the search bounds
// (EQSLVLMT in "@EQUA"), the result screen and the recall of a graph
// function as the equation.
#include "calcsys/apps/equation/EquationApp.h"
#include "calcsys/apps/equation/EquationScreens.h"

#include "calcsys/shell/TextLines.h"
#include "calcsys/eval/apps/ScreenScope.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/RangeItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/apps/equation/EquationFrontEnds.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FuncMemoryPopups.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/GraphFuncList.h"
#include "calcsys/shell/InputLines.h"
#include "calcsys/shell/KeyMenuSets.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/LineEditor.h"
#include "calcsys/shell/MessageTables.h"
#include "calcsys/shell/NumberDisplay.h"
#include "calcsys/shell/NumberFields.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/ScreenResults.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/shell/TokenNames.h"

#include <cstring>
#include <string>

namespace solver_screens {

namespace {

using namespace menu_item;

// Keeps one equation as tokens in a memory item and lets the user edit it, set its variables and
// bounds, and solve for the variable under the cursor. EquationSolverScreen owns a SolverState and
// sends each key to the equation editor, the value input or the solving step. ParseSolverEquation
// derives the rows from the equation, and Reload must run after the stored equation changes so
// that the two agree. Variable values and bounds are not held in the state but read from
// calculator memory when needed. The editing and solving helpers answer false when the whole
// screen is to be left.
constexpr std::uint16_t kSolverMask = 0x66;
constexpr int kTimeOut = 29;
constexpr int kColumns = 21;
constexpr int kShownRows = 6;
// "Eq:" takes 3 columns, so 18 for the field fills the 21 of the line, and editing starts at
// column 4.
constexpr int kFieldWidth = 18;
constexpr int kFieldBuffer = 64;
constexpr int kEquationStart = 4;
constexpr unsigned kLetterR = 0xCD;
constexpr unsigned kLetterTheta = 0xCE;
// The two bound rows share the row list with the variables' token codes. Lower-case tags cannot
// collide with them, because IsLetter accepts only A to Z, 0xCD and 0xCE.
constexpr unsigned char kLowerTag = 'l';
constexpr unsigned char kUpperTag = 'u';
constexpr unsigned char kParametricSeparator = 0xF6;
constexpr int kMsgGraphFunc = 237;
constexpr int kMsgRetry = 411;
const char kEquationItem[] = "EQU_SOLV";
const char kEquationFolder[] = "@EQUA";
const char kLimitItem[] = "EQSLVLMT";

enum : int {
    kCmdRecall = 1,
    kCmdDelete = 2,
    kCmdSolve = 3,
};

const MenuRecord kSolverMenu = {{Ctl(70, kCmdRecall), Ctl(56, kCmdDelete), None, None, None, Ctl(328, kCmdSolve)}};
const MenuRecord kEmptyMenu = {};
const MenuRecord kResultMenu = {{Ctl(697, 1), None, None, None, None, None}};

// True for the first byte of a two-byte token. Code that walks a text must step over both bytes,
// or it could take the second one for a terminator, a separator or a letter.
bool IsLeadByte(unsigned char b)
{
    return b == 0x7F || b == 0xE5 || b == 0xE6 || b == 0xE7 || b == 0xF7 || b == 0xF9;
}

// The complete list of one-byte tokens that an equation may contain; ParseSolverEquation answers a
// syntax error for anything else.
bool IsAllowed(unsigned char b)
{
    static const unsigned char kSingles[] = {0x0F, 0x28, 0x29, 0x2E, 0x3D, 0x81, 0x82, 0x83, 0x85, 0x86, 0x87,
                                             0x89, 0x8B, 0x91, 0x92, 0x93, 0x95, 0x96, 0x97, 0x99, 0x9B, 0xA1,
                                             0xA2, 0xA3, 0xA5, 0xA6, 0xA8, 0xA9, 0xB1, 0xB2, 0xB3, 0xB5, 0xB6,
                                             0xB8, 0xB9, 0xBB, 0xCD, 0xCE, 0xD0, 0xDE, 0xF8, 0xFA};
    if ((b >= 0x30 && b <= 0x39) || (b >= 'A' && b <= 'Z'))
        return true;
    return std::memchr(kSingles, b, sizeof kSingles) != nullptr;
}

bool IsLetter(unsigned char b)
{
    return (b >= 'A' && b <= 'Z') || b == kLetterR || b == kLetterTheta;
}

// Row 0 is the equation and row r from 1 to count is rows[r - 1], so code must check for row 0
// before indexing. offset is the number of rows scrolled off the top: rows offset + 1 to offset +
// 6 are on the screen.
struct SolverState {
    TokByte equation[kSolverEquationBytes];
    unsigned char rows[kSolverRowLimit];
    int count; // rows after the equation: the letters, Lower and Upper
    int row;
    int offset;
};

// Reads EQU_SOLV: at most 255 bytes, never half a two-byte token, always
// terminated (an image may bring it longer or without its terminator).
void LoadEquation(TokByte* out)
{
    // The zero fill supplies the terminator, since at most kSolverEquationBytes - 1 bytes are
    // copied over it. It also leaves an empty equation when the item is missing.
    std::memset(out, 0, kSolverEquationBytes);
    std::uint32_t size = 0;
    std::uint8_t* data = nullptr;
    if (McsPointerByKind(MCS_KIND_FMEM, kEquationItem, &size, &data) != MCS_OK || data == nullptr)
        return;
    const std::uint32_t limit = size < kSolverEquationBytes - 1 ? size : kSolverEquationBytes - 1;
    std::uint32_t i = 0;
    while (i < limit && data[i] != 0) {
        const std::uint32_t step = IsLeadByte(data[i]) ? 2 : 1;
        // A two-byte token that would cross the limit is left out whole: with a limit of 255 and i
        // at 254, the copy ends after 254 bytes.
        if (i + step > limit)
            break;
        std::memcpy(out + i, data + i, step);
        i += step;
    }
}

// Rebuilds everything that depends on the stored equation. An equation that does not parse gets no
// rows, so only the equation line can be selected. The cursor goes back to the top; callers that
// want to keep it save row and offset first and check the row against the new count.
void Reload(SolverState* s)
{
    LoadEquation(s->equation);
    s->count = 0;
    if (ParseSolverEquation(s->equation, s->rows, &s->count) != 0)
        s->count = 0;
    MakeSolverVariablesReal(s->rows, s->count);
    s->row = 0;
    s->offset = 0;
}

// The name of a letter as the screens print it: the token's display text
// (theta is a two-byte character).
std::string LetterName(unsigned char letter)
{
    char text[kTokenTextBytes] = {};
    return TokenToText(letter, text);
}

std::string ValueText(const complex_bcd* value, bool wide)
{
    char text[kNumberTextBufferSize] = {};
    if (wide)
        FormatValueWide(value, text);
    else
        FormatValueDefault(value, text);
    return text;
}

// Builds the text of one row from the current bound or variable. Drawing can also write: a
// variable that holds an error value is cleared in memory before it is shown.
std::string RowText(unsigned char tag)
{
    if (tag == kLowerTag || tag == kUpperTag) {
        oneside_bcd lower = {};
        oneside_bcd upper = {};
        EqSolveLimitGet(&lower, &upper);
        complex_bcd value = {};
        value.re = tag == kLowerTag ? lower : upper;
        return std::string(tag == kLowerTag ? " Lower=" : " Upper=") + ValueText(&value, false);
    }
    complex_bcd value = {};
    AlphaGet(tag, &value);
    if (ValueErrorCode(&value.re) != 0) {
        value = {};
        AlphaSet(tag, &value);
    }
    return "     " + LetterName(tag) + "=" + ValueText(&value, true);
}

void DrawEquationLine(const TokByte* equation, bool reversed)
{
    char field[kFieldBuffer] = {};
    TokensToField(equation, field, kFieldWidth);
    LocateText(1, 1);
    PrintTextWidth((std::string("Eq:") + field).c_str(), kColumns, reversed);
}

// The value input of a row (typed: the key is its first character; else
// the right key edits the current value). false on QUIT.
bool EditValueRow(SolverState* s, bool typed, int key)
{
    const unsigned char tag = s->rows[s->row - 1];
    const int line = s->row - s->offset + 1;
    oneside_bcd value = {};
    std::string prompt;
    if (tag == kLowerTag || tag == kUpperTag) {
        oneside_bcd lower = {};
        oneside_bcd upper = {};
        EqSolveLimitGet(&lower, &upper);
        value = tag == kLowerTag ? lower : upper;
        prompt = tag == kLowerTag ? " Lower=" : " Upper=";
    } else {
        complex_bcd letter = {};
        AlphaGet(tag, &letter);
        value = letter.re;
        // Only the real part is edited, so the flag that marks a complex value must not reach the
        // input.
        value.b[0] &= static_cast<std::uint8_t>(~kValueComplexFlag);
        prompt = "     " + LetterName(tag) + "=";
    }
    int answer = kScreenExit;
    {
        // Id 1 is the empty menu that EquationSolverScreen registered as its second record. The
        // inner block restores the previous menu before the answer is handled.
        PushMenuContext(1);
        const OnScopeExit menu([] { PopMenuContext(); });
        DrawMenuBar();
        answer = InputRealValue(typed, key, line, &value, prompt.c_str());
    }
    if (answer == kScreenQuit)
        return false;
    // An input that was left without being accepted changes nothing and keeps the solver screen
    // open.
    if (answer != INPUT_ACCEPTED)
        return true;
    if (tag == kLowerTag) {
        ShowErrorBox(EqSolveLimitSet(0, &value));
        ++s->row;
    } else if (tag == kUpperTag) {
        ShowErrorBox(EqSolveLimitSet(1, &value));
        // Upper is the last row, so the cursor stays on it instead of moving on. Reload resets the
        // position, which is why it is saved here and put back afterwards, with row 0 as the
        // fallback if the list became shorter.
        const int row = s->row;
        const int offset = s->offset;
        Reload(s);
        s->row = row <= s->count ? row : 0;
        s->offset = offset;
    } else {
        complex_bcd letter = {};
        letter.re = value;
        AlphaSet(tag, &letter);
        // A next row is sure to exist, because ParseSolverEquation puts Lower and Upper after the
        // last letter.
        ++s->row;
    }
    // Scrolls just far enough to show the new row: row 7 with offset 0 gives offset 1.
    if (s->row > s->offset + kShownRows)
        s->offset = s->row - kShownRows;
    return true;
}

bool LimitExists()
{
    std::uint32_t size = 0;
    return McsSelectByName(kEquationFolder, kLimitItem, &size) == MCS_OK;
}

// EXE on the edited equation: 1 stored, 0 editing goes on.
int StoreEquation(SolverState* s, const TokByte* text)
{
    // This must be asked before EqSolveLimitGet, so that a bounds item which appears during that
    // call can be removed again if the equation is refused.
    const bool hadLimit = LimitExists();
    oneside_bcd lower = {};
    oneside_bcd upper = {};
    if (int rc = EqSolveLimitGet(&lower, &upper); rc != 0) {
        ShowErrorBox(rc);
        return 0;
    }
    // The check fills local rows, so a refused edit leaves the rows on the screen as they were.
    unsigned char rows[kSolverRowLimit] = {};
    int count = 0;
    if (int rc = ParseSolverEquation(text, rows, &count); rc != 0) {
        ShowErrorBox(rc);
        if (!hadLimit)
            McsDeleteByName(kEquationFolder, kLimitItem);
        return 0;
    }
    McsDeleteByKind(MCS_KIND_FMEM, kEquationItem);
    const std::uint32_t length = static_cast<std::uint32_t>(std::strlen(reinterpret_cast<const char*>(text)));
    // The terminator is stored with the text: three one-byte tokens make an item of 4 bytes.
    if (CheckMemoryCode(McsCreateByKind(MCS_KIND_FMEM, kEquationItem, length + 1, text)) == 0)
        return 0;
    // Bounds set for the previous equation do not carry over to the new one.
    McsDeleteByName(kEquationFolder, kLimitItem);
    EqSolveLimitGet(&lower, &upper);
    Reload(s);
    // The cursor goes to the first variable; an equation without a letter would have been refused
    // above.
    s->row = 1;
    return 1;
}

// Any key other than list and store counts as recall, so callers must pass only the three function
// memory keys.
int FuncMemoryCommand(int key)
{
    if (key == KEY_CTRL_FMEM_LIST)
        return FMEM_COMMAND_LIST;
    return key == KEY_CTRL_FMEM_STORE ? FMEM_COMMAND_STORE : FMEM_COMMAND_RECALL;
}

// The line editor on the equation after "Eq:"; keep starts from the old
// text (or from start, a recalled function's text), else from the typed
// first code. The shown equation changes only when EXE stores the edit.
// false on QUIT.
bool EditEquation(SolverState* s, bool keep, unsigned first, const TokByte* start = nullptr)
{
    TokByte text[kSolverEquationBytes] = {};
    // The copy takes the full buffer size whatever the text's length, so start must point to at
    // least kSolverEquationBytes bytes.
    if (keep)
        std::memcpy(text, start != nullptr ? start : s->equation, sizeof text);
    int cursor = keep ? TokByteLength(text) : 0;
    int scroll = EditScrollStart(kEquationStart, kColumns, text, cursor);
    PushMenuContext(1);
    const OnScopeExit menu([] { PopMenuContext(); });
    // Scope guards run in reverse order: the cursor is switched off first, then the menu context
    // is closed, on whichever path the editor is left.
    const OnScopeExit hide([] { CursorOff(); });
    DrawMenuBar();
    ClearTextLines(1, 1);
    LocateText(1, 1);
    PrintText("Eq:");
    if (!keep && first != 0)
        cursor = EditInsertCode(text, kSolverEquationBytes - 1, cursor, first);
    bool quit = false;
    for (bool editing = true; editing;) {
        scroll = EditRedrawLine(text, scroll, cursor, kEquationStart, 1);
        std::int32_t code = 0;
        if (GetKey(&code) == 1) {
            cursor = EditInsertCode(text, kSolverEquationBytes - 1, cursor, static_cast<unsigned>(code));
            continue;
        }
        switch (code) {
        case KEY_CTRL_EXIT: editing = false; break;
        case KEY_CTRL_QUIT:
            quit = true;
            editing = false;
            break;
        case KEY_CTRL_EXE:
            // A refused equation keeps the loop running with the text intact, so the user can
            // correct it.
            if (StoreEquation(s, text) == 1)
                editing = false;
            break;
        case KEY_CTRL_XTT:
            cursor = EditInsertCode(text, kSolverEquationBytes - 1, cursor, SetupGraphVariable());
            break;
        case KEY_CTRL_FMEM_LIST:
        case KEY_CTRL_FMEM_STORE:
        case KEY_CTRL_FMEM_RECALL:
            FuncMemoryPopup(FuncMemoryCommand(code), text, &cursor, kSolverEquationBytes - 1);
            // The popup receives both the text and the cursor and may change them, so the old
            // scroll position no longer counts.
            scroll = EditScrollStart(kEquationStart, kColumns, text, cursor);
            break;
        case KEY_CTRL_LEFT:
        case KEY_CTRL_RIGHT:
        case KEY_CTRL_UP:
        case KEY_CTRL_DOWN:
        case KEY_CTRL_DEL:
        case KEY_CTRL_AC:
        case KEY_CTRL_INS:
        case KEY_CTRL_PASTE:
            EditLineKey(text, kSolverEquationBytes - 1, &scroll, &cursor, &code, kEquationStart, 1);
            break;
        default: break;
        }
    }
    // EXIT also answers true: the edit lived only in the local text and is simply discarded.
    return !quit;
}

// The characters that do not start a value input.
bool RefusedOnValueRow(std::int32_t code)
{
    // The entries are wider than a byte because some refused codes are two-byte tokens.
    static const std::int32_t kRefused[] = {0x20, 0x22, 0x2C, 0x5B, 0x5D, 0x3D, 0x7B, 0x7D, 0xC0, 0x7F40, 0x7F51};
    for (std::int32_t r : kRefused) {
        if (code == r)
            return true;
    }
    return false;
}

// EXE or F6 on a variable row: false when the result screen was left with QUIT.
bool SolveRow(SolverState* s)
{
    // Solving needs a variable row. On the equation or a bound the key does nothing, and true
    // keeps the screen open.
    if (s->row < 1 || s->row > s->count)
        return true;
    const unsigned char tag = s->rows[s->row - 1];
    if (tag == kLowerTag || tag == kUpperTag)
        return true;
    oneside_bcd lower = {};
    oneside_bcd upper = {};
    if (int rc = EqSolveLimitGet(&lower, &upper); rc != 0) {
        ShowErrorBox(rc);
        return true;
    }
    // The bounds must differ and be in order: Lower = 5 with Upper = 5 is refused just like Lower
    // = 6 with Upper = 5.
    if (RealIsLessEqual(&upper, &lower) == 1) {
        ShowErrorBox(kErrMath);
        return true;
    }
    if (SolverResultScreen(s->equation, tag) == 0)
        return false;
    const int row = s->row;
    const int offset = s->offset;
    Reload(s);
    s->row = row <= s->count ? row : 0;
    s->offset = offset;
    return true;
}

// The text of graph function n into the equation buffer: the whole text, or
// for part 0 and 1 the expression before or after the separator 0xF6. The
// item's own size bounds the reading (an image may bring a text without its
// terminator); at most 255 bytes are copied, never half a two-byte token.
void CopyFunctionText(int n, int part, TokByte* buffer)
{
    std::memset(buffer, 0, kSolverEquationBytes);
    const TokByte* text = GraphFuncGetText(n);
    if (text == nullptr)
        return;
    const std::uint32_t size = GraphFuncGetTextSize(n);
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
    while (end < size && text[end] != 0) {
        const std::uint32_t step = IsLeadByte(text[end]) ? 2 : 1;
        if (end + step > size)
            break;
        // Part 0 ends at the separator. Part 1 starts after it and then switches to -1, so a later
        // separator is no longer special. With a text of 6 one-byte tokens and the separator at
        // index 3, part 0 covers 0 to 2 and part 1 covers 4 to 5.
        if (part >= 0 && step == 1 && text[end] == kParametricSeparator) {
            if (part == 0)
                break;
            begin = end + 1;
            part = -1; // the second expression runs to the end
        }
        end += step;
    }
    // part is still 1 only if no separator was met; the empty range then yields an empty text.
    if (part == 1)
        begin = end; // no separator: no second expression
    std::uint32_t length = 0;
    while (begin + length < end) {
        const std::uint32_t step = IsLeadByte(text[begin + length]) ? 2 : 1;
        // The buffer was zeroed in full and its last byte is never copied over, so the result
        // stays terminated.
        if (length + step > kSolverEquationBytes - 1)
            break;
        length += step;
    }
    std::memcpy(buffer, text + begin, length);
}

} // namespace

} // namespace solver_screens

// Lists each letter once, in order of first use, followed by the two bound tags: A, X, A, =, B
// gives A, X, B, Lower, Upper and a count of 5. The caller's rows need room for 30 entries, 28
// possible letters and 2 tags. On an error count is not written, though rows may already be partly
// filled.
int ParseSolverEquation(const TokByte* equation, unsigned char* rows, int* count)
{
    using namespace solver_screens;
    int letters = 0;
    int equals = 0;
    for (int i = 0; i < kSolverEquationBytes && equation[i] != 0; ++i) {
        const unsigned char b = equation[i];
        // Refusing every two-byte token here is what lets the loop advance one byte at a time.
        if (IsLeadByte(b) || !IsAllowed(b))
            return kErrSyntax;
        if (b == '=')
            ++equals;
        if (IsLetter(b) && std::memchr(rows, b, static_cast<std::size_t>(letters)) == nullptr)
            rows[letters++] = b;
    }
    // This test comes first, so an equation with two equals signs and no letter reports the
    // missing variable. A text without any equals sign is accepted.
    if (letters == 0)
        return kErrNoVariable;
    if (equals >= 2)
        return kErrSyntax;
    rows[letters] = kLowerTag;
    rows[letters + 1] = kUpperTag;
    *count = letters + 2;
    return 0;
}

// Strips the imaginary part from the listed variables in calculator memory itself, not from a
// copy. Variables that are already real are not written, and the bound tags are skipped because
// they name no variable.
void MakeSolverVariablesReal(const unsigned char* rows, int count)
{
    for (int k = 0; k < count; ++k) {
        if (rows[k] == solver_screens::kLowerTag || rows[k] == solver_screens::kUpperTag)
            continue;
        complex_bcd value = {};
        AlphaGet(rows[k], &value);
        if (ValueIsComplex(&value.re) != 1)
            continue;
        value.re.b[0] &= static_cast<std::uint8_t>(~kValueComplexFlag);
        value.im = {};
        AlphaSet(rows[k], &value);
    }
}

// Moves the cursor for an up or down key, scrolls to keep it visible and redraws all lines; with
// key 0 it only redraws. Up from the equation wraps to the last row, so 8 rows give row 8 and
// offset 2, and down from the last row wraps back to the equation.
void DrawSolverRows(int* offset, int* row, const unsigned char* rows, int count, const TokByte* equation, int key)
{
    using namespace solver_screens;
    if (key == KEY_CTRL_UP) {
        if (*row == 0) {
            *row = count;
            *offset = count >= kShownRows ? count - kShownRows : 0;
        } else {
            --*row;
        }
    } else if (key == KEY_CTRL_DOWN) {
        if (*row >= count) {
            *row = 0;
            *offset = 0;
        } else {
            ++*row;
        }
    }
    // The cursor went above the window: row 3 with offset 3 gives offset 2, which makes row 3 the
    // first one shown.
    if (*row >= 1 && *row <= *offset)
        *offset = *row - 1;
    if (*row > *offset + kShownRows)
        *offset = *row - kShownRows;
    DrawEquationLine(equation, *row == 0);
    for (int k = 0; k < kShownRows; ++k) {
        const int shown = *offset + k + 1;
        LocateText(1, 2 + k);
        if (shown > count) {
            // Lines beyond the last row are overwritten with blanks, so that rows of a longer list
            // do not remain.
            PrintTextWidth("", kColumns);
            continue;
        }
        PrintTextWidth(RowText(rows[shown - 1]).c_str(), kColumns, shown == *row);
    }
    // The marks at the right edge show that rows are hidden above or below. With 8 rows and offset
    // 2 only the upper one appears, since 2 + 6 is not less than 8.
    if (*offset > 0)
        PrintAt(120, 8, "\xE6\x92", 0, 1);
    if (*offset + kShownRows < count)
        PrintAt(120, 48, "\xE6\x93", 0, 1);
}

// Answers the key that ended the list. The buffer is written only for EXE, so the caller must look
// at the key before using it.
int SolverRecallFunction(TokByte* buffer)
{
    using namespace solver_screens;
    const EquationMenuScope menus(kSolverMask, &kEmptyMenu);
    char title[kNumberTextBufferSize] = {};
    GetMessage(kMsgGraphFunc, title);
    std::int32_t top = 1;
    std::int32_t topSub = 0;
    std::int32_t function = 1;
    std::int32_t sub = 0;
    ClearTextLines(1, 8);
    DrawMenuBar();
    for (;;) {
        DrawGraphFuncList(title, top, topSub, function, sub);
        std::int32_t key = 0;
        if (GetKey(&key) == 1)
            continue;
        switch (key) {
        case KEY_CTRL_UP:
        case KEY_CTRL_DOWN: GraphListCursorMove(&top, &topSub, &function, &sub, key); break;
        case KEY_CTRL_SETUP: EquationSetup(); break;
        case KEY_CTRL_EXIT:
        case KEY_CTRL_QUIT: return key;
        case KEY_CTRL_EXE: {
            // Only a parametric function is split, with sub choosing the expression; -1 copies the
            // whole text of other types.
            CopyFunctionText(function, GetGraphFuncType(function) == GRAPH_TYPE_PARAM ? sub : -1, buffer);
            return key;
        }
        default: break;
        }
    }
}

// Solves for one letter and shows its value with both sides of the equation. Answers 0 only for
// QUIT; EXIT, F1 and a solver error that was shown all answer 1, which returns to the variable
// list.
int SolverResultScreen(const TokByte* equation, unsigned letter)
{
    using namespace solver_screens;
    const EquationMenuScope menus(kSolverMask, &kResultMenu);
    for (;;) {
        oneside_bcd lower = {};
        oneside_bcd upper = {};
        EqSolveLimitGet(&lower, &upper);
        complex_bcd left = {};
        complex_bcd right = {};
        // The solver takes the read position by address, so each attempt starts with a fresh one
        // at the beginning of the equation.
        const TokByte* position = equation;
        BreakEnable();
        // The upper bound goes before the lower one here, the reverse of the order EqSolveLimitGet
        // uses.
        const int rc = SolveForVariable(&position, letter, &upper, &lower, &left, &right);
        BreakDisable();
        // A time-out is not treated as a failure: the values reached are still shown, with a
        // message, and EXE then solves again.
        if (rc > 0 && rc != kTimeOut) {
            ShowErrorBox(rc);
            return 1;
        }
        bool again = false;
        while (!again) {
            ClearTextLines(2, 7);
            complex_bcd value = {};
            // The call above hands back only the two sides, so the letter's value is read from the
            // variable itself.
            AlphaGet(letter, &value);
            const std::string lines[] = {LetterName(static_cast<unsigned char>(letter)) + "=" + ValueText(&value, false),
                                         "Lft=" + ValueText(&left, false), "Rgt=" + ValueText(&right, false)};
            for (int k = 0; k < 3; ++k) {
                LocateText(1, 2 + k);
                PrintTextWidth(lines[k].c_str(), kColumns);
            }
            if (rc == kTimeOut)
                PrintMessageAt(2, 7, kMsgRetry);
            DrawMenuBar();
            std::int32_t key = 0;
            if (GetKey(&key) == 1)
                continue;
            if (key == KEY_CTRL_EXE && rc == kTimeOut)
                again = true;
            else if (key == 1 || key == KEY_CTRL_EXIT)
                return 1;
            else if (key == KEY_CTRL_QUIT)
                return 0;
            else if (key == KEY_CTRL_SETUP)
                EquationSetup();
        }
    }
}

int EquationSolverScreen()
{
    using namespace solver_screens;
    const EquationMenuScope menus(kSolverMask, &kSolverMenu, &kEmptyMenu);
    SetOptionMenuSet(2);
    SolverState s = {};
    Reload(&s);
    // Holds an up or down key until the next pass, where DrawSolverRows moves the cursor. It is
    // cleared after each GetKey, or the cursor would move again on the following redraw.
    int key = 0;
    for (;;) {
        DrawSolverRows(&s.offset, &s.row, s.rows, s.count, s.equation, key);
        DrawMenuBar();
        std::int32_t code = 0;
        const bool character = GetKey(&code) == 1;
        key = 0;
        bool stay = true;
        if (character || code == KEY_CTRL_XTT) {
            const unsigned first = character ? static_cast<unsigned>(code) : SetupGraphVariable();
            if (first == 0x0D || first == 0x0E)
                continue;
            // A typed character starts a new equation on row 0 and a new value on the other rows;
            // the right key further down edits the existing content instead.
            if (s.row == 0)
                stay = EditEquation(&s, false, first);
            else if (!RefusedOnValueRow(static_cast<std::int32_t>(first)))
                stay = EditValueRow(&s, true, static_cast<int>(first));
        } else {
            switch (code) {
            case KEY_CTRL_UP:
            case KEY_CTRL_DOWN: key = code; break;
            case KEY_CTRL_RIGHT: stay = s.row == 0 ? EditEquation(&s, true, 0) : EditValueRow(&s, false, code); break;
            case KEY_CTRL_EXE:
            case kCmdSolve: stay = SolveRow(&s); break;
            case kCmdRecall: {
                TokByte buffer[kSolverEquationBytes] = {};
                const int answer = SolverRecallFunction(buffer);
                ClearTextLines(1, 7);
                if (answer == KEY_CTRL_QUIT) {
                    stay = false;
                } else if (answer == KEY_CTRL_EXE) {
                    s.row = 0;
                    s.offset = 0;
                    DrawSolverRows(&s.offset, &s.row, s.rows, s.count, s.equation, 0);
                    stay = EditEquation(&s, true, 0, buffer);
                } else {
                    Reload(&s);
                }
                break;
            }
            case kCmdDelete:
                if (ConfirmDeleteFormula() == 1) {
                    McsDeleteByKind(MCS_KIND_FMEM, kEquationItem);
                    // The bounds are deleted along with the equation, and Reload then leaves a
                    // screen without rows.
                    McsDeleteByName(kEquationFolder, kLimitItem);
                    ClearTextLines(1, 7);
                    Reload(&s);
                }
                break;
            case KEY_CTRL_FMEM_LIST: FuncMemoryListPopup(); break;
            case KEY_CTRL_SETUP: EquationSetup(); break;
            case KEY_CTRL_EXIT:
            case KEY_CTRL_QUIT: stay = false; break;
            default: break;
            }
        }
        // The caller receives EXIT whether the screen was left with EXIT or with QUIT.
        if (!stay)
            return KEY_CTRL_EXIT;
    }
}
