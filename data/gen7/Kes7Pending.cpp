#include "data/gen7/Kes7Pending.h"

#include "calcsys/memory/McsByteOrder.h"
#include "calcsys/memory/McsItemApi.h"

CKesmoObject7* ConstructPendingGen7Object(Gen7PendingKind, unsigned char*, int)
{
    return nullptr;
}

namespace Kes7McsImage {
int Initialize()
{
    return 0;
}

int McsUpdate(int, const char*, const char*, std::uint32_t, const void*)
{
    return MCS_ERR_NOT_FOUND;
}

int McsDelete(int, const char*, const char*)
{
    return MCS_ERR_NOT_FOUND;
}

void InitSetupAll()
{
}

int GetSetup(const char*)
{
    return 0;
}

int SetSetup(const char*, char)
{
    return 0;
}

CString McsDispGroupName(const char*, const char*)
{
    return CString();
}
} // namespace Kes7McsImage

int Kes7McsEndian(int direction, int kind, const char* folder, const char* item, unsigned char* data,
                  std::uint32_t size)
{
    if (!folder || !item)
        return 0;
    if (folder[0] == '\0') {
        if (kind != 0)
            return 0;
        folder = "$GLOBAL";
    }
    std::uint16_t swapClass = McsItemSwapClass(folder, item, McsKindToType(kind));
    if (swapClass == 58)
        swapClass = 1;
    if (swapClass == kMcsSwapNothing || size == 0)
        return 1;
    if (!data)
        return 0;
    return McsSwapItemData(data, size, swapClass, direction == 1 ? 1 : 0) == MCS_SWAP_OK ? 1 : 0;
}
