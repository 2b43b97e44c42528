// The link application: its main screen and settings, the choice of data to
// transmit, and the waits of a transmission and a reception, broken off by
// AC or ending in their error boxes.
#include "calcsys/shell/LinkApplication.h"

#include "StorageShellFixture.h"

#include "calcsys/shell/TextLine.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/SystemSettings.h"
#include "calcsys/shell/TextGrid.h"

namespace link_application_test {

namespace {
using namespace storagetest;

// Drives LinkMain with scripted key presses, then reads back the text lines, the menu bar and the
// pixels left on the screen. The settings outlive a run, so a later run in the same test can show
// what an earlier one chose. Waits are bounded in units of the poll time, taken from the rig's
// clock. Two tests go round the main screen and call the data choice and the line clearing
// directly.
constexpr std::uint32_t kPollMs = 100;
constexpr int kTransmitError = 11;
constexpr int kReceiveError = 12;

class LinkApplicationTest : public StorageShellTest {
protected:
    void SetUp() override
    {
        StorageShellTest::SetUp();
        SystemStart();
    }
    // A run that ended inside a popup leaves no F-key block behind.
    ShellRig::Run Link(const KeyScript& keys)
    {
        ClearFKeyBlock();
        return rig.RunScreen([] { return LinkMain(0, 0); }, keys);
    }
};

TEST_F(LinkApplicationTest, TheMainScreenShowsTheSettings)
{
    Link(KeyScript());
    EXPECT_EQ(ReadTextLine(1), "Communication");
    EXPECT_EQ(ReadTextLine(3), "Cable Type   :USB");
    EXPECT_EQ(ReadTextLine(4), "Wakeup       :On");
    EXPECT_EQ(ReadTextLine(5), "Capture      :Memory");
    EXPECT_EQ(ReadMenuBar(), (std::vector<std::string>{"TRAN", "RECV", "", "CABL", "WAKE", "CAPT"}));
    EXPECT_TRUE(MatchesGolden("link_main"));
}

TEST_F(LinkApplicationTest, SettingScreensSetAndLeave)
{
    Link(KeyScript().Keys("F5 F2"));
    EXPECT_EQ(ReadTextLine(4), "Wakeup       :Off");
    Link(KeyScript().Keys("F5 F1"));
    EXPECT_EQ(ReadTextLine(4), "Wakeup       :On");
    Link(KeyScript().Keys("F4 F2"));
    EXPECT_EQ(ReadTextLine(3), "Cable Type   :3pin");
    Link(KeyScript().Keys("F6 F3"));
    EXPECT_EQ(ReadTextLine(5), "Capture      :OHP");
    // EXIT leaves the setting screen without a choice, so the OHP picked in the run before must
    // still stand.
    Link(KeyScript().Keys("F6 EXIT"));
    EXPECT_EQ(ReadTextLine(5), "Capture      :OHP");
    Link(KeyScript().Press("F6"));
    EXPECT_EQ(ReadTextLine(1), "Capture Set Mode");
    EXPECT_EQ(ReadMenuBar(), (std::vector<std::string>{"Mem", "PC", "OHP", "", "", ""}));
}

TEST_F(LinkApplicationTest, WithCapturePcTheCaptureKeyDrawsNothingAndF3DoesNothing)
{
    Link(KeyScript().Keys("F6 F2"));
    EXPECT_EQ(CaptureSetting, CAPTURE_PC);
    const std::string before = VramToPbm();
    // This run draws the main screen anew before the two keys arrive, so equal pictures mean that
    // neither key changed a pixel.
    Link(KeyScript().Control(KEY_CTRL_CAPTURE).Press("F3"));
    EXPECT_EQ(VramToPbm(), before);
}

TEST_F(LinkApplicationTest, CurrentIsOfferedForMainMemoryOnlyAndKeepsTheMarks)
{
    Link(KeyScript().Keys("F1 F1"));
    EXPECT_EQ(ReadTextLine(4), "F2:Current");
    EXPECT_EQ(ReadMenuBar(), (std::vector<std::string>{"Sel", "CRNT", "", "", "", ""}));
    Link(KeyScript().Keys("F1 F2"));
    EXPECT_EQ(ReadTextLine(4), "");
    EXPECT_EQ(ReadMenuBar(), (std::vector<std::string>{"Sel", "", "", "", "", ""}));

    // SEL, mark the first row, transmit but answer No, leave; CRNT shows the mark again.
    Link(KeyScript().Keys("F1 F1 F1 F1 F6 F6 EXIT F2"));
    // The keys in turn: TRAN, main memory, Sel, SEL on the first row, Tran, F6 for No, EXIT, then
    // CRNT, which opens the list with its marks kept.
    EXPECT_EQ(ReadTextLine(1), "Main Mem");
    EXPECT_EQ(ReadMenuBar(), (std::vector<std::string>{"SEL", "All", "", "", "", "Tran"}));
    EXPECT_EQ(ReadTextLine(2).substr(0, 8), "«{E69B}");
    // SEL starts afresh.
    Link(KeyScript().Keys("F1 F1 F1 F1 F6 F6 EXIT F1"));
    // The same path ends in F1 instead of F2, and a blank now stands where the mark was.
    EXPECT_EQ(ReadTextLine(2).substr(0, 3), "« ");
}

TEST_F(LinkApplicationTest, AcDuringTheTransmissionTerminatesIt)
{
    // The pause lets 300 ms pass, well short of the 1900 ms after which an unanswered transmission
    // ends in its error box, so AC arrives while the wait still runs.
    Link(KeyScript().Keys("F1 F1 F1 F6 F1").Pause(3 * kPollMs).Press("AC"));
    EXPECT_NE(ReadTextLine(3).find(" Terminated!"), std::string::npos);
    Link(KeyScript().Keys("F1 F1 F1 F6 F1").Pause(3 * kPollMs).Keys("AC EXIT"));
    EXPECT_EQ(ReadTextLine(1), "Communication");
    // Breaking off by AC shows a message of its own and must not count as an error.
    EXPECT_EQ(ErrorBoxCount(), 0);
}

TEST_F(LinkApplicationTest, TransmitAndReceiveEndInTheirErrorBoxes)
{
    ErrorBoxResetRecord();
    const std::uint32_t start = rig.Now();
    Link(KeyScript().Keys("F1 F1 F1 F6 F1"));
    EXPECT_EQ(ErrorBoxLastError(), kTransmitError);
    EXPECT_GE(rig.Now() - start, 19 * kPollMs);
    Link(KeyScript().Press("F2"));
    EXPECT_EQ(ErrorBoxLastError(), kReceiveError);
    // The start time is not taken again, so the bound covers both waits: 19 + 3599 polls of 100
    // ms, or 361.8 seconds.
    EXPECT_GE(rig.Now() - start, (19 + 3599) * kPollMs);
    // A receive request goes to the receive step at once, and is taken once.
    ErrorBoxResetRecord();
    // With both flags set beforehand no F2 is needed: AC is the only key and already meets the
    // receive wait.
    LinkEventFlags = LINK_EVENT_RECEIVE | LINK_EVENT_REQUEST;
    Link(KeyScript().Keys("AC"));
    EXPECT_NE(ReadTextLine(3).find(" Terminated!"), std::string::npos);
    EXPECT_EQ(TakeReceiveRequest(), 0);
}

TEST_F(LinkApplicationTest, ExitAtTheStorageRootHandsBackTheFirstEntryOrNothing)
{
    SetCurrentFolder("@LINK");
    // The path starts as "x" so that the empty text expected below proves it was written, not
    // merely left alone.
    std::uint16_t path[kFilePathChars] = {'x', 0};
    FileListInit(&list, FILE_LIST_STORAGE);
    const auto choose = [&] { return LinkTransmitData(&list, 1, path); };
    ShellRig::Run run = rig.RunScreen(choose, KeyScript().Press("EXIT"));
    EXPECT_EQ(run.value, 30002);
    EXPECT_EQ(Text(path), "");
    WriteFile("A.g1m", "abc");
    WriteFile("B.g1m", "abc");
    FileListFree(&list);
    // DOWN moves off the first row before EXIT, yet the first entry's path comes back and the
    // cursor returns to 0.
    run = rig.RunScreen(choose, KeyScript().Keys("DOWN EXIT"));
    EXPECT_EQ(run.value, 30002);
    EXPECT_EQ(Text(path), "\\\\fls0\\A.g1m");
    EXPECT_EQ(list.cursor, 0);
}

TEST(ClearTextLine, BlanksOneWholeLineOnly)
{
    ShellRig rig;
    for (int line = 1; line <= 8; ++line)
        PrintAt(0, (line - 1) * 8, "XXXXXXXXXXXXXXXXXXXXX", 0, 1);
    ClearTextLine(3);
    ClearTextLine(9);
    EXPECT_EQ(ReadTextLine(2), "XXXXXXXXXXXXXXXXXXXXX");
    EXPECT_EQ(ReadTextLine(3), "");
    EXPECT_EQ(ReadTextLine(8), "XXXXXXXXXXXXXXXXXXXXX");
}

} // namespace

}  // namespace link_application_test
