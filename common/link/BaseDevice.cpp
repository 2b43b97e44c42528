/*
 * Common part of the link devices: closing, timed waits, the idle callback and writing with that
 * callback set aside. Waits alternate between CallIdle, where a 0 means Cancel, and a short sleep,
 * so the windows stay alive. The concrete reads and writes come from the subclass.
 */
#include "common/link/BaseDevice.h"

#include <algorithm>

#include "common/Messages.h"
#include "platform/Clock.h"

CBaseDevice::~CBaseDevice() = default;

int CBaseDevice::Close()
{
    if (!m_handle)
        return DEVICE_NOT_OPEN;
    m_handle.reset();
    // The handle is gone either way; the result only tells whether an error word was left behind.
    return m_dwLastError != 0 ? DEVICE_COMM_ERROR : DEVICE_OK;
}

int CBaseDevice::WaitWithIdle(unsigned long ms)
{
    const std::uint32_t start = GetTickCount();
    for (;;) {
        if (!CallIdle())
            return DEVICE_CANCELLED;
        // Unsigned difference: the wrap of the tick counter is harmless.
        const std::uint32_t spent = GetTickCount() - start;
        // Tested after the idle call, so a wait of 0 ms still calls it once.
        if (spent >= ms)
            return DEVICE_OK;
        // A pause waits for no event: only the time passes.
        WaitForEvents(-1, 0, std::min<std::uint32_t>(kWaitSliceMs, std::uint32_t(ms - spent)));
    }
}

int CBaseDevice::ReadFollowingBytes(unsigned char* buffer, unsigned size, unsigned long gapMs)
{
    if (gapMs == 0)
        return ReadBytes(buffer, size, 0, 0);
    // One byte at a time: each must come within the gap of the one before it.
    for (unsigned i = 0; i < size; ++i) {
        // The gap is passed as the total limit of a one-byte read, so it starts afresh with each
        // byte. Bytes read before a failure stay in the buffer.
        const int result = ReadBytes(buffer + i, 1, gapMs, 0);
        if (result != DEVICE_OK)
            return result;
    }
    return DEVICE_OK;
}

LinkIdleProc CBaseDevice::SetIdleCallback(LinkIdleProc callback, void* argument)
{
    LinkIdleProc previous = m_pfnIdle;
    m_pfnIdle = callback ? callback : &CBaseDevice::DefaultIdlePump;
    m_pIdleArgument = argument;
    return previous;
}

int CBaseDevice::DefaultIdlePump(void*)
{
    ChkMessage();
    return 1;
}

int CBaseDevice::CallIdle()
{
    if (!m_pfnIdle)
        return DefaultIdlePump(m_pIdleArgument);
    return m_pfnIdle(m_pIdleArgument);
}

void CBaseDevice::WaitSlice(short events, std::uint32_t ms)
{
    const int descriptor = m_handle ? m_handle->Descriptor() : -1;
    WaitForEvents(descriptor, events, std::clamp<std::uint32_t>(ms, 1, kWaitSliceMs));
}

std::uint32_t CBaseDevice::UntilPast(std::uint32_t mark, unsigned long limitMs, std::uint32_t now)
{
    const std::uint32_t spent = now - mark;
    // With mark 1000, limit 50 and now 1020, 20 ms are spent and the result is 31: at 1051 the
    // limit is exceeded, not just reached.
    return spent > limitMs ? 1 : std::uint32_t(limitMs - spent) + 1;
}

int CBaseDevice::WriteAside(const unsigned char* buffer, unsigned size, bool putBackAfterFailure)
{
    // Fetched first, because SetIdleCallback overwrites the argument and returns only the old
    // callback.
    void* argument = GetIdleArgument();
    const LinkIdleProc callback = SetIdleCallback(nullptr, nullptr);
    m_pfnSetAside = callback;
    m_pSetAsideArgument = argument;
    int result = Write(buffer, size);
    m_pfnSetAside = nullptr;
    m_pSetAsideArgument = nullptr;
    // After a failure without putBackAfterFailure the default pump stays installed. A Cancel here
    // replaces the write's result, even when the bytes have gone out.
    if (result == DEVICE_OK || putBackAfterFailure) {
        SetIdleCallback(callback, argument);
        if (!CallIdle())
            result = DEVICE_CANCELLED;
    }
    return result;
}

int CBaseDevice::CallSetAsideIdle()
{
    return m_pfnSetAside ? m_pfnSetAside(m_pSetAsideArgument) : 1;
}
