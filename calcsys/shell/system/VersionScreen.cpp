// The version screen (the system, the add-ins, the message and icon tables
// and the user name, in a scrolling window) and the user-name screen.
#include "calcsys/shell/KeyCodes.h"
#include "calcsys/shell/system/SystemManager.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "calcsys/memory/TokenStream.h"
#include "calcsys/memory/TokenString.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/LineEditor.h"
#include "calcsys/shell/MessageTables.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/SystemSettings.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/shell/system/SystemScreens.h"

using namespace system_screens;

namespace {

constexpr int kCodeName = 1;
constexpr MenuRecord kVersionMenu = {{{995, MENU_ACTION_CONTROL, kCodeName}}};

constexpr int kTitle = 328;
constexpr int kSystemTitle = 644;
constexpr int kAddinTitle = 645;
constexpr int kMessageTitle = 646;
constexpr int kMenuTitle = 647;
constexpr int kUserNameTitle = 649;
constexpr char kSystemVersion[] = " 00.26.0010";

constexpr int kWindowFirstLine = 2;
constexpr int kWindowLines = 6;
// A row line: a blank, the name up to column 15, the version up to column 20.
constexpr std::size_t kRowNameColumns = 14;
constexpr std::size_t kRowVersionColumns = 5;

// One row of the lists: a name of up to 48 characters and, at byte 49, the
// version text.
struct VersionRow {
    char name[49];
    char version[11];
};
static_assert(sizeof(VersionRow) == 60, "a version row is 60 bytes");

VersionRow MakeRow(const char* name, const char* version)
{
    VersionRow row{};
    std::strncpy(row.name, name, sizeof row.name - 1);
    std::strncpy(row.version, version, sizeof row.version - 1);
    return row;
}

// "-----" and "00.00" stand for a table that gives no information.
VersionRow UnknownRow() { return MakeRow("-----", "00.00"); }

// The version word as two hexadecimal digits, a point and two more.
std::string VersionText(std::uint32_t word)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (int shift : {12, 8, -1, 4, 0})
        text += shift < 0 ? '.' : kDigits[(word >> shift) & 0xF];
    return text;
}

std::vector<VersionRow> AddinRows()
{
    std::vector<VersionRow> rows;
    const int count = ReturnZero(); // the calculator-side add-in count
    for (int k = 0; k < count; ++k) {
        const void* name = nullptr;
        const void* version = nullptr;
        if (GetAddinInfo(k, 0, &name) < 0 || GetAddinInfo(k, 1, &version) < 0)
            rows.push_back(UnknownRow());
        else
            rows.push_back(MakeRow(static_cast<const char*>(name), static_cast<const char*>(version)));
    }
    return rows;
}

// The message tables' header information is read from the selected table,
// so each is selected in turn and the selection put back.
std::vector<VersionRow> MessageRows()
{
    std::vector<VersionRow> rows;
    const int selected = GetMessageTableIndex();
    for (int k = 0; k < ResourceTableCount(RESOURCE_MESSAGES); ++k) {
        SelectResourceTable(RESOURCE_MESSAGES, k);
        ResourceTableHeader header{};
        if (ResourceTableInfo(k, &header, RESOURCE_MESSAGES) == 0)
            rows.push_back(UnknownRow());
        else
            rows.push_back(MakeRow(ResourceTableName(RESOURCE_MESSAGES, k), VersionText(header.version).c_str()));
    }
    SelectResourceTable(RESOURCE_MESSAGES, selected);
    return rows;
}

std::vector<VersionRow> IconRows()
{
    std::vector<VersionRow> rows;
    for (int k = 0; k < ResourceTableCount(RESOURCE_ICONS); ++k) {
        ResourceTableHeader header{};
        if (IconTableInfo(k, &header) == 0)
            rows.push_back(UnknownRow());
        else
            rows.push_back(MakeRow(IconTableName(k), VersionText(header.version).c_str()));
    }
    return rows;
}

std::string Message(int id)
{
    char text[kMessageBufferBytes] = "";
    return GetMessage(id, text) != nullptr ? text : "";
}

// The text cut or filled with blanks to a number of columns (a two-byte
// character takes one column).
std::string Fit(const char* text, std::size_t columns)
{
    std::string s;
    std::size_t used = 0;
    for (const char* p = text; *p != '\0' && used < columns; ++used) {
        const std::size_t bytes = TokIsLeadByte(static_cast<TokByte>(*p)) != 0 && p[1] != '\0' ? 2 : 1;
        s.append(p, bytes);
        p += bytes;
    }
    return s + std::string(columns - used, ' ');
}

void AddSection(std::vector<std::string>& lines, int title, const std::vector<VersionRow>& rows)
{
    lines.push_back(Message(title));
    for (const VersionRow& row : rows) {
        // Built by appending: GCC 12 at -O3 misreads a literal put in front of a string as an
        // overlapping copy (-Wrestrict).
        std::string line(1, ' ');
        line += Fit(row.name, kRowNameColumns);
        line += Fit(row.version, kRowVersionColumns);
        lines.push_back(std::move(line));
    }
    lines.emplace_back();
}

// The text the window scrolls over.
std::vector<std::string> VersionLines()
{
    std::vector<std::string> lines{Message(kSystemTitle), kSystemVersion, ""};
    AddSection(lines, kAddinTitle, AddinRows());
    AddSection(lines, kMessageTitle, MessageRows());
    AddSection(lines, kMenuTitle, IconRows());
    lines.push_back(Message(kUserNameTitle));
    lines.push_back(" [" + Fit(UserName, 8) + "]");
    return lines;
}

void PutArrow(int line, unsigned code)
{
    char text[3] = "";
    char* p = text;
    AppendCharCode(p, code);
    *p = '\0';
    LocateText(kLastColumn, line);
    PrintText(text);
}

void DrawWindow(const std::vector<std::string>& lines, int top)
{
    MessageLine(1, kTitle);
    for (int k = 0; k < kWindowLines; ++k) {
        const std::size_t index = static_cast<std::size_t>(top + k);
        TextLine(kWindowFirstLine + k, index < lines.size() ? lines[index].c_str() : "");
    }
    if (top > 0)
        PutArrow(kWindowFirstLine, kArrowUp);
    if (static_cast<std::size_t>(top + kWindowLines) < lines.size())
        PutArrow(kWindowFirstLine + kWindowLines - 1, kArrowDown);
}

// The user-name field: 8 columns from column 2 of line 2.
constexpr int kFieldColumn = 2;
constexpr int kFieldLine = 2;
constexpr int kFieldWidth = 8;
constexpr int kFieldLastColumn = kFieldColumn + kFieldWidth - 1;

bool IsFieldEditKey(std::int32_t code)
{
    return code == KEY_CTRL_AC || code == KEY_CTRL_LEFT || code == KEY_CTRL_RIGHT || code == KEY_CTRL_DEL;
}

// Edits the field until EXE, EXIT or QUIT; the key that ended it.
std::int32_t EditName(TokByte (&text)[kFieldWidth + 1])
{
    int cursor = 0;
    int scroll = 0;
    for (;;) {
        scroll = EditRedrawField(text, scroll, cursor, kFieldColumn, kFieldLine, kFieldLastColumn);
        std::int32_t code = 0;
        if (GetKey(&code) == 1) {
            if (IsProgramNameChar(static_cast<unsigned>(code)))
                cursor = EditFieldInsertCode(text, kFieldWidth, cursor, static_cast<unsigned>(code));
            continue;
        }
        if (code == KEY_CTRL_EXE || IsExitOrQuit(code))
            return code;
        if (code == KEY_CTRL_XTT) {
            cursor = EditFieldInsertCode(text, kFieldWidth, cursor, SetupGraphVariable());
        } else if (IsFieldEditKey(code)) {
            EditFieldKey(text, kFieldWidth, &scroll, &cursor, &code, kFieldColumn, kFieldLine);
            if (code == KEY_CTRL_AC)
                SetInputMode(INPUT_MODE_ALPHA_LOCK);
        }
    }
}

} // namespace

int VersionScreen()
{
    const ScreenFrame frame = OpenScreenFrame(&kVersionMenu, kTextScreenMask);
    std::vector<std::string> lines = VersionLines();
    int top = 0;
    std::int32_t code = 0;
    for (;;) {
        DrawWindow(lines, top);
        code = ReadControlCode();
        if (IsExitOrQuit(code))
            break;
        if (code == KEY_CTRL_DOWN && static_cast<std::size_t>(top + kWindowLines) < lines.size()) {
            ++top;
        } else if (code == KEY_CTRL_UP && top > 0) {
            --top;
        } else if (code == kCodeName) {
            if (UserNameScreen() == -1) {
                code = KEY_CTRL_QUIT;
                break;
            }
            lines = VersionLines();
        }
    }
    CloseScreenFrame(frame);
    return LeaveResult(code);
}

int UserNameScreen()
{
    const ScreenFrame frame = OpenScreenFrame(nullptr, kTextScreenMask); // no function keys
    SavedTextCursor cursor;
    SaveCursor(&cursor);
    const int inputMode = GetInputMode();
    ClearVram();
    MessageLine(1, kUserNameTitle);
    TextLine(kFieldLine, "[        ]");
    DrawMenuBar();
    SetInputMode(INPUT_MODE_ALPHA_LOCK);
    TokByte text[kFieldWidth + 1] = {};
    const std::int32_t code = EditName(text);
    if (code == KEY_CTRL_EXE) {
        std::memset(UserName, 0, sizeof UserName);
        std::memcpy(UserName, text, kFieldWidth);
    }
    SetInputMode(inputMode);
    RestoreCursor(&cursor);
    if (cursor.kind == -1)
        CursorOff();
    CloseScreenFrame(frame);
    return code == KEY_CTRL_EXE ? 0 : LeaveResult(code);
}
