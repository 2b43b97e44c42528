// Stand-ins for operations of later parts of the calculator system.
#include "calcsys/memory/McsPlaceholder.h"

int SetupGetPlaceholder(int n)
{
    return n == 46 ? 1 : 0;
}

void DeleteWorkListsPlaceholder()
{
}
