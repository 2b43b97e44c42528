// The real libusb-1.0 behind the ILibUsb seam. Its event descriptors are gathered into one epoll
// descriptor (kept up to date through the library's notifiers), so that a wait of the link layer can
// sleep on a single descriptor until the library has something to complete.
#include <sys/epoll.h>
#include <sys/time.h>
#include <unistd.h>

#include <vector>

#include "platform/libusb/LibUsbApi.h"

namespace {
// The device pointers here were made by GetDevices from the library's own pointers, so the cast
// back gives the same address; nothing is created or referenced.
libusb_device* Dev(LibUsbDevice* device)
{
    return reinterpret_cast<libusb_device*>(device);
}

// Undoes the cast made in Open. The two opaque types keep libusb's own types out of the callers'
// code.
libusb_device_handle* Handle(LibUsbHandle* handle)
{
    return reinterpret_cast<libusb_device_handle*>(handle);
}

// The library's record of one transfer, with room for the control set-up and answer.
struct TransferRecord {
    // Allocated by RecordOf and released by FreeTransfer; reused for every submission in between.
    libusb_transfer* transfer = nullptr;
    // Eight set-up bytes followed by the answer. The library reads and writes it while the
    // transfer is in flight, so it must not be resized then.
    std::vector<unsigned char> control;
};

// A transfer runs through three steps: Submit marks it busy, HandleEventsNow lets the library run
// its callbacks, and Completed stores the outcome and clears busy. Nothing completes unless
// somebody keeps calling HandleEventsNow. Init has to succeed before devices are listed or
// arrivals registered, because both use the context it makes.
class SystemLibUsbImpl : public ILibUsb {
public:
    ~SystemLibUsbImpl() override
    {
        // The hot-plug callback and the notifiers are taken off while the context still lives, so
        // libusb_exit can close its descriptors without calling back into this object.
        if (m_context) {
            DeregisterArrival();
            libusb_set_pollfd_notifiers(m_context, nullptr, nullptr, nullptr);
            libusb_exit(m_context);
        }
        // Closed last, and also when no context was ever made; -1 means there is nothing to close.
        if (m_epoll >= 0)
            ::close(m_epoll);
    }

    int Init() override
    {
        // A repeated call succeeds without making a second context. After a failed libusb_init the
        // context stays null, so a later call tries again.
        if (m_context)
            return LIBUSB_SUCCESS;
        libusb_context* context = nullptr;
        const int result = libusb_init(&context);
        if (result != LIBUSB_SUCCESS)
            return result;
        m_context = context;
        // Should this fail, m_epoll is negative: Added and Removed then do nothing and
        // EventDescriptor returns that negative value, while Init still succeeds.
        m_epoll = ::epoll_create1(EPOLL_CLOEXEC);
        // libusb_init has already opened descriptors by now, and the notifiers report only later
        // changes, so the existing ones are added by hand.
        if (const libusb_pollfd** fds = libusb_get_pollfds(m_context)) {
            for (int i = 0; fds[i]; ++i)
                Added(fds[i]->fd, fds[i]->events, this);
            libusb_free_pollfds(fds);
        }
        libusb_set_pollfd_notifiers(m_context, &Added, &Removed, this);
        return LIBUSB_SUCCESS;
    }

    int GetDevices(std::vector<LibUsbDevice*>& devices) override
    {
        devices.clear();
        libusb_device** list = nullptr;
        // A negative count is the library's error code and is returned as it is; `devices` is then
        // empty.
        const ssize_t count = libusb_get_device_list(m_context, &list);
        if (count < 0)
            return int(count);
        // Each device gets a reference of its own, because freeing the list below drops the one
        // that the list held. Without it the pointers could dangle. The caller gives the
        // references back through ReleaseDevices.
        for (ssize_t i = 0; i < count; ++i)
            devices.push_back(reinterpret_cast<LibUsbDevice*>(libusb_ref_device(list[i])));
        libusb_free_device_list(list, 1);
        return LIBUSB_SUCCESS;
    }

    // Drops the references that GetDevices took. Clearing the vector keeps a second call from
    // dropping them twice.
    void ReleaseDevices(std::vector<LibUsbDevice*>& devices) override
    {
        for (LibUsbDevice* device : devices)
            libusb_unref_device(Dev(device));
        devices.clear();
    }

    int GetIds(LibUsbDevice* device, std::uint16_t& vendor, std::uint16_t& product) override
    {
        libusb_device_descriptor descriptor {};
        const int result = libusb_get_device_descriptor(Dev(device), &descriptor);
        vendor = descriptor.idVendor;
        product = descriptor.idProduct;
        return result;
    }

    int GetBusNumber(LibUsbDevice* device) override { return libusb_get_bus_number(Dev(device)); }

    int GetPortNumbers(LibUsbDevice* device, std::vector<std::uint8_t>& ports) override
    {
        std::uint8_t numbers[8] = {};  // the USB tree is at most 7 ports deep
        // The ports come in order from the root hub down to the device. A count of 0 leaves
        // `ports` empty and still counts as success; a negative one is an error code.
        const int count = libusb_get_port_numbers(Dev(device), numbers, int(sizeof numbers));
        ports.clear();
        if (count < 0)
            return count;
        ports.assign(numbers, numbers + count);
        return LIBUSB_SUCCESS;
    }

    int GetActiveConfig(LibUsbDevice* device, std::vector<LibUsbInterfaceInfo>& interfaces) override
    {
        interfaces.clear();
        libusb_config_descriptor* config = nullptr;
        const int result = libusb_get_active_config_descriptor(Dev(device), &config);
        if (result != LIBUSB_SUCCESS)
            return result;
        for (int i = 0; i < config->bNumInterfaces; ++i) {
            const libusb_interface& interface = config->interface[i];
            if (interface.num_altsetting < 1)
                continue;
            // Only alternate setting 0 is described: it is the one in force by default, and this
            // class has no call that selects another.
            const libusb_interface_descriptor& setting = interface.altsetting[0];
            LibUsbInterfaceInfo info;
            info.number = setting.bInterfaceNumber;
            for (int e = 0; e < setting.bNumEndpoints; ++e) {
                const libusb_endpoint_descriptor& endpoint = setting.endpoint[e];
                // The values are copied, so `interfaces` stays valid after the descriptor is freed
                // below.
                info.endpoints.push_back(
                    {endpoint.bEndpointAddress, endpoint.bmAttributes, endpoint.wMaxPacketSize});
            }
            interfaces.push_back(std::move(info));
        }
        libusb_free_config_descriptor(config);
        return LIBUSB_SUCCESS;
    }

    // After a failure `handle` is null, since libusb_open fills its output only on success.
    int Open(LibUsbDevice* device, LibUsbHandle*& handle) override
    {
        libusb_device_handle* opened = nullptr;
        const int result = libusb_open(Dev(device), &opened);
        handle = reinterpret_cast<LibUsbHandle*>(opened);
        return result;
    }

    // No transfer may be in flight on the handle any more; LibUsbPort finishes its three transfers
    // before it closes.
    void Close(LibUsbHandle* handle) override { libusb_close(Handle(handle)); }

    // Not a plain success code: 1 means that a kernel driver is bound, 0 that none is, and a
    // negative value is an error.
    int KernelDriverActive(LibUsbHandle* handle, int interfaceNumber) override
    {
        return libusb_kernel_driver_active(Handle(handle), interfaceNumber);
    }
    int DetachKernelDriver(LibUsbHandle* handle, int interfaceNumber) override
    {
        return libusb_detach_kernel_driver(Handle(handle), interfaceNumber);
    }
    int AttachKernelDriver(LibUsbHandle* handle, int interfaceNumber) override
    {
        return libusb_attach_kernel_driver(Handle(handle), interfaceNumber);
    }
    int ClaimInterface(LibUsbHandle* handle, int interfaceNumber) override
    {
        return libusb_claim_interface(Handle(handle), interfaceNumber);
    }
    int ReleaseInterface(LibUsbHandle* handle, int interfaceNumber) override
    {
        return libusb_release_interface(Handle(handle), interfaceNumber);
    }
    // A blocking request to the device, unlike the submitted transfers.
    int ClearHalt(LibUsbHandle* handle, std::uint8_t endpoint) override
    {
        return libusb_clear_halt(Handle(handle), endpoint);
    }

    // `data` and `transfer` belong to the caller and must stay at their addresses until busy is
    // cleared: the library uses the first directly and Completed gets the second as its user data.
    // The timeout of 0 means no limit, so a transfer on a silent device ends only by
    // CancelTransfer.
    int SubmitBulk(LibUsbHandle* handle, std::uint8_t endpoint, unsigned char* data, int length,
                   LibUsbTransfer& transfer) override
    {
        // A transfer still in flight keeps its record and data untouched.
        if (transfer.busy)
            return LIBUSB_ERROR_BUSY;
        TransferRecord* record = RecordOf(transfer);
        if (!record)
            return LIBUSB_ERROR_NO_MEM;
        libusb_fill_bulk_transfer(record->transfer, Handle(handle), endpoint, data, length,
                                  &Completed, &transfer, 0);
        return Submit(transfer, *record);
    }

    int SubmitControlIn(LibUsbHandle* handle, std::uint8_t requestType, std::uint8_t request,
                        std::uint16_t value, std::uint16_t index, std::uint16_t length,
                        LibUsbTransfer& transfer) override
    {
        if (transfer.busy)
            return LIBUSB_ERROR_BUSY;
        TransferRecord* record = RecordOf(transfer);
        if (!record)
            return LIBUSB_ERROR_NO_MEM;
        // For GET_STATUS with a length of 2 this makes 8 + 2 = 10 bytes, with the answer starting
        // at offset 8. The assignment may move the buffer, which is why a busy transfer is refused
        // first.
        record->control.assign(LIBUSB_CONTROL_SETUP_SIZE + length, 0);
        // The set-up must be written before the transfer is filled in, because
        // libusb_fill_control_transfer reads the length back from it. The actual length reported
        // later counts the answer only, without the eight set-up bytes.
        libusb_fill_control_setup(record->control.data(), requestType, request, value, index, length);
        libusb_fill_control_transfer(record->transfer, Handle(handle), record->control.data(),
                                     &Completed, &transfer, 0);
        return Submit(transfer, *record);
    }

    // Only asks for the end. The transfer stays busy until HandleEventsNow has delivered its
    // completion, so the caller has to go on handling events before it frees or reuses anything.
    int CancelTransfer(LibUsbTransfer& transfer) override
    {
        auto* record = static_cast<TransferRecord*>(transfer.impl);
        if (!record || !transfer.busy)
            return LIBUSB_ERROR_NOT_FOUND;
        return libusb_cancel_transfer(record->transfer);
    }

    // A busy transfer is left alone, as the library still uses it. One that was never submitted
    // has no record, and nothing happens. With `impl` reset, a later submission would make a new
    // record.
    void FreeTransfer(LibUsbTransfer& transfer) override
    {
        auto* record = static_cast<TransferRecord*>(transfer.impl);
        if (!record || transfer.busy)
            return;
        libusb_free_transfer(record->transfer);
        delete record;
        transfer.impl = nullptr;
    }

    void HandleEventsNow() override
    {
        if (!m_context)
            return;
        // A zero timeout handles what is ready and returns at once; the waiting is done by the
        // caller on EventDescriptor.
        timeval now {0, 0};
        libusb_handle_events_timeout_completed(m_context, &now, nullptr);
    }

    // An epoll descriptor can itself be polled: it turns readable as soon as one of the library's
    // descriptors in it is ready.
    int EventDescriptor() override { return m_epoll; }

    bool HasHotplug() override { return libusb_has_capability(LIBUSB_CAP_HAS_HOTPLUG) != 0; }

    int RegisterArrival(void (*callback)(void*), void* argument) override
    {
        if (m_hotplugRegistered)
            return LIBUSB_ERROR_BUSY;
        // Stored before the registration, so that Arrived finds them however soon it runs.
        m_arrival = callback;
        m_arrivalArgument = argument;
        // Every device matches, so the receiver has to pick out its own. Without the enumerate
        // flag, devices already plugged in are not reported.
        const int result = libusb_hotplug_register_callback(
            m_context, LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED, libusb_hotplug_flag(0),
            LIBUSB_HOTPLUG_MATCH_ANY, LIBUSB_HOTPLUG_MATCH_ANY, LIBUSB_HOTPLUG_MATCH_ANY, &Arrived,
            this, &m_hotplug);
        m_hotplugRegistered = result == LIBUSB_SUCCESS;
        return result;
    }

    // Harmless without a registration, so the destructor can call it unconditionally.
    void DeregisterArrival() override
    {
        if (m_hotplugRegistered)
            libusb_hotplug_deregister_callback(m_context, m_hotplug);
        m_hotplugRegistered = false;
        m_arrival = nullptr;
        m_arrivalArgument = nullptr;
    }

    const char* ErrorName(int error) override { return libusb_error_name(error); }

private:
    // Makes the record at the first submission; null means that the library could not allocate a
    // transfer. The 0 is the number of isochronous packets, which bulk and control transfers do
    // not have.
    static TransferRecord* RecordOf(LibUsbTransfer& transfer)
    {
        if (!transfer.impl) {
            libusb_transfer* made = libusb_alloc_transfer(0);
            if (!made)
                return nullptr;
            transfer.impl = new TransferRecord {made, {}};
        }
        return static_cast<TransferRecord*>(transfer.impl);
    }

    static int Submit(LibUsbTransfer& transfer, TransferRecord& record)
    {
        transfer.actualLength = 0;
        // Set before submitting: were it set afterwards, a completion handled in between would be
        // overwritten and the transfer would look busy for ever. A refused submission gets no
        // callback, so the flag is taken back below.
        transfer.busy = true;
        const int result = libusb_submit_transfer(record.transfer);
        if (result != LIBUSB_SUCCESS)
            transfer.busy = false;
        return result;
    }

    static void LIBUSB_CALL Completed(libusb_transfer* done)
    {
        auto* transfer = static_cast<LibUsbTransfer*>(done->user_data);
        transfer->status = done->status;
        transfer->actualLength = done->actual_length;
        // Cleared last, so whoever sees the transfer no longer busy finds its status and length
        // already filled in.
        transfer->busy = false;
    }

    static int LIBUSB_CALL Arrived(libusb_context*, libusb_device*, libusb_hotplug_event, void* self)
    {
        // Passes on only that something arrived, not which device it was.
        auto* me = static_cast<SystemLibUsbImpl*>(self);
        if (me->m_arrival)
            me->m_arrival(me->m_arrivalArgument);
        return 0;  // stay registered
    }

    static void LIBUSB_CALL Added(int fd, short events, void* self)
    {
        auto* me = static_cast<SystemLibUsbImpl*>(self);
        if (me->m_epoll < 0)
            return;
        // poll(2) and epoll share the values of the read and write flags.
        epoll_event event {};
        // Errors and hang-ups need no flag, as epoll reports them anyway.
        event.events = std::uint32_t(events) & (EPOLLIN | EPOLLOUT);
        event.data.fd = fd;
        // Adding fails for a descriptor that is already in the set; its event mask is then
        // replaced instead.
        if (::epoll_ctl(me->m_epoll, EPOLL_CTL_ADD, fd, &event) != 0)
            ::epoll_ctl(me->m_epoll, EPOLL_CTL_MOD, fd, &event);
    }

    static void LIBUSB_CALL Removed(int fd, void* self)
    {
        auto* me = static_cast<SystemLibUsbImpl*>(self);
        if (me->m_epoll >= 0)
            ::epoll_ctl(me->m_epoll, EPOLL_CTL_DEL, fd, nullptr);
    }

    libusb_context* m_context = nullptr;
    int m_epoll = -1;
    // m_hotplug holds a valid handle only while this is true.
    bool m_hotplugRegistered = false;
    libusb_hotplug_callback_handle m_hotplug = 0;
    void (*m_arrival)(void*) = nullptr;
    void* m_arrivalArgument = nullptr;
};
} // namespace

ILibUsb& SystemLibUsb()
{
    // Made on the first call and destroyed at process exit, so all callers share one context and
    // one epoll descriptor.
    static SystemLibUsbImpl library;
    return library;
}
