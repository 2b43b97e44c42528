// An older-generation calculator scripted behind the pseudo-terminal of COM1, run from the event
// pump in virtual time (1 ms per pump), with the connection description that reaches it. Test
// fixtures of older-generation transfers derive from it (after their data fixture) and use its
// members directly:
//
//     class MyLink : public Gen4Test, protected OlderSerialCalculator {
//     protected:
//         MyLink() { Describe(MODEL_GEN4, 38400); }
//     };
//
// The members stand in the order the link tests need: the user-interface seam first, the
// calculator next, the description last (its device closes first, while the calculator and the
// virtual clock still exist).
#pragma once
#include "common/link/ConnectDevice.h"
#include "tests/support/LinkTestUi.h"
#include "tests/support/OlderCalculator.h"
#include "tests/support/PtyCalculator.h"

class OlderSerialCalculator {
public:
    OlderSerialCalculator();
    ~OlderSerialCalculator();
    OlderSerialCalculator(const OlderSerialCalculator&) = delete;
    OlderSerialCalculator& operator=(const OlderSerialCalculator&) = delete;

    // Describes COM1 at `baudRate` without parity for a calculator of `modelType`; the device
    // closes when each transfer ends.
    void Describe(int modelType, DWORD baudRate);
    // The calculator reads what the PC sent last (the PC is done and polls no more); every step of
    // its script must have run, and nothing the PC sent is left over.
    void ExpectCalculatorDone();

    LinkTestUi ui;
    ScopedComPorts unmapped;
    PtyCalculator pty{1};
    OlderCalculator calc{pty.Script()};
    tagCONNECT_DEVICE device;
};
