// Generation-7 item views: programs in the editor and back, lists, matrices and sheets in grids and
// text, equations, settings and memories as text. Values are put into the shared main-memory image
// through its access class, taken out as item data, and the image is emptied again: every view has
// to write its object back into the image before it reads.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "calcsys/memory/McsAccHw517.h"
#include "calcsys/memory/RangeItems.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "common/codes/CgCode.h"
#include "common/codes/ObcdCode.h"
#include "common/link/Kes7Packet.h"
#include "common/link/LinkCom7.h"
#include "data/DataSinks.h"
#include "data/KesObjList.h"
#include "data/KesDataStrings.h"
#include "data/ObListEx.h"
#include "data/gen7/Kes7Classes.h"
#include "data/gen7/McsImageFiles.h"
#include "tests/data/TestObjects.h"
#include "tests/support/CalculatorScript.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUserInterface.h"


namespace gen7_views_test {

namespace {
// The item's data record.
Bytes ViewRecordBytes(CKesmoObject* object, int record)
{
    // The bytes are copied out, so a result can still be compared after a later Read has replaced
    // the record. A missing record gives an empty vector rather than a null pointer.
    int length = 0;
    const BYTE* data = object->GetRecord(record, length, nullptr);
    return data ? Bytes(data, data + length) : Bytes();
}

// All helpers and tests reach the memory through this reference, and the views work on the same
// image. Whatever one test leaves there would show up in the next, which is why the fixture
// initialises it before and after each test.
CMcsAccHw517& Image()
{
    return *CKesmoObject7::McsImageAccess();
}

// Parses number text into the calculator's BCD form. The first parsed cell becomes the real part
// and a second one the imaginary part. The struct starts zeroed, so "5" gives a zero imaginary
// part and text that yields no cell gives zero.
complex_bcd Value(const char* text)
{
    CKesObcdCode code(text);
    code.AsciiToObcd();
    int count = 0;
    oneside_bcd* cells = code.GetObcdPtr(count);
    complex_bcd value{};
    if (cells && count >= 1)
        value.re = cells[0];
    if (cells && count >= 2)
        value.im = cells[1];
    return value;
}

// Turns a number into BCD and back into display text. Expected strings are built with this, so the
// tests check which value stands where and do not depend on how the converter writes digits.
std::string ValueText(const char* text)
{
    const complex_bcd value = Value(text);
    CKesObcdCode code(reinterpret_cast<const unsigned char*>(&value), 1, 12, sizeof value);
    code.ObcdToCg(0);
    return code.GetString().str();
}

// A grid that also records the per-column setting.
class SettingGrid : public IKesGridSink {
public:
    long GetRows() const override { return rows; }
    void SetRows(long r) override { rows = r; }
    long GetCols() const override { return cols; }
    void SetCols(long c) override { cols = c; }
    void SetColWidth(long col, long width) override { widths[col] = width; }
    // Writing a cell creates its map entry even when the text is empty, and Cell relies on that to
    // tell a blank cell from an untouched one.
    void SetTextMatrix(long row, long col, const CString& text) override { cells[{row, col}] = text.str(); }
    void SetColSetting(long col, long value) override { settings[col] = value; }
    std::string Cell(long row, long col) const
    {
        // "(unset)" means the view never wrote this cell, while an empty string means it wrote a
        // blank. The sheet test needs both: cell (4,3) is "" and cell (1,2) is "(unset)".
        auto it = cells.find({row, col});
        return it == cells.end() ? std::string("(unset)") : it->second;
    }
    long rows = 0, cols = 0;
    std::map<long, long> widths, settings;
    std::map<std::pair<long, long>, std::string> cells;
};

// Lines of a view's text (split at CR LF; the last, empty piece after a final CR LF dropped).
std::vector<std::string> Lines(const CString& text)
{
    // For "a\r\nb\r\n" the loop stores "a" and "b" and nothing is left over. For "a\r\n\r\n" it
    // stores "a" and an empty line, so blank lines inside the text still count.
    std::vector<std::string> lines;
    std::string s = text.str();
    std::size_t from = 0;
    for (std::size_t at; (at = s.find("\r\n", from)) != std::string::npos; from = at + 2)
        lines.push_back(s.substr(from, at - from));
    // Text after the last CR LF is kept only when there is some, which covers views that do not
    // end in a line break.
    if (from < s.size())
        lines.push_back(s.substr(from));
    return lines;
}

class Gen7Views : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The program start-up builds the display reverse tables; the editor's text needs them.
        MakeCgToBinTable();
        Image().Initialize();
    }
    void TearDown() override
    {
        // The tests never delete what Add returns, because those objects belong to the list. An
        // object a test builds itself, on the stack or in a unique_ptr, is never put into the
        // list.
        DestroyKesObjList(list);
        Image().Initialize();
    }

    // A new object for one item (built as a packet of that type, folder and name), kept by the list.
    template <class T = CKes7Mcs>
    T* Add(BYTE type, const char* folder, const char* name, const Bytes& data, const char* group = "")
    {
        // T does not choose the class that is built. ConstructKesmoObject picks it from the
        // packet, and T is only the type the caller expects back.
        unsigned char packet[CKes7Mcs::kPacketBufferSize] = {};
        const int length = CKes7Mcs::MakePacket(packet, type, folder, name, group, unsigned(data.size()));
        auto* object = CKesmoObject7::ConstructKesmoObject(packet, length, list);
        EXPECT_NE(object, nullptr) << name;
        if (!object)
            return nullptr;
        object->AddItem(packet, length, 0);
        // The packet and its data are added as a pair, so item n and record n belong together.
        // Empty data is passed as a null pointer with length 0.
        object->AddRecord(data.empty() ? nullptr : data.data(), int(data.size()));
        list->AddTail(object);
        // The cast gives null when the packet produced a class other than T, so callers check the
        // result before using it. The object stays in the list either way.
        return dynamic_cast<T*>(object);
    }
    // Adds a further item to the object.
    static void AddItemTo(CKesmoObject* object, BYTE type, const char* folder, const char* name, const Bytes& data)
    {
        // Works as Add does for an object that already exists: one packet and one record are
        // appended, keeping their indexes in step. The group name is left empty.
        unsigned char packet[CKes7Mcs::kPacketBufferSize] = {};
        const int length = CKes7Mcs::MakePacket(packet, type, folder, name, "", unsigned(data.size()));
        object->AddItem(packet, length, 0);
        object->AddRecord(data.empty() ? nullptr : data.data(), int(data.size()));
    }
    // The data of an item the image holds now.
    static Bytes Taken(int kind, const char* folder, const char* name)
    {
        // McsPointer hands out a pointer to the item's data, and the copy made here lets the
        // caller empty the image straight afterwards. The check is an EXPECT because gtest's
        // ASSERT macros return without a value and cannot be used in a function that returns one.
        std::uint32_t size = 0;
        std::uint8_t* data = nullptr;
        EXPECT_EQ(Image().McsPointer(kind, folder, name, &size, &data), 0) << folder << " " << name;
        return data ? Bytes(data, data + size) : Bytes();
    }
    // Every item the image's listing shows now, as {data type, folder, name, group, data}.
    struct ImageItem {
        BYTE type;
        std::string folder, name, group;
        Bytes data;
    };
    static std::vector<ImageItem> ImageItems()
    {
        std::vector<ImageItem> items;
        // The walk has an access object of its own. The first call passes 1 to start the listing,
        // later calls pass 0 to go on, and any result other than 1 ends it. GetMcsListInfoClose
        // must follow the loop.
        CMcsAccHw517 walk;
        tagCMNMCSINFO info{};
        for (int r = walk.GetMcsListInfo(&info, 1); r == 1; r = walk.GetMcsListInfo(&info, 0)) {
            // Entries of another class and entries without an item name are passed over, so only
            // real items reach the tests.
            if (info.infoClass != 1 || info.item[0] == '\0')
                continue;
            const std::uint8_t* data = CMcsAccHw517::InfoData(&info);
            items.push_back({info.kind, info.folder, info.item, info.group,
                             data ? Bytes(data, data + info.size) : Bytes()});
        }
        walk.GetMcsListInfoClose();
        return items;
    }
    // One object holding the image's items whose names begin with `prefix`, in listing order; the
    // image is emptied afterwards.
    template <class T>
    T* FromImage(const char* prefix)
    {
        // rfind with start position 0 can match only at the beginning of the name, so this is a
        // prefix test: "FMEM" takes both FMEM2 and FMEM5.
        return FromImageIf<T>([&](const ImageItem& item) { return item.name.rfind(prefix, 0) == 0; });
    }
    // The first wanted item creates the object and every later one is appended to it, so the items
    // keep their listing order. ImageItems has already copied all data, which lets the image be
    // emptied at the end.
    template <class T, class Pred>
    T* FromImageIf(Pred wanted)
    {
        T* object = nullptr;
        for (const ImageItem& item : ImageItems()) {
            if (!wanted(item))
                continue;
            if (!object)
                object = Add<T>(item.type, item.folder.c_str(), item.name.c_str(), item.data, item.group.c_str());
            else
                AddItemTo(object, item.type, item.folder.c_str(), item.name.c_str(), item.data);
        }
        // This check stands before Initialize so that a failure message can still list what the
        // image held.
        EXPECT_NE(object, nullptr) << Listing();
        Image().Initialize();
        return object;
    }
    static std::string Listing()
    {
        std::string text = "image holds:";
        for (const ImageItem& item : ImageItems())
            text += " [" + std::to_string(item.type) + " " + item.folder + " " + item.name + " " + item.group + "]";
        return text;
    }
    static std::string View(CKesmoObject* object, int item = 0)
    {
        // Collects what the object writes for one item into a string. The views are compared as
        // whole texts, including their line breaks.
        CTextBufferSink edit;
        object->Write(&edit, item);
        return edit.m_text.str();
    }

    // Created anew for each test, since gtest builds a fresh fixture object per test, and given up
    // in TearDown.
    CObListEx* list = new CObListEx;
};

// ---- programs --------------------------------------------------------------------------------------

Bytes ProgramData(const Bytes& text)
{
    // Ten distinct header bytes make it visible if a Read shifts, clears or overwrites the header.
    Bytes data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    data.insert(data.end(), text.begin(), text.end());
    // Pads with zeros up to the stored size. Eight text bytes make 18 with the header, one closing
    // zero makes 19, and whole words of four bytes bring it to 20.
    data.resize(std::size_t(CKes7ProgramFile::CalcProgSize(int(text.size()))), 0);
    return data;
}

TEST(Gen7Program, SizeHoldsHeaderTextAndAZeroInWholeWords)
{
    // The pairs sit on both sides of a word boundary. One text byte needs 10 + 1 + 1 = 12 and fits
    // exactly; two need 13 and go up to 16. Likewise 5 gives 16 and 6 gives 20.
    const int cases[][2] = {{0, 12}, {1, 12}, {2, 16}, {5, 16}, {6, 20}, {9, 20}};
    for (const auto& c : cases)
        EXPECT_EQ(CKes7ProgramFile::CalcProgSize(c[0]), c[1]) << c[0];
}

TEST_F(Gen7Views, ProgramShowsNameAndLinesAndReadsBackTheSameTokens)
{
    const Bytes text = {'A', 0x89, 'B', 0x0D, '2', 0xF7, 0x0E, 'C'};
    auto* program = Add<CKes7ProgramFile>(1, "system", "PROG", ProgramData(text), "PROGRAM");
    ASSERT_NE(program, nullptr);
    const std::string shown = View(program);
    ASSERT_EQ(shown.rfind("Filename:PROG\r\nA", 0), 0u) << shown;
    // The line-end glyph is followed by CR LF; the program's second line comes after it.
    EXPECT_EQ(Lines(CString(shown)).size(), 3u);
    // The view's own output is fed back as editor text, so whatever Write adds, the caption line
    // and the CR LF after the line-end glyph, has to be taken out again by Read.
    CTextBufferSink edit;
    edit.m_text = CString(shown);
    EXPECT_EQ(program->Read(&edit, 0), 1);
    // The comparison covers the whole record: the ten header bytes, which the editor never shows,
    // and the zero padding as well as the tokens.
    EXPECT_EQ(HexBytes(ViewRecordBytes(program, 0)), HexBytes(ProgramData(text)));
    EXPECT_EQ(program->GetDataLength(0, 0, 0), 20u);
    EXPECT_EQ(View(program), shown);
    // No item: only the caption.
    EXPECT_EQ(View(program, 1), "Filename:");
}

TEST_F(Gen7Views, ProgramTextEndsWithItsDataWithoutATerminator)
{
    // A record read from a file may end right after the text, or hold less than the packet announces.
    const Bytes bare = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 'A', 'B'};
    auto* program = Add<CKes7ProgramFile>(1, "system", "PROG", bare, "PROGRAM");
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(View(program), "Filename:PROG\r\nAB");
    auto* longer = Add<CKes7ProgramFile>(1, "system", "LONG", bare, "PROGRAM");
    ASSERT_NE(longer, nullptr);
    int length = 0;
    BYTE* packet = longer->GetItem(0, length);
    ASSERT_NE(packet, nullptr);
    // The packet now announces 400 bytes while the record still has 12. The view must go by the
    // record's real length, or it would read past its end.
    CLinkCom7::MakePacketDataCommonSize(packet + KES7_BODY_OFFSET, 400);
    EXPECT_EQ(View(longer), "Filename:LONG\r\nAB");
}

TEST_F(Gen7Views, ReadKeepsTheNameCutsHalfTokensAndKeepsLongLinesWhole)
{
    auto* program = Add<CKes7ProgramFile>(1, "system", "PROG", ProgramData({}), "PROGRAM");
    ASSERT_NE(program, nullptr);
    // textBytes is the number of text bytes expected to be left after Read. The tail 7F F7 F9 is
    // dropped as a whole, so that case keeps only the two bytes of "AB". The 300-character case
    // shows that a line is neither cut nor wrapped.
    const struct Case {
        std::string after;
        std::size_t textBytes;
    } cases[] = {
        {"", 0},
        {"ABCDE", 5},
        {"ABCDEF", 6},
        {"AB" + std::string("\x7F\xF7\xF9", 3), 2},
        {std::string(300, 'A'), 300},
    };
    for (const Case& c : cases) {
        CTextBufferSink edit;
        // The caption names another program on purpose: the check of GetItemName below shows that
        // editing the caption does not rename the item.
        edit.m_text = CString("Filename:OTHER\r\n" + c.after);
        EXPECT_EQ(program->Read(&edit, 0), 1);
        const Bytes record = ViewRecordBytes(program, 0);
        EXPECT_EQ(record.size(), std::size_t(CKes7ProgramFile::CalcProgSize(int(c.textBytes)))) << c.after;
        // The size in the packet and the length of the record have to change together on every
        // Read, whether the text grows or shrinks.
        EXPECT_EQ(program->GetDataLength(0, 0, 0), record.size());
        EXPECT_EQ(Bytes(record.begin(), record.begin() + 10), (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        EXPECT_EQ(program->GetItemName(0).str(), "PROG");
    }
}

TEST_F(Gen7Views, ReadStoresIntoTheImageFileTheListMirrors)
{
    ScratchFolder folder;
    const std::string path = folder.File("memory.g1m").str();
    auto* program = Add<CKes7ProgramFile>(1, "system", "PROG", ProgramData({'A'}), "PROGRAM");
    ASSERT_NE(program, nullptr);
    // From here on the list is tied to this file, so a successful Read writes the changed program
    // there too, without a separate save call in the test.
    ASSERT_EQ(list->SetMcsFileName(path.c_str()), 1);
    CTextBufferSink edit;
    edit.m_text = CString("Filename:PROG\r\nXYZ");
    ASSERT_EQ(program->Read(&edit, 0), 1);
    // The file is loaded into a second, independent list, so the check sees what was really stored
    // and not the object still in memory.
    CObListEx* loaded = CKesmoObject7::LoadKesmoMcsFile(path.c_str(), nullptr);
    ASSERT_NE(loaded, nullptr);
    bool found = false;
    for (POSITION pos = loaded->GetHeadPosition(); pos;) {
        auto* object = static_cast<CKesmoObject*>(loaded->GetNext(pos));
        if (object->GetGroupName() == "Program") {
            found = true;
            EXPECT_EQ(HexBytes(ViewRecordBytes(object, 0)), HexBytes(ProgramData({'X', 'Y', 'Z'})));
        }
    }
    // Without this flag the test would pass even if the file held no program, since the comparison
    // inside the loop would never run.
    EXPECT_TRUE(found);
    DestroyKesObjList(loaded);
}

TEST_F(Gen7Views, AFullImageShowsMemoryFullOnceAndKeepsDataAndFile)
{
    ScratchFolder folder;
    const std::string path = folder.File("memory.g1m").str();
    auto* program = Add<CKes7ProgramFile>(1, "system", "PROG", ProgramData({'A'}), "PROGRAM");
    ASSERT_NE(program, nullptr);
    ASSERT_EQ(list->SetMcsFileName(path.c_str()), 1);
    // The file is written once before the edit, so there is a known content to compare with after
    // the refused Read.
    ASSERT_EQ(SaveKesmoMcsFile(path.c_str(), list), 1);
    const std::string fileBefore = ReadWholeFile(path.c_str());
    TestUi().ExpectMessage();
    CTextBufferSink edit;
    // Far more text than main memory holds.
    edit.m_text = CString("Filename:PROG\r\n" + std::string(70000, 'A'));
    // Read reports the refusal with 0. The checks after it show that nothing was half done: one
    // message, the old record, the old announced size of 12 and the same file bytes.
    EXPECT_EQ(program->Read(&edit, 0), 0);
    ASSERT_EQ(TestUi().MessageTexts().size(), 1u);
    EXPECT_NE(TestUi().MessageTexts()[0].Find("Memory Full"), -1);
    EXPECT_EQ(HexBytes(ViewRecordBytes(program, 0)), HexBytes(ProgramData({'A'})));
    EXPECT_EQ(program->GetDataLength(0, 0, 0), 12u);
    EXPECT_EQ(ReadWholeFile(path.c_str()), fileBefore);
}

TEST_F(Gen7Views, NewProgramIsAnEmptyPacketAndTwelveZeroBytes)
{
    // This object lives on the stack and is not in any list, so AddNewItem is tested without an
    // attached list or file.
    CKes7ProgramFile program;
    EXPECT_EQ(program.AddNewItem("NEW", nullptr), 0);
    int length = 0;
    const BYTE* packet = program.GetItem(0, length);
    ASSERT_NE(packet, nullptr);
    unsigned char expected[CKes7Mcs::kPacketBufferSize] = {};
    // The literal is split after "\x01" because a hex escape takes in all hex digits that follow.
    // "0000000C" is the data size 12, and "06", "03" and "07" are the lengths of "system", "NEW"
    // and "PROGRAM". "0028" is hexadecimal for the 40 characters after that field.
    const std::string head = "\x01" "251" "0028" "00" "01" "0000000C" "06" "03" "07" "00" "00" "00" "systemNEWPROGRAM";
    ASSERT_EQ(length, int(head.size()));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(packet), std::size_t(length)), head);
    (void)expected;
    EXPECT_EQ(ViewRecordBytes(&program, 0), Bytes(12, 0));
    // AddNewItem returns the index of the new item, so the second one gives 1.
    EXPECT_EQ(program.AddNewItem("TWO", nullptr), 1);
}

// ---- lists and matrices ----------------------------------------------------------------------------

Bytes ListData(const char* name, int count)
{
    // Builds a list in an empty image, copies its stored bytes and empties the image again. The
    // caller gets real item data, and a view can show the values only if it works from its own
    // object.
    Image().Initialize();
    EXPECT_EQ(Image().CreateList(name, count), 0);
    for (int k = 1; k <= count; ++k) {
        CString text;
        // Element k holds 7k, so a list of three reads 7, 14, 21. No value equals its row number,
        // and a mix-up of the two columns would show.
        text.Format("%d", k * 7);
        const complex_bcd value = Value(text.GetString());
        EXPECT_EQ(Image().SetList(name, k, &value), 0);
    }
    std::uint32_t size = 0;
    std::uint8_t* data = nullptr;
    EXPECT_EQ(Image().McsPointer(kMcsAccByName, "main", name, &size, &data), 0);
    const Bytes bytes = data ? Bytes(data, data + size) : Bytes();
    Image().Initialize();
    return bytes;
}

TEST_F(Gen7Views, ListGridsHaveAtLeastTenNumberedRows)
{
    // The row count includes the heading row. Three values are filled up to ten rows, giving 11,
    // and twenty values give 21.
    const struct Case {
        int count;
        long rows;
    } cases[] = {{3, 11}, {10, 11}, {20, 21}};
    for (const Case& c : cases) {
        auto* listObject = Add<CKes7List>(5, "main", "1LIST3", ListData("1LIST3", c.count), "LIST 3");
        ASSERT_NE(listObject, nullptr);
        SettingGrid grid;
        EXPECT_EQ(listObject->CanWriteGrid(0, 1), 1);
        EXPECT_EQ(listObject->WriteGrid(&grid, 0), 1);
        EXPECT_EQ(grid.rows, c.rows);
        EXPECT_EQ(grid.cols, 2);
        EXPECT_EQ(grid.widths[0], 400);
        EXPECT_EQ(grid.widths[1], 650);
        EXPECT_EQ(grid.Cell(0, 1), "1");
        EXPECT_EQ(grid.Cell(c.rows - 1, 0), std::to_string(c.rows - 1));
        EXPECT_EQ(grid.Cell(1, 1), ValueText("7"));
        EXPECT_EQ(grid.Cell(c.count, 1), ValueText(std::to_string(c.count * 7).c_str()));
        // The rows that only fill the grid up get a number but no value. With three values, cell
        // (4,1) is never written.
        EXPECT_EQ(grid.Cell(c.count + 1, 1), "(unset)");
    }
    // Add appends at the tail, so the list's head is still the object from the first case, the one
    // with three values.
    EXPECT_EQ(View(list->GetHead() ? static_cast<CKesmoObject*>(list->GetHead()) : nullptr),
              "List 3 : 3 data\r\n[1] = " + ValueText("7") + "\r\n[2] = " + ValueText("14") + "\r\n[3] = " +
                  ValueText("21") + "\r\n");
}

TEST_F(Gen7Views, AnEmptyListShowsItsMessageOnceAndOpensNoGrid)
{
    auto* listObject = Add<CKes7List>(5, "main", "1LIST3", ListData("1LIST3", 0), "LIST 3");
    ASSERT_NE(listObject, nullptr);
    // One message is announced for two calls. The second argument of CanWriteGrid decides whether
    // the refusal is shown: 1 shows it, 0 only returns the answer.
    TestUi().ExpectMessage();
    EXPECT_EQ(listObject->CanWriteGrid(0, 1), 0);
    EXPECT_EQ(listObject->CanWriteGrid(0, 0), 0);
    ASSERT_EQ(TestUi().MessageTexts().size(), 1u);
    EXPECT_NE(TestUi().MessageTexts()[0].Find("no data into a list"), -1);
    SettingGrid grid;
    EXPECT_EQ(listObject->WriteGrid(&grid, 0), 0);
    EXPECT_TRUE(grid.cells.empty());
    EXPECT_EQ(View(listObject), "");
}

TEST_F(Gen7Views, ListNamesAndGroups)
{
    // The digit in front of LIST is not part of the shown name. For a list file the group tells
    // the file, so 2LIST4 in "LISTFILE 2" becomes "List 4" under "File 2".
    const struct Case {
        const char* name;
        const char* group;
        const char* itemName;
        const char* groupName;
    } cases[] = {
        {"1LIST3", "LIST 3", "List 3", "List"},
        {"0LIST0", "LIST ANS", "List ANS", "List"},
        {"1LIST12", "LIST 12", "List 12", "List"},
        {"2LIST4", "LISTFILE 2", "List 4", "File 2"},
    };
    for (const Case& c : cases) {
        unsigned char packet[CKes7Mcs::kPacketBufferSize] = {};
        const int length = CKes7Mcs::MakePacket(packet, 5, "main", c.name, c.group, 0);
        CKes7List object;
        object.AddItem(packet, length, 0);
        EXPECT_EQ(object.GetItemName(0).str(), c.itemName);
        EXPECT_EQ(object.GetGroupName().str(), c.groupName);
        // An index past the last item gives an empty name.
        EXPECT_EQ(object.GetItemName(1).str(), "");
    }
}

TEST_F(Gen7Views, ListsCompareByNumberOutsideListFilesAndMergeByFile)
{
    // Packets of their exact length are needed here: the buffer starts at full size and is then
    // cut to what MakePacket reports.
    auto packet = [](const char* name, const char* group) {
        Bytes bytes(CKes7Mcs::kPacketBufferSize);
        bytes.resize(std::size_t(CKes7Mcs::MakePacket(bytes.data(), 5, "main", name, group, 0)));
        return bytes;
    };
    CKes7List lists;
    const Bytes a = packet("1LIST3", "LIST 3"), b = packet("2LIST3", "LIST 3"), c = packet("1LIST4", "LIST 4");
    // Outside list files the leading digit is ignored, so 1LIST3 and 2LIST3 count as the same list
    // and only the number after LIST separates them.
    EXPECT_EQ(lists.CompareHeaderRecord(a.data(), b.data(), 1), 0);
    EXPECT_NE(lists.CompareHeaderRecord(a.data(), c.data(), 1), 0);
    const Bytes f1 = packet("1LIST3", "LISTFILE 1"), f2 = packet("2LIST3", "LISTFILE 1");
    // Inside a list file the leading digit counts, and the same two names are different lists.
    EXPECT_NE(lists.CompareHeaderRecord(f1.data(), f2.data(), 1), 0);
    // The results for missing input are fixed as well: a null first header gives 1 and a null
    // second one -1. With 0 as the third argument even the pair that matched above gives 1.
    EXPECT_EQ(lists.CompareHeaderRecord(nullptr, a.data(), 1), 1);
    EXPECT_EQ(lists.CompareHeaderRecord(a.data(), b.data(), 0), 1);
    EXPECT_EQ(lists.CompareHeaderRecord(a.data(), nullptr, 1), -1);

    auto object = [&](const Bytes& p) {
        auto* o = new CKes7List;
        o->AddItem(p.data(), int(p.size()), 0);
        return std::unique_ptr<CKes7List>(o);
    };
    auto file1a = object(packet("1LIST1", "LISTFILE 1")), file1b = object(packet("1LIST2", "LISTFILE 1"));
    auto file2 = object(packet("2LIST1", "LISTFILE 2"));
    auto free1 = object(packet("1LIST5", "LIST 5")), free2 = object(packet("1LIST6", "LIST 6"));
    // IsTypeOf decides whether lists may share one object. Two lists of file 1 may, lists of files
    // 1 and 2 may not. The lists outside files follow the same leading digit: 1LIST5 goes with
    // file 1, 2LIST6 does not.
    EXPECT_EQ(file1a->IsTypeOf(file1b.get()), 1);
    EXPECT_EQ(file1a->IsTypeOf(file2.get()), 0);
    EXPECT_EQ(free1->IsTypeOf(free2.get()), 1);
    EXPECT_EQ(free1->IsTypeOf(file1a.get()), 1);
    EXPECT_EQ(object(packet("2LIST6", "LIST 6"))->IsTypeOf(file1a.get()), 0);
}

TEST_F(Gen7Views, MatrixGridAndText)
{
    ASSERT_EQ(Image().CreateMatrix("MAT_A", 2, 2), 0);
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 2; ++c) {
            // Each value spells its own position: 21 is row 2, column 1. If rows and columns were
            // swapped, 12 would appear there.
            const complex_bcd value = Value(std::to_string(r * 10 + c).c_str());
            ASSERT_EQ(Image().SetMatrix("MAT_A", r, c, &value), 0);
        }
    auto* matrix = Add<CKes7Matrix>(6, "main", "MAT_A", Taken(kMcsAccByName, "main", "MAT_A"), "MAT A");
    ASSERT_NE(matrix, nullptr);
    Image().Initialize();
    SettingGrid grid;
    EXPECT_EQ(matrix->CanWriteGrid(0, 1), 1);
    EXPECT_EQ(matrix->WriteGrid(&grid, 0), 1);
    // A small matrix is shown in a grid of at least five by five, and the heading row and column
    // make it six by six.
    EXPECT_EQ(grid.rows, 6);
    EXPECT_EQ(grid.cols, 6);
    for (long k = 1; k <= 5; ++k) {
        EXPECT_EQ(grid.Cell(k, 0), std::to_string(k));
        EXPECT_EQ(grid.Cell(0, k), std::to_string(k));
        EXPECT_EQ(grid.widths[k], 650);
    }
    EXPECT_EQ(grid.widths[0], 400);
    EXPECT_EQ(grid.Cell(2, 1), ValueText("21"));
    EXPECT_EQ(View(matrix), "MAT_A : 2 rows, 2 columns\r\n[1,1] = " + ValueText("11") + "\r\n[1,2] = " +
                                ValueText("12") + "\r\n[2,1] = " + ValueText("21") + "\r\n[2,2] = " +
                                ValueText("22") + "\r\n");
}

// ---- spreadsheets -----------------------------------------------------------------------------------

TEST_F(Gen7Views, SheetGridTakesTheUsedColumnsWithLetterHeadings)
{
    // Only A1 and C5 are filled, with the row given before the column. That leaves column B empty
    // between two used columns and blank cells above the value in column C.
    Image().CreateSpreadSheet("SHEET1");
    const complex_bcd one = Value("1"), five = Value("5");
    Image().SetSpreadSheet("SHEET1", 1, 1, &one);
    Image().SetSpreadSheet("SHEET1", 5, 3, &five);
    auto* sheet = FromImage<CKes7SpreadSheet>("SHEET1");
    ASSERT_NE(sheet, nullptr);
    SettingGrid grid;
    EXPECT_EQ(sheet->CanWriteGrid(0, 1), 1);
    EXPECT_EQ(sheet->WriteGrid(&grid, 0), 1);
    // Row 5 and column 3 are the last ones used, and one heading row and one heading column are
    // added. A sheet is not filled up to a minimum size as lists and matrices are.
    EXPECT_EQ(grid.rows, 6);
    EXPECT_EQ(grid.cols, 4);
    EXPECT_EQ(grid.Cell(0, 1), "A");
    EXPECT_EQ(grid.Cell(0, 3), "C");
    EXPECT_EQ(grid.Cell(5, 0), "5");
    EXPECT_EQ(grid.widths[0], 400);
    EXPECT_EQ(grid.widths[2], 650);
    // Every data column receives the setting and the heading column 0 does not; comparing the
    // whole map checks both.
    EXPECT_EQ(grid.settings, (std::map<long, long>{{1, 4}, {2, 4}, {3, 4}}));
    EXPECT_EQ(grid.Cell(1, 1), ValueText("1"));
    // Column B has no cells at all and is left untouched, while column C reaches down to row 5, so
    // its rows 1 to 4 are written as blanks.
    EXPECT_EQ(grid.Cell(1, 2), "(unset)");
    EXPECT_EQ(grid.Cell(4, 3), "");
    EXPECT_EQ(grid.Cell(5, 3), ValueText("5"));
    // The text goes column by column, not row by row, and each column stops at its last used row:
    // one line for A, none for B, five for C.
    EXPECT_EQ(View(sheet), "SHEET1 : \r\n[1,A] = " + ValueText("1") +
                               "\r\n[1,C] = \r\n[2,C] = \r\n[3,C] = \r\n[4,C] = \r\n[5,C] = " + ValueText("5") +
                               "\r\n");
}

TEST_F(Gen7Views, SheetWithoutColumnAShowsItsMessage)
{
    Image().CreateSpreadSheet("SHEET1");
    const complex_bcd five = Value("5");
    // The same value as before in C5, but nothing in column A. This alone makes the view refuse
    // the grid, although the sheet is not empty.
    Image().SetSpreadSheet("SHEET1", 5, 3, &five);
    auto* sheet = FromImage<CKes7SpreadSheet>("SHEET1");
    ASSERT_NE(sheet, nullptr);
    TestUi().ExpectMessage();
    EXPECT_EQ(sheet->CanWriteGrid(0, 1), 0);
    ASSERT_EQ(TestUi().MessageTexts().size(), 1u);
    EXPECT_NE(TestUi().MessageTexts()[0].Find("s-sheet"), -1);
}

// ---- equations ------------------------------------------------------------------------------------

const std::string kMark = "\xD4";
// Subscript digits are the bytes 0xA0 to 0xA9. A number from 10 to 99 becomes two of them: 10
// gives A1 A0.
std::string Sub(int k)
{
    std::string text;
    if (k >= 10)
        text += char(0xA0 + k / 10);
    return text + char(0xA0 + k % 10);
}

// Fills a matrix with row * 10 + column. The ASSERT macros need a void function, and they leave
// only this helper, not the calling test.
void FillMatrix(const char* name, int rows, int columns)
{
    ASSERT_EQ(Image().CreateMatrix(name, rows, columns), 0);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= columns; ++c) {
            const complex_bcd value = Value(std::to_string(r * 10 + c).c_str());
            ASSERT_EQ(Image().SetMatrix(name, r, c, &value), 0);
        }
}

TEST_F(Gen7Views, SimultaneousEquationCoefficients)
{
    // Two rows are two equations. The three columns are the factors of X and Y and the constant on
    // the right-hand side.
    FillMatrix("SIMLCOEF", 2, 3);
    auto* equation = FromImage<CKes7Equation>("SIMLCOEF");
    ASSERT_NE(equation, nullptr);
    EXPECT_EQ(equation->GetViewType(0, 0), 1);
    std::string expected = "Simultaneous Equation:2 unknown\r\n2 rows, 3 Columns\r\n";
    expected += "a" + kMark + "X+b" + kMark + "Y=c" + kMark + "\r\n";
    // The letter comes from the column and the subscript from the row, so row 1, column 2 gives
    // the label b with subscript 1 and the value 12.
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 3; ++c)
            expected += std::string(1, char('a' + c - 1)) + Sub(r) + " = " +
                        ValueText(std::to_string(r * 10 + c).c_str()) + "\r\n";
    EXPECT_EQ(View(equation), expected);
}

TEST_F(Gen7Views, PolynomialEquationCoefficients)
{
    // A single row of three coefficients means degree two, which the title calls "Square". The
    // labels are plain letters here, with no subscripts and no spaces around the equals sign.
    FillMatrix("POLYCOEF", 1, 3);
    auto* equation = FromImage<CKes7Equation>("POLYCOEF");
    ASSERT_NE(equation, nullptr);
    EXPECT_EQ(View(equation), "Polynomial Equation:Square\r\naX^2+bX+c=0\r\na=" + ValueText("11") + "\r\nb=" +
                                  ValueText("12") + "\r\nc=" + ValueText("13") + "\r\n");
}

TEST(Gen7EquationForms, GeneralForms)
{
    // The lowest terms have their own forms: the constant has no X, and X to the first power has
    // no exponent. Degree 0 leaves only the constant.
    EXPECT_EQ(CKes7Equation::MakePolyTemplate(0).str(), "a=0");
    EXPECT_EQ(CKes7Equation::MakePolyTemplate(1).str(), "aX+b=0");
    EXPECT_EQ(CKes7Equation::MakePolyTemplate(3).str(), "aX^3+bX^2+cX+d=0");
    std::string ten;
    // At degree ten the letters give way to "a" with a subscript counting from 0. The loop covers
    // the powers 10 down to 2; the last two terms are added after it because they carry no
    // exponent.
    for (int i = 0; i <= 8; ++i)
        ten += "a" + Sub(i) + "X^" + std::to_string(10 - i) + "+";
    ten += "a" + Sub(9) + "X+a" + Sub(10) + "=0";
    EXPECT_EQ(CKes7Equation::MakePolyTemplate(10).str(), ten);
    EXPECT_EQ(Sub(10), "\xA1\xA0");
    EXPECT_EQ(CKes7Equation::MakeSimulTemplate(3).str(),
              "a" + kMark + "X+b" + kMark + "Y+c" + kMark + "Z=d" + kMark);
    std::string seven;
    // With seven unknowns the letters X, Y, Z are replaced by X with a subscript, and every factor
    // is an "a" with the row mark and the column number. The constant is then called b.
    for (int j = 1; j <= 7; ++j)
        seven += "a" + kMark + Sub(j) + "X" + Sub(j) + (j < 7 ? "+" : "=");
    EXPECT_EQ(CKes7Equation::MakeSimulTemplate(7).str(), seven + "b" + kMark);
}

TEST_F(Gen7Views, PolynomialOfDegreeTenLabelsWithTwoDigitSubscripts)
{
    FillMatrix("POLYCOEF", 1, 11);
    auto* equation = FromImage<CKes7Equation>("POLYCOEF");
    ASSERT_NE(equation, nullptr);
    const std::vector<std::string> lines = Lines(CString(View(equation)));
    // One title line, one line for the general form and eleven coefficients make 13.
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[0], "Polynomial Equation:Degree 10");
    EXPECT_EQ(lines[1], CKes7Equation::MakePolyTemplate(10).str());
    EXPECT_EQ(lines[2], "a" + Sub(0) + "=" + ValueText("11"));
    // The last coefficient is in row 1, column 11, so its value is 10 + 11 = 21.
    EXPECT_EQ(lines[12], "a" + Sub(10) + "=" + ValueText("21"));
}

TEST_F(Gen7Views, EquationNamesTypesAndResultMatrices)
{
    auto make = [](BYTE type, const char* name) {
        unsigned char packet[CKes7Mcs::kPacketBufferSize] = {};
        const int length = CKes7Mcs::MakePacket(packet, type, "main", name, "", 0);
        auto* object = new CKes7Equation;
        object->AddItem(packet, length, 0);
        return std::unique_ptr<CKes7Equation>(object);
    };
    auto solver = make(4, "EQU_SOLV"), limits = make(6, "EQSLVLMT"), result = make(6, "POLYRSLT"),
         coefficients = make(6, "SIMLCOEF"), other = make(6, "POLYCOEF");
    // The solver's equation and its limits are items of different data types, 4 and 6, yet they
    // form one object under the group "SOLV". Coefficient matrices share the type 6 and still stay
    // apart by name.
    EXPECT_EQ(solver->IsTypeOf(limits.get()), 1);
    EXPECT_EQ(solver->GetGroupName().str(), "SOLV");
    EXPECT_EQ(limits->GetGroupName().str(), "SOLV");
    EXPECT_EQ(coefficients->GetGroupName().str(), "SIMLCOEF");
    EXPECT_EQ(coefficients->IsTypeOf(other.get()), 0);
    EXPECT_EQ(coefficients->IsTypeOf(make(6, "SIMLCOEF").get()), 1);
    EXPECT_EQ(result->IsResultMatrix(0), 1);
    // View type 0 is returned for the matrices that hold results, while coefficient matrices give
    // 1.
    EXPECT_EQ(result->GetViewType(0, 0), 0);
    EXPECT_EQ(make(6, "SIMLRSLT")->GetViewType(0, 0), 0);
    EXPECT_EQ(make(6, "POLYMULT")->GetViewType(0, 0), 0);
    EXPECT_EQ(coefficients->GetViewType(0, 0), 1);
    EXPECT_EQ(solver->GetItemName(0).str(), "EQU_SOLV");
}

TEST_F(Gen7Views, SolverShowsItsEquationAndLimits)
{
    ASSERT_EQ(Image().SetEquSolv("2X"), 0);
    const complex_bcd lower = Value("-3"), upper = Value("9");
    ASSERT_EQ(Image().SetEqslvlmt(&lower.re, &upper.re), 0);
    // The items must be copied before FromImageIf runs, because it empties the image. The limits
    // are then appended to the solver object from this copy.
    const std::vector<ImageItem> items = ImageItems();
    auto* solver = FromImageIf<CKes7Equation>([](const ImageItem& item) { return item.name == "EQU_SOLV"; });
    ASSERT_NE(solver, nullptr);
    bool limits = false;
    for (const ImageItem& item : items)
        if (item.name == "EQSLVLMT") {
            AddItemTo(solver, item.type, item.folder.c_str(), item.name.c_str(), item.data);
            limits = true;
        }
    ASSERT_TRUE(limits) << Listing();
    EXPECT_EQ(View(solver), "Solv Setting\r\nEq:2X\r\nLower:" + ValueText("-3") + "\r\nUpper:" + ValueText("9") +
                                "\r\n");
}

// ---- settings and memories ------------------------------------------------------------------------

TEST_F(Gen7Views, GraphFunctionsShowTheirTypeSigns)
{
    // The type number decides the sign after the name: 264 is shown as "=" and 392 as "<".
    // Function 2 is never set, and the view leaves it out.
    ASSERT_EQ(Image().SetGraphFunctionPoint(1, "X", 1, 264, 0, 0), 0);
    ASSERT_EQ(Image().SetGraphFunctionPoint(3, "2X", 1, 392, 0, 0), 0);
    ASSERT_EQ(Image().GetGraphFunctionType(3), 392) << Listing();
    // The functions are chosen by their data type and not by name, so both end up in one object.
    auto* functions = FromImageIf<CKes7GraphFunction>([](const ImageItem& item) { return item.type == 2; });
    ASSERT_NE(functions, nullptr);
    EXPECT_EQ(View(functions), "Graph Function:\r\nY1=X\r\nY3<2X\r\n");
}

TEST_F(Gen7Views, FunctionMemoriesEndWithASpace)
{
    // Slots 2 and 5 are filled with a gap between them. Only filled slots become items, and each
    // keeps its own number in its name.
    ASSERT_EQ(Image().SetFMem(2, "X"), 0);
    ASSERT_EQ(Image().SetFMem(5, "2X"), 0);
    auto* memories = FromImage<CKes7FunctionMemory>("FMEM");
    ASSERT_NE(memories, nullptr);
    EXPECT_EQ(memories->GetItemCount(), 2);
    EXPECT_EQ(memories->GetItemName(0).str(), "FMEM2");
    EXPECT_EQ(View(memories), "Function Memory:\r\nFMEM2:X \r\nFMEM5:2X \r\n");
}

// Converts one character code to its display text, for names that cannot be typed as plain letters
// in the expected string.
std::string Glyph(unsigned char code)
{
    CKesCgCode text(&code, 1);
    text.BinToCg(7);
    return text.GetStrData().str();
}

TEST_F(Gen7Views, LetterVariablesListTwentyNineLinesAndRemovingClearsThem)
{
    const complex_bcd five = Value("5");
    // Only the letter A is stored, as the raw bytes of one BCD value.
    auto* letters = Add<CKes7VariableMemory>(0, "", "A", Bytes(reinterpret_cast<const BYTE*>(&five),
                                                                reinterpret_cast<const BYTE*>(&five) + sizeof five));
    ASSERT_NE(letters, nullptr);
    const std::vector<std::string> lines = Lines(CString(View(letters)));
    ASSERT_EQ(lines.size(), 30u);
    EXPECT_EQ(lines[0], "Alpha Memory:");
    EXPECT_EQ(lines[1], "A=" + ValueText("5"));
    EXPECT_EQ(lines[2], "B=" + ValueText("0"));
    EXPECT_EQ(lines[27].rfind(Glyph(0xCD) + "=", 0), 0u);
    EXPECT_EQ(lines[28].rfind(Glyph(0xCE) + "=", 0), 0u);
    EXPECT_EQ(lines[29].rfind(Glyph(0xC0) + "=", 0), 0u);

    // Removing does not take the letter item away. The item and the object both stay, and the
    // record is overwritten with zeros at its old length.
    EXPECT_EQ(letters->RemoveItemEx(0, -1), 0);
    EXPECT_EQ(letters->GetItemCount(), 1);
    EXPECT_EQ(ViewRecordBytes(letters, 0), Bytes(sizeof(complex_bcd), 0));
    EXPECT_EQ(list->GetCount(), 1);
}

TEST_F(Gen7Views, RecursionSettingLinesRepeatPerFolderItemUnderOneTitle)
{
    const complex_bcd start = Value("2");
    ASSERT_EQ(Image().SetRecursionRange(1, &start.re), 0);
    auto* recursion = FromImageIf<CKes7Recursion>([](const ImageItem& item) { return item.folder == "@RECUR"; });
    ASSERT_NE(recursion, nullptr);
    int length = 0;
    // The record of the first item is reused as data for a second one. The bytes are copied into a
    // vector before the call, so adding to the object cannot disturb the source.
    const BYTE* data = recursion->GetRecord(0, length, nullptr);
    AddItemTo(recursion, 0xFE, "@RECUR", "RECRX", Bytes(data, data + length));
    const std::vector<std::string> lines = Lines(CString(View(recursion)));
    ASSERT_EQ(lines.size(), 1u + 28u + 1u);
    EXPECT_EQ(lines[0], "Recursion Setting:");
    EXPECT_EQ(lines[1], "Start:" + ValueText("2"));
    EXPECT_EQ(lines[14], "cnStart:" + ValueText("0"));
    EXPECT_EQ(lines[15], "Start:" + ValueText("2"));
    // Lines drops only the empty piece after the final CR LF, so this blank line means the view
    // really ends with one more line break.
    EXPECT_EQ(lines[29], "");
}

TEST_F(Gen7Views, ViewWindowAndTableRangeLines)
{
    // All fields start at zero and only two are set, one near the start of the view and one near
    // its end, to show that the labels match their fields.
    ViewWindow window{};
    window.xmin = Value("-6").re;
    window.tpitch = Value("1").re;
    ASSERT_EQ(Image().SetViewWindow("VWIN", &window), 0);
    range table{Value("1").re, Value("5").re, Value("2").re};
    ASSERT_EQ(Image().SetTableRange(&table), 0);
    // FromImage empties the image, so the table range has to be copied out here to be available in
    // the second half of the test.
    const std::vector<ImageItem> items = ImageItems();
    auto* windows = FromImage<CKes7ViewWindow>("VWIN");
    ASSERT_NE(windows, nullptr);
    const std::vector<std::string> lines = Lines(CString(View(windows)));
    // The name line is followed by eleven setting lines.
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0], "VWIN:");
    EXPECT_EQ(lines[1], "Xmin:" + ValueText("-6"));
    EXPECT_EQ(lines[10], "T\xE4ptch:" + ValueText("1"));
    EXPECT_EQ(lines[11].rfind("XdotDual:", 0), 0u);

    CKes7TableRange* ranges = nullptr;
    // The range item is recognised by its folder or by its name, and the object is built from the
    // copied data after the image has been emptied.
    for (const ImageItem& item : items)
        if (item.folder == "@TABLE" || item.name == "GRAPHTBL")
            ranges = Add<CKes7TableRange>(item.type, item.folder.c_str(), item.name.c_str(), item.data);
    ASSERT_NE(ranges, nullptr) << Listing();
    EXPECT_EQ(View(ranges), "Table Setting:\r\nT-Start:" + ValueText("1") + "\r\nT-End:" + ValueText("5") +
                                "\r\nT-Pitch:" + ValueText("2") + "\r\n");
}
} // namespace

}  // namespace gen7_views_test
