// The application manager run whole through the rig: RunCalculatorSystem on
// scripted keys, with a test application showing its folder,
// last key and key count.
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/NotebookSwitch.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/ShellContext.h"
#include "calcsys/shell/SystemSettings.h"
#include "calcsys/shell/TaskSwitch.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/memory/McsArena.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/documents/NotebookPack.h"
#include "tests/calcsys/memory/StorageTestImage.h"
#include "tests/support/LineDocumentBytes.h"
#include "tests/support/ShellRig.h"
#include "calcsys/documents/LineDocState.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace app_manager_test {

namespace {

constexpr int kSystemError = 23;
constexpr int kMemoryError = 4;

// A test application that shows what these tests look at: the current
// folder on line 1, the last key code it read on line 2 and how many keys
// it read on line 3, under an empty bar. It never returns, and counts its
// entries and the entries whose frames were given up.
struct FolderKeysCalls {
    int starts;
    int unwinds;
};
FolderKeysCalls g_folderKeysCalls;

struct FolderKeysUnwind {
    FolderKeysUnwind() = default;
    FolderKeysUnwind(const FolderKeysUnwind&) = delete;
    FolderKeysUnwind& operator=(const FolderKeysUnwind&) = delete;
    ~FolderKeysUnwind() { ++g_folderKeysCalls.unwinds; }
};

void PrintFolderKeysLine(int line, const std::string& text)
{
    LocateText(1, line);
    PrintTextMode(1, text.c_str(), 21);
}

int FolderKeysApplication(int /*first*/, std::uint16_t /*subMode*/)
{
    ++g_folderKeysCalls.starts;
    const FolderKeysUnwind counter;
    static const std::uint8_t kBlank[kMenuIconBytes] = {};
    std::int32_t lastKey = 0;
    int keys = 0;
    ClearVram();
    for (;;) {
        char folder[9];
        GetCurrentFolder(folder);
        PrintFolderKeysLine(1, folder);
        PrintFolderKeysLine(2, "key " + std::to_string(lastKey));
        PrintFolderKeysLine(3, "keys " + std::to_string(keys));
        for (int n = 0; n < 6; ++n)
            DrawFKeyLabel(n, kBlank);
        DisplayUpdate();
        GetKey(&lastKey);
        ++keys;
    }
}

std::vector<std::uint8_t> Arena()
{
    const std::uint8_t* base = McsArenaBase();
    return {base, base + kMcsArenaSize};
}

class AppManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(FsFormatDevice(Fls0(), 2), 0);
        ASSERT_EQ(FsMount(), 0);
        // The first two rows run the test application, whose lines show the
        // folder and the keys it read: what these tests look at.
        SetAppEntry(0, FolderKeysApplication);
        SetAppEntry(1, FolderKeysApplication);
    }

    ShellRig::Run RunSystem(int row, const KeyScript& keys)
    {
        return rig.RunScreen([row] { return RunCalculatorSystem(row); }, keys);
    }

    StorageTestImage image;
    ShellRig rig;
};

// The test application's lines: folder, last key, keys read.
std::string Folder()
{
    return ReadTextLine(1);
}

TEST_F(AppManagerTest, TheFirstRowStartsInTheChildContext)
{
    const FolderKeysCalls before = g_folderKeysCalls;
    const ShellRig::Run run = RunSystem(0, KeyScript().Press("7"));
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(Folder(), "@RUNMAT");
    EXPECT_EQ(ReadTextLine(2), "key 55");
    EXPECT_EQ(ReadTextLine(3), "keys 1");
    EXPECT_EQ(AppRunningIndex, 0);
    EXPECT_EQ(g_folderKeysCalls.starts - before.starts, 1);
    // The session's end unwound the application and left no system behind.
    EXPECT_EQ(g_folderKeysCalls.unwinds - before.unwinds, 1);
    EXPECT_FALSE(CalculatorSystemRunning());
    EXPECT_EQ(CurrentShellContext(), nullptr);
}

TEST_F(AppManagerTest, TheSystemRunsOnlyInASessionAndDoesNotNest)
{
    // On the host, and in a context with no session to end its key waits.
    EXPECT_THROW(RunCalculatorSystem(0), std::logic_error);
    bool thrown = false;
    ShellContext bare;
    bare.Start([&thrown] {
        try {
            RunCalculatorSystem(0);
        } catch (const std::logic_error&) {
            thrown = true;
        }
    });
    SwitchToContext(bare);
    EXPECT_TRUE(thrown);
    EXPECT_FALSE(CalculatorSystemRunning());

    // From an application of a running system.
    static int nestedThrows;
    nestedThrows = 0;
    SetAppEntry(0, [](int, std::uint16_t) -> int {
        try {
            RunCalculatorSystem(1);
        } catch (const std::logic_error&) {
            ++nestedThrows;
        }
        std::int32_t key = 0;
        for (;;)
            GetKey(&key);
    });
    RunSystem(0, KeyScript().Keys("7"));
    EXPECT_EQ(nestedThrows, 1);
    EXPECT_EQ(AppRunningIndex, 0);
}

struct MenuCase {
    const char* name;
    int startRow;
    KeyScript keys;
    int runningRow;
    bool menuOpen;
};

TEST_F(AppManagerTest, MainMenuKeys)
{
    const MenuCase cases[] = {
        {"5 starts the dynamic graph", 0, KeyScript().Keys("MENU 5"), 4, false},
        {"0 (letter Z) does nothing", 0, KeyScript().Keys("MENU 0"), 0, true},
        {"G does nothing", 0, KeyScript().Press("MENU").Char('G'), 0, true},
        {"the key of 0x81 is D", 0, KeyScript().Keys("MENU SIN"), 12, false},
        {"the key of A", 1, KeyScript().Keys("MENU XTHETAT"), 9, false},
        {"alpha F", 1, KeyScript().Keys("MENU ALPHA TAN"), 14, false},
        {"the character F", 1, KeyScript().Press("MENU").Char('F'), 14, false},
        {"the running row resumes", 4, KeyScript().Keys("MENU 5"), 4, false},
        {"MENU resumes", 4, KeyScript().Keys("MENU MENU"), 4, false},
        {"EXE chooses the selected row", 0, KeyScript().Keys("MENU RIGHT RIGHT DOWN EXE"), 6, false},
        {"down from row 9", 9, KeyScript().Keys("MENU DOWN EXE"), 13, false},
        {"down from row 10", 10, KeyScript().Keys("MENU DOWN EXE"), 14, false},
        {"down from row 11", 11, KeyScript().Keys("MENU DOWN EXE"), 14, false},
        {"down from row 12", 12, KeyScript().Keys("MENU DOWN EXE"), 12, false},
        {"down from row 13", 13, KeyScript().Keys("MENU DOWN EXE"), 13, false},
        {"down from row 14", 14, KeyScript().Keys("MENU DOWN EXE"), 14, false},
        {"up and left stop at the edges", 1, KeyScript().Keys("MENU UP LEFT LEFT UP EXE"), 0, false},
    };
    for (const MenuCase& c : cases) {
        ShellRig rig; // a fresh shell for each case
        StorageTestImage storage;
        FsFormatDevice(Fls0(), 2);
        FsMount();
        const ShellRig::Run run =
            rig.RunScreen([&c] { return RunCalculatorSystem(c.startRow); }, c.keys);
        EXPECT_FALSE(run.returned) << c.name;
        EXPECT_EQ(run.keysLeft, 0) << c.name;
        EXPECT_EQ(AppRunningIndex, c.runningRow) << c.name;
        EXPECT_EQ(MainMenuOpen != 0, c.menuOpen) << c.name;
        if (!c.menuOpen) {
            EXPECT_STREQ(CurrentFolderName, ApplicationTable[c.runningRow].folder) << c.name;
            // Rows whose application is built draw their own screens.
            if (AppEntryOf(c.runningRow) == FolderKeysApplication) {
                EXPECT_EQ(Folder(), ApplicationTable[c.runningRow].folder) << c.name;
            }
        }
    }
}

TEST_F(AppManagerTest, TheMenuShowsTitleIconsAndMarks)
{
    RunSystem(13, KeyScript().Press("MENU"));
    ASSERT_EQ(MainMenuOpen, 1);
    EXPECT_EQ(MainMenuTopRow, 1);
    // Row 13 is the second cell of the last line: its left 30 pixels are
    // inverted, so its frame's top line reads light there.
    EXPECT_EQ(Pixels(31, 7 + 2 * 19, 29, 1), std::string(29, '#'));
    EXPECT_EQ(Pixels(31, 7 + 2 * 19 + 1, 1, 1), ".");
    // Up mark only: nothing lies below.
    const std::string up = ReadTextLine(2);
    const std::string down = ReadTextLine(8);
    EXPECT_EQ(up.substr(up.size() - 6), "{E692}");
    EXPECT_EQ(down.find("{E693}"), std::string::npos);
    EXPECT_TRUE(MatchesGolden("main_menu_row_13"));
}

TEST_F(AppManagerTest, MenuInsideTheMenuResumesWithTheScreenAsItWas)
{
    RunSystem(0, KeyScript().Keys("7"));
    const std::string before = VramToPbm();
    const ShellRig::Run run = RunSystem(0, KeyScript().Keys("7 MENU MENU"));
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(MainMenuOpen, 0);
    EXPECT_EQ(VramToPbm(), before);
}

TEST_F(AppManagerTest, ShiftMenuReachesTheApplicationAsSetUp)
{
    RunSystem(0, KeyScript().Keys("SHIFT MENU"));
    EXPECT_EQ(MainMenuOpen, 0);
    EXPECT_EQ(ReadTextLine(2), "key 30037");
}

TEST_F(AppManagerTest, AnApplicationKeepsItsLocalsAcrossTheOverlay)
{
    const int starts = g_folderKeysCalls.starts;
    RunSystem(0, KeyScript().Keys("7 MENU 1 8"));
    EXPECT_EQ(ReadTextLine(3), "keys 2");
    EXPECT_EQ(ReadTextLine(2), "key 56");
    EXPECT_EQ(g_folderKeysCalls.starts - starts, 1);
}

// Sets the link event flags as the link driver would, then reads keys.
std::uint8_t g_linkFlags;
int LinkFlagsApplication(int, std::uint16_t)
{
    LinkEventFlags = g_linkFlags;
    std::int32_t key = 0;
    for (;;)
        GetKey(&key);
}

TEST_F(AppManagerTest, TheOverlayClearsTheLinkFlagsUnlessKeptAndRestoresThem)
{
    const struct {
        std::uint8_t flags;
        const char* keys;
        std::uint8_t seen;
    } cases[] = {
        {0x01, "MENU", 0x00},      {0x03, "MENU", 0x00},      {0x09, "MENU", 0x09},
        {0x21, "MENU", 0x21},      {0x41, "MENU", 0x41},      {0x01, "MENU MENU", 0x01},
    };
    for (const auto& c : cases) {
        SetAppEntry(0, LinkFlagsApplication);
        g_linkFlags = c.flags;
        RunSystem(0, KeyScript().Keys(c.keys));
        EXPECT_EQ(LinkEventFlags, c.seen) << int(c.flags) << " " << c.keys;
        AppRunningIndex = kNoApplication;
    }
}

// Leaves a text cursor, key-menu mask, input mode, graph pointer and a glyph
// in place, then reads keys.
std::string g_screenBeforeOverlay;
int OverlaidApplication(int, std::uint16_t)
{
    PutGlyph(3, 4, 'Q');
    g_screenBeforeOverlay = VramToPbm();
    Locate(5, 6);
    CursorOff();
    KeyMenuMask = KEY_MASK_CLIP;
    SetInputMode(INPUT_MODE_ALPHA_LOCK);
    GraphPointerFlag = 1;
    std::int32_t key = 0;
    for (;;)
        GetKey(&key);
}

TEST_F(AppManagerTest, TheOverlayPutsBackWhatTheApplicationHad)
{
    SetAppEntry(0, OverlaidApplication);
    RunSystem(0, KeyScript().Keys("MENU MENU"));
    EXPECT_EQ(VramToPbm(), g_screenBeforeOverlay);
    EXPECT_EQ(TextCursor.column, 5);
    EXPECT_EQ(TextCursor.line, 6);
    EXPECT_EQ(TextCursor.visible, 0);
    EXPECT_EQ(KeyMenuMask, KEY_MASK_CLIP);
    EXPECT_EQ(GetInputMode(), INPUT_MODE_ALPHA_LOCK);
    EXPECT_EQ(GraphPointerFlag, 1);
}

TEST_F(AppManagerTest, ChoosingAnotherRowRestartsTheChild)
{
    const FolderKeysCalls before = g_folderKeysCalls;
    RunSystem(0, KeyScript().Keys("7 MENU 2"));
    const FolderKeysCalls after = g_folderKeysCalls;
    EXPECT_EQ(Folder(), "@STAT");
    EXPECT_EQ(ReadTextLine(3), "keys 0");
    EXPECT_EQ(after.starts - before.starts, 2);
    // The old application's guard ran at the restart, the new one's at the end.
    EXPECT_EQ(after.unwinds - before.unwinds, 2);
    EXPECT_EQ(AppCurrentChild.index, 1);
}

int g_abortStarts;
void (*g_abortWith)(int) = ErrorAbort;
int AbortingApplication(int, std::uint16_t)
{
    ++g_abortStarts;
    ClearVram();
    LocateText(1, 1);
    PrintText(("start " + std::to_string(g_abortStarts)).c_str());
    std::int32_t key = 0;
    GetKey(&key);
    g_abortWith(kSystemError);
    ADD_FAILURE() << "the abort point returned";
    return 0;
}

TEST_F(AppManagerTest, SystemErrorAbortsAndRestartsTheApplication)
{
    SetAppEntry(3, AbortingApplication);
    g_abortStarts = 0;
    const ShellRig::Run shown = RunSystem(3, KeyScript().Press("1"));
    EXPECT_FALSE(shown.returned);
    EXPECT_EQ(ErrorBoxLastError(), kSystemError);
    EXPECT_NE(ReadTextGrid().find("System ERROR"), std::string::npos);

    g_abortStarts = 0;
    const ShellRig::Run restarted = RunSystem(3, KeyScript().Keys("1 EXIT"));
    EXPECT_FALSE(restarted.returned);
    EXPECT_EQ(g_abortStarts, 2);
    EXPECT_EQ(ReadTextLine(1), "start 2");
    EXPECT_EQ(AppRunningIndex, 3);
    EXPECT_EQ(IsCurrentFolder("@GRAPH"), 1);
}

// Shows the notebook's error box, then says that it goes on.
int NotebookErrorApplication(int, std::uint16_t)
{
    ClearVram();
    std::int32_t key = 0;
    GetKey(&key);
    ErrorBoxNotebook(kSystemError);
    LocateText(1, 1);
    PrintText("went on");
    GetKey(&key);
    return 0;
}

TEST_F(AppManagerTest, TheNotebookErrorBoxOutsideTheNotebookOnlyShowsTheBox)
{
    // No notebook loop runs in this application's context: the notebook is
    // marked idle and the caller goes on after the box.
    SetAppEntry(1, NotebookErrorApplication);
    NotebookStripState = 0;
    RunSystem(1, KeyScript().Keys("1 EXIT"));
    EXPECT_EQ(ErrorBoxCount(), 1);
    EXPECT_EQ(ErrorBoxLastError(), kSystemError);
    EXPECT_EQ(ReadTextLine(1), "went on");
    EXPECT_EQ(NotebookStripState, STRIP_STATE_NOTEBOOK);
}

TEST_F(AppManagerTest, OtherErrorsOnlyShowTheBox)
{
    ErrorAbort(kMemoryError);
    ErrorBoxNotebook(kMemoryError);
    EXPECT_EQ(ErrorBoxCount(), 2);
    // Outside the calculator system error 23 has no abort point to go to.
    ErrorAbort(kSystemError);
    EXPECT_EQ(ErrorBoxLastError(), kSystemError);
}

TEST_F(AppManagerTest, TheLowBatteryNoticeLeavesTheScreenAsItWas)
{
    PutGlyph(3, 4, 'Q');
    const std::string before = VramToPbm();
    Locate(5, 6);
    ShowLowBatteryNotice();
    EXPECT_EQ(VramToPbm(), before);
    EXPECT_EQ(TextCursor.column, 5);
    EXPECT_EQ(TextCursor.line, 6);
}

TEST_F(AppManagerTest, GraphAndTableRowsAreToldApartByTheFolder)
{
    RunSystem(3, KeyScript());
    EXPECT_EQ(IsCurrentFolder("@GRAPH"), 1);
    RunSystem(5, KeyScript());
    EXPECT_EQ(IsCurrentFolder("@GRAPH"), 0);
    EXPECT_EQ(IsCurrentFolder("@TABLE"), 1);
}

// The notebook is entered from the first application, which leaves main
// memory as its start made it: that memory (taken from a run that stops at
// the application's first key) is what the notebook must give back.
TEST_F(AppManagerTest, TheNotebookPacksMainMemoryAndGivesItBack)
{
    ASSERT_EQ(McsCreateByName("@RUNMAT", "KEEP", 4, "data"), MCS_OK);
    RunSystem(0, KeyScript().Keys("MENU 3"));
    EXPECT_EQ(AppRunningIndex, kNotebookApplication);
    EXPECT_EQ(IsCurrentFolder("@MIRT"), 1);
    EXPECT_NE(ReadTextGrid().find("Mirt List"), std::string::npos) << ReadTextGrid();
    EXPECT_NE(NotebookPackBlock, 0u);
    EXPECT_EQ(NotebookStripState, STRIP_STATE_NOTEBOOK);
    // The packed folders are empty while the notebook runs.
    EXPECT_NE(McsSelectByName("@RUNMAT", "KEEP", nullptr), MCS_OK);

    PackBufferRelease();
    NotebookPackBlock = 0;
    McsInitialize();
    ASSERT_EQ(McsCreateByName("@RUNMAT", "KEEP", 4, "data"), MCS_OK);
    RunSystem(0, KeyScript());
    const std::vector<std::uint8_t> left = Arena();
    RunSystem(0, KeyScript().Keys("MENU 3 MENU 1"));
    EXPECT_EQ(AppRunningIndex, 0);
    EXPECT_EQ(NotebookPackBlock, 0u);
    EXPECT_TRUE(Arena() == left) << "main memory differs from before the notebook";
    EXPECT_EQ(McsSelectByName("@RUNMAT", "KEEP", nullptr), MCS_OK);
}

TEST_F(AppManagerTest, ASessionEndedInTheNotebookGivesMainMemoryBackAtTheNextStart)
{
    ASSERT_EQ(McsCreateByName("@RUNMAT", "KEEP", 4, "data"), MCS_OK);
    RunSystem(kNotebookApplication, KeyScript());
    ASSERT_NE(NotebookPackBlock, 0u);
    ASSERT_NE(McsSelectByName("@RUNMAT", "KEEP", nullptr), MCS_OK);

    RunSystem(0, KeyScript());
    EXPECT_EQ(NotebookPackBlock, 0u);
    EXPECT_EQ(McsSelectByName("@RUNMAT", "KEEP", nullptr), MCS_OK);
    // The block came back: the notebook can be entered again.
    RunSystem(0, KeyScript().Keys("MENU 3"));
    EXPECT_EQ(AppRunningIndex, kNotebookApplication);
    EXPECT_NE(NotebookPackBlock, 0u);
    EXPECT_EQ(ErrorBoxCount(), 0);
}

TEST_F(AppManagerTest, NoRoomForThePackBlockIsMemoryErrorAndMemoryAsItWas)
{
    // "@REV2" is never packed: what it holds stays and leaves no room.
    const std::vector<std::uint8_t> big(40000, 0x11);
    ASSERT_EQ(McsCreateByName("@REV2", "BIG", std::uint32_t(big.size()), big.data()), MCS_OK);
    RunSystem(0, KeyScript().Keys("MENU 3"));
    EXPECT_EQ(ErrorBoxLastError(), kMemoryError);
    EXPECT_NE(ReadTextGrid().find("Memory ERROR"), std::string::npos);

    RunSystem(0, KeyScript());
    const std::vector<std::uint8_t> left = Arena();
    const ShellRig::Run run = RunSystem(0, KeyScript().Keys("MENU 3 EXIT"));
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(NotebookPackBlock, 0u);
    EXPECT_EQ(AppRunningSubMode, kSubModeNotStarted);
    EXPECT_EQ(MainMenuOpen, 1); // the main menu waits for another choice
    EXPECT_TRUE(Arena() == left) << "main memory differs from before the notebook";
}

// A notebook that opens a child strip at once and counts its returns.
int g_notebookReturns;
std::size_t g_mainFillAtChild;
void (*g_stripDocument)();
int NotebookOpeningAChild(int, std::uint16_t)
{
    g_stripDocument();
    for (;;) {
        StripKindEntry record{};
        record.folder = "@RUNMAT";
        record.subMode = 1;
        const int result = AppCallChild(&record);
        ++g_notebookReturns;
        g_mainFillAtChild = StackUnusedBytes(SLOT_MAIN);
        ClearVram();
        LocateText(1, 1);
        PrintText(("notebook " + std::to_string(result)).c_str());
        NotebookMarkIdle();
        std::int32_t key = 0;
        GetKey(&key);
    }
}

// A notebook document whose line 1 is an empty strip, made the open strip
// as the notebook would when it starts.
void OpenStripDocument()
{
    using namespace linedoc;
    const Bytes document = Document({{LINE_TITLE, PaddedText("====NB====")},
                                     {LINE_STRIP, Strip("A", Word32(0))}});
    ASSERT_EQ(McsCreateByName("@MIRT", "MIRT1", std::uint32_t(document.size()), document.data()), MCS_OK);
    LineDocState.SetCurrentStrip(1);
}

TEST_F(AppManagerTest, TheNotebookOpensAChildAndShiftMovesBetweenThem)
{
    SetAppEntry(kNotebookApplication, NotebookOpeningAChild);
    g_stripDocument = OpenStripDocument;
    g_notebookReturns = 0;
    // The child is the run-matrix application, whose sub-mode 1 opens the
    // matrix editor's list; there the 7 opens the dimension popup.
    ErrorBoxResetRecord();
    RunSystem(kNotebookApplication, KeyScript().Keys("7"));
    EXPECT_EQ(NotebookStripState, STRIP_STATE_CHILD);
    EXPECT_NE(ReadTextLine(2).find("Dimension m{A9}n"), std::string::npos) << ReadTextGrid();
    EXPECT_EQ(AppCurrentChild.subMode, 1);
    std::int32_t first = 0;
    std::uint16_t subMode = 0;
    GetAppSubMode(&first, &subMode);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(subMode, 1);

    // SHIFT and the swap key: back to the notebook, which AppCallChild returns to.
    PackBufferRelease();
    NotebookPackBlock = 0;
    McsInitialize();
    RunSystem(kNotebookApplication, KeyScript().Keys("7 SHIFT STO"));
    EXPECT_EQ(g_notebookReturns, 1);
    EXPECT_EQ(ReadTextLine(1), "notebook 0");
    EXPECT_EQ(NotebookStripState, STRIP_STATE_NOTEBOOK);
    // The main context's work-variable image stays out of its stack.
    EXPECT_GT(g_mainFillAtChild, 0u);

    // SHIFT and the strip-kind key: the selection (left with EXIT, nothing
    // chosen) comes and goes over the child, which goes on with its locals.
    PackBufferRelease();
    NotebookPackBlock = 0;
    McsInitialize();
    g_notebookReturns = 0;
    ErrorBoxResetRecord();
    RunSystem(kNotebookApplication, KeyScript().Keys("7 SHIFT , EXIT"));
    EXPECT_EQ(g_notebookReturns, 0);
    EXPECT_EQ(NotebookStripState, STRIP_STATE_CHILD);
    // Started once: a restarted child would show its list without the 7
    // typed into the popup's rows field.
    EXPECT_NE(ReadTextLine(4).find("«  m  :»7"), std::string::npos) << ReadTextGrid();
}

// Records how deep a recursion sees the stack.
struct StackProbe {
    std::size_t leftTop;
    std::size_t leftDeep;
    std::size_t unusedBefore;
    std::size_t unusedAfter;
    int slot;
};
StackProbe g_probe;

std::size_t Recurse(int depth)
{
    volatile char frame[4096];
    frame[0] = static_cast<char>(depth);
    if (depth == 0) {
        g_probe.leftDeep = StackBytesLeft();
        return frame[0];
    }
    return Recurse(depth - 1) + frame[0];
}

int StackProbingApplication(int, std::uint16_t)
{
    g_probe.slot = AppCurrentSlot();
    g_probe.unusedBefore = StackUnusedBytes(-1);
    g_probe.leftTop = StackBytesLeft();
    Recurse(32);
    g_probe.unusedAfter = StackUnusedBytes(SLOT_CHILD);
    std::int32_t key = 0;
    for (;;)
        GetKey(&key);
}

TEST_F(AppManagerTest, StackBytesLeftShrinksInARecursionAndTheFillIsCounted)
{
    SetAppEntry(0, StackProbingApplication);
    g_probe = {};
    RunSystem(0, KeyScript());
    const std::size_t afterFirst = g_probe.unusedAfter;
    EXPECT_EQ(g_probe.slot, SLOT_CHILD);
    EXPECT_GT(g_probe.leftTop, g_probe.leftDeep + 32 * 4096);
    EXPECT_LT(g_probe.leftTop, AppStackBytes());
    EXPECT_GT(g_probe.unusedBefore, 0u);
    EXPECT_LT(g_probe.unusedBefore, AppStackBytes());
    // The recursion wrote below where the application started.
    EXPECT_LE(g_probe.unusedAfter + 32 * 4096, g_probe.unusedBefore);
    EXPECT_LE(g_probe.unusedAfter, g_probe.leftDeep);

    // A restart fills the child stack again: a new row sees it untouched.
    SetAppEntry(1, StackProbingApplication);
    RunSystem(0, KeyScript().Keys("MENU 2"));
    EXPECT_GT(g_probe.unusedBefore, afterFirst + 32 * 4096);
    // Outside any context the thread's own stack is measured.
    EXPECT_GT(StackBytesLeft(), 0u);
}

TEST_F(AppManagerTest, TheDebugDisplayShowsTheBytesUsed)
{
    DebugDisplayFlag = 1;
    RunSystem(0, KeyScript().Keys("MENU"));
    EXPECT_EQ(ReadTextLine(1), "[ DEBUG DISPLAY ]");
    const std::string main = ReadTextLine(2);
    ASSERT_EQ(main.substr(0, 12), "  MAIN 32 : ");
    const long used = std::stol(main.substr(12));
    EXPECT_GT(used, 0);
    EXPECT_LT(used, long(AppStackBytes()));
    EXPECT_EQ(ReadTextLine(3).substr(0, 12), "  CHLD 32 : ");
    EXPECT_EQ(ReadTextLine(4), "  HEAP    : --");
    EXPECT_EQ(ReadTextLine(7), "   PUSH MENU to EXIT");

    // MENU leaves it for the main menu.
    RunSystem(0, KeyScript().Keys("MENU EXE MENU"));
    EXPECT_EQ(MainMenuOpen, 1);
}

TEST_F(AppManagerTest, TheSessionEndsCleanlyFromEveryState)
{
    const KeyScript scripts[] = {
        KeyScript(),                    // in the application
        KeyScript().Press("MENU"),      // in the overlay
        KeyScript().Keys("MENU 3"),     // in the notebook
        KeyScript().Keys("MENU 3 MENU"), // in the notebook's overlay
    };
    for (const KeyScript& keys : scripts) {
        const ShellRig::Run run = RunSystem(0, keys);
        EXPECT_FALSE(run.returned);
        EXPECT_FALSE(CalculatorSystemRunning());
        EXPECT_EQ(CurrentShellContext(), nullptr);
        PackBufferRelease();
        NotebookPackBlock = 0;
        AppRunningIndex = kNoApplication;
    }
    // And the system runs again after them.
    RunSystem(1, KeyScript().Press("4"));
    EXPECT_EQ(Folder(), "@STAT");
}

// Reads one key and returns, as an application that ends on its own.
int g_returningStarts;
int ReturningApplication(int, std::uint16_t)
{
    ++g_returningStarts;
    std::int32_t key = 0;
    GetKey(&key);
    return 0;
}

TEST_F(AppManagerTest, AnApplicationThatReturnsLeavesTheMenuAndCanBeChosenAgain)
{
    SetAppEntry(0, ReturningApplication);
    g_returningStarts = 0;
    RunSystem(0, KeyScript().Keys("7"));
    EXPECT_EQ(g_returningStarts, 1);
    EXPECT_EQ(MainMenuOpen, 1);

    // Its own row starts it again rather than resuming what has ended.
    g_returningStarts = 0;
    const ShellRig::Run run = RunSystem(0, KeyScript().Keys("7 1"));
    EXPECT_EQ(run.keysLeft, 0);
    EXPECT_EQ(g_returningStarts, 2);
    EXPECT_EQ(AppRunningIndex, 0);
    EXPECT_EQ(MainMenuOpen, 0);
}

TEST_F(AppManagerTest, TheSessionEndsCleanlyInsideTheNotebookChildAndOtherWaits)
{
    struct Case {
        const char* name;
        int row;
        KeyScript keys;
        bool debug;
    };
    const Case cases[] = {
        {"the notebook's child", kNotebookApplication, KeyScript(), false},
        {"the overlay over the notebook's child", kNotebookApplication, KeyScript().Press("MENU"), false},
        {"back in the notebook", kNotebookApplication, KeyScript().Keys("SHIFT STO"), false},
        {"the child again", kNotebookApplication, KeyScript().Keys("SHIFT STO SHIFT STO"), false},
        {"the debug display", 0, KeyScript(), true},
        {"the system error box", 3, KeyScript().Keys("1"), false},
    };
    for (const Case& c : cases) {
        SetAppEntry(kNotebookApplication, NotebookOpeningAChild);
        SetAppEntry(3, AbortingApplication);
        g_stripDocument = OpenStripDocument;
        DebugDisplayFlag = c.debug ? 1 : 0;
        KeyScript keys = c.debug ? KeyScript().Press("MENU") : c.keys;
        const ShellRig::Run run = RunSystem(c.row, keys);
        EXPECT_FALSE(run.returned) << c.name;
        EXPECT_EQ(run.keysLeft, 0) << c.name;
        EXPECT_FALSE(CalculatorSystemRunning()) << c.name;
        EXPECT_EQ(CurrentShellContext(), nullptr) << c.name;
        PackBufferRelease();
        NotebookPackBlock = 0;
        AppRunningIndex = kNoApplication;
        McsInitialize();
    }
    DebugDisplayFlag = 0;
    // The system runs again after them.
    SetAppEntry(kNotebookApplication, FolderKeysApplication);
    RunSystem(1, KeyScript().Press("4"));
    EXPECT_EQ(Folder(), "@STAT");
    EXPECT_EQ(ReadTextLine(2), "key 52");
}

} // namespace

}  // namespace app_manager_test
