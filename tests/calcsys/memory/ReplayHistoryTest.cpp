// The history of entered lines: entry counting, dropping the oldest entries
// to stay within 256 bytes, and the refused line over 255 bytes.
#include "McsArenaChecker.h"

#include "calcsys/memory/McsItemApi.h"
#include "calcsys/eval/apps/ReplayHistory.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/AppManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace replay_history_test {

namespace {

using Bytes = std::vector<std::uint8_t>;

const TokByte* T(const std::string& s) { return reinterpret_cast<const TokByte*>(s.c_str()); }

Bytes Item()
{
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    if (McsPointerByName("@RUNMAT", "REPLAY", &size, &data) != MCS_OK)
        return {};
    return Bytes(data, data + size);
}

std::string Entry(int i)
{
    TokByte buffer[260];
    const TokByte* p = ReplayGetEntry(i, buffer);
    return p == nullptr ? std::string("none") : std::string(reinterpret_cast<const char*>(p));
}

class ReplayHistoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(McsInitialize(), MCS_OK);
        SetupInitAll();
        SetCurrentFolder("@RUNMAT");
    }
    void TearDown() override
    {
        EXPECT_EQ(McsArenaCheck(), "");
        SetupInitAll();
        SetCurrentFolder("");
    }
};

TEST_F(ReplayHistoryTest, EntriesOldestFirstNewestAtZero)
{
    EXPECT_EQ(ReplayCount(), 0);
    EXPECT_EQ(ReplayEntryLength(1), -1);
    EXPECT_EQ(Entry(1), "none");
    SetupSetByte(SETUP_MODE, 2);
    ASSERT_EQ(ReplayAdd(T("1+2")), 0);
    EXPECT_EQ(SetupGetByte(10), 1);
    EXPECT_EQ(Item(), (Bytes{'1', '+', '2', 0}));
    ASSERT_EQ(ReplayAdd(T("SIN 30")), 0);
    ASSERT_EQ(ReplayAdd(T("X")), 0);
    EXPECT_EQ(ReplayCount(), 3);
    EXPECT_EQ(Entry(1), "1+2");
    EXPECT_EQ(Entry(2), "SIN 30");
    EXPECT_EQ(Entry(3), "X");
    EXPECT_EQ(Entry(0), "X");
    EXPECT_EQ(Entry(4), "none");
    EXPECT_EQ(ReplayEntryLength(2), 6);
    EXPECT_EQ(ReplayEntryLength(0), 1);
    EXPECT_EQ(Item().size(), 16u);
    ReplayDelete();
    EXPECT_EQ(ReplayCount(), 0);
    // A new history in Mode 0 clears setup byte 10.
    SetupSetByte(SETUP_MODE, 0);
    ASSERT_EQ(ReplayAdd(T("7")), 0);
    EXPECT_EQ(SetupGetByte(10), 0);
}

TEST_F(ReplayHistoryTest, ZeroSecondByteDoesNotEndAnEntry)
{
    // 0x7F 0x00 is one token; its zero is not a terminator.
    const Bytes item = {0x7F, 0x00, 0x00, 'A', 0x00, 0, 0, 0};
    ASSERT_EQ(McsCreateByName("@RUNMAT", "REPLAY", 8, item.data()), MCS_OK);
    EXPECT_EQ(ReplayCount(), 2);
    EXPECT_EQ(ReplayEntryLength(1), 2);
    EXPECT_EQ(ReplayEntryLength(2), 1);
    ASSERT_EQ(ReplayAdd(T("B")), 0);
    EXPECT_EQ(Item(), (Bytes{0x7F, 0x00, 0x00, 'A', 0x00, 'B', 0x00, 0}));
}

TEST_F(ReplayHistoryTest, OldestEntriesGoToStayWithin256Bytes)
{
    // 250 bytes: entries of 99, 99 and 49 bytes with their terminators.
    ASSERT_EQ(ReplayAdd(T(std::string(99, 'A'))), 0);
    ASSERT_EQ(ReplayAdd(T(std::string(99, 'B'))), 0);
    ASSERT_EQ(ReplayAdd(T(std::string(49, 'C'))), 0);
    EXPECT_EQ(ReplayCount(), 3);
    EXPECT_EQ(Item().size(), 252u);
    // A 10-byte line: 261 bytes would be needed, so the oldest entry goes.
    ASSERT_EQ(ReplayAdd(T("0123456789")), 0);
    EXPECT_EQ(ReplayCount(), 3);
    EXPECT_EQ(Entry(1), std::string(99, 'B'));
    EXPECT_EQ(Entry(3), "0123456789");
    EXPECT_EQ(Item().size(), 164u);
    // A 255-byte line replaces every entry.
    ASSERT_EQ(ReplayAdd(T(std::string(255, 'D'))), 0);
    EXPECT_EQ(ReplayCount(), 1);
    EXPECT_EQ(Entry(0), std::string(255, 'D'));
    EXPECT_EQ(Item().size(), 256u);
}

TEST_F(ReplayHistoryTest, LineOver255BytesIsRefused)
{
    // Refused both when there is no history yet and on top of one.
    EXPECT_EQ(ReplayAdd(T(std::string(256, 'E'))), kReplayTooLong);
    EXPECT_TRUE(Item().empty());
    ASSERT_EQ(ReplayAdd(T("12")), 0);
    const Bytes before = Item();
    EXPECT_EQ(ReplayAdd(T(std::string(256, 'E'))), kReplayTooLong);
    EXPECT_EQ(ReplayAdd(T(std::string(1000, 'E'))), kReplayTooLong);
    EXPECT_EQ(Item(), before);
}

TEST_F(ReplayHistoryTest, DamagedLongEntryIsNotCopied)
{
    // A received image may hold an entry longer than any history stores.
    Bytes item(400, 'L');
    item[398] = 0;
    item[399] = 0;
    ASSERT_EQ(McsCreateByName("@RUNMAT", "REPLAY", 400, item.data()), MCS_OK);
    EXPECT_EQ(ReplayCount(), 1);
    EXPECT_EQ(ReplayEntryLength(1), 398);
    EXPECT_EQ(Entry(1), "none");
    // Adding a line drops it and leaves a history within 256 bytes.
    ASSERT_EQ(ReplayAdd(T("9")), 0);
    EXPECT_EQ(Item(), (Bytes{'9', 0, 0, 0}));
}

TEST_F(ReplayHistoryTest, EachApplicationHasItsOwnHistory)
{
    ASSERT_EQ(ReplayAdd(T("1")), 0);
    SetCurrentFolder("@STAT");
    EXPECT_EQ(ReplayCount(), 0);
    ASSERT_EQ(ReplayAdd(T("2")), 0);
    EXPECT_EQ(Entry(0), "2");
    SetCurrentFolder("@RUNMAT");
    EXPECT_EQ(Entry(0), "1");
}

} // namespace

}  // namespace replay_history_test
