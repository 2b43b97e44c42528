// The CSV import: the generation-5 records, the pseudo link's delivery, both imports end to end,
// and the dialogs' rules (CSV open dialog, folder chooser).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "calcsys/memory/McsAccHw517.h"
#include "csv/CsvCellReader.h"
#include "csv/CsvImport.h"
#include "csv/CsvPaths.h"
#include "data/KesObjList.h"
#include "data/KesmoObject.h"
#include "data/KesmoOlderObject.h"
#include "data/ObListEx.h"
#include "data/gen7/KesmoObject7.h"
#include "platform/Collections.h"
#include "tests/csv/CsvTestUi.h"
#include "tests/support/ScratchFolder.h"

namespace csv_import_test {

namespace {

// Passes the text through a real file, because the reader takes a path. Rows are capped at 255,
// the width at maxColumns, and rows and columns come back as the shape the reader counted. The
// text ends at its first NUL, since its length comes from strlen.
std::vector<oneside_bcd> Cells(const char* text, int maxColumns, int& rows, int& columns)
{
    ScratchFolder scratch;
    const CString path = scratch.File("t.csv");
    // EXPECT rather than ASSERT: googletest's ASSERT macros return without a value, which does not
    // compile in a function that returns something.
    EXPECT_TRUE(WriteWholeFile(path, text, std::strlen(text)));
    std::vector<oneside_bcd> cells;
    EXPECT_EQ(ReadCsvCells(path, cells, rows, columns, maxColumns, 255), 1);
    return cells;
}

// Copies raw bytes into a string, so NUL and 0xFF bytes take part in the comparison. Nothing
// checks the range here: from + count must lie within v.
std::string Bytes(const std::vector<std::uint8_t>& v, std::size_t from, std::size_t count)
{
    return std::string(reinterpret_cast<const char*>(v.data()) + from, count);
}

// Builds one scripted dialog answer. Kind 1 is a matrix, 2 a list, 3 a list file and 4 a sheet,
// which is the one that goes by sheetName. The entry counts from zero: kind 1 with entry 2 ends up
// as MAT_C.
CsvOpenAnswer Choice(const CString& path, int kind, int entry, const char* sheet = "")
{
    CsvOpenAnswer answer;
    answer.path = path;
    answer.kind = kind;
    answer.entry = entry;
    answer.sheetName = sheet;
    return answer;
}

class CsvImportTest : public ::testing::Test {
protected:
    // Googletest calls this after the test body even when a failed ASSERT left it early, so the
    // dialog script is checked in that case too.
    void TearDown() override { ui.VerifyCsv(); }
    // Each call writes the same in.csv, so a second Put replaces the text while the path from the
    // first call stays valid. Tests use this by ignoring the later return value.
    CString Put(const char* text)
    {
        const CString path = scratch.File("in.csv");
        EXPECT_TRUE(WriteWholeFile(path, text, std::strlen(text)));
        return path;
    }
    CsvTestUi ui;
    ScratchFolder scratch;
};

// Lists "group:item" names depth first: an object's own items, then those of its children, in list
// order. The list must not be null, and its elements are cast to CKesmoObject without a check.
std::vector<CString> ItemNames(CObList* list)
{
    std::vector<CString> names;
    for (POSITION p = list->GetHeadPosition(); p;) {
        auto* object = static_cast<CKesmoObject*>(list->GetNext(p));
        for (int i = 0; i < object->GetItemCount(); ++i)
            names.push_back(object->GetGroupName() + ":" + object->GetItemName(i));
        if (object->GetChildCount() > 0)
            for (const CString& n : ItemNames(object->GetChildList()))
                names.push_back(n);
    }
    return names;
}

} // namespace

TEST(CsvImportRecords, HeadersAndBodiesOfListsAndMatrices)
{
    int rows, columns;
    // A bare carriage return ends a row here, so the last one makes an empty fourth row. The
    // reader counts it, but the records built below hold three rows.
    const std::vector<oneside_bcd> cells = Cells("1,2\r3,4\r5,6\r\r", 255, rows, columns);
    EXPECT_EQ(rows, 4);
    CCsvRecords records;
    // The middle one of the three numbers becomes the number after LIST: 3 gives 1LIST3, and 1 in
    // the next call gives 2LIST1. The closing flag decides whether the header also names a file,
    // FILE02 in the second call.
    ASSERT_EQ(CsvToListRecord(records, cells, rows, columns, 1, 3, 1, false), 1);
    ASSERT_EQ(CsvToListRecord(records, cells, rows, columns, 2, 1, 2, true), 1);
    ASSERT_EQ(CsvToMatrixRecord(records, cells, rows, columns, 4), 1);

    const auto& list = records.Header(0);
    ASSERT_EQ(list.size(), 38u);
    EXPECT_EQ(Bytes(list, 0, 4), "MCS1");
    EXPECT_EQ(list[4], 0);
    // The body length is stored high byte first: 3 elements of 9 bytes plus a 14-byte prefix make
    // 41, or 0x29. The explicit length 4 is needed because the literal starts with NUL and would
    // otherwise give an empty string.
    EXPECT_EQ(Bytes(list, 5, 4), std::string("\0\0\0\x29", 4)); // 3 x 9 + 14
    // Byte 9 tells the record types apart: 5 for a list, 6 for the matrix further down.
    EXPECT_EQ(list[9], 5);
    // Names fill eight bytes, with 0xFF after the last character.
    EXPECT_EQ(Bytes(list, 10, 8), std::string("1LIST3\xFF\xFF"));
    // Without the file flag the rest of the header stays 0xFF. With it, the file name takes the
    // first eight of these bytes.
    EXPECT_EQ(Bytes(list, 18, 20), std::string(20, '\xFF'));
    const auto& body = records.Body(0);
    ASSERT_EQ(body.size(), 41u);
    // The element count sits in byte 8 of the prefix, and the first element starts at byte 14.
    EXPECT_EQ(Bytes(body, 0, 14), std::string("\0\0\0\0\0\0\0\0\x03\0\0\0\0\0", 14));
    // The number 1 as half-bytes: sign code 1, exponent 00, first digit 1, which pack into 0x10
    // 0x01.
    EXPECT_EQ(body[14], 0x10);
    EXPECT_EQ(body[15], 0x01);

    const auto& member = records.Header(1);
    EXPECT_EQ(Bytes(member, 10, 8), std::string("2LIST1\xFF\xFF"));
    EXPECT_EQ(Bytes(member, 18, 8), std::string("FILE02\xFF\xFF"));

    const auto& matrix = records.Header(2);
    EXPECT_EQ(matrix[9], 6);
    EXPECT_EQ(Bytes(matrix, 10, 8), std::string("MAT_D\xFF\xFF\xFF"));
    const auto& matrixBody = records.Body(2);
    ASSERT_EQ(matrixBody.size(), 3u * 2 * 9 + 16);
    // A matrix prefix is 16 bytes long, with the rows in byte 8 and the columns in byte 10.
    EXPECT_EQ(Bytes(matrixBody, 0, 16), std::string("\0\0\0\0\0\0\0\0\x03\0\x02\0\0\0\0\0", 16));
    // Cells run row by row, so index 5 is row 3, column 2, the number 6. Its second byte joins the
    // last exponent digit 0 with the first digit 6.
    EXPECT_EQ(matrixBody[16 + 9 * 5 + 1], 0x06);
}

// A hole counts as an error only where numbers follow it: to its right in the matrix, below it in
// the list. Cells without a single number are a separate outcome, 2, and show no message.
TEST(CsvImportRecords, EmptyCellsInsideTheUsedAreaAreErrors)
{
    int rows, columns;
    std::vector<oneside_bcd> cells = Cells("1,,3\r4,5,6\r", 255, rows, columns);
    CCsvRecords records;
    TestUi().ExpectMessage();
    EXPECT_EQ(CsvToMatrixRecord(records, cells, rows, columns, 1), 0);
    EXPECT_EQ(std::string(TestUi().MessageTexts().back()), "CSV error in row 1, column 2: the cell is empty inside the table.");
    cells = Cells("1\r\r3\r", 255, rows, columns);
    TestUi().ExpectMessage();
    EXPECT_EQ(CsvToListRecord(records, cells, rows, columns, 1, 1, 1, false), 0);
    EXPECT_EQ(std::string(TestUi().MessageTexts().back()), "CSV error in row 2: the row holds no number inside the list.");
    cells = Cells("\r,\r", 255, rows, columns);
    EXPECT_EQ(CsvToMatrixRecord(records, cells, rows, columns, 1), 2);
    // The same records object went through all three calls, so this also shows that the two failed
    // conversions left no partial record behind.
    EXPECT_EQ(records.GetCount(), 0);
}

TEST_F(CsvImportTest, Generation5MatrixAndListFileImports)
{
    const CString path = Put("1,2\r\n3,4\r\n5,6\r\n\r\n");
    // The answer has to be queued before the import, because the dialog opens inside
    // GetObListFromCSV.
    ui.ExpectCsvOpen({Choice(path, 1, 0)});
    CObList* list = GetObListFromCSV();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ItemNames(list), (std::vector<CString>{"Matrix:MAT_A"}));
    // What a CSV load brings into a catalog is named as the catalog's save holds it.
    EXPECT_TRUE(EveryItemHasHoldableName(list));
    auto* matrix = static_cast<CKesmoObject*>(list->GetHead());
    int length = 0, mustFree = 0;
    // GetRecord reports through mustFree whether the caller has to release the buffer, so it is
    // freed only when that is set, and before the list is destroyed.
    BYTE* record = matrix->GetRecord(0, length, &mustFree);
    ASSERT_NE(record, nullptr);
    // Same offsets as in the matrix body: rows in byte 8, columns in byte 10. The blank fourth
    // line of the file does not count as a row.
    EXPECT_EQ(record[8], 3);
    EXPECT_EQ(record[10], 2);
    if (mustFree)
        CKesmoObject::FreeBuffer(record);
    DestroyKesObjList(list);

    // Columns 1 and 3 give lists 1 and 3; of 30 columns only 20 are read, which is said.
    std::string wide;
    // Builds one row of 30 fields, "7,,7,7" and so on, in which only column 2 is empty.
    for (int c = 1; c <= 30; ++c)
        wide += (c > 1 ? "," : "") + std::string(c == 2 ? "" : "7");
    Put(wide.c_str());
    ui.ExpectCsvOpen({Choice(path, 3, 1)});
    ui.ExpectMessage();
    list = GetObListFromCSV();
    ASSERT_NE(list, nullptr);
    ASSERT_FALSE(ui.MessageTexts().empty());
    EXPECT_EQ(std::string(ui.MessageTexts().back()), "Only the first 20 columns were loaded; 10 columns were left out.");
    const std::vector<CString> names = ItemNames(list);
    // Of the 20 columns read, the empty second one yields no list, which leaves 19.
    EXPECT_EQ(names.size(), 19u);
    EXPECT_TRUE(EveryItemHasHoldableName(list));
    DestroyKesObjList(list);

    // Cancel and an empty target give nothing.
    ui.ExpectCsvOpen({});
    EXPECT_EQ(GetObListFromCSV(), nullptr);
    // The file still holds the wide row, so this null does not come from an empty file. Kind 4
    // brings a sheet only in the generation 7 import.
    ui.ExpectCsvOpen({Choice(path, 4, 0, "S")});
    EXPECT_EQ(GetObListFromCSV(), nullptr);
}

TEST_F(CsvImportTest, Generation7ImportsWriteTheImage)
{
    const CString path = Put("1,2\r3,4\r5,6\r\r");
    ui.ExpectCsvOpen({Choice(path, 1, 2)});
    CObListEx* list = GetObListFromCSV7();
    ASSERT_NE(list, nullptr);
    int rows = 0, columns = 0;
    // GetMatSize returns 0 on success, unlike GetSpreadSheet below, where 0 means that the cell is
    // not held.
    EXPECT_EQ(CKesmoObject7::McsImageAccess()->GetMatSize("MAT_C", &rows, &columns), 0);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(columns, 2);
    DestroyKesObjList(list);

    // A sheet with holes holds only its filled cells.
    Put("1,,3\r,5\r");
    // The name is typed in lower case, but the sheet is looked up as AB~1: it is stored in
    // capitals.
    ui.ExpectCsvOpen({Choice(path, 4, 0, "ab~1")});
    list = GetObListFromCSV7();
    ASSERT_NE(list, nullptr);
    CMcsAccHw517* image = CKesmoObject7::McsImageAccess();
    complex_bcd cell{};
    EXPECT_NE(image->GetSpreadSheet("AB~1", 1, 1, &cell), 0);
    EXPECT_EQ(image->GetSpreadSheet("AB~1", 1, 2, &cell), 0);
    EXPECT_NE(image->GetSpreadSheet("AB~1", 2, 2, &cell), 0);
    DestroyKesObjList(list);

    // A list file reads 26 of 30 columns and says so.
    std::string wide;
    for (int c = 1; c <= 30; ++c)
        wide += (c > 1 ? "," : "") + std::string("7");
    Put(wide.c_str());
    ui.ExpectCsvOpen({Choice(path, 3, 0)});
    ui.ExpectMessage();
    list = GetObListFromCSV7();
    ASSERT_NE(list, nullptr);
    ASSERT_FALSE(ui.MessageTexts().empty());
    EXPECT_EQ(std::string(ui.MessageTexts().back()), "Only the first 26 columns were loaded; 4 columns were left out.");
    // Each column becomes its own list, numbered by its column. The file has a single row, so list
    // 26 has one element. For a list that does not exist the test accepts zero or a negative size.
    EXPECT_EQ(image->GetListSize("1LIST26"), 1);
    EXPECT_LE(image->GetListSize("1LIST27"), 0);
    DestroyKesObjList(list);
}

TEST_F(CsvImportTest, TheCsvOpenDialogStartsWithListsAndChecksTheSheetName)
{
    CSV_Target target;
    target.lists = 20;
    target.matrices = 26;
    target.listFiles = 6;
    CString path;
    ui.ExpectCsvOpen({Choice("/x/a.csv", 1, 3)});
    ASSERT_EQ(AskCsvFileToRead(path, &target), 1);
    EXPECT_EQ(target.kind, 1);
    // The dialog's entry counts from zero and the target's number from one, so entry 3 becomes
    // number 4.
    EXPECT_EQ(target.number, 4);
    ui.ExpectMessage();
    // Both answers serve a single call: AB-1 is refused with a message, the dialog goes on, and
    // ab~1 is accepted and put in capitals.
    ui.ExpectCsvOpen({Choice("/x/a.csv", 4, 0, "AB-1"), Choice("/x/a.csv", 4, 0, "ab~1")});
    ASSERT_EQ(AskCsvFileToRead(path, &target), 1);
    EXPECT_EQ(std::string(target.sheetName), "AB~1");
    EXPECT_EQ(std::string(ui.MessageTexts().back()), "File name is invalid.");
    // Three answers were given but only two starts are recorded, one for each call; the retry
    // after the refused name is not a new start.
    ASSERT_EQ(ui.openStarts.size(), 2u);
    for (const CsvOpenAnswer& start : ui.openStarts) {
        // The second call also starts at the first list, although target still carried kind 1 and
        // number 4 from the first call.
        EXPECT_EQ(start.kind, 2);
        EXPECT_EQ(start.entry, 0);
    }
    EXPECT_EQ(ui.openRequests[0].lists, 20);
    EXPECT_EQ(std::string(ui.openRequests[0].title), "Select file to CSV read");
}

TEST_F(CsvImportTest, TheFolderChooserCreatesATypedFolderAfterAsking)
{
    const CString target = scratch.File("one/two");
    ui.ExpectMessage();       // "Make directory is input full path name."
    ui.ExpectMessage(IDYES);  // "Directory is not found, Create this ?"
    // One dialog run takes both answers. The relative path is refused with the first message, and
    // the full path then leads to the question answered with IDYES. The messages must be queued in
    // that order.
    ui.ExpectFolder({"relative/path", target});
    CString folder;
    ASSERT_EQ(GetCSVSavePath(folder), 1);
    // An accepted folder comes back with a slash at its end.
    EXPECT_EQ(std::string(folder), std::string(target) + "/");
    struct stat st;
    EXPECT_EQ(::stat(target, &st), 0);
    const std::vector<CString> texts = ui.MessageTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(std::string(texts[0]), "Make directory is input full path name.");
    EXPECT_EQ(std::string(texts[1]), "Directory is not found, Create this ?");
    EXPECT_EQ(std::string(ui.folderTitles[0]), "Select directory, save to CSVfile");

    // No: the dialog stays open; cancelled afterwards, the folder is the default one.
    ui.ExpectMessage(IDNO);
    // The script ends after this one path, so once the question is answered No the dialog is
    // cancelled.
    ui.ExpectFolder({scratch.File("three")});
    EXPECT_EQ(GetCSVSavePath(folder), 0);
    EXPECT_NE(::stat(scratch.File("three"), &st), 0);
    // The default folder handed back after Cancel lacks the closing slash that GetDefaultCsvFolder
    // includes.
    EXPECT_EQ(std::string(folder) + "/", std::string(GetDefaultCsvFolder()));
}

namespace {

// One import of a file into one target: the message it must show (none: nullptr) and the item it
// must store (none: nullptr) with its size.
struct ImportCase {
    const char* what;
    std::string text;
    bool gen7;
    int kind, entry;
    // Compared with the whole text shown, not just a part of it.
    const char* message;
    // Generation 7 looks this name up in the image as it stands; generation 5 searches for it
    // within "group:item", so "List 1" is enough there.
    const char* item;
    // The columns are compared for matrices only; for a list, rows is its number of elements.
    int rows, columns;
};

std::string Repeated(const std::string& row, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += row;
    return text;
}

// Gives n rows of n equal fields: "1.5" with n = 2 becomes "1.5,1.5" twice, each row ended by CR
// LF.
std::string SquareOf(const char* field, int n)
{
    std::string row;
    for (int c = 0; c < n; ++c)
        row += (c > 0 ? "," : "") + std::string(field);
    return Repeated(row + "\r\n", n);
}

class CsvImportCases : public CsvImportTest {
protected:
    // Runs each import and checks its message and its stored item.
    template <std::size_t N>
    void RunImports(const ImportCase (&cases)[N])
    {
        // A failed ASSERT leaves the whole function, so the cases after it do not run; a failed
        // EXPECT lets them go on. The trace names the case in either event.
        for (const ImportCase& c : cases) {
            SCOPED_TRACE(c.what);
            const CString path = scratch.File("in.csv");
            ASSERT_TRUE(WriteWholeFile(path, c.text.data(), c.text.size()));
            ui.ExpectCsvOpen({Choice(path, c.kind, c.entry, "S")});
            // The list of messages grows over the whole test, so the count before the import is
            // what proves that this case added exactly one message, or none.
            const std::size_t shown = ui.MessageTexts().size();
            if (c.message)
                ui.ExpectMessage();
            CObList* gen5 = nullptr;
            CObListEx* gen7 = nullptr;
            if (c.gen7)
                gen7 = GetObListFromCSV7();
            else
                gen5 = GetObListFromCSV();
            const std::vector<CString> texts = ui.MessageTexts();
            if (c.message) {
                ASSERT_EQ(texts.size(), shown + 1);
                EXPECT_EQ(std::string(texts.back()), c.message);
            } else {
                EXPECT_EQ(texts.size(), shown);
            }
            // The generation that was not run keeps its null pointer, so both can be checked. With
            // no list returned there is nothing to destroy.
            if (!c.item) {
                EXPECT_EQ(gen5, nullptr);
                EXPECT_EQ(gen7, nullptr);
                continue;
            }
            if (c.gen7) {
                ASSERT_NE(gen7, nullptr);
                CMcsAccHw517* image = CKesmoObject7::McsImageAccess();
                if (c.kind == 1) {
                    int rows = 0, columns = 0;
                    EXPECT_EQ(image->GetMatSize(c.item, &rows, &columns), 0);
                    EXPECT_EQ(rows, c.rows);
                    EXPECT_EQ(columns, c.columns);
                } else {
                    // Reached by any kind other than 1, so a generation 7 case that names an item
                    // must be a matrix or a list.
                    EXPECT_EQ(image->GetListSize(c.item), c.rows);
                }
                DestroyKesObjList(gen7);
            } else {
                ASSERT_NE(gen5, nullptr);
                const std::vector<CString> names = ItemNames(gen5);
                ASSERT_EQ(names.size(), 1u);
                EXPECT_NE(std::string(names[0]).find(c.item), std::string::npos) << names[0].GetString();
                auto* object = static_cast<CKesmoObject*>(gen5->GetHead());
                int length = 0, mustFree = 0;
                BYTE* record = object->GetRecord(0, length, &mustFree);
                ASSERT_NE(record, nullptr);
                // The count is compared as a single byte, which is enough for the 255 rows a
                // generation 5 target takes.
                EXPECT_EQ(record[8], c.rows);
                if (c.kind == 1) {
                    EXPECT_EQ(record[10], c.columns);
                }
                if (mustFree)
                    CKesmoObject::FreeBuffer(record);
                DestroyKesObjList(gen5);
            }
        }
    }
};

} // namespace

// No import ends without data and without a word, and a byte-order mark before the first field is
// skipped.
TEST_F(CsvImportCases, EveryImportWithoutDataSaysWhyAndAByteOrderMarkIsSkipped)
{
    // The UTF-8 byte-order mark. As a std::string it can be joined to the literals below with +.
    const std::string bom = "\xEF\xBB\xBF";
    const ImportCase cases[] = {
        // 6400 cells pass the reader's limit; the main-memory image has no room for them.
        {"80 x 80 matrix, gen 7", SquareOf("1.5", 80), true, 1, 0, "Memory Error", nullptr, 0, 0},
        {"70 x 70 matrix, gen 7", SquareOf("1.5", 70), true, 1, 0, nullptr, "MAT_A", 70, 70},
        // The spaces are separators: column 1, the list's column, holds no number.
        {"spaced list, gen 7", " 1 , 2 \r\n", true, 2, 0, "CSV error in row 1: the file holds no number where the data goes.", nullptr, 0, 0},
        {"spaced list, gen 5", " 1 , 2 \r\n", false, 2, 0, "CSV error in row 1: the file holds no number where the data goes.", nullptr, 0, 0},
        {"spaced list file, gen 7", " \r\n", true, 3, 0, "CSV error in row 1: the file holds no number where the data goes.", nullptr, 0, 0},
        {"carriage returns, gen 7 matrix", std::string(100000, '\r'), true, 1, 0,
         "CSV error in row 1, column 1: the file holds no number where the data goes.", nullptr, 0, 0},
        {"carriage returns, gen 7 sheet", std::string(100000, '\r'), true, 4, 0,
         "CSV error in row 1, column 1: the file holds no number where the data goes.", nullptr, 0, 0},
        {"carriage returns, gen 5 list", std::string(100000, '\r'), false, 2, 0, "CSV error in row 1: the file holds no number where the data goes.",
         nullptr, 0, 0},
        {"mark before a list, gen 5", bom + "1\r\n2\r\n", false, 2, 0, nullptr, "List 1", 2, 1},
        {"mark before a list, gen 7", bom + "1\r\n2\r\n", true, 2, 0, nullptr, "1LIST1", 2, 1},
        {"mark before a matrix, gen 7", bom + "1,2\r\n3,4\r\n", true, 1, 0, nullptr, "MAT_A", 2, 2},
        {"mark before a matrix, gen 5", bom + "1,2\r\n3,4\r\n", false, 1, 0, nullptr, "MAT_A", 2, 2},
        {"mark alone", bom, true, 1, 0, "CSV error in row 1: the file holds no number where the data goes.", nullptr, 0, 0},
        // A kind no dialog answer names stores nothing and returns nothing.
        {"unknown target, gen 7", "1\r\n", true, 0, 0, nullptr, nullptr, 0, 0},
        {"unknown target, gen 5", "1\r\n", false, 0, 0, nullptr, nullptr, 0, 0},
        // Only the start of the file is skipped: a mark elsewhere is no number.
        {"mark in row 2", "1\r\n" + bom + "2\r\n", false, 2, 0, "CSV error in row 2, column 1: the field is text, not a number (a row of names above the numbers is not read: remove it).", nullptr,
         0, 0},
    };
    RunImports(cases);
}

// A file longer or wider than its target loads what the target takes and says once what was left
// out; a file that fits says nothing.
TEST_F(CsvImportCases, WhatLiesBeyondTheTargetsLimitsIsLoadedUpToThemAndNamedOnce)
{
    // 998 fields with a comma and one without make 999 columns; a limit of 255 leaves 744 out.
    const std::string wideRow = Repeated("1,", 998) + "1\r\n";
    // Matrices stop at 255 rows and 255 columns in both generations, lists at 255 rows in
    // generation 5 and 999 in generation 7. The number left out is the total less the limit, 300 -
    // 255 = 45, and a single one changes the wording to "1 row was". When both directions are cut,
    // the two sentences share one message with a line break between them, because RunImports
    // accepts just one message per case.
    const ImportCase cases[] = {
        {"1 x 999 row, gen 7 matrix", wideRow, true, 1, 0,
         "Only the first 255 columns were loaded; 744 columns were left out.", "MAT_A", 1, 255},
        {"1 x 999 row, gen 5 matrix", wideRow, false, 1, 0,
         "Only the first 255 columns were loaded; 744 columns were left out.", "MAT_A", 1, 255},
        {"256 rows, gen 5 list", Repeated("1\r\n", 256), false, 2, 0,
         "Only the first 255 rows were loaded; 1 row was left out.", "List 1", 255, 1},
        {"256 rows, gen 5 matrix", Repeated("1,2\r\n", 256), false, 1, 0,
         "Only the first 255 rows were loaded; 1 row was left out.", "MAT_A", 255, 2},
        {"300 rows, gen 7 matrix", Repeated("1,2\r\n", 300), true, 1, 0,
         "Only the first 255 rows were loaded; 45 rows were left out.", "MAT_A", 255, 2},
        {"1000 rows, gen 7 list", Repeated("1\r\n", 1000), true, 2, 0,
         "Only the first 999 rows were loaded; 1 row was left out.", "1LIST1", 999, 1},
        {"two columns, gen 7 list", "1,5\r\n2,25\r\n", true, 2, 0,
         "Only the first column was loaded; 1 column was left out.", "1LIST1", 2, 1},
        {"two columns, gen 5 list", "1,5\r\n2,25\r\n", false, 2, 0,
         "Only the first column was loaded; 1 column was left out.", "List 1", 2, 1},
        {"both ways, gen 5 list", Repeated("1,2,3\r\n", 257), false, 2, 0,
         "Only the first 255 rows were loaded; 2 rows were left out.\n"
         "Only the first column was loaded; 2 columns were left out.",
         "List 1", 255, 1},
        // Empty lines and separators after the limit hold nothing: nothing was left out.
        {"empty lines after 255 rows, gen 5 list", Repeated("1\r\n", 255) + "\r\n, ,\r\n", false, 2, 0,
         nullptr, "List 1", 255, 1},
        {"trailing separators, gen 7 list", "1,\r\n2, \r\n", true, 2, 0, nullptr, "1LIST1", 2, 1},
        {"fits, gen 7 matrix", "1,2\r\n3,4\r\n", true, 1, 0, nullptr, "MAT_A", 2, 2},
    };
    RunImports(cases);
}

}  // namespace csv_import_test
