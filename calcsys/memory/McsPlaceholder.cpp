// Stand-ins for operations of later parts of the calculator system.
#include "calcsys/memory/McsPlaceholder.h"

void DeleteWorkListsPlaceholder()
{
}
