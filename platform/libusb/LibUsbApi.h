// The few libusb-1.0 calls that the libusb backend of the USB layer makes, behind an interface so
// that tests can stand a fake library with fake devices in for the real one. Results and statuses
// are libusb's own (LIBUSB_SUCCESS, LIBUSB_ERROR_*, LIBUSB_TRANSFER_*).
//
// Nothing here blocks: transfers are submitted, and their outcome arrives while HandleEventsNow
// runs; the caller sleeps between two calls on EventDescriptor() through the installed clock.
#pragma once
#include <libusb.h>

#include <cstdint>
#include <vector>

// A device on the bus and an opened device: opaque to the backend.
struct LibUsbDevice;
struct LibUsbHandle;

struct LibUsbEndpointInfo {
    std::uint8_t address = 0;     // bit 7 set: IN (device to host)
    std::uint8_t attributes = 0;  // bits 0-1: transfer type (LIBUSB_TRANSFER_TYPE_BULK ...)
    std::uint16_t maxPacketSize = 0;
};

// The first alternate setting of an interface of the active configuration.
struct LibUsbInterfaceInfo {
    std::uint8_t number = 0;
    std::vector<LibUsbEndpointInfo> endpoints;
};

// One transfer, owned by the caller, which must keep it (and its data) alive while it is busy. The
// library fills in the outcome when the transfer completes inside HandleEventsNow.
struct LibUsbTransfer {
    LibUsbTransfer() = default;
    LibUsbTransfer(const LibUsbTransfer&) = delete;
    LibUsbTransfer& operator=(const LibUsbTransfer&) = delete;

    bool busy = false;  // submitted and not completed yet
    int status = LIBUSB_TRANSFER_COMPLETED;
    int actualLength = 0;
    void* impl = nullptr;  // the library's own record, made on the first submit
};

class ILibUsb {
public:
    virtual ~ILibUsb() = default;

    // Makes the library ready (once; later calls return at once): LIBUSB_SUCCESS or an error.
    virtual int Init() = 0;
    // The devices on the buses now, each referenced until ReleaseDevices.
    virtual int GetDevices(std::vector<LibUsbDevice*>& devices) = 0;
    virtual void ReleaseDevices(std::vector<LibUsbDevice*>& devices) = 0;
    virtual int GetIds(LibUsbDevice* device, std::uint16_t& vendor, std::uint16_t& product) = 0;
    virtual int GetBusNumber(LibUsbDevice* device) = 0;
    // The port numbers from the root hub down to the device.
    virtual int GetPortNumbers(LibUsbDevice* device, std::vector<std::uint8_t>& ports) = 0;
    virtual int GetActiveConfig(LibUsbDevice* device, std::vector<LibUsbInterfaceInfo>& interfaces) = 0;

    virtual int Open(LibUsbDevice* device, LibUsbHandle*& handle) = 0;
    virtual void Close(LibUsbHandle* handle) = 0;
    // 1 when a kernel driver is bound to the interface, 0 when none, else an error.
    virtual int KernelDriverActive(LibUsbHandle* handle, int interfaceNumber) = 0;
    virtual int DetachKernelDriver(LibUsbHandle* handle, int interfaceNumber) = 0;
    virtual int AttachKernelDriver(LibUsbHandle* handle, int interfaceNumber) = 0;
    virtual int ClaimInterface(LibUsbHandle* handle, int interfaceNumber) = 0;
    virtual int ReleaseInterface(LibUsbHandle* handle, int interfaceNumber) = 0;
    virtual int ClearHalt(LibUsbHandle* handle, std::uint8_t endpoint) = 0;

    // A bulk transfer without a time-out of its own (the caller keeps the time). A transfer that is
    // still busy is refused with LIBUSB_ERROR_BUSY and left as it is (also by SubmitControlIn).
    virtual int SubmitBulk(LibUsbHandle* handle, std::uint8_t endpoint, unsigned char* data,
                           int length, LibUsbTransfer& transfer) = 0;
    // A control transfer that reads up to `length` bytes (the answer itself is not kept).
    virtual int SubmitControlIn(LibUsbHandle* handle, std::uint8_t requestType, std::uint8_t request,
                                std::uint16_t value, std::uint16_t index, std::uint16_t length,
                                LibUsbTransfer& transfer) = 0;
    // Asks a busy transfer to end; it then completes (cancelled) inside HandleEventsNow.
    virtual int CancelTransfer(LibUsbTransfer& transfer) = 0;
    // Frees the library's record of a transfer that is not busy.
    virtual void FreeTransfer(LibUsbTransfer& transfer) = 0;

    // Completes what has happened since the last call, without waiting.
    virtual void HandleEventsNow() = 0;
    // A descriptor that polls readable when HandleEventsNow has something to do (-1: none).
    virtual int EventDescriptor() = 0;

    // Whether the library reports devices that arrive (hot-plug).
    virtual bool HasHotplug() = 0;
    // `callback` runs inside HandleEventsNow whenever a device arrives (one callback at a time).
    virtual int RegisterArrival(void (*callback)(void* argument), void* argument) = 0;
    virtual void DeregisterArrival() = 0;

    virtual const char* ErrorName(int error) = 0;
};

// The real library (one per process).
ILibUsb& SystemLibUsb();
