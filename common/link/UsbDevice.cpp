/*
 * Carries blocks between the caller and an open USB port under time limits and a Cancel callback.
 * Incoming packets land in a small member buffer, from which Fill serves the read methods; what
 * one request does not use stays there for the next. A write is started as one transfer and then
 * polled until it finishes. Open must come first, with a path that WaitForDevice or EnumUsbDevice
 * can supply. Reads and writes leave a system error number in m_dwLastError when the port fails.
 */
#include "common/link/UsbDevice.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/Clock.h"
#include "platform/UsbEnum.h"

namespace {
int EnumUsbDeviceWithError(int index, char* buffer, int size, DWORD& error)
{
    error = 0;
    if (!buffer || size <= 0)
        return -1;
    const int result = UsbBackend().Enumerate(index, buffer, size, error);
    // Any negative result becomes -1, the one value that WaitForDevice takes for "no device yet".
    if (result < 0)
        return -1;
    // Guarantees a terminator even when the path fills the buffer.
    buffer[size - 1] = '\0';
    return result;
}
} // namespace

int EnumUsbDevice(int index, char* buffer, int size)
{
    DWORD error = 0;
    return EnumUsbDeviceWithError(index, buffer, size, error);
}

CUsbPort* CUsbDevice::Port() const
{
    // The cast is unchecked and relies on Open storing a CUsbPort. It gives null while the device
    // is closed, so callers test m_handle first.
    return static_cast<CUsbPort*>(m_handle.get());
}

void CUsbDevice::EmptyBuffer()
{
    std::memset(m_readBuffer, 0, sizeof m_readBuffer);
    m_nBuffered = 0;
    m_nReadIndex = 0;
}

int CUsbDevice::Open(const char* option, unsigned)
{
    if (m_handle)
        return DEVICE_ALREADY_OPEN;
    m_openError.clear();
    if (!option || !*option) {
        m_openError = "no USB device path";
        return DEVICE_OPEN_FAILED;
    }
    DWORD error = 0;
    std::unique_ptr<CUsbPort> port = UsbBackend().OpenPath(option, error);
    if (!port) {
        m_openError = error == DWORD(EBUSY)
                          ? std::string(option) + " is in use by another program"
                          : std::string("cannot open ") + option + ": " + std::strerror(int(error));
        return DEVICE_OPEN_FAILED;
    }
    m_handle = std::move(port);
    m_dwLastError = 0;
    // Bytes left from an earlier connection must not be handed out as data of this one.
    EmptyBuffer();
    return DEVICE_OK;
}

int CUsbDevice::Close()
{
    const int result = CBaseDevice::Close();
    Sleep(500);
    return result;
}

int CUsbDevice::ReadBytes(unsigned char* buffer, unsigned size, unsigned long totalMs,
                          unsigned long interByteMs)
{
    m_dwTotalTimeout = DWORD(totalMs);
    m_dwInterByteTimeout = DWORD(interByteMs);
    unsigned got = 0;
    return Read(buffer, size, got);
}

int CUsbDevice::Read(unsigned char* buffer, unsigned size, unsigned& got)
{
    return Fill(buffer, size, got, m_dwTotalTimeout, m_dwInterByteTimeout, false);
}

int CUsbDevice::ReadFollowingBytes(unsigned char* buffer, unsigned size, unsigned long gapMs)
{
    unsigned got = 0;
    return Fill(buffer, size, got, 0, gapMs, true);
}

// Alternates between copying buffered bytes out and fetching one packet until the request is full.
// For 70 bytes and two packets of 64, the first gives 64 and the second 6; the other 58 wait in
// m_readBuffer for the next call. On a time-out or Cancel, `got` tells how many bytes have already
// reached the caller's buffer.
int CUsbDevice::Fill(unsigned char* buffer, unsigned size, unsigned& got, unsigned long totalMs,
                     unsigned long gapMs, bool gapBeforeFirst)
{
    m_dwLastError = 0;
    got = 0;
    const std::uint32_t start = GetTickCount();
    std::uint32_t mark = start;
    if (!CallIdle())
        return DEVICE_CANCELLED;
    if (size == 0)
        return DEVICE_OK;
    if (!m_handle) {
        m_dwLastError = DWORD(EBADF);
        return DEVICE_COMM_ERROR;
    }
    for (;;) {
        // Bytes left from an earlier delivery go first.
        if (m_nReadIndex < m_nBuffered) {
            const unsigned n = std::min(size - got, m_nBuffered - m_nReadIndex);
            std::memcpy(buffer + got, m_readBuffer + m_nReadIndex, n);
            m_nReadIndex += n;
            got += n;
            if (m_nReadIndex >= m_nBuffered)
                EmptyBuffer();
            if (got == size)
                return DEVICE_OK;
        }
        DWORD error = 0;
        // The buffer is empty here, because a request that is still not full has drained it, so
        // the packet overwrites nothing unread.
        const long n = Port()->ReadPacket(m_readBuffer, PACKET_SIZE, error);
        if (n < 0) {
            // A failed read is a failure even when the system gives no code.
            m_dwLastError = error ? error : DWORD(EIO);
            EmptyBuffer();
            return DEVICE_COMM_ERROR;
        }
        m_nBuffered = unsigned(std::min<long>(n, PACKET_SIZE));
        m_nReadIndex = 0;

        const std::uint32_t now = GetTickCount();
        std::uint32_t wait = kWaitSliceMs;
        // The gap since the last delivery, once a byte has been received (or from the start).
        const bool gapCounts = gapMs && (got != 0 || gapBeforeFirst);
        // Tested before mark moves, so a packet that comes too late still gives a time-out, yet
        // stays buffered for the next read. The unsigned difference stays right when the tick
        // count wraps.
        if (gapCounts && std::uint32_t(now - mark) > gapMs)
            return DEVICE_TIMEOUT;
        // The first packet sets mark while got is still 0, so the gap runs from its arrival. When
        // leftover bytes began the request, it runs from the call's start.
        if (m_nBuffered)
            mark = now;
        if (gapCounts)
            wait = std::min(wait, UntilPast(mark, gapMs, now));
        if (totalMs) {
            if (std::uint32_t(now - start) > totalMs)
                return DEVICE_TIMEOUT;
            wait = std::min(wait, UntilPast(start, totalMs, now));
        }
        if (!CallIdle())
            return DEVICE_CANCELLED;
        // Nothing came: sleep until the device delivers or a limit is reached.
        if (!m_nBuffered)
            WaitSlice(POLLIN, wait);
    }
}

int CUsbDevice::Write(const unsigned char* buffer, unsigned size)
{
    m_dwLastError = 0;
    if (!m_handle) {
        m_dwLastError = DWORD(EBADF);
        return DEVICE_COMM_ERROR;
    }
    DWORD error = 0;
    if (Port()->BeginWrite(buffer, size, error)) {
        const std::uint32_t start = GetTickCount();
        while (!Port()->WriteFinished(error)) {
            // The device has not taken the block yet: Cancel (also asked of the callback that
            // WriteBytes set aside) and the send time-out end the wait.
            if (!CallIdle() || !CallSetAsideIdle()) {
                // Withdraws the transfer first, so that the block is not left under way after the
                // return.
                Port()->CancelWrite();
                return DEVICE_CANCELLED;
            }
            const std::uint32_t now = GetTickCount();
            // The limit covers the whole block, counted from its start; unlike in the serial
            // device, no partial progress restarts it.
            if (std::uint32_t(now - start) > kSendStallLimitMs) {
                Port()->CancelWrite();
                return DEVICE_TIMEOUT;
            }
            WaitSlice(POLLIN, UntilPast(start, kSendStallLimitMs, now));
        }
        if (error)
            m_dwLastError = error;
    } else {
        m_dwLastError = error ? error : DWORD(EIO);
    }
    return m_dwLastError != 0 ? DEVICE_COMM_ERROR : DEVICE_OK;
}

int CUsbDevice::WriteBytes(const unsigned char* buffer, unsigned size)
{
    return WriteAside(buffer, size, false);
}

std::string CUsbDevice::GetCommErrorText() const
{
    return m_dwLastError == DWORD(ENODEV) ? kLineClosedText : std::string();
}

int CUsbDevice::UsbIoControl(DWORD code, const void* input, unsigned inputSize, void* output,
                             unsigned outputSize)
{
    if (!m_handle)
        return 0;
    DWORD error = 0;
    // The error code is dropped and m_dwLastError stays as it was, so a failed control call does
    // not show in GetCommErrorText.
    return Port()->IoControl(code, input, inputSize, output, outputSize, error) ? 1 : 0;
}

// Sends the same control code twice, with the word 0 and then 1. A failure ends the test at once,
// without the closing pause, so success takes at least 300 ms.
int CUsbDevice::IsConnect()
{
    Sleep(100);
    DWORD word = 0;
    if (!UsbIoControl(IOCTL_CONNECT, &word, sizeof word, nullptr, 0))
        return 0;
    word = 1;
    if (!UsbIoControl(IOCTL_CONNECT, &word, sizeof word, nullptr, 0))
        return 0;
    Sleep(200);
    return 1;
}

// Looks once at the start, then only after the backend reports that another look is worthwhile,
// asking for Cancel between slices. The buffer must be non-null and the size positive: otherwise
// each look gives -1 and only Cancel ends the wait.
int CUsbDevice::WaitForDevice(char* buffer, int size)
{
    m_dwLastError = 0;
    bool look = true;
    for (;;) {
        if (!CallIdle())
            return DEVICE_CANCELLED;
        if (look) {
            DWORD error = 0;
            const int result = EnumUsbDeviceWithError(0, buffer, size, error);
            if (result != -1) {
                // The error code counts only with a result of 0; a positive result is a success
                // whatever the code says.
                if (result == 0)
                    m_dwLastError = error;
                break;
            }
        }
        // Not there yet: sleep a slice; the backend says when it is worth looking again.
        look = UsbBackend().WaitForArrival(kWaitSliceMs);
    }
    return m_dwLastError != 0 ? DEVICE_COMM_ERROR : DEVICE_OK;
}
