// The calculator's setup (mode settings such as the angle unit) as generation-7 items: one "32"
// packet per setup entry, naming the setup item (field 0) and carrying its one-byte value as two
// hexadecimal digits (field 1), without data. All setup entries of a list merge into one object.
#pragma once
#include "data/gen7/KesmoObject7.h"

class CKes7Setup : public CKesmoObject7 {
    DECLARE_DYNCREATE(CKes7Setup)
public:
    using CKesmoObject7::ReadDataRecord;
    using CKesmoObject7::WriteDataLoop;
    using CKesmoObject7::WriteDataRecord;

    CKes7Setup() = default;
    ~CKes7Setup() override = default;

    CKesmoObject* ConstructObject() override;
    int GetNameCount() override;
    CString GetGroupName() override;
    CString GetItemName(int item) override;
    // Resets every entry to the image's default value of its setup item; returns 0.
    int RemoveItemEx(int first, int count) override;
    // Each source entry replaces the entry of the same name or is appended.
    CKesmoObject* MergeObject(CKesmoObject* source, int deleteSource) override;
    int GetDataClass() override;
    int IsTypeOf(CKesmoObject* other) override;
    int GetViewType(int mode, int item) override;
    int IsOverWrite() override;
    void SetBarRange(CLinkCom* link) override;
    int HasEndOfHeader() override;
    // 1 when `stored` is null or `compare` 0; -1 when `other` is null; else 0 for equal names.
    int CompareHeaderRecord(const BYTE* stored, const BYTE* other, int compare) override;
    // Sets each entry's setup value in the shared main-memory image (emptied first with 1).
    int UpLordMcs(int initialise) override;
    // A setup packet has no data: nothing is read.
    int ReadDataRecord(CLinkCom7* link, long& received) override;
    // Every entry as a command packet alone; no overwrite question, no data.
    int WriteDataLoop(CLinkCom7* link) override;
    int WriteDataRecord(CLinkCom7* link, int item, int record) override;

    // Fills the (zeroed, at least 48 + name + 2 bytes) buffer with a setup packet; the stored length.
    static int MakeSetupPacket(unsigned char* buffer, const char* name, int value);
    static CString GetSetupItemName(unsigned char* packet);
    static int GetSetupItemValue(unsigned char* packet);
};
