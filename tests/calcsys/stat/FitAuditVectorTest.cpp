// Replay of fit_audit_vectors.txt (gen_fit_audit_vectors.py): linear fits and ExpReg, PwrReg and
// LnReg drawn over the whole number range (lines, exact lines, noisy lines, x clustered within
// 1E-12 of one value, unrelated data, with and without frequencies), against exact fractions and
// logarithms at 60 digits. The rule: the two coefficients, r and r^2 shown right to 10 digits (0 for
// a value below 1E-99), or an error shown; never a wrong value. Each line ends with the outcome
// recorded for it ("@ shown", "@ error", or "@ wrong" for a fault still open): a line recorded as
// shown must go on showing its values. KES_SWEEP_OUTCOMES=1 prints every line's outcome for
// tests/calcsys/numbers/linalg/mark_linalg_audit_outcomes.py.
#include "../numbers/ListArrays.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/numbers/FractionParts.h"
#include "calcsys/numbers/ValueCell.h"
#include "calcsys/stat/LeastSquaresFits.h"
#include "calcsys/stat/TransformedFits.h"
#include "tests/support/DecimalCellValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fit_audit_vector_test {

namespace {

std::vector<std::string> Split(const std::string& text, char by)
{
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, by);) out.push_back(part);
    return out;
}

struct Outcome {
    bool error = false;
    std::string wrong; // "" where what was shown keeps the rule
    std::string recorded;
};

int RunFit(const std::string& kind, const complex_bcd* x, const complex_bcd* y, const complex_bcd* f,
           complex_bcd* result)
{
    if (kind == "exp") return ExpRegression(x, y, f, result);
    if (kind == "pwr") return PowerRegression(x, y, f, result);
    if (kind == "ln") return LogRegression(x, y, f, result);
    return LinearFit(x, y, f, result);
}

Outcome Check(const std::string& line)
{
    std::istringstream in(line);
    std::string kind, xs, ys, fs, arrow;
    in >> kind >> xs >> ys >> fs >> arrow;
    std::vector<std::string> want;
    for (std::string token; in >> token;) want.push_back(token);
    Outcome o;
    if (want.size() < 3 || want[want.size() - 2] != "@") {
        o.wrong = "malformed line";
        return o;
    }
    o.recorded = want.back();
    want.resize(want.size() - 2);
    if (arrow != "->" || (want.size() != 4 && want != std::vector<std::string>{"beyond"})) {
        o.wrong = "malformed line";
        return o;
    }
    const complex_bcd x = HeapList(Split(xs, ',')), y = HeapList(Split(ys, ','));
    const bool weighted = fs != "-";
    const complex_bcd f = weighted ? HeapList(Split(fs, ',')) : complex_bcd{};
    complex_bcd result{};
    const int ok = RunFit(kind, &x, &y, weighted ? &f : nullptr, &result);
    o.error = !ok;
    if (ok && want.size() == 1) {
        o.wrong = "a fit shown where a coefficient is beyond the numbers";
    } else if (ok) {
        const int slots[4] = {0, 1, 5, 6};
        const oneside_bcd* values = reinterpret_cast<const oneside_bcd*>(HandleHeapBlock(RefCellHandle(&result.re)));
        for (int k = 0; k < 4 && o.wrong.empty(); ++k) {
            oneside_bcd cell = values[slots[k]];
            FractionToDecimal(&cell, &cell);
            const long double got = DecimalCellValue(cell);
            const long double w = std::strtold(want[static_cast<std::size_t>(k)].c_str(), nullptr);
            const bool right = w == 0 ? got == 0 : std::fabs(got - w) <= 1e-10L * std::fabs(w);
            if (!right) {
                char text[160];
                std::snprintf(text, sizeof text, "element %d is %.15Lg, want %.15Lg", slots[k] + 1, got, w);
                o.wrong = text;
            }
        }
    }
    if (ok) ValueReleaseTemp(&result);
    ValueReleaseTemp(&x);
    ValueReleaseTemp(&y);
    if (weighted) ValueReleaseTemp(&f);
    return o;
}

class FitAuditVectors : public HeapArraysTest {};

} // namespace

// 500 fits: 200 linear, 300 ExpReg, PwrReg and LnReg, each right to 10 digits or an error, and no
// line recorded as shown turning into an error.
TEST_F(FitAuditVectors, EveryFitIsRightToTenDigitsOrAnErrorAndNoShownLineTurnsIntoOne)
{
    std::ifstream file(std::string(KES_SOURCE_DIR) + "/tests/calcsys/stat/fit_audit_vectors.txt");
    ASSERT_TRUE(file.is_open());
    const bool list = std::getenv("KES_SWEEP_OUTCOMES") != nullptr;
    int lines = 0, shown = 0, errors = 0, wrong = 0, open = 0;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') continue;
        ++lines;
        const Outcome o = Check(line);
        ++(o.error ? errors : shown);
        if (list) std::printf("outcome %d %s\n", lines, !o.wrong.empty() ? "wrong" : o.error ? "error" : "shown");
        if (list && !o.wrong.empty()) std::printf("wrong %d %s\n", lines, o.wrong.c_str());
        if (o.recorded == "wrong") {
            ++open;
            continue;
        }
        std::string problem = o.wrong;
        if (problem.empty() && o.error && o.recorded == "shown") problem = "an error where the line records its value";
        if (!problem.empty() && ++wrong <= 20) ADD_FAILURE() << line.substr(0, 300) << ": " << problem;
    }
    std::printf("%d lines: %d shown, %d errors, %d open faults\n", lines, shown, errors, open);
    EXPECT_EQ(wrong, 0);
    EXPECT_GE(lines, 500);
}

} // namespace fit_audit_vector_test
