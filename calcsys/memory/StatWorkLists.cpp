// Deleting the work lists of statistics.
#include "calcsys/memory/StatWorkLists.h"

#include "calcsys/memory/MatrixListItems.h"

void DeleteGraphWorkLists(int k)
{
    ListDelete(kStatWorkListFile, 0);
    // For k = 2 these are lists 20, 21 and 22. For k = 0 the first pass names list 0 again, which
    // is by then missing and is skipped.
    for (int i = 0; i < 3; ++i) ListDelete(kStatWorkListFile, 10 * k + i);
}

void DeleteStatGraphWorkLists()
{
    for (int k = 0; k < kStatGraphWorkGraphs; ++k) DeleteGraphWorkLists(k);
}

void DeleteStatWorkLists()
{
    for (int m = 0; m <= 99; ++m) {
        ListDelete(kStatWorkListFile, m);
        ListDelete(kSheetWorkListFile, m);
    }
}

void DeleteSheetStatLists()
{
    for (int file = 0; file <= 6; ++file)
        for (int m = 27; m <= 43; ++m) ListDelete(file, m);
}
