// The test mode's entry, its top menu, the add-in test items and the small
// screen routines the other test screens share.
#include <cstring>
#include <vector>

#include "calcsys/eval/StatementInterpreter.h"
#include "calcsys/shell/WholeScreen.h"
#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/McsArena.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/LineEditor.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/shell/testmode/TestMode.h"
#include "calcsys/shell/testmode/TestModeScreen.h"

using namespace test_mode;

namespace test_mode_entry {
namespace {

constexpr int kAccessFunction = 13;
constexpr int kAccessFlag = 128;
constexpr char kAccessText[] = "PLOVERJX";
constexpr std::uint8_t kAddinItemType = 0xD4;
constexpr std::uint32_t kAddinDefaultSize = 12;

// Setup item 23 (Mode) and its Hex value, for a hexadecimal number entry.
constexpr int kModeHex = 15;

// The codes of the hexadecimal digits A to F, and the keys that type them.
constexpr unsigned kHexDigitA = 26;
constexpr unsigned kHexDigitF = 31;
// Pairs a key's character code with the digit code stored in its place: 133 becomes 28, the digit
// C. A is not in the table because its key arrives as a control key.
struct HexKey {
    unsigned token;
    unsigned digit;
};
constexpr HexKey kHexKeys[] = {{149, 27}, {133, 28}, {129, 29}, {130, 30}, {131, 31}};

// The dialog prints its lines from column 3 and each label is 8 characters long, so the field
// starts at 3 + 8 = 11. Its 8 characters end at column 18, one short of the last column.
constexpr int kFieldColumn = 11;
constexpr int kFieldWidth = 8;
constexpr int kFieldLastColumn = 19;
constexpr int kEntryColumn = 4;
constexpr int kEntryLine = 5;

bool IsEditKey(std::int32_t code)
{
    return code == KEY_CTRL_AC || code == KEY_CTRL_LEFT || code == KEY_CTRL_RIGHT || code == KEY_CTRL_DEL;
}

// The digit code a key types in a number or text entry, or 0.
unsigned HexDigitOf(bool character, std::int32_t code)
{
    // 0 can stand for "no digit" because the digit codes run from 26 to 31. The ordinary digits 0
    // to 9 also give 0, and the callers test for them themselves.
    if (!character)
        return code == KEY_CTRL_XTT ? kHexDigitA : 0;
    for (const HexKey& key : kHexKeys)
        if (static_cast<unsigned>(code) == key.token)
            return key.digit;
    if (static_cast<unsigned>(code) >= kHexDigitA && static_cast<unsigned>(code) <= kHexDigitF)
        return static_cast<unsigned>(code);
    return 0;
}

// The decimal value of the digits a field starts with.
std::uint32_t FieldNumber(const char* text)
{
    std::uint32_t value = 0;
    // Stops at the first character that is not a digit, so an empty field gives 0. At most eight
    // digits are read, and 99999999 still fits in 32 bits.
    for (int i = 0; i < kFieldWidth && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + static_cast<std::uint32_t>(text[i] - '0');
    return value;
}

// 12 stays 12 and 13 becomes 16.
std::uint32_t RoundUpToFour(std::uint32_t n) { return (n + 3) & ~3u; }

// Writes a test item: its data starts with the two characters and two zero
// bytes, zeros after. The item's type is never replaced in place, so an old
// item of the name goes first; a size that does not fit in the free main
// memory (with the old item's room) shows Memory ERROR and changes nothing.
void WriteAddinItem(const char* dir, const char* name, std::uint32_t size, const char tag[2])
{
    std::uint8_t* lowMark = nullptr;
    std::uint64_t room = McsFreeSize(&lowMark);
    std::uint32_t oldSize = 0;
    const bool old = McsLookupItem(dir, name, nullptr, nullptr, nullptr, &oldSize) == MCS_CORE_OK;
    // The old item is deleted before the new one is written, so its data and its entry count as
    // free.
    if (old)
        room += oldSize + sizeof(McsItemEntry);
    // Tested before anything is created or deleted, so a refusal here leaves the old item as it
    // was. The sum is taken in 64 bits so that a large size cannot wrap round and seem to fit.
    if (std::uint64_t{RoundUpToFour(size)} + sizeof(McsItemEntry) > room) {
        ShowErrorBox(kErrMemory);
        return;
    }
    if (McsFindDir(dir, nullptr, nullptr) != MCS_CORE_OK && McsCreateDir(dir, nullptr) != MCS_CORE_OK) {
        ShowErrorBox(kErrMemory);
        return;
    }
    // At least four bytes are allocated so that the tag can be set even for a smaller size; the
    // write below still takes only size bytes.
    std::vector<std::uint8_t> data(size < 4 ? 4 : size, 0);
    data[0] = static_cast<std::uint8_t>(tag[0]);
    data[1] = static_cast<std::uint8_t>(tag[1]);
    // Deleting must wait until the room and the folder are settled, since the old data cannot be
    // brought back afterwards.
    if (old)
        McsDeleteItem(dir, name);
    if (McsWriteItem(dir, name, kAddinItemType, size, data.data()) != MCS_CORE_OK)
        ShowErrorBox(kErrMemory);
}

// The first write of a fixed test folder: only when the folder is missing.
void FixedAddinFolder(const char* dir, char digit)
{
    if (McsFindDir(dir, nullptr, nullptr) == MCS_CORE_OK)
        return;
    if (McsCreateDir(dir, nullptr) != MCS_CORE_OK) {
        ShowErrorBox(kErrMemory);
        return;
    }
    // For digit '1' this makes ADDIN1_A, ADDIN1_B and ADDIN1_C, whose data start with 1A, 1B and
    // 1C.
    for (char letter = 'A'; letter <= 'C'; ++letter) {
        const char name[] = {'A', 'D', 'D', 'I', 'N', digit, '_', letter, '\0'};
        const char tag[] = {digit, letter};
        WriteAddinItem(dir, name, kAddinDefaultSize, tag);
    }
}

// The entry screens' frame: the title between two dashed lines.
void EntryFrame(const char* title)
{
    ClearVram();
    PrintCells(1, 1, "--------------------", 21);
    PrintCells(1, 2, title, 21);
    PrintCells(1, 3, "--------------------", 21);
}

} // namespace
} // namespace test_mode_entry

int DiagnosticAccessCheck()
{
    // The text and its terminating zero must lie inside the item: a text
    // that fills its item up to the end is not read on past it.
    const TokByte* text = GraphFuncGetText(test_mode_entry::kAccessFunction);
    // The tests run from left to right, so the text is read only if it exists and is long enough.
    // The compare takes in the terminating zero, so a longer text with the same beginning does not
    // match.
    if (text == nullptr || GraphFuncGetTextSize(test_mode_entry::kAccessFunction) < sizeof test_mode_entry::kAccessText ||
        std::memcmp(text, test_mode_entry::kAccessText, sizeof test_mode_entry::kAccessText) != 0)
        return 0;
    return GraphFuncIsSelected(test_mode_entry::kAccessFunction, test_mode_entry::kAccessFlag) != 0 ? 1 : 0;
}

void TestModeMenu()
{
    static const char* const kLines[8] = {"----- TEST MODE -----", "", "[1]:Valiable Manager", "[2]:Font/Lang Check ",
                                          "", "[4]:AddinMcsData", "", ""};
    SetInputMode(INPUT_MODE_NORMAL);
    SavedTextCursor cursor;
    // The cursor and the whole screen are kept here because the tests draw freely over both. The
    // loop is left by break alone, so the restoring steps after it run on each way out.
    SaveCursor(&cursor);
    std::uint8_t screen[kVramSize];
    SaveWholeScreen(screen);
    CursorOff();
    PushMenuMark();
    for (;;) {
        for (int line = 1; line <= 8; ++line)
            PrintCells(1, line, kLines[line - 1], 21);
        std::int32_t code = 0;
        if (GetKey(&code) == 1) {
            if (code == '1')
                VariableManager();
            else if (code == '2')
                DiagnosticMenu();
            else if (code == '4')
                AddinMcsData();
        } else if (IsExitOrQuit(code)) {
            break;
        }
    }
    // The add-in dialog can return with alpha lock still set, so the mode is put back to normal
    // before the caller's screen returns.
    SetInputMode(INPUT_MODE_NORMAL);
    RestoreWholeScreen(screen);
    RestoreCursor(&cursor);
    PopMenuContext();
}

// Makes the two fixed folders if they are missing, then asks for a third item and writes it. Its
// data start with 2A whatever folder and name were chosen.
void AddinMcsData()
{
    test_mode_entry::FixedAddinFolder("@ADDIN1", '1');
    test_mode_entry::FixedAddinFolder("@ADDIN2", '2');
    char dir[9];
    char name[9];
    std::uint32_t size = 0;
    AddinDataDialog(dir, name, &size);
    test_mode_entry::WriteAddinItem(dir, name, size, "2A");
}

// Asks for a folder, an item name and a size. The outputs get their defaults before the first key,
// so the caller has usable values on each way out; typed fields replace them only on EXE.
void AddinDataDialog(char appName[9], char itemName[9], std::uint32_t* size)
{
    static const char* const kLabels[3] = {"AppName:", "ValName:", "ValSize:"};
    std::strcpy(appName, "@ADDIN3");
    std::strcpy(itemName, "ADDIN3_A");
    *size = test_mode_entry::kAddinDefaultSize;
    char fields[3][128] = {};
    int selected = 1;
    SavedTextCursor cursor;
    SaveCursor(&cursor);
    PopupOpenCleared(3);
    for (;;) {
        for (int i = 0; i < 3; ++i) {
            char text[160];
            std::strcpy(text, kLabels[i]);
            std::strncat(text, fields[i], sizeof text - std::strlen(text) - 1);
            PrintCells(3, 3 + i, text, 19, selected == i + 1);
        }
        // Names are typed in letters and the size in digits, so the input mode follows the
        // selected line on each pass.
        SetInputMode(selected <= 2 ? INPUT_MODE_ALPHA_LOCK : INPUT_MODE_NORMAL);
        std::int32_t code = 0;
        const bool character = GetKey(&code) == 1;
        // A character starts the field afresh, and the right key edits what it already holds. When
        // the edit returns, the selection moves on to the next line, whichever key ended it.
        if (character || code == KEY_CTRL_RIGHT) {
            AddinFieldEdit(selected, fields[selected - 1], &code, character);
            if (selected < 3)
                ++selected;
        } else if (code == KEY_CTRL_UP) {
            if (selected > 1)
                --selected;
        } else if (code == KEY_CTRL_DOWN) {
            if (selected < 3)
                ++selected;
        } else if (code == KEY_CTRL_EXE) {
            // An empty field keeps its default. strncpy adds no zero after a name of full eight
            // characters, so the ninth byte is set by hand.
            if (fields[0][0] != '\0') {
                std::strncpy(appName, fields[0], 8);
                appName[8] = '\0';
            }
            if (fields[1][0] != '\0') {
                std::strncpy(itemName, fields[1], 8);
                itemName[8] = '\0';
            }
            // An empty or zero size falls back to 12; others are rounded up to a multiple of four,
            // so 10 gives 12 and 13 gives 16.
            const std::uint32_t typed = test_mode_entry::FieldNumber(fields[2]);
            *size = typed == 0 ? test_mode_entry::kAddinDefaultSize : test_mode_entry::RoundUpToFour(typed);
            break;
        } else if (IsExitOrQuit(code)) {
            break;
        }
    }
    PopupCloseCleared();
    RestoreCursor(&cursor);
}

// Edits a copy of one field and stores it only on EXE, so exit or quit leaves the field unchanged.
// The key that ended the edit goes back through key.
void AddinFieldEdit(int line, char field[128], std::int32_t* key, bool startedByCharacter)
{
    // One byte more than the field's width, all zero: the copy below fills at most eight, so the
    // text stays terminated.
    TokByte text[test_mode_entry::kFieldWidth + 1] = {};
    if (!startedByCharacter)
        std::strncpy(reinterpret_cast<char*>(text), field, test_mode_entry::kFieldWidth);
    SetInputMode(line <= 2 ? INPUT_MODE_ALPHA_LOCK : INPUT_MODE_NORMAL);
    const int row = line + 2;
    int cursor = 0;
    int scroll = 0;
    // The key that opened the edit has already been read, so it is inserted before the loop waits
    // for the next one.
    if (startedByCharacter)
        cursor = EditFieldInsertCode(text, test_mode_entry::kFieldWidth, cursor, static_cast<unsigned>(*key));
    for (;;) {
        scroll = EditRedrawField(text, scroll, cursor, test_mode_entry::kFieldColumn, row, test_mode_entry::kFieldLastColumn);
        std::int32_t code = 0;
        if (GetKey(&code) == 1) {
            cursor = EditFieldInsertCode(text, test_mode_entry::kFieldWidth, cursor, static_cast<unsigned>(code));
            continue;
        }
        *key = code;
        if (IsExitOrQuit(code))
            break;
        if (code == KEY_CTRL_EXE) {
            std::strcpy(field, reinterpret_cast<const char*>(text));
            // The size is rounded at once, so the dialog shows the number that will be used: 10
            // turns into 12. An empty field becomes 0, which the dialog later replaces with its
            // default.
            if (line == 3) {
                const std::uint32_t n = test_mode_entry::FieldNumber(field);
                DecimalText10(static_cast<std::int32_t>(test_mode_entry::RoundUpToFour(n)), field);
            }
            break;
        }
        if (test_mode_entry::IsEditKey(code))
            EditFieldKey(text, test_mode_entry::kFieldWidth, &scroll, &cursor, &code, test_mode_entry::kFieldColumn, row);
    }
    CursorOff();
}

void WaitExitKey()
{
    std::int32_t code = 0;
    // The result is tested first, so a character key keeps the wait going whatever its code is.
    while (GetKey(&code) == 1 || !IsLeaveKey(code)) {
    }
}

// Writes exactly the given number of digits, so out needs one byte more. Short values get leading
// zeros, and higher digits are cut off: 0x123 with two digits gives 23.
void HexText(std::uint32_t value, char* out, int digits)
{
    static const char kDigits[] = "0123456789ABCDEF";
    int n = 0;
    // The value has only eight hexadecimal digits. Places beyond them are written as 0 directly,
    // because a shift by 32 bits or more is undefined.
    for (int k = digits - 1; k >= 0; --k)
        out[n++] = k >= 8 ? '0' : kDigits[(value >> (4 * k)) & 0xF];
    out[n] = '\0';
}

void Hex2(std::uint32_t value, char* out) { HexText(value, out, 2); }
void Hex4(std::uint32_t value, char* out) { HexText(value, out, 4); }

// Writes a signed number without leading zeros, with up to limit digits. Digits above the limit
// are dropped from the front: 12345 with limit 3 gives 345. With the sign and the zero, out needs
// limit + 2 bytes, at most 12.
void DecimalText(std::int32_t value, char* out, int limit)
{
    // Ten digits cover each 32-bit value, and the highest power, 1000000000, still fits; one more
    // step would overflow.
    if (limit > 10)
        limit = 10;
    if (limit < 1)
        limit = 1;
    // The negation is done unsigned, because the lowest value, -2147483648, has no positive
    // counterpart in the signed type.
    std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    int n = 0;
    if (value < 0)
        out[n++] = '-';
    std::uint32_t power = 1;
    for (int k = 1; k < limit; ++k)
        power *= 10;
    bool started = false;
    for (; power > 0; power /= 10) {
        const std::uint32_t digit = magnitude / power % 10;
        // Zeros are skipped until a digit has been written, but the last place is written in any
        // case, so 0 gives "0".
        if (digit != 0 || started || power == 1) {
            out[n++] = static_cast<char>('0' + digit);
            started = true;
        }
    }
    out[n] = '\0';
}

void DecimalText10(std::int32_t value, char* out) { DecimalText(value, out, 10); }

// Zero counts as one digit; 9 gives 1 and 1000 gives 4.
int DigitCount(std::uint32_t value)
{
    int count = 1;
    for (; value >= 10; value /= 10)
        ++count;
    return count;
}

const char* ListPage(int top, int selected, const TestRow* rows, const char* title)
{
    ClearVram();
    if (rows[0][0] == '\0') {
        PrintCells(5, 3, "No Disp Data!!!", 17);
        PrintCells(5, 5, "Press [EXIT]", 17);
        WaitExitKey();
        return nullptr;
    }
    PrintCells(1, 1, title, 21);
    if (top < 0)
        top = 0;
    // The rows before the top row hold text (the list ends at its first
    // empty row), so the page starts on a row of the list.
    const char* result = nullptr;
    bool ended = false;
    for (int i = 0; i < 6; ++i) {
        const int index = top + i;
        // Once an empty row is met, no later row is read, so the list must end with one unless the
        // page is full before.
        ended = ended || rows[index][0] == '\0';
        if (ended)
            break;
        const bool reversed = index == selected;
        PrintRow(2 + i, rows[index], reversed);
        if (reversed)
            result = rows[index];
    }
    return result;
}

// Lets the user type a number and evaluates it as a statement. Exit, quit and an evaluation error
// return 0, which a caller cannot tell from a typed 0.
std::int32_t InputNumberScreen(const char* title, int digits, bool hexadecimal)
{
    test_mode_entry::EntryFrame(title);
    // The setup's mode is shared with the rest of the shell, so it is kept here and put back at
    // the end. The loop must be left by break, since a return inside it would skip that.
    const int keptMode = SetupGet(SETUP_MODE);
    if (hexadecimal)
        SetupSet(SETUP_MODE, test_mode_entry::kModeHex);
    // The buffer has 17 bytes: 16 codes and the terminating zero.
    if (digits > 16)
        digits = 16;
    TokByte text[17] = {};
    int cursor = 0;
    int scroll = 0;
    std::int32_t result = 0;
    for (;;) {
        scroll = EditRedrawLine(text, scroll, cursor, test_mode_entry::kEntryColumn, test_mode_entry::kEntryLine);
        std::int32_t code = 0;
        const bool character = GetKey(&code) == 1;
        const unsigned hexDigit = test_mode_entry::HexDigitOf(character, code);
        if (hexDigit != 0 || (character && code >= '0' && code <= '9')) {
            cursor = EditInsertCode(text, digits, cursor, hexDigit != 0 ? hexDigit : static_cast<unsigned>(code));
            continue;
        }
        if (character)
            continue;
        if (IsExitOrQuit(code)) {
            CursorOff();
            break;
        }
        if (code == KEY_CTRL_EXE) {
            // EXE on an empty line is ignored, so the evaluator is not given an empty text.
            if (text[0] == 0)
                continue;
            const TokByte* position = text;
            complex_bcd value{};
            // A failed evaluation leaves its error code in the value itself. A result is converted
            // only if the high half of its first byte is 0 to 7 or F: 0x10 and 0xF0 pass, while
            // 0x95 shows the math error.
            if (EvaluateStatement(&position, 4, &value) == 0) {
                ShowErrorBox(static_cast<int>(ValueErrorCode(&value)));
            } else if (value.re.b[0] < 0x80 || (value.re.b[0] >> 4) == 0xF) {
                result = ValueToLong(&value.re);
            } else {
                ShowErrorBox(kErrMath);
            }
            break;
        }
        if (test_mode_entry::IsEditKey(code))
            EditLineKey(text, digits, &scroll, &cursor, &code, test_mode_entry::kEntryColumn, test_mode_entry::kEntryLine);
    }
    SetupSet(SETUP_MODE, keptMode);
    return result;
}

// Lets the user type letters and digits and copies them to buffer, which must hold limit + 1
// bytes, at most 64. EXE, exit and quit all return what has been typed so far, so an empty text is
// possible.
char* InputTextScreen(char* buffer, const char* title, int limit)
{
    test_mode_entry::EntryFrame(title);
    TokByte text[64] = {};
    if (limit > 63)
        limit = 63;
    int cursor = 0;
    int scroll = 0;
    for (;;) {
        scroll = EditRedrawLine(text, scroll, cursor, test_mode_entry::kEntryColumn, test_mode_entry::kEntryLine);
        std::int32_t code = 0;
        const bool character = GetKey(&code) == 1;
        const unsigned hexDigit = test_mode_entry::HexDigitOf(character, code);
        const bool plain = character && ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z'));
        if (hexDigit != 0 || plain) {
            // A key found by HexDigitOf is stored under its digit code, not its own; the plain
            // characters go in as they are.
            cursor = EditInsertCode(text, limit, cursor, hexDigit != 0 ? hexDigit : static_cast<unsigned>(code));
            continue;
        }
        if (character)
            continue;
        if (code == KEY_CTRL_EXE || IsExitOrQuit(code))
            break;
        if (test_mode_entry::IsEditKey(code))
            EditLineKey(text, limit, &scroll, &cursor, &code, test_mode_entry::kEntryColumn, test_mode_entry::kEntryLine);
    }
    CursorOff();
    std::strcpy(buffer, reinterpret_cast<const char*>(text));
    return buffer;
}
