// Generation-3 graph functions, dynamic graphs, tables and recursions; they turn into a generation-4
// "Y=Data" set: graph or recursion functions, with the table or recursion range where the transfer
// carries one.
//
// Graph-function headers: byte 7 the selection, byte 8 the graph type (0 to 7: the name's letter and
// the mark), byte 9 the colour, byte 10 the table flag (0: the function takes part in the table),
// byte 11 the table selection.
#pragma once
#include "data/gen3/Kes3Program.h"

class CKes3GraphFunctionOne : public CKes3OneHeader {
    DECLARE_DYNCREATE(CKes3GraphFunctionOne)
public:
    // A graph function "Y1" ("r1", "f1" by the graph type).
    CObList* ConvertObject() override;

protected:
    // A graph function with one item per header (end records excepted), at most `limit`, each name
    // ending in the item's number from 1; `single`: the one function of a transfer, which has no
    // name for graph type 1.
    CObList* ConvertGraphFunctions(int limit, bool single);
};

// Headers up to the end record, each with its own data record.
class CKes3GraphFunctionAll : public CKes3GraphFunctionOne {
    DECLARE_DYNCREATE(CKes3GraphFunctionAll)
public:
    int HasEndOfHeader() override;
    // Up to 20 graph functions, numbered.
    CObList* ConvertObject() override;

protected:
    long long GetBarTotal() override;
};

class CKes3DynamicGraphOne : public CKes3OneHeader {
    DECLARE_DYNCREATE(CKes3DynamicGraphOne)
public:
    // A graph function "Y1", option "GY" "BL" "NS".
    CObList* ConvertObject() override;

protected:
    // One item "Y1", "Y2", ... per header (end records excepted), at most `limit`.
    CObList* ConvertDynamicGraphs(int limit);
};

class CKes3DynamicGraphAll : public CKes3DynamicGraphOne {
    DECLARE_DYNCREATE(CKes3DynamicGraphAll)
public:
    int HasEndOfHeader() override;
    CObList* ConvertObject() override;

protected:
    long long GetBarTotal() override;
};

// A function with its range: data record 0 the function (length at header bytes 4-5, minus 2),
// record 1 the range, further records the table rows (as many as header bytes 6-7 say).
class CKes3TableFunctionOne : public CKes3OneHeader {
    DECLARE_DYNCREATE(CKes3TableFunctionOne)
public:
    int GetDataCount(int item) override;
    unsigned GetDataLength(int item, int data) override;
    // A graph function "Y1" with the table range "F Start", "F End", "F pitch".
    CObList* ConvertObject() override;

protected:
    long long GetBarTotal() override;
    // The length of the range record and of a row.
    virtual unsigned RangeLength();
    virtual unsigned RowLength();
};

class CKes3TableRecursion : public CKes3TableFunctionOne {
    DECLARE_DYNCREATE(CKes3TableRecursion)
public:
    // A recursion function named by header byte 8 with its recursion range (header bytes 8 and 9
    // choose the items).
    CObList* ConvertObject() override;

protected:
    unsigned RangeLength() override;
    unsigned RowLength() override;
    // Header byte 8: the recursion kind, 0 to 2 (larger values count as 2).
    int RecursionKind();
};

// All table functions, read in sections that end records close: first the table range, then the
// functions (section 0, closed by an end header), then the rows of two tables (sections 1 and 2,
// each closed by an end data record). The class counter counts the sections ended.
class CKes3TableFunctionAll : public CKesmoObject3 {
    DECLARE_DYNCREATE(CKes3TableFunctionAll)
public:
    int GetDataCount(int item) override;
    unsigned GetDataLength(int item, int data) override;
    // An end header ends a section and the reading goes on.
    int IsEndOfHeaderRecord(BYTE* header, int length) override;
    // An end data record ends a section; the reading stops at the third.
    int IsEndOfDataRecord(BYTE* record, unsigned length) override;
    // Up to 20 graph functions of section 0 with the table range.
    CObList* ConvertObject() override;

protected:
    long long GetBarTotal() override;
};
