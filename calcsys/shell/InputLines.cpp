// The input loops: digit fields and the value prompts.
#include "calcsys/shell/InputLines.h"

#include "calcsys/eval/StatementInterpreter.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/LineEditor.h"
#include "calcsys/shell/OverlaySupport.h"
#include "calcsys/shell/ScreenResults.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/shell/TokenNames.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace input_lines {
namespace {

constexpr int kIndentedBlankColumn = 19;
constexpr int kPromptColumn = 1;
constexpr int kIndentedPromptColumn = 3;
constexpr int kCharsetDigits = 0;
constexpr int kCharsetValueAndStore = 2;
constexpr int kModeExpression = 2;
constexpr int kModeAssignment = 3;
constexpr int kRangeFieldWidth = 2;
constexpr int kRangeTextBytes = 4;
constexpr int kRealValueFlags = 2;
constexpr int kTempValueFlags = 130;

// Keeps the key-menu mask and the text cursor of the caller, and puts them
// back on every way out.
class CallerState {
public:
    // The caller's mask is read before the new bits go in, and they are added to it, so keys the
    // caller has masked stay masked.
    explicit CallerState(std::uint16_t addedMask) : m_mask(GetKeyMenuMask())
    {
        OrKeyMenuMask(addedMask);
        SaveCursor(&m_cursor);
    }
    ~CallerState()
    {
        RestoreCursor(&m_cursor);
        SetKeyMenuMask(m_mask);
    }
    CallerState(const CallerState&) = delete;
    CallerState& operator=(const CallerState&) = delete;

private:
    std::uint16_t m_mask;
    SavedTextCursor m_cursor;
};

bool IsDigit(unsigned code)
{
    return code >= '0' && code <= '9';
}

bool IsEditingKey(int code)
{
    return code == KEY_CTRL_AC || code == KEY_CTRL_LEFT || code == KEY_CTRL_RIGHT || code == KEY_CTRL_DEL;
}

// Edits a copy and writes it back only on EXE, so EXIT and QUIT leave the caller's digits
// unchanged. text needs room for width digits and the terminator.
int RunDigitField(char* text, int column, int line, int width, int cursor)
{
    // The extra zero byte keeps the copy terminated when all places are filled.
    std::vector<TokByte> work(static_cast<std::size_t>(width) + 1, 0);
    int length = 0;
    while (length < width && text[length] != 0)
        ++length;
    std::memcpy(work.data(), text, static_cast<std::size_t>(length));
    cursor = cursor < 0 ? 0 : (cursor > length ? length : cursor);
    const int last = column + width - 1;
    int scroll = EditRedrawField(work.data(), 0, cursor, column, line, last);
    for (;;) {
        std::int32_t code = 0;
        if (GetKey(&code) == 1) {
            if (IsDigit(static_cast<unsigned>(code))) {
                cursor = EditFieldInsertCode(work.data(), width, cursor, static_cast<unsigned>(code));
                scroll = EditRedrawField(work.data(), scroll, cursor, column, line, last);
            }
            continue;
        }
        // EXE on an empty field falls through and is ignored, so an accepted field holds at least
        // one digit.
        if (code == KEY_CTRL_EXE && work[0] != 0) {
            std::memcpy(text, work.data(), std::strlen(reinterpret_cast<const char*>(work.data())) + 1);
            return INPUT_ACCEPTED;
        }
        if (code == KEY_CTRL_EXIT)
            return kScreenExit;
        if (code == KEY_CTRL_QUIT)
            return kScreenQuit;
        if (IsEditingKey(code))
            EditFieldKey(work.data(), width, &scroll, &cursor, &code, column, line);
    }
}

int Charset(int flags)
{
    return (flags >> INPUT_CHARSET_SHIFT) & 3;
}

// True for charsets 1 and 2; with 0 and 3 the variable key has no effect.
bool TypesVariable(int flags)
{
    return Charset(flags) != kCharsetDigits && Charset(flags) <= kCharsetValueAndStore;
}

// The value's edit text, cut to the maximum length at a token boundary.
void FillWithValue(TokByte* text, int maxLength, const complex_bcd* value)
{
    std::uint8_t edit[kValueEditTextSize + 1] = {};
    ValueToEditText(value, edit);
    int length = 0;
    while (edit[length] != 0) {
        // A lead byte and the byte after it are kept together. With maxLength 5, a two-byte token
        // at index 4 would end at 6, so the text is cut to 4 bytes.
        const int next = length + (TokIsLeadByte(edit[length]) ? 2 : 1);
        if (next > maxLength)
            break;
        length = next;
    }
    std::memcpy(text, edit, static_cast<std::size_t>(length));
    text[length] = 0;
}

// The start index of the token at or before the index; the text's length
// at or past its end.
int TokenStartAt(const TokByte* text, int index)
{
    const int length = TokByteLength(text);
    // EditPrevToken looks for the token before an index, so index + 1 makes it find the one that
    // covers the index.
    return index >= length ? length : EditPrevToken(text, index + 1);
}

// One value prompt while it runs.
class ValueLine {
public:
    // Edits the caller's buffer in place; it must outlive this object and hold maxLength + 1
    // bytes. The constructor prints only the prompt, and the field behind it appears with the
    // first Type or Redraw.
    ValueLine(int line, TokByte* text, int maxLength, const char* prompt, int flags)
        : m_text(text), m_maxLength(maxLength), m_line(line), m_flags(flags)
    {
        const bool indented = (flags & INPUT_INDENTED) != 0;
        const int column = indented ? kIndentedPromptColumn : kPromptColumn;
        m_last = indented ? kEditIndentedLastColumn : kEditLineLastColumn;
        LocateText(column, line);
        PrintText(prompt);
        // A prompt four columns wide puts the field at column 5, or at 7 when indented.
        m_start = column + TextColumns(prompt);
    }

    void Type(unsigned code)
    {
        m_cursor = EditInsertCode(m_text, m_maxLength, m_cursor, code);
        Redraw();
    }

    void Redraw()
    {
        BlankIndentedEnd();
        m_scroll = EditRedrawLineTo(m_text, m_scroll, m_cursor, m_start, m_line, m_last);
    }

    void EditKey(std::int32_t key)
    {
        BlankIndentedEnd();
        if ((m_flags & INPUT_INDENTED) != 0)
            EditLineKeyIndented(m_text, m_maxLength, &m_scroll, &m_cursor, &key, m_start, m_line);
        else
            EditLineKey(m_text, m_maxLength, &m_scroll, &m_cursor, &key, m_start, m_line);
    }

    // EXE: true when the value is taken; after an error the cursor stands at
    // the fault and editing goes on.
    bool Evaluate(complex_bcd* value)
    {
        const TokByte* position = m_text;
        complex_bcd result{};
        const int mode = (m_flags & INPUT_ASSIGNMENT) != 0 ? kModeAssignment : kModeExpression;
        const int evaluated = EvaluateTypedEntry(&position, mode, &result);
        const int stopped = static_cast<int>(position - m_text);
        if (evaluated == 1) {
            // value is written only in this branch, so a refused or failed entry leaves the
            // caller's value as it was.
            if (ValueIsComplex(&result) != 1 || (m_flags & INPUT_ALLOW_COMPLEX) != 0) {
                *value = result;
                return true;
            }
            ShowErrorBox(kErrMath);
            // The text itself was evaluated without error, so the cursor goes to the token at the
            // stop, or behind the text if it was read to the end.
            m_cursor = TokenStartAt(m_text, stopped);
        } else {
            // On failure the result carries the error code, and the cursor goes to the token
            // before the stop.
            ShowErrorBox(static_cast<int>(ValueErrorCode(&result)));
            m_cursor = EditPrevToken(m_text, stopped);
        }
        // The old scroll position may not show the moved cursor, so it is worked out again before
        // drawing.
        m_scroll = EditScrollStart(m_start, m_last, m_text, m_cursor);
        Redraw();
        return false;
    }

private:
    void BlankIndentedEnd()
    {
        // At pixels, so the text cursor stays where it is.
        if ((m_flags & INPUT_INDENTED) != 0)
            PrintAt((kIndentedBlankColumn - 1) * kTextCellWidth, (m_line - 1) * kTextCellHeight, " ", 0, 0);
    }

    TokByte* m_text;
    int m_maxLength;
    int m_line;
    int m_flags;
    int m_start = 1;
    int m_last = kEditLineLastColumn;
    int m_scroll = 0;
    int m_cursor = 0;
};

// What the first key asks for.
enum class Entry { Refused, Exit, Quit, Type, Show };

// Decides from the first key whether the prompt opens and with what text. Refused, Exit and Quit
// leave text unchanged. Type passes the code to insert through firstCode, which is 0 for the other
// results.
Entry OpenText(bool firstIsCharacter, int key, TokByte* text, int maxLength, const complex_bcd* value, int flags,
               unsigned* firstCode)
{
    *firstCode = 0;
    if (firstIsCharacter || (key == KEY_CTRL_XTT && TypesVariable(flags))) {
        const unsigned code = firstIsCharacter ? static_cast<unsigned>(key) : SetupGraphVariable();
        if (firstIsCharacter && !EditKeyAccepted(flags, code))
            return Entry::Refused;
        // Typing begins a new entry instead of adding to the old text. The clearing comes after
        // the check above, so a refused character does not cost the caller the text.
        std::memset(text, 0, static_cast<std::size_t>(maxLength) + 1);
        *firstCode = code;
        return Entry::Type;
    }
    switch (key) {
    case KEY_CTRL_EXIT: return Entry::Exit;
    case KEY_CTRL_QUIT: return Entry::Quit;
    case KEY_CTRL_AC: text[0] = 0; return Entry::Show;
    case KEY_CTRL_RIGHT:
        // With kCharsetValueAndStore the caller's text is shown as it stands and the value is not
        // written over it.
        if (Charset(flags) != kCharsetValueAndStore)
            FillWithValue(text, maxLength, value);
        return Entry::Show;
    default: return Entry::Refused;
    }
}

// text has to be the buffer the editor works on; it is read here only to see whether the line is
// empty, in which case EXE is ignored.
int RunValueLine(ValueLine* editor, complex_bcd* value, const TokByte* text, int flags)
{
    for (;;) {
        std::int32_t code = 0;
        if (GetKey(&code) == 1) {
            if (EditKeyAccepted(flags, static_cast<unsigned>(code)))
                editor->Type(static_cast<unsigned>(code));
            continue;
        }
        if (code == KEY_CTRL_XTT && TypesVariable(flags))
            editor->Type(SetupGraphVariable());
        else if (IsEditingKey(code))
            editor->EditKey(code);
        else if (code == KEY_CTRL_EXIT)
            return kScreenExit;
        else if (code == KEY_CTRL_QUIT)
            return kScreenQuit;
        else if (code == KEY_CTRL_EXE && text[0] != 0) {
            // With INPUT_NO_EVALUATION the line is accepted as typed: the result is in text and
            // value is not touched. After a failed evaluation the loop goes on with the cursor
            // already moved.
            if ((flags & INPUT_NO_EVALUATION) != 0 || editor->Evaluate(value))
                return INPUT_ACCEPTED;
        }
    }
}

int RealValueLine(bool firstIsCharacter, int key, int line, oneside_bcd* value, const char* prompt, int flags)
{
    TokByte text[kInputLineMaxLength + 1] = {};
    complex_bcd full = {};
    // The prompt works on a complex value, so the real part is put in here and only the real part
    // is taken back, once the entry is accepted.
    full.re = *value;
    const int result = InputValueLine(firstIsCharacter, key, line, &full, text, kInputLineMaxLength, prompt, flags);
    if (result == INPUT_ACCEPTED)
        *value = full.re;
    return result;
}

// The text buffer is local, so the caller gets the value but not the line that was typed.
int TempValueLine(bool firstIsCharacter, int key, int line, complex_bcd* value, const char* prompt, int flags)
{
    TokByte text[kInputLineMaxLength + 1] = {};
    return InputValueLine(firstIsCharacter, key, line, value, text, kInputLineMaxLength, prompt, flags);
}

} // namespace
} // namespace input_lines

int DigitFieldEdit(char* text, int column, int line, int width, int cursor)
{
    // Has to be a named object: a temporary would end with this statement and put the mask back
    // before the first key is read.
    const input_lines::CallerState caller(KEY_MASK_CLIP | KEY_MASK_CATALOG);
    return input_lines::RunDigitField(text, column, line, width, cursor);
}

int DigitFieldInput(char* text, int column, int line, int width)
{
    return DigitFieldEdit(text, column, line, width, 0);
}

int TwoDigitInput(char* text, int column, int line)
{
    return DigitFieldInput(text, column, line, input_lines::kRangeFieldWidth);
}

int InputNumberInRange(int* number, int column, int line, int low, int high)
{
    // Declared outside the loop so that a refused number is offered again. With low 1 and high 20,
    // entering 25 shows the error box and then the field with 25, the cursor on its first digit.
    char text[input_lines::kRangeTextBytes] = {};
    for (;;) {
        const int result = DigitFieldEdit(text, column, line, input_lines::kRangeFieldWidth, 0);
        if (result == kScreenQuit)
            return kScreenQuit;
        if (result != INPUT_ACCEPTED)
            return kScreenExit;
        *number = std::atoi(text);
        if (*number >= low && *number <= high)
            return INPUT_ACCEPTED;
        ShowErrorBox(kErrArgument);
    }
}

int InputValueLine(bool firstIsCharacter, int key, int line, complex_bcd* value, TokByte* text, int maxLength,
                   const char* prompt, int flags)
{
    const input_lines::CallerState caller(KEY_MASK_CLIP);
    unsigned firstCode = 0;
    switch (input_lines::OpenText(firstIsCharacter, key, text, maxLength, value, flags, &firstCode)) {
    case input_lines::Entry::Refused: return kScreenNothing;
    case input_lines::Entry::Exit: return kScreenExit;
    case input_lines::Entry::Quit: return kScreenQuit;
    default: break;
    }
    // Built only once the first key is accepted, because the constructor prints the prompt; a
    // refused key draws nothing.
    input_lines::ValueLine editor(line, text, maxLength, prompt, flags);
    // A first code is inserted into the text OpenText has cleared. With 0 the text is already set
    // and only has to be drawn.
    if (firstCode != 0)
        editor.Type(firstCode);
    else
        editor.Redraw();
    return input_lines::RunValueLine(&editor, value, text, flags);
}

int InputRealValue(bool firstIsCharacter, int key, int line, oneside_bcd* value, const char* prompt)
{
    return input_lines::RealValueLine(firstIsCharacter, key, line, value, prompt, input_lines::kRealValueFlags);
}

int InputRealValueIndented(bool firstIsCharacter, int key, int line, oneside_bcd* value, const char* prompt)
{
    return input_lines::RealValueLine(firstIsCharacter, key, line, value, prompt, input_lines::kRealValueFlags | INPUT_INDENTED);
}

int InputValueLineTemp(bool firstIsCharacter, int key, int line, complex_bcd* value, const char* prompt)
{
    return input_lines::TempValueLine(firstIsCharacter, key, line, value, prompt, input_lines::kTempValueFlags);
}

int InputValueLineTempIndented(bool firstIsCharacter, int key, int line, complex_bcd* value, const char* prompt)
{
    return input_lines::TempValueLine(firstIsCharacter, key, line, value, prompt, input_lines::kTempValueFlags | INPUT_INDENTED);
}

int InputRealValueBlankMenu(bool firstIsCharacter, int key, int line, oneside_bcd* value, const char* prompt)
{
    static const MenuRecord kEmptyBar = {};
    const std::uint16_t mask = GetKeyMenuMask();
    // Replaces the mask instead of adding to it. InputRealValue adds the clip bit while it runs
    // and then returns to this mask, not to the caller's, so the caller's has to be put back
    // separately at the end.
    SetKeyMenuMask(KEY_MASK_OVERLAY);
    const OverlayMenu menu = OpenOverlayMenu(0, &kEmptyBar);
    DrawMenuBar();
    const int result = InputRealValue(firstIsCharacter, key, line, value, prompt);
    CloseOverlayMenu(menu);
    SetKeyMenuMask(mask);
    return result;
}

// Both fields are drawn again before each key, so draw can show what the last edit changed. When
// edit returns true for field 0 the selection moves on to field 1; after field 1 it stays there
// until a key ends the popup.
int RunTwoFieldPopup(const std::function<void(int field, bool selected)>& draw,
                     const std::function<bool(int field, bool isCharacter, int key)>& edit)
{
    int selected = 0;
    for (;;) {
        draw(0, selected == 0);
        draw(1, selected == 1);
        std::int32_t code = 0;
        const bool character = GetKey(&code) == 1;
        // These two control keys can also open a value prompt, as OpenText shows, so they go to
        // edit in the same way as characters.
        if (character || code == KEY_CTRL_XTT || code == KEY_CTRL_RIGHT) {
            if (edit(selected, character, code) && selected == 0)
                selected = 1;
            continue;
        }
        switch (code) {
        case KEY_CTRL_UP: selected = 0; break;
        case KEY_CTRL_DOWN: selected = 1; break;
        case KEY_CTRL_EXE: return INPUT_ACCEPTED;
        case KEY_CTRL_QUIT: return kScreenQuit;
        case KEY_CTRL_EXIT: return kScreenExit;
        default: break;
        }
    }
}
