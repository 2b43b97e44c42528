/*
 * Answers each request for a pending object with null, building nothing.
 */
#include "data/gen7/Kes7Pending.h"


CKesmoObject7* ConstructPendingGen7Object(Gen7PendingKind, unsigned char*, int)
{
    return nullptr;
}
