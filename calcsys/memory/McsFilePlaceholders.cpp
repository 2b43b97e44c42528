#include "calcsys/memory/McsFilePlaceholders.h"

void RecurTypeToItemsPlaceholder() {}
void RecurTypeFromItemsPlaceholder() {}
