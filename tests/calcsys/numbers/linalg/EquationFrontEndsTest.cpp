// The equation application's solvers over main-memory matrices of a test
// image: results written in their documented shapes, the coefficient
// matrices unchanged, stale results deleted before a failed call, and the
// numeric solver's answers.
#include "../methods/MethodTestSupport.h"

#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/eval/OperationDispatch.h"
#include "calcsys/apps/equation/EquationFrontEnds.h"
#include "calcsys/numbers/linalg/LinearSystem.h"
#include "calcsys/numbers/ValueLayer.h"
#include "tests/support/DecimalCellValue.h"
#include "tests/support/MainMemoryFill.h"
#include "../VectorFile.h"
#include "RangeSweepLine.h"

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace equation_front_ends_test {

namespace {

constexpr int kSetupComplexMode = 42;

class EquationFrontEndsTest : public MethodTest {
protected:
    static void Store(int number, int rows, int columns, const std::vector<std::string>& elements)
    {
        MatDelete(number);
        ASSERT_EQ(MatCreate(number, rows, columns), 0);
        for (int k = 0; k < rows * columns; ++k) {
            const complex_bcd v = Value(elements[k]);
            ASSERT_EQ(MatSetElement(number, k / columns + 1, k % columns + 1, &v), 0);
        }
    }

    // "rows x columns: e1 e2 ..." (elements as Show texts, "re,im" when
    // complex), or "none" when the matrix does not exist.
    static std::string Read(int number)
    {
        int rows = 0, columns = 0;
        if (MatGetSize(number, &rows, &columns) != 0 || rows == 0) return "none";
        std::string out = std::to_string(rows) + "x" + std::to_string(columns) + ":";
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= columns; ++c) {
                complex_bcd v{};
                MatGetElement(number, r, c, &v);
                complex_bcd p{};
                ValueToComplexPair(&v, &p);
                out += " " + Show(p.re) + (ValueIsComplex(&v) == 1 ? "," + Show(p.im) : "");
            }
        return out;
    }

    static void ReplayThroughTheApplication(std::string_view kind, int least);

    static std::string Want(int rows, int columns, const std::vector<std::string>& elements)
    {
        std::string out = std::to_string(rows) + "x" + std::to_string(columns) + ":";
        for (const std::string& e : Expected(elements)) out += " " + e;
        return out;
    }
};

TEST_F(EquationFrontEndsTest, SimultaneousEquations)
{
    Store(kMatSimCoef, 2, 3, {"2", "3", "8", "1", "-1", "-1"});
    EXPECT_EQ(SolveSimultaneous(2), 0);
    EXPECT_EQ(Read(kMatSimResult), Want(2, 1, {"1", "2"}));
    EXPECT_EQ(Read(kMatSimCoef), Want(2, 3, {"2", "3", "8", "1", "-1", "-1"}));
    // A complex constant: the solution of 2x + 3y = 1 + i, x - y = -1 is
    // complex and keeps its imaginary block.
    Store(kMatSimCoef, 2, 3, {"2", "3", "1,1", "1", "-1", "-1"});
    EXPECT_EQ(SolveSimultaneous(2), 0);
    const std::string x = Read(kMatSimResult);
    EXPECT_EQ(x.substr(0, 4), "2x1:");
    EXPECT_NE(x.find(','), std::string::npos) << x;
    EXPECT_EQ(Read(kMatSimCoef), Want(2, 3, {"2", "3", "1,1", "1", "-1", "-1"}));
    // A singular system fails with Ma ERROR and leaves no result behind.
    Store(kMatSimCoef, 3, 4, {"1", "2", "3", "1", "2", "4", "6", "2", "1", "0", "1", "3"});
    EXPECT_EQ(SolveSimultaneous(3), 3);
    EXPECT_EQ(Read(kMatSimResult), "none");
}

TEST_F(EquationFrontEndsTest, Polynomials)
{
    const std::string kOneThird = "1x1: 1A21A3000000000000"; // the exact fraction 1/3
    struct Case {
        std::vector<std::string> coefficients;
        int mode;
        int error;
        std::string roots, multiplicities;
    } cases[] = {
        {{"2", "-6", "4"}, 0, 0, Want(2, 1, {"2", "1"}), Want(2, 1, {"1", "1"})},
        {{"1", "0", "1"}, 0, 35, "none", "none"},
        {{"1", "0", "1"}, 1, 0, Want(2, 2, {"0", "1", "0", "-1"}), Want(2, 1, {"1", "1"})},
        {{"0", "1", "2"}, 0, 3, "none", "none"},
        {{"1", "1,1", "2"}, 1, 17, "none", "none"},
        {{"1", "-3", "3", "-1"}, 0, 0, Want(1, 1, {"1"}), Want(1, 1, {"3"})},
        // The quotients 1E99 and 5E49 in range, but the scale once taken from them lost -5E-50.
        {{"1E-99", "1", "5E-50"}, 0, 0, Want(2, 1, {"-5E-50", "-1E99"}), Want(2, 1, {"1", "1"})},
        // The real root -1 of a cubic whose pair, +-5E-100 i, is below the numbers: real mode shows
        // -1 (the pair is not shown), complex mode Ma ERROR.
        {{"9.99E99", "9.99E99", "2.4975E-99", "2.4975E-99"}, 0, 0, Want(1, 1, {"-1"}), Want(1, 1, {"1"})},
        {{"9.99E99", "9.99E99", "2.4975E-99", "2.4975E-99"}, 1, 3, "none", "none"},
        // (3x - 1)^2, and x^2 - 2/3 x + 1/9 typed as decimals: the quotients are made the fractions
        // 2/3 and 1/9, whose discriminant is 0 exactly.
        {{"9", "-6", "1"}, 0, 0, kOneThird, Want(1, 1, {"2"})},
        {{"1", "-0.666666666666667", "0.111111111111111"}, 0, 0, kOneThird, Want(1, 1, {"2"})},
        // (3x - 1)^2 (x - 1): the quotients by 9 made its double root 1/3 a complex pair, and real
        // mode showed the root 1 alone; taken on the typed coefficients, the double root stays one.
        {{"9", "-15", "7", "-1"}, 0, 0, "2x1: 100100000000000000 1A21A3000000000000", Want(2, 1, {"1", "2"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.coefficients) + " mode " + std::to_string(c.mode));
        SetupSetByte(kSetupComplexMode, static_cast<std::uint8_t>(c.mode));
        // Stale results from before are deleted whatever the outcome.
        Store(kMatPolyResult, 1, 1, {"99"});
        Store(kMatPolyMult, 1, 1, {"99"});
        const int degree = static_cast<int>(c.coefficients.size()) - 1;
        Store(kMatPolyCoef, 1, degree + 1, c.coefficients);
        EXPECT_EQ(SolvePolynomial(degree), c.error);
        EXPECT_EQ(Read(kMatPolyResult), c.roots);
        EXPECT_EQ(Read(kMatPolyMult), c.multiplicities);
        EXPECT_EQ(Read(kMatPolyCoef), Want(1, degree + 1, c.coefficients));
    }
}

namespace {

long double CellValue(const complex_bcd& whole)
{
    complex_bcd decimal{}, pair{};
    ValueToDecimal(&whole, &decimal);
    ValueToComplexPair(&decimal, &pair);
    return DecimalCellValue(pair.re);
}

// The roots of POLYRSLT (one column in real mode, two in complex mode), each as
// often as POLYMULT says.
std::vector<range_sweep::Root> ShownRoots()
{
    int rows = 0, columns = 0;
    std::vector<range_sweep::Root> roots;
    if (MatGetSize(kMatPolyResult, &rows, &columns) != 0) return roots;
    for (int r = 1; r <= rows; ++r) {
        complex_bcd re{}, im{}, count{};
        MatGetElement(kMatPolyResult, r, 1, &re);
        if (columns == 2) MatGetElement(kMatPolyResult, r, 2, &im);
        MatGetElement(kMatPolyMult, r, 1, &count);
        const range_sweep::Root root(CellValue(re), columns == 2 ? CellValue(im) : 0.0L);
        for (long double k = CellValue(count); k > 0; --k) roots.push_back(root);
    }
    return roots;
}

} // namespace

namespace {

// What real mode must show of a line: its real roots (a quadratic without any shows an error). Its
// complex roots are not shown. Lines with a root beyond the numbers say nothing of which one it is,
// and are left out (false).
bool RealModeLine(range_sweep::RangeLine* want)
{
    if (want->beyond) return false;
    std::vector<range_sweep::Root> real;
    for (const range_sweep::Root& r : want->roots)
        if (r.imag() == 0) real.push_back(r);
    want->roots = real;
    return true;
}

} // namespace

// Every line of one kind ("poly" or "cluster") of cubic_root_vectors.txt typed into the application
// in complex mode and in real mode: each root is shown to 10 digits, or an error where one is beyond
// the numbers. At least `least` lines in each mode.
void EquationFrontEndsTest::ReplayThroughTheApplication(std::string_view kind, int least)
{
    for (const int mode : {1, 0}) {
        SCOPED_TRACE(mode == 1 ? "complex mode" : "real mode");
        SetupSetByte(kSetupComplexMode, static_cast<std::uint8_t>(mode));
        std::ifstream file(NumberVectorPath("linalg/cubic_root_vectors.txt"));
        ASSERT_TRUE(file.is_open());
        std::string line;
        int lines = 0, wrong = 0;
        while (std::getline(file, line)) {
            const VectorLine l = SplitVectorLine(line);
            if (l.count == 0 || l.t[0] != kind) continue;
            range_sweep::RangeLine want;
            ASSERT_TRUE(range_sweep::ParseRangeLine(l, &want)) << line;
            if (mode == 0 && !RealModeLine(&want)) continue;
            ++lines;
            const int degree = static_cast<int>(want.coefficients.size()) - 1;
            Store(kMatPolyCoef, 1, degree + 1, want.coefficients);
            const int error = SolvePolynomial(degree);
            const std::string mismatch =
                want.roots.empty() ? (error != 0 ? "" : "roots shown where there is no real one")
                                   : range_sweep::JudgeRoots(want, error != 0,
                                                             error != 0 ? std::vector<range_sweep::Root>{} : ShownRoots());
            if (!mismatch.empty() && ++wrong <= 20) ADD_FAILURE() << line << ": " << mismatch;
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(lines, least);
    }
}

// Every polynomial of the sweep of the whole range (cubic_root_vectors.txt,
// gen_cubic_root_vectors.py) typed into the application in complex mode and
// in real mode: each root is shown to 10 digits, or an error where one is
// beyond the numbers. The quotients by the leading coefficient leave the range
// (9.99E99 x^2 + 1E-99 x - 1 showed a double root 0, 1E-99 x^2 + 1.2E-28 x +
// 3.6E42 Ma ERROR) while the roots are in it.
TEST_F(EquationFrontEndsTest, EveryPolynomialOfTheWholeRangeShowsItsRootsOrAnError)
{
    ReplayThroughTheApplication("poly", 2000);
}

// The clustered cubics of the sweep (three roots 1E-6 to 1E-2 of their size apart, or two agreeing
// to 4 to 8 digits, at every scale) typed into the application: x^3 - 2.81995302690006E-10 x^2 +
// 2.65071169129997E-20 x - 8.3054249525307E-31 showed a root off in its fifth digit. With a leading
// coefficient anywhere in the range (and two roots agreeing to 3 to 14 digits), the quotients by
// it, rounded, moved the roots beyond their tenth digit (519 of the 600 such lines in complex mode,
// 431 in real mode).
TEST_F(EquationFrontEndsTest, EveryClusteredCubicShowsItsRootsToTenDigits)
{
    ReplayThroughTheApplication("cluster", 1400);
}

// Quadratics whose two roots agree to 3 to 14 digits, or whose pair lies that close to its real
// part, at every scale and with any leading coefficient, typed into the application: the
// discriminant, cleaned to 0 or kept to a digit, showed one double root or lost digits (x^2 -
// 1.26389327363321E-19 x + 3.99356551783818E-39 showed 6.31946636816605E-20 for
// 6.31946628939524E-20); the quotients by the leading coefficient, rounded, moved the roots in
// their eighth digit (-480919691833186 x^2 + 882.851682763827 x - 4.05175285497186E-10 showed
// 9.1787849172753E-13 for 9.17878449670792E-13); and where the discriminant's products left the
// numbers two roots 1E-7 apart showed Ma ERROR.
TEST_F(EquationFrontEndsTest, EveryNearDoubleQuadraticShowsItsRootsToTenDigits)
{
    ReplayThroughTheApplication("near", 500);
}

TEST_F(EquationFrontEndsTest, ResultsThatDoNotFitLeaveNothingHalfWritten)
{
    // Room for the roots of x^2 - 3x + 2 (2 by 1) but not for their
    // multiplicities as well: Memory ERROR and neither result left behind.
    SetupSetByte(kSetupComplexMode, 0);
    Store(kMatPolyCoef, 1, 3, {"1", "-3", "2"});
    MatDelete(kMatPolyResult);
    MatDelete(kMatPolyMult);
    constexpr int kMatRoom = 7;
    Store(kMatRoom, 2, 1, {"0", "0"});
    ASSERT_GT(FillMainMemory(), 0u);
    MatDelete(kMatRoom);
    EXPECT_EQ(SolvePolynomial(2), 4);
    EXPECT_EQ(Read(kMatPolyResult), "none");
    EXPECT_EQ(Read(kMatPolyMult), "none");
    ASSERT_EQ(McsDeleteByKind(MCS_KIND_FMEM, "FILLER"), MCS_OK);
    EXPECT_EQ(SolvePolynomial(2), 0);
    EXPECT_EQ(Read(kMatPolyMult), Want(2, 1, {"1", "1"}));
}

TEST_F(EquationFrontEndsTest, ConstantsInMainMemoryAreNotNormalized)
{
    // Arrays in main memory are never resized: Memory ERROR, nothing changed.
    constexpr int kMatA = 1, kMatB = 2;
    Store(kMatA, 2, 2, {"2", "3", "1", "-1"});
    Store(kMatB, 2, 1, {"1,1", "-1"});
    complex_bcd a{}, b{};
    ASSERT_EQ(MatrixRefByNumber(kMatA, &a), 1);
    ASSERT_EQ(MatrixRefByNumber(kMatB, &b), 1);
    EXPECT_EQ(NormalizeComplexConstants(2, &a, &b), 0);
    EXPECT_EQ(Show(a.re), "ERR 4");
    EXPECT_EQ(Show(b.re), "ERR 4");
    EXPECT_EQ(Read(kMatA), Want(2, 2, {"2", "3", "1", "-1"}));
    EXPECT_EQ(Read(kMatB), Want(2, 1, {"1,1", "-1"}));
}

TEST_F(EquationFrontEndsTest, SolveForVariable)
{
    // X = 2 between 0 and 2, upper bound first, from X = 0 and from X = 1.
    const EvalText root = Tokens("X*X=2");
    const oneside_bcd upper = Num("2"), lower = Num("0");
    complex_bcd left{}, right{};
    for (const char* from : {"0", "1"}) {
        SCOPED_TRACE(from);
        const complex_bcd start = Value(from);
        AlphaSet('X', &start);
        const TokByte* pos = root.data();
        EXPECT_EQ(SolveForVariable(&pos, 'X', &upper, &lower, &left, &right), 0);
        EXPECT_CLOSE(Letter('X'), std::sqrt(2.0));
        EXPECT_CLOSE(left, 2);
        EXPECT_CLOSE(right, 2);
    }
    // Bounds handed over the other way round are a lower bound above the
    // upper one: Ma ERROR, X untouched.
    const complex_bcd start = Value("1");
    AlphaSet('X', &start);
    const TokByte* pos = root.data();
    EXPECT_EQ(SolveForVariable(&pos, 'X', &lower, &upper, &left, &right), 3);
    EXPECT_CLOSE(Letter('X'), 1);
    // The search gives up at its limits without an error: Time Out.
    AlphaSet('X', &start);
    const EvalText none = Tokens("X*X*X-X+1");
    pos = none.data();
    const oneside_bcd far = Num("9.99999999999999E99"), farBelow = Num("-9.99999999999999E99");
    EXPECT_EQ(SolveForVariable(&pos, 'X', &far, &farBelow, &left, &right), 29);
}

} // namespace

}  // namespace equation_front_ends_test
