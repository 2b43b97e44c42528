// Generation-5 functions, graph and dynamic-graph memories, pictures, algebra items, setup records,
// add-ins and backups: the reference file of every class loaded and saved back byte for byte (each
// form from the other too), their views, their text blocks, and the collections they gather in.
#include <string>

#include "data/gen5/Gen5Header.h"
#include "data/gen5/Kes5Addin.h"
#include "data/gen5/Kes5Algebra.h"
#include "data/gen5/Kes5Collection.h"
#include "data/gen5/Kes5DynaMemory.h"
#include "data/gen5/Kes5Function.h"
#include "data/gen5/Kes5Special.h"
#include "tests/data/gen5/Gen5Test.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUserInterface.h"

namespace gen5_item_classes_test {

using namespace gen5data;

namespace {
// The expected tree after loading the reference file: a collection is followed by its children in
// brackets. The record test and the text test both compare with this one string, so the two forms
// must gather into the same objects in the same order.
const char* const kClassesShape =
    "CKes5Function[CKes5GraphFunction CKes5RecursionFunction] CKes5FunctionMemory CKes5GraphMemory CKes5Picture "
    "CKes5DrawData[CKes5Special] "
    "CKes5AlgebraCollection[CKes5AlgebraAns CKes5AlgebraEqn CKes5AlgebraInputReplay CKes5AlgebraOutputReplay] "
    "CKes5CasVarMemory CKes5DynaMemCollection[CKes5DynaMemory CKes5DynaGraphMemory] CKes5Addin CKes5BackUp";

// Turns file bytes into a string so that a mismatch prints as readable text. The length comes from
// the range, so a zero byte does not end it early.
std::string Text(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Returns what the object's Write puts into an edit sink. With item 0, a function memory of two
// entries already shows both of them.
std::string ViewText(CKesmoObject* object, int item = 0)
{
    CEditBufferSink edit;
    object->Write(&edit, item);
    return edit.m_text.str();
}

// An item of type -2 (or another type) with the record as it stands.
older::Item Item(int type, const char* name, const Bytes& record, const Bytes& option = {})
{
    // The capacity in the header is the record's own size, so the two always agree here. Tests
    // that need a capacity without matching data build the header themselves.
    return {ItemHeader(type, B(name), unsigned(record.size()), option), {record}};
}

// A header of 38 bytes: the bytes given, then 0xFF.
Bytes Header(const Bytes& start)
{
    return gen4data::Filled(start, 38);
}

// Most significant byte first: 1u << 21 becomes 00 20 00 00. Each cast keeps just the low eight
// bits of the shifted value.
Bytes BigEndian(unsigned value)
{
    return Bytes{BYTE(value >> 24), BYTE(value >> 16), BYTE(value >> 8), BYTE(value)};
}

Bytes AddinHeader(unsigned capacity)
{
    // The capacity lands at bytes 16 to 19. Two headers made with the same capacity are identical,
    // which the append test relies on.
    return Header(B("ADD1") + B("ABCD") + BigEndian(2) + BigEndian(20) + BigEndian(capacity) + B("fls0"));
}

Bytes BackUpHeader(const char* type, unsigned capacity)
{
    // With a four-character type, the type sits at bytes 4 to 7 and the capacity at bytes 8 to 11.
    return Header(B("BKU1") + B(type) + BigEndian(capacity));
}

// Gives n bytes rising by one from start. They wrap after 255, so long records hold every byte
// value, including zero and the line-end characters.
Bytes Counting(int n, int start = 0)
{
    Bytes bytes;
    for (int i = 0; i < n; ++i)
        bytes.push_back(BYTE(start + i));
    return bytes;
}

class Gen5ItemClasses : public Gen5Test {
protected:
    // The test framework builds a new fixture for each test, so file names such as saved.kes can
    // be used again without one test seeing another's output.
    ScratchFolder folder;
};
} // namespace

// ---- the reference file of every class -------------------------------------------------------------

TEST_F(Gen5ItemClasses, ReferenceRecordFileOfEveryClassLoadsAndSavesBackByteForByte)
{
    OwnedList list(LoadGen5RecordFile(Gen5VectorPath("classes.kes").c_str()));
    ASSERT_NE(list.get(), nullptr);
    // The grouping is checked before anything is saved, so a wrong tree is reported as such and
    // not as a long byte difference.
    ASSERT_EQ(Shape(list.get()), kClassesShape);
    const CString saved = folder.File("saved.kes");
    ASSERT_EQ(SaveGen5RecordFile(saved, list.get()), 1);
    EXPECT_EQ(HexBytes(ReadBytes(saved.str())), HexBytes(ReadBytes(Gen5VectorPath("classes.kes"))));
    const CString text = folder.File("saved.txt");
    // The same list, loaded from records, must also give the reference text. This covers the
    // conversion from one form to the other.
    ASSERT_EQ(SaveGen5TextFile(text, list.get()), 1);
    EXPECT_EQ(Text(ReadBytes(text.str())), Text(ReadBytes(Gen5VectorPath("classes.txt"))));
}

// The opposite direction: starting from text, the record file must come out identical, so the text
// form has to carry everything the records of this file hold.
TEST_F(Gen5ItemClasses, ReferenceTextFileOfEveryClassLoadsAndSavesBackByteForByte)
{
    OwnedList list(LoadGen5TextFile(Gen5VectorPath("classes.txt").c_str()));
    ASSERT_NE(list.get(), nullptr);
    ASSERT_EQ(Shape(list.get()), kClassesShape);
    const CString saved = folder.File("saved.txt");
    ASSERT_EQ(SaveGen5TextFile(saved, list.get()), 1);
    EXPECT_EQ(Text(ReadBytes(saved.str())), Text(ReadBytes(Gen5VectorPath("classes.txt"))));
    const CString records = folder.File("saved.kes");
    ASSERT_EQ(SaveGen5RecordFile(records, list.get()), 1);
    EXPECT_EQ(HexBytes(ReadBytes(records.str())), HexBytes(ReadBytes(Gen5VectorPath("classes.kes"))));
}

// ---- functions, graph memories and pictures ------------------------------------------------------

TEST_F(Gen5ItemClasses, GraphFunctionsShowTheirTypeNameRelationAndFormula)
{
    // The graph type is stored low byte first, so 88 01 is 0x0188. Two more bytes follow, then the
    // formula with its closing zero.
    const Bytes y = Bytes{0x88, 0x01, 1, 0} + B("X") + Bytes{0};
    // Type 0x0777 gives neither a leading letter nor a relation, so the view is just the name Y2
    // followed by the formula 2, hence "Y22".
    const Bytes unknown = Bytes{0x77, 0x07, 0, 0} + B("2") + Bytes{0};
    // AN becomes a recursion function through its name, not its graph type: an item called r1 with
    // the same type 0x040A loads as a graph function in a later test.
    OwnedList list(Gen5ListOf({Item(2, "Y1", y), Item(2, "Y2", unknown), Item(2, "AN", Bytes{0x0A, 0x04, 0, 0} + B("A") + Bytes{0})}));
    ASSERT_EQ(Shape(list.get()), "CKes5Function[CKes5GraphFunction CKes5RecursionFunction]");
    CKesmoObject* functions = ObjectAt(list.get(), 0);
    EXPECT_EQ(functions->GetGroupName().str(), "Function");
    EXPECT_EQ(ViewText(ObjectAt(functions->GetChildList(), 0)), "Graph Function:\r\nYY1<X\r\nY22\r\n");
    EXPECT_EQ(ViewText(ObjectAt(functions->GetChildList(), 1)), "Recursion Function:\r\nAN=A\r\n");
    EXPECT_EQ(ObjectAt(functions->GetChildList(), 1)->GetGroupName().str(), "Recursion Function");
}

TEST_F(Gen5ItemClasses, GraphFunctionOfTheGraphSetGoesIntoTheGraphDataAndTheObjectReadIsGone)
{
    const Bytes record = Bytes{0x08, 0x01, 0, 0} + B("X") + Bytes{0};
    // Both items carry the same type and record. The option name Y=Data1 sends Y1 to the graph
    // data, while OTHER leaves Y2 among the ordinary functions.
    OwnedList list(Gen5ListOf({Item(2, "Y1", record, B("Y=Data1")), Item(2, "Y2", record, B("OTHER"))}));
    EXPECT_EQ(Shape(list.get()), "CKes5DrawData[CKes5GraphFunction] CKes5Function[CKes5GraphFunction]");
}

TEST_F(Gen5ItemClasses, FunctionRecordShorterThanItsFrameIsRefusedOnEveryMedium)
{
    // The smallest record is five bytes: two of graph type, one each of select and colour
    // information, and one for the formula's closing zero. Capacity 4 therefore answers 0x22 and 5
    // answers 0x06.
    for (unsigned capacity : {0u, 1u, 4u, 5u}) {
        const Bytes header = ItemHeader(2, B("Y1"), capacity);
        std::unique_ptr<CKesmoObject5> object(CKesmoObject5::ConstructKesmoObject(header.data(), 38));
        ASSERT_NE(object, nullptr);
        // The size is judged from the header alone; no data record has been added at this point.
        object->AddItem(header.data(), 38, 0);
        EXPECT_EQ(object->CheckItemSize(0), capacity < 5 ? 0x22 : 0x06) << capacity;
    }
    // The same limit applied to text: a capacity of 3 cannot hold the frame, so the whole load
    // gives no list.
    const std::string text = "%Header Record\r\nFormat:MCS1\r\nType Number:2\r\nFile Name:Y1\r\nOption Name:\r\n"
                             "Communication SW:0\r\nCapacity:3\r\nData Type:GF\r\n%Data Record\r\nGraphType:108\r\n"
                             "SelectInfo:0\r\nColorInfo:0\r\nX\r\n%End\r\n";
    // The message has to be announced before the load, because the load itself raises it.
    TestUi().ExpectMessage();
    OwnedList list(LoadGen5Text(folder, text));
    EXPECT_EQ(list.get(), nullptr);
    // A search with rfind from position 0 is a test for a prefix: the message must begin with the
    // file's path and then "Parse error", and whatever follows is left open.
    EXPECT_EQ(TestUi().MessageTexts().back().str().rfind(folder.File("in5.txt").str() + "\nParse error", 0), 0u);
}

TEST_F(Gen5ItemClasses, GraphTypeIsWrittenInLowerCaseHexadecimalAndReadBackLittleEndian)
{
    // Bytes 0A 04 form 0x040A and are written as 40a without a leading zero; 1F and 03 become 1f
    // and 3. Reading back must restore the low byte first.
    const Bytes record = Bytes{0x0A, 0x04, 0x1F, 0x03} + B("AB") + Bytes{0};
    OwnedList list(Gen5ListOf({Item(2, "r1", record)}));
    const std::string saved = SavedGen5Text(folder, list.get());
    EXPECT_NE(saved.find("%Data Record\r\nGraphType:40a\r\nSelectInfo:1f\r\nColorInfo:3\r\nAB\r\n%End"), std::string::npos);
    OwnedList back(LoadGen5Text(folder, saved));
    ASSERT_EQ(Shape(back.get()), "CKes5Function[CKes5GraphFunction]");
    EXPECT_EQ(RecordBytes(ObjectAt(ObjectAt(back.get(), 0)->GetChildList(), 0), 0), record);
}

TEST_F(Gen5ItemClasses, FormulaLongerThanItsRecordIsCutAndAShorterOneLeavesZeros)
{
    // A capacity of 8 leaves four bytes after the fixed part. ABCDEF is cut to ABC so that the
    // last byte stays zero. The line A leaves its letter and carriage return, then two zeros.
    const std::string head = "%Header Record\r\nFormat:MCS1\r\nType Number:2\r\nFile Name:Y1\r\nOption Name:\r\n"
                             "Communication SW:0\r\nCapacity:8\r\nData Type:GF\r\n%Data Record\r\nGraphType:108\r\n"
                             "SelectInfo:0\r\nColorInfo:0\r\n";
    struct Case {
        const char* formula;
        Bytes expected;
    } cases[] = {
        {"ABCDEF\r\n", Bytes{0x08, 0x01, 0, 0} + B("ABC") + Bytes{0}},
        {"A\r\n", Bytes{0x08, 0x01, 0, 0, 'A', 0x0D, 0, 0}},
    };
    for (const Case& c : cases) {
        OwnedList list(LoadGen5Text(folder, head + c.formula + "%End\r\n"));
        ASSERT_NE(list.get(), nullptr) << c.formula;
        EXPECT_EQ(HexBytes(RecordBytes(ObjectAt(ObjectAt(list.get(), 0)->GetChildList(), 0), 0)), HexBytes(c.expected));
    }
}

TEST_F(Gen5ItemClasses, FunctionMemoryIsNamedByItsCharactersAndNumber)
{
    // The number in the name is the byte value 3, not the digit character; GetItemName turns it
    // into the digit of FMEM3.
    const older::Item memory{ItemHeader(4, B("FMEM") + Bytes{3}, 3), {B("2X") + Bytes{0}}};
    OwnedList list(Gen5ListOf({memory, older::Item{ItemHeader(4, B("FMEM") + Bytes{4}, 2, B("OPT")), {B("Y") + Bytes{0}}}}));
    ASSERT_EQ(Shape(list.get()), "CKes5FunctionMemory");
    CKesmoObject* object = ObjectAt(list.get(), 0);
    EXPECT_EQ(object->GetItemName(0).str(), "FMEM3");
    // Index 2 is one past the two items and gives an empty name.
    EXPECT_EQ(object->GetItemName(2).str(), "");
    EXPECT_EQ(ViewText(object), "Function Memory:\r\nFMEM3:2X \r\nFMEM4:Y \r\n");
    const std::string saved = SavedGen5Text(folder, list.get());
    EXPECT_NE(saved.find("File Name:FMEM3\r\n"), std::string::npos);
    OwnedList back(LoadGen5Text(folder, saved));
    ASSERT_NE(back.get(), nullptr);
    // Comparing the whole header shows that the digit in the text name was turned back into the
    // byte value 3.
    EXPECT_EQ(HexBytes(ItemBytes(ObjectAt(back.get(), 0), 0)), HexBytes(memory.header));
}

TEST_F(Gen5ItemClasses, LowerCaseHexadecimalDoesNotReadBackAsTheSameBytes)
{
    // Type number 254 is -2 seen as an unsigned byte, the type that the record tests pass to Item.
    const std::string block = "%Header Record\r\nFormat:MCS1\r\nType Number:254\r\nFile Name:GMEM1\r\nOption Name:\r\n"
                              "Communication SW:0\r\nCapacity:3\r\nData Type:GM\r\n%Data Record\r\n";
    OwnedList upper(LoadGen5Text(folder, block + "AB\r\n\r\n0C\r\n7F99\r\n%End\r\n"));
    ASSERT_NE(upper.get(), nullptr);
    // The empty line adds nothing, and digits beyond the record are dropped.
    EXPECT_EQ(RecordBytes(ObjectAt(upper.get(), 0), 0), (Bytes{0xAB, 0x0C, 0x7F}));
    OwnedList lower(LoadGen5Text(folder, block + "ab0c7f\r\n%End\r\n"));
    ASSERT_NE(lower.get(), nullptr);
    // Only the difference is checked, not which bytes result. Hexadecimal data lines must
    // therefore be in upper case, although GraphType is read and written in lower case.
    EXPECT_NE(RecordBytes(ObjectAt(lower.get(), 0), 0), (Bytes{0xAB, 0x0C, 0x7F}));
}

TEST_F(Gen5ItemClasses, PictureOfAnotherLengthIsWrittenInsideItsRecordAndReadsBack)
{
    // Sizes below, at and above 1024 each have to produce the blank line, and the reader must go
    // past it without ending the record or losing bytes.
    for (int size : {5, 1024, 1100, 2100}) {
        const older::Item picture = Item(7, "PICT1", Counting(size, 9));
        OwnedList list(Gen5ListOf({picture}));
        const std::string saved = SavedGen5Text(folder, list.get());
        // The empty line after the first half.
        EXPECT_NE(saved.find("\r\n\r\n"), std::string::npos) << size;
        OwnedList back(LoadGen5Text(folder, saved));
        ASSERT_NE(back.get(), nullptr) << size;
        EXPECT_EQ(RecordBytes(ObjectAt(back.get(), 0), 0), picture.records[0]) << size;
        EXPECT_EQ(ObjectAt(back.get(), 0)->GetViewType(0, 0), 0);
    }
}

// ---- algebra items ---------------------------------------------------------------------------------

TEST_F(Gen5ItemClasses, TwoAnswersAndAnEquationGatherInOneAlgebraCollection)
{
    // All four items have type -2, so the name picks the class. The answers and the equation
    // become children of one collection, while the variable gets an object of its own beside it.
    OwnedList list(Gen5ListOf({Item(-2, "ANS", B("ABCD") + Bytes{0}), Item(-2, "ANS", B("XY") + Bytes{0}),
                               Item(-2, "eqn", B("2X") + Bytes{0}), Item(-2, "var", B("5") + Bytes{0})}));
    ASSERT_EQ(Shape(list.get()), "CKes5AlgebraCollection[CKes5AlgebraAns CKes5AlgebraEqn] CKes5CasVarMemory");
    CKesmoObject* algebra = ObjectAt(list.get(), 0);
    EXPECT_EQ(algebra->GetGroupName().str(), "Algebra");
    // Both answers have the same name: the second replaced the first.
    EXPECT_EQ(RecordBytes(ObjectAt(algebra->GetChildList(), 0), 0), B("XY") + Bytes{0});
    // The collection's view is its children's views one after the other, each closed by a blank
    // line.
    EXPECT_EQ(ViewText(algebra), "Algebra ANS:\r\nANS:XY\r\n\r\nAlgebra Equation:\r\neqn:2X\r\n\r\n");
    CKesmoObject* variables = ObjectAt(list.get(), 1);
    EXPECT_EQ(variables->GetGroupName().str(), "CAS Var mem");
    EXPECT_EQ(variables->GetViewType(0, 0), 0);
    EXPECT_EQ(ViewText(variables), "CAS Variable:\r\nvar:5\r\n");
    EXPECT_EQ(ObjectAt(algebra->GetChildList(), 0)->IsCountable(), 0);
    EXPECT_EQ(variables->IsCountable(), 1);
}

TEST_F(Gen5ItemClasses, HistoriesAreNumberedFromTheFirstTextDownAndOutputsShowTheirNumber)
{
    // The extra zero at the end of the input history does not count as a fourth entry, so the
    // total stays 3.
    OwnedList list(Gen5ListOf({Item(-2, "REPLAYI", B("X") + Bytes{0} + B("Y") + Bytes{0} + B("Z") + Bytes{0, 0}),
                               Item(-2, "REPLAYO", B("A12") + Bytes{0} + B("B00") + Bytes{0} + B("7") + Bytes{0})}));
    CKesmoObject* algebra = ObjectAt(list.get(), 0);
    ASSERT_EQ(Shape(algebra->GetChildList()), "CKes5AlgebraInputReplay CKes5AlgebraOutputReplay");
    EXPECT_EQ(ViewText(ObjectAt(algebra->GetChildList(), 0)), "Algebra InputReplay:\r\n3/3:X\r\n2/3:Y\r\n1/3:Z\r\n\r\n");
    // Digits at the end of an output are shown as its number: A12 gives A [12]. A number of 00 is
    // not shown, and 7 alone leaves an empty text before [7].
    EXPECT_EQ(ViewText(ObjectAt(algebra->GetChildList(), 1)), "Algebra OutputReplay:\r\n3/3:A [12]\r\n2/3:B\r\n1/3: [7]\r\n\r\n");
}

TEST_F(Gen5ItemClasses, LaterAnswerLineReplacesTheEarlierAndTheLastByteStaysZero)
{
    // Capacity 5 keeps ABCD and a closing zero from the long line. XY then overwrites only the
    // first two bytes, so C and D remain.
    const std::string text = "%Header Record\r\nFormat:MCS1\r\nType Number:254\r\nFile Name:ANS\r\nOption Name:\r\n"
                             "Communication SW:0\r\nCapacity:5\r\nData Type:AAM\r\n%Data Record\r\nABCDEFG\r\nXY\r\n%End\r\n";
    OwnedList list(LoadGen5Text(folder, text));
    ASSERT_NE(list.get(), nullptr);
    EXPECT_EQ(RecordBytes(ObjectAt(ObjectAt(list.get(), 0)->GetChildList(), 0), 0), B("XYCD") + Bytes{0});
}

TEST_F(Gen5ItemClasses, HistoryLinesBeyondTheRecordAreCut)
{
    // AB and its zero take three of the five bytes, leaving room for CD. EF and the line GH are
    // dropped, and unlike an answer the full record does not end in zero.
    const std::string text = "%Header Record\r\nFormat:MCS1\r\nType Number:254\r\nFile Name:REPLAYI\r\nOption Name:\r\n"
                             "Communication SW:0\r\nCapacity:5\r\nData Type:AIR\r\n%Data Record\r\nAB\r\nCDEF\r\nGH\r\n%End\r\n";
    OwnedList list(LoadGen5Text(folder, text));
    ASSERT_NE(list.get(), nullptr);
    EXPECT_EQ(RecordBytes(ObjectAt(ObjectAt(list.get(), 0)->GetChildList(), 0), 0), B("AB") + Bytes{0} + B("CD"));
}

// ---- dynamic-graph memories ------------------------------------------------------------------------

TEST_F(Gen5ItemClasses, DynamicMemoriesOfBothKindsGatherInOneCollection)
{
    // The two names differ by the G after D_MEM, and that alone decides between the classes, as
    // both items have type -2.
    OwnedList list(Gen5ListOf({Item(-2, "D_MEM1", Counting(4)), Item(-2, "D_MEMG1", Counting(3))}));
    ASSERT_EQ(Shape(list.get()), "CKes5DynaMemCollection[CKes5DynaMemory CKes5DynaGraphMemory]");
    CKesmoObject* memories = ObjectAt(list.get(), 0);
    EXPECT_EQ(memories->GetGroupName().str(), "DynaMem");
    EXPECT_EQ(ObjectAt(memories->GetChildList(), 0)->GetGroupName().str(), "DynaMem");
    EXPECT_EQ(ObjectAt(memories->GetChildList(), 1)->GetGroupName().str(), "DynaMemG");
    EXPECT_EQ(ObjectAt(memories->GetChildList(), 1)->GetViewType(0, 0), 0);
}

// ---- setup records ---------------------------------------------------------------------------------

TEST_F(Gen5ItemClasses, SetupHeadersAreAllTheSameItemAndHoldNoData)
{
    // The option name starts at byte 6, after the format and two single bytes. In the text form
    // those two bytes are the Number and RecrTypeData lines.
    const Bytes first = Header(B("SET1") + Bytes{3, 1} + B("OPT"));
    const Bytes second = Header(B("SET1") + Bytes{9, 0});
    CKes5Special a;
    CKes5Special b;
    a.AddItem(first.data(), 38, 0);
    b.AddItem(second.data(), 38, 0);
    // Although number and option differ, b's header replaces a's instead of being added. The merge
    // returns b, which stays with the caller: it is a local object and is read again below.
    ASSERT_EQ(a.MergeObject(&b, 0), &b);
    ASSERT_EQ(a.GetItemCount(), 1);
    EXPECT_EQ(ItemBytes(&a, 0), second);
    EXPECT_EQ(a.GetRecordIndex(0, 0), -1);
    EXPECT_EQ(a.GetDataLength(0, 0, 0), 0u);
    EXPECT_EQ(a.GetDataClass(), 1);
    // An option field that starts with 0xFF reads as an empty name.
    EXPECT_EQ(b.GetOptionName(0).str(), "");
    // A fresh object is needed to read OPT, because a now holds the second header.
    CKes5Special c;
    c.AddItem(first.data(), 38, 0);
    EXPECT_EQ(c.GetOptionName(0).str(), "OPT");
    EXPECT_EQ(c.GetGroupName().str(), "Special");
}

TEST_F(Gen5ItemClasses, SetupTextBlockPassesOverItsDataLinesAndFailsAtABlankOne)
{
    const std::string head = "%Header Record\r\nFormat:SET1\r\nType Number:\r\nFile Name:\r\nOption Name:Y=Data\r\n"
                             "Number:3\r\nRecrTypeData:1\r\n%Data Record\r\n";
    // The end mark is accepted with leading spaces and in lower case, and the data line before it
    // leaves no record.
    OwnedList list(LoadGen5Text(folder, head + "anything\r\n  %end\r\n"));
    ASSERT_EQ(Shape(list.get()), "CKes5DrawData[CKes5Special]");
    CKesmoObject* setup = ObjectAt(ObjectAt(list.get(), 0)->GetChildList(), 0);
    EXPECT_EQ(setup->GetRecordCount(), 0);
    const Bytes header = ItemBytes(setup, 0);
    // Four format bytes, two single bytes and six option characters make twelve; the next two show
    // that the rest of the field is filled with 0xFF.
    EXPECT_EQ(Bytes(header.begin(), header.begin() + 14), (B("SET1") + Bytes{3, 1} + B("Y=Data") + Bytes{0xFF, 0xFF}));
    const std::string saved = SavedGen5Text(folder, list.get());
    // Saving writes the end mark in its usual spelling, and the data line that was passed over
    // does not come back.
    EXPECT_EQ(saved, "%Header Record\r\nFormat:SET1\r\nType Number:\r\nFile Name:\r\nOption Name:Y=Data\r\nNumber:3\r\n"
                     "RecrTypeData:1\r\n%Data Record\r\n%End\r\n");

    TestUi().ExpectMessage();
    OwnedList blank(LoadGen5Text(folder, head + "anything\r\n\r\n%End\r\n"));
    EXPECT_EQ(blank.get(), nullptr);
}

// ---- add-ins and backups ---------------------------------------------------------------------------

TEST_F(Gen5ItemClasses, BackupsOfOneMemoryTypeReplaceEachOtherAndAddinsAreAppended)
{
    // The second MAIN takes the first one's place at index 0 even though its size differs, and
    // SETU follows at index 1. The two add-ins have identical headers, yet both are kept.
    OwnedList list(Gen5ListOf({{BackUpHeader("MAIN", 2), {Bytes{1, 2}}},
                               {BackUpHeader("MAIN", 3), {Bytes{3, 4, 5}}},
                               {BackUpHeader("SETU", 1), {Bytes{6}}},
                               {AddinHeader(1), {Bytes{7}}},
                               {AddinHeader(1), {Bytes{8}}}}));
    ASSERT_EQ(Shape(list.get()), "CKes5BackUp CKes5Addin");
    CKesmoObject* backups = ObjectAt(list.get(), 0);
    ASSERT_EQ(backups->GetItemCount(), 2);
    EXPECT_EQ(backups->GetItemName(0).str(), "MAIN");
    EXPECT_EQ(backups->GetItemName(1).str(), "SETU");
    EXPECT_EQ(RecordBytes(backups, 0), (Bytes{3, 4, 5}));
    EXPECT_EQ(backups->GetGroupName().str(), "Backup");
    CKesmoObject* addins = ObjectAt(list.get(), 1);
    EXPECT_EQ(addins->GetItemCount(), 2);
    EXPECT_EQ(addins->GetGroupName().str(), "ADD-IN");
    EXPECT_EQ(addins->GetDataClass(), 4);
    EXPECT_EQ(addins->GetViewType(0, 0), 0);
}

TEST_F(Gen5ItemClasses, BulkDataMayReachTheWholeStorageButNoMore)
{
    // The limit for bulk data is 1u << 22, or 4194304 bytes, inclusive. An ordinary item is
    // already refused at half of that, a size a backup may have.
    struct Case {
        Bytes header;
        int answer;
    } cases[] = {
        {BackUpHeader("MAIN", 1u << 21), 0x06},
        {BackUpHeader("MAIN", 1u << 22), 0x06},
        {BackUpHeader("MAIN", (1u << 22) + 1), 0x24},
        {AddinHeader(0xFFFFFFFFu), 0x24},
        {ItemHeader(-2, B("GMEM1"), 1u << 21), 0x24},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CKesmoObject5> object(CKesmoObject5::ConstructKesmoObject(c.header.data(), 38));
        ASSERT_NE(object, nullptr);
        // Only a header is added, so these capacities are tested without allocating any such data.
        object->AddItem(c.header.data(), 38, 0);
        EXPECT_EQ(object->CheckItemSize(0), c.answer) << HexBytes(c.header);
    }
}

TEST_F(Gen5ItemClasses, BackupHeaderWithoutItsMemoryTypeIsAParseError)
{
    TestUi().ExpectMessage();
    // The memory type serves as the backup's item name, so a block that leaves it empty gives no
    // list, even though its capacity and data line agree.
    OwnedList list(LoadGen5Text(folder, "%Header Record\r\nFormat:BKU1\r\nType Number:\r\nFile Name:\r\nOption Name:\r\n"
                                        "Memory Type:\r\nCapacity:1\r\n%Data Record\r\n00\r\n%End\r\n"));
    EXPECT_EQ(list.get(), nullptr);
}

}  // namespace gen5_item_classes_test
