// Items drawn from the readers of every generation (the record-file reader of generations 3, 4
// and 5, or the text-file reader of generations 4 and 5), saved as a record file and as a text file
// over an old file. Each save either reports success, with no message, and loads again item for
// item (every byte the format holds), or is refused with one message and leaves the old file as it
// was.
#include <string>

#include "common/Messages.h"
#include "data/CatalogFiles.h"
#include "data/CatalogReadBack.h"
#include "data/KesObjList.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"

namespace catalog_save_read_back {

namespace {
constexpr unsigned kDrawFromText = 1;
const char kOldFile[] = "the old file";

void SaveReadsBackOrIsRefused(KesFuzzSession& session, CObList* list, bool text)
{
    const CString path = KesFuzzSession::ScratchPath(text ? "saved.cat" : "saved.kes");
    KES_FUZZ_CHECK(KesFuzzWriteFile(path, kOldFile, sizeof kOldFile - 1));
    const int messages = session.Ui().MessageCount();
    const int saved = text ? SaveKesmoTextFile(path, list) : SaveKesmoBinaryFile(path, list);
    if (saved == 0) {
        KES_FUZZ_CHECK(session.Ui().MessageCount() == messages + 1);
        KES_FUZZ_CHECK(KesFuzzFileBytes(path) == kOldFile);
        return;
    }
    KES_FUZZ_CHECK(saved == 1);
    KES_FUZZ_CHECK(session.Ui().MessageCount() == messages);
    CObList* back = text ? LoadKesmoTextFile(path) : LoadKesmoBinaryFile(path);
    const bool empty = list->IsEmpty();
    KES_FUZZ_CHECK(back != nullptr || empty);
    if (!back)
        return;
    KES_FUZZ_CHECK(CatalogListDifference(list, back, text).IsEmpty());
    DestroyKesObjList(back);
}
} // namespace

KES_FUZZ_TARGET(CatalogSaveReadBack)
{
    KesFuzzSession session;
    KesFuzzInput input(data, size);
    const unsigned plan = input.Byte();
    const std::string content = input.Rest();

    const CString path = KesFuzzSession::ScratchPath("drawn");
    KES_FUZZ_CHECK(KesFuzzWriteFile(path, content.data(), content.size()));
    CObList* list = (plan & kDrawFromText) ? LoadKesmoTextFile(path) : LoadKesmoBinaryFile(path);
    if (!list)
        return 0;
    SaveReadsBackOrIsRefused(session, list, false);
    SaveReadsBackOrIsRefused(session, list, true);
    DestroyKesObjList(list);
    return 0;
}

}  // namespace catalog_save_read_back
