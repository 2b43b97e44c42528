// Generation-4 data in record files and text files: the reference vectors loaded and saved back
// byte for byte, and what each loader does with a file it cannot take.
#include <cstring>
#include <initializer_list>
#include <string>

#include "common/files/KesmoBinaryFile.h"
#include "common/files/KesmoTextFile.h"
#include "data/gen4/Kes4Collection.h"
#include "data/gen4/Kes4Text.h"
#include "data/gen4/Kes4Value.h"
#include "tests/data/gen4/Gen4Test.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUserInterface.h"

namespace gen4_files_test {

using namespace gen4data;

namespace {
Bytes WithCapacity(Bytes header, unsigned char capacity)
{
    header[6] = header[7] = header[8] = 0;
    header[9] = capacity;
    return header;
}

// The value of each record of the item as text, separated by blanks.
std::string ValueTexts(CKesmoObject* object, int item)
{
    auto* value = dynamic_cast<CKes4Value*>(object);
    if (!value)
        return "not a value";
    int length = 0;
    const BYTE* header = value->GetItem(item, length);
    const int kind = value->GetValueKind(header);
    std::string texts;
    const int first = value->GetRecordIndex(item, 0);
    for (int i = 0; i < value->GetDataCount(item); ++i) {
        int row = 0;
        int column = 0;
        const BYTE* record = value->GetValueRecord(first + i, length, row, column);
        CKesAsciiCode text(value->GetValueText(kind, record));
        text.BinToAscii(4);
        texts += (texts.empty() ? "" : " ") + text.GetStrData().str();
    }
    return texts;
}

// The reference objects, as loaded from either file.
void ExpectReferenceObjects(CObList* list)
{
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Shape(list), "CKes4Matrix CKes4ListFile[CKes4List] CKes4ProgramFile");
    CKesmoObject* matrix = ObjectAt(list, 0);
    EXPECT_EQ(matrix->GetGroupName().str(), "Matrix");
    EXPECT_EQ(matrix->GetItemName(0).str(), "A");
    EXPECT_EQ(matrix->GetDataCount(0), 4);
    EXPECT_EQ(ValueTexts(matrix, 0), "1 2.5 -3 4\\EE+5");
    CKesmoObject* listFile = ObjectAt(list, 1);
    EXPECT_EQ(listFile->GetGroupName().str(), "List File");
    CKesmoObject* list1 = ObjectAt(listFile->GetChildList(), 0);
    EXPECT_EQ(list1->GetOwner(), listFile);
    EXPECT_EQ(list1->GetGroupName().str(), "File 1");
    EXPECT_EQ(list1->GetItemName(0).str(), "1");
    EXPECT_EQ(ValueTexts(list1, 0), "7 -5\\EE-1 1.25");
    CKesmoObject* program = ObjectAt(list, 2);
    EXPECT_EQ(program->GetGroupName().str(), "Program");
    EXPECT_EQ(program->GetItemName(0).str(), "PROG1");
    EXPECT_EQ(RecordBytes(program, 0), ReferenceProgram().records[0]);
}
} // namespace

TEST(Gen4Vectors, TestItemsMatchTheReferenceModel)
{
    const Bytes expected = ReadBytes(VectorPath("transfer.kes"));
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(older::Records({ReferenceMatrix(), ReferenceList(), ReferenceProgram()}, older::EndRecord4()),
              expected);
    EXPECT_EQ(older::EndRecord4().size(), 50u);
    EXPECT_EQ(older::EndRecord4().back(), 0x56);
}

using Gen4RecordFile = OlderFileTest;

TEST_F(Gen4RecordFile, ReferenceFileLoadsAndSavesBackByteForByte)
{
    OwnedList list(LoadRecordFile(VectorPath("transfer.kes").c_str()));
    ExpectReferenceObjects(list.get());
    const CString saved = folder.File("saved.kes");
    ASSERT_EQ(SaveRecordFile(saved, list.get()), 1);
    EXPECT_EQ(ReadBytes(saved.str()), ReadBytes(VectorPath("transfer.kes")));
}

TEST_F(Gen4RecordFile, HeaderBeyondTheLimitsIsRefusedBeforeItsDataIsRead)
{
    struct Case {
        const char* what;
        Bytes header;
        const char* message;
    } cases[] = {
        // 65535 x 65535 values: far more records than an object holds.
        {"huge matrix", ValueHeader("MT", 65535, 65535, B("A")), " is too big"},
        // 4700 values of 14 bytes: within the record limit, beyond 65,535 bytes.
        {"long list", ValueHeader("LT", 4700, 1, B("1")), " is too big"},
        {"program of 4 GB", TextHeader("PG", 0xFFFFFFF0u, B("P")), " is too big"},
        // A capacity of 1 would make the record length underflow.
        {"capacity 1", WithCapacity(TextHeader("PG", 0, B("P")), 1), " is invalid format"},
    };
    for (const Case& c : cases) {
        const CString path = folder.File("bad.kes");
        WriteBytesTo(path.str(), older::Record(c.header) + older::EndRecord4());
        TestUi().ExpectMessage();
        OwnedList list(LoadRecordFile(path));
        EXPECT_EQ(list.get(), nullptr) << c.what;
        ASSERT_FALSE(TestUi().MessageTexts().empty());
        EXPECT_EQ(TestUi().MessageTexts().back().str(), path.str() + c.message) << c.what;
    }
}

TEST_F(Gen4RecordFile, LargestItemThatFitsIsTaken)
{
    // 4681 values of 14 bytes are 65,534 bytes.
    older::Item list{ValueHeader("LT", 4681, 1, B("1")), {}};
    for (int i = 1; i <= 4681; ++i)
        list.records.push_back(ValueRecord(i, 1, Real10("1")));
    const CString path = folder.File("big.kes");
    WriteBytesTo(path.str(), older::Records({list}, older::EndRecord4()));
    OwnedList loaded(LoadRecordFile(path));
    ASSERT_NE(loaded.get(), nullptr);
    EXPECT_EQ(ObjectAt(loaded.get(), 0)->GetRecordCount(), 4681);
}

TEST_F(Gen4RecordFile, UnknownTagEndsTheLoadWithWhatWasRead)
{
    const CString path = folder.File("unknown.kes");
    Bytes other = B("XYZ");
    other.resize(48, 0xFF);
    WriteBytesTo(path.str(), older::Records({ReferenceProgram(), {other, {}}}));
    OwnedList list(LoadRecordFile(path));
    EXPECT_EQ(Shape(list.get()), "CKes4ProgramFile");
}

TEST_F(Gen4RecordFile, FileCutInsideARecordFailsAndKeepsNothing)
{
    Bytes bytes = older::Records({ReferenceMatrix(), ReferenceProgram()}, older::EndRecord4());
    bytes.resize(bytes.size() - 60); // inside the program's record
    const CString path = folder.File("cut.kes");
    WriteBytesTo(path.str(), bytes);
    TestUi().ExpectMessage();
    OwnedList list(LoadRecordFile(path));
    EXPECT_EQ(list.get(), nullptr);
}

using Gen4TextFile = OlderFileTest;

namespace {
// The cells a 2 x 2 matrix cannot hold, one at a time in place of its cell (2, 2).
const struct {
    const char* what;
    int row;
    int column;
} kCellsOutside[] = {{"row past the rows", 3, 1}, {"column past the columns", 1, 5}, {"row and column 0", 0, 0},
                     {"column 0", 1, 0}, {"row 0", 0, 2}, {"row 65535", 65535, 1}};

older::Item MatrixWithCell(int row, int column)
{
    older::Item matrix = ReferenceMatrix();
    matrix.records[3] = ValueRecord(row, column, Real10("4", 5));
    return matrix;
}
} // namespace

// A matrix cell outside the matrix's rows and columns would be kept without a place in the grid:
// the file fails with that reason, and nothing of it is kept.
TEST_F(Gen4RecordFile, MatrixCellOutsideTheMatrixFailsTheLoadWithItsReason)
{
    for (const auto& cell : kCellsOutside) {
        SCOPED_TRACE(cell.what);
        const CString path = folder.File("outside.kes");
        WriteBytesTo(path.str(), older::Records({ReferenceProgram(), MatrixWithCell(cell.row, cell.column)},
                                                older::EndRecord4()));
        const std::size_t before = TestUi().MessageTexts().size();
        TestUi().ExpectMessage();
        OwnedList list(LoadRecordFile(path));
        EXPECT_EQ(list.get(), nullptr);
        ASSERT_EQ(TestUi().MessageTexts().size(), before + 1) << Joined(TestUi().MessageTexts());
        EXPECT_EQ(TestUi().MessageTexts().back().str(),
                  path.str() + " is invalid format\n" + CKes4Matrix::kCellOutsideText);
        TestUi().VerifyAndClear();
    }
}

TEST_F(Gen4TextFile, MatrixCellOutsideTheMatrixFailsTheLoad)
{
    for (const auto& cell : kCellsOutside) {
        SCOPED_TRACE(cell.what);
        const std::string text = "%Header Record\r\nFormat:VAL\r\nCommunication SW:0\r\nData Type:MT\r\nRows:2\r\n"
                                 "Columns:2\r\nVariable Name:A\r\nGroup Name:\r\nVariable Type:R\r\n"
                                 "Variable Length:10\r\nOption1:\r\nOption2:\r\nOption3:\r\nOption4:\r\n"
                                 "%Data Record\r\nValue : 1 1 1\r\nValue : 1 2 2\r\nValue : 2 1 3\r\nValue : " +
                                 std::to_string(cell.row) + " " + std::to_string(cell.column) + " 4\r\n%End\r\n";
        const std::size_t before = TestUi().MessageTexts().size();
        TestUi().ExpectMessage();
        OwnedList list(LoadText(folder, text));
        EXPECT_EQ(list.get(), nullptr);
        EXPECT_EQ(TestUi().MessageTexts().size(), before + 1) << Joined(TestUi().MessageTexts());
        TestUi().VerifyAndClear();
    }
}

TEST_F(Gen4TextFile, ReferenceFileLoadsAndSavesBackByteForByte)
{
    OwnedList list(LoadTextFile(VectorPath("transfer.txt").c_str()));
    ExpectReferenceObjects(list.get());
    const CString saved = folder.File("saved.txt");
    ASSERT_EQ(SaveTextFile(saved, list.get()), 1);
    EXPECT_EQ(ReadBytes(saved.str()), ReadBytes(VectorPath("transfer.txt")));
}

TEST_F(Gen4TextFile, RecordFileSavedAsTextMatchesTheReferenceTextAndBack)
{
    OwnedList fromRecords(LoadRecordFile(VectorPath("transfer.kes").c_str()));
    const CString text = folder.File("as.txt");
    ASSERT_EQ(SaveTextFile(text, fromRecords.get()), 1);
    EXPECT_EQ(ReadBytes(text.str()), ReadBytes(VectorPath("transfer.txt")));
    OwnedList fromText(LoadTextFile(text));
    const CString records = folder.File("back.kes");
    ASSERT_EQ(SaveRecordFile(records, fromText.get()), 1);
    EXPECT_EQ(ReadBytes(records.str()), ReadBytes(VectorPath("transfer.kes")));
}

namespace {
// A value block with the given data lines (CR LF added).
std::string ValueBlock(const char* code, int rows, int columns, const char* name,
                       std::initializer_list<const char*> data, const char* type = "R", int length = 10)
{
    std::string text = "%Header Record\r\nFormat:VAL\r\nCommunication SW:0\r\nData Type:" + std::string(code) +
                       "\r\nRows:" + std::to_string(rows) + "\r\nColumns:" + std::to_string(columns) +
                       "\r\nVariable Name:" + name + "\r\nGroup Name:\r\nVariable Type:" + type +
                       "\r\nVariable Length:" + std::to_string(length) +
                       "\r\nOption1:\r\nOption2:\r\nOption3:\r\nOption4:\r\n%Data Record\r\n";
    for (const char* line : data)
        text += std::string(line) + "\r\n";
    return text + "%End\r\n";
}

std::string WithoutEnd(const std::string& block)
{
    return block.substr(0, block.size() - 6);
}

std::string ProgramBlock(const char* capacity, std::initializer_list<const char*> lines, const char* code = "PG")
{
    std::string text = "%Header Record\r\nFormat:TXT\r\nCommunication SW:0\r\nData Type:" + std::string(code) +
                       "\r\nCapacity:" + capacity +
                       "\r\nFile Name:P\r\nGroup Name:\r\nPassword:\r\nOption1:\r\nOption2:\r\nOption3:\r\n"
                       "Option4:\r\n%Data Record\r\n";
    for (const char* line : lines)
        text += std::string(line) + "\r\n";
    return text + "%End\r\n";
}
} // namespace

// A program whose capacity is larger than its text: the line end that ends its last line is no
// code of it, and the program that loads saves as text again, reading back as it was loaded.
TEST_F(Gen4TextFile, ProgramOfACapacityBeyondItsTextSavesAsTextAgain)
{
    // The capacity counts two bytes beside the record: 5 is the record "AB" and its end byte.
    for (int extra : {0, 1, 5}) {
        SCOPED_TRACE(extra);
        const Bytes record = Bytes{'A', 'B', 0xFF} + Bytes(std::size_t(extra), 0);
        OwnedList list(LoadText(folder, ProgramBlock(std::to_string(5 + extra).c_str(), {"AB"})));
        ASSERT_NE(list.get(), nullptr);
        EXPECT_EQ(RecordBytes(ObjectAt(list.get(), 0), 0), record);
        const CString path = folder.File("again.cat");
        ASSERT_EQ(SaveTextFile(path, list.get()), 1);
        OwnedList back(LoadTextFile(path));
        ASSERT_NE(back.get(), nullptr);
        EXPECT_EQ(RecordBytes(ObjectAt(back.get(), 0), 0), record);
    }
}

// A header code line whose value is blanks beside characters that spell no code (0xEA here) holds
// the codes of blanks only, which the writer never writes: it is read as a line of blanks only is,
// as no value, so the item loaded saves as text again and reads back as it was loaded.
TEST_F(Gen4TextFile, ACodeLineOfBlanksBesideUnspelledCharactersIsNoValue)
{
    const std::string plain = ProgramBlock("5", {"AB"});
    OwnedList expected(LoadText(folder, plain));
    ASSERT_NE(expected.get(), nullptr);
    int length = 0;
    const BYTE* plainHeader = ObjectAt(expected.get(), 0)->GetItem(0, length);
    ASSERT_NE(plainHeader, nullptr);
    const Bytes wanted(plainHeader, plainHeader + length);
    for (const char* line : {"Option2: \xEA", "Option2:\xEA ", "Option2:\xEA\t", "Password: \xEA  \xEA"}) {
        SCOPED_TRACE(line);
        const std::string keyword = std::string(line).substr(0, std::string(line).find(':') + 1);
        std::string text = plain;
        text.replace(text.find(keyword + "\r\n"), keyword.size(), line);
        OwnedList list(LoadText(folder, text));
        ASSERT_NE(list.get(), nullptr);
        const BYTE* header = ObjectAt(list.get(), 0)->GetItem(0, length);
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(Bytes(header, header + length), wanted);
        const CString path = folder.File("again.cat");
        ASSERT_EQ(SaveTextFile(path, list.get()), 1);
        OwnedList back(LoadTextFile(path));
        ASSERT_NE(back.get(), nullptr);
        header = ObjectAt(back.get(), 0)->GetItem(0, length);
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(Bytes(header, header + length), wanted);
    }
}

TEST_F(Gen4TextFile, EveryFaultIsOneParseErrorWithItsLineNumber)
{
    const std::string list2 = ValueBlock("LT", 2, 1, "1", {"Value : 1 1 1", "Value : 2 1 2"});
    struct Case {
        const char* what;
        std::string text;
        int line;
    } cases[] = {
        {"empty file", "", 1},
        // A fault the end of the file shows is named at the file's last line, never one past it.
        {"no block at all", "just words\r\n", 1},
        {"unknown tag", "%Header Record\r\nFormat:XYZ\r\nCommunication SW:0\r\nData Type:MT\r\n", 4},
        {"end tag as a block", "%Header Record\r\nFormat:END\r\nCommunication SW:0\r\nData Type:MT\r\n", 4},
        {"blanks as the communication byte", "%Header Record\r\nFormat:VAL\r\nCommunication SW:   \r\n", 3},
        {"rows without a value", "%Header Record\r\nFormat:VAL\r\nCommunication SW:0\r\nData Type:MT\r\nRows:\r\n", 5},
        {"file ends inside a block", list2.substr(0, list2.size() - 8), 17},
        {"word other than Value, Error, String", ValueBlock("LT", 1, 1, "1", {"Number : 1 1 5"}), 16},
        {"blank line among the values", ValueBlock("LT", 2, 1, "1", {"Value : 1 1 5", "", "Value : 2 1 5"}), 17},
        {"value that does not parse", ValueBlock("LT", 1, 1, "1", {"Value : 1 1 1.2.3"}), 16},
        {"value without a column", ValueBlock("LT", 1, 1, "1", {"Value : 1"}), 16},
        // One line per value: more or fewer would move values into the wrong item.
        {"more values than rows x columns", ValueBlock("LT", 1, 1, "1", {"Value : 1 1 5", "Value : 2 1 6"}), 17},
        {"fewer values than rows x columns", ValueBlock("LT", 3, 1, "1", {"Value : 1 1 5"}), 17},
        {"error value in an 8-byte list", ValueBlock("LT", 1, 1, "1", {"Error : 1 1 12"}, "R", 8), 16},
        {"value kind that cannot be read", ValueBlock("LT", 1, 1, "1", {"Value : 1 1 5"}, "X"), 14},
        {"list beyond the item size", ValueBlock("LT", 5000, 1, "1", {}), 14},
        {"capacity 1", ProgramBlock("1", {"A"}), 12},
        // No room for the end byte: the item would have no record, and the next one's would shift.
        {"capacity 2", ProgramBlock("2", {"A"}), 12},
        {"capacity of 4 GB", ProgramBlock("4294967295", {"A"}), 12},
        {"program without its end line", WithoutEnd(ProgramBlock("5", {"AB"})), 14},
        {"second block broken", list2 + "%Header Record\r\nFormat:VAL\r\n", 20},
    };
    for (const Case& c : cases) {
        TestUi().ExpectMessage();
        OwnedList list(LoadText(folder, c.text));
        EXPECT_EQ(list.get(), nullptr) << c.what;
        const auto texts = TestUi().MessageTexts();
        ASSERT_FALSE(texts.empty()) << c.what;
        EXPECT_EQ(texts.back().str(), folder.File("in.txt").str() + "\nParse error in line " + std::to_string(c.line))
            << c.what;
        TestUi().VerifyAndClear();
    }
}

TEST_F(Gen4TextFile, ReaderSkipsForeignLinesAndMatchesKeywordsAsPrefixesInAnyCase)
{
    const std::string text = "a note before the first block\r\n"
                             "%HEADER RECORD\r\nFORMATS:VAL\r\n; a comment between the lines\r\n"
                             "communication sw:300\r\nData Type:LT\r\nRows:1\r\nColumns:1\r\n"
                             "Variable Name:1\r\nGroup Name:\r\nVariable Type:R\r\nVariable Length:10\r\n"
                             "Option1:\r\nOption2:\r\nOption3:\r\nOption4:\r\n%Data Record\r\nVALUE : 1 1 5\r\n%end\r\n"
                             "text between blocks\r\n" +
                             ProgramBlock("5", {"AB"}) + "\r\n\r\n";
    OwnedList list(LoadText(folder, text));
    ASSERT_EQ(Shape(list.get()), "CKes4List CKes4ProgramFile");
    CKesmoObject* list1 = ObjectAt(list.get(), 0);
    EXPECT_EQ(ItemBytes(list1, 0)[3], 44); // 300 modulo 256
    EXPECT_EQ(RecordBytes(list1, 0), ValueRecord(1, 1, Real10("5")));
    EXPECT_EQ(RecordBytes(ObjectAt(list.get(), 1), 0), B("AB\xFF"));
}

TEST_F(Gen4TextFile, TwoMatrixBlocksGatherInOneObject)
{
    OwnedList list(LoadText(folder, ValueBlock("MT", 1, 1, "A", {"Value : 1 1 5"}) +
                                        ValueBlock("MT", 1, 2, "B", {"Value : 1 1 6", "Value : 1 2 7"})));
    ASSERT_EQ(Shape(list.get()), "CKes4Matrix");
    CKesmoObject* matrix = ObjectAt(list.get(), 0);
    EXPECT_EQ(matrix->GetItemCount(), 2);
    EXPECT_EQ(matrix->GetRecordCount(), 3);
    EXPECT_EQ(matrix->GetItemName(1).str(), "B");
}

// The missing line is looked for up to the end of the file; the error names the line where it was
// due (after "Variable Name:" on line 7), not the end of the file.
TEST_F(Gen4TextFile, MissingGroupNameLineIsLookedForUntilTheEndOfTheFile)
{
    std::string block = ValueBlock("LT", 1, 1, "1", {"Value : 1 1 5"});
    block.erase(block.find("Group Name:\r\n"), 13);
    TestUi().ExpectMessage();
    OwnedList list(LoadText(folder, block));
    EXPECT_EQ(list.get(), nullptr);
    EXPECT_EQ(TestUi().MessageTexts().back().str(), folder.File("in.txt").str() + "\nParse error in line 8");
}

TEST_F(Gen4TextFile, ProgramTextIsCutToItsCapacity)
{
    struct Case {
        const char* capacity;
        std::string line;
        Bytes record;
    } cases[] = {
        // Nine codes under a capacity of 1002: the codes, 0xFF, zeros to 1000 bytes (the last line's
        // line end is no code of the text, so a text file written from the record gives it back).
        {"1002", "ABCDEFGHI", B("ABCDEFGHI\xFF") + Bytes(990, 0)},
        // 1200 codes under the same capacity: the first 999 and 0xFF.
        {"1002", std::string(1200, 'Q'), Bytes(999, 'Q') + Bytes{0xFF}},
        // The line end of the last line is the code cut off at the recorded length.
        {"5", "AB", B("AB\xFF")},
    };
    for (const Case& c : cases) {
        OwnedList list(LoadText(folder, ProgramBlock(c.capacity, {c.line.c_str()})));
        ASSERT_EQ(Shape(list.get()), "CKes4ProgramFile") << c.capacity;
        EXPECT_EQ(RecordBytes(ObjectAt(list.get(), 0), 0), c.record) << c.line.size();
    }
}

TEST_F(Gen4TextFile, OtherTextCodeMakesAPlainTextThatShowsItsClass)
{
    OwnedList list(LoadText(folder, ProgramBlock("4", {"AB"}, "XX")));
    ASSERT_EQ(Shape(list.get()), "CKes4Text");
    CEditBufferSink edit;
    ObjectAt(list.get(), 0)->Write(&edit, 0);
    EXPECT_EQ(edit.m_text.str(), "CKes4Text\r\n");
}

TEST_F(Gen4TextFile, WrittenFileReadsBackWithTheSameItemsAndRecords)
{
    // Complex values, fractions, an error value and a string, and a value of another code.
    older::Item complex{ValueHeader("LT", 2, 1, B("2"), {}, 0, {}, 'C', 10),
                        {ValueRecord(1, 1, Real10("1") + Real10("2")), ValueRecord(2, 1, Real10("3", 0, true) + Real10("5", -2))}};
    complex.records[0][12] |= 0x80; // both parts of a complex number carry the flag
    complex.records[0][22] |= 0x80;
    complex.records[1][12] |= 0x80;
    complex.records[1][22] |= 0x80;
    Bytes error{0xE0, 0, 0, 0, 0, 0, 0, 0, 0, 0x12};
    Bytes string{0xF3, 'A', 'B', 'C', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    older::Item mixed{ValueHeader("XY", 1, 2, B("V")), {ValueRecord(1, 1, error), ValueRecord(1, 2, string)}};
    const CString records = folder.File("in.kes");
    WriteBytesTo(records.str(), older::Records({complex, mixed, ReferenceProgram()}, older::EndRecord4()));
    OwnedList original(LoadRecordFile(records));
    ASSERT_EQ(Shape(original.get()), "CKes4List CKes4Value CKes4ProgramFile");
    const CString text = folder.File("out.txt");
    ASSERT_EQ(SaveTextFile(text, original.get()), 1);
    OwnedList again(LoadTextFile(text));
    ASSERT_EQ(Shape(again.get()), Shape(original.get()));
    for (int i = 0; i < 3; ++i) {
        const auto before = ItemsOf(ObjectAt(original.get(), i));
        const auto after = ItemsOf(ObjectAt(again.get(), i));
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t k = 0; k < before.size(); ++k) {
            EXPECT_EQ(after[k].header, before[k].header) << i;
            EXPECT_EQ(after[k].records, before[k].records) << i;
        }
    }
}

TEST_F(Gen4TextFile, EightByteNumbersAreWrittenAsValuesAndReadBack)
{
    // The first nibble of an 8-byte number is its first digit, not a record type.
    older::Item list{ValueHeader("LT", 2, 1, B("1"), {}, 0, {}, 'R', 8),
                     {ValueRecord(1, 1, {0x51, 0, 0, 0, 0, 0, 0, 0}),
                      ValueRecord(2, 1, {0x21, 0x50, 0, 0, 0, 0, 0, 0x97})}};
    const CString records = folder.File("eight.kes");
    WriteBytesTo(records.str(), older::Records({list}, older::EndRecord4()));
    OwnedList original(LoadRecordFile(records));
    const CString text = folder.File("eight.txt");
    ASSERT_EQ(SaveTextFile(text, original.get()), 1);
    const Bytes bytes = ReadBytes(text.str());
    const std::string written(bytes.begin(), bytes.end());
    EXPECT_NE(written.find("Value : 1 1 5\r\nValue : 2 1 2.5\\EE+97\r\n"), std::string::npos) << written;
    OwnedList again(LoadTextFile(text));
    ASSERT_NE(again.get(), nullptr);
    EXPECT_EQ(ItemsOf(ObjectAt(again.get(), 0))[0].records[1], list.records[1]);
}

TEST_F(Gen4TextFile, ValueRecordWithoutValueBytesIsWrittenWithoutReadingPastIt)
{
    // A variable length of 0 leaves records of row and column only.
    older::Item bare{ValueHeader("XY", 1, 1, B("V"), {}, 0, {}, 'R', 0), {ValueRecord(1, 1, {})}};
    const CString records = folder.File("bare.kes");
    WriteBytesTo(records.str(), older::Records({bare}, older::EndRecord4()));
    OwnedList original(LoadRecordFile(records));
    ASSERT_EQ(Shape(original.get()), "CKes4Value");
    const CString text = folder.File("bare.txt");
    ASSERT_EQ(SaveTextFile(text, original.get()), 1);
    const Bytes bytes = ReadBytes(text.str());
    const std::string written(bytes.begin(), bytes.end());
    EXPECT_NE(written.find("%Data Record\r\nszDummyData1 1 \r\n%End\r\n"), std::string::npos) << written;
}

}  // namespace gen4_files_test
