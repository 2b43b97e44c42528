/*
 * Checks CKesObcdCode in both directions: number cells to escaped-ASCII or display-font text, and
 * text to cells. Text and Parse wrap the two directions and build a fresh object for each call. A
 * cell is a run of packed nibbles: three for sign and exponent, or for a fraction mark and its
 * length, then the digits. In an array the real cells come first and any imaginary cells follow;
 * bit 7 of a real cell's first byte marks a complex value, except in an error value. The later
 * tests cover sources and texts whose length does not fit the cells.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/codes/ObcdCode.h"

namespace obcd_code_test {

namespace {

// A 12-byte cell from its leading bytes; the rest zero.
std::vector<unsigned char> Cell(std::initializer_list<int> bytes)
{
    std::vector<unsigned char> cell(12, 0);
    int i = 0;
    for (int b : bytes)
        cell[std::size_t(i++)] = (unsigned char)b;
    return cell;
}

std::vector<unsigned char> Join(const std::vector<std::vector<unsigned char>>& cells)
{
    std::vector<unsigned char> all;
    for (const auto& c : cells)
        all.insert(all.end(), c.begin(), c.end());
    return all;
}

// count and index are in values, not cells: five complex values take ten cells but are passed as
// count 5 with index 0 to 4.
std::string Text(const std::vector<unsigned char>& source, int count, int index, bool display)
{
    CKesObcdCode code(source.data(), count, 12, int(source.size()));
    if (display)
        code.ObcdToCg(index);
    else
        code.ObcdToAscii(index);
    return code.GetString().str();
}

std::vector<unsigned char> Parse(const char* text, int& count)
{
    CKesObcdCode code(text);
    code.AsciiToObcd();
    const oneside_bcd* cells = code.GetObcdPtr(count);
    std::vector<unsigned char> out;
    for (int i = 0; i < count; ++i)
        out.insert(out.end(), cells[i].b, cells[i].b + 12);
    return out;
}

std::string G(int glyph)
{
    return std::string(1, char(glyph));
}

} // namespace

TEST(ObcdCode, RealCellsAsText)
{
    struct Case {
        std::vector<unsigned char> cell;
        std::string ascii;
        std::string display;
    };
    // The first three nibbles are the exponent plus 100, and 500 more for a negative number: 099
    // gives exponent -1, and 597 is 500 + 97, so -2.5 with exponent -3. In a fraction the second
    // nibble is A and the third is the count of the nibbles after it less one: 1 A 3 0 has four
    // nibbles, so 3.
    const Case cases[] = {
        {Cell({0x10, 0x01, 0x50}), "1.5", "1.5"},
        {Cell({0x60, 0x01}), "-1", "-1"},
        {Cell({0x10, 0x00}), "0", "0"},
        {Cell({0x09, 0x91, 0x23}), "1.23\\EE-1", "1.23" + G(0xBC) + "-1"},
        {Cell({0x11, 0x21}), "1\\EE12", "1" + G(0xBC) + "12"},
        {Cell({0x59, 0x72, 0x50}), "-2.5\\EE-3", "-2.5" + G(0xBC) + "-3"},
        {Cell({0x1A, 0x31, 0xA3, 0x00}), "1\\ab/c30", "1" + G(0xBB) + "30"},
        {Cell({0x1A, 0x41, 0xA2, 0xA3}), "1\\ab/c2\\ab/c3", "1" + G(0xBB) + "2" + G(0xBB) + "3"},
        {Cell({0xF0, 0x05}), "", ""},
        {Cell({0xF1, 0x05}), "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ascii);
        EXPECT_EQ(Text(c.cell, 1, 0, false), c.ascii);
        EXPECT_EQ(Text(c.cell, 1, 0, true), c.display);
    }
}

TEST(ObcdCode, ComplexValuesAsText)
{
    // Real cells first, then the imaginary cells.
    const auto values = Join({
        Cell({0x90, 0x00}),       // 0 + 1i
        Cell({0x90, 0x03}),       // 3 - 1i
        Cell({0x90, 0x00}),       // 0 + 2i
        Cell({0x90, 0x01}),       // 1 + 0i
        Cell({0x90, 0x00}),       // 0 + 0i
        Cell({0x10, 0x01}),
        Cell({0x60, 0x01}),
        Cell({0x10, 0x02}),
        Cell({0x10, 0x00}),
        Cell({0x10, 0x00}),
    });
    // A zero real part is left out. The ASCII form keeps the plus sign and the 1 of the imaginary
    // part, while the display form drops both.
    EXPECT_EQ(Text(values, 5, 0, false), "+1\\{i}");
    EXPECT_EQ(Text(values, 5, 0, true), G(0xBD));
    EXPECT_EQ(Text(values, 5, 1, false), "3-1\\{i}");
    EXPECT_EQ(Text(values, 5, 1, true), "3-" + G(0xBD));
    EXPECT_EQ(Text(values, 5, 2, false), "+2\\{i}");
    EXPECT_EQ(Text(values, 5, 2, true), "2" + G(0xBD));
    EXPECT_EQ(Text(values, 5, 3, false), "1");
    // With both parts zero the ASCII form is empty, but the display form shows 0.
    EXPECT_EQ(Text(values, 5, 4, false), "");
    EXPECT_EQ(Text(values, 5, 4, true), "0");
    // Out of range.
    EXPECT_EQ(Text(values, 5, 5, false), "");
    EXPECT_EQ(Text(values, 5, -1, true), "");
}

TEST(ObcdCode, ComplexValuesWithExponentsAsText)
{
    // Real cells first, then the imaginary cells.
    const auto values = Join({
        Cell({0x90, 0x01}),             // 1 + 1E5 i
        Cell({0x90, 0x00}),             // 0 - 2.5E-3 i
        Cell({0xE0, 0x03}),             // -3 + 1.5 i
        Cell({0x10, 0x51}),
        Cell({0x59, 0x72, 0x50}),
        Cell({0x10, 0x01, 0x50}),
    });
    struct Case {
        int index;
        std::string ascii;
        std::string display;
    };
    // A coefficient of 1 stays in the display form when an exponent follows it, unlike a plain 1i.
    // The complex mark adds 80 hex to the first byte, so E0 is 60, a negative number, with the
    // mark set.
    const Case cases[] = {
        {0, "1+1\\EE5\\{i}", "1+1" + G(0xBC) + "5" + G(0xBD)},
        {1, "-2.5\\EE-3\\{i}", "-2.5" + G(0xBC) + "-3" + G(0xBD)},
        {2, "-3+1.5\\{i}", "-3+1.5" + G(0xBD)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ascii);
        EXPECT_EQ(Text(values, 3, c.index, false), c.ascii);
        EXPECT_EQ(Text(values, 3, c.index, true), c.display);
    }
}

TEST(ObcdCode, ErrorValuesInARealArrayLeaveTheOtherValuesReadable)
{
    // An error value carries bit 7 like a complex mark; the array holds only its real cells.
    struct Case {
        int cellSize;
    };
    for (const Case c : {Case{12}, Case{9}}) {
        SCOPED_TRACE(c.cellSize);
        std::vector<unsigned char> source;
        // Cutting each cell to 9 bytes loses only zeros, so both sizes must give the same texts.
        for (const auto& cell : {Cell({0x10, 0x01, 0x50}), Cell({0xF0, 0x05}), Cell({0x60, 0x01})})
            source.insert(source.end(), cell.begin(), cell.begin() + c.cellSize);
        CKesObcdCode code(source.data(), 3, c.cellSize, int(source.size()));
        int count = 0;
        const oneside_bcd* cells = code.GetObcdPtr(count);
        ASSERT_NE(cells, nullptr);
        EXPECT_EQ(count, 3);
        EXPECT_EQ(cells[1].b[0], 0xF0);
        EXPECT_EQ(cells[3 + 1].b[0], 0x00); // imaginary slot of the error value, zero
        const char* expected[] = {"1.5", "", "-1"};
        for (int i = 0; i < 3; ++i) {
            code.ObcdToAscii(i);
            EXPECT_EQ(code.GetString(), CString(expected[i])) << i;
            code.ObcdToCg(i);
            EXPECT_EQ(code.GetString(), CString(expected[i])) << i;
        }
    }
    // A complex mark among them still asks for all imaginary cells.
    const auto mixed = Join({Cell({0x90, 0x01}), Cell({0xF0, 0x05})});
    // One mark raises the need to 2 x 2 cells, 48 bytes, and the source has 24.
    CKesObcdCode refused(mixed.data(), 2, 12, int(mixed.size()));
    int count = -1;
    EXPECT_EQ(refused.GetObcdPtr(count), nullptr);
}

TEST(ObcdCode, ParsesTextIntoCells)
{
    struct Case {
        const char* text;
        std::vector<unsigned char> cell;
    };
    const Case cases[] = {
        {"-2.5\\EE-3", Cell({0x59, 0x72, 0x50})},
        {"12", Cell({0x10, 0x01, 0x20})}, // the place of the point is not read
        {"1.5", Cell({0x10, 0x01, 0x50})},
        {"1\\EE12", Cell({0x11, 0x21})},
        {"1.23\\EE-1", Cell({0x09, 0x91, 0x23})},
        {"-1", Cell({0x60, 0x01})},
        {"0", Cell({0x10, 0x00})},
        {"1\\ab/c30", Cell({0x1A, 0x31, 0xA3, 0x00})},
        {"-1\\ab/c2\\ab/c3", Cell({0x6A, 0x41, 0xA2, 0xA3})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int count = 0;
        EXPECT_EQ(Parse(c.text, count), c.cell);
        EXPECT_EQ(count, 1);
    }
}

// A parsed text reports its number of cells, so one complex value gives 2, the real cell before
// the imaginary one.
TEST(ObcdCode, ParsesComplexTextIntoTwoCells)
{
    int count = 0;
    EXPECT_EQ(Parse("2+3\\{i}", count), Join({Cell({0x90, 0x02}), Cell({0x10, 0x03})}));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(Parse("2-3\\{i}", count), Join({Cell({0x90, 0x02}), Cell({0x60, 0x03})}));
    // A bare sign before the i stands for 1, and a missing real part becomes a zero cell that
    // still carries the mark.
    EXPECT_EQ(Parse("-\\{i}", count), Join({Cell({0x90, 0x00}), Cell({0x60, 0x01})}));
    // The minus after \EE belongs to the exponent and does not start the imaginary part. Exponent
    // -2 gives 098, and the mark turns its first byte 09 into 89.
    EXPECT_EQ(Parse("1\\EE-2+1\\{i}", count), Join({Cell({0x89, 0x81}), Cell({0x10, 0x01})}));
}

TEST(ObcdCode, SplitsComplexText)
{
    struct Case {
        const char* text;
        const char* real;
        const char* imag;
    };
    const Case cases[] = {
        {"2-3\\{i}", "2", "-3"},
        {"-\\{i}", "", "-1"},
        {"1\\EE-2+4\\{i}", "1\\EE-2", "+4"},
        {"1\\ab/c2-\\{i}", "1\\ab/c2", "-1"},
    };
    for (const auto& c : cases) {
        CString real, imag;
        KesSplitComplexText(c.text, real, imag);
        EXPECT_EQ(real, CString(c.real)) << c.text;
        EXPECT_EQ(imag, CString(c.imag)) << c.text;
    }
}

// The last cell is a full one: 189 is exponent 89, and the 15 digits after it end exactly at the
// ninth byte.
TEST(ObcdCode, CellTextCellRoundTrip)
{
    for (const auto& cell : {Cell({0x10, 0x01, 0x50}), Cell({0x60, 0x01}), Cell({0x09, 0x91, 0x23}),
                             Cell({0x11, 0x21}), Cell({0x59, 0x72, 0x50}), Cell({0x1A, 0x41, 0xA2, 0xA3}),
                             Cell({0x18, 0x91, 0x23, 0x45, 0x67, 0x89, 0x01, 0x23, 0x45})}) {
        const std::string text = Text(cell, 1, 0, false);
        int count = 0;
        EXPECT_EQ(Parse(text.c_str(), count), cell) << text;
    }
}

TEST(ObcdCode, NineByteCellsFillTwelveByteSlots)
{
    // 77 is the last byte of the first 9-byte cell and 60 the first of the second, so a wrong step
    // or copy length would show in the checks below.
    const unsigned char source[18] = {0x10, 0x01, 0x50, 0, 0, 0, 0, 0, 0x77, 0x60, 0x01};
    CKesObcdCode code(source, 2, 9, int(sizeof source));
    int count = 0;
    const oneside_bcd* cells = code.GetObcdPtr(count);
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(cells[0].b[8], 0x77);
    EXPECT_EQ(cells[0].b[9], 0);
    EXPECT_EQ(cells[1].b[0], 0x60);
    code.ObcdToAscii(1);
    EXPECT_EQ(code.GetString(), CString("-1"));
}

TEST(ObcdCode, RefusesASourceTooShortForItsCells)
{
    // Two real cells need 24 bytes.
    const auto two = Join({Cell({0x10, 0x01}), Cell({0x10, 0x02})});
    {
        // The stated length decides, one byte less than the 24 needed, even though the buffer
        // holds them all.
        CKesObcdCode code(two.data(), 2, 12, 23);
        int count = -1;
        EXPECT_EQ(code.GetObcdPtr(count), nullptr);
        EXPECT_EQ(count, 0);
        code.ObcdToAscii(0);
        EXPECT_TRUE(code.IsEmpty());
    }
    // A complex mark asks for the imaginary cells too: 2 x count cells.
    const auto marked = Join({Cell({0x90, 0x01}), Cell({0x10, 0x02})});
    {
        CKesObcdCode code(marked.data(), 2, 12, int(marked.size()));
        int count = -1;
        EXPECT_EQ(code.GetObcdPtr(count), nullptr);
        EXPECT_EQ(count, 0);
    }
    {
        // The same 24 bytes do for count 1: the first cell is the real part 1 and the second the
        // imaginary part 2.
        CKesObcdCode code(marked.data(), 1, 12, int(marked.size()));
        int count = 0;
        EXPECT_NE(code.GetObcdPtr(count), nullptr);
        code.ObcdToAscii(0);
        EXPECT_EQ(code.GetString(), CString("1+2\\{i}"));
    }
    // Cell sizes beyond the 12-byte slot, and null sources, are refused.
    CKesObcdCode wide(two.data(), 1, 13, int(two.size()));
    int count = -1;
    EXPECT_EQ(wide.GetObcdPtr(count), nullptr);
    CKesObcdCode none(nullptr, 1, 12, 12);
    EXPECT_EQ(none.GetObcdPtr(count), nullptr);
}

TEST(ObcdCode, OverlongTextsStayInsideTheCell)
{
    int count = 0;
    const auto cell = Parse("1234567890123456789\\EE12345", count);
    ASSERT_EQ(cell.size(), 12u);
    // Three leading nibbles and 15 digits fill bytes 0 to 8, so a nonzero byte 9 would mean that
    // digits ran past the limit.
    EXPECT_EQ(cell[9], 0);
    const auto fraction = Parse("1\\ab/c2345678901234567890", count);
    EXPECT_EQ(fraction[9], 0);
    EXPECT_EQ(fraction[1] >> 4, 14); // 15 nibbles
}

}  // namespace obcd_code_test
