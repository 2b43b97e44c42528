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

int StatGraphCommandPlaceholder::StatGraphCommand(int*, oneside_bcd* result)
{
    MakeErrorValue(graph_placeholders::kSystemError, result);
    return 0;
}
