// The generation-7 link's commands, data transfer and screen reading.
#include <algorithm>
#include <cstring>

#include "common/link/LinkCom7.h"
#include "platform/Clock.h"

namespace {
// The data type of the storage-memory commands.
constexpr BYTE kStorageDataType = 0x80;

bool SubtypeIs(const unsigned char* packet, const char* subtype)
{
    return std::memcmp(packet + 1, subtype, 2) == 0;
}

// The progress window's second line while a capture waits for the screen after a damaged one.
constexpr const char* kWaitingForNextScreenText = "The screen came damaged: waiting for the next one.";

// The identity request ("01") and the requests of the command-answer table take any answer but a
// refusal; every other command counts as done only when acknowledged.
bool AnswerMayBeAnyPacket(const char* code)
{
    return std::memcmp(code, "01", 2) == 0 || FindKes7CommandAnswer(code) >= 0;
}

// Only an item or a file that the PC sends can exist on the calculator already; the identity
// request, a request and a storage command (new folder, optimisation) answered "02" are refused.
bool AnswerMayBeExists(const char* code)
{
    return !AnswerMayBeAnyPacket(code) && std::memcmp(code, "40", 2) != 0 && std::memcmp(code, "51", 2) != 0;
}
} // namespace

// --- Commands ---

int CLinkCom7::WriteCommandEx(const char* code, unsigned length, const unsigned char* block, int copy)
{
    unsigned char* packet = GetWorkSendBuffer(copy == 1 ? 1 : 0);
    m_nStatus = KES7_STATUS_START;
    if (!code)
        return 0;

    unsigned packetLength = KES7_HEADER_SIZE;
    if (length == 0) {
        MakePacketHeader(packet, KES7_TYPE_COMMAND, code, KES7_FLAG_NO_BODY);
    } else {
        // The escaped body must fit the packet buffer.
        if (length > KES7_MAX_BODY || (copy == 1 && !block)) {
            m_nDeviceStatus = KES7_DEVICE_TOO_LARGE;
            m_bOutgoingTooLarge = true;
            return 0;
        }
        unsigned char* body = packet + KES7_BODY_OFFSET;
        const unsigned char* plain = copy == 1 ? block : body;
        if (Kes7EscapedLength(plain, length) > KES7_MAX_BODY) {
            m_nDeviceStatus = KES7_DEVICE_TOO_LARGE;
            m_bOutgoingTooLarge = true;
            return 0;
        }
        MakePacketHeader(packet, KES7_TYPE_COMMAND, code, KES7_FLAG_BODY);
        MakePacketBodySize(packet, length);
        if (copy == 1)
            std::memmove(body, block, length);
        const WORD escaped = Cnvrt_CtrlToTwo(body, WORD(length));
        if (escaped != length)
            MakePacketBodySize(packet, escaped);
        packetLength = KES7_BODY_OFFSET + escaped;
    }

    // The optimisation may take two minutes before its answer.
    const DWORD answerTimeout = std::memcmp(code, "51", 2) == 0 ? DWORD(OPTIMISATION_TIMEOUT) : 0;
    const int answered = Exchange([&] { return Write(packet, packetLength); }, answerTimeout, true);
    if (answered < 0)
        m_nStatus = KES7_STATUS_RETRIES;
    if (answered != 1)
        return 0;
    if (m_recvBuffer[0] != KES7_TYPE_NAK) {
        // An item, a folder or the optimisation is done only when the calculator acknowledged it;
        // the identity request and the requests that item packets answer read on in any answer.
        if (m_recvBuffer[0] != KES7_TYPE_ACK && !AnswerMayBeAnyPacket(code)) {
            m_nDeviceStatus = KES7_DEVICE_UNEXPECTED;
            return 0;
        }
        m_nPendingRequest = FindKes7CommandAnswer(code);
        return 1;
    }
    if (SubtypeIs(m_recvBuffer, "02") && AnswerMayBeExists(code)) {
        // The item exists: the caller asks the overwrite question.
        m_nStatus = KES7_STATUS_EXISTS;
        return 1;
    }
    if (SubtypeIs(m_recvBuffer, "02") || SubtypeIs(m_recvBuffer, "04"))
        m_nStatus = KES7_STATUS_REFUSED;
    else if (SubtypeIs(m_recvBuffer, "05"))
        m_nStatus = KES7_STATUS_MEMORY_FULL;
    return 0;
}

int CLinkCom7::Exchange(const std::function<int()>& send, DWORD answerTimeout, bool resetTimer)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!send())
            return 0;
        if (answerTimeout)
            m_dwFirstTimeout = answerTimeout;
        unsigned answerLength = 0;
        if (!Read(GetWorkRecvBuffer(0), KES7_PACKET_BUFFER_SIZE, answerLength)) {
            // A long time-out stays after a failed read, until the next answered command.
            CancelDeviceStatus();
            return 0;
        }
        if (resetTimer)
            InitTimer();
        if (m_recvBuffer[0] != KES7_TYPE_NAK || !SubtypeIs(m_recvBuffer, "01"))
            return 1;
        // Refusal "01": send the same packet again.
    }
    return -1;
}

int CLinkCom7::WriteCommand(const char* code)
{
    return WriteCommandEx(code, 0, nullptr, 1);
}

int CLinkCom7::CommandDataSend(const char* code, unsigned length, const unsigned char* block)
{
    return ShownOnFailure(WriteCommandEx(code, length, block, 1));
}

int CLinkCom7::ShownOnFailure(int result)
{
    if (!result)
        ShowCommError(m_nDeviceStatus);
    return result;
}

int CLinkCom7::SendStorageCommand(const char* code, const char* field0, const char* device)
{
    unsigned char* block = GetWorkSendBuffer(1) + KES7_BODY_OFFSET;
    MakePacketDataCommon(block, "00", kStorageDataType, 0);
    const char* const fields[KES7_DATA_FIELD_COUNT] = {field0, nullptr, nullptr, nullptr, device, nullptr};
    const unsigned length = KES7_DATA_COMMON_SIZE + MakePacketDataCommonData(block, fields);
    return ShownOnFailure(WriteCommandEx(code, length, nullptr, 0));
}

int CLinkCom7::ReqAllFlash(const char* device)
{
    return SendStorageCommand("49", nullptr, device);
}

int CLinkCom7::MakeFlashFolder(const char* device, const char* folder)
{
    return SendStorageCommand("40", folder, device);
}

int CLinkCom7::FlashGarbageCollection(const char* device)
{
    return SendStorageCommand("51", nullptr, device);
}

// --- Data ---

int CLinkCom7::WriteData(const char* code, const unsigned char* data, unsigned size)
{
    if (size == 0)
        return 1;
    if (!code || !data)
        return 0;
    const unsigned count = size / KES7_DATA_CHUNK + (size % KES7_DATA_CHUNK ? 1 : 0);
    if (count > 0xFFFF) {
        // The packet count has four digits.
        m_nDeviceStatus = KES7_DEVICE_TOO_LARGE;
        m_bOutgoingTooLarge = true;
        return 0;
    }
    unsigned char* packet = GetWorkSendBuffer(1);
    for (unsigned number = 1; number <= count; ++number) {
        const unsigned offset = (number - 1) * KES7_DATA_CHUNK;
        const unsigned chunk = std::min<unsigned>(KES7_DATA_CHUNK, size - offset);
        MakePacketHeader(packet, KES7_TYPE_DATA, code, KES7_FLAG_BODY);
        char* head = reinterpret_cast<char*>(packet + KES7_BODY_OFFSET);
        Kes7PutHex(head, count, 4);
        Kes7PutHex(head + 4, number, 4);
        unsigned char* bytes = packet + KES7_BODY_OFFSET + KES7_DATA_PACKET_HEAD;
        std::memcpy(bytes, data + offset, chunk);
        const WORD escaped = Cnvrt_CtrlToTwo(bytes, WORD(chunk));
        MakePacketBodySize(packet, KES7_DATA_PACKET_HEAD + escaped);
        const unsigned packetLength = KES7_BODY_OFFSET + KES7_DATA_PACKET_HEAD + escaped;

        const int answered = Exchange([&] { return Write(packet, packetLength); }, 0, false);
        if (answered < 0)
            m_nStatus = KES7_STATUS_RETRIES;
        if (answered != 1)
            return 0;
        if (m_recvBuffer[0] == KES7_TYPE_NAK) {
            if (SubtypeIs(m_recvBuffer, "05"))
                m_nStatus = KES7_STATUS_MEMORY_FULL;
            return 0;
        }
        // A packet is taken only when acknowledged: any other answer leaves its data unsent.
        if (m_recvBuffer[0] != KES7_TYPE_ACK) {
            m_nDeviceStatus = KES7_DEVICE_UNEXPECTED;
            return 0;
        }
    }
    return 1;
}

int CLinkCom7::SendData(const char* code, const unsigned char* data, unsigned size)
{
    return ShownOnFailure(WriteData(code, data, size));
}

int CLinkCom7::AnserOverWrite(const char* answer)
{
    if (!answer)
        return 0;
    const bool overwrite = std::memcmp(answer, "01", 2) == 0;
    const int answered =
        Exchange([&] { return overwrite ? WriteAck("01") : WriteNak(answer); }, 0, false);
    if (answered < 0) {
        m_nDeviceStatus = KES7_DEVICE_NO_ANSWER;
        m_pszStatusDetail = kRefusedThreeTimesText;
        m_nStatus = KES7_STATUS_RETRIES;
    }
    if (answered != 1)
        return 0;
    if (m_recvBuffer[0] == KES7_TYPE_NAK) {
        // Memory Full tells the user more than a refusal would: the item has no room.
        if (SubtypeIs(m_recvBuffer, "05"))
            m_nStatus = KES7_STATUS_MEMORY_FULL;
        return 0;
    }
    // The answer is taken only when acknowledged, as a command's is.
    if (m_recvBuffer[0] != KES7_TYPE_ACK) {
        m_nDeviceStatus = KES7_DEVICE_UNEXPECTED;
        return 0;
    }
    return 1;
}

// --- Reading what the calculator sends ---

int CLinkCom7::ReadCmdFileSend(unsigned char* buffer, unsigned capacity, unsigned& length)
{
    length = 0;
    GetWorkRecvBuffer(1);
    SuppressCounting();
    int found = 0;
    unsigned packetLength = 0;
    for (;;) {
        if (!Read(m_recvBuffer, KES7_PACKET_BUFFER_SIZE, packetLength)) {
            CancelDeviceStatus();
            break;
        }
        const BYTE type = m_recvBuffer[0];
        if (type == KES7_TYPE_CHANGE || type == KES7_TYPE_TERMINATE) {
            found = 1;
            break;
        }
        if (type == KES7_TYPE_DATA) {
            // A data packet nobody asked for: acknowledge it and read on.
            if (!WriteAck("00"))
                break;
            continue;
        }
        if (type == KES7_TYPE_COMMAND && m_nPendingRequest >= 0 &&
            SubtypeIs(m_recvBuffer, Kes7CommandAnswers[m_nPendingRequest].szAnswer)) {
            found = 1;
            break;
        }
        m_nDeviceStatus = KES7_DEVICE_UNEXPECTED;
        break;
    }
    ResumeCounting();
    if (!found || !HandOver(buffer, capacity, packetLength, length)) {
        ShowCommError(m_nDeviceStatus);
        return 0;
    }
    return 1;
}

int CLinkCom7::HandOver(unsigned char* buffer, unsigned capacity, unsigned packetLength, unsigned& length)
{
    if (!buffer || packetLength > capacity) {
        m_nDeviceStatus = KES7_DEVICE_TOO_LARGE;
        m_bOutgoingTooLarge = false;
        return 0;
    }
    std::memcpy(buffer, m_recvBuffer, packetLength);
    length = packetLength;
    return 1;
}

int CLinkCom7::ReadDataPacket(unsigned char* buffer, unsigned capacity, unsigned& length)
{
    length = 0;
    GetWorkRecvBuffer(1);
    unsigned packetLength = 0;
    if (!Read(m_recvBuffer, KES7_PACKET_BUFFER_SIZE, packetLength)) {
        CancelDeviceStatus();
        ShowCommError(m_nDeviceStatus);
        return 0;
    }
    if (m_recvBuffer[0] != KES7_TYPE_DATA)
        m_nDeviceStatus = KES7_DEVICE_UNEXPECTED;
    else if (HandOver(buffer, capacity, packetLength, length))
        return 1;
    ShowCommError(m_nDeviceStatus);
    return 0;
}

// --- Screen ---

int CLinkCom7::ReadRealTimeData(unsigned char*, unsigned& length)
{
    return ShownOnFailure(ReadScreenRest(length));
}

int CLinkCom7::ReadRealTime(unsigned char** packet, unsigned& length)
{
    length = 0;
    if (!packet)
        return 0;
    *packet = nullptr;
    GetWorkRecvBuffer(1);
    int timeouts = 0;
    bool done = false;
    bool damaged = false;
    for (;;) {
        if (!ReadFirstByte(m_recvBuffer, FIRST_BYTE_TIMEOUT, INTER_BYTE_TIMEOUT, timeouts, DEVICE_TIMEOUT)) {
            // The screen may have come as the answer to the check that followed a time-out.
            if (m_recvBuffer[0] == KES7_TYPE_SCREEN && m_nRecvLength > 1 + KES7_SCREEN_TYPE_LENGTH) {
                length = m_nRecvLength;
                m_nDeviceStatus = DEVICE_OK;
                done = true;
            }
            break;
        }
        if (m_recvBuffer[0] != KES7_TYPE_SCREEN) {
            // Another packet in place of the screen: the calculator's terminate has ended the
            // capture (and is acknowledged); any other packet is out of turn.
            if (m_recvBuffer[0] == KES7_TYPE_TERMINATE) {
                m_nDeviceStatus = KES7_DEVICE_TERMINATED;
                CancelDeviceStatus();
            } else {
                m_nDeviceStatus = KES7_DEVICE_UNEXPECTED;
            }
            break;
        }
        unsigned screenLength = 1;
        SetBarRangeEx(0, long(screenLength), "", 1);
        if (ReadScreenRest(screenLength)) {
            length = screenLength;
            done = true;
            break;
        }
        if (m_nDeviceStatus != KES7_DEVICE_SUM_ERROR)
            break;
        // A damaged screen: the next one is read. It is a failure only when none comes: a good
        // screen after it is the capture's picture, and nothing needs saying. Meanwhile the
        // progress window says what the wait is for, its bar back at the start.
        damaged = true;
        m_dwByteCount = 0;
        SetBarRangeEx(0, 1, kWaitingForNextScreenText, 1);
    }
    if (!done) {
        // One failure, one message: a damaged screen that no good one followed is what failed,
        // not the silence after it.
        if (damaged && m_nDeviceStatus == DEVICE_TIMEOUT) {
            m_nDeviceStatus = KES7_DEVICE_SUM_ERROR;
            m_pszStatusDetail = kChecksumText;
        }
        ShowCommError(m_nDeviceStatus);
        return 0;
    }
    Sleep(100);
    StepLinkProgress(this);
    *packet = new unsigned char[length];
    std::memcpy(*packet, m_recvBuffer, length);
    return 1;
}
