// Replays zoom_vectors.txt, written by the reference model
// gen_zoom_vectors.py: every zoom command on whole and half screens, single
// and Graph+Graph, through VWIN, VWINR and PREVWIN; the check of a V-Window
// record field by field; and the scrolls of the cursor keys and the trace.
#include "GraphTestSupport.h"
#include "VectorCells.h"

#include "calcsys/graph/ZoomWindow.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/shell/ErrorBox.h"

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

namespace zoom_vector_test {

namespace {

using graph_vector_cells::CellOf;
using graph_vector_cells::Hex;

using ZoomVectors = GraphTest;

// Returns the lines whole, because Fields needs the bars and the arrow that the shared reader
// drops. The match is anchored at the start of the line, so the kind scroll does not pick up
// tscroll lines.
std::vector<std::string> VectorLines(const char* kind)
{
    std::ifstream in(std::string(KES_SOURCE_DIR) + "/tests/calcsys/graph/zoom_vectors.txt");
    std::vector<std::string> lines;
    const std::string prefix = std::string(kind) + " ";
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line);
    return lines;
}

std::string Trim(const std::string& s)
{
    const auto a = s.find_first_not_of(' ');
    const auto b = s.find_last_not_of(' ');
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// The line's fields: the parts between '|', inputs before "->" first.
std::vector<std::string> Fields(const std::string& line)
{
    // The arrow becomes one more bar, and the kind stays in the first field: a check line gives
    // "check" with its window as f[0] and the expected code as f[1]. A line without an arrow
    // throws in replace.
    std::vector<std::string> out;
    std::string rest = line;
    const auto arrow = rest.find(" -> ");
    rest.replace(arrow, 4, " | ");
    std::istringstream in(rest);
    for (std::string f; std::getline(in, f, '|');)
        out.push_back(Trim(f));
    return out;
}

std::vector<oneside_bcd> Cells(const std::string& text)
{
    std::vector<oneside_bcd> out;
    std::istringstream in(text);
    for (std::string h; std::getline(in, h, ',');)
        out.push_back(CellOf(h));
    return out;
}

std::optional<ViewWindow> WindowOf(const std::string& text)
{
    if (text == "-")
        return std::nullopt;
    const std::vector<oneside_bcd> c = Cells(text);
    ViewWindow w{};
    // Copies the cells in a row from xmin on, so the file must list them in the order of the
    // record's fields and hold no more of them than the record does. Fields beyond a shorter list
    // stay zero.
    std::copy(c.begin(), c.end(), &w.xmin);
    return w;
}

std::string WindowText(const std::optional<ViewWindow>& w)
{
    if (!w)
        return "-";
    std::string out;
    const oneside_bcd* v = &w->xmin;
    for (int i = 0; i < kViewWindowFields; ++i)
        out += (i ? "," : "") + Hex(v[i]);
    return out;
}

// Passes the expected text through the record and back, so that it is compared in the spelling
// WindowText uses, with "-" for a missing item on both sides.
std::string Normal(const std::string& text)
{
    return WindowText(WindowOf(text));
}

std::optional<ViewWindow> Read(int (*get)(ViewWindow*))
{
    ViewWindow w{};
    if (get(&w) != 0)
        return std::nullopt;
    return w;
}

// Writes the items: ORIGVWIN and PREVWIN are copies of VWIN when written.
void Store(const std::optional<ViewWindow>& vwin, const std::optional<ViewWindow>& vwinr,
           const std::optional<ViewWindow>& prev, const std::optional<ViewWindow>& orig)
{
    // VWIN carries the other two windows to their items, so its own value must be written last or
    // it would end up holding one of them. An item absent from the line is deleted, since the
    // lines run one after another on the same storage. vwin itself must hold a window.
    if (orig) {
        ASSERT_EQ(VWinSet(&*orig), 0);
        ASSERT_EQ(OrigVWinSave(), 0);
    } else {
        OrigVWinDelete();
    }
    if (prev) {
        ASSERT_EQ(VWinSet(&*prev), 0);
        ASSERT_EQ(PrevWinSave(0), 0);
    } else {
        PrevWinDelete();
    }
    ASSERT_EQ(VWinSet(&*vwin), 0);
    if (vwinr)
        ASSERT_EQ(VWinRSet(&*vwinr), 0);
    else
        VWinRDelete();
}

TEST_F(ZoomVectors, EveryCommandMatchesTheModel)
{
    const std::vector<std::string> lines = VectorLines("zoom");
    ASSERT_GT(lines.size(), 500u);
    GraphFunctionEntry empty[1] = {};
    for (const std::string& line : lines) {
        SCOPED_TRACE(line.substr(0, 20));
        const std::vector<std::string> f = Fields(line);
        ASSERT_EQ(f.size(), 11u);
        int code = 0;
        int half = 0;
        int dual = 0;
        std::sscanf(f[0].c_str(), "zoom %d %d %d", &code, &half, &dual);
        Store(WindowOf(f[1]), WindowOf(f[2]), WindowOf(f[3]), WindowOf(f[4]));
        const std::vector<oneside_bcd> t = Cells(f[5]);
        const std::vector<oneside_bcd> fact = Cells(f[6]);
        // The zoom call takes only the code and the context, so the factors have to be stored
        // beforehand.
        ASSERT_EQ(FactorSet(0, &fact[0]), 0);
        ASSERT_EQ(FactorSet(1, &fact[1]), 0);
        GraphContext ctx{};
        ctx.table = empty;
        ctx.mode0 = static_cast<std::uint8_t>(dual << kMode0DualShift);
        ctx.arrangement = half ? kArrHalf : 0;
        std::copy(t.begin(), t.end(), ctx.work);
        // The windows are compared whatever code comes back, so a refused command is also checked
        // for what it leaves in VWIN, VWINR and PREVWIN.
        EXPECT_EQ(ComputeZoomWindow(code, &ctx), std::stoi(f[7])) << line;
        EXPECT_EQ(WindowText(Read(VWinGet)), Normal(f[8])) << line;
        EXPECT_EQ(WindowText(Read(VWinRGet)), Normal(f[9])) << line;
        EXPECT_EQ(WindowText(Read(PrevWinGet)), Normal(f[10])) << line;
    }
}

TEST_F(ZoomVectors, TheCheckMatchesTheModelFieldByField)
{
    const std::vector<std::string> lines = VectorLines("check");
    ASSERT_EQ(lines.size(), 56u);
    for (const std::string& line : lines) {
        const std::vector<std::string> f = Fields(line);
        // Cuts off the six characters of "check "; the rest is one window, which must not be "-".
        const ViewWindow w = *WindowOf(f[0].substr(6));
        EXPECT_EQ(CheckViewWindow(&w), std::stoi(f[1])) << line;
    }
}

TEST_F(ZoomVectors, ScrollsMatchTheModel)
{
    for (const char* kind : {"scroll", "tscroll"}) {
        const std::vector<std::string> lines = VectorLines(kind);
        ASSERT_EQ(lines.size(), 60u);
        for (const std::string& line : lines) {
            const std::vector<std::string> f = Fields(line);
            int key = 0;
            std::sscanf(f[0].c_str() + std::string(kind).size(), "%d", &key);
            Store(WindowOf(f[1]), std::nullopt, WindowOf(f[2]), std::nullopt);
            ErrorBoxResetRecord();
            // The first letter is enough to tell the two kinds apart: scroll runs the plain
            // scroll, tscroll the one for the trace.
            const int result = kind[0] == 's' ? ScrollViewWindow(key) : ScrollViewWindowForTrace(key);
            EXPECT_EQ(result, std::stoi(f[3])) << line;
            // A nonzero result must have put error 28 on record and a zero result none. The reset
            // above makes the record speak for this line alone.
            EXPECT_EQ(ErrorBoxLastError(), result == 0 ? 0 : 28) << line;
            EXPECT_EQ(WindowText(Read(VWinGet)), Normal(f[4])) << line;
            EXPECT_EQ(WindowText(Read(PrevWinGet)), Normal(f[5])) << line;
        }
    }
}

} // namespace

} // namespace zoom_vector_test
