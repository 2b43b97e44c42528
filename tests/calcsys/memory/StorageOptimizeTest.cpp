// Optimisation of the storage memory on a synthesised fragmented image: every
// live file reads back byte-identical, the deleted space comes back, the
// image passes the check; an image without deleted records is left alone;
// an optimisation cut off after any step and run again ends the same way.
#include "calcsys/memory/StorageOptimize.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "calcsys/memory/StorageCodes.h"
#include "calcsys/memory/StorageDevice.h"
#include "calcsys/memory/StorageRecord.h"
#include "calcsys/shell/MessageTables.h"
#include "tests/calcsys/memory/StorageTestImage.h"

namespace storage_optimize_test {

namespace {

struct TestFile {
    std::uint32_t id;
    const char* name;
    int fileClass;
    std::uint32_t size;
    bool deleted;
};

const TestFile kFiles[] = {
    {1, "A.txt", FS_CLASS_OTHER, 0x12000, true},    {2, "B.g1a", FS_CLASS_ADDIN, 0x3000, false},
    {3, "C.txt", FS_CLASS_OTHER, 0x14000, false},  {4, "D.g1l", FS_CLASS_LANGUAGE, 0x8000, false},
    {5, "E.txt", FS_CLASS_OTHER, 0x500, true},     {6, "F.g1m", FS_CLASS_MEMORY, 0x2000, false},
    {7, "G.txt", FS_CLASS_OTHER, 0x30, true},      {8, "H.g1e", FS_CLASS_EACT, 0x1234, false},
};

class StorageOptimize : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(FsFormatDevice(Fls0(), 2), 0);
        std::map<std::uint32_t, std::uint32_t> index;
        for (const TestFile& file : kFiles) {
            const int at = CreateTestFile(file.id, file.name, file.fileClass, file.size);
            ASSERT_GT(at, 0) << file.name;
            index[file.id] = std::uint32_t(at);
        }
        // A folder, and a deleted one.
        std::uint8_t folder[32];
        std::memset(folder, 0xFF, 32);
        StoreBE32(folder, kFsFolderKind + 1);
        ASSERT_EQ(FsAppendRecord(folder), 0);
        StoreBE32(folder, kFsFolderKind);
        ASSERT_EQ(FsAppendRecord(folder), 0);
        for (const TestFile& file : kFiles) {
            if (file.deleted) {
                ASSERT_EQ(DeleteTestFile(index[file.id]), 0);
            }
        }
        ASSERT_EQ(FsCheck(), 0);
        fragmented_ = image_.Bytes();
        recordsBefore_ = FsRecordCount;
        for (std::uint32_t index = 0; index < FsRecordCount; ++index)
            deletedBefore_ += (LoadBE32(ReadRecordBytes(index).data()) & 0xFFFF) == 0 ? 1 : 0;
        ASSERT_EQ(deletedBefore_, 8u);
        freeBefore_ = FreeSectorCount();
    }

    void ExpectOptimised(const char* when)
    {
        SCOPED_TRACE(when);
        EXPECT_EQ(FsCheck(), 0);
        for (const TestFile& file : kFiles) {
            const auto data = ReadTestFile(kFsFileKind + file.id);
            if (file.deleted) {
                EXPECT_TRUE(data.empty()) << file.name;
            } else {
                EXPECT_EQ(data, ExpectedTestFile(file.id, file.size, file.size)) << file.name;
            }
        }
        for (std::uint32_t index = 0; index < FsRecordCount; ++index)
            EXPECT_NE(LoadBE32(ReadRecordBytes(index).data()) & 0xFFFF, 0u) << "deleted record " << index << " kept";
        EXPECT_EQ(FsRecordCount, recordsBefore_ - deletedBefore_);
        EXPECT_GT(FreeSectorCount(), freeBefore_);
        EXPECT_EQ(SectorBySpareMark(kFsSpareMark) >= 0, true);
        std::uint8_t mark[2];
        FlashImageRead(std::int32_t(kStorageStart + kFsLinkOffset + FS_LINK_MARK), mark, 2);
        EXPECT_EQ(LoadBE16(mark), 0xFFFF);
    }

    StorageTestImage image_;
    std::vector<std::uint8_t> fragmented_;
    std::uint32_t recordsBefore_ = 0;
    std::uint32_t deletedBefore_ = 0;
    int freeBefore_ = 0;
};

TEST_F(StorageOptimize, KeepsLiveFilesAndFreesSpace)
{
    EXPECT_EQ(FsOptimizeAll(), 0);
    ExpectOptimised("after one optimisation");
    // Nothing left to reclaim: a second optimisation changes nothing.
    const auto once = image_.Bytes();
    EXPECT_EQ(FsOptimizeAll(), 0);
    EXPECT_EQ(image_.Bytes(), once);
    // New files go after the compacted data.
    ASSERT_GT(CreateTestFile(9, "I.txt", FS_CLASS_OTHER, 0x100), 0);
    EXPECT_EQ(ReadTestFile(kFsFileKind + 9), ExpectedTestFile(9, 0x100, 0x100));
    EXPECT_EQ(ReadTestFile(kFsFileKind + 3), ExpectedTestFile(3, 0x14000, 0x14000));
}

TEST_F(StorageOptimize, ImageWithoutDeletedRecordsIsLeftAlone)
{
    StorageTestImage clean;
    ASSERT_EQ(FsFormatDevice(Fls0(), 2), 0);
    ASSERT_GT(CreateTestFile(1, "A.txt", FS_CLASS_OTHER, 0x800), 0);
    const auto before = clean.Bytes();
    EXPECT_EQ(FsOptimizeAll(), 0);
    EXPECT_EQ(clean.Bytes(), before);
}

TEST_F(StorageOptimize, SelectedLanguageFileIsFollowed)
{
    ResourceSelection& selection = ResourceSelectionOf(RESOURCE_MESSAGES);
    const ResourceSelection saved = selection;
    std::memset(selection.fileName, 0, sizeof selection.fileName);
    std::memcpy(selection.fileName, "D.g1l", 5);
    selection.storageAddress = 0;
    ASSERT_EQ(FsOptimizeAll(), 0);
    std::uint32_t dataSize = 0, used = 0;
    std::int32_t address = -1;
    for (std::uint32_t index = 25; index < FsRecordCount; ++index)
        if (LoadBE32(ReadRecordBytes(index).data()) == kFsFileKind + 4)
            address = FileExtent(index, FS_CLASS_LANGUAGE, &dataSize, &used);
    ASSERT_GT(address, 0);
    EXPECT_EQ(selection.storageAddress, 0xB0000000u | std::uint32_t(address));
    selection = saved;
}

// Outside an optimisation the fields only an optimisation writes are erased;
// the optimisation would take a written one for work done and lose files (a
// spare without its mark: every file; a fragment marked as moved: its file).
// The check refuses such images; the same fields during a run are its own.
TEST_F(StorageOptimize, FieldsOfARunOutsideARunAreRefusedByTheCheck)
{
    const int spare = SectorBySpareMark(kFsSpareMark);
    ASSERT_GE(spare, 0);
    std::uint32_t fragment = 0;
    for (std::uint32_t index = 25; index < FsRecordCount && fragment == 0; ++index) {
        const std::uint32_t word0 = LoadBE32(ReadRecordBytes(index).data());
        if ((word0 & kFsKindMask) == kFsFragmentKind && (word0 & 0xFFFF) != 0)
            fragment = index;
    }
    ASSERT_NE(fragment, 0u);
    struct Case {
        const char* label;
        std::uint32_t index, offset, value, bytes;
        bool resumable;  // with the running mark, a state a run leaves
    };
    const Case cases[] = {
        {"spare mark cleared to a new role", std::uint32_t(spare), FS_SECTOR_SPARE, 0x0000FFFF, 4, true},
        {"sector state written", std::uint32_t(spare), FS_SECTOR_STATE, kFsStateBusy, 2, true},
        // A pending new place of a role no sector was given or is being filled as: no move put
        // the fragment there, and the resumed run would take it as the fragment's place.
        {"fragment new sector", fragment, FS_FRAG_NEW_SECTOR, 0x00FF, 2, false},
        {"fragment new offset", fragment, FS_FRAG_NEW_OFFSET, 0x0000, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        image_.SetBytes(fragmented_);
        FsMount();
        ASSERT_EQ(FsCheck(), 0);
        ASSERT_EQ(FsWriteRecordField(c.index, c.offset, c.value, c.bytes), 0);
        EXPECT_EQ(FsCheck(), -6);
        // With the running mark the run resumes over the fields a run writes.
        ASSERT_EQ(FsWriteLinkField(1, FS_LINK_MARK, kFsRunningMark, 2), 0);
        EXPECT_EQ(FsCheck(), c.resumable ? 0 : -6);
    }
}

// An image claiming an interrupted run (the running mark) whose file's
// fragment names a pending new place no move filled (role 0x0FFF, offset 1):
// the check refuses it, so no optimisation takes that place for the file's
// and lists the file empty; the image is left as it was. Pending places a
// run does leave pass (InterruptedAfterAnyStepEndsTheSame).
TEST_F(StorageOptimize, APendingPlaceNoMoveFilledIsRefusedByTheCheck)
{
    std::uint32_t fragment = 0;
    for (std::uint32_t index = 25; index < FsRecordCount && fragment == 0; ++index) {
        const std::uint32_t word0 = LoadBE32(ReadRecordBytes(index).data());
        if ((word0 & kFsKindMask) == kFsFragmentKind && (word0 & 0xFFFF) != 0)
            fragment = index;
    }
    ASSERT_NE(fragment, 0u);
    struct Case {
        const char* label;
        std::uint32_t sector, offset;
    };
    // No sector was given a new role: the target being filled (the spare) would take role 1.
    const Case cases[] = {
        {"role 0x0FFF at offset 1", 0x0FFF, 1},
        {"role 0x0FFF at a unit", 0x0FFF, 0x20},
        {"role 2, past the one being filled", 2, 0},
        {"the role being filled, inside no unit", 1, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        image_.SetBytes(fragmented_);
        FsMount();
        ASSERT_EQ(FsWriteLinkField(1, FS_LINK_MARK, kFsRunningMark, 2), 0);
        ASSERT_EQ(FsWriteRecordField(fragment, FS_FRAG_NEW_SECTOR, c.sector, 2), 0);
        ASSERT_EQ(FsWriteRecordField(fragment, FS_FRAG_NEW_OFFSET, c.offset, 2), 0);
        const auto written = image_.Bytes();
        FsMount();
        EXPECT_EQ(FsCheck(), -6);
        EXPECT_TRUE(image_.Bytes() == written);
    }
}

TEST_F(StorageOptimize, InterruptedAfterAnyStepEndsTheSame)
{
    // The uninterrupted run, step by step.
    FsOptWork work{};
    int step = FsOptimizeStep(0, &work);
    ASSERT_EQ(step, 0);
    step = 1;
    FsOptimizeEstimate(&work);
    std::vector<int> steps;
    while (step > 0) {
        steps.push_back(step);
        step = FsOptimizeStep(step, &work);
        ASSERT_GE(step, 0) << "after step " << steps.back();
        ASSERT_LT(steps.size(), 100000u);
    }
    FsMount();
    ExpectOptimised("uninterrupted");
    // Both phases ran: data moved through several targets, then the records rebuilt.
    EXPECT_GT(std::count(steps.begin(), steps.end(), 6), 4);
    EXPECT_GT(std::count(steps.begin(), steps.end(), 8), 1);
    EXPECT_EQ(steps.back(), 14);
    const auto expected = image_.Bytes();

    for (std::size_t cut = 1; cut < steps.size(); ++cut) {
        image_.SetBytes(fragmented_);
        FsMount();
        FsOptWork first{};
        int next = FsOptimizeStep(0, &first);
        next = next == 0 ? 1 : next;
        for (std::size_t i = 0; i < cut && next > 0; ++i)
            next = FsOptimizeStep(next, &first);
        // Power lost: the working state is gone; the image a run leaves at any
        // point still passes the check, and the next optimisation resumes from it.
        FsMount();
        ASSERT_EQ(FsCheck(), 0) << "cut after step " << cut << " (step " << steps[cut - 1] << ")";
        ASSERT_EQ(FsOptimizeAll(), 0) << "cut after step " << cut << " (step " << steps[cut - 1] << ")";
        ASSERT_TRUE(image_.Bytes() == expected) << "cut after step " << cut << " (step " << steps[cut - 1] << ") ends differently";
    }
}

// A move writes a piece's new sector and then its new offset: power lost between the two leaves
// the sector written and the offset still erased. The check passes that image, and the resumed
// optimisation keeps every file whole.
TEST_F(StorageOptimize, InterruptedBetweenAMovesTwoFieldsKeepsEveryFile)
{
    int moves = 0;
    for (int move = 1;; ++move) {
        image_.SetBytes(fragmented_);
        FsMount();
        FsOptWork work{};
        int next = FsOptimizeStep(0, &work);
        next = next == 0 ? 1 : next;
        int seen = 0;
        while (next > 0 && !(next == 6 && ++seen == move))
            next = FsOptimizeStep(next, &work);
        if (next != 6)
            break;
        const std::uint32_t piece = work.cursor;
        ASSERT_EQ(FsOptimizeStep(6, &work), 4);
        // The record as the move left it, its new offset erased again.
        const std::vector<std::uint8_t> moved = ReadRecordBytes(piece);
        auto bytes = image_.Bytes();
        const auto at = std::search(bytes.begin(), bytes.end(), moved.begin(), moved.end());
        ASSERT_NE(at, bytes.end());
        at[FS_FRAG_NEW_OFFSET] = 0xFF;
        at[FS_FRAG_NEW_OFFSET + 1] = 0xFF;
        image_.SetBytes(bytes);
        FsMount();
        ASSERT_EQ(FsCheck(), 0) << "move " << move;
        ASSERT_EQ(FsOptimizeAll(), 0) << "move " << move;
        ExpectOptimised(("move " + std::to_string(move)).c_str());
        if (::testing::Test::HasFailure())
            return;
        ++moves;
    }
    EXPECT_GT(moves, 4);
}

// The live files of the image as the file system reads them, by file record word.
std::map<std::uint32_t, std::vector<std::uint8_t>> LiveFiles()
{
    std::map<std::uint32_t, std::vector<std::uint8_t>> files;
    for (std::uint32_t index = kStorageSectorCount; index < FsRecordCount; ++index) {
        const std::uint32_t word0 = LoadBE32(ReadRecordBytes(index).data());
        if ((word0 & kFsKindMask) == kFsFileKind && (word0 & 0xFFFF) != 0)
            files[word0] = ReadTestFile(word0);
    }
    return files;
}

// Power lost at write `cut` of an optimisation of `start` (every later write lost): the image
// passes the check and every file reads its own bytes, or the check refuses it; the next
// optimisation then finishes with every file whole. A run that was not cut succeeded and left an
// image the check passes. Returns whether the run was cut.
bool CutRunKeepsFiles(StorageTestImage& image, const std::vector<std::uint8_t>& start,
                      const std::map<std::uint32_t, std::vector<std::uint8_t>>& files, long cut)
{
    SCOPED_TRACE("power lost after write " + std::to_string(cut));
    image.SetBytes(start);
    FsMount();
    FlashCutPowerAfter(cut);
    const int first = FsOptimizeAll();
    const bool wasCut = FlashWritesSinceCut() >= cut && first != 0;
    FlashCutPowerAfter(-1);
    FsMount();
    if (!wasCut) {
        EXPECT_EQ(first, 0);
    }
    if (FsCheck() == 0) {
        for (const auto& [word0, data] : files)
            EXPECT_EQ(ReadTestFile(word0), data) << "file " << (word0 & 0xFFFF) << " after the cut";
    }
    if (wasCut) {
        EXPECT_EQ(FsOptimizeAll(), 0) << "the next optimisation";
        FsMount();
    }
    EXPECT_EQ(FsCheck(), 0);
    EXPECT_EQ(LiveFiles(), files);
    return wasCut;
}

void ExpectEveryCutKeepsFiles(StorageTestImage& image)
{
    const std::vector<std::uint8_t> start = image.Bytes();
    FsMount();
    ASSERT_EQ(FsCheck(), 0);
    const auto files = LiveFiles();
    for (const auto& [word0, data] : files)
        ASSERT_FALSE(data.empty()) << "file " << (word0 & 0xFFFF);
    long cut = 0;
    while (CutRunKeepsFiles(image, start, files, cut) && !::testing::Test::HasFailure())
        ++cut;
    EXPECT_GT(cut, 20);
}

TEST_F(StorageOptimize, PowerLostAtAnyWriteKeepsEveryFile)
{
    ExpectEveryCutKeepsFiles(image_);
}

// A small image: two files kept around a deleted one, one record sector.
TEST(StorageOptimizeCuts, PowerLostAtAnyWriteOfASmallImageKeepsEveryFile)
{
    StorageTestImage image;
    ASSERT_EQ(FsFormatDevice(Fls0(), 2), 0);
    ASSERT_GT(CreateTestFile(1, "A.txt", FS_CLASS_OTHER, 0x300), 0);
    const int b = CreateTestFile(2, "B.txt", FS_CLASS_OTHER, 0x1000);
    ASSERT_GT(b, 0);
    ASSERT_GT(CreateTestFile(3, "C.txt", FS_CLASS_OTHER, 0xAF6D), 0);
    ASSERT_EQ(DeleteTestFile(std::uint32_t(b)), 0);
    ExpectEveryCutKeepsFiles(image);
}

// Fields written over the fragmented image: where the check passes the image, an optimisation
// that succeeds leaves an image the check passes, with every file as it read before.
TEST_F(StorageOptimize, ASuccessLeavesAnImageTheCheckPassesWithEveryFile)
{
    std::uint32_t fragment = 0;
    for (std::uint32_t index = 25; index < FsRecordCount && fragment == 0; ++index) {
        const std::uint32_t word0 = LoadBE32(ReadRecordBytes(index).data());
        if ((word0 & kFsKindMask) == kFsFragmentKind && (word0 & 0xFFFF) != 0)
            fragment = index;
    }
    ASSERT_NE(fragment, 0u);
    struct Field {
        std::uint32_t index, offset, value, bytes;  // index 0xFFFF: link record 1
    };
    struct Case {
        const char* label;
        std::vector<Field> fields;
    };
    constexpr std::uint32_t kLink = 0xFFFF;
    const Field running{kLink, FS_LINK_MARK, kFsRunningMark, 2};
    const Case cases[] = {
        {"link replacement written", {{kLink, FS_LINK_REPLACEMENT, 0x040F00FF, 4}}},
        {"link replacement written, running", {{kLink, FS_LINK_REPLACEMENT, 0x040F00FF, 4}, running}},
        {"record sector's new role a data role, a piece pending there",
         {running, {0, FS_SECTOR_SPARE, 0x0005, 4}, {fragment, FS_FRAG_NEW_SECTOR, 5, 2}, {fragment, FS_FRAG_NEW_OFFSET, 0, 2}}},
        {"record sector's new role the coming role, a piece pending there",
         {running, {0, FS_SECTOR_SPARE, 0x0000, 4}, {fragment, FS_FRAG_NEW_SECTOR, 1, 2}, {fragment, FS_FRAG_NEW_OFFSET, 0x40, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        image_.SetBytes(fragmented_);
        FsMount();
        for (const Field& field : c.fields) {
            if (field.index == kLink) {
                ASSERT_EQ(FsWriteLinkField(1, field.offset, field.value, field.bytes), 0);
            } else {
                ASSERT_EQ(FsWriteRecordField(field.index, field.offset, field.value, field.bytes), 0);
            }
        }
        FsMount();
        if (FsCheck() != 0)
            continue;
        const auto files = LiveFiles();
        const int result = FsOptimizeAll();
        if (result != 0)
            continue;
        FsMount();
        EXPECT_EQ(FsCheck(), 0);
        EXPECT_EQ(LiveFiles(), files);
    }
}

} // namespace

namespace {

// More records than one record sector holds: the rebuild fills a second
// record sector through the replacement link, or drops it when the live
// records fit into the first again.
TEST(StorageOptimizeRecordSectors, RebuildsOneOrTwoRecordSectors)
{
    for (const std::uint32_t deletedFolders : {200u, 40u}) {
        SCOPED_TRACE(deletedFolders);
        StorageTestImage image;
        ASSERT_EQ(FsFormatDevice(Fls0(), 2), 0);
        const int a = CreateTestFile(1, "A.txt", FS_CLASS_OTHER, 0x1800);
        ASSERT_GT(a, 0);
        std::uint8_t folder[32];
        std::memset(folder, 0xFF, 32);
        std::uint32_t id = 1;
        while (FsRecordCount < 2150) {
            StoreBE32(folder, kFsFolderKind + id++);
            ASSERT_EQ(FsAppendRecord(folder), 0);
        }
        ASSERT_GT(CreateTestFile(2, "B.txt", FS_CLASS_OTHER, 0x300), 0);
        ASSERT_EQ(DeleteTestFile(std::uint32_t(a)), 0);
        for (std::uint32_t k = 0; k < deletedFolders; ++k)
            ASSERT_EQ(FsWriteRecordField(30 + k, 0, kFsFolderKind, 4), 0);
        ASSERT_EQ(FsCheck(), 0);
        const std::uint32_t kept = FsRecordCount - deletedFolders - 2;
        EXPECT_EQ(kept > 2047, deletedFolders == 40u);
        EXPECT_EQ(FsOptimizeAll(), 0);
        EXPECT_EQ(FsCheck(), 0);
        EXPECT_EQ(FsRecordCount, kept);
        EXPECT_EQ(ReadTestFile(kFsFileKind + 2), ExpectedTestFile(2, 0x300, 0x300));
        std::uint32_t address = 0;
        EXPECT_EQ(FsRecordAddress(2047, &address), kept > 2047 ? 0 : -2);
        for (std::uint32_t index = 0; index < FsRecordCount; ++index)
            ASSERT_NE(LoadBE32(ReadRecordBytes(index).data()) & 0xFFFF, 0u) << index;
        // One spare, and every record sector named by a sector record.
        EXPECT_GE(SectorBySpareMark(kFsSpareMark), 0);
        EXPECT_EQ(SectorByAssignment(0x00FF0001), 0);
        EXPECT_EQ(SectorByAssignment(0x00FF0002) >= 0, kept > 2047);
    }
}

} // namespace

}  // namespace storage_optimize_test
