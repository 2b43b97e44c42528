/*
 * Builds test items whose whole content is one data record behind a 38-byte header. Each builder
 * joins its data first, because ItemHeader needs the finished size as capacity. Cell packs the
 * decimal values that lists, matrices, cell lists and variables are made of. Byte order is mixed:
 * capacities are big-endian, while the counts inside list and matrix data are little-endian.
 */
#include "tests/support/Gen5Items.h"

#include "tests/support/Gen4Items.h"

namespace gen5data {
using gen4data::BigEndian;
using gen4data::Filled;

namespace {
Bytes LittleEndian16(unsigned value)
{
    // Low byte first: 3 becomes 03 00.
    return Bytes{static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8)};
}

Bytes Join(const std::vector<Bytes>& parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out = out + part;
    return out;
}
} // namespace

Bytes Cell(std::string_view digits, int exponent, bool negative, bool complexFlag)
{
    // The top half-byte sums three marks: 5 for a negative value, 1 for an exponent of zero or
    // more, 8 for the complex flag. So 1.5 has 1, -2 has 6, and a flagged 1 has 9.
    int kind = (negative ? 5 : 0) + (exponent >= 0 ? 1 : 0) + (complexFlag ? 8 : 0);
    // A negative exponent is stored with 100 added, its sign being told by the missing 1 in kind.
    // "25" with -3 stores 97 and gives 09 72 50, then zeros.
    const int stored = exponent >= 0 ? exponent : 100 + exponent;
    std::vector<int> nibbles{stored / 10, stored % 10};
    for (char d : digits)
        nibbles.push_back(d - '0');
    // Two exponent digits come first, so 15 mantissa digits fit into the 17 half-bytes the loop
    // below uses; shorter mantissas end in zeros.
    nibbles.resize(18, 0);
    Bytes cell{static_cast<unsigned char>(kind << 4 | nibbles[0])};
    for (int i = 1; i < 17; i += 2)
        cell.push_back(static_cast<unsigned char>(nibbles[std::size_t(i)] << 4 | nibbles[std::size_t(i) + 1]));
    cell.resize(9);
    return cell;
}

Bytes ItemHeader(int typeNumber, const Bytes& name, unsigned capacity, const Bytes& option)
{
    // The mask turns a negative type into its byte, -2 into 0xFE. The four-byte tag and the fixed
    // widths add up to 38.
    return B("MCS1") + Bytes{0} + BigEndian(capacity, 4) + Bytes{static_cast<unsigned char>(typeNumber & 0xFF)} +
           Filled(name, 8) + Filled(option, 8) + Bytes(12, 0xFF);
}

older::Item List(const Bytes& name, const std::vector<Bytes>& reals, const std::vector<Bytes>& imags,
                 const Bytes& option)
{
    // The count covers the real cells only, so a complex list needs as many imaginary ones. Two
    // complex values take 14 + 18 + 18 = 50 bytes.
    const Bytes data = Filled(name, 8) + LittleEndian16(unsigned(reals.size())) + Bytes(4, 0xFF) + Join(reals) +
                       Join(imags);
    return {ItemHeader(5, name, unsigned(data.size()), option), {data}};
}

older::Item Matrix(const Bytes& name, int rows, int columns, const std::vector<Bytes>& reals)
{
    // The size is not checked against the cells: `reals` must hold rows * columns of them. A 2 x 2
    // matrix takes 16 + 36 = 52 bytes.
    const Bytes data = Filled(name, 8) + LittleEndian16(unsigned(rows)) + LittleEndian16(unsigned(columns)) +
                       Bytes(4, 0xFF) + Join(reals);
    return {ItemHeader(6, name, unsigned(data.size())), {data}};
}

older::Item Program(const Bytes& name, const Bytes& codes)
{
    const Bytes data = Bytes(10, 0) + codes + Bytes{0};
    return {ItemHeader(1, name, unsigned(data.size())), {data}};
}

older::Item Cells(int typeNumber, const Bytes& name, const std::vector<Bytes>& cells, const Bytes& option)
{
    // Unlike a list, the data carries no name or count; 11 cells are just 99 bytes, and the name
    // stands in the header alone.
    const Bytes data = Join(cells);
    return {ItemHeader(typeNumber, name, unsigned(data.size()), option), {data}};
}

older::Item Variable(const Bytes& name, const Bytes& real, const Bytes& imag)
{
    const Bytes data = real + imag;
    return {ItemHeader(0, name, unsigned(data.size())), {data}};
}

Bytes ModelHeader()
{
    return Filled(B("MDL1") + B("MV601") + Bytes{0xFF} + B("038400") + B("N") + B("0.34") + BigEndian(4096, 4) +
                      BigEndian(1024, 4) + BigEndian(256, 4) + Bytes{0x07},
                  38);
}

Bytes CalculatorModelHeader(const Bytes& baudText, unsigned char parity)
{
    return Filled(B("MDL1") + B("MV602") + Bytes{0xFF} + Filled(baudText, 6) + Bytes{parity} + B("0.34"), 38);
}

Bytes EndHeader()
{
    return Filled(B("END1"), 38);
}

Bytes EndRecord()
{
    return older::Record(EndHeader());
}

std::vector<older::Item> ReferenceItems()
{
    // In the second list only the first cell has the complex flag: it holds 1 + 2i, while 3 is
    // paired with nine zero bytes as its imaginary part.
    return {
        List(B("LIST 1"), {Cell("15"), Cell("2", 0, true), Cell("3", 5)}),
        List(B("LIST 2"), {Cell("1", 0, false, true), Cell("3")}, {Cell("2"), Bytes(9, 0)}),
        Matrix(B("MAT A"), 2, 2, {Cell("1"), Cell("25", -3), Cell("4", 0, true), Cell("1", 1)}),
        Program(B("PROG1"), Bytes{'1', 0x0E, 'A', 0x0D, 'A', 0x89, '2'}),
        Cells(5, B("VWIN"),
              {Cell("63", 0, true), Cell("63"), Cell("1"), Cell("1", -1), Cell("31", 0, true), Cell("31"), Cell("1"),
               Cell("2"), Cell("628"), Cell("5", -2), Cell("1", -1)}),
        Variable(B("A"), Cell("5")),
    };
}

} // namespace gen5data
