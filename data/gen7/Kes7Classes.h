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
};

class CKes7ProgramFile : public CKes7Mcs {
    KES7_ITEM_CLASS_MEMBERS(CKes7ProgramFile)
    int CanEdit() override;
    void SetBarRange(CLinkCom* link) override;
};

class CKes7Recursion : public CKes7Mcs {
    KES7_ITEM_CLASS_MEMBERS(CKes7Recursion)
    KES7_QUIET_MEMBERS
};

// Hands itself to a new CKes7DrawData ("Y=DATA" group) or CKes7Function.
class CKes7GraphFunction : public CKes7Mcs {
    KES7_ITEM_CLASS_MEMBERS(CKes7GraphFunction)
    KES7_QUIET_MEMBERS
    CKesmoObject* ConstructListObject() override;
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
};

class CKes7Matrix : public CKes7Mcs {
    KES7_ITEM_CLASS_MEMBERS(CKes7Matrix)
};

// Hands itself to a new CKes7EquationCollection.
class CKes7Equation : public CKes7Matrix {
    KES7_ITEM_CLASS_MEMBERS(CKes7Equation)
    int IsOverWrite() override;
    int GetNameCount() override;
    CKesmoObject* ConstructListObject() override;
};

// Hands itself to a new CKes7ListFile when its group is a list file's.
class CKes7List : public CKes7Mcs {
    KES7_ITEM_CLASS_MEMBERS(CKes7List)
    CKesmoObject* ConstructListObject() override;
};

// Hands itself to a new CKes7DrawData when its group is "Y=DATA".
class CKes7ViewWindow : public CKes7Mcs {
    KES7_ITEM_CLASS_MEMBERS(CKes7ViewWindow)
    int IsOverWrite() override;
    CKesmoObject* ConstructListObject() override;
};

// Always handed to a new CKes7DrawData.
class CKes7GraphFactor : public CKes7Mcs {
    KES7_ITEM_CLASS_MEMBERS(CKes7GraphFactor)
    int GetNameCount() override;
    CKesmoObject* ConstructListObject() override;
};

class CKes7Stat : public CKes7Mcs {
    KES7_ITEM_CLASS_MEMBERS(CKes7Stat)
    KES7_QUIET_MEMBERS
};

class CKes7TableRange : public CKes7Mcs {
    KES7_ITEM_CLASS_MEMBERS(CKes7TableRange)
    KES7_QUIET_MEMBERS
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
};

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
