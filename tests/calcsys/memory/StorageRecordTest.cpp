// Storage memory device level and record layer: writes refused at odd
// addresses and below the storage memory (error 851, returning at once),
// sector erase, flag words, open-file slots, device-name tests; records and
// link records located through the links, fields read and written by the
// kinds' field tables under the flash rule.
#include "calcsys/memory/StorageRecord.h"

#include <gtest/gtest.h>

#include "calcsys/memory/StorageDevice.h"
#include "calcsys/shell/ErrorBox.h"
#include "tests/calcsys/memory/StorageTestImage.h"

namespace storage_record_test {

namespace {

TEST(StorageDevice, WritesAndErase)
{
    StorageTestImage image;
    const std::uint8_t bytes[2] = {1, 2};
    EXPECT_EQ(FlashImageWrite(0x270001, bytes, 2), -1);
    EXPECT_TRUE(image.Bytes().empty());
    ErrorBoxResetRecord();
    EXPECT_EQ(FlashImageWrite(0x26FFFE, bytes, 2), -1);
    EXPECT_EQ(ErrorBoxLastError(), 851);
    EXPECT_TRUE(image.Bytes().empty());
    EXPECT_EQ(FlashImageWrite(0x270000, bytes, 2), 2);
    EXPECT_EQ(image.Bytes().size(), 0x270002u);
    EXPECT_EQ(image.Bytes()[0x26FFFF], 0); // the gap before the first write reads as zeros
    EXPECT_EQ(FlashSectorErase(0x3F0000), 1);
    EXPECT_EQ(image.Bytes().size(), 0x400000u);
    // Nothing is written past the last sector: neither a count running over
    // the end nor an address whose low 24 bits alone lie in the storage memory.
    EXPECT_EQ(FlashImageWrite(0x3FFFFE, bytes, 2), 2);
    const std::uint8_t four[4] = {0, 0, 0, 0};
    EXPECT_EQ(FlashImageWrite(0x3FFFFE, four, 4), -1);
    EXPECT_EQ(FlashImageWrite(0x1270000, bytes, 2), -1);
    EXPECT_EQ(image.Bytes().size(), 0x400000u);
    EXPECT_EQ(image.Bytes()[0x3FFFFE], 1);
    std::uint8_t back[4] = {};
    EXPECT_EQ(FlashImageRead(0x3FFFFE, back, 4), 2); // short at the end of the file
    FlashSetImageDescriptor(-1);
    EXPECT_EQ(FlashImageRead(0x270000, back, 2), -1);
    EXPECT_EQ(FlashImageWrite(0x270000, bytes, 2), -1);
    FlashSetImageDescriptor(image.Descriptor());
}

TEST(StorageDevice, FlagWords)
{
    std::uint32_t word = 0x12345678;
    EXPECT_EQ(FlagWordOp(&word, 6, 0, 1), 0u);
    EXPECT_EQ(FlagWordOp(&word, 0, 32, 1), 0u);
    EXPECT_EQ(word, 0x12345678u);
    EXPECT_EQ(FlagWordOp(&word, 0x100, 0, 1), 1u); // only the low byte of the operation counts
    EXPECT_EQ(word, 0x92345678u);
    EXPECT_EQ(FlagWordSet(&word, 0, 2), 2u); // only bit 0 of the value counts
    EXPECT_EQ(word, 0x12345678u);
    EXPECT_EQ(FlagWordTest(&word, 31), 0u);
    EXPECT_EQ(FlagWordToggle(&word, 31), 1u);
    EXPECT_EQ(word, 0x12345679u);
    EXPECT_EQ(FlagWordOp(&word, 5, 0, 0), 1u);
    EXPECT_EQ(FlagWordOp(&word, 1, 0, 0), 0u);
    EXPECT_EQ(FlagWordOp(&word, 4, 0, 0), 1u);
}

TEST(StorageDevice, SlotsAndNames)
{
    FsSlotsCloseAll();
    for (int i = 0; i < kFsSlotCount; ++i)
        EXPECT_EQ(FsSlotAlloc(), i);
    EXPECT_EQ(FsSlotAlloc(), -8);
    FsOpenSlots[5].state = 0xFF;
    EXPECT_EQ(FsSlotAlloc(), 5);
    EXPECT_EQ(FsOpenSlots[5].position, 0xFFFFFFFFu);
    FsSlotsCloseAll();
    struct Case {
        std::u16string text;
        int device;
        int storagePath;
    };
    const Case cases[] = {
        {u"fls0", 2, 2},           {u"fls0\\A.txt", 1, 0}, {u"\\\\fls0", 0, 0}, {u"\\\\fls0\\A.txt", 0, 1},
        {u"fls1", 0, 0},           {u"fl", 0, 0},          {u"", 0, 0},         {u"fls0x", 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::uint16_t> text(c.text.begin(), c.text.end());
        text.push_back(0);
        EXPECT_EQ(FsIsDeviceName(text.data()), c.device);
        EXPECT_EQ(FsIsStoragePath(text.data()), c.storagePath);
    }
    EXPECT_EQ(FsIsBlank(9), 1);
    EXPECT_EQ(FsIsBlank(32), 1);
    EXPECT_EQ(FsIsBlank('a'), 0);
}

class StorageRecords : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(FsFormatDevice(Fls0(), 2), 0); }
    void TearDown() override { FsCloseRecord(); }
    StorageTestImage image_;
};

TEST_F(StorageRecords, LocatesRecordsThroughTheLinks)
{
    std::uint32_t address = 0;
    EXPECT_EQ(FsRecordAddress(2046, &address), 0);
    EXPECT_EQ(address, 0x270000u + 65472);
    EXPECT_EQ(FsOpenRecord(2047), -2);
    EXPECT_EQ(FsOpenLinkRecord(2), -2);
    EXPECT_EQ(FsOpenLinkRecord(3), -2);
    // A link that names the first sector, or no sector start, is damage.
    EXPECT_EQ(FsWriteLinkField(1, FS_LINK_NEXT, 0x2A0010, 4), 0);
    EXPECT_EQ(FsOpenRecord(2047), -6);
    image_.SetBytes([] {
        StorageTestImage fresh;
        FsFormatDevice(Fls0(), 2);
        return fresh.Bytes();
    }());
    FlashSetImageDescriptor(image_.Descriptor());
    EXPECT_EQ(FsWriteLinkField(1, FS_LINK_NEXT, 0x2A0000, 4), 0);
    EXPECT_EQ(FsRecordAddress(2047, &address), 0);
    EXPECT_EQ(address, 0x2A0000u);
    EXPECT_EQ(FsOpenLinkRecord(2), 0);
    // The replacement link, once written, names the second link record.
    EXPECT_EQ(FsWriteLinkField(1, FS_LINK_REPLACEMENT, 0x2B0000, 4), 0);
    std::uint32_t link = 0;
    EXPECT_EQ(FsLinkRecordAddress(2, &link), 0);
    EXPECT_EQ(link, 0x2BFFE0u);
    EXPECT_EQ(FsRecordAddress(2047, &address), 0);
    EXPECT_EQ(address, 0x2A0000u);
    EXPECT_EQ(FsOpenRecord(4094), -6);
    EXPECT_EQ(FsOpenRecord(4095), -2);
}

TEST_F(StorageRecords, FieldsFollowTheFlashRule)
{
    // A free record: word0 of any width until the kind is written.
    ASSERT_EQ(FsOpenRecord(25), 0);
    const std::uint32_t word0 = kFsFileKind + 3;
    FsSelectWriteField(0);
    FsWriteField(&word0, 4);
    const std::uint32_t parent = 0x0F;
    FsSelectWriteField(5); // selects the parent field at 4
    FsWriteField(&parent, 4);
    std::uint32_t wider = 0x1F; // sets a bit over 0x0F: left as it is
    FsWriteField(&wider, 4);
    FsWriteField(&parent, 2); // width of another field: nothing
    FsSetNameFill(0);
    const std::uint16_t name[12] = {'H', 'E', 'L', 'L', 'O', 0, 'X', 'Y', 'Z', 0, 0, 0};
    FsSelectWriteField(8);
    FsWriteField(name, 24);
    ASSERT_EQ(FsCommitRecord(), 0);
    FsCloseRecord();

    ASSERT_EQ(FsOpenRecord(25), 0);
    const std::uint8_t* raw = FsRecordReadCopy();
    EXPECT_EQ(LoadBE32(raw), word0);
    EXPECT_EQ(LoadBE32(raw + 4), 0x0Fu);
    for (int i = 5; i < 12; ++i)
        EXPECT_EQ(LoadBE16(raw + 8 + 2 * i), 0xFFFF) << i; // the rest of the name stays erased
    std::uint16_t back[12];
    FsSetNameFill(0);
    FsSelectReadField(30); // any byte of the name field selects it
    FsReadField(back, 24);
    EXPECT_EQ(std::vector<std::uint16_t>(back, back + 12),
              (std::vector<std::uint16_t>{'H', 'E', 'L', 'L', 'O', 0, 0, 0, 0, 0, 0, 0}));
    std::uint32_t value = 0;
    FsSelectReadField(40); // 32 or more selects offset 0
    FsReadField(&value, 4);
    EXPECT_EQ(value, word0);
    std::uint16_t narrow = 0x1234;
    FsReadField(&narrow, 2); // width of another field: nothing read
    EXPECT_EQ(narrow, 0x1234);
    FsCloseRecord();

    // A commit that would set a bit is refused without writing.
    EXPECT_EQ(FsWriteRecordField(25, 4, 0x1F, 4), -35);
    EXPECT_EQ(FsWriteRecordField(25, 4, 0x0E, 4), 0);
    EXPECT_EQ(LoadBE32(&ReadRecordBytes(25)[4]), 0x0Eu);
}

TEST_F(StorageRecords, FragmentAndSectorFieldTables)
{
    ASSERT_EQ(FsOpenRecord(0), 0);
    FsSectorRecordFields fields;
    FsSectorRecordDecode(FsRecordReadCopy(), &fields);
    EXPECT_EQ(fields.word0, 0x02000001u);
    EXPECT_EQ(fields.assignment, 0x00FF0001u);
    EXPECT_EQ(fields.state, 0xFFFF);
    std::uint16_t state = 0;
    FsSelectReadField(21);
    FsReadField(&state, 2);
    EXPECT_EQ(state, 0xFFFF);
    FsCloseRecord();
    std::uint8_t fragment[32];
    std::memset(fragment, 0xFF, 32);
    StoreBE32(fragment, kFsFragmentKind + 1);
    StoreBE16(fragment + FS_FRAG_COUNT, 3);
    StoreBE16(fragment + FS_FRAG_NUMBER, 2);
    ASSERT_EQ(FsAppendRecord(fragment), 0);
    ASSERT_EQ(FsOpenRecord(25), 0);
    std::uint16_t count = 0, number = 0;
    FsSelectReadField(11);
    FsReadField(&count, 2);
    FsSelectReadField(12);
    FsReadField(&number, 2);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(number, 2);
    FsCloseRecord();
}

TEST_F(StorageRecords, LinkRecordsCommitOnlyTheirFirst24Bytes)
{
    ASSERT_EQ(FsOpenLinkRecord(1), 0);
    const std::uint8_t* write = FsRecordWriteCopy();
    for (int i = 24; i < 32; ++i)
        EXPECT_EQ(write[i], 0xFF);
    const std::uint16_t mark = kFsRunningMark;
    FsSelectWriteField(13);
    FsWriteField(&mark, 2);
    EXPECT_EQ(FsCommitRecord(), -6); // a link record commits only as one
    EXPECT_EQ(FsCommitLinkRecord(), 0);
    FsCloseRecord();
    std::uint8_t stored[2];
    FlashImageRead(0x27FFEC, stored, 2);
    EXPECT_EQ(LoadBE16(stored), kFsRunningMark);
}

} // namespace

}  // namespace storage_record_test
