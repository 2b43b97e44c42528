// The hidden test mode: entry from GetKey, the top menu, the add-in test
// items, the shared screen routines and the variable manager.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/McsArena.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/NotebookRoom.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/TaskSwitch.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/shell/testmode/TestMode.h"
#include "calcsys/shell/testmode/TestModeScreen.h"
#include "tests/support/ShellRig.h"

namespace test_mode_test {

namespace {

// Runs the hidden test mode's screens under scripted keys and checks what they leave behind: text
// lines, raw screen bytes, items in the memory arena and the last recorded error. A screen runs
// inside the rig until it returns or until the script ends while it waits; in the second case
// `returned` is false and the picture stays readable, which is why many tests use a script without
// a closing EXIT. Tests about refusals reset the error record first, so that an error from an
// earlier run cannot satisfy the check. Formatting and cursor helpers need no screen and are
// called directly with tables of cases.
constexpr int kMemoryError = 4;

// Copies the whole of Vram, so two snapshots compare every pixel, not just the text that can be
// read back.
std::vector<std::uint8_t> Screen() { return {Vram, Vram + sizeof Vram}; }

// Goes through GetKey because the test mode is entered inside that call: with access granted,
// GetKey does not come back until the menu has been left.
int ReadOneKey()
{
    std::int32_t code = 0;
    GetKey(&code);
    return code;
}

// Access hangs on graph function 13: its text and the flag bit chosen by the mask 128, which is
// bit seven. The assertions here end only this helper, so a failed call is reported but the test
// goes on.
void SetAccessFunction(const char* text, bool flag)
{
    ASSERT_EQ(GraphFuncSetText(13, reinterpret_cast<const TokByte*>(text)), 0);
    ASSERT_EQ(GraphFuncSetFlags(13, flag ? 1 : 0, 128), 0);
}

// Takes the row by its fixed width, so the padding blanks are kept and expected strings must
// contain them.
std::string RowText(const TestRow& row) { return std::string(row, kTestRowWidth); }

// The framework builds a new fixture, and with it a new rig, for each test; runs within one test
// share the rig.
class TestModeTest : public ::testing::Test {
protected:
    ShellRig rig;
};

// Each refused case misses in one respect: flag clear, text one character short, text one
// character long. Only the exact eight characters with the flag set give 1.
TEST_F(TestModeTest, AccessNeedsTheTextAndFlagBitSeven)
{
    EXPECT_EQ(DiagnosticAccessCheck(), 0);
    SetAccessFunction("PLOVERJX", false);
    EXPECT_EQ(DiagnosticAccessCheck(), 0);
    SetAccessFunction("PLOVERJ", true);
    EXPECT_EQ(DiagnosticAccessCheck(), 0);
    SetAccessFunction("PLOVERJXY", true);
    EXPECT_EQ(DiagnosticAccessCheck(), 0);
    SetAccessFunction("PLOVERJX", true);
    EXPECT_EQ(DiagnosticAccessCheck(), 1);

    // The same eight characters filling the item without their terminator.
    char name[12];
    GraphFuncName(13, name);
    std::uint8_t type = 0;
    std::uint8_t* data = nullptr;
    ASSERT_EQ(McsLookupItem("main", name, &type, nullptr, &data, nullptr), MCS_CORE_OK);
    std::uint8_t item[12];
    // Keeps the item's first four bytes and puts the eight characters behind them, 4 + 8 = 12, so
    // no zero byte follows inside the item. The copy must come before the delete, because `data`
    // points at the stored item itself.
    std::memcpy(item, data, 4);
    std::memcpy(item + 4, "PLOVERJX", 8);
    ASSERT_EQ(McsDeleteItem("main", name), MCS_CORE_OK);
    ASSERT_EQ(McsWriteItem("main", name, type, sizeof item, item), MCS_CORE_OK);
    // The text matches, yet access is refused: the terminator must lie within the item's own size.
    EXPECT_EQ(DiagnosticAccessCheck(), 0);
}

TEST_F(TestModeTest, ExeInAlphaLockEntersOnlyWithAccess)
{
    SetAccessFunction("PLOVERJX", false);
    SetInputMode(INPUT_MODE_ALPHA_LOCK);
    ShellRig::Run run = rig.RunScreen(ReadOneKey, KeyScript().Press("EXE"));
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(run.value, KEY_CTRL_EXE);

    // Text and input mode are the same as in the first run, so the flag alone decides between
    // handing out EXE and opening the menu.
    SetAccessFunction("PLOVERJX", true);
    SetInputMode(INPUT_MODE_ALPHA_LOCK);
    // The menu stays open after EXE; the script ends while it waits.
    run = rig.RunScreen(ReadOneKey, KeyScript().Press("EXE"));
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(ReadTextLine(1), "----- TEST MODE -----");
    EXPECT_EQ(ReadTextLine(3), "[1]:Valiable Manager");
}

TEST_F(TestModeTest, DiagnosticKeyEntersAndLeavingRestoresScreenCursorAndInputMode)
{
    // Gives the screen and cursor a state that a freshly cleared screen would not have, so the
    // later comparison can tell restoring from clearing.
    PrintAt(0, 0, "BEFORE", 0, 1);
    LocateText(5, 4);
    SetCursorKind(1);
    const std::vector<std::uint8_t> before = Screen();
    // 3 does nothing: the menu is still there for EXIT, and GetKey hands
    // the diagnostic key out after it.
    ShellRig::Run run = rig.RunScreen(ReadOneKey, KeyScript().Press("DIAG").Press("3").Press("EXIT"));
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(run.value, KEY_CTRL_DIAGNOSTIC);
    EXPECT_EQ(run.keysLeft, 0);
    EXPECT_EQ(Screen(), before);

    // Leaving the menu brings back the screen and the cursor, but the input mode ends as normal,
    // not as the alpha lock set here.
    SetInputMode(INPUT_MODE_ALPHA_LOCK);
    int cursorBefore[4];
    GetCursorState(cursorBefore);
    run = rig.RunScreen([] { TestModeMenu(); return 0; }, KeyScript().Press("EXIT"));
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(Screen(), before);
    int cursorAfter[4];
    GetCursorState(cursorAfter);
    // All four cursor values are compared as vectors, so a failure prints both complete states.
    EXPECT_EQ(std::vector<int>(cursorAfter, cursorAfter + 4), std::vector<int>(cursorBefore, cursorBefore + 4));
    EXPECT_EQ(GetInputMode(), INPUT_MODE_NORMAL);
}

TEST_F(TestModeTest, TopMenuPicture)
{
    rig.RunScreen([] { TestModeMenu(); return 0; }, KeyScript());
    EXPECT_TRUE(MatchesGolden("testmode_menu"));
}

TEST(TestModeTables, HexDecimalAndDigitCount)
{
    struct HexCase {
        std::uint32_t value;
        int digits;
        const char* text;
    };
    // The digit count selects the low digits and pads with zeros: 0x1234 with 2 gives "34", and
    // 0xF with 10 gives ten characters, more than a 32-bit value needs. Zero or a negative count
    // gives an empty string.
    for (const HexCase& c : {HexCase{0x1234, 2, "34"}, HexCase{0x1234, 4, "1234"}, HexCase{0xABCDEF12u, 8, "ABCDEF12"},
                             HexCase{0xF, 10, "000000000F"}, HexCase{5, 0, ""}, HexCase{5, -3, ""}}) {
        char out[16];
        HexText(c.value, out, c.digits);
        EXPECT_STREQ(out, c.text) << c.value << " " << c.digits;
    }
    struct DecimalCase {
        std::int32_t value;
        int limit;
        const char* text;
    };
    // The limit keeps the low decimal digits, and zeros that then lead are dropped: 1205 with
    // limit 3 gives "205", but 1005 gives "5". A limit of 0 still yields one digit. The smallest
    // value is written as a subtraction because 2147483648 does not fit an int literal.
    for (const DecimalCase& c :
         {DecimalCase{-1234, 10, "-1234"}, DecimalCase{0, 10, "0"}, DecimalCase{2147483647, 10, "2147483647"},
          DecimalCase{-2147483647 - 1, 10, "-2147483648"}, DecimalCase{12345, 3, "345"}, DecimalCase{1205, 3, "205"},
          DecimalCase{1005, 3, "5"}, DecimalCase{987, 1, "7"}, DecimalCase{987, 0, "7"}}) {
        char out[16];
        DecimalText(c.value, out, c.limit);
        EXPECT_STREQ(out, c.text) << c.value << " " << c.limit;
    }
    // Zero counts as one digit; the largest 32-bit value has ten.
    for (const auto& [value, count] : {std::pair{0u, 1}, {9u, 1}, {10u, 2}, {99999u, 5}, {4294967295u, 10}})
        EXPECT_EQ(DigitCount(value), count) << value;
    char label[8];
    PageLabel(0, label);
    EXPECT_STREQ(label, "00**");
    PageLabel(0xE6, label);
    EXPECT_STREQ(label, "E6**");
}

TEST_F(TestModeTest, ListPageOfNoRowsSaysSoAndWaitsForExit)
{
    // Static, so that the lambdas can use it without a capture. The count passed below is 0, so
    // the single row must not be shown.
    static const TestRow rows[1] = {};
    const ShellRig::Run run =
        rig.RunScreen([] { return ListPage(0, 0, rows, "Title") == nullptr ? 1 : 0; }, KeyScript().Press("EXIT"));
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(run.value, 1);
    // The same page without a key: the run ends while the page waits, leaving its message to be
    // read.
    rig.RunScreen([] { ListPage(0, 0, rows, "Title"); return 0; }, KeyScript());
    EXPECT_EQ(ReadTextLine(3), "    No Disp Data!!!");
    EXPECT_EQ(ReadTextLine(5), "    Press [EXIT]");
}

TEST(TestModeTables, CursorMovesAsTheListsDo)
{
    using test_mode::ListCursor;
    // `last` is the index of the last row, not the row count. A page shows six rows, so wrapping
    // up in ten rows gives top 9 - 5 = 4; with seven rows or fewer, as the cases for 6 and 2 show,
    // the page starts on the last row itself.
    struct Case {
        ListCursor from;
        int last;
        bool up;
        ListCursor to;
    };
    const Case cases[] = {
        {{0, 0}, 2, true, {2, 2}},    // three rows: up from the first selects the last, page from it
        {{0, 0}, 9, true, {4, 9}},    // ten rows: the page ends with the last row
        {{0, 0}, 7, true, {2, 7}},    // eight rows
        {{0, 0}, 6, true, {6, 6}},    // seven rows: the page starts at the last row
        {{3, 3}, 9, true, {2, 2}},    // at the page's top: page and selection move
        {{3, 5}, 9, true, {3, 4}},    // inside the page: only the selection
        {{4, 9}, 9, false, {0, 0}},   // down from the last wraps
        {{0, 5}, 9, false, {1, 6}},   // leaving the sixth row moves the page
        {{0, 2}, 9, false, {0, 3}},
    };
    for (const Case& c : cases) {
        // The cursor functions change their argument in place, so they work on a copy and the
        // starting point remains for the failure message.
        ListCursor cursor = c.from;
        if (c.up)
            test_mode::ListCursorUp(&cursor, c.last);
        else
            test_mode::ListCursorDown(&cursor, c.last);
        EXPECT_EQ(cursor.top, c.to.top) << c.from.top << "," << c.from.selected << (c.up ? " up" : " down");
        EXPECT_EQ(cursor.selected, c.to.selected) << c.from.top << "," << c.from.selected << (c.up ? " up" : " down");
    }
}

// The item's type, size and first bytes, or type 0 when it is missing.
struct ItemView {
    std::uint8_t type = 0;
    std::uint32_t size = 0;
    // Four raw bytes including zeros, so it has to be compared with strings of explicit length.
    std::string head;
};
// Returns copies, so a view stays usable after the arena changes. The item must hold at least four
// bytes. A failed look-up returns a fresh view, dropping anything the call may have written to the
// type or size.
ItemView LookUp(const char* dir, const char* item)
{
    ItemView view;
    std::uint8_t* data = nullptr;
    if (McsLookupItem(dir, item, &view.type, nullptr, &data, &view.size) != MCS_CORE_OK)
        return {};
    view.head.assign(reinterpret_cast<const char*>(data), 4);
    return view;
}

TEST_F(TestModeTest, AddinDataMakesTheFixedFoldersOnceAndReplacesTheThirdItem)
{
    // EXIT at once: the defaults.
    rig.RunScreen([] { AddinMcsData(); return 0; }, KeyScript().Press("EXIT"));
    for (const char* dir : {"@ADDIN1", "@ADDIN2"})
        for (const char letter : {'A', 'B', 'C'}) {
            // Index 6 of the folder name is its digit, so "@ADDIN1" and 'A' give the item
            // "ADDIN1_A", whose data begins with "1A" and two zero bytes.
            const std::string name = std::string("ADDIN") + dir[6] + "_" + letter;
            const ItemView item = LookUp(dir, name.c_str());
            EXPECT_EQ(item.type, 0xD4) << name;
            EXPECT_EQ(item.size, 12u) << name;
            EXPECT_EQ(item.head, std::string({dir[6], letter, '\0', '\0'})) << name;
        }
    ItemView third = LookUp("@ADDIN3", "ADDIN3_A");
    EXPECT_EQ(third.size, 12u);
    // The length is given because a string built from the literal alone would stop at the first
    // zero byte.
    EXPECT_EQ(third.head, std::string("2A\0\0", 4));

    // Change the first fixed item; a second run leaves the fixed folders alone.
    const std::uint8_t changed[12] = {'x'};
    // The changed first byte is a marker: were the fixed folders written again, 'x' would turn
    // back into '1'.
    ASSERT_EQ(McsDeleteItem("@ADDIN1", "ADDIN1_A"), MCS_CORE_OK);
    ASSERT_EQ(McsWriteItem("@ADDIN1", "ADDIN1_A", 0xD4, 12, changed), MCS_CORE_OK);
    // Size 13 becomes 16, the item is replaced.
    const ShellRig::Run run =
        rig.RunScreen([] { AddinMcsData(); return 0; }, KeyScript().Keys("DOWN DOWN 1 3 EXE EXE"));
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(LookUp("@ADDIN1", "ADDIN1_A").head[0], 'x');
    third = LookUp("@ADDIN3", "ADDIN3_A");
    // Sizes are rounded up to a multiple of four, so 13 is stored as 16.
    EXPECT_EQ(third.size, 16u);
    EXPECT_EQ(ErrorBoxCount(), 0);
}

TEST_F(TestModeTest, AddinDialogTakesTypedNames)
{
    // EXE takes each field and moves on; the size is not typed, so the default of 12 bytes
    // applies.
    const ShellRig::Run run = rig.RunScreen([] { AddinMcsData(); return 0; },
                                            KeyScript().Chars("@T").Press("EXE").Chars("ITEM").Press("EXE").Press("EXE"));
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(LookUp("@T", "ITEM").size, 12u);
}

TEST_F(TestModeTest, AddinSizeBeyondMainMemoryShowsMemoryErrorAndWritesNothing)
{
    rig.RunScreen([] { AddinMcsData(); return 0; }, KeyScript().Press("EXIT"));
    // Taken after the first run, when the third item already exists. Comparing the entire arena
    // afterwards proves that the old item was not deleted before the new size was refused.
    const std::vector<std::uint8_t> before(McsArenaBase(), McsArenaBase() + kMcsArenaSize);
    ErrorBoxResetRecord();
    const ShellRig::Run run = rig.RunScreen([] { AddinMcsData(); return 0; },
                                            KeyScript().Keys("DOWN DOWN 9 9 9 9 9 9 9 9 EXE EXE EXIT"));
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(ErrorBoxLastError(), kMemoryError);
    EXPECT_EQ(LookUp("@ADDIN3", "ADDIN3_A").size, 12u);
    const std::vector<std::uint8_t> after(McsArenaBase(), McsArenaBase() + kMcsArenaSize);
    EXPECT_TRUE(before == after);
}

// Types a size into the add-in dialog and takes it.
KeyScript AddinSizeKeys(std::uint32_t size)
{
    KeyScript keys;
    // Two DOWN presses pass the folder and item names to reach the size. The last EXIT closes the
    // error box when the size is refused; when it is accepted the dialog has already ended and
    // that key is not needed.
    keys.Keys("DOWN DOWN");
    for (const char digit : std::to_string(size))
        keys.Keys(std::string(1, digit));
    keys.Keys("EXE EXE EXIT");
    return keys;
}

TEST_F(TestModeTest, AddinItemMayTakeTheRoomOfTheItemItReplaces)
{
    rig.RunScreen([] { AddinMcsData(); return 0; }, KeyScript().Press("EXIT"));
    const std::uint32_t free = McsFreeSize(nullptr);
    // The dialog rounds sizes up to four, so the exact fit below can only be typed if the free
    // size is itself a multiple of four.
    ASSERT_EQ(free % 4, 0u);
    // One step more than the free bytes and the old item's 12 bytes: refused, nothing changed.
    const std::vector<std::uint8_t> before(McsArenaBase(), McsArenaBase() + kMcsArenaSize);
    ErrorBoxResetRecord();
    rig.RunScreen([] { AddinMcsData(); return 0; }, AddinSizeKeys(free + 16));
    EXPECT_EQ(ErrorBoxLastError(), kMemoryError);
    EXPECT_TRUE(std::vector<std::uint8_t>(McsArenaBase(), McsArenaBase() + kMcsArenaSize) == before);
    // Exactly that room: the old item makes way for the new one.
    ErrorBoxResetRecord();
    // The limit is the free bytes plus the replaced item's 12. With 1000 bytes free, 1016 is
    // refused and 1012 accepted, leaving nothing free.
    rig.RunScreen([] { AddinMcsData(); return 0; }, AddinSizeKeys(free + 12));
    EXPECT_EQ(ErrorBoxCount(), 0);
    EXPECT_EQ(LookUp("@ADDIN3", "ADDIN3_A").size, free + 12);
    EXPECT_EQ(McsFreeSize(nullptr), 0u);
}

TEST_F(TestModeTest, FolderRowsShowUsageAndCountsAndSkipLocalFolders)
{
    ASSERT_EQ(McsCreateDir("@LOCALQ", nullptr), MCS_CORE_OK);
    ASSERT_EQ(McsCreateDir("ZFOLDER", nullptr), MCS_CORE_OK);
    const std::uint8_t data[8] = {};
    ASSERT_EQ(McsWriteItem("ZFOLDER", "ONE", 0x81, 8, data), MCS_CORE_OK);
    static TestRow rows[kFolderRowCapacity];
    const int count = FolderRows(rows);
    ASSERT_GT(count, 0);
    // The row after the last one begins with a zero byte, which marks the end of the list.
    EXPECT_EQ(rows[count][0], '\0');
    bool sawFolder = false;
    for (int i = 0; i < count; ++i) {
        const std::string row = RowText(rows[i]);
        EXPECT_NE(row.substr(0, 6), "@LOCAL");
        char name[9];
        test_mode::RowName(rows[i], name);
        std::uint32_t bytes = 0;
        std::uint32_t items = 0;
        // Asks for the figures separately, so the row is checked against the directory and not
        // against its own text.
        McsDirUsage(name, &bytes, &items);
        const std::string size = std::to_string(bytes);
        const std::string itemCount = std::to_string(items);
        // Both numbers are right-aligned, the size ending at column 15 and the count at column 21.
        // A size of "44" therefore starts at index 13.
        EXPECT_EQ(row.substr(15 - size.size(), size.size()), size) << row;
        EXPECT_EQ(row.substr(21 - itemCount.size()), itemCount) << row;
        sawFolder = sawFolder || std::string(name) == "ZFOLDER";
    }
    EXPECT_TRUE(sawFolder);
    // In table order: the fixed folders at its start, "@APLWORK" at its end.
    EXPECT_EQ(RowText(rows[0]).substr(0, 8), "system  ");
    EXPECT_EQ(RowText(rows[count - 2]).substr(0, 8), "main    ");
    EXPECT_EQ(RowText(rows[count - 1]).substr(0, 8), "@APLWORK");
}

TEST_F(TestModeTest, AFullDirectoryTableGivesAtMost107RowsAndAnEmptyOne)
{
    McsArena* arena = McsArenaImage();
    // Gives every directory entry a name, so the row limit and not a free entry has to end the
    // list. The names are written directly into the arena.
    for (int i = 0; i < kMcsDirCount; ++i) {
        std::memset(arena->dirs[i].name, 0, 8);
        std::snprintf(arena->dirs[i].name, 8, "D%03d", i);
    }
    static TestRow rows[kFolderRowCapacity];
    // Filled with 'x' first, so the empty row at the end can only come from FolderRows. The array
    // needs room for that row beyond the filled ones.
    std::memset(rows, 'x', sizeof rows);
    EXPECT_EQ(FolderRows(rows), kFolderRowsFilled);
    EXPECT_EQ(rows[kFolderRowsFilled][0], '\0');
}

TEST(TestModeTables, TypeNames)
{
    const std::pair<std::uint8_t, const char*> names[] = {
        {0x81, "REAL"}, {0x82, "CMLX"}, {0x83, "INTG"}, {0x84, "FLOT"}, {0x85, " STR"}, {0x86, "EXPR"},
        {0x89, "FILE"}, {0x8A, "LIST"}, {0x8B, "VECT"}, {0x8C, " MAT"}, {0x92, "TREE"}, {0xC7, "PRGM"},
        {0xC8, "FUNC"}, {0xCD, "PICT"}, {0xCE, " MEM"}, {0xCF, " EXE"}, {0xD0, "GMEM"}, {0xD1, " G3D"},
        {0xD3, "CONT"}, {0xD4, " GEO"}, {0xD5, " REG"}, {0x00, "UDEF"}, {0x87, "UDEF"}, {0xFF, "UDEF"},
    };
    for (const auto& [type, name] : names) {
        // Names have four characters, with a blank in front of shorter ones, plus the terminator.
        // The "####" shows up in the comparison if nothing is written.
        char out[5] = "####";
        ItemTypeName(type, out);
        EXPECT_STREQ(out, name) << int(type);
    }
}

TEST_F(TestModeTest, ItemRowsListTypeAndSizeAndItemDetailShowsValueOrBytes)
{
    ASSERT_EQ(McsCreateDir("ZF", nullptr), MCS_CORE_OK);
    const std::uint8_t real[24] = {0x10, 0x11, 0x25}; // 12.5
    ASSERT_EQ(McsWriteItem("ZF", "VALUE", 0x81, 24, real), MCS_CORE_OK);
    const std::uint8_t program[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    ASSERT_EQ(McsWriteItem("ZF", "PROG", 0xC7, 12, program), MCS_CORE_OK);
    static TestRow rows[kItemRowCapacity];
    ASSERT_EQ(ItemRows("ZF", rows), 2);
    // The size includes 20 bytes for the item's entry: 12 + 20 = 32 here and 24 + 20 = 44 below.
    // PROG comes first although it was written second.
    EXPECT_EQ(RowText(rows[0]), "PROG       PRGM    32");
    EXPECT_EQ(RowText(rows[1]), "VALUE      REAL    44");
    EXPECT_EQ(rows[2][0], '\0');

    rig.RunScreen([] { ItemDetail("ZF", "VALUE"); return 0; }, KeyScript());
    // A REAL item is shown as a number, while the program is dumped eight bytes a line, so its 12
    // bytes leave four on the second line.
    EXPECT_EQ(ReadTextLine(1), "12.5");
    rig.RunScreen([] { ItemDetail("ZF", "PROG"); return 0; }, KeyScript());
    EXPECT_EQ(ReadTextLine(1), "0000:0102030405060708");
    EXPECT_EQ(ReadTextLine(2), "0008:090A0B0C");
    EXPECT_EQ(ReadTextLine(3), "");

    ErrorBoxResetRecord();
    // `rows` still holds the earlier list, so an empty first row proves that a missing folder
    // clears it as well as raising the error.
    EXPECT_EQ(ItemRows("NOSUCH", rows), 0);
    EXPECT_EQ(ErrorBoxLastError(), kMemoryError);
    EXPECT_EQ(rows[0][0], '\0');
}

// A size field of an image may hold 2^31 or more: it is printed as the unsigned number it is.
TEST_F(TestModeTest, ItemSizesOfTwoGigabytesAndMoreArePrintedUnsigned)
{
    ASSERT_EQ(McsCreateDir("ZF", nullptr), MCS_CORE_OK);
    const std::uint8_t program[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    ASSERT_EQ(McsWriteItem("ZF", "PROG", 0xC7, 12, program), MCS_CORE_OK);
    McsDirEntry* entry = nullptr;
    ASSERT_EQ(McsFindDir("ZF", &entry, nullptr), MCS_CORE_OK);
    ASSERT_NE(entry, nullptr);
    auto* arena = reinterpret_cast<std::uint8_t*>(McsArenaImage());
    McsItemEntry item;
    // `table` is a byte offset from the arena's start to the folder's item entries, and the only
    // item is the first. The entry is copied out and back with memcpy, so its alignment does not
    // matter.
    std::memcpy(&item, arena + entry->table, sizeof item);
    item.size = 0x80000000u - 20;  // shown with its entry's 20 bytes: 2^31
    std::memcpy(arena + entry->table, &item, sizeof item);
    static TestRow rows[kItemRowCapacity];
    ASSERT_EQ(ItemRows("ZF", rows), 1);
    // Ten right-aligned digits fill columns 12 to 21 and cover the place of the type name.
    EXPECT_EQ(RowText(rows[0]), "PROG       2147483648");
}

TEST_F(TestModeTest, EmptyFolderShowsNoDataAndExitReturnsToTheFolderList)
{
    ASSERT_EQ(McsCreateDir("ZEMPTY", nullptr), MCS_CORE_OK);
    const ShellRig::Run run = rig.RunScreen([] { ItemList("ZEMPTY"); return 0; }, KeyScript().Press("EXIT"));
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(ReadTextLine(3), "    No Disp Data!!!");
}

TEST_F(TestModeTest, DumpsReadOnlyTheArena)
{
    // Starts at 99 so that the zero must have been written by the call. An offset at or past the
    // end gives a null pointer, also where offset plus length would wrap round 32 bits, as
    // 0xFFFFFFFF + 4 does.
    std::uint32_t size = 99;
    EXPECT_EQ(ArenaSpan(65536, 0x7F000000, &size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(ArenaSpan(0xFFFFFFFF, 4, &size), nullptr);
    const std::uint8_t* span = ArenaSpan(65530, 0x7F000000, &size);
    EXPECT_EQ(span, McsArenaBase() + 65530);
    // The length is cut at the arena's end: 65536 - 65530 = 6.
    EXPECT_EQ(size, 6u);
    ArenaSpan(16, 8, &size);
    EXPECT_EQ(size, 8u);

    // The last bytes of the arena, one a line: six lines and nothing more.
    McsArenaBase()[65535] = 0xAB;
    rig.RunScreen([] {
        std::uint32_t n = 0;
        const std::uint8_t* data = ArenaSpan(65530, 0x7F000000, &n);
        DumpOnePerLine(data, n);
        return 0;
    }, KeyScript().Keys("DOWN DOWN"));
    // Six bytes fit on the page, so the DOWN presses do not scroll. The printed offset counts from
    // the start of the span, not of the arena.
    EXPECT_EQ(ReadTextLine(6), "0005:AB");
    EXPECT_EQ(ReadTextLine(7), "");
    // Past the end: a blank page.
    rig.RunScreen([] { DumpEightPerLine(nullptr, 0); return 0; }, KeyScript().Keys("DOWN"));
    EXPECT_EQ(ReadTextGrid(), std::string(7, '\n'));
}

TEST_F(TestModeTest, EightPerLineScrollsToTheLastPartialLine)
{
    static std::uint8_t bytes[100];
    for (int i = 0; i < 100; ++i)
        bytes[i] = static_cast<std::uint8_t>(i);
    // 100 bytes make 13 lines, the last with four bytes. Seven fit on the screen, so the lowest
    // page starts at line index 6, offset 6 * 8 = 48 or 0x30, and the two extra DOWN presses
    // change nothing.
    rig.RunScreen([] { DumpEightPerLine(bytes, 100); return 0; }, KeyScript().Keys("DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN"));
    EXPECT_EQ(ReadTextLine(1), "0030:3031323334353637");
    EXPECT_EQ(ReadTextLine(7), "0060:60616263");
}

TEST_F(TestModeTest, LetterPageAtTheEndShowsOnlyAns)
{
    KeyScript keys;
    for (int i = 0; i < 20; ++i)
        keys.Press("DOWN");
    rig.RunScreen([] { AlphaMemoryScreen(); return 0; }, keys);
    EXPECT_EQ(ReadTextLine(1), "ANS");
    EXPECT_EQ(ReadTextLine(2), "0");
    EXPECT_EQ(ReadTextLine(4), "");
    rig.RunScreen([] { AlphaMemoryScreen(); return 0; }, KeyScript());
    EXPECT_EQ(ReadTextLine(1), "A");
    EXPECT_EQ(ReadTextLine(4), "B");
}

TEST_F(TestModeTest, FreeSizePopupShowsTheFreeBytes)
{
    rig.RunScreen([] { McsFreeSizePopup(); return 0; }, KeyScript());
    std::uint32_t total = 0, used = 0, free = 0;
    McsMemoryInfo(&total, &used, &free);
    const std::string number = std::to_string(free);
    EXPECT_NE(ReadTextLine(2).find("MCS Free Size"), std::string::npos);
    const std::string line = ReadTextLine(3);
    // Checked first because the line below cuts out the number whose last digit stands in column
    // 12.
    ASSERT_GE(line.size(), 12u);
    EXPECT_EQ(line.substr(12 - number.size(), number.size()), number);
}

TEST_F(TestModeTest, VariableManagerOpensAFolderAndItsFunctionKeys)
{
    ASSERT_EQ(McsCreateDir("@A", nullptr), MCS_CORE_OK);
    const ShellRig::Run run = rig.RunScreen([] { VariableManager(); return 0; }, KeyScript().Keys("F2 EXIT EXIT"));
    ASSERT_TRUE(run.returned);
    // No key is left, so the manager needed both EXITs after F2.
    EXPECT_EQ(run.keysLeft, 0);
    // The folder list with the bar of the six keys.
    rig.RunScreen([] { VariableManager(); return 0; }, KeyScript());
    EXPECT_EQ(ReadTextLine(1), "Folder     Size   val");
    EXPECT_EQ(ReadMenuBar().size(), 6u);
    // EXE opens the first folder ("system", empty here); EXIT comes back to the list.
    std::uint32_t bytes = 0, items = 1;
    McsDirUsage("system", &bytes, &items);
    // Opening the first folder shows the no-data text only while "system" is empty, so this is a
    // precondition for the run below. `items` starts at 1 to make sure the call sets it.
    ASSERT_EQ(items, 0u);
    rig.RunScreen([] { VariableManager(); return 0; }, KeyScript().Keys("EXE"));
    EXPECT_EQ(ReadTextLine(3), "    No Disp Data!!!");
    rig.RunScreen([] { VariableManager(); return 0; }, KeyScript().Keys("EXE EXIT"));
    EXPECT_EQ(ReadTextLine(1), "Folder     Size   val");
}

TEST_F(TestModeTest, TypedAddressesAreOffsetsIntoTheArena)
{
    // F5 dumps from a typed offset: the arena's last byte, then one past it.
    // The address is hexadecimal: FFFF typed as four hexadecimal digit codes.
    McsArenaBase()[65535] = 0xAB;
    constexpr std::uint16_t kHexF = 0x1F;
    rig.RunScreen([] { VariableManager(); return 0; },
                  KeyScript().Keys("F5").Char(kHexF).Char(kHexF).Char(kHexF).Char(kHexF).Press("EXE"));
    // FFFF is 65535, the last offset, so a single byte remains and its line is numbered from 0000.
    EXPECT_EQ(ReadTextLine(1), "0000:AB");
    EXPECT_EQ(ReadTextLine(2), "");
    // 10000 is read as hexadecimal too: 65536, the first offset past the arena, which gives a
    // blank page.
    rig.RunScreen([] { VariableManager(); return 0; }, KeyScript().Keys("F4 1 0 0 0 0 EXE"));
    EXPECT_EQ(ReadTextGrid(), std::string(7, '\n'));
}

TEST_F(TestModeTest, AHexadecimalAddressIsReadByTheEvaluatorInHexMode)
{
    // The digit 1, then the hexadecimal digit codes of A and F.
    const ShellRig::Run run = rig.RunScreen([] { return static_cast<int>(InputNumberScreen("Address", 4, true)); },
                                            KeyScript().Char('1').Char(0x1A).Char(0x1F).Press("EXE"));
    ASSERT_TRUE(run.returned);
    // The digits combine to 0x1AF, 431 in decimal. The first is typed as an ordinary character,
    // the other two as hexadecimal digit codes.
    EXPECT_EQ(run.value, 0x1AF);
    EXPECT_EQ(SetupGet(23), 0); // the Mode comes back
}

// Uses up the stack down to a little less than the variable manager asks for.
int EnterWithShortStack()
{
    // Each level holds at least these 512 bytes. The array is volatile and is read after the inner
    // call returns, so the compiler can neither drop it nor turn the recursion into a loop.
    volatile char pad[512];
    pad[0] = 0;
    // Recursion goes on until 15000 bytes or fewer are left, then the manager is called from the
    // deepest level.
    if (StackBytesLeft() > 15000)
        return EnterWithShortStack() + pad[0];
    VariableManager();
    return 0;
}

TEST_F(TestModeTest, ShortStackRefusesEntryWithMemoryError)
{
    ErrorBoxResetRecord();
    // EXIT closes the error box; the manager then returns, and all the recursion levels unwind.
    const ShellRig::Run run = rig.RunScreen(EnterWithShortStack, KeyScript().Press("EXIT"));
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(ErrorBoxLastError(), kMemoryError);
}

} // namespace

}  // namespace test_mode_test
