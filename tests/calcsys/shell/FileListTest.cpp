// The file list: packed index words, reuse, filling from a storage image
// (with the names a row cannot hold left out), stepping by groups on
// main-memory and storage lists, and placing the cursor.
#include "calcsys/shell/FileList.h"

#include "StorageShellFixture.h"

#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsArena.h"
#include "calcsys/memory/StorageRecord.h"
#include "platform/Endian.h"

#include <cstring>

namespace file_list_test {

namespace {
using namespace storagetest;

// Packs n first and then raises the listed fields in order. A caller that wants both PACKED_MARKED
// and PACKED_PARTIAL has to list the mark first, since changing the mark clears partial.
PackedIndex Word(std::int32_t n, std::initializer_list<int> flags = {})
{
    PackedIndex word = 0;
    PackedIndexFromInt(&word, n);
    for (int field : flags)
        PackedIndexSet(&word, field, 1);
    return word;
}

// The text is six characters wide, so with its terminator it takes seven of the eight bytes.
std::string SizeText(PackedIndex word)
{
    char text[8];
    PackedIndexToText(word, text);
    return text;
}

// Fields 0 to 4 give the decimal digits of 40712, lowest first: 2, 1, 7, 0, 4. Field 5, above the
// number's top digit, reads 15 and so differs from the real 0 in field 3. The two flags read 1 at
// fields 7 and 13, and asking for field -1 or 31 gives 0.
TEST(PackedIndex, GetReadsDigitsAndFlags)
{
    const PackedIndex word = Word(40712, {PACKED_FOLDER, PACKED_PARTIAL});
    struct Case {
        int field;
        int value;
    } cases[] = {{0, 2}, {1, 1}, {2, 7}, {3, 0}, {4, 4}, {5, 15}, {6, 0}, {7, 1},
                 {8, 0}, {13, 1}, {14, 0}, {-1, 0}, {31, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(PackedIndexGet(word, c.field), c.value) << c.field;
}

// Numbers are right-aligned in six columns with blanks in front. 999999 is the largest that shows;
// one more, or a negative number, turns into six # signs. The mark is set in every case, so a flag
// leaking into the digits would be seen.
TEST(PackedIndex, TextShowsBlanksDigitsAndInvalidSizes)
{
    struct Case {
        std::int32_t n;
        const char* text;
    } cases[] = {{0, "     0"}, {7, "     7"}, {1024, "  1024"}, {100200, "100200"},
                 {999999, "999999"}, {1000000, "######"}, {-1, "######"}};
    for (const Case& c : cases)
        EXPECT_EQ(SizeText(Word(c.n, {PACKED_MARKED})), c.text) << c.n;
}

// The mark is changed both ways, from 1 to 0 and from 0 to 1, and partial drops to 0 each time.
// Code that wants both must therefore set partial last. The number 5 beside the flags is not
// disturbed.
TEST(PackedIndex, ChangingTheMarkClearsPartial)
{
    PackedIndex word = Word(5, {PACKED_MARKED, PACKED_PARTIAL});
    PackedIndexSet(&word, PACKED_MARKED, 0);
    EXPECT_EQ(PackedIndexGet(word, PACKED_PARTIAL), 0);
    PackedIndexSet(&word, PACKED_PARTIAL, 1);
    PackedIndexSet(&word, PACKED_MARKED, 1);
    EXPECT_EQ(PackedIndexGet(word, PACKED_PARTIAL), 0);
    EXPECT_EQ(PackedIndexToInt(word), 5);
}

// The base list passes, and a case alters one property of it, so a refusal can be put down to that
// change. The count may reach 1000 but not be 0 or 1001. Slot 4 set to 1 repeats slot 1 and is
// refused, while a repeated kFileSlotBlank is accepted.
TEST(FileListReuse, OnlyACleanListOfDistinctSlotsIsShownAgain)
{
    FileListState good{};
    FileListInit(&good, FILE_LIST_STORAGE);
    good.count = 3;
    good.rows = 5;
    good.slots[0] = 0;
    good.slots[1] = 1;
    struct Case {
        const char* what;
        // The lambdas capture nothing, which lets them convert to this plain function pointer.
        void (*change)(FileListState*);
        bool reuse;
    } cases[] = {
        {"clean", [](FileListState*) {}, true},
        {"dirty", [](FileListState* l) { l->dirty = 1; }, false},
        {"empty", [](FileListState* l) { l->count = 0; }, false},
        {"1000 entries", [](FileListState* l) { l->count = 1000; }, true},
        {"1001 entries", [](FileListState* l) { l->count = 1001; }, false},
        {"7 rows", [](FileListState* l) { l->rows = 7; }, false},
        {"two slots alike", [](FileListState* l) { l->slots[4] = 1; }, false},
        {"blank slots alike", [](FileListState* l) { l->slots[5] = l->slots[4] = kFileSlotBlank; }, true},
    };
    for (const Case& c : cases) {
        FileListState list = good;
        c.change(&list);
        EXPECT_EQ(FileListCanReuse(&list), c.reuse) << c.what;
    }
}

// FileListReset returns the number of entries there is room for, or 0 when it cannot get the
// block. After a failure the count is 0 and entries is null, and the same list can be reset again
// once a handle is free.
TEST(FileListReset, GivesNothingWhenTheHandleHeapIsFull)
{
    HandleHeapFreeAll();
    std::vector<McsHandle> held;
    // Takes one-byte blocks until an allocation fails, so that the entry block cannot be had
    // either.
    for (McsHandle h; (h = HandleHeapAlloc(1)) != kNullHandle;)
        held.push_back(h);
    FileListState list{};
    EXPECT_EQ(FileListReset(&list, FILE_LIST_STORAGE), 0);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.entries, nullptr);
    HandleHeapFree(held.back());
    EXPECT_EQ(FileListReset(&list, FILE_LIST_STORAGE), kFileListCapacity);
    EXPECT_EQ(HandleHeapSize(list.entriesHandle), kFileListCapacity * sizeof(FileEntry));
    // The other handles are still held, so the allocation after this succeeds only if FileListFree
    // gave up the list's own block.
    FileListFree(&list);
    EXPECT_EQ(list.entries, nullptr);
    EXPECT_NE(HandleHeapAlloc(1), kNullHandle); // the block came back
    // The vector holds plain handles and frees no blocks when it goes away, so the heap is emptied
    // here for later tests.
    HandleHeapFreeAll();
}

// Storage with two folders and four files in the root, made out of alphabetical order so that a
// sorted result cannot come from creation order, and one more file inside ALPHA that a root
// listing must not show.
class FileListFillTest : public StorageShellTest {
protected:
    void SetUp() override
    {
        StorageShellTest::SetUp();
        MakeFolder("ZED");
        MakeFolder("ALPHA");
        WriteFile("B.g1m", "0123456789");
        WriteFile("A.g1m", "abc");
        WriteFile("A.g1e", "abcd");
        // The smallest size with seven digits, one more than the size text can show. The file is
        // created at that size directly, without writing a million bytes.
        const std::int32_t big = 1000000;
        ASSERT_EQ(FileCreate(Fls("BIG.g1m").data(), FS_CREATE_FILE, &big), 0);
        WriteFile("ALPHA\\IN.g1m", "xy");
    }
};

TEST_F(FileListFillTest, RootListsSortedFoldersThenSortedFilesAndTheFreeBytes)
{
    Fill();
    EXPECT_EQ(EntryNames(list), (std::vector<std::string>{"ALPHA", "ZED", "A.g1e", "A.g1m", "B.g1m", "BIG.g1m"}));
    EXPECT_EQ(PackedIndexGet(list.entries[1].index, PACKED_FOLDER), 1);
    // Compares three characters, so the check does not depend on how the group field is
    // terminated.
    EXPECT_EQ(std::string(FileEntryGroup(&list.entries[1]), 3), "ZED");
    EXPECT_EQ(PackedIndexGet(list.entries[2].index, PACKED_FOLDER), 0);
    EXPECT_EQ(SizeText(list.entries[4].index), "    10");
    EXPECT_EQ(SizeText(list.entries[5].index), "######");
    EXPECT_EQ(list.rows, 5);
    EXPECT_EQ(list.hideExtension, 0);
    // Asks the file system again instead of using a fixed number, because the free space depends
    // on what SetUp wrote.
    std::uint32_t free = 0;
    ASSERT_EQ(FsFreeSize(Fls("").data(), &free), 0);
    EXPECT_EQ(list.bytes, free);
}

// With the notebook flag, bytes holds the sum of the listed sizes in place of the free space: 10 +
// 3 + 4 + 1000000 = 1000017. BIG.g1m counts in full although its size text is ######, and IN.g1m's
// two bytes inside ALPHA are left out.
TEST_F(FileListFillTest, NotebookSelectionHidesExtensionsAndSumsTheSizes)
{
    Fill(FILE_LIST_STORAGE | FILE_LIST_NOTEBOOK);
    EXPECT_EQ(list.rows, 6);
    EXPECT_EQ(list.hideExtension, 1);
    EXPECT_EQ(list.bytes, 10u + 3u + 4u + 1000000u);
    // "A.g1m" and "A.g1e" are one name without their extensions.
    EXPECT_EQ(FileEntryCompareNoExt(&list.entries[2], &list.entries[3]), 0);
    EXPECT_NE(FileEntryCompare(&list.entries[2], &list.entries[3]), 0);
    // The entry keeps its extension; hideExtension is a separate setting on the list.
    EXPECT_EQ(EntryName(list, 4), "B.g1m");
}

TEST_F(FileListFillTest, FolderListsOnlyItsFilesAndEmptyOrFailedSearchesGiveNothing)
{
    Fill(FILE_LIST_STORAGE, "ALPHA");
    EXPECT_EQ(EntryNames(list), (std::vector<std::string>{"IN.g1m"}));
    std::uint16_t path[kFilePathChars];
    // The path joins the drive, the folder the list was filled from and the entry's name. The
    // buffer starts uninitialised, so the zero expected in its last unit has to be written by this
    // call.
    FileEntryPath(&list, 0, path);
    EXPECT_EQ(Text(path), "\\\\fls0\\ALPHA\\IN.g1m");
    EXPECT_EQ(path[kFilePathChars - 1], 0);

    Fill(FILE_LIST_STORAGE, "ZED");
    EXPECT_EQ(list.count, 0);
    Fill(FILE_LIST_CARD); // the card answers no search
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.bytes, 0u);
}

// Every record of the storage memory.
std::vector<std::vector<std::uint8_t>> Records()
{
    std::vector<std::vector<std::uint8_t>> records;
    for (std::uint32_t k = 0; k < FsRecordCount; ++k)
        records.push_back(ReadRecordBytes(k));
    return records;
}

// The names have to survive the trip from storage to a list row and back to a path. The two
// crafted files fail that and are skipped without disturbing the good ones. In the second, 0x12E
// without its high byte is 0x2E, the full stop.
TEST_F(StorageShellTest, NamesAPathCannotGiveBackAreLeftOut)
{
    WriteFile("GOOD.g1m", "g");
    WriteFile("ABCDEFGH.g1m", "twelve");
    ASSERT_EQ(CraftedFile(7, {'A', '\\', 'B'}), 0);       // would name "B" in folder "A"
    ASSERT_EQ(CraftedFile(8, {'G', 'O', 'O', 'D', 0x12E}), 0); // would be cut to "GOOD."
    // A snapshot taken before the listing and compared after it shows that Fill changes no record,
    // even when it meets names it must skip.
    const std::vector<std::vector<std::uint8_t>> before = Records();
    Fill();
    EXPECT_EQ(EntryNames(list), (std::vector<std::string>{"ABCDEFGH.g1m", "GOOD.g1m"}));
    EXPECT_EQ(Records(), before);
    // A 12-character name builds back into the path of its own file.
    std::uint16_t path[kFilePathChars];
    FileEntryPath(&list, 0, path);
    // Opening the rebuilt path shows it reaches the right file: "twelve" has 6 bytes, while
    // GOOD.g1m has 1.
    const std::int32_t file = FileOpen(path);
    ASSERT_GE(file, 0);
    EXPECT_EQ(FileSize(file), 6);
    FileClose(file);
}

// Eight characters, a dot and a three-letter extension make 12, the longest name that fits; one
// more letter is refused. 0xFF is the highest character accepted and 0x100 the first refused. An
// empty name does not fit either.
TEST(FileEntryNameFits, OnlyNamesOfUpTo12EightBitCharactersWithoutBackslash)
{
    struct Case {
        std::vector<std::uint16_t> name;
        bool fits;
    } cases[] = {
        {{'A', 0}, true},
        {{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', '.', 'g', '1', 'm', 0}, true},
        {{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', '.', 'g', '1', 'm', 0}, false},
        {{'A', '\\', 'B', 0}, false},
        {{'A', 0xFF, 0}, true},
        {{'A', 0x100, 0}, false},
        {{0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileEntryNameFits(c.name.data()), c.fits) << c.name.size();
}

// A main-memory list as the item list fills it.
class MainMemoryListTest : public ::testing::Test {
protected:
    // Writes two programs so that one group has two members, and a list so that memory holds
    // something besides them. A failed ASSERT here keeps the test body from running.
    void SetUp() override
    {
        const std::uint8_t program[20] = {};
        ASSERT_EQ(McsWriteItem("system", "PROGA", 0xC7, sizeof program, program), MCS_CORE_OK);
        ASSERT_EQ(McsWriteItem("system", "PROGB", 0xC7, sizeof program, program), MCS_CORE_OK);
        ASSERT_EQ(ListCreate(1, 2, 3), 0);
        ASSERT_GT(FileListReset(&list, FILE_LIST_MAIN), 0);
        // FileListReset must come first, because it provides the entries array that McsListGroups
        // fills. The count passes in as the limit and is then replaced by the number of entries
        // found.
        list.count = std::uint16_t(McsListGroups(list.count, list.entries));
        list.rows = 6;
    }
    void TearDown() override { FileListFree(&list); }

    // Gives the index of the first entry with this name, or -1, which must not be used as an
    // index.
    int Find(const std::string& name)
    {
        for (int k = 0; k < list.count; ++k)
            if (EntryName(list, k) == name)
                return k;
        return -1;
    }

    // As a member, rig exists before SetUp writes its items and is destroyed after TearDown has
    // freed the list.
    ShellRig rig;
    FileListState list{};
};

// Headers form one level and the members of a group another. Inside a group, steps stay between
// its first and last member and give kFileStepNone at the ends. Starting from list.count, which is
// past the last entry, gives 0.
TEST_F(MainMemoryListTest, StepsOneLevelAtATime)
{
    const int header = Find("PROGRAM");
    const int first = Find("PROGA");
    const int second = Find("PROGB");
    ASSERT_GE(header, 0);
    ASSERT_EQ(PackedIndexGet(list.entries[header].index, PACKED_FOLDER), 1);
    ASSERT_EQ(first, header + 1);
    ASSERT_EQ(second, header + 2);
    ASSERT_EQ(PackedIndexGet(list.entries[first].index, PACKED_MEMBER), 1);
    const int last = list.count - 1;
    // The last entry must be on the top level, because a later case expects FILE_STEP_LAST from
    // the header to land on it.
    ASSERT_EQ(PackedIndexGet(list.entries[last].index, PACKED_MEMBER), 0) << EntryName(list, last);
    struct Case {
        int from;
        int op;
        int to;
    } cases[] = {
        {first, FILE_STEP_FIRST, first},   {second, FILE_STEP_FIRST, first},
        {first, FILE_STEP_NEXT, second},   {second, FILE_STEP_NEXT, kFileStepNone},
        {first, FILE_STEP_PREVIOUS, kFileStepNone}, {second, FILE_STEP_PREVIOUS, first},
        {first, FILE_STEP_LAST, second},   {second, FILE_STEP_LAST, second},
        // On the top level a header's members are skipped.
        {header, FILE_STEP_NEXT, Find("PROGRAM") + 3 <= last ? header + 3 : kFileStepNone},
        {header, FILE_STEP_LAST, last},     {last, FILE_STEP_NEXT, kFileStepNone},
        {0, FILE_STEP_PREVIOUS, kFileStepNone}, {list.count, FILE_STEP_NEXT, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileListStep(&list, c.from, c.op), c.to) << c.from << " op " << c.op;
    // Going back from the entry behind the group also skips both members and lands on the header.
    if (header + 3 <= last) {
        EXPECT_EQ(FileListStep(&list, header + 3, FILE_STEP_PREVIOUS), header);
    }
}

// The last argument is the row wanted for the cursor, counted from 1. Rows above it are filled
// with earlier entries of the same level, as far as there are any. An empty group name searches
// the top level.
TEST_F(MainMemoryListTest, PlacesTheCursorInAndOutOfGroups)
{
    const int header = Find("PROGRAM");
    FileListPlaceCursor(&list, "PROGRAM", "PROGB", 1);
    EXPECT_EQ(list.cursor, header + 2);
    EXPECT_EQ(list.slots[0], header + 2);
    EXPECT_EQ(list.slots[1], kFileSlotBlank); // the group ends there

    // Row 3 would need two members above PROGB, but there is one, so the cursor entry ends up in
    // slot 1 instead of slot 2.
    FileListPlaceCursor(&list, "PROGRAM", "PROGB", 3);
    EXPECT_EQ(list.slots[0], header + 1); // stops at the group's first member
    EXPECT_EQ(list.slots[1], header + 2);

    FileListPlaceCursor(&list, "", "PROGRAM", 1);
    EXPECT_EQ(list.cursor, header);
    EXPECT_EQ(list.slots[0], header);
    // Slot 1 is blank exactly when the header is the last top-level entry; otherwise the next one
    // fills it.
    EXPECT_EQ(list.slots[1] == kFileSlotBlank, header == FileListStep(&list, header, FILE_STEP_LAST));

    // An unknown name puts the cursor on entry 0. So does an unknown group, even though PROGA
    // exists in another one.
    FileListPlaceCursor(&list, "PROGRAM", "NONE", 1);
    EXPECT_EQ(list.cursor, 0);
    FileListPlaceCursor(&list, "NOGROUP", "PROGA", 1);
    EXPECT_EQ(list.cursor, 0);
}

// A storage list has a single level, so a step from folder ZED at 1 goes to the file at 2. A start
// past the end gives 0 here too, even for FILE_STEP_LAST.
TEST_F(FileListFillTest, StorageListStepsOverEveryEntry)
{
    Fill();
    const int last = list.count - 1;
    struct Case {
        int from;
        int op;
        int to;
    } cases[] = {{3, FILE_STEP_FIRST, 0},  {1, FILE_STEP_NEXT, 2},          {last, FILE_STEP_NEXT, kFileStepNone},
                 {2, FILE_STEP_PREVIOUS, 1}, {0, FILE_STEP_PREVIOUS, kFileStepNone}, {0, FILE_STEP_LAST, last},
                 {last + 1, FILE_STEP_LAST, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(FileListStep(&list, c.from, c.op), c.to) << c.from << " op " << c.op;
    // B.g1m is entry 4 and asks for row 2, so slot 0 takes entry 3. The entries end at 5, which
    // leaves slot 3 blank.
    FileListPlaceCursor(&list, "", "B.g1m", 2);
    EXPECT_EQ(list.cursor, 4);
    EXPECT_EQ(list.slots[0], 3);
    EXPECT_EQ(list.slots[2], 5);
    EXPECT_EQ(list.slots[3], kFileSlotBlank);
}

} // namespace

}  // namespace file_list_test
