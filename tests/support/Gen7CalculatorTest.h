// A fixture base for tests against the scripted generation-7 calculator: on COM1 (pseudo-terminal)
// or on the simulated USB device, directly or behind the libusb backend (on a fake libusb), polled
// from the link's waits, in virtual time (1 ms per poll). `cd` describes the calculator (generation
// 7, on the transport of the test's parameter):
//
//     class MyLinkTest : public Gen7CalculatorTest {};
//     INSTANTIATE_TEST_SUITE_P(Transports, MyLinkTest,
//                              ::testing::Values(Gen7Transport::Serial, Gen7Transport::Usb),
//                              Gen7TransportName);
//
// The members stand in the order the link tests need: the user-interface seam first, the
// calculators next, the description last; the device closes first, while its calculator and the
// virtual clock still exist.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "common/link/ConnectDevice.h"
#include "common/link/LinkCom7.h"
#include "tests/support/Gen7Calculator.h"
#include "tests/support/LibUsbSimCalculator.h"
#include "tests/support/LinkTestUi.h"
#include "tests/support/PtyCalculator.h"
#include "tests/support/SimUsbCalculator.h"

// How the calculator is reached: the pseudo-terminal, the simulated USB device, or the same device
// behind the libusb backend.
enum class Gen7Transport { Serial, Usb, LibUsb };

// "Serial", "Usb" or "LibUsb", for the names of parameterised tests.
std::string Gen7TransportName(const ::testing::TestParamInfo<Gen7Transport>& info);

class Gen7CalculatorTest : public ::testing::TestWithParam<Gen7Transport> {
protected:
    Gen7CalculatorTest();
    ~Gen7CalculatorTest() override;
    // After the test's links are gone: nothing the link sent beyond the script (a script stopped at
    // a difference has reported it already).
    void TearDown() override;

    // Either USB transport.
    bool Usb() const { return GetParam() != Gen7Transport::Serial; }
    const char* UsbPath() const { return libusb ? LibUsbSimCalculator::kPath : SimUsbCalculator::kPath; }
    CalculatorScript& Script() { return pty ? pty->Script() : usb->Script(); }
    Gen7Calculator& Calc() { return *calc; }
    std::uint32_t Now() { return clock->Now(); }

    // A link on `cd`, opened for `direction`.
    std::unique_ptr<CLinkCom7> OpenLink(int direction = LINK_RECEIVE);
    // Opens a link and identifies the calculator (scripted with Calc().Connect beforehand).
    std::unique_ptr<CLinkCom7> Connected(int direction = LINK_RECEIVE);

    // A new calculator with a script of its own in place of the one before (which may have hung
    // up); an open device is closed first.
    void NewCalculator();
    // One calculator pass.
    void Poll();
    // Lets the calculator take what the link sent last. Bounded by real time (a loaded machine may
    // be slow to hand the bytes over); a script that is done returns at once.
    void Settle();
    // Settles and takes whatever else the link sent; then the script must be done with nothing
    // left over.
    void ExpectScriptDone();
    // The calculator takes whatever else the link has sent.
    void TakeRest();
    // The calculator's part of the end of a reception: a terminate "00" on USB only.
    void ScriptEnd();

    LinkTestUi ui;
    VirtualClock* clock = nullptr;
    ScopedComPorts unmapped;
    std::unique_ptr<PtyCalculator> pty;
    std::unique_ptr<SimUsbCalculator> simUsb;
    std::unique_ptr<LibUsbSimCalculator> libusb;
    SimUsbCalculator* usb = nullptr;  // the simulated calculator of either USB transport
    std::unique_ptr<Gen7Calculator> calc;
    tagCONNECT_DEVICE cd;
};
