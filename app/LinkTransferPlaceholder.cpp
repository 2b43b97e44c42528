/*
 * Fails both transfers without using the device: each calls InitPcLinkError, then returns null.
 */
#include "app/LinkTransferPlaceholder.h"

#include "common/Messages.h"

CObList* LinkTransferPlaceholder::ReceiveLinkData(tagCONNECT_DEVICE*)
{
    InitPcLinkError();
    return nullptr;
}

CKesmoObject* LinkTransferPlaceholder::CaptureScreenImage(tagCONNECT_DEVICE*)
{
    InitPcLinkError();
    return nullptr;
}
