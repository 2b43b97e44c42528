// Value text for the program interpreter and the variable transfer hooks.
#include "calcsys/shell/ProgramValueText.h"

#include <cstring>

#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/shell/NumberDisplay.h"

namespace {

constexpr int kNorm2 = 2;

struct CharMap {
    unsigned char from;
    char to;
};
constexpr CharMap kAsciiChars[] = {{0x0F, 'E'}, {0xBC, 'E'}, {0x87, '-'}, {0xBA, '-'}, {0x89, '+'}, {0xBB, 'a'}};

// The letter codes of the variable indexes 26..28.
constexpr unsigned kTheta = 0xCE;
constexpr unsigned kR = 0xCD;
constexpr unsigned kAns = 0xC0;

unsigned LetterOf(int index)
{
    if (index < 26)
        return 'A' + unsigned(index);
    const unsigned others[] = {kTheta, kR, kAns};
    return others[index - 26];
}

} // namespace

void BcdToAscii(const oneside_bcd* cell, char* out)
{
    complex_bcd value{};
    value.re = *cell;
    value.re.b[0] = static_cast<std::uint8_t>(value.re.b[0] & ~kValueComplexFlag);
    char text[kNumberTextBufferSize] = "";
    FormatNorm(&value, kNorm2, text);
    for (char& c : text) {
        for (const CharMap& map : kAsciiChars)
            if (static_cast<unsigned char>(c) == map.from) {
                c = map.to;
                break;
            }
    }
    std::strcat(out, text);
}

int VariableToText(int mode, int index)
{
    if (mode == 1)
        return 0;
    if (mode != 0)
        return 2;
    if (index < 0 || index >= kVariableIndexCount)
        return 4;
    // The text goes nowhere on this platform: the transfer has no link to send it on.
    complex_bcd value{};
    AlphaGet(LetterOf(index), &value);
    char text[kAsciiValueBytes] = "";
    BcdToAscii(&value.re, text);
    return 0;
}

int VariableFromTextStub(int mode, const char* /*text*/)
{
    return mode == 0 || mode == 1 ? 0 : 2;
}
