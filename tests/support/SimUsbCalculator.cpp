/*
 * Plays a scripted calculator behind the USB backend interface, from enumeration through opening
 * to port traffic. Writes feed the script, and polling it fills the buffer that reads drain. A
 * port works by reference on its owner's script, buffer, fault switches and counters, so the owner
 * must outlive its ports, and ports open together share one byte stream.
 */
#include "tests/support/SimUsbCalculator.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

class SimUsbCalculator::Port : public CUsbPort {
public:
    explicit Port(SimUsbCalculator& calc) : m_calc(calc) { ++m_calc.m_openPorts; }
    ~Port() override { --m_calc.m_openPorts; }

    long ReadPacket(unsigned char* buffer, unsigned capacity, DWORD& error) override
    {
        error = 0;
        ++m_calc.m_driverReads;
        if (!m_calc.m_present) {
            error = DWORD(ENODEV);
            return -1;
        }
        if (m_calc.m_failRead) {
            m_calc.m_failRead = false;
            error = m_calc.m_failReadError;
            return -1;
        }
        // Polled before the buffer is measured, so bytes the script adds now can leave in this
        // read. After a hang-up here, this read still delivers queued bytes; the next one fails.
        m_calc.Poll();
        // With 100 bytes waiting and a capacity of 256, one read takes 64 and the next 36.
        const std::size_t n = std::min<std::size_t>({capacity, PACKET_SIZE, m_calc.m_outgoing.size()});
        if (n == 0)
            return 0;
        std::memcpy(buffer, m_calc.m_outgoing.data(), n);
        m_calc.m_outgoing.erase(m_calc.m_outgoing.begin(), m_calc.m_outgoing.begin() + long(n));
        return long(n);
    }

    bool WriteBlock(const unsigned char* buffer, unsigned size, DWORD& error) override
    {
        error = 0;
        if (!m_calc.m_present) {
            error = DWORD(ENODEV);
            return false;
        }
        if (m_calc.m_failWrite) {
            m_calc.m_failWrite = false;
            error = m_calc.m_failWriteError;
            return false;
        }
        m_calc.m_writeSizes.push_back(size);
        m_calc.m_script.Feed(buffer, size);
        m_calc.Poll();
        return true;
    }

    bool IoControl(DWORD code, const void* input, unsigned inputSize, void*, unsigned,
                   DWORD& error) override
    {
        DWORD word = 0;
        if (input && inputSize >= sizeof word)
            std::memcpy(&word, input, sizeof word);
        m_calc.m_controlCalls.push_back({code, word});
        error = 0;
        // The call is already recorded, so size() is its number counted from 1; 0 never matches.
        if (!m_calc.m_present || int(m_calc.m_controlCalls.size()) == m_calc.m_failControl) {
            error = DWORD(EIO);
            return false;
        }
        return true;
    }

private:
    SimUsbCalculator& m_calc;
};

SimUsbCalculator::SimUsbCalculator()
{
    SetUsbBackend(this);
}

SimUsbCalculator::~SimUsbCalculator()
{
    SetUsbBackend(nullptr);
}

void SimUsbCalculator::Poll()
{
    bool hangUp = false;
    m_script.Run(m_outgoing, hangUp);
    // A hang-up lasts: nothing sets m_present back to true.
    if (hangUp)
        m_present = false;
}

int SimUsbCalculator::Enumerate(int index, char* buffer, int size, DWORD& error)
{
    error = 0;
    ++m_enumerateCalls;
    // The count includes this call: with m_appearAfter at 2, the third call is the first that can
    // succeed.
    if (!m_present || index < 0 || index >= m_calculators || m_enumerateCalls <= m_appearAfter)
        return -1;
    const std::string path = PathOf(index);
    // The terminating null must fit too: a 20-character path needs a size of 21.
    if (!buffer || size <= 0 || path.size() >= std::size_t(size))
        return -1;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return index;
}

std::string SimUsbCalculator::PathOf(int index)
{
    return "/sim/usb/calculator" + std::to_string(index);
}

std::unique_ptr<CUsbPort> SimUsbCalculator::OpenPath(const char* path, DWORD& error)
{
    error = 0;
    bool listed = false;
    for (int index = 0; path && index < m_calculators; ++index)
        listed = listed || PathOf(index) == path;
    if (!m_present || !listed) {
        error = DWORD(ENOENT);
        return nullptr;
    }
    ++m_openCount;
    return std::make_unique<Port>(*this);
}
