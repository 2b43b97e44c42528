// The application manager's tables, the system settings and resets, and the
// link event flags.
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/AppTables.h"
#include "calcsys/shell/MessageTables.h"
#include "calcsys/shell/SystemSettings.h"
#include "calcsys/shell/icons/AppIcons.h"
#include "calcsys/memory/FileInterface.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "tests/calcsys/memory/StorageTestImage.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace app_tables_settings_test {

namespace {

// Checks the shell's lookups, start and reset calls and link flags by setting global state, making
// a call and comparing the return value with what the globals and output arguments then hold.
// GoogleTest builds a fresh fixture for each test, so the rig is set up again before each body and
// the tests can overwrite running rows, settings and flags. Within a test the order matters, as
// later steps often build on the folder, item or file left by earlier ones.
class AppTablesSettingsTest : public ::testing::Test {
protected:
    ShellRig rig; // the shell and main memory reset
};

// The record is both key and result: AppLookup reads folder and subMode from it and fills in the
// rest on a match.
TEST_F(AppTablesSettingsTest, AppLookupFindsTheStripKindByFolderAndSubMode)
{
    StripKindEntry record{};
    record.folder = "@EQUA";
    record.subMode = 2;
    ASSERT_EQ(AppLookup(&record), 1);
    EXPECT_EQ(record.index, 8);
    EXPECT_EQ(record.titleMessage, 616u);
    char title[kMessageBufferBytes];
    EXPECT_NE(std::string(GetMessage(int(record.titleMessage), title)).find("Solver"), std::string::npos);
    // The icon comes from the same row as the index, here row 8.
    EXPECT_EQ(record.titleIcon, kStripTitleIcons[8]);

    // Only the first 8 bytes of the name count.
    StripKindEntry longName{};
    // This name has nine characters, so the final X is ignored and sub-mode 1 gives row 15.
    longName.folder = "@FINANCEX";
    longName.subMode = 1;
    ASSERT_EQ(AppLookup(&longName), 1);
    EXPECT_EQ(longName.index, 15);

    // "@EQUA" matched with sub-mode 2 above, so its case with 3 shows that a known folder alone is
    // not enough.
    const struct {
        const char* folder;
        std::uint16_t subMode;
    } unknown[] = {{"@NOAPP", 0}, {"@EQUA", 3}, {"@GRAPH", 2}};
    for (const auto& u : unknown) {
        StripKindEntry none{};
        none.index = 99;
        none.folder = u.folder;
        none.subMode = u.subMode;
        EXPECT_EQ(AppLookup(&none), 0) << u.folder << " " << u.subMode;
        EXPECT_EQ(none.titleIcon, kDefaultStripIcon);
        EXPECT_EQ(none.index, 99) << "nothing but the icon changes";
    }
}

TEST_F(AppTablesSettingsTest, TableCountsAndRows)
{
    EXPECT_EQ(AppCount(), 15);
    EXPECT_EQ(StripKindCount(), 17);
    int first = -1, count = -1;
    // The range starts at 0 and holds 17 rows, so 16 is the last valid row, and 17 and -1 are
    // refused below.
    EXPECT_EQ(StripKindRange(&first, &count), 17);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(count, 17);
    StripKindEntry row{};
    EXPECT_EQ(StripKindGetRow(16, &row), 1);
    EXPECT_STREQ(row.folder, "@SSHEET");
    StripKindEntry untouched{};
    EXPECT_EQ(StripKindGetRow(17, &untouched), 0);
    EXPECT_EQ(StripKindGetRow(-1, &untouched), 0);
    EXPECT_EQ(untouched.folder, nullptr);
    // Rows 3 and 5 share one entry.
    EXPECT_EQ(ApplicationTable[3].entry, ApplicationTable[5].entry);
    // Each row's index equals its position, so an index found by lookup can be used directly as a
    // row number.
    for (int r = 0; r < kStripKindCount; ++r)
        EXPECT_EQ(StripKindTable[r].index, r);
}

TEST_F(AppTablesSettingsTest, AppStartCreatesTheFolderAndSaysWhenTheRowRuns)
{
    EXPECT_EQ(AppStart(8, 0), 0);
    EXPECT_EQ(IsCurrentFolder("@EQUA"), 1);
    EXPECT_EQ(AppSelectedIndex, 8);
    // For a folder that already exists, the create call answers with this code, so it serves as
    // the existence check.
    EXPECT_EQ(McsCreateDirApi("@EQUA"), MCS_ERR_NOT_FOUND) << "the folder exists now";
    AppRunningIndex = 8;
    AppRunningSubMode = 0;
    // Moving to another folder first makes a folder change by the next AppStart visible.
    SetCurrentFolder("@OTHER");
    EXPECT_EQ(AppStart(8, 0), 3);
    EXPECT_EQ(IsCurrentFolder("@OTHER"), 1) << "a running row keeps the folder";
    EXPECT_EQ(AppStart(15, 0), 1);
    // Outside the calculator system nothing is jumped to.
    EXPECT_EQ(AppSwitchTo(1), 0);
    // AppSwitchTo returned 0, yet the current folder has still moved to that of row 1.
    EXPECT_EQ(IsCurrentFolder("@STAT"), 1);
}

TEST_F(AppTablesSettingsTest, SubModeOutsideAndInsideTheNotebook)
{
    AppRunningIndex = 3;
    AppRunningSubMode = 1;
    // The child's sub-mode, 2, differs from the running sub-mode, 1, so the results show which
    // source was read.
    AppCurrentChild = {0, 2};
    std::int32_t first = -1;
    std::uint16_t subMode = 9;
    GetAppSubMode(&first, &subMode);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(subMode, 1);
    AppRunningIndex = kNotebookApplication;
    GetAppSubMode(&first, &subMode);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(subMode, 2);
    NotebookMarkIdle();
    EXPECT_EQ(NotebookStripState, STRIP_STATE_NOTEBOOK);
}

TEST_F(AppTablesSettingsTest, SystemStartSetsItsValues)
{
    // Adding one, with wraparound in the byte cast, gives a value that differs from the default.
    SetupSetByte(SETUP_ANGLE, std::uint8_t(SetupDefault(SETUP_ANGLE) + 1));
    const complex_bcd one = [] {
        complex_bcd v{};
        std::memset(&v, 0x12, sizeof v);
        return v;
    }();
    AlphaMemory[0] = one;
    std::strcpy(UserName, "SOMEONE");
    ASSERT_EQ(SelectMessageTable(1), 1);
    LinkCableType = 3;
    LinkWakeUp = 0;
    CaptureSetting = CAPTURE_PC;
    // This item tells the two calls apart: it must survive SystemStart and be gone after
    // SystemReset.
    ASSERT_EQ(McsCreateByName("@RUNMAT", "KEEP", 4, "data"), MCS_OK);

    SystemStart();
    // The name is compared over a fixed length, so the check does not depend on a terminating
    // zero.
    EXPECT_EQ(std::string(SystemName, kSystemNameBytes), "KESMOWIN");
    EXPECT_STREQ(UserName, "");
    EXPECT_EQ(SetupGetByte(SETUP_ANGLE), SetupDefault(SETUP_ANGLE));
    EXPECT_NE(std::memcmp(&AlphaMemory[0], &one, sizeof one), 0);
    EXPECT_EQ(GetMessageTableIndex(), 0);
    EXPECT_EQ(GetIconTableIndex(), 0);
    EXPECT_EQ(LinkCableType, 0);
    EXPECT_EQ(LinkWakeUp, 1);
    EXPECT_EQ(CaptureSetting, CAPTURE_MEMORY);
    EXPECT_EQ(McsSelectByName("@RUNMAT", "KEEP", nullptr), MCS_OK) << "a start keeps main memory";

    SystemReset();
    EXPECT_NE(McsSelectByName("@RUNMAT", "KEEP", nullptr), MCS_OK) << "a reset empties main memory";
}

TEST_F(AppTablesSettingsTest, SystemResetAllFormatsTheStorageMemory)
{
    StorageTestImage image;
    ASSERT_EQ(FsFormatDevice(Fls0(), 2), 0);
    ASSERT_EQ(FsMount(), 0);
    // The path is a zero-terminated array of 16-bit units, spelled out because the width of
    // wchar_t varies between platforms.
    const std::uint16_t path[] = {'\\', '\\', 'f', 'l', 's', '0', '\\', 'A', '.', 'g', '1', 'm', 0};
    const std::int32_t size = 16;
    ASSERT_EQ(FileCreate(path, FS_CREATE_FILE, &size), 0);
    ASSERT_EQ(FileAccessFlags(path), 0xE000);
    SetAutoPowerOff(30);
    // The stored time is the setting times 120: 30 gives 3600, and the 6 found after the reset
    // gives 720.
    EXPECT_EQ(AutoPowerOffTime, 3600u);
    EXPECT_EQ(GetAutoPowerOff(), 30);

    SystemResetAll();
    // A missing file still gives a nonzero value, so callers must not treat any nonzero result as
    // existence.
    EXPECT_EQ(FileAccessFlags(path), 0x8000) << "the file is gone";
    EXPECT_EQ(AutoPowerOffTime, 720u);
    EXPECT_EQ(GetAutoPowerOff(), 6);
    EXPECT_EQ(std::string(SystemName, kSystemNameBytes), "KESMOWIN");

    // Setting 10 first moves the time away from the 720 left by the reset, so the default call has
    // something to change.
    SetAutoPowerOff(10);
    SetAutoPowerOffDefault();
    EXPECT_EQ(AutoPowerOffTime, kAutoPowerOffDefault);
}

TEST_F(AppTablesSettingsTest, TakeReceiveRequestNeedsBits64And1)
{
    // A successful take clears only bit 64: 0x49 is 64 + 8 + 1 and becomes 0x09. With either bit
    // missing, the flags stay as they were.
    const struct {
        std::uint8_t flags;
        int taken;
        std::uint8_t after;
    } cases[] = {{0x41, 1, 0x01}, {0x49, 1, 0x09}, {0x40, 0, 0x40}, {0x01, 0, 0x01}, {0x00, 0, 0x00}};
    for (const auto& c : cases) {
        LinkEventFlags = c.flags;
        EXPECT_EQ(TakeReceiveRequest(), c.taken) << int(c.flags);
        EXPECT_EQ(LinkEventFlags, c.after) << int(c.flags);
    }
}

TEST_F(AppTablesSettingsTest, ResetLinkEventFlagsKeepsThemForBit8OrTheLinkApplication)
{
    // Bit 8 keeps all the flags whatever row runs, as 0x29 and 0x48 show. Row 11 keeps them only
    // when bit 64 is set: 0x40 survives there, but 0x21 is cleared, and 0x40 is cleared under row
    // 12.
    const struct {
        std::uint8_t flags;
        std::uint16_t running;
        std::uint8_t after;
    } cases[] = {
        {0x61, 0, 0x00}, {0x29, 0, 0x29}, {0x40, 11, 0x40}, {0x40, 12, 0x00}, {0x21, 11, 0x00}, {0x48, 3, 0x48},
    };
    for (const auto& c : cases) {
        LinkEventFlags = c.flags;
        AppRunningIndex = c.running;
        ResetLinkEventFlags();
        EXPECT_EQ(LinkEventFlags, c.after) << int(c.flags) << " row " << c.running;
    }
}

TEST_F(AppTablesSettingsTest, HostAnswersWithoutBatteryCardOrAddins)
{
    EXPECT_EQ(BatteryLevel(), 0);
    EXPECT_EQ(BatteryLowCheck(0), 0);
    EXPECT_EQ(BatteryCheckForMenu(0), 0);
    EXPECT_EQ(HasSdCard(), 1);
    // The pointer starts out holding its own address, which is never null, so the null check below
    // proves that the failed call cleared it.
    const void* info = &info;
    EXPECT_EQ(GetAddinInfo(0, 0, &info), -1);
    EXPECT_EQ(info, nullptr);
}

} // namespace

}  // namespace app_tables_settings_test
