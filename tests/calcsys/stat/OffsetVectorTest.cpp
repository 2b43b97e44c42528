// Replay of offset_vectors.txt (gen_offset_vectors.py): the Z and t tests and intervals (typed,
// from lists, with frequencies; intervals with an end near 0), the one- and two-proportion tests
// and intervals,
// the chi-square test, the two-sample F test, the regression t test, the polynomial, logarithmic,
// exponential and power regressions with their residual lists, the one- and two-variable sums and
// the one- and two-factor analyses of variance on data shifted by powers of ten and scaled by them,
// against exact fractions. Every
// value shown has its ten digits right; an error is shown only where the line
// says no value exists (ERR) or allows one (ERR|value).
#include "tests/calcsys/stat/StatListFixture.h"

#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/StatCalcKind.h"
#include "calcsys/stat/Anova.h"
#include "calcsys/stat/AnovaTwoWay.h"
#include "calcsys/stat/ChiSquareFTests.h"
#include "calcsys/stat/MeanTests.h"
#include "calcsys/stat/OneTwoVarStats.h"
#include "calcsys/stat/RegressionDriver.h"
#include "calcsys/stat/StatCalcSettings.h"
#include "calcsys/stat/StatResultStore.h"
#include "calcsys/stat/StatTestAccess.h"
#include "calcsys/stat/TestIntervals.h"

#include <cctype>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace offset_vector_test {

namespace {

using stat_list_fixture::Texts;

// Parts come back in order and empty ones are dropped, so "1 2  3" split by a space gives three
// parts and an empty text gives none. The replay uses it at three levels: ';' between the fields
// of a line, a space between the numbers of a list and a space between the name=value pairs.
// Because an empty field vanishes, the fields after it would move up one place, so a line must put
// some text in a field that its calculation does not read.
Texts Split(const std::string& s, char by)
{
    Texts out;
    std::stringstream in(s);
    for (std::string part; std::getline(in, part, by);)
        if (!part.empty()) out.push_back(part);
    return out;
}

// The value shown has its ten digits right (|got - want| <= 1E-10 |want|, exactly 0 for 0), or is
// an error where no value exists (ERR) or where the line's named class allows one (ERR|value: a
// residual within the logarithms' rounding noise that no second way confirmed); the message
// otherwise.
std::string Check(const std::string& name, const oneside_bcd& got, const std::string& want)
{
    // An error travels inside the number itself, so the cell is asked for its error code before
    // any arithmetic is done on it.
    const bool isError = ValueErrorCode(&got) != 0;
    if (want == "ERR") return isError ? "" : name + ": " + Show(got) + " where no value exists\n";
    // The rest after the four characters of "ERR|" is checked as an ordinary value: "ERR|0.5"
    // passes for an error and otherwise goes through Check again with "0.5".
    if (want.rfind("ERR|", 0) == 0) return isError ? "" : Check(name, got, want.substr(4));
    // From here on a number is required. The error has to be caught before the subtraction, which
    // needs two real values.
    if (isError) return name + ": error " + std::to_string(ValueErrorCode(&got)) + ", want " + want + "\n";
    const oneside_bcd w = Num(want.c_str());
    oneside_bcd d = Num("0"), bound = Num("0");
    RealSubtract(&got, &w, &d);
    RealAbs(&d, &d);
    RealAbs(&w, &bound);
    // The bound is relative to the wanted value: for 250 it is 2.5E-8, so 250.00000002 passes and
    // 250.00000003 does not. For a wanted 0 the bound is 0 too, which leaves an exact 0 as the one
    // value that passes.
    RealScalePow10(&bound, &bound, -10);
    if (RealIsLessEqual(&d, &bound) == 1) return "";
    return name + ": " + Show(got) + ", want " + want + "\n";
}

// Carries one line of the vector file through a calculation. Run picks a branch by the first
// field, puts the data into lists or a zeroed record, calls the calculation and returns its
// outputs by name; the test then hands each named output to Check. The main memory lists 1 to 4,
// the statistics lists and the result store are shared by all lines, so a branch has to write its
// own inputs before it calls, and must not read outputs after a failed call.
class OffsetVectors : public stat_list_fixture::StatListTest {
protected:
    // Fills a main memory list, whose elements count from 1. A failed ASSERT leaves this function
    // but not its caller: the test is marked as failed, and the calculation still runs on whatever
    // the list then holds.
    static void MainList(int number, const Texts& values)
    {
        // The old list goes first so that the new one has exactly the length of the values. The
        // return value is not looked at, since on first use there may be no list to delete.
        ListDelete(0, number);
        ASSERT_EQ(ListCreate(0, number, int(values.size())), MCS_OK);
        int i = 1;
        for (const std::string& text : values) {
            complex_bcd v{};
            v.re = Num(text.c_str());
            ASSERT_EQ(ListSetElement(0, number, i++, &v), MCS_OK) << text;
        }
    }

    // The result store after a regression; empty where the regression failed.
    static std::vector<oneside_bcd> Regression(int kind, const Texts& xs, const Texts& ys, const Texts& fs)
    {
        // x goes to list 1, y to list 2 and frequencies, where the line has them, to list 3. An
        // old list 3 may stay behind from an earlier line; it does no harm, because the call below
        // then passes 0 for the frequency list instead of 3.
        MainList(1, xs);
        MainList(2, ys);
        if (!fs.empty()) MainList(3, fs);
        std::vector<oneside_bcd> out;
        // The residual list (list 4).
        SetupSetByte(kResidListSetup, 4);
        const int rc = RunRegression(0, 0, kind, 1, 2, fs.empty() ? 0 : 3);
        // The byte is put back before the return code is looked at, so the choice of list 4 does
        // not outlive this call on the failing path either.
        SetupSetByte(kResidListSetup, 0);
        // Leaving here keeps results of an earlier line, which may still be in the store or in
        // list 4, from being read as those of this line.
        if (rc != 0) return out;
        // Coefficients and fit measures come first and the residuals are appended behind them. Run
        // relies on this order: it finds the first residual by the number of names the regression
        // has, with no other mark between the two parts.
        for (int i = 1; i <= ListGetSize(254, 0); ++i) {
            complex_bcd v{};
            ListGetElement(254, 0, i, &v);
            out.push_back(v.re);
        }
        // then the residual list
        for (int i = 1; i <= ListGetSize(0, 4); ++i) {
            complex_bcd v{};
            ListGetElement(0, 4, i, &v);
            out.push_back(v.re);
        }
        return out;
    }

    // The values each line's calculation shows, by name (an error value for a calculation that
    // ended in an error).
    static std::map<std::string, oneside_bcd> Run(const Texts& f)
    {
        // Taken for each output of a calculation that returned nonzero, in place of the record's
        // field. Since it holds an error code, Check accepts it for ERR and ERR|value and reports
        // it for a plain number.
        const oneside_bcd failed = ErrorCell(3);
        std::map<std::string, oneside_bcd> got;
        const std::string& kind = f[0];
        if (kind == "ztest1") {
            OneSampleZTestRecord r;
            // Here and in the other branches the record is zeroed first, so that fields the branch
            // does not set are 0 and not leftovers of the stack. In the list branches without
            // frequencies this is what gives freqList its 0.
            std::memset(&r, 0, sizeof r);
            r.mu0 = Num(f[1].c_str());
            r.sigma = Num(f[2].c_str());
            r.mean = Num(f[3].c_str());
            r.n = Num(f[4].c_str());
            const bool ok = OneSampleZTest(0, &r) == 0;
            got = {{"z", ok ? r.outZ : failed}, {"p", ok ? r.outP : failed}};
        } else if (kind == "ttest1" || kind == "ttestlist") {
            OneSampleTTestRecord r;
            std::memset(&r, 0, sizeof r);
            r.mu0 = Num(f[1].c_str());
            // Mode 0 takes the typed mean, deviation and count, mode 1 takes the data from the
            // list named in the record. The calls further down use the same two numbers.
            int mode = 0;
            if (kind == "ttest1") {
                r.sx = Num(f[2].c_str());
                r.mean = Num(f[3].c_str());
                r.n = Num(f[4].c_str());
            } else {
                StatList(1, Split(f[2], ' '));
                r.dataList = 1;
                mode = 1;
            }
            const bool ok = OneSampleTTest(mode, &r) == 0;
            got = {{"t", ok ? r.outT : failed}, {"p", ok ? r.outP : failed}};
        } else if (kind == "ttest2") {
            TwoSampleTTestRecord r;
            std::memset(&r, 0, sizeof r);
            // Each sample is given as mean, deviation, count. The one-sample line above has the
            // deviation before the mean, so fields cannot be copied from one branch to the other
            // by position.
            r.mean1 = Num(f[1].c_str());
            r.sx1 = Num(f[2].c_str());
            r.n1 = Num(f[3].c_str());
            r.mean2 = Num(f[4].c_str());
            r.sx2 = Num(f[5].c_str());
            r.n2 = Num(f[6].c_str());
            const bool ok = TwoSampleTTest(0, &r) == 0;
            got = {{"t", ok ? r.outT : failed}, {"p", ok ? r.outP : failed}, {"df", ok ? r.outDf : failed}};
        } else if (kind == "ttest2list") {
            StatList(1, Split(f[1], ' '));
            StatList(2, Split(f[2], ' '));
            TwoSampleTTestRecord r;
            std::memset(&r, 0, sizeof r);
            r.list1 = 1;
            r.list2 = 2;
            const bool ok = TwoSampleTTest(1, &r) == 0;
            // The list form offers t and p but no df. A line of this kind that names df would stop
            // the test at the check for known names.
            got = {{"t", ok ? r.outT : failed}, {"p", ok ? r.outP : failed}};
        } else if (kind == "ztest2list" || kind == "zint2list") {
            const bool test = kind == "ztest2list";
            // The interval has its level in f[1], which moves all the other fields by one. The
            // test takes the deviations from f[1] and f[2] and the lists from f[3] and f[4]; the
            // interval takes them from f[2], f[3] and f[4], f[5].
            const std::size_t first = test ? 1 : 2;
            StatList(1, Split(f[first + 2], ' '));
            StatList(2, Split(f[first + 3], ' '));
            if (test) {
                TwoSampleZTestRecord r;
                std::memset(&r, 0, sizeof r);
                r.sigma1 = Num(f[first].c_str());
                r.sigma2 = Num(f[first + 1].c_str());
                r.list1 = 1;
                r.list2 = 2;
                const bool ok = TwoSampleZTest(1, &r) == 0;
                got = {{"z", ok ? r.outZ : failed}, {"p", ok ? r.outP : failed}};
            } else {
                TwoSampleZIntervalRecord r;
                std::memset(&r, 0, sizeof r);
                r.level = Num(f[1].c_str());
                r.sigma1 = Num(f[first].c_str());
                r.sigma2 = Num(f[first + 1].c_str());
                r.list1 = 1;
                r.list2 = 2;
                const bool ok = TwoSampleZInterval(1, &r) == 0;
                got = {{"left", ok ? r.outLeft : failed}, {"right", ok ? r.outRight : failed}};
            }
        } else if (kind == "ftestlist") {
            StatList(1, Split(f[1], ' '));
            StatList(2, Split(f[2], ' '));
            TwoSampleFTestRecord r;
            std::memset(&r, 0, sizeof r);
            r.list1 = 1;
            r.list2 = 2;
            const bool ok = TwoSampleFTest(1, &r) == 0;
            got = {{"f", ok ? r.outF : failed}, {"p", ok ? r.outP : failed}};
        } else if (kind == "lrtest") {
            StatList(1, Split(f[1], ' '));
            StatList(2, Split(f[2], ' '));
            LinRegTTestRecord r;
            std::memset(&r, 0, sizeof r);
            r.xList = 1;
            r.yList = 2;
            const bool ok = LinRegTTest(&r) == 0;
            got = {{"b", ok ? r.outB : failed}, {"r", ok ? r.outR : failed}, {"t", ok ? r.outT : failed},
                   {"p", ok ? r.outP : failed}};
        } else if (kind == "anova2") {
            // The three lists run in parallel: entry i of lists 1 and 2 gives the levels of the
            // two factors for value i of list 3. They have to be of one length and in the same
            // order.
            StatList(1, Split(f[1], ' '));
            StatList(2, Split(f[2], ' '));
            StatList(3, Split(f[3], ' '));
            TwoWayAnovaRecord r;
            std::memset(&r, 0, sizeof r);
            r.aList = 1;
            r.bList = 2;
            r.dependentList = 3;
            const bool ok = TwoWayAnova(&r) == 0;
            // The p values of the second factor and of the interaction are not in the map, so a
            // line can name pa but neither pb nor pab.
            got = {{"ssa", ok ? r.a.ss : failed},   {"ssb", ok ? r.b.ss : failed}, {"ssab", ok ? r.ab.ss : failed},
                   {"sse", ok ? r.error.ss : failed}, {"fa", ok ? r.a.f : failed}, {"fb", ok ? r.b.f : failed},
                   {"fab", ok ? r.ab.f : failed},   {"pa", ok ? r.a.p : failed}};
        } else if (kind == "anova1") {
            // The factor levels stand before the values, as in the two-factor line, but here the
            // values are list 2.
            StatList(1, Split(f[1], ' '));
            StatList(2, Split(f[2], ' '));
            OneWayAnovaRecord r;
            std::memset(&r, 0, sizeof r);
            r.factorList = 1;
            r.dependentList = 2;
            const bool ok = OneWayAnova(&r) == 0;
            got = {{"ss", ok ? r.factor.ss : failed}, {"sse", ok ? r.error.ss : failed},
                   {"f", ok ? r.factor.f : failed}, {"p", ok ? r.factor.p : failed}};
        } else if (kind == "chi2") {
            const Texts counts = Split(f[2], ' ');
            // The line gives the number of rows and the columns follow from the count: 6 counts in
            // 2 rows make 3 columns. The division drops a remainder, so the counts must fill whole
            // rows, and rows must be at least 1.
            const int rows = std::stoi(f[1]), cols = int(counts.size()) / rows;
            // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot
            // stand in a function that returns a map.
            EXPECT_EQ(StatMatCreate(1, rows, cols), 0);
            for (int i = 0; i < rows * cols; ++i) {
                const oneside_bcd v = Num(counts[std::size_t(i)].c_str());
                // The counts run row by row while matrix indices start at 1: with 3 columns, i = 4
                // goes to row 4 / 3 + 1 = 2 and column 4 % 3 + 1 = 2.
                EXPECT_EQ(StatMatSet(1, i / cols + 1, i % cols + 1, &v), 0);
            }
            ChiSquareTestRecord r;
            std::memset(&r, 0, sizeof r);
            r.observed = 1;
            const bool ok = ChiSquareTest(&r) == 0;
            got = {{"chi2", ok ? r.outChi2 : failed}, {"p", ok ? r.outP : failed}};
        } else if (kind == "onevar" || kind == "twovar") {
            const bool two = kind == "twovar";
            MainList(1, Split(f[1], ' '));
            MainList(2, Split(f[2], ' '));
            if (two) MainList(3, Split(f[3], ' '));
            // One settings record serves both calculations. The one-variable one reads x from list
            // 1 and frequencies from list 2; the two-variable one reads x from list 1, y from list
            // 2 and frequencies from list 3. That is why list 2 is filled for both kinds and list
            // 3 for twovar alone.
            const StatCalcSettings settings{20, 1, 2, 1, 2, 3};
            EXPECT_EQ(WriteStatCalcSettings(&settings), 0);
            const bool ok = (two ? TwoVarFromSettings() : OneVarFromSettings()) == 0;
            // The store's elements in order (OneTwoVarStats.h).
            const Texts one = {"n", "mean", "sum", "sum2", "sdn", "sd1", "min", "max"};
            const Texts both = {"nx",  "meanx", "sumx", "sum2x", "sdnx", "sd1x", "minx", "maxx",
                                "sxy", "meany", "sumy", "sum2y", "sdny", "sd1y", "miny", "maxy"};
            // The names are matched to the store by position, name i to element i + 1, so their
            // order must not be changed. The position is not the code of the result variable: sxy
            // is the ninth element here, while GetStatResult knows the sum of products by code 16.
            const Texts& names = two ? both : one;
            for (std::size_t i = 0; i < names.size(); ++i) {
                complex_bcd v{};
                // An element that cannot be read counts as failed, the same as a calculation that
                // ended in an error.
                got[names[i]] = ok && ListGetElement(254, 0, int(i) + 1, &v) == MCS_OK ? v.re : failed;
            }
        } else if (kind == "prop1") {
            OnePropZTestRecord r;
            std::memset(&r, 0, sizeof r);
            r.p0 = Num(f[1].c_str());
            r.x = Num(f[2].c_str());
            r.n = Num(f[3].c_str());
            const bool ok = OnePropZTest(&r) == 0;
            got = {{"z", ok ? r.outZ : failed}, {"p", ok ? r.outP : failed}};
        } else if (kind == "prop2") {
            TwoPropZTestRecord r;
            std::memset(&r, 0, sizeof r);
            r.x1 = Num(f[1].c_str());
            r.n1 = Num(f[2].c_str());
            r.x2 = Num(f[3].c_str());
            r.n2 = Num(f[4].c_str());
            const bool ok = TwoPropZTest(&r) == 0;
            got = {{"z", ok ? r.outZ : failed}, {"p", ok ? r.outP : failed}};
        } else if (kind == "pint2") {
            TwoPropZIntervalRecord r;
            std::memset(&r, 0, sizeof r);
            // The level comes first and then successes and trials of each sample in turn. The test
            // line above has no level, so its counts start one field earlier.
            r.level = Num(f[1].c_str());
            r.x1 = Num(f[2].c_str());
            r.n1 = Num(f[3].c_str());
            r.x2 = Num(f[4].c_str());
            r.n2 = Num(f[5].c_str());
            const bool ok = TwoPropZInterval(&r) == 0;
            got = {{"left", ok ? r.outLeft : failed}, {"right", ok ? r.outRight : failed}};
        } else if (kind == "zint1" || kind == "tint1") {
            // Both one-sample intervals have the same four fields; the second is the known
            // deviation for the Z interval and the sample deviation for the t interval.
            bool ok = false;
            if (kind == "zint1") {
                OneSampleZIntervalRecord r;
                std::memset(&r, 0, sizeof r);
                r.level = Num(f[1].c_str());
                r.sigma = Num(f[2].c_str());
                r.mean = Num(f[3].c_str());
                r.n = Num(f[4].c_str());
                ok = OneSampleZInterval(0, &r) == 0;
                got = {{"left", ok ? r.outLeft : failed}, {"right", ok ? r.outRight : failed}};
            } else {
                OneSampleTIntervalRecord r;
                std::memset(&r, 0, sizeof r);
                r.level = Num(f[1].c_str());
                r.sx = Num(f[2].c_str());
                r.mean = Num(f[3].c_str());
                r.n = Num(f[4].c_str());
                ok = OneSampleTInterval(0, &r) == 0;
                got = {{"left", ok ? r.outLeft : failed}, {"right", ok ? r.outRight : failed}};
            }
        } else if (kind == "tint2") {
            TwoSampleTIntervalRecord r;
            std::memset(&r, 0, sizeof r);
            r.level = Num(f[1].c_str());
            r.mean1 = Num(f[2].c_str());
            r.sx1 = Num(f[3].c_str());
            r.n1 = Num(f[4].c_str());
            r.mean2 = Num(f[5].c_str());
            r.sx2 = Num(f[6].c_str());
            r.n2 = Num(f[7].c_str());
            const bool ok = TwoSampleTInterval(0, &r) == 0;
            got = {{"left", ok ? r.outLeft : failed}, {"right", ok ? r.outRight : failed}};
        } else if (kind == "pint1") {
            OnePropZIntervalRecord r;
            std::memset(&r, 0, sizeof r);
            r.level = Num(f[1].c_str());
            r.x = Num(f[2].c_str());
            r.n = Num(f[3].c_str());
            const bool ok = OnePropZInterval(&r) == 0;
            got = {{"left", ok ? r.outLeft : failed}, {"right", ok ? r.outRight : failed}};
        } else if (kind == "zint1list" || kind == "tint1list" || kind == "ztest1list") {
            // The three kinds share the places of the data and the frequencies, f[3] and f[4]. The
            // t interval needs no known deviation and does not read f[2], but the line must still
            // hold some text there: Split drops an empty field, and the data would then be looked
            // for one place too late.
            StatList(1, Split(f[3], ' '));
            StatList(2, Split(f[4], ' '));
            if (kind == "zint1list") {
                OneSampleZIntervalRecord r;
                std::memset(&r, 0, sizeof r);
                r.level = Num(f[1].c_str());
                r.sigma = Num(f[2].c_str());
                r.dataList = 1;
                r.freqList = 2;
                const bool ok = OneSampleZInterval(1, &r) == 0;
                got = {{"left", ok ? r.outLeft : failed}, {"right", ok ? r.outRight : failed}};
            } else if (kind == "tint1list") {
                OneSampleTIntervalRecord r;
                std::memset(&r, 0, sizeof r);
                r.level = Num(f[1].c_str());
                r.dataList = 1;
                r.freqList = 2;
                const bool ok = OneSampleTInterval(1, &r) == 0;
                got = {{"left", ok ? r.outLeft : failed}, {"right", ok ? r.outRight : failed}};
            } else {
                OneSampleZTestRecord r;
                std::memset(&r, 0, sizeof r);
                // The first number is the hypothetical mean here, where the two intervals above
                // have their level.
                r.mu0 = Num(f[1].c_str());
                r.sigma = Num(f[2].c_str());
                r.dataList = 1;
                r.freqList = 2;
                const bool ok = OneSampleZTest(1, &r) == 0;
                got = {{"z", ok ? r.outZ : failed}, {"p", ok ? r.outP : failed}};
            }
        } else {
            // Ties the name of a line to the kind of regression and to the names of its stored
            // results, in store order. The cubic has six names and the quartic seven, and these
            // lengths also mark where the residuals begin.
            const std::map<std::string, std::pair<int, Texts>> kinds = {
                {"linreg", {kStatLinear, {"a", "b", "r", "r2", "mse"}}},
                {"quadreg", {kStatQuadratic, {"a", "b", "c", "r2", "mse"}}},
                {"cubicreg", {kStatCubic, {"a", "b", "c", "d", "r2", "mse"}}},
                {"quartreg", {kStatQuartic, {"a", "b", "c", "d", "e", "r2", "mse"}}},
                {"linregf", {kStatLinear, {"a", "b", "r", "r2", "mse"}}},
                {"lnreg", {kStatLogarithmic, {"a", "b", "r", "r2", "mse"}}},
                {"expreg", {kStatExponential, {"a", "b", "r", "r2", "mse"}}},
                {"pwrreg", {kStatPower, {"a", "b", "r", "r2", "mse"}}}};
            // A first field that is neither in this table nor in a branch above makes at() throw
            // std::out_of_range, so a misspelt kind fails the test and is not skipped.
            const auto& [number, names] = kinds.at(kind);
            // The field with the expected values is already cut off, so a line without frequencies
            // has three fields here and one with them has four. The count decides this, not the
            // name of the kind.
            const std::vector<oneside_bcd> stored =
                Regression(number, Split(f[1], ' '), Split(f[2], ' '), f.size() > 3 ? Split(f[3], ' ') : Texts{});
            // After a failed regression the vector is empty and all the names get the error value.
            // The loop for the residuals below then does not run, so no e1, e2, ... exist in the
            // map.
            for (std::size_t i = 0; i < names.size(); ++i) got[names[i]] = i < stored.size() ? stored[i] : failed;
            // e1, e2, ...: the residual list's elements
            for (std::size_t i = names.size(); i < stored.size(); ++i)
                got["e" + std::to_string(i - names.size() + 1)] = stored[i];
        }
        return got;
    }
};

// Goes through the file line by line. The differences of one line are gathered into one message,
// and as that is an EXPECT, a line with wrong values does not keep the later ones from running. A
// malformed line or an unknown name is fatal.
TEST_F(OffsetVectors, EveryValueShownHasItsTenDigits)
{
    std::ifstream in(std::string(KES_SOURCE_DIR) + "/tests/calcsys/stat/offset_vectors.txt");
    ASSERT_TRUE(in) << "offset_vectors.txt";
    int lines = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const Texts f = Split(line, ';');
        // A line needs its kind and its expected values. With a single field, Run would be given
        // an empty vector and read f[0] past its end.
        ASSERT_GE(f.size(), 2u) << line;
        // The last field holds the expected name=value pairs and is held back, so the branches of
        // Run see the inputs alone.
        const std::map<std::string, oneside_bcd> got = Run(Texts(f.begin(), f.end() - 1));
        std::string failures;
        for (const std::string& pair : Split(f.back(), ' ')) {
            const std::size_t eq = pair.find('=');
            const std::string name = pair.substr(0, eq);
            // The residual list e1, e2, ... is absent where the regression ended in an error.
            const bool residual = name.size() > 1 && name[0] == 'e' && std::isdigit(static_cast<unsigned char>(name[1]));
            // The digit after the e matters: the quartic regression has a coefficient named just
            // "e", which must be in the map like any other result. A name such as "e1" may be
            // absent.
            ASSERT_TRUE(got.count(name) == 1 || residual) << name << " in " << line;
            // An absent residual is checked as an error value, so it passes where the line expects
            // ERR and is reported where the line expects a number.
            failures += Check(name, got.count(name) == 1 ? got.at(name) : ErrorCell(3), pair.substr(eq + 1));
        }
        EXPECT_EQ(failures, "") << line;
        ++lines;
    }
    // Keeps a cut or nearly empty vector file from passing because there was little to compare.
    EXPECT_GT(lines, 300);
}

} // namespace

} // namespace offset_vector_test
