// A link device that reads from a fixed byte string: what a calculator says, all at once. Reads take
// the next bytes; at the end of the string every read times out at once (without waiting). Writes
// are taken whole and counted. One read, counted from 1, can be made to fail with a chosen device
// status instead (a Cancel, a communication error), so that those paths are reached too.
#pragma once
#include <string>

#include "common/link/BaseDevice.h"

class KesByteSourceDevice : public CBaseDevice {
public:
    explicit KesByteSourceDevice(std::string bytes);

    // Read number `readNumber` (1 = the first) returns `status` instead; 0: none fails.
    void FailRead(int readNumber, int status)
    {
        m_failRead = readNumber;
        m_failStatus = status;
    }
    std::size_t WrittenBytes() const { return m_written; }
    std::size_t Remaining() const { return m_bytes.size() - m_pos; }

    int Open(const char* option, unsigned flag) override;
    int ReadBytes(unsigned char* buffer, unsigned size, unsigned long totalMs, unsigned long interByteMs) override;
    int WriteBytes(const unsigned char* buffer, unsigned size) override;
    int Read(unsigned char* buffer, unsigned size, unsigned& got) override;
    int Write(const unsigned char* buffer, unsigned size) override;
    // One idle call, no wait.
    int WaitWithIdle(unsigned long ms) override;

private:
    // The status a read ends with before any byte moves: a chosen failure, or OK.
    int ReadFault();

    std::string m_bytes;
    std::size_t m_pos = 0;
    std::size_t m_written = 0;
    int m_reads = 0;
    int m_failRead = 0;
    int m_failStatus = DEVICE_OK;
};
