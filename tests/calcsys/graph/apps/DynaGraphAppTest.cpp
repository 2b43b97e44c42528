// The dynamic-graph application through the rig, started from the main menu:
// the function list, the built-in list, the variable, range and speed
// screens, playback at every speed, Locus and the background picture, the
// after-play store, the dynamic memory and a program's run.
#include "calcsys/graph/apps/DynaGraph.h"
#include "calcsys/graph/apps/DynaMemory.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/HostHooks.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/StorageVolume.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/GraphFuncList.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/TaskSwitch.h"
#include "tests/calcsys/memory/StorageTestImage.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace dyna_graph_app_test {

namespace {

constexpr int kSetupDynamicType = 36;
constexpr int kSetupLocus = 84;
constexpr int kSetupBackground = 44;
constexpr int kSetupGraphFunc = 33;
constexpr int kSetupAxes = 29;
constexpr int kStop = 1;
constexpr int kCont = 0;

std::string Text(int n)
{
    const TokByte* t = GraphFuncGetText(n);
    return t == nullptr ? "<none>" : reinterpret_cast<const char*>(t);
}

int Flags(int n)
{
    std::uint8_t header[4];
    return GraphFuncGetHeader(n, header)[2];
}

oneside_bcd Value(const char* text)
{
    oneside_bcd cell{};
    return *TextToValue(text, &cell);
}

// The sign, exponent and digits of a cell.
std::string CellText(const oneside_bcd& cell)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    const auto* p = reinterpret_cast<const std::uint8_t*>(&cell);
    for (int i = 0; i < 9; ++i) {
        out += kDigits[p[i] >> 4];
        out += kDigits[p[i] & 15];
    }
    return out;
}

// What the dynamic memory keeps: the twelve settings, COND, A..Z, r and
// theta, VWIN and the twenty functions' headers and texts.
std::vector<std::uint8_t> DynamicState()
{
    std::vector<std::uint8_t> out;
    for (int i = 0; i < kDynaMemSetupCount; ++i)
        out.push_back(static_cast<std::uint8_t>(SetupGet(kDynaMemSetupItems[i])));
    DynaCond cond{};
    EXPECT_EQ(DynaReadCond(&cond), 0);
    const auto* c = reinterpret_cast<const std::uint8_t*>(&cond);
    out.insert(out.end(), c, c + sizeof cond);
    const auto* letters = reinterpret_cast<const std::uint8_t*>(AlphaMemory);
    out.insert(out.end(), letters, letters + 28 * sizeof(complex_bcd));
    ViewWindow window{};
    EXPECT_EQ(VWinGet(&window), 0);
    const auto* w = reinterpret_cast<const std::uint8_t*>(&window);
    out.insert(out.end(), w, w + sizeof window);
    for (int n = 1; n <= 20; ++n) {
        std::uint8_t header[4] = {};
        GraphFuncGetHeader(n, header);
        out.insert(out.end(), header, header + 4);
        const TokByte* text = GraphFuncGetText(n);
        if (text != nullptr)
            out.insert(out.end(), text, text + std::strlen(reinterpret_cast<const char*>(text)) + 1);
    }
    return out;
}

// The sleeps of a run with line 8 at each.
std::vector<std::string> SleepLines;
HostSleepHandler RigSleep = nullptr;
void RecordSleep(int milliseconds)
{
    if (milliseconds == 250)
        SleepLines.push_back(ReadTextLine(8));
    RigSleep(milliseconds);
}

class DynaGraphAppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(FsFormatDevice(Fls0(), 2), 0);
        ASSERT_EQ(FsMount(), 0);
        ErrorBoxResetRecord();
        SetupSet(SETUP_FUNC_TYPE, 0);
        SetupSet(kSetupAxes, 1);
        SetupSet(kSetupLocus, 1);
        SetupSet(kSetupDynamicType, kStop);
        SetupSet(kSetupGraphFunc, 0);
        SetupSet(kSetupBackground, 0);
        ASSERT_EQ(VWinSetInit(1), 0);
        SleepLines.clear();
        RigSleep = GetHostSleepHandler();
        SetHostSleepHandler(&RecordSleep);
    }
    void TearDown() override { DynaFreeFrames(); }
    // From the main menu: 5 is the dynamic-graph application.
    ShellRig::Run Dyna(const std::string& keys) { return Dyna(KeyScript().Keys("MENU 5 " + keys)); }
    ShellRig::Run Dyna(const KeyScript& keys)
    {
        return rig.RunScreen([] { return RunCalculatorSystem(0); }, keys);
    }
    static void Store(int n, int type, const char* text, int flags, int colour = 2)
    {
        FuncItem header{static_cast<std::uint16_t>(type), static_cast<std::uint8_t>(flags),
                        static_cast<std::uint8_t>(colour)};
        std::uint8_t bytes[4];
        std::memcpy(bytes, &header, sizeof bytes);
        ASSERT_EQ(GraphFuncStore(n, bytes, reinterpret_cast<const TokByte*>(text)), 0);
    }
    static void SetCond(const char* start, const char* end, const char* pitch, int speed, int letter = 1)
    {
        DynaCond cond{Value(start), Value(end), Value(pitch), static_cast<std::uint16_t>(speed),
                      static_cast<std::uint16_t>(letter), 0, 0};
        ASSERT_EQ(DynaWriteCond(&cond), 0);
    }
    static DynaCond Cond()
    {
        DynaCond cond{};
        EXPECT_EQ(DynaReadCond(&cond), 0);
        return cond;
    }

    StorageTestImage image;
    ShellRig rig;
};

// The list, the variable screen and the speed screen name their own commands.
TEST_F(DynaGraphAppTest, EveryBarNamesItsCommands)
{
    Store(1, GRAPH_TYPE_Y, "AX", 0x10);
    const struct {
        const char* keys;
        std::vector<std::string> bar;
    } cases[] = {
        {"", {"SEL", "DEL", "TYPE", "VAR", "B-IN", "RCL"}},
        {"F4", {"SEL", "SET", "SPD", "", "", "DYNA"}},
        {"F4 F3", {"StGo", "Slow", "Nrml", "Fast", "", ""}},
    };
    for (const auto& c : cases) {
        Dyna(c.keys);
        EXPECT_EQ(ReadMenuBar(), c.bar) << c.keys;
    }
}

TEST_F(DynaGraphAppTest, TypedFunctionsAreSelectedForTheDynamicGraphAndOnlyYParamAndPolarAreEdited)
{
    Dyna("XTHETAT + 1 EXE");
    EXPECT_EQ(ReadTextLine(1), "Dynamic Func:Y=");
    EXPECT_EQ(Flags(1), 0x10);
    EXPECT_EQ(ReadMenuBar()[0], "SEL");
    Store(2, GRAPH_TYPE_Y_GREATER, "X", 0);
    Dyna("DOWN 3 EXE");
    EXPECT_EQ(Text(2), "X");
    // F1 toggles the dynamic bit of a function with a text; an empty one stays empty.
    Dyna("F1");
    EXPECT_EQ(Flags(1), 0);
    Dyna("DOWN DOWN F1");
    EXPECT_EQ(GraphFuncGetTextSize(3), 0u);
}

TEST_F(DynaGraphAppTest, FuncTypesThreeToSevenAreClampedAndTypeKeysAndConversionsWork)
{
    SetupSet(SETUP_FUNC_TYPE, 5);
    Dyna("");
    EXPECT_EQ(SetupGet(SETUP_FUNC_TYPE), 0);
    Dyna("F3 F2");
    EXPECT_EQ(SetupGet(SETUP_FUNC_TYPE), 1);
    Dyna("F3 F3");
    EXPECT_EQ(SetupGet(SETUP_FUNC_TYPE), 2);
    Store(1, GRAPH_TYPE_Y, "X", 0x10);
    Dyna("F3 F4 F3");
    EXPECT_EQ(GraphFuncGetType(1), GRAPH_TYPE_Y_LESS);
    EXPECT_EQ(Flags(1) & 0x10, 0);
    Dyna("F2 F6");
    EXPECT_EQ(Text(1), "X");
    Dyna("F2 F1");
    EXPECT_EQ(Text(1), "<none>");
}

TEST_F(DynaGraphAppTest, DeletingAParametricFunctionFromItsSecondLineFixesTheCursor)
{
    Store(1, GRAPH_TYPE_PARAM, "T\xF6" "2T", 0x10);
    Store(3, GRAPH_TYPE_Y, "AX", 0x10);
    // On the Yt line of function 1: delete; the cursor is then on line 1 of a Y= function.
    Dyna("DOWN F2 F1 DOWN DOWN F1");
    EXPECT_EQ(Text(1), "<none>");
    EXPECT_EQ(Flags(3), 0);
}

TEST_F(DynaGraphAppTest, BuiltInListShowsSevenNamesAndStoresTheChosenFunction)
{
    Dyna("F5 DOWN");
    EXPECT_EQ(ReadTextLine(1), "Y=AX+B");
    EXPECT_EQ(ReadTextLine(2), "\xC2\xAB" "Y=A(X-B){E5C2}+C          \xC2\xBB");
    EXPECT_EQ(ReadTextLine(7), "Y=Atan (BX+C)");
    Dyna("F5 DOWN EXIT");
    EXPECT_EQ(Text(1), "<none>");
    Dyna("F5 DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN F1");
    EXPECT_EQ(Text(1), DynaBuiltInText(7));
    EXPECT_EQ(GraphFuncGetType(1), GRAPH_TYPE_Y);
    EXPECT_EQ(Flags(1), 0x10);
    Dyna("DOWN F5 DOWN DOWN EXE");
    EXPECT_EQ(Text(2), "AX\x8B\x89" "BX\x89" "C");
    // QUIT leaves the list and puts the cursor back on the first function.
    Dyna("DOWN DOWN F5 SHIFT EXIT F1");
    EXPECT_EQ(GraphFuncGetTextSize(3), 0u);
    EXPECT_EQ(Flags(1), 0);
}

TEST_F(DynaGraphAppTest, VariableScreenNeedsOneLetterOfASelectedFunction)
{
    Dyna("F4");
    EXPECT_EQ(ErrorBoxLastError(), 30);
    Store(1, GRAPH_TYPE_Y, "X", 0x10);
    Dyna("F4");
    EXPECT_EQ(ErrorBoxLastError(), 20);
    // T of a parametric function is its own variable, theta of a polar one no letter.
    Store(1, GRAPH_TYPE_PARAM, "T\xF6" "T", 0x10);
    Store(2, GRAPH_TYPE_R, "\xCE", 0x10);
    Dyna("F4");
    EXPECT_EQ(ErrorBoxLastError(), 20);
    DynaVarInfo info{};
    int selected = 0;
    Store(3, GRAPH_TYPE_Y, "BX\x89" "A\x89" "B\x89" "\x7F\x41", 0x10); // 0x7F41 holds a letter code
    EXPECT_EQ(DynaScanVariables(&info, &selected), 3);
    EXPECT_EQ(selected, 3);
    EXPECT_EQ(info.letters[1], 2);
    EXPECT_EQ(info.letters[0], 1);
    EXPECT_EQ(info.distinct, 2);
    EXPECT_EQ(info.lastFunction, 3);
}

TEST_F(DynaGraphAppTest, VariableScreenShowsLettersFiveAtATimeAndTakesValuesAndTheLetter)
{
    Store(1, GRAPH_TYPE_Y, "AX\x89" "B\x89" "C\x89" "D\x89" "E\x89" "F\x89" "G", 0x10);
    SetCond("1", "5", "1", 3, 3);
    Dyna("F4");
    EXPECT_EQ(ReadTextLine(2), "Dynamic Var :C  / {E691}");
    EXPECT_EQ(ReadTextLine(3), "\xC2\xAB A=0                \xC2\xBB");
    EXPECT_EQ(ReadTextLine(7), " E=0                {E693}");
    EXPECT_TRUE(MatchesGolden("dyna_variable_screen"));
    Dyna("F4 DOWN DOWN DOWN DOWN DOWN");
    EXPECT_EQ(ReadTextLine(3), " B=0                {E692}");
    Dyna("F4 3 EXE 4 EXE");
    complex_bcd a{};
    EXPECT_EQ(CellText(AlphaGet('A', &a)->re), CellText(Value("3")));
    EXPECT_EQ(CellText(AlphaGet('B', &a)->re), CellText(Value("4")));
    Dyna("F4 UP F1");
    EXPECT_EQ(Cond().letter, 7);
    Store(2, GRAPH_TYPE_Y, "AX", 0x10);
    Dyna("F4");
    EXPECT_EQ(ReadTextLine(1), "Too Many Functions");
}

TEST_F(DynaGraphAppTest, RangeAndSpeedScreensWriteTheConditions)
{
    Store(1, GRAPH_TYPE_Y, "AX", 0x10);
    Dyna("F4 F2 2 EXE 9 EXE 1 FRAC 4 EXE");
    DynaCond cond = Cond();
    EXPECT_EQ(CellText(cond.start), CellText(Value("2")));
    EXPECT_EQ(CellText(cond.end), CellText(Value("9")));
    EXPECT_EQ(CellText(cond.pitch), CellText(Value("0.25")));
    Dyna("F4 F3 F1");
    EXPECT_EQ(ReadTextLine(1), "Speed Control");
    EXPECT_EQ(Cond().speed, 1);
    Dyna("F4 F3 F4 EXIT");
    EXPECT_EQ(Cond().speed, 4);
}

// Two frames (A = 1, 2), Stop: ten passes of 1 2 2 1.
void ExpectTenPasses(int sleepsPerFrame)
{
    ASSERT_EQ(SleepLines.size(), static_cast<std::size_t>(40 * sleepsPerFrame));
    for (std::size_t frame = 0; frame < 40; ++frame) {
        const std::size_t k = frame % 4;
        const std::string expected = k == 0 || k == 3 ? " A=1" : " A=2";
        EXPECT_EQ(SleepLines[frame * static_cast<std::size_t>(sleepsPerFrame)], expected) << frame;
    }
}

TEST_F(DynaGraphAppTest, StopPlaysTenForwardAndBackPassesAtEachSpeed)
{
    Store(1, GRAPH_TYPE_Y, "AX", 0x10);
    SetupSet(kSetupDynamicType, kStop);
    const struct {
        int speed;
        int sleeps; // quarter seconds between frames
    } kSpeeds[] = {{2, 3}, {3, 2}, {4, 1}};
    for (const auto& s : kSpeeds) {
        SleepLines.clear();
        SetCond("1", "2", "1", s.speed);
        Dyna("F4 EXE");
        ExpectTenPasses(s.sleeps);
        EXPECT_EQ(ReadTextLine(2), "Dynamic Setting") << s.speed;
        EXPECT_NE(DynaCurrentFrames(), kNullHandle);
    }
}

TEST_F(DynaGraphAppTest, StopAndGoShowsOneFramePerExe)
{
    Store(1, GRAPH_TYPE_Y, "AX", 0x10);
    SetCond("1", "3", "1", 1);
    Dyna("F4 EXE");
    EXPECT_EQ(ReadTextLine(8), " A=1");
    Dyna("F4 EXE EXE");
    EXPECT_EQ(ReadTextLine(8), " A=2");
    Dyna("F4 EXE EXE EXE EXE");
    EXPECT_EQ(ReadTextLine(8), " A=3");
    Dyna("F4 EXE EXE EXE EXE EXE");
    EXPECT_EQ(ReadTextLine(8), " A=2");
    EXPECT_TRUE(SleepLines.empty());
    // EXIT leaves the play for the after-play screen.
    Dyna("F4 EXE EXIT");
    EXPECT_EQ(ReadTextLine(2), "Dynamic Setting");
}

TEST_F(DynaGraphAppTest, ContRunsUntilAc)
{
    Store(1, GRAPH_TYPE_Y, "AX", 0x10);
    SetCond("1", "2", "1", 4);
    SetupSet(kSetupDynamicType, kCont);
    // AC comes in through the break poll after the 15 simulated seconds.
    Dyna(KeyScript().Keys("MENU 5 F4 EXE").Pause(15000).Press("AC"));
    EXPECT_GE(SleepLines.size(), 60u);
    EXPECT_LE(SleepLines.size(), 62u);
    EXPECT_EQ(ReadTextLine(2), "Dynamic Setting");
}

TEST_F(DynaGraphAppTest, EveryFrameCarriesTheBackgroundPictureAndWithLocusTheDottedCurvesOfAllSteps)
{
    Store(1, GRAPH_TYPE_Y, "A", 0x10);
    SetCond("-2", "2", "2", 1);
    SetupSet(kSetupGraphFunc, 1);
    Dyna("F4 EXE EXE");
    const int plain = [] {
        int n = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 128; ++x)
                n += GraphTestPixel(x, y);
        return n;
    }();
    SetupSet(kSetupLocus, 0);
    Dyna("F4 EXE EXE");
    EXPECT_TRUE(MatchesGolden("dyna_locus_frame"));
    int locus = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x)
            locus += GraphTestPixel(x, y);
    EXPECT_GT(locus, plain + 60);
    EXPECT_EQ(SetupGet(25), 0); // Draw Type set to Connect
    std::uint8_t picture[2048] = {};
    picture[0] = 0xFF; // the top left corner of the screen
    ASSERT_EQ(PictStore(picture, 3), 0);
    SetupSet(kSetupBackground, 3);
    SetupSet(kSetupLocus, 1);
    Dyna("F4 EXE EXE");
    EXPECT_EQ(GraphTestPixel(0, 0) + GraphTestPixel(7, 0), 2);
}

TEST_F(DynaGraphAppTest, ComputationErrorsFreeTheFrames)
{
    Store(1, GRAPH_TYPE_Y, "AX,[A=1,2]", 0x10);
    SetCond("1", "2", "1", 3);
    Dyna("F4 EXE");
    EXPECT_EQ(ErrorBoxLastError(), 2);
    EXPECT_EQ(DynaCurrentFrames(), kNullHandle);
    Store(1, GRAPH_TYPE_Y, "AX", 0x10);
    Dyna(KeyScript().Keys("MENU 5 F4 EXE").WhileRunning("AC", 3));
    EXPECT_EQ(ErrorBoxLastError(), 1);
    EXPECT_EQ(DynaCurrentFrames(), kNullHandle);
    EXPECT_EQ(HandleHeapBlocksInUse(), 0);
    SetCond("1", "64", "1", 3);
    Dyna("F4 EXE");
    EXPECT_EQ(ErrorBoxLastError(), 4);
    SetCond("5", "1", "1", 3);
    Dyna("F4 EXE");
    EXPECT_EQ(ErrorBoxLastError(), 28);
}

TEST_F(DynaGraphAppTest, AfterPlayStoresTheDynamicMemoryAndRecallPlaysItsFrames)
{
    Store(1, GRAPH_TYPE_Y, "AX", 0x10);
    Store(5, GRAPH_TYPE_R, "\xCE", 0);
    SetCond("1", "3", "1", 4);
    SetupSet(kSetupDynamicType, kStop);
    complex_bcd value{};
    value.re = Value("7");
    AlphaSet('Q', &value);
    AlphaSet(0xCD, &value);
    Dyna(KeyScript().Keys("MENU 5 F4 EXE").Pause(60000).Keys("F5 F1"));
    std::uint32_t size = 0;
    std::uint8_t* data = nullptr;
    ASSERT_EQ(McsPointerByName("@DYNA", "D_MEMG", &size, &data), MCS_OK);
    EXPECT_EQ(size, 3u * 1024);
    ViewWindow window{};
    ASSERT_EQ(VWinGet(&window), 0);
    const std::vector<std::uint8_t> frames(data, data + size);

    const std::vector<std::uint8_t> state = DynamicState();

    // Into fresh memory: only D_MEM and D_MEMG carried over, then recalled
    // through the list's F6.
    ASSERT_EQ(McsPointerByName("@DYNA", "D_MEM", &size, &data), MCS_OK);
    const std::vector<std::uint8_t> memory(data, data + size);
    DynaFreeFrames();
    McsInitialize();
    AlphaClearAll();
    SetupInitAll();
    SetupSet(kSetupDynamicType, kCont);
    ASSERT_EQ(McsCreateByName("@DYNA", "D_MEM", static_cast<std::uint32_t>(memory.size()), memory.data()), MCS_OK);
    ASSERT_EQ(McsCreateByName("@DYNA", "D_MEMG", static_cast<std::uint32_t>(frames.size()), frames.data()), MCS_OK);
    Store(9, GRAPH_TYPE_Y, "X", 0x10);
    SleepLines.clear();
    Dyna("F6");
    EXPECT_EQ(DynamicState(), state);
    EXPECT_EQ(Text(1), "AX");
    EXPECT_EQ(Text(9), "<none>");
    EXPECT_EQ(SetupGet(kSetupDynamicType), kStop);
    EXPECT_EQ(CellText(AlphaGet('Q', &value)->re), CellText(Value("7")));
    ViewWindow recalled{};
    ASSERT_EQ(VWinGet(&recalled), 0);
    EXPECT_EQ(std::memcmp(&recalled, &window, sizeof window), 0);
    // The stored frames were played: ten passes of three frames forward and back.
    EXPECT_EQ(SleepLines.size(), 60u);
    EXPECT_EQ(ReadTextLine(2), "Dynamic Setting");
    EXPECT_EQ(HandleHeapBlocksInUse(), 0);
}

TEST_F(DynaGraphAppTest, StoreNeedsRoomAndKeepsTheOldMemory)
{
    Store(1, GRAPH_TYPE_Y, "AX", 0x10);
    SetCond("1", "2", "1", 3);
    DynaCond cond = Cond();
    std::uint32_t size = 0;
    std::uint8_t* data = nullptr;
    int count = 0;
    int error = 0;
    const DynaFrames frames = DynaAllocFrames(&cond, &count, &error);
    ASSERT_NE(frames, kNullHandle);
    std::memset(HandleHeapBlock(frames), 0x5A, 2 * 1024);
    ASSERT_EQ(DynaStoreMemory(frames, &cond), 0);
    ASSERT_EQ(McsPointerByName("@DYNA", "D_MEM", &size, &data), MCS_OK);
    const std::vector<std::uint8_t> before(data, data + size);
    ASSERT_EQ(McsPointerByName("@DYNA", "D_MEMG", &size, &data), MCS_OK);
    const std::vector<std::uint8_t> framesBefore(data, data + size);
    // A text of 300 bytes more, and 100 bytes of free memory.
    const std::string longer(300, 'A');
    Store(2, GRAPH_TYPE_Y, longer.c_str(), 0x10);
    std::uint32_t total = 0, used = 0, free = 0;
    McsMemoryInfo(&total, &used, &free);
    const std::vector<std::uint8_t> filler(free - 100, 0);
    ASSERT_EQ(McsCreateByName("@DYNA", "FILLER", free - 100, filler.data()), MCS_OK);
    EXPECT_EQ(DynaStoreMemory(frames, &cond), 50);
    HandleHeapFree(frames);
    ASSERT_EQ(McsPointerByName("@DYNA", "D_MEM", &size, &data), MCS_OK);
    EXPECT_EQ(std::vector<std::uint8_t>(data, data + size), before);
    ASSERT_EQ(McsPointerByName("@DYNA", "D_MEMG", &size, &data), MCS_OK);
    EXPECT_EQ(std::vector<std::uint8_t>(data, data + size), framesBefore);
    DynaVarInfo info{};
    ASSERT_EQ(McsDeleteByName("@DYNA", "D_MEM"), MCS_OK);
    EXPECT_EQ(DynaRecallMemory(&info, &cond), 66);
    // Recall without D_MEM leaves the list silently.
    Dyna("F6");
    EXPECT_EQ(ErrorBoxCount(), 0);
    EXPECT_EQ(ReadTextLine(1), "Dynamic Func:Y=");
}

TEST_F(DynaGraphAppTest, ADamagedDynamicMemoryIsRefusedWithNothingChanged)
{
    Store(1, GRAPH_TYPE_Y, "AX", 0x10);
    SetCond("1", "2", "1", 3);
    DynaCond cond = Cond();
    ASSERT_EQ(DynaStoreMemory(kNullHandle, &cond), 0);
    std::uint32_t size = 0;
    std::uint8_t* data = nullptr;
    ASSERT_EQ(McsPointerByName("@DYNA", "D_MEM", &size, &data), MCS_OK);
    std::vector<std::uint8_t> good(data, data + size);
    Store(1, GRAPH_TYPE_Y, "BX", 0x10);
    DynaVarInfo info{};
    const auto refused = [&](std::vector<std::uint8_t> bytes) {
        McsDeleteByName("@DYNA", "D_MEM");
        ASSERT_EQ(McsCreateByName("@DYNA", "D_MEM", static_cast<std::uint32_t>(bytes.size()), bytes.data()), MCS_OK);
        DynaCond out = Cond();
        EXPECT_EQ(DynaRecallMemory(&info, &out), 4);
        EXPECT_EQ(Text(1), "BX");
    };
    std::vector<std::uint8_t> bytes = good;
    bytes[14] = 21; // a count above twenty
    refused(bytes);
    bytes = good;
    bytes.resize(kDynaMemFixedBytes + 3); // texts cut short
    std::memset(bytes.data() + kDynaMemFixedBytes, 'X', 3);
    refused(bytes);
    bytes = good;
    bytes.resize(900); // the fixed part cut
    refused(bytes);
    bytes = good;
    // One text, ending in a lead byte whose second byte is the item's last
    // zero: no terminator at a token start, the text would run past the item.
    bytes[14] = 1;
    bytes[15] = 0;
    bytes.resize(kDynaMemFixedBytes);
    bytes.insert(bytes.end(), {'A', 'X', 0x7F, 0x00});
    refused(bytes);
    // D_MEMG shorter than the frames of the conditions: Memory ERROR, nothing shown.
    McsDeleteByName("@DYNA", "D_MEM");
    ASSERT_EQ(McsCreateByName("@DYNA", "D_MEM", static_cast<std::uint32_t>(good.size()), good.data()), MCS_OK);
    std::vector<std::uint8_t> frame(1024, 0xFF);
    ASSERT_EQ(McsCreateByName("@DYNA", "D_MEMG", 1024, frame.data()), MCS_OK);
    Dyna("F6");
    EXPECT_EQ(ErrorBoxLastError(), 4);
    EXPECT_TRUE(SleepLines.empty());
    EXPECT_EQ(GraphTestPixel(0, 30), 0);
}

TEST_F(DynaGraphAppTest, TextsWithAZeroAsASecondTokenByteAreStoredAndRecalledWhole)
{
    // Xmin (0x7F00) then A: the zero inside the token ends nothing.
    Store(1, GRAPH_TYPE_Y, "\x7F\0A", 0x10);
    Store(2, GRAPH_TYPE_Y, "BX", 0x10);
    SetCond("1", "2", "1", 3);
    DynaCond cond = Cond();
    ASSERT_EQ(DynaStoreMemory(kNullHandle, &cond), 0);
    GraphFuncDelete(1);
    GraphFuncDelete(2);
    DynaVarInfo info{};
    ASSERT_EQ(DynaRecallMemory(&info, &cond), 0);
    const TokByte* first = GraphFuncGetText(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::vector<TokByte>(first, first + 4), (std::vector<TokByte>{0x7F, 0x00, 'A', 0x00}));
    EXPECT_EQ(Text(2), "BX");
}

TEST_F(DynaGraphAppTest, ARecallFailingPartWayLeavesNoRecalledMemoryCurrent)
{
    // Twenty long functions kept, then deleted; memory left for their headers
    // only, so the recall fails while it stores the texts.
    const std::string text(200, 'A');
    for (int n = 1; n <= 20; ++n)
        Store(n, GRAPH_TYPE_Y, text.c_str(), 0x10);
    SetCond("1", "2", "1", 3);
    DynaCond cond = Cond();
    ASSERT_EQ(DynaStoreMemory(kNullHandle, &cond), 0);
    for (int n = 1; n <= 20; ++n)
        GraphFuncDelete(n);
    std::uint32_t total = 0, used = 0, free = 0;
    McsMemoryInfo(&total, &used, &free);
    const std::vector<std::uint8_t> filler(free - 1000, 0);
    ASSERT_EQ(McsCreateByName("@DYNA", "FILLER", free - 1000, filler.data()), MCS_OK);
    DynaSetRecalledCurrent(true);
    DynaVarInfo info{};
    EXPECT_NE(DynaRecallMemory(&info, &cond), 0);
    EXPECT_NE(Text(1), "<none>");
    EXPECT_EQ(Text(20), "<none>");
    EXPECT_FALSE(DynaRecalledIsCurrent());
}

TEST_F(DynaGraphAppTest, ProgramRunsReportTheirEndingKeyAndLeaveNoBlock)
{
    int error = -1;
    int result = -1;
    const auto run = [&](int wait, const KeyScript& keys) {
        return rig.RunScreen([&] { return RunDynamicGraph(wait, &error, &result); }, keys);
    };
    EXPECT_EQ(run(0, KeyScript()).value, 0);
    EXPECT_EQ(error, 30);
    Store(1, GRAPH_TYPE_Y, "X", 0x10);
    EXPECT_EQ(run(0, KeyScript()).value, 0);
    EXPECT_EQ(error, 20);
    Store(1, GRAPH_TYPE_Y, "AX", 0x10);
    SetCond("1", "2", "1", 1);
    SetupSet(kSetupDynamicType, kCont);
    const struct {
        const char* key;
        int result;
    } kEnds[] = {{"EXIT", -2}, {"EXE", -12}, {"SHIFT EXIT", -1}};
    for (const auto& e : kEnds) {
        const ShellRig::Run r = run(1, KeyScript().Pause(60000).Keys(e.key));
        EXPECT_TRUE(r.returned) << e.key;
        EXPECT_EQ(r.value, 1);
        EXPECT_EQ(error, 0);
        EXPECT_EQ(result, e.result) << e.key;
        EXPECT_EQ(HandleHeapBlocksInUse(), 0);
    }
    EXPECT_EQ(Cond().speed, 3);
    EXPECT_EQ(SetupGet(kSetupDynamicType), kStop);
    EXPECT_EQ(run(1, KeyScript().Pause(60000).Control(30039)).value, 1);
    EXPECT_EQ(result, -11);
    EXPECT_EQ(run(0, KeyScript()).value, 1);
    EXPECT_EQ(result, 0);
    std::uint8_t screen[2048];
    EXPECT_EQ(ScreenGet(screen), 0);
    for (int i = 0; i < 5; ++i)
        run(0, KeyScript());
    EXPECT_EQ(HandleHeapBlocksInUse(), 0);
    // A session that ends inside the animation leaves its block to the next run.
    // (the last polls of a whole run are those of its last waits)
    run(0, KeyScript());
    rig.SetBreakPollLimit(rig.BreakPolls() - 10);
    EXPECT_FALSE(run(0, KeyScript()).returned);
    EXPECT_EQ(HandleHeapBlocksInUse(), 1);
    rig.SetBreakPollLimit(200000);
    run(0, KeyScript());
    EXPECT_EQ(HandleHeapBlocksInUse(), 0);
    // Break: the error value 1 and the kept graph dropped.
    ASSERT_EQ(GrpModeSet(5), 0);
    const ShellRig::Run broken = run(1, KeyScript().WhileRunning("AC", 2));
    EXPECT_EQ(broken.value, 0);
    EXPECT_EQ(error, 1);
    EXPECT_EQ(GrpModeGet(), 0);
    EXPECT_EQ(HandleHeapBlocksInUse(), 0);
}

TEST_F(DynaGraphAppTest, FramesAreKeptAcrossPlaysAndFreedByAWindowOrSetupChange)
{
    Store(1, GRAPH_TYPE_Y, "AX", 0x10);
    SetCond("1", "2", "1", 4);
    // After the play, EXIT back to the variable screen keeps the frames.
    Dyna(KeyScript().Keys("MENU 5 F4 EXE").Pause(30000).Keys("EXIT"));
    EXPECT_EQ(ReadTextLine(2).substr(0, 12), "Dynamic Var ");
    EXPECT_NE(DynaCurrentFrames(), kNullHandle);
    // V-Window from the shift menu (set 2, F3): a changed window frees them.
    Dyna(KeyScript().Keys("MENU 5 F4 EXE").Pause(30000).Keys("EXIT SHIFT F3 1 EXE EXIT"));
    EXPECT_EQ(DynaCurrentFrames(), kNullHandle);
    ViewWindow window{};
    ASSERT_EQ(VWinGet(&window), 0);
    // A changed setting frees them too.
    // (the first item of the application's SET UP is Dynamic Type, F1 Cont).
    Dyna(KeyScript().Keys("MENU 5 F4 EXE").Pause(30000).Keys("EXIT SHIFT MENU F1 EXIT"));
    EXPECT_EQ(SetupGet(kSetupDynamicType), kCont);
    EXPECT_EQ(DynaCurrentFrames(), kNullHandle);
    SetupSet(kSetupDynamicType, kStop);
    // The built-in list's V-Window: a change frees the frames and leaves the list.
    Dyna(KeyScript().Keys("MENU 5 F4 EXE").Pause(30000).Keys("EXIT EXIT F5 SHIFT F3 2 EXE EXIT"));
    EXPECT_EQ(DynaCurrentFrames(), kNullHandle);
    EXPECT_EQ(ReadTextLine(1), "Dynamic Func:Y=");
}

TEST_F(DynaGraphAppTest, ARangeChangedBeforeQuitFreesTheKeptFrames)
{
    Store(1, GRAPH_TYPE_Y, "AX", 0x10);
    SetCond("1", "2", "1", 4);
    // Two frames kept; the range then runs to 5 and QUIT leaves both screens;
    // the next run computes five frames instead of showing the two kept.
    Dyna(KeyScript()
             .Keys("MENU 5 F4 EXE")
             .Pause(30000)
             .Keys("EXIT F2 DOWN 5 EXE SHIFT EXIT")
             .Keys("F4 EXE")
             .Pause(60000));
    EXPECT_EQ(ErrorBoxCount(), 0);
    ASSERT_NE(DynaCurrentFrames(), kNullHandle);
    EXPECT_EQ(HandleHeapSize(DynaCurrentFrames()), 5u * 1024);
    ASSERT_EQ(SleepLines.size(), 40u + 100u);
    EXPECT_EQ(SleepLines[40 + 4], " A=5");
    EXPECT_EQ(SleepLines[40 + 5], " A=5");
    EXPECT_EQ(SleepLines[40 + 9], " A=1");
    // A block smaller than the count asked for is neither drawn into nor shown.
    DynaCond cond = Cond();
    SetCond("1", "2", "1", 4);
    DynaCond two = Cond();
    int count = 0;
    int error = 0;
    const DynaFrames frames = DynaAllocFrames(&two, &count, &error);
    ASSERT_EQ(count, 2);
    for (const int mode : {DYNA_PLAY_COMPUTE, DYNA_PLAY_AGAIN}) {
        ErrorBoxResetRecord();
        SleepLines.clear();
        const ShellRig::Run r = rig.RunScreen([&] { return DynaPlay(mode, 5, &cond, frames); }, KeyScript().Keys("EXIT"));
        EXPECT_TRUE(r.returned) << mode;
        EXPECT_EQ(r.value, -11) << mode;
        EXPECT_EQ(ErrorBoxLastError(), 4) << mode;
        EXPECT_TRUE(SleepLines.empty()) << mode;
    }
    HandleHeapFree(frames);
}

TEST_F(DynaGraphAppTest, TheGraphTextKeyOfTheAfterPlayScreenReplaysWaitingForExe)
{
    Store(1, GRAPH_TYPE_Y, "AX", 0x10);
    SetCond("1", "2", "1", 4);
    // Shift set 5 on the after-play screen: F6 is the graph/text key.
    Dyna(KeyScript().Keys("MENU 5 F4 EXE").Pause(30000).Keys("SHIFT F6"));
    EXPECT_EQ(SleepLines.size(), 40u);
    EXPECT_EQ(ReadTextLine(8), " A=1");
    // EXE then runs on at the speed: one quarter second per frame again.
    SleepLines.clear();
    Dyna(KeyScript().Keys("MENU 5 F4 EXE").Pause(30000).Keys("SHIFT F6 EXE"));
    EXPECT_EQ(SleepLines.size(), 80u);
}

TEST_F(DynaGraphAppTest, TheVariableMenuTypesTheDynamicRangeTokens)
{
    // Variable set 2: page 141, F5 the dynamic-graph page, F1 D Start.
    Dyna("VARS F5 F1 EXE");
    EXPECT_EQ(Text(1), "\x7F\x0D");
}

} // namespace

} // namespace dyna_graph_app_test
