// The statistics settings items byte by byte: the calculation settings
// "C_CND" and "@SC_CND" with their defaults, the sheet graph records of
// "@SG_CND", and the size rule by which an item of the wrong size is read as
// missing and replaced whole by the next write.
#include "../memory/McsMemoryTest.h"

#include "../numbers/RealCells.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/stat/StatCalcSettings.h"
#include "calcsys/stat/StatGraphSettings.h"
#include "calcsys/stat/StatResultStore.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace stat_calc_settings_test {

namespace {

// Puts a space after each second byte but none at the end, so a little-endian u16 reads low byte
// first: 20 stored as 14 00 gives "1400", and two fields give "1400 0100".
std::string Hex(const std::uint8_t* bytes, std::size_t count)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
        if (i % 2 == 1 && i + 1 < count) out += ' ';
    }
    return out;
}

// The item's bytes; empty when it is missing.
std::vector<std::uint8_t> Item(const char* dir, const char* name)
{
    std::uint32_t size = 0;
    std::uint8_t* data = nullptr;
    if (McsPointerByName(dir, name, &size, &data) != MCS_OK) return {};
    return std::vector<std::uint8_t>(data, data + size);
}

// An item shorter than from + count gives "missing", the same as one that isn't there, so a
// comparison fails with a readable text and Hex stays inside the copied bytes. Padding after the
// layout doesn't disturb it, as only count bytes are shown.
std::string ItemHex(const char* dir, const char* name, std::size_t from, std::size_t count)
{
    const std::vector<std::uint8_t> item = Item(dir, name);
    if (item.size() < from + count) return "missing";
    return Hex(item.data() + from, count);
}

// Six u16 fields, 12 bytes: 20, 1, 0, 1, 2, 0.
const char* const kCalcDefaults = "1400 0100 0000 0100 0200 0000";
// Twenty-one u16 fields, 42 bytes. The item itself is padded to 44, which is why the test asks for
// the first 42 only.
const char* const kSheetCalcDefaults = "1400 0100 0100 0100 0500 0000 0000 0000 0000 0100 0100 0100 0500 "
                                       "0200 0100 0200 0500 0000 0000 0000 0000";

class StatSettings : public McsMemoryTest {};

TEST_F(StatSettings, CalculationDefaultsAreWrittenAndReadBackByteForByte)
{
    ASSERT_EQ(InitStatCalcSettings(), 0);
    EXPECT_EQ(ItemHex("@STAT", "C_CND", 0, 12), kCalcDefaults);
    StatCalcSettings calc{};
    ASSERT_EQ(ReadStatCalcSettings(&calc), 0);
    // The struct is compared as raw memory, so it must have the item's exact layout with no
    // padding. A sizeof other than 12 already changes the text's length and fails here.
    EXPECT_EQ(Hex(reinterpret_cast<const std::uint8_t*>(&calc), sizeof calc), kCalcDefaults);

    ASSERT_EQ(InitSheetStatCalcSettings(), 0);
    EXPECT_EQ(ItemHex("@SSHEET", "@SC_CND", 0, 42), kSheetCalcDefaults);
    SheetStatCalcSettings sheet{};
    ASSERT_EQ(ReadSheetStatCalcSettings(&sheet), 0);
    EXPECT_EQ(Hex(reinterpret_cast<const std::uint8_t*>(&sheet), sizeof sheet), kSheetCalcDefaults);
}

// Reads an absent item, then writes twice: the first write has to create the item and the second
// has to overwrite it in place.
TEST_F(StatSettings, MissingItemsAreReadAsMissingAndMadeByTheWrite)
{
    StatCalcSettings calc{};
    SheetStatCalcSettings sheet{};
    EXPECT_NE(ReadStatCalcSettings(&calc), 0);
    EXPECT_NE(ReadSheetStatCalcSettings(&sheet), 0);
    // The failed read must not have created the item as a side effect.
    EXPECT_TRUE(Item("@STAT", "C_CND").empty());

    // Six different values, so that two swapped fields would show in the bytes: 12 is stored as
    // 0c00, 7 as 0700.
    const StatCalcSettings mine{12, 3, 4, 5, 6, 7};
    ASSERT_EQ(WriteStatCalcSettings(&mine), 0);
    EXPECT_EQ(ItemHex("@STAT", "C_CND", 0, 12), "0c00 0300 0400 0500 0600 0700");
    // Each field differs from the first write's, so a field left over from the old record can't
    // pass unnoticed.
    const StatCalcSettings other{21, 1, 0, 2, 3, 4};
    ASSERT_EQ(WriteStatCalcSettings(&other), 0);
    EXPECT_EQ(ItemHex("@STAT", "C_CND", 0, 12), "1500 0100 0000 0200 0300 0400");
}

// A null record is answered with 0, not with an error. It must neither create a missing item nor
// alter an existing one, so both states are tried.
TEST_F(StatSettings, NullRecordChangesNothing)
{
    EXPECT_EQ(WriteStatCalcSettings(nullptr), 0);
    EXPECT_TRUE(Item("@STAT", "C_CND").empty());
    ASSERT_EQ(InitStatCalcSettings(), 0);
    EXPECT_EQ(WriteStatCalcSettings(nullptr), 0);
    EXPECT_EQ(ItemHex("@STAT", "C_CND", 0, 12), kCalcDefaults);
}

// The record write has to supply the 24 bytes ahead of the records itself: a histogram start taken
// from the window's field 0, here -4.5, and a width of 1.
TEST_F(StatSettings, FirstSheetGraphWriteMakesTheItemFromTheViewWindow)
{
    ASSERT_EQ(VWinSetInit(1), 0);
    oneside_bcd xmin = Num("-4.5");
    ASSERT_EQ(VWinSetField(&xmin, 0), 0);
    SheetStatGraphRecord records[kStatGraphRecords] = {};
    for (int k = 0; k < kStatGraphRecords; ++k) {
        records[k].draw = std::uint16_t(k % 2);
        records[k].graphType = std::uint16_t(k + 1);
        records[k].x = CellRange{{1, std::int16_t(k + 1)}, {1, 9}};
        records[k].markType = 2;
        // The reserved field gets a different value in each record, so the byte comparison below
        // also proves that it is carried through unchanged and that the records keep their order.
        records[k].reserved = std::uint16_t(0x4000 + k);
    }
    ASSERT_EQ(WriteSheetStatGraphRecords(records), 0);
    const std::vector<std::uint8_t> item = Item("@SSHEET", "@SG_CND");
    // 12 bytes of start, 12 of width and 160 of records make 184, already a multiple of four, so
    // the exact size can be asked for.
    ASSERT_EQ(item.size(), 184u);
    oneside_bcd start{}, width{};
    std::memcpy(start.b, item.data(), 12);
    std::memcpy(width.b, item.data() + 12, 12);
    EXPECT_EQ(Show(start), Show("-4.5"));
    EXPECT_EQ(Show(width), Show("1"));
    EXPECT_EQ(std::memcmp(item.data() + 24, records, 160), 0);

    SheetStatGraphRecord back[kStatGraphRecords] = {};
    ASSERT_EQ(ReadSheetStatGraphRecords(back), 0);
    EXPECT_EQ(std::memcmp(back, records, sizeof back), 0);
    // The list settings are not made by the sheet's write.
    EXPECT_TRUE(Item("@STAT", "G_CND").empty());
}

// One settings item: its folder, name, layout size and a write of a
// recognisable record; read answers whether a read succeeds.
struct SizedItem {
    const char* dir;
    const char* name;
    // Size before padding. The stored item is rounded up to four bytes, so 42 becomes 44 and 94
    // becomes 96, and a read must accept the rounded size as right.
    std::uint32_t layout;
    // Returns 0 on success, and must build the whole item when it is missing or of the wrong size.
    int (*write)();
    int (*read)();
};

int WriteCalc()
{
    const StatCalcSettings s{9, 1, 2, 3, 4, 5};
    return WriteStatCalcSettings(&s);
}
int ReadCalc()
{
    StatCalcSettings s{};
    return ReadStatCalcSettings(&s);
}
// Uses the defaults as its record; none of their bytes is 0x77, which the search for old bytes
// relies on.
int WriteSheetCalc() { return InitSheetStatCalcSettings(); }
int ReadSheetCalc()
{
    SheetStatCalcSettings s{};
    return ReadSheetStatCalcSettings(&s);
}
int WriteGraphs() { return InitStatGraphSettings(); }
int ReadGraphs()
{
    StatGraphRecord r[kStatGraphRecords];
    return ReadStatGraphRecords(r);
}
int WriteSheetGraphs()
{
    SheetStatGraphRecord r[kStatGraphRecords] = {};
    return WriteSheetStatGraphRecords(r);
}
int ReadSheetGraphs()
{
    SheetStatGraphRecord r[kStatGraphRecords];
    return ReadSheetStatGraphRecords(r);
}
// Writes only the range of "G_CND", the item WriteGraphs also fills. The records must then come
// from the write's own defaults, which is why this item stands in the table twice.
int WriteHistogram()
{
    const oneside_bcd start = Num("2"), width = Num("3");
    return WriteHistogramRange(&start, &width);
}
int ReadHistogram()
{
    oneside_bcd start{}, width{};
    return ReadHistogramRange(&start, &width);
}

TEST_F(StatSettings, AnItemOfTheWrongSizeIsReadAsMissingAndReplacedWhole)
{
    ASSERT_EQ(VWinSetInit(1), 0);
    const SizedItem items[] = {
        {"@STAT", "C_CND", 12, WriteCalc, ReadCalc},
        {"@SSHEET", "@SC_CND", 42, WriteSheetCalc, ReadSheetCalc},
        {"@STAT", "G_CND", 94, WriteGraphs, ReadGraphs},
        {"@SSHEET", "@SG_CND", 184, WriteSheetGraphs, ReadSheetGraphs},
        {"@STAT", "G_CND", 94, WriteHistogram, ReadHistogram},
    };
    for (const SizedItem& it : items) {
        // One size too small and one too large: for the layout of 94 these are 8 and 134. The
        // excess of 40 is more than padding can add, so the item can't pass for a padded one.
        for (std::uint32_t wrong : {8u, it.layout + 40}) {
            // The round before left a valid item under this name, and the junk item has to be
            // created afresh.
            McsDeleteByName(it.dir, it.name);
            const std::vector<std::uint8_t> junk(wrong, 0x77);
            McsCreateDirApi(it.dir);
            ASSERT_EQ(McsCreateByName(it.dir, it.name, wrong, junk.data()), MCS_OK) << it.name;
            EXPECT_NE(it.read(), 0) << it.name << " of " << wrong << " bytes";
            EXPECT_EQ(it.write(), 0) << it.name << " of " << wrong << " bytes";
            const std::vector<std::uint8_t> item = Item(it.dir, it.name);
            // Rounds the layout up to a multiple of four: 12 stays 12, 42 gives 44, 94 gives 96
            // and 184 stays 184.
            EXPECT_EQ(item.size(), (it.layout + 3) & ~3u) << it.name;
            // Covers the padding bytes too. It works because no write in the table produces a byte
            // 0x77 of its own.
            EXPECT_EQ(std::count(item.begin(), item.end(), 0x77), 0) << it.name << " kept bytes of the old item";
            EXPECT_EQ(it.read(), 0) << it.name;
        }
    }
}

// 50 bytes match neither 94 nor its padded 96, so the junk counts as missing. The write stores its
// range 2 and 3 and must not take any record from the old bytes.
TEST_F(StatSettings, TheHistogramWriteOnAWrongSizedItemStartsFromTheDefaultRecords)
{
    const std::vector<std::uint8_t> junk(50, 0x77);
    McsCreateDirApi("@STAT");
    ASSERT_EQ(McsCreateByName("@STAT", "G_CND", 50, junk.data()), MCS_OK);
    ASSERT_EQ(WriteHistogram(), 0);
    StatGraphRecord records[kStatGraphRecords];
    ASSERT_EQ(ReadStatGraphRecords(records), 0);
    for (int k = 0; k < kStatGraphRecords; ++k) {
        // In the default records only record 1 is drawn.
        EXPECT_EQ(records[k].draw, k == 1 ? 1 : 0);
        EXPECT_EQ(records[k].graphType, 1);
        EXPECT_EQ(records[k].markType, 2);
    }
    oneside_bcd start{}, width{};
    ASSERT_EQ(ReadHistogramRange(&start, &width), 0);
    EXPECT_EQ(Show(start), Show("2"));
    EXPECT_EQ(Show(width), Show("3"));
}

} // namespace

} // namespace stat_calc_settings_test
