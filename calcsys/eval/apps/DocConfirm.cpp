// The questions of the document screens: a popup, its lines and the keys
// that answer it.
#include "calcsys/eval/apps/DocConfirm.h"

#include "calcsys/documents/LineDocState.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/PopupScreenSave.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/TextGrid.h"

#include <cstdint>
#include <string>

namespace doc_confirm {
namespace {

constexpr int kSmallPopup = 4;
constexpr int kLargePopup = 5;
constexpr int kMessageYes = 2;
constexpr int kMessageNo = 3;
constexpr int kTextColumn = 3;
// Columns of the file name between the brackets of the overwrite question.
constexpr int kNameColumns = 11;

bool IsLeave(int kind)
{
    return kind == DOC_CONFIRM_LEAVE_EXIT || kind == DOC_CONFIRM_LEAVE_QUIT;
}

bool IsKnown(int kind)
{
    return kind == DOC_CONFIRM_DELETE_LINE || kind == DOC_CONFIRM_DELETE_ALL
           || kind == DOC_CONFIRM_OVERWRITE || kind == DOC_CONFIRM_SAVE || IsLeave(kind);
}

void PrintLine(int line, const std::string& text)
{
    LocateText(kTextColumn, line);
    PrintText(text.c_str());
}

// "[NAME       ]": the file name of the path after its last backslash, up to
// its extension, cut or padded to the bracket's width.
std::string BracketedFileName(const std::uint16_t* path)
{
    std::string name;
    if (path != nullptr) {
        for (const std::uint16_t* p = path; *p != 0; ++p) {
            if (*p == '\\')
                name.clear();
            else
                name += static_cast<char>(*p & 0xFF);
        }
    }
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    name.resize(kNameColumns, ' ');
    return "[" + name + "]";
}

// Lines 2 and on of the question, then the two answers below them.
void DrawQuestion(int kind)
{
    int answerLine = 4;
    switch (kind) {
    case DOC_CONFIRM_DELETE_LINE:
        PrintLine(2, "Delete Line?");
        break;
    case DOC_CONFIRM_DELETE_ALL:
        PrintLine(2, "Delete All?");
        break;
    case DOC_CONFIRM_OVERWRITE:
        PrintLine(2, BracketedFileName(LineDocState.filePath));
        PrintLine(3, "Already Exists");
        PrintLine(4, "Overwrite OK?");
        answerLine = 5;
        break;
    default:
        PrintLine(2, "Save this file?");
        if (IsLeave(kind))
            PrintLine(6, "Cancel:[AC]");
        break;
    }
    PrintMessageAt(1, answerLine, kMessageYes);
    PrintMessageAt(1, answerLine + 1, kMessageNo);
}

// The answer of one control key, 0 when the key is ignored.
int AnswerOf(int kind, std::int32_t key)
{
    if (key == KEY_CTRL_F1)
        return KEY_CTRL_EXE;
    if (key == KEY_CTRL_F6)
        return KEY_CTRL_EXIT;
    if (IsLeave(kind))
        return key == KEY_CTRL_AC || key == KEY_CTRL_EXIT || key == KEY_CTRL_QUIT ? KEY_CTRL_AC : 0;
    if (kind == DOC_CONFIRM_SAVE)
        return 0;
    return key == KEY_CTRL_EXIT || key == KEY_CTRL_QUIT ? key : 0;
}

} // namespace
} // namespace doc_confirm

int DocConfirm(int kind)
{
    if (!doc_confirm::IsKnown(kind))
        return KEY_CTRL_EXIT;
    const bool small = kind == DOC_CONFIRM_DELETE_LINE || kind == DOC_CONFIRM_DELETE_ALL
                       || kind == DOC_CONFIRM_SAVE;
    const int size = small ? doc_confirm::kSmallPopup : doc_confirm::kLargePopup;
    PopupOpen(size);
    DrawPopupFrame(size);
    doc_confirm::DrawQuestion(kind);
    int answer = 0;
    while (answer == 0) {
        std::int32_t key = 0;
        const int exitsBefore = KeyWaitExitCount();
        if (GetKey(&key) == 0)
            answer = doc_confirm::AnswerOf(kind, key);
        // An EXIT handed out because no key can come any more answers No
        // where EXIT alone is ignored: the question would otherwise ask for ever.
        if (answer == 0 && KeyWaitExitCount() != exitsBefore)
            answer = KEY_CTRL_EXIT;
    }
    PopupClose(size);
    return answer;
}
