// The codes base-n input refuses or maps, as the run screen and the program
// editor both type them.
#include "calcsys/eval/apps/BaseNInput.h"

#include <gtest/gtest.h>

namespace base_n_input_test {

namespace {

struct Case {
    std::uint16_t key;
    std::uint16_t typed;
};

TEST(BaseNInput, RefusesNonIntegerInputMapsTheFunctionKeysToHexDigitsAndKeepsTheRest)
{
    const Case cases[] = {
        {0x2E, 0},      {0x0F, 0},      {0x5B, 0},      {0xBB, 0},      {0xD0, 0},         // '.', EXP, '[', fraction, pi
        {0x7F40, 0},    {0x7F50, 0},    {0x7F51, 0},    {0x7F54, 0},                       // Mat, i, List, angle
        {0x81, 0x1D},   {0x82, 0x1E},   {0x83, 0x1F},   {0x85, 0x1C},   {0x95, 0x1B},    // sin cos tan ln log
        {0x30, 0x30},   {0x89, 0x89},   {0xA9, 0xA9},   {0x41, 0x41},   {0x0D, 0x0D},
        {0x7F41, 0x7F41}, {0xF701, 0xF701},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BaseNInputCode(c.key), c.typed) << std::hex << c.key;
    }
}

} // namespace

} // namespace base_n_input_test
