// Calls into the test graphs, which are not built yet.
#include "calcsys/stat/TestGraphs.h"

#include "calcsys/shell/ErrorBox.h"

// Stands for the graph of every kind: shows System ERROR and ends as a
// failure shown in the error box does.
int DrawTestGraph(TestGraphKind /*kind*/, int /*data*/, void* /*record*/, int /*mode*/)
{
    ShowErrorBox(kErrSystem);
    return -2;
}
