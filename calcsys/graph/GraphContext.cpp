// The process-wide graph state and the refresh of the table's text pointers.
#include "calcsys/graph/GraphContext.h"

#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/ItemText.h"

#include <cstring>
#include <new>

std::int32_t GraphStyleCounter = 0;

void GraphStateReset()
{
    GraphStyleCounter = 0;
    GraphListElementIndex = 1;
}

int GraphAngleUnit(const GraphContext* ctx)
{
    return (ctx->mode0 & kMode0Angle) >> kMode0AngleShift;
}

namespace {

// The text when its terminator lies within the size bytes that follow it, at the start of a token:
// a zero that is the second byte of a two-byte token (0x7F00 is Xmin) ends nothing.
const TokByte* Terminated(const TokByte* text, std::uint32_t size)
{
    if (text == nullptr)
        return nullptr;
    const std::uint32_t length = ItemTextLength(text, size);
    if (length >= size || text[length] != 0)
        return nullptr;
    return text;
}

} // namespace

void RefreshGraphTextPointers(GraphFunctionEntry* table)
{
    for (GraphFunctionEntry* e = table; e->style != kPenEnd; ++e) {
        if (e->type & kGraphCallback)
            continue;
        const int n = static_cast<int>(e->number);
        if (e->type & kGraphFromCommand) {
            const TokByte* text = nullptr;
            if (GraphCmdGetText(n, &text) != 0)
                text = nullptr;
            e->text = Terminated(text, GraphCmdGetTextSize(n));
        } else if (e->type & kGraphFromFunction) {
            e->text = Terminated(GraphFuncGetText(n), GraphFuncGetTextSize(n));
        }
    }
}

PlotRecordsInUse::PlotRecordsInUse(GraphContext* ctx, int count)
    : m_ctx(ctx), m_previous(ctx->plot),
      m_own(new (std::nothrow) PlotPointRecord[static_cast<std::size_t>(count) + 1]())
{
    ctx->plot = m_own.get();
}

PlotRecordsInUse::PlotRecordsInUse(GraphContext* ctx, PlotPointRecord* records)
    : m_ctx(ctx), m_previous(ctx->plot)
{
    ctx->plot = records;
}

PlotRecordsInUse::~PlotRecordsInUse() { m_ctx->plot = m_previous; }

bool PlotRecordsInUse::Held() const { return m_ctx->plot != nullptr; }
