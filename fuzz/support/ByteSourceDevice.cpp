/*
 * Plays a fixed byte string as the far end of a link. Both read calls pass through ReadFault,
 * which counts the call and settles its status, before they advance the shared position; writes
 * only add to a counter. Reads, writes and waits turn a false CallIdle into DEVICE_CANCELLED.
 */
#include "fuzz/support/ByteSourceDevice.h"

#include <algorithm>
#include <cstring>

KesByteSourceDevice::KesByteSourceDevice(std::string bytes) : m_bytes(std::move(bytes))
{
    // The device starts open, so Open answers DEVICE_ALREADY_OPEN while this handle is held.
    m_handle = std::make_unique<CDeviceHandle>();
}

int KesByteSourceDevice::Open(const char*, unsigned)
{
    if (m_handle)
        return DEVICE_ALREADY_OPEN;
    m_handle = std::make_unique<CDeviceHandle>();
    return DEVICE_OK;
}

int KesByteSourceDevice::ReadFault()
{
    ++m_reads;
    // Counting from 1 means m_failRead 0 matches no read; calls on a closed device return earlier
    // and are not counted.
    if (m_reads == m_failRead)
        return m_failStatus;
    return CallIdle() ? DEVICE_OK : DEVICE_CANCELLED;
}

int KesByteSourceDevice::ReadBytes(unsigned char* buffer, unsigned size, unsigned long, unsigned long)
{
    if (!m_handle)
        return DEVICE_NOT_OPEN;
    if (const int fault = ReadFault(); fault != DEVICE_OK)
        return fault;
    const std::size_t count = std::min<std::size_t>(size, Remaining());
    if (count)
        std::memcpy(buffer, m_bytes.data() + m_pos, count);
    m_pos += count;
    // A short read still uses up its bytes: 5 asked with 3 left copies 3, then times out.
    return count == size ? DEVICE_OK : DEVICE_TIMEOUT;
}

int KesByteSourceDevice::Read(unsigned char* buffer, unsigned size, unsigned& got)
{
    got = 0;
    if (!m_handle)
        return DEVICE_NOT_OPEN;
    if (const int fault = ReadFault(); fault != DEVICE_OK)
        return fault;
    got = unsigned(std::min<std::size_t>(size, Remaining()));
    if (got)
        std::memcpy(buffer, m_bytes.data() + m_pos, got);
    m_pos += got;
    // Unlike ReadBytes, a short or empty result is DEVICE_OK, and got tells how much came.
    return DEVICE_OK;
}

int KesByteSourceDevice::WriteBytes(const unsigned char* buffer, unsigned size)
{
    return Write(buffer, size);
}

int KesByteSourceDevice::Write(const unsigned char* buffer, unsigned size)
{
    if (!m_handle)
        return DEVICE_NOT_OPEN;
    (void)buffer;
    m_written += size;
    return CallIdle() ? DEVICE_OK : DEVICE_CANCELLED;
}

int KesByteSourceDevice::WaitWithIdle(unsigned long)
{
    return CallIdle() ? DEVICE_OK : DEVICE_CANCELLED;
}
