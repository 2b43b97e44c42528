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

int RecursionGraphPlaceholder::RecurWebWalk(GraphContext*) { return graph_placeholders::RefuseScreen(); }

int RecursionGraphPlaceholder::RecurBuildGraphTable(GraphContext*, int) { return graph_placeholders::kSystemError; }

int RecursionGraphPlaceholder::RecurBuildWebTable(GraphContext*, unsigned) { return graph_placeholders::kSystemError; }

int RecursionGraphPlaceholder::RecurWebSteps(GraphContext*, int) { return graph_placeholders::kSystemError; }

int StatGraphCommandPlaceholder::StatGraphCommand(int*, oneside_bcd* result)
{
    MakeErrorValue(graph_placeholders::kSystemError, result);
    return 0;
}
