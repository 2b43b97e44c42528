// Catalog files of any bytes through both loaders: the record-file loader, which reads the first
// header to choose generation 5, 4 or 3, and the text loader, which chooses generation 5 or 4 by
// the second line's format tag. What loads holds objects of generation 4 or 5 only (generation 3
// is read into generation-4 objects). Saved again as a record file and as a text file over an old
// file: a save either succeeds or leaves the old file as it was.
#include <string>

#include "data/CatalogFiles.h"
#include "data/KesObjList.h"
#include "data/KesmoObject.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"

namespace catalog_files {

namespace {
constexpr unsigned kSaveAgain = 1;
const char kOldFile[] = "the old file";

void CheckGenerations(CObList* list)
{
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* object = dynamic_cast<CKesmoObject*>(list->GetNext(pos));
        KES_FUZZ_CHECK(object != nullptr);
        const short generation = object->GetObjectVersion();
        KES_FUZZ_CHECK(generation == 4 || generation == 5);
    }
}

void SaveOverOldFile(CObList* list, bool text)
{
    const CString path = KesFuzzSession::ScratchPath(text ? "saved.cat" : "saved.kes");
    KES_FUZZ_CHECK(KesFuzzWriteFile(path, kOldFile, sizeof kOldFile - 1));
    const int saved = text ? SaveKesmoTextFile(path, list) : SaveKesmoBinaryFile(path, list);
    KES_FUZZ_CHECK(saved == 0 || saved == 1);
    if (saved == 0)
        KES_FUZZ_CHECK(KesFuzzFileBytes(path) == kOldFile);
}

void LoadAndSave(CObList* list, unsigned plan)
{
    if (!list)
        return;
    CheckGenerations(list);
    if (plan & kSaveAgain) {
        SaveOverOldFile(list, false);
        SaveOverOldFile(list, true);
    }
    DestroyKesObjList(list);
}
} // namespace

KES_FUZZ_TARGET(CatalogFiles)
{
    KesFuzzSession session;
    KesFuzzInput input(data, size);
    const unsigned plan = input.Byte();
    const std::string content = input.Rest();

    const CString path = KesFuzzSession::ScratchPath("catalog");
    KES_FUZZ_CHECK(KesFuzzWriteFile(path, content.data(), content.size()));
    LoadAndSave(LoadKesmoBinaryFile(path), plan);
    LoadAndSave(LoadKesmoTextFile(path), plan);
    return 0;
}

}  // namespace catalog_files
