// The link object of the older calculator generations (3, 4 and 5) and the base of the generation-7
// link: ':' header and data records with checksums and calculator status bytes over a serial or USB
// device, with a progress window and Cancel. One object serves one phase of a transfer on a
// connection description; the device stays in the description between the phases.
#pragma once
#include "common/link/BaseDevice.h"
#include "common/link/ConnectDevice.h"
#include "platform/CString.h"
#include "platform/Types.h"

class CLinkProgressDlg;

// Directions of Open.
enum : int { LINK_RECEIVE = 0, LINK_TRANSMIT = 1, LINK_SCREEN = 2, LINK_CONNECT_TEST = 3 };
// Open flags: 10 leaves the device unopened, 11 opens an existing device again.
enum : unsigned { LINK_OPEN_NO_DEVICE = 10, LINK_OPEN_AGAIN = 11 };
// Data record piece flags.
enum : unsigned short { RECORD_FIRST = 1, RECORD_LAST = 2, RECORD_WHOLE = 3 };

// Handshake and record bytes, and the calculator status bytes.
enum : BYTE {
    LINK_HANDSHAKE = 0x16,       // the transmitter's call
    LINK_HANDSHAKE_ANSWER = 0x13,
    LINK_RECORD_MARK = 0x3A,     // ':'
    LINK_STATUS_OK = 0x06,
    LINK_STATUS_ATTRIBUTE = 0x22,  // "Data attribution error"
    LINK_STATUS_MEMORY_FULL = 0x24,
    LINK_STATUS_SUM_ERROR = 0x2B,
    LINK_STATUS_MODE_ERROR = 0x3F,
};

// The link's idle callback: moves the progress bar by the record or byte counter and reports a Cancel
// (0) back to the device. `link` is the CLinkCom.
int StepLinkProgress(void* link);
// The 8-bit sum of the bytes, negated in two's complement (0 for no bytes).
BYTE LinkChecksum(const unsigned char* bytes, long count);

class CLinkCom {
public:
    explicit CLinkCom(tagCONNECT_DEVICE* connect);
    CLinkCom(const CLinkCom&) = delete;
    CLinkCom& operator=(const CLinkCom&) = delete;
    // Closes nothing: the caller closes the link first.
    virtual ~CLinkCom();

    // Prepares the link: device (created and opened on first use), progress window, progress
    // callback, counters, time-outs. 1, or 0 after a failure that has been reported.
    virtual int Open(int direction, unsigned flag);
    // Deletes the progress window; mode 1 also closes and deletes the device.
    virtual void Close(int mode);
    virtual int StartReception();
    virtual int EndReception();
    virtual int StartTransmission();
    virtual int EndTransmission();
    // Reads bytes until one equals `code` (others are dropped); ms = 0 waits without limit.
    virtual int ReadCode(int code, unsigned long ms);
    virtual int WriteCode(int code);
    virtual int ReadStatus();
    virtual int WriteStatus(int code);
    // `already`: the ':' and that many first bytes have been read into `buffer` by the caller.
    virtual int ReadHeaderRecord(unsigned char* buffer, int size, int already);
    virtual int WriteHeaderRecord(const unsigned char* buffer, int size);
    // As WriteHeaderRecord, without reading the answer and without the second pause.
    virtual int WriteHeaderRecordTrVer5(const unsigned char* buffer, int size);
    virtual int ReadDataRecord(unsigned char* buffer, long size, unsigned short flags, int skip);
    virtual int WriteDataRecord(const unsigned char* buffer, long size, unsigned short flags);
    virtual int ReadBytes(unsigned char* buffer, unsigned size, unsigned long totalMs,
                          unsigned long interByteMs);
    // Reads bytes of a record after its ':' (or after its earlier bytes): each byte, the first one
    // included, must come within the inter-byte time-out of the byte before it, through to the
    // checksum. Stores the device status; 1, or 0 with the message shown.
    int ReadRecordBytes(unsigned char* buffer, unsigned size);
    virtual int WriteBytes(const unsigned char* buffer, unsigned size);
    virtual int Read(unsigned char* buffer, unsigned size, unsigned& got);
    virtual int Write(const unsigned char* buffer, unsigned size);
    // Calculator status byte -> 1 (accepted) or 0 (shown as a message). A code with no message of
    // its own comes under the transfer error, its second line naming the code.
    virtual int ShowLinkError(int code);
    // Device status -> 1 for 0, else 0 (with a message unless cancelled). A communication error
    // (5) of the device says why in a second line where the device knows it (a closed line); a
    // time-out (7) says that the calculator did not answer in time.
    virtual int ShowCommError(int code);
    static constexpr const char* kNoAnswerText = "the calculator did not answer in time";
    virtual void SetBarRange(long low, long high, int mode);
    // SetBarRange, then the progress text keeps its first line and shows `text` as its second.
    virtual void SetBarRangeEx(long low, long high, const char* text, int mode);
    // Waits `ms` while calling the idle callback: 1, or 0 (device status 6) on Cancel.
    virtual int TimeWait(unsigned long ms);

    // Closes the device and opens it again with `option` (serial option string or USB path).
    int Reopen(const char* option);
    unsigned GetType() const;
    CString GetDeviceName() const;
    CDeviceHandle* GetDeviceHandle() const;
    // The USB connection test on the link's device (0 on a serial device).
    int IsConnect();
    // The receive or transmit error of the link's direction, with `detail` as its second line when
    // given. A connection test reads the calculator's identity: it fails as a reception does, so
    // that every failure of a connect has the same heading.
    void ShowTransferFailure(const char* detail);

    // Read access for the data-object code and the tests.
    CLinkProgressDlg* GetProgressDlg() const { return m_pProgress; }
    int GetDirection() const { return m_nDirection; }
    int GetStatus() const { return m_nStatus; }
    int GetDeviceStatus() const { return m_nDeviceStatus; }
    int GetRecordCount() const { return m_nRecordCount; }
    DWORD GetByteCount() const { return m_dwByteCount; }
    tagCONNECT_DEVICE* GetConnectDevice() const { return m_pConnect; }
    // Set by the data-object code: the status after its own answers (a skipped item), and the
    // counters behind the progress bar.
    void SetStatus(int status) { m_nStatus = status; }
    void SetRecordCount(int count) { m_nRecordCount = count; }
    void SetByteCount(DWORD count) { m_dwByteCount = count; }

    // Set by the data-object code.
    int m_nNoRecordCount = 0;  // non-zero: completed data records are not counted
    int m_nProgressMode = 0;   // above 1 the bar shows the record counter, else the byte counter

    // Time-outs and pauses (ms), set by Open; a caller may change them between operations.
    DWORD m_dwHandshakeTimeout = 0;   // 2000: the answer to the transmitter's handshake
    DWORD m_dwHeaderTimeout = 0;      // 360000: the ':' of a header
    DWORD m_dwStatusTimeout = 0;      // 360000: a status byte and the ':' of a data record
    DWORD m_dwInterByteTimeout = 0;   // 2000: the gap between bytes of one record
    DWORD m_dwHandshakePause = 0;     // 100
    DWORD m_dwRecordPause = 0;        // 100
    DWORD m_dwThirdPause = 0;         // 100 (used by the generation-7 link)

protected:
    // The option string for the device's Open (direction 2 is the screen capture).
    virtual CString GetCommOption(int direction);
    CBaseDevice* GetDevCtrl() const;
    // "Failed to open COM port", with the device's reason as its second line when it has one.
    void ShowOpenFailure();
    // Runs `operation` on the link's device and keeps its result as the device status (3, not open,
    // when the link has no device); returns that status.
    template <class Operation>
    int OnDevice(Operation operation)
    {
        CBaseDevice* device = GetDevCtrl();
        m_nDeviceStatus = device ? operation(*device) : DEVICE_NOT_OPEN;
        return m_nDeviceStatus;
    }
    CLinkProgressDlg* m_pProgress = nullptr;
    int m_nDirection = 0;     // 0 receive, 1 transmit, 3 connection test
    int m_nStatus = 0;        // last calculator status byte written or read; 6 at the start
    int m_nDeviceStatus = 0;  // last device result
    int m_nRecordCount = 0;
    DWORD m_dwReserved = 0;
    DWORD m_dwByteCount = 0;  // data-record bytes moved since Open
    BYTE m_bySum = 0;         // running checksum of the data record in progress
    tagCONNECT_DEVICE* m_pConnect = nullptr;

    friend int StepLinkProgress(void* link);
};
