// The shell test rig itself: scripted keys, simulated time, pictures and text read back.
#include "tests/support/ShellRig.h"
#include "tests/support/ScratchFolder.h"

#include "calcsys/memory/HostHooks.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/KeyMenuSets.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/MessageTables.h"
#include "calcsys/shell/PopupScreenSave.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/Shapes.h"
#include "calcsys/shell/ShellReset.h"
#include "calcsys/shell/ShellSession.h"
#include "calcsys/shell/TextGrid.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace shell_rig_test {

namespace {

// Every shell state block as bytes, with the hooks and the key source as set or not.
std::string ShellState()
{
    // The blocks are joined in a fixed order, so equal states give equal strings. State that is
    // not added here is invisible to the reset test at the end, even if the reset forgets it.
    std::string s;
    auto add = [&s](const void* p, std::size_t n) { s.append(static_cast<const char*>(p), n); };
    add(Vram, sizeof Vram);
    add(ScreenSaveSlots, sizeof ScreenSaveSlots);
    add(&TextCursor, sizeof TextCursor);
    add(MenuStack, sizeof MenuStack);
    add(&BaseMenuStack, sizeof BaseMenuStack);
    add(&BaseMenuStackWord, sizeof BaseMenuStackWord);
    add(MenuRegistryArray, sizeof MenuRegistryArray);
    add(MenuRunTimeIcons, sizeof MenuRunTimeIcons);
    add(&MenuBarDrawing, 1);
    add(&FKeyBlockFlags, 1);
    add(&KeyMenuMask, sizeof KeyMenuMask);
    add(KeyMenuSets, sizeof KeyMenuSets);
    add(&KeyQueue, sizeof KeyQueue);
    add(&BreakCheckState, 1);
    add(&BreakRequest, sizeof BreakRequest);
    add(&AppSwitchState, 1);
    add(&AppRunningIndex, sizeof AppRunningIndex);
    add(&AppRunningSubMode, sizeof AppRunningSubMode);
    add(CurrentFolderName, sizeof CurrentFolderName);
    add(&Rev2RoomLimit, sizeof Rev2RoomLimit);
    add(&CaptureSetting, sizeof CaptureSetting);
    add(&CaptureNestingCount, sizeof CaptureNestingCount);
    // Taken field by field, so padding bytes between the fields cannot make equal selections look
    // different.
    for (int kind : {RESOURCE_MESSAGES, RESOURCE_ICONS}) {
        const ResourceSelection& r = ResourceSelectionOf(kind);
        add(&r.index, sizeof r.index);
        add(&r.storageAddress, sizeof r.storageAddress);
        add(&r.recordNumber, sizeof r.recordNumber);
        add(r.fileName, sizeof r.fileName);
    }
    // The slashes keep the numbers apart: counts of 1 and 12 would otherwise read the same as 11
    // and 2.
    s += std::to_string(ErrorBoxCount()) + "/" + std::to_string(ErrorBoxLastError()) + "/" +
         std::to_string(KeyWaitExitCount());
    s += GetHostSleepHandler() != nullptr ? "S" : "-";
    s += GetHostTimerSource() != nullptr ? "T" : "-";
    s += GetKeySource() != nullptr ? "K" : "-";
    return s;
}

// The state as the library loaded it, taken before any test runs.
const std::string kLoadTimeState = ShellState();

class ShellRigTest : public ::testing::Test {
protected:
    // Built anew for each test and destroyed after it, so no script or simulated time carries
    // over.
    ShellRig rig;
};

TEST_F(ShellRigTest, ScriptedKeysReachTheScreenInOrder)
{
    std::vector<KeyEvent> seen;
    std::vector<std::uint32_t> times;
    const ShellRig::Run run = rig.RunScreen(
        [&] {
            for (int i = 0; i < 4; ++i) {
                KeyEvent e{};
                WaitKeyEvent(&e.column, &e.row, 0, 1, 0, &e.code);
                seen.push_back(e);
                times.push_back(HostTimerCount());
                // The rig posts a key only when the screen waits for one, so the queue is empty
                // again after each wait.
                EXPECT_LE(KeyQueue.count, 0) << "one key at a time";
            }
            return 42;
        },
        KeyScript().Press("F1").Char('A').Pause(500).Control(30004).Keys("SHIFT 7 EXIT"));
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(run.value, 42);
    // The script holds six events, since a pause is not one: F1, A, the control code, SHIFT, 7 and
    // EXIT. Four waits leave two.
    EXPECT_EQ(run.keysLeft, 2);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].column, 7); // F1: row 10, column 7
    EXPECT_EQ(seen[0].row, 10);
    // For characters and control codes the row holds a marker instead of a key position, and the
    // code holds the value.
    EXPECT_EQ(seen[1].row, kCharacterEvent);
    EXPECT_EQ(seen[1].code, 'A');
    EXPECT_EQ(seen[2].row, kControlEvent);
    EXPECT_EQ(seen[2].code, 30004);
    EXPECT_EQ(seen[3].column, 7); // SHIFT: row 9, column 7
    EXPECT_EQ(seen[3].row, 9);
    // The pause stands between the A and the control code, so it shows in the third time only.
    EXPECT_GE(times[2] - times[1], 500u); // the pause held the key back
    EXPECT_LT(times[1] - times[0], 100u);
}

TEST_F(ShellRigTest, RunningOutOfKeysEndsTheScreen)
{
    int keys = 0;
    const ShellRig::Run run = rig.RunScreen(
        [&] {
            for (;;) {
                KeyEvent e{};
                WaitKeyEvent(&e.column, &e.row, 0, 1, 0, &e.code);
                ++keys;
            }
            // Never reached; it gives the lambda its int result.
            return 0;
        },
        KeyScript().Keys("1 2 3").Pause(1000));
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(run.keysLeft, 0);
    // The fourth wait finds the script empty and unwinds the loop before the count goes up.
    EXPECT_EQ(keys, 3);
    EXPECT_GE(rig.Now(), 1000u); // the closing pause was waited out in simulated time
    EXPECT_EQ(KeyWaitExitCount(), 0);
}

TEST_F(ShellRigTest, AScreenThatThrowsLeavesNoKeySourceBehind)
{
    EXPECT_THROW(rig.RunScreen([]() -> int { throw std::runtime_error("broken screen"); }, KeyScript().Keys("1 2")),
                 std::runtime_error);
    // The rig must take its key source away even when the exception passes through RunScreen, or a
    // later wait would call into a script that is gone.
    EXPECT_EQ(GetKeySource(), nullptr);
    // A wait after it finds no producer and hands out EXIT.
    KeyEvent e{};
    WaitKeyEvent(&e.column, &e.row, 0, 1, 0, &e.code);
    EXPECT_EQ(e.code, KEY_CTRL_EXIT);
}

TEST_F(ShellRigTest, KeyNames)
{
    int column = 0, row = 0;
    const struct {
        const char* name;
        int column, row;
    } cases[] = {{"AC", 1, 1}, {"EXE", 3, 2}, {"0", 7, 2}, {"9", 5, 5}, {"MENU", 4, 9}, {"F6", 2, 10},
                 {"UP", 2, 9}, {"RIGHT", 2, 8}, {"OPTN", 6, 9}, {"VARS", 5, 9}, {"DIAG", 4, 12}};
    for (const auto& c : cases) {
        // Fatal on failure, because column and row would still hold the values of the key before.
        ASSERT_TRUE(KeyPosition(c.name, &column, &row)) << c.name;
        EXPECT_EQ(column, c.column) << c.name;
        EXPECT_EQ(row, c.row) << c.name;
    }
    EXPECT_FALSE(KeyPosition("F7", &column, &row));
}

TEST_F(ShellRigTest, ABoxAndACircleMatchTheirGoldenPicture)
{
    const ShapeRecord box{9, 3, 117, 43, 2, SHAPE_BOX, SHAPE_STYLE_ON, SHAPE_COMBINE_WRITE, 0, 0};
    const ShapeRecord circle{63, 23, 15, 0, 2, SHAPE_CIRCLE, SHAPE_STYLE_ON, SHAPE_COMBINE_WRITE, 0, 0};
    DrawShapeOnScreen(&box);
    DrawShapeOnScreen(&circle);
    EXPECT_TRUE(MatchesGolden("box_and_circle"));

    // The reference for every comparison below: the plain round trip, the packed form and the
    // refused files.
    std::uint8_t drawn[kVramSize];
    std::memcpy(drawn, Vram, sizeof drawn);
    const std::string pbm = VramToPbm();
    ClearVram();
    ASSERT_TRUE(VramFromPbm(pbm));
    EXPECT_EQ(std::memcmp(Vram, drawn, sizeof drawn), 0);
    // With comments and digits run together, as plain PBM allows; anything else is refused.
    ClearVram();
    std::string packed = "P1 # made by hand\n128 64\n";
    // The header is cut off by its length and the line breaks are dropped, which leaves the bare
    // digits. The substr(10) below removes the same ten header characters.
    for (char c : pbm.substr(std::string("P1\n128 64\n").size()))
        if (c != '\n')
            packed += c;
    ASSERT_TRUE(VramFromPbm(packed));
    EXPECT_EQ(std::memcmp(Vram, drawn, sizeof drawn), 0);
    // In turn: the wrong format number, the sides swapped, digits missing, one digit too many, and
    // a digit that is neither 0 nor 1.
    for (const std::string& bad : {std::string("P4\n128 64\n"), std::string("P1\n64 128\n") + pbm.substr(10),
                                   pbm.substr(0, pbm.size() - 2), pbm + "1", std::string("P1\n128 64\n2")})
        EXPECT_FALSE(VramFromPbm(bad));
    // A refused picture must leave the screen as it was, without a half-read one on it.
    EXPECT_EQ(std::memcmp(Vram, drawn, sizeof drawn), 0);
}

// Sets KES_UPDATE_GOLDEN (or clears it for null) while it lives and puts the old value back.
class ScopedUpdateGolden {
public:
    explicit ScopedUpdateGolden(const char* value)
    {
        // The old value is copied into a string before the variable is changed, because the
        // pointer from getenv may not outlive that change.
        if (const char* before = std::getenv(kName)) {
            m_had = true;
            m_before = before;
        }
        if (value != nullptr)
            ::setenv(kName, value, 1);
        else
            ::unsetenv(kName);
    }
    ~ScopedUpdateGolden()
    {
        if (m_had)
            ::setenv(kName, m_before.c_str(), 1);
        else
            ::unsetenv(kName);
    }
    // A copy would put the old value back a second time, perhaps over a setting made in between.
    ScopedUpdateGolden(const ScopedUpdateGolden&) = delete;
    ScopedUpdateGolden& operator=(const ScopedUpdateGolden&) = delete;

private:
    static constexpr const char* kName = "KES_UPDATE_GOLDEN";
    // Tells a variable that was unset from one that was set to an empty value, so that each is put
    // back as it was.
    bool m_had = false;
    std::string m_before;
};

TEST_F(ShellRigTest, AMismatchFailsWithThePictureWritten)
{
    // Compared even in a run that rewrites golden pictures, which must not rewrite this one.
    ScopedUpdateGolden compare(nullptr);
    DrawLine(0, 0, 127, 63);
    // Called outside EXPECT_TRUE, so the expected mismatch is a value to look at and does not fail
    // this test.
    const ::testing::AssertionResult result = MatchesGolden("box_and_circle");
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("golden-actual/box_and_circle.pbm"), std::string::npos)
        << result.message();
    // The picture written is the screen as it is.
    const std::string message = result.message();
    const std::string lead = "the actual picture is in ";
    // The path is what lies between the lead and the next " (", so a change to the wording of the
    // message must be repeated here.
    const std::size_t from = message.find(lead) + lead.size();
    const std::string actualPath = message.substr(from, message.find(" (", from) - from);
    EXPECT_EQ(ReadWholeFile(actualPath.c_str()), VramToPbm()) << actualPath;
}

TEST_F(ShellRigTest, UpdatingGoldenPicturesRewritesThemOnPurpose)
{
    // The pictures go into a folder of their own, so that updating cannot touch the real golden
    // ones.
    ScratchFolder scratch;
    const std::string folder = scratch.Path().GetString();
    DrawLine(0, 0, 127, 63);
    {
        // The inner block matters: the variable must be back to its old value before the
        // comparisons, as an update would rewrite the file and succeed whatever is on the screen.
        ScopedUpdateGolden update("1");
        EXPECT_TRUE(MatchesGoldenIn(folder, "line")); // written, not compared
    }
    ScopedUpdateGolden compare(nullptr);
    EXPECT_EQ(ReadWholeFile((folder + "/line.pbm").c_str()), VramToPbm());
    EXPECT_TRUE(MatchesGoldenIn(folder, "line"));
    ClearVram();
    EXPECT_FALSE(MatchesGoldenIn(folder, "line"));
    // With updating off, a missing picture is a failure and is not created silently.
    const ::testing::AssertionResult missing = MatchesGoldenIn(folder, "never_drawn");
    EXPECT_FALSE(missing);
    EXPECT_NE(std::string(missing.message()).find("no golden picture"), std::string::npos) << missing.message();
}

TEST_F(ShellRigTest, TextIsReadBackCellByCell)
{
    const char* text = "Run: 1+2";
    // Text columns and rows count from 1, pixels from 0.
    for (int i = 0; text[i] != 0; ++i)
        PutGlyph(1 + i, 1, static_cast<unsigned char>(text[i]));
    // Codes without a plain character read back as hex in braces. The 20 blanks in front are kept
    // because something follows them in the line.
    PutGlyph(21, 2, 0xE692);
    PutGlyph(1, 3, 0x87);
    PutGlyph(2, 3, '5');
    for (int i = 0; i < 4; ++i)
        PutGlyph(3 + i, 4, static_cast<unsigned char>("EXIT"[i]), true);
    // A reversed blank is visible on the screen, so it is read as marked text and not trimmed like
    // a plain one at the end of a line.
    PutGlyph(8, 4, ' ', true);
    PutGlyph(1, 8, 'Z');
    // Cells are 6 by 8 pixels, so this is pixel (33, 58). A cell that matches no glyph reads as a
    // question mark.
    SetPixel(5 * 6 + 3, 7 * 8 + 2, 1); // a scribble on cell (6, 8)
    EXPECT_EQ(Pixels(0, 0, 6, 8), ".####.\n.#...#\n.#...#\n.####.\n.#.#..\n.#..#.\n.#...#\n......");
    EXPECT_EQ(ReadTextLine(1), "Run: 1+2");
    EXPECT_EQ(ReadTextLine(2), std::string(20, ' ') + "{E692}");
    EXPECT_EQ(ReadTextLine(3), "{87}5");
    EXPECT_EQ(ReadTextLine(4), "  «EXIT» « »");
    EXPECT_EQ(ReadTextLine(8), "Z    ?");
    // Blank rows stay as empty lines: rows 5 to 7 give the run of line breaks before the Z.
    EXPECT_EQ(ReadTextGrid(), "Run: 1+2\n" + std::string(20, ' ') + "{E692}\n{87}5\n  «EXIT» « »\n\n\n\nZ    ?");
}

TEST_F(ShellRigTest, AfterTheResetATestSeesTheLoadTimeState)
{
    // Scribble over everything the reset covers.
    std::memset(Vram, 1, sizeof Vram);
    ScreenSlot(8, 1);
    TextCursor.column = 4;
    MenuStack[0] = 7;
    BaseMenuStack.count = 3;
    MenuBarDrawing = 0;
    SetFKeyBlock(16);
    KeyMenuMask = 231;
    SetShiftMenuSet(14);
    PutKeyCode(0x41, 1);
    BreakEnableForce();
    AppSwitchState = 0;
    SetCurrentFolder("@GRAPH");
    CaptureSetting = CAPTURE_PC;
    CaptureNestingCount = 2;
    ResourceSelectionOf(RESOURCE_ICONS).index = 1;
    ShowErrorBox(4);
    SetKeySource(nullptr);
    int column = 0, row = 0;
    std::uint16_t code = 0;
    // Without the flush, the wait would take the code put in above. With the queue empty and no
    // key source it has to hand out EXIT itself, which is also part of the recorded state.
    KeyQueueFlush();
    WaitKeyEvent(&column, &row, 0, 1, 0, &code);
    // Proves that the scribbling shows in the recorded state; otherwise the comparison after the
    // reset would mean nothing.
    EXPECT_NE(ShellState(), kLoadTimeState);
    ShellResetAll();
    EXPECT_EQ(ShellState(), kLoadTimeState);
    // The rig's own reset gives the same, with its hooks installed.
    { ShellRig another; }
    // The other rig has already been destroyed here, so this covers both its set-up and its
    // clean-up.
    EXPECT_EQ(ShellState(), kLoadTimeState);
}

// A computation as programs make one: the check on, one poll per step.
int PollsUntilBreak(int maximum)
{
    // Polls are counted from 1, so a result of 0 can only mean that no break came within the
    // maximum.
    BreakEnable();
    for (int n = 1; n <= maximum; ++n) {
        if (BreakPressed() != 0)
            return n;
    }
    return 0;
}

TEST(ShellRigBreak, KeysTypedDuringAComputationComeAtTheirPolls)
{
    ShellRig rig;
    int polls = 0;
    std::int32_t after = 0;
    const ShellRig::Run run = rig.RunScreen(
        [&] {
            // The 1 arrives at poll 5 and does not stop the loop. The AC counts its 20 polls from
            // there, so the break comes at 5 + 20 = 25.
            polls = PollsUntilBreak(1000);
            GetKey(&after);
            return 0;
        },
        KeyScript().WhileRunning("1", 5).WhileRunning("AC", 20).Press("EXE"));
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(polls, 25) << "the 1 was thrown away; the AC came 20 polls after it";
    EXPECT_EQ(after, KEY_CTRL_EXE) << "the key after the computation waited for the key wait";
    // Both keys meant for the computation found their poll; one whose poll was never reached would
    // be counted here.
    EXPECT_EQ(run.runKeysDropped, 0);
}

TEST(ShellRigBreak, AComputationPollingPastTheBoundEndsTheSession)
{
    ShellRig rig;
    // Bounds a computation that would otherwise poll on without end: 50 polls are answered, and
    // the next one ends the session.
    rig.SetBreakPollLimit(50);
    bool unwound = false;
    struct Mark {
        bool* flag;
        ~Mark() { *flag = true; }
    };
    const ShellRig::Run run = rig.RunScreen(
        [&] {
            // Lives in the screen's frame, so the flag is set only if ending the session runs the
            // destructors there.
            Mark mark{&unwound};
            return PollsUntilBreak(100000);
        },
        KeyScript().Press("EXE"));
    EXPECT_FALSE(run.returned);
    EXPECT_TRUE(unwound);
    // The poll that went over the bound is counted too, hence 51 and not 50.
    EXPECT_EQ(rig.BreakPolls(), 51u);
    EXPECT_EQ(run.keysLeft, 1) << "the EXE meant for after the computation was never posted";
}

} // namespace

}  // namespace shell_rig_test
