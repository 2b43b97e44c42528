// Deleting the work lists of the statistics graphs.
#include "calcsys/stat/StatWorkLists.h"

#include "calcsys/memory/MatrixListItems.h"

void DeleteGraphWorkLists(int k)
{
    ListDelete(kStatWorkListFile, 0);
    for (int i = 0; i < 3; ++i) ListDelete(kStatWorkListFile, 10 * k + i);
}

void DeleteStatGraphWorkLists()
{
    for (int k = 0; k < kStatGraphWorkGraphs; ++k) DeleteGraphWorkLists(k);
}
