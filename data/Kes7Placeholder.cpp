/*
 * Each function ignores its arguments and returns its failure value at once, so no list, selection
 * or file is touched.
 */
#include "data/Kes7Placeholder.h"

namespace Kes7Placeholder {
int McsSpaceSize(CObList*, CObList*)
{
    return 0;
}

int McsSpaceSize(CObList*, CKesmoObject*)
{
    return 0;
}

int RemoveKesObjListMcs(CObList*, CPtrArray*)
{
    return 0;
}

int SaveKesmoMcsFile(const char*, CObList*)
{
    return 0;
}

CObList* LoadKesmoMcsFile(const char*, CObList*)
{
    return nullptr;
}
} // namespace Kes7Placeholder
