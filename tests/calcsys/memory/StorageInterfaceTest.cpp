// Storage shows its refused-write error box through the installed interface,
// once per refused write, and still refuses the write; its long operations
// open and close their popup and close their caller's cleared popup through
// it too, and still do their work.
#include "calcsys/memory/StorageInterface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "calcsys/memory/FileInterface.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsFile.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/StorageDevice.h"
#include "calcsys/memory/StorageFiles.h"
#include "calcsys/memory/StorageVolume.h"
#include "tests/calcsys/memory/StorageTestImage.h"

namespace storage_interface_test {

namespace {

int gShown = 0;

void CountShown() { ++gShown; }

// What the long operations showed, in order: "open6", "close6", "cleared".
// Their progress steps, where the calculator refreshes its display, show
// nothing: they are counted.
std::string gLog;
int gSteps = 0;

void LogOpen(int size) { gLog += "open" + std::to_string(size) + " "; }
void LogClose(int size) { gLog += "close" + std::to_string(size) + " "; }
void CountStep() { ++gSteps; }
void LogCleared() { gLog += "cleared "; }

// The data size of a storage file, or -1 when it is missing.
std::int64_t FileDataSize(const char* name)
{
    FsEntryInfo info{};
    return FileGetInfo(Fls(name).data(), &info) == 0 ? std::int64_t(info.dataSize) : -1;
}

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

// The logging interface installed for a test, and the library's put back
// after it even when a failed assertion ends the test early.
class StorageInterfaceLogged : public ::testing::Test {
protected:
    // The backup step creates List 1: main memory starts empty, whatever a test before left in it.
    void SetUp() override
    {
        library_ = SetStorageInterface({&CountShown, &LogOpen, &LogClose, &CountStep, &LogCleared});
        ASSERT_EQ(McsInitialize(), MCS_OK);
    }
    void TearDown() override { SetStorageInterface(library_); }

private:
    StorageInterface library_;
};

TEST_F(StorageInterfaceLogged, LongOperationsShowTheirPopupThroughTheInstalledInterface)
{
    StorageTestImage image;
    struct Step {
        const char* what;
        std::function<int()> run;
        std::string shown;
        std::function<void()> kept; // checks what the operation left
    };
    const Step steps[] = {
        // Formatting erases under popup 6 and leaves an empty device.
        {"format", [] { return FsFormatDevice(Fls0(), 2); }, "open6 close6 ", [] {}},
        {"mount", [] { return FsMount(); }, "", [] { EXPECT_EQ(FileDataSize("A.bin"), -1); }},
        {"create",
         [] {
             const std::int32_t size = 0x100, other = 0x40;
             const int created = FileCreate(Fls("A.bin").data(), FS_CREATE_FILE, &size);
             return created != 0 ? created : FileCreate(Fls("K.bin").data(), FS_CREATE_FILE, &other);
         },
         "",
         [] {
             EXPECT_EQ(FileDataSize("A.bin"), 0x100);
             EXPECT_EQ(FileDataSize("K.bin"), 0x40);
         }},
        // A deletion runs under popup 6: the file is gone, the other kept.
        {"delete", [] { return FsDelete(Fls("A.bin").data(), 1); }, "open6 close6 ",
         [] {
             EXPECT_EQ(FileDataSize("A.bin"), -1);
             EXPECT_EQ(FileDataSize("K.bin"), 0x40);
         }},
        // The optimisation that reclaims the deleted file runs under popup 5.
        {"optimise", [] { return FsOptimizeDevice(Fls("").data()); }, "open5 close5 ",
         [] { EXPECT_EQ(FileDataSize("K.bin"), 0x40); }},
        // A main-memory backup opens no popup of its own; its restore closes
        // the cleared popup its caller opened, with the item deleted since
        // the backup back.
        {"backup",
         [] {
             if (ListCreate(1, 1, 3) != 0) return -1;
             const int written = McsBackupToFile(Fls("B.g1m").data());
             return written != 0 ? written : ListDelete(1, 1);
         },
         "", [] {
             EXPECT_GT(FileDataSize("B.g1m"), 0);
             EXPECT_EQ(ListGetSize(1, 1), 0);
         }},
        {"restore", [] { return McsRestoreFromFile(Fls("B.g1m").data(), 0); }, "cleared ",
         [] { EXPECT_EQ(ListGetSize(1, 1), 3); }},
    };
    gSteps = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        gLog.clear();
        ASSERT_EQ(step.run(), 0);
        EXPECT_EQ(gLog, step.shown);
        step.kept();
    }
    // The steps go to the installed interface, not the shell's.
    EXPECT_GT(gSteps, 0);
}

} // namespace storage_interface_test
