// Replay of fit_vectors.txt (gen_fit_vectors.py, the reference model of the
// least-squares fits, the Med-Med line, the one-variable calculation and
// Householder least squares): every fit on temporary lists, the one-variable
// results and modes and the two-variable results of lists in main memory, the column norms and the
// factorisations and solves on a stored matrix and test lists. Cells compare over bytes 0-8 (sign,
// exponent and the fifteen digits); each line also checks that no heap block
// and no work vector is left.
#include "../memory/McsMemoryTest.h"

#include "../numbers/ListArrays.h"
#include "../numbers/VectorFile.h"
#include "StatVectorForms.h"
#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/stat/HouseholderLeastSquares.h"
#include "calcsys/stat/LeastSquaresFits.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/stat/MedMedLine.h"
#include "calcsys/stat/OneTwoVarStats.h"
#include "calcsys/stat/StatCalcSettings.h"
#include "calcsys/stat/StatListResult.h"
#include "calcsys/stat/StatResultStore.h"
#include "calcsys/stat/StatTestAccess.h"
#include "calcsys/stat/TransformedFits.h"

#include <string>
#include <vector>

namespace fit_vector_test {

namespace {

// Each vector line is run by the function for its operation, which returns an empty string for a
// match or a short text saying what differed. RunLine picks that function by op, so the
// enumerators must keep the order of the names in OpNames. A run parses its operands into cells,
// stores them, calls the calculation and compares the error code or the result cells with what
// follows the arrow. Norm and hh lines share matrix 1, and onevar and twovar lines share the
// numbered user lists, so each line stores its own operands before it calculates.
enum Op { Fit, Norm, Hh, OneVar, TwoVar };

std::vector<std::string_view> OpNames() { return {"fit", "norm", "hh", "onevar", "twovar"}; }

using stat_vector_forms::Cells;
using stat_vector_forms::CompareCells;
using stat_vector_forms::HeapCells;
using stat_vector_forms::Hex;
using stat_vector_forms::ParseCells;
using stat_vector_forms::ParseError;

// The digit after "poly" is the degree, so "poly3" asks for degree 3 and the digit must be
// present. "medmedsame" passes the x list as both operands, which tests two arguments that are one
// list. A kind matched by no test ends in the Med-Med line.
int RunFit(std::string_view kind, const complex_bcd* x, const complex_bcd* y, const complex_bcd* f, complex_bcd* r)
{
    if (kind == "lin") return LinearFit(x, y, f, r);
    if (kind.substr(0, 4) == "poly") return PolynomialRegression(x, y, f, kind[4] - '0', r);
    if (kind == "log") return LogRegression(x, y, f, r);
    if (kind == "exp") return ExpRegression(x, y, f, r);
    if (kind == "pow") return PowerRegression(x, y, f, r);
    if (kind == "medmedsame") return MedMedRegression(x, x, f, r);
    return MedMedRegression(x, y, f, r);
}

std::string RunFitLine(const VectorLine& l)
{
    if (!l.Shape(7, 5)) return "bad shape";
    Cells x, y, f;
    if (!ParseCells(l.t[2], x) || !ParseCells(l.t[3], y) || !ParseCells(l.t[4], f)) return "bad operand";
    const complex_bcd X = HeapCells(x), Y = HeapCells(y);
    // An empty frequency operand makes no heap list, and the fit then gets a null pointer instead
    // of a list of ones. The release below follows the same condition.
    const complex_bcd F = f.empty() ? complex_bcd{} : HeapCells(f);
    complex_bcd r{};
    const int ok = RunFit(l.t[1], &X, &Y, f.empty() ? nullptr : &F, &r);
    std::string mismatch = stat_vector_forms::CompareFitAnswer(ok, &r, l.t[6]);
    ValueReleaseTemp(&X);
    ValueReleaseTemp(&Y);
    if (!f.empty()) ValueReleaseTemp(&F);
    return mismatch;
}

// The matrix and the list D can both be number 1 because matrices and lists are reached through
// separate calls.
constexpr int kMatrix = 1, kD = 1, kY = 2, kW = 3;

// The cells come row by row and the matrix counts from 1: with 2 columns, cells[3] goes to row 2,
// column 2. The caller must supply at least rows * columns cells, as the size is not checked here.
void StoreMatrix(int rows, int columns, const Cells& cells)
{
    StatMatCreate(kMatrix, rows, columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) StatMatSet(kMatrix, r + 1, c + 1, &cells[r * columns + c]);
}

void StoreList(int n, const Cells& cells)
{
    StatListCreate(n, static_cast<int>(cells.size()));
    for (std::size_t i = 0; i < cells.size(); ++i) StatListSet(n, static_cast<int>(i) + 1, &cells[i]);
}

Cells ReadList(int n)
{
    Cells out(static_cast<std::size_t>(StatListSize(n)));
    for (int i = 0; i < StatListSize(n); ++i) StatListGet(n, i + 1, &out[i]);
    return out;
}

std::string RunNormLine(const VectorLine& l)
{
    if (!l.Shape(4, 2)) return "bad shape";
    Cells column, want;
    if (!ParseCells(l.t[1], column) || !ParseCells(l.t[3], want)) return "bad operand";
    // The operand becomes a matrix of one column, so the norm runs over column 1 from row 1 to the
    // last cell.
    StoreMatrix(static_cast<int>(column.size()), 1, column);
    oneside_bcd out{};
    if (ColumnNorm(kMatrix, 1, 1, static_cast<int>(column.size()), &out) != 0) return "failed " + Hex(out);
    return CompareCells({out}, want);
}

std::string RunHhLine(const VectorLine& l)
{
    long rows = 0, columns = 0, split = 0;
    if (l.count < 7 || !ParseLong(l.t[1], rows) || !ParseLong(l.t[2], columns) || !ParseLong(l.t[3], split))
        return "bad shape";
    Cells x, y;
    if (!ParseCells(l.t[4], x) || !ParseCells(l.t[5], y) || l.t[6] != "->") return "bad operand";
    StoreMatrix(int(rows), int(columns), x);
    // D and W get one zero cell for each column before the calls, since the factorisation and the
    // solve are handed only list numbers to write to.
    StoreList(kD, Cells(std::size_t(columns), oneside_bcd{}));
    StoreList(kW, Cells(std::size_t(columns), oneside_bcd{}));
    StoreList(kY, y);
    // A split other than 0 factors the columns in two calls that share D: with 4 columns and split
    // 2, first columns 1 to 2, then 3 to 4. With split 0 the second call covers all columns from
    // 1. The first nonzero code skips the remaining steps and is the one compared with the line.
    int rc = split != 0 ? HouseholderQR(kMatrix, kD, 1, int(split)) : 0;
    if (rc == 0) rc = HouseholderQR(kMatrix, kD, int(split) + 1, int(columns));
    oneside_bcd rss{};
    if (rc == 0) rc = HouseholderSolve(kMatrix, kD, kY, 1, int(columns), &rss, 1, kW, 0, 1);
    // This comes before the error codes are looked at, so a calculation that fails must also have
    // removed its work list 108.
    if (StatListSize(108) != 0) return "the work vector was left behind";
    int code = 0;
    if (ParseError(l.t[7], code)) return rc == code ? "" : "returned " + std::to_string(rc);
    if (rc != 0) return "returned " + std::to_string(rc);
    Cells d, w, r;
    // A line that expects success has ten tokens, the last three being D, W and the residual cell
    // from the solve.
    if (l.count != 10 || !ParseCells(l.t[7], d) || !ParseCells(l.t[8], w) || !ParseCells(l.t[9], r)) return "bad result";
    std::string mismatch = CompareCells(ReadList(kD), d);
    if (mismatch.empty()) mismatch = CompareCells(ReadList(kW), w);
    if (mismatch.empty()) mismatch = CompareCells({rss}, r);
    return mismatch;
}

// Deleting first means that an empty operand leaves no list under this number, and that a shorter
// list keeps no elements of a longer one from an earlier line. The imaginary part of each element
// is zero.
void StoreUserList(int number, const Cells& cells)
{
    ListDelete(0, number);
    if (cells.empty()) return;
    ListCreate(0, number, static_cast<int>(cells.size()));
    for (std::size_t i = 0; i < cells.size(); ++i) {
        complex_bcd v{};
        v.re = cells[i];
        ListSetElement(0, number, static_cast<int>(i) + 1, &v);
    }
}

// The one-variable calculation on List 1 with List 2 as frequencies: the
// twelve stored results by their codes and the modes of the list result.
std::string RunOneVarLine(const VectorLine& l)
{
    Cells x, f;
    if (l.count < 5 || !ParseCells(l.t[1], x) || !ParseCells(l.t[2], f) || l.t[3] != "->") return "bad shape";
    StoreUserList(1, x);
    StoreUserList(2, f);
    // The third field is the number of the frequency list, 0 when the line has none.
    const StatCalcSettings settings{20, 1, std::uint16_t(f.empty() ? 0 : 2), 1, 2, 0};
    WriteStatCalcSettings(&settings);
    const int rc = OneVarFromSettings();
    int kind = 0;
    int code = 0;
    // An expected error must also leave no stored results and no modes. Nothing here clears them
    // beforehand, so results still present from an earlier line would fail this check.
    if (ParseError(l.t[4], code))
        return rc == code && GetStatResultInfo(&kind) == 0 && StatListResultLength() == 0 ? ""
                                                                                        : "returned " + std::to_string(rc);
    if (rc != 0) return "returned " + std::to_string(rc);
    Cells want, modes;
    if (l.count != 6 || !ParseCells(l.t[4], want) || !ParseCells(l.t[5], modes)) return "bad result";
    Cells got;
    // The codes are not contiguous: 24 to 27 follow 8. The cells on the line must stand in this
    // order, because the comparison goes by position.
    for (int c : {1, 2, 3, 4, 5, 6, 7, 8, 24, 25, 26, 27}) {
        complex_bcd v{};
        GetStatResult(c, &v);
        got.push_back(v.re);
    }
    if (std::string mismatch = CompareCells(got, want); !mismatch.empty()) return mismatch;
    Cells gotModes(static_cast<std::size_t>(StatListResultLength()));
    for (std::size_t i = 0; i < gotModes.size(); ++i) GetStatListResultItem(static_cast<int>(i) + 1, &gotModes[i]);
    const std::string mismatch = CompareCells(gotModes, modes);
    return mismatch.empty() ? "" : "modes: " + mismatch;
}

// The two-variable calculation on Lists 1 and 2 with List 3 as frequencies:
// the sixteen stored results read back by their codes, in store order.
std::string RunTwoVarLine(const VectorLine& l)
{
    Cells x, y, f;
    if (l.count != 6 || !ParseCells(l.t[1], x) || !ParseCells(l.t[2], y) || !ParseCells(l.t[3], f) || l.t[4] != "->")
        return "bad shape";
    StoreUserList(1, x);
    StoreUserList(2, y);
    StoreUserList(3, f);
    // Here the frequency list is named by the last field, not the third as for one variable. The
    // leading 21 is the kind that the result store must report afterwards.
    const StatCalcSettings settings{21, 1, 0, 1, 2, std::uint16_t(f.empty() ? 0 : 3)};
    WriteStatCalcSettings(&settings);
    // Clearing first keeps the results of an earlier line from being taken for those of this one,
    // and lets an error line demand a count of 0.
    ClearStatResults();
    const int rc = TwoVarFromSettings();
    int kind = 0;
    int code = 0;
    if (ParseError(l.t[5], code))
        return rc == code && GetStatResultInfo(&kind) == 0 ? "" : "returned " + std::to_string(rc);
    if (rc != 0) return "returned " + std::to_string(rc);
    Cells want;
    if (!ParseCells(l.t[5], want)) return "bad result";
    if (GetStatResultInfo(&kind) != 16 || kind != 21) return "store of " + std::to_string(kind);
    Cells got;
    // Code 16 comes ninth, between 8 and 9, so sorting this list would compare the wrong cells.
    for (int c : {1, 2, 3, 4, 5, 6, 7, 8, 16, 9, 10, 11, 12, 13, 14, 15}) {
        complex_bcd v{};
        GetStatResult(c, &v);
        got.push_back(v.re);
    }
    return CompareCells(got, want);
}

std::string RunLine(int op, const VectorLine& l)
{
    const int before = UsedHeapSlots();
    std::string mismatch = op == Fit      ? RunFitLine(l)
                           : op == Norm   ? RunNormLine(l)
                           : op == Hh     ? RunHhLine(l)
                           : op == OneVar ? RunOneVarLine(l)
                                          : RunTwoVarLine(l);
    // The slot count is compared only after a match, so that a mismatch found earlier keeps its
    // own message.
    if (mismatch.empty() && UsedHeapSlots() != before) mismatch = "a heap block was left behind";
    return mismatch;
}

class FitVectors : public McsMemoryTest {};

TEST_F(FitVectors, ReplayReferenceModel)
{
    ReplayVectorFile(std::string(KES_SOURCE_DIR) + "/tests/calcsys/stat/fit_vectors.txt", OpNames(), RunLine);
}

} // namespace

} // namespace fit_vector_test
