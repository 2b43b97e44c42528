/*
 * Fixed answers that do no work and touch no state.
 */
#include "calcsys/memory/StoragePlaceholders.h"

void FsSearchesFreeAllPlaceholder() {}
int WorkFileExistsPlaceholder() { return 0; }
int WorkFileDeletePlaceholder() { return -1; }
