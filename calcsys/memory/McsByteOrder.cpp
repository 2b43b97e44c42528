// Byte order of main-memory item data: the class lookup and the walks of
// every layout.
#include "calcsys/memory/McsByteOrder.h"

#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/TokenString.h"
#include "platform/Endian.h"

#include <algorithm>
#include <initializer_list>
#include <array>
#include <cstring>
#include <vector>

namespace {

// ---- names ----

using Name8 = std::array<char, 8>;

// The first 8 bytes of a name, up to its terminator, zero padded.
Name8 Pad8(const char* name)
{
    Name8 padded{};
    if (name == nullptr)
        return padded;
    for (int i = 0; i < 8 && name[i] != 0; ++i)
        padded[i] = name[i];
    return padded;
}

bool Is(const Name8& name, const char* text)
{
    return name == Pad8(text);
}

bool StartsWith(const Name8& name, const char* text)
{
    const std::size_t n = std::strlen(text);
    return std::memcmp(name.data(), text, n) == 0;
}

struct NameClass {
    const char* name;
    std::uint16_t swapClass;
};

// The first full match of the table, or none (0).
std::uint16_t Match(const Name8& item, std::initializer_list<NameClass> rows)
{
    for (const NameClass& row : rows) {
        if (Is(item, row.name))
            return row.swapClass;
    }
    return 0;
}

std::uint16_t MainClass(const Name8& item, std::uint8_t type)
{
    switch (McsTypeToKind(type)) {
    case MCS_KIND_GRAPH_FUNC:
        return 3;
    case MCS_KIND_LIST:
        if (std::uint16_t c = Match(item, {{"VWINR", 16}, {"VWIN", 15}}))
            return c;
        if (StartsWith(item, "VMEM"))
            return 17;
        if (Is(item, "FACTOR"))
            return 18;
        if (Is(item, "0LIST0"))
            return 11;
        if (StartsWith(item, "STATV"))
            return 12;
        return 10;
    case MCS_KIND_MATRIX:
        if (std::uint16_t c = Match(item, {{"MAT_ANS", 59},
                                           {"POLYRSLT", 21},
                                           {"POLYMULT", 60},
                                           {"SIMLCOEF", 22},
                                           {"SIMLRSLT", 23},
                                           {"GRAPHTBL", 24},
                                           {"RECURTBL", 25}}))
            return c;
        return 19;
    default:
        if (StartsWith(item, "FMEM"))
            return 0x8008;
        if (StartsWith(item, "PICT"))
            return 0x801A;
        return 0x8009;
    }
}

std::uint16_t AplWorkClass(const Name8& item)
{
    if (std::uint16_t c = Match(item, {{"SCREEN", 0x801C}, {"PREVWIN", 29}, {"ORIGVWIN", 30}, {"COMGRAPH", 0x801F}}))
        return c;
    if (StartsWith(item, "COM"))
        return 32;
    if (std::uint16_t c = Match(item, {{"GRPMODE", 0x8021}, {"PLOT", 34}}))
        return c;
    return 35;
}

// ---- the walk ----

constexpr std::uint8_t kKindMask = 0x70;
constexpr std::uint8_t kListRef = 0x20;
constexpr std::uint8_t kMatrixRef = 0x30;
constexpr std::uint8_t kComplexBit = 0x80;
constexpr std::uint64_t kCell = 12;
constexpr std::uint64_t kValue = 24;

void Swap16(std::uint8_t* p)
{
    std::swap(p[0], p[1]);
}

void Swap32(std::uint8_t* p)
{
    std::swap(p[0], p[3]);
    std::swap(p[1], p[2]);
}

void SwapCell(std::uint8_t* c)
{
    switch (c[0] & kKindMask) {
    case kListRef:
        Swap16(c + 2);
        Swap32(c + 8);
        break;
    case kMatrixRef:
        Swap16(c + 2);
        Swap16(c + 4);
        Swap32(c + 8);
        break;
    default:
        break;
    }
}

// Cells behind a result value: the list's count or the matrix's rows x
// columns, doubled for complex elements; 0 when the value is no reference.
// The value must be in the PC's order.
std::uint64_t ReferencedCells(const std::uint8_t* value)
{
    std::uint64_t m = 0;
    switch (ValueKind(reinterpret_cast<const oneside_bcd*>(value))) {
    case 2:
        m = LoadLE16(value + 2);
        break;
    case 3:
        m = std::uint64_t(LoadLE16(value + 2)) * LoadLE16(value + 4);
        break;
    default:
        return 0;
    }
    return (value[0] & kComplexBit) ? 2 * m : m;
}

// One item's data (or a pack's directory blocks) between b and b + n. Every
// method returns false as soon as something does not fit; the caller then
// throws the half-converted copy away.
class Walk {
public:
    Walk(std::uint8_t* data, std::uint64_t size, int direction) : b_(data), n_(size), toPc_(direction == 0) {}

    bool Item(std::uint16_t swapClass, int depth);
    bool Blocks(std::uint64_t pos, std::uint32_t count, std::uint64_t end, int depth);

private:
    bool Fits(std::uint64_t end) const { return end <= n_; }

    // count fields, stride bytes apart, each converted by swap; false (and
    // nothing converted) when the last one does not fit.
    bool Each(std::uint64_t at, std::uint64_t count, std::uint64_t stride, void (*swap)(std::uint8_t*))
    {
        if (count != 0 && !Fits(at + stride * count))
            return false;
        for (std::uint64_t i = 0; i < count; ++i)
            swap(b_ + at + stride * i);
        return true;
    }
    bool U16s(std::uint64_t at, std::uint64_t count) { return Each(at, count, 2, Swap16); }
    bool U32s(std::uint64_t at, std::uint64_t count) { return Each(at, count, 4, Swap32); }
    bool Groups(std::uint64_t at, std::uint64_t count) { return Each(at, count, 4, Swap16); }
    bool Cells(std::uint64_t at, std::uint64_t count) { return Each(at, count, kCell, SwapCell); }
    // Values: the real cell of each 24-byte value.
    bool Values(std::uint64_t at, std::uint64_t count) { return Each(at, count, kValue, SwapCell); }

    // A field that steers the walk, read in the PC's order and converted once.
    bool Steer16(std::uint64_t at, std::uint64_t* value)
    {
        if (!Fits(at + 2))
            return false;
        if (toPc_)
            Swap16(b_ + at);
        *value = LoadLE16(b_ + at);
        if (!toPc_)
            Swap16(b_ + at);
        return true;
    }
    bool Steer32(std::uint64_t at, std::uint64_t* value)
    {
        if (!Fits(at + 4))
            return false;
        if (toPc_)
            Swap32(b_ + at);
        *value = LoadLE32(b_ + at);
        if (!toPc_)
            Swap32(b_ + at);
        return true;
    }

    bool Array(bool matrix);
    bool PaddedTokens(std::uint64_t at, std::uint64_t end, std::uint64_t* length) const;
    bool LineDocument(int depth);
    bool LineBody(unsigned type, std::uint64_t pos, std::uint64_t end, int depth, std::uint64_t* length);
    bool EmbeddedPack(std::uint64_t at, std::uint64_t end, int depth, std::uint64_t* length);
    bool Sheet();
    bool SheetRegion(std::uint64_t start, std::uint64_t room, const std::uint64_t* widths, std::uint64_t count);

    std::uint8_t* b_;
    std::uint64_t n_;
    bool toPc_;
};

// A list (count at 8) or a matrix (rows at 8, columns at 10): a 16-byte
// header and the cells, twice as many when one of the first half is complex
// by the store's own rule (IsComplexCell): an error value's first byte has
// bit 7 set too, and a real item holding one has no imaginary cells.
bool Walk::Array(bool matrix)
{
    std::uint64_t count = 0;
    if (!Fits(16) || !Steer16(8, &count))
        return false;
    if (matrix) {
        std::uint64_t columns = 0;
        if (!Steer16(10, &columns))
            return false;
        count *= columns;
    }
    Swap32(b_ + 12);
    if (!Fits(16 + kCell * count))
        return false;
    bool complex = false;
    for (std::uint64_t i = 0; i < count && !complex; ++i)
        complex = IsComplexCell(reinterpret_cast<const oneside_bcd*>(b_ + 16 + kCell * i)) != 0;
    return Cells(16, complex ? 2 * count : count);
}

// A token string with its padding: (byte length + 4) rounded down to 4 bytes.
bool Walk::PaddedTokens(std::uint64_t at, std::uint64_t end, std::uint64_t* length) const
{
    std::uint64_t i = at;
    for (;;) {
        if (i >= end)
            return false;
        if (b_[i] == 0)
            break;
        i += TokIsLeadByte(b_[i]) ? 2 : 1;
    }
    *length = (i - at + 4) & ~std::uint64_t(3);
    return at + *length <= end;
}

bool Walk::LineDocument(int depth)
{
    std::uint64_t lines = 0;
    if (!Steer32(0, &lines) || !Fits(8 + 4 * lines))
        return false;
    std::vector<std::uint32_t> words(lines);
    for (std::uint64_t i = 0; i < lines; ++i) {
        std::uint64_t word = 0;
        Steer32(4 + 4 * i, &word);
        words[i] = static_cast<std::uint32_t>(word);
    }
    Swap32(b_ + 4 + 4 * lines); // the zero word after the tags
    std::uint64_t pos = 8 + 4 * lines;
    for (std::uint64_t i = 0; i < lines; ++i) {
        // A body ends where the next line's body starts (the low 24 bits of
        // its word); a strip needs that end to tell an opened strip's marker
        // word from a pack head.
        const std::uint64_t lineEnd = i + 1 < lines ? (words[i + 1] & 0xFFFFFFu) : n_;
        if (lineEnd < pos || lineEnd > n_)
            return false;
        std::uint64_t length = 0;
        if (!LineBody(words[i] >> 24, pos, lineEnd, depth, &length))
            return false;
        pos += length;
    }
    return true;
}

bool Walk::LineBody(unsigned type, std::uint64_t pos, std::uint64_t end, int depth, std::uint64_t* length)
{
    std::uint64_t text = 0;
    switch (type) {
    case 0x81: // plain text
    case 0x07: // title
    case 0x05: // separator: an empty token string, nothing to convert
        return PaddedTokens(pos, end, length);
    case 0x82: // mathematical text: width and height
        if (!U16s(pos, 2) || !PaddedTokens(pos + 4, end, &text))
            return false;
        *length = 4 + text;
        return true;
    case 0x03: // calculation input: four u16
        if (!U16s(pos, 4) || !PaddedTokens(pos + 8, end, &text))
            return false;
        *length = 8 + text;
        return true;
    case 0x04: { // result: value, format block, element cells
        if (!Fits(pos + 44))
            return false;
        std::uint64_t cells = 0;
        if (toPc_) {
            SwapCell(b_ + pos);
            cells = ReferencedCells(b_ + pos);
        } else {
            cells = ReferencedCells(b_ + pos);
            SwapCell(b_ + pos);
        }
        if (!U16s(pos + 24, 8) || !Fits(pos + 44 + kCell * cells))
            return false;
        Cells(pos + 44, cells);
        *length = 44 + kCell * cells;
        return true;
    }
    case 0x06: { // strip header, strip name, packed strip data
        std::uint64_t pack = 0;
        if (!Fits(pos + 16))
            return false;
        Swap16(b_ + pos + 12);
        Swap16(b_ + pos + 14);
        if (!PaddedTokens(pos + 16, end, &text) || !EmbeddedPack(pos + 16 + text, end, depth, &pack))
            return false;
        *length = 16 + text + pack;
        return true;
    }
    default:
        return false;
    }
}

// A pack inside a line: u32 0 for an empty pack of 4 bytes; a non-zero u32
// that ends the line is the marker an opened strip keeps once its pack went
// back into the folders (4 bytes, no pack behind it); else a 20-byte
// head {u32; u32 length (the pack takes length + 4 bytes); u32 offset of the
// first block from byte 20; u16 block count; u16; 4 bytes} and the blocks.
bool Walk::EmbeddedPack(std::uint64_t at, std::uint64_t end, int depth, std::uint64_t* length)
{
    if (at + 4 > end)
        return false;
    if (LoadLE32(b_ + at) == 0) {
        *length = 4;
        return true;
    }
    if (at + 4 == end) {
        Swap32(b_ + at);
        *length = 4;
        return true;
    }
    if (at + 20 > end)
        return false;
    std::uint64_t packLength = 0;
    std::uint64_t offset = 0;
    std::uint64_t count = 0;
    Swap32(b_ + at);
    Steer32(at + 4, &packLength);
    Steer32(at + 8, &offset);
    Steer16(at + 12, &count);
    Swap16(b_ + at + 14);
    const std::uint64_t packEnd = at + packLength + 4;
    if (packEnd > end || at + 20 + offset > packEnd)
        return false;
    if (!Blocks(at + 20 + offset, static_cast<std::uint32_t>(count), packEnd, depth))
        return false;
    *length = packLength + 4;
    return true;
}

// Directory blocks {8-byte folder name; 2 bytes; u16 item count; u32 length of
// the entry table and data}, each followed by its 20-byte entries {8-byte
// name; u32 data offset from the table; u32 size; type byte; 3 bytes} and the
// items' data, which lie after the table in entry order without overlapping.
bool Walk::Blocks(std::uint64_t pos, std::uint32_t count, std::uint64_t end, int depth)
{
    for (std::uint32_t k = 0; k < count; ++k) {
        if (pos + 16 > end)
            return false;
        char dir[9] = {};
        std::memcpy(dir, b_ + pos, 8);
        std::uint64_t items = 0;
        std::uint64_t length = 0;
        Steer16(pos + 10, &items);
        Steer32(pos + 12, &length);
        const std::uint64_t table = pos + 16;
        const std::uint64_t blockEnd = table + length;
        if (blockEnd > end || table + 20 * items > blockEnd)
            return false;
        std::uint64_t floor = table + 20 * items;
        for (std::uint64_t i = 0; i < items; ++i) {
            const std::uint64_t entry = table + 20 * i;
            char name[9] = {};
            std::memcpy(name, b_ + entry, 8);
            std::uint64_t offset = 0;
            std::uint64_t size = 0;
            Steer32(entry + 8, &offset);
            Steer32(entry + 12, &size);
            const std::uint64_t start = table + offset;
            if (start < floor || start + size > blockEnd)
                return false;
            floor = start + size;
            Walk item(b_ + start, size, toPc_ ? 0 : 1);
            if (!item.Item(McsItemSwapClass(dir, name, b_[entry + 16]), depth + 1))
                return false;
        }
        pos = blockEnd;
    }
    return true;
}

// A column region: blocks of the non-zero widths one after the other, each a
// 128-byte row bitmap and (width - 128) / 12 cells, all inside the room.
bool Walk::SheetRegion(std::uint64_t start, std::uint64_t room, const std::uint64_t* widths, std::uint64_t count)
{
    std::uint64_t pos = start;
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t w = widths[i];
        if (w == 0)
            continue;
        if (w < 128 || !Fits(pos + w))
            return false;
        Cells(pos + 128, (w - 128) / kCell);
        pos += w;
    }
    return pos <= start + room;
}

// A spreadsheet: {u16; i16 a; i16 b; u16 c; u32 R1; u32 R2}, a + b + c column
// lengths, region 1 (a columns), region 2 from R1 bytes after region 1's
// start (b columns), region 3 from R2 bytes after region 2's start (c text
// columns: an i32 count k, k groups, text bytes).
bool Walk::Sheet()
{
    std::uint64_t a = 0, b = 0, c = 0, r1 = 0, r2 = 0;
    if (!Fits(16))
        return false;
    Steer16(2, &a);
    Steer16(4, &b);
    Steer16(6, &c);
    Steer32(8, &r1);
    Steer32(12, &r2);
    if (a >= 0x8000 || b >= 0x8000)
        return false;
    const std::uint64_t columns = a + b + c;
    if (!Fits(16 + 4 * columns))
        return false;
    std::vector<std::uint64_t> widths(columns);
    for (std::uint64_t i = 0; i < columns; ++i)
        Steer32(16 + 4 * i, &widths[i]);
    const std::uint64_t region1 = 16 + 4 * columns;
    const std::uint64_t region2 = region1 + r1;
    if (!SheetRegion(region1, r1, widths.data(), a) || !SheetRegion(region2, r2, widths.data() + a, b))
        return false;
    std::uint64_t pos = region2 + r2;
    for (std::uint64_t i = a + b; i < columns; ++i) {
        const std::uint64_t w = widths[i];
        if (w == 0)
            continue;
        std::uint64_t k = 0;
        if (w < 4 || !Fits(pos + w) || !Steer32(pos, &k) || k >= 0x80000000u || 4 + 4 * k > w)
            return false;
        Groups(pos + 4, k);
        pos += w;
    }
    return true;
}

// A fixed layout: runs of one field kind at fixed offsets.
enum class Field { Value, Cell, U16, U32, Group };

struct Run {
    Field field;
    std::uint16_t offset;
    std::uint16_t count;
};

struct Layout {
    std::uint16_t swapClass;
    Run runs[5]; // ended by a run of count 0
};

std::uint64_t FieldWidth(Field f)
{
    switch (f) {
    case Field::Value: return kValue;
    case Field::Cell: return kCell;
    case Field::U16: return 2;
    default: return 4;
    }
}

const Layout kLayouts[] = {
    {1, {{Field::Value, 0, 1}}},
    {58, {{Field::Value, 0, 29}}},
    {3, {{Field::U16, 0, 1}}},
    {32, {{Field::U16, 0, 1}}},
    {55, {{Field::U16, 0, 1}}},
    {27, {{Field::U16, 0, 2}}},
    {15, {{Field::Cell, 0, 11}}},
    {16, {{Field::Cell, 0, 11}}},
    {17, {{Field::Cell, 0, 11}}},
    {29, {{Field::Cell, 0, 11}}},
    {30, {{Field::Cell, 0, 11}}},
    {18, {{Field::Cell, 0, 2}}},
    {48, {{Field::Cell, 0, 2}}},
    {46, {{Field::Cell, 0, 3}}},
    {35, {{Field::Cell, 0, 14}}},
    {47, {{Field::Cell, 0, 14}}},
    {34, {{Field::U32, 0, 4}}},
    {39, {{Field::Cell, 0, 2}, {Field::U16, 24, 28}}},
    {40, {{Field::U16, 0, 6}}},
    {41, {{Field::U16, 0, 18}, {Field::Cell, 36, 23}}},
    {43,
     {{Field::Cell, 16, 3}, {Field::U16, 52, 4}, {Field::Value, 60, 28}, {Field::Cell, 732, 11},
      {Field::Group, 864, 20}}},
    {45, {{Field::Cell, 0, 3}, {Field::U16, 36, 4}}},
    {49, {{Field::Cell, 0, 19}, {Field::U16, 228, 12}}},
    {51, {{Field::Cell, 0, 2}, {Field::U16, 24, 80}}},
    {52, {{Field::U16, 0, 21}}},
    // "@GRAPH": the short form (byte 3 not 0) and the long form.
    {0x4000 | 42, {{Field::Cell, 20, 11}, {Field::Group, 152, 20}}},
    {0x2000 | 42, {{Field::Cell, 20, 22}, {Field::Group, 284, 20}}},
};

bool Walk::Item(std::uint16_t swapClass, int depth)
{
    if (depth > kMcsSwapMaxDepth)
        return false;
    if ((swapClass & kMcsSwapNothing) || swapClass == 0 || swapClass > 60)
        return true;
    if (const int array = McsSwapClassArray(swapClass))
        return Array(array == 2);
    switch (swapClass) {
    case 37:
    case 54:
        return LineDocument(depth);
    case 53:
        return Sheet();
    case 42:
        if (!Fits(4))
            return false;
        swapClass = b_[3] != 0 ? (0x4000 | 42) : (0x2000 | 42);
        break;
    default:
        break;
    }
    for (const Layout& layout : kLayouts) {
        if (layout.swapClass != swapClass)
            continue;
        for (const Run& run : layout.runs) {
            if (!Fits(run.offset + FieldWidth(run.field) * run.count))
                return false;
        }
        for (const Run& run : layout.runs) {
            if (run.count == 0)
                break;
            switch (run.field) {
            case Field::Value: Values(run.offset, run.count); break;
            case Field::Cell: Cells(run.offset, run.count); break;
            case Field::U16: U16s(run.offset, run.count); break;
            case Field::U32: U32s(run.offset, run.count); break;
            case Field::Group: Groups(run.offset, run.count); break;
            }
        }
        return true;
    }
    return true; // a class without a known layout: nothing to convert
}

} // namespace

int McsSwapClassArray(std::uint16_t swapClass)
{
    switch (swapClass) {
    case 10:
    case 11:
    case 12:
        return 1;
    case 19:
    case 21:
    case 22:
    case 23:
    case 24:
    case 25:
    case 59:
    case 60:
        return 2;
    default:
        return 0;
    }
}

std::uint16_t McsItemSwapClass(const char* dir, const char* item, std::uint8_t type)
{
    const Name8 d = Pad8(dir);
    const Name8 it = Pad8(item);
    if (Is(d, "$GLOBAL"))
        return Is(it, "ALPHAMEM") ? kMcsSwapAlphaBlock : kMcsSwapNothing;
    if (Is(d, "system"))
        return 0x8002;
    if (Is(d, "main"))
        return MainClass(it, type);
    if (Is(d, "@REV2")) {
        if (std::uint16_t c = Match(it, {{"CLIP", 0x8005}, {"NAT_CLIP", 0x8006}}))
            return c;
        return 27;
    }
    if (Is(d, "@APLWORK"))
        return AplWorkClass(it);
    if (Is(d, "@RUNMAT"))
        return Is(it, "REPLAY") ? 0x8024 : 37;
    if (Is(d, "@STAT")) {
        if (std::uint16_t c = Match(it, {{"G_CND", 39}, {"C_CND", 40}}))
            return c;
        return 41;
    }
    if (Is(d, "@GRAPH"))
        return 42;
    if (Is(d, "@DYNA")) {
        if (std::uint16_t c = Match(it, {{"D_MEM", 43}, {"D_MEMG", 0x802C}}))
            return c;
        return 45;
    }
    if (std::uint16_t c = Match(d, {{"@TABLE", 46}, {"@RECUR", 47}, {"@EQUA", 48}, {"@FINANCE", 49}}))
        return c;
    if (Is(d, "@SSHEET")) {
        if (std::uint16_t c = Match(it, {{"@SNAME", 0x8032}, {"@SG_CND", 51}, {"@SC_CND", 52}}))
            return c;
        return 53;
    }
    if (std::uint16_t c = Match(d, {{"@MIRT", 54}, {"@CONICS", 55}}))
        return c;
    return kMcsSwapNothing;
}

int McsSwapItemData(void* data, std::uint32_t size, std::uint16_t swapClass, int direction)
{
    if ((swapClass & kMcsSwapNothing) || swapClass == 0 || swapClass > 60)
        return MCS_SWAP_OK;
    // Converted on a copy, so that an inconsistent item stays as it was.
    std::vector<std::uint8_t> work(static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
    Walk walk(work.data(), size, direction);
    if (!walk.Item(swapClass, 0))
        return MCS_SWAP_INCONSISTENT;
    if (size != 0)
        std::memcpy(data, work.data(), size);
    return MCS_SWAP_OK;
}

oneside_bcd* ValueHeaderSwap(oneside_bcd* target, const oneside_bcd* source)
{
    std::memmove(target, source, sizeof(oneside_bcd));
    SwapCell(target->b);
    return target;
}

complex_bcd* ValueByteSwap(complex_bcd* target, const complex_bcd* source)
{
    std::memmove(target, source, sizeof(complex_bcd));
    SwapCell(target->re.b);
    return target;
}

void PackHeaderSwap(NotebookPackHeader* header)
{
    auto* p = reinterpret_cast<std::uint8_t*>(header);
    Swap32(p + 0);
    Swap32(p + 4);
    Swap16(p + 8);
    Swap16(p + 10);
}

int PackDirsSwap(const NotebookPackHeader* header, void* blocks, std::uint32_t size, int direction)
{
    // The header is in the PC's order (least significant byte first).
    const std::uint16_t count = LoadLE16(reinterpret_cast<const std::uint8_t*>(header) + 8);
    std::vector<std::uint8_t> work(static_cast<std::uint8_t*>(blocks), static_cast<std::uint8_t*>(blocks) + size);
    Walk walk(work.data(), size, direction);
    if (!walk.Blocks(0, count, size, 0))
        return MCS_SWAP_INCONSISTENT;
    if (size != 0)
        std::memcpy(blocks, work.data(), size);
    return MCS_SWAP_OK;
}
