// Conversion between generations 4 and 5: whole lists through the converter, compared as record
// files; what does not come back; the gathered range and recursion records; lists the converter
// refuses.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "calcsys/memory/McsAccHw517.h"
#include "data/convert/ConvPCLink.h"
#include "data/convert/Convert45Records.h"
#include "data/KesmoOlderObject.h"
#include "data/RecordDataFrame.h"
#include "data/TextDataFrame.h"
#include "data/convert/KESConverter.h"
#include "data/gen3/KesmoObject3.h"
#include "data/gen7/KesmoObject7.h"
#include "data/gen7/McsImageFiles.h"
#include "tests/data/gen5/Gen5Test.h"

namespace kesconverter_test {

using gen4data::BigEndian;
using gen4data::Filled;
using gen4data::Text4;
using gen4data::Value4;
using gen5data::Cell;
using gen5data::ItemHeader;

namespace {
// ---- generation-5 items in the form the rewriting reads --------------------------------------------

Bytes LittleEndian16(unsigned value)
{
    // The low byte comes first: 4,682 is 0x124A and becomes 0x4A 0x12. Anything above 65,535 would
    // lose its upper bits.
    return Bytes{BYTE(value), BYTE(value >> 8)};
}

Bytes Joined(const std::vector<Bytes>& parts)
{
    // No parts give no bytes, which the empty list and the empty matrix rely on.
    Bytes out;
    for (const Bytes& part : parts)
        out = out + part;
    return out;
}

older::Item Item5(int type, const Bytes& name, const Bytes& data, const Bytes& option = {})
{
    // The header length is taken from the data, so the two always agree. A test that needs a wrong
    // length has to build its header by hand.
    return {ItemHeader(type, name, unsigned(data.size()), option), {data}};
}

older::Item Matrix5(const Bytes& name, int rows, int columns, const std::vector<Bytes>& cells)
{
    // The cells start at byte 16, after the rows at byte 8 and the columns at byte 10. A 2 x 2
    // matrix is 16 + 4 * 9 = 52 bytes. Sizes and cells are not checked against each other, so the
    // caller must pass rows * columns cells.
    return Item5(6, name, Bytes(8, 0) + LittleEndian16(unsigned(rows)) + LittleEndian16(unsigned(columns)) +
                              Bytes(4, 0) + Joined(cells));
}

older::Item List5(const Bytes& name, const std::vector<Bytes>& cells, const Bytes& option = {})
{
    // The count at byte 8 is the number of cells passed, and the cells start at byte 14. A complex
    // list has two cells for each element, so this helper would count it double; such lists are
    // built by hand.
    return Item5(5, name, Bytes(8, 0) + LittleEndian16(unsigned(cells.size())) + Bytes(4, 0) + Joined(cells), option);
}

older::Item Function5(const Bytes& name, unsigned type, const Bytes& text)
{
    // The type word is stored low byte first: 0x0108 with the text X gives 08 01 00 02 58 00. The
    // third byte 0 means not selected and the fourth is colour 2, the state a function has after
    // coming back from generation 4, which does not keep other colours.
    return Item5(2, name, Bytes{BYTE(type), BYTE(type >> 8), 0, 2} + text + Bytes{0}, B("Y=Data"));
}

older::Item Setup5(int recursionType)
{
    // The recursion type sits in byte 5 of the header, and there is no data record. The tests read
    // it back from header[5].
    return {Filled(B("SET1") + Bytes{'0', BYTE(recursionType)} + B("Y=Data"), 38), {}};
}

older::Item Variable5(const Bytes& name, const Bytes& real, const Bytes& imag = Bytes(9, 0))
{
    // A variable always has two cells, 18 bytes. A real one has a zero imaginary cell.
    return Item5(0, name, real + imag, B("Variable"));
}

// Every kind that converts, with the recursion formulas of `recursionType` (none for -1).
std::vector<older::Item> EveryKind5(int recursionType)
{
    // The values cover negative numbers, positive and negative exponents and a complex variable.
    // The matrix and the lists are real, because complex ones do not convert to generation 4. A
    // list in a file carries the number twice, in "2LIST3" and in "FILE02".
    std::vector<older::Item> items = {
        Variable5(B("A"), Cell("345", 2)),
        Variable5(B("B"), Cell("15", 0, true, true), Cell("2", -1)),
        Matrix5(B("MAT_A"), 2, 2, {Cell("1"), Cell("25", 0, true), Cell("3", 4), Cell("4", -3)}),
        List5(B("1LIST1"), {Cell("7"), Cell("5", -1, true)}),
        List5(B("2LIST3"), {Cell("125"), Cell("9")}, B("FILE02")),
        Item5(1, B("PROG"), B("PW") + Bytes(6, 0) + Bytes{1, 0} + Bytes{'A', 0xF9, 0x1B, '3', 0x7F, 0xA5, 0x89, 'B', 0}),
        Item5(4, B("FMEM") + Bytes{2}, Bytes{'X', 0x89, '1', 0}),
        Function5(B("1"), 0x0108, B("X")),
        Function5(B("2"), 0x0188, B("2X")),
        Function5(B("3"), 0x0198, B("3X")),
        Function5(B("4"), 0x01A8, B("4X")),
        Function5(B("5"), 0x01B8, B("5X")),
        Function5(B("6"), 0x0209, B("Y")),
        Function5(B("7"), 0x0409, B("T")),
        Function5(B("8"), 0x040A, B("T")),
        Item5(0xFE, B("RANGE"), Cell("1") + Cell("5") + Cell("25", -1), B("Y=Data")),
    };
    std::vector<Bytes> recursionCells(14, Bytes(9, 0));
    // Ten of the 14 cells have a generation-4 item. Cells 4, 7, 10 and 13 have none and stay zero,
    // since a value there could not survive the way through generation 4.
    const int withSource[] = {0, 1, 2, 3, 5, 6, 8, 9, 11, 12};
    for (int k = 0; k < 10; ++k)
        recursionCells[std::size_t(withSource[k])] = Cell(std::string(1, char('1' + k)));
    items.push_back(Item5(0xFE, B("RECRG"), Joined(recursionCells), B("Y=Data")));
    // The formulas and the setup record are added together: a formula without the setup that gives
    // its recursion type is left out of a conversion to generation 4.
    if (recursionType >= 0) {
        items.push_back(Function5(B("AN"), 0x0904, B("A")));
        items.push_back(Function5(B("BN"), 0x0904, B("B")));
        items.push_back(Setup5(recursionType));
    }
    return items;
}

// ---- lists and files ---------------------------------------------------------------------------------

class KESConverterTest : public Gen5Test {
protected:
    CObList* Gen5List(const std::vector<older::Item>& items) { return LoadGen5Records(folder, items); }
    CObList* Gen4List(const std::vector<older::Item>& items)
    {
        // The same file name is used on every call. That is fine because the list is loaded before
        // the function returns.
        const CString path = folder.File("in4.kes");
        WriteBytesTo(path.str(), older::Records(items, older::EndRecord4()));
        return LoadRecordFile(path);
    }
    Bytes Gen4File(CObList* list)
    {
        const CString path = folder.File("out4.kes");
        // The comparison is made on saved files, so headers, data and the order of items all
        // count. The bytes are returned as a copy, so an earlier result stays valid when out4.kes
        // is overwritten.
        EXPECT_EQ(SaveRecordFile(path, list), 1);
        return ReadBytes(path.str());
    }
    Bytes Gen5File(CObList* list)
    {
        const CString path = folder.File("out5.kes");
        // Generation 5 has its own save function; the file is otherwise handled as in Gen4File.
        EXPECT_EQ(SaveGen5RecordFile(path, list), 1);
        return ReadBytes(path.str());
    }

    ScratchFolder folder;
};

CObList* Convert(CObList* list, int target)
{
    // The returned list outlives this converter and goes into an OwnedList in the tests. The
    // target -1 picks the other one of generations 4 and 5, and a conversion that fails gives
    // null.
    KESConverter converter;
    converter.SpecifyObList(list);
    return converter.GetConvertedList(target);
}

// The list written into the main-memory image, saved as a main-memory file, and that file read back
// as generation-5 objects.
CObList* ThroughImageTo5(CObList* list, const CString& path)
{
    KESConverter converter;
    converter.SpecifyObList(list);
    CMcsAccHw517* image = converter.GetConvertedImage();
    // Any flag counts as a failure here, so a list that loses something on the way into the image
    // never reaches the comparison.
    if (!image || converter.GetConvertInfo() != 0 || image->McsExport(path.GetString(), 0) != 0)
        return nullptr;
    // The image is cleared before loading so that the objects must come from the file.
    image->Initialize();
    OwnedList loaded(LoadKesmoMcsFile(path.GetString(), nullptr));
    // The loaded objects are of generation 7, so target 5 is named outright; -1 would give null
    // for them.
    CObList* back = loaded.get() ? Convert(loaded.get(), 5) : nullptr;
    // The shared image is reset once the new list is built, so nothing carries over into the next
    // conversion.
    CKesmoObject7::McsImageAccess()->Initialize();
    return back;
}

// Every item of the list and its collections' children, in order.
std::vector<older::Item> AllItems(CObList* list)
{
    std::vector<older::Item> items;
    // A null list gives no items, so a failed conversion shows up as a wrong count and not as a
    // crash.
    if (!list)
        return items;
    for (POSITION p = list->GetHeadPosition(); p;) {
        auto* object = static_cast<CKesmoObject*>(list->GetNext(p));
        // An object with children adds only its children's items, in their order. An object
        // without children, or with an empty child list, adds its own items.
        if (object->GetChildList() && object->GetChildCount() != 0) {
            for (older::Item& item : AllItems(object->GetChildList()))
                items.push_back(item);
        } else {
            for (older::Item& item : ItemsOf(object))
                items.push_back(item);
        }
    }
    return items;
}

// The item whose header has `bytes` at `offset`.
const older::Item* Find(const std::vector<older::Item>& items, int offset, const Bytes& bytes)
{
    // The first match is returned as a pointer into `items`, so the vector must outlive it. The
    // match is on a prefix: at offset 10, the name field, "A" would also find "AN". Short names
    // are therefore searched with the 0xFF filler behind them.
    for (const older::Item& item : items) {
        // The length is checked first so that std::equal cannot read past the end of a short
        // header.
        if (item.header.size() >= offset + bytes.size() &&
            std::equal(bytes.begin(), bytes.end(), item.header.begin() + offset))
            return &item;
    }
    return nullptr;
}
} // namespace

// ---- round trips ---------------------------------------------------------------------------------------

TEST_F(KESConverterTest, EveryKindGoesFourFiveFourAndFiveFourFiveUnchanged)
{
    // Each recursion type from 0 to 4 is stored in the names and options of the generation-4
    // formulas, so each one has to make the round trip.
    for (int recursionType = 0; recursionType <= 4; ++recursionType) {
        SCOPED_TRACE(recursionType);
        OwnedList source(Gen5List(EveryKind5(recursionType)));
        ASSERT_NE(source.get(), nullptr);
        // The generation-4 list in the form the conversion from generation 5 writes.
        OwnedList list4(Convert(source.get(), 4));
        ASSERT_NE(list4.get(), nullptr);
        // 2 variables, a matrix, 2 lists, a program, a function memory, 8 functions, 3 table
        // ranges, 10 recursion ranges, 2 recursion formulas.
        const std::vector<older::Item> items4 = AllItems(list4.get());
        // The sum is 2 + 1 + 2 + 1 + 1 + 8 + 3 + 10 + 2 = 30. The single range record becomes 3
        // items and the recursion record 10, while the setup record becomes none.
        EXPECT_EQ(items4.size(), 30u);
        const Bytes file4 = Gen4File(list4.get());
        // Every item converts (the recursion formulas beside their setup): none is named as left out.
        EXPECT_EQ(KESConverter::ItemsLeftOut(source.get(), 4), std::vector<CString>());
        EXPECT_EQ(KESConverter::ItemsLeftOut(list4.get(), 5), std::vector<CString>());

        OwnedList list5(Convert(list4.get(), 5));
        ASSERT_NE(list5.get(), nullptr);
        const Bytes file5 = Gen5File(list5.get());
        OwnedList back4(Convert(list5.get(), -1));
        ASSERT_NE(back4.get(), nullptr);
        // The first converted lists are the references, not the source: a first conversion may
        // bring records into another form, and from then on nothing may change any more.
        EXPECT_EQ(Gen4File(back4.get()), file4);

        OwnedList back5(Convert(back4.get(), -1));
        ASSERT_NE(back5.get(), nullptr);
        EXPECT_EQ(Gen5File(back5.get()), file5);
    }
}

TEST_F(KESConverterTest, GenerationFiveComesBackFromTheImageByteForByte)
{
    for (int recursionType = 0; recursionType <= 4; ++recursionType) {
        SCOPED_TRACE(recursionType);
        OwnedList source(Gen5List(EveryKind5(recursionType)));
        ASSERT_NE(source.get(), nullptr);
        // The list in the form the image gives it, then once more through the image.
        OwnedList once(ThroughImageTo5(source.get(), folder.File("once.g1r")));
        ASSERT_NE(once.get(), nullptr);
        OwnedList twice(ThroughImageTo5(once.get(), folder.File("twice.g1r")));
        ASSERT_NE(twice.get(), nullptr);
        EXPECT_EQ(Gen5File(twice.get()), Gen5File(once.get()));

        // What the image changes by design.
        const std::vector<older::Item> before = AllItems(source.get());
        const std::vector<older::Item> after = AllItems(once.get());
        // Byte 9 of a generation-5 header is the item type, and 0 is a variable. The setup record
        // has a letter of "Y=Data" there, so it is not counted.
        auto variables = [](const std::vector<older::Item>& items) {
            int n = 0;
            for (const older::Item& item : items)
                n += item.header.size() > 9 && item.header[9] == 0 ? 1 : 0;
            return n;
        };
        const older::Item* program = Find(after, 10, B("PROG"));
        const older::Item* a = Find(after, 10, Bytes{'A', 0xFF});
        const older::Item* a0 = Find(before, 10, Bytes{'A', 0xFF});
        const older::Item* setup = Find(after, 0, B("SET1"));
        ASSERT_NE(program, nullptr);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(a0, nullptr);
        ASSERT_NE(setup, nullptr);
        // The source has only the letters A and B and a program with the password PW, so the first
        // two rows show real changes. The other three show what must stay as it was.
        const struct {
            const char* what;
            bool holds;
        } changes[] = {
            {"two letters become all 28 letters", variables(before) == 2 && variables(after) == 28},
            {"the password is dropped", Bytes(program->records.at(0).begin(), program->records[0].begin() + 8) ==
                                            Bytes(8, 0)},
            {"the base-n mark stays", program->records[0][8] == 1},
            {"a letter's value stays", a->records.at(0) == a0->records.at(0)},
            {"the recursion type stays", setup->header[5] == recursionType},
        };
        for (const auto& c : changes)
            EXPECT_TRUE(c.holds) << c.what;
    }
}

TEST_F(KESConverterTest, RecordsAreRewrittenFieldByField)
{
    OwnedList source(Gen5List(EveryKind5(4)));
    OwnedList list4(Convert(source.get(), 4));
    const std::vector<older::Item> items = AllItems(list4.get());

    // The cell 345 becomes 0x03 0x45 0x00 ... with the sign byte 0x01 and the exponent byte 0x02.
    const older::Item* a = Find(items, 10, Bytes{'A', 0xFF});
    ASSERT_NE(a, nullptr);
    // The header is 18 + 8 + 2 + 20 = 48 bytes: the name at byte 10, the group at byte 18, then R
    // for real and the value length 10, with 0xFF to the end.
    EXPECT_EQ(a->header, (Filled(B("VAL") + Bytes{0} + B("VM") + Bytes{0, 1, 0, 1, 'A'}, 18) +
                          Filled(B("Variable"), 8) + Bytes{'R', 10} + Bytes(20, 0xFF)));
    // The record starts with row 1 and column 1, two bytes each and high byte first. The 10-byte
    // value follows, with its sign at index 12 and its exponent at index 13.
    EXPECT_EQ(a->records.at(0), (Bytes{0, 1, 0, 1, 0x03, 0x45, 0, 0, 0, 0, 0, 0, 0x01, 0x02}));
    // A complex variable: both values with bit 7 of their sign byte.
    const older::Item* b = Find(items, 10, Bytes{'B', 0xFF});
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->header[26], 'C');
    // Four bytes of position and two values of 10 bytes make 24. The sign bytes are therefore at 4
    // + 8 = 12 and 14 + 8 = 22.
    ASSERT_EQ(b->records.at(0).size(), 24u);
    EXPECT_EQ(b->records[0][12], 0xD1); // negative, exponent 0 (stored 100), bit 7
    EXPECT_EQ(b->records[0][22], 0x80); // 2E-1: exponent 99
    // Program: password, base-n, the token 0xF9 0x1B '3' back to 0x16, 0x7F 0xA5 swapped.
    const older::Item* program = Find(items, 10, B("PROG"));
    ASSERT_NE(program, nullptr);
    // The password fills bytes 26 to 33. Its zero filling from generation 5 turns into 0xFF, and
    // the base-n mark becomes the letters BN.
    EXPECT_EQ(Bytes(program->header.begin() + 26, program->header.begin() + 36),
              (Bytes{'P', 'W', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'B', 'N'}));
    // The password and the mark have moved into the header, so the data is the text alone, and its
    // end changes from 0 to 0xFF.
    EXPECT_EQ(program->records.at(0), (Bytes{'A', 0x16, 0x7F, 0xA6, 0x89, 'B', 0xFF}));
    // Function memory 2 in the function-memory group.
    const older::Item* fmem = Find(items, 10, B("f2"));
    ASSERT_NE(fmem, nullptr);
    EXPECT_EQ(Bytes(fmem->header.begin() + 18, fmem->header.begin() + 23), (Bytes{'F', 0x99, 'M', 'e', 'm'}));
    // The five Y= marks, X=, parametric and polar.
    const std::pair<Bytes, Bytes> functions[] = {
        {B("Y1"), Bytes{'='}}, {B("Y2"), Bytes{'<'}}, {B("Y3"), Bytes{'>'}}, {B("Y4"), Bytes{0x10}},
        {B("Y5"), Bytes{0x12}}, {B("X6"), Bytes{'='}}, {B("f7"), Bytes{'='}}, {B("r8"), Bytes{'='}},
    };
    for (const auto& [name, mark] : functions) {
        const older::Item* function = Find(items, 10, name + Bytes{0xFF});
        ASSERT_NE(function, nullptr) << name.size();
        EXPECT_EQ(function->header[17], mark[0]);
        // The three option entries take 6 bytes each, 18 in all. Every function gets the same
        // ones, with BL and NS in each entry.
        EXPECT_EQ(Bytes(function->header.begin() + 26, function->header.begin() + 44), B("GRBLNSDYBLNSGTBLNS"));
    }
}

// ---- what the generations do not share ---------------------------------------------------------------

TEST_F(KESConverterTest, WhatDoesNotComeBack)
{
    struct Case {
        const char* what;
        int generation;
        std::vector<older::Item> items;
        int expectedItems; // after the conversion; the first item always converts
        std::vector<CString> leftOut = {}; // as ItemsLeftOut names them beforehand
    };
    // The anchor is an item that always converts. It keeps the result from being empty, so a count
    // of 1 means that exactly the other items were left out.
    const older::Item anchor5 = Variable5(B("Z"), Cell("1"));
    const older::Item anchor4 = Value4("VM", B("Z"), gen4data::Real10("1"));
    // In generation 4 an element takes 14 bytes, 4 for its position and 10 for its value. So 4,681
    // elements are 65,534 bytes, the last size below the cap of 65,535; one more would make
    // 65,548.
    std::vector<Bytes> bigMatrix(4682, Cell("1"));
    std::vector<Bytes> largestMatrix(4681, Cell("1"));
    // The program cases sit on both sides of the same cap. In generation 4 the text and its end
    // count: 65,534 + 1 fits and 65,535 + 1 does not. In generation 5 each token 0x14 grows to
    // three bytes and 11 more are added: 21,841 * 3 + 11 = 65,534 fits, 21,842 * 3 + 11 = 65,537
    // does not.
    const Case cases[] = {
        {"generation-5 lists 7 to 20", 5,
         {anchor5, List5(B("1LIST7"), {Cell("1")}), List5(B("1LIST12"), {Cell("1")}), List5(B("1LIST20"), {Cell("1")})},
         1,
         {"List 'List 7'", "List 'List 12'", "List 'List 20'"}},
        {"lists 1 to 6 convert", 5, {anchor5, List5(B("1LIST1"), {Cell("1")}), List5(B("1LIST6"), {Cell("1")})}, 3},
        {"a complex generation-5 list", 5,
         {anchor5, Item5(5, B("1LIST2"), Bytes(8, 0) + LittleEndian16(1) + Bytes(4, 0) + Cell("1", 0, false, true) + Cell("2"))},
         1,
         {"List 'List 2'"}},
        {"a complex generation-5 matrix", 5,
         {anchor5, Item5(6, B("MAT_B"), Bytes(8, 0) + LittleEndian16(1) + LittleEndian16(1) + Bytes(4, 0) +
                                             Cell("1", 0, false, true) + Cell("2"))},
         1,
         {"Matrix 'MAT_B'"}},
        {"a complex generation-4 matrix and list", 4,
         {anchor4,
          {gen4data::ValueHeader("MT", 1, 1, B("Mat A"), {}, 0, {}, 'C'),
           {gen4data::ValueRecord(1, 1, gen4data::Real10("1") + gen4data::Real10("2"))}},
          {gen4data::ValueHeader("LT", 1, 1, B("List 1"), {}, 0, {}, 'C'),
           {gen4data::ValueRecord(1, 1, gen4data::Real10("1") + gen4data::Real10("2"))}}},
         1,
         {"Matrix 'Mat A'", "List 'List 1'"}},
        {"recursion formulas without a setup record", 5, {anchor5, Function5(B("AN"), 0x0904, B("A"))}, 1,
         {"Recursion Function 'AN'"}},
        // The setup record goes into the formula's header: it gives no item of its own.
        {"a recursion formula beside its setup record", 5, {anchor5, Function5(B("BN"), 0x0904, B("B")), Setup5(2)}, 2},
        {"a generation-5 program past the item cap", 5,
         {anchor5, Item5(1, B("BIG"), Bytes(10, 0) + Bytes(65535, 'A') + Bytes{0})}, 1,
         {"Program 'BIG'"}},
        {"a generation-5 program at the item cap", 5,
         {anchor5, Item5(1, B("BIG"), Bytes(10, 0) + Bytes(65534, 'A') + Bytes{0})}, 2},
        {"a matrix over 4,681 elements", 5, {anchor5, Matrix5(B("MAT_C"), 4682, 1, bigMatrix)}, 1,
         {"Matrix 'MAT_C'"}},
        {"a matrix of 4,681 elements", 5, {anchor5, Matrix5(B("MAT_C"), 4681, 1, largestMatrix)}, 2},
        {"the generation-5 answer matrix", 5, {anchor5, Matrix5(B("MAT_ANS"), 1, 1, {Cell("1")})}, 1,
         {"Matrix 'MAT_ANS'"}},
        {"a program whose tokens grow past the item cap", 4,
         {anchor4, Text4("TXT", "PG", B("BIG"), Bytes(21842, 0x14), {}, Filled({}, 8) + B("NL"))},
         1,
         {"Program 'BIG'"}},
        {"a program whose tokens grow to the item cap", 4,
         {anchor4, Text4("TXT", "PG", B("BIG"), Bytes(21841, 0x14), {}, Filled({}, 8) + B("NL"))}, 2},
        {"the generation-4 answer matrix", 4,
         {anchor4,
          {gen4data::ValueHeader("MT", 1, 1, B("Mat ANS")), {gen4data::ValueRecord(1, 1, gen4data::Real10("1"))}}},
         1,
         {"Matrix 'Mat ANS'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OwnedList source(c.generation == 4 ? Gen4List(c.items) : Gen5List(c.items));
        ASSERT_NE(source.get(), nullptr);
        // All fixture items must have been loaded. Otherwise an item lost in loading would look
        // like one the conversion left out.
        ASSERT_EQ(AllItems(source.get()).size(), c.items.size());
        OwnedList converted(Convert(source.get(), -1));
        ASSERT_NE(converted.get(), nullptr);
        EXPECT_EQ(int(AllItems(converted.get()).size()), c.expectedItems);
        // Each item the conversion leaves out is named beforehand, and no other.
        const int target = c.generation == 4 ? 5 : 4;
        // The whole vector is compared, so the order and the wording of the names count as well as
        // their number. The target is given as a number here because the call is made on its own,
        // without a converter.
        EXPECT_EQ(KESConverter::ItemsLeftOut(source.get(), target), c.leftOut);
    }
}

TEST_F(KESConverterTest, TokensColoursAndShortValuesComeBackChanged)
{
    OwnedList source(Gen4List({
        Text4("TXT", "PG", B("P"), Bytes{0x7F, 0x6C, 0x16, 0xF7, 0xB3, 0xF7, 0xBA}, {}, Filled({}, 8) + B("NL")),
        Text4("FNC", "GF", B("Y1"), B("X"), B("Y=Data"), B("GRORSLDYGNSLGTBLNS")),
        Value4("VM", B("A"), Bytes{0x31, 0x45, 0, 0, 0, 0, 0, 0x02}), // 345 in the 8-byte layout
    }));
    ASSERT_NE(source.get(), nullptr);
    ASSERT_EQ(AllItems(source.get()).size(), 3u);
    OwnedList list5(Convert(source.get(), 5));
    ASSERT_NE(list5.get(), nullptr);
    const std::vector<older::Item> items5 = AllItems(list5.get());
    const older::Item* program5 = Find(items5, 10, B("P"));
    ASSERT_NE(program5, nullptr);
    // The tokens expand one by one after ten zero bytes for password and mark: 7F 6C to 7F 51 '3',
    // 16 to F9 1B '3', F7 B3 to F9 1D '2' and F7 BA to F9 1C '3'.
    EXPECT_EQ(program5->records.at(0),
              (Bytes(10, 0) + Bytes{0x7F, 0x51, '3', 0xF9, 0x1B, '3', 0xF9, 0x1D, '2', 0xF9, 0x1C, '3', 0}));

    OwnedList back(Convert(list5.get(), 4));
    ASSERT_NE(back.get(), nullptr);
    const std::vector<older::Item> items = AllItems(back.get());
    // 0x7F 0x6C stays 0x7F 0x51 '3'; the other expanded tokens come back.
    const older::Item* program = Find(items, 10, B("P"));
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->records.at(0), (Bytes{0x7F, 0x51, '3', 0x16, 0xF7, 0xB3, 0xF7, 0xBA, 0xFF}));
    // Colours and selections fall back to blue and not selected.
    const older::Item* function = Find(items, 10, B("Y1"));
    ASSERT_NE(function, nullptr);
    // The source had OR and GN with SL in its first two entries. Generation 5 does not bring them
    // back, so all three entries end up as BL and NS.
    EXPECT_EQ(Bytes(function->header.begin() + 26, function->header.begin() + 44), B("GRBLNSDYBLNSGTBLNS"));
    // An 8-byte value comes back as a 10-byte one.
    const older::Item* a = Find(items, 10, Bytes{'A', 0xFF});
    ASSERT_NE(a, nullptr);
    // Byte 27 of the header is the value length, which was 8 in the source. The data grows with it
    // from 4 + 8 to 4 + 10 bytes.
    EXPECT_EQ(a->header[27], 10);
    EXPECT_EQ(a->records.at(0), (Bytes{0, 1, 0, 1, 0x03, 0x45, 0, 0, 0, 0, 0, 0, 0x01, 0x02}));
}

// ---- gathered records ----------------------------------------------------------------------------------

TEST_F(KESConverterTest, ListsOfAFileKeepTheFileInTheirName)
{
    // Both lists are List 3, so only the file tells them apart. If it were dropped from the name,
    // one would replace the other or be found in its place.
    OwnedList source(Gen4List({
        {gen4data::ValueHeader("LT", 1, 1, B("List 3"), B("File 2")), {gen4data::ValueRecord(1, 1, gen4data::Real10("1"))}},
        {gen4data::ValueHeader("LT", 1, 1, B("List 3")), {gen4data::ValueRecord(1, 1, gen4data::Real10("2"))}},
    }));
    ASSERT_NE(source.get(), nullptr);
    OwnedList list5(Convert(source.get(), 5));
    ASSERT_NE(list5.get(), nullptr);
    const std::vector<older::Item> items = AllItems(list5.get());
    const older::Item* filed = Find(items, 10, B("2LIST3"));
    ASSERT_NE(filed, nullptr);
    EXPECT_EQ(Bytes(filed->header.begin() + 18, filed->header.begin() + 26), Filled(B("FILE02"), 8));
    const older::Item* plain = Find(items, 10, B("1LIST3"));
    ASSERT_NE(plain, nullptr);
    // A list without a file still gets the prefix 1, but its group field is only filler. This is
    // what separates it from a list of File 1.
    EXPECT_EQ(plain->header[18], 0xFF);
    OwnedList back(Convert(list5.get(), 4));
    ASSERT_NE(back.get(), nullptr);
    const std::vector<older::Item> backItems = AllItems(back.get());
    const older::Item* group = Find(backItems, 18, B("File 2"));
    ASSERT_NE(group, nullptr);
    // The name "List 3" starts at byte 10, so its number is at byte 15.
    EXPECT_EQ(group->header[15], '3');
}

TEST_F(KESConverterTest, ThreeTableRangesBecomeOneRangeAndComeBackAsThree)
{
    // The three range items come out of order and with a program between them. The converter must
    // gather them by name and not by position.
    OwnedList source(Gen4List({
        Value4("TR", B("F End"), gen4data::Real10("5"), B("Y=Data")),
        Text4("TXT", "PG", B("P"), B("1")),
        Value4("TR", B("F Start"), gen4data::Real10("1"), B("Y=Data")),
        Value4("TR", B("F pitch"), gen4data::Real10("25", -1), B("Y=Data")),
        Value4("VM", B("A"), gen4data::Real10("3")),
    }));
    ASSERT_NE(source.get(), nullptr);
    OwnedList list5(Convert(source.get(), 5));
    ASSERT_NE(list5.get(), nullptr);
    const std::vector<older::Item> items5 = AllItems(list5.get());
    // The consumed range headers do not hide the items between and after them.
    EXPECT_EQ(items5.size(), 3u);
    const older::Item* range = Find(items5, 10, B("RANGE"));
    ASSERT_NE(range, nullptr);
    // The cells are in the fixed order start, end, pitch, although the end came first in the
    // source. The pitch 25 with exponent -1 is 0.25.
    EXPECT_EQ(range->records.at(0), Cell("1") + Cell("5") + Cell("25", -1));
    EXPECT_NE(Find(items5, 10, Bytes{'P', 0xFF}), nullptr);
    EXPECT_NE(Find(items5, 10, Bytes{'A', 0xFF}), nullptr);

    OwnedList back(Convert(list5.get(), 4));
    ASSERT_NE(back.get(), nullptr);
    const std::vector<older::Item> items = AllItems(back.get());
    const char* names[] = {"F Start", "F End", "F pitch"};
    const Bytes values[] = {gen4data::Real10("1"), gen4data::Real10("5"), gen4data::Real10("25", -1)};
    for (int k = 0; k < 3; ++k) {
        // The name is filled to the full 8 bytes, so the whole name field is compared and not just
        // its beginning.
        const older::Item* item = Find(items, 10, Filled(B(names[k]), 8));
        ASSERT_NE(item, nullptr) << names[k];
        // Bytes 4 and 5 hold the kind code, TR for a table range.
        EXPECT_EQ(item->header[4], 'T');
        EXPECT_EQ(item->records.at(0), gen4data::ValueRecord(1, 1, values[k]));
    }
}

TEST_F(KESConverterTest, RecursionFormulaNamesCarryTheRecursionType)
{
    // an+2 with a1: type 4.
    const Bytes name = Bytes{'a', 'n', 0x89, '2'};
    OwnedList source(Gen4List({
        Text4("FNC", "RF", name, B("A"), B("Y=Data"), B("RTBLNSa1")),
        Text4("FNC", "RF", Bytes{'b', 'n', 0x89, '2'}, B("B"), B("Y=Data"), B("RTBLNSa1")),
    }));
    ASSERT_NE(source.get(), nullptr);
    OwnedList list5(Convert(source.get(), 5));
    ASSERT_NE(list5.get(), nullptr);
    const std::vector<older::Item> items5 = AllItems(list5.get());
    const older::Item* setup = Find(items5, 0, B("SET1"));
    ASSERT_NE(setup, nullptr);
    // The two formulas share one setup record, and its byte 5 takes the type found in their names.
    EXPECT_EQ(setup->header[5], 4);
    const older::Item* an = Find(items5, 10, B("AN"));
    ASSERT_NE(an, nullptr);
    // The data is the type word 0x0904 with the low byte first, 0 for NS, 2 for BL, then the text
    // and its zero.
    EXPECT_EQ(an->records.at(0), (Bytes{0x04, 0x09, 0x00, 0x02, 'A', 0}));

    OwnedList back(Convert(list5.get(), 4));
    ASSERT_NE(back.get(), nullptr);
    const std::vector<older::Item> backItems = AllItems(back.get());
    const older::Item* formula = Find(backItems, 10, name);
    ASSERT_NE(formula, nullptr);
    // The name and the ending a1 are both rebuilt from the type in the setup record, since the
    // generation-5 name AN has neither.
    EXPECT_EQ(Bytes(formula->header.begin() + 26, formula->header.begin() + 34), B("RTBLNSa1"));
}

// ---- refusals ----------------------------------------------------------------------------------------

TEST_F(KESConverterTest, ListsThatDoNotConvert)
{
    OwnedList list4(Gen4List({Value4("VM", B("A"), gen4data::Real10("1"))}));
    OwnedList list5(Gen5List({Variable5(B("A"), Cell("1"))}));
    ASSERT_NE(list4.get(), nullptr);
    ASSERT_NE(list5.get(), nullptr);

    // A list mixing generations: the first object decides, the other one fails the conversion.
    OwnedList mixed(ClonesOf({ObjectAt(list4.get(), 0), ObjectAt(list5.get(), 0)}));
    // A foreign object makes the list conversion fail as a whole. The way into the image is
    // different: there such an object is skipped.
    EXPECT_EQ(Convert(mixed.get(), 5), nullptr);
    OwnedList mixed5(ClonesOf({ObjectAt(list5.get(), 0), ObjectAt(list4.get(), 0)}));
    EXPECT_EQ(Convert(mixed5.get(), 4), nullptr);

    // The same generation, generation 3, generation 7 and nothing at all give null.
    EXPECT_EQ(Convert(list4.get(), 4), nullptr);
    EXPECT_EQ(Convert(list5.get(), 5), nullptr);
    EXPECT_EQ(Convert(list4.get(), 7), nullptr);
    EXPECT_EQ(Convert(list4.get(), 3), nullptr);
    CObList empty;
    EXPECT_EQ(Convert(&empty, -1), nullptr);
    EXPECT_EQ(Convert(nullptr, -1), nullptr);
    OwnedList gen3(ListOf({new CKesmoObject3}));
    KESConverter converter;
    converter.SpecifyObList(gen3.get());
    // A source generation of 0 means that no list was taken, which is why the conversion gives
    // null.
    EXPECT_EQ(converter.GetSourceGeneration(), 0);
    EXPECT_EQ(converter.GetConvertedList(-1), nullptr);
    // A later list of generation 3 leaves the specified one in place.
    converter.SpecifyObList(list4.get());
    converter.SpecifyObList(gen3.get());
    // A list that is not accepted changes nothing: the converter still holds the earlier one,
    // which must stay alive as long as it may be used.
    EXPECT_EQ(converter.GetSourceList(), list4.get());
    EXPECT_EQ(converter.GetConvertInfo(), 0);
}

TEST(Convert45RecordsTest, RecordsThatDoNotMeetTheirConditionAreLeftOut)
{
    conv45::RecordPair out;
    // A value length other than 8 or 10.
    const Bytes header9 = gen4data::ValueHeader("VM", 1, 1, B("A"), {}, 0, {}, 'R', 9);
    const Bytes data9 = Bytes{0, 1, 0, 1} + Bytes(9, 0x11);
    EXPECT_EQ(conv45::Variable4To5Record(header9.data(), data9.data(), int(data9.size()), out), 0);
    // A data record that the transmitter left short stays out of the target tape.
    Conv4PCLink source;
    Conv5PCLink target;
    const Bytes header = gen4data::ValueHeader("VM", 1, 1, B("A"));
    ASSERT_EQ(source.WriteHeaderRecord(header.data(), 48), 1);
    // Five bytes are only the position and one byte of the value, where a 10-byte value needs 14.
    ASSERT_EQ(source.WriteDataRecord(Bytes{0, 1, 0, 1, 3}.data(), 5, 1), 1);
    // The conversion still reports 1: a short value record is dropped alone and the target just
    // has no tape. The wrong range record below stops everything instead.
    EXPECT_EQ(conv45::Convert4To5Format(source, target), 1);
    EXPECT_EQ(target.TapeCount(), 0);
    // A range record of the wrong length fails the whole conversion.
    Conv5PCLink source5;
    Conv4PCLink target4;
    // A table range has three cells, 27 bytes. Here header and data agree on 18, which is two
    // cells.
    const Bytes range = ItemHeader(0xFE, B("RANGE"), 18, B("Y=Data"));
    ASSERT_EQ(source5.WriteHeaderRecord(range.data(), 38), 1);
    ASSERT_EQ(source5.WriteDataRecord(Bytes(18, 0).data(), 18, 3), 1);
    EXPECT_EQ(conv45::Convert5To4Format(source5, target4), 0);
}

TEST(Convert45RecordsTest, GenerationFourRecordsBecomeTheseGenerationFiveRecords)
{
    // Bit 7 of byte 8, the sign byte of a 10-byte value, marks a part of a complex value. The
    // lambda works on a copy.
    auto complexPart = [](Bytes value) {
        value[8] |= 0x80;
        return value;
    };
    using Rewriter = int (*)(const BYTE*, const BYTE*, int, conv45::RecordPair&);
    struct Case {
        const char* what;
        Rewriter rewrite;
        older::Item source;
        older::Item expected;
    };
    // Generation 4 puts a position in front of each element; generation 5 stores the sizes once
    // and then only the cells. The function number may have two digits: r12 becomes the name 12
    // with the polar type 0x040A.
    const Case cases[] = {
        {"a matrix", conv45::Matrix4To5Record,
         {gen4data::ValueHeader("MT", 1, 2, B("Mat B")),
          {gen4data::ValueRecord(1, 1, gen4data::Real10("1")) + gen4data::ValueRecord(1, 2, gen4data::Real10("25", 3, true))}},
         Item5(6, B("MAT_B"), Bytes(8, 0) + LittleEndian16(1) + LittleEndian16(2) + Bytes(4, 0) + Cell("1") + Cell("25", 3, true))},
        {"list 3 of file 2", conv45::List4To5Record,
         {gen4data::ValueHeader("LT", 1, 1, B("List 3"), B("File 2")), {gen4data::ValueRecord(1, 1, gen4data::Real10("7"))}},
         Item5(5, B("2LIST3"), Bytes(8, 0) + LittleEndian16(1) + Bytes(4, 0) + Cell("7"), B("FILE02"))},
        {"a complex variable", conv45::Variable4To5Record,
         {gen4data::ValueHeader("VM", 1, 1, B("C"), B("Variable"), 0, {}, 'C'),
          {Bytes{0, 1, 0, 1} + complexPart(gen4data::Real10("15")) + complexPart(gen4data::Real10("2", -2, true))}},
         Item5(0, B("C"), Cell("15", 0, false, true) + Cell("2", -2, true), B("Variable"))},
        {"a program with password and base-n", conv45::Program4To5Record,
         Text4("TXT", "PG", B("P1"), Bytes{0x7F, 0xA6, 0x15, 'X'}, {}, B("AB") + Bytes(6, 0xFF) + B("BN")),
         Item5(1, B("P1"), B("AB") + Bytes(6, 0) + Bytes{1, 0} + Bytes{0x7F, 0xA5, 0xF9, 0x1B, '2', 'X', 0})},
        {"function memory 3", conv45::FMem4To5Record, Text4("TXT", "FM", B("f3"), Bytes{'X', 0x7F, 0xA5}),
         Item5(4, B("FMEM") + Bytes{3}, Bytes{'X', 0x7F, 0xA6, 0})},
        {"Y3 with the mark <", conv45::GraphFunction4To5Record,
         Text4("FNC", "GF", Filled(B("Y3"), 7) + Bytes{'<'}, B("X"), B("Y=Data"), B("GRBLNSDYBLNSGTBLNS")),
         Item5(2, B("3"), Bytes{0x88, 0x01, 0x00, 0x02, 'X', 0}, B("Y=Data"))},
        {"a polar function", conv45::GraphFunction4To5Record,
         Text4("FNC", "GF", Filled(B("r12"), 7) + Bytes{'='}, B("T"), B("Y=Data")),
         Item5(2, B("12"), Bytes{0x0A, 0x04, 0x00, 0x02, 'T', 0}, B("Y=Data"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        conv45::RecordPair out;
        const Bytes& data = c.source.records.at(0);
        ASSERT_EQ(c.rewrite(c.source.header.data(), data.data(), int(data.size()), out), 1);
        // Header and data are compared separately, so a failure shows which half was rewritten
        // wrongly.
        EXPECT_EQ(out.header, c.expected.header);
        EXPECT_EQ(out.data, c.expected.records.at(0));
    }
}

// A paste or drop across catalogs converts between generations 4 and 5: every one-byte program
// name the source catalog holds becomes one the target catalog holds (or the program is left out),
// so the conversion brings in no item that the target's save would refuse.
TEST_F(KESConverterTest, EveryProgramNameTheSourceHoldsConvertsIntoOneTheTargetHolds)
{
    for (const int generation : {4, 5}) {
        const int target = generation == 4 ? 5 : 4;
        int converted = 0;
        // 0x00 and 0xFF are not tried, as 0xFF is the filler of a name field and would leave the
        // name empty.
        for (int code = 0x01; code <= 0xFE; ++code) {
            const Bytes name{BYTE(code)};
            Bytes field = name;
            // The check works on the full 8-byte field as it is stored, so the one-byte name gets
            // its filler first.
            field.resize(8, 0xFF);
            if (!IsHoldableNameText(CodesToEscapedText(field.data(), 8, short(generation))))
                continue;
            SCOPED_TRACE("generation " + std::to_string(generation) + ", name code " + std::to_string(code));
            OwnedList source(generation == 4 ? Gen4List({gen4data::Program(name, B("1"))})
                                             : Gen5List({gen5data::Program(name, B("1"))}));
            ASSERT_NE(source.get(), nullptr);
            OwnedList out(Convert(source.get(), target));
            // A null result and an empty list both mean that the only program was left out, which
            // is allowed.
            if (!out.get() || out.get()->IsEmpty())
                continue;
            ++converted;
            EXPECT_TRUE(EveryItemHasHoldableName(out.get()));
        }
        // Most names convert: the row is not passed by leaving every program out.
        EXPECT_GT(converted, 90) << "into generation " << target;
    }
}

TEST_F(KESConverterTest, EmptyListsAndMatricesDoNotFailTheConversion)
{
    // The anchor gives the conversion something to write, so a null result can only come from the
    // empty item.
    const older::Item anchor5 = Variable5(B("Z"), Cell("1"));
    const struct {
        const char* what;
        older::Item item;
    } cases[] = {
        {"an empty list", List5(B("1LIST2"), {})},
        {"an empty matrix", Matrix5(B("MAT_B"), 0, 0, {})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OwnedList source(Gen5List({anchor5, c.item}));
        ASSERT_NE(source.get(), nullptr);
        OwnedList converted(Convert(source.get(), 4));
        // Only the conversion as a whole is checked. Whether the empty item itself arrives is left
        // open.
        EXPECT_NE(converted.get(), nullptr);
    }
}

}  // namespace kesconverter_test
