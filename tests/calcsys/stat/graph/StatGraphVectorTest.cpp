// Replay of stat_graph_vectors.txt (gen_stat_graph_vectors.py, the reference
// model of the stat-graph data): five numbers and box plots with outliers,
// histogram classes and their extension, the inverse normal approximation and
// the normal scores, each read back from the work lists of graph 1. Every line
// also checks that no heap block is left.
#include "../../memory/McsMemoryTest.h"

#include "../../numbers/ArrayTokens.h"
#include "../../numbers/ListArrays.h"
#include "../../numbers/VectorFile.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/StatWorkLists.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/stat/StatResultStore.h"
#include "calcsys/stat/graph/StatGraphAutoWindow.h"
#include "calcsys/stat/graph/StatGraphData.h"

#include <string>
#include <vector>

namespace stat_graph_vector_test {

namespace {

using namespace array_tokens;

// Replays a text file of recorded cases: each line names an operation, gives its operands, then
// after an arrow the expected return code and results. RunLine finds the arrow and hands the line
// to the runner for its operation, which stores the operands as lists, calls the routine and
// compares what it returned and left in the work lists. Runners report through a string that is
// empty on success and otherwise holds the first mismatch. Lists live in shared calculator memory,
// so runners delete the user lists they stored, and RunLine deletes the work lists before it
// compares the heap slot count.
enum Op { Five, Box, Hist, Extend, Inv, Scores, DefHist, Auto };

// RunLine casts the index of a name straight to Op, so this order must match the enumerators.
std::vector<std::string_view> OpNames()
{
    return {"five", "box", "hist", "extend", "inv", "scores", "defhist", "auto"};
}

constexpr int kSetupStatWind = 32;

// Graph 1 puts its work lists at 10 * kGraph and up, so the first is list 10 and the second list
// 11.
constexpr int kX = 1, kF = 2, kGraph = 1;

// Stores a list token as list number of list file (an empty list stays missing).
void StoreList(const Token& t, int file, int number)
{
    // Deleting first keeps the elements of an earlier line out, and is also what leaves the list
    // missing when the token has no rows.
    ListDelete(file, number);
    if (t.rows == 0) return;
    const complex_bcd ref = Operand(t);
    ListAssign(file, number, &ref.re);
}

// The stored list against a list token ("-": the list must be missing).
std::string CompareList(int file, int number, std::string_view text)
{
    // A size of 0 is taken as missing, so "-" passes only when nothing was stored under this
    // number.
    const int n = ListGetSize(file, number);
    if (text == "-") return n == 0 ? "" : "list " + std::to_string(number) + " left behind";
    Token want{};
    if (!Parse(text, want)) return "bad list token";
    if (n != static_cast<int>(want.cells.size()))
        return "list " + std::to_string(number) + " has " + std::to_string(n) + " elements, want " +
               std::to_string(want.cells.size());
    // List elements count from 1, the token's cells from 0.
    for (int i = 1; i <= n; ++i) {
        complex_bcd got{};
        ListGetElement(file, number, i, &got);
        if (!SameCell(got.re, want.cells[static_cast<std::size_t>(i - 1)]))
            return "list " + std::to_string(number) + " element " + std::to_string(i) + " is " + Hex(got.re);
    }
    return "";
}

std::string CompareCode(int got, std::string_view want)
{
    int w = -1;
    ParseInt(want, w);
    return got == w ? "" : "returned " + std::to_string(got) + ", want " + std::string(want);
}

std::string CompareLists(const VectorLine& l, std::size_t first, int lists)
{
    // Token first + m belongs to work list 10 + m; the first list that differs ends the
    // comparison.
    for (int m = 0; m < lists; ++m)
        if (std::string s = CompareList(kStatWorkListFile, 10 * kGraph + m, l.t[first + m]); !s.empty()) return s;
    return "";
}

bool ParseCell(std::string_view text, oneside_bcd& out)
{
    Token t{};
    if (!Parse(text, t) || t.kind != Token::Number) return false;
    out = t.value.re;
    return true;
}

std::string RunData(Op op, const VectorLine& l, std::size_t arrow)
{
    Token x{}, f{};
    if (!Parse(l.t[1], x)) return "bad operand";
    // A scores line has no frequency operand, so its third token must not be read as one; for the
    // others "-" means no frequencies, and the record then carries list number 0.
    const bool withFreq = op != Scores && l.t[2] != "-";
    if (withFreq && !Parse(l.t[2], f)) return "bad operand";
    StoreList(x, 0, kX);
    if (withFreq) StoreList(f, 0, kF);
    const StatGraphRecord record{1, std::uint16_t(op == Five ? 5 : op == Box ? 6 : 4), kX, 0,
                                 std::uint16_t(withFreq ? kF : 0), 0, 0};
    int code = 0;
    switch (op) {
    case Five: code = BoxPlotFiveNumbers(kGraph, &record); break;
    case Box: code = BoxPlotOutliers(kGraph, &record); break;
    case Scores: code = NormalScores(kX, 10 * kGraph, 10 * kGraph + 1); break;
    // Only hist gets here, since RunLine sends the remaining operations to other runners; its
    // start and width follow the frequency token.
    default: {
        oneside_bcd start{}, width{};
        if (!ParseCell(l.t[3], start) || !ParseCell(l.t[4], width)) return "bad operand";
        code = HistogramClasses(kGraph, &record, &start, &width);
    }
    }
    std::string mismatch = CompareCode(code, l.t[arrow + 1]);
    // The number of lists to compare comes from the line itself. With the arrow at 5 and 9 tokens,
    // 9 - 5 - 2 = 2 lists are compared, 10 and 11.
    if (mismatch.empty() && code == 0) mismatch = CompareLists(l, arrow + 2, static_cast<int>(l.count - arrow - 2));
    // After a failure the first work list must be gone, so no half-built result stays behind;
    // scores is exempt from this check.
    if (mismatch.empty() && code != 0 && op != Scores) mismatch = CompareList(kStatWorkListFile, 10 * kGraph, "-");
    ListDelete(0, kX);
    ListDelete(0, kF);
    return mismatch;
}

std::string RunExtend(const VectorLine& l, std::size_t arrow)
{
    Token bounds{}, counts{};
    oneside_bcd bound{}, width{};
    if (!Parse(l.t[1], bounds) || !Parse(l.t[2], counts) || !ParseCell(l.t[3], bound) || !ParseCell(l.t[4], width))
        return "bad operand";
    // The routine extends existing classes in place, so bounds and counts are put directly into
    // the work lists where it looks for them, and the same two lists are compared afterwards.
    StoreList(bounds, kStatWorkListFile, 10 * kGraph);
    StoreList(counts, kStatWorkListFile, 10 * kGraph + 1);
    const int code = ExtendHistogramClasses(kGraph, &bound, &width);
    std::string mismatch = CompareCode(code, l.t[arrow + 1]);
    if (mismatch.empty() && code == 0) mismatch = CompareLists(l, arrow + 2, 2);
    return mismatch;
}

std::string RunInverse(const VectorLine& l)
{
    oneside_bcd p{}, z{};
    Token want{};
    // This line has no separate return code: the token after the arrow is either the expected
    // value or an error.
    if (!ParseCell(l.t[1], p) || !Parse(l.t[3], want)) return "bad operand";
    const int code = InverseNormalForPlot(&p, &z);
    // An error has to show twice, as the return code and as the error held in the result cell.
    if (want.kind == Token::Error)
        return code == int(want.code) && ValueErrorCode(&z) == want.code ? "" : "returned " + std::to_string(code);
    if (code != 0) return "returned " + std::to_string(code);
    return SameCell(z, want.value.re) ? "" : "got " + Hex(z);
}

std::string CompareCell(const oneside_bcd& got, std::string_view text)
{
    oneside_bcd want{};
    if (!ParseCell(text, want)) return "bad result cell";
    return SameCell(got, want) ? "" : "got " + Hex(got) + ", want " + std::string(text);
}

std::string RunDefaultRange(const VectorLine& l, std::size_t arrow)
{
    Token x{};
    if (!Parse(l.t[1], x)) return "bad operand";
    StoreList(x, 0, kX);
    const StatGraphRecord record{1, 4, kX, 0, 0, 0, 0};
    oneside_bcd start{}, width{};
    const int code = DefaultHistogramRange(&record, &start, &width);
    std::string mismatch = CompareCode(code, l.t[arrow + 1]);
    if (mismatch.empty() && code == 0) mismatch = CompareCell(start, l.t[arrow + 2]);
    if (mismatch.empty() && code == 0) mismatch = CompareCell(width, l.t[arrow + 3]);
    ListDelete(0, kX);
    return mismatch;
}

// A graph token: "-" (off) or TYPE/X/Y, the lists stored as lists 2k - 1 and 2k.
bool StoreGraph(std::string_view text, int k, StatGraphRecord* record)
{
    *record = StatGraphRecord{};
    // A graph that is off keeps its zeroed record and stores no lists.
    if (text == "-") return true;
    // If the first slash is missing, a + 1 wraps to 0 and the second search fails as well, so the
    // check below catches both cases.
    const std::size_t a = text.find('/'), b = text.find('/', a + 1);
    if (a == std::string_view::npos || b == std::string_view::npos) return false;
    int type = 0;
    Token x{}, y{};
    if (!ParseInt(text.substr(0, a), type) || !Parse(text.substr(a + 1, b - a - 1), x)) return false;
    const std::string_view ytext = text.substr(b + 1);
    const bool hasY = ytext != "-";
    if (hasY && !Parse(ytext, y)) return false;
    // Graph k owns lists 2k - 1 and 2k, so graph 3 uses 5 and 6 and no two graphs share a list.
    StoreList(x, 0, 2 * k - 1);
    if (hasY) StoreList(y, 0, 2 * k);
    *record = StatGraphRecord{1, std::uint16_t(type), std::uint16_t(2 * k - 1), std::uint16_t(hasY ? 2 * k : 0), 0, 1, 0};
    return true;
}

std::string RunAuto(const VectorLine& l, std::size_t arrow)
{
    // Record 0 stays zeroed; the three graphs of the line go into records 1 to 3.
    StatGraphRecord records[kStatGraphRecords] = {};
    for (int k = 1; k <= 3; ++k)
        if (!StoreGraph(l.t[static_cast<std::size_t>(k)], k, &records[k])) return "bad graph";
    SetupSetByte(kSetupStatWind, 0);
    // The window is set anew for each line because the call under test stores its own, which would
    // otherwise carry over into the next line.
    VWinSetInit(1);
    ViewWindow window{};
    VWinGet(&window);
    // Starts at 1 so that the check below passes only if the call itself clears it.
    int cancelled = 1;
    const int code = StatGraphAutoWindow(1, records, &window, &cancelled);
    std::string mismatch = CompareCode(code, l.t[arrow + 1]);
    if (mismatch.empty() && cancelled != 0) mismatch = "cancelled";
    if (mismatch.empty() && code == 0) {
        const oneside_bcd got[4] = {window.xmin, window.xmax, window.ymin, window.ymax};
        for (std::size_t i = 0; i < 4 && mismatch.empty(); ++i) mismatch = CompareCell(got[i], l.t[arrow + 2 + i]);
        // Reading the window back shows that the result was also stored, not just returned through
        // the argument; xmin stands for the whole window here.
        ViewWindow stored{};
        VWinGet(&stored);
        if (mismatch.empty() && !SameCell(stored.xmin, window.xmin)) mismatch = "window not stored";
        // The last two tokens are the histogram start and width; "-" in the first means there is
        // no range to compare.
        if (mismatch.empty() && l.t[arrow + 6] != "-") {
            oneside_bcd start{}, width{};
            ReadHistogramRange(&start, &width);
            mismatch = CompareCell(start, l.t[arrow + 6]);
            if (mismatch.empty()) mismatch = CompareCell(width, l.t[arrow + 7]);
        }
    }
    for (int m = 1; m <= 6; ++m) ListDelete(0, m);
    SetupResetItem(kSetupStatWind);
    SetupResetItem(SETUP_ANGLE);
    return mismatch;
}

std::string RunLine(int opIndex, const VectorLine& l)
{
    const Op op = static_cast<Op>(opIndex);
    std::size_t arrow = 0;
    while (arrow < l.count && l.t[arrow] != "->") ++arrow;
    // At least one token must follow the arrow: the runners read the return code there, and the
    // list count in RunData would wrap below zero without it.
    if (arrow + 1 >= l.count) return "no arrow";
    // Taken before any operand is stored, so a block left by either the runner or the routine
    // shows up as a difference.
    const int before = UsedHeapSlots();
    std::string mismatch;
    if (op == Inv)
        mismatch = RunInverse(l);
    else if (op == DefHist)
        mismatch = RunDefaultRange(l, arrow);
    else if (op == Auto)
        mismatch = RunAuto(l, arrow);
    else if (op == Extend)
        mismatch = RunExtend(l, arrow);
    else
        mismatch = RunData(op, l, arrow);
    // Result lists may rightly outlive the call, so they are removed before counting and not
    // mistaken for a leak.
    DeleteStatGraphWorkLists();
    if (mismatch.empty() && UsedHeapSlots() != before) mismatch = "a heap block was left behind";
    return mismatch;
}

class StatGraphVectors : public McsMemoryTest {};

TEST_F(StatGraphVectors, ReplayReferenceModel)
{
    ReplayVectorFile(std::string(KES_SOURCE_DIR) + "/tests/calcsys/stat/graph/stat_graph_vectors.txt", OpNames(),
                     RunLine);
}

} // namespace

} // namespace stat_graph_vector_test
