// The handle heap and the region test on handles.
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/McsArena.h"
#include "calcsys/memory/McsItemApi.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace mcs_handle_heap_test {

namespace {

class McsHandleHeapTest : public ::testing::Test {
protected:
    void SetUp() override { McsInitialize(); }
    void TearDown() override { HandleHeapFreeAll(); }
};

TEST_F(McsHandleHeapTest, AllocationTakesFirstFreeSlotAndHandlesAreTokens)
{
    const McsHandle a = HandleHeapAlloc(12);
    const McsHandle b = HandleHeapAlloc(24);
    ASSERT_NE(a, kNullHandle);
    ASSERT_NE(b, kNullHandle);
    EXPECT_EQ(HandleHeapSlot(HandleHeapBlock(a)), 0);
    EXPECT_EQ(HandleHeapSlot(HandleHeapBlock(b)), 1);
    EXPECT_GE(a, 65536u); // never mistaken for an arena offset
    EXPECT_EQ(HandleHeapSize(b), 24u);
    HandleHeapFree(a);
    EXPECT_EQ(HandleHeapBlock(a), nullptr);
    EXPECT_EQ(HandleHeapSlot(nullptr), 0);
    const McsHandle c = HandleHeapAlloc(4);
    EXPECT_EQ(c, a); // slot 0 again
}

TEST_F(McsHandleHeapTest, The257thAllocationFails)
{
    std::vector<McsHandle> handles;
    for (int i = 0; i < 256; ++i) {
        const McsHandle h = HandleHeapAlloc(4);
        ASSERT_NE(h, kNullHandle) << i;
        handles.push_back(h);
    }
    EXPECT_EQ(HandleHeapAlloc(4), kNullHandle);
    EXPECT_EQ(HandleHeapSlot(nullptr), -1);
    HandleHeapFree(handles[100]);
    EXPECT_NE(HandleHeapAlloc(4), kNullHandle);
}

TEST_F(McsHandleHeapTest, SizesAreSixteenBitAndLargerOnesAreRefused)
{
    const McsHandle h = HandleHeapAlloc(65535);
    ASSERT_NE(h, kNullHandle);
    EXPECT_EQ(HandleHeapSize(h), 65535u);
    EXPECT_EQ(HandleHeapAlloc(65536), kNullHandle);
    // A refused resize frees the block and clears its slot.
    EXPECT_EQ(HandleHeapRealloc(h, 70000), kNullHandle);
    EXPECT_EQ(HandleHeapBlock(h), nullptr);
}

TEST_F(McsHandleHeapTest, ReallocKeepsHandleAndContents)
{
    const McsHandle h = HandleHeapAlloc(8);
    std::memcpy(HandleHeapBlock(h), "ABCDEFGH", 8);
    EXPECT_EQ(HandleHeapRealloc(h, 4000), h);
    EXPECT_EQ(HandleHeapSize(h), 4000u);
    EXPECT_EQ(std::memcmp(HandleHeapBlock(h), "ABCDEFGH", 8), 0);
    EXPECT_EQ(HandleHeapRealloc(kNullHandle, 8), kNullHandle);
    HandleHeapFree(kNullHandle); // ignored
    HandleHeapFree(h);
    HandleHeapFree(h); // a second free is ignored
}

// A block is zero until written, and so is the part a resize adds: a list whose
// cells are filled one by one carries no byte of a block freed before, nor of
// the part a shrink gave up.
TEST_F(McsHandleHeapTest, BlocksAndTheirGrownPartsAreZeroUntilWritten)
{
    const auto bytes = [](McsHandle h, std::uint32_t from, std::uint32_t to) {
        return std::vector<std::uint8_t>(HandleHeapBlock(h) + from, HandleHeapBlock(h) + to);
    };
    const McsHandle used = HandleHeapAlloc(600);
    std::memset(HandleHeapBlock(used), 0xA5, 600);
    HandleHeapFree(used); // the run-time heap hands such a block out again
    const McsHandle h = HandleHeapAlloc(600);
    ASSERT_NE(h, kNullHandle);
    EXPECT_EQ(bytes(h, 0, 600), std::vector<std::uint8_t>(600, 0));
    std::memset(HandleHeapBlock(h), 0x5A, 600);
    ASSERT_EQ(HandleHeapRealloc(h, 300), h);
    ASSERT_EQ(HandleHeapRealloc(h, 5000), h);
    EXPECT_EQ(bytes(h, 0, 300), std::vector<std::uint8_t>(300, 0x5A));
    EXPECT_EQ(bytes(h, 300, 5000), std::vector<std::uint8_t>(4700, 0));
}

TEST_F(McsHandleHeapTest, InitialisationReleasesBlocksStillHeld)
{
    const McsHandle h = HandleHeapAlloc(100);
    ASSERT_NE(h, kNullHandle);
    McsInitialize(); // the leak checker would report the block otherwise
    EXPECT_EQ(HandleHeapBlock(h), nullptr);
    EXPECT_EQ(HandleHeapSlot(nullptr), 0);
}

TEST_F(McsHandleHeapTest, RegionOfHeapArenaAndUnknownHandles)
{
    const McsHandle h = HandleHeapAlloc(24);
    EXPECT_EQ(MemoryRegionOf(h), 0);
    HandleHeapFree(h);
    EXPECT_EQ(MemoryRegionOf(h), 2); // freed: no block at all
    EXPECT_EQ(MemoryRegionOf(kNullHandle), 2);
    EXPECT_EQ(MemoryRegionOf(0x12345678u), 2);

    // A stored list: its header word at item start + 12 holds item start + 16.
    ASSERT_EQ(McsCreateByKind(MCS_KIND_LIST, "1LIST1", 16 + 24, nullptr), MCS_OK);
    std::uint8_t* item = nullptr;
    ASSERT_EQ(McsPointerByKind(MCS_KIND_LIST, "1LIST1", nullptr, &item), MCS_OK);
    const std::uint32_t word = McsArenaOffset(item) + 12;
    const std::uint32_t first = McsArenaOffset(item) + 16;
    std::memcpy(item + 12, &first, 4);
    EXPECT_EQ(MemoryRegionOf(word), 1);
    EXPECT_EQ(HandleHeapBlock(word), item + 16);
    // The first byte past the arena still counts as the arena.
    const std::uint32_t end = kMcsArenaSize;
    std::memcpy(item + 12, &end, 4);
    EXPECT_EQ(MemoryRegionOf(word), 1);
    const std::uint32_t beyond = kMcsArenaSize + 1;
    std::memcpy(item + 12, &beyond, 4);
    EXPECT_EQ(MemoryRegionOf(word), 2);
}

} // namespace

}  // namespace mcs_handle_heap_test
