/*
 * Checks generation-5 lists and moves them through files. The object check walks a list, applies
 * the common rules and then those of each kind, and aborts at the first failure. The round-trip
 * checks build on it: they save a list to the scratch folder, load it back with the matching
 * loader, and check what came out. Lists they load are theirs to destroy; the list passed in stays
 * with the caller.
 */
#include "fuzz/support/Gen5Checks.h"

#include "common/files/KesmoBinaryFile.h"
#include "common/files/KesmoTextFile.h"
#include "data/KesObjList.h"
#include "data/gen5/Gen5Header.h"
#include "data/gen5/Kes5Addin.h"
#include "data/gen5/Kes5Collection.h"
#include "data/gen5/Kes5Function.h"
#include "data/gen5/Kes5Mcs.h"
#include "data/gen5/Kes5Special.h"
#include "fuzz/support/CheckedSinks.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzSession.h"

void KesFuzzCheckGen5Objects(CObList* list)
{
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* object = static_cast<CKesmoObject*>(list->GetNext(pos));
        KES_FUZZ_CHECK(object && object->GetObjectVersion() == 5);
        // Collections are told by type rather than by child count, so an empty one is also held to
        // having no items or records, and is not mistaken for a data object.
        if (dynamic_cast<CKes5Collection*>(object)) {
            KES_FUZZ_CHECK(object->GetItemCount() == 0 && object->GetRecordCount() == 0);
            KesFuzzCheckGen5Objects(object->GetChildList());
            continue;
        }
        auto* object5 = dynamic_cast<CKesmoObject5*>(object);
        KES_FUZZ_CHECK(object5 != nullptr && object5->GetChildCount() == 0);
        for (int item = 0; item < object5->GetItemCount(); ++item) {
            int length = 0;
            // GetItem must succeed before length is compared, because the && stops at a null
            // result.
            KES_FUZZ_CHECK(object5->GetItem(item, length) && length == gen5::kHeaderLength);
        }
        if (auto* mcs = dynamic_cast<CKes5Mcs*>(object5)) {
            // With one record per item, element 0 and piece 0 are the only coordinates needed
            // below.
            KES_FUZZ_CHECK(mcs->GetRecordCount() == mcs->GetItemCount());
            for (int item = 0; item < mcs->GetItemCount(); ++item) {
                int length = 0;
                mcs->GetRecord(mcs->GetRecordIndex(item, 0), length, nullptr);
                // The record's own length must equal the one derived for the item; the next check
                // then bounds that same number.
                KES_FUZZ_CHECK(unsigned(length) == mcs->GetDataLength(item, 0, 0));
                KES_FUZZ_CHECK(length <= gen5::kMaxItemBytes);
            }
        }
        // A function record holds at least its graph type, selection, colour and end bytes.
        if (auto* function = dynamic_cast<CKes5GraphFunction*>(object5)) {
            for (int item = 0; item < function->GetItemCount(); ++item)
                KES_FUZZ_CHECK(function->GetDataLength(item, 0, 0) >= 5);
        }
        // Add-ins and backups: one record per item, as long as its header says, within their limit.
        if (auto* bulk = dynamic_cast<CKes5BulkData*>(object5)) {
            KES_FUZZ_CHECK(bulk->GetRecordCount() == bulk->GetItemCount());
            for (int item = 0; item < bulk->GetItemCount(); ++item) {
                int length = 0;
                bulk->GetRecord(bulk->GetRecordIndex(item, 0), length, nullptr);
                KES_FUZZ_CHECK(unsigned(length) == bulk->GetDataLength(item, 0, 0));
                KES_FUZZ_CHECK(length <= gen5::kMaxBulkItemBytes);
            }
        }
        // Setup records are headers alone.
        if (dynamic_cast<CKes5Special*>(object5))
            KES_FUZZ_CHECK(object5->GetRecordCount() == 0);
        // Every kind that reaches this point has its views run, for up to four items. A fresh grid
        // per item starts at 0 rows and 0 columns, so a cell written before the size is set fails.
        for (int item = 0; item < object5->GetItemCount() && item < 4; ++item) {
            KesFuzzCountingEdit edit;
            object5->Write(&edit, item);
            KesFuzzCheckedGrid grid;
            object5->WriteGrid(&grid, item);
        }
    }
}

CObList* KesFuzzLoadGen5Records(const CString& path)
{
    CKesmoBinaryFile file;
    if (!file.Open(path, CFile::modeRead))
        return nullptr;
    BYTE header[gen5::kHeaderLength];
    int length = 0;
    // The header is read first because the loader takes it as an argument and carries on from the
    // file position after it.
    if (!CKesmoObject5::ReadKesmoHeader(&file, header, length))
        return nullptr;
    return CKesmoObject5::LoadKesmoBinaryFile(&file, header, length);
}

bool KesFuzzSaveGen5Records(const CString& path, CObList* list)
{
    CKesmoBinaryFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite))
        return false;
    const int saved = CKesmoObject5::SaveKesmoBinaryFile(&file, list, 0);
    // Closed before the result is returned, so a caller can open the same path for reading
    // straight away.
    file.Close();
    // Only a result of 1 counts as saved; any other value is reported as false.
    return saved == 1;
}

CObList* KesFuzzLoadGen5Text(const CString& path)
{
    CKesmoTextFile file;
    if (!file.Open(path, CFile::modeRead))
        return nullptr;
    BYTE header[gen5::kHeaderLength];
    return CKesmoObject5::LoadKesmoTextFile(&file, header, gen5::kHeaderLength);
}

bool KesFuzzSaveGen5Text(const CString& path, CObList* list)
{
    CKesmoTextFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite))
        return false;
    const int saved = CKesmoObject5::SaveKesmoTextFile(&file, list, 0);
    file.Close();
    return saved == 1;
}

void KesFuzzCheckGen5RecordRoundTrip(CObList* list)
{
    const CString saved = KesFuzzSession::ScratchPath("gen5-saved.kes");
    // KES_FUZZ_CHECK evaluates its condition in every build, so the save inside it always takes
    // place. A refused save is a failure here, unlike in the text round trip.
    KES_FUZZ_CHECK(KesFuzzSaveGen5Records(saved, list));
    CObList* again = KesFuzzLoadGen5Records(saved);
    KES_FUZZ_CHECK(again != nullptr);
    KesFuzzCheckGen5Objects(again);
    const CString savedAgain = KesFuzzSession::ScratchPath("gen5-saved-again.kes");
    KES_FUZZ_CHECK(KesFuzzSaveGen5Records(savedAgain, again));
    // The second save is compared with the first one, not with the fuzz input, so the input's own
    // layout need not be reproduced; only what the saver writes must be stable.
    KES_FUZZ_CHECK(KesFuzzFileBytes(savedAgain) == KesFuzzFileBytes(saved));
    DestroyKesObjList(again);
}

void KesFuzzCheckGen5TextRoundTrip(CObList* list)
{
    const CString saved = KesFuzzSession::ScratchPath("gen5-saved.txt");
    // The text saver may refuse a list, which ends the check without a failure.
    if (!KesFuzzSaveGen5Text(saved, list))
        return;
    // A null result is accepted too: text that does not load again passes, and only objects that
    // do come back are checked. No byte comparison is made.
    if (CObList* again = KesFuzzLoadGen5Text(saved)) {
        KesFuzzCheckGen5Objects(again);
        DestroyKesObjList(again);
    }
}
