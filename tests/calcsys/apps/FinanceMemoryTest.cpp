// The finance memory reader: never more than its 252 bytes, whatever the
// item's size, and how much a short item gave.
#include "../eval/SystemVariableTestSupport.h"

#include <memory>
#include <vector>

#include "calcsys/apps/FinanceMemory.h"

namespace finance_memory_test {

namespace {

using FinanceMemoryTest = McsMemoryTest;

std::vector<std::uint8_t> Pattern(std::uint32_t size)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::uint32_t i = 0; i < size; ++i) bytes[i] = std::uint8_t(i * 7 + 1);
    return bytes;
}

struct SizeCase {
    std::uint32_t itemSize;
    std::uint32_t read;
};

TEST_F(FinanceMemoryTest, ReadsAtMost252BytesAndZeroesWhatAShortItemLacks)
{
    for (const SizeCase c : {SizeCase{252, 252}, SizeCase{400, 252}, SizeCase{36, 36}, SizeCase{12, 12}}) {
        SCOPED_TRACE(c.itemSize);
        ASSERT_EQ(McsInitialize(), MCS_OK);
        const std::vector<std::uint8_t> item = Pattern(c.itemSize);
        ASSERT_EQ(McsCreateByName("@FINANCE", "fina_mem", c.itemSize, item.data()), MCS_OK);
        // A heap buffer of exactly 252 bytes: the address checker catches any byte written past it.
        const auto buffer = std::make_unique<std::uint8_t[]>(kFinanceMemorySize);
        std::memset(buffer.get(), 0xEE, kFinanceMemorySize);
        std::uint32_t length = 999;
        ASSERT_EQ(ReadFinanceMemory(buffer.get(), &length), 0);
        EXPECT_EQ(length, c.read);
        std::vector<std::uint8_t> want = Pattern(c.read);
        want.resize(kFinanceMemorySize, 0);
        EXPECT_EQ(std::vector<std::uint8_t>(buffer.get(), buffer.get() + kFinanceMemorySize), want);
    }
}

TEST_F(FinanceMemoryTest, AMissingItemIsTheSelectionsCodeWithNothingRead)
{
    std::uint8_t buffer[kFinanceMemorySize];
    std::memset(buffer, 0xEE, sizeof buffer);
    std::uint32_t length = 999;
    EXPECT_NE(ReadFinanceMemory(buffer, &length), 0);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(std::vector<std::uint8_t>(buffer, buffer + sizeof buffer), std::vector<std::uint8_t>(sizeof buffer, 0));
}

} // namespace

}  // namespace finance_memory_test
