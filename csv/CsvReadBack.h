// The check every CSV save passes before its file takes the old one's place: the bytes just written
// are read with the cell reader the CSV import uses, and the cells that come back are compared one
// for one with the grid the file was written from. A file that would not give back its grid is
// refused, naming the cell and how it differs.
#pragma once
#include <string>
#include <vector>

#include "csv/CsvCells.h"

// Empty when the file at `writtenPath` reads back as the grid of `rows` x `columns` cells (generation
// 5: `cells`; generation 7: `cells7`); else why not, naming the item, the first cell that differs and
// how. Empty cells beyond the last value of a row or column carry nothing, so both grids are compared
// as if padded with empty cells. What a CSV field does not carry is named in CsvReadBack.cpp. The
// reader's own messages are not shown: its complaint becomes the cause.
std::string CsvReadBackDifference(const char* writtenPath, const std::string& item, int rows, int columns,
                                  const std::vector<oneside_bcd>* cells, const std::vector<tagCBCD_EX>* cells7);
