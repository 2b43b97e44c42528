// Notebook packing: round trips through every place a pack is kept, the
// results of refused saves and loads, and the failures that must leave main
// memory, the setup, the letter variables and a notebook file as they were.
#include "NotebookPackTestSupport.h"

#include "calcsys/documents/NotebookStrips.h"
#include "calcsys/memory/ArenaBlocks.h"
#include "calcsys/memory/McsFile.h"
#include "calcsys/memory/StorageFiles.h"

#include <functional>

namespace notebooktest {
namespace {

// Both cells are 12 bytes, the size Populate copies into a letter's real half; the bytes not given
// are zero.
const std::uint8_t kCellOne[12] = {0x01, 0x00, 0x10};
const std::uint8_t kCellTwo[12] = {0x01, 0x00, 0x20};

// Builds a 40-byte list item: a 16-byte header with the count 2 at offset 8, then the two 12-byte
// cells.
Bytes ListItem()
{
    Bytes list(16, 0);
    StoreLE16(list.data() + 8, 2);
    list.insert(list.end(), kCellOne, kCellOne + 12);
    list.insert(list.end(), kCellTwo, kCellTwo + 12);
    return list;
}

// Items in packed and never-packed folders, one letter and one setup byte.
void Populate()
{
    PutItem("main", "PROG", 0xC7, Pattern(16, 1));
    PutItem("main", "1LIST1", 0x8A, ListItem());
    PutItem("FOLDA", "NOTE", 0xC7, Pattern(12, 2));
    PutItem("@REV1", "R1", 0xD4, Pattern(8, 3));
    PutItem("@REV2", "CLIP", 0xCD, Pattern(8, 4));
    PutItem("@APLWORK", "GRPMODE", 0xD3, Pattern(4, 5));
    PutItem("@LOCAL1", "L", 0xD4, Pattern(4, 6));
    // The strip's data word is zero, which marks a strip that has never been opened; the strip
    // cases below start from this state.
    PutItem("@MIRT", "MIRT1", 0xD4, Notebook(Word32(0)));
    // The letter and the setup byte get known values so that a later change to them, and its
    // undoing by a load, can be seen.
    std::memcpy(&AlphaMemory[0].re, kCellTwo, 12);
    SetupArea[SETUP_ANGLE] = 1;
}

// Snapshots cover just these folders, so a test that puts items into another folder must add it
// here or its changes go unseen.
const char* const kFolders[] = {"main", "FOLDA", "@REV1", "@REV2", "@APLWORK", "@LOCAL1", "@MIRT"};

// The result is keyed by folder and item name, so two snapshots compare equal wherever the items
// lie in the arena.
std::map<std::string, std::map<std::string, Item>> AllItems()
{
    std::map<std::string, std::map<std::string, Item>> all;
    for (const char* folder : kFolders)
        all[folder] = ItemsOf(folder);
    return all;
}

// Returns the folder names that the given mode packs, in the order the pack lists them. A name of
// eight bytes has no terminator, hence the bounded length.
std::vector<std::string> Listed(int mode)
{
    PackDirName list[kPackDirRoom];
    const int count = PackListDirs(list, mode);
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.emplace_back(list[i].name, strnlen(list[i].name, 8));
    // The list ends with an empty name after the last folder, so the array needs room for one
    // entry more than the count.
    EXPECT_EQ(list[count].name[0], 0);
    return names;
}

TEST_F(NotebookPackTest, PackedFoldersByMode)
{
    Populate();
    // Expected names are in byte order: @ comes before capitals, and capitals before small
    // letters. The notebook folder @MIRT is packed for a storage file alone, since the in-memory
    // modes keep their pack inside it.
    struct Case {
        int mode;
        std::vector<std::string> folders;
    } cases[] = {
        {0, {"@REV1", "FOLDA", "main"}},
        {0x0001, {"@REV1", "FOLDA", "main"}},
        {NOTEBOOK_EDIT_PAC_STATE, {"FOLDA", "main"}},
        {NOTEBOOK_STRIP, {"FOLDA", "main"}},
        {NOTEBOOK_STORAGE_FILE, {"@REV1", "@MIRT", "FOLDA", "main"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Listed(c.mode), c.folders) << std::hex << c.mode;
}

TEST_F(NotebookPackTest, RoundTripsByMode)
{
    // Each case saves, checks where the pack went, changes main memory, loads, and compares with
    // the state before the save.
    struct Case {
        const char* name;
        int mode;
        bool restoresVariables; // the mode's work-variable image holds the letters and the setup
        std::function<void()> afterSave;
    } cases[] = {
        {"EDIT_PAC, mode 0", 0, false,
         [] {
             EXPECT_FALSE(ItemBytes("@MIRT", "EDIT_PAC").empty());
             EXPECT_EQ(ItemBytes("@MIRT", "PACKDUMY").size(), WorkVarImageMaxSize(NOTEBOOK_STRIP) + 1712);
         }},
        {"EDIT_PAC, mode 0x800", NOTEBOOK_EDIT_PAC_STATE, true, [] { EXPECT_FALSE(ItemBytes("@MIRT", "EDIT_PAC").empty()); }},
        {"strip of MIRT1", NOTEBOOK_STRIP, true,
         [] {
             // The pack follows strip A's data word; the later lines moved by
             // its size with their bodies intact.
             const Bytes before = Notebook(Word32(0));
             const Bytes after = ItemBytes("@MIRT", "MIRT1");
             const std::int32_t at = StripDataOffset();
             // An offset of zero or less would make the reads below meaningless, so the check
             // stops here.
             ASSERT_GT(at, 0);
             EXPECT_EQ(LoadLE32(after.data() + at), kStripOpenedWord);
             // The word after the marker holds the pack's total size, and the item must have grown
             // by exactly that much.
             const std::uint32_t total = LoadLE32(after.data() + at + 4);
             ASSERT_EQ(after.size(), before.size() + total);
             // The line table starts at offset 4 with four bytes a line, so these are the words at
             // offsets 12 and 16. The size is added to the whole word, which keeps the bits
             // outside the offset mask as they were.
             for (std::uint32_t i = 2; i < 4; ++i) {
                 const std::uint32_t word = LoadLE32(before.data() + 4 + 4 * i);
                 EXPECT_EQ(LoadLE32(after.data() + 4 + 4 * i), word + total) << i;
             }
             const std::size_t tail = before.size() - (LoadLE32(before.data() + 12) & kLineOffsetMask);
             EXPECT_TRUE(std::equal(before.end() - tail, before.end(), after.end() - tail));
         }},
        {"storage file", NOTEBOOK_STORAGE_FILE, true, [] {}},
        {"work file", NOTEBOOK_WORK_FILE, true, [] {}},
    };
    const auto path = Fls("NB.g1e");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each mode starts from a newly laid out arena with the pack buffer reserved again and no
        // file left by the previous mode.
        ASSERT_EQ(McsInitialize(), MCS_OK);
        ASSERT_NE(PackBufferReserve(), 0u);
        FileDelete(path.data());
        Populate();
        LineDocState.SetCurrentStrip(1);
        const auto original = AllItems();
        const MemoryState variables = TakeState();
        // Taken before the save, because the in-memory modes empty the folders they pack and the
        // list could not be made afterwards.
        const std::vector<std::string> packed = Listed(c.mode);

        ASSERT_EQ(NotebookSave(c.mode, path.data()), NOTEBOOK_OK);
        // A pack kept in main memory replaces the items, so their folders must be empty after the
        // save. The two file modes only copy, so the folders must still be filled.
        const bool inMemory = c.mode != NOTEBOOK_STORAGE_FILE && c.mode != NOTEBOOK_WORK_FILE;
        for (const std::string& folder : packed)
            EXPECT_EQ(ItemsOf(folder.c_str()).empty(), inMemory) << folder;
        for (const char* kept : {"@REV2", "@APLWORK", "@LOCAL1"})
            EXPECT_EQ(ItemsOf(kept), original.at(kept)) << kept;
        c.afterSave();

        // Changes after the save: a new item that the load replaces, new
        // clipboard contents that it keeps, other variables.
        PutItem("main", "EXTRA", 0xD4, Pattern(4, 9));
        PutItem("@REV2", "CLIP2", 0xCD, Pattern(4, 8));
        const auto clipboard = ItemsOf("@REV2");
        // The letter and the angle now differ from the saved state (the angle is 2, it was 1), so
        // a load that restores nothing cannot pass for one that does.
        AlphaMemory[0] = complex_bcd{};
        SetupArea[SETUP_ANGLE] = 2;

        ASSERT_EQ(NotebookLoad(c.mode, path.data()), NOTEBOOK_OK);
        // The expected state is the one before the save, apart from what a load leaves different:
        // the clipboard as it stands now, the zero-filled PACKDUMY item of the EDIT_PAC modes, and
        // the opened marker in the strip.
        auto expected = original;
        expected["@REV2"] = clipboard;
        if (c.mode == 0 || c.mode == NOTEBOOK_EDIT_PAC_STATE)
            expected["@MIRT"]["PACKDUMY"] = Item{0xCE, Bytes(WorkVarImageMaxSize(NOTEBOOK_STRIP) + 1712, 0)};
        if (c.mode == NOTEBOOK_STRIP)
            StoreLE32(expected["@MIRT"]["MIRT1"].data.data() + StripDataOffset(), kStripOpenedWord);
        EXPECT_EQ(AllItems(), expected);
        EXPECT_EQ(ItemBytes("@MIRT", "EDIT_PAC"), Bytes());
        const MemoryState now = TakeState();
        // The comparison works both ways: for mode 0 the letters and setup must not both match the
        // saved ones, so a load that restored them would fail.
        EXPECT_EQ(now.letters == variables.letters && now.setup == variables.setup, c.restoresVariables);
        EXPECT_EQ(McsArenaCheck(), "");
    }
}

TEST_F(NotebookPackTest, SavingOverANotebookReplacesItWhole)
{
    Populate();
    const auto path = Fls("NB.g1e");
    ASSERT_EQ(NotebookSave(NOTEBOOK_STORAGE_FILE, path.data()), NOTEBOOK_OK);
    const Bytes first = ReadFile(path);
    PutItem("main", "MORE", 0xD4, Pattern(40, 3));
    // Asks for the file size before saving; the written file must come out at exactly this size.
    const int size = NotebookPackToFile(path.data());
    ASSERT_EQ(NotebookSave(NOTEBOOK_STORAGE_FILE, path.data()), NOTEBOOK_OK);
    const Bytes second = ReadFile(path);
    EXPECT_EQ(second.size(), std::size_t(size));
    // The new item costs a 20-byte entry and 40 bytes of data; main is already in the pack, so no
    // folder record is added.
    EXPECT_EQ(second.size(), first.size() + 60);
    // The new notebook is first written under this name, and a finished save must not leave it
    // behind.
    EXPECT_LT(FileOpen(Fls("~PACK.g1e").data()), 0);
    StorageFileHeader header{};
    EXPECT_TRUE(StorageFileHeaderRead(kStorageKindPack, second.data(), &header));
    // The size recorded in the header must agree with the real length, since a load refuses a file
    // where the two differ.
    EXPECT_EQ(McsFileHeaderSize(header), second.size());
}

TEST_F(NotebookPackTest, Results)
{
    const auto path = Fls("NB.g1e");
    // A pack file as a save writes it, changed by `change`.
    const auto rewrite = [&](const std::function<void(Bytes&)>& change) {
        // Starts from a valid file, so that a refusal can come only from the change made to it.
        PutItem("main", "PROG", 0xC7, Pattern(16, 1));
        ASSERT_EQ(NotebookSave(NOTEBOOK_STORAGE_FILE, path.data()), NOTEBOOK_OK);
        Bytes file = ReadFile(path);
        change(file);
        WriteFile(path, file);
    };
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::function<int()> run;
        int result;
    } cases[] = {
        {"a pack of 32,640 bytes",
         [] {
             PackBufferRelease();
             // A new folder adds its record, the item its entry and data.
             const int without = NotebookPackStore(0, nullptr, 1);
             // The 16 is the record of the new folder main and the 20 the item's entry. If the
             // pack took 100 bytes without the item, the data would be 32640 - 100 - 36 = 32504
             // bytes.
             PutItem("main", "BIG", 0xD4, Bytes(32640 - without - 16 - 20, 1));
             EXPECT_EQ(NotebookPackStore(0, nullptr, 1), 32640);
         },
         [] { return NotebookSave(0, nullptr); }, NOTEBOOK_NO_ROOM},
        {"a storage pack over 30,000 bytes",
         [] {
             const int without = NotebookPackToFile(Fls("BIG.g1e").data());
             // The same sum aims at 30,004, the first multiple of four above 30,000.
             PutItem("main", "BIG", 0xD4, Bytes(30004 - without - 16 - 20, 1));
             EXPECT_EQ(NotebookPackToFile(Fls("BIG.g1e").data()), 30004);
         },
         [] { return NotebookSave(NOTEBOOK_STORAGE_FILE, Fls("BIG.g1e").data()); }, NOTEBOOK_NO_ROOM},
        {"version 0x0200", [&] { rewrite([](Bytes& f) { f[32 + 10] = 0x02; }); },
         [&] { return NotebookLoad(NOTEBOOK_STORAGE_FILE, path.data()); }, NOTEBOOK_VERSION},
        {"a file under 32 bytes", [&] { WriteFile(path, Pattern(20, 1)); },
         [&] { return NotebookLoad(NOTEBOOK_STORAGE_FILE, path.data()); }, NOTEBOOK_NOT_PACK},
        {"a bad magic", [&] { rewrite([](Bytes& f) { f[0] ^= 0x01; }); },
         [&] { return NotebookLoad(NOTEBOOK_STORAGE_FILE, path.data()); }, NOTEBOOK_NOT_PACK},
        {"a main-memory file's kind", [&] { rewrite([](Bytes& f) { f[8] = std::uint8_t(~'1'); }); },
         [&] { return NotebookLoad(NOTEBOOK_STORAGE_FILE, path.data()); }, NOTEBOOK_NOT_PACK},
        {"a file size one byte off", [&] { rewrite([](Bytes& f) { f[19] ^= 0x04; }); },
         [&] { return NotebookLoad(NOTEBOOK_STORAGE_FILE, path.data()); }, NOTEBOOK_NOT_PACK},
        {"saving to a host path", [] {}, [] { return NotebookSave(NOTEBOOK_STORAGE_FILE, Wide("/tmp/nb.g1e").data()); },
         NOTEBOOK_NOT_STORAGE},
        {"saving to crd0", [] {}, [] { return NotebookSave(NOTEBOOK_STORAGE_FILE, Wide("crd0\\NB.g1e").data()); },
         NOTEBOOK_CARD},
        {"loading from crd0", [] {}, [] { return NotebookLoad(NOTEBOOK_STORAGE_FILE, Wide("crd0\\NB.g1e").data()); },
         NOTEBOOK_CARD},
        {"saving a strip without MIRT1", [] {}, [] { return NotebookSave(NOTEBOOK_STRIP, nullptr); }, NOTEBOOK_FAILED},
        {"loading a strip without MIRT1", [] {}, [] { return NotebookLoad(NOTEBOOK_STRIP, nullptr); }, NOTEBOOK_FAILED},
        {"saving with the current strip on a text line",
         [] {
             PutItem("@MIRT", "MIRT1", 0xD4, Notebook(Word32(kStripOpenedWord)));
             // Selects the text line after the strip, so the strip mode has no data word to work
             // with.
             LineDocState.SetCurrentStrip(2);
         },
         [] { return NotebookSave(NOTEBOOK_STRIP, nullptr); }, NOTEBOOK_FAILED},
        {"loading with the current strip on a text line",
         [] {
             PutItem("@MIRT", "MIRT1", 0xD4, Notebook(Word32(kStripOpenedWord)));
             LineDocState.SetCurrentStrip(2);
         },
         [] { return NotebookLoad(NOTEBOOK_STRIP, nullptr); }, NOTEBOOK_FAILED},
        {"loading EDIT_PAC that is missing", [] {}, [] { return NotebookLoad(0, nullptr); }, NOTEBOOK_FAILED},
        {"saving a strip that already holds a pack",
         [] {
             // The marker is followed by 36 more bytes, 40 in all. That is what sets it apart from
             // an opened but empty strip, whose data is the marker word alone.
             Bytes data = Word32(kStripOpenedWord);
             data.resize(40, 0);
             PutItem("@MIRT", "MIRT1", 0xD4, Notebook(data));
             LineDocState.SetCurrentStrip(1);
         },
         [] { return NotebookSave(NOTEBOOK_STRIP, nullptr); }, NOTEBOOK_FAILED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(McsInitialize(), MCS_OK);
        ASSERT_NE(PackBufferReserve(), 0u);
        FileDelete(path.data());
        // Puts the notebook state back to its initial values, so a strip chosen by one case does
        // not carry over to the next.
        LineDocWork = LineDocWorkState{};
        PutItem("FOLDA", "KEEP", 0xD4, Pattern(8, 7));
        c.prepare();
        // The state is taken after the preparation, so only the refused call itself can account
        // for a difference.
        const MemoryState before = TakeState();
        const Bytes file = ReadFile(path);
        EXPECT_EQ(c.run(), c.result);
        // Covers the arena, the letters and the setup together: a refusal must come before the
        // first change to any of them.
        EXPECT_TRUE(TakeState() == before);
        EXPECT_EQ(ReadFile(path), file);
        // A refused save must not create its target either; a negative result from the open means
        // that the file does not exist.
        EXPECT_LT(FileOpen(Fls("BIG.g1e").data()), 0);
    }
}

TEST_F(NotebookPackTest, AnEmptyStripStartsWithDefaults)
{
    Populate();
    LineDocState.SetCurrentStrip(1);
    // A zero data word is not an error: the strip is opened with empty folders and default
    // variables.
    ASSERT_EQ(NotebookLoad(NOTEBOOK_STRIP, nullptr), NOTEBOOK_OK);
    EXPECT_TRUE(ItemsOf("main").empty());
    EXPECT_TRUE(ItemsOf("FOLDA").empty());
    EXPECT_FALSE(ItemsOf("@REV1").empty()); // not a strip's folder
    // Copied first, because the next line overwrites the setup area with the defaults it is
    // compared against.
    const Bytes setup(SetupArea, SetupArea + kSetupSize);
    SetupInitAll();
    EXPECT_EQ(setup, Bytes(SetupArea, SetupArea + kSetupSize));
    oneside_bcd zero;
    RealZero(&zero);
    // Only the real halves are compared here, not the imaginary ones.
    for (const complex_bcd& letter : AlphaMemory)
        EXPECT_EQ(std::memcmp(&letter.re, &zero, sizeof zero), 0);
    EXPECT_EQ(LoadLE32(ItemBytes("@MIRT", "MIRT1").data() + StripDataOffset()), kStripOpenedWord);
}

// Opening an empty strip leaves its marker word with no pack behind it; the
// notebook holding it still converts for a storage file and comes back whole.
TEST_F(NotebookPackTest, ANotebookWithAnOpenedEmptyStripSavesToStorage)
{
    const auto path = Fls("NB.g1e");
    Populate();
    LineDocState.SetCurrentStrip(1);
    ASSERT_EQ(NotebookLoad(NOTEBOOK_STRIP, nullptr), NOTEBOOK_OK);
    // The snapshot is taken after the opening, so it already holds the marker word and the emptied
    // folders that the storage file must bring back.
    const auto opened = AllItems();

    ASSERT_EQ(NotebookSave(NOTEBOOK_STORAGE_FILE, path.data()), NOTEBOOK_OK);
    PutItem("main", "EXTRA", 0xD4, Pattern(4, 9));
    ASSERT_EQ(NotebookLoad(NOTEBOOK_STORAGE_FILE, path.data()), NOTEBOOK_OK);
    auto expected = opened;
    expected["@REV2"] = ItemsOf("@REV2");
    EXPECT_EQ(AllItems(), expected);
    EXPECT_EQ(McsArenaCheck(), "");
}

TEST_F(NotebookPackTest, AMissingStorageFileGivesAnEmptyNotebook)
{
    Populate();
    // A missing file counts as an empty notebook and not as a failure, so the load succeeds and
    // clears the folders a storage pack would replace. The clipboard in @REV2 stays.
    ASSERT_EQ(NotebookLoad(NOTEBOOK_STORAGE_FILE, Fls("NONE.g1e").data()), NOTEBOOK_OK);
    for (const char* folder : {"main", "FOLDA", "@REV1", "@MIRT"})
        EXPECT_TRUE(ItemsOf(folder).empty()) << folder;
    EXPECT_FALSE(ItemsOf("@REV2").empty());
    EXPECT_EQ(SetupArea[SETUP_ANGLE], SetupDefault(SETUP_ANGLE));
}

// A pack in EDIT_PAC whose record or item entry reaches past its room is
// refused before anything changes.
TEST_F(NotebookPackTest, APackReachingPastItsRoomChangesNothing)
{
    constexpr std::uint32_t kInImage = 0xFFFF0001; // the image's first word (the letters' mask)
    // Each case damages one field of a valid pack. Two field values are not offsets but select a
    // place before the directory part: kInImage the work-variable image, 0xFFFF0000 the record
    // count.
    struct Case {
        const char* name;
        std::uint32_t field; // offset from the directory part's start
        std::uint32_t value;
    } cases[] = {
        {"record region past the pack's end", 12, 0x1000},
        {"record region shorter than its item table", 12, 20},
        {"item entry past its region", 16 + 12, 0x400},
        {"item entry's offset inside the table", 16 + 8, 4},
        {"too many records", 0xFFFF0000, 149},
        {"folder name with bytes after its end", 4, 0x41000041},
        {"item name with bytes after its end", 16 + 4, 0x41414100},
        {"letters beyond the work-variable image", kInImage, 0xFFFFFF3F}, // all 29 letters used
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(McsInitialize(), MCS_OK);
        ASSERT_NE(PackBufferReserve(), 0u);
        Populate();
        ASSERT_EQ(NotebookSave(NOTEBOOK_EDIT_PAC_STATE, nullptr), NOTEBOOK_OK);
        // The word at offset 4 is the size of the work-variable image, which starts at offset 16.
        // The directory part follows it, so with an image of 100 bytes field 12 lies at 16 + 100 +
        // 12 = 128.
        const std::uint32_t image = LoadLE32(ItemBytes("@MIRT", "EDIT_PAC").data() + 4);
        std::uint8_t word[4];
        if (c.field == kInImage) {
            StoreLE32(word, c.value);
            ASSERT_EQ(McsOverwriteBytes("@MIRT", "EDIT_PAC", 16, 4, word), MCS_CORE_OK);
        } else if (c.field == 0xFFFF0000) {
            // The record count is two bytes wide, so only two are written and the bytes after it
            // stay valid.
            StoreLE16(word, std::uint16_t(c.value));
            ASSERT_EQ(McsOverwriteBytes("@MIRT", "EDIT_PAC", 8, 2, word), MCS_CORE_OK);
        } else {
            StoreLE32(word, c.value);
            ASSERT_EQ(McsOverwriteBytes("@MIRT", "EDIT_PAC", 16 + image + c.field, 4, word), MCS_CORE_OK);
        }
        // Taken after the damage, so the damaged pack itself must also survive the refused load
        // unchanged.
        const MemoryState before = TakeState();
        EXPECT_EQ(NotebookLoad(NOTEBOOK_EDIT_PAC_STATE, nullptr), NOTEBOOK_NOT_PACK);
        EXPECT_TRUE(TakeState() == before);
    }
}

TEST_F(NotebookPackTest, AFullStorageMemoryLeavesTheOldNotebook)
{
    Populate();
    const auto path = Fls("NB.g1e");
    ASSERT_EQ(NotebookSave(NOTEBOOK_STORAGE_FILE, path.data()), NOTEBOOK_OK);
    const Bytes old = ReadFile(path);
    std::uint32_t free = 0;
    ASSERT_EQ(FsFreeSize(Fls("").data(), &free), 0);
    // Leaves free about half the old notebook's size. The new one is larger and is written while
    // the old file still exists, so it cannot fit: with an old size of 400, only some 200 bytes
    // remain.
    const std::int32_t filler = std::int32_t(free - old.size() / 2);
    ASSERT_EQ(FileCreate(Fls("FILL.bin").data(), FS_CREATE_FILE, &filler), 0);
    PutItem("main", "MORE", 0xD4, Pattern(40, 3));
    EXPECT_EQ(NotebookSave(NOTEBOOK_STORAGE_FILE, path.data()), NOTEBOOK_STORAGE_FULL);
    // The old file may be given up only once its replacement is complete, so here it must still
    // hold every byte.
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_LT(FileOpen(Fls("~PACK.g1e").data()), 0);
}

// Renaming the new file into place takes one more record of the storage
// memory. With the record table full once the new file is written, deleted
// records are reclaimed first; with none to reclaim the save is refused
// before the old file is given up.
TEST_F(NotebookPackTest, AFullRecordTableLeavesTheOldNotebook)
{
    struct Case {
        const char* name;
        std::uint32_t deleted; // records deleted before the save
        int result;
    } cases[] = {
        {"nothing to reclaim", 0, NOTEBOOK_RECORDS_FULL},
        {"deleted records reclaimed", 6, NOTEBOOK_OK},
    };
    const auto path = Fls("NB.g1e");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases fill the record table, so each one needs newly formatted storage.
        ASSERT_EQ(FsFormatDevice(Fls0(), 2), 0);
        ASSERT_EQ(FsMount(), 0);
        ASSERT_EQ(McsInitialize(), MCS_OK);
        ASSERT_NE(PackBufferReserve(), 0u);
        Populate();
        ASSERT_EQ(NotebookSave(NOTEBOOK_STORAGE_FILE, path.data()), NOTEBOOK_OK);
        const Bytes old = ReadFile(path);
        PutItem("main", "MORE", 0xD4, Pattern(40, 3));
        const int size = NotebookPackToFile(path.data());
        ASSERT_EQ(FsOptimizeDeviceKeep(path.data()), 0); // nothing left to reclaim
        // Folders fill the table but for the new file's record and its fragment.
        std::uint8_t folder[32];
        std::memset(folder, 0xFF, sizeof folder);
        // Remembers where the filler folders begin, so that the loop below can delete some of them
        // by record number.
        const std::uint32_t first = FsRecordCount;
        // Stops with two records free. The new file uses both, which leaves none for the rename.
        for (std::uint32_t id = 1; FsRecordCount < kFsMaxRecords - 2; ++id) {
            StoreBE32(folder, kFsFolderKind + id);
            ASSERT_EQ(FsAppendRecord(folder), 0);
        }
        // Writing the folder kind without an id marks a record as deleted, but the record still
        // takes up its place in the table until it is reclaimed.
        for (std::uint32_t k = 0; k < c.deleted; ++k)
            ASSERT_EQ(FsWriteRecordField(first + k, 0, kFsFolderKind, 4), 0);
        // Shows that there are bytes enough for the new file, so a refusal can only come from the
        // record table.
        ASSERT_EQ(FsSpaceCheckPath(path.data(), size + 128), 0); // the new file itself fits

        EXPECT_EQ(NotebookSave(NOTEBOOK_STORAGE_FILE, path.data()), c.result);
        if (c.result == NOTEBOOK_OK) {
            EXPECT_EQ(ReadFile(path).size(), std::size_t(size));
        } else {
            EXPECT_EQ(ReadFile(path), old);
        }
        // The temporary file must be gone in both cases, after a refused rename as well as after a
        // completed save.
        EXPECT_LT(FileOpen(Fls("~PACK.g1e").data()), 0);
    }
}

TEST_F(NotebookPackTest, AWorkFileWithADamagedArenaChangesNothing)
{
    Populate();
    ASSERT_EQ(WorkFileSave(), NOTEBOOK_OK);
    const std::uint8_t zero[4] = {};
    // The arena image starts at offset 0 of the work file, so this clears its first word.
    ASSERT_EQ(WorkFileWrite(zero, 4, 0), 4); // the low mark below the item area
    // Added after the save, so a load that went ahead in spite of the damage would remove the item
    // and show up in the comparison.
    PutItem("main", "LATER", 0xD4, Pattern(8, 1));
    const MemoryState before = TakeState();
    EXPECT_EQ(WorkFileLoad(), NOTEBOOK_FAILED);
    EXPECT_TRUE(TakeState() == before);
}

TEST_F(NotebookPackTest, WorkFileMarkerAndMissingWorkFile)
{
    const MemoryState before = TakeState();
    // Unlike a missing storage file, a missing work file is a failure and must not clear anything.
    EXPECT_EQ(WorkFileLoad(), NOTEBOOK_FAILED);
    EXPECT_TRUE(TakeState() == before);
    ASSERT_EQ(WorkFileSave(), NOTEBOOK_OK);
    // Eleven bytes are the ten letters of the mark and its terminator, so the text can be read
    // back as a C string.
    EXPECT_EQ(WorkFileMarkNormal(), 11);
    char mark[11] = {};
    ASSERT_EQ(WorkFileRead(mark, 11, kWorkFileMarkAt), 11);
    EXPECT_STREQ(mark, "NormalMode");
    Bytes arena(kMcsArenaSize);
    // The arena is read back after the mark was written, which shows that the mark lies outside
    // it.
    ASSERT_EQ(WorkFileRead(arena.data(), std::int32_t(arena.size()), 0), std::int32_t(arena.size()));
    EXPECT_EQ(arena, TakeState().arena);
}

TEST_F(NotebookPackTest, PackBufferIsOneBlockKeptByHandle)
{
    const std::uint32_t handle = PackBufferReserve(); // already reserved: the same one
    EXPECT_EQ(handle, PackBufferReserve());
    // Repeated reservations must not add blocks: the total stays at one buffer plus 8 bytes.
    EXPECT_EQ(ArenaBlocksUsed(), kPackBufferSize + 8);
    PackBufferRelease();
    EXPECT_EQ(PackBufferData(), nullptr);
    EXPECT_EQ(ArenaBlocksUsed(), 0u);
    // After a release the buffer can be reserved anew; a handle of zero would mean failure.
    EXPECT_NE(PackBufferReserve(), 0u);
}

} // namespace
} // namespace notebooktest
