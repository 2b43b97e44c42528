// The statistics-graph settings items "G_CND" and "@SG_CND" byte by byte:
// their creation from the view window, the default records, the histogram
// range with its bounds, and the work lists of the statistics graphs.
#include "../memory/McsMemoryTest.h"

#include "../numbers/RealCells.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/stat/StatGraphSettings.h"
#include "calcsys/stat/StatResultStore.h"
#include "calcsys/memory/StatWorkLists.h"

#include <cstring>
#include <string>
#include <vector>

namespace stat_graph_settings_test {

namespace {

// The default records as they lie in the item: seven little-endian u16 each
// (draw, type Scatter, List1, List2, frequency 1, mark 2, reserved); only
// StatGraph1 (record 1) is drawn.
const std::string kDefaultRecords = "0000 0100 0100 0200 0000 0200 0000 "
                                    "0100 0100 0100 0200 0000 0200 0000 "
                                    "0000 0100 0100 0200 0000 0200 0000 "
                                    "0000 0100 0100 0200 0000 0200 0000 "
                                    "0000 0100 0100 0200 0000 0200 0000 ";

// Ends each full group with a space, the last one included, so the expected texts end in a space
// as well. With a group of 2, a 14-byte record gives seven groups.
std::string Hex(const std::uint8_t* bytes, std::size_t count, std::size_t group)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
        if ((i + 1) % group == 0) out += ' ';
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

// Copies the 12-byte cell out before showing it, as the item is a plain byte array. There is no
// length check, so the item must hold at least offset + 12 bytes; offset 0 is the histogram start
// and 12 the width.
std::string Cell(const std::vector<std::uint8_t>& item, std::size_t offset)
{
    oneside_bcd c{};
    std::memcpy(c.b, item.data() + offset, sizeof c.b);
    return Show(c);
}

class StatGraphSettings : public McsMemoryTest {
protected:
    // Builds an item with a known range and record bytes of 0xEE, which no valid default record
    // holds, so a test can tell whether the records were touched. The item must not exist yet. A
    // failed ASSERT here leaves only this helper, not the calling test.
    void StoreGraphSettings(const char* start, const char* width)
    {
        std::vector<std::uint8_t> item(kStatGraphSettingsSize, 0xEE);
        const oneside_bcd s = Num(start), w = Num(width);
        std::memcpy(item.data(), s.b, 12);
        std::memcpy(item.data() + 12, w.b, 12);
        ASSERT_EQ(McsCreateByName("@STAT", "G_CND", kStatGraphSettingsSize, item.data()), MCS_OK);
    }
};

TEST_F(StatGraphSettings, FirstRecordWriteMakesTheItemFromTheViewWindow)
{
    ASSERT_EQ(VWinSetInit(1), 0);
    oneside_bcd xmin = Num("-2.5");
    ASSERT_EQ(VWinSetField(&xmin, 0), 0);
    StatGraphRecord records[kStatGraphRecords] = {};
    // All other records stay zero. The reserved field 0x1234 is stored low byte first and shows as
    // "3412".
    records[2] = StatGraphRecord{1, 4, 3, 5, 6, 1, 0x1234};
    ASSERT_EQ(WriteStatGraphRecords(records), 0);
    const std::vector<std::uint8_t> item = Item("@STAT", "G_CND");
    ASSERT_GE(item.size(), 94u);  // items are padded to four bytes
    EXPECT_EQ(Cell(item, 0), Show("-2.5"));
    EXPECT_EQ(Cell(item, 12), Show("1"));
    // Record 2 begins at byte 52: 24 bytes of range, then two records of 14 bytes.
    EXPECT_EQ(Hex(item.data() + 24 + 28, 14, 2), "0100 0400 0300 0500 0600 0100 3412 ");
    // Records 0 and 1 were handed over as zeros and must be stored so; the defaults don't fill in
    // for them.
    EXPECT_EQ(Hex(item.data() + 24, 28, 2), "0000 0000 0000 0000 0000 0000 0000 "
                                            "0000 0000 0000 0000 0000 0000 0000 ");
}

// Starts with no view window at all. Making the settings then has to make the window first, since
// the histogram start comes from it: -6.3 here.
TEST_F(StatGraphSettings, WithoutAViewWindowTheInitialOneIsMade)
{
    VWinDelete();
    ASSERT_EQ(InitStatGraphSettings(), 0);
    const std::vector<std::uint8_t> item = Item("@STAT", "G_CND");
    ASSERT_GE(item.size(), 94u);  // items are padded to four bytes
    EXPECT_EQ(Cell(item, 0), Show("-6.3"));
    EXPECT_EQ(Cell(item, 12), Show("1"));
    EXPECT_EQ(Hex(item.data() + 24, 70, 2), kDefaultRecords);
    ViewWindow window{};
    // The window is now there for others to read; it wasn't just used for the start and dropped.
    EXPECT_EQ(VWinGet(&window), 0);
}

// Shows the two halves of the item handled apart: a read of a missing item fails without making
// it, and on an existing item the initialisation replaces the records but leaves the range.
TEST_F(StatGraphSettings, RecordsReadBackAndAMissingItemIsNotMade)
{
    StatGraphRecord records[kStatGraphRecords];
    EXPECT_NE(ReadStatGraphRecords(records), 0);
    EXPECT_TRUE(Item("@STAT", "G_CND").empty());
    // The records are 0xEE at this point, so finding the defaults below proves that the
    // initialisation wrote them.
    StoreGraphSettings("1", "2");
    ASSERT_EQ(InitStatGraphSettings(), 0);
    ASSERT_EQ(ReadStatGraphRecords(records), 0);
    EXPECT_EQ(Hex(reinterpret_cast<const std::uint8_t*>(records), 70, 2), kDefaultRecords);
    const std::vector<std::uint8_t> item = Item("@STAT", "G_CND");
    EXPECT_EQ(Cell(item, 0), Show("1")) << "an existing item keeps its histogram range";
}

// Start and width are checked separately, each against its own bounds, and a value that passes is
// stored even when the other is refused. The start must lie below 1e98 in size; the width must
// also be above 0. From a stored 3 and 2, the pair 5 and 0 gives error 28 and leaves 5 and 2.
TEST_F(StatGraphSettings, HistogramRangeBounds)
{
    struct Case {
        const char* start;
        const char* width;
        int result;
        const char* storedStart;
        const char* storedWidth;
    } cases[] = {
        {"-5", "0.5", 0, "-5", "0.5"},
        {"9.99999999999999e97", "9.99999999999999e97", 0, "9.99999999999999e97", "9.99999999999999e97"},
        {"1e98", "1", 28, "3", "1"},
        {"-1e98", "1", 28, "3", "1"},
        {"5", "0", 28, "5", "2"},
        {"5", "-1", 28, "5", "2"},
        {"5", "1e98", 28, "5", "2"},
        {"1e98", "0", 28, "3", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " " + c.width);
        // Each case needs the stored range 3 and 2 back, and the helper can only create the item,
        // not replace it.
        McsDeleteByName("@STAT", "G_CND");
        StoreGraphSettings("3", "2");
        const oneside_bcd s = Num(c.start), w = Num(c.width);
        EXPECT_EQ(WriteHistogramRange(&s, &w), c.result);
        oneside_bcd start{}, stored{};
        ASSERT_EQ(ReadHistogramRange(&start, &stored), 0);
        EXPECT_EQ(Show(start), Show(c.storedStart));
        EXPECT_EQ(Show(stored), Show(c.storedWidth));
        // Byte 24 is the first byte of the records; a range write on an existing item has to leave
        // it at 0xEE.
        EXPECT_EQ(Item("@STAT", "G_CND")[24], 0xEE) << "the records were written";
    }
}

// With no item to update, the range write makes one: its own range in front, the default records
// behind.
TEST_F(StatGraphSettings, HistogramRangeMakesAMissingItemWithTheDefaultRecords)
{
    const oneside_bcd s = Num("4"), w = Num("0.25");
    ASSERT_EQ(WriteHistogramRange(&s, &w), 0);
    const std::vector<std::uint8_t> item = Item("@STAT", "G_CND");
    ASSERT_GE(item.size(), 94u);  // items are padded to four bytes
    EXPECT_EQ(Cell(item, 0), Show("4"));
    EXPECT_EQ(Cell(item, 12), Show("0.25"));
    EXPECT_EQ(Hex(item.data() + 24, 70, 2), kDefaultRecords);
    EXPECT_TRUE(Item("@SSHEET", "@SG_CND").empty()) << "the sheet's settings were made";
}

// The list's range write also carries the values into the sheet's item, but only if that item is
// there. The first half runs without it, the second with one filled with 0x55.
TEST_F(StatGraphSettings, SheetRangeIsUpdatedOnlyWhenItExists)
{
    StoreGraphSettings("3", "2");
    const oneside_bcd s = Num("6"), w = Num("7");
    ASSERT_EQ(WriteHistogramRange(&s, &w), 0);
    EXPECT_TRUE(Item("@SSHEET", "@SG_CND").empty());

    std::vector<std::uint8_t> sheet(kSheetStatGraphSettingsSize, 0x55);
    ASSERT_EQ(McsCreateByName("@SSHEET", "@SG_CND", kSheetStatGraphSettingsSize, sheet.data()), MCS_OK);
    const oneside_bcd bad = Num("0");
    // The width 0 is refused with 28 but the start 6 is valid, so the sheet's start cell changes
    // while its width at byte 12 and its records at byte 24 keep 0x55.
    EXPECT_EQ(WriteHistogramRange(&s, &bad), 28);
    sheet = Item("@SSHEET", "@SG_CND");
    EXPECT_EQ(Cell(sheet, 0), Show("6"));
    EXPECT_EQ(sheet[12], 0x55) << "the refused width was written";
    EXPECT_EQ(sheet[24], 0x55);
}

// The last argument decides about a missing item: 0 gives error 4 and makes nothing, 1 makes the
// full 184 bytes. In this direction the list's item "G_CND" is never made along with it.
TEST_F(StatGraphSettings, SheetRangeCreatedOnlyWithTheFlag)
{
    const oneside_bcd s = Num("1"), w = Num("2");
    EXPECT_EQ(WriteSheetHistogramRange(&s, &w, 0), 4);
    EXPECT_TRUE(Item("@SSHEET", "@SG_CND").empty());
    EXPECT_EQ(WriteSheetHistogramRange(&s, &w, 1), 0);
    const std::vector<std::uint8_t> sheet = Item("@SSHEET", "@SG_CND");
    ASSERT_EQ(sheet.size(), 184u);
    EXPECT_EQ(Cell(sheet, 0), Show("1"));
    EXPECT_EQ(Cell(sheet, 12), Show("2"));
    EXPECT_TRUE(Item("@STAT", "G_CND").empty());
}

TEST_F(StatGraphSettings, GraphWorkListsOfOneGraphOrAll)
{
    // Creates one-element lists in file 255. An ASSERT in the lambda returns from the lambda only.
    const auto make = [](std::initializer_list<int> numbers) {
        for (int n : numbers) ASSERT_EQ(ListCreate(255, n, 1), 0);
    };
    make({0, 20, 30, 31, 32, 33});
    // A user's list with the same number as the graph; it lies in file 0 and has to survive both
    // deletions.
    ASSERT_EQ(ListCreate(0, 3, 1), 0);
    // For graph 3 this removes lists 0 and 30 to 32 but leaves 20 and 33. A deleted list is
    // recognised by its size 0.
    DeleteGraphWorkLists(3);
    for (int n : {0, 30, 31, 32}) EXPECT_EQ(ListGetSize(255, n), 0) << "STAT" << n;
    for (int n : {20, 33}) EXPECT_EQ(ListGetSize(255, n), 1) << "STAT" << n;

    // List 20 is still there from the first round, so it isn't created again.
    make({0, 1, 2, 10, 11, 12, 21, 22, 30});
    DeleteStatGraphWorkLists();
    for (int n : {0, 1, 2, 10, 11, 12, 20, 21, 22, 30}) EXPECT_EQ(ListGetSize(255, n), 0) << "STAT" << n;
    // List 33 lies outside the set that the full deletion clears.
    EXPECT_EQ(ListGetSize(255, 33), 1);
    EXPECT_EQ(ListGetSize(0, 3), 1) << "a user's list went";
}

} // namespace

}  // namespace stat_graph_settings_test
