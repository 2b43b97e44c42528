// Helpers shared by the conversions of generation-4 and generation-5 objects into the main-memory
// image: texts, names, letters and value cells in the forms the image accessor takes. Every reader
// stays inside the record it is given and says so when the record is too short.
#pragma once
#include <string>
#include <vector>

#include "calcsys/numbers/ValueCell.h"
#include "platform/CString.h"
#include "platform/Types.h"

class CKesmoObject;
class CMcsAccHw517;

namespace into7 {

// A text as the image takes it: the record's bytes without its last byte (the old end mark),
// then 0. An empty record gives the single byte 0.
std::vector<char> CopiedText(const BYTE* record, int length);

// The bytes of a 0xFF-filled field without the fill.
std::string Trimmed(const BYTE* field, int length);
// A field without its 0xFF fill as display text of the generation (4 or 5).
CString DisplayName(const BYTE* field, int length, short generation);
// The decimal number that `text` begins with; 0 when it begins with no digit.
int LeadingDecimal(const std::string& text);
// Whether the bytes at `at` are the characters of `text`.
bool Is(const BYTE* at, const char* text);
// A 16-bit number, big-endian or little-endian.
int BigEndian16(const BYTE* bytes);
int LittleEndian16(const BYTE* bytes);

// The letter code of a letter variable: 'A' to 'Z', 0xCD (r), 0xCE (theta), 0xC0 (Ans). The item's
// name gives it when it names a letter, else its place among the object's items (0 to 25 'A' to
// 'Z', 26 r, 27 theta, 28 Ans); 0 when neither does.
unsigned LetterOf(const BYTE* name, int index);

// Whether the value has an imaginary part, as its text shows it.
bool HasImaginaryPart(const complex_bcd& value);

// Element `index` of a generation-4 value item, read with the item's own value type from its
// record `record` (real, or real and imaginary part); false when the record is missing or shorter
// than the type needs, or the item has no value type.
bool Value4Cell(CKesmoObject* object, int item, int record, complex_bcd& value);

// Element `index` of `count` generation-5 cells at `cells` (`available` bytes): the 9-byte cell
// widened to 12 bytes, with its imaginary cell from the second half (cell count + index) when the
// cell is marked complex. False when a cell that is needed lies past the available bytes.
bool Cell5(const BYTE* cells, int count, int index, int available, complex_bcd& value);

// Whether `count` generation-5 cells fit in `available` bytes, with the second half of imaginary
// cells that a complex cell among them asks for.
bool CellsFit5(const BYTE* cells, int count, int available);

// The header and data of an item of a generation-5 object.
struct Item5Bytes {
    const BYTE* header = nullptr;
    const BYTE* data = nullptr;  // null when the item has no record
    int length = 0;              // of the data, capped at the record
    int announced = 0;           // the capacity the header gives
};
// Item `item` of a generation-5 object; false without the header.
bool Item5(CKesmoObject* object, int item, Item5Bytes& bytes);

// The file digit of a list: the last character of a "File n" group; lists outside a file belong
// to file 1.
char ListFileDigit(CKesmoObject* list);

// The main-memory name of list `number` of list file `file` (a digit): the file digit, "LIST" and
// the number. List 0 is the answer list, which main memory names "0LIST0" whatever the file.
std::string ListItemName7(char file, const std::string& number);

// An element of a matrix and its place (rows and columns from 1).
struct MatrixElement {
    int row = 0;
    int column = 0;
    complex_bcd value{};
};

// A matrix written into the image in place of one of the same name (a matrix the source holds
// twice: the later one stays): created with its size, then given the elements in order. 0 when
// all is written, else the result flag of the refusal: an element with an imaginary part, or a
// write the image refused.
int WriteMatrix(CMcsAccHw517& image, const std::string& name, int rows, int columns,
                const std::vector<MatrixElement>& elements);
// A list written into the image the same way: created with `count` elements, then given `values`
// from element 1 on.
int WriteList(CMcsAccHw517& image, const std::string& name, int count, const std::vector<complex_bcd>& values);

} // namespace into7
