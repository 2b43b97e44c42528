// Byte order of main-memory item data: replays the vectors of the reference
// model (gen_byteorder_vectors.py), one or more fixtures per conversion
// class, each converted to the calculator's order and back; inconsistent
// items are refused and left as they were.
#include "calcsys/memory/McsByteOrder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace mcs_byte_order_test {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Turns each pair of hex digits into one byte, so "0a3F" gives {0x0A, 0x3F}. A lone "-" means no
// bytes, which lets an empty field still occupy a word on its line. An odd last digit is dropped,
// and a pair that doesn't start with a hex digit makes std::stoul throw.
Bytes FromHex(const std::string& hex)
{
    Bytes out;
    if (hex == "-")
        return out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// Item and directory names are hex in the vector file, so a name with a blank or an unprintable
// byte remains one word when the line is split.
std::string Name(const std::string& hex)
{
    const Bytes b = FromHex(hex);
    return std::string(b.begin(), b.end());
}

// Returns the lines whose first word equals kind, split at whitespace. The kind stays in w[0], so
// a test's own fields begin at w[1]; tests index them directly, so a line must carry every field
// its kind uses. If the file can't be opened, the result is empty and the callers' count checks
// stop the test.
std::vector<std::vector<std::string>> VectorLines(const char* kind)
{
    std::ifstream in(std::string(KES_SOURCE_DIR) + "/tests/calcsys/memory/byteorder_vectors.txt");
    EXPECT_TRUE(in.good());
    std::vector<std::vector<std::string>> lines;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);
        if (!w.empty() && w[0] == kind)
            lines.push_back(w);
    }
    return lines;
}

std::uint16_t Hex16(const std::string& s)
{
    return static_cast<std::uint16_t>(std::stoul(s, nullptr, 16));
}

TEST(McsByteOrder, ClassOfEveryTableRow)
{
    const auto lines = VectorLines("class");
    // Without a minimum count, a loop over no lines would pass without testing anything.
    ASSERT_GT(lines.size(), 70u);
    for (const auto& w : lines) {
        const std::string dir = Name(w[1]);
        const std::string item = Name(w[2]);
        // Fields are directory name, item name, type byte and expected class, all in hex.
        EXPECT_EQ(McsItemSwapClass(dir.c_str(), item.c_str(), static_cast<std::uint8_t>(Hex16(w[3]))), Hex16(w[4]))
            << dir << " " << item << " type " << w[3];
    }
}

TEST(McsByteOrder, ClassReadsNamesUpToTheirEighthByte)
{
    // Names as directory entries hold them: 8 bytes without a terminator.
    const char dir[10] = {'@', 'S', 'S', 'H', 'E', 'E', 'T', 0, 'X', 'X'};
    const char item[10] = {'P', 'O', 'L', 'Y', 'R', 'S', 'L', 'T', 'Z', 'Z'};
    // The name fills all eight bytes, so the lookup must stop by length; reading on would take in
    // "ZZ". In dir the zero at index 7 ends the name instead, and "XX" must be ignored.
    EXPECT_EQ(McsItemSwapClass("main", item, 0x8C), 21);
    EXPECT_EQ(McsItemSwapClass(dir, "@SNAME", 0xD4), 0x8032);
}

TEST(McsByteOrder, EveryFixtureConvertsToTheCalculatorsOrderAndBack)
{
    const auto lines = VectorLines("swap");
    ASSERT_GT(lines.size(), 60u);
    for (const auto& w : lines) {
        const std::uint16_t swapClass = Hex16(w[1]);
        const Bytes pc = FromHex(w[2]);
        const Bytes calc = FromHex(w[3]);
        // The conversion works in place, so it runs on a copy and pc stays available for the final
        // comparison.
        Bytes data = pc;
        ASSERT_EQ(McsSwapItemData(data.data(), static_cast<std::uint32_t>(data.size()), swapClass, MCS_SWAP_TO_CALC),
                  MCS_SWAP_OK)
            << "class " << w[1] << " " << w[2].substr(0, 64);
        EXPECT_EQ(data, calc) << "to the calculator, class " << w[1];
        // Starts from the bytes the first call produced, not from calc, so this is a true round
        // trip.
        ASSERT_EQ(McsSwapItemData(data.data(), static_cast<std::uint32_t>(data.size()), swapClass, MCS_SWAP_TO_PC),
                  MCS_SWAP_OK)
            << "class " << w[1];
        EXPECT_EQ(data, pc) << "back to the PC, class " << w[1];
    }
}

TEST(McsByteOrder, InconsistentItemsAreRefusedAndLeftAsTheyWere)
{
    const auto lines = VectorLines("bad");
    ASSERT_GT(lines.size(), 20u);
    for (const auto& w : lines) {
        const Bytes before = FromHex(w[3]);
        Bytes data = before;
        // Here the direction comes from the vector line, as a decimal number in w[2].
        EXPECT_EQ(McsSwapItemData(data.data(), static_cast<std::uint32_t>(data.size()), Hex16(w[1]), std::stoi(w[2])),
                  MCS_SWAP_INCONSISTENT)
            << "class " << w[1] << " " << w[3].substr(0, 64);
        // The whole buffer is compared, so a refusal must not leave a partly converted item
        // behind.
        EXPECT_EQ(data, before) << "class " << w[1];
    }
}

TEST(McsByteOrder, ARealListOfThreeShowsItsCountInTheCalculatorsOrder)
{
    // A 16-byte header and three 12-byte cells, 52 bytes in all. The count at offset 8 is low byte
    // first here, 03 00, and becomes 00 03.
    Bytes list(16 + 36, 0);
    list[8] = 3;
    list[16] = 0x10; // 1
    ASSERT_EQ(McsSwapItemData(list.data(), 52, McsItemSwapClass("main", "1LIST1", 0x8A), MCS_SWAP_TO_CALC),
              MCS_SWAP_OK);
    EXPECT_EQ(list[8], 0x00);
    EXPECT_EQ(list[9], 0x03);
    EXPECT_EQ(list[16], 0x10); // a plain number is unchanged
}

TEST(McsByteOrder, AnEmptyLineDocumentHasItsCountAndTheZeroWord)
{
    Bytes doc = {0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(McsSwapItemData(doc.data(), 8, 37, MCS_SWAP_TO_CALC), MCS_SWAP_OK);
    EXPECT_EQ(doc, Bytes(8, 0));
    // The same document without room for its zero word is inconsistent.
    EXPECT_EQ(McsSwapItemData(doc.data(), 4, 37, MCS_SWAP_TO_CALC), MCS_SWAP_INCONSISTENT);
}

TEST(McsByteOrder, ValueSwapsWriteTheirTarget)
{
    oneside_bcd source{};
    // Two 16-bit values, 2 and 3, sit at offsets 2 and 4, and a 32-bit value at offset 8. Each is
    // reversed within its own width: 02 00 becomes 00 02, and 11 22 33 44 becomes 44 33 22 11. The
    // leading 0xB0 keeps its place.
    const std::uint8_t matrix[12] = {0xB0, 0x00, 0x02, 0x00, 0x03, 0x00, 0x00, 0x00, 0x11, 0x22, 0x33, 0x44};
    std::memcpy(source.b, matrix, 12);
    oneside_bcd target{};
    EXPECT_EQ(ValueHeaderSwap(&target, &source), &target);
    const std::uint8_t swapped[12] = {0xB0, 0x00, 0x00, 0x02, 0x00, 0x03, 0x00, 0x00, 0x44, 0x33, 0x22, 0x11};
    EXPECT_EQ(std::memcmp(target.b, swapped, 12), 0);
    EXPECT_EQ(std::memcmp(source.b, matrix, 12), 0);

    complex_bcd value{};
    value.re = source;
    value.im = source; // the imaginary cell is never converted
    // Source and target are the same object, so the swap must also work in place.
    ValueByteSwap(&value, &value);
    EXPECT_EQ(std::memcmp(value.re.b, swapped, 12), 0);
    EXPECT_EQ(std::memcmp(value.im.b, matrix, 12), 0);
}

TEST(McsByteOrder, PackHeaderAndDirectoryBlocks)
{
    const auto headers = VectorLines("packheader");
    ASSERT_EQ(headers.size(), 1u);
    Bytes header = FromHex(headers[0][1]);
    // Must hold before the memcpy below, which reads sizeof h bytes from the vector.
    ASSERT_EQ(header.size(), sizeof(NotebookPackHeader));
    NotebookPackHeader h;
    std::memcpy(&h, header.data(), sizeof h);
    PackHeaderSwap(&h);
    EXPECT_EQ(std::memcmp(&h, FromHex(headers[0][2]).data(), sizeof h), 0);
    // The header swap takes no direction; applying it a second time restores the PC order.
    PackHeaderSwap(&h);
    EXPECT_EQ(std::memcmp(&h, header.data(), sizeof h), 0);

    const auto dirs = VectorLines("packdirs");
    ASSERT_EQ(dirs.size(), 1u);
    NotebookPackHeader pc{};
    pc.blockCount = static_cast<std::uint16_t>(std::stoi(dirs[0][1]));
    const Bytes before = FromHex(dirs[0][2]);
    Bytes blocks = before;
    const auto size = static_cast<std::uint32_t>(blocks.size());
    // The block count is read from pc, which stays in PC order for both directions; only the
    // blocks are converted.
    ASSERT_EQ(PackDirsSwap(&pc, blocks.data(), size, MCS_SWAP_TO_CALC), MCS_SWAP_OK);
    EXPECT_EQ(blocks, FromHex(dirs[0][3]));
    ASSERT_EQ(PackDirsSwap(&pc, blocks.data(), size, MCS_SWAP_TO_PC), MCS_SWAP_OK);
    EXPECT_EQ(blocks, before);
    // One block more than the data holds: refused, nothing changed.
    pc.blockCount = static_cast<std::uint16_t>(pc.blockCount + 1);
    // The blocks are back in PC order at this point, so before is still the right reference for
    // the unchanged data.
    EXPECT_EQ(PackDirsSwap(&pc, blocks.data(), size, MCS_SWAP_TO_CALC), MCS_SWAP_INCONSISTENT);
    EXPECT_EQ(blocks, before);
}

} // namespace

}  // namespace mcs_byte_order_test
