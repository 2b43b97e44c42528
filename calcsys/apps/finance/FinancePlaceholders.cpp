// Stand-ins for the finance families and the graph that are not built yet.
#include "calcsys/apps/finance/FinancePlaceholders.h"

#include "calcsys/numbers/ValueCell.h"
#include "calcsys/shell/ErrorBox.h"

int FinanceFamilyPlaceholder(int /*family*/)
{
    ShowErrorBox(kErrSystem);
    return 0;
}

int FinanceGraphPlaceholder(FinanceScreenState* /*state*/)
{
    return kErrSystem;
}
