// Main-memory files: header, group list, whole-memory backup and export,
// import with its overwrite questions, corrupt files, and the listing walk of
// the image access class.
#include "calcsys/memory/McsFile.h"

#include "McsArenaChecker.h"

#include "calcsys/memory/FileInterface.h"
#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/McsAccHw517.h"
#include "calcsys/memory/McsArena.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/SheetStore.h"
#include "calcsys/numbers/NumberText.h"
#include "platform/UserInterface.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUserInterface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <vector>

namespace mcs_file_test {

namespace {

std::vector<std::uint16_t> P16(const std::string& s)
{
    std::vector<std::uint16_t> p(s.begin(), s.end());
    p.push_back(0);
    return p;
}

struct FileItemPlan {
    const char* folder;
    const char* item;
    std::uint8_t kind;
    std::string data; // calculator order
};

// A main-memory file of the given groups.
std::string MakeFile(const std::vector<std::pair<std::string, std::vector<FileItemPlan>>>& groups)
{
    std::string body;
    std::uint16_t count = 0;
    for (const auto& [name, items] : groups) {
        std::string header(18, '\0');
        header.replace(0, name.size(), name);
        header += static_cast<char>(items.size() >> 8);
        header += static_cast<char>(items.size());
        body += header;
        for (const FileItemPlan& it : items) {
            std::string h(24, '\0');
            h.replace(0, std::strlen(it.folder), it.folder);
            h.replace(8, std::strlen(it.item), it.item);
            h[16] = static_cast<char>(it.kind);
            const std::uint32_t n = static_cast<std::uint32_t>(it.data.size());
            h[17] = static_cast<char>(n >> 24);
            h[18] = static_cast<char>(n >> 16);
            h[19] = static_cast<char>(n >> 8);
            h[20] = static_cast<char>(n);
            body += h + it.data;
            ++count;
        }
    }
    StorageFileHeader header{};
    McsFileHeaderMake(count, &header, static_cast<std::uint32_t>(32 + body.size()));
    return std::string(reinterpret_cast<const char*>(&header), sizeof header) + body;
}

std::string Arena()
{
    return std::string(reinterpret_cast<const char*>(McsArenaBase()), kMcsArenaSize);
}

class McsFileTest : public ::testing::Test {
protected:
    void SetUp() override { acc.Initialize(); }
    void TearDown() override
    {
        EXPECT_EQ(McsArenaCheck(), "");
        TestUi().VerifyAndClear();
    }

    static void Program(const char* name, const char* body)
    {
        std::vector<std::uint8_t> data(16 + ((std::strlen(body) + 4) & ~3u), 0);
        std::memcpy(data.data() + 16, body, std::strlen(body));
        ASSERT_EQ(McsWriteItem("system", name, 0xC7, static_cast<std::uint32_t>(data.size()), data.data()),
                  MCS_CORE_OK);
    }

    // A main memory with items of many groups.
    void Populate()
    {
        Program("PROGA", "ABC");
        Program("PROGB", "XYZW");
        ASSERT_EQ(MatCreate(1, 2, 3), 0);
        complex_bcd v{};
        v.re.b[0] = 0x10;
        v.re.b[1] = 0x25;
        ASSERT_EQ(MatSetElement(1, 1, 2, &v), 0);
        ASSERT_EQ(ListCreate(1, 2, 3), 0);
        ASSERT_EQ(ListSetElement(1, 2, 1, &v), 0);
        ASSERT_EQ(ListCreate(2, 1, 2), 0);
        std::vector<std::uint8_t> pict(2048, 0x5A);
        ASSERT_EQ(McsWriteItem("main", "PICT3", 0xCE, 2048, pict.data()), MCS_CORE_OK);
        ASSERT_EQ(McsCreateDir("MYDIR", nullptr), MCS_CORE_OK);
        ASSERT_EQ(McsWriteItem("@RUNMAT", "REPLAY", 0xD4, 8, "12345678"), MCS_CORE_OK);
        acc.SetAlpha('A', &v);
        acc.SetSetup("Angle", 1);
    }

    CMcsAccHw517 acc;
    ScratchFolder scratch;
};

TEST(McsFileHeader, HeaderBytesAreComplemented)
{
    StorageFileHeader h{};
    McsFileHeaderMake(3, &h, 0x1234);
    const auto* b = reinterpret_cast<const std::uint8_t*>(&h);
    const std::uint8_t plain[32] = {'T', 'a', 'r', 'n', 'v', 'e', 'x', 't', '1', 0, 0x10, 0, 0x10, 0,
                                    0x34 + 0x41, 1, 0, 0, 0x12, 0x34, 0x34 + 0x100 - 0x48, 0xFF, 0xFF, 0xFF, 0xFF,
                                    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 3};
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(b[i], static_cast<std::uint8_t>(plain[i] ^ 0xFF)) << i;
    StorageFileHeader back{};
    EXPECT_TRUE(McsFileHeaderRead(b, &back));
    EXPECT_EQ(McsFileHeaderSize(back), 0x1234u);
    EXPECT_EQ(McsFileHeaderCount(back), 3);
}

TEST_F(McsFileTest, EmptyMemoryListsSetupAndAlphaMem)
{
    std::vector<McsGroupRow> rows(static_cast<std::size_t>(McsCountGroups()));
    const int n = McsListGroupsEx(static_cast<int>(rows.size()), rows.data(), 1);
    ASSERT_GE(n, 2);
    EXPECT_STREQ(std::string(rows[0].kindName, 12).c_str(), "SETUP");
    EXPECT_EQ(McsRowSize(&rows[0]), 100u);
    EXPECT_STREQ(std::string(rows[1].kindName, 12).c_str(), "ALPHA MEM");
    EXPECT_EQ(McsRowSize(&rows[1]), 696u);
    EXPECT_EQ(McsListGroupsEx(1, rows.data(), 1), 1);
}

TEST_F(McsFileTest, BackupImportBackupIsByteIdentical)
{
    Populate();
    const std::string first = scratch.File("first.g1r").GetString();
    const std::string second = scratch.File("second.g1r").GetString();
    ASSERT_EQ(McsBackupToFile(P16(first).data()), 0);
    const std::string before = Arena();
    const std::string setup(reinterpret_cast<const char*>(SetupArea), kSetupSize);

    acc.Initialize();
    ASSERT_EQ(McsRestoreFromFile(P16(first).data(), 0), 0);
    ASSERT_EQ(McsBackupToFile(P16(second).data()), 0);
    const std::string a = ReadWholeFile(first.c_str());
    EXPECT_GT(a.size(), 2048u);
    EXPECT_EQ(a, ReadWholeFile(second.c_str()));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(SetupArea), kSetupSize), setup);
    complex_bcd v{};
    acc.GetAlpha('A', &v);
    EXPECT_EQ(v.re.b[1], 0x25);
    complex_bcd cell{};
    ASSERT_EQ(MatGetElement(1, 1, 2, &cell), 0);
    EXPECT_EQ(cell.re.b[1], 0x25);
    EXPECT_EQ(ListGetSize(1, 2), 3);
    std::uint32_t size = 0;
    EXPECT_EQ(acc.McsPointer(kMcsAccByName, "@RUNMAT", "REPLAY", &size, nullptr), 0);
    EXPECT_EQ(acc.McsPointer(kMcsAccByName, "system", "PROGB", &size, nullptr), 0);
}

TEST_F(McsFileTest, ExportWritesOnlyChangedPseudoItemsAndOnlyWhenModified)
{
    const std::string path = scratch.File("mem.g1r").GetString();
    // Right after Initialize there is nothing to write (SETUP and ALPHA MEM are unchanged): the
    // export fails and a file of this computer at the path stays as it was.
    ASSERT_TRUE(WriteWholeFile(path.c_str(), "older", 5));
    ASSERT_EQ(acc.McsExport(path.c_str(), 1), MCS_EXPORT_NOTHING);
    std::string bytes = ReadWholeFile(path.c_str());
    EXPECT_EQ(bytes, "older");
    std::remove(path.c_str());
    const complex_bcd v{};
    acc.SetAlpha('B', &v);
    ASSERT_EQ(acc.McsExport(path.c_str(), 1), 0);
    // Written once; not again until something changes.
    std::remove(path.c_str());
    EXPECT_EQ(acc.McsExport(path.c_str(), 1), 0);
    EXPECT_TRUE(ReadWholeFile(path.c_str()).empty());
    ASSERT_EQ(acc.McsExport(path.c_str(), 0), 0);
    bytes = ReadWholeFile(path.c_str());
    std::string plain(bytes);
    for (char& c : plain)
        c = static_cast<char>(c ^ 0xFF);
    EXPECT_EQ(plain.substr(0, 8), "Tarnvext");
    EXPECT_NE(bytes.find("ALPHAMEM"), std::string::npos);
    EXPECT_EQ(bytes.find("SETUP"), std::string::npos);
    // The header's size is the file's.
    StorageFileHeader h{};
    ASSERT_TRUE(McsFileHeaderRead(reinterpret_cast<const std::uint8_t*>(bytes.data()), &h));
    EXPECT_EQ(McsFileHeaderSize(h), bytes.size());
}

TEST_F(McsFileTest, FolderPathGetsABareItemFileName)
{
    Program("PROGA", "A");
    std::vector<McsGroupRow> rows(static_cast<std::size_t>(McsCountGroups()));
    const int n = McsListGroupsEx(static_cast<int>(rows.size()), rows.data(), 1);
    McsGroupRow* program = nullptr;
    for (int i = 0; i < n; ++i)
        if (std::string(rows[i].kindName, 7) == "PROGRAM")
            program = &rows[i];
    ASSERT_NE(program, nullptr);
    const int file = McsFileBegin(P16(scratch.Path().GetString()).data(), program, 1, 0);
    ASSERT_GE(file, 0);
    EXPECT_EQ(McsFileFinish(file), 0);
    EXPECT_FALSE(ReadWholeFile(scratch.File("PROGA.g1m")).empty());
}

// A backup of two programs, imported over a memory that holds them both.
class McsImportQuestions : public McsFileTest {
protected:
    void SetUp() override
    {
        McsFileTest::SetUp();
        Program("PROGA", "NEW1");
        Program("PROGB", "NEW2");
        path = scratch.File("progs.g1r").GetString();
        ASSERT_EQ(McsBackupToFile(P16(path).data()), 0);
        acc.Initialize();
        Program("PROGA", "OLD1");
        Program("PROGB", "OLD2");
    }
    static std::string Body(const char* name)
    {
        std::uint8_t* data = nullptr;
        std::uint32_t size = 0;
        if (McsPointerByName("system", name, &size, &data) != MCS_OK)
            return "";
        return std::string(reinterpret_cast<const char*>(data) + 16, 4);
    }
    std::string path;
};

TEST_F(McsImportQuestions, YesThenNoSkipsTheSecond)
{
    TestUi().ExpectOverwrite(OverwriteYes);
    TestUi().ExpectOverwrite(OverwriteNo);
    int keep = 0;
    EXPECT_EQ(McsFileImport(P16(path).data(), 1, &keep), MCS_IMPORT_SKIPPED);
    EXPECT_EQ(Body("PROGA"), "NEW1");
    EXPECT_EQ(Body("PROGB"), "OLD2");
    EXPECT_EQ(TestUi().Prompts().size(), 2u);
}

TEST_F(McsImportQuestions, YesToAllAsksOnce)
{
    TestUi().ExpectOverwrite(OverwriteYesToAll);
    int keep = 1;
    EXPECT_EQ(McsFileImport(P16(path).data(), 1, &keep), 0);
    EXPECT_EQ(keep, 0);
    EXPECT_EQ(Body("PROGA"), "NEW1");
    EXPECT_EQ(Body("PROGB"), "NEW2");
    EXPECT_EQ(TestUi().Prompts().size(), 1u);
}

TEST_F(McsImportQuestions, StopEndsTheImport)
{
    TestUi().ExpectOverwrite(-1);
    int keep = 1;
    EXPECT_EQ(McsFileImport(P16(path).data(), 1, &keep), MCS_IMPORT_STOPPED);
    EXPECT_EQ(Body("PROGA"), "OLD1");
    EXPECT_EQ(Body("PROGB"), "OLD2");
}

TEST_F(McsImportQuestions, WithoutAskingEverythingIsOverwritten)
{
    int keep = 1;
    EXPECT_EQ(McsFileImport(P16(path).data(), 0, &keep), 0);
    EXPECT_EQ(Body("PROGA"), "NEW1");
    EXPECT_EQ(Body("PROGB"), "NEW2");
    EXPECT_TRUE(TestUi().Prompts().empty());
}

// Corrupt files are refused whole: nothing of them reaches main memory.
TEST_F(McsFileTest, CorruptFilesImportNothing)
{
    Populate();
    const std::string path = scratch.File("good.g1r").GetString();
    ASSERT_EQ(McsBackupToFile(P16(path).data()), 0);
    const std::string good = ReadWholeFile(path.c_str());
    acc.Initialize();
    Program("KEEP", "SAME");
    const std::string before = Arena();

    auto headerSize = [](std::string f, std::uint32_t size) {
        StorageFileHeader h{};
        StorageFileHeader plain{};
        McsFileHeaderRead(reinterpret_cast<const std::uint8_t*>(f.data()), &plain);
        McsFileHeaderMake(McsFileHeaderCount(plain), &h, size);
        std::memcpy(f.data(), &h, sizeof h);
        return f;
    };
    auto withCount = [](std::string f, std::uint16_t count) {
        StorageFileHeader h{};
        McsFileHeaderMake(count, &h, static_cast<std::uint32_t>(f.size()));
        std::memcpy(f.data(), &h, sizeof h);
        return f;
    };
    std::string notebook = good;
    notebook[8] = static_cast<char>('I' ^ 0xFF);
    // The first item's size field (group at 32, its first item header at 52; size at 52 + 17).
    std::string longItem = good;
    longItem[52 + 17] = static_cast<char>(0x7F);
    std::string truncated = headerSize(good.substr(0, good.size() - 8), static_cast<std::uint32_t>(good.size() - 8));
    const struct {
        const char* what;
        std::string bytes;
        int result;
    } cases[] = {
        {"size one byte off", headerSize(good, static_cast<std::uint32_t>(good.size() + 1)), MCS_IMPORT_CORRUPT},
        {"notebook pack", notebook, MCS_IMPORT_NOT_MCS},
        {"too short", good.substr(0, 20), MCS_IMPORT_NOT_MCS},
        {"item past the end", longItem, MCS_IMPORT_CORRUPT},
        {"cut short", truncated, MCS_IMPORT_CORRUPT},
        {"count too high", withCount(good, 200), MCS_IMPORT_CORRUPT},
        {"count zero", withCount(good, 0), MCS_IMPORT_CORRUPT},
    };
    for (const auto& c : cases) {
        const std::string bad = scratch.File("bad.g1r").GetString();
        ASSERT_TRUE(WriteWholeFile(bad.c_str(), c.bytes.data(), c.bytes.size()));
        EXPECT_EQ(McsRestoreFromFile(P16(bad).data(), 0), c.result) << c.what;
        EXPECT_EQ(Arena(), before) << c.what;
    }
    // A missing file gives the open's code.
    EXPECT_EQ(McsRestoreFromFile(P16(scratch.File("none.g1r").GetString()).data(), 0), -16);
}

// A list whose header claims more elements than it holds is refused.
TEST_F(McsFileTest, InconsistentItemIsRefused)
{
    ASSERT_EQ(ListCreate(1, 1, 2), 0);
    const std::string path = scratch.File("list.g1r").GetString();
    ASSERT_EQ(McsBackupToFile(P16(path).data()), 0);
    std::string bytes = ReadWholeFile(path.c_str());
    const std::size_t at = bytes.find("1LIST1");
    ASSERT_NE(at, std::string::npos);
    // Data follows the 24-byte item header that begins 8 bytes before the item name.
    const std::size_t data = at - 8 + 24;
    bytes[data + 8] = static_cast<char>(0x7F); // the element count, big-endian
    bytes[data + 9] = static_cast<char>(0xFF);
    ASSERT_TRUE(WriteWholeFile(path.c_str(), bytes.data(), bytes.size()));
    acc.Initialize();
    const std::string before = Arena();
    EXPECT_EQ(McsRestoreFromFile(P16(path).data(), 0), MCS_IMPORT_CORRUPT);
    EXPECT_EQ(Arena(), before);
}

// A sheet's value cell that holds no value (a sign code that is none, an
// error cell with stray bytes past its number) comes in as Math ERROR, as the
// store reads it; the file's other cells and items come in as they are.
TEST_F(McsFileTest, SheetCellsThatHoldNoValueComeInAsMathError)
{
    const struct {
        const char* what;
        std::uint8_t cell[12];
    } cases[] = {
        {"no sign code", {0x41, 0x12, 0x89, 0x30, 0x00, 0x6D, 0x00, 0x00, 0x7F}},
        {"Ma ERROR with stray bytes", {0xF0, 0x03, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA}},
    };
    int k = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        acc.Initialize();
        char sheet[9] = "S1";
        complex_bcd five{}, seven{};
        IntToValue(5, &five.re);
        IntToValue(7, &seven.re);
        ASSERT_EQ(SheetSetValue(sheet, 1, 1, &five), 0);
        ASSERT_EQ(SheetSetValue(sheet, 1, 2, &seven), 0);
        const std::string path = scratch.File(("sheet" + std::to_string(++k) + ".g1r").c_str()).GetString();
        ASSERT_EQ(McsBackupToFile(P16(path).data()), 0);
        std::string bytes = ReadWholeFile(path.c_str());
        const std::size_t at = bytes.find(std::string(reinterpret_cast<const char*>(seven.re.b), 12));
        ASSERT_NE(at, std::string::npos);
        bytes.replace(at, 12, reinterpret_cast<const char*>(c.cell), 12);
        ASSERT_TRUE(WriteWholeFile(path.c_str(), bytes.data(), bytes.size()));

        acc.Initialize();
        ASSERT_EQ(McsRestoreFromFile(P16(path).data(), 0), 0);
        std::uint8_t* data = nullptr;
        std::uint32_t size = 0;
        ASSERT_EQ(McsPointerByName("@SSHEET", "S1", &size, &data), MCS_OK);
        oneside_bcd mathError{};
        MakeErrorValue(kErrMath, &mathError);
        const std::string item(reinterpret_cast<const char*>(data), size);
        EXPECT_NE(item.find(std::string(reinterpret_cast<const char*>(mathError.b), 12)), std::string::npos);
        EXPECT_EQ(item.find(std::string(reinterpret_cast<const char*>(c.cell), 12)), std::string::npos);
        oneside_bcd cell{};
        ASSERT_EQ(SheetReadValue(sheet, 1, 2, &cell, 0), 1);
        EXPECT_EQ(std::memcmp(&cell, &mathError, sizeof cell), 0);
        ASSERT_EQ(SheetReadValue(sheet, 1, 1, &cell, 0), 1);
        EXPECT_EQ(std::memcmp(&cell, &five.re, sizeof cell), 0);
    }
}

// A list's or a matrix's cell that holds no value (a sign code that is none,
// an error cell with stray bytes past its number) and a complex element whose
// imaginary cell holds none (the same error cell) come in as Math ERROR: a
// list value reads the item's cells directly, and every later copy of the
// element would carry its bytes. The other cells come in as they are.
TEST_F(McsFileTest, ListAndMatrixCellsThatHoldNoValueComeInAsMathError)
{
    const std::uint8_t noSignCode[12] = {0x41, 0x12, 0x89, 0x30, 0x00, 0x6D, 0x00, 0x00, 0x7F};
    const std::uint8_t signCodeSeven[12] = {0x71, 0x02, 0x50};
    const std::uint8_t strayError[12] = {0xF0, 0x03, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA};
    const auto value = [](int n) {
        complex_bcd v{};
        IntToValue(n, &v.re);
        return v;
    };
    const auto cellOf = [](const complex_bcd& v) { return std::string(reinterpret_cast<const char*>(v.re.b), 12); };
    ASSERT_EQ(ListCreate(1, 1, 4), 0);
    for (int i = 1; i <= 4; ++i) {
        const complex_bcd v = value(10 + i);
        ASSERT_EQ(ListSetElement(1, 1, i, &v), 0);
    }
    ASSERT_EQ(MatCreate(1, 2, 2), 0);
    for (int k = 0; k < 4; ++k) {
        const complex_bcd v = value(20 + k);
        ASSERT_EQ(MatSetElement(1, 1 + k / 2, 1 + k % 2, &v), 0);
    }
    complex_bcd complexValue = value(31);
    complexValue.re.b[0] |= kValueComplexFlag;
    IntToValue(39, &complexValue.im);
    ASSERT_EQ(ListCreate(1, 2, 2), 0);
    ASSERT_EQ(ListSetElement(1, 2, 1, &complexValue), 0);
    const complex_bcd thirtyTwo = value(32);
    ASSERT_EQ(ListSetElement(1, 2, 2, &thirtyTwo), 0);

    const std::string path = scratch.File("arrays.g1r").GetString();
    ASSERT_EQ(McsBackupToFile(P16(path).data()), 0);
    std::string bytes = ReadWholeFile(path.c_str());
    const auto replace = [&](const complex_bcd& v, const std::uint8_t* cell, bool imaginary) {
        const std::string old =
            imaginary ? std::string(reinterpret_cast<const char*>(v.im.b), 12) : cellOf(v);
        const std::size_t at = bytes.find(old);
        ASSERT_NE(at, std::string::npos);
        ASSERT_EQ(bytes.find(old, at + 1), std::string::npos);
        bytes.replace(at, 12, reinterpret_cast<const char*>(cell), 12);
    };
    replace(value(12), signCodeSeven, false);
    replace(value(13), noSignCode, false);
    replace(value(14), strayError, false);
    replace(value(23), noSignCode, false);
    replace(complexValue, strayError, true);
    ASSERT_TRUE(WriteWholeFile(path.c_str(), bytes.data(), bytes.size()));

    acc.Initialize();
    ASSERT_EQ(McsRestoreFromFile(P16(path).data(), 0), 0);
    complex_bcd mathError{};
    MakeErrorResult(kErrMath, &mathError);
    const auto same = [](const complex_bcd& a, const complex_bcd& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    complex_bcd got{};
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(ListGetElement(1, 1, i, &got), 0);
        EXPECT_TRUE(same(got, i == 1 ? value(11) : mathError));
    }
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(20 + k);
        ASSERT_EQ(MatGetElement(1, 1 + k / 2, 1 + k % 2, &got), 0);
        EXPECT_TRUE(same(got, k == 3 ? mathError : value(20 + k)));
    }
    ASSERT_EQ(ListGetElement(1, 2, 1, &got), 0);
    EXPECT_TRUE(same(got, mathError));
    ASSERT_EQ(ListGetElement(1, 2, 2, &got), 0);
    EXPECT_TRUE(same(got, thirtyTwo));
    // The items themselves hold whole cells: a list value reads them directly.
    const std::string memory = Arena();
    EXPECT_EQ(memory.find(std::string(reinterpret_cast<const char*>(strayError), 12)), std::string::npos);
    EXPECT_EQ(memory.find(std::string(reinterpret_cast<const char*>(noSignCode), 12)), std::string::npos);
    EXPECT_EQ(memory.find(std::string(reinterpret_cast<const char*>(signCodeSeven), 12)), std::string::npos);
}

// An error value is a sound element of a real list or matrix: its first byte
// (F0) has bit 7 set, but it asks for no imaginary cells, so the backup and
// the export take the item as it is and the import brings the error cell back
// whole (F0, its number, ten zero bytes), real items without imaginary cells.
TEST_F(McsFileTest, ErrorValuesInListsAndMatricesAreBackedUpWhole)
{
    const auto value = [](int n) {
        complex_bcd v{};
        IntToValue(n, &v.re);
        return v;
    };
    const auto error = [](unsigned code) {
        complex_bcd v{};
        MakeErrorResult(code, &v);
        return v;
    };
    const complex_bcd list[] = {value(11), error(kErrMath), value(13)};
    const complex_bcd matrix[] = {error(kErrDimension), value(21), value(22), error(kErrOverflow)};
    complex_bcd complexValue = value(31);
    complexValue.re.b[0] |= kValueComplexFlag;
    IntToValue(39, &complexValue.im);
    const complex_bcd complexList[] = {complexValue, error(kErrArgument)};
    ASSERT_EQ(ListCreate(1, 1, 3), 0);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(ListSetElement(1, 1, i + 1, &list[i]), 0);
    ASSERT_EQ(MatCreate(1, 2, 2), 0);
    for (int k = 0; k < 4; ++k)
        ASSERT_EQ(MatSetElement(1, 1 + k / 2, 1 + k % 2, &matrix[k]), 0);
    ASSERT_EQ(ListCreate(1, 2, 2), 0);
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(ListSetElement(1, 2, i + 1, &complexList[i]), 0);

    const std::string path = scratch.File("errors.g1r").GetString();
    ASSERT_EQ(McsBackupToFile(P16(path).data()), 0);
    const std::string exported = scratch.File("export.g1r").GetString();
    ASSERT_EQ(acc.McsExport(exported.c_str(), 0), 0);
    const std::string first = ReadWholeFile(path.c_str());

    for (const std::string& file : {path, exported}) {
        SCOPED_TRACE(file);
        acc.Initialize();
        ASSERT_EQ(McsRestoreFromFile(P16(file).data(), 0), 0);
        const auto same = [](const complex_bcd& a, const complex_bcd& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
        complex_bcd got{};
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(ListGetElement(1, 1, i + 1, &got), 0);
            EXPECT_TRUE(same(got, list[i])) << "list element " << i + 1;
        }
        for (int k = 0; k < 4; ++k) {
            ASSERT_EQ(MatGetElement(1, 1 + k / 2, 1 + k % 2, &got), 0);
            EXPECT_TRUE(same(got, matrix[k])) << "matrix element " << k;
        }
        for (int i = 0; i < 2; ++i) {
            ASSERT_EQ(ListGetElement(1, 2, i + 1, &got), 0);
            EXPECT_TRUE(same(got, complexList[i])) << "complex list element " << i + 1;
        }
        // The items hold the error cells whole, the real ones no imaginary cells.
        const std::uint8_t mathError[12] = {0xF0, kErrMath};
        std::uint8_t* data = nullptr;
        std::uint32_t size = 0;
        ASSERT_EQ(McsPointerByKind(MCS_KIND_LIST, "1LIST1", &size, &data), MCS_OK);
        ASSERT_EQ(size, 16u + 3 * 12);
        EXPECT_EQ(std::memcmp(data + 16 + 12, mathError, 12), 0);
        ASSERT_EQ(McsPointerByKind(MCS_KIND_MATRIX, "MAT_A", &size, &data), MCS_OK);
        EXPECT_EQ(size, 16u + 4 * 12);
    }
    const std::string second = scratch.File("again.g1r").GetString();
    acc.Initialize();
    ASSERT_EQ(McsRestoreFromFile(P16(path).data(), 0), 0);
    ASSERT_EQ(McsBackupToFile(P16(second).data()), 0);
    EXPECT_EQ(ReadWholeFile(second.c_str()), first);
}

// An item of main memory that does not fit its layout would make the whole
// file unimportable: the backup and the export refuse it before touching the
// file, so an older backup at the path stays.
TEST_F(McsFileTest, WritersRefuseAnItemTheImporterWouldRefuse)
{
    Populate();
    const std::string path = scratch.File("mem.g1r").GetString();
    ASSERT_EQ(McsBackupToFile(P16(path).data()), 0);
    const std::string good = ReadWholeFile(path.c_str());

    std::uint32_t size = 0;
    std::uint8_t* data = nullptr;
    ASSERT_EQ(McsPointerByKind(MCS_KIND_LIST, "1LIST2", &size, &data), MCS_OK);
    ASSERT_GE(size, 12u);
    const std::string list(reinterpret_cast<const char*>(data), size);
    data[8] = 0xFF; // the element count claims far more than the item holds
    data[9] = 0x7F;
    EXPECT_EQ(McsBackupToFile(P16(path).data()), MCS_EXPORT_UNSOUND_ITEM);
    EXPECT_EQ(ReadWholeFile(path.c_str()), good);
    const std::string exported = scratch.File("export.g1r").GetString();
    EXPECT_EQ(acc.McsExport(exported.c_str(), 0), MCS_EXPORT_UNSOUND_ITEM);
    EXPECT_TRUE(ReadWholeFile(exported.c_str()).empty());

    // Mended, the same memory is written and imported back.
    std::memcpy(data, list.data(), size);
    ASSERT_EQ(acc.McsExport(exported.c_str(), 0), 0);
    acc.Initialize();
    EXPECT_EQ(McsRestoreFromFile(P16(exported).data(), 0), 0);
    EXPECT_EQ(ListGetSize(1, 2), 3);
}

// A graph memory travels with the graph functions it saved; importing it over
// an existing one asks once for the group, and Yes replaces the whole group.
TEST_F(McsFileTest, GraphMemoryRoundTripAsksForTheGroup)
{
    const TokByte x2[] = {'X', 0};
    ASSERT_EQ(acc.SetGraphFunctionPoint(1, reinterpret_cast<const char*>(x2), 2, 0, 0, 0), 0);
    ASSERT_EQ(GMemStore(4), 0);
    std::uint32_t size = 0;
    std::uint8_t* data = nullptr;
    ASSERT_EQ(McsPointerByName("@GRAPH", "GMEM4", &size, &data), MCS_OK);
    const std::string saved(reinterpret_cast<const char*>(data), size);
    const std::string path = scratch.File("gmem.g1r").GetString();
    ASSERT_EQ(McsBackupToFile(P16(path).data()), 0);

    const TokByte y[] = {'Y', 0};
    ASSERT_EQ(acc.SetGraphFunctionPoint(1, reinterpret_cast<const char*>(y), 1, 0, 0, 0), 0);
    ASSERT_EQ(GMemStore(4), 0);
    TestUi().ExpectOverwrite(OverwriteYes);
    int keep = 1;
    EXPECT_EQ(McsFileImport(P16(path).data(), 1, &keep), 0);
    ASSERT_EQ(TestUi().Prompts().size(), 1u);
    EXPECT_NE(std::string(TestUi().Prompts()[0].text.GetString()).find("G-MEM 4"), std::string::npos);
    ASSERT_EQ(McsPointerByName("@GRAPH", "GMEM4", &size, &data), MCS_OK);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), size), saved);
    std::uint32_t length = 0;
    EXPECT_EQ(std::string(acc.GetGraphFunctionPoint(1, &length)), "X");
}

// Letter and setup blocks of another size: at most 696 and 100 bytes are
// taken, and a shorter letter block sets the letters it holds.
TEST_F(McsFileTest, GlobalBlocksOfAnotherSizeAreBounded)
{
    std::string letters(720, '\0');
    letters[0] = 0x10;
    letters[1] = 0x42;               // A
    letters[28 * 24 + 1] = 0x43;     // Ans
    letters[700] = 0x55;             // past the block
    std::string setup(104, '\x02');
    const std::string path = scratch.File("globals.g1m").GetString();
    std::string file = MakeFile({{"ALPHA MEM", {{"$GLOBAL", "ALPHAMEM", 0, letters}}},
                                 {"SETUP", {{"$GLOBAL", "SETUP", 0, setup}}}});
    ASSERT_TRUE(WriteWholeFile(path.c_str(), file.data(), file.size()));
    ASSERT_EQ(McsRestoreFromFile(P16(path).data(), 0), 0);
    complex_bcd v{};
    acc.GetAlpha('A', &v);
    EXPECT_EQ(v.re.b[1], 0x42);
    acc.GetAlpha(0xC0, &v);
    EXPECT_EQ(v.re.b[1], 0x43);
    EXPECT_EQ(SetupGet(99), 2);

    std::string shortLetters(48, '\0');
    shortLetters[1] = 0x21;
    shortLetters[25] = 0x22;
    file = MakeFile({{"ALPHA MEM", {{"$GLOBAL", "ALPHAMEM", 0, shortLetters}}}});
    ASSERT_TRUE(WriteWholeFile(path.c_str(), file.data(), file.size()));
    ASSERT_EQ(McsRestoreFromFile(P16(path).data(), 0), 0);
    acc.GetAlpha('B', &v);
    EXPECT_EQ(v.re.b[1], 0x22);
    acc.GetAlpha(0xC0, &v);
    EXPECT_EQ(v.re.b[1], 0x43); // beyond the short block: kept
}

// A letter that holds no value (an error cell with stray bytes past its
// number, a sign code that is none, a complex value whose imaginary cell holds
// none) comes in as Math ERROR, as list and sheet cells do: a letter is read
// directly, and every later result would carry its bytes. Sound values, error
// values among them, come in as they are; so do letters another program puts.
TEST_F(McsFileTest, LettersThatHoldNoValueComeInAsMathError)
{
    const std::uint8_t strayError[12] = {0xF0, 0x03, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA};
    const std::uint8_t signCodeSeven[12] = {0x71, 0x02, 0x50};
    const std::uint8_t complexOne[12] = {0x90, 0x01};
    const std::uint8_t fortyTwo[12] = {0x10, 0x42};
    const std::uint8_t mathErrorCell[12] = {0xF0, std::uint8_t(kErrMath)};
    std::string letters(696, '\0');
    const auto put = [&](int letter, int part, const std::uint8_t* cell) {
        letters.replace(std::size_t(letter * 24 + part * 12), 12, reinterpret_cast<const char*>(cell), 12);
    };
    put(0, 0, strayError);                                   // A
    put(1, 0, signCodeSeven);                                // B
    put(2, 0, complexOne), put(2, 1, strayError);            // C
    put(3, 0, fortyTwo);                                     // D
    put(4, 0, mathErrorCell);                                // E
    put(5, 0, complexOne), put(5, 1, fortyTwo);              // F
    const std::string path = scratch.File("letters.g1m").GetString();
    const std::string file = MakeFile({{"ALPHA MEM", {{"$GLOBAL", "ALPHAMEM", 0, letters}}}});
    ASSERT_TRUE(WriteWholeFile(path.c_str(), file.data(), file.size()));
    ASSERT_EQ(McsRestoreFromFile(P16(path).data(), 0), 0);

    complex_bcd mathError{};
    MakeErrorResult(kErrMath, &mathError);
    const auto letterBytes = [&](unsigned letter) {
        complex_bcd v{};
        acc.GetAlpha(int(letter), &v);
        return std::string(reinterpret_cast<const char*>(&v), sizeof v);
    };
    const std::string error(reinterpret_cast<const char*>(&mathError), sizeof mathError);
    EXPECT_EQ(letterBytes('A'), error);
    EXPECT_EQ(letterBytes('B'), error);
    EXPECT_EQ(letterBytes('C'), error);
    EXPECT_EQ(letterBytes('D'), letters.substr(3 * 24, 24));
    EXPECT_EQ(letterBytes('E'), letters.substr(4 * 24, 24));
    EXPECT_EQ(letterBytes('F'), letters.substr(5 * 24, 24));

    // Put by another program, one letter or the whole block.
    std::string value = letters.substr(0, 24);
    ASSERT_EQ(acc.McsPut(kMcsAccLetters, "", "G", 24, value.data()), 0);
    EXPECT_EQ(letterBytes('G'), error);
    ASSERT_EQ(acc.McsPut(kMcsAccLetters, "", "", std::uint32_t(letters.size()), letters.data()), 0);
    EXPECT_EQ(letterBytes('B'), error);
    EXPECT_EQ(letterBytes('D'), letters.substr(3 * 24, 24));
}

// Items of a size the arena cannot hold, or without a name, make the file corrupt.
TEST_F(McsFileTest, ItemsTheArenaCannotHoldAreRefused)
{
    const std::string path = scratch.File("odd.g1m").GetString();
    const struct {
        const char* what;
        FileItemPlan item;
    } cases[] = {
        {"size not a multiple of 4", {"main", "X", 0xFE, std::string(6, 'a')}},
        {"empty item name", {"main", "", 0xFE, std::string(8, 'a')}},
        {"empty folder", {"", "X", 0xFE, std::string(8, 'a')}},
    };
    const std::string before = Arena();
    for (const auto& c : cases) {
        const std::string file = MakeFile({{"@X", {c.item}}});
        ASSERT_TRUE(WriteWholeFile(path.c_str(), file.data(), file.size()));
        EXPECT_EQ(McsRestoreFromFile(P16(path).data(), 0), MCS_IMPORT_CORRUPT) << c.what;
        EXPECT_EQ(Arena(), before) << c.what;
    }
    // The same item in a sound form is taken.
    const std::string file = MakeFile({{"@X", {{"USERF", "X", 0xFE, std::string(8, 'a')}}}});
    ASSERT_TRUE(WriteWholeFile(path.c_str(), file.data(), file.size()));
    EXPECT_EQ(McsRestoreFromFile(P16(path).data(), 0), 0);
    std::uint32_t size = 0;
    EXPECT_EQ(acc.McsPointer(kMcsAccByName, "USERF", "X", &size, nullptr), 0);
    EXPECT_EQ(size, 8u);
}

TEST_F(McsFileTest, ClassImportOfAMissingFileShowsTheMessage)
{
    TestUi().ExpectMessage();
    EXPECT_EQ(acc.McsImport(scratch.File("missing.g1m").GetString(), 1), -16);
    ASSERT_FALSE(TestUi().Prompts().empty());
}

TEST_F(McsFileTest, ListingWalkOfAnEmptyMemory)
{
    tagCMNMCSINFO info{};
    std::vector<std::string> letters;
    std::vector<std::string> setups;
    for (int r = acc.GetMcsListInfo(&info, 1); r == 1; r = acc.GetMcsListInfo(&info, 0)) {
        if (info.infoClass == 2) {
            setups.push_back(info.folder);
            EXPECT_EQ(info.item[0], '\0');
            int number = 0;
            CMcsAccHw517::SetupIndexByName(info.folder, &number);
            EXPECT_EQ(info.value, static_cast<std::uint8_t>(SetupGet(number)));
        } else {
            letters.push_back(info.item);
            const std::uint32_t size = info.size;
            EXPECT_EQ(size, 24u);
            const int index = AlphaIndex(static_cast<std::uint8_t>(info.item[0]));
            EXPECT_EQ(CMcsAccHw517::InfoData(&info), reinterpret_cast<std::uint8_t*>(&AlphaMemory[index]));
        }
    }
    acc.GetMcsListInfoClose();
    ASSERT_EQ(letters.size(), 29u);
    EXPECT_EQ(letters[0], "A");
    EXPECT_EQ(letters[25], "Z");
    EXPECT_EQ(static_cast<std::uint8_t>(letters[26][0]), 0xCD);
    EXPECT_EQ(static_cast<std::uint8_t>(letters[27][0]), 0xCE);
    EXPECT_EQ(static_cast<std::uint8_t>(letters[28][0]), 0xC0);
    ASSERT_EQ(setups.size(), 36u);
    EXPECT_EQ(setups.front(), "Angle");
    EXPECT_EQ(setups.back(), "Recur Type");
    EXPECT_EQ(acc.GetMcsListInfo(&info, 0), -1);
}

TEST_F(McsFileTest, ListingWalkListsItemsOnce)
{
    Program("PROGA", "A");
    ASSERT_EQ(MatCreate(2, 1, 1), 0);
    tagCMNMCSINFO info{};
    int programs = 0;
    int matrices = 0;
    int total = 0;
    for (int r = acc.GetMcsListInfo(&info, 1); r == 1; r = acc.GetMcsListInfo(&info, 0)) {
        ++total;
        programs += std::strcmp(info.item, "PROGA") == 0;
        matrices += std::strcmp(info.item, "MAT_B") == 0;
    }
    EXPECT_EQ(programs, 1);
    EXPECT_EQ(matrices, 1);
    EXPECT_EQ(total, 29 + 36 + 2);
}

} // namespace

TEST_F(McsFileTest, FailedExportKeepsTheOldFileAndReplacingKeepsLinksAndModes)
{
    ASSERT_EQ(::mkdir(scratch.File("real").GetString(), 0700), 0);
    const std::string path = scratch.File("real/mem.g1r").GetString();
    const std::string link = scratch.File("link.g1r").GetString();
    ASSERT_EQ(::symlink("real/mem.g1r", link.c_str()), 0);
    const complex_bcd v{};
    acc.SetAlpha('A', &v);
    ASSERT_EQ(acc.McsExport(link.c_str(), 0), 0);
    const std::string first = ReadWholeFile(path.c_str());
    ASSERT_FALSE(first.empty());
    struct stat st {};
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was replaced by a file";

    // Saved again through the link with a change: the mode is kept, the link stays.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    acc.SetSetup("Angle", 1);
    ASSERT_EQ(acc.McsExport(link.c_str(), 0), 0);
    const std::string second = ReadWholeFile(path.c_str());
    EXPECT_NE(second, first);
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode_t(0640));
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));

    // A file that may not be written is left as it was.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    acc.SetAlpha('C', &v);
    EXPECT_NE(acc.McsExport(path.c_str(), 0), 0);
    EXPECT_EQ(ReadWholeFile(path.c_str()), second);

    // The writer itself refuses: a path at the end of what the file layer takes leaves no room for
    // the file written beside it. The old file stays byte for byte, and nothing is left beside it.
    std::string deep = scratch.Path().GetString();
    while (deep.size() < kFsHostPathMax - 20) {
        deep += "/dddddddd";
        ASSERT_EQ(::mkdir(deep.c_str(), 0700), 0);
    }
    const std::string longPath = deep + "/" + std::string(kFsHostPathMax - deep.size() - 1, 'm');
    ASSERT_EQ(longPath.size(), std::size_t(kFsHostPathMax));
    ASSERT_TRUE(WriteWholeFile(longPath.c_str(), first.data(), first.size()));
    EXPECT_NE(acc.McsExport(longPath.c_str(), 0), 0);
    EXPECT_EQ(ReadWholeFile(longPath.c_str()), first);
    std::vector<std::string> left;
    if (DIR* dir = ::opendir(deep.c_str())) {
        while (const dirent* entry = ::readdir(dir))
            if (entry->d_name[0] != '.' || std::strncmp(entry->d_name, ".kes-", 5) == 0)
                left.push_back(entry->d_name);
        ::closedir(dir);
    }
    EXPECT_EQ(left, std::vector<std::string>{longPath.substr(deep.size() + 1)});
}

}  // namespace mcs_file_test
