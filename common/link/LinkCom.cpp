/*
 * Runs the byte protocol of one transfer phase over the device held by the connection description:
 * a handshake, ':' records with a checksum, and one-byte status answers. Open comes first, because
 * it creates or reuses the device, sets the time-outs and installs the progress callback;
 * handshake and records follow, and Close ends the phase. Reads and writes pass through OnDevice,
 * which stores the device status, and ShowCommError, which turns it into 1 or 0 and shows the
 * message, so the methods above them just hand a 0 upwards. Data records raise the byte and record
 * counters, from which StepLinkProgress moves the bar, and its result carries a Cancel back to the
 * device.
 */
#include "common/link/LinkCom.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/KesComnStrings.h"
#include "common/link/LinkProgress.h"
#include "common/Messages.h"
#include "common/link/SerialDevice.h"
#include "common/link/UsbDevice.h"
#include "platform/Clock.h"

namespace {
// Data records move in pieces of at most this many bytes, so that the bar moves smoothly.
constexpr long kRecordPiece = 16;

CString FixedText(const char* text, std::size_t capacity)
{
    // The length stops at the terminator or at the capacity, so a field filled to its last byte is
    // still read within its bounds.
    return CString(text, int(strnlen(text, capacity)));
}
} // namespace

BYTE LinkChecksum(const unsigned char* bytes, long count)
{
    if (!bytes || count <= 0)
        return 0;
    unsigned sum = 0;
    for (long i = 0; i < count; ++i)
        sum += bytes[i];
    // Bytes and checksum together add up to 0 modulo 256: 0x01 0x02 gives 0xFD.
    return BYTE(0u - sum);
}

int StepLinkProgress(void* argument)
{
    const CLinkCom* link = static_cast<const CLinkCom*>(argument);
    const long value = link->m_nProgressMode > 1 ? long(link->m_nRecordCount) : long(link->m_dwByteCount);
    return ProgressPump(value);
}

CLinkCom::CLinkCom(tagCONNECT_DEVICE* connect) : m_pConnect(connect) {}

CLinkCom::~CLinkCom()
{
    // The device outlives this link in the description: it must not call back into a dead link.
    if (CBaseDevice* device = GetDevCtrl(); device && device->GetIdleArgument() == this)
        device->SetIdleCallback(nullptr, nullptr);
    m_pConnect = nullptr;
}

CBaseDevice* CLinkCom::GetDevCtrl() const
{
    return m_pConnect ? m_pConnect->pDevice.get() : nullptr;
}

unsigned CLinkCom::GetType() const
{
    return m_pConnect ? unsigned(m_pConnect->nModelType) : 0;
}

CString CLinkCom::GetDeviceName() const
{
    if (!m_pConnect)
        return CString();
    if (m_pConnect->nLinkKind == LINK_SERIAL)
        return FixedText(m_pConnect->comm.szComName, sizeof m_pConnect->comm.szComName);
    return FixedText(m_pConnect->szUsbPath, sizeof m_pConnect->szUsbPath);
}

CDeviceHandle* CLinkCom::GetDeviceHandle() const
{
    CBaseDevice* device = GetDevCtrl();
    return device ? device->GetHandle() : nullptr;
}

int CLinkCom::IsConnect()
{
    // On a serial device the connection test's control call fails: not connected.
    CUsbDevice* usb = dynamic_cast<CUsbDevice*>(GetDevCtrl());
    return usb ? usb->IsConnect() : 0;
}

// For COM1, 38400 baud and parity code 2, a reception gives "COM1:38400:NONE:BIT8:STOP1" and a
// screen capture "COM1:9600:NONE:BIT8:STOP2". A USB link needs no settings, so its path is the
// whole option.
CString CLinkCom::GetCommOption(int direction)
{
    if (!m_pConnect)
        return CString();
    if (m_pConnect->nLinkKind == LINK_USB)
        return FixedText(m_pConnect->szUsbPath, sizeof m_pConnect->szUsbPath);
    CString option = FixedText(m_pConnect->comm.szComName, sizeof m_pConnect->comm.szComName);
    option.AppendFormat(":%d", direction == LINK_SCREEN ? 9600 : int(m_pConnect->comm.dwBaudRate));
    switch (m_pConnect->comm.byParity) {
    case PARITY_CODE_EVEN: option += ":EVEN"; break;
    case PARITY_CODE_ODD: option += ":ODD"; break;
    case PARITY_CODE_NONE: option += ":NONE"; break;
    // A code outside the table names itself, a word the device refuses as it refuses a speed
    // outside its table: no port opens with a parity that nobody chose.
    default: option.AppendFormat(":PARITY%d", int(m_pConnect->comm.byParity)); break;
    }
    option += ":BIT8";
    option += direction == LINK_RECEIVE ? ":STOP1" : ":STOP2";
    return option;
}

int CLinkCom::Open(int direction, unsigned flag)
{
    // A screen capture is stored as a reception, which selects the receive error heading. The
    // option below is still built from `direction`, because LINK_SCREEN changes the speed and the
    // stop bits.
    m_nDirection = direction == LINK_SCREEN ? LINK_RECEIVE : direction;
    m_nStatus = 6;
    m_nNoRecordCount = 0;
    if (!m_pConnect)
        return 0;

    const CString option = GetCommOption(direction);
    // A device already in the description is taken as open without being asked, so a later link
    // shares it and its own option is not applied. After a call with LINK_OPEN_NO_DEVICE, it
    // therefore takes LINK_OPEN_AGAIN or Reopen to open the device.
    bool isOpen = true;
    if (!m_pConnect->pDevice) {
        if (m_pConnect->nLinkKind == LINK_SERIAL)
            m_pConnect->pDevice = std::make_unique<CSerialDevice>();
        else
            m_pConnect->pDevice = std::make_unique<CUsbDevice>();
        isOpen = false;
    } else if (flag == LINK_OPEN_AGAIN) {
        isOpen = false;
    }
    CBaseDevice* device = m_pConnect->pDevice.get();
    if (flag != LINK_OPEN_NO_DEVICE && !isOpen) {
        // Opening again: a device that is still open is closed first.
        if (flag == LINK_OPEN_AGAIN && device->GetHandle())
            device->Close();
        const int result = device->Open(option, m_pConnect->nModelType == MODEL_GEN5 ? 1u : 0u);
        if (result != DEVICE_OK) {
            // The device object stays in the description after a failed open, so it must be
            // dropped with Close(1) or tried again with LINK_OPEN_AGAIN before another link relies
            // on it.
            m_nDeviceStatus = result;
            return ShowCommError(result);
        }
    }

    const int model = m_pConnect->nModelType;
    const char* fontFace = (model == MODEL_GEN5 || model == MODEL_GEN7) ? "ZQ730ALG" : "ZQ730GRF";
    // A repeated Open on the same link keeps its window. A connection test gets none, which is why
    // the bar methods check the pointer.
    if (!m_pProgress && direction != LINK_CONNECT_TEST)
        m_pProgress = new CLinkProgressDlg(fontFace, nullptr, nullptr);
    SetLinkCancelFlag(0);
    // Set after the device's own Open, which can install another callback, and also on a shared
    // device, so that progress and Cancel belong to this link and not to the previous one.
    device->SetIdleCallback(&StepLinkProgress, this);

    m_nRecordCount = 0;
    m_nProgressMode = 0;
    m_dwByteCount = 0;
    m_dwReserved = 0;
    // Each successful Open restores these values, so a caller that wants other time-outs or pauses
    // must set them afterwards.
    m_dwHandshakeTimeout = 2000;
    m_dwHeaderTimeout = 360000;
    m_dwStatusTimeout = 360000;
    m_dwInterByteTimeout = 2000;
    m_dwHandshakePause = 100;
    m_dwRecordPause = 100;
    m_dwThirdPause = 100;
    return 1;
}

void CLinkCom::Close(int mode)
{
    delete m_pProgress;
    m_pProgress = nullptr;
    // In other modes the device stays open in the description for the next link, and its idle
    // callback keeps pointing to this link until the destructor withdraws it or another link
    // replaces it.
    if (mode == 1 && m_pConnect && m_pConnect->pDevice) {
        m_pConnect->pDevice->Close();
        m_pConnect->pDevice.reset();
    }
}

// Changes the connection in the middle of a phase: unlike Open, it keeps the device object,
// counters, time-outs and progress window.
int CLinkCom::Reopen(const char* option)
{
    CBaseDevice* device = GetDevCtrl();
    if (!device) {
        m_nDeviceStatus = DEVICE_NOT_OPEN;
        return ShowCommError(m_nDeviceStatus);
    }
    device->Close();
    m_nDeviceStatus = device->Open(option, GetType() == MODEL_GEN5 ? 1u : 0u);
    if (m_nDeviceStatus != DEVICE_OK)
        return ShowCommError(m_nDeviceStatus);
    // The serial Open installs the default pump; the link's progress and Cancel stay in force.
    device->SetIdleCallback(&StepLinkProgress, this);
    return 1;
}

int CLinkCom::StartReception()
{
    // The user is pressing the calculator's send key: no time-out, only Cancel ends the wait.
    if (!ReadCode(LINK_HANDSHAKE, 0))
        return 0;
    if (!TimeWait(m_dwHandshakePause))
        return 0;
    return WriteCode(LINK_HANDSHAKE_ANSWER);
}

int CLinkCom::EndReception()
{
    // This protocol has no closing exchange; the step is a virtual hook for derived links.
    return 1;
}

int CLinkCom::StartTransmission()
{
    if (!WriteCode(LINK_HANDSHAKE))
        return 0;
    // Other bytes that arrive before the answer are dropped by ReadCode, but they use up the same
    // time limit.
    if (!ReadCode(LINK_HANDSHAKE_ANSWER, m_dwHandshakeTimeout))
        return 0;
    return TimeWait(m_dwHandshakePause);
}

int CLinkCom::EndTransmission()
{
    return 1;
}

int CLinkCom::ReadCode(int code, unsigned long ms)
{
    unsigned long remaining = ms;
    std::uint32_t start = GetTickCount();
    for (;;) {
        unsigned char byte = 0;
        if (!ReadBytes(&byte, 1, remaining, 0))
            return 0;
        if (byte == code)
            return 1;
        if (remaining) {
            // Dropped bytes use up the limit: once it has run out, the wait ends as a time-out
            // instead of starting over, so a stream of other bytes cannot stretch it.
            const std::uint32_t now = GetTickCount();
            // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to
            // 0x10 it gives 32 ms.
            const std::uint32_t spent = now - start;
            // Equality must end the wait too, because a remainder of 0 would make the next read
            // wait without limit. With 2000 ms and bytes dropped after 500 and 1200 ms, the
            // following reads get 1500 and then 800 ms.
            if (spent >= remaining) {
                m_nDeviceStatus = DEVICE_TIMEOUT;
                return ShowCommError(m_nDeviceStatus);
            }
            remaining -= spent;
            start = now;
        }
    }
}

int CLinkCom::WriteCode(int code)
{
    const unsigned char byte = static_cast<unsigned char>(code);
    return Write(&byte, 1);
}

int CLinkCom::ReadStatus()
{
    unsigned char byte = 0;
    if (!ReadBytes(&byte, 1, m_dwStatusTimeout, 0))
        return 0;
    // Stored before it is judged: after a 0, GetStatus shows the code of a refusal, while a failed
    // read leaves the earlier status in place.
    m_nStatus = byte;
    return ShowLinkError(byte);
}

int CLinkCom::WriteStatus(int code)
{
    const unsigned char byte = static_cast<unsigned char>(code);
    if (!Write(&byte, 1))
        return 0;
    m_nStatus = byte;
    // The code sent is judged like a received one, so sending an error status also shows its
    // message to the user and returns 0. The checksum failures below rely on this to report and
    // fail in one step.
    return ShowLinkError(byte);
}

int CLinkCom::WriteHeaderRecordTrVer5(const unsigned char* buffer, int size)
{
    m_nStatus = 6;
    if (!buffer || size < 0)
        return 0;
    if (!WriteCode(LINK_RECORD_MARK))
        return 0;
    if (size > 0 && !Write(buffer, unsigned(size)))
        return 0;
    // The ':' is not part of the sum. An empty header still goes out as ':' followed by a checksum
    // of 0.
    const BYTE sum = LinkChecksum(buffer, size);
    if (!Write(&sum, 1))
        return 0;
    return TimeWait(m_dwRecordPause);
}

int CLinkCom::WriteHeaderRecord(const unsigned char* buffer, int size)
{
    if (!WriteHeaderRecordTrVer5(buffer, size))
        return 0;
    if (!ReadStatus())
        return 0;
    return TimeWait(m_dwRecordPause);
}

int CLinkCom::ReadHeaderRecord(unsigned char* buffer, int size, int already)
{
    m_nStatus = 6;
    if (!buffer || size < 0 || already < 0 || already > size)
        return 0;
    if (already == 0 && !ReadCode(LINK_RECORD_MARK, m_dwHeaderTimeout))
        return 0;
    // With a size of 40 and 5 bytes already read, 35 more are fetched behind them, but the
    // checksum below covers all 40.
    if (size > already && !ReadRecordBytes(buffer + already, unsigned(size - already)))
        return 0;
    unsigned char sum = 0;
    if (!ReadRecordBytes(&sum, 1))
        return 0;
    if (!TimeWait(m_dwRecordPause))
        return 0;
    // On a match nothing is sent; the accepting status is left to the caller.
    if (sum == LinkChecksum(buffer, size))
        return 1;
    return WriteStatus(LINK_STATUS_SUM_ERROR);
}

int CLinkCom::WriteDataRecord(const unsigned char* buffer, long size, unsigned short flags)
{
    m_nStatus = 6;
    if (size < 0 || (size > 0 && !buffer))
        return 0;
    // One record may be spread over several calls: RECORD_FIRST on the first, RECORD_LAST on the
    // last, no flag in between. m_bySum carries the checksum across them, so pieces of two records
    // must not be mixed on one link.
    if (flags & RECORD_FIRST) {
        if (!WriteCode(LINK_RECORD_MARK))
            return 0;
        m_bySum = 0;
    }
    for (long offset = 0; offset < size; offset += kRecordPiece) {
        // A block of 40 bytes goes out as 16, 16 and 8.
        const unsigned piece = unsigned(std::min(kRecordPiece, size - offset));
        if (!Write(buffer + offset, piece))
            return 0;
        m_dwByteCount += piece;
    }
    // Negated partial sums can simply be added: pieces summing to 0x90 and 0x80 contribute 0x70
    // and 0x80, giving 0xF0, the same as negating the total 0x110 in eight bits.
    m_bySum = BYTE(m_bySum + LinkChecksum(buffer, size));
    if (flags & RECORD_LAST) {
        if (!Write(&m_bySum, 1))
            return 0;
        if (!ReadStatus())
            return 0;
        if (!TimeWait(m_dwRecordPause))
            return 0;
        // Counted only after the calculator has accepted the record, so a refused one does not
        // move the record counter.
        if (!m_nNoRecordCount)
            ++m_nRecordCount;
    }
    // Called directly because the record counter rises after the last device wait; otherwise the
    // bar would lag until the next one.
    StepLinkProgress(this);
    return 1;
}

int CLinkCom::ReadDataRecord(unsigned char* buffer, long size, unsigned short flags, int skip)
{
    m_nStatus = 6;
    if (size < 0 || (size > 0 && !buffer) || skip < 0)
        return 0;
    if (flags & RECORD_FIRST) {
        if (!ReadCode(LINK_RECORD_MARK, m_dwStatusTimeout))
            return 0;
        m_bySum = 0;
    }
    for (long done = 0; done < size;) {
        const unsigned piece = unsigned(std::min(kRecordPiece, size - done));
        if (!ReadRecordBytes(buffer + done, piece))
            return 0;
        done += long(piece);
        m_dwByteCount += piece;
    }
    // Skipped bytes are stored and counted as moved but stay out of the checksum: size 10 with
    // skip 2 sums bytes 2 to 9. The skip applies to this call's piece, and a skip of the whole
    // piece adds nothing.
    if (skip < size)
        m_bySum = BYTE(m_bySum + LinkChecksum(buffer + skip, size - skip));
    if (flags & RECORD_LAST) {
        unsigned char sum = 0;
        if (!ReadRecordBytes(&sum, 1))
            return 0;
        if (!TimeWait(m_dwRecordPause))
            return 0;
        // As with headers, a mismatch is answered here, while a good record is left for the caller
        // to acknowledge.
        if (sum != m_bySum)
            return WriteStatus(LINK_STATUS_SUM_ERROR);
        if (!m_nNoRecordCount)
            ++m_nRecordCount;
    }
    return 1;
}

int CLinkCom::ReadBytes(unsigned char* buffer, unsigned size, unsigned long totalMs,
                        unsigned long interByteMs)
{
    return ShowCommError(
        OnDevice([&](CBaseDevice& device) { return device.ReadBytes(buffer, size, totalMs, interByteMs); }));
}

int CLinkCom::ReadRecordBytes(unsigned char* buffer, unsigned size)
{
    return ShowCommError(OnDevice(
        [&](CBaseDevice& device) { return device.ReadFollowingBytes(buffer, size, m_dwInterByteTimeout); }));
}

int CLinkCom::WriteBytes(const unsigned char* buffer, unsigned size)
{
    return ShowCommError(OnDevice([&](CBaseDevice& device) { return device.WriteBytes(buffer, size); }));
}

int CLinkCom::Read(unsigned char* buffer, unsigned size, unsigned& got)
{
    // Set first so that the count is defined even when there is no device and the operation does
    // not run.
    got = 0;
    return ShowCommError(OnDevice([&](CBaseDevice& device) { return device.Read(buffer, size, got); }));
}

int CLinkCom::Write(const unsigned char* buffer, unsigned size)
{
    return ShowCommError(OnDevice([&](CBaseDevice& device) { return device.Write(buffer, size); }));
}

int CLinkCom::ShowLinkError(int code)
{
    switch (code) {
    // These codes pass without a message, yet they are not all LINK_STATUS_OK; a caller that must
    // tell them apart has to look at GetStatus.
    case 0x06: case 0x07: case 0x09: case 0x15: case 0x18: case 0x21: case 0x23: case 0x5B:
        return 1;
    case LINK_STATUS_ATTRIBUTE: ErrorMessage(IDS_DATA_ATTRIBUTION_ERROR); break;
    case LINK_STATUS_MEMORY_FULL: ErrorMessage(IDS_MEMORY_FULL); break;
    case LINK_STATUS_SUM_ERROR: ErrorMessage(IDS_SUM_ERROR); break;
    case LINK_STATUS_MODE_ERROR: ErrorMessage(IDS_DATA_MODE_ERROR); break;
    default: {
        char reason[64];
        // The mask limits the code to two digits, so the text is at most 57 characters and fits
        // the buffer with its terminator.
        std::snprintf(reason, sizeof reason, "the calculator answered with a code not known here (0x%02X)",
                      unsigned(code) & 0xFFu);
        ShowTransferFailure(reason);
        break;
    }
    }
    return 0;
}

int CLinkCom::ShowCommError(int code)
{
    switch (code) {
    case DEVICE_OK:
        return 1;
    case DEVICE_CANCELLED:
        break; // the user cancelled: nothing to say
    case 1: case 2: case 4:
        ShowOpenFailure();
        break;
    case DEVICE_COMM_ERROR: {
        const CBaseDevice* device = GetDevCtrl();
        ShowTransferFailure(device ? device->GetCommErrorText().c_str() : nullptr);
        break;
    }
    case DEVICE_TIMEOUT:
        ShowTransferFailure(kNoAnswerText);
        break;
    case 8: case 11:
        ShowTransferFailure(nullptr);
        break;
    case 12:
        ErrorMessage(IDS_CONNECTION_CLOSED);
        break;
    default: // 3, 9, 10 and every unknown status
        ErrorMessage(IDS_COM_PORT_ERROR);
        break;
    }
    // A Cancel and a failure both give 0; only the stored device status tells them apart.
    return 0;
}

void CLinkCom::ShowTransferFailure(const char* detail)
{
    ErrorMessageWithDetail(m_nDirection == LINK_TRANSMIT ? IDS_TRANSMIT_ERROR : IDS_RECEIVE_ERROR, detail);
}

void CLinkCom::ShowOpenFailure()
{
    // The device knows why its Open failed (a missing node, a port in use, an unmapped COMn); an
    // open device has no such reason, whatever status shares the message.
    const CBaseDevice* device = GetDevCtrl();
    const char* reason = device && !device->GetHandle() ? device->GetOpenErrorText() : "";
    ErrorMessageWithDetail(IDS_FAILED_OPEN_COM, reason);
}

void CLinkCom::SetBarRange(long low, long high, int mode)
{
    if (m_pProgress)
        m_pProgress->SetRange(int(low), int(high), mode);
}

void CLinkCom::SetBarRangeEx(long low, long high, const char* text, int mode)
{
    if (!m_pProgress)
        return;
    m_pProgress->SetRange(int(low), int(high), mode);
    CString current;
    m_pProgress->GetText(current);
    const int lineEnd = current.Find("\r\n");
    // Cutting at the first line break replaces an earlier second line instead of piling lines up:
    // "A\r\nB" with the text "C" becomes "A\r\nC".
    if (lineEnd >= 0)
        current = current.Left(lineEnd);
    current += "\r\n";
    current += text;
    m_pProgress->SetText(current);
}

int CLinkCom::TimeWait(unsigned long ms)
{
    if (ms == 0)
        return 1;
    CBaseDevice* device = GetDevCtrl();
    if (!device) {
        // Without a device there is no idle callback to run, so this pause neither moves the bar
        // nor notices a Cancel.
        Sleep(std::uint32_t(ms));
        return 1;
    }
    m_nDeviceStatus = device->WaitWithIdle(ms);
    // Unlike the read and write paths, this one shows no message; the reason for a 0 is left in
    // the device status.
    return m_nDeviceStatus == DEVICE_OK ? 1 : 0;
}
