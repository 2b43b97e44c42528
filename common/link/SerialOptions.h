// The serial option string "COM1:38400:NONE:BIT8:STOP2": colon-separated words from a fixed keyword
// table, read into a plain settings record from which the port is set up.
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

// One row of the keyword table: the word, what it sets and the value it sets.
struct CommOptionKeywordRow {
    const char* keyword;
    int kind;  // 1 port, 2 baud rate, 3 parity, 4 data bits, 5 stop bits, 6 XON/XOFF, 7 DSR/DTR
    int value;
};

enum : int {
    COMMOPT_PORT = 1,
    COMMOPT_BAUD = 2,
    COMMOPT_PARITY = 3,
    COMMOPT_BYTESIZE = 4,
    COMMOPT_STOPBITS = 5,
    COMMOPT_XONXOFF = 6,
    COMMOPT_DSRDTR = 7,
};

// The keyword table, searched from the top; ended by a row with a null keyword.
extern const CommOptionKeywordRow CommOptionKeyword[];

// The settings before any word: COM1, 9600 baud, 8 data bits, no parity, one stop bit, binary,
// parity checking on, RTS and DTR off, no flow control.
void DefaultCommOption(int& port, SerialSettings& settings);

// Starts from the defaults and applies the words of `option` (null: the defaults alone). Returns 0,
// or -1 at the first word that is not in the table (the earlier words stay applied). Does not look
// at the system.
int ParseCommOptionWords(const char* option, int& port, SerialSettings& settings);
