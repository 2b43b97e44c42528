// Generation-4 functions, pictures and memory blocks: the reference vectors through record files
// and text files, memory blocks in parts, backups that end a stream, and what the text readers
// refuse.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "common/files/KesmoTextFile.h"
#include "data/gen4/Kes4Collection.h"
#include "data/gen4/Kes4Function.h"
#include "data/gen4/Kes4Image.h"
#include "data/gen4/Kes4Memory.h"
#include "tests/data/gen4/Gen4Test.h"
#include "tests/support/ScriptedUserInterface.h"

namespace gen4_pictures_test {

using namespace gen4data;

namespace {
// Google Test makes a new fixture object for each test, so a test gets its own folder member and
// can use fixed names such as in.txt or saved.kes within it.
class Gen4Pictures : public Gen4Test {
protected:
    ScratchFolder folder;
};

// Written in the notation of Shape: top-level classes separated by spaces, children in brackets.
// Both functions hang under one CKes4DrawData, so the list has four top-level objects and the
// backup is at index 3.
const char* const kReferenceShape =
    "CKes4DrawData[CKes4GraphFunction CKes4RecursionFunction] CKes4Picture CKes4GraphMemory CKes4BackUp";

// A new object of the header's class holding the item's header (no records).
std::unique_ptr<CKesmoObject4> WithHeader(const Bytes& header)
{
    // The class is picked from the header, so the result may be null and is tested before use. The
    // caller owns the object and must release() it when a list takes it over.
    std::unique_ptr<CKesmoObject4> object(CKesmoObject4::ConstructKesmoObject(header.data(), 48));
    if (object)
        object->AddItem(header.data(), 48, 0);
    return object;
}

std::string ImageBlock(const std::string& data, int height = 8, int width = 16, int sheets = 1)
{
    return "%Header Record\r\nFormat:IMG\r\nCommunication SW:0\r\nData Type:PC\r\nHeight:" + std::to_string(height) +
           "\r\nWidth:" + std::to_string(width) +
           "\r\nData Name:P1\r\nGroup Name:\r\nStart Position:TL\r\nDirection:L\r\nByte Direction:H\r\n"
           "Bit Weight:F\r\nColors:1\r\nSheets:" +
           std::to_string(sheets) + "\r\nOption1:\r\nOption2:\r\nOption3:\r\nOption4:\r\n%Data Record\r\n" + data +
           "%End\r\n";
}

std::string MemoryBlock(const char* code, const char* capacity, const std::string& data, const char* name = "M1",
                        const char* option = "Option1:\r\nOption2:\r\nOption3:\r\nOption4:\r\n")
{
    return std::string("%Header Record\r\nFormat:MEM\r\nCommunication SW:0\r\nData Type:") + code +
           "\r\nCapacity:" + capacity + "\r\nData Name:" + name + "\r\nGroup Name:\r\nModel:WQZ3370\r\n" + option +
           "%Data Record\r\n" + data;
}
// The line number is counted from 1 at the top of the text and must match the number in the
// message.
struct ParseErrorCase {
    const char* what;
    std::string text;
    int line;
};

// The file fails to load with one message: the parse error at its line.
void ExpectOneParseError(const ScratchFolder& folder, const ParseErrorCase& c)
{
    // The expectation is set before the load that triggers the message. Counting the texts before
    // and after ties exactly one new message to this load, whatever was collected earlier.
    TestUi().ExpectMessage();
    const std::size_t before = TestUi().MessageTexts().size();
    OwnedList list(LoadText(folder, c.text));
    EXPECT_EQ(list.get(), nullptr) << c.what;
    const auto texts = TestUi().MessageTexts();
    ASSERT_EQ(texts.size(), before + 1) << c.what;
    // The message starts with the full path, which is known here because LoadText puts its text in
    // in.txt of the same folder.
    EXPECT_EQ(texts.back().str(), folder.File("in.txt").str() + "\nParse error in line " + std::to_string(c.line))
        << c.what;
    TestUi().VerifyAndClear();
}
} // namespace

TEST_F(Gen4Pictures, ReferenceRecordFileLoadsAndSavesBackAsRecordsAndAsText)
{
    OwnedList list(LoadRecordFile(VectorPath("pictures.kes").c_str()));
    ASSERT_EQ(Shape(list.get()), kReferenceShape);
    // The group name of the outer object belongs to the pair of functions as a whole, while the
    // two children carry titles of their own kind.
    CKesmoObject* functions = ObjectAt(list.get(), 0);
    EXPECT_EQ(functions->GetGroupName().str(), "Y=Data");
    EXPECT_EQ(ObjectAt(functions->GetChildList(), 0)->GetGroupName().str(), "Graph Function");
    EXPECT_EQ(ObjectAt(functions->GetChildList(), 1)->GetGroupName().str(), "Recursion Function");
    CKesmoObject* picture = ObjectAt(list.get(), 1);
    EXPECT_EQ(picture->GetGroupName().str(), "PICT1");
    EXPECT_EQ(picture->GetDataCount(0), 2);
    // A picture record opens with four bytes for the sheet and colour numbers, so 24 bytes leave
    // 20 for the bitmap.
    EXPECT_EQ(RecordBytes(picture, 1).size(), 24u);
    CKesmoObject* backup = ObjectAt(list.get(), 3);
    EXPECT_EQ(backup->GetDataClass(), 3);
    EXPECT_EQ(backup->HasEndOfHeader(), 0);

    // The backup is last: no end record.
    const CString records = folder.File("saved.kes");
    ASSERT_EQ(SaveRecordFile(records, list.get()), 1);
    // Comparing whole files byte for byte also covers what the checks above don't look at, such as
    // checksums, fill bytes and the order of the objects.
    EXPECT_EQ(ReadBytes(records.str()), ReadBytes(VectorPath("pictures.kes")));
    const CString text = folder.File("saved.txt");
    ASSERT_EQ(SaveTextFile(text, list.get()), 1);
    EXPECT_EQ(ReadBytes(text.str()), ReadBytes(VectorPath("pictures.txt")));
}

TEST_F(Gen4Pictures, ReferenceTextFileLoadsAndSavesBackAsTextAndAsRecords)
{
    // Starting from the text and ending at the reference records, with the previous test going the
    // other way, shows that neither format drops something the other one needs.
    OwnedList list(LoadTextFile(VectorPath("pictures.txt").c_str()));
    ASSERT_EQ(Shape(list.get()), kReferenceShape);
    const CString text = folder.File("saved.txt");
    ASSERT_EQ(SaveTextFile(text, list.get()), 1);
    EXPECT_EQ(ReadBytes(text.str()), ReadBytes(VectorPath("pictures.txt")));
    const CString records = folder.File("saved.kes");
    ASSERT_EQ(SaveRecordFile(records, list.get()), 1);
    EXPECT_EQ(ReadBytes(records.str()), ReadBytes(VectorPath("pictures.kes")));
}

TEST_F(Gen4Pictures, MemoryBlockIsHeldInPartsOf65000Bytes)
{
    // The lengths sit on both sides of the part limit. An exact multiple must not leave an empty
    // part behind: 65,000 gives one part and 130,000 gives two, while 65,001 gives a second part
    // of one byte. Length 0 gives no part at all.
    struct Case {
        unsigned length;
        std::vector<unsigned> parts;
    } cases[] = {
        {100000, {65000, 35000}}, {65000, {65000}}, {130000, {65000, 65000}}, {65001, {65000, 1}}, {1, {1}}, {0, {}},
    };
    for (const Case& c : cases) {
        auto object = WithHeader(MemoryHeader("GM", c.length, B("G")));
        ASSERT_TRUE(object);
        // WithHeader has added no records, so these counts and lengths can come from the capacity
        // in the header alone.
        ASSERT_EQ(object->GetPartRecordCount(0, 0), int(c.parts.size())) << c.length;
        EXPECT_EQ(object->GetItemRecordCount(0), int(c.parts.size())) << c.length;
        for (std::size_t p = 0; p < c.parts.size(); ++p)
            EXPECT_EQ(object->GetDataLength(0, 0, int(p)), c.parts[p]) << c.length << " part " << p;
    }
    // Blocks beyond one item's 65,535 bytes are refused before anything is allocated; a capacity
    // below 2 is no header at all.
    EXPECT_EQ(CKesmoObject4::CheckKesmoHeader(MemoryHeader("BU", 65535, B("B")).data(), 48), 0x06);
    // The limit applies to the backup type BU, one byte past 65,535. The GM block of 130,000 bytes
    // above is accepted and split instead.
    EXPECT_EQ(CKesmoObject4::CheckKesmoHeader(MemoryHeader("BU", 65536, B("B")).data(), 48), 0x24);
    EXPECT_EQ(CKesmoObject4::CheckKesmoHeader(MemoryHeader("BU", 100000, B("B")).data(), 48), 0x24);
    Bytes capacity1 = MemoryHeader("GM", 0, B("G"));
    // Bytes 6 to 9 hold the capacity, high byte first, and byte 9 is its lowest. A block without
    // data has capacity 2, the two bytes counted on top of the data, so writing 1 here makes the
    // smallest step below the valid range.
    capacity1[9] = 1;
    EXPECT_EQ(CKesmoObject4::CheckKesmoHeader(capacity1.data(), 48), 0x22);
}

TEST_F(Gen4Pictures, MemoryOfTwoPartsRoundTripsThroughRecordAndTextFiles)
{
    // 65,010 bytes is one full part plus ten bytes, so the two parts fall on different sides of
    // the 32,767-byte checksum rule described below.
    const older::Item item = Memory("DM", 65010, B("DYN"));
    const Bytes& data = item.records[0];
    OwnedList original(new CObList);
    // release() gives up the pointer because the object goes into the list further down; keeping
    // it in the unique_ptr as well would delete it twice.
    CKesmoObject4* made = WithHeader(item.header).release();
    made->AddRecord(data.data(), 65000);
    made->AddRecord(data.data() + 65000, 10);
    ASSERT_TRUE(AddKesObjList(original.get(), made, 1));
    const CString path = folder.File("in.kes");
    ASSERT_EQ(SaveRecordFile(path, original.get()), 1);
    // One data record in two pieces: a piece of 32,767 bytes or more adds its bytes to the running
    // checksum, a shorter one subtracts them.
    unsigned first = 0;
    unsigned second = 0;
    // The sums are split at 65,000, the same border as the two AddRecord calls above, since the
    // rule depends on the length of the piece that is written.
    for (std::size_t i = 0; i < data.size(); ++i)
        (i < 65000 ? first : second) += data[i];
    Bytes file = older::Records({item}, older::EndRecord4());
    // The index is a lead byte, the 48-byte header, its checksum, a second lead byte and the data,
    // 65,061 in total, which is the place right after the data. The cast keeps the low eight bits:
    // sums ending in 0x10 and 0x20 would give 0xF0. The file from older::Records has to be changed
    // here because the checksum depends on how the data is cut into pieces.
    file[1 + 48 + 1 + 1 + 65010] = static_cast<unsigned char>(first - second);
    ASSERT_EQ(ReadBytes(path.str()), file);
    OwnedList list(LoadRecordFile(path));
    ASSERT_EQ(Shape(list.get()), "CKes4DynamicMemory");
    CKesmoObject* memory = ObjectAt(list.get(), 0);
    // The record file holds the data as one record, yet the loader has to cut it into the same two
    // parts that were added by hand.
    ASSERT_EQ(memory->GetRecordCount(), 2);
    EXPECT_EQ(RecordBytes(memory, 0), Bytes(item.records[0].begin(), item.records[0].begin() + 65000));
    EXPECT_EQ(RecordBytes(memory, 1), Bytes(item.records[0].begin() + 65000, item.records[0].end()));

    const CString text = folder.File("as.txt");
    ASSERT_EQ(SaveTextFile(text, list.get()), 1);
    // 65,000 bytes are 4,062 lines of 16 and one of 8; the second part begins on a line of its own.
    const Bytes writtenBytes = ReadBytes(text.str());
    const std::string written(writtenBytes.begin(), writtenBytes.end());
    // Gives the bytes from "from" up to but not including "to" as upper-case digits, the form the
    // writer uses. The buffer has room for two digits and the terminating null.
    auto hex = [&](std::size_t from, std::size_t to) {
        std::string digits;
        char pair[3];
        for (std::size_t i = from; i < to; ++i) {
            std::snprintf(pair, sizeof pair, "%02X", item.records[0][i]);
            digits += pair;
        }
        return digits;
    };
    // 4,062 lines of 16 bytes end at 64,992, so the last line of the first part has 8 bytes. If
    // the writer ran the parts together, that line would go on to byte 65,008 and this search
    // would fail.
    EXPECT_NE(written.find("\r\n" + hex(64992, 65000) + "\r\n" + hex(65000, 65010) + "\r\n%End\r\n"), std::string::npos);
    OwnedList fromText(LoadTextFile(text));
    ASSERT_EQ(Shape(fromText.get()), "CKes4DynamicMemory");
    const CString back = folder.File("back.kes");
    ASSERT_EQ(SaveRecordFile(back, fromText.get()), 1);
    // Equality includes the patched checksum byte, so the text reader must have split the data at
    // 65,000 again.
    EXPECT_EQ(ReadBytes(back.str()), file);
}

TEST_F(Gen4Pictures, PartsBeginOnANewLineAndAnEarlyEndKeepsTheRestZero)
{
    // ZZ has no class of its own here and ends up as the general CKes4Memory instead of being
    // refused.
    auto memory = WithHeader(MemoryHeader("ZZ", 20, B("M")));
    ASSERT_EQ(std::string(memory->GetRuntimeClass()->m_lpszClassName), "CKes4Memory");
    // 20 bytes: one line of 32 digits and one of 8.
    OwnedList list(LoadText(folder, MemoryBlock("ZZ", "22", "000102030405060708090a0b0c0d0e0f\r\n  10111213\r\n%End\r\n")));
    ASSERT_EQ(Shape(list.get()), "CKes4Memory");
    Bytes expected(20);
    for (int i = 0; i < 20; ++i)
        expected[std::size_t(i)] = static_cast<unsigned char>(i);
    // The input used lower-case digits and two leading blanks on its second line. Neither may
    // change the bytes, and the saved text below comes back in upper case without the blanks.
    EXPECT_EQ(RecordBytes(ObjectAt(list.get(), 0), 0), expected);
    const CString saved = folder.File("saved.txt");
    ASSERT_EQ(SaveTextFile(saved, list.get()), 1);
    const Bytes text = ReadBytes(saved.str());
    EXPECT_NE(std::string(text.begin(), text.end()).find("%Data Record\r\n000102030405060708090A0B0C0D0E0F\r\n10111213\r\n%End"),
              std::string::npos);

    // The capacity promises 20 bytes but the block ends after two. The load still succeeds with a
    // record of full length, whose other 18 bytes must read as zero and not as leftover memory.
    OwnedList early(LoadText(folder, MemoryBlock("ZZ", "22", "0102\r\n%End\r\n")));
    ASSERT_EQ(Shape(early.get()), "CKes4Memory");
    Bytes zeros(20, 0);
    zeros[0] = 1;
    zeros[1] = 2;
    EXPECT_EQ(RecordBytes(ObjectAt(early.get(), 0), 0), zeros);
}

TEST_F(Gen4Pictures, BackupHeaderKeepsItsOptionAndOnlyTheFirstWordOfItsName)
{
    OwnedList list(LoadText(folder, MemoryBlock("BU", "4", "AABB\r\n%End\r\n", "TWO WORDS",
                                                "Option:000102030405060708090A0B0C0D\r\n")));
    ASSERT_EQ(Shape(list.get()), "CKes4BackUp");
    const Bytes header = ItemBytes(ObjectAt(list.get(), 0), 0);
    // The name field is bytes 10 to 17, eight codes. A backup keeps "TWO" and fills the rest,
    // whereas the graph memory below cuts the same nine-letter name at eight codes and keeps the
    // blank.
    EXPECT_EQ(Bytes(header.begin() + 10, header.begin() + 18), Filled(B("TWO"), 8));
    // The single Option line of a backup carries 14 bytes, which land in bytes 33 to 46. Byte 47
    // lies behind them and keeps its fill.
    EXPECT_EQ(Bytes(header.begin() + 33, header.begin() + 47), Bytes({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(header[47], 0xFF);
    OwnedList plain(LoadText(folder, MemoryBlock("GM", "4", "AABB\r\n%End\r\n", "TWO WORDS")));
    const Bytes plainHeader = ItemBytes(ObjectAt(plain.get(), 0), 0);
    EXPECT_EQ(Bytes(plainHeader.begin() + 10, plainHeader.begin() + 18), B("TWO WORD"));
}

TEST_F(Gen4Pictures, BackupLastLeavesOutTheEndRecordAndStopsARecordFileLoad)
{
    const older::Item backup = Memory("BU", 30, B("BACKUP"));
    const older::Item graph = Memory("GM", 10, B("G1"));
    // The backup in the middle: the end record follows the last object.
    OwnedList middle(LoadRecordFile([&] {
        // The lambda writes the file before its path reaches the loader. The backup comes first
        // without an end record, then a graph memory that does have one.
        const CString path = folder.File("middle.kes");
        WriteBytesTo(path.str(), older::Records({backup}) + older::Records({graph}, older::EndRecord4()));
        return path;
    }()));
    // Loading stops after the backup, whatever follows.
    ASSERT_EQ(Shape(middle.get()), "CKes4BackUp");
    OwnedList both(new CObList);
    CKesmoObject4* b = WithHeader(backup.header).release();
    b->AddRecord(backup.records[0].data(), int(backup.records[0].size()));
    CKesmoObject4* g = WithHeader(graph.header).release();
    g->AddRecord(graph.records[0].data(), int(graph.records[0].size()));
    ASSERT_TRUE(AddKesObjList(both.get(), b, 1));
    ASSERT_TRUE(AddKesObjList(both.get(), g, 1));
    const CString saved = folder.File("saved.kes");
    ASSERT_EQ(SaveRecordFile(saved, both.get()), 1);
    // Saving has no such stop: both objects are written, and because the backup is not the last
    // one, the end record is there. The reference file test shows the opposite case.
    EXPECT_EQ(ReadBytes(saved.str()), older::Records({backup, graph}, older::EndRecord4()));
}

TEST_F(Gen4Pictures, FunctionsWithOtherMarksAreOtherItemsAndNamesKeepSevenCodes)
{
    // Builds a function item by hand: FNC and a zero byte, the type GF, the capacity in bytes 6 to
    // 9, the name in bytes 10 to 16, the mark in byte 17 and the group name from byte 18, filled
    // up to 48. The data is X and the closing 0xFF, so the capacity is 2 + 2 = 4.
    auto function = [](const char* name, unsigned char mark) {
        const Bytes data = B("X") + Bytes{0xFF};
        return older::Item{Filled(B("FNC") + Bytes{0} + B("GF") + BigEndian(unsigned(data.size() + 2), 4) +
                                      Filled(B(name), 7) + Bytes{mark} + Filled(B("G"), 8),
                                  48),
                           {data}};
    };
    const CString path = folder.File("f.kes");
    WriteBytesTo(path.str(), older::Records({function("Y1", '='), function("Y1", '>')}, older::EndRecord4()));
    OwnedList list(LoadRecordFile(path));
    ASSERT_EQ(Shape(list.get()), "CKes4DrawData[CKes4GraphFunction]");
    CKesmoObject* graph = ObjectAt(ObjectAt(list.get(), 0)->GetChildList(), 0);
    // The two items share the name Y1 and differ in the mark alone. Were the mark not part of the
    // comparison, the second would count as a duplicate of the first.
    EXPECT_EQ(graph->GetItemCount(), 2);
    CEditBufferSink edit;
    graph->Write(&edit, 0);
    // The mark stands between name and expression, and the closing 0xFF of the data does not
    // appear in the text.
    EXPECT_EQ(edit.m_text.str(), "Graph Function:\r\nY1=X\r\nY1>X\r\n");

    const std::string block =
        "%Header Record\r\nFormat:FNC\r\nCommunication SW:0\r\nData Type:RF\r\nCapacity:4\r\n"
        "Function Name:ABCDEFGHI\r\nMark:\r\n";
    // A mark line without a value is what the writer writes for a mark of fill: the fill comes back.
    OwnedList unmarked(
        LoadText(folder, block + "Group Name:\r\nOption1:\r\nOption2:\r\nOption3:\r\n%Data Record\r\nA\r\n%End\r\n"));
    ASSERT_EQ(Shape(unmarked.get()), "CKes4DrawData[CKes4RecursionFunction]");
    EXPECT_EQ(ItemBytes(ObjectAt(ObjectAt(unmarked.get(), 0)->GetChildList(), 0), 0)[17], 0xFF);
    TestUi().VerifyAndClear();
    OwnedList named(LoadText(folder, "%Header Record\r\nFormat:FNC\r\nCommunication SW:0\r\nData Type:RF\r\n"
                                     "Capacity:4\r\nFunction Name:ABCDEFGHI\r\nMark:a\r\nGroup Name:\r\nOption1:\r\n"
                                     "Option2:\r\nOption3:\r\n%Data Record\r\nZ\r\n%End\r\n"));
    ASSERT_EQ(Shape(named.get()), "CKes4DrawData[CKes4RecursionFunction]");
    auto* recursion = static_cast<CKes4Function*>(ObjectAt(ObjectAt(named.get(), 0)->GetChildList(), 0));
    EXPECT_EQ(recursion->GetDataName(0).str(), "ABCDEFG");
    EXPECT_EQ(ItemBytes(recursion, 0)[17], 'a');
    // The text holds just Z; the reader appends the closing 0xFF, which together with the two
    // extra bytes makes up the capacity of 4.
    EXPECT_EQ(RecordBytes(recursion, 0), B("Z") + Bytes{0xFF});
}

TEST_F(Gen4Pictures, ImageReaderTakesEitherCaseAndRefusesWhatDoesNotFitItsRecords)
{
    // 8 x 16 dots: 16 bitmap bytes a record.
    const std::string row = "A5a5A5a5A5a5A5a5A5a5A5a5A5a5A5a5\r\n";
    OwnedList two(LoadText(folder, ImageBlock("Sheet:1\r\nColor:1\r\n" + row + "Sheet:2\r\nColor:1\r\n" + row, 8, 16, 2)));
    ASSERT_EQ(Shape(two.get()), "CKes4Picture");
    // The record starts with sheet 2 and colour 1 as two-byte numbers, high byte first, followed
    // by the bitmap. The mixed-case digits of the row all have to give 0xA5.
    EXPECT_EQ(RecordBytes(ObjectAt(two.get(), 0), 1), Bytes({0, 2, 0, 1}) + Bytes(16, 0xA5));

    const ParseErrorCase cases[] = {
        {"two sheet lines in a row", ImageBlock("Sheet:1\r\nSheet:2\r\nColor:1\r\n" + row, 8, 16, 2), 21},
        {"colour without a sheet", ImageBlock("Color:1\r\n" + row), 20},
        {"bitmap before any sheet", ImageBlock(row + "Sheet:1\r\nColor:1\r\n"), 20},
        {"bitmap beyond the record", ImageBlock("Sheet:1\r\nColor:1\r\n" + row + "00\r\n"), 23},
        {"odd number of digits", ImageBlock("Sheet:1\r\nColor:1\r\nA5A\r\n"), 22},
        {"not a hexadecimal digit", ImageBlock("Sheet:1\r\nColor:1\r\nG5\r\n"), 22},
        {"blank line in the block", ImageBlock("Sheet:1\r\nColor:1\r\n\r\n"), 22},
        {"fewer records than colours x sheets", ImageBlock("Sheet:1\r\nColor:1\r\n" + row, 8, 16, 2), 23},
        {"more records than colours x sheets", ImageBlock("Sheet:1\r\nColor:1\r\nSheet:2\r\nColor:1\r\n"), 22},
        {"sheet without a number", ImageBlock("Sheet:\r\nColor:1\r\n"), 20},
    };
    // A failed ASSERT inside the helper leaves the helper and not this test, so the remaining
    // cases still run.
    for (const ParseErrorCase& c : cases)
        ExpectOneParseError(folder, c);
}

TEST_F(Gen4Pictures, MemoryReaderRefusesBrokenBlocks)
{
    const ParseErrorCase cases[] = {
        {"capacity 1", MemoryBlock("GM", "1", "%End\r\n"), 12},
        {"no end line after the last part", MemoryBlock("GM", "4", "AABB\r\nCCDD\r\n"), 15},
        // The file's last line, not one past it.
        {"file ends inside the part", MemoryBlock("GM", "6", "AABB\r\n"), 14},
        {"odd number of digits", MemoryBlock("GM", "4", "AAB\r\n%End\r\n"), 14},
        {"not a hexadecimal digit", MemoryBlock("GM", "4", "AAXB\r\n%End\r\n"), 14},
        {"model missing", "%Header Record\r\nFormat:MEM\r\nCommunication SW:0\r\nData Type:GM\r\nCapacity:4\r\n"
                          "Data Name:M\r\nGroup Name:\r\nModel:\r\n", 8},
    };
    for (const ParseErrorCase& c : cases)
        ExpectOneParseError(folder, c);
}

namespace {
// An object of the class whose data records cannot be had: memory has run out.
template <class T>
class WithoutRecords : public T {
public:
    // The readers get room for their data through this virtual call, so a null here takes them
    // down the out-of-memory path while the rest of the class works as usual.
    BYTE* AllocRecord(int /*index*/, int /*length*/) override { return nullptr; }
};
} // namespace

TEST_F(Gen4Pictures, ADataRecordThatCannotBeHadFailsTheTextBlock)
{
    // The cases own their objects through unique_ptr and the test changes them, so the loop below
    // goes over them by reference.
    struct Case {
        const char* what;
        std::unique_ptr<CKesmoObject4> object;
        Bytes header;
        const char* data;
    } cases[] = {
        {"function", std::make_unique<WithoutRecords<CKes4GraphFunction>>(),
         Filled(B("FNC") + Bytes{0} + B("GF") + BigEndian(4, 4) + Filled(B("Y1"), 7) + B("=") + Filled(B("G"), 8), 48),
         "X\r\n"},
        {"picture", std::make_unique<WithoutRecords<CKes4Picture>>(), Picture(B("P"), 0).header,
         "Sheet:1\r\nColor:1\r\n00000000000000000000000000000000\r\n"},
        {"memory", std::make_unique<WithoutRecords<CKes4GraphMemory>>(), MemoryHeader("GM", 2, B("G")), "AABB\r\n"},
    };
    for (Case& c : cases) {
        // The file written below has no header block, so the header is put in by hand first and
        // ReadDataRecord is called directly on the object.
        ASSERT_GE(c.object->AddItem(c.header.data(), 48, 0), 0) << c.what;
        const CString path = folder.File("block.txt");
        ASSERT_TRUE(WriteBytesTo(path.str(), B(std::string("%Data Record\r\n") + c.data + "%End\r\n")));
        CKesmoTextFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeRead));
        TestUi().ExpectMessage();
        const std::size_t before = TestUi().MessageTexts().size();
        unsigned length = 0;
        // Not the success of a block read in full: the load fails, with the low-memory warning.
        EXPECT_EQ(c.object->ReadDataRecord(&file, length), 0) << c.what;
        // The failed block must not leave a half-made record behind in the object.
        EXPECT_EQ(c.object->GetRecordCount(), 0) << c.what;
        const auto texts = TestUi().MessageTexts();
        ASSERT_EQ(texts.size(), before + 1) << c.what;
        EXPECT_NE(texts.back().str().find("Memory is running low"), std::string::npos) << c.what;
        TestUi().VerifyAndClear();
    }
}

}  // namespace gen4_pictures_test
