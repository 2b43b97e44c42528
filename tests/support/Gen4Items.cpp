/*
 * Builds the bytes of headers and records for test items by joining fixed-width fields in order,
 * so each field's offset depends on the widths before it. Filled pads or cuts to a width with 0xFF
 * and BigEndian writes the numbers; the header builders finish by filling to 48 bytes. The item
 * builders pair a header with its records, taking the sizes from the record first, and the
 * reference items are composed from these same pieces.
 */
#include "tests/support/Gen4Items.h"

#include <cstdlib>
#include <utility>

namespace gen4data {
namespace {
Bytes Field(Bytes text, std::size_t size)
{
    return Filled(std::move(text), size);
}
} // namespace

Bytes Filled(Bytes bytes, std::size_t size)
{
    // Longer input is cut as well as shorter input padded: a 10-byte name in an 8-byte field loses
    // its last 2 bytes.
    bytes.resize(size, 0xFF);
    return bytes;
}

Bytes BigEndian(unsigned value, int bytes)
{
    Bytes out;
    // The highest of the requested bytes goes first: 0x1234 in 2 bytes gives 12 34. Higher bits
    // that do not fit are dropped, and `bytes` must not exceed 4, the width of the value.
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
    return out;
}

Bytes MemoryHeader(std::string_view code, unsigned length, const Bytes& name)
{
    // The size field holds the data length plus 2, so 100 data bytes are announced as 00 00 00 66.
    return Filled(B("MEM") + Bytes{0} + B(code.substr(0, 2)) + BigEndian(length + 2, 4) + Filled(name, 8) +
                      Filled({}, 8) + Filled(B("WQZ3370"), 7),
                  48);
}

older::Item Memory(std::string_view code, unsigned length, const Bytes& name)
{
    Bytes data(length);
    // i * 7 alone would repeat every 256 bytes. The slow second term shifts each repeat: byte 0 is
    // 0, while byte 256 is 1792 + 1, which is 1 in the low byte. Misplaced blocks therefore show
    // up.
    for (unsigned i = 0; i < length; ++i)
        data[i] = static_cast<unsigned char>(i * 7 + i / 251);
    return {MemoryHeader(code, length, name), {data}};
}

older::Item Picture(const Bytes& name, unsigned char fill)
{
    const Bytes header = Filled(B("IMG") + Bytes{0} + B("PC") + BigEndian(8, 2) + BigEndian(16, 2) + Filled(name, 8) +
                                    Filled({}, 8) + B("TLLHF") + BigEndian(1, 2) + BigEndian(1, 2),
                                48);
    return {header, {BigEndian(1, 2) + BigEndian(1, 2) + Bytes(16, fill)}};
}

Bytes Real10(std::string_view digits, int exponent, bool negative)
{
    // The first digit has a byte to itself and the other 14 are packed two to a byte, making 8
    // bytes. "25" starts 02 50; missing digits are zero and those after the 15th are ignored.
    int nibbles[15] = {};
    for (std::size_t i = 0; i < digits.size() && i < 15; ++i)
        nibbles[i] = digits[i] - '0';
    Bytes cell{static_cast<unsigned char>(nibbles[0])};
    for (int i = 1; i < 15; i += 2)
        cell.push_back(static_cast<unsigned char>(nibbles[i] << 4 | nibbles[i + 1]));
    // The exponent is stored as three decimal digits after adding 100: 5 gives 01 05 and -1 gives
    // 00 99. A negative number adds 0x50 to the first of these bytes, so -3 ends in 51 00.
    const int field = 100 + exponent;
    cell.push_back(static_cast<unsigned char>((negative ? 0x50 : 0x00) | field / 100));
    cell.push_back(static_cast<unsigned char>((field / 10 % 10) << 4 | field % 10));
    return cell;
}

Bytes ValueHeader(std::string_view code, int rows, int columns, const Bytes& name, const Bytes& fileName,
                  unsigned char comm, const Bytes& options, char type, unsigned char length)
{
    // These fields take 36 bytes, and the last 12 are fill.
    Bytes header = B("VAL") + Bytes{comm} + B(code.substr(0, 2)) + BigEndian(unsigned(rows), 2) +
                   BigEndian(unsigned(columns), 2) + Field(name, 8) + Field(fileName, 8) +
                   Bytes{static_cast<unsigned char>(type), length} + Field(options, 8);
    return Field(header, 48);
}

Bytes ValueRecord(int row, int column, const Bytes& value)
{
    return BigEndian(unsigned(row), 2) + BigEndian(unsigned(column), 2) + value;
}

Bytes TextHeader(std::string_view code, std::size_t recordLength, const Bytes& name, const Bytes& group,
                 unsigned char comm)
{
    Bytes header = B("TXT") + Bytes{comm} + B(code.substr(0, 2)) + BigEndian(unsigned(recordLength + 2), 4) +
                   Field(name, 8) + Field(group, 8);
    return Field(header, 48);
}

older::Item Program(const Bytes& name, const Bytes& text)
{
    // The end byte belongs to the record and is counted in the header: 11 bytes of text make a
    // 12-byte record, announced as 14.
    const Bytes record = text + Bytes{0xFF};
    return {TextHeader("PG", record.size(), name), {record}};
}

older::Item ReferenceMatrix()
{
    return {ValueHeader("MT", 2, 2, B("A")),
            {ValueRecord(1, 1, Real10("1")), ValueRecord(1, 2, Real10("25")),
             ValueRecord(2, 1, Real10("3", 0, true)), ValueRecord(2, 2, Real10("4", 5))}};
}

older::Item ReferenceList()
{
    // A list is a one-column matrix, one record per element with the column fixed at 1.
    return {ValueHeader("LT", 3, 1, B("1"), B("File 1"), 1, Bytes{0x00, 0x01}),
            {ValueRecord(1, 1, Real10("7")), ValueRecord(2, 1, Real10("5", -1, true)),
             ValueRecord(3, 1, Real10("125"))}};
}

older::Item ReferenceProgram()
{
    return Program(B("PROG1"), Bytes{'1', 0x0E, 'A', 0x0D, 'A', 0x89, '2', 0x0E, 'B', 0x0D, 'B'});
}

Bytes TextHeader4(const char* tag, const char* type, std::size_t recordLength, const Bytes& name, const Bytes& group,
                  const Bytes& options)
{
    // The fields before the options add up to 26 bytes only when the tag has three characters and
    // the type two, as neither is cut or padded.
    return Filled(B(tag) + Bytes{0} + B(type) + BigEndian(unsigned(recordLength + 2), 4) + Filled(name, 8) +
                      Filled(group, 8) + Filled(options, 22),
                  48);
}

older::Item Text4(const char* tag, const char* type, const Bytes& name, const Bytes& text, const Bytes& group,
                  const Bytes& options)
{
    const Bytes record = text + Bytes{0xFF};
    return {TextHeader4(tag, type, record.size(), name, group, options), {record}};
}

older::Item Value4(const char* type, const Bytes& name, const Bytes& value, const Bytes& group)
{
    // The group takes the header's file name field. The length is a single byte, so the value must
    // not be longer than 255 bytes.
    return {ValueHeader(type, 1, 1, name, group, 0, {}, 'R', static_cast<unsigned char>(value.size())),
            {ValueRecord(1, 1, value)}};
}

} // namespace gen4data
