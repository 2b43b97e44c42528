/*
 * Each function ignores its arguments and returns its failure value, and those for files and
 * transfer call InitPcLinkError first.
 */
#include "app/catalog/CatalogPendingCalls.h"

#include "common/Messages.h"

namespace CatalogPending {
CObList* LoadKesmoBinaryFile(const char*)
{
    InitPcLinkError();
    return nullptr;
}

CObList* LoadKesmoTextFile(const char*)
{
    InitPcLinkError();
    return nullptr;
}

int SaveKesmoBinaryFile(const char*, CObList*)
{
    InitPcLinkError();
    return 0;
}

int SaveKesmoTextFile(const char*, CObList*)
{
    InitPcLinkError();
    return 0;
}

int TransmitLinkData(CObList*, tagCONNECT_DEVICE*, CKesmoObject*)
{
    InitPcLinkError();
    return 0;
}

CMcsAccHw517* GetConvertedImage(KESConverter&)
{
    // Unlike the functions above, this one does not call InitPcLinkError.
    return nullptr;
}
} // namespace CatalogPending
