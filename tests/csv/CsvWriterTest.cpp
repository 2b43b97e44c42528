// The CSV writer: field texts, file layout, output-file opening and the collection from data
// objects.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "csv/CSVSave.h"
#include "csv/CsvCellReader.h"
#include "csv/CsvNumberText.h"
#include "csv/CsvPaths.h"
#include "data/KesmoObject.h"
#include "platform/Collections.h"
#include "platform/Endian.h"
#include "tests/csv/CsvTestUi.h"
#include "tests/support/ScratchFolder.h"

namespace {

oneside_bcd Cell(const char* field)
{
    oneside_bcd cell{};
    EXPECT_EQ(CsvFieldToCell(field, cell), 1) << field;
    return cell;
}

oneside_bcd Empty()
{
    oneside_bcd cell{};
    SetCsvCellEmpty(cell);
    return cell;
}

// A generation-5 object for the writer: its group, items named and held as list or matrix records,
// or child objects.
class FakeGen5Object : public CKesmoObject {
public:
    short GetObjectVersion() override { return 5; }
    CString GetGroupName() override { return group; }
    int GetItemCount() override { return static_cast<int>(names.size()); }
    CString GetItemName(int item) override { return names.at(static_cast<std::size_t>(item)); }
    BYTE* GetRecord(int index, int& length, int* mustFree) override
    {
        if (mustFree)
            *mustFree = 0;
        if (index < 0 || index >= static_cast<int>(records.size()))
            return nullptr;
        length = static_cast<int>(records[static_cast<std::size_t>(index)].size());
        return records[static_cast<std::size_t>(index)].data();
    }
    int GetChildCount() override { return children.GetCount(); }
    CObList* GetChildList() override { return &children; }
    ~FakeGen5Object() override
    {
        for (POSITION p = children.GetHeadPosition(); p;)
            delete children.GetNext(p);
    }

    void AddList(const char* name, const std::vector<oneside_bcd>& cells)
    {
        std::vector<BYTE> record(14, 0);
        StoreLE16(record.data() + 8, static_cast<std::uint16_t>(cells.size()));
        for (const oneside_bcd& cell : cells)
            record.insert(record.end(), cell.b, cell.b + 9);
        names.push_back(name);
        records.push_back(record);
    }
    void AddMatrix(const char* name, int rows, int columns, const std::vector<oneside_bcd>& cells)
    {
        std::vector<BYTE> record(16, 0);
        StoreLE16(record.data() + 8, static_cast<std::uint16_t>(rows));
        StoreLE16(record.data() + 10, static_cast<std::uint16_t>(columns));
        for (const oneside_bcd& cell : cells)
            record.insert(record.end(), cell.b, cell.b + 9);
        names.push_back(name);
        records.push_back(record);
    }

    CString group;
    std::vector<CString> names;
    std::vector<std::vector<BYTE>> records;
    CObList children;
};

class CsvWriterTest : public ::testing::Test {
protected:
    void TearDown() override { ui.VerifyCsv(); }
    std::string Read(const char* name) { return ReadWholeFile(scratch.File(name)); }
    void Put(const char* name, const std::string& text)
    {
        ASSERT_TRUE(WriteWholeFile(scratch.File(name), text.data(), text.size()));
    }
    CString Folder() { return scratch.Path(); }

    CsvTestUi ui;
    ScratchFolder scratch;
};

} // namespace

TEST(CsvNumberText, WriterTextsReadBackToTheSameCells)
{
    // Every text the writer gives is one the reader takes back to the same cell.
    for (const char* text : {"3", "1.25E01", "-3E-03", "0", "1.2345E03", "5E-02", "1E02", "=1+2/3",
                             "=-1-2/3", "=1/2", "=-5/7", "-1.5", "1.23456789012345E-99",
                             "9.99999999999999E99"}) {
        const oneside_bcd cell = Cell(text);
        EXPECT_EQ(OBCD2CStr(cell.b), text);
    }
    EXPECT_EQ(OBCD2CStr(Cell("12.5").b), "1.25E01");
    EXPECT_EQ(OBCD2CStr(Cell("-0.003").b), "-3E-03");
    EXPECT_EQ(OBCD2CStr(Cell("1234.5").b), "1.2345E03");
    EXPECT_EQ(OBCD2CStr(Cell("0.05").b), "5E-02");
    EXPECT_EQ(OBCD2CStr(Cell("100").b), "1E02");
    EXPECT_EQ(OBCD2CStr(Cell("=5/3").b), "=1+2/3");
}

TEST(CsvNumberText, OtherCellsGiveEmptyText)
{
    const std::uint8_t empty[9] = {0xF0};
    const std::uint8_t error[9] = {0x30, 0x01};
    const std::uint8_t badDigit[9] = {0x10, 0x0B};
    const std::uint8_t oneSeparator[9] = {0x1A, 0x11, 0xA0}; // "1a" then nothing after it
    const std::uint8_t threeSeparators[9] = {0x1A, 0x61, 0xA1, 0xA1, 0xA0};
    for (const std::uint8_t* cell : {empty, error, badDigit, oneSeparator, threeSeparators})
        EXPECT_EQ(OBCD2CStr(cell), "");
}

TEST(CsvFileLayout, FieldsSeparatorsAndLineEnds)
{
    const std::vector<oneside_bcd> matrix = {Cell("1"), Cell("2"), Cell("3")};
    EXPECT_EQ(CsvFileBytes(1, 3, &matrix, nullptr, ';'), "1;2;3\r\n");

    // A list-file grid: lists 1 and 3; trailing empty fields dropped, inner ones kept.
    const std::vector<oneside_bcd> grid = {Cell("1"), Empty(), Cell("5"),  //
                                           Cell("2"), Empty(), Empty(),    //
                                           Empty(), Empty(), Empty()};
    EXPECT_EQ(CsvFileBytes(3, 3, &grid, nullptr, ','), "1,,5\r\n2\r\n\r\n");

    // A sheet: cells the sheet does not hold are zero cells without their flag: always written.
    std::vector<tagCBCD_EX> sheet(6);
    std::memset(sheet.data(), 0, sheet.size() * sizeof sheet[0]);
    for (int i : {0, 2, 3}) {
        sheet[static_cast<std::size_t>(i)].value.re = Cell("7");
        sheet[static_cast<std::size_t>(i)].present = 1;
    }
    EXPECT_EQ(CsvFileBytes(2, 3, nullptr, &sheet, ','), "7,,7\r\n7,,\r\n");
}

TEST_F(CsvWriterTest, AnExistingFileIsSkippedKeptOrCancelled)
{
    Put("A.CSV", "old");
    ui.ExpectFileExists(FileExistsSkip);
    EXPECT_EQ(WriteCsvOutputFile(Folder(), "A.CSV", "1\r"), CsvOutputSkip);
    EXPECT_EQ(Read("A.CSV"), "old");
    ui.ExpectFileExists(FileExistsCancel);
    EXPECT_EQ(WriteCsvOutputFile(Folder(), "A.CSV", "1\r"), CsvOutputCancel);
    EXPECT_EQ(Read("A.CSV"), "old");
    ui.ExpectFileExists(FileExistsSave);
    EXPECT_EQ(WriteCsvOutputFile(Folder(), "A.CSV", "1\r"), CsvOutputCreated);
    EXPECT_EQ(Read("A.CSV"), "1\r");
}

TEST_F(CsvWriterTest, AnEditedNameIsCompletedCleanedShortenedAndAskedAboutWhenItExists)
{
    Put("A.CSV", "old");
    Put("B.CSV", "other");
    // "B" gets ".CSV" and names another existing file: asked about again, then saved over it.
    ui.ExpectFileExists(FileExistsSave, "B");
    ui.ExpectFileExists(FileExistsSave);
    EXPECT_EQ(WriteCsvOutputFile(Folder(), "A.CSV", "1\r"), CsvOutputCreated);
    EXPECT_EQ(Read("B.CSV"), "1\r");
    EXPECT_EQ(Read("A.CSV"), "old");
    ASSERT_EQ(ui.shownNames.size(), 2u);
    EXPECT_EQ(std::string(ui.shownNames[1]), "B.CSV");

    // A bad character is taken out and the name offered again; a long name is offered as its
    // first eight characters and its extension.
    ui.shownNames.clear();
    ui.ExpectFileExists(FileExistsSave, "C:D.CSV");
    ui.ExpectFileExists(FileExistsSave, "VERYLONGNAME12.CSV");
    ui.ExpectFileExists(FileExistsSave);
    EXPECT_EQ(WriteCsvOutputFile(Folder(), "A.CSV", "2\r"), CsvOutputCreated);
    ASSERT_EQ(ui.shownNames.size(), 3u);
    EXPECT_EQ(std::string(ui.shownNames[1]), "CD.CSV");
    EXPECT_EQ(std::string(ui.shownNames[2]), "VERYLONG.CSV");
    EXPECT_EQ(Read("VERYLONG.CSV"), "2\r");
}

TEST_F(CsvWriterTest, AFailedWriteIsReportedAndKeepsWhatWasThere)
{
    ui.ExpectMessage();
    EXPECT_EQ(WriteCsvOutputFile(scratch.File("missing"), "A.CSV", "1\r"), CsvOutputCancel);
    EXPECT_EQ(std::string(ui.MessageTexts().back()),
              "Failed to save " + std::string(scratch.File("missing/A.CSV").GetString()) + "\nIts folder does not exist.");

    // A folder in the file's place stays a folder.
    ASSERT_EQ(::mkdir(scratch.File("D.CSV"), 0700), 0);
    ui.ExpectFileExists(FileExistsSave);
    ui.ExpectMessage();
    EXPECT_EQ(WriteCsvOutputFile(Folder(), "D.CSV", "1\r"), CsvOutputCancel);
    EXPECT_EQ(std::string(ui.MessageTexts().back()),
              "Failed to save " + std::string(scratch.File("D.CSV").GetString()) + "\nA folder has this name.");
    struct stat st;
    ASSERT_EQ(::stat(scratch.File("D.CSV"), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
}

TEST_F(CsvWriterTest, Generation5ItemsAreWrittenOneFileEachAndListFilesTogether)
{
    CObList list;
    auto* matrices = new FakeGen5Object;
    matrices->group = "Matrix";
    matrices->AddMatrix("MAT A", 2, 2, {Cell("1"), Cell("=1/2"), Cell("-3E-03"), Cell("1E02")});
    auto* lists = new FakeGen5Object;
    lists->group = "List";
    lists->AddList("List 2", {Cell("5"), Cell("6")});
    // A list file whose lists 1 and 3 are there, each a child object named by its list.
    auto* file = new FakeGen5Object;
    file->group = "File 1";
    for (const char* name : {"List 1", "List 3"}) {
        auto* member = new FakeGen5Object;
        member->group = name;
        member->records.push_back({});
        file->children.AddTail(member);
    }
    auto listRecord = [](std::vector<oneside_bcd> cells) {
        std::vector<BYTE> record(14, 0);
        StoreLE16(record.data() + 8, static_cast<std::uint16_t>(cells.size()));
        for (const oneside_bcd& cell : cells)
            record.insert(record.end(), cell.b, cell.b + 9);
        return record;
    };
    static_cast<FakeGen5Object*>(file->children.GetHead())->records[0] = listRecord({Cell("1"), Cell("2")});
    static_cast<FakeGen5Object*>(file->children.GetTail())->records[0] = listRecord({Cell("9")});
    list.AddTail(matrices);
    list.AddTail(lists);
    list.AddTail(file);

    CSVSave writer;
    ASSERT_EQ(writer.AddDataFromObList(&list), 1);
    EXPECT_EQ(writer.GetCount(), 4);
    EXPECT_EQ(writer.ConvData(Folder(), ','), 1);
    EXPECT_EQ(Read("MATA.CSV"), "1,=1/2\r\n-3E-03,1E02\r\n");
    EXPECT_EQ(Read("List2.CSV"), "5\r\n6\r\n");
    EXPECT_EQ(Read("File1.CSV"), "1,,9\r\n2\r\n");

    // What was written reads back to the same cells.
    std::vector<oneside_bcd> cells;
    int rows, columns;
    ASSERT_EQ(ReadCsvCells(scratch.File("MATA.CSV"), cells, rows, columns, 255, 255), 1);
    ASSERT_EQ(cells.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(std::memcmp(cells[i].b, writer.GetRow(0).cells[i].b, sizeof cells[i].b), 0) << i;

    for (POSITION p = list.GetHeadPosition(); p;)
        delete list.GetNext(p);
}

TEST_F(CsvWriterTest, CollectionLimitsAndItemsLeftOut)
{
    // 180 items go, the 181st fails the collection.
    for (int count : {180, 181}) {
        CObList list;
        auto* lists = new FakeGen5Object;
        lists->group = "List";
        for (int i = 0; i < count; ++i)
            lists->AddList("List 1", {Cell("1")});
        list.AddTail(lists);
        CSVSave writer;
        EXPECT_EQ(writer.AddDataFromObList(&list), count == 180 ? 1 : 0) << count;
        delete lists;
    }
    // A matrix of 256 rows fails; a record shorter than its cells fails.
    {
        CObList list;
        auto* matrices = new FakeGen5Object;
        matrices->group = "Matrix";
        matrices->AddMatrix("MAT A", 256, 1, std::vector<oneside_bcd>(256, Cell("1")));
        list.AddTail(matrices);
        CSVSave writer;
        EXPECT_EQ(writer.AddDataFromObList(&list), 0);
        matrices->records[0].clear();
        matrices->AddMatrix("MAT B", 3, 1, {Cell("1")});
        matrices->names.erase(matrices->names.begin());
        matrices->records.erase(matrices->records.begin());
        EXPECT_EQ(writer.AddDataFromObList(&list), 0);
        delete matrices;
    }
    // Decision: a complex value is left out; the others are written and the one left out is named.
    // A field holds one real number, so the item cannot be written whole; saying which item was
    // left out beats a file set that silently lacks it.
    {
        CObList list;
        auto* lists = new FakeGen5Object;
        lists->group = "List";
        oneside_bcd complexCell = Cell("2");
        complexCell.b[0] |= 0x80;
        lists->AddList("List 1", {Cell("1")});
        lists->AddList("List 2", {complexCell});
        list.AddTail(lists);
        CSVSave writer;
        ASSERT_EQ(writer.AddDataFromObList(&list), 1);
        EXPECT_EQ(writer.GetCount(), 1);
        ui.ExpectMessage();
        EXPECT_EQ(writer.ConvData(Folder(), ','), 1);
        EXPECT_EQ(Read("List1.CSV"), "1\r\n");
        EXPECT_NE(std::string(ui.MessageTexts().back()).find("List 2"), std::string::npos);
        delete lists;
    }
}

TEST_F(CsvWriterTest, CancelStopsTheExportAndSkipGoesOn)
{
    CObList list;
    auto* lists = new FakeGen5Object;
    lists->group = "List";
    lists->AddList("List 1", {Cell("1")});
    lists->AddList("List 2", {Cell("2")});
    lists->AddList("List 3", {Cell("3")});
    list.AddTail(lists);
    Put("List1.CSV", "old");
    Put("List2.CSV", "old");
    CSVSave writer;
    ASSERT_EQ(writer.AddDataFromObList(&list), 1);
    ui.ExpectFileExists(FileExistsSkip);
    ui.ExpectFileExists(FileExistsCancel);
    EXPECT_EQ(writer.ConvData(Folder(), ','), 0);
    EXPECT_EQ(Read("List1.CSV"), "old");
    EXPECT_EQ(Read("List2.CSV"), "old");
    EXPECT_EQ(Read("List3.CSV"), "");
    delete lists;
}

#include "calcsys/memory/McsAccHw517.h"
#include "calcsys/numbers/CellDigits.h"
#include "data/gen7/Kes7Mcs.h"
#include "data/gen7/KesmoObject7.h"

namespace csv_writer_test {

namespace {

// A generation-7 object of lists or one matrix: its items go into the shared image on UpLordMcs.
class FakeGen7Object : public CKesmoObject7 {
public:
    CString GetGroupName() override { return group; }
    int GetItemCount() override { return static_cast<int>(names.size()); }
    BYTE* GetItem(int index, int& length) override
    {
        if (index < 0 || index >= GetItemCount())
            return nullptr;
        packets.resize(names.size());
        auto& packet = packets[static_cast<std::size_t>(index)];
        packet.assign(128, 0);
        length = CKes7Mcs::MakePacket(packet.data(), 0, "main", names[static_cast<std::size_t>(index)], group, 0);
        return packet.data();
    }
    int UpLordMcs(int initialise) override
    {
        CMcsAccHw517* image = McsImageAccess();
        if (initialise)
            image->Initialize();
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::vector<oneside_bcd>& cells = values[i];
            if (group == "Matrix") {
                if (image->CreateMatrix(names[i], 1, static_cast<int>(cells.size())) != 0)
                    return 0;
                for (std::size_t c = 0; c < cells.size(); ++c) {
                    complex_bcd v{};
                    v.re = cells[c];
                    if (image->SetMatrix(names[i], 1, static_cast<int>(c) + 1, &v) != 0)
                        return 0;
                }
                continue;
            }
            if (image->CreateList(names[i], static_cast<int>(cells.size())) != 0)
                return 0;
            for (std::size_t c = 0; c < cells.size(); ++c) {
                complex_bcd v{};
                v.re = cells[c];
                if (image->SetList(names[i], static_cast<int>(c) + 1, &v) != 0)
                    return 0;
            }
        }
        return 1;
    }

    CString group;
    std::vector<CString> names;
    std::vector<std::vector<oneside_bcd>> values;
    std::vector<std::vector<BYTE>> packets;
};

} // namespace

TEST_F(CsvWriterTest, Generation7ListsAndMatricesAreNamedAndReadBack)
{
    CObList list;
    auto* lists = new FakeGen7Object;
    lists->group = "List";
    lists->names = {"1LIST3", "0LIST0"};
    lists->values = {{Cell("1.5"), Cell("=-1-2/3")}, {Cell("7")}};
    list.AddTail(lists);
    CSVSave writer;
    ASSERT_EQ(writer.AddDataFromObList(&list), 1);
    ASSERT_EQ(writer.GetCount(), 2);
    EXPECT_EQ(writer.McsConvData(Folder(), ','), 1);
    EXPECT_EQ(Read("LIST3.CSV"), "1.5\r\n=-1-2/3\r\n");
    EXPECT_EQ(Read("ListAns.CSV"), "7\r\n");

    std::vector<tagCBCD_EX> cells;
    int rows, columns;
    ASSERT_EQ(ReadCsvCells7(scratch.File("LIST3.CSV"), cells, rows, columns, 1, 999), 1);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(std::memcmp(cells[1].value.re.b, Cell("=-1-2/3").b, sizeof cells[1].value.re.b), 0);
    list.RemoveAll();
    delete lists;
}

// Main memory holds twelve bytes a number, and a number lives in the first nine: bytes 9 to 11 are
// what the cell held before (arithmetic packs a result over them without clearing them), and the
// calculator's own reader of a number does not look at them. A list whose cells carry something
// there is saved as CSV with its values, and its file passes the read-back check, which compares
// the nine bytes a number has.
TEST_F(CsvWriterTest, BytesNineToElevenOfAMainMemoryNumberAreNoDigitsAndDoNotStopASave)
{
    oneside_bcd plain = Cell("1.5"), carrying = Cell("1.5");
    carrying.b[9] = 0x12;
    carrying.b[10] = 0x34;
    carrying.b[11] = 0x56;
    const CellDigits a = DecimalDigitsOf(plain), b = DecimalDigitsOf(carrying);
    EXPECT_EQ(std::memcmp(a.digit, b.digit, sizeof a.digit), 0);
    EXPECT_EQ(a.exponent, b.exponent);
    EXPECT_EQ(a.negative, b.negative);
    EXPECT_EQ(a.sound, b.sound);
    CObList list;
    auto* lists = new FakeGen7Object;
    lists->group = "List";
    lists->names = {"1LIST4"};
    lists->values = {{carrying, Cell("-2")}};
    list.AddTail(lists);
    CSVSave writer;
    ASSERT_EQ(writer.AddDataFromObList(&list), 1);
    EXPECT_EQ(writer.McsConvData(Folder(), ','), 1);
    EXPECT_EQ(Read("LIST4.CSV"), "1.5\r\n-2\r\n");
    list.RemoveAll();
    delete lists;
}

TEST_F(CsvWriterTest, Generation7ListsOf999ElementsGoAnd1000DoNot)
{
    for (int count : {999, 1000}) {
        CObList list;
        auto* lists = new FakeGen7Object;
        lists->group = "List";
        lists->names = {"1LIST1"};
        lists->values = {std::vector<oneside_bcd>(static_cast<std::size_t>(count), Cell("2"))};
        list.AddTail(lists);
        CSVSave writer;
        // The image may refuse 1,000 elements itself; either way the collection fails.
        EXPECT_EQ(writer.AddDataFromObList(&list), count == 999 ? 1 : 0) << count;
        list.RemoveAll();
        delete lists;
    }
}

// A list of no elements in the newest generation's image is named as left out with why; the list
// beside it is collected.
TEST_F(CsvWriterTest, Generation7ListOfNoElementsIsNamedAndTheOtherCollected)
{
    CObList list;
    auto* lists = new FakeGen7Object;
    lists->group = "List";
    lists->names = {"1LIST1", "1LIST2"};
    lists->values = {{Cell("2")}, {}};
    list.AddTail(lists);
    CSVSave writer;
    EXPECT_EQ(writer.AddDataFromObList(&list), 1);
    EXPECT_EQ(writer.GetCount(), 1);
    EXPECT_EQ(writer.LeftOut(), (std::vector<CString>{"1LIST2 (it holds no elements)"}));
    EXPECT_TRUE(writer.LeftOutNamedWithWhy());
    list.RemoveAll();
    delete lists;
}

// A list or matrix holding a cell in the error form is named as left out with why: a CSV field has no spelling for it (the empty field reads back as an empty cell), so
// writing it would give back another value. The items beside it are written.
TEST_F(CsvWriterTest, AnItemHoldingAnErrorValueIsNamedWithWhyAndTheOthersWritten)
{
    oneside_bcd error{};
    error.b[0] = 0x30;
    error.b[1] = 0x01;
    CObList list;
    auto* lists = new FakeGen5Object;
    lists->group = "List";
    lists->AddList("List 1", {Cell("1")});
    lists->AddList("List 2", {Cell("1"), error, Cell("3")});
    auto* matrices = new FakeGen5Object;
    matrices->group = "Matrix";
    matrices->AddMatrix("MAT A", 1, 2, {Cell("2"), error});
    list.AddTail(lists);
    list.AddTail(matrices);
    CSVSave writer;
    ASSERT_EQ(writer.AddDataFromObList(&list), 1);
    EXPECT_EQ(writer.GetCount(), 1);
    EXPECT_EQ(writer.LeftOut(), (std::vector<CString>{"List 2 (it holds an error value)",
                                                      "MAT A (it holds an error value)"}));
    EXPECT_TRUE(writer.LeftOutNamedWithWhy());
    ui.ExpectMessage();
    EXPECT_EQ(writer.ConvData(Folder(), ','), 1);
    EXPECT_EQ(Read("List1.CSV"), "1\r\n");
    EXPECT_EQ(std::string(ui.MessageTexts().back()),
              "These items could not be saved as CSV files: List 2 (it holds an error value) "
              "MAT A (it holds an error value)");
    EXPECT_EQ(ui.MessageTexts().size(), 1u);
    delete lists;
    delete matrices;
}

}  // namespace csv_writer_test

// The save reads its file back with the cell reader the import uses: a grid the writer writes but
// the reader does not take back as it was is refused, naming the item and the cause, and the file
// that was there stays as it was. The older generations' reader takes at most 7276 cells, while a
// matrix may hold more: the writer writes all of them, the reader gives none back.
TEST_F(CsvWriterTest, AMatrixTheReaderDoesNotGiveBackIsRefusedAndTheOldFileKept)
{
    struct Case {
        const char* what;
        int rows, columns;
        bool refused;
    };
    const Case cases[] = {
        {"the most cells the reader takes", 7276 / 68, 68, false},
        {"one row more than the reader takes", 7276 / 68 + 1, 68, true},
        {"a matrix of 90 x 90 cells", 90, 90, true},
    };
    const oneside_bcd values[] = {Cell("1.5"), Cell("-2E-07"), Cell("=3/4"), Cell("123456789012345")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put("MATA.CSV", "old");
        ui.ExpectFileExists(FileExistsSave);
        std::vector<oneside_bcd> cells(static_cast<std::size_t>(c.rows) * c.columns);
        for (std::size_t i = 0; i < cells.size(); ++i)
            cells[i] = values[i % 4];
        CObList list;
        auto* matrices = new FakeGen5Object;
        matrices->group = "Matrix";
        matrices->AddMatrix("MAT A", c.rows, c.columns, cells);
        list.AddTail(matrices);
        const std::size_t shownBefore = ui.MessageTexts().size();
        if (c.refused)
            ui.ExpectMessage();
        CSVSave writer;
        ASSERT_EQ(writer.AddDataFromObList(&list), 1);
        EXPECT_EQ(writer.ConvData(Folder(), ','), c.refused ? 0 : 1);
        const std::vector<CString> shown = ui.MessageTexts();
        if (c.refused) {
            EXPECT_EQ(Read("MATA.CSV"), "old");
            ASSERT_EQ(shown.size(), shownBefore + 1);
            const std::string text = shown.back().GetString();
            EXPECT_EQ(text.rfind("Failed to save " + std::string(scratch.File("MATA.CSV").GetString()) + "\n", 0), 0u) << text;
            EXPECT_NE(text.find("Matrix/MAT A does not read again"), std::string::npos) << text;
            EXPECT_NE(text.find("Memory Error"), std::string::npos) << text;
        } else {
            EXPECT_NE(Read("MATA.CSV"), "old");
            EXPECT_EQ(shown.size(), shownBefore);
        }
        delete list.RemoveHead();
    }
}
