// The graph pointer and the marks over the screen, and the small-font
// read-outs of trace, the tangent line and the table rows.
#include "GraphTestSupport.h"

#include "calcsys/graph/GraphEval.h"
#include "calcsys/graph/GraphKeptScreen.h"
#include "calcsys/graph/GraphPointer.h"
#include "calcsys/graph/GraphSlopes.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/GraphCursor.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "tests/support/ShellRig.h"

#include <cstring>

namespace graph_pointer_test {

namespace {

using GraphPointers = GraphTest;

// Sets or clears the whole screen, so that a test can tell pixels a mark sets from pixels it
// clears.
void Fill(int on)
{
    std::memset(Vram, on ? 0xFF : 0x00, kVramSize);
}

// The pointer both sets and clears: its outline is set, and a cross five pixels long inside it is
// cleared. The two by two corners of the 7 by 7 square are left alone, blank on the clear screen
// and set on the filled one. The square starts three pixels left of and above the position, at
// (61, 29) for (64, 32).
TEST_F(GraphPointers, PointerPicturesOverSetAndClearBackgrounds)
{
    Fill(0);
    GraphPointer p{64, 32, 0, {}};
    DrawGraphPointer(&p);
    EXPECT_EQ(Pixels(61, 29, 7, 7), "..###..\n"
                                    "..#.#..\n"
                                    "###.###\n"
                                    "#.....#\n"
                                    "###.###\n"
                                    "..#.#..\n"
                                    "..###..");
    Fill(1);
    DrawGraphPointer(&p);
    EXPECT_EQ(Pixels(61, 29, 7, 7), "#######\n"
                                    "###.###\n"
                                    "###.###\n"
                                    "#.....#\n"
                                    "###.###\n"
                                    "###.###\n"
                                    "#######");
}

TEST_F(GraphPointers, DrawThenEraseRestoresEveryPixelAndTheCursorFollows)
{
    // Two opposite screen corners, where most of the pointer is cut off, and one place where it
    // fits whole.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{127, 63}, std::pair{64, 32}}) {
        // A mixed pattern of set and clear pixels: after a uniform background, an erase that just
        // cleared or filled the area could pass unnoticed.
        for (int y0 = 0; y0 < 64; ++y0)
            for (int x0 = 0; x0 < 128; ++x0)
                SetPixel(x0, y0, (x0 * 7 + y0 * 3) % 5 == 0);
        const std::string before = VramToPbm();
        GraphPointer p{x, y, 0, {}};
        DrawGraphPointer(&p);
        EXPECT_NE(VramToPbm(), before);
        EXPECT_EQ(GraphCursor.x, static_cast<std::uint32_t>(x));
        EXPECT_EQ(GraphCursor.y, static_cast<std::uint32_t>(y));
        EXPECT_EQ(GraphCursorShown(), 1);
        // Erasing takes the same pointer object that was drawn, since the background has to come
        // back from what the drawing kept. The selection mark is undone by the same call, so each
        // mark is erased before the next one is drawn.
        EraseGraphPointer(&p);
        EXPECT_EQ(VramToPbm(), before) << x << "," << y;
        EXPECT_EQ(GraphCursorShown(), 0);
        DrawSelectionMark(&p);
        EraseGraphPointer(&p);
        EXPECT_EQ(VramToPbm(), before) << "selection " << x << "," << y;
    }
}

TEST_F(GraphPointers, APointerOffTheScreenTouchesNothing)
{
    Fill(0);
    // Gives the cursor a known position, so that a drawing call which moved it to 64 would show.
    GraphCursorSet(5, 6);
    GraphPointer p{64, 32, kPixAbove, {}};
    DrawGraphPointer(&p);
    DrawSelectionMark(&p);
    EXPECT_EQ(VramToPbm(), (Fill(0), VramToPbm()));
    EXPECT_EQ(GraphCursor.x, 5u);
    // A filled screen shows up a wrong erase: nothing was drawn, so writing back the zeroed last
    // member of p would punch a hole around (64, 32). The cursor also stays marked as shown, where
    // a real erase turns that off.
    Fill(1);
    EraseGraphPointer(&p);
    EXPECT_EQ(GraphCursorShown(), 1);
    EXPECT_EQ(Pixels(61, 29, 7, 7), "#######\n#######\n#######\n#######\n#######\n#######\n#######");
}

TEST_F(GraphPointers, PointMarksPlusClearsAroundAndDiamondOnlySets)
{
    Fill(1);
    // Kind 1 draws arms three pixels long from the centre and clears the pixels beside them, so
    // the plus stands out even on a filled area. The corners of the square keep their background.
    DrawPointMark(10, 10, 1);
    EXPECT_EQ(Pixels(7, 7, 7, 7), "##.#.##\n"
                                  "##.#.##\n"
                                  "...#...\n"
                                  "#######\n"
                                  "...#...\n"
                                  "##.#.##\n"
                                  "##.#.##");
    Fill(0);
    // Kind 0 is a filled diamond that reaches two pixels from its centre, with rows of 1, 3, 5, 3
    // and 1 pixels.
    DrawPointMark(10, 10, 0);
    DrawPointMark(30, 10, 2); // no such kind
    EXPECT_EQ(Pixels(7, 7, 7, 7), ".......\n"
                                  "...#...\n"
                                  "..###..\n"
                                  ".#####.\n"
                                  "..###..\n"
                                  "...#...\n"
                                  ".......");
    EXPECT_EQ(Pixels(27, 7, 7, 7), ".......\n.......\n.......\n.......\n.......\n.......\n.......");
}

TEST_F(GraphPointers, PaddingCountsTwoByteCharactersOnceAndKeepsLongTexts)
{
    // The padding works in place, so the buffer needs room for the blanks and for the second bytes
    // of two-byte characters, beyond the width in columns.
    char a[64] = "X=1";
    PadTextToWidth(a, 16);
    EXPECT_EQ(std::string(a), "X=1             ");
    char b[64] = "\xE6\x47=2";
    PadTextToWidth(b, 16);
    // Four bytes make three characters here, so 13 blanks are added to reach 16 columns: 4 + 13 =
    // 17 bytes.
    EXPECT_EQ(std::strlen(b), 17u);
    char c[64] = "ABCDEFGHIJKLMNOPQRST";
    PadTextToWidth(c, 16);
    EXPECT_EQ(std::string(c), "ABCDEFGHIJKLMNOPQRST");
    char d[64] = "   12";
    TrimLeadingBlanks(d);
    EXPECT_EQ(std::string(d), "12");
}

// A point record with the values it refers to. The record holds addresses of x, y, t and r in the
// same object, so a test can change p.y and the read-out sees it, and a reader that writes through
// the record changes the members. A Point must not be copied, or the copy's record would point
// into the original. The values all differ, so a text shows which field it came from.
struct Point {
    oneside_bcd x = Num("1.5");
    oneside_bcd y = Num("-2");
    oneside_bcd t = Num("3");
    oneside_bcd r = Num("4");
    GraphPointRecord record{};
    Point(int components, std::uint16_t type, bool derivative)
    {
        record.slope = Num("0.25");
        record.second = Num("5");
        record.third = Num("6");
        record.type = type;
        record.components = static_cast<std::uint8_t>(components);
        record.showDerivative = derivative ? 1 : 0;
        record.x = &x;
        record.y = &y;
        record.parameter = &t;
        record.value = &r;
    }
};

// The four read-out places: line 7 and 8, columns 1-16 and 17-32.
std::string Readout()
{
    return ReadMiniLine(7, 1, 16) + " | " + ReadMiniLine(7, 17) + " / " + ReadMiniLine(8, 1, 16) + " | " +
           ReadMiniLine(8, 17);
}

TEST_F(GraphPointers, CoordinatesByComponentCount)
{
    // The component count chooses the labels and places, and the derivative flag adds slopes where
    // the kind has them. With 3 components and the flag, the three derivatives and T take up all
    // four places, so X and Y are not shown. Count 6 has the flag set and still shows no slope.
    // The sign of y = -2 reads back as {87}.
    struct Case {
        int components;
        bool derivative;
        const char* text;
    } cases[] = {
        {1, false, " |  / X=1.5 | Y={87}2"},
        {1, true, " | dY/dX=0.25 / X=1.5 | Y={87}2"},
        {2, false, " |  / r=4 | {E647}=3"},
        {2, true, "dr/d{E647}=5 | dY/dX=0.25 / r=4 | {E647}=3"},
        {3, false, "T=3 |  / X=1.5 | Y={87}2"},
        {3, true, "dX/dT=5 | dY/dT=6 / T=3 | dY/dX=0.25"},
        {4, false, " |  / X=1.5 | Y={87}2"},
        {4, true, " | m=0.25 / X=1.5 | Y={87}2"},
        {5, false, " |  / {E5DE}=1.5 | a={87}2"},
        {6, true, " |  / {E5DE}=1.5 | b={87}2"},
        {7, false, " |  / {E5DE}=1.5 | c={87}2"},
        {8, false, " |  / {E5DE}=1.5 | {E551}a={87}2"},
        {9, false, " |  / {E5DE}=1.5 | {E551}b={87}2"},
        {10, false, " |  / {E5DE}=1.5 | {E551}c={87}2"},
    };
    for (const Case& c : cases) {
        // Clears the screen first, since text left from the case before would be read as part of
        // this one.
        Fill(0);
        Point p(c.components, kGraphKindY, c.derivative);
        ShowCoordinates(&p.record);
        EXPECT_EQ(Readout(), c.text) << c.components << " " << c.derivative;
    }
}

TEST_F(GraphPointers, RelationsOfInequalitiesAndErrorValues)
{
    // In these types bit 7 marks an inequality and bits 4 and 5 choose its relation: 0x98 has bit
    // 4 set and gives ">", 0xA8 has bit 5 set, 0xB8 both. Without bit 7, as in 0x0108, the sign is
    // "=".
    struct Case {
        std::uint16_t type;
        const char* head;
    } cases[] = {
        {0x0188, "Y<"}, {0x0198, "Y>"}, {0x01A8, "Y{10}"}, {0x01B8, "Y{12}"}, {0x0108, "Y="},
    };
    for (const Case& c : cases) {
        Fill(0);
        Point p(1, c.type, false);
        ShowCoordinates(&p.record);
        EXPECT_EQ(ReadMiniLine(8, 17), std::string(c.head) + "{87}2");
    }
    Fill(0);
    Point p(1, kGraphKindY, true);
    // The record points at p.y, so the error value reaches the read-out without touching the
    // record. The slope lies in the record itself.
    MakeErrorValue(3, &p.y);
    MakeErrorValue(3, &p.record.slope);
    ShowCoordinates(&p.record);
    EXPECT_EQ(ReadMiniLine(8, 17), "Y=ERROR");
    EXPECT_EQ(ReadMiniLine(7, 17), "dY/dX=ERROR");
    Fill(0);
    ShowXYReadout(&p.x, &p.y);
    EXPECT_EQ(ReadMiniLine(8, 17), "Y=ERROR");
}

TEST_F(GraphPointers, TangentLineEquation)
{
    // The equation is shortened: slope 1 drops the factor, -1 leaves just its sign, 0 drops the X
    // term and intercept 0 drops the constant. A leading minus reads back as {87}, while the one
    // before the intercept is a plain "-".
    struct Case {
        const char* slope;
        const char* intercept;
        const char* text;
    } cases[] = {
        {"1", "2", "Y=X+2"},
        {"-1", "-3", "Y={87}X-3"},
        {"0", "2", "Y=2"},
        {"2.5", "0", "Y=2.5X"},
        {"2.5", "-1", "Y=2.5X-1"},
    };
    for (const Case& c : cases) {
        Fill(0);
        Point p(1, kGraphKindY, true);
        GraphContext ctx{};
        ctx.work[0] = Num(c.slope);
        ctx.work[1] = Num(c.intercept);
        ShowTangentReadout(&p.record, &ctx);
        EXPECT_EQ(ReadMiniLine(7), c.text) << c.slope << " " << c.intercept;
        EXPECT_EQ(ReadMiniLine(8, 17), "Y={87}2");
    }
    Fill(0);
    Point p(1, kGraphKindY, true);
    GraphContext ctx{};
    // An error value as slope stands for a vertical line, and work[1] is then taken as its x
    // position, giving "X=4".
    MakeErrorValue(3, &ctx.work[0]);
    ctx.work[1] = Num("4");
    ShowTangentReadout(&p.record, &ctx);
    EXPECT_EQ(ReadMiniLine(7), "X=4");
    // Without the derivative flag only the coordinates are shown.
    Fill(0);
    Point q(1, kGraphKindY, false);
    ShowTangentReadout(&q.record, &ctx);
    EXPECT_EQ(ReadMiniLine(7), "");
}

TEST_F(GraphPointers, TheKeptTangentKeepsNoAddressAndReadsBackFromComObcd)
{
    Point p(1, 0x0108, true);
    std::uint8_t bytes[kTangentRecordBytes];
    // A filler other than 0 makes bytes that the packing leaves unwritten visible in the check
    // below.
    std::memset(bytes, 0xEE, sizeof bytes);
    TangentRecordPack(&p.record, bytes);
    for (int i = 40; i < kTangentRecordBytes; ++i)
        ASSERT_EQ(bytes[i], 0) << i;
    // The type is stored high byte first, 0x0108 as 01 08, followed by the component count and the
    // derivative flag.
    EXPECT_EQ(bytes[36], 0x01);
    EXPECT_EQ(bytes[37], 0x08);
    EXPECT_EQ(bytes[38], 1);
    EXPECT_EQ(bytes[39], 1);
    // These differ from the values in p, so the checks below can tell that the coordinates come
    // from COMOBCD and not from the packed bytes.
    const oneside_bcd values[6] = {Num("7"), Num("8"), Num("9"), Num("10"), Num("11"), Num("12")};
    for (int i = 0; i < 6; ++i)
        ASSERT_EQ(ComObcdSet(&values[i], i), 0);
    GraphPointRecord back{};
    // Room for the four values that the unpacked record points to; it has to live as long as back
    // is used.
    oneside_bcd cells[4]{};
    TangentRecordUnpack(bytes, &back, cells);
    EXPECT_EQ(Shown(back.slope), Shown(p.record.slope));
    EXPECT_EQ(back.type, 0x0108);
    EXPECT_EQ(Shown(*back.x), Shown(Num("7")));
    EXPECT_EQ(Shown(*back.y), Shown(Num("8")));
    EXPECT_EQ(Shown(*back.parameter), Shown(Num("9")));
    EXPECT_EQ(Shown(*back.value), Shown(Num("10")));
}

// The kept graph of a "Tangent" statement (mode 19) shows the line's
// equation and the point read back from TANGENT and COMOBCD.
TEST_F(GraphPointers, TheLastGraphShowsTheKeptTangentReadout)
{
    ShellRig rig; // resets memory: before the items are written
    ASSERT_EQ(VWinSetInit(1), 0);
    ASSERT_EQ(GrpModeSet(19), 0);
    // Slots 0 and 1 are the point (1, 3), slots 4 and 5 the slope 2 and the intercept 1, and the
    // line does pass through the point: 2 * 1 + 1 = 3. The packed record has slope 0.25, so
    // "Y=2X+1" can come just from the slots.
    const char* values[6] = {"1", "3", "0", "0", "2", "1"};
    for (int i = 0; i < 6; ++i) {
        const oneside_bcd v = Num(values[i]);
        ASSERT_EQ(ComObcdSet(&v, i), 0);
    }
    Point p(1, 0x0108, true);
    std::uint8_t bytes[kTangentRecordBytes];
    TangentRecordPack(&p.record, bytes);
    ASSERT_EQ(TangentSet(bytes), 0);
    int key = 0;
    // With no keys in the script the redraw is left waiting for input, so not returning is the
    // expected outcome, and the read-out is checked on the screen as it stands at that moment.
    const ShellRig::Run run = rig.RunScreen([&key] { return RedrawLastGraph(&key, 1); }, KeyScript());
    EXPECT_FALSE(run.returned) << run.value;
    EXPECT_EQ(GrpModeGet(), 19);
    // Line 8 lies under the function-key bar that the read-out screen draws.
    EXPECT_EQ(ReadMiniLine(7), "Y=2X+1");
}

TEST_F(GraphPointers, TableRowReadoutFollowsTheColumnLayout)
{
    // Matrix 35: x, then for a parametric function with Derivative X, Y,
    // dX/dT, dY/dT, dY/dX.
    ASSERT_EQ(MatCreate(35, 1, 6), 0);
    // The last column is deliberately not the quotient of the two before it, 3 / 1: a slope of 0.5
    // shows that the value is read from the matrix and not worked out again.
    const char* row[6] = {"2", "4", "6", "1", "3", "0.5"};
    for (int c = 0; c < 6; ++c) {
        const complex_bcd v{Num(row[c]), {}};
        ASSERT_EQ(MatSetElement(35, 1, c + 1, &v), 0);
    }
    GraphFunctionEntry table[2]{};
    table[0].type = kGraphKindParam | kGraphTableMark;
    table[0].style = kPenNormal;
    GraphContext ctx{};
    ctx.table = table;
    ctx.tableMatrix = 35;
    // The derivative columns are part of the layout under this mode, so it has to agree with the
    // six columns created above.
    ctx.mode1 = kMode1Derivative;
    Point p(3, kGraphKindParam, true);
    // The table index 0 comes before the matrix row 1 here, while TablePointValue below takes the
    // row first. Rows count from 1, table entries from 0. The results overwrite p's members
    // through the record's pointers.
    ASSERT_EQ(TableRowReadout(&p.record, &ctx, 0, 1), 0);
    EXPECT_EQ(Shown(p.x), Shown(Num("4")));
    EXPECT_EQ(Shown(p.y), Shown(Num("6")));
    EXPECT_EQ(Shown(p.t), Shown(Num("2")));
    EXPECT_EQ(Shown(p.record.second), Shown(Num("1")));
    EXPECT_EQ(Shown(p.record.third), Shown(Num("3")));
    EXPECT_EQ(Shown(p.record.slope), Shown(Num("0.5")));
    complex_bcd t{};
    AlphaGet('T', &t);
    EXPECT_EQ(Shown(t.re), Shown(Num("2")));
    // The drawing's own reader agrees on the point.
    oneside_bcd x = Scratch();
    oneside_bcd y = Scratch();
    ASSERT_EQ(TablePointValue(1, &x, &y, &ctx, 0), 0);
    EXPECT_EQ(Shown(x), Shown(p.x));
    EXPECT_EQ(Shown(y), Shown(p.y));
}

} // namespace

} // namespace graph_pointer_test
