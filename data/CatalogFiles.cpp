#include "data/CatalogFiles.h"

#include <cstdint>
#include <functional>
#include <string>
#include <iterator>

#include "common/Messages.h"
#include "common/files/KesmoBinaryFile.h"
#include "common/files/KesmoTextFile.h"
#include "data/CatalogReadBack.h"
#include "data/KesDataStrings.h"
#include "data/KesObjList.h"
#include "data/KesmoObject.h"
#include "data/KesmoOlderObject.h"
#include "data/LinkOpen.h"
#include "data/RecordDataFrame.h"
#include "data/RecordFileMessages.h"
#include "data/gen3/KesmoObject3.h"
#include "data/gen4/Gen4Header.h"
#include "data/gen4/KesmoObject4.h"
#include "data/gen5/Gen5Header.h"
#include "data/gen5/KesmoObject5.h"
#include "platform/FileReplace.h"

namespace {
constexpr int kTypeBytes = 4;         // the first header bytes that tell the generation
constexpr int kGen3HeaderLength = 38;
constexpr int kLargestHeader = gen4::kHeaderLength;
static_assert(gen5::kHeaderLength <= kLargestHeader && kGen3HeaderLength <= kLargestHeader);

constexpr unsigned kReadMode = CFile::modeRead | CFile::shareDenyWrite;
constexpr unsigned kCreateMode = CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive;

// A catalog file written at a temporary path that reports its failures under the name the user
// chose.
template <class File>
class SavedAs : public File {
public:
    explicit SavedAs(const char* shownName) : m_shown(shownName) {}

    bool OpenAt(const char* temporaryPath)
    {
        if (!File::Open(temporaryPath, kCreateMode))
            return false;
        this->m_name = m_shown;
        return true;
    }

private:
    const char* m_shown;
};

// The one save step of every catalog file: writes the file through `write` (which gets the open
// file) beside the target, reads what was written back with the format's own loader and compares it
// item by item with the list (CatalogReadBackDifference), and only then puts it in the target's
// place. A file that would not give the list back is refused naming the item and why; the old file
// stays. The writer's own failures have shown their message (one that failed without saying why is
// said here); a target that cannot be written or a file that cannot be put in its place shows one
// here.
template <class File>
int SaveCatalogFile(const char* path, CObList* list, const CatalogFormat& format, const std::function<int(File*)>& write)
{
    bool writerFailed = false;
    const std::uint32_t shownBefore = MessagesShown();
    std::string cause;
    const auto writeFile = [&](const char* temporaryPath) {
        SavedAs<File> file(path);
        if (!file.OpenAt(temporaryPath))
            return false;
        if (!write(&file)) {
            writerFailed = true;
            return false;
        }
        file.Close();
        return true;
    };
    const auto readBack = [&](const char* writtenPath) {
        return std::string(CatalogReadBackDifference(list, format, writtenPath).GetString());
    };
    switch (SaveThroughReadBack(path, writeFile, readBack, cause)) {
    case FileReplaceResult::done:
        return 1;
    case FileReplaceResult::cannotOpen:
        ShowCatalogFileSaveFailed(CString(path ? path : ""), WhyFileCannotBeReplaced(path).c_str());
        return 0;
    case FileReplaceResult::notWritten:
        if (!cause.empty())
            ShowCatalogFileSaveFailed(CString(path), (cause + "; the file that was there is kept.").c_str());
        else if (!writerFailed || MessagesShown() == shownBefore)
            ShowCatalogFileSaveFailed(CString(path)); // closing, syncing or renaming, or a writer that said nothing
        return 0;
    }
    return 0;
}

// Why the list cannot go into one catalog file: an object of a generation other than the first
// object's, or of a generation that has no catalog file (each generation's writer takes its own
// objects only); empty when there is none.
CString ObjectOfAnotherGeneration(CObList* list)
{
    short generation = 0;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* object = dynamic_cast<CKesmoObject*>(list->GetNext(pos));
        if (!object)
            return "an entry of the list is no data item";
        const short own = object->GetObjectVersion();
        if (generation == 0)
            generation = own;
        if (own != generation || (own != 4 && own != 5)) {
            CString reason;
            if (own != 4 && own != 5)
                reason.Format("%s is an item of generation %d, which a catalog file cannot hold",
                              object->GetGroupName().GetString(), int(own));
            else
                reason.Format("%s is an item of generation %d, which a catalog file of generation %d cannot hold",
                              object->GetGroupName().GetString(), int(own), int(generation));
            return reason;
        }
    }
    return CString();
}

// Saves through SaveCatalogFile when every item can be read back; otherwise fails with the reason
// before anything is written, so the file that was there stays as it was.
template <class File>
int SaveNamedItems(const char* path, CObList* list, const CatalogFormat& format,
                   const std::function<int(File*)>& write)
{
    const CString otherKind = ObjectOfAnotherGeneration(list);
    if (!otherKind.IsEmpty()) {
        ShowCatalogFileSaveFailed(CString(path ? path : ""), otherKind.GetString());
        return 0;
    }
    if (!EveryItemHasHoldableName(list)) {
        ShowCatalogFileSaveFailed(CString(path ? path : ""), kUnnamedSavedText);
        return 0;
    }
    return SaveCatalogFile<File>(path, list, format, write);
}

// The generation of the list's first object (of a list that has one).
int FirstObjectVersion(CObList* list)
{
    auto* first = dynamic_cast<CKesmoObject*>(list->GetHead());
    return first ? first->GetObjectVersion() : 0;
}

// The objects a generation-3 file turned into, or null when an item among them has no name a
// catalog line can hold (a name field of fill only): the file is not opened, as a newer
// generation's file with such an item is not, since its other items would show and be saved
// without it.
CObList* WithEveryItemNamed(const char* path, CObList* list)
{
    if (!list || EveryItemHasHoldableName(list))
        return list;
    DestroyKesObjList(list);
    ShowRecordFileInvalid(CString(path), kUnnamedInFileText);
    return nullptr;
}
} // namespace

int ReadFileFirstHeader(CKesmoBinaryFile* file, BYTE* header, int& length)
{
    length = 0;
    if (!file || !header)
        return 0;
    BYTE mark = 0;
    if (!file->ReadBytes(&mark, 1))
        return 0;
    if (mark != ':') {
        // No record file at all.
        ShowCatalogFileOpenFailed(file->GetFilePath(), "It does not begin with a record: its first byte is not ':'.");
        return 0;
    }
    if (!file->ReadBytes(header, kTypeBytes))
        return 0;
    int generation = 0;
    int headerLength = 0;
    if (CKesmoObject5::GetKesmoObjectType(header)) {
        generation = 5;
        headerLength = gen5::kHeaderLength;
    } else if (CKesmoObject4::GetKesmoObjectType(header)) {
        generation = 4;
        headerLength = gen4::kHeaderLength;
    } else if (CKesmoObject3::GetKesmoObjectType(header)) {
        generation = 3;
        headerLength = kGen3HeaderLength;
    } else {
        ErrorMessage(IDS_DATA_ATTRIBUTION_ERROR);
        return 0;
    }
    if (!file->ReadHeaderRecord(header, headerLength, kTypeBytes))
        return 0;
    length = headerLength;
    return generation;
}

CObList* LoadKesmoBinaryFile(const char* path)
{
    CKesmoBinaryFile file;
    if (!path || !file.Open(path, kReadMode))
        return nullptr;
    BYTE header[kLargestHeader] = {};
    int length = 0;
    switch (ReadFileFirstHeader(&file, header, length)) {
    case 5: return CKesmoObject5::LoadKesmoBinaryFile(&file, header, length);
    case 4: return CKesmoObject4::LoadKesmoBinaryFile(&file, header, length);
    case 3: return WithEveryItemNamed(path, CKesmoObject3::LoadKesmoBinaryFile(&file, header, length));
    default: return nullptr;
    }
}

CObList* LoadKesmoTextFile(const char* path)
{
    CKesmoTextFile file;
    if (!path || !file.Open(path, kReadMode))
        return nullptr;
    // The writers put the "Format:" line second.
    CString line;
    if (!file.ReadLine(line) || !file.ReadLine(line))
        return nullptr;
    // A line that ends with a bare line feed ends the same way as one with CR LF.
    if (!line.IsEmpty() && line[line.GetLength() - 1] == '\n')
        line = line.Left(line.GetLength() - 1);
    CString name;
    CString tag;
    const int afterName = CKesmoTextFile::GetToken(line, 0, ":", name);
    if (afterName < 0 || CKesmoTextFile::GetToken(line, afterName, ":", tag) < 0) {
        // An empty file, or one that is no text data file at all: nothing was said yet.
        ShowCatalogFileOpenFailed(CString(path), "Its second line names no data format.");
        return nullptr;
    }
    if (!file.SetFirstLine())
        return nullptr;
    // Compared over the tag's own length, so the beginning of a generation-5 tag chooses it too.
    const bool gen5 = FindTagIndex(gen5::kTags, int(std::size(gen5::kTags)),
                                   reinterpret_cast<const BYTE*>(tag.GetString()), tag.GetLength()) != 0;
    BYTE header[kLargestHeader] = {};
    return gen5 ? CKesmoObject5::LoadKesmoTextFile(&file, header, 0)
                : CKesmoObject4::LoadKesmoTextFile(&file, header, 0);
}

int SaveKesmoBinaryFile(const char* path, CObList* list)
{
    if (!list)
        return 1;
    return SaveNamedItems<CKesmoBinaryFile>(path, list, {LoadKesmoBinaryFile, false}, [list](CKesmoBinaryFile* file) {
        if (list->IsEmpty())
            return 1; // an empty file
        return FirstObjectVersion(list) == 4 ? CKesmoObject4::SaveKesmoBinaryFile(file, list, 0)
                                             : CKesmoObject5::SaveKesmoBinaryFile(file, list, 0);
    });
}

int SaveKesmoTextFile(const char* path, CObList* list)
{
    if (!list)
        return 1;
    return SaveNamedItems<CKesmoTextFile>(path, list, {LoadKesmoTextFile, true}, [list](CKesmoTextFile* file) {
        if (list->IsEmpty())
            return 1;
        return FirstObjectVersion(list) == 4 ? CKesmoObject4::SaveKesmoTextFile(file, list, 0)
                                             : CKesmoObject5::SaveKesmoTextFile(file, list, 0);
    });
}
