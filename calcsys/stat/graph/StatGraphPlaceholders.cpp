// Calls of the stat-graph screen into screens that are not built yet.
#include "calcsys/stat/graph/StatGraphPlaceholders.h"

#include "calcsys/shell/ErrorBox.h"

int CalcFromGraphPlaceholder(int /*stage*/, int /*k*/, int /*kind*/, StatGraphRecord* /*records*/,
                             GraphContext* /*ctx*/)
{
    ShowErrorBox(kErrSystem);
    return 0;
}
