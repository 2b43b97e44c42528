// Replay of sin_logistic_vectors.txt (gen_sin_logistic_vectors.py on
// sin_logistic_model.py, the reference model of the sinusoidal and logistic
// fits): each fit on temporary lists, its result list compared over bytes
// 0-8 of each cell, and no heap block left behind after any outcome.
#include "../memory/McsMemoryTest.h"

#include "../numbers/ListArrays.h"
#include "../numbers/VectorFile.h"
#include "StatVectorForms.h"
#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/stat/LeastSquaresFits.h"
#include "calcsys/stat/LogisticRegression.h"
#include "calcsys/stat/SinRegression.h"

#include <string>
#include <vector>

namespace sin_logistic_vector_test {

namespace {

enum Op { Sin, Logistic };

std::vector<std::string_view> OpNames() { return {"sin", "logistic"}; }

using stat_vector_forms::Cells;
using stat_vector_forms::CompareCells;
using stat_vector_forms::HeapCells;
using stat_vector_forms::Hex;
using stat_vector_forms::ParseCells;
using stat_vector_forms::ParseError;

std::string RunFitLine(int op, const VectorLine& l)
{
    if (!l.Shape(5, 3)) return "bad shape";
    Cells x, y;
    if (!ParseCells(l.t[1], x) || !ParseCells(l.t[2], y)) return "bad operand";
    const int before = UsedHeapSlots();
    const complex_bcd X = HeapCells(x), Y = HeapCells(y);
    complex_bcd r{};
    const int ok = op == Sin ? SinRegression(&X, &Y, &r) : LogisticRegression(&X, &Y, &r);
    std::string mismatch = stat_vector_forms::CompareFitAnswer(ok, &r, l.t[4]);
    ValueReleaseTemp(&X);
    ValueReleaseTemp(&Y);
    if (mismatch.empty() && UsedHeapSlots() != before) mismatch = "a heap block was left behind";
    return mismatch;
}

class SinLogisticVectors : public McsMemoryTest {};

TEST_F(SinLogisticVectors, ReplayReferenceModel)
{
    // Degrees set up: both fits work in radians whatever the angle unit.
    SetupSetByte(SETUP_ANGLE, 0);
    ReplayVectorFile(std::string(KES_SOURCE_DIR) + "/tests/calcsys/stat/sin_logistic_vectors.txt", OpNames(),
                     RunFitLine);
}

} // namespace

} // namespace sin_logistic_vector_test
