// View windows: presets, the field rules that keep the dot fields in step,
// the standard T ranges, zoom factors, the kept window copies, pictures and
// the screen operations.
#include "McsArenaChecker.h"

#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/ScreenBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace view_window_items_test {

namespace {

// The value is copied out before the local cell goes away, so the result stays valid wherever
// TextToValue's pointer leads.
oneside_bcd Val(const char* text)
{
    oneside_bcd cell{};
    return *TextToValue(text, &cell);
}

// The whole cell of the number: digits, exponent, sign and bytes 9-11.
::testing::AssertionResult Same(const oneside_bcd& got, const char* want)
{
    // The comparison is by bytes and not by numeric value, so two cells that stand for the same
    // number in different forms count as different.
    const oneside_bcd w = Val(want);
    if (std::memcmp(got.b, w.b, 12) == 0)
        return ::testing::AssertionSuccess();
    char hex[40];
    // Each step writes two digits and a NUL, and the next step overwrites that NUL. Twelve bytes
    // need 25 characters, which the buffer of 40 holds.
    for (int i = 0; i < 12; ++i)
        std::snprintf(hex + 2 * i, 3, "%02X", got.b[i]);
    return ::testing::AssertionFailure() << "got " << hex << ", want " << want;
}

// Treats the window as an array of number cells, which works as long as ViewWindow consists of
// nothing but such cells in a row. The index is not checked, so callers keep it from 0 to
// kViewWindowFields - 1. The numbering is that of VWinSetField: 0 is Xmin, 1 Xmax, 3 Xdot and 5
// Ymax.
const oneside_bcd& Field(const ViewWindow& w, int i) { return reinterpret_cast<const oneside_bcd*>(&w)[i]; }

// Any result other than MCS_OK counts as absent; the size is taken because the call asks for it
// and is then dropped.
bool Exists(int kind, const char* name)
{
    std::uint32_t size = 0;
    return McsSelectByKind(kind, name, &size) == MCS_OK;
}

// Tests start from an initialised item memory, default setup and angle byte 1, which is radians.
// The angle matters because the presets' T range depends on it.
class ViewWindowItemsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(McsInitialize(), MCS_OK);
        SetupInitAll();
        SetupSetByte(SETUP_ANGLE, 1);
    }
    void TearDown() override
    {
        // The arena is checked while the test's items are still there, so damage shows in the test
        // that caused it. The setup is global and is put back for the next test.
        EXPECT_EQ(McsArenaCheck(), "");
        SetupInitAll();
        HandleHeapFreeAll();
    }
};

// A vector line holds a preset code, an angle unit and one word per window field. The word "-"
// means that the preset does not set the field.
TEST_F(ViewWindowItemsTest, ReplaysTheReferencePresets)
{
    std::ifstream in(std::string(KES_SOURCE_DIR) + "/tests/calcsys/memory/vwin_vectors.txt");
    ASSERT_TRUE(in.good());
    std::string line;
    int cases = 0;
    while (std::getline(in, line)) {
        std::stringstream f(line);
        int code = 0, unit = 0;
        f >> code >> unit;
        SetupSetByte(SETUP_ANGLE, std::uint8_t(unit));
        ViewWindow w;
        // The fill value makes untouched fields recognisable: where the vectors have "-", the
        // first byte of the cell must still be 0x5A.
        std::memset(&w, 0x5A, sizeof w);
        VWinFromPreset(&w, code);
        for (int i = 0; i < kViewWindowFields; ++i) {
            std::string want;
            f >> want;
            if (want == "-") {
                EXPECT_EQ(Field(w, i).b[0], 0x5A) << code << " unit " << unit << " field " << i;
                continue;
            }
            EXPECT_TRUE(Same(Field(w, i), want.c_str())) << code << " unit " << unit << " field " << i;
        }
        ++cases;
    }
    EXPECT_GT(cases, 100);
}

// For a code with no preset the function reports nothing, so the caller's record simply keeps its
// bytes, here 0x33.
TEST_F(ViewWindowItemsTest, CodesWithoutPresetLeaveTheRecord)
{
    for (int code : {303, 345, 362, 364}) {
        ViewWindow w;
        std::memset(&w, 0x33, sizeof w);
        VWinFromPreset(&w, code);
        for (int i = 0; i < kViewWindowFields; ++i)
            EXPECT_EQ(Field(w, i).b[0], 0x33) << code;
    }
}

// Xmin and Xmax are -6.3 and 6.3, a width of 12.6. Xdot is that width over 126 steps, which gives
// 0.1.
TEST_F(ViewWindowItemsTest, InitWindowDots)
{
    ViewWindow w{};
    VWinFromPreset(&w, kVWinPresetInit);
    EXPECT_TRUE(Same(w.xdot, "0.1"));
    EXPECT_TRUE(Same(w.halfXdot, "0.203225806451613")); // 12.6 / 62
}

// Xmin is the anchor: a new Xdot keeps it and moves Xmax to -6.3 + 126 * 0.2 = 18.9. The second
// dot field follows from the new width of 25.2.
TEST_F(ViewWindowItemsTest, SettingXdotMovesXmax)
{
    ASSERT_EQ(VWinSetInit(1), MCS_OK);
    oneside_bcd v = Val("0.2");
    ASSERT_EQ(VWinSetField(&v, 3), MCS_OK);
    ViewWindow w{};
    ASSERT_EQ(VWinGet(&w), MCS_OK);
    EXPECT_TRUE(Same(w.xmin, "-6.3"));
    EXPECT_TRUE(Same(w.xmax, "18.9"));
    EXPECT_TRUE(Same(w.xdot, "0.2"));
    EXPECT_TRUE(Same(w.halfXdot, "0.406451612903226")); // 25.2 / 62
}

// A change of Xmin or Xmax works the other way round and derives the dots from the width.
TEST_F(ViewWindowItemsTest, SettingXminOrXmaxRecomputesTheDots)
{
    ASSERT_EQ(VWinSetInit(1), MCS_OK);
    oneside_bcd v = Val("-6.3");
    ASSERT_EQ(VWinSetField(&v, 1), MCS_OK); // Xmax = Xmin: width 0
    ViewWindow w{};
    ASSERT_EQ(VWinGet(&w), MCS_OK);
    // A width of 0 is accepted and leaves Xdot at 0, although setting Xdot itself to 0 is refused.
    EXPECT_TRUE(Same(w.xdot, "0"));
    v = Val("-18.9");
    ASSERT_EQ(VWinSetField(&v, 0), MCS_OK);
    ASSERT_EQ(VWinGet(&w), MCS_OK);
    EXPECT_TRUE(Same(w.xmin, "-18.9"));
    // Xmax is still -6.3, so the width is -6.3 + 18.9 = 12.6 and the dots return to their starting
    // values.
    EXPECT_TRUE(Same(w.xdot, "0.1"));
    EXPECT_TRUE(Same(w.halfXdot, "0.203225806451613"));
}

// A refusal must leave the stored window as it was, which the comparison of the whole record at
// the end proves for all the attempts together.
TEST_F(ViewWindowItemsTest, RefusedFieldsChangeNothing)
{
    ASSERT_EQ(VWinSetInit(1), MCS_OK);
    ViewWindow before{};
    ASSERT_EQ(VWinGet(&before), MCS_OK);
    struct Case {
        int field;
        const char* value;
    };
    // Fields 3, 9 and 10 need values above zero, and magnitudes of 1E98 and more are refused. The
    // last two cases carry the harmless value 1, so it is the index, 11 or -1, that gets them
    // refused.
    const Case refused[] = {{9, "0"}, {3, "0"}, {3, "-1"}, {10, "-0.5"}, {0, "1E98"}, {4, "-1E98"},
                            {5, "1E99"}, {11, "1"}, {-1, "1"}};
    for (const auto& c : refused) {
        oneside_bcd v = Val(c.value);
        EXPECT_EQ(VWinSetField(&v, c.field), kVWinRefused) << c.field << " " << c.value;
    }
    oneside_bcd error{};
    MakeErrorValue(3, &error);
    EXPECT_EQ(VWinSetField(&error, 4), kVWinRefused);
    // A dot so large that Xmax would pass the limit.
    oneside_bcd huge = Val("9E96");
    EXPECT_EQ(VWinSetField(&huge, 3), kVWinRefused);
    ViewWindow after{};
    ASSERT_EQ(VWinGet(&after), MCS_OK);
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
}

// Setting a scale changes its argument: the caller's -2 becomes 2 as well. Code that needs the
// signed value afterwards has to keep its own copy.
TEST_F(ViewWindowItemsTest, ScalesAreStoredAbsolute)
{
    ASSERT_EQ(VWinSetInit(1), MCS_OK);
    oneside_bcd v = Val("-2");
    ASSERT_EQ(VWinSetField(&v, 2), MCS_OK);
    EXPECT_TRUE(Same(v, "2")); // the caller's cell too
    oneside_bcd got{};
    ASSERT_EQ(VWinGetField(&got, 2), MCS_OK);
    EXPECT_TRUE(Same(got, "2"));
}

// Access to one field creates the missing item with the init preset, even when the access is a
// read. VWINR and VWIN are separate items, so reading the first does not create the second.
TEST_F(ViewWindowItemsTest, FieldsOfAMissingWindowStartFromInit)
{
    oneside_bcd got{};
    ASSERT_EQ(VWinRGetField(&got, 8), MCS_OK);
    // This is the constant the preset stores; 2π rounded to 15 digits would end in 59, and the
    // bytewise comparison would not accept that.
    EXPECT_TRUE(Same(got, "6.28318530717960"));
    EXPECT_TRUE(Exists(MCS_KIND_LIST, "VWINR"));
    EXPECT_FALSE(Exists(MCS_KIND_LIST, "VWIN"));
    oneside_bcd v = Val("7");
    ASSERT_EQ(VWinSetField(&v, 5), MCS_OK);
    ViewWindow w{};
    ASSERT_EQ(VWinGet(&w), MCS_OK);
    EXPECT_TRUE(Same(w.ymax, "7"));
    EXPECT_TRUE(Same(w.xmax, "6.3"));
}

// The unit is switched before the window is made, since the T range is picked at that moment: 0 to
// 360 with a pitch of 360 / 100 = 3.6.
TEST_F(ViewWindowItemsTest, TrigWindowInDegrees)
{
    SetupSetByte(SETUP_ANGLE, 0);
    ASSERT_EQ(VWinSetInit(1), MCS_OK);
    ASSERT_EQ(PrevWinSave(0), MCS_OK);
    ASSERT_TRUE(Exists(MCS_KIND_APLWORK, "PREVWIN"));
    ASSERT_EQ(VWinSetTrig(1), MCS_OK);
    ViewWindow w{};
    ASSERT_EQ(VWinGet(&w), MCS_OK);
    EXPECT_TRUE(Same(w.xmin, "-540"));
    EXPECT_TRUE(Same(w.xmax, "540"));
    EXPECT_TRUE(Same(w.tmin, "0"));
    EXPECT_TRUE(Same(w.tmax, "360"));
    EXPECT_TRUE(Same(w.tpitch, "3.6"));
    // Setting the trig window also discards the saved previous window.
    EXPECT_FALSE(Exists(MCS_KIND_APLWORK, "PREVWIN"));
}

// The arguments 1 and 0 of the VWinSet calls select VWIN and VWINR. The two get different Xmax
// values, 10 and 6.3, so the test can tell which of them was copied.
TEST_F(ViewWindowItemsTest, PreviousAndOriginalWindows)
{
    ViewWindow w{};
    EXPECT_EQ(PrevWinGet(&w), kVWinMissing);
    EXPECT_EQ(PrevWinSave(1), kVWinMissing); // no VWIN to copy
    ASSERT_EQ(VWinSetStandard(1), MCS_OK);
    ASSERT_EQ(VWinSetInit(0), MCS_OK);
    ASSERT_EQ(PrevWinSave(1), MCS_OK); // no PREVWIN yet: VWIN is copied
    ASSERT_EQ(PrevWinGet(&w), MCS_OK);
    EXPECT_TRUE(Same(w.xmax, "10"));
    ASSERT_EQ(PrevWinSave(1), MCS_OK); // now VWINR
    ASSERT_EQ(PrevWinGet(&w), MCS_OK);
    EXPECT_TRUE(Same(w.xmax, "6.3"));

    ASSERT_EQ(VWinDelete(), MCS_OK);
    EXPECT_EQ(OrigVWinGet(&w), -1);
    // With VWIN deleted, the original window is filled from the init preset, and VWIN is not
    // created on the way.
    ASSERT_EQ(OrigVWinSave(), MCS_OK);
    EXPECT_FALSE(Exists(MCS_KIND_LIST, "VWIN"));
    ASSERT_EQ(OrigVWinGet(&w), MCS_OK);
    EXPECT_TRUE(Same(w.xmax, "6.3"));
    EXPECT_TRUE(Same(w.tpitch, "0.0628318530717960"));
}

TEST_F(ViewWindowItemsTest, MemoriesAndShortItems)
{
    char name[12];
    EXPECT_STREQ(VMemItemName(6, name), "VMEM6");
    ViewWindow w{};
    VWinFromPreset(&w, 310);
    ASSERT_EQ(VMemStore(3, &w), MCS_OK);
    ViewWindow back{};
    ASSERT_EQ(VMemRecall(3, &back), MCS_OK);
    // The memories are numbered and separate: storing to 3 leaves 4 missing.
    EXPECT_EQ(std::memcmp(&w, &back, sizeof w), 0);
    EXPECT_EQ(VMemRecall(4, &back), kVWinMissing);
    // An item too small for its record reads as missing.
    const std::uint8_t bytes[8] = {};
    // Eight bytes cannot hold even one 12-byte number cell. The size has to be checked before the
    // copy, or the read would run past the item; the 16-byte picture below tests the same rule.
    ASSERT_EQ(McsCreateByKind(MCS_KIND_LIST, "VWIN", 8, bytes), MCS_OK);
    EXPECT_EQ(VWinGet(&back), kVWinMissing);
    ASSERT_EQ(McsCreateByKind(MCS_KIND_PICTURE, "PICT2", 16, nullptr), MCS_OK);
    std::vector<std::uint8_t> pict(kPictureSize, 0);
    EXPECT_EQ(PictRecall(pict.data(), 2), kVWinMissing);
    EXPECT_EQ(PictGetPointer(2), nullptr);
}

// Both factors start at 2 and are kept apart: setting factor 0 to 4.5 leaves factor 1 alone. Zero,
// negative values and 1E98 are refused.
TEST_F(ViewWindowItemsTest, ZoomFactors)
{
    oneside_bcd got{};
    FactorGet(1, &got);
    EXPECT_TRUE(Same(got, "2"));
    for (const char* bad : {"0", "-1", "1E98"}) {
        oneside_bcd v = Val(bad);
        EXPECT_EQ(FactorSet(0, &v), kVWinRefused) << bad;
    }
    oneside_bcd v = Val("4.5");
    ASSERT_EQ(FactorSet(0, &v), MCS_OK);
    FactorGet(0, &got);
    EXPECT_TRUE(Same(got, "4.5"));
    FactorGet(1, &got);
    EXPECT_TRUE(Same(got, "2"));
}

TEST_F(ViewWindowItemsTest, PicturesBoxZoomAndScreen)
{
    std::vector<std::uint8_t> planes(kPictureSize);
    // The pattern runs through all 256 byte values before it repeats, so a shifted copy shows up,
    // which a constant fill would not reveal.
    for (std::size_t i = 0; i < planes.size(); ++i)
        planes[i] = std::uint8_t(i * 7);
    ASSERT_EQ(PictStore(planes.data(), 20), MCS_OK);
    std::vector<std::uint8_t> back(kPictureSize, 0);
    ASSERT_EQ(PictRecall(back.data(), 20), MCS_OK);
    EXPECT_EQ(back, planes);
    ASSERT_NE(PictGetPointer(20), nullptr);

    std::uint8_t box[16] = {1, 2, 3};
    ASSERT_EQ(BoxZoomSet(box), MCS_OK);
    std::uint8_t boxBack[16] = {};
    ASSERT_EQ(BoxZoomGet(boxBack), MCS_OK);
    EXPECT_EQ(std::memcmp(box, boxBack, 16), 0);
    ASSERT_EQ(McsCreateByKind(MCS_KIND_APLWORK, "PLOT", 20, nullptr), MCS_OK);
    // Deleting the box also removes PLOT, which is why that item is created first.
    BoxZoomDelete();
    EXPECT_FALSE(Exists(MCS_KIND_APLWORK, "BOXZOOM"));
    EXPECT_FALSE(Exists(MCS_KIND_APLWORK, "PLOT"));

    EXPECT_EQ(ScreenGet(back.data()), kVWinMissing);
    ASSERT_EQ(ScreenCreate(planes.data()), MCS_OK);
    std::vector<std::uint8_t> other(kPictureSize, 0xFF);
    // Success here does not mean the data was taken: creating an existing screen keeps the old
    // planes, and ScreenSet is what replaces them.
    ASSERT_EQ(ScreenCreate(other.data()), MCS_OK); // exists: left as it is
    ASSERT_EQ(ScreenGet(back.data()), MCS_OK);
    EXPECT_EQ(back, planes);
    ASSERT_EQ(ScreenSet(other.data()), MCS_OK);
    ASSERT_EQ(ScreenGet(back.data()), MCS_OK);
    EXPECT_EQ(back, other);
    ScreenDelete();
    EXPECT_EQ(ScreenGet(back.data()), kVWinMissing);
}

TEST_F(ViewWindowItemsTest, ShowPlaneAndTestPixel)
{
    // Video memory is global, so it is cleared before each drawing and again at the end, to keep
    // leftover pixels out of the checks.
    std::memset(GetVram(), 0, kVramSize);
    // A full plane is 128 by 64 pixels at one bit each, so 1024 bytes. The highest bit of a byte
    // is its leftmost pixel.
    std::vector<std::uint8_t> plane(1024, 0);
    plane[0] = 0x80; // top-left pixel of a full plane
    GraphShowPlane(plane.data(), 0);
    EXPECT_EQ(GraphTestPixel(0, 0), 1);
    EXPECT_EQ(GraphTestPixel(1, 0), 0);
    std::memset(GetVram(), 0, kVramSize);
    GraphShowPlane(plane.data(), 0xC0); // a half plane at x 64
    EXPECT_EQ(GraphTestPixel(64, 0), 1);
    EXPECT_EQ(GraphTestPixel(0, 0), 0);
    // Coordinates just outside the screen read as 0, so a caller may probe beyond the edges.
    EXPECT_EQ(GraphTestPixel(-1, 0), 0);
    EXPECT_EQ(GraphTestPixel(128, 0), 0);
    EXPECT_EQ(GraphTestPixel(0, 64), 0);
    std::memset(GetVram(), 0, kVramSize);
}

} // namespace

}  // namespace view_window_items_test
