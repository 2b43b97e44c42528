// A long random sequence of arena operations (fixed seed), run against the
// arena and against a plain model of directories and items. After every step
// the result codes must agree, the arena must pass the consistency checker,
// and directories, items, free space and blocks must match the model.
#include "McsArenaChecker.h"

#include "calcsys/memory/ArenaBlocks.h"
#include "calcsys/memory/McsArena.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace mcs_arena_model_test {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Model keys have the form of the arena's name field: cut to 8 bytes and filled up with zeros.
// "LONGNAME9" becomes "LONGNAME", and "A" becomes one letter and seven zero bytes, so a key can be
// compared with the arena by an 8-byte memcmp.
std::string Key(const std::string& name)
{
    std::string k = name.substr(0, 8);
    k.resize(8, '\0');
    return k;
}

// An item's size is not stored apart; it is data.size(). Write refuses size 0 and Remove deletes
// an item rather than emptying it, so an item in the model holds at least 4 bytes.
struct ModelItem {
    std::uint8_t type = 0;
    Bytes data;
};

// The arena as a map: directory numbers to names, and items by directory.
class Model {
public:
    // Numbers 3 to 102 stay default-constructed empty strings, which Dir and CreateDir treat as
    // unused. The remaining numbers are named here and are never freed, because DeleteDir refuses
    // them.
    Model()
    {
        dirs_[1] = Key("@APLWORK");
        dirs_[2] = Key("main");
        for (int n = 1; n <= 40; ++n)
            dirs_[102 + n] = Key("@LOCAL" + std::to_string(n));
        dirs_[143] = Key("@REV1");
        dirs_[144] = Key("@REV2");
        dirs_[145] = Key("@REV3");
        dirs_[146] = Key("library");
        dirs_[147] = Key("system");
    }

    // Free space is recomputed from the contents on each call, so no running total can drift. One
    // 8-byte item costs 28 bytes and leaves 62900 of the 62928 bytes an empty arena offers.
    std::uint32_t Free() const
    {
        std::uint32_t used = blocksUsed;
        for (const auto& [n, items] : items_)
            for (const auto& [k, item] : items)
                used += 20 + static_cast<std::uint32_t>(item.data.size());
        return 62928 - used;
    }

    int Dir(const std::string& name) const
    {
        // An unused number holds either an empty string or, after DeleteDir, eight zero bytes.
        // Both are skipped, so an empty name never matches and gives 0, the value for "not found".
        for (int n = 1; n <= 147; ++n)
            if (!dirs_[n].empty() && dirs_[n][0] != 0 && dirs_[n] == Key(name))
                return n;
        return 0;
    }

    ModelItem* Item(const std::string& dir, const std::string& item)
    {
        const int n = Dir(dir);
        if (n == 0)
            return nullptr;
        // operator[] adds an empty item map for a directory seen for the first time, which changes
        // neither Free nor Compare. The returned pointer stays valid until that item is erased,
        // since std::map does not move its nodes.
        auto it = items_[n].find(Key(item));
        return it == items_[n].end() ? nullptr : &it->second;
    }

    // The codes of an item lookup: 64 no directory, 48 no item.
    int Find(const std::string& dir, const std::string& item, ModelItem** found)
    {
        if (Dir(dir) == 0)
            return 64;
        *found = Item(dir, item);
        return *found == nullptr ? 48 : 0;
    }

    // The result codes depend on the order of these tests. A missing directory looks like a
    // missing item at first and goes down the new-item path, where lack of room (80) is reported
    // before the missing directory (64).
    int Write(const std::string& dir, const std::string& item, std::uint8_t type, std::uint32_t size, Bytes data)
    {
        if (size == 0 || size % 4 != 0)
            return 16;
        if (ModelItem* existing = Item(dir, item)) {
            // Bit 6 of the type bars replacement only. Of the types used in the test, 0xD4 has it
            // set, and such an item can still be grown, shrunk, moved away or deleted.
            if (existing->type & 0x40)
                return 53;
            // Replacing needs room just for the difference, as the 20-byte entry is already there:
            // going from 8 to 24 bytes takes 16. The size comparison comes first because the
            // unsigned subtraction would wrap for a smaller size.
            if (size > existing->data.size() && Free() < size - existing->data.size())
                return 17;
            existing->type = type;
            existing->data = std::move(data);
            return 0;
        }
        // A new item pays for its 20-byte table entry as well as its data, so 4 bytes of data need
        // 24 free.
        if (Free() < size + 20)
            return 80;
        const int n = Dir(dir);
        if (n == 0)
            return 64;
        items_[n][Key(item)] = ModelItem{type, std::move(data)};
        return 0;
    }

    int Delete(const std::string& dir, const std::string& item)
    {
        ModelItem* it = nullptr;
        if (const int rc = Find(dir, item, &it); rc != 0)
            return rc;
        items_[Dir(dir)].erase(Key(item));
        return 0;
    }

    // Serves both the grow and the insert operation. The order matters: a count that is not a
    // multiple of 4 is refused and a count of 0 succeeds before the names are looked up, and lack
    // of room (17) comes before a bad offset (18).
    int Insert(const std::string& dir, const std::string& item, std::uint32_t offset, const Bytes& bytes)
    {
        const std::uint32_t count = static_cast<std::uint32_t>(bytes.size());
        if (count % 4 != 0)
            return 16;
        if (count == 0)
            return 0;
        ModelItem* it = nullptr;
        if (const int rc = Find(dir, item, &it); rc != 0)
            return rc;
        if (Free() < count)
            return 17;
        // An offset equal to the size is allowed and appends.
        if (offset > it->data.size())
            return 18;
        it->data.insert(it->data.begin() + offset, bytes.begin(), bytes.end());
        return 0;
    }

    int Overwrite(const std::string& dir, const std::string& item, std::uint32_t offset, const Bytes& bytes)
    {
        ModelItem* it = nullptr;
        if (const int rc = Find(dir, item, &it); rc != 0)
            return rc;
        const std::uint64_t size = it->data.size();
        // The count is tested before the offset, so 8 bytes at offset 8 of a 4-byte item give 19
        // and not 21. An offset at the very end is refused even for no bytes, unlike in Insert.
        if (bytes.size() > size)
            return 19;
        if (offset >= size)
            return 21;
        if (offset + bytes.size() > size)
            return 20;
        std::copy(bytes.begin(), bytes.end(), it->data.begin() + offset);
        return 0;
    }

    int Remove(const std::string& dir, const std::string& item, std::uint32_t offset, std::uint32_t count)
    {
        if (count % 4 != 0)
            return 22;
        // Removing nothing succeeds even when the directory or item does not exist.
        if (count == 0)
            return 0;
        ModelItem* it = nullptr;
        if (const int rc = Find(dir, item, &it); rc != 0)
            return rc;
        const std::uint64_t size = it->data.size();
        // Taking out everything from offset 0 deletes the item with its entry, so 20 bytes more
        // than the data come free.
        if (offset == 0 && count == size)
            return Delete(dir, item);
        // An offset equal to the size passes this test and then fails the next one: for a 12-byte
        // item, 4 bytes at 12 give 23, at 13 they give 24.
        if (offset > size)
            return 24;
        // The sum is formed in 64 bits; in 32 bits, 8 + 0xFFFFFFFC would wrap to 4 and look like a
        // valid range.
        if (static_cast<std::uint64_t>(offset) + count > size)
            return 23;
        it->data.erase(it->data.begin() + offset, it->data.begin() + offset + count);
        return 0;
    }

    int Read(const std::string& dir, const std::string& item, std::uint32_t offset, std::uint32_t count, Bytes* out)
    {
        ModelItem* it = nullptr;
        if (const int rc = Find(dir, item, &it); rc != 0)
            return rc;
        const std::uint64_t size = it->data.size();
        // Same order as Overwrite with its own codes: count over the size (25), offset at or past
        // the end (27), range past the end (26).
        if (count > size)
            return 25;
        if (offset >= size)
            return 27;
        if (static_cast<std::uint64_t>(offset) + count > size)
            return 26;
        out->assign(it->data.begin() + offset, it->data.begin() + offset + count);
        return 0;
    }

    int Copy(const std::string& sd, const std::string& si, const std::string& td, const std::string& ti)
    {
        ModelItem* src = nullptr;
        if (const int rc = Find(sd, si, &src); rc != 0)
            return rc;
        // The source is copied out before Write changes the map, so source and target may be the
        // same item. Copying an item of type 0xD4 onto itself still fails with 53.
        const ModelItem copy = *src;
        return Write(td, ti, copy.type, static_cast<std::uint32_t>(copy.data.size()), copy.data);
    }

    int Move(const std::string& sd, const std::string& si, const std::string& td, const std::string& ti)
    {
        ModelItem* src = nullptr;
        if (const int rc = Find(sd, si, &src); rc != 0)
            return rc;
        if (Dir(td) == 0)
            return 64;
        // Room for a whole second item is demanded even if the target exists and would be
        // replaced, or is the source itself. In a full arena, moving an item onto itself therefore
        // gives 95, not 0.
        if (Free() < src->data.size() + 20)
            return 95;
        if (Dir(td) == Dir(sd) && Key(si) == Key(ti))
            return 0;
        // The source is deleted only after the copy succeeded, so a refused target leaves it in
        // place.
        if (const int rc = Copy(sd, si, td, ti); rc != 0)
            return rc;
        return Delete(sd, si);
    }

    int Rename(const std::string& dir, const std::string& oldName, const std::string& newName)
    {
        if (Dir(dir) == 0)
            return 64;
        if (Item(dir, oldName) == nullptr)
            return 48;
        // Renaming an item to its own name also ends here with 49, as does any new name that is
        // equal in its first 8 bytes.
        if (Item(dir, newName) != nullptr)
            return 49;
        // The rename goes through a work item in @APLWORK and overwrites one left there, unless
        // its type has bit 6 set (53). When the item to rename is that work item, this move does
        // nothing and the second one does the work.
        if (const int rc = Move(dir, oldName, "@APLWORK", "val_ren"); rc != 0)
            return rc;
        return Move("@APLWORK", "val_ren", dir, newName);
    }

    int CreateDir(const std::string& name)
    {
        if (Dir(name) != 0)
            return 66;
        int n = 1;
        // The bound is tested before the array is read, because with every number taken n reaches
        // 148, one past the last element. Numbers 103 to 147 are always named, so a free number
        // found here is at most 102.
        while (n <= 147 && !dirs_[n].empty() && dirs_[n][0] != 0)
            ++n;
        if (n >= 147)
            return 67;
        dirs_[n] = Key(name);
        return 0;
    }

    int DeleteDir(const std::string& name)
    {
        const int n = Dir(name);
        if (n == 0)
            return 64;
        // The fixed range is tested first, so "main" gives 70 whether or not it holds items or is
        // current. Among user directories, holding items (69) wins over being current (72).
        if (n < 3 || n > 102)
            return 70;
        if (!items_[n].empty())
            return 69;
        if (n == current)
            return 72;
        // Eight zero bytes mark the number as unused, and CreateDir may hand it out again. Its
        // item map is known to be empty at this point, so the next owner starts without items.
        dirs_[n] = Key("");
        return 0;
    }

    int SetCurrent(const std::string& name)
    {
        const int n = Dir(name);
        if (n == 0)
            return 64;
        // Directory 1 and those above 102 cannot become current, while "main" (2) can.
        if (n == 1 || n > 102)
            return 70;
        current = n;
        return 0;
    }

    // A number never used is widened to eight zero bytes, as Compare reads 8 bytes from the
    // result.
    std::string DirName(int n) const { return dirs_[n].empty() ? Key("") : dirs_[n]; }
    const std::map<std::string, ModelItem>& Items(int n) { return items_[n]; }

    int current = 2;
    // Kept up to date by the test itself, not by the model's methods. Each block counts with its
    // 8-byte descriptor, and Free subtracts the total.
    std::uint32_t blocksUsed = 0;

private:
    // Indexed by directory number from 1 to 147; element 0 stays unused.
    std::array<std::string, 148> dirs_;
    std::map<int, std::map<std::string, ModelItem>> items_;
};

// A block of the arena and the bytes written to it. The descriptor pointer is kept across later
// operations, so Compare notices if item changes shift or overwrite a block.
struct Block {
    ArenaBlockDescriptor* descriptor;
    Bytes bytes;
};

// Empty when the arena holds exactly what the model holds.
std::string Compare(Model& model, const std::vector<Block>& blocks)
{
    // The consistency check goes first, because the code below follows table and data offsets read
    // from the arena itself.
    if (std::string fault = McsArenaCheck(); !fault.empty())
        return fault;
    if (McsFreeSize(nullptr) != model.Free())
        return "free space " + std::to_string(McsFreeSize(nullptr)) + ", model " + std::to_string(model.Free());
    if (McsGet32(4) != McsDirOffset(model.current))
        return "current directory differs";
    for (int n = 1; n <= 147; ++n) {
        const std::uint32_t e = McsDirOffset(n);
        if (std::memcmp(McsArenaAt(e), model.DirName(n).data(), 8) != 0)
            return "directory " + std::to_string(n) + " name differs";
        std::uint16_t count;
        // The count is a 2-byte field at offset 12 of the 16-byte directory entry; the flags after
        // it must not be read along with it.
        std::memcpy(&count, McsArenaAt(e + 12), 2);
        const auto& items = model.Items(n);
        if (count != items.size())
            return "directory " + std::to_string(n) + " item count differs";
        const std::uint32_t table = McsGet32(e + 8);
        int i = 0;
        // The map yields keys in unsigned byte order, which is also the order of the arena's
        // table, so the n-th key must match the n-th 20-byte entry.
        for (const auto& [key, item] : items) {
            const std::uint32_t entry = table + 20u * i++;
            if (std::memcmp(McsArenaAt(entry), key.data(), 8) != 0)
                return "directory " + std::to_string(n) + " item name differs at " + std::to_string(i - 1);
            if (*McsArenaAt(entry + 16) != item.type || McsGet32(entry + 12) != item.data.size())
                return "item " + key + " type or size differs";
            // The data offset in an entry counts from the start of the directory's item table, not
            // from the start of the arena.
            if (std::memcmp(McsArenaAt(table + McsGet32(entry + 8)), item.data.data(), item.data.size()) != 0)
                return "item " + key + " data differs";
        }
    }
    if (ArenaBlocksUsed() != model.blocksUsed)
        return "block bytes differ";
    for (const Block& b : blocks) {
        if (std::memcmp(ArenaBlockData(b.descriptor), b.bytes.data(), b.bytes.size()) != 0)
            return "block contents moved or changed";
    }
    return {};
}

TEST(McsArenaModel, RandomOperationsAgreeWithModel)
{
    ASSERT_EQ(McsInitArena(), MCS_CORE_OK);
    Model model;
    std::vector<Block> blocks;
    // Both the generator's output and the plain modulo in pick are the same on every platform, so
    // a failing step number can be reproduced anywhere.
    std::mt19937 rng(20240517);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // U1 to U4 and NODIR do not exist at the start, but the create step can make any of them.
    // "system", "@LOCAL5" and "@REV2" have fixed entries.
    const std::vector<std::string> dirNames = {"main", "@APLWORK", "system", "@LOCAL5", "@REV2",
                                               "U1",   "U2",       "U3",     "U4",      "NODIR"};
    // "ITEM0008" fills the name field exactly, "LONGNAME9" is cut, "val_ren" collides with the
    // work item of a rename, and the byte 0xC0 tests unsigned sorting.
    const std::vector<std::string> itemNames = {"A",     "B",        "C",         "a",       "Z",      "LIST1",
                                                "VAL",   "ITEM0008", "LONGNAME9", "val_ren", "\xC0X"};
    const std::vector<std::uint8_t> types = {0x8A, 0x8C, 0x85, 0x82, 0xD4};
    auto randomBytes = [&](std::uint32_t n) {
        Bytes b(n);
        for (auto& x : b)
            x = static_cast<std::uint8_t>(rng());
        return b;
    };
    auto randomSize = [&]() -> std::uint32_t {
        switch (pick(10)) {
        case 0:
            return static_cast<std::uint32_t>(pick(3) * 3); // 0, 3, 6: refused sizes
        case 1:
            // Between 8000 and 23996 bytes. Three of the largest do not fit into 62928 bytes, so
            // the no-room codes come up during the run.
            return 4u * static_cast<std::uint32_t>(2000 + pick(4000)); // large
        default:
            return 4u * static_cast<std::uint32_t>(1 + pick(16));
        }
    };
    // A missing item counts as 8 bytes, so offsets and counts can be drawn for it and the lookup
    // codes get tested too.
    auto sizeOf = [&](const std::string& d, const std::string& i) -> std::uint32_t {
        ModelItem* it = model.Item(d, i);
        return it == nullptr ? 8u : static_cast<std::uint32_t>(it->data.size());
    };
    // Favours the edges: exactly the size, 1 to 8 bytes past it, and 0. The remaining draws fall
    // anywhere from 0 to the size, both included.
    auto randomOffset = [&](std::uint32_t size) -> std::uint32_t {
        switch (pick(6)) {
        case 0:
            return size;
        case 1:
            return size + 1 + static_cast<std::uint32_t>(pick(8));
        case 2:
            return 0;
        default:
            return static_cast<std::uint32_t>(pick(static_cast<int>(size) + 1));
        }
    };

    for (int step = 0; step < 4000; ++step) {
        const std::string d = dirNames[pick(static_cast<int>(dirNames.size()))];
        const std::string i = itemNames[pick(static_cast<int>(itemNames.size()))];
        const std::string d2 = dirNames[pick(static_cast<int>(dirNames.size()))];
        const std::string i2 = itemNames[pick(static_cast<int>(itemNames.size()))];
        std::string what;
        int got = 0;
        int expected = 0;
        switch (pick(16)) {
        case 0:
        case 1:
        case 2: {
            const std::uint32_t size = randomSize();
            const std::uint8_t type = types[pick(static_cast<int>(types.size()))];
            const Bytes data = randomBytes(size);
            what = "write " + d + "/" + i + " size " + std::to_string(size);
            got = McsWriteItem(d.c_str(), i.c_str(), type, size, data.data());
            expected = model.Write(d, i, type, size, data);
            break;
        }
        case 3:
            what = "delete " + d + "/" + i;
            got = McsDeleteItem(d.c_str(), i.c_str());
            expected = model.Delete(d, i);
            break;
        case 4: {
            const std::uint32_t size = sizeOf(d, i);
            // One draw in eight gives 6, which is refused; the others are multiples of 4 from 0 to
            // 20.
            const std::uint32_t count = pick(8) == 0 ? 6u : 4u * static_cast<std::uint32_t>(pick(6));
            const std::uint32_t offset = randomOffset(size);
            const std::uint8_t fill = static_cast<std::uint8_t>(rng());
            what = "grow " + d + "/" + i + " at " + std::to_string(offset) + " by " + std::to_string(count);
            got = McsGrowItem(d.c_str(), i.c_str(), offset, count, fill);
            // Growing is modelled as inserting count copies of the fill byte.
            expected = model.Insert(d, i, offset, Bytes(count, fill));
            break;
        }
        case 5: {
            const std::uint32_t size = sizeOf(d, i);
            const Bytes data = randomBytes(pick(8) == 0 ? 2u : 4u * static_cast<std::uint32_t>(pick(6)));
            const std::uint32_t offset = randomOffset(size);
            what = "insert " + d + "/" + i + " at " + std::to_string(offset);
            got = McsInsertBytes(d.c_str(), i.c_str(), offset, static_cast<std::uint32_t>(data.size()), data.data());
            expected = model.Insert(d, i, offset, data);
            break;
        }
        case 6: {
            const std::uint32_t size = sizeOf(d, i);
            const std::uint32_t offset = randomOffset(size);
            // From 0 to size + 4 bytes, so some are longer than the item. Overwriting does not ask
            // for multiples of 4.
            const Bytes data = randomBytes(static_cast<std::uint32_t>(pick(static_cast<int>(size) + 5)));
            what = "overwrite " + d + "/" + i + " at " + std::to_string(offset);
            got = McsOverwriteBytes(d.c_str(), i.c_str(), offset, static_cast<std::uint32_t>(data.size()), data.data());
            expected = model.Overwrite(d, i, offset, data);
            break;
        }
        case 7: {
            const std::uint32_t size = sizeOf(d, i);
            const std::uint32_t offset = pick(3) == 0 ? 0 : randomOffset(size);
            // A quarter of the draws take the whole size, which together with offset 0 deletes the
            // item. The rest are 2 or a multiple of 4 that can go one word past the size.
            const std::uint32_t count =
                pick(4) == 0 ? size : (pick(8) == 0 ? 2u : 4u * static_cast<std::uint32_t>(pick(static_cast<int>(size / 4) + 2)));
            what = "remove " + d + "/" + i + " at " + std::to_string(offset) + " count " + std::to_string(count);
            got = McsRemoveBytes(d.c_str(), i.c_str(), offset, count);
            expected = model.Remove(d, i, offset, count);
            break;
        }
        case 8: {
            const std::uint32_t size = sizeOf(d, i);
            const std::uint32_t offset = randomOffset(size);
            const std::uint32_t count = static_cast<std::uint32_t>(pick(static_cast<int>(size) + 4));
            // The spare byte gives the call a real buffer even for count 0; it is cut off again
            // before the comparison.
            Bytes out(count + 1, 0xEE);
            Bytes expect;
            what = "read " + d + "/" + i;
            got = McsReadItemPart(d.c_str(), i.c_str(), offset, count, out.data());
            expected = model.Read(d, i, offset, count, &expect);
            if (got == 0 && expected == 0) {
                out.resize(count);
                ASSERT_EQ(out, expect) << what;
            }
            break;
        }
        case 9:
            what = "copy " + d + "/" + i + " to " + d2 + "/" + i2;
            got = McsCopyItem(d.c_str(), i.c_str(), d2.c_str(), i2.c_str());
            expected = model.Copy(d, i, d2, i2);
            break;
        case 10:
            what = "move " + d + "/" + i + " to " + d2 + "/" + i2;
            got = McsMoveItem(d.c_str(), i.c_str(), d2.c_str(), i2.c_str());
            expected = model.Move(d, i, d2, i2);
            break;
        case 11:
            what = "rename " + d + "/" + i + " to " + i2;
            got = McsRenameItem(d.c_str(), i.c_str(), i2.c_str());
            expected = model.Rename(d, i, i2);
            break;
        case 12:
            what = "create directory " + d;
            got = McsCreateDir(d.c_str(), nullptr);
            expected = model.CreateDir(d);
            break;
        case 13:
            what = "delete directory " + d;
            got = McsDeleteDir(d.c_str());
            expected = model.DeleteDir(d);
            break;
        case 14:
            what = "select directory " + d;
            got = McsSetCurrentDir(d.c_str(), nullptr, nullptr);
            expected = model.SetCurrent(d);
            break;
        case 15: {
            // Blocks are released all together. The list must be emptied with them, or Compare
            // would go on reading descriptors that are no longer in use.
            if (pick(6) == 0) {
                what = "release blocks";
                ArenaBlocksRelease();
                blocks.clear();
                model.blocksUsed = 0;
                break;
            }
            const std::uint32_t n = pick(10) == 0 ? 6u : 4u * static_cast<std::uint32_t>(pick(300));
            what = "allocate block of " + std::to_string(n);
            ArenaBlockDescriptor* desc = ArenaAlloc(n);
            // An allocation takes its size and 8 bytes of descriptor; sizes 0 and 6 must give null
            // whatever the free space. Both result codes stay 0 in this case, so this comparison
            // stands in for them.
            const bool fits = n != 0 && n % 4 == 0 && n + 8 <= model.Free();
            ASSERT_EQ(desc != nullptr, fits) << what;
            if (desc != nullptr) {
                Block b{desc, randomBytes(n)};
                std::memcpy(ArenaBlockData(desc), b.bytes.data(), n);
                blocks.push_back(b);
                model.blocksUsed += n + 8;
            }
            break;
        }
        }
        // The codes are compared before the contents, so a wrong refusal is reported as such and
        // not as a later difference.
        ASSERT_EQ(got, expected) << "step " << step << ": " << what;
        const std::string fault = Compare(model, blocks);
        ASSERT_EQ(fault, "") << "step " << step << ": " << what;
    }
}

} // namespace

}  // namespace mcs_arena_model_test
