// The format block of a new result line: the settings saved, and the size
// of what the line will show.
#include "calcsys/documents/LineDocState.h"
#include "calcsys/eval/apps/DocResultFormat.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/NumberDisplay.h"
#include "tests/calcsys/numbers/ListArrays.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace doc_result_block_test {

namespace {

// Setup entry whose value goes into the modes field from bit 5 upwards.
constexpr int kSetupAngle = 19;

class DocResultBlockTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    // The setup and the document state are global, so they are put back both before and after each
    // test; otherwise a Fix setting would change the widths measured by the next one.
    static void Reset()
    {
        SetupInitAll();
        std::memset(LineDocState.formatBlock, 0, sizeof LineDocState.formatBlock);
    }

    // Takes over the value: its temporary storage is released once the block is made, so a caller
    // must not use the value again.
    static ResultFormatBlock Make(const complex_bcd& value)
    {
        ResultFormatBlock block{};
        DocMakeResultBlock(&value, &block);
        ValueReleaseTemp(&value);
        return block;
    }
};

TEST_F(DocResultBlockTest, SettingsInForceAreSavedBeforeTheTextIsMeasured)
{
    SetupSet(SETUP_DISPLAY, DISPLAY_FIX | 2);
    SetupSet(SETUP_FRAC_RESULT, 1);
    SetupSet(SETUP_COMPLEX_MODE, 1);
    SetupSet(kSetupAngle, 2);
    const ResultFormatBlock block = Make(Value("12.5"));
    EXPECT_EQ(block.display, DISPLAY_FIX | 2);
    // The fraction setting goes to bit 0, the complex mode to bit 2 and the angle to bit 5: 1 + 4
    // + 64 = 69.
    EXPECT_EQ(block.modes, 1 | 1 << 2 | 2 << 5);
    // "12.50": the width of the Fix 2 text, not of a zeroed block's "12.5".
    EXPECT_EQ(block.width, 30);
    EXPECT_EQ(block.height, 8);
    EXPECT_EQ(block.scroll, 0);
    // The block is also left in the document state. The comparison covers every byte, including
    // the fields this test does not name.
    EXPECT_EQ(std::memcmp(LineDocState.formatBlock, &block, sizeof block), 0);
}

TEST_F(DocResultBlockTest, TextResultsAreSixPixelsPerCharacter)
{
    // Widths are the character count times 6: "-7" gives 2 * 6 = 12, "List Result" 11 * 6 = 66 and
    // "Mat Result" 10 * 6 = 60. For the complex number the wider of its two lines counts, 12
    // characters or 72 pixels, and the height is 2 * 8 = 16.
    const struct {
        complex_bcd value;
        int width;
        int height;
        const char* what;
    } cases[] = {
        {Value("-7"), 12, 8, "a short number"},
        {HeapList(std::vector<std::string>(21, "7")), 66, 8, "List Result"},
        {HeapMatrix(1, 7, {"1", "2", "3", "4", "5", "6", "7"}), 60, 8, "Mat Result"},
        {Value("1.23456789,9.87654321"), 72, 16, "a complex number in two lines"},
    };
    for (const auto& c : cases) {
        const ResultFormatBlock block = Make(c.value);
        EXPECT_EQ(block.width, c.width) << c.what;
        EXPECT_EQ(block.height, c.height) << c.what;
        EXPECT_EQ(block.scroll, 0) << c.what;
    }
}

TEST_F(DocResultBlockTest, TemplateResultsTakeTheirLayoutSize)
{
    // Only bounds are checked for templates, since their exact size comes from the math layout. A
    // height above 8 already shows that the fraction was not measured as one line of text.
    const ResultFormatBlock fraction = Make(Value("5a6"));
    EXPECT_GT(fraction.height, 8) << "a fraction stands on three levels";
    EXPECT_GT(fraction.width, 0);
    EXPECT_LT(fraction.width, 20);
    EXPECT_EQ(fraction.scroll, 0);
    const ResultFormatBlock matrix = Make(HeapMatrix(2, 2, {"1", "2", "3", "4"}));
    EXPECT_GT(matrix.height, 16) << "two rows in brackets";
    EXPECT_EQ(matrix.scroll, 0);
    // Six long elements in one row exceed the screen width, and that sets scroll; the 2 x 2 matrix
    // above fits and leaves it 0.
    const ResultFormatBlock wide = Make(HeapMatrix(1, 6, {"1E+90", "2E+90", "3E+90", "4E+90", "5E+90", "6E+90"}));
    EXPECT_EQ(wide.scroll, 1) << "a result wider than the screen is shown from its start";
}

} // namespace

} // namespace doc_result_block_test
