// Catalog files: the generation a record or text file is read as, the files that are not loaded,
// and saves that leave the old file whole unless the new one is written.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "data/CatalogFiles.h"
#include "data/RecordDataFrame.h"
#include "data/gen7/Kes7Setup.h"
#include "tests/data/gen3/Gen3Test.h"
#include "tests/data/gen5/Gen5Test.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUserInterface.h"

namespace catalog_files_test {

namespace {
using CatalogFiles = Gen4Test;

const char kDataAttributionError[] = "Data attribution error";

std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// One generation-4 program block of a text file, as its writer puts it.
std::string Gen4ProgramText()
{
    return Lines({"%Header Record", "Format:TXT", "Communication SW:0", "Data Type:PG", "Capacity:14",
                  "File Name:PROG1", "Group Name:", "Password:", "Option1:", "Option2:", "Option3:",
                  "Option4:", "%Data Record", "1\\->A", "A+2\\->B", "B", "%End"});
}

// One generation-5 list block; `format` is its format tag.
std::string Gen5ListText(const std::string& format)
{
    return Lines({"%Header Record", "Format:" + format, "Type Number:5", "File Name:LIST 1", "Option Name:",
                  "Communication SW:0", "Capacity:41", "Data Type:LT", "%Data Record", "File Name:LIST 1",
                  "Elements:3", "Value : 0 1.5", "Value : 1 -2", "Value : 2 3\\EE5", "%End"});
}

std::string FileText(const std::string& path)
{
    const Bytes bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// The generation of the list's first object; 0 for no list or an empty one.
int FirstGeneration(CObList* list)
{
    CKesmoObject* first = ObjectAt(list, 0);
    return first ? first->GetObjectVersion() : 0;
}
} // namespace

TEST_F(CatalogFiles, FirstHeaderChoosesTheGenerationThatReadsTheFile)
{
    const char* const kNoFormat = "Failed to open %s \nIts second line names no data format.";
    const char* const kNoRecord = "Failed to open %s \nIt does not begin with a record: its first byte is not ':'.";
    const Bytes gen3 = ReadBytes(Gen3VectorPath("matrix-m1.kes"));
    Bytes noMark = ReadBytes(VectorPath("transfer.kes"));
    noMark[0] = ';';
    const Bytes unknownHeader = B(":ZZZZ" + std::string(34, '\xff'));
    const struct {
        const char* what;
        bool text;
        std::string bytes;
        int generation; // of the first object; 0: not loaded
        const char* message; // with the file's path in place of "%s"
    } cases[] = {
        {"text tag TXT", true, Gen4ProgramText(), 4, nullptr},
        {"text tag MCS1", true, Gen5ListText("MCS1"), 5, nullptr},
        // The tag only chooses the reader, which looks for its blocks from the first line on.
        {"text tag that begins a generation-5 tag", true, "A note\r\nFormat:MC\r\n" + Gen5ListText("MCS1"), 5,
         nullptr},
        // No format tag: no text data file (an empty one neither), refused as a file that cannot be opened.
        {"text second line without ':'", true, "%Header Record\r\nFormat MCS1\r\n", 0, kNoFormat},
        {"text second line with nothing after ':'", true, "%Header Record\r\nFormat:\r\n", 0, kNoFormat},
        {"text of one line", true, "%Header Record\r\n", 0, kNoFormat},
        {"empty text", true, "", 0, kNoFormat},
        {"records of generation 5", false, FileText(Gen5VectorPath("transfer.kes")), 5, nullptr},
        {"records of generation 4", false, FileText(VectorPath("transfer.kes")), 4, nullptr},
        // Generation 3 is read into generation-4 objects.
        {"records of generation 3", false, std::string(gen3.begin(), gen3.end()), 4, nullptr},
        {"records without ':'", false, std::string(noMark.begin(), noMark.end()), 0, kNoRecord},
        // A record file cut short in its first header says where it ends.
        {"records cut in the first header", false, FileText(VectorPath("transfer.kes")).substr(0, 20), 0,
         "Failed to load %s \nThe file ends at byte 20 within a record: 29 more bytes were expected."},
        {"records of an unknown first header", false, std::string(unknownHeader.begin(), unknownHeader.end()), 0,
         kDataAttributionError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        const CString path = folder.File(c.text ? "data.cat" : "data.kes");
        ASSERT_TRUE(WriteBytesTo(path.str(), B(c.bytes)));
        const size_t shown = TestUi().MessageTexts().size();
        if (c.message)
            TestUi().ExpectMessage();
        OwnedList list(c.text ? LoadKesmoTextFile(path) : LoadKesmoBinaryFile(path));
        EXPECT_EQ(list.get() != nullptr, c.generation != 0);
        EXPECT_EQ(FirstGeneration(list.get()), c.generation);
        const std::vector<CString> messages = TestUi().MessageTexts();
        ASSERT_EQ(messages.size() - shown, c.message ? 1u : 0u);
        if (c.message) {
            std::string expected = c.message;
            if (const std::size_t at = expected.find("%s"); at != std::string::npos)
                expected.replace(at, 2, path.str());
            EXPECT_EQ(messages.back().str(), expected);
        }
    }
}

TEST_F(CatalogFiles, SavesWriteWholeFilesOrLeaveTheOldOne)
{
    const std::string old = "the old file";
    OwnedList gen4(LoadKesmoBinaryFile(VectorPath("transfer.kes").c_str()));
    OwnedList gen5(LoadKesmoTextFile(Gen5VectorPath("transfer.txt").c_str()));
    ASSERT_EQ(FirstGeneration(gen4.get()), 4);
    ASSERT_EQ(FirstGeneration(gen5.get()), 5);
    CObList empty;
    // A list of generation 7, which has no catalog form: the writer refuses it.
    OwnedList gen7(new CObList);
    gen7->AddTail(new CKes7Setup);

    enum Outcome { kUntouched, kEmptyFile, kLoadsAgain };
    const struct {
        const char* what;
        bool text;
        CObList* list;
        int result;
        Outcome outcome;
    } cases[] = {
        {"no list, records", false, nullptr, 1, kUntouched},
        {"no list, text", true, nullptr, 1, kUntouched},
        {"empty list, records", false, &empty, 1, kEmptyFile},
        {"empty list, text", true, &empty, 1, kEmptyFile},
        {"generation 4, records", false, gen4.get(), 1, kLoadsAgain},
        {"generation 4, text", true, gen4.get(), 1, kLoadsAgain},
        {"generation 5, records", false, gen5.get(), 1, kLoadsAgain},
        {"generation 5, text", true, gen5.get(), 1, kLoadsAgain},
        {"failing writer, records", false, gen7.get(), 0, kUntouched},
        {"failing writer, text", true, gen7.get(), 0, kUntouched},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool exists : {false, true}) {
            SCOPED_TRACE(exists ? "over an old file" : "new file");
            ScratchFolder folder;
            const CString path = folder.File(c.text ? "saved.cat" : "saved.kes");
            if (exists) {
                ASSERT_TRUE(WriteBytesTo(path.str(), B(old)));
                ASSERT_EQ(::chmod(path, 0640), 0);
            }
            // A refused save says why, once: here the kind of item no catalog file holds.
            if (c.result == 0)
                TestUi().ExpectMessage();
            const std::size_t shown = TestUi().MessageTexts().size();
            const int saved = c.text ? SaveKesmoTextFile(path, c.list) : SaveKesmoBinaryFile(path, c.list);
            EXPECT_EQ(saved, c.result);
            if (c.result == 0) {
                ASSERT_EQ(TestUi().MessageTexts().size(), shown + 1);
                EXPECT_NE(TestUi().MessageTexts().back().str().find("catalog file cannot hold"), std::string::npos)
                    << TestUi().MessageTexts().back().str();
                TestUi().VerifyAndClear();
            }
            // Nothing is left beside the file.
            EXPECT_EQ(FolderEntries(folder.Path()).size(), (exists || c.outcome != kUntouched) ? 1u : 0u);
            if (c.outcome == kUntouched) {
                if (exists) {
                    EXPECT_EQ(FileText(path.str()), old);
                }
                continue;
            }
            struct stat st {};
            ASSERT_EQ(::stat(path, &st), 0);
            if (exists) {
                EXPECT_EQ(st.st_mode & 0777, 0640u); // the old file's permissions are kept
            }
            if (c.outcome == kEmptyFile) {
                EXPECT_EQ(st.st_size, 0);
                continue;
            }
            OwnedList again(c.text ? LoadKesmoTextFile(path) : LoadKesmoBinaryFile(path));
            EXPECT_EQ(Shape(again.get()), Shape(c.list));
            EXPECT_EQ(FirstGeneration(again.get()), FirstGeneration(c.list));
        }
    }

    // A target that is no file: nothing is written, and the failure is shown under its name with why.
    ScratchFolder folder;
    const CString target = folder.File("folder");
    ASSERT_EQ(::mkdir(target, 0700), 0);
    TestUi().ExpectMessage();
    EXPECT_EQ(SaveKesmoBinaryFile(target, gen4.get()), 0);
    EXPECT_EQ(TestUi().MessageTexts().back().str(), "Failed to save " + target.str() + " \nA folder has this name.");
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"folder"});
}

namespace {
// A generation-3 named program ("FN") of the code '1', named by `name` (0xFF filled).
older::Item Gen3NamedProgram(Bytes name)
{
    name.resize(8, 0xFF);
    const Bytes codes{'1', 0xFF};
    return {gen3data::Header("FN", gen3data::BigEndian(unsigned(codes.size() + 2), 3) + Bytes{0, 0} + name), {codes}};
}
} // namespace

// An item without a name (none, or blanks only) has no "File Name:" line its reader takes: a save
// that holds one fails with that reason and keeps the old file, in either catalog form, and a record
// file that holds one is not opened (its good items would show without it and be saved without it).
TEST_F(CatalogFiles, ItemsWithoutANameAreNeitherSavedNorOpened)
{
    const std::string old = "the old file";
    for (const Bytes& name : {B(""), B(" "), B("        ")}) {
        SCOPED_TRACE("name \"" + std::string(name.begin(), name.end()) + "\"");
        OwnedList gen4(Gen4ListOf({gen4data::Program(B("GOOD"), B("1")), gen4data::Program(name, B("2"))}));
        OwnedList gen5(Gen5ListOf({gen5data::Program(B("ABCDEFGH"), B("1")), gen5data::Program(name, B("2"))}));
        for (CObList* list : {gen4.get(), gen5.get()}) {
            for (const bool text : {true, false}) {
                SCOPED_TRACE(text ? "text" : "records");
                ScratchFolder folder;
                const CString path = folder.File(text ? "old.cat" : "old.kes");
                ASSERT_TRUE(WriteBytesTo(path.str(), B(old)));
                const std::size_t before = TestUi().MessageTexts().size();
                TestUi().ExpectMessage();
                EXPECT_EQ(text ? SaveKesmoTextFile(path, list) : SaveKesmoBinaryFile(path, list), 0);
                ASSERT_EQ(TestUi().MessageTexts().size(), before + 1) << Joined(TestUi().MessageTexts());
                EXPECT_EQ(TestUi().MessageTexts().back().str(),
                          "Failed to save " + path.str() + " \n" + kUnnamedSavedText);
                EXPECT_EQ(FileText(path.str()), old);
                EXPECT_EQ(FolderEntries(folder.Path()).size(), 1u);
                TestUi().VerifyAndClear();
            }
        }
        const struct {
            const char* what;
            Bytes file;
        } files[] = {
            {"generation 4", older::Records({gen4data::Program(B("GOOD"), B("1")), gen4data::Program(name, B("2"))},
                                            older::EndRecord4())},
            {"generation 5", older::Records({gen5data::Program(B("GOOD"), B("1")), gen5data::Program(name, B("2"))},
                                            gen5data::EndRecord())},
            // Programs of a generation-3 file, each named in its header's eight bytes.
            {"generation 3", older::Records({Gen3NamedProgram(B("GOOD")), Gen3NamedProgram(name),
                                             {gen3data::EndRecord(38), {}}})},
        };
        for (const auto& f : files) {
            SCOPED_TRACE(f.what);
            ScratchFolder folder;
            const CString path = folder.File("unnamed.kes");
            ASSERT_TRUE(WriteBytesTo(path.str(), f.file));
            const std::size_t before = TestUi().MessageTexts().size();
            TestUi().ExpectMessage();
            OwnedList loaded(LoadKesmoBinaryFile(path));
            EXPECT_EQ(loaded.get(), nullptr);
            ASSERT_EQ(TestUi().MessageTexts().size(), before + 1) << Joined(TestUi().MessageTexts());
            EXPECT_EQ(TestUi().MessageTexts().back().str(), path.str() + " is invalid format\n" + kUnnamedInFileText);
            TestUi().VerifyAndClear();
        }
    }
}

}  // namespace catalog_files_test

namespace catalog_files_test {

// Names, groups and passwords that begin with blanks: a text catalog written and read back holds
// them whole, so that writing it again gives the same file.
TEST_F(CatalogFiles, Gen4TextNamesBeginningWithBlanksReadBackWhole)
{
    const struct {
        const char* what;
        older::Item item;
    } cases[] = {
        {"program name", gen4data::Program(B(" AB"), B("1"))},
        {"name of blanks then a letter", gen4data::Program(B("       Z"), B("2"))},
        {"group name", gen4data::Text4("TXT", "PG", B("PROG"), B("3"), B("  GRP"))},
        {"picture name", gen4data::Picture(B(" PIC"), 0x5A)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OwnedList list(Gen4ListOf({c.item}));
        ScratchFolder folder;
        const CString first = folder.File("first.cat");
        const CString second = folder.File("second.cat");
        ASSERT_EQ(SaveKesmoTextFile(first, list.get()), 1);
        OwnedList loaded(LoadKesmoTextFile(first));
        ASSERT_NE(loaded.get(), nullptr);
        ASSERT_EQ(SaveKesmoTextFile(second, loaded.get()), 1);
        EXPECT_EQ(FileText(second.str()), FileText(first.str()));
    }
}

}  // namespace catalog_files_test

namespace catalog_files_test {

// Every generation-4 item that is always named and whose name line its text reader requires: without
// a name (none, or blanks only) a save fails with the reason and keeps the old file, as it does for
// programs.
TEST_F(CatalogFiles, Gen4ItemsOfEveryNamedKindWithoutANameAreNotSaved)
{
    const std::string old = "the old file";
    for (const Bytes& name : {B(""), B("  ")}) {
        SCOPED_TRACE("name \"" + std::string(name.begin(), name.end()) + "\"");
        const struct {
            const char* what;
            older::Item item;
        } cases[] = {
            {"program", gen4data::Program(name, B("1"))},
            {"picture", gen4data::Picture(name, 0x5A)},
            {"memory", gen4data::Memory("DM", 16, name)},
            {"variable", gen4data::Value4("VM", name, gen4data::Real10("3"), B("Variable"))},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            OwnedList list(Gen4ListOf({gen4data::Program(B("GOOD"), B("1")), c.item}));
            ScratchFolder folder;
            const CString path = folder.File("old.cat");
            ASSERT_TRUE(WriteBytesTo(path.str(), B(old)));
            const std::size_t before = TestUi().MessageTexts().size();
            TestUi().ExpectMessage();
            EXPECT_EQ(SaveKesmoTextFile(path, list.get()), 0);
            ASSERT_EQ(TestUi().MessageTexts().size(), before + 1) << Joined(TestUi().MessageTexts());
            EXPECT_EQ(TestUi().MessageTexts().back().str(), "Failed to save " + path.str() + " \n" + kUnnamedSavedText);
            EXPECT_EQ(FileText(path.str()), old);
            TestUi().VerifyAndClear();
        }
    }
}

}  // namespace catalog_files_test
