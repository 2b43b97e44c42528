/*
 * Rewrites calculator records between two header-and-data formats in both directions. Both
 * conversions first walk the source tape once with PairTape, then dispatch on tag or type byte to
 * one rewriter per kind of item, whose result AppendRecordPair copies onto the target tape. A
 * rewriter's 0 means "leave this pair out", while a 0 from the gathering functions or from an
 * append ends the whole conversion. The consumed flag in the pair list is the state shared while
 * going to generation 5: it keeps items already gathered into another record from being handled
 * twice. Going back, the recursion type has to be known before the first formula is rewritten.
 */
#include "data/convert/Convert45Records.h"

#include <array>
#include <cstring>
#include <new>

#include "data/convert/ConvPCLink.h"
#include "data/convert/TokenConvert.h"
#include "data/convert/ValueConvert.h"
#include "data/gen4/Gen4Header.h"
#include "data/gen5/Gen5Header.h"
#include "platform/Endian.h"

namespace conv45 {

// No length is passed for `bytes`, so the caller must know that strlen(text) bytes can be read
// there. It is a prefix test: a field that goes on after the text still matches, and NameIs is the
// stricter form.
bool Is(const BYTE* bytes, const char* text)
{
    return std::memcmp(bytes, text, std::strlen(text)) == 0;
}

namespace {

// ---- fields --------------------------------------------------------------------------------------

void Put(std::vector<BYTE>& bytes, int offset, const char* text)
{
    // Writes no terminator, so what follows the text keeps the 0xFF fill of the header. There is
    // no bounds check: offset plus text length must lie inside the vector.
    std::memcpy(bytes.data() + offset, text, std::strlen(text));
}

bool ValueLengthKnown(int length)
{
    // Rewriters take the length from byte 27 of a generation-4 header and use it as a stride, so
    // it is checked here before any value is read.
    return length == 8 || length == 10;
}

// ---- headers -------------------------------------------------------------------------------------

// "MCS1", bytes 4-9 zero (then the capacity and type), 0xFF from byte 10 on.
std::vector<BYTE> Header5(int type, std::size_t capacity)
{
    std::vector<BYTE> header(gen5::kHeaderLength, 0xFF);
    Put(header, 0, "MCS1");
    // Clears bytes 4 to 9 only, and must come before the two stores below, which put the capacity
    // and the type into the cleared area.
    std::memset(header.data() + 4, 0, 6);
    StoreBE32(header.data() + gen5::kCapacityOffset, std::uint32_t(capacity));
    header[gen5::kTypeOffset] = BYTE(type);
    return header;
}

// The tag's template: byte 3 and bytes 4-9 zero, the data type, every other byte 0xFF except byte
// 17 of "FNC" and bytes 26-27 of "VAL".
std::vector<BYTE> Header4(const char* tag, const char* dataType)
{
    std::vector<BYTE> header(gen4::kHeaderLength, 0xFF);
    Put(header, 0, tag);
    // Seven bytes from byte 3, so it ends at byte 9, just before the name. The value and text
    // headers later store their sizes into bytes 6 to 9.
    std::memset(header.data() + 3, 0, 7);
    Put(header, gen4::kDataTypeOffset, dataType);
    if (Is(header.data(), "FNC"))
        header[17] = 0;
    if (Is(header.data(), "VAL")) {
        header[26] = 0;
        header[27] = 0;
    }
    return header;
}

// A one-by-one "VAL" header of a 10-byte real value.
std::vector<BYTE> ValueHeader4(const char* dataType, unsigned rows, unsigned columns)
{
    std::vector<BYTE> header = Header4("VAL", dataType);
    // Rows go to bytes 6-7 and columns to bytes 8-9. Callers pass 1 or sizes read from 16-bit
    // fields, so the casts lose nothing.
    StoreBE16(header.data() + 6, std::uint16_t(rows));
    StoreBE16(header.data() + 8, std::uint16_t(columns));
    header[26] = 'R';
    header[27] = kValue4Length;
    return header;
}

// A "TXT" or "FNC" header: the capacity is the data length + 2.
std::vector<BYTE> TextHeader4(const char* tag, const char* dataType, std::size_t dataLength)
{
    std::vector<BYTE> header = Header4(tag, dataType);
    // Big-endian in bytes 6 to 9; a text of 20 bytes is stored as 22. Callers must therefore pass
    // the length after all token removal.
    StoreBE32(header.data() + 6, std::uint32_t(dataLength + 2));
    return header;
}

// ---- values and texts ----------------------------------------------------------------------------

std::array<BYTE, kCell5Length> Cell5(const BYTE* value, int length)
{
    std::array<BYTE, kCell5Length> cell{};
    Value4To5Convert(cell.data(), value, length);
    return cell;
}

// The value must have passed ValueLengthKnown. Whatever its source length, it adds exactly
// kCell5Length bytes, which is what lets the callers lay cells out without offsets.
void AppendCell5(std::vector<BYTE>& data, const BYTE* value, int length)
{
    const auto cell = Cell5(value, length);
    data.insert(data.end(), cell.begin(), cell.end());
}

void AppendValue4(std::vector<BYTE>& data, const BYTE* cell)
{
    std::array<BYTE, kValue4Length> value{};
    Value5To4Convert(value.data(), cell);
    data.insert(data.end(), value.begin(), value.end());
}

// An element record of generation 4: row and column (big-endian), then the value of the cell.
void AppendElement4(std::vector<BYTE>& data, unsigned row, unsigned column, const BYTE* cell)
{
    // Row 300 is 0x012C and is stored as 0x01, 0x2C. With the ten-byte value this makes the 14
    // bytes an element on which kMaxMatrixElements4 is based.
    data.push_back(BYTE(row >> 8));
    data.push_back(BYTE(row));
    data.push_back(BYTE(column >> 8));
    data.push_back(BYTE(column));
    AppendValue4(data, cell);
}

// A generation-4 text (ended by 0xFF) as a generation-5 text behind `prefix`: its last byte 0, the
// tokens 0x7F 0xA5 and 0x7F 0xA6 swapped.
std::vector<BYTE> Text4To5(const std::vector<BYTE>& prefix, const BYTE* text, int length)
{
    // `length` must be at least 1: the last byte is overwritten as the terminator, and with an
    // empty text that would hit the prefix or an empty vector. The callers refuse empty data
    // first.
    std::vector<BYTE> data = prefix;
    data.insert(data.end(), text, text + length);
    data.back() = 0;
    // Starts behind the prefix, so type bytes there cannot be taken for tokens.
    TokenA5A6Swap(data.data() + prefix.size(), length);
    return data;
}

// A generation-5 text (ended by 0) as a generation-4 text: its last byte 0xFF, two-byte tokens
// led by 0xF9 removed, 0x7F 0xA5 and 0x7F 0xA6 swapped.
std::vector<BYTE> Text5To4(const BYTE* text, int length)
{
    std::vector<BYTE> data(text, text + length);
    data.back() = 0xFF;
    TokenF9Remove(data);
    // The size is read again because the removal above may have shortened the text; the old
    // `length` could run past the end.
    TokenA5A6Swap(data.data(), int(data.size()));
    return data;
}

bool Fits(const std::vector<BYTE>& data)
{
    // Rewriters that can grow their data call this before they build the header, so a capacity is
    // stored only for data that is kept.
    return (long long)data.size() <= kMaxRecordBytes;
}

// ---- name tables ---------------------------------------------------------------------------------

struct RangeName {
    // Ties a generation-4 item name to its cell in the single generation-5 record. Both directions
    // use the same tables, so a changed cell number alters both of them.
    const char* name;
    int cell;
};
constexpr RangeName kTableRangeNames[] = {{"F Start", 0}, {"F End", 1}, {"F pitch", 2}};
// Cells 4, 7 and 10 have no name here: they stay zero on the way to generation 5 and are not read
// on the way back.
constexpr RangeName kRecursionRangeNames[] = {{"R Start", 0}, {"R End", 1}, {"a0", 2},      {"a1", 5},
                                              {"a2", 8},      {"b0", 3},    {"b1", 6},      {"b2", 9},
                                              {"anStart", 11}, {"bnStart", 12}};
constexpr int kTableRangeBytes = 27;
// Has to cover the highest cell in the name table. That is cell 12, so at least 13 times
// kCell5Length bytes; cells are copied in and out without a further check.
constexpr int kRecursionRangeBytes = 126;

// Whether the 8-byte name field holds `name` and 0xFF fill.
bool NameIs(const BYTE* field, const char* name)
{
    // The fill is compared too, so "a0" matches only when six 0xFF bytes follow it. A longer name
    // that merely starts the same way is refused.
    const std::size_t length = std::strlen(name);
    if (std::memcmp(field, name, length) != 0)
        return false;
    for (std::size_t i = length; i < 8; ++i) {
        if (field[i] != 0xFF)
            return false;
    }
    return true;
}

// ---- the source tape as pairs --------------------------------------------------------------------

struct TapePair {
    // Header and data point at the source link's records and are not freed here, so the source
    // tape must stay unchanged while the pairs are in use.
    const BYTE* header = nullptr;
    const BYTE* data = nullptr; // null without a data record, or when the transmitter left it short
    int dataLength = 0;
    // Set by the gathering functions on the way to generation 5, so the main loop passes over the
    // pair when it gets there.
    bool consumed = false;
};

// Pairs every header of the tape with the data record it announces, once. 0 when a record at a
// header position is not a header of the tape's length.
int PairTape(const Conv4PCLink& link, std::vector<TapePair>& pairs)
{
    const int headerLength = link.TapeHeaderLength();
    // The loop has no step of its own: the body moves on by one record for a header and by one
    // more when that header announces data.
    for (int index = 0; index < link.TapeCount();) {
        int length = 0;
        const BYTE* header = link.TapeGetRecord(index, length);
        if (!header || length != headerLength)
            return 0;
        TapePair pair;
        pair.header = header;
        ++index;
        if (link.TapeDataLength(header) > 0) {
            int dataLength = 0;
            const BYTE* data = link.TapeGetRecord(index, dataLength);
            if (data && link.TapeRecordFilled(index)) {
                pair.data = data;
                pair.dataLength = dataLength;
            }
            // Advances even when the data record is missing or not filled. Otherwise a short data
            // record would be read next as a header and fail the whole tape.
            ++index;
        }
        pairs.push_back(pair);
    }
    return 1;
}

using PairRewriter = int (*)(const BYTE*, const BYTE*, int, RecordPair&);

// A pair that meets the rewriter's condition goes to the target; one that does not is left out.
int RewritePair(PairRewriter rewrite, const TapePair& pair, Conv4PCLink& target)
{
    RecordPair out;
    // Turns the rewriter's refusal into success, so one unsuitable item does not stop the tape.
    // Only a failed append gives 0.
    if (!rewrite(pair.header, pair.data, pair.dataLength, out))
        return 1;
    return AppendRecordPair(target, out);
}

// ---- gathered records, generation 4 to 5 ---------------------------------------------------------

// Every range item ("VAL" with `dataType`) from `first` on whose name is in the table takes its
// slot (a later one replaces an earlier one); one record of `cells` cells is built from the slots.
template <std::size_t N>
int Ranges4To5(std::vector<TapePair>& pairs, std::size_t first, const char* dataType, const RangeName (&names)[N],
               int dataBytes, const char* name5, Conv4PCLink& target)
{
    // Starts as zeros, so a range name that does not occur on the tape leaves a zero cell.
    std::vector<BYTE> data(std::size_t(dataBytes), 0);
    std::vector<std::size_t> consumed;
    for (std::size_t p = first; p < pairs.size(); ++p) {
        const TapePair& pair = pairs[p];
        const BYTE* header = pair.header;
        if (pair.consumed || !Is(header, "VAL") || !Is(header + gen4::kDataTypeOffset, dataType))
            continue;
        for (const RangeName& range : names) {
            if (!NameIs(header + gen4::kNameOffset, range.name))
                continue;
            const int length = header[27];
            // The record is a row and a column of two bytes each, then the value: 12 bytes for a
            // length of 8, 14 for a length of 10. Anything else fails the conversion instead of
            // being left out.
            if (!ValueLengthKnown(length) || !pair.data || pair.dataLength != length + 4)
                return 0;
            const auto cell = Cell5(pair.data + 4, length);
            // Stays in bounds because the caller pairs a name table with a size that covers its
            // highest cell.
            std::memcpy(data.data() + kCell5Length * range.cell, cell.data(), cell.size());
            consumed.push_back(p);
            break;
        }
    }
    RecordPair out{Header5(0xFE, data.size()), data};
    Put(out.header, gen5::kNameOffset, name5);
    Put(out.header, gen5::kOptionOffset, "Y=Data");
    if (!AppendRecordPair(target, out))
        return 0;
    // Marked only after the append has succeeded. Items of this data type with an unknown name
    // were not collected and stay unmarked.
    for (std::size_t p : consumed)
        pairs[p].consumed = true;
    return 1;
}

// Byte 13 chooses between types 1-2 and 3-4, and a '0' in byte 27 or 33 picks the lower of the
// two. '2' in byte 13 with no '0' gives 4. RecursionFunction5To4Record writes bytes 13 and 33 so
// that this reads the same type back.
int RecursionType4(const BYTE* header)
{
    const bool startsAt0 = header[27] == '0' || header[33] == '0';
    switch (header[13]) {
    case '1': return startsAt0 ? 1 : 2;
    case '2': return startsAt0 ? 3 : 4;
    default: return 0;
    }
}

// Built by hand instead of with Header5, since it has no capacity or zeroed bytes. The '0' behind
// "SET1" gives the "SET10" that FindRecursionType5 looks for, and byte 5 holds the type as a plain
// number, not a digit.
std::vector<BYTE> SetupRecord5(int recursionType)
{
    std::vector<BYTE> header(gen5::kHeaderLength, 0xFF);
    Put(header, 0, "SET1");
    header[4] = '0';
    header[5] = BYTE(recursionType);
    Put(header, 6, "Y=Data");
    return header;
}

// Every recursion formula from `first` on, then the setup record with the recursion type of the
// last one.
int RecursionFunctions4To5(std::vector<TapePair>& pairs, std::size_t first, Conv4PCLink& target)
{
    int recursionType = 0;
    for (std::size_t p = first; p < pairs.size(); ++p) {
        TapePair& pair = pairs[p];
        const BYTE* header = pair.header;
        if (pair.consumed || !Is(header, "FNC") || !Is(header + gen4::kDataTypeOffset, "RF"))
            continue;
        // Taken before the size test, so a formula that is left out as too large still decides the
        // type.
        recursionType = RecursionType4(header);
        if (!pair.data || pair.dataLength <= 0)
            return 0;
        // Must come before the `continue` below. A formula left out but not marked would make the
        // main loop call this function again and append a second setup record.
        pair.consumed = true;
        RecordPair out;
        // The four prefix bytes stand before the text in the generation-5 record;
        // RecursionFunction5To4Record skips the same four.
        out.data = Text4To5({0x04, 0x09, 0x00, 0x02}, pair.data, pair.dataLength);
        // A formula that would not fit the item cap stays behind, as any pair that misses its
        // condition.
        if (!Fits(out.data))
            continue;
        out.header = Header5(2, out.data.size());
        // Lower case to upper case: 'a' is 97 and 97 - 32 is 'A'. The 'N' behind it is what
        // Convert5To4Format uses to tell a recursion formula from a graph function of the same
        // type.
        out.header[gen5::kNameOffset] = BYTE(header[10] - 32);
        out.header[gen5::kNameOffset + 1] = 'N';
        Put(out.header, gen5::kOptionOffset, "Y=Data");
        if (!AppendRecordPair(target, out))
            return 0;
    }
    // The setup record has empty data, so AppendRecordPair writes a header alone. Standing behind
    // the formulas does no harm, as the way back searches the whole tape first.
    return AppendRecordPair(target, RecordPair{SetupRecord5(recursionType), {}});
}

// ---- gathered records, generation 5 to 4 ---------------------------------------------------------

template <std::size_t N>
int Ranges5To4(const TapePair& pair, const char* dataType, const RangeName (&names)[N], int dataBytes,
               Conv4PCLink& target)
{
    // A record without data is passed over, but data of another size fails the conversion, because
    // the cell offsets below would no longer be valid.
    if (!pair.data)
        return 1;
    if (pair.dataLength != dataBytes)
        return 0;
    // Every name in the table gets its own one-by-one item, zero cells included, so one recursion
    // range becomes ten header and data pairs.
    for (const RangeName& range : names) {
        RecordPair out{ValueHeader4(dataType, 1, 1), {}};
        Put(out.header, gen4::kNameOffset, range.name);
        Put(out.header, gen4::kGroupOffset, "Y=Data");
        AppendElement4(out.data, 1, 1, pair.data + kCell5Length * range.cell);
        if (!AppendRecordPair(target, out))
            return 0;
    }
    return 1;
}

// The first setup record wins, and its byte 5 is returned without a range check. -1 means there is
// none, which differs from type 0 and makes the caller leave recursion formulas out.
int FindRecursionType5(const std::vector<TapePair>& pairs)
{
    for (const TapePair& pair : pairs) {
        if (Is(pair.header, "SET10") && Is(pair.header + 6, "Y=Data"))
            return pair.header[5];
    }
    return -1;
}

} // namespace

// ---- record pairs, generation 4 to 5 -------------------------------------------------------------

int Matrix4To5Record(const BYTE* header, const BYTE* data, int dataLength, RecordPair& out)
{
    const unsigned rows = LoadBE16(header + 6);
    const unsigned columns = LoadBE16(header + 8);
    const int length = header[27];
    // Two 16-bit sizes can multiply to more than a 32-bit int holds, so the product is formed in
    // 64 bits before it is compared with the data length.
    const long long count = (long long)rows * columns;
    // Only a one-letter name converts: the answer matrix would otherwise become matrix A.
    const BYTE letter = header[14];
    // A 2 by 3 matrix of 10-byte values needs 6 * 14 = 84 bytes. A zero-sized matrix is refused
    // too, since its length would have to be 0.
    if (!data || dataLength <= 0 || !ValueLengthKnown(length) || dataLength != count * (length + 4) ||
        letter < 'A' || letter > 'Z' || header[15] != 0xFF)
        return 0;
    // Sixteen bytes stand before the cells, all zero but for the little-endian sizes at 8 and 10.
    out.data.assign(16, 0);
    StoreLE16(out.data.data() + 8, std::uint16_t(rows));
    StoreLE16(out.data.data() + 10, std::uint16_t(columns));
    // The row and column numbers in front of each value are skipped, not checked: cells are taken
    // in record order.
    for (long long e = 0; e < count; ++e)
        AppendCell5(out.data, data + e * (length + 4) + 4, length);
    if (!Fits(out.data))
        return 0;
    out.header = Header5(6, out.data.size());
    Put(out.header, gen5::kNameOffset, "MAT_");
    out.header[gen5::kNameOffset + 4] = letter;
    return 1;
}

int List4To5Record(const BYTE* header, const BYTE* data, int dataLength, RecordPair& out)
{
    const unsigned rows = LoadBE16(header + 6);
    const int length = header[27];
    // Only a single column counts as a list. With 8-byte values, five elements must make 5 * 12 =
    // 60 bytes.
    if (!data || dataLength <= 0 || LoadBE16(header + 8) != 1 || !ValueLengthKnown(length) ||
        dataLength != (long long)rows * (length + 4))
        return 0;
    out.data.assign(14, 0);
    StoreLE16(out.data.data() + 8, std::uint16_t(rows));
    for (unsigned e = 0; e < rows; ++e)
        AppendCell5(out.data, data + std::size_t(e) * (length + 4) + 4, length);
    if (!Fits(out.data))
        return 0;
    out.header = Header5(5, out.data.size());
    // The leading digit is the list file and the last one the list, so list 3 of no file is named
    // "1LIST3" and shares its name with list 3 of file 1.
    Put(out.header, gen5::kNameOffset, "1LIST");
    out.header[gen5::kNameOffset + 5] = header[15];
    // A group such as "File 2" replaces the leading '1' and adds the option "FILE02". Without the
    // group the option field keeps its fill.
    if (Is(header + gen4::kGroupOffset, "File ")) {
        out.header[gen5::kNameOffset] = header[23];
        Put(out.header, gen5::kOptionOffset, "FILE0");
        out.header[gen5::kOptionOffset + 5] = header[23];
    }
    return 1;
}

int Variable4To5Record(const BYTE* header, const BYTE* data, int dataLength, RecordPair& out)
{
    const int length = header[27];
    const bool complex = header[26] == 'C';
    // A complex value has its second part directly behind the first, with no row and column of its
    // own: 24 bytes for a length of 10, against 14 for a real one.
    if (!data || LoadBE16(header + 6) != 1 || LoadBE16(header + 8) != 1 || !ValueLengthKnown(length) ||
        dataLength != (complex ? 2 * length : length) + 4)
        return 0;
    out.data.clear();
    AppendCell5(out.data, data + 4, length);
    if (complex) {
        // Only the first cell carries the complex mark. It is set after the cell is converted, as
        // the conversion writes the whole cell.
        out.data[0] |= 0x80;
        AppendCell5(out.data, data + 4 + length, length);
    } else {
        // A real value is padded with a zero cell, so the record is two cells long either way;
        // Variable5To4Record requires that size.
        out.data.resize(2 * kCell5Length, 0);
    }
    out.header = Header5(0, out.data.size());
    out.header[gen5::kNameOffset] = header[10];
    Put(out.header, gen5::kOptionOffset, "Variable");
    return 1;
}

int Program4To5Record(const BYTE* header, const BYTE* data, int dataLength, RecordPair& out)
{
    constexpr int kPrefix = 10;
    if (!data || dataLength <= 0)
        return 0;
    out.data = Token4To5Convert(data, dataLength, kPrefix);
    // A result no longer than the prefix holds no program text, so it is left out like one that is
    // too large.
    if (out.data.size() <= std::size_t(kPrefix) || !Fits(out.data))
        return 0;
    // Up to eight bytes from header byte 26, ended by 0xFF, move to the start of the data.
    // Program5To4Record moves them back, with 0 as the end there.
    for (int i = 0; i < 8 && header[26 + i] != 0xFF; ++i)
        out.data[std::size_t(i)] = header[26 + i];
    if (Is(header + 34, "BN"))
        out.data[8] = 1;
    TokenA5A6Swap(out.data.data() + kPrefix, int(out.data.size()) - kPrefix);
    out.header = Header5(1, out.data.size());
    std::memcpy(out.header.data() + gen5::kNameOffset, header + gen4::kNameOffset, gen5::kNameLength);
    return 1;
}

int FMem4To5Record(const BYTE* header, const BYTE* data, int dataLength, RecordPair& out)
{
    if (!data || dataLength <= 0)
        return 0;
    out.data = Text4To5({}, data, dataLength);
    out.header = Header5(4, out.data.size());
    Put(out.header, gen5::kNameOffset, "FMEM");
    // The digit becomes a plain number, '3' to 3, and FMem5To4Record adds '0' again.
    out.header[gen5::kNameOffset + 4] = BYTE(header[11] - '0');
    return 1;
}

int GraphFunction4To5Record(const BYTE* header, const BYTE* data, int dataLength, RecordPair& out)
{
    if (!data || dataLength <= 0)
        return 0;
    // Stays in force for any letter other than 'Y', 'f' and 'r'. For 'Y', the mark in byte 17
    // picks the word, and an unlisted mark gives 0x01B8.
    unsigned type = 0x0209;
    switch (header[10]) {
    case 'Y':
        switch (header[17]) {
        case 0x10: type = 0x01A8; break;
        case '<': type = 0x0188; break;
        case '=': type = 0x0108; break;
        case '>': type = 0x0198; break;
        default: type = 0x01B8; break;
        }
        break;
    case 'f': type = 0x0409; break;
    case 'r': type = 0x040A; break;
    default: break;
    }
    // The type goes low byte first: 'Y' with '<' is 0x0188 and is stored as 0x88, 0x01, which
    // GraphFunction5To4Record reads as low and high.
    out.data = Text4To5({BYTE(type), BYTE(type >> 8), 0x00, 0x02}, data, dataLength);
    if (!Fits(out.data))
        return 0;
    out.header = Header5(2, out.data.size());
    // Only the two characters behind the letter are carried over, since the letter itself is now
    // held by the type word.
    out.header[gen5::kNameOffset] = header[11];
    out.header[gen5::kNameOffset + 1] = header[12];
    Put(out.header, gen5::kOptionOffset, "Y=Data");
    return 1;
}

// ---- record pairs, generation 5 to 4 -------------------------------------------------------------

int Matrix5To4Record(const BYTE* header, const BYTE* data, int dataLength, RecordPair& out)
{
    // The sizes at bytes 8 and 10 may be read only once the 16 leading bytes are known to be
    // there.
    if (!data || dataLength < 16)
        return 0;
    const unsigned rows = LoadLE16(data + 8);
    const unsigned columns = LoadLE16(data + 10);
    const long long count = (long long)rows * columns;
    // Only a one-letter name converts: the answer matrix ("MAT_ANS") would otherwise become matrix A.
    const BYTE letter = header[gen5::kNameOffset + 4];
    // 4681 elements make 65,534 bytes and still fit, while 4682 would make 65,548. Checking the
    // count beforehand replaces a Fits test on the finished data.
    if (count > kMaxMatrixElements4 || dataLength != count * kCell5Length + 16 || letter < 'A' || letter > 'Z' ||
        header[gen5::kNameOffset + 5] != 0xFF)
        return 0;
    out.header = ValueHeader4("MT", rows, columns);
    Put(out.header, gen4::kNameOffset, "Mat ");
    out.header[gen4::kNameOffset + 4] = letter;
    out.data.clear();
    const BYTE* cell = data + 16;
    // Cells are stored row by row, and the numbers written start at 1: a 2 by 2 matrix gives
    // (1,1), (1,2), (2,1), (2,2).
    for (unsigned i = 0; i < rows; ++i) {
        for (unsigned j = 0; j < columns; ++j, cell += kCell5Length)
            AppendElement4(out.data, i + 1, j + 1, cell);
    }
    return 1;
}

int List5To4Record(const BYTE* header, const BYTE* data, int dataLength, RecordPair& out)
{
    const BYTE number = header[15];
    // Lists 1 to 6 convert. After '1' or '2' the next byte must be fill, or "LIST12" would be
    // taken for list 1 and "LIST20" for list 2.
    if (!data || dataLength < 14 || number < '1' || number > '6' ||
        ((number == '1' || number == '2') && header[16] != 0xFF))
        return 0;
    const unsigned count = LoadLE16(data + 8);
    if (dataLength != (long long)count * kCell5Length + 14 || count > unsigned(kMaxMatrixElements4))
        return 0;
    out.header = ValueHeader4("LT", count, 1);
    Put(out.header, gen4::kNameOffset, "List ");
    out.header[gen4::kNameOffset + 5] = number;
    if (Is(header + gen5::kOptionOffset, "FILE0")) {
        Put(out.header, gen4::kGroupOffset, "File ");
        out.header[gen4::kGroupOffset + 5] = header[23];
    }
    out.data.clear();
    for (unsigned e = 0; e < count; ++e)
        AppendElement4(out.data, e + 1, 1, data + 14 + std::size_t(e) * kCell5Length);
    return 1;
}

int Variable5To4Record(const BYTE* header, const BYTE* data, int dataLength, RecordPair& out)
{
    if (!data || dataLength != 2 * kCell5Length)
        return 0;
    const bool complex = IsComplexValueCell(data);
    out.header = ValueHeader4("VM", 1, 1);
    out.header[gen4::kNameOffset] = header[gen5::kNameOffset];
    Put(out.header, gen4::kGroupOffset, "Variable");
    out.header[26] = complex ? 'C' : 'R';
    out.data.clear();
    AppendElement4(out.data, 1, 1, data);
    if (complex) {
        AppendValue4(out.data, data + kCell5Length);
        // Byte 8 of a value carries the complex mark. The first value starts behind the row and
        // column at 4, the second kValue4Length later, and here both are marked, unlike in
        // generation 5.
        out.data[4 + 8] |= 0x80;
        out.data[4 + kValue4Length + 8] |= 0x80;
    }
    return 1;
}

int Program5To4Record(const BYTE* header, const BYTE* data, int dataLength, RecordPair& out)
{
    constexpr int kPrefix = 10;
    if (!data || dataLength < kPrefix)
        return 0;
    out.data = Token5To4Convert(data, dataLength, kPrefix);
    // Removal comes before the size test and the header, because both depend on the final length.
    TokenF9Remove(out.data);
    TokenA5A6Swap(out.data.data(), int(out.data.size()));
    if (!Fits(out.data))
        return 0;
    out.header = TextHeader4("TXT", "PG", out.data.size());
    std::memcpy(out.header.data() + gen4::kNameOffset, header + gen5::kNameOffset, gen4::kNameLength);
    for (int i = 0; i < 8 && data[i] != 0; ++i)
        out.header[std::size_t(26 + i)] = data[i];
    // Bytes 8 and 9 must be exactly 1 and 0 for "BN"; any other pair gives "NL".
    Put(out.header, 34, data[8] == 1 && data[9] == 0 ? "BN" : "NL");
    return 1;
}

int FMem5To4Record(const BYTE* header, const BYTE* data, int dataLength, RecordPair& out)
{
    if (!data || dataLength <= 0)
        return 0;
    out.data = Text5To4(data, dataLength);
    if (!Fits(out.data))
        return 0;
    out.header = TextHeader4("TXT", "FM", out.data.size());
    out.header[gen4::kNameOffset] = 'f';
    out.header[gen4::kNameOffset + 1] = BYTE(header[14] + '0');
    // The hex escape ends at 'M', which is no hex digit. A letter from A to F there would be read
    // as part of the escape.
    Put(out.header, gen4::kGroupOffset, "F\x99Mem");
    return 1;
}

int GraphFunction5To4Record(const BYTE* header, const BYTE* data, int dataLength, RecordPair& out)
{
    if (!data || dataLength <= 4)
        return 0;
    const BYTE low = data[0];
    const BYTE high = data[1];
    BYTE letter = 'r';
    BYTE mark = '=';
    if (high == 1) {
        letter = 'Y';
        switch (low) {
        case 0x08: mark = '='; break;
        case 0x88: mark = '<'; break;
        case 0x98: mark = '>'; break;
        case 0xB8: mark = 0x12; break;
        default: mark = 0x10; break;
        }
    } else if (high == 2) {
        letter = 'X';
    } else if (low == 9) {
        letter = 'f';
    }
    out.data = Text5To4(data + 4, dataLength - 4);
    if (!Fits(out.data))
        return 0;
    out.header = TextHeader4("FNC", "GF", out.data.size());
    out.header[10] = letter;
    out.header[11] = header[gen5::kNameOffset];
    out.header[12] = header[gen5::kNameOffset + 1];
    out.header[17] = mark;
    Put(out.header, gen4::kGroupOffset, "Y=Data");
    // Three six-byte entries fill bytes 26 to 43, starting with "GR", "DY" and "GT" and alike
    // after that.
    Put(out.header, 26, "GRBLNSDYBLNSGTBLNS");
    return 1;
}

int RecursionFunction5To4Record(const BYTE* header, const BYTE* data, int dataLength, int recursionType,
                                RecordPair& out)
{
    if (!data || dataLength <= 4)
        return 0;
    out.data = Text5To4(data + 4, dataLength - 4);
    if (!Fits(out.data))
        return 0;
    out.header = TextHeader4("FNC", "RF", out.data.size());
    out.header[10] = BYTE(header[gen5::kNameOffset] + 32);
    out.header[11] = 'n';
    out.header[17] = '=';
    Put(out.header, gen4::kGroupOffset, "Y=Data");
    Put(out.header, 26, "RTBLNS");
    // Type 3 gives '2' in byte 13 and '0' in byte 33; type 2 gives '1' and '1'. For type 0 the
    // four bytes keep their fill, from which RecursionType4 gives 0 again.
    if (recursionType != 0) {
        out.header[12] = 0x89;
        out.header[13] = recursionType > 2 ? '2' : '1';
        out.header[32] = 'a';
        out.header[33] = recursionType % 2 ? '0' : '1';
    }
    return 1;
}

// ---- tapes ---------------------------------------------------------------------------------------

int AppendRecordPair(Conv4PCLink& target, const RecordPair& pair)
{
    for (const std::vector<BYTE>* record : {&pair.header, &pair.data}) {
        if (record->empty())
            continue;
        // The copy is not freed here after the append, so this relies on the target link to take
        // it over. If the data fails after the header went in, the header stays on the tape.
        BYTE* buffer = new (std::nothrow) BYTE[record->size()];
        if (!buffer)
            return 0;
        std::memcpy(buffer, record->data(), record->size());
        if (!target.TapeAppendRecord(buffer, int(record->size())))
            return 0;
    }
    return 1;
}

int Convert4To5Format(Conv4PCLink& source, Conv5PCLink& target)
{
    std::vector<TapePair> pairs;
    if (!PairTape(source, pairs))
        return 0;
    for (std::size_t p = 0; p < pairs.size(); ++p) {
        // A reference into the list, whose flags the gathering functions change during the loop.
        // They do not add or remove pairs, so it stays valid.
        const TapePair& pair = pairs[p];
        if (pair.consumed)
            continue;
        const BYTE* header = pair.header;
        const BYTE* dataType = header + gen4::kDataTypeOffset;
        // Stays 1 for an unknown tag or data type, which leaves such an item out without failing.
        int done = 1;
        if (Is(header, "TXT")) {
            if (Is(dataType, "PG"))
                done = RewritePair(Program4To5Record, pair, target);
            else if (Is(dataType, "FM"))
                done = RewritePair(FMem4To5Record, pair, target);
        } else if (Is(header, "VAL")) {
            if (Is(dataType, "MT"))
                done = RewritePair(Matrix4To5Record, pair, target);
            else if (Is(dataType, "LT"))
                done = RewritePair(List4To5Record, pair, target);
            else if (Is(dataType, "VM"))
                done = RewritePair(Variable4To5Record, pair, target);
            else if (Is(dataType, "TR"))
                done = Ranges4To5(pairs, p, "TR", kTableRangeNames, kTableRangeBytes, "RANGE", target);
            else if (Is(dataType, "RR"))
                done = Ranges4To5(pairs, p, "RR", kRecursionRangeNames, kRecursionRangeBytes, "RECRG", target);
        } else if (Is(header, "FNC")) {
            if (Is(dataType, "GF"))
                done = RewritePair(GraphFunction4To5Record, pair, target);
            else if (Is(dataType, "RF"))
                done = RecursionFunctions4To5(pairs, p, target);
        }
        if (!done)
            return 0;
    }
    return 1;
}

int Convert5To4Format(Conv5PCLink& source, Conv4PCLink& target)
{
    std::vector<TapePair> pairs;
    if (!PairTape(source, pairs))
        return 0;
    // Searched before the loop because the setup record may stand behind the formulas, as
    // RecursionFunctions4To5 writes it.
    const int recursionType = FindRecursionType5(pairs);
    for (const TapePair& pair : pairs) {
        const BYTE* header = pair.header;
        const BYTE* name = header + gen5::kNameOffset;
        int done = 1;
        switch (header[gen5::kTypeOffset]) {
        case 0: done = RewritePair(Variable5To4Record, pair, target); break;
        case 1: done = RewritePair(Program5To4Record, pair, target); break;
        case 2:
            // Graph functions and recursion formulas share type 2 and differ only in the second
            // name byte.
            if (name[1] != 'N') {
                done = RewritePair(GraphFunction5To4Record, pair, target);
            } else if (recursionType >= 0) {
                RecordPair out;
                if (RecursionFunction5To4Record(header, pair.data, pair.dataLength, recursionType, out))
                    done = AppendRecordPair(target, out);
            }
            break;
        case 4: done = RewritePair(FMem5To4Record, pair, target); break;
        case 5:
            // The first name byte is skipped because it holds the list file's digit, which varies.
            if (Is(name + 1, "LIST"))
                done = RewritePair(List5To4Record, pair, target);
            break;
        case 6: done = RewritePair(Matrix5To4Record, pair, target); break;
        case 0xFE:
            if (Is(name, "RANGE"))
                done = Ranges5To4(pair, "TR", kTableRangeNames, kTableRangeBytes, target);
            else if (Is(name, "RECRG"))
                done = Ranges5To4(pair, "RR", kRecursionRangeNames, kRecursionRangeBytes, target);
            break;
        default: break;
        }
        if (!done)
            return 0;
    }
    return 1;
}

} // namespace conv45
