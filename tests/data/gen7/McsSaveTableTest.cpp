// The save table of main-memory image files by item kind: lists, matrices, letter variables,
// pictures, captures, function memories, graph functions, the solver's equation, view windows, the
// table range and sheets, each with its names, sizes and cells at their empty,
// odd and limit values. Each row fills main memory as a receive would, makes the objects of its
// listing, saves them over an old file and reads the file back: every item comes back with the
// same kind, group and data, and every cell with the same value; or the save fails with its
// message and the old file stays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "calcsys/memory/McsAccHw517.h"
#include "calcsys/memory/RangeItems.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "common/codes/ObcdCode.h"
#include "data/KesObjList.h"
#include "data/ObListEx.h"
#include "data/gen7/Kes7Mcs.h"
#include "data/gen7/KesmoObject7.h"
#include "data/gen7/McsImageFiles.h"
#include "platform/FileReplace.h"
#include "tests/data/gen7/Gen7Items.h"
#include "tests/support/CalculatorScript.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUserInterface.h"

namespace mcs_save_table_test {

namespace {

CMcsAccHw517& Image()
{
    return *CKesmoObject7::McsImageAccess();
}

oneside_bcd Real(const char* text)
{
    CKesObcdCode code(text);
    code.AsciiToObcd();
    int count = 0;
    oneside_bcd* cells = code.GetObcdPtr(count);
    EXPECT_TRUE(cells && count >= 1) << text;
    return cells && count >= 1 ? cells[0] : oneside_bcd{};
}

// A real value (its imaginary cell all zeros), or a complex one: its real cell carries the complex
// mark (the top bit of its first byte).
complex_bcd Cell(const char* re, const char* im = nullptr)
{
    complex_bcd value{};
    value.re = Real(re);
    if (im) {
        value.im = Real(im);
        value.re.b[0] = std::uint8_t(value.re.b[0] | 0x80);
    }
    return value;
}

bool Same(const complex_bcd& a, const complex_bcd& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

std::string Hex(const complex_bcd& value)
{
    std::string text;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    for (std::size_t i = 0; i < sizeof value; ++i) {
        static const char digits[] = "0123456789ABCDEF";
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

// The cells the rows store: zero, signs, the smallest and largest magnitudes, fifteen digits and
// complex values with parts at both ends.
const std::vector<complex_bcd>& Cells()
{
    static const std::vector<complex_bcd> cells = {
        Cell("0"),
        Cell("1"),
        Cell("-1"),
        Cell("1E-99"),
        Cell("-1E-99"),
        Cell("9.99999999999999E99"),
        Cell("-9.99999999999999E99"),
        Cell("1.23456789012345"),
        Cell("-0.000123456789012345"),
        Cell("0", "1"),
        Cell("1E-99", "-9.99999999999999E99"),
        Cell("-9.99999999999999E99", "1E-99"),
        Cell("3.14159265358979", "-2.71828182845904"),
    };
    return cells;
}

const complex_bcd& CellAt(int i)
{
    return Cells()[std::size_t(i) % Cells().size()];
}

// A list of `count` cells; the cells read back through the list reads.
struct ListItem {
    std::string name;
    int count;
};

// A matrix of rows × columns cells.
struct MatrixItem {
    std::string name;
    int rows, columns;
};

// An item received as it is: its data type, folder, name and data.
struct ReceivedItem {
    BYTE type;
    std::string folder, name;
    Bytes data;
};

struct Row {
    const char* what;
    std::vector<ListItem> lists;
    std::vector<MatrixItem> matrices;
    std::vector<int> letters; // letter variables given cells, by code ('A' to 'Z', 0xCE, 0xCD, 0xC0)
    std::vector<ReceivedItem> items;
    // Other items, through main memory's own stores: 0 when every store took its value.
    std::function<int()> store;
};

struct ImageItem {
    int type;
    std::string folder, name, group;
    Bytes data;
};

std::vector<ImageItem> ImageItems()
{
    std::vector<ImageItem> items;
    CMcsAccHw517 walk;
    tagCMNMCSINFO info{};
    for (int r = walk.GetMcsListInfo(&info, 1); r == 1; r = walk.GetMcsListInfo(&info, 0)) {
        if (info.infoClass != 1 || info.item[0] == '\0')
            continue;
        const std::uint8_t* data = CMcsAccHw517::InfoData(&info);
        items.push_back({info.kind, std::string(info.folder, strnlen(info.folder, sizeof info.folder)),
                         std::string(info.item, strnlen(info.item, sizeof info.item)),
                         std::string(info.group, strnlen(info.group, sizeof info.group)),
                         data ? Bytes(data, data + info.size) : Bytes()});
    }
    walk.GetMcsListInfoClose();
    return items;
}

// Fills the emptied image with the row's items; false (with a failure) when one cannot be put.
bool Fill(const Row& row)
{
    Image().Initialize();
    for (const ListItem& list : row.lists) {
        if (Image().CreateList(list.name.c_str(), list.count) != 0) {
            ADD_FAILURE() << "no list " << list.name << " of " << list.count;
            return false;
        }
        for (int k = 1; k <= list.count; ++k)
            EXPECT_EQ(Image().SetList(list.name.c_str(), k, &CellAt(k)), 0) << list.name << " " << k;
    }
    for (const MatrixItem& matrix : row.matrices) {
        if (Image().CreateMatrix(matrix.name.c_str(), matrix.rows, matrix.columns) != 0) {
            ADD_FAILURE() << "no matrix " << matrix.name;
            return false;
        }
        for (int r = 1; r <= matrix.rows; ++r)
            for (int c = 1; c <= matrix.columns; ++c)
                EXPECT_EQ(Image().SetMatrix(matrix.name.c_str(), r, c, &CellAt(r * 7 + c)), 0);
    }
    for (int letter : row.letters)
        EXPECT_EQ(Image().SetAlpha(letter, &CellAt(letter)), 0);
    if (row.store && row.store() != 0) {
        ADD_FAILURE() << "a store was refused";
        return false;
    }
    return true;
}

// The objects of the image's listing, as a receive makes them, and the row's received items.
CObListEx* Objects(const Row& row)
{
    auto* list = new CObListEx;
    EXPECT_EQ(CKesmoObject7::MakeKesObListFromMcsImage(list), 1);
    for (const ReceivedItem& item : row.items) {
        unsigned char packet[CKes7Mcs::kPacketBufferSize] = {};
        const int length =
            CKes7Mcs::MakePacket(packet, item.type, item.folder.c_str(), item.name.c_str(), "", unsigned(item.data.size()));
        CKesmoObject7* object = CKesmoObject7::ConstructKesmoObject(packet, length, list);
        if (!object) {
            ADD_FAILURE() << "no object for " << item.folder << " " << item.name;
            continue;
        }
        object->AddItem(packet, length, 0);
        object->AddRecord(item.data.data(), int(item.data.size()));
        EXPECT_NE(AddKesObjList(list, object, 1), nullptr);
    }
    return list;
}

// Whether the image holds the received item with its data.
bool Holds(const std::vector<ImageItem>& items, const ReceivedItem& item)
{
    for (const ImageItem& held : items)
        if (held.folder == item.folder && held.name == item.name && held.type == item.type && held.data == item.data)
            return true;
    return false;
}

// Every cell of the row reads back from the image as it was stored.
void ExpectCells(const Row& row)
{
    for (const ListItem& list : row.lists) {
        EXPECT_EQ(Image().GetListSize(list.name.c_str()), list.count) << list.name;
        for (int k = 1; k <= list.count; ++k) {
            complex_bcd cell{};
            EXPECT_EQ(Image().GetList(list.name.c_str(), k, &cell), 0);
            EXPECT_TRUE(Same(cell, CellAt(k))) << list.name << "[" << k << "] " << Hex(cell) << " " << Hex(CellAt(k));
        }
    }
    for (const MatrixItem& matrix : row.matrices) {
        int rows = 0, columns = 0;
        EXPECT_EQ(Image().GetMatSize(matrix.name.c_str(), &rows, &columns), 0);
        EXPECT_EQ(rows, matrix.rows);
        EXPECT_EQ(columns, matrix.columns);
        for (int r = 1; r <= matrix.rows; ++r)
            for (int c = 1; c <= matrix.columns; ++c) {
                complex_bcd cell{};
                EXPECT_EQ(Image().GetMatrix(matrix.name.c_str(), r, c, &cell), 0);
                EXPECT_TRUE(Same(cell, CellAt(r * 7 + c)))
                    << matrix.name << "[" << r << "," << c << "] " << Hex(cell) << " " << Hex(CellAt(r * 7 + c));
            }
    }
    for (int letter : row.letters) {
        complex_bcd cell{};
        EXPECT_EQ(Image().GetAlpha(letter, &cell), 0);
        EXPECT_TRUE(Same(cell, CellAt(letter))) << "letter " << letter << " " << Hex(cell) << " " << Hex(CellAt(letter));
    }
}

std::vector<Row> Rows()
{
    std::vector<Row> rows;
    const auto lists = [&](const char* what, std::vector<ListItem> items) {
        rows.push_back({what, std::move(items), {}, {}, {}, {}});
    };
    const auto matrices = [&](const char* what, std::vector<MatrixItem> items) {
        rows.push_back({what, {}, std::move(items), {}, {}, {}});
    };
    lists("a list of no cells", {{"1LIST1", 0}});
    lists("a list of one cell", {{"1LIST1", 1}});
    lists("a list of every kind of cell", {{"1LIST3", int(Cells().size())}});
    lists("the last list of the first file", {{"1LIST26", 5}});
    lists("a list of the last list file", {{"6LIST26", 5}});
    lists("lists of every list file", {{"1LIST2", 2}, {"2LIST2", 3}, {"3LIST2", 1}, {"4LIST9", 4}, {"5LIST12", 2},
                                       {"6LIST1", 13}});
    lists("a list of 999 cells", {{"1LIST5", 999}});
    matrices("a matrix of one cell", {{"MAT_A", 1, 1}});
    matrices("a matrix of one row", {{"MAT_B", 1, 13}});
    matrices("a matrix of one column", {{"MAT_Z", 13, 1}});
    matrices("a matrix of 999 cells in a row", {{"MAT_C", 1, 999}});
    matrices("a matrix of 999 cells in a column", {{"MAT_D", 999, 1}});
    matrices("a square matrix", {{"MAT_E", 30, 30}});
    matrices("the answer matrix", {{"MAT_ANS", 3, 4}});
    rows.push_back({"the first and last letter variables", {}, {}, {'A', 'Z', 0xCE, 0xCD, 0xC0}, {}, {}});
    rows.push_back({"every letter variable", {}, {}, {0xCE, 0xCD, 0xC0}, {}, {}});
    for (int letter = 'A'; letter <= 'Z'; ++letter)
        rows.back().letters.push_back(letter);
    rows.push_back({"lists, matrices and letters together", {{"1LIST1", 13}, {"2LIST1", 1}},
                    {{"MAT_A", 2, 3}, {"MAT_Z", 1, 1}}, {'B', 'C'}, {}, {}});
    rows.push_back({"a picture", {}, {}, {}, {{0x07, "main", "PICT1", gen7data::Pattern(2048)}}, {}});
    rows.push_back({"the last picture", {}, {}, {}, {{0x07, "main", "PICT20", gen7data::Pattern(2048, 5)}}, {}});
    rows.push_back({"a capture", {}, {}, {}, {{0x0A, "@REV2", "CAPT1", gen7data::Pattern(1028, 3)}}, {}});
    rows.push_back({"the last capture", {}, {}, {}, {{0x0A, "@REV2", "CAPT20", gen7data::Pattern(1028, 9)}}, {}});
    const auto stored = [&](const char* what, std::function<int()> store) {
        rows.push_back({what, {}, {}, {}, {}, std::move(store)});
    };
    static const std::string longText(255, 'X');
    stored("the first and last function memories, short and long",
           [] { return Image().SetFMem(1, "X") | Image().SetFMem(20, longText.c_str()); });
    stored("the first and last graph functions, short and long", [] {
        return Image().SetGraphFunctionPoint(1, "X", 0, 0, 0, 0) |
               Image().SetGraphFunctionPoint(20, longText.c_str(), 0, 0, 0, 0);
    });
    stored("the solver's equation", [] { return Image().SetEquSolv("X=1"); });
    stored("view windows at their widest and narrowest", [] {
        ViewWindow wide{};
        wide.xmin = wide.ymin = wide.tmin = Real("-9.99999999999999E99");
        wide.xmax = wide.ymax = wide.tmax = Real("9.99999999999999E99");
        wide.xscale = wide.yscale = wide.tpitch = Real("1E-99");
        wide.xdot = wide.halfXdot = Real("1.23456789012345");
        ViewWindow narrow = wide;
        narrow.xmin = narrow.ymin = Real("-1E-99");
        narrow.xmax = narrow.ymax = Real("1E-99");
        return Image().SetViewWindow("VWIN", &wide) | Image().SetViewWindow("VMEM1", &narrow) |
               Image().SetViewWindow("VMEM6", &wide);
    });
    stored("a table range at its ends", [] {
        range ends{Real("-9.99999999999999E99"), Real("9.99999999999999E99"), Real("1E-99")};
        return Image().SetTableRange(&ends);
    });
    stored("sheets with cells at their corners", [] {
        // A sheet's creation gives 1 when it is there.
        int result = Image().CreateSpreadSheet("SHEET1") != 1 || Image().CreateSpreadSheet("ABCDEFGH") != 1;
        for (int corner = 0; corner < 4; ++corner) {
            const int row = corner / 2 == 0 ? 1 : 999, column = corner % 2 == 0 ? 1 : 26;
            result |= Image().SetSpreadSheet("SHEET1", row, column, &CellAt(corner + 3));
            result |= Image().SetSpreadSheet("ABCDEFGH", row, column, &CellAt(corner + 5));
        }
        return result;
    });
    return rows;
}

} // namespace

// Each row as a receive leaves main memory, saved over an old file and read back: every item with
// its kind, group and data, every cell with its value.
TEST(McsSaveTable, EveryItemKindAtItsEndsReadsBackItemForItem)
{
    ScratchFolder folder;
    const CString path = folder.File("kept.g1m");
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.what);
        const std::string before = "the file that was there";
        ASSERT_TRUE(WriteWholeFile(path.GetString(), before.data(), before.size()));
        if (!Fill(row))
            continue;
        ExpectCells(row);
        const std::vector<ImageItem> written = ImageItems();
        CObListEx* list = Objects(row);
        const int saved = SaveKesmoMcsFile(path.GetString(), list);
        DestroyKesObjList(list);
        ASSERT_EQ(saved, 1);
        Image().Initialize();
        CObList* loaded = LoadKesmoMcsFile(path.GetString(), nullptr);
        ASSERT_NE(loaded, nullptr);
        const std::vector<ImageItem> read = ImageItems();
        for (const ImageItem& item : written) {
            SCOPED_TRACE(item.folder + " " + item.name);
            bool found = false;
            for (const ImageItem& back : read) {
                if (back.folder != item.folder || back.name != item.name || back.group != item.group)
                    continue;
                found = true;
                EXPECT_EQ(back.type, item.type);
                EXPECT_EQ(back.group, item.group);
                EXPECT_EQ(back.data, item.data);
            }
            EXPECT_TRUE(found) << "not read back";
        }
        for (const ReceivedItem& item : row.items)
            EXPECT_TRUE(Holds(read, item)) << item.folder << " " << item.name << " not read back";
        ExpectCells(row);
        DestroyKesObjList(loaded);
        TestUi().VerifyAndClear();
    }
    Image().Initialize();
}

namespace {
// The data of a list or matrix the image makes, changed by `change`.
Bytes Changed(const char* name, bool list, const std::function<void(Bytes&)>& change)
{
    Image().Initialize();
    if (list) {
        EXPECT_EQ(Image().CreateList(name, 3), 0);
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(Image().SetList(name, k, &CellAt(k)), 0);
    } else {
        EXPECT_EQ(Image().CreateMatrix(name, 2, 2), 0);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(Image().SetMatrix(name, k / 2 + 1, k % 2 + 1, &CellAt(k + 1)), 0);
    }
    std::uint32_t size = 0;
    std::uint8_t* data = nullptr;
    EXPECT_EQ(Image().McsPointer(kMcsAccByName, "main", name, &size, &data), 0);
    Bytes bytes = data ? Bytes(data, data + size) : Bytes();
    Image().Initialize();
    change(bytes);
    return bytes;
}
} // namespace

// Received items of odd sizes and layouts, saved over an old file: each reads back with its data
// (main memory fills it with zeros to a multiple of four bytes), or the save fails with one message
// and the old file stays.
TEST(McsSaveTable, OddReceivedItemsReadBackOrAreRefusedKeepingTheOldFile)
{
    const struct Odd {
        ReceivedItem item;
        bool refused;
    } odds[] = {
        // Pictures and captures of one byte, odd sizes and one byte past their size.
        {{0x07, "main", "PICT1", gen7data::Pattern(1)}, false},
        {{0x07, "main", "PICT2", gen7data::Pattern(2049)}, false},
        {{0x0A, "@REV2", "CAPT1", gen7data::Pattern(1027)}, false},
        {{0x0A, "@REV2", "CAPT2", gen7data::Pattern(3)}, false},
        // Lists and matrices: shorter than their header, a cell short, bytes past the last cell, a
        // cell that holds no value, and a matrix of no rows and columns.
        {{0x05, "main", "1LIST1", gen7data::Pattern(4)}, true},
        {{0x05, "main", "1LIST1", Changed("1LIST1", true, [](Bytes& b) { b.resize(b.size() - 12); })}, true},
        {{0x05, "main", "1LIST1", Changed("1LIST1", true, [](Bytes& b) { b.resize(b.size() + 5, 0); })}, false},
        {{0x05, "main", "1LIST1", Changed("1LIST1", true, [](Bytes& b) { std::fill(b.end() - 12, b.end(), 0xFF); })},
         true},
        {{0x06, "main", "MAT_A", Changed("MAT_A", false, [](Bytes& b) { b.resize(b.size() - 12); })}, true},
        {{0x06, "main", "MAT_A", Changed("MAT_A", false, [](Bytes& b) { std::fill(b.end() - 12, b.end(), 0xFF); })},
         true},
        {{0x06, "main", "MAT_A", Bytes(16, 0)}, false},
    };
    ScratchFolder folder;
    const CString path = folder.File("kept.g1m");
    int index = 0;
    for (const Odd& odd : odds) {
        const ReceivedItem& item = odd.item;
        SCOPED_TRACE(std::to_string(index++) + ": " + item.name + " of " + std::to_string(item.data.size()) + " bytes");
        const std::string before = "the file that was there";
        ASSERT_TRUE(WriteWholeFile(path.GetString(), before.data(), before.size()));
        Row row{"", {}, {}, {}, {item}, {}};
        Image().Initialize();
        CObListEx* list = Objects(row);
        if (odd.refused)
            TestUi().ExpectMessage();
        const int saved = SaveKesmoMcsFile(path.GetString(), list);
        DestroyKesObjList(list);
        TestUi().VerifyAndClear();
        if (odd.refused) {
            EXPECT_EQ(saved, 0);
            EXPECT_EQ(ReadWholeFile(path.GetString()), before);
            continue;
        }
        EXPECT_EQ(saved, 1);
        if (saved != 1)
            continue;
        Image().Initialize();
        CObList* loaded = LoadKesmoMcsFile(path.GetString(), nullptr);
        ASSERT_NE(loaded, nullptr);
        ReceivedItem padded = item;
        padded.data.resize((item.data.size() + 3) / 4 * 4, 0);
        EXPECT_TRUE(Holds(ImageItems(), padded)) << "saved, and not read back as it was";
        DestroyKesObjList(loaded);
    }
    Image().Initialize();
}


namespace {
// A list holding the received item alone, as a receive into an empty list leaves it.
CObListEx* ReceivedOnly(const ReceivedItem& item)
{
    auto* list = new CObListEx;
    unsigned char packet[CKes7Mcs::kPacketBufferSize] = {};
    const int length =
        CKes7Mcs::MakePacket(packet, item.type, item.folder.c_str(), item.name.c_str(), "", unsigned(item.data.size()));
    CKesmoObject7* object = CKesmoObject7::ConstructKesmoObject(packet, length, list);
    EXPECT_NE(object, nullptr) << item.folder << " " << item.name;
    if (object) {
        object->AddItem(packet, length, 0);
        object->AddRecord(item.data.data(), int(item.data.size()));
        EXPECT_NE(AddKesObjList(list, object, 1), nullptr);
    }
    return list;
}
} // namespace

// The save opens the file it wrote with the main-memory file's loader and compares every item with
// what was saved: a file that does not give back what the list holds is refused with one message
// naming the item and the cause, and the old file stays. A letter variable received with bytes that
// are no value is kept by main memory as Math ERROR, so the file would give back another value; the
// other rows spoil the written file after the writer is done.
TEST(McsSaveTable, AFileThatDoesNotGiveBackWhatWasSavedIsRefusedNamingTheItem)
{
    enum class Spoil { none, anotherFile, cut };
    const struct Case {
        const char* what;
        ReceivedItem item;
        Spoil spoil;
        const char* cause;
    } cases[] = {
        {"a letter variable holding bytes that are no value",
         {0x00, CMcsAccHw517::GetAlphaMemoryFolderName(), "A", Bytes(24, 0xFF)}, Spoil::none,
         "/A (kind 0x00) reads back with byte 0 of its data"},
        {"a letter variable holding a value", {0x00, CMcsAccHw517::GetAlphaMemoryFolderName(), "B",
                                               Bytes(reinterpret_cast<const BYTE*>(&CellAt(7)),
                                                     reinterpret_cast<const BYTE*>(&CellAt(7)) + 24)},
         Spoil::none, nullptr},
        {"a picture whose written file is another picture's", {0x07, "main", "PICT1", gen7data::Pattern(2048)},
         Spoil::anotherFile, "main/PICT1 (kind 0x07) reads back with byte"},
        {"a picture whose written file is cut short", {0x07, "main", "PICT1", gen7data::Pattern(2048)}, Spoil::cut,
         "the file as written does not load again"},
    };
    ScratchFolder folder;
    const CString path = folder.File("kept.g1m");
    const CString other = folder.File("other.g1m");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string spoiled;
        if (c.spoil == Spoil::anotherFile) {
            Image().Initialize();
            CObListEx* list = ReceivedOnly({c.item.type, c.item.folder, c.item.name, gen7data::Pattern(2048, 5)});
            ASSERT_EQ(SaveKesmoMcsFile(other.GetString(), list), 1);
            DestroyKesObjList(list);
            spoiled = ReadWholeFile(other.GetString());
        }
        SetReadBackFaultForTesting([&](const char* writtenPath) {
            if (c.spoil == Spoil::anotherFile) {
                ASSERT_TRUE(WriteWholeFile(writtenPath, spoiled.data(), spoiled.size()));
            } else if (c.spoil == Spoil::cut) {
                const std::string whole = ReadWholeFile(writtenPath);
                ASSERT_TRUE(WriteWholeFile(writtenPath, whole.data(), std::min<std::size_t>(whole.size(), 40)));
            }
        });
        const std::string before = "the file that was there";
        ASSERT_TRUE(WriteWholeFile(path.GetString(), before.data(), before.size()));
        Image().Initialize();
        CObListEx* list = ReceivedOnly(c.item);
        const std::size_t shownBefore = TestUi().MessageTexts().size();
        if (c.cause)
            TestUi().ExpectMessage();
        const int saved = SaveKesmoMcsFile(path.GetString(), list);
        SetReadBackFaultForTesting({});
        DestroyKesObjList(list);
        TestUi().VerifyAndClear();
        if (!c.cause) {
            EXPECT_EQ(saved, 1);
            EXPECT_NE(ReadWholeFile(path.GetString()), before);
            continue;
        }
        EXPECT_EQ(saved, 0);
        EXPECT_EQ(ReadWholeFile(path.GetString()), before);
        const std::vector<CString> shown = TestUi().MessageTexts();
        ASSERT_EQ(shown.size(), shownBefore + 1);
        EXPECT_NE(std::string(shown.back().GetString()).find(c.cause), std::string::npos) << shown.back().GetString();
    }
    Image().Initialize();
}

} // namespace mcs_save_table_test
