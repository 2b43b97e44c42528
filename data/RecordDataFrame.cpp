/*
 * Runs the loops that the generations share for record files and for sending over the older link,
 * with callbacks for what differs between them. A load turns a header into an object, lets the
 * object read its data, files it in the list and reads the next header into the same buffer.
 * Saving and sending walk the list and call themselves for an object with children. Whether an end
 * record follows is decided by the last object handled at the top level.
 */
#include "data/RecordDataFrame.h"

#include "common/Messages.h"
#include "common/files/KesmoBinaryFile.h"
#include "common/link/LinkCom.h"
#include "data/KesDataStrings.h"
#include "data/KesObjList.h"
#include "data/KesmoObject.h"
#include "data/LinkOpen.h"
#include "data/ObjectFiling.h"
#include "data/RecordFileMessages.h"

bool IsHoldableNameText(const CString& text)
{
    // Empty text skips the loop and is refused just like blanks.
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] != ' ' && text[i] != '\t')
            return true;
    }
    return false;
}

int RefuseItemHeader(CLinkCom* link, int answer)
{
    // kItemUnnamed is 0x122, a value for use inside the program that does not fit the one-byte
    // answer, so it must be caught here and sent as 0x22.
    if (answer != kItemUnnamed) {
        link->WriteStatus(answer);
        return 0;
    }
    // The reason is shown only once the code has gone out.
    if (link->WriteCode(kItemInvalid))
        link->ShowTransferFailure(kUnnamedReceivedText);
    return 0;
}

int WriteItemHeaderRecord(CKesmoObject* object, CKesmoBinaryFile* file, int item)
{
    if (item >= object->GetItemCount())
        return 1;
    int length = 0;
    const BYTE* bytes = object->GetItem(item, length);
    if (!bytes)
        return 0;
    return file->WriteHeaderRecord(bytes, length);
}

CObList* LoadRecordDataBlocks(CKesmoBinaryFile* file, BYTE* header, int length, const RecordDataReader& reader)
{
    if (!file || !header)
        return nullptr;
    auto* list = new CObList;
    // Shared cleanup of the failure paths: it frees the object not yet filed, if there is one, and
    // the list with the objects filed so far.
    auto fail = [list](CKesmoObject* object) -> CObList* {
        delete object;
        DestroyKesObjList(list);
        return nullptr;
    };
    for (;;) {
        // An item too large to take, or a header that cannot be valid, fails the load before any
        // of its data is allocated.
        int answer = kItemAccepted;
        CKesmoObject* object = reader.constructItem(header, length, answer);
        if (answer == kItemMemoryFull) {
            ShowRecordFileTooBig(file->GetName());
            return fail(nullptr);
        }
        if (answer != kItemAccepted) {
            ShowRecordFileInvalid(file->GetName(), answer == kItemUnnamed ? kUnnamedInFileText : nullptr);
            return fail(nullptr);
        }
        // The end header, or one without a class, ends the file.
        if (!object)
            return list;
        if (!object->ReadDataLoop(file))
            return fail(object);
        // Asked before filing, because filing may merge the object into another or delete it, and
        // the pointer must not be used after that.
        const int hasEnd = object->HasEndOfHeader();
        // A failed filing has already deleted the object, so only the list is left to free.
        if (!FileReadObject(list, object)) {
            ErrorMessage(IDS_DATA_MEMORY_LOW);
            return fail(nullptr);
        }
        // An object without an end header is the last in its file, so no further header is looked
        // for.
        if (!hasEnd)
            return list;
        if (!reader.readHeader(file, header, length))
            return fail(nullptr);
        if (reader.isEnd(header, length))
            return list;
    }
}

int SaveRecordDataBlocks(CKesmoBinaryFile* file, CObList* list, int nested,
                         int (*writeObject)(CKesmoObject* object, CKesmoBinaryFile* file), const BYTE* endRecord,
                         int endLength)
{
    if (!file)
        return 0;
    if (!list)
        return 1;
    // An empty list keeps this 1, so saving one at the top level writes just the end record.
    int lastHasEnd = 1;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* object = static_cast<CKesmoObject*>(list->GetNext(pos));
        if (!object)
            return 0;
        int written = 0;
        // The nested call passes 1 and so writes no end record of its own; the outermost call
        // writes it once, after the last object.
        if (object->GetChildCount() != 0)
            written = SaveRecordDataBlocks(file, object->GetChildList(), 1, writeObject, endRecord, endLength);
        else
            written = writeObject(object, file);
        if (!written)
            return 0;
        lastHasEnd = object->HasEndOfHeader();
    }
    if (nested == 0 && lastHasEnd)
        return file->WriteBytes(endRecord, endLength);
    return 1;
}

namespace {
// The calculator's status bytes of the older link (the same in generations 4 and 5).
enum : int { kStatusYes = 0x06, kStatusNo = 0x15, kStatusStop = 0x18 };
} // namespace

int SendObjectsOverLink(CLinkCom* link, CObList* list, int nested, const OlderLinkSender& sender)
{
    if (!link)
        return 0;
    if (!list || list->IsEmpty())
        return 1;
    int lastHasEnd = 1;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* object = static_cast<CKesmoObject*>(list->GetNext(pos));
        if (!object)
            return 0;
        lastHasEnd = object->HasEndOfHeader();
        if (object->GetChildCount() != 0) {
            sender.collectionBar(link, object);
            // A stop inside the collection comes back as 1; the status test below then ends this
            // level too.
            const int sent = SendObjectsOverLink(link, object->GetChildList(), 1, sender);
            // Cleared before the result is tested, so that a failed collection does not leave the
            // counting on either.
            link->m_nNoRecordCount = 0;
            if (!sent)
                return 0;
        } else if (!sender.sendObject(object, link)) {
            return 0;
        }
        // The calculator has cancelled: the transfer ends here, without the end record.
        if (link->GetStatus() == kStatusStop)
            return 1;
    }
    if (nested == 0 && lastHasEnd) {
        if (!sender.writeEnd(link))
            return 0;
        WaitForLinkOutputSent(link);
    }
    return 1;
}

int AnswerReplaceQuestion(CLinkCom* link, const char* name, int& answer)
{
    answer = 0;
    switch (ConfirmMessage(MB_YESNOCANCEL, IDS_DATA_REPLACE_FILE, name)) {
    case IDYES:
        if (!link->WriteStatus(kStatusYes) || !link->ReadStatus())
            return 0;
        answer = kStatusYes;
        break;
    case IDNO:
        if (!link->WriteStatus(kStatusNo) || !link->ReadStatus())
            return 0;
        link->SetStatus(kStatusNo);
        answer = kStatusNo;
        break;
    // Any result other than yes or no counts as cancel, and no status is read back after the stop.
    default:
        if (!link->WriteStatus(kStatusStop))
            return 0;
        answer = kStatusStop;
        break;
    }
    // The answer is already set when the pause fails, so a caller must test the return value
    // before it uses the answer.
    return link->TimeWait(link->m_dwThirdPause);
}
