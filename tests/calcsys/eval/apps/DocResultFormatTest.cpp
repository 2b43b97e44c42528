// Which result values count as holding a fraction.
#include "calcsys/eval/apps/DocResultFormat.h"
#include "tests/calcsys/numbers/ListArrays.h"
#include "tests/calcsys/numbers/RealCells.h"

#include <gtest/gtest.h>

namespace doc_result_format_test {

namespace {

TEST(DocResultFormatTest, FractionsAreFoundInNumbersAndElements)
{
    // Counted before the table is built, because the lists and matrices in it take heap slots. The
    // equal count at the end shows that the check leaves nothing behind and that each case was
    // released.
    const int slotsBefore = UsedHeapSlots();
    // In the value texts "a" separates numerator and denominator, and a comma separates the real
    // and imaginary parts: "2,1a3" is 2 + (1/3)i. One fraction in either part of any element is
    // enough for 1.
    const struct {
        complex_bcd value;
        int want;
        const char* what;
    } cases[] = {
        {Value("1a2"), 1, "a fraction"},
        {Value("0.5"), 0, "a decimal"},
        {Value("2,1a3"), 1, "a fractional imaginary part"},
        {Value("1a3,2"), 1, "a fractional real part of a complex number"},
        {Value("2,3"), 0, "a decimal complex number"},
        {HeapList({"1", "2", "3a4"}), 1, "a list with a fraction last"},
        {HeapList({"1", "2.5"}), 0, "a list of decimals"},
        {HeapList({"1", "2"}, true), 0, "a complex list of decimals"},
        {HeapList({"1", "2,1a3"}), 1, "a complex list with a fractional imaginary part"},
        {HeapMatrix(1, 2, {"1,2", "3,4a7"}), 1, "a complex matrix with a fractional imaginary part"},
        {HeapMatrix(1, 2, {"1,2", "3,4"}), 0, "a complex matrix of decimals"},
        {HeapMatrix(2, 2, {"1", "2", "1a5", "4"}), 1, "a matrix with a fraction"},
        {HeapMatrix(1, 2, {"1", "2"}), 0, "a matrix of decimals"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ValueHasFraction(&c.value), c.want) << c.what;
        // Released only after the check, which has to read the elements of a list or matrix.
        ValueReleaseTemp(&c.value);
    }
    // An error in the real part is not a fraction. This value is built in place without heap
    // storage, so it needs no release.
    complex_bcd error{};
    error.re = ErrorCell(3);
    EXPECT_EQ(ValueHasFraction(&error), 0);
    EXPECT_EQ(UsedHeapSlots(), slotsBefore);
}

} // namespace

} // namespace doc_result_format_test
