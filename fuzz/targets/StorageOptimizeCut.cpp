// Storage-memory optimisation cut by a power loss: a formatted image holding
// files, a folder and deleted files, with the input's changes written over it
// (32-bit values at any storage offset), is optimised once whole and once with
// the power lost after the input's count of writes. An image the check refuses
// is not optimised. A run that succeeds leaves an image the check passes with
// every file reading as before. After the cut the image passes the check with
// every file reading as before, or the check refuses it; and when the whole
// run succeeded, the next optimisation finishes with every file as before.
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <vector>

#include "calcsys/memory/StorageDevice.h"
#include "calcsys/memory/StorageOptimize.h"
#include "calcsys/memory/StorageRecord.h"
#include "calcsys/memory/StorageVolume.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"
#include "fuzz/support/SampleStorage.h"
#include "platform/Endian.h"

namespace storage_optimize_cut {

namespace {
using Image = std::vector<std::uint8_t>;
// The live files by file record word (a word may repeat in a changed image), each with its data,
// or empty when it does not read whole.
using Files = std::multimap<std::uint32_t, Image>;

constexpr std::size_t kRegionSize = kStorageEnd - kStorageStart;

int ImageFile()
{
    static const int fd = memfd_create("storage-cut-fuzz", 0);
    return fd;
}

void SetRegion(const Image& region)
{
    KES_FUZZ_CHECK(ftruncate(ImageFile(), off_t(kStorageEnd)) == 0);
    KES_FUZZ_CHECK(pwrite(ImageFile(), region.data(), kRegionSize, kStorageStart) == ssize_t(kRegionSize));
    FsMount();
}

// Fills file `id`'s fragments with a pattern of its own.
void FillFile(std::uint32_t index, std::uint32_t id)
{
    std::vector<FsFragmentPlace> places;
    KES_FUZZ_CHECK(FsFileFragments(index, &places) == 0);
    std::uint32_t written = 0;
    for (const FsFragmentPlace& place : places) {
        Image data(place.length);
        for (std::uint32_t j = 0; j < place.length; ++j)
            data[j] = std::uint8_t((id * 31 + written + j) * 7);
        KES_FUZZ_CHECK(FlashImageWrite(FsPlaceAddress(place), data.data(), place.length) == std::int32_t(place.length));
        written += place.length;
    }
}

// Records: 25 file A (26, 27 its fragments), 28 file B (class 2; 29), 30 file C
// (31, 32), 33 file D (class 4; 34), 35 file E (36), 37 a folder, 38 file F
// (39 on); A and E deleted.
const Image& BaseRegion()
{
    static const Image base = [] {
        FlashSetImageDescriptor(ImageFile());
        KES_FUZZ_CHECK(ftruncate(ImageFile(), 0) == 0);
        sample_storage::FormatWithFilesAToE(FillFile);
        FillFile(sample_storage::AppendFile(6, FS_CLASS_OTHER, 0xAF6D), 6);
        for (std::uint32_t index : {25u, 26u, 27u, 35u, 36u})
            sample_storage::DeleteRecord(index);
        KES_FUZZ_CHECK(FsCheck() == 0);
        Image region(kRegionSize);
        KES_FUZZ_CHECK(pread(ImageFile(), region.data(), kRegionSize, kStorageStart) == ssize_t(kRegionSize));
        return region;
    }();
    return base;
}

Image ReadFile(std::uint32_t index)
{
    std::vector<FsFragmentPlace> places;
    if (FsFileFragments(index, &places) != 0)
        return {};
    Image data;
    for (const FsFragmentPlace& place : places) {
        const std::int32_t address = FsPlaceAddress(place);
        Image piece(place.length);
        if (address < 0 || FlashImageRead(address, piece.data(), place.length) != std::int32_t(place.length))
            return {};
        data.insert(data.end(), piece.begin(), piece.end());
    }
    return data;
}

Files LiveFiles()
{
    Files files;
    for (std::uint32_t index = kStorageSectorCount; index < FsRecordCount; ++index) {
        std::uint8_t raw[32];
        if (FsReadRecord(index, raw) != 0)
            break;
        const std::uint32_t word0 = LoadBE32(raw);
        if ((word0 & kFsKindMask) == kFsFileKind && (word0 & 0xFFFF) != 0)
            files.emplace(word0, ReadFile(index));
    }
    return files;
}

// An optimisation with the power lost after `cut` writes (negative: never); its result.
int Optimise(long cut)
{
    FlashCutPowerAfter(cut);
    const int result = FsOptimizeAll();
    FlashCutPowerAfter(-1);
    FsMount();
    return result;
}

// Every file that read whole before reads the same now.
bool FilesKept(const Files& before)
{
    const Files now = LiveFiles();
    for (const auto& [word0, data] : before) {
        if (data.empty())
            continue;
        bool kept = false;
        const auto [from, to] = now.equal_range(word0);
        for (auto at = from; at != to && !kept; ++at)
            kept = at->second == data;
        if (!kept)
            return false;
    }
    return true;
}

// A run that succeeded left an image the check passes, every file as before.
void CheckSuccess(int result, const Files& files)
{
    if (result != 0)
        return;
    KES_FUZZ_CHECK(FsCheck() == 0);
    KES_FUZZ_CHECK(FilesKept(files));
}

} // namespace

KES_FUZZ_TARGET(StorageOptimizeCut)
{
    KesFuzzSession session;
    const Image& base = BaseRegion();
    KesFuzzInput input(data, size);
    static Image candidate(kRegionSize);
    std::memcpy(candidate.data(), base.data(), kRegionSize);
    const long cut = input.Word();
    sample_storage::OverwriteWordsFromInput(input, candidate);

    FlashSetImageDescriptor(ImageFile());
    SetRegion(candidate);
    if (FsCheck() != 0) {
        FlashSetImageDescriptor(-1);
        return 0;
    }
    const Files files = LiveFiles();
    const int whole = Optimise(-1);
    CheckSuccess(whole, files);

    SetRegion(candidate);
    const int first = Optimise(cut);
    CheckSuccess(first, files);
    if (FsCheck() == 0)
        KES_FUZZ_CHECK(FilesKept(files));
    if (whole == 0) {
        const int next = Optimise(-1);
        KES_FUZZ_CHECK(next == 0);
        CheckSuccess(next, files);
    }
    FlashSetImageDescriptor(-1);
    return 0;
}

}  // namespace storage_optimize_cut
