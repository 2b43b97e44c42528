// Building the generation-4 objects that a generation-3 transfer turns into: 48-byte headers filled
// with 0xFF, names written into their fields without a terminator, value records in the
// generation-4 layout, and the result list with its one object or container.
#pragma once
#include <array>
#include <string_view>

#include "data/gen4/Gen4Header.h"
#include "platform/Collections.h"
#include "platform/Types.h"

class CKesmoObject;

namespace gen3 {

using Header4 = std::array<BYTE, gen4::kHeaderLength>;

// A header of 0xFF with the tag, the communication byte 0 and the data-type code.
Header4 NewHeader4(const char* tag, const char* dataType);
// Copies at most `size` bytes of the name into the field at `offset`; the rest keeps its fill.
void PutField(Header4& header, int offset, int size, std::string_view bytes);
void PutField(Header4& header, int offset, int size, const BYTE* bytes, int length);

// A value header ("VAL"): rows and columns, the variable name and the file (group) name, the
// variable type ('R' or 'C') and the length 10.
Header4 ValueHeader4(const char* dataType, int rows, int columns, std::string_view name,
                     std::string_view group = {}, char type = 'R');
// A text header ("TXT") for a record of `length` bytes: capacity, file name, password.
Header4 TextHeader4(const char* dataType, unsigned length, std::string_view name,
                    std::string_view password = {});
// A function header ("FNC") for a record of `length` bytes: capacity, name, mark, group "Y=Data".
Header4 FunctionHeader4(const char* dataType, unsigned length, std::string_view name, std::string_view mark);
// Writes option `index` (0 to 2) of a function header: the texts one after the other.
void PutFunctionOption(Header4& header, int index, std::string_view text);

// A string of calculator codes that came empty is the empty string of generation 4: the end code
// 0xFF alone (a generation-4 reader refuses a capacity below 3).
void EmptyAsEndCode(const BYTE*& codes, unsigned& length);

// Appends the header as a new item: false on failure.
bool AddHeader(CKesmoObject* object, const Header4& header);
// Appends a record: false on failure.
bool AddBytes(CKesmoObject* object, const BYTE* bytes, unsigned length);
// Appends a generation-4 value record: row, column, then the cell, turned from 8 into 10 bytes
// (r8) or copied as 10 bytes.
bool AddValueRecord(CKesmoObject* object, int row, int column, const BYTE* cell, bool r8);
// Appends a complex value record: row, column, the 10-byte real and imaginary parts.
bool AddComplexRecord(CKesmoObject* object, int row, int column, const BYTE* real, const BYTE* imaginary);

// Appends `count` items of one value each (1 x 1, named names[i], in the group), the value of item i
// being cell i of the record from its byte 2: 8-byte cells turned into 10 bytes (r8) or 10-byte cells
// copied. False on failure or when the record is null.
bool AddCellItems(CKesmoObject* object, const char* dataType, const std::string_view* names, int count,
                  std::string_view group, const BYTE* record, bool r8);
// The offset of cell `index` in a record of generation-3 values (after its 2 leading bytes).
constexpr int CellOffset(int index, bool r8)
{
    return 2 + index * (r8 ? 8 : 10);
}

// A new list holding the object's list object (the object, or the container it goes into); with a
// second object, that one is merged into the same container. Takes the objects over; null (the
// objects deleted) on failure or for a null first object.
CObList* ResultList(CKesmoObject* object, CKesmoObject* second = nullptr);

} // namespace gen3
