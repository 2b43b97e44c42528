// The link device that both link protocols talk through: a serial port or the calculator's USB
// device. Every wait of a device calls its idle callback, which keeps the windows alive and reports a
// Cancel back (0 = the user cancelled).
#pragma once
#include <memory>
#include <string>

#include "platform/DeviceHandle.h"
#include "platform/Types.h"

// Non-zero: go on; 0: the user cancelled.
using LinkIdleProc = int (*)(void* argument);

// Results of every device operation (the link keeps the last one as its device status).
enum : int {
    DEVICE_OK = 0,
    DEVICE_BAD_OPTION = 1,     // the option string was rejected (or cannot be set up on this port)
    DEVICE_ALREADY_OPEN = 2,   // Open on a device that is already open
    DEVICE_NOT_OPEN = 3,       // Close on a device that is not open
    DEVICE_OPEN_FAILED = 4,    // the port or device path cannot be opened
    DEVICE_COMM_ERROR = 5,     // communication error: the last error word is non-zero
    DEVICE_CANCELLED = 6,      // the idle callback returned 0
    DEVICE_TIMEOUT = 7,        // time-out
    DEVICE_NO_EVENT = 10,      // the USB device's wait object cannot be created
};

class CBaseDevice {
public:
    CBaseDevice() = default;
    CBaseDevice(const CBaseDevice&) = delete;
    CBaseDevice& operator=(const CBaseDevice&) = delete;
    // Closes a handle that is still open, without a subclass's own closing steps.
    virtual ~CBaseDevice();

    virtual int Open(const char* option, unsigned flag) = 0;
    // 3 when not open; else closes the handle: 5 when the last error word is non-zero, else 0.
    virtual int Close();
    // Reads exactly `size` bytes; a time-out of 0 means no limit of that kind.
    virtual int ReadBytes(unsigned char* buffer, unsigned size, unsigned long totalMs,
                          unsigned long interByteMs) = 0;
    // Writes a block without calling the link's own callback during the write; calls it once after.
    virtual int WriteBytes(const unsigned char* buffer, unsigned size) = 0;
    virtual int Read(unsigned char* buffer, unsigned size, unsigned& got) = 0;
    virtual int Write(const unsigned char* buffer, unsigned size) = 0;
    // Calls the idle callback until `ms` milliseconds have passed (at least once): 0, or 6 on Cancel.
    virtual int WaitWithIdle(unsigned long ms);

    // Installs `callback` (the default pump when null) with its argument; returns the callback that
    // was installed before.
    LinkIdleProc SetIdleCallback(LinkIdleProc callback, void* argument);
    LinkIdleProc GetIdleCallback() const { return m_pfnIdle; }
    void* GetIdleArgument() const { return m_pIdleArgument; }
    CDeviceHandle* GetHandle() const { return m_handle.get(); }
    DWORD GetLastError() const { return m_dwLastError; }

    // Why the last Open failed, in words (empty after a successful Open).
    const char* GetOpenErrorText() const { return m_openError.c_str(); }

    // The callback installed by SetIdleCallback(null): dispatches pending window messages; returns 1.
    static int DefaultIdlePump(void* argument);

protected:
    // Calls the idle callback (the default pump when none was ever installed).
    int CallIdle();

    LinkIdleProc m_pfnIdle = nullptr;
    void* m_pIdleArgument = nullptr;
    std::unique_ptr<CDeviceHandle> m_handle;
    DWORD m_dwLastError = 0;
    std::string m_openError;
};
