/*
 * Walks a list of objects, going down into child lists, and aborts at the first broken property.
 * For each object without children it compares the lengths and counts told by the item headers
 * with the records actually handed out, then runs the text and grid views against checking sinks.
 */
#include "fuzz/support/Gen4Checks.h"

#include "data/KesObjList.h"
#include "data/gen4/KesmoObject4.h"
#include "fuzz/support/CheckedSinks.h"
#include "fuzz/support/FuzzCheck.h"

void KesFuzzCheckGen4Objects(CObList* list)
{
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* object = static_cast<CKesmoObject*>(list->GetNext(pos));
        KES_FUZZ_CHECK(object && object->GetObjectVersion() == 4);
        if (object->GetChildCount() > 0) {
            KesFuzzCheckGen4Objects(object->GetChildList());
            continue;
        }
        auto* object4 = dynamic_cast<CKesmoObject4*>(object);
        KES_FUZZ_CHECK(object4 != nullptr);
        long long records = 0;
        for (int item = 0; item < object4->GetItemCount(); ++item) {
            const int count = object4->GetItemRecordCount(item);
            KES_FUZZ_CHECK(count >= 0 && count <= object4->GetRecordLimit());
            // Element by element, piece by piece: every record as long as its piece, and no item
            // beyond 65,535 bytes.
            int index = object4->GetRecordIndex(item, 0);
            // The index runs on across elements and pieces: starting at 10, elements of 3 and 1
            // pieces end at 14, so the item must announce 4 records.
            long long bytes = 0;
            for (int element = 0; element < object4->GetDataCount(item); ++element) {
                for (int piece = 0; piece < object4->GetPartRecordCount(item, element); ++piece) {
                    int length = 0;
                    object4->GetRecord(index++, length, nullptr);
                    KES_FUZZ_CHECK(unsigned(length) == object4->GetDataLength(item, element, piece));
                    bytes += length;
                }
            }
            KES_FUZZ_CHECK(index - object4->GetRecordIndex(item, 0) == count);
            KES_FUZZ_CHECK(bytes <= 65535);
            records += count;
        }
        // Items together must account for all the object's records, so none is left without an
        // owner.
        KES_FUZZ_CHECK(records == object4->GetRecordCount());
        // Views run for the first four items at most, which bounds the time spent on long lists.
        for (int item = 0; item < object4->GetItemCount() && item < 4; ++item) {
            KesFuzzCountingEdit edit;
            object4->Write(&edit, item);
            KesFuzzCheckedGrid grid;
            object4->WriteGrid(&grid, item);
        }
    }
}
