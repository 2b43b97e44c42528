// Generation-5 items for tests, built byte by byte from the header and record layouts (no library
// code): item headers, 9-byte value cells, list, matrix, program, view-window and letter-variable
// items, the model and end headers, and the items of the reference vectors in
// tests/data/gen5/vectors (gen5_model.py writes the same bytes).
//
//     older::Item list = gen5data::List(B("LIST 1"), {gen5data::Cell("15"), gen5data::Cell("2", 0, true)});
//                                                      // 1.5 and -2
#pragma once
#include <string_view>
#include <vector>

#include "tests/support/OlderCalculator.h"

namespace gen5data {

// A 9-byte decimal cell: mantissa digits (the first before the point), power of ten, sign, and the
// complex flag.
Bytes Cell(std::string_view digits, int exponent = 0, bool negative = false, bool complexFlag = false);
// An item header (38 bytes): "MCS1", communication byte 0, capacity, type byte, file name and option
// name (0xFF filled), 12 bytes 0xFF.
Bytes ItemHeader(int typeNumber, const Bytes& name, unsigned capacity, const Bytes& option = {});
// A list of real values (with `imags`, a complex list: the imaginary cells follow the real ones).
older::Item List(const Bytes& name, const std::vector<Bytes>& reals, const std::vector<Bytes>& imags = {},
                 const Bytes& option = {});
// A matrix of real values, row by row (type 6; names "POLYCOEF" ... make equation matrices).
older::Item Matrix(const Bytes& name, int rows, int columns, const std::vector<Bytes>& reals);
// A program: password 0, BaseN 0, the codes, the end byte 0.
older::Item Program(const Bytes& name, const Bytes& codes);
// A cell-list record of type `typeNumber` (5 view window or factor, -2 ranges): the cells in a row.
older::Item Cells(int typeNumber, const Bytes& name, const std::vector<Bytes>& cells, const Bytes& option = {});
// A letter variable: the real cell, the imaginary cell (zero for a real value).
older::Item Variable(const Bytes& name, const Bytes& real, const Bytes& imag = Bytes(9, 0));

// The PC's model header (38 bytes) that opens a transmission: "MDL1", "MV601", 0xFF, "038400", "N",
// "0.34", 4096, 1024, 256, 0x07, 0xFF fill.
Bytes ModelHeader();
// A calculator's model header with its baud text (6 bytes) and parity letter.
Bytes CalculatorModelHeader(const Bytes& baudText, unsigned char parity);
// The end header: "END1" and 34 bytes 0xFF; EndRecord() is it as a record (40 bytes).
Bytes EndHeader();
Bytes EndRecord();

// The items of the reference vectors, in file order.
std::vector<older::Item> ReferenceItems();

} // namespace gen5data
