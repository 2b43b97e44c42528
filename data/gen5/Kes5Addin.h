// Generation-5 bulk data: add-in applications ("ADD1" headers) and backups of a memory area ("BKU1").
// The PC stores their records and sends them back byte for byte; it never runs or interprets them,
// and reads nothing of them but the header fields below. In text files the record travels as
// hexadecimal lines.
//
// "ADD1":  0 tag, 4 add-in process (4 characters), 8 data count, 12 data length, 16 capacity (the
//          record's length), 20 save drive (4 characters), 24-37 not interpreted.
// "BKU1":  0 tag, 4 memory type (4 characters, also the item's name), 8 capacity, 12-37 not
//          interpreted.
// Numbers are unsigned 32-bit big-endian.
#pragma once
#include "data/gen5/KesmoObject5.h"

// What an add-in and a backup share: one record per item, whose length the header gives.
class CKes5BulkData : public CKesmoObject5 {
    DECLARE_DYNCREATE(CKes5BulkData)
public:
    using CKesmoObject5::ReadDataRecord;
    using CKesmoObject5::WriteDataRecord;
    using CKesmoObject5::WriteHeaderRecord;

    CKesmoObject* ConstructObject() override;
    // The item itself; -1 gives the item count; outside the items -1.
    int GetRecordIndex(int item, int part) override;
    int GetViewType(int mode, int item) override;
    int HasEndOfHeader() override;
    int ReadDataRecord(CKesmoTextFile* file, unsigned& length) override;
    int WriteDataRecord(CKesmoTextFile* file, int item, int part) override;
    unsigned GetDataLength(int item, int part, int index) override;
    // Bulk data may reach the size of the calculator's whole storage (gen5::kMaxBulkItemBytes).
    int CheckItemSize(int item) override;

protected:
    // The header offset of the capacity field (0 here: no data).
    virtual int CapacityOffset() const;
};

class CKes5Addin : public CKes5BulkData {
    DECLARE_DYNCREATE(CKes5Addin)
public:
    CKesmoObject* ConstructObject() override;
    CString GetGroupName() override; // "ADD-IN"
    int GetDataClass() override;     // 4
    int ReadHeaderRecord(CKesmoTextFile* file, BYTE* header, unsigned length) override;
    int WriteHeaderRecord(CKesmoTextFile* file, int item) override;

protected:
    int CapacityOffset() const override;
};

class CKes5BackUp : public CKes5BulkData {
    DECLARE_DYNCREATE(CKes5BackUp)
public:
    CKesmoObject* ConstructObject() override;
    CString GetGroupName() override; // "Backup"
    // The memory type, as raw characters.
    CString GetItemName(int item) override;
    int GetDataClass() override; // 3
    int ReadHeaderRecord(CKesmoTextFile* file, BYTE* header, unsigned length) override;
    // Backups of the same memory type are the same item: a later one replaces the earlier.
    int CompareHeaderRecord(const BYTE* stored, const BYTE* other, int length) override;
    int WriteHeaderRecord(CKesmoTextFile* file, int item) override;

protected:
    int CapacityOffset() const override;
};
