// Generation-5 main-memory items ("MCS1" headers): the common base of their data classes, and the
// choice of the class from a header's type number and file name.
//
// Item i is one 38-byte header (gen5/Gen5Header.h: communication byte, capacity, type number, file
// name, option name); record i is its one data record, whose length is the header's capacity. In
// text files an item reads:
//
//     %Header Record
//     Format:MCS1
//     Type Number:5          the type byte as an unsigned number (-2 is written 254)
//     File Name:LIST 1
//     Option Name:
//     Communication SW:0
//     Capacity:41
//     Data Type:LT           the class's code; not used when reading
//     %Data Record
//     ...                    the class's data lines
//     %End
#pragma once
#include "data/gen5/KesmoObject5.h"

class CKes5Mcs : public CKesmoObject5 {
    DECLARE_DYNCREATE(CKes5Mcs)
public:
    using CKesmoObject5::ReadDataRecord;
    using CKesmoObject5::WriteDataRecord;
    using CKesmoObject5::WriteHeaderRecord;

    CKesmoObject* ConstructObject() override;
    // The file name (header bytes 10-17) without its 0xFF fill, as raw calculator characters.
    CString GetItemName(int item) override;
    // The item index itself; -1 gives the item count; outside the items -1.
    int GetRecordIndex(int item, int part) override;
    int GetDataClass() override;
    // Same class and the same option name in the first items.
    int IsTypeOf(CKesmoObject* other) override;
    // The header lines of the block: those the frame has read again, completed.
    int ReadHeaderRecord(CKesmoTextFile* file, BYTE* header, unsigned length) override;
    // Whether the "File Name:" line would hold a value its reader takes back.
    int HasHoldableName(int item) override;
    int HasEndOfHeader() override;
    // 0 when both headers have the same option name and file name.
    int CompareHeaderRecord(const BYTE* stored, const BYTE* other, int length) override;
    // The data block as escaped text, cut to the capacity minus 1 (the last byte stays 0).
    int ReadDataRecord(CKesmoTextFile* file, unsigned& length) override;
    int WriteHeaderRecord(CKesmoTextFile* file, int item) override;
    // The record as one line of escaped text.
    int WriteDataRecord(CKesmoTextFile* file, int item, int part) override;
    // The capacity of the item's header; 0 when there is no item.
    unsigned GetDataLength(int item, int part, int index) override;
    // The option name (header bytes 18-25) without its 0xFF fill.
    CString GetOptionName(int item) override;

    // The record with the item of the same index, and its length (the capacity, at most the
    // record's own length); null and 0 when there is none.
    virtual BYTE* GetDataRecord(int record, int& length);
    // The item's header and its record (the length the capacity at most); false when either is
    // missing.
    bool GetItemData(int item, const BYTE*& header, const BYTE*& record, int& length);
    // A zero-filled record of the last item's capacity (`size`), appended for a text reader. Null
    // for capacity 0 (nothing to read) and when memory runs out (shown).
    BYTE* AllocLastItemRecord(unsigned& size);
    // The six common header lines of the item.
    virtual int WriteHeaderFields(CKesmoTextFile* file, int item);
    // The "File Name:" value of the header lines, and the header's name field from it (the name as
    // escaped text here).
    virtual CString FileNameText(const BYTE* header);
    virtual void StoreFileName(const CString& value, BYTE* header);
    // The "Data Type:" line with the class's code ("MP" here).
    virtual int WriteHeaderRecordIndividual(CKesmoTextFile* file);

    // A new empty object of the class that an item header chooses (by type number and file name);
    // null when none does.
    static CKesmoObject5* ConstructMcsObject(const BYTE* header, int length);

protected:
    // Writes "Data Type:" and the code.
    static int WriteDataTypeLine(CKesmoTextFile* file, const char* code);
    // The option name of item 0 begins with `prefix` (raw bytes).
    bool OptionBeginsWith(const char* prefix);
};
