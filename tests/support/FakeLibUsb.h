// A fake libusb for tests of the libusb backend: devices on fake buses with their ids, port chains
// and endpoints, and transfers that complete inside HandleEventsNow as the device is told to behave
// (packets queued for the IN endpoint, stalls, an unplug, writes that are never taken...). A device
// can also hand its traffic to hooks (LibUsbSimCalculator puts a scripted calculator behind them).
// Nothing waits: EventDescriptor() is -1, so the link's waits only let the (virtual) time pass.
#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/libusb/LibUsbApi.h"
#include "tests/support/CalculatorScript.h"

class FakeLibUsb : public ILibUsb {
public:
    // What the IN endpoint delivers in one transfer: bytes, or a status other than completed.
    struct InPacket {
        Bytes data;
        int status = LIBUSB_TRANSFER_COMPLETED;
    };

    struct Device {
        std::uint16_t vendor = 0x1234;
        std::uint16_t product = 0x5678;
        int bus = 1;
        std::vector<std::uint8_t> ports {1};
        std::vector<LibUsbInterfaceInfo> interfaces = BulkInterface(0, 0x81, 0x02);
        bool present = true;         // false: unplugged (not listed, transfers end "no device")
        bool kernelDriver = false;   // a kernel driver is bound to the interfaces
        int openResult = LIBUSB_SUCCESS;
        int claimResult = LIBUSB_SUCCESS;  // LIBUSB_ERROR_BUSY: another program holds it
        std::deque<InPacket> in;
        bool holdWrites = false;             // OUT transfers are never taken (until cancelled)
        std::deque<int> outStatuses;         // outcomes of the next OUT transfers (else completed)
        int controlStatus = LIBUSB_TRANSFER_COMPLETED;
        bool answerControl = true;           // false: control transfers are never answered
        bool endCancelled = true;            // false: a cancelled transfer ends only as it would have

        // Hooks in place of the fields above (when set).
        std::function<bool()> listed;
        std::function<int()> open;                                     // a libusb result
        std::function<void()> close;
        std::function<long(unsigned char*, unsigned, int& status)> read;  // bytes, 0, or -1 + status
        std::function<int(const unsigned char*, unsigned)> write;        // a transfer status
        std::function<int()> control;                                    // a transfer status

        // What happened.
        Bytes written;
        std::vector<unsigned> writeSizes;
        std::vector<int> inLengths;           // the length of every IN transfer submitted
        std::vector<std::uint8_t> endpoints;  // every bulk transfer's endpoint, in order
        std::vector<std::uint8_t> clearedHalts;
        int statusRequests = 0;
        int claimedInterface = -1;
        int detaches = 0;
        int attaches = 0;
        int opens = 0;
        int closes = 0;
        int cancelledWrites = 0;
    };

    // One interface with a bulk IN and a bulk OUT endpoint of 64-byte packets.
    static std::vector<LibUsbInterfaceInfo> BulkInterface(std::uint8_t number, std::uint8_t in,
                                                          std::uint8_t out,
                                                          std::uint16_t packetSize = 64);

    Device& AddDevice();
    // A device arrives: the arrival callback runs in the next HandleEventsNow (with hot-plug).
    void Arrive(Device& device);

    int initResult = LIBUSB_SUCCESS;
    bool hotplug = false;
    int initCalls = 0;
    int listings = 0;
    int eventRounds = 0;
    int OpenHandles() const { return m_openHandles; }
    int LiveTransfers() const { return m_liveTransfers; }
    int ListedRefs() const { return m_refs; }

    int Init() override;
    int GetDevices(std::vector<LibUsbDevice*>& devices) override;
    void ReleaseDevices(std::vector<LibUsbDevice*>& devices) override;
    int GetIds(LibUsbDevice* device, std::uint16_t& vendor, std::uint16_t& product) override;
    int GetBusNumber(LibUsbDevice* device) override;
    int GetPortNumbers(LibUsbDevice* device, std::vector<std::uint8_t>& ports) override;
    int GetActiveConfig(LibUsbDevice* device, std::vector<LibUsbInterfaceInfo>& interfaces) override;
    int Open(LibUsbDevice* device, LibUsbHandle*& handle) override;
    void Close(LibUsbHandle* handle) override;
    int KernelDriverActive(LibUsbHandle* handle, int interfaceNumber) override;
    int DetachKernelDriver(LibUsbHandle* handle, int interfaceNumber) override;
    int AttachKernelDriver(LibUsbHandle* handle, int interfaceNumber) override;
    int ClaimInterface(LibUsbHandle* handle, int interfaceNumber) override;
    int ReleaseInterface(LibUsbHandle* handle, int interfaceNumber) override;
    int ClearHalt(LibUsbHandle* handle, std::uint8_t endpoint) override;
    int SubmitBulk(LibUsbHandle* handle, std::uint8_t endpoint, unsigned char* data, int length,
                   LibUsbTransfer& transfer) override;
    int SubmitControlIn(LibUsbHandle* handle, std::uint8_t requestType, std::uint8_t request,
                        std::uint16_t value, std::uint16_t index, std::uint16_t length,
                        LibUsbTransfer& transfer) override;
    int CancelTransfer(LibUsbTransfer& transfer) override;
    void FreeTransfer(LibUsbTransfer& transfer) override;
    void HandleEventsNow() override;
    int EventDescriptor() override { return -1; }
    bool HasHotplug() override { return hotplug; }
    int RegisterArrival(void (*callback)(void*), void* argument) override;
    void DeregisterArrival() override;
    const char* ErrorName(int error) override;

private:
    struct Pending {
        LibUsbTransfer* transfer;
        Device* device;
        enum Kind { In, Out, Control } kind;
        unsigned char* data;
        int length;
        bool cancelled = false;
    };
    static Device& DeviceOf(LibUsbDevice* device) { return *reinterpret_cast<Device*>(device); }
    static Device& DeviceOf(LibUsbHandle* handle) { return *reinterpret_cast<Device*>(handle); }
    int Submit(Pending pending);
    // The outcome of a pending transfer now, or false when it stays pending.
    bool Complete(Pending& pending);

    std::deque<Device> m_devices;
    std::vector<Pending> m_pending;
    void (*m_arrival)(void*) = nullptr;
    void* m_arrivalArgument = nullptr;
    bool m_arrivalDue = false;
    int m_openHandles = 0;
    int m_liveTransfers = 0;
    int m_refs = 0;
};
