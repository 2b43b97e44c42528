// The reset screens through the rig: what each reset clears and keeps in the
// system state, main memory and a small storage image; the pages and their
// bars; the confirmation; and a failed storage step reported in place of
// "Reset!".
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/StorageDevice.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/MessageTables.h"
#include "calcsys/shell/SystemSettings.h"
#include "calcsys/shell/system/SystemManager.h"
#include "tests/calcsys/shell/StorageShellFixture.h"
#include "tests/support/ShellRig.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace reset_screens_test {

namespace {

using namespace storagetest;

// Files of the storage image: the add-ins and their folder, data files and
// a folder that only data files fill.
const char* const kAddins[] = {"ADD.g1a", "LANG.G1L", "ICON.g1n", "KEEP\\IN.g1a"};
const char* const kDataFiles[] = {"DATA.g1m", "NOEXT", "MIRTWORK.tmp", "SHORT.g1", "GONE\\X.g1m"};

class ResetScreensTest : public StorageShellTest {
protected:
    void SetUp() override
    {
        StorageShellTest::SetUp();
        MakeFolder("KEEP");
        MakeFolder("GONE");
        for (const char* name : kAddins)
            WriteFile(name, "add-in");
        for (const char* name : kDataFiles)
            if (std::string(name) != "MIRTWORK.tmp")
                WriteFile(name, "data");
        ASSERT_EQ(FileWorkOpen(), 0); // the notebook's work file
        SetState();
    }

    // State that a system start puts back.
    static void SetState()
    {
        SetupSet(SETUP_ANGLE, (SetupDefault(SETUP_ANGLE) + 1) % 3);
        complex_bcd five{};
        TextToValue("5", &five.re);
        AlphaSet('A', &five);
        std::strcpy(UserName, "KEPT");
        LinkCableType = 1;
        SelectMessageTable(2);
        AutoPowerOffTime = 7200;
        const std::uint8_t data[12] = {1};
        McsDeleteByKind(MCS_KIND_KIND3, "ITEM");
        ASSERT_EQ(McsCreateByKind(MCS_KIND_KIND3, "ITEM", sizeof data, data), MCS_OK);
    }

    static bool ItemExists()
    {
        std::uint32_t size = 0;
        return McsSelectByKind(MCS_KIND_KIND3, "ITEM", &size) == MCS_OK;
    }
    static bool LetterSet()
    {
        complex_bcd value{};
        AlphaGet('A', &value);
        return value.re.b[0] != 0 || value.re.b[1] != 0;
    }
    static std::vector<std::string> Present(const char* const* names, std::size_t count)
    {
        std::vector<std::string> present;
        for (std::size_t k = 0; k < count; ++k)
            if (Exists(names[k]))
                present.push_back(names[k]);
        return present;
    }
    ShellRig::Run Confirm(int code, const KeyScript& keys)
    {
        return rig.RunScreen([code] { ResetConfirm(code); return 0; }, keys);
    }
};

std::vector<std::string> All(const char* const* names, std::size_t count)
{
    return std::vector<std::string>(names, names + count);
}

TEST_F(ResetScreensTest, EachResetClearsItsShareAndKeepsTheRest)
{
    const std::vector<std::string> addins = All(kAddins, 4);
    const std::vector<std::string> data = All(kDataFiles, 5);
    const std::vector<std::string> none;
    const struct {
        int code;
        bool setup, main, storageFormatted, powerOff;
        std::vector<std::string> addinsLeft, dataLeft;
        bool keepFolder, goneFolder;
    } cases[] = {
        {RESET_SETUP, true, false, false, false, addins, data, true, true},
        {RESET_MAIN, true, true, false, false, addins, data, true, true},
        // The add-in reset deletes names without a three-character extension.
        {RESET_ADDIN, false, false, false, false, none, {"DATA.g1m", "MIRTWORK.tmp", "GONE\\X.g1m"}, false, true},
        {RESET_STORAGE, false, false, false, false, addins, none, true, false},
        {RESET_ADDIN_AND_STORAGE, false, false, true, false, none, none, false, false},
        {RESET_MAIN_AND_STORAGE, true, true, false, false, addins, none, true, false},
        {RESET_ALL, true, true, true, true, none, none, false, false},
        {RESET_CARD, false, false, false, false, addins, data, true, true},
    };
    const std::vector<std::uint8_t> before = image.Bytes();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        image.SetBytes(before);
        ASSERT_EQ(FsMount(), 0);
        SetState();
        ErrorBoxResetRecord();
        const ShellRig::Run run = Confirm(c.code, KeyScript().Keys("F1 EXIT"));
        EXPECT_TRUE(run.returned);
        EXPECT_EQ(SetupGet(SETUP_ANGLE) == SetupDefault(SETUP_ANGLE), c.setup);
        EXPECT_EQ(!LetterSet(), c.main);
        EXPECT_EQ(!ItemExists(), c.main);
        EXPECT_EQ(std::string(UserName).empty(), c.main);
        EXPECT_EQ(LinkCableType == 0, c.main);
        EXPECT_EQ(GetMessageTableIndex() == 0, c.main);
        EXPECT_EQ(AutoPowerOffTime, c.powerOff ? 720u : 7200u);
        EXPECT_EQ(Present(kAddins, 4), c.addinsLeft);
        EXPECT_EQ(Present(kDataFiles, 5), c.dataLeft);
        EXPECT_EQ(Exists("KEEP"), c.keepFolder);
        EXPECT_EQ(Exists("GONE"), c.goneFolder);
        EXPECT_EQ(ErrorBoxLastError(), c.code == RESET_CARD ? 40 : 0);
        if (c.storageFormatted) {
            EXPECT_EQ(ReadFile("DATA.g1m"), "");
        }
    }
}

TEST_F(ResetScreensTest, TheQuestionNamesTheResetAndF6ChangesNothing)
{
    ShellRig::Run run = Confirm(RESET_MAIN_AND_STORAGE, KeyScript());
    EXPECT_FALSE(run.returned);
    const std::string grid = ReadTextGrid();
    EXPECT_NE(grid.find("Reset OK?"), std::string::npos) << grid;
    EXPECT_NE(grid.find("Main Memories"), std::string::npos) << grid;
    EXPECT_NE(grid.find("Storage Memories"), std::string::npos) << grid;
    run = Confirm(RESET_MAIN_AND_STORAGE, KeyScript().Keys("EXE F2 F6"));
    EXPECT_TRUE(run.returned);
    EXPECT_STREQ(UserName, "KEPT");
    EXPECT_TRUE(Exists("DATA.g1m"));
    // F1 resets and the popup says so until EXIT.
    run = Confirm(RESET_SETUP, KeyScript().Press("F1"));
    EXPECT_FALSE(run.returned);
    EXPECT_NE(ReadTextGrid().find("Reset!"), std::string::npos);
}

TEST_F(ResetScreensTest, TheBarFollowsThePage)
{
    ShellRig::Run run = rig.RunScreen([] { ResetScreen(); return 0; }, KeyScript());
    EXPECT_EQ(ReadMenuBar(), (std::vector<std::string>{"STUP", "MEM", "ADD", "STOR", "A&S", ">"}));
    EXPECT_TRUE(MatchesGolden("reset_page_1"));
    run = rig.RunScreen([] { ResetScreen(); return 0; }, KeyScript().Press("F6"));
    EXPECT_EQ(ReadTextGrid().substr(0, 82), "*****   RESET   *****\nF1:Main&Storage\nF2:Initialize All\nF3:SD Card\n\n\nF6:Next Page\n");
    EXPECT_EQ(ReadMenuBar(), (std::vector<std::string>{"M&S", "ALL", "SD", "", "", ">"}));
    // SD shows No Card; F6 goes back to page 1; EXIT leaves.
    run = rig.RunScreen([] { ResetScreen(); return 0; }, KeyScript().Keys("F6 F3 EXIT F6 EXIT"));
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(ErrorBoxLastError(), 40);
    EXPECT_EQ(ReadTextLine(2), "F1:Setup Data");
    EXPECT_TRUE(Exists("DATA.g1m"));
    // A choice on a page runs its confirmation.
    run = rig.RunScreen([] { ResetScreen(); return 0; }, KeyScript().Keys("F4 F1 EXIT SHIFT EXIT"));
    EXPECT_TRUE(run.returned);
    EXPECT_FALSE(Exists("DATA.g1m"));
    EXPECT_TRUE(Exists("ADD.g1a"));
}

// A session that ends while the screen waits for a key, on either page,
// unwinds it with its menu context: any number of such runs leave the menu
// stack as the first left it.
TEST_F(ResetScreensTest, ARunEndingWhileTheScreenWaitsLeavesNoMenuEntry)
{
    int first = -1;
    for (int run = 0; run < 40; ++run) {
        EXPECT_FALSE(rig.RunScreen([] { ResetScreen(); return 0; }, KeyScript().Keys(run % 2 == 0 ? "" : "F6")).returned);
        if (first < 0)
            first = MenuStackDepth();
        ASSERT_EQ(MenuStackDepth(), first) << "run " << run;
    }
}

TEST_F(ResetScreensTest, StorageDeletionReportsWhatItKept)
{
    EXPECT_EQ(DeleteStorageTree(Fls("GONE").data() , DELETE_DATA_FILES), 0);
    EXPECT_FALSE(Exists("GONE\\X.g1m"));
    EXPECT_EQ(DeleteStorageTree(Fls("KEEP").data(), DELETE_DATA_FILES), 1);
    EXPECT_EQ(DeleteStorageFiles(DELETE_ADDINS), 0);
    EXPECT_FALSE(Exists("KEEP"));
    EXPECT_TRUE(Exists("MIRTWORK.tmp"));
    // A path longer than the file interface takes is refused, not searched.
    EXPECT_LT(DeleteStorageTree(Fls(std::string(300, 'L')).data(), DELETE_DATA_FILES), 0);
    const struct {
        const char* extension;
        bool addin;
    } cases[] = {{"g1a", true}, {"G1L", true}, {"g1N", true}, {"g1m", false}, {"g1", false}, {"g1aa", false}, {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsAddInExtension(P16(c.extension).data()), c.addin) << c.extension;
}

// The image behind a descriptor that can read it but not write it.
class ReadOnlyImage {
public:
    explicit ReadOnlyImage(const StorageTestImage& image)
        : fd_(open(("/proc/self/fd/" + std::to_string(image.Descriptor())).c_str(), O_RDONLY)), writable_(image.Descriptor())
    {
        FlashSetImageDescriptor(fd_);
    }
    ~ReadOnlyImage()
    {
        FlashSetImageDescriptor(writable_);
        close(fd_);
    }

private:
    int fd_;
    int writable_;
};

TEST_F(ResetScreensTest, AFailedOptimisationOrFormatShowsMemoryErrorNotReset)
{
    // Only add-ins are left and one deleted file waits for the optimisation,
    // so the storage reset deletes nothing and then has to write.
    for (const char* name : kDataFiles)
        ASSERT_EQ(FileDelete(Fls(name).data()), 0) << name;
    ASSERT_EQ(FileDelete(Fls("GONE").data()), 0);
    for (int code : {RESET_STORAGE, RESET_ADDIN_AND_STORAGE}) {
        SCOPED_TRACE(code);
        ErrorBoxResetRecord();
        {
            ReadOnlyImage readOnly(image);
            const ShellRig::Run run = Confirm(code, KeyScript().Press("F1"));
            EXPECT_FALSE(run.returned);
        }
        EXPECT_EQ(ErrorBoxLastError(), 4);
        EXPECT_EQ(ReadTextGrid().find("Reset!"), std::string::npos) << ReadTextGrid();
        ASSERT_EQ(FsMount(), 0);
        EXPECT_TRUE(Exists("ADD.g1a"));
    }
    // With the image writable again the same reset reports success.
    ErrorBoxResetRecord();
    Confirm(RESET_STORAGE, KeyScript().Press("F1"));
    EXPECT_EQ(ErrorBoxLastError(), 0);
    EXPECT_NE(ReadTextGrid().find("Reset!"), std::string::npos);
}

TEST_F(ResetScreensTest, AFailedDeletionShowsItsBoxNotReset)
{
    // The data files are there to delete, but the image cannot be written.
    ErrorBoxResetRecord();
    {
        ReadOnlyImage readOnly(image);
        const ShellRig::Run run = Confirm(RESET_STORAGE, KeyScript().Press("F1"));
        EXPECT_FALSE(run.returned);
        EXPECT_LT(DeleteStorageFiles(DELETE_DATA_FILES), 0);
    }
    EXPECT_EQ(ErrorBoxLastError(), 40); // the storage popups' box for a failed read or write
    EXPECT_EQ(ReadTextGrid().find("Reset!"), std::string::npos) << ReadTextGrid();
    ASSERT_EQ(FsMount(), 0);
    EXPECT_TRUE(Exists("ADD.g1a"));
    EXPECT_EQ(ReadFile("DATA.g1m"), "data");
}

} // namespace

}  // namespace reset_screens_test
