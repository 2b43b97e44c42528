// Replays dyna_vectors.txt (gen_dyna_vectors.py, the reference model) against
// the frame count, the letter's value at a frame and the bytes of D_MEM.
#include "calcsys/graph/apps/DynaGraph.h"
#include "calcsys/graph/apps/DynaMemory.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace dyna_vector_test {

namespace {

// Each pair of digits becomes one byte, so "1A05" gives 0x1A, 0x05. An odd last digit is dropped,
// and a pair that does not start with a hex digit makes std::stoi throw.
std::vector<std::uint8_t> FromHex(const std::string& text)
{
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
    return out;
}

// The text must hold at least two digits for each byte of the cell, because the copy takes sizeof
// cell bytes whatever the length of the text.
oneside_bcd Cell(const std::string& text)
{
    oneside_bcd cell{};
    const std::vector<std::uint8_t> bytes = FromHex(text);
    std::memcpy(&cell, bytes.data(), sizeof cell);
    return cell;
}

// Digits come out in upper case with the high nibble first, so the expected strings in the vector
// file must be upper case to compare equal.
std::string Hex(const void* data, std::size_t size)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    const auto* p = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        out += kDigits[p[i] >> 4];
        out += kDigits[p[i] & 15];
    }
    return out;
}

// An empty field in the middle is kept, but std::getline yields nothing after a final separator:
// "1:2:" gives two parts, and empty text gives none.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, separator))
        out.push_back(part);
    return out;
}

// Keeps the lines that begin with the kind and a space, and strips that prefix. A file that cannot
// be opened gives an empty list, which the size checks in the tests turn into a failure.
std::vector<std::string> Lines(const char* kind)
{
    std::ifstream file(std::string(KES_SOURCE_DIR) + "/tests/calcsys/graph/apps/dyna_vectors.txt");
    std::vector<std::string> out;
    std::string line;
    const std::string prefix = std::string(kind) + " ";
    while (std::getline(file, line))
        if (line.rfind(prefix, 0) == 0)
            out.push_back(line.substr(prefix.size()));
    return out;
}

TEST(DynaVectorTest, FrameCountsAndErrorsMatchTheModel)
{
    const std::vector<std::string> lines = Lines("count");
    // Without a minimum, an empty list would skip the loop and the test would pass having compared
    // nothing.
    ASSERT_GE(lines.size(), 20u);
    for (const std::string& line : lines) {
        std::istringstream in(line);
        // The arrow string only absorbs the token that separates the inputs from the expected
        // results.
        std::string start, end, pitch, arrow;
        int n = 0;
        int error = 0;
        in >> start >> end >> pitch >> arrow >> n >> error;
        DynaCond cond{Cell(start), Cell(end), Cell(pitch), 3, 1, 0, 0};
        // Starts at -1 so that an error code left unwritten cannot pass for an expected 0.
        int got = -1;
        EXPECT_EQ(DynaFrameCount(&cond, &got), n) << line;
        EXPECT_EQ(got, error) << line;
    }
}

TEST(DynaVectorTest, LetterValuesAtAFrameMatchTheModel)
{
    const std::vector<std::string> lines = Lines("letter");
    ASSERT_GE(lines.size(), 10u);
    for (const std::string& line : lines) {
        std::istringstream in(line);
        std::string start, pitch, arrow, expected;
        int k = 0;
        in >> start >> pitch >> k >> arrow >> expected;
        // These vectors carry no end value, so the start cell fills that place too.
        DynaCond cond{Cell(start), Cell(start), Cell(pitch), 3, 1, 0, 0};
        oneside_bcd value{};
        DynaLetterValue(&cond, k, &value);
        EXPECT_EQ(Hex(&value, 12), expected) << line;
    }
}

TEST(DynaVectorTest, StoredDynamicMemoryMatchesTheModelByteForByte)
{
    const std::vector<std::string> lines = Lines("dmem");
    ASSERT_EQ(lines.size(), 3u);
    for (const std::string& line : lines) {
        ShellRig rig;
        std::istringstream in(line);
        std::string setup, condText, letters, window, functions, arrow, expected;
        in >> setup >> condText >> letters >> window >> functions >> arrow >> expected;
        const std::vector<std::uint8_t> setupBytes = FromHex(setup);
        // The setup bytes are matched to the items by position, so the vector needs one byte for
        // each entry of kDynaMemSetupItems, in that order.
        for (int i = 0; i < kDynaMemSetupCount; ++i)
            SetupSet(kDynaMemSetupItems[i], setupBytes[static_cast<std::size_t>(i)]);
        const std::vector<std::string> c = Split(condText, ',');
        DynaCond cond{Cell(c[0]), Cell(c[1]), Cell(c[2]), static_cast<std::uint16_t>(std::stoi(c[3])),
                      static_cast<std::uint16_t>(std::stoi(c[4])), static_cast<std::uint16_t>(std::stoi(c[5])),
                      static_cast<std::uint16_t>(std::stoi(c[6]))};
        // A lone "-" marks an empty list, here and for the functions below.
        if (letters != "-") {
            for (const std::string& pair : Split(letters, ';')) {
                // 'r' and 't' map to the codes 0xCD and 0xCE; other letters use their own
                // character code, so 'A' is 0x41. The value starts at index 2, after the letter
                // and one separator character.
                const unsigned letter = pair[0] == 'r' ? 0xCD : pair[0] == 't' ? 0xCE : static_cast<unsigned>(pair[0]);
                complex_bcd value{};
                value.re = Cell(pair.substr(2));
                AlphaSet(letter, &value);
            }
        }
        const std::vector<std::string> w = Split(window, ',');
        ASSERT_EQ(w.size(), 11u);
        ViewWindow vwin{};
        // The cells are filled by position from xmin onwards, so the eleven values must follow the
        // member order of ViewWindow.
        oneside_bcd* fields = &vwin.xmin;
        for (int i = 0; i < 11; ++i)
            fields[i] = Cell(w[static_cast<std::size_t>(i)]);
        ASSERT_EQ(VWinSet(&vwin), 0);
        if (functions != "-") {
            for (const std::string& f : Split(functions, ';')) {
                const std::vector<std::string> p = Split(f, ':');
                const int type = std::stoi(p[1]);
                // The type goes in low byte first: 258 (0x0102) is stored as 0x02, 0x01.
                const std::uint8_t header[4] = {static_cast<std::uint8_t>(type & 0xFF),
                                                static_cast<std::uint8_t>(type >> 8),
                                                static_cast<std::uint8_t>(std::stoi(p[2])),
                                                static_cast<std::uint8_t>(std::stoi(p[3]))};
                // With an empty function text, Split returns only four parts, so the fifth is read
                // only when present. The zero byte added next ends the text.
                std::vector<std::uint8_t> text = FromHex(p.size() > 4 ? p[4] : "");
                text.push_back(0);
                ASSERT_EQ(GraphFuncStore(std::stoi(p[0]), header, text.data()), 0) << f;
            }
        }
        // Runs after the setup, letters, window and functions are in place, so that the stored
        // item reflects the whole state the line describes.
        ASSERT_EQ(DynaStoreMemory(kNullHandle, &cond), 0);
        std::uint32_t size = 0;
        std::uint8_t* data = nullptr;
        ASSERT_EQ(McsPointerByName("@DYNA", "D_MEM", &size, &data), MCS_OK);
        // Main memory rounds item sizes up to whole 4-byte words.
        const std::size_t bytes = expected.size() / 2;
        // For example, 45 expected bytes need an item of 48. The comparison below covers just the
        // expected bytes, leaving out the padding.
        ASSERT_EQ(size, (bytes + 3) / 4 * 4);
        EXPECT_EQ(Hex(data, bytes), expected) << line.substr(0, 60);
    }
}

} // namespace

} // namespace dyna_vector_test
