// Drives a link over a byte-source device (fuzz/support/ByteSourceDevice.h) for the link targets.
//
// The input of a link target: [plan length, 0 to 64][plan][number of the read that fails, 0 for
// none][its failure: bits 0-1 choose Cancel, a communication error or a time-out; the other bits
// are the target's][what the calculator sends].
#pragma once
#include <memory>
#include <string>

#include "common/link/LinkCom.h"
#include "fuzz/support/ByteSourceDevice.h"
#include "fuzz/support/FuzzInput.h"

struct KesFuzzLinkInput {
    explicit KesFuzzLinkInput(KesFuzzInput& input);

    std::string plan;
    int failRead = 0;
    int failStatus = 0;
    std::uint8_t failByte = 0; // as read, for the target's own bits
    std::string calculator;
};

// Opens a `Link` for reception on a connection description of that link kind and model whose device
// plays the calculator's bytes, runs up to 24 operations of the plan through
// `run(link, operationByte, plan)`, and closes the link with its device.
template <class Link, class Run>
void KesFuzzDriveLink(int linkKind, int modelType, const KesFuzzLinkInput& input, Run run)
{
    tagCONNECT_DEVICE connect;
    connect.nLinkKind = linkKind;
    connect.nModelType = modelType;
    auto device = std::make_unique<KesByteSourceDevice>(input.calculator);
    device->FailRead(input.failRead, input.failStatus);
    connect.pDevice = std::move(device);
    Link link(&connect);
    if (link.Open(LINK_RECEIVE, 0) != 1)
        return;
    KesFuzzInput plan(reinterpret_cast<const std::uint8_t*>(input.plan.data()), input.plan.size());
    for (int ops = 0; ops < 24 && !plan.Empty(); ++ops)
        run(link, plan.Byte(), plan);
    link.Close(1);
}
