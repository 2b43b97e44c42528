// Generation-5 items of the symbolic-algebra application (type number -2): the answer memory
// ("ANS"), the stored equations ("eqn"), the input and output histories ("REPLAYI", "REPLAYO") and
// the CAS variables ("var"). Their records are calculator-coded text:
//
//     answer, equation, CAS variable   one text and its zero byte (the capacity counts it)
//     histories                        texts each ended by a zero byte; an empty text or the end of
//                                      the record ends them. An output text ends with two decimal
//                                      digits, a number shown after it.
//
// The answers, equations and histories gather in one "Algebra" collection after reading; CAS
// variables stay objects of their own.
#pragma once
#include "data/gen5/Kes5Mcs.h"

#define KES5_ALGEBRA_CLASS_BODY(class_name)                                              \
    DECLARE_DYNCREATE(class_name)                                                        \
public:                                                                                  \
    using CKes5Mcs::ReadDataRecord;                                                      \
    using CKes5Mcs::WriteDataRecord;                                                     \
    CKesmoObject* ConstructObject() override;                                            \
    CString GetGroupName() override;                                                     \
    int GetNameCount() override;                                                         \
    void Write(IKesTextSink* edit, int item) override;                                   \
    int ReadDataRecord(CKesmoTextFile* file, unsigned& length) override;                 \
    int WriteDataRecord(CKesmoTextFile* file, int item, int part) override;              \
    int WriteHeaderRecordIndividual(CKesmoTextFile* file) override;

// The answer memory.
class CKes5AlgebraAns : public CKes5Mcs {
    KES5_ALGEBRA_CLASS_BODY(CKes5AlgebraAns)
    CKesmoObject* ConstructListObject() override;
    int IsCountable() override;
};

// The stored equations.
class CKes5AlgebraEqn : public CKes5Mcs {
    KES5_ALGEBRA_CLASS_BODY(CKes5AlgebraEqn)
    CKesmoObject* ConstructListObject() override;
    int IsCountable() override;
};

// The history of input lines.
class CKes5AlgebraInputReplay : public CKes5Mcs {
    KES5_ALGEBRA_CLASS_BODY(CKes5AlgebraInputReplay)
    CKesmoObject* ConstructListObject() override;
    int IsCountable() override;
};

// The history of output lines.
class CKes5AlgebraOutputReplay : public CKes5Mcs {
    KES5_ALGEBRA_CLASS_BODY(CKes5AlgebraOutputReplay)
    CKesmoObject* ConstructListObject() override;
    int IsCountable() override;
};

// The CAS variables; grouped by the option name of the first item ("CAS Var mem" without one).
class CKes5CasVarMemory : public CKes5Mcs {
    KES5_ALGEBRA_CLASS_BODY(CKes5CasVarMemory)
    int GetViewType(int mode, int item) override;
};

#undef KES5_ALGEBRA_CLASS_BODY
