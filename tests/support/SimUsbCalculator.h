// A scripted calculator on a simulated USB connection, installed as the USB enumeration backend for
// its life. The driver hands out what the calculator sends in reads of at most 64 bytes; writes take
// whole blocks; the connection test's control calls answer as scripted; the calculator can appear
// only after a number of enumeration polls. The script runs inside every driver call and on Poll()
// (call it from the idle callback through LinkTestUi::OnPump for time-outs).
#pragma once
#include <string>
#include <vector>

#include "platform/UsbEnum.h"
#include "tests/support/CalculatorScript.h"

class SimUsbCalculator : public IUsbBackend {
public:
    SimUsbCalculator();
    ~SimUsbCalculator() override;
    SimUsbCalculator(const SimUsbCalculator&) = delete;
    SimUsbCalculator& operator=(const SimUsbCalculator&) = delete;

    static constexpr const char* kPath = "/sim/usb/calculator0";
    // The device path of the index-th calculator (kPath for the first).
    static std::string PathOf(int index);

    CalculatorScript& Script() { return m_script; }
    void Poll();

    // The enumeration finds no calculator for its first `polls` calls.
    void AppearAfterPolls(int polls) { m_appearAfter = polls; }
    // The enumeration lists this many calculators (1 by default), each at its PathOf; all of them
    // are this one script, which plays them in the order the program talks to them.
    void AnswerAs(int calculators) { m_calculators = calculators; }
    // The calculator is unplugged: the enumeration finds nothing, opens fail, driver calls fail.
    void Unplug() { m_present = false; }
    // The control call with this number (1 = the first) fails; 0: none fails.
    void FailControlCall(int number) { m_failControl = number; }
    // The next write fails with this system error code (0: fails without a code).
    void FailNextWrite(DWORD error) { m_failWrite = true; m_failWriteError = error; }
    // The next driver read fails with this code.
    void FailNextRead(DWORD error) { m_failRead = true; m_failReadError = error; }

    int EnumerateCalls() const { return m_enumerateCalls; }
    int OpenCount() const { return m_openCount; }
    int OpenPorts() const { return m_openPorts; }
    int DriverReads() const { return m_driverReads; }
    // Each control call: code and input word.
    struct ControlCall {
        DWORD code;
        DWORD word;
    };
    const std::vector<ControlCall>& ControlCalls() const { return m_controlCalls; }
    // Sizes of the blocks written, in order.
    const std::vector<unsigned>& WriteSizes() const { return m_writeSizes; }
    // Bytes the calculator sent that the library has not read yet.
    std::size_t Outgoing() const { return m_outgoing.size(); }

    int Enumerate(int index, char* buffer, int size, DWORD& error) override;
    std::unique_ptr<CUsbPort> OpenPath(const char* path, DWORD& error) override;

private:
    class Port;
    friend class Port;

    CalculatorScript m_script;
    Bytes m_outgoing;
    bool m_present = true;
    int m_appearAfter = 0;
    int m_calculators = 1;
    int m_failControl = 0;
    bool m_failWrite = false;
    DWORD m_failWriteError = 0;
    bool m_failRead = false;
    DWORD m_failReadError = 0;
    int m_enumerateCalls = 0;
    int m_openCount = 0;
    int m_openPorts = 0;
    int m_driverReads = 0;
    std::vector<ControlCall> m_controlCalls;
    std::vector<unsigned> m_writeSizes;
};
