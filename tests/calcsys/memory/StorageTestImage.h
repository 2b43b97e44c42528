// Storage-memory images for tests: an anonymous in-memory file published as
// the current image, and files created, read and deleted straight through
// the record layer (the file operations themselves are built elsewhere).
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "calcsys/memory/StorageDevice.h"
#include "calcsys/memory/StorageRecord.h"
#include "calcsys/memory/StorageVolume.h"
#include "platform/Endian.h"

class StorageTestImage {
public:
    StorageTestImage() : fd_(memfd_create("storage-image", 0)) { FlashSetImageDescriptor(fd_); }
    ~StorageTestImage()
    {
        FlashSetImageDescriptor(-1);
        close(fd_);
    }
    StorageTestImage(const StorageTestImage&) = delete;
    StorageTestImage& operator=(const StorageTestImage&) = delete;

    std::vector<std::uint8_t> Bytes() const
    {
        std::vector<std::uint8_t> bytes(std::size_t(lseek(fd_, 0, SEEK_END)));
        if (!bytes.empty() && pread(fd_, bytes.data(), bytes.size(), 0) != ssize_t(bytes.size()))
            bytes.clear();
        return bytes;
    }
    void SetBytes(const std::vector<std::uint8_t>& bytes)
    {
        if (ftruncate(fd_, 0) != 0 || pwrite(fd_, bytes.data(), bytes.size(), 0) != ssize_t(bytes.size()))
            bytes_written_ = false;
    }
    int Descriptor() const { return fd_; }

private:
    int fd_;
    bool bytes_written_ = true;
};

inline const std::uint16_t* Fls0()
{
    static const std::uint16_t name[] = {'f', 'l', 's', '0', 0};
    return name;
}

// A path on the storage device ("\\fls0\" and rest) as the file interface
// takes it, NUL-ended.
inline std::vector<std::uint16_t> Fls(const std::string& rest)
{
    const std::string path = "\\\\fls0\\" + rest;
    std::vector<std::uint16_t> out(path.begin(), path.end());
    out.push_back(0);
    return out;
}

inline std::uint64_t Fnv64(const std::vector<std::uint8_t>& data)
{
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (std::uint8_t b : data)
        h = (h ^ b) * 0x100000001B3ull;
    return h;
}

// Byte j of test file `id`.
inline std::uint8_t TestFileByte(std::uint32_t id, std::uint32_t j) { return std::uint8_t((id * 31 + j) * 7); }

inline std::vector<std::uint8_t> ReadRecordBytes(std::uint32_t index)
{
    std::vector<std::uint8_t> raw(32);
    FsReadRecord(index, raw.data());
    return raw;
}

// Creates file `id` in the root as the file system does: placement checked,
// file record, fragment records, data. Returns the file record's index or a
// negative code (nothing written then).
inline int CreateTestFile(std::uint32_t id, const std::string& name, int fileClass, std::uint32_t size)
{
    int code = FsPlacementCheck(fileClass, size);
    if (code != 0)
        return code;
    std::uint8_t record[32];
    std::memset(record, 0xFF, 32);
    StoreBE32(record, kFsFileKind + id);
    for (std::size_t i = 0; i < name.size() && i < 12; ++i)
        StoreBE16(record + 8 + 2 * i, std::uint16_t(name[i]));
    const std::uint32_t index = FsRecordCount;
    if ((code = FsAppendRecord(record)) != 0)
        return code;
    if ((code = FragmentsCreate(index, kFsFileKind + id, fileClass, size)) != 0)
        return code;
    std::uint32_t written = 0;
    for (std::uint32_t k = index + 1; written < size; ++k) {
        const auto raw = ReadRecordBytes(k);
        const std::uint32_t length = std::uint32_t(LoadBE16(&raw[FS_FRAG_LENGTH])) + 1;
        const std::uint32_t take = length < size - written ? length : size - written;
        std::vector<std::uint8_t> data(take);
        for (std::uint32_t j = 0; j < take; ++j)
            data[j] = TestFileByte(id, written + j);
        const std::int32_t address = PieceAddress(LoadBE16(&raw[FS_FRAG_SECTOR]), LoadBE16(&raw[FS_FRAG_OFFSET]));
        if (address < 0 || FlashImageWrite(address, data.data(), take) != std::int32_t(take))
            return -31;
        written += take;
    }
    return int(index);
}

// The data of the live file with word0 `fileWord0`, from its fragments
// wherever the file system reads them; empty when it is not found whole.
inline std::vector<std::uint8_t> ReadTestFile(std::uint32_t fileWord0)
{
    std::vector<std::uint8_t> data;
    for (std::uint32_t index = kStorageSectorCount; index < FsRecordCount; ++index) {
        if (LoadBE32(ReadRecordBytes(index).data()) != fileWord0)
            continue;
        std::vector<FsFragmentPlace> places;
        if (FsFileFragments(index, &places) != 0)
            return {};
        for (const FsFragmentPlace& place : places) {
            const std::int32_t address = FsPlaceAddress(place);
            std::vector<std::uint8_t> piece(place.length);
            if (address < 0 || FlashImageRead(address, piece.data(), place.length) != std::int32_t(place.length))
                return {};
            data.insert(data.end(), piece.begin(), piece.end());
        }
        return data;
    }
    return {};
}

inline std::vector<std::uint8_t> ExpectedTestFile(std::uint32_t id, std::uint32_t size, std::uint32_t stored)
{
    std::vector<std::uint8_t> data(stored, 0xFF);
    for (std::uint32_t j = 0; j < size; ++j)
        data[j] = TestFileByte(id, j);
    return data;
}

// Deletes a file as the file system does: its record and fragments keep
// their kind alone.
inline int DeleteTestFile(std::uint32_t fileIndex)
{
    const std::uint32_t word0 = LoadBE32(ReadRecordBytes(fileIndex).data());
    int code = FsWriteRecordField(fileIndex, 0, word0 & kFsKindMask, 4);
    for (std::uint32_t k = fileIndex + 1; code == 0 && k < FsRecordCount; ++k) {
        const auto raw = ReadRecordBytes(k);
        if ((LoadBE32(raw.data()) & kFsKindMask) != kFsFragmentKind || LoadBE32(&raw[FS_FRAG_OWNER]) != (word0 & 0x0FFFFFFF))
            break;
        code = FsWriteRecordField(k, 0, kFsFragmentKind, 4);
    }
    return code;
}
