// Matrix and list items: the replay of the reference model's vectors (item
// bytes after each sequence of operations), the 999-element rule, the
// sub-name, creation and copy rules, and headers that do not fit their item.
#include "McsArenaChecker.h"

#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/numbers/NumberText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace matrix_list_items_test {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Two hex digits make one byte, so "F401" gives F4 01. An empty string gives an empty vector, the
// same result ItemBytes has for an item that cannot be found; the replay relies on this for
// sequences that end without an item.
Bytes FromHex(const std::string& hex)
{
    Bytes out(hex.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = std::uint8_t(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
    return out;
}

// Each string must hold at least 24 hex digits: 12 bytes are copied from each decoded half without
// a length check.
complex_bcd PairFromHex(const std::string& re, const std::string& im)
{
    complex_bcd v{};
    const Bytes a = FromHex(re), b = FromHex(im);
    std::memcpy(&v.re, a.data(), 12);
    std::memcpy(&v.im, b.data(), 12);
    return v;
}

// Returns a copy, so bytes taken before an operation can be compared with those after it even when
// the item has moved or changed. Any result other than MCS_OK gives an empty vector, which the
// tests read as "the item is gone".
Bytes ItemBytes(int kind, const char* name)
{
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    if (McsPointerByKind(kind, name, &size, &data) != MCS_OK)
        return {};
    return Bytes(data, data + size);
}

// k is narrowed to 16 bits, so it must fit; the largest value used here is 998 x 7 - 11 = 6975.
complex_bcd Real(int k)
{
    complex_bcd v{};
    IntToValue(std::int16_t(k), &v.re);
    RealZero(&v.im);
    return v;
}

complex_bcd Complex(int re, int im)
{
    complex_bcd v{};
    IntToValue(std::int16_t(re), &v.re);
    IntToValue(std::int16_t(im), &v.im);
    // The complex mark sits in the first byte of the real part, so it has to be set after
    // IntToValue has written that part.
    v.re.b[0] |= kValueComplexFlag;
    return v;
}

// Each test starts from a newly initialised main memory and must leave an arena in which the
// checker finds nothing to report. The handle heap is emptied as well, so blocks allocated by one
// test do not reach the next.
class MatrixListItemsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(McsInitialize(), MCS_OK); }
    void TearDown() override
    {
        EXPECT_EQ(McsArenaCheck(), "");
        HandleHeapFreeAll();
    }
};

// Matrix numbers map to item names by letter: 1 is MAT_A and 2 is MAT_B. The functions under test
// take the number, ItemBytes the name.
constexpr int kMatA = 1;

// Each line of the vector file is one case with four fields split by '|': a name, the operations
// split by ';', one expected result code per operation, and the final item bytes in hex. Both the
// codes and the bytes have to agree.
TEST_F(MatrixListItemsTest, ReplaysTheReferenceVectors)
{
    std::ifstream in(std::string(KES_SOURCE_DIR) + "/tests/calcsys/memory/matlist_vectors.txt");
    ASSERT_TRUE(in.good());
    std::string line;
    int cases = 0;
    while (std::getline(in, line)) {
        // Every line starts from an empty memory, so a case does not depend on the ones before it.
        ASSERT_EQ(McsInitialize(), MCS_OK);
        std::vector<std::string> parts;
        std::stringstream split(line);
        for (std::string part; std::getline(split, part, '|');)
            parts.push_back(part);
        // std::getline yields no part after a trailing separator, so a line whose expected bytes
        // are empty splits into three parts. The empty fourth part stands for "no item left".
        if (parts.size() == 3)
            parts.push_back("");
        ASSERT_EQ(parts.size(), 4u) << line;
        std::stringstream ops(parts[1]), codes(parts[2]);
        // Set by LC alone, so a list case must contain a creation for its final bytes to be taken
        // from 1LIST1 and not from MAT_A.
        bool list = false;
        int step = 0;
        for (std::string op; std::getline(ops, op, ';'); ++step) {
            std::stringstream f(op);
            std::string what;
            f >> what;
            int a = 0, b = 0, expected = -1, rc = -1;
            std::string re, im;
            // Read before the operation is chosen, one code for each step, which keeps codes and
            // operations in line.
            codes >> expected;
            if (what == "MC") {
                f >> a >> b;
                rc = MatCreate(kMatA, a, b);
            } else if (what == "MS") {
                f >> a >> b >> re >> im;
                const complex_bcd v = PairFromHex(re, im);
                rc = MatSetElement(kMatA, a, b, &v);
            } else if (what == "MIR" || what == "MIC") {
                f >> a >> b;
                rc = what == "MIR" ? MatInsertRows(kMatA, a, b) : MatInsertColumns(kMatA, a, b);
            } else if (what == "MDR" || what == "MDC") {
                f >> a >> b;
                rc = what == "MDR" ? MatDeleteRows(kMatA, a, b) : MatDeleteColumns(kMatA, a, b);
            } else if (what == "LC") {
                list = true;
                f >> a;
                rc = ListCreate(1, 1, a);
            } else if (what == "LS") {
                f >> a >> re >> im;
                const complex_bcd v = PairFromHex(re, im);
                rc = ListSetElement(1, 1, a, &v);
            } else if (what == "LI") {
                f >> a >> b >> re >> im;
                const complex_bcd v = PairFromHex(re, im);
                rc = ListInsertElements(1, 1, a, b, &v);
            } else if (what == "LD") {
                f >> a;
                rc = ListDeleteElement(1, 1, a);
            }
            ASSERT_EQ(rc, expected) << parts[0] << " step " << step << ": " << op;
            // Checking the arena after each step, and not just at the end of the line, names the
            // operation that damaged it.
            ASSERT_EQ(McsArenaCheck(), "") << parts[0] << " step " << step;
        }
        const Bytes got = list ? ItemBytes(MCS_KIND_LIST, "1LIST1") : ItemBytes(MCS_KIND_MATRIX, "MAT_A");
        EXPECT_EQ(got, FromHex(parts[3])) << parts[0];
        ++cases;
    }
    // Without a lower bound, an empty or shortened vector file would pass with little or nothing
    // replayed.
    EXPECT_GT(cases, 100);
}

// Shows when the imaginary block comes and goes. Four real elements take 4 x 12 = 48 bytes after
// the 16-byte header; one complex element adds a second block of 48 for the whole matrix, and
// overwriting that element with a real value removes it again.
TEST_F(MatrixListItemsTest, TwoByTwoComplexBlock)
{
    ASSERT_EQ(MatCreate(kMatA, 2, 2), MCS_OK);
    EXPECT_EQ(ItemBytes(MCS_KIND_MATRIX, "MAT_A").size(), 16u + 48u);
    const complex_bcd z = Complex(1, 2);
    ASSERT_EQ(MatSetElement(kMatA, 2, 1, &z), MCS_OK);
    EXPECT_EQ(ItemBytes(MCS_KIND_MATRIX, "MAT_A").size(), 16u + 96u);
    complex_bcd got{};
    ASSERT_EQ(MatGetElement(kMatA, 2, 1, &got), MCS_OK);
    EXPECT_EQ(std::memcmp(&got, &z, sizeof z), 0);
    // The neighbour now has a cell in the imaginary block too, but must still read as a real
    // value.
    ASSERT_EQ(MatGetElement(kMatA, 1, 2, &got), MCS_OK);
    EXPECT_EQ(IsComplexCell(&got.re), 0);
    const complex_bcd r = Real(5);
    ASSERT_EQ(MatSetElement(kMatA, 2, 1, &r), MCS_OK);
    EXPECT_EQ(ItemBytes(MCS_KIND_MATRIX, "MAT_A").size(), 16u + 48u);
    // Rows and columns count from 1. Row 3 and column 3 lie past a 2 x 2 matrix and row 0 before
    // it; here 0 does not mean "last", as it does for deletions.
    EXPECT_EQ(MatSetElement(kMatA, 3, 1, &r), kMatPositionOutside);
    EXPECT_EQ(MatGetElement(kMatA, 1, 3, &got), kMatPositionOutside);
    EXPECT_EQ(MatGetElement(kMatA, 0, 1, &got), kMatPositionOutside);
}

// A whole row read or written at once must leave the same values, results
// and item bytes as the same row taken element by element: Mat A goes by rows,
// Mat B by elements, from the same start.
TEST_F(MatrixListItemsTest, RowsReadAndWrittenAtOnceMatchElementByElement)
{
    constexpr int kMatB = 2;
    struct Case {
        const char* name;
        std::vector<std::pair<int, complex_bcd>> start; // (row x 10 + column, value) set first
        std::vector<complex_bcd> row;                   // written into row 2
    };
    // The cases make the item gain an imaginary block, lose it, keep it because of an element
    // outside row 2, and keep it while row 2 itself is complex.
    const std::vector<Case> cases = {
        {"real into real", {{11, Real(7)}}, {Real(1), Real(-2), Real(3)}},
        {"complex into real", {}, {Real(1), Complex(2, 3), Real(4)}},
        {"real over the only complex element", {{22, Complex(8, 8)}}, {Real(5), Real(6), Real(7)}},
        {"real beside a complex element", {{13, Complex(1, -1)}}, {Real(5), Real(6), Real(7)}},
        {"complex into complex", {{11, Complex(4, 4)}}, {Complex(1, 1), Real(0), Complex(-3, 2)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int mat : {kMatA, kMatB}) {
            // Both matrices are still there from the previous case, so a plain MatCreate would be
            // refused.
            ASSERT_EQ(MatCreateReplace(mat, 3, 3), MCS_OK);
            // The position is packed in one number: 13 gives row 13 / 10 = 1 and column 13 % 10 =
            // 3.
            for (const auto& [at, value] : c.start)
                ASSERT_EQ(MatSetElement(mat, at / 10, at % 10, &value), MCS_OK);
        }
        ASSERT_EQ(MatSetRow(kMatA, 2, c.row.data(), 3), MCS_OK);
        for (int j = 0; j < 3; ++j)
            ASSERT_EQ(MatSetElement(kMatB, 2, j + 1, &c.row[std::size_t(j)]), MCS_OK);
        // Comparing whole items also covers the header and whether an imaginary block is present,
        // which reading the values back would not show.
        EXPECT_EQ(ItemBytes(MCS_KIND_MATRIX, "MAT_A"), ItemBytes(MCS_KIND_MATRIX, "MAT_B"));
        for (int r = 1; r <= 3; ++r) {
            complex_bcd row[3]{};
            ASSERT_EQ(MatGetRow(kMatA, r, row, 3), MCS_OK);
            for (int j = 0; j < 3; ++j) {
                complex_bcd one{};
                ASSERT_EQ(MatGetElement(kMatA, r, j + 1, &one), MCS_OK);
                EXPECT_EQ(std::memcmp(&row[j], &one, sizeof one), 0) << "row " << r << " column " << j + 1;
            }
        }
    }
    // Part of a row is allowed; a row or a count outside is refused and
    // nothing is written.
    complex_bcd two[2] = {Real(1), Real(2)};
    ASSERT_EQ(MatCreateReplace(kMatA, 2, 3), MCS_OK);
    ASSERT_EQ(MatSetRow(kMatA, 1, two, 2), MCS_OK);
    const Bytes before = ItemBytes(MCS_KIND_MATRIX, "MAT_A");
    complex_bcd four[4] = {Real(1), Real(2), Real(3), Real(4)};
    // Four values do not fit three columns. The write is refused as a whole and not cut to the
    // columns that exist, which the byte comparison below confirms.
    EXPECT_EQ(MatSetRow(kMatA, 1, four, 4), kMatPositionOutside);
    EXPECT_EQ(MatGetRow(kMatA, 1, four, 4), kMatPositionOutside);
    EXPECT_EQ(MatSetRow(kMatA, 0, two, 2), kMatPositionOutside);
    EXPECT_EQ(MatSetRow(kMatA, 3, two, 2), kMatPositionOutside);
    EXPECT_EQ(MatGetRow(kMatA, 3, two, 2), kMatPositionOutside);
    EXPECT_EQ(ItemBytes(MCS_KIND_MATRIX, "MAT_A"), before);
    // Matrix 5 was not created: a missing matrix is reported as not found and not as a wrong
    // position.
    EXPECT_EQ(MatGetRow(5, 1, two, 2), MCS_ERR_NOT_FOUND);
    EXPECT_EQ(MatSetRow(5, 1, two, 2), MCS_ERR_NOT_FOUND);
}

TEST_F(MatrixListItemsTest, MatrixLimitsAndDeletion)
{
    // 74 x 74 is 5,476 elements, or 65,712 bytes of real cells. The refusal leaves no item behind,
    // since the creation that follows succeeds under the same number.
    EXPECT_EQ(MatCreate(kMatA, 74, 74), kMatTooLarge);
    ASSERT_EQ(MatCreate(kMatA, 1, 3), MCS_OK);
    EXPECT_EQ(MatCreate(kMatA, 1, 3), MCS_ERR_KIND_EXISTS);
    // Deleting the only row is refused, so a deletion does not leave a matrix without rows.
    EXPECT_EQ(MatDeleteRows(kMatA, 1, 1), kMatDeletePastEnd);
    ASSERT_EQ(MatCreateReplace(kMatA, 3, 3), MCS_OK);
    // Two errors are told apart: row 3 exists but two rows from there would need a row 4, while a
    // start at row 4 is itself beyond the matrix.
    EXPECT_EQ(MatDeleteRows(kMatA, 3, 2), kMatDeletePastEnd);
    EXPECT_EQ(MatDeleteRows(kMatA, 4, 1), kMatRowBeyond);
    EXPECT_EQ(MatDeleteRows(kMatA, 0, 1), MCS_OK); // the last row
    int rows = 0, columns = 0;
    EXPECT_EQ(MatGetSize(kMatA, &rows, &columns), MCS_OK);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(columns, 3);
    // A failed size query also clears its outputs, which still held 2 and 3 from the call before.
    EXPECT_EQ(MatGetSize(2, &rows, &columns), MCS_ERR_NOT_FOUND);
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(columns, 0);
}

TEST_F(MatrixListItemsTest, CopyFromAMissingMatrixDeletesTheTarget)
{
    ASSERT_EQ(MatCreate(2, 2, 2), MCS_OK);
    const complex_bcd z = Complex(3, 4);
    ASSERT_EQ(MatSetElement(2, 1, 1, &z), MCS_OK);
    // The source comes first and the target second. The target does not exist yet and is made by
    // the copy.
    ASSERT_EQ(MatCopy(2, kMatA), MCS_OK);
    EXPECT_EQ(ItemBytes(MCS_KIND_MATRIX, "MAT_A"), ItemBytes(MCS_KIND_MATRIX, "MAT_B"));
    // A missing source is no error for the caller: the result is MCS_OK, and the target is
    // deleted, so its old contents do not pass for a copy.
    EXPECT_EQ(MatCopy(5, kMatA), MCS_OK);
    EXPECT_TRUE(ItemBytes(MCS_KIND_MATRIX, "MAT_A").empty());
}

TEST_F(MatrixListItemsTest, AppendingPastNineHundredNinetyNine)
{
    ASSERT_EQ(ListCreate(1, 1, 999), MCS_OK);
    const complex_bcd v = Real(1);
    // Index 0 appends. Index 1000 is one past the last element and falls under the same limit.
    EXPECT_EQ(ListInsertElements(1, 1, 0, 1, &v), kListTooLong);
    EXPECT_EQ(ListInsertElements(1, 1, 1000, 1, &v), kListTooLong);
    EXPECT_EQ(ListGetSize(1, 1), 999);
    // Inserting before an element is its caller's to limit.
    EXPECT_EQ(ListInsertElement(1, 1, 1, &v), MCS_OK);
    EXPECT_EQ(ListGetSize(1, 1), 1000);
    ASSERT_EQ(ListCreateReplace(1, 1, 998), MCS_OK);
    // 998 + 2 = 1000 is refused as a whole. Nothing of it is kept, since appending one more
    // element then gives exactly 999.
    EXPECT_EQ(ListInsertElements(1, 1, 0, 2, &v), kListTooLong);
    EXPECT_EQ(ListInsertElements(1, 1, 0, 1, &v), MCS_OK);
    EXPECT_EQ(ListGetSize(1, 1), 999);
}

TEST_F(MatrixListItemsTest, ListCreatedFromValuesHasTheBytesOfInsertions)
{
    // Numbers, a zero of all-zero bytes and 999 elements.
    for (const int count : {1, 4, 999}) {
        std::vector<complex_bcd> values;
        // The values run -11, -4, then the all-zero cell in place of 3, then 10 and on. A count of
        // 1 stops before the zero; 4 and 999 include it.
        for (int k = 0; k < count; ++k)
            values.push_back(k == 2 ? complex_bcd{} : Real(k * 7 - 11));
        // The first insertion makes the missing list and the later ones append to it, so 1LIST1 is
        // built one element at a time.
        for (const complex_bcd& v : values)
            ASSERT_EQ(ListInsertElement(1, 1, 0, &v), MCS_OK);
        ASSERT_EQ(ListCreateFromValues(1, 2, values.data(), count), MCS_OK);
        EXPECT_EQ(ItemBytes(MCS_KIND_LIST, "1LIST2"), ItemBytes(MCS_KIND_LIST, "1LIST1")) << count;
        // Both must go before the next count: insertions would extend the old list, and
        // ListCreateFromValues refuses one that exists.
        ASSERT_EQ(ListDelete(1, 1), MCS_OK);
        ASSERT_EQ(ListDelete(1, 2), MCS_OK);
    }
    // A complex value: the imaginary block holds every element's imaginary part.
    const complex_bcd mixed[2] = {Real(1), Complex(2, 3)};
    ASSERT_EQ(ListCreateFromValues(1, 3, mixed, 2), MCS_OK);
    complex_bcd got{};
    ASSERT_EQ(ListGetElement(1, 3, 2, &got), MCS_OK);
    EXPECT_EQ(std::memcmp(&got.im, &mixed[1].im, 12), 0);
    // The list must be missing.
    EXPECT_NE(ListCreateFromValues(1, 3, mixed, 1), MCS_OK);
    EXPECT_EQ(ListGetSize(1, 3), 2);
}

TEST_F(MatrixListItemsTest, ListValuesReadAtOnceMatchElementByElement)
{
    const complex_bcd values[4] = {Real(5), Complex(6, -7), Real(8), Real(9)};
    ASSERT_EQ(ListCreateFromValues(1, 1, values, 4), MCS_OK);
    struct Case {
        int first, count, read;
    };
    // All of it, from the middle past the end, the last element.
    for (const Case& c : {Case{1, 4, 4}, Case{2, 10, 3}, Case{4, 1, 1}}) {
        std::vector<complex_bcd> got(std::size_t(c.count));
        ASSERT_EQ(ListReadValues(1, 1, c.first, c.count, got.data()), c.read) << c.first;
        for (int k = 0; k < c.read; ++k) {
            complex_bcd one{};
            ASSERT_EQ(ListGetElement(1, 1, c.first + k, &one), MCS_OK);
            EXPECT_EQ(std::memcmp(&got[std::size_t(k)], &one, sizeof one), 0) << c.first + k;
        }
    }
    complex_bcd one{};
    // A start outside 1 to 4 gives -1 and not 0 elements; index 0 does not stand for the last
    // element here.
    EXPECT_EQ(ListReadValues(1, 1, 0, 1, &one), -1);
    EXPECT_EQ(ListReadValues(1, 1, 5, 1, &one), -1);
    EXPECT_EQ(ListReadValues(1, 2, 1, 1, &one), -1) << "a missing list";
}

// A cell read from a stored list or matrix is a number or an error value:
// one whose first byte marks a list (0x20) or matrix (0x30) reference would
// hand its count, columns and handle bytes to the value layer as a real
// array, and an error value of code 0xB7 names no error (the last is 46).
// Such cells read as Math ERROR; the cells around them are unchanged.
TEST_F(MatrixListItemsTest, CellsMarkedAsReferencesReadAsMathErrors)
{
    for (const std::uint8_t mark : {0x20, 0x30, 0xA0, 0xB0, 0xF0}) {
        SCOPED_TRACE(int(mark));
        complex_bcd marked{};
        // Every byte behind the mark gets the same value, so the count, handle or code bytes are
        // junk wherever a reader would look for them.
        std::memset(marked.re.b, 0xB7, sizeof marked.re.b);
        marked.re.b[0] = mark;
        const complex_bcd values[3] = {Real(5), marked, Real(9)};
        ASSERT_EQ(ListCreateFromValues(1, 1, values, 3), MCS_OK);
        ASSERT_EQ(MatCreate(1, 1, 3), MCS_OK);
        for (int c = 1; c <= 3; ++c)
            ASSERT_EQ(MatSetElement(1, 1, c, &values[c - 1]), MCS_OK);
        complex_bcd one{};
        complex_bcd row[3]{};
        ASSERT_EQ(ListGetElement(1, 1, 2, &one), MCS_OK);
        EXPECT_EQ(ValueErrorCode(&one), unsigned(kErrMath));
        ASSERT_EQ(ListReadValues(1, 1, 1, 3, row), 3);
        EXPECT_EQ(ValueErrorCode(&row[1]), unsigned(kErrMath));
        EXPECT_EQ(std::memcmp(&row[2], &values[2], sizeof row[2]), 0);
        ASSERT_EQ(MatGetElement(1, 1, 2, &one), MCS_OK);
        EXPECT_EQ(ValueErrorCode(&one), unsigned(kErrMath));
        ASSERT_EQ(MatGetRow(1, 1, row, 3), MCS_OK);
        EXPECT_EQ(ValueErrorCode(&row[1]), unsigned(kErrMath));
        EXPECT_EQ(std::memcmp(&row[0], &values[0], sizeof row[0]), 0);
        // The next mark uses the same names, and neither ListCreateFromValues nor MatCreate
        // replaces an existing item.
        ASSERT_EQ(ListDelete(1, 1), MCS_OK);
        ASSERT_EQ(MatDelete(1), MCS_OK);
    }
}

// Follows one list through its life: 1, 1 becomes 1, 1, 2 by appending, then 1, z, 2 by setting
// element 2. Deleting element 2 leaves 1, 2, deleting index 0 (the last) leaves 1, and the next
// deletion removes the item.
TEST_F(MatrixListItemsTest, ListElementsAndDeletion)
{
    const complex_bcd one = Real(1), two = Real(2), z = Complex(5, 6);
    ASSERT_EQ(ListInsertElements(1, 2, 0, 2, &one), MCS_OK); // a missing list is made
    EXPECT_EQ(ListGetSize(1, 2), 2);
    ASSERT_EQ(ListSetElement(1, 2, 0, &two), MCS_OK); // appends
    ASSERT_EQ(ListSetElement(1, 2, 2, &z), MCS_OK);
    EXPECT_EQ(ListIsReal(1, 2), 0);
    complex_bcd got{};
    ASSERT_EQ(ListGetElement(1, 2, 2, &got), MCS_OK);
    EXPECT_EQ(std::memcmp(&got, &z, sizeof z), 0);
    EXPECT_EQ(ListGetElement(1, 2, 4, &got), kListIndexBeyond);
    complex_bcd window[5]{};
    // Reading from element 2 of 3 finds two elements, although the buffer has room for five.
    EXPECT_EQ(ListReadWindow(1, 2, 2, window), 2);
    EXPECT_EQ(ListReadWindow(1, 2, 4, window), -1);
    ASSERT_EQ(ListDeleteElement(1, 2, 2), MCS_OK); // the only complex element
    EXPECT_EQ(ListIsReal(1, 2), 1);
    // With the only complex element gone the imaginary block goes too: 16 header bytes and 2 x 12
    // for the real cells.
    EXPECT_EQ(ItemBytes(MCS_KIND_LIST, "1LIST2").size(), 16u + 24u);
    ASSERT_EQ(ListDeleteElement(1, 2, 0), MCS_OK);
    ASSERT_EQ(ListDeleteElement(1, 2, 1), MCS_OK); // the only element: the list goes
    EXPECT_TRUE(ItemBytes(MCS_KIND_LIST, "1LIST2").empty());
    // A missing list answers as an empty, real one, so these two calls cannot tell whether the
    // list exists.
    EXPECT_EQ(ListGetSize(1, 2), 0);
    EXPECT_EQ(ListIsReal(1, 2), 1);
}

TEST_F(MatrixListItemsTest, SubNameKeepsWholeTokens)
{
    // The sub-name has room for 8 bytes: A, B, the two-byte token and C to F fill it, and G is
    // dropped.
    const TokByte text[] = {'A', 'B', 0xF9, 0x1B, 'C', 'D', 'E', 'F', 'G', 0};
    ASSERT_EQ(ListSetSubName(1, 3, text), MCS_OK); // creates a one-element list
    TokByte name[9];
    EXPECT_EQ(ListGetSubName(1, 3, name), 1);
    // The literal is split because a hex escape would take the following C, D, E and F as more
    // digits. Nine bytes are compared to include the terminator.
    EXPECT_EQ(std::memcmp(name, "AB\xF9\x1B" "CDEF", 9), 0);
    // Seven digits and a two-byte token need 9 bytes. Storing the first 8 would leave half a token
    // at the end.
    const TokByte split[] = {'1', '2', '3', '4', '5', '6', '7', 0x7F, 0x40, 0};
    ASSERT_EQ(ListSetSubName(1, 3, split), MCS_OK);
    ListGetSubName(1, 3, name);
    EXPECT_EQ(std::memcmp(name, "1234567\0", 9), 0); // the two-byte token does not fit
    const complex_bcd v = Real(3);
    ASSERT_EQ(ListSetElement(1, 3, 0, &v), MCS_OK);
    ListGetSubName(1, 3, name);
    EXPECT_EQ(name[0], '1'); // appending keeps the sub-name
    ASSERT_EQ(ListClearSubName(1, 3), MCS_OK);
    // The result tells whether there is a sub-name: 1 when one is set, 2 when it is empty.
    EXPECT_EQ(ListGetSubName(1, 3, name), 2);
    EXPECT_EQ(name[0], 0);
}

// A received list may end its sub-name on the lead byte of a two-byte token:
// the reader gets whole tokens only.
TEST_F(MatrixListItemsTest, ASubNameCutInsideATokenLosesTheLeadByte)
{
    const TokByte text[] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 0};
    ASSERT_EQ(ListSetSubName(1, 3, text), MCS_OK);
    const std::uint8_t lead = 0x7F;
    // Writes one byte at offset 7, the last of the eight sub-name bytes at the start of the item.
    // ListSetSubName would not store half a token, so the item is changed directly.
    ASSERT_LE(McsWriteByKind(MCS_KIND_LIST, "1LIST3", 1, &lead, 7), MCS_WRITE_TO_END);
    ASSERT_EQ(ItemBytes(MCS_KIND_LIST, "1LIST3")[7], 0x7F);
    TokByte name[9];
    // The filling makes a byte that the reader fails to write, the terminator included, show up in
    // the comparison.
    std::memset(name, 0xEE, sizeof name);
    EXPECT_EQ(ListGetSubName(1, 3, name), 1);
    EXPECT_EQ(std::memcmp(name, "ABCDEFG\0", 9), 0);
    const TokByte whole[] = {'A', 'B', 'C', 'D', 'E', 'F', 0x7F, 0x40, 0};
    ASSERT_EQ(ListSetSubName(1, 3, whole), MCS_OK);
    ListGetSubName(1, 3, name);
    EXPECT_EQ(std::memcmp(name, "ABCDEF\x7F\x40", 9), 0) << "a whole token at the end stays";
}

TEST_F(MatrixListItemsTest, AssignTakesAValueBuffer)
{
    const TokByte sub[] = {'K', 0};
    ASSERT_EQ(ListSetSubName(1, 4, sub), MCS_OK);
    // Room for two complex elements: both real parts first, at 0 and 12, then both imaginary
    // parts, at 24 and 36, 12 bytes each.
    const McsHandle h = HandleHeapAlloc(48);
    ASSERT_NE(h, kNullHandle);
    std::uint8_t* block = HandleHeapBlock(h);
    const complex_bcd z = Complex(7, 8);
    const complex_bcd r = Real(9);
    std::memcpy(block, &r.re, 12);
    std::memcpy(block + 12, &z.re, 12);
    std::memset(block + 24, 0, 12);
    std::memcpy(block + 36, &z.im, 12);
    oneside_bcd ref{};
    // The reference cell carries its mark in byte 0, the element count in byte 2 and the handle
    // from byte 8. ListAssign finds the buffer through these alone.
    ref.b[0] = 0xA0;
    ref.b[2] = 2;
    std::memcpy(ref.b + 8, &h, 4);
    ASSERT_EQ(ListAssign(1, 4, &ref), MCS_OK);
    EXPECT_EQ(HandleHeapBlock(h), nullptr); // the buffer was released
    EXPECT_EQ(ListGetSize(1, 4), 2);
    TokByte name[9];
    ListGetSubName(1, 4, name);
    // Assigning replaces the values of an existing list but keeps its sub-name.
    EXPECT_EQ(name[0], 'K');
    complex_bcd got{};
    ASSERT_EQ(ListGetElement(1, 4, 2, &got), MCS_OK);
    EXPECT_EQ(std::memcmp(&got, &z, sizeof z), 0);

    // A buffer smaller than its count claims is refused and released.
    const McsHandle small = HandleHeapAlloc(12);
    // Five elements need at least 5 x 12 = 60 bytes and the block has 12. ListAssign takes over
    // the handle even when it refuses, so the caller must not release it again.
    ref.b[2] = 5;
    std::memcpy(ref.b + 8, &small, 4);
    EXPECT_EQ(ListAssign(1, 4, &ref), kMatListMemoryShort);
    EXPECT_EQ(HandleHeapBlock(small), nullptr);
}

TEST_F(MatrixListItemsTest, AMatrixWithoutRowsOrColumnsHasNothingToDelete)
{
    // Headers of 2 x 0 and 0 x 2 in a 2 x 2 item, as a received image may hold: the last column
    // (or row) asked for is none, and the item stays as it is.
    for (const bool noColumns : {true, false}) {
        SCOPED_TRACE(noColumns ? "no columns" : "no rows");
        ASSERT_EQ(MatCreateReplace(kMatA, 2, 2), MCS_OK);
        // Rows and columns are two bytes each, low byte first, at offsets 8 and 10 of the header.
        // Only these change; the item keeps its size for 2 x 2 elements.
        const std::uint8_t dims[4] = {std::uint8_t(noColumns ? 2 : 0), 0, std::uint8_t(noColumns ? 0 : 2), 0};
        ASSERT_EQ(McsWriteByKind(MCS_KIND_MATRIX, "MAT_A", 4, dims, 8), MCS_OK);
        const Bytes before = ItemBytes(MCS_KIND_MATRIX, "MAT_A");
        // Index 0 asks for the last row or column. With a count of 0 there is no such line, and
        // the call must be refused before any bytes are moved.
        EXPECT_EQ(noColumns ? MatDeleteColumns(kMatA, 0, 1) : MatDeleteRows(kMatA, 0, 1), kMatDeletePastEnd);
        EXPECT_EQ(ItemBytes(MCS_KIND_MATRIX, "MAT_A"), before);
    }
}

TEST_F(MatrixListItemsTest, HeadersLargerThanTheirItemAreRefused)
{
    // A matrix header claiming 100 x 100 in a 2 x 2 item, and a list header
    // claiming 500 elements in a 2-element item, as a received image may hold.
    ASSERT_EQ(MatCreate(kMatA, 2, 2), MCS_OK);
    // 100 x 100 elements would need 120,000 bytes behind the header, while the item has 48.
    const std::uint8_t dims[4] = {100, 0, 100, 0};
    ASSERT_EQ(McsWriteByKind(MCS_KIND_MATRIX, "MAT_A", 4, dims, 8), MCS_OK);
    int rows = -1, columns = -1;
    EXPECT_EQ(MatGetSize(kMatA, &rows, &columns), kMcsItemMalformed);
    complex_bcd v = Real(1);
    // Position 50, 50 lies inside the claimed size, so a check against the header alone would let
    // the access run far past the item. The item's real length has to be compared first.
    EXPECT_EQ(MatGetElement(kMatA, 50, 50, &v), kMcsItemMalformed);
    EXPECT_EQ(MatSetElement(kMatA, 50, 50, &v), kMcsItemMalformed);
    EXPECT_EQ(MatInsertRows(kMatA, 0, 1), kMcsItemMalformed);
    EXPECT_EQ(MatDeleteColumns(kMatA, 1, 1), kMcsItemMalformed);

    ASSERT_EQ(ListCreate(1, 5, 2), MCS_OK);
    // 0xF4, 0x01 is 500 with the low byte first: 244 + 256.
    const std::uint8_t count[2] = {0xF4, 0x01};
    ASSERT_EQ(McsWriteByKind(MCS_KIND_LIST, "1LIST5", 2, count, 8), MCS_OK);
    // ListGetSize returns a count and not a result code, so a malformed list shows as 0 elements;
    // the calls below report the error itself.
    EXPECT_EQ(ListGetSize(1, 5), 0);
    EXPECT_EQ(ListGetElement(1, 5, 400, &v), kMcsItemMalformed);
    EXPECT_EQ(ListSetElement(1, 5, 400, &v), kMcsItemMalformed);
    EXPECT_EQ(ListInsertElements(1, 5, 1, 1, &v), kMcsItemMalformed);
    EXPECT_EQ(ListDeleteElement(1, 5, 1), kMcsItemMalformed);
    // A partial imaginary block is malformed too.
    ASSERT_EQ(ListCreateReplace(1, 6, 2), MCS_OK);
    const std::uint8_t extra[12] = {};
    // Two real cells end at 16 + 24 = 40, where these 12 bytes go in. The item is then 52 bytes
    // long, which fits neither a real list of two (40) nor a complex one (64).
    ASSERT_EQ(McsInsertByKind(MCS_KIND_LIST, "1LIST6", 12, extra, 40), MCS_OK);
    EXPECT_EQ(ListGetSize(1, 6), 0);
}

} // namespace

}  // namespace matrix_list_items_test
