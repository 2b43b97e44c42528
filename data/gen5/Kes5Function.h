// Generation-5 function items: graph functions and recursion formulas (type number 2), function
// memories (type 4), saved graph memories (type -2, names "GMEM..."), pictures (type 7), and the
// collection that gathers graph functions outside the graph set.
//
// Graph function and recursion formula record of length L (the capacity, at least 5):
//
//     0   2      graph type, little-endian (0x108 "Y=", 0x188 "Y<", 0x209 "X=", 0x409 "f=", ...)
//     2   1      selection information
//     3   1      colour information
//     4   L - 5  the formula, calculator codes
//     L-1 1      terminating byte
//
// A function memory's name field holds four name characters and the memory number (one byte); its
// record is the formula and a terminating byte. Graph memories and pictures are bytes that are only
// carried: text files hold them in hexadecimal (a picture as two blocks of 1024 bytes).
#pragma once
#include "data/gen5/Kes5Collection.h"
#include "data/gen5/Kes5Mcs.h"

class CKes5GraphFunction : public CKes5Mcs {
    DECLARE_DYNCREATE(CKes5GraphFunction)
public:
    using CKes5Mcs::ReadDataRecord;
    using CKes5Mcs::WriteDataRecord;

    CKesmoObject* ConstructObject() override;
    CString GetGroupName() override; // "Graph Function"
    // Into the graph data when the option name begins with "Y=Data", otherwise into a function
    // collection.
    CKesmoObject* ConstructListObject() override;
    int GetNameCount() override;
    void Write(IKesTextSink* edit, int item) override;
    // The graph type, selection and colour lines ("GraphType:108"), then the formula.
    int ReadDataRecord(CKesmoTextFile* file, unsigned& length) override;
    int WriteDataRecord(CKesmoTextFile* file, int item, int part) override;
    int WriteHeaderRecordIndividual(CKesmoTextFile* file) override;
    // A record shorter than its four leading bytes and the terminating byte cannot be a function:
    // such a header is refused (0x22).
    int CheckItemSize(int item) override;

protected:
    // The view: the title, then a line per item made by `line` from the item's name, graph type and
    // formula (display characters).
    void WriteFunctionLines(IKesTextSink* edit, const char* title, bool recursion);
};

class CKes5RecursionFunction : public CKes5GraphFunction {
    DECLARE_DYNCREATE(CKes5RecursionFunction)
public:
    CKesmoObject* ConstructObject() override;
    CString GetGroupName() override; // "Recursion Function"
    void Write(IKesTextSink* edit, int item) override;
    int WriteHeaderRecordIndividual(CKesmoTextFile* file) override;
};

class CKes5FunctionMemory : public CKes5Mcs {
    DECLARE_DYNCREATE(CKes5FunctionMemory)
public:
    using CKes5Mcs::WriteDataRecord;

    CKesmoObject* ConstructObject() override;
    CString GetGroupName() override; // "F-Mem"
    int GetNameCount() override;
    // The four name characters and the memory number in decimal ("FMEM3").
    CString GetItemName(int item) override;
    // Same class: function memories of any option name belong together.
    int IsTypeOf(CKesmoObject* other) override;
    void Write(IKesTextSink* edit, int item) override;
    // The header lines from a header of 0xFF only; the name line has the memory number after the
    // name ("File Name:FMEM3").
    int ReadHeaderRecord(CKesmoTextFile* file, BYTE* header, unsigned length) override;
    // The record without its terminating byte as one line of escaped text.
    int WriteDataRecord(CKesmoTextFile* file, int item, int part) override;
    CString FileNameText(const BYTE* header) override;
    void StoreFileName(const CString& value, BYTE* header) override;
    // 1 when the name line gives the name letters and the number back: the reader takes the
    // letters from the line's first four characters, so fewer letters (the rest fill) or escaped
    // ones would come back shifted into the letters.
    int HasHoldableName(int item) override;
    int WriteHeaderRecordIndividual(CKesmoTextFile* file) override;
};

class CKes5GraphMemory : public CKes5Mcs {
    DECLARE_DYNCREATE(CKes5GraphMemory)
public:
    using CKes5Mcs::ReadDataRecord;
    using CKes5Mcs::WriteDataRecord;

    CKesmoObject* ConstructObject() override;
    CString GetGroupName() override; // "G-Mem"
    int GetViewType(int mode, int item) override;
    int ReadDataRecord(CKesmoTextFile* file, unsigned& length) override;
    int WriteDataRecord(CKesmoTextFile* file, int item, int part) override;
    int WriteHeaderRecordIndividual(CKesmoTextFile* file) override;
};

class CKes5Picture : public CKes5Mcs {
    DECLARE_DYNCREATE(CKes5Picture)
public:
    using CKes5Mcs::ReadDataRecord;
    using CKes5Mcs::WriteDataRecord;

    CKesmoObject* ConstructObject() override;
    CString GetGroupName() override; // "Picture"
    int IsTypeOf(CKesmoObject* other) override;
    int GetViewType(int mode, int item) override;
    int ReadDataRecord(CKesmoTextFile* file, unsigned& length) override;
    // Bytes 0 to 1023 in hexadecimal lines, an empty line, then the rest of the record.
    int WriteDataRecord(CKesmoTextFile* file, int item, int part) override;
    int WriteHeaderRecordIndividual(CKesmoTextFile* file) override;
};

// The graph functions that are not part of the graph set.
class CKes5Function : public CKes5Collection {
    DECLARE_DYNCREATE(CKes5Function)
public:
    CKesmoObject* ConstructObject() override;
    CString GetGroupName() override; // "Function"
};
