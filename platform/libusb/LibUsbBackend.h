// The libusb backend of the USB layer: calculators are the USB devices whose vendor and product ids
// are listed in the setting UsbIds of section [Link] ("vvvv:pppp" pairs in hexadecimal, as lsusb
// shows them) and that have an interface with a bulk IN and a bulk OUT endpoint. Calculator 0 is the
// first of them in bus order; a calculator's path is "usb:" + bus + "-" + port chain (for example
// "usb:3-1.4"), which stays the same while it stays in the same socket.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/UsbEnum.h"
#include "platform/libusb/LibUsbApi.h"

struct UsbId {
    std::uint16_t vendor = 0;
    std::uint16_t product = 0;
    bool operator==(const UsbId&) const = default;
};

// The pairs of a UsbIds text: "vvvv:pppp" with one to four hexadecimal digits on each side,
// separated by ';', ',' or blanks. Anything else is left out and named in `rejected`.
std::vector<UsbId> ParseUsbIds(std::string_view text, std::vector<std::string>* rejected = nullptr);

// "usb:" + bus + "-" + the port chain joined by '.'.
std::string UsbDevicePath(int bus, const std::vector<std::uint8_t>& ports);

// The endpoints a calculator is talked to through: those of the first interface that has a bulk
// IN and a bulk OUT endpoint (the first of each).
struct UsbBulkPair {
    int interfaceNumber = 0;
    std::uint8_t in = 0;
    std::uint8_t out = 0;
    std::uint16_t inPacketSize = 0;
};
std::optional<UsbBulkPair> ChooseBulkPair(const std::vector<LibUsbInterfaceInfo>& interfaces);

// libusb's error codes and transfer statuses as system error codes (errno values), the codes that
// the link devices keep in their last error word.
unsigned long UsbErrnoOfError(int error);
unsigned long UsbErrnoOfStatus(int status);

class LibUsbBackend : public IUsbBackend {
public:
    // Without hot-plug the wait for a calculator looks this often.
    static constexpr std::uint32_t kPollIntervalMs = 250;
    // A calculator that has just arrived may be listed before the system gives the user access to
    // it: an opening refused for lack of access is tried again this often, for this long.
    static constexpr std::uint32_t kAccessRetryMs = 100;
    static constexpr std::uint32_t kAccessGraceMs = 1000;

    using IdsSource = std::function<std::string()>;
    using NoticeSink = std::function<void(const std::string&)>;
    // `ids` gives the text of the setting (by default [Link] UsbIds of the settings file); `notice`
    // tells the user why nothing is found (by default on the standard error).
    explicit LibUsbBackend(ILibUsb& library, IdsSource ids = {}, NoticeSink notice = {});
    ~LibUsbBackend() override;
    LibUsbBackend(const LibUsbBackend&) = delete;
    LibUsbBackend& operator=(const LibUsbBackend&) = delete;

    int Enumerate(int index, char* buffer, int size, DWORD& error) override;
    std::unique_ptr<CUsbPort> OpenPath(const char* path, DWORD& error) override;
    bool WaitForArrival(std::uint32_t ms) override;

    // What the user is told when no ids are set.
    static std::string NoIdsNotice();

private:
    struct Calculator {
        LibUsbDevice* device = nullptr;
        std::string path;
        int bus = 0;
        std::vector<std::uint8_t> ports;
        UsbBulkPair pair;
    };
    // The calculators on the buses now, in bus order (the devices referenced in `devices`).
    bool FindCalculators(std::vector<LibUsbDevice*>& devices, std::vector<Calculator>& found);
    std::vector<UsbId> ConfiguredIds();
    bool Ready();
    void Tell(const std::string& text);
    static void Arrived(void* self);

    ILibUsb& m_library;
    IdsSource m_ids;
    NoticeSink m_notice;
    bool m_ready = false;
    bool m_hotplug = false;
    bool m_arrived = false;
    bool m_idsMissing = false;
    bool m_noIdsTold = false;
    bool m_initFailureTold = false;
    std::string m_rejectedToldFor;
    std::uint32_t m_lastLook = 0;
};

// The backend over the real library (one per process).
LibUsbBackend& SystemLibUsbBackend();
