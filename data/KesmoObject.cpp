/*
 * Implements the base data object: a vector of items (headers), a vector of records (data) and a
 * list of child objects. Nothing stores which records belong to an item; GetRecordIndex adds up
 * the record counts of the items before it, so records must stand in item order and both vectors
 * must change together. Insertions and replacements end in StoreBytes, which fills buffers made by
 * NewBuffer. Cloning and merging copy through the same item and record calls. Two shared empty
 * instances serve as non-null results once a source has been deleted.
 */
#include "data/KesmoObject.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <new>

#include "common/link/LinkCom.h"
#include "common/Messages.h"
#include "data/DataSinks.h"
#include "data/KesDataStrings.h"
#include "data/KesObjList.h"
#include "data/LinkOpen.h"

// Provides the runtime class whose name GetGroupName, IsTypeOf and Write use.
IMPLEMENT_DYNCREATE(CKesmoObject, CObject)

namespace {
// The shared range rule of deletion and removal over n entries: first -1 means all n; any other
// first outside 0 to n-1, or a count below 1, chooses nothing; a count beyond the end is cut.
bool NormaliseRange(int n, int& first, int& count)
{
    // With n = 5, first -1 becomes first 0 and count 5 whatever count was passed. With n = 0 even
    // -1 chooses nothing.
    if (first < 0 || first >= n) {
        if (first != -1 || n <= 0)
            return false;
        first = 0;
        count = n;
        return true;
    }
    if (count < 1)
        return false;
    // Comparing with n - first avoids the overflow that first + count could cause. With n = 5,
    // first 3 and count 10, the count becomes 2.
    if (count > n - first)
        count = n - first;
    return true;
}

// The tail of every insertion and replacement: the bytes copied into the entry's new buffer. Null
// bytes or length 0 leave the entry as made and answer its index; a missing buffer answers -1.
int StoreBytes(BYTE* buffer, int index, const BYTE* bytes, int length)
{
    // This test must precede the buffer test: an entry of length 0 has no buffer by design, and
    // that is not a failure.
    if (!bytes || length == 0)
        return index;
    if (!buffer)
        return -1;
    std::memcpy(buffer, bytes, std::size_t(length));
    return index;
}

// Whether `bytes` lie inside the `size` bytes at `buffer`.
bool Inside(const BYTE* bytes, const BYTE* buffer, std::uint32_t size)
{
    // std::less orders pointers into unrelated arrays too, where the built-in comparison gives no
    // dependable result.
    const std::less<const BYTE*> before;
    return bytes && buffer && !before(bytes, buffer) && before(bytes, buffer + size);
}

// The CKesmoObject constructor must not call Shared(), because emptyObject is built while the
// static in Shared() is still being initialised.
struct SharedObjects {
    CKesmoObject emptyObject;
    CObList emptyList;
};

SharedObjects& Shared()
{
    // Built on the first call, so static initialisers in other source files can use the shared
    // instances whatever the order in which those files are initialised.
    static SharedObjects shared;
    return shared;
}

// Built when the library loads.
struct SharedObjectsLoader {
    SharedObjectsLoader() { Shared(); }
} sharedObjectsLoader;
} // namespace

// MergeObject answers this object after deleting its source: null would mean failure, and the
// source pointer would dangle. It is a static member, so a caller must not delete it.
CKesmoObject* SharedEmptyObject()
{
    return &Shared().emptyObject;
}

// The list walks in KesObjList.cpp return this list after they have destroyed a moved source.
// DestroyKesObjList recognises it by address and empties it without deleting it.
CObList* SharedEmptyList()
{
    return &Shared().emptyList;
}

CKesmoObject::CKesmoObject()
    : m_pChildList(new CObList)
{
}

// The children are deleted with the object, so a whole tree goes with its root. The owner pointer
// is left alone, since the object does not own its owner.
CKesmoObject::~CKesmoObject()
{
    m_items.clear();
    m_records.clear();
    if (m_pChildList) {
        ResetKesObjList(m_pChildList);
        // The shared empty list may have been handed in by a collection merge; it is never ours.
        if (m_pChildList != &Shared().emptyList)
            delete m_pChildList;
        m_pChildList = nullptr;
    }
}

// Counterpart of NewBuffer's array new; also the way to release a record that GetRecord hands out
// with mustFree set.
void CKesmoObject::FreeBuffer(BYTE* buffer)
{
    delete[] buffer;
}

BYTE* CKesmoObject::NewBuffer(int length)
{
    if (length <= 0)
        return nullptr;
    // The trailing parentheses zero the bytes, so an entry made without source bytes has defined
    // contents. A failed allocation gives null instead of an exception.
    return new (std::nothrow) BYTE[std::size_t(length)]();
}

// ---- entries ---------------------------------------------------------------------------------

BYTE* CKesmoObject::AllocEntry(std::vector<Entry>& entries, int index, int length)
{
    // Inserts an entry before index, or at the end for -1. Null is also the answer for a valid
    // entry of length 0, so callers judge the result together with the length.
    const int n = int(entries.size());
    if (index == -1)
        index = n;
    if (index < 0 || index > n || length < 0)
        return nullptr;
    Entry entry;
    if (length > 0) {
        entry.buffer.reset(NewBuffer(length));
        // Without a buffer the entry keeps length 0, so a length always has its bytes.
        if (entry.buffer)
            entry.length = std::uint32_t(length);
    }
    // The pointer is taken before the move empties the local entry. It stays valid, because moving
    // or shifting entries hands over their buffers without relocating the bytes.
    BYTE* result = entry.buffer.get();
    entries.insert(entries.begin() + index, std::move(entry));
    return result;
}

BYTE* CKesmoObject::ReallocEntry(std::vector<Entry>& entries, int index, int length)
{
    if (index < 0 || index >= int(entries.size()) || length < 0)
        return nullptr;
    Entry& entry = entries[std::size_t(index)];
    // The old bytes are gone before the new buffer is requested, so nothing is carried over, and a
    // failed allocation leaves an empty entry with length 0. SetEntry saves overlapping input for
    // this reason.
    entry.buffer.reset();
    entry.length = 0;
    if (length > 0) {
        entry.buffer.reset(NewBuffer(length));
        if (entry.buffer)
            entry.length = std::uint32_t(length);
    }
    return entry.buffer.get();
}

// Returns the number really erased, after NormaliseRange has cut the range to the entries present.
int CKesmoObject::DeleteEntries(std::vector<Entry>& entries, int first, int count)
{
    if (!NormaliseRange(int(entries.size()), first, count))
        return 0;
    entries.erase(entries.begin() + first, entries.begin() + first + count);
    return count;
}

// The returned buffer still belongs to the entry and is valid until that entry is replaced or
// deleted. A null result can mean a bad index or an empty entry; length is 0 in both cases.
BYTE* CKesmoObject::GetEntry(const std::vector<Entry>& entries, int index, int& length)
{
    if (index < 0 || index >= int(entries.size())) {
        length = 0;
        return nullptr;
    }
    const Entry& entry = entries[std::size_t(index)];
    length = int(entry.length);
    return entry.buffer.get();
}

// The reallocation step is passed in as a member pointer, so SetItem and SetRecord share this
// code.
int CKesmoObject::SetEntry(std::vector<Entry>& entries, int index, const BYTE* bytes, int length,
                           BYTE* (CKesmoObject::*realloc)(int, int))
{
    if (index < 0 || index >= int(entries.size()) || length < 0)
        return -1;
    // The replacement frees the entry's buffer before it copies: bytes taken from that very buffer
    // (an item put back into its own place) are set aside first.
    std::vector<BYTE> aside;
    const Entry& entry = entries[std::size_t(index)];
    if (length > 0 && Inside(bytes, entry.buffer.get(), entry.length)) {
        // With a 10-byte buffer, bytes starting at offset 4 and length 8, 6 bytes are available
        // and copied; the resize below adds 2 zero bytes.
        const std::size_t available = std::size_t(entry.buffer.get() + entry.length - bytes);
        aside.assign(bytes, bytes + std::min(std::size_t(length), available));
        aside.resize(std::size_t(length)); // nothing past the old buffer is read
        bytes = aside.data();
    }
    return StoreBytes((this->*realloc)(index, length), index, bytes, length);
}

// ---- construction and names --------------------------------------------------------------------

CKesmoObject* CKesmoObject::ConstructObject()
{
    return new (std::nothrow) CKesmoObject;
}

// Without an index array the copy is a full merge into an empty object. With one, the chosen items
// are appended in the order given, each followed by its records: indices 2, 0 make old item 2 the
// copy's item 0.
CKesmoObject* CKesmoObject::ConstructClone(const int* items, int count, CObList* /*parent*/)
{
    CKesmoObject* copy = ConstructObject();
    if (!copy)
        return nullptr;
    if (!items) {
        if (!copy->MergeObject(this, 0)) {
            delete copy;
            return nullptr;
        }
        return copy;
    }
    for (int k = 0; k < count; ++k) {
        const int index = items[k];
        int length = 0;
        BYTE* bytes = GetItem(index, length);
        if (!bytes)
            continue;
        // Replace is 0 so that chosen items with equal headers stay separate instead of
        // overwriting each other.
        if (copy->AddItem(bytes, length, 0) < 0) {
            delete copy;
            return nullptr;
        }
        const int first = GetRecordIndex(index, 0);
        const int records = GetItemRecordCount(index);
        for (int r = 0; r < records; ++r) {
            int recordLength = 0;
            int mustFree = 0;
            BYTE* record = GetRecord(first + r, recordLength, &mustFree);
            const int added = copy->AddRecord(record, recordLength);
            // AddRecord has made its own copy by now. Freeing before the result is tested keeps
            // the failure path from leaking the buffer.
            if (mustFree)
                FreeBuffer(record);
            if (added < 0) {
                delete copy;
                return nullptr;
            }
        }
    }
    return copy;
}

// The object is its own list object here. AddClone adds whatever this returns to the target list,
// so a different container may be returned instead.
CKesmoObject* CKesmoObject::ConstructListObject()
{
    return this;
}

int CKesmoObject::GetNameCount()
{
    return GetItemCount();
}

CString CKesmoObject::GetGroupName()
{
    return CString(GetRuntimeClass()->m_lpszClassName);
}

// Item 0 yields "Item0", the name that FindByName accepts as a match for a whole group without
// comparing item names.
CString CKesmoObject::GetItemName(int item)
{
    CString name;
    name.Format("Item%d", item);
    return name;
}

CString CKesmoObject::GetFileName(int /*item*/)
{
    return CString();
}

int CKesmoObject::AddNewItem(const char* /*name*/, const char* /*option*/)
{
    return -1;
}

// ---- items -------------------------------------------------------------------------------------

int CKesmoObject::RemoveItem(int first, int count)
{
    if (!NormaliseRange(GetItemCount(), first, count))
        return 0;
    // The position and number of records are worked out while the items still exist, since both
    // are counted from them. With three items of one record each, removing 2 items from index 1
    // deletes records 1 and 2, then items 1 and 2.
    const int firstRecord = GetRecordIndex(first, 0);
    long long records = 0;
    for (int i = first; i < first + count; ++i)
        records += GetItemRecordCount(i);
    // A first record of -1 would mean "all records"; only a real position deletes.
    if (firstRecord >= 0 && records > 0)
        DeleteRecord(firstRecord, records > INT_MAX ? INT_MAX : int(records));
    DeleteItem(first, count);
    return count;
}

int CKesmoObject::RemoveItemEx(int first, int count)
{
    return RemoveItem(first, count);
}

int CKesmoObject::GetItemCount()
{
    return int(m_items.size());
}

BYTE* CKesmoObject::GetItem(int index, int& length)
{
    return GetEntry(m_items, index, length);
}

int CKesmoObject::SetItem(int index, const BYTE* bytes, int length)
{
    return SetEntry(m_items, index, bytes, length, &CKesmoObject::ReallocItem);
}

// Appends, unless replace is set and FindItem finds a matching header; then that item is
// overwritten in place and its index returned.
int CKesmoObject::AddItem(const BYTE* bytes, int length, int replace)
{
    return InsertItem(-1, bytes, length, replace);
}

int CKesmoObject::InsertItem(int index, const BYTE* bytes, int length, int replace)
{
    const int n = GetItemCount();
    if (index == -1)
        index = n;
    if (index < 0 || index > n || length < 0)
        return -1;
    // A match makes the requested index irrelevant, although an index out of range has already
    // been refused above. Only the header is replaced here; MergeObject takes care of the records
    // that belong to it.
    if (replace) {
        const int found = FindItem(bytes, length);
        if (found >= 0)
            return SetItem(found, bytes, length);
    }
    return StoreBytes(AllocItem(index, length), index, bytes, length);
}

// Deletes headers only. RemoveItem is the call that keeps the records in step.
int CKesmoObject::DeleteItem(int first, int count)
{
    return DeleteEntries(m_items, first, count);
}

// ---- records -----------------------------------------------------------------------------------

int CKesmoObject::GetRecordCount()
{
    return int(m_records.size());
}

int CKesmoObject::GetDataCount(int item)
{
    return item >= 0 && item < GetItemCount() ? 1 : 0;
}

int CKesmoObject::GetRecordIndex(int item, int element)
{
    const int items = GetItemCount();
    // Both -1 and the index just past the last item mean the end of the records, which is where
    // the records of an appended item go.
    if (item == -1 || item == items)
        return GetRecordCount();
    if (item < 0 || item > items)
        return -1;
    // The sum runs in 64 bits so that large counts cannot wrap, and is limited to the int range
    // below. With one record per item, item 2 element 0 gives position 2.
    long long index = 0;
    for (int i = 0; i < item; ++i)
        index += GetItemRecordCount(i);
    for (int q = 0; q < element; ++q)
        index += GetPartRecordCount(item, q);
    if (index > INT_MAX)
        return INT_MAX;
    if (index < INT_MIN)
        return -1;
    return int(index);
}

// Holds as long as each data element takes one record, as GetPartRecordCount answers here. The
// three counts must agree, or GetRecordIndex points into another item's records.
int CKesmoObject::GetItemRecordCount(int item)
{
    return GetDataCount(item);
}

int CKesmoObject::GetPartRecordCount(int /*item*/, int /*element*/)
{
    return 1;
}

BYTE* CKesmoObject::GetRecord(int index, int& length, int* mustFree)
{
    // The flag is cleared because the buffer returned here stays with the object; callers free a
    // record only when the flag is set.
    if (mustFree)
        *mustFree = 0;
    return GetEntry(m_records, index, length);
}

int CKesmoObject::SetRecord(int index, const BYTE* bytes, int length)
{
    return SetEntry(m_records, index, bytes, length, &CKesmoObject::ReallocRecord);
}

int CKesmoObject::AddRecord(const BYTE* bytes, int length)
{
    return InsertRecord(-1, bytes, length);
}

int CKesmoObject::InsertRecord(int index, const BYTE* bytes, int length)
{
    const int n = GetRecordCount();
    if (index == -1)
        index = n;
    if (index < 0 || index > n || length < 0)
        return -1;
    return StoreBytes(AllocRecord(index, length), index, bytes, length);
}

// As with items, first -1 deletes all records, so a failed GetRecordIndex result must not be
// passed in unchecked.
int CKesmoObject::DeleteRecord(int first, int count)
{
    return DeleteEntries(m_records, first, count);
}

// ---- children and merging ----------------------------------------------------------------------

int CKesmoObject::GetChildCount()
{
    return m_pChildList ? m_pChildList->GetCount() : 0;
}

CObList* CKesmoObject::GetChildList()
{
    return m_pChildList;
}

// Hands the list over: the destructor will empty and delete it, unless it is the shared empty
// list. The previous list is not freed here.
void CKesmoObject::SetChildList(CObList* list)
{
    m_pChildList = list;
}

// Copies every item of the source with its records, replacing items whose header matches and
// appending the others. Null means failure and leaves the source with the caller; items merged
// before that stay. Success answers the source itself, or the shared empty object when the source
// was deleted.
CKesmoObject* CKesmoObject::MergeObject(CKesmoObject* source, int deleteSource)
{
    if (!source)
        return nullptr;
    // An object merged into itself is already complete; deleting it here would leave its holder
    // with a freed object.
    if (source == this)
        return source;
    const int sourceItems = source->GetItemCount();
    for (int i = 0; i < sourceItems; ++i) {
        int length = 0;
        BYTE* bytes = source->GetItem(i, length);
        if (!bytes) {
            ErrorMessage(IDS_DATA_MEMORY_LOW);
            return nullptr;
        }
        // The records of an item that is replaced give way to the source's. Their number is taken
        // before the header is overwritten: a new header may announce another number of records,
        // and counting by it would take records of the following items too (or leave some behind).
        const int replaced = FindItem(bytes, length);
        // Say the target holds A, B, C with one record each and the source brings a new B:
        // replaced is 1 and oldRecords 1, so record 1 is deleted and the new one inserted at
        // position 1, still ahead of C's.
        const int oldRecords = replaced >= 0 ? GetItemRecordCount(replaced) : 0;
        const int k = AddItem(bytes, length, 1);
        if (k == -1)
            return nullptr;
        // Looked up after the item is stored. For an appended item this adds up all earlier items,
        // so its records go behind theirs.
        int j = GetRecordIndex(k, 0);
        if (j < 0)
            return nullptr;
        if (k == replaced && j < GetRecordCount() && oldRecords > 0)
            DeleteRecord(j, oldRecords);
        const int firstRecord = j;
        const int from = source->GetRecordIndex(i, 0);
        const int records = source->GetItemRecordCount(i);
        for (int r = 0; r < records; ++r) {
            int recordLength = 0;
            int mustFree = 0;
            BYTE* record = source->GetRecord(from + r, recordLength, &mustFree);
            const int inserted = InsertRecord(j, record, recordLength);
            if (mustFree)
                FreeBuffer(record);
            if (inserted == -1) {
                if (recordLength > 0) {
                    DeleteRecord(firstRecord, r);
                    ErrorMessage(IDS_DATA_MEMORY_LOW);
                }
                return nullptr;
            }
            // Moving on by one keeps the records in the order they have in the source.
            ++j;
        }
    }
    if (!deleteSource)
        return source;
    // Deleted only after everything has been copied, so each failure above leaves the source
    // intact.
    delete source;
    return SharedEmptyObject();
}

// Copies nothing and frees nothing, even with the delete flag set. MergeInto chooses this call
// only for an object of version 7 that reports itself as a folder; the base answers 0 to both
// questions.
CKesmoObject* CKesmoObject::MergeFolder(CKesmoObject* source, int /*deleteSource*/)
{
    return source;
}

// Takes no children; AskAddKesObjList with a target object turns this 0 into null.
int CKesmoObject::AddChildObject(CKesmoObject* /*object*/, int /*move*/)
{
    return 0;
}

// RemoveKesObjList asks for the owner before it removes anything, so that it can also delete an
// owner left without children.
CKesmoObject* CKesmoObject::GetOwner()
{
    return m_pOwner;
}

void CKesmoObject::SetOwner(CKesmoObject* owner)
{
    m_pOwner = owner;
}

// ---- kind and behaviour ------------------------------------------------------------------------

int CKesmoObject::GetDataClass()
{
    return 2;
}

WORD CKesmoObject::GetAttribute()
{
    return 3;
}

short CKesmoObject::GetObjectVersion()
{
    return 0;
}

int CKesmoObject::IsTypeOf(CKesmoObject* other)
{
    if (!other)
        return 0;
    // Compares the names, not the descriptor addresses. The list functions use this answer to
    // decide which object a new one is merged into.
    return std::strcmp(GetRuntimeClass()->m_lpszClassName, other->GetRuntimeClass()->m_lpszClassName) == 0
               ? 1
               : 0;
}

int CKesmoObject::HasAttribute(WORD mask)
{
    // All bits of the mask must be present. With attribute 3, masks 1, 2 and 3 give 1, while mask
    // 5 gives 0; mask 0 gives 1.
    return (GetAttribute() & mask) == mask ? 1 : 0;
}

int CKesmoObject::GetViewType(int /*mode*/, int /*item*/)
{
    return 1;
}

int CKesmoObject::CanEdit()
{
    return 0;
}

int CKesmoObject::IsCountable()
{
    return 1;
}

// Lets RemoveKesObjList delete the object once its last named item has been removed.
int CKesmoObject::CanDeleteEmpty()
{
    return 1;
}

int CKesmoObject::HasItem()
{
    return GetItemCount() != 0 ? 1 : 0;
}

int CKesmoObject::IsRootObject(CKesmoObject* /*other*/)
{
    return 0;
}

int CKesmoObject::IsOverWrite()
{
    return 1;
}

// The setting is dropped, so IsOverWrite keeps answering 1 and AskAddKesObjList keeps asking.
void CKesmoObject::SetOverWrite(int /*overWrite*/)
{
}

int CKesmoObject::IsFolder()
{
    return 0;
}

void CKesmoObject::ResetContent()
{
    // First -1 selects everything, so the count of 1 has no effect. Items and records can be
    // cleared separately because nothing of either remains. The child list is emptied but kept for
    // further use.
    DeleteItem(-1, 1);
    DeleteRecord(-1, 1);
    ResetKesObjList(m_pChildList);
}

// ---- views -------------------------------------------------------------------------------------

HGLOBALBLOCK CKesmoObject::GetScreenDib()
{
    return nullptr;
}

int CKesmoObject::Read(IKesTextSink* /*edit*/, int /*item*/)
{
    return 1;
}

int CKesmoObject::WriteGrid(IKesGridSink* /*grid*/, int /*item*/)
{
    return 1;
}

void CKesmoObject::Write(IKesTextSink* edit, int /*item*/)
{
    if (!edit)
        return;
    edit->ReplaceSel(CString(GetRuntimeClass()->m_lpszClassName));
    edit->ReplaceSel(CString("\r\n"));
}

int CKesmoObject::CanWriteGrid(int /*item*/, int /*showMessage*/)
{
    return 1;
}

// ---- reading -----------------------------------------------------------------------------------

void CKesmoObject::SetBarRange(CLinkCom* link)
{
    if (!link)
        return;
    link->m_nProgressMode = m_nRecordLimit;
    link->SetBarRange(0, 0, 0);
}

// The reading hooks from here to HasEndOfHeader consume no input and answer 1.
int CKesmoObject::ReadDataLoop(CKesmoBinaryFile* /*file*/)
{
    return 1;
}

int CKesmoObject::ReadDataLoop(CLinkCom* /*link*/)
{
    return 1;
}

int CKesmoObject::ReadHeaderRecord(CKesmoTextFile* /*file*/, BYTE* /*header*/, unsigned /*length*/)
{
    return 1;
}

int CKesmoObject::ReadDataRecord(CKesmoTextFile* /*file*/, unsigned& /*length*/)
{
    return 1;
}

int CKesmoObject::HasEndOfHeader()
{
    return 1;
}

CObList* CKesmoObject::ConvertObject()
{
    return nullptr;
}

int CKesmoObject::FindItem(const BYTE* header, int length)
{
    // An empty header matches nothing, so an insertion with replace set adds a new item for it.
    if (!header || length == 0)
        return -1;
    const int n = GetItemCount();
    for (int i = 0; i < n; ++i) {
        int itemLength = 0;
        BYTE* item = GetItem(i, itemLength);
        if (!item)
            return -1;
        if (CompareHeaderRecord(item, header, length) == 0)
            return i;
    }
    return -1;
}

// Never reports equality, so FindItem finds nothing and a merge appends every item unless a type
// supplies its own comparison.
int CKesmoObject::CompareHeaderRecord(const BYTE* /*stored*/, const BYTE* /*other*/, int /*length*/)
{
    return -1;
}

// ---- buffers -----------------------------------------------------------------------------------

BYTE* CKesmoObject::AllocItem(int index, int length)
{
    return AllocEntry(m_items, index, length);
}

BYTE* CKesmoObject::ReallocItem(int index, int length)
{
    return ReallocEntry(m_items, index, length);
}

BYTE* CKesmoObject::AllocRecord(int index, int length)
{
    return AllocEntry(m_records, index, length);
}

BYTE* CKesmoObject::ReallocRecord(int index, int length)
{
    return ReallocEntry(m_records, index, length);
}

// Length without the trailing fill bytes; fill bytes further inside are kept. For 41 42 FF FF with
// fill 255 the result is 2. The fill must be given as 0 to 255, since the bytes are unsigned and
// -1 would never match.
int CKesmoObject::GetFilledLength(const BYTE* bytes, int length, int fill)
{
    if (!bytes || length < 1)
        return 0;
    while (length > 0 && int(bytes[length - 1]) == fill)
        --length;
    return length;
}

void* CKesmoObject::CopyBytes(void* destination, const void* source, int length)
{
    // memmove allows the two ranges to overlap.
    if (destination && source && length > 0)
        std::memmove(destination, source, std::size_t(length));
    return destination;
}

int CKesmoObject::GetBigEndian(const BYTE* bytes, int length)
{
    return int(UnpackBigEndian(bytes, length));
}

BYTE* CKesmoObject::SetBigEndian(int value, BYTE* buffer, int length)
{
    return PackBigEndian(value, buffer, length);
}

int CompareHeaderFields(const BYTE* stored, const BYTE* other, int length, HeaderField first, HeaderField second)
{
    if (!stored || length == 0)
        return 1;
    if (!other)
        return -1;
    // The header must reach the end of both fields. With fields at offset 0 length 8 and offset 8
    // length 4, a length below 12 counts as different.
    if (length < std::max(first.offset + first.length, second.offset + second.length))
        return 1;
    const auto* a = reinterpret_cast<const char*>(stored);
    const auto* b = reinterpret_cast<const char*>(other);
    // strncmp stops at a terminating zero, so bytes behind a shorter name do not affect the
    // result.
    const int head = std::strncmp(a + first.offset, b + first.offset, std::size_t(first.length));
    // A second field of length 0 means that the first one decides alone.
    if (head != 0 || second.length == 0)
        return head;
    return std::strncmp(a + second.offset, b + second.offset, std::size_t(second.length));
}

int AddItemWithRecord(CKesmoObject* object, const BYTE* header, int headerLength, const BYTE* record,
                      int recordLength)
{
    // With replace 0 the item goes to the end, so the record appended next falls into its place,
    // provided the header announces one record.
    const int index = object->AddItem(header, headerLength, 0);
    if (index < 0)
        return -1;
    if (object->AddRecord(record, recordLength) < 0) {
        // RemoveItem also deletes the record entry counted for this item, in case a failed
        // allocation left an empty one behind.
        object->RemoveItem(index, 1);
        return -1;
    }
    return index;
}
