// Generation-5 classes: the class a header chooses, the collections items gather in, and the views
// of lists, matrices, equations, programs and settings records.
#include <string>

#include "data/gen5/Gen5Header.h"
#include "data/gen5/Kes5Collection.h"
#include "data/gen5/Kes5ListMatrix.h"
#include "data/gen5/Kes5ProgramFile.h"
#include "data/gen5/Kes5Settings.h"
#include "tests/data/gen5/Gen5Test.h"
#include "tests/support/ScriptedUserInterface.h"

namespace gen5_classes_test {

using namespace gen5data;

namespace {
// Gives the class name as text so that refused headers can stand in the same table as accepted
// ones: a null result becomes "none". The constructed object is freed on return; the name outlives
// it because it is copied into the string.
std::string ClassOf(const Bytes& header)
{
    std::unique_ptr<CKesmoObject5> object(CKesmoObject5::ConstructKesmoObject(header.data(), int(header.size())));
    return object ? object->GetRuntimeClass()->m_lpszClassName : "none";
}

// The text that an object's view shows for an item.
std::string ViewText(CKesmoObject* object, int item = 0)
{
    // A fresh sink for each call, since ReplaceSel appends: text left from another item would
    // otherwise join this one.
    CEditBufferSink edit;
    object->Write(&edit, item);
    return edit.m_text.str();
}

// A subscript digit of the calculator's characters.
std::string Sub(int digit)
{
    // The subscript digits lie in sequence from 0xA0, so 3 gives 0xA3. The argument must be a
    // single digit 0 to 9; a label such as 10 is built from two calls, Sub(1) + Sub(0).
    return std::string(1, char(0xA0 + digit));
}
} // namespace

TEST(Gen5ClassChoice, TypeNumberAndNameChooseTheClass)
{
    // The type number is looked at together with the name: "LIST 1" is a list under 5 and nothing
    // under -1. Several names match by their beginning, as "RANGEX" does for "RANGE", so where one
    // beginning contains another the longer must win: "D_MEMG01" also begins with "D_MEM" but must
    // not become a CKes5DynaMemory.
    struct Case {
        int type;
        const char* name;
        const char* cls; // "none" when no class takes it
    } cases[] = {
        {-2, "RANGE", "CKes5TableRange"},
        {-2, "RECRG", "CKes5RecursionRange"},
        {-2, "RANGEX", "CKes5TableRange"},
        {-2, "D_MEMG01", "CKes5DynaGraphMemory"},
        {-2, "D_MEM1", "CKes5DynaMemory"},
        {-2, "ANS", "CKes5AlgebraAns"},
        {-2, "ans", "none"},
        {-2, "eqn1", "CKes5AlgebraEqn"},
        {-2, "REPLAYI", "CKes5AlgebraInputReplay"},
        {-2, "REPLAYO", "CKes5AlgebraOutputReplay"},
        {-2, "var1", "CKes5CasVarMemory"},
        {-2, "GMEM1", "CKes5GraphMemory"},
        {-2, "OTHER", "none"},
        {-1, "LIST 1", "none"},
        {0, "A", "CKes5VariableMemory"},
        {1, "PROG1", "CKes5ProgramFile"},
        {2, "Y1", "CKes5GraphFunction"},
        {2, "AN", "CKes5RecursionFunction"},
        {2, "BN1", "CKes5RecursionFunction"},
        {2, "CN", "CKes5RecursionFunction"},
        {2, "DN", "CKes5GraphFunction"},
        {3, "X", "none"},
        {4, "F1", "CKes5FunctionMemory"},
        {5, "VWIN", "CKes5ViewWindow"},
        {5, "VMEM1", "CKes5ViewWindow"},
        {5, "FACTOR", "CKes5GraphFactor"},
        {5, "LIST 1", "CKes5List"},
        {5, "vwin", "CKes5List"}, // names are compared with their case
        {6, "MAT A", "CKes5Matrix"},
        {6, "POLYCOEF", "CKes5Equation"},
        {6, "POLYRSLT", "CKes5Equation"},
        {6, "SIMLCOEF", "CKes5Equation"},
        {6, "SIMLRSLT", "CKes5Equation"},
        {6, "SIMLX", "CKes5Matrix"},
        {7, "PICT1", "CKes5Picture"},
        {8, "X", "none"},
        {-128, "X", "none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassOf(ItemHeader(c.type, B(c.name), 9)), c.cls) << c.type << " " << c.name;
}

TEST(Gen5ClassChoice, TagsChooseTheirClassesAndTheEndAndModelHeadersNone)
{
    // The answer is the number of the tag, with 0 for an unknown one. The "XYZ1" buffer holds just
    // the four tag bytes, so the lookup must not read further into the header than that.
    EXPECT_EQ(CKesmoObject5::GetKesmoObjectType(ModelHeader().data()), 1);
    EXPECT_EQ(CKesmoObject5::GetKesmoObjectType(EndHeader().data()), 8);
    EXPECT_EQ(CKesmoObject5::GetKesmoObjectType(B("XYZ1").data()), 0);
    EXPECT_EQ(ClassOf(ModelHeader()), "none");
    EXPECT_EQ(ClassOf(EndHeader()), "none");
    // For these tags the tag alone settles the class; the rest of the 38 header bytes is filling,
    // with no type number or name to go by.
    EXPECT_EQ(ClassOf(gen4data::Filled(B("BKU2"), 38)), "CKes5ClassSet");
    EXPECT_EQ(ClassOf(gen4data::Filled(B("ADD2"), 38)), "CKes5ClassSet");
    EXPECT_EQ(ClassOf(gen4data::Filled(B("BKU1"), 38)), "CKes5BackUp");
    EXPECT_EQ(ClassOf(gen4data::Filled(B("ADD1"), 38)), "CKes5Addin");
    EXPECT_EQ(ClassOf(gen4data::Filled(B("SET1"), 38)), "CKes5Special");
    EXPECT_EQ(CKesmoObject5::IsEndOfKesmoHeader(EndHeader().data(), 38), 1);
    EXPECT_EQ(CKesmoObject5::IsScreenImage(ModelHeader().data(), 38), 0);
}

// ---- items and collections -----------------------------------------------------------------------

TEST(Gen5Items, ItemsAreTheSameWhenOptionAndFileNamesAreAndOfATypeByOptionName)
{
    // The two matrices differ in file name and share the option name "OPT", which is enough to be
    // of one type. The list below shares the option name too, and even the file name of the first
    // matrix, but its class differs.
    CKes5Matrix a;
    CKes5Matrix b;
    a.AddItem(ItemHeader(6, B("MAT A"), 16, B("OPT")).data(), 38, 0);
    b.AddItem(ItemHeader(6, B("MAT B"), 16, B("OPT")).data(), 38, 0);
    EXPECT_EQ(a.IsTypeOf(&b), 1);
    CKes5List list;
    list.AddItem(ItemHeader(5, B("MAT A"), 16, B("OPT")).data(), 38, 0);
    EXPECT_EQ(a.IsTypeOf(&list), 0);
    // The capacity is 99 here and 16 in the stored item, yet the item is found at index 0:
    // capacity takes no part in the identity of an item. One changed letter in the option name
    // does, and gives -1.
    const Bytes other = ItemHeader(6, B("MAT A"), 99, B("OPT"));
    EXPECT_EQ(a.FindItem(other.data(), 38), 0);
    EXPECT_EQ(a.FindItem(ItemHeader(6, B("MAT A"), 16, B("OPX")).data(), 38), -1);
    EXPECT_EQ(a.GetItemName(0).str(), "MAT A");
    EXPECT_EQ(a.GetOptionName(0).str(), "OPT");
    // The length is the capacity the header announced, as no record has been set yet. An item
    // index past the end answers 0.
    EXPECT_EQ(a.GetDataLength(0, 0, 0), 16u);
    EXPECT_EQ(a.GetDataLength(1, 0, 0), 0u);
    EXPECT_EQ(a.GetRecordIndex(0, 5), 0);
    // With one item held, item -1 answers 1, the place after the last record, whereas an item that
    // does not exist answers -1. Callers must keep the two apart.
    EXPECT_EQ(a.GetRecordIndex(-1, 0), 1);
    EXPECT_EQ(a.GetRecordIndex(2, 0), -1);
}

TEST(Gen5Items, MainMemoryItemsUpToTheirLimitAreTaken)
{
    // A main-memory item may announce up to 1 MiB (far beyond any the calculator holds); more is
    // refused before anything is allocated. Add-ins and backups have their own, larger limit.
    struct Case {
        // The limit is inclusive: 1048576 bytes get 0x06 (taken) and 1048577 get 0x24 (refused).
        // The capacity 0xFFFFFFFF guards the comparison's sign, because read as a signed 32-bit
        // number it would be -1 and slip under an upper limit.
        unsigned capacity;
        int answer;
    } cases[] = {{60000u, 0x06}, {1u << 20, 0x06}, {(1u << 20) + 1, 0x24}, {0xFFFFFFFFu, 0x24}};
    for (const Case& c : cases) {
        CKes5List list;
        list.AddItem(ItemHeader(5, B("LIST 1"), c.capacity).data(), 38, 0);
        EXPECT_EQ(list.CheckItemSize(0), c.answer) << c.capacity;
    }
}

TEST(Gen5Collections, GraphDataGathersFactorsRangesAndTheViewWindowOfTheGraphSet)
{
    const older::Item factor = Cells(5, B("FACTOR"), {Cell("2"), Cell("2")});
    const older::Item range = Cells(-2, B("RANGE"), {Cell("1"), Cell("5"), Cell("1")});
    const older::Item recursion = Cells(-2, B("RECRG"), std::vector<Bytes>(14, Cell("1")));
    // The option name "Y=Data" is what brings this window into the collection. A window without it
    // stays on its own at the top level, as the one named VMEM1 does here and the VWIN of
    // SettingsRecordsNameTheirCells does.
    const older::Item window = Cells(5, B("VWIN"), std::vector<Bytes>(11, Cell("1")), B("Y=Data"));
    const older::Item memoryWindow = Cells(5, B("VMEM1"), std::vector<Bytes>(11, Cell("1")));
    OwnedList list(Gen5ListOf({factor, range, memoryWindow, recursion, window, factor}));
    // Arrival order decides the places. The collection is made for the first factor and stands
    // first; the recursion range arrives after the lone window but still joins the collection that
    // is already there.
    ASSERT_EQ(Shape(list.get()),
              "CKes5DrawData[CKes5GraphFactor CKes5TableRange CKes5RecursionRange CKes5ViewWindow] CKes5ViewWindow");
    CKesmoObject* data = ObjectAt(list.get(), 0);
    EXPECT_EQ(data->GetGroupName().str(), "Y=Data");
    // A collection has no items or names of its own; the data sits in its children, so code that
    // walks items must go down through GetChildList.
    EXPECT_EQ(data->GetItemCount(), 0);
    EXPECT_EQ(data->GetNameCount(), 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ObjectAt(data->GetChildList(), i)->GetOwner(), data);
    // The second factor has the same name and option name: it replaced the first.
    EXPECT_EQ(ObjectAt(data->GetChildList(), 0)->GetItemCount(), 1);
}

TEST(Gen5Collections, CloneCopiesTheChildrenAndAMovedCollectionLeavesNothingBehind)
{
    OwnedList list(Gen5ListOf({Cells(5, B("FACTOR"), {Cell("2"), Cell("3")}), Cells(-2, B("RANGE"), {Cell("1")})}));
    auto* data = static_cast<CKes5DrawData*>(ObjectAt(list.get(), 0));
    // The clone is deep. Both collections own their children, so if they shared them, destroying
    // the copy and then the list would free the same objects twice.
    std::unique_ptr<CKesmoObject> copy(data->ConstructClone(nullptr, 0, nullptr));
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->GetRuntimeClass()->m_lpszClassName, "CKes5DrawData");
    EXPECT_EQ(copy->GetChildCount(), 2);
    EXPECT_EQ(data->GetChildCount(), 2);
    EXPECT_NE(ObjectAt(copy->GetChildList(), 0), ObjectAt(data->GetChildList(), 0));
    EXPECT_EQ(ObjectAt(copy->GetChildList(), 0)->GetOwner(), copy.get());
    EXPECT_EQ(RecordBytes(ObjectAt(copy->GetChildList(), 0), 0), Cell("2") + Cell("3"));

    // A collection of another table range merged in with move: its child joins, it goes.
    CKesmoObject* other = Gen5ObjectOf(Cells(-2, B("RANGE"), {Cell("7")}, B("OTHER")));
    ASSERT_NE(other, nullptr);
    // The second argument 1 hands the other collection over, which is why no smart pointer holds
    // it: after the merge it no longer exists and must not be touched or freed here.
    EXPECT_EQ(data->MergeObject(other, 1), data);
    // Two table ranges now stand side by side. The newcomer has the option name "OTHER" and the
    // first has none, so they are not of one type and do not fuse into one object.
    EXPECT_EQ(Shape(list.get()), "CKes5DrawData[CKes5GraphFactor CKes5TableRange CKes5TableRange]");
}

TEST(Gen5Collections, SecondFormBackupHeaderIsOneItemWithoutData)
{
    const Bytes header = gen4data::Filled(B("BKU2") + B("MAIN"), 38);
    std::unique_ptr<CKesmoObject5> set(CKesmoObject5::ConstructKesmoObject(header.data(), 38));
    ASSERT_NE(set, nullptr);
    // The same 38 bytes are used twice: first to choose the class, then as the header of its
    // single item. Construction alone adds no item.
    set->AddItem(header.data(), 38, 0);
    EXPECT_EQ(set->GetGroupName().str(), "Class-Set");
    EXPECT_EQ(set->GetDataClass(), 3);
    EXPECT_EQ(set->GetDataLength(0, 0, 0), 0u);
    // An item without data must still pass the size check, or a file holding such a header could
    // not be received or loaded.
    EXPECT_EQ(set->CheckItemSize(0), 0x06);
}

// ---- lists and matrices --------------------------------------------------------------------------

class Gen5Tables : public Gen5Test {};

TEST_F(Gen5Tables, ListOfAListFileGoesIntoOneAndOthersKeepThemselves)
{
    older::Item lone = List(B("4ABC"), {Cell("1")});
    CKesmoObject* object = Gen5ObjectOf(lone);
    ASSERT_NE(object, nullptr);
    std::unique_ptr<CKesmoObject> owner(object);
    EXPECT_STREQ(object->GetRuntimeClass()->m_lpszClassName, "CKes5List");
    EXPECT_EQ(ItemBytes(object, 0)[10], '1');

    // The option name is "FILE12", its digits spelled as hex escapes. That name places the list
    // inside a list file and is shown as "File 12"; the list above has no option name and stays
    // alone.
    older::Item filed = List(B("LIST 3"), {Cell("1")}, {}, B("FILE\x31\x32"));
    OwnedList list(Gen5ListOf({filed}));
    ASSERT_EQ(Shape(list.get()), "CKes5ListFile[CKes5List]");
    CKesmoObject* file = ObjectAt(list.get(), 0);
    EXPECT_EQ(file->GetGroupName().str(), "List File");
    CKesmoObject* inner = ObjectAt(file->GetChildList(), 0);
    EXPECT_EQ(inner->GetGroupName().str(), "File 12");
    EXPECT_EQ(inner->GetItemName(0).str(), "List 3");
    // The friendly names "File 12" and "List 3" are made for display; the stored header must stay
    // byte for byte as it came.
    EXPECT_EQ(ItemBytes(inner, 0), filed.header);
    CKes5List plain;
    plain.AddItem(ItemHeader(5, B("LISTX"), 15).data(), 38, 0);
    EXPECT_EQ(plain.GetGroupName().str(), "List");
    // A list whose name carries no number has an empty display name. Item 3, which does not exist,
    // gives the same answer, so an empty name does not prove that an item is missing.
    EXPECT_EQ(plain.GetItemName(0).str(), "");
    EXPECT_EQ(plain.GetItemName(3).str(), "");
}

TEST_F(Gen5Tables, ListShowsItsValuesAsTextAndInTheGrid)
{
    // The second group of cells holds the imaginary parts. The first element is marked complex and
    // pairs with 2, giving 1+2i; the second is real, so its nine zero bytes only hold the place.
    // Cell("25", -3) has the digits 2.5 and the exponent -3.
    CKesmoObject* object = Gen5ObjectOf(List(B("LIST 2"), {Cell("1", 0, false, true), Cell("25", -3)},
                                             {Cell("2"), Bytes(9, 0)}));
    std::unique_ptr<CKesmoObject> owner(object);
    EXPECT_EQ(object->GetViewType(0, 0), 2);
    EXPECT_EQ(ViewText(object), "List 2 : 2 data\r\n[1] = 1+2\xBD\r\n[2] = 2.5\xBC-3\r\n");
    CGridBufferSink grid;
    EXPECT_EQ(object->WriteGrid(&grid, 0), 1);
    // Two elements still get a heading row and ten numbered rows: the grid has a minimum size and
    // leaves the unused rows blank.
    EXPECT_EQ(grid.m_rows, 11);
    EXPECT_EQ(grid.m_cols, 2);
    EXPECT_EQ(grid.m_widths[0], 400);
    EXPECT_EQ(grid.m_widths[1], 650);
    EXPECT_EQ(grid.Cell(10, 0), "10");
    EXPECT_EQ(grid.Cell(0, 1), "1");
    EXPECT_EQ(grid.Cell(1, 1), "1+2\xBD");
    EXPECT_EQ(grid.Cell(2, 1), "2.5\xBC-3");
    EXPECT_EQ(object->CanWriteGrid(0, 1), 1);
}

TEST_F(Gen5Tables, CountBeyondTheRecordShowsOnlyTheCellsInside)
{
    // The record says 5 elements but holds 2 cells; the second is complex without its imaginary cell.
    older::Item item = List(B("LIST 1"), {Cell("1"), Cell("2", 0, false, true)});
    // Byte 8 follows the eight name bytes and is the low byte of the element count. Raising it to
    // 5 leaves the record at 14 + 2 x 9 = 32 bytes, so the count and the data disagree.
    item.records[0][8] = 5;
    item.header = ItemHeader(5, B("LIST 1"), unsigned(item.records[0].size()));
    std::unique_ptr<CKesmoObject> object(Gen5ObjectOf(item));
    CGridBufferSink grid;
    EXPECT_EQ(object->WriteGrid(&grid, 0), 1);
    EXPECT_EQ(grid.m_outside, 0);
    // The imaginary part of the second element would lie at 14 + 9 x (5 + 1) = 68, far past the 32
    // bytes. The whole element is left blank rather than shown by its real half.
    EXPECT_EQ(grid.Cell(1, 1), "1");
    EXPECT_EQ(grid.Cell(2, 1), "");
    EXPECT_EQ(ViewText(object.get()), "List 1 : 5 data\r\n[1] = 1\r\n");
    ScratchFolder folder;
    // The list merely borrows the object, which the unique_ptr goes on owning. It is emptied with
    // RemoveAll at the end, not with DestroyKesObjList, which would free the object a second time.
    CObList list;
    list.AddTail(object.get());
    // A text file has no lines for the cells that are not there: the save is refused, saying why.
    TestUi().ExpectMessage();
    EXPECT_EQ(SavedGen5Text(folder, &list), "(not saved)");
    ASSERT_FALSE(TestUi().MessageTexts().empty());
    EXPECT_NE(TestUi().MessageTexts().back().str().find("\"List 1\" cannot be written as text: its count names more "
                                                        "cells than its record holds"),
              std::string::npos)
        << TestUi().MessageTexts().back().str();
    list.RemoveAll();
}

TEST_F(Gen5Tables, MatrixDimensionsFarBeyondTheRecordWriteOnlyTheCellsInside)
{
    older::Item item = Matrix(B("MAT A"), 1, 3, {Cell("1"), Cell("2"), Cell("3")});
    // Dimensions are stored low byte first: 0 + 1 x 256 = 256 rows and 0x01 + 0x45 x 256 = 17665
    // columns, while the record still holds three cells.
    item.records[0][8] = 0;
    item.records[0][9] = 1;    // 256 rows
    item.records[0][10] = 0x01;
    item.records[0][11] = 0x45; // 17665 columns
    std::unique_ptr<CKesmoObject> object(Gen5ObjectOf(item));
    CGridBufferSink grid;
    EXPECT_EQ(object->WriteGrid(&grid, 0), 1);
    // One column more than the matrix, for the row headings. The count of calls below matters as
    // much as the result: trying each position would take 256 x 17665 = 4522240 calls, and the
    // fill has to stop where the record does.
    EXPECT_EQ(grid.m_cols, 17666);
    EXPECT_EQ(grid.m_outside, 0);
    // The headings, then the three cells the record holds.
    EXPECT_EQ(grid.m_cellCalls, 256 + 17665 + 3);
    EXPECT_EQ(grid.Cell(1, 3), "3");
}

TEST_F(Gen5Tables, EmptyListAndMatrixAreNotShownInTheGrid)
{
    std::unique_ptr<CKesmoObject> list(Gen5ObjectOf(List(B("LIST 1"), {})));
    // Three columns but no rows: the matrix counts as empty because it has no cells, though one of
    // its dimensions is not zero.
    std::unique_ptr<CKesmoObject> matrix(Gen5ObjectOf(Matrix(B("MAT A"), 0, 3, {})));
    TestUi().ExpectMessage();
    EXPECT_EQ(list->CanWriteGrid(0, 1), 0);
    EXPECT_EQ(TestUi().MessageTexts().back().str(), "Since there is no data into a list,\na display is impossible.");
    TestUi().ExpectMessage();
    EXPECT_EQ(matrix->CanWriteGrid(0, 1), 0);
    EXPECT_EQ(TestUi().MessageTexts().back().str(), "Since there is no data into a matrix,\na display is impossible.");
    // With 0 as the second argument the same question is asked silently, so no message is
    // announced beforehand.
    EXPECT_EQ(list->CanWriteGrid(0, 0), 0);
    CGridBufferSink grid;
    EXPECT_EQ(list->WriteGrid(&grid, 0), 0);
    EXPECT_EQ(ViewText(list.get()), "");
}

TEST_F(Gen5Tables, MatrixGridAndTextAndItsTextFileRoundTrip)
{
    // The cells run row by row, so the fourth, -4, opens row 2.
    const older::Item item = Matrix(B("MAT B"), 2, 3,
                                    {Cell("1"), Cell("2"), Cell("3"), Cell("4", 0, true), Cell("5", 10), Cell("6", -10)});
    OwnedList list(Gen5ListOf({item}));
    CKesmoObject* matrix = ObjectAt(list.get(), 0);
    CGridBufferSink grid;
    EXPECT_EQ(matrix->WriteGrid(&grid, 0), 1);
    EXPECT_EQ(grid.m_rows, 6);
    EXPECT_EQ(grid.m_cols, 6);
    EXPECT_EQ(grid.Cell(2, 1), "-4");
    EXPECT_EQ(grid.Cell(2, 3), "6\xBC-10");
    // The 43 characters are the 27 of the title line, the 11 of the first value line and the 5 of
    // "[1,2]".
    EXPECT_EQ(ViewText(matrix).substr(0, 43), "MAT B : 2 rows, 3 columns\r\n[1,1] = 1\r\n[1,2]");
    ScratchFolder folder;
    const std::string text = SavedGen5Text(folder, list.get());
    // The text file counts rows and columns from 0, the view from 1: "Value : 1 1" in the file is
    // the cell the view calls [2,2]. The exponent sign is spelled \EE there instead of the single
    // display character.
    EXPECT_NE(text.find("Rows:2\r\nColumns:3\r\nValue : 0 0 1\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Value : 1 1 5\\EE10\r\n"), std::string::npos) << text;
    OwnedList again(LoadGen5Text(folder, text));
    ASSERT_EQ(Shape(again.get()), "CKes5Matrix");
    EXPECT_EQ(ItemsOf(ObjectAt(again.get(), 0))[0].records, item.records);
}

TEST_F(Gen5Tables, ComplexListTextRoundTripPutsTheImaginaryCellAfterTheRealOnes)
{
    // Three elements; the value line of index 2 is complex.
    const std::string text = "%Header Record\r\nFormat:MCS1\r\nType Number:5\r\nFile Name:LIST 1\r\n"
                             "Option Name:\r\nCommunication SW:0\r\nCapacity:68\r\nData Type:LT\r\n"
                             "%Data Record\r\nFile Name:LIST 1\r\nElements:3\r\nValue : 0 1\r\n"
                             "Value : 1 -2.5\r\nValue : 2 -1-\\{i}\r\n%End\r\n";
    ScratchFolder folder;
    OwnedList list(LoadGen5Text(folder, text));
    ASSERT_EQ(Shape(list.get()), "CKes5List");
    const Bytes record = RecordBytes(ObjectAt(list.get(), 0), 0);
    // The 68 bytes are a head of 14, three real cells of 9 and three imaginary cells of 9. The
    // imaginary block is present in full although one element is complex.
    ASSERT_EQ(record.size(), 68u);
    EXPECT_EQ(HexBytes(record, 0, 14), HexBytes(gen4data::Filled(B("LIST 1"), 8) + Bytes{3, 0} + Bytes(4, 0xFF)));
    EXPECT_EQ(HexBytes(record, 14 + 18, 9), HexBytes(Cell("1", 0, true, true)));
    // The imaginary cell of element i starts at 14 + 9 x (count + i), here 14 + 9 x 5 = 59, and
    // ends exactly at 68. The file gave it as "-\{i}" without a digit, which reads as -1 and is
    // saved with the 1 written out.
    EXPECT_EQ(HexBytes(record, 14 + 9 * (3 + 2), 9), HexBytes(Cell("1", 0, true)));
    const std::string saved = SavedGen5Text(folder, list.get());
    EXPECT_NE(saved.find("Value : 2 -1-1\\{i}\r\n"), std::string::npos) << saved;
}

TEST_F(Gen5Tables, ListNameOfEightCharactersIsWrittenWhole)
{
    // Eight characters fill the name field, leaving no filler to mark the end. The writer has to
    // stop at the field's width or it would run into the element count.
    OwnedList list(Gen5ListOf({List(B("ABCDEFGH"), {Cell("1")})}));
    ScratchFolder folder;
    const std::string saved = SavedGen5Text(folder, list.get());
    EXPECT_NE(saved.find("%Data Record\r\nFile Name:ABCDEFGH\r\nElements:1\r\n"), std::string::npos) << saved;
}

// ---- equations ---------------------------------------------------------------------------------

TEST_F(Gen5Tables, SimultaneousEquationsShowTheirFormAndLabelledCoefficients)
{
    // The cells hold 1 to 9, then 0, 1, 2. The last coefficient, d of row 3, is the twelfth cell
    // and so reads 2.
    std::vector<Bytes> cells;
    for (int i = 1; i <= 12; ++i)
        cells.push_back(Cell(std::to_string(i % 10)));
    std::unique_ptr<CKesmoObject> object(Gen5ObjectOf(Matrix(B("SIMLCOEF"), 3, 4, cells)));
    const std::string times(1, char(0xD4));
    const std::string text = ViewText(object.get());
    EXPECT_EQ(text.substr(0, text.find("b" + Sub(1))),
              "Simultaneous Equation:3 unknown\r\n3 rows, 4 Columns\r\na" + times + "X+b" + times + "Y+c" + times +
                  "Z=d" + times + "\r\na" + Sub(1) + " = 1\r\n");
    EXPECT_NE(text.find("d" + Sub(3) + " = 2\r\n"), std::string::npos);
    EXPECT_EQ(object->GetViewType(0, 0), 1);
    EXPECT_STREQ(object->GetGroupName().GetString(), "Equation");
}

TEST_F(Gen5Tables, PolynomialsShowTheirDegreeFormAndCoefficients)
{
    // The degree is the number of columns less one: three columns make a square equation, eleven
    // make degree 10.
    std::unique_ptr<CKesmoObject> square(Gen5ObjectOf(Matrix(B("POLYCOEF"), 1, 3, {Cell("1"), Cell("2"), Cell("3")})));
    EXPECT_EQ(ViewText(square.get()), "Polynomial Equation:Square\r\naX^2+bX+c=0\r\na=1\r\nb=2\r\nc=3\r\n");
    std::unique_ptr<CKesmoObject> tenth(Gen5ObjectOf(Matrix(B("POLYCOEF"), 1, 11, std::vector<Bytes>(11, Cell("1")))));
    const std::string text = ViewText(tenth.get());
    EXPECT_EQ(text.substr(0, 32), "Polynomial Equation:Degree 10\r\na");
    // At this degree the coefficients are "a" with a subscript instead of separate letters, and
    // the last subscript, 10, takes two characters.
    EXPECT_NE(text.find("a" + Sub(9) + "X+a" + Sub(1) + Sub(0) + "=0\r\n"), std::string::npos);
    EXPECT_NE(text.find("a" + Sub(1) + Sub(0) + "=1\r\n"), std::string::npos);
    std::unique_ptr<CKesmoObject> result(Gen5ObjectOf(Matrix(B("POLYRSLT"), 1, 2, {Cell("1"), Cell("2")})));
    EXPECT_EQ(result->GetViewType(0, 0), 0);
}

// ---- programs ----------------------------------------------------------------------------------

TEST_F(Gen5Tables, NewProgramIsElevenZeroBytesAndShowsItsName)
{
    CKes5ProgramFile program;
    EXPECT_EQ(program.AddNewItem("XYZ", nullptr), 0);
    // The 11 bytes are the smallest program record: 8 for the password, 2 for BaseN and a closing
    // zero.
    EXPECT_EQ(ItemBytes(&program, 0), ItemHeader(1, B("XYZ"), 11));
    EXPECT_EQ(RecordBytes(&program, 0), Bytes(11, 0));
    EXPECT_EQ(ViewText(&program), "Filename:XYZ\r\n");
    EXPECT_EQ(program.CanEdit(), 1);
    EXPECT_EQ(program.GetGroupName().str(), "Program");
    // Longer names are cut to 8 bytes.
    EXPECT_EQ(program.AddNewItem("ABCDEFGHIJ", "OPTIONNAMES"), 1);
    // The option name is cut in the same way as the file name: "OPTIONNAMES" becomes "OPTIONNA".
    EXPECT_EQ(ItemBytes(&program, 1), ItemHeader(1, B("ABCDEFGH"), 11, B("OPTIONNA")));
}

TEST_F(Gen5Tables, EditedProgramReplacesTheCodeAndKeepsPasswordAndBaseN)
{
    CKes5ProgramFile program;
    program.AddNewItem("P", nullptr);
    // The password "SEC" is padded with zeros to 8 bytes, BaseN follows high byte first as 0, 2,
    // and the closing zero ends the record.
    Bytes record = Bytes{'S', 'E', 'C', 0, 0, 0, 0, 0, 0, 2, 0};
    program.SetRecord(0, record.data(), int(record.size()));
    CEditBufferSink edit;
    // Two lines of the display text; the last ends in half a two-byte token.
    edit.m_text = CString("Filename:P\r\nA+B\r\n12") + CString("\xF7", 1);
    program.Read(&edit, 0);
    // The title line is dropped and the two code lines are joined without a separator. The plus
    // sign becomes the code 0x89, and the lone 0xF7 is discarded because its second byte is
    // absent. That leaves 10 + 5 + 1 = 16 bytes, the capacity the header must then announce.
    const Bytes expected = Bytes{'S', 'E', 'C', 0, 0, 0, 0, 0, 0, 2} + Bytes{'A', 0x89, 'B', '1', '2'} + Bytes{0};
    EXPECT_EQ(HexBytes(RecordBytes(&program, 0)), HexBytes(expected));
    EXPECT_EQ(HexBytes(ItemBytes(&program, 0)), HexBytes(ItemHeader(1, B("P"), 16)));
    EXPECT_EQ(ViewText(&program), "Filename:P\r\nA+B12");
}

TEST_F(Gen5Tables, EditedLinesAreTakenWholeHoweverLong)
{
    CKes5ProgramFile program;
    program.AddNewItem("P", nullptr);
    CEditBufferSink edit;
    // One line of 300 characters is more than a single byte can count. With the 10 bytes before
    // the code and the closing zero it must give 311.
    edit.m_text = CString("Filename:P\r\n") + CString(std::string(300, 'A'));
    program.Read(&edit, 0);
    EXPECT_EQ(RecordBytes(&program, 0).size(), 311u);
    EXPECT_EQ(program.GetDataLength(0, 0, 0), 311u);
}

// ---- settings records --------------------------------------------------------------------------

TEST_F(Gen5Tables, SettingsRecordsNameTheirCells)
{
    OwnedList list(Gen5ListOf({Cells(-2, B("RANGE"), {Cell("1"), Cell("5"), Cell("25", -1)}),
                               Cells(5, B("FACTOR"), {Cell("2"), Cell("3")}),
                               Cells(5, B("VWIN"), {Cell("1"), Cell("2")}),
                               Variable(B("A"), Cell("5")), Variable(B("B"), Cell("1", 0, false, true), Cell("1"))}));
    // The two variables gather in one object as two items, while range and factor are separate
    // children of the collection, in the order they came.
    ASSERT_EQ(Shape(list.get()), "CKes5DrawData[CKes5TableRange CKes5GraphFactor] CKes5ViewWindow CKes5VariableMemory");
    CKesmoObject* data = ObjectAt(list.get(), 0);
    EXPECT_EQ(ViewText(ObjectAt(data->GetChildList(), 0)), "Table Range:\r\nT-Start:1\r\nT-End:5\r\nT-Pitch:2.5\xBC-1\r\n");
    EXPECT_EQ(ViewText(ObjectAt(data->GetChildList(), 1)), "Graph Factor:\r\nXfact:2\r\nYfact:3\r\n");
    // A view window of two cells shows those two only.
    EXPECT_EQ(ViewText(ObjectAt(list.get(), 1)), "VWIN:\r\nXmin:1\r\nXmax:2\r\n");
    // An imaginary part of 1 is shown as the bare sign, "1+i", but the text file below writes the
    // digit: "1+1\{i}".
    EXPECT_EQ(ViewText(ObjectAt(list.get(), 2)), "Alpha Memory:\r\nA=5\r\nB=1+\xBD\r\n");
    ScratchFolder folder;
    const std::string text = SavedGen5Text(folder, list.get());
    EXPECT_NE(text.find("%Data Record\r\nT-Start 1\r\nT-End 5\r\nT-Pitch 2.5\\EE-1\r\n%End"), std::string::npos) << text;
    EXPECT_NE(text.find("%Data Record\r\nXmin 1\r\nXmax 2\r\n%End"), std::string::npos) << text;
    EXPECT_NE(text.find("Value : 1 1+1\\{i}\r\n"), std::string::npos) << text;
    OwnedList again(LoadGen5Text(folder, text));
    EXPECT_EQ(Shape(again.get()), Shape(list.get()));
}

TEST_F(Gen5Tables, CellLinesAreReadByPositionAndMissingOnesStayZero)
{
    // The labels A to E are not those of a view window, so the values can only be placed by line
    // order. The capacity of 99 is room for 11 cells of 9 bytes; five lines fill 45 and the other
    // 54 stay zero.
    const std::string text = "%Header Record\r\nFormat:MCS1\r\nType Number:5\r\nFile Name:VWIN\r\nOption Name:\r\n"
                             "Communication SW:0\r\nCapacity:99\r\nData Type:WD\r\n%Data Record\r\n"
                             "A 1\r\nB 2\r\nC 3\r\nD 4\r\nE 5\r\n%End\r\n";
    ScratchFolder folder;
    OwnedList list(LoadGen5Text(folder, text));
    ASSERT_EQ(Shape(list.get()), "CKes5ViewWindow");
    const Bytes record = RecordBytes(ObjectAt(list.get(), 0), 0);
    EXPECT_EQ(Bytes(record.begin(), record.begin() + 45), Cell("1") + Cell("2") + Cell("3") + Cell("4") + Cell("5"));
    EXPECT_EQ(Bytes(record.begin() + 45, record.end()), Bytes(54, 0));
}

}  // namespace gen5_classes_test
