// The test mode's variable manager: main-memory directories with their
// sizes, the items of a directory, an item's value or bytes, the letter
// variables, the free main memory and the dumps.
#include <cstdio>
#include <cstring>

#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/McsArena.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/NotebookRoom.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/NumberDisplay.h"
#include "calcsys/shell/PopupScreenSave.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/TaskSwitch.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/shell/testmode/TestMode.h"
#include "calcsys/shell/testmode/TestModeScreen.h"

using namespace test_mode;

namespace test_mode_variables {
namespace {
// Browses the main memory in nested screens: directories, then the items of one, then an item's
// value or bytes. VariableManager saves the menu and cursor state, runs the main loop and puts the
// state back. The main loop turns function keys into side screens and EXE into a step down. Row
// texts carry the names from one level to the next: the row builders write a name into the first
// eight cells, and RowName reads it back for the lookup. Dumps work on a pointer and a byte count
// that were first cut to the arena.
constexpr std::size_t kStackNeeded = 15360;
constexpr std::uint16_t kVariableManagerMask = 231;
// Passed as the requested size when only an address was typed, so that the room left in the arena
// decides how much is dumped.
constexpr std::uint32_t kWholeSpan = 0x7F000000;
constexpr std::uint32_t kArenaBytes = sizeof(McsArena);
constexpr std::uint8_t kLineBreak = 13;

// The work area that F3 dumps.
std::uint8_t g_workArea[kTestWorkAreaBytes];

// The two menus of the variable manager: an empty one and the six F-keys
// that hand out the control codes 1 to 6.
MenuRecord g_menus[2];

// The value i + 1 is what GetKey later delivers as a control code, so the order of the items must
// match cases 1 to 6 in VariableManagerMain.
void BuildMenus()
{
    static const std::int16_t kIcons[6] = {74, 46, 172, 182, 208, 228};
    g_menus[0] = MenuRecord{};
    for (int i = 0; i < 6; ++i)
        g_menus[1].items[i] = MenuItem{kIcons[i], MENU_ACTION_CONTROL, static_cast<std::uint32_t>(i + 1)};
}

// Writes the number right-aligned so that it ends in the 1-based column.
void RightAligned(char* row, int lastColumn, std::uint32_t number)
{
    // Unsigned: a size from an image may be 2^31 bytes or more.
    char text[12];
    // The largest 32-bit number, 4294967295, has ten digits and fits the twelve bytes with its
    // terminator.
    std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(number));
    const int length = static_cast<int>(std::strlen(text));
    // Copies without the terminator, so the cells behind the number keep their content. With
    // lastColumn 15 and 1234 the digits go to offsets 11 to 14, which are columns 12 to 15. Up to
    // seven digits ending there stay clear of the eight name cells.
    std::memcpy(row + lastColumn - length, text, static_cast<std::size_t>(length));
}

void BlankRow(char* row) { std::memset(row, ' ', kTestRowWidth); }

// Stops at the terminator and does not copy it, so the blanks from BlankRow remain behind a short
// name. BlankRow must therefore run first.
void NameIntoRow(char* row, const char* name)
{
    for (int i = 0; i < 8 && name[i] != '\0'; ++i)
        row[i] = name[i];
}

// The formatted value split at its line break over two lines.
void ShowValueLines(const complex_bcd& value, int firstLine)
{
    char text[kNumberTextBufferSize] = {};
    FormatValue(&value, text, FORMAT_NORMAL);
    // The line break is overwritten with a terminator, which makes two strings out of the one
    // buffer. Without a break the second line is printed as blanks, so it shows no leftovers.
    char* rest = std::strchr(text, kLineBreak);
    if (rest != nullptr)
        *rest++ = '\0';
    PrintCells(1, firstLine, text, 21);
    PrintCells(1, firstLine + 1, rest != nullptr ? rest : "", 21);
}

// The span of an item's data inside the arena.
std::uint32_t CutAtArenaEnd(const std::uint8_t* data, std::uint32_t size)
{
    const auto* start = reinterpret_cast<const std::uint8_t*>(McsArenaImage());
    // A pointer outside the arena gives a span of 0, so callers copy or dump nothing from it.
    if (data < start || data >= start + kArenaBytes)
        return 0;
    // The subtraction cannot go negative after the check above. With 100 bytes left to the arena's
    // end, a stored size of 300 is cut to 100 and a size of 40 stays 40.
    const auto room = static_cast<std::uint32_t>(start + kArenaBytes - data);
    return size < room ? size : room;
}

void DumpTypedAddress(bool eightPerLine)
{
    const std::int32_t address = InputNumberScreen("Input Global Address", 8, true);
    if (address == 0)
        return;
    std::uint32_t size = 0;
    // The typed number is an offset into the arena, not a machine address. An entry with the top
    // bit set becomes a large unsigned number here instead of a negative offset. Past the arena
    // the size comes back as 0, and the dump then shows a blank page until a leave key.
    const std::uint8_t* data = ArenaSpan(static_cast<std::uint32_t>(address), kWholeSpan, &size);
    if (eightPerLine)
        DumpEightPerLine(data, size);
    else
        DumpOnePerLine(data, size);
}

// One key of a dump page: false for EXIT, AC or QUIT; up moves the page's
// first line back unless it is 0, down moves it on when allowed.
bool DumpKey(std::uint32_t* top, bool downAllowed)
{
    std::int32_t code = 0;
    // Character keys change nothing; the caller just draws the same page again.
    if (GetKey(&code) == 1)
        return true;
    if (IsLeaveKey(code))
        return false;
    // The test for 0 keeps the unsigned line number from wrapping around to a huge value.
    if (code == KEY_CTRL_UP && *top > 0)
        --*top;
    else if (code == KEY_CTRL_DOWN && downAllowed)
        ++*top;
    return true;
}

// The letter codes of the variables 65 to 93: A-Z, r, theta, Ans.
unsigned LetterCode(int index)
{
    if (index <= 'Z')
        return static_cast<unsigned>(index);
    static const unsigned kOthers[3] = {0xCD, 0xCE, 0xC0};
    // Index 91 takes the first entry, 92 the second and 93 the third: 92 - 90 - 1 = 1 gives 0xCE.
    // An index above 93 would read past the table.
    return kOthers[index - 'Z' - 1];
}

// For a letter the result points into the caller's two-byte buffer, so it lives only as long as
// that buffer. The other three names are constant strings and leave the buffer untouched.
const char* LetterName(int index, char* buffer)
{
    static const char* const kOthers[3] = {"\xCD", "\xE5\x47", "ANS"};
    if (index > 'Z')
        return kOthers[index - 'Z' - 1];
    buffer[0] = static_cast<char>(index);
    buffer[1] = '\0';
    return buffer;
}

} // namespace
} // namespace test_mode_variables

void VariableManager()
{
    test_mode_variables::BuildMenus();
    // The old mask, cursor, input mode and menu slots must all be read before the lines that
    // change them, or the restore below would put back the new state.
    const std::uint16_t mask = GetKeyMenuMask();
    SetKeyMenuMask(test_mode_variables::kVariableManagerMask);
    SavedTextCursor cursor;
    SaveCursor(&cursor);
    CursorOff();
    const int inputMode = GetInputMode();
    const MenuRecord* slots[2] = {};
    SaveMenuSlots(0, 1, slots);
    RegisterMenu(0, &test_mode_variables::g_menus[0]);
    RegisterMenu(1, &test_mode_variables::g_menus[1]);
    PushMenuContext(1);
    // The screens below nest several calls deep, so the stack is checked once here, before any of
    // them starts. Both outcomes run into the same restore code.
    if (StackBytesLeft() > test_mode_variables::kStackNeeded)
        VariableManagerMain();
    else
        ShowErrorBox(kErrMemory);
    SetInputMode(inputMode);
    ClearKeyMenuMask();
    SetKeyMenuMask(mask);
    RestoreCursor(&cursor);
    RestoreMenuSlots(0, 1, slots);
}

void VariableManagerMain()
{
    // Static storage keeps the row table off the stack, but it also means there is one table for
    // all calls. It is filled once on entry, so later changes to the directories appear only when
    // the screen is entered again.
    static TestRow rows[kFolderRowCapacity];
    const int count = FolderRows(rows);
    ListCursor list;
    for (;;) {
        if (ListPage(list.top, list.selected, rows, "Folder     Size   val") == nullptr && count == 0)
            return;
        DrawMenuBar();
        std::int32_t code = 0;
        // Function keys arrive as control codes 1 to 6, so character keys can be skipped before
        // the switch.
        if (GetKey(&code) == 1)
            continue;
        switch (code) {
        case 1: AlphaMemoryScreen(); break;
        case 2: McsFreeSizePopup(); break;
        case 3: DumpOnePerLine(test_mode_variables::g_workArea, kTestWorkAreaBytes); break;
        case 4: test_mode_variables::DumpTypedAddress(false); break;
        case 5: test_mode_variables::DumpTypedAddress(true); break;
        case 6: FileTestMenu(); break;
        case KEY_CTRL_EXE:
            // Without a directory there is no row to take a name from, so EXE is ignored.
            if (count > 0) {
                char name[9];
                RowName(rows[list.selected], name);
                ItemList(name);
            }
            break;
        case KEY_CTRL_UP: ListCursorUp(&list, count - 1); break;
        case KEY_CTRL_DOWN: ListCursorDown(&list, count - 1); break;
        default:
            if (IsLeaveKey(code))
                return;
            break;
        }
    }
}

int FolderRows(TestRow* rows)
{
    // Clears the whole table, so the rows that are not filled below stay zero.
    std::memset(rows, 0, sizeof(TestRow) * kFolderRowCapacity);
    int count = 0;
    // The table lies in memory from the highest directory number down to 1
    // ("@APLWORK"), so the walk in table order counts the numbers down.
    for (int number = kMcsDirCount; number >= 1 && count < kFolderRowsFilled; --number) {
        McsDirEntry* entry = nullptr;
        // A failed lookup ends the list, and the rows gathered so far are still returned.
        if (McsDirByNumber(number, &entry) != MCS_CORE_OK || entry == nullptr)
            break;
        // Entries without a name and those whose names begin with @LOCAL use up no row, so row
        // numbers do not match directory numbers.
        if (entry->name[0] == '\0' || std::strncmp(entry->name, "@LOCAL", 6) == 0)
            continue;
        char name[9] = {};
        // A stored name can fill all eight bytes without a terminator; the ninth byte of the
        // zeroed buffer supplies it.
        std::memcpy(name, entry->name, 8);
        std::uint32_t bytes = 0;
        std::uint32_t items = 0;
        McsDirUsage(name, &bytes, &items);
        char* row = rows[count++];
        test_mode_variables::BlankRow(row);
        test_mode_variables::NameIntoRow(row, name);
        test_mode_variables::RightAligned(row, 15, bytes);
        test_mode_variables::RightAligned(row, 21, items);
        // This comes after the row is written, so @APLWORK itself is still listed, as the last
        // row.
        if (std::strncmp(entry->name, "@APLWORK", 8) == 0)
            break;
    }
    return count;
}

int ItemRows(const char* dir, TestRow* rows)
{
    // Zeroed before the checks, so the error returns also leave a list that starts with a zero
    // row.
    std::memset(rows[0], 0, sizeof(TestRow));
    McsDirEntry* entry = nullptr;
    if (McsFindDir(dir, &entry, nullptr) != MCS_CORE_OK || entry == nullptr || entry->count > kItemRowsMax) {
        ShowErrorBox(kErrMemory);
        return 0;
    }
    auto* arena = reinterpret_cast<std::uint8_t*>(McsArenaImage());
    const std::uint32_t table = entry->table;
    const int count = entry->count;
    // The order of the two tests matters: the offset is checked first, so the subtraction cannot
    // wrap. Together they make sure that the whole entry table lies inside the arena before it is
    // read.
    if (table > test_mode_variables::kArenaBytes || count * sizeof(McsItemEntry) > test_mode_variables::kArenaBytes - table) {
        ShowErrorBox(kErrMemory);
        return 0;
    }
    for (int i = 0; i < count; ++i) {
        McsItemEntry item;
        // Copied into a local entry because an offset inside the byte image need not be aligned
        // for the struct.
        std::memcpy(&item, arena + table + i * sizeof(McsItemEntry), sizeof item);
        char name[9] = {};
        std::memcpy(name, item.name, 8);
        char* row = rows[i];
        test_mode_variables::BlankRow(row);
        test_mode_variables::NameIntoRow(row, name);
        // The four type letters go to offsets 11 to 14, which are columns 12 to 15 under the Type
        // heading.
        ItemTypeName(item.type, row + 11);
        // The size shown is 20 above the entry's own: 100 is listed as 120.
        test_mode_variables::RightAligned(row, 21, item.size + 20);
    }
    // Puts a zero row behind the last item, so the caller's table needs room for count + 1 rows.
    // The table is static in ItemList, and this row also cuts off what a longer directory left
    // there.
    std::memset(rows[count], 0, sizeof(TestRow));
    return count;
}

void ItemTypeName(std::uint8_t type, char* out)
{
    struct TypeName {
        std::uint8_t type;
        const char* name;
    };
    static const TypeName kNames[] = {
        {0x81, "REAL"}, {0x82, "CMLX"}, {0x83, "INTG"}, {0x84, "FLOT"}, {0x85, " STR"}, {0x86, "EXPR"},
        {0x89, "FILE"}, {0x8A, "LIST"}, {0x8B, "VECT"}, {0x8C, " MAT"}, {0x92, "TREE"}, {0xC7, "PRGM"},
        {0xC8, "FUNC"}, {0xCD, "PICT"}, {0xCE, " MEM"}, {0xCF, " EXE"}, {0xD0, "GMEM"}, {0xD1, " G3D"},
        {0xD3, "CONT"}, {0xD4, " GEO"}, {0xD5, " REG"},
    };
    // Stays in place when no entry matches. Every name is exactly four characters, padded in front
    // with a blank where needed, because four bytes are copied without a terminator.
    const char* name = "UDEF";
    for (const TypeName& entry : kNames)
        if (entry.type == type)
            name = entry.name;
    std::memcpy(out, name, 4);
}

void ItemList(const char* dir)
{
    static TestRow rows[kItemRowCapacity];
    const int count = ItemRows(dir, rows);
    // Not undone here; VariableManager puts the earlier input mode back when it ends.
    SetInputMode(INPUT_MODE_ALPHA_LOCK);
    ListCursor list;
    for (;;) {
        DrawMenuBar();
        if (ListPage(list.top, list.selected, rows, "Val        Type  Size") == nullptr && count == 0)
            return;
        std::int32_t code = 0;
        if (GetKey(&code) == 1)
            continue;
        if (code == KEY_CTRL_EXE) {
            char name[9];
            RowName(rows[list.selected], name);
            ItemDetail(dir, name);
        } else if (IsLeaveKey(code)) {
            return;
        } else if (code == KEY_CTRL_UP) {
            ListCursorUp(&list, count - 1);
        } else if (code == KEY_CTRL_DOWN) {
            ListCursorDown(&list, count - 1);
        }
    }
}

void ItemDetail(const char* dir, const char* item)
{
    std::uint8_t type = 0;
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    if (McsLookupItem(dir, item, &type, nullptr, &data, &size) != MCS_CORE_OK || data == nullptr) {
        ShowErrorBox(kErrMemory);
        return;
    }
    // The size comes from the item's entry, so it is cut to the arena before any byte is read.
    size = test_mode_variables::CutAtArenaEnd(data, size);
    if (type == 0x81 || type == 0x82) {
        complex_bcd value{};
        // Copies no more than the struct holds. Shorter data leaves the rest at the zeros set
        // above.
        std::memcpy(&value, data, size < sizeof value ? size : sizeof value);
        // The copy may have brought in bytes behind a real number, so the imaginary part is
        // cleared for this type.
        if (type == 0x81)
            value.im = oneside_bcd{};
        ClearVram();
        test_mode_variables::ShowValueLines(value, 1);
        WaitExitKey();
        return;
    }
    DumpEightPerLine(data, size);
}

// Turns an offset into a pointer and cuts the request to the room behind it. For an arena of 1000
// bytes, offset 900 with a request of 500 gives 100 bytes, and offset 1000 gives null and size 0.
const std::uint8_t* ArenaSpan(std::uint32_t address, std::uint32_t requested, std::uint32_t* size)
{
    if (address >= test_mode_variables::kArenaBytes) {
        *size = 0;
        return nullptr;
    }
    const std::uint32_t room = test_mode_variables::kArenaBytes - address;
    *size = requested < room ? requested : room;
    return reinterpret_cast<const std::uint8_t*>(McsArenaImage()) + address;
}

void DumpEightPerLine(const std::uint8_t* data, std::uint32_t size)
{
    std::uint32_t topLine = 0;
    for (;;) {
        ClearVram();
        for (std::uint32_t i = 0; i < 7; ++i) {
            const std::uint32_t offset = (topLine + i) * 8;
            if (offset >= size)
                break;
            char text[32];
            Hex4(offset, text);
            std::strcat(text, ":");
            for (std::uint32_t k = 0; k < 8; ++k) {
                // Two blanks stand in for bytes past the end, so a short last line keeps its
                // columns. Four offset digits, the colon and eight pairs fill the 21 cells
                // exactly.
                char pair[3] = "  ";
                if (offset + k < size)
                    Hex2(data[offset + k], pair);
                std::strcat(text, pair);
            }
            PrintCells(1, static_cast<int>(i) + 1, text, 21);
        }
        if (!test_mode_variables::DumpKey(&topLine, topLine + 7 < size / 8 + 1))
            return;
    }
}

void DumpOnePerLine(const std::uint8_t* data, std::uint32_t count)
{
    std::uint32_t top = 0;
    for (;;) {
        ClearVram();
        for (std::uint32_t i = 0; i < 8 && top + i < count; ++i) {
            char text[16];
            Hex4(top + i, text);
            std::strcat(text, ":");
            char pair[3];
            Hex2(data[top + i], pair);
            std::strcat(text, pair);
            PrintCells(1, static_cast<int>(i) + 1, text, 21);
        }
        // With 10 bytes the top can reach 2, where bytes 2 to 9 fill the eight lines.
        if (!test_mode_variables::DumpKey(&top, top + 8 < count))
            return;
    }
}

void AlphaMemoryScreen()
{
    constexpr int kFirst = 65;
    constexpr int kLast = 93;
    int index = kFirst;
    for (;;) {
        ClearVram();
        // Two variables share a page. The 29 indexes are an odd number, so the last page, at 93,
        // shows just one.
        for (int k = 0; k < 2 && index + k <= kLast; ++k) {
            char buffer[2];
            PrintCells(1, 1 + 3 * k, test_mode_variables::LetterName(index + k, buffer), 21);
            complex_bcd value{};
            AlphaGet(test_mode_variables::LetterCode(index + k), &value);
            // The imaginary part is kept only when the first byte of the real part lies between
            // 0x80 and 0xEF. A first byte of 0x05 or 0xF0 has it cleared before the value is
            // formatted.
            const std::uint8_t first = value.re.b[0];
            if (first < 0x80 || (first >> 4) == 0xF)
                value.im = oneside_bcd{};
            test_mode_variables::ShowValueLines(value, 2 + 3 * k);
        }
        std::int32_t code = 0;
        if (GetKey(&code) == 1)
            continue;
        if (IsLeaveKey(code))
            return;
        // Steps of two from 65 stay on odd numbers and land exactly on 93, so these tests keep the
        // index in range.
        if (code == KEY_CTRL_UP && index > kFirst)
            index -= 2;
        else if (code == KEY_CTRL_DOWN && index < kLast)
            index += 2;
    }
}

void McsFreeSizePopup()
{
    PopupOpen(5);
    DrawPopupFrame(5);
    PrintCells(3, 2, "MCS Free Size", 13);
    std::uint32_t total = 0;
    std::uint32_t used = 0;
    std::uint32_t free = 0;
    if (McsMemoryInfo(&total, &used, &free) != MCS_OK) {
        ShowErrorBox(kErrMemory);
    } else {
        char text[12];
        DecimalText10(static_cast<std::int32_t>(free), text);
        const int length = static_cast<int>(std::strlen(text));
        // Starts the number so that it ends in column 12: five digits begin at column 8.
        PrintCells(13 - length, 3, text, length);
        PrintMessageAt(1, 6, 1);
        WaitExitKey();
    }
    // Reached from the error branch too, so each PopupOpen has its close.
    PopupClose(5);
}
