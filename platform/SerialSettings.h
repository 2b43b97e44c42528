// The line settings of a serial port: what the option words of a serial device set, and what the
// port is set up from.
#pragma once
#include "platform/Types.h"

// Line settings of a serial port, as the option words set them.
struct SerialSettings {
    enum Parity : BYTE { PARITY_NONE = 0, PARITY_ODD = 1, PARITY_EVEN = 2 };
    enum StopBits : BYTE { STOP_ONE = 0, STOP_ONE_AND_HALF = 1, STOP_TWO = 2 };
    enum DtrControl : BYTE { DTR_DISABLE = 0, DTR_ENABLE = 1, DTR_HANDSHAKE = 2 };
    enum RtsControl : BYTE { RTS_DISABLE = 0, RTS_ENABLE = 1, RTS_HANDSHAKE = 2 };

    DWORD baudRate = 0;
    BYTE parity = PARITY_NONE;
    BYTE byteSize = 0;
    BYTE stopBits = STOP_ONE;
    bool binary = false;
    bool parityCheck = false;
    // Software flow control (XON/XOFF) on output and on input, with its characters and limits.
    bool outX = false;
    bool inX = false;
    BYTE xonChar = 0;
    BYTE xoffChar = 0;
    WORD xonLim = 0;
    WORD xoffLim = 0;
    // Hardware flow control.
    bool outxCtsFlow = false;
    bool outxDsrFlow = false;
    BYTE dtrControl = DTR_DISABLE;
    BYTE rtsControl = RTS_DISABLE;
    // Read and write time-outs (ms). A read interval of 0xFFFFFFFF with the other fields 0 makes a
    // read return at once with whatever has arrived.
    DWORD readIntervalTimeout = 0;
    DWORD readTotalTimeoutMultiplier = 0;
    DWORD readTotalTimeoutConstant = 0;
    DWORD writeTotalTimeoutMultiplier = 0;
    DWORD writeTotalTimeoutConstant = 0;

    friend bool operator==(const SerialSettings&, const SerialSettings&) = default;
};
