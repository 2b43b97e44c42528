// Generation-4 function objects ("FNC"): graph functions and recursion formulas, one expression in
// calculator codes (ended by 0xFF) per item, named by a function name and a one-byte mark. Every
// item has exactly one data record, the record with the item's own index. After reading, a function
// object is filed as the child of a new "Y=Data" container.
//
// Header fields after the common ones (gen4/Gen4Header.h): bytes 6-9 the capacity (big-endian, the
// record's length plus 2), 10-16 the function name, 17 the mark, 18-25 the group name, 26-43
// options 1 to 3 (6 bytes each), 44-47 unused (0xFF).
#pragma once
#include "data/gen4/Gen4Header.h"
#include "data/gen4/KesmoObject4.h"

namespace gen4 {
constexpr int kFunctionCapacityOffset = 6;
constexpr int kFunctionNameLength = 7;
constexpr int kFunctionMarkOffset = 17;
constexpr int kFunctionOptionOffset = 26;
constexpr int kFunctionOptionLength = 6;
static_assert(kFunctionOptionOffset + 3 * kFunctionOptionLength <= kHeaderLength);
} // namespace gen4

class CKes4Function : public CKesmoObject4 {
    DECLARE_DYNCREATE(CKes4Function)
public:
    using CKesmoObject4::ReadDataRecord;
    using CKesmoObject4::WriteDataRecord;
    using CKesmoObject4::WriteHeaderRecord;

    CKesmoObject* ConstructObject() override;
    // A new "Y=Data" container holding this object as its child; null (this object kept by the
    // caller) when the container cannot be had.
    CKesmoObject* ConstructListObject() override;
    // The item index itself (0 to the item count), the item count for -1, else -1.
    int GetRecordIndex(int item, int element) override;
    int ReadHeaderRecord(CKesmoTextFile* file, BYTE* header, unsigned length) override;
    int ReadDataRecord(CKesmoTextFile* file, unsigned& length) override;
    // Same item: equal function names (7 bytes), marks and group names (8 bytes), each compared up
    // to a zero byte.
    int CompareHeaderRecord(const BYTE* stored, const BYTE* other, int length) override;
    int WriteHeaderRecord(CKesmoTextFile* file, int item) override;
    int WriteDataRecord(CKesmoTextFile* file, int item, int element) override;
    // The capacity minus 2; 0 when there is no item or the capacity is below 2.
    unsigned GetDataLength(int item, int element, int piece) override;
    // The function name without its fill.
    CString GetDataName(int item) override;
    // A capacity below 3 (no room for the record's end byte) cannot be valid (0x22); the rest as in
    // the base.
    int CheckItemSize(int item) override;
    // 1 when a text file gives the name and the mark back: each a text of more than blanks, or
    // nothing at all (the field all fill) for the mark, and for a graph function's name too, which
    // is how graph functions of the oldest generation's types without a name arrive.
    int HasHoldableName(int item) override;

    // The class for a "FNC" header: "GF" a graph function, "RF" a recursion formula, else a plain
    // function.
    static CKesmoObject4* ConstructFunctionObject(const BYTE* header);

protected:
    // The title line, then one line per item: name, mark and expression in display characters.
    void WriteFunctions(IKesTextSink* edit, const char* title);
};

class CKes4GraphFunction : public CKes4Function {
    DECLARE_DYNCREATE(CKes4GraphFunction)
public:
    CKesmoObject* ConstructObject() override;
    int GetNameCount() override;
    CString GetGroupName() override; // "Graph Function"
    void Write(IKesTextSink* edit, int item) override;
};

class CKes4RecursionFunction : public CKes4Function {
    DECLARE_DYNCREATE(CKes4RecursionFunction)
public:
    CKesmoObject* ConstructObject() override;
    int GetNameCount() override;
    CString GetGroupName() override; // "Recursion Function"
    void Write(IKesTextSink* edit, int item) override;
};
