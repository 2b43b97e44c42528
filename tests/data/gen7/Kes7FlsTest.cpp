// Storage-memory entries and storage image files: the "45" packets, image files loaded and saved,
// PC files imported and exported, and the rules by which entries merge, clone, move and go.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "calcsys/memory/FlashAccHw517.h"
#include "common/Messages.h"
#include "common/link/LinkCom7.h"
#include "data/KesObjList.h"
#include "data/ObListEx.h"
#include "data/gen7/FlsImageFiles.h"
#include "data/gen7/Kes7Fls.h"
#include "tests/data/gen7/StorageEntries.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUserInterface.h"

namespace kes7_fls_test {

namespace {

using storage_entries::Contents;
using storage_entries::Entry;
using storage_entries::Files;
using storage_entries::ListPtr;

class StorageImages : public ::testing::Test {
protected:
    // A PC file of the scratch folder's sub-folder "pc" with these contents; its path.
    CString PcFile(const char* name, const std::string& contents)
    {
        const CString folder = scratch.File("pc/");
        mkdir(folder.GetString(), 0700);
        const CString path = folder + name;
        EXPECT_TRUE(WriteWholeFile(path.GetString(), contents.data(), contents.size()));
        return path;
    }
    // The free bytes of the list's image, read with the image opened and closed again.
    static int FreeSize(CObListEx* list)
    {
        CFlashAccHw517* image = list->GetFlashObject();
        EXPECT_TRUE(image->ActiveFile());
        const int freeSize = image->FlsImageFreeSize();
        image->QuitFile();
        return freeSize;
    }
    ListPtr NewImage(const char* name)
    {
        ListPtr list(NewKesmoFlsFile(scratch.File(name).GetString()));
        EXPECT_NE(list, nullptr);
        return list;
    }
    // Imports into the root (folder null) or the folder entry of that name.
    int Import(CObListEx* list, const char* name, const std::string& contents, const char* folder = nullptr)
    {
        return LoadKesmoMcsIntoFls(PcFile(name, contents).GetString(), list, folder ? Entry(list, folder) : nullptr);
    }
    // Three folders and two root files.
    ListPtr FilledImage(const char* name, Files& expected)
    {
        ListPtr list = NewImage(name);
        for (const char* folder : {"F1", "F2", "EMPTY"})
            EXPECT_EQ(MakeKesmoFlashFolder(list.get(), folder, nullptr), 1);
        EXPECT_EQ(Import(list.get(), "a.txt", "root a"), 1);
        EXPECT_EQ(Import(list.get(), "b.bin", std::string(3000, 'b')), 1);
        EXPECT_EQ(Import(list.get(), "c.txt", "in F1", "F1"), 1);
        EXPECT_EQ(Import(list.get(), "d.txt", "also in F1", "F1"), 1);
        EXPECT_EQ(Import(list.get(), "a.txt", "F2's a", "F2"), 1);
        expected = {{"a.txt", "root a"}, {"b.bin", std::string(3000, 'b')}, {"F1/c.txt", "in F1"},
                    {"F1/d.txt", "also in F1"}, {"F2/a.txt", "F2's a"}};
        return list;
    }

    ScratchFolder scratch;
};

TEST(StoragePackets, LayoutOfFolderAndFilePackets)
{
    unsigned char packet[CKes7Fls::kEntrySize];
    const int length = CKes7Fls::MakeFlsPacket(packet, "DIR", "x.txt", 0x1234);
    // 48 + "DIR" + "x.txt" + "fls0"
    ASSERT_EQ(length, 48 + 3 + 5 + 4);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(packet), 8), "\x01" "451" "0024");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(packet) + 8, 12), "00" "80" "00001234");
    EXPECT_EQ(CLinkCom7::GetPacketDataSize(packet), 0x1234u);
    EXPECT_EQ(CKes7Fls::PacketFolder(packet), "DIR");
    EXPECT_EQ(CKes7Fls::PacketFile(packet), "x.txt");
    EXPECT_EQ(CKesmoObject7::FieldBytes(packet, 4), "fls0");
    // A packet that would not fit the entry area is not built.
    EXPECT_EQ(CKes7Fls::MakeFlsPacket(packet, std::string(250, 'F').c_str(), "", 0), 0);
}

TEST(StoragePackets, FolderPacketGoesIntoTheEntryArea)
{
    unsigned char packet[CKes7Fls::kEntrySize];
    const int length = CKes7Fls::MakeFlsPacket(packet, "DIR", "", 0);
    std::unique_ptr<CKesmoObject7> object(CKesmoObject7::ConstructKesmoObject(packet, length, nullptr));
    auto* entry = dynamic_cast<CKes7Fls*>(object.get());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->IsFolder(), 1);
    EXPECT_EQ(entry->AddItem(packet, length, 0), -1);
    EXPECT_EQ(entry->GetItemCount(), 0);
    EXPECT_EQ(entry->GetGroupName(), "DIR");
    // A folder packet longer than the entry area is not copied, so it is refused as an item too.
    unsigned char longPacket[400] = {};
    std::memcpy(longPacket, packet, std::size_t(length));
    std::unique_ptr<CKesmoObject7> other(CKesmoObject7::ConstructKesmoObject(longPacket, 300, nullptr));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->IsFolder(), 0);
    EXPECT_EQ(other->AddItem(longPacket, 300, 0), -1);
}

// A packet handed over shorter than the body its size digits claim is neither an entry nor an
// item: its names are never read past the bytes handed over (here a buffer of exactly those bytes).
TEST(StoragePackets, PacketsShorterThanTheirBodyAreRefused)
{
    for (const char* file : {"", "x.txt"}) {
        SCOPED_TRACE(file);
        unsigned char packet[CKes7Fls::kEntrySize];
        ASSERT_GT(CKes7Fls::MakeFlsPacket(packet, std::string(190, 'F').c_str(), file, 0), 34);
        CLinkCom7::MakePacketBodySize(packet, 0x200);
        std::vector<unsigned char> cut(packet, packet + 34);
        std::unique_ptr<CKesmoObject7> object(CKes7Fls::ConstructKesmoObject(cut.data(), int(cut.size())));
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->IsFolder(), 0);
        EXPECT_EQ(object->GetGroupName(), "");
        EXPECT_EQ(object->AddItem(cut.data(), int(cut.size()), 0), -1);
        EXPECT_EQ(object->GetItemCount(), 0);
    }
}

TEST(StoragePackets, NamesHoldingAPathSeparatorAreRefused)
{
    struct Case {
        const char* folder;
        const char* file;
    };
    for (const Case& c : {Case{"A\\B", "x.txt"}, Case{"", "DIR\\x.txt"}, Case{"A\\B", ""}, Case{"", "..\\x"}}) {
        unsigned char packet[CKes7Fls::kEntrySize];
        const int length = CKes7Fls::MakeFlsPacket(packet, c.folder, c.file, 3);
        std::unique_ptr<CKesmoObject7> object(CKesmoObject7::ConstructKesmoObject(packet, length, nullptr));
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->IsFolder(), 0) << c.folder << " " << c.file;
        EXPECT_EQ(object->AddItem(packet, length, 0), -1) << c.folder << " " << c.file;
    }
}

TEST_F(StorageImages, NewImageHasAnEmptyRoot)
{
    ListPtr list = NewImage("new.g1s");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->IsEmpty());
    ListPtr loaded(LoadKesmoFlsFile(scratch.File("new.g1s").GetString(), nullptr));
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->IsEmpty());
    TestUi().ExpectMessage();  // the image cannot be opened
    EXPECT_EQ(LoadKesmoFlsFile(scratch.File("missing.g1s").GetString(), nullptr), nullptr);
}

TEST_F(StorageImages, ImportedFilesAreListedAndInTheImage)
{
    Files expected;
    ListPtr list = FilledImage("a.g1s", expected);
    EXPECT_EQ(list->GetCount(), 5);  // three folders, two root files
    EXPECT_EQ(Contents(list.get()), expected);
    ListPtr loaded(LoadKesmoFlsFile(scratch.File("a.g1s").GetString(), nullptr));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetCount(), 5);
    EXPECT_EQ(Contents(loaded.get()), expected);
    ASSERT_NE(Entry(loaded.get(), "EMPTY"), nullptr);
    EXPECT_EQ(Entry(loaded.get(), "EMPTY")->IsFolder(), 1);
    EXPECT_EQ(Entry(loaded.get(), "F1")->GetNameCount(), 2);
    EXPECT_EQ(Entry(loaded.get(), "a.txt")->GetNameCount(), 0);
}

TEST_F(StorageImages, SaveIntoANewImageAndLoadBack)
{
    Files expected;
    ListPtr list = FilledImage("a.g1s", expected);
    const CString copy = scratch.File("copy.g1s");
    ASSERT_EQ(SaveKesmoFlsFile(copy.GetString(), list.get()), 1);
    ListPtr loaded(LoadKesmoFlsFile(copy.GetString(), nullptr));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetCount(), 5);
    EXPECT_EQ(Contents(loaded.get()), expected);
    ASSERT_NE(Entry(loaded.get(), "EMPTY"), nullptr);
}

TEST_F(StorageImages, SaveOverTheListsOwnImageKeepsEveryFile)
{
    Files expected;
    ListPtr list = FilledImage("a.g1s", expected);
    ASSERT_EQ(SaveKesmoFlsFile(scratch.File("a.g1s").GetString(), list.get()), 1);
    EXPECT_EQ(Contents(list.get()), expected);
    ListPtr loaded(LoadKesmoFlsFile(scratch.File("a.g1s").GetString(), nullptr));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Contents(loaded.get()), expected);
}

TEST_F(StorageImages, FailedSaveLeavesTheOldImageWhole)
{
    Files expected;
    ListPtr list = FilledImage("a.g1s", expected);
    const CString target = scratch.File("target.g1s");
    ASSERT_EQ(SaveKesmoFlsFile(target.GetString(), list.get()), 1);
    const std::string before = ReadWholeFile(target.GetString());
    // A file the list names has gone from its image: the save cannot read it.
    CFlashAccHw517* image = list->GetFlashObject();
    ASSERT_TRUE(image->ActiveFile());
    ASSERT_EQ(image->FlsDeleteFile("d.txt", "F1"), 1);
    image->QuitFile();
    EXPECT_EQ(SaveKesmoFlsFile(target.GetString(), list.get()), 0);
    EXPECT_EQ(ReadWholeFile(target.GetString()), before);
}

TEST_F(StorageImages, DamagedImagesAreRefusedWithTheOpenMessageAndLeftAsTheyWere)
{
    Files expected;
    const CString goodPath = scratch.File("good.g1s");
    FilledImage("good.g1s", expected);
    const std::string good = ReadWholeFile(goodPath.GetString());
    ASSERT_EQ(good.size(), 0x400000u);

    // Storage addresses are file offsets; records are 32 bytes from 0x270000, the first record
    // sector's link record is its last 32 bytes; numbers are big-endian.
    constexpr std::size_t kRecords = 0x270000, kLink = 0x27FFE0;
    using Damage = std::function<void(std::string&)>;
    const auto put = [](std::size_t at, std::uint32_t value) -> Damage {
        return [at, value](std::string& image) {
            for (int i = 0; i < 4; ++i)
                image[at + std::size_t(i)] = char(value >> (24 - 8 * i));
        };
    };
    const auto cut = [](std::size_t size) -> Damage { return [size](std::string& image) { image.resize(size); }; };
    struct Case {
        const char* what;
        Damage damage;
        const char* reason; // the message's second line
    };
    // Byte numbers: 0x270000 is 2555904, the link record 0x27FFE0 is 2621408.
    const Case cases[] = {
        {"sector 3's record names sector 2's address", put(kRecords + 32 * 3 + 4, 0x00290000),
         "Its file system is damaged at byte 2556000: a sector record does not give its sector's address."},
        {"sector 7's record is of a folder's kind", put(kRecords + 32 * 7, 0x01100008),
         "Its file system is damaged at byte 2556128: a sector record does not give its sector's address."},
        {"a record in use of a foreign kind", put(kRecords + 32 * 25, 0x01700001),
         "Its file system is damaged at byte 2556704: a record is of no kind the file system knows."},
        {"the link record names chain 2", put(kLink, 0x01000002),
         "Its file system is damaged at byte 2621408: the link record of a record sector is not one."},
        {"a partly used record sector links a second one", put(kLink + 4, 0x00280000),
         "Its file system is damaged at byte 2621408: a record sector links to no sector."},
        {"records cut short", cut(kRecords + 32 * 27 + 5),
         "The file is too short to be a storage memory image (2556773 bytes; an image has 4194304)."},
        {"smaller than one sector", cut(0x8000),
         "The file is too short to be a storage memory image (32768 bytes; an image has 4194304)."},
        {"empty", cut(0), "The file is too short to be a storage memory image (0 bytes; an image has 4194304)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string damaged = good;
        c.damage(damaged);
        const CString path = scratch.File("damaged.g1s");
        ASSERT_TRUE(WriteWholeFile(path.GetString(), damaged.data(), damaged.size()));
        InitPcLinkError();
        TestUi().ExpectMessage();
        EXPECT_EQ(LoadKesmoFlsFile(path.GetString(), nullptr), nullptr);
        EXPECT_EQ(GetPcLinkError(), PCLINK_REPORTED);
        EXPECT_EQ(TestUi().MessageTexts().back(), CString("Failed to open ") + path + " \n" + c.reason);
        EXPECT_EQ(ReadWholeFile(path.GetString()), damaged);
    }
    // The image they were made from opens with everything in it.
    ListPtr loaded(LoadKesmoFlsFile(goodPath.GetString(), nullptr));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Contents(loaded.get()), expected);
}

TEST_F(StorageImages, ListsWithoutAnImage)
{
    ListPtr unbound(new CObListEx);
    unsigned char packet[CKes7Fls::kEntrySize];
    const int length = CKes7Fls::MakeFlsPacket(packet, "", "a.txt", 1);
    CKesmoObject7* object = CKesmoObject7::ConstructKesmoObject(packet, length, unbound.get());
    ASSERT_NE(object, nullptr);
    object->AddItem(packet, length, 0);
    unbound->AddTail(object);
    EXPECT_EQ(SaveKesmoFlsFile(scratch.File("x.g1s").GetString(), unbound.get()), 0);
    struct stat st{};
    EXPECT_NE(stat(scratch.File("x.g1s").GetString(), &st), 0);
    EXPECT_EQ(SaveKesmoFlsFile(scratch.File("x.g1s").GetString(), nullptr), 1);
}

TEST_F(StorageImages, ImportAsksOnEveryCall)
{
    ListPtr list = NewImage("a.g1s");
    ASSERT_EQ(Import(list.get(), "a.txt", "first"), 1);
    TestUi().ExpectOverwrite(OverwriteNo);
    EXPECT_EQ(Import(list.get(), "a.txt", "second"), 1);
    EXPECT_EQ(Contents(list.get()), (Files{{"a.txt", "first"}}));
    TestUi().ExpectOverwrite(OverwriteYes);
    EXPECT_EQ(Import(list.get(), "a.txt", "third"), 1);
    EXPECT_EQ(Contents(list.get()), (Files{{"a.txt", "third"}}));
    EXPECT_EQ(list->GetCount(), 1);
}

TEST_F(StorageImages, RootImportBesideAFolderHoldingTheSameNameAsksNothing)
{
    ListPtr list = NewImage("a.g1s");
    ASSERT_EQ(MakeKesmoFlashFolder(list.get(), "DATA", nullptr), 1);
    ASSERT_EQ(Import(list.get(), "DATA", "in the folder", "DATA"), 1);
    // Nothing of that name is at the root: no question is asked. The storage keeps no root file
    // beside a folder of its name, so the import fails and the folder's file stays as it was.
    EXPECT_EQ(Import(list.get(), "DATA", "at the root"), 0);
    EXPECT_EQ(list->GetCount(), 1);
    EXPECT_EQ(Entry(list.get(), "DATA")->GetItemCount(), 1);
    const Files expected{{"DATA/DATA", "in the folder"}};
    EXPECT_EQ(Contents(list.get()), expected);
    ListPtr loaded(LoadKesmoFlsFile(scratch.File("a.g1s").GetString(), nullptr));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Contents(loaded.get()), expected);
}

TEST_F(StorageImages, FailedReplacingImportKeepsTheListedOldFile)
{
    // A language file at the root is never split: one over 64 KB finds no room although the free
    // size would take it, and the old file stays in the image.
    ListPtr list = NewImage("a.g1s");
    ASSERT_EQ(Import(list.get(), "LANG.g1l", "old"), 1);
    TestUi().ExpectOverwrite(OverwriteYes);
    EXPECT_EQ(Import(list.get(), "LANG.g1l", std::string(0x12000, 'n')), 0);
    EXPECT_EQ(Contents(list.get()), (Files{{"LANG.g1l", "old"}}));
    int length = 0;
    EXPECT_EQ(CLinkCom7::GetPacketDataSize(Entry(list.get(), "LANG.g1l")->GetItem(0, length)), 3u);
    ListPtr loaded(LoadKesmoFlsFile(scratch.File("a.g1s").GetString(), nullptr));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Contents(loaded.get()), (Files{{"LANG.g1l", "old"}}));
}

TEST_F(StorageImages, ImportBeyondTheFreeSpaceIsMemoryFull)
{
    ListPtr list = NewImage("a.g1s");
    const int freeSize = FreeSize(list.get());
    ASSERT_GT(freeSize, 0);
    EXPECT_EQ(Import(list.get(), "big.bin", std::string(std::size_t(freeSize) + 1, 'x')), 0);
    EXPECT_EQ(GetPcLinkError(), std::uint32_t(PCLINK_MEMORY_FULL));
    EXPECT_TRUE(list->IsEmpty());
}

TEST_F(StorageImages, ExportAsksBeforeReplacingPcFiles)
{
    ListPtr list = NewImage("a.g1s");
    ASSERT_EQ(MakeKesmoFlashFolder(list.get(), "F1", nullptr), 1);
    ASSERT_EQ(Import(list.get(), "a.txt", "new a", "F1"), 1);
    ASSERT_EQ(Import(list.get(), "b.txt", "new b", "F1"), 1);
    ASSERT_EQ(Import(list.get(), "c.txt", "new c", "F1"), 1);
    const CString out = scratch.File("out/");
    ASSERT_EQ(mkdir(out.GetString(), 0700), 0);
    ASSERT_EQ(SaveKesmoMcsIntoFls(out.GetString(), list.get()), 1);
    EXPECT_EQ(ReadWholeFile((out + "F1/b.txt").GetString()), "new b");
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        const CString path = out + "F1/" + name;
        ASSERT_TRUE(WriteWholeFile(path.GetString(), "old", 3));
    }
    // Yes, then No, then the third file asked again.
    TestUi().ExpectOverwrite(OverwriteYes);
    TestUi().ExpectOverwrite(OverwriteNo);
    TestUi().ExpectOverwrite(OverwriteYes);
    EXPECT_EQ(SaveKesmoMcsIntoFls(out.GetString(), list.get()), 1);
    EXPECT_EQ(ReadWholeFile((out + "F1/a.txt").GetString()), "new a");
    EXPECT_EQ(ReadWholeFile((out + "F1/b.txt").GetString()), "old");
    EXPECT_EQ(ReadWholeFile((out + "F1/c.txt").GetString()), "new c");
    // Yes to all: one question for every file.
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        ASSERT_TRUE(WriteWholeFile((out + "F1/" + name).GetString(), "old", 3));
    TestUi().ExpectOverwrite(OverwriteYesToAll);
    EXPECT_EQ(SaveKesmoMcsIntoFls(out.GetString(), list.get()), 1);
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        EXPECT_NE(ReadWholeFile((out + "F1/" + name).GetString()), "old");
}

TEST_F(StorageImages, ExportOfAFolderNamedDotDotStaysInsideTheChosenFolder)
{
    ListPtr list = NewImage("a.g1s");
    ASSERT_EQ(MakeKesmoFlashFolder(list.get(), "..", nullptr), 1);
    ASSERT_EQ(Import(list.get(), "x.txt", "escaped?", ".."), 1);
    ASSERT_EQ(Entry(list.get(), "..")->GetItemCount(), 1);
    const CString out = scratch.File("out/");
    const CString inner = out + "inner/";
    ASSERT_EQ(mkdir(out.GetString(), 0700), 0);
    ASSERT_EQ(mkdir(inner.GetString(), 0700), 0);
    // The file cannot be written where its storage name points: the export fails and says so.
    TestUi().ExpectMessage();
    EXPECT_EQ(SaveKesmoMcsIntoFls(inner.GetString(), list.get()), 0);
    ASSERT_EQ(TestUi().MessageTexts().size(), 1u);
    EXPECT_EQ(TestUi().MessageTexts().back(),
              "Failed to save " + inner + "../x.txt \n" + CKes7Fls::kExportNotWrittenText);
    struct stat st{};
    EXPECT_NE(stat((out + "x.txt").GetString(), &st), 0);
    EXPECT_NE(stat((scratch.File("x.txt")).GetString(), &st), 0);
}

TEST_F(StorageImages, FailedExportNamesTheFileAndWhyOnce)
{
    // A PC file stands where a folder (or a file) of the export is to go: the export stops at that
    // file with one message naming its path and the cause; what was on the PC stays.
    struct Case {
        const char* what;
        const char* blocked;  // the PC path under the chosen folder that is taken by something else
        const char* failed;   // the path the message names
        const char* folder;   // the storage folder of the file, or null for the root
        bool asked;           // whether the user is asked to replace what is there (answered Yes)
    } cases[] = {
        {"folder taken by a file", "F1", "F1/a.txt", "F1", false},
        {"file taken by a folder", "a.txt/", "a.txt", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder here;
        ListPtr list(NewKesmoFlsFile(here.File("a.g1s").GetString()));
        ASSERT_NE(list, nullptr);
        if (c.folder) {
            ASSERT_EQ(MakeKesmoFlashFolder(list.get(), c.folder, nullptr), 1);
        }
        ASSERT_EQ(Import(list.get(), "a.txt", "new a", c.folder), 1);
        const CString out = here.File("out/");
        ASSERT_EQ(mkdir(out.GetString(), 0700), 0);
        const CString blocked = out + c.blocked;
        if (blocked[blocked.GetLength() - 1] == '/')
            ASSERT_EQ(mkdir(blocked.GetString(), 0700), 0);
        else
            ASSERT_TRUE(WriteWholeFile(blocked.GetString(), "old", 3));
        const std::size_t shown = TestUi().MessageTexts().size();
        if (c.asked)
            TestUi().ExpectOverwrite(OverwriteYes);
        TestUi().ExpectMessage();
        InitPcLinkError();
        EXPECT_EQ(SaveKesmoMcsIntoFls(out.GetString(), list.get()), 0);
        ASSERT_EQ(TestUi().MessageTexts().size(), shown + 1);
        EXPECT_EQ(TestUi().MessageTexts().back(),
                  "Failed to save " + out + c.failed + " \n" + CKes7Fls::kExportNotWrittenText);
        // The view shows nothing more.
        EXPECT_EQ(GetPcLinkError(), std::uint32_t(PCLINK_REPORTED));
        if (blocked[blocked.GetLength() - 1] != '/') {
            EXPECT_EQ(ReadWholeFile(blocked.GetString()), "old");
        }
    }
}

TEST_F(StorageImages, EntryIdentity)
{
    unsigned char a[CKes7Fls::kEntrySize], b[CKes7Fls::kEntrySize];
    struct Case {
        const char* folderA;
        const char* fileA;
        const char* folderB;
        const char* fileB;
        int same;
    } cases[] = {
        {"", "X", "", "X", 1},      // two root files of one name: one entry
        {"", "X", "", "Y", 0},
        {"X", "", "", "X", 0},      // a folder and a root file of one name: two entries
        {"X", "", "X", "f.txt", 1}, // a folder and a file in it
        {"X", "f", "Y", "f", 0},
    };
    for (const Case& c : cases) {
        const int la = CKes7Fls::MakeFlsPacket(a, c.folderA, c.fileA, 0);
        const int lb = CKes7Fls::MakeFlsPacket(b, c.folderB, c.fileB, 0);
        std::unique_ptr<CKesmoObject7> x(CKesmoObject7::ConstructKesmoObject(a, la, nullptr));
        std::unique_ptr<CKesmoObject7> y(CKesmoObject7::ConstructKesmoObject(b, lb, nullptr));
        x->AddItem(a, la, 0);
        y->AddItem(b, lb, 0);
        EXPECT_EQ(x->IsTypeOf(y.get()), c.same) << c.folderA << "/" << c.fileA << " vs " << c.folderB << "/" << c.fileB;
        EXPECT_EQ(y->IsTypeOf(x.get()), c.same);
    }
}

TEST_F(StorageImages, CloneIntoAnotherListCopiesTheFiles)
{
    Files expected;
    ListPtr list = FilledImage("a.g1s", expected);
    ListPtr other = NewImage("b.g1s");
    CKesmoObject* clone = AddKesObjList(other.get(), Entry(list.get(), "F1"), 0);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(Contents(other.get()), (Files{{"F1/c.txt", "in F1"}, {"F1/d.txt", "also in F1"}}));
    ListPtr loaded(LoadKesmoFlsFile(scratch.File("b.g1s").GetString(), nullptr));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Contents(loaded.get()), Contents(other.get()));
}

TEST_F(StorageImages, MemoryFullDuringAMergeKeepsWhatFitted)
{
    ListPtr source = NewImage("a.g1s");
    ASSERT_EQ(MakeKesmoFlashFolder(source.get(), "F1", nullptr), 1);
    ASSERT_EQ(Import(source.get(), "small.bin", std::string(1000, 's'), "F1"), 1);
    ASSERT_EQ(Import(source.get(), "large.bin", std::string(200000, 'l'), "F1"), 1);
    ListPtr target = NewImage("b.g1s");
    const int freeSize = FreeSize(target.get());
    // Fill the target until about 100 000 bytes are left.
    ASSERT_EQ(Import(target.get(), "filler.bin", std::string(std::size_t(freeSize - 100000), 'f')), 1);
    EXPECT_EQ(AddKesObjList(target.get(), Entry(source.get(), "F1"), 0), nullptr);
    EXPECT_EQ(GetPcLinkError(), std::uint32_t(PCLINK_MEMORY_FULL));
    CKes7Fls* folder = Entry(target.get(), "F1");
    ASSERT_NE(folder, nullptr);
    Files got = Contents(target.get());
    EXPECT_EQ(got.count("F1/large.bin"), 0u);
    EXPECT_EQ(got["F1/small.bin"], std::string(1000, 's'));
}

TEST_F(StorageImages, MemoryFullOnAReplacedFileKeepsItsOldItem)
{
    ListPtr source = NewImage("a.g1s");
    ASSERT_EQ(MakeKesmoFlashFolder(source.get(), "F1", nullptr), 1);
    ASSERT_EQ(Import(source.get(), "large.bin", std::string(200000, 'l'), "F1"), 1);
    ListPtr target = NewImage("b.g1s");
    ASSERT_EQ(MakeKesmoFlashFolder(target.get(), "F1", nullptr), 1);
    ASSERT_EQ(Import(target.get(), "large.bin", "old", "F1"), 1);
    const int freeSize = FreeSize(target.get());
    ASSERT_EQ(Import(target.get(), "filler.bin", std::string(std::size_t(freeSize - 100000), 'f')), 1);
    EXPECT_EQ(AddKesObjList(target.get(), Entry(source.get(), "F1"), 0), nullptr);
    EXPECT_EQ(GetPcLinkError(), std::uint32_t(PCLINK_MEMORY_FULL));
    // The old file stays in the image, and its item still announces its size.
    CKes7Fls* folder = Entry(target.get(), "F1");
    ASSERT_NE(folder, nullptr);
    ASSERT_EQ(folder->GetItemCount(), 1);
    int length = 0;
    EXPECT_EQ(CLinkCom7::GetPacketDataSize(folder->GetItem(0, length)), 3u);
    EXPECT_EQ(Contents(target.get())["F1/large.bin"], "old");
}

TEST_F(StorageImages, MoveIntoTheOwnFolderIsRefusedAndFailedCopyKeepsTheSource)
{
    Files expected;
    ListPtr list = FilledImage("a.g1s", expected);
    CKes7Fls* f1 = Entry(list.get(), "F1");
    CKes7Fls* f2 = Entry(list.get(), "F2");
    EXPECT_EQ(f1->AddChildObject(f1, 0), 0);
    // Moving F2's a.txt into F1 copies the file there.
    TestUi();  // no question: F1 holds no a.txt
    EXPECT_EQ(f1->AddChildObject(f2, 0), 1);
    EXPECT_EQ(Contents(list.get())["F1/a.txt"], "F2's a");
    // The source file has gone from the image: the copy fails, nothing is added, the source stays.
    CFlashAccHw517* image = list->GetFlashObject();
    ASSERT_TRUE(image->ActiveFile());
    ASSERT_EQ(image->FlsDeleteFile("c.txt", "F1"), 1);
    image->QuitFile();
    const int before = f2->GetItemCount();
    EXPECT_EQ(f2->AddChildObject(f1, 0), 0);
    EXPECT_EQ(Contents(list.get()).count("F2/c.txt"), 0u);
    EXPECT_EQ(f2->GetItemCount(), before);
    EXPECT_EQ(f1->GetItemCount(), 3);
}

TEST_F(StorageImages, RemovingAllItemsDeletesTheFolder)
{
    Files expected;
    ListPtr list = FilledImage("a.g1s", expected);
    EXPECT_EQ(Entry(list.get(), "F1")->RemoveItemEx(-1, 0), 2);
    EXPECT_EQ(Entry(list.get(), "F1")->GetItemCount(), 0);
    ListPtr loaded(LoadKesmoFlsFile(scratch.File("a.g1s").GetString(), nullptr));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Entry(loaded.get(), "F1"), nullptr);
    EXPECT_NE(Entry(loaded.get(), "F2"), nullptr);
    // Removing one file keeps the folder.
    EXPECT_EQ(Entry(list.get(), "F2")->RemoveItemEx(0, 1), 1);
    ListPtr again(LoadKesmoFlsFile(scratch.File("a.g1s").GetString(), nullptr));
    ASSERT_NE(Entry(again.get(), "F2"), nullptr);
    EXPECT_EQ(Entry(again.get(), "F2")->GetItemCount(), 0);
}

TEST_F(StorageImages, OptimisingTheImageGivesDeletedSpaceBack)
{
    ListPtr list = NewImage("a.g1s");
    CFlashAccHw517* image = list->GetFlashObject();
    ASSERT_TRUE(image->ActiveFile());
    const int empty = image->FlsImageFreeSize();
    image->QuitFile();
    ASSERT_EQ(Import(list.get(), "a.bin", std::string(100000, 'a')), 1);
    ASSERT_EQ(Entry(list.get(), "a.bin")->RemoveItemEx(-1, 0), 1);
    ASSERT_TRUE(image->ActiveFile());
    EXPECT_LT(image->FlsImageFreeSize(), empty);  // deleted, not yet given back
    image->QuitFile();
    EXPECT_EQ(ExecKesmoFlashGarbageCollection(list.get(), nullptr), 1);
    ASSERT_TRUE(image->ActiveFile());
    EXPECT_EQ(image->FlsImageFreeSize(), empty);
    image->QuitFile();
}

TEST_F(StorageImages, MakeFolderInListAndImage)
{
    ListPtr list = NewImage("a.g1s");
    EXPECT_EQ(MakeKesmoFlashFolder(list.get(), "NEW", nullptr), 1);
    ASSERT_NE(Entry(list.get(), "NEW"), nullptr);
    ListPtr loaded(LoadKesmoFlsFile(scratch.File("a.g1s").GetString(), nullptr));
    EXPECT_NE(Entry(loaded.get(), "NEW"), nullptr);
}

} // namespace

}  // namespace kes7_fls_test
