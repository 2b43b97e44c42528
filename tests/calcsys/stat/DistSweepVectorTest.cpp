// Replay of dist_sweep_vectors.txt (gen_dist_sweep_vectors.py, mpmath): every
// distribution screen over every size its input allows. The rule of each
// line: the value shown has 10 right significant digits (a value below 1E-99,
// next to the number range's floor, may show as 0); an error stands only on
// a line of a named class (ErrorClass), never on a line marked 'shown'.
#include "../../support/DecimalCellValue.h"

#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/stat/DiscreteDistributions.h"
#include "calcsys/stat/DistRecord.h"
#include "calcsys/stat/NormalDistribution.h"
#include "calcsys/stat/TDistributions.h"
#include "calcsys/stat/TestCommands.h"
#include "calcsys/stat/TestInputScreen.h"
#include "calcsys/stat/TestParams.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <algorithm>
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

oneside_bcd Filled(const std::string& text)
{
    oneside_bcd c;
    RealZero(&c);
    return *TextToValue(text.c_str(), &c);
}

// The keys that type a number such as "-1.5E-20".
std::string KeysOf(const std::string& text)
{
    std::string keys;
    for (char ch : text) {
        const std::string key = ch == '-' ? "NEG" : ch == 'E' ? "EXP" : std::string(1, ch);
        keys += (keys.empty() ? "" : " ") + key;
    }
    return keys;
}

// The number as a user types it into a distribution screen's input item.
oneside_bcd TypedIntoScreen(const std::string& text)
{
    constexpr int kX = 13, kCalc = 63;
    static ShellRig rig;
    StatTestParams record{};
    InitStatTestParams(&record);
    record.command = kDistNormalPd;
    int kinds[] = {kX, kCalc};
    record.itemCount = 2;
    oneside_bcd values[2] = {Filled("0"), Filled("0")};
    int first = 1, cursor = 1;
    rig.RunScreen([&] { return StatInputScreen(&first, &cursor, &record, values, kinds); },
                  KeyScript().Keys(KeysOf(text).c_str()).Press("EXE").Press("EXIT"));
    return values[0];
}

// Each different text typed once: the lines share about two thousand inputs among seventeen
// thousand cells, and a screen session costs far more than the distribution it feeds, so every
// line still computes with the value its inputs' keys gave.
oneside_bcd Typed(const std::string& text)
{
    static std::map<std::string, oneside_bcd> typed;
    const auto found = typed.find(text);
    if (found != typed.end()) return found->second;
    return typed.emplace(text, TypedIntoScreen(text)).first->second;
}

// How the inputs reach the screen: filled into the record, or typed.
oneside_bcd (*g_number)(const std::string&) = Filled;

oneside_bcd Num(const std::string& text) { return g_number(text); }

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
            r.tail = t[1] == "Left" ? -1 : t[1] == "Center" ? 0 : 1;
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

long double Value(const std::string& text) { return std::strtold(text.c_str(), nullptr); }

// The class of a line whose value no method here reaches to 10 digits, where
// Ma ERROR stands for it; nullptr for every other line, which must show its
// value.
const char* ErrorClass(const Tokens& t)
{
    const std::string& op = t[0];
    const long double x = op.rfind("binom", 0) == 0 ? Value(t[1]) : 0, n = op.rfind("binom", 0) == 0 ? Value(t[2]) : 0;
    if (op == "binomcd" && n > 5e6L && (n - x < 1e4L || (n >= 1e15L && x < 1e4L)))
        return "binomial C.D. beyond n = 5E6 with fewer than 1E4 trials above x, or with x below 1E4 from n = 1E15 "
               "(too small a shape for the uniform expansion, and 1 minus the upper sum cancels)";
    if (op == "fcd" && std::max(Value(t[3]), Value(t[4])) >= 2e6L)
        return "F C.D. with a df from 2E6 whose bounds' tails lie close together (a narrow interval) or whose other "
               "df is too large for the small shape's series and too small for the uniform expansion";
    return nullptr;
}

// "" when the line holds its rule, else what is wrong; *error is set when
// an error was shown.
std::string Check(const Tokens& t, bool* error)
{
    const std::size_t arrow = Arrow(t);
    if (arrow == 0) return "malformed line";
    const bool mustShow = t.size() > arrow + 2 && t[arrow + 2] == "shown";
    const Outcome o = Run(t);
    *error = o.rc != 0;
    if (o.rc < 0) return "unknown screen";
    if (o.rc != 0) {
        if (mustShow) return "gives error " + std::to_string(o.rc);
        return ErrorClass(t) ? "" : "gives error " + std::to_string(o.rc) + " outside every class of errors allowed";
    }
    const long double want = std::strtold(t[arrow + 1].c_str(), nullptr);
    const long double got = DecimalCellValue(o.value);
    // A reference of 0 is a value below the range's 1E-99: 0 or, to its 10
    // digits, 1E-99 shows it; nothing larger.
    const long double off = want == 0 ? (std::fabs(got) <= 1.0000000001e-99L ? 0 : 1) : std::fabs(got - want) / std::fabs(want);
    if (off <= 1e-10L) return "";
    char text[96];
    std::snprintf(text, sizeof text, "shows %.15Lg, relative error %.2Lg", got, off);
    return text;
}

std::vector<Tokens> Lines(const char* file = "dist_sweep_vectors.txt")
{
    std::ifstream in(std::string(KES_SOURCE_DIR) + "/tests/calcsys/stat/" + file);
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
// error are listed with their class.
TEST(DistSweepVectors, EveryValueShownHasTenDigitsOrAnErrorOfANamedClassIsShown)
{
    const bool list = std::getenv("KES_SWEEP_ERRORS") != nullptr;
    int wrong = 0;
    for (const Tokens& t : Lines()) {
        bool error = false;
        const std::string problem = Check(t, &error);
        if (error && list) {
            const char* named = ErrorClass(t);
            std::printf("error: %s [%s]\n", Joined(t).c_str(), named ? named : "no class");
        }
        if (!problem.empty() && list) std::printf("wrong: %s: %s\n", Joined(t).c_str(), problem.c_str());
        if (!problem.empty() && ++wrong <= 40) ADD_FAILURE() << Joined(t) << ": " << problem;
    }
    EXPECT_EQ(wrong, 0);
}

// The lines that must show their value, their inputs typed key by key into
// a distribution screen's input item as a user enters them: every digit
// typed reaches the computation.
TEST(DistSweepVectors, LinesThatShowTheirValueShowItWithTheInputsTyped)
{
    g_number = Typed;
    int wrong = 0;
    for (const Tokens& t : Lines()) {
        const std::size_t arrow = Arrow(t);
        if (arrow == 0 || t.size() <= arrow + 2 || t[arrow + 2] != "shown") continue;
        bool error = false;
        const std::string problem = Check(t, &error);
        if (!problem.empty() && ++wrong <= 40) ADD_FAILURE() << Joined(t) << " (typed): " << problem;
    }
    g_number = Filled;
    EXPECT_EQ(wrong, 0);
}

// dist_end_vectors.txt (gen_dist_end_vectors.py): the screens at the ends of
// what their inputs accept. Each line records its outcome: 'shown' lines
// must show their value to 10 digits; an 'error CLASS' line may show Ma
// ERROR, or its value with its 10 digits.
TEST(DistSweepVectors, AtTheEndsOfEveryInputEachLineKeepsItsRecordedOutcome)
{
    const bool list = std::getenv("KES_SWEEP_ERRORS") != nullptr;
    int wrong = 0, lines = 0;
    for (const Tokens& t : Lines("dist_end_vectors.txt")) {
        ++lines;
        const std::size_t arrow = Arrow(t);
        ASSERT_TRUE(arrow != 0 && t.size() > arrow + 2) << Joined(t);
        const bool errorAllowed = t[arrow + 2] == "error";
        const Outcome o = dist_sweep_vector_test::Run(t);
        std::string problem;
        if (o.rc != 0) {
            if (!errorAllowed) problem = "gives error " + std::to_string(o.rc);
        } else {
            bool error = false;
            problem = Check(t, &error);
        }
        if (!problem.empty() && list) std::printf("wrong: %s: %s\n", Joined(t).c_str(), problem.c_str());
        if (!problem.empty() && ++wrong <= 60) ADD_FAILURE() << Joined(t) << ": " << problem;
    }
    EXPECT_GT(lines, 200);
    EXPECT_EQ(wrong, 0);
}

// A file whose lines each end with the outcome the replay found when it was
// written: a line marked 'error' may show Ma ERROR only for a value of a named
// class (ErrorClass), or show its value with its 10 digits; a line with any
// other mark must show its value with its 10 digits.
static int RecordedOutcomesBroken(const char* file, bool list)
{
    int wrong = 0;
    for (const Tokens& t : Lines(file)) {
        const std::size_t arrow = Arrow(t);
        if (arrow == 0 || t.size() <= arrow + 2) {
            ADD_FAILURE() << file << ": no outcome on " << Joined(t);
            ++wrong;
            continue;
        }
        const bool errorAllowed = t[arrow + 2] == "error";
        const Outcome o = Run(t);
        std::string problem;
        if (o.rc != 0) {
            if (list) std::printf("error: %s [%s]\n", Joined(t).c_str(), ErrorClass(t) ? ErrorClass(t) : "no class");
            if (!errorAllowed || !ErrorClass(t))
                problem = "gives error " + std::to_string(o.rc) + (errorAllowed ? " outside every class of errors allowed" : "");
        } else {
            bool error = false;
            problem = Check(t, &error);
        }
        if (!problem.empty() && list) std::printf("wrong: %s: %s\n", Joined(t).c_str(), problem.c_str());
        if (!problem.empty() && ++wrong <= 40) ADD_FAILURE() << Joined(t) << ": " << problem;
    }
    return wrong;
}

// invt_level_vectors.txt (gen_invt_level_vectors.py): the inverse t by level
// and df, below 1 df among them, where the root lies far out.
TEST(DistSweepVectors, InverseTByLevelKeepsEachRecordedOutcome)
{
    EXPECT_EQ(RecordedOutcomesBroken("invt_level_vectors.txt", std::getenv("KES_SWEEP_ERRORS") != nullptr), 0);
}

// audit_sweep_vectors.txt (gen_audit_sweep_vectors.py): t, chi-square and
// normal screens over every input's range, narrow intervals among them.
TEST(DistSweepVectors, AuditSweepKeepsEachRecordedOutcome)
{
    EXPECT_EQ(RecordedOutcomesBroken("audit_sweep_vectors.txt", std::getenv("KES_SWEEP_ERRORS") != nullptr), 0);
}

// t_chi_narrow_sweep_vectors.txt (gen_t_chi_narrow_sweep_vectors.py): the t
// screens and narrow chi-square intervals over every input's whole range, up
// to its ends.
TEST(DistSweepVectors, TAndNarrowChiSquareSweepKeepsEachRecordedOutcome)
{
    EXPECT_EQ(RecordedOutcomesBroken("t_chi_narrow_sweep_vectors.txt", std::getenv("KES_SWEEP_ERRORS") != nullptr), 0);
}

// wide_draw_vectors.txt (gen_wide_draw_vectors.py): the F with one or both df
// large, the binomial from n = 1E15, the Poisson, the geometric and the
// inverse normal at its ends, each drawn over its inputs' whole range.
TEST(DistSweepVectors, WideDrawKeepsEachRecordedOutcome)
{
    EXPECT_EQ(RecordedOutcomesBroken("wide_draw_vectors.txt", std::getenv("KES_SWEEP_ERRORS") != nullptr), 0);
}

// The short name of ErrorClass's class of a line ("" for none), as
// range_audit_vectors.txt records it.
std::string ErrorClassName(const Tokens& t)
{
    const char* named = ErrorClass(t);
    if (!named) return "";
    const std::string& op = t[0];
    return op == "binomcd" ? "binomial-cd-small-shape" : "f-cd-large-df";
}

// range_audit_vectors.txt (gen_range_audit_vectors.py): every distribution
// screen's function over every input's whole range up to its exact ends, each
// line with the outcome the replay found when it was written, held with no
// slack either way: a line marked 'shown' shows its value to 10 digits; a line
// marked 'error NAME' shows Ma ERROR, and NAME is its line's class (a value
// reached there is to be recorded, so that the file stays the record of what
// the screens give). With KES_SWEEP_MARKS set each line is listed with
// today's outcome, the file's new text.
TEST(DistSweepVectors, RangeAuditKeepsEachRecordedOutcomeExactly)
{
    const bool list = std::getenv("KES_SWEEP_MARKS") != nullptr;
    int wrong = 0, lines = 0;
    for (const Tokens& t : Lines("range_audit_vectors.txt")) {
        ++lines;
        const std::size_t arrow = Arrow(t);
        ASSERT_TRUE(arrow != 0 && t.size() > arrow + 1) << Joined(t);
        const Tokens bare(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(arrow + 2));
        const std::string mark = t.size() > arrow + 2 ? t[arrow + 2] : "";
        const std::string named = t.size() > arrow + 3 ? t[arrow + 3] : "";
        const Outcome o = dist_sweep_vector_test::Run(bare);
        std::string problem, today;
        if (o.rc != 0) {
            today = ErrorClassName(bare).empty() ? "wrong" : "error " + ErrorClassName(bare);
            if (mark != "error") problem = "gives error " + std::to_string(o.rc);
            else if (named != ErrorClassName(bare)) problem = "gives an error outside its recorded class " + named;
        } else {
            bool error = false;
            problem = Check(bare, &error);
            today = problem.empty() ? "shown" : "wrong";
            if (problem.empty() && mark != "shown") problem = "shows its value where '" + mark + "' is recorded";
        }
        if (list) std::printf("mark: %s %s\n", Joined(bare).c_str(), today.c_str());
        if (!problem.empty() && ++wrong <= 60) ADD_FAILURE() << Joined(t) << ": " << problem;
    }
    EXPECT_GT(lines, 400);
    EXPECT_EQ(wrong, 0);
}

} // namespace dist_sweep_vector_test
