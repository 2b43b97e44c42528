#include "csv/CsvReadBack.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "csv/CsvCellReader.h"
#include "platform/CString.h"
#include "platform/UserInterface.h"

namespace {

// What a CSV field carries of a cell: its first nine bytes (sign code, exponent and 15 digits) and,
// in the newest generation, whether the cell holds a value at all. Not carried: bytes 9 to 11 of a
// real part and the whole imaginary part (a cell holding a complex value is left out before the
// file is written).
struct CarriedCell {
    bool holds = false;
    std::uint8_t bytes[kCsvCellBytes] = {};

    bool operator==(const CarriedCell& other) const
    {
        return holds == other.holds && (!holds || std::memcmp(bytes, other.bytes, sizeof bytes) == 0);
    }
};

CarriedCell Carried(const oneside_bcd& cell)
{
    CarriedCell carried;
    carried.holds = cell.b[0] != kCsvEmptyCell;
    std::memcpy(carried.bytes, cell.b, sizeof carried.bytes);
    return carried;
}

CarriedCell Carried(const tagCBCD_EX& cell)
{
    CarriedCell carried;
    carried.holds = cell.present != 0;
    std::memcpy(carried.bytes, cell.value.re.b, sizeof carried.bytes);
    return carried;
}

template <class Cell>
std::vector<CarriedCell> CarriedCells(const std::vector<Cell>& cells)
{
    std::vector<CarriedCell> carried;
    carried.reserve(cells.size());
    for (const Cell& cell : cells)
        carried.push_back(Carried(cell));
    return carried;
}

// The cell at (r, c) of a grid as if padded with empty cells beyond its shape.
CarriedCell At(const std::vector<CarriedCell>& cells, int rows, int columns, int r, int c)
{
    if (r >= rows || c >= columns || std::size_t(r) * std::size_t(columns) + std::size_t(c) >= cells.size())
        return CarriedCell();
    return cells[std::size_t(r) * std::size_t(columns) + std::size_t(c)];
}

std::string Hex(const CarriedCell& cell)
{
    if (!cell.holds)
        return "empty";
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (std::uint8_t b : cell.bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text;
}

std::string Place(const std::string& item, int r, int c)
{
    return item + ", row " + std::to_string(r + 1) + ", column " + std::to_string(c + 1);
}

// The last message the reader would have shown, or a plain cause.
std::string Complaint(const std::vector<CString>& texts)
{
    if (texts.empty())
        return "it does not read again";
    // The reader's last message, without a first line that names the file read (a path beside
    // the target, which the user never chose).
    CString text = texts.back();
    text.Replace("\r", "");
    const int lastBreak = text.ReverseFind('\n');
    if (lastBreak >= 0)
        text = text.Mid(lastBreak + 1);
    return text.GetString();
}

} // namespace

std::string CsvReadBackDifference(const char* writtenPath, const std::string& item, int rows, int columns,
                                  const std::vector<oneside_bcd>* cells, const std::vector<tagCBCD_EX>* cells7)
{
    const std::vector<CarriedCell> held = cells7 ? CarriedCells(*cells7) : CarriedCells(*cells);
    // The reader is given exactly the grid's shape: whatever the file holds beyond it is left out,
    // and that is a difference too.
    const int maxColumns = std::max(columns, 1);
    const int maxRows = std::max(rows, 1);
    std::vector<CarriedCell> back;
    int backRows = 0, backColumns = 0;
    CsvLeftOut leftOut;
    int read = 0;
    std::vector<CString> complaints;
    {
        MessageCapture quiet;
        if (cells7) {
            std::vector<tagCBCD_EX> readCells;
            read = ReadCsvCells7(writtenPath, readCells, backRows, backColumns, maxColumns, maxRows, &leftOut);
            back = CarriedCells(readCells);
        } else {
            std::vector<oneside_bcd> readCells;
            read = ReadCsvCells(writtenPath, readCells, backRows, backColumns, maxColumns, maxRows, &leftOut);
            back = CarriedCells(readCells);
        }
        complaints = quiet.Texts();
    }
    if (read != 1)
        return item + " does not read again from the file as written (" + Complaint(complaints) + ")";
    if (leftOut.rows > 0 || leftOut.columns > 0)
        return item + " reads back with more rows or columns than it holds";
    for (int r = 0; r < std::max(rows, backRows); ++r)
        for (int c = 0; c < std::max(columns, backColumns); ++c) {
            const CarriedCell saved = At(held, rows, columns, r, c);
            const CarriedCell got = At(back, backRows, backColumns, r, c);
            if (!(saved == got))
                return Place(item, r, c) + " holds " + Hex(saved) + " but reads back " + Hex(got);
        }
    return std::string();
}
