/*
 * Helpers that read generation-4 and generation-5 records and store their contents as generation-7
 * values, names and image entries. For generation 5, Item5 finds an item's header and data,
 * CellsFit5 checks a block of cells, and Cell5 widens a single one; Value4Cell does the matching
 * work for generation 4. WriteMatrix and WriteList then put finished values into the image and
 * return 0 or a KESConverter code. No state is kept between calls, and the item and cell readers
 * clear their output first, so a false result leaves no old value behind.
 */
#include "data/convert/Into7Support.h"

#include <cstring>

#include "calcsys/memory/McsAccHw517.h"
#include "calcsys/memory/McsItemApi.h"
#include "common/codes/CgCode.h"
#include "common/codes/ObcdCode.h"
#include "data/convert/KESConverter.h"
#include "data/convert/ValueConvert.h"
#include "data/gen4/KesmoObject4.h"
#include "data/gen5/Gen5Header.h"
#include "data/gen5/Kes5Mcs.h"

namespace into7 {

// The length includes a closing byte, which is dropped and replaced by 0: five bytes give four
// characters and the zero. A null record or a length below 2 gives the zero alone, so the result
// is always a terminated string.
std::vector<char> CopiedText(const BYTE* record, int length)
{
    std::vector<char> text;
    if (record && length > 1)
        text.assign(reinterpret_cast<const char*>(record), reinterpret_cast<const char*>(record) + length - 1);
    text.push_back(0);
    return text;
}

// Removes 0xFF padding from the end only; a 0xFF with other bytes after it stays.
std::string Trimmed(const BYTE* field, int length)
{
    int n = length;
    while (n > 0 && field[n - 1] == 0xFF)
        --n;
    return std::string(reinterpret_cast<const char*>(field), std::size_t(n));
}

CString DisplayName(const BYTE* field, int length, short generation)
{
    const std::string codes = Trimmed(field, length);
    if (codes.empty())
        return CString();
    CKesCgCode display(reinterpret_cast<const BYTE*>(codes.data()), int(codes.size()));
    display.BinToCg(generation);
    return display.GetStrData();
}

// Stops at the first character that is not a digit, so "12AB" gives 12 and "AB" gives 0. The limit
// is tested before each step: 99999 may still take one more digit, which caps the result at 999999
// and rules out overflow.
int LeadingDecimal(const std::string& text)
{
    int number = 0;
    for (std::size_t i = 0; i < text.size() && text[i] >= '0' && text[i] <= '9' && number < 100000; ++i)
        number = number * 10 + (text[i] - '0');
    return number;
}

// Compares a prefix without the terminator. No length is checked, so `at` must have as many
// readable bytes as the text has characters.
bool Is(const BYTE* at, const char* text)
{
    return std::memcmp(at, text, std::strlen(text)) == 0;
}

int BigEndian16(const BYTE* bytes)
{
    return (bytes[0] << 8) | bytes[1];
}

int LittleEndian16(const BYTE* bytes)
{
    return bytes[0] | (bytes[1] << 8);
}

// A valid first byte of the name wins over the index, which serves as fallback: index 2 gives 'C'
// and 26 gives 0xCD. Zero means that neither names a letter.
unsigned LetterOf(const BYTE* name, int index)
{
    const unsigned first = name ? name[0] : 0;
    if ((first >= 'A' && first <= 'Z') || first == 0xCD || first == 0xCE || first == 0xC0)
        return first;
    if (index >= 0 && index <= 25)
        return 'A' + unsigned(index);
    switch (index) {
    case 26: return 0xCD;
    case 27: return 0xCE;
    case 28: return 0xC0;
    default: return 0;
    }
}

// Decides on the value's text form: the cell is converted to characters and searched for the
// imaginary unit's code.
bool HasImaginaryPart(const complex_bcd& value)
{
    CKesObcdCode code(reinterpret_cast<const unsigned char*>(&value), 1, kCell7Length, int(sizeof value));
    code.ObcdToAscii(0);
    return code.GetString().Find("\\{i}") >= 0;
}

bool Value4Cell(CKesmoObject* object, int item, int record, complex_bcd& value)
{
    value = complex_bcd{};
    auto* object4 = dynamic_cast<CKesmoObject4*>(object);
    if (!object4)
        return false;
    const int type = Value4Type(object4, item);
    if (type == 0)
        return false;
    const int part = type == 1 || type == 3 ? 8 : 10;
    // A four-byte prefix is followed by one part, or by two from type 3 on. Type 1 needs 4 + 8 =
    // 12 bytes, type 2 needs 14, type 3 needs 20.
    const int needed = 4 + (type >= 3 ? 2 * part : part);
    int length = 0;
    const BYTE* bytes = object->GetRecord(record, length, nullptr);
    if (!bytes || length < needed)
        return false;
    VariableValue4To7Convert(object4, item, bytes, reinterpret_cast<BYTE*>(&value));
    return true;
}

// Expects all real cells first and all imaginary cells behind them: with count 3, the imaginary
// part of index 1 is cell 4. The product is formed in long long so that a large index cannot
// overflow before it is compared.
bool Cell5(const BYTE* cells, int count, int index, int available, complex_bcd& value)
{
    value = complex_bcd{};
    if (!cells || index < 0 || index >= count || (long long)(index + 1) * kCell5Length > available)
        return false;
    BYTE pair[2 * kCell5Length] = {};
    std::memcpy(pair, cells + std::size_t(index) * kCell5Length, kCell5Length);
    // Bit 7 marks a complex cell; error values carry it too and have no imaginary cell.
    if ((pair[0] & 0x80) && (pair[0] >> 4) != 0x0F) {
        const long long imaginary = (long long)(count + index) * kCell5Length;
        if (imaginary + kCell5Length > available)
            return false;
        std::memcpy(pair + kCell5Length, cells + imaginary, kCell5Length);
    }
    CKesObcdCode widened(pair, 1, kCell5Length, int(sizeof pair));
    int n = 0;
    const oneside_bcd* wide = widened.GetObcdPtr(n);
    if (!wide)
        return false;
    value.re = wide[0];
    // For real and error cells the imaginary part keeps the zero set at the start.
    if ((pair[0] & 0x80) && (pair[0] >> 4) != 0x0F)
        value.im = wide[1];
    return true;
}

// Checks room for the real block alone; Cell5 tests the place of an imaginary cell when it meets a
// complex one.
bool CellsFit5(const BYTE* cells, int count, int available)
{
    if (count <= 0 || (long long)count * kCell5Length > available)
        return false;
    CKesObcdCode all(cells, count, kCell5Length, available);
    int n = 0;
    return all.GetObcdPtr(n) != nullptr;
}

// False means a missing or short header. An item whose data record is not found still returns
// true, with null data and length 0, so callers must test the data separately.
bool Item5(CKesmoObject* object, int item, Item5Bytes& bytes)
{
    bytes = Item5Bytes{};
    auto* mcs = dynamic_cast<CKes5Mcs*>(object);
    int headerLength = 0;
    const BYTE* header = object ? object->GetItem(item, headerLength) : nullptr;
    if (!header || headerLength < gen5::kHeaderLength)
        return false;
    bytes.header = header;
    const BYTE* capacity = header + gen5::kCapacityOffset;
    // The capacity is stored high byte first and its top bit is masked off, which keeps the int
    // from going negative: 80 00 01 00 gives 256.
    bytes.announced = int((unsigned(capacity[0]) << 24 | unsigned(capacity[1]) << 16 | unsigned(capacity[2]) << 8 |
                           unsigned(capacity[3])) & 0x7FFFFFFF);
    if (mcs)
        bytes.data = mcs->GetDataRecord(mcs->GetRecordIndex(item, 0), bytes.length);
    if (!bytes.data)
        bytes.length = 0;
    return true;
}

// Number "0" gives the same name for every file; otherwise file '2' and number "5" give "2LIST5".
std::string ListItemName7(char file, const std::string& number)
{
    if (number == "0")
        return "0LIST0";
    return std::string(1, file) + "LIST" + number;
}

char ListFileDigit(CKesmoObject* list)
{
    const CString group = list->GetGroupName();
    // The length test makes sure that a character follows "File ", so "File 3" gives '3'. Other
    // group names count as file 1.
    if (group.GetLength() > 5 && std::strncmp(group.GetString(), "File ", 5) == 0)
        return group[group.GetLength() - 1];
    return '1';
}

int WriteMatrix(CMcsAccHw517& image, const std::string& name, int rows, int columns,
                const std::vector<MatrixElement>& elements)
{
    // An entry of the same name is removed first, and the result is ignored because there may be
    // none.
    image.McsDelete(MCS_KIND_MATRIX, "", name.c_str());
    if (image.CreateMatrix(name.c_str(), rows, columns) != 0)
        return KESConverter::kImageWriteFailed;
    for (const MatrixElement& element : elements) {
        // The check runs element by element, so a refusal leaves the matrix in the image with the
        // earlier elements already set.
        if (HasImaginaryPart(element.value))
            return KESConverter::kMatrixImaginary7;
        if (image.SetMatrix(name.c_str(), element.row, element.column, &element.value) != 0)
            return KESConverter::kImageWriteFailed;
    }
    return 0;
}

int WriteList(CMcsAccHw517& image, const std::string& name, int count, const std::vector<complex_bcd>& values)
{
    image.McsDelete(MCS_KIND_LIST, "", name.c_str());
    if (image.CreateList(name.c_str(), count) != 0)
        return KESConverter::kImageWriteFailed;
    // Image elements count from 1. With fewer values than `count`, the remaining elements stay as
    // CreateList made them.
    for (std::size_t element = 0; element < values.size(); ++element) {
        if (image.SetList(name.c_str(), int(element) + 1, &values[element]) != 0)
            return KESConverter::kImageWriteFailed;
    }
    return 0;
}

} // namespace into7
