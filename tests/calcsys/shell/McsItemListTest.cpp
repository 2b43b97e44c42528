// The main-memory item list on a main memory with programs, a list file, a
// matrix and letter variables: groups opened and closed, the group marking
// rules, deleting, and copying the marked rows into a storage file.
#include "calcsys/shell/McsItemList.h"

#include "StorageShellFixture.h"

#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/HostHooks.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsFile.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FileListView.h"

namespace mcs_item_list_test {

namespace {
using namespace storagetest;

constexpr MenuItem Item(std::uint32_t code)
{
    return MenuItem{std::int16_t(code), 2, code};
}

// The memory manager's record of the item list.
const MenuRecord kItemListRecord = {
    {Item(FILE_MENU_SELECT), Item(FILE_MENU_COPY), Item(FILE_MENU_SEARCH), {}, {}, Item(FILE_MENU_DELETE)}};

bool LetterIsZero(unsigned letter)
{
    complex_bcd value{};
    AlphaGet(letter, &value);
    const complex_bcd zero{};
    return std::memcmp(&value, &zero, sizeof value) == 0;
}

class McsItemListTest : public StorageShellTest {
protected:
    void SetUp() override
    {
        StorageShellTest::SetUp();
        const std::uint8_t program[20] = {'P'};
        ASSERT_EQ(McsWriteItem("system", "PROGA", 0xC7, sizeof program, program), MCS_CORE_OK);
        ASSERT_EQ(McsWriteItem("system", "PROGB", 0xC7, sizeof program, program), MCS_CORE_OK);
        ASSERT_EQ(ListCreate(1, 2, 3), 0);
        ASSERT_GE(MatCreate(1, 2, 2), 0);
        complex_bcd value{};
        LongToValue(7, &value.re);
        AlphaSet('A', &value);
        FileListInit(&list, FILE_LIST_MAIN);
        Items(KeyScript());
    }

    // A run that ended inside a popup leaves no F-key block behind.
    ShellRig::Run Items(const KeyScript& keys)
    {
        ClearFKeyBlock();
        return rig.RunScreen([this] { return McsItemListScreen(&kItemListRecord, &list); }, keys);
    }
    int Row(const std::string& name)
    {
        for (int k = 0; k < list.count; ++k)
            if (EntryName(list, k) == name)
                return k;
        return -1;
    }
    bool Marked(const std::string& name) { return PackedIndexGet(list.entries[Row(name)].index, PACKED_MARKED) != 0; }
    bool Partial(const std::string& name) { return PackedIndexGet(list.entries[Row(name)].index, PACKED_PARTIAL) != 0; }
    // Keys that move the cursor from where it stands to the named row.
    KeyScript To(const std::string& name)
    {
        KeyScript keys;
        FileListState moved = list; // the cursor and the slots move; the rows are shared
        for (int k = 0; k < list.count && moved.cursor != Row(name); ++k) {
            FileListCursorDown(&moved);
            keys.Press("DOWN");
        }
        return keys;
    }
    static bool HasItem(const char* folder, const char* name)
    {
        return McsLookupItem(folder, name, nullptr, nullptr, nullptr, nullptr) == MCS_CORE_OK;
    }
};

TEST_F(McsItemListTest, RowsOpenAndCloseAGroup)
{
    EXPECT_EQ(EntryNames(list), (std::vector<std::string>{"ALPHA MEM", "LISTFILE", "LIST 2", "LISTFILE 1",
                                                         "MATRIX", "MAT A", "PROGRAM", "PROGA", "PROGB", "SETUP"}));
    EXPECT_EQ(ReadTextLine(1), "Main Mem");
    Items(To("PROGRAM").Press("EXE"));
    EXPECT_EQ(std::string(list.folder), "PROGRAM");
    EXPECT_EQ(EntryName(list, list.cursor), "PROGA");
    const ShellRig::Run closed = Items(KeyScript().Press("EXIT"));
    EXPECT_FALSE(closed.returned);
    EXPECT_EQ(std::string(list.folder), "");
    EXPECT_EQ(EntryName(list, list.cursor), "PROGRAM");
    const ShellRig::Run left = Items(KeyScript().Press("EXIT"));
    EXPECT_TRUE(left.returned);
    EXPECT_EQ(left.value, 30002);
}

TEST_F(McsItemListTest, MembersMarkTheirHeaderPartlyOrWholly)
{
    Items(To("PROGRAM").Press("EXE"));
    struct Step {
        const char* keys;
        bool headerMarked;
        bool headerPartial;
    } steps[] = {
        {"F1", true, true},       // one of two
        {"DOWN F1", true, false}, // both
        {"F1", true, true},       // one unmarked again
        {"UP F1", false, false},  // none
    };
    for (const Step& s : steps) {
        Items(KeyScript().Keys(s.keys));
        EXPECT_EQ(Marked("PROGRAM"), s.headerMarked) << s.keys;
        EXPECT_EQ(Partial("PROGRAM"), s.headerPartial) << s.keys;
    }
    // A header marks and unmarks its members.
    Items(KeyScript().Keys("EXIT F1"));
    EXPECT_TRUE(Marked("PROGA") && Marked("PROGB"));
}

TEST_F(McsItemListTest, MarkAllMarksTheOpenGroupOrEveryRow)
{
    Items(To("PROGRAM").Press("EXE").Char('A'));
    EXPECT_TRUE(Marked("PROGRAM") && Marked("PROGA") && Marked("PROGB"));
    EXPECT_FALSE(Marked("SETUP"));
    Items(KeyScript().Press("EXIT").Char('A'));
    for (int k = 0; k < list.count; ++k)
        EXPECT_NE(PackedIndexGet(list.entries[k].index, PACKED_MARKED), 0) << EntryName(list, k);
}

TEST_F(McsItemListTest, DeletingAlphaMemClearsTheLettersAndKeepsItsRow)
{
    Items(To("ALPHA MEM").Keys("F1 F6 F1"));
    EXPECT_TRUE(LetterIsZero('A'));
    EXPECT_EQ(EntryName(list, list.cursor), "ALPHA MEM");
    EXPECT_TRUE(HasItem("system", "PROGA"));
}

TEST_F(McsItemListTest, DeletingAWholeOpenGroupReturnsToTheTopLevel)
{
    Items(To("PROGRAM").Press("EXE").Char('A').Keys("F6 F1"));
    EXPECT_FALSE(HasItem("system", "PROGA"));
    EXPECT_FALSE(HasItem("system", "PROGB"));
    EXPECT_EQ(std::string(list.folder), "");
    EXPECT_EQ(Row("PROGRAM"), -1);
    // The first top-level row after the deleted ones.
    EXPECT_EQ(EntryName(list, list.cursor), "SETUP");
    EXPECT_FALSE(LetterIsZero('A'));
}

TEST_F(McsItemListTest, CopyWritesOneFileWithSetupFirst)
{
    KeyScript keys = To("PROGRAM");
    keys.Keys("EXE F1 EXIT");
    Items(keys);
    Items(To("SETUP").Keys("F1 F2").Chars("1").Press("EXE").Chars("OUT").Press("EXE"));
    EXPECT_NE(ReadTextLine(3).find("Complete!"), std::string::npos);
    const std::string file = ReadFile("OUT.g1m");
    ASSERT_GE(file.size(), 52u);
    StorageFileHeader header{};
    ASSERT_TRUE(McsFileHeaderRead(reinterpret_cast<const std::uint8_t*>(file.data()), &header));
    EXPECT_EQ(McsFileHeaderSize(header), file.size());
    EXPECT_EQ(std::string(file.c_str() + 32), "SETUP");
    EXPECT_NE(file.find("PROGA"), std::string::npos);
    EXPECT_EQ(file.find("PROGB"), std::string::npos);
}

TEST_F(McsItemListTest, AnExistingFileIsOverwrittenOnYesAskedAgainOnNoAndBrokenOffByAc)
{
    WriteFile("OUT.g1m", "old");
    Items(To("ALPHA MEM").Press("F1"));
    const KeyScript save = KeyScript().Press("F2").Chars("1").Press("EXE").Chars("OUT").Press("EXE");
    // EXIT on the question: the name form again.
    Items(KeyScript(save).Press("EXIT"));
    EXPECT_EQ(ReadTextLine(1), "File Name");
    EXPECT_EQ(ReadFile("OUT.g1m"), "old");
    ErrorBoxResetRecord();
    Items(KeyScript(save).Press("AC"));
    EXPECT_EQ(ErrorBoxLastError(), 1);
    EXPECT_EQ(ReadFile("OUT.g1m"), "old");
    {
        // A protected file: its message, then the name form again.
        const ProtectedEntry protectedOut("OUT.g1m");
        Items(KeyScript(save).Press("F1"));
        EXPECT_NE(ReadTextLine(3).find("Data is protected"), std::string::npos);
        Items(KeyScript(save).Keys("F1 EXIT"));
        EXPECT_EQ(ReadTextLine(1), "File Name");
        EXPECT_EQ(ReadFile("OUT.g1m"), "old");
    }
    Items(KeyScript(save).Press("F1"));
    EXPECT_NE(ReadTextLine(3).find("Complete!"), std::string::npos);
    EXPECT_GT(ReadFile("OUT.g1m").size(), 700u);
}

// The folder chosen for a copy goes away while the name form waits for its
// first key, so that the save is refused with "not found" (-1): the storage
// memory has no other way to reject a name made of the form's characters.
HostSleepHandler g_rigSleep = nullptr;
bool g_dropFolder = false;

void SleepDroppingTheFolder(int milliseconds)
{
    if (g_dropFolder && ReadTextLine(1) == "File Name") {
        g_dropFolder = false;
        FileDelete(Fls("DIR").data());
    }
    g_rigSleep(milliseconds);
}

TEST_F(McsItemListTest, ANameTheStorageRefusesAsNotFoundIsAskedForAgain)
{
    MakeFolder("DIR");
    Items(To("ALPHA MEM").Press("F1"));
    g_rigSleep = GetHostSleepHandler();
    SetHostSleepHandler(SleepDroppingTheFolder);
    g_dropFolder = true;
    const KeyScript save = KeyScript().Press("F2").Chars("1").Keys("DOWN EXE").Chars("OUT").Press("EXE");
    Items(save);
    EXPECT_FALSE(g_dropFolder);
    EXPECT_NE(ReadTextLine(3).find("  Invalid Name   "), std::string::npos);
    MakeFolder("DIR");
    g_dropFolder = true;
    Items(KeyScript(save).Press("EXIT"));
    SetHostSleepHandler(g_rigSleep);
    // The name form again, empty, over the same folder; nothing was written.
    EXPECT_EQ(ReadTextLine(1), "File Name");
    EXPECT_EQ(ReadTextLine(2), "[        ]");
    EXPECT_FALSE(Exists("DIR\\OUT.g1m"));
    EXPECT_FALSE(Exists("OUT.g1m"));
}

TEST_F(McsItemListTest, TheSdCardTargetEndsInTheCardBox)
{
    Items(To("ALPHA MEM").Press("F1"));
    ErrorBoxResetRecord();
    Items(KeyScript().Press("F2").Chars("2").Chars("OUT").Press("EXE"));
    EXPECT_EQ(ErrorBoxLastError(), 37);
}

} // namespace

}  // namespace mcs_item_list_test
