// The graph context: the record every graph is drawn into, and the function
// table that lists what to draw.
//
// A GraphContext is an in-process record owned by the caller (as a rule on
// its stack) for the one call that draws or shows a graph; the graph that
// stays on the screen between applications is kept in main-memory items,
// never in a context. Its first 2,048 bytes are the two bit planes with the
// screen buffer's layout (64 rows of 16 bytes, the most significant bit
// leftmost, row 0 at the top), so the plotting primitives address the
// context through its planes. The fourteen window values follow as value
// cells; the plot state, the function table and the entries' texts are
// pointers of their own types.
#pragma once

#include "calcsys/eval/GraphListElement.h"
#include "calcsys/memory/GraphTypes.h"
#include "calcsys/memory/TokenString.h"
#include "calcsys/numbers/ValueCell.h"

#include <cstddef>
#include <cstdint>
#include <memory>

constexpr int kGraphPlaneBytes = 1024;
constexpr int kGraphPlanesBytes = 2 * kGraphPlaneBytes;
// A function table holds at most 30 entries and the terminator behind them.
constexpr int kGraphTableEntries = 30;
constexpr int kGraphTableBuffer = kGraphTableEntries + 1;
// At most this many graphs (entries, list elements, substitution values).
constexpr int kGraphMaxCount = 255;

// The fourteen window values, in the order the conversions read them.
struct GraphWindow {
    oneside_bcd xmin;
    oneside_bcd xmax;
    oneside_bcd xscl;
    oneside_bcd xdot;      // full-screen column width, (Xmax - Xmin) / 126
    oneside_bcd xdotDual;  // half-screen column width, (Xmax - Xmin) / 62
    oneside_bcd ymin;
    oneside_bcd ymax;
    oneside_bcd yscl;
    oneside_bcd ydot;      // (Ymax - Ymin) / 62
    oneside_bcd tmin;
    oneside_bcd tmax;
    oneside_bcd tpitch;
    oneside_bcd tminWork;  // T range widened by the functions' own ranges
    oneside_bcd tmaxWork;
};
static_assert(sizeof(GraphWindow) == 14 * 12, "fourteen window cells");

// One point of the plot state: column, row, PixelStatus, saved style counter.
struct PlotPointRecord {
    std::int16_t x;
    std::int16_t y;
    std::uint16_t status;
    std::int16_t counter;
};

struct GraphContext;

// Callbacks of entries with kGraphCallback: a Y= or X= entry gets (value,
// result, context, entry index), a parametric one (t, x out, y out), a polar
// one (theta, r out, context, entry index). Each returns 0 or an error number.
using GraphFunctionCallback = int (*)(const oneside_bcd* value, oneside_bcd* out, GraphContext* ctx, int index);
using GraphParamCallback = int (*)(const oneside_bcd* t, oneside_bcd* x, oneside_bcd* y);
using GraphPolarCallback = int (*)(const oneside_bcd* t, oneside_bcd* r, GraphContext* ctx, int index);

struct GraphFunctionEntry {
    union {
        const TokByte* text;               // token text ended by 0
        GraphFunctionCallback function;
        GraphParamCallback parametric;
        GraphPolarCallback polar;
    };
    union {
        const oneside_bcd* bounds;         // area entry: the two x bounds
        std::uint32_t rows;                // table-drawn entry: the row count
    };
    std::uint32_t number;      // function, drawn command or formula number
    std::uint8_t areaState;    // kAreaWait .. kAreaAll
    std::uint8_t rangeState;   // range progress and marks, or the substituted letter
    std::uint32_t count;       // list elements or substitution values; table kind in byte 0
    std::uint32_t type;        // GraphTypeWord
    std::uint8_t style;        // pen style; 0 ends the table
    std::uint8_t label;        // label kind
    std::uint8_t components;   // 1 Y= and X=, 2 polar, 3 parametric; 8-10 recursion columns
    // A density callback's parameters (degrees of freedom, then the prepared
    // constant; σ and μ for the normal density); null in every other entry.
    const oneside_bcd* parameters;
};

// Area states.
enum : std::uint8_t {
    kAreaWait = 1,
    kAreaShading = 2,
    kAreaDone = 4,
    kAreaAll = 8,
};

// Range states: progress flags and marks.
enum : std::uint8_t {
    kRangeBefore = 1,
    kRangeInside = 2,
    kRangePast = 4,
    kRangeEverywhere = 8,
    kRangeReversed = 16,   // start above end
    kRangeSingle = 32,     // start equals end
    kRangeAgainst = 64,    // runs against the drawing direction
    kRangeEndVisible = 128,
};

struct GraphContext {
    std::uint8_t planes[kGraphPlanesBytes];
    GraphWindow window;
    oneside_bcd work[4];            // x low, x high, y low, y high
    PlotPointRecord* plot;          // allocated by DrawGraphs for one drawing
    GraphFunctionEntry* table;      // set by the caller
    std::uint8_t mode0;             // inequality counter, angle, dual screen, Graph Func
    std::uint8_t mode1;             // draw type, derivative, coord, label, simul, locus, speed
    std::uint8_t arrangement;       // mode byte 2
    std::uint8_t sketchPen;         // mode byte 3
    std::uint8_t tableMatrix;       // mode byte 4: 35 or 36
    std::uint32_t tableTop;
    std::uint32_t tableLeft;
    std::uint32_t tableCursorColumn;
    std::uint32_t tableCursorRow;
};
static_assert(offsetof(GraphContext, planes) == 0, "the planes lead the context");
static_assert(sizeof(GraphContext::planes) == 2048, "two planes with the screen buffer's layout");

// Mode byte 0 fields.
enum : std::uint8_t {
    kMode0Inequality = 0x03,
    kMode0AngleShift = 2,
    kMode0Angle = 0x0C,
    kMode0DualShift = 4,
    kMode0Dual = 0x30,
    kMode0GraphFunc = 0xC0,
};
// Mode byte 1 bits.
enum : std::uint8_t {
    kMode1Plot = 0x01,
    kMode1Derivative = 0x02,
    kMode1Coord = 0x04,
    kMode1Label = 0x08,
    kMode1Simul = 0x10,
    kMode1Locus = 0x20,
    kMode1HighSpeed = 0x40,
};

// The process-wide style counter of the pen styles.
extern std::int32_t GraphStyleCounter;

// Puts the style counter and the list-element index back to their load-time
// values.
void GraphStateReset();

// Angle unit of mode byte 0.
int GraphAngleUnit(const GraphContext* ctx);

// Re-reads the text pointer of every entry from main memory by its number:
// kGraphFromCommand from the drawn graph command, kGraphFromFunction from
// graph function item n; callback entries keep theirs. A text whose
// terminator does not lie inside its item is handed out as null.
void RefreshGraphTextPointers(GraphFunctionEntry* table);

// The plot records of one drawing, in the context for as long as the holder
// lives: every way out of the drawing (its result, an error, a session that
// ends and unwinds it) frees records the holder made and gives the context
// back the records it had before.
class PlotRecordsInUse {
public:
    // count + 1 new records, zero; none when memory is short (Held is false).
    PlotRecordsInUse(GraphContext* ctx, int count);
    // Records the caller keeps.
    PlotRecordsInUse(GraphContext* ctx, PlotPointRecord* records);
    ~PlotRecordsInUse();
    PlotRecordsInUse(const PlotRecordsInUse&) = delete;
    PlotRecordsInUse& operator=(const PlotRecordsInUse&) = delete;

    bool Held() const;

private:
    GraphContext* m_ctx;
    PlotPointRecord* m_previous;
    std::unique_ptr<PlotPointRecord[]> m_own;
};
