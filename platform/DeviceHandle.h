// An open port or device of the link layer (a serial port, a USB calculator). Destroying the object
// closes it. Link devices hold one while they are open; its address is their "handle".
#pragma once

class CDeviceHandle {
public:
    CDeviceHandle() = default;
    CDeviceHandle(const CDeviceHandle&) = delete;
    CDeviceHandle& operator=(const CDeviceHandle&) = delete;
    virtual ~CDeviceHandle() = default;
};
