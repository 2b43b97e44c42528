// The generation-3 transfer of everything ("AL"), a sequence of complete transfers whose parts
// become child objects, and the backup ("BU"), which is read but turns into nothing.
#pragma once
#include "data/gen3/Kes3Program.h"

class CKes3All : public CKesmoObject3 {
    DECLARE_DYNCREATE(CKes3All)
public:
    // Header after header: one beginning 0x17 0x17 ends the transfer; any other becomes a child
    // object of its class that reads its own data. A header of no class (or a nested "AL") is a data
    // attribution error: the calculator gets 0x22 and the user the message (on the link); a file is
    // "invalid format".
    int ReadDataLoop(CKesmoBinaryFile* file) override;
    int ReadDataLoop(CLinkCom* link) override;
    // The conversions of every child, objects of one class merged.
    CObList* ConvertObject() override;

private:
    template <class Medium>
    int ReadParts(Medium* medium);
};

class CKes3BackUp : public CKes3OneHeader {
    DECLARE_DYNCREATE(CKes3BackUp)
public:
    // 0x8000 for "TYPEA00" and "TYPEA02" at header bytes 2-8, 8128 for "TYPEA01", else 0.
    unsigned GetDataLength(int item, int data) override;
};
