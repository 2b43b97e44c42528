// The byte-exact parts of generation 3 against the reference vectors of vectors/gen3_model.py: value
// cells from 8 to 10 bytes, screen bytes into bitmap order, an "M1" record file turned into the
// generation-4 matrix file, and both screens saved as BMP files.
#include <fstream>
#include <sstream>

#include "common/images/DibFile.h"
#include "data/gen3/Kes3Screen.h"
#include "tests/data/gen3/Gen3Test.h"

namespace gen3_vectors_test {

using namespace gen3data;

namespace {
// Two hex digits make one byte, so "1123" gives 0x11, 0x23. A lone "-" stands for no bytes, since
// an empty field could not be read from a blank-separated line, and an odd last digit is dropped.
Bytes FromHex(const std::string& text)
{
    Bytes bytes;
    if (text == "-")
        return bytes;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back(static_cast<unsigned char>(std::stoi(text.substr(i, 2), nullptr, 16)));
    return bytes;
}

// A file that cannot be opened gives an empty list, which is why the tests first check the number
// of lines: their loops would otherwise pass without comparing anything.
std::vector<std::string> Lines(const char* name)
{
    std::ifstream in(Gen3VectorPath(name));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

// The screen object that a capture reads from the record file (not converted).
class Gen3Screens : public Gen3Test {
protected:
    // The screen of the vector file, its bitmap saved as a BMP file: the file's bytes.
    Bytes SavedBmp(const char* transfer)
    {
        // Read is used rather than LoadBytes, because the bitmap comes from the generation-3
        // object itself. Each failure on the way returns empty bytes, which then fail the caller's
        // size check.
        std::unique_ptr<CKesmoObject3> screen = Read(ReadBytes(Gen3VectorPath(transfer)));
        if (!screen)
            return {};
        HGLOBALBLOCK dib = screen->GetScreenDib();
        if (!dib)
            return {};
        // The block is moved into the image, so dib must not be used after this line.
        CDibFile image(std::move(dib));
        const CString path = folder.File("screen.bmp");
        if (image.Save(path) != 1)
            return {};
        return ReadBytes(path.str());
    }
};
} // namespace

TEST(Gen3Vectors, Convert8to10MatchesTheReference)
{
    const auto lines = Lines("convert8to10.txt");
    ASSERT_GT(lines.size(), 40u);
    for (const std::string& line : lines) {
        std::istringstream in(line);
        std::string source;
        std::string target;
        in >> source >> target;
        const Bytes cell = FromHex(source);
        ASSERT_EQ(cell.size(), 8u) << line;
        BYTE converted[10];
        // The 0xEE fill makes a target byte that the conversion leaves unwritten show up in the
        // comparison.
        std::memset(converted, 0xEE, sizeof converted);
        EXPECT_EQ(CKesmoObject3::Convert8to10(cell.data(), converted, 10), converted);
        EXPECT_EQ(Bytes(converted, converted + 10), FromHex(target)) << line;
    }
}

// The cell's first byte 0x11 is split: its digit 1 becomes 0x01 at the front and its sign nibble
// becomes 0x01 in byte 8, just before the exponent 0x05. The six digit bytes move over unchanged,
// with a zero byte after them. A length of 12 adds two zeros at the end; a length of 4 keeps only
// the first four bytes and leaves the 0xEE behind them alone.
TEST(Gen3Vectors, Convert8to10ZeroFillsTheTargetAndWritesNoMoreThanItsLength)
{
    const Bytes cell = B({0x11, 0x23, 0x45, 0x67, 0x89, 0x01, 0x23, 0x05});
    BYTE wide[12];
    std::memset(wide, 0xEE, sizeof wide);
    CKesmoObject3::Convert8to10(cell.data(), wide, 12);
    EXPECT_EQ(Bytes(wide, wide + 12), B({0x01, 0x23, 0x45, 0x67, 0x89, 0x01, 0x23, 0x00, 0x01, 0x05, 0, 0}));
    BYTE narrow[6];
    std::memset(narrow, 0xEE, sizeof narrow);
    CKesmoObject3::Convert8to10(cell.data(), narrow, 4);
    EXPECT_EQ(Bytes(narrow, narrow + 6), B({0x01, 0x23, 0x45, 0x67, 0xEE, 0xEE}));
}

TEST(Gen3Vectors, ScreenBytesGoIntoBitmapOrderAsTheReferenceDoes)
{
    const auto lines = Lines("arrange.txt");
    ASSERT_GT(lines.size(), 50u);
    for (const std::string& line : lines) {
        std::istringstream in(line);
        int rows = 0;
        int width = 0;
        int corner = 0;
        char direction = 0;
        int reverse = 0;
        std::string source;
        std::string target;
        in >> rows >> width >> corner >> direction >> reverse >> source >> target;
        // The fields land in header bytes 2 to 7. The picture's shape reaches the function only
        // through this header, as the call below passes no sizes.
        Bytes header = Header("DD", {BYTE(rows), BYTE(width), BYTE(corner), BYTE(direction), 0,
                                     BYTE(reverse ? 'R' : 'F')});
        const Bytes bytes = FromHex(source);
        // Rows are whole bytes, 8 pixels each: 64 rows of width 128 take 64 * 16 = 1024 bytes.
        const std::size_t size = std::size_t(rows * (width / 8));
        // Guard bytes after the zeroed picture: nothing lands beyond it.
        Bytes arranged(size, 0);
        arranged.resize(size + 4, 0xA5);
        ArrangeScreenImage(header.data(), bytes.data(), arranged.data());
        EXPECT_EQ(Bytes(arranged.begin(), arranged.begin() + long(size)), FromHex(target)) << line;
        EXPECT_EQ(Bytes(arranged.begin() + long(size), arranged.end()), Bytes(4, 0xA5)) << line;
    }
}

TEST_F(Gen3Test, M1RecordFileBecomesTheReferenceMatrixOfGeneration4)
{
    OwnedList list(LoadBytes(ReadBytes(Gen3VectorPath("matrix-m1.kes"))));
    ASSERT_EQ(Shape(list.get()), "CKes4Matrix");
    CKesmoObject* matrix = ObjectAt(list.get(), 0);
    EXPECT_EQ(matrix->GetItemName(0).str(), "Mat A");
    // The values in column order, as the calculator sent them.
    const char* const values[] = {"1", "-3", "4\\EE+5", "2.5", "2.5\\EE-1", "-1.25\\EE-3"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(ValueText(matrix, i), values[i]) << i;
    const CString saved = folder.File("matrix.kes");
    ASSERT_EQ(SaveRecordFile(saved, list.get()), 1);
    EXPECT_EQ(ReadBytes(saved.str()), ReadBytes(Gen3VectorPath("matrix-m1-gen4.kes")));
}

TEST_F(Gen3Screens, MonochromeScreenSavesAsTheReference1BitBmp)
{
    const Bytes bmp = SavedBmp("screen-dd.kes");
    // With file and info headers of 14 and 40 bytes and two 4-byte palette entries, 1024 bytes are
    // left for the picture, or 8192 pixels at 1 bit.
    EXPECT_EQ(bmp.size(), 1086u);
    EXPECT_EQ(bmp, ReadBytes(Gen3VectorPath("screen-dd.bmp")));
}

TEST_F(Gen3Screens, ColourScreenSavesAsTheReference4BitBmpOfTheSameSize)
{
    const Bytes bmp = SavedBmp("screen-dc.kes");
    // Here 16 palette entries take 64 bytes, so 4214 - 14 - 40 - 64 leaves 4096 bytes: the same
    // 8192 pixels at 4 bits.
    EXPECT_EQ(bmp.size(), 4214u);
    EXPECT_EQ(bmp, ReadBytes(Gen3VectorPath("screen-dc.bmp")));
}

// The tests above read these same two files into screen objects with Read. LoadBytes goes on to
// the conversion, and for a screen that gives a null list rather than an empty one.
TEST_F(Gen3Screens, ScreenTransfersConvertIntoNothing)
{
    for (const char* name : {"screen-dd.kes", "screen-dc.kes"}) {
        OwnedList list(LoadBytes(ReadBytes(Gen3VectorPath(name))));
        EXPECT_EQ(list.get(), nullptr) << name;
    }
}

}  // namespace gen3_vectors_test
