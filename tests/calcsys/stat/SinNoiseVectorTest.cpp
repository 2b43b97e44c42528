// Replay of sin_noise_vectors.txt (gen_sin_noise_vectors.py): sinusoidal fits
// of noisy data of 50 to 800 points through the statistics entry, against a
// least-squares reference of a dense frequency grid refined by Gauss-Newton.
// Each fit must reach the reference's least squared error (MSe no larger than
// the reference's but for rounding) at the reference's frequency; noise that
// crosses the mean must not leave it on another frequency of far larger error.
// Each shown a, b, c and d must then match the least squares polished at 40
// digits to ten significant digits.
#include "../memory/McsMemoryTest.h"
#include "../numbers/RealCells.h"

#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/stat/RegressionDriver.h"
#include "calcsys/stat/StatResultStore.h"
#include "tests/support/DecimalCellValue.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace sin_noise_vector_test {

namespace {

// The reference's squared error comes from floats; a fit at the right
// frequency matches it to far better than this.
constexpr long double kMseTolerance = 1e-7L;
constexpr long double kFrequencyTolerance = 2e-6L;

// Half a unit in the tenth significant digit of want: a shown value within
// it has its ten digits right.
bool TenDigitsRight(long double got, long double want)
{
    if (want == 0) return got == 0;
    const long double unit = std::pow(10.0L, std::floor(std::log10(std::fabs(want))) - 9);
    return std::fabs(got - want) <= unit / 2;
}

long double Shown(int code)
{
    complex_bcd v{};
    GetStatResult(code, &v);
    return DecimalCellValue(v.re);
}

std::vector<std::string> Split(const std::string& text, char by)
{
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, by);) out.push_back(part);
    return out;
}

bool StoreList(int number, const std::vector<std::string>& values)
{
    ListDelete(0, number);
    if (ListCreate(0, number, int(values.size())) != MCS_OK) return false;
    int i = 1;
    for (const std::string& text : values) {
        complex_bcd v{};
        v.re = Num(text.c_str());
        if (ListSetElement(0, number, i++, &v) != MCS_OK) return false;
    }
    return true;
}

std::string Describe(const char* what, long double got, long double want)
{
    char text[160];
    std::snprintf(text, sizeof text, "%s is %.15Lg, the least squares %.15Lg", what, got, want);
    return text;
}

// "" when the fit reaches the line's least squares, else what is wrong.
std::string Check(const std::string& line)
{
    std::istringstream in(line);
    std::string kind, xs, ys, arrow, mseText, bText, exact[4];
    in >> kind >> xs >> ys >> arrow >> mseText >> bText >> exact[0] >> exact[1] >> exact[2] >> exact[3];
    if (kind != "sin" || arrow != "->" || exact[3].empty()) return "malformed line";
    if (!StoreList(1, Split(xs, ',')) || !StoreList(2, Split(ys, ','))) return "lists not stored";
    const int rc = RunRegression(0, 0, 17, 1, 2, 0);
    if (rc != 0) return "error " + std::to_string(rc) + " where the least squares has a fit";
    oneside_bcd mse{}, r2{};
    if (RegressionFitStats(17, 1, 2, 0, &mse, &r2) != 0) return "no MSe";
    complex_bcd b{};
    GetStatResult(kStatB, &b);
    const long double gotMse = DecimalCellValue(mse), gotB = DecimalCellValue(b.re);
    const long double wantMse = std::strtold(mseText.c_str(), nullptr), wantB = std::strtold(bText.c_str(), nullptr);
    if (!(gotMse <= wantMse * (1 + kMseTolerance))) return Describe("MSe", gotMse, wantMse);
    if (!(std::fabs(gotB - wantB) <= kFrequencyTolerance * wantB)) return Describe("b", gotB, wantB);
    static const char* const kNames[4] = {"a", "b", "c", "d"};
    for (int k = 0; k < 4; ++k) {
        const long double got = Shown(kStatA + k), want = std::strtold(exact[k].c_str(), nullptr);
        if (!TenDigitsRight(got, want)) return Describe(kNames[k], got, want);
    }
    return "";
}

class SinNoiseVectors : public McsMemoryTest {};

} // namespace

// 33 sets: 30·sin(0.35x + 1) + 5 on x = 0.3, 0.6, … with noise σ = 2 over 100
// and over 300 to 800 points, and σ = 1; then drawn sets of 50 to 800 points,
// amplitudes 1 to 1E3, 1.5 to 40 periods, some handed over shuffled. Every
// shown coefficient has ten digits right.
TEST_F(SinNoiseVectors, EveryNoisyFitReachesTheLeastSquares)
{
    SetupSetByte(SETUP_ANGLE, 1);
    std::ifstream file(std::string(KES_SOURCE_DIR) + "/tests/calcsys/stat/sin_noise_vectors.txt");
    ASSERT_TRUE(file.is_open());
    int lines = 0, wrong = 0;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') continue;
        ++lines;
        const std::string mismatch = Check(line);
        if (!mismatch.empty()) ADD_FAILURE() << "set " << lines << ": " << mismatch;
        if (!mismatch.empty()) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(lines, 33);
}

} // namespace sin_noise_vector_test
