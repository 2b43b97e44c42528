// Program value text: plain ASCII texts of values, and the variable hooks.
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/shell/ProgramValueText.h"

#include <gtest/gtest.h>

#include <string>

namespace program_value_text_test {

namespace {

TEST(ProgramValueText, ValuesBecomePlainAscii)
{
    const struct {
        const char* value;
        const char* text;
    } cases[] = {{"-1.5E-12", "-1.5E-12"}, {"12345", "12345"}, {"2.5E20", "2.5E+20"}, {"-7", "-7"}, {"0", "0"}};
    for (const auto& c : cases) {
        oneside_bcd cell{};
        TextToValue(c.value, &cell);
        // BcdToAscii appends to the text already in the buffer, so the buffer must hold a
        // terminated string beforehand; the 8 extra bytes leave room for the prefix.
        char out[kAsciiValueBytes + 8] = "x=";
        BcdToAscii(&cell, out);
        EXPECT_EQ(std::string(out), std::string("x=") + c.text) << c.value;
    }
    oneside_bcd third{};
    RealOneThird(&third);
    // The empty string gives the append a defined place to start. One third comes out as a
    // fraction, with 'a' as the separator.
    char out[kAsciiValueBytes] = "";
    BcdToAscii(&third, out);
    EXPECT_STREQ(out, "1a3");
}

TEST(ProgramValueText, VariableHooksAnswerByMode)
{
    // In mode 0 the indexes 0 and 28 are accepted, while -1 and 29 answer 4. Mode 1 accepts even
    // 99, and modes 2 and -1 answer 2.
    const struct {
        int mode;
        int index;
        int result;
    } cases[] = {{0, 29, 4}, {0, -1, 4}, {0, 0, 0}, {0, 28, 0}, {1, 0, 0}, {1, 99, 0}, {2, 0, 2}, {-1, 0, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(VariableToText(c.mode, c.index), c.result) << c.mode << " " << c.index;
    EXPECT_EQ(VariableFromTextStub(5, "1"), 2);
    EXPECT_EQ(VariableFromTextStub(0, "1"), 0);
    EXPECT_EQ(VariableFromTextStub(1, nullptr), 0);
}

} // namespace

}  // namespace program_value_text_test
