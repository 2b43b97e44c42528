// Function memories, the two clipboard items and the "@REV2" room check.
#include "McsArenaChecker.h"

#include "calcsys/memory/FunctionMemory.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/NotebookRoom.h"
#include "calcsys/shell/AppManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace function_memory_test {

namespace {

// Views the literal as token bytes without copying it; the pointer stays valid because literals
// live as long as the program.
const TokByte* T(const char* s) { return reinterpret_cast<const TokByte*>(s); }

// size is filled in even when the item is missing, from a local that starts at 0.
bool Exists(int kind, const char* name, std::uint32_t* size = nullptr)
{
    std::uint32_t s = 0;
    const bool found = McsSelectByKind(kind, name, &s) == MCS_OK;
    if (size != nullptr)
        *size = s;
    return found;
}

// The running application and the room limit are globals that the room check reads, so they are
// reset before and after each test. The arena is checked at the end of each test, which ties
// damage to the test that caused it.
class FunctionMemoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(McsInitialize(), MCS_OK);
        AppRunningIndex = kNoApplication;
        Rev2RoomLimit = 0;
    }
    void TearDown() override
    {
        EXPECT_EQ(McsArenaCheck(), "");
        AppRunningIndex = kNoApplication;
        Rev2RoomLimit = 0;
    }
};

TEST_F(FunctionMemoryTest, FunctionMemoryIsNamedByTheNumberByte)
{
    char name[9];
    FMemItemName(7, name);
    // The number is stored as the raw byte 7, not the digit '7', and zeros fill the name to 8
    // bytes. memcmp covers the padding too, which a string comparison would skip.
    EXPECT_EQ(std::memcmp(name, "FMEM\x07\0\0\0", 8), 0);
    ASSERT_EQ(FMemStore(7, T("X+1")), MCS_OK);
    std::uint32_t size = 0;
    ASSERT_TRUE(Exists(MCS_KIND_FMEM, name, &size));
    // Three characters and the terminator; the longer text below gives 7 + 1 = 8. FMemGetLength
    // leaves the terminator out.
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(FMemGetLength(7), 3);
    EXPECT_STREQ(reinterpret_cast<const char*>(FMemGetText(7)), "X+1");
    // Replacing it with a longer text keeps one item.
    ASSERT_EQ(FMemStore(7, T("ABCDEFG")), MCS_OK);
    EXPECT_EQ(FMemGetLength(7), 7);
    EXPECT_TRUE(Exists(MCS_KIND_FMEM, name, &size));
    EXPECT_EQ(size, 8u);
}

TEST_F(FunctionMemoryTest, EmptyFunctionMemoryHoldsOnlyTheTerminator)
{
    ASSERT_EQ(FMemStore(3, T("")), MCS_OK);
    EXPECT_EQ(FMemGetLength(3), 0);
    ASSERT_NE(FMemGetText(3), nullptr);
    EXPECT_EQ(FMemGetText(3)[0], 0);
    // Length 0 does not tell an empty memory from one never stored. The text pointer does: number
    // 4 was never stored and gives null.
    EXPECT_EQ(FMemGetLength(4), 0);
    EXPECT_EQ(FMemGetText(4), nullptr);
}

TEST_F(FunctionMemoryTest, ClipStoreKeepsBothForms)
{
    ASSERT_EQ(ClipStore(T("12+3"), 4), MCS_OK);
    // One store writes both items, CLIP and NAT_CLIP, with the same text when it holds no base-n
    // token.
    EXPECT_EQ(ClipGetLength(), 4);
    EXPECT_EQ(NatClipGetLength(), 4);
    EXPECT_STREQ(reinterpret_cast<const char*>(ClipGetText()), "12+3");
    EXPECT_STREQ(reinterpret_cast<const char*>(NatClipGetText()), "12+3");
    // Only the given length is stored.
    ASSERT_EQ(ClipStore(T("ABCDEF"), 2), MCS_OK);
    EXPECT_STREQ(reinterpret_cast<const char*>(ClipGetText()), "AB");
}

TEST_F(FunctionMemoryTest, ClipStoreOfBaseNTokensDropsTheNaturalForm)
{
    for (const TokByte token : {0x1A, 0x1C, 0x1F, 0x84, 0x94, 0xA4, 0xB4}) {
        const TokByte text[] = {'1', token, '2', 0};
        ASSERT_EQ(ClipStore(text, 3), MCS_OK) << int(token);
        EXPECT_TRUE(Exists(MCS_KIND_CLIP, "CLIP")) << int(token);
        EXPECT_FALSE(Exists(MCS_KIND_CLIP, "NAT_CLIP")) << int(token);
    }
    // The second byte of a two-byte token is no base-n token.
    const TokByte twoByte[] = {0x7F, 0x1C, 0};
    ASSERT_EQ(ClipStore(twoByte, 2), MCS_OK);
    EXPECT_TRUE(Exists(MCS_KIND_CLIP, "NAT_CLIP"));
}

TEST_F(FunctionMemoryTest, EmptyClipStoresTwoTerminators)
{
    ASSERT_EQ(ClipStore(T(""), 0), MCS_OK);
    std::uint32_t size = 0;
    ASSERT_TRUE(Exists(MCS_KIND_CLIP, "CLIP", &size));
    EXPECT_EQ(size, 4u);
    ASSERT_TRUE(Exists(MCS_KIND_CLIP, "NAT_CLIP", &size));
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(ClipGetLength(), 0);
    EXPECT_EQ(NatClipGetLength(), 0);
}

TEST_F(FunctionMemoryTest, NotebookRoomLimitRefusesAndKeepsTheOldClip)
{
    ASSERT_EQ(ClipStore(T("OLD"), 3), MCS_OK);
    std::uint32_t used = 0;
    ASSERT_EQ(McsDirUsage("@REV2", &used, nullptr), MCS_CORE_OK);
    // The limit is in force only while the notebook is the running application.
    AppRunningIndex = kNotebookApplication;
    // Replacing "OLD" by a 20-byte text needs 2 x 24 + 40 - 2 x 24 = 40 bytes more.
    const char* longer = "ABCDEFGHIJKLMNOPQRST";
    // The 40 bytes are the two 20-byte table entries; the 2 x 24 added are the data. Room has to
    // remain below the limit, not reach it: used + 40 is refused here, and used + 41 is accepted
    // further down.
    Rev2RoomLimit = used + 40;
    EXPECT_EQ(ClipStore(T(longer), 20), MCS_ERR_MEMORY_FULL);
    // Both old items must survive the refusal, so the room is checked before either of them is
    // replaced.
    EXPECT_STREQ(reinterpret_cast<const char*>(ClipGetText()), "OLD");
    EXPECT_STREQ(reinterpret_cast<const char*>(NatClipGetText()), "OLD");
    // The natural store counts both forms (its linear form is the same 20 bytes).
    Rev2RoomLimit = used + 4 + 24 + 40 - 48;
    // The limit is now used + 20, less than the natural store needs for its two forms.
    EXPECT_EQ(NatClipStore(T(longer), 20), MCS_ERR_MEMORY_FULL);
    EXPECT_STREQ(reinterpret_cast<const char*>(ClipGetText()), "OLD");
    EXPECT_STREQ(reinterpret_cast<const char*>(NatClipGetText()), "OLD");
    Rev2RoomLimit = used + 41;
    EXPECT_EQ(ClipStore(T(longer), 20), MCS_OK);
    EXPECT_EQ(ClipGetLength(), 20);
    // Outside the notebook the limit is not in force.
    AppRunningIndex = kNoApplication;
    Rev2RoomLimit = 0;
    EXPECT_EQ(RevDirHasRoom(60000), 1);
}

TEST_F(FunctionMemoryTest, DirUsageCoversTableAndData)
{
    std::uint32_t bytes = 0, count = 0;
    ASSERT_EQ(McsDirUsage("@REV2", &bytes, &count), MCS_CORE_OK);
    EXPECT_EQ(count, 0u);
    // The usage of the directory without items is the base for the comparison below. Each of the
    // two items then adds a 20-byte table entry and 8 data bytes, 7 characters and the terminator:
    // 56 in all.
    const std::uint32_t empty = bytes;
    ASSERT_EQ(ClipStore(T("ABCDEFG"), 7), MCS_OK);
    ASSERT_EQ(McsDirUsage("@REV2", &bytes, &count), MCS_CORE_OK);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(bytes, empty + 2 * (20 + 8));
    EXPECT_NE(McsDirUsage("NOSUCH", &bytes, &count), MCS_CORE_OK);
}

TEST_F(FunctionMemoryTest, NaturalStoreWritesTheLinearFormBesideIt)
{
    ASSERT_EQ(NatClipStore(T("1+2"), 3), MCS_OK);
    EXPECT_STREQ(reinterpret_cast<const char*>(NatClipGetText()), "1+2");
    ASSERT_NE(ClipGetText(), nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(ClipGetText()), "1+2");
    // A square root of 2 in math input is "(" root "2" ")" in the linear form.
    const TokByte root[] = {0x86, 0x1D, 0x1A, '2', 0x1B, 0x1E, 0};
    ASSERT_EQ(NatClipStore(root, 6), MCS_OK);
    EXPECT_EQ(NatClipGetLength(), 6);
    const TokByte linear[] = {'(', 0x86, '2', ')', 0};
    EXPECT_STREQ(reinterpret_cast<const char*>(ClipGetText()), reinterpret_cast<const char*>(linear));
    // A text that ends in a lead byte is converted without reading past it.
    const TokByte lead[] = {'1', 0x7F};
    ASSERT_EQ(NatClipStore(lead, 2), MCS_OK);
    EXPECT_EQ(ClipGetText()[0], '1');
}

TEST_F(FunctionMemoryTest, SystemItemDeleteReportsAMissingItem)
{
    // A missing item gives an error of its own, so a caller can tell it from a delete that worked.
    EXPECT_EQ(SystemItemDelete("PROG1"), MCS_ERR_NOT_FOUND);
    const std::uint8_t data[4] = {};
    ASSERT_EQ(McsCreateByKind(MCS_KIND_PROGRAM, "PROG1", 4, data), MCS_OK);
    EXPECT_EQ(SystemItemDelete("PROG1"), MCS_OK);
    EXPECT_FALSE(Exists(MCS_KIND_PROGRAM, "PROG1"));
}

} // namespace

}  // namespace function_memory_test
