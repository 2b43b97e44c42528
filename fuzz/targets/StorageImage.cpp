// Storage-memory images: a formatted image holding files, a folder and
// deleted files, with the input's changes written over it (32-bit values at
// any storage offset) and possibly cut short, is opened as an image file is:
// mounted and checked. A refused image is left as it was; an image that
// passes is listed and every file in it read through the file operations,
// then optimised, and the files that read whole before read the same after.
// Every folder of a listed image is also filled into a file list as the
// storage browser fills it, and every entry's path is built and opened.
// Nothing is written outside the storage memory, so only the storage region
// of the image file is written and compared for each input.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "calcsys/memory/FileInterface.h"
#include "calcsys/memory/StorageDevice.h"
#include "calcsys/memory/StorageFiles.h"
#include "calcsys/memory/StorageOptimize.h"
#include "calcsys/memory/StorageRecord.h"
#include "calcsys/memory/StorageVolume.h"
#include "calcsys/shell/FileList.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"
#include "fuzz/support/SampleStorage.h"

namespace storage_image {

namespace {
using Image = std::vector<std::uint8_t>;

// A storage path of 16-bit name units, as the listing gives them (a name may hold any unit).
using Units = std::u16string;

Units UnitsOf(const std::string& text)
{
    return Units(text.begin(), text.end());
}

std::vector<std::uint16_t> Path(const Units& rest)
{
    const Units text = UnitsOf("\\\\fls0\\") + rest;
    std::vector<std::uint16_t> path(text.begin(), text.end());
    path.push_back(0);
    return path;
}

std::vector<std::uint16_t> Path(const std::string& rest)
{
    return Path(UnitsOf(rest));
}

int ImageFile()
{
    static const int fd = memfd_create("storage-fuzz", 0);
    return fd;
}

// The storage region of the image: the writes below it are refused (FlashImageWrite), so only
// this part of the file is written and compared for each input.
constexpr std::size_t kRegionSize = kStorageEnd - kStorageStart;

Image FileBytes()
{
    Image bytes(std::size_t(lseek(ImageFile(), 0, SEEK_END)));
    if (!bytes.empty() && pread(ImageFile(), bytes.data(), bytes.size(), 0) != ssize_t(bytes.size()))
        bytes.clear();
    return bytes;
}

// The file's storage region set to the first `length` bytes of `region`, the file ending there.
void SetRegion(const Image& region, std::size_t length)
{
    KES_FUZZ_CHECK(ftruncate(ImageFile(), off_t(kStorageStart + length)) == 0);
    KES_FUZZ_CHECK(pwrite(ImageFile(), region.data(), length, kStorageStart) == ssize_t(length));
}

// Whether the file still ends after `length` bytes of storage region that equal `region`'s.
bool RegionIs(const Image& region, std::size_t length)
{
    static Image back(kRegionSize);
    return lseek(ImageFile(), 0, SEEK_END) == off_t(kStorageStart + length) &&
           pread(ImageFile(), back.data(), length, kStorageStart) == ssize_t(length) &&
           std::memcmp(back.data(), region.data(), length) == 0;
}

// Records: 25 file A (26, 27 its fragments, deleted with it), 28 file B
// (class 2; 29), 30 file C (31, 32), 33 file D (class 4; 34), 35 file E (36,
// deleted), 37 a folder, 38 a file in it (39), 40 file C renamed (30 deleted).
// The storage region of that image (the file below it never changes).
const Image& BaseRegion()
{
    static const Image base = [] {
        FlashSetImageDescriptor(ImageFile());
        KES_FUZZ_CHECK(ftruncate(ImageFile(), 0) == 0);
        sample_storage::FormatWithFilesAToE(nullptr);
        for (std::uint32_t index : {25u, 26u, 27u, 35u, 36u})
            sample_storage::DeleteRecord(index);
        KES_FUZZ_CHECK(FsCreate(Path("F\\G.txt").data(), FS_CREATE_FILE, 0x100) == 0);
        KES_FUZZ_CHECK(FsRename(Path("D").data(), Path("R").data()) == 0);
        KES_FUZZ_CHECK(FsCheck() == 0);
        const Image whole = FileBytes();
        KES_FUZZ_CHECK(whole.size() == kStorageEnd);
        return Image(whole.begin() + kStorageStart, whole.end());
    }();
    return base;
}
// The files of the image as the file operations list and read them.
struct ListedFile {
    Units path;
    bool whole;
    Image data;
};

void ReadFile(const std::vector<std::uint16_t>& path, std::uint32_t size, ListedFile* file)
{
    const int slot = FsOpenPath(path.data());
    file->whole = false;
    if (slot < 0)
        return;
    const std::int32_t stored = FsSizeOfSlot(slot);
    KES_FUZZ_CHECK(stored < 0 || std::uint32_t(stored) == size);
    file->data.assign(size <= 0x180000 ? size : 0, 0);
    std::uint32_t done = 0;
    while (done < file->data.size()) {
        const std::uint32_t chunk = std::uint32_t(file->data.size()) - done < 0x4000 ? std::uint32_t(file->data.size()) - done : 0x4000;
        const std::int32_t got = FsRead(slot, file->data.data() + done, std::int32_t(chunk), std::int32_t(done));
        KES_FUZZ_CHECK(got <= std::int32_t(chunk));
        if (got <= 0)
            break;
        done += std::uint32_t(got);
    }
    file->whole = done == file->data.size() && size <= 0x180000;
    KES_FUZZ_CHECK(SlotRelease(slot) == 0);
}

std::vector<ListedFile> ListAndRead()
{
    std::vector<ListedFile> files;
    std::vector<Units> folders{Units()};
    for (std::size_t f = 0; f < folders.size(); ++f) {
        const Units folder = folders[f];
        int search = -1;
        std::uint16_t name[13];
        FsEntryInfo info;
        int code = SearchFirst(Path(folder + u"*").data(), &search, name, &info);
        for (int entries = 0; code == 0; code = SearchNext(search, name, &info)) {
            KES_FUZZ_CHECK(++entries <= int(kFsMaxRecords));
            // The name's units as listed: the path opens the entry listed, whatever units it holds.
            Units text;
            for (int i = 0; i < 12 && name[i] != 0; ++i)
                text += char16_t(name[i]);
            if (info.fileClass == FS_CLASS_FOLDER) {
                if (folder.empty())
                    folders.push_back(text + u"\\");
                continue;
            }
            ListedFile file{folder + text, false, {}};
            ReadFile(Path(file.path), info.dataSize, &file);
            files.push_back(file);
        }
        if (search >= 0)
            KES_FUZZ_CHECK(SearchClose(search) == 0);
    }
    // Every slot and search was given back.
    for (int slot = 0; slot < kFsSlotCount; ++slot)
        KES_FUZZ_CHECK(FsOpenSlots[slot].state == 0xFF);
    return files;
}

// A file list of one folder (empty: the root): folders first and only at
// the root, at most the capacity, and every entry's path a storage path
// that can be opened or not without harm. The root's folders are returned.
std::vector<std::string> FillList(const std::string& folder)
{
    FileListState list{};
    FileListInit(&list, FILE_LIST_STORAGE);
    const int capacity = FileListReset(&list, FILE_LIST_STORAGE);
    KES_FUZZ_CHECK(capacity > 0);
    std::memcpy(list.folder, folder.data(), std::min<std::size_t>(folder.size(), sizeof list.folder));
    FileListFill(Path(folder.empty() ? "*.*" : folder + "\\*.*").data(), &list, 0);
    KES_FUZZ_CHECK(list.count <= capacity);
    std::vector<std::string> folders;
    bool filesBegun = false;
    for (int k = 0; k < list.count; ++k) {
        const bool isFolder = PackedIndexGet(list.entries[k].index, PACKED_FOLDER) != 0;
        KES_FUZZ_CHECK(!isFolder || (folder.empty() && !filesBegun));
        filesBegun = filesBegun || !isFolder;
        std::uint16_t path[kFilePathChars];
        FileEntryPath(&list, k, path);
        KES_FUZZ_CHECK(FsClassifyPath(path) == FS_DEVICE_STORAGE && path[kFilePathChars - 1] == 0);
        const std::int32_t file = FileOpen(path);
        if (file >= 0)
            FileClose(file);
        if (isFolder)
            folders.emplace_back(FileEntryName(&list.entries[k]), strnlen(FileEntryName(&list.entries[k]), kFileNameBytes));
    }
    FileListFree(&list);
    return folders;
}

void FillEveryList()
{
    for (const std::string& folder : FillList(""))
        FillList(folder);
}

} // namespace

KES_FUZZ_TARGET(StorageImage)
{
    KesFuzzSession session;
    const Image& base = BaseRegion();
    KesFuzzInput input(data, size);
    // The candidate region, kept between inputs: only the storage region is copied and written.
    static Image candidate(kRegionSize);
    std::memcpy(candidate.data(), base.data(), kRegionSize);
    const std::uint8_t mode = input.Byte();
    std::size_t length = kRegionSize;
    if (mode & 1)
        length = std::min(kRegionSize, std::size_t(input.Word()) * 64);
    sample_storage::OverwriteWordsFromInput(input, candidate);

    FlashSetImageDescriptor(ImageFile());
    SetRegion(candidate, length);
    FsMount();
    if (FsCheck() != 0) {
        KES_FUZZ_CHECK(RegionIs(candidate, length));
        FlashSetImageDescriptor(-1);
        return 0;
    }
    const std::vector<ListedFile> before = ListAndRead();
    FillEveryList();
    const int result = FsOptimizeAll();
    KES_FUZZ_CHECK(result <= 0);
    if (result == 0 && FsCheck() == 0) {
        const std::vector<ListedFile> after = ListAndRead();
        for (const ListedFile& file : before) {
            if (!file.whole)
                continue;
            bool same = false;
            for (const ListedFile& kept : after)
                same = same || (kept.path == file.path && kept.whole && kept.data == file.data);
            KES_FUZZ_CHECK(same);
        }
    }
    KES_FUZZ_CHECK(lseek(ImageFile(), 0, SEEK_END) <= off_t(kStorageEnd));
    KES_FUZZ_CHECK(FsRecordCount <= kFsMaxRecords);
    FlashSetImageDescriptor(-1);
    return 0;
}

}  // namespace storage_image
