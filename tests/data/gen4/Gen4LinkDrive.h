// The generation-4 transfers as the transfer functions drive them, on a connection description:
// shared by the link tests and the answer table.
#pragma once
#include "common/link/ConnectDevice.h"
#include "common/link/LinkCom.h"
#include "data/RecordDataFrame.h"
#include "data/gen4/KesmoObject4.h"
#include "platform/Collections.h"
#include "tests/support/OlderCalculator.h"

namespace gen4data {

// Open, handshake, read the first header, answer it (refused when it cannot be taken), then the
// generation's reception. The list, or null.
inline CObList* ReceiveGen4(tagCONNECT_DEVICE& device)
{
    CLinkCom link(&device);
    CObList* list = nullptr;
    if (link.Open(LINK_RECEIVE, 0) && link.StartReception()) {
        BYTE header[48];
        int length = 0;
        if (CKesmoObject4::ReadKesmoHeader(&link, header, length)) {
            const int answer = CKesmoObject4::CheckLinkHeader(header, length);
            if (answer != older::kOk)
                RefuseItemHeader(&link, answer);
            else if (link.WriteStatus(answer))
                list = CKesmoObject4::ReceiveLinkData(&link, header, length);
        }
    }
    link.Close(1);
    return list;
}

// Sends the list as the transfer functions do; the result of TransmitLinkData, or -1 when the link
// could not start.
inline int TransmitGen4(tagCONNECT_DEVICE& device, CObList* list)
{
    CLinkCom link(&device);
    int result = -1;
    if (link.Open(LINK_TRANSMIT, 0) && link.StartTransmission())
        result = CKesmoObject4::TransmitLinkData(&link, list, 0);
    link.Close(1);
    return result;
}

} // namespace gen4data
