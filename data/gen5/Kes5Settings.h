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

// The view windows, graph factors and ranges: one record of value cells that the class names. The
// group name, the text view, the text-file data block and its data type all come from the class's
// cell names. These records are part of the graph data: each goes into a new graph-data collection
// and counts no names of its own (the view window decides both itself).
class CKes5CellRecord : public CKes5Mcs {
    DECLARE_DYNAMIC(CKes5CellRecord)
public:
    using CKes5Mcs::ReadDataRecord;
    using CKes5Mcs::WriteDataRecord;

    // What one class calls its record and its cells.
    struct CellNames {
        const char* group;            // the group name
        const char* dataType;         // the data type of text-file blocks
        int count;
        const char* title;            // the text view's first line; null: the item's name
        const char* const* viewNames; // in the text view, each followed by the value
        const char* const* fileNames; // in text files, each followed by the value
    };

    CString GetGroupName() override;
    CKesmoObject* ConstructListObject() override;
    int GetNameCount() override;
    // The title, then a line per cell of every item.
    void Write(IKesTextSink* edit, int item) override;
    // Each value line of the block fills the next cell, whatever name it has.
    int ReadDataRecord(CKesmoTextFile* file, unsigned& length) override;
    // A value line per cell that the record holds.
    int WriteDataRecord(CKesmoTextFile* file, int item, int part) override;
    int WriteHeaderRecordIndividual(CKesmoTextFile* file) override;

protected:
    virtual const CellNames& Names() const = 0;
};

// 11 cells: Xmin, Xmax, Xscale, Xdot, Ymin, Ymax, Yscale, T-theta min, max and pitch, XdotDual.
// A view window of the graph set (option name "Y=Data") goes into the graph data, any other stays an
// object of its own; the text view shows the given item only, under its name.
class CKes5ViewWindow : public CKes5CellRecord {
    DECLARE_DYNCREATE(CKes5ViewWindow)
public:
    CKesmoObject* ConstructObject() override;
    CKesmoObject* ConstructListObject() override;
    // One name an item, as for any item of its own.
    int GetNameCount() override;
    void Write(IKesTextSink* edit, int item) override;

protected:
    const CellNames& Names() const override;
};

// 2 cells: Xfact, Yfact.
class CKes5GraphFactor : public CKes5CellRecord {
    DECLARE_DYNCREATE(CKes5GraphFactor)
public:
    CKesmoObject* ConstructObject() override;

protected:
    const CellNames& Names() const override;
};

// 14 cells: Start, End, a0 to c2, anStart, bnStart, cnStart.
class CKes5RecursionRange : public CKes5CellRecord {
    DECLARE_DYNCREATE(CKes5RecursionRange)
public:
    CKesmoObject* ConstructObject() override;

protected:
    const CellNames& Names() const override;
};

// 3 cells: T-Start, T-End, T-Pitch.
class CKes5TableRange : public CKes5CellRecord {
    DECLARE_DYNCREATE(CKes5TableRange)
public:
    CKesmoObject* ConstructObject() override;

protected:
    const CellNames& Names() const override;
};

// The letter variables; stays an object of its own.
class CKes5VariableMemory : public CKes5Mcs {
    DECLARE_DYNCREATE(CKes5VariableMemory)
public:
    using CKes5Mcs::ReadDataRecord;
    using CKes5Mcs::WriteDataRecord;
    CKesmoObject* ConstructObject() override;
    CString GetGroupName() override;
    CKesmoObject* ConstructListObject() override;
    int GetNameCount() override;
    void Write(IKesTextSink* edit, int item) override;
    int ReadDataRecord(CKesmoTextFile* file, unsigned& length) override;
    int WriteDataRecord(CKesmoTextFile* file, int item, int part) override;
    int WriteHeaderRecordIndividual(CKesmoTextFile* file) override;
};
