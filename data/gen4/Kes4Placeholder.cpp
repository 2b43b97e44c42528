/*
 * Answers each request for an object with null and leaves the header unread, whatever it holds.
 */
#include "data/gen4/Kes4Placeholder.h"

namespace Kes4Placeholder {
CKesmoObject4* ConstructFunctionObject(const BYTE* /*header*/)
{
    return nullptr;
}

CKesmoObject4* ConstructImageObject(const BYTE* /*header*/)
{
    return nullptr;
}

CKesmoObject4* ConstructMemoryObject(const BYTE* /*header*/)
{
    return nullptr;
}
} // namespace Kes4Placeholder
