// The whole-number test, the step check of Seq( and the frequency-count carrier.
#include <gtest/gtest.h>

#include "../numbers/ListArrays.h"
#include "calcsys/numbers/FreqCounts.h"

namespace freq_counts_test {

namespace {

// Small tables of texts are turned into cells and passed to the helpers, covering accepted and
// refused input, where a refusal shows as an error value, as code 3 or as 0 depending on the
// helper.
TEST(FreqCounts, CheckStepDirection)
{
    struct Case {
        const char *start, *end, *step;
        const char* want; // "" accepted, else the error
    };
    const Case cases[] = {
        {"1", "10", "2", ""},       {"10", "1", "-1", ""},      {"3", "3", "1", ""},
        {"3", "3", "-1", ""},       {"1", "10", "-1", "ERR 3"}, {"10", "1", "1", "ERR 3"},
        {"3", "3", "0", "ERR 3"},   {"1,1", "10", "1", "ERR 3"}, {"1", "10", "0", "ERR 3"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.start) + " " + k.end + " " + k.step);
        const complex_bcd s = Value(k.start), e = Value(k.end), d = Value(k.step);
        // The result cell starts as 0 and is read only for a refused step, where it must hold the
        // error value.
        complex_bcd r = Value("0");
        const int ok = CheckStepDirection(&r, &s, &e, &d);
        EXPECT_EQ(ok, *k.want == 0 ? 1 : 0);
        if (*k.want != 0) {
            EXPECT_EQ(Show(r.re), k.want);
        }
    }
}

TEST(FreqCounts, CountsAndTotal)
{
    // The counts include 65535, the largest accepted here, and add up to 65836, which needs more
    // than 16 bits; hence the 32-bit total.
    const std::vector<oneside_bcd> source = {Num("300"), Num("0"), Num("65535"), Num("1")};
    std::vector<oneside_bcd> copy(source.size());
    std::uint32_t total = 0;
    ASSERT_EQ(FreqListToCounts(source.data(), copy.data(), 4, &total), 0);
    EXPECT_EQ(total, 300u + 65535u + 1u);
    EXPECT_EQ(GetFreqCount(&copy[0]), 300);
    EXPECT_EQ(GetFreqCount(&copy[1]), 0);
    EXPECT_EQ(GetFreqCount(&copy[2]), 65535);
    for (const char* refused : {"0.5", "-1", "70000", "1E5", "2.5"}) {
        const oneside_bcd bad = Num(refused);
        EXPECT_EQ(FreqListToCounts(&bad, copy.data(), 1, &total), 3) << refused;
    }
    // An empty list is refused with the same code as a bad frequency.
    EXPECT_EQ(FreqListToCounts(source.data(), copy.data(), 0, &total), 3);
    {
        // The same list that passed above now returns 1, so the code comes from the Break key and
        // not from the data.
        BreakKey key;
        EXPECT_EQ(FreqListToCounts(source.data(), copy.data(), 4, &total), 1);
    }
}

TEST(FreqCounts, IsRealInteger)
{
    // 1E10 passes although it is far too large for a frequency count: this test has no such upper
    // limit.
    for (const char* yes : {"3", "-7", "0", "1E10"}) {
        const complex_bcd v = Value(yes);
        EXPECT_EQ(IsRealInteger(&v), 1) << yes;
    }
    for (const char* no : {"2.5", "1,1", "1a2"}) {
        const complex_bcd v = Value(no);
        EXPECT_EQ(IsRealInteger(&v), 0) << no;
    }
}

} // namespace

}  // namespace freq_counts_test
