// Calls of the stat-graph screen into screens that are not built yet.
#include "calcsys/stat/graph/StatGraphPlaceholders.h"

#include "calcsys/shell/ErrorBox.h"

int StatGraphValueCalcPlaceholder(StatGraphRecord* /*records*/, GraphContext* /*ctx*/)
{
    ShowErrorBox(kErrSystem);
    return -21;
}
