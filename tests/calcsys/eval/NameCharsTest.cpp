// The name-character predicates of file names and program names, and the
// shared empty hook.
#include "calcsys/memory/TokenStream.h"

#include <gtest/gtest.h>

namespace name_chars_test {

namespace {

// In these cases program names take all that file names take, and in addition brackets, the space,
// the quote, the dot and some codes from 0x89 upwards.
TEST(NameChars, FileAndProgramNamesTakeTheirListedCodesOnly)
{
    // Neighbours on both sides of a range mark its edges: 0x88 is refused and 0x89 taken, 0xB9
    // taken and 0xBA refused. The code 0x189 shows that the full value counts, not just its low
    // byte 0x89.
    struct Case {
        unsigned code;
        bool file;
        bool program;
    } cases[] = {
        {'0', true, true},   {'9', true, true},   {'/', false, false},  {':', false, false},
        {'A', true, true},   {'Z', true, true},   {'@', false, false},  {'[', false, true},
        {']', false, true},  {'\\', false, false}, {'^', false, false}, {'a', false, false},
        {'z', false, false}, {'{', true, true},   {'}', true, true},    {'|', false, false},
        {'~', true, true},   {0x7F, false, false}, {'\'', true, true},  {'&', false, false},
        {'(', false, false}, {' ', false, true},  {'!', false, false},  {'"', false, true},
        {'#', false, false}, {'.', false, true},  {'-', false, false},  {0xCC, false, false},
        {0xCD, false, true}, {0xCE, false, true}, {0xCF, false, false}, {0x88, false, false},
        {0x89, false, true}, {0x8A, false, false}, {0x99, false, true}, {0xA9, false, true},
        {0xB9, false, true}, {0xBA, false, false}, {0x189, false, false}, {0, false, false},
    };
    for (const Case& c : cases) {
        // The failing code is printed in hex, as most of the codes in the table are not letters.
        EXPECT_EQ(IsFileNameChar(c.code), c.file) << std::hex << c.code;
        EXPECT_EQ(IsProgramNameChar(c.code), c.program) << std::hex << c.code;
    }
    EXPECT_EQ(ReturnZero(), 0);
}

} // namespace

}  // namespace name_chars_test
