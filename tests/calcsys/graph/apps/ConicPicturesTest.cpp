// The equation pictures of the conics application: each type's picture drawn
// at its text line plain and reversed, the types outside 1..9 drawing
// nothing, and each picture carrying its equation and its curve.
#include "calcsys/graph/apps/ConicPictures.h"
#include "calcsys/shell/ScreenBuffer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace conic_pictures_test {

namespace {

bool Bit(const std::uint8_t* bits, int x, int y) { return (bits[y * 16 + x / 8] & (0x80 >> (x % 8))) != 0; }

int CountIn(const std::uint8_t* bits, int left, int right)
{
    int n = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = left; x <= right; ++x)
            n += Bit(bits, x, y) ? 1 : 0;
    return n;
}

TEST(ConicPicturesTest, EachTypeDrawsAtItsLinePlainAndReversed)
{
    for (int type = 1; type <= kConicTypes; ++type) {
        const std::uint8_t* bits = ConicEquationPicture(static_cast<std::uint32_t>(type));
        ASSERT_NE(bits, nullptr);
        for (const int line : {1, 3}) {
            for (const bool reversed : {false, true}) {
                ClearVram();
                ConicDrawEquation(type, line, reversed);
                int wrong = 0;
                for (int y = 0; y < 16; ++y)
                    for (int x = 0; x < 128; ++x)
                        wrong += (GetPixel(x, 8 * (line - 1) + y) == 1) != (Bit(bits, x, y) != reversed) ? 1 : 0;
                EXPECT_EQ(wrong, 0) << type << " " << line << " " << reversed;
                // Nothing above or below the picture.
                if (line == 3) {
                    EXPECT_EQ(GetPixel(5, 15), 0);
                }
            }
        }
    }
}

TEST(ConicPicturesTest, OnlyTypesOneToNineHavePictures)
{
    for (const std::uint32_t type : {0U, 10U, 0xFFFFFFFFU}) {
        EXPECT_EQ(ConicEquationPicture(type), nullptr);
        ClearVram();
        ConicDrawEquation(static_cast<int>(type), 1, true);
        EXPECT_EQ(GetPixel(0, 0), 0);
    }
}

TEST(ConicPicturesTest, EveryPictureHasItsEquationAndItsCurveAndDiffersFromTheOthers)
{
    for (int type = 1; type <= kConicTypes; ++type) {
        const std::uint8_t* bits = kConicPictures[type - 1];
        EXPECT_GT(CountIn(bits, 0, 95), 40) << type;   // the equation
        EXPECT_GT(CountIn(bits, 100, 127), 20) << type; // the curve
        for (int other = 1; other < type; ++other)
            EXPECT_NE(std::memcmp(bits, kConicPictures[other - 1], kConicPictureBytes), 0) << type << " " << other;
    }
}

// The squares stand raised above the line of the equation, where nothing
// else of it reaches: one mark above row 5 for each square of the equation.
TEST(ConicPicturesTest, TheSquaresAreRaisedAboveTheEquation)
{
    const int squares[kConicTypes] = {1, 1, 1, 1, 3, 2, 4, 4, 4};
    for (int type = 1; type <= kConicTypes; ++type) {
        const std::uint8_t* bits = kConicPictures[type - 1];
        int marks = 0;
        bool inMark = false;
        for (int x = 0; x < 100; ++x) {
            bool raised = false;
            for (int y = 0; y < 5; ++y)
                raised = raised || Bit(bits, x, y);
            marks += raised && !inMark ? 1 : 0;
            inMark = raised;
        }
        EXPECT_EQ(marks, squares[type - 1]) << type;
    }
}

// The list flips its scroll marks into columns 124-127 of the pictures: the
// pictures leave those columns clear so that a mark is never partly undone.
TEST(ConicPicturesTest, TheColumnsOfTheScrollMarksStayClear)
{
    for (int type = 1; type <= kConicTypes; ++type)
        EXPECT_EQ(CountIn(kConicPictures[type - 1], 123, 127), 0) << type;
}

} // namespace

} // namespace conic_pictures_test
