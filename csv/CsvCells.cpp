/*
 * Marks value cells empty, reads their packed digits one at a time, and shows CSV messages.
 */
#include "csv/CsvCells.h"

#include <cstring>

#include "csv/CsvMessages.h"
#include "platform/UserInterface.h"

void SetCsvCellEmpty(oneside_bcd& cell)
{
    std::memset(cell.b, 0, sizeof cell.b);
    cell.b[0] = kCsvEmptyCell;
}

int NthOBCD(const std::uint8_t* cell, int n)
{
    if (n < 0 || n > 17)
        return 0;
    // Nibble 5, being odd, is the low half of byte 2.
    const std::uint8_t byte = cell[n / 2];
    return (n % 2 == 0) ? byte >> 4 : byte & 0x0F;
}

void ShowCsvMessage(const CString& text)
{
    UserInterface().MessageBox(text, MB_OK, 0);
}
