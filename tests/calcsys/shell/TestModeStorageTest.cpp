// The hidden test mode's storage tests and its display, message and popup
// tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calcsys/memory/FileInterface.h"
#include "calcsys/memory/McsArena.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/StorageFiles.h"
#include "calcsys/memory/StorageRecord.h"
#include "calcsys/memory/StorageVolume.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/testmode/TestMode.h"
#include "calcsys/shell/testmode/TestModeScreen.h"
#include "tests/calcsys/memory/StorageTestImage.h"
#include "tests/support/ShellRig.h"

namespace test_mode_storage_test {

namespace {

constexpr int kMemoryError = 4;

std::vector<std::uint16_t> Path(const std::string& text)
{
    std::vector<std::uint16_t> path(text.begin(), text.end());
    path.push_back(0);
    return path;
}

bool TestFileExists(int n)
{
    std::uint16_t path[64];
    TestFilePath(path, n);
    FsEntryInfo info{};
    return FileGetInfo(path, &info) >= 0;
}

std::int32_t FileSizeOf(const std::string& text)
{
    const std::int32_t handle = FileOpen(Path(text).data());
    if (handle < 0)
        return handle;
    const std::int32_t size = FileSize(handle);
    FileClose(handle);
    return size;
}

class TestModeStorageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(FsFormatDevice(Fls0(), 2), 0);
        ASSERT_EQ(FsMount(), 0);
    }

    // Fills the storage memory with one large file, so that only a few
    // numbered test files still fit.
    void FillAlmost(std::uint32_t leave)
    {
        std::uint32_t free = 0;
        ASSERT_EQ(FsFreeBytes(Fls0(), &free), 0);
        ASSERT_GT(free, leave);
        const std::int32_t size = static_cast<std::int32_t>(free - leave);
        ASSERT_GE(FileCreate(Path("\\\\fls0\\BIG.bin").data(), FS_CREATE_FILE, &size), 0);
    }

    StorageTestImage image;
    ShellRig rig;
};

TEST(TestModeTables, NumberedPathsAndThePatternTable)
{
    std::uint16_t path[64];
    TestFilePath(path, 2034);
    EXPECT_EQ(std::vector<std::uint16_t>(path, path + FsNameLength(path) + 1), Path("\\\\fls0\\Z07F2.g1e"));
    TestFilePath(path, 1);
    EXPECT_EQ(std::vector<std::uint16_t>(path, path + FsNameLength(path) + 1), Path("\\\\fls0\\Z0001.g1e"));

    using S = TestPatternStep;
    struct Expected {
        char key;
        bool busy;
        std::vector<S> steps;
    };
    const std::vector<Expected> table = {
        {'0', false, {{S::Make, 1, 2034, 1}, {S::Delete, 1, 1, 1}}},
        {'1', false, {{S::Make, 1, 2034, 1}, {S::Delete, 1011, 1011, 1}}},
        {'2', false, {{S::Make, 1, 2034, 1}, {S::Delete, 1012, 1012, 1}}},
        {'3', false, {{S::Make, 1, 2034, 1}, {S::Delete, 2034, 2034, 1}}},
        {'4', false, {{S::Make, 1, 2034, 1}, {S::Delete, 1, 2033, 2}}},
        {'5', false, {{S::Make, 1, 2034, 1}, {S::Delete, 2, 2034, 2}}},
        {'6', false, {{S::Make, 1, 2034, 1}, {S::Delete, 1, 1011, 1}}},
        {'7', false, {{S::Make, 1, 2034, 1}, {S::Delete, 1012, 2034, 1}}},
        {'8', true, {{S::WorkFile, 0, 0, 0}, {S::Create, 1, 2033, 1}}},
        {'9', true, {{S::Create, 1, 2033, 1}, {S::WorkFile, 0, 0, 0}}},
        {'A', true, {{S::Create, 1, 1009, 1}, {S::WorkFile, 0, 0, 0}, {S::Create, 1011, 2033, 1}}},
        {'B', true, {{S::Create, 1, 1011, 1}, {S::WorkFile, 0, 0, 0}, {S::Create, 1012, 2033, 1}}},
        {'Z', false, {{S::Make, 1, 1012, 1}, {S::Delete, 1012, 1012, 1}}},
    };
    for (const Expected& e : table) {
        const TestPattern* p = FindTestPattern(e.key);
        ASSERT_NE(p, nullptr) << e.key;
        EXPECT_EQ(p->busy, e.busy) << e.key;
        for (std::size_t i = 0; i < 3; ++i) {
            const S want = i < e.steps.size() ? e.steps[i] : S{S::None, 0, 0, 0};
            EXPECT_EQ(p->steps[i].kind, want.kind) << e.key << " step " << i;
            if (want.kind == S::None)
                continue;
            EXPECT_EQ(p->steps[i].first, want.first) << e.key << " step " << i;
            EXPECT_EQ(p->steps[i].last, want.last) << e.key << " step " << i;
            EXPECT_EQ(p->steps[i].step, want.step) << e.key << " step " << i;
        }
    }
    for (const int other : {'C', 'X', 'Y', '#'})
        EXPECT_EQ(FindTestPattern(other), nullptr) << char(other);
}

TEST_F(TestModeStorageTest, MakeFreeFile)
{
    // Size 0 asks for no name and creates nothing.
    ShellRig::Run run = rig.RunScreen([] { MakeFreeFile(); return 0; }, KeyScript().Keys("0 EXE"));
    ASSERT_TRUE(run.returned);
    // A size and a name: a .tst file of that size.
    run = rig.RunScreen([] { MakeFreeFile(); return 0; },
                        KeyScript().Keys("1 0 0 EXE").Chars("FREE1").Keys("EXE EXIT"));
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(run.keysLeft, 0);
    EXPECT_EQ(FileSizeOf("\\\\fls0\\FREE1.tst"), 100);
    // A size that does not fit: box 999.
    ErrorBoxResetRecord();
    run = rig.RunScreen([] { MakeFreeFile(); return 0; },
                        KeyScript().Keys("9 9 9 9 9 9 9 EXE").Chars("HUGE").Keys("EXE EXIT"));
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(ErrorBoxLastError(), 999);
    EXPECT_LT(FileSizeOf("\\\\fls0\\HUGE.tst"), 0);
}

TEST_F(TestModeStorageTest, MakeSomeFilesStopsAtTheFirstNumberThatFails)
{
    FillAlmost(0x10000 + 1000);
    ErrorBoxResetRecord();
    const ShellRig::Run run = rig.RunScreen([] { MakeSomeFiles(); return 0; }, KeyScript().Keys("3 0 0 0 EXE EXIT"));
    ASSERT_TRUE(run.returned);
    const int failed = ErrorBoxLastError();
    ASSERT_GT(failed, 1);
    ASSERT_LT(failed, 3000);
    EXPECT_EQ(ErrorBoxCount(), 1);
    EXPECT_TRUE(TestFileExists(failed - 1));
    EXPECT_FALSE(TestFileExists(failed));
    EXPECT_FALSE(TestFileExists(failed + 1));
}

TEST_F(TestModeStorageTest, PatternsRunEndToEndOnANearlyFullMemory)
{
    FillAlmost(0x10000 + 1000);
    ErrorBoxResetRecord();
    // Pattern 0: the run of creations ends at the first failure, then file 1 goes.
    ShellRig::Run run = rig.RunScreen([] { OptimizeCheckMenu(); return 0; }, KeyScript().Keys("0 EXIT EXIT"));
    ASSERT_TRUE(run.returned);
    const int failed = ErrorBoxLastError();
    ASSERT_GT(failed, 2);
    EXPECT_FALSE(TestFileExists(1));
    EXPECT_TRUE(TestFileExists(2));
    EXPECT_TRUE(TestFileExists(failed - 1));
    // Pattern Z on top: its creations fail at once (file 1 fits again, then
    // the next number is there already), and file 1012 cannot be deleted.
    ErrorBoxResetRecord();
    run = rig.RunScreen([] { OptimizeCheckMenu(); return 0; }, KeyScript().Keys("ALPHA").Chars("Z").Keys("EXIT EXIT EXIT"));
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(ErrorBoxLastError(), kMemoryError);
    // X: the file system check passes.
    run = rig.RunScreen([] { OptimizeCheckMenu(); return 0; }, KeyScript().Chars("X"));
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(ReadTextLine(7), "Complete! Press EXIT");
}

TEST_F(TestModeStorageTest, EraseLoopEndsAtBreakAndNeverErasesLiveData)
{
    ASSERT_EQ(FsSectorIsFree(kEraseSector), 1);
    ShellRig::Run run = rig.RunScreen([] { EraseLoop(); return 0; }, KeyScript().Press("AC"));
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(run.keysLeft, 0);
    // Without a key the round limit ends it.
    run = rig.RunScreen([] { EraseLoop(); return 0; }, KeyScript());
    ASSERT_TRUE(run.returned);

    // Fill the memory until sector 20 holds file data.
    int files = 0;
    for (; files < 24 && FsSectorIsFree(kEraseSector) == 1; ++files) {
        const std::int32_t size = 0xF000;
        ASSERT_GE(FileCreate(Path("\\\\fls0\\F" + std::to_string(files) + ".bin").data(), FS_CREATE_FILE, &size), 0);
    }
    ASSERT_EQ(FsSectorIsFree(kEraseSector), 0);
    const std::vector<std::uint8_t> before = image.Bytes();
    ErrorBoxResetRecord();
    run = rig.RunScreen([] { EraseLoop(); return 0; }, KeyScript().Press("EXIT"));
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(ErrorBoxLastError(), kMemoryError);
    EXPECT_TRUE(image.Bytes() == before);
    EXPECT_EQ(FsCheck(), 0);
}

TEST_F(TestModeStorageTest, SectorsOfAnUnfinishedOptimisationAreNotFree)
{
    // The spare, and a sector that received a new assignment while an
    // optimisation copied live data into it, hold data though unassigned.
    EXPECT_EQ(FsSectorIsFree(1), 0);
    ASSERT_EQ(FsSectorIsFree(kEraseSector), 1);
    ASSERT_EQ(FsWriteRecordField(kEraseSector, FS_SECTOR_SPARE, 0x00000003, 4), 0);
    EXPECT_EQ(FsSectorIsFree(kEraseSector), 0);
    EXPECT_EQ(FsSectorIsFree(-1), 0);
    EXPECT_EQ(FsSectorIsFree(25), 0);
}

TEST_F(TestModeStorageTest, MessageCheckKeepsItsNumberInLangNo)
{
    // "LangNo" lives in the running application's folder.
    ASSERT_EQ(McsCreateDir("@TESTAPP", nullptr), MCS_CORE_OK);
    SetCurrentFolder("@TESTAPP");
    const char* folder = "@TESTAPP";
    std::uint32_t size = 0;
    ASSERT_NE(McsSelectByName(folder, "LangNo", &size), MCS_OK);
    // Without the item: message 0, and the item made.
    ShellRig::Run run = rig.RunScreen([] { MessageCheck(); return 0; }, KeyScript().Press("EXIT"));
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(McsSelectByName(folder, "LangNo", &size), MCS_OK);
    EXPECT_EQ(LoadLangNo(), 0);
    // A typed number.
    run = rig.RunScreen([] { MessageCheck(); return 0; }, KeyScript().Keys("4 2 EXE EXIT"));
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(LoadLangNo(), 42);
    run = rig.RunScreen([] { MessageCheck(); return 0; }, KeyScript().Keys("DOWN UP UP EXIT"));
    EXPECT_EQ(LoadLangNo(), 41);
    // The last number stays.
    SaveLangNo(32767);
    run = rig.RunScreen([] { MessageCheck(); return 0; }, KeyScript().Keys("DOWN EXIT"));
    EXPECT_EQ(LoadLangNo(), 32767);
    SaveLangNo(0);
    run = rig.RunScreen([] { MessageCheck(); return 0; }, KeyScript().Keys("UP"));
    EXPECT_EQ(LoadLangNo(), 0);
    EXPECT_EQ(ReadTextLine(7), "LangNo>0");
    // Each language's line is a reversed bar with the message over it.
    std::string reversed = "######";
    for (int row = 1; row < 8; ++row)
        reversed += "\n######";
    for (const int line : {2, 6})
        EXPECT_EQ(Pixels(120, 8 * (line - 1), 6, 8), reversed) << line;
    EXPECT_NE(ReadTextLine(2), "");
}

TEST_F(TestModeStorageTest, CharacterTablePagesLeaveTheLeadBytesEmpty)
{
    rig.RunScreen([] { CharacterCodeTable(); return 0; }, KeyScript());
    EXPECT_TRUE(MatchesGolden("testmode_characters"));
    // 0xE5 and 0xE6 (column 15, lines 6 and 7) and 0xF7 (column 16, line 8)
    // are lead bytes: their cells stay blank, while 'A' (column 5, line 2) is drawn.
    std::string blank = "......";
    for (int row = 1; row < 8; ++row)
        blank += "\n......";
    EXPECT_EQ(Pixels(84, 40, 6, 8), blank);
    EXPECT_EQ(Pixels(84, 48, 6, 8), blank);
    EXPECT_EQ(Pixels(90, 56, 6, 8), blank);
    EXPECT_NE(Pixels(24, 8, 6, 8), blank);
    const std::string line2 = ReadTextLine(2);
    EXPECT_EQ(line2.substr(line2.size() - 4), "00**");
    rig.RunScreen([] { MiniCharacterTable(); return 0; }, KeyScript());
    EXPECT_TRUE(MatchesGolden("testmode_mini_characters"));
}

TEST_F(TestModeStorageTest, PopupTestsKeepTheirValuesInInpDat)
{
    // Test 3 stores its number in the record's first word.
    ShellRig::Run run = rig.RunScreen([] { PopupTestMenu(); return 0; }, KeyScript().Keys("3 1 2 3 4 EXE EXIT"));
    ASSERT_TRUE(run.returned);
    InpDatRecord record{};
    LoadInpDat(&record);
    EXPECT_EQ(record.words[0], 1234u);
    // Test 6 keeps its edited value for the next run.
    run = rig.RunScreen([] { PopupTestMenu(); return 0; }, KeyScript().Keys("6 7 EXE EXIT EXIT"));
    ASSERT_TRUE(run.returned);
    LoadInpDat(&record);
    EXPECT_EQ(record.value.re.b[0], 0x10);
    EXPECT_EQ(record.value.re.b[1], 0x07);
    EXPECT_EQ(record.words[0], 1234u);
    rig.RunScreen([] { PopupTestMenu(); return 0; }, KeyScript().Keys("6"));
    EXPECT_NE(ReadTextLine(6).find('7'), std::string::npos);
}

TEST_F(TestModeStorageTest, DiagnosticMenuOpensTheSetupScreenForAllItems)
{
    rig.RunScreen([] { DiagnosticMenu(); return 0; }, KeyScript().Keys("4"));
    EXPECT_NE(ReadTextGrid().find("Mode"), std::string::npos) << ReadTextGrid();
}

} // namespace

}  // namespace test_mode_storage_test
