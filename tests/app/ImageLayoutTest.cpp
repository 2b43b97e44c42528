/*
 * Checks the arithmetic behind image printing, the image window and the proposed file name by
 * calling the layout functions directly, with no window or printer. A table of print cases runs
 * through one parameterised test that compares the whole computed layout; the plain tests cover
 * refusals, ratio commands, screen margins and names. Rectangles are left, top, right, bottom with
 * the last two exclusive, so a picture 128 wide starting at 6 ends at 134.
 */
#include <gtest/gtest.h>

#include "app/image/ImageLayout.h"

namespace image_layout_test {

namespace {
struct PrintCase {
    const char* what;
    // Same order as the parameters of LayOutImageForPrinter, so a row of the table reads like a
    // call. The last two are the share of the page width to fill.
    int width, height, pageWidth, dpiX, dpiY, numerator, denominator;
    ImageRect target;
    int scaleX, scaleY;
    // Lies 6 scaled dots inside the target and the frame 4, so the frame runs 2 dots outside the
    // picture.
    ImageRect picture;
    ImageRect frame;
};

class ImagePrintLayoutCases : public ::testing::TestWithParam<PrintCase> {};

// The picture keeps its proportions on the device, takes the ratio of the page width, and its
// margin and frame grow with it (figures worked out by hand from the layout rule).
TEST_P(ImagePrintLayoutCases, PlacesPictureAndFrame)
{
    const PrintCase& c = GetParam();
    ImagePrintLayout layout;
    ASSERT_TRUE(LayOutImageForPrinter(c.width, c.height, c.pageWidth, c.dpiX, c.dpiY, c.numerator,
                                      c.denominator, layout))
        << c.what;
    EXPECT_EQ(layout.target, c.target) << c.what;
    EXPECT_EQ(layout.scaleX, c.scaleX) << c.what;
    EXPECT_EQ(layout.scaleY, c.scaleY) << c.what;
    EXPECT_EQ(layout.picture, c.picture) << c.what;
    EXPECT_EQ(layout.frame, c.frame) << c.what;
}

// First row traced: a quarter of 4800 is 1200 wide, and 128 by 64 makes that 600 high. The scale
// is 1200 / 128 = 9, rounded down, so the margin is 6 * 9 = 54 and the frame sits at 4 * 9 = 36.
// In the last row 25 / 128 would give 0, and the scale is held at 1.
INSTANTIATE_TEST_SUITE_P(
    Ratios, ImagePrintLayoutCases,
    ::testing::Values(
        PrintCase{"100%: a quarter of the page width", 128, 64, 4800, 600, 600, 1, 4,
                  {0, 0, 1200, 600}, 9, 9, {54, 54, 1146, 546}, {36, 36, 1164, 564}},
        PrintCase{"400%: half the page width", 128, 64, 4800, 600, 600, 1, 2,
                  {0, 0, 2400, 1200}, 18, 18, {108, 108, 2292, 1092}, {72, 72, 2328, 1128}},
        PrintCase{"1600%: the whole page width", 128, 64, 4800, 600, 600, 1, 1,
                  {0, 0, 4800, 2400}, 37, 37, {222, 222, 4578, 2178}, {148, 148, 4652, 2252}},
        PrintCase{"a device with taller pixels keeps the picture's proportions", 128, 64, 2400, 300, 600, 1, 2,
                  {0, 0, 1200, 1200}, 9, 18, {54, 108, 1146, 1092}, {36, 72, 1164, 1128}},
        PrintCase{"a page narrower than the picture scales by at least 1", 128, 64, 100, 100, 100, 1, 4,
                  {0, 0, 25, 12}, 1, 1, {6, 6, 19, 6}, {4, 4, 21, 8}}));

// A zero size, resolution, denominator or page width must give false. In the last call the height
// would be about 2000000000 / 2 * 2000000000, far past a 32-bit int.
TEST(ImagePrintLayout, NothingToPrintWithoutPictureResolutionOrRatio)
{
    ImagePrintLayout layout;
    EXPECT_FALSE(LayOutImageForPrinter(0, 64, 4800, 600, 600, 1, 1, layout));
    EXPECT_FALSE(LayOutImageForPrinter(128, 0, 4800, 600, 600, 1, 1, layout));
    EXPECT_FALSE(LayOutImageForPrinter(128, 64, 4800, 0, 600, 1, 1, layout));
    EXPECT_FALSE(LayOutImageForPrinter(128, 64, 4800, 600, 600, 1, 0, layout));
    EXPECT_FALSE(LayOutImageForPrinter(128, 64, 0, 600, 600, 1, 1, layout));
    // A page whose picture would reach beyond the device's coordinates.
    EXPECT_FALSE(LayOutImageForPrinter(128, 64, 2000000000, 1, 2000000000, 1, 1, layout));
}

TEST(ImagePrintRatio, CommandsChooseTheirRatios)
{
    struct Case {
        unsigned command;
        const char* text;
        int numerator, denominator;
    };
    for (const Case& c : {Case{51008, "&100%", 1, 4}, Case{51009, "&400%", 1, 2}, Case{51010, "1&600%", 1, 1}}) {
        const ImagePrintRatio* ratio = FindImagePrintRatio(c.command);
        ASSERT_NE(ratio, nullptr) << c.command;
        ASSERT_NE(FindCommand(c.command), nullptr);
        EXPECT_STREQ(FindCommand(c.command)->text, c.text);
        EXPECT_STREQ(FindCommand(c.command)->statusTip, "Select the ratio of size used for printing");
        EXPECT_EQ(ratio->numerator, c.numerator);
        EXPECT_EQ(ratio->denominator, c.denominator);
    }
    // The ids just outside the three commands find no ratio.
    EXPECT_EQ(FindImagePrintRatio(51007), nullptr);
    EXPECT_EQ(FindImagePrintRatio(51011), nullptr);

    // Numerator and denominator are packed into one number for the comparison: 0 / 4 has to become
    // 1 / 1, which reads as 11, while the valid 1 / 2 stays as it is and reads as 12.
    int n = 0, d = 4;
    NormalizeImagePrintRatio(n, d);
    EXPECT_EQ(n * 10 + d, 11);
    n = 1, d = 2;
    NormalizeImagePrintRatio(n, d);
    EXPECT_EQ(n * 10 + d, 12);
}

TEST(ImageScreenLayout, MarginAndSurround)
{
    EXPECT_EQ(ImageScreenPicture(128, 64), (ImageRect{6, 6, 134, 70}));
    EXPECT_EQ(ImageScreenSurround(128, 64), (ImageRect{4, 4, 136, 72}));
    int width = 0, height = 0;
    // The 6-pixel margin counts on both sides: 128 + 12 = 140 and 64 + 12 = 76.
    ImageScrollSize(128, 64, width, height);
    EXPECT_EQ(width, 140);
    EXPECT_EQ(height, 76);
}

TEST(ImageFileName, ProposedFromTheTitle)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Image1", "Image1.bmp"},
        {"Image123456", "Image123.bmp"},  // 8 characters at most
        {"My pic", "My.bmp"},
        {"a#b", "a.bmp"},
        {"x%y;z", "x.bmp"},
        {"ab;c", "ab.bmp"},
        {"ab/cd", "ab.bmp"},
        {"ab\\cd", "ab.bmp"},
        {"abcdefgh ij", "abcdefgh.bmp"}, // cut at 8 before the space is looked for
        {" lead", ".bmp"},
        {"", ".bmp"},
    };
    for (const auto& [title, expected] : cases)
        EXPECT_EQ(ProposeImageFileName(title, ".bmp"), expected) << title;
}
} // namespace

}  // namespace image_layout_test
