// The conics application through the rig: the equation list with its
// pictures, cursor, scrolling and marks; the coefficient screen per type with
// its inputs and the validity check; "conicmem" and its repair; the graph in
// both modes with its golden pictures, the title picture and the loop over
// the key loop's results.
#include "calcsys/graph/apps/Conics.h"

#include "../GraphTestSupport.h"

#include "calcsys/graph/ConicValues.h"
#include "calcsys/graph/GraphKeyLoop.h"
#include "calcsys/graph/apps/ConicPictures.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/StorageVolume.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/AppTables.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/ScreenResults.h"
#include "tests/calcsys/memory/StorageTestImage.h"
#include "tests/calcsys/numbers/RealCells.h"
#include "tests/support/MainMemoryFill.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace conics_app_test {

namespace {

constexpr int kMaError = 3;
constexpr int kMemoryError = 4;
constexpr int kGraphFuncItem = 33;
constexpr int kSlopeItem = 38;

// Whether the screen shows the type's picture at the text line, reversed or
// not; the columns of the list's marks are left out.
bool PictureShown(int type, int line, bool reversed)
{
    const std::uint8_t* bits = ConicEquationPicture(static_cast<std::uint32_t>(type));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 124; ++x) {
            const bool on = (bits[y * 16 + x / 8] & (0x80 >> (x % 8))) != 0;
            if ((GetPixel(x, 8 * (line - 1) + y) == 1) != (on != reversed))
                return false;
        }
    return true;
}

// The pixels of columns 124-127, rows y..y+6 that differ from the picture
// drawn at the line: the mark flipped over it.
std::string Flipped(int type, int line, bool reversed, int y)
{
    const std::uint8_t* bits = ConicEquationPicture(static_cast<std::uint32_t>(type));
    std::string out;
    for (int row = y; row < y + 7; ++row) {
        if (row != y)
            out += '\n';
        for (int x = 124; x < 128; ++x) {
            const int py = row - 8 * (line - 1);
            const bool on = ((bits[py * 16 + x / 8] & (0x80 >> (x % 8))) != 0) != reversed;
            out += (GetPixel(x, row) == 1) != on ? '#' : '.';
        }
    }
    return out;
}

const char* const kNoMark = "....\n....\n....\n....\n....\n....\n....";
const char* const kUpMark = ".#..\n###.\n.#.#\n.#..\n.#..\n.#..\n.#..";
const char* const kDownMark = ".#..\n.#..\n.#..\n.#..\n.#.#\n###.\n.#..";

// Writes "conicmem" as raw bytes.
void StoreMemory(const std::vector<std::uint8_t>& bytes)
{
    McsDeleteByName("@CONICS", "conicmem");
    ASSERT_EQ(McsCreateByName("@CONICS", "conicmem", static_cast<std::uint32_t>(bytes.size()), bytes.data()), MCS_OK);
}

class ConicsAppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ErrorBoxResetRecord();
        ASSERT_EQ(VWinSetInit(1), 0);
        SetCurrentFolder("@CONICS");
    }
    ShellRig::Run Main(int first, const KeyScript& keys, std::uint16_t subMode = 0)
    {
        return rig.RunScreen(
            [first, subMode] {
                SetCurrentFolder("@CONICS");
                return ConicsMain(first, subMode);
            },
            keys);
    }
    ShellRig::Run Graph(int equation, int mode, const KeyScript& keys)
    {
        return rig.RunScreen(
            [equation, mode] {
                SetCurrentFolder("@CONICS");
                return ConicsGraphScreen(equation, mode);
            },
            keys);
    }
    ShellRig rig;
};

TEST_F(ConicsAppTest, TheListShowsThreePicturesWithTheCursorReversed)
{
    const ShellRig::Run run = Main(1, KeyScript());
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(ReadTextLine(1), "Conics Editor");
    EXPECT_TRUE(PictureShown(1, 2, true));
    EXPECT_TRUE(PictureShown(2, 4, false));
    EXPECT_TRUE(PictureShown(3, 6, false));
    EXPECT_EQ(Flipped(1, 2, true, 9), kNoMark);
    EXPECT_EQ(Flipped(3, 6, false, 48), kDownMark);
    EXPECT_TRUE(MatchesGoldenIn(KES_SOURCE_DIR "/tests/calcsys/graph/golden", "conics_list_top_1"));
}

TEST_F(ConicsAppTest, TheCursorScrollsAndWraps)
{
    struct Case {
        const char* keys;
        int top;
        int cursor; // the reversed equation
        const char* golden;
    } cases[] = {
        {"DOWN", 1, 2, nullptr},
        {"DOWN DOWN DOWN", 2, 4, nullptr},
        {"DOWN DOWN DOWN DOWN DOWN", 4, 6, "conics_list_top_4"},
        {"UP", 7, 9, "conics_list_top_7"},
        {"UP DOWN", 1, 1, nullptr},
        {"UP UP UP UP", 6, 6, nullptr},
        {"DOWN DOWN UP", 1, 2, nullptr},
    };
    for (const Case& c : cases) {
        Main(1, KeyScript().Keys(c.keys));
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(PictureShown(c.top + i, 2 + 2 * i, c.top + i == c.cursor)) << c.keys << " line " << 2 + 2 * i;
        EXPECT_EQ(Flipped(c.top, 2, c.top == c.cursor, 9), c.top == 1 ? kNoMark : kUpMark) << c.keys;
        EXPECT_EQ(Flipped(c.top + 2, 6, c.top + 2 == c.cursor, 48), c.top == 7 ? kNoMark : kDownMark) << c.keys;
        if (c.golden != nullptr) {
            EXPECT_TRUE(MatchesGoldenIn(KES_SOURCE_DIR "/tests/calcsys/graph/golden", c.golden));
        }
    }
    // QUIT brings the cursor back to the top.
    Main(1, KeyScript().Keys("UP SHIFT EXIT"));
    EXPECT_TRUE(PictureShown(1, 2, true));
}

// EXE chooses the equation under the cursor: its coefficient letters in
// the screen's order, the first reversed; "conicmem" holds the equation.
TEST_F(ConicsAppTest, EachEquationListsItsCoefficients)
{
    const std::map<int, std::string> letters = {{1, "AKH"}, {2, "ABC"},  {3, "AHK"},  {4, "ABC"}, {5, "HKR"},
                                                {6, "ABCD"}, {7, "ABHK"}, {8, "ABHK"}, {9, "ABKH"}};
    for (const auto& [type, order] : letters) {
        std::string keys;
        for (int i = 1; i < type; ++i)
            keys += "DOWN ";
        Main(1, KeyScript().Keys(keys + "EXE"));
        EXPECT_EQ(ConicReadMemory(), type);
        EXPECT_TRUE(PictureShown(type, 1, false)) << type;
        for (std::size_t k = 0; k < order.size(); ++k) {
            const std::string line = ReadTextLine(3 + static_cast<int>(k));
            const std::string head = std::string(k == 0 ? "\xC2\xAB" : "") + " " + order[k] + "=0";
            EXPECT_EQ(line.rfind(head, 0), 0u) << type << ": " << line;
        }
        EXPECT_EQ(ReadTextLine(3 + static_cast<int>(order.size())), "") << type;
        EXPECT_EQ(ConicCoefficientLetters(type), order);
    }
}

TEST_F(ConicsAppTest, CoefficientsAreEditedAndStored)
{
    SetLetter('X', "4");
    // Right edits the value's text (the cursor at its start); EXE stores it
    // and moves down.
    Main(1, KeyScript().Keys("EXE RIGHT 5 EXE"));
    EXPECT_EQ(ShownLetter('A'), Show("50"));
    EXPECT_EQ(ReadTextLine(4).rfind("\xC2\xAB K=0", 0), 0u) << ReadTextLine(4);
    // A typed character starts the input; the mask is 8 afterwards.
    Main(1, KeyScript().Keys("EXE DOWN 7 EXE"));
    EXPECT_EQ(ShownLetter('K'), Show("7"));
    EXPECT_EQ(GetKeyMenuMask(), 8);
    // The graph variable's key starts with X.
    Main(1, KeyScript().Keys("EXE DOWN DOWN XTHETAT + 1 EXE"));
    EXPECT_EQ(ShownLetter('H'), Show("5"));
    EXPECT_EQ(ReadTextLine(5).rfind("\xC2\xAB H=5", 0), 0u) << ReadTextLine(5);
    // A complex value is shown and edited as its real part.
    const oneside_bcd re = Num("2");
    const oneside_bcd im = Num("3");
    complex_bcd complexValue{};
    ValueFromComplexPair(&re, &im, &complexValue);
    ASSERT_NE(ValueIsComplex(&complexValue), 0);
    AlphaSet('A', &complexValue);
    Main(1, KeyScript().Keys("EXE RIGHT EXIT"));
    EXPECT_EQ(ReadTextLine(3).rfind("\xC2\xAB A=2 ", 0), 0u) << ReadTextLine(3);
    complex_bcd a{};
    AlphaGet('A', &a);
    EXPECT_EQ(ValueIsComplex(&a), 0);
    EXPECT_EQ(Show(a.re), Show("2"));
    // A changed coefficient drops the kept graph.
    ASSERT_EQ(GrpModeSet(1), 0);
    Main(1, KeyScript().Keys("EXE RIGHT 2 EXE"));
    EXPECT_EQ(GrpModeGet(), 0);
}

TEST_F(ConicsAppTest, CoefficientsThatCannotBeDrawnAreRefused)
{
    struct Case {
        int type;
        std::map<char, const char*> letters;
    } cases[] = {
        {1, {{'A', "0"}}},
        {5, {{'R', "0"}}},
        {6, {{'A', "-1"}, {'B', "0"}, {'C', "0"}, {'D', "-4"}}}, // a real circle, but A is negative
        {8, {{'A', "2"}, {'B', "0"}}},
        {9, {{'A', "1"}, {'B', "-2"}}},
    };
    for (const Case& c : cases) {
        ErrorBoxResetRecord();
        for (const auto& [letter, text] : c.letters)
            SetLetter(letter, text);
        std::string keys;
        for (int i = 1; i < c.type; ++i)
            keys += "DOWN ";
        // EXE or F6 (DRAW) asks for the graph; EXIT closes the error box.
        const ShellRig::Run run = Main(1, KeyScript().Keys(keys + (c.type % 2 == 1 ? "EXE EXE EXIT" : "EXE F6 EXIT")));
        EXPECT_FALSE(run.returned);
        EXPECT_EQ(ErrorBoxLastError(), kMaError) << c.type;
        EXPECT_TRUE(PictureShown(c.type, 1, false)) << c.type << ": still the coefficient screen";
    }
}

TEST_F(ConicsAppTest, LeavingTheCoefficientScreen)
{
    // EXIT back to the list where it was, QUIT to its top.
    Main(1, KeyScript().Keys("DOWN DOWN DOWN EXE EXIT"));
    EXPECT_TRUE(PictureShown(4, 6, true));
    Main(1, KeyScript().Keys("DOWN DOWN DOWN EXE SHIFT EXIT"));
    EXPECT_TRUE(PictureShown(1, 2, true));
    EXPECT_EQ(ReadTextLine(1), "Conics Editor");
}

TEST_F(ConicsAppTest, AFullMainMemoryKeepsTheList)
{
    ASSERT_GT(FillMainMemory(), 0u);
    const ShellRig::Run run = Main(1, KeyScript().Keys("DOWN EXE EXIT"));
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(ErrorBoxLastError(), kMemoryError);
    EXPECT_EQ(ConicReadMemory(), 0);
    EXPECT_EQ(ReadTextLine(1), "Conics Editor");
    EXPECT_TRUE(PictureShown(2, 4, true));
}

TEST_F(ConicsAppTest, TheKeptEquationIsOverwritten)
{
    Main(1, KeyScript().Keys("DOWN EXE"));
    EXPECT_EQ(ConicReadMemory(), 2);
    Main(1, KeyScript().Keys("UP EXE"));
    EXPECT_EQ(ConicReadMemory(), 9);
}

// "conicmem" from an image may hold any number or be short: only 1..9 in
// its first two bytes count; anything else is missing. Main memory keeps
// sizes in steps of four, the pad bytes 0: one byte b reads as b.
TEST_F(ConicsAppTest, EveryKeptValueAndSizeIsReadSafely)
{
    McsDeleteByName("@CONICS", "conicmem");
    EXPECT_EQ(ConicReadMemory(), 0);
    if (McsCreateByName("@CONICS", "conicmem", 0, nullptr) == MCS_OK) {
        EXPECT_EQ(ConicReadMemory(), 0) << "an empty item";
    }
    for (int b = 0; b < 256; ++b) {
        StoreMemory({static_cast<std::uint8_t>(b)});
        ASSERT_EQ(ConicReadMemory(), b >= 1 && b <= 9 ? b : 0) << b;
    }
    for (const std::size_t size : {std::size_t{2}, std::size_t{3}}) {
        StoreMemory(std::vector<std::uint8_t>(size, 0xA5));
        for (int n = 0; n < 65536; ++n) {
            const std::uint16_t value = static_cast<std::uint16_t>(n);
            ASSERT_LE(McsWriteByName("@CONICS", "conicmem", 2, &value, 0), MCS_WRITE_GREW);
            ASSERT_EQ(ConicReadMemory(), n >= 1 && n <= 9 ? n : 0) << n << " in " << size;
        }
    }
    // An unusable item opens the list on equation 1; writing it repairs it.
    StoreMemory({0x0A, 0x01});
    Main(0, KeyScript().Keys("EXE"));
    EXPECT_EQ(ConicReadMemory(), 1);
}

// Opening again on a kept equation goes straight to its graph; an unusable
// item, a first entry or a sub-mode opens the list on equation 1.
TEST_F(ConicsAppTest, StartOnTheKeptEquation)
{
    SetLetter('A', "3");
    SetLetter('B', "2");
    SetLetter('H', "0");
    SetLetter('K', "0");
    StoreMemory({7, 0});
    // The graph, then EXIT to the coefficients and EXIT to the list: top 5, line 6.
    Main(0, KeyScript().Keys("EXIT EXIT"));
    EXPECT_TRUE(PictureShown(7, 6, true));
    EXPECT_TRUE(PictureShown(5, 2, false));
    Main(0, KeyScript());
    EXPECT_EQ(GrpModeGet(), 7) << "the ellipse was drawn";

    struct Case {
        int first;
        std::uint16_t subMode;
        std::vector<std::uint8_t> bytes;
    } lists[] = {
        {1, 0, {7, 0}}, {0, 1, {7, 0}}, {0, 0, {10, 0}}, {0, 0, {0, 0}}, {0, 0, {7, 1}},
    };
    for (const Case& c : lists) {
        StoreMemory(c.bytes);
        Main(c.first, KeyScript(), c.subMode);
        EXPECT_EQ(ReadTextLine(1), "Conics Editor") << c.first << " " << c.subMode << " " << int(c.bytes[0]);
        EXPECT_TRUE(PictureShown(1, 2, true));
    }
}

TEST_F(ConicsAppTest, MenuLeavesTheApplication)
{
    ShellRig::Run run = Main(1, KeyScript().Control(30003));
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(run.value, 1);
    run = Main(1, KeyScript().Keys("EXE").Control(30003));
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(run.value, 1);
}

TEST_F(ConicsAppTest, EachTypeIsDrawnOnTheInitWindow)
{
    struct Case {
        int type;
        std::map<char, const char*> letters;
        const char* golden;
    } cases[] = {
        {3, {{'A', "1"}, {'H', "1"}, {'K', "-2"}}, "conics_graph_parabola"},
        {6, {{'A', "1"}, {'B', "-2"}, {'C', "2"}, {'D', "-2"}}, "conics_graph_circle"}, // centre (1, -1), radius 2
        {9, {{'A', "1"}, {'B', "2"}, {'H', "0"}, {'K', "0"}}, "conics_graph_hyperbola"},
        {1, {{'A', "1"}, {'K', "0"}, {'H', "-3"}}, nullptr},
        {2, {{'A', "1"}, {'B', "0"}, {'C', "-3"}}, nullptr},
        {4, {{'A', "1"}, {'B', "0"}, {'C', "-2"}}, nullptr},
        {5, {{'H', "1"}, {'K', "1"}, {'R', "2"}}, nullptr},
        {7, {{'A', "3"}, {'B', "2"}, {'H', "0"}, {'K', "0"}}, nullptr},
        {8, {{'A', "2"}, {'B', "1"}, {'H', "0"}, {'K', "0"}}, nullptr},
    };
    SetupSet(kGraphFuncItem, 1); // no title picture
    for (const Case& c : cases) {
        GraphResetState();
        for (const auto& [letter, text] : c.letters)
            SetLetter(letter, text);
        const ShellRig::Run run = Graph(c.type, CONICS_GRAPH_DRAW, KeyScript());
        EXPECT_FALSE(run.returned) << c.type;
        EXPECT_EQ(GrpModeGet(), c.type);
        if (c.golden != nullptr) {
            EXPECT_TRUE(MatchesGoldenIn(KES_SOURCE_DIR "/tests/calcsys/graph/golden", c.golden));
        }
    }
}

TEST_F(ConicsAppTest, TheKeptGraphIsShownOnlyForItsEquation)
{
    SetLetter('A', "1");
    SetLetter('H', "0");
    SetLetter('K', "0");
    EXPECT_EQ(Graph(3, CONICS_GRAPH_KEPT, KeyScript()).value, kScreenNothing);
    Graph(3, CONICS_GRAPH_DRAW, KeyScript().Keys("EXIT")); // the screen is kept when the loop ends
    const std::string drawn = VramToPbm();
    ClearVram();
    ShellRig::Run run = Graph(3, CONICS_GRAPH_KEPT, KeyScript());
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(VramToPbm(), drawn);
    run = Graph(1, CONICS_GRAPH_KEPT, KeyScript());
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(run.value, kScreenNothing);
    // In the application: a changed coefficient drops the graph, so the
    // graph/text key goes back to the coefficient screen.
    StoreMemory({3, 0});
    run = Main(0, KeyScript().Keys("EXIT RIGHT 2 EXE").Control(30039));
    EXPECT_FALSE(run.returned);
    EXPECT_TRUE(PictureShown(3, 1, false));
    EXPECT_EQ(GrpModeGet(), 0);
}

// With Graph Func on the analysis shows the equation's picture on line 1;
// the menus reach the analysis: F5 opens it, F1 is FOCUS of the parabola.
TEST_F(ConicsAppTest, TheAnalysisRunsFromTheMenusWithTheTitlePicture)
{
    SetupSet(kGraphFuncItem, 0);
    SetLetter('A', "2");
    SetLetter('H', "1");
    SetLetter('K', "-2");
    const ShellRig::Run run = Graph(3, CONICS_GRAPH_DRAW, KeyScript().Keys("F5 F1"));
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(ShownLetter('Y'), Show("-1.875"));
    for (int x = 0; x < 128; ++x)
        for (int y = 0; y < 16; ++y) {
            const std::uint8_t* bits = ConicEquationPicture(3);
            if ((bits[y * 16 + x / 8] & (0x80 >> (x % 8))) != 0) {
                ASSERT_EQ(GetPixel(x, y), 1) << x << "," << y;
            }
        }
}

// The circle of type 5 is traced from T = 0 at (H - R, K).
TEST_F(ConicsAppTest, TheCircleIsTracedFromItsLeftmostPoint)
{
    SetupSet(kGraphFuncItem, 1);
    SetLetter('H', "1");
    SetLetter('K', "-1");
    SetLetter('R', "2");
    const ShellRig::Run run = Graph(5, CONICS_GRAPH_DRAW, KeyScript().Keys("F1"));
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(ReadMiniLine(8, 1, 16).rfind("X={87}1 ", 0), 0u) << ReadMiniLine(8, 1, 16);
    EXPECT_EQ(ReadMiniLine(8, 17), "Y={87}1");
    SetupSet(kGraphFuncItem, 0);
}

// Each conic's analysis menu reaches its commands: F5 opens the first page,
// F6 turns to the second.
TEST_F(ConicsAppTest, EachConicsMenuReachesItsCommands)
{
    struct Case {
        int type;
        std::map<char, const char*> letters;
        const char* keys;
        char letter;
        const char* value;
    } cases[] = {
        {4, {{'A', "1"}, {'B', "0"}, {'C', "-4"}}, "F5 F2", 'X', "0"},        // SYMMETRY X = 0
        {4, {{'A', "1"}, {'B', "0"}, {'C', "-4"}}, "F5 F6 F2", 'Y', "-4"},    // Y-ICPT
        {4, {{'A', "1"}, {'B', "0"}, {'C', "-4"}}, "F5 F6 F3", 'E', "1"},     // ECCENTRICITY
        {6, {{'A', "1"}, {'B', "-2"}, {'C', "4"}, {'D', "-4"}}, "F5 F2", 'R', "3"}, // RADIUS
        {5, {{'H', "1"}, {'K', "-1"}, {'R', "2"}}, "F5 F1", 'Y', "-1"},       // CENTER
        {7, {{'A', "3"}, {'B', "2"}, {'H', "1"}, {'K', "0"}}, "F5 F5", 'X', "1"}, // CENTER
        {7, {{'A', "2"}, {'B', "2"}, {'H', "1"}, {'K', "0"}}, "F5 F6 F1", 'E', "0"},
        {8, {{'A', "2"}, {'B', "1"}, {'H', "0"}, {'K', "3"}}, "F5 F6 F1", 'Y', "3"}, // CENTER
        {9, {{'A', "1"}, {'B', "2"}, {'H', "0"}, {'K', "0"}}, "F5 F4", 'Y', "1"},    // VERTEX
    };
    SetupSet(kGraphFuncItem, 1);
    for (const Case& c : cases) {
        GraphResetState();
        for (const auto& [letter, text] : c.letters)
            SetLetter(letter, text);
        SetLetter(c.letter, "99");
        const ShellRig::Run run = Graph(c.type, CONICS_GRAPH_DRAW, KeyScript().Keys(c.keys));
        EXPECT_FALSE(run.returned) << c.type << " " << c.keys;
        EXPECT_EQ(ShownLetter(c.letter), Show(c.value)) << c.type << " " << c.keys;
    }
    // The asymptotes, then EXIT ends the graph.
    SetLetter('A', "2");
    SetLetter('B', "1");
    GraphResetState();
    const ShellRig::Run run = Graph(8, CONICS_GRAPH_DRAW, KeyScript().Keys("F5 F5 EXIT"));
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(run.value, kScreenExit);
    SetupSet(kGraphFuncItem, 0);
}

// The analysis pages name their commands on the function-key bar.
TEST_F(ConicsAppTest, TheAnalysisKeysCarryLabels)
{
    struct Case {
        int type;
        const char* keys;
        std::vector<std::string> bar;
    } cases[] = {
        {3, "F5", {"FOCS", "AXIS", "DIR", "VTX", "LEN"}},
        {3, "F5 F6", {"X-IN", "Y-IN", "e", "", ""}},
        {5, "F5", {"CNTR", "RAD", "X-IN", "Y-IN", ""}},
        {7, "F5", {"FOCS", "X-IN", "Y-IN", "VTX", "CNTR"}},
        {7, "F5 F6", {"e", "", "", "", ""}},
        {8, "F5", {"FOCS", "X-IN", "Y-IN", "VTX", "ASYM"}},
        {9, "F5 F6", {"CNTR", "e", "", "", ""}},
    };
    SetLetter('A', "2");
    SetLetter('B', "1");
    SetLetter('H', "0");
    SetLetter('K', "0");
    SetLetter('R', "1");
    for (const Case& c : cases) {
        GraphResetState();
        Graph(c.type, CONICS_GRAPH_DRAW, KeyScript().Keys(c.keys));
        const std::vector<std::string> bar = ReadMenuBar();
        ASSERT_GE(bar.size(), 5u);
        EXPECT_EQ(std::vector<std::string>(bar.begin(), bar.begin() + 5), c.bar) << c.type << " " << c.keys;
    }
}

// The graph loop gives the key loop a result it handed back as its pending
// key once only: a character typed on the graph then waits for the next key.
TEST_F(ConicsAppTest, AKeyHandedBackIsNotHandedOnForEver)
{
    SetLetter('A', "1");
    SetLetter('H', "0");
    SetLetter('K', "0");
    ShellRig::Run run = Graph(3, CONICS_GRAPH_DRAW, KeyScript().Keys("7 EXIT"));
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(run.value, kScreenExit);
    run = Graph(3, CONICS_GRAPH_DRAW, KeyScript().Keys("7 SHIFT EXIT"));
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(run.value, kScreenQuit);
}

TEST_F(ConicsAppTest, ViewWindowAndSetupChangesDropTheKeptGraph)
{
    ASSERT_EQ(GrpModeSet(3), 0);
    Main(1, KeyScript().Control(30030).Keys("EXIT"));
    EXPECT_EQ(GrpModeGet(), 3) << "nothing changed";
    Main(1, KeyScript().Control(30030).Keys("1 EXE EXIT"));
    EXPECT_EQ(GrpModeGet(), 0);
    ASSERT_EQ(GrpModeSet(3), 0);
    Main(1, KeyScript().Keys("EXE").Control(30030).Keys("1 EXE EXIT"));
    EXPECT_EQ(GrpModeGet(), 0);
}

// A setting changed in SET UP drops the kept graph too.
TEST_F(ConicsAppTest, ASetupChangeDropsTheKeptGraph)
{
    SetupSet(SETUP_FUNC_TYPE, 0);
    ASSERT_EQ(GrpModeSet(3), 0);
    Main(1, KeyScript().Control(30037).Keys("EXIT"));
    EXPECT_EQ(GrpModeGet(), 3) << "nothing changed";
    Main(1, KeyScript().Control(30037).Keys("F2 EXIT"));
    EXPECT_NE(SetupGet(SETUP_FUNC_TYPE), 0);
    EXPECT_EQ(GrpModeGet(), 0);
    SetupSet(SETUP_FUNC_TYPE, 0);
}

// Trace on the conic: the kept equation's picture on line 1 with Graph
// Func on (the kind-12 label), and the derivative read-out when Slope (item
// 38) is on.
TEST_F(ConicsAppTest, TraceShowsTheTitlePictureAndTheSlope)
{
    SetLetter('A', "1");
    SetLetter('H', "0");
    SetLetter('K', "0");
    StoreMemory({3, 0});
    struct Case {
        int graphFunc;
        int slope;
    } cases[] = {{0, 0}, {1, 1}};
    for (const Case& c : cases) {
        GraphResetState();
        SetupSet(kGraphFuncItem, c.graphFunc);
        SetupSet(kSlopeItem, c.slope);
        const ShellRig::Run run = Main(0, KeyScript().Keys("F1"));
        EXPECT_FALSE(run.returned);
        EXPECT_EQ(PictureShown(3, 1, false), c.graphFunc == 0) << c.graphFunc;
        EXPECT_EQ(ReadMiniLine(7, 17) == "m=0", c.slope == 0) << ReadMiniLine(7, 17);
    }
    SetupSet(kGraphFuncItem, 0);
    SetupSet(kSlopeItem, 0);
}

// Row "@CONICS" of the main menu and the notebook strips run the application.
TEST_F(ConicsAppTest, TheTablesRunTheApplication)
{
    EXPECT_EQ(AppEntryOf(7), &ConicsMain);
    EXPECT_STREQ(ApplicationTable[7].folder, "@CONICS");
    for (const int kind : {4, 5}) {
        EXPECT_EQ(StripKindTable[kind].entry, &ConicsMain);
        EXPECT_STREQ(StripKindTable[kind].folder, "@CONICS");
    }
}

} // namespace

} // namespace conics_app_test
