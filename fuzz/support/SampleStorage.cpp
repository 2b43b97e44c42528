/*
 * Builds a small storage volume through the file system's own calls, and separately overwrites
 * words of an image from fuzz input. The volume is formatted first, then each file gets its record
 * followed by its fragments, and a folder record comes last. Record indexes depend on that order.
 */
#include "fuzz/support/SampleStorage.h"

#include <cstring>

#include "calcsys/memory/StorageDevice.h"
#include "calcsys/memory/StorageRecord.h"
#include "calcsys/memory/StorageVolume.h"
#include "fuzz/support/FuzzCheck.h"
#include "platform/Endian.h"

namespace sample_storage {

std::uint32_t AppendFile(std::uint32_t id, int fileClass, std::uint32_t size)
{
    std::uint8_t record[32];
    std::memset(record, 0xFF, 32);
    StoreBE32(record, kFsFileKind + id);
    StoreBE16(record + 8, std::uint16_t('A' + id));
    // Taken before the append, when the count is still the index the new record will get.
    const std::uint32_t index = FsRecordCount;
    KES_FUZZ_CHECK(FsPlacementCheck(fileClass, size) == 0 && FsAppendRecord(record) == 0);
    KES_FUZZ_CHECK(FragmentsCreate(index, kFsFileKind + id, fileClass, size) == 0);
    return index;
}

void DeleteRecord(std::uint32_t index)
{
    std::uint8_t raw[32];
    KES_FUZZ_CHECK(FsReadRecord(index, raw) == 0);
    // Keeps only the kind bits of the first four bytes, so the file's id is cleared while the rest
    // of the record stays.
    KES_FUZZ_CHECK(FsWriteRecordField(index, 0, LoadBE32(raw) & kFsKindMask, 4) == 0);
}

void FormatWithFilesAToE(void (*filled)(std::uint32_t index, std::uint32_t id))
{
    const std::uint16_t device[] = {'f', 'l', 's', '0', 0};
    KES_FUZZ_CHECK(FsFormatDevice(device, 2) == 0);
    const struct {
        int fileClass;
        std::uint32_t size;
    } files[] = {{FS_CLASS_OTHER, 0x12000}, {FS_CLASS_ADDIN, 0x3000}, {FS_CLASS_OTHER, 0x14000},
                 {FS_CLASS_LANGUAGE, 0x8000}, {FS_CLASS_OTHER, 0x500}};
    std::uint32_t id = 1;
    for (const auto& file : files) {
        const std::uint32_t index = AppendFile(id, file.fileClass, file.size);
        if (filled)
            filled(index, id);
        ++id;
    }
    std::uint8_t folder[32];
    std::memset(folder, 0xFF, 32);
    StoreBE32(folder, kFsFolderKind + 1);
    StoreBE16(folder + 8, 'F');
    KES_FUZZ_CHECK(FsAppendRecord(folder) == 0);
}

void OverwriteWordsFromInput(KesFuzzInput& input, std::vector<std::uint8_t>& image)
{
    while (!input.Empty()) {
        std::uint32_t offset = input.Byte();
        offset |= std::uint32_t(input.Word()) << 8;
        // The image must hold at least 4 bytes. With 100 bytes the offset is 0 to 96, so the last
        // possible write covers bytes 96 to 99.
        offset %= std::uint32_t(image.size() - 3);
        std::uint8_t value[4];
        StoreBE32(value, input.Dword());
        std::memcpy(image.data() + offset, value, 4);
    }
}

} // namespace sample_storage
