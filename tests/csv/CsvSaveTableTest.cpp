// The save table of the CSV exchange: grids of cells as the writer holds them (both generations),
// each field at its empty, odd and limit values and each grid at its smallest and largest shape,
// written as the writer writes them, read back by the cell reader with the limits of the import
// target that takes them, and compared cell for cell. Trailing empty rows and columns carry nothing,
// so the grids are compared as if both were padded with empty cells to the larger shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "csv/CSVSave.h"
#include "csv/CsvCellReader.h"
#include "csv/CsvCells.h"
#include "tests/csv/CsvTestUi.h"
#include "tests/support/ScratchFolder.h"

namespace csv_save_table_test {

namespace {

using Cell9 = std::vector<std::uint8_t>; // bytes 0-8 of a cell; empty vector: an empty cell

// A decimal real as the calculator holds it: sign code (0 positive below 1, 1 positive, 5 negative
// below 1, 6 negative), exponent e (-99 to 99, written as 100 + e when negative) and 15 digits.
Cell9 Real(bool negative, int exponent, const std::string& digits)
{
    const int sign = (negative ? 5 : 0) + (exponent >= 0 ? 1 : 0);
    const int code = exponent >= 0 ? exponent : 100 + exponent;
    std::vector<int> nibbles{sign, code / 10, code % 10};
    for (char c : digits)
        nibbles.push_back(c - '0');
    nibbles.resize(18, 0);
    Cell9 cell(9);
    for (std::size_t i = 0; i < 9; ++i)
        cell[i] = static_cast<std::uint8_t>(nibbles[2 * i] << 4 | nibbles[2 * i + 1]);
    return cell;
}

// An exact fraction: sign code 1 or 6, 0xA, the count of the following nibbles less one, then the
// digit runs with 0xA between them ("2A3" for 2/3, "1A2A3" for 1+2/3). The calculator keeps a
// fraction reduced, its whole part apart ("5A3" is never held: it is "1A2A3").
Cell9 Fraction(bool negative, const std::string& runs)
{
    std::vector<int> nibbles{negative ? 6 : 1, 0xA, static_cast<int>(runs.size()) - 1};
    for (char c : runs)
        nibbles.push_back(c == 'A' ? 0xA : c - '0');
    nibbles.resize(18, 0);
    Cell9 cell(9);
    for (std::size_t i = 0; i < 9; ++i)
        cell[i] = static_cast<std::uint8_t>(nibbles[2 * i] << 4 | nibbles[2 * i + 1]);
    return cell;
}

const Cell9 kZero(9, 0);
const Cell9 kEmpty; // a cell the grid does not hold

// The values every generation keeps in a field, from zero to the ends of the range.
struct Value {
    const char* what;
    Cell9 cell;
};

std::vector<Value> Values()
{
    return {
        {"zero", kZero},
        {"one", Real(false, 0, "1")},
        {"minus one", Real(true, 0, "1")},
        {"one tenth", Real(false, -1, "1")},
        {"fifteen digits", Real(false, 3, "123456789012345")},
        {"fifteen digits, negative below one", Real(true, -5, "987654321098765")},
        {"smallest magnitude", Real(false, -99, "1")},
        {"smallest magnitude, negative", Real(true, -99, "1")},
        {"smallest magnitude of fifteen digits", Real(false, -99, "999999999999999")},
        {"largest magnitude", Real(false, 99, "999999999999999")},
        {"largest magnitude, negative", Real(true, 99, "999999999999999")},
        {"ten to the 99th", Real(false, 99, "1")},
        {"fraction", Fraction(false, "2A3")},
        {"mixed fraction, negative", Fraction(true, "1A2A3")},
        {"fraction of ten nibbles", Fraction(false, "1234A56A79")},
        {"fraction of ten nibbles, negative", Fraction(true, "1234A56A79")},
        {"fraction of the longest denominator", Fraction(true, "1A12345678")},
    };
}

// A real drawn over the whole range: exponent uniform over -99..99 (log-uniform magnitudes), 15
// digits with a nonzero first, either sign; one in eight is zero.
Cell9 DrawnReal(std::mt19937& random)
{
    if (random() % 8 == 0)
        return kZero;
    std::string digits(1, static_cast<char>('1' + random() % 9));
    for (int i = 1; i < 15; ++i)
        digits += static_cast<char>('0' + random() % 10);
    const int exponent = static_cast<int>(random() % 199) - 99;
    return Real(random() % 2 == 0, exponent, digits);
}

// The generation: the cells the writer takes and the reader gives back.
enum class Gen { Five, Seven };

// A grid of cells, row by row, with the limits of the import target that reads it.
struct Grid {
    std::string what;
    Gen gen;
    int rows;
    int columns;
    std::vector<Cell9> cells;
    int maxColumns;
    int maxRows;
};

Grid Filled(std::string what, Gen gen, int rows, int columns, int maxColumns, int maxRows,
            std::mt19937& random, int holeEvery = 0)
{
    Grid grid{std::move(what), gen, rows, columns, {}, maxColumns, maxRows};
    for (int i = 0; i < rows * columns; ++i)
        grid.cells.push_back(holeEvery > 0 && i % holeEvery == holeEvery - 1 ? kEmpty : DrawnReal(random));
    return grid;
}

std::vector<Grid> Grids()
{
    std::vector<Grid> grids;
    for (Gen gen : {Gen::Five, Gen::Seven}) {
        const std::string g = gen == Gen::Five ? "5 " : "7 ";
        const int listRows = gen == Gen::Five ? 255 : 999;
        const int fileColumns = gen == Gen::Five ? 20 : 26;
        // Every value alone, as a matrix of one cell.
        for (const Value& value : Values())
            grids.push_back({g + "matrix 1 x 1 of " + value.what, gen, 1, 1, {value.cell}, 255, 255});
        // Every value in a row, between empty fields and at the row's ends.
        Grid row{g + "list file row of every value with holes", gen, 1, 0, {}, fileColumns, listRows};
        for (const Value& value : Values()) {
            row.cells.push_back(value.cell);
            row.cells.push_back(kEmpty);
        }
        row.cells.resize(static_cast<std::size_t>(fileColumns), kEmpty);
        row.columns = fileColumns;
        grids.push_back(row);
        // Every value in a column, as a list.
        Grid column{g + "list of every value", gen, 0, 1, {}, 1, listRows};
        for (const Value& value : Values())
            column.cells.push_back(value.cell);
        column.rows = static_cast<int>(column.cells.size());
        grids.push_back(column);
    }
    std::mt19937 random(20261218);
    // Shapes at their ends: one row, one column, the longest list, the widest matrix, and the
    // largest grid under each generation's cell limit (7276 and 25974 cells).
    grids.push_back(Filled("5 list of 255 elements", Gen::Five, 255, 1, 1, 255, random));
    grids.push_back(Filled("7 list of 999 elements", Gen::Seven, 999, 1, 1, 999, random));
    grids.push_back(Filled("5 matrix 1 x 255", Gen::Five, 1, 255, 255, 255, random));
    grids.push_back(Filled("7 matrix 1 x 255", Gen::Seven, 1, 255, 255, 255, random));
    grids.push_back(Filled("5 matrix 255 x 28, the largest of 255 rows", Gen::Five, 255, 28, 255, 255, random));
    grids.push_back(Filled("7 matrix 101 x 255, the largest of 255 columns", Gen::Seven, 101, 255, 255, 255, random));
    grids.push_back(Filled("5 list file 255 x 20 with holes", Gen::Five, 255, 20, 20, 255, random, 7));
    grids.push_back(Filled("7 list file 999 x 26 with holes, the cell limit", Gen::Seven, 999, 26, 26, 999, random, 5));
    // Empty rows: inside the grid, first and last; an empty first column.
    Grid blank{"5 list file with empty rows and an empty first column", Gen::Five, 5, 3, {}, 20, 255};
    blank.cells = {kEmpty, kEmpty, kEmpty, kEmpty, Real(false, 0, "2"), kEmpty, kEmpty, kEmpty, kEmpty,
                   kEmpty, kEmpty, Real(true, -3, "5"), kEmpty, kEmpty, kEmpty};
    grids.push_back(blank);
    blank.what = "7 sheet with empty rows and an empty first column";
    blank.gen = Gen::Seven;
    blank.maxColumns = 26;
    blank.maxRows = 999;
    grids.push_back(blank);
    return grids;
}

std::vector<oneside_bcd> Cells5(const Grid& grid)
{
    std::vector<oneside_bcd> cells(grid.cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        std::memset(cells[i].b, 0, sizeof cells[i].b);
        if (grid.cells[i].empty())
            SetCsvCellEmpty(cells[i]);
        else
            std::memcpy(cells[i].b, grid.cells[i].data(), 9);
    }
    return cells;
}

// Generation 7 as the image gives its cells: a cell the item does not hold is zero and not present.
std::vector<tagCBCD_EX> Cells7(const Grid& grid)
{
    std::vector<tagCBCD_EX> cells(grid.cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        std::memset(&cells[i], 0, sizeof cells[i]);
        if (!grid.cells[i].empty()) {
            std::memcpy(cells[i].value.re.b, grid.cells[i].data(), 9);
            cells[i].present = 1;
        }
    }
    return cells;
}

std::string Hex(const Cell9& cell)
{
    if (cell.empty())
        return "(empty)";
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (std::uint8_t b : cell) {
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text;
}

// What the reader gave, cell by cell as the grid's cells are held; a cell whose bytes beyond the
// nine a field carries are not zero shows them, so that they differ from every held cell.
std::vector<Cell9> ReadBack5(const std::vector<oneside_bcd>& cells)
{
    std::vector<Cell9> back;
    for (const oneside_bcd& cell : cells) {
        if (cell.b[0] == kCsvEmptyCell && std::all_of(cell.b + 1, cell.b + sizeof cell.b, [](auto b) { return b == 0; }))
            back.push_back(kEmpty);
        else
            back.emplace_back(cell.b, cell.b + sizeof cell.b - (std::all_of(cell.b + 9, cell.b + sizeof cell.b, [](auto b) { return b == 0; }) ? 3 : 0));
    }
    return back;
}

std::vector<Cell9> ReadBack7(const std::vector<tagCBCD_EX>& cells)
{
    std::vector<Cell9> back;
    for (const tagCBCD_EX& cell : cells) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&cell.value);
        const bool restZero = std::all_of(bytes + 9, bytes + sizeof cell.value, [](auto b) { return b == 0; });
        if (!cell.present && restZero && std::all_of(bytes, bytes + 9, [](auto b) { return b == 0; }))
            back.push_back(kEmpty);
        else
            back.emplace_back(bytes, bytes + (cell.present && restZero ? 9 : sizeof cell.value));
    }
    return back;
}

// The cell at (r, c) of a grid as if padded with empty cells beyond its shape.
const Cell9& At(const std::vector<Cell9>& cells, int rows, int columns, int r, int c)
{
    if (r >= rows || c >= columns)
        return kEmpty;
    return cells[static_cast<std::size_t>(r) * columns + c];
}

} // namespace

// Each grid written with each separator the reader takes, read back and compared cell for cell.
TEST(CsvSaveTable, EveryFieldAndShapeAtItsEndsReadsBackCellForCell)
{
    CsvTestUi ui;
    ScratchFolder scratch;
    for (const Grid& grid : Grids()) {
        for (char separator : {',', ' ', '\t'}) {
            SCOPED_TRACE(grid.what + " separated by '" + separator + "'");
            const std::vector<oneside_bcd> cells5 = Cells5(grid);
            const std::vector<tagCBCD_EX> cells7 = Cells7(grid);
            const bool gen7 = grid.gen == Gen::Seven;
            const std::string bytes =
                CsvFileBytes(grid.rows, grid.columns, gen7 ? nullptr : &cells5, gen7 ? &cells7 : nullptr, separator);
            const CString path = scratch.File("TABLE.CSV");
            ASSERT_TRUE(WriteWholeFile(path, bytes.data(), bytes.size()));
            int rows = 0, columns = 0;
            std::vector<Cell9> back;
            if (gen7) {
                std::vector<tagCBCD_EX> read;
                EXPECT_EQ(ReadCsvCells7(path, read, rows, columns, grid.maxColumns, grid.maxRows), 1);
                back = ReadBack7(read);
            } else {
                std::vector<oneside_bcd> read;
                EXPECT_EQ(ReadCsvCells(path, read, rows, columns, grid.maxColumns, grid.maxRows), 1);
                back = ReadBack5(read);
            }
            ui.VerifyCsv();
            int wrong = 0;
            for (int r = 0; r < std::max(rows, grid.rows); ++r)
                for (int c = 0; c < std::max(columns, grid.columns); ++c) {
                    const Cell9& held = At(grid.cells, grid.rows, grid.columns, r, c);
                    const Cell9& read = At(back, rows, columns, r, c);
                    if (held != read && ++wrong <= 5)
                        ADD_FAILURE() << "row " << r + 1 << ", column " << c + 1 << ": held " << Hex(held)
                                      << ", read back " << Hex(read);
                }
            EXPECT_EQ(wrong, 0);
        }
    }
}

}  // namespace csv_save_table_test
