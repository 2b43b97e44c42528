/*
 * Tests loading, holding and saving of bitmaps through CDibFile, CPcxFile and CTiffFile, which
 * share the CImageFile interface. Pictures come from a DibLayout, turned into a memory DIB or a
 * BMP file, and the saved bytes are compared with values worked out from the file formats. Other
 * tests damage single header fields at fixed offsets and check the message, the state of the
 * object and the files on disk. A call that is to show a message must be announced with
 * TestUi().ExpectMessage() beforehand.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "common/images/DibFile.h"
#include "common/images/ImageFile.h"
#include "common/images/PcxFile.h"
#include "common/images/TiffFile.h"
#include "platform/Dib.h"
#include "platform/Endian.h"
#include "tests/support/DibBuilder.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUserInterface.h"

namespace image_file_test {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Turns the characters into unsigned bytes, so that values of 0x80 and above compare correctly
// where char is signed.
Bytes FileBytes(const CString& path)
{
    const std::string s = ReadWholeFile(path.GetString());
    return Bytes(s.begin(), s.end());
}

// access follows symbolic links, so a link whose target is gone counts as missing.
bool Exists(const CString& path)
{
    return ::access(path.GetString(), F_OK) == 0;
}

// A 128 x 64 one-bit screen whose rows differ: row r from the top holds the byte r in its first
// column and 0x55 elsewhere.
DibLayout Screen()
{
    // The size and colours are left at the layout's defaults, which the tests below rely on: 16
    // bytes a row and 64 rows, 1024 bytes of pixels.
    DibLayout layout;
    layout.pixels = [](int row, int index) { return std::uint8_t(index == 0 ? row : 0x55); };
    return layout;
}

// Saves through `image` and expects the failure message `text` with the path.
// The save fails with `text` and the path, and `reason` as the message's second line when given.
void ExpectSaveFails(CImageFile& image, const CString& path, const char* text, const char* reason = nullptr)
{
    TestUi().ExpectMessage();
    EXPECT_EQ(image.Save(path.GetString()), 0);
    // Stops here when no message came, because back() on an empty list is undefined. This leaves
    // the helper only; the calling test goes on.
    ASSERT_FALSE(TestUi().MessageTexts().empty());
    // The blank after the path is part of the message even without a reason. The line feed comes
    // only with one.
    EXPECT_EQ(TestUi().MessageTexts().back(), CString(text) + path + " " + (reason ? "\n" + std::string(reason) : ""));
}

} // namespace

// The last extension decides, without regard to case, and a dot in a folder name does not count.
// Unknown extensions, a bare dot, no extension and a null path give 0.
TEST(ImageFile, KindByExtension)
{
    struct Case {
        const char* path;
        int kind;
    };
    const Case cases[] = {
        {"screen.bmp", 1}, {"SCREEN.DIB", 1}, {"a.b.Tif", 2}, {"x.pcx", 3}, {"noext", 0},
        {"x.png", 0},      {"dir.bmp/file", 0}, {"x.", 0},   {".bmp", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetImageFileType(c.path), c.kind) << c.path;
    EXPECT_EQ(GetImageFileType(nullptr), 0);
}

TEST(ImageFile, ConstructLoadsBmpFilesOnly)
{
    ScratchFolder folder;
    // The same valid BMP bytes go under three names, so the different results below come from the
    // extension and not from the content.
    const Bytes bmp = MakeTestBmp(Screen());
    for (const char* name : {"a.bmp", "a.tif", "a.pcx"})
        ASSERT_TRUE(WriteWholeFile(folder.File(name).GetString(), bmp.data(), bmp.size()));
    // The function returns a plain pointer that the caller owns.
    std::unique_ptr<CImageFile> image(ConstructImageFile(folder.File("a.bmp").GetString()));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetDataSize(), CSize(128, 64));
    EXPECT_EQ(image->GetName(), folder.File("a.bmp"));
    // No message is announced for this and the next call: an extension of a kind that cannot be
    // loaded gives null quietly.
    EXPECT_EQ(ConstructImageFile(folder.File("a.tif").GetString()), nullptr);
    EXPECT_EQ(ConstructImageFile(folder.File("a.pcx").GetString()), nullptr);
    // A file that does not load gives null after its message.
    ASSERT_TRUE(WriteWholeFile(folder.File("bad.bmp").GetString(), "XX", 2));
    TestUi().ExpectMessage();
    EXPECT_EQ(ConstructImageFile(folder.File("bad.bmp").GetString()), nullptr);
}

TEST(ImageFile, CopyHandleCopiesTheBlock)
{
    EXPECT_EQ(CopyHandle(nullptr), nullptr);
    HGLOBALBLOCK dib = MakeTestDib(Screen());
    HGLOBALBLOCK copy = CopyHandle(dib.get());
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->size(), dib->size());
    EXPECT_EQ(std::memcmp(copy->data(), dib->data(), dib->size()), 0);
    // The copy has its own memory, so a change to one block does not reach the other.
    EXPECT_NE(copy->data(), dib->data());
}

TEST(DibFile, EmptyObject)
{
    CDibFile image;
    // An empty CDibFile reports 1 x 1, while the base class reports 0 x 0. Code that wants to know
    // whether there is a picture must look at the handle, not at the size.
    EXPECT_EQ(image.GetDataSize(), CSize(1, 1));
    EXPECT_EQ(image.GetPalette(), nullptr);
    EXPECT_EQ(image.GetDibHandle(), nullptr);
    CImageFile base;
    EXPECT_EQ(base.GetDataSize(), CSize(0, 0));
    // The base class has no format of its own, so its Load and Save just return 0, without a
    // message.
    EXPECT_EQ(base.Load("x.bmp"), 0);
    EXPECT_EQ(base.Save("x.bmp"), 0);
}

TEST(DibFile, MonochromeScreenSavesAs1086ByteBmpAndLoadsBack)
{
    ScratchFolder folder;
    CDibFile image(MakeTestDib(Screen()));
    EXPECT_EQ(image.GetDataSize(), CSize(128, 64));
    ASSERT_TRUE(image.GetPalette());
    EXPECT_EQ(image.GetPalette()->entries.size(), 2u);

    const CString first = folder.File("first.bmp");
    ASSERT_EQ(image.Save(first.GetString()), 1);
    const Bytes saved = FileBytes(first);
    // 14 bytes of file header, 40 of picture header, two colours of 4 bytes and 64 rows of 16
    // bytes: 14 + 40 + 8 + 1024 = 1086.
    ASSERT_EQ(saved.size(), 1086u);
    EXPECT_EQ(saved[0], 'B');
    EXPECT_EQ(saved[1], 'M');
    EXPECT_EQ(LoadLE32(&saved[2]), 1086u);
    EXPECT_EQ(LoadLE32(&saved[6]), 0u);
    // The pixels start after the headers and the colour table: 14 + 40 + 8 = 62.
    EXPECT_EQ(LoadLE32(&saved[10]), 62u);
    // Offset 20 of the picture header holds the size of the pixel data, 16 * 64 = 1024.
    EXPECT_EQ(LoadLE32(&saved[14 + 20]), 1024u);
    EXPECT_EQ(saved, MakeTestBmp(Screen()));

    CDibFile loaded;
    ASSERT_EQ(loaded.Load(first.GetString()), 1);
    EXPECT_EQ(loaded.GetDataSize(), CSize(128, 64));
    ASSERT_TRUE(loaded.GetPalette());
    const auto& entries = loaded.GetPalette()->entries;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].red, 255);
    EXPECT_EQ(entries[1].green, 255);
    EXPECT_EQ(entries[1].blue, 255);
    EXPECT_EQ(entries[0].red, 0);
    const CString second = folder.File("second.bmp");
    ASSERT_EQ(loaded.Save(second.GetString()), 1);
    // Loading and saving again must not change a byte, so the two files are compared whole.
    EXPECT_EQ(FileBytes(second), saved);
}

TEST(DibFile, TrueColourBmpLoadsWithoutPalette)
{
    ScratchFolder folder;
    DibLayout layout;
    layout.width = 5;
    layout.height = 3;
    layout.bitCount = 24;
    // A 24-bit picture carries its colours in the pixels, so the layout gets no colour table and
    // the loaded image has no palette.
    layout.colors.clear();
    layout.pixels = [](int row, int index) { return std::uint8_t(row * 16 + index); };
    const Bytes bmp = MakeTestBmp(layout);
    ASSERT_TRUE(WriteWholeFile(folder.File("c.bmp").GetString(), bmp.data(), bmp.size()));
    CDibFile image;
    ASSERT_EQ(image.Load(folder.File("c.bmp").GetString()), 1);
    EXPECT_EQ(image.GetDataSize(), CSize(5, 3));
    EXPECT_EQ(image.GetPalette(), nullptr);
}

TEST(DibFile, LoadingAgainReplacesTheImage)
{
    ScratchFolder folder;
    DibLayout small;
    small.width = 8;
    small.height = 2;
    const Bytes a = MakeTestBmp(Screen());
    const Bytes b = MakeTestBmp(small);
    ASSERT_TRUE(WriteWholeFile(folder.File("a.bmp").GetString(), a.data(), a.size()));
    ASSERT_TRUE(WriteWholeFile(folder.File("b.bmp").GetString(), b.data(), b.size()));
    CDibFile image;
    ASSERT_EQ(image.Load(folder.File("a.bmp").GetString()), 1);
    ASSERT_EQ(image.Load(folder.File("b.bmp").GetString()), 1);
    EXPECT_EQ(image.GetDataSize(), CSize(8, 2));
    // The memory block is the file without its 14-byte file header. Its size also shows that the
    // first, larger picture is gone.
    EXPECT_EQ(image.GetDibHandle()->size(), b.size() - 14);
}

TEST(DibFile, BadFilesFailWithTheLoadMessage)
{
    ScratchFolder folder;
    Bytes notBm = MakeTestBmp(Screen());
    notBm[0] = 'X';
    Bytes truncated = MakeTestBmp(Screen());
    // The file loses 100 of its 1024 pixel bytes, which leaves the 924 named in the message.
    truncated.resize(truncated.size() - 100);
    Bytes moreRows = MakeTestBmp(Screen());
    // Offset 8 of the picture header is the height. One row more takes 65 * 16 = 1040 bytes, while
    // the file still has 1024.
    StoreLE32(&moreRows[14 + 8], 65); // a header claiming more rows than the file holds
    Bytes hugeTable = MakeTestBmp(Screen());
    // Offset 32 is the number of colours used. 65535 entries of 4 bytes would run far past the end
    // of this small file.
    StoreLE32(&hugeTable[14 + 32], 0xFFFF);
    Bytes badHeader = MakeTestBmp(Screen());
    // The first field is the header's own size, so this header claims to be longer than the whole
    // file.
    StoreLE32(&badHeader[14], 0x7FFFFFFF);
    Bytes badBits = MakeTestBmp(Screen());
    StoreLE16(&badBits[14 + 14], 3);
    const Bytes tiny = {'B', 'M', 0, 0};
    const Bytes whole = MakeTestBmp(Screen());
    const Bytes headerOnly(whole.begin(), whole.begin() + 14);
    // What is wrong is said below the file's name where the file holds a picture that is refused.
    const struct {
        const char* name;
        Bytes bytes;
        const char* problem;
    } files[] = {
        {"notbm.bmp", notBm, ""},
        {"truncated.bmp", truncated, "The file ends before the picture's pixels do: they take 1024 bytes, and 924 are there."},
        {"rows.bmp", moreRows, "The file ends before the picture's pixels do: they take 1040 bytes, and 1024 are there."},
        {"table.bmp", hugeTable, "The file ends inside the picture's colour table."},
        {"header.bmp", badHeader, "The file ends inside the picture's header."},
        {"bits.bmp", badBits, "The picture has 3 bits per pixel; 1, 4, 8, 16, 24 or 32 are read."},
        {"tiny.bmp", tiny, ""},
        {"headeronly.bmp", headerOnly, "The file ends inside the picture's header."},
        {"empty.bmp", {}, ""},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        const CString path = folder.File(file.name);
        ASSERT_TRUE(WriteWholeFile(path.GetString(), file.bytes.data(), file.bytes.size()));
        // The object starts with a valid picture to show that a failed load drops it. Afterwards
        // there is no handle and the size is back to 1 x 1, so a caller cannot go on with the old
        // picture.
        CDibFile image(MakeTestDib(Screen()));
        TestUi().ExpectMessage();
        EXPECT_EQ(image.Load(path.GetString()), 0);
        EXPECT_EQ(TestUi().MessageTexts().back(),
                  CString("Failed to load ") + path + " " + (*file.problem ? "\n" : "") + file.problem);
        EXPECT_EQ(image.GetDibHandle(), nullptr);
        EXPECT_EQ(image.GetDataSize(), CSize(1, 1));
    }
    // A file that cannot be opened fails without a message.
    CDibFile image;
    EXPECT_EQ(image.Load(folder.File("missing.bmp").GetString()), 0);
    // One message for each file in the table and none for the missing one. The count works because
    // the list is not cleared inside this test.
    EXPECT_TRUE(TestUi().MessageTexts().size() == std::size(files));
}

TEST(DibFile, RefusedSaveLeavesAnExistingFileAlone)
{
    ScratchFolder folder;
    const CString path = folder.File("keep.bmp");
    ASSERT_TRUE(WriteWholeFile(path.GetString(), "good", 4));
    DibLayout core = Screen();
    // The short, older header can be held and measured, so the size below is right, but Save
    // refuses it.
    core.coreHeader = true;
    CDibFile image(MakeTestDib(core));
    EXPECT_EQ(image.GetDataSize(), CSize(128, 64));
    ExpectSaveFails(image, path, "Failed to save ");
    // The old content must survive, so the picture has to be checked before the target is
    // replaced.
    EXPECT_EQ(ReadWholeFile(path.GetString()), "good");
    // Nothing else is left in the folder.
    const CString fresh = folder.File("fresh.bmp");
    ExpectSaveFails(image, fresh, "Failed to save ");
    EXPECT_FALSE(Exists(fresh));
    CDibFile empty;
    ExpectSaveFails(empty, fresh, "Failed to save ");
}

TEST(DibFile, SaveIntoAMissingFolderFailsToOpen)
{
    ScratchFolder folder;
    CDibFile image(MakeTestDib(Screen()));
    // Both "no" and "such" are missing. The second line of the message gives the cause, which the
    // refusals of a core header or an empty object do not have.
    ExpectSaveFails(image, folder.File("no/such/x.bmp"), "Failed to save ", "Its folder does not exist.");
}

TEST(DibFile, DibThatDoesNotFitItsBlockIsDropped)
{
    HGLOBALBLOCK dib = MakeTestDib(Screen());
    // Offset 8 is the height. 1000 rows of 16 bytes need 16000 bytes and the block has 1024 for
    // them, so the constructor lets go of the DIB instead of keeping a header that points past its
    // end.
    StoreLE32(dib->data() + 8, 1000);
    CDibFile image(std::move(dib));
    EXPECT_EQ(image.GetDibHandle(), nullptr);
    EXPECT_EQ(image.GetDataSize(), CSize(1, 1));
}

// Runs are written as a byte 0xC0 + length followed by the value, with a length of at most 63. One
// hundred equal bytes split into 63 and 37, giving 0xFF and 0xE5. A single byte below 0xC0 stands
// for itself, but one of 0xC0 or more needs a count of 1, or a reader would take it for a count.
TEST(PcxFile, LineEncoding)
{
    struct Case {
        Bytes line;
        Bytes encoded;
    };
    Bytes hundred(100, 0x11);
    Bytes zeros(16, 0x00);
    const Case cases[] = {
        {zeros, {0xD0, 0x00}},
        {{0xC5}, {0xC1, 0xC5}},
        {{0xBF}, {0xBF}},
        {hundred, {0xFF, 0x11, 0xE5, 0x11}},
        {{0x01, 0x01, 0x02, 0xC0, 0xC0, 0xC0}, {0xC2, 0x01, 0x02, 0xC3, 0xC0}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        Bytes out;
        KesPcxEncodeLine(c.line.data(), c.line.size(), out);
        EXPECT_EQ(out, c.encoded);
    }
}

TEST(PcxFile, MonochromeScreen)
{
    ScratchFolder folder;
    // A captured screen: colour 0 white, 1 black; its bits go as they are.
    DibLayout layout;
    layout.colors = {{255, 255, 255}, {0, 0, 0}};
    layout.pixels = [](int row, int index) { return std::uint8_t(row == 0 && index == 0 ? 0xC5 : 0x00); };
    CPcxFile image(MakeTestDib(layout));
    const CString path = folder.File("s.pcx");
    ASSERT_EQ(image.Save(path.GetString()), 1);
    const Bytes pcx = FileBytes(path);
    ASSERT_GE(pcx.size(), 128u);
    // The window's corners are inclusive, so 128 x 64 dots are stored as 127 and 63. The last two
    // pairs are 0x012C, a resolution of 300 each way.
    const Bytes head = {10, 5, 1, 1, 0, 0, 0, 0, 127, 0, 63, 0, 0x2C, 0x01, 0x2C, 0x01};
    EXPECT_EQ(Bytes(pcx.begin(), pcx.begin() + 16), head);
    for (int i = 16; i < 128; ++i) {
        // Palette entry 0 white (bytes 16-18), entry 1 black, the rest zero.
        const int expected = i >= 16 && i <= 18 ? 0xFF : i == 65 ? 1 : i == 66 ? 16 : i == 68 ? 1 : 0;
        EXPECT_EQ(pcx[std::size_t(i)], expected) << i;
    }
    // Top row: C5 then 15 zero bytes; every other row: 16 zero bytes.
    Bytes lines = {0xC1, 0xC5, 0xCF, 0x00};
    for (int row = 1; row < 64; ++row) {
        lines.push_back(0xD0);
        lines.push_back(0x00);
    }
    EXPECT_EQ(Bytes(pcx.begin() + 128, pcx.end()), lines);
}

TEST(PcxFile, FourBitImageAsFourPlanes)
{
    ScratchFolder folder;
    // The three parts of each colour are multiples of its number, so swapped channels or entries
    // show: colour 5 must be 5, 10, 15.
    DibLayout layout = FourBitDibLayout(10, 2, [](int i) {
        return TestColor{std::uint8_t(i), std::uint8_t(i * 2), std::uint8_t(i * 3)};
    });
    // Top row: pixels 0 to 9; bottom row: all 15.
    layout.pixels = [](int row, int index) {
        // Each byte holds two pixels with the left one in the high half: byte 0 is 0x01, byte 1 is
        // 0x23, up to 0x89 for pixels 8 and 9.
        return std::uint8_t(row == 0 ? ((2 * index) << 4 | (2 * index + 1)) : 0xFF);
    };
    CPcxFile image(MakeTestDib(layout));
    const CString path = folder.File("c.pcx");
    ASSERT_EQ(image.Save(path.GetString()), 1);
    const Bytes pcx = FileBytes(path);
    EXPECT_EQ(pcx[65], 4);
    // Ten one-bit dots need 2 bytes in each plane, the second one padded with zero bits.
    EXPECT_EQ(LoadLE16(&pcx[66]), 2);
    EXPECT_EQ(LoadLE16(&pcx[8]), 9);
    EXPECT_EQ(pcx[16 + 3 * 5], 5);
    EXPECT_EQ(pcx[16 + 3 * 5 + 1], 10);
    EXPECT_EQ(pcx[16 + 3 * 5 + 2], 15);
    // Pixels 0..9: plane k holds bit k of each value, leftmost pixel in the high bit.
    // bit 0: 0101010101 -> 0x55 0x40; bit 1: 0011001100 -> 0x33 0x00;
    // bit 2: 0000111100 -> 0x0F 0x00; bit 3: 0000000011 -> 0x00 0xC0.
    // Bottom row: every plane 1111111111 -> 0xFF 0xC0.
    const Bytes lines = {0x55, 0x40, 0x33, 0x00, 0x0F, 0x00, 0x00, 0xC1, 0xC0,
                         0xC1, 0xFF, 0xC1, 0xC0, 0xC1, 0xFF, 0xC1, 0xC0,
                         0xC1, 0xFF, 0xC1, 0xC0, 0xC1, 0xFF, 0xC1, 0xC0};
    // Planes are encoded one by one. Plane 2 ends in 0x00 and plane 3 starts with 0x00, yet two
    // single zeros are expected and not a run of two. The 0xC0 and 0xFF bytes carry a count of 1
    // because they would otherwise read as counts.
    EXPECT_EQ(Bytes(pcx.begin() + 128, pcx.end()), lines);
}

// Pictures of other depths are refused, and the message says why in its second line.
TEST(PcxFile, RefusesOtherBitCounts)
{
    ScratchFolder folder;
    for (int bits : {8, 24}) {
        SCOPED_TRACE(bits);
        DibLayout layout;
        layout.width = 96;
        layout.height = 64;
        layout.bitCount = bits;
        // The default two colours do not suit these depths: 24 bits have no table, and 8 bits get
        // a full one of 256 greys just below.
        layout.colors.clear();
        if (bits == 8)
            for (int i = 0; i < 256; ++i)
                layout.colors.push_back({std::uint8_t(i), std::uint8_t(i), std::uint8_t(i)});
        const std::string depth = "The picture has " + std::to_string(bits) + " bits per pixel: ";
        CPcxFile pcx(MakeTestDib(layout));
        ExpectSaveFails(pcx, folder.File("x.pcx"), "Failed to save ",
                        (depth + "PCX files are written from pictures of 1 or 4 bits per pixel only.").c_str());
        // An image object takes over its DIB, so the second writer gets a newly made one from the
        // same layout.
        CTiffFile tiff(MakeTestDib(layout));
        ExpectSaveFails(tiff, folder.File("x.tif"), "Failed to save ",
                        (depth + "TIFF files are written from pictures of 1 or 4 bits per pixel only.").c_str());
    }
    // A refused save must not leave an empty or partial file behind.
    EXPECT_FALSE(Exists(folder.File("x.pcx")));
}

TEST(PcxFile, WritersRefuseCoreHeaderAndCompressedDibs)
{
    ScratchFolder folder;
    DibLayout core = Screen();
    core.coreHeader = true;
    const DibLayout four = FourBitDibLayout(10, 2, [](int) { return TestColor{1, 2, 3}; });
    struct Case {
        const char* name;
        // A plain function pointer is enough for both makers below, because neither lambda
        // captures anything. They share one signature, so plain ignores the compression.
        HGLOBALBLOCK (*make)(const DibLayout&, std::uint32_t compression);
        DibLayout layout;
        std::uint32_t compression;
    };
    auto plain = [](const DibLayout& layout, std::uint32_t) { return MakeTestDib(layout); };
    auto compressed = [](const DibLayout& layout, std::uint32_t compression) {
        HGLOBALBLOCK dib = MakeTestDib(layout);
        // Offset 16 is the compression. Only this field changes and the pixels stay as they were,
        // so the refusal must come from reading the header.
        StoreLE32(dib->data() + 16, compression);
        return dib;
    };
    const Case cases[] = {
        {"core header", plain, core, 0},
        {"RLE4", compressed, four, KES_BI_RLE4},
        {"bit fields", compressed, Screen(), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CPcxFile pcx(c.make(c.layout, c.compression));
        // The constructor has to accept the DIB here. If it dropped it, the save would fail for
        // want of a picture and the reason below would not be tested.
        ASSERT_NE(pcx.GetDibHandle(), nullptr);
        ExpectSaveFails(pcx, folder.File("x.pcx"), "Failed to save ",
                        "PCX files are written from pictures of 1 or 4 bits per pixel with the 40-byte header, "
                        "uncompressed and at most 65535 dots a side, only.");
        CTiffFile tiff(c.make(c.layout, c.compression));
        ExpectSaveFails(tiff, folder.File("x.tif"), "Failed to save ",
                        "TIFF files are written from pictures of 1 or 4 bits per pixel with the 40-byte header, "
                        "uncompressed and at most 65535 dots a side, only.");
    }
    EXPECT_FALSE(Exists(folder.File("x.pcx")));
    EXPECT_FALSE(Exists(folder.File("x.tif")));
}

// The parts follow each other without gaps: 8 bytes of header, a 2-byte entry count, 13 entries of
// 12 bytes up to 166, a 4-byte link, and two resolution fractions of 8 bytes at 170 and 178. The
// pixels start at 186, and 186 + 1024 = 1210.
TEST(TiffFile, MonochromeScreenIs1210Bytes)
{
    ScratchFolder folder;
    CTiffFile image(MakeTestDib(Screen()));
    const CString path = folder.File("s.tif");
    ASSERT_EQ(image.Save(path.GetString()), 1);
    const Bytes tif = FileBytes(path);
    ASSERT_EQ(tif.size(), 1210u);
    EXPECT_EQ(Bytes(tif.begin(), tif.begin() + 8), (Bytes{'I', 'I', 42, 0, 8, 0, 0, 0}));
    EXPECT_EQ(LoadLE16(&tif[8]), 13);
    struct Entry {
        int tag, type, count;
        std::uint32_t value;
    };
    const Entry entries[] = {
        {254, 4, 1, 0},   {256, 3, 1, 128}, {257, 3, 1, 64},  {258, 3, 1, 1},    {259, 3, 1, 1},
        {262, 3, 1, 1},   {273, 4, 1, 186}, {277, 3, 1, 1},   {278, 4, 1, 64},   {279, 4, 1, 1024},
        {282, 5, 1, 170}, {283, 5, 1, 178}, {296, 3, 1, 2},
    };
    // Entries start at offset 10 and must be in ascending tag order, as the table is. A 16-bit
    // value sits in the low half of the 4-byte field, so reading 32 bits also checks that the
    // upper half is zero.
    for (std::size_t i = 0; i < std::size(entries); ++i) {
        const std::uint8_t* e = &tif[10 + 12 * i];
        EXPECT_EQ(LoadLE16(e), entries[i].tag);
        EXPECT_EQ(LoadLE16(e + 2), entries[i].type) << entries[i].tag;
        EXPECT_EQ(LoadLE32(e + 4), std::uint32_t(entries[i].count)) << entries[i].tag;
        EXPECT_EQ(LoadLE32(e + 8), entries[i].value) << entries[i].tag;
    }
    // A zero link ends the chain of directories: the file holds one picture.
    EXPECT_EQ(LoadLE32(&tif[166]), 0u);
    // Each fraction is a numerator and a denominator: 720000 / 10000 = 72 dots per unit, with unit
    // 2 in tag 296 meaning inches.
    EXPECT_EQ(LoadLE32(&tif[170]), 720000u);
    EXPECT_EQ(LoadLE32(&tif[174]), 10000u);
    EXPECT_EQ(LoadLE32(&tif[178]), 720000u);
    EXPECT_EQ(LoadLE32(&tif[182]), 10000u);
    // Rows top first, 16 bytes each.
    for (int row = 0; row < 64; ++row) {
        // A DIB normally keeps its bottom row first, so the writer has to turn the order round.
        // The first byte of each row is its number from the top, which makes a wrong order
        // visible.
        EXPECT_EQ(tif[186 + 16 * std::size_t(row)], row);
        EXPECT_EQ(tif[186 + 16 * std::size_t(row) + 15], 0x55);
    }
}

TEST(TiffFile, FourBitImageWithColourMap)
{
    ScratchFolder folder;
    DibLayout layout = FourBitDibLayout(10, 3, [](int i) {
        return TestColor{std::uint8_t(i), std::uint8_t(16 + i), std::uint8_t(32 + i)};
    });
    layout.pixels = [](int row, int index) { return std::uint8_t(row * 16 + index); };
    CTiffFile image(MakeTestDib(layout));
    const CString path = folder.File("c.tif");
    ASSERT_EQ(image.Save(path.GetString()), 1);
    const Bytes tif = FileBytes(path);
    // The colour map adds a fourteenth entry and 96 bytes of data. The directory ends at 182, the
    // fractions take 182 to 198, and the map of 48 values of 2 bytes takes 198 to 294. The pixels
    // are 3 rows of 5 bytes, without the padding to 8 that a DIB row has.
    ASSERT_EQ(tif.size(), 294u + 5 * 3);
    EXPECT_EQ(LoadLE16(&tif[8]), 14);
    const std::uint8_t* last = &tif[10 + 12 * 13];
    EXPECT_EQ(LoadLE16(last), 320);
    EXPECT_EQ(LoadLE32(last + 4), 48u);
    EXPECT_EQ(LoadLE32(last + 8), 198u);
    EXPECT_EQ(LoadLE16(&tif[10 + 12 * 1 + 8]), 10);      // width
    EXPECT_EQ(LoadLE16(&tif[10 + 12 * 5 + 8]), 3);       // palette photometric
    EXPECT_EQ(LoadLE16(&tif[10 + 12 * 8 + 2]), 3);       // rows per strip as SHORT
    EXPECT_EQ(LoadLE32(&tif[10 + 12 * 9 + 8]), 15u);     // strip byte count
    EXPECT_EQ(LoadLE32(&tif[10 + 12 * 6 + 8]), 294u);    // strip offset
    EXPECT_EQ(LoadLE32(&tif[182]), 720000u);
    EXPECT_EQ(LoadLE32(&tif[190]), 720000u);
    // The map lists 16 reds, then 16 greens, then 16 blues, so the groups are 32 bytes apart. Each
    // 8-bit part goes into the high byte of a 16-bit value: red 3 becomes 768.
    EXPECT_EQ(LoadLE16(&tif[198 + 2 * 3]), 3 << 8);           // red of colour 3
    EXPECT_EQ(LoadLE16(&tif[198 + 32 + 2 * 3]), (16 + 3) << 8); // green
    EXPECT_EQ(LoadLE16(&tif[198 + 64 + 2 * 15]), (32 + 15) << 8); // blue of colour 15
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(tif[294 + 5 * std::size_t(row) + std::size_t(i)], row * 16 + i);
}

TEST(DibFile, JpegAndPngBmpsAndOtherCompressionsAreRefused)
{
    ScratchFolder folder;
    // A small image size keeps the layout inside the file: only the compression is wrong.
    for (std::uint32_t compression : {4u, 5u, 6u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(compression);
        Bytes bmp = MakeTestBmp(Screen());
        // Offset 16 of the picture header is the compression, where 4 and 5 stand for JPEG and
        // PNG. The other two values check the message for unknown ones, in which 0xFFFFFFFF must
        // appear as the unsigned number 4294967295.
        StoreLE32(&bmp[14 + 16], compression);
        StoreLE32(&bmp[14 + 20], 16);
        const CString path = folder.File("picture.bmp");
        ASSERT_TRUE(WriteWholeFile(path.GetString(), bmp.data(), bmp.size()));
        CDibFile image;
        TestUi().ExpectMessage();
        ASSERT_EQ(image.Load(path.GetString()), 0);
        ASSERT_FALSE(TestUi().MessageTexts().empty());
        EXPECT_EQ(TestUi().MessageTexts().back(),
                  CString("Failed to load ") + path + " \n" +
                      (compression == 4 || compression == 5
                           ? CString("The picture is a JPEG or PNG image inside the bitmap, which this program does not read.")
                           : CString("The picture is stored in an unknown way (compression ") +
                                 std::to_string(compression).c_str() + ")."));
        EXPECT_EQ(image.GetDibHandle(), nullptr);
    }
}

namespace {
// Holds a DIB as it is, without the checks of InitDIBData, as a derived image class could.
class UncheckedDibFile : public CDibFile {
public:
    explicit UncheckedDibFile(HGLOBALBLOCK dib) { ReplaceHDIB(std::move(dib)); }
};
} // namespace

TEST(DibFile, SaveChecksTheDibAndNeverWritesPastItsBlock)
{
    ScratchFolder folder;
    // A JPEG-carrying header over a short block: its rows would run far past the block's end.
    auto jpegDib = [] {
        // The header claims 4000 x 4000 dots of 24 bits, 12000 bytes a row and 48000000 in all,
        // over a block made for 1024 bytes of pixels. The claimed image size of 16 would fit, so a
        // check that trusts that field alone would let it through.
        HGLOBALBLOCK dib = MakeTestDib(Screen());
        StoreLE32(dib->data() + 4, 4000);
        StoreLE32(dib->data() + 8, 4000);
        StoreLE16(dib->data() + 14, 24);
        StoreLE32(dib->data() + 16, 4);
        StoreLE32(dib->data() + 20, 16);
        return dib;
    };
    CDibFile checked(jpegDib());
    EXPECT_EQ(checked.GetDibHandle(), nullptr);
    const CString path = folder.File("keep.bmp");
    ASSERT_TRUE(WriteWholeFile(path.GetString(), "good", 4));
    for (const char* name : {"keep.bmp", "fresh.bmp"}) {
        SCOPED_TRACE(name);
        // A new DIB is needed on each pass because the image takes the block over. The names cover
        // an existing target and one that is not there yet.
        UncheckedDibFile bmp(jpegDib());
        ExpectSaveFails(bmp, folder.File(name), "Failed to save ");
    }
    // A plain header whose rows do not fit its block either.
    HGLOBALBLOCK tall = MakeTestDib(Screen());
    // An ordinary uncompressed header this time, so the compression cannot be the reason: 16000
    // bytes of rows are claimed and 1024 are there.
    StoreLE32(tall->data() + 8, 1000);
    UncheckedDibFile tallImage(std::move(tall));
    ExpectSaveFails(tallImage, path, "Failed to save ");
    EXPECT_EQ(ReadWholeFile(path.GetString()), "good");
    EXPECT_FALSE(Exists(folder.File("fresh.bmp")));
}

TEST(DibFile, BitFieldBmpKeepsItsMasksWhenSavedAgain)
{
    // 3 x 2 pixels of 16 bits (5-6-5): header, three masks, two rows of 8 bytes.
    Bytes bmp(14 + 40 + 12 + 16);
    bmp[0] = 'B';
    bmp[1] = 'M';
    StoreLE32(&bmp[2], std::uint32_t(bmp.size()));
    // The pixels start after the masks, at 14 + 40 + 12 = 66. A writer that forgot the masks would
    // give 54 here and the final comparison would fail.
    StoreLE32(&bmp[10], 14 + 40 + 12);
    StoreLE32(&bmp[14], 40);
    StoreLE32(&bmp[14 + 4], 3);
    StoreLE32(&bmp[14 + 8], 2);
    StoreLE16(&bmp[14 + 12], 1);
    StoreLE16(&bmp[14 + 14], 16);
    StoreLE32(&bmp[14 + 16], KES_BI_BITFIELDS);
    // Three pixels of 2 bytes are 6, padded to a multiple of 4, so two rows take 2 * 8 = 16 bytes.
    StoreLE32(&bmp[14 + 20], 16);
    StoreLE32(&bmp[54], 0xF800);
    StoreLE32(&bmp[58], 0x07E0);
    StoreLE32(&bmp[62], 0x001F);
    for (std::size_t i = 66; i < bmp.size(); ++i)
        bmp[i] = std::uint8_t(i);
    ScratchFolder folder;
    ASSERT_TRUE(WriteWholeFile(folder.File("a.bmp").GetString(), bmp.data(), bmp.size()));
    CDibFile image;
    ASSERT_EQ(image.Load(folder.File("a.bmp").GetString()), 1);
    EXPECT_EQ(image.GetDataSize(), CSize(3, 2));
    ASSERT_EQ(image.Save(folder.File("b.bmp").GetString()), 1);
    EXPECT_EQ(FileBytes(folder.File("b.bmp")), bmp);
    // A header that claims bit fields but leaves no room for the masks does not fit.
    bmp.resize(bmp.size() - 12);
    ASSERT_TRUE(WriteWholeFile(folder.File("c.bmp").GetString(), bmp.data(), bmp.size()));
    TestUi().ExpectMessage();
    EXPECT_EQ(image.Load(folder.File("c.bmp").GetString()), 0);
}

TEST(ImageFile, SavesBehaveLikeWritingTheFileItself)
{
    ScratchFolder folder;
    // Four bits per pixel is a depth that both the PCX and the TIFF writer accept.
    const DibLayout four = FourBitDibLayout(10, 2, [](int i) { return TestColor{std::uint8_t(i), 0, 0}; });
    std::unique_ptr<CImageFile> writers[] = {
        std::make_unique<CDibFile>(MakeTestDib(Screen())),
        std::make_unique<CPcxFile>(MakeTestDib(four)),
        std::make_unique<CTiffFile>(MakeTestDib(four)),
    };
    ASSERT_EQ(::mkdir(folder.File("pictures").GetString(), 0700), 0);
    ASSERT_EQ(::mkdir(folder.File("folder.bmp").GetString(), 0700), 0);
    const CString target = folder.File("pictures/screen");
    // A relative link target is resolved from the folder that holds the link, so this leads to the
    // same file as target.
    ASSERT_EQ(::symlink("pictures/screen", folder.File("link").GetString()), 0);
    const CString readOnly = folder.File("read-only");
    ASSERT_TRUE(WriteWholeFile(readOnly.GetString(), "keep", 4));
    ASSERT_EQ(::chmod(readOnly.GetString(), 0444), 0);
    for (auto& writer : writers) {
        SCOPED_TRACE(writer->GetRuntimeClass()->m_lpszClassName);
        // Through a link: the link's target is replaced and keeps its mode.
        ASSERT_TRUE(WriteWholeFile(target.GetString(), "old", 3));
        // An unusual mode, so that a newly created file with default rights could not pass for the
        // old one. It is set again for each writer, along with the old content.
        ASSERT_EQ(::chmod(target.GetString(), 0604), 0);
        ASSERT_EQ(writer->Save(folder.File("link").GetString()), 1);
        struct stat st {};
        // lstat looks at the link itself and stat at the file behind it. A save that put a new
        // file in the link's place would fail the S_ISLNK check.
        ASSERT_EQ(::lstat(folder.File("link").GetString(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
        ASSERT_EQ(::stat(target.GetString(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0604u);
        // The old content was 3 bytes long, so a size above 100 shows that the picture reached the
        // target.
        EXPECT_GT(FileBytes(target).size(), 100u);
        // The object keeps the path that Save was given, not the file the link leads to.
        EXPECT_EQ(writer->GetName(), folder.File("link"));
        // A file the user may not write, and a folder, cannot be opened: the message says which.
        ExpectSaveFails(*writer, readOnly, "Failed to save ", "The file is read-only.");
        EXPECT_EQ(ReadWholeFile(readOnly.GetString()), "keep");
        ExpectSaveFails(*writer, folder.File("folder.bmp"), "Failed to save ", "A folder has this name.");
    }
}

}  // namespace image_file_test
