// Every generation-3 type code that converts, read from a record file and turned into generation-4
// objects: the classes, names and records they become; then the edges of single classes.
#include <functional>
#include <string>

#include "data/CatalogFiles.h"
#include "data/RecordDataFrame.h"
#include "data/gen3/Kes3Program.h"
#include "data/gen3/Kes3Screen.h"
#include "data/gen4/Kes4Function.h"
#include "tests/data/gen3/Gen3Test.h"
#include "tests/support/ScriptedUserInterface.h"

namespace gen3_classes_test {

using namespace gen3data;

namespace {
// Bytes 2-4 of a header: the 24-bit record size for data of `length` bytes.
Bytes Size(std::size_t length)
{
    // The size field counts two bytes more than the data: the four bytes of "1+2" with its end
    // code give 00 00 06. A size of 2 therefore stands for no data at all.
    return BigEndian(unsigned(length + 2), 3);
}
// A program text of calculator codes, ended by 0xFF.
Bytes Code(std::string_view text)
{
    // The end code counts as part of the data, so Code("") is one byte long and its size field
    // holds 3.
    return B(text) + B({0xFF});
}
// Pads a name to the eight bytes of its field with 0xFF, so "EDIT1" gets three fill bytes and a
// name of eight letters gets none. A longer name would be cut, because resize also shrinks.
Bytes Name8(std::string_view name)
{
    Bytes bytes = B(name);
    bytes.resize(8, 0xFF);
    return bytes;
}
// Takes its bytes by value, so the caller's data stays as it was. Input longer than `size` is cut
// to it.
Bytes Fill(Bytes bytes, std::size_t size, unsigned char fill = 0xFF)
{
    bytes.resize(size, fill);
    return bytes;
}
// A record of 8-byte cells after two leading bytes, or of 10-byte cells.
Bytes Cells(const std::vector<std::string_view>& digits, bool r8)
{
    // The two leading bytes stay zero. Two 8-byte cells make a record of 18 bytes and three make
    // 26, which are the lengths given to EndRecord where such rows are closed by one.
    Bytes record = B({0, 0});
    for (std::string_view d : digits)
        record = record + (r8 ? Real8(d) : Real10(d));
    return record;
}

// Closes a run of headers such as "FN", "GA" or "MA". It has the 38 bytes of an ordinary header
// because it is read in the place of one.
const Bytes kEndHeader = EndRecord(38);

// A graph-function header: size, selection, type, colour, table flag, table selection.
Bytes GraphHeader(std::string_view code, const Bytes& data, int type, int colour = 2, int selection = 1,
                  int table = 1, int tableSelection = 0)
{
    // The arguments are not in header order: selection comes before type in the bytes. With the
    // code at 0-1 and the size at 2-4, selection is byte 7, type 8, colour 9, the table flag 10
    // and the table selection 11.
    return Header(code, Size(data.size()) + B({0, 0, selection, type, colour, table, tableSelection}));
}

// The name bytes of an item's generation-4 header without their fill; codes outside ASCII letters
// as \xNN.
std::string NameOf(CKesmoObject* object, int item)
{
    // The name starts at byte 10 of a generation-4 header. A function's name has one byte less
    // than other names because byte 17 holds its relation mark, which would otherwise show up as
    // an eighth character.
    const Bytes header = ItemBytes(object, item);
    const std::size_t length = dynamic_cast<CKes4Function*>(object) ? 7 : 8;
    std::size_t end = 10 + length;
    // Strips fill from the end only, so a 0xFF inside a name would still be shown as \xFF. A name
    // made of fill alone stops at byte 10 and gives an empty string.
    while (end > 10 && header[end - 1] == 0xFF)
        --end;
    std::string name;
    for (std::size_t i = 10; i < end; ++i) {
        const unsigned char c = header[i];
        // The whole printable range 0x20-0x7E is kept, so digits, blanks and signs in names such
        // as "Mat A" or "List 1" stay readable.
        if (c >= 0x20 && c < 0x7F) {
            name += char(c);
        } else {
            // An escape takes four characters and the closing zero, so eight bytes are enough. The
            // value is an unsigned char, which keeps %02X at two digits.
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", c);
            name += code;
        }
    }
    return name;
}

// Every leaf object: "Class(name name ...)", containers as "Container[...]".
std::string Leaves(CObList* list)
{
    // A load that gave no list becomes the text "null", so a comparison reports it as a plain
    // mismatch instead of following a null pointer.
    if (!list)
        return "null";
    std::string text;
    // GetNext returns the current element and moves `pos` on, so the loop ends once the position
    // becomes null.
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* object = static_cast<CKesmoObject*>(list->GetNext(pos));
        if (!text.empty())
            text += ' ';
        text += object->GetRuntimeClass()->m_lpszClassName;
        // An object with children is printed through them and its own items are skipped. An object
        // without children is printed as a leaf even if it has no items, as "Class()".
        if (object->GetChildCount() > 0) {
            text += "[" + Leaves(object->GetChildList()) + "]";
            continue;
        }
        text += "(";
        for (int i = 0; i < object->GetItemCount(); ++i)
            text += (i ? " " : "") + NameOf(object, i);
        text += ")";
    }
    return text;
}

// The leaf of a one-object list, or the first child of its container.
CKesmoObject* Leaf(CObList* list, int child = 0)
{
    // `child` matters only when the first object is a container; otherwise that object itself is
    // returned. A null object is passed on, which is why callers assert the result before they use
    // it.
    CKesmoObject* object = ObjectAt(list, 0);
    return object && object->GetChildCount() > 0 ? ObjectAt(object->GetChildList(), child) : object;
}

// One transfer and the text Leaves should give for it. A null `leaves` means that no text is
// compared. `code` labels failures and is the key for TransferOf; in EdgeCases it is a free
// description instead.
struct ConversionCase {
    const char* code;
    std::vector<older::Item> transfer;
    const char* leaves;
};

// The table is built anew on each call, so a caller may move cases out of the result without
// affecting another test.
std::vector<ConversionCase> ConversionCases()
{
    const Bytes program = Code("1+2");
    const Bytes f1 = Code("X");
    const Bytes f2 = Code("X+1");
    // The second header of "PZ" has 38 entries of five bytes, 190 in all. Byte 2 of an entry is
    // the low byte of that program's length, so entry 37 has it at 5 * 37 + 2 = 187. The lengths 3
    // and 2 together must cover the five bytes of `allPrograms`.
    Bytes secondHeader(190, 0);
    secondHeader[2] = 3; // program 0: 3 bytes
    secondHeader[5 * 37 + 2] = 2; // program "TH": 2 bytes
    const Bytes allPrograms = B({'A', 'B', 0xFF, 'C', 0xFF});
    // Two functions back to back, of 2 and 3 bytes. The "F6" header below gives these lengths as
    // the first two of its six 16-bit values, which follow the size and two zero bytes.
    const Bytes functions = B({'X', 0xFF, 'Y', 'Y', 0xFF});
    const Bytes tableRow = B({0, 0}) + Real8("3");

    std::vector<older::Item> variables{{Header("AM", B("R8") + BigEndian(28, 2)), {}}};
    for (int i = 0; i < 28; ++i)
    {
        // The exponent is the number of digits less one, so "5" is stored with exponent 0 and "28"
        // as 2.8 with exponent 1. Each variable gets a different value, which makes a shifted
        // order visible.
        const std::string digits = std::to_string(i + 1);
        variables[0].records.push_back(Fill(B({0, 0}) + Real8(digits, int(digits.size()) - 1), 10));
    }

    // The counts in these headers differ by code. For "SS" and "SR" the count includes the end
    // record, so one row is announced as 2. For "GT" and "RT" it is one below the number of table
    // rows: 1 goes with two rows and 0 with one. "PD" announces 2 and carries three coefficients.
    // "MA" mixes an "R8" matrix with one of 10-byte cells. "PZ" and "AM" have no expected text
    // because their 38 and 28 items are checked in tests of their own.
    return {
        {"P1", {{Header("P1", Size(program.size())), {program}}}, "CKes4ProgramFile(PROG\\x990)"},
        {"PZ", {{Header("PZ", Size(allPrograms.size())), {secondHeader, allPrograms}}}, nullptr},
        {"EN", {{Header("EN", Size(program.size()) + B({0, 0}) + Name8("EDIT1")), {program}}},
         "CKes4ProgramFile(EDIT1)"},
        {"EP", {{Header("EP", Size(program.size()) + B({0, 0}) + Name8("EDIT2") + B({0, 0, 0, 0}) + Name8("PASS")),
                 {program}}},
         "CKes4ProgramFile(EDIT2)"},
        {"FN", {{Header("FN", Size(f1.size()) + B({0, 0}) + Name8("ONE")), {f1}},
                {Header("FN", Size(f2.size()) + B({0, 0}) + Name8("TWO")), {f2}},
                {kEndHeader, {}}},
         "CKes4ProgramFile(ONE TWO)"},
        {"FP", {{Header("FP", Size(f1.size()) + B({0, 0}) + Name8("ONE")), {f1}}, {kEndHeader, {}}},
         "CKes4ProgramFile(ONE)"},
        {"F1", {{Header("F1", Size(f1.size())), {f1}}}, "CKes4FunctionMemory(f1)"},
        {"F6", {{Header("F6", Size(functions.size()) + B({0, 0, 0, 2, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0})), {functions}}},
         "CKes4FunctionMemory(f1 f2 f3 f4 f5 f6)"},
        {"G1", {{GraphHeader("G1", f1, 2), {f1}}}, "CKes4DrawData[CKes4GraphFunction(r1)]"},
        {"GA", {{GraphHeader("GA", f1, 0), {f1}}, {GraphHeader("GA", f2, 3), {f2}}, {kEndHeader, {}}},
         "CKes4DrawData[CKes4GraphFunction(Y1 f2)]"},
        {"A1", {{Header("A1", Size(f1.size())), {f1}}}, "CKes4DrawData[CKes4GraphFunction(Y1)]"},
        {"AA", {{Header("AA", Size(f1.size())), {f1}}, {Header("AA", Size(f2.size())), {f2}}, {kEndHeader, {}}},
         "CKes4DrawData[CKes4GraphFunction(Y1 Y2)]"},
        {"AM", variables, nullptr},
        {"AD", {{Header("AD", B("XX") + BigEndian(2, 2)),
                 {Cells({"1", "2"}, false), Cells({"3", "4"}, false)}}},
         "CKes4VariableMemory(\\xCD \\xCE)"},
        {"M1", {{Header("M1", B("R8") + B({1, 1})), {B({0, 0, 1, 1}) + Real8("7"), EndRecord(12)}}},
         "CKes4Matrix(Mat A)"},
        {"MA", {{Header("MA", B("R8") + B({1, 1})), {B({0, 0, 1, 1}) + Real8("7")}},
                {Header("MA", B("XX") + B({1, 2})), {B({0, 0, 1, 1}) + Real10("8"), B({0, 0, 1, 2}) + Real10("9")}},
                {kEndHeader, {}}},
         "CKes4Matrix(Mat A Mat B)"},
        {"SS", {{Header("SS", B("R8") + BigEndian(2, 2)), {Cells({"1", "2"}, true), EndRecord(18)}}},
         "CKes4List(List 1 List 2)"},
        {"SR", {{Header("SR", B("R8") + BigEndian(2, 2)), {Cells({"1", "2", "3"}, true), EndRecord(26)}}},
         "CKes4List(List 3 List 4 List 5)"},
        {"GR", {{Header("GR", B("R8")), {Cells({"1", "2", "3", "4", "5", "6", "7", "8", "9"}, true)}}},
         "CKes4ViewWindowAll[CKes4ViewWindow(Xmin Xmax Xscl Ymin Ymax Yscl T\\xCEmin T\\xCEmax T\\xCEptch)]"},
        {"GF", {{Header("GF", B("XX")), {Cells({"1", "2"}, false)}}}, "CKes4DrawData[CKes4GraphFactor(Xfct Yfct)]"},
        {"GT", {{Header("GT", B("R8") + BigEndian(unsigned(f1.size() + 2), 2) + BigEndian(1, 2)),
                 {f1, Cells({"1", "5", "1"}, true), Cells({"1", "2"}, true), Cells({"2", "3"}, true)}}},
         "CKes4DrawData[CKes4GraphFunction(Y1) CKes4TableRange(F Start F End F pitch)]"},
        {"GP", {{Header("GP", B("R8") + B({0, 0}) + BigEndian(2, 2) + BigEndian(1, 2)), {Cells({"1", "5", "1"}, true)}},
                {GraphHeader("GP", f1, 0, 0, 1), {f1}},
                {GraphHeader("GP", f2, 3, 1, 2), {f2}},
                {kEndHeader, {}},
                {Header("GP", BigEndian(2, 2)), {tableRow, tableRow, EndRecord(10)}},
                {Header("GP", BigEndian(1, 2)), {tableRow}},
                {Header("GP", BigEndian(1, 2)), {tableRow, EndRecord(10)}}},
         "CKes4DrawData[CKes4GraphFunction(Y1 f2) CKes4TableRange(F Start F End F pitch)]"},
        {"RT", {{Header("RT", B("R8") + BigEndian(unsigned(f1.size() + 2), 2) + BigEndian(0, 2) + B({1, 0})),
                 {f1, Cells({"1", "9", "3"}, true), Cells({"1", "2", "3"}, true)}}},
         "CKes4DrawData[CKes4RecursionFunction(an\\x891) CKes4RecursionRange(R Start R End a0)]"},
        {"SD", {{Header("SD", B("R8") + B({2, 1})),
                 {B({0, 0, 1, 1}) + Real8("1"), B({0, 0, 2, 1}) + Real8("2"), EndRecord(12)}}},
         "CKes4Equation[CKes4SimultaneousEquation(Mat Siml)]"},
        {"PD", {{Header("PD", B("R8") + BigEndian(2, 2)), {Cells({"1", "2", "3"}, true)}}},
         "CKes4Equation[CKes4PolynomialEquation(Mat Poly)]"},
        {"AL", {{Header("AL", {}), {}},
                {Header("P1", Size(program.size())), {program}},
                {Header("M1", B("R8") + B({1, 1})), {B({0, 0, 1, 1}) + Real8("7"), EndRecord(12)}},
                {Header("F1", Size(f1.size())), {f1}},
                {Header("\x17\x17", {}), {}}},
         "CKes4ProgramFile(PROG\\x990) CKes4Matrix(Mat A) CKes4FunctionMemory(f1)"},
    };
}
// The transfer of the conversion case of that code.
std::vector<older::Item> TransferOf(std::string_view code)
{
    // The temporary table lives until the loop ends, so the case is returned as a copy. The
    // comparison is by content, because `code` is a string_view.
    for (const ConversionCase& c : ConversionCases()) {
        if (code == c.code)
            return c.transfer;
    }
    // ADD_FAILURE marks the test as failed but lets it run on, so an empty transfer is returned
    // and the caller needs its own checks.
    ADD_FAILURE() << "no case " << code;
    return {};
}
} // namespace

TEST_F(Gen3Test, EveryTypeCodeThatConvertsBecomesItsGeneration4Objects)
{
    for (const ConversionCase& c : ConversionCases()) {
        // OwnedList takes over the loaded list, so it is released at the end of each pass, also
        // when an assertion leaves the test early.
        OwnedList list(Load(c.transfer));
        ASSERT_NE(list.get(), nullptr) << c.code;
        // Without an expected text the check is that exactly one object came out.
        if (c.leaves)
            EXPECT_EQ(Leaves(list.get()), c.leaves) << c.code;
        else
            EXPECT_EQ(list->GetCount(), 1) << c.code;
    }
}

namespace {
// A record of one complex value after two leading bytes: real and imaginary 10-byte parts, each
// marked as a part of a complex value (8 added to the sign nibble), as the calculator keeps them.
Bytes ComplexCell(std::string_view real, std::string_view imaginary)
{
    // The record has 2 + 10 + 10 = 22 bytes, with the real part at offset 2 and the imaginary part
    // at offset 12.
    Bytes record = Cells({real, imaginary}, false);
    // Byte 8 of a 10-byte value has the sign nibble in its upper half, so 0x80 sets the mark and
    // leaves the lower half alone. The two marked bytes are at offsets 10 and 20 of the record.
    record[2 + 8] = static_cast<BYTE>(record[2 + 8] | 0x80);
    record[2 + 10 + 8] = static_cast<BYTE>(record[2 + 10 + 8] | 0x80);
    return record;
}

// Transfers at the ends of their fields: names of eight letters and of blanks inside, a password
// of eight letters, programs of no codes, values at the largest and smallest magnitude.
std::vector<ConversionCase> EdgeCases()
{
    // The end code alone, one byte, is the shortest program that still has a record.
    const Bytes none = Code("");
    // No case has an expected text: these transfers are used for the saving test, which compares
    // what was saved with what is read back. Names and passwords of eight letters leave no fill
    // byte to end them, and the values use the exponents 99 and -99.
    return {
        {"EN of eight letters", {{Header("EN", Size(none.size()) + B({0, 0}) + Name8("ABCDEFGH")), {none}}}, nullptr},
        {"EN with a blank inside", {{Header("EN", Size(none.size()) + B({0, 0}) + Name8("A B")), {none}}}, nullptr},
        {"P1 of no codes", {{Header("P1", Size(none.size())), {none}}}, nullptr},
        {"EP with a password of eight letters",
         {{Header("EP", Size(none.size()) + B({0, 0}) + Name8("X") + B({0, 0, 0, 0}) + Name8("ABCDEFGH")), {none}}},
         nullptr},
        {"AD of complex values", {{Header("AD", B("XX") + BigEndian(2, 2)), {ComplexCell("15", "2"), ComplexCell("1", "3")}}},
         nullptr},
        {"M1 of the largest value",
         {{Header("M1", B("R8") + B({1, 1})), {B({0, 0, 1, 1}) + Real8("999999999999", 99), EndRecord(12)}}}, nullptr},
        {"M1 of the smallest value",
         {{Header("M1", B("R8") + B({1, 1})), {B({0, 0, 1, 1}) + Real8("1", -99, true), EndRecord(12)}}}, nullptr},
    };
}
} // namespace

// What a generation-3 file turns into is saved as a record file and as a text file and read back
// item for item: every type code that converts, and fields at their ends.
TEST_F(Gen3Test, WhatEveryTypeCodeBecomesIsSavedInBothFormatsAndReadBack)
{
    // The conversion table's "AD" holds parts without the complex mark, which a text file gives
    // back marked: its complex values are taken from EdgeCases, marked as the calculator keeps them.
    std::vector<ConversionCase> cases;
    // The loop variable is a plain reference into the temporary table, so the cases can be moved
    // instead of copied. The code is wrapped in a string_view because comparing two char pointers
    // would compare addresses.
    for (ConversionCase& c : ConversionCases())
        if (std::string_view(c.code) != "AD")
            cases.push_back(std::move(c));
    for (ConversionCase& c : EdgeCases())
        cases.push_back(std::move(c));
    for (const ConversionCase& c : cases) {
        OwnedList loaded(Load(c.transfer));
        ASSERT_NE(loaded.get(), nullptr) << c.code;
        // The items are copied out before anything is saved, so both formats are held against the
        // same state and a change made by saving would be noticed.
        const std::vector<older::Item> held = FlatItems(loaded.get());
        // Both formats are written from the one loaded list, so the text file is saved after the
        // record file has already been made from it.
        for (bool text : {false, true}) {
            // Names the case and the format in each failure below; without it a failure inside the
            // item loop would show only an index.
            SCOPED_TRACE(std::string(c.code) + (text ? " (text file)" : " (record file)"));
            // The two file names are used again for each case, so every save has to replace what
            // the previous case left there.
            const CString path = folder.File(text ? "saved.cat" : "saved.kes");
            ASSERT_EQ(text ? SaveKesmoTextFile(path, loaded.get()) : SaveKesmoBinaryFile(path, loaded.get()), 1);
            OwnedList back(text ? LoadKesmoTextFile(path) : LoadKesmoBinaryFile(path));
            ASSERT_NE(back.get(), nullptr);
            const std::vector<older::Item> read = FlatItems(back.get());
            // An assertion and not an expectation: the loop below indexes `read` by the size of
            // `held`.
            ASSERT_EQ(read.size(), held.size());
            for (std::size_t i = 0; i < held.size(); ++i) {
                EXPECT_EQ(read[i].header, held[i].header) << "item " << i;
                EXPECT_EQ(read[i].records, held[i].records) << "item " << i;
            }
        }
    }
}

TEST_F(Gen3Test, TypeCodesThatConvertIntoNothingGiveNoObjects)
{
    // The round brackets make eight bytes of 0x55; braces would make the two bytes 8 and 0x55.
    // Eight bytes are one row of 64 pixels, as the "DD" header below announces with its 1 and 64.
    const Bytes screen = Bytes(8, 0x55);
    const struct {
        const char* code;
        std::vector<older::Item> transfer;
    } cases[] = {
        {"DM", {{Header("DM", B("R8") + BigEndian(1, 2)), {Fill(B({0, 0}) + Real8("1"), 10)}}}},
        {"BU", {{Header("BU", B("TYPEB00")), {}}}},
        {"DD", {{Header("DD", B({1, 64, 0, 'R', 0, 'F'})), {screen}}}},
    };
    for (const auto& c : cases) {
        OwnedList list(Load(c.transfer));
        // A transfer that yields no object gives a null list and not an empty one, so callers have
        // to test the pointer.
        EXPECT_EQ(list.get(), nullptr) << c.code;
    }
}

TEST_F(Gen3Test, ProgramsTakeTheirRecordsUnchangedWithTheCapacity)
{
    const Bytes program = Code("1+2");
    // The name and the password each take eight bytes and are separated by four zero bytes, in the
    // generation-3 header.
    OwnedList list(Load({{Header("EP", Size(program.size()) + B({0, 0}) + Name8("EDIT2") + B({0, 0, 0, 0}) +
                                           Name8("PASS")),
                          {program}}}));
    CKesmoObject* file = Leaf(list.get());
    ASSERT_NE(file, nullptr);
    const Bytes header = ItemBytes(file, 0);
    // Bytes 6-9 hold the capacity, the data length plus two: four bytes of program give 6. It is a
    // 32-bit value here, against the 24-bit size of generation 3.
    EXPECT_EQ(Bytes(header.begin(), header.begin() + 10), B("TXT") + B({0}) + B("PG") + BigEndian(6, 4));
    // The password moves to bytes 26-33 and keeps its 0xFF fill.
    EXPECT_EQ(Bytes(header.begin() + 26, header.begin() + 34), Name8("PASS"));
    EXPECT_EQ(RecordBytes(file, 0), program);
}

TEST_F(Gen3Test, AllProgramsComeOutOfOneRecordNamedByTheirPosition)
{
    Bytes secondHeader(190, 0);
    secondHeader[2] = 3;          // "0": 3 bytes
    // The programs are ordered 0-9, A-Z, "RR", "TH", which makes 10 + 26 + 2 = 38 and puts "A" at
    // entry 10. Its length byte is at offset 52.
    secondHeader[5 * 10 + 2] = 2; // "A": 2 bytes, "RR" and the others empty
    // The record has no separators of its own; it is cut by adding up the lengths. Entries 1 to 9
    // are empty, so program "A" starts right after the three bytes of program "0".
    const Bytes data = B({'A', 'B', 0xFF, 'C', 0xFF});
    OwnedList list(Load({{Header("PZ", Size(data.size())), {secondHeader, data}}}));
    CKesmoObject* file = Leaf(list.get());
    ASSERT_NE(file, nullptr);
    // Item positions stand for the names, so the empty programs must be present or every later
    // name would move up.
    ASSERT_EQ(file->GetItemCount(), 38);
    EXPECT_EQ(NameOf(file, 0), "PROG\\x990");
    EXPECT_EQ(NameOf(file, 10), "PROG\\x99A");
    EXPECT_EQ(NameOf(file, 35), "PROG\\x99Z");
    EXPECT_EQ(NameOf(file, 36), "PROG\\x99RR");
    EXPECT_EQ(NameOf(file, 37), "PROG\\x99TH");
    EXPECT_EQ(RecordBytes(file, 0), B({'A', 'B', 0xFF}));
    EXPECT_EQ(RecordBytes(file, 10), B({'C', 0xFF}));
    // An empty program still has its item: the empty program of generation 4, the end code alone
    // (capacity 3), which a generation-4 file keeps.
    EXPECT_EQ(RecordBytes(file, 1), B({0xFF}));
    const Bytes header = ItemBytes(file, 1);
    EXPECT_EQ(Bytes(header.begin() + 6, header.begin() + 10), BigEndian(3, 4));
    // The 38 items, 36 of them empty programs, must also survive being written to a file and read
    // again.
    const CString saved = folder.File("programs.kes");
    ASSERT_EQ(SaveRecordFile(saved, list.get()), 1);
    OwnedList again(LoadRecordFile(saved));
    ASSERT_EQ(Shape(again.get()), "CKes4ProgramFile");
    EXPECT_EQ(ObjectAt(again.get(), 0)->GetItemCount(), 38);
}

TEST_F(Gen3Test, PartLengthsBeyondTheRecordFailTheLoad)
{
    // "PZ": the second header names 4 + 2 bytes for a record of 5; "F6": 3 + 3 for 5.
    Bytes secondHeader(190, 0);
    // The size field agrees with the five bytes of data in both transfers. Only the sum of the
    // part lengths goes past the end, here 4 + 2 = 6, so it is the check on the parts that has to
    // refuse the file.
    secondHeader[2] = 4;
    secondHeader[5 + 2] = 2;
    const Bytes data = B({'A', 'B', 'C', 0xFF, 0xFF});
    const std::vector<std::vector<older::Item>> transfers{
        {{Header("PZ", Size(data.size())), {secondHeader, data}}},
        {{Header("F6", Size(data.size()) + B({0, 0, 0, 3, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0})), {data}}},
    };
    for (const auto& transfer : transfers) {
        OwnedList list(Load(transfer));
        EXPECT_EQ(list.get(), nullptr) << transfer[0].header[0] << transfer[0].header[1];
    }
    // There are 38 parts, no more.
    CKes3ProgramAll empty;
    // Starts at a value that is no length, so the 0 expected at the end must have been written by
    // a call. Part 37 is the last one and gives a record even in an empty object, while part 38
    // gives null.
    int length = -1;
    EXPECT_NE(empty.GetPartRecord(37, length, nullptr), nullptr);
    EXPECT_EQ(empty.GetPartRecord(38, length, nullptr), nullptr);
    EXPECT_EQ(length, 0);
}

TEST_F(Gen3Test, FunctionMemoriesTakeTheirLengthsFromTheHeader)
{
    const Bytes data = B({'X', 0xFF, 'Y', 'Y', 0xFF});
    OwnedList list(Load({{Header("F6", Size(data.size()) + B({0, 0, 0, 2, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0})), {data}}}));
    CKesmoObject* memory = Leaf(list.get());
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(RecordBytes(memory, 0), B({'X', 0xFF}));
    EXPECT_EQ(RecordBytes(memory, 1), B({'Y', 'Y', 0xFF}));
    // The third length in the header is 0. Such a function still gets an item with the end code
    // alone, just like an empty program.
    EXPECT_EQ(RecordBytes(memory, 2), B({0xFF}));
}

// An editor file without a name a catalog line can hold (fill bytes, blanks, or fill before a
// letter) makes the record file invalid, with that reason; nothing of it is kept.
TEST_F(Gen3Test, EditorFilesWithoutANameMakeTheFileInvalid)
{
    // The texts themselves are valid, three bytes with the end codes, so the name is the one thing
    // that differs from a file that loads.
    const Bytes program = Code("A") + B({0xFF});
    const struct {
        const char* what;
        std::vector<older::Item> items;
    } cases[] = {
        {"one editor file, no name", {{Header("EN", Size(program.size()) + B({0, 0}) + Bytes(8, 0xFF)), {program}}}},
        {"one editor file, blanks", {{Header("EN", Size(program.size()) + B({0, 0}) + Name8("   ")), {program}}}},
        {"with password, fill then a letter",
         {{Header("EP", Size(program.size()) + B({0, 0}) + B({0xFF, 'A', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}) +
                            B({0, 0, 0, 0}) + Name8("PASS")),
           {program}}}},
        {"all editor files, the second unnamed",
         {{Header("FN", Size(program.size()) + B({0, 0}) + Name8("ONE")), {program}},
          {Header("FN", Size(program.size()) + B({0, 0}) + Bytes(8, 0xFF)), {program}},
          {kEndHeader, {}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The recorded messages add up over the cases, so the new one is found by the difference
        // in count.
        const std::size_t before = TestUi().MessageTexts().size();
        // The message has to be announced before the load, since it is shown while Load runs.
        TestUi().ExpectMessage();
        OwnedList list(Load(c.items));
        EXPECT_EQ(list.get(), nullptr);
        // Exactly one message per file, even where a named editor file comes before the unnamed
        // one. The assertion also makes sure that there is a last message to look at.
        ASSERT_EQ(TestUi().MessageTexts().size(), before + 1);
        const std::string text = TestUi().MessageTexts().back().str();
        EXPECT_NE(text.find(" is invalid format\n"), std::string::npos) << text;
        // Compares the end of the message with the reason. If the message were shorter than the
        // reason, the subtraction would wrap and substr would throw, which fails the test as well.
        EXPECT_EQ(text.substr(text.size() - std::string(kUnnamedInFileText).size()), kUnnamedInFileText);
        // Closes the expectation of this case, so that it cannot cover for a message missing in
        // the next one.
        TestUi().VerifyAndClear();
    }
}

TEST_F(Gen3Test, GraphFunctionsTakeNameMarkAndOptionsFromTheirHeaders)
{
    const Bytes f = Code("X");
    // The expected options are groups of six: GR or GT, two letters for the colour, two for the
    // selection. Colour 0 gives OR, 1 GN, and both 2 and 9 give BL. Selection 0 gives NS and 1
    // gives SL, while 7 leaves fill. A GT group appears when the table flag is 0 and is left out
    // when it is 1.
    struct Case {
        int type, colour, selection, table, tableSelection;
        const char* name;
        Bytes mark;
        const char* options; // options 1 and 2, 0xFF shown as '.'
    } cases[] = {
        {0, 0, 0, 0, 1, "Y1", B("="), "GRORNSGTORSL......"},
        {1, 1, 1, 1, 0, "", Bytes{0xFF}, "GRGNSL............"},
        {4, 2, 7, 0, 0, "Y1", B(">"), "GRBL..GTBLNS......"},
        {6, 9, 0, 1, 0, "Y1", B({0x12}), "GRBLNS............"},
        {7, 0, 1, 1, 0, "Y1", B({0x10}), "GRORSL............"},
    };
    for (const Case& c : cases) {
        OwnedList list(Load({{GraphHeader("G1", f, c.type, c.colour, c.selection, c.table, c.tableSelection), {f}}}));
        CKesmoObject* function = Leaf(list.get());
        ASSERT_NE(function, nullptr) << c.type;
        ASSERT_EQ(Shape(list.get()), "CKes4DrawData[CKes4GraphFunction]") << c.type;
        // Type 1 comes out with an empty name and with fill in place of the mark; the other types
        // tested here are named by their position, "Y1".
        EXPECT_EQ(NameOf(function, 0), c.name) << c.type;
        const Bytes header = ItemBytes(function, 0);
        EXPECT_EQ(Bytes(header.begin() + 17, header.begin() + 18), c.mark) << c.type;
        EXPECT_EQ(Bytes(header.begin() + 18, header.begin() + 26), Name8("Y=Data")) << c.type;
        std::string options;
        // The 18 bytes from 26 to 43 have room for three groups of six. The third stays fill in
        // all of these cases.
        for (int i = 26; i < 44; ++i)
            options += header[std::size_t(i)] == 0xFF ? '.' : char(header[std::size_t(i)]);
        EXPECT_EQ(options, c.options) << c.type;
        EXPECT_EQ(RecordBytes(function, 0), f);
    }
}

TEST_F(Gen3Test, AllGraphFunctionsStopAtTwenty)
{
    const Bytes f = Code("X");
    std::vector<older::Item> transfer;
    // Two functions more than fit. The surplus is dropped and the load still succeeds, so the
    // result has 20 items and not an error.
    for (int i = 0; i < 22; ++i)
        transfer.push_back({GraphHeader("GA", f, 0), {f}});
    transfer.push_back({kEndHeader, {}});
    OwnedList list(Load(transfer));
    CKesmoObject* functions = Leaf(list.get());
    ASSERT_NE(functions, nullptr);
    ASSERT_EQ(functions->GetItemCount(), 20);
    EXPECT_EQ(NameOf(functions, 19), "Y20");
}

TEST_F(Gen3Test, VariableMemoryHoldsRThetaAndAToZ)
{
    OwnedList list(Load(TransferOf("AM")));
    CKesmoObject* variables = Leaf(list.get());
    ASSERT_NE(variables, nullptr);
    // Two special names come first, followed by the 26 letters, so "A" is item 2 and "Z" is item
    // 27.
    ASSERT_EQ(variables->GetItemCount(), 28);
    EXPECT_EQ(NameOf(variables, 0), "\\xCD");
    EXPECT_EQ(NameOf(variables, 1), "\\xCE");
    EXPECT_EQ(NameOf(variables, 2), "A");
    EXPECT_EQ(NameOf(variables, 27), "Z");
    const Bytes header = ItemBytes(variables, 27);
    // "Variable" fills bytes 18-25 completely. Byte 26 is then 'R' for real values; the next test
    // finds 'C' there for complex ones.
    EXPECT_EQ(Bytes(header.begin() + 18, header.begin() + 28), Name8("Variable") + B({'R', 10}));
    EXPECT_EQ(ValueText(variables, 0), "1");
    // Item 27 was stored as the digits 28 with exponent 1, which reads back as 2.8 times ten.
    EXPECT_EQ(ValueText(variables, 27), "2.8\\EE+1");
}

TEST_F(Gen3Test, VariablesOfTenByteCellsAreComplex)
{
    OwnedList list(Load(TransferOf("AD")));
    CKesmoObject* variables = Leaf(list.get());
    ASSERT_NE(variables, nullptr);
    EXPECT_EQ(ItemBytes(variables, 1)[26], 'C');
    // A generation-4 value record starts with two 16-bit positions, here 1 and 1. A complex value
    // has its two 10-byte parts behind them in one record, 24 bytes in all.
    EXPECT_EQ(RecordBytes(variables, 1), B({0, 1, 0, 1}) + Real10("3") + Real10("4"));
}

TEST_F(Gen3Test, EachMatrixOfAllMatricesFollowsItsOwnWidth)
{
    OwnedList list(Load(TransferOf("MA")));
    CKesmoObject* matrices = Leaf(list.get());
    ASSERT_NE(matrices, nullptr);
    // The first matrix's 8-byte cell converted, the second's 10-byte cells unchanged.
    EXPECT_EQ(RecordBytes(matrices, 0), B({0, 1, 0, 1}) + Real10("7"));
    // Record numbers run on across the items: record 0 belongs to the first matrix, 1 and 2 to the
    // second. The source position 1, 2 of the cell "9" comes out as 2, 1, so the two positions
    // change places.
    EXPECT_EQ(RecordBytes(matrices, 1), B({0, 1, 0, 1}) + Real10("8"));
    EXPECT_EQ(RecordBytes(matrices, 2), B({0, 2, 0, 1}) + Real10("9"));
    // The dimensions change places in the same way: the generation-3 header says 1, 2 and the
    // generation-4 header holds 2 and 1. Header and cells must agree on this order.
    const Bytes second = ItemBytes(matrices, 1);
    EXPECT_EQ(Bytes(second.begin() + 6, second.begin() + 10), B({0, 2, 0, 1}));
}

TEST_F(Gen3Test, AMatrixWithoutAllItsCellsConvertsIntoNothing)
{
    // Two cells announced, the end record after one.
    OwnedList list(Load({{Header("M1", B("R8") + B({2, 1})), {B({0, 0, 1, 1}) + Real8("7"), EndRecord(12)}}}));
    // One missing cell drops the whole matrix; it is not filled up with zeros.
    EXPECT_EQ(list.get(), nullptr);
}

TEST_F(Gen3Test, RegressionListsHoldAtMost255Rows)
{
    std::vector<Bytes> records;
    // The third cell runs through 1 to 9 so that a row can be recognised later. The string made by
    // to_string lives until push_back is done, so the view that Cells reads stays valid.
    for (int j = 0; j < 300; ++j)
        records.push_back(Cells({"1", "2", std::to_string(j % 9 + 1)}, true));
    records.push_back(EndRecord(26));
    // The count of 301 covers the 300 rows and the end record.
    OwnedList list(Load({{Header("SR", B("R8") + BigEndian(301, 2)), records}}));
    CKesmoObject* lists = Leaf(list.get());
    ASSERT_NE(lists, nullptr);
    ASSERT_EQ(lists->GetItemCount(), 3);
    for (int k = 0; k < 3; ++k) {
        const Bytes header = ItemBytes(lists, k);
        // Each list reports 255 rows and one column; the 45 rows beyond that are dropped without
        // failing the load.
        EXPECT_EQ(Bytes(header.begin() + 6, header.begin() + 10), B({0, 255, 0, 1})) << k;
    }
    EXPECT_EQ(lists->GetRecordCount(), 3 * 255);
    // List 5 takes the third cell of each row.
    EXPECT_EQ(RecordBytes(lists, 2 * 255 + 10), B({0, 11, 0, 1}) + Real10("2"));
}

TEST_F(Gen3Test, TableRangeValuesFollowTheWidthRule)
{
    const Bytes f = Code("X");
    // The same table is loaded once with 8-byte and once with 10-byte cells. Both must give the
    // same 10-byte values, so "R8" decides how the record is read but not what comes out.
    for (const bool r8 : {true, false}) {
        const Bytes range = Cells({"1", "5", "2"}, r8);
        const Bytes row = Cells({"1", "2"}, r8);
        OwnedList list(Load({{Header("GT", B(r8 ? "R8" : "XX") + BigEndian(unsigned(f.size() + 2), 2) +
                                               BigEndian(1, 2)),
                              {f, range, row, row}}}));
        // The container holds the function first and the range second.
        CKesmoObject* tableRange = Leaf(list.get(), 1);
        ASSERT_NE(tableRange, nullptr) << r8;
        EXPECT_EQ(RecordBytes(tableRange, 0), B({0, 1, 0, 1}) + Real10("1")) << r8;
        EXPECT_EQ(RecordBytes(tableRange, 1), B({0, 1, 0, 1}) + Real10("5")) << r8;
        EXPECT_EQ(RecordBytes(tableRange, 2), B({0, 1, 0, 1}) + Real10("2")) << r8;
        const Bytes function = ItemBytes(Leaf(list.get(), 0), 0);
        // A function from a table transfer has its GT group in the first option place, with no GR
        // group before it.
        EXPECT_EQ(Bytes(function.begin() + 26, function.begin() + 32), B("GTBLNS"));
    }
}

TEST_F(Gen3Test, AllTableFunctionsAreReadInThreeSections)
{
    // The first header: "R8", 2 functions and headers of the second table (bytes 6-7), 1 header of
    // the first table (bytes 8-9). Section 0: the functions, closed by an end header. Section 1: one
    // header of two rows, then the end record. Section 2: two headers of one row each, the last with
    // the end record.
    const std::vector<older::Item> transfer = TransferOf("GP");
    ASSERT_EQ(transfer.size(), 7u);
    // The same bytes are used twice: Read shows the generation-3 object before conversion,
    // LoadBytes the converted list.
    const Bytes file = older::Records(transfer);
    std::unique_ptr<CKesmoObject3> read = Read(file);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetItemCount(), 7);
    // The terms are the range, the two functions, two rows with their end record, one row, and one
    // row with its end record: 9 together. End records count as records, while the end header
    // counts as an item and adds no record.
    EXPECT_EQ(read->GetRecordCount(), 1 + 2 + 3 + 1 + 2);
    OwnedList list(LoadBytes(file));
    EXPECT_EQ(Leaves(list.get()), "CKes4DrawData[CKes4GraphFunction(Y1 f2) CKes4TableRange(F Start F End F pitch)]");
    const Bytes second = ItemBytes(Leaf(list.get(), 0), 1);
    // This function has colour 1 and selection 2. Here selection 2 gives NS in the GR group and SL
    // in the GT group, and the GT group is present although the table flag is 1, unlike in a "G1"
    // header.
    EXPECT_EQ(Bytes(second.begin() + 26, second.begin() + 38), B("GRGNNSGTGNSL"));
    EXPECT_EQ(RecordBytes(Leaf(list.get(), 1), 1), B({0, 1, 0, 1}) + Real10("5"));
}

TEST_F(Gen3Test, RecursionRangesNameTheirItemsByKindAndStart)
{
    // Kind sets how many start values follow the two range ends, and `start` the number of the
    // first. Kind 2 with start 1 gives a1 and a2; kind 0 has none.
    const Bytes f = Code("X");
    const struct {
        int kind, start;
        const char* leaves;
    } cases[] = {
        {0, 0, "CKes4DrawData[CKes4RecursionFunction(an) CKes4RecursionRange(R Start R End)]"},
        {1, 1, "CKes4DrawData[CKes4RecursionFunction(an\\x891) CKes4RecursionRange(R Start R End a1)]"},
        {2, 0, "CKes4DrawData[CKes4RecursionFunction(an\\x892) CKes4RecursionRange(R Start R End a0 a1)]"},
        {2, 1, "CKes4DrawData[CKes4RecursionFunction(an\\x892) CKes4RecursionRange(R Start R End a1 a2)]"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string_view> cells{"1", "9", "3", "4"};
        // The record has kind + 2 cells: the range ends and the start values. Kind 2 uses all
        // four.
        const Bytes range = Cells(std::vector<std::string_view>(cells.begin(), cells.begin() + c.kind + 2), false);
        OwnedList list(Load({{Header("RT", B("XX") + BigEndian(unsigned(f.size() + 2), 2) + BigEndian(0, 2) +
                                               B({c.kind, c.start})),
                              {f, range, Cells({"1", "2", "3"}, false)}}}));
        EXPECT_EQ(Leaves(list.get()), c.leaves) << c.kind << c.start;
        CKesmoObject* values = Leaf(list.get(), 1);
        ASSERT_NE(values, nullptr);
        // Checks the last value, the one a wrong cell count would lose. For kind 2 this is record
        // 3, holding "4".
        EXPECT_EQ(RecordBytes(values, c.kind + 1), B({0, 1, 0, 1}) + Real10(cells[std::size_t(c.kind + 1)]));
    }
}

TEST_F(Gen3Test, PolynomialCoefficientsFormOneRow)
{
    OwnedList list(Load(TransferOf("PD")));
    CKesmoObject* equation = Leaf(list.get());
    ASSERT_NE(equation, nullptr);
    const Bytes header = ItemBytes(equation, 0);
    // The three coefficients make one row of three columns.
    EXPECT_EQ(Bytes(header.begin() + 6, header.begin() + 10), B({0, 1, 0, 3}));
    EXPECT_EQ(Bytes(header.begin() + 18, header.begin() + 26), Name8("Equation"));
    // The third coefficient is at row 1, column 3, so a cell's position counts up along the row.
    EXPECT_EQ(RecordBytes(equation, 2), B({0, 1, 0, 3}) + Real10("3"));
}

TEST_F(Gen3Test, TheTransferOfEverythingRefusesAHeaderOfNoClass)
{
    // The second code shows that a transfer of everything cannot contain another one: "AL" inside
    // "AL" is refused just like the unknown "ZZ".
    for (const char* code : {"ZZ", "AL"}) {
        TestUi().ExpectMessage();
        // The header of two 0x17 codes closes the transfer, so the inner header is the one thing
        // wrong with it.
        OwnedList list(Load({{Header("AL", {}), {}}, {Header(code, {}), {}}, {Header("\x17\x17", {}), {}}}));
        EXPECT_EQ(list.get(), nullptr) << code;
        ASSERT_FALSE(TestUi().MessageTexts().empty());
        EXPECT_NE(TestUi().MessageTexts().back().str().find("invalid format"), std::string::npos) << code;
        TestUi().VerifyAndClear();
    }
}

TEST_F(Gen3Test, TypeNumbersAndScreenHeaders)
{
    EXPECT_EQ(CKesmoObject3::GetKesmoObjectType(Header("P1", {}).data()), 1);
    EXPECT_EQ(CKesmoObject3::GetKesmoObjectType(Header("DC", {}).data()), 30);
    EXPECT_EQ(CKesmoObject3::GetKesmoObjectType(Header("XY", {}).data()), 0);
    // A backup is no generation-3 data to the first-header test, but has its class.
    EXPECT_EQ(CKesmoObject3::GetKesmoObjectType(Header("BU", {}).data()), 0);
    // The class is chosen by a separate step from the type number, so a header of type 0 can still
    // get an object. The caller owns that object.
    std::unique_ptr<CKesmoObject3> backup(CKesmoObject3::ConstructKesmoObject(Header("BU", {}).data(), 38));
    ASSERT_NE(backup, nullptr);
    EXPECT_STREQ(backup->GetRuntimeClass()->m_lpszClassName, "CKes3BackUp");
    EXPECT_EQ(backup->GetObjectVersion(), 3);
    // Testing for 'D' is a shortcut that fits this list, in which the two screen codes are the
    // ones starting with that letter.
    for (const char* code : {"P1", "M1", "AL", "BU", "DD", "DC"})
        EXPECT_EQ(CKesmoObject3::IsScreenImage(Header(code, {}).data(), 38), code[0] == 'D' ? 1 : 0) << code;
    EXPECT_EQ(CKesmoObject3::ConstructKesmoObject(Header("XY", {}).data(), 38), nullptr);
}

TEST_F(Gen3Test, ADataLengthOfZeroReadsNoRecord)
{
    // Bytes 2-4 are 00 00 02 (and 00 00 01): nothing follows the header.
    for (const int size : {2, 1}) {
        std::unique_ptr<CKesmoObject3> read = Read(older::Records({{Header("P1", BigEndian(unsigned(size), 3)), {}}}));
        ASSERT_NE(read, nullptr) << size;
        EXPECT_EQ(read->GetDataLength(0, 0), 0u);
        EXPECT_EQ(read->GetRecordCount(), 0);
    }
}

TEST_F(Gen3Test, AnEndHeaderStopsTheReadingAndStaysUnconverted)
{
    const Bytes f = Code("X");
    const std::vector<older::Item> transfer{
        {Header("FN", Size(f.size()) + B({0, 0}) + Name8("ONE")), {f}}, {kEndHeader, {}}};
    // A record after the end header is never read.
    Bytes file = older::Records(transfer) + older::Record(Header("FN", Size(f.size())));
    std::unique_ptr<CKesmoObject3> read = Read(file);
    ASSERT_NE(read, nullptr);
    // The end header is kept as an item of the generation-3 object and vanishes in the conversion,
    // which leaves one named program.
    EXPECT_EQ(read->GetItemCount(), 2);
    OwnedList list(LoadBytes(file));
    EXPECT_EQ(Leaves(list.get()), "CKes4ProgramFile(ONE)");
}

TEST_F(Gen3Test, ARecordLargerThanOneItemMayTakeFailsTheLoad)
{
    // 65,536 bytes announced by bytes 2-4: refused before anything is allocated or read.
    TestUi().ExpectMessage();
    // The field holds 65538, two more than the 65,536 bytes it announces. No record follows, so
    // the length in the header must be enough for the refusal.
    OwnedList list(Load({{Header("P1", BigEndian(65538, 3)), {}}}));
    EXPECT_EQ(list.get(), nullptr);
    EXPECT_NE(TestUi().MessageTexts().at(0).str().find("too big"), std::string::npos);
}

TEST_F(Gen3Test, MatricesLargerThanOneItemMayTakeFailTheLoad)
{
    // 255 x 255 cells of 14 bytes would pass 65,535 bytes long before the record limit.
    TestUi().ExpectMessage();
    // A cell takes 4 + 10 = 14 bytes, so 4,681 of them still fit into 65,535 bytes and the next
    // one does not. With 5,000 records the limit is passed before the input runs out.
    std::vector<Bytes> records(5000, B({0, 0, 1, 1}) + Real10("1"));
    OwnedList list(Load({{Header("M1", B("XX") + B({255, 255})), records}}));
    EXPECT_EQ(list.get(), nullptr);
}

TEST(Gen3Screen, BitmapOfOneByteRow)
{
    int offset = -1;
    HGLOBALBLOCK dib = CreateScreenDib(8, 1, 1, offset);
    ASSERT_NE(dib, nullptr);
    // Forty bytes of bitmap header, two colours of four bytes, and one row. Eight pixels of one
    // bit need a single byte, but rows are padded to a multiple of four.
    EXPECT_EQ(dib->size(), 40u + 8u + 4u);
    EXPECT_EQ(offset, 48);
    const Bytes bytes(dib->data(), dib->data() + dib->size());
    // The little-endian start of the header: its size 40, width 8, height 1, one plane and one bit
    // per pixel.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 16),
              B({40, 0, 0, 0, 8, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0}));
    // Colour 0 is white and colour 1 is black, so the zeroed row is an empty white screen.
    EXPECT_EQ(Bytes(bytes.begin() + 40, bytes.end()), B({255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // An empty picture gives no block, and the offset is set back to 0 and does not keep the 48 of
    // the call before.
    EXPECT_EQ(CreateScreenDib(0, 1, 1, offset), nullptr);
    EXPECT_EQ(offset, 0);
}

TEST(Gen3Screen, SixteenColourTableFollowsTheColourBits)
{
    int offset = 0;
    HGLOBALBLOCK dib = CreateScreenDib(8, 1, 4, offset);
    ASSERT_NE(dib, nullptr);
    // Sixteen colours of four bytes push the pixels back to byte 104.
    EXPECT_EQ(offset, 40 + 64);
    const BYTE* table = dib->data() + 40;
    auto entry = [table](int i) { return Bytes(table + 4 * i, table + 4 * i + 4); };
    EXPECT_EQ(entry(0), B({255, 255, 255, 0}));
    EXPECT_EQ(entry(1), B({255, 0, 0, 0}));
    // Table entries are stored as blue, green, red and a zero byte, so this one has full red and
    // half green. Entry 1 above is pure blue.
    EXPECT_EQ(entry(6), B({0, 128, 255, 0}));
    EXPECT_EQ(entry(8), B({0, 0, 0, 0}));
    EXPECT_EQ(entry(15), B({0, 0, 0, 0}));
}

TEST(Gen3Screen, ReversedBits)
{
    EXPECT_EQ(ReverseBits(0x01), 0x80);
    EXPECT_EQ(ReverseBits(0x00), 0x00);
    // 0x35 is 00110101 and reads 10101100 backwards. Its two halves differ, so swapping nibbles
    // without reversing them would not pass.
    EXPECT_EQ(ReverseBits(0x35), 0xAC);
}

TEST_F(Gen3Test, MonochromeScreenPutsItsFirstByteAtTheStartOfTheTopRow)
{
    // 64 rows of 128 pixels, at 16 bytes a row. This is already a multiple of four, so the rows
    // carry no padding.
    Bytes screen(64 * 16, 0);
    screen[0] = 0x81;
    std::unique_ptr<CKesmoObject3> read = Read(older::Records({{Header("DD", B({64, 128, 0, 'R', 0, 'F'})), {screen}}}));
    ASSERT_NE(read, nullptr);
    HGLOBALBLOCK dib = read->GetScreenDib();
    ASSERT_NE(dib, nullptr);
    // Rows are bottom-up: the top row of the picture is the last in memory.
    EXPECT_EQ(dib->data()[40 + 8 + 63 * 16], 0x81);
    EXPECT_EQ(dib->data()[40 + 8], 0x00);
}

TEST_F(Gen3Test, ColourPlanesComposeByTheirLowFourBits)
{
    // Three 8 x 1 planes: codes 1, 2 and 0x14 (colour 4); pixel 0 in all, pixel 1 in none, pixel 2 in
    // the first.
    const Bytes header = Header("DC", B({1, 8, 0, 'R', 0, 'F', 3}));
    // The header is written as a record and the planes are appended by hand, each with a colon,
    // its colour code, its pixels and a closing byte.
    Bytes file = older::Record(header);
    for (const BYTE code : {BYTE(0x01), BYTE(0x02), BYTE(0x14)}) {
        // 0xA0 is 10100000 and sets pixels 0 and 2; 0x80 sets pixel 0 alone.
        const BYTE pixels = code == 1 ? 0xA0 : 0x80;
        // The closing byte brings the pixel byte up to 0x100, as in 0xA0 + 0x60. The colour code
        // is not part of that sum.
        file = file + B({':', code, pixels, BYTE(0x100 - pixels)});
    }
    std::unique_ptr<CKesmoObject3> read = Read(file);
    ASSERT_NE(read, nullptr);
    HGLOBALBLOCK dib = read->GetScreenDib();
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(dib->size(), 40u + 64u + 4u);
    const BYTE* row = dib->data() + 40 + 64;
    // Each byte holds two pixels, the left one in the upper half. Pixel 0 is in all three planes
    // and gets 1 + 2 + 4 = 7, pixel 1 stays 0, and pixel 2 gets 1. The upper half of the code 0x14
    // has no effect.
    EXPECT_EQ(Bytes(row, row + 4), B({0x70, 0x10, 0x00, 0x00}));
}

}  // namespace gen3_classes_test
