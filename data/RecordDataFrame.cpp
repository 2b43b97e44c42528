#include "data/RecordDataFrame.h"

#include "common/Messages.h"
#include "common/files/KesmoBinaryFile.h"
#include "data/KesDataStrings.h"
#include "data/KesObjList.h"
#include "data/KesmoObject.h"
#include "data/ObjectFiling.h"
#include "data/RecordFileMessages.h"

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
            ShowRecordFileInvalid(file->GetName());
            return fail(nullptr);
        }
        // The end header, or one without a class, ends the file.
        if (!object)
            return list;
        if (!object->ReadDataLoop(file))
            return fail(object);
        const int hasEnd = object->HasEndOfHeader();
        if (!FileReadObject(list, object)) {
            ErrorMessage(IDS_DATA_MEMORY_LOW);
            return fail(nullptr);
        }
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
    int lastHasEnd = 1;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* object = static_cast<CKesmoObject*>(list->GetNext(pos));
        if (!object)
            return 0;
        int written = 0;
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
