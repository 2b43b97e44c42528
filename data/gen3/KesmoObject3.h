// The base of every generation-3 data object. Generation-3 calculators, the oldest served, send ':'
// records with a 38-byte header that begins with a 2-character type code; the system only reads
// them. A generation-3 object lives for one reception or one record-file load: it is built from the
// first header, collects the headers and data records of the transfer, turns itself into
// generation-4 objects (ConvertObject) and is deleted.
//
// Header: bytes 0-1 the type code, bytes 2-4 the record size (24-bit big-endian; the data length is
// that minus 2), the rest per class. A header or data record that begins 0x17 0xFF is an end record.
#pragma once
#include <memory>

#include "data/KesmoObject.h"

namespace gen3 {
constexpr int kHeaderLength = 38;
constexpr int kTypeLength = 2;
constexpr int kSizeOffset = 2; // the 24-bit record size
constexpr BYTE kEndMark0 = 0x17;
constexpr BYTE kEndMark1 = 0xFF;
constexpr int kValue8 = 8;   // a generation-3 value cell
constexpr int kValue10 = 10; // a generation-4 value cell

// Type numbers: the 1-based position of the code in the type table.
enum Type : int {
    TYPE_NONE = 0,
    TYPE_P1 = 1, TYPE_PZ, TYPE_EN, TYPE_EP, TYPE_FN, TYPE_FP, TYPE_F1, TYPE_F6, TYPE_G1, TYPE_GA,
    TYPE_A1, TYPE_AA, TYPE_AM, TYPE_DM, TYPE_AD, TYPE_M1, TYPE_MA, TYPE_SS, TYPE_SR, TYPE_GR,
    TYPE_GF, TYPE_GT, TYPE_GP, TYPE_RT, TYPE_SD, TYPE_PD, TYPE_AL, TYPE_BU, TYPE_DD, TYPE_DC,
    TYPE_COUNT = TYPE_DC,
};
// The 1-based position of the header's type code in the table (0 when none), "BU" included.
int FindType(const BYTE* header);
// Whether the bytes begin with the end mark 0x17 0xFF.
bool IsEndRecord(const BYTE* bytes, long length);
} // namespace gen3

class CKesmoObject3 : public CKesmoObject {
    DECLARE_DYNCREATE(CKesmoObject3)
public:
    using CKesmoObject::ReadDataRecord;
    using CKesmoObject::ReadHeaderRecord;

    CKesmoObject3();
    ~CKesmoObject3() override;

    CKesmoObject* ConstructObject() override;
    short GetObjectVersion() override;
    void ResetContent() override;
    // The progress range in bytes that the class gives (GetBarTotal); the record counter when it
    // gives none.
    void SetBarRange(CLinkCom* link) override;
    int ReadDataLoop(CKesmoBinaryFile* file) override;
    int ReadDataLoop(CLinkCom* link) override;

    // The second header (when the class has one) into its own buffer: 1, or 0 on a fault.
    virtual int Read2ndHeaderRecord(CKesmoBinaryFile* file, int& length);
    virtual int Read2ndHeaderRecord(CLinkCom* link, int& length);
    // The next header, appended as a new item.
    virtual int ReadHeaderRecord(CKesmoBinaryFile* file, int& length);
    virtual int ReadHeaderRecord(CLinkCom* link, int& length);
    // The current data record of the last item, appended as a record (nothing when its length is 0).
    virtual int ReadDataRecord(CKesmoBinaryFile* file, unsigned& length);
    virtual int ReadDataRecord(CLinkCom* link, unsigned& length);
    virtual int Get2ndHeaderLength();
    virtual int GetHeaderLength();
    // Header bytes 2-4 of the item minus 2; 0 when they are below 2 or there is no item.
    virtual unsigned GetDataLength(int item, int data);
    virtual int Check2ndHeaderRecord(BYTE* header, int length);
    virtual int CheckHeaderRecord(BYTE* header, int length);
    virtual int CheckDataRecord(int item, int data, BYTE* record, unsigned length);
    virtual int IsEndOfHeaderRecord(BYTE* header, int length);
    virtual int IsEndOfDataRecord(BYTE* record, unsigned length);

    // Frees the second header.
    void DestroyContent();

    // An 8-byte generation-3 value cell as a 10-byte generation-4 cell: the target is zero-filled
    // over `length` bytes and receives at most `length` bytes of the cell. The target.
    static BYTE* Convert8to10(const BYTE* source, BYTE* target, int length);

    // The type number of the header's code; 0 for "BU" and for a code not in the table.
    static int GetKesmoObjectType(const BYTE* header);
    // 1 for the screen headers "DD" and "DC".
    static int IsScreenImage(const BYTE* header, int length);
    // A new empty object of the code's class ("BU" included); null for an unknown code or a failed
    // allocation.
    static CKesmoObject3* ConstructKesmoObject(const BYTE* header, int length);
    // After the first header (read and acknowledged by the caller): the transfer read into an object
    // of the header's class and converted; the generation-4 objects in a new list that the caller
    // owns, null on failure or when the conversion gives nothing.
    static CObList* ReceiveLinkData(CLinkCom* link, BYTE* header, int length);
    // The same from a record file after its first header; the converted list even when empty.
    static CObList* LoadKesmoBinaryFile(CKesmoBinaryFile* file, BYTE* header, int length);

protected:
    // The bytes of data the progress bar spans; -1 (the record counter instead) here.
    virtual long long GetBarTotal();

    // The header of the item when it holds the 38 bytes; null otherwise.
    BYTE* GetHeader(int item);
    BYTE* FirstHeader() { return GetHeader(0); }
    // Stored data record `index` when it holds at least `length` bytes; null otherwise.
    BYTE* GetDataBytes(int index, int length);
    // The stored record that comes next, for data of `length` bytes, advancing `next`. Data of
    // length 0 was never sent: an empty record (a pointer to no bytes) and `next` unchanged. Null
    // when the record is missing or short.
    const BYTE* TakeRecord(int& next, unsigned length);
    // For the items of one record each, in order and at most `limit` of them (end headers left
    // out): add(header, record, length, number from 1). The records come from the stored ones in
    // order, an item of data length 0 with an empty one. False when a header or a record is missing
    // or `add` fails.
    template <class Add>
    bool ForEachItemRecord(int limit, Add add)
    {
        int next = 0;
        int count = 0;
        for (int item = 0; item < GetItemCount() && count < limit; ++item) {
            const BYTE* header = GetHeader(item);
            if (!header)
                return false;
            if (gen3::IsEndRecord(header, gen3::kHeaderLength))
                continue;
            const unsigned length = GetDataLength(item, 0);
            const BYTE* record = TakeRecord(next, length);
            if (!record || !add(header, record, length, ++count))
                return false;
        }
        return true;
    }
    // The records actually stored (some classes count their parts instead).
    int StoredRecordCount() { return CKesmoObject::GetRecordCount(); }
    // Whether header bytes 2-3 say "R8": 8-byte value cells.
    static bool IsR8(const BYTE* header);
    // A header field as a big-endian number (0 for a null header).
    static unsigned HeaderNumber(const BYTE* header, int offset, int length);

    int m_n2ndHeaderLength = 0;
    std::unique_ptr<BYTE[]> m_p2ndHeader;
    int m_nHeaderCount = 0;
    int m_nClassCounter = 0;
    int m_nDataCount = 0;
    int m_nCurrentData = 0;
    int m_nChecksumSkip = 0;

private:
    template <class Medium>
    int ReadLoop(Medium* medium);
    template <class Medium>
    int Read2ndHeader(Medium* medium, int& length);
    template <class Medium>
    int ReadHeader(Medium* medium, int& length);
    template <class Medium>
    int ReadData(Medium* medium, unsigned& length);
};
