// File list display and cursor movement, read back from the screen: rows,
// marks, scroll arrows, the free-bytes line, the empty and no-card pages,
// wrapping cursor moves and the pruning of the menu in use.
#include "calcsys/shell/FileListView.h"

#include "StorageShellFixture.h"

#include "calcsys/memory/McsArena.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/ScreenBuffer.h"

namespace file_list_view_test {

namespace {
using namespace storagetest;

constexpr int kTitleMessage = 436; // "Factor": a short title

class FileListViewTest : public StorageShellTest {
protected:
    // Eight files F1.g1m .. F8.g1m of 1 .. 8 bytes, listed from the first.
    void FillEight()
    {
        for (int n = 1; n <= 8; ++n)
            WriteFile("F" + std::to_string(n) + ".g1m", std::string(std::size_t(n), 'x'));
        Fill();
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_EQ(list.count, 8);
        FileListPlaceCursor(&list, "", "F1.g1m", 1);
    }

    // The title and the row texts are formatted into buffers first, and FileListDraw then puts
    // them on the screen together with the state of the list.
    void Draw()
    {
        char title[kFileRowBytes];
        FileListTitle(kTitleMessage, &list, title);
        char rows[kFileListSlots][kFileRowBytes];
        FileListRowTexts(&list, rows);
        FileListDraw(title, &list, rows);
    }

    std::string Title()
    {
        char title[kFileRowBytes];
        FileListTitle(kTitleMessage, &list, title);
        return title;
    }
};

TEST_F(FileListViewTest, RowsShowNamesSizesAndTheCursorBar)
{
    FillEight();
    // Replaces the real free space, so that the bottom line is known in advance.
    list.bytes = 123456;
    Draw();
    EXPECT_EQ(ReadTextLine(1), "Factor[        ]");
    EXPECT_EQ(ReadTextLine(2), "« F1.g1m      :     1 »");
    EXPECT_EQ(ReadTextLine(3), " F2.g1m      :     2");
    // Five of eight entries fit, so the bottom row carries the arrow for more below. The top row
    // has none, since the list starts there.
    EXPECT_EQ(ReadTextLine(6), " F5.g1m      :     5{E693}");
    EXPECT_EQ(ReadTextLine(7), " 123456 Bytes Free");
}

TEST_F(FileListViewTest, MarkedListWithBothScrollArrows)
{
    FillEight();
    // Four moves reach F5 on the bottom row with the window still on entries 0 to 4. The fifth
    // shifts the window to entries 1 to 5.
    for (int k = 0; k < 5; ++k)
        FileListCursorDown(&list); // the fifth scrolls: F2 on top, F6 on the bottom row
    EXPECT_EQ(list.cursor, 5);
    EXPECT_EQ(list.slots[0], 1);
    FileListToggleMark(&list);
    list.cursor = 3;
    FileListToggleMark(&list);
    list.cursor = 5;
    list.bytes = 16777216;
    Draw();
    EXPECT_EQ(ReadTextLine(2), " F2.g1m      :     2{E692}");
    EXPECT_EQ(ReadTextLine(4), "{E69B}F4.g1m      :     4");
    EXPECT_EQ(ReadTextLine(6), "«{E69B}F6.g1m      :     6{E693}»");
    // 16,777,216 bytes show as KBytes.
    EXPECT_EQ(ReadTextLine(7), "  16384 KBytes Free");
    EXPECT_TRUE(MatchesGolden("file_list_marked"));
}

// Going up from entry 0 wraps to entry 7, which is not in the window, so a new window starts with
// it and the other four rows are empty. Its arrow points to the entries above.
TEST_F(FileListViewTest, UpOnTheFirstEntryShowsTheLastAlone)
{
    FillEight();
    FileListCursorUp(&list);
    EXPECT_EQ(list.cursor, 7);
    Draw();
    EXPECT_EQ(ReadTextLine(2), "« F8.g1m      :     8{E692}»");
    for (int line = 3; line <= 6; ++line)
        EXPECT_EQ(ReadTextLine(line), "") << line;
    // Down on the last entry wraps to the first page.
    FileListCursorDown(&list);
    EXPECT_EQ(list.cursor, 0);
    EXPECT_EQ(list.slots[0], 0);
    EXPECT_EQ(list.slots[4], 4);
    EXPECT_EQ(list.slots[5], kFileSlotBlank);
}

// With two entries the last is already visible, so the wrap moves the cursor and leaves the slots
// as they were.
TEST_F(FileListViewTest, UpWithTheLastEntryVisibleKeepsTheWindow)
{
    WriteFile("A.g1m", "a");
    WriteFile("B.g1m", "b");
    Fill();
    FileListPlaceCursor(&list, "", "A.g1m", 1);
    FileListCursorUp(&list);
    EXPECT_EQ(list.cursor, 1);
    EXPECT_EQ(list.slots[0], 0);
    EXPECT_EQ(list.slots[1], 1);
    FileListMarkAll(&list);
    EXPECT_EQ(PackedIndexGet(list.entries[0].index, PACKED_MARKED), 1);
    EXPECT_EQ(PackedIndexGet(list.entries[1].index, PACKED_MARKED), 1);
}

// A folder row has its name in brackets and no size. The title pads the folder name to eight
// columns, which are blank for the root.
TEST_F(FileListViewTest, FolderRowsAndTheFolderTitle)
{
    MakeFolder("ALPHA");
    WriteFile("ALPHA\\IN.g1m", "in");
    Fill();
    FileListPlaceCursor(&list, "", "ALPHA", 1);
    Draw();
    EXPECT_EQ(ReadTextLine(2), "« [ALPHA]             »");
    Fill(FILE_LIST_STORAGE, "ALPHA");
    EXPECT_EQ(Title(), "Factor[ALPHA   ]");
}

TEST_F(FileListViewTest, EmptyAndNoCardPages)
{
    MenuRecord menu = {{{1, MENU_ACTION_CONTROL, FILE_MENU_OPEN},
                        {2, MENU_ACTION_CONTROL, FILE_MENU_NEW},
                        {3, MENU_ACTION_CONTROL, FILE_MENU_MAKE_FOLDER},
                        {4, MENU_ACTION_CONTROL, FILE_MENU_SELECT},
                        {5, MENU_ACTION_CONTROL, 77},
                        {6, MENU_ACTION_CONTROL, FILE_MENU_RENAME}}};
    RegisterMenu(0, &menu);
    // The pages prune the menu in use, so menu 0 has to be pushed as well as registered.
    PushMenu(0);
    EXPECT_TRUE(MenuHasSelect());
    Fill(FILE_LIST_STORAGE, "NONE");
    ASSERT_EQ(list.count, 0);
    list.bytes = 2048;
    FileListEmptyPage(Title().c_str(), &list);
    EXPECT_EQ(ReadTextLine(4), "       No Data");
    EXPECT_EQ(ReadTextLine(7), "   2048 Bytes Free");
    EXPECT_TRUE(MatchesGolden("file_list_empty"));
    MenuRecord shown{};
    GetMenuRecord(0, &shown);
    // Without the new item: new and make folder stay.
    const std::uint32_t kept[6] = {0, FILE_MENU_NEW, FILE_MENU_MAKE_FOLDER, 0, 77, 0};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(shown.items[k].value, kept[k]) << k;
    EXPECT_EQ(shown.items[0].icon, 0);
    EXPECT_FALSE(MenuHasSelect());

    // The empty page has pruned the registered menu. Registering it again gives the no-card page a
    // full one, from which new and make folder must go too.
    RegisterMenu(0, &menu);
    FileListNoCardPage(Title().c_str(), &list);
    EXPECT_EQ(ReadTextLine(4), "       No Card");
    // Shows 0 although the test last set list.bytes to 2048.
    EXPECT_EQ(ReadTextLine(7), "      0 Bytes Free");
    EXPECT_TRUE(MatchesGolden("file_list_no_card"));
    GetMenuRecord(0, &shown);
    for (const MenuItem& item : shown.items)
        EXPECT_TRUE(item.value == 0 || item.value == 77) << item.value;
}

// The notebook flag changes the message from No Data to No Files and leaves the free-bytes line
// empty.
TEST_F(FileListViewTest, NotebookListsSayNoFiles)
{
    Fill(FILE_LIST_STORAGE | FILE_LIST_NOTEBOOK);
    FileListEmptyPage("", &list);
    EXPECT_EQ(ReadTextLine(4), "     No Files");
    EXPECT_EQ(ReadTextLine(7), "");
}

// A main-memory group is shown in angle brackets, where a storage folder has square ones. The sign
// in front tells a partly marked group from a wholly marked one.
TEST(FileListViewMainMemory, GroupMarksShowWholeOrPartial)
{
    ShellRig rig;
    const std::uint8_t program[20] = {};
    ASSERT_EQ(McsWriteItem("system", "PROGA", 0xC7, sizeof program, program), MCS_CORE_OK);
    FileListState list{};
    ASSERT_GT(FileListReset(&list, FILE_LIST_MAIN), 0);
    list.count = std::uint16_t(McsListGroups(list.count, list.entries));
    list.rows = 6;
    FileListPlaceCursor(&list, "", "PROGRAM", 1);
    const int header = list.cursor;
    ASSERT_EQ(EntryName(list, header), "PROGRAM");
    // The value kFileSlotBlank itself would equal the content of the blank slots, so the one below
    // it is used.
    list.cursor = kFileSlotBlank - 1; // no cursor bar on the rows
    PackedIndex* word = &list.entries[header].index;
    struct Case {
        bool marked;
        bool partial;
        const char* start;
    } cases[] = {{true, true, "{E69F}<PROGRAM>"}, {true, false, "{E69B}<PROGRAM>"}, {false, false, " <PROGRAM>"}};
    for (const Case& c : cases) {
        // The mark goes first: changing it clears partial, so the reverse order would lose partial
        // in the first case.
        PackedIndexSet(word, PACKED_MARKED, c.marked);
        PackedIndexSet(word, PACKED_PARTIAL, c.partial);
        char rows[kFileListSlots][kFileRowBytes];
        FileListRowTexts(&list, rows);
        FileListDraw("", &list, rows);
        // Compares just the start of the row, as the rest has nothing to do with the marks.
        EXPECT_EQ(ReadTextLine(2).substr(0, std::string(c.start).size()), c.start);
    }
    // No fixture does this here, so the test frees the entries itself.
    FileListFree(&list);
}

} // namespace

}  // namespace file_list_view_test
