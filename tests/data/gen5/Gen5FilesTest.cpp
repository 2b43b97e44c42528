// Generation-5 data in record files and text files: the reference vectors loaded and saved back byte
// for byte (each form from the other too), and what each loader does with a file it cannot take.
#include <cstring>
#include <string>
#include <vector>

#include "data/CatalogFiles.h"
#include "data/KesmoOlderObject.h"
#include "data/gen5/Gen5Header.h"
#include "data/gen5/Kes5ListMatrix.h"
#include "platform/UserInterface.h"
#include "tests/data/gen5/Gen5Test.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUserInterface.h"

namespace gen5_files_test {

using namespace gen5data;

namespace {
const char* const kReferenceShape = "CKes5List CKes5Matrix CKes5ProgramFile CKes5ViewWindow CKes5VariableMemory";

// The reference objects, as loaded from either file: the items and records of the vectors, the two
// lists gathered in one list object.
void ExpectReferenceObjects(CObList* list)
{
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(Shape(list), kReferenceShape);
    const std::vector<older::Item> items = ReferenceItems();
    std::vector<older::Item> loaded;
    for (int i = 0; i < list->GetCount(); ++i) {
        for (const older::Item& item : ItemsOf(ObjectAt(list, i)))
            loaded.push_back(item);
    }
    ASSERT_EQ(loaded.size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(HexBytes(loaded[i].header), HexBytes(items[i].header)) << "item " << i;
        EXPECT_EQ(loaded[i].records, items[i].records) << "item " << i;
    }
    CKesmoObject* lists = ObjectAt(list, 0);
    EXPECT_EQ(lists->GetGroupName().str(), "List");
    EXPECT_EQ(lists->GetItemName(0).str(), "List 1");
    EXPECT_EQ(lists->GetItemName(1).str(), "List 2");
    EXPECT_EQ(ObjectAt(list, 2)->GetItemName(0).str(), "PROG1");
}
} // namespace

TEST(Gen5Vectors, TestItemsAndTheLibrarysRecordsMatchTheReferenceModel)
{
    const Bytes model = ReadBytes(Gen5VectorPath("model.rec"));
    const Bytes end = ReadBytes(Gen5VectorPath("end.rec"));
    ASSERT_EQ(model.size(), 40u);
    ASSERT_EQ(end.size(), 40u);
    EXPECT_EQ(older::Record(ModelHeader()), model);
    EXPECT_EQ(older::Record(Bytes(gen5::kModelHeader.begin(), gen5::kModelHeader.end())), model);
    EXPECT_EQ(EndRecord(), end);
    EXPECT_EQ(Bytes(gen5::kEndRecord.begin(), gen5::kEndRecord.end()), end);
    EXPECT_EQ(end.back(), 0x1A);
    EXPECT_EQ(older::Records(ReferenceItems(), EndRecord()), ReadBytes(Gen5VectorPath("transfer.kes")));
}

using Gen5Files = OlderFileTest;

TEST_F(Gen5Files, ReferenceRecordFileLoadsAndSavesBackByteForByte)
{
    OwnedList list(LoadGen5RecordFile(Gen5VectorPath("transfer.kes").c_str()));
    ExpectReferenceObjects(list.get());
    const CString saved = folder.File("saved.kes");
    ASSERT_EQ(SaveGen5RecordFile(saved, list.get()), 1);
    EXPECT_EQ(ReadBytes(saved.str()), ReadBytes(Gen5VectorPath("transfer.kes")));
    // The same objects written as text give the reference text file.
    const CString text = folder.File("saved.txt");
    ASSERT_EQ(SaveGen5TextFile(text, list.get()), 1);
    const Bytes expected = ReadBytes(Gen5VectorPath("transfer.txt"));
    const Bytes got = ReadBytes(text.str());
    EXPECT_EQ(std::string(got.begin(), got.end()), std::string(expected.begin(), expected.end()));
}

TEST_F(Gen5Files, ReferenceTextFileLoadsAndSavesBackByteForByte)
{
    OwnedList list(LoadGen5TextFile(Gen5VectorPath("transfer.txt").c_str()));
    ExpectReferenceObjects(list.get());
    const CString saved = folder.File("saved.txt");
    ASSERT_EQ(SaveGen5TextFile(saved, list.get()), 1);
    EXPECT_EQ(ReadBytes(saved.str()), ReadBytes(Gen5VectorPath("transfer.txt")));
    const CString records = folder.File("saved.kes");
    ASSERT_EQ(SaveGen5RecordFile(records, list.get()), 1);
    EXPECT_EQ(ReadBytes(records.str()), ReadBytes(Gen5VectorPath("transfer.kes")));
}

TEST_F(Gen5Files, EndRecordOrAHeaderWithoutClassEndsTheFileWithTheObjectsSoFar)
{
    const older::Item list = List(B("LIST 1"), {Cell("1")});
    const CString path = folder.File("short.kes");
    WriteBytesTo(path.str(), EndRecord());
    OwnedList none(LoadGen5RecordFile(path));
    ASSERT_NE(none.get(), nullptr);
    EXPECT_EQ(none->GetCount(), 0);
    // Type number 3 has no class; what follows it is not read.
    WriteBytesTo(path.str(), older::Records({list, {ItemHeader(3, B("X"), 4), {Bytes(4, 1)}}, list}));
    OwnedList some(LoadGen5RecordFile(path));
    EXPECT_EQ(Shape(some.get()), "CKes5List");
    EXPECT_EQ(ObjectAt(some.get(), 0)->GetItemCount(), 1);
}

TEST_F(Gen5Files, HeadersThatCannotBeTakenFailTheLoadBeforeTheirDataIsRead)
{
    struct Case {
        const char* what;
        Bytes header;
        const char* message;
    } cases[] = {
        {"list of 4 GB", ItemHeader(5, B("LIST 1"), 0xFFFFFFF0u), " is too big"},
        {"list just beyond 1 MB", ItemHeader(5, B("LIST 1"), (1u << 20) + 1), " is too big"},
        {"program of 10 bytes", ItemHeader(1, B("P"), 10), " is invalid format"},
        {"program of 0 bytes", ItemHeader(1, B("P"), 0), " is invalid format"},
    };
    for (const Case& c : cases) {
        const CString path = folder.File("bad.kes");
        WriteBytesTo(path.str(), older::Record(c.header) + EndRecord());
        TestUi().ExpectMessage();
        OwnedList list(LoadGen5RecordFile(path));
        EXPECT_EQ(list.get(), nullptr) << c.what;
        ASSERT_FALSE(TestUi().MessageTexts().empty());
        EXPECT_EQ(TestUi().MessageTexts().back().str(), path.str() + c.message) << c.what;
    }
}

TEST_F(Gen5Files, ItemWithoutDataSavesAndLoadsWithoutADataRecord)
{
    // The result matrix that follows equation coefficients has no data: no data record is written
    // for it, and none is read.
    OwnedList list(Gen5ListOf({{ItemHeader(6, B("SIMLRSLT"), 0), {Bytes()}}, List(B("LIST 1"), {Cell("1")})}));
    ASSERT_EQ(Shape(list.get()), "CKes5Equation CKes5List");
    const CString path = folder.File("empty-item.kes");
    ASSERT_EQ(SaveGen5RecordFile(path, list.get()), 1);
    EXPECT_EQ(ReadBytes(path.str()), older::Record(ItemHeader(6, B("SIMLRSLT"), 0)) +
                                         older::Records({List(B("LIST 1"), {Cell("1")})}, EndRecord()));
    OwnedList again(LoadGen5RecordFile(path));
    ASSERT_EQ(Shape(again.get()), "CKes5Equation CKes5List");
    EXPECT_EQ(ObjectAt(again.get(), 0)->GetRecordCount(), 1);
    EXPECT_EQ(RecordBytes(ObjectAt(again.get(), 1), 0), List(B("LIST 1"), {Cell("1")}).records[0]);
}

// ---- text files --------------------------------------------------------------------------------

TEST_F(Gen5Files, TextHeaderKeepsTheFillAndTheTypeByteOfTwoHundredFiftyFour)
{
    const std::string text = "%Header Record\r\nFormat:MCS1\r\nType Number:254\r\nFile Name:RANGE\r\n"
                             "Option Name:\r\nCommunication SW:3\r\nCapacity:27\r\nData Type:TR\r\n"
                             "%Data Record\r\nT-Start 1\r\nT-End 5\r\nT-Pitch 1\r\n%End\r\n";
    OwnedList list(LoadGen5Text(folder, text));
    ASSERT_EQ(Shape(list.get()), "CKes5DrawData[CKes5TableRange]");
    CKesmoObject* range = ObjectAt(ObjectAt(list.get(), 0)->GetChildList(), 0);
    EXPECT_EQ(HexBytes(ItemBytes(range, 0)), HexBytes(ItemHeader(-2, B("RANGE"), 27)).replace(12, 2, "03"));
    const std::string saved = SavedGen5Text(folder, list.get());
    EXPECT_NE(saved.find("Type Number:254\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("T-Start 1\r\nT-End 5\r\nT-Pitch 1\r\n"), std::string::npos) << saved;
}

TEST_F(Gen5Files, MissingFirstHeaderIsAParseErrorAndTheEndAfterABlockEndsTheFile)
{
    TestUi().ExpectMessage();
    OwnedList none(LoadGen5Text(folder, "nothing here\r\n"));
    EXPECT_EQ(none.get(), nullptr);
    // The first block's header was due at line 1.
    EXPECT_EQ(TestUi().MessageTexts().back().str(), folder.File("in5.txt").str() + "\nParse error in line 1");

    const std::string block = "%Header Record\r\nFormat:MCS1\r\nType Number:0\r\nFile Name:A\r\nOption Name:\r\n"
                              "Communication SW:0\r\nCapacity:18\r\nData Type:VM\r\n%Data Record\r\n"
                              "Value : 1 2-3\\{i}\r\n%End\r\n";
    OwnedList one(LoadGen5Text(folder, block + "\r\n"));
    ASSERT_EQ(Shape(one.get()), "CKes5VariableMemory");
    // The complex value keeps its imaginary cell at offset 9.
    EXPECT_EQ(RecordBytes(ObjectAt(one.get(), 0), 0), Cell("2", 0, false, true) + Cell("3", 0, true));
}

TEST_F(Gen5Files, TextBlocksThatDoNotFitTheirRecordAreParseErrors)
{
    const std::string listHead = "%Header Record\r\nFormat:MCS1\r\nType Number:5\r\nFile Name:LIST 1\r\n"
                                 "Option Name:\r\nCommunication SW:0\r\nCapacity:32\r\nData Type:LT\r\n"
                                 "%Data Record\r\nFile Name:LIST 1\r\nElements:2\r\n";
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        // 14 + 2 x 9 bytes hold two real cells: no third, no imaginary cells, no negative index.
        {"index beyond the record", listHead + "Value : 2 1\r\n%End\r\n"},
        {"complex value without room", listHead + "Value : 0 1+1\\{i}\r\n%End\r\n"},
        {"negative index", listHead + "Value : -1 1\r\n%End\r\n"},
        {"value missing", listHead + "Value : 0\r\n%End\r\n"},
        {"no end", listHead + "Value : 0 1\r\n"},
        {"record smaller than its head",
         "%Header Record\r\nFormat:MCS1\r\nType Number:6\r\nFile Name:MAT A\r\nOption Name:\r\n"
         "Communication SW:0\r\nCapacity:12\r\nData Type:MT\r\n%Data Record\r\nFile Name:MAT A\r\n"
         "Rows:1\r\nColumns:1\r\n%End\r\n"},
        {"view window with a twelfth value",
         "%Header Record\r\nFormat:MCS1\r\nType Number:5\r\nFile Name:VWIN\r\nOption Name:\r\n"
         "Communication SW:0\r\nCapacity:18\r\nData Type:WD\r\n%Data Record\r\nXmin 1\r\nXmax 2\r\n"
         "Xscale 3\r\n%End\r\n"},
        {"alpha-memory value numbered far beyond the record",
         "%Header Record\r\nFormat:MCS1\r\nType Number:0\r\nFile Name:A\r\nOption Name:\r\n"
         "Communication SW:0\r\nCapacity:18\r\nData Type:VM\r\n%Data Record\r\n"
         "Value : 9223372036854775807 1+1\\{i}\r\n%End\r\n"},
        {"program without BaseN",
         "%Header Record\r\nFormat:MCS1\r\nType Number:1\r\nFile Name:P\r\nOption Name:\r\n"
         "Communication SW:0\r\nCapacity:11\r\nData Type:PG\r\n%Data Record\r\nPassword:\r\n%End\r\n"},
        {"program of 5 bytes",
         "%Header Record\r\nFormat:MCS1\r\nType Number:1\r\nFile Name:P\r\nOption Name:\r\n"
         "Communication SW:0\r\nCapacity:5\r\nData Type:PG\r\n%Data Record\r\nPassword:\r\nBaseN:0\r\n%End\r\n"},
    };
    for (const Case& c : cases) {
        TestUi().ExpectMessage();
        OwnedList list(LoadGen5Text(folder, c.text));
        EXPECT_EQ(list.get(), nullptr) << c.what;
        ASSERT_FALSE(TestUi().MessageTexts().empty());
        EXPECT_EQ(TestUi().MessageTexts().back().str().rfind(folder.File("in5.txt").str() + "\nParse error in line ", 0), 0u)
            << c.what;
    }
}

// A header block of every tag with few or no fields: what loads has a name for every item (an item
// without one could never be saved again), or nothing loads and a message says why.
TEST_F(Gen5Files, HeaderBlocksWithoutFieldsLoadOnlyNamedItems)
{
    std::vector<std::string> headers;
    for (const char* tag : gen5::kTags) {
        headers.push_back(std::string("Format:") + tag + "\r\n");
        headers.push_back(std::string("Format:") + tag + "\r\nType Number:0\r\n");
        headers.push_back(std::string("Format:") + tag + "\r\nType Number:254\r\nFile Name:\r\n");
    }
    headers.push_back("");
    // A name of the fill code only, spelled as the byte itself.
    for (const char* name : {"\xFF", "\xFF\xFF"}) {
        headers.push_back(std::string("Format:MCS1\r\nType Number:0\r\nFile Name:") + name +
                          "\r\nOption Name:\r\nCommunication SW:0\r\nCapacity:18\r\nData Type:VM\r\n");
    }
    for (const std::string& header : headers) {
        for (const std::string& data : {std::string(), std::string("00\r\n"), std::string("Value : 1 2\r\n")}) {
            const std::string text = "%Header Record\r\n" + header + "%Data Record\r\n" + data + "%End\r\n";
            SCOPED_TRACE(text);
            CObList* list = nullptr;
            std::size_t messages = 0;
            {
                MessageCapture quiet;
                list = LoadGen5Text(folder, text);
                messages = quiet.Texts().size();
            }
            OwnedList owned(list);
            if (!list) {
                EXPECT_GE(messages, 1u);
                continue;
            }
            EXPECT_TRUE(EveryItemHasHoldableName(list)) << Shape(list);
        }
    }
}

TEST_F(Gen5Files, HeaderThatNoClassReadsIsPassedOverOnce)
{
    // A second-form backup header has no lines of its class and no data: the next block follows.
    const std::string text = "%Header Record\r\nFormat:BKU2\r\nType Number:\r\nFile Name:\r\nOption Name:\r\n"
                             "%Data Record\r\n%End\r\n"
                             "%Header Record\r\nFormat:MCS1\r\nType Number:0\r\nFile Name:A\r\nOption Name:\r\n"
                             "Communication SW:0\r\nCapacity:18\r\nData Type:VM\r\n%Data Record\r\n"
                             "Value : 1 5\r\n%End\r\n";
    OwnedList list(LoadGen5Text(folder, text));
    ASSERT_EQ(Shape(list.get()), "CKes5ClassSet CKes5VariableMemory");
    EXPECT_EQ(ObjectAt(list.get(), 0)->GetItemCount(), 1);
    EXPECT_EQ(HexBytes(ItemBytes(ObjectAt(list.get(), 0), 0)), HexBytes(gen4data::Filled(B("BKU2"), 38)));
}

TEST_F(Gen5Files, SecondFormBackupHeaderSavedAsTextLoadsBackEvenAsTheLastBlock)
{
    const Bytes backup = gen4data::Filled(B("BKU2") + B("MAIN"), 38);
    for (bool last : {true, false}) {
        std::vector<older::Item> items{Variable(B("A"), Cell("5"))};
        items.insert(last ? items.end() : items.begin(), older::Item{backup, {}});
        OwnedList list(Gen5ListOf(items));
        const std::string text = SavedGen5Text(folder, list.get());
        OwnedList back(LoadGen5Text(folder, text));
        ASSERT_EQ(Shape(back.get()), Shape(list.get())) << text;
        // The text keeps the tag; the rest of the header is not written.
        CKesmoObject* set = ObjectAt(back.get(), last ? 1 : 0);
        EXPECT_EQ(HexBytes(ItemBytes(set, 0)), HexBytes(gen4data::Filled(B("BKU2"), 38)));
    }
}

TEST_F(Gen5Files, TextListWithoutCapacityGetsAnEmptyRecordAndLeavesItsLines)
{
    const std::string text = "%Header Record\r\nFormat:MCS1\r\nType Number:5\r\nFile Name:LIST 1\r\n"
                             "Option Name:\r\nCommunication SW:0\r\nCapacity:0\r\nData Type:LT\r\n"
                             "%Data Record\r\nFile Name:LIST 1\r\nElements:1\r\nValue : 0 1\r\n%End\r\n";
    OwnedList list(LoadGen5Text(folder, text));
    ASSERT_EQ(Shape(list.get()), "CKes5List");
    CKesmoObject* object = ObjectAt(list.get(), 0);
    EXPECT_EQ(object->GetRecordCount(), 1);
    EXPECT_TRUE(RecordBytes(object, 0).empty());
    // An item without data writes its frame only.
    EXPECT_NE(SavedGen5Text(folder, list.get()).find("Data Type:LT\r\n%Data Record\r\n%End\r\n"), std::string::npos);
}

TEST_F(Gen5Files, ProgramTextReadsItsPasswordBaseNAndCode)
{
    const std::string text = "%Header Record\r\nFormat:MCS1\r\nType Number:1\r\nFile Name:P\r\nOption Name:\r\n"
                             "Communication SW:0\r\nCapacity:14\r\nData Type:PG\r\n%Data Record\r\n"
                             "Password:\r\nBaseN:1\r\n1\\->A\r\n%End\r\n";
    OwnedList list(LoadGen5Text(folder, text));
    ASSERT_EQ(Shape(list.get()), "CKes5ProgramFile");
    // A missing password reads as zeros; BaseN is big-endian; the last byte stays 0.
    EXPECT_EQ(HexBytes(RecordBytes(ObjectAt(list.get(), 0), 0)), HexBytes(Bytes(8, 0) + Bytes{0, 1, '1', 0x0E, 'A', 0}));
    const std::string saved = SavedGen5Text(folder, list.get());
    EXPECT_NE(saved.find("Password:\r\nBaseN:1\r\n1\\->A\\@00\r\n%End"), std::string::npos) << saved;
}

}  // namespace gen5_files_test

namespace gen5_files_test {

// A header or data code field whose value is blanks beside characters that spell no code (0xEA
// here), or blanks before codes beyond the field, keeps the codes of blanks only, which the writer
// never writes: it is read as a field of blanks only is, as no value, so the item loaded saves as
// text again through the catalog save and reads back as it was loaded.
TEST_F(Gen5Files, AFieldOfBlanksBesideUnspelledCharactersIsNoValue)
{
    const std::string list = "%Header Record\r\nFormat:MCS1\r\nType Number:5\r\nFile Name:LIST 1\r\n"
                             "Option Name:\r\nCommunication SW:0\r\nCapacity:23\r\nData Type:LT\r\n"
                             "%Data Record\r\nFile Name:\r\nElements:1\r\nValue : 0 1\r\n%End\r\n";
    const std::string program = "%Header Record\r\nFormat:MCS1\r\nType Number:1\r\nFile Name:P\r\nOption Name:\r\n"
                                "Communication SW:0\r\nCapacity:14\r\nData Type:PG\r\n%Data Record\r\n"
                                "Password:\r\nBaseN:1\r\n1\\->A\r\n%End\r\n";
    struct Case {
        const std::string* plain;
        const char* line;    // a line of the plain text
        const char* instead; // what takes its place
    };
    const Case cases[] = {
        {&list, "Option Name:\r\n", "Option Name: \xEA\r\n"},
        {&list, "Option Name:\r\n", "Option Name:\xEA \r\n"},
        {&list, "Option Name:\r\n", "Option Name:\xEA\t\r\n"},
        {&list, "Option Name:\r\n", "Option Name: \xEA  \xEA\r\n"},
        {&list, "File Name:\r\n", "File Name: \xEA\r\n"},
        {&program, "Password:\r\n", "Password: \xEA\r\n"},
        {&program, "Password:\r\n", "Password:\xEA \r\n"},
        // Codes beyond the field are not kept: those kept are blanks only.
        {&list, "Option Name:\r\n", "Option Name:        X\r\n"},
        {&list, "File Name:\r\n", "File Name:        X\r\n"},
        {&program, "Password:\r\n", "Password:        X\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instead);
        OwnedList expected(LoadGen5Text(folder, *c.plain));
        ASSERT_NE(expected.get(), nullptr);
        std::string text = *c.plain;
        const std::size_t at = text.find(c.line);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::strlen(c.line), c.instead);
        OwnedList list(LoadGen5Text(folder, text));
        ASSERT_NE(list.get(), nullptr);
        const std::vector<older::Item> wanted = FlatItems(expected.get());
        EXPECT_EQ(FlatItems(list.get()).size(), wanted.size());
        const CString path = folder.File("again.cat");
        EXPECT_EQ(SaveKesmoTextFile(path, list.get()), 1);
        OwnedList back(LoadKesmoTextFile(path));
        if (!back.get()) {
            ADD_FAILURE() << "not saved";
            continue;
        }
        const std::vector<older::Item> read = FlatItems(back.get());
        ASSERT_EQ(read.size(), wanted.size());
        for (std::size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(HexBytes(read[i].header), HexBytes(wanted[i].header));
            EXPECT_EQ(read[i].records, wanted[i].records);
        }
    }
}

} // namespace gen5_files_test

namespace gen5_files_test {

// A file name line whose characters beside blanks spell no code, or a function memory's four name
// characters of blanks only: the name line has no other value to fall back on, so such a file is
// either refused when it is opened, with one message, or it loads and its text save gives back the
// very header it loaded (the blanks of a function memory's name are its name: they are written and
// read again as they are).
TEST_F(Gen5Files, AFileNameOfBlanksLoadsAndSavesBackOrIsRefusedWhenOpened)
{
    const std::string program = "%Header Record\r\nFormat:MCS1\r\nType Number:1\r\nFile Name:P\r\nOption Name:\r\n"
                                "Communication SW:0\r\nCapacity:14\r\nData Type:PG\r\n%Data Record\r\n"
                                "Password:\r\nBaseN:1\r\n1\\->A\r\n%End\r\n";
    const std::string memory = "%Header Record\r\nFormat:MCS1\r\nType Number:4\r\nFile Name:FMEM3\r\nOption Name:\r\n"
                               "Communication SW:0\r\nCapacity:2\r\nData Type:FM\r\n%Data Record\r\nX\r\n%End\r\n";
    struct Case {
        const std::string* plain;
        const char* line;
        const char* instead;
        bool loads;
    };
    const Case cases[] = {
        {&program, "File Name:P\r\n", "File Name: \xEA\r\n", false},
        {&program, "File Name:P\r\n", "File Name:\xEA \r\n", false},
        {&program, "File Name:P\r\n", "File Name:        X\r\n", false},
        {&memory, "File Name:FMEM3\r\n", "File Name:\xEA   3\r\n", false},
        {&memory, "File Name:FMEM3\r\n", "File Name: \xEA  3\r\n", false},
        {&memory, "File Name:FMEM3\r\n", "File Name: 3\r\n", false},
        {&memory, "File Name:FMEM3\r\n", "File Name:FM\xEA" "3\r\n", false},
        {&memory, "File Name:FMEM3\r\n", "File Name:    3\r\n", true},
        {&memory, "File Name:FMEM3\r\n", "File Name:F   3\r\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(HexBytes(B(c.instead)));
        std::string text = *c.plain;
        text.replace(text.find(c.line), std::strlen(c.line), c.instead);
        if (!c.loads)
            TestUi().ExpectMessage();
        OwnedList list(LoadGen5Text(folder, text));
        TestUi().VerifyAndClear();
        if (!c.loads) {
            EXPECT_EQ(list.get(), nullptr);
            continue;
        }
        ASSERT_NE(list.get(), nullptr);
        const CString path = folder.File("again.cat");
        ASSERT_EQ(SaveKesmoTextFile(path, list.get()), 1);
        OwnedList back(LoadKesmoTextFile(path));
        ASSERT_NE(back.get(), nullptr);
        const std::vector<older::Item> loaded = FlatItems(list.get());
        const std::vector<older::Item> read = FlatItems(back.get());
        ASSERT_EQ(read.size(), loaded.size());
        for (std::size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(HexBytes(read[i].header), HexBytes(loaded[i].header));
            EXPECT_EQ(read[i].records, loaded[i].records);
        }
    }
}

} // namespace gen5_files_test
