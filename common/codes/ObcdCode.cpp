/*
 * Turns decimal value cells into text and escaped-ASCII text back into cells. Raw cells enter
 * through the constructor into m_cells, and ObcdToAscii or ObcdToCg then writes one value of them
 * into m_text; AsciiToObcd goes the other way, reading m_text and replacing m_cells, which
 * GetObcdPtr hands out. Both writers share ValueTexts and SingleObcdToString, while the parser
 * takes the fraction or the plain-number path by which mark comes first. In a plain number, byte 0
 * holds the kind and the exponent's tens, byte 1 the exponent's units and digit 1, and the rest of
 * the mantissa follows.
 */
#include "common/codes/ObcdCode.h"

#include <cstring>
#include <string>

namespace {

const char kExponentMark[] = "\\EE";
const char kFractionMark[] = "\\ab/c";
const char kImaginaryUnit[] = "\\{i}";
const char kExponentGlyph = char(0xBC);
const char kFractionGlyph = char(0xBB);
const char kImaginaryGlyph = char(0xBD);
const int kMantissaDigits = 15;

// Nibble n (1 to 15) of the mantissa: digit 1 is the low nibble of byte 1, digit 2 the high
// nibble of byte 2, and so on.
int MantissaNibble(const oneside_bcd& cell, int n)
{
    // Digit 1 shares byte 1 with the exponent's units, so the index runs from byte 1 to byte 8:
    // digit 3 is the low nibble of byte 2, digit 15 the low nibble of byte 8.
    const std::uint8_t byte = cell.b[n / 2 + 1];
    return n % 2 == 1 ? byte & 0x0F : byte >> 4;
}

// Changes one nibble and keeps its neighbour, so setting digit 3 leaves digit 2 in the same byte
// alone. `n` must be 1 to 15.
void SetMantissaNibble(oneside_bcd* cell, int n, int value)
{
    std::uint8_t& byte = cell->b[n / 2 + 1];
    if (n % 2 == 1)
        byte = std::uint8_t((byte & 0xF0) | (value & 0x0F));
    else
        byte = std::uint8_t((byte & 0x0F) | ((value & 0x0F) << 4));
}

bool IsComplexCell(const std::uint8_t* cell)
{
    return (cell[0] & 0x80) != 0;
}

bool StartsWith(const CString& text, int pos, const char* token)
{
    const std::size_t n = std::strlen(token);
    // The length test comes first, so compare never gets a start position past the end of the
    // text.
    return pos >= 0 && std::size_t(pos) + n <= std::size_t(text.GetLength()) && text.view().compare(std::size_t(pos), n, token) == 0;
}

bool IsDigitChar(char ch)
{
    // The parsers take the characters '0' to '?' as digits with the value of their low four bits.
    return ch >= 0x30 && ch <= 0x3F;
}

} // namespace

int KesFractionMarkFirst(const CString& text, int pos)
{
    const int fraction = text.Find(kFractionMark, pos);
    const int exponent = text.Find(kExponentMark, pos);
    // With both marks present the earlier one decides, so a fraction mark that follows an exponent
    // mark does not turn a number into a fraction.
    return fraction >= 0 && (exponent < 0 || fraction < exponent) ? 1 : 0;
}

void KesSplitComplexText(const CString& text, CString& realText, CString& imagText)
{
    // Both results are emptied before `text` is read, so neither may be the same string as `text`.
    realText.Empty();
    imagText.Empty();
    bool realSet = false;
    bool imagSet = false;
    CString work;
    int digits = 0;
    // Holds just for the character after the exponent mark: in 2\EE-5-3\{i} the first minus stays
    // with the exponent, and the second one, coming after a digit, splits the text.
    bool afterExponent = false;
    const int length = text.GetLength();
    int pos = 0;
    while (pos < length) {
        const char ch = text[pos];
        if (StartsWith(text, pos, kImaginaryUnit)) {
            if (digits == 0)
                work += '1';
            imagText = work;
            imagSet = true;
            // Starting afresh here lets the real part follow the imaginary one: 3\{i}+2 gives the
            // imaginary text "3" and the real text "+2".
            work.Empty();
            digits = 0;
            afterExponent = false;
            pos += int(std::strlen(kImaginaryUnit));
            continue;
        }
        if (StartsWith(text, pos, kFractionMark)) {
            work += kFractionMark;
            afterExponent = false;
            pos += int(std::strlen(kFractionMark));
            continue;
        }
        if (StartsWith(text, pos, kExponentMark)) {
            work += kExponentMark;
            afterExponent = true;
            pos += int(std::strlen(kExponentMark));
            continue;
        }
        if (ch >= '0' && ch <= '9') {
            work += ch;
            ++digits;
        } else if (ch == '+' || ch == '-') {
            if (afterExponent || digits == 0) {
                work += ch;
            } else {
                realText = work;
                realSet = true;
                work = CString(ch, 1);
                digits = 0;
            }
        } else {
            work += ch;
        }
        afterExponent = false;
        ++pos;
    }
    // Leftover text is the real part when no sign has split the text yet; otherwise it is the
    // imaginary part, provided no unit has already set that.
    if (!work.IsEmpty()) {
        if (!realSet)
            realText = work;
        else if (!imagSet)
            imagText = work;
    }
}

CKesObcdCode::CKesObcdCode(const unsigned char* cells, int count, int cellSize, int sourceSize)
{
    if (!cells || count <= 0 || cellSize < 1 || cellSize > int(sizeof(oneside_bcd)) || sourceSize < 0)
        return;
    // The sizes are multiplied in 64 bits, so a large `count` cannot overflow and slip past the
    // comparison with `sourceSize`.
    const long long needReal = static_cast<long long>(count) * cellSize;
    if (needReal > sourceSize)
        return;
    // A cell with bit 7 set asks for the imaginary cells. Error values (kind 15) carry bit 7 too:
    // when only they carry it and the source holds just the real cells, the array is a real one
    // and the imaginary slots stay zero.
    bool complex = false;
    bool onlyErrors = true;
    for (int i = 0; i < count; ++i) {
        const unsigned char* cell = cells + static_cast<long long>(i) * cellSize;
        if (IsComplexCell(cell)) {
            complex = true;
            onlyErrors = onlyErrors && (cell[0] >> 4) == 15;
        }
    }
    const long long cellCount = complex ? 2LL * count : count;
    long long sourceCells = cellCount;
    // Three 9-byte cells take 27 bytes. With one of them marked complex the source must hold 54,
    // unless error values alone carry the mark, when 27 are enough.
    if (cellCount * cellSize > sourceSize) {
        if (!complex || !onlyErrors)
            return;
        sourceCells = count;
    }
    // The zero fill supplies the bytes beyond `cellSize` and any imaginary cells the source lacks.
    // A 9-byte cell still has its whole mantissa, since digit 15 ends in byte 8.
    m_cells.assign(std::size_t(cellCount), oneside_bcd{});
    for (long long i = 0; i < sourceCells; ++i)
        std::memcpy(m_cells[std::size_t(i)].b, cells + i * cellSize, std::size_t(cellSize));
    m_count = count;
}

// The pointer leads into m_cells, so it is good only until AsciiToObcd refills the vector or the
// object is assigned to or destroyed.
oneside_bcd* CKesObcdCode::GetObcdPtr(int& count)
{
    count = m_count;
    return m_cells.empty() ? nullptr : m_cells.data();
}

int CKesObcdCode::GetValueType(const CString& text, int pos)
{
    return KesFractionMarkFirst(text, pos);
}

// Writes the sign, then either the fraction's nibbles or the mantissa and exponent. A zero
// mantissa adds no digits; callers put in a "0" where they need one.
void CKesObcdCode::SingleObcdToString(const oneside_bcd& cell, CString& out, int display)
{
    out.Empty();
    const int kind = cell.b[0] >> 4;
    const int x = cell.b[0] & 0x0F;
    const int u = cell.b[1] >> 4;
    if (kind == 15 && x != 0)
        return;
    if (kind == 5 || kind == 6 || kind == 13 || kind == 14)
        out += '-';
    // Ten cannot be a decimal tens digit, so it marks a fraction here, and `u` is then the number
    // of nibbles less one. Bytes 1A 22 A3 give u = 2, so three nibbles are read: 2, the mark, 3.
    if (x == 0x0A) {
        const int nibbles = u + 1 < kMantissaDigits ? u + 1 : kMantissaDigits;
        for (int n = 1; n <= nibbles; ++n) {
            const int v = MantissaNibble(cell, n);
            if (v == 0x0A)
                out += display ? CString(kFractionGlyph, 1) : CString(kFractionMark);
            else
                out += char('0' + v);
        }
        return;
    }
    // Finds the last nonzero digit, so trailing zeros are dropped: a mantissa of 1, 5 and thirteen
    // zeros is written as 1.5.
    int last = 0;
    for (int n = 1; n <= kMantissaDigits; ++n)
        if (MantissaNibble(cell, n) != 0)
            last = n;
    if (last == 0)
        return;
    out += char('0' + MantissaNibble(cell, 1));
    if (last >= 2) {
        out += '.';
        for (int n = 2; n <= last; ++n)
            out += char('0' + MantissaNibble(cell, n));
    }
    if (x != 0 || u != 0) {
        out += display ? CString(kExponentGlyph, 1) : CString(kExponentMark);
        // Kinds 0 and 5, and the same with the complex bit (8 and 13), store a negative exponent
        // as 100 less its size: bytes 09 71 50 have x = 9 and u = 7, so 97 is written as -3 and
        // the text is 1.5\EE-3.
        if (kind == 0 || kind == 5 || kind == 8 || kind == 13) {
            out.AppendFormat("-%d", 100 - (10 * x + u));
        } else {
            if (x != 0)
                out += char('0' + x);
            out += char('0' + u);
        }
    }
}

bool CKesObcdCode::ValueTexts(int index, int display, CString& real, CString& imag, bool& complex) const
{
    real.Empty();
    imag.Empty();
    complex = false;
    if (index < 0 || index >= m_count || std::size_t(index) >= m_cells.size())
        return false;
    const oneside_bcd& cell = m_cells[std::size_t(index)];
    if ((cell.b[0] >> 4) == 15)
        return false;
    SingleObcdToString(cell, real, display);
    complex = IsComplexCell(cell.b);
    // Imaginary parts follow all the real parts: of three complex values, value 1 has its
    // imaginary part in cell 4.
    const std::size_t imagIndex = std::size_t(m_count) + std::size_t(index);
    if (complex && imagIndex < m_cells.size())
        SingleObcdToString(m_cells[imagIndex], imag, display);
    return true;
}

void CKesObcdCode::ObcdToAscii(int index)
{
    m_text.Empty();
    CString real, imag;
    bool complex = false;
    if (!ValueTexts(index, 0, real, imag, complex))
        return;
    if (!complex) {
        m_text = real.IsEmpty() ? CString("0") : real;
        return;
    }
    m_text = real;
    if (!imag.IsEmpty()) {
        imag += kImaginaryUnit;
        // The plus is written even when the real text is empty, so a zero real part with 3 gives
        // +3\{i}, which KesSplitComplexText reads back as imaginary "+3".
        if (imag[0] != '-')
            m_text += '+';
        m_text += imag;
    }
}

void CKesObcdCode::ObcdToCg(int index)
{
    m_text.Empty();
    CString real, imag;
    bool complex = false;
    if (!ValueTexts(index, 1, real, imag, complex))
        return;
    if (!imag.IsEmpty()) {
        // A coefficient of exactly 1 or -1 is left out before the glyph; longer texts such as 10
        // or 1.5 keep their digits.
        if (imag.Find(kExponentGlyph) < 0 && imag == "1")
            imag = CString(kImaginaryGlyph, 1);
        else if (imag.Find(kExponentGlyph) < 0 && imag == "-1")
            imag = CString("-") + kImaginaryGlyph;
        else
            imag += kImaginaryGlyph;
    }
    m_text = real;
    if (!imag.IsEmpty()) {
        if (!real.IsEmpty() && imag[0] != '-')
            m_text += '+';
        m_text += imag;
    }
    if (m_text.IsEmpty())
        m_text = CString("0");
}

void CKesObcdCode::AsciiToObcd()
{
    m_cells.clear();
    m_count = 0;
    // Without an imaginary unit the text makes a single cell; an empty text also takes this way
    // and gives a zero mantissa.
    if (m_text.Find(kImaginaryUnit) < 0) {
        m_cells.assign(1, oneside_bcd{});
        AsciiToObcdValue(m_text, &m_cells[0]);
        m_count = 1;
        return;
    }
    m_cells.assign(2, oneside_bcd{});
    GetComplexString();
    AsciiToObcdValue(m_realText, &m_cells[0]);
    // The complex bit must be set after parsing, because the parser clears the whole cell first. A
    // positive kind 1 becomes 9, a negative 6 becomes 14.
    m_cells[0].b[0] |= 0x80;
    AsciiToObcdImaginary(m_imagText, &m_cells[1]);
    m_count = 2;
}

void CKesObcdCode::GetComplexString()
{
    KesSplitComplexText(m_text, m_realText, m_imagText);
}

oneside_bcd* CKesObcdCode::AsciiToObcdValue(const CString& text, oneside_bcd* cell)
{
    return GetValueType(text, 0) ? AsciiToObcdFraction(text, cell) : AsciiToObcdReal(text, cell);
}

oneside_bcd* CKesObcdCode::AsciiToObcdImaginary(const CString& text, oneside_bcd* cell)
{
    return AsciiToObcdValue(text, cell);
}

oneside_bcd* CKesObcdCode::AsciiToObcdReal(const CString& text, oneside_bcd* cell)
{
    *cell = oneside_bcd{}; // zero: all 12 bytes clear
    const int length = text.GetLength();
    // The kind starts at 0 or 5 for the sign, and 1 is added below unless the exponent is
    // negative. So 1 and 6 are the plain kinds, 0 and 5 those with a negative exponent.
    int kind = length > 0 && text[0] == '-' ? 5 : 0;
    int pos = 0;
    int digits = 0;
    bool exponentSeen = false;
    while (pos < length) {
        if (StartsWith(text, pos, kExponentMark)) {
            exponentSeen = true;
            pos += int(std::strlen(kExponentMark));
            break;
        }
        // The point is not stored, because the cell's layout puts it after digit 1. Digits past
        // the fifteenth are dropped without rounding.
        const char ch = text[pos++];
        if (IsDigitChar(ch) && digits < kMantissaDigits)
            SetMantissaNibble(cell, ++digits, ch & 0x0F);
        // '.' and any other character: skipped
    }
    int exponentDigits = 0;
    if (exponentSeen) {
        int value = 0;
        if (pos < length && text[pos] == '-')
            ++pos; // negative exponent: the kind stays
        else
            kind += 1; // the first character counts as a digit below when it is one
        for (; pos < length; ++pos) {
            const char ch = text[pos];
            // The limit stops `value` from growing further, so a long run of digits cannot
            // overflow the int.
            if (IsDigitChar(ch) && value < 1000)
                value = value * 10 + (ch & 0x0F);
        }
        // For 1.5\EE-3, 100 - 3 = 97 gives the bytes 09 71 50. The double remainder keeps the
        // result within 0 to 99 even when 100 - value is below zero.
        exponentDigits = (kind == 0 || kind == 5) ? 100 - value : value;
        exponentDigits = ((exponentDigits % 100) + 100) % 100;
    } else {
        kind += 1;
    }
    cell->b[0] = std::uint8_t((kind << 4) | (exponentDigits / 10));
    // Digit 1 is already in the low nibble of byte 1 and has to survive the write of the
    // exponent's units.
    cell->b[1] = std::uint8_t(((exponentDigits % 10) << 4) | (cell->b[1] & 0x0F));
    return cell;
}

oneside_bcd* CKesObcdCode::AsciiToObcdFraction(const CString& text, oneside_bcd* cell)
{
    *cell = oneside_bcd{}; // zero: all 12 bytes clear
    const int length = text.GetLength();
    cell->b[0] = length > 0 && text[0] == '-' ? 0x6A : 0x1A;
    int nibbles = 0;
    int pos = 0;
    while (pos < length) {
        if (StartsWith(text, pos, kFractionMark)) {
            // The mark takes one nibble like a digit, so 2\ab/c3 uses three nibbles and becomes
            // the bytes 1A 22 A3.
            if (nibbles < kMantissaDigits)
                SetMantissaNibble(cell, ++nibbles, 0x0A);
            pos += int(std::strlen(kFractionMark));
            continue;
        }
        const char ch = text[pos++];
        if (IsDigitChar(ch) && nibbles < kMantissaDigits)
            SetMantissaNibble(cell, ++nibbles, ch & 0x0F);
    }
    // The count is stored less one, so the full 15 nibbles give 14, which fits in a nibble.
    const int count = nibbles > 0 ? nibbles - 1 : 0;
    cell->b[1] = std::uint8_t((count << 4) | (cell->b[1] & 0x0F));
    return cell;
}
