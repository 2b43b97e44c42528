/*
 * Keeps each spreadsheet sheet as one item of main memory and reads, changes and writes its cells.
 * An operation calls Load to get the item as a decoded Sheet, works on that, and has Save encode
 * the whole sheet back if it was altered; an existing value or a state byte can be overwritten in
 * place instead. One decoded sheet, g_decoded, is shared by the calls together with a copy of the
 * item's bytes, so a view from one Load must not be used after the next. Columns and rows count
 * from 1. Load creates a missing sheet, even for reading.
 */
#include "calcsys/memory/SheetStore.h"

#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsArena.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ValueCell.h"
#include "calcsys/numbers/ValueLayer.h"

#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace sheet_store {
namespace {

const char kSheetDir[] = "@SSHEET";
// This record lies in the same directory as the sheets. SheetSetCurrentName refuses names that
// begin with '@', so it cannot become the current sheet.
const char kNameItem[] = "@SNAME";
const char kDefaultSheet[] = "SHEET";
constexpr std::uint32_t kBitmapSize = 128;
// Marks the slot of a row without text, so it cannot serve as the offset of a real text.
constexpr std::uint16_t kNoText = 0xFFFF;

// Codes of the store.
enum : int {
    // Save returns these codes and those of main memory through the same int, so callers test for
    // kOk and not for one particular failure.
    kOk = 0,
    // Growth code that the row and column insertions pass to Save; other callers pass
    // MCS_ERR_NO_ROOM or, for texts, one of the two codes chosen in SheetSetText.
    kNoRoomShort = 4,
    kTextNoRoom = 20,
    kBadValueCell = 21,
    kBadTextCell = 24,
    kBadCell = 23,
    kPastLimit = 33,
    kNoSheet = 64,
    // Says that a column without a record could not get one, where kTextNoRoom says that an
    // existing text column could not grow.
    kNoColumnRoom = 50,
};

using Bytes = std::vector<std::uint8_t>;

// Reads little-endian from single bytes, so p needs no alignment and the result does not depend on
// the processor's byte order.
std::uint32_t GetU32(const std::uint8_t* p) { return std::uint32_t(p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24); }
void PutU32(Bytes& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

// Room of a text with its terminating 0, rounded up to a multiple of 4: lengths 0 and 3 take 4
// bytes, length 4 takes 8.
std::uint32_t Padded(std::uint32_t length) { return (length + 4) & ~3u; }

// Byte length of a token string inside [p, end): the terminator is the first
// 0 that is no second byte. -1 when none lies inside.
long BoundedTextLength(const std::uint8_t* p, const std::uint8_t* end)
{
    const std::uint8_t* q = p;
    while (q < end) {
        if (*q == 0)
            return q - p;
        // A two-byte token is stepped over whole, so a second byte of 0 does not end the text. A
        // lead byte just before end moves q past it, which ends the loop and gives -1.
        q += TokIsLeadByte(*q) ? 2 : 1;
    }
    return -1;
}

std::uint32_t FreeBytes()
{
    std::uint32_t total = 0, used = 0, free = 0;
    McsMemoryInfo(&total, &used, &free);
    return free;
}

// What a value cell of the store holds: the cell, or Math ERROR for one that
// holds no value (an item from a file or another program may hold any bytes).
oneside_bcd StoredValue(const oneside_bcd& cell)
{
    oneside_bcd value = cell;
    if (!IsSoundValueCell(&value))
        MakeErrorValue(kErrMath, &value);
    return value;
}

// One row of a text column. The flags, not the lengths, say which texts exist: a flagged empty
// text still takes 4 bytes, and an unused slot takes none beyond its slot word.
struct TextSlot {
    bool used = false;
    std::uint8_t state = 0;
    std::uint8_t flags = 0;
    Bytes formula; // without terminator
    Bytes string;
    std::uint32_t Size() const
    {
        return ((flags & kSheetFormula) ? Padded(std::uint32_t(formula.size())) : 0) +
               ((flags & kSheetString) ? Padded(std::uint32_t(string.size())) : 0);
    }
};

// Values of one column. present says whether the item has a record for it, so a column that an
// operation emptied goes through AdjustValueColumn; otherwise it would be written as a bare
// 128-byte bitmap.
struct ValueColumn {
    bool present = false;
    std::map<int, oneside_bcd> values; // by row
    // The map is ordered by row, so its last key is the greatest row; 0 stands for no values, as
    // rows count from 1.
    int LastRow() const { return values.empty() ? 0 : values.rbegin()->first; }
};

struct TextColumn {
    bool present = false;
    std::vector<TextSlot> slots; // rows 1..n
};

// A sheet decoded from its item, changed, and encoded again.
struct Sheet {
    std::uint8_t reserved = 0;
    // Position c stands for column c + 1 in each of the three vectors, so a column without data in
    // the middle stays as an empty entry.
    std::vector<ValueColumn> value;
    // These records are carried through uninterpreted: Decode copies their bytes, Encode writes
    // them back, and the column operations move or drop whole records.
    std::vector<Bytes> second; // raw records, empty: none
    std::vector<TextColumn> text;
    // Item offsets of the value cells Decode found holding no value.
    std::vector<std::uint32_t> unsoundCells;

    bool Decode(const std::uint8_t* data, std::uint32_t size);
    Bytes Encode() const;
    void TrimTables();
};

// Takes the item apart in the order of its layout: header, three size tables, value records,
// second records, text records. Whatever does not fit gives false, and the Sheet may then be half
// filled, so it must not be used after a failure.
bool Sheet::Decode(const std::uint8_t* data, std::uint32_t size)
{
    if (size < sizeof(SheetItem) || data[0] != 1)
        return false;
    SheetItem head;
    std::memcpy(&head, data, sizeof head);
    const int lengths[3] = {head.valueTableLength, head.secondTableLength, head.textTableLength};
    for (int l : lengths)
        if (l < 0 || l > kSheetColumns)
            return false;
    // Computed in 64 bits and checked before the tables are read, so the GetU32 calls below stay
    // inside the item.
    const std::uint64_t tablesEnd = sizeof head + 4ull * (lengths[0] + lengths[1] + lengths[2]);
    if (tablesEnd > size)
        return false;
    reserved = head.reserved;
    const std::uint8_t* table = data + sizeof head;
    std::uint64_t sums[3] = {};
    std::vector<std::uint32_t> entries[3];
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < lengths[r]; ++c) {
            const std::uint32_t e = GetU32(table);
            table += 4;
            if (e % 4 != 0)
                return false;
            entries[r].push_back(e);
            sums[r] += e;
        }
    }
    // Only the first two regions have totals to compare with; the texts are bounded by the item's
    // size alone. Bytes after the texts are accepted, but Load then does not keep the item's
    // bytes.
    if (sums[0] != head.valueRegionSize || sums[1] != head.secondRegionSize ||
        tablesEnd + sums[0] + sums[1] + sums[2] > size)
        return false;
    const std::uint8_t* p = data + tablesEnd;
    value.assign(std::size_t(lengths[0]), ValueColumn{});
    for (int c = 0; c < lengths[0]; ++c) {
        const std::uint32_t e = entries[0][std::size_t(c)];
        // Size 0 means that the column has no record; p stays where it is, since the next record
        // begins there.
        if (e == 0)
            continue;
        if (e < kBitmapSize)
            return false;
        ValueColumn& col = value[std::size_t(c)];
        col.present = true;
        std::uint32_t k = 0;
        for (int bit = 0; bit < int(kBitmapSize) * 8; ++bit) {
            // The top bit of the first byte is row 1. Rows 1, 3 and 10 give a bitmap that starts
            // 0xA0, 0x40 and is followed by three cells, 128 + 36 = 164 bytes in all.
            if (!(p[bit / 8] & (0x80 >> (bit % 8))))
                continue;
            if (bit >= kSheetRows || kBitmapSize + 12 * (k + 1) > e)
                return false;
            const std::uint8_t* at = p + kBitmapSize + 12 * k;
            oneside_bcd cell{};
            std::memcpy(&cell, at, 12);
            // The sheet gets the mended value while the test below looks at the raw cell, so the
            // item offset of a cell without a sound value is still recorded.
            col.values[bit + 1] = StoredValue(cell);
            if (!IsSoundValueCell(&cell))
                unsoundCells.push_back(std::uint32_t(at - data));
            ++k;
        }
        // The size has to match exactly: with two bits set only 152 is accepted, so no stray bytes
        // can lie between the cells and the next record.
        if (kBitmapSize + 12 * k != e)
            return false;
        p += e;
    }
    second.assign(std::size_t(lengths[1]), Bytes{});
    for (int c = 0; c < lengths[1]; ++c) {
        const std::uint32_t e = entries[1][std::size_t(c)];
        second[std::size_t(c)].assign(p, p + e);
        p += e;
    }
    text.assign(std::size_t(lengths[2]), TextColumn{});
    for (int c = 0; c < lengths[2]; ++c) {
        const std::uint32_t e = entries[2][std::size_t(c)];
        if (e == 0)
            continue;
        if (e < 4)
            return false;
        const std::uint32_t n = GetU32(p);
        // The slot count is limited before it is used as a size, and slot words that alone overrun
        // the record are refused.
        if (n > std::uint32_t(kSheetRows) || 4 + 4ull * n > e)
            return false;
        TextColumn& col = text[std::size_t(c)];
        col.present = true;
        const std::uint8_t* area = p + 4 + 4 * n;
        const std::uint8_t* areaEnd = p + e;
        std::uint32_t expected = 0; // texts lie together in row order
        for (std::uint32_t s = 0; s < n; ++s) {
            SheetCellSlot word;
            std::memcpy(&word, p + 4 + 4 * s, 4);
            TextSlot slot;
            // An unused slot stays an empty TextSlot, whatever its state and flag bytes hold. If
            // they are not 0, Encode gives different bytes and Load does not keep the item.
            if (word.offset != kNoText) {
                slot.used = true;
                slot.state = word.state;
                slot.flags = word.flags;
                // Used slots have to follow one another without gaps: after a slot with two 4-byte
                // texts at offset 0, the next used one must start at 8.
                if (word.offset != expected)
                    return false;
                const std::uint8_t* t = area + word.offset;
                // Formula first, then string, as Encode writes them; the slot word has one offset
                // for both, so the order is part of the format.
                for (std::uint8_t kind : {kSheetFormula, kSheetString}) {
                    if (!(word.flags & kind))
                        continue;
                    // A text needs its terminator and its padding inside the record, or the item
                    // is refused.
                    const long length = t < areaEnd ? BoundedTextLength(t, areaEnd) : -1;
                    if (length < 0 || t + Padded(std::uint32_t(length)) > areaEnd)
                        return false;
                    (kind == kSheetFormula ? slot.formula : slot.string).assign(t, t + length);
                    t += Padded(std::uint32_t(length));
                }
                // Goes by the flags, so a used slot with neither text adds nothing and the next
                // used slot has the same offset.
                expected += slot.Size();
            }
            col.slots.push_back(std::move(slot));
        }
        if (area + expected > areaEnd)
            return false;
        p += e;
    }
    return true;
}

// Builds the records first and takes the totals and table entries from their sizes, so the two
// cannot disagree. Decode followed by Encode gives back the same bytes only for an item in this
// form, which Load uses as a test.
Bytes Sheet::Encode() const
{
    std::vector<Bytes> records[3];
    for (const ValueColumn& col : value) {
        Bytes r;
        // A column that is not present gives an empty record, hence a table entry of 0 that holds
        // the column's place.
        if (col.present) {
            r.assign(kBitmapSize, 0);
            // Both loops walk the map in row order, so the cells follow in the order of their
            // bits, which Decode and ValueOffset count on.
            for (const auto& [row, cell] : col.values)
                r[std::size_t(row - 1) / 8] |= std::uint8_t(0x80 >> ((row - 1) % 8));
            for (const auto& [row, cell] : col.values)
                r.insert(r.end(), cell.b, cell.b + 12);
        }
        records[0].push_back(std::move(r));
    }
    for (const Bytes& b : second)
        records[1].push_back(b);
    for (const TextColumn& col : text) {
        Bytes r;
        if (col.present) {
            PutU32(r, std::uint32_t(col.slots.size()));
            Bytes area;
            for (const TextSlot& s : col.slots) {
                SheetCellSlot word{kNoText, 0, 0};
                if (s.used) {
                    word = SheetCellSlot{std::uint16_t(area.size()), s.state, s.flags};
                    for (std::uint8_t kind : {kSheetFormula, kSheetString}) {
                        if (!(s.flags & kind))
                            continue;
                        const Bytes& t = kind == kSheetFormula ? s.formula : s.string;
                        const std::size_t at = area.size();
                        // The zeros added here serve as terminator and padding: a 5-byte text
                        // takes 8 bytes, of which the last three stay 0.
                        area.resize(at + Padded(std::uint32_t(t.size())), 0);
                        // An empty text has no bytes to copy (and may have no buffer at all).
                        if (!t.empty())
                            std::memcpy(area.data() + at, t.data(), t.size());
                    }
                }
                const auto* w = reinterpret_cast<const std::uint8_t*>(&word);
                r.insert(r.end(), w, w + 4);
            }
            r.insert(r.end(), area.begin(), area.end());
        }
        records[2].push_back(std::move(r));
    }
    SheetItem head{};
    head.marker = 1;
    head.reserved = reserved;
    head.valueTableLength = std::int16_t(value.size());
    head.secondTableLength = std::int16_t(second.size());
    head.textTableLength = std::int16_t(text.size());
    for (const Bytes& r : records[0])
        head.valueRegionSize += std::uint32_t(r.size());
    for (const Bytes& r : records[1])
        head.secondRegionSize += std::uint32_t(r.size());
    Bytes out(reinterpret_cast<const std::uint8_t*>(&head), reinterpret_cast<const std::uint8_t*>(&head) + sizeof head);
    for (const auto& region : records)
        for (const Bytes& r : region)
            PutU32(out, std::uint32_t(r.size()));
    // Regions in item order: values, second region, texts.
    for (const auto& region : records)
        for (const Bytes& r : region)
            out.insert(out.end(), r.begin(), r.end());
    return out;
}

// Cuts absent columns off the end of each table, 4 bytes per entry. Gaps in the middle stay, since
// removing one would renumber the columns after it.
void Sheet::TrimTables()
{
    while (!value.empty() && !value.back().present)
        value.pop_back();
    while (!second.empty() && second.back().empty())
        second.pop_back();
    while (!text.empty() && !text.back().present)
        text.pop_back();
}

// Cuts trailing empty slots of a text column; a column with no used slot
// loses its record.
void AdjustTextColumn(TextColumn& col)
{
    while (!col.slots.empty() && !col.slots.back().used)
        col.slots.pop_back();
    if (col.slots.empty())
        col.present = false;
}

void AdjustValueColumn(ValueColumn& col)
{
    // TrimTables has to come after this, as it goes by present and does not look at the values.
    if (col.values.empty())
        col.present = false;
}

// The last sheet decoded, with the item bytes it stands for. Every
// operation compares the item with those bytes: while they are unchanged the
// decoded sheet serves it without decoding again, whoever else writes main
// memory meanwhile. An operation that changes the decoded sheet drops the
// bytes first and stamps them again only when its item write succeeded.
struct DecodedSheet {
    std::string name;
    Bytes bytes;
    bool valid = false;
    Sheet sheet;
    // Inside a run of store calls: the item was compared at this place.
    const std::uint8_t* verifiedAt = nullptr;

    bool Matches(const char* itemName, const std::uint8_t* data, std::uint32_t size, bool trusted)
    {
        // The equal size also keeps the memcmp below inside both buffers.
        if (!valid || name != itemName || bytes.size() != size)
            return false;
        // Inside a run a match found earlier at this address is not checked again, so during a run
        // the item's bytes must change only through the store.
        if (trusted && verifiedAt == data)
            return true;
        if (std::memcmp(bytes.data(), data, size) != 0)
            return false;
        verifiedAt = trusted ? data : nullptr;
        return true;
    }
    void Stamp(const char* itemName, const std::uint8_t* data, std::uint32_t size, bool trusted)
    {
        name = itemName;
        // A copy is needed: a pointer into main memory would compare the item with itself and
        // never show a change.
        bytes.assign(data, data + size);
        valid = true;
        verifiedAt = trusted ? data : nullptr;
    }
};

// Holds one sheet at a time, so switching between two sheets decodes again at each switch. There
// is no lock; the store is for one thread at a time.
DecodedSheet g_decoded;
int g_runDepth = 0;

bool InRun() { return g_runDepth > 0; }

// The open sheet an operation works on: the decoded sheet above.
struct OpenSheet {
    std::string name;
    std::uint32_t size = 0;
    // Points into g_decoded, so the next Load, also one inside another store function, can replace
    // what it shows.
    Sheet* view = nullptr;
};

// Read can keep the decoded sheet for later calls. Change gives it up until Save succeeds, so a
// caller that returns early leaves no half-changed sheet marked as valid.
enum class Access { Read, Change };

// Opens the sheet (creating a missing one, as SheetOpen does) and decodes it,
// or takes the decoded sheet that stands for the same bytes. With Change the
// caller may alter the decoded sheet: it counts as unknown until Save.
bool Load(char* name, OpenSheet* open, Access access = Access::Change)
{
    // The current name goes into the caller's own buffer, so name must be writable and hold 9
    // bytes.
    if (name[0] == 0)
        SheetGetCurrentName(name);
    std::uint8_t* d = nullptr;
    std::uint32_t size = 0;
    // A match passes SheetOpen by, which would check the item by decoding it once more.
    if (name[0] != 0 && McsPointerByName(kSheetDir, name, &size, &d) == MCS_OK && g_decoded.Matches(name, d, size, InRun())) {
        open->name = name;
        open->size = size;
        open->view = &g_decoded.sheet;
        if (access == Access::Change)
            g_decoded.valid = false;
        return true;
    }
    // Cleared before decoding, because Decode writes straight into g_decoded.sheet and a failure
    // half-way must not leave that marked as valid.
    g_decoded.valid = false;
    if (SheetOpen(name) == nullptr)
        return false;
    open->name = name;
    // SheetOpen gives the address without the size and may have put another name into the buffer,
    // hence this second look-up.
    if (McsPointerByName(kSheetDir, name, &open->size, &d) != MCS_OK)
        return false;
    if (!g_decoded.sheet.Decode(d, open->size))
        return false;
    // Only an item in the form the store writes is kept: the writes in place
    // leave every other byte as it is, where a whole write gives a sound item
    // that came in another form (trailing bytes, padding, stray slot bytes)
    // the store's own form.
    if (access == Access::Read) {
        // An item that differs can still be read through view, but valid stays false: further
        // reads decode it again until a Save has written it in this form.
        const Bytes canonical = g_decoded.sheet.Encode();
        if (canonical.size() == open->size && std::memcmp(canonical.data(), d, open->size) == 0)
            g_decoded.Stamp(name, d, open->size, InRun());
    }
    open->view = &g_decoded.sheet;
    return true;
}

// Writes the changed sheet back. growthCode is returned when main memory
// cannot take the growth; nothing changes then.
int Save(const OpenSheet& open, int growthCode)
{
    const Bytes bytes = open.view->Encode();
    std::uint32_t size = 0;
    // Selecting makes the sheet the current item, which the write and the cut below work on.
    if (McsSelectByName(kSheetDir, open.name.c_str(), &size) != MCS_OK)
        return kNoSheet;
    // Only the growth counts against free memory: from 300 to 340 bytes, 40 must be free. The
    // first test keeps the unsigned difference from wrapping when the sheet shrinks.
    if (bytes.size() > size && bytes.size() - size > FreeBytes())
        return growthCode;
    const int rc = McsWriteCurrent(std::uint32_t(bytes.size()), bytes.data(), 0);
    // These three codes mean that the bytes were written; another one is handed on, and the
    // decoded sheet stays marked as unknown.
    if (rc != MCS_OK && rc != MCS_WRITE_TO_END && rc != MCS_WRITE_GREW)
        return rc;
    // A shorter sheet leaves an old tail behind: from 300 to 260 bytes the last 40 are cut off.
    // Left in place, they would make Load find the item in another form.
    if (bytes.size() < size) {
        if (int cut = McsCutCurrent(size - std::uint32_t(bytes.size()), std::uint32_t(bytes.size())); cut != kOk)
            return cut;
    }
    std::uint8_t* d = nullptr;
    std::uint32_t written = 0;
    // The item is looked up and compared before its bytes are kept. If it differs, the result is
    // still kOk and the next call decodes afresh.
    if (McsPointerByName(kSheetDir, open.name.c_str(), &written, &d) == MCS_OK && written == bytes.size() &&
        std::memcmp(d, bytes.data(), written) == 0)
        g_decoded.Stamp(open.name.c_str(), d, written, InRun());
    return kOk;
}

// Item offsets of the regions, from the header and tables of the item bytes
// the decoded sheet stands for.
struct RegionOffsets {
    std::uint32_t valueTable, textTable, valueRegion, textRegion;
};

// The three tables follow the header with 4 bytes per column, and the three regions follow the
// tables in the same order. The bytes must hold at least a whole header.
RegionOffsets Offsets(const Bytes& item)
{
    SheetItem head;
    std::memcpy(&head, item.data(), sizeof head);
    RegionOffsets o{};
    o.valueTable = sizeof head;
    o.textTable = o.valueTable + 4u * std::uint32_t(head.valueTableLength + head.secondTableLength);
    o.valueRegion = o.textTable + 4u * std::uint32_t(head.textTableLength);
    o.textRegion = o.valueRegion + head.valueRegionSize + head.secondRegionSize;
    return o;
}

// Writes bytes of the item in place, in the item, the stamped bytes and (by
// the caller) the decoded sheet alike, so that the three keep agreeing. The
// item is written through main memory, which marks the change and refuses an
// item that is protected or in use (false, nothing written).
bool WriteInPlace(const OpenSheet& open, std::uint32_t offset, const std::uint8_t* bytes, std::uint32_t count)
{
    // The operation has just found the item with the kept bytes' size.
    if (!g_decoded.valid || std::uint64_t(offset) + count > g_decoded.bytes.size())
        return false;
    // Main memory goes first: if it refuses, the kept bytes still equal the item and the caller
    // can turn to a whole write.
    if (McsOverwriteBytes(kSheetDir, open.name.c_str(), offset, count, bytes) != MCS_CORE_OK)
        return false;
    std::memcpy(g_decoded.bytes.data() + offset, bytes, count);
    return true;
}

// The state byte of the slot word of a used slot (column, row).
std::uint32_t SlotStateOffset(int column, int row)
{
    // Skips the records of the columns before, then the slot count, the words of the rows before
    // and the 16-bit offset ahead of the state. In column 1 the state of row 3 lies 4 + 8 + 2 = 14
    // bytes into the text region.
    const RegionOffsets o = Offsets(g_decoded.bytes);
    std::uint32_t offset = o.textRegion;
    for (int c = 1; c < column; ++c)
        offset += GetU32(g_decoded.bytes.data() + o.textTable + 4u * std::uint32_t(c - 1));
    return offset + 4u + 4u * std::uint32_t(row - 1) + 2u;
}

// The stored value of a row that has one in a present value column: its
// place follows from the rows before it in the column's bitmap.
std::uint32_t ValueOffset(int column, int row)
{
    const RegionOffsets o = Offsets(g_decoded.bytes);
    std::uint32_t offset = o.valueRegion;
    // Columns without a record have the entry 0 and add nothing to the sum.
    for (int c = 1; c < column; ++c)
        offset += GetU32(g_decoded.bytes.data() + o.valueTable + 4u * std::uint32_t(c - 1));
    const std::uint8_t* bitmap = g_decoded.bytes.data() + offset;
    const int bit = row - 1;
    int before = 0;
    for (int i = 0; i < bit / 8; ++i)
        before += __builtin_popcount(bitmap[i]);
    // Counts the bits ahead of the row in its own byte. For row 11 the mask is 0xC0, rows 9 and
    // 10; with values in rows 1, 3, 10 and 11 that makes 2 + 1 = 3 cells before it, so its cell
    // lies 128 + 36 = 164 bytes into the record.
    before += __builtin_popcount(unsigned(bitmap[bit / 8]) & (0xFF00u >> (bit % 8)) & 0xFFu);
    return offset + kBitmapSize + 12u * std::uint32_t(before);
}

// Encodes the whole sheet just to measure it, so the cost grows with the sheet; SheetSetText does
// this twice.
std::uint32_t EncodedSize(const Sheet& s) { return std::uint32_t(s.Encode().size()); }

// Null for a column past the table or without a record. column must be at least 1, because 0 would
// pass the size test and index before the first entry.
ValueColumn* ValueCol(Sheet& s, int column)
{
    return std::size_t(column) <= s.value.size() && s.value[std::size_t(column - 1)].present
               ? &s.value[std::size_t(column - 1)]
               : nullptr;
}

// Null for a row without text, whether the table, the column or the slot itself is what is
// lacking. Callers check column and row with SheetCellInRange first.
TextSlot* Slot(Sheet& s, int column, int row)
{
    if (std::size_t(column) > s.text.size())
        return nullptr;
    TextColumn& col = s.text[std::size_t(column - 1)];
    if (!col.present || std::size_t(row) > col.slots.size())
        return nullptr;
    TextSlot& slot = col.slots[std::size_t(row - 1)];
    return slot.used ? &slot : nullptr;
}

// Bounded token copy: whole tokens while they fit into limit bytes, then a
// terminator (the buffer holds limit + 1 bytes).
void CopyText(const Bytes& text, TokByte* buffer, std::size_t limit)
{
    std::size_t n = 0;
    while (n < text.size()) {
        // A two-byte token is copied whole or not at all: with 253 bytes taken and a limit of 254
        // it is left out. A lead byte that ends the text counts as one byte.
        const std::size_t len = TokIsLeadByte(text[n]) && n + 1 < text.size() ? 2 : 1;
        if (n + len > limit)
            break;
        n += len;
    }
    // An empty text may have a null data pointer, which memcpy must not be given even for 0 bytes.
    if (n > 0)
        std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
}

// These buffers lie behind the text pointers that SheetGetFormula, SheetGetString and the formula
// search hand out. The next call of the same kind overwrites them, so a caller that needs two
// formulas at once has to copy the first.
TokByte g_formulaBuffer[256];
TokByte g_stringBuffer[256];
TokByte g_findBuffer[256];

// Removes the values of rows row..row+n-1 (see SheetClearValues).
void ClearValueRows(Sheet& s, int column, int row, int n)
{
    ValueColumn* col = ValueCol(s, column);
    // A range that runs past the last row is ignored whole, not cut short. Comparing n - 1 with
    // the rows left after row keeps a large n from overflowing.
    if (n < 1 || col == nullptr || row > col->LastRow() || n - 1 > kSheetRows - row)
        return;
    col->values.erase(col->values.lower_bound(row), col->values.lower_bound(row + n));
    AdjustValueColumn(*col);
    s.TrimTables();
}

// Mode 0 takes the slots out, so the texts below move up; another mode empties the given kind
// where it lies. kind has no effect in mode 0.
void ClearTextRows(Sheet& s, int column, int row, int n, int mode, int kind)
{
    if (std::size_t(column) > s.text.size())
        return;
    TextColumn& col = s.text[std::size_t(column - 1)];
    if (!col.present || std::size_t(row) > col.slots.size())
        return;
    // Cut to the slots there are: with 5 slots, row 4 and n 10 give a count of 2.
    const int count = std::min<int>(n, int(col.slots.size()) - row + 1);
    if (count < 1)
        return;
    if (mode == 0) {
        col.slots.erase(col.slots.begin() + (row - 1), col.slots.begin() + (row - 1 + count));
    } else {
        for (int r = row; r < row + count; ++r) {
            TextSlot& slot = col.slots[std::size_t(r - 1)];
            if (!slot.used || !(slot.flags & kind))
                continue;
            slot.flags = std::uint8_t(slot.flags & ~kind);
            // State and error mark belong to the formula and go with it; clearing a string leaves
            // both.
            if (kind == kSheetFormula) {
                slot.formula.clear();
                slot.state = 0;
                slot.flags &= std::uint8_t(~kSheetErrorMark);
            } else {
                slot.string.clear();
            }
            // With neither text left the slot becomes unused, so AdjustTextColumn can cut it when
            // it lies at the end.
            if ((slot.flags & (kSheetFormula | kSheetString)) == 0)
                slot = TextSlot{};
        }
    }
    // The column may lose its record here, and only then can TrimTables drop its table entry.
    AdjustTextColumn(col);
    s.TrimTables();
}

// Goes through the columns in order, down the rows of each, and copies the first match. It goes on
// from a cell position, not from a stored iterator, so the caller may change the sheet between two
// calls. When nothing is found, colOut and rowOut keep their values.
int FindFormula(char* name, int column, int row, int mode, int* colOut, int* rowOut, const TokByte** text, int mask)
{
    *text = nullptr;
    // The search goes on after a cell of the sheet: any other column or row would index before
    // the columns or a column's slots.
    if (mode == 1 && !SheetCellInRange(column, row))
        return 0;
    OpenSheet open;
    if (!Load(name, &open, sheet_store::Access::Read))
        return 0;
    int c = 1, r = 1;
    if (mode == 1) {
        c = column;
        // The given cell is not looked at again; from the last row the search goes on at row 1 of
        // the next column.
        r = row + 1;
        if (r > kSheetRows) {
            r = 1;
            ++c;
        }
    }
    for (; c <= kSheetColumns; ++c, r = 1) {
        if (std::size_t(c) > open.view->text.size())
            break;
        const TextColumn& col = open.view->text[std::size_t(c - 1)];
        if (!col.present)
            continue;
        for (; std::size_t(r) <= col.slots.size(); ++r) {
            const TextSlot& slot = col.slots[std::size_t(r - 1)];
            // Matches when the state has no bit outside mask: mask 3 takes the states 0 to 3 and
            // passes over 4.
            if (slot.used && (slot.flags & kSheetFormula) && (slot.state | mask) == mask) {
                *colOut = c;
                *rowOut = r;
                CopyText(slot.formula, g_findBuffer, 255);
                *text = g_findBuffer;
                return 1;
            }
        }
    }
    return 0;
}

} // namespace
} // namespace sheet_store

int SheetCellInRange(int column, int row)
{
    return column >= 1 && column <= kSheetColumns && row >= 1 && row <= kSheetRows;
}

bool SheetItemIsSound(const std::uint8_t* data, std::uint32_t size)
{
    // A Sheet of its own leaves g_decoded untouched. Only the layout is judged: an item whose
    // value cells hold no sound value still passes.
    sheet_store::Sheet s;
    return data != nullptr && s.Decode(data, size);
}

// Writes Math ERROR over the cells that Decode recorded and returns their number. They are changed
// where they lie, so the item's size stays. An item that Decode refuses is left alone and gives 0,
// as does one with nothing to mend.
int SheetItemMendValues(std::uint8_t* data, std::uint32_t size)
{
    sheet_store::Sheet s;
    if (data == nullptr || !s.Decode(data, size))
        return 0;
    oneside_bcd error{};
    MakeErrorValue(kErrMath, &error);
    for (const std::uint32_t offset : s.unsoundCells)
        std::memcpy(data + offset, error.b, sizeof error.b);
    return static_cast<int>(s.unsoundCells.size());
}

// ---- sheets and the current sheet

int SheetCreate(char* name)
{
    const std::size_t length = std::strlen(name);
    // An empty name or one of more than 8 characters is replaced by SHEET, which is also copied
    // into the caller's buffer once the item exists.
    const bool own = length >= 1 && length <= 8;
    const char* use = own ? name : sheet_store::kDefaultSheet;
    SheetItem head{};
    head.marker = 1;
    const int rc = McsCreateByName(sheet_store::kSheetDir, use, sizeof head, &head);
    // An existing item of that name counts as success and keeps its contents.
    if (rc != MCS_OK && rc != MCS_ERR_NAME_EXISTS)
        return 0;
    if (!own)
        std::strcpy(name, sheet_store::kDefaultSheet);
    return 1;
}

// Gives 0 for a sound sheet, 2 for an item whose first byte is not 1, and 1 for the rest: missing,
// empty or with a damaged layout.
int SheetCheck(const char* name)
{
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    if (McsPointerByName(sheet_store::kSheetDir, name, &size, &data) != MCS_OK || size == 0)
        return 1;
    if (data[0] != 1)
        return 2;
    return SheetItemIsSound(data, size) ? 0 : 1;
}

std::uint8_t* SheetOpen(char* name)
{
    if (name[0] == 0)
        SheetGetCurrentName(name);
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    if (McsPointerByName(sheet_store::kSheetDir, name, &size, &data) != MCS_OK) {
        // A missing sheet is created and made the current one. SheetCreate may have changed name,
        // so the look-up after it uses the buffer as it now stands.
        if (!SheetCreate(name) || SheetSetCurrentName(name) != 1)
            return nullptr;
        if (McsPointerByName(sheet_store::kSheetDir, name, &size, &data) != MCS_OK)
            return nullptr;
    }
    // An item that is found but not sound gives null and is neither mended nor replaced.
    return SheetItemIsSound(data, size) ? data : nullptr;
}

int SheetNameRecordCreate()
{
    // An earlier record is removed first, so this also resets a damaged one; the current name is
    // empty afterwards.
    McsDeleteByName(sheet_store::kSheetDir, sheet_store::kNameItem);
    SheetNameRecord record{};
    record.marker = 1;
    return McsCreateByName(sheet_store::kSheetDir, sheet_store::kNameItem, sizeof record, &record);
}

int SheetNameRecordGet(SheetNameRecord* record)
{
    std::uint32_t size = 0;
    if (McsSelectByName(sheet_store::kSheetDir, sheet_store::kNameItem, &size) != MCS_OK) {
        if (int rc = SheetNameRecordCreate(); rc != MCS_OK)
            return rc;
        McsSelectByName(sheet_store::kSheetDir, sheet_store::kNameItem, &size);
    }
    // A record cut short is refused here, and SheetGetCurrentName answers that by creating it
    // anew.
    if (size < sizeof *record)
        return MCS_ERR_READ_RANGE;
    return McsReadCurrent(1, sizeof *record, record);
}

void SheetGetCurrentName(char* buffer)
{
    SheetNameRecord record{};
    // If the record cannot be read, it is replaced by a fresh one and read again; the error branch
    // is reached only when that fails too.
    if (SheetNameRecordGet(&record) != MCS_OK &&
        (SheetNameRecordCreate() != MCS_OK || SheetNameRecordGet(&record) != MCS_OK)) {
        buffer[0] = 0;
        return;
    }
    std::memcpy(buffer, record.name, 8);
    buffer[8] = 0;
}

int SheetSetCurrentName(const char* name)
{
    std::uint32_t size = 0;
    // Refuses an item that exists but is no sheet. A name without an item is accepted, and the
    // empty name clears the choice.
    if (McsSelectByName(sheet_store::kSheetDir, name, &size) == MCS_OK && SheetCheck(name) == 2)
        return 2;
    if (name[0] == '@')
        return 0;
    SheetNameRecord record{};
    if (SheetNameRecordGet(&record) != MCS_OK)
        return 0;
    // Zero padded, with no terminator when the name fills the field.
    std::memset(record.name, 0, sizeof record.name);
    std::memcpy(record.name, name, strnlen(name, sizeof record.name));
    const int rc = McsWriteByName(sheet_store::kSheetDir, sheet_store::kNameItem, sizeof record.name, record.name, 2);
    return rc < 3 ? 1 : 0;
}

void SheetUseDefault()
{
    char name[9] = "SHEET";
    if (SheetCreate(name))
        SheetSetCurrentName(name);
    else
        SheetSetCurrentName("");
}

int SheetDelete(const char* name)
{
    char current[9] = {};
    // Read before the deletion and compared over 8 characters, the length of the name field.
    SheetGetCurrentName(current);
    const int rc = McsDeleteByName(sheet_store::kSheetDir, name);
    if (std::strncmp(current, name, 8) == 0) {
        std::uint32_t size = 0;
        // Looked up after the deletion: if SHEET itself was deleted it is no longer found, and the
        // current name becomes empty.
        SheetSetCurrentName(McsSelectByName(sheet_store::kSheetDir, sheet_store::kDefaultSheet, &size) == MCS_OK ? sheet_store::kDefaultSheet : "");
    }
    return rc;
}

int SheetRename(const char* source, const char* target)
{
    std::uint32_t size = 0;
    // A missing source is no error: there is nothing to rename.
    if (McsSelectByName(sheet_store::kSheetDir, source, &size) != MCS_OK)
        return sheet_store::kOk;
    return McsErrorMap(McsCopyItem(sheet_store::kSheetDir, source, sheet_store::kSheetDir, target));
}

int SheetRenameReplace(const char* target, const char* source)
{
    // Without this test the target, being the source as well, would be deleted below.
    if (std::strcmp(target, source) == 0)
        return sheet_store::kOk;
    std::uint32_t targetSize = 0;
    if (McsSelectByName(sheet_store::kSheetDir, target, &targetSize) == MCS_OK) {
        std::uint32_t sourceSize = 0;
        // The source is looked up before the target goes, so a missing source does not cost the
        // target.
        if (int rc = McsSelectByName(sheet_store::kSheetDir, source, &sourceSize); rc != MCS_OK)
            return rc;
        // Deleting the target gives its bytes back. With a target of 200 bytes, 100 free and a
        // source of 320, the 300 do not suffice and the target stays.
        if (std::uint64_t(targetSize) + sheet_store::FreeBytes() < sourceSize)
            return MCS_ERR_MEMORY_FULL;
        McsDeleteByName(sheet_store::kSheetDir, target);
    }
    return SheetRename(source, target);
}

// ---- values

int SheetSetValue(char* name, int column, int row, complex_bcd* value)
{
    if (!SheetCellInRange(column, row))
        return sheet_store::kBadValueCell;
    // A number is reduced to its real part, while an error value is left whole so that its code
    // survives.
    if (ValueErrorCode(&value->re) == 0)
        ValueRealPart(value, value);
    // What is stored is a value; the caller's cell stays as it is (a reference in it is still the
    // caller's to free).
    const oneside_bcd stored = sheet_store::StoredValue(value->re);
    sheet_store::OpenSheet open;
    // Opened for reading first, since the write in place needs the decoded sheet to stay valid.
    if (!sheet_store::Load(name, &open, sheet_store::Access::Read))
        return sheet_store::kNoSheet;
    // A cell that holds a value already keeps its place in the item: its 12
    // bytes are written where they lie.
    if (sheet_store::ValueColumn* col = sheet_store::ValueCol(*open.view, column)) {
        const auto at = col->values.find(row);
        if (at != col->values.end()) {
            const std::uint32_t offset = sheet_store::ValueOffset(column, row);
            if (sheet_store::WriteInPlace(open, offset, stored.b, 12)) {
                // The item and the kept bytes have changed already; without this line later reads
                // would show the old value.
                at->second = stored;
                return sheet_store::kOk;
            }
        }
    }
    // Opened again for a whole write. The sheet may be decoded afresh here, so the column pointer
    // from above must not be used any more.
    if (!sheet_store::Load(name, &open))
        return sheet_store::kNoSheet;
    sheet_store::Sheet& s = *open.view;
    if (sheet_store::ValueCol(s, column) == nullptr) {
        const std::uint32_t newEntries = s.value.size() < std::size_t(column) ? std::uint32_t(column - s.value.size()) : 0;
        // A new column needs a 128-byte bitmap and a 12-byte cell, together 140, and 4 bytes per
        // new table entry. With 2 columns in the table, column 5 adds 3 entries and needs 152
        // bytes.
        if (sheet_store::FreeBytes() < 4 * newEntries + 140)
            return sheet_store::kNoColumnRoom;
        if (newEntries)
            s.value.resize(std::size_t(column));
        s.value[std::size_t(column - 1)].present = true;
    }
    s.value[std::size_t(column - 1)].values[row] = stored;
    return sheet_store::Save(open, MCS_ERR_NO_ROOM);
}

int SheetReadValue(char* name, int column, int row, oneside_bcd* out, int region)
{
    if (region != 0 || !SheetCellInRange(column, row))
        return 0;
    sheet_store::OpenSheet open;
    if (!sheet_store::Load(name, &open, sheet_store::Access::Read))
        return 0;
    sheet_store::ValueColumn* col = sheet_store::ValueCol(*open.view, column);
    // Without a value out keeps its contents; SheetGetValue clears its own result in that case.
    if (col == nullptr || !col->values.count(row))
        return 0;
    *out = col->values[row];
    return 1;
}

int SheetGetValue(char* name, int column, int row, complex_bcd* out, int region)
{
    oneside_bcd cell{};
    if (!SheetReadValue(name, column, row, &cell, region)) {
        std::memset(out, 0, sizeof *out);
        return 0;
    }
    out->re = cell;
    // An error value keeps its first byte: without its top bit it would read
    // as a number.
    if (ValueErrorCode(&cell) == 0)
        out->re.b[0] &= std::uint8_t(~kValueComplexFlag);
    // The store keeps real values, so the imaginary part is set to zero here.
    RealZero(&out->im);
    return 1;
}

int SheetGetLineSize(char* name, int column)
{
    sheet_store::OpenSheet open;
    if (column < 1 || column > kSheetColumns || !sheet_store::Load(name, &open, sheet_store::Access::Read))
        return 0;
    sheet_store::ValueColumn* col = sheet_store::ValueCol(*open.view, column);
    // This is the last row with a value, not the number of values: values in rows 2 and 9 give 9.
    return col == nullptr ? 0 : col->LastRow();
}

int SheetClearValues(char* name, int column, int row, int n)
{
    sheet_store::OpenSheet open;
    if (!SheetCellInRange(column, row) || !sheet_store::Load(name, &open))
        return 0;
    sheet_store::ClearValueRows(*open.view, column, row, n);
    return sheet_store::Save(open, MCS_ERR_NO_ROOM) == sheet_store::kOk ? 1 : 0;
}

// ---- texts

int SheetSetText(char* name, int column, int row, const TokByte* text, int kind)
{
    if (!SheetCellInRange(column, row))
        return sheet_store::kBadTextCell;
    sheet_store::OpenSheet open;
    if (!sheet_store::Load(name, &open))
        return sheet_store::kNoSheet;
    sheet_store::Sheet& s = *open.view;
    const std::uint32_t before = sheet_store::EncodedSize(s);
    const sheet_store::Bytes t(text, text + TokByteLength(text));
    int growthCode = sheet_store::kTextNoRoom;
    // The code depends on whether the column has a record already, which must be settled before
    // the lines below create one.
    if (s.text.size() < std::size_t(column) || !s.text[std::size_t(column - 1)].present)
        growthCode = sheet_store::kNoColumnRoom;
    if (s.text.size() < std::size_t(column))
        s.text.resize(std::size_t(column));
    sheet_store::TextColumn& col = s.text[std::size_t(column - 1)];
    col.present = true;
    // Rows between the last slot and this one get unused slots of 4 bytes each. A 2-byte text in
    // row 5 of a new column makes a record of 4 + 20 + 4 = 28 bytes.
    if (col.slots.size() < std::size_t(row))
        col.slots.resize(std::size_t(row));
    sheet_store::TextSlot& slot = col.slots[std::size_t(row - 1)];
    const bool wasUsed = slot.used;
    slot.used = true;
    slot.state = 0;
    // The other kind of text in the cell stays, but a new text of either kind resets the state and
    // the error mark.
    slot.flags = std::uint8_t((wasUsed ? slot.flags : 0) | kind);
    slot.flags &= std::uint8_t(~kSheetErrorMark);
    (kind == kSheetFormula ? slot.formula : slot.string) = t;
    const std::uint32_t after = EncodedSize(s);
    // The change exists only in the decoded sheet, which Load has marked as unknown, so the next
    // call starts from the unchanged item.
    if (after > before && after - before > sheet_store::FreeBytes())
        return growthCode;
    return sheet_store::Save(open, growthCode);
}

int SheetSetFormula(char* name, int column, int row, const TokByte* text)
{
    return SheetSetText(name, column, row, text, kSheetFormula);
}

int SheetSetString(char* name, int column, int row, const TokByte* text)
{
    return SheetSetText(name, column, row, text, kSheetString);
}

int SheetGetText(char* name, int column, int row, TokByte* buffer, int kind, int* length)
{
    sheet_store::OpenSheet open;
    if (!SheetCellInRange(column, row) || !sheet_store::Load(name, &open, sheet_store::Access::Read))
        return 0;
    sheet_store::TextSlot* slot = sheet_store::Slot(*open.view, column, row);
    if (slot == nullptr || !(slot->flags & kind))
        return 0;
    const sheet_store::Bytes& t = kind == kSheetFormula ? slot->formula : slot->string;
    // Gives either the length or the text: with length set, buffer is not touched. The length is
    // the stored one, also where CopyText would cut the text short.
    if (length != nullptr)
        *length = int(t.size());
    else
        sheet_store::CopyText(t, buffer, kind == kSheetFormula ? 254 : 255);
    return 1;
}

int SheetGetFormula(char* name, int column, int row, const TokByte** out)
{
    const int found = SheetGetText(name, column, row, sheet_store::g_formulaBuffer, kSheetFormula, nullptr);
    *out = found ? sheet_store::g_formulaBuffer : nullptr;
    return found;
}

int SheetGetString(char* name, int column, int row, const TokByte** out)
{
    const int found = SheetGetText(name, column, row, sheet_store::g_stringBuffer, kSheetString, nullptr);
    *out = found ? sheet_store::g_stringBuffer : nullptr;
    return found;
}

int SheetClearTexts(char* name, int column, int row, int n, int mode, int kind)
{
    sheet_store::OpenSheet open;
    if (!SheetCellInRange(column, row) || !sheet_store::Load(name, &open))
        return 0;
    sheet_store::ClearTextRows(*open.view, column, row, n, mode, kind);
    // The code of Save is not passed on: 1 says that the cell is in range and the sheet was
    // opened.
    sheet_store::Save(open, MCS_ERR_NO_ROOM);
    return 1;
}

int SheetClearFormulas(char* name, int column, int row, int n)
{
    // Mode 1 clears in place, so the rows below keep their numbers and a string in the same cell
    // stays.
    return SheetClearTexts(name, column, row, n, 1, kSheetFormula);
}

int SheetClearStrings(char* name, int column, int row, int n)
{
    return SheetClearTexts(name, column, row, n, 1, kSheetString);
}

// ---- runs of cells

int SheetReadLine(char* name, int column, int row, int alongRow, int count, SheetLineCell* cells)
{
    if (count <= 0)
        return 0;
    // Cleared up front, so empty cells, cells outside the sheet and a failed opening all read as
    // zeros.
    std::memset(cells, 0, sizeof(SheetLineCell) * std::size_t(count));
    sheet_store::OpenSheet open;
    if (!sheet_store::Load(name, &open, sheet_store::Access::Read))
        return 0;
    sheet_store::Sheet& s = *open.view;
    // Down a column its values are met in row order: one walk of the column.
    const sheet_store::ValueColumn* down =
        alongRow || column < 1 || column > kSheetColumns ? nullptr : sheet_store::ValueCol(s, column);
    auto next = down != nullptr ? down->values.lower_bound(row) : std::map<int, oneside_bcd>::const_iterator();
    for (int i = 0; i < count; ++i) {
        const int c = alongRow ? column + i : column, r = alongRow ? row : row + i;
        // The run may reach beyond the sheet; such places are passed over and not treated as
        // errors.
        if (!SheetCellInRange(c, r))
            continue;
        SheetLineCell& cell = cells[i];
        if (const sheet_store::TextSlot* slot = sheet_store::Slot(s, c, r))
            cell.kind = slot->flags;
        const sheet_store::ValueColumn* col = alongRow ? sheet_store::ValueCol(s, c) : down;
        if (col == nullptr)
            continue;
        auto at = col->values.end();
        if (alongRow) {
            at = col->values.find(r);
        } else {
            // next only moves forward, so the column is walked once. With values in rows 3 and 7,
            // asking for row 4 moves it to 7, where it waits until row 7 is asked for.
            while (next != col->values.end() && next->first < r)
                ++next;
            if (next != col->values.end() && next->first == r)
                at = next;
        }
        if (at == col->values.end())
            continue;
        // Bit 0x01 says that the cell has a value, beside the text flags, as in SheetCellKind.
        cell.kind |= 0x01;
        cell.value.re = at->second;
        // As SheetGetValue: an error value keeps its first byte.
        if (ValueErrorCode(&cell.value.re) == 0)
            cell.value.re.b[0] &= std::uint8_t(~kValueComplexFlag);
        RealZero(&cell.value.im);
    }
    return 1;
}

int SheetSetLineValues(char* name, int column, int row, int alongRow, int count, const complex_bcd* values,
                       int valueCount)
{
    if (count <= 0)
        return sheet_store::kOk;
    const int lastColumn = alongRow ? column + count - 1 : column, lastRow = alongRow ? row : row + count - 1;
    // Checking the first and the last cell covers the run between them. Unlike in SheetReadLine, a
    // run that leaves the sheet is refused whole.
    if (!SheetCellInRange(column, row) || !SheetCellInRange(lastColumn, lastRow) || valueCount > count)
        return sheet_store::kBadValueCell;
    sheet_store::OpenSheet open;
    if (!sheet_store::Load(name, &open))
        return sheet_store::kNoSheet;
    // The decoded sheet is changed whole and written once: a refused write
    // leaves the item as it was, and the next call decodes it again.
    sheet_store::Sheet& s = *open.view;
    // Rows in order down a column: each value goes in beside the one before.
    std::map<int, oneside_bcd>::iterator hint;
    for (int i = 0; i < count; ++i) {
        const int c = alongRow ? column + i : column, r = alongRow ? row : row + i;
        // The first valueCount cells get values, the rest up to count lose theirs: down from row 4
        // with count 5 and valueCount 2, rows 4 and 5 are written and 6 to 8 cleared.
        if (i < valueCount) {
            complex_bcd v = values[i];
            if (ValueErrorCode(&v.re) == 0)
                ValueRealPart(&v, &v);
            if (s.value.size() < std::size_t(c))
                s.value.resize(std::size_t(c));
            sheet_store::ValueColumn& col = s.value[std::size_t(c - 1)];
            col.present = true;
            // Along a row each cell lies in another column's map, so the hint is looked up anew;
            // down a column the first look-up is enough.
            if (alongRow || i == 0)
                hint = col.values.lower_bound(r);
            hint = std::next(col.values.insert_or_assign(hint, r, sheet_store::StoredValue(v.re)));
        } else if (sheet_store::ValueColumn* col = sheet_store::ValueCol(s, c)) {
            if (alongRow) {
                col->values.erase(r);
            } else {
                // Clears the rest of the run in one step, so the loop can end.
                col->values.erase(col->values.lower_bound(r), col->values.lower_bound(row + count));
                break;
            }
        }
    }
    // Clearing may have emptied columns; present is put right in each before the tables are
    // trimmed.
    for (int c = column; c <= lastColumn; ++c)
        if (sheet_store::ValueColumn* col = sheet_store::ValueCol(s, c))
            sheet_store::AdjustValueColumn(*col);
    s.TrimTables();
    return sheet_store::Save(open, MCS_ERR_NO_ROOM);
}

// ---- cell state and flags

int SheetGetFlags(char* name, int column, int row)
{
    sheet_store::OpenSheet open;
    if (!SheetCellInRange(column, row) || !sheet_store::Load(name, &open, sheet_store::Access::Read))
        return 0;
    const sheet_store::TextSlot* slot = Slot(*open.view, column, row);
    return slot == nullptr ? 0 : slot->flags;
}

int SheetCellKind(char* name, int column, int row)
{
    sheet_store::OpenSheet open;
    if (!SheetCellInRange(column, row) || !sheet_store::Load(name, &open, sheet_store::Access::Read))
        return 0;
    const sheet_store::TextSlot* slot = Slot(*open.view, column, row);
    const sheet_store::ValueColumn* col = ValueCol(*open.view, column);
    return (slot == nullptr ? 0 : slot->flags) | (col != nullptr && col->values.count(row) ? 1 : 0);
}

int SheetSetState(char* name, int column, int row, int state)
{
    sheet_store::OpenSheet open;
    if (!SheetCellInRange(column, row) || !sheet_store::Load(name, &open, sheet_store::Access::Read))
        return 0;
    sheet_store::TextSlot* slot = sheet_store::Slot(*open.view, column, row);
    // A state exists only beside a text; for a cell without one nothing is created.
    if (slot == nullptr)
        return 0;
    // The state byte of the cell's slot word, written where it lies: the
    // recalculation writes states cell by cell.
    const std::uint8_t byte = std::uint8_t(state);
    if (sheet_store::WriteInPlace(open, sheet_store::SlotStateOffset(column, row), &byte, 1)) {
        slot->state = byte;
        return 1;
    }
    if (!sheet_store::Load(name, &open))
        return 0;
    // Fetched again, as Load may have rebuilt the slots that the earlier pointer led to.
    slot = sheet_store::Slot(*open.view, column, row);
    if (slot == nullptr)
        return 0;
    slot->state = byte;
    return sheet_store::Save(open, MCS_ERR_NO_ROOM) == sheet_store::kOk ? 1 : 0;
}

int SheetSetErrorMark(char* name, int column, int row)
{
    sheet_store::OpenSheet open;
    if (!SheetCellInRange(column, row) || !sheet_store::Load(name, &open))
        return 0;
    sheet_store::TextSlot* slot = sheet_store::Slot(*open.view, column, row);
    // Only a formula can be marked. Setting a text in the cell or clearing the formula drops the
    // mark again.
    if (slot == nullptr || !(slot->flags & kSheetFormula))
        return 0;
    slot->flags |= kSheetErrorMark;
    return sheet_store::Save(open, MCS_ERR_NO_ROOM) == sheet_store::kOk ? 1 : 0;
}

int SheetHasErrorMark(char* name, int column, int row)
{
    sheet_store::OpenSheet open;
    if (!SheetCellInRange(column, row) || !sheet_store::Load(name, &open, sheet_store::Access::Read))
        return 0;
    const sheet_store::TextSlot* slot = Slot(*open.view, column, row);
    return slot != nullptr && (slot->flags & kSheetFormula) && (slot->flags & kSheetErrorMark) ? 1 : 0;
}

void SheetMaskStates(char* name, int mask)
{
    sheet_store::OpenSheet open;
    if (!sheet_store::Load(name, &open, sheet_store::Access::Read))
        return;
    // The offsets for writes in place are computed from the kept bytes, so those must stand for
    // this sheet.
    if (!sheet_store::g_decoded.valid) {
        // Not kept in the store's form: the whole sheet is written.
        if (!sheet_store::Load(name, &open))
            return;
        for (sheet_store::TextColumn& col : open.view->text)
            for (sheet_store::TextSlot& slot : col.slots)
                slot.state = std::uint8_t(slot.state & mask);
        sheet_store::Save(open, MCS_ERR_NO_ROOM);
        return;
    }
    sheet_store::Sheet& s = *open.view;
    for (std::size_t c = 0; c < s.text.size(); ++c) {
        sheet_store::TextColumn& col = s.text[c];
        for (std::size_t r = 0; r < col.slots.size(); ++r) {
            sheet_store::TextSlot& slot = col.slots[r];
            const std::uint8_t masked = std::uint8_t(slot.state & mask);
            // States that the mask does not alter are not written, so such a pass leaves main
            // memory alone.
            if (!slot.used || masked == slot.state)
                continue;
            // A refusal ends the pass; slots masked before it keep their new state in the item and
            // in the decoded sheet.
            if (!sheet_store::WriteInPlace(open, sheet_store::SlotStateOffset(int(c + 1), int(r + 1)), &masked, 1))
                return;
            slot.state = masked;
        }
    }
}

int SheetFindFirstFormula(char* name, int* column, int* row, const TokByte** text, int mask)
{
    // column and row are results only; their contents on entry are not used.
    return sheet_store::FindFormula(name, 1, 1, 0, column, row, text, mask);
}

int SheetFindNextFormula(char* name, int* column, int* row, const TokByte** text, int mask)
{
    // column and row are both the place to go on from and the result, so the last hit can be
    // passed back as it is. Without a further hit they stay unchanged.
    return sheet_store::FindFormula(name, *column, *row, 1, column, row, text, mask);
}

void SheetGetCellInfo(char* name, int count, SheetCellInfo* records)
{
    sheet_store::OpenSheet open;
    const bool loaded = sheet_store::Load(name, &open, sheet_store::Access::Read);
    for (int i = 0; i < count; ++i) {
        SheetCellInfo& info = records[i];
        // Saved before the record is cleared, as the caller names the wanted cell in the record
        // itself.
        const int column = info.column, row = info.row;
        std::memset(&info, 0, sizeof info);
        info.column = std::int16_t(column);
        info.row = std::int16_t(row);
        if (!loaded)
            continue;
        sheet_store::Sheet& s = *open.view;
        info.valueTableLength = std::int16_t(s.value.size());
        info.textTableLength = std::int16_t(s.text.size());
        if (!SheetCellInRange(column, row))
            continue;
        if (const sheet_store::ValueColumn* col = ValueCol(s, column)) {
            info.valueSize = col->values.count(row) ? 12 : 0;
            info.lastValueRow = std::int16_t(col->LastRow());
        }
        if (std::size_t(column) <= s.text.size() && s.text[std::size_t(column - 1)].present) {
            const sheet_store::TextColumn& col = s.text[std::size_t(column - 1)];
            info.slotCount = std::int16_t(col.slots.size());
            // Looks upwards from row, or from the last slot if that comes first, for the nearest
            // used slot; the field stays 0 if there is none.
            for (int r = std::min<int>(row, int(col.slots.size())); r >= 1; --r)
                if (col.slots[std::size_t(r - 1)].used) {
                    info.lastUsedSlotRow = std::int16_t(r);
                    break;
                }
        }
        if (const sheet_store::TextSlot* slot = Slot(s, column, row)) {
            // Sizes as stored, with terminator and padding: a 5-byte formula counts 8.
            info.formulaSize = (slot->flags & kSheetFormula) ? sheet_store::Padded(std::uint32_t(slot->formula.size())) : 0;
            info.stringSize = (slot->flags & kSheetString) ? sheet_store::Padded(std::uint32_t(slot->string.size())) : 0;
            info.state = slot->state;
            info.flags = slot->flags;
        }
    }
}

void SheetGetWindow(char* name, int column, int row, SheetWindow* window)
{
    std::memset(window, 0, sizeof *window);
    if (!SheetCellInRange(column, row))
        return;
    if (name[0] == 0)
        SheetGetCurrentName(name);
    // Reading a window never creates the sheet, as the cell operations do.
    if (name[0] == 0 || SheetCheck(name) != 0)
        return;
    sheet_store::OpenSheet open;
    if (!sheet_store::Load(name, &open, sheet_store::Access::Read))
        return;
    sheet_store::Sheet& s = *open.view;
    for (int dc = 0; dc < kSheetWindowColumns; ++dc)
        for (int dr = 0; dr < kSheetWindowRows; ++dr) {
            const int c = column + dc, r = row + dr;
            if (!SheetCellInRange(c, r))
                continue;
            // The window is laid out column by column, so its second column starts at index
            // kSheetWindowRows.
            SheetWindowCell& cell = window->cells[dc * kSheetWindowRows + dr];
            if (const sheet_store::ValueColumn* col = sheet_store::ValueCol(s, c)) {
                const auto found = col->values.find(r);
                if (found != col->values.end()) {
                    cell.hasValue = 1;
                    // The cell goes out as it is stored, without the flag bit being cleared as in
                    // SheetGetValue.
                    cell.value = found->second;
                }
            }
            const sheet_store::TextSlot* slot = sheet_store::Slot(s, c, r);
            if (slot == nullptr)
                continue;
            cell.flags = slot->flags;
            if (slot->flags & kSheetFormula) {
                cell.hasFormula = 1;
                sheet_store::CopyText(slot->formula, cell.formula, 254);
            }
            if (slot->flags & kSheetString) {
                cell.hasString = 1;
                sheet_store::CopyText(slot->string, cell.string, 255);
            }
        }
}

// ---- rows and columns

int SheetInsertRows(char* name, int column, int row, int n)
{
    if (!SheetCellInRange(column, row))
        return sheet_store::kBadCell;
    sheet_store::OpenSheet open;
    if (!sheet_store::Load(name, &open))
        return sheet_store::kNoSheet;
    if (n < 1)
        return sheet_store::kOk;
    sheet_store::Sheet& s = *open.view;
    if (sheet_store::ValueCol(s, column) != nullptr) {
        sheet_store::ValueColumn& col = s.value[std::size_t(column - 1)];
        // The limit is measured from the last value, wherever row lies; subtracting keeps a large
        // n from overflowing.
        if (n > kSheetRows - col.LastRow())
            return sheet_store::kPastLimit;
        std::map<int, oneside_bcd> moved;
        // Map keys cannot be altered in place, hence a new map. Inserting 2 rows at row 3 turns
        // rows 2, 3 and 5 into 2, 5 and 7.
        for (const auto& [r, cell] : col.values)
            moved[r >= row ? r + n : r] = cell;
        col.values = std::move(moved);
    }
    if (std::size_t(column) <= s.text.size()) {
        sheet_store::TextColumn& col = s.text[std::size_t(column - 1)];
        if (col.present && col.slots.size() >= std::size_t(row)) {
            // The values have moved by now, but only in the decoded sheet: without Save the item
            // keeps its old rows.
            if (n > kSheetRows - int(col.slots.size()))
                return sheet_store::kPastLimit;
            col.slots.insert(col.slots.begin() + (row - 1), std::size_t(n), sheet_store::TextSlot{});
        }
    }
    return sheet_store::Save(open, sheet_store::kNoRoomShort);
}

int SheetDeleteRows(char* name, int column, int row, int n)
{
    if (!SheetCellInRange(column, row))
        return 0;
    sheet_store::OpenSheet open;
    if (!sheet_store::Load(name, &open))
        return 0;
    sheet_store::Sheet& s = *open.view;
    if (n >= 1) {
        sheet_store::ClearValueRows(s, column, row, n);
        if (sheet_store::ValueColumn* col = sheet_store::ValueCol(s, column)) {
            // Deleting 2 rows at row 3 turns rows 2, 5 and 7 into 2, 3 and 5. The rows deleted
            // were emptied above, so no moved value meets an old one.
            std::map<int, oneside_bcd> moved;
            for (const auto& [r, cell] : col->values)
                moved[r - row >= n ? r - n : r] = cell;
            col->values = std::move(moved);
        }
        // Mode 0 removes the slots, which moves the texts below up in the same step.
        sheet_store::ClearTextRows(s, column, row, n, 0, 0);
    }
    sheet_store::Save(open, MCS_ERR_NO_ROOM);
    return 1;
}

namespace sheet_store {
namespace {

template <typename Column>
int InsertTableColumns(std::vector<Column>& table, int column, int n)
{
    // A table that ends before the column has nothing to shift and is not lengthened.
    if (std::size_t(column) > table.size() || n > kSheetColumns)
        return kOk;
    if (int(table.size()) + n > kSheetColumns)
        return kPastLimit;
    table.insert(table.begin() + (column - 1), std::size_t(n), Column{});
    return kOk;
}

template <typename Column>
void ClearTableColumns(std::vector<Column>& table, int column, int n, bool remove)
{
    if (std::size_t(column) > table.size())
        return;
    const int last = std::min<int>(column + n - 1, int(table.size()));
    // At the end of the table removing and clearing come to the same, since no later column could
    // change its number. Elsewhere empty entries hold the places.
    if (remove || std::size_t(last) == table.size())
        table.erase(table.begin() + (column - 1), table.begin() + last);
    else
        for (int c = column; c <= last; ++c)
            table[std::size_t(c - 1)] = Column{};
}

// Deleting or clearing columns in all three regions; column and n as
// SheetDeleteColumns takes them.
int ChangeColumns(char* name, int column, int n, bool remove)
{
    if (column < 1)
        column = 1;
    if (n < 1)
        n = 1;
    if (column > kSheetColumns)
        return 0;
    if (n > kSheetColumns - column + 1) // counts up to INT_MAX: no overflow
        n = kSheetColumns - column + 1;
    OpenSheet open;
    if (!Load(name, &open))
        return 0;
    ClearTableColumns(open.view->value, column, n, remove);
    ClearTableColumns(open.view->second, column, n, remove);
    ClearTableColumns(open.view->text, column, n, remove);
    open.view->TrimTables();
    Save(open, MCS_ERR_NO_ROOM);
    return 1;
}

} // namespace
} // namespace sheet_store

int SheetInsertColumns(char* name, int column, int n)
{
    if (column < 1 || column > kSheetColumns)
        return sheet_store::kBadCell;
    sheet_store::OpenSheet open;
    if (!sheet_store::Load(name, &open))
        return sheet_store::kNoSheet;
    if (n < 1)
        return sheet_store::kOk;
    sheet_store::Sheet& s = *open.view;
    // Each table is checked as it grows. A limit met in a later one returns before Save, so the
    // item keeps all three as they were.
    if (int rc = sheet_store::InsertTableColumns(s.value, column, n); rc != sheet_store::kOk)
        return rc;
    if (int rc = sheet_store::InsertTableColumns(s.second, column, n); rc != sheet_store::kOk)
        return rc;
    if (int rc = sheet_store::InsertTableColumns(s.text, column, n); rc != sheet_store::kOk)
        return rc;
    return sheet_store::Save(open, sheet_store::kNoRoomShort);
}

int SheetDeleteColumns(char* name, int column, int n) { return sheet_store::ChangeColumns(name, column, n, true); }
int SheetClearColumns(char* name, int column, int n) { return sheet_store::ChangeColumns(name, column, n, false); }

// ---- lists

int SheetPutList(char* name, int file, int list, int column, int row)
{
    if (!SheetCellInRange(column, row))
        return sheet_store::kBadValueCell;
    const bool alongRow = SetupGetByte(SETUP_SHEET_MOVE) == 1;
    const int count = ListGetSize(file, list);
    int rc = sheet_store::kOk;
    sheet_store::OpenSheet open;
    if (!sheet_store::Load(name, &open)) {
        rc = sheet_store::kNoSheet;
    } else {
        const int room = alongRow ? kSheetColumns - column + 1 : kSheetRows - row + 1;
        // Elements that would fall off the sheet are dropped: 10 elements going down from the
        // fifth-last row fill 5 cells.
        const int cells = std::min(count, room);
        for (int i = 0; i < cells; ++i) {
            const int c = alongRow ? column + i : column, r = alongRow ? row : row + i;
            // The target cells lose their value, string and formula in one write before the first
            // new value goes in.
            sheet_store::ClearValueRows(*open.view, c, r, 1);
            sheet_store::ClearTextRows(*open.view, c, r, 1, 1, kSheetString);
            ClearTextRows(*open.view, c, r, 1, 1, kSheetFormula);
        }
        rc = sheet_store::Save(open, MCS_ERR_NO_ROOM);
        // List elements count from 1. The first failure ends the loop and gives the result; values
        // stored before it stay.
        for (int i = 0; rc == sheet_store::kOk && i < cells; ++i) {
            complex_bcd v{};
            rc = ListGetElement(file, list, i + 1, &v);
            if (rc == sheet_store::kOk)
                rc = SheetSetValue(name, alongRow ? column + i : column, alongRow ? row : row + i, &v);
        }
    }
    // Reached also when the sheet could not be opened or a value not stored, so a caller that
    // still needs the list must keep a copy. A start cell out of range returns earlier and keeps
    // it.
    ListDelete(file, list);
    return rc;
}

SheetStoreRun::SheetStoreRun() { ++sheet_store::g_runDepth; }

SheetStoreRun::~SheetStoreRun()
{
    // Runs may nest. The end of the outermost one forgets the compared place, so the next
    // operation compares the bytes again.
    if (--sheet_store::g_runDepth == 0)
        sheet_store::g_decoded.verifiedAt = nullptr;
}
