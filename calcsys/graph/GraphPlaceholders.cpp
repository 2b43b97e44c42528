#include "calcsys/graph/GraphPlaceholders.h"

#include "calcsys/shell/ErrorBox.h"

namespace graph_placeholders {

constexpr int kSystemError = 23;
constexpr int kLeaveScreen = -11;

int RefuseScreen()
{
    ShowErrorBox(kSystemError);
    return kLeaveScreen;
}

} // namespace graph_placeholders

int TracePlaceholder::TraceByType(int, GraphContext*) { return graph_placeholders::RefuseScreen(); }

void TracePlaceholder::ShowTangentReadout(const std::uint8_t*, const GraphWindow*) {}

int GSolvePlaceholder::GSolveMain(int, GraphContext*) { return graph_placeholders::RefuseScreen(); }

void GSolvePlaceholder::GSolveShowIntegral(const oneside_bcd*, const oneside_bcd*, const oneside_bcd*) {}

int SketchPlaceholder::SketchCommand(int, GraphContext*) { return graph_placeholders::RefuseScreen(); }

int SketchPlaceholder::GraphPointerLoop(int, GraphContext*) { return graph_placeholders::RefuseScreen(); }

int FunctionTablePlaceholder::TableScreen(int, GraphContext*, int) { return graph_placeholders::RefuseScreen(); }

int FunctionTablePlaceholder::TableTraceLoop(GraphContext*) { return graph_placeholders::RefuseScreen(); }

void FunctionTablePlaceholder::RedrawTable(GraphContext*) {}

int ConicAnalysisPlaceholder::ConicAnalysisMain(int, GraphContext*) { return graph_placeholders::RefuseScreen(); }

int RecursionGraphPlaceholder::RecurWebWalk(GraphContext*) { return graph_placeholders::RefuseScreen(); }

int RecursionGraphPlaceholder::RecurBuildGraphTable(GraphContext*, int) { return graph_placeholders::kSystemError; }

int StatGraphCommandPlaceholder::StatGraphCommand(int*, oneside_bcd* result)
{
    MakeErrorValue(graph_placeholders::kSystemError, result);
    return 0;
}
