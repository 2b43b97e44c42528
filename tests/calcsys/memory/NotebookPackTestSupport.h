// A fixture for notebook packing: fresh main memory with the packing buffer
// reserved, a formatted scratch storage memory, and helpers that build items,
// notebook documents and snapshots of everything a pack may change.
#pragma once

#include "McsMemoryTest.h"
#include "StorageTestImage.h"

#include "calcsys/documents/LineDocState.h"
#include "calcsys/documents/LineDocWork.h"
#include "calcsys/documents/LineRecordDocument.h"
#include "calcsys/memory/FileInterface.h"
#include "calcsys/memory/McsArena.h"
#include "calcsys/documents/NotebookPack.h"
#include "calcsys/memory/StorageVolume.h"
#include "calcsys/documents/WorkVarImage.h"
#include "platform/Endian.h"
#include "tests/support/LineDocumentBytes.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace notebooktest {

using Bytes = std::vector<std::uint8_t>;

// Widens each character to 16 bits and appends the closing zero, so `data()` can go straight to
// the file calls as a path. An empty text gives a single zero unit.
inline std::vector<std::uint16_t> Wide(const std::string& text)
{
    std::vector<std::uint16_t> out(text.begin(), text.end());
    out.push_back(0);
    return out;
}

// Byte i is seed + 7 * i, cut to 8 bits: `Pattern(4, 1)` gives 1, 8, 15, 22. As 7 is odd, the
// bytes repeat only after 256, so data shifted by less than that does not match itself.
inline Bytes Pattern(std::uint32_t size, std::uint8_t seed)
{
    Bytes out(size);
    for (std::uint32_t i = 0; i < size; ++i)
        out[i] = std::uint8_t(seed + 7 * i);
    return out;
}

using linedoc::PaddedText;
using linedoc::Word32;

// A notebook document: a title line, strip "A" with the given data, a text
// line and strip "B" whose data is a zero word.
inline Bytes Notebook(const Bytes& stripData)
{
    return linedoc::Document({{LINE_TITLE, PaddedText("====NB====")},
                              {LINE_STRIP, linedoc::Strip("A", stripData)},
                              {LINE_PLAIN_TEXT, PaddedText("text")},
                              {LINE_STRIP, linedoc::Strip("B", Word32(0))}});
}

// Everything a pack operation may change.
struct MemoryState {
    Bytes arena;
    Bytes letters;
    Bytes setup;
    // Compares the three byte copies, so one == between a state taken before an operation and one
    // taken after it shows whether anything changed.
    bool operator==(const MemoryState&) const = default;
};

// The bytes are copied, so a state keeps its contents while main memory goes on changing.
inline MemoryState TakeState()
{
    MemoryState s;
    s.arena.assign(McsArenaBase(), McsArenaBase() + kMcsArenaSize);
    // The letters are taken as raw bytes, so the comparison is of stored bits and not of number
    // values; `sizeof` covers the whole array.
    const auto* letters = reinterpret_cast<const std::uint8_t*>(AlphaMemory);
    s.letters.assign(letters, letters + sizeof AlphaMemory);
    s.setup.assign(SetupArea, SetupArea + kSetupSize);
    return s;
}

struct Item {
    std::uint8_t type;
    Bytes data;
    bool operator==(const Item&) const = default;
};

// The items of a folder by name (empty when the folder is missing).
inline std::map<std::string, Item> ItemsOf(const char* dir)
{
    std::map<std::string, Item> items;
    McsDirEntry* entry = nullptr;
    // The number of the folder is not needed here, hence the null last argument.
    if (McsFindDir(dir, &entry, nullptr) != MCS_CORE_OK)
        return items;
    for (int i = 0; i < entry->count; ++i) {
        // The item entries stand one after another at the start of the folder's table,
        // `kMcsItemEntrySize` bytes apart. `offset` counts from the start of that table, not from
        // the arena's base.
        const auto* e = reinterpret_cast<const McsItemEntry*>(McsArenaAt(entry->table + kMcsItemEntrySize * i));
        const std::uint8_t* data = McsArenaAt(entry->table + e->offset);
        // A name of eight characters, such as "EDIT_PAC", fills the field and leaves no room for a
        // zero, so the length is bounded at 8. Keying by name makes comparisons independent of the
        // order of items in the folder.
        items[std::string(e->name, strnlen(e->name, 8))] = Item{e->type, Bytes(data, data + e->size)};
    }
    return items;
}

// Returns a copy of the item's data. A failed lookup and an item of size zero both give empty
// bytes, so a caller that must tell them apart needs another check.
inline Bytes ItemBytes(const char* dir, const char* name)
{
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    if (McsLookupItem(dir, name, nullptr, nullptr, &data, &size) != MCS_CORE_OK)
        return {};
    return Bytes(data, data + size);
}

// Makes the folder if needed and writes the item anew. A failed assertion here leaves only this
// helper; the calling test goes on.
inline void PutItem(const char* dir, const char* name, std::uint8_t type, const Bytes& data)
{
    // The result is ignored because the folder may exist already.
    McsCreateDir(dir, nullptr);
    McsDeleteItem(dir, name); // type bytes with bit 6 set are never replaced in place
    ASSERT_EQ(McsWriteItem(dir, name, type, std::uint32_t(data.size()), data.data()), MCS_CORE_OK) << dir << " " << name;
}

class NotebookPackTest : public McsMemoryTest {
protected:
    // The volume is formatted before it is mounted, and the base class sets up main memory before
    // the packing buffer is reserved in it. A failed assertion here makes gtest skip the test
    // body.
    void SetUp() override
    {
        McsMemoryTest::SetUp();
        ASSERT_EQ(FsFormatDevice(Fls0(), 2), 0);
        ASSERT_EQ(FsMount(), 0);
        ASSERT_NE(PackBufferReserve(), 0u);
        // `LineDocWork` is global and outlives the fixture object, so it is cleared here as well
        // as in `TearDown`.
        LineDocWork = LineDocWorkState{};
    }
    void TearDown() override
    {
        LineDocWork = LineDocWorkState{};
        PackBufferRelease();
        McsMemoryTest::TearDown();
    }

    // Returns empty bytes when the file does not open, is empty or is read short, so a comparison
    // with non-empty expected bytes fails in each of these cases.
    Bytes ReadFile(const std::vector<std::uint16_t>& path)
    {
        const std::int32_t file = FileOpen(path.data());
        if (file < 0)
            return {};
        const std::int32_t size = FileSize(file);
        Bytes data(size > 0 ? std::size_t(size) : 0);
        const std::int32_t got = size > 0 ? FileRead(file, data.data(), size, 0) : 0;
        FileClose(file);
        if (got != size)
            data.clear();
        return data;
    }

    void WriteFile(const std::vector<std::uint16_t>& path, const Bytes& data)
    {
        // Clears away a file left by an earlier write; the result is ignored because there may be
        // none.
        FileDelete(path.data());
        const std::int32_t size = std::int32_t(data.size());
        ASSERT_EQ(FileCreate(path.data(), FS_CREATE_FILE, &size), 0);
        const std::int32_t file = FileOpen(path.data());
        ASSERT_GE(file, 0);
        // Empty data skips the write, but the file has still been created.
        if (size > 0) {
            ASSERT_EQ(FileWrite(file, data.data(), size), size);
        }
        ASSERT_EQ(FileClose(file), 0);
    }

    // As a member it is constructed before `SetUp` runs and destroyed after `TearDown`, so it
    // spans the whole use of the storage memory.
    StorageTestImage image_;
};

} // namespace notebooktest
