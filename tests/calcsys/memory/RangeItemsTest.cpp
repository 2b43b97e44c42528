// Table range, recursion ranges and solver bounds.
#include "McsMemoryTest.h"

#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/RangeItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/NumberText.h"

#include <gtest/gtest.h>

#include <cstring>

namespace range_items_test {

namespace {

// The result is copied out through the returned pointer while the local cell still exists.
oneside_bcd Val(const char* text)
{
    oneside_bcd cell{};
    return *TextToValue(text, &cell);
}

// The cast limits n to the 16-bit range, -32768 to 32767.
oneside_bcd Int(int n)
{
    oneside_bcd cell{};
    return *IntToValue(std::int16_t(n), &cell);
}

// The location of a value that lives to the end of the full expression.
const oneside_bcd* P(const oneside_bcd& v) { return &v; }

// Compares the stored bytes, not the numeric values, so expected values are made by the same
// conversions that the items' values come from.
bool Same(const oneside_bcd& a, const oneside_bcd& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class RangeItemsTest : public McsMemoryTest {};

TEST_F(RangeItemsTest, TableRangeRoundTripDropsTheGraphTable)
{
    range r{};
    // Nothing has stored a table range yet, so reading it fails; unlike the recursion ranges
    // below, it is not made by a read.
    EXPECT_NE(TableRangeGet(&r), 0);
    ASSERT_EQ(TableRangeSetDefault(), 0);
    ASSERT_EQ(TableRangeGet(&r), 0);
    EXPECT_TRUE(Same(r.start, Int(1)));
    EXPECT_TRUE(Same(r.end, Int(5)));
    EXPECT_TRUE(Same(r.step, Int(1)));

    // Gives `TableRangeSet` a graph table to delete and a nonzero mode to reset; both effects are
    // checked at the end.
    ASSERT_EQ(MatCreate(kGraphTableMatrix, 2, 2), 0);
    ASSERT_EQ(GrpModeSet(5), 0);
    const range set{Val("-2.5"), Val("10"), Val("0.5")};
    ASSERT_EQ(TableRangeSet(&set), 0);
    ASSERT_EQ(TableRangeGet(&r), 0);
    EXPECT_EQ(std::memcmp(&r, &set, sizeof r), 0);
    int rows = 0, columns = 0;
    EXPECT_NE(MatGetSize(kGraphTableMatrix, &rows, &columns), 0);
    EXPECT_EQ(GrpModeGet(), 0);
}

TEST_F(RangeItemsTest, KeptRangeIsMadeWithItsDefaults)
{
    struct Case {
        int code;
        int value;
    };
    // Codes 1 and 14 are the two ends of the kept range. Of the four codes tried, only code 2 has
    // a default other than zero.
    const Case cases[] = {{1, 0}, {2, 5}, {3, 0}, {14, 0}};
    for (const Case c : cases) {
        // Memory is emptied for each case, so it is the read itself that has to make the item.
        ASSERT_EQ(McsInitialize(), MCS_OK);
        // 99 is none of the defaults, so a read that returned 0 without writing the value would
        // show.
        oneside_bcd v = Val("99");
        ASSERT_EQ(RecRgGetField(c.code, &v), 0) << c.code;
        EXPECT_TRUE(Same(v, Int(c.value))) << c.code;
        std::uint32_t size = 0;
        ASSERT_EQ(McsSelectByName("@RECUR", "RECRG", &size), MCS_OK);
        EXPECT_EQ(size, kRecurRangeSize);
    }
}

TEST_F(RangeItemsTest, FieldsRoundTripByCode)
{
    // Every field of both items, each written value read back, the others kept.
    for (int field = 0; field < kRecurRangeFields; ++field) {
        // Kept codes count from 1 and work codes from `kRecurWorkFirst`. Field 3 is thus kept code
        // 4, holding 103, and work code `kRecurWorkFirst` + 3, holding 203.
        const int kept = 1 + field;
        const int work = kRecurWorkFirst + field;
        ASSERT_EQ(RecRgSetField(kept, P(Int(100 + field))), 0);
        ASSERT_EQ(RecRwSetField(work, P(Int(200 + field))), 0);
    }
    // Reading starts only after all the writes, so a write that spilled into a neighbouring field,
    // or into the other item, shows up as a wrong number.
    for (int field = 0; field < kRecurRangeFields; ++field) {
        oneside_bcd v{};
        ASSERT_EQ(RecRgGetField(1 + field, &v), 0);
        EXPECT_TRUE(Same(v, Int(100 + field))) << field;
        ASSERT_EQ(RecRwGetField(kRecurWorkFirst + field, &v), 0);
        EXPECT_TRUE(Same(v, Int(200 + field))) << field;
    }
    // Codes that address no field.
    oneside_bcd v = Val("7");
    // 0 and 15 lie just outside the kept codes 1 to 14; 0x10F lies just below the work codes.
    for (int code : {0, 15, -1, 0x10F}) {
        EXPECT_EQ(RecRgGetField(code, &v), kRangeBadCode) << code;
        EXPECT_NE(RecRgSetField(code, &v), 0) << code;
    }
    for (int code : {0x10F, 0x11E, 1}) {
        EXPECT_EQ(RecRwGetField(code, &v), kRangeBadCode) << code;
        EXPECT_NE(RecRwSetField(code, &v), 0) << code;
    }
    // The refused reads must not have touched the caller's value.
    EXPECT_TRUE(Same(v, Val("7")));
}

TEST_F(RangeItemsTest, SetOnAMissingItemStartsFromTheDefaults)
{
    // Writing code 4 makes the whole item, so code 2 then reads its default 5 and not zero.
    ASSERT_EQ(RecRgSetField(4, P(Int(9))), 0);
    oneside_bcd v{};
    ASSERT_EQ(RecRgGetField(2, &v), 0);
    EXPECT_TRUE(Same(v, Int(5)));
    ASSERT_EQ(RecRgGetField(4, &v), 0);
    EXPECT_TRUE(Same(v, Int(9)));
    // The work item is removed first, so that the write to 0x111 has to create it; its neighbour
    // 0x110 then reads 0.
    RecRwDelete();
    ASSERT_EQ(RecRwSetField(0x111, P(Int(3))), 0);
    ASSERT_EQ(RecRwGetField(0x110, &v), 0);
    EXPECT_TRUE(Same(v, Int(0)));
}

TEST_F(RangeItemsTest, WorkCodesFollowTheRecursionType)
{
    // Types 3 and 4 use every work field types 1 and 2 use, and type 0's.
    const int codes[] = {0x110, 0x111, 0x112, 0x113, 0x114, 0x115, 0x116,
                         0x117, 0x118, 0x119, 0x11A, 0x11B, 0x11C, 0x11D, 0x11E};
    // One row for each recursion type, one column for each entry of `codes`; '1' means the read is
    // allowed. In the row of type 1, columns 0, 3, 6 and 9 to 13 are set: 0x110, 0x113, 0x116 and
    // 0x119 to 0x11D. The last column, 0x11E, addresses no field and is refused for each type.
    const char* allowed[5] = {
        // 0x110 ... 0x11E
        "000000000111110",
        "100100100111110",
        "100100100111110",
        "110110110111110",
        "110110110111110",
    };
    for (int type = 0; type < 5; ++type) {
        SetupSetByte(SETUP_RECUR_TYPE, std::uint8_t(type));
        for (int i = 0; i < 15; ++i) {
            const bool ok = allowed[type][i] == '1';
            oneside_bcd v = Val("42");
            const int rc = RecurRangeGet(codes[i], &v);
            EXPECT_EQ(rc, ok ? 0 : kRangeRefused) << "type " << type << " code " << std::hex << codes[i];
            // A refused read leaves the caller's value as it was.
            if (!ok) {
                EXPECT_TRUE(Same(v, Val("42")));
            }
        }
    }
    // The kept fields are there for every type.
    SetupSetByte(SETUP_RECUR_TYPE, 0);
    oneside_bcd v{};
    EXPECT_EQ(RecurRangeGet(2, &v), 0);
    EXPECT_TRUE(Same(v, Int(5)));
    // A bad kept code is reported as `kRangeFailed` here, while `RecRgGetField` itself answers
    // `kRangeBadCode`.
    EXPECT_EQ(RecurRangeGet(15, &v), kRangeFailed);
    // 0x111 is a real field, but type 1 does not use it, so the read is refused.
    SetupSetByte(SETUP_RECUR_TYPE, 1);
    EXPECT_EQ(RecurRangeGet(0x111, &v), kRangeRefused);
}

TEST_F(RangeItemsTest, RangeSetWritesTheItemOfTheCode)
{
    // Written through the common entry point and read back through each item's own getter, which
    // shows that the code picked the right item.
    ASSERT_EQ(RecurRangeSet(3, P(Int(8))), 0);
    ASSERT_EQ(RecurRangeSet(0x11A, P(Int(6))), 0);
    oneside_bcd v{};
    ASSERT_EQ(RecRgGetField(3, &v), 0);
    EXPECT_TRUE(Same(v, Int(8)));
    ASSERT_EQ(RecRwGetField(0x11A, &v), 0);
    EXPECT_TRUE(Same(v, Int(6)));
    // Codes without a field fail on writing; 0x11E gives `kRangeFailed` here, whereas reading it
    // gives `kRangeRefused`.
    EXPECT_EQ(RecurRangeSet(0x11E, &v), kRangeFailed);
    EXPECT_EQ(RecurRangeSet(0, &v), kRangeFailed);
}

TEST_F(RangeItemsTest, SolverBounds)
{
    oneside_bcd lower{}, upper{};
    // With no bounds stored yet, the read gives the defaults.
    ASSERT_EQ(EqSolveLimitGet(&lower, &upper), 0);
    EXPECT_TRUE(Same(lower, Val("-9E99")));
    EXPECT_TRUE(Same(upper, Val("9E99")));
    // The first argument picks the bound: 1 the upper, 0 the lower. The other one keeps its value.
    ASSERT_EQ(EqSolveLimitSet(1, P(Int(12))), 0);
    ASSERT_EQ(EqSolveLimitGet(&lower, &upper), 0);
    EXPECT_TRUE(Same(lower, Val("-9E99")));
    EXPECT_TRUE(Same(upper, Int(12)));
    oneside_bcd error{};
    MakeErrorValue(kErrMath, &error);
    // An error value is not stored: its code comes back as the result, and the lower bound stays
    // at its default.
    EXPECT_EQ(EqSolveLimitSet(0, &error), int(kErrMath));
    ASSERT_EQ(EqSolveLimitGet(&lower, &upper), 0);
    EXPECT_TRUE(Same(lower, Val("-9E99")));
}

} // namespace

}  // namespace range_items_test
