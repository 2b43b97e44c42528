// Storage memory format: a full format and a run of file placements replayed
// against the reference model's vectors (gen_storage_vectors.py), byte for
// byte; then the volume's checks, space rules and refusals, each leaving the
// image as it was when it refuses.
#include "calcsys/memory/StorageVolume.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "calcsys/memory/StorageDevice.h"
#include "calcsys/memory/StorageRecord.h"
#include "tests/calcsys/memory/StorageTestImage.h"

namespace storage_volume_test {

namespace {

// Two lower-case digits come out per byte, high half first, so 0x1F gives "1f" and an empty vector
// gives an empty string. Records are compared with the vectors as text, so the hex in the vector
// file has to use the same case and no separators.
std::string Hex(const std::vector<std::uint8_t>& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Pads to 16 digits so that leading zeros survive: 0x1f comes out as fourteen zeros and "1f". The
// stream width holds for the next insertion alone, so it has to be set right before the value goes
// in.
std::string HexOf(std::uint64_t value)
{
    std::ostringstream out;
    out << std::hex;
    out.width(16);
    out.fill('0');
    out << value;
    return out.str();
}

// Fetches the link record of the first record sector by its address, in contrast to
// ReadRecordBytes, which goes by record index.
std::vector<std::uint8_t> LinkRecordBytes()
{
    std::vector<std::uint8_t> raw(32);
    FlashImageRead(std::int32_t(kStorageStart + kFsLinkOffset), raw.data(), 32);
    return raw;
}

// The image and the record count live on from one vector line to the next, so the lines work as a
// script: record and link lines check what the format and create lines before them left behind.
// Reordering the vector file changes what is being tested.
TEST(StorageVolume, FormatAndPlacementReplayTheReferenceModel)
{
    StorageTestImage image;
    std::ifstream in(std::string(KES_SOURCE_DIR) + "/tests/calcsys/memory/storage_vectors.txt");
    ASSERT_TRUE(in.good());
    std::string line;
    int checked = 0;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string tag;
        words >> tag;
        if (tag == "format") {
            std::string size, hash;
            std::uint32_t n = 0;
            int freeSectors = 0;
            std::string freeBytes;
            words >> size >> n >> freeSectors >> freeBytes >> hash;
            ASSERT_EQ(FsFormatDevice(Fls0(), 2), 0);
            const auto bytes = image.Bytes();
            // The size and the free bytes are hexadecimal in the vectors, hence base 16, while the
            // counts are read as decimal.
            EXPECT_EQ(bytes.size(), std::stoul(size, nullptr, 16));
            EXPECT_EQ(FsRecordCount, n);
            EXPECT_EQ(FreeSectorCount(), freeSectors);
            std::uint32_t free = 0;
            EXPECT_EQ(FsFreeBytes(Fls0(), &free), 0);
            EXPECT_EQ(free, std::stoul(freeBytes, nullptr, 16));
            EXPECT_EQ(HexOf(Fnv64(bytes)), hash);
            EXPECT_EQ(FsCheck(), 0);
            // The count is compared a second time because FsCheck has run in between and must
            // leave it at the same figure.
            EXPECT_EQ(FsRecordCount, n);
        } else if (tag == "record") {
            std::uint32_t index = 0;
            std::string hex;
            words >> index >> hex;
            EXPECT_EQ(Hex(ReadRecordBytes(index)), hex) << "record " << index;
        } else if (tag == "link") {
            std::string hex;
            words >> hex;
            EXPECT_EQ(Hex(LinkRecordBytes()), hex);
        } else if (tag == "create") {
            std::uint32_t id = 0;
            std::string name, size;
            int fileClass = 0, result = 0;
            words >> id >> name >> fileClass >> size >> result;
            // Image and count are taken before the attempt, since a refusal is judged by three
            // things together: the code, the unchanged record count and the unchanged bytes.
            const auto before = image.Bytes();
            const std::uint32_t n = FsRecordCount;
            const int code = CreateTestFile(id, name, fileClass, std::uint32_t(std::stoul(size, nullptr, 16)));
            if (result < 0) {
                EXPECT_EQ(code, result) << name;
                EXPECT_EQ(FsRecordCount, n);
                EXPECT_EQ(image.Bytes(), before) << name << " refused but changed the image";
            } else {
                // A new file's record goes at the end of the list, so its index equals the record
                // count before the call; with 25 records present the file becomes record 25.
                EXPECT_EQ(code, int(n)) << name;
            }
        } else if (tag == "end") {
            std::uint32_t n = 0;
            int freeSectors = 0;
            std::string hash;
            words >> n >> freeSectors >> hash;
            EXPECT_EQ(FsRecordCount, n);
            EXPECT_EQ(FreeSectorCount(), freeSectors);
            EXPECT_EQ(HexOf(Fnv64(image.Bytes())), hash);
            EXPECT_EQ(FsCheck(), 0);
            EXPECT_EQ(FsRecordCount, n);
        } else {
            // Lines with another tag, blank ones included, skip the counter below, so they cannot
            // help to reach the minimum.
            continue;
        }
        ++checked;
    }
    // Guards against a vector file that opens but is empty or cut short, which would otherwise
    // pass without comparing anything.
    EXPECT_GT(checked, 40);
}

// The device name has to match as a whole: another digit or a trailing backslash gives -5. The
// name is judged apart from the image, whose failure to be read has its own code, -31.
TEST(StorageVolume, FormatRefusesOtherDevicesAndUnreadableImages)
{
    StorageTestImage image;
    const std::uint16_t other[] = {'f', 'l', 's', '1', 0};
    const std::uint16_t withSlash[] = {'f', 'l', 's', '0', '\\', 0};
    EXPECT_EQ(FsFormatDevice(other, 2), -5);
    EXPECT_EQ(FsFormatDevice(withSlash, 2), -5);
    // A quick format of an empty file cannot read sector 0: refused, nothing written.
    EXPECT_EQ(FsFormatDevice(Fls0(), 0), -31);
    EXPECT_TRUE(image.Bytes().empty());
    EXPECT_EQ(FsRecordCount, 0u);
}

// Mode 0 is the quick format and mode 2 the full one. The quick format drops the file's two
// records, so the count returns from 27 to 25, but the sector given to the file stays assigned. A
// full format afterwards has to give the same bytes as the first one did.
TEST(StorageVolume, QuickFormatOnlyClearsBits)
{
    StorageTestImage image;
    ASSERT_EQ(FsFormatDevice(Fls0(), 2), 0);
    const auto fresh = image.Bytes();
    ASSERT_GT(CreateTestFile(1, "A.txt", FS_CLASS_OTHER, 300), 0);
    ASSERT_EQ(FsFormatDevice(Fls0(), 0), 0);
    // The sector records stay as they are (sector 2 keeps its assignment).
    EXPECT_EQ(LoadBE32(&ReadRecordBytes(2)[FS_SECTOR_ASSIGNMENT]), 1u);
    EXPECT_EQ(FsRecordCount, 25u);
    ASSERT_EQ(FsFormatDevice(Fls0(), 2), 0);
    EXPECT_EQ(image.Bytes(), fresh);
}

// The good image holds 25 sector records, then the file's record at 25 and its fragment at 26.
// Each case overwrites one 32-bit word of it and expects -6.
TEST(StorageVolume, CheckRefusesDamagedImages)
{
    StorageTestImage image;
    ASSERT_EQ(FsFormatDevice(Fls0(), 2), 0);
    ASSERT_GT(CreateTestFile(1, "A.txt", FS_CLASS_OTHER, 300), 0);
    const auto good = image.Bytes();
    // The address is a device address counted from kStorageStart, not an offset in the image file,
    // and the value is stored big-endian.
    struct Case {
        const char* what;
        std::uint32_t address;
        std::uint32_t value;
    };
    // With 32 bytes per record, 32 * 3 + 4 is the second word of sector record 3. Sector 3 lies at
    // 0x2A0000, so 0x2B0000 names its neighbour. The last case replaces the kind word of record
    // 26, the file's fragment.
    const Case cases[] = {
        {"sector record with the wrong address", kStorageStart + 32 * 3 + 4, 0x2B0000},
        {"sector record of another kind", kStorageStart + 32 * 7, 0x01100008},
        {"link record of another chain", kStorageStart + kFsLinkOffset, 0x01000002},
        {"next link while the first sector is not full", kStorageStart + kFsLinkOffset + 4, 0x290000},
        {"foreign record kind among the records", kStorageStart + 32 * 26, 0x01400001},
    };
    for (const Case& c : cases) {
        // Restoring the good bytes first keeps the damage of one case from hiding what the next
        // one does.
        image.SetBytes(good);
        std::uint8_t word[4];
        StoreBE32(word, c.value);
        ASSERT_EQ(FlashImageWrite(std::int32_t(c.address), word, 4), 4);
        EXPECT_EQ(FsCheck(), -6) << c.what;
    }
    image.SetBytes(good);
    // The undamaged image must still pass, which shows that the refusals above came from the
    // changed words.
    EXPECT_EQ(FsCheck(), 0);
    EXPECT_EQ(FsRecordCount, 27u);
}

TEST(StorageVolume, SpaceRules)
{
    StorageTestImage image;
    ASSERT_EQ(FsFormatDevice(Fls0(), 2), 0);
    const std::uint16_t language[] = {'\\', '\\', 'f', 'l', 's', '0', '\\', 'L', '.', 'g', '1', 'l', 0};
    const std::uint16_t plain[] = {'\\', '\\', 'f', 'l', 's', '0', '\\', 'P', '.', 't', 'x', 't', 0};
    const std::uint16_t notStorage[] = {'\\', '\\', 'c', 'r', 'd', '0', '\\', 'P', 0};
    // Of the 25 sectors one holds records and one is the spare, which leaves 23 of 0x10000 bytes
    // for data. A language file is held to a single sector.
    EXPECT_EQ(FsSpaceFor(plain, FS_CLASS_OTHER), 23 * 0x10000);
    EXPECT_EQ(FsSpaceFor(language, FS_CLASS_LANGUAGE), 0x10000);
    EXPECT_EQ(FsSpaceFor(notStorage, FS_CLASS_OTHER), -5);
    EXPECT_EQ(FsSpaceCheck(language, 0x10001), -4);
    EXPECT_EQ(FsSpaceCheck(plain, 0), -2);
    EXPECT_EQ(FsSpaceCheck(plain, 23 * 0x10000), 0);
    // The limit is inclusive: 23 * 0x10000 bytes fit, and one byte more gives -4. A size of zero
    // is refused with its own code, -2.
    EXPECT_EQ(FsSpaceCheck(plain, 23 * 0x10000 + 1), -4);
    // A language file of exactly 0x10000 bytes passes the space check but
    // cannot be placed: refused before anything is written.
    EXPECT_EQ(FsSpaceCheck(language, 0x10000), 0);
    const auto before = image.Bytes();
    EXPECT_EQ(CreateTestFile(1, "L.g1l", FS_CLASS_LANGUAGE, 0x10000), -12);
    EXPECT_EQ(image.Bytes(), before);
    EXPECT_EQ(FsRecordCount, 25u);
    // The .g1l ending counts in the root alone; the same ending inside folder D gives the ordinary
    // class.
    EXPECT_EQ(FsFileClass(language, true, false), FS_CLASS_LANGUAGE);
    const std::uint16_t inFolder[] = {'\\', '\\', 'f', 'l', 's', '0', '\\', 'D', '\\', 'L', '.', 'G', '1', 'L', 0};
    EXPECT_EQ(FsFileClass(inFolder, true, false), FS_CLASS_OTHER);
    const std::uint16_t work[] = {'M', 'I', 'R', 'T', 'W', 'O', 'R', 'K', '.', 't', 'm', 'p', 0};
    // The name is the same in both calls and just the last flag differs, so that flag decides
    // whether the work class is given.
    EXPECT_EQ(FsFileClass(work, false, true), FS_CLASS_WORK);
    EXPECT_EQ(FsFileClass(work, false, false), FS_CLASS_OTHER);
}

TEST(StorageVolume, FreeBytesFigureIsKeptButWritesBeyondTheSectorsFailCleanly)
{
    StorageTestImage image;
    ASSERT_EQ(FsFormatDevice(Fls0(), 2), 0);
    std::uint32_t free = 0;
    ASSERT_EQ(FsFreeBytes(Fls0(), &free), 0);
    // 0x180000 is 24 sectors, one more than the 23 that can take data, so the reported figure is
    // no promise that a file of that size fits.
    EXPECT_EQ(free, 0x180000u);
    // Only 23 sectors can hold data: a file of the reported size is refused unchanged.
    const auto before = image.Bytes();
    EXPECT_EQ(CreateTestFile(1, "BIG.bin", FS_CLASS_OTHER, 0x180000), -4);
    EXPECT_EQ(image.Bytes(), before);
    ASSERT_GT(CreateTestFile(1, "BIG.bin", FS_CLASS_OTHER, 23 * 0x10000), 0);
    EXPECT_EQ(FreeSectorCount(), 0);
    const auto full = image.Bytes();
    EXPECT_EQ(CreateTestFile(2, "ONE.bin", FS_CLASS_OTHER, 1), -4);
    EXPECT_EQ(image.Bytes(), full);
    ASSERT_EQ(FsFreeBytes(Fls0(), &free), 0);
    // 0x180000 less the 0x170000 just written would leave 0x10000, yet the figure has to read 0
    // once no sector is free.
    EXPECT_EQ(free, 0u);
    // A fragment stores its length less one in 16 bits, so it reaches 0x10000 bytes at most and
    // this file needs at least 23 of them. Reading it back proves that they join in the right
    // order.
    EXPECT_EQ(ReadTestFile(kFsFileKind + 1), ExpectedTestFile(1, 23 * 0x10000, 23 * 0x10000));
}

// A record sector takes 2047 records of 32 bytes, which is 65504 bytes and leaves 32 of its 65536.
// Record 2046 therefore starts at 2046 * 32 = 65472, and record 2047 has no address until a second
// record sector is taken.
TEST(StorageVolume, SecondRecordSectorAndTheLastRecord)
{
    StorageTestImage image;
    ASSERT_EQ(FsFormatDevice(Fls0(), 2), 0);
    std::uint8_t folder[32];
    std::memset(folder, 0xFF, 32);
    while (FsRecordCount < kFsRecordsPerSector) {
        StoreBE32(folder, kFsFolderKind + FsRecordCount);
        ASSERT_EQ(FsAppendRecord(folder), 0);
    }
    std::uint32_t address = 0;
    EXPECT_EQ(FsRecordAddress(2046, &address), 0);
    EXPECT_EQ(address, kStorageStart + 65472);
    EXPECT_EQ(FsRecordAddress(2047, &address), -2);
    StoreBE32(folder, kFsFolderKind + 1);
    ASSERT_EQ(FsAppendRecord(folder), 0);
    // The new record sector is the sector with the smallest erase count: sector 2.
    EXPECT_EQ(FsRecordAddress(2047, &address), 0);
    EXPECT_EQ(address, 0x290000u);
    EXPECT_EQ(LoadBE32(&ReadRecordBytes(2)[FS_SECTOR_ASSIGNMENT]), 0x00FF0002u);
    EXPECT_EQ(FsCheck(), 0);
    EXPECT_EQ(FsRecordCount, 2048u);
    // The same folder record is appended over and over, so neither the append nor FsCheck objects
    // to repeated ids.
    while (FsRecordCount < kFsMaxRecords)
        ASSERT_EQ(FsAppendRecord(folder), 0);
    const auto before = image.Bytes();
    EXPECT_EQ(FsAppendRecord(folder), -12);
    EXPECT_EQ(image.Bytes(), before);
    EXPECT_EQ(FsCheck(), 0);
    EXPECT_EQ(FsRecordCount, kFsMaxRecords);
    // Mounting must arrive at the same count from a completely filled record area.
    FsMount();
    EXPECT_EQ(FsRecordCount, kFsMaxRecords);
    // Two sectors of 2047 records cover indexes 0 to 4093. Index 4094 would need a third sector
    // and gives -6, while 4095 is refused as out of range with -2.
    EXPECT_EQ(FsRecordAddress(4094, &address), -6);
    EXPECT_EQ(FsRecordAddress(4095, &address), -2);
}

// Start is inclusive and end exclusive, so the addresses just outside give -2 and 0x3FFFFF is
// still in sector 24. After a format, sector 0 holds the records, sector 1 is the spare and no
// sector carries assignment 1, hence -26.
TEST(StorageVolume, SectorLookupsAndSpare)
{
    StorageTestImage image;
    ASSERT_EQ(FsFormatDevice(Fls0(), 2), 0);
    EXPECT_EQ(SectorOfAddress(kStorageStart - 1), -2);
    EXPECT_EQ(SectorOfAddress(kStorageEnd), -2);
    EXPECT_EQ(SectorOfAddress(0x3FFFFF), 24);
    EXPECT_EQ(SectorByAssignment(0x00FF0001), 0);
    EXPECT_EQ(SectorBySpareMark(kFsSpareMark), 1);
    EXPECT_EQ(SectorByAssignment(7), -26);
    EXPECT_EQ(PieceAddress(1, 0), -26);
    // The spare is chosen from the top among equal erase counts.
    EXPECT_EQ(NewSpareSector(), 24);
    EXPECT_EQ(FreeSectorCount(), 22);
    // Among equal erase counts a data sector is taken from the bottom, so sector 2 gets assignment
    // 1. PieceAddress(1, ...), refused above, now resolves to 0x290000 plus the offset.
    EXPECT_EQ(SectorAlloc(0, 1), 2);
    EXPECT_EQ(PieceAddress(1, 0x20), 0x290020);
}

} // namespace

}  // namespace storage_volume_test
