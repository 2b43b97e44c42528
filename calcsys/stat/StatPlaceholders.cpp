// Calls into statistics screens that are not built yet.
#include "calcsys/stat/StatPlaceholders.h"

#include "calcsys/eval/EvalErrors.h"
#include "calcsys/shell/ErrorBox.h"

int CalcCommandResultScreenPlaceholder(int /*kind*/, int* /*error*/)
{
    ShowErrorBox(kErrSystem);
    return -2;
}

int StatGraphCalcMenuPlaceholder(int /*command*/, int /*direct*/)
{
    ShowErrorBox(kErrSystem);
    return -21;
}
