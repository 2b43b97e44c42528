/*
 * Ties the scripted calculator to the event pump, so that it takes its turn on the pumping thread
 * whenever the code under test waits.
 */
#include "tests/support/OlderSerialCalculator.h"

#include <cstring>

#include <gtest/gtest.h>

OlderSerialCalculator::OlderSerialCalculator()
{
    ui.UseVirtualClock(1);
    ui.OnPump([this] { pty.Poll(); });
}

OlderSerialCalculator::~OlderSerialCalculator()
{
    // The destructor body runs before the members are destroyed, so pty and ui still serve the
    // closing device.
    device.pDevice.reset();
}

void OlderSerialCalculator::Describe(int modelType, DWORD baudRate)
{
    device.nLinkKind = LINK_SERIAL;
    device.nModelType = modelType;
    device.nCloseMode = 1;
    device.comm = tagCOMM_SETTING{};
    std::strcpy(device.comm.szComName, "COM1");
    device.comm.dwBaudRate = baudRate;
    device.comm.byParity = PARITY_CODE_NONE;
}

void OlderSerialCalculator::ExpectCalculatorDone()
{
    pty.Poll();
    EXPECT_TRUE(pty.Script().Done()) << pty.Script().Report();
    EXPECT_TRUE(pty.Script().Unconsumed().empty()) << pty.Script().Report();
}
