// Object lists and item selections. Data objects cross the library boundary in CObList lists of
// CKesmoObject pointers (or CObListEx lists where a generation-7 memory image stands behind them).
// A list owns its objects: removing an object from a list and deleting it go together, and a list
// that a function returns belongs to the caller, who frees it with DestroyKesObjList.
//
// Within one list the objects added through AddKesObjList / AskAddKesObjList gather one object per
// class: an object whose class is already present is merged into the object that is there.
//
// Unless noted, each function first sets the link error word to "application error"
// (InitPcLinkError), so that after a failure it holds that code unless a deeper call stored a more
// precise one.
#pragma once
#include "platform/Collections.h"

class CKesmoObject;

// One chosen object of the main program's selection, held by pointer in a CPtrArray. The array owns
// its records (ResetKesItemList / DestroyKesItemList free them); a record owns its index array.
struct ItemSelection {
    CKesmoObject* pObject = nullptr;  // not owned
    int* pItems = nullptr;            // owned (new int[]); null: all items of the object
    int nCount = 0;                   // number of indices in pItems

    ItemSelection() = default;
    // Copies `count` indices (items null: the whole object).
    ItemSelection(CKesmoObject* object, const int* items, int count);
    ItemSelection(const ItemSelection&) = delete;
    ItemSelection& operator=(const ItemSelection&) = delete;
    ~ItemSelection() { delete[] pItems; }
};

// Every object removed from the head and deleted; the list (null for null). Leaves the error word.
CObList* ResetKesObjList(CObList* list);
// ResetKesObjList, then the list itself (a CObListEx as such); null is ignored. The shared empty
// list is emptied but never deleted. Leaves the error word.
void DestroyKesObjList(CObList* list);

// Adds one object: merged into the first object of its class in the list, else appended (move 0
// appends a clone and leaves the object with the caller; move 1 hands the object over). Null when a
// clone or merge fails (the object then stays the caller's); a null list returns the object.
CKesmoObject* AddKesObjList(CObList* list, CKesmoObject* object, int move);
// The one-object form for every object of source. Move 1: objects leave source as they are handled,
// source is destroyed and the shared empty list returned; move 0: source is returned unchanged.
// Null at the first failure (objects already moved stay moved, source stays the caller's).
CObList* AddKesObjList(CObList* list, CObList* source, int move);
// Clones the selected items of each record and adds the clone's list object; returns the array, or
// null as soon as a record's clone cannot be made or the list does not take it (clones added before
// stay).
CPtrArray* AddKesObjList(CObList* list, CPtrArray* selection);
// As above; mode 1 gives the clones the target list as their parent list.
CPtrArray* AddKesObjListEx(CObList* list, CPtrArray* selection, int mode);

// Adds one object with the same-name check: when the list holds an item of that name and the object
// asks (IsOverWrite 1), the user is asked whether to replace it; No returns the object already in
// the list and merges nothing (with move 1 the declined object is deleted, since it was handed over).
CKesmoObject* AskAddKesObjList(CObList* list, CKesmoObject* object, int move);
CObList* AskAddKesObjList(CObList* list, CObList* source, int move);
CPtrArray* AskAddKesObjList(CObList* list, CPtrArray* selection);
// Asks the target to take the object in as a child (AddChildObject): the object, or null when
// refused; a null target returns the object.
CKesmoObject* AskAddKesObjList(CKesmoObject* target, CKesmoObject* object, int move);
CObList* AskAddKesObjList(CKesmoObject* target, CObList* source, int move);
// Generation-7 lists: mode 1 marks a main-memory list (space check, image file kept up to date).
CKesmoObject* AskAddKesObjListEx(CObList* list, CKesmoObject* object, int mode, int move);
CObList* AskAddKesObjListEx(CObList* list, CObList* source, int mode, int move);

// The object of the list (descending into collections) that holds an item of the same name as the
// object; null when none. The third argument is not used.
CKesmoObject* FindSameItem(CObList* list, CKesmoObject* object, int unused = 0);

// Removes that very object wherever it stands (also in child lists) and deletes it; the number
// removed, 0 for a null list.
int RemoveKesObjList(CObList* list, CKesmoObject* object);
// Removes the selected items (whole objects for records without indices), deleting objects and
// collections left empty; the number removed.
int RemoveKesObjList(CObList* list, CPtrArray* selection);
// Removes from the list's object of the same class the items that the given object holds.
int RemoveKesObjListEx(CObList* list, CKesmoObject* object);
// Removes the items held by the objects of the other list.
int RemoveKesObjListEx(CObList* list, CObList* other);
// Mode 1 (main memory): removal from the memory image behind the list; other modes as
// RemoveKesObjList.
int RemoveKesObjListEx(CObList* list, CPtrArray* selection, int mode);

// The object when it stands in the top level of the list, else null.
CKesmoObject* FindKesObjList(CObList* list, CKesmoObject* object);
// 0 for a null list; 1 when either list is empty; else whether every object of other has the data
// class of the list's first object.
int CanAcceptKesObjList(CObList* list, CObList* other);
// 0 for a null list; 1 when empty; else whether the first object has that data class. Leaves the
// error word.
int CanAcceptKesObjList(CObList* list, int dataClass);

// Frees every record with its index array and empties the array (null for null). Leaves the error
// word.
CPtrArray* ResetKesItemList(CPtrArray* selection);
// ResetKesItemList, then the array itself; null is ignored.
void DestroyKesItemList(CPtrArray* selection);

// A new CObListEx with a full clone of every object, in order; null for a null list or when a clone
// fails.
CObList* CloneKesObjList(CObList* list);

// Re-arms the overwrite questions (main memory, storage memory) of the CObListEx that owns the list's
// first object, or of the list itself when it is an empty CObListEx. Only for lists of generation-7
// objects or empty CObListEx lists. Leaves the error word.
void InitOverWrite(CObList* list, int mainMemory, int storage);
