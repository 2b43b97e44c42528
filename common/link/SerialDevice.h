// The serial COM port as a link device. The option string names the port (COM1 to COM9) and its line
// settings; each COMn is mapped to a serial device node (see platform/SerialPort.h).
#pragma once
#include <string>

#include "common/link/BaseDevice.h"
#include "common/link/SerialOptions.h"

class CSerialPort;

class CSerialDevice : public CBaseDevice {
public:
    CSerialDevice() = default;

    // Open flag bit 0: pace the writes, at most one byte per millisecond tick.
    enum : unsigned { OPEN_PACED = 1 };

    int Open(const char* option, unsigned flag) override;
    int Close() override;
    int ReadBytes(unsigned char* buffer, unsigned size, unsigned long totalMs,
                  unsigned long interByteMs) override;
    int ReadFollowingBytes(unsigned char* buffer, unsigned size, unsigned long gapMs) override;
    int WriteBytes(const unsigned char* buffer, unsigned size) override;
    int Read(unsigned char* buffer, unsigned size, unsigned& got) override;
    // Writes the block in as few system calls as the port allows, sleeping while the port takes
    // nothing; 7 when it takes nothing for 10 s, 6 on Cancel (also from the callback that
    // WriteBytes sets aside, while the port takes nothing).
    int Write(const unsigned char* buffer, unsigned size) override;
    // The line's closing, a failed port or the line errors of the last error word.
    std::string GetCommErrorText() const override;
    // 0 when the option string was accepted and names a port that is present, -1 otherwise.
    virtual int ParseCommOption(const char* option, int* port, SerialSettings* settings);

    int GetPortNumber() const { return m_nPort; }
    const SerialSettings& GetSettings() const { return m_settings; }
    unsigned GetOpenFlag() const { return m_nOpenFlag; }

private:
    CSerialPort* Port() const;
    // Reads `size` bytes with a total limit and a gap limit (0: none); the gap limit counts from
    // the call's start when `gapBeforeFirst`, else from the first byte that comes.
    int ReadLoop(unsigned char* buffer, unsigned size, unsigned long totalMs, unsigned long gapMs,
                 bool gapBeforeFirst);
    // Sleeps until the tick count moves on, keeping the windows alive.
    void PaceOneTick();
    // Reads the line error flags; stores non-zero flags in the last error word.
    void ClearCommError();

    int m_nPort = 1;
    SerialSettings m_settings;
    unsigned m_nOpenFlag = 0;
};
