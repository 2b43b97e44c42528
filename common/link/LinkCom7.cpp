// The generation-7 link: lifecycle, one packet read or written, the connection check and the
// calculator's identity, and the short answer packets.
#include "common/link/LinkCom7.h"

#include <algorithm>
#include <cstring>

#include "common/KesComnStrings.h"
#include "common/Messages.h"
#include "common/codes/AsciiCode.h"
#include "common/link/UsbDevice.h"
#include "platform/QuitRequest.h"

namespace {
// Every byte-read of a packet after its first byte.
constexpr unsigned long kPartTimeout = CLinkCom7::FIRST_BYTE_TIMEOUT;
constexpr unsigned long kPartInterByte = CLinkCom7::INTER_BYTE_TIMEOUT;
// Packets and stray bytes passed over before the answer to a terminate: a cut packet and the next
// one are far fewer; a line that never stops sending is not read for ever.
constexpr unsigned kMaxSkippedBeforeAnswer = 4 * KES7_PACKET_BUFFER_SIZE;

// The idle callback of a read that Cancel does not end: the plain message pump, until the program
// is ending.
int PumpUntilQuit(void* argument)
{
    if (QuitRequested())
        return 0;
    return CBaseDevice::DefaultIdlePump(argument);
}
} // namespace

CLinkCom7::CLinkCom7(tagCONNECT_DEVICE* connect) : CLinkCom(connect)
{
    std::memset(m_sendBuffer, 0, sizeof m_sendBuffer);
    std::memset(m_recvBuffer, 0, sizeof m_recvBuffer);
    m_nConnected = 0;
    InitTimer();
}

CLinkCom7::~CLinkCom7() = default;

void CLinkCom7::InitTimer()
{
    m_dwFirstTimeout = FIRST_BYTE_TIMEOUT;
    m_dwFirstInterByte = INTER_BYTE_TIMEOUT;
}

unsigned char* CLinkCom7::GetWorkSendBuffer(int clear)
{
    if (clear == 1)
        std::memset(m_sendBuffer, 0, sizeof m_sendBuffer);
    return m_sendBuffer;
}

unsigned char* CLinkCom7::GetWorkRecvBuffer(int clear)
{
    if (clear == 1) {
        std::memset(m_recvBuffer, 0, sizeof m_recvBuffer);
        m_nRecvLength = 0;
    }
    return m_recvBuffer;
}

void CLinkCom7::SuppressCounting()
{
    if (m_nSuppressDepth++ == 0) {
        m_nSavedNoCount = m_nNoRecordCount;
        m_nNoRecordCount = 1;
    }
}

void CLinkCom7::ResumeCounting()
{
    if (m_nSuppressDepth > 0 && --m_nSuppressDepth == 0)
        m_nNoRecordCount = m_nSavedNoCount;
}

// --- Lifecycle ---

void CLinkCom7::ResetAfterOpen()
{
    // The older protocol's time-outs and pauses play no part here.
    m_dwHandshakeTimeout = 0;
    m_dwHeaderTimeout = 0;
    m_dwStatusTimeout = 0;
    m_dwInterByteTimeout = 0;
    m_dwHandshakePause = 0;
    m_dwRecordPause = 0;
    m_dwThirdPause = 0;
    GetWorkSendBuffer(1);
    GetWorkRecvBuffer(1);
    m_nConnected = 0;
    m_nActiveRole = 1;
    m_nPendingRequest = -1;
    m_nExchangeEnded = 0;
}

int CLinkCom7::Open(int direction, unsigned flag)
{
    const int result = CLinkCom::Open(direction, flag);
    ResetAfterOpen();
    return result;
}

int CLinkCom7::OpenEx(int direction)
{
    CBaseDevice* device = GetDevCtrl();
    if (!device || !m_pConnect)
        return 0;
    // A calculator on USB may be plugged in only now: wait for it (only Cancel ends the wait). A
    // serial port has nothing to wait for.
    if (CUsbDevice* usb = dynamic_cast<CUsbDevice*>(device)) {
        if (usb->WaitForDevice(m_pConnect->szUsbPath, int(sizeof m_pConnect->szUsbPath)) != DEVICE_OK)
            return 0;
    }
    const int result = CLinkCom::Open(direction, LINK_OPEN_AGAIN);
    ResetAfterOpen();
    return result;
}

void CLinkCom7::Close(int mode)
{
    CLinkCom::Close(mode);
    m_nConnected = 0;
}

// --- The older protocol's record operations: not used by this link ---

int CLinkCom7::ReadCode(int, unsigned long) { return 0; }
int CLinkCom7::WriteCode(int) { return 0; }
int CLinkCom7::ReadStatus() { return 0; }
int CLinkCom7::WriteStatus(int) { return 0; }
int CLinkCom7::ReadHeaderRecord(unsigned char*, int, int) { return 0; }
int CLinkCom7::WriteHeaderRecord(const unsigned char*, int) { return 0; }
int CLinkCom7::WriteHeaderRecordTrVer5(const unsigned char*, int) { return 0; }
int CLinkCom7::ReadDataRecord(unsigned char*, long, unsigned short, int) { return 0; }
int CLinkCom7::WriteDataRecord(const unsigned char*, long, unsigned short) { return 0; }
int CLinkCom7::TimeWait(unsigned long) { return 0; }

// --- Device access ---

int CLinkCom7::ReadBytes(unsigned char* buffer, unsigned size, unsigned long totalMs,
                         unsigned long interByteMs)
{
    m_pszStatusDetail = nullptr;
    return OnDevice(
        [&](CBaseDevice& device) { return device.ReadBytes(buffer, size, totalMs, interByteMs); });
}

int CLinkCom7::WriteBytes(const unsigned char* buffer, unsigned size)
{
    m_pszStatusDetail = nullptr;
    return OnDevice([&](CBaseDevice& device) { return device.WriteBytes(buffer, size); });
}

// --- One packet ---

int CLinkCom7::Write(const unsigned char* buffer, unsigned length)
{
    if (!buffer || length < KES7_HEADER_SIZE)
        return 0;
    m_bySum = LinkChecksum(buffer + 1, long(length) - 1);
    unsigned char digits[KES7_CHECKSUM_DIGITS];
    Kes7PutHex(reinterpret_cast<char*>(digits), m_bySum, KES7_CHECKSUM_DIGITS);

    // After a Cancel the packet still goes out whole (its effect shows in the answer that cannot
    // come); any other device failure makes the write fail and sends nothing more: the rest of a
    // packet whose beginning was lost is noise to the calculator.
    int failure = DEVICE_OK;
    auto part = [&](const unsigned char* bytes, unsigned count) {
        if (failure != DEVICE_OK)
            return;
        const int result = WriteBytes(bytes, count);
        if (result != DEVICE_OK && result != DEVICE_CANCELLED)
            failure = result;
    };
    part(buffer, KES7_HEADER_SIZE);
    if (buffer[3] == KES7_FLAG_BODY && length > KES7_HEADER_SIZE) {
        part(buffer + KES7_HEADER_SIZE, length - KES7_HEADER_SIZE);
        if (!m_nNoRecordCount)
            m_dwByteCount += length - KES7_HEADER_SIZE;
    }
    part(digits, KES7_CHECKSUM_DIGITS);
    if (failure != DEVICE_OK) {
        m_nDeviceStatus = failure;
        return 0;
    }
    return 1;
}

int CLinkCom7::ReadFirstByte(unsigned char* byte, unsigned long totalMs, unsigned long interByteMs,
                             int& timeouts, int secondTimeoutStatus)
{
    for (;;) {
        const int result = ReadBytes(byte, 1, totalMs, interByteMs);
        if (result == DEVICE_OK)
            return 1;
        if (result != DEVICE_TIMEOUT || m_nStatus == KES7_STATUS_CHECK)
            return 0;
        if (m_nActiveRole == 1) {
            // This side waits for an answer: ask once whether the calculator is still there. The
            // read has failed by its time-out whatever the check brings, unless the user cancelled
            // or the calculator closed the connection meanwhile: those are answered as such.
            CheckConnection("01", 1);
            if (m_nDeviceStatus != DEVICE_CANCELLED && m_nDeviceStatus != KES7_DEVICE_TERMINATED)
                m_nDeviceStatus = DEVICE_TIMEOUT;
            return 0;
        }
        if (++timeouts == 2) {
            m_nDeviceStatus = secondTimeoutStatus;
            if (secondTimeoutStatus == KES7_DEVICE_NO_ANSWER)
                m_pszStatusDetail = kNoAnswerText;
            return 0;
        }
    }
}

int CLinkCom7::ReadChecksum(BYTE sum)
{
    unsigned char digits[KES7_CHECKSUM_DIGITS];
    if (ReadBytes(digits, KES7_CHECKSUM_DIGITS, kPartTimeout, kPartInterByte) != DEVICE_OK)
        return 0;
    if (Kes7HexValue(reinterpret_cast<const char*>(digits), KES7_CHECKSUM_DIGITS) != sum) {
        m_nDeviceStatus = KES7_DEVICE_SUM_ERROR;
        m_pszStatusDetail = kChecksumText;
        return 0;
    }
    return 1;
}

int CLinkCom7::Read(unsigned char* buffer, unsigned capacity, unsigned& length)
{
    length = 0;
    if (buffer == m_recvBuffer)
        m_nRecvLength = 0;
    if (!buffer || capacity < KES7_HEADER_SIZE) {
        m_nDeviceStatus = KES7_DEVICE_TOO_LARGE;
        m_bOutgoingTooLarge = false;
        return 0;
    }

    int timeouts = 0;
    for (;;) {
        if (!ReadFirstByte(buffer, m_dwFirstTimeout, m_dwFirstInterByte, timeouts, KES7_DEVICE_NO_ANSWER))
            return 0;
        if (buffer[0] != KES7_TYPE_SCREEN)
            break;
        // A real-time screen packet: read it whole into the receive buffer, then the next packet.
        unsigned screenLength = 0;
        if (!ReadScreenRest(screenLength))
            return 0;
        if (m_nStatus == KES7_STATUS_CHECK && buffer == m_recvBuffer) {
            // A calculator sending its screen answers the check with it: the screen capture that
            // sent the check takes the screen from the receive buffer.
            length = screenLength;
            return 1;
        }
    }

    const BYTE type = buffer[0];
    if (type > KES7_TYPE_LIST_END) {
        // Not the start of a packet: the line is out of step.
        m_nDeviceStatus = KES7_DEVICE_SUM_ERROR;
        m_pszStatusDetail = kNotAPacketText;
        return 0;
    }
    if (ReadBytes(buffer + 1, 3, kPartTimeout, kPartInterByte) != DEVICE_OK)
        return 0;
    BYTE sum = LinkChecksum(buffer + 1, 3);

    const bool hasBody = buffer[3] == KES7_FLAG_BODY;
    unsigned bodySize = 0;
    if (hasBody) {
        if (capacity < KES7_BODY_OFFSET) {
            m_nDeviceStatus = KES7_DEVICE_TOO_LARGE;
            m_bOutgoingTooLarge = false;
            return 0;
        }
        if (ReadBytes(buffer + 4, 4, kPartTimeout, kPartInterByte) != DEVICE_OK)
            return 0;
        if (!m_nNoRecordCount)
            m_dwByteCount += 4;
        sum = BYTE(sum + LinkChecksum(buffer + 4, 4));
        bodySize = Kes7HexValue(reinterpret_cast<const char*>(buffer + 4), 4);
        if (bodySize + KES7_BODY_OFFSET > capacity) {
            m_nDeviceStatus = KES7_DEVICE_TOO_LARGE;
            m_bOutgoingTooLarge = false;
            return 0;
        }
        if (bodySize) {
            if (ReadBytes(buffer + KES7_BODY_OFFSET, bodySize, kPartTimeout, kPartInterByte) != DEVICE_OK)
                return 0;
            if (!m_nNoRecordCount)
                m_dwByteCount += bodySize;
            sum = BYTE(sum + LinkChecksum(buffer + KES7_BODY_OFFSET, long(bodySize)));
        }
    }
    if (!ReadChecksum(sum))
        return 0;

    if (type == KES7_TYPE_CHANGE)
        m_nActiveRole = 1;
    if (type == KES7_TYPE_TERMINATE) {
        m_nDeviceStatus = KES7_DEVICE_TERMINATED;
        return 0;
    }

    unsigned plainSize = bodySize;
    if (hasBody && (type == KES7_TYPE_COMMAND || type == KES7_TYPE_DATA)) {
        plainSize = Cnvrt_TwoToCtrl(buffer + KES7_BODY_OFFSET, WORD(bodySize));
        MakePacketBodySize(buffer, plainSize);
    }
    length = hasBody ? KES7_BODY_OFFSET + plainSize : KES7_HEADER_SIZE;
    if (buffer == m_recvBuffer)
        m_nRecvLength = length;
    return 1;
}

int CLinkCom7::ReadScreenRest(unsigned& length)
{
    length = 1;
    m_recvBuffer[0] = KES7_TYPE_SCREEN;
    m_nRecvLength = 0;
    unsigned char* type = m_recvBuffer + 1;
    if (ReadBytes(type, KES7_SCREEN_TYPE_LENGTH, kPartTimeout, kPartInterByte) != DEVICE_OK)
        return 0;
    BYTE sum = LinkChecksum(type, KES7_SCREEN_TYPE_LENGTH);

    const tagKES7_BITMAP_TYPE& row = Kes7BitmapTypes[GetBitmapType(reinterpret_cast<const char*>(type))];
    const unsigned bitmapSize = row.dwBytes;
    if (!row.szName[0] || bitmapSize == 0 ||
        1 + KES7_SCREEN_TYPE_LENGTH + bitmapSize > KES7_PACKET_BUFFER_SIZE) {
        m_nDeviceStatus = KES7_DEVICE_UNEXPECTED;
        return 0;
    }
    unsigned char* bitmap = type + KES7_SCREEN_TYPE_LENGTH;
    if (ReadBytes(bitmap, bitmapSize, kPartTimeout, kPartInterByte) != DEVICE_OK)
        return 0;
    if (!m_nNoRecordCount)
        m_dwByteCount += bitmapSize;
    sum = BYTE(sum + LinkChecksum(bitmap, long(bitmapSize)));
    if (!ReadChecksum(sum))
        return 0;
    length = 1 + KES7_SCREEN_TYPE_LENGTH + bitmapSize;
    m_nRecvLength = length;
    return 1;
}

// --- Short packets ---

int CLinkCom7::WritePlainPacket(BYTE type, const char* subtype)
{
    unsigned char packet[KES7_HEADER_SIZE];
    MakePacketHeader(packet, type, subtype, KES7_FLAG_NO_BODY);
    return Write(packet, KES7_HEADER_SIZE);
}

int CLinkCom7::WriteChange()
{
    const int result = WritePlainPacket(KES7_TYPE_CHANGE, "00");
    m_nActiveRole = 0;
    return result;
}

int CLinkCom7::WriteAck(const char* subtype)
{
    const int result = WritePlainPacket(KES7_TYPE_ACK, subtype);
    m_nActiveRole = 0;
    return result;
}

int CLinkCom7::WriteNak(const char* subtype)
{
    const int result = WritePlainPacket(KES7_TYPE_NAK, subtype);
    m_nActiveRole = 0;
    return result;
}

int CLinkCom7::WriteCancel(const char* subtype)
{
    const bool timeOut = subtype && std::memcmp(subtype, "02", 2) == 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!WritePlainPacket(KES7_TYPE_TERMINATE, subtype))
            return 0;
        if (timeOut) {
            // The calculator has just failed to answer: waiting for its answer to the terminate,
            // and checking on it again when that does not come, would only add time-outs.
            m_nExchangeEnded = 1;
            m_nDeviceStatus = KES7_DEVICE_TERMINATED;
            return 1;
        }
        if (!ReadTerminateAnswer())
            return 0;
        if (m_recvBuffer[0] == KES7_TYPE_NAK) {
            if (std::memcmp(m_recvBuffer + 1, "01", 2) == 0)
                continue;
            return 0;
        }
        // Accepted: the exchange has ended, and the end of the transfer does not terminate it again.
        m_nExchangeEnded = 1;
        m_nDeviceStatus = KES7_DEVICE_TERMINATED;
        return 1;
    }
    m_nStatus = KES7_STATUS_RETRIES;
    return 0;
}

int CLinkCom7::ReadTerminateAnswer()
{
    // What the calculator sent before it saw the terminate stands in the line ahead of its answer:
    // the rest of a packet that a Cancel cut short (no byte of it starts a packet: only the type
    // byte of a packet lies below 0x20) and whole packets of the exchange. Both are passed over.
    SuppressCounting();
    int answered = 0;
    for (unsigned skipped = 0; skipped < kMaxSkippedBeforeAnswer; ++skipped) {
        unsigned length = 0;
        if (ReadIgnoringCancel(GetWorkRecvBuffer(1), length)) {
            const BYTE type = m_recvBuffer[0];
            if (type == KES7_TYPE_ACK || type == KES7_TYPE_NAK) {
                answered = 1;
                break;
            }
            continue;
        }
        // The calculator's own terminate ends the exchange as well as an acknowledge would.
        if (m_nDeviceStatus == KES7_DEVICE_TERMINATED) {
            answered = 1;
            break;
        }
        // Anything else that failed (a silence, the device) leaves the terminate unanswered.
        const int status = m_nDeviceStatus;
        if (status != KES7_DEVICE_SUM_ERROR && status != KES7_DEVICE_TOO_LARGE && status != KES7_DEVICE_UNEXPECTED)
            break;
    }
    ResumeCounting();
    return answered;
}

int CLinkCom7::ReadIgnoringCancel(unsigned char* buffer, unsigned& length)
{
    // A terminate is often the answer to the user's Cancel, which stays pressed: the calculator's
    // answer (a refusal "01" asks for the terminate again) is read all the same. The window stays
    // alive through the plain message pump meanwhile; only a program that is ending stops waiting.
    CBaseDevice* device = GetDevCtrl();
    if (!device)
        return Read(buffer, KES7_PACKET_BUFFER_SIZE, length);
    void* argument = device->GetIdleArgument();
    const LinkIdleProc callback = device->SetIdleCallback(&PumpUntilQuit, nullptr);
    const int result = Read(buffer, KES7_PACKET_BUFFER_SIZE, length);
    device->SetIdleCallback(callback, argument);
    return result;
}

void CLinkCom7::CancelDeviceStatus()
{
    const int reason = m_nDeviceStatus;
    const char* detail = m_pszStatusDetail;
    switch (reason) {
    case DEVICE_CANCELLED: WriteCancel("01"); break;
    case DEVICE_TIMEOUT: WriteCancel("02"); break;
    case KES7_DEVICE_TERMINATED: WriteAck("00"); break;
    default: break;
    }
    m_nDeviceStatus = reason;
    m_pszStatusDetail = detail;
}

// --- Connection check and identity ---

int CLinkCom7::Connection(const char* subtype)
{
    return CheckConnection(subtype, 2);
}

int CLinkCom7::CheckConnection(const char* subtype, int attempts)
{
    unsigned char* packet = GetWorkSendBuffer(1);
    const int savedStatus = m_nStatus;
    m_nStatus = KES7_STATUS_CHECK;
    MakePacketHeader(packet, KES7_TYPE_CHECK, subtype, KES7_FLAG_NO_BODY);
    for (int attempt = 0; attempt < attempts; ++attempt) {
        // A check that cannot be sent gets no answer: fail with the write's reason at once.
        if (!Write(packet, KES7_HEADER_SIZE))
            return 0;
        unsigned length = 0;
        if (Read(GetWorkRecvBuffer(0), KES7_PACKET_BUFFER_SIZE, length)) {
            m_nStatus = savedStatus;
            return 1;
        }
        if (m_nDeviceStatus != DEVICE_TIMEOUT)
            return 0;
    }
    m_nStatus = savedStatus;
    m_nDeviceStatus = DEVICE_TIMEOUT;
    return 0;
}

void CLinkCom7::ShowRefusal()
{
    switch (m_nStatus) {
    case KES7_STATUS_MEMORY_FULL:
        ShowLinkError(LINK_STATUS_MEMORY_FULL);
        break;
    case KES7_STATUS_RETRIES:
        ShowTransferFailure(kRefusedThreeTimesText);
        break;
    default:
        ShowTransferFailure(kRefusedRequestText);
        break;
    }
}

int CLinkCom7::ShowCommError(int code)
{
    // Statuses 1 and 9 share the port's messages; on an open device they come from what the
    // calculator sent, which the second line says.
    const CBaseDevice* device = GetDevCtrl();
    const bool open = device && device->GetHandle();
    if (code == KES7_DEVICE_UNEXPECTED && open) {
        // A packet the calculator sent out of turn, to a send or a receive, failed the transfer, not
        // the port: it says so under the transfer's own error.
        ShowTransferFailure(kUnexpectedPacketText);
        return 0;
    }
    if (code == KES7_DEVICE_TOO_LARGE && !m_bOutgoingTooLarge) {
        ErrorMessageWithDetail(IDS_COM_PORT_ERROR, kPacketTooLargeText);
        return 0;
    }
    // The receive or transmit advice of a silence, or of the link's own status 5 or 8, says which
    // it was; status 5 from the device (a communication error) says what the device knows.
    if (code == DEVICE_TIMEOUT) {
        ShowTransferFailure(kNoAnswerText);
        return 0;
    }
    if ((code == KES7_DEVICE_NO_ANSWER || code == KES7_DEVICE_SUM_ERROR) && m_pszStatusDetail) {
        ShowTransferFailure(m_pszStatusDetail);
        return 0;
    }
    return CLinkCom::ShowCommError(code);
}

void CLinkCom7::DrainInput()
{
    // A late answer of the transfer before (to its last command or terminate) would be taken for
    // the answer to this transfer's check: whatever comes until the line has been quiet for a
    // moment is dropped. The device status stays as it was.
    CBaseDevice* device = GetDevCtrl();
    if (!device || !device->GetHandle())
        return;
    unsigned char byte = 0;
    for (unsigned dropped = 0; dropped < KES7_PACKET_BUFFER_SIZE * 4; ++dropped) {
        if (device->ReadBytes(&byte, 1, DRAIN_QUIET_MS, 0) != DEVICE_OK)
            return;
    }
}

int CLinkCom7::StartReception()
{
    if (!m_pConnect)
        return 0;
    SuppressCounting();
    auto fail = [this](int status, const char* detail = nullptr) {
        m_nDeviceStatus = status;
        if (detail)
            m_pszStatusDetail = detail;
        ResumeCounting();
        ShowCommError(status);
        return 0;
    };

    DrainInput();
    const bool wasConnected = m_nConnected != 0;
    if (!Connection(wasConnected ? "01" : "00"))
        return fail(m_nDeviceStatus);
    m_nConnected = 1;
    if (!WriteCommand("01")) {
        // A refusal of the identity request leaves the device as it was: its status says nothing.
        if (m_nDeviceStatus == DEVICE_OK) {
            ResumeCounting();
            ShowRefusal();
            return 0;
        }
        return fail(m_nDeviceStatus);
    }

    // The answer carries the calculator's identity and name; an answer too short to hold them
    // identifies nothing.
    const unsigned char* answer = m_recvBuffer;
    const unsigned bodyLength =
        (answer[3] == KES7_FLAG_BODY && m_nRecvLength > KES7_BODY_OFFSET) ? m_nRecvLength - KES7_BODY_OFFSET : 0;
    if (bodyLength < NAME_OFFSET + NAME_SIZE)
        return fail(KES7_DEVICE_NO_ANSWER, kShortIdentityText);
    const unsigned char* identity = answer + KES7_BODY_OFFSET + IDENTITY_OFFSET;
    const unsigned char* name = answer + KES7_BODY_OFFSET + NAME_OFFSET;

    if (m_pConnect->nIdentityKnown || wasConnected) {
        // One transfer talks to one calculator only.
        if (std::memcmp(m_pConnect->abyIdentity, identity, IDENTITY_SIZE) != 0)
            return fail(KES7_DEVICE_NO_ANSWER, kOtherCalculatorText);
    } else {
        std::memcpy(m_pConnect->abyIdentity, identity, IDENTITY_SIZE);
        m_pConnect->abyIdentity[IDENTITY_SIZE] = 0;
        std::memset(m_pConnect->szCalcName, 0, sizeof m_pConnect->szCalcName);
        CKesAsciiCode text(name, int(NAME_SIZE));
        text.BinToAscii(7);
        const int count = std::min(text.GetLength(), int(NAME_SIZE));
        std::memcpy(m_pConnect->szCalcName, static_cast<const char*>(text), std::size_t(count));
        m_pConnect->nIdentityKnown = 1;
    }
    ResumeCounting();
    return 1;
}

int CLinkCom7::StartTransmission()
{
    return StartReception();
}

int CLinkCom7::EndReception()
{
    const bool screen = m_pConnect && m_pConnect->nRequest == REQUEST_SCREEN;
    if (m_nDeviceStatus != KES7_DEVICE_TERMINATED && !m_nExchangeEnded && !screen && IsConnect() == 1)
        WriteCancel("00");
    return 1;
}

int CLinkCom7::EndTransmission()
{
    if (m_nDeviceStatus != KES7_DEVICE_TERMINATED && !m_nExchangeEnded && IsConnect() == 1)
        WriteCancel("00");
    return 1;
}
