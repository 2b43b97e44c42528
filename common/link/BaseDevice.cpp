#include "common/link/BaseDevice.h"

#include "common/Messages.h"
#include "platform/Clock.h"

CBaseDevice::~CBaseDevice() = default;

int CBaseDevice::Close()
{
    if (!m_handle)
        return DEVICE_NOT_OPEN;
    m_handle.reset();
    return m_dwLastError != 0 ? DEVICE_COMM_ERROR : DEVICE_OK;
}

int CBaseDevice::WaitWithIdle(unsigned long ms)
{
    const std::uint32_t start = GetTickCount();
    for (;;) {
        if (!CallIdle())
            return DEVICE_CANCELLED;
        // Unsigned difference: the wrap of the tick counter is harmless.
        if (std::uint32_t(GetTickCount() - start) >= ms)
            return DEVICE_OK;
    }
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
