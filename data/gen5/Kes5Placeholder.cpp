/*
 * Every pending class gets null, so choosing one creates no object.
 */
#include "data/gen5/Kes5Placeholder.h"

namespace Kes5Placeholder {
CKesmoObject5* ConstructPendingClass(PendingClass /*which*/)
{
    return nullptr;
}
} // namespace Kes5Placeholder
