// The main-memory arena core: the empty layout, the table of operations with
// their result codes, and the edge cases of sorting, names and directories.
#include "McsArenaChecker.h"

#include "calcsys/memory/ArenaBlocks.h"
#include "calcsys/memory/McsArena.h"
#include "calcsys/memory/McsItemApi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace mcs_arena_test {

namespace {

// A name of full length such as "@APLWORK" has no terminating zero in its 8-byte field, so the
// length is bounded by strnlen.
std::string DirName(int n)
{
    const char* p = reinterpret_cast<const char*>(McsArenaAt(McsDirOffset(n)));
    return std::string(p, strnlen(p, 8));
}

// A copy of the whole arena, apart from later changes to it; the tests compare it or write it
// back.
std::vector<std::uint8_t> Snapshot()
{
    return std::vector<std::uint8_t>(McsArenaBase(), McsArenaBase() + kMcsArenaSize);
}

// The arena without its change marks (bytes 24 to 39).
std::vector<std::uint8_t> SnapshotWithoutMarks()
{
    std::vector<std::uint8_t> s = Snapshot();
    std::fill(s.begin() + 24, s.begin() + 40, 0);
    return s;
}

// A run of n rising bytes, so moved or swapped data shows up: Bytes(4, 0x20) is 20 21 22 23 in
// hex. The values wrap after 0xFF.
std::vector<std::uint8_t> Bytes(std::uint32_t n, std::uint8_t first)
{
    std::vector<std::uint8_t> v(n);
    for (std::uint32_t i = 0; i < n; ++i)
        v[i] = static_cast<std::uint8_t>(first + i);
    return v;
}

// Returns a copy, because the data pointer from the lookup goes stale as soon as an operation
// shifts items. An empty result means the lookup failed, as items of size 0 cannot be written.
std::vector<std::uint8_t> ItemData(const char* dir, const char* item)
{
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    if (McsLookupItem(dir, item, nullptr, nullptr, &data, &size) != MCS_CORE_OK)
        return {};
    return std::vector<std::uint8_t>(data, data + size);
}

// Reads the names straight from the 20-byte table entries, in table order. A missing directory and
// one without items both give an empty list.
std::vector<std::string> ItemNames(const char* dir)
{
    McsDirEntry* entry = nullptr;
    std::vector<std::string> names;
    if (McsFindDir(dir, &entry, nullptr) != MCS_CORE_OK)
        return names;
    for (int i = 0; i < entry->count; ++i) {
        const char* name = reinterpret_cast<const char*>(McsArenaAt(entry->table + 20u * i));
        names.emplace_back(name, strnlen(name, 8));
    }
    return names;
}

// Writes the flag byte directly into the entry. The assertion inside leaves only this helper, so a
// caller goes on after a failed lookup.
void SetItemFlags(const char* dir, const char* item, std::uint8_t flags)
{
    McsItemEntry* entry = nullptr;
    ASSERT_EQ(McsLookupItem(dir, item, nullptr, &entry, nullptr, nullptr), MCS_CORE_OK);
    entry->flags = flags;
}

std::uint32_t FreeBytes()
{
    return McsFreeSize(nullptr);
}

// Every TEST_F starts on a freshly laid out arena and must leave a consistent one, including tests
// that end early on a failed assertion. Tests declared with plain TEST have to do both themselves.
class McsArenaTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(McsInitArena(), MCS_CORE_OK); }
    void TearDown() override { EXPECT_EQ(McsArenaCheck(), ""); }
};

TEST_F(McsArenaTest, EmptyArenaIsLaidOutExactly)
{
    // 256 header bytes and 147 directory entries of 16 bytes make 2608, the first offset free for
    // items.
    EXPECT_EQ(McsGet32(0), 2608u);  // low mark
    EXPECT_EQ(McsGet32(8), 65536u); // high mark
    EXPECT_EQ(McsGet32(12), 65536u);
    EXPECT_EQ(McsGet32(16), 0u);
    EXPECT_EQ(McsGet32(4), McsDirOffset(2)); // current directory "main"
    std::uint32_t total = 0, used = 0, free = 0;
    EXPECT_EQ(McsUsage(&total, &used, &free), MCS_CORE_OK);
    EXPECT_EQ(total, 65536u);
    // The space between the two marks: 65536 - 2608. The used figure therefore counts the header
    // and directory table even when there are no items.
    EXPECT_EQ(free, 62928u);
    EXPECT_EQ(used, 2608u);
    std::uint8_t* lowMark = nullptr;
    EXPECT_EQ(McsFreeSize(&lowMark), 62928u);
    EXPECT_EQ(lowMark, McsArenaAt(2608));
    EXPECT_EQ(ArenaBlocksUsed(), 0u);

    // Header bytes 20 to 255, the change marks included, are all 0.
    for (std::uint32_t i = 20; i < 256; ++i)
        ASSERT_EQ(*McsArenaAt(i), 0) << "header byte " << i;

    EXPECT_EQ(DirName(1), "@APLWORK");
    EXPECT_EQ(DirName(2), "main");
    for (int n = 3; n <= 102; ++n)
        EXPECT_EQ(DirName(n), "") << n;
    for (int n = 1; n <= 40; ++n)
        EXPECT_EQ(DirName(102 + n), "@LOCAL" + std::to_string(n));
    EXPECT_EQ(DirName(143), "@REV1");
    EXPECT_EQ(DirName(144), "@REV2");
    EXPECT_EQ(DirName(145), "@REV3");
    EXPECT_EQ(DirName(146), "library");
    EXPECT_EQ(DirName(147), "system");
    for (int n = 1; n <= 147; ++n) {
        const std::uint32_t e = McsDirOffset(n);
        // No directory has items, so all regions are empty and every table offset equals the low
        // mark.
        ASSERT_EQ(McsGet32(e + 8), 2608u) << n;
        // One 32-bit read covers the 2-byte count and the two bytes behind it.
        ASSERT_EQ(McsGet32(e + 12), 0u) << n; // count, flags, reserved
        // Name bytes after the name are zero padding.
        const std::string name = DirName(n);
        for (std::size_t k = name.size(); k < 8; ++k)
            ASSERT_EQ(*McsArenaAt(e + static_cast<std::uint32_t>(k)), 0) << n;
    }
    // Entries lie in falling order of number: 147 comes first, right after the header, and 1 comes
    // last, at 256 + 146 * 16 = 2592.
    EXPECT_EQ(McsDirOffset(147), 256u);
    EXPECT_EQ(McsDirOffset(1), 2592u);
    const McsArena* arena = McsArenaImage();
    EXPECT_EQ(arena->header.lowMark, 2608u);
    // The array index is 147 minus the directory number, so dirs[0] is "system" and dirs[146] is
    // "@APLWORK".
    EXPECT_EQ(std::string(arena->dirs[0].name, 8), std::string("system\0\0", 8));
    EXPECT_EQ(std::string(arena->dirs[146].name, 8), "@APLWORK");
}

TEST_F(McsArenaTest, InitialiseAddsApplicationFoldersAndNotebookFolderAt102)
{
    ASSERT_EQ(McsInitialize(), MCS_OK);
    const char* apps[] = {"@RUNMAT", "@STAT",  "@GRAPH", "@DYNA",   "@RECUR",  "@CONICS", "@EQUA",
                          "@PROG",   "@FINANCE", "@SSHEET", "@TABLE", "@LINK", "@SYSTEM", "@MEMORY"};
    // The fourteen names take numbers 3 to 16 in the order of the list above.
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(DirName(3 + i), apps[i]);
    for (int n = 17; n <= 101; ++n)
        EXPECT_EQ(DirName(n), "") << n;
    EXPECT_EQ(DirName(102), "@MIRT");
    // Directory names live in the fixed table, so the added folders cost no item space.
    EXPECT_EQ(FreeBytes(), 62928u);
    // The marks of the empty arena are clear again.
    for (std::uint32_t i = 24; i < 40; ++i)
        EXPECT_EQ(*McsArenaAt(i), 0);
}

// One row of the operation table: an operation on the standard arena below,
// its result code, and an optional check of the arena afterwards. A refused
// operation must leave the arena as it was (change marks aside).
struct OperationCase {
    // Put into the trace of the row, so that a failure inside the shared loop names its case.
    const char* what;
    // Runs one operation and returns its result code; expectations on output arguments can sit
    // inside it too.
    std::function<int()> op;
    int code;
    // Runs after the code and snapshot comparisons and before the final consistency check, so it
    // may also undo damage that setup made on purpose.
    std::function<void()> check;
    std::function<void()> setup = nullptr; // runs on the standard arena before the snapshot
};

// Standard arena: directory "U1" (number 3, empty) and "U2" (number 4) with
// item "ONLY"; "main" holds A (8 bytes), B (4), C (12, type 0x8A), plus the
// refusing items P (protected), I (in use, bit 1), J (in use, bit 2) and
// F (type 0xD4, bit 6 set).
void BuildStandardArena()
{
    // A failed assertion ends this helper but not the calling test.
    ASSERT_EQ(McsInitArena(), MCS_CORE_OK);
    // The numbers 3 and 4 follow from the order of these two calls, since the lowest free number
    // is taken; several rows rely on them.
    ASSERT_EQ(McsCreateDir("U1", nullptr), MCS_CORE_OK);
    ASSERT_EQ(McsCreateDir("U2", nullptr), MCS_CORE_OK);
    ASSERT_EQ(McsWriteItem("U2", "ONLY", 0x8A, 4, Bytes(4, 0x70).data()), MCS_CORE_OK);
    ASSERT_EQ(McsWriteItem("main", "A", 0x8A, 8, Bytes(8, 0x10).data()), MCS_CORE_OK);
    ASSERT_EQ(McsWriteItem("main", "B", 0x8A, 4, Bytes(4, 0x20).data()), MCS_CORE_OK);
    ASSERT_EQ(McsWriteItem("main", "C", 0x8A, 12, Bytes(12, 0x30).data()), MCS_CORE_OK);
    ASSERT_EQ(McsWriteItem("main", "P", 0x8A, 4, Bytes(4, 0x40).data()), MCS_CORE_OK);
    ASSERT_EQ(McsWriteItem("main", "I", 0x8A, 4, Bytes(4, 0x50).data()), MCS_CORE_OK);
    ASSERT_EQ(McsWriteItem("main", "J", 0x8A, 4, Bytes(4, 0x58).data()), MCS_CORE_OK);
    ASSERT_EQ(McsWriteItem("main", "F", 0xD4, 4, Bytes(4, 0x60).data()), MCS_CORE_OK);
    // The flags are set only after the items are written, because an item carrying them refuses
    // further writes.
    SetItemFlags("main", "P", 0x01);
    SetItemFlags("main", "I", 0x02);
    SetItemFlags("main", "J", 0x04);
    // Sets the change marks back to 0, as ChangeMarksFollowChanges shows.
    McsClearCache();
}

TEST(McsArenaOperations, TableOfOperationsAndResultCodes)
{
    // The read rows fill this buffer and their checks look at it afterwards. Being static, it
    // needs no capture in the lambdas.
    static std::uint8_t buffer[64];
    // Rows capture these vectors by reference, so they must live as long as the table is run.
    const std::vector<std::uint8_t> four = Bytes(4, 0xA0);
    const std::vector<std::uint8_t> sixteen = Bytes(16, 0xB0);

    const std::vector<OperationCase> cases = {
        // create / write
        {"write new item", [&] { return McsWriteItem("main", "N", 0x8A, 4, four.data()); }, 0,
         [&] { EXPECT_EQ(ItemData("main", "N"), four); }},
        {"write size 0", [&] { return McsWriteItem("main", "N", 0x8A, 0, four.data()); }, 16, nullptr},
        {"write size 6", [&] { return McsWriteItem("main", "N", 0x8A, 6, four.data()); }, 16, nullptr},
        {"write into missing directory", [&] { return McsWriteItem("NODIR", "N", 0x8A, 4, four.data()); }, 64,
         nullptr},
        {"write with empty item name", [&] { return McsWriteItem("main", "", 0x8A, 4, four.data()); }, 240, nullptr},
        {"write replaces with larger size", [&] { return McsWriteItem("main", "A", 0x8C, 16, sixteen.data()); }, 0,
         [&] {
             // The new data is twice as long as the old, so this also proves that no old tail or
             // length is left.
             EXPECT_EQ(ItemData("main", "A"), sixteen);
             std::uint8_t type = 0;
             McsLookupItem("main", "A", &type, nullptr, nullptr, nullptr);
             EXPECT_EQ(type, 0x8C);
             // B comes right after A in the table, so the 8 bytes A gained have shifted B's data;
             // its contents must not change.
             EXPECT_EQ(ItemData("main", "B"), Bytes(4, 0x20));
         }},
        {"write replaces with smaller size", [&] { return McsWriteItem("main", "C", 0x8A, 4, four.data()); }, 0,
         [&] { EXPECT_EQ(ItemData("main", "C"), four); }},
        {"write over protected item", [&] { return McsWriteItem("main", "P", 0x8A, 4, four.data()); }, 50, nullptr},
        {"write over item in use (bit 1)", [&] { return McsWriteItem("main", "I", 0x8A, 4, four.data()); }, 52,
         nullptr},
        {"write over item in use (bit 2)", [&] { return McsWriteItem("main", "J", 0x8A, 4, four.data()); }, 52,
         nullptr},
        {"write over type with bit 6", [&] { return McsWriteItem("main", "F", 0x8A, 4, four.data()); }, 53, nullptr},
        // find
        {"lookup missing item", [&] { return McsLookupItem("main", "Q", nullptr, nullptr, nullptr, nullptr); }, 48,
         nullptr},
        {"lookup missing directory", [&] { return McsLookupItem("NODIR", "A", nullptr, nullptr, nullptr, nullptr); },
         64, nullptr},
        {"lookup empty directory name", [&] { return McsLookupItem("", "A", nullptr, nullptr, nullptr, nullptr); },
         240, nullptr},
        // copy
        {"copy to new item in other directory", [&] { return McsCopyItem("main", "C", "U1", "C2"); }, 0,
         [&] { EXPECT_EQ(ItemData("U1", "C2"), Bytes(12, 0x30)); }},
        {"copy over larger existing item", [&] { return McsCopyItem("main", "B", "main", "C"); }, 0,
         [&] { EXPECT_EQ(ItemData("main", "C"), Bytes(4, 0x20)); }},
        {"copy of protected item is allowed", [&] { return McsCopyItem("main", "P", "U1", "P"); }, 0,
         [&] { EXPECT_EQ(ItemData("U1", "P"), Bytes(4, 0x40)); }},
        {"copy of item in use", [&] { return McsCopyItem("main", "I", "U1", "I"); }, 52, nullptr},
        {"copy of missing item", [&] { return McsCopyItem("main", "Q", "U1", "Q"); }, 48, nullptr},
        {"copy with empty target name", [&] { return McsCopyItem("main", "A", "U1", ""); }, 240, nullptr},
        // move
        {"move to other directory", [&] { return McsMoveItem("main", "A", "U1", "A"); }, 0,
         [&] {
             // The data must arrive whole in U1 and the source must be gone, which shows as code
             // 48 on lookup.
             EXPECT_EQ(ItemData("U1", "A"), Bytes(8, 0x10));
             EXPECT_EQ(McsLookupItem("main", "A", nullptr, nullptr, nullptr, nullptr), 48);
         }},
        {"move protected item", [&] { return McsMoveItem("main", "P", "U1", "P"); }, 50, nullptr},
        {"move to missing directory", [&] { return McsMoveItem("main", "A", "NODIR", "A"); }, 64, nullptr},
        {"move to empty directory name", [&] { return McsMoveItem("main", "A", "", "A"); }, 64, nullptr},
        {"move item in use", [&] { return McsMoveItem("main", "I", "U1", "I"); }, 52, nullptr},
        {"move onto itself keeps the item", [&] { return McsMoveItem("main", "A", "main", "A"); }, 0,
         [&] { EXPECT_EQ(ItemData("main", "A"), Bytes(8, 0x10)); }},
        // rename
        {"rename", [&] { return McsRenameItem("main", "B", "BB"); }, 0,
         [&] {
             EXPECT_EQ(ItemData("main", "BB"), Bytes(4, 0x20));
             EXPECT_EQ(McsLookupItem("main", "B", nullptr, nullptr, nullptr, nullptr), 48);
             // The rename passes through a work item in "@APLWORK"; none may be left behind.
             EXPECT_EQ(ItemNames("@APLWORK").size(), 0u);
         }},
        {"rename onto existing name", [&] { return McsRenameItem("main", "A", "B"); }, 49, nullptr},
        {"rename missing item", [&] { return McsRenameItem("main", "Q", "R"); }, 48, nullptr},
        {"rename in missing directory", [&] { return McsRenameItem("NODIR", "A", "R"); }, 64, nullptr},
        {"rename protected item", [&] { return McsRenameItem("main", "P", "R"); }, 50, nullptr},
        {"rename to empty name", [&] { return McsRenameItem("main", "A", ""); }, 240, nullptr},
        // delete
        {"delete item", [&] { return McsDeleteItem("main", "B"); }, 0,
         [&] {
             EXPECT_EQ(McsLookupItem("main", "B", nullptr, nullptr, nullptr, nullptr), 48);
             // C follows B, so its entry and data close up by the space B gave back and must still
             // read the same.
             EXPECT_EQ(ItemData("main", "C"), Bytes(12, 0x30));
         }},
        {"delete the only item of a directory", [&] { return McsDeleteItem("U2", "ONLY"); }, 0,
         [&] {
             McsDirEntry* u2 = nullptr;
             McsDirEntry* u1 = nullptr;
             McsFindDir("U2", &u2, nullptr);
             McsFindDir("U1", &u1, nullptr);
             EXPECT_EQ(u2->count, 0);
             // The region of directory 4 ends where that of directory 3 begins, so equal table
             // offsets mean that U2 occupies nothing.
             EXPECT_EQ(u2->table, u1->table); // its region is 0 bytes again
             // Would fail if the last item had left bytes behind, because a directory with a
             // region that is not empty is refused.
             EXPECT_EQ(McsDeleteDir("U2"), MCS_CORE_OK);
         }},
        {"delete protected item", [&] { return McsDeleteItem("main", "P"); }, 50, nullptr},
        {"delete item in use", [&] { return McsDeleteItem("main", "J"); }, 52, nullptr},
        {"delete missing item", [&] { return McsDeleteItem("main", "Q"); }, 48, nullptr},
        {"delete in missing directory", [&] { return McsDeleteItem("NODIR", "A"); }, 64, nullptr},
        // grow / insert
        {"grow at the start", [&] { return McsGrowItem("main", "B", 0, 4, 0xEE); }, 0,
         [&] {
             // The 4 fill bytes go in front and the old bytes move up behind them.
             EXPECT_EQ(ItemData("main", "B"), (std::vector<std::uint8_t>{0xEE, 0xEE, 0xEE, 0xEE, 0x20, 0x21, 0x22, 0x23}));
         }},
        {"grow appends at offset = size", [&] { return McsGrowItem("main", "B", 4, 4, 0xEE); }, 0,
         [&] {
             EXPECT_EQ(ItemData("main", "B"), (std::vector<std::uint8_t>{0x20, 0x21, 0x22, 0x23, 0xEE, 0xEE, 0xEE, 0xEE}));
             // Appending to B pushes C up by 4 bytes, and C's stored offset has to follow.
             EXPECT_EQ(ItemData("main", "C"), Bytes(12, 0x30));
         }},
        {"grow count not multiple of 4", [&] { return McsGrowItem("main", "B", 0, 6, 0); }, 16, nullptr},
        {"grow count 0", [&] { return McsGrowItem("main", "Q", 0, 0, 0); }, 0, nullptr},
        {"grow beyond the end", [&] { return McsGrowItem("main", "B", 5, 4, 0); }, 18, nullptr},
        {"grow larger than free space", [&] { return McsGrowItem("main", "B", 0, 65532, 0); }, 17, nullptr},
        {"grow protected item", [&] { return McsGrowItem("main", "P", 0, 4, 0); }, 50, nullptr},
        {"grow item in use", [&] { return McsGrowItem("main", "J", 0, 4, 0); }, 52, nullptr},
        {"grow in missing directory, empty item name", [&] { return McsGrowItem("NODIR", "", 0, 4, 0); }, 64,
         nullptr},
        {"insert with empty item name", [&] { return McsInsertBytes("main", "", 0, 4, four.data()); }, 240,
         nullptr},
        {"insert bytes in the middle", [&] { return McsInsertBytes("main", "A", 4, 4, four.data()); }, 0,
         [&] {
             // Inserting at offset 4 splits the 8 bytes of A: 10 to 13 stay in front and 14 to 17
             // end up behind the new bytes.
             EXPECT_EQ(ItemData("main", "A"), (std::vector<std::uint8_t>{0x10, 0x11, 0x12, 0x13, 0xA0, 0xA1, 0xA2,
                                                                          0xA3, 0x14, 0x15, 0x16, 0x17}));
         }},
        {"insert into missing item", [&] { return McsInsertBytes("main", "Q", 0, 4, four.data()); }, 48, nullptr},
        // shrink
        {"remove bytes in the middle", [&] { return McsRemoveBytes("main", "C", 4, 4); }, 0,
         [&] {
             // Offsets 4 to 7 held 34 to 37; those are gone and 38 to 3B have closed the gap.
             EXPECT_EQ(ItemData("main", "C"),
                       (std::vector<std::uint8_t>{0x30, 0x31, 0x32, 0x33, 0x38, 0x39, 0x3A, 0x3B}));
         }},
        {"remove whole item from offset 0 deletes it", [&] { return McsRemoveBytes("main", "C", 0, 12); }, 0,
         [&] { EXPECT_EQ(McsLookupItem("main", "C", nullptr, nullptr, nullptr, nullptr), 48); }},
        {"remove less than the size from offset 0 shortens", [&] { return McsRemoveBytes("main", "C", 0, 8); }, 0,
         [&] { EXPECT_EQ(ItemData("main", "C"), (std::vector<std::uint8_t>{0x38, 0x39, 0x3A, 0x3B})); }},
        {"remove count not multiple of 4", [&] { return McsRemoveBytes("main", "C", 0, 3); }, 22, nullptr},
        {"remove count 0", [&] { return McsRemoveBytes("main", "Q", 0, 0); }, 0, nullptr},
        {"remove offset beyond the end", [&] { return McsRemoveBytes("main", "C", 13, 4); }, 24, nullptr},
        {"remove range past the end", [&] { return McsRemoveBytes("main", "C", 12, 4); }, 23, nullptr},
        {"remove with huge count does not wrap", [&] { return McsRemoveBytes("main", "C", 8, 0xFFFFFFFCu); }, 23,
         nullptr},
        {"remove from item in use", [&] { return McsRemoveBytes("main", "I", 0, 4); }, 52, nullptr},
        // patch
        {"overwrite", [&] { return McsOverwriteBytes("main", "C", 8, 4, four.data()); }, 0,
         [&] {
             // Offset 8 and count 4 end exactly at the size of 12, the last range that is
             // accepted; only the final 4 bytes change.
             std::vector<std::uint8_t> expect = Bytes(12, 0x30);
             std::copy(four.begin(), four.end(), expect.begin() + 8);
             EXPECT_EQ(ItemData("main", "C"), expect);
         }},
        {"overwrite count larger than item", [&] { return McsOverwriteBytes("main", "B", 0, 8, sixteen.data()); },
         19, nullptr},
        {"overwrite offset at the end", [&] { return McsOverwriteBytes("main", "B", 4, 0, four.data()); }, 21,
         nullptr},
        {"overwrite range past the end", [&] { return McsOverwriteBytes("main", "C", 10, 4, four.data()); }, 20,
         nullptr},
        {"overwrite protected item", [&] { return McsOverwriteBytes("main", "P", 0, 4, four.data()); }, 50, nullptr},
        // read
        {"read part", [&] { return McsReadItemPart("main", "C", 4, 8, buffer); }, 0,
         [&] { EXPECT_EQ(std::vector<std::uint8_t>(buffer, buffer + 8), Bytes(8, 0x34)); }},
        {"read at the end, count 0", [&] { return McsReadItemPart("main", "C", 12, 0, buffer); }, 27, nullptr},
        {"read count larger than item", [&] { return McsReadItemPart("main", "C", 0, 16, buffer); }, 25, nullptr},
        {"read range past the end", [&] { return McsReadItemPart("main", "C", 8, 8, buffer); }, 26, nullptr},
        {"read protected item is allowed", [&] { return McsReadItemPart("main", "P", 0, 4, buffer); }, 0, nullptr},
        {"read item in use bit 2 is allowed", [&] { return McsReadItemPart("main", "J", 0, 4, buffer); }, 0, nullptr},
        {"read item in use bit 1", [&] { return McsReadItemPart("main", "I", 0, 4, buffer); }, 52, nullptr},
        // directories
        {"create directory takes lowest free number", [&] {
             int n = 0;
             const int rc = McsCreateDir("U3", &n);
             // U1 and U2 already hold 3 and 4, so 5 is the lowest number left.
             EXPECT_EQ(n, 5);
             return rc;
         }, 0, nullptr},
        {"create existing directory", [&] { return McsCreateDir("U1", nullptr); }, 66, nullptr},
        {"create directory with empty name", [&] { return McsCreateDir("", nullptr); }, 240, nullptr},
        {"delete directory with items", [&] { return McsDeleteDir("U2"); }, 69, nullptr},
        {"delete fixed directory", [&] { return McsDeleteDir("main"); }, 70, nullptr},
        {"delete @LOCAL directory", [&] { return McsDeleteDir("@LOCAL1"); }, 70, nullptr},
        {"delete missing directory", [&] { return McsDeleteDir("NODIR"); }, 64, nullptr},
        {"delete current directory", [&] { return McsDeleteDir("U1"); }, 72, nullptr,
         [&] { McsSetCurrentDir("U1", nullptr, nullptr); }},
        {"delete protected directory", [&] { return McsDeleteDir("U1"); }, 71, nullptr,
         [&] {
             McsDirEntry* e = nullptr;
             McsFindDir("U1", &e, nullptr);
             // Bit 0 of the directory's flags protects it from deletion, which gives 71 although
             // U1 is empty and not current.
             e->flags = 1;
         }},
        {"delete directory whose region is not empty", [&] { return McsDeleteDir("U1"); }, 255,
         [&] {
             McsDirEntry* e = nullptr;
             McsFindDir("U1", &e, nullptr);
             // The consistency check at the end of the row would report the shifted table offset,
             // so it is put back first. The snapshot comparison is done by then and saw the same
             // shift on both sides.
             e->table = e->table - 20; // undo the corruption
         },
         [&] {
             McsDirEntry* e = nullptr;
             McsFindDir("U1", &e, nullptr);
             // Moves the stored table offset of a directory whose count is 0, so that count and
             // region contradict each other and deletion must answer 255.
             e->table = e->table + 20; // count 0, but 20 bytes of region
         }},
        {"delete empty user directory", [&] { return McsDeleteDir("U1"); }, 0,
         [&] { EXPECT_EQ(DirName(3), ""); }},
        {"select @APLWORK as current", [&] { return McsSetCurrentDir("@APLWORK", nullptr, nullptr); }, 70, nullptr},
        {"select @LOCAL1 as current", [&] { return McsSetCurrentDir("@LOCAL1", nullptr, nullptr); }, 70, nullptr},
        {"select user directory", [&] {
             int n = 0;
             const int rc = McsSetCurrentDir("U1", nullptr, &n);
             // The number is handed back through the last argument, and the row's check then looks
             // for the matching entry offset in the header.
             EXPECT_EQ(n, 3);
             return rc;
         }, 0, [&] { EXPECT_EQ(McsGet32(4), McsDirOffset(3)); }},
        {"directory by number 0", [&] { return McsDirByNumber(0, nullptr); }, 68, nullptr},
        {"directory by number 148", [&] { return McsDirByNumber(148, nullptr); }, 68, nullptr},
        {"directory by number 147", [&] {
             McsDirEntry* e = nullptr;
             const int rc = McsDirByNumber(147, &e);
             // The highest number has the lowest entry, directly behind the 256 header bytes. 0
             // and 148 in the rows above are the nearest numbers outside the range.
             EXPECT_EQ(reinterpret_cast<std::uint8_t*>(e), McsArenaAt(256));
             return rc;
         }, 0, nullptr},
    };

    for (const OperationCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets a fresh standard arena, so rows neither depend on their order nor on what
        // an earlier row changed.
        BuildStandardArena();
        if (c.setup)
            c.setup();
        // Taken after setup, so what setup did is not held against the operation.
        const std::vector<std::uint8_t> before = SnapshotWithoutMarks();
        EXPECT_EQ(c.op(), c.code);
        // Rows that succeed are not compared with the snapshot, not even those that should do
        // nothing, such as a count of 0; their check has to cover that where it matters.
        if (c.code != 0) {
            EXPECT_TRUE(SnapshotWithoutMarks() == before) << "a refused operation changed the arena";
        }
        if (c.check)
            c.check();
        EXPECT_EQ(McsArenaCheck(), "");
    }
}

// Every location field holds an arena offset, so the raw 64 KB saved and put
// back, or put into another buffer, is the same main memory.
TEST_F(McsArenaTest, ArenaSurvivesRawSaveRestoreAndRelocation)
{
    // One item each goes into a high, a user and a low numbered directory, and a block is added,
    // so the saved bytes contain data at both ends of the arena.
    ASSERT_EQ(McsCreateDir("U1", nullptr), MCS_CORE_OK);
    ASSERT_EQ(McsWriteItem("system", "PRG", 0xC7, 12, Bytes(12, 0x10).data()), MCS_CORE_OK);
    ASSERT_EQ(McsWriteItem("U1", "X", 0x8A, 8, Bytes(8, 0x20).data()), MCS_CORE_OK);
    ASSERT_EQ(McsWriteItem("main", "A", 0x8A, 4, Bytes(4, 0x30).data()), MCS_CORE_OK);
    ASSERT_EQ(McsSetCurrentDir("U1", nullptr, nullptr), MCS_CORE_OK);
    ArenaBlockDescriptor* block = ArenaAlloc(16);
    ASSERT_NE(block, nullptr);
    std::memset(ArenaBlockData(block), 0x77, 16);
    // Kept as an offset, because a pointer would still refer to the first buffer once the base has
    // changed.
    const std::uint32_t blockHandle = McsArenaOffset(block);
    const std::vector<std::uint8_t> saved = Snapshot();

    // Every location field is an offset inside the arena.
    for (std::uint32_t field : {0u, 4u, 8u, 12u})
        EXPECT_LE(McsGet32(field), kMcsArenaSize) << "header field " << field;
    // The limit itself is allowed, as the high mark of an arena without blocks is 65536.
    for (int n = 1; n <= kMcsDirCount; ++n)
        ASSERT_LE(McsGet32(McsDirOffset(n) + 8), kMcsArenaSize) << n;

    // Runs on whatever buffer is the current base and changes it at the end, so the saved bytes
    // must be copied in afresh before each call.
    auto expectSameMemory = [&] {
        EXPECT_EQ(McsArenaCheck(), "");
        EXPECT_EQ(ItemData("system", "PRG"), Bytes(12, 0x10));
        EXPECT_EQ(ItemData("U1", "X"), Bytes(8, 0x20));
        EXPECT_EQ(ItemData("main", "A"), Bytes(4, 0x30));
        int current = 0;
        McsDirEntry* entry = nullptr;
        ASSERT_EQ(McsFindDir("U1", &entry, &current), MCS_CORE_OK);
        // The header stores the current directory as an offset; turned into an address it must hit
        // U1's entry in the buffer now in use.
        EXPECT_EQ(McsArenaAt(McsGet32(4)), reinterpret_cast<std::uint8_t*>(entry));
        // U1 is the current directory too, but holding an item is reported first. The refusal
        // leaves X in place for the checks below.
        EXPECT_EQ(McsDeleteDir("U1"), MCS_CORE_DIR_NOT_EMPTY);
        const auto* descriptor = reinterpret_cast<const ArenaBlockDescriptor*>(McsArenaAt(blockHandle));
        // The last of the block's 16 bytes.
        EXPECT_EQ(ArenaBlockData(descriptor)[15], 0x77);
        // And it goes on working: a new item in a low directory moves the rest.
        ASSERT_EQ(McsWriteItem("@REV1", "R", 0x8A, 4, Bytes(4, 0x40).data()), MCS_CORE_OK);
        // "@REV1" is directory 143 and its region lies below that of U1, so the new item pushes X
        // up by 24 bytes: 20 for the entry and 4 for the data.
        EXPECT_EQ(ItemData("U1", "X"), Bytes(8, 0x20));
        EXPECT_EQ(McsArenaCheck(), "");
    };

    // Saved, wiped and put back in the same buffer.
    ASSERT_EQ(McsInitArena(), MCS_CORE_OK);
    // The arena was laid out empty just before, so everything found afterwards comes from the
    // saved bytes.
    std::memcpy(McsArenaBase(), saved.data(), kMcsArenaSize);
    expectSameMemory();

    // Put into another buffer (base set there), the original buffer wiped.
    std::vector<std::uint8_t> other(kMcsImageSize, 0);
    std::memcpy(other.data(), saved.data(), kMcsArenaSize);
    std::uint8_t* const original = McsArenaBase();
    // With the first buffer zeroed, any address still pointing into it would read zeros and fail
    // the checks.
    std::memset(original, 0, kMcsArenaSize);
    // Puts the base back on every way out of the test. It is declared after the second buffer and
    // so destroyed before it, which means the base never points at freed memory.
    struct RestoreBase {
        std::uint8_t* base;
        ~RestoreBase() { McsSetImageBase(base); }
    } restore{original};
    McsSetImageBase(other.data());
    expectSameMemory();
    // Needed here as well as in the guard, because the next call must lay out the first buffer,
    // not the second. The guard then sets the same base once more.
    McsSetImageBase(original);
    // The first buffer was zeroed above, and TearDown runs its consistency check on it.
    ASSERT_EQ(McsInitArena(), MCS_CORE_OK);
}

TEST_F(McsArenaTest, ChangeMarksFollowChanges)
{
    ASSERT_EQ(McsWriteItem("main", "A", 0x8A, 4, nullptr), MCS_CORE_OK);
    // One write sets all 16 mark bytes, from 24 to 39, to 0xFF.
    for (std::uint32_t i = 24; i < 40; ++i)
        EXPECT_EQ(*McsArenaAt(i), 0xFF);
    McsClearCache();
    for (std::uint32_t i = 24; i < 40; ++i)
        EXPECT_EQ(*McsArenaAt(i), 0);
    std::uint8_t b[4];
    EXPECT_EQ(McsReadItemPart("main", "A", 0, 4, b), MCS_CORE_OK);
    // The first mark byte stands for the rest, since a change sets them together.
    EXPECT_EQ(*McsArenaAt(24), 0); // reading changes nothing
}

TEST_F(McsArenaTest, ItemOf4BytesTakes24AndLastFittingItemLeavesNoSpace)
{
    const std::uint32_t free0 = FreeBytes();
    ASSERT_EQ(McsWriteItem("main", "A", 0x8A, 4, nullptr), MCS_CORE_OK);
    // 20 bytes of table entry and 4 bytes of data.
    EXPECT_EQ(free0 - FreeBytes(), 24u);
    const std::uint32_t rest = FreeBytes();
    const std::vector<std::uint8_t> before = SnapshotWithoutMarks();
    // Free space is now 62904. An item of 62888 bytes would need 62908 with its entry, 4 too many,
    // while 62884 in the next attempt fits exactly.
    EXPECT_EQ(McsWriteItem("@APLWORK", "BIG", 0x8A, rest - 20 + 4, nullptr), MCS_CORE_NO_ROOM);
    EXPECT_TRUE(SnapshotWithoutMarks() == before);
    EXPECT_EQ(McsWriteItem("@APLWORK", "BIG", 0x8A, rest - 20, nullptr), MCS_CORE_OK);
    EXPECT_EQ(FreeBytes(), 0u);
    EXPECT_EQ(McsArenaCheck(), "");
    // Moving or renaming needs room for a second copy.
    EXPECT_EQ(McsMoveItem("main", "A", "@LOCAL1", "A"), MCS_CORE_NO_ROOM_MOVE);
    // A rename starts with a move into the work item, so it fails with the code of a move and must
    // leave A untouched.
    EXPECT_EQ(McsRenameItem("main", "A", "A2"), MCS_CORE_NO_ROOM_MOVE);
    EXPECT_TRUE(!ItemData("main", "A").empty());
    // No room to grow, but shrinking an item always works.
    EXPECT_EQ(McsWriteItem("main", "A", 0x8A, 8, nullptr), MCS_CORE_NO_ROOM_GROW);
    EXPECT_EQ(McsWriteItem("@APLWORK", "BIG", 0x8A, 4, nullptr), MCS_CORE_OK);
    // Only the 24 bytes of the shrunken BIG are missing from the space measured before it was
    // written.
    EXPECT_EQ(FreeBytes(), rest - 24);
}

TEST_F(McsArenaTest, ItemsAreSortedByUnsignedBytes)
{
    ASSERT_EQ(McsWriteItem("main", "B", 0x8A, 4, Bytes(4, 0xB0).data()), MCS_CORE_OK);
    ASSERT_EQ(McsWriteItem("main", "C", 0x8A, 8, Bytes(8, 0xC0).data()), MCS_CORE_OK);
    ASSERT_EQ(McsWriteItem("main", "A", 0x8A, 4, Bytes(4, 0xA0).data()), MCS_CORE_OK);
    ASSERT_EQ(McsWriteItem("main", "a", 0x8A, 4, Bytes(4, 0x0A).data()), MCS_CORE_OK);
    ASSERT_EQ(McsWriteItem("main", "Z", 0x8A, 4, Bytes(4, 0x5A).data()), MCS_CORE_OK);
    ASSERT_EQ(McsWriteItem("main", "\xC0", 0x8A, 4, Bytes(4, 0xEE).data()), MCS_CORE_OK);
    // 0xC0 has to come last. Compared as signed characters it would be negative and come first;
    // "Z" before "a" shows that letter case is not folded.
    EXPECT_EQ(ItemNames("main"), (std::vector<std::string>{"A", "B", "C", "Z", "a", "\xC0"}));
    // Data in the same order, without gaps.
    McsDirEntry* main = nullptr;
    McsFindDir("main", &main, nullptr);
    std::uint8_t* data = nullptr;
    ASSERT_EQ(McsDirDataStart(2, &data), MCS_CORE_OK);
    // The data area starts right behind the table, here after six entries of 20 bytes, so 120
    // bytes from its start.
    EXPECT_EQ(data, McsArenaAt(main->table + 6 * 20));
    // A was written third but its data lies first. B follows at offset 4 and C at offset 8 with 8
    // bytes.
    EXPECT_EQ(std::vector<std::uint8_t>(data, data + 4), Bytes(4, 0xA0));
    EXPECT_EQ(std::vector<std::uint8_t>(data + 4, data + 8), Bytes(4, 0xB0));
    EXPECT_EQ(std::vector<std::uint8_t>(data + 8, data + 16), Bytes(8, 0xC0));
    EXPECT_EQ(McsArenaAt(main->table)[19], 2); // created in directory 2
}

TEST_F(McsArenaTest, NamesAreCutToEightBytes)
{
    ASSERT_EQ(McsWriteItem("main", "ABCDEFGHI", 0x8A, 4, Bytes(4, 1).data()), MCS_CORE_OK);
    std::uint32_t size = 0;
    // Both names have the same first 8 bytes, so the lookup finds the item written under the other
    // one.
    EXPECT_EQ(McsLookupItem("main", "ABCDEFGHXYZ", nullptr, nullptr, nullptr, &size), MCS_CORE_OK);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(ItemNames("main"), (std::vector<std::string>{"ABCDEFGH"}));
    // A two-byte token that would not fit whole is not split.
    char padded[8];
    // Seven letters leave one byte, and the token 0xF9 0x1B needs two. It is dropped whole and the
    // last byte stays 0.
    ASSERT_EQ(McsPadName("ABCDEFG\xF9\x1B", padded, 2), MCS_CORE_OK);
    EXPECT_EQ(std::string(padded, 8), std::string("ABCDEFG\0", 8));
    // Mode 0 turns letters to upper case and mode 1, further down, to lower case; the digit stays
    // as it is.
    ASSERT_EQ(McsPadName("Ab1", padded, 0), MCS_CORE_OK);
    EXPECT_EQ(std::string(padded, 8), std::string("AB1\0\0\0\0\0", 8));
    ASSERT_EQ(McsPadName("Ab1", padded, 1), MCS_CORE_OK);
    EXPECT_EQ(std::string(padded, 8), std::string("ab1\0\0\0\0\0", 8));
    EXPECT_EQ(McsPadName("", padded, 2), MCS_CORE_EMPTY_NAME);
    // A null name is answered like an empty one.
    EXPECT_EQ(McsPadName(nullptr, padded, 2), MCS_CORE_EMPTY_NAME);
}

TEST_F(McsArenaTest, DirectoryTableFullGives67AndFreedEntryIsReused)
{
    // Fills all 100 user numbers. Each call must return the next one, which also makes the name
    // "D50" belong to number 50.
    for (int n = 3; n <= 102; ++n) {
        int number = 0;
        ASSERT_EQ(McsCreateDir(("D" + std::to_string(n)).c_str(), &number), MCS_CORE_OK);
        ASSERT_EQ(number, n);
    }
    // Numbers 103 to 147 have fixed names, so nothing is left.
    EXPECT_EQ(McsCreateDir("EXTRA", nullptr), MCS_CORE_DIR_FULL);
    ASSERT_EQ(McsDeleteDir("D50"), MCS_CORE_OK);
    int number = 0;
    EXPECT_EQ(McsCreateDir("EXTRA", &number), MCS_CORE_OK);
    // The only gap in the table is the entry just freed.
    EXPECT_EQ(number, 50);
}

TEST_F(McsArenaTest, ItemsInEveryDirectoryKeepRegionsInTableOrder)
{
    // Items in the first (147) and last (1) directories and one between.
    ASSERT_EQ(McsWriteItem("@APLWORK", "W", 0x8A, 8, Bytes(8, 1).data()), MCS_CORE_OK);
    // Written after the item in "@APLWORK" although its region comes first in memory, so the
    // existing item has to move up to make room.
    ASSERT_EQ(McsWriteItem("system", "S", 0xC7, 12, Bytes(12, 2).data()), MCS_CORE_OK);
    ASSERT_EQ(McsWriteItem("@LOCAL7", "L", 0x8A, 4, Bytes(4, 3).data()), MCS_CORE_OK);
    ASSERT_EQ(McsWriteItem("main", "M", 0x8A, 4, Bytes(4, 4).data()), MCS_CORE_OK);
    EXPECT_EQ(McsArenaCheck(), "");
    // Offset 12 is the end of S, so this appends 8 bytes. S is in the lowest region, and the items
    // of all the other directories shift by 8.
    ASSERT_EQ(McsGrowItem("system", "S", 12, 8, 9), MCS_CORE_OK);
    EXPECT_EQ(ItemData("@APLWORK", "W"), Bytes(8, 1));
    EXPECT_EQ(ItemData("@LOCAL7", "L"), Bytes(4, 3));
    EXPECT_EQ(McsArenaCheck(), "");
    // Gives back 40 bytes, 20 of entry and 20 of data, from below all the others, which move down
    // again.
    ASSERT_EQ(McsDeleteItem("system", "S"), MCS_CORE_OK);
    EXPECT_EQ(ItemData("main", "M"), Bytes(4, 4));
    // What remains is W with 20 + 8 bytes and L and M with 20 + 4 each, 76 in all.
    EXPECT_EQ(FreeBytes(), 62928u - (28 + 24 + 24));
}

TEST_F(McsArenaTest, RenameReplacesStaleWorkItemAndFailsOnRefusingOne)
{
    ASSERT_EQ(McsWriteItem("@APLWORK", "val_ren", 0x8A, 16, nullptr), MCS_CORE_OK);
    ASSERT_EQ(McsWriteItem("main", "OLD", 0x8A, 4, Bytes(4, 7).data()), MCS_CORE_OK);
    // The leftover work item is 16 bytes long and OLD has 4, so NEW shows that the old contents
    // were replaced and not mixed in.
    EXPECT_EQ(McsRenameItem("main", "OLD", "NEW"), MCS_CORE_OK);
    EXPECT_EQ(ItemData("main", "NEW"), Bytes(4, 7));
    EXPECT_TRUE(ItemNames("@APLWORK").empty());

    // A stale "val_ren" of a type with bit 6 set stops the rename at its first move.
    ASSERT_EQ(McsWriteItem("@APLWORK", "val_ren", 0xD3, 4, nullptr), MCS_CORE_OK);
    // The move into the work item is refused before the source is deleted, so NEW survives under
    // its old name.
    EXPECT_EQ(McsRenameItem("main", "NEW", "NEWER"), MCS_CORE_FIXED_TYPE);
    EXPECT_EQ(ItemData("main", "NEW"), Bytes(4, 7));
}

TEST_F(McsArenaTest, RenamingTheWorkItemItselfKeepsIt)
{
    ASSERT_EQ(McsWriteItem("@APLWORK", "val_ren", 0x8A, 4, Bytes(4, 5).data()), MCS_CORE_OK);
    // The first of the two moves finds source and target to be the same item and leaves it alone;
    // the second gives it the new name.
    EXPECT_EQ(McsRenameItem("@APLWORK", "val_ren", "other"), MCS_CORE_OK);
    EXPECT_EQ(ItemData("@APLWORK", "other"), Bytes(4, 5));
    EXPECT_EQ(ItemNames("@APLWORK"), (std::vector<std::string>{"other"}));
}

TEST_F(McsArenaTest, CopyIntoLowerDirectoryRecopiesMovedSource)
{
    // Creating the target in "system" (147) moves the source in "main" up.
    ASSERT_EQ(McsWriteItem("main", "SRC", 0x8A, 8, Bytes(8, 0x41).data()), MCS_CORE_OK);
    // The new item takes 28 bytes in the lowest region and shifts "SRC" by as much, so an address
    // of the source taken before the insertion no longer points at its data.
    ASSERT_EQ(McsCopyItem("main", "SRC", "system", "DST"), MCS_CORE_OK);
    EXPECT_EQ(ItemData("system", "DST"), Bytes(8, 0x41));
    // The source itself must also have been moved intact.
    EXPECT_EQ(ItemData("main", "SRC"), Bytes(8, 0x41));
}

TEST_F(McsArenaTest, FindItemGivesInsertionIndex)
{
    ASSERT_EQ(McsWriteItem("main", "B", 0x8A, 4, nullptr), MCS_CORE_OK);
    ASSERT_EQ(McsWriteItem("main", "D", 0x8A, 4, nullptr), MCS_CORE_OK);
    McsDirEntry* main = nullptr;
    McsFindDir("main", &main, nullptr);
    int index = -1;
    // Takes a name already padded to 8 bytes; 0 means found, and the index is the position in the
    // table.
    EXPECT_EQ(McsFindItem("D\0\0\0\0\0\0\0", main, &index), 0);
    EXPECT_EQ(index, 1);
    EXPECT_NE(McsFindItem("C\0\0\0\0\0\0\0", main, &index), 0);
    // C is missing and belongs between B (0) and D (1), so the index is 1, the same as for D. Only
    // the return value tells a hit from an insertion point.
    EXPECT_EQ(index, 1);
    EXPECT_NE(McsFindItem("E\0\0\0\0\0\0\0", main, &index), 0);
    // Past the last item the index equals the item count.
    EXPECT_EQ(index, 2);
    McsDirEntry* empty = nullptr;
    McsFindDir("@LOCAL1", &empty, nullptr);
    EXPECT_NE(McsFindItem("A\0\0\0\0\0\0\0", empty, &index), 0);
    // A directory without items gives 0, the only possible position.
    EXPECT_EQ(index, 0);
}

} // namespace

}  // namespace mcs_arena_test
