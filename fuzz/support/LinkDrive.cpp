/*
 * Cuts fuzz input into a link target's settings; each read consumes bytes, so statement order is
 * the format.
 */
#include "fuzz/support/LinkDrive.h"

#include "common/link/BaseDevice.h"

KesFuzzLinkInput::KesFuzzLinkInput(KesFuzzInput& input)
{
    plan = input.Run(64);
    failRead = int(input.Below(40));
    failByte = input.Byte();
    static const int kFailures[] = {DEVICE_CANCELLED, DEVICE_COMM_ERROR, DEVICE_TIMEOUT, DEVICE_CANCELLED};
    failStatus = kFailures[failByte & 3];
    calculator = input.Rest();
}
