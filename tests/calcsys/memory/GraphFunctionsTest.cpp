// Function items, graph functions (how their texts are cut) and graph
// memories.
#include "McsMemoryTest.h"
#include "tests/support/MainMemoryFill.h"

#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/NumberText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace graph_functions_test {

namespace {

using Bytes = std::vector<std::uint8_t>;

const TokByte* T(const char* s) { return reinterpret_cast<const TokByte*>(s); }

// The whole item data of graph function n.
Bytes FuncData(int n)
{
    char name[12];
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    if (McsPointerByKind(MCS_KIND_GRAPH_FUNC, GraphFuncName(n, name), &size, &data) != MCS_OK)
        return {};
    return Bytes(data, data + size);
}

// Where the formula of the graph function item starts inside it.
const TokByte* FormulaStart(const char* name)
{
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    return McsPointerByKind(MCS_KIND_GRAPH_FUNC, name, &size, &data) == MCS_OK ? data + 4 : nullptr;
}

bool Exists(int kind, const char* name)
{
    std::uint32_t size = 0;
    return McsSelectByKind(kind, name, &size) == MCS_OK;
}

class GraphFunctionsTest : public McsMemoryTest {};

struct CutCase {
    const char* label;
    Bytes text;      // with its terminator
    Bytes stored;    // formula bytes as stored by GraphFuncStore (with terminator)
    Bytes whole;     // as stored by GraphFuncSetText
};

TEST_F(GraphFunctionsTest, TextsAreCutAtTheFirstStatementEnd)
{
    const CutCase cases[] = {
        {"two statements", {'A', ':', 'B', 0}, {'A', 0}, {'A', ':', 'B', 0}},
        {"trailing colon", {'X', '+', '1', ':', 0}, {'X', '+', '1', 0}, {'X', '+', '1', ':', 0}},
        {"new line", {'X', 0x0D, 'Y', 0}, {'X', 0}, {'X', 0x0D, 'Y', 0}},
        {"display mark", {'X', 0x0C, 'Y', 0}, {'X', 0}, {'X', 0x0C, 'Y', 0}},
        {"no end", {'S', 'I', 'N', 0}, {'S', 'I', 'N', 0}, {'S', 'I', 'N', 0}},
        // The second byte of a two-byte token is never a statement end.
        {"two-byte token", {0x7F, ':', 'A', ':', 'B', 0}, {0x7F, ':', 'A', 0}, {0x7F, ':', 'A', ':', 'B', 0}},
        {"zero second byte", {0x7F, 0x00, 'A', 0}, {0x7F, 0x00, 'A', 0}, {0x7F, 0x00, 'A', 0}},
    };
    const std::uint8_t header[4] = {0x08, 0x01, 0x10, 3};
    for (const CutCase& c : cases) {
        ASSERT_EQ(GraphFuncStore(1, header, c.text.data()), 0) << c.label;
        Bytes data = FuncData(1);
        ASSERT_GE(data.size(), 4 + c.stored.size()) << c.label;
        EXPECT_EQ(Bytes(data.begin(), data.begin() + 4), Bytes(header, header + 4)) << c.label;
        EXPECT_EQ(Bytes(data.begin() + 4, data.begin() + 4 + long(c.stored.size())), c.stored) << c.label;
        EXPECT_EQ(data.size() % 4, 0u);
        EXPECT_EQ(data.size(), (4 + c.stored.size() + 3) / 4 * 4) << c.label;

        ASSERT_EQ(GraphFuncSetText(2, c.text.data()), 0) << c.label;
        data = FuncData(2);
        ASSERT_GE(data.size(), 4 + c.whole.size()) << c.label;
        EXPECT_EQ(Bytes(data.begin() + 4, data.begin() + 4 + long(c.whole.size())), c.whole) << c.label;
        GraphFuncDelete(1);
        GraphFuncDelete(2);
    }
}

// A formula from outside comes with its room: the walk ends at the room's end
// as at a terminator and never reads a lead byte's second byte outside it.
// Each text lies in a heap block of exactly its room, so a read past it is a
// heap overflow under the address sanitizer.
TEST_F(GraphFunctionsTest, AFormulaIsReadNoFurtherThanItsRoom)
{
    struct Case {
        const char* label;
        Bytes text; // all of the room
        int whole;
        Bytes stored; // the formula bytes stored, with the terminator
    };
    const Case cases[] = {
        {"a lead byte before the last zero", {'A', 'B', 0x7F, 0x00}, 1, {'A', 'B', 0x7F, 0x00, 0}},
        {"a lead byte last", {'A', 'B', 0x7F}, 1, {'A', 'B', 0}},
        {"no terminator", {'A', 'B'}, 1, {'A', 'B', 0}},
        {"cut at a colon", {'A', ':', 'B'}, 0, {'A', 0}},
        {"a colon as second byte", {'A', 0x7F, ':'}, 0, {'A', 0x7F, ':', 0}},
        {"the terminator first inside the room", {'A', 0, 0x7F}, 1, {'A', 0}},
    };
    for (const Case& c : cases) {
        GraphFuncDelete(6);
        const std::unique_ptr<TokByte[]> room(new TokByte[c.text.size()]);
        std::memcpy(room.get(), c.text.data(), c.text.size());
        char name[12];
        ASSERT_EQ(FuncItemSetText(MCS_KIND_GRAPH_FUNC, GraphFuncName(6, name), room.get(), c.whole,
                                  std::uint32_t(c.text.size())),
                  0)
            << c.label;
        const Bytes data = FuncData(6);
        ASSERT_GE(data.size(), 4 + c.stored.size()) << c.label;
        EXPECT_EQ(Bytes(data.begin() + 4, data.begin() + 4 + long(c.stored.size())), c.stored) << c.label;
        // What is stored ends at a token start, so the item hands it out.
        EXPECT_EQ(GraphFuncGetText(6), FormulaStart(name)) << c.label;
    }
}

// A function item from a file may hold any bytes: its text is handed out only
// when a terminator stands at a token start inside the item, so that a token
// walk over it stops inside the item. (Items keep sizes of a multiple of 4.)
TEST_F(GraphFunctionsTest, ATextWithoutATerminatorAtATokenStartIsNoText)
{
    struct Case {
        const char* label;
        Bytes formula; // the item's bytes after its header
        bool whole;
    };
    const Case cases[] = {
        {"ended", {'A', 'X', 0}, true},
        {"Xmin, then its terminator", {0x7F, 0x00, 0}, true},
        {"Xmin and padding", {'A', 0x7F, 0x00, 0, 0, 0, 0}, true},
        {"a lead byte on the last zero", {'A', 'B', 0x7F, 0}, false},
        {"a lead byte last", {'A', 'B', 'C', 0x7F}, false},
        {"no zero", {'A', 'B', 'C', 'D'}, false},
    };
    for (const Case& c : cases) {
        Bytes item = {0x08, 0x01, 0x00, 2};
        item.insert(item.end(), c.formula.begin(), c.formula.end());
        GraphFuncDelete(3);
        ASSERT_EQ(McsCreateByKind(MCS_KIND_GRAPH_FUNC, "3", std::uint32_t(item.size()), item.data()), MCS_OK) << c.label;
        EXPECT_EQ(GraphFuncGetText(3), c.whole ? FormulaStart("3") : nullptr) << c.label;
    }
}

TEST_F(GraphFunctionsTest, StoredTextOfTwoStatementsIsOneTokenAndTerminator)
{
    const std::uint8_t header[4] = {};
    ASSERT_EQ(GraphFuncStore(5, header, T("A:B")), 0);
    EXPECT_EQ(FuncData(5), (Bytes{0, 0, 0, 0, 0x41, 0x00, 0, 0}));
    EXPECT_EQ(GraphFuncGetTextSize(5), 4u);
}

TEST_F(GraphFunctionsTest, NewFunctionGetsColourTwoAndKeepsItsHeaderOnLaterTexts)
{
    ASSERT_EQ(GraphFuncSetText(4, T("X^2+LONGER")), 0);
    EXPECT_EQ(GraphFuncGetColor(4), kFuncDefaultColour);
    EXPECT_EQ(GraphFuncGetType(4), 0);
    ASSERT_EQ(GraphFuncSetType(4, 264), 0);
    ASSERT_EQ(GraphFuncSetFlags(4, 1, kFuncSelected), 0);
    EXPECT_EQ(GraphFuncIsSelected(4, kFuncSelected), 1);
    // A shorter text keeps the header and cuts the item.
    ASSERT_EQ(GraphFuncSetText(4, T("X")), 0);
    EXPECT_EQ(GraphFuncGetType(4), 264);
    EXPECT_EQ(GraphFuncIsSelected(4, kFuncSelected), 1);
    EXPECT_EQ(GraphFuncItemSize(4), 8u);
    EXPECT_STREQ(reinterpret_cast<const char*>(GraphFuncGetText(4)), "X");
    ASSERT_EQ(GraphFuncSetFlags(4, 0, kFuncSelected), 0);
    EXPECT_EQ(GraphFuncIsSelected(4, kFuncSelected), 0);
    // An empty text changes nothing.
    ASSERT_EQ(GraphFuncSetText(4, T("")), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(GraphFuncGetText(4)), "X");
}

TEST_F(GraphFunctionsTest, ALongerTextThatFindsNoRoomLeavesTheOldTextWhole)
{
    ASSERT_EQ(GraphFuncSetText(3, T("X+1")), 0);
    ASSERT_EQ(GraphFuncSetType(3, 2), 0);
    const Bytes before = FuncData(3);
    ASSERT_GT(FillMainMemory(), 0u);
    // The room left is below the growth the longer text needs.
    const std::string longer = "X+" + std::string(60, '7');
    ASSERT_LT(McsFreeSize(nullptr), 56u);
    EXPECT_EQ(GraphFuncSetText(3, T(longer.c_str())), kErrMemory);
    EXPECT_EQ(FuncData(3), before);
    EXPECT_STREQ(reinterpret_cast<const char*>(GraphFuncGetText(3)), "X+1");
    // A text of the same padded size still fits in place.
    EXPECT_EQ(GraphFuncSetText(3, T("X+2")), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(GraphFuncGetText(3)), "X+2");
    EXPECT_EQ(GraphFuncGetType(3), 2);
}

TEST_F(GraphFunctionsTest, HeaderOnlyItemsAndMissingFunctions)
{
    EXPECT_EQ(GraphFuncGetText(9), nullptr);
    EXPECT_EQ(GraphFuncGetType(9), 0);
    EXPECT_EQ(GraphFuncItemSize(9), 0u);
    std::uint8_t header[4] = {1, 2, 3, 4};
    GraphFuncGetHeader(9, header);
    EXPECT_EQ(Bytes(header, header + 4), Bytes(4, 0));
    // Flags of a missing function change nothing and create nothing.
    EXPECT_EQ(GraphFuncSetFlags(9, 1, 0x10), 0);
    EXPECT_EQ(GraphFuncItemSize(9), 0u);

    ASSERT_EQ(GraphFuncSetColor(9, 5), 0);
    EXPECT_EQ(GraphFuncItemSize(9), 4u);
    EXPECT_EQ(GraphFuncGetColor(9), 5);
    // A header has no formula: an empty text, never the bytes after it.
    ASSERT_NE(GraphFuncGetText(9), nullptr);
    EXPECT_EQ(GraphFuncGetText(9)[0], 0);
    TokByte buffer[300];
    std::memset(buffer, 0x55, sizeof buffer);
    EXPECT_EQ(GraphFuncCopyText(9, buffer)[0], 0);
}

TEST_F(GraphFunctionsTest, CopyTextRefusesItemsOverTheLimit)
{
    std::string text(255, 'A');
    ASSERT_EQ(GraphFuncSetText(1, T(text.c_str())), 0);
    EXPECT_EQ(GraphFuncItemSize(1), 260u);
    TokByte buffer[300];
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(GraphFuncCopyText(1, buffer))), text);

    text.assign(259, 'B');
    ASSERT_EQ(GraphFuncSetText(1, T(text.c_str())), 0);
    EXPECT_EQ(GraphFuncItemSize(1), 264u);
    std::memset(buffer, 0x55, sizeof buffer);
    EXPECT_EQ(GraphFuncCopyText(1, buffer)[0], 0);
}

TEST_F(GraphFunctionsTest, EveryChangeDropsTheGraphStateAndTable)
{
    using Change = void (*)();
    const Change changes[] = {
        [] { GraphFuncSetText(1, reinterpret_cast<const TokByte*>("X")); },
        [] { GraphFuncSetColor(1, 3); },
        [] { GraphFuncSetType(1, 264); },
        [] { GraphFuncSetFlags(1, 1, 0x10); },
        [] { GraphFuncDelete(1); },
        [] { GraphFuncStore(1, reinterpret_cast<const std::uint8_t*>("\0\0\0\0"), reinterpret_cast<const TokByte*>("Y")); },
    };
    for (Change change : changes) {
        ASSERT_EQ(GrpModeSet(1), 0);
        ASSERT_EQ(GraphCmdAdd(T("X"), 264, 1), 0);
        ASSERT_EQ(MatCreate(kGraphTableMatrix, 2, 2), 0);
        change();
        EXPECT_FALSE(Exists(MCS_KIND_APLWORK, "GRPMODE"));
        EXPECT_FALSE(Exists(MCS_KIND_APLWORK, "COMGRAPH"));
        EXPECT_FALSE(Exists(MCS_KIND_APLWORK, "COM1"));
        char name[12];
        EXPECT_FALSE(Exists(MCS_KIND_MATRIX, MatItemName(kGraphTableMatrix, name)));
    }
}

oneside_bcd Val(const char* text)
{
    oneside_bcd cell{};
    return *TextToValue(text, &cell);
}

struct GraphSnapshot {
    std::vector<Bytes> functions;
    Bytes setup;
    Bytes vwin;
    Bytes vwinr;
    bool operator==(const GraphSnapshot&) const = default;
};

GraphSnapshot Snapshot()
{
    GraphSnapshot s;
    for (int n = 1; n <= kGraphFuncCount; ++n)
        s.functions.push_back(FuncData(n));
    s.setup.assign(SetupArea, SetupArea + kSetupSize);
    ViewWindow w{};
    if (VWinGet(&w) == 0)
        s.vwin.assign(reinterpret_cast<std::uint8_t*>(&w), reinterpret_cast<std::uint8_t*>(&w) + sizeof w);
    if (VWinRGet(&w) == 0)
        s.vwinr.assign(reinterpret_cast<std::uint8_t*>(&w), reinterpret_cast<std::uint8_t*>(&w) + sizeof w);
    return s;
}

void FillGraphs()
{
    const std::uint8_t h1[4] = {0x08, 0x01, 0x10, 1};
    const std::uint8_t h7[4] = {0x09, 0x04, 0x00, 4};
    ASSERT_EQ(GraphFuncStore(1, h1, T("X^2")), 0);
    ASSERT_EQ(GraphFuncStore(7, h7, T("SIN X")), 0);
    ASSERT_EQ(GraphFuncSetType(12, 440), 0); // header only
    const std::string longText(200, 'Z');
    ASSERT_EQ(GraphFuncSetText(20, T(longText.c_str())), 0);
    ViewWindow w{};
    VWinFromPreset(&w, kVWinPresetInit);
    w.xmin = Val("-7");
    w.ymax = Val("12.5");
    ASSERT_EQ(VWinSet(&w), 0);
}

TEST_F(GraphFunctionsTest, GraphMemoryRoundTrip)
{
    for (int dual : {1, 0}) {
        SCOPED_TRACE(dual);
        ASSERT_EQ(McsInitialize(), MCS_OK);
        SetupInitAll();
        SetupSetByte(SETUP_DUAL_SCREEN, std::uint8_t(dual));
        SetupSetByte(24, 2);
        SetupSetByte(19, 1);
        SetupSetByte(43, 1);
        FillGraphs();
        if (dual == 0) {
            ViewWindow r{};
            VWinFromPreset(&r, kVWinPresetInit);
            r.ymin = Val("-3");
            ASSERT_EQ(VWinRSet(&r), 0);
        }
        const GraphSnapshot before = Snapshot();
        ASSERT_EQ(GMemStore(3), 0);

        // Layout: 15 setup bytes, the count 20, the windows, 20 headers, 20 texts.
        std::uint8_t* data = nullptr;
        std::uint32_t size = 0;
        ASSERT_EQ(McsPointerByName("@GRAPH", "GMEM3", &size, &data), MCS_OK);
        const std::uint32_t windows = dual == 0 ? 264 : 132;
        const std::uint32_t texts = 4 + 6 + 1 + 201 + 16;
        EXPECT_EQ(size, (20 + windows + 80 + texts + 3) / 4 * 4);
        EXPECT_EQ(data[0], 2);   // Func Type
        EXPECT_EQ(data[3], dual); // Dual Screen
        EXPECT_EQ(data[8], 1);   // Angle
        EXPECT_EQ(data[14], 1);  // Display
        EXPECT_EQ(data[15] | data[16] << 8, 20);
        EXPECT_EQ(Bytes(data + 17, data + 20), Bytes(3, 0));
        EXPECT_EQ(std::memcmp(data + 20, before.vwin.data(), 132), 0);
        EXPECT_EQ(std::memcmp(data + 20 + windows, before.functions[0].data(), 4), 0);
        EXPECT_EQ(std::memcmp(data + 20 + windows + 80, "X^2\0\0", 5), 0);

        // Change everything, then recall.
        for (int n = 1; n <= 20; ++n)
            GraphFuncDelete(n);
        ASSERT_EQ(GraphFuncSetText(2, T("Y")), 0);
        SetupSetByte(24, 0);
        SetupSetByte(19, 0);
        ASSERT_EQ(VWinSetInit(1), 0);
        ASSERT_NE(Snapshot(), before);
        ASSERT_EQ(GMemRecall(3), 0);
        const GraphSnapshot after = Snapshot();
        EXPECT_EQ(after.setup, before.setup);
        EXPECT_EQ(after.vwin, before.vwin);
        if (dual == 0) {
            EXPECT_EQ(after.vwinr, before.vwinr);
        }
        for (int n = 1; n <= 20; ++n) {
            // The header-only function 12 has an empty text and is not restored.
            if (n == 12) {
                EXPECT_TRUE(after.functions[11].empty());
            } else {
                EXPECT_EQ(after.functions[std::size_t(n - 1)], before.functions[std::size_t(n - 1)]) << n;
            }
        }
    }
}

TEST_F(GraphFunctionsTest, RecallOfAMissingGraphMemoryChangesNothing)
{
    FillGraphs();
    const GraphSnapshot before = Snapshot();
    EXPECT_EQ(GMemRecall(6), 0);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(GraphFunctionsTest, StoreReplacesAnOlderGraphMemory)
{
    FillGraphs();
    ASSERT_EQ(GMemStore(1), 0);
    GraphFuncDelete(20);
    ASSERT_EQ(GMemStore(1), 0);
    std::uint32_t size = 0;
    ASSERT_EQ(McsSelectByName("@GRAPH", "GMEM1", &size), MCS_OK);
    EXPECT_EQ(size, (20u + 132 + 80 + 4 + 6 + 1 + 1 + 16 + 3) / 4 * 4);
}

TEST_F(GraphFunctionsTest, CorruptGraphMemoriesAreReadWithinTheItem)
{
    // Counts above 20 or past the item's end, texts without terminators:
    // nothing outside the item is read and only functions 1 to 20 change.
    for (int count : {2, 0x7FFF}) {
        SCOPED_TRACE(count);
        Bytes item(20 + 132 + 8 + 8, 'Q');
        for (int i = 0; i < 15; ++i)
            item[std::size_t(i)] = 0;
        item[3] = 1;
        item[15] = std::uint8_t(count & 0xFF);
        item[16] = std::uint8_t(count >> 8);
        ViewWindow w{};
        VWinFromPreset(&w, kVWinPresetInit);
        std::memcpy(item.data() + 20, &w, sizeof w);
        McsDeleteByName("@GRAPH", "GMEM2");
        ASSERT_EQ(McsCreateByName("@GRAPH", "GMEM2", std::uint32_t(item.size()), item.data()), MCS_OK);
        EXPECT_EQ(GMemRecall(2), 0);
        if (count == 2)
            EXPECT_STREQ(reinterpret_cast<const char*>(GraphFuncGetText(1)), "QQQQQQQQ");
        else
            EXPECT_EQ(GraphFuncGetText(1), nullptr);
        EXPECT_EQ(GraphFuncGetText(2), nullptr);
    }

    Bytes tiny(8, 0);
    ASSERT_EQ(McsCreateByName("@GRAPH", "GMEM4", 8, tiny.data()), MCS_OK);
    EXPECT_NE(GMemRecall(4), 0);
}

} // namespace

}  // namespace graph_functions_test
