// The finance graph screens: the common key loop over a drawn graph and the
// four traces.
#include "calcsys/apps/finance/FinanceGraphs.h"

#include <cstring>
#include <functional>

#include "calcsys/memory/FinanceMemory.h"
#include "calcsys/apps/finance/Amortization.h"
#include "calcsys/apps/finance/CashFlow.h"
#include "calcsys/apps/finance/FinanceDays.h"
#include "calcsys/apps/finance/FinanceScreen.h"
#include "calcsys/graph/GraphContext.h"
#include "calcsys/graph/GraphCoords.h"
#include "calcsys/graph/GraphPointer.h"
#include "calcsys/graph/GraphScreen.h"
#include "calcsys/graph/GraphScreenOutput.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/KeyMenuSets.h"
#include "calcsys/shell/PopupScreenSave.h"

namespace finance_graph_screens {
namespace {

// The key-menu mask the graph screen leaves behind on every way out, and the
// one in force on the graph: the option and shift menus open, the others left
// to the screen.
constexpr std::uint16_t kKeptMask = 8;
constexpr std::uint16_t kGraphMask = 198;
constexpr int kOptionSet = 5;
constexpr int kShiftSet = 9;
// The size of the popup slot that holds the graph under the F-key bar.
constexpr int kBottomArea = 1;
constexpr int kLeftHalf = 1;
constexpr int kRightHalf = 17;

// What the graph screen takes over from the result screen under it, put back
// on every way out, also when a task switch unwinds through the screen. The
// key-menu mask is first set to the value kept for the way out; the result
// screen closes right after the graph, and puts its caller's mask back.
class GraphScreenScope {
public:
    GraphScreenScope()
    {
        ClearKeyMenuMask();
        SetKeyMenuMask(kKeptMask);
        m_mask = GetKeyMenuMask();
        SetKeyMenuMask(kGraphMask);
        SaveMenuModes(m_modes);
        SetOptionMenuSet(kOptionSet);
        SetShiftMenuSet(kShiftSet);
        SaveMenuSlots(0, 0, &m_slot);
        RegisterMenu(0, &m_empty);
        PushMenuContext(0);
    }
    ~GraphScreenScope()
    {
        PopMenuContext();
        RestoreMenuModes(m_modes);
        RestoreMenuSlots(0, 0, &m_slot);
        ClearKeyMenuMask();
        SetKeyMenuMask(m_mask);
        SetMenuBarDrawing(0);
    }
    GraphScreenScope(const GraphScreenScope&) = delete;
    GraphScreenScope& operator=(const GraphScreenScope&) = delete;

private:
    MenuRecord m_empty{};
    const MenuRecord* m_slot = nullptr;
    std::int16_t m_modes[6] = {};
    std::uint16_t m_mask = 0;
};

// Where the pointer of a trace point stands.
struct TraceSpot {
    oneside_bcd x;
    oneside_bcd y;
};
// Puts point 1..count's read-outs on the screen and its position into the
// spot: 0, or an error code that ends the trace.
using TraceVisit = std::function<int(int point, TraceSpot* spot)>;

// The trace loop: the pointer over the points, left and right stepping with
// wrap, EXIT or QUIT ending it.
void RunTrace(const GraphContext* ctx, int count, const TraceVisit& visit)
{
    int point = 1;
    for (;;) {
        TraceSpot spot{};
        if (visit(point, &spot) != 0) return;
        GraphPointer pointer{};
        const unsigned xStatus = WindowToPixelX(&spot.x, &pointer.x, &ctx->window, ctx->arrangement);
        const unsigned yStatus = WindowToPixelY(&spot.y, &pointer.y, &ctx->window);
        pointer.status = xStatus | yStatus;
        DrawGraphPointer(&pointer);
        for (;;) {
            std::int32_t key = 0;
            if (GetKey(&key) == 1) continue;
            if (key == KEY_CTRL_LEFT || key == KEY_CTRL_RIGHT) {
                EraseGraphPointer(&pointer);
                point = StepTracePoint(point, count, key);
                break;
            }
            if (key == KEY_CTRL_EXIT || key == KEY_CTRL_QUIT) {
                EraseGraphPointer(&pointer);
                return;
            }
        }
    }
}

// A read-out on line 8 alone: the right half blanked.
void LineEightReadout(const char* label, const oneside_bcd* value)
{
    PrintTraceReadout(kLeftHalf, 8, label, value);
    ClearRightMiniText(8);
}

// Shows the bar over the graph: the graph under it kept first.
void ShowBar(bool* shown)
{
    PopupOpen(kBottomArea);
    SetMenuBarDrawing(0);
    *shown = true;
}

void HideBar(bool* shown)
{
    SetMenuBarDrawing(1);
    PopupClose(kBottomArea);
    *shown = false;
}

// The common key loop over the drawn graph: the labels, the bar hidden, then
// keys until the graph is left. The trace runs on F1. The state's key is left
// EXIT or QUIT.
void GraphKeys(GraphContext* ctx, FinanceScreenState* state, const std::function<void()>& trace)
{
    DrawFinanceAxisLabels(ctx);
    RefreshGraphScreen(ctx);
    SetMenuBarDrawing(1);
    PopupOpen(kBottomArea);
    bool shiftShown = false;
    bool optionShown = false;
    for (;;) {
        if (ShownMenuId() == 0) {
            SetMenuBarDrawing(1);
            PopupClose(kBottomArea);
            shiftShown = optionShown = false;
        }
        DrawMenuBar();
        std::int32_t key = 0;
        if (GetKey(&key) == 1) continue;
        switch (key) {
        case KEY_CTRL_SHIFT:
            if (shiftShown) {
                HideBar(&shiftShown);
            } else if (optionShown) {
                shiftShown = true;
            } else {
                ShowBar(&shiftShown);
            }
            break;
        case KEY_CTRL_OPTN:
            if (!optionShown && !shiftShown) ShowBar(&optionShown);
            else optionShown = true;
            break;
        case KEY_CTRL_F1:
        case KEY_CTRL_TRACE:
            trace();
            RefreshGraphScreen(ctx);
            state->key = KEY_CTRL_EXIT;
            return;
        case KEY_CTRL_F6:
        case KEY_CTRL_GRAPH_TEXT: state->key = KEY_CTRL_EXIT; return;
        case KEY_CTRL_PICT_STORE: PictStoreRecall(KEY_CTRL_PICT_STORE, ctx); break;
        case KEY_CTRL_PICT_RECALL:
            PictStoreRecall(KEY_CTRL_PICT_RECALL, ctx);
            RefreshGraphScreen(ctx);
            PopupOpen(kBottomArea);
            break;
        case KEY_CTRL_EXIT:
        case KEY_CTRL_QUIT: state->key = static_cast<std::uint32_t>(key); return;
        default: break;
        }
    }
}

} // namespace
} // namespace finance_graph_screens

int CompoundGraph(FinanceScreenState* state)
{
    using namespace finance_graph_screens;
    const GraphScreenScope scope;
    std::uint8_t image[kFinanceMemorySize];
    ReadFinanceMemory(image);
    GraphContext ctx{};
    int bars = 0;
    if (const int e = DrawCompoundGraph(image, &ctx, &bars); e != 0) return e;
    GraphKeys(&ctx, state, [&] {
        const oneside_bcd n = FinanceFieldValue(image, kFinanceN);
        oneside_bcd one{}, whole{}, fraction{}, span{}, step{}, firstPayment = ctx.window.xmax;
        RealOne(&one);
        if (RealIsGreater(&n, &one) == 1) {
            RealInt(&n, &whole);
            RealFrac(&n, &fraction);
            RealSubtract(&ctx.window.xmax, &ctx.window.xmin, &span);
            RealSubtract(&span, &fraction, &span);
            RealDivide(&span, &whole, &step);
            RealAdd(&ctx.window.xmin, &fraction, &firstPayment);
            if (SetupGet(kSetupFinancePayment) == 1) RealAdd(&firstPayment, &step, &firstPayment);
        }
        RunTrace(&ctx, 3, [&](int point, TraceSpot* spot) {
            struct Point {
                const char* label;
                int field;
                const oneside_bcd* x;
            };
            const Point points[3] = {{"   PV=", kFinancePresentValue, &ctx.window.xmin},
                                     {"  PMT=", kFinancePayment, &firstPayment},
                                     {"   FV=", kFinanceFutureValue, &ctx.window.xmax}};
            const Point& p = points[point - 1];
            spot->x = *p.x;
            spot->y = FinanceFieldValue(image, p.field);
            LineEightReadout(p.label, &spot->y);
            return 0;
        });
    });
    return 0;
}

int CashFlowGraph(FinanceScreenState* state)
{
    using namespace finance_graph_screens;
    const GraphScreenScope scope;
    std::uint8_t image[kFinanceMemorySize];
    ReadFinanceMemory(image);
    GraphContext ctx{};
    int bars = 0;
    if (const int e = DrawCashFlowGraph(image, &ctx, &bars); e != 0) return e;
    const int list = image[kFinanceCashFlowList];
    const int count = ListGetSize(0, list);
    GraphKeys(&ctx, state, [&] {
        oneside_bcd step{}, intervals{};
        LongToValue(count == 1 ? 1 : count - 1, &intervals);
        RealDivide(&ctx.window.xmax, &intervals, &step);
        RunTrace(&ctx, count, [&](int point, TraceSpot* spot) {
            complex_bcd element{};
            if (ListGetElement(0, list, point, &element) != 0) MakeErrorResult(kErrMemory, &element);
            oneside_bcd index{};
            LongToValue(point - 1, &index);
            RealMultiply(&index, &step, &spot->x);
            spot->y = element.re;
            LineEightReadout("   CF=", &spot->y);
            return 0;
        });
    });
    return 0;
}

int AmortGraph(FinanceScreenState* state)
{
    using namespace finance_graph_screens;
    const GraphScreenScope scope;
    std::uint8_t image[kFinanceMemorySize];
    ReadFinanceMemory(image);
    GraphContext ctx{};
    int walkError = 0;
    if (const int e = DrawAmortGraph(image, &ctx, &walkError); e != 0) return e;
    if (walkError != 0) {
        FinanceErrorExit(state, walkError);
        return 0;
    }
    const bool negativePayment = FinanceValueNegative(FinanceFieldValue(image, kFinancePayment));
    const int periods = ValueToLong(&ctx.window.xmax);
    GraphKeys(&ctx, state, [&] {
        TvmWork work{};
        RunTrace(&ctx, periods, [&](int point, TraceSpot* spot) {
            work.command = kFinanceAmortizationTrace;
            work.endPeriod = point;
            oneside_bcd interest{};
            if (Amortize(image, &interest, &work, nullptr) != 0) return 1;
            const oneside_bcd principal = work.f;
            LongToValue(point, &spot->x);
            spot->y = interest;
            if (negativePayment) RealAbs(&interest, &spot->y);
            PrintTraceReadout(kLeftHalf, 7, "    n=", &spot->x);
            PrintTraceReadout(kLeftHalf, 8, "  INT=", &interest);
            PrintTraceReadout(kRightHalf, 8, "  PRN=", &principal);
            return 0;
        });
    });
    return 0;
}

int SimpleInterestGraph(FinanceScreenState* state)
{
    using namespace finance_graph_screens;
    const GraphScreenScope scope;
    std::uint8_t image[kFinanceMemorySize];
    ReadFinanceMemory(image);
    GraphContext ctx{};
    int bars = 0;
    if (const int e = DrawSimpleInterestGraph(image, &ctx, &state->firstGraphValue, &state->secondGraphValue, &bars);
        e != 0)
        return e;
    GraphKeys(&ctx, state, [&] {
        RunTrace(&ctx, 3, [&](int point, TraceSpot* spot) {
            struct Point {
                const char* label;
                const oneside_bcd* x;
                oneside_bcd y;
            };
            const Point points[3] = {{"   PV=", &ctx.window.xmin, FinanceFieldValue(image, kFinancePresentValue)},
                                     {"   SI=", &ctx.window.xmax, state->firstGraphValue},
                                     {"  SFV=", &ctx.window.xmax, state->secondGraphValue}};
            const Point& p = points[point - 1];
            spot->x = *p.x;
            spot->y = p.y;
            LineEightReadout(p.label, &spot->y);
            return 0;
        });
    });
    return 0;
}
