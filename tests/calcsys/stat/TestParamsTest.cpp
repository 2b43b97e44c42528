// The shared parameter record of the test screens: its defaults, the item
// "STATap" read back only when whole and sound, entered and computed values
// stored through the kind and result-id rows, and the rounding of shown
// results.
#include "../memory/McsMemoryTest.h"
#include "../numbers/RealCells.h"

#include "calcsys/stat/TestInputTables.h"
#include "calcsys/stat/TestParams.h"

#include <cstddef>
#include <cstring>
#include <set>
#include <vector>

namespace test_params_test {

namespace {

// Checks the 312-byte test record by comparing bytes, because a stray write beside the intended
// cell would not show in a single field. Defaults() builds a starting record, a test changes it
// and passes it to the load, save or store functions, and Stored() reads the saved item back for
// comparison. The record begins with 36 bytes of 16-bit fields, followed by 12-byte number cells;
// the offset checks and table tests rest on this layout. Tests that loop delete the item first, so
// that a save from an earlier pass cannot pass for a new one.
constexpr const char* kDir = "@STAT";
constexpr const char* kItem = "STATap";

// Reads a cell by its byte offset, so table-driven tests can name a field with offsetof. The
// offset must be the start of a cell, that is 36 plus a multiple of 12; nothing here checks it.
const oneside_bcd& CellAt(const StatTestParams& r, int offset)
{
    return *reinterpret_cast<const oneside_bcd*>(reinterpret_cast<const std::uint8_t*>(&r) + offset);
}

class TestParams : public McsMemoryTest {
protected:
    // Fills the record with 0x5A before initialising it, so that a field InitStatTestParams leaves
    // unset shows up as junk instead of passing as a zero default.
    static StatTestParams Defaults()
    {
        StatTestParams r;
        std::memset(&r, 0x5A, sizeof r);
        InitStatTestParams(&r);
        return r;
    }

    // Returns a copy of the item's bytes, or an empty vector when the lookup fails. Tests use the
    // empty result as proof that nothing was saved.
    static std::vector<std::uint8_t> ItemBytes()
    {
        std::uint32_t size = 0;
        std::uint8_t* data = nullptr;
        if (McsPointerByName(kDir, kItem, &size, &data) != MCS_OK) return {};
        return {data, data + size};
    }

    // Reads the saved item as a record. On a wrong size the expectation fails and a zeroed record
    // comes back, so nothing is copied past the end of a short item.
    static StatTestParams Stored()
    {
        StatTestParams r{};
        const auto bytes = ItemBytes();
        // EXPECT rather than ASSERT, since a fatal assertion can only be used in a function
        // returning void.
        EXPECT_EQ(bytes.size(), sizeof r);
        if (bytes.size() == sizeof r) std::memcpy(&r, bytes.data(), sizeof r);
        return r;
    }
};

TEST_F(TestParams, DefaultsAreTheFirstScreensValues)
{
    const StatTestParams r = Defaults();
    EXPECT_EQ(Show(r.cLevel), Show("0.95"));
    EXPECT_EQ(Show(r.sigma), Show("1"));
    EXPECT_EQ(Show(r.sigma2), Show("1"));
    EXPECT_EQ(Show(r.sx), Show("1"));
    EXPECT_EQ(Show(r.sx2), Show("1"));
    // These 18 cells and the five checked above make 23, which is every cell of the record: (312 -
    // 36) / 12 = 23.
    for (const oneside_bcd* c : {&r.mu, &r.mu0, &r.p0, &r.xbar, &r.xbar2, &r.n, &r.n2, &r.x, &r.x2, &r.spare, &r.p,
                                 &r.lower, &r.upper, &r.area, &r.df, &r.numDf, &r.denDf, &r.numTrial})
        EXPECT_EQ(Show(*c), Show("0"));
    EXPECT_EQ(r.data, 1);        // List
    EXPECT_EQ(r.condition, 0);
    EXPECT_EQ(r.itemCount, 1);
    EXPECT_EQ(r.pooled, 0);
    EXPECT_EQ(r.dependent, 2);
    EXPECT_EQ(r.list, 1);
    EXPECT_EQ(r.list2, 2);
    EXPECT_EQ(r.factorA, 1);
    EXPECT_EQ(r.factorB, 2);
    EXPECT_EQ(r.freq, 0);        // Freq 1
    EXPECT_EQ(r.freq2, 0);
    EXPECT_EQ(r.observed, 1);    // Mat A
    EXPECT_EQ(r.expected, 2);    // Mat B
    EXPECT_EQ(r.howMany, 1);
    EXPECT_EQ(r.tail, -1);       // Left
    EXPECT_EQ(r.saveRes, 0);     // None
}

TEST_F(TestParams, SavedRecordLoadsBackAfterAMissingOne)
{
    StatTestParams r{};
    // With no item in memory, loading reports 4, the same code as for a damaged item.
    EXPECT_EQ(LoadStatTestParams(&r), 4);
    r = Defaults();
    r.command = 53;
    r.graphValid = 1;
    EXPECT_EQ(SaveStatTestParams(&r), 0);
    // The second save carries a different list number, so the comparison below proves that the
    // existing item was replaced and not merely left in place.
    r.list = 7;
    EXPECT_EQ(SaveStatTestParams(&r), 0); // over the existing item
    StatTestParams back;
    std::memset(&back, 0, sizeof back);
    ASSERT_EQ(LoadStatTestParams(&back), 0);
    // Compares the whole record, so command and graphValid must survive the round trip as well as
    // the entered values.
    EXPECT_EQ(std::memcmp(&back, &r, sizeof r), 0);
    // Pins the stored size. Adding or resizing a field changes the item format, and items of the
    // old size are then refused on loading.
    EXPECT_EQ(ItemBytes().size(), 312u);
}

TEST_F(TestParams, WrongSizedItemIsDamaged)
{
    // The sizes lie one 4-byte step on either side of 312, and far from it in both directions.
    for (const std::uint32_t size : {4u, 308u, 316u, 400u}) {
        const std::vector<std::uint8_t> bytes(size, 0);
        // The item of the previous pass would stand in the way of the create. On the first pass
        // there is nothing to delete, so the result is not checked.
        McsDeleteByName(kDir, kItem);
        ASSERT_EQ(McsCreateByName(kDir, kItem, size, bytes.data()), MCS_OK);
        StatTestParams r = Defaults();
        // 9 differs from the default list 1, so both a copied item and a reset to defaults would
        // be noticed.
        r.list = 9;
        EXPECT_EQ(LoadStatTestParams(&r), 4) << size;
        EXPECT_EQ(r.list, 9) << "a refused item leaves the record alone";
    }
    McsDeleteByName(kDir, kItem);
}

// One 16-bit field set to one value, with the code that loading must then return: 0 for accepted,
// 4 for refused.
struct DamageCase {
    // Byte offset of a 16-bit field; the test writes exactly two bytes there.
    std::size_t offset;
    std::int16_t value;
    int load;
};

// Fields that name an item to write or a table row: out of range is damage.
const DamageCase kDamage[] = {
    {offsetof(StatTestParams, observed), 0, 4},   {offsetof(StatTestParams, observed), 27, 4},
    {offsetof(StatTestParams, observed), 26, 0},  {offsetof(StatTestParams, expected), 0, 4},
    {offsetof(StatTestParams, expected), 31, 4},  {offsetof(StatTestParams, expected), 41, 4},
    {offsetof(StatTestParams, expected), 1, 0},   {offsetof(StatTestParams, saveRes), -1, 4},
    {offsetof(StatTestParams, saveRes), 27, 4},   {offsetof(StatTestParams, saveRes), 26, 0},
    {offsetof(StatTestParams, howMany), 0, 4},    {offsetof(StatTestParams, howMany), 3, 4},
    {offsetof(StatTestParams, howMany), 2, 0},
    // Read tolerantly by their users: never damage.
    {offsetof(StatTestParams, condition), 5, 0},  {offsetof(StatTestParams, list), 99, 0},
    {offsetof(StatTestParams, data), 7, 0},       {offsetof(StatTestParams, tail), 9, 0},
};

TEST_F(TestParams, OutOfRangeItemFieldsAreDamage)
{
    // The table probes both sides of each limit. For example, saveRes 26 loads and 27 does not,
    // while howMany accepts 2 and refuses 0 and 3.
    for (const DamageCase& c : kDamage) {
        StatTestParams r = Defaults();
        std::memcpy(reinterpret_cast<std::uint8_t*>(&r) + c.offset, &c.value, 2);
        // Saving succeeds even with an out-of-range field; the range check belongs to loading.
        ASSERT_EQ(SaveStatTestParams(&r), 0);
        StatTestParams back = Defaults();
        EXPECT_EQ(LoadStatTestParams(&back), c.load) << c.offset << " = " << c.value;
    }
}

TEST_F(TestParams, KindRowsCoverEveryKindAndStoreInsideTheRecord)
{
    std::set<int> kinds;
    for (int i = 0; i < kTestItemKindCount; ++i) {
        const TestItemKindRow& row = kTestItemKinds[i];
        // insert() reports false for a kind already in the set, so a duplicated row fails here.
        EXPECT_TRUE(kinds.insert(row.kind).second) << row.kind;
        // Compares addresses: the lookup must return the table's own row, not another one with the
        // same kind.
        EXPECT_EQ(FindTestItemKind(row.kind), &row);
        if (row.form == kTestValueNumber) {
            // A value cell of the record, or no storage at all (16, 32).
            if (row.offset < 0) {
                EXPECT_TRUE(row.kind == 16 || row.kind == 32) << row.kind;
            } else {
                EXPECT_GE(row.offset, 36) << row.kind;
                // Only a cell boundary passes: offset 48 gives 12 % 12 = 0, while 50 gives 14 % 12
                // = 2 and would straddle two cells.
                EXPECT_EQ((row.offset - 36) % 12, 0) << row.kind;
                // The last cell that fits starts at 300, because 300 + 12 = 312.
                EXPECT_LE(row.offset + 12, 312) << row.kind;
            }
        } else if (row.offset >= 0) {
            // Rows that are not numbers store into the 16-bit fields ahead of the cells, so their
            // offsets are even and at most 34.
            EXPECT_LT(row.offset, 36) << row.kind;
            EXPECT_EQ(row.offset % 2, 0) << row.kind;
        }
        // A suffix text goes with condition rows and with no other form, in both directions.
        EXPECT_EQ(row.form == kTestValueCondition, row.suffix != nullptr) << row.kind;
    }
    for (int kind = 1; kind <= 65; ++kind) {
        // 42 and 46 to 48 are gaps in the numbering, which leaves 61 kinds between 1 and 65.
        const bool missing = kind == 42 || (kind >= 46 && kind <= 48);
        EXPECT_EQ(FindTestItemKind(kind) == nullptr, missing) << kind;
    }
    EXPECT_EQ(FindTestItemKind(0), nullptr);
    EXPECT_EQ(FindTestItemKind(66), nullptr);
}

// An input kind and the cell its value must reach. Several kinds may share one cell, as 13 and 14
// do with x.
struct InputCase {
    int kind;
    // Zero can serve as the marker for no storage because number cells start at 36.
    std::size_t offset; // 0: stores nothing
};

const InputCase kInputs[] = {
    {2, offsetof(StatTestParams, p0)},       {3, offsetof(StatTestParams, p)},
    {4, offsetof(StatTestParams, numTrial)}, {5, offsetof(StatTestParams, lower)},
    {6, offsetof(StatTestParams, upper)},    {7, offsetof(StatTestParams, numDf)},
    {8, offsetof(StatTestParams, denDf)},    {9, offsetof(StatTestParams, df)},
    {10, offsetof(StatTestParams, area)},    {11, offsetof(StatTestParams, cLevel)},
    {13, offsetof(StatTestParams, x)},       {14, offsetof(StatTestParams, x)},
    {15, offsetof(StatTestParams, x2)},      {17, offsetof(StatTestParams, n)},
    {18, offsetof(StatTestParams, n)},       {19, offsetof(StatTestParams, n2)},
    {20, offsetof(StatTestParams, sigma)},   {21, offsetof(StatTestParams, sigma)},
    {22, offsetof(StatTestParams, sigma2)},  {23, offsetof(StatTestParams, xbar)},
    {24, offsetof(StatTestParams, xbar)},    {25, offsetof(StatTestParams, xbar2)},
    {43, offsetof(StatTestParams, sx)},      {44, offsetof(StatTestParams, sx)},
    {45, offsetof(StatTestParams, sx2)},     {53, offsetof(StatTestParams, mu0)},
    {54, offsetof(StatTestParams, mu)},      {55, offsetof(StatTestParams, mu)},
    {56, offsetof(StatTestParams, spare)},   {1, 0},
    {12, 0},                                 {16, 0},
    {29, 0},                                 {34, 0},
    {61, 0},                                 {62, 0},
    {42, 0},                                 {99, 0},
};

TEST_F(TestParams, EnteredValueGoesToItsKindsCellAndIsSaved)
{
    // No default equals -12.5, so a store into any cell is visible.
    const oneside_bcd v = Num("-12.5");
    for (const InputCase& c : kInputs) {
        McsDeleteByName(kDir, kItem);
        StatTestParams r = Defaults();
        // Set beforehand so that the test can see a stored value clear it, and an ignored kind
        // leave it at 1.
        r.graphValid = 1;
        const StatTestParams before = r;
        StoreTestInput(&r, c.kind, &v);
        if (c.offset == 0) {
            EXPECT_EQ(std::memcmp(&r, &before, sizeof r), 0) << c.kind;
            EXPECT_TRUE(ItemBytes().empty()) << c.kind;
            continue;
        }
        EXPECT_EQ(Show(CellAt(r, int(c.offset))), Show(v)) << c.kind;
        EXPECT_EQ(r.graphValid, 0) << c.kind;
        // Builds the expected record from the untouched one, changing just the cell and the flag.
        // Comparing all bytes then catches a write into a neighbouring cell.
        StatTestParams expected = before;
        std::memcpy(reinterpret_cast<std::uint8_t*>(&expected) + c.offset, v.b, 12);
        expected.graphValid = 0;
        EXPECT_EQ(std::memcmp(&r, &expected, sizeof r), 0) << c.kind << ": only its cell changes";
        const StatTestParams saved = Stored();
        EXPECT_EQ(std::memcmp(&saved, &r, sizeof r), 0) << c.kind;
    }
}

TEST_F(TestParams, ComputedValuesFlowBackByResultId)
{
    struct Flow {
        int id;
        std::size_t offset;
    };
    const Flow flows[] = {{6, offsetof(StatTestParams, xbar)},  {7, offsetof(StatTestParams, xbar)},
                          {8, offsetof(StatTestParams, xbar2)}, {9, offsetof(StatTestParams, sx)},
                          {10, offsetof(StatTestParams, sx)},   {11, offsetof(StatTestParams, sx2)},
                          {12, offsetof(StatTestParams, n)},    {13, offsetof(StatTestParams, n)},
                          {14, offsetof(StatTestParams, n2)},   {21, offsetof(StatTestParams, df)}};
    const oneside_bcd v = Num("3.25");
    // The ids run one past the table at both ends, 0 and 40, which must leave the record unchanged
    // like the other ids without a flow.
    for (int id = 0; id <= 40; ++id) {
        McsDeleteByName(kDir, kItem);
        StatTestParams r = Defaults();
        const StatTestParams before = r;
        StoreTestResults(&v, &r, id);
        StatTestParams expected = before;
        // An id absent from flows leaves the expected record equal to the one before the call.
        for (const Flow& f : flows)
            if (f.id == id) std::memcpy(reinterpret_cast<std::uint8_t*>(&expected) + f.offset, v.b, 12);
        EXPECT_EQ(std::memcmp(&r, &expected, sizeof r), 0) << id;
        const StatTestParams saved = Stored(); // saved also when the id stores nothing
        EXPECT_EQ(std::memcmp(&saved, &r, sizeof r), 0) << id;
    }
}

TEST_F(TestParams, ResultRowsCoverEveryId)
{
    for (int id = 1; id <= 39; ++id) {
        const TestResultIdRow* row = FindTestResultId(id);
        // Fatal, because the row is dereferenced right below.
        ASSERT_NE(row, nullptr) << id;
        const bool condition = id == 1 || id == 2 || id == 3 || id == 22 || id == 25 || id == 32;
        EXPECT_EQ(row->condition, condition) << id;
        EXPECT_NE(row->label[0], '\0') << id;
    }
    EXPECT_EQ(FindTestResultId(0), nullptr);
    EXPECT_EQ(FindTestResultId(40), nullptr);
    EXPECT_EQ(kTestResultIdCount, 39);
}

// An input number and the text whose cell must display the same as the rounded result.
struct RoundCase {
    const char* value;
    const char* shown;
};

// Ten significant-digit argument (nine digits kept) for exponents -2..5, six
// (five kept) otherwise; one less for a negative value.
const RoundCase kRounding[] = {
    {"1234567.891234", "1234600"},        {"-1234567.891234", "-1235000"},
    {"123456.7891234", "123456.789"},     {"-123456.7891234", "-123456.79"},
    {"0.0123456789012", "0.0123456789"}, {"-0.0123456789012", "-0.012345679"},
    {"0.00123456789012", "0.0012346"},    {"-0.00123456789012", "-0.001235"},
    {"1.5", "1.5"},                       {"0", "0"},
    {"9.99999999999E99", "9.99999999999E99"}, // rounds past the largest value: shown unrounded
};

TEST_F(TestParams, ResultsAreRoundedForDisplay)
{
    // For 1234567.891234 the exponent is 6, so five digits stay and 1234600 is shown. The negative
    // value keeps four and gives -1235000.
    for (const RoundCase& c : kRounding) {
        const oneside_bcd v = Num(c.value);
        oneside_bcd out = Scratch();
        // The function returns its output pointer, so a call can be used directly as an argument.
        EXPECT_EQ(RoundTestResult(&v, &out), &out);
        EXPECT_EQ(Show(out), Show(c.shown)) << c.value;
    }
    const oneside_bcd error = ErrorCell(3);
    oneside_bcd out = Scratch();
    RoundTestResult(&error, &out);
    // An error value must pass through with all twelve bytes intact, as rounding it like a number
    // would destroy its code.
    EXPECT_EQ(std::memcmp(out.b, error.b, 12), 0);
}

} // namespace

} // namespace test_params_test
