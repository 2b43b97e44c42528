// The conic analysis on coefficients kept as typed, with every digit: where a
// result is the small difference of two coefficients (a vertex H - A) or of
// their squares (a focal distance from A^2 - B^2, an intercept from R^2 - K^2),
// or a square passes the range while the result is in it, or a root lies far
// from the other (-b and the root of b^2 - 4ac cancel), or a centre typed
// cancels the half-width computed beside it (x = H - sqrt(R^2 - K^2)), or a
// step leaves the range while the result is in it (2A of 9E99), each result shown
// has its 10 digits (references from gen_conic_typed_vectors.py: the conics'
// own definitions in mpmath at 60 digits), and results whose coefficients
// meet exactly keep their single point.
#include "../../support/DecimalCellValue.h"
#include "GraphTestSupport.h"

#include "calcsys/graph/ConicValues.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/shell/KeyCodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace conic_typed_coefficient_test {

namespace {

using ConicTypedCoefficients = GraphTest;

// One row of the table: the command, conic type and solution index to ask for, the letters to
// store first, and the result expected. The rows are brace-initialised by position, so a member
// added or moved here shifts what each row means.
struct TypedConic {
    const char* name;
    // Picks the equation the letters belong to. The results expected fix the forms: types 1 and 2
    // are parabolas giving x from y (A(y-K)^2 + H, and Ay^2 + By + C), types 3 and 4 the same with
    // x and y exchanged, 5 and 6 circles, 7 the ellipse, 8 and 9 the hyperbolas.
    int type;
    int command;
    // Solutions count from 1. In the intercept rows index 1 is the smaller root and 2 the larger:
    // the circle with K = 3, R = 5 gives -4 at index 1. Foci go the other way, 1 being centre plus
    // focal distance and 2 centre minus it. Ellipse vertices 3 and 4 are H - A and K - B.
    int index;
    std::vector<std::pair<char, const char*>> letters; // the others are 0
    ConicResultKind kind;
    // How many solutions the command has, not how many are returned. A lone point counts as 0, as
    // do two intercepts that meet, so 0 does not mean that nothing was found: the circle with H =
    // R = 0.999999999999991 and K = 2 touches the y axis at 2 and expects count 0.
    int count;
    // Carries the value of the line and number kinds too: the directrix y = K - 1/(4A) of A = 1, K
    // = 0.250000000000009 is expected here as 9E-15, although it is a y.
    const char* x;
    const char* y;
};

// 10 digits: within 5E-11 of the reference, relatively; 0 only for 0.
bool TenDigits(const oneside_bcd& got, const char* want)
{
    // Both sides become long double before they are compared. The largest values in the table,
    // near 1E100, lie well inside its range, and so do the smallest, near 1E-99.
    const long double w = std::strtold(want, nullptr);
    const long double g = DecimalCellValue(got);
    // A relative tolerance has no width at 0, so a coordinate that belongs on an axis must be
    // exactly 0; a residue of even 1E-98 fails.
    if (w == 0) return g == 0;
    // The bound shrinks with the value wanted: for 1.34164078649987e-7 the result may be off by
    // about 6.7E-18. An absolute bound would let almost anything pass for the rows near 1E-94.
    return std::fabs(g - w) <= 5e-11L * std::fabs(w);
}

void SetLetters(const TypedConic& c)
{
    for (const char letter : std::string("ABCDHKR")) {
        // The braces zero the whole value, so only the real part needs filling.
        complex_bcd v{};
        v.re = Num("0");
        AlphaSet(static_cast<unsigned char>(letter), &v);
    }
    // Runs after the zeroing loop, so a letter named in the row replaces its 0. A row may also
    // name a letter with the text 0, which changes nothing.
    for (const auto& [letter, text] : c.letters) {
        complex_bcd v{};
        v.re = Num(text);
        AlphaSet(static_cast<unsigned char>(letter), &v);
    }
}

// Rows are independent, and the checks inside the loop do not end the test, so one run reports
// each row that is wrong, by its name.
TEST_F(ConicTypedCoefficients, ResultsKeepTheDigitsOfTheCoefficientsTyped)
{
    // Inputs are chosen so that an intermediate rounded to 15 digits spoils the answer. With H =
    // 3, K = 4, R = 5.00000000000001, R^2 - K^2 is 9.0000000000001 and its root
    // 3.0000000000000167, so x = H - root is -1.67E-14. A root rounded to 3.00000000000002 would
    // give -2E-14 and fail. The rows near 1E99 and 1E-80 repeat this where squares leave the
    // range, and those marked as kept have plain answers that must not move.
    const TypedConic cases[] = {
        {"ellipse focus, B 9E-15 below A", 7, KEY_CTRL_CONIC_FOCUS, 1, {{'A', "1"}, {'B', "0.999999999999991"}}, ConicResultKind::Point, 2, "1.34164078649987e-7", "0"},
        {"ellipse other focus", 7, KEY_CTRL_CONIC_FOCUS, 2, {{'A', "1"}, {'B', "0.999999999999991"}}, ConicResultKind::Point, 2, "-1.34164078649987e-7", "0"},
        {"ellipse eccentricity, B 9E-15 below A", 7, KEY_CTRL_CONIC_ECCENTRICITY, 1, {{'A', "1"}, {'B', "0.999999999999991"}}, ConicResultKind::Number, 0, "1.34164078649987e-7", "0"},
        {"ellipse focus at the top", 7, KEY_CTRL_CONIC_FOCUS, 1, {{'A', "9.99999999999999E99"}, {'B', "9.99999999999991E99"}, {'H', "-1E93"}}, ConicResultKind::Point, 2, "2.64911064067349e+92", "0"},
        {"ellipse eccentricity at the top, B the larger", 7, KEY_CTRL_CONIC_ECCENTRICITY, 1, {{'A', "9.99999999999991E99"}, {'B', "9.99999999999999E99"}}, ConicResultKind::Number, 0, "1.26491106406735e-7", "0"},
        {"ellipse focus at the bottom", 7, KEY_CTRL_CONIC_FOCUS, 1, {{'A', "3E-99"}, {'B', "1E-99"}, {'H', "-1.00000000000009E-98"}}, ConicResultKind::Point, 2, "-7.17157287525471e-99", "0"},
        {"ellipse vertex H - A", 7, KEY_CTRL_CONIC_VERTEX, 3, {{'A', "1E12"}, {'B', "1"}, {'H', "1000000000000.01"}}, ConicResultKind::Point, 4, "0.01", "0"},
        {"ellipse vertex K - B at the top", 7, KEY_CTRL_CONIC_VERTEX, 4, {{'A', "1"}, {'B', "9.99999999999991E99"}, {'K', "9.99999999999999E99"}}, ConicResultKind::Point, 4, "0", "8.0e+85"},
        {"ellipse x-intercept, K 9E-15 below B", 7, KEY_CTRL_CONIC_X_ICPT, 1, {{'A', "2"}, {'B', "1"}, {'K', "0.999999999999991"}}, ConicResultKind::Point, 2, "-2.68328157299974e-7", "0"},
        {"hyperbola focus with squares past the range", 8, KEY_CTRL_CONIC_FOCUS, 1, {{'A', "5E99"}, {'B', "5E99"}}, ConicResultKind::Point, 2, "7.07106781186548e+99", "0"},
        {"hyperbola vertex H + A near the bottom", 8, KEY_CTRL_CONIC_VERTEX, 1, {{'A', "1E-85"}, {'B', "1"}, {'H', "-1.00000000000009E-85"}}, ConicResultKind::Point, 2, "-9.0e-99", "0"},
        {"hyperbola y-intercept, A 9E-15 below H", 8, KEY_CTRL_CONIC_Y_ICPT, 1, {{'A', "0.999999999999991"}, {'B', "1"}, {'H', "1"}}, ConicResultKind::Point, 2, "0", "-1.34164078649988e-7"},
        {"vertical hyperbola x-intercept, A -9E-15 from -K", 9, KEY_CTRL_CONIC_X_ICPT, 2, {{'A', "-0.999999999999991"}, {'B', "1"}, {'K', "1"}}, ConicResultKind::Point, 2, "1.34164078649988e-7", "0"},
        {"circle x-intercept, K 9E-15 below R", 5, KEY_CTRL_CONIC_X_ICPT, 1, {{'K', "0.999999999999991"}, {'R', "1"}}, ConicResultKind::Point, 2, "-1.34164078649987e-7", "0"},
        {"circle other x-intercept", 5, KEY_CTRL_CONIC_X_ICPT, 2, {{'K', "0.999999999999991"}, {'R', "1"}}, ConicResultKind::Point, 2, "1.34164078649987e-7", "0"},
        {"circle y-intercepts meet, H = R as typed", 5, KEY_CTRL_CONIC_Y_ICPT, 1, {{'H', "0.999999999999991"}, {'K', "2"}, {'R', "0.999999999999991"}}, ConicResultKind::Point, 0, "0", "2.0"},
        {"circle x-intercepts, R 3 5 4 (kept)", 5, KEY_CTRL_CONIC_X_ICPT, 1, {{'H', "0"}, {'K', "3"}, {'R', "5"}}, ConicResultKind::Point, 2, "-4.0", "0"},
        {"general circle radius, D 1E-14 below its most", 6, KEY_CTRL_CONIC_RADIUS, 1, {{'A', "1"}, {'B', "2"}, {'C', "2"}, {'D', "1.99999999999999"}}, ConicResultKind::Number, 0, "1.0e-7", "0"},
        {"parabola x-intercept, C 9E-15 below 1", 4, KEY_CTRL_CONIC_X_ICPT, 1, {{'A', "1"}, {'B', "2"}, {'C', "0.999999999999991"}}, ConicResultKind::Point, 2, "-1.00000009486833", "0"},
        {"parabola x-intercepts meet (kept)", 4, KEY_CTRL_CONIC_X_ICPT, 1, {{'A', "1"}, {'B', "2"}, {'C', "1"}}, ConicResultKind::Point, 0, "-1.0", "0"},
        {"parabola directrix, K 9E-15 above 1/(4A)", 3, KEY_CTRL_CONIC_DIRECTRIX, 1, {{'A', "1"}, {'K', "0.250000000000009"}}, ConicResultKind::LineY, 0, "9.0e-15", "0"},
        {"parabola focus, H 9E-15 below -1/(4A)", 1, KEY_CTRL_CONIC_FOCUS, 1, {{'A', "1"}, {'H', "-0.250000000000009"}, {'K', "3"}}, ConicResultKind::Point, 0, "-9.0e-15", "3.0"},
        {"parabola x-intercept A K^2 + H", 1, KEY_CTRL_CONIC_X_ICPT, 1, {{'A', "1"}, {'H', "-9.99999999999991E23"}, {'K', "1E12"}}, ConicResultKind::Point, 0, "9000000000.0", "0"},
        {"parabola vertex C - B^2/(4A)", 2, KEY_CTRL_CONIC_VERTEX, 1, {{'A', "1"}, {'B', "2"}, {'C', "1.00000000000001"}}, ConicResultKind::Point, 0, "1.0e-14", "-1.0"},
        {"parabola x-intercept near -1 beside one near -1E20", 4, KEY_CTRL_CONIC_X_ICPT, 2, {{'A', "1E-20"}, {'B', "1"}, {'C', "1"}}, ConicResultKind::Point, 2, "-1.0", "0"},
        {"general circle y-intercept near -1E-15", 6, KEY_CTRL_CONIC_Y_ICPT, 2, {{'A', "1"}, {'B', "0"}, {'C', "1E15"}, {'D', "1"}}, ConicResultKind::Point, 2, "0", "-1.0e-15"},
        {"parabola y-intercept near 1E-98", 2, KEY_CTRL_CONIC_Y_ICPT, 1, {{'A', "1"}, {'B', "-1E49"}, {'C', "1E-49"}}, ConicResultKind::Point, 2, "0", "1.0e-98"},
        {"circle x-intercept, centre minus a root that cancels it", 5, KEY_CTRL_CONIC_X_ICPT, 1, {{'H', "3"}, {'K', "4"}, {'R', "5.00000000000001"}}, ConicResultKind::Point, 2, "-1.66666666666666e-14", "0"},
        {"circle y-intercept near the top, negative centre", 5, KEY_CTRL_CONIC_Y_ICPT, 2, {{'H', "3.00000000000001E99"}, {'K', "-4E99"}, {'R', "5E99"}}, ConicResultKind::Point, 2, "0", "-7.50000000000002e+84"},
        {"circle x-intercept near the bottom", 5, KEY_CTRL_CONIC_X_ICPT, 1, {{'H', "3E-80"}, {'K', "4.00000000000001E-80"}, {'R', "5E-80"}}, ConicResultKind::Point, 2, "1.33333333333334e-94", "0"},
        {"ellipse x-intercept, centre plus a half-width that cancels it", 7, KEY_CTRL_CONIC_X_ICPT, 2, {{'A', "2"}, {'B', "5"}, {'H', "-1.6"}, {'K', "3.00000000000001"}}, ConicResultKind::Point, 2, "-3.00000000000001e-15", "0"},
        {"ellipse y-intercept near the top", 7, KEY_CTRL_CONIC_Y_ICPT, 1, {{'A', "5E99"}, {'B', "2E99"}, {'H', "4.00000000000001E99"}, {'K', "1.2E99"}}, ConicResultKind::Point, 2, "0", "5.33333333333335e+84"},
        {"ellipse focus, centre minus the focal distance", 7, KEY_CTRL_CONIC_FOCUS, 2, {{'A', "5"}, {'B', "4.00000000000001"}, {'H', "3"}}, ConicResultKind::Point, 2, "1.33333333333334e-14", "0"},
        {"ellipse focus, B the larger, near the bottom", 7, KEY_CTRL_CONIC_FOCUS, 1, {{'A', "-4E-80"}, {'B', "5.00000000000001E-80"}, {'K', "-3E-80"}}, ConicResultKind::Point, 2, "0", "1.66666666666666e-94"},
        {"hyperbola x-intercept, centre plus a half-width that cancels it", 8, KEY_CTRL_CONIC_X_ICPT, 2, {{'A', "3"}, {'B', "4"}, {'H', "-3.75"}, {'K', "3.00000000000001"}}, ConicResultKind::Point, 2, "4.5e-15", "0"},
        {"hyperbola y-intercept near the bottom", 8, KEY_CTRL_CONIC_Y_ICPT, 1, {{'A', "3E-80"}, {'B', "3E-80"}, {'H', "5E-80"}, {'K', "4.00000000000001E-80"}}, ConicResultKind::Point, 2, "0", "1.0e-94"},
        {"hyperbola focus, centre plus the focal distance", 8, KEY_CTRL_CONIC_FOCUS, 1, {{'A', "3"}, {'B', "4.00000000000001"}, {'H', "-5"}}, ConicResultKind::Point, 2, "8.0e-15", "0"},
        {"vertical hyperbola x-intercept", 9, KEY_CTRL_CONIC_X_ICPT, 2, {{'A', "4"}, {'B', "4"}, {'H', "-3"}, {'K', "5.00000000000001"}}, ConicResultKind::Point, 2, "1.66666666666666e-14", "0"},
        {"vertical hyperbola y-intercept near the top", 9, KEY_CTRL_CONIC_Y_ICPT, 1, {{'A', "4E99"}, {'B', "4"}, {'H', "3.00000000000001"}, {'K', "5E99"}}, ConicResultKind::Point, 2, "0", "-6.00000000000001e+84"},
        {"vertical hyperbola focus near the bottom", 9, KEY_CTRL_CONIC_FOCUS, 2, {{'A', "3E-80"}, {'B', "4.00000000000001E-80"}, {'K', "5E-80"}}, ConicResultKind::Point, 2, "0", "-8.0e-95"},
        {"parabola x-intercept, H minus the root of -K/A", 3, KEY_CTRL_CONIC_X_ICPT, 1, {{'A', "1"}, {'H', "3"}, {'K', "-9.00000000000001"}}, ConicResultKind::Point, 2, "-1.66666666666667e-15", "0"},
        {"parabola x-intercept, negative A near the bottom", 3, KEY_CTRL_CONIC_X_ICPT, 2, {{'A', "-2.00000000000001E-50"}, {'H', "-3"}, {'K', "1.8E-49"}}, ConicResultKind::Point, 2, "-7.49999999999997e-15", "0"},
        {"parabola y-intercept, K minus the root of -H/A", 1, KEY_CTRL_CONIC_Y_ICPT, 1, {{'A', "4"}, {'H', "-1.00000000000001"}, {'K', "0.5"}}, ConicResultKind::Point, 2, "0", "-2.49999999999999e-15"},
        {"parabola x-intercepts where A K is below the range", 3, KEY_CTRL_CONIC_X_ICPT, 1, {{'A', "1E-99"}, {'H', "5"}, {'K', "-1E-99"}}, ConicResultKind::Point, 2, "4.0", "0"},
        {"hyperbola x-intercept where (K/B)^2 passes the range", 8, KEY_CTRL_CONIC_X_ICPT, 1, {{'A', "1E-50"}, {'B', "1E-60"}, {'H', "2"}, {'K', "1E60"}}, ConicResultKind::Point, 2, "-1.0e+70", "0"},
        {"parabola vertex where 2A passes the range", 2, KEY_CTRL_CONIC_VERTEX, 1, {{'A', "9E99"}, {'B', "9E99"}, {'C', "1"}}, ConicResultKind::Point, 0, "-2.25e+99", "-0.5"},
        {"parabola focus where 2A passes the range", 2, KEY_CTRL_CONIC_FOCUS, 1, {{'A', "9E99"}, {'B', "9E99"}, {'C', "1"}}, ConicResultKind::Point, 0, "-2.25e+99", "-0.5"},
        {"parabola axis where 2A passes the range", 2, KEY_CTRL_CONIC_SYMMETRY, 1, {{'A', "9E99"}, {'B', "9E99"}, {'C', "1"}}, ConicResultKind::LineY, 0, "-0.5", "0"},
        {"parabola y-intercept -1 where 2A passes the range", 2, KEY_CTRL_CONIC_Y_ICPT, 1, {{'A', "9E99"}, {'B', "9E99"}, {'C', "1"}}, ConicResultKind::Point, 2, "0", "-1.0"},
    };
    for (const TypedConic& c : cases) {
        SetLetters(c);
        // The letters must be stored before this call, which gets only the command, type and
        // index. Command comes first here but type comes first in the row; both are int, so the
        // compiler would not notice them exchanged.
        const ConicResult r = ConicComputeResult(c.command, c.type, c.index);
        // The kind decides what x and y mean, so with a wrong kind the digits say nothing and the
        // rest of the row is skipped.
        if (r.kind != c.kind) {
            ADD_FAILURE() << c.name << ": kind " << static_cast<int>(r.kind) << ", right " << static_cast<int>(c.kind);
            continue;
        }
        EXPECT_TRUE(TenDigits(r.x, c.x)) << c.name << ": x " << Shown(r.x) << ", right " << c.x;
        // For a line or a number, x is the whole answer. The count 0 and y of 0 in those rows only
        // fill the members and are not compared.
        if (c.kind != ConicResultKind::Point) continue;
        // A wrong count fails even when the point is right. It is what tells intercepts that meet
        // (0) from a close pair (2), such as those of C = 1 and C = 0.999999999999991 with A = 1,
        // B = 2.
        EXPECT_EQ(r.count, c.count) << c.name;
        EXPECT_TRUE(TenDigits(r.y, c.y)) << c.name << ": y " << Shown(r.y) << ", right " << c.y;
    }
}

} // namespace

} // namespace conic_typed_coefficient_test
