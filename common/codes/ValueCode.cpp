/*
 * Converts binary value records to calculator token strings and escaped-ASCII text to records,
 * with m_record and m_text as the two ends. ValueToAscii tells numbers, fractions, errors and
 * strings apart by marker nibbles in the record; AsciiToValue is told the form by `size` and
 * `kind`, and parses into a work buffer that replaces m_record only on success. The two directions
 * use different alphabets: tokens such as kMinus come out, while plain signs and marks such as
 * "\EE" go in. Complex text is first split in two, and each half becomes its own record, one after
 * the other.
 */
#include "common/codes/ValueCode.h"

#include <cstring>
#include <string>

#include "common/codes/ObcdCode.h"

namespace value_code {
namespace {

// Calculator codes written into the token strings.
const char kMinus = char(0x99);
const char kPlus = char(0x89);
const char kPoint = char(0x2E);
const char kExponent = char(0x0F);
const char kFraction = char(0xBB);
const char kImaginary[] = "\x7F\x50";

const char kExponentMark[] = "\\EE";
const char kFractionMark[] = "\\ab/c";

int Nibble(const BYTE* record, int index)
{
    // Nibble `index` counted from the high nibble of byte 0.
    const BYTE b = record[index / 2];
    return index % 2 == 0 ? b >> 4 : b & 0x0F;
}

void SetNibble(BYTE* record, int index, int value)
{
    BYTE& b = record[index / 2];
    if (index % 2 == 0)
        b = BYTE((b & 0x0F) | ((value & 0x0F) << 4));
    else
        b = BYTE((b & 0xF0) | (value & 0x0F));
}

int FromBcd(BYTE b)
{
    return 10 * (b >> 4) + (b & 0x0F);
}

// Keeps the last two decimal digits: 97 becomes 0x97, and 100 becomes 0x00.
BYTE ToBcd(int v)
{
    return BYTE(((v / 10 % 10) << 4) | (v % 10));
}

bool StartsWith(const CString& text, int pos, const char* token)
{
    const std::size_t n = std::strlen(token);
    return std::size_t(pos) + n <= std::size_t(text.GetLength()) && text.view().compare(std::size_t(pos), n, token) == 0;
}

// A decoded number record: digit 1, the following mantissa digits, the sign and the exponent.
struct NumberFields {
    int digits[16] = {};
    int digitCount = 0; // mantissa digits after digit 1
    bool negative = false;
    bool hasExponent = false;
    int exponent = 0; // signed
};

// `part` chooses the form: 1 leaves out a zero value; 2 does so too, and otherwise writes a
// leading sign and the imaginary code; 3 writes the imaginary code without a plus. Other values
// give the plain number.
CString NumberToTokens(const NumberFields& f, int part)
{
    // Trailing zeros are not written: the digits 1, 5, 0, 0 come out as 1.5, and 2 followed by
    // zeros as 2 with no point.
    int significant = 0;
    for (int i = 1; i <= f.digitCount; ++i)
        if (f.digits[i] != 0)
            significant = i;
    const bool zero = significant == 0 && f.digits[0] == 0;
    CString out;
    if (zero && (part == 1 || part == 2))
        return out;
    if (f.negative)
        out += kMinus;
    else if (part == 2)
        out += kPlus;
    // An imaginary coefficient of exactly 1 is left out, so part 2 gives a plus and the imaginary
    // code alone. With an exponent the 1 must stay, as the exponent needs a number before it.
    const bool unit = f.digits[0] == 1 && significant == 0 && !f.hasExponent;
    if (!((part == 2 || part == 3) && unit))
        out.AppendFormat("%d", f.digits[0]);
    if (significant > 0) {
        out += kPoint;
        for (int i = 1; i <= significant; ++i)
            out += char('0' + f.digits[i]);
    }
    if (f.hasExponent) {
        out += kExponent;
        out += f.exponent < 0 ? kMinus : kPlus;
        out.AppendFormat("%d", f.exponent < 0 ? -f.exponent : f.exponent);
    }
    if ((part == 2 || part == 3) && !zero)
        out += kImaginary;
    return out;
}

} // namespace
} // namespace value_code

CKesValueCode::CKesValueCode(const unsigned char* record, int length)
{
    if (!record || length <= 0)
        return;
    // A record longer than MAX_RECORD is cut to fit m_record.
    m_recordLength = length < MAX_RECORD ? length : MAX_RECORD;
    std::memcpy(m_record, record, std::size_t(m_recordLength));
}

int CKesValueCode::GetValueType(const CString& text, int pos)
{
    return KesFractionMarkFirst(text, pos);
}

void CKesValueCode::GetComplexString()
{
    KesSplitComplexText(m_text, m_realText, m_imagText);
}

// ---------------------------------------------------------------------------------------------
// Records to token strings

void CKesValueCode::ValueToAscii(int part)
{
    m_text.Empty();
    // The length tells the layouts apart. Other lengths, the 16 and 20 bytes of a complex result
    // included, leave the text empty, so each half of a complex record has to be given on its own.
    if (m_recordLength == 8) {
        // In a decimal record this nibble is the last mantissa digit, 0 to 9, so ten is free to
        // mark a fraction.
        m_text = (m_record[6] & 0x0F) == 0x0A ? FractionToAscii(8, part) : Val8ToAscii(part);
    } else if (m_recordLength == 10) {
        // Byte 0 of a number is its first digit, so its high nibble is 0; errors and strings use E
        // and F there.
        switch (m_record[0] >> 4) {
        case 0x0:
            m_text = (m_record[8] & 0x0F) == 0x0A ? FractionToAscii(10, part) : Val10ToAscii(part);
            break;
        case 0xE:
            m_text = ErrorToAscii();
            break;
        case 0xF:
            m_text = StringToAscii();
            break;
        default:
            break;
        }
    }
}

CString CKesValueCode::Val8ToAscii(int part) const
{
    value_code::NumberFields f;
    f.digits[0] = m_record[0] >> 4;
    f.digitCount = 12;
    // Nibble 1 is the sign code, so the digits after the first start at nibble 2 and fill bytes 1
    // to 6.
    for (int i = 1; i <= 12; ++i)
        f.digits[i] = value_code::Nibble(m_record, i + 1);
    const int signCode = m_record[0] & 0x0F;
    f.negative = signCode == 5 || signCode == 6;
    if (m_record[7] != 0) {
        f.hasExponent = true;
        const int e = value_code::FromBcd(m_record[7]);
        // Sign codes 0 and 5 mean a negative exponent, stored as 100 less its size: 0x97 under
        // code 0 is -3, but under code 1 it is 97.
        f.exponent = (signCode == 0 || signCode == 5) ? -(100 - e) : e;
    }
    return value_code::NumberToTokens(f, part);
}

CString CKesValueCode::Val10ToAscii(int part) const
{
    value_code::NumberFields f;
    f.digits[0] = m_record[0];
    f.digitCount = 14;
    for (int i = 1; i <= 14; ++i)
        f.digits[i] = value_code::Nibble(m_record, i + 1);
    // The mask drops the complex flag of 8, so both 5 and 13 read as negative.
    f.negative = ((m_record[8] >> 4) & 0x07) == 5;
    // The field is the exponent plus 100: 97 means -3 and 112 means 12. Both 100 and the 0 of an
    // all-zero record are written without an exponent.
    const int field = 100 * (m_record[8] & 0x0F) + value_code::FromBcd(m_record[9]);
    if (field != 0 && field != 100) {
        f.hasExponent = true;
        f.exponent = field - 100;
    }
    return value_code::NumberToTokens(f, part);
}

CString CKesValueCode::FractionToAscii(int size, int part) const
{
    const int signNibble = m_record[size - 2] >> 4;
    const bool negative = (signNibble & 0x07) == 5;
    // The last byte counts the nibbles after the first in BCD. It is capped at the room in the
    // record, 10 nibbles for size 8 and 14 for size 10, so a bad count cannot reach the marker
    // bytes.
    int count = value_code::FromBcd(m_record[size - 1]);
    const int available = 2 * (size - 3); // the nibbles of bytes 1 to size - 3
    if (count > available)
        count = available;
    CString out;
    if (negative)
        out += value_code::kMinus;
    else if (part == 2)
        out += value_code::kPlus;
    out.AppendFormat("%d", m_record[0]);
    for (int i = 0; i < count; ++i) {
        const int v = value_code::Nibble(m_record, 2 + i);
        if (v == 0x0B)
            out += value_code::kFraction;
        else
            out += char('0' + v);
    }
    if (part == 2 || part == 3)
        out += value_code::kImaginary;
    return out;
}

CString CKesValueCode::ErrorToAscii() const
{
    CString out;
    // Two digits are written even for a small code, so 0x05 gives "05".
    out += char('0' + (m_record[9] >> 4));
    out += char('0' + (m_record[9] & 0x0F));
    return out;
}

CString CKesValueCode::StringToAscii() const
{
    // The low nibble of byte 0 is the text length; the cap of 9 keeps the read within the 10-byte
    // record.
    int n = m_record[0] & 0x0F;
    if (n > 9)
        n = 9;
    return CString(reinterpret_cast<const char*>(m_record + 1), n);
}

// ---------------------------------------------------------------------------------------------
// Text to records

void CKesValueCode::AsciiToValue(int size, int kind)
{
    // Cleared first, so that an empty text, a failed parse or an unknown `size` or `kind` leaves
    // no record to read.
    m_recordLength = 0;
    if (m_text.IsEmpty())
        return;
    // The parsers set only the nibbles they need and rely on the rest being zero. They may also
    // fail halfway, which then spoils just this buffer.
    BYTE work[MAX_RECORD] = {};
    BYTE* done = nullptr;
    int length = 0;
    if (kind == 1) {
        switch (size) {
        case 1:
            done = GetValueType(m_text, 0) ? AsciiToFraction(work, 8, m_text, 0) : AsciiToVal8(work, m_text);
            length = 8;
            break;
        case 2:
            done = GetValueType(m_text, 0) ? AsciiToFraction(work, 10, m_text, 0) : AsciiToVal10(work, m_text, 0);
            length = 10;
            break;
        case 3:
            done = AsciiToComplexVal8(work);
            length = 16;
            break;
        case 4:
            done = AsciiToComplexVal10(work);
            length = 20;
            break;
        default:
            break;
        }
    } else if (kind == 2) {
        done = AsciiToError(work);
        length = 10;
    } else if (kind == 3) {
        done = AsciiToString(work);
        length = 10;
    }
    if (!done)
        return;
    std::memset(m_record, 0, sizeof m_record);
    // MAX_RECORD must be at least 20, the length of the longest result, for this copy and for the
    // parsers' writes to `work`.
    std::memcpy(m_record, work, std::size_t(length));
    m_recordLength = length;
}

namespace value_code {
namespace {

// The number parser of both record sizes. `wide` selects the 10-byte layout.
BYTE* ParseNumber(BYTE* record, const CString& text, bool wide, int complexFlag)
{
    // One digit in byte 0 plus 14 nibbles in bytes 1 to 7 when wide, or 12 nibbles in bytes 1 to 6
    // when narrow. A further digit is refused, as it would land in the sign or exponent bytes.
    const int maxDigits = wide ? 15 : 13;
    // A plain "0" keeps the exponent field at 0; going through the loop would store 100.
    if (wide && text == "0")
        return record; // all zero
    const int length = text.GetLength();
    int digits = 0;
    bool negative = false;
    bool signSeen = false;
    bool pointSeen = false;
    bool exponentSeen = false;
    bool exponentSignSeen = false;
    bool exponentNegative = false;
    int exponentDigits = 0;
    int exponent = 0;
    int pos = 0;
    while (pos < length) {
        const char ch = text[pos];
        if (ch == ' ' || ch == '\t') {
            ++pos;
            continue;
        }
        if (StartsWith(text, pos, kExponentMark)) {
            if (exponentSeen)
                return nullptr;
            exponentSeen = true;
            pos += int(std::strlen(kExponentMark));
            continue;
        }
        ++pos;
        if (ch >= '0' && ch <= '9') {
            if (exponentSeen) {
                exponent = exponent * 10 + (ch - '0');
                ++exponentDigits;
                // Tested after each digit, so a long exponent is refused well before the int could
                // overflow.
                if (exponent > 100)
                    return nullptr;
                continue;
            }
            if (digits >= maxDigits)
                return nullptr;
            if (wide) {
                if (digits == 0)
                    record[0] = BYTE(ch - '0');
                else
                    SetNibble(record, digits + 1, ch - '0');
            } else {
                // digit 1 in the high nibble of byte 0 (the low nibble is the sign code)
                SetNibble(record, digits == 0 ? 0 : digits + 1, ch - '0');
            }
            ++digits;
            continue;
        }
        if (ch == '+' || ch == '-') {
            if (exponentSeen) {
                // An exponent takes one sign, and only before its digits.
                if (exponentSignSeen || exponentDigits > 0)
                    return nullptr;
                exponentSignSeen = true;
                exponentNegative = ch == '-';
            } else {
                if (digits > 0 || signSeen)
                    return nullptr;
                signSeen = true;
                negative = ch == '-';
            }
            continue;
        }
        if (ch == '.') {
            // The record has no place for the point's position: it belongs after digit 1, so 1.25
            // is accepted and 12.5 refused.
            if (digits != 1 || pointSeen || exponentSeen)
                return nullptr;
            pointSeen = true;
            continue;
        }
        return nullptr;
    }
    if (wide) {
        // A text with no digits, such as the empty real part of -\{i}, keeps the field at 0 like a
        // plain zero.
        int field = 0;
        if (digits > 0)
            field = 100;
        if (exponentSeen)
            field = exponentNegative ? 100 - exponent : 100 + exponent;
        // The nibble adds 5 for a minus and 8 for a value that belongs to a complex pair, so a
        // negative imaginary part has 13.
        const int sign = (negative ? 5 : 0) + (complexFlag ? 8 : 0);
        record[8] = BYTE((sign << 4) | (field / 100));
        record[9] = ToBcd(field % 100);
    } else {
        // Sign code: 1 positive, 6 negative; with "\EE" and a negative exponent 0 and 5.
        int signCode = negative ? 5 : 0;
        if (!exponentSeen || !exponentNegative)
            signCode += 1;
        // The high nibble already holds digit 1 and must be kept.
        record[0] = BYTE((record[0] & 0xF0) | signCode);
        if (exponentSeen)
            record[7] = ToBcd((exponentNegative ? 100 - exponent : exponent) % 100);
    }
    return record;
}

} // namespace
} // namespace value_code

BYTE* CKesValueCode::AsciiToVal8(BYTE* record, const CString& text)
{
    return value_code::ParseNumber(record, text, false, 0);
}

BYTE* CKesValueCode::AsciiToVal10(BYTE* record, const CString& text, int complexFlag)
{
    return value_code::ParseNumber(record, text, true, complexFlag);
}

// Stores the first digit in byte 0 and the rest one per nibble from byte 1, with the marker and
// sign in the last byte but one and the count in the last. At size 8, 2\ab/c3 becomes byte 0 = 02,
// byte 1 = B3, byte 6 = 0A and byte 7 = 02.
BYTE* CKesValueCode::AsciiToFraction(BYTE* record, int size, const CString& text, int complexFlag)
{
    // One for byte 0 plus two for each of bytes 1 to size - 3: 11 at size 8, 15 at size 10. The
    // loop stops there, so longer text is cut rather than refused.
    const int maxNibbles = 2 * size - 5;
    const int length = text.GetLength();
    int nibbles = 0;
    bool negative = false;
    bool signSeen = false;
    int pos = 0;
    while (pos < length && nibbles < maxNibbles) {
        const char ch = text[pos];
        if (ch == ' ' || ch == '\t') {
            ++pos;
            continue;
        }
        int value = -1;
        if (value_code::StartsWith(text, pos, value_code::kFractionMark)) {
            // Records mark the fraction with nibble 11, while the 12-byte cells of CKesObcdCode
            // use 10, so mantissa bytes cannot be copied from one to the other.
            value = 0x0B;
            pos += int(std::strlen(value_code::kFractionMark));
        } else if (ch >= '0' && ch <= '9') {
            value = ch - '0';
            ++pos;
        } else if (ch == '+' || ch == '-') {
            if (nibbles > 0 || signSeen)
                return nullptr;
            signSeen = true;
            negative = ch == '-';
            ++pos;
            continue;
        } else {
            return nullptr;
        }
        if (nibbles == 0)
            record[0] = BYTE(value); // digit 1 takes the whole first byte
        else
            value_code::SetNibble(record, nibbles + 1, value);
        ++nibbles;
    }
    const int sign = (negative ? 5 : 0) + (complexFlag ? 8 : 0);
    record[size - 2] = BYTE((sign << 4) | 0x0A);
    // The count leaves out the digit in byte 0, just as FractionToAscii expects.
    record[size - 1] = value_code::ToBcd(nibbles > 0 ? nibbles - 1 : 0);
    return record;
}

BYTE* CKesValueCode::AsciiToComplexVal8(BYTE* record)
{
    GetComplexString();
    auto parse = [](BYTE* out, const CString& text) {
        return GetValueType(text, 0) ? AsciiToFraction(out, 8, text, 0) : AsciiToVal8(out, text);
    };
    // Each half may be a fraction or a number on its own, and a failure in either refuses the
    // whole value. This layout sets no complex flag; the 16-byte length alone shows the pair.
    if (!parse(record, m_realText) || !parse(record + 8, m_imagText))
        return nullptr;
    return record;
}

BYTE* CKesValueCode::AsciiToComplexVal10(BYTE* record)
{
    GetComplexString();
    // The real half is flagged only if there is imaginary text, whereas the second half is flagged
    // in either case. For 2-3\{i}, byte 8 is 0x81 and byte 18 is 0xD1.
    const int realFlag = m_imagText.IsEmpty() ? 0 : 1;
    auto parse = [](BYTE* out, const CString& text, int flag) {
        return GetValueType(text, 0) ? AsciiToFraction(out, 10, text, flag) : AsciiToVal10(out, text, flag);
    };
    if (!parse(record, m_realText, realFlag) || !parse(record + 10, m_imagText, 1))
        return nullptr;
    return record;
}

BYTE* CKesValueCode::AsciiToError(BYTE* record) const
{
    const int length = m_text.GetLength();
    auto digit = [](char ch) { return ch >= '0' && ch <= '9' ? ch - '0' : -1; };
    record[0] = 0xE0;
    if (length == 1) {
        const int d = digit(m_text[0]);
        if (d < 0)
            return nullptr;
        record[9] = BYTE(d);
    } else {
        // AsciiToValue has already turned away an empty text, so there are at least two characters
        // here. Those after the second are ignored.
        const int tens = digit(m_text[0]);
        const int units = digit(m_text[1]);
        if (tens < 0 || units < 0)
            return nullptr;
        record[9] = BYTE((tens << 4) | units);
    }
    return record;
}

BYTE* CKesValueCode::AsciiToString(BYTE* record) const
{
    int n = m_text.GetLength();
    if (n > 9)
        n = 9;
    // This also keeps the length nibble within 1 to 9; longer text is cut to nine bytes.
    if (n == 0)
        return nullptr;
    // Bytes after the text stay 0xFF. The fill has to come before the header and the text, which
    // overwrite part of it: "AB" gives F2 41 42 and then seven bytes of FF.
    std::memset(record, 0xFF, 10);
    record[0] = BYTE(0xF0 + n);
    std::memcpy(record + 1, m_text.GetString(), std::size_t(n));
    return record;
}
