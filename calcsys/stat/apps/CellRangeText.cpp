/*
 * Turns cell and range texts into column and row numbers and back. Parsing reads one cell at a
 * time and moves a position along the text, so a range is two such reads with the colon checked
 * between them. The results are gathered in locals and handed out only after the whole text has
 * passed. Writing checks the numbers first, and a range without valid cells becomes "1", the text
 * that range-or-one parsing turns back into two zero cells.
 */
#include "calcsys/stat/apps/CellRangeText.h"

#include <cstring>

namespace cell_range_text {
namespace {

constexpr int kLastColumn = 26;
constexpr int kLastRow = 999;

// One cell from the text at *pos: a letter A-Z and one or more digits up to
// the end or the stop character. Advances *pos past the digits.
bool ReadCell(const char* text, int* pos, char stop, CellRef* cell)
{
    const char letter = text[*pos];
    if (letter < 'A' || letter > 'Z')
        return false;
    int i = *pos + 1;
    int row = 0;
    int digits = 0;
    while (text[i] >= '0' && text[i] <= '9') {
        row = row * 10 + (text[i] - '0');
        // Tested after each digit, so row never passes 9999 however long the run of digits is.
        // Leading zeros are accepted: "A007" gives row 7.
        if (row > kLastRow)
            return false;
        ++i;
        ++digits;
    }
    if (digits == 0 || row < 1 || (text[i] != '\0' && text[i] != stop))
        return false;
    cell->column = static_cast<std::int16_t>(letter - 'A' + 1);
    cell->row = static_cast<std::int16_t>(row);
    *pos = i;
    return true;
}

bool ValidCell(const CellRef& cell)
{
    return cell.column >= 1 && cell.column <= kLastColumn && cell.row >= 1 && cell.row <= kLastRow;
}

} // namespace
} // namespace cell_range_text

int ParseCellRangeText(int mode, CellRef* first, CellRef* last, const char* text)
{
    using namespace cell_range_text;
    if (text == nullptr || std::strlen(text) > static_cast<std::size_t>(kCellRangeTextMax))
        return 0;
    if (text[0] < 'A' || text[0] > 'Z') {
        if (mode != kCellTextRangeOrOne || std::strcmp(text, "1") != 0)
            return 0;
        *first = CellRef{0, 0};
        *last = CellRef{0, 0};
        return 1;
    }
    int pos = 0;
    CellRef a{};
    if (mode == kCellTextCell) {
        if (!ReadCell(text, &pos, '\0', &a) || text[pos] != '\0')
            return 0;
        *first = a;
        return 1;
    }
    if (mode != kCellTextRange && mode != kCellTextRangeOrOne)
        return 0;
    // ReadCell also stops at the end of the text, so the colon needs its own test: "A1" passes the
    // read and fails here.
    if (!ReadCell(text, &pos, ':', &a) || text[pos] != ':')
        return 0;
    ++pos;
    CellRef b{};
    if (!ReadCell(text, &pos, '\0', &b) || text[pos] != '\0')
        return 0;
    *first = a;
    *last = b;
    return 1;
}

int CellRefToText(const CellRef* cell, char* text)
{
    text[0] = '\0';
    if (!cell_range_text::ValidCell(*cell))
        return 0;
    char* p = text;
    *p++ = static_cast<char>('A' + cell->column - 1);
    const int row = cell->row;
    if (row >= 100)
        *p++ = static_cast<char>('0' + row / 100);
    // Row 105 gives 105 / 10 % 10 = 0, so its middle zero is written; row 7 skips both higher
    // digits.
    if (row >= 10)
        *p++ = static_cast<char>('0' + row / 10 % 10);
    *p++ = static_cast<char>('0' + row % 10);
    *p = '\0';
    return 1;
}

int CellRangeToText(const CellRef* first, const CellRef* last, char* text)
{
    if (first->column == 0 || first->row == 0 || last->column == 0 || last->row == 0 ||
        !cell_range_text::ValidCell(*first) || !cell_range_text::ValidCell(*last)) {
        std::strcpy(text, "1");
        return 1;
    }
    char a[5];
    char b[5];
    CellRefToText(first, a);
    CellRefToText(last, b);
    std::strcpy(text, a);
    std::strcat(text, ":");
    std::strcat(text, b);
    return 0;
}
