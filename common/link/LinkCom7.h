// The generation-7 link: typed, checksummed packets (common/Kes7Packet.h) over the serial or USB
// device of the older link, with its device handling, progress window, counters and messages.
//
// One packet is read or written at a time with time-outs (10 s for the first byte, 2 s between
// bytes), a connection check identifies the calculator, and the commands, data transfer and screen
// reading are built on that. Public operations return 1 on success and 0 on failure; the reason stays
// in the device status (codes of common/BaseDevice.h and KES7_DEVICE_* below) and, for calculator
// refusals, in the status code.
#pragma once
#include <functional>

#include "common/link/Kes7Packet.h"
#include "common/link/LinkCom.h"

// Device status codes that the generation-7 link adds to those of the devices.
enum : int {
    KES7_DEVICE_UNEXPECTED = 1,     // an unexpected packet, or an unknown screen bitmap type
    KES7_DEVICE_NO_ANSWER = 5,      // two reads in a row timed out, or another calculator answered
    KES7_DEVICE_SUM_ERROR = 8,      // a packet's checksum did not match, or a packet was not one
    KES7_DEVICE_TOO_LARGE = 9,      // a packet does not fit its buffer
    KES7_DEVICE_TERMINATED = 12,    // the calculator sent a terminate packet
};

// Status codes (the older protocol's status byte values) that the generation-7 link sets.
enum : int {
    KES7_STATUS_START = 0x06,       // a command is under way
    KES7_STATUS_REFUSED = 0x15,     // refusal "04"
    KES7_STATUS_CHECK = 0x16,       // a connection check is under way
    KES7_STATUS_RETRIES = 0x18,     // refused three times, or a cancel or overwrite answer failed
    KES7_STATUS_EXISTS = 0x21,      // refusal "02": the item exists, the overwrite question follows
    KES7_STATUS_MEMORY_FULL = 0x24, // refusal "05"
};

class CLinkCom7 : public CLinkCom {
public:
    // Time-outs of a packet read (ms).
    enum : DWORD {
        FIRST_BYTE_TIMEOUT = 10000,
        INTER_BYTE_TIMEOUT = 2000,
        OPTIMISATION_TIMEOUT = 120000,  // the answer to the storage-memory optimisation
        DRAIN_QUIET_MS = 200,           // the quiet line that ends the drop of a late answer
    };
    // Offsets of the calculator's identity and name in the body of the answer to command "01".
    enum : unsigned { IDENTITY_OFFSET = 132, NAME_OFFSET = 148, IDENTITY_SIZE = 16, NAME_SIZE = 16 };

    // `connect` may be null as long as the link is never opened.
    explicit CLinkCom7(tagCONNECT_DEVICE* connect);
    ~CLinkCom7() override;

    // --- The older link's operations ---
    int Open(int direction, unsigned flag) override;
    void Close(int mode) override;
    // The connection check and the calculator's identity (StartTransmission does the same).
    int StartReception() override;
    // Sends the terminate packet "00" on a USB link that is still connected, unless the exchange
    // has ended already (the calculator's terminate, ours after a time-out, or ours that it
    // accepted after a Cancel).
    int EndReception() override;
    int StartTransmission() override;
    int EndTransmission() override;
    // The older protocol's record operations do nothing here and return 0.
    int ReadCode(int code, unsigned long ms) override;
    int WriteCode(int code) override;
    int ReadStatus() override;
    int WriteStatus(int code) override;
    int ReadHeaderRecord(unsigned char* buffer, int size, int already) override;
    int WriteHeaderRecord(const unsigned char* buffer, int size) override;
    int WriteHeaderRecordTrVer5(const unsigned char* buffer, int size) override;
    int ReadDataRecord(unsigned char* buffer, long size, unsigned short flags, int skip) override;
    int WriteDataRecord(const unsigned char* buffer, long size, unsigned short flags) override;
    // The device's operations; the result is stored as the device status and returned (0 = success).
    int ReadBytes(unsigned char* buffer, unsigned size, unsigned long totalMs,
                  unsigned long interByteMs) override;
    int WriteBytes(const unsigned char* buffer, unsigned size) override;
    // Reads one packet into `buffer` (at most `capacity` bytes); `length` gets its length in memory
    // (8 + the plain body size, or 4 without a body). 1 on success.
    int Read(unsigned char* buffer, unsigned capacity, unsigned& length) override;
    // Writes one packet of `length` bytes (header, size digits, escaped body) and its checksum. The
    // whole packet is always sent; 0 when a device write failed for another reason than Cancel.
    int Write(const unsigned char* buffer, unsigned length) override;
    // No wait.
    int TimeWait(unsigned long ms) override;
    // CLinkCom's messages; statuses 1 and 9 caused by the calculator's packets, a time-out (7), the
    // link's own status 5 (two time-outs, another calculator, an identity answer too short) and its
    // status 8 (a packet that failed its checksum, bytes that are no packet) say so in a second line.
    // An unexpected packet (status 1) comes under the transmit or receive error.
    int ShowCommError(int code) override;
    // The calculator's refusal of the last request (m_nStatus), under the transfer's error: Memory
    // Full for "05", the three refusals of one packet, or else the refusal itself.
    void ShowRefusal();
    static constexpr const char* kUnexpectedPacketText = "the calculator sent a packet that was not expected here";
    static constexpr const char* kPacketTooLargeText = "the calculator sent a packet larger than the buffer";
    static constexpr const char* kOtherCalculatorText = "another calculator answered";
    static constexpr const char* kShortIdentityText = "the calculator's answer did not hold its identity";
    static constexpr const char* kRefusedRequestText = "the calculator refused the request";
    static constexpr const char* kRefusedDataText = "the calculator refused the data";
    static constexpr const char* kRefusedThreeTimesText = "the calculator refused the same packet three times";
    static constexpr const char* kChecksumText = "a packet from the calculator failed its checksum";
    static constexpr const char* kNotAPacketText = "the calculator sent bytes that are not a packet";
    // Whether the last packet read into the receive buffer is a refusal (its code at offset 1).
    bool LastAnswerIsRefusal() const
    {
        return m_nRecvLength >= KES7_HEADER_SIZE && m_recvBuffer[0] == KES7_TYPE_NAK;
    }

    // --- Generation-7 operations ---
    // Waits for calculator 0 on USB (path into the description) and opens the device on it. The link
    // must hold a device already (opened with LINK_OPEN_NO_DEVICE). Nothing is shown on failure.
    virtual int OpenEx(int direction);
    // The rest of a real-time screen packet whose type byte has been read, into the receive buffer;
    // `length` gets the packet's length. `buffer` is not used.
    virtual int ReadRealTimeData(unsigned char* buffer, unsigned& length);
    // The connection check with the given subtype ("00" first, "01" later): sent up to twice while
    // the calculator does not answer. A check that cannot be sent fails at once.
    virtual int Connection(const char* subtype);
    // Storage-memory commands: the contents of a device, a new folder, the optimisation.
    virtual int ReqAllFlash(const char* device);
    virtual int MakeFlashFolder(const char* device, const char* folder);
    virtual int FlashGarbageCollection(const char* device);
    // WriteCommandEx with copy 1; shows the device status's message on failure.
    virtual int CommandDataSend(const char* code, unsigned length, const unsigned char* block);
    // WriteData; shows the device status's message on failure.
    virtual int SendData(const char* code, const unsigned char* data, unsigned size);
    // Answers the overwrite question: "01" overwrite (acknowledge), another code keeps (refusal).
    // The calculator's reply must be an acknowledgement; another packet fails as unexpected
    // (device status 1).
    virtual int AnserOverWrite(const char* answer);
    // WriteCommandEx (code, 0, null, 1).
    virtual int WriteCommand(const char* code);
    // Sends a command packet and waits for its answer, resending on refusal "01". copy 1 takes the
    // body from `block`; copy 0 means the body has been built in place in the send buffer. A body
    // whose escaped form does not fit the packet buffer is refused (device status 9). The identity
    // request "01" and the requests "29", "49", "33" take any answer but a refusal; every other
    // command (an item, a folder, the optimisation) only an acknowledgement, and another packet
    // fails it as unexpected (device status 1).
    virtual int WriteCommandEx(const char* code, unsigned length, const unsigned char* block, int copy);
    // Sends `size` bytes as numbered data packets of at most 256 bytes, each acknowledged; a packet
    // answered by anything but an acknowledgement or a refusal fails as unexpected (device status 1).
    virtual int WriteData(const char* code, const unsigned char* data, unsigned size);
    // 0 when the packet could not be sent.
    virtual int WriteChange();
    // Sends a terminate packet and reads the answer (up to 3 times on refusal "01"): 1 when the
    // calculator acknowledged it or sent its own terminate (device status 12); 0 when the packet
    // could not be sent, no answer came (the read's device status stays), or the calculator refused
    // it with another code, or with "01" three times (status code 0x18). The terminate for a
    // time-out ("02") awaits no answer: the calculator has just failed to answer, and the link asks
    // it nothing more.
    virtual int WriteCancel(const char* subtype);
    virtual int WriteAck(const char* subtype);
    virtual int WriteNak(const char* subtype);
    // The next item packet of the calculator's sending (the answers to the pending request), or the
    // role-change or terminate packet that ends it; data packets met on the way are acknowledged and
    // skipped. The packet is copied into `buffer` when it fits `capacity` (else device status 9).
    virtual int ReadCmdFileSend(unsigned char* buffer, unsigned capacity, unsigned& length);
    // The next data packet, copied into `buffer` when it fits `capacity` (else device status 9).
    virtual int ReadDataPacket(unsigned char* buffer, unsigned capacity, unsigned& length);
    // One real-time screen packet in a new block (`delete[]` by the caller) of `length` bytes.
    virtual int ReadRealTime(unsigned char** packet, unsigned& length);

    // --- Non-virtual members ---
    // First-byte time-out 10000 ms, inter-byte time-out 2000 ms.
    void InitTimer();
    unsigned char* GetWorkSendBuffer(int clear);
    unsigned char* GetWorkRecvBuffer(int clear);
    // After a failed exchange tells the calculator why (cancel, time-out, its own terminate); the
    // device status stays as it was.
    void CancelDeviceStatus();
    // Drops what the calculator still sends from an earlier exchange, until the line has been quiet
    // for DRAIN_QUIET_MS.
    void DrainInput();
    // Read of one packet into `buffer` (a whole packet buffer) with the user's Cancel not asked; a
    // program that is ending (QuitRequested) ends it as a Cancel would.
    int ReadIgnoringCancel(unsigned char* buffer, unsigned& length);
    // Escapes / unescapes `length` bytes in place; the buffer must have room for the escaped form,
    // which must fit 4,096 bytes (else nothing changes and the result is 0). Returns the new length.
    WORD Cnvrt_CtrlToTwo(unsigned char* buffer, WORD length);
    WORD Cnvrt_TwoToCtrl(unsigned char* buffer, WORD length);

    int IsConnected() const { return m_nConnected; }
    int GetActiveRole() const { return m_nActiveRole; }
    int GetPendingRequest() const { return m_nPendingRequest; }
    DWORD GetFirstByteTimeout() const { return m_dwFirstTimeout; }
    DWORD GetFirstInterByteTimeout() const { return m_dwFirstInterByte; }

    // --- Static packet functions (packet pointers point at the first byte of a packet) ---
    static void MakePacketHeader(unsigned char* header, BYTE type, const char* subtype, BYTE flag);
    static void MakePacketBodySize(unsigned char* packet, unsigned size);
    // `block` is the first byte of a data-common block (a command packet's body).
    static void MakePacketDataCommon(unsigned char* block, const char* option, BYTE dataType,
                                     unsigned size);
    static void MakePacketDataCommon(unsigned char* block);
    static void MakePacketDataCommonOption(unsigned char* block, const char* option);
    static void MakePacketDataCommonDataType(unsigned char* block, BYTE dataType);
    static void MakePacketDataCommonSize(unsigned char* block, unsigned size);
    // Writes the six fields (null: empty) and their lengths; returns the sum of the lengths. A field
    // longer than 255 characters is cut to 255.
    static unsigned MakePacketDataCommonData(unsigned char* block, const char* const fields[6]);
    // The size digits of a packet whose flag announces a body ('1'); 0 for any other flag, as the
    // link reads no size digits and keeps only the 4 header bytes of such a packet.
    static unsigned GetPacketBodySize(const unsigned char* packet);
    static unsigned GetPacketDataSize(const unsigned char* packet);
    // Field n of a command packet's data-common block, and its length; null (length 0) for a field
    // that the packet's body (by its size digits) does not hold whole, or a body too short for the
    // block. A packet kept in a buffer of its own length is never read beyond.
    static unsigned char* GetDataPointer(unsigned char* packet, int field, unsigned& length);
    static unsigned GetDataPacketTotal(const unsigned char* packet);
    static unsigned GetDataPacketNo(const unsigned char* packet);
    // The row of the bitmap-type table named by the first five characters of `text`, or the index of
    // the empty end row.
    static int GetBitmapType(const char* text);
    // 1 with the row's bytes per row and rows when both are non-zero, else 0.
    static int GetBitmapSize(const char* text, int& bytesPerRow, int& rows);
    static int IsChange(const unsigned char* packet);
    // 1 when the packet's type occurs in `list`, a byte list ended by 0x1F.
    static int IsReadPacket(const unsigned char* packet, const unsigned char* list);

protected:
    // The resets that follow every opening: no older time-outs and pauses, empty buffers, not
    // connected, this side to speak, no pending request.
    void ResetAfterOpen();
    // Reads the first byte of a packet. A time-out while this side waits for an answer sends one
    // connection check "01" and fails with the time-out (or with Cancel or the calculator's terminate,
    // when the check met one); while the calculator is to speak a time-out is tolerated once
    // (`timeouts` counts them) and the second fails with `secondTimeoutStatus`. 1 on success.
    int ReadFirstByte(unsigned char* byte, unsigned long totalMs, unsigned long interByteMs,
                      int& timeouts, int secondTimeoutStatus);
    // The connection check, sent at most `attempts` times while the calculator does not answer.
    int CheckConnection(const char* subtype, int attempts);
    // Reads the two checksum digits of a packet and compares them with `sum` (device status 8 on a
    // mismatch). 1 when they match.
    int ReadChecksum(BYTE sum);
    // Reads the calculator's answer to a terminate into the receive buffer, passing over what it had
    // sent before: 1 with an acknowledge or a refusal there, or after its own terminate (device
    // status 12); 0 when the read failed (its device status stays).
    int ReadTerminateAnswer();
    // Reads the rest of a screen packet into the receive buffer without showing a message.
    int ReadScreenRest(unsigned& length);
    // Sends with `send` and reads the answer into the receive buffer, again while the calculator
    // refuses with "01", three sends at most. `answerTimeout` (non-zero) is the first-byte time-out
    // of the answer; `resetTimer` restores the normal time-outs after an answer. 1: an answer other
    // than refusal "01" came; 0: the send failed, or the read failed and the calculator has been
    // told why; -1: refused "01" three times.
    int Exchange(const std::function<int()>& send, DWORD answerTimeout, bool resetTimer);
    // `result`; a failure (0) shows the device status's message first.
    int ShownOnFailure(int result);
    // A storage-memory command (option "00", data type 0x80, size 0; field 0 and field 4) built in
    // the send buffer and sent; shows the device status's message on failure.
    int SendStorageCommand(const char* code, const char* field0, const char* device);
    // Copies the packet of `packetLength` bytes in the receive buffer into the caller's buffer when
    // it fits `capacity` (else device status 9). 1 on success.
    int HandOver(unsigned char* buffer, unsigned capacity, unsigned packetLength, unsigned& length);
    // Sends a packet without body (acknowledge, refusal, role change, terminate, check).
    int WritePlainPacket(BYTE type, const char* subtype);
    // Suppresses record counting, or resumes it.
    void SuppressCounting();
    void ResumeCounting();

    unsigned char m_sendBuffer[KES7_PACKET_BUFFER_SIZE];
    unsigned char m_recvBuffer[KES7_PACKET_BUFFER_SIZE];
    int m_nConnected = 0;       // 1 once a connection check of this object was answered
    int m_nActiveRole = 0;      // 1: this side speaks next and waits for an answer
    DWORD m_dwFirstTimeout = FIRST_BYTE_TIMEOUT;
    DWORD m_dwFirstInterByte = INTER_BYTE_TIMEOUT;
    int m_nPendingRequest = -1; // row of Kes7CommandAnswers of the last accepted command, or -1
    // 1 once a terminate of this side has ended the exchange (one for a time-out, which awaits no
    // answer, or one the calculator accepted): the end of the transfer sends none again.
    int m_nExchangeEnded = 0;

private:
    unsigned m_nRecvLength = 0;  // length of the last packet Read into the receive buffer
    bool m_bOutgoingTooLarge = false;  // status 9 came from a block too large to send
    // Why the link set status 5 or 8 itself; null after a device result.
    const char* m_pszStatusDetail = nullptr;
    int m_nSavedNoCount = 0;
    int m_nSuppressDepth = 0;
};
