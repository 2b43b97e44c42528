// The graph solving searches on real graph texts: roots walked with the left
// and right keys, the clean-up to exact values, maxima and minima,
// intersections, x for a given y, and the search bounds.
#include "GraphTestSupport.h"

#include "calcsys/graph/GSolveSearch.h"
#include "calcsys/graph/GraphEval.h"
#include "calcsys/graph/GraphPlot.h"
#include "calcsys/shell/KeyCodes.h"

#include <string>
#include <vector>

namespace gsolve_search_test {

namespace {

using GSolveSearch = GraphTest;

// The entries point into this object's own texts, and ctx.table points at its own entries array. A
// copied or moved Graphs would therefore still refer to the old object, so each test builds one in
// place and passes the addresses of its ctx and selection to the searches. The array has room for
// four graphs.
struct Graphs {
    std::vector<EvalText> texts;
    GraphFunctionEntry entries[4]{};
    GraphContext ctx{};
    GSolveSelection selection{0, 1, 1, 1};
    Graphs(std::initializer_list<const char*> graphs, const char* xmin = "-6.3", const char* xmax = "6.3",
           std::uint32_t type = kGraphKindY)
    {
        // All texts are stored before a pointer into them is taken, because a growing vector may
        // relocate its elements and leave earlier pointers dangling.
        for (const char* g : graphs)
            texts.push_back(Tokens(g));
        for (std::size_t i = 0; i < texts.size(); ++i) {
            entries[i].text = texts[i].data();
            entries[i].type = type;
            entries[i].style = kPenNormal;
            entries[i].components = 1;
        }
        ctx.table = entries;
        // The default window is 12.6 wide, and at 0.1 per column that makes 126 steps from edge to
        // edge. Graphs takes no parameter range as an argument, so the polar tests write tmin,
        // tmax and tpitch themselves.
        ctx.window = Window(xmin, xmax, "-3.1", "3.1");
    }
};

// An error value stands for "no solution so far". The helper test below shows that it compares as
// different from a number on either side, so a first search cannot mistake its result for a
// repeat.
oneside_bcd NoneYet()
{
    oneside_bcd c = Scratch();
    MakeErrorValue(3, &c);
    return c;
}

// The value to 10 significant digits, for roots that are not short decimals.
std::string Digits10(const oneside_bcd& v)
{
    // The rounding status is ignored here, so this is meant for values from a search that
    // succeeded. The root 1.41421356237... becomes 1.414213562, which can be compared as text with
    // the short literal in a table.
    oneside_bcd r = Scratch();
    RoundSignificant(&v, &r, 10);
    return Shown(r);
}

// Repeated searches from the left edge; each entry is the key and the
// expected solution (10 digits) or "none" for result 21.
struct Walk {
    const char* graph;
    int code;
    // The height the graph has to reach: 0 for a root, the given y for X-CAL.
    const char* target;
    // The order matters, since each step starts from the position and solution the step before it
    // left behind.
    std::vector<std::pair<int, const char*>> steps;
};

TEST_F(GSolveSearch, CrossingWalksThroughTheSolutionsInOrder)
{
    constexpr int R = KEY_CTRL_RIGHT;
    constexpr int L = KEY_CTRL_LEFT;
    // The rows cover different ways of meeting the target. (X-1)^2 touches zero without changing
    // sign, yet 1 must be found once. 1/X changes sign across its pole at 0, and that must not
    // count as a root.
    const Walk walks[] = {
        {"X^2-2", KEY_CTRL_GSOLVE_ROOT, "0",
         {{R, "-1.414213562"}, {R, "1.414213562"}, {R, "none"}, {L, "-1.414213562"}}},
        {"(X-1)^2", KEY_CTRL_GSOLVE_ROOT, "0", {{R, "1"}, {R, "none"}}},
        {"X^3-3X", KEY_CTRL_GSOLVE_ROOT, "0", {{R, "-1.732050808"}, {R, "0"}, {R, "1.732050808"}, {R, "none"}}},
        {"1/X", KEY_CTRL_GSOLVE_ROOT, "0", {{R, "none"}}},
        {"X^2", KEY_CTRL_GSOLVE_X_CAL, "4", {{R, "-2"}, {R, "2"}, {L, "-2"}}},
    };
    for (const Walk& w : walks) {
        Graphs g({w.graph});
        // Position and current are created once per graph and carried through its steps. For X^2-2
        // the third search fails and must leave 1.414213562 as the current solution, so that the
        // left key then finds -1.414213562 instead of 1.414213562 again.
        oneside_bcd position = g.ctx.window.xmin;
        oneside_bcd current = NoneYet();
        const oneside_bcd target = Num(w.target);
        for (const auto& [key, expected] : w.steps) {
            const oneside_bcd before = current;
            const int r = GSolveFindCrossing(&g.ctx, &g.selection, key, &target, &position, &current, w.code);
            // The conversion to std::string compares the characters; comparing the two const char
            // pointers directly would compare addresses.
            if (std::string(expected) == "none") {
                EXPECT_EQ(r, kGSolveNotFound) << w.graph;
                EXPECT_EQ(Shown(current), Shown(before)) << w.graph;
            } else {
                // ASSERT ends the test here because the remaining steps would start from a wrong
                // solution and report misleading failures.
                ASSERT_EQ(r, 0) << w.graph << " " << expected;
                EXPECT_EQ(Digits10(current), Shown(Num(expected))) << w.graph;
            }
        }
    }
}

// A window running backwards (Xmin > Xmax, the x-reversed bit set): the
// right key walks from Xmin towards smaller x, the left key back again.
// X-CAL on a polar graph searches the angle with the parameter pitch.
TEST_F(GSolveSearch, BackwardsWindowsAndPolarAnglesWalkInTheirOwnDirection)
{
    constexpr int R = KEY_CTRL_RIGHT;
    constexpr int L = KEY_CTRL_LEFT;
    {
        Graphs g({"X^2-2"}, "6.3", "-6.3");
        // Graphs fills in just the table and the window, so the reversed bit has to be set by hand
        // to match the swapped edges.
        g.ctx.arrangement |= 0x01;
        oneside_bcd position = g.ctx.window.xmin;
        oneside_bcd current = NoneYet();
        const oneside_bcd target = Num("0");
        // From 6.3 the right key meets the positive root first and the negative one second. The
        // left key then returns to the positive root and finds nothing beyond it.
        const std::pair<int, const char*> steps[] = {
            {R, "1.414213562"}, {R, "-1.414213562"}, {R, "none"}, {L, "1.414213562"}, {L, "none"}};
        for (const auto& [key, expected] : steps) {
            const oneside_bcd before = current;
            const int r =
                GSolveFindCrossing(&g.ctx, &g.selection, key, &target, &position, &current, KEY_CTRL_GSOLVE_ROOT);
            if (std::string(expected) == "none") {
                EXPECT_EQ(r, kGSolveNotFound) << key;
                EXPECT_EQ(Shown(current), Shown(before)) << key;
            } else {
                ASSERT_EQ(r, 0) << expected;
                EXPECT_EQ(Digits10(current), Shown(Num(expected)));
            }
        }
    }
    {
        Graphs g({"\xCE"}, "-6.3", "6.3", kGraphKindPolar);
        g.ctx.window.tmin = Num("0");
        g.ctx.window.tmax = Num("6.28318530717958");
        // Two hundred steps of this pitch span the whole range. The solution 2.5 falls between
        // step 79 (about 2.482) and step 80 (about 2.513), so it must be refined between samples
        // and cannot be hit by one.
        g.ctx.window.tpitch = Num("0.0314159265358979");
        // A search over the angle starts at Tmin, not at Xmin.
        oneside_bcd position = g.ctx.window.tmin;
        oneside_bcd current = NoneYet();
        const oneside_bcd target = Num("2.5");
        ASSERT_EQ(GSolveFindCrossing(&g.ctx, &g.selection, R, &target, &position, &current, KEY_CTRL_GSOLVE_X_CAL), 0);
        EXPECT_EQ(Shown(current), Shown(Num("2.5")));
        EXPECT_EQ(GSolveFindCrossing(&g.ctx, &g.selection, R, &target, &position, &current, KEY_CTRL_GSOLVE_X_CAL),
                  kGSolveNotFound);
        EXPECT_EQ(Shown(current), Shown(Num("2.5")));
    }
    {
        // A negative pitch runs from Tmin down to Tmax.
        Graphs g({"\xCE"}, "-6.3", "6.3", kGraphKindPolar);
        g.ctx.window.tmin = Num("6.28318530717958");
        g.ctx.window.tmax = Num("0");
        g.ctx.window.tpitch = Num("-0.0314159265358979");
        oneside_bcd position = g.ctx.window.tmin;
        oneside_bcd current = NoneYet();
        const oneside_bcd target = Num("2.5");
        ASSERT_EQ(GSolveFindCrossing(&g.ctx, &g.selection, R, &target, &position, &current, KEY_CTRL_GSOLVE_X_CAL), 0);
        EXPECT_EQ(Shown(current), Shown(Num("2.5")));
        EXPECT_EQ(GSolveFindCrossing(&g.ctx, &g.selection, R, &target, &position, &current, KEY_CTRL_GSOLVE_X_CAL),
                  kGSolveNotFound);
        // The left key finds nothing either: 2.5 is the one solution and is already current, so
        // walking back must not report it a second time.
        EXPECT_EQ(GSolveFindCrossing(&g.ctx, &g.selection, L, &target, &position, &current, KEY_CTRL_GSOLVE_X_CAL),
                  kGSolveNotFound);
        EXPECT_EQ(Shown(current), Shown(Num("2.5")));
    }
}

// The clean-up reports short values exactly, not as residues.
TEST_F(GSolveSearch, CleanUpGivesExactZeroIntegersAndRoundedValues)
{
    // The expected roots are compared in full, without Digits10, so a residue near 0 instead of 0
    // itself would fail. On -10 to 10 with 126 steps a column is about 0.159 wide; columns 81 and
    // 82 lie near 2.857 and 3.016, and 3 must still come out exactly.
    struct Case {
        const char* graph;
        const char* xmin;
        const char* xmax;
        const char* root;
    } cases[] = {
        {"X-3", "-10", "10", "3"},           // coarse columns miss 3
        {"X^3+X", "-6.25", "6.35", "0"},     // columns at -6.25 + 0.1n miss 0
        {"2X-1", "-6.3", "6.3", "0.5"},
        {"X+7.25", "-10", "10", "-7.25"},
    };
    for (const Case& c : cases) {
        Graphs g({c.graph}, c.xmin, c.xmax);
        oneside_bcd position = g.ctx.window.xmin;
        oneside_bcd current = NoneYet();
        const oneside_bcd zero = Num("0");
        ASSERT_EQ(
            GSolveFindCrossing(&g.ctx, &g.selection, KEY_CTRL_RIGHT, &zero, &position, &current, KEY_CTRL_GSOLVE_ROOT),
            0)
            << c.graph;
        EXPECT_EQ(Shown(current), Shown(Num(c.root))) << c.graph;
    }
}

TEST_F(GSolveSearch, RootAtTheLeftEdgeIsFoundFirst)
{
    // The root coincides with the starting position, so the search has to test that point itself
    // before it steps to the right.
    Graphs g({"X+6.3"});
    oneside_bcd position = g.ctx.window.xmin;
    oneside_bcd current = NoneYet();
    const oneside_bcd zero = Num("0");
    ASSERT_EQ(
        GSolveFindCrossing(&g.ctx, &g.selection, KEY_CTRL_RIGHT, &zero, &position, &current, KEY_CTRL_GSOLVE_ROOT), 0);
    EXPECT_EQ(Shown(current), Shown(Num("-6.3")));
}

TEST_F(GSolveSearch, IntersectionsOfALineWithALineAndAParabola)
{
    Graphs lines({"X", "2-X"});
    lines.selection = {0, 1, 1, 1};
    oneside_bcd position = lines.ctx.window.xmin;
    oneside_bcd current = NoneYet();
    const oneside_bcd zero = Num("0");
    ASSERT_EQ(GSolveFindCrossing(&lines.ctx, &lines.selection, KEY_CTRL_RIGHT, &zero, &position, &current,
                                 KEY_CTRL_GSOLVE_ISECT),
              0);
    EXPECT_EQ(Shown(current), Shown(Num("1")));
    EXPECT_EQ(GSolveFindCrossing(&lines.ctx, &lines.selection, KEY_CTRL_RIGHT, &zero, &position, &current,
                                 KEY_CTRL_GSOLVE_ISECT),
              kGSolveNotFound);

    Graphs curve({"X^2", "X+2"});
    // The state left by the two lines must be cleared, or the walk would continue from x = 1 and
    // miss the intersection at -1. X^2 = X+2 holds at -1 and 2.
    position = curve.ctx.window.xmin;
    current = NoneYet();
    for (const char* expected : {"-1", "2"}) {
        ASSERT_EQ(GSolveFindCrossing(&curve.ctx, &curve.selection, KEY_CTRL_RIGHT, &zero, &position, &current,
                                     KEY_CTRL_GSOLVE_ISECT),
                  0)
            << expected;
        EXPECT_EQ(Shown(current), Shown(Num(expected)));
    }
}

TEST_F(GSolveSearch, ExtremaAreExactOrAbsent)
{
    // A flat line has no extremum although all its points tie for highest and lowest. The rising
    // line X is highest at the right edge of the window, and an edge does not count as a maximum.
    struct Case {
        const char* graph;
        int code;
        const char* expected; // nullptr: none
    } cases[] = {
        {"~(X-0.5)^2", KEY_CTRL_GSOLVE_MAX, "0.5"},
        {"X^2+1", KEY_CTRL_GSOLVE_MIN, "0"},
        {"2", KEY_CTRL_GSOLVE_MAX, nullptr},
        {"2", KEY_CTRL_GSOLVE_MIN, nullptr},
        {"X", KEY_CTRL_GSOLVE_MAX, nullptr},
    };
    for (const Case& c : cases) {
        Graphs g({c.graph});
        oneside_bcd position = g.ctx.window.xmin;
        oneside_bcd current = NoneYet();
        const int r = GSolveFindExtremum(c.code, &g.ctx, &g.selection, KEY_CTRL_RIGHT, &position, &current);
        if (c.expected == nullptr) {
            EXPECT_EQ(r, kGSolveNotFound) << c.graph;
        } else {
            ASSERT_EQ(r, 0) << c.graph;
            EXPECT_EQ(Shown(current), Shown(Num(c.expected))) << c.graph;
        }
    }
}

TEST_F(GSolveSearch, ExtremaWalkForwardsAndBack)
{
    // The maximum of -(x^2-1)^2 lies at -1 and at 1.
    Graphs g({"~(X^2-1)^2"});
    // Between the two maxima lies a minimum of -1 at x = 0, which the walk must pass over in both
    // directions.
    oneside_bcd position = g.ctx.window.xmin;
    oneside_bcd current = NoneYet();
    ASSERT_EQ(GSolveFindExtremum(KEY_CTRL_GSOLVE_MAX, &g.ctx, &g.selection, KEY_CTRL_RIGHT, &position, &current), 0);
    EXPECT_EQ(Shown(current), Shown(Num("-1")));
    ASSERT_EQ(GSolveFindExtremum(KEY_CTRL_GSOLVE_MAX, &g.ctx, &g.selection, KEY_CTRL_RIGHT, &position, &current), 0);
    EXPECT_EQ(Shown(current), Shown(Num("1")));
    ASSERT_EQ(GSolveFindExtremum(KEY_CTRL_GSOLVE_MAX, &g.ctx, &g.selection, KEY_CTRL_LEFT, &position, &current), 0);
    EXPECT_EQ(Shown(current), Shown(Num("-1")));
    // Nothing further to the left: the solution stays.
    EXPECT_EQ(GSolveFindExtremum(KEY_CTRL_GSOLVE_MAX, &g.ctx, &g.selection, KEY_CTRL_LEFT, &position, &current),
              kGSolveNotFound);
    EXPECT_EQ(Shown(current), Shown(Num("-1")));
}

TEST_F(GSolveSearch, SameSolutionAndRoundingHelpers)
{
    // A difference of 1E-7 relative to the value still counts as the same solution, while 1E-5
    // does not. Two zeros give 0, so a result of 0 does not prove that the values differ.
    struct Same {
        const char* a;
        const char* b;
        int expected;
    } same[] = {
        {"1", "1.0000001", 1}, {"1", "1.00001", 0}, {"0", "0", 0}, {"-2", "-2", 1}, {"1E-20", "1.0000001E-20", 1},
    };
    for (const Same& s : same) {
        const oneside_bcd a = Num(s.a);
        const oneside_bcd b = Num(s.b);
        EXPECT_EQ(GSolveSameSolution(&a, &b), s.expected) << s.a << " " << s.b;
    }
    const oneside_bcd none = NoneYet();
    const oneside_bcd one = Num("1");
    EXPECT_EQ(GSolveSameSolution(&none, &one), 0);
    EXPECT_EQ(GSolveSameSolution(&one, &none), 0);

    // Digits are counted from the first nonzero one, not from the decimal point: 12345678 to 6
    // digits is 12345700. A carry may run through the digits, as when 0.4999995 becomes 0.5.
    struct Round {
        const char* value;
        int digits;
        const char* expected;
    } rounds[] = {
        {"1.23456789", 6, "1.23457"}, {"0.4999995", 6, "0.5"}, {"-2.000000000049", 11, "-2"}, {"12345678", 6, "12345700"},
    };
    for (const Round& r : rounds) {
        const oneside_bcd v = Num(r.value);
        oneside_bcd out = Scratch();
        EXPECT_EQ(RoundSignificant(&v, &out, r.digits), 0) << r.value;
        EXPECT_EQ(Shown(out), Shown(Num(r.expected))) << r.value;
    }
    oneside_bcd out = Scratch();
    // An error value cannot be rounded, and the status 1 reports that.
    EXPECT_EQ(RoundSignificant(&none, &out, 6), 1);
}

TEST_F(GSolveSearch, BoundsComeFromTheWindowTheParameterRangeOrTheGraphsOwnRange)
{
    // A graph's own range narrows the window but cannot widen it: [-10,20] still gives -6.3 to
    // 6.3. An intersection needs both graphs, so the ranges overlap: [-3,5] and [-4,2] leave -3 to
    // 2.
    struct Case {
        std::vector<const char*> graphs;
        std::uint32_t type;
        int code;
        const char* lower;
        const char* upper;
    } cases[] = {
        {{"X"}, kGraphKindY, KEY_CTRL_GSOLVE_ROOT, "-6.3", "6.3"},
        {{"X,[~1,2]"}, kGraphKindY | kGraphOwnRange, KEY_CTRL_GSOLVE_ROOT, "-1", "2"},
        {{"X,[~10,20]"}, kGraphKindY | kGraphOwnRange, KEY_CTRL_GSOLVE_ROOT, "-6.3", "6.3"},
        {{"X"}, kGraphCurve | kGraphPolar, KEY_CTRL_GSOLVE_X_CAL, "0", "6.28318530717958"},
        {{"X,[~3,5]", "X,[~4,2]"}, kGraphKindY | kGraphOwnRange, KEY_CTRL_GSOLVE_ISECT, "-3", "2"},
        {{"X,[~3,5]", "X"}, kGraphKindY | kGraphOwnRange, KEY_CTRL_GSOLVE_ISECT, "-3", "5"},
    };
    for (const Case& c : cases) {
        Graphs g({"X"});
        // The constructor takes an initializer list, which cannot be made from the case's vector,
        // so the placeholder text is replaced afterwards. The entries must then be pointed at the
        // new texts; ctx.table stays valid because the array itself has not moved.
        g.texts.clear();
        for (const char* t : c.graphs)
            g.texts.push_back(Tokens(t));
        for (std::size_t i = 0; i < g.texts.size(); ++i) {
            g.entries[i].text = g.texts[i].data();
            g.entries[i].type = c.type;
        }
        // The loop gave both entries the case's type. A plain X has no range of its own, so the
        // flag is removed from the second graph and the first graph's range alone sets the bounds.
        if (c.graphs.size() > 1 && std::string(c.graphs[1]) == "X")
            g.entries[1].type = kGraphKindY;
        oneside_bcd lower = Scratch();
        oneside_bcd upper = Scratch();
        // The key selects the end: left asks for the lower bound, right for the upper.
        GSolveSearchBound(c.code, &g.ctx, &g.selection, KEY_CTRL_LEFT, &lower);
        GSolveSearchBound(c.code, &g.ctx, &g.selection, KEY_CTRL_RIGHT, &upper);
        EXPECT_EQ(Shown(lower), Shown(Num(c.lower))) << c.graphs[0];
        EXPECT_EQ(Shown(upper), Shown(Num(c.upper))) << c.graphs[0];
    }
}

} // namespace

} // namespace gsolve_search_test
