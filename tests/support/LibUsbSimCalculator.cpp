/*
 * Joins a fake libusb device to the simulated USB calculator through callbacks: open takes a port
 * from the simulator, transfers go through that port, and close releases it. The transfer
 * callbacks dereference m_port, so they need a successful open with no close since. The backend is
 * installed globally last, once the callbacks are set.
 */
#include "tests/support/LibUsbSimCalculator.h"

#include <algorithm>
#include <cerrno>

namespace {
int StatusOf(DWORD error)
{
    return error == DWORD(ENODEV) ? LIBUSB_TRANSFER_NO_DEVICE : LIBUSB_TRANSFER_ERROR;
}
} // namespace

LibUsbSimCalculator::LibUsbSimCalculator()
    : m_backend(m_library, [] { return std::string("1234:5678"); }, [](const std::string&) {})
{
    FakeLibUsb::Device& device = m_library.AddDevice();
    m_device = &device;
    device.bus = 2;
    // Bus 2 with ports 1 and 3 corresponds to kPath, "usb:2-1.3", so these change together.
    device.ports = {1, 3};
    device.listed = [this] {
        char path[260];
        DWORD error = 0;
        return m_sim.Enumerate(0, path, sizeof path, error) >= 0;
    };
    device.open = [this] {
        DWORD error = 0;
        m_port = m_sim.OpenPath(SimUsbCalculator::kPath, error);
        return m_port ? LIBUSB_SUCCESS : LIBUSB_ERROR_NO_DEVICE;
    };
    device.close = [this] { m_port.reset(); };
    device.read = [this](unsigned char* data, unsigned length, int& status) -> long {
        DWORD error = 0;
        // Hands over at most one packet, however large the buffer; status is written only on
        // failure.
        const long n = m_port->ReadPacket(data, std::min<unsigned>(length, CUsbPort::PACKET_SIZE), error);
        if (n < 0)
            status = StatusOf(error);
        return n;
    };
    device.write = [this](const unsigned char* data, unsigned length) {
        DWORD error = 0;
        return m_port->WriteBlock(data, length, error) ? LIBUSB_TRANSFER_COMPLETED : StatusOf(error);
    };
    device.control = [this] {
        DWORD error = 0;
        const DWORD word = 0;
        return m_port->IoControl(0x220008, &word, sizeof word, nullptr, 0, error)
                   ? LIBUSB_TRANSFER_COMPLETED
                   : StatusOf(error);
    };
    SetUsbBackend(&m_backend);
}

LibUsbSimCalculator::~LibUsbSimCalculator()
{
    SetUsbBackend(nullptr);
}
