// Small storage images for the storage screens' tests: a formatted storage
// memory in an anonymous file, files and folders made through the file
// interface, 16-bit paths, and a storage file list filled as the browser
// fills it. The rig comes first, so its reset runs before the image mounts.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "calcsys/memory/FileInterface.h"
#include "calcsys/memory/StorageRecord.h"
#include "calcsys/memory/StorageVolume.h"
#include "platform/Endian.h"
#include "calcsys/shell/FileList.h"
#include "calcsys/shell/StoragePopups.h"
#include "tests/calcsys/memory/StorageTestImage.h"
#include "tests/support/ShellRig.h"

namespace storagetest {

using Path = std::vector<std::uint16_t>;

inline Path P16(const std::string& text)
{
    Path path(text.begin(), text.end());
    for (std::uint16_t& c : path)
        c &= 0xFF;
    path.push_back(0);
    return path;
}

inline std::string Text(const std::uint16_t* path)
{
    std::string text;
    for (; *path != 0; ++path)
        text += char(*path & 0xFF);
    return text;
}

inline std::string EntryName(const FileListState& list, int k)
{
    const char* name = FileEntryName(&list.entries[k]);
    return std::string(name, strnlen(name, kFileNameBytes));
}

inline std::vector<std::string> EntryNames(const FileListState& list)
{
    std::vector<std::string> names;
    for (int k = 0; k < list.count; ++k)
        names.push_back(EntryName(list, k));
    return names;
}

// Names straight in the records, as a foreign image may hold them.
inline int CraftedFile(std::uint32_t id, const std::vector<std::uint16_t>& name)
{
    std::uint8_t record[32];
    std::memset(record, 0xFF, 32);
    StoreBE32(record, kFsFileKind + id);
    for (std::size_t i = 0; i < name.size() && i < 12; ++i)
        StoreBE16(record + FS_NAME_TEXT + 2 * i, name[i]);
    const std::uint32_t index = FsRecordCount;
    int code = FsPlacementCheck(FS_CLASS_OTHER, 16);
    if (code == 0)
        code = FsAppendRecord(record);
    return code == 0 ? FragmentsCreate(index, kFsFileKind + id, FS_CLASS_OTHER, 16) : code;
}

// For its life, deleting the storage entry whose path ends in `name` is
// refused as protected (-14), as the storage memory itself never answers;
// every other entry is deleted.
class ProtectedEntry {
public:
    explicit ProtectedEntry(const std::string& name) : m_previous(SetEntryDeleter(&Delete)) { s_name = name; }
    ~ProtectedEntry() { SetEntryDeleter(m_previous); }
    ProtectedEntry(const ProtectedEntry&) = delete;
    ProtectedEntry& operator=(const ProtectedEntry&) = delete;

private:
    static int Delete(const std::uint16_t* path)
    {
        const std::string text = Text(path);
        const bool named =
            text.size() >= s_name.size() && text.compare(text.size() - s_name.size(), s_name.size(), s_name) == 0;
        return named ? -14 : FileDelete(path);
    }
    static inline std::string s_name;
    EntryDeleter m_previous;
};

class StorageShellTest : public ::testing::Test {
protected:
    // Formats once per test program; later tests mount a copy of that image.
    void SetUp() override
    {
        static std::vector<std::uint8_t> formatted;
        if (formatted.empty()) {
            ASSERT_EQ(FsFormatDevice(Fls0(), 2), 0);
            formatted = image.Bytes();
        } else {
            image.SetBytes(formatted);
        }
        ASSERT_EQ(FsMount(), 0);
    }
    void TearDown() override { FileListFree(&list); }

    // A file of the given bytes (the folder must exist).
    static void WriteFile(const std::string& rest, const std::vector<std::uint8_t>& data)
    {
        const Path path = Fls(rest);
        const std::int32_t size = std::int32_t(data.size());
        ASSERT_EQ(FileCreate(path.data(), FS_CREATE_FILE, &size), 0) << rest;
        if (size == 0)
            return;
        const std::int32_t file = FileOpen(path.data());
        ASSERT_GE(file, 0) << rest;
        EXPECT_EQ(FileWrite(file, data.data(), size), size);
        FileClose(file);
    }
    static void WriteFile(const std::string& rest, const std::string& text)
    {
        WriteFile(rest, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    static void MakeFolder(const std::string& name)
    {
        ASSERT_EQ(FileCreate(Fls(name).data(), FS_CREATE_FOLDER, nullptr), 0) << name;
    }
    // The file's bytes; empty when it cannot be opened.
    static std::string ReadFile(const std::string& rest)
    {
        const Path path = Fls(rest);
        const std::int32_t file = FileOpen(path.data());
        if (file < 0)
            return {};
        std::string data(std::size_t(FileSize(file)), '\0');
        if (!data.empty() && FileRead(file, data.data(), std::int32_t(data.size()), 0) != std::int32_t(data.size()))
            data = "<short>";
        FileClose(file);
        return data;
    }
    static bool Exists(const std::string& rest)
    {
        FsEntryInfo info{};
        return FileGetInfo(Fls(rest).data(), &info) == 0;
    }

    // The list of a folder ("" the root) as the browser fills it.
    void Fill(std::uint8_t device = FILE_LIST_STORAGE, const std::string& folder = "")
    {
        ASSERT_GT(FileListReset(&list, device), 0);
        folder.copy(list.folder, sizeof list.folder);
        Path path(kFilePathChars, 0);
        FileListDevicePath(device, path.data());
        std::string pattern = Text(path.data()) + (folder.empty() ? "" : folder + "\\") + "*.*";
        FileListFill(P16(pattern).data(), &list, 0);
    }

    ShellRig rig;
    StorageTestImage image;
    FileListState list{};
};

} // namespace storagetest
