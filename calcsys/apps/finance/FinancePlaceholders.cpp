// Stand-in for the finance graphs, which are not built yet.
#include "calcsys/apps/finance/FinancePlaceholders.h"

#include "calcsys/numbers/ValueCell.h"

int FinanceGraphPlaceholder(FinanceScreenState* /*state*/)
{
    return kErrSystem;
}
