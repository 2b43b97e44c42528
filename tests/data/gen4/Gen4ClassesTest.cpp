// The generation-4 classes on their own: class choice, sizes and limits, value texts, text and grid
// views, program editing and the containers.
#include <cstring>

#include "data/gen4/Kes4Collection.h"
#include "data/gen4/Kes4Text.h"
#include "data/gen4/Kes4Value.h"
#include "tests/data/gen4/Gen4Test.h"
#include "tests/support/ScriptedUserInterface.h"

namespace gen4_classes_test {

using namespace gen4data;

namespace {
// A new object of the header's class holding the item.
template <class T = CKesmoObject4>
std::unique_ptr<T> Make(const older::Item& item)
{
    // The header alone decides the class, before any item is stored. Tags such as END or ABC give
    // no object, so callers of Make must be ready for a null pointer.
    CKesmoObject4* object = CKesmoObject4::ConstructKesmoObject(item.header.data(), int(item.header.size()));
    if (!object)
        return nullptr;
    // The header goes in before its records, because the records that follow are counted against
    // the sizes the header states.
    object->AddItem(item.header.data(), int(item.header.size()), 0);
    for (const Bytes& record : item.records)
        object->AddRecord(record.data(), int(record.size()));
    return std::unique_ptr<T>(dynamic_cast<T*>(object));
}

// Builds a header with only the fields that class choice reads: the tag, a zero byte and the
// two-letter code. Header("MEM", "GM") is six such bytes followed by 42 bytes of 0xFF, 48 in all.
Bytes Header(const char* tag, const char* code)
{
    Bytes header = B(tag) + Bytes{0} + B(code);
    header.resize(48, 0xFF);
    return header;
}

// The name comes from the MFC runtime class, so it is that of the object's real class even through
// a base pointer. The text "null" lets a table row expect that no object is made.
std::string ClassOf(CKesmoObject* object)
{
    return object ? object->GetRuntimeClass()->m_lpszClassName : "null";
}
} // namespace

class Gen4Classes : public Gen4Test {};

// A known code picks its own class, and an unknown code falls back to the general class of its
// tag: TXT with XX gives CKes4Text, VAL with XY gives CKes4Value. The tag is judged first, so MT
// under ABC gives nothing although MT is a known code.
TEST_F(Gen4Classes, HeaderChoosesTheClass)
{
    struct Case {
        const char* tag;
        const char* code;
        const char* cls;
    } cases[] = {
        {"TXT", "PG", "CKes4ProgramFile"}, {"TXT", "FM", "CKes4FunctionMemory"}, {"TXT", "XX", "CKes4Text"},
        {"VAL", "MT", "CKes4Matrix"},      {"VAL", "LT", "CKes4List"},           {"VAL", "WD", "CKes4ViewWindow"},
        {"VAL", "FT", "CKes4GraphFactor"}, {"VAL", "TR", "CKes4TableRange"},     {"VAL", "RR", "CKes4RecursionRange"},
        {"VAL", "SE", "CKes4SimultaneousEquation"}, {"VAL", "PE", "CKes4PolynomialEquation"},
        {"VAL", "VM", "CKes4VariableMemory"}, {"VAL", "XY", "CKes4Value"},
        {"END", "MT", "null"}, {"ABC", "MT", "null"},
        {"FNC", "GF", "CKes4GraphFunction"}, {"FNC", "RF", "CKes4RecursionFunction"}, {"FNC", "YY", "CKes4Function"},
        {"IMG", "PC", "CKes4Picture"}, {"IMG", "PX", "CKes4Image"},
        {"MEM", "GM", "CKes4GraphMemory"}, {"MEM", "DM", "CKes4DynamicMemory"}, {"MEM", "BU", "CKes4BackUp"},
        {"MEM", "ZZ", "CKes4Memory"},
    };
    for (const Case& c : cases) {
        const Bytes header = Header(c.tag, c.code);
        std::unique_ptr<CKesmoObject4> object(CKesmoObject4::ConstructKesmoObject(header.data(), 48));
        EXPECT_EQ(ClassOf(object.get()), c.cls) << c.tag << c.code;
        // The END and ABC rows expect no object, so the version can be asked only of the others.
        if (object) {
            EXPECT_EQ(object->GetObjectVersion(), 4);
        }
    }
    // The type depends on the tag: MEM answers 5, END answers 6 although it has no class, and an
    // unknown tag answers 0 even with a code that is valid elsewhere.
    EXPECT_EQ(CKesmoObject4::GetKesmoObjectType(Header("MEM", "GM").data()), 5);
    EXPECT_EQ(CKesmoObject4::GetKesmoObjectType(Header("END", "\xFF\xFF").data()), 6);
    EXPECT_EQ(CKesmoObject4::GetKesmoObjectType(Header("XYZ", "PG").data()), 0);
    // The end record is 50 bytes, one byte before the 48-byte header and one after it, so the
    // header starts at offset 1.
    EXPECT_EQ(CKesmoObject4::IsEndOfKesmoHeader(older::EndRecord4().data() + 1, 48), 1);
    EXPECT_EQ(CKesmoObject4::IsScreenImage(Header("IMG", "PC").data(), 48), 0);
}

// The check works from the sizes in the header alone. A value record costs 4 bytes of row and
// column plus its value, and an item may hold at most 16,000 records and 65,535 bytes. The answer
// is 0x06 for a header that is taken, 0x24 for one that is too big and 0x22 for a capacity that is
// too small.
TEST_F(Gen4Classes, HeaderCheckRefusesWhatCannotBeTakenBeforeAnythingIsAllocated)
{
    Bytes capacity1 = TextHeader("PG", 0, B("P"));
    // The capacity fills bytes 6 to 9 with the high byte first. TextHeader adds 2 to the record
    // length, so the smallest capacity it can write is 2, and 1 has to be set by hand.
    capacity1[9] = 1;
    // Each limit is tried on both sides. With empty values, 16,000 records are only 64,000 bytes,
    // so the 16,001 case fails on the count alone. With reals of 14 bytes, 4,681 x 14 = 65,534
    // fits and 4,682 x 14 = 65,548 does not. The 65535 x 65535 case has 4,294,836,225 values:
    // multiplied by 14 this no longer fits 32 bits, and it must still be refused rather than wrap
    // to a small size.
    struct Case {
        const char* what;
        Bytes header;
        int answer;
    } cases[] = {
        {"matrix 255 x 64 of reals: 16,320 values", ValueHeader("MT", 255, 64, B("A")), 0x24},
        {"list of 16,000 values of 4 bytes", ValueHeader("LT", 16000, 1, B("1"), {}, 0, {}, 'X', 0), 0x06},
        {"list of 16,001 values", ValueHeader("LT", 16001, 1, B("1"), {}, 0, {}, 'X', 0), 0x24},
        {"list of 4,681 reals: 65,534 bytes", ValueHeader("LT", 4681, 1, B("1")), 0x06},
        {"list of 4,682 reals: 65,548 bytes", ValueHeader("LT", 4682, 1, B("1")), 0x24},
        {"complex list of 2,731 values of 24 bytes", ValueHeader("LT", 2731, 1, B("1"), {}, 0, {}, 'C'), 0x24},
        {"65535 x 65535 matrix", ValueHeader("MT", 65535, 65535, B("A")), 0x24},
        {"empty matrix", ValueHeader("MT", 0, 0, B("A")), 0x06},
        {"program of 65,535 bytes", TextHeader("PG", 65535, B("P")), 0x06},
        {"program of 65,536 bytes", TextHeader("PG", 65536, B("P")), 0x24},
        {"capacity 2: no room for the end byte", TextHeader("PG", 0, B("P")), 0x22},
        {"capacity 3: the end byte alone", TextHeader("PG", 1, B("P")), 0x06},
        {"capacity 1", capacity1, 0x22},
        {"end header", Header("END", "\xFF\xFF"), 0x06},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CKesmoObject4::CheckKesmoHeader(c.header.data(), int(c.header.size())), c.answer) << c.what;
}

// The text of a value depends on the header's type and length as well as on its bytes, while the
// prefix is asked for with the record alone. That is why the 8-byte numbers, whose first nibble is
// a digit, get a different prefix from the 10-byte ones. A length with no known form gives an
// empty text, and a complex number with a zero real part shows just its imaginary part.
TEST_F(Gen4Classes, ValueTextsByKind)
{
    struct Case {
        const char* what;
        char type;
        unsigned char length;
        Bytes value;
        const char* text; // escaped
        const char* prefix;
    } cases[] = {
        {"real 10", 'R', 10, Real10("25", 3, true), "-2.5\\EE+3", "Value : "},
        {"real 8", 'R', 8, {0x21, 0x50, 0, 0, 0, 0, 0, 0x97}, "2.5\\EE+97", "szDummyData"},
        {"complex 10", 'C', 10, Real10("1") + Real10("2"), "1+2\\{i}", "Value : "},
        {"complex with zero real part", 'C', 10, Bytes(10, 0) + Real10("5"), "5\\{i}", "Value : "},
        {"complex 8", 'C', 8, Bytes{0x31, 0, 0, 0, 0, 0, 0, 0, 0x41, 0, 0, 0, 0, 0, 0, 0}, "3+4\\{i}", "szDummyData"},
        {"error", 'R', 10, {0xE0, 0, 0, 0, 0, 0, 0, 0, 0, 0x12}, "12", "Error : "},
        {"string", 'R', 10, {0xF2, 'H', 'I', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "HI", "String: "},
        {"unknown length", 'R', 9, Bytes(9, 0), "", "Value : "},
    };
    for (const Case& c : cases) {
        // A list of one value is enough, since type and length come from the header. Changing
        // those two fields makes the same container hold each kind of value.
        auto value = Make<CKes4Value>({ValueHeader("LT", 1, 1, B("1"), {}, 0, {}, c.type, c.length),
                                      {ValueRecord(1, 1, c.value)}});
        ASSERT_NE(value, nullptr);
        int length = 0;
        // The kind is worked out from the item's header and must be passed on to GetValueText,
        // because the bytes of a number do not tell its type and length.
        const int kind = value->GetValueKind(value->GetItem(0, length));
        int row = 0;
        int column = 0;
        const BYTE* record = value->GetValueRecord(0, length, row, column);
        ASSERT_NE(record, nullptr) << c.what;
        // GetValueRecord overwrites the length that GetItem left in the variable. It must now
        // agree with what GetDataLength says of the same record.
        EXPECT_EQ(unsigned(length), value->GetDataLength(0, 0, 0)) << c.what;
        CKesAsciiCode text(value->GetValueText(kind, record));
        // GetValueText answers in calculator codes. The conversion turns those without a plain
        // character into escapes, so the exponent sign becomes \EE and the first row reads
        // -2.5\EE+3.
        text.BinToAscii(4);
        EXPECT_EQ(text.GetStrData().str(), c.text) << c.what;
        EXPECT_EQ(value->GetValuePrefix(record).str(), c.prefix) << c.what;
    }
}

namespace {
// Calculator codes in display characters of a generation.
std::string Cg(const Bytes& codes, short generation = 4)
{
    // The length is passed explicitly because calculator text is counted bytes that may include
    // any value, not a string closed by a zero.
    CKesCgCode text(codes.data(), int(codes.size()));
    text.BinToCg(generation);
    return text.GetStrData().str();
}

// Makes list 1 with the values 1 to count in rows 1 to count of column 1. The optional file name
// decides later whether the list stands alone or belongs to a list file.
older::Item ListOfValues(int count, const Bytes& fileName = {})
{
    older::Item list{ValueHeader("LT", count, 1, B("1"), fileName), {}};
    for (int i = 1; i <= count; ++i)
    {
        // Real10 puts the decimal point after the first digit, so the exponent is the number of
        // digits less one: 15 is passed as the digits 15 with exponent 1, which is 1.5 times 10.
        const std::string digits = std::to_string(i);
        list.records.push_back(ValueRecord(i, 1, Real10(digits, int(digits.size()) - 1)));
    }
    return list;
}
} // namespace

TEST_F(Gen4Classes, ProgramListAndMatrixShowThemselvesInTheTextView)
{
    CEditBufferSink program;
    Make(ReferenceProgram())->Write(&program, 0);
    EXPECT_EQ(program.m_text.str(), "Filename:" + Cg(B("PROG1")) + "\r\n" + Cg(ReferenceProgram().records[0]));

    // The heading gives the list's name and its count, and each value is labelled with its row
    // alone. The second value, -0.5, is shown with an exponent, as -5 with exponent -1.
    CEditBufferSink list;
    Make(ReferenceList())->Write(&list, 0);
    EXPECT_EQ(list.m_text.str(), "1 : 3 data\r\n[1] = 7\r\n[2] = " + Cg({0x99, '5', 0x0F, 0x99, '1'}) +
                                     "\r\n[3] = 1.25\r\n");

    // A matrix labels its values with row and column, in record order: the whole of row 1 comes
    // before row 2.
    CEditBufferSink matrix;
    Make(ReferenceMatrix())->Write(&matrix, 0);
    EXPECT_EQ(matrix.m_text.str(), "A : 2 rows, 2 columns\r\n[1,1] = 1\r\n[1,2] = 2.5\r\n[2,1] = " +
                                       Cg({0x99, '3'}) + "\r\n[2,2] = " + Cg({'4', 0x0F, 0x89, '5'}) + "\r\n");

    // A list without values writes nothing at all, not even its heading line.
    CEditBufferSink empty;
    Make(ListOfValues(0))->Write(&empty, 0);
    EXPECT_TRUE(empty.m_text.IsEmpty());
}

// The grid has a heading row plus one row per value, but never fewer than 11 rows: 3 and 10 values
// both give 11, and 15 values give 16. Column 0 holds the row numbers and column 1 the values.
TEST_F(Gen4Classes, ListFillsTwoColumnsOfAtLeastElevenRows)
{
    struct Case {
        int count;
        long rows;
        Bytes last; // the last value's codes
    } cases[] = {{3, 11, B("3")}, {10, 11, {'1', 0x0F, 0x89, '1'}}, {15, 16, {'1', '.', '5', 0x0F, 0x89, '1'}}};
    for (const Case& c : cases) {
        CGridBufferSink grid;
        ASSERT_EQ(Make(ListOfValues(c.count))->WriteGrid(&grid, 0), 1);
        EXPECT_EQ(grid.m_rows, c.rows) << c.count;
        EXPECT_EQ(grid.m_cols, 2);
        EXPECT_EQ(grid.m_widths, (std::map<long, long>{{0, 400}, {1, 650}}));
        EXPECT_EQ(grid.Cell(0, 1), "1");
        // Row numbers run down to the last row even where there is no value, so a list of 3 still
        // has the heading 10 in row 10.
        EXPECT_EQ(grid.Cell(c.rows - 1, 0), std::to_string(c.rows - 1));
        // Grid cells are expected in the display characters of generation 5, unlike the text view,
        // which uses those of generation 4. Value number n stands in row n because row 0 is the
        // heading.
        EXPECT_EQ(grid.Cell(c.count, 1), Cg(c.last, 5));
        // For 3 values this is an empty row inside the grid. For 10 and 15 values it is one past
        // the last row, where nothing may have been written either.
        EXPECT_EQ(grid.Cell(c.count + 1, 1), "");
        EXPECT_EQ(grid.m_outside, 0);
    }
}

// Cells are placed by the row and column inside each record, not by the record's position. A
// misplaced record therefore leaves its own cell empty and does not shift the ones after it.
TEST_F(Gen4Classes, MatrixCellsAreTheOnesItsRecordsNameWithinItsSize)
{
    older::Item matrix = ReferenceMatrix();
    // A record naming a cell outside the 2 x 2 matrix (or the headings) stays out of the grid.
    matrix.records[1] = ValueRecord(9, 1, Real10("8"));
    // Row 0 would land on the column headings. The check of cell (0, 2) below shows that the
    // heading 2 was not overwritten by the value 8.
    matrix.records[2] = ValueRecord(0, 2, Real10("8"));
    CGridBufferSink grid;
    ASSERT_EQ(Make(matrix)->WriteGrid(&grid, 0), 1);
    EXPECT_EQ(grid.m_rows, 6);
    EXPECT_EQ(grid.m_cols, 6);
    EXPECT_EQ(grid.Cell(1, 1), "1");
    EXPECT_EQ(grid.Cell(2, 2), Cg({'4', 0x0F, 0x89, '5'}, 5));
    EXPECT_EQ(grid.Cell(0, 2), "2");
    EXPECT_EQ(grid.Cell(1, 2), "");
    EXPECT_EQ(grid.Cell(2, 1), "");
    EXPECT_EQ(grid.m_outside, 0);
    // A grid of 6 x 6 has five column headings and five row headings, and just two of the four
    // records name a cell of the matrix. The two refused records must not even cause a call.
    EXPECT_EQ(grid.m_cellCalls, 5 + 5 + 2);

    // Each direction has its own minimum of 6: one row still gives 6 rows, while seven columns and
    // the heading column give 8.
    CGridBufferSink big;
    older::Item wide{ValueHeader("MT", 1, 7, B("B")), {}};
    for (int c = 1; c <= 7; ++c)
        wide.records.push_back(ValueRecord(1, c, Real10("1")));
    ASSERT_EQ(Make(wide)->WriteGrid(&big, 0), 1);
    EXPECT_EQ(big.m_rows, 6);
    EXPECT_EQ(big.m_cols, 8);
}

// WriteGrid answers 0 for an empty item. CanWriteGrid gives the same answer beforehand, and its
// second argument decides whether the user is told why.
TEST_F(Gen4Classes, EmptyListOrMatrixHasNoGridAndSaysSo)
{
    auto matrix = Make(older::Item{ValueHeader("MT", 0, 0, B("A")), {}});
    auto list = Make(ListOfValues(0));
    CGridBufferSink grid;
    EXPECT_EQ(matrix->WriteGrid(&grid, 0), 0);
    EXPECT_EQ(list->WriteGrid(&grid, 0), 0);
    EXPECT_EQ(matrix->CanWriteGrid(0, 0), 0);
    // Two messages are announced, one for each call below that passes 1. The call above passes 0
    // and must stay silent, or the count of two texts would not hold.
    TestUi().ExpectMessage();
    TestUi().ExpectMessage();
    EXPECT_EQ(matrix->CanWriteGrid(0, 1), 0);
    EXPECT_EQ(list->CanWriteGrid(0, 1), 0);
    const auto texts = TestUi().MessageTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].str(), "Since there is no data into a matrix,\na display is impossible.");
    EXPECT_EQ(texts[1].str(), "Since there is no data into a list,\na display is impossible.");
    EXPECT_EQ(Make(ReferenceMatrix())->CanWriteGrid(0, 1), 1);
    EXPECT_EQ(Make(ReferenceMatrix())->GetViewType(0, 0), 2);
}

// AddNewItem answers the index of the item it made and gives it a record at once, so a new program
// can be edited straight away.
TEST_F(Gen4Classes, NewProgramHeaderAndItsEmptyRecord)
{
    CKes4ProgramFile program;
    EXPECT_EQ(program.AddNewItem("A", nullptr), 0);
    // The capacity is 3: the one-byte record plus the two bytes that a capacity counts beside it.
    // The unused part of the name, and the other fields, are filled with 0xFF.
    Bytes expected = B("TXT") + Bytes{0} + B("PG") + Bytes{0, 0, 0, 3, 'A'};
    expected.resize(48, 0xFF);
    EXPECT_EQ(ItemBytes(&program, 0), expected);
    EXPECT_EQ(RecordBytes(&program, 0), Bytes{0xFF});
    EXPECT_EQ(program.GetItemName(0).str(), "A");
    EXPECT_EQ(program.CanEdit(), 1);
    // The name field has 8 bytes, from 10 to 17. LONGNAME9 loses its 9, so byte 17 is the last E
    // and byte 18 already begins the group name.
    EXPECT_EQ(program.AddNewItem("LONGNAME9", "GROUP"), 1);
    EXPECT_EQ(ItemBytes(&program, 1)[17], 'E');
    EXPECT_EQ(ItemBytes(&program, 1)[18], 'G');
    // A program has a single record, so asking for record 5 of item 1 still gives index 1. Item -1
    // gives 2, the number of records held so far, and an item that does not exist gives -1.
    EXPECT_EQ(program.GetRecordIndex(1, 5), 1);
    EXPECT_EQ(program.GetRecordIndex(-1, 0), 2);
    EXPECT_EQ(program.GetRecordIndex(3, 0), -1);
}

// Read drops the Filename line, joins the remaining lines and closes the record with 0xFF. A lead
// byte opens a two-byte code, so one left at the end would take the 0xFF as its second byte and
// the program would lose its end. Trailing lead bytes are dropped until none is left: after 0xF9
// goes, 0xF7 would be open in its turn.
TEST_F(Gen4Classes, EditedProgramComesBackWholeWithoutAnOpenLeadByte)
{
    auto program = Make<CKes4ProgramFile>(ReferenceProgram());
    // A line far longer than 256 characters is taken whole.
    const std::string longLine(400, 'X');
    // The cases share one program object, so each Read must fully replace the record of the case
    // before it, also when the new text is shorter: the 401-byte record is followed by one of 3
    // bytes.
    struct Case {
        const char* what;
        std::string text;
        Bytes record;
    } cases[] = {
        // Lines join without a separator: a line end is a code of its own in the display text.
        {"lines", "Filename:PROG1\r\nAB\r\nCD", B("ABCD\xFF")},
        {"long line", "Filename:\r\n" + longLine, B(longLine) + Bytes{0xFF}},
        {"open lead byte", "Filename:\r\nAB\x7F", B("AB\xFF")},
        {"two open lead bytes", "Filename:\r\nAB\xF7\xF9", B("AB\xFF")},
        {"nothing after the name", "Filename:P", Bytes{0xFF}},
    };
    for (const Case& c : cases) {
        CEditBufferSink edit;
        edit.m_text = c.text;
        program->Read(&edit, 0);
        EXPECT_EQ(RecordBytes(program.get(), 0), c.record) << c.what;
        // The stored length has to follow the new text, because it is what tells where the record
        // ends.
        EXPECT_EQ(program->GetDataLength(0, 0, 0), c.record.size()) << c.what;
    }
    // What the editor shows comes back unchanged.
    auto shown = Make<CKes4ProgramFile>(ReferenceProgram());
    CEditBufferSink edit;
    shown->Write(&edit, 0);
    shown->Read(&edit, 0);
    EXPECT_EQ(RecordBytes(shown.get(), 0), ReferenceProgram().records[0]);
    EXPECT_EQ(ItemBytes(shown.get(), 0), ReferenceProgram().header);
}

// Function memory keeps several items in one object and writes them together under one heading.
// The end byte of each record is left out, and each line closes with a blank before its line end.
TEST_F(Gen4Classes, FunctionMemoryShowsOneLinePerItem)
{
    older::Item f1{TextHeader("FM", 3, B("f1")), {B("AB\xFF")}};
    older::Item f2{TextHeader("FM", 2, B("f2")), {B("C\xFF")}};
    auto memory = Make<CKes4FunctionMemory>(f1);
    memory->AddItem(f2.header.data(), 48, 0);
    memory->AddRecord(f2.records[0].data(), 2);
    CEditBufferSink edit;
    memory->Write(&edit, 0);
    EXPECT_EQ(edit.m_text.str(), "Function Memory:\r\n" + Cg(B("f1")) + ":" + Cg(B("AB")) + " \r\n" + Cg(B("f2")) +
                                     ":" + Cg(B("C")) + " \r\n");
    EXPECT_EQ(memory->GetGroupName().str(), "F-mem");
    // The object holds two items, yet its name count is 0.
    EXPECT_EQ(memory->GetNameCount(), 0);
}

TEST_F(Gen4Classes, NamedValuesAndEquationsShowTheirForms)
{
    older::Item factor{ValueHeader("FT", 1, 1, B("Xfct")), {ValueRecord(1, 1, Real10("2"))}};
    auto factors = Make(factor);
    const older::Item yfct{ValueHeader("FT", 1, 1, B("Yfct")), {ValueRecord(1, 1, Real10("3"))}};
    factors->AddItem(yfct.header.data(), 48, 0);
    // The length is that of one real record: 4 bytes of row and column and 10 of value.
    factors->AddRecord(yfct.records[0].data(), 14);
    CEditBufferSink edit;
    factors->Write(&edit, 0);
    EXPECT_EQ(edit.m_text.str(), "Graph Factor:\r\n" + Cg(B("Xfct")) + "=2\r\n" + Cg(B("Yfct")) + "=3\r\n");

    // Two unknowns need 2 rows of 3 coefficients. Each value is row times column, so the rows
    // differ: 1, 2, 3 and then 2, 4, 6. In the output the letter comes from the column and the
    // digit from the row, so row 2, column 3 reads c2=6.
    older::Item simultaneous{ValueHeader("SE", 2, 3, B("S")), {}};
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 3; ++c)
            simultaneous.records.push_back(ValueRecord(r, c, Real10(std::to_string(r * c))));
    CEditBufferSink equation;
    Make(simultaneous)->Write(&equation, 0);
    const Bytes form{0x61, 0x7F, 0xA3, 0x58, 0x89, 0x62, 0x7F, 0xA3, 0x59, 0x3D, 0x63, 0x7F, 0xA3};
    EXPECT_EQ(equation.m_text.str(), "Simultaneous Equation:2 unknown\r\n2 rows, 3 Columns\r\n" + Cg(form) +
                                         "\r\na1=1\r\nb1=2\r\nc1=3\r\na2=2\r\nb2=4\r\nc2=6\r\n");

    // The number of columns decides the degree: three coefficients make the form named Square, and
    // with a single row the labels carry no digit.
    older::Item square{ValueHeader("PE", 1, 3, B("P")),
                       {ValueRecord(1, 1, Real10("1")), ValueRecord(1, 2, Real10("2")), ValueRecord(1, 3, Real10("3"))}};
    CEditBufferSink polynomial;
    Make(square)->Write(&polynomial, 0);
    const Bytes squareForm{0x61, 0x58, 0xA8, 0x32, 0x89, 0x62, 0x58, 0x89, 0x63, 0x3D, 0x30};
    EXPECT_EQ(polynomial.m_text.str(),
              "Polynomial Equation:Square\r\n" + Cg(squareForm) + "\r\na=1\r\nb=2\r\nc=3\r\n");

    // Variable memory: items of size 0 have no record.
    older::Item a{ValueHeader("VM", 1, 1, B("A")), {ValueRecord(1, 1, Real10("5"))}};
    // This item adds no record, so the value of C is record 1 although C is item 2. Taking the
    // item index as the record index would miss it. The item without a value gets no line in the
    // output.
    older::Item b{ValueHeader("VM", 0, 0, B("B")), {}};
    older::Item c{ValueHeader("VM", 1, 1, B("C")), {ValueRecord(1, 1, Real10("6"))}};
    auto memory = Make(a);
    memory->AddItem(b.header.data(), 48, 0);
    memory->AddItem(c.header.data(), 48, 0);
    memory->AddRecord(c.records[0].data(), 14);
    CEditBufferSink variables;
    memory->Write(&variables, 0);
    EXPECT_EQ(variables.m_text.str(), "Variable:\r\n" + Cg(B("A")) + "=5\r\n" + Cg(B("C")) + "=6\r\n");
}

// ConstructListObject answers what belongs at the top level of an object list. Some leaves answer
// themselves and others answer a new container that holds them. For lists and windows the file
// name decides: a list without one stands alone, and a window named Y=Data joins the draw data
// instead of the window memory.
TEST_F(Gen4Classes, LeavesGoIntoTheirContainers)
{
    struct Case {
        const char* what;
        older::Item item;
        const char* container;
        const char* group;
    } cases[] = {
        {"list without file name", ListOfValues(1), "CKes4List", "List"},
        {"list of a list file", ListOfValues(1, B("File 1")), "CKes4ListFile", "List File"},
        {"window of the Y=Data set", {ValueHeader("WD", 1, 1, B("Xmin"), B("Y=Data")), {}}, "CKes4DrawData", "Y=Data"},
        {"window of the window memory", {ValueHeader("WD", 1, 1, B("Xmin"), B("WIN1")), {}}, "CKes4ViewWindowAll", "V-Window"},
        {"graph factor", {ValueHeader("FT", 1, 1, B("Xfct")), {}}, "CKes4DrawData", "Y=Data"},
        {"table range", {ValueHeader("TR", 1, 1, B("Start")), {}}, "CKes4DrawData", "Y=Data"},
        {"recursion range", {ValueHeader("RR", 1, 1, B("Start")), {}}, "CKes4DrawData", "Y=Data"},
        {"simultaneous equation", {ValueHeader("SE", 2, 3, B("S")), {}}, "CKes4Equation", "Equation"},
        {"polynomial equation", {ValueHeader("PE", 1, 3, B("P")), {}}, "CKes4Equation", "Equation"},
        {"matrix", ReferenceMatrix(), "CKes4Matrix", "Matrix"},
        {"variable memory", {ValueHeader("VM", 1, 1, B("A")), {}}, "CKes4VariableMemory", "Var mem"},
        {"program", ReferenceProgram(), "CKes4ProgramFile", "Program"},
    };
    for (const Case& c : cases) {
        // The smart pointer gives up the leaf, because a container may take it over. From here on,
        // whatever ConstructListObject returns is the one object to delete.
        CKesmoObject4* leaf = Make(c.item).release();
        CKesmoObject* filed = leaf->ConstructListObject();
        ASSERT_NE(filed, nullptr) << c.what;
        EXPECT_EQ(ClassOf(filed), c.container) << c.what;
        EXPECT_EQ(filed->GetGroupName().str(), c.group) << c.what;
        // A leaf that stands for itself has no container to look into. In the other cases the link
        // must hold both ways: the container lists the leaf, and the leaf names the container as
        // its owner.
        if (filed != leaf) {
            EXPECT_EQ(ObjectAt(filed->GetChildList(), 0), leaf) << c.what;
            EXPECT_EQ(leaf->GetOwner(), filed) << c.what;
            EXPECT_EQ(filed->GetNameCount(), 0);
        }
        delete filed;
    }
    // A window without an item goes into the window memory.
    CKesmoObject* empty = (new CKes4ViewWindow)->ConstructListObject();
    EXPECT_EQ(ClassOf(empty), "CKes4ViewWindowAll");
    delete empty;
    // The window of the window memory is named by its file name.
    auto window = Make(older::Item{ValueHeader("WD", 1, 1, B("Xmin"), B("WIN1")), {}});
    EXPECT_EQ(window->GetGroupName().str(), "WIN1");
    EXPECT_EQ(Make(older::Item{ValueHeader("WD", 1, 1, B("Xmin"), B("Y=Data")), {}})->GetGroupName().str(), "V-Window");
}

// There is one container for list files, and inside it one CKes4List for each file name. Lists of
// the same file become items of one object, so the order they arrive in does not split a file.
TEST_F(Gen4Classes, ListsOfOneFileGatherAndOtherFilesStandApart)
{
    OwnedList list(new CObList);
    older::Item a = ListOfValues(1, B("File 1"));
    older::Item b = ListOfValues(2, B("File 1"));
    // Byte 10 begins the name. Without this change b would be the same item as a, list 1 of File
    // 1, and would replace it instead of standing beside it.
    b.header[10] = '2';
    older::Item c = ListOfValues(1, B("File 2"));
    for (const older::Item& item : {a, b, c})
        ASSERT_NE(AddKesObjList(list.get(), Make(item).release()->ConstructListObject(), 1), nullptr);
    ASSERT_EQ(Shape(list.get()), "CKes4ListFile[CKes4List CKes4List]");
    CKesmoObject* file1 = ObjectAt(ObjectAt(list.get(), 0)->GetChildList(), 0);
    EXPECT_EQ(file1->GetItemCount(), 2);
    EXPECT_EQ(file1->GetRecordCount(), 3);
    EXPECT_EQ(file1->GetOwner(), ObjectAt(list.get(), 0));
    // The same list again replaces its item and records.
    older::Item again = ListOfValues(3, B("File 1"));
    // This list is again number 1 of File 1. Its 3 records replace the single one of the first
    // list, which gives 2 + 3 = 5 records, and the item keeps its place at index 0.
    ASSERT_NE(AddKesObjList(list.get(), Make(again).release()->ConstructListObject(), 1), nullptr);
    EXPECT_EQ(file1->GetItemCount(), 2);
    EXPECT_EQ(file1->GetRecordCount(), 5);
    EXPECT_EQ(ItemsOf(file1)[0].records, again.records);
}

// With the delete flag set, a merge takes over the source and its children; with 0 it copies. In
// both cases every child must end up naming the container that now holds it as its owner.
TEST_F(Gen4Classes, ContainerMergesAndClones)
{
    auto drawData = [](const char* window) {
        return Make(older::Item{ValueHeader("WD", 1, 1, B(window), B("Y=Data")), {ValueRecord(1, 1, Real10("1"))}})
            .release()
            ->ConstructListObject();
    };
    CKesmoObject* target = drawData("Xmin");
    CKesmoObject* source = drawData("Xmax");
    // The source gets a second child of another class, so the merge has both a window to join to
    // an existing child and a graph factor to add as a new one.
    source->MergeObject(Make(older::Item{ValueHeader("FT", 1, 1, B("Xfct")), {}}).release(), 1);
    ASSERT_EQ(target->MergeObject(source, 1), target);
    // The source is gone; its children moved over, the window items gathered in one child.
    CObList holder;
    holder.AddTail(target);
    EXPECT_EQ(Shape(&holder), "CKes4DrawData[CKes4ViewWindow CKes4GraphFactor]");
    EXPECT_EQ(ObjectAt(target->GetChildList(), 0)->GetItemCount(), 2);
    // The moved children belonged to the source, which no longer exists, so an owner left
    // unchanged would point to freed memory.
    for (POSITION pos = target->GetChildList()->GetHeadPosition(); pos;)
        EXPECT_EQ(static_cast<CKesmoObject*>(target->GetChildList()->GetNext(pos))->GetOwner(), target);

    // A clone holds clones; the original keeps its own children.
    CKesmoObject* clone = target->ConstructClone(nullptr, 0, nullptr);
    ASSERT_NE(clone, nullptr);
    CObList clones;
    clones.AddTail(clone);
    EXPECT_EQ(Shape(&clones), Shape(&holder));
    EXPECT_NE(ObjectAt(clone->GetChildList(), 0), ObjectAt(target->GetChildList(), 0));
    EXPECT_EQ(ObjectAt(clone->GetChildList(), 0)->GetOwner(), clone);
    EXPECT_EQ(ObjectAt(target->GetChildList(), 0)->GetOwner(), target);
    EXPECT_EQ(ItemsOf(ObjectAt(clone->GetChildList(), 0))[1].header, ItemsOf(ObjectAt(target->GetChildList(), 0))[1].header);

    // A leaf copied in (delete flag 0) stays its holder's.
    std::unique_ptr<CKesmoObject4> leaf = Make(ListOfValues(1, B("File 3")));
    CKes4ListFile files;
    // The leaf still belongs to its smart pointer, so the container must store a copy. Keeping the
    // leaf itself would delete it twice at the end of the test.
    ASSERT_EQ(files.MergeObject(leaf.get(), 0), &files);
    EXPECT_EQ(leaf->GetOwner(), nullptr);
    EXPECT_NE(ObjectAt(files.GetChildList(), 0), leaf.get());
    EXPECT_EQ(ObjectAt(files.GetChildList(), 0)->GetOwner(), &files);
    // A CObList does not delete what its pointers refer to, so the clone and the target are
    // released here through the lists that hold them.
    ResetKesObjList(&clones);
    ResetKesObjList(&holder);
}

TEST_F(Gen4Classes, ContainerWithoutChildrenIsStillAContainer)
{
    // A container whose children are all gone clones as an empty container of its class.
    CKes4ListFile empty;
    std::unique_ptr<CKesmoObject> clone(empty.ConstructClone(nullptr, 0, nullptr));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(ClassOf(clone.get()), "CKes4ListFile");
    EXPECT_EQ(clone->GetChildCount(), 0);

    // Copied or moved into a container of its class, it brings nothing and does not nest.
    OwnedList list(new CObList);
    ASSERT_NE(AddKesObjList(list.get(), Make(ListOfValues(1, B("File 1"))).release()->ConstructListObject(), 1),
              nullptr);
    // This container lives on the stack, so the flag must be 0. The one passed with 1 below comes
    // from new and is handed over.
    ASSERT_NE(AddKesObjList(list.get(), &empty, 0), nullptr);
    EXPECT_EQ(Shape(list.get()), "CKes4ListFile[CKes4List]");
    ASSERT_NE(AddKesObjList(list.get(), new CKes4ListFile, 1), nullptr);
    EXPECT_EQ(Shape(list.get()), "CKes4ListFile[CKes4List]");
}

// Two questions are told apart. IsTypeOf asks whether two objects may be gathered in one, which
// for lists means the same class and the same file name. CompareHeaderRecord asks whether two
// headers name the same item.
TEST_F(Gen4Classes, SameItemAndSameTypeRules)
{
    auto a1 = Make<CKes4Value>(ListOfValues(1, B("File 1")));
    auto a2 = Make<CKes4Value>(ListOfValues(2, B("File 1")));
    auto b = Make<CKes4Value>(ListOfValues(1, B("File 2")));
    EXPECT_EQ(a1->IsTypeOf(a2.get()), 1);
    EXPECT_EQ(a1->IsTypeOf(b.get()), 0);
    CKes4List empty1;
    CKes4List empty2;
    // Two lists without items match by class. An empty list and one of File 1 do not, since there
    // is no file name to agree on.
    EXPECT_EQ(empty1.IsTypeOf(&empty2), 1);
    EXPECT_EQ(empty1.IsTypeOf(a1.get()), 0);
    EXPECT_EQ(a1->IsTypeOf(Make(ReferenceMatrix()).get()), 0);
    int length = 0;
    // Same name and file: the same item, whatever the size.
    EXPECT_EQ(a1->CompareHeaderRecord(a1->GetItem(0, length), a2->GetItem(0, length), 48), 0);
    EXPECT_NE(a1->CompareHeaderRecord(a1->GetItem(0, length), b->GetItem(0, length), 48), 0);
    // A program can be held as CKes4Text because its class derives from it. Programs are compared
    // by name, so other text under PROG1 is still the same item.
    auto p = Make<CKes4Text>(ReferenceProgram());
    const Bytes other = Program(B("PROG2"), B("A")).header;
    EXPECT_NE(p->CompareHeaderRecord(p->GetItem(0, length), other.data(), 48), 0);
    EXPECT_EQ(p->CompareHeaderRecord(p->GetItem(0, length), Program(B("PROG1"), B("X")).header.data(), 48), 0);
    // A missing first header answers 1 and a missing second one -1, so neither passes for a match,
    // which is 0.
    EXPECT_EQ(p->CompareHeaderRecord(nullptr, other.data(), 48), 1);
    EXPECT_EQ(p->CompareHeaderRecord(p->GetItem(0, length), nullptr, 48), -1);
}

}  // namespace gen4_classes_test
