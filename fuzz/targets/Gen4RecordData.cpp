// Generation-4 record files through the generation-4 reader: header after header with the value and
// text classes, the size limits of one item, the end record. A file that loads gives objects that
// pass the generation-4 checks (fuzz/support/Gen4Checks.h) and, converted to generation 5 and back,
// each converted list passes its generation's checks; saved as a record file, the list loads again
// and saves to the same bytes; saved as a text file, it is written or refused with one message (data
// a text file cannot give back), and whatever loads from it passes the checks too.
#include <string>

#include "common/files/KesmoBinaryFile.h"
#include "common/files/KesmoTextFile.h"
#include "data/KesObjList.h"
#include "data/gen4/KesmoObject4.h"
#include "fuzz/support/ConversionChecks.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"
#include "fuzz/support/Gen4Checks.h"

namespace gen4_record_data {

namespace {
constexpr unsigned kSaveRecords = 1;
constexpr unsigned kSaveText = 2;

CObList* LoadRecords(const CString& path)
{
    CKesmoBinaryFile file;
    if (!file.Open(path, CFile::modeRead))
        return nullptr;
    BYTE header[48];
    int length = 0;
    if (!CKesmoObject4::ReadKesmoHeader(&file, header, length))
        return nullptr;
    return CKesmoObject4::LoadKesmoBinaryFile(&file, header, length);
}

bool SaveRecords(const CString& path, CObList* list)
{
    CKesmoBinaryFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite))
        return false;
    const int saved = CKesmoObject4::SaveKesmoBinaryFile(&file, list, 0);
    file.Close();
    return saved == 1;
}
} // namespace

KES_FUZZ_TARGET(Gen4RecordData)
{
    KesFuzzSession session;
    KesFuzzInput input(data, size);
    const unsigned plan = input.Byte();
    const std::string content = input.Rest();

    const CString path = KesFuzzSession::ScratchPath("gen4.kes");
    KES_FUZZ_CHECK(KesFuzzWriteFile(path, content.data(), content.size()));
    CObList* list = LoadRecords(path);
    if (!list)
        return 0;
    KesFuzzCheckGen4Objects(list);
    KesFuzzCheckConversions(list);
    if (plan & kSaveRecords) {
        const CString saved = KesFuzzSession::ScratchPath("gen4-saved.kes");
        KES_FUZZ_CHECK(SaveRecords(saved, list));
        CObList* again = LoadRecords(saved);
        KES_FUZZ_CHECK(again != nullptr);
        KesFuzzCheckGen4Objects(again);
        const CString savedAgain = KesFuzzSession::ScratchPath("gen4-saved-again.kes");
        KES_FUZZ_CHECK(SaveRecords(savedAgain, again));
        KES_FUZZ_CHECK(KesFuzzFileBytes(savedAgain) == KesFuzzFileBytes(saved));
        DestroyKesObjList(again);
    }
    if (plan & kSaveText) {
        const CString saved = KesFuzzSession::ScratchPath("gen4-saved.txt");
        CKesmoTextFile file;
        KES_FUZZ_CHECK(file.Open(saved, CFile::modeCreate | CFile::modeWrite));
        // What a text file cannot give back is refused, saying why; a record file keeps it.
        const int messages = session.Ui().MessageCount();
        const int written = CKesmoObject4::SaveKesmoTextFile(&file, list, 0);
        KES_FUZZ_CHECK(written == 1 || session.Ui().MessageCount() == messages + 1);
        file.Close();
        CKesmoTextFile text;
        if (text.Open(saved, CFile::modeRead)) {
            BYTE header[48];
            if (CObList* fromText = CKesmoObject4::LoadKesmoTextFile(&text, header, 48)) {
                KesFuzzCheckGen4Objects(fromText);
                DestroyKesObjList(fromText);
            }
        }
    }
    DestroyKesObjList(list);
    return 0;
}

}  // namespace gen4_record_data
