// The determinant, the inverse and the linear systems with their inner loops
// on the working form against the packed path (the same calls while the core
// runs through its stubs, so that every operation goes digit by digit through
// cells): the same result bytes over hard-case matrices (singular, pivots at
// 1E-99, all-nines entries, exact halves at the fifteenth digit, the largest
// and smallest exponents, integers whose quotients turn into fractions part
// way, fractions, errors and complex entries), sizes 1 to 50 and a fixed-seed
// random sweep.
#include "../ListArrays.h"
#include "calcsys/numbers/kernels/RomStubs.h"
#include "calcsys/numbers/linalg/CellGrid.h"
#include "calcsys/numbers/linalg/LinearSystem.h"
#include "calcsys/numbers/linalg/MatrixInverse.h"
#include "calcsys/numbers/linalg/WorkingElimination.h"
#include "calcsys/shell/KeyQueue.h"
#include "tests/support/RandomPlainDigits.h"

#include <random>

namespace working_elimination_differential_test {

namespace {

// The three calls under test; RunWork maps each to its function.
enum class Work { Det, Inverse, Solve };

const Work kAllWork[] = {Work::Det, Work::Inverse, Work::Solve};

const char* NameOf(Work w) { return w == Work::Det ? "det" : w == Work::Inverse ? "inverse" : "solve"; }

// The result as bytes: the whole value for a number or an error, the
// reference cell's kind, size and flags with every array cell for an array.
struct Outcome {
    // -1 differs from the 0 and 1 the calls return in these tests, so an outcome that was never
    // filled in can't pass for a real one.
    int ok = -1;
    std::vector<std::uint8_t> bytes;

    // Compares ok and then the bytes, which is all that EXPECT_EQ needs to hold two runs against
    // each other.
    bool operator==(const Outcome&) const = default;
};

// Elements are given row by row. One complex element makes the whole array wide, so that every
// element has a second cell. The caller owns the array and gives it back with ValueReleaseTemp.
complex_bcd Matrix(int rows, int columns, const std::vector<complex_bcd>& e)
{
    const bool wide = AnyComplex(e);
    complex_bcd v{};
    return *MakeMatrixRef(&v, NewArray(e, wide), rows, columns, wide ? 0 : 1);
}

// Takes over the result: an array is copied out and then released, so the Outcome holds no heap
// slot and two outcomes can be compared long after their runs. The handle is not among the
// recorded bytes, since two equal results may lie in different slots.
Outcome Capture(int ok, complex_bcd& r)
{
    Outcome o;
    o.ok = ok;
    const int kind = ValueKind(&r);
    // Kinds 2 and 3 keep their cells in the heap. Everything else, such as a determinant or an
    // error, is complete in the value itself, and all of its bytes are compared, unused ones too.
    if (kind != 2 && kind != 3) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&r);
        o.bytes.assign(bytes, bytes + sizeof r);
        return o;
    }
    const CellGrid g = GridOf(&r);
    o.bytes = {r.re.b[0], static_cast<std::uint8_t>(RefCellCount(&r.re)), static_cast<std::uint8_t>(g.side)};
    const std::uint8_t* cells = ArrayCells(g.handle);
    // A wide grid has two cells per element, so a 3 x 3 complex inverse adds 18 cells and a real
    // one 9.
    o.bytes.insert(o.bytes.end(), cells, cells + std::size_t(g.wide ? 2 : 1) * g.elements * CellGrid::kBytes);
    ValueReleaseTemp(&r);
    return o;
}

// Runs one calculation from fresh operands on the path that packed chooses: true for the packed
// path through the stubs, false for the working form. Because the operands are built anew from the
// vectors, a run can't see what an earlier one did to its matrices.
Outcome RunWork(Work w, int n, const std::vector<complex_bcd>& a, const std::vector<complex_bcd>& b, bool packed)
{
    SetRomStubsInterpreted(packed);
    // B is built for the determinant and the inverse too, though only the linear system reads it.
    // Each run therefore takes two arrays before the calculation starts, which
    // EachRefusedAllocationGivesMemoryError counts on.
    complex_bcd A = Matrix(n, n, a), B = Matrix(n, 1, b), r{};
    int ok = 0;
    switch (w) {
    case Work::Det: ok = MatrixDeterminant(&A, &r); break;
    case Work::Inverse: ok = MatrixInverse(&A, &r); break;
    case Work::Solve: ok = SolveLinearSystem(n, &A, &B, &r); break;
    }
    // The switch is global, so it goes back before anything else is done; releasing and capturing
    // then run the same way for both paths.
    SetRomStubsInterpreted(false);
    ValueReleaseTemp(&A);
    ValueReleaseTemp(&B);
    return Capture(ok, r);
}

// In these texts "1a3" is the fraction 1/3 and "1,2" is the complex number 1+2i.
std::vector<complex_bcd> Cells(const std::vector<std::string>& texts) { return Values(texts); }

// Constants 1, -2, 3, ... for a system of n equations.
std::vector<complex_bcd> Constants(int n)
{
    std::vector<complex_bcd> b;
    for (int k = 0; k < n; ++k) b.push_back(Value(std::to_string(k % 2 == 0 ? k + 1 : -(k + 1))));
    return b;
}

// A random plain value: fifteen digits with runs of nines or zeros now and
// then, exponent within `spread` of 0.
complex_bcd RandomValue(std::mt19937& rng, int spread)
{
    // Both ends are included, so a spread of 2 gives exponents from -2 to 2. The standard fixes
    // the numbers mt19937 produces but not how uniform_int_distribution maps them, so another
    // standard library may build other matrices from the same seed.
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    // The mantissa is drawn before the exponent. Swapping the two changes every matrix that
    // follows from a given seed.
    std::string text = random_plain_digits::MantissaText(rng, 5);
    return Value(text + "E" + std::to_string(pick(-spread, spread)));
}

std::vector<complex_bcd> RandomMatrix(std::mt19937& rng, int n, int spread)
{
    std::vector<complex_bcd> a;
    for (int k = 0; k < n * n; ++k) a.push_back(RandomValue(rng, spread));
    return a;
}

class WorkingEliminationDifferentialTest : public HeapArraysTest {
protected:
    void TearDown() override
    {
        // Puts the global switch back even when a test is left early by a fatal failure between
        // setting and clearing it; otherwise later tests would run on the packed path.
        SetRomStubsInterpreted(false);
        HeapArraysTest::TearDown();
    }

    // Compares the two paths for all three calculations. Neither result is checked against a known
    // answer here: an error is as good as a number, provided both paths give the same one.
    static void ExpectSame(int n, const std::vector<complex_bcd>& a, const std::vector<complex_bcd>& b)
    {
        for (Work w : kAllWork) {
            SCOPED_TRACE(NameOf(w));
            EXPECT_EQ(RunWork(w, n, a, b, false), RunWork(w, n, a, b, true));
        }
    }
};

TEST_F(WorkingEliminationDifferentialTest, TakesPlainRealMatricesOnly)
{
    // One fraction or one complex element is enough to have the whole matrix refused, while 0 and
    // the largest number are taken.
    const struct {
        std::vector<std::string> elements;
        bool taken;
    } cases[] = {
        {{"1.5", "-2", "0", "9.99999999999999E99"}, true},
        {{"1.5", "1a3", "0", "1"}, false},
        {{"1.5", "1,2", "0", "1"}, false},
    };
    for (const auto& c : cases) {
        complex_bcd m = Matrix(2, 2, Cells(c.elements));
        WorkingMatrix lu;
        EXPECT_EQ(ReadWorkingMatrix(&m, lu), c.taken);
        // The same matrix is offered again with the stubs on. This refusal is what makes the other
        // tests meaningful: if the working form were taken here too, RunWork would compare a path
        // with itself.
        SetRomStubsInterpreted(true);
        EXPECT_FALSE(ReadWorkingMatrix(&m, lu)) << "the packed path while the core runs through its stubs";
        SetRomStubsInterpreted(false);
        Release({&m});
    }
    // The matrix is built from plain numbers and its first cell is then overwritten in the heap,
    // which puts an error into an otherwise acceptable array.
    complex_bcd m = Matrix(2, 2, Cells({"1", "2", "3", "4"}));
    *reinterpret_cast<oneside_bcd*>(ArrayCells(RefCellHandle(&m.re))) = ErrorCell(kErrMath);
    WorkingMatrix lu;
    EXPECT_FALSE(ReadWorkingMatrix(&m, lu));
    Release({&m});
}

TEST_F(WorkingEliminationDifferentialTest, HardCaseMatrices)
{
    // The names say what each matrix provokes. In "equal rows" the first and third rows agree, in
    // "zero column" no row offers a pivot for the first column, and in "singular last pivot" the
    // last column is all zeros, so trouble comes only at the final step. "near singular" has rows
    // that differ by 1E-14 or 2E-14 on the diagonal, where the fifteenth digit decides the result.
    const struct {
        const char* name;
        int n;
        std::vector<std::string> elements;
    } cases[] = {
        {"one element", 1, {"-7.25"}},
        {"one zero", 1, {"0"}},
        {"equal rows", 4, {"1.5", "2", "3", "4", "5", "6.5", "7", "8", "1.5", "2", "3", "4", "0", "1", "0", "1.5"}},
        {"zero column", 4, {"0", "1.5", "2", "3", "0", "4", "5.5", "6", "0", "7", "8", "10.5", "0", "0", "0", "1"}},
        {"singular last pivot", 4, {"1.5", "0", "0", "0", "0", "2.5", "0", "0", "0", "0", "3.5", "0", "2", "3", "4",
                                    "0"}},
        {"pivots at 1E-99", 4, {"1E-99", "1", "0", "0", "0", "1E-99", "1", "0", "0", "0", "1E-99", "1", "1E-99",
                                "0", "0", "1E-99"}},
        {"near singular", 4, {"1.00000000000001", "1", "1", "1", "1", "1.00000000000001", "1", "1", "1", "1",
                              "1.00000000000001", "1", "1", "1", "1", "1.00000000000002"}},
        {"all nines", 4, {"9.99999999999999", "-9.99999999999999", "9.99999999999999E-1", "9.99999999999999",
                          "-9.99999999999999E1", "9.99999999999999", "9.99999999999999", "-9.99999999999999E-2",
                          "9.99999999999999E2", "9.99999999999999", "-9.99999999999999", "9.99999999999999",
                          "9.99999999999999", "9.99999999999999E-3", "9.99999999999999", "-9.99999999999999"}},
        {"exact halves", 4, {"1.00000000000005", "2.00000000000005", "3.5", "0.5", "2.5", "1.00000000000005",
                             "0.5", "4.5", "3.00000000000005", "0.5", "1.5", "2.5", "0.5", "3.5", "2.5",
                             "1.00000000000005"}},
        {"overflow part way", 4, {"1.5", "9.99999999999999E99", "9.99999999999999E99", "1", "1E-50",
                                  "9.99999999999999E99", "2.5", "1", "9.99999999999999E99", "1.5", "1E-99", "1",
                                  "1", "1", "1", "1.5"}},
        {"largest and smallest", 4, {"9.99999999999999E99", "1E-99", "1", "2.5", "1E-99", "9.99999999999999E99",
                                     "3.5", "1", "1", "2.5", "1E-99", "1E-99", "2.5", "1", "1E-99", "1E50"}},
        {"underflow to zero", 4, {"1E-60", "1E-60", "1.5", "1", "1E-60", "2.5E-60", "1", "1.5", "1", "1.5",
                                  "1E-60", "1E-60", "3.5", "1", "1", "1E-60"}},
        {"integers, fractions at once", 4, {"3", "1", "4", "1", "5", "9", "2", "6", "5", "3", "5", "8", "9", "7",
                                            "9", "3"}},
        {"integers, fractions part way", 5, {"1", "2", "3", "4", "5", "2", "3", "5", "7", "11", "4", "1", "3",
                                             "9", "2", "5", "3", "2", "8", "1", "7", "2", "6", "1", "3"}},
        {"integers, a fraction in row 1", 4, {"1", "2", "3", "4", "1", "5", "4", "1", "0", "1", "7", "2", "-1",
                                              "4", "2", "1"}},
        {"integers, whole all through", 4, {"1", "0", "0", "0", "2", "1", "0", "0", "3", "4", "1", "0", "5", "6",
                                            "7", "1"}},
        {"a fraction entry", 4, {"1.5", "1a3", "2", "3", "4", "5.5", "6", "7", "8", "9", "10.5", "11", "12", "13",
                                 "14", "15.5"}},
        {"complex entries", 4, {"1,2", "1.5", "2", "3", "4", "5.5,-1", "6", "7", "8", "9", "10.5", "11,3", "12",
                                "13", "14", "15.5"}},
        {"complex 2 x 2", 2, {"1,1", "2", "3", "4,-1"}},
        {"real 3 x 3", 3, {"1.5", "2", "3", "4", "5.5", "6", "7", "8", "10.5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The system's constants are 1, -2, 3, ... whatever the matrix, so only the elements vary
        // from case to case.
        ExpectSame(c.n, Cells(c.elements), Constants(c.n));
    }
}

TEST_F(WorkingEliminationDifferentialTest, ErrorEntries)
{
    std::vector<complex_bcd> a = Cells({"1.5", "2", "3", "4", "5.5", "6", "7", "8", "10.5", "11", "12", "13", "14",
                                        "15", "16", "17.5"});
    // Index 5 is the second element of the second row, so the error lies inside the matrix and not
    // in the first row or column.
    a[5].re = ErrorCell(kErrMath);
    ExpectSame(4, a, Constants(4));
    std::vector<complex_bcd> b = Constants(4);
    // Now the matrix is good and only the third constant is an error. Only the linear system uses
    // it; the determinant and inverse are still compared on the good matrix.
    b[2].re = ErrorCell(kErrMath);
    ExpectSame(4, Cells({"1.5", "2", "3", "4", "5.5", "6", "7", "8", "10.5", "11", "12", "13", "14", "15", "16",
                         "17.5"}),
               b);
}

TEST_F(WorkingEliminationDifferentialTest, RandomSweepOverSizes)
{
    // One generator serves all sizes and rounds, so adding, removing or reordering a size changes
    // every matrix after it.
    std::mt19937 rng(88);
    for (int n : {1, 3, 4, 5, 6, 7, 8, 10, 13, 16, 20}) {
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(std::to_string(n) + " x " + std::to_string(n) + ", round " + std::to_string(round));
            // The rounds widen the exponents from 2 to 20 to 95 either side of 0. In the last one
            // a product of two elements can reach about 1E190 or 1E-190, far outside the range of
            // the numbers, so overflow and underflow occur at random places.
            const int spread = round == 0 ? 2 : round == 1 ? 20 : 95;
            std::vector<complex_bcd> a = RandomMatrix(rng, n, spread), b;
            // The constants stay within three powers of ten of 1 in every round, so the extreme
            // sizes come from the matrix alone.
            for (int k = 0; k < n; ++k) b.push_back(RandomValue(rng, 3));
            ExpectSame(n, a, b);
        }
    }
}

TEST_F(WorkingEliminationDifferentialTest, LargeMatrices)
{
    std::mt19937 rng(50);
    for (int n : {30, 50}) {
        SCOPED_TRACE(n);
        // Exponents run only from -1 to 1 here: the point is the length of the loops, not the ends
        // of the range.
        std::vector<complex_bcd> a = RandomMatrix(rng, n, 1), b;
        for (int k = 0; k < n; ++k) b.push_back(RandomValue(rng, 1));
        ExpectSame(n, a, b);
    }
    // Integers: every quotient of the first rows is a fraction, the cell loops do the work.
    std::vector<complex_bcd> a;
    // Gives whole numbers from -11 to 11 without a generator: k = 0 gives 0, k = 1 gives 48 % 23 -
    // 11 = -9, and k = 2 gives 85 % 23 - 11 = 5.
    for (int k = 0; k < 30 * 30; ++k) a.push_back(Value(std::to_string((k * 37 + 11) % 23 - 11)));
    ExpectSame(30, a, Constants(30));
}

// Each phase of the decomposition left part way (a sum past 9.99999999999999E99,
// a quotient turned into a fraction) and ties between pivots of opposite sign.
TEST_F(WorkingEliminationDifferentialTest, PhaseHandoversAndPivotTies)
{
    // Each case brings its own constants, since some handovers depend on them. In "overflow in
    // column 1", taken as written, the first two rows have the quotient 1, and -9E99 - 9E99 =
    // -1.8E100 is past the largest number. In "tie of opposite signs in column 1" the last row's
    // second element becomes 0.5 - 0.5 * 1 = 0, which leaves -3 and 3 as equally large pivots; a
    // path that broke the tie differently would swap other rows.
    const struct {
        const char* name;
        int n;
        std::vector<std::string> elements;
        std::vector<std::string> constants;
    } cases[] = {
        {"overflow in column 1", 4, {"1.5", "9E99", "1", "2", "1.5", "-9E99", "2.5", "1", "0.5", "1", "3.5", "1",
                                     "0.25", "2", "1", "4.5"}, {"1", "2", "3", "4"}},
        {"overflow in column 2", 4, {"1.5", "0", "9E99", "1", "0", "1.5", "0", "2", "1.5", "0", "-9E99", "1", "0.5",
                                     "1", "2", "3.5"}, {"1", "2", "3", "4"}},
        {"overflow in row 1", 4, {"1.5", "0.5", "1", "1", "1.5E50", "1.5", "2.5", "1", "0", "0.5", "3.5", "1E60",
                                  "0", "0.25", "1", "4.5"}, {"1", "2", "3", "4"}},
        {"overflow in row 1 of 3", 3, {"1.5", "1", "1.5E60", "1.5E50", "2.5", "1", "0", "0.5", "3.5"},
         {"1", "2", "3"}},
        {"overflow in the last element", 3, {"1.5", "0", "9E99", "0", "1.5", "0", "1.5", "0", "-9E99"},
         {"1", "2", "3"}},
        {"overflow in the last element of 4", 4, {"1.5", "0", "0", "9E99", "0", "1.5", "0", "0", "0", "0", "1.5",
                                                  "0", "1.5", "0", "0", "-9E99"}, {"1", "2", "3", "4"}},
        {"overflow in the substitution", 3, {"1.5", "0.5", "0.25", "0.5", "2.5", "0.5", "0.25", "0.5", "3.5"},
         {"9E99", "-9E99", "9E99"}},
        {"fraction constants", 3, {"1.5", "0.5", "0.25", "0.5", "2.5", "0.5", "0.25", "0.5", "3.5"},
         {"1a3", "2", "3"}},
        {"integer constants, decimal matrix", 4, {"1.5", "2", "3", "4", "5", "6.5", "7", "8", "9", "10", "11.5",
                                                  "12", "13", "14", "15", "16.5"}, {"3", "7", "11", "13"}},
        {"fraction in row 2", 4, {"1", "0", "0", "0", "0", "1", "0", "0", "0", "0", "3", "1", "0", "0", "1", "1"},
         {"1", "2", "3", "4"}},
        {"tie of opposite signs in column 1", 4, {"2", "1", "0.5", "1", "0", "-3", "1", "2", "0", "3", "2", "1",
                                                 "1", "0.5", "1", "4"}, {"1", "2", "3", "4"}},
        {"tie then larger in column 1", 4, {"2", "1", "0.5", "1", "0", "-3", "1", "2", "0", "3", "2", "1", "0",
                                           "-3.5", "1", "4"}, {"1", "2", "3", "4"}},
        {"tie of opposite signs in column 0", 4, {"-2.5", "1", "0.5", "1", "2.5", "-3", "1", "2", "2.5", "3", "2",
                                                 "1", "-2.5", "0.5", "1", "4"}, {"1", "2", "3", "4"}},
        {"reduced tie in column 2", 4, {"4", "1", "2", "1", "0", "4", "1", "2", "1", "1", "2.5", "1", "-1", "1",
                                        "-1.5", "3"}, {"1", "2", "3", "4"}},
        {"carry through nines in the sums", 4, {"9.99999999999999", "9.99999999999999", "1", "1",
                                                "9.99999999999999", "-5E-15", "1", "1", "1", "1",
                                                "9.99999999999999", "9.99999999999999", "1",
                                                "9.99999999999999", "5E-14", "9.99999999999999"},
         {"9.99999999999999", "1", "5E-15", "1"}},
        {"differences at 1E-99", 4, {"1E-98", "2E-99", "1", "1", "1E-98", "3E-99", "1", "2", "1", "1", "1E-99",
                                     "1", "1", "2", "3", "1E-99"}, {"1E-99", "0", "-1E-99", "1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // "fraction constants" and "overflow in the substitution" share one plain matrix, so for
        // them the paths can part only in the linear system.
        ExpectSame(c.n, Cells(c.elements), Cells(c.constants));
    }
}

// Every allocation of the frame refused in turn (all the heap's slots taken
// but a few): Memory ERROR, the same on both paths, and no array left behind; with
// enough slots the work is done.
TEST_F(WorkingEliminationDifferentialTest, EachRefusedAllocationGivesMemoryError)
{
    // Real and complex matrices are both tried, as are two sizes of complex ones, because the
    // arrays a calculation asks for may depend on either.
    const struct {
        const char* name;
        int n;
        std::vector<std::string> elements;
    } cases[] = {
        {"real 3 x 3", 3, {"1.5", "2", "3", "4", "5.5", "6", "7", "8", "10.5"}},
        {"complex 2 x 2", 2, {"1,1", "2", "3", "4,-1"}},
        {"complex 3 x 3", 3, {"1,1", "2", "3", "4", "5.5,-1", "6", "7", "8", "10.5,2"}},
    };
    for (const auto& c : cases) {
        for (Work w : {Work::Inverse, Work::Solve}) {
            SCOPED_TRACE(std::string(c.name) + " " + NameOf(w));
            const std::vector<complex_bcd> a = Cells(c.elements), b = Constants(c.n);
            bool done = false;
            // Each pass leaves one more slot than the last, which moves the refusal to a later
            // allocation, until the calculation succeeds and done ends the loop.
            for (int free = 0; free <= 8 && !done; ++free) {
                SCOPED_TRACE(free);
                std::vector<Outcome> outcomes;
                // The heap is filled and emptied again for each path, so both start with the same
                // number of free slots.
                for (bool packed : {false, true}) {
                    // The operands' arrays and the frame's: RunWork makes two arrays first.
                    std::vector<McsHandle> taken;
                    // Takes slots until the heap refuses, and keeps the handles so that some can
                    // be given back now and the rest after the run.
                    for (McsHandle h; (h = HandleHeapAlloc(12)) != kNullHandle;) taken.push_back(h);
                    // Two slots are for the operands RunWork builds, the others for the
                    // calculation. With free = 0 the operands just fit and the calculation's first
                    // allocation fails; with free = 1 its second one does.
                    for (int k = 0; k < free + 2 && !taken.empty(); ++k) {
                        HandleHeapFree(taken.back());
                        taken.pop_back();
                    }
                    // Counted after the slots are given back and before the operands exist.
                    // RunWork releases its operands and Capture the result, so the count must be
                    // the same afterwards, on failure as on success.
                    const int before = UsedHeapSlots();
                    outcomes.push_back(RunWork(w, c.n, a, b, packed));
                    EXPECT_EQ(UsedHeapSlots(), before) << "an array was left behind";
                    for (McsHandle h : taken) HandleHeapFree(h);
                }
                EXPECT_EQ(outcomes[0], outcomes[1]);
                // The outcomes were just compared, so looking at the first one is enough.
                if (outcomes[0].ok == 1) {
                    done = true;
                } else {
                    // Starts as all zeros, like the result in RunWork, because the whole value is
                    // compared and not just the cell that holds the error.
                    complex_bcd memory{};
                    MakeErrorValue(kErrMemory, &memory.re);
                    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&memory);
                    EXPECT_EQ(outcomes[0].bytes, std::vector<std::uint8_t>(bytes, bytes + sizeof memory));
                }
            }
            // Without this check a calculation that failed at every step would pass. If one comes
            // to need more than eight arrays at once, the loop's limit has to grow with it.
            EXPECT_TRUE(done);
        }
    }
}

// Cells with bytes past the value (9-11) not zero, as a memory image may hold
// them: the steps read such a cell as the value layer reads it.
TEST_F(WorkingEliminationDifferentialTest, CellsWithTrailingBytes)
{
    const std::vector<std::string> elements = {"1.5", "2", "3", "4", "5.5", "6", "7", "8",  "10.5",
                                               "11",  "12", "13", "14", "15", "16", "17.5"};
    for (const std::uint8_t tail : {0x01, 0x50, 0x99, 0xFF}) {
        SCOPED_TRACE(int(tail));
        std::vector<complex_bcd> a = Cells(elements), b = Constants(4);
        // Every third element gets the tail: the four corners and two elements between them.
        // Marked and clean cells thus meet in the same row operations, and byte 10, left alone
        // here, is set in the constants below.
        for (std::size_t k = 0; k < a.size(); k += 3) a[k].re.b[9] = a[k].re.b[11] = tail;
        for (complex_bcd& c : b) c.re.b[10] = tail;
        ExpectSame(4, a, b);
    }
}

// Counts the polls of the current run. It is a global, as is PressAt, because the poll hook is a
// plain function without arguments.
int Polls = 0;
int PressAt = 0;

void TypeAcAtPoll()
{
    // The count is raised before the comparison, so the first poll is number 1 and a PressAt of 0
    // never matches. Testing for equality types the key once, not at each later poll as well.
    if (++Polls == PressAt) PushKeyEvent(1, 1, 0);
}

// AC typed at the given poll of the computation (0: never): the result and the
// number of polls.
std::pair<Outcome, int> RunWithBreakAt(Work w, int n, const std::vector<complex_bcd>& a,
                                       const std::vector<complex_bcd>& b, bool packed, int press)
{
    // A key left from an earlier run would stop this one too soon, so the queue is emptied before
    // the break is enabled.
    KeyQueueReset();
    BreakEnable();
    Polls = 0;
    PressAt = press;
    // Installed only after both counters are set, so that no poll is counted against old values.
    SetBreakPollHook(TypeAcAtPoll);
    Outcome o = RunWork(w, n, a, b, packed);
    // The hook is taken out first, then the break is disabled and the queue emptied, so neither a
    // typed AC nor the counting reaches the next run.
    SetBreakPollHook(nullptr);
    BreakDisable();
    KeyQueueReset();
    return {o, Polls};
}

// The check for AC is made at the same points on both paths, also when the
// working loops hand the work to the cell loops part way.
TEST_F(WorkingEliminationDifferentialTest, BreakAtEveryPoll)
{
    std::mt19937 rng(7);
    // Both are integer matrices whose quotients stop being whole part way. In the second, the last
    // two rows end in 3, 1 and 1, 1, so the third column needs the quotient 1/3, and the break is
    // then tried before and after that handover.
    const std::vector<std::vector<std::string>> integers = {
        {"1", "2", "3", "4", "1", "5", "4", "1", "0", "1", "7", "2", "-1", "4", "2", "1"},
        {"1", "0", "0", "0", "0", "1", "0", "0", "0", "0", "3", "1", "0", "0", "1", "1"}};
    std::vector<std::pair<int, std::vector<complex_bcd>>> matrices = {{6, RandomMatrix(rng, 6, 2)},
                                                                       {4, Cells(integers[0])},
                                                                       {4, Cells(integers[1])}};
    for (const auto& [n, a] : matrices) {
        const std::vector<complex_bcd> b = Constants(n);
        for (Work w : kAllWork) {
            SCOPED_TRACE(NameOf(w));
            // The undisturbed packed run sets the standard: its poll count is the upper limit of
            // the loop below.
            const auto whole = RunWithBreakAt(w, n, a, b, true, 0);
            // The pair holds the outcome and the number of polls, so a path that polls more or
            // less often fails even when its result is right.
            EXPECT_EQ(RunWithBreakAt(w, n, a, b, false, 0), whole);
            // With no polls at all the loop below would run zero times and test nothing.
            EXPECT_GT(whole.second, 0);
            // Tries every poll including the last, so a key typed just before the end must still
            // stop the calculation.
            for (int press = 1; press <= whole.second; ++press) {
                SCOPED_TRACE(press);
                const auto packed = RunWithBreakAt(w, n, a, b, true, press);
                EXPECT_EQ(packed.first.ok, 0);
                // Besides the error, the number of polls must agree: a path that went on polling
                // after the key was typed would show a higher count.
                EXPECT_EQ(RunWithBreakAt(w, n, a, b, false, press), packed);
            }
        }
    }
}

} // namespace

} // namespace working_elimination_differential_test
