// Storage-memory images: a formatted image holding files, a folder and
// deleted files, with the input's changes written over it (32-bit values at
// any storage offset) and possibly cut short, is opened as an image file is:
// mounted and checked. A refused image is left as it was; an image that
// passes is optimised. Nothing is written outside the storage memory.
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "calcsys/memory/StorageDevice.h"
#include "calcsys/memory/StorageOptimize.h"
#include "calcsys/memory/StorageRecord.h"
#include "calcsys/memory/StorageVolume.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"
#include "platform/Endian.h"

namespace {
using Image = std::vector<std::uint8_t>;

int ImageFile()
{
    static const int fd = memfd_create("storage-fuzz", 0);
    return fd;
}

Image FileBytes()
{
    Image bytes(std::size_t(lseek(ImageFile(), 0, SEEK_END)));
    if (!bytes.empty() && pread(ImageFile(), bytes.data(), bytes.size(), 0) != ssize_t(bytes.size()))
        bytes.clear();
    return bytes;
}

void SetFileBytes(const Image& bytes)
{
    KES_FUZZ_CHECK(ftruncate(ImageFile(), 0) == 0);
    KES_FUZZ_CHECK(pwrite(ImageFile(), bytes.data(), bytes.size(), 0) == ssize_t(bytes.size()));
}

void AddFile(std::uint32_t id, int fileClass, std::uint32_t size)
{
    std::uint8_t record[32];
    std::memset(record, 0xFF, 32);
    StoreBE32(record, kFsFileKind + id);
    StoreBE16(record + 8, std::uint16_t('A' + id));
    const std::uint32_t index = FsRecordCount;
    KES_FUZZ_CHECK(FsPlacementCheck(fileClass, size) == 0 && FsAppendRecord(record) == 0);
    KES_FUZZ_CHECK(FragmentsCreate(index, kFsFileKind + id, fileClass, size) == 0);
}

void DeleteRecord(std::uint32_t index)
{
    std::uint8_t raw[32];
    KES_FUZZ_CHECK(FsReadRecord(index, raw) == 0);
    KES_FUZZ_CHECK(FsWriteRecordField(index, 0, LoadBE32(raw) & kFsKindMask, 4) == 0);
}

// Records: 25 file A (26, 27 its fragments, deleted with it), 28 file B
// (class 2; 29), 30 file C (31, 32), 33 file D (class 4; 34), 35 file E (36,
// deleted), 37 a folder.
const Image& BaseImage()
{
    static const Image base = [] {
        FlashSetImageDescriptor(ImageFile());
        KES_FUZZ_CHECK(ftruncate(ImageFile(), 0) == 0);
        const std::uint16_t device[] = {'f', 'l', 's', '0', 0};
        KES_FUZZ_CHECK(FsFormatDevice(device, 2) == 0);
        AddFile(1, FS_CLASS_OTHER, 0x12000);
        AddFile(2, FS_CLASS_ADDIN, 0x3000);
        AddFile(3, FS_CLASS_OTHER, 0x14000);
        AddFile(4, FS_CLASS_LANGUAGE, 0x8000);
        AddFile(5, FS_CLASS_OTHER, 0x500);
        std::uint8_t folder[32];
        std::memset(folder, 0xFF, 32);
        StoreBE32(folder, kFsFolderKind + 1);
        KES_FUZZ_CHECK(FsAppendRecord(folder) == 0);
        for (std::uint32_t index : {25u, 26u, 27u, 35u, 36u})
            DeleteRecord(index);
        KES_FUZZ_CHECK(FsCheck() == 0);
        return FileBytes();
    }();
    return base;
}
} // namespace

KES_FUZZ_TARGET(StorageImage)
{
    KesFuzzSession session;
    const Image& base = BaseImage();
    KesFuzzInput input(data, size);
    Image candidate = base;
    const std::uint8_t mode = input.Byte();
    std::size_t length = candidate.size();
    if (mode & 1)
        length = kStorageStart + std::size_t(input.Word()) * 64;
    while (!input.Empty()) {
        std::uint32_t offset = input.Byte();
        offset |= std::uint32_t(input.Word()) << 8;
        offset %= kStorageEnd - kStorageStart - 3;
        std::uint8_t value[4];
        StoreBE32(value, input.Dword());
        std::memcpy(candidate.data() + kStorageStart + offset, value, 4);
    }
    if (length < candidate.size())
        candidate.resize(length);

    FlashSetImageDescriptor(ImageFile());
    SetFileBytes(candidate);
    FsMount();
    if (FsCheck() != 0) {
        KES_FUZZ_CHECK(FileBytes() == candidate);
        FlashSetImageDescriptor(-1);
        return 0;
    }
    const int result = FsOptimizeAll();
    KES_FUZZ_CHECK(result <= 0);
    KES_FUZZ_CHECK(lseek(ImageFile(), 0, SEEK_END) <= off_t(kStorageEnd));
    KES_FUZZ_CHECK(FsRecordCount <= kFsMaxRecords);
    FlashSetImageDescriptor(-1);
    return 0;
}
