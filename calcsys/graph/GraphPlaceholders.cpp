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

int SketchPlaceholder::SketchCommand(int, GraphContext*) { return graph_placeholders::RefuseScreen(); }

int SketchPlaceholder::GraphPointerLoop(int, GraphContext*) { return graph_placeholders::RefuseScreen(); }

int SketchPlaceholder::EvalPointRecord(GraphPointRecord*, GraphContext*, int, int)
{
    return graph_placeholders::kSystemError;
}

int SketchPlaceholder::EvalTableGraphPointRecord(GraphPointRecord*, GraphContext*, int)
{
    return graph_placeholders::kSystemError;
}

int SketchPlaceholder::DrawTangentOrNormal(int*, oneside_bcd*, oneside_bcd*, GraphPointRecord*, GraphContext*)
{
    return graph_placeholders::kSystemError;
}

int ConicAnalysisPlaceholder::ConicAnalysisMain(int, GraphContext*) { return graph_placeholders::RefuseScreen(); }

int RecursionGraphPlaceholder::RecurWebWalk(GraphContext*) { return graph_placeholders::RefuseScreen(); }

int RecursionGraphPlaceholder::RecurBuildGraphTable(GraphContext*, int) { return graph_placeholders::kSystemError; }

int StatGraphCommandPlaceholder::StatGraphCommand(int*, oneside_bcd* result)
{
    MakeErrorValue(graph_placeholders::kSystemError, result);
    return 0;
}
