// The simulated USB calculator (SimUsbCalculator) seen through the libusb backend: a fake libusb
// with one device (ids 1234:5678, which the backend is told to look for, at "usb:2-1.3") whose
// endpoints carry the calculator's traffic. The backend over the fake is the USB enumeration backend
// for the object's life; everything SimUsbCalculator offers (scripts, unplug, failures, counters)
// works as before.
#pragma once
#include <memory>

#include "platform/libusb/LibUsbBackend.h"
#include "tests/support/FakeLibUsb.h"
#include "tests/support/SimUsbCalculator.h"

class LibUsbSimCalculator {
public:
    LibUsbSimCalculator();
    ~LibUsbSimCalculator();
    LibUsbSimCalculator(const LibUsbSimCalculator&) = delete;
    LibUsbSimCalculator& operator=(const LibUsbSimCalculator&) = delete;

    static constexpr const char* kPath = "usb:2-1.3";

    SimUsbCalculator& Sim() { return m_sim; }
    FakeLibUsb& Library() { return m_library; }
    FakeLibUsb::Device& Device() { return *m_device; }

private:
    SimUsbCalculator m_sim;
    FakeLibUsb m_library;
    FakeLibUsb::Device* m_device = nullptr;
    LibUsbBackend m_backend;
    std::unique_ptr<CUsbPort> m_port;  // the calculator's side while the fake device is open
};
