#include "common/link/SerialDevice.h"

#include <algorithm>

#include "common/Messages.h"
#include "platform/Clock.h"
#include "platform/SerialPort.h"

namespace {
// At most this many bytes move per pass and wait in the output queue.
constexpr unsigned kMaxPass = 4096;
} // namespace

CSerialPort* CSerialDevice::Port() const
{
    return static_cast<CSerialPort*>(m_handle.get());
}

int CSerialDevice::ParseCommOption(const char* option, int* port, SerialSettings* settings)
{
    if (ParseCommOptionWords(option, *port, *settings) != 0)
        return -1;
    if (!option)
        return 0;
    // The string is good only when the port it chose is there.
    return ComPortPath(*port).empty() ? -1 : 0;
}

int CSerialDevice::Open(const char* option, unsigned flag)
{
    if (m_handle)
        return DEVICE_ALREADY_OPEN;
    m_openError.clear();
    if (ParseCommOption(option, &m_nPort, &m_settings) != 0) {
        m_openError = std::string("the option string \"") + (option ? option : "") +
                      "\" is not valid or names a port that is not present";
        return DEVICE_BAD_OPTION;
    }
    m_nOpenFlag = flag;

    const std::string path = ComPortPath(m_nPort);
    if (path.empty()) {
        m_openError = "COM" + std::to_string(m_nPort) + " is not mapped to a serial port";
        return DEVICE_OPEN_FAILED;
    }
    std::string error;
    std::unique_ptr<CSerialPort> port = CSerialPort::OpenNode(path, error);
    if (!port) {
        m_openError = error;
        return DEVICE_OPEN_FAILED;
    }

    // Reads return at once with whatever has arrived.
    m_settings.readIntervalTimeout = 0xFFFFFFFFu;
    m_settings.readTotalTimeoutMultiplier = 0;
    m_settings.readTotalTimeoutConstant = 0;
    m_settings.writeTotalTimeoutMultiplier = 0;
    m_settings.writeTotalTimeoutConstant = 0;

    port->Purge();
    if (!port->Apply(m_settings, error)) {
        m_openError = error;
        return DEVICE_BAD_OPTION;
    }
    port->TakeLineErrors();
    m_handle = std::move(port);
    m_dwLastError = 0;
    SetIdleCallback(nullptr, nullptr);
    Port()->SetDtr(true);
    return DEVICE_OK;
}

int CSerialDevice::Close()
{
    if (!m_handle)
        return DEVICE_NOT_OPEN;
    Port()->SetDtr(false);
    return CBaseDevice::Close();
}

void CSerialDevice::ClearCommError(unsigned* outQueue)
{
    if (!m_handle)
        return;
    m_dwLastError |= Port()->TakeLineErrors();
    if (outQueue)
        *outQueue = Port()->OutputQueue();
}

int CSerialDevice::Read(unsigned char* buffer, unsigned size, unsigned& got)
{
    m_dwLastError = 0;
    got = 0;
    if (!CallIdle())
        return DEVICE_CANCELLED;
    if (!m_handle) {
        m_dwLastError = SERIAL_ERR_IO;
        return DEVICE_COMM_ERROR;
    }
    int error = 0;
    const long n = Port()->ReadAvailable(buffer, size, error);
    if (n < 0)
        m_dwLastError |= SERIAL_ERR_IO;
    else
        got = unsigned(std::min<long>(n, long(size)));
    if (n <= 0)
        ClearCommError(nullptr);
    return m_dwLastError != 0 ? DEVICE_COMM_ERROR : DEVICE_OK;
}

int CSerialDevice::ReadBytes(unsigned char* buffer, unsigned size, unsigned long totalMs,
                             unsigned long interByteMs)
{
    unsigned done = 0;
    const std::uint32_t start = totalMs ? GetTickCount() : 0;
    std::uint32_t lastByte = interByteMs ? GetTickCount() : 0;
    if (size == 0)
        return DEVICE_OK;
    for (;;) {
        unsigned got = 0;
        const int result = Read(buffer + done, std::min(size - done, kMaxPass), got);
        if (result != DEVICE_OK)
            return result;
        if (got) {
            done += got;
            if (done == size)
                return DEVICE_OK;
        }
        // The inter-byte limit counts only from the first byte of this call on: the pass that
        // brings the first bytes starts it.
        if (interByteMs && done > 0) {
            const std::uint32_t now = GetTickCount();
            if (done > got && std::uint32_t(now - lastByte) > interByteMs)
                return DEVICE_TIMEOUT;
            if (got)
                lastByte = now;
        }
        if (totalMs && std::uint32_t(GetTickCount() - start) > totalMs)
            return DEVICE_TIMEOUT;
    }
}

int CSerialDevice::Write(const unsigned char* buffer, unsigned size)
{
    m_dwLastError = 0;
    unsigned offset = 0;
    while (offset < size) {
        if (!CallIdle())
            return DEVICE_CANCELLED;
        if (!m_handle) {
            m_dwLastError = SERIAL_ERR_IO;
            return DEVICE_COMM_ERROR;
        }
        const unsigned queued = Port()->OutputQueue();
        const unsigned room = queued >= kMaxPass ? 0 : kMaxPass - queued;
        const unsigned chunk = std::min(size - offset, room);
        for (unsigned i = 0; i < chunk; ++i) {
            int error = 0;
            const int written = Port()->WriteByte(buffer[offset], error);
            if (written < 0) {
                m_dwLastError |= SERIAL_ERR_IO;
                ClearCommError(nullptr);
                return DEVICE_COMM_ERROR;
            }
            if (written == 0)
                break; // the port cannot take more now: poll again
            ++offset;
            if (m_nOpenFlag & OPEN_PACED) {
                // At most one byte per tick of the clock.
                const std::uint32_t tick = GetTickCount();
                while (GetTickCount() == tick)
                    ChkMessage();
            }
        }
    }
    return m_dwLastError != 0 ? DEVICE_COMM_ERROR : DEVICE_OK;
}

int CSerialDevice::WriteBytes(const unsigned char* buffer, unsigned size)
{
    void* argument = GetIdleArgument();
    const LinkIdleProc callback = SetIdleCallback(nullptr, nullptr);
    int result = Write(buffer, size);
    SetIdleCallback(callback, argument);
    if (!CallIdle())
        result = DEVICE_CANCELLED;
    return result;
}
