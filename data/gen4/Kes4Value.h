// Generation-4 value objects ("VAL"): lists, matrices, the View Window, graph factors, table and
// recursion ranges, the equation solvers' matrices and the variable memory. All share one header
// layout and one record layout; the leaves differ in their names, the container they go into after
// reading, and how they show their values.
//
// Header fields after the common ones (gen4/Gen4Header.h): bytes 6-7 rows and 8-9 columns
// (big-endian), 10-17 the variable name (the item's name), 18-25 the file name (the group name of
// the text form), 26 the variable type ('R' real, 'C' complex), 27 the variable length (8 or 10
// bytes per value part), 28-35 options 1 to 4; 36-47 unused. An item has rows x columns records:
// row and column (big-endian 16-bit each), then the value (one part, or real and imaginary parts).
#pragma once
#include "data/gen4/Gen4Header.h"
#include "data/gen4/Kes4Collection.h"
#include "data/gen4/KesmoObject4.h"

namespace gen4 {
constexpr int kValueRowsOffset = 6;
constexpr int kValueColumnsOffset = 8;
constexpr int kValueTypeOffset = 26;
constexpr int kValueLengthOffset = 27;
constexpr int kValueOptionOffset = 28;
constexpr int kValueRecordHead = 4; // row and column before the value
static_assert(kValueOptionOffset + 8 <= kHeaderLength);
} // namespace gen4

class CKes4Value : public CKesmoObject4 {
    DECLARE_DYNCREATE(CKes4Value)
public:
    using CKesmoObject4::ReadDataRecord;
    using CKesmoObject4::WriteDataRecord;
    using CKesmoObject4::WriteHeaderRecord;

    CKesmoObject* ConstructObject() override;
    // The file name (bytes 18-25) without its fill, as raw codes.
    CString GetFileName(int item) override;
    // Rows x columns.
    int GetDataCount(int item) override;
    // Same class and the same file name in the first items.
    int IsTypeOf(CKesmoObject* other) override;
    void SetBarRange(CLinkCom* link) override;
    int ReadHeaderRecord(CKesmoTextFile* file, BYTE* header, unsigned length) override;
    // Whether the Variable Name line would hold a value its reader takes back.
    int HasHoldableName(int item) override;
    // Exactly rows x columns value lines, each "Value", "Error" or "String", ':', row, column, text.
    int ReadDataRecord(CKesmoTextFile* file, unsigned& length) override;
    // Same item: equal variable names and file names (8 bytes each, stopping at a zero byte).
    int CompareHeaderRecord(const BYTE* stored, const BYTE* other, int length) override;
    int WriteHeaderRecord(CKesmoTextFile* file, int item) override;
    int WriteDataRecord(CKesmoTextFile* file, int item, int element) override;
    // 4 + the variable length, doubled for a complex value.
    unsigned GetDataLength(int item, int element, int piece) override;
    // A header whose variable type and cell size make no value (GetValueKind 0) is invalid (0x22)
    // on the link: its records could be neither shown, converted nor written as text.
    int CheckLinkItem(int item) override;
    // The variable name (bytes 10-17) without its fill, as raw codes.
    CString GetDataName(int item) override;

    // Rows x columns of the item (0 and no size when there is no item).
    virtual int GetMatrixSize(int item, int& rows, int& columns);
    // Stored record `index` (owned by the object) with its length, row and column; null outside.
    virtual BYTE* GetValueRecord(int index, int& length, int& row, int& column);
    // 1 real 8-byte, 2 real 10-byte, 3 complex 8-byte, 4 complex 10-byte, 0 anything else.
    virtual int GetValueKind(const BYTE* header);
    // The value of a record (from its byte 4) as a calculator token string.
    virtual CString GetValueText(int kind, const BYTE* record);
    // The same in display characters of generation 4, and of generation 5 for grids.
    virtual CString GetValueDisplayText(int kind, const BYTE* record);
    virtual CString GetValueGridText(int kind, const BYTE* record);
    // "Value : ", "Error : " or "String: " by the record's type nibble, else "szDummyData". The
    // record holds at least one value byte.
    virtual CString GetValuePrefix(const BYTE* record);

    // The class for a "VAL" header by its data-type code; a plain value for any other code.
    static CKesmoObject4* ConstructValueObject(const BYTE* header);

protected:
    // The item's header (null when none) and its value kind.
    int GetItemValueKind(int item);
    // The bytes a record of this kind needs (0 for kind 0: no value can be read).
    static int RecordBytes(int kind);
    // The value of stored record `index` in display characters, when the record holds one of the
    // kind; false when the record is missing or too short.
    bool GetRecordDisplay(int index, int kind, CString& text, int* row = nullptr, int* column = nullptr);
    // The item's name (variable name) in display characters.
    CString DisplayName(int item);
    // The title and CR LF, then for every item from the first: name, '=', the value of stored record
    // i, CR LF; stops at the first item or record that is missing.
    void WriteNamedValues(IKesTextSink* edit, const char* title);
    // The file name of the first item as escaped text.
    CString FileNameText();
    // 1 when the item holds values; else 0, after the message `messageId` when asked to show it.
    int HasValuesToShow(int item, int showMessage, int messageId);
};

// A value object that only makes sense inside a set: after reading it goes into a new container of
// class Container, and it shows no names of its own.
template <class Container>
class CKes4SetMember : public CKes4Value {
public:
    CKesmoObject* ConstructListObject() override { return PutIntoNewContainer<Container>(this); }
    int GetNameCount() override { return 0; }
};

// The factors and ranges of the "Y=Data" set: shown as the group's title, then a line per value.
class CKes4DrawDataValues : public CKes4SetMember<CKes4DrawData> {
public:
    void Write(IKesTextSink* edit, int item) override;
};

class CKes4Matrix : public CKes4Value {
    DECLARE_DYNCREATE(CKes4Matrix)
public:
    CKesmoObject* ConstructObject() override;
    CString GetGroupName() override; // "Matrix"
    int GetViewType(int mode, int item) override;
    // Each value in the cell its record names, within the matrix's rows and columns.
    int WriteGrid(IKesGridSink* grid, int item) override;
    void Write(IKesTextSink* edit, int item) override;
    int CanWriteGrid(int item, int showMessage) override;
    // A cell record must name a cell of the matrix (row 1 to its rows, column 1 to its columns):
    // one outside would be kept without a place to show it, so it fails the item, read from a file
    // or over the link (where the calculator is answered 0x22 and the user is told why).
    int CheckDataRecord(int item, int part, int index, BYTE* record, unsigned length) override;
    const char* RefusedRecordText() override; // kCellOutsideText

    static constexpr const char* kCellOutsideText = "a matrix names a cell outside its rows and columns";
};

class CKes4List : public CKes4Value {
    DECLARE_DYNCREATE(CKes4List)
public:
    CKesmoObject* ConstructObject() override;
    // The file name as text, or "List".
    CString GetGroupName() override;
    // Inside a new list file when the list has a file name.
    CKesmoObject* ConstructListObject() override;
    int GetViewType(int mode, int item) override;
    int WriteGrid(IKesGridSink* grid, int item) override;
    void Write(IKesTextSink* edit, int item) override;
    int CanWriteGrid(int item, int showMessage) override;
};

class CKes4ViewWindow : public CKes4Value {
    DECLARE_DYNCREATE(CKes4ViewWindow)
public:
    CKesmoObject* ConstructObject() override;
    // "V-Window" for the "Y=Data" set, else the file name as text.
    CString GetGroupName() override;
    // Inside a new "Y=Data" set or a new window memory.
    CKesmoObject* ConstructListObject() override;
    int GetNameCount() override;
    void Write(IKesTextSink* edit, int item) override;

private:
    bool IsDrawData();
};

class CKes4GraphFactor : public CKes4DrawDataValues {
    DECLARE_DYNCREATE(CKes4GraphFactor)
public:
    CKesmoObject* ConstructObject() override;
    CString GetGroupName() override; // "Graph Factor"
};

class CKes4TableRange : public CKes4DrawDataValues {
    DECLARE_DYNCREATE(CKes4TableRange)
public:
    CKesmoObject* ConstructObject() override;
    CString GetGroupName() override; // "Table Range"
};

class CKes4RecursionRange : public CKes4DrawDataValues {
    DECLARE_DYNCREATE(CKes4RecursionRange)
public:
    CKesmoObject* ConstructObject() override;
    CString GetGroupName() override; // "Recursion Range"
};

class CKes4SimultaneousEquation : public CKes4SetMember<CKes4Equation> {
    DECLARE_DYNCREATE(CKes4SimultaneousEquation)
public:
    CKesmoObject* ConstructObject() override;
    CString GetGroupName() override; // "Mat Siml"
    void Write(IKesTextSink* edit, int item) override;
};

class CKes4PolynomialEquation : public CKes4SetMember<CKes4Equation> {
    DECLARE_DYNCREATE(CKes4PolynomialEquation)
public:
    CKesmoObject* ConstructObject() override;
    CString GetGroupName() override; // "Mat Poly"
    void Write(IKesTextSink* edit, int item) override;
};

class CKes4VariableMemory : public CKes4Value {
    DECLARE_DYNCREATE(CKes4VariableMemory)
public:
    CKesmoObject* ConstructObject() override;
    CString GetGroupName() override; // "Var mem"
    int GetNameCount() override;
    void Write(IKesTextSink* edit, int item) override;
};
