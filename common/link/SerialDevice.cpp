#include "common/link/SerialDevice.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "common/Messages.h"
#include "platform/Clock.h"
#include "platform/HostFiles.h"
#include "platform/SerialPort.h"

namespace {
// At most this many bytes move per pass.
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
    if (ParseCommOptionWords(option, m_nPort, m_settings) != 0) {
        m_openError = std::string("the option string \"") + (option ? option : "") + "\" is not valid";
        return DEVICE_BAD_OPTION;
    }
    if (option && ComPortPath(m_nPort).empty()) {
        // The string is good only when the port it chose is there: say where COMn points and
        // why that is no port.
        const std::string name = "COM" + std::to_string(m_nPort);
        const std::string mapped = ComPortMapping(m_nPort);
        if (mapped.empty()) {
            m_openError = name + " is not present: no setting maps it to a device and no serial port is there for it";
        } else {
            const int error = FileExists(mapped.c_str()) ? 0 : errno;
            m_openError = name + " is mapped to \"" + mapped + "\": " + (error ? std::strerror(error) : "not usable");
        }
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
    // The line settings hold RTS as they ask (off unless it is the handshake line), although the
    // system raises it on open; a port without modem lines (a pseudo-terminal) has none to set.
    if (m_settings.rtsControl == SerialSettings::RTS_DISABLE)
        Port()->SetRts(false);
    else if (m_settings.rtsControl == SerialSettings::RTS_ENABLE)
        Port()->SetRts(true);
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

void CSerialDevice::ClearCommError()
{
    if (m_handle)
        m_dwLastError |= Port()->TakeLineErrors();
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
        m_dwLastError |= SerialFailureFlag(error);
    else
        got = unsigned(std::min<long>(n, long(size)));
    if (n <= 0)
        ClearCommError();
    return m_dwLastError != 0 ? DEVICE_COMM_ERROR : DEVICE_OK;
}

int CSerialDevice::ReadBytes(unsigned char* buffer, unsigned size, unsigned long totalMs,
                             unsigned long interByteMs)
{
    return ReadLoop(buffer, size, totalMs, interByteMs, false);
}

int CSerialDevice::ReadFollowingBytes(unsigned char* buffer, unsigned size, unsigned long gapMs)
{
    return ReadLoop(buffer, size, 0, gapMs, true);
}

int CSerialDevice::ReadLoop(unsigned char* buffer, unsigned size, unsigned long totalMs,
                            unsigned long gapMs, bool gapBeforeFirst)
{
    unsigned done = 0;
    const std::uint32_t start = GetTickCount();
    std::uint32_t lastByte = start;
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
        const std::uint32_t now = GetTickCount();
        std::uint32_t wait = kWaitSliceMs;
        // Unless the call's start counts as a byte, the gap limit applies from the first byte of
        // this call on: the pass that brings the first bytes starts it.
        if (gapMs && (gapBeforeFirst || done > got)) {
            if (std::uint32_t(now - lastByte) > gapMs)
                return DEVICE_TIMEOUT;
            if (got)
                lastByte = now;
            wait = std::min(wait, UntilPast(lastByte, gapMs, now));
        } else if (got) {
            lastByte = now;
        }
        if (totalMs) {
            if (std::uint32_t(now - start) > totalMs)
                return DEVICE_TIMEOUT;
            wait = std::min(wait, UntilPast(start, totalMs, now));
        }
        // Nothing more has come: sleep until the port has bytes or a limit is reached.
        if (!got)
            WaitSlice(POLLIN, wait);
    }
}

int CSerialDevice::Write(const unsigned char* buffer, unsigned size)
{
    m_dwLastError = 0;
    unsigned offset = 0;
    const bool paced = (m_nOpenFlag & OPEN_PACED) != 0;
    std::uint32_t lastProgress = GetTickCount();
    bool stalled = false;
    while (offset < size) {
        if (!CallIdle())
            return DEVICE_CANCELLED;
        // A stalled write also asks the callback that WriteBytes set aside, so that Cancel ends it.
        if (stalled && !CallSetAsideIdle())
            return DEVICE_CANCELLED;
        if (!m_handle) {
            m_dwLastError = SERIAL_ERR_IO;
            return DEVICE_COMM_ERROR;
        }
        // The whole rest in one call (one byte when paced); the port takes what it has room for.
        const unsigned chunk = paced ? 1 : std::min(size - offset, kMaxPass);
        int error = 0;
        const long written = Port()->WriteAvailable(buffer + offset, chunk, error);
        if (written < 0) {
            m_dwLastError |= SerialFailureFlag(error);
            ClearCommError();
            return DEVICE_COMM_ERROR;
        }
        const std::uint32_t now = GetTickCount();
        if (written > 0) {
            offset += unsigned(std::min<long>(written, long(chunk)));
            lastProgress = now;
            stalled = false;
            if (paced)
                PaceOneTick();
            continue;
        }
        // The port takes nothing now (a calculator that stops reading, an XOFF): wait until it
        // drains, but not for ever.
        stalled = true;
        if (std::uint32_t(now - lastProgress) > kSendStallLimitMs)
            return DEVICE_TIMEOUT;
        WaitSlice(POLLOUT, UntilPast(lastProgress, kSendStallLimitMs, now));
    }
    return m_dwLastError != 0 ? DEVICE_COMM_ERROR : DEVICE_OK;
}

void CSerialDevice::PaceOneTick()
{
    // At most one byte per tick of the clock: sleep until the tick count moves on.
    const std::uint32_t tick = GetTickCount();
    while (GetTickCount() == tick) {
        ChkMessage();
        WaitForEvents(-1, 0, 1);
    }
}

int CSerialDevice::WriteBytes(const unsigned char* buffer, unsigned size)
{
    return WriteAside(buffer, size, true);
}

std::string CSerialDevice::GetCommErrorText() const
{
    // The most telling reason alone: a closed line explains whatever else went wrong with it.
    static const struct {
        DWORD flag;
        const char* text;
    } kReasons[] = {
        {SERIAL_ERR_HANGUP, kLineClosedText},
        {SERIAL_ERR_IO, "the serial port could not be read or written"},
        {SERIAL_ERR_RXOVER, "the serial port's input buffer overflowed"},
        {SERIAL_ERR_OVERRUN, "the serial port lost characters (overrun)"},
        {SERIAL_ERR_PARITY, "a character came with a parity error"},
        {SERIAL_ERR_FRAME, "a character came with a framing error"},
        {SERIAL_ERR_BREAK, "the line carried a break"},
    };
    for (const auto& reason : kReasons)
        if (m_dwLastError & reason.flag)
            return reason.text;
    return {};
}
