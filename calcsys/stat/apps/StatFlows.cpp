// Stand-ins while the statistics flows are being built: each shows System
// ERROR and returns -21, as a flow whose settings cannot be read does.
#include "calcsys/stat/apps/StatFlows.h"

#include "calcsys/eval/EvalErrors.h"
#include "calcsys/shell/ErrorBox.h"

int StatGraphCalcMenu(int, int)
{
    ShowErrorBox(kErrSystem);
    return -21;
}

int RunStatCalc(int, int)
{
    ShowErrorBox(kErrSystem);
    return -21;
}

int RunStatGraph(StatGraphRecord[kStatGraphRecords], int)
{
    ShowErrorBox(kErrSystem);
    return -21;
}
