// The choice of one graph (or two, for the intersection) for G-Solve and
// Inverse: a selection mark on the first point of each graph on the screen,
// moved from graph to graph with the up and down keys.
#include "calcsys/graph/GSolveLabels.h"
#include "calcsys/graph/GraphDraw.h"
#include "calcsys/graph/GraphKeyLoop.h"
#include "calcsys/graph/GraphScreenOutput.h"
#include "calcsys/graph/GraphTrace.h"
#include "calcsys/graph/TraceFrame.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/ScreenResults.h"

namespace trace_select {
namespace {

struct Choice {
    int index;
    int element;
    GraphPointer pointer;
};

// From the choice, the next function (by the key) with a point on the
// screen: 0 found, -6 when the search came back to where it started, -2
// after an evaluation error.
int NextVisible(GraphContext* ctx, int code, int key, Choice* c)
{
    const int startIndex = c->index;
    const int startElement = c->element;
    for (;;) {
        StepTraceFunction(code, &c->index, &c->element, key, ctx);
        int px = 0;
        int py = 0;
        unsigned status = 0;
        const int r = TracePoint(&px, &py, &status, ctx, c->index, c->element);
        if (r < 0)
            return kScreenExit;
        if (r == 0) {
            c->pointer = GraphPointer{px, py, status, {}};
            return 0;
        }
        if (c->index == startIndex && c->element == startElement)
            return kScreenNothing;
    }
}

// The first choice: the first candidate or a later one with a visible point.
int FirstVisible(GraphContext* ctx, int code, Choice* c)
{
    if (FindFirstTraceFunction(code, &c->index, &c->element, ctx) != 0)
        return kScreenNothing;
    int px = 0;
    int py = 0;
    unsigned status = 0;
    const int r = TracePoint(&px, &py, &status, ctx, c->index, c->element);
    if (r < 0)
        return kScreenExit;
    if (r == 0) {
        c->pointer = GraphPointer{px, py, status, {}};
        return 0;
    }
    return NextVisible(ctx, code, KEY_CTRL_DOWN, c);
}

void Store(std::uint32_t* index, std::uint32_t* element, const Choice& c)
{
    *index = static_cast<std::uint32_t>(c.index);
    *element = static_cast<std::uint32_t>(c.element);
}

void ShowLabels(GraphContext* ctx, int code, int index)
{
    GSolveLabels(code == kSelectIsectSecond ? KEY_CTRL_GSOLVE_ISECT : code);
    ShowTraceLabel(ctx, index);
}

} // namespace
} // namespace trace_select

int SelectGraphFunction(GSolveSelection* selection, int code, GraphContext* ctx)
{
    using namespace trace_select;
    RefreshGraphScreen(ctx);
    Choice c{};
    if (const int r = FirstVisible(ctx, code, &c); r != 0)
        return r;
    Store(&selection->index1, &selection->element1, c);
    const Choice first = c;
    if (code == KEY_CTRL_GSOLVE_ISECT) {
        if (const int r = NextVisible(ctx, code, KEY_CTRL_DOWN, &c); r != 0)
            return r;
        // Back at the first graph: there is no second one to intersect with.
        if (c.index == first.index && c.element == first.element)
            return kScreenNothing;
        Store(&selection->index2, &selection->element2, c);
    }
    // Only one graph to choose from: no need to ask.
    Choice probe = c;
    const int other = NextVisible(ctx, code, KEY_CTRL_DOWN, &probe);
    if (other == kScreenExit)
        return other;
    const bool same = (probe.index == first.index && probe.element == first.element) ||
                      (probe.index == c.index && probe.element == c.element);
    if (other != 0 || same)
        return 0;
    c = first;
    GraphPointer firstMark{};
    ShowLabels(ctx, code, c.index);
    for (;;) {
        std::int32_t key = 0;
        bool character = false;
        if (TraceReadKey(ctx, &c.pointer, true, &key, &character) != 0)
            return kScreenNothing;
        if (character)
            continue;
        const TraceKeyStep step = TraceFrameKey(ctx, key, false, code, true, c.index);
        if (step.kind == TraceKeyStep::Return)
            return step.value;
        if (step.kind == TraceKeyStep::Ignore || key == KEY_CTRL_LEFT || key == KEY_CTRL_RIGHT)
            continue;
        if (key == KEY_CTRL_UP || key == KEY_CTRL_DOWN) {
            if (const int r = NextVisible(ctx, code, key, &c); r == kScreenExit)
                return r;
            ShowTraceLabel(ctx, c.index);
            continue;
        }
        // EXE
        if (code == KEY_CTRL_GSOLVE_ISECT) {
            Store(&selection->index1, &selection->element1, c);
            firstMark = c.pointer;
            code = kSelectIsectSecond;
            DrawPointMark(firstMark.x, firstMark.y, 0);
            if (const int r = NextVisible(ctx, code, KEY_CTRL_DOWN, &c); r == kScreenExit)
                return r;
            ShowLabels(ctx, code, c.index);
            continue;
        }
        if (code == kSelectIsectSecond) {
            if (static_cast<std::uint32_t>(c.index) == selection->index1 &&
                static_cast<std::uint32_t>(c.element) == selection->element1) {
                if (const int r = NextVisible(ctx, code, KEY_CTRL_DOWN, &c); r == kScreenExit)
                    return r;
                continue;
            }
            Store(&selection->index2, &selection->element2, c);
            return 0;
        }
        Store(&selection->index1, &selection->element1, c);
        return 0;
    }
}
