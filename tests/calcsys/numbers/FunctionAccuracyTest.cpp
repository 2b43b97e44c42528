// Accuracy of the function kernels: for random arguments the fifteen-digit
// result lies within one unit of the fifteenth significant digit of the true
// value (computed at 60 digits by gen_function_vectors.py --accuracy).
//
// The sine, cosine and tangent may differ more where the routines reduce the
// argument with pi to fourteen digits (radians) or multiply a tiny angle in
// grads by pi/200 of that pi: those results must then lie within one unit of
// the function at the angle the routines reduced the argument to, which the
// generator computes exactly from the model's reduction.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "BcdText.h"
#include "VectorFile.h"
#include "calcsys/numbers/kernels/RealKernels.h"

namespace function_accuracy_test {

namespace {

using i128 = __int128;

// A decimal text as 30 significant digits T and the exponent e of its first
// digit: the value is T x 10^(e - 29). False for text that is no number.
bool ParseTruth(std::string_view text, i128& t, int& e)
{
    bool negative = false;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    std::string digits;
    int point = -1;
    for (; i < text.size() && text[i] != 'E' && text[i] != 'e'; ++i) {
        if (text[i] == '.') {
            point = static_cast<int>(digits.size());
        } else if (text[i] >= '0' && text[i] <= '9') {
            digits += text[i];
        } else {
            return false;
        }
    }
    long exponent = 0;
    if (i < text.size() && !ParseLong(text.substr(i + (text[i + 1] == '+' ? 2 : 1)), exponent)) return false;
    if (point < 0) point = static_cast<int>(digits.size());
    const std::size_t lead = digits.find_first_not_of('0');
    t = 0;
    e = 0;
    if (lead == std::string::npos) return true;
    e = point - static_cast<int>(lead) - 1 + static_cast<int>(exponent);
    const std::string significant = (digits.substr(lead) + std::string(30, '0')).substr(0, 30);
    for (char c : significant) t = t * 10 + (c - '0');
    if (negative) t = -t;
    return true;
}

// How many units of the fifteenth digit of the true value a working form is
// away from it; 1E9 when it is no number or far off.
double UnitsOff(const BcdUnpacked& got, std::string_view truth)
{
    constexpr double kFar = 1E9;
    i128 t;
    int et;
    if (!ParseTruth(truth, t, et) || (got.b[0] & 0xF0) != 0) return kFar;
    const std::uint16_t word = ExponentWord(got);
    if (t == 0) return word == 0 ? 0 : kFar;
    if (word == 0) return kFar;
    i128 g = 0;
    for (int k = 1; k <= 15; ++k) g = g * 10 + ((k % 2 == 0 ? got.b[k / 2] >> 4 : got.b[k / 2]) & 0xF);
    const int w = (word >> 12) * 1000 + ((word >> 8) & 0xF) * 100 + ((word >> 4) & 0xF) * 10 + (word & 0xF);
    const bool negative = w >= 5000;
    const int eg = (negative ? w - 5000 : w) - 1000;
    if (negative) g = -g;
    // got = g x 10^(eg - 14), truth = t x 10^(et - 29); in units of 10^(et - 29):
    const int shift = eg - et + 15;
    if (shift < 0 || shift > 17) return kFar;
    for (int i = 0; i < shift; ++i) g *= 10;
    i128 diff = g - t;
    if (diff < 0) diff = -diff;
    return static_cast<double>(diff) / 1E15;
}

struct Kernel {
    std::string_view name;
    std::uint16_t (*unary)(BcdUnpacked*);
    std::uint16_t (*angle)(BcdUnpacked*, int);
};

const Kernel kKernels[] = {
    {"log", KernelLog, nullptr},     {"ln", KernelLn, nullptr},         {"log1p", KernelLogOnePlus, nullptr},
    {"ln1p", KernelLnOnePlus, nullptr}, {"pow10", KernelPow10, nullptr}, {"pow10m1", KernelPow10MinusOne, nullptr},
    {"exp", KernelExp, nullptr},     {"sinh", KernelSinh, nullptr},     {"cosh", KernelCosh, nullptr},
    {"tanh", KernelTanh, nullptr},   {"asinh", KernelAsinh, nullptr},   {"acosh", KernelAcosh, nullptr},
    {"atanh", KernelAtanh, nullptr}, {"asin", nullptr, KernelAsin},     {"acos", nullptr, KernelAcos},
    {"atan", nullptr, KernelAtan},   {"sin", nullptr, KernelSin},       {"cos", nullptr, KernelCos},
    {"tan", nullptr, KernelTan},
};

TEST(FunctionAccuracy, ResultsLieWithinAUnitOfTheFifteenthDigit)
{
    int explained = 0;
    ReplayVectorFile(NumberVectorPath("function_accuracy.txt"), {"acc"}, [&](int, const VectorLine& l) -> std::string {
        const auto& t = l.t;
        if (l.count < 6 || t[4] != "->") return "bad line: " + DescribeVectorLine(l);
        BcdUnpacked a;
        if (t[1] == "pow") {
            BcdUnpacked b;
            if (l.count != 6 || !ParseForm(t[2], a) || !ParseForm(t[3], b)) return "bad line: " + DescribeVectorLine(l);
            KernelPower(&a, &b);
        } else {
            const Kernel* kernel = nullptr;
            for (const Kernel& k : kKernels)
                if (k.name == t[1]) kernel = &k;
            long unit = 0;
            if (kernel == nullptr || !ParseForm(t[3], a) || (kernel->angle != nullptr && !ParseLong(t[2], unit)))
                return "bad line: " + DescribeVectorLine(l);
            if (kernel->angle != nullptr)
                kernel->angle(&a, static_cast<int>(unit));
            else
                kernel->unary(&a);
        }
        const double off = UnitsOff(a, t[5]);
        if (off <= 1) return "";
        // Explained only by the routines' own reduced angle.
        if (l.count == 7 && t[6] != "-" && UnitsOff(a, t[6]) <= 1) {
            ++explained;
            return "";
        }
        return "got " + UnpackedToText(a) + ", " + std::to_string(off) + " units off, for: " + DescribeVectorLine(l);
    });
    // The radians arguments are there to show the reduction with pi to fourteen digits.
    EXPECT_GT(explained, 0);
}

} // namespace

}  // namespace function_accuracy_test
