#include "data/Kes7Placeholder.h"

namespace Kes7Placeholder {
int McsSpaceSize(CObListEx*, CObListEx*)
{
    return 0;
}

int McsSpaceSize(CObListEx*, CKesmoObject*)
{
    return 0;
}

int RemoveKesObjListMcs(CObList*, CPtrArray*)
{
    return 0;
}

CObListEx* GetParent(CKesmoObject*)
{
    return nullptr;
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
