/*
 * Reads a colon-separated option string into a port number and a settings record. Each word is
 * looked up in one table, and the kind of its row chooses the field that the row's value goes
 * into, so a new word of an existing kind needs only a new row. Words are applied from left to
 * right on top of the defaults, straight into the caller's variables, so a later word of the same
 * kind replaces an earlier one.
 */
#include "common/link/SerialOptions.h"

#include <strings.h>

#include <string>

// The null row must stay last, since the search has no other end. A rate without a row, such as
// 57600 or 115200, is an unknown word and fails the whole string.
const CommOptionKeywordRow CommOptionKeyword[] = {
    {"COM1", COMMOPT_PORT, 1},
    {"COM2", COMMOPT_PORT, 2},
    {"COM3", COMMOPT_PORT, 3},
    {"COM4", COMMOPT_PORT, 4},
    {"COM5", COMMOPT_PORT, 5},
    {"COM6", COMMOPT_PORT, 6},
    {"COM7", COMMOPT_PORT, 7},
    {"COM8", COMMOPT_PORT, 8},
    {"COM9", COMMOPT_PORT, 9},
    {"110", COMMOPT_BAUD, 110},
    {"300", COMMOPT_BAUD, 300},
    {"600", COMMOPT_BAUD, 600},
    {"1200", COMMOPT_BAUD, 1200},
    {"2400", COMMOPT_BAUD, 2400},
    {"4800", COMMOPT_BAUD, 4800},
    {"9600", COMMOPT_BAUD, 9600},
    {"14400", COMMOPT_BAUD, 14400},
    {"19200", COMMOPT_BAUD, 19200},
    {"38400", COMMOPT_BAUD, 38400},
    {"56000", COMMOPT_BAUD, 56000},
    {"128000", COMMOPT_BAUD, 128000},
    {"256000", COMMOPT_BAUD, 256000},
    {"NONE", COMMOPT_PARITY, SerialSettings::PARITY_NONE},
    {"EVEN", COMMOPT_PARITY, SerialSettings::PARITY_EVEN},
    {"ODD", COMMOPT_PARITY, SerialSettings::PARITY_ODD},
    {"BIT5", COMMOPT_BYTESIZE, 5},
    {"BIT6", COMMOPT_BYTESIZE, 6},
    {"BIT7", COMMOPT_BYTESIZE, 7},
    {"BIT8", COMMOPT_BYTESIZE, 8},
    {"STOP1", COMMOPT_STOPBITS, SerialSettings::STOP_ONE},
    {"STOP1.5", COMMOPT_STOPBITS, SerialSettings::STOP_ONE_AND_HALF},
    {"STOP2", COMMOPT_STOPBITS, SerialSettings::STOP_TWO},
    {"XON", COMMOPT_XONXOFF, 1},
    {"XOFF", COMMOPT_XONXOFF, 0},
    {"CSON", COMMOPT_DSRDTR, 1},
    {"CSOFF", COMMOPT_DSRDTR, 0},
    {nullptr, 0, 0},
};

void DefaultCommOption(int& port, SerialSettings& settings)
{
    port = 1;
    // Resets the whole record first, so that fields not named below keep nothing from an earlier
    // parse.
    settings = SerialSettings();
    settings.baudRate = 9600;
    settings.byteSize = 8;
    settings.parity = SerialSettings::PARITY_NONE;
    settings.stopBits = SerialSettings::STOP_ONE;
    settings.binary = true;
    settings.parityCheck = true;
    settings.rtsControl = SerialSettings::RTS_DISABLE;
    settings.dtrControl = SerialSettings::DTR_DISABLE;
}

namespace {
// Compares whole words without regard to case: "com1" finds COM1, "COM10" finds nothing.
const CommOptionKeywordRow* FindKeyword(const std::string& word)
{
    for (const CommOptionKeywordRow* row = CommOptionKeyword; row->keyword; ++row)
        if (strcasecmp(row->keyword, word.c_str()) == 0)
            return row;
    return nullptr;
}

void ApplyKeyword(const CommOptionKeywordRow& row, int& port, SerialSettings& s)
{
    switch (row.kind) {
    case COMMOPT_PORT: port = row.value; break;
    case COMMOPT_BAUD: s.baudRate = DWORD(row.value); break;
    case COMMOPT_PARITY: s.parity = BYTE(row.value); break;
    case COMMOPT_BYTESIZE: s.byteSize = BYTE(row.value); break;
    case COMMOPT_STOPBITS: s.stopBits = BYTE(row.value); break;
    // This kind and the DSR/DTR kind both write the two limits, so the later of such words in the
    // string decides them.
    case COMMOPT_XONXOFF:
        s.outX = s.inX = (row.value & 1) != 0;
        if (s.outX) {
            s.xonChar = 0x11;
            s.xoffChar = 0x13;
            s.xonLim = 128;
            s.xoffLim = 128;
        } else {
            s.xonChar = s.xoffChar = 0;
            s.xonLim = s.xoffLim = 0;
        }
        break;
    case COMMOPT_DSRDTR:
        s.outxDsrFlow = (row.value & 1) != 0;
        // Both words put DTR into handshake mode.
        s.dtrControl = SerialSettings::DTR_HANDSHAKE;
        if (s.outxCtsFlow || s.outxDsrFlow)
            s.xonLim = s.xoffLim = 128;
        else
            s.xonLim = s.xoffLim = 0;
        break;
    default: break;
    }
}
} // namespace

int ParseCommOptionWords(const char* option, int& port, SerialSettings& settings)
{
    DefaultCommOption(port, settings);
    if (!option)
        return 0;
    const std::string text(option);
    std::size_t pos = 0;
    // In "COM2::9600" (10 characters) the words end at 4 and 10, the empty one at 5 is skipped,
    // and pos becomes 11, which ends the loop. After a trailing colon pos equals the length and
    // one last empty word is skipped.
    while (pos <= text.size()) {
        std::size_t end = text.find(':', pos);
        if (end == std::string::npos)
            end = text.size();
        if (end > pos) { // consecutive colons give no empty word
            const CommOptionKeywordRow* row = FindKeyword(text.substr(pos, end - pos));
            if (!row)
                return -1;
            ApplyKeyword(*row, port, settings);
        }
        pos = end + 1;
    }
    return 0;
}
