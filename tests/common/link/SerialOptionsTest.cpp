/*
 * Turns option strings such as "COM3:9600" into a port number and a SerialSettings, and COM
 * numbers into terminal device nodes, and checks the results. Most parser tests call
 * ParseCommOptionWords, which looks at words alone; one goes through
 * CSerialDevice::ParseCommOption, which also requires the chosen port to be present. The port map
 * tests use a made-up sys and dev tree, or environment variables and settings that point at
 * PtyCalculator terminals. The environment and the settings file are shared by the whole process,
 * so what a test changes there has to be put back before the next one.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cctype>
#include <fstream>
#include <string>

#include "common/link/SerialDevice.h"
#include "common/link/SerialOptions.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/SerialPort.h"
#include "tests/support/PtyCalculator.h"
#include "tests/support/ScratchFolder.h"

namespace serial_options_test {

namespace {
// The settings field that a keyword of that kind sets.
int FieldOfKind(int kind, int port, const SerialSettings& s)
{
    // Flags widen to 0 or 1, so one comparison with the table's value serves all kinds. For the
    // two flow kinds a single flag is looked at; the fields that change along with it, such as inX
    // and the limits, are checked in QuotedStringsAndFlowWords.
    switch (kind) {
    case COMMOPT_PORT: return port;
    case COMMOPT_BAUD: return int(s.baudRate);
    case COMMOPT_PARITY: return s.parity;
    case COMMOPT_BYTESIZE: return s.byteSize;
    case COMMOPT_STOPBITS: return s.stopBits;
    case COMMOPT_XONXOFF: return s.outX;
    case COMMOPT_DSRDTR: return s.outxDsrFlow;
    default: return -1;
    }
}

// `s` with the fields that a keyword of that kind may set put back to the defaults.
SerialSettings WithoutKind(int kind, SerialSettings s, const SerialSettings& defaults)
{
    // The settings come in by value, so the caller's copy stays as parsed. A port keyword lands in
    // the default branch, because the port number is not part of SerialSettings.
    switch (kind) {
    case COMMOPT_BAUD: s.baudRate = defaults.baudRate; break;
    case COMMOPT_PARITY: s.parity = defaults.parity; break;
    case COMMOPT_BYTESIZE: s.byteSize = defaults.byteSize; break;
    case COMMOPT_STOPBITS: s.stopBits = defaults.stopBits; break;
    // These fields go to literal zeros, not to the values in defaults, so the later comparison
    // also demands that the defaults hold zeros here.
    case COMMOPT_XONXOFF:
        s.outX = s.inX = false;
        s.xonChar = s.xoffChar = 0;
        s.xonLim = s.xoffLim = 0;
        break;
    // CSON sets the limits and CSOFF changes dtrControl, so both belong to this kind. The limits
    // are shared with the XON/XOFF kind and are cleared in both branches.
    case COMMOPT_DSRDTR:
        s.outxDsrFlow = false;
        s.dtrControl = defaults.dtrControl;
        s.xonLim = s.xoffLim = 0;
        break;
    default: break;
    }
    return s;
}
} // namespace

// Walks the keyword table up to the row with a null keyword and parses each word twice, as the
// table spells it and in lower case.
TEST(SerialOptions, EveryKeywordSetsItsFieldInAnyLetterCase)
{
    int rows = 0;
    for (const CommOptionKeywordRow* row = CommOptionKeyword; row->keyword; ++row, ++rows) {
        for (bool lower : {false, true}) {
            std::string word = row->keyword;
            // The cast to unsigned char matters: std::tolower is undefined for negative values
            // other than EOF, and a plain char may be negative.
            if (lower)
                for (char& c : word)
                    c = char(std::tolower(static_cast<unsigned char>(c)));
            int port = 0;
            SerialSettings s;
            ASSERT_EQ(ParseCommOptionWords(word.c_str(), port, s), 0) << word;
            EXPECT_EQ(FieldOfKind(row->kind, port, s), row->value) << word;
            // A word sets nothing beyond what its kind is about.
            int defaultPort = 0;
            SerialSettings defaults;
            DefaultCommOption(defaultPort, defaults);
            // With the word's own fields put back, the rest must equal the defaults. A baud word
            // that also changed stopBits would still differ here and fail.
            EXPECT_EQ(WithoutKind(row->kind, s, defaults), defaults) << word;
            // The port started at 0, so finding the default here means that the parser filled it
            // in itself, without a port word in the string.
            if (row->kind != COMMOPT_PORT) {
                EXPECT_EQ(port, defaultPort) << word;
            }
        }
    }
    // The loop stops at the first null keyword, so a table cut short would pass unnoticed without
    // this count.
    EXPECT_EQ(rows, 36);
}

TEST(SerialOptions, DefaultsForNullEmptyAndColonsOnly)
{
    int port = 0;
    SerialSettings defaults;
    // A null string is not an error: it gives COM1, 9600 baud, 8 data bits, no parity and one stop
    // bit. The result then serves as the reference for the strings below.
    ASSERT_EQ(ParseCommOptionWords(nullptr, port, defaults), 0);
    EXPECT_EQ(port, 1);
    EXPECT_EQ(defaults.baudRate, 9600u);
    EXPECT_EQ(defaults.byteSize, 8);
    EXPECT_EQ(defaults.parity, SerialSettings::PARITY_NONE);
    EXPECT_EQ(defaults.stopBits, SerialSettings::STOP_ONE);
    EXPECT_TRUE(defaults.binary);
    EXPECT_TRUE(defaults.parityCheck);
    EXPECT_FALSE(defaults.outX || defaults.inX || defaults.outxDsrFlow || defaults.outxCtsFlow);
    EXPECT_EQ(defaults.dtrControl, SerialSettings::DTR_DISABLE);
    EXPECT_EQ(defaults.rtsControl, SerialSettings::RTS_DISABLE);
    // Colons with nothing between them make empty words, which are skipped and not rejected as
    // unknown.
    for (const char* text : {"", ":", ":::"}) {
        SerialSettings s;
        ASSERT_EQ(ParseCommOptionWords(text, port, s), 0) << text;
        EXPECT_EQ(port, 1);
        EXPECT_EQ(s, defaults) << text;
    }
}

TEST(SerialOptions, QuotedStringsAndFlowWords)
{
    int port = 0;
    SerialSettings s;
    // XON is more than a flag: it turns on both directions and sets both control characters and
    // both limits.
    ASSERT_EQ(ParseCommOptionWords("com3:19200:odd:bit7:stop2:xon", port, s), 0);
    EXPECT_EQ(port, 3);
    EXPECT_EQ(s.baudRate, 19200u);
    EXPECT_EQ(s.parity, 1);
    EXPECT_EQ(s.byteSize, 7);
    EXPECT_EQ(s.stopBits, 2);
    EXPECT_TRUE(s.outX);
    EXPECT_TRUE(s.inX);
    EXPECT_EQ(s.xonChar, 0x11);
    EXPECT_EQ(s.xoffChar, 0x13);
    EXPECT_EQ(s.xonLim, 128);
    EXPECT_EQ(s.xoffLim, 128);

    ASSERT_EQ(ParseCommOptionWords("COM1:38400:NONE:BIT8:STOP2", port, s), 0);
    EXPECT_EQ(port, 1);
    EXPECT_EQ(s.baudRate, 38400u);
    EXPECT_EQ(s.stopBits, 2);

    // XON then CSOFF: XON/XOFF stays on, the limits are cleared, DTR goes to handshake mode.
    ASSERT_EQ(ParseCommOptionWords("XON:CSOFF", port, s), 0);
    EXPECT_TRUE(s.outX && s.inX);
    // XON alone leaves 128 in both limits, so the zeros show that CSOFF was applied after it, in
    // the order of the string.
    EXPECT_EQ(s.xonLim, 0);
    EXPECT_EQ(s.xoffLim, 0);
    EXPECT_EQ(s.dtrControl, SerialSettings::DTR_HANDSHAKE);
    EXPECT_FALSE(s.outxDsrFlow);

    ASSERT_EQ(ParseCommOptionWords("CSOFF", port, s), 0);
    EXPECT_EQ(s.dtrControl, SerialSettings::DTR_HANDSHAKE);
    ASSERT_EQ(ParseCommOptionWords("CSON", port, s), 0);
    // CSON is the counterpart of CSOFF: it turns on DSR flow control and sets the limits, as XON
    // does.
    EXPECT_TRUE(s.outxDsrFlow);
    EXPECT_EQ(s.xonLim, 128);

    // Later words overwrite earlier ones; XOFF clears the XON settings.
    ASSERT_EQ(ParseCommOptionWords("COM2:9600:XON:19200:COM4:XOFF", port, s), 0);
    EXPECT_EQ(port, 4);
    EXPECT_EQ(s.baudRate, 19200u);
    EXPECT_FALSE(s.outX || s.inX);
    EXPECT_EQ(s.xonChar, 0);
    EXPECT_EQ(s.xonLim, 0);
}

TEST(SerialOptions, UnknownWordRejectsTheString)
{
    // Words take effect from left to right until one is unknown, and the outputs keep what was set
    // by then. "COM2:4800:BAD:ODD" returns -1 yet leaves port 2 and 4800 baud, so a caller must go
    // by the result before it uses them. Blanks are not trimmed: "COM1 " is an unknown word. 57600
    // is no keyword either, so the baud rate stays at the default 9600.
    struct Case {
        const char* text;
        int port;       // what the earlier words set
        DWORD baud;
    } cases[] = {
        {"COM10:9600", 1, 9600},
        {"COM2:4800:BAD:ODD", 2, 4800},
        {"COM1:57600", 1, 9600},
        {"COM1 :9600", 1, 9600},
        {"COM1:9600:STOP3", 1, 9600},
    };
    for (const Case& c : cases) {
        int port = 0;
        SerialSettings s;
        EXPECT_EQ(ParseCommOptionWords(c.text, port, s), -1) << c.text;
        EXPECT_EQ(port, c.port) << c.text;
        EXPECT_EQ(s.baudRate, c.baud) << c.text;
    }
}

TEST(SerialOptions, ValidatesTheChosenPortNotCom1)
{
    // The guard has to come before the calculator: it leaves the COM numbers unmapped, and the
    // calculator then claims COM3. Destruction runs in the reverse order, so the earlier mapping
    // returns last.
    ScopedComPorts unmapped;
    PtyCalculator calc(3); // only COM3 is present
    CSerialDevice device;
    int port = 0;
    SerialSettings s;
    EXPECT_EQ(device.ParseCommOption("COM3:9600", &port, &s), 0);
    EXPECT_EQ(device.ParseCommOption("COM1:9600", &port, &s), -1);
    EXPECT_EQ(device.ParseCommOption("COM2", &port, &s), -1);
    // An empty string chooses COM1, which is checked; a null string is not checked.
    EXPECT_EQ(device.ParseCommOption("", &port, &s), -1);
    // COM1 is absent here, yet null succeeds with port 1: the defaults are handed out without
    // looking for the port.
    EXPECT_EQ(device.ParseCommOption(nullptr, &port, &s), 0);
    EXPECT_EQ(port, 1);
    // A present port does not rescue the string: COM10 is an unknown word, so parsing fails.
    EXPECT_EQ(device.ParseCommOption("COM3:COM10", &port, &s), -1);
}

// ListSerialPorts takes both root folders as arguments, so the test can feed it a tree of its own
// and does not depend on the machine's ports.
TEST(SerialPortMap, ListsRealPortsInOrder)
{
    ScratchFolder scratch;
    const std::string root = scratch.Path().str();
    const std::string sys = root + "sys", dev = root + "dev";
    ::mkdir(sys.c_str(), 0700);
    ::mkdir(dev.c_str(), 0700);
    // Makes a device folder under sys, with a type file if one is given, and an entry under dev if
    // asked. The dev entries are plain empty files, so being listed depends on the name existing
    // there, not on its being a character device.
    auto node = [&](const std::string& name, const char* type, bool inDev) {
        ::mkdir((sys + "/" + name).c_str(), 0700);
        if (type)
            std::ofstream(sys + "/" + name + "/type") << type << "\n";
        if (inDev)
            std::ofstream(dev + "/" + name) << "";
    };
    node("ttyS1", "0", true);   // placeholder port of the serial driver
    node("ttyS0", "4", true);   // a real UART
    node("ttyS12", "4", true);
    node("ttyUSB10", nullptr, true);
    node("ttyUSB2", nullptr, true);
    node("ttyACM0", nullptr, true);
    node("ttyUSB3", nullptr, false); // gone from /dev
    node("tty0", nullptr, true);
    node("console", nullptr, true);
    node("ttyUSBx", nullptr, true);
    // USB adapters come first, then ACM, then built-in ports. Inside a group the number counts,
    // not the text: 2 stands before 10. Left out are ttyS1 for its type 0, ttyUSB3 for its missing
    // dev entry, and tty0, console and ttyUSBx for their names.
    const std::vector<std::string> expected = {dev + "/ttyUSB2", dev + "/ttyUSB10", dev + "/ttyACM0",
                                               dev + "/ttyS0", dev + "/ttyS12"};
    EXPECT_EQ(ListSerialPorts(sys, dev), expected);
    EXPECT_TRUE(ListSerialPorts(root + "missing", dev).empty());
}

TEST(SerialPortMap, EnvironmentMapsOnlyExistingNodes)
{
    ScopedComPorts unmapped;
    EXPECT_EQ(ComPortPath(1), "");
    // 0 and 10 lie outside COM1 to COM9 and give an empty path, just as an unmapped port does.
    EXPECT_EQ(ComPortPath(0), "");
    EXPECT_EQ(ComPortPath(10), "");
    PtyCalculator calc(5);
    EXPECT_EQ(ComPortPath(5), calc.TerminalPath());
}

TEST(SerialPortMap, SettingMapsAPortAndTheEnvironmentComesFirst)
{
    ScopedComPorts unmapped; // puts KES_COM1..9 back when it goes
    // The two calculators take COM6 and COM7, which leaves COM4 free and gives two existing paths
    // that can be told apart.
    PtyCalculator first(6), second(7);
    const std::string settings = GetSettingsFilePath().str();
    ::unsetenv("KES_COM4");
    // The variable decides as soon as it holds text, even when its node does not exist: the last
    // row gives an empty path and does not fall back to the valid setting. An empty variable
    // counts as unset and lets the setting through.
    struct Case {
        const char* variable;  // null: unset
        const char* setting;   // null: no setting
        std::string expected;
    } cases[] = {
        {nullptr, first.TerminalPath().c_str(), first.TerminalPath()},
        {"", first.TerminalPath().c_str(), first.TerminalPath()},  // empty: not set
        {second.TerminalPath().c_str(), first.TerminalPath().c_str(), second.TerminalPath()},
        {second.TerminalPath().c_str(), nullptr, second.TerminalPath()},
        {nullptr, "/nonexistent/kes-port", ""},
        {"/nonexistent/kes-port", first.TerminalPath().c_str(), ""},
    };
    for (const Case& c : cases) {
        if (c.variable)
            ::setenv("KES_COM4", c.variable, 1);
        else
            ::unsetenv("KES_COM4");
        ASSERT_TRUE(WriteProfileString(settings.c_str(), "Link", "COM4", c.setting));
        EXPECT_EQ(ComPortPath(4), c.expected)
            << (c.variable ? c.variable : "(unset)") << " / " << (c.setting ? c.setting : "(none)");
    }
    // A null value removes the key, so COM4 has no mapping in the settings file for tests that run
    // later.
    ASSERT_TRUE(WriteProfileString(settings.c_str(), "Link", "COM4", nullptr));
}

}  // namespace serial_options_test
