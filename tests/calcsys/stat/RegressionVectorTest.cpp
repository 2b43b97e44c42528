// Replay of regression_vectors.txt (gen_regression_vectors.py, the reference
// model of the regression driver and of the curves of the statistics graphs):
// each regression run on lists of main memory with the result store and the
// residual list read back, and each curve at one x. Cells compare over bytes
// 0-8 (sign, exponent and the fifteen digits).
#include "../memory/McsMemoryTest.h"

#include "../numbers/ListArrays.h"
#include "../numbers/VectorFile.h"
#include "StatVectorForms.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/stat/RegressionCurve.h"
#include "calcsys/stat/RegressionDriver.h"
#include "calcsys/stat/StatResultStore.h"

#include <cstring>
#include <string>
#include <vector>

namespace regression_vector_test {

namespace {

// The values are positions in OpNames(), so the two must keep the same order. The replay compares
// only against Reg and sends anything else to RunCurveLine.
enum Op { Reg, Curve };

std::vector<std::string_view> OpNames() { return {"reg", "curve"}; }

using stat_vector_forms::Cells;
using stat_vector_forms::CompareCells;
using stat_vector_forms::Hex;
using stat_vector_forms::ParseCells;
using stat_vector_forms::ParseError;

// Replaces a list of main memory with real values. Empty cells leave the list deleted, which is
// how a line without frequencies runs.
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

// Elements count from 1. The file argument lets one reader serve both the result store (list 0 of
// file 254) and the residual list in file 0.
Cells ReadUserList(int file, int number)
{
    Cells out;
    for (int i = 1; i <= ListGetSize(file, number); ++i) {
        complex_bcd v{};
        ListGetElement(file, number, i, &v);
        out.push_back(v.re);
    }
    return out;
}

// Returns an empty text on a match, otherwise the reason. The fields are kind, x, y, frequencies,
// residual list number, the arrow, then the result store and the residuals, or one error in place
// of both.
std::string RunRegLine(const VectorLine& l)
{
    long kind = 0, resid = 0;
    // Eight fields are enough for a line that ends in an error. A line with results needs nine,
    // which is checked only once the run has succeeded.
    if (l.count < 8 || l.t[6] != "->" || !ParseLong(l.t[1], kind) || !ParseLong(l.t[5], resid)) return "bad shape";
    Cells x, y, f;
    if (!ParseCells(l.t[2], x) || !ParseCells(l.t[3], y) || !ParseCells(l.t[4], f)) return "bad operand";
    StoreUserList(1, x);
    StoreUserList(2, y);
    StoreUserList(3, f);
    // Lists and results of an earlier line must not pass for the output of this one.
    ListDelete(0, 4);
    ClearStatResults();
    SetupSetByte(kResidListSetup, static_cast<std::uint8_t>(resid));
    const int rc = RunRegression(0, 0, int(kind), 1, 2, f.empty() ? 0 : 3);
    // Reset before the first return that follows the run, so a failed line cannot hand its
    // residual setting on to later ones.
    SetupSetByte(kResidListSetup, 0);
    // Tested before the return code, so runs that end in an expected error are checked for
    // leftover blocks too.
    if (UsedHeapSlots() != 0) return "a heap block was left behind";
    int code = 0;
    if (ParseError(l.t[7], code)) return rc == code ? "" : "returned " + std::to_string(rc);
    if (rc != 0) return "returned " + std::to_string(rc);
    Cells store, residuals;
    if (l.count != 9 || !ParseCells(l.t[7], store) || !ParseCells(l.t[8], residuals)) return "bad result";
    std::string mismatch = CompareCells(ReadUserList(254, 0), store);
    // The prefix is joined on before the outcome is known, so matching residuals leave exactly
    // "residuals ", which the return turns into the empty text.
    if (mismatch.empty() && resid != 0) mismatch = "residuals " + CompareCells(ReadUserList(0, int(resid)), residuals);
    return mismatch == "residuals " ? "" : mismatch;
}

// A curve line gives the type, exactly five coefficients and one x, then the expected y or an
// error.
std::string RunCurveLine(const VectorLine& l)
{
    long type = 0;
    if (!l.Shape(6, 4) || !ParseLong(l.t[1], type)) return "bad shape";
    Cells c, x;
    if (!ParseCells(l.t[2], c) || c.size() != 5 || !ParseCells(l.t[3], x) || x.size() != 1) return "bad operand";
    oneside_bcd y{};
    const int rc = EvalRegressionModel(int(type), c.data(), &x[0], &y);
    int code = 0;
    // An expected error must arrive twice: as the return code and as an error value stored in y.
    if (ParseError(l.t[5], code))
        return rc == code && ValueErrorCode(&y) == unsigned(code) ? "" : "answered " + Hex(y);
    Cells want;
    if (!ParseCells(l.t[5], want)) return "bad result";
    if (rc != 0) return "failed " + std::to_string(rc);
    return CompareCells({y}, want);
}

class RegressionVectors : public McsMemoryTest {};

TEST_F(RegressionVectors, ReplayReferenceModel)
{
    SetupSetByte(SETUP_ANGLE, 0); // the sinusoidal curve is in radians under any set-up
    ReplayVectorFile(std::string(KES_SOURCE_DIR) + "/tests/calcsys/stat/regression_vectors.txt", OpNames(),
                     [](int op, const VectorLine& l) { return op == Reg ? RunRegLine(l) : RunCurveLine(l); });
}

} // namespace

} // namespace regression_vector_test
