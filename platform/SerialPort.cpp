/*
 * Opens a terminal device node for exclusive use, turns a settings record into termios flags,
 * moves bytes without blocking and works out which node a COM number means. A port object exists
 * only after OpenNode has opened, checked and locked the descriptor; Apply then sets the line up,
 * with a custom rate coming last. Reads, writes and control calls share that one descriptor, and
 * TakeLineErrors compares the driver's counters with the copy kept from the ask before. The lookup
 * functions need no port: ComPortPath checks the node that ComPortMapping names, and the latter
 * falls back on the scan of ListSerialPorts.
 */
#include "platform/SerialPort.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/Paths.h"
#include "platform/Profile.h"

// Sets a baud rate that has no Bnnn constant (SerialBaud.cpp); false when the port refuses it.
bool SetSerialCustomBaud(int fd, unsigned baud);

namespace {
// The 0 for an unlisted rate equals B0, which termios takes as a request to hang up, so callers
// test for it before using the result as a speed.
speed_t StandardSpeed(DWORD baud)
{
    switch (baud) {
    case 110: return B110;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    default: return 0;
    }
}

std::string ErrorText(const char* what, const std::string& path, int error)
{
    return std::string(what) + " " + path + ": " + std::strerror(error);
}
} // namespace

DWORD SerialFailureFlag(int error)
{
    return error == EIO || error == ENXIO || error == ENODEV ? SERIAL_ERR_HANGUP : SERIAL_ERR_IO;
}

CSerialPort::CSerialPort(int fd, std::string path) : m_fd(fd), m_path(std::move(path))
{
    // Takes the starting counts, so errors the driver counted before this opening are not reported
    // by the first TakeLineErrors.
    m_countersSupported = ReadCounters(m_counters);
}

CSerialPort::~CSerialPort()
{
    ::ioctl(m_fd, TIOCNXCL);
    ::close(m_fd);
}

std::unique_ptr<CSerialPort> CSerialPort::OpenNode(const std::string& path, std::string& error)
{
    // O_NONBLOCK keeps the opening from waiting for a carrier and lets later reads and writes
    // return at once. O_NOCTTY keeps the port from becoming the controlling terminal, and
    // O_CLOEXEC keeps an executed program from inheriting the descriptor, and the lock with it.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = ErrorText("cannot open", path, errno);
        return nullptr;
    }
    if (!::isatty(fd)) {
        ::close(fd);
        error = path + " is not a serial port";
        return nullptr;
    }
    // No sharing. A program that holds the port keeps its lock on the node (the lock goes with the
    // descriptor, so it ends with it); the terminal's exclusive mode keeps out those that do not
    // lock (a port that another program holds in that mode already failed to open above, with
    // "Device or resource busy").
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first because close may change errno.
        const int lockError = errno;
        ::close(fd);
        error = lockError == EWOULDBLOCK ? path + " is in use by another program"
                                         : ErrorText("cannot lock", path, lockError);
        return nullptr;
    }
    if (::ioctl(fd, TIOCEXCL) != 0) {
        const int exclusiveError = errno;
        ::close(fd);
        error = ErrorText("cannot take exclusive use of", path, exclusiveError);
        return nullptr;
    }
    // From here the object owns the descriptor; the failure paths above close it themselves. The
    // constructor is private, so make_unique cannot call it.
    return std::unique_ptr<CSerialPort>(new CSerialPort(fd, path));
}

// Every refusal comes before the first change to `t`, so a failed call leaves it as it was. For
// example, 7 data bits, even parity and two stop bits end as CS7, PARENB and CSTOPB, with PARODD
// clear.
bool SerialSettingsToTermios(const SerialSettings& s, termios& t, std::string& error)
{
    if (s.stopBits == SerialSettings::STOP_ONE_AND_HALF) {
        error = "1.5 stop bits cannot be set on this system";
        return false;
    }
    if (s.stopBits != SerialSettings::STOP_ONE && s.stopBits != SerialSettings::STOP_TWO) {
        error = "bad stop-bit setting";
        return false;
    }
    if (s.outxDsrFlow || s.dtrControl == SerialSettings::DTR_HANDSHAKE) {
        error = "DSR/DTR flow control cannot be set on this system";
        return false;
    }
    tcflag_t size = 0;
    switch (s.byteSize) {
    case 5: size = CS5; break;
    case 6: size = CS6; break;
    case 7: size = CS7; break;
    case 8: size = CS8; break;
    default: error = "bad data-bit setting"; return false;
    }
    if (s.parity > SerialSettings::PARITY_EVEN) {
        error = "bad parity setting";
        return false;
    }
    ::cfmakeraw(&t);
    // The data size is a field of several bits, so it must be cleared before a new size is put in:
    // the CS8 that cfmakeraw leaves would otherwise still show through CS7.
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    t.c_cflag |= size | CLOCAL | CREAD;
    t.c_iflag &= ~(INPCK | IXON | IXOFF | IXANY);
    if (s.parity != SerialSettings::PARITY_NONE) {
        t.c_cflag |= PARENB;
        if (s.parity == SerialSettings::PARITY_ODD)
            t.c_cflag |= PARODD;
        // Without parityCheck the parity bit is still sent, but arriving characters are not
        // checked for it.
        if (s.parityCheck)
            t.c_iflag |= INPCK;
    }
    if (s.stopBits == SerialSettings::STOP_TWO)
        t.c_cflag |= CSTOPB;
    // CRTSCTS is one flag for both directions, so asking for either CTS or RTS flow control turns
    // on both.
    if (s.outxCtsFlow || s.rtsControl == SerialSettings::RTS_HANDSHAKE)
        t.c_cflag |= CRTSCTS;
    if (s.outX)
        t.c_iflag |= IXON;
    if (s.inX)
        t.c_iflag |= IXOFF;
    if (s.outX || s.inX) {
        t.c_cc[VSTART] = s.xonChar;
        t.c_cc[VSTOP] = s.xoffChar;
    }
    // Reads return at once with whatever has arrived.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    // A rate without a Bnnn constant is set afterwards through the kernel's own interface.
    const speed_t speed = StandardSpeed(s.baudRate);
    ::cfsetispeed(&t, speed ? speed : B38400);
    ::cfsetospeed(&t, speed ? speed : B38400);
    return true;
}

bool CSerialPort::Apply(const SerialSettings& s, std::string& error)
{
    // Starts from the port's present settings, so whatever the record does not cover keeps its
    // value.
    termios t {};
    if (::tcgetattr(m_fd, &t) != 0) {
        error = ErrorText("cannot read the settings of", m_path, errno);
        return false;
    }
    if (!SerialSettingsToTermios(s, t, error)) {
        error += " (" + m_path + ")";
        return false;
    }
    if (::tcsetattr(m_fd, TCSANOW, &t) != 0) {
        error = ErrorText("cannot set up", m_path, errno);
        return false;
    }
    // tcsetattr reports success when it could make any of the changes, so a standard rate is read
    // back. A rate such as 250000 has no constant here: the port stands at 38400 until
    // SetSerialCustomBaud sets it, which must come after tcsetattr or the rate would be
    // overwritten.
    const speed_t speed = StandardSpeed(s.baudRate);
    if (speed) {
        termios check {};
        if (::tcgetattr(m_fd, &check) != 0 || ::cfgetospeed(&check) != speed) {
            error = "the baud rate " + std::to_string(s.baudRate) + " is refused by " + m_path;
            return false;
        }
    } else if (!SetSerialCustomBaud(m_fd, s.baudRate)) {
        error = "the baud rate " + std::to_string(s.baudRate) + " is refused by " + m_path;
        return false;
    }
    return true;
}

long CSerialPort::ReadAvailable(unsigned char* buffer, unsigned size, int& error)
{
    error = 0;
    if (size == 0)
        return 0;
    const ssize_t n = ::read(m_fd, buffer, size);
    if (n > 0)
        return long(n);
    // "Try again" and an interrupted call only mean that no data came this time; they go on to the
    // hang-up check.
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        error = errno;
        return -1;
    }
    // Nothing there: tell a port that went away (hung up) from an idle line.
    pollfd p {m_fd, POLLIN, 0};
    // A zero time-out makes this a pure look at the state. Data that arrives after the read shows
    // as POLLIN alone and waits for the next call. EIO is a code that SerialFailureFlag reports as
    // a hang-up.
    if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) {
        error = EIO;
        return -1;
    }
    return 0;
}

long CSerialPort::WriteAvailable(const unsigned char* buffer, unsigned size, int& error)
{
    error = 0;
    if (size == 0)
        return 0;
    // The count may be less than `size`; the caller has to offer the rest again.
    const ssize_t n = ::write(m_fd, buffer, size);
    if (n >= 0)
        return long(n);
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
        return 0;
    error = errno;
    return -1;
}

bool CSerialPort::ReadCounters(int counters[5]) const
{
    serial_icounter_struct ic {};
    if (::ioctl(m_fd, TIOCGICOUNT, &ic) != 0)
        return false;
    // This order must match the `bits` array in TakeLineErrors, which pairs counters and flags by
    // index.
    counters[0] = ic.buf_overrun;
    counters[1] = ic.overrun;
    counters[2] = ic.parity;
    counters[3] = ic.frame;
    counters[4] = ic.brk;
    return true;
}

DWORD CSerialPort::TakeLineErrors()
{
    if (!m_countersSupported)
        return 0;
    int now[5] = {};
    if (!ReadCounters(now)) {
        m_countersSupported = false;
        return 0;
    }
    static const DWORD bits[5] = {SERIAL_ERR_RXOVER, SERIAL_ERR_OVERRUN, SERIAL_ERR_PARITY, SERIAL_ERR_FRAME,
                                  SERIAL_ERR_BREAK};
    DWORD flags = 0;
    // Any difference sets the flag, so several errors of one kind give one flag. Counts going from
    // 0,2,0,1,0 to 0,3,0,1,1 give overrun and break, 0x0012.
    for (int i = 0; i < 5; ++i)
        if (now[i] != m_counters[i])
            flags |= bits[i];
    std::copy(now, now + 5, m_counters);
    return flags;
}

void CSerialPort::SetDtr(bool on)
{
    // The set and clear requests touch only the lines named in the mask, so RTS keeps its state.
    int bits = TIOCM_DTR;
    ::ioctl(m_fd, on ? TIOCMBIS : TIOCMBIC, &bits);
}

bool CSerialPort::SetRts(bool on)
{
    int bits = TIOCM_RTS;
    return ::ioctl(m_fd, on ? TIOCMBIS : TIOCMBIC, &bits) == 0;
}

void CSerialPort::Purge()
{
    ::tcflush(m_fd, TCIOFLUSH);
}

namespace {
bool Exists(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

// "ttyUSB12" with prefix "ttyUSB" -> 12; -1 when the rest is not a number.
long NumberAfter(const std::string& name, const char* prefix)
{
    const std::size_t n = std::strlen(prefix);
    // Demands one to six digits, so the value stays within 999999 and cannot overflow.
    if (name.compare(0, n, prefix) != 0 || name.size() == n || name.size() > n + 6)
        return -1;
    long value = 0;
    for (std::size_t i = n; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9')
            return -1;
        // For "12" the value goes 0, 1, 12.
        value = value * 10 + (name[i] - '0');
    }
    return value;
}

// A ttyS port whose serial driver found a UART there (its type is not 0, "unknown").
bool HasUart(const std::string& sysClassTty, const std::string& name)
{
    // A missing or unreadable type file counts as no UART.
    std::ifstream in(sysClassTty + "/" + name + "/type");
    int type = 0;
    return in && (in >> type) && type != 0;
}
} // namespace

std::vector<std::string> ListSerialPorts(const std::string& sysClassTty, const std::string& devDir)
{
    // Pairs sort by number first, which puts ttyUSB2 before ttyUSB10; sorting by name would not.
    std::vector<std::pair<long, std::string>> groups[3];
    static const char* const prefixes[3] = {"ttyUSB", "ttyACM", "ttyS"};
    if (DIR* dir = ::opendir(sysClassTty.c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            for (int g = 0; g < 3; ++g) {
                const long number = NumberAfter(name, prefixes[g]);
                if (number < 0)
                    continue;
                if (g == 2 && !HasUart(sysClassTty, name))
                    break;
                groups[g].emplace_back(number, name);
                break;
            }
        }
        ::closedir(dir);
    }
    std::vector<std::string> ports;
    for (auto& group : groups) {
        std::sort(group.begin(), group.end());
        for (const auto& [number, name] : group) {
            const std::string path = devDir + "/" + name;
            // An entry without a device node is skipped, so it does not use up a COM number.
            if (Exists(path))
                ports.push_back(path);
        }
    }
    return ports;
}

std::string ComPortPath(int port)
{
    const std::string path = ComPortMapping(port);
    return Exists(path) ? path : std::string();
}

std::string ComPortMapping(int port)
{
    if (port < 1 || port > 9)
        return {};
    char key[8];
    std::snprintf(key, sizeof key, "COM%d", port);
    std::string path;
    const std::string variable = std::string("KES_") + key;
    // A variable that is set but empty counts as unset.
    if (const char* value = std::getenv(variable.c_str()); value && *value) {
        path = value;
    } else {
        const CString setting = ReadProfileString(GetSettingsFilePath(), "Link", key, "");
        if (!setting.IsEmpty()) {
            // Taken without checking that the node exists, so a configured port that is unplugged
            // does not silently become another one.
            path = setting.str();
        } else {
            // Counts through all ports present, whatever other COM numbers are mapped to: with
            // only ttyUSB0 and ttyACM0 there, COM2 is /dev/ttyACM0.
            const std::vector<std::string> ports = ListSerialPorts();
            if (std::size_t(port) <= ports.size())
                path = ports[std::size_t(port) - 1];
        }
    }
    return path;
}

// A driver that cannot tell also gives 0, so 0 alone does not prove that everything was sent.
unsigned CSerialPort::OutputQueue() const
{
    int queued = 0;
    if (::ioctl(m_fd, TIOCOUTQ, &queued) != 0 || queued < 0)
        return 0;
    return unsigned(queued);
}
