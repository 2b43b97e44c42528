// The save table of storage images: PC files whose names, folders and sizes sit at their empty,
// odd and limit values, imported into an image, the image saved over a file that was there and
// loaded back, and every file exported to the PC again. What the image takes reads back byte for
// byte under the name it was given (its extension in small letters, as the calculator keeps it);
// what it cannot hold, or could not export again, is refused with its reason before anything is
// written, and the image stays as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/KesObjList.h"
#include "data/ObListEx.h"
#include "data/gen7/FlsImageFiles.h"
#include "data/gen7/Kes7Fls.h"
#include "platform/FileReplace.h"
#include "tests/data/gen7/StorageEntries.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUserInterface.h"

namespace storage_save_table_test {

namespace {

using storage_entries::Contents;
using storage_entries::Entry;
using storage_entries::Files;
using storage_entries::ListPtr;

// `n` bytes of every value, never repeating within 251 bytes.
std::string Pattern(std::size_t n)
{
    std::string bytes(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<char>(i % 251 * 97 % 256);
    return bytes;
}

struct Row {
    const char* what;
    std::string pcName;   // the PC file imported
    std::string contents;
    const char* folder;   // the storage folder it goes into (null: the root)
    std::string stored;   // its name in the image and as exported; empty: refused
    const char* reason = ""; // why it is refused
};

const char* const kNameNotHeld = "its name is not one the storage image holds";
const char* const kNameNotExported = "its name holds a control character";
const char* const kNoData = "the storage image keeps no file without data";

std::vector<Row> Rows()
{
    return {
        // Names.
        {"name of one letter", "a", "x", nullptr, "a"},
        {"name and extension", "a.txt", "x", nullptr, "a.txt"},
        {"extension in capitals kept in small letters", "NOTE.TXT", "x", nullptr, "NOTE.txt"},
        {"name of twelve characters", "abcdefgh.txt", "x", nullptr, "abcdefgh.txt"},
        {"name of twelve characters without a dot", "abcdefghijkl", "x", nullptr, "abcdefghijkl"},
        {"name of thirteen characters", "abcdefghi.txt", "x", nullptr, "", kNameNotHeld},
        {"name with a blank", "a b.txt", "x", nullptr, "", kNameNotHeld},
        {"name led by a blank", " ab.txt", "x", nullptr, "", kNameNotHeld},
        {"name ending in a blank", "ab.txt ", "x", nullptr, "", kNameNotHeld},
        {"name of marks", "~!#$%&.()", "x", nullptr, "~!#$%&.()"},
        {"name of high characters", "\xE5\xCD\x89.g1m", "x", nullptr, "\xE5\xCD\x89.g1m"},
        {"name with a delete byte", "a\x7F.txt", "x", nullptr, "", kNameNotExported},
        {"name with a control byte", "a\x01.txt", "x", nullptr, "", kNameNotExported},
        // Sizes.
        // The storage file system keeps no file without data (a receive skips one).
        {"file of no bytes", "empty.bin", "", nullptr, "", kNoData},
        {"file of one byte", "one.bin", std::string(1, '\0'), nullptr, "one.bin"},
        {"file of an odd size", "odd.bin", Pattern(3), nullptr, "odd.bin"},
        {"file of bytes 0x00, 0x7F, 0x80 and 0xFF", "ends.bin", std::string("\x00\x7F\x80\xFF", 4), nullptr,
         "ends.bin"},
        {"file of a sector and one byte", "sector.bin", Pattern(65537), nullptr, "sector.bin"},
        {"file of 300000 bytes", "large.bin", Pattern(300000), nullptr, "large.bin"},
        // Folders.
        {"file in a folder of one letter", "f.txt", "in F", "F", "F/f.txt"},
        {"file in a folder of eight letters", "f.txt", "in FOLDER08", "FOLDER08", "FOLDER08/f.txt"},
    };
}

} // namespace

// Each row imported into a new image (into its folder when it has one), the image saved over a file
// that was there, loaded back and exported: the file reads back whole under its stored name at
// every step, or the import is refused with its reason and nothing is added.
TEST(StorageSaveTable, EveryNameFolderAndSizeReadsBackOrIsRefused)
{
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.what);
        ScratchFolder scratch;
        ListPtr list(NewKesmoFlsFile(scratch.File("a.g1s").GetString()));
        ASSERT_NE(list, nullptr);
        if (row.folder) {
            ASSERT_EQ(MakeKesmoFlashFolder(list.get(), row.folder, nullptr), 1);
        }
        const Files before = Contents(list.get());
        const std::string imageBefore = ReadWholeFile(scratch.File("a.g1s").GetString());
        const CString pcFolder = scratch.File("pc/");
        ASSERT_EQ(mkdir(pcFolder.GetString(), 0700), 0);
        const CString pcPath = pcFolder + row.pcName.c_str();
        ASSERT_TRUE(WriteWholeFile(pcPath.GetString(), row.contents.data(), row.contents.size()));
        std::string reason;
        const int imported = LoadKesmoMcsIntoFls(pcPath.GetString(), list.get(),
                                                 row.folder ? Entry(list.get(), row.folder) : nullptr, &reason);
        TestUi().VerifyAndClear();
        if (row.stored.empty()) {
            EXPECT_EQ(imported, 0);
            EXPECT_NE(reason.find(row.reason), std::string::npos) << reason;
            EXPECT_EQ(Contents(list.get()), before);
            EXPECT_TRUE(ReadWholeFile(scratch.File("a.g1s").GetString()) == imageBefore) << "the image changed";
            continue;
        }
        ASSERT_EQ(imported, 1) << reason;
        Files expected = before;
        expected[row.stored] = row.contents;
        EXPECT_EQ(Contents(list.get()), expected);

        const CString saved = scratch.File("saved.g1s");
        ASSERT_TRUE(WriteWholeFile(saved.GetString(), "the file that was there", 23));
        ASSERT_EQ(SaveKesmoFlsFile(saved.GetString(), list.get()), 1);
        ListPtr loaded(LoadKesmoFlsFile(saved.GetString(), nullptr));
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(Contents(loaded.get()), expected);

        const CString out = scratch.File("out/");
        ASSERT_EQ(mkdir(out.GetString(), 0700), 0);
        ASSERT_EQ(SaveKesmoMcsIntoFls(out.GetString(), loaded.get()), 1);
        struct stat info {};
        const CString exported = out + row.stored.c_str();
        ASSERT_EQ(stat(exported.GetString(), &info), 0) << "not exported as " << row.stored;
        EXPECT_TRUE(ReadWholeFile(exported.GetString()) == row.contents) << "exported bytes differ";
        TestUi().VerifyAndClear();
    }
}

} // namespace storage_save_table_test

namespace storage_save_table_test {

namespace {

// A new image at `path` holding the root file `name` with `contents`; the list mirroring it.
ListPtr ImageWith(ScratchFolder& scratch, const char* path, const char* name, const std::string& contents)
{
    ListPtr list(NewKesmoFlsFile(scratch.File(path).GetString()));
    if (!list)
        return list;
    const CString pcFolder = scratch.File((std::string(path) + ".pc/").c_str());
    mkdir(pcFolder.GetString(), 0700);
    const CString pcPath = pcFolder + name;
    WriteWholeFile(pcPath.GetString(), contents.data(), contents.size());
    if (LoadKesmoMcsIntoFls(pcPath.GetString(), list.get(), nullptr) != 1)
        list.reset();
    return list;
}

struct FaultRow {
    const char* what;
    std::string spoiled;  // the bytes put in place of the written image; empty: another image's
    const char* cause;    // what the refusal says
};

} // namespace

// The save reads the image it wrote back with the storage image's own loader and compares it file by
// file with the list: an image whose bytes do not give back what was saved (spoiled here after the
// writer is done) is refused naming the file or the cause, and the file that was there stays whole.
TEST(StorageSaveTable, AnImageThatDoesNotReadBackIsRefusedAndTheOldFileKept)
{
    const FaultRow rows[] = {
        {"another image's data for the same file", "", "the storage file a.txt reads back"},
        {"an image cut to nothing", std::string(), "does not open again"},
        {"bytes that are no image", "no storage image at all", "does not open again"},
    };
    bool first = true;
    for (const FaultRow& row : rows) {
        SCOPED_TRACE(row.what);
        ScratchFolder scratch;
        ListPtr list = ImageWith(scratch, "a.g1s", "a.txt", "the saved data");
        ListPtr other = ImageWith(scratch, "b.g1s", "a.txt", "other data");
        ASSERT_NE(list, nullptr);
        ASSERT_NE(other, nullptr);
        const std::string otherImage = ReadWholeFile(scratch.File("b.g1s").GetString());
        const std::string spoiled = first ? otherImage : row.spoiled;
        first = false;
        SetReadBackFaultForTesting([&spoiled](const char* writtenPath) {
            ASSERT_TRUE(WriteWholeFile(writtenPath, spoiled.data(), spoiled.size()));
        });
        const CString saved = scratch.File("saved.g1s");
        ASSERT_TRUE(WriteWholeFile(saved.GetString(), "the file that was there", 23));
        TestUi().ExpectMessage();
        const int result = SaveKesmoFlsFile(saved.GetString(), list.get());
        SetReadBackFaultForTesting({});
        EXPECT_EQ(result, 0);
        EXPECT_EQ(ReadWholeFile(saved.GetString()), "the file that was there");
        const std::vector<CString> shown = TestUi().MessageTexts();
        ASSERT_FALSE(shown.empty());
        EXPECT_NE(std::string(shown.back().GetString()).find(row.cause), std::string::npos) << shown.back().GetString();
        TestUi().VerifyAndClear();
        // Without the fault the same list saves and reads back.
        ASSERT_EQ(SaveKesmoFlsFile(saved.GetString(), list.get()), 1);
        ListPtr loaded(LoadKesmoFlsFile(saved.GetString(), nullptr));
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(Contents(loaded.get()), (Files{{"a.txt", "the saved data"}}));
    }
}

}  // namespace storage_save_table_test
