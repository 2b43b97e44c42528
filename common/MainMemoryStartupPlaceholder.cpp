/*
 * Gives callers a start-up function that does nothing and returns.
 */
#include "common/MainMemoryStartupPlaceholder.h"

void MainMemoryStartupPlaceholder()
{
}
