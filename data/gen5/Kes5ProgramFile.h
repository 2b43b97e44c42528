// Generation-5 programs: one item per program, the one generation-5 class the program editor edits.
//
// Data record (length L, at least 11):
//     0      8       password in calculator characters, 0 after it
//     8      2       BaseN setting, big-endian
//     10     L - 11  the program as a calculator token string
//     L - 1  1       0
// A new, empty program has L = 11 and eleven zero bytes. In text files the data block reads
// "Password:", "BaseN:" and the program as escaped text (over as many lines as it has).
#pragma once
#include "data/gen5/Kes5Mcs.h"

class CKes5ProgramFile : public CKes5Mcs {
    DECLARE_DYNCREATE(CKes5ProgramFile)
public:
    using CKes5Mcs::ReadDataRecord;
    using CKes5Mcs::WriteDataRecord;

    // The smallest record: password, BaseN and the end byte.
    static constexpr int kEmptyRecordLength = 11;

    CKesmoObject* ConstructObject() override;
    CString GetGroupName() override; // "Program"
    // The file name as escaped text.
    CString GetItemName(int item) override;
    // A new empty program of that name (and option name), calculator characters, at most 8 each;
    // the item's index, or -1.
    int AddNewItem(const char* name, const char* option) override;
    int CanEdit() override;
    // Takes the edited program back: every line after the "Filename:" line, whole.
    int Read(IKesTextSink* edit, int item) override;
    // "Filename:", the name, CR LF, the program in display characters.
    void Write(IKesTextSink* edit, int item) override;
    // The label is the group and the program's name (at most its 8 name bytes).
    void SetBarRange(CLinkCom* link) override;
    int ReadDataRecord(CKesmoTextFile* file, unsigned& length) override;
    int WriteDataRecord(CKesmoTextFile* file, int item, int part) override;
    int WriteHeaderRecordIndividual(CKesmoTextFile* file) override;
    // A capacity below 11 cannot hold a program: the header is invalid (0x22).
    int CheckItemSize(int item) override;
};
