#include "calcsys/graph/GSolveSearch.h"

#include "calcsys/graph/GraphEval.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/KeyCodes.h"

namespace gsolve_bound {
namespace {

// One graph's end: its own range (a Y= graph's clamped to the window), else
// Xmin / Xmax for the Y= family and the T range for other graphs unless
// only the window counts.
void GraphEnd(GraphContext* ctx, int index, bool upper, bool windowOnly, oneside_bcd* out)
{
    const GraphFunctionEntry& e = ctx->table[index];
    const bool curve = (e.type & kGraphCurve) != 0 && !windowOnly;
    if ((e.type & kGraphOwnRange) != 0) {
        GetGraphFunctionRange(upper ? 1 : 0, ctx->table, index, out);
        if (!curve) {
            if (!upper && ValueErrorCode(out) == 0 && RealIsLess(out, &ctx->window.xmin) != 0)
                *out = ctx->window.xmin;
            if (upper && ValueErrorCode(out) == 0 && RealIsGreater(out, &ctx->window.xmax) != 0)
                *out = ctx->window.xmax;
        }
        return;
    }
    if (curve)
        *out = upper ? ctx->window.tmax : ctx->window.tmin;
    else
        *out = upper ? ctx->window.xmax : ctx->window.xmin;
}

} // namespace
} // namespace gsolve_bound

void GSolveSearchBound(int code, GraphContext* ctx, const GSolveSelection* selection, int key, oneside_bcd* out)
{
    const bool upper = key == KEY_CTRL_RIGHT;
    gsolve_bound::GraphEnd(ctx, static_cast<int>(selection->index1), upper, false, out);
    if (code != KEY_CTRL_GSOLVE_ISECT)
        return;
    oneside_bcd second{};
    gsolve_bound::GraphEnd(ctx, static_cast<int>(selection->index2), upper, true, &second);
    if (ValueErrorCode(out) != 0 || ValueErrorCode(&second) != 0)
        return;
    // The lower end is the larger start, the upper end the smaller end.
    if (upper ? RealIsLess(&second, out) != 0 : RealIsGreater(&second, out) != 0)
        *out = second;
}
