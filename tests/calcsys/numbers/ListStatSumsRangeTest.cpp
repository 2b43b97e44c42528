// The one-variable figures of lists at the ends of the number range: the
// standard deviations exist where the squares of the deviations do not
// (below 1E-99 or above 9.99E99), and a sum of squares beyond the range is
// its own Ma ERROR without taking the deviations with it, nor a sum of the
// elements past the range the mean.
#include "ListArrays.h"

#include "calcsys/numbers/ListStatSums.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace list_stat_sums_range_test {

namespace {

using Texts = std::vector<std::string>;

class ListStatSumsRange : public HeapArraysTest {
protected:
    // n, mean, Σx, Σx², σn and σn-1 as Show texts ("ERR n" for an error).
    static Texts Figures(const Texts& data, const Texts& freq = {})
    {
        const complex_bcd list = HeapList(data);
        const complex_bcd weights = freq.empty() ? complex_bcd{} : HeapList(freq);
        ListFigures f{};
        if (freq.empty())
            ListSums(&list, &f);
        else
            ListSumsWeighted(&list, &weights, &f);
        Release({&list});
        if (!freq.empty()) Release({&weights});
        Texts out;
        for (const oneside_bcd* c : {&f.n, &f.mean, &f.sumX, &f.sumX2, &f.sigma, &f.sample}) out.push_back(Show(*c));
        return out;
    }

    static Texts Want(const Texts& texts)
    {
        Texts out;
        for (const std::string& t : texts) out.push_back(t.rfind("ERR", 0) == 0 ? t : Expected({t})[0]);
        return out;
    }
};

} // namespace

// {1E-80, 3E-80} showed σn = 0: the squared deviations, 1E-160, are below the
// range. The sum of squares is below it as well and is 0, as 1E-80 squared is.
TEST_F(ListStatSumsRange, TinyDeviationsKeepTheirStandardDeviations)
{
    EXPECT_EQ(Figures({"1E-80", "3E-80"}), Want({"2", "2E-80", "4E-80", "0", "1E-80", "1.4142135623731E-80"}));
    EXPECT_EQ(Figures({"1E-80", "3E-80"}, {"1", "3"}),
              Want({"4", "2.5E-80", "1E-79", "0", "8.66025403784439E-81", "1E-80"}));
}

// {1E60, 3E60} left Σx², σn and σn-1 blank: Σx² = 1E121 is past 9.99E99 and
// stays Ma ERROR, the deviations are numbers.
TEST_F(ListStatSumsRange, HugeDataKeepTheirStandardDeviationsWhereTheSumOfSquaresLeavesTheRange)
{
    EXPECT_EQ(Figures({"1E60", "3E60"}), Want({"2", "2E60", "4E60", "ERR 3", "1E60", "1.4142135623731E60"}));
    EXPECT_EQ(Figures({"1E60", "3E60"}, {"1", "3"}),
              Want({"4", "2.5E60", "1E61", "ERR 3", "8.66025403784439E59", "1E60"}));
    // Squared deviations past the range themselves, and both deviations in it.
    EXPECT_EQ(Figures({"-5E99", "5E99"}), Want({"2", "0", "0", "ERR 3", "5E99", "7.07106781186548E99"}));
}

// {9E99, 9E99} gave every figure but n as Ma ERROR: Σx = 1.8E100 is past the
// range, the mean and the deviations are not.
TEST_F(ListStatSumsRange, TheMeanStaysWhereTheSumLeavesTheRange)
{
    EXPECT_EQ(Figures({"9E99", "9E99"}), Want({"2", "9E99", "ERR 3", "ERR 3", "0", "0"}));
    EXPECT_EQ(Figures({"5E99", "7E99"}, {"1", "1"}),
              Want({"2", "6E99", "ERR 3", "ERR 3", "1E99", "1.4142135623731E99"}));
    // A mean past the range itself (1.7E100): every figure but n is Ma ERROR.
    EXPECT_EQ(Figures({"9E99", "1E99"}, {"2", "-1"}), Want({"1", "ERR 3", "ERR 3", "ERR 3", "ERR 3", "ERR 3"}));
    // Elements over 1E99 summed as 5 x 3 - 5 x 3 + 1E-99 cancel to what is left of the last one:
    // the mean, 1/7, showed 0. The sum is taken exactly where the running one leaves the range.
    EXPECT_EQ(Figures({"5E99", "-5E99", "1"}, {"3", "3", "1"}),
              Want({"7", "0.142857142857143", "1", "ERR 3", "4.62910049886275E99", "5E99"}));
}

// A frequency total far from 1 takes the variance out of the range while the deviation is in it:
// {1E50, 1E-50} with frequencies {1E-60, 1E60} has a variance of 1E-20 and σn = 1E-10 (shown as
// 0). The sum of the squares over the frequency total is then taken as their roots. Σx² is
// 1E100 x 1E-60 + 1E-100 x 1E60 = 1E40, though 1E50 squared alone is past the range.
TEST_F(ListStatSumsRange, FrequenciesFarFromOneKeepTheStandardDeviations)
{
    EXPECT_EQ(Figures({"1E50", "1E-50"}, {"1E-60", "1E60"}), Want({"1E60", "1E-50", "1E10", "1E40", "1E-10", "1E-10"}));
}

// {1E20, 1E20, 1.00000000000001E20} showed σn = 0: the mean rounds to 1E20,
// the deviations from it were cleaned to 0 against the elements' size, and the
// squares of deviations from a rounded mean miss the square of its rounding.
// The deviations are taken as they are and the sum of squares is corrected by
// (Σd)²/n, weighted as well.
TEST_F(ListStatSumsRange, DeviationsFarBelowTheElementsAreKept)
{
    // The exponent and the first 10 digits of σn and σn-1.
    const auto shown = [](const Texts& texts) {
        Texts out;
        for (const std::string& t : texts) out.push_back(t.substr(0, 13));
        return out;
    };
    const Texts sigmas = shown(Want({"471404.520791032", "577350.269189626"}));
    for (const Texts& f : {Figures({"1E20", "1E20", "1.00000000000001E20"}),
                           Figures({"1E20", "1.00000000000001E20"}, {"2", "1"}),
                           Figures({"1.00000000000001E20", "1E20", "1E20"})}) {
        EXPECT_EQ(shown(Texts(f.begin() + 4, f.end())), sigmas);
    }
}

// x² leaves the range, or falls below it, before the frequency brings x²·f
// back: {1E60, 1} with frequencies {1E-30, 1} showed Σx² as Ma ERROR (it is
// 1E90), {0, 2E-70} with {1E60, 1E60} as 0 (it is 4E-80).
TEST_F(ListStatSumsRange, SquaresBroughtBackByTheirFrequencies)
{
    EXPECT_EQ(Figures({"1E60", "1"}, {"1E-30", "1"})[3], Want({"1E90"})[0]);
    EXPECT_EQ(Figures({"0", "2E-70"}, {"1E60", "1E60"})[3], Want({"4E-80"})[0]);
}

// The running sum leaves the range on its way to a sum in it: {5E99, -5E99, 1}
// three, three and once (Σx = 1) gave Ma ERROR in Σx and the mean.
TEST_F(ListStatSumsRange, SumsThatPassBeyondTheRangeOnTheirWay)
{
    const Texts weighted = Figures({"5E99", "-5E99", "1"}, {"3", "3", "1"});
    EXPECT_EQ(Texts(weighted.begin(), weighted.begin() + 3), Want({"7", "0.142857142857143", "1"}));
    const Texts plain = Figures({"5E99", "5E99", "-5E99", "-5E99", "1"});
    EXPECT_EQ(Texts(plain.begin(), plain.begin() + 3), Want({"5", "0.2", "1"}));
    EXPECT_EQ(Figures({"9E99", "9E99"})[2], "ERR 3");
}

} // namespace list_stat_sums_range_test
