// The line editor of the document screen.
#include "calcsys/eval/apps/DocLineEdit.h"

#include "calcsys/documents/LineDocItem.h"
#include "calcsys/documents/LineDocState.h"
#include "calcsys/documents/LineDocument.h"
#include "calcsys/eval/apps/DocCalculation.h"
#include "calcsys/eval/apps/DocPageGeometry.h"
#include "calcsys/eval/apps/DocPopups.h"
#include "calcsys/eval/apps/DocScreen.h"
#include "calcsys/eval/apps/DocTextLines.h"
#include "calcsys/memory/ItemText.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/CatalogPopup.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/LineEditor.h"
#include "calcsys/shell/MathEdit.h"
#include "calcsys/shell/MathLayout.h"
#include "calcsys/memory/MathText.h"
#include "calcsys/shell/ScreenBuffer.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace doc_line_edit {
namespace {

// Edits one input or text line of the document in place. The constructor loads the line into a
// fixed working buffer and puts the cursor where the opening key wants it. Run then draws, takes a
// key and passes it to Key until the answer is not negative. Each edit changes the working text
// first and is then measured and written back to the document, so the record and the buffer agree
// between keys. Show compares the drawn size with the stored one and moves the page when the line
// grew or the cursor left the visible rows.
constexpr int kKeyMatrix2 = 10;
constexpr int kKeyMatrix3 = 11;
constexpr int kKeyMatrixAsk = 12;
constexpr int kKeyCatalog = 19;
constexpr unsigned kTokMatrixTemplate = 0x7F5D;
constexpr unsigned kTokMixedTemplate = 0x7F5F;
constexpr unsigned kTokList = 0x7F51;
constexpr unsigned kTokMat = 0x7F40;
constexpr unsigned kTokAns = 0xC0;
constexpr int kFitRounds = 2;
constexpr int kLastPageRow = kDocPageRows - 1;
constexpr int kScreenRight = 127;

// The keys that take Ans in front of them on the fresh line after a result.
bool IsAnswerOperator(unsigned code)
{
    // These are character codes, so they may overlap command numbers: Key sends a code here when
    // GetKey reported a character. The larger values are two-byte codes, for example 32596 is
    // 0x7F54 and 63745 is 0xF901.
    return (code >= 1 && code <= 11) || code == 14 || (code >= 16 && code <= 18) || (code >= 60 && code <= 62)
           || (code >= 136 && code <= 140) || (code >= 152 && code <= 156) || (code >= 168 && code <= 172)
           || code == 185 || code == 186 || code == 188 || code == 203 || code == 204 || code == 32596
           || code == 32688 || code == 32689 || (code >= 63745 && code <= 63751);
}

bool IsText(std::uint32_t tag)
{
    return tag == LINE_PLAIN_TEXT || tag == LINE_MATH_TEXT;
}

// While editable_ is set, work_ is the text and shown_ is empty; otherwise shown_ holds the text
// for display and work_ stays zero. cursor_ is a byte offset into whichever Text() returns. line_,
// width_ and height_ must be refreshed whenever the current line changes, as after a split or a
// join.
class LineEditor {
public:
    LineEditor(int key, int column)
    {
        line_ = LineDocState.CurrentLine();
        input_ = LineDocTag(line_) == LINE_INPUT;
        Load();
        // Kept as the text to go back to: ExitKey restores an input line from this copy.
        std::memcpy(entry_, work_, sizeof entry_);
        const MathText t = MathTextOf(Text(), kMathTextMax);
        if (key == KEY_CTRL_LEFT) {
            cursor_ = static_cast<std::uint16_t>(t.length);
        } else if (key == KEY_CTRL_RIGHT) {
            cursor_ = 0;
        } else {
            // The column counts tokens while cursor_ counts bytes, so the text is walked token by
            // token. With a two-byte token in front, column 1 becomes offset 2; a column past the
            // end stops at the text's length.
            int pos = 0;
            for (int k = 0; k < column && pos < t.length; ++k)
                pos = MathNextToken(t, pos);
            cursor_ = static_cast<std::uint16_t>(pos);
        }
        if (key == KEY_CTRL_LEFT || key == KEY_CTRL_RIGHT)
            SetInsertMode(INSERT_MODE_INSERT);
        // The size stored with the line is the starting point for Show, which writes the line back
        // when the drawn size differs.
        LineInfo info{};
        LineDocGetInfo(line_, &info);
        width_ = info.width;
        height_ = info.height;
    }

    // The opening key is used up in the first round; from then on GetKey supplies both the code
    // and whether it is a character. Zero is a real answer (DOC_EDIT_NONE), which is why -1 stands
    // for going on.
    int Run(int first, bool firstIsCharacter)
    {
        int pending = first;
        for (;;) {
            // Drawing comes before the key is taken, so the opening key already acts on a line
            // that is laid out on the page.
            Show();
            std::int32_t code = pending;
            bool character = firstIsCharacter;
            pending = 0;
            if (code == 0) {
                DrawMenuBar();
                LineDocState.lastInputMode = GetInputMode();
                character = GetKey(&code) == 1;
                if (code == 0)
                    continue;
            }
            const int answer = Key(code, character);
            if (answer >= 0)
                return answer;
        }
    }

    // Reverses the constructor's walk: it counts the tokens before the byte offset, giving a
    // column that a later call can turn back into an offset.
    int Column() const
    {
        const MathText t = MathTextOf(Text(), kMathTextMax);
        int column = 0;
        for (int pos = 0; pos < cursor_ && pos < t.length; pos = MathNextToken(t, pos))
            ++column;
        return column;
    }

private:
    // The line's text into the working text, or into the shown copy when it
    // is longer than the editor takes.
    // The line's whole tokens up to its terminator inside the line's room (a
    // zero can be a token's second byte: 0x7F00 is Xmin), then one zero, so
    // the token walks over the loaded text stop inside it.
    void Load()
    {
        // The copy below leaves out the terminator, so this clearing is what ends the text. It
        // also removes leftovers of a longer text when the line is loaded again.
        std::memset(work_, 0, sizeof work_);
        shown_.clear();
        const std::uint8_t* text = LineDocText(line_);
        const int start = LineTextStart(LineDocTag(line_));
        const std::uint32_t size = LineDocLineSize(line_);
        // A start that is negative or beyond the line's size gives no room at all; the unsigned
        // subtraction would otherwise wrap to a huge length.
        const std::uint32_t room =
            start >= 0 && static_cast<std::uint32_t>(start) < size ? size - static_cast<std::uint32_t>(start) : 0;
        const std::vector<TokByte> whole =
            text != nullptr ? ItemTextCopy(text, room) : std::vector<TokByte>(1, 0);
        const std::size_t length = whole.size() - 1;
        // Strictly less, so that at least one zero byte remains after the text in work_.
        editable_ = length < static_cast<std::size_t>(kDocWorkTextBytes);
        if (editable_)
            std::memcpy(work_, whole.data(), length);
        else
            shown_ = whole;
    }

    TokByte* Text() { return editable_ ? work_ : shown_.data(); }
    const TokByte* Text() const { return editable_ ? work_ : shown_.data(); }
    // The text's length in whole tokens: a zero byte can be a token's second
    // byte (7F 00), so the end is not the first zero.
    int Length() const
    {
        const auto room = static_cast<std::uint32_t>(editable_ ? sizeof work_ : shown_.size());
        return static_cast<int>(ItemTextLength(Text(), room));
    }

    // Writes the working text back with its size.
    bool Store()
    {
        // A text too long to edit was never changed, so there is nothing to write and callers may
        // treat it as stored.
        if (!editable_)
            return true;
        // A text line of either kind starts out here as LINE_MATH_TEXT. The measuring must come
        // before the replace, which takes its info.
        LineInfo info{input_ ? LINE_INPUT : LINE_MATH_TEXT, 0, 0};
        DocMeasureText(work_, &info);
        if (LineDocReplace(line_, &info, work_) == 0)
            return false;
        // Updated after a successful replace, so on failure they still describe the record in the
        // document.
        width_ = info.width;
        height_ = info.height;
        return true;
    }

    // If the document cannot take the new text, the stored line is loaded again and the edit is
    // lost. The cursor is then cut back: at offset 12 with 10 bytes reloaded, it becomes 10.
    void Changed()
    {
        LineDocState.modified = true;
        if (!Store()) {
            ShowErrorBox(kErrMemory);
            Load();
            cursor_ = static_cast<std::uint16_t>(std::min<int>(cursor_, Length()));
        }
    }

    // Shows the line at the current top with the cursor and keeps the
    // cursor on the page.
    void Show()
    {
        // At most three passes. Each one may resize the line or move its top, which calls for
        // another drawing; the bound keeps a layout that never settles from looping.
        for (int round = 0; round <= kFitRounds; ++round) {
            const int top = LineDocState.CurrentTop();
            const ScreenRect rect{0, std::max(top, 0), kScreenRight, std::min(top + height_ - 1, kLastPageRow)};
            // A line lying wholly above or below the page gives a reversed rectangle, which must
            // not be cleared.
            if (rect.y1 <= rect.y2)
                ClearArea(&rect);
            int height = 0;
            int width = 0;
            MathShowExpr(Text(), &cursor_, 0, top, 1, 1, 1, &height, &width);
            const int fitted = DocCursorVisible(top, MathState.cursorY, height);
            // A height of zero is not taken as a new size, so it does not cause a store.
            const bool resized = height > 0 && (height != height_ || width != width_);
            if (resized)
                Store();
            if (fitted == top && !resized)
                return;
            // The lines around move with the edited one: the page is drawn
            // again, then the line with its cursor.
            LineDocState.SetCurrentTop(fitted);
            DocRedraw(0);
        }
    }

    // Enters a code without looking at the pending answer. The template keys come here directly,
    // so they neither put Ans in front nor clear answerPending.
    void Type(unsigned code)
    {
        if (!editable_)
            return;
        cursor_ = MathEditKeyAt(work_, cursor_, code, 1);
        Changed();
    }

    void TypeKey(unsigned code)
    {
        if (!editable_)
            return;
        // An operator on the fresh line continues from the result above. Value kind 2 puts the
        // List token before Ans and kind 3 the Mat token; another kind, or no result value above,
        // gives plain Ans. The tokens go straight into work_, and the Type call at the end stores
        // them together with the operator.
        if (LineDocState.answerPending && IsAnswerOperator(code)) {
            const complex_bcd* above = line_ > 0 ? LineDocResultValue(line_ - 1) : nullptr;
            const int kind = above != nullptr ? ValueKind(above) : 1;
            if (kind == 2)
                cursor_ = MathEditKeyAt(work_, cursor_, kTokList, 1);
            else if (kind == 3)
                cursor_ = MathEditKeyAt(work_, cursor_, kTokMat, 1);
            cursor_ = MathEditKeyAt(work_, cursor_, kTokAns, 1);
        }
        // Cleared for other characters too, so an operator typed second no longer brings in Ans.
        LineDocState.answerPending = false;
        Type(code);
    }

    bool IsLastLine() const { return line_ + 1 >= LineDocCount(); }
    bool IsFirstLine() const { return line_ == 0 || LineDocTag(line_ - 1) == LINE_TITLE; }

    // A cursor key; -1 to go on editing.
    int Cursor(int code)
    {
        int result = MATH_KEY_HANDLED;
        if (editable_) {
            std::int32_t key = code;
            result = MathLineKey(work_, kMathEditMax, &cursor_, &key);
        } else {
            // A text too long to edit has no cursor movement of its own, so each arrow counts as
            // having reached that edge of the line.
            result = code == KEY_CTRL_LEFT    ? MATH_KEY_LEFT_AT_START
                     : code == KEY_CTRL_RIGHT ? MATH_KEY_RIGHT_AT_END
                     : code == KEY_CTRL_UP    ? MATH_KEY_NO_SLOT_ABOVE
                                              : MATH_KEY_NO_SLOT_BELOW;
        }
        switch (result) {
        case MATH_KEY_LEFT_AT_START:
            // Left and right flow from one text line into the next as in running text, but stop at
            // calculation lines. Up and down below have no such limit.
            if (IsFirstLine() || !IsText(LineDocTag(line_)) || !IsText(LineDocTag(line_ - 1)))
                return -1;
            return Leave(KEY_CTRL_LEFT);
        case MATH_KEY_RIGHT_AT_END:
            if (IsLastLine() || !IsText(LineDocTag(line_)) || !IsText(LineDocTag(line_ + 1)))
                return -1;
            return Leave(KEY_CTRL_RIGHT);
        case MATH_KEY_NO_SLOT_ABOVE:
            return IsFirstLine() ? -1 : Leave(DOC_EDIT_PREVIOUS);
        case MATH_KEY_NO_SLOT_BELOW:
            return IsLastLine() ? -1 : Leave(DOC_EDIT_NEXT);
        default:
            return -1;
        }
    }

    int Leave(int code)
    {
        Store();
        return code;
    }

    int Execute()
    {
        // On a text line EXE splits the line at the cursor instead of running it.
        if (!input_) {
            if (!editable_)
                return -1;
            int pos = cursor_;
            int slot = 0;
            int column = 0;
            // A cursor inside a template goes to the end of the text first, so the split does not
            // cut the template in two. The search works on a copy of the offset, leaving cursor_
            // alone if no template is found.
            if (MathFindTemplate(MathTextOf(work_, kMathTextMax), &pos, &slot, &column) == 1)
                cursor_ = static_cast<std::uint16_t>(Length());
            // After a split the editor carries on with the line that is now current, so its index,
            // size and starting text are all taken anew.
            if (DocSplitLine(work_, &cursor_) == 1) {
                line_ = LineDocState.CurrentLine();
                LineInfo info{};
                LineDocGetInfo(line_, &info);
                width_ = info.width;
                height_ = info.height;
                std::memcpy(entry_, work_, sizeof entry_);
            }
            return -1;
        }
        // EXE on an empty last line repeats the calculation above. After the input 1+2 and its
        // result 3, the tokens of 1+2 are copied here and run again. At least two lines must stand
        // above, or line_ - 2 would wrap.
        if (editable_ && work_[0] == 0 && IsLastLine() && line_ >= 2 && LineDocTag(line_ - 1) == LINE_RESULT
            && LineDocTag(line_ - 2) == LINE_INPUT) {
            // The line's whole tokens and its terminator: a zero byte can be
            // a token's second byte (7F 00), and AC left the bytes typed
            // before it behind the first zero.
            const std::uint8_t* repeat = LineDocText(line_ - 2);
            if (repeat != nullptr) {
                const std::vector<TokByte> whole = ItemTextCopy(repeat, kItemTextTerminated);
                // The size includes the terminator, so a text that exactly fills work_ still fits.
                // A longer one is not copied and the line stays empty.
                if (whole.size() <= sizeof work_)
                    std::memcpy(work_, whole.data(), whole.size());
            }
        }
        if (!Store()) {
            ShowErrorBox(kErrMemory);
            Load();
            return -1;
        }
        return DOC_EDIT_RUN;
    }

    int ExitKey(int code)
    {
        // In overwrite mode the first EXIT or QUIT just goes back to insert mode.
        if (GetInsertMode() == INSERT_MODE_OVERWRITE) {
            SetInsertMode(INSERT_MODE_INSERT);
            return -1;
        }
        // Text lines keep their changes on leaving; the rollback below is for input lines.
        if (!input_ || !editable_)
            return Leave(code);
        // Must be read before the old text is copied over work_.
        const bool workEmpty = work_[0] == 0;
        std::memcpy(work_, entry_, sizeof work_);
        Store();
        if (code == KEY_CTRL_QUIT)
            return code;
        // EXIT on an input that had text puts the old text back and ends the editor. On a line
        // that began empty, typing 12 and pressing EXIT clears it and editing goes on; a second
        // EXIT finds it empty and leaves.
        if (entry_[0] != 0)
            return DOC_EDIT_NONE;
        if (workEmpty)
            return code;
        work_[0] = 0;
        cursor_ = 0;
        Store();
        return -1;
    }

    // One key; the answer for the screen, or -1 to go on editing.
    int Key(int code, bool character)
    {
        // Characters and tokens, two-byte tokens above the control codes included.
        if (character) {
            // Has to precede the switch because the numbers overlap: 10 as a character is typed,
            // while 10 as a command inserts a 2 by 2 matrix template.
            TypeKey(static_cast<unsigned>(code));
            return -1;
        }
        switch (code) {
        case KEY_CTRL_XTT: TypeKey(SetupGraphVariable()); return -1;
        case kKeyMatrix2:
        case kKeyMatrix3:
            // The size is set before the template token is typed, and it stays as the starting
            // size offered by the size popup.
            MathState.matrixRows = MathState.matrixColumns = static_cast<std::uint8_t>(code == kKeyMatrix2 ? 2 : 3);
            Type(kTokMatrixTemplate);
            return -1;
        case kKeyMatrixAsk: {
            // The popup works on copies, so a cancelled popup leaves the remembered size as it
            // was.
            int rows = MathState.matrixRows;
            int columns = MathState.matrixColumns;
            if (DocMatrixSizePopup(&rows, &columns) == 1) {
                MathState.matrixRows = static_cast<std::uint8_t>(rows);
                MathState.matrixColumns = static_cast<std::uint8_t>(columns);
                Type(kTokMatrixTemplate);
            }
            return -1;
        }
        case kKeyCatalog: {
            const std::uint32_t chosen = CatalogPopup();
            if (chosen != 0)
                TypeKey(chosen);
            return -1;
        }
        case KEY_CTRL_MIXED_FRACTION: Type(kTokMixedTemplate); return -1;
        case DOC_EDITOR_MATRIX:
        case DOC_EDITOR_LIST: DocOpenEditor(code); return -1;
        case KEY_CTRL_AC:
        case KEY_CTRL_PASTE:
            if (editable_) {
                LineDocState.answerPending = false;
                std::int32_t key = code;
                MathLineKey(work_, kMathEditMax, &cursor_, &key);
                Changed();
            }
            return -1;
        case KEY_CTRL_LEFT:
        case KEY_CTRL_RIGHT:
        case KEY_CTRL_UP:
        case KEY_CTRL_DOWN: return Cursor(code);
        case KEY_CTRL_DEL:
            if (!editable_)
                return -1;
            // DEL at the start of a text line joins it to the text line above. Nothing is deleted
            // when the join fails, and input lines never join.
            if (cursor_ == 0 && !input_ && line_ > 0 && IsText(LineDocTag(line_ - 1))) {
                if (DocJoinLines(work_, &cursor_) == 1) {
                    line_ = LineDocState.CurrentLine();
                    LineInfo info{};
                    LineDocGetInfo(line_, &info);
                    width_ = info.width;
                    height_ = info.height;
                    std::memcpy(entry_, work_, sizeof entry_);
                }
                return -1;
            }
            {
                std::int32_t key = code;
                MathLineKey(work_, kMathEditMax, &cursor_, &key);
            }
            Changed();
            return -1;
        case KEY_CTRL_EXE:
        case KEY_CTRL_ALPHA_EXE: return Execute();
        case KEY_CTRL_EXIT:
        case KEY_CTRL_QUIT: return ExitKey(code);
        case KEY_CTRL_FRACTION:
        case KEY_CTRL_DECIMAL:
        case KEY_CTRL_TWO_LINES:
        case KEY_CTRL_EXP_SHIFT_DOWN:
        // These keys act on a result, so they are passed to the screen when the input is empty and
        // ignored once something has been typed.
        case KEY_CTRL_EXP_SHIFT_UP: return input_ && Length() == 0 ? Leave(code) : -1;
        case KEY_CTRL_SETUP:
        case KEY_CTRL_CLIP:
        case KEY_CTRL_PAGE_UP:
        case KEY_CTRL_PAGE_DOWN: return Leave(code);
        // Lower codes not handled above, such as the jump commands of the menus, are stored first
        // and handed to the screen; the rest are ignored.
        default: return code < KEY_CTRL_RANGE_FIRST ? Leave(code) : -1;
        }
    }

    std::uint32_t line_ = 0;
    bool input_ = false;
    bool editable_ = true;
    TokByte work_[kDocWorkTextBytes] = {};
    TokByte entry_[kDocWorkTextBytes] = {};
    std::vector<TokByte> shown_;
    std::uint16_t cursor_ = 0;
    int width_ = 0;
    int height_ = 0;
};

// Keys whose whole effect is where the cursor starts. Handing an arrow on to Run as well would
// move the cursor a second time, perhaps straight out of the line.
bool PlacesOnly(int key)
{
    return key <= 0 || key == KEY_CTRL_EDIT_LINE || key == KEY_CTRL_LEFT || key == KEY_CTRL_RIGHT
           || key == KEY_CTRL_UP || key == KEY_CTRL_DOWN;
}

} // namespace
} // namespace doc_line_edit

int DocLineEdit(int key, int isCharacter, int* column)
{
    const std::uint32_t tag = LineDocTag(LineDocState.CurrentLine());
    if (tag != LINE_INPUT && tag != LINE_PLAIN_TEXT && tag != LINE_MATH_TEXT)
        return DOC_EDIT_NONE;
    doc_line_edit::LineEditor editor(key, *column);
    // A character is always acted on, even when its code equals one of the placing keys.
    const bool placesOnly = isCharacter == 0 && doc_line_edit::PlacesOnly(key);
    const int answer = editor.Run(placesOnly ? 0 : key, isCharacter != 0);
    *column = editor.Column();
    return answer;
}
