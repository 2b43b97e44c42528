// The arena's block area and byte moves.
#include "McsArenaChecker.h"

#include "calcsys/memory/ArenaBlocks.h"
#include "calcsys/memory/McsArena.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace arena_blocks_test {

namespace {

// Each test starts from a freshly initialised arena and ends with a check of its structure, so a
// test must leave the arena consistent. Blocks are taken from the top of the 65536-byte arena and
// grow down towards the items at the bottom, both drawing on the same free space.
class ArenaBlocksTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(McsInitArena(), MCS_CORE_OK); }
    void TearDown() override { EXPECT_EQ(McsArenaCheck(), ""); }
};

TEST_F(ArenaBlocksTest, FirstAndSecondAllocation)
{
    ArenaBlockDescriptor* first = ArenaAlloc(32768);
    ASSERT_NE(first, nullptr);
    // An 8-byte descriptor sits at the very top, 65536 - 8 = 65528, and holds the data offset and
    // then the size. The data lies directly below it: 65528 - 32768 = 32760.
    EXPECT_EQ(McsArenaOffset(first), 65528u);
    EXPECT_EQ(McsGet32(65528), 32760u);
    EXPECT_EQ(McsGet32(65532), 32768u);
    EXPECT_EQ(McsGet32(8), 32760u); // high mark
    EXPECT_EQ(McsGet32(12), 65528u);
    EXPECT_EQ(ArenaBlocksUsed(), 32776u);
    std::uint8_t* block = ArenaBlockData(first);
    EXPECT_EQ(block, McsArenaAt(32760));
    for (std::uint32_t i = 0; i < 32768; ++i)
        ASSERT_EQ(block[i], 0) << i;
    std::memset(block, 0x5A, 32768);

    ArenaBlockDescriptor* second = ArenaAlloc(4);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(McsArenaOffset(second), 65520u);
    // Descriptors stay contiguous at the top, so a second one at 65520 pushes the existing data
    // down by 8, to 32752, and the new 4 bytes go below that, at 32748. A data pointer taken
    // before an allocation is therefore stale; fetch it again through the descriptor.
    EXPECT_EQ(McsGet32(65528), 32752u); // the first block moved down by 8
    EXPECT_EQ(McsGet32(65520), 32748u);
    EXPECT_EQ(McsGet32(8), 32748u);
    EXPECT_EQ(ArenaBlockData(first)[0], 0x5A);
    EXPECT_EQ(ArenaBlockData(first)[32767], 0x5A);
    EXPECT_EQ(McsGet32(McsArenaOffset(ArenaBlockData(second))), 0u);
    // Free space runs from the end of the items, 2608 here, up to the lowest block byte.
    EXPECT_EQ(McsFreeSize(nullptr), 32748u - 2608u);
}

TEST_F(ArenaBlocksTest, AllocationRefusals)
{
    EXPECT_EQ(ArenaAlloc(0), nullptr);
    // Refused for its size, as there is ample room for 6 bytes.
    EXPECT_EQ(ArenaAlloc(6), nullptr);
    EXPECT_EQ(ArenaAlloc(0xFFFFFFFCu), nullptr); // n + 8 does not wrap
    const std::uint32_t free = McsFreeSize(nullptr);
    EXPECT_EQ(ArenaAlloc(free - 4), nullptr);  // n + 7 free bytes
    EXPECT_EQ(ArenaBlocksUsed(), 0u);
    // The descriptor counts against free space: of 62928 free bytes, a block of 62920 plus its 8
    // uses all.
    ASSERT_NE(ArenaAlloc(free - 8), nullptr);  // exactly n + 8
    EXPECT_EQ(McsFreeSize(nullptr), 0u);
    EXPECT_EQ(McsHasRoom(0), 1);
    EXPECT_EQ(McsHasRoom(1), 0);
    ArenaBlocksRelease();
    EXPECT_EQ(ArenaBlocksUsed(), 0u);
    EXPECT_EQ(McsGet32(8), 65536u);
    EXPECT_EQ(McsGet32(12), 65536u);
    EXPECT_EQ(McsHasRoom(62928), 1);
    EXPECT_EQ(McsHasRoom(62929), 0);
}

TEST_F(ArenaBlocksTest, BlocksAndItemsShareFreeSpace)
{
    ArenaBlockDescriptor* d = ArenaAlloc(1000);
    ASSERT_NE(d, nullptr);
    std::memset(ArenaBlockData(d), 0x77, 1000);
    const std::uint32_t free = McsFreeSize(nullptr);
    // The item needs more than 16 bytes beyond its data, and 20 are enough.
    EXPECT_EQ(McsWriteItem("main", "BIG", 0x8A, free - 16, nullptr), MCS_CORE_NO_ROOM);
    ASSERT_EQ(McsWriteItem("main", "BIG", 0x8A, free - 20, nullptr), MCS_CORE_OK);
    // Even the smallest block needs 4 + 8 = 12 free bytes, more than the item left.
    EXPECT_EQ(ArenaAlloc(4), nullptr);
    ASSERT_EQ(McsDeleteItem("main", "BIG"), MCS_CORE_OK);
    EXPECT_EQ(ArenaBlockData(d)[0], 0x77);
    EXPECT_EQ(ArenaBlockData(d)[999], 0x77);
}

TEST_F(ArenaBlocksTest, MemFillRangeAndMemCopy)
{
    std::uint8_t b[8] = {};
    // Both ends are inclusive, so equal pointers fill one byte.
    EXPECT_EQ(MemFillRange(0xAB, b + 3, b + 3), 0);
    EXPECT_EQ(b[2], 0);
    EXPECT_EQ(b[3], 0xAB);
    EXPECT_EQ(b[4], 0);
    MemFill(b, 1, 8);
    EXPECT_EQ(b[7], 1);
    std::uint8_t c[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The ranges overlap; a plain ascending byte copy would give 1 2 1 2 1 2 1 2.
    EXPECT_EQ(MemCopy(c + 2, c, 6), 0);
    EXPECT_EQ(std::vector<std::uint8_t>(c, c + 8), (std::vector<std::uint8_t>{1, 2, 1, 2, 3, 4, 5, 6}));
    // A null source is accepted and leaves the target unchanged.
    EXPECT_EQ(MemCopy(c, nullptr, 8), 0);
    EXPECT_EQ(c[0], 1);
}

TEST_F(ArenaBlocksTest, OverlappingMovesKeepEveryByteAndCarryTheTrackedLocation)
{
    // Offset 10000 is free space in a fresh arena, so these raw writes touch no item or block.
    std::uint8_t* area = McsArenaAt(10000);
    for (int i = 0; i < 100; ++i)
        area[i] = static_cast<std::uint8_t>(i + 1);
    // Up by 20: source and target name the last bytes.
    McsSet32(16, 10050); // tracked location inside the moved bytes
    ASSERT_EQ(ArenaMoveBytes(area + 99, area + 119, 100), 0);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(area[20 + i], i + 1) << i;
    // The location at offset 16 moves with its byte: 10050 + 20 = 10070.
    EXPECT_EQ(McsGet32(16), 10070u);
    // Down by 20: source and target name the first bytes.
    ASSERT_EQ(ArenaMoveBytes(area + 20, area, 100), 0);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(area[i], i + 1) << i;
    EXPECT_EQ(McsGet32(16), 10050u);
    // A location outside the moved bytes stays.
    McsSet32(16, 10200);
    ASSERT_EQ(ArenaMoveBytes(area, area + 4, 1), 0);
    EXPECT_EQ(McsGet32(16), 10200u);
    McsSet32(16, 0);
}

TEST_F(ArenaBlocksTest, TrackedLocationFollowsItemData)
{
    ASSERT_EQ(McsWriteItem("main", "B", 0x8A, 8, nullptr), MCS_CORE_OK);
    std::uint8_t* data = nullptr;
    ASSERT_EQ(McsLookupItem("main", "B", nullptr, nullptr, &data, nullptr), MCS_CORE_OK);
    McsSet32(16, McsArenaOffset(data) + 4);
    // A new item in a higher-numbered directory and one sorted before "B".
    ASSERT_EQ(McsWriteItem("system", "S", 0xC7, 12, nullptr), MCS_CORE_OK);
    ASSERT_EQ(McsWriteItem("main", "A", 0x8A, 4, nullptr), MCS_CORE_OK);
    // Writes and deletions can move item data, so the pointer is looked up again before each
    // comparison.
    ASSERT_EQ(McsLookupItem("main", "B", nullptr, nullptr, &data, nullptr), MCS_CORE_OK);
    EXPECT_EQ(McsGet32(16), McsArenaOffset(data) + 4);
    ASSERT_EQ(McsDeleteItem("system", "S"), MCS_CORE_OK);
    ASSERT_EQ(McsLookupItem("main", "B", nullptr, nullptr, &data, nullptr), MCS_CORE_OK);
    EXPECT_EQ(McsGet32(16), McsArenaOffset(data) + 4);
}

} // namespace

}  // namespace arena_blocks_test
