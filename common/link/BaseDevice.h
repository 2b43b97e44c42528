// The link device that both link protocols talk through: a serial port or the calculator's USB
// device. Every wait of a device calls its idle callback, which keeps the windows alive and reports a
// Cancel back (0 = the user cancelled). Between two calls a wait sleeps in the kernel, on the port's
// descriptor, for at most one slice (kWaitSliceMs) through the installed clock.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/DeviceHandle.h"
#include "platform/Types.h"

// The reason a device gives when the calculator's end of the line has closed (a cable pulled, the
// calculator's program ended).
constexpr const char* kLineClosedText = "the calculator closed the line";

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
    // Reads exactly `size` bytes that follow a byte just received: none of them, the first one
    // included, may come more than `gapMs` after the byte before it (the start of the call stands
    // for the byte before the first); 0 means no limit. 7 when a gap is longer.
    virtual int ReadFollowingBytes(unsigned char* buffer, unsigned size, unsigned long gapMs);

    // Installs `callback` (the default pump when null) with its argument; returns the callback that
    // was installed before.
    LinkIdleProc SetIdleCallback(LinkIdleProc callback, void* argument);
    LinkIdleProc GetIdleCallback() const { return m_pfnIdle; }
    void* GetIdleArgument() const { return m_pIdleArgument; }
    CDeviceHandle* GetHandle() const { return m_handle.get(); }
    DWORD GetLastError() const { return m_dwLastError; }

    // Why the last Open failed, in words (empty after a successful Open).
    const char* GetOpenErrorText() const { return m_openError.c_str(); }
    // Why the last read or write failed with a communication error (5), in words from the last
    // error word; empty when the device has no words for it.
    virtual std::string GetCommErrorText() const { return {}; }

    // The callback installed by SetIdleCallback(null): dispatches pending window messages; returns 1.
    static int DefaultIdlePump(void* argument);

protected:
    // Calls the idle callback (the default pump when none was ever installed).
    int CallIdle();
    // Sleeps until the open port has one of `events` pending, or for `ms` milliseconds, but at most
    // one wait slice and at least 1 ms.
    void WaitSlice(short events, std::uint32_t ms);
    // The milliseconds from `now` until more than `limitMs` have passed since `mark` (at least 1).
    static std::uint32_t UntilPast(std::uint32_t mark, unsigned long limitMs, std::uint32_t now);
    // Write with the default pump in place of the idle callback, so that the link's own callback
    // is not called during the write; the callback set aside is still asked for a Cancel while the
    // write is stalled. The set-aside callback is then installed again and called once (a refusal
    // makes the result 6), after a failed write only when `putBackAfterFailure`.
    int WriteAside(const unsigned char* buffer, unsigned size, bool putBackAfterFailure);
    // A stalled write asks the callback that WriteAside set aside: 0 on Cancel, else 1.
    int CallSetAsideIdle();

    LinkIdleProc m_pfnIdle = nullptr;
    void* m_pIdleArgument = nullptr;
    LinkIdleProc m_pfnSetAside = nullptr;  // the callback set aside by WriteAside, during its write
    void* m_pSetAsideArgument = nullptr;
    std::unique_ptr<CDeviceHandle> m_handle;
    DWORD m_dwLastError = 0;
    std::string m_openError;
};
