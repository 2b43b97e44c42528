// An opened, claimed USB calculator reached through libusb. One bulk IN transfer is kept in flight
// while the port is read, so what the calculator sends is taken as it comes; a read hands it out
// without waiting (the caller sleeps on Descriptor() through the clock between reads). A write is
// one bulk OUT transfer of the whole block that the caller waits for in slices.
#pragma once
#include <memory>
#include <vector>

#include "platform/UsbEnum.h"
#include "platform/libusb/LibUsbBackend.h"

class LibUsbPort : public CUsbPort {
public:
    // Takes over an opened handle whose interface `pair.interfaceNumber` is claimed; at the end the
    // interface is released, a kernel driver that was detached (`reattach`) is bound again and the
    // handle closed.
    LibUsbPort(ILibUsb& library, LibUsbHandle* handle, const UsbBulkPair& pair, bool reattach);
    ~LibUsbPort() override;

    int Descriptor() const override;
    long ReadPacket(unsigned char* buffer, unsigned capacity, DWORD& error) override;
    bool WriteBlock(const unsigned char* buffer, unsigned size, DWORD& error) override;
    bool BeginWrite(const unsigned char* buffer, unsigned size, DWORD& error) override;
    bool WriteFinished(DWORD& error) override;
    void CancelWrite() override;
    // Code 0x220008 (the connection test) asks the device for its status (a standard GET_STATUS);
    // it succeeds when the device answers. Other codes are not supported.
    bool IoControl(DWORD code, const void* input, unsigned inputSize, void* output,
                   unsigned outputSize, DWORD& error) override;

    // How long the connection test waits for the answer, and an ended transfer for its end.
    static constexpr std::uint32_t kAnswerLimitMs = 1000;

private:
    // A transfer with its data, kept on the heap so that it can be left to the library should a
    // cancelled transfer never end.
    struct Transfer {
        LibUsbTransfer record;
        std::vector<unsigned char> data;
        bool submitted = false;  // waiting for its outcome to be taken
    };

    static std::vector<Transfer*>& LeftToLibrary();

    bool SubmitIn(DWORD& error);
    // Takes the outcome of the completed IN transfer: false with the error code on a failure.
    bool TakeInOutcome(DWORD& error);
    // Handles the library's events until the transfer is no longer busy or `limitMs` have passed
    // (sleeping on the event descriptor through the clock in between): whether it ended.
    bool RunToEnd(LibUsbTransfer& transfer, std::uint32_t limitMs);
    // Cancels a busy transfer and waits for its end: whether it ended.
    bool Finish(Transfer& transfer);
    // Notes a failure code; an unplugged device stays gone.
    DWORD Failure(DWORD error);

    ILibUsb& m_library;
    LibUsbHandle* m_handle;
    UsbBulkPair m_pair;
    bool m_reattach;
    bool m_gone = false;
    bool m_stallCleared = false;  // the IN endpoint stalled and was cleared; another stall fails
    std::unique_ptr<Transfer> m_in;
    unsigned m_inCount = 0;  // bytes of the last IN transfer
    unsigned m_inIndex = 0;  // the next of them to hand out
    std::unique_ptr<Transfer> m_out;
    std::unique_ptr<Transfer> m_control;
};
