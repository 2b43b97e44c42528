// A serial port on a POSIX system: a termios device node set up from the serial settings record,
// read and written without blocking. COM1 to COM9 map to device nodes: a setting or an environment
// variable can map each COMn to a path; otherwise COMn is the n-th serial port that is really present.
#pragma once
#include <termios.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/DeviceHandle.h"
#include "platform/SerialSettings.h"
#include "platform/Types.h"

// Line error flags of TakeLineErrors and of the serial device's last error word.
enum : DWORD {
    SERIAL_ERR_RXOVER = 0x0001,   // the input buffer overflowed
    SERIAL_ERR_OVERRUN = 0x0002,  // the hardware lost a character
    SERIAL_ERR_PARITY = 0x0004,
    SERIAL_ERR_FRAME = 0x0008,
    SERIAL_ERR_BREAK = 0x0010,
    SERIAL_ERR_IO = 0x0400,       // a read or write of the node failed for another reason
    SERIAL_ERR_HANGUP = 0x0800,   // the other end closed the line, or the port went away
};

// The flag of a failed read or write of the node with the system's code `error`: a line that
// hung up (or a port that went away) fails with EIO, ENXIO or ENODEV.
DWORD SerialFailureFlag(int error);

class CSerialPort : public CDeviceHandle {
public:
    // Opens the node for reading and writing, ours alone: an exclusive lock on the node (another
    // program that holds one keeps us out, and ours keeps it out) and the terminal's exclusive mode.
    // Null with `error` set when it cannot.
    static std::unique_ptr<CSerialPort> OpenNode(const std::string& path, std::string& error);
    ~CSerialPort() override;

    // Sets the line up from `settings` (raw bytes, return-at-once reads). False, with `error` set,
    // for settings that this system cannot give the line: 1.5 stop bits, DSR/DTR flow control, a baud
    // rate the port refuses.
    bool Apply(const SerialSettings& settings, std::string& error);
    // Reads what has arrived, never waiting: the count (0 when nothing is there), or -1 when the read
    // failed (`error` gets the system's code).
    long ReadAvailable(unsigned char* buffer, unsigned size, int& error);
    // Writes what the port takes now of the block, never waiting: the count (0 when it takes
    // nothing now), or -1 when the write failed (`error` gets the system's code).
    long WriteAvailable(const unsigned char* buffer, unsigned size, int& error);
    // The line errors counted since the last call (SERIAL_ERR_* flags); always 0 on a port without
    // error counters (a pseudo-terminal, some USB adapters), which is asked only once.
    DWORD TakeLineErrors();
    // Whether the port counts its line errors.
    bool HasErrorCounters() const { return m_countersSupported; }
    // Bytes written but not yet sent by the port.
    unsigned OutputQueue() const;
    void SetDtr(bool on);
    // False when the port has no such line (a pseudo-terminal) or refuses it.
    bool SetRts(bool on);
    // Drops whatever waits in the input and output queues.
    void Purge();
    int Descriptor() const override { return m_fd; }
    const std::string& Path() const { return m_path; }

private:
    CSerialPort(int fd, std::string path);
    bool ReadCounters(int counters[5]) const;

    int m_fd;
    std::string m_path;
    int m_counters[5] = {};  // the counters at the last ask
    // Cleared for good by the first failed ask: a device without counters would otherwise cost a
    // failing system call on every pass of every wait.
    bool m_countersSupported = false;
};

// Fills `t` (a port's current settings) from `settings`: raw bytes, reads that return at once. A rate
// without a Bnnn constant is left at 38400 here (the port sets it through termios2). False, with
// `error` set, for what termios cannot express: 1.5 stop bits, DSR/DTR flow control.
bool SerialSettingsToTermios(const SerialSettings& settings, termios& t, std::string& error);

// The device node of COMn (1 to 9): the environment variable KES_COMn, else the setting "COMn" of
// section "Link" in the settings file, else the n-th serial port present. Empty when COMn maps to
// nothing or the node is missing.
std::string ComPortPath(int port);
// The path COMn maps to by the same rules, whether or not a node is there; empty when nothing maps
// to it.
std::string ComPortMapping(int port);

// The serial ports present, in order: ttyUSB*, ttyACM*, then the ttyS* ports backed by a real UART
// (the placeholder ttyS ports of the serial driver are left out). `sysClassTty` is the sysfs tty
// class folder, `devDir` the device folder; both can be moved for tests.
std::vector<std::string> ListSerialPorts(const std::string& sysClassTty = "/sys/class/tty",
                                         const std::string& devDir = "/dev");
