// An open port or device of the link layer (a serial port, a USB calculator). Destroying the object
// closes it. Link devices hold one while they are open; its address is their "handle".
#pragma once

class CDeviceHandle {
public:
    CDeviceHandle() = default;
    CDeviceHandle(const CDeviceHandle&) = delete;
    CDeviceHandle& operator=(const CDeviceHandle&) = delete;
    virtual ~CDeviceHandle() = default;
    // The descriptor that the link's waits sleep on (poll(2)), or -1 when there is none to wait on.
    virtual int Descriptor() const { return -1; }
};
