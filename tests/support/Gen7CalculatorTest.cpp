/*
 * Builds the simulated calculator for the test's transport, fills in the connection description to
 * match, and checks that the link sent nothing beyond the script. While the link waits, the event
 * pump runs Poll, so the calculator reads and answers from inside the link's own waits.
 * NewCalculator leaves exactly one of pty and usb set, and the other methods pick the transport by
 * testing them.
 */
#include "tests/support/Gen7CalculatorTest.h"
#include "tests/support/HangGuard.h"

#include <chrono>
#include <cstring>
#include <thread>

std::string Gen7TransportName(const ::testing::TestParamInfo<Gen7Transport>& info)
{
    switch (info.param) {
    case Gen7Transport::Serial: return "Serial";
    case Gen7Transport::Usb: return "Usb";
    case Gen7Transport::LibUsb: return "LibUsb";
    }
    return "";
}

Gen7CalculatorTest::Gen7CalculatorTest()
{
    clock = &ui.UseVirtualClock(1);
    cd.nModelType = MODEL_GEN7;
    // The hook looks up the current calculator on each pump, so one registration stays valid after
    // NewCalculator replaces it.
    ui.OnPump([this] { Poll(); });
    NewCalculator();
}

void Gen7CalculatorTest::NewCalculator()
{
    if (cd.pDevice) {
        cd.pDevice->Close();
        cd.pDevice.reset();
    }
    calc.reset();
    pty.reset();
    // Must be destroyed before its replacement is made: its destructor clears the global USB
    // backend, which would otherwise uninstall the one the new object had just set.
    libusb.reset();
    simUsb.reset();
    usb = nullptr;
    cd.nIdentityKnown = 0;
    if (GetParam() == Gen7Transport::Serial) {
        pty = std::make_unique<PtyCalculator>(1);
        cd.nLinkKind = LINK_SERIAL;
        std::strcpy(cd.comm.szComName, "COM1");
        cd.comm.dwBaudRate = 9600;
        cd.comm.byParity = PARITY_CODE_NONE;
    } else {
        if (GetParam() == Gen7Transport::LibUsb) {
            libusb = std::make_unique<LibUsbSimCalculator>();
            usb = &libusb->Sim();
        } else {
            simUsb = std::make_unique<SimUsbCalculator>();
            usb = simUsb.get();
        }
        cd.nLinkKind = LINK_USB;
        std::strcpy(cd.szUsbPath, UsbPath());
    }
    // Comes last because Script() reads pty or usb.
    calc = std::make_unique<Gen7Calculator>(Script());
}

Gen7CalculatorTest::~Gen7CalculatorTest()
{
    // The device goes before the calculator it talks to.
    if (cd.pDevice) {
        cd.pDevice->Close();
        cd.pDevice.reset();
    }
}

std::unique_ptr<CLinkCom7> Gen7CalculatorTest::OpenLink(int direction)
{
    // A failed Open is recorded without stopping the test, so the caller gets a link object either
    // way.
    auto link = std::make_unique<CLinkCom7>(&cd);
    EXPECT_EQ(link->Open(direction, 0), 1);
    return link;
}

std::unique_ptr<CLinkCom7> Gen7CalculatorTest::Connected(int direction)
{
    auto link = OpenLink(direction);
    EXPECT_EQ(link->StartReception(), 1);
    return link;
}

void Gen7CalculatorTest::Poll()
{
    if (pty)
        pty->Poll();
    else if (usb)
        usb->Poll();
}

void Gen7CalculatorTest::Settle()
{
    // Poll is called directly here, not through the pump that advances the virtual clock, so the
    // limit is measured in real time.
    const auto limit = std::chrono::steady_clock::now() + kHangGuard;
    while (!Script().Done() && !Script().Failed() && std::chrono::steady_clock::now() < limit) {
        Poll();
        if (!Script().Done())
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

void Gen7CalculatorTest::ExpectScriptDone()
{
    Settle();
    TakeRest();
    EXPECT_TRUE(Script().Done()) << Script().Report();
    EXPECT_TRUE(Script().Unconsumed().empty()) << "unexpected: " << HexBytes(Script().Unconsumed());
}

void Gen7CalculatorTest::TearDown()
{
    // Only leftover bytes count here; a script with steps still to run passes unless the test
    // calls ExpectScriptDone.
    TakeRest();
    if (!Script().Failed()) {
        EXPECT_TRUE(Script().Unconsumed().empty()) << "unexpected: " << HexBytes(Script().Unconsumed());
    }
}

void Gen7CalculatorTest::TakeRest()
{
    if (pty)
        pty->Drain();
    else
        usb->Poll();
}

void Gen7CalculatorTest::ScriptEnd()
{
    if (Usb())
        Calc().Disconnect();
}
