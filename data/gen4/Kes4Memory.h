// Generation-4 memory objects ("MEM"): opaque blocks of calculator memory (the backup, the graph
// memories, the dynamic memories). Each item has one data record of the capacity's length minus 2,
// held in parts of at most 65,000 bytes, in order; in text files the block is written as
// hexadecimal lines, every part beginning on a new line. A backup ends the stream it belongs to: no
// end record follows it.
//
// Header fields after the common ones (gen4/Gen4Header.h): bytes 6-9 the capacity (big-endian, the
// data length plus 2), 10-17 the data name, 18-25 the group name, 26-32 the model, 33-40 options 1
// to 4 (2 bytes each; a backup: 33-46 one option of 14 bytes), the rest unused (0xFF).
#pragma once
#include "data/gen4/Gen4Header.h"
#include "data/gen4/KesmoObject4.h"

namespace gen4 {
constexpr int kMemoryCapacityOffset = 6;
constexpr int kMemoryModelOffset = 26;
constexpr int kMemoryModelLength = 7;
constexpr int kMemoryOptionOffset = 33;
constexpr int kBackUpOptionLength = 14;
static_assert(kMemoryOptionOffset + kBackUpOptionLength <= kHeaderLength);
// The longest part of a memory record.
constexpr unsigned kMemoryPartLength = 65000;
} // namespace gen4

class CKes4Memory : public CKesmoObject4 {
    DECLARE_DYNCREATE(CKes4Memory)
public:
    using CKesmoObject4::ReadDataRecord;
    using CKesmoObject4::WriteDataRecord;
    using CKesmoObject4::WriteHeaderRecord;

    CKesmoObject* ConstructObject() override;
    int GetNameCount() override;
    // The data name of the first item as escaped text; empty without items.
    CString GetGroupName() override;
    int GetItemRecordCount(int item) override;
    // The parts of the item's record: (length - 1) / 65,000 + 1; 0 for no data or no item.
    int GetPartRecordCount(int item, int element) override;
    // The same class and the same data name of the first items.
    int IsTypeOf(CKesmoObject* other) override;
    int GetViewType(int mode, int item) override;
    int ReadHeaderRecord(CKesmoTextFile* file, BYTE* header, unsigned length) override;
    // Whether the Data Name line would hold a value its reader takes back.
    int HasHoldableName(int item) override;
    // The "%Data Record" block: hexadecimal lines filling part after part, then "%End".
    int ReadDataRecord(CKesmoTextFile* file, unsigned& length) override;
    // Same item: equal data names and group names (8 bytes each, stopping at a zero byte).
    int CompareHeaderRecord(const BYTE* stored, const BYTE* other, int length) override;
    int WriteHeaderRecord(CKesmoTextFile* file, int item) override;
    // Every part as hexadecimal lines.
    int WriteDataRecord(CKesmoTextFile* file, int item, int element) override;
    // The length of the part: 65,000 for every part before the last, the rest for the last.
    unsigned GetDataLength(int item, int element, int piece) override;
    CString GetDataName(int item) override;
    // A capacity below 2 cannot be valid (0x22); the rest as in the base.
    int CheckItemSize(int item) override;

    // The class for a "MEM" header: "GM" a graph memory, "DM" a dynamic memory, "BU" a backup, else
    // a plain memory block.
    static CKesmoObject4* ConstructMemoryObject(const BYTE* header);

protected:
    // The data length (capacity minus 2); 0 without the item or for a capacity below 2.
    unsigned GetMemoryLength(int item);
};

class CKes4GraphMemory : public CKes4Memory {
    DECLARE_DYNCREATE(CKes4GraphMemory)
public:
    CKesmoObject* ConstructObject() override;
};

class CKes4DynamicMemory : public CKes4Memory {
    DECLARE_DYNCREATE(CKes4DynamicMemory)
public:
    CKesmoObject* ConstructObject() override;
};

class CKes4BackUp : public CKes4Memory {
    DECLARE_DYNCREATE(CKes4BackUp)
public:
    using CKes4Memory::WriteHeaderRecord;

    CKesmoObject* ConstructObject() override;
    int GetDataClass() override; // 3
    // The bar runs over the whole block of the first item.
    void SetBarRange(CLinkCom* link) override;
    // Values end at a blank; the option is 28 hexadecimal digits.
    int ReadHeaderRecord(CKesmoTextFile* file, BYTE* header, unsigned length) override;
    // No end record follows a backup.
    int HasEndOfHeader() override;
    int WriteHeaderRecord(CKesmoTextFile* file, int item) override;
};
