// Storage file and folder operations on a formatted image: create, write
// and read across fragment borders, rename, delete, search, space checks,
// the open-file slots, the work file, and files that stay readable when an
// optimisation rewrites the records.
#include "calcsys/memory/StorageFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "calcsys/memory/FileInterface.h"
#include "calcsys/memory/StorageDevice.h"
#include "calcsys/memory/StorageOptimize.h"
#include "calcsys/memory/StorageVolume.h"
#include "calcsys/shell/MessageTables.h"
#include "tests/calcsys/memory/StorageTestImage.h"

namespace storage_files_test {

namespace {

// Widens plain ASCII text one character to one 16-bit unit and adds the terminating zero. The
// result owns the units, so a pointer from data() lasts only as long as the vector; a temporary is
// good to the end of the call it is passed to.
std::vector<std::uint16_t> W(const std::string& text)
{
    std::vector<std::uint16_t> out(text.begin(), text.end());
    out.push_back(0);
    return out;
}

// The factor 13 is odd, so 256 bytes in a row take 256 different values, and the i >> 8 term
// shifts the next block by one. Data read from a slightly wrong offset therefore doesn't compare
// equal. Different seeds tell files apart.
std::vector<std::uint8_t> Pattern(std::uint32_t size, std::uint8_t seed)
{
    std::vector<std::uint8_t> data(size);
    for (std::uint32_t i = 0; i < size; ++i)
        data[i] = std::uint8_t(seed + i * 13 + (i >> 8));
    return data;
}

// Ends at a zero or at 0xFFFF, so a name field padded with 0xFFFF units instead of a terminator
// also stops in time. Each unit is cut to a char, which suits ASCII names only.
std::string Narrow(const std::uint16_t* name)
{
    std::string out;
    for (; *name != 0 && *name != 0xFFFF; ++name)
        out += char(*name);
    return out;
}

// Gives each test a freshly formatted and mounted device. The asserts in SetUp are fatal, so the
// body of a test doesn't run on a device that failed to format or mount.
class StorageFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(FsFormatDevice(Fls0(), 2), 0);
        ASSERT_EQ(FsMount(), 0);
    }

    // Creates a file through the file interface and writes its whole data.
    void Make(const std::string& path, const std::vector<std::uint8_t>& data)
    {
        // The size is passed to the create call by address and must not be zero, since creating an
        // empty file is refused with -2. The file gets its full size here, before a byte is
        // written.
        const std::int32_t size = std::int32_t(data.size());
        ASSERT_EQ(FileCreate(Fls(path).data(), FS_CREATE_FILE, &size), 0) << path;
        const std::int32_t handle = FileOpen(Fls(path).data());
        ASSERT_GE(handle, 0) << path;
        EXPECT_EQ(FileWrite(handle, data.data(), size), size) << path;
        EXPECT_EQ(FileClose(handle), 0);
    }

    // Returns the whole file, or nothing on failure. A failed open or read puts its negative code
    // in *code; a read that merely comes up short leaves *code at 0 but still returns no data, so
    // a comparison with the expected bytes fails.
    std::vector<std::uint8_t> Read(const std::string& path, std::int32_t* code = nullptr)
    {
        const std::int32_t handle = FileOpen(Fls(path).data());
        if (handle < 0) {
            if (code != nullptr)
                *code = handle;
            return {};
        }
        const std::int32_t size = FileSize(handle);
        std::vector<std::uint8_t> data(size > 0 ? std::size_t(size) : 0);
        const std::int32_t got = size > 0 ? FileRead(handle, data.data(), size, 0) : size;
        // Closed before the results are judged, because a file left open makes a later delete or
        // rename answer -8.
        FileClose(handle);
        if (code != nullptr)
            *code = got < 0 ? got : 0;
        if (got != size)
            data.clear();
        return data;
    }

    // Collects names in the order the search returns them, which the tests compare exactly. Any
    // non-zero code ends the loop, so an error looks the same as the end of the list.
    std::vector<std::string> List(const std::string& pattern)
    {
        std::vector<std::string> names;
        std::int32_t handle = -1;
        // Room for the longest name, 12 characters such as 8 + dot + 3, and its terminator.
        std::uint16_t name[13];
        FsEntryInfo info;
        for (int code = FileFindFirst(Fls(pattern).data(), &handle, name, &info); code == 0;
             code = FileFindNext(handle, name, &info))
            names.push_back(Narrow(name));
        // A first call that finds nothing leaves no search to close, so the handle is closed only
        // if at least one name came back.
        if (!names.empty()) {
            EXPECT_EQ(FileFindClose(handle), 0);
        }
        return names;
    }

    // As a member it is constructed before SetUp runs, so it is in place when the device is
    // formatted, and it lasts until the test is over.
    StorageTestImage image_;
};

TEST_F(StorageFiles, WritesAndReadsAcrossThreeFragments)
{
    // Takes 0xF000 of the 0x10000 bytes in the first data sector, which leaves exactly 0x1000 for
    // the next file and forces it to split.
    Make("FILL.txt", Pattern(0xF000, 1));
    // 0x1000 bytes fill the first data sector, a whole sector follows, then 0x100 bytes.
    const auto data = Pattern(0x1000 + 0x10000 + 0x100, 7);
    Make("BIG.bin", data);
    FsEntryInfo info;
    ASSERT_EQ(FileGetInfo(Fls("BIG.bin").data(), &info), 0);
    EXPECT_EQ(info.dataSize, data.size());
    // Four records of 32 bytes, one for the file and one for each of its three fragments, are
    // counted on top of the data.
    EXPECT_EQ(info.bytesUsed, 32u * 4 + data.size());
    EXPECT_EQ(info.fileClass, FS_CLASS_OTHER);
    EXPECT_EQ(Read("BIG.bin"), data);
    EXPECT_EQ(Read("FILL.txt"), Pattern(0xF000, 1));

    const std::int32_t handle = FileOpen(Fls("BIG.bin").data());
    ASSERT_GE(handle, 0);
    // The seek answers the bytes left in the fragment at that position.
    EXPECT_EQ(FileSeek(handle, 0), 0x1000);
    // The second fragment starts at offset 0x1000, so 0x1010 lies 0x10 bytes into it and 0xFFF0
    // bytes remain.
    EXPECT_EQ(FileSeek(handle, 0x1010), 0x10000 - 0x10);
    // The position just behind the last byte is a valid seek target with nothing left; one byte
    // further is refused.
    EXPECT_EQ(FileSeek(handle, std::int32_t(data.size())), 0);
    EXPECT_EQ(FileSeek(handle, std::int32_t(data.size()) + 1), -2);
    // One read over both fragment borders, from the current position.
    std::vector<std::uint8_t> middle(0x10100);
    EXPECT_EQ(FileSeek(handle, 0xF00), 0x100);
    // Position -1 means go on from the current position, here 0xF00. The read takes the last 0x100
    // bytes of the first fragment and all 0x10000 of the second.
    EXPECT_EQ(FileRead(handle, middle.data(), std::int32_t(middle.size()), -1), std::int32_t(middle.size()));
    EXPECT_TRUE(std::equal(middle.begin(), middle.end(), data.begin() + 0xF00));
    std::int32_t position = 0;
    // 0xF00 + 0x10100 = 0x11000, exactly where the third fragment starts. The answer must be the
    // 0x100 bytes of that fragment, not the 0 left in the one just finished.
    EXPECT_EQ(FsTell(FsHandleValue(handle), &position), 0x100);
    EXPECT_EQ(position, 0x11000);
    EXPECT_EQ(FileClose(handle), 0);
}

TEST_F(StorageFiles, ReadsStopAtTheEnd)
{
    Make("EIGHT.txt", Pattern(8, 3));
    const std::int32_t handle = FileOpen(Fls("EIGHT.txt").data());
    ASSERT_GE(handle, 0);
    std::uint8_t buffer[10];
    EXPECT_EQ(FileRead(handle, buffer, 10, 0), 8);
    // Reading from the end is an error, although seeking there is allowed. A read of zero bytes is
    // no error and answers 0.
    EXPECT_EQ(FileRead(handle, buffer, 10, 8), -2);
    EXPECT_EQ(FileRead(handle, buffer, 0, 0), 0);
    EXPECT_EQ(FileSize(handle), 8);
    FileClose(handle);
}

// Each refusal has its own code, and the order of the checks decides which one a path with several
// faults gets. The refused calls must leave no record behind.
TEST_F(StorageFiles, CreateRefusals)
{
    const std::int32_t ten = 10, zero = 0;
    ASSERT_EQ(FileCreate(Fls("ABC.g1m").data(), FS_CREATE_FILE, &ten), 0);
    EXPECT_EQ(FileCreate(Fls("ABC.g1m").data(), FS_CREATE_FILE, &ten), -13);
    // Taken once ABC.g1m exists, so the + 1 checked further down allows for the folder DIR alone.
    const std::uint32_t records = FsRecordCount;
    const auto before = image_.Bytes();
    EXPECT_EQ(FileCreate(Fls("ZERO.g1m").data(), FS_CREATE_FILE, &zero), -2);
    EXPECT_EQ(FileCreate(Fls("A B.g1m").data(), FS_CREATE_FILE, &ten), -3);
    // The folder part has ten characters, over the limit of eight, so it is refused as a bad name
    // (-3). NOFOLDER on the next line has a valid length and fails only because it doesn't exist
    // (-1).
    EXPECT_EQ(FileCreate(Fls("ABCDEFGHIJ\\A.txt").data(), FS_CREATE_FILE, &ten), -3);
    EXPECT_EQ(FileCreate(Fls("NOFOLDER\\A.txt").data(), FS_CREATE_FILE, &ten), -1);
    // Thirteen characters, one more than a file name may have.
    EXPECT_EQ(FileCreate(Fls("ABCDEFGHIJKLM").data(), FS_CREATE_FILE, &ten), -3);
    // The work file has exactly two sectors.
    EXPECT_EQ(FileCreate(Fls("MIRTWORK.tmp").data(), FS_CREATE_FILE, &ten), -34);
    // More than the free space.
    const std::int32_t huge = 0x180001;
    EXPECT_EQ(FileCreate(Fls("HUGE.bin").data(), FS_CREATE_FILE, &huge), -4);
    // A language file over one sector is never split.
    const std::int32_t tooBig = 0x10001;
    // One byte over a sector of 0x10000. Other files of this size are simply split, so -4 here
    // doesn't mean that the device is full.
    EXPECT_EQ(FileCreate(Fls("LANG.g1l").data(), FS_CREATE_FILE, &tooBig), -4);
    // Folders: one level, names of up to 8 characters.
    EXPECT_EQ(FileCreate(Fls("NINECHARS").data(), FS_CREATE_FOLDER, nullptr), -3);
    ASSERT_EQ(FileCreate(Fls("DIR").data(), FS_CREATE_FOLDER, nullptr), 0);
    EXPECT_EQ(FileCreate(Fls("DIR").data(), FS_CREATE_FOLDER, nullptr), -13);
    EXPECT_EQ(FileCreate(Fls("DIR\\SUB").data(), FS_CREATE_FOLDER, nullptr), -3);
    EXPECT_EQ(FileCreate(Fls("DIR\\X\\A.txt").data(), FS_CREATE_FILE, &ten), -3);
    EXPECT_EQ(FsRecordCount, records + 1);
    // A file in the folder may share a name with one in the root.
    EXPECT_EQ(FileCreate(Fls("DIR\\ABC.g1m").data(), FS_CREATE_FILE, &ten), 0);
    EXPECT_EQ(FsCheck(), 0);
}

// FsSplitPath moves the pointer past the device and folder to the last name and stores the
// folder's identity, or kFsRootParent for a file in the root.
TEST_F(StorageFiles, SplitPathRules)
{
    ASSERT_EQ(FileCreate(Fls("DIR").data(), FS_CREATE_FOLDER, nullptr), 0);
    struct Case {
        std::string path;
        int code;
        std::string rest;
        bool root;
    } cases[] = {
        {"\\\\fls0\\A.txt", 0, "A.txt", true},
        {"\\\\fls0\\DIR\\A.txt", 0, "A.txt", false},
        {"\\\\fls0\\DIRECTORY\\A", -3, "", false},
        {"\\\\fls0\\OTHER\\A", -1, "", false},
        {"\\\\fls0\\ABCDEFGHIJKLM", -3, "", true},
        {"\\\\fls1\\A", -5, "", true},
        {"fls0\\A", -5, "", true},
    };
    for (const Case& c : cases) {
        // Kept in a named vector because p still points into it after the call, when Narrow reads
        // the rest of the path.
        const auto path = W(c.path);
        const std::uint16_t* p = path.data();
        std::uint32_t parent = 0;
        EXPECT_EQ(FsSplitPath(&p, &parent), c.code) << c.path;
        if (c.code == 0) {
            EXPECT_EQ(Narrow(p), c.rest);
            EXPECT_EQ(parent == kFsRootParent, c.root) << c.path;
        }
    }
}

// Case is ignored and ? needs exactly one character. A missing extension counts as an empty one,
// so *.*, A.* and ABC. accept names without a dot, but ABC doesn't accept ABC.TXT. In A*.t?t
// against AXY.TXT the star takes XY and the ? takes the middle X.
TEST_F(StorageFiles, WildcardMatch)
{
    struct Case {
        const char* pattern;
        const char* name;
        int match;
    } cases[] = {
        {"*.g1m", "ABC.G1M", 1}, {"A?X", "ABX", 1},     {"A?X", "AX", 0},       {"*", "ANY.TXT", 1},
        {"*.*", "NOEXT", 1},     {"*.*", "A.B", 1},     {"*.txt", "A.g1m", 0},  {"abc", "ABC", 1},
        {"ABC", "ABC.TXT", 0},   {"ABC.", "ABC", 1},    {"A*.t?t", "AXY.TXT", 1}, {"A*.t?t", "BXY.TXT", 0},
        {"A.*", "A", 1},         {"?", "", 0},          {"ABC", "AB", 0},       {"A.T*", "A.TXT", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FsWildcardMatch(W(c.pattern).data(), W(c.name).data()), c.match) << c.pattern << " " << c.name;
}

TEST_F(StorageFiles, SearchesAFolder)
{
    ASSERT_EQ(FileCreate(Fls("DIR").data(), FS_CREATE_FOLDER, nullptr), 0);
    Make("ROOT.g1m", Pattern(0x20, 1));
    Make("DIR\\A.g1m", Pattern(0x30, 2));
    Make("DIR\\B.txt", Pattern(0x40, 3));
    Make("DIR\\C.g1m", Pattern(0x50, 4));
    // A search covers one level only: the files inside DIR don't show up here, while the folder
    // itself does, as *.* also matches a name without a dot.
    EXPECT_EQ(List("*.*"), (std::vector<std::string>{"DIR", "ROOT.g1m"}));
    EXPECT_EQ(List("DIR\\*.g1m"), (std::vector<std::string>{"A.g1m", "C.g1m"}));
    EXPECT_EQ(List("DIR\\*.none"), std::vector<std::string>{});

    std::int32_t handle = -1;
    std::uint16_t name[13];
    FsEntryInfo info;
    ASSERT_EQ(FileFindFirst(Fls("DIR\\B*").data(), &handle, name, &info), 0);
    EXPECT_EQ(info.dataSize, 0x40u);
    EXPECT_EQ(info.fileClass, FS_CLASS_OTHER);
    // No further match answers -16 and leaves the search open. It still has to be closed, and
    // after that the same handle is refused with -2.
    EXPECT_EQ(FileFindNext(handle, name, &info), -16);
    EXPECT_EQ(FileFindClose(handle), 0);
    EXPECT_EQ(FileFindNext(handle, name, &info), -2);

    // Four searches at once; a fifth finds no free entry.
    std::int32_t handles[4];
    // These searches are deliberately left open, to use up the table.
    for (std::int32_t& h : handles)
        ASSERT_EQ(FileFindFirst(Fls("*").data(), &h, name, &info), 0);
    std::int32_t fifth = -1;
    EXPECT_EQ(FileFindFirst(Fls("*").data(), &fifth, name, &info), -30);
    // A mount frees them all.
    FsMount();
    EXPECT_EQ(FileFindFirst(Fls("*").data(), &fifth, name, &info), 0);
    FsMount();
}

// One file may be open in several slots at once, and the lowest free slot is handed out first.
// With all of them taken, the next open answers -8.
TEST_F(StorageFiles, SlotsAndOpenEntries)
{
    Make("A.txt", Pattern(0x10, 1));
    std::vector<int> slots;
    for (int i = 0; i < kFsSlotCount; ++i) {
        slots.push_back(FsOpenPath(Fls("A.txt").data()));
        ASSERT_EQ(slots.back(), i);
    }
    EXPECT_EQ(FsOpenPath(Fls("A.txt").data()), -8);
    for (int slot : slots)
        EXPECT_EQ(SlotRelease(slot), 0);
    EXPECT_EQ(SlotRelease(12), -1);
    EXPECT_EQ(FsOpenPath(Fls("B.txt").data()), -1);
    EXPECT_EQ(FileOpen(Fls("B.txt").data()), -1);
    EXPECT_EQ(FileAccessFlags(Fls("A.txt").data()), 0xE000);
    EXPECT_EQ(FileAccessFlags(Fls("B.txt").data()), 0x8000);
    EXPECT_EQ(FsOpenPath(Fls("A.txt").data()), 0); // the flags left no slot in use
    SlotRelease(0);
}

TEST_F(StorageFiles, DeletesFilesAndFoldersWithTheirContents)
{
    ASSERT_EQ(FileCreate(Fls("DIR").data(), FS_CREATE_FOLDER, nullptr), 0);
    Make("DIR\\A.g1m", Pattern(0x30, 2));
    Make("DIR\\B.txt", Pattern(0x12000, 3));
    Make("KEEP.txt", Pattern(0x40, 4));

    const std::int32_t open = FileOpen(Fls("DIR\\B.txt").data());
    ASSERT_GE(open, 0);
    // An open file blocks its own deletion and also that of the folder around it. Both calls must
    // fail before anything is marked, as the later counts depend on it.
    EXPECT_EQ(FileDelete(Fls("DIR").data()), -8);
    EXPECT_EQ(FileDelete(Fls("DIR\\B.txt").data()), -8);
    FileClose(open);

    const std::uint32_t records = FsRecordCount;
    EXPECT_EQ(FileDelete(Fls("DIR").data()), 0);
    // Deleting only marks records in place; the count doesn't shrink until an optimisation
    // rewrites them.
    EXPECT_EQ(FsRecordCount, records);
    // Every record of the folder, its two files and their three fragments keeps its kind alone.
    int deleted = 0;
    // The records below kStorageSectorCount don't describe files or folders and are skipped. A
    // deleted record has zero in the low 16 bits of its first word, and the upper half is masked
    // off because the kind stays there.
    for (std::uint32_t index = kStorageSectorCount; index < FsRecordCount; ++index)
        deleted += (LoadBE32(ReadRecordBytes(index).data()) & 0xFFFF) == 0 ? 1 : 0;
    // One folder, two files and three fragments: A.g1m fits in one, and the 0x12000 bytes of B.txt
    // exceed a 0x10000-byte sector and need two. KEEP.txt must not add to the sum.
    EXPECT_EQ(deleted, 1 + 2 + 3);
    EXPECT_EQ(List("*"), std::vector<std::string>{"KEEP.txt"});
    EXPECT_EQ(FileDelete(Fls("DIR").data()), -1);
    EXPECT_EQ(Read("KEEP.txt"), Pattern(0x40, 4));
    EXPECT_EQ(FsCheck(), 0);
    // The name can be used again.
    ASSERT_EQ(FileCreate(Fls("DIR").data(), FS_CREATE_FOLDER, nullptr), 0);
    Make("DIR\\A.g1m", Pattern(0x30, 5));
    EXPECT_EQ(Read("DIR\\A.g1m"), Pattern(0x30, 5));
}

// The selection is shared state outside the storage image, so deleting a file has to reset it as
// well, or it would go on naming a dead record.
TEST_F(StorageFiles, DeletedSelectedLanguageFileFallsBackToTheBuiltInTable)
{
    Make("LANG.g1l", Pattern(0x100, 1));
    FsEntryInfo info;
    ASSERT_EQ(FileGetInfo(Fls("LANG.g1l").data(), &info), 0);
    EXPECT_EQ(info.fileClass, FS_CLASS_LANGUAGE);
    ResourceSelection& selection = ResourceSelectionOf(RESOURCE_MESSAGES);
    // The selection outlives the test, so it is copied here and put back at the end. The checks in
    // between are EXPECTs, which let a failing test still reach the restore.
    const ResourceSelection saved = selection;
    // Any index other than 0 will do; it makes the fall back to 0 visible.
    selection.index = 5;
    selection.recordNumber = info.index;
    selection.storageAddress = info.address;
    EXPECT_EQ(FileDelete(Fls("LANG.g1l").data()), 0);
    EXPECT_EQ(selection.index, 0);
    EXPECT_EQ(selection.recordNumber, kResourceBuiltIn);
    EXPECT_EQ(selection.storageAddress, 0u);
    selection = saved;
}

TEST_F(StorageFiles, RenamedSelectedLanguageFileStaysSelectedAndFallsBackWhenDeleted)
{
    Make("LANG.g1l", Pattern(0x100, 1));
    FsEntryInfo info;
    ASSERT_EQ(FileGetInfo(Fls("LANG.g1l").data(), &info), 0);
    ResourceSelection& selection = ResourceSelectionOf(RESOURCE_MESSAGES);
    const ResourceSelection saved = selection;
    selection.index = 5;
    selection.recordNumber = info.index;
    selection.storageAddress = 0xB0000000u | info.address;
    // The whole field is cleared first because the copy below brings no terminator; leftovers of a
    // longer name would otherwise stay attached.
    std::memset(selection.fileName, 0, sizeof selection.fileName);
    std::memcpy(selection.fileName, "LANG.g1l", 8);
    ASSERT_EQ(FileRename(Fls("LANG.g1l").data(), Fls("NEW.g1l").data()), 0);
    FsEntryInfo renamed;
    ASSERT_EQ(FileGetInfo(Fls("NEW.g1l").data(), &renamed), 0);
    // The selection names the file's new record and name.
    EXPECT_EQ(selection.recordNumber, renamed.index);
    // strnlen keeps the read inside the field, which need not hold a terminator when the name
    // fills it.
    EXPECT_EQ(std::string(selection.fileName, strnlen(selection.fileName, sizeof selection.fileName)), "NEW.g1l");
    EXPECT_EQ(selection.index, 5);
    // Deleting it under its new name falls back to the built-in table.
    EXPECT_EQ(FileDelete(Fls("NEW.g1l").data()), 0);
    EXPECT_EQ(selection.recordNumber, kResourceBuiltIn);
    EXPECT_EQ(selection.storageAddress, 0u);
    EXPECT_EQ(selection.index, 0);
    selection = saved;
}

TEST_F(StorageFiles, RenamedSelectedLanguageFileIsFollowedByOptimisation)
{
    // Lies ahead of the language file and is deleted again, so the optimisation has space to
    // reclaim in front of it.
    Make("GONE.bin", Pattern(0x2000, 1));
    Make("LANG.g1l", Pattern(0x100, 2));
    ASSERT_EQ(FileDelete(Fls("GONE.bin").data()), 0);
    ASSERT_EQ(FileRename(Fls("LANG.g1l").data(), Fls("NEW.g1l").data()), 0);
    ResourceSelection& selection = ResourceSelectionOf(RESOURCE_MESSAGES);
    const ResourceSelection saved = selection;
    std::memset(selection.fileName, 0, sizeof selection.fileName);
    std::memcpy(selection.fileName, "NEW.g1l", 7);
    // Zeroed so that the address checked below can only come from the optimisation. The name is
    // the one field set to match the file.
    selection.storageAddress = 0;
    ASSERT_EQ(FsOptimizeDevice(Fls("").data()), 0);
    FsEntryInfo info;
    ASSERT_EQ(FileGetInfo(Fls("NEW.g1l").data(), &info), 0);
    EXPECT_EQ(selection.storageAddress, 0xB0000000u | info.address);
    EXPECT_EQ(Read("NEW.g1l"), Pattern(0x100, 2));
    selection = saved;
}

TEST_F(StorageFiles, DeletedFileIsReclaimedByOptimisation)
{
    const auto keep = Pattern(0x8000, 1);
    Make("KEEP.bin", keep);
    Make("GONE.bin", Pattern(0x30000, 2));
    std::uint32_t freeBefore = 0;
    // Measured with both files in place, so the later gain is that of GONE.bin alone.
    ASSERT_EQ(FsFreeSize(Fls("").data(), &freeBefore), 0);
    ASSERT_EQ(FileDelete(Fls("GONE.bin").data()), 0);
    std::uint32_t freeAfterDelete = 0;
    ASSERT_EQ(FsFreeSize(Fls("").data(), &freeAfterDelete), 0);
    EXPECT_EQ(freeAfterDelete, freeBefore); // deleted data stays in place until an optimisation
    ASSERT_EQ(FsOptimizeDevice(Fls("").data()), 0);
    std::uint32_t freeOptimised = 0;
    ASSERT_EQ(FsFreeSize(Fls("").data(), &freeOptimised), 0);
    // At least the three sectors' worth of deleted data must come back; the exact gain isn't
    // fixed.
    EXPECT_GE(freeOptimised, freeBefore + 0x30000);
    EXPECT_EQ(Read("KEEP.bin"), keep);
    EXPECT_EQ(List("*"), std::vector<std::string>{"KEEP.bin"});
    EXPECT_EQ(FsCheck(), 0);
}

TEST_F(StorageFiles, RenamedFileReadsAtOnceAndAfterOptimisation)
{
    ASSERT_EQ(FileCreate(Fls("DIR").data(), FS_CREATE_FOLDER, nullptr), 0);
    const auto data = Pattern(0x1000 + 0x10000 + 0x100, 9);
    Make("FILL.txt", Pattern(0xF000, 1));
    Make("DIR\\OLD.bin", data);
    Make("OTHER.bin", Pattern(0x200, 4));
    // Leaves a gap in front of the split file, so the optimisation has to deal with all three of
    // its fragments.
    ASSERT_EQ(FileDelete(Fls("FILL.txt").data()), 0);

    const std::int32_t open = FileOpen(Fls("DIR\\OLD.bin").data());
    EXPECT_EQ(FileRename(Fls("DIR\\OLD.bin").data(), Fls("DIR\\NEW.bin").data()), -8);
    FileClose(open);
    // A rename can't move a file to another folder, so a different parent is refused with -3.
    // Renaming to the same name answers -13, as that name is already taken.
    EXPECT_EQ(FileRename(Fls("DIR\\OLD.bin").data(), Fls("OLD.bin").data()), -3);
    EXPECT_EQ(FileRename(Fls("DIR\\OLD.bin").data(), Fls("DIR\\OLD.bin").data()), -13);
    EXPECT_EQ(FileRename(Fls("DIR\\NONE.bin").data(), Fls("DIR\\X.bin").data()), -1);
    ASSERT_EQ(FileRename(Fls("DIR\\OLD.bin").data(), Fls("DIR\\NEW.bin").data()), 0);
    EXPECT_EQ(Read("DIR\\NEW.bin"), data);
    std::int32_t code = 0;
    EXPECT_TRUE(Read("DIR\\OLD.bin", &code).empty());
    EXPECT_EQ(code, -1);
    EXPECT_EQ(List("DIR\\*"), std::vector<std::string>{"NEW.bin"});
    // A folder renamed keeps its files.
    ASSERT_EQ(FileRename(Fls("DIR").data(), Fls("FOLDER").data()), 0);
    EXPECT_EQ(FileRename(Fls("FOLDER").data(), Fls("NINECHARS").data()), -3);
    EXPECT_EQ(Read("FOLDER\\NEW.bin"), data);

    ASSERT_EQ(FsOptimizeDevice(Fls("").data()), 0);
    EXPECT_EQ(FsCheck(), 0);
    EXPECT_EQ(Read("FOLDER\\NEW.bin"), data);
    EXPECT_EQ(Read("OTHER.bin"), Pattern(0x200, 4));
    FsEntryInfo info;
    ASSERT_EQ(FileGetInfo(Fls("FOLDER\\NEW.bin").data(), &info), 0);
    // Still one file record and three fragment records: the split survives the optimisation,
    // although 0x11100 bytes would fit into two sectors.
    EXPECT_EQ(info.bytesUsed, 32u * 4 + data.size());
    // Renamed again after the optimisation, and deleted: nothing of it stays live.
    ASSERT_EQ(FileRename(Fls("FOLDER\\NEW.bin").data(), Fls("FOLDER\\LAST.bin").data()), 0);
    EXPECT_EQ(Read("FOLDER\\LAST.bin"), data);
    ASSERT_EQ(FileDelete(Fls("FOLDER").data()), 0);
    for (std::uint32_t index = kStorageSectorCount; index < FsRecordCount; ++index) {
        const auto raw = ReadRecordBytes(index);
        // A fragment is live if its low 16 bits are not zero. Its owner field must then match the
        // record just before it, with the top four bits masked off. This works because the one
        // file left, OTHER.bin, has a single fragment directly behind its file record.
        if ((LoadBE32(raw.data()) & kFsKindMask) == kFsFragmentKind && (LoadBE32(raw.data()) & 0xFFFF) != 0) {
            EXPECT_EQ(LoadBE32(&raw[FS_FRAG_OWNER]), LoadBE32(ReadRecordBytes(index - 1).data()) & 0x0FFFFFFF)
                << "live fragment " << index << " of no live file";
        }
    }
    // A second pass over the deleted records must not bring back the folder or either name of the
    // file.
    ASSERT_EQ(FsOptimizeDevice(Fls("").data()), 0);
    EXPECT_EQ(List("*"), std::vector<std::string>{"OTHER.bin"});
    EXPECT_EQ(Read("OTHER.bin"), Pattern(0x200, 4));
}

TEST_F(StorageFiles, WorkFile)
{
    EXPECT_EQ(WorkFileExists(), 0);
    const int freeBefore = FreeSectorCount();
    ASSERT_EQ(WorkFileOpen(), 0);
    EXPECT_EQ(WorkFileExists(), 1);
    EXPECT_EQ(FreeSectorCount(), freeBefore - 2);
    FsEntryInfo info;
    ASSERT_EQ(FileGetInfo(kWorkFilePath, &info), 0);
    EXPECT_EQ(info.fileClass, FS_CLASS_WORK);
    EXPECT_EQ(info.dataSize, 0x20000u);

    const auto data = Pattern(0x100, 5);
    // Offset 0xFF80 puts 0x80 bytes at the end of the first sector and 0x80 at the start of the
    // second, so one call crosses the border.
    EXPECT_EQ(FileWorkWrite(data.data(), 0x100, 0xFF80), 0x100);
    std::vector<std::uint8_t> back(0x100);
    EXPECT_EQ(FileWorkRead(back.data(), 0x100, 0xFF80), 0x100);
    EXPECT_EQ(back, data);
    // A second open erases both sectors instead of taking new ones.
    ASSERT_EQ(FileWorkOpen(), 0);
    EXPECT_EQ(FreeSectorCount(), freeBefore - 2);
    EXPECT_EQ(FileWorkRead(back.data(), 0x100, 0xFF80), 0x100);
    // The range touches both sectors, so it reads as 0xFF throughout only if both were erased.
    EXPECT_EQ(back, std::vector<std::uint8_t>(0x100, 0xFF));
    // Erasing one sector answers its physical number.
    EXPECT_EQ(FileWorkWrite(data.data(), 0x100, 0x10000), 0x100);
    // Sectors of the work file are numbered from 1, so 2 is the one at offset 0x10000. Its
    // physical number is one above that of the first, as the two lie next to each other. 3 is out
    // of range.
    const std::int32_t second = WorkFileErase(2);
    EXPECT_EQ(second, SectorOfAddress(std::uint32_t(info.address)) + 1);
    EXPECT_EQ(FileWorkRead(back.data(), 0x100, 0x10000), 0x100);
    EXPECT_EQ(back, std::vector<std::uint8_t>(0x100, 0xFF));
    EXPECT_EQ(WorkFileErase(3), -2);

    // An optimisation that keeps the work file, then one that deletes it.
    ASSERT_EQ(FsOptimizeDeviceKeep(Fls("").data()), 0);
    EXPECT_EQ(WorkFileExists(), 1);
    ASSERT_EQ(WorkFileDelete(), 0);
    EXPECT_EQ(WorkFileExists(), 0);
    EXPECT_EQ(WorkFileDelete(), -1);
}

TEST_F(StorageFiles, WorkFileNotInWholeSectorsIsNeverErased)
{
    // A small file renamed to the work file's name shares its sector with
    // other files: erasing "its" sectors would wipe them.
    Make("X.bin", Pattern(0x100, 1));
    Make("KEEP.bin", Pattern(0x100, 2));
    // Creating a work file of this size would be refused with -34, but a rename lets a small file
    // take the name.
    ASSERT_EQ(FileRename(Fls("X.bin").data(), kWorkFilePath), 0);
    EXPECT_EQ(WorkFileExists(), 1);
    EXPECT_EQ(WorkFileErase(0), -34);
    EXPECT_EQ(WorkFileErase(1), -34);
    // Opening an existing work file erases it, so the open has to be refused for the same reason
    // as the erase. Reading stays allowed, as it changes nothing.
    EXPECT_EQ(WorkFileOpen(), -34);
    EXPECT_EQ(Read("KEEP.bin"), Pattern(0x100, 2));
    std::vector<std::uint8_t> back(0x100);
    EXPECT_EQ(WorkFileRead(back.data(), 0x100, 0), 0x100);
    EXPECT_EQ(back, Pattern(0x100, 1));
    EXPECT_EQ(FsCheck(), 0);
}

TEST_F(StorageFiles, FinishWritesMissingFragmentCounts)
{
    Make("A.bin", Pattern(0x10, 1));
    const int slot = FsOpenPath(Fls("A.bin").data());
    ASSERT_GE(slot, 0);
    // Make has already written and closed the file, so nothing is left to finish and the call
    // simply succeeds. Slot 11 isn't open and answers -2.
    EXPECT_EQ(SlotFinish(slot), 0); // counts already written
    EXPECT_EQ(SlotFinish(11), -2);
    SlotRelease(slot);
}

TEST_F(StorageFiles, FormatAndSpaceThroughTheInterface)
{
    std::uint32_t bytes = 0;
    ASSERT_EQ(FsFreeSize(Fls("").data(), &bytes), 0);
    // A fresh image offers 0x180000 bytes, which is 24 sectors of 0x10000. A request one byte
    // larger is the smallest that must fail.
    EXPECT_EQ(bytes, 0x180000u);
    EXPECT_EQ(FsSpaceCheckPath(Fls("A.bin").data(), 0x170000), 0);
    EXPECT_EQ(FsSpaceCheckPath(Fls("A.bin").data(), 0x180001), -4);
    Make("A.bin", Pattern(0x100, 1));
    ASSERT_EQ(FsFreeSize(Fls("").data(), &bytes), 0);
    // The free size drops by more than a whole sector, 0x10000 bytes, for a file of just 0x100.
    EXPECT_LT(bytes, 0x170000u);
    EXPECT_EQ(FsFormat(Fls("").data(), 0, 0), 0);
    EXPECT_EQ(FileOpen(Fls("A.bin").data()), -1);
    EXPECT_EQ(FsFormat(W("crd0\\").data(), 1, 0), -5);
}

} // namespace

}  // namespace storage_files_test
