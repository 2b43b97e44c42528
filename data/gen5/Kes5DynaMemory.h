// Generation-5 memories of the dynamic-graph application (type number -2, names "D_MEM..." and
// "D_MEMG..."): bytes that the PC stores and sends back unchanged, in text files as hexadecimal
// lines. Both gather in one "DynaMem" collection after reading. An item of a dynamic graph memory
// that the calculator already holds is replaced or left without a question (the sending base keeps
// the answer given earlier in the transfer).
#pragma once
#include "data/gen5/Kes5Mcs.h"

#define KES5_DYNAMEM_CLASS_BODY(class_name)                                  \
    DECLARE_DYNCREATE(class_name)                                            \
public:                                                                      \
    using CKes5Mcs::ReadDataRecord;                                          \
    using CKes5Mcs::WriteDataRecord;                                         \
    CKesmoObject* ConstructObject() override;                                \
    CString GetGroupName() override;                                         \
    CKesmoObject* ConstructListObject() override;                            \
    int GetNameCount() override;                                             \
    int GetViewType(int mode, int item) override;                            \
    int ReadDataRecord(CKesmoTextFile* file, unsigned& length) override;     \
    int WriteDataRecord(CKesmoTextFile* file, int item, int part) override;  \
    int WriteHeaderRecordIndividual(CKesmoTextFile* file) override;

class CKes5DynaMemory : public CKes5Mcs {
    KES5_DYNAMEM_CLASS_BODY(CKes5DynaMemory) // "DynaMem", data type "DM"
};

class CKes5DynaGraphMemory : public CKes5Mcs {
    KES5_DYNAMEM_CLASS_BODY(CKes5DynaGraphMemory) // "DynaMemG", data type "DMG"
};

#undef KES5_DYNAMEM_CLASS_BODY
