// The calculator's USB device as a link device: a device path from the USB enumeration, reads in
// pieces of up to 64 bytes through a small buffer, writes of whole blocks, and a connection test.
#pragma once
#include <string>

#include "common/link/BaseDevice.h"

class CUsbPort;

// The path of the index-th calculator on USB into `buffer` (at most `size` bytes with the terminating
// zero): -1 when there is none, else a non-negative value.
int EnumUsbDevice(int index, char* buffer, int size);

class CUsbDevice : public CBaseDevice {
public:
    enum : unsigned { PACKET_SIZE = 64 };
    // Control codes of the calculator's driver.
    enum : DWORD { IOCTL_CONNECT = 0x220008, IOCTL_OTHER = 0x220018 };

    CUsbDevice() = default;

    // `option` is the device path; the flag is ignored.
    int Open(const char* option, unsigned flag) override;
    // The base Close, then a 500 ms pause (also when the device was not open).
    int Close() override;
    // Stores the two time-outs for this and every later Read, then reads `size` bytes.
    int ReadBytes(unsigned char* buffer, unsigned size, unsigned long totalMs,
                  unsigned long interByteMs) override;
    int ReadFollowingBytes(unsigned char* buffer, unsigned size, unsigned long gapMs) override;
    int WriteBytes(const unsigned char* buffer, unsigned size) override;
    // Fills the whole request (bytes beyond it stay buffered for the next Read).
    int Read(unsigned char* buffer, unsigned size, unsigned& got) override;
    int Write(const unsigned char* buffer, unsigned size) override;

    // A calculator that went away (its device gone) closed the line; other failures have no words.
    std::string GetCommErrorText() const override;

    // The connection test: 1 when both connection control calls succeed, else 0.
    int IsConnect();
    // Waits (no time-out, only Cancel ends it) until calculator 0 is on USB; its path goes to buffer.
    int WaitForDevice(char* buffer, int size);
    // One control call on the open device: 1 on success, 0 on failure.
    int UsbIoControl(DWORD code, const void* input, unsigned inputSize, void* output,
                     unsigned outputSize);

    unsigned long GetTotalTimeout() const { return m_dwTotalTimeout; }
    unsigned long GetInterByteTimeout() const { return m_dwInterByteTimeout; }
    unsigned GetBufferedCount() const { return m_nBuffered - m_nReadIndex; }

private:
    CUsbPort* Port() const;
    void EmptyBuffer();
    // Fills the whole request with a total limit and a gap limit between deliveries (0: none); the
    // gap limit counts from the call's start when `gapBeforeFirst`, else from the first delivery.
    int Fill(unsigned char* buffer, unsigned size, unsigned& got, unsigned long totalMs,
             unsigned long gapMs, bool gapBeforeFirst);

    DWORD m_dwTotalTimeout = 0;
    DWORD m_dwInterByteTimeout = 0;
    unsigned char m_readBuffer[PACKET_SIZE] = {};
    unsigned m_nBuffered = 0;
    unsigned m_nReadIndex = 0;
};
