// The main-memory item interface: by kind, by name, the current item, the
// letter variables, the handle store and the code map.
#include "McsArenaChecker.h"

#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/McsArena.h"
#include "calcsys/memory/McsItemApi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace mcs_item_api_test {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Counts up from first and wraps after 255. Distinct neighbouring bytes let the tests see exactly
// which ones moved.
Bytes Seq(std::uint32_t n, std::uint8_t first)
{
    Bytes v(n);
    for (std::uint32_t i = 0; i < n; ++i)
        v[i] = static_cast<std::uint8_t>(first + i);
    return v;
}

// Returns a copy, because a pointer into the arena may go stale once a later call moves items. A
// missing item gives an empty vector, which differs from a whole-cut item with its 4 zero bytes.
Bytes KindData(int kind, const char* name)
{
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    if (McsPointerByKind(kind, name, &size, &data) != MCS_OK)
        return {};
    return Bytes(data, data + size);
}

std::string CurrentName()
{
    char name[9] = {};
    if (McsCurrentName(name) != MCS_OK)
        return "<none>";
    return name;
}

// TearDown checks the arena after each test, so an operation that returns the right code but
// leaves the arena inconsistent still fails its test.
class McsItemApiTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(McsInitialize(), MCS_OK); }
    void TearDown() override
    {
        EXPECT_EQ(McsArenaCheck(), "");
        HandleHeapFreeAll();
    }
};

TEST(McsErrorMapTest, MapsEveryCoreCode)
{
    // Pairs of core code and interface code. Core 48 maps to 64, the same value that unlisted
    // codes get.
    const int mapped[][2] = {{0, 0},   {16, 19}, {17, 81}, {18, 23}, {19, 21}, {20, 51},  {21, 24},
                             {22, 22}, {24, 25}, {48, 64}, {65, 18}, {80, 48}, {81, 50},  {82, 82},
                             {255, 255}};
    for (const auto& m : mapped)
        EXPECT_EQ(McsErrorMap(m[0]), m[1]) << m[0];
    // Codes between and outside the listed ones, negative numbers included, all fall back to 64. A
    // new core code without its own mapping would therefore look like "not found" to callers.
    for (int other : {23, 25, 26, 27, 49, 50, 52, 53, 64, 66, 67, 83, 95, 240, -1, 1, 1000})
        EXPECT_EQ(McsErrorMap(other), 64) << other;
}

TEST(McsKindTest, KindsFoldersAndTypes)
{
    EXPECT_STREQ(McsDirNameByNumber(255), "@APLWORK");
    // -1 and 255 are the same kind, once as a signed number and once as a byte, so both forms have
    // to work.
    EXPECT_STREQ(McsDirNameByNumber(-1), "@APLWORK");
    EXPECT_STREQ(McsDirNameByNumber(1), "system");
    EXPECT_STREQ(McsDirNameByNumber(10), "@REV2");
    EXPECT_STREQ(McsDirNameByNumber(-2), "main");
    // Kind 6 shares "main" with other kinds. The item's type byte, not its folder, tells them
    // apart there.
    EXPECT_STREQ(McsDirNameByNumber(6), "main");
    const int types[][2] = {{-2, 0xD4}, {-1, 0xD3}, {0, 0x82}, {1, 0xC7}, {2, 0xC8}, {3, 0xD5},
                            {4, 0x85},  {5, 0x8A},  {6, 0x8C}, {7, 0xCE}, {10, 0xCD}};
    // Checks both directions, so each listed kind must come back unchanged from its type byte.
    for (const auto& t : types) {
        EXPECT_EQ(McsKindToType(t[0]), t[1]) << t[0];
        EXPECT_EQ(McsTypeToKind(static_cast<std::uint8_t>(t[1])), t[0]) << t[1];
    }
    // 254 is -2 read as an unsigned byte and gives the same type.
    EXPECT_EQ(McsKindToType(254), 0xD4);
    // Numbers without a kind give type 0, and in the other direction an unknown type gives kind
    // -128.
    EXPECT_EQ(McsKindToType(8), 0);
    EXPECT_EQ(McsKindToType(11), 0);
    EXPECT_EQ(McsTypeToKind(0x00), -128);
    EXPECT_EQ(McsTypeToKind(0x8B), -128);
    EXPECT_EQ(AlphaIndex('A'), 0);
    EXPECT_EQ(AlphaIndex('Z'), 25);
    EXPECT_EQ(AlphaIndex(0xCE), 26);
    EXPECT_EQ(AlphaIndex(0xCD), 27);
    EXPECT_EQ(AlphaIndex(0xC0), 28);
    // 29 is the answer for a character that names no letter variable. Lower case counts as such,
    // which is why storing to 'a' is refused.
    EXPECT_EQ(AlphaIndex('a'), 29);
}

TEST_F(McsItemApiTest, CreateByKindRoundsUpAndRefusesDuplicates)
{
    const Bytes five = Seq(5, 1);
    // Sizes are rounded up to a multiple of 4, so 5 bytes make an item of 8. Only the first 5 are
    // compared below.
    EXPECT_EQ(McsCreateByKind(MCS_KIND_LIST, "X", 5, five.data()), MCS_OK);
    Bytes data = KindData(MCS_KIND_LIST, "X");
    ASSERT_EQ(data.size(), 8u);
    EXPECT_EQ(Bytes(data.begin(), data.begin() + 5), five);
    EXPECT_EQ(CurrentName(), "X");
    const Bytes other = Seq(5, 100);
    // The second create must neither replace nor alter the first item, so the new data differs
    // from the old.
    EXPECT_EQ(McsCreateByKind(MCS_KIND_LIST, "X", 5, other.data()), MCS_ERR_KIND_EXISTS);
    EXPECT_EQ(KindData(MCS_KIND_LIST, "X"), data);
    EXPECT_EQ(McsCreateByKind(MCS_KIND_ALPHA, "A", 4, nullptr), MCS_ERR_KIND0);
    EXPECT_EQ(McsCreateByKind(MCS_KIND_LIST, nullptr, 4, nullptr), MCS_ERR_NULL_NAME);
    EXPECT_EQ(McsCreateByKind(MCS_KIND_LIST, "Y", 0, nullptr), MCS_ERR_SIZE);
    // 70000 bytes exceed the whole 65536-byte arena, so this fails however empty it is.
    EXPECT_EQ(McsCreateByKind(MCS_KIND_LIST, "Y", 70000, nullptr), MCS_ERR_MEMORY_FULL);
    std::uint8_t type = 0;
    EXPECT_EQ(McsLookupItem("system", "P", &type, nullptr, nullptr, nullptr), MCS_CORE_NO_ITEM);
    // Programs go to "system", so the lookup by folder shows that the kind chose both the folder
    // and the type.
    ASSERT_EQ(McsCreateByKind(MCS_KIND_PROGRAM, "P", 12, nullptr), MCS_OK);
    ASSERT_EQ(McsLookupItem("system", "P", &type, nullptr, nullptr, nullptr), MCS_CORE_OK);
    EXPECT_EQ(type, 0xC7);
}

TEST_F(McsItemApiTest, CreateByName)
{
    EXPECT_EQ(McsCreateByName(nullptr, "N", 4, nullptr), MCS_ERR_NULL_DIR);
    EXPECT_EQ(McsCreateByName("@RUNMAT", nullptr, 4, nullptr), MCS_ERR_NULL_NAME);
    EXPECT_EQ(McsCreateByName("NODIR", "N", 4, nullptr), MCS_ERR_NOT_FOUND);
    const Bytes data = Seq(8, 9);
    ASSERT_EQ(McsCreateByName("@RUNMAT", "N", 8, data.data()), MCS_OK);
    EXPECT_EQ(McsCreateByName("@RUNMAT", "N", 8, data.data()), MCS_ERR_NAME_EXISTS);
    std::uint8_t type = 0;
    McsLookupItem("@RUNMAT", "N", &type, nullptr, nullptr, nullptr);
    EXPECT_EQ(type, 0xD4);
    int kind = 0;
    std::uint32_t size = 0;
    // Creating an item also makes it current, so no select is needed before asking for its kind
    // and size.
    EXPECT_EQ(McsCurrentInfo(&kind, &size), MCS_OK);
    EXPECT_EQ(kind, MCS_KIND_BY_NAME);
    EXPECT_EQ(size, 8u);
    // A folder that already exists is reported with the same code as a missing one, so callers
    // cannot tell the two apart by the result.
    EXPECT_EQ(McsCreateDirApi("@RUNMAT"), MCS_ERR_NOT_FOUND);
    EXPECT_EQ(McsCreateDirApi("MYDIR"), MCS_OK);
    // Memory full maps to 48.
    std::uint32_t free = 0;
    McsMemoryInfo(nullptr, nullptr, &free);
    // An item needs 20 bytes for its entry besides its data: free - 16 + 20 is 4 more than there
    // is.
    EXPECT_EQ(McsCreateByName("MYDIR", "BIG", free - 16, nullptr), MCS_ERR_MEMORY_FULL);
}

TEST_F(McsItemApiTest, WriteResultsAndGrowth)
{
    ASSERT_EQ(McsCreateByKind(MCS_KIND_LIST, "W", 8, Seq(8, 0).data()), MCS_OK);
    const Bytes d = Seq(6, 0xA0);
    // Bytes 1 and 2 are replaced and the write stops short of the end, which gives the plain
    // success code.
    EXPECT_EQ(McsWriteByKind(MCS_KIND_LIST, "W", 2, d.data(), 1), MCS_OK);
    EXPECT_EQ(KindData(MCS_KIND_LIST, "W"), (Bytes{0, 0xA0, 0xA1, 3, 4, 5, 6, 7}));
    // 4 + 4 reaches exactly the size of 8. That has its own result code, although nothing grew.
    EXPECT_EQ(McsWriteByKind(MCS_KIND_LIST, "W", 4, d.data(), 4), MCS_WRITE_TO_END);
    // 4 bytes fit and 2 do not. The 2 are rounded up to 4, so the item becomes 12 bytes and ends
    // in two zeros.
    EXPECT_EQ(McsWriteByKind(MCS_KIND_LIST, "W", 6, d.data(), 4), MCS_WRITE_GREW);
    EXPECT_EQ(KindData(MCS_KIND_LIST, "W"), (Bytes{0, 0xA0, 0xA1, 3, 0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0, 0}));
    // Appending at the end grows by the count rounded up to 4.
    EXPECT_EQ(McsWriteByName("main", "W", 1, d.data(), 12), MCS_WRITE_GREW);
    EXPECT_EQ(KindData(MCS_KIND_LIST, "W").size(), 16u);
    EXPECT_EQ(McsWriteByKind(MCS_KIND_LIST, "NONE", 1, d.data(), 0), MCS_ERR_NOT_FOUND);
}

// An offset past the item's end is no append: the unsigned rest is huge, so
// the whole count goes to the overwrite, which refuses it.
TEST_F(McsItemApiTest, WriteOffsetPastTheEndIsRefusedByTheOverwrite)
{
    const Bytes d = Seq(20, 0xA0);
    // With a size of 16, offset 17 leaves 16 - 17 = 0xFFFFFFFF as the unsigned rest, so no count
    // looks too long. Offset 0xFFFFFFFF wraps to a rest of 17, still more than the 4 bytes asked
    // for. Count 20 shows that the overwrite tests the count before the offset.
    struct Case {
        std::uint32_t count;
        std::uint32_t offset;
        McsErrorCode code;
    } cases[] = {
        {1, 17, MCS_ERR_OFFSET},         // core 21: offset at or past the end
        {20, 17, MCS_ERR_COUNT},         // core 19: count larger than the item
        {0, 17, MCS_OK},                 // nothing to overwrite
        {4, 0xFFFFFFFFu, MCS_ERR_OFFSET},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << " offset " << c.offset);
        // Each case starts from an empty arena, so the item can be created again under the same
        // name.
        ASSERT_EQ(McsInitialize(), MCS_OK);
        ASSERT_EQ(McsCreateByKind(MCS_KIND_LIST, "W", 16, Seq(16, 0).data()), MCS_OK);
        EXPECT_EQ(McsWriteByKind(MCS_KIND_LIST, "W", c.count, d.data(), c.offset), c.code);
        EXPECT_EQ(McsWriteByName("main", "W", c.count, d.data(), c.offset), c.code);
        // McsWriteCurrent acts on whatever is current, so the item is selected explicitly before
        // its turn.
        ASSERT_EQ(McsSelectByKind(MCS_KIND_LIST, "W", nullptr), MCS_OK);
        EXPECT_EQ(McsWriteCurrent(c.count, d.data(), c.offset), c.code);
        EXPECT_EQ(KindData(MCS_KIND_LIST, "W"), Seq(16, 0)); // unchanged
    }
}

TEST_F(McsItemApiTest, WriteCurrentChecksRoomFirst)
{
    ASSERT_EQ(McsCreateByKind(MCS_KIND_LIST, "W", 8, Seq(8, 0).data()), MCS_OK);
    std::uint32_t free = 0;
    McsMemoryInfo(nullptr, nullptr, &free);
    // Data of free - 20 plus the 20-byte entry uses up the arena exactly, leaving no room for "W"
    // to grow.
    ASSERT_EQ(McsCreateByName("@APLWORK", "FILL", free - 20, nullptr), MCS_OK);
    // Creating "FILL" made it the current item, so "W" has to be selected again.
    ASSERT_EQ(McsSelectByKind(MCS_KIND_LIST, "W", nullptr), MCS_OK);
    const Bytes d = Seq(12, 0xB0);
    // The write needs 4 more bytes than the item has. The room is tested before any copying, so
    // the first 8 bytes stay as they were too.
    EXPECT_EQ(McsWriteCurrent(12, d.data(), 0), MCS_ERR_NO_ROOM);
    EXPECT_EQ(KindData(MCS_KIND_LIST, "W"), Seq(8, 0)); // nothing written
    // A write that needs no growth works even in a full arena.
    EXPECT_EQ(McsWriteCurrent(8, d.data(), 0), MCS_WRITE_TO_END);
    EXPECT_EQ(KindData(MCS_KIND_LIST, "W"), Seq(8, 0xB0));
    ASSERT_EQ(McsDeleteByName("@APLWORK", "FILL"), MCS_OK);
    ASSERT_EQ(McsSelectByKind(MCS_KIND_LIST, "W", nullptr), MCS_OK);
    // 4 + 12 = 16, so the item grows by 8 now that the space is free again.
    EXPECT_EQ(McsWriteCurrent(12, d.data(), 4), MCS_WRITE_GREW);
    EXPECT_EQ(KindData(MCS_KIND_LIST, "W").size(), 16u);
}

TEST_F(McsItemApiTest, ReadAndPointCurrent)
{
    ASSERT_EQ(McsCreateByKind(MCS_KIND_MATRIX, "MAT_A", 8, Seq(8, 1).data()), MCS_OK);
    std::uint8_t buf[16] = {};
    // Positions start at 1 here, unlike the 0-based offsets of the write calls.
    EXPECT_EQ(McsReadCurrent(1, 8, buf), MCS_OK);
    EXPECT_EQ(Bytes(buf, buf + 8), Seq(8, 1));
    // 8 bytes from position 2 would end at position 9 of 8. The read is refused instead of
    // shortened.
    EXPECT_EQ(McsReadCurrent(2, 8, buf), MCS_ERR_READ_RANGE);
    EXPECT_EQ(McsReadCurrent(3, 2, buf), MCS_OK);
    EXPECT_EQ(buf[0], 3);
    std::memset(buf, 0, sizeof buf);
    // Position 0 asks for the whole item and the count is ignored. The caller's buffer must
    // therefore hold the full item, whatever count it passes.
    EXPECT_EQ(McsReadCurrent(0, 999, buf), MCS_OK); // the whole item
    EXPECT_EQ(Bytes(buf, buf + 8), Seq(8, 1));
    std::uint32_t size = 0;
    std::uint8_t* data = nullptr;
    EXPECT_EQ(McsPointerCurrent(&size, &data), MCS_OK);
    EXPECT_EQ(size, 8u);
    EXPECT_EQ(data[7], 8);
}

TEST_F(McsItemApiTest, SelectAndPointerOnMissingItems)
{
    std::uint32_t size = 77;
    EXPECT_EQ(McsSelectByKind(MCS_KIND_LIST, "NONE", &size), MCS_ERR_NOT_FOUND);
    // A failed select sets the size to 0, whereas a failed pointer call below clears the pointer
    // and leaves the size alone. Callers should rely on the return code.
    EXPECT_EQ(size, 0u);
    // Starts with a valid address, so the null seen afterwards must have been written by the call.
    std::uint8_t* data = McsArenaBase();
    size = 77;
    EXPECT_EQ(McsPointerByKind(MCS_KIND_LIST, "NONE", &size, &data), MCS_ERR_NOT_FOUND);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 77u);
    EXPECT_EQ(McsSelectByName("NODIR", "X", &size), MCS_ERR_NOT_FOUND);
    EXPECT_EQ(CurrentName(), "<none>");
}

TEST_F(McsItemApiTest, CutKeepsListItemsButDeletesPrograms)
{
    ASSERT_EQ(McsCreateByKind(MCS_KIND_LIST, "L", 12, Seq(12, 1).data()), MCS_OK);
    EXPECT_EQ(McsCutByKind(MCS_KIND_LIST, "L", 12, 0), MCS_OK);
    // The list survives with 4 bytes, the smallest size an item can have, and they are zero.
    EXPECT_EQ(KindData(MCS_KIND_LIST, "L"), Bytes(4, 0));
    ASSERT_EQ(McsCreateByKind(MCS_KIND_PROGRAM, "P", 16, Seq(16, 1).data()), MCS_OK);
    EXPECT_EQ(McsCutByKind(MCS_KIND_PROGRAM, "P", 16, 0), MCS_OK);
    EXPECT_EQ(McsLookupItem("system", "P", nullptr, nullptr, nullptr, nullptr), MCS_CORE_NO_ITEM);
    ASSERT_EQ(McsCreateByName("@RUNMAT", "N", 8, Seq(8, 1).data()), MCS_OK);
    EXPECT_EQ(McsCutByName("@RUNMAT", "N", 8, 0), MCS_OK);
    std::uint32_t size = 0;
    EXPECT_EQ(McsSelectByName("@RUNMAT", "N", &size), MCS_OK);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(McsCutByKind(MCS_KIND_ALPHA, "A", 4, 0), MCS_ERR_ALPHA_CUT);
}

// Cutting from offset 0 with a count that covers the whole item: list and
// named items come back as 4 zero bytes (also when the count only rounds down
// to the size), program items are deleted.
TEST_F(McsItemApiTest, WholeCutsKeepListAndNamedItemsButDeletePrograms)
{
    // Counts are rounded down to a multiple of 4 before being compared with the size: 9 and 11
    // become 8, 14 becomes 12 and 17 becomes 16. Each of them therefore counts as a cut of the
    // whole item.
    struct Case {
        const char* what;
        int kind;
        std::uint32_t size;
        std::uint32_t count;
        bool byName;
        bool kept;
    } cases[] = {
        {"list, exact size", MCS_KIND_LIST, 8, 8, false, true},
        {"list, count rounds down to the size", MCS_KIND_LIST, 8, 9, false, true},
        {"list, count 3 past the size", MCS_KIND_LIST, 8, 11, false, true},
        {"matrix, count rounds down", MCS_KIND_MATRIX, 12, 14, false, true},
        {"named item, count rounds down", MCS_KIND_BY_NAME, 8, 10, true, true},
        {"named item through the current item", MCS_KIND_BY_NAME, 8, 9, true, true},
        {"program, count rounds down", MCS_KIND_PROGRAM, 16, 17, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(McsInitialize(), MCS_OK);
        // Named items are placed in a fixed folder, while the folder of the others follows from
        // their kind.
        const char* dir = c.byName ? "@RUNMAT" : McsDirNameByNumber(c.kind);
        if (c.byName)
            ASSERT_EQ(McsCreateByName(dir, "CUT", c.size, Seq(c.size, 1).data()), MCS_OK);
        else
            ASSERT_EQ(McsCreateByKind(c.kind, "CUT", c.size, Seq(c.size, 1).data()), MCS_OK);
        McsErrorCode rc;
        // The word "current" in the case's text selects the call, so rewording that text changes
        // what is tested. This path relies on the create above having left the item current.
        if (std::strstr(c.what, "current") != nullptr)
            rc = McsCutCurrent(c.count, 0);
        else if (c.byName)
            rc = McsCutByName(dir, "CUT", c.count, 0);
        else
            rc = McsCutByKind(c.kind, "CUT", c.count, 0);
        EXPECT_EQ(rc, MCS_OK);
        std::uint8_t* data = nullptr;
        std::uint32_t size = 0;
        const McsErrorCode found = McsPointerByName(dir, "CUT", &size, &data);
        // For a deleted program there is no data to inspect, so the case ends here.
        if (!c.kept) {
            EXPECT_EQ(found, MCS_ERR_NOT_FOUND);
            continue;
        }
        ASSERT_EQ(found, MCS_OK);
        EXPECT_EQ(Bytes(data, data + size), Bytes(4, 0));
        std::uint8_t type = 0;
        McsLookupItem(dir, "CUT", &type, nullptr, nullptr, nullptr);
        // The item left over must keep its type as well as its name, or calls by kind would no
        // longer find it.
        EXPECT_EQ(type, McsKindToType(c.kind));
    }
}

TEST_F(McsItemApiTest, CutOfOddCountKeepsPaddingAtTheEnd)
{
    ASSERT_EQ(McsCreateByKind(MCS_KIND_LIST, "L", 12, Seq(12, 1).data()), MCS_OK);
    // Removes the values 3 to 7. Seven bytes remain, but the size drops only by 4, from 12 to 8,
    // so a zero fills the last place.
    EXPECT_EQ(McsCutByKind(MCS_KIND_LIST, "L", 5, 2), MCS_OK);
    EXPECT_EQ(KindData(MCS_KIND_LIST, "L"), (Bytes{1, 2, 8, 9, 10, 11, 12, 0}));
    // The item has 8 bytes now, so offset 9 is past its end. In the next call the offset is valid,
    // but 4 + 8 runs beyond the end.
    EXPECT_EQ(McsCutByKind(MCS_KIND_LIST, "L", 4, 9), MCS_ERR_REMOVE_OFFSET);
    EXPECT_EQ(McsCutByKind(MCS_KIND_LIST, "L", 8, 4), MCS_ERR_NOT_FOUND); // core 23
}

// A program item: 10 header bytes, the token text and its terminator, spare bytes.
Bytes Program(const char* text, std::uint32_t size)
{
    // The zero fill supplies both the terminator and the spare bytes. The size must be at least 10
    // + the text length + 1.
    Bytes p(size, 0);
    std::memcpy(p.data() + 10, text, std::strlen(text));
    return p;
}

TEST_F(McsItemApiTest, ProgramInsertUsesSpareRoomAndCutTrimsIt)
{
    ASSERT_EQ(McsCreateByKind(MCS_KIND_PROGRAM, "PRG", 20, Program("AB", 20).data()), MCS_OK); // spare 7
    // The text with its terminator ends at 10 + 2 + 1 = 13, leaving 7 of 20 bytes. Inserting 3
    // there moves "B" back without resizing the item.
    EXPECT_EQ(McsInsertByKind(MCS_KIND_PROGRAM, "PRG", 3, "xyz", 11), MCS_OK);
    Bytes data = KindData(MCS_KIND_PROGRAM, "PRG");
    ASSERT_EQ(data.size(), 20u); // the size stays
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data.data()) + 10), "AxyzB");
    // Spare 4 now: 5 more bytes need the item to grow, by 8.
    EXPECT_EQ(McsInsertByKind(MCS_KIND_PROGRAM, "PRG", 5, "12345", 10), MCS_OK);
    data = KindData(MCS_KIND_PROGRAM, "PRG");
    ASSERT_EQ(data.size(), 28u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data.data()) + 10), "12345AxyzB");
    // Cutting it again leaves less than 4 spare bytes.
    EXPECT_EQ(McsCutByKind(MCS_KIND_PROGRAM, "PRG", 8, 10), MCS_OK);
    data = KindData(MCS_KIND_PROGRAM, "PRG");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data.data()) + 10), "zB");
    EXPECT_EQ(data.size(), 16u); // text ends at 12; spare 3
}

TEST_F(McsItemApiTest, CurrentProgramUsesTheSpareRoomRules)
{
    ASSERT_EQ(McsCreateByKind(MCS_KIND_PROGRAM, "PRG", 20, Program("AB", 20).data()), MCS_OK); // spare 7
    ASSERT_EQ(McsSelectByKind(MCS_KIND_PROGRAM, "PRG", nullptr), MCS_OK);
    // Works through the selected item and must give the same result as the insert by kind in the
    // test before.
    EXPECT_EQ(McsInsertCurrent(3, "xyz", 11), MCS_OK);
    Bytes data = KindData(MCS_KIND_PROGRAM, "PRG");
    ASSERT_EQ(data.size(), 20u); // the spare room took the bytes
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data.data()) + 10), "AxyzB");
    // Only 4 spare bytes are left for 8 new ones. The growth is the full count of 8, not just the
    // missing 4, so 4 bytes stay spare.
    EXPECT_EQ(McsInsertCurrent(8, "12345678", 10), MCS_OK); // spare 4: grows by 8
    EXPECT_EQ(KindData(MCS_KIND_PROGRAM, "PRG").size(), 28u);
    EXPECT_EQ(McsCutCurrent(9, 10), MCS_OK); // 8 cut, 1 shifted out, then 4 spare bytes trimmed
    data = KindData(MCS_KIND_PROGRAM, "PRG");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data.data()) + 10), "xyzB");
    EXPECT_EQ(data.size(), 16u); // text ends at 14; spare 1
    // Growing and trimming the item must not lose the selection.
    EXPECT_EQ(CurrentName(), "PRG");
}

TEST_F(McsItemApiTest, InsertOfOddCountGrowsByMultipleOfFour)
{
    ASSERT_EQ(McsCreateByKind(MCS_KIND_LIST, "L", 8, Seq(8, 0).data()), MCS_OK);
    // 5 is rounded up to 8, so the item becomes 16 bytes. The old tail follows the new text
    // directly and the 3 extra bytes end up as zeros at the end.
    EXPECT_EQ(McsInsertByKind(MCS_KIND_LIST, "L", 5, "abcde", 4), MCS_OK);
    EXPECT_EQ(KindData(MCS_KIND_LIST, "L"), (Bytes{0, 1, 2, 3, 'a', 'b', 'c', 'd', 'e', 4, 5, 6, 7, 0, 0, 0}));
    EXPECT_EQ(McsInsertByKind(MCS_KIND_ALPHA, "A", 4, "abcd", 0), MCS_ERR_ALPHA_INSERT);
    // The item has 16 bytes, so 17 is past the end and there is no place to insert.
    EXPECT_EQ(McsInsertByName("main", "L", 4, "abcd", 17), MCS_ERR_INSERT_OFFSET);
    ASSERT_EQ(McsSelectByKind(MCS_KIND_LIST, "L", nullptr), MCS_OK);
    EXPECT_EQ(McsInsertCurrent(2, "zz", 0), MCS_OK);
    EXPECT_EQ(KindData(MCS_KIND_LIST, "L").size(), 20u);
    // Only two bytes were inserted, so the old first byte, 0, now sits at index 2. The padding is
    // at the end and not in between.
    EXPECT_EQ(KindData(MCS_KIND_LIST, "L")[2], 0);
}

TEST_F(McsItemApiTest, LetterVariables)
{
    complex_bcd v{};
    v.re.b[0] = 0x10;
    v.re.b[1] = 0x01; // 1
    EXPECT_EQ(McsStoreAlpha('a', &v), MCS_ERR_NOT_FOUND);
    EXPECT_EQ(McsStoreAlpha('B', &v), MCS_OK);
    EXPECT_EQ(CurrentName(), "B");
    complex_bcd out{};
    EXPECT_EQ(McsRecallAlpha('B', &out), MCS_OK);
    EXPECT_EQ(std::memcmp(&out, &v, sizeof v), 0);
    EXPECT_EQ(McsRecallAlpha('b', &out), MCS_ERR_NOT_FOUND);
    std::uint32_t size = 0;
    std::uint8_t* data = nullptr;
    // 0xC0 has index 28. Its pointer leads straight into AlphaMemory, so writing through it
    // changes the variable and not an arena item.
    EXPECT_EQ(McsPointerAlpha(0xC0, &size, &data), MCS_OK);
    EXPECT_EQ(size, 24u);
    EXPECT_EQ(data, reinterpret_cast<std::uint8_t*>(&AlphaMemory[28]));

    // The current letter reads from its cell; the arena operations refuse it.
    ASSERT_EQ(McsStoreAlpha('B', &v), MCS_OK);
    std::uint8_t buf[24];
    EXPECT_EQ(McsReadCurrent(0, 0, buf), MCS_OK);
    EXPECT_EQ(buf[0], 0x10);
    // Position 24 is the last byte, so a count of 2 goes one past the cell.
    EXPECT_EQ(McsReadCurrent(24, 2, buf), MCS_ERR_READ_RANGE);
    int kind = -1;
    EXPECT_EQ(McsCurrentInfo(&kind, &size), MCS_OK);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(size, 24u);
    EXPECT_EQ(McsInsertCurrent(4, "abcd", 0), MCS_ERR_ALPHA_INSERT);
    // With no arena item named "B" the cut reports "not found". The same call gives a different
    // code further down, once such an item exists.
    EXPECT_EQ(McsCutCurrent(4, 0), MCS_ERR_NOT_FOUND);
    EXPECT_EQ(McsSearchNext(1), MCS_ERR_ALPHA_NEXT);
    // A letter's cell is fixed at 24 bytes: 22 + 4 = 26 is refused, where a list would have grown.
    EXPECT_EQ(McsWriteCurrent(4, "abcd", 22), MCS_ERR_COUNT);
    EXPECT_EQ(McsWriteCurrent(2, "\x60\x02", 0), MCS_OK);
    EXPECT_EQ(AlphaMemory[1].re.b[0], 0x60);
    // An arena item of that one-letter name makes the cut report 86.
    ASSERT_EQ(McsCreateByKind(MCS_KIND_LIST, "B", 4, nullptr), MCS_OK);
    // Creating the list "B" made that item current, so the letter must be stored again to become
    // current itself.
    ASSERT_EQ(McsStoreAlpha('B', &v), MCS_OK);
    EXPECT_EQ(McsCutCurrent(4, 0), MCS_ERR_ALPHA_CUT);

    // Initialisation clears the letters.
    ASSERT_EQ(McsInitialize(), MCS_OK);
    EXPECT_EQ(AlphaMemory[1].re.b[0], 0);
    EXPECT_EQ(AlphaMemory[1].re.b[1], 0);
}

TEST_F(McsItemApiTest, CurrentNameAfterInitialiseIsMissing)
{
    char name[9];
    // Asking for the name has its own error for "nothing current", while the other calls on the
    // current item answer "not found".
    EXPECT_EQ(McsCurrentName(name), MCS_ERR_NO_CURRENT);
    int kind = 0;
    EXPECT_EQ(McsCurrentInfo(&kind, nullptr), MCS_ERR_NOT_FOUND);
    // Kind -128, the value for an unknown type, is written even though the call fails.
    EXPECT_EQ(kind, -128);
    EXPECT_EQ(McsWriteCurrent(4, "abcd", 0), MCS_ERR_NOT_FOUND);
    EXPECT_EQ(McsSearchNext(1), MCS_ERR_NOT_FOUND);
}

// The items are created out of order on purpose. Within the folder they are kept by name as
// 1LIST1, 1LIST2, MAT_A, VWIN, and the searches walk them in that order.
class McsItemSearchTest : public McsItemApiTest {
protected:
    void SetUp() override
    {
        McsItemApiTest::SetUp();
        ASSERT_EQ(McsCreateByKind(MCS_KIND_LIST, "VWIN", 4, nullptr), MCS_OK);
        ASSERT_EQ(McsCreateByKind(MCS_KIND_LIST, "1LIST2", 4, nullptr), MCS_OK);
        ASSERT_EQ(McsCreateByKind(MCS_KIND_MATRIX, "MAT_A", 4, nullptr), MCS_OK);
        ASSERT_EQ(McsCreateByKind(MCS_KIND_LIST, "1LIST1", 4, nullptr), MCS_OK);
    }
};

TEST_F(McsItemSearchTest, SearchByKindAndNext)
{
    // The last argument is the direction: 1 takes the first match in name order, 0 the last one.
    EXPECT_EQ(McsSearchByKind(MCS_KIND_LIST, "1LIST", 1), MCS_OK);
    EXPECT_EQ(CurrentName(), "1LIST1");
    EXPECT_EQ(McsSearchNext(1), MCS_OK);
    EXPECT_EQ(CurrentName(), "1LIST2");
    EXPECT_EQ(McsSearchNext(1), MCS_OK); // the matrix between is skipped
    EXPECT_EQ(CurrentName(), "VWIN");
    EXPECT_EQ(McsSearchNext(1), MCS_ERR_NOT_FOUND);
    // The failed step left "VWIN" current, so going back starts there. The matrix is skipped in
    // this direction as well.
    EXPECT_EQ(McsSearchNext(0), MCS_OK);
    EXPECT_EQ(CurrentName(), "1LIST2");
    EXPECT_EQ(McsSearchByKind(MCS_KIND_LIST, "1LIST", 0), MCS_OK);
    EXPECT_EQ(CurrentName(), "1LIST2");
    EXPECT_EQ(McsSearchByKind(MCS_KIND_MATRIX, nullptr, 1), MCS_OK);
    EXPECT_EQ(CurrentName(), "MAT_A");
    // No matching name in a folder with items is "not found", while a folder without items gets
    // its own code below.
    EXPECT_EQ(McsSearchByKind(MCS_KIND_LIST, "ZZ", 1), MCS_ERR_NOT_FOUND);
    EXPECT_EQ(McsSearchByKind(MCS_KIND_PROGRAM, nullptr, 1), MCS_ERR_SEARCH_EMPTY);
    EXPECT_EQ(McsSearchByKind(MCS_KIND_ALPHA, nullptr, 1), MCS_ERR_KIND0);
    EXPECT_EQ(McsSearchByName("main", "MAT", 1), MCS_OK);
    EXPECT_EQ(CurrentName(), "MAT_A");
    // After a search by kind the next step keeps to that kind; after a search by name it does not,
    // so from MAT_A it reaches a list.
    EXPECT_EQ(McsSearchNext(1), MCS_OK); // by name: any item follows
    EXPECT_EQ(CurrentName(), "VWIN");
    EXPECT_EQ(McsSearchByName("@LOCAL1", nullptr, 1), MCS_ERR_SEARCH_EMPTY);
}

TEST_F(McsItemSearchTest, DeleteByKindOnlyTouchesItsKind)
{
    // The matrix is in the same folder as the lists, but its type does not match, so it must
    // survive. The next line proves that it did.
    EXPECT_EQ(McsDeleteByKind(MCS_KIND_LIST, "MAT_A"), MCS_ERR_NOT_FOUND);
    EXPECT_EQ(McsDeleteByKind(MCS_KIND_MATRIX, "MAT_A"), MCS_OK);
    EXPECT_EQ(McsDeleteByKind(MCS_KIND_MATRIX, "MAT_A"), MCS_ERR_NOT_FOUND);
    EXPECT_EQ(McsDeleteByKind(MCS_KIND_ALPHA, "A"), MCS_ERR_KIND0);
    EXPECT_EQ(McsDeleteByKind(MCS_KIND_PROGRAM, "X"), MCS_ERR_NOT_FOUND); // empty folder
    EXPECT_EQ(McsDeleteByName("main", "VWIN"), MCS_OK);
    EXPECT_EQ(McsDeleteByName("main", "VWIN"), MCS_ERR_NOT_FOUND);
    EXPECT_EQ(McsDeleteByName("NODIR", "VWIN"), MCS_ERR_NOT_FOUND);
}

TEST_F(McsItemSearchTest, DeleteAllOfKindStopsAtARefusedEntry)
{
    EXPECT_EQ(McsDeleteAllOfKind(MCS_KIND_ALPHA), MCS_ERR_KIND0);
    EXPECT_EQ(McsDeleteAllOfKind(MCS_KIND_PROGRAM), MCS_ERR_DIR_EMPTY);
    McsItemEntry* entry = nullptr;
    ASSERT_EQ(McsLookupItem("main", "1LIST2", nullptr, &entry, nullptr, nullptr), MCS_CORE_OK);
    // A nonzero flag makes the deletion of this entry fail, which is what stops the sweep below.
    entry->flags = 1;
    // The result is success even though the sweep ended early. Only "1LIST1" comes before the
    // refused entry, so it is the only item gone.
    EXPECT_EQ(McsDeleteAllOfKind(MCS_KIND_LIST), MCS_OK);
    std::uint32_t size = 0;
    EXPECT_NE(McsSelectByKind(MCS_KIND_LIST, "1LIST1", &size), MCS_OK);
    EXPECT_EQ(McsSelectByKind(MCS_KIND_LIST, "1LIST2", &size), MCS_OK);
    EXPECT_EQ(McsSelectByKind(MCS_KIND_LIST, "VWIN", &size), MCS_OK); // after the refused one
    // The entry is looked up again because deleting "1LIST1" moved the entries behind it. The old
    // pointer would no longer lead to "1LIST2".
    entry = nullptr;
    ASSERT_EQ(McsLookupItem("main", "1LIST2", nullptr, &entry, nullptr, nullptr), MCS_CORE_OK);
    entry->flags = 0;
    EXPECT_EQ(McsDeleteAllOfKind(MCS_KIND_LIST), MCS_OK);
    EXPECT_EQ(CurrentName(), "<none>");
    EXPECT_EQ(McsSelectByKind(MCS_KIND_MATRIX, "MAT_A", &size), MCS_OK);
    EXPECT_EQ(McsDeleteAllOfKind(MCS_KIND_NONE), MCS_OK); // every item of "main"
    // Emptying an already empty folder is an error and not a quiet success.
    EXPECT_EQ(McsDeleteDirItems("main"), MCS_ERR_DIR_EMPTY);
    ASSERT_EQ(McsCreateByName("@RUNMAT", "R1", 4, nullptr), MCS_OK);
    ASSERT_EQ(McsCreateByName("@RUNMAT", "R2", 4, nullptr), MCS_OK);
    EXPECT_EQ(McsDeleteDirItems("@RUNMAT"), MCS_OK);
    EXPECT_EQ(McsSearchByName("@RUNMAT", nullptr, 1), MCS_ERR_SEARCH_EMPTY);
}

TEST_F(McsItemApiTest, StoreHandleTurnsBlockIntoItemAndFreesIt)
{
    const McsHandle plain = HandleHeapAlloc(6);
    std::memcpy(HandleHeapBlock(plain), "ABCDEF", 6);
    // Without a header the block becomes the whole item, its 6 bytes padded to 8 with zeros. The
    // handle is used up by the call, so the caller must not use it again.
    EXPECT_EQ(McsStoreHandle(MCS_KIND_LIST, "H1", plain, 0, nullptr), MCS_OK);
    EXPECT_EQ(HandleHeapBlock(plain), nullptr);
    EXPECT_EQ(KindData(MCS_KIND_LIST, "H1"), (Bytes{'A', 'B', 'C', 'D', 'E', 'F', 0, 0}));

    const McsHandle cells = HandleHeapAlloc(24);
    std::memcpy(HandleHeapBlock(cells), Seq(24, 0x40).data(), 24);
    const Bytes header = Seq(16, 0x01);
    // The header is placed before the cells: 16 + 24 gives an item of 40 bytes.
    EXPECT_EQ(McsStoreHandle(MCS_KIND_MATRIX, "MAT_B", cells, 16, header.data()), MCS_OK);
    EXPECT_EQ(HandleHeapBlock(cells), nullptr);
    Bytes expect = header;
    const Bytes body = Seq(24, 0x40);
    expect.insert(expect.end(), body.begin(), body.end());
    EXPECT_EQ(KindData(MCS_KIND_MATRIX, "MAT_B"), expect);
    EXPECT_EQ(CurrentName(), "MAT_B");

    // A failure still frees the block.
    const McsHandle lost = HandleHeapAlloc(8);
    EXPECT_EQ(McsStoreHandle(MCS_KIND_LIST, "", lost, 0, nullptr), MCS_ERR_NOT_FOUND);
    EXPECT_EQ(HandleHeapBlock(lost), nullptr);
}

TEST_F(McsItemApiTest, StoreHandleWithoutRoomForTheCellsLeavesNoHeaderBehind)
{
    std::uint32_t total = 0, used = 0, free = 0;
    ASSERT_EQ(McsMemoryInfo(&total, &used, &free), MCS_OK);
    // Leave room for a header item but not for 400 bytes of cells.
    ASSERT_EQ(McsCreateByKind(MCS_KIND_LIST, "FILL", (free - 300) & ~3u, nullptr), MCS_OK);
    ASSERT_EQ(McsMemoryInfo(&total, &used, &free), MCS_OK);
    ASSERT_LT(free, 400u);
    ASSERT_GT(free, 64u);

    const McsHandle cells = HandleHeapAlloc(400);
    const Bytes header = Seq(16, 0x01);
    // Only failure is required here, not a particular code.
    EXPECT_NE(McsStoreHandle(MCS_KIND_MATRIX, "MAT_C", cells, 16, header.data()), MCS_OK);
    EXPECT_EQ(HandleHeapBlock(cells), nullptr);
    EXPECT_NE(McsSearchByKind(MCS_KIND_MATRIX, "MAT_C", 1), MCS_OK);
    std::uint32_t freeAfter = 0;
    ASSERT_EQ(McsMemoryInfo(&total, &used, &freeAfter), MCS_OK);
    // Equal free space shows that the header item's data and its entry were both given back.
    EXPECT_EQ(freeAfter, free);
}

TEST_F(McsItemApiTest, MemoryInfo)
{
    std::uint32_t total = 0, used = 0, free = 0;
    EXPECT_EQ(McsMemoryInfo(&total, &used, &free), MCS_OK);
    EXPECT_EQ(total, 65536u);
    EXPECT_EQ(free, 62928u);
    // The fixed part at the start of the arena counts as used, so an empty arena reports 65536 -
    // 62928 = 2608.
    EXPECT_EQ(used, 2608u);
    ASSERT_EQ(McsCreateByKind(MCS_KIND_LIST, "X", 4, nullptr), MCS_OK);
    McsMemoryInfo(&total, &used, &free);
    // One 4-byte item costs 24 bytes: 20 for its entry and 4 for its data.
    EXPECT_EQ(free, 62904u);
}

} // namespace

}  // namespace mcs_item_api_test
