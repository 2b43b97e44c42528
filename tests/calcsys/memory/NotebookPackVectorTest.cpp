// Replays the notebook pack vectors of gen_notebook_vectors.py: main memory
// laid out as each vector says, then the storage pack file and the
// "EDIT_PAC" items NotebookSave writes, byte for byte; the file loads back
// to the same items.
#include "NotebookPackTestSupport.h"

#include <fstream>
#include <sstream>

namespace notebooktest {
namespace {

// Turns each pair of hex digits into a byte: "0A1F" gives 0x0A, 0x1F. The bound i + 1 < size drops
// an odd last digit and also holds for an empty text, where size - 1 would wrap around.
// `std::stoul` throws on a pair it cannot parse.
Bytes Hex(const std::string& text)
{
    Bytes out;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        out.push_back(std::uint8_t(std::stoul(text.substr(i, 2), nullptr, 16)));
    return out;
}

// One case: the memory to lay out (setup, letters, folders, items) and the bytes expected from
// saving it, to storage and to the "EDIT_PAC" item.
struct Vector {
    std::string name;
    // Index and value pairs; setup bytes not listed are zero when the vector is laid out.
    std::vector<std::pair<int, int>> setup;
    // Slot and raw bytes of the value. `Lay` copies `sizeof(complex_bcd)` bytes from each, so the
    // hex text must hold at least that many.
    std::vector<std::pair<int, Bytes>> letters;
    // Folder names with the numbers they must get, in the order in which they are created.
    std::vector<std::pair<std::string, int>> dirs;
    struct Entry {
        std::string dir, name;
        std::uint8_t type;
        Bytes data;
    };
    std::vector<Entry> items;
    Bytes storage;
    // Expected item bytes by the mode number given to `NotebookSave`.
    std::map<int, Bytes> editPac;
};

// Reads one record a line, chosen by its first word. Records other than "vector" add to the latest
// vector, so a "vector" line has to come first. Lines with an unknown first word are skipped, and
// a file that does not open gives an empty list.
std::vector<Vector> ReadVectors()
{
    std::ifstream in(std::string(KES_SOURCE_DIR) + "/tests/calcsys/memory/notebook_vectors.txt");
    std::vector<Vector> vectors;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "vector") {
            vectors.emplace_back();
            words >> vectors.back().name;
        } else if (kind == "setup") {
            int index = 0, value = 0;
            words >> index >> value;
            vectors.back().setup.push_back({index, value});
        } else if (kind == "letter") {
            int slot = 0;
            std::string hex;
            words >> slot >> hex;
            vectors.back().letters.push_back({slot, Hex(hex)});
        } else if (kind == "dir") {
            std::string name;
            int number = 0;
            words >> name >> number;
            vectors.back().dirs.push_back({name, number});
        } else if (kind == "item") {
            Vector::Entry e;
            std::string type, hex;
            // Fields are split at white space, so names cannot contain blanks. An item line
            // without hex digits leaves `hex` empty and gives an item with no data.
            words >> e.dir >> e.name >> type >> hex;
            // The type is written in hex, unlike the decimal numbers of the setup, letter and dir
            // lines.
            e.type = std::uint8_t(std::stoul(type, nullptr, 16));
            e.data = Hex(hex);
            vectors.back().items.push_back(e);
        } else if (kind == "storage") {
            std::string hex;
            words >> hex;
            vectors.back().storage = Hex(hex);
        } else if (kind == "editpac") {
            int mode = 0;
            std::string hex;
            words >> mode >> hex;
            vectors.back().editPac[mode] = Hex(hex);
        }
    }
    return vectors;
}

class NotebookPackVectors : public NotebookPackTest {
protected:
    // Main memory as the vector lays it out: its folders at their numbers,
    // its items, and only its setup bytes and letters set.
    void Lay(const Vector& v)
    {
        // Main memory starts over for each layout, so the packing buffer has to be reserved again
        // before anything is saved.
        ASSERT_EQ(McsInitialize(), MCS_OK);
        ASSERT_NE(PackBufferReserve(), 0u);
        std::memset(SetupArea, 0, kSetupSize);
        for (complex_bcd& letter : AlphaMemory)
            letter = complex_bcd{};
        for (const auto& [index, value] : v.setup)
            SetupArea[index] = std::uint8_t(value);
        for (const auto& [slot, value] : v.letters)
            std::memcpy(&AlphaMemory[slot], value.data(), sizeof(complex_bcd));
        for (const auto& [name, number] : v.dirs) {
            int made = 0;
            // A folder that is there already after initialization is looked up instead, so its
            // number is checked too.
            if (McsCreateDir(name.c_str(), &made) == MCS_CORE_DIR_EXISTS)
                McsFindDir(name.c_str(), nullptr, &made);
            ASSERT_EQ(made, number) << name;
        }
        // Items come after the folders: `PutItem` creates a missing folder, which would otherwise
        // take a number out of turn.
        for (const Vector::Entry& e : v.items)
            PutItem(e.dir.c_str(), e.name.c_str(), e.type, e.data);
    }
};

TEST_F(NotebookPackVectors, SavesTheReferenceBytes)
{
    const std::vector<Vector> vectors = ReadVectors();
    // Without this check a missing vector file would give an empty list, and the loop below would
    // pass with nothing compared.
    ASSERT_EQ(vectors.size(), 3u);
    const auto path = Fls("VEC.g1e");
    for (const Vector& v : vectors) {
        SCOPED_TRACE(v.name);
        Lay(v);
        // Taken before the save, to be compared with the folder after the load.
        const auto items = ItemsOf("main");
        ASSERT_EQ(NotebookSave(NOTEBOOK_STORAGE_FILE, path.data()), NOTEBOOK_OK);
        EXPECT_EQ(ReadFile(path), v.storage);
        // An extra item that the load has to remove: loading replaces the contents of "main" and
        // does not merge into them.
        PutItem("main", "OTHER", 0xD4, Pattern(4, 1));
        ASSERT_EQ(NotebookLoad(NOTEBOOK_STORAGE_FILE, path.data()), NOTEBOOK_OK);
        EXPECT_EQ(ItemsOf("main"), items);
        for (const auto& [mode, bytes] : v.editPac) {
            // Memory is laid out afresh for each mode, so neither the load above nor an "EDIT_PAC"
            // item of the previous mode affects the bytes.
            Lay(v);
            ASSERT_EQ(NotebookSave(mode, nullptr), NOTEBOOK_OK) << mode;
            EXPECT_EQ(ItemBytes("@MIRT", "EDIT_PAC"), bytes) << mode;
        }
    }
}

} // namespace
} // namespace notebooktest
