// P(, Q( and R(: the known five-digit results, the exact limits from |v| >=
// 1000 with the answer 0, and an error operand.
#include <gtest/gtest.h>

#include "RealCells.h"
#include "calcsys/numbers/NormalProbabilities.h"

namespace normal_probabilities_test {

namespace {

// run replaces the cell with its result; answer is the int it returns.
struct NormalCase {
    int (*run)(oneside_bcd*);
    const char* v;
    const char* want;
    int answer;
};

const NormalCase kCases[] = {
    {RealNormalP, "0", "0.5", 1},       {RealNormalQ, "0", "0", 1},         {RealNormalR, "0", "0.5", 1},
    {RealNormalP, "1", "0.84134", 1},   {RealNormalR, "1", "0.15866", 1},   {RealNormalP, "-1", "0.15866", 1},
    {RealNormalQ, "1", "0.34134", 1},   {RealNormalQ, "-1", "0.34134", 1},  {RealNormalP, "1.96", "0.975", 1},
    {RealNormalR, "1.96", "0.024998", 1}, {RealNormalQ, "1.96", "0.475", 1}, {RealNormalR, "3", "0.00135", 1},
    {RealNormalP, "0.5", "0.69146", 1}, {RealNormalR, "1000", "0", 0},      {RealNormalP, "-1000", "0", 0},
    {RealNormalP, "1000", "1", 0},      {RealNormalQ, "-1000", "0.5", 0},   {RealNormalR, "-1000", "1", 0},
};

TEST(NormalProbabilities, KnownValuesAndLimits)
{
    for (const NormalCase& k : kCases) {
        SCOPED_TRACE(k.v);
        oneside_bcd v = Num(k.v);
        // The call overwrites v, which is why each case builds a fresh cell.
        EXPECT_EQ(k.run(&v), k.answer);
        EXPECT_EQ(Show(v), Show(k.want));
    }
}

TEST(NormalProbabilities, ErrorOperandBecomesMaError)
{
    for (auto run : {RealNormalP, RealNormalQ, RealNormalR, NormalUpperTail}) {
        // The operand's own code 17 is not passed on: the cell becomes ERR 3 and the answer is 0,
        // for NormalUpperTail as well.
        oneside_bcd v = ErrorCell(17);
        EXPECT_EQ(run(&v), 0);
        EXPECT_EQ(Show(v), "ERR 3");
    }
}

} // namespace

}  // namespace normal_probabilities_test
