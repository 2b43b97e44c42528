// The USB layer under the calculator's USB device: an enumeration that yields calculator device paths
// by index, and a port opened by path that reads in pieces of up to 64 bytes, writes whole blocks
// and answers the driver's control calls.
//
// On a real system the calculators are the device nodes listed in the environment variable
// KES_USB_DEVICES or in the setting "UsbDevices" of section "Link" (paths separated by ';'); none are
// listed by default. A node is ours alone while it is open (an exclusive lock on it). When no node is
// listed, the calculators are the USB devices with the ids of the setting "UsbIds", reached through
// libusb (platform/libusb/). Tests install a backend of their own with SetUsbBackend.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/DeviceHandle.h"
#include "platform/Types.h"

class CUsbPort : public CDeviceHandle {
public:
    enum : unsigned { PACKET_SIZE = 64 };
    // Reads what the device has delivered, at most `capacity` (<= 64) bytes, never waiting (the
    // caller sleeps on Descriptor() between reads). The count (0 when nothing is there), or -1 with
    // the system's error code in `error` (a device that went away is a failure).
    virtual long ReadPacket(unsigned char* buffer, unsigned capacity, DWORD& error) = 0;
    // Hands the whole block to the device; false with the error code when it fails.
    virtual bool WriteBlock(const unsigned char* buffer, unsigned size, DWORD& error) = 0;
    // A write that the caller waits for in slices: BeginWrite hands the block over (false with the
    // error code when that fails at once); WriteFinished tells whether the device has taken it
    // (true, `error` 0) or failed (true, the code); CancelWrite gives up on it. By default the whole
    // write happens in BeginWrite.
    virtual bool BeginWrite(const unsigned char* buffer, unsigned size, DWORD& error)
    {
        return WriteBlock(buffer, size, error);
    }
    virtual bool WriteFinished(DWORD& error)
    {
        error = 0;
        return true;
    }
    virtual void CancelWrite() {}
    // One control call of the calculator's driver (codes 0x220008 and 0x220018).
    virtual bool IoControl(DWORD code, const void* input, unsigned inputSize, void* output,
                           unsigned outputSize, DWORD& error) = 0;
};

class IUsbBackend {
public:
    virtual ~IUsbBackend() = default;
    // Writes the path of the index-th calculator into `buffer` (zero-terminated, at most `size`
    // bytes) and returns a non-negative value, or a negative value when there is none. `error` gets
    // the system's error code of the search (0 normally).
    virtual int Enumerate(int index, char* buffer, int size, DWORD& error) = 0;
    // Opens the calculator at `path`; null with the error code when it cannot.
    virtual std::unique_ptr<CUsbPort> OpenPath(const char* path, DWORD& error) = 0;
    // Between two looks of the wait for a calculator: sleeps at most `ms` and tells whether the
    // enumeration is worth asking again (a device arrived, or it is time to look). By default it
    // sleeps and says yes.
    virtual bool WaitForArrival(std::uint32_t ms);
};

// The backend in use: the device-node backend unless a test installed another.
IUsbBackend& UsbBackend();
// Installs a backend (the caller keeps ownership); null restores the device-node backend.
void SetUsbBackend(IUsbBackend* backend);

// The device nodes configured as calculators (KES_USB_DEVICES, else the setting "UsbDevices"). The
// settings file is read again only when it has changed since the last call.
std::vector<std::string> ConfiguredUsbDevices();
// The value of a setting of section "Link", read again only when the settings file has changed.
std::string CachedLinkSetting(const char* key);
// Why the device-node backend found nothing, in words (empty when nodes are configured).
std::string UsbEnumNotice();
