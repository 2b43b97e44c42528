#include "data/convert/ValueConvert.h"

#include <algorithm>
#include <cstring>

#include "common/codes/AsciiCode.h"
#include "common/codes/ObcdCode.h"
#include "common/codes/ValueCode.h"
#include "data/gen4/Kes4Value.h"

namespace {

// A nibble of a fraction's digits: the separator is 0xB in generation 4 and 0xA in generation 5.
BYTE SwapNibble(BYTE nibble, BYTE from, BYTE to)
{
    return nibble == from ? to : nibble;
}

BYTE SwapNibbles(BYTE b, BYTE from, BYTE to)
{
    return BYTE((SwapNibble(BYTE(b >> 4), from, to) << 4) | SwapNibble(BYTE(b & 0x0F), from, to));
}

int FromBcd(BYTE b)
{
    return 10 * (b >> 4) + (b & 0x0F);
}

BYTE ToBcd(int v)
{
    return BYTE(((v / 10) << 4) | (v % 10));
}

// A real 8-byte record into a cell. The 8-byte record keeps its own layout: digit 1 in the high
// nibble of byte 0 and the sign code in the low nibble (5 and 6 negative; 0 and 5 a negative
// exponent, any other code a positive one), twelve further digits in bytes 1 to 6, and the
// exponent's magnitude in two decimal digits in byte 7 (0: none).
void Real8To5Convert(BYTE* cell, const BYTE* value)
{
    bool zero = (value[0] >> 4) == 0;
    for (int i = 1; i < 7; ++i)
        zero = zero && value[i] == 0;
    if (zero)
        return;
    const int signCode = value[0] & 0x0F;
    const bool negative = signCode == 5 || signCode == 6;
    const int e = FromBcd(value[7]);
    int exponent = 0;
    if (e != 0)
        exponent = signCode == 0 || signCode == 5 ? -(100 - e) : e;
    const int field = 100 + exponent; // 0 to 265
    BYTE code = 0;
    if (negative)
        code = field >= 100 ? 0x60 : 0x50;
    else
        code = field >= 100 ? 0x10 : 0x00;
    cell[0] = BYTE(code + (field / 10 % 10));
    cell[1] = BYTE(((field % 10) << 4) | (value[0] >> 4));
    std::memcpy(cell + 2, value + 1, 6);
}

// The text of one value part of `size` bytes (ValueToAscii's part numbers).
CString PartText(const BYTE* value, int size, int part)
{
    CKesValueCode code(value, size);
    code.ValueToAscii(part);
    return code.GetAsciiCode();
}

// A token string of generation 4 as escaped text, parsed into generation-7 cells: 12 bytes, or 24
// for a complex value.
void TextToCells(const CString& tokens, BYTE* cells, int bytes)
{
    CKesAsciiCode ascii(tokens.GetString(), tokens.GetLength());
    ascii.BinToAscii(4);
    CKesObcdCode obcd(ascii.GetStrData().GetString());
    obcd.AsciiToObcd();
    int count = 0;
    const oneside_bcd* parsed = obcd.GetObcdPtr(count);
    std::memset(cells, 0, std::size_t(bytes));
    if (parsed && count > 0)
        std::memcpy(cells, parsed, std::size_t(std::min(bytes, count * kCell7Length)));
}

} // namespace

void Value4To5Convert(BYTE* cell, const BYTE* value, int length)
{
    std::memset(cell, 0, kCell5Length);
    if (!value || length <= 3) {
        cell[0] = 0xF0;
        return;
    }
    const BYTE sign = value[length - 2];
    const BYTE last = value[length - 1];
    const int digitBytes = std::min(length - 2, kValue4Length - 2); // bytes 0 to L-3
    if ((sign & 0x0F) == 0x0A) {
        // Fraction: byte L-1 counts the nibbles after the first one, in two decimal digits.
        const int n = FromBcd(last);
        if (n > 10 || (n + 1) / 2 > digitBytes - 1)
            return;
        cell[0] = (sign & 0x70) ? 0x6A : 0x1A;
        cell[1] = BYTE((n << 4) | (value[0] & 0x0F));
        for (int i = 0; i < n / 2; ++i)
            cell[2 + i] = SwapNibbles(value[1 + i], 0xB, 0xA);
        if (n % 2)
            cell[2 + n / 2] = SwapNibbles(value[1 + n / 2], 0xB, 0xA) & 0xF0;
        return;
    }
    if (length == 8) {
        Real8To5Convert(cell, value);
        return;
    }
    bool zero = true;
    for (int i = 0; i < length - 2; ++i)
        zero = zero && value[i] == 0;
    if (zero)
        return;
    BYTE code = 0;
    if (sign & 0x70)
        code = (sign & 0x0F) ? 0x60 : 0x50;
    else
        code = (sign & 0x0F) ? 0x10 : 0x00;
    cell[0] = BYTE(code + (last >> 4));
    cell[1] = BYTE(((last & 0x0F) << 4) | (value[0] & 0x0F));
    std::memcpy(cell + 2, value + 1, std::size_t(std::min(7, length - 3)));
}

void Value5To4Convert(BYTE* value, const BYTE* cell)
{
    std::memset(value, 0, kValue4Length);
    value[8] = 1;
    if (!cell)
        return;
    const BYTE code = cell[0] & 0x70;
    if (code != 0x00 && code != 0x10 && code != 0x50 && code != 0x60)
        return;
    if ((cell[0] & 0x0F) == 0x0A) {
        // Fraction: the high nibble of byte 1 counts the nibbles after the first one. Fifteen
        // would run past the cell; such a cell does not convert.
        const int n = cell[1] >> 4;
        if (n == 15)
            return;
        value[8] = code == 0x10 ? 0x0A : 0x5A;
        value[9] = ToBcd(n);
        value[0] = cell[1] & 0x0F;
        for (int i = 0; i < n / 2; ++i)
            value[1 + i] = SwapNibbles(cell[2 + i], 0xA, 0xB);
        if (n % 2)
            value[1 + n / 2] = SwapNibbles(cell[2 + n / 2], 0xA, 0xB) & 0xF0;
        return;
    }
    switch (code) {
    case 0x00:
        value[8] = 0x00;
        break;
    case 0x10:
        value[8] = 0x01;
        break;
    case 0x50:
        value[8] = 0x50;
        break;
    default:
        value[8] = 0x51;
        break;
    }
    value[9] = BYTE(((cell[0] & 0x0F) << 4) | (cell[1] >> 4));
    value[0] = cell[1] & 0x0F;
    std::memcpy(value + 1, cell + 2, 7);
}

int Value4Type(CKesmoObject4* object, int item)
{
    auto* values = dynamic_cast<CKes4Value*>(object);
    if (!values)
        return 0;
    int length = 0;
    const BYTE* header = values->GetItem(item, length);
    return header && length >= gen4::kHeaderLength ? values->GetValueKind(header) : 0;
}

CString Value4ToText(int type, const BYTE* record)
{
    if (!record)
        return CString();
    const BYTE* value = record + gen4::kValueRecordHead;
    switch (type) {
    case 1:
    case 2:
        return PartText(value, type == 1 ? 8 : 10, 0);
    case 3:
    case 4: {
        const int size = type == 3 ? 8 : 10;
        const CString real = PartText(value, size, 1);
        return real + PartText(value + size, size, real.IsEmpty() ? 3 : 2);
    }
    default:
        return CString();
    }
}

void Value4To7Convert(const BYTE* record, BYTE* cell)
{
    TextToCells(Value4ToText(2, record), cell, kCell7Length);
}

void VariableValue4To7Convert(CKesmoObject4* object, int item, const BYTE* record, BYTE* cells)
{
    const int type = Value4Type(object, item);
    TextToCells(Value4ToText(type, record), cells, type == 3 || type == 4 ? 2 * kCell7Length : kCell7Length);
}

int Value7To4Convert(const BYTE* cell, BYTE* value, int length, int refuseComplex)
{
    if (!cell || !value || length < 0)
        return 0;
    // An imaginary cell follows a cell whose bit 7 is set, unless that cell is an error value.
    const bool withImaginary = IsComplexValueCell(cell);
    CKesObcdCode obcd(cell, 1, kCell7Length, withImaginary ? 2 * kCell7Length : kCell7Length);
    obcd.ObcdToAscii(0);
    const CString text = obcd.GetString();
    const bool complex = text.Find("\\{i}") >= 0;
    if (complex && refuseComplex)
        return 0;
    CKesValueCode code(text.GetString());
    code.AsciiToValue(complex ? 4 : 2, 1);
    int recordLength = 0;
    const BYTE* record = code.GetValueCode(recordLength);
    std::memset(value, 0, std::size_t(length));
    std::memcpy(value, record, std::size_t(std::min(length, recordLength)));
    return 1;
}
