/*
 * Picks a link kind by model and fills connection records, taking linkKind as given even where
 * LinkKindForModel would answer otherwise.
 */
#include "data/ConnectDescription.h"

#include <cstring>

int LinkKindForModel(int modelType)
{
    return modelType == MODEL_GEN7 ? LINK_USB : LINK_SERIAL;
}

void FillConnectDevice(tagCONNECT_DEVICE& device, int linkKind, int modelType, int closeMode,
                       const tagCOMM_SETTING& comm)
{
    device.nLinkKind = linkKind;
    device.nModelType = modelType;
    device.nCloseMode = closeMode;
    // A raw byte copy, so tagCOMM_SETTING must stay trivially copyable.
    std::memcpy(&device.comm, &comm, sizeof device.comm);
}
