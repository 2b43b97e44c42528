// Generation-4 text objects ("TXT"): one string of calculator codes per item, ended by 0xFF:
// programs and the function memories. Every item has exactly one data record, the record with the
// item's own index.
//
// Header fields after the common ones (gen4/Gen4Header.h): bytes 6-9 the capacity (big-endian, the
// record's length plus 2), 10-17 the file name (the item's name), 18-25 the group name, 26-33 the
// password (kept unchanged), 34-41 options 1 to 4, 42-47 unused (0xFF).
#pragma once
#include "data/gen4/Gen4Header.h"
#include "data/gen4/KesmoObject4.h"

namespace gen4 {
constexpr int kTextCapacityOffset = 6;
constexpr int kTextPasswordOffset = 26;
constexpr int kTextOptionOffset = 34;
static_assert(kTextOptionOffset + 8 <= kHeaderLength);
} // namespace gen4

class CKes4Text : public CKesmoObject4 {
    DECLARE_DYNCREATE(CKes4Text)
public:
    using CKesmoObject4::ReadDataRecord;
    using CKesmoObject4::WriteDataRecord;
    using CKesmoObject4::WriteHeaderRecord;

    CKesmoObject* ConstructObject() override;
    // The item index itself (0 to the item count), the item count for -1, else -1.
    int GetRecordIndex(int item, int element) override;
    int ReadHeaderRecord(CKesmoTextFile* file, BYTE* header, unsigned length) override;
    int ReadDataRecord(CKesmoTextFile* file, unsigned& length) override;
    // Same item: equal file names and group names (8 bytes each, stopping at a zero byte).
    int CompareHeaderRecord(const BYTE* stored, const BYTE* other, int length) override;
    int WriteHeaderRecord(CKesmoTextFile* file, int item) override;
    int WriteDataRecord(CKesmoTextFile* file, int item, int element) override;
    // The capacity minus 2; 0 when there is no item or the capacity is below 2.
    unsigned GetDataLength(int item, int element, int piece) override;
    CString GetDataName(int item) override;
    // A capacity below 3 (no room for the record's end byte) cannot be valid (0x22); the rest as in
    // the base.
    int CheckItemSize(int item) override;
    // Whether the "File Name:" line would hold a value its reader takes back.
    int HasHoldableName(int item) override;

    // The class for a "TXT" header: "PG" a program, "FM" a function memory, else a plain text.
    static CKesmoObject4* ConstructTextObject(const BYTE* header);
};

class CKes4ProgramFile : public CKes4Text {
    DECLARE_DYNCREATE(CKes4ProgramFile)
public:
    CKesmoObject* ConstructObject() override;
    CString GetGroupName() override; // "Program"
    // The file name as escaped text.
    CString GetItemName(int item) override;
    // A new empty program (capacity 3, the record 0xFF) named `name` in group `group` (calculator
    // codes, at most 8 bytes each, either may be null): its item index, or -1.
    int AddNewItem(const char* name, const char* group) override;
    int CanEdit() override;
    // Takes the edited program back from the editor: every line after the first, in calculator
    // codes, without a lead byte left open at the end, ended by 0xFF; the capacity follows.
    int Read(IKesTextSink* edit, int item) override;
    // "Filename:", the name, CR LF, the program, in display characters.
    void Write(IKesTextSink* edit, int item) override;
};

class CKes4FunctionMemory : public CKes4Text {
    DECLARE_DYNCREATE(CKes4FunctionMemory)
public:
    CKesmoObject* ConstructObject() override;
    int GetNameCount() override;
    CString GetGroupName() override; // "F-mem"
    // "Function Memory:", then one line per item: name, ':', the text, a blank.
    void Write(IKesTextSink* edit, int item) override;
    // A fixed range of 6 that follows the record counter.
    void SetBarRange(CLinkCom* link) override;
};
