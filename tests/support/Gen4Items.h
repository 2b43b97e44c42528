// Generation-4 items for tests, built byte by byte from the header and record layouts (no library
// code): headers of value and text items, value records, 10-byte numbers, and the items of the
// reference vectors in tests/data/gen4/vectors (gen4_model.py writes the same bytes).
//
//     older::Item matrix{gen4data::ValueHeader("MT", 1, 2, B("A")),
//                        {gen4data::ValueRecord(1, 1, gen4data::Real10("1")),
//                         gen4data::ValueRecord(1, 2, gen4data::Real10("25", 3))}};   // 2.5E3
#pragma once
#include <cstddef>
#include <string_view>

#include "tests/support/OlderCalculator.h"

namespace gen4data {

// A 10-byte number: the mantissa's digits (the first before the point), the power of ten, the sign.
Bytes Real10(std::string_view digits, int exponent = 0, bool negative = false);
// A value header (48 bytes): data-type code, size, variable name and file name (0xFF filled),
// communication byte, options (up to 8 bytes, 0xFF filled), variable type and length.
Bytes ValueHeader(std::string_view code, int rows, int columns, const Bytes& name, const Bytes& fileName = {},
                  unsigned char comm = 0, const Bytes& options = {}, char type = 'R', unsigned char length = 10);
// Row, column (big-endian), the value bytes.
Bytes ValueRecord(int row, int column, const Bytes& value);
// A text header (48 bytes) whose capacity fits a record of `recordLength` bytes.
Bytes TextHeader(std::string_view code, std::size_t recordLength, const Bytes& name, const Bytes& group = {},
                 unsigned char comm = 0);
// A "TXT" or "FNC" header (48 bytes) of the data-type code whose capacity fits a record of
// `recordLength` bytes, with the name, group and options (bytes 26-47) 0xFF filled.
Bytes TextHeader4(const char* tag, const char* type, std::size_t recordLength, const Bytes& name, const Bytes& group,
                  const Bytes& options);
// A "TXT" or "FNC" item: that header and the one record (the text, then 0xFF).
older::Item Text4(const char* tag, const char* type, const Bytes& name, const Bytes& text, const Bytes& group = {},
                  const Bytes& options = {});
// A one-value real item of the data-type code: the value record's length is the variable length.
older::Item Value4(const char* type, const Bytes& name, const Bytes& value, const Bytes& group = {});
// A program item: the header and the one record (the text, then 0xFF).
older::Item Program(const Bytes& name, const Bytes& text);

// The bytes padded with 0xFF to `size`; a number as `bytes` big-endian bytes.
Bytes Filled(Bytes bytes, std::size_t size);
Bytes BigEndian(unsigned value, int bytes);
// A memory header (48 bytes) of the data-type code for `length` data bytes, model "WQZ3370".
Bytes MemoryHeader(std::string_view code, unsigned length, const Bytes& name);
// A memory item as it travels: the header and one data record of `length` patterned bytes.
older::Item Memory(std::string_view code, unsigned length, const Bytes& name);
// A picture ("PC") of one colour and one sheet, 8 x 16 dots: one record of 4 + 16 bytes of `fill`.
older::Item Picture(const Bytes& name, unsigned char fill);

// The items of the reference vectors, in file order.
older::Item ReferenceMatrix();  // "A", 2 x 2: 1, 2.5, -3, 4E5
older::Item ReferenceList();    // "1" of list file "File 1": 7, -0.5, 1.25
older::Item ReferenceProgram(); // "PROG1"

} // namespace gen4data
