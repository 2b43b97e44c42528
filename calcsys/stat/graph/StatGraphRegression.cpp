// The regression curves of the statistics graph screen.
#include "calcsys/stat/graph/StatGraphRegression.h"

#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/InputLines.h"
#include "calcsys/shell/ScreenResults.h"
#include "calcsys/stat/RegressionCurve.h"
#include "calcsys/stat/graph/StatGraphDraw.h"

namespace stat_graph_regression {
namespace {

constexpr int kLastGraphRecord = 3;
constexpr int kInputLimitExponent = 98;

// The walk's positions: records 0-3, then the functions when they take part.
bool TakesPart(const StatGraphRecord records[kStatGraphRecords], int position)
{
    // Position 4 indexes the same array as the graphs, but its record is judged by the draw flag
    // alone; its graph type plays no part.
    if (position == kRegressionWalkFunctions) return records[kRegressionWalkFunctions].draw == 1;
    return IsRegressionGraphOn(&records[position]) != 0;
}

} // namespace
} // namespace stat_graph_regression

int IsRegressionGraphOn(const StatGraphRecord* record)
{
    return record->draw == 1 && record->graphType >= kStatGraphLinear && record->graphType <= kStatGraphLogistic
               ? 1
               : 0;
}

int NextRegressionGraph(int current, const StatGraphRecord records[kStatGraphRecords], int direction)
{
    // The functions do not count in this test: with record 4 drawn and no regression on in records
    // 0-3 the answer is -1, so the walk cannot stop at the functions alone.
    bool any = false;
    for (int k = 0; k <= stat_graph_regression::kLastGraphRecord; ++k)
        any = any || IsRegressionGraphOn(&records[k]) != 0;
    if (!any) return -1;
    // Five positions in a ring: records 0-3 and the functions.
    const int step = direction >= 1 ? 1 : -1;
    // A negative start is placed one step before the wanted first position: forward from 4 reaches
    // 0, backward from 0 reaches 4.
    int position = current < 0 ? (step > 0 ? kRegressionWalkFunctions : 0) : current;
    for (int i = 0; i < kStatGraphRecords; ++i) {
        // Adding the ring size keeps the dividend from going negative: backward from 0, (0 - 1 +
        // 5) % 5 = 4. The fifth round comes back to the starting position, so a lone regression
        // graph is its own neighbour.
        position = (position + step + kStatGraphRecords) % kStatGraphRecords;
        if (stat_graph_regression::TakesPart(records, position)) return position;
    }
    return -1;
}

int InputGraphX(int key, int line, oneside_bcd* value)
{
    oneside_bcd one{}, high{}, low{};
    RealOne(&one);
    RealScalePow10(&one, &high, stat_graph_regression::kInputLimitExponent);
    RealNegate(&high, &low);
    // A character opens a new text; cursor right opens the value's text.
    bool character = key != 0 && key < KEY_CTRL_RANGE_FIRST;
    int first = key != 0 ? key : KEY_CTRL_AC;
    // The editing works on a copy, so *value keeps its old number when the input is left with QUIT
    // or EXIT.
    oneside_bcd typed = *value;
    for (;;) {
        const int r = InputRealValueIndented(character, first, line, &typed, "   X:");
        if (r != INPUT_ACCEPTED) return r == kScreenQuit ? -1 : -2;
        if (RealIsGreater(&typed, &low) != 0 && RealIsLess(&typed, &high) != 0) {
            *value = typed;
            return 0;
        }
        ShowErrorBox(kErrArgument);
        // Opened again on the refused text.
        character = false;
        first = KEY_CTRL_RIGHT;
    }
}

int GraphRegressionValue(int k, const StatGraphRecord* record, const oneside_bcd* x, oneside_bcd* y)
{
    oneside_bcd coefficients[5]{};
    if (const int rc = ReadCurveCoefficients(k, record->graphType, coefficients); rc != 0) {
        MakeErrorValue(rc, y);
        return rc;
    }
    oneside_bcd raw{};
    const int rc = EvalRegressionModel(record->graphType, coefficients, x, &raw);
    if (rc != 0) {
        *y = raw;
        return rc;
    }
    RealCleanNoise(&raw, y);
    // The code is read from the cleaned y, so the return value and the cell handed back agree.
    return static_cast<int>(ValueErrorCode(y));
}
