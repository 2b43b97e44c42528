// Replay of matrix_range_vectors.txt (gen_matrix_range_vectors.py): inverses and linear systems of
// well-conditioned real matrices at every scale of the number range, against mpmath; and of
// row_scale_vectors.txt (gen_row_scale_vectors.py): determinants, inverses and systems of matrices
// whose rows differ greatly in size, against exact fractions. The rule each
// line checks: every element shown is right to 10 significant digits, an element below 1E-99
// shows as 0 (as any result below the numbers does), and an error is shown only where an element
// of the result is above the numbers.
#include "../ListArrays.h"
#include "../VectorFile.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/numbers/FractionParts.h"
#include "calcsys/numbers/ValueCell.h"
#include "calcsys/numbers/linalg/LinearSystem.h"
#include "calcsys/numbers/linalg/MatrixInverse.h"
#include "tests/support/DecimalCellValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace matrix_range_vector_test {

namespace {

struct RangeCase {
    int n = 0;
    std::vector<std::string> a, b; // b only for a system
    bool beyond = false;
    bool scalar = false; // a determinant: one value, no array
    std::vector<long double> want;
};

// The line's tokens (its lines are longer than a VectorLine holds).
std::vector<std::string> Tokens(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string token; in >> token;) out.push_back(token);
    return out;
}

// False for a malformed line.
bool Parse(const std::vector<std::string>& t, RangeCase* c)
{
    if (t.size() < 4) return false;
    c->n = std::atoi(t[1].c_str());
    const bool system = t[0] == "solve";
    c->scalar = t[0] == "det";
    std::size_t k = 2;
    for (int i = 0; i < c->n * c->n && k < t.size(); ++i) c->a.push_back(t[k++]);
    if (system) {
        if (k >= t.size() || t[k++] != "|") return false;
        for (int i = 0; i < c->n && k < t.size(); ++i) c->b.push_back(t[k++]);
    }
    if (k >= t.size() || t[k++] != "->") return false;
    if (k + 1 == t.size() && t[k] == "beyond") {
        c->beyond = true;
        return true;
    }
    const std::size_t results = system ? c->n : c->scalar ? 1 : c->n * c->n;
    if (t.size() - k != results) return false;
    for (; k < t.size(); ++k) c->want.push_back(std::strtold(t[k].c_str(), nullptr));
    return true;
}

// Below the smallest number: shown as 0.
bool BelowTheNumbers(long double w) { return std::fabs(w) < 1e-99L; }

// "" when the result keeps the rule, else what is wrong; result holds the error where ok is 0.
std::string Judge(const RangeCase& c, int ok, const complex_bcd& result)
{
    if (c.beyond) return ok ? "a result shown where an element is beyond the numbers" : "";
    if (!ok) return "error " + std::to_string(ValueErrorCode(&result)) + " where every element is in range";
    const std::uint8_t* cells = c.scalar ? result.re.b : HandleHeapBlock(RefCellHandle(&result.re));
    for (std::size_t k = 0; k < c.want.size(); ++k) {
        oneside_bcd cell{};
        std::memcpy(cell.b, cells + 12 * k, 12);
        FractionToDecimal(&cell, &cell); // an inverse of integers holds exact fractions
        const long double got = DecimalCellValue(cell), w = c.want[k];
        const long double off = BelowTheNumbers(w) ? (got == 0 ? 0.0L : 1.0L) : std::fabs(got - w) / std::fabs(w);
        if (!(off <= 1e-10L)) {
            char text[128];
            std::snprintf(text, sizeof text, "element %zu is %.15Lg, want %.15Lg (relative error %.2Lg)", k + 1, got,
                          w, off);
            return text;
        }
    }
    return "";
}

std::string Check(const std::vector<std::string>& t)
{
    RangeCase c;
    if (!Parse(t, &c)) return "malformed line";
    complex_bcd a = HeapMatrix(c.n, c.n, c.a), result{};
    int ok = 0;
    if (t[0] == "det") {
        ok = MatrixDeterminant(&a, &result);
        ValueReleaseTemp(&a);
        return Judge(c, ok, result);
    }
    if (t[0] == "inv") {
        ok = MatrixInverse(&a, &result);
    } else {
        complex_bcd b = HeapMatrix(c.n, 1, c.b);
        ok = SolveLinearSystem(c.n, &a, &b, &result);
        ValueReleaseTemp(&b);
    }
    ValueReleaseTemp(&a);
    const std::string mismatch = Judge(c, ok, result);
    if (ok) ValueReleaseTemp(&result);
    return mismatch;
}

class MatrixRangeVectors : public HeapArraysTest {};

} // namespace

// 700 inverses and 700 systems of 2 x 2 to 5 x 5 matrices whose entries spread over up to six
// powers of ten, at every scale from 1E-99 to 9.99999999999999E99 and at its exact ends: a 4 x 4
// matrix of entries 1E-98 to 1E-92 kept 4 to 7 digits, the same matrix times 1E90 all 15.
TEST_F(MatrixRangeVectors, EveryInverseAndSolutionOfTheWholeRangeIsRightToTenDigits)
{
    std::ifstream file(NumberVectorPath("linalg/matrix_range_vectors.txt"));
    ASSERT_TRUE(file.is_open());
    int inverses = 0, systems = 0, wrong = 0;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> t = Tokens(line);
        ASSERT_TRUE(t[0] == "inv" || t[0] == "solve") << line;
        ++(t[0] == "inv" ? inverses : systems);
        const std::string mismatch = Check(t);
        if (!mismatch.empty() && ++wrong <= 20) ADD_FAILURE() << line << ": " << mismatch;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GE(inverses, 700);
    EXPECT_GE(systems, 700);
}

// 300 determinants, 294 inverses and 301 systems of 2 x 2 to 5 x 5 matrices whose rows each have a
// scale of their own anywhere in 1E-99 .. 9.99999999999999E99, some at its exact ends: one shift for
// the whole matrix left the small rows at the bottom of the numbers (x + 2y + z = 4 times 1E90,
// 2x + 5y + z = 8 times 1E-12 and 3x + y + 2z = 6 solved to 0.88, 0.96, 1.2), and a 2 x 2
// determinant lost its products below 1E-99 (2E-50 1E-49 - 3E-51 3E-51 shown as 2E-99).
TEST_F(MatrixRangeVectors, RowsOfDifferentSizesAreRightToTenDigits)
{
    std::ifstream file(NumberVectorPath("linalg/row_scale_vectors.txt"));
    ASSERT_TRUE(file.is_open());
    int determinants = 0, inverses = 0, systems = 0, wrong = 0;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> t = Tokens(line);
        ASSERT_TRUE(t[0] == "det" || t[0] == "inv" || t[0] == "solve") << line;
        ++(t[0] == "det" ? determinants : t[0] == "inv" ? inverses : systems);
        const std::string mismatch = Check(t);
        if (!mismatch.empty() && ++wrong <= 20) ADD_FAILURE() << line.substr(0, 400) << ": " << mismatch;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GE(determinants, 300);
    EXPECT_GE(inverses, 290);
    EXPECT_GE(systems, 300);
}

} // namespace matrix_range_vector_test
