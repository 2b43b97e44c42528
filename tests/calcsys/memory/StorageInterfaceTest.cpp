// Storage shows its refused-write error box through the installed interface,
// once per refused write, and still refuses the write; its long operations
// open and close their popup, step their progress and close their caller's
// cleared popup through it too.
#include "calcsys/memory/StorageInterface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <string>
#include <vector>

#include "calcsys/memory/FileInterface.h"
#include "calcsys/memory/McsFile.h"
#include "calcsys/memory/StorageDevice.h"
#include "calcsys/memory/StorageFiles.h"
#include "calcsys/memory/StorageVolume.h"
#include "tests/calcsys/memory/StorageTestImage.h"

namespace storage_interface_test {

namespace {

int gShown = 0;

void CountShown() { ++gShown; }

// What the long operations showed, in order: "open6", "close6", "." for a
// progress step, "cleared".
std::string gLog;

void LogOpen(int size) { gLog += "open" + std::to_string(size) + " "; }
void LogClose(int size) { gLog += "close" + std::to_string(size) + " "; }
void LogStep() { gLog += "."; }
void LogCleared() { gLog += "cleared "; }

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
    void SetUp() override { library_ = SetStorageInterface({&CountShown, &LogOpen, &LogClose, &LogStep, &LogCleared}); }
    void TearDown() override { SetStorageInterface(library_); }

private:
    StorageInterface library_;
};

TEST_F(StorageInterfaceLogged, LongOperationsShowTheirPopupThroughTheInstalledInterface)
{
    StorageTestImage image;
    struct Step {
        const char* what;
        int (*run)();
        std::string shown; // a pattern of the log
    };
    const Step steps[] = {
        // Erasing formats sector by sector under popup 6.
        {"format", [] { return FsFormatDevice(Fls0(), 2); },
         "open6 \\.{" + std::to_string(kStorageSectorCount) + "}close6 "},
        {"mount", [] { return FsMount(); }, ""},
        {"create",
         [] {
             const std::int32_t size = 0x100;
             return FileCreate(Fls("A.bin").data(), FS_CREATE_FILE, &size);
         },
         ""},
        // A deletion steps once opened, once per record it clears (the file
        // and its fragment) and once closed.
        {"delete", [] { return FsDelete(Fls("A.bin").data(), 1); }, "open6 \\.{3}close6 \\."},
        // The optimisation that reclaims the deleted file steps under popup 5.
        {"optimise", [] { return FsOptimizeDevice(Fls("").data()); }, "open5 \\.+close5 "},
        // A main-memory backup steps once per group; its restore steps and
        // closes the cleared popup its caller opened.
        {"backup", [] { return McsBackupToFile(Fls("B.g1m").data()); }, "\\.+"},
        {"restore", [] { return McsRestoreFromFile(Fls("B.g1m").data(), 0); }, "\\.+cleared "},
    };
    for (const Step& step : steps) {
        gLog.clear();
        ASSERT_EQ(step.run(), 0) << step.what;
        EXPECT_TRUE(std::regex_match(gLog, std::regex(step.shown))) << step.what << ": " << gLog;
    }
}

} // namespace storage_interface_test
