// In-memory record links for the conversion between generations 4 and 5. The older generations'
// own transmit and receive loops run against them: a link never opens a device, answers every
// protocol step with success and keeps the header and data records it is given on a tape in
// memory; the rewriting reads that tape and appends the other generation's records to a second
// link, from which the target objects are received.
//
// Records alternate as the protocol writes them: a header, then its data record when the header
// announces data. The link owns every buffer on its tape.
#pragma once
#include "common/link/AlwaysReadyLink.h"
#include "common/link/LinkCom.h"

// Generation-4 records (48-byte headers, "END" at the end of the tape).
class Conv4PCLink : public CAlwaysReadyLink<CLinkCom> {
public:
    // The tape starts with room for the larger of `capacity` and 256 records.
    explicit Conv4PCLink(int capacity = 256);
    ~Conv4PCLink() override;

    // The next `size - already` bytes of the record under the cursor into buffer + already; past the
    // last record, the end header.
    int ReadHeaderRecord(unsigned char* buffer, int size, int already) override;
    // Status 6; a header of the tape's length that the tape accepts is stored, followed by an empty
    // data record of the length it announces; a refused header sets status 21 and stores nothing.
    int WriteHeaderRecord(const unsigned char* buffer, int size) override;
    // As ReadHeaderRecord, from the start of the buffer; running past the last record fails.
    int ReadDataRecord(unsigned char* buffer, long size, unsigned short flags, int skip) override;
    // Fills the data record that the last header opened; a write beyond its length fails.
    int WriteDataRecord(const unsigned char* buffer, long size, unsigned short flags) override;
    int Read(unsigned char*, unsigned, unsigned& got) override
    {
        got = 0;
        return 1;
    }

    // 1 on the tape that transmission writes, 0 on the tape that reception reads.
    void SetDirection(int direction) { m_nDirection = direction; }

    void TapeResetCursor();
    // The buffer of record `index` and its length; null without such a record.
    const BYTE* TapeGetRecord(int index, int& length) const;
    // Whether the transmitter filled record `index` whole (records appended whole always are).
    bool TapeRecordFilled(int index) const;
    // Takes the buffer (allocated with new[]) onto the tape; the link owns it from then on, also when
    // the append fails (0). A length of 0 or less stores nothing and succeeds (the buffer is freed).
    int TapeAppendRecord(BYTE* buffer, int length);
    virtual int TapeHeaderLength() const;
    virtual int TapeAcceptsHeader(const BYTE* header) const;
    // The length of the data record that the header announces; may be negative or beyond what a
    // tape takes for a header that cannot be valid.
    virtual long long TapeDataLength(const BYTE* header) const;
    // The most data one item of this generation may announce.
    virtual long long TapeMaxDataLength() const;
    void TapeDropRecord(int index);
    // Fills `length` bytes with 0xFF and puts the end tag at their start; 1.
    virtual int TapeEndHeader(BYTE* buffer, int length) const;

    int TapeCount() const { return m_nCount; }
    int TapeCapacity() const { return m_nCapacity; }

private:
    struct TapeRecord {
        int length;
        int filled; // bytes the transmitter has written so far
        BYTE* buffer;
    };
    // Room for one more record (count + `spare` below the capacity), growing by 100 slots; 0 with
    // the low-memory message when that fails.
    int TapeMakeRoom(int spare);
    int TapeStore(BYTE* buffer, int length, int filled);
    // The read shared by headers and data records. Past the last record, the end header fills
    // `endHeader` (`endLength` bytes) when it is given; otherwise the read fails.
    int TapeRead(unsigned char* buffer, int size, unsigned char* endHeader, int endLength);

    int m_nCapacity = 0;
    int m_nCount = 0;
    TapeRecord* m_pRecords = nullptr;
    int m_nCursorRecord = 0;
    int m_nCursorOffset = 0;
};

// Generation-5 records (38-byte headers, "END1" at the end of the tape).
class Conv5PCLink : public Conv4PCLink {
public:
    explicit Conv5PCLink(int capacity = 256) : Conv4PCLink(capacity) {}

    int TapeHeaderLength() const override;
    int TapeAcceptsHeader(const BYTE* header) const override;
    long long TapeDataLength(const BYTE* header) const override;
    long long TapeMaxDataLength() const override;
    int TapeEndHeader(BYTE* buffer, int length) const override;
};
