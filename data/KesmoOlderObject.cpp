/*
 * Moves the headers and records of a data object to and from a binary record file, a text file and
 * the link. Both reading loops run through one template and the part writers for binary file and
 * link through another, so a medium supplies only its write call or its answer to a full object.
 * Differences between generations come from the rule table behind m_rules, and data classes
 * override the virtual steps. Sending goes item by item: header, the receiver's status, parts,
 * trailer; the status left on the link decides each next step. The current item, part and record
 * are kept in members while a loop runs.
 */
#include "data/KesmoOlderObject.h"

#include "common/files/KesmoBinaryFile.h"
#include "common/files/KesmoTextFile.h"
#include "common/link/LinkCom.h"
#include "data/KesObjList.h"
#include "data/RecordDataFrame.h"
#include "data/RecordFileMessages.h"
#include "data/TextDataFrame.h"

namespace kesmo_older_object {
// The status bytes of the older link, the same in both generations.
enum : BYTE {
    kStatusOk = 0x06,
    kStatusSkip = 0x15,
    kStatusStop = 0x18,
    kStatusExists = 0x21,
    kStatusInvalid = 0x22,
    kStatusMemoryFull = 0x24,
};
} // namespace kesmo_older_object

// Marks record i of n with flags: for n = 3 the records get first, none, last; for n = 1 the
// single record gets both.
unsigned short CKesmoOlderObject::RecordPosition(int i, int n)
{
    unsigned short position = 0;
    if (i == 0)
        position |= KES_RECORD_FIRST;
    if (i == n - 1)
        position |= KES_RECORD_LAST;
    return position;
}

// ---- reading -----------------------------------------------------------------------------------

template <class Medium, class Full>
int CKesmoOlderObject::ReadParts(Medium* medium, Full full)
{
    // The part count comes from item 0, so the header must already be stored before the records
    // are read.
    m_nDataCount = GetDataCount(0);
    for (m_nCurrentData = 0;; ++m_nCurrentData) {
        const bool done = m_nCurrentData >= m_nDataCount;
        // With limitAfterLastPart the limit is also tested once all parts are in: an object that
        // ends at exactly 16000 records then counts as full, while without the rule it succeeds.
        if (done && !m_rules->limitAfterLastPart)
            return 1;
        if (GetRecordCount() >= GetRecordLimit())
            return full();
        if (done)
            return 1;
        unsigned length = 0;
        if (!ReadDataRecord(medium, length))
            return 0;
    }
}

int CKesmoOlderObject::ReadDataLoop(CKesmoBinaryFile* file)
{
    return ReadParts(file, [] { return 0; });
}

int CKesmoOlderObject::ReadDataLoop(CLinkCom* link)
{
    // The loop returns the result of sending the status, so a nonzero result here does not prove
    // that all parts were read.
    return ReadParts(link, [link] { return link->WriteStatus(kesmo_older_object::kStatusMemoryFull); });
}

// ---- writing records ---------------------------------------------------------------------------

template <class Writer>
int CKesmoOlderObject::WriteParts(int item, int part, Writer write)
{
    m_nCurrentRecord = GetRecordIndex(item, part);
    // A negative index means there is no such item or part, and that fails the write.
    if (m_nCurrentRecord < 0)
        return 0;
    const int n = GetPartRecordCount(item, part);
    for (int i = 0; i < n && m_nCurrentRecord < GetRecordCount(); ++i, ++m_nCurrentRecord) {
        int length = 0;
        int mustFree = 0;
        BYTE* record = GetRecord(m_nCurrentRecord, length, &mustFree);
        int written = 1;
        if (m_rules->writesEmptyRecords) {
            // An empty record still goes out, with its position flags; the local byte gives the
            // writer a non-null pointer when the record has no buffer.
            BYTE none = 0;
            written = write(record ? record : &none, length, RecordPosition(i, n));
        } else if (record && length != 0) {
            written = write(record, length, RecordPosition(i, n));
        }
        // The buffer is released before the result is tested, so a failed write does not leak it.
        if (mustFree)
            FreeBuffer(record);
        if (!written)
            return 0;
    }
    return 1;
}

int CKesmoOlderObject::WriteDataLoop(CKesmoBinaryFile* file)
{
    return WriteItemsToRecordFile(this, file);
}

int CKesmoOlderObject::WriteDataLoop(CKesmoTextFile* file)
{
    const int items = GetItemCount();
    for (int item = 0; item < items; ++item) {
        if (!file->WriteLine(kTextFrameHeader) || !WriteHeaderRecord(file, item) ||
            !file->WriteLine(kTextFrameData))
            return 0;
        const int parts = GetDataCount(item);
        for (int part = 0; part < parts; ++part) {
            // Where empty records are not written, a part is judged by its first record: length 0
            // leaves out that part, and index -1 ends the item's parts. The closing frame line is
            // written in both cases.
            if (!m_rules->writesEmptyRecords) {
                const int record = GetRecordIndex(item, part);
                if (record == -1)
                    break;
                int length = 0;
                GetRecord(record, length, nullptr);
                if (length == 0)
                    continue;
            }
            if (!WriteDataRecord(file, item, part))
                return 0;
        }
        if (!file->WriteLine(kTextFrameEnd))
            return 0;
    }
    return 1;
}

int CKesmoOlderObject::WriteHeaderRecord(CKesmoBinaryFile* file, int item)
{
    return WriteItemHeaderRecord(this, file, item);
}

int CKesmoOlderObject::WriteDataRecord(CKesmoBinaryFile* file, int item, int part)
{
    return WriteParts(item, part, [file](const BYTE* bytes, int length, unsigned short position) {
        return file->WriteDataRecord(bytes, length, position);
    });
}

// ---- sending -----------------------------------------------------------------------------------

int CKesmoOlderObject::WriteDataLoop(CLinkCom* link)
{
    const int items = GetItemCount();
    for (m_nCurrentItem = 0; m_nCurrentItem < items; ++m_nCurrentItem) {
        const int item = m_nCurrentItem;
        m_nCurrentData = 0;
        // The record counter has two modes: either the progress range is set here for each item,
        // or, with m_nNoRecordCount set, the counter is advanced by one after the item's trailer.
        if (!link->m_nNoRecordCount)
            SetBarRange(link);
        if (!WriteHeaderRecord(link, item))
            return 0;
        const int answer = HeaderAnswer(link);
        // kHeaderEnd stops the whole loop but reports success, so the items after this one are
        // left out without an error.
        if (answer != kHeaderGoOn)
            return answer == kHeaderEnd ? 1 : 0;
        m_nDataCount = GetDataCount(item);
        for (m_nCurrentData = 0; m_nCurrentData < m_nDataCount; ++m_nCurrentData) {
            // Any status but OK leaves out the remaining parts, yet the trailer step still runs
            // and the loop moves to the next item. This is how a skipped item without an owner is
            // passed over.
            if (link->GetStatus() != kesmo_older_object::kStatusOk)
                continue;
            if (!WriteDataRecord(link, item, m_nCurrentData))
                return 0;
        }
        if (!WriteItemTrailer(link, item))
            return 0;
        if (link->m_nNoRecordCount)
            link->SetRecordCount(link->GetRecordCount() + 1);
    }
    return 1;
}

int CKesmoOlderObject::HeaderAnswer(CLinkCom* link)
{
    switch (link->GetStatus()) {
    case kesmo_older_object::kStatusStop:
        return kHeaderEnd;
    case kesmo_older_object::kStatusSkip:
        if (link->m_nNoRecordCount)
            link->SetRecordCount(link->GetRecordCount() + GetNameCount());
        // A member of a collection leaves its further items out too.
        return GetOwner() ? kHeaderEnd : kHeaderGoOn;
    case kesmo_older_object::kStatusInvalid:
    case kesmo_older_object::kStatusMemoryFull:
        // Without refusalFailsSending a refused item does not end the loop; its parts are left out
        // because the status is not OK, and the next item is tried.
        return m_rules->refusalFailsSending ? kHeaderFailed : kHeaderGoOn;
    default:
        return kHeaderGoOn;
    }
}

int CKesmoOlderObject::WriteHeaderRecord(CLinkCom* link, int item)
{
    if (item >= GetItemCount())
        return 1;
    int length = 0;
    const BYTE* bytes = GetItem(item, length);
    if (!bytes)
        return 0;
    if (!link->WriteHeaderRecord(bytes, length))
        return 0;
    // When the receiver reports the item as existing, AnswerItemHeld settles it and its result
    // becomes this method's; the caller then reads the link status afresh.
    if (link->GetStatus() != kesmo_older_object::kStatusExists)
        return 1;
    return AnswerItemHeld(link, item);
}

int CKesmoOlderObject::WriteDataRecord(CLinkCom* link, int item, int part)
{
    return WriteParts(item, part, [link](const BYTE* bytes, int length, unsigned short position) {
        return link->WriteDataRecord(bytes, length, position);
    });
}

int CKesmoOlderObject::WriteItemTrailer(CLinkCom* /*link*/, int /*item*/)
{
    // Success is the default because 0 would abort the sending loop.
    return 1;
}

// ---- what the data classes supply --------------------------------------------------------------

int CKesmoOlderObject::WriteHeaderRecord(CKesmoTextFile* /*file*/, int /*item*/)
{
    return 1;
}

int CKesmoOlderObject::WriteDataRecord(CKesmoTextFile* /*file*/, int /*item*/, int /*part*/)
{
    return 1;
}

int CKesmoOlderObject::GetHeaderLength()
{
    return m_rules->headerLength;
}

unsigned CKesmoOlderObject::GetDataLength(int /*item*/, int /*part*/, int /*index*/)
{
    return 0;
}

CString CKesmoOlderObject::GetDataName(int /*item*/)
{
    return CString();
}

int CKesmoOlderObject::CheckDataRecord(int /*item*/, int /*part*/, int /*index*/, BYTE* /*record*/,
                                       unsigned /*length*/)
{
    return 1;
}

int CKesmoOlderObject::CheckItemSize(int item)
{
    return CheckItemRecords(this, item, m_rules->maxItemBytes);
}

int CKesmoOlderObject::CheckLinkItem(int item)
{
    return CheckItemSize(item);
}

int CKesmoOlderObject::HasHoldableName(int /*item*/)
{
    return 1;
}

BYTE* CKesmoOlderObject::GetHeader(int item)
{
    int length = 0;
    BYTE* header = GetItem(item, length);
    // A header shorter than the generation's length counts as none, so callers can read fields up
    // to headerLength without their own check.
    return header && length >= m_rules->headerLength ? header : nullptr;
}

BYTE* CKesmoOlderObject::GetItemRecord(int item, int& length)
{
    length = 0;
    // The item count itself must be refused here, because GetRecordIndex answers -1 and the item
    // count with the record count instead of an error.
    if (item < 0 || item >= GetItemCount())
        return nullptr;
    return GetRecord(GetRecordIndex(item, 0), length, nullptr);
}

bool EveryItemHasHoldableName(CObList* list)
{
    // A null list passes, which also ends the recursion at objects without children.
    for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos;) {
        auto* object = dynamic_cast<CKesmoObject*>(list->GetNext(pos));
        if (!object)
            continue;
        if (!EveryItemHasHoldableName(object->GetChildList()))
            return false;
        auto* older = dynamic_cast<CKesmoOlderObject*>(object);
        // Objects of other classes have no name check of their own; only their children are
        // examined.
        for (int item = 0; older && item < older->GetItemCount(); ++item) {
            if (!older->HasHoldableName(item))
                return false;
        }
    }
    return true;
}

CObList* EveryItemNamedOrNothing(CObList* list, const CString& fileName)
{
    // A null list is handed back without a message. Otherwise one item without a holdable name, at
    // any depth, rejects the whole list, so the caller must go on with the returned pointer and
    // not the one passed in.
    if (!list || EveryItemHasHoldableName(list))
        return list;
    DestroyKesObjList(list);
    ShowRecordFileInvalid(fileName, kUnnamedInFileText);
    return nullptr;
}
