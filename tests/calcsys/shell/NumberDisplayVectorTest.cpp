// Replays the vectors of the reference model of the number display
// (number_display_model.py): every Display style and digit count, Eng, the
// exponent shift both ways, rectangular and polar form, fractions under both
// Frac Result settings, base-n in the four radices, sexagesimal text, the
// fraction and decimal keys, every fixed-width field and the texts for bad
// values. Each line sets the setup bytes it names, runs one entry, and
// compares the text and the display state bytes 61 to 65.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "../numbers/VectorFile.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/NumberDisplay.h"
#include "calcsys/shell/NumberFields.h"

namespace number_display_vector_test {

namespace {

const std::vector<std::string_view>& EntryNames()
{
    static const std::vector<std::string_view> names = {
        "FormatValue", "AsFraction", "AsDecimal", "ExpShift", "FormatValue6", "FormatValue6Polar",
        "FormatReal13", "FormatValue14", "FormatValue14Polar", "FormatValueWide",
    };
    return names;
}

constexpr int kSetupOrder[] = {19, 23, 42, 43, 61, 62, 63, 64, 65, 87};
constexpr int kStateFirst = 61, kStateCount = 5;

void Run(int entry, long arg, const complex_bcd* v, char* out)
{
    switch (entry) {
    case 0: FormatValue(v, out, static_cast<int>(arg)); break;
    case 1: FormatValueAsFraction(v, out); break;
    case 2: FormatValueAsDecimal(v, out); break;
    case 3: FormatValueExpShift(v, out, static_cast<int>(arg)); break;
    case 4: FormatValue6(v, out); break;
    case 5: FormatValue6Polar(v, out); break;
    case 6: FormatReal13(v, out); break;
    case 7: FormatValue14(v, out); break;
    case 8: FormatValue14Polar(v, out); break;
    default: FormatValueWide(v, out); break;
    }
}

std::string Hex(const std::uint8_t* p, std::size_t n)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string s;
    for (std::size_t i = 0; i < n; ++i) {
        s += kDigits[p[i] >> 4];
        s += kDigits[p[i] & 15];
    }
    return s.empty() ? "-" : s;
}

std::string RunLine(int entry, const VectorLine& l)
{
    if (!l.Shape(7, 4)) return "bad line: " + DescribeVectorLine(l);
    long arg = 0;
    complex_bcd v{};
    std::uint8_t setup[10], state[kStateCount];
    if (!ParseLong(l.t[1], arg) || !ParseHexView(l.t[2], v.re.b, 24) || !ParseHexView(l.t[3], setup, 10) ||
        !ParseHexView(l.t[6], state, kStateCount))
        return "bad line: " + DescribeVectorLine(l);
    for (int i = 0; i < 10; ++i) SetupSetByte(kSetupOrder[i], setup[i]);
    // A guard behind the buffer: no entry may write past the capacity.
    char out[kNumberTextBufferSize + 8];
    std::memset(out, 0x55, sizeof out);
    Run(entry, arg, &v, out);
    for (std::size_t i = kNumberTextBufferSize; i < sizeof out; ++i)
        if (static_cast<unsigned char>(out[i]) != 0x55) return "wrote past the capacity: " + DescribeVectorLine(l);
    const std::string text = Hex(reinterpret_cast<const std::uint8_t*>(out), std::strlen(out));
    const std::string after = Hex(SetupByteAddress(kStateFirst), kStateCount);
    if (text == l.t[5] && after == l.t[6]) return "";
    return "got " + text + " " + after + " for: " + DescribeVectorLine(l);
}

TEST(NumberDisplayVectors, EveryModelCaseGivesTheSameTextAndState)
{
    std::uint8_t saved[kSetupSize];
    std::memcpy(saved, SetupArea, sizeof saved);
    ReplayVectorFile(std::string(KES_SOURCE_DIR) + "/tests/calcsys/shell/number_display_vectors.txt", EntryNames(),
                     RunLine);
    std::memcpy(SetupArea, saved, sizeof saved);
}

} // namespace

}  // namespace number_display_vector_test
