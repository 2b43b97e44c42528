// The finance memory reader: never more than its 252 bytes, whatever the
// item's size, and how much a short item gave.
#include "../eval/SystemVariableTestSupport.h"

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "calcsys/memory/FinanceMemory.h"
#include "calcsys/numbers/ErrorNumbers.h"

namespace finance_memory_test {

namespace {

using FinanceMemoryTest = McsMemoryTest;

// Seven is odd, so the values i * 7 + 1 modulo 256 don't repeat within 256 bytes, and a shifted or
// doubled byte shows. A shorter pattern is the start of a longer one, so Pattern(252) is what a
// read of the 400-byte item should give.
std::vector<std::uint8_t> Pattern(std::uint32_t size)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::uint32_t i = 0; i < size; ++i) bytes[i] = std::uint8_t(i * 7 + 1);
    return bytes;
}

// The size the item is stored with, and the length the reader should report for it.
struct SizeCase {
    std::uint32_t itemSize;
    std::uint32_t read;
};

TEST_F(FinanceMemoryTest, ReadsAtMost252BytesAndZeroesWhatAShortItemLacks)
{
    for (const SizeCase c : {SizeCase{252, 252}, SizeCase{400, 252}, SizeCase{36, 36}, SizeCase{12, 12}}) {
        SCOPED_TRACE(c.itemSize);
        // Runs at the start of each round, because every round creates the same item name with a
        // different size.
        ASSERT_EQ(McsInitialize(), MCS_OK);
        const std::vector<std::uint8_t> item = Pattern(c.itemSize);
        ASSERT_EQ(McsCreateByName("@FINANCE", "fina_mem", c.itemSize, item.data()), MCS_OK);
        // A heap buffer of exactly 252 bytes: the address checker catches any byte written past it.
        const auto buffer = std::make_unique<std::uint8_t[]>(kFinanceMemorySize);
        // The fill makes untouched bytes visible: with the 12-byte item, bytes 12 to 251 would
        // stay 0xEE if the reader didn't zero them. The 999 below does the same for the length.
        std::memset(buffer.get(), 0xEE, kFinanceMemorySize);
        std::uint32_t length = 999;
        ASSERT_EQ(ReadFinanceMemory(buffer.get(), &length), 0);
        EXPECT_EQ(length, c.read);
        std::vector<std::uint8_t> want = Pattern(c.read);
        // Growing the vector adds the expected zeros: 216 of them after the 36-byte item, none
        // after the 400-byte one, whose read count is already 252.
        want.resize(kFinanceMemorySize, 0);
        EXPECT_EQ(std::vector<std::uint8_t>(buffer.get(), buffer.get() + kFinanceMemorySize), want);
    }
}

TEST_F(FinanceMemoryTest, AMissingItemIsTheSelectionsCodeWithNothingRead)
{
    std::uint8_t buffer[kFinanceMemorySize];
    std::memset(buffer, 0xEE, sizeof buffer);
    std::uint32_t length = 999;
    // No item was created here. The failed selection must still overwrite both outputs: the length
    // becomes 0 and the whole buffer is zeroed.
    EXPECT_NE(ReadFinanceMemory(buffer, &length), 0);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(std::vector<std::uint8_t>(buffer, buffer + sizeof buffer), std::vector<std::uint8_t>(sizeof buffer, 0));
}


// The image of a new "fina_mem" as the reference model writes it.
std::vector<std::uint8_t> ModelImage()
{
    std::ifstream in(std::string(KES_SOURCE_DIR) + "/tests/calcsys/apps/finance/finance_image.txt");
    std::string line;
    while (std::getline(in, line)) {
        // rfind from position 0 matches only at the start of the line; the prefix is nine
        // characters long, hence substr(9) below. The first such line is used.
        if (line.rfind("image -> ", 0) != 0) continue;
        const std::string hex = line.substr(9);
        std::vector<std::uint8_t> bytes;
        // Two hex digits make one byte, and a lone character left at the end is ignored.
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
            bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
        return bytes;
    }
    // Also the result when the file can't be opened; the size assertions in the tests then stop
    // them.
    return {};
}

// McsReadCurrent reads the item that McsSelectByName has just selected, so the order matters. A
// missing item and an empty one both give an empty vector.
std::vector<std::uint8_t> StoredItem()
{
    std::uint32_t size = 0;
    if (McsSelectByName("@FINANCE", "fina_mem", &size) != MCS_OK) return {};
    std::vector<std::uint8_t> bytes(size);
    if (size != 0) McsReadCurrent(1, size, bytes.data());
    return bytes;
}

TEST_F(FinanceMemoryTest, FirstUseCreatesTheDefaultsByteForByte)
{
    const std::vector<std::uint8_t> model = ModelImage();
    ASSERT_EQ(model.size(), kFinanceMemorySize);
    EXPECT_EQ(InitFinanceMemory(), kFinanceMemoryReady);
    EXPECT_EQ(StoredItem(), model);
    // This record is filled by DefaultFinanceMemory alone, so the two words are checked
    // independently of the stored item and the model file.
    FinanceMemory record{};
    DefaultFinanceMemory(&record);
    EXPECT_EQ(GetFinanceWord(record.d1Year), 1997);
    EXPECT_EQ(GetFinanceWord(record.reserved248), 101);
}

TEST_F(FinanceMemoryTest, AValidItemIsLeftUntouched)
{
    std::vector<std::uint8_t> item = ModelImage();
    ASSERT_EQ(item.size(), kFinanceMemorySize);
    // Bytes 228 to 251 keep the model's values, the mark in bytes 250 and 251 among them. Any
    // rewrite of defaults would change the bytes before them.
    for (std::size_t i = 0; i < 228; ++i) item[i] = std::uint8_t(i * 3); // any values, the mark kept
    ASSERT_EQ(McsCreateByName("@FINANCE", "fina_mem", kFinanceMemorySize, item.data()), MCS_OK);
    EXPECT_EQ(InitFinanceMemory(), kFinanceMemoryReady);
    EXPECT_EQ(StoredItem(), item);
}

// Another layout mark, or an item too short to hold one: the folder is
// cleared, other items with it, and the defaults are made.
TEST_F(FinanceMemoryTest, AnotherLayoutIsReplacedWithTheWholeFolder)
{
    struct Case {
        std::uint32_t size;
        std::uint8_t mark;
    };
    for (const Case c : {Case{252, 2}, Case{252, 0}, Case{40, 1}, Case{251, 1}}) {
        SCOPED_TRACE(c.size);
        ASSERT_EQ(McsInitialize(), MCS_OK);
        std::vector<std::uint8_t> item(c.size, 0x11);
        // Only a full-size item has both mark bytes. The 40-byte item ends long before them and
        // the 251-byte one after the first, so their mark values go unused.
        if (c.size == kFinanceMemorySize) {
            item[250] = c.mark;
            item[251] = 0;
        }
        ASSERT_EQ(McsCreateByName("@FINANCE", "fina_mem", c.size, item.data()), MCS_OK);
        // A second item in the folder, which shows whether the folder was cleared or just the one
        // item replaced.
        ASSERT_EQ(McsCreateByName("@FINANCE", "other", 4, "abc"), MCS_OK);
        EXPECT_EQ(InitFinanceMemory(), kFinanceMemoryReady);
        EXPECT_EQ(StoredItem(), ModelImage());
        EXPECT_NE(McsSelectByName("@FINANCE", "other", nullptr), MCS_OK);
    }
}

TEST_F(FinanceMemoryTest, CreationFailureIsReported)
{
    sysvar::FillMainMemory();
    EXPECT_EQ(InitFinanceMemory(), kErrMemory);
    // A failed creation must not leave a partial item behind.
    EXPECT_NE(McsSelectByName("@FINANCE", "fina_mem", nullptr), MCS_OK);
}

TEST_F(FinanceMemoryTest, WritesCarryEveryByte)
{
    ASSERT_EQ(InitFinanceMemory(), kFinanceMemoryReady);
    std::vector<std::uint8_t> item(kFinanceMemorySize);
    // The values run from 255 down to 4, all different, so a byte lost or moved by the write
    // shows.
    for (std::size_t i = 0; i < item.size(); ++i) item[i] = std::uint8_t(255 - i);
    EXPECT_TRUE(FinanceWriteSucceeded(WriteFinanceMemory(item.data())));
    EXPECT_EQ(StoredItem(), item);
    // Clearing the folder removes the item, and the write that follows must fail instead of
    // creating it again.
    EXPECT_EQ(ClearFinanceFolder(), MCS_OK);
    EXPECT_FALSE(FinanceWriteSucceeded(WriteFinanceMemory(item.data()))); // no item to write
}

} // namespace

}  // namespace finance_memory_test
