// Generation-3 values: the variable memory, matrices, statistics lists, the View Window range, the
// graph factors and the equation matrices; they turn into generation-4 value objects.
//
// The width rule: header bytes 2-3 "R8" mean 8-byte value cells, which turn into 10-byte cells
// (Convert8to10); anything else means 10-byte cells, copied unchanged.
#pragma once
#include "data/gen3/Kes3Program.h"

// "AM" and "AD": 28 variables r, theta, A to Z, one data record each; "DM" gives nothing.
class CKes3VariableMemory : public CKes3OneHeader {
    DECLARE_DYNCREATE(CKes3VariableMemory)
public:
    // Header bytes 4-5.
    int GetDataCount(int item) override;
    unsigned GetDataLength(int item, int data) override;
    CObList* ConvertObject() override;

protected:
    long long GetBarTotal() override;
};

// A matrix: header byte 4 the columns, byte 5 the rows; records of column (byte 2), row (byte 3) and
// the value from byte 4, then an end record.
class CKes3MatrixOne : public CKes3OneHeader {
    DECLARE_DYNCREATE(CKes3MatrixOne)
public:
    // Rows x columns, and the end record.
    int GetDataCount(int item) override;
    unsigned GetDataLength(int item, int data) override;
    // A matrix "Mat A".
    CObList* ConvertObject() override;

protected:
    long long GetBarTotal() override;
    // Rows x columns of the item's header.
    int CellCount(int item);
    // Appends the item of header `item` to the object (name and group as given) with the value
    // records from stored record `next` on: rows x columns of them, ended by the end record or by
    // the last stored record. False when they are not all there.
    bool AddMatrixItem(CKesmoObject* object, const char* dataType, int item, std::string_view name,
                       std::string_view group, int& next);
};

// Headers up to the end record, one matrix each, without end records between them.
class CKes3MatrixAll : public CKes3MatrixOne {
    DECLARE_DYNCREATE(CKes3MatrixAll)
public:
    int HasEndOfHeader() override;
    int GetDataCount(int item) override;
    // One matrix "Mat A", "Mat B", ... per header.
    CObList* ConvertObject() override;

protected:
    long long GetBarTotal() override;
};

class CKes3EquationSimultaneous : public CKes3MatrixOne {
    DECLARE_DYNCREATE(CKes3EquationSimultaneous)
public:
    // The matrix "Mat Siml" of the group "Equation".
    CObList* ConvertObject() override;
};

// Lists of statistics: one data record per row with one value per list, then an end record.
class CKes3StatisticsSdData : public CKes3OneHeader {
    DECLARE_DYNCREATE(CKes3StatisticsSdData)
public:
    // Header bytes 4-5.
    int GetDataCount(int item) override;
    unsigned GetDataLength(int item, int data) override;
    // The lists "List 1" and "List 2".
    CObList* ConvertObject() override;

protected:
    long long GetBarTotal() override;
    // The lists of the records: `count` lists named "List first" on.
    CObList* ConvertLists(int first, int count);
};

class CKes3StatisticsRegData : public CKes3StatisticsSdData {
    DECLARE_DYNCREATE(CKes3StatisticsRegData)
public:
    unsigned GetDataLength(int item, int data) override;
    // The lists "List 3" to "List 5".
    CObList* ConvertObject() override;
};

// The View Window: nine values in one record.
class CKes3Range : public CKes3OneHeader {
    DECLARE_DYNCREATE(CKes3Range)
public:
    unsigned GetDataLength(int item, int data) override;
    CObList* ConvertObject() override;
};

// The graph factors: two values in one record.
class CKes3Factor : public CKes3OneHeader {
    DECLARE_DYNCREATE(CKes3Factor)
public:
    unsigned GetDataLength(int item, int data) override;
    CObList* ConvertObject() override;
};

// A polynomial of the degree at header bytes 4-5: its coefficients in one record.
class CKes3EquationPolynomial : public CKes3OneHeader {
    DECLARE_DYNCREATE(CKes3EquationPolynomial)
public:
    int GetDataCount(int item) override;
    unsigned GetDataLength(int item, int data) override;
    // The matrix "Mat Poly" of the group "Equation": one row of the coefficients.
    CObList* ConvertObject() override;
};
