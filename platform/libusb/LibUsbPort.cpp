#include "platform/libusb/LibUsbPort.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/Clock.h"

namespace {
// The connection test's control code of the calculator's driver.
constexpr DWORD kConnectCode = 0x220008;
// GET_STATUS of the device: a standard request that every USB device answers with two bytes.
constexpr std::uint8_t kGetStatusRequestType = unsigned(LIBUSB_ENDPOINT_IN) |
                                               unsigned(LIBUSB_REQUEST_TYPE_STANDARD) |
                                               unsigned(LIBUSB_RECIPIENT_DEVICE);
constexpr std::uint16_t kStatusLength = 2;
} // namespace

// Transfers whose end never came still belong to the library, which may write their outcome at any
// time: they are kept, never freed, for the rest of the process (and stay reachable, so that a leak
// checker does not count them).
std::vector<LibUsbPort::Transfer*>& LibUsbPort::LeftToLibrary()
{
    static auto* transfers = new std::vector<Transfer*>;
    return *transfers;
}

LibUsbPort::LibUsbPort(ILibUsb& library, LibUsbHandle* handle, const UsbBulkPair& pair,
                       bool reattach)
    : m_library(library), m_handle(handle), m_pair(pair), m_reattach(reattach),
      m_in(std::make_unique<Transfer>()), m_out(std::make_unique<Transfer>()),
      m_control(std::make_unique<Transfer>())
{
    // A transfer of one whole packet of the endpoint: a packet larger than the 64 bytes handed out
    // per read is kept and handed out over several reads.
    m_in->data.resize(std::max<unsigned>(PACKET_SIZE, pair.inPacketSize));
}

LibUsbPort::~LibUsbPort()
{
    // Every transfer is finished, also after one that did not end.
    const bool inEnded = Finish(*m_in);
    const bool outEnded = Finish(*m_out);
    const bool controlEnded = Finish(*m_control);
    const bool ended = inEnded && outEnded && controlEnded;
    if (!ended) {
        // A transfer that never ended still belongs to the library: leave it (and the handle) to
        // it rather than free memory it may still write to.
        for (std::unique_ptr<Transfer>* transfer : {&m_in, &m_out, &m_control})
            LeftToLibrary().push_back(transfer->release());
        return;
    }
    for (Transfer* transfer : {m_in.get(), m_out.get(), m_control.get()})
        m_library.FreeTransfer(transfer->record);
    m_library.ReleaseInterface(m_handle, m_pair.interfaceNumber);
    if (m_reattach && !m_gone)
        m_library.AttachKernelDriver(m_handle, m_pair.interfaceNumber);
    m_library.Close(m_handle);
}

int LibUsbPort::Descriptor() const
{
    return m_library.EventDescriptor();
}

DWORD LibUsbPort::Failure(DWORD error)
{
    if (error == DWORD(ENODEV))
        m_gone = true;
    return error;
}

bool LibUsbPort::SubmitIn(DWORD& error)
{
    const int result = m_library.SubmitBulk(m_handle, m_pair.in, m_in->data.data(),
                                            int(m_in->data.size()), m_in->record);
    if (result != LIBUSB_SUCCESS) {
        error = Failure(UsbErrnoOfError(result));
        return false;
    }
    m_in->submitted = true;
    return true;
}

bool LibUsbPort::TakeInOutcome(DWORD& error)
{
    m_in->submitted = false;
    switch (m_in->record.status) {
    case LIBUSB_TRANSFER_COMPLETED:
        m_inCount = unsigned(std::clamp<int>(m_in->record.actualLength, 0, int(m_in->data.size())));
        m_inIndex = 0;
        m_stallCleared = false;
        return true;
    case LIBUSB_TRANSFER_TIMED_OUT:
        return true;  // nothing came
    case LIBUSB_TRANSFER_STALL:
        // A stalled endpoint is cleared once; when it stalls again straight away, the read fails.
        if (m_stallCleared) {
            error = DWORD(EPIPE);
            return false;
        }
        m_stallCleared = true;
        if (const int result = m_library.ClearHalt(m_handle, m_pair.in); result != LIBUSB_SUCCESS) {
            error = Failure(UsbErrnoOfError(result));
            return false;
        }
        return true;
    default:
        error = Failure(UsbErrnoOfStatus(m_in->record.status));
        return false;
    }
}

long LibUsbPort::ReadPacket(unsigned char* buffer, unsigned capacity, DWORD& error)
{
    error = 0;
    if (m_gone) {
        error = DWORD(ENODEV);
        return -1;
    }
    capacity = std::min<unsigned>(capacity, PACKET_SIZE);
    if (m_inIndex >= m_inCount) {
        if (!m_in->submitted && !SubmitIn(error))
            return -1;
        m_library.HandleEventsNow();
        if (m_in->record.busy)
            return 0;  // nothing came yet
        if (!TakeInOutcome(error))
            return -1;
    }
    const unsigned n = std::min(capacity, m_inCount - m_inIndex);
    std::memcpy(buffer, m_in->data.data() + m_inIndex, n);
    m_inIndex += n;
    // The next transfer goes out at once, so the calculator's data keeps coming in; should that
    // fail, the next read reports it.
    if (m_inIndex >= m_inCount) {
        DWORD ignored = 0;
        SubmitIn(ignored);
    }
    return long(n);
}

bool LibUsbPort::BeginWrite(const unsigned char* buffer, unsigned size, DWORD& error)
{
    error = 0;
    if (m_gone) {
        error = DWORD(ENODEV);
        return false;
    }
    if (m_out->record.busy) {
        error = DWORD(EBUSY);
        return false;
    }
    m_out->data.assign(buffer, buffer + size);
    m_out->submitted = false;
    if (size == 0)
        return true;
    const int result = m_library.SubmitBulk(m_handle, m_pair.out, m_out->data.data(), int(size),
                                            m_out->record);
    if (result != LIBUSB_SUCCESS) {
        error = Failure(UsbErrnoOfError(result));
        return false;
    }
    m_out->submitted = true;
    return true;
}

bool LibUsbPort::WriteFinished(DWORD& error)
{
    error = 0;
    if (!m_out->submitted)
        return true;
    m_library.HandleEventsNow();
    if (m_out->record.busy)
        return false;
    m_out->submitted = false;
    const int status = m_out->record.status;
    if (status == LIBUSB_TRANSFER_COMPLETED) {
        if (unsigned(m_out->record.actualLength) != m_out->data.size())
            error = DWORD(EIO);  // the device took only part of the block
        return true;
    }
    if (status == LIBUSB_TRANSFER_STALL)
        m_library.ClearHalt(m_handle, m_pair.out);  // ready for the next write
    error = Failure(UsbErrnoOfStatus(status));
    return true;
}

void LibUsbPort::CancelWrite()
{
    Finish(*m_out);
    m_out->submitted = false;
}

bool LibUsbPort::WriteBlock(const unsigned char* buffer, unsigned size, DWORD& error)
{
    if (!BeginWrite(buffer, size, error))
        return false;
    if (!RunToEnd(m_out->record, kSendStallLimitMs)) {
        CancelWrite();
        error = DWORD(ETIMEDOUT);
        return false;
    }
    WriteFinished(error);
    return error == 0;
}

bool LibUsbPort::IoControl(DWORD code, const void*, unsigned, void*, unsigned, DWORD& error)
{
    error = 0;
    if (code != kConnectCode) {
        error = DWORD(ENOTSUP);
        return false;
    }
    if (m_gone) {
        error = DWORD(ENODEV);
        return false;
    }
    const int result = m_library.SubmitControlIn(m_handle, kGetStatusRequestType,
                                                 LIBUSB_REQUEST_GET_STATUS, 0, 0, kStatusLength,
                                                 m_control->record);
    if (result != LIBUSB_SUCCESS) {
        error = Failure(UsbErrnoOfError(result));
        return false;
    }
    m_control->submitted = true;
    if (!RunToEnd(m_control->record, kAnswerLimitMs)) {
        Finish(*m_control);
        m_control->submitted = false;
        error = DWORD(ETIMEDOUT);
        return false;
    }
    m_control->submitted = false;
    const int status = m_control->record.status;
    if (status != LIBUSB_TRANSFER_COMPLETED) {
        error = Failure(UsbErrnoOfStatus(status));
        return false;
    }
    if (m_control->record.actualLength != kStatusLength) {
        error = DWORD(EIO);
        return false;
    }
    return true;
}

bool LibUsbPort::RunToEnd(LibUsbTransfer& transfer, std::uint32_t limitMs)
{
    const std::uint32_t start = GetTickCount();
    for (;;) {
        m_library.HandleEventsNow();
        if (!transfer.busy)
            return true;
        const std::uint32_t spent = GetTickCount() - start;
        if (spent >= limitMs)
            return false;
        WaitForEvents(Descriptor(), POLLIN, std::min(kWaitSliceMs, limitMs - spent));
    }
}

bool LibUsbPort::Finish(Transfer& transfer)
{
    if (!transfer.record.busy)
        return true;
    m_library.CancelTransfer(transfer.record);
    return RunToEnd(transfer.record, kAnswerLimitMs);
}
