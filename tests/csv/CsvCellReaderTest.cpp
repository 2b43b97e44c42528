// The CSV cell reader: field syntax, cell bytes, row endings, limits and the reported errors.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "csv/CsvCellReader.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUserInterface.h"

namespace csv_cell_reader_test {

namespace {

// Gives two upper-case digits for each byte without separators, so a failed comparison prints the
// whole cell as one readable text.
std::string Hex(const std::uint8_t* bytes, int n)
{
    std::string out;
    char buf[4];
    for (int i = 0; i < n; ++i) {
        std::snprintf(buf, sizeof buf, "%02X", bytes[i]);
        out += buf;
    }
    return out;
}

// For decimal cells the first three hex digits are the exponent plus 100, and 500 more for a
// negative number: 1e5 gives 105, 5E-02 gives 098 and -3E-03 gives 597. The 15 digits after them
// are the mantissa. Zero is the exception: all digits are 0, and "-0" loses its sign.
struct FieldCase {
    const char* field;
    const char* cell; // bytes 0-8 in hex, or null for an error
};

// Cells: byte 0 sign code and exponent tens digit, byte 1 exponent units digit and the first
// mantissa digit, bytes 2-8 the other digits; fractions: 0x1A/0x6A, length-1, the digit string.
const FieldCase kFields[] = {
    {"3", "100300000000000000"},
    {"1e5", "105100000000000000"},
    {"1E+05", "105100000000000000"},
    {"1E007", "107100000000000000"},
    {"1.25E01", "101125000000000000"},
    {"-3E-03", "597300000000000000"},
    {"1.2345E03", "103123450000000000"},
    {"5E-02", "098500000000000000"},
    {"1E02", "102100000000000000"},
    {"0", "000000000000000000"},
    {"-0", "000000000000000000"},
    {"0.000", "000000000000000000"},
    {".5", "099500000000000000"},
    {"0.5", "099500000000000000"},
    {"5.", "100500000000000000"},
    {"+7", "100700000000000000"},
    {"0.12345678901234567", "099123456789012346"},
    {"999999999999999.5", "115100000000000000"},
    {"1234567890123456789012345678901234567890", "139123456789012346"},
    {"0.000000000000000000000000000000000000000000001", "055100000000000000"},
    {"=3/6", "1A21A2000000000000"},
    {"=7/2", "1A43A1A20000000000"},
    {"=-1-1/2", "6A41A1A20000000000"},
    {"=1+2/3", "1A41A2A30000000000"},
    {"=-1-2/3", "6A41A2A30000000000"},
    {"=4/2", "100200000000000000"},
    {"=00000000001/2", "1A21A2000000000000"},
    {"=1+0/2", "100100000000000000"},
    {"=-0/5", "000000000000000000"},
    {"1E100", nullptr},
    {"1E-100", nullptr},
    {"9.9999999999999999E99", nullptr},
    {"1E", nullptr},
    // Decision: a field without a digit is an error, not a zero. Read as zero, a stray "-" or
    // "E5" (a cell label, a typo) would slip into the calculator as a value nobody wrote.
    {"-", nullptr},
    {".", nullptr},
    {"E5", nullptr},
    {"\"1\"", nullptr},
    {"1x", nullptr},
    {"=1+-1/2", nullptr},
    {"=-1+1/2", nullptr},
    {"=1/0", nullptr},
    {"=1/1234567890", nullptr},
    {"=12345678901/2", nullptr},
    {"=1/", nullptr},
    {"=1", nullptr},
    {"1234567890123456789012345678901234567890123456789012345678901234", nullptr},
};

} // namespace

TEST(CsvCellReader, FieldsGiveTheirCellsOrAnError)
{
    // Mantissas are rounded to 15 digits, and a carry can raise the exponent: 999999999999999.5
    // becomes 1E15, stored as 115 and 1. The range is checked after rounding, so
    // 9.9999999999999999E99 grows to 1E100 and is an error.
    for (const FieldCase& c : kFields) {
        oneside_bcd cell;
        // The cell starts out full of 0xCC, so a byte that the conversion leaves unwritten shows
        // up in the comparisons below.
        std::memset(&cell, 0xCC, sizeof cell);
        const int ok = CsvFieldToCell(c.field, cell);
        if (!c.cell) {
            EXPECT_EQ(ok, 0) << c.field;
            continue;
        }
        ASSERT_EQ(ok, 1) << c.field;
        // Fractions are reduced before they are stored: =3/6 becomes 1/2, digit string 1A2, whose
        // length of 3 is written as 2, giving 1A 21 A2. Improper ones become mixed numbers, so
        // =7/2 is 3A1A2. If no fraction remains, as in =4/2, the cell is an ordinary decimal 2.
        EXPECT_EQ(Hex(cell.b, 9), c.cell) << c.field;
        // The table covers bytes 0 to 8; the last three bytes of the 12 must be zero for decimals
        // and fractions alike.
        EXPECT_EQ(Hex(cell.b + 9, 3), "000000") << c.field;
    }
}

TEST(CsvCellReader, AFieldOfSixtyThreeCharactersIsRead)
{
    // A 1 with 62 zeros makes 63 characters and the value 1E62: exponent 62 plus 100 gives 162,
    // followed by the mantissa digit 1. One more zero passes the length limit, although 1E63 would
    // fit in a cell.
    const std::string field = "1" + std::string(62, '0');
    oneside_bcd cell{};
    ASSERT_EQ(CsvFieldToCell(field, cell), 1);
    EXPECT_EQ(Hex(cell.b, 2), "1621");
    EXPECT_EQ(CsvFieldToCell(field + "0", cell), 0);
}

TEST(CsvCellReader, RowEndingsAndSeparators)
{
    // An ending closes a row and does not open another, so "1,2\r3\r" has two rows, not three. A
    // carriage return with a line feed right after it counts as one ending; a further line feed
    // makes an empty row, as in "1\r\n\n2". An empty text has no rows, while a lone "\r" has one
    // empty row.
    struct Case {
        std::string text;
        std::vector<std::string> rows;
    } cases[] = {
        {"1,2\r3\r", {"1,2", "3"}},
        {"1,2\r\n3\r\n", {"1,2", "3"}},
        // Decision: a lone line feed ends a row too. Files from Unix tools and spreadsheets end
        // rows so; kept inside the field it would make every such file fail in row 1.
        {"1,2\n3\n", {"1,2", "3"}},
        {"1\r2\r\n3\n4", {"1", "2", "3", "4"}},
        {"1\r\r", {"1", ""}},
        {"\r", {""}},
        {"", {}},
        {"1\r\n\n2", {"1", "", "2"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitCsvRows(c.text, 255, 255), c.rows) << c.text;

    // A separator ends a field even right after another one, so the blank behind the comma
    // produces an empty field in the middle.
    const std::vector<std::string_view> fields = SplitCsvFields("1, 2", 255);
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0], "1");
    EXPECT_EQ(fields[1], "");
    EXPECT_EQ(fields[2], "2");
    // A tab separates like a comma, and the comma at the end adds an empty last field.
    EXPECT_EQ(SplitCsvFields("1\t2,", 255).size(), 3u);
    // Fields beyond the limit are dropped without an error.
    EXPECT_EQ(SplitCsvFields("1,2,3,4", 2).size(), 2u);
}

TEST(CsvCellReader, ALongRowIsOneRow)
{
    // The row grows to 5000 characters with 2500 fields, far above the limit of 255. Its surplus
    // must not spill into a row of its own, so "7" has to be row 2.
    std::string text;
    while (text.size() < 5000)
        text += "1,";
    text += "\r7\r";
    const std::vector<std::string> rows = SplitCsvRows(text, 255, 255);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1], "7");
}

class CsvFileTest : public ::testing::Test {
protected:
    // The file name is the same for each call, so a second Write in one test replaces the first
    // file.
    CString Write(const std::string& text)
    {
        const CString path = scratch.File("in.csv");
        // EXPECT is used because a failing ASSERT returns without a value, which does not compile
        // in a function that returns one.
        EXPECT_TRUE(WriteWholeFile(path, text.data(), text.size()));
        return path;
    }
    ScratchFolder scratch;
};

TEST_F(CsvFileTest, ReadsCellsRowByRowWithEmptyCells)
{
    const CString path = Write("1,,3\r\n=1/2\r\n\r\n");
    std::vector<oneside_bcd> cells;
    int rows, columns;
    // The widest row sets the column count and shorter rows are filled up with empty cells. Rows
    // of 3, 1 and 0 values give a 3 by 3 grid, stored row by row: cells[3] is the first cell of
    // row 2.
    ASSERT_EQ(ReadCsvCells(path, cells, rows, columns, 255, 255), 1);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(columns, 3);
    ASSERT_EQ(cells.size(), 9u);
    EXPECT_EQ(cells[0].b[0], 0x10);
    // 0xF0 in byte 0 marks an empty cell, which keeps it apart from a zero, whose bytes are all 0.
    EXPECT_EQ(cells[1].b[0], 0xF0);
    EXPECT_EQ(cells[2].b[1], 0x03);
    EXPECT_EQ(cells[3].b[0], 0x1A);
    for (int i : {4, 5, 6, 7, 8})
        EXPECT_EQ(Hex(cells[i].b, 12), "F00000000000000000000000") << i;

    std::vector<tagCBCD_EX> cells7;
    // The two limits are passed as columns, then rows, while the counts come back as rows, then
    // columns. Swapping them would still compile.
    ASSERT_EQ(ReadCsvCells7(path, cells7, rows, columns, 26, 999), 1);
    ASSERT_EQ(cells7.size(), 9u);
    EXPECT_EQ(cells7[0].present, 1u);
    // This cell type tells empty by its present flag and leaves the value all zero; the 0xF0 mark
    // is not used.
    EXPECT_EQ(cells7[1].present, 0u);
    EXPECT_EQ(Hex(cells7[1].value.re.b, 12), "000000000000000000000000");
    EXPECT_EQ(cells7[3].present, 1u);
    EXPECT_EQ(cells7[3].value.re.b[0], 0x1A);
}

TEST_F(CsvFileTest, ABadFieldIsReportedByRowColumnAndReason)
{
    // Rows and columns are counted from 1, and an empty file is reported without a column. The
    // field is quoted in most messages, but not if it is longer than 63 characters or holds bytes
    // outside ASCII, as the last two rows show.
    struct Case {
        std::string text;
        const char* message;
    } cases[] = {
        {"1,2\r3,E5\r", "CSV error in row 2, column 2: \"E5\" is not a number: a sign, point or exponent is out of place."},
        {"1\r2\r1E100", "CSV error in row 3, column 1: \"1E100\" lies beyond the range of a cell (exponents from -99 to 99)."},
        {"1,\"2\"", "CSV error in row 1, column 2: the number 2 stands in quotation marks: numbers are written without them."},
        {"", "CSV error in row 1: the file holds no number where the data goes."},
        // Line feeds end rows too, so the bad field is where it stands.
        {"1\n2\n-\n", "CSV error in row 3, column 1: \"-\" is not a number: a sign, point or exponent is out of place."},
        // The faults a file written by hand or by another program shows most: each is named.
        {"Height,Weight\r1,2\r", "CSV error in row 1, column 1: \"Height\" is text, not a number (a row of names "
                                 "above the numbers is not read: remove it)."},
        {"\"x\",1\r", "CSV error in row 1, column 1: \"\"x\"\" is text, not a number (a row of names above the numbers "
                     "is not read: remove it)."},
        {"1;2;3\r", "CSV error in row 1, column 1: semicolons do not separate fields (commas, blanks and tabs do): "
                    "\"1;2;3\" is not one number."},
        {"1,'2.5'\r", "CSV error in row 1, column 2: the number 2.5 stands in quotation marks: numbers are written "
                      "without them."},
        {"=1/0\r", "CSV error in row 1, column 1: the fraction \"=1/0\" divides by 0."},
        {"=12345678901/2\r", "CSV error in row 1, column 1: a part of the fraction \"=12345678901/2\" has more than 10 digits."},
        {"=1/2/3\r", "CSV error in row 1, column 1: \"=1/2/3\" is not a fraction (written =a/b or =a+b/c)."},
        {"1,1e-100\r", "CSV error in row 1, column 2: \"1e-100\" lies beyond the range of a cell (exponents from -99 to 99)."},
        {std::string(64, '1') + "\r", "CSV error in row 1, column 1: the field is longer than 63 characters."},
        {"1\r\xC3\xA9\r", "CSV error in row 2, column 1: the field is text, not a number (a row of names above the "
                          "numbers is not read: remove it)."},
    };
    for (const Case& c : cases) {
        const CString path = Write(c.text);
        // The message has to be announced before the call that shows it, and VerifyAndClear closes
        // each round so that one case does not affect the next.
        TestUi().ExpectMessage();
        std::vector<oneside_bcd> cells;
        int rows = 9, columns = 9;
        EXPECT_EQ(ReadCsvCells(path, cells, rows, columns, 255, 255), 0) << c.text;
        // Numbers read before the bad field are not handed out: a failed read leaves the vector
        // empty.
        EXPECT_TRUE(cells.empty());
        ASSERT_FALSE(TestUi().MessageTexts().empty());
        EXPECT_EQ(std::string(TestUi().MessageTexts().back()), c.message) << c.text;
        TestUi().VerifyAndClear();
    }
}

TEST_F(CsvFileTest, CellLimitsOfBothGenerations)
{
    // Builds a text of rows by columns ones; the comma goes before each value except the first of
    // a row.
    auto grid = [](int rows, int columns) {
        std::string text;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c)
                text += c ? ",1" : "1";
            text += "\r";
        }
        return text;
    };
    std::vector<oneside_bcd> cells;
    std::vector<tagCBCD_EX> cells7;
    int rows, columns;
    ASSERT_EQ(ReadCsvCells(Write(grid(107, 68)), cells, rows, columns, 255, 255), 1);
    // 107 times 68 is 7276 cells, which still fits.
    EXPECT_EQ(cells.size(), 7276u);
    ASSERT_EQ(ReadCsvCells7(Write(grid(999, 26)), cells7, rows, columns, 26, 999), 1);
    EXPECT_EQ(cells7.size(), 25974u);

    TestUi().ExpectMessage();
    // 90 by 90 stays within both limits of 255, but its 8100 cells are too many in total. The
    // total is thus limited separately from the sides.
    EXPECT_EQ(ReadCsvCells(Write(grid(90, 90)), cells, rows, columns, 255, 255), 0);
    EXPECT_EQ(std::string(TestUi().MessageTexts().back()), "Memory Error");
}

TEST_F(CsvFileTest, LinesBeyondTheRowLimitAreIgnored)
{
    // The lines after the first 255 hold "x", which would be an error if it were parsed. A
    // successful read shows that they are not looked at.
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += (i < 255 ? "1" : "x") + std::string("\r\n");
    std::vector<oneside_bcd> cells;
    int rows, columns;
    ASSERT_EQ(ReadCsvCells(Write(text), cells, rows, columns, 1, 255), 1);
    EXPECT_EQ(rows, 255);
    EXPECT_EQ(columns, 1);
}

TEST_F(CsvFileTest, AFifoOrDeviceIsReportedWithoutWaiting)
{
    const CString fifo = scratch.File("pipe.csv");
    for (const char* path : {fifo.GetString(), "/dev/null"}) {
        SCOPED_TRACE(path);
        std::vector<oneside_bcd> cells;
        int rows, columns;
        // -1 is neither success nor failure, so the check for 0 also proves that the call ran to
        // its end.
        int result = -1;
        TestUi().ExpectMessage();
        // Opening a FIFO for reading normally blocks until a writer appears, so the read runs
        // inside a helper that reports whether it came back without one.
        EXPECT_TRUE(ReturnsWithoutFifoPeer(fifo, [&] { result = ReadCsvCells(path, cells, rows, columns, 1, 255); }));
        EXPECT_EQ(result, 0);
        EXPECT_EQ(std::string(TestUi().MessageTexts().back()),
                  std::string("Failed to load ") + path + "\nIt holds no data to read: it is a device or a pipe.");
    }
}

TEST_F(CsvFileTest, AReadOnlyFileIsReadAndAMissingOneIsReported)
{
    const CString path = Write("5\r");
    // Without write permission, an opening that asked for write access would fail for an ordinary
    // user; reading must not need it.
    ASSERT_EQ(::chmod(path, 0444), 0);
    std::vector<oneside_bcd> cells;
    int rows, columns;
    EXPECT_EQ(ReadCsvCells(path, cells, rows, columns, 1, 255), 1);

    // A file that cannot be read names itself and why, as a failed save does.
    struct Case {
        CString path;
        const char* cause;
    };
    ASSERT_EQ(::mkdir(scratch.File("folder.csv"), 0755), 0);
    // The system reports the same error for a missing file and for a missing folder on the way to
    // it, yet the messages differ, so the cause has to be worked out from the path. In the last
    // case the ordinary file in.csv is used as if it were a folder.
    const Case cases[] = {
        {scratch.File("missing.csv"), "The file does not exist."},
        {scratch.File("folder.csv"), "A folder has this name."},
        {scratch.File("none/list.csv"), "Its folder does not exist."},
        {path + "/list.csv", "A file stands where one of its folders should be."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.GetString());
        TestUi().ExpectMessage();
        EXPECT_EQ(ReadCsvCells(c.path, cells, rows, columns, 1, 255), 0);
        EXPECT_EQ(std::string(TestUi().MessageTexts().back()),
                  "Failed to load " + c.path.str() + "\n" + c.cause);
    }
}

}  // namespace csv_cell_reader_test
