// Calls into statistics screens and fits that are not built yet.
#include "calcsys/stat/StatPlaceholders.h"

#include "calcsys/eval/EvalErrors.h"
#include "calcsys/shell/ErrorBox.h"

int CalcCommandResultScreenPlaceholder(int /*kind*/, int* /*error*/)
{
    ShowErrorBox(kErrSystem);
    return -2;
}

int SinRegressionPlaceholder(const complex_bcd*, const complex_bcd*, complex_bcd* result)
{
    return EvalErrSystem(result);
}

int LogisticRegressionPlaceholder(const complex_bcd*, const complex_bcd*, complex_bcd* result)
{
    return EvalErrSystem(result);
}

int StatGraphCalcMenuPlaceholder(int /*command*/, int /*direct*/)
{
    ShowErrorBox(kErrSystem);
    return -21;
}

int StatTestDispatchPlaceholder(int /*command*/)
{
    ShowErrorBox(kErrSystem);
    return -2;
}
