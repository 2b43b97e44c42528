// Storage result messages and question popups, driven by keys on the rig:
// which box or message a storage code shows and what the caller is told,
// the keys each question takes and ignores, and the overwrite question over
// real files.
#include "calcsys/shell/KeyCodes.h"
#include "calcsys/shell/StoragePopups.h"

#include "StorageShellFixture.h"

#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/StorageCopy.h"
#include "tests/support/ScratchFolder.h"

#include <fstream>
#include <unistd.h>

namespace storage_popups_test {

namespace {
using namespace storagetest;

// What a popup gave back and which error box it showed, closed at once (an
// empty key queue outside a session hands out EXIT), and, for a message,
// its lines 2 and 3 read on the rig while it waits for its key.
struct Shown {
    int box;
    std::string lines;
    int result;
};

// Runs the popup up to two times. The first run, outside a session, gives the result and the box;
// for a message a second run with no keys stops at the open popup so that its lines can be read.
// The popup must therefore stand being run twice.
Shown ShowAndClose(ShellRig& rig, const std::function<int()>& popup, bool message)
{
    Shown shown{};
    ErrorBoxResetRecord();
    shown.result = popup();
    shown.box = ErrorBoxLastError();
    if (message) {
        EXPECT_FALSE(rig.RunScreen(popup, KeyScript()).returned);
        shown.lines = ReadTextLine(2) + ReadTextLine(3);
    }
    return shown;
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST(StoragePopups, StorageCodesShowTheirBoxOrMessage)
{
    ShellRig rig;
    struct Case {
        int code;
        int box;
        const char* message;
    } cases[] = {{-41, 39, nullptr}, {-34, 0, "Invalid Name"}, {-13, 0, "Invalid Name"}, {-3, 0, "Invalid Name"},
                 {-1, 0, "Invalid Name"}, {-33, 40, nullptr}, {-31, 40, nullptr}, {-17, 40, nullptr},
                 {-14, 38, nullptr}, {-8, 38, nullptr}, {-5, 37, nullptr}, {-99, 37, nullptr}};
    // A code with a message in the table has box 0, and one with a box has no message. -5 and -99
    // both end in box 37, and whatever was shown the result is 0.
    for (const Case& c : cases) {
        const Shown shown = ShowAndClose(rig, [&c] { return FsErrorToBox(c.code); }, c.message != nullptr);
        EXPECT_EQ(shown.box, c.box) << c.code;
        if (c.message != nullptr) {
            EXPECT_TRUE(Contains(shown.lines, c.message)) << c.code << ": " << shown.lines;
        }
        EXPECT_EQ(shown.result, 0) << c.code;
    }
    // The grid is emptied first, so seven bare line ends prove that code 0 draws nothing; its
    // result 1 sets it apart from the codes above.
    ClearVram();
    EXPECT_EQ(FsErrorToBox(0), 1);
    EXPECT_EQ(ReadTextGrid(), std::string(7, '\n'));
}

TEST(StoragePopups, CopyResultsShowTheirBoxOrMessageAndComeBack)
{
    ShellRig rig;
    const Path source = Fls("A.g1m");
    const Path folder = Fls("");
    // Unlike FsErrorToBox, the code itself comes back in each of these cases. The target matters:
    // -4 shows Fragmentation for storage but box 13 for main memory and the card, and -20 gives 37
    // for the card but 4 for main memory. -34 reads Invalid Type here, not Invalid Name.
    struct Case {
        int code;
        int target;
        int box;
        const char* message;
    } cases[] = {
        {-43, COPY_TARGET_MAIN, 43, nullptr},       {-41, COPY_TARGET_MAIN, 39, nullptr},
        {-24, COPY_TARGET_STORAGE, 37, nullptr},    {-23, COPY_TARGET_STORAGE, 37, nullptr},
        {-5, COPY_TARGET_CARD, 37, nullptr},        {-1, COPY_TARGET_MAIN, 0, "Invalid Name"},
        {-34, COPY_TARGET_MAIN, 0, "Invalid Type"}, {-16, COPY_TARGET_MAIN, 0, "Complete!"},
        {0, COPY_TARGET_STORAGE, 0, "Complete!"},   {-14, COPY_TARGET_STORAGE, 0, "Data is protected"},
        {-4, COPY_TARGET_STORAGE, 0, "Fragmentation"}, {-4, COPY_TARGET_MAIN, 13, nullptr},
        {-4, COPY_TARGET_CARD, 13, nullptr},        {-20, COPY_TARGET_CARD, 37, nullptr},
        {-20, COPY_TARGET_MAIN, 4, nullptr},        {3, COPY_TARGET_STORAGE, 4, nullptr},
    };
    for (const Case& c : cases) {
        const Shown shown = ShowAndClose(
            rig, [&] { return CopyResultMessage(c.code, source.data(), folder.data(), c.target); }, c.message != nullptr);
        EXPECT_EQ(shown.box, c.box) << c.code << " to " << c.target;
        if (c.message != nullptr) {
            EXPECT_TRUE(Contains(shown.lines, c.message)) << c.code << ": " << shown.lines;
        }
        EXPECT_EQ(shown.result, c.code) << c.code << " to " << c.target;
    }
}

TEST(StoragePopups, ChoiceTakesOnlyOneTwoExitAndQuit)
{
    ShellRig rig;
    const auto choice = [] { return ChoicePopup(660, 661, 664, 663); };
    // Each of the first three scripts puts keys that must be ignored before the one that answers.
    // Had 3, F6 or AC been taken, the result would not be kChoiceSecond.
    EXPECT_EQ(rig.RunScreen(choice, KeyScript().Keys("3 9 0 F1 F6 AC 2")).value, kChoiceSecond);
    EXPECT_EQ(rig.RunScreen(choice, KeyScript().Keys("5 1")).value, kChoiceFirst);
    EXPECT_EQ(rig.RunScreen(choice, KeyScript().Keys("F2 EXIT")).value, kPopupCancel);
    EXPECT_EQ(rig.RunScreen(choice, KeyScript().Control(30029)).value, kPopupCancel);
    rig.RunScreen(choice, KeyScript());
    // Columns 2 and 20 hold the popup's frame.
    EXPECT_EQ(ReadTextLine(2), " ?Copy to          ?");
    EXPECT_EQ(ReadTextLine(5), " ? SD Card    :[2] ?");
}

// Yes comes back as the F1 key code itself and each tested way of saying no as kPopupCancel, so a
// caller compares with KEY_CTRL_F1. AC is passed over here, as are 1 and F2.
TEST(StoragePopups, YesNoTakesF1ForYesAndF6ExitQuitForNo)
{
    ShellRig rig;
    const auto question = [] { return YesNoPopup(513, 0); };
    EXPECT_EQ(rig.RunScreen(question, KeyScript().Keys("1 AC F2 F1")).value, KEY_CTRL_F1);
    EXPECT_EQ(rig.RunScreen(question, KeyScript().Press("F6")).value, kPopupCancel);
    EXPECT_EQ(rig.RunScreen(question, KeyScript().Press("EXIT")).value, kPopupCancel);
    EXPECT_EQ(rig.RunScreen(question, KeyScript().Control(30029)).value, kPopupCancel);
    rig.RunScreen(question, KeyScript());
    EXPECT_EQ(ReadTextLine(2), " ?Already Exists   ?");
    EXPECT_EQ(ReadTextLine(4), " ?   Yes:[F1]      ?");
}

TEST(StoragePopups, OverwriteNamesTheFileCutTo12AndBlocksTheFunctionKeys)
{
    ShellRig rig;
    // A menu whose F1 would hand out a character, were the keys not blocked.
    const MenuRecord menu = {{{1, MENU_ACTION_CHARACTER, 'Q'}}};
    RegisterMenu(0, &menu);
    PushMenu(0);
    // Thirteen characters, one more than the popup shows: M is cut off and the brackets hold
    // ABCDEFGHIJKL.
    const Path name = P16("ABCDEFGHIJKLM");
    const std::int8_t before = GetFKeyBlock();
    // The second argument decides whether AC is an answer: with 1 it returns KEY_CTRL_AC, with 0
    // it is passed over like 7 and the popup waits on for F6.
    const auto stopping = [&] { return OverwritePopup(name.data(), 1); };
    const auto plain = [&] { return OverwritePopup(name.data(), 0); };
    rig.RunScreen(stopping, KeyScript());
    EXPECT_EQ(ReadTextLine(2), " ?[ABCDEFGHIJKL]   ?");
    EXPECT_EQ(ReadTextLine(4), " ?Overwrite OK?    ?");
    EXPECT_EQ(ReadTextLine(6), " ?   No :[F6]      ?");
    EXPECT_NE(GetFKeyBlock(), 0);
    // Drops the block that the run ended inside the popup left set, which the next popup would
    // otherwise find in place; the menu is then set up again.
    FunctionKeyMenusReset();
    RegisterMenu(0, &menu);
    PushMenu(0);
    EXPECT_EQ(rig.RunScreen(stopping, KeyScript().Press("F1")).value, KEY_CTRL_F1);
    // After an answer the block is back at the value it had before the first popup.
    EXPECT_EQ(GetFKeyBlock(), before);
    EXPECT_EQ(rig.RunScreen(stopping, KeyScript().Press("AC")).value, KEY_CTRL_AC);
    EXPECT_EQ(rig.RunScreen(plain, KeyScript().Keys("AC 7 F6")).value, kPopupCancel);
    EXPECT_EQ(rig.RunScreen(plain, KeyScript().Press("EXIT")).value, kPopupCancel);
}

TEST(StoragePopups, TheCardAnswersCardError)
{
    ShellRig rig;
    ErrorBoxResetRecord();
    const ShellRig::Run run = rig.RunScreen([] { return SdCardCheck(1); }, KeyScript().Press("EXIT"));
    EXPECT_EQ(run.value, 37);
    EXPECT_EQ(ErrorBoxLastError(), 37);
}

TEST(StoragePopups, CopyTargetJoinsFolderAndNameButNeverNamesAHostFile)
{
    struct Case {
        const char* folder;
        const char* source;
        const char* target;
    } cases[] = {
        {"\\\\fls0\\T\\", "\\\\fls0\\A.g1m", "\\\\fls0\\T\\A.g1m"},
        {"\\\\fls0\\B.g1m", "\\\\fls0\\A.g1m", "\\\\fls0\\B.g1m"},
        {"", "\\\\fls0\\F\\A.g1m", "A.g1m"},
        {"", "\\\\fls0\\/tmp/x.g1m", ""},
        {"/tmp/", "\\\\fls0\\A.g1m", ""},
    };
    // A folder ending in a backslash gets the source's last name; without one it is the whole
    // target, as B.g1m shows. An empty folder leaves the bare name. The name is what follows the
    // last backslash, so in the fourth case it is /tmp/x.g1m, and like the folder /tmp/ it gives
    // an empty target.
    for (const Case& c : cases) {
        // Not preset, so the function has to write a terminated string even when it refuses the
        // target.
        std::uint16_t target[kFilePathChars];
        CopyTargetPath(P16(c.folder).data(), P16(c.source).data(), target);
        EXPECT_EQ(Text(target), c.target) << c.folder << " + " << c.source;
    }
}

TEST(StoragePopups, OverwriteOfAHostLookingNameDeletesNoHostFile)
{
    ShellRig rig;
    ScratchFolder scratch;
    const std::string host = scratch.File("keep.g1m").GetString();
    std::ofstream(host) << "kept";
    // A foreign image's entry named by a host path, copied to the SD card
    // (an empty target folder) and answered F1 at the overwrite question.
    const Path source = P16("\\\\fls0\\" + host);
    // With an empty folder the target would be the bare host path, and F1 would delete that file
    // if the path were not refused.
    const Path noFolder = P16("");
    ErrorBoxResetRecord();
    const ShellRig::Run run = rig.RunScreen(
        [&] { return CopyResultMessage(-13, source.data(), noFolder.data(), COPY_TARGET_CARD); },
        KeyScript().Press("F1").Press("EXIT"));
    EXPECT_NE(run.value, 0); // not "copy again": nothing was deleted
    EXPECT_EQ(access(host.c_str(), F_OK), 0);
}

// The overwrite question of a storage copy over real files.
class OverwriteTest : public StorageShellTest {
protected:
    void SetUp() override
    {
        StorageShellTest::SetUp();
        MakeFolder("T");
        WriteFile("A.g1m", "new data");
        WriteFile("T\\A.g1m", "old");
    }
    // One copy into T with its result handled, as the copy of marked files does it.
    int CopyIntoT()
    {
        // An existing target is not overwritten: the copy stops with -13, and that code makes
        // CopyResultMessage ask the question. The answer comes back as 0 for copy again, -13 for
        // skip, or another code that ends the copy.
        const int code = StorageFileCopy(target.data(), source.data());
        EXPECT_EQ(code, -13);
        return CopyResultMessage(code, source.data(), target.data(), COPY_TARGET_STORAGE);
    }
    const Path source = Fls("A.g1m");
    const Path target = Fls("T\\");
};

TEST_F(OverwriteTest, F1DeletesTheOldFileSoTheCopyRunsAgain)
{
    const ShellRig::Run run = rig.RunScreen([this] { return CopyIntoT(); }, KeyScript().Press("F1"));
    // F1 only removes the old file; 0 asks the caller to copy again, which the test does itself
    // with the second StorageFileCopy.
    EXPECT_EQ(run.value, 0);
    EXPECT_FALSE(Exists("T\\A.g1m"));
    EXPECT_EQ(StorageFileCopy(target.data(), source.data()), 0);
    EXPECT_EQ(ReadFile("T\\A.g1m"), "new data");
    EXPECT_EQ(ReadFile("A.g1m"), "new data");
}

TEST_F(OverwriteTest, F6SkipsAndAcStopsWithTheBreakBox)
{
    // Skipping hands back the same -13, while AC shows box 1, which EXIT closes, and returns 1.
    EXPECT_EQ(rig.RunScreen([this] { return CopyIntoT(); }, KeyScript().Press("F6")).value, -13);
    EXPECT_EQ(ReadFile("T\\A.g1m"), "old");
    ErrorBoxResetRecord();
    EXPECT_EQ(rig.RunScreen([this] { return CopyIntoT(); }, KeyScript().Press("AC").Press("EXIT")).value, 1);
    EXPECT_EQ(ErrorBoxLastError(), 1);
    EXPECT_EQ(ReadFile("T\\A.g1m"), "old");
}

TEST_F(OverwriteTest, F1OnATargetThatCannotGoShowsTheMemoryBoxAndKeepsIt)
{
    // An open file cannot be deleted: the copy ends and the old file stays.
    const Path old = Fls("T\\A.g1m");
    // Held open across the popup so that the deletion fails after F1. The result is then 4 and not
    // 0, or the caller would repeat the copy against a file that is still there.
    const std::int32_t held = FileOpen(old.data());
    ASSERT_GE(held, 0);
    ErrorBoxResetRecord();
    const ShellRig::Run run = rig.RunScreen(
        [this] { return CopyResultMessage(-13, source.data(), target.data(), COPY_TARGET_STORAGE); },
        KeyScript().Press("F1").Press("EXIT"));
    FileClose(held);
    EXPECT_EQ(run.value, 4);
    EXPECT_EQ(ErrorBoxLastError(), 4);
    EXPECT_EQ(ReadFile("T\\A.g1m"), "old");
}

TEST_F(OverwriteTest, CopyOntoItselfIsRefusedAsProtectedAndKeepsTheFile)
{
    // The root folder joined with A.g1m names the source itself. The overwrite question must not
    // appear, since F1 there would delete the only copy; the message is the one that -14 gives for
    // storage.
    const Path root = Fls("");
    const ShellRig::Run run = rig.RunScreen(
        [&] {
            const int code = StorageFileCopy(root.data(), source.data());
            return CopyResultMessage(code, source.data(), root.data(), COPY_TARGET_STORAGE);
        },
        KeyScript());
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(ReadTextLine(3), " ?Data is protected?");
    EXPECT_EQ(ReadFile("A.g1m"), "new data");
}

} // namespace

}  // namespace storage_popups_test
