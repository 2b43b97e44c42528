// Storage shows its refused-write error box through the installed interface,
// once per refused write, and still refuses the write.
#include "calcsys/memory/StorageInterface.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "calcsys/memory/StorageDevice.h"

namespace storage_interface_test {

namespace {

int gShown = 0;

void CountShown() { ++gShown; }

} // namespace

TEST(StorageInterface, RefusedWriteShowsTheInstalledBox)
{
    gShown = 0;
    const StorageInterface library = SetStorageInterface({&CountShown});
    const std::uint8_t bytes[2] = {0x12, 0x34};
    EXPECT_EQ(FlashImageWrite(0x100000, bytes, 2), -1);
    EXPECT_EQ(gShown, 1);
    EXPECT_EQ(FlashImageWrite(0x100001, bytes, 2), -1); // odd: refused without a box
    EXPECT_EQ(gShown, 1);
    const StorageInterface mine = SetStorageInterface(library);
    EXPECT_EQ(mine.writeRefused, &CountShown);
}

} // namespace storage_interface_test
