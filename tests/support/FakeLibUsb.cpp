/*
 * Plays the part of libusb for tests by keeping its own Device records and casting their addresses
 * to the opaque device and handle pointers the caller sees. Submitted transfers are checked,
 * marked busy and queued in m_pending; nothing finishes until HandleEventsNow takes the queue and
 * Complete decides each outcome from the device's hooks, flags and queued packets. Cancelling only
 * marks an entry, so it too needs a later round to end. Counters for listed references, open
 * handles and live transfers let a test check that what was taken is given back.
 */
#include "tests/support/FakeLibUsb.h"

#include <algorithm>
#include <cstring>

std::vector<LibUsbInterfaceInfo> FakeLibUsb::BulkInterface(std::uint8_t number, std::uint8_t in,
                                                           std::uint8_t out, std::uint16_t packetSize)
{
    LibUsbInterfaceInfo interface;
    interface.number = number;
    interface.endpoints = {{in, LIBUSB_TRANSFER_TYPE_BULK, packetSize},
                           {out, LIBUSB_TRANSFER_TYPE_BULK, packetSize}};
    return {interface};
}

FakeLibUsb::Device& FakeLibUsb::AddDevice()
{
    // A deque keeps references to its elements valid when it grows at the end, so the pointers and
    // handles made from earlier devices survive adding more.
    return m_devices.emplace_back();
}

void FakeLibUsb::Arrive(Device& device)
{
    device.present = true;
    // The flag stays set until a round finds a callback registered, so an arrival announced before
    // RegisterArrival is delivered afterwards.
    m_arrivalDue = true;
}

int FakeLibUsb::Init()
{
    ++initCalls;
    return initResult;
}

int FakeLibUsb::GetDevices(std::vector<LibUsbDevice*>& devices)
{
    ++listings;
    devices.clear();
    for (Device& device : m_devices) {
        // A listed hook decides alone, whatever present says. Each device handed out adds one
        // reference, to be given back through ReleaseDevices.
        if (device.listed ? device.listed() : device.present) {
            devices.push_back(reinterpret_cast<LibUsbDevice*>(&device));
            ++m_refs;
        }
    }
    return LIBUSB_SUCCESS;
}

void FakeLibUsb::ReleaseDevices(std::vector<LibUsbDevice*>& devices)
{
    // The number of references dropped is the size of the list, so it must come back with the
    // entries GetDevices put in. Clearing it makes a second call subtract 0.
    m_refs -= int(devices.size());
    devices.clear();
}

int FakeLibUsb::GetIds(LibUsbDevice* device, std::uint16_t& vendor, std::uint16_t& product)
{
    vendor = DeviceOf(device).vendor;
    product = DeviceOf(device).product;
    return LIBUSB_SUCCESS;
}

int FakeLibUsb::GetBusNumber(LibUsbDevice* device)
{
    return DeviceOf(device).bus;
}

int FakeLibUsb::GetPortNumbers(LibUsbDevice* device, std::vector<std::uint8_t>& ports)
{
    ports = DeviceOf(device).ports;
    return LIBUSB_SUCCESS;
}

int FakeLibUsb::GetActiveConfig(LibUsbDevice* device, std::vector<LibUsbInterfaceInfo>& interfaces)
{
    interfaces = DeviceOf(device).interfaces;
    return LIBUSB_SUCCESS;
}

int FakeLibUsb::Open(LibUsbDevice* device, LibUsbHandle*& handle)
{
    Device& d = DeviceOf(device);
    handle = nullptr;
    // The open hook overrides both fields. Without it, an unplugged device gives "no device" even
    // when openResult holds another error, and a failure leaves the handle null and the counters
    // untouched.
    const int result = d.open ? d.open() : (d.present ? d.openResult : LIBUSB_ERROR_NO_DEVICE);
    if (result != LIBUSB_SUCCESS)
        return result;
    ++d.opens;
    ++m_openHandles;
    // The handle is the device's own address, so opening one device twice gives equal handles;
    // only the counters tell the opens apart.
    handle = reinterpret_cast<LibUsbHandle*>(&d);
    return LIBUSB_SUCCESS;
}

void FakeLibUsb::Close(LibUsbHandle* handle)
{
    Device& d = DeviceOf(handle);
    ++d.closes;
    --m_openHandles;
    // The hook runs after the counters change, so it already sees this close counted.
    if (d.close)
        d.close();
}

int FakeLibUsb::KernelDriverActive(LibUsbHandle* handle, int)
{
    return DeviceOf(handle).kernelDriver ? 1 : 0;
}

int FakeLibUsb::DetachKernelDriver(LibUsbHandle* handle, int)
{
    Device& d = DeviceOf(handle);
    // With no driver bound the call fails and is not counted, so detaches holds only real changes
    // from bound to unbound.
    if (!d.kernelDriver)
        return LIBUSB_ERROR_NOT_FOUND;
    d.kernelDriver = false;
    ++d.detaches;
    return LIBUSB_SUCCESS;
}

int FakeLibUsb::AttachKernelDriver(LibUsbHandle* handle, int)
{
    Device& d = DeviceOf(handle);
    d.kernelDriver = true;
    ++d.attaches;
    return LIBUSB_SUCCESS;
}

int FakeLibUsb::ClaimInterface(LibUsbHandle* handle, int interfaceNumber)
{
    Device& d = DeviceOf(handle);
    // A refused claim leaves claimedInterface as it was.
    if (d.claimResult != LIBUSB_SUCCESS)
        return d.claimResult;
    d.claimedInterface = interfaceNumber;
    return LIBUSB_SUCCESS;
}

int FakeLibUsb::ReleaseInterface(LibUsbHandle* handle, int)
{
    // The interface number is ignored: one field holds the claim, and -1 means none.
    DeviceOf(handle).claimedInterface = -1;
    return LIBUSB_SUCCESS;
}

int FakeLibUsb::ClearHalt(LibUsbHandle* handle, std::uint8_t endpoint)
{
    DeviceOf(handle).clearedHalts.push_back(endpoint);
    return LIBUSB_SUCCESS;
}

int FakeLibUsb::Submit(Pending pending)
{
    LibUsbTransfer& transfer = *pending.transfer;
    // A transfer can be queued once at a time; busy is cleared when a round completes it.
    if (transfer.busy)
        return LIBUSB_ERROR_BUSY;
    // A read hook keeps submissions of every kind open on an unplugged device, and the outcome is
    // then left to Complete.
    if (!pending.device->present && !pending.device->read)
        return LIBUSB_ERROR_NO_DEVICE;
    // Counted on the first submission only: a resubmitted transfer keeps its mark until
    // FreeTransfer clears it, so LiveTransfers counts transfers and not submissions.
    if (!transfer.impl) {
        transfer.impl = this;  // the fake's record is only a mark that must be freed
        ++m_liveTransfers;
    }
    transfer.busy = true;
    // Reset here because Complete sets a length only on success; a failed transfer would otherwise
    // still show the bytes of its previous use.
    transfer.actualLength = 0;
    m_pending.push_back(pending);
    return LIBUSB_SUCCESS;
}

int FakeLibUsb::SubmitBulk(LibUsbHandle* handle, std::uint8_t endpoint, unsigned char* data,
                           int length, LibUsbTransfer& transfer)
{
    Device& d = DeviceOf(handle);
    // The top bit of the address gives the direction: 0x81 & 0x80 is non-zero, so IN; 0x02 & 0x80
    // is 0, so OUT.
    const bool in = (endpoint & LIBUSB_ENDPOINT_IN) != 0;
    const int result = Submit({&transfer, &d, in ? Pending::In : Pending::Out, data, length});
    // Refused submissions leave no trace in the recorded endpoints and lengths.
    if (result == LIBUSB_SUCCESS) {
        d.endpoints.push_back(endpoint);
        if (in)
            d.inLengths.push_back(length);
    }
    return result;
}

int FakeLibUsb::SubmitControlIn(LibUsbHandle* handle, std::uint8_t requestType, std::uint8_t request,
                                std::uint16_t, std::uint16_t, std::uint16_t length,
                                LibUsbTransfer& transfer)
{
    Device& d = DeviceOf(handle);
    // Only the device's GET_STATUS is known here.
    if (requestType != LIBUSB_ENDPOINT_IN || request != LIBUSB_REQUEST_GET_STATUS || length != 2)
        return LIBUSB_ERROR_INVALID_PARAM;
    // The data pointer is null because Complete reports only a status and a length for control
    // transfers and never touches the buffer.
    return Submit({&transfer, &d, Pending::Control, nullptr, length});
}

int FakeLibUsb::CancelTransfer(LibUsbTransfer& transfer)
{
    for (Pending& pending : m_pending) {
        if (pending.transfer == &transfer) {
            // The transfer stays busy and queued; Complete acts on the mark in a later round.
            pending.cancelled = true;
            return LIBUSB_SUCCESS;
        }
    }
    return LIBUSB_ERROR_NOT_FOUND;
}

void FakeLibUsb::FreeTransfer(LibUsbTransfer& transfer)
{
    // A busy transfer is left alone, since m_pending still points to it; it has to complete before
    // it can be freed.
    if (transfer.impl && !transfer.busy) {
        transfer.impl = nullptr;
        --m_liveTransfers;
    }
}

bool FakeLibUsb::Complete(Pending& pending)
{
    LibUsbTransfer& transfer = *pending.transfer;
    Device& d = *pending.device;
    // Completed is the starting point, and the branches below overwrite it only for another
    // outcome. The OUT case relies on this when no status is queued.
    transfer.status = LIBUSB_TRANSFER_COMPLETED;
    // Checked before the device's behaviour, so a cancelled IN transfer leaves the queued packets
    // for the next one. With endCancelled false the mark has no effect.
    if (pending.cancelled && d.endCancelled) {
        if (pending.kind == Pending::Out)
            ++d.cancelledWrites;
        transfer.status = LIBUSB_TRANSFER_CANCELLED;
        return true;
    }
    switch (pending.kind) {
    case Pending::In: {
        if (d.read) {
            int status = LIBUSB_TRANSFER_COMPLETED;
            // The hook's result has three meanings: 0 keeps the transfer pending, a negative value
            // ends it with the status the hook set, and a positive one is the number of bytes it
            // wrote.
            const long n = d.read(pending.data, unsigned(pending.length), status);
            if (n == 0)
                return false;
            if (n < 0)
                transfer.status = status;
            else
                transfer.actualLength = int(n);
            return true;
        }
        if (!d.present) {
            transfer.status = LIBUSB_TRANSFER_NO_DEVICE;
            return true;
        }
        if (d.in.empty())
            return false;
        InPacket packet = std::move(d.in.front());
        // The packet is used up whatever its outcome. A 64-byte packet meeting a 32-byte transfer
        // ends as an overflow, copies nothing and is not offered again.
        d.in.pop_front();
        if (packet.status != LIBUSB_TRANSFER_COMPLETED) {
            transfer.status = packet.status;
        } else if (packet.data.size() > std::size_t(pending.length)) {
            transfer.status = LIBUSB_TRANSFER_OVERFLOW;  // a packet larger than the transfer
        } else {
            std::copy(packet.data.begin(), packet.data.end(), pending.data);
            transfer.actualLength = int(packet.data.size());
        }
        return true;
    }
    case Pending::Out: {
        // The order gives the priority: the hook, then the unplug, then held writes, then one
        // queued status per transfer.
        if (d.write) {
            transfer.status = d.write(pending.data, unsigned(pending.length));
        } else if (!d.present) {
            transfer.status = LIBUSB_TRANSFER_NO_DEVICE;
        } else if (d.holdWrites) {
            return false;
        } else if (!d.outStatuses.empty()) {
            transfer.status = d.outStatuses.front();
            d.outStatuses.pop_front();
        }
        // Only completed writes reach written and writeSizes, so a stalled or refused one leaves
        // the recorded traffic unchanged.
        if (transfer.status == LIBUSB_TRANSFER_COMPLETED) {
            d.written.insert(d.written.end(), pending.data, pending.data + pending.length);
            d.writeSizes.push_back(unsigned(pending.length));
            transfer.actualLength = pending.length;
        }
        return true;
    }
    case Pending::Control:
        // Only a present device without a hook can leave the request unanswered; an unplugged one
        // goes on to end with "no device".
        if (!d.control && d.present && !d.answerControl)
            return false;
        ++d.statusRequests;
        transfer.status = d.control ? d.control()
                                    : (d.present ? d.controlStatus : LIBUSB_TRANSFER_NO_DEVICE);
        if (transfer.status == LIBUSB_TRANSFER_COMPLETED)
            transfer.actualLength = pending.length;
        return true;
    }
    return false;
}

void FakeLibUsb::HandleEventsNow()
{
    ++eventRounds;
    if (m_arrivalDue && m_arrival) {
        // Cleared before the call, so an Arrive made inside the callback is kept for the next
        // round.
        m_arrivalDue = false;
        m_arrival(m_arrivalArgument);
    }
    // Transfers submitted by a completion wait for the next round.
    std::vector<Pending> round;
    // Hooks run by Complete may submit again, which appends to m_pending. Walking a separate
    // vector keeps that from disturbing the loop; entries not yet finished are put back.
    round.swap(m_pending);
    for (Pending& pending : round) {
        if (Complete(pending))
            pending.transfer->busy = false;
        else
            m_pending.push_back(pending);
    }
}

int FakeLibUsb::RegisterArrival(void (*callback)(void*), void* argument)
{
    if (!hotplug)
        return LIBUSB_ERROR_NOT_SUPPORTED;
    m_arrival = callback;
    m_arrivalArgument = argument;
    return LIBUSB_SUCCESS;
}

void FakeLibUsb::DeregisterArrival()
{
    // A due arrival is not cancelled here; it waits for the next registered callback.
    m_arrival = nullptr;
    m_arrivalArgument = nullptr;
}

const char* FakeLibUsb::ErrorName(int error)
{
    return error == LIBUSB_ERROR_ACCESS ? "LIBUSB_ERROR_ACCESS" : "LIBUSB_ERROR_OTHER";
}
