// Replay of dist_vectors.txt (gen_dist_vectors.py over dist_model.py, the
// reference model of the special functions and the distributions): every
// kernel over its ranges and branch edges, the range checks, every
// distribution operation on its record (all cells compared, so that a cell
// written out of turn shows), and list mode's answer lists.
#include "../memory/McsMemoryTest.h"

#include "tests/calcsys/stat/StatVectorCells.h"
#include "calcsys/stat/DensityCallbacks.h"
#include "calcsys/stat/DiscreteDistributions.h"
#include "calcsys/stat/NormalDistribution.h"
#include "calcsys/stat/SpecialFunctions.h"
#include "calcsys/stat/StatTestAccess.h"
#include "calcsys/stat/TDistributions.h"
#include "calcsys/stat/TestChecks.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace dist_vector_test {

namespace {

using Cell = oneside_bcd;
using Tokens = std::vector<std::string>;

using stat_vector_cells::CellList;
using stat_vector_cells::Hex;
using stat_vector_cells::HexOf;
using stat_vector_cells::SameCell;

// Returns an empty string when all n cells match and otherwise names each differing cell, which is
// how the callers tell success from failure. The index in the message counts from the first
// compared cell, not from the start of the line. The tokens are indexed unchecked, so t must hold
// at least from + n of them.
std::string CompareCells(const Cell* got, const Tokens& t, std::size_t from, std::size_t n)
{
    std::string bad;
    for (std::size_t i = 0; i < n; ++i)
        if (!SameCell(got[i], Hex(t[from + i]))) bad += " c" + std::to_string(i) + " got " + HexOf(got[i]);
    return bad;
}

using Kernel1 = oneside_bcd* (*)(const oneside_bcd*, oneside_bcd*);
using Kernel2 = oneside_bcd* (*)(const oneside_bcd*, const oneside_bcd*, oneside_bcd*);

// The keys are the operation words at the start of a vector line; RunKernel looks them up here
// once its own special cases have not matched.
const std::map<std::string, Kernel1>& Kernels1()
{
    static const std::map<std::string, Kernel1> k = {{"lgamma", LogGamma}, {"lbetahalf", LogBetaHalf}};
    return k;
}

const std::map<std::string, Kernel2>& Kernels2()
{
    static const std::map<std::string, Kernel2> k = {
        {"lgser", LowerGammaSeries}, {"ugfrac", UpperGammaFraction}, {"gammap", RegGammaP},
        {"gammaq", RegGammaQ},       {"lbeta", LogBeta},            {"ttail", StudentTTail},
        {"tdens", LogTDensityCore}};
    return k;
}

// Looked up with at() in RunLine, so a check name that is not a key here throws instead of passing
// quietly.
const std::map<std::string, int (*)(const oneside_bcd*)>& Checks()
{
    static const std::map<std::string, int (*)(const oneside_bcd*)> k = {
        {"positiveinteger", CheckPositiveInteger}, {"nonneginteger", CheckNonNegInteger},
        {"nonnegative", CheckNonNegative},         {"positive", CheckPositive},
        {"level", CheckLevel},                     {"probability", CheckProbability}};
    return k;
}

// Replays one operation in mode 0 on a record filled from the line. The tokens run: input cells,
// one token that is skipped, the return code, then the same cells as expected afterwards. With
// first 2 and cells 12 the inputs are t[2] to t[13], the code is t[15] and the expected cells are
// t[16] to t[27]. Input cells are compared too, so an operation that changes one unexpectedly
// fails.
template <typename Record>
std::string RunRecord(int (*op)(std::int32_t, Record*), const Tokens& t, std::size_t first, int cells,
                      std::int32_t tail = 0)
{
    Record r;
    std::memset(&r, 0, sizeof r);
    // The cells are found by counting back from the end of the record, whatever fields precede
    // them. This holds only while the cells are the record's last members with no padding after
    // them.
    Cell* c = reinterpret_cast<Cell*>(reinterpret_cast<std::uint8_t*>(&r) + sizeof r - cells * sizeof(Cell));
    for (int i = 0; i < cells; ++i) c[i] = Hex(t[first + i]);
    // The other record types are used without a tail; the constexpr branch keeps this line from
    // being instantiated for them.
    if constexpr (std::is_same_v<Record, NormalDistRecord>) r.tail = tail;
    const int rc = op(0, &r);
    const std::size_t out = first + cells + 1;
    std::string bad = rc == std::atoi(t[out].c_str()) ? "" : " rc " + std::to_string(rc);
    return bad + CompareCells(c, t, out + 1, cells);
}

// Computes one function and returns an empty string on a match. In each branch one token between
// the inputs and the expected result is skipped: erf reads t[1] and t[2], then compares with t[4].
// An unknown word gives a non-empty text and so counts as a failure.
std::string RunKernel(const Tokens& t)
{
    const std::string& op = t[0];
    Cell r;
    RealZero(&r);
    if (op == "erf") {
        const Cell x = Hex(t[1]);
        ErfOrErfc(&x, std::atoi(t[2].c_str()), &r);
        return SameCell(r, Hex(t[4])) ? "" : HexOf(r);
    }
    if (op == "inverf") {
        const Cell y = Hex(t[1]), p = Hex(t[2]);
        InverseErf(&y, &p, std::atoi(t[3].c_str()), &r);
        return SameCell(r, Hex(t[5])) ? "" : HexOf(r);
    }
    if (op == "stdnorm") {
        const Cell x = Hex(t[1]);
        const int rc = StdNormalDensity(&x, &r, nullptr, 0);
        // The line holds no return code for this kernel; the code has to agree with the error code
        // carried by the result cell itself.
        const bool same = SameCell(r, Hex(t[3])) && rc == static_cast<int>(ValueErrorCode(&r));
        return same ? "" : HexOf(r);
    }
    if (op == "ibeta") {
        const Cell a = Hex(t[1]), b = Hex(t[2]), x = Hex(t[3]), y = Hex(t[4]);
        // A recognisable value put in w1 beforehand. Where the line has "-" for w1, the kernel
        // must leave it alone, and all 12 bytes are compared to prove it.
        const Cell mark = Hex("1007777000000000000000");
        Cell w1 = mark;
        RegIncompleteBeta(&a, &b, &x, &y, &r, &w1);
        std::string bad = SameCell(r, Hex(t[6])) ? "" : " w " + HexOf(r);
        const bool w1Same = t[7] == "-" ? std::memcmp(&w1, &mark, 12) == 0 : SameCell(w1, Hex(t[7]));
        return w1Same ? bad : bad + " w1 " + HexOf(w1);
    }
    if (op == "invttail") {
        const Cell q = Hex(t[1]), p = Hex(t[2]), df = Hex(t[3]);
        InvStudentTTail(&q, &p, &df, &r);
        return SameCell(r, Hex(t[5])) ? "" : HexOf(r);
    }
    if (auto k = Kernels1().find(op); k != Kernels1().end()) {
        const Cell x = Hex(t[1]);
        k->second(&x, &r);
        return SameCell(r, Hex(t[3])) ? "" : HexOf(r);
    }
    if (auto k = Kernels2().find(op); k != Kernels2().end()) {
        const Cell a = Hex(t[1]), b = Hex(t[2]);
        k->second(&a, &b, &r);
        return SameCell(r, Hex(t[4])) ? "" : HexOf(r);
    }
    return "unknown operation";
}

// List mode: t[2] to t[5] are the record's four cells, t[6] the x values, t[8] the return code and
// t[9] the expected answers. The x values go into list 3 and the answers are read from list 0.
std::string RunList(const Tokens& t)
{
    static const std::map<std::string, std::pair<int (*)(std::int32_t, DiscreteDistRecord*), int>> ops = {
        {"BinomialPd", {BinomialPd, 3}}, {"BinomialCd", {BinomialCd, 3}}, {"PoissonPd", {PoissonPd, 2}},
        {"PoissonCd", {PoissonCd, 2}},   {"GeometricPd", {GeometricPd, 2}}, {"GeometricCd", {GeometricCd, 2}}};
    const auto& [op, resultCell] = ops.at(t[1]);
    DiscreteDistRecord r{};
    r.xList = 3;
    Cell* c = &r.c0;
    // Indexing from c0 relies on the record's four cells lying next to each other.
    for (int i = 0; i < 4; ++i) c[i] = Hex(t[2 + i]);
    const std::vector<Cell> xs = CellList(t[6]);
    // Lists outlast a single line, so list 3 is deleted and created again with exactly this line's
    // number of elements.
    StatListDelete(3);
    StatListCreate(3, static_cast<int>(xs.size()));
    // List elements are numbered from 1, the vector from 0.
    for (std::size_t i = 0; i < xs.size(); ++i) StatListSet(3, static_cast<int>(i + 1), &xs[i]);
    const int rc = op(1, &r);
    std::string bad = rc == std::atoi(t[8].c_str()) ? "" : " rc " + std::to_string(rc);
    const std::vector<Cell> want = CellList(t[9]);
    // A wrong size ends the comparison here, so that no element beyond the answer list is read; a
    // return code mismatch already noted is kept.
    if (StatListSize(0) != static_cast<int>(want.size())) return bad + " answer list size";
    for (std::size_t i = 0; i < want.size(); ++i) {
        Cell got{};
        StatListGet(0, static_cast<int>(i + 1), &got);
        if (!SameCell(got, want[i])) bad += " a" + std::to_string(i + 1) + " got " + HexOf(got);
    }
    (void)resultCell;
    return bad;
}

// Chooses the runner by the line's first word. Words that match no check, list or record operation
// fall through to RunKernel, which reports those it does not know either.
std::string RunLine(const Tokens& t)
{
    const std::string& op = t[0];
    if (op == "check") {
        const Cell x = Hex(t[2]);
        const int rc = Checks().at(t[1])(&x);
        return rc == std::atoi(t[4].c_str()) ? "" : "rc " + std::to_string(rc);
    }
    if (op == "list") return RunList(t);
    // t[1] is the tail, so the cells start at t[2].
    if (op == "NormalPd") return RunRecord(NormalPd, t, 2, 12, std::atoi(t[1].c_str()));
    if (op == "NormalCd") return RunRecord(NormalCd, t, 2, 12, std::atoi(t[1].c_str()));
    if (op == "InvNormal") return RunRecord(InvNormal, t, 2, 12, std::atoi(t[1].c_str()));
    if (op == "InvNormalCore") {
        const Cell override = Hex(t[2]);
        const std::int32_t flag = std::atoi(t[3].c_str());
        // RunRecord takes a plain function pointer, and only a lambda without captures converts to
        // one, so the two extra arguments reach it through statics. They are assigned separately
        // because a static's initializer would run for the first such line only.
        static Cell s_override;
        static std::int32_t s_flag;
        s_override = override;
        s_flag = flag;
        auto core = [](std::int32_t mode, NormalDistRecord* r) { return InvNormalCore(mode, r, &s_override, s_flag); };
        // The record type is spelled out because it cannot be deduced from a lambda. Tail,
        // override and flag take t[1] to t[3], so the cells start at t[4].
        return RunRecord<NormalDistRecord>(core, t, 4, 12, std::atoi(t[1].c_str()));
    }
    static const std::map<std::string, int (*)(std::int32_t, TDistRecord*)> tOps = {
        {"StudentTPd", StudentTPd}, {"StudentTCd", StudentTCd}, {"InvStudentT", InvStudentT},
        {"ChiSquarePd", ChiSquarePd}, {"ChiSquareCd", ChiSquareCd}, {"FDistPd", FDistPd}, {"FDistCd", FDistCd}};
    if (auto k = tOps.find(op); k != tOps.end()) return RunRecord(k->second, t, 1, 9);
    static const std::map<std::string, int (*)(std::int32_t, DiscreteDistRecord*)> dOps = {
        {"BinomialPd", BinomialPd}, {"BinomialCd", BinomialCd}, {"PoissonPd", PoissonPd},
        {"PoissonCd", PoissonCd},   {"GeometricPd", GeometricPd}, {"GeometricCd", GeometricCd}};
    if (auto k = dOps.find(op); k != dOps.end()) return RunRecord(k->second, t, 1, 4);
    return RunKernel(t);
}

using DistVectorTest = McsMemoryTest;

// Reads the vector file line by line and counts the mismatches, going on after a failure so that
// one run shows how far a fault spreads.
TEST_F(DistVectorTest, EveryLineOfTheReferenceModelReplaysDigitForDigit)
{
    std::ifstream in(std::string(KES_SOURCE_DIR) + "/tests/calcsys/stat/dist_vectors.txt");
    ASSERT_TRUE(in.good());
    std::string line;
    int lines = 0, failures = 0;
    std::map<std::string, int> seen;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        Tokens t;
        std::stringstream split(line);
        for (std::string w; split >> w;) t.push_back(w);
        ++lines;
        ++seen[t[0]];
        const std::string bad = RunLine(t);
        // The count rises for each failing line, but only the first 30 are printed; the total
        // still shows in the check after the loop.
        if (!bad.empty() && ++failures <= 30) ADD_FAILURE() << line << "\n  " << bad;
    }
    EXPECT_EQ(failures, 0);
    // A truncated file would replay without failures, so a minimum number of lines is required as
    // well.
    EXPECT_GT(lines, 600);
    // Each listed word must have occurred at least once; one that never did is inserted by
    // seen[op] with count 0 and fails. For "check" and "list" this counts only the first word, not
    // which check or distribution followed it.
    for (const char* op : {"erf", "inverf", "lgamma", "lgser", "ugfrac", "gammap", "gammaq", "lbeta", "lbetahalf",
                           "ibeta", "ttail", "tdens", "invttail", "stdnorm", "check", "NormalPd", "NormalCd",
                           "InvNormal", "InvNormalCore", "StudentTPd", "StudentTCd", "InvStudentT", "ChiSquarePd",
                           "ChiSquareCd", "FDistPd", "FDistCd", "BinomialPd", "BinomialCd", "PoissonPd", "PoissonCd",
                           "GeometricPd", "GeometricCd", "list"})
        EXPECT_GT(seen[op], 0) << op;
}

} // namespace

} // namespace dist_vector_test
