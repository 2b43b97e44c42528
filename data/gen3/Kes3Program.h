// Generation-3 programs, editor files and function memories; they turn into generation-4 program
// files and function memories. One string of calculator codes per item, taken unchanged, with the
// capacity (its length plus 2) in the generation-4 header.
//
// "PZ" (all programs) and "F6" (all function memories) carry their parts in one data record; the
// part lengths stand in the 190-byte second header (24-bit at byte 5i) or in header bytes 7 + 2i
// (16-bit), and together fit in the record.
#pragma once
#include "data/gen3/KesmoObject3.h"

// One header and its one data record.
class CKes3OneHeader : public CKesmoObject3 {
public:
    int HasEndOfHeader() override;

protected:
    // The single record's length.
    long long GetBarTotal() override;
};

class CKes3ProgramOne : public CKes3OneHeader {
    DECLARE_DYNCREATE(CKes3ProgramOne)
public:
    // A program file "PROG" 0x99 "0" with the record.
    CObList* ConvertObject() override;
};

// The classes whose parts share one data record.
class CKes3PartRecords : public CKes3OneHeader {
public:
    // The number of parts.
    int GetRecordCount() override;
    // The parts' lengths fit in the record.
    int CheckDataRecord(int item, int data, BYTE* record, unsigned length) override;

    // Part `index` of the data record and its length (the record stays the object's: mustFree 0);
    // null and 0 outside the parts, or when the part does not lie within the record.
    virtual BYTE* GetPartRecord(int index, int& length, int* mustFree);

protected:
    virtual int PartCount() = 0;
    // The length that the headers give part `index`.
    virtual unsigned PartLength(int index) = 0;
    // Whether the part lengths add up to no more than `length`.
    bool PartsFit(unsigned length);
};

class CKes3ProgramAll : public CKes3PartRecords {
    DECLARE_DYNCREATE(CKes3ProgramAll)
public:
    int Get2ndHeaderLength() override;
    // A program file of 38 programs "PROG" 0x99 "0" to "9", "A" to "Z", "RR", "TH".
    CObList* ConvertObject() override;

protected:
    int PartCount() override;
    unsigned PartLength(int index) override;
};

class CKes3FunctionMemoryOne : public CKes3OneHeader {
    DECLARE_DYNCREATE(CKes3FunctionMemoryOne)
public:
    // A function memory "f1" with the record.
    CObList* ConvertObject() override;
};

class CKes3FunctionMemoryAll : public CKes3PartRecords {
    DECLARE_DYNCREATE(CKes3FunctionMemoryAll)
public:
    // A function memory of the six parts "f1" to "f6".
    CObList* ConvertObject() override;

protected:
    int PartCount() override;
    unsigned PartLength(int index) override;
};

// Editor files: the name at header bytes 7-14, the password at bytes 19-26.
class CKes3EditorOne : public CKes3OneHeader {
    DECLARE_DYNCREATE(CKes3EditorOne)
public:
    // A program file of the one editor file (without its password).
    CObList* ConvertObject() override;

protected:
    // A program file with one item per editor file; the headers' passwords are taken when asked.
    CObList* ConvertEditors(bool withPassword);
};

class CKes3EditorPasswordOne : public CKes3EditorOne {
    DECLARE_DYNCREATE(CKes3EditorPasswordOne)
public:
    CObList* ConvertObject() override;
};

// Headers up to the end record, each with its own data record.
class CKes3EditorAll : public CKes3EditorOne {
    DECLARE_DYNCREATE(CKes3EditorAll)
public:
    int HasEndOfHeader() override;
    CObList* ConvertObject() override;

protected:
    long long GetBarTotal() override;
};

class CKes3EditorPasswordAll : public CKes3EditorAll {
    DECLARE_DYNCREATE(CKes3EditorPasswordAll)
};
