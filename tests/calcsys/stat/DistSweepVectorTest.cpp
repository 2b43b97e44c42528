// Replay of dist_sweep_vectors.txt (gen_dist_sweep_vectors.py, mpmath): every
// distribution screen over every size its input allows. The rule of each
// line: the value shown has 10 right significant digits (a value below 1E-98,
// next to the number range's floor, may show as 0), or an error is shown; a line marked
// 'shown' must show its value, and so must every line outside the classes
// ErrorClass names.
#include "../../support/DecimalCellValue.h"

#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/stat/DiscreteDistributions.h"
#include "calcsys/stat/DistRecord.h"
#include "calcsys/stat/NormalDistribution.h"
#include "calcsys/stat/TDistributions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace dist_sweep_vector_test {

namespace {

using Tokens = std::vector<std::string>;

oneside_bcd Num(const std::string& text)
{
    oneside_bcd c;
    RealZero(&c);
    return *TextToValue(text.c_str(), &c);
}

// What one screen gave: its error number (0: none) and the value.
struct Outcome {
    int rc = 0;
    oneside_bcd value{};
};

Outcome Discrete(int (*op)(std::int32_t, DiscreteDistRecord*), const std::vector<std::string>& cells, int result)
{
    DiscreteDistRecord r{};
    oneside_bcd* c = &r.c0;
    for (std::size_t i = 0; i < cells.size(); ++i) c[i] = Num(cells[i]);
    Outcome o;
    o.rc = op(0, &r);
    o.value = c[result];
    return o;
}

// The screen of a line, its arguments typed into their cells.
Outcome Run(const Tokens& t)
{
    const std::string& op = t[0];
    if (op == "normpd" || op == "normcd" || op == "invnorm") {
        NormalDistRecord r{};
        Outcome o;
        if (op == "normpd") {
            r.c0 = Num(t[1]), r.c4 = Num(t[2]), r.c5 = Num(t[3]);
            o.rc = NormalPd(0, &r);
            o.value = r.c6;
        } else if (op == "normcd") {
            r.c1 = Num(t[1]), r.c2 = Num(t[2]), r.c4 = Num(t[3]), r.c5 = Num(t[4]);
            o.rc = NormalCd(0, &r);
            o.value = r.c7;
        } else {
            r.tail = t[1] == "Left" ? -1 : 1;
            r.c3 = Num(t[2]), r.c4 = Num(t[3]), r.c5 = Num(t[4]);
            o.rc = InvNormal(0, &r);
            o.value = r.c8;
        }
        return o;
    }
    static const std::map<std::string, int (*)(std::int32_t, TDistRecord*)> tOps = {
        {"tpd", StudentTPd}, {"tcd", StudentTCd}, {"invt", InvStudentT}, {"chipd", ChiSquarePd},
        {"chicd", ChiSquareCd}, {"fpd", FDistPd}, {"fcd", FDistCd}};
    if (auto k = tOps.find(op); k != tOps.end()) {
        TDistRecord r{};
        oneside_bcd* result = nullptr;
        if (op == "tpd") r.c0 = Num(t[1]), r.c4 = Num(t[2]), result = &r.c5;
        if (op == "tcd") r.c1 = Num(t[1]), r.c2 = Num(t[2]), r.c4 = Num(t[3]), result = &r.c6;
        if (op == "invt") r.c3 = Num(t[1]), r.c4 = Num(t[2]), result = &r.c8;
        if (op == "chipd") r.c0 = Num(t[1]), r.c3 = Num(t[2]), result = &r.c4;
        if (op == "chicd") r.c1 = Num(t[1]), r.c2 = Num(t[2]), r.c3 = Num(t[3]), result = &r.c5;
        if (op == "fpd") r.c0 = Num(t[1]), r.c3 = Num(t[2]), r.c4 = Num(t[3]), result = &r.c5;
        if (op == "fcd") r.c1 = Num(t[1]), r.c2 = Num(t[2]), r.c3 = Num(t[3]), r.c4 = Num(t[4]), result = &r.c6;
        Outcome o;
        o.rc = k->second(0, &r);
        o.value = *result;
        return o;
    }
    // Discrete lines give x first; the records hold it after the parameters.
    if (op == "binompd") return Discrete(BinomialPd, {t[2], t[3], t[1]}, 3);
    if (op == "binomcd") return Discrete(BinomialCd, {t[2], t[3], t[1]}, 3);
    if (op == "poispd") return Discrete(PoissonPd, {t[2], t[1]}, 2);
    if (op == "poiscd") return Discrete(PoissonCd, {t[2], t[1]}, 2);
    if (op == "geopd") return Discrete(GeometricPd, {t[2], t[1]}, 2);
    if (op == "geocd") return Discrete(GeometricCd, {t[2], t[1]}, 2);
    Outcome unknown;
    unknown.rc = -1;
    return unknown;
}

// The arrow's place in a line, or 0.
std::size_t Arrow(const Tokens& t)
{
    for (std::size_t i = 1; i + 1 < t.size(); ++i)
        if (t[i] == "->") return i;
    return 0;
}

// The class of the lines where an error stands for a value no method here reaches, "" for every
// other line (which must show its value): the binomial distribution of 5E6 trials and more, whose
// sums and saddle points take no ten digits, and the F distribution with a degree of freedom of
// 1999999 and more.
std::string ErrorClass(const Tokens& t)
{
    const std::string& op = t[0];
    const auto atLeast = [&](std::size_t i, long double v) { return t.size() > i && std::strtold(t[i].c_str(), nullptr) >= v; };
    if ((op == "binompd" || op == "binomcd") && atLeast(2, 5e6L)) return "binomial of 5E6 trials and more";
    if (op == "fcd" && (atLeast(3, 1999999.0L) || atLeast(4, 1999999.0L))) return "F of 1999999 degrees of freedom and more";
    return "";
}

// "" when the line holds its rule, else what is wrong; *error is set when
// an error was shown.
std::string Check(const Tokens& t, bool* error)
{
    const std::size_t arrow = Arrow(t);
    if (arrow == 0) return "malformed line";
    const bool mustShow = (t.size() > arrow + 2 && t[arrow + 2] == "shown") || ErrorClass(t).empty();
    const Outcome o = Run(t);
    *error = o.rc != 0;
    if (o.rc < 0) return "unknown screen";
    if (o.rc != 0) return mustShow ? "gives error " + std::to_string(o.rc) : "";
    const long double want = std::strtold(t[arrow + 1].c_str(), nullptr);
    const long double got = DecimalCellValue(o.value);
    // Within a factor 10 of the floor of the range a factor of the result can
    // leave the range first: 0 stands for a value below 1E-98.
    if (std::fabs(want) < 1e-98L && got == 0) return "";
    const long double off = want == 0 ? std::fabs(got) : std::fabs(got - want) / std::fabs(want);
    if (off <= 1e-10L) return "";
    char text[96];
    std::snprintf(text, sizeof text, "shows %.15Lg, relative error %.2Lg", got, off);
    return text;
}

std::vector<Tokens> Lines()
{
    std::ifstream in(std::string(KES_SOURCE_DIR) + "/tests/calcsys/stat/dist_sweep_vectors.txt");
    EXPECT_TRUE(in.good());
    std::vector<Tokens> lines;
    for (std::string line; std::getline(in, line);) {
        Tokens t;
        std::istringstream words(line);
        for (std::string w; words >> w;) t.push_back(w);
        if (!t.empty() && t[0][0] != '#') lines.push_back(t);
    }
    return lines;
}

std::string Joined(const Tokens& t)
{
    std::string s;
    for (const std::string& w : t) s += (s.empty() ? "" : " ") + w;
    return s;
}

} // namespace

// Every line holds the rule; with KES_SWEEP_ERRORS set the lines that show an
// error are listed (they are the places where no value of 10 digits is
// reached).
TEST(DistSweepVectors, EveryValueShownHasTenDigitsOrAnErrorIsShown)
{
    const bool list = std::getenv("KES_SWEEP_ERRORS") != nullptr;
    int wrong = 0, errors = 0;
    std::map<std::string, int> counts;
    for (const Tokens& t : Lines()) {
        bool error = false;
        const std::string problem = Check(t, &error);
        ++counts[t[0]];
        if (error) {
            ++errors;
            if (list) std::printf("error: %s\n", Joined(t).c_str());
        }
        if (!problem.empty() && list) std::printf("wrong: %s: %s\n", Joined(t).c_str(), problem.c_str());
        if (!problem.empty() && ++wrong <= 40) ADD_FAILURE() << Joined(t) << ": " << problem;
    }
    EXPECT_EQ(wrong, 0);
    for (const char* op : {"normpd", "normcd", "invnorm", "tpd", "tcd", "invt", "chipd", "chicd", "fpd", "fcd",
                           "binompd", "binomcd", "poispd", "poiscd", "geopd", "geocd"})
        EXPECT_GE(counts[op], 20) << op;
    if (list) std::printf("%d errors shown, each of a class ErrorClass names\n", errors);
}

} // namespace dist_sweep_vector_test
