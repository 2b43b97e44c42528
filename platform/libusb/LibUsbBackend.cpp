/*
 * Finds calculators on the USB buses through libusb and opens them as ports. Enumerate and
 * OpenPath each list the buses afresh through FindCalculators, which keeps the devices that have a
 * configured id and a bulk endpoint pair, so a path from one call is looked up again in the next.
 * WaitForArrival paces these looks using state that FindCalculators leaves behind: the time of the
 * last look, the arrival flag and whether ids are missing. Device references last only for one
 * call, while an opened handle passes to the LibUsbPort.
 */
#include "platform/libusb/LibUsbBackend.h"

#include <poll.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/libusb/LibUsbPort.h"

namespace {
bool IsSeparator(char c)
{
    // The cast matters because isspace is undefined for negative char values, which bytes above
    // 127 can be.
    return c == ';' || c == ',' || std::isspace(static_cast<unsigned char>(c));
}

// One to four hexadecimal digits.
std::optional<std::uint16_t> HexId(std::string_view text)
{
    // Four digits at most keep the value within 16 bits, so the final cast loses nothing.
    if (text.empty() || text.size() > 4)
        return std::nullopt;
    unsigned value = 0;
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
        // For "1a2" the value goes 1, then 1*16+10 = 26, then 26*16+2 = 418.
        value = value * 16 + unsigned(std::isdigit(static_cast<unsigned char>(c))
                                          ? c - '0'
                                          : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
    }
    return std::uint16_t(value);
}

bool IsBulk(const LibUsbEndpointInfo& endpoint)
{
    return (endpoint.attributes & LIBUSB_TRANSFER_TYPE_MASK) == LIBUSB_TRANSFER_TYPE_BULK;
}

// Releases the devices of a listing at the end of a scope.
class DeviceRefs {
public:
    // Declare it before anything that holds pointers into the listing, so that the references are
    // dropped last, on early returns too.
    explicit DeviceRefs(ILibUsb& library) : m_library(library) {}
    ~DeviceRefs() { m_library.ReleaseDevices(devices); }
    DeviceRefs(const DeviceRefs&) = delete;
    DeviceRefs& operator=(const DeviceRefs&) = delete;
    std::vector<LibUsbDevice*> devices;

private:
    ILibUsb& m_library;
};
} // namespace

// Words are handled in order and duplicates dropped: "1:2, 0001:2;xyz" yields the single id 1:2
// and puts "xyz" into `rejected`. With a null `rejected` bad words are skipped silently.
std::vector<UsbId> ParseUsbIds(std::string_view text, std::vector<std::string>* rejected)
{
    std::vector<UsbId> ids;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (IsSeparator(text[pos])) {
            ++pos;
            continue;
        }
        std::size_t end = pos;
        while (end < text.size() && !IsSeparator(text[end]))
            ++end;
        const std::string_view word = text.substr(pos, end - pos);
        pos = end;
        const std::size_t colon = word.find(':');
        // The split is at the first colon, so "1:2:3" leaves "2:3" as the product, which HexId
        // refuses.
        const auto vendor = colon == std::string_view::npos ? std::nullopt : HexId(word.substr(0, colon));
        const auto product = colon == std::string_view::npos ? std::nullopt : HexId(word.substr(colon + 1));
        if (vendor && product) {
            const UsbId id {*vendor, *product};
            if (std::find(ids.begin(), ids.end(), id) == ids.end())
                ids.push_back(id);
        } else if (rejected) {
            rejected->emplace_back(word);
        }
    }
    return ids;
}

// Bus 1 with ports 2 and 4 gives "usb:1-2.4"; without ports it is just "usb:1". The path names a
// place on the bus, so a device plugged back into the same port gets the same path.
std::string UsbDevicePath(int bus, const std::vector<std::uint8_t>& ports)
{
    std::string path = "usb:" + std::to_string(bus);
    // Appended piece by piece: GCC's -Wrestrict takes the temporary of "-" + text for an overlap.
    for (std::size_t i = 0; i < ports.size(); ++i) {
        path += i == 0 ? '-' : '.';
        path += std::to_string(ports[i]);
    }
    return path;
}

// Both endpoints must come from one interface, since OpenPath claims only one. The first interface
// that has both directions wins, and the packet size kept is that of the IN endpoint.
std::optional<UsbBulkPair> ChooseBulkPair(const std::vector<LibUsbInterfaceInfo>& interfaces)
{
    for (const LibUsbInterfaceInfo& interface : interfaces) {
        const LibUsbEndpointInfo* in = nullptr;
        const LibUsbEndpointInfo* out = nullptr;
        for (const LibUsbEndpointInfo& endpoint : interface.endpoints) {
            if (!IsBulk(endpoint))
                continue;
            // The slot is a reference to one of the two pointers, so filling it sets `in` or
            // `out`; the first bulk endpoint of each direction stays.
            const LibUsbEndpointInfo*& slot = (endpoint.address & LIBUSB_ENDPOINT_IN) ? in : out;
            if (!slot)
                slot = &endpoint;
        }
        if (in && out)
            return UsbBulkPair {interface.number, in->address, out->address, in->maxPacketSize};
    }
    return std::nullopt;
}

unsigned long UsbErrnoOfError(int error)
{
    switch (error) {
    case LIBUSB_SUCCESS: return 0;
    case LIBUSB_ERROR_ACCESS: return EACCES;
    case LIBUSB_ERROR_NO_DEVICE: return ENODEV;
    case LIBUSB_ERROR_NOT_FOUND: return ENOENT;
    case LIBUSB_ERROR_BUSY: return EBUSY;
    case LIBUSB_ERROR_TIMEOUT: return ETIMEDOUT;
    case LIBUSB_ERROR_OVERFLOW: return EOVERFLOW;
    case LIBUSB_ERROR_PIPE: return EPIPE;
    case LIBUSB_ERROR_INTERRUPTED: return EINTR;
    case LIBUSB_ERROR_NO_MEM: return ENOMEM;
    case LIBUSB_ERROR_NOT_SUPPORTED: return ENOTSUP;
    case LIBUSB_ERROR_INVALID_PARAM: return EINVAL;
    default: return EIO;
    }
}

// Transfer statuses are numbered separately from libusb's error codes, so the two tables can't
// stand in for each other.
unsigned long UsbErrnoOfStatus(int status)
{
    switch (status) {
    case LIBUSB_TRANSFER_COMPLETED: return 0;
    case LIBUSB_TRANSFER_TIMED_OUT: return ETIMEDOUT;
    case LIBUSB_TRANSFER_CANCELLED: return ECANCELED;
    case LIBUSB_TRANSFER_STALL: return EPIPE;
    case LIBUSB_TRANSFER_NO_DEVICE: return ENODEV;
    case LIBUSB_TRANSFER_OVERFLOW: return EOVERFLOW;
    default: return EIO;
    }
}

LibUsbBackend::LibUsbBackend(ILibUsb& library, IdsSource ids, NoticeSink notice)
    : m_library(library), m_ids(std::move(ids)), m_notice(std::move(notice))
{
    // An empty function object would throw when called, so a missing source or sink gets a default
    // here.
    if (!m_ids)
        m_ids = [] { return CachedLinkSetting("UsbIds"); };
    if (!m_notice)
        m_notice = [](const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); };
}

LibUsbBackend::~LibUsbBackend()
{
    // The library holds `this` as the callback's argument, so the registration must not outlive
    // the object.
    if (m_hotplug)
        m_library.DeregisterArrival();
}

std::string LibUsbBackend::NoIdsNotice()
{
    return "No USB calculator is looked for: no ids are set. Add the calculator's vendor and "
           "product ids (lsusb lists them as \"ID vvvv:pppp\") to the setting UsbIds of section "
           "[Link] in " +
           GetSettingsFilePath().str() + ", for example UsbIds=vvvv:pppp (several separated by ';').";
}

void LibUsbBackend::Tell(const std::string& text)
{
    m_notice(text);
}

// Runs on every look, so a changed setting takes effect without a restart; the remembered text and
// flag keep the repeated looks from repeating the notices.
std::vector<UsbId> LibUsbBackend::ConfiguredIds()
{
    const std::string text = m_ids();
    std::vector<std::string> rejected;
    std::vector<UsbId> ids = ParseUsbIds(text, &rejected);
    // Each setting's bad pairs are told once.
    if (!rejected.empty() && text != m_rejectedToldFor) {
        m_rejectedToldFor = text;
        for (const std::string& word : rejected)
            Tell("The setting UsbIds of section [Link]: \"" + word +
                 "\" is not a vvvv:pppp pair of hexadecimal ids and is ignored.");
    }
    // WaitForArrival reads this flag: with no ids it polls, because a newly entered id causes no
    // USB event.
    m_idsMissing = ids.empty();
    if (m_idsMissing && !m_noIdsTold) {
        m_noIdsTold = true;
        Tell(NoIdsNotice());
    }
    return ids;
}

// A failed Init is tried again at the next look, but its message is given only once.
bool LibUsbBackend::Ready()
{
    if (m_ready)
        return true;
    const int result = m_library.Init();
    if (result != LIBUSB_SUCCESS) {
        if (!m_initFailureTold) {
            m_initFailureTold = true;
            Tell(std::string("USB devices cannot be listed: ") + m_library.ErrorName(result) + ".");
        }
        return false;
    }
    m_ready = true;
    // If the arrival callback can't be registered, the flag stays false and WaitForArrival falls
    // back to polling.
    m_hotplug = m_library.HasHotplug() &&
                m_library.RegisterArrival(&LibUsbBackend::Arrived, this) == LIBUSB_SUCCESS;
    return true;
}

void LibUsbBackend::Arrived(void* self)
{
    // This runs inside HandleEventsNow, so it only leaves a mark; the listing follows when the
    // caller enumerates again.
    static_cast<LibUsbBackend*>(self)->m_arrived = true;
}

// False means that no listing was made; true may still come with an empty `found`. The entries
// point at devices in `devices`, which the caller must keep referenced while using them.
bool LibUsbBackend::FindCalculators(std::vector<LibUsbDevice*>& devices, std::vector<Calculator>& found)
{
    found.clear();
    m_lastLook = GetTickCount();
    // Cleared before the listing, so that an arrival noted from here on still counts at the next
    // wait.
    m_arrived = false;
    const std::vector<UsbId> ids = ConfiguredIds();
    // Ids are checked first, so the library isn't initialised while none are configured.
    if (ids.empty() || !Ready())
        return false;
    if (m_library.GetDevices(devices) != LIBUSB_SUCCESS)
        return false;
    for (LibUsbDevice* device : devices) {
        UsbId id;
        if (m_library.GetIds(device, id.vendor, id.product) != LIBUSB_SUCCESS ||
            std::find(ids.begin(), ids.end(), id) == ids.end())
            continue;
        std::vector<LibUsbInterfaceInfo> interfaces;
        if (m_library.GetActiveConfig(device, interfaces) != LIBUSB_SUCCESS)
            continue;
        const std::optional<UsbBulkPair> pair = ChooseBulkPair(interfaces);
        if (!pair)
            continue;  // no bulk pair: not a calculator
        Calculator calculator;
        calculator.device = device;
        calculator.bus = m_library.GetBusNumber(device);
        if (m_library.GetPortNumbers(device, calculator.ports) != LIBUSB_SUCCESS)
            continue;
        calculator.path = UsbDevicePath(calculator.bus, calculator.ports);
        calculator.pair = *pair;
        found.push_back(std::move(calculator));
    }
    // Ports compare as numbers, not text: on one bus {2} comes before {2,1}, and that before {10}.
    // This keeps indices steady between calls while the same devices are plugged in.
    std::sort(found.begin(), found.end(), [](const Calculator& a, const Calculator& b) {
        return a.bus != b.bus ? a.bus < b.bus : a.ports < b.ports;
    });
    return true;
}

int LibUsbBackend::Enumerate(int index, char* buffer, int size, DWORD& error)
{
    error = 0;
    DeviceRefs refs(m_library);
    std::vector<Calculator> found;
    if (!FindCalculators(refs.devices, found) || index < 0 || std::size_t(index) >= found.size())
        return -1;
    const std::string& path = found[std::size_t(index)].path;
    // The terminating zero needs room too: the nine characters of "usb:1-2.4" need a size of at
    // least 10.
    if (!buffer || size <= 0 || path.size() >= std::size_t(size))
        return -1;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return index;
}

std::unique_ptr<CUsbPort> LibUsbBackend::OpenPath(const char* path, DWORD& error)
{
    // This code stands for a null path, a failed look and a path that no longer matches.
    error = DWORD(ENOENT);
    DeviceRefs refs(m_library);
    std::vector<Calculator> found;
    if (!path || !FindCalculators(refs.devices, found))
        return nullptr;
    const auto calculator = std::find_if(found.begin(), found.end(),
                                         [&](const Calculator& c) { return c.path == path; });
    if (calculator == found.end())
        return nullptr;
    LibUsbHandle* handle = nullptr;
    // Just after an arrival the user may not have access yet: that refusal is tried again a while.
    const std::uint32_t start = GetTickCount();
    int opened = m_library.Open(calculator->device, handle);
    // The unsigned difference survives a wrap of the tick count: from 0xFFFFFFF0 to 0x10 is 32 ms.
    // Only a refusal of access is retried; other errors end the loop at once.
    while (opened == LIBUSB_ERROR_ACCESS && std::uint32_t(GetTickCount() - start) < kAccessGraceMs) {
        Sleep(kAccessRetryMs);
        opened = m_library.Open(calculator->device, handle);
    }
    if (opened != LIBUSB_SUCCESS) {
        error = DWORD(UsbErrnoOfError(opened));
        return nullptr;
    }
    // A kernel driver bound to the interface gives way for as long as the port is open.
    const int interfaceNumber = calculator->pair.interfaceNumber;
    bool detached = false;
    if (m_library.KernelDriverActive(handle, interfaceNumber) == 1) {
        const int result = m_library.DetachKernelDriver(handle, interfaceNumber);
        // Not found means the driver has gone since the check. That is no failure, but `detached`
        // stays false, so nothing is attached again later.
        if (result != LIBUSB_SUCCESS && result != LIBUSB_ERROR_NOT_FOUND) {
            m_library.Close(handle);
            error = DWORD(UsbErrnoOfError(result));
            return nullptr;
        }
        detached = result == LIBUSB_SUCCESS;
    }
    // Another program that has claimed the interface keeps us out (busy).
    if (const int result = m_library.ClaimInterface(handle, interfaceNumber); result != LIBUSB_SUCCESS) {
        // Attaching needs the open handle, so it comes before Close.
        if (detached)
            m_library.AttachKernelDriver(handle, interfaceNumber);
        m_library.Close(handle);
        error = DWORD(UsbErrnoOfError(result));
        return nullptr;
    }
    error = 0;
    return std::make_unique<LibUsbPort>(m_library, handle, calculator->pair, detached);
}

bool LibUsbBackend::WaitForArrival(std::uint32_t ms)
{
    // With hot-plug the wait sleeps on the library's events and looks again when a device arrived;
    // otherwise (or while there is nothing to look for yet) it looks again every poll interval.
    if (m_ready && m_hotplug && !m_idsMissing) {
        WaitForEvents(m_library.EventDescriptor(), POLLIN, ms);
        m_library.HandleEventsNow();
        // The flag isn't cleared here, so the answer stays yes until FindCalculators has looked.
        return m_arrived;
    }
    WaitForEvents(-1, 0, ms);
    if (m_ready)
        m_library.HandleEventsNow();
    // Time counts from the last look, not from this call, so several short waits add up to one
    // poll interval.
    return std::uint32_t(GetTickCount() - m_lastLook) >= kPollIntervalMs;
}

LibUsbBackend& SystemLibUsbBackend()
{
    // Built on first use and kept until the program exits.
    static LibUsbBackend backend(SystemLibUsb());
    return backend;
}
