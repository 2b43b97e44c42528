// The generation-7 main-memory item classes. Each stands for one kind of item (chosen from the item
// packet by CKes7Mcs::ConstructKesmoObject) and decides how the item is named and grouped, which view
// opens it, whether the calculator is asked before it is overwritten and how much it counts in the
// transfer progress. The items and their data are kept by CKes7Mcs for all of them.
#pragma once
#include "data/gen7/Kes7Mcs.h"

// The members every item class declares: creation by class, a new empty object of the class, the
// group name, the view kind.
#define KES7_ITEM_CLASS_MEMBERS(class_name)                                                          \
    DECLARE_DYNCREATE(class_name)                                                                    \
public:                                                                                              \
    class_name() = default;                                                                          \
    ~class_name() override = default;                                                                \
    CKesmoObject* ConstructObject() override;                                                        \
    CString GetGroupName() override;                                                                 \
    int GetViewType(int mode, int item) override;

// Items that are replaced without a question and count nothing in the progress.
#define KES7_QUIET_MEMBERS                                                                           \
    int IsOverWrite() override;                                                                      \
    int GetNameCount() override;

class CKes7VariableMemory : public CKes7Mcs {
    KES7_ITEM_CLASS_MEMBERS(CKes7VariableMemory)
    KES7_QUIET_MEMBERS
    void SetBarRange(CLinkCom* link) override;
    // Removing letter variables clears them in the image; the object keeps the cleared values.
    int RemoveItemEx(int first, int count) override;
    void Write(IKesTextSink* edit, int item) override;
};

class CKes7ProgramFile : public CKes7Mcs {
    KES7_ITEM_CLASS_MEMBERS(CKes7ProgramFile)
    using CKesmoObject7::AddNewItem;
    int CanEdit() override;
    void SetBarRange(CLinkCom* link) override;
    // Appends an empty program of that name (calculator codes): the item's index, -1 when the item
    // cannot be added, 0 when its record cannot be.
    int AddNewItem(const char* name, const char* unused) override;
    // "Filename:", the name, CR LF, then the program lines in display characters.
    void Write(IKesTextSink* edit, int item) override;
    // Stores every line after the first as the program (image, record, packet size, image file).
    int Read(IKesTextSink* edit, int item) override;
    // The data size of a program of n text bytes: 10 header bytes, the text, at least one zero
    // byte, rounded up to a multiple of 4.
    static int CalcProgSize(int n);
};

class CKes7Recursion : public CKes7Mcs {
    KES7_ITEM_CLASS_MEMBERS(CKes7Recursion)
    KES7_QUIET_MEMBERS
    // The items, then the image's after-upload step (the recursion type moves into place).
    int UpLordMcs(int initialise) override;
    void Write(IKesTextSink* edit, int item) override;
    virtual void WriteSetting(IKesTextSink* edit);
    virtual void WriteFunctions(IKesTextSink* edit);
};

// Hands itself to a new CKes7DrawData ("Y=DATA" group) or CKes7Function.
class CKes7GraphFunction : public CKes7Mcs {
    KES7_ITEM_CLASS_MEMBERS(CKes7GraphFunction)
    KES7_QUIET_MEMBERS
    CKesmoObject* ConstructListObject() override;
    void Write(IKesTextSink* edit, int item) override;
};

class CKes7System : public CKes7Mcs {
    KES7_ITEM_CLASS_MEMBERS(CKes7System)
    KES7_QUIET_MEMBERS
};

// Same class is enough to merge.
class CKes7FunctionMemory : public CKes7Mcs {
    KES7_ITEM_CLASS_MEMBERS(CKes7FunctionMemory)
    KES7_QUIET_MEMBERS
    int IsTypeOf(CKesmoObject* other) override;
    // "FMEM" and the memory's number (the fifth name byte).
    CString GetItemName(int item) override;
    void Write(IKesTextSink* edit, int item) override;
};

class CKes7Matrix : public CKes7Mcs {
    KES7_ITEM_CLASS_MEMBERS(CKes7Matrix)
    int CanWriteGrid(int item, int showMessage) override;
    int WriteGrid(IKesGridSink* grid, int item) override;
    void Write(IKesTextSink* edit, int item) override;
    // rows x columns of the item's matrix in the shared image (0 when it has none).
    virtual unsigned GetMatrixSize(int item, unsigned* rows, unsigned* columns);
};

// Hands itself to a new CKes7EquationCollection.
class CKes7Equation : public CKes7Matrix {
    KES7_ITEM_CLASS_MEMBERS(CKes7Equation)
    int IsOverWrite() override;
    int GetNameCount() override;
    CKesmoObject* ConstructListObject() override;
    // The item's name as the calculator spells it.
    CString GetItemName(int item) override;
    // Solver items (equation and limits) are one type; others by equal first item names.
    int IsTypeOf(CKesmoObject* other) override;
    void Write(IKesTextSink* edit, int item) override;
    // Result matrices of the equation solvers, which open no view.
    virtual int IsResultMatrix(int item);
    // The general forms, in display characters.
    static CString MakeSimulTemplate(int unknowns);
    static CString MakePolyTemplate(int degree);
};

// Hands itself to a new CKes7ListFile when its group is a list file's.
class CKes7List : public CKes7Mcs {
    KES7_ITEM_CLASS_MEMBERS(CKes7List)
    using CKes7Mcs::WriteDataLoop;
    CKesmoObject* ConstructListObject() override;
    // "List ANS" or "List %d".
    CString GetItemName(int item) override;
    // Lists of one list file merge; lists outside list files all merge.
    int IsTypeOf(CKesmoObject* other) override;
    // Outside list files the list file digit is no part of the name.
    int CompareHeaderRecord(const BYTE* stored, const BYTE* other, int compare) override;
    CString GetOverWriteName(int item) override;
    int CanWriteGrid(int item, int showMessage) override;
    int WriteGrid(IKesGridSink* grid, int item) override;
    void Write(IKesTextSink* edit, int item) override;
    // A list file is sent under one overwrite answer; other lists item by item.
    int WriteDataLoop(CLinkCom7* link) override;
    // Elements of the item's list in the shared image.
    virtual int GetElementCount(int item);
};

// Hands itself to a new CKes7DrawData when its group is "Y=DATA".
class CKes7ViewWindow : public CKes7Mcs {
    KES7_ITEM_CLASS_MEMBERS(CKes7ViewWindow)
    int IsOverWrite() override;
    CKesmoObject* ConstructListObject() override;
    void Write(IKesTextSink* edit, int item) override;
};

// Always handed to a new CKes7DrawData.
class CKes7GraphFactor : public CKes7Mcs {
    KES7_ITEM_CLASS_MEMBERS(CKes7GraphFactor)
    int GetNameCount() override;
    CKesmoObject* ConstructListObject() override;
    void Write(IKesTextSink* edit, int item) override;
};

class CKes7Stat : public CKes7Mcs {
    KES7_ITEM_CLASS_MEMBERS(CKes7Stat)
    KES7_QUIET_MEMBERS
};

class CKes7TableRange : public CKes7Mcs {
    KES7_ITEM_CLASS_MEMBERS(CKes7TableRange)
    KES7_QUIET_MEMBERS
    void Write(IKesTextSink* edit, int item) override;
};

// Same class is enough to merge (captures too).
class CKes7Picture : public CKes7Mcs {
    KES7_ITEM_CLASS_MEMBERS(CKes7Picture)
    int IsOverWrite() override;
    int IsTypeOf(CKesmoObject* other) override;
};

class CKes7Capture : public CKes7Picture {
    KES7_ITEM_CLASS_MEMBERS(CKes7Capture)
};

class CKes7GraphMemory : public CKes7Mcs {
    KES7_ITEM_CLASS_MEMBERS(CKes7GraphMemory)
};

// The first overwrite answer holds for every item of the object; the question names the group.
class CKes7DynaMemory : public CKes7Mcs {
    KES7_ITEM_CLASS_MEMBERS(CKes7DynaMemory)
    int GetNameCount() override;
    CString GetOverWriteName(int item) override;
    int WriteDataLoop(CLinkCom7* link) override;
    using CKes7Mcs::WriteDataLoop;
};

class CKes7Financial : public CKes7Mcs {
    KES7_ITEM_CLASS_MEMBERS(CKes7Financial)
    KES7_QUIET_MEMBERS
};

class CKes7SpreadSheet : public CKes7Mcs {
    KES7_ITEM_CLASS_MEMBERS(CKes7SpreadSheet)
    void SetBarRange(CLinkCom* link) override;
    // Column A must hold a value.
    int CanWriteGrid(int item, int showMessage) override;
    int WriteGrid(IKesGridSink* grid, int item) override;
    void Write(IKesTextSink* edit, int item) override;
};

// The column letters of a sheet, "A" to "Z" (the grid's column headings).
extern const char* const SheetColumnNames[26];

class CKes7Conics : public CKes7Mcs {
    KES7_ITEM_CLASS_MEMBERS(CKes7Conics)
    KES7_QUIET_MEMBERS
};

// Items of add-in folders; objects merge only within one folder. The group name is the display
// name the main-memory image gives the item's group.
class CKes7Addin : public CKes7Mcs {
    KES7_ITEM_CLASS_MEMBERS(CKes7Addin)
    int IsTypeOf(CKesmoObject* other) override;
    void SetBarRange(CLinkCom* link) override;
};
