// Strip headers of the notebook document.
#include "calcsys/eval/apps/DocStripName.h"

#include "calcsys/documents/LineDocState.h"
#include "calcsys/documents/LineDocument.h"
#include "calcsys/eval/apps/DocCalculation.h"
#include "calcsys/memory/ItemText.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/CatalogPopup.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/memory/MathText.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/TextGrid.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace doc_strip_name {
namespace {

// The folder name fills bytes 0 to 11 of a strip header's body; the kind index and the sub-mode
// follow at bytes 12 and 14.
constexpr std::size_t kFolderBytes = 12;
constexpr int kAlphaCase = 16;
constexpr int kCatalog = 19;
constexpr int kNameRowOffset = 2;
constexpr int kStripRowHeight = 11;
constexpr int kScreenRight = 127;
constexpr int kIconX = 99;

// Counts one column for each token, not each byte: a name holding 7F 00 and then 41 has three
// bytes but two columns.
int Columns(const std::string& name)
{
    const MathText t = MathTextOf(reinterpret_cast<const TokByte*>(name.c_str()), kDocStripNameBytes);
    int columns = 0;
    for (int pos = 0; pos < t.length; pos = MathNextToken(t, pos))
        ++columns;
    return columns;
}

// Edits a private copy of the name. Keys change name_ and cursor_ only, and the document's line is
// rewritten when Store runs. The line index is taken at construction, so the strip must already be
// the current line by then.
class NameEditor {
public:
    NameEditor()
    {
        line_ = LineDocState.CurrentLine();
        const std::uint8_t* text = LineDocText(line_);
        // The name's whole tokens: a zero byte can be a token's second byte
        // (7F 00) and does not end the name.
        if (text != nullptr)
            name_.assign(reinterpret_cast<const char*>(text), ItemTextLength(text, kItemTextTerminated));
        // A name of 31 bytes can still be edited; one of 32 or more leaves no room for the
        // terminator, and every changing method then returns early.
        editable_ = name_.size() < static_cast<std::size_t>(kDocStripNameBytes);
        cursor_ = name_.size();
    }

    // A nonzero first key is handled right after the first drawing; zero waits for the keyboard.
    // Key answers -1 to go on, and an answer of 0 or more ends the loop and goes to the caller.
    int Run(int first, bool firstIsCharacter)
    {
        int pending = first;
        bool character = firstIsCharacter;
        for (;;) {
            Show();
            std::int32_t code = pending;
            pending = 0;
            if (code == 0) {
                DrawMenuBar();
                character = GetKey(&code) == 1;
                if (code == 0)
                    continue;
            }
            const int answer = Key(code, character);
            character = false;
            if (answer >= 0)
                return answer;
        }
    }

private:
    void Show() const
    {
        const int top = LineDocState.CurrentTop();
        // The field stops left of the icon and is clipped to the page's rows 0 to 55. With top 50
        // it covers rows 51 to 55; with top -12 the lower edge is -3, above the upper edge 0, so
        // nothing is cleared.
        const ScreenRect rect{1, std::max(top + 1, 0), kIconX - 1, std::min(top + kStripRowHeight - 2, 55)};
        if (rect.y1 <= rect.y2)
            ClearArea(&rect);
        std::string shown = name_;
        // A name wider than the field is shown from its end.
        const TokByte* bytes = reinterpret_cast<const TokByte*>(shown.c_str());
        MathText t = MathTextOf(bytes, static_cast<int>(shown.size()) + 1);
        int start = 0;
        // Drops whole tokens from the front until 16 remain, so the text never starts inside a
        // two-byte token. Twenty one-byte tokens are shown from offset 4.
        while (Columns(shown.substr(static_cast<std::size_t>(start))) > kDocStripNameColumns)
            start = MathNextToken(t, start);
        PrintAt(1, top + kNameRowOffset, shown.c_str() + start, 0, 1);
    }

    void Insert(unsigned code)
    {
        if (!editable_)
            return;
        std::string token;
        // The lead byte goes first: code 0x7F00 is stored as 7F 00, code 0x41 as the single byte
        // 41.
        if (code > 0xFF)
            token.push_back(static_cast<char>(code >> 8));
        token.push_back(static_cast<char>(code & 0xFF));
        std::string next = name_;
        // Overwrite (insert mode 1) replaces the token under the cursor; at
        // the end of the name it appends like insert.
        if (GetInsertMode() == INSERT_MODE_OVERWRITE && cursor_ < next.size()) {
            const MathText t = MathTextOf(reinterpret_cast<const TokByte*>(name_.c_str()), kDocStripNameBytes);
            const int after = MathNextToken(t, static_cast<int>(cursor_));
            next.erase(cursor_, static_cast<std::size_t>(after) - cursor_);
        }
        next.insert(cursor_, token);
        // Both limits are tested on the finished candidate, so an overwrite counts the room of the
        // token it replaces. Sixteen two-byte tokens fit the columns but need 32 bytes and are
        // refused, leaving name, cursor and modified flag as they were.
        if (next.size() >= static_cast<std::size_t>(kDocStripNameBytes) || Columns(next) > kDocStripNameColumns)
            return;
        name_ = next;
        cursor_ += token.size();
        LineDocState.modified = true;
    }

    bool Store()
    {
        if (!editable_)
            return false;
        const LineInfo info{LINE_STRIP, 128, 12};
        if (LineDocReplace(line_, &info, name_.c_str()) == 0) {
            ShowErrorBox(kErrMemory);
            return false;
        }
        return true;
    }

    // The answer is passed on whatever Store reports, so a name too long to edit can still be left
    // with these keys.
    int StoreAnd(int answer)
    {
        Store();
        return answer;
    }

    void Move(bool right)
    {
        const MathText t = MathTextOf(reinterpret_cast<const TokByte*>(name_.c_str()), kDocStripNameBytes);
        const int pos = static_cast<int>(cursor_);
        if (right && pos < t.length)
            cursor_ = static_cast<std::size_t>(MathNextToken(t, pos));
        else if (!right && pos > 0)
            cursor_ = static_cast<std::size_t>(std::max(MathPrevToken(t, pos), 0));
    }

    // Removes the whole token before the cursor: with a two-byte token at offsets 3 and 4 and the
    // cursor at 5, both bytes go and the cursor lands on 3.
    void Delete()
    {
        if (!editable_ || cursor_ == 0)
            return;
        const MathText t = MathTextOf(reinterpret_cast<const TokByte*>(name_.c_str()), kDocStripNameBytes);
        const int previous = std::max(MathPrevToken(t, static_cast<int>(cursor_)), 0);
        name_.erase(static_cast<std::size_t>(previous), cursor_ - static_cast<std::size_t>(previous));
        cursor_ = static_cast<std::size_t>(previous);
        LineDocState.modified = true;
    }

    int Key(int code, bool character)
    {
        // Characters and tokens, two-byte tokens above the control codes included.
        if (character) {
            Insert(static_cast<unsigned>(code));
            return -1;
        }
        switch (code) {
        case KEY_CTRL_XTT: Insert(SetupGraphVariable()); return -1;
        case kAlphaCase: {
            const int mode = GetInputMode();
            // Swaps 4 with 8 and 132 with 136; other input modes stay unchanged.
            if (mode == 4 || mode == 8)
                SetInputMode(mode == 4 ? 8 : 4);
            else if (mode == 132 || mode == 136)
                SetInputMode(mode == 132 ? 136 : 132);
            return -1;
        }
        case DOC_EDITOR_MATRIX:
        case DOC_EDITOR_LIST: DocOpenEditor(code); return -1;
        case kCatalog: {
            const std::uint32_t chosen = CatalogPopup();
            if (chosen != 0)
                Insert(chosen);
            return -1;
        }
        case KEY_CTRL_LEFT:
        case KEY_CTRL_RIGHT: Move(code == KEY_CTRL_RIGHT); return -1;
        case KEY_CTRL_DEL: Delete(); return -1;
        case KEY_CTRL_AC:
            // Only the private copy is emptied, so EXIT after AC leaves the stored name in the
            // document.
            if (editable_) {
                name_.clear();
                cursor_ = 0;
                LineDocState.modified = true;
            }
            return -1;
        case KEY_CTRL_EXE:
        case KEY_CTRL_ALPHA_EXE: return StoreAnd(0);
        case KEY_CTRL_EXIT: return 0;
        case KEY_CTRL_QUIT: return KEY_CTRL_QUIT;
        case KEY_CTRL_UP:
        case KEY_CTRL_DOWN:
        case KEY_CTRL_SETUP:
        case KEY_CTRL_PAGE_UP:
        case KEY_CTRL_PAGE_DOWN: return StoreAnd(code);
        // Codes below the control range store the name and go back to the caller to be carried
        // out; control keys without a case here are ignored.
        default: return code < KEY_CTRL_RANGE_FIRST ? StoreAnd(code) : -1;
        }
    }

    std::uint32_t line_ = 0;
    std::string name_;
    bool editable_ = true;
    // A byte offset from 0 to the name's size, kept on a token boundary because it moves by whole
    // tokens.
    std::size_t cursor_ = 0;
};

} // namespace
} // namespace doc_strip_name

int DocStripHeaderRow(std::uint32_t index, StripKindEntry* row)
{
    // The size is tested before the body is read, since the fields below reach up to byte 15.
    if (LineDocTag(index) != LINE_STRIP || LineDocLineSize(index) < kStripHeaderSize)
        return 0;
    const std::uint8_t* body = LineDocBody(index);
    if (std::memchr(body, 0, doc_strip_name::kFolderBytes) == nullptr)
        return 0;
    // Both numbers are stored low byte first: bytes 05 01 give 261.
    const int kind = body[12] | body[13] << 8;
    const int subMode = body[14] | body[15] << 8;
    StripKindEntry entry{};
    // The kind index alone is not enough: the row found must also agree in sub-mode and folder
    // name. The lookup fills a local entry, so the caller's row stays untouched when the answer is
    // 0.
    if (StripKindGetRow(kind, &entry) == 0 || entry.subMode != subMode
        || std::strncmp(entry.folder, reinterpret_cast<const char*>(body), doc_strip_name::kFolderBytes) != 0)
        return 0;
    *row = entry;
    return 1;
}

int DocStripNameEdit(int key, int isCharacter)
{
    if (LineDocTag(LineDocState.CurrentLine()) != LINE_STRIP)
        return 0;
    doc_strip_name::NameEditor editor;
    // Zero, a negative key or the edit-line key just opens the editor, which then waits for a key;
    // anything else is handled as the first keystroke.
    const bool placesOnly = isCharacter == 0 && (key <= 0 || key == KEY_CTRL_EDIT_LINE);
    return editor.Run(placesOnly ? 0 : key, isCharacter != 0);
}
