// Generation-5 settings records that are fixed rows of numbers: the view windows, the graph zoom
// factors, the recursion table range, the table range, and the alpha memory (the letter variables).
//
// The data record of the view window, factor and range classes is N value cells of 9 bytes (real
// parts only), cell k at offset 9k; the classes name the cells in the text view and in text files
// ("Xmin -6.3"), where the value lines are read back by position. The alpha memory holds one letter
// variable per item: the real cell at offset 0, the imaginary cell at offset 9 (zero for a real
// value). Only cells that lie inside a record are shown, written or read.
#pragma once
#include "data/gen5/Kes5Mcs.h"

// Declares the operations every class of the family overrides.
#define KES5_SETTINGS_CLASS_BODY(class_name)                                            \
    DECLARE_DYNCREATE(class_name)                                                       \
public:                                                                                 \
    using CKes5Mcs::ReadDataRecord;                                                     \
    using CKes5Mcs::WriteDataRecord;                                                    \
    CKesmoObject* ConstructObject() override;                                           \
    CString GetGroupName() override;                                                    \
    CKesmoObject* ConstructListObject() override;                                       \
    void Write(IKesTextSink* edit, int item) override;                                  \
    int ReadDataRecord(CKesmoTextFile* file, unsigned& length) override;                \
    int WriteDataRecord(CKesmoTextFile* file, int item, int part) override;             \
    int WriteHeaderRecordIndividual(CKesmoTextFile* file) override;

// 11 cells: Xmin, Xmax, Xscale, Xdot, Ymin, Ymax, Yscale, T-theta min, max and pitch, XdotDual.
// A view window of the graph set (option name "Y=Data") goes into the graph data; the text view
// shows the given item only.
class CKes5ViewWindow : public CKes5Mcs {
    KES5_SETTINGS_CLASS_BODY(CKes5ViewWindow)
};

// 2 cells: Xfact, Yfact. Always part of the graph data.
class CKes5GraphFactor : public CKes5Mcs {
    KES5_SETTINGS_CLASS_BODY(CKes5GraphFactor)
    int GetNameCount() override;
};

// 14 cells: Start, End, a0 to c2, anStart, bnStart, cnStart. Always part of the graph data.
class CKes5RecursionRange : public CKes5Mcs {
    KES5_SETTINGS_CLASS_BODY(CKes5RecursionRange)
    int GetNameCount() override;
};

// 3 cells: T-Start, T-End, T-Pitch. Always part of the graph data.
class CKes5TableRange : public CKes5Mcs {
    KES5_SETTINGS_CLASS_BODY(CKes5TableRange)
    int GetNameCount() override;
};

// The letter variables; stays an object of its own.
class CKes5VariableMemory : public CKes5Mcs {
    KES5_SETTINGS_CLASS_BODY(CKes5VariableMemory)
    int GetNameCount() override;
};

#undef KES5_SETTINGS_CLASS_BODY
