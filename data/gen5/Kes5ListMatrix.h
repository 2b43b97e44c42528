// Generation-5 lists, list files, matrices and the equation application's matrices: the numeric
// tables of main memory, shown in the grid view and as text.
//
// List record (its length is the header's capacity):
//     0  8      list name, calculator characters, 0xFF fill
//     8  2      element count n, little-endian (unlike the header)
//     10 4      not interpreted
//     14 9 x n  the elements' real cells; a complex list follows them with n imaginary cells
// Matrix record:
//     0  8      matrix name
//     8  2      rows r, little-endian
//     10 2      columns c, little-endian
//     12 4      not interpreted
//     16 9 x rc the real cells row by row; a complex matrix follows them with rc imaginary cells
// The imaginary cell of element p is cell count + p; it belongs to the elements whose real cell
// carries the complex flag. Views and text files take only cells that lie inside the record.
//
// In text files the data block reads "File Name:", "Elements:" (or "Rows:" and "Columns:"), then a
// line "Value : <index> <value>" (or "Value : <row> <column> <value>") per element, 0-based.
#pragma once
#include "data/gen5/Kes5Collection.h"
#include "data/gen5/Kes5Mcs.h"

class CKes5List : public CKes5Mcs {
    DECLARE_DYNCREATE(CKes5List)
public:
    using CKes5Mcs::ReadDataRecord;
    using CKes5Mcs::WriteDataRecord;

    CKesmoObject* ConstructObject() override;
    // A list of a list file (one with an option name) goes into a new list file; any other stays
    // itself (a first name character '1' to '6' becomes '1').
    CKesmoObject* ConstructListObject() override;
    // "File %d" by the last half of the option name, or "List".
    CString GetGroupName() override;
    // "List %d" by header bytes 15-18, or empty.
    CString GetItemName(int item) override;
    int GetViewType(int mode, int item) override;
    int WriteGrid(IKesGridSink* grid, int item) override;
    void Write(IKesTextSink* edit, int item) override;
    int CanWriteGrid(int item, int showMessage) override;
    int ReadDataRecord(CKesmoTextFile* file, unsigned& length) override;
    int WriteDataRecord(CKesmoTextFile* file, int item, int part) override;
    int WriteHeaderRecordIndividual(CKesmoTextFile* file) override;

    // The element count of the item's record; 0 when there is no record.
    virtual int GetElementCount(int item);
    // The record's buffer and element count; null (count untouched) when there is no record.
    virtual BYTE* GetElementRecord(int record, int& count);
};

// The lists of one list file.
class CKes5ListFile : public CKes5Collection {
    DECLARE_DYNCREATE(CKes5ListFile)
public:
    CKesmoObject* ConstructObject() override;
    CString GetGroupName() override; // "List File"
};

class CKes5Matrix : public CKes5Mcs {
    DECLARE_DYNCREATE(CKes5Matrix)
public:
    using CKes5Mcs::ReadDataRecord;
    using CKes5Mcs::WriteDataRecord;

    CKesmoObject* ConstructObject() override;
    CString GetGroupName() override; // "Matrix"
    int GetViewType(int mode, int item) override;
    int WriteGrid(IKesGridSink* grid, int item) override;
    void Write(IKesTextSink* edit, int item) override;
    int CanWriteGrid(int item, int showMessage) override;
    int ReadDataRecord(CKesmoTextFile* file, unsigned& length) override;
    int WriteDataRecord(CKesmoTextFile* file, int item, int part) override;
    int WriteHeaderRecordIndividual(CKesmoTextFile* file) override;

    // Rows x columns of the item's record (rows and columns 0 when there is no record).
    virtual int GetElementCount(int item, int& rows, int& columns);
    // The record's buffer and its dimensions; null (dimensions untouched) when there is no record.
    virtual BYTE* GetElementRecord(int record, int& rows, int& columns);
};

// The equation application's matrices, named by the header: "POLYCOEF" (one row of polynomial
// coefficients), "SIMLCOEF" (r linear equations in r unknowns, the last column the right-hand
// sides), and the result matrices "POLYRSLT" and "SIMLRSLT".
class CKes5Equation : public CKes5Matrix {
    DECLARE_DYNCREATE(CKes5Equation)
public:
    using CKes5Matrix::WriteHeaderRecord;

    CKesmoObject* ConstructObject() override;
    CString GetGroupName() override; // "Equation"
    // A coefficient matrix shows as text; a result matrix has no view.
    int GetViewType(int mode, int item) override;
    // The equation: its title, general form and labelled coefficients.
    void Write(IKesTextSink* edit, int item) override;
    int WriteHeaderRecordIndividual(CKesmoTextFile* file) override;

    // Whether the item's name holds "POLYRSLT" or "SIMLRSLT".
    virtual int IsResultMatrix(int item);

protected:
    // After a coefficient matrix, the header of its (empty) result matrix goes out too.
    int WriteItemTrailer(CLinkCom* link, int item) override;
};
