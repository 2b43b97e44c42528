// The list and matrix commands (without Seq(): it comes with the evaluator),
// the statistics sums and the heap sorts: their edge cases, limits and Break.
#include <gtest/gtest.h>

#include <random>

#include "ListArrays.h"
#include "calcsys/numbers/HeapSorts.h"
#include "calcsys/numbers/ListCommands.h"
#include "calcsys/numbers/ListStatSums.h"
#include "calcsys/numbers/ValueLayer.h"

namespace list_commands_test {

namespace {

// These tests build temporary lists and matrices in the handle heap, pass their references to the
// list commands, statistics sums and heap sorts, and compare the answers as Show texts, where an
// error value reads "ERR n". The fixture compares the heap slots in use before and after a test,
// so each test has to release its operands as well as any result arrays. A result variable is
// therefore released before the next successful call writes a new reference over it. Break cases
// hold a BreakKey, whose destructor resets the key queue for what follows.
class ListCommands : public HeapArraysTest {};

// Drops the return code and reads the answer from r alone, so number and error cases share one
// comparison. It fits commands that answer with a single number: an array result would lose its
// only reference here.
std::string Result(int (*f)(const complex_bcd*, complex_bcd*), const complex_bcd& list)
{
    complex_bcd r{};
    f(&list, &r);
    return Show(r.re);
}

std::string Result(int (*f)(const complex_bcd*, const complex_bcd*, complex_bcd*), const complex_bcd& a,
                   const complex_bcd& b)
{
    complex_bcd r{};
    f(&a, &b, &r);
    return Show(r.re);
}

TEST_F(ListCommands, MeanAndMedian)
{
    const complex_bcd empty = HeapList({}), complex = HeapList({"1,1"});
    // Both commands have the same signature, so one loop checks that they agree on the error for
    // an empty list and for a complex element.
    for (auto f : {ListMean, ListMedian}) {
        EXPECT_EQ(Result(f, empty), "ERR 9");
        EXPECT_EQ(Result(f, complex), "ERR 25");
    }
    // An even count gives the mean of the two middle elements, (2 + 3) / 2 = 2.5. The second list
    // is unsorted on purpose: its median is 2, while the element stored in the middle is 1.
    const complex_bcd four = HeapList({"1", "2", "3", "4"}), three = HeapList({"3", "1", "2"});
    EXPECT_EQ(Result(ListMedian, four), Show("2.5"));
    EXPECT_EQ(Result(ListMedian, three), Show("2"));
    EXPECT_EQ(Result(ListMean, four), Show("2.5"));

    struct Weighted {
        std::vector<std::string> data, freq;
        const char* median;
    };
    // Frequencies repeat the elements: 1, 2, 3 with 1, 0, 2 stands for 1, 3, 3, whose middle is 3.
    // A fractional frequency and a total of 0 both give ERR 3, and lists of different lengths give
    // ERR 9.
    const Weighted cases[] = {
        {{"1", "2", "3"}, {"1", "0", "2"}, "3"},
        {{"1", "2"}, {"1", "1"}, "1.5"},
        {{"1", "2"}, {"0.5", "1"}, "ERR 3"},
        {{"1", "2"}, {"0", "0"}, "ERR 3"},
        {{"1", "2"}, {"1"}, "ERR 9"},
    };
    for (const Weighted& k : cases) {
        const complex_bcd x = HeapList(k.data), f = HeapList(k.freq);
        // Error texts are compared as they stand; numbers go through Show first, so that both
        // sides have the same display form.
        const std::string want = k.median[0] == 'E' ? k.median : Show(k.median);
        EXPECT_EQ(Result(ListMedianWeighted, x, f), want) << k.median;
        Release({&x, &f});
    }
    const complex_bcd x = HeapList({"1", "2"}), f = HeapList({"1", "3"});
    // (1 x 1 + 2 x 3) / (1 + 3) = 7 / 4 = 1.75.
    EXPECT_EQ(Result(ListMeanWeighted, x, f), Show("1.75"));
    {
        BreakKey key; // an interrupted sort is Break
        EXPECT_EQ(Result(ListMedian, four), "ERR 1");
        EXPECT_EQ(Result(ListMedianWeighted, x, f), "ERR 1");
    }
    Release({&empty, &complex, &four, &three, &x, &f});
}

TEST_F(ListCommands, PercentAndCumulative)
{
    const complex_bcd negative = HeapList({"1", "-1"}), list = HeapList({"1", "1", "2"});
    complex_bcd r{}, sum{};
    // On failure both outputs carry the error, so neither r nor sum keeps an earlier value.
    EXPECT_EQ(ListPercent(&negative, &r, &sum), 0);
    EXPECT_EQ(Show(r.re), "ERR 3");
    EXPECT_EQ(Show(sum.re), "ERR 3");
    EXPECT_EQ(ListPercent(&list, &r, &sum), 1);
    // The sum is 4, so the elements become 100 x 1 / 4 = 25 twice and 100 x 2 / 4 = 50. The sum
    // itself comes back separately.
    EXPECT_EQ(Elements(r), Expected({"25", "25", "50"}));
    EXPECT_EQ(Show(sum.re), Show("4"));
    Release({&r});
    const complex_bcd zeros = HeapList({"0", "0"});
    EXPECT_EQ(ListPercent(&zeros, &r, &sum), 0); // a sum of 0 fails on the division
    EXPECT_EQ(Show(r.re), "ERR 3");
    const complex_bcd c = HeapList({"1", "2", "3"});
    ListCumulative(&c, &r);
    EXPECT_EQ(Elements(r), Expected({"1", "3", "6"}));
    Release({&r});
    const complex_bcd z = HeapList({"1,1", "2"});
    ListCumulative(&z, &r);
    // 0xA0 is the list tag 0x20 with the bit 0x80 for an array that has imaginary cells. The
    // second element is real, but its running sum 3 + i keeps the imaginary part of the first.
    EXPECT_EQ(r.re.b[0], 0xA0);
    EXPECT_EQ(Elements(r), Expected({"1,1", "3,1"}));
    Release({&r, &negative, &list, &zeros, &c, &z});
}

TEST_F(ListCommands, ListToMatrixLimits)
{
    const complex_bcd l256 = HeapList(std::vector<std::string>(256, "1"));
    const complex_bcd l3 = HeapList({"1", "2", "3"}), l4 = HeapList({"1", "2", "3", "4"});
    complex_bcd r{};
    // The two lists match in length, so it is the 256 rows that are refused here; the next call
    // fails on unequal lengths, 3 against 4, with the same error.
    EXPECT_EQ(ListsToMatrix2(&l256, &l256, &r), 0);
    EXPECT_EQ(Show(r.re), "ERR 9");
    EXPECT_EQ(ListsToMatrix2(&l3, &l4, &r), 0);
    EXPECT_EQ(Show(r.re), "ERR 9");
    ASSERT_EQ(ListsToMatrix2(&l3, &l3, &r), 1);
    // Each list becomes a column, while the cells are stored row by row, so the two lists appear
    // interleaved.
    EXPECT_EQ(Elements(r), Expected({"1", "1", "2", "2", "3", "3"}));
    complex_bcd m{};
    // The list comes first and the matrix second. The result is a new array, so r stays valid and
    // both have to be released.
    ASSERT_EQ(MatrixAppendColumn(&l3, &r, &m), 1);
    EXPECT_EQ(RefCellColumns(&m.re), 3);
    EXPECT_EQ(Elements(m), Expected({"1", "1", "1", "2", "2", "2", "3", "3", "3"}));
    Release({&r, &m});
    // An error argument leaves the result untouched.
    complex_bcd error{}, untouched = Value("5");
    MakeErrorValue(2, &error.re);
    EXPECT_EQ(ListToMatrix(&error, &untouched), 0);
    EXPECT_EQ(Show(untouched.re), Show("5"));
    Release({&l256, &l3, &l4});
}

TEST_F(ListCommands, AppendColumnAtTheSizeLimit)
{
    // 182 rows: 182 x 30 cells are 65520 bytes, refused; 182 x 29 fit.
    const complex_bcd list = HeapList(std::vector<std::string>(182, "1"));
    const complex_bcd wide = HeapMatrix(182, 29, std::vector<std::string>(182 * 29, "2"));
    const complex_bcd narrow = HeapMatrix(182, 28, std::vector<std::string>(182 * 28, "2"));
    complex_bcd r{};
    // The column to append would be the 30th of wide. For narrow it is the 29th, which makes 182 x
    // 29 x 12 = 63336 bytes.
    EXPECT_EQ(MatrixAppendColumn(&list, &wide, &r), 0);
    EXPECT_EQ(Show(r.re), "ERR 4");
    ASSERT_EQ(MatrixAppendColumn(&list, &narrow, &r), 1);
    EXPECT_EQ(RefCellColumns(&r.re), 29);
    Release({&r, &list, &wide, &narrow});
}

TEST_F(ListCommands, AugmentAndTranspose)
{
    const complex_bcd a = HeapMatrix(2, 200, std::vector<std::string>(400, "1"));
    const complex_bcd b = HeapMatrix(2, 56, std::vector<std::string>(112, "1"));
    complex_bcd r{};
    // 200 + 56 = 256 columns are refused, although 2 x 256 cells take only 6144 bytes: the limit
    // is on the dimension, not on the memory.
    EXPECT_EQ(MatrixAugment(&a, &b, &r), 0);
    EXPECT_EQ(Show(r.re), "ERR 9");
    const complex_bcd real = HeapMatrix(1, 1, {"1"}), complex = HeapMatrix(1, 1, {"2,3"});
    ASSERT_EQ(MatrixAugment(&real, &complex, &r), 1);
    // One complex operand makes the whole result complex: the matrix tag 0x30 with the bit 0x80.
    EXPECT_EQ(r.re.b[0], 0xB0);
    EXPECT_EQ(Elements(r), Expected({"1", "2,3"}));
    // The two real cells fill bytes 0 to 23, so byte 24 starts the imaginary cell of the real
    // element 1. It must be all zero bytes, and Elements cannot show this, because it skips the
    // imaginary cell of an element not marked complex.
    const std::uint8_t* cells = HandleHeapBlock(RefCellHandle(&r.re));
    EXPECT_EQ(std::vector<std::uint8_t>(cells + 24, cells + 36), std::vector<std::uint8_t>(12, 0));
    Release({&r});
    const complex_bcd m = HeapMatrix(2, 3, {"1", "2", "3", "4", "5", "6"});
    ASSERT_EQ(MatrixTranspose(&m, &r), 1);
    // The 2 x 3 matrix becomes 3 x 2, and its rows are the old columns: 1, 4, then 2, 5, then 3,
    // 6.
    EXPECT_EQ(Elements(r), Expected({"1", "4", "2", "5", "3", "6"}));
    Release({&r, &a, &b, &real, &complex, &m});
}

TEST_F(ListCommands, FillComplexOverRealList)
{
    // The caller has sized the stored item for the imaginary block.
    complex_bcd list = HeapList({"1", "2"}, true);
    // Sets the tag back to a real list while the block keeps its room for four cells, two real and
    // two imaginary.
    list.re.b[0] = 0x20;
    const complex_bcd z = Value("3,4");
    // The fill works in place: it rewrites the cells and the tag of the same reference, so there
    // is no new array to release.
    ASSERT_EQ(ListFill(&z, &list), 1);
    EXPECT_EQ(list.re.b[0], 0xA0);
    EXPECT_EQ(Elements(list), Expected({"3,4", "3,4"}));
    const complex_bcd five = Value("5");
    ASSERT_EQ(ListFill(&five, &list), 1);
    EXPECT_EQ(list.re.b[0], 0x20);
    EXPECT_EQ(Elements(list), Expected({"5", "5"}));
    complex_bcd m = HeapMatrix(1, 2, {"1", "2"});
    ASSERT_EQ(MatrixFill(&five, &m), 1);
    EXPECT_EQ(Elements(m), Expected({"5", "5"}));
    Release({&list, &m});

    // A buffer of real cells only has no room for a complex value: refused,
    // and the buffer is left as it was.
    complex_bcd small = HeapList({"1", "2"});
    // The refused fill writes an error value over small, and the handle goes with it. This copy
    // keeps the handle, both to read the untouched cells and to release the array.
    const complex_bcd kept = small;
    EXPECT_EQ(ListFill(&z, &small), 0);
    EXPECT_EQ(Show(small.re), "ERR 4");
    EXPECT_EQ(Elements(kept), Expected({"1", "2"}));
    Release({&kept});
}

// ---- statistics sums

std::vector<std::string> Figures(const ListFigures& f)
{
    // The order n, mean, Σx, Σx², σn, σn-1 is the one the expected lists below rely on.
    return {Show(f.n), Show(f.mean), Show(f.sumX), Show(f.sumX2), Show(f.sigma), Show(f.sample)};
}

TEST_F(ListCommands, StatisticsSums)
{
    ListFigures f{};
    const complex_bcd eight = HeapList({"2", "4", "4", "4", "5", "5", "7", "9"});
    EXPECT_EQ(ListSums(&eight, &f), 1);
    // Σx² - (Σx)² / n = 232 - 1600 / 8 = 32, so σn is the root of 32 / 8 = 4 and σn-1 the root of
    // 32 / 7.
    EXPECT_EQ(Figures(f), Expected({"8", "5", "40", "232", "2", "2.13808993529939"}));
    const complex_bcd one = HeapList({"7"});
    EXPECT_EQ(ListSums(&one, &f), 1);
    EXPECT_EQ(Show(f.sigma), Show("0"));
    // With one element σn-1 would divide by n - 1 = 0, so that figure alone is an error and the
    // call still returns 1.
    EXPECT_EQ(Show(f.sample), "ERR 3");
    const complex_bcd empty = HeapList({});
    EXPECT_EQ(ListSums(&empty, &f), 0);
    EXPECT_EQ(Figures(f), std::vector<std::string>(6, "ERR 9"));

    const complex_bcd x = HeapList({"1", "2"}), freq = HeapList({"1", "3"}), zeros = HeapList({"0", "0"});
    EXPECT_EQ(ListSumsWeighted(&x, &freq, &f), 1);
    const std::vector<std::string> weighted = Figures(f);
    // n = 1 + 3, mean = 7 / 4, Σx = 1 + 6 and Σx² = 1 + 4 x 3 = 13.
    EXPECT_EQ(std::vector<std::string>(weighted.begin(), weighted.begin() + 4), Expected({"4", "1.75", "7", "13"}));
    EXPECT_EQ(ListSumsWeighted(&x, &zeros, &f), 1); // Σf = 0: n 0, the others Ma ERROR
    EXPECT_EQ(Figures(f), (std::vector<std::string>{Show("0"), "ERR 3", "ERR 3", "ERR 3", "ERR 3", "ERR 3"}));
    // A cancelling pair of frequencies sums to 0 as well.
    const complex_bcd cancel = HeapList({"1", "-1"});
    EXPECT_EQ(ListSumsWeighted(&x, &cancel, &f), 1);
    EXPECT_EQ(Show(f.n), Show("0"));
    // A negative frequency total: each deviation is 0 when its variance is
    // not negative, else Ma ERROR.
    const complex_bcd negative = HeapList({"-1", "-1"}), mixed = HeapList({"1", "-3"});
    // S is Σx² - (Σx)² / n: -5 - 9 / -2 = -0.5 here, and -11 - 25 / -2 = 1.5 for the mixed
    // frequencies. Dividing by n = -2 and n - 1 = -3 gives the variances.
    EXPECT_EQ(ListSumsWeighted(&x, &negative, &f), 1); // S = -0.5: variances 0.25 and 1/6
    EXPECT_EQ(Figures(f), Expected({"-2", "1.5", "-3", "-5", "0", "0"}));
    EXPECT_EQ(ListSumsWeighted(&x, &mixed, &f), 1); // S = 1.5: variances -0.75 and -0.5
    EXPECT_EQ(Figures(f), (std::vector<std::string>{Show("-2"), Show("2.5"), Show("-5"), Show("-11"), "ERR 3",
                                                    "ERR 3"}));

    oneside_bcd r{};
    // Frequencies that are all 0 make this call return 0, while ListSumsWeighted returned 1 for
    // the same list.
    EXPECT_EQ(ListSumOfProductsWeighted(&x, &x, &zeros, &r), 0);
    EXPECT_EQ(Show(r), "ERR 3");
    EXPECT_EQ(ListSumOfProducts(&x, &freq, &r), 1);
    EXPECT_EQ(Show(r), Show("7"));
    EXPECT_EQ(ListSumOfProducts(&x, &eight, &r), 0);
    EXPECT_EQ(Show(r), "ERR 9");
    EXPECT_EQ(ListFrequencyTotal(&x, &freq, &r), 1);
    EXPECT_EQ(Show(r), Show("4"));
    EXPECT_EQ(ListMeanPlain(&x, &r), 1);
    EXPECT_EQ(Show(r), Show("1.5"));
    const complex_bcd z = HeapList({"1,1"});
    EXPECT_EQ(ListSumPlain(&z, &r), 0);
    EXPECT_EQ(Show(r), "ERR 25");
    Release({&eight, &one, &empty, &x, &freq, &zeros, &cancel, &negative, &mixed, &z});
}

// A list element that holds a list reference (only a received list can): the
// sums treat it as no number and leave no temporary array behind.
TEST_F(ListCommands, StatisticsSumsOfAListHoldingAReference)
{
    const complex_bcd outer = HeapList({"1", "2", "3"}), inner = HeapList({"5", "6"});
    std::uint8_t* cells = HandleHeapBlock(RefCellHandle(&outer.re));
    // Overwrites the second element with the reference cell of inner. Both references now name the
    // same array, and no slot is added.
    std::memcpy(cells + sizeof(oneside_bcd), inner.re.b, sizeof(oneside_bcd));
    // Counted once both lists exist, so the later comparison shows only what the sums themselves
    // leave behind.
    const int blocks = HandleHeapBlocksInUse();
    ListFigures f{};
    ListSums(&outer, &f);
    EXPECT_EQ(Show(f.sumX), "ERR 3");
    ListSumsWeighted(&outer, &outer, &f);
    oneside_bcd r{};
    EXPECT_EQ(ListSumPlain(&outer, &r), 0);
    ListSumOfProducts(&outer, &outer, &r);
    ListFrequencyTotal(&outer, &outer, &r);
    EXPECT_EQ(HandleHeapBlocksInUse(), blocks) << "a temporary array was left";
    Release({&outer, &inner});
}

TEST_F(ListCommands, StatisticsSumsBreak)
{
    const complex_bcd x = HeapList({"1", "2"}), f = HeapList({"1", "3"});
    // Posted after the lists are built and held to the end of the test: the one key event has to
    // stop all four calls.
    BreakKey key;
    ListFigures figures{};
    EXPECT_EQ(ListSums(&x, &figures), 0);
    EXPECT_EQ(Figures(figures), std::vector<std::string>(6, "ERR 1"));
    EXPECT_EQ(ListSumsWeighted(&x, &f, &figures), 0);
    EXPECT_EQ(Figures(figures), std::vector<std::string>(6, "ERR 1"));
    oneside_bcd r{};
    EXPECT_EQ(ListSumOfProducts(&x, &f, &r), 0);
    EXPECT_EQ(Show(r), "ERR 1");
    EXPECT_EQ(ListSumOfProductsWeighted(&x, &f, &f, &r), 0);
    EXPECT_EQ(Show(r), "ERR 1");
    Release({&x, &f});
}

// ---- heap sorts

TEST_F(ListCommands, HeapSorts)
{
    complex_bcd keys = HeapList({"3", "1", "2"}), companions = HeapList({"10", "11", "12"});
    // The sorts take bare handles and reorder the cells in place, so the references keys and
    // companions stay valid and show the sorted order.
    const McsHandle k = RefCellHandle(&keys.re), c = RefCellHandle(&companions.re);
    EXPECT_EQ(HeapSort2Lists(3, k, c), 0);
    EXPECT_EQ(Elements(keys), Expected({"1", "2", "3"}));
    // The pairs 3-10, 1-11 and 2-12 stay together, so the companions follow their keys.
    EXPECT_EQ(Elements(companions), Expected({"11", "12", "10"}));
    EXPECT_EQ(HeapSort2ListsDescending(3, k, c), 0);
    EXPECT_EQ(Elements(keys), Expected({"3", "2", "1"}));
    EXPECT_EQ(HeapSortList(1, c), 0); // n = 1 touches nothing
    // This is the order left by the descending sort, 3-10, 2-12, 1-11. An ascending sort of more
    // than one element would have changed it.
    EXPECT_EQ(Elements(companions), Expected({"10", "12", "11"}));
    {
        BreakKey key;
        EXPECT_EQ(HeapSortLists(3, k, c, c), 1);
    }
    Release({&keys, &companions});
}

// Random decimals of every sign and exponent range, with repeats and exact
// fractions among them, come out ordered as the real comparison orders them,
// with the companion rows moved along.
TEST_F(ListCommands, HeapSortOrdersAsTheRealComparison)
{
    // The fixed seed gives the same keys on every run, so a failure can be repeated.
    std::mt19937 rng(4848);
    const char* pool[] = {"0", "-0.5", "1a3", "-2a7", "1E-99", "-1E-99", "9.99999999999999E99", "-3", "3", "1E5",
                          "0.001", "-0.001", "123456789012345", "1.23456789012345", "-1.23456789012346", "2a3"};
    std::vector<std::string> keys, rows;
    for (int i = 0; i < 300; ++i) {
        // About 100 of the 300 keys come from the 16 texts of the pool, which makes repeated keys
        // certain in practice.
        if (rng() % 3 == 0) {
            keys.push_back(pool[rng() % (sizeof pool / sizeof *pool)]);
        } else {
            // The cast comes before the subtraction because rng() is unsigned; the exponent runs
            // from -10 to 10.
            const int exponent = static_cast<int>(rng() % 21) - 10;
            keys.push_back((rng() % 2 ? "-" : "") + std::to_string(rng() % 100000) + "E" + std::to_string(exponent));
        }
        // The companion is the key's own starting row, which later tells where each sorted key
        // came from.
        rows.push_back(std::to_string(i));
    }
    complex_bcd k = HeapList(keys), c = HeapList(rows);
    ASSERT_EQ(HeapSort2Lists(300, RefCellHandle(&k.re), RefCellHandle(&c.re)), 0);
    const oneside_bcd* sorted = reinterpret_cast<const oneside_bcd*>(HandleHeapBlock(RefCellHandle(&k.re)));
    const oneside_bcd* moved = reinterpret_cast<const oneside_bcd*>(HandleHeapBlock(RefCellHandle(&c.re)));
    for (int i = 0; i < 300; ++i) {
        if (i > 0) {
            // Less or equal, not less, since repeated keys end up next to each other.
            EXPECT_EQ(RealIsLessEqual(&sorted[i - 1], &sorted[i]), 1) << i;
        }
        // The companion names the original row, and the key now at i must be that row's text. This
        // holds in whatever order equal keys come out.
        const int row = ValueToInt(&moved[i]);
        EXPECT_EQ(Show(sorted[i]), Show(keys[static_cast<std::size_t>(row)].c_str())) << i;
    }
    Release({&k, &c});
}

} // namespace

}  // namespace list_commands_test
