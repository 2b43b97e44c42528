// The base of every data object of every calculator generation. A data object holds one or more
// items (header records exactly as they travel, without the ':' and the checksum) and their data
// records, each a length and an owned buffer; the records of all items form one sequence, grouped
// per item in item order. A collection also holds a child list of further data objects, whose
// owner field points back to it.
//
// The virtual operations below are the interface that every user of data objects calls; the
// generation bases add their own after them.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ByteBlock.h"
#include "platform/CObject.h"
#include "platform/CString.h"
#include "platform/Collections.h"
#include "platform/Types.h"

class CLinkCom;
class CKesmoBinaryFile;
class CKesmoTextFile;
class IKesTextSink;
class IKesGridSink;

class CKesmoObject : public CObject {
    DECLARE_DYNCREATE(CKesmoObject)
public:
    // Item and record limits of every object.
    static constexpr int kItemLimit = 16000;
    static constexpr int kRecordLimit = 16000;

    CKesmoObject();
    CKesmoObject(const CKesmoObject&) = delete;
    CKesmoObject& operator=(const CKesmoObject&) = delete;
    // Frees every item and record and deletes every child object and the child list.
    ~CKesmoObject() override;

    // A new, empty object (of this class in the generation bases that override it).
    virtual CKesmoObject* ConstructObject();
    // A new object holding copies of the chosen items with their records (items null: all items);
    // null on failure. The parent list is not used by the base.
    virtual CKesmoObject* ConstructClone(const int* items, int count, CObList* parent);
    // The object to put into a list after reading: the object itself, or a new container that has
    // taken it over (the object is then deleted).
    virtual CKesmoObject* ConstructListObject();
    // How many names the object shows (the item count in the base).
    virtual int GetNameCount();
    virtual CString GetGroupName();
    virtual CString GetItemName(int item);
    virtual CString GetFileName(int item);
    // Appends a new item of that name: -1 (not supported) in the base.
    virtual int AddNewItem(const char* name, const char* option);
    // Removes items with their records; first -1 means all. The number removed.
    virtual int RemoveItem(int first, int count);
    virtual int RemoveItemEx(int first, int count);
    virtual int GetItemCount();
    // The item's buffer (owned by the object) and length; null and 0 outside the items.
    virtual BYTE* GetItem(int index, int& length);
    // Replaces the item's content with a copy of the bytes: the index, or -1.
    virtual int SetItem(int index, const BYTE* bytes, int length);
    virtual int AddItem(const BYTE* bytes, int length, int replace);
    // Inserts a copy at index (-1: at the end); with `replace`, an item whose header compares equal
    // is overwritten instead. The index, or -1.
    virtual int InsertItem(int index, const BYTE* bytes, int length, int replace);
    // Deletes items only (not their records); first -1 means all. The number deleted.
    virtual int DeleteItem(int first, int count);
    virtual int GetRecordCount();
    // Data elements of an item (1 for a valid item in the base).
    virtual int GetDataCount(int item);
    // The first record of element `element` of `item`; item -1 or the item count: the record count;
    // -1 outside.
    virtual int GetRecordIndex(int item, int element);
    virtual int GetItemRecordCount(int item);
    virtual int GetPartRecordCount(int item, int element);
    // The record's buffer and length; `mustFree` (when given) tells whether the caller frees the
    // buffer with FreeBuffer (0 in the base: the object owns it). Null and 0 outside the records.
    virtual BYTE* GetRecord(int index, int& length, int* mustFree);
    virtual int SetRecord(int index, const BYTE* bytes, int length);
    virtual int AddRecord(const BYTE* bytes, int length);
    virtual int InsertRecord(int index, const BYTE* bytes, int length);
    virtual int DeleteRecord(int first, int count);
    virtual int GetChildCount();
    virtual CObList* GetChildList();
    // Adds every item of the source with its records (an item with an equal header is replaced).
    // Null on failure; else the source (deleteSource 0) or, after deleting the source, the shared
    // empty object.
    virtual CKesmoObject* MergeObject(CKesmoObject* source, int deleteSource);
    // The merge of storage-memory folders: the source unchanged in the base.
    virtual CKesmoObject* MergeFolder(CKesmoObject* source, int deleteSource);
    // Takes an object in as a child: 0 (refused) in the base.
    virtual int AddChildObject(CKesmoObject* object, int move);
    virtual CKesmoObject* GetOwner();
    virtual void SetOwner(CKesmoObject* owner);
    virtual int GetDataClass();
    virtual WORD GetAttribute();
    // The data generation: 3, 4, 5 or 7 in the generation bases, 0 here.
    virtual short GetObjectVersion();
    // 1 when both objects are of the same class (by class name).
    virtual int IsTypeOf(CKesmoObject* other);
    virtual int HasAttribute(WORD mask);
    // The window that shows an item: 0 none, 1 text view, 2 grid view.
    virtual int GetViewType(int mode, int item);
    virtual int CanEdit();
    // Whether the transmit counter counts this object when it stands last in its list.
    virtual int IsCountable();
    // Whether item removal deletes this object once it has no names left.
    virtual int CanDeleteEmpty();
    virtual int HasItem();
    virtual int IsRootObject(CKesmoObject* other);
    // 1: ask before an existing item of the same name is replaced.
    virtual int IsOverWrite();
    virtual void SetOverWrite(int overWrite);
    virtual int IsFolder();
    // Deletes all items, records and child objects; the object stays usable.
    virtual void ResetContent();
    // A packed device-independent bitmap of a screen object, owned by the caller; null here.
    virtual HGLOBALBLOCK GetScreenDib();
    // Takes an edited text back into the item: 1 when the text was stored (and the file the item
    // belongs to written), 0 when nothing changed. The base has nothing to store: 1.
    virtual int Read(IKesTextSink* edit, int item);
    // Fills the grid with the item: 1 in the base.
    virtual int WriteGrid(IKesGridSink* grid, int item);
    // Writes the item as text: the class name and CR LF in the base.
    virtual void Write(IKesTextSink* edit, int item);
    virtual int CanWriteGrid(int item, int showMessage);
    // Sets the link's progress to follow its record counter.
    virtual void SetBarRange(CLinkCom* link);
    virtual int ReadDataLoop(CKesmoBinaryFile* file);
    virtual int ReadDataLoop(CLinkCom* link);
    virtual int ReadHeaderRecord(CKesmoTextFile* file, BYTE* header, unsigned length);
    virtual int ReadDataRecord(CKesmoTextFile* file, unsigned& length);
    virtual int HasEndOfHeader();
    // A new list of objects of a newer generation (generation 3 only); null here.
    virtual CObList* ConvertObject();
    // The first item whose header compares equal, or -1.
    virtual int FindItem(const BYTE* header, int length);
    // 0 when both headers name the same item; -1 (never) in the base.
    virtual int CompareHeaderRecord(const BYTE* stored, const BYTE* other, int length);
    // A new entry (buffer of `length` bytes, null for 0) at index (-1: at the end); null outside.
    virtual BYTE* AllocItem(int index, int length);
    // A fresh buffer of `length` bytes for an existing entry (old contents are not kept).
    virtual BYTE* ReallocItem(int index, int length);
    virtual BYTE* AllocRecord(int index, int length);
    virtual BYTE* ReallocRecord(int index, int length);
    // The length without trailing bytes equal to `fill`.
    virtual int GetFilledLength(const BYTE* bytes, int length, int fill);
    virtual void* CopyBytes(void* destination, const void* source, int length);
    // The bytes as one unsigned big-endian number.
    virtual int GetBigEndian(const BYTE* bytes, int length);
    // Zero-fills the buffer and stores the value most significant byte first, from the last byte
    // backwards until the value is 0 or the buffer is full.
    virtual BYTE* SetBigEndian(int value, BYTE* buffer, int length);

    // Replaces the child-list pointer without freeing the old list (collection merges).
    void SetChildList(CObList* list);
    int GetItemLimit() const { return m_nItemLimit; }
    int GetRecordLimit() const { return m_nRecordLimit; }

    // Frees a buffer that GetRecord handed out with the must-free flag set (and allocates one for
    // classes that hand such buffers out).
    static void FreeBuffer(BYTE* buffer);
    static BYTE* NewBuffer(int length);

private:
    struct Entry {
        std::uint32_t length = 0;
        std::unique_ptr<BYTE[]> buffer;
    };
    static BYTE* AllocEntry(std::vector<Entry>& entries, int index, int length);
    static BYTE* ReallocEntry(std::vector<Entry>& entries, int index, int length);
    static int DeleteEntries(std::vector<Entry>& entries, int first, int count);
    // The entry's buffer and length; null and 0 outside the entries.
    static BYTE* GetEntry(const std::vector<Entry>& entries, int index, int& length);
    // SetItem / SetRecord: a fresh buffer by `realloc`, filled with a copy of the bytes.
    int SetEntry(std::vector<Entry>& entries, int index, const BYTE* bytes, int length,
                 BYTE* (CKesmoObject::*realloc)(int, int));

    std::vector<Entry> m_items;
    std::vector<Entry> m_records;
    CObList* m_pChildList = nullptr;
    CKesmoObject* m_pOwner = nullptr;
    int m_nItemLimit = kItemLimit;
    int m_nRecordLimit = kRecordLimit;
};

// The shared empty object that a merge with delete-source answers, and the shared empty list that
// the list-to-list functions answer after moving a whole list; both live as long as the library and
// are never deleted by callers.
CKesmoObject* SharedEmptyObject();
CObList* SharedEmptyList();

// A new item of the header with its one record: the item's index, or -1 with nothing added (an item
// without its record would take the record of the item after it).
int AddItemWithRecord(CKesmoObject* object, const BYTE* header, int headerLength, const BYTE* record,
                      int recordLength);

// A fixed text field of a header: its offset and length.
struct HeaderField {
    int offset;
    int length;
};
// The CompareHeaderRecord of the classes that name an item by header fields: 1 for no stored header
// (or length 0) and for a length that ends before the fields do, -1 for no other header, else the
// first field compared as text (strncmp) and, where they are equal, the second (none when its
// length is 0).
int CompareHeaderFields(const BYTE* stored, const BYTE* other, int length, HeaderField first,
                        HeaderField second = {0, 0});
