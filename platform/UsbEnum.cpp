#include "platform/UsbEnum.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/libusb/LibUsbBackend.h"

namespace {
// A calculator reached through a device node.
class NodeUsbPort : public CUsbPort {
public:
    explicit NodeUsbPort(int fd) : m_fd(fd), m_isTerminal(::isatty(fd) != 0) {}
    ~NodeUsbPort() override
    {
        // A terminal keeps its exclusive mode while anyone else still holds it open: give it up,
        // or the next opening (ours included) would be refused as busy.
        if (m_isTerminal)
            ::ioctl(m_fd, TIOCNXCL);
        ::close(m_fd);
    }

    int Descriptor() const override { return m_fd; }

    long ReadPacket(unsigned char* buffer, unsigned capacity, DWORD& error) override
    {
        error = 0;
        if (m_gone) {
            error = DWORD(ENODEV);
            return -1;
        }
        if (capacity > PACKET_SIZE)
            capacity = PACKET_SIZE;
        const ssize_t n = ::read(m_fd, buffer, capacity);
        if (n > 0)
            return long(n);
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            error = DWORD(errno);
            return -1;
        }
        // An empty device answers "try again" (a terminal in return-at-once mode reads 0 bytes);
        // the end of a device's data, or a hang-up that poll reports, is an unplugged calculator.
        if ((n == 0 && !m_isTerminal) || HungUp()) {
            m_gone = true;
            error = DWORD(ENODEV);
            return -1;
        }
        return 0;
    }

    bool WriteBlock(const unsigned char* buffer, unsigned size, DWORD& error) override
    {
        error = 0;
        unsigned done = 0;
        int idlePolls = 0;
        while (done < size) {
            const ssize_t n = ::write(m_fd, buffer + done, size - done);
            if (n > 0) {
                done += unsigned(n);
                idlePolls = 0;
                continue;
            }
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                error = DWORD(errno);
                return false;
            }
            // The device takes no more for now; a device that takes nothing for 10 s is gone.
            pollfd p {m_fd, POLLOUT, 0};
            if (::poll(&p, 1, 100) == 0 && ++idlePolls >= 100) {
                error = DWORD(ETIMEDOUT);
                return false;
            }
        }
        return true;
    }

    bool IoControl(DWORD, const void*, unsigned, void*, unsigned, DWORD& error) override
    {
        // A plain device node has no driver controls; the calls succeed while it is there.
        struct stat st {};
        if (m_gone || HungUp()) {
            m_gone = true;
            error = DWORD(ENODEV);
            return false;
        }
        if (::fstat(m_fd, &st) != 0) {
            error = DWORD(errno);
            return false;
        }
        error = 0;
        return true;
    }

private:
    bool HungUp() const
    {
        return (PendingEvents(m_fd, POLLIN) & (POLLHUP | POLLERR | POLLNVAL)) != 0;
    }

    int m_fd;
    bool m_isTerminal;
    bool m_gone = false;
};

class NodeUsbBackend : public IUsbBackend {
public:
    int Enumerate(int index, char* buffer, int size, DWORD& error) override
    {
        error = 0;
        const std::vector<std::string> nodes = ConfiguredUsbDevices();
        if (nodes.empty() && !m_noticeShown) {
            m_noticeShown = true;
            std::fprintf(stderr, "%s\n", UsbEnumNotice().c_str());
        }
        int found = 0;
        for (const std::string& node : nodes) {
            struct stat st {};
            if (::stat(node.c_str(), &st) != 0)
                continue; // not plugged in
            if (found++ != index)
                continue;
            if (!buffer || size <= 0 || node.size() >= std::size_t(size))
                return -1;
            std::memcpy(buffer, node.c_str(), node.size() + 1);
            return index;
        }
        return -1;
    }

    std::unique_ptr<CUsbPort> OpenPath(const char* path, DWORD& error) override
    {
        error = 0;
        // Only the configured nodes are opened.
        bool configured = false;
        for (const std::string& node : ConfiguredUsbDevices())
            configured = configured || (path && node == path);
        if (!configured) {
            error = DWORD(ENOENT);
            return nullptr;
        }
        const int fd = ::open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            error = DWORD(errno);
            return nullptr;
        }
        // No sharing: another program that holds the node keeps us out, and we keep it out.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || (::isatty(fd) && ::ioctl(fd, TIOCEXCL) != 0)) {
            error = DWORD(errno == EWOULDBLOCK ? EBUSY : errno);
            ::close(fd);
            return nullptr;
        }
        if (::isatty(fd)) {
            termios t {};
            if (::tcgetattr(fd, &t) == 0) {
                ::cfmakeraw(&t);
                t.c_cc[VMIN] = 0;
                t.c_cc[VTIME] = 0;
                ::tcsetattr(fd, TCSANOW, &t);
            }
        }
        return std::make_unique<NodeUsbPort>(fd);
    }

private:
    bool m_noticeShown = false;
};

NodeUsbBackend nodeBackend;

// The system's calculators: the device nodes when some are listed, else the libusb devices.
class SystemUsbBackend : public IUsbBackend {
public:
    int Enumerate(int index, char* buffer, int size, DWORD& error) override
    {
        return Current().Enumerate(index, buffer, size, error);
    }
    std::unique_ptr<CUsbPort> OpenPath(const char* path, DWORD& error) override
    {
        const bool libusbPath = path && std::strncmp(path, "usb:", 4) == 0;
        return (libusbPath ? static_cast<IUsbBackend&>(SystemLibUsbBackend()) : nodeBackend)
            .OpenPath(path, error);
    }
    bool WaitForArrival(std::uint32_t ms) override { return Current().WaitForArrival(ms); }

private:
    static IUsbBackend& Current()
    {
        if (!ConfiguredUsbDevices().empty())
            return nodeBackend;
        return SystemLibUsbBackend();
    }
};

SystemUsbBackend systemBackend;
IUsbBackend* currentBackend = &systemBackend;
} // namespace

bool IUsbBackend::WaitForArrival(std::uint32_t ms)
{
    WaitForEvents(-1, 0, ms);
    return true;
}

IUsbBackend& UsbBackend()
{
    return *currentBackend;
}

void SetUsbBackend(IUsbBackend* backend)
{
    currentBackend = backend ? backend : &systemBackend;
}

namespace {
std::vector<std::string> SplitNodeList(const std::string& list)
{
    std::vector<std::string> nodes;
    std::size_t pos = 0;
    while (pos <= list.size()) {
        std::size_t end = list.find(';', pos);
        if (end == std::string::npos)
            end = list.size();
        if (end > pos)
            nodes.push_back(list.substr(pos, end - pos));
        pos = end + 1;
    }
    return nodes;
}

// What the settings file looked like when its list was read: a replaced or rewritten file differs
// in one of these.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified {};
    bool operator==(const FileStamp& o) const
    {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
    }
};

FileStamp StampOf(const std::string& path)
{
    FileStamp stamp;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        stamp.exists = true;
        stamp.device = st.st_dev;
        stamp.inode = st.st_ino;
        stamp.size = st.st_size;
        stamp.modified = st.st_mtim;
    }
    return stamp;
}

struct SettingCache {
    std::string path;
    FileStamp stamp;
    std::string value;
};
std::map<std::string, SettingCache> linkSettings;
} // namespace

std::string CachedLinkSetting(const char* key)
{
    // The wait for a calculator asks on every pass: the file is read only when it changed.
    const std::string path = GetSettingsFilePath().str();
    const FileStamp stamp = StampOf(path);
    auto [entry, added] = linkSettings.try_emplace(key);
    SettingCache& cache = entry->second;
    if (added || cache.path != path || !(cache.stamp == stamp)) {
        cache.value = ReadProfileString(path.c_str(), "Link", key, "").str();
        cache.path = path;
        cache.stamp = stamp;
    }
    return cache.value;
}

std::vector<std::string> ConfiguredUsbDevices()
{
    if (const char* value = std::getenv("KES_USB_DEVICES"); value && *value)
        return SplitNodeList(value);
    return SplitNodeList(CachedLinkSetting("UsbDevices"));
}

std::string UsbEnumNotice()
{
    if (!ConfiguredUsbDevices().empty())
        return {};
    return "No USB calculator device is configured: list the calculator's device nodes in the "
           "environment variable KES_USB_DEVICES or in the setting UsbDevices of section [Link] "
           "(paths separated by ';').";
}
