// Items drawn from the image readers, saved over an old file and loaded again. After a one-byte plan:
// - main memory (plan bit 0 clear): the rest is a main-memory file, opened with the main-memory
//   loader; what it lists is saved as a main-memory file;
// - storage (plan bit 0 set): the rest is a run of PC files (a folder choice, a name, a size and
//   the bytes), each imported into a new storage image, which the import may refuse; the image's
//   entries are saved as a storage image.
// Each save either reports success, with no message, and loads again with every item as it was
// saved; or it is refused with one message and leaves the old file as it was.
#include <sys/stat.h>

#include <map>
#include <string>

#include "data/KesObjList.h"
#include "data/ObListEx.h"
#include "data/gen7/FlsImageFiles.h"
#include "data/gen7/Kes7Fls.h"
#include "data/gen7/McsImageFiles.h"
#include "data/gen7/McsImageReadBack.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"

namespace image_save_read_back {

namespace {
constexpr unsigned kStorage = 1;
const char kOldFile[] = "the old file";

// Saves with `save` over an old file: refused with one message and the old file kept, or saved
// without a message; true when saved.
template <class Save>
bool SavedOrRefused(KesFuzzSession& session, const CString& path, Save save)
{
    KES_FUZZ_CHECK(KesFuzzWriteFile(path, kOldFile, sizeof kOldFile - 1));
    const int messages = session.Ui().MessageCount();
    const int saved = save();
    if (saved == 0) {
        KES_FUZZ_CHECK(session.Ui().MessageCount() == messages + 1);
        KES_FUZZ_CHECK(KesFuzzFileBytes(path) == kOldFile);
        return false;
    }
    KES_FUZZ_CHECK(saved == 1);
    KES_FUZZ_CHECK(session.Ui().MessageCount() == messages);
    return true;
}

void MainMemory(KesFuzzSession& session, const std::string& content)
{
    const CString drawn = KesFuzzSession::ScratchPath("drawn.g1m");
    KES_FUZZ_CHECK(KesFuzzWriteFile(drawn, content.data(), content.size()));
    CObList* list = LoadKesmoMcsFile(drawn, nullptr);
    if (!list)
        return;
    const CString path = KesFuzzSession::ScratchPath("saved.g1m");
    if (SavedOrRefused(session, path, [&] { return SaveKesmoMcsFile(path, list); }) && !list->IsEmpty())
        KES_FUZZ_CHECK(McsImageReadBackDifference(list, path).empty());
    DestroyKesObjList(list);
}

// Every file of the entries with its data, "folder/name" or "name".
std::map<std::string, std::string> Files(CObList* list)
{
    std::map<std::string, std::string> files;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* entry = dynamic_cast<CKes7Fls*>(static_cast<CObject*>(list->GetNext(pos)));
        for (int i = 0; entry && i < entry->GetItemCount(); ++i) {
            int length = 0;
            BYTE* packet = entry->GetItem(i, length);
            const CString folder = CKes7Fls::PacketFolder(packet);
            int owned = 0, size = 0;
            BYTE* data = entry->GetRecord(i, size, &owned);
            files[std::string(folder.GetString()) + "/" + CKes7Fls::PacketFile(packet).GetString()] =
                data ? std::string(reinterpret_cast<char*>(data), std::size_t(size)) : std::string("<unread>");
            if (owned)
                CKesmoObject::FreeBuffer(data);
        }
    }
    return files;
}

void Storage(KesFuzzSession& session, KesFuzzInput& input)
{
    const CString image = KesFuzzSession::ScratchPath("drawn.g1s");
    ::unlink(image.GetString());
    CObListEx* list = NewKesmoFlsFile(image);
    KES_FUZZ_CHECK(list != nullptr);
    if (input.Flag())
        MakeKesmoFlashFolder(list, "F", nullptr);
    const CString pcFolder = KesFuzzSession::ScratchPath("pc");
    ::mkdir(pcFolder.GetString(), 0700);
    for (int files = 0; files < 4 && !input.Empty(); ++files) {
        const bool inFolder = input.Flag();
        std::string name = input.Run(14);
        for (char& c : name)
            if (c == '/' || c == '\0')
                c = '_';
        if (name.empty() || name == "." || name == "..")
            name = "f";
        const std::string data = input.Run(600);
        const CString pcPath = pcFolder + "/" + name.c_str();
        KES_FUZZ_CHECK(KesFuzzWriteFile(pcPath, data.data(), data.size()));
        CKesmoObject* folder = nullptr;
        for (POSITION pos = list->GetHeadPosition(); inFolder && pos;) {
            auto* entry = dynamic_cast<CKes7Fls*>(static_cast<CObject*>(list->GetNext(pos)));
            if (entry && entry->IsFolder() == 1)
                folder = entry;
        }
        LoadKesmoMcsIntoFls(pcPath, list, folder);
        ::unlink(pcPath.GetString());
    }
    const CString path = KesFuzzSession::ScratchPath("saved.g1s");
    if (SavedOrRefused(session, path, [&] { return SaveKesmoFlsFile(path, list); }) && !list->IsEmpty()) {
        CObListEx* back = LoadKesmoFlsFile(path, nullptr);
        KES_FUZZ_CHECK(back != nullptr);
        KES_FUZZ_CHECK(Files(back) == Files(list));
        DestroyKesObjList(back);
    }
    DestroyKesObjList(list);
}
} // namespace

KES_FUZZ_TARGET(ImageSaveReadBack)
{
    KesFuzzSession session;
    KesFuzzInput input(data, size);
    const unsigned plan = input.Byte();
    if (plan & kStorage)
        Storage(session, input);
    else
        MainMemory(session, input.Rest());
    return 0;
}

}  // namespace image_save_read_back
