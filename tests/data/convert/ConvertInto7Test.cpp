// Conversion of generation-4 and generation-5 lists into the main-memory image: a catalog of every
// kind written into the image, saved as a main-memory file and read back through the accessor; the
// result flags; data that ends a converter; what decides the direction.
#include <gtest/gtest.h>

#include <cstring>

#include "calcsys/memory/McsAccHw517.h"
#include "calcsys/memory/RangeItems.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "data/convert/KESConverter.h"
#include "data/gen3/KesmoObject3.h"
#include "data/gen7/KesmoObject7.h"
#include "tests/data/gen5/Gen5Test.h"

namespace convert_into7_test {

using gen4data::Filled;
using gen4data::Real10;
using gen4data::Text4;
using gen4data::Value4;
using gen4data::ValueHeader;
using gen4data::ValueRecord;
using gen5data::Cell;

namespace {
// A 9-byte cell as the image's 12-byte cell.
Bytes Wide(const Bytes& cell)
{
    // The accessor returns 12-byte cells while the fixtures build 9-byte ones, so expected values
    // get three zero bytes at the end. A converter that left anything else in those bytes would
    // fail the comparison.
    return cell + Bytes(3, 0);
}

Bytes Of(const oneside_bcd& cell)
{
    // Copies the whole byte array of the cell, padding included, so comparisons are byte for byte
    // and not by numeric value.
    return Bytes(cell.b, cell.b + sizeof cell.b);
}

// A generation-4 value part marked as part of a complex value.
Bytes ComplexPart(Bytes value)
{
    // Byte 8 of a 10-byte value is its sign byte, and bit 7 there marks the complex part. The
    // argument is a copy, so the caller's value stays unmarked. It must have at least 9 bytes,
    // which rules out the 8-byte layout.
    value[8] |= 0x80;
    return value;
}

// 345 and 7 in the 8-byte layout.
const Bytes k345Short = {0x31, 0x45, 0, 0, 0, 0, 0, 0x02};
const Bytes k7Short = {0x71, 0, 0, 0, 0, 0, 0, 0x00};

// A function header: name (7 bytes) and relation mark, group "Y=Data", the three option entries.
older::Item Function4(const char* type, const Bytes& name, BYTE mark, const Bytes& text, const char* options)
{
    // The name is filled to 7 bytes so that the mark always lands in the eighth byte of the name
    // field, whatever the length of the name. With "Y1" unfilled, the mark would become part of
    // the name.
    return Text4("FNC", type, Filled(name, 7) + Bytes{mark}, text, B("Y=Data"), B(options));
}

// The nine values of a generation-4 view-window memory (two-digit numbers): Xmin = first and each
// next one 1 more.
std::vector<older::Item> ViewMemory4(int memory, int first)
{
    // The order fixes the values: with first = 30, Xmin is 30, Xmax 31 and so on to Tptch, which
    // is 38.
    const char* names[] = {"Xmin", "Xmax", "Xscl", "Ymin", "Ymax", "Yscl", "Tmin", "Tmax", "Tptch"};
    std::vector<older::Item> items;
    for (int k = 0; k < 9; ++k) {
        // Each value is an item of its own, a 1 x 1 record in the group "V-Mem n". The memory
        // number is one digit, so it must stay below 10. The exponent 1 fits only two-digit
        // numbers, so first + 8 must not pass 99.
        items.push_back({ValueHeader("WD", 1, 1, B(names[k]), B("V-Mem ") + Bytes{BYTE('0' + memory)}),
                         {ValueRecord(1, 1, Real10(std::to_string(first + k), 1))}});
    }
    return items;
}

class ConvertInto7Test : public Gen5Test {
protected:
    // The image is shared by all tests of the process, so each test puts it back to its initial
    // state. Otherwise the letters and setup of one test would show up in the next.
    void TearDown() override { image().Initialize(); }

    static CMcsAccHw517& image() { return *CKesmoObject7::McsImageAccess(); }

    // The records are written to a file and loaded again, so the converter gets objects made by
    // the real loader. Each call overwrites in4.kes. Callers put the result in an OwnedList and
    // check it for null.
    CObList* Gen4List(const std::vector<older::Item>& items)
    {
        const CString path = folder.File("in4.kes");
        WriteBytesTo(path.str(), older::Records(items, older::EndRecord4()));
        return LoadRecordFile(path);
    }
    CObList* Gen5List(const std::vector<older::Item>& items) { return LoadGen5Records(folder, items); }

    // The list written into the image: the accessor, and the flags in `flags`.
    CMcsAccHw517* IntoImage(CObList* list, int& flags, CString* refused = nullptr)
    {
        KESConverter converter;
        converter.SpecifyObList(list);
        // Target 7 gives no list even when the conversion works: the result is in the image and is
        // fetched with the next call.
        EXPECT_EQ(converter.GetConvertedList(7), nullptr);
        CMcsAccHw517* result = converter.GetConvertedImage();
        // The flags and the refused item describe the conversion that has just run, so they are
        // read after GetConvertedImage and before the local converter goes away.
        flags = converter.GetConvertInfo();
        if (refused)
            *refused = converter.GetRefusedItem();
        return result;
    }

    Bytes ImageBytes() const
    {
        // This is a copy, so a snapshot taken now is not changed by later conversions into the
        // same buffer.
        return Bytes(CMcsAccHw517::ImageBuffer(), CMcsAccHw517::ImageBuffer() + kMcsImageSize);
    }

    ScratchFolder folder;
};

// ---- a catalog of every kind -------------------------------------------------------------------------

TEST_F(ConvertInto7Test, GenerationFourCatalogReadsBackFromTheSavedImage)
{
    std::vector<older::Item> items = {
        {ValueHeader("MT", 2, 2, B("Mat A")),
         {ValueRecord(1, 1, Real10("1")), ValueRecord(1, 2, Real10("25")), ValueRecord(2, 1, Real10("3", 0, true)),
          ValueRecord(2, 2, Real10("4", 5))}},
        // Values of 8 bytes are read as such, not as 10 bytes reaching into the next element.
        {ValueHeader("MT", 1, 2, B("Mat B"), {}, 0, {}, 'R', 8), {ValueRecord(1, 1, k345Short), ValueRecord(1, 2, k7Short)}},
        {ValueHeader("LT", 2, 1, B("List 3"), B("File 1")),
         {ValueRecord(1, 1, Real10("7")), ValueRecord(2, 1, Real10("5", -1, true))}},
        {ValueHeader("LT", 1, 1, B("List 3"), B("File 2")), {ValueRecord(1, 1, Real10("9"))}},
        // A complex list keeps its imaginary parts.
        {ValueHeader("LT", 1, 1, B("List 4"), B("File 2"), 0, {}, 'C'),
         {ValueRecord(1, 1, ComplexPart(Real10("15")) + ComplexPart(Real10("2", -2, true)))}},
        // A list of no list file goes to list file 1.
        {ValueHeader("LT", 1, 1, B("List 5")), {ValueRecord(1, 1, Real10("11", 1))}},
        Value4("VM", B("A"), Real10("3"), B("Variable")),
        Value4("VM", B("Z"), k345Short, B("Variable")),
        Text4("TXT", "FM", B("f3"), Bytes{'X', 0x89, '1'}),
        Text4("TXT", "PG", B("PROG"), B("A"), {}, Filled({}, 8) + B("BN")),
        Function4("GF", B("Y1"), '=', B("X"), "GRGNSLDYBLNSGTBLSL"),
        Function4("GF", B("Y2"), '<', B("2X"), "GRBLNSDYBLNSGTBLNS"),
        Function4("GF", B("r3"), '=', B("T"), "GRORSLDYBLNSGTBLNS"),
        Function4("GF", B("X4"), '=', B("Y"), "GRBLSLDYBLNSGTBLNS"),
        Function4("GF", B("f5"), '=', B("T"), "GRBLSLDYBLNSGTBLNS"),
        Function4("GF", B("Y6"), 0x12, B("6"), "GRZZSLDYBLNSGTBLNS"),
        Function4("GF", B("Y7"), 'Q', B("7"), "GRBLSLDYBLNSGTBLNS"),
        Function4("RF", Bytes{'a', 'n', 0x89, '1'}, '=', B("A"), "RTGNSLa1"),
        Function4("RF", Bytes{'b', 'n', 0x89, '1'}, '=', B("B"), "RTOGNSa1"),
        Value4("FT", B("Xfact"), Real10("2"), B("Y=Data")),
        Value4("FT", B("Yfact"), Real10("3"), B("Y=Data")),
        Value4("TR", B("F Start"), Real10("1"), B("Y=Data")),
        Value4("TR", B("F End"), Real10("5"), B("Y=Data")),
        Value4("TR", B("F pitch"), Real10("5", -1), B("Y=Data")),
        Value4("RR", B("R Start"), Real10("1"), B("Y=Data")),
        Value4("RR", B("a0"), Real10("7"), B("Y=Data")),
        Value4("RR", B("bnStart"), Real10("9"), B("Y=Data")),
    };
    // The start values 10, 20 and 30 keep the three memories apart: no number occurs in two of
    // them, so a value written into the wrong memory is noticed.
    for (int memory = 1; memory <= 3; ++memory) {
        for (older::Item& item : ViewMemory4(memory, memory * 10))
            items.push_back(item);
    }
    OwnedList source(Gen4List(items));
    ASSERT_NE(source.get(), nullptr);
    // No expected result is -1, so the check below also fails if the flags are never set.
    int flags = -1;
    ASSERT_EQ(IntoImage(source.get(), flags), &image());
    EXPECT_EQ(flags, 0) << Shape(source.get());

    const CString path = folder.File("converted.g1r");
    ASSERT_EQ(image().McsExport(path.GetString(), 0), 0);
    // Clearing the image between export and import makes sure that everything read below comes
    // from the file and not from what the conversion left in memory.
    image().Initialize();
    ASSERT_EQ(image().McsImport(path.GetString(), 0), 0);

    complex_bcd cell{};
    const struct {
        const char* name;
        int row, column;
        Bytes expected;
    } matrixCells[] = {
        {"MAT_A", 1, 1, Cell("1")}, {"MAT_A", 1, 2, Cell("25")}, {"MAT_A", 2, 1, Cell("3", 0, true)},
        {"MAT_A", 2, 2, Cell("4", 5)}, {"MAT_B", 1, 1, Cell("345", 2)}, {"MAT_B", 1, 2, Cell("7")},
    };
    for (const auto& m : matrixCells) {
        SCOPED_TRACE(std::string(m.name) + " " + std::to_string(m.row) + "," + std::to_string(m.column));
        ASSERT_EQ(image().GetMatrix(m.name, m.row, m.column, &cell), 0);
        EXPECT_EQ(Of(cell.re), Wide(m.expected));
    }
    int rows = 0;
    int columns = 0;
    ASSERT_EQ(image().GetMatSize("MAT_A", &rows, &columns), 0);
    // Both sizes are checked in one number: 2 rows and 2 columns give 2 * 10 + 2 = 22.
    EXPECT_EQ(rows * 10 + columns, 22);

    // The leading digit of a name is the list file, so "2LIST3" is List 3 of File 2. The source
    // marks both halves of the complex element, but the image keeps the mark on the real cell
    // only, hence no fourth argument for the imaginary one.
    const struct {
        const char* name;
        int index;
        Bytes real, imaginary;
    } listCells[] = {
        {"1LIST3", 1, Cell("7"), Bytes(9, 0)}, {"1LIST3", 2, Cell("5", -1, true), Bytes(9, 0)},
        {"2LIST3", 1, Cell("9"), Bytes(9, 0)}, {"2LIST4", 1, Cell("15", 0, false, true), Cell("2", -2, true)},
        {"1LIST5", 1, Cell("11", 1), Bytes(9, 0)},
    };
    for (const auto& l : listCells) {
        SCOPED_TRACE(std::string(l.name) + " " + std::to_string(l.index));
        ASSERT_EQ(image().GetList(l.name, l.index, &cell), 0);
        EXPECT_EQ(Of(cell.re), Wide(l.real));
        EXPECT_EQ(Of(cell.im), Wide(l.imaginary));
    }
    EXPECT_EQ(image().GetListSize("1LIST3"), 2);

    // Three view-window memories; Xdot and the half-screen Xdot stay zero.
    for (int memory = 1; memory <= 3; ++memory) {
        SCOPED_TRACE(memory);
        ViewWindow window{};
        ASSERT_EQ(image().GetViewWindow(("VMEM" + std::to_string(memory)).c_str(), &window), 0);
        // Only the first and the last of the nine values are checked: for memory 2 these are 20
        // and 28.
        EXPECT_EQ(Of(window.xmin), Wide(Cell(std::to_string(memory * 10), 1)));
        EXPECT_EQ(Of(window.tpitch), Wide(Cell(std::to_string(memory * 10 + 8), 1)));
        EXPECT_EQ(Of(window.xdot), Bytes(12, 0));
        EXPECT_EQ(Of(window.halfXdot), Bytes(12, 0));
    }

    // Letters by their names; 345 from its 8-byte layout.
    ASSERT_EQ(image().GetAlpha('A', &cell), 0);
    EXPECT_EQ(Of(cell.re), Wide(Cell("3")));
    ASSERT_EQ(image().GetAlpha('Z', &cell), 0);
    EXPECT_EQ(Of(cell.re), Wide(Cell("345", 2)));
    // The catalog has no letter B, so it must still be zero after the import.
    ASSERT_EQ(image().GetAlpha('B', &cell), 0);
    EXPECT_EQ(Of(cell.re), Bytes(12, 0));

    int length = 0;
    const char* fmem = image().GetFMem(3, &length);
    ASSERT_NE(fmem, nullptr);
    // The length counts the text alone, without a terminator: three bytes for X, 0x89 and 1.
    EXPECT_EQ(Bytes(fmem, fmem + length), (Bytes{'X', 0x89, '1'}));

    std::uint32_t size = 0;
    std::uint8_t* program = nullptr;
    // Here the parts add up exactly: 8 password bytes, 2 for the base-n mark, 1 of text and its
    // end make 12, so no filling is needed.
    ASSERT_EQ(image().McsPointer(1, "", "PROG", &size, &program), 0);
    // No password; base-n; the text and its end; a multiple of 4.
    EXPECT_EQ(Bytes(program, program + size), (Bytes(8, 0) + Bytes{1, 0, 'A', 0}));

    // Type words, colours and selections of the functions.
    const struct {
        int number, type, colour, selectedBits;
    } functions[] = {
        {1, 0x0108, 8, 0xB0}, {2, 0x0188, 2, 0}, {3, 0x040A, 3, 0xB0}, {4, 0x0209, 2, 0xB0},
        {5, 0x0409, 2, 0xB0}, {6, 0x01B8, 2, 0xB0}, {7, 0x01B8, 2, 0xB0},
    };
    for (const auto& f : functions) {
        SCOPED_TRACE(f.number);
        EXPECT_EQ(image().GetGraphFunctionType(f.number), f.type);
        EXPECT_EQ(image().GetGraphFunctionColor(f.number), f.colour);
        // Only whether the function is selected is compared, not which of the bits in 0xB0 are
        // set.
        EXPECT_EQ(image().GetGraphFunctionSel(f.number, 0xB0) != 0, f.selectedBits != 0);
    }
    std::uint32_t textLength = 0;
    const char* y2 = image().GetGraphFunctionPoint(2, &textLength);
    ASSERT_NE(y2, nullptr);
    EXPECT_EQ(std::string(y2), "2X");
    // The reported length is the stored size, filled up to a multiple of 4, so the text itself is
    // compared up to its zero byte.
    EXPECT_EQ(textLength % 4, 0u);

    // an+1 with start a1: recursion type 2; colours "GN" and "OG".
    EXPECT_EQ(image().GetSetup(48), 2);
    EXPECT_EQ(image().GetRecursionFunctionColor(1), 8);
    // In a recursion formula OG gives colour 3, the number that OR gives for a graph function.
    EXPECT_EQ(image().GetRecursionFunctionColor(2), 3);
    EXPECT_NE(image().GetRecursionFunctionSel(1), 0);
    EXPECT_EQ(image().GetRecursionFunctionSel(2), 0);

    oneside_bcd value{};
    ASSERT_EQ(image().GetGraphFactor(0, &value), 0);
    EXPECT_EQ(Of(value), Wide(Cell("2")));
    ASSERT_EQ(image().GetGraphFactor(1, &value), 0);
    EXPECT_EQ(Of(value), Wide(Cell("3")));
    range table{};
    ASSERT_EQ(image().GetTableRange(&table), 0);
    EXPECT_EQ(Of(table.start), Wide(Cell("1")));
    EXPECT_EQ(Of(table.end), Wide(Cell("5")));
    // The step 5 with exponent -1 is 0.5.
    EXPECT_EQ(Of(table.step), Wide(Cell("5", -1)));
    const struct {
        int field;
        // Field 1 is the start of the range, field 3 is a0 and field 13 is bnStart, the three
        // recursion values in the catalog.
        Bytes expected;
    } ranges[] = {{1, Cell("1")}, {3, Cell("7")}, {13, Cell("9")}};
    for (const auto& r : ranges) {
        SCOPED_TRACE(r.field);
        ASSERT_EQ(image().GetRecursionRange(r.field, &value), 0);
        EXPECT_EQ(Of(value), Wide(r.expected));
    }
}

TEST_F(ConvertInto7Test, GenerationFiveKindsReadBackThroughTheAccessor)
{
    const Bytes variable = B("Variable");
    // The data of a function starts with its type word, low byte first, so 0x08 0x01 is 0x0108.
    // The fourth byte is the colour, and the text follows up to a zero byte. The header lengths 5,
    // 7 and 3 count that zero.
    OwnedList source(Gen5List({
        // A list of no list file goes to list file 1; a complex element keeps its imaginary cell.
        gen5data::List(B("1LIST2"), {Cell("1"), Cell("2", 0, false, true)}, {Bytes(9, 0), Cell("5")}),
        gen5data::List(B("3LIST4"), {Cell("8")}, {}, B("FILE03")),
        gen5data::Matrix(B("MAT_C"), 1, 2, {Cell("3"), Cell("4")}),
        gen5data::Cells(0, B("Q"), {Cell("6"), Bytes(9, 0)}, variable),
        gen5data::Program(B("P5"), B("AB")),
        // An empty function text is stored as 0xFF 0x00.
        {gen5data::ItemHeader(2, B("1"), 5, B("Y=Data")), {Bytes{0x08, 0x01, 0x00, 0x02, 0}}},
        {gen5data::ItemHeader(2, B("2"), 7, B("Y=Data")), {Bytes{0x09, 0x02, 0x00, 0x02, 'Y', 'X', 0}}},
        {gen5data::ItemHeader(4, B("FMEM") + Bytes{4}, 3, {}), {Bytes{'X', '2', 0}}},
    }));
    ASSERT_NE(source.get(), nullptr);
    int flags = -1;
    ASSERT_EQ(IntoImage(source.get(), flags), &image());
    EXPECT_EQ(flags, 0) << Shape(source.get());

    complex_bcd cell{};
    ASSERT_EQ(image().GetList("1LIST2", 2, &cell), 0);
    EXPECT_EQ(Of(cell.re), Wide(Cell("2", 0, false, true)));
    EXPECT_EQ(Of(cell.im), Wide(Cell("5")));
    ASSERT_EQ(image().GetList("3LIST4", 1, &cell), 0);
    EXPECT_EQ(Of(cell.re), Wide(Cell("8")));
    ASSERT_EQ(image().GetMatrix("MAT_C", 1, 2, &cell), 0);
    EXPECT_EQ(Of(cell.re), Wide(Cell("4")));
    ASSERT_EQ(image().GetAlpha('Q', &cell), 0);
    EXPECT_EQ(Of(cell.re), Wide(Cell("6")));
    std::uint32_t size = 0;
    std::uint8_t* program = nullptr;
    ASSERT_EQ(image().McsPointer(1, "", "P5", &size, &program), 0);
    // Ten leading bytes, two of text and the end make 13, which is filled with zeros to 16. That
    // is why four zeros follow AB.
    EXPECT_EQ(Bytes(program, program + size), (Bytes(10, 0) + Bytes{'A', 'B', 0, 0, 0, 0}));
    std::uint32_t length = 0;
    const char* empty = image().GetGraphFunctionPoint(1, &length);
    ASSERT_NE(empty, nullptr);
    // Two bytes are read next, so the length is asserted first.
    ASSERT_GE(length, 2u);
    EXPECT_EQ(Bytes(empty, empty + 2), (Bytes{0xFF, 0}));
    EXPECT_EQ(image().GetGraphFunctionType(1), 0x0108);
    EXPECT_EQ(image().GetGraphFunctionColor(1), 2);
    EXPECT_EQ(image().GetGraphFunctionType(2), 0x0209);
    int fmemLength = 0;
    const char* fmem = image().GetFMem(4, &fmemLength);
    ASSERT_NE(fmem, nullptr);
    EXPECT_EQ(std::string(fmem, std::size_t(fmemLength)), "X2");
}

// A letter holding an error value is converted as that error: the letter in the image holds it,
// not the value it held before.
TEST_F(ConvertInto7Test, ALetterHoldingAnErrorConvertsAsThatError)
{
    const Bytes stackError = Bytes{0xF0, 0x07} + Bytes(7, 0);
    OwnedList source(Gen5List({gen5data::Cells(0, B("Q"), {stackError, Bytes(9, 0)}, B("Variable"))}));
    ASSERT_NE(source.get(), nullptr);
    complex_bcd old{};
    // Q gets a value before the conversion. If the converter skipped error cells, this value would
    // still be there and the last comparison would fail.
    old.re.b[0] = 0x10;
    old.re.b[1] = 0x55;
    image().SetAlpha('Q', &old);
    int flags = -1;
    ASSERT_EQ(IntoImage(source.get(), flags), &image());
    EXPECT_EQ(flags, 0) << Shape(source.get());
    complex_bcd cell{};
    ASSERT_EQ(image().GetAlpha('Q', &cell), 0);
    EXPECT_EQ(Of(cell.re), Wide(stackError));
}

// ---- flags -------------------------------------------------------------------------------------------

TEST_F(ConvertInto7Test, EveryFlagOfTheWayIntoTheImage)
{
    // Every fixture ends with the letter variable Z = 1, which converts whatever came before.
    const older::Item last4 = Value4("VM", B("Z"), Real10("1"), B("Variable"));
    const older::Item last5 = gen5data::Cells(0, B("Z"), {Cell("1"), Bytes(9, 0)}, B("Variable"));
    // As 12-byte cells, these 6,400 elements take 76,800 bytes, more than the image can take.
    const std::vector<Bytes> bigMatrix(80 * 80, Cell("1"));
    struct Case {
        const char* what;
        int generation;
        std::vector<older::Item> items;
        int flags;
        const char* refused; // the first item that set a flag, as the message names it
    };
    // A complex matrix loses its imaginary part and sets 0x200, whereas a complex list fits and
    // sets nothing. The refused name follows the source generation: "MAT_B" from generation 5,
    // "Mat B" from generation 4.
    const Case cases[] = {
        {"a real catalog loses nothing", 4, {Value4("VM", B("A"), k345Short), last4}, 0, ""},
        {"a complex generation-5 matrix", 5,
         {gen5data::Matrix(B("MAT_B"), 1, 1, {Cell("1", 0, false, true), Cell("2")}), last5}, 0x200, "Matrix MAT_B"},
        {"a complex generation-4 matrix", 4,
         {{ValueHeader("MT", 1, 1, B("Mat B"), {}, 0, {}, 'C'),
           {ValueRecord(1, 1, ComplexPart(Real10("1")) + ComplexPart(Real10("2")))}},
          last4},
         0x200, "Matrix Mat B"},
        {"a complex generation-5 list", 5,
         {gen5data::List(B("1LIST1"), {Cell("1", 0, false, true)}, {Cell("2")}), last5}, 0, ""},
        {"a full image", 5, {gen5data::Matrix(B("MAT_D"), 80, 80, bigMatrix), last5}, 0x100000, "Matrix MAT_D"},
        // A list of no file and list 1 of list file 1 both become 1LIST1: the later one replaces it.
        {"one list twice", 5,
         {gen5data::List(B("1LIST1"), {Cell("1")}), gen5data::List(B("1LIST1"), {Cell("2")}, {}, B("FILE01")), last5},
         0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OwnedList source(c.generation == 4 ? Gen4List(c.items) : Gen5List(c.items));
        ASSERT_NE(source.get(), nullptr);
        int flags = -1;
        CString refused;
        ASSERT_EQ(IntoImage(source.get(), flags, &refused), &image());
        EXPECT_EQ(flags, c.flags);
        EXPECT_EQ(refused.str(), c.refused);
        complex_bcd z{};
        ASSERT_EQ(image().GetAlpha('Z', &z), 0);
        // The letter comes after the refused item in the list, so this shows that a refusal does
        // not stop the items behind it.
        EXPECT_EQ(Of(z.re), Wide(Cell("1")));
    }
}

// ---- data that ends a converter ----------------------------------------------------------------------

TEST_F(ConvertInto7Test, RecordsShorterThanTheirConverterReadsWriteNothing)
{
    const older::Item last = gen5data::Cells(0, B("Z"), {Cell("1"), Bytes(9, 0)}, B("Variable"));
    OwnedList alone(Gen5List({last}));
    ASSERT_NE(alone.get(), nullptr);
    int flags = -1;
    IntoImage(alone.get(), flags);
    // The reference is the image made from the letter alone. Each case puts a short record in
    // front of that letter, and the whole image must come out the same, so even a partly written
    // item is found.
    const Bytes expected = ImageBytes();

    // The matrix declares 4 cells and has 2. 65,535 x 65,535 is 4,294,836,225, past the int limit
    // of 2,147,483,647, so a size check done in int could be fooled. A table range needs 3 cells
    // and a recursion range 14.
    const struct {
        const char* what;
        older::Item item;
    } cases[] = {
        {"fewer cells than rows x columns", gen5data::Matrix(B("MAT_E"), 2, 2, {Cell("1"), Cell("2")})},
        {"sizes whose product passes the int range", gen5data::Matrix(B("MAT_E"), 0xFFFF, 0xFFFF, {Cell("1")})},
        {"a complex list without its imaginary half", gen5data::List(B("1LIST2"), {Cell("1", 0, false, true)})},
        {"a table range of two cells", gen5data::Cells(-2, B("RANGE"), {Cell("1"), Cell("2")}, B("Y=Data"))},
        {"a recursion range of 13 cells",
         gen5data::Cells(-2, B("RECRG"), std::vector<Bytes>(13, Cell("1")), B("Y=Data"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OwnedList source(Gen5List({c.item, last}));
        ASSERT_NE(source.get(), nullptr);
        ASSERT_EQ(IntoImage(source.get(), flags), &image());
        // A record that is too short is skipped without a flag, unlike the refused items in the
        // flag test.
        EXPECT_EQ(flags, 0);
        EXPECT_EQ(ImageBytes(), expected) << Shape(source.get());
    }
}

TEST_F(ConvertInto7Test, RecursionTypeComesFromTheSetupRecordOrStaysAtItsDefault)
{
    const older::Item formula = {gen5data::ItemHeader(2, B("AN"), 6, B("Y=Data")), {Bytes{0x04, 0x09, 0x01, 0x02, 'A', 0}}};
    // Byte 5 of a setup record, after "SET1" and one more character, is the recursion type, 3
    // here. The record is a 38-byte header with no data.
    const older::Item setup = {Filled(B("SET1") + Bytes{'0', 3} + B("Y=Data"), 38), {}};
    image().Initialize();
    // The default is read from a fresh image instead of being written here as a number, so the
    // test follows a change of the default.
    const int byDefault = image().GetSetup(48);
    // The order matters: the run without a setup record comes second, so it must not take over the
    // type 3 that the first run put into the image.
    const struct {
        const char* what;
        std::vector<older::Item> items;
        int expected;
    } cases[] = {
        {"with a setup record", {formula, setup}, 3},
        {"without one", {formula}, byDefault},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OwnedList source(Gen5List(c.items));
        ASSERT_NE(source.get(), nullptr);
        int flags = -1;
        ASSERT_EQ(IntoImage(source.get(), flags), &image());
        EXPECT_EQ(image().GetSetup(48), c.expected);
        EXPECT_NE(image().GetRecursionFunctionSel(1), 0);
    }
}

// ---- what decides the direction ----------------------------------------------------------------------

TEST_F(ConvertInto7Test, OnlyTheFirstObjectDecidesAndOtherGenerationsAreSkipped)
{
    OwnedList list4(Gen4List({Value4("VM", B("A"), Real10("2"), B("Variable"))}));
    OwnedList list5(Gen5List({gen5data::Cells(0, B("B"), {Cell("3"), Bytes(9, 0)}, B("Variable"))}));
    ASSERT_NE(list4.get(), nullptr);
    ASSERT_NE(list5.get(), nullptr);
    // The clones let the mixed list own its objects, while list4 and list5 keep theirs.
    OwnedList mixed(ClonesOf({ObjectAt(list4.get(), 0), ObjectAt(list5.get(), 0)}));
    int flags = -1;
    ASSERT_EQ(IntoImage(mixed.get(), flags), &image());
    EXPECT_EQ(flags, 0);
    complex_bcd cell{};
    image().GetAlpha('A', &cell);
    EXPECT_EQ(Of(cell.re), Wide(Cell("2")));
    image().GetAlpha('B', &cell);
    // The generation-5 letter is passed over without a flag, so B stays zero.
    EXPECT_EQ(Of(cell.re), Bytes(12, 0));

    // Generation 3, nothing at all, and a generation-7 list asked for the other older generation.
    OwnedList gen3(ListOf({new CKesmoObject3}));
    KESConverter converter;
    converter.SpecifyObList(gen3.get());
    EXPECT_EQ(converter.GetConvertedImage(), nullptr);
    // A converter that never got a list also gives null.
    EXPECT_EQ(KESConverter().GetConvertedImage(), nullptr);
    // A stand-alone object that only reports version 7 is enough here, since the converter takes
    // the generation from the object.
    struct Gen7 : CKesmoObject {
        short GetObjectVersion() override { return 7; }
    };
    OwnedList gen7(ListOf({new Gen7}));
    KESConverter from7;
    from7.SpecifyObList(gen7.get());
    EXPECT_EQ(from7.GetSourceGeneration(), 7);
    // The target -1 means the other one of generations 4 and 5. A generation-7 list has no such
    // partner, so the result is null, although the list itself was accepted as a source.
    EXPECT_EQ(from7.GetConvertedList(-1), nullptr);
    EXPECT_EQ(from7.GetConvertedImage(), nullptr);
    EXPECT_EQ(from7.GetConvertedList(7), nullptr);
}
} // namespace

}  // namespace convert_into7_test
