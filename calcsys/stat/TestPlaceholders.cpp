// Calls into the test, interval and distribution screens that are not built yet.
#include "calcsys/stat/TestPlaceholders.h"

#include "calcsys/shell/ErrorBox.h"

int TestDriverPlaceholder(StatTestParams* /*record*/)
{
    ShowErrorBox(kErrSystem);
    return -2;
}
