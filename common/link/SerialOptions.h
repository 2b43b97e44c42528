// The serial option string "COM1:38400:NONE:BIT8:STOP2": colon-separated words from a fixed keyword
// table, read into a plain settings record from which the port is set up.
#pragma once
#include "platform/SerialSettings.h"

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
