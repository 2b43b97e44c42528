// Generation-5 setup records ("SET1" headers): everything they carry stands in the header, so they
// have no data record on any medium and are sent over the link as headers alone.
//
//     0   4  "SET1"
//     4   1  number                          text line "Number:%d"
//     5   1  recursion-type data             text line "RecrTypeData:%d"
//     6   8  option name, 0xFF fill          text line "Option Name:"
//
// The other header bytes are carried as they are. Any two setup headers count as the same item, so
// a later one replaces the one that is there.
#pragma once
#include "data/gen5/KesmoObject5.h"

class CKes5Special : public CKesmoObject5 {
    DECLARE_DYNCREATE(CKes5Special)
public:
    using CKesmoObject5::ReadDataRecord;
    using CKesmoObject5::WriteDataLoop;
    using CKesmoObject5::WriteDataRecord;
    using CKesmoObject5::WriteHeaderRecord;

    CKesmoObject* ConstructObject() override;
    // Always part of the graph data.
    CKesmoObject* ConstructListObject() override;
    int GetNameCount() override;
    CString GetGroupName() override; // "Special"
    CString GetItemName(int item) override;
    // No item has data: -1 for every item and part, and no part to read or write.
    int GetRecordIndex(int item, int part) override;
    int GetDataCount(int item) override;
    int GetDataClass() override; // 1
    int IsTypeOf(CKesmoObject* other) override;
    // The source's headers replace this object's (they have no records to carry). As the base
    // merge: the source (kept) or the shared empty object (source deleted); null when memory runs
    // out.
    CKesmoObject* MergeObject(CKesmoObject* source, int deleteSource) override;
    int GetViewType(int mode, int item) override;
    int ReadHeaderRecord(CKesmoTextFile* file, BYTE* header, unsigned length) override;
    int HasEndOfHeader() override;
    // 0 (the same item) for any two headers.
    int CompareHeaderRecord(const BYTE* stored, const BYTE* other, int length) override;
    // Passes over the data block, which holds nothing.
    int ReadDataRecord(CKesmoTextFile* file, unsigned& length) override;
    // Every header, and nothing else; a refused one fails, a declined one ends a member of a
    // collection.
    int WriteDataLoop(CLinkCom* link) override;
    int WriteHeaderRecord(CKesmoTextFile* file, int item) override;
    int WriteDataRecord(CKesmoTextFile* file, int item, int part) override;
    unsigned GetDataLength(int item, int part, int index) override;
    // The option name (header bytes 6-13) without its 0xFF fill.
    CString GetOptionName(int item) override;
};
