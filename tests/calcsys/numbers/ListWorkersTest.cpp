// The element-wise list workers: the edge cases of the operand patterns,
// reuse of an operand's array (grown, shrunk back, freed on failure), stored
// operands never touched, the region rule, a number operand that is also the
// result cell, the domain pre-scans, the angle unit of complex lists and the
// in-place statistics. Every failure leaves no array behind.
#include <gtest/gtest.h>

#include <algorithm>

#include "ListArrays.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/numbers/ArrayOperands.h"
#include "calcsys/numbers/ListWorkers.h"
#include "calcsys/eval/OperationDispatch.h"
#include "calcsys/numbers/ValueLayer.h"

namespace list_workers_test {

namespace {

constexpr int kReal = 0;
constexpr int kComplex = 1;
constexpr int kDegrees = 0;

std::string ErrorOf(const complex_bcd& v) { return Show(v.re); }

class ListWorkers : public HeapArraysTest {};

// A reference's count and columns may come from any bytes: a block of more
// cells than a heap block holds is refused, not computed past the int's range.
TEST_F(ListWorkers, BlocksOfMoreCellsThanABlockHoldsAreRefused)
{
    EXPECT_EQ(NewCells(346707200), kNullHandle);
    EXPECT_EQ(NewCells(-1), kNullHandle);
    EXPECT_EQ(NewCells(65535 / 12 + 1), kNullHandle);
    const McsHandle most = NewCells(65535 / 12);
    ASSERT_NE(most, kNullHandle);
    EXPECT_EQ(ResizeCells(most, 410323200), kNullHandle); // and the block is freed
    EXPECT_EQ(HandleHeapBlocksInUse(), 0);
}

TEST_F(ListWorkers, OperandPatterns)
{
    const complex_bcd a = HeapList({"1", "2", "3"}), b = HeapList({"1", "2"}), ten = Value("10");
    complex_bcd r{};
    ValueAdd(&a, &b, &r, kReal);
    EXPECT_EQ(ErrorOf(r), "ERR 9");
    ValueAdd(&a, &ten, &r, kReal);
    EXPECT_EQ(Elements(r), Expected({"11", "12", "13"}));
    Release({&r});
    ValueSubtract(&ten, &a, &r, kReal);
    EXPECT_EQ(Elements(r), Expected({"9", "8", "7"}));
    Release({&r});
    const complex_bcd c = HeapList({"1", "3"}), d = HeapList({"1", "2"});
    ValueEqual(&d, &c, &r);
    EXPECT_EQ(r.re.b[0], 0x20);
    EXPECT_EQ(Elements(r), Expected({"1", "0"}));
    Release({&r, &a, &b, &c, &d});
}

TEST_F(ListWorkers, TimesImaginaryUnitKeepsTheImaginaryHalf)
{
    const complex_bcd a = HeapList({"1", "2"}), i = Value("0,1");
    complex_bcd r{};
    ValueMultiply(&a, &i, &r, kComplex);
    ASSERT_EQ(r.re.b[0], 0xA0);
    EXPECT_EQ(Elements(r), Expected({"0,1", "0,2"}));
    const std::uint8_t* cells = HandleHeapBlock(RefCellHandle(&r.re));
    EXPECT_EQ(cells[0], 0x80); // real cell 0 with the complex flag set
    Release({&r, &a});
}

TEST_F(ListWorkers, SquareRootPreScan)
{
    const complex_bcd a = HeapList({"4", "-1"});
    complex_bcd r{};
    ValueSqrt(&a, &r, kReal);
    EXPECT_EQ(ErrorOf(r), "ERR 17");
    ValueSqrt(&a, &r, kComplex);
    ASSERT_EQ(r.re.b[0], 0xA0);
    EXPECT_EQ(Elements(r), Expected({"2", "0,1"}));
    Release({&r, &a});
}

// Each pre-scan in real mode refuses before any element is computed, and a
// reused array is freed; in complex mode the elements decide.
TEST_F(ListWorkers, EveryPreScanInBothModes)
{
    struct Case {
        const char* name;
        complex_bcd* (*run)(const complex_bcd*, complex_bcd*, int);
        const char* outside;
        const char* realError;
        const char* complexResult; // "" for an element error (Ma ERROR)
    };
    const Case cases[] = {
        {"sqrt", ValueSqrt, "-4", "ERR 17", "0,2"},
        {"ln", ValueLn, "-1", "ERR 17", "0,3.1415926535898"},
        {"log", ValueLog, "-10", "ERR 17", "1,1.36437635384184"},
        {"acosh", ValueAcosh, "0.5", "ERR 3", ""},
        {"atanh", ValueAtanh, "2", "ERR 3", ""},
        {"asin", [](const complex_bcd* a, complex_bcd* r, int m) { return ValueAsin(a, r, kDegrees, m); }, "2",
         "ERR 3", ""},
        {"acos", [](const complex_bcd* a, complex_bcd* r, int m) { return ValueAcos(a, r, kDegrees, m); }, "-2",
         "ERR 3", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        complex_bcd reused = HeapList({k.outside});
        k.run(&reused, &reused, kReal); // mode 1: the worker owns the array and frees it
        EXPECT_EQ(ErrorOf(reused), k.realError);
        const complex_bcd a = HeapList({k.outside});
        complex_bcd r{};
        k.run(&a, &r, kComplex);
        if (*k.complexResult == 0) {
            EXPECT_EQ(ErrorOf(r), "ERR 3");
        } else {
            EXPECT_EQ(Elements(r), Expected({k.complexResult}));
            Release({&r});
        }
        Release({&a});
    }
    // A comparison that fails (an error value among the elements) is Ma ERROR.
    complex_bcd broken = HeapList({"1", "2"});
    MakeErrorValue(5, reinterpret_cast<oneside_bcd*>(HandleHeapBlock(RefCellHandle(&broken.re)) + 12));
    complex_bcd r{};
    ValueSqrt(&broken, &r, kComplex);
    EXPECT_EQ(ErrorOf(r), "ERR 3");
    Release({&broken});
}

TEST_F(ListWorkers, ReuseModeOneGrowsAndShrinksBack)
{
    complex_bcd a = HeapList({"1", "2"});
    const McsHandle handle = RefCellHandle(&a.re);
    const complex_bcd z = Value("2,0.5"), zc = Value("0,-0.5");
    // a + (2 + 0.5i) is complex: the array doubles.
    ValueAdd(&a, &z, &a, kComplex);
    ASSERT_EQ(a.re.b[0], 0xA0);
    EXPECT_EQ(RefCellHandle(&a.re), handle);
    EXPECT_EQ(HandleHeapSize(handle), 48u);
    EXPECT_EQ(Elements(a), Expected({"3,0.5", "4,0.5"}));
    // ... and back: the imaginary parts cancel, the array shrinks to real cells.
    ValueAdd(&a, &zc, &a, kComplex);
    EXPECT_EQ(a.re.b[0], 0x20);
    EXPECT_EQ(HandleHeapSize(handle), 24u);
    EXPECT_EQ(Elements(a), Expected({"3", "4"}));
    Release({&a});
}

TEST_F(ListWorkers, ReuseModeOneWithComplexSecondOperandShrinksWhenAllReal)
{
    complex_bcd a = HeapList({"1", "2"});
    const complex_bcd zero = Value("0,1");
    ValueMultiply(&a, &zero, &a, kComplex);
    EXPECT_EQ(a.re.b[0], 0xA0);
    const complex_bcd i = Value("0,-1");
    ValueMultiply(&a, &i, &a, kComplex); // i x -i = 1
    EXPECT_EQ(a.re.b[0], 0x20);
    EXPECT_EQ(HandleHeapSize(RefCellHandle(&a.re)), 24u);
    EXPECT_EQ(Elements(a), Expected({"1", "2"}));
    Release({&a});
}

TEST_F(ListWorkers, ReuseModeTwoAndFreedOnFailure)
{
    const complex_bcd one = Value("1");
    complex_bcd b = HeapList({"2", "4"});
    const McsHandle handle = RefCellHandle(&b.re);
    ValueDivide(&one, &b, &b, kReal); // mode 2
    EXPECT_EQ(RefCellHandle(&b.re), handle);
    EXPECT_EQ(Elements(b), Expected({"0.5", "0.25"}));
    Release({&b});

    // An element error frees the reused array: nothing is left (TearDown).
    complex_bcd c = HeapList({"1", "0"});
    ValueDivide(&one, &c, &c, kReal);
    EXPECT_EQ(ErrorOf(c), "ERR 3");
    // And a new array too.
    const complex_bcd d = HeapList({"1", "0"});
    complex_bcd r{};
    ValueDivide(&one, &d, &r, kReal);
    EXPECT_EQ(ErrorOf(r), "ERR 3");
    // Lengths that differ free the reused array as well.
    complex_bcd e = HeapList({"1", "2", "3"});
    ValueAdd(&e, &d, &e, kReal);
    EXPECT_EQ(ErrorOf(e), "ERR 9");
    Release({&d});
}

TEST_F(ListWorkers, ScalarOperandThatIsTheResultCell)
{
    complex_bcd ten = Value("10");
    const complex_bcd a = HeapList({"1", "2", "3"});
    ValueSubtract(&ten, &a, &ten, kReal); // the first element overwrites the 10
    EXPECT_EQ(Elements(ten), Expected({"9", "8", "7"}));
    Release({&ten, &a});
}

TEST_F(ListWorkers, OperandArrayInNeitherRegionIsMemoryError)
{
    complex_bcd lost{};
    MakeListRef(&lost, kHandleHeapTag + 200, 2, 1); // a free slot
    const complex_bcd one = Value("1");
    complex_bcd r{};
    ValueAdd(&lost, &one, &r, kReal);
    EXPECT_EQ(ErrorOf(r), "ERR 4");
    ValueNegate(&lost, &r, kReal);
    EXPECT_EQ(ErrorOf(r), "ERR 4");
}

TEST_F(ListWorkers, NegateKeepsTheImaginaryHalf)
{
    const complex_bcd a = HeapList({"1", "2"}, true);
    complex_bcd r{};
    ValueNegate(&a, &r, kComplex);
    EXPECT_EQ(r.re.b[0], 0xA0);
    EXPECT_EQ(HandleHeapSize(RefCellHandle(&r.re)), 48u);
    EXPECT_EQ(Elements(r), Expected({"-1", "-2"}));
    Release({&r, &a});
}

// An element whose result is real gets 12 zero bytes as its imaginary cell in
// a result with an imaginary half, whatever the reused array held there.
TEST_F(ListWorkers, ImaginaryCellsOfRealElementsAreZero)
{
    complex_bcd a = HeapList({"1,1", "2"});
    std::uint8_t* cells = HandleHeapBlock(RefCellHandle(&a.re));
    std::memset(cells + 12 * 3, 0x5A, 12); // element 2 is real: its imaginary cell is not read
    const complex_bcd zero = Value("0");
    ValueAdd(&a, &zero, &a, kComplex); // mode 1
    ASSERT_EQ(a.re.b[0], 0xA0);
    EXPECT_EQ(Elements(a), Expected({"1,1", "2"}));
    cells = HandleHeapBlock(RefCellHandle(&a.re));
    EXPECT_TRUE(std::all_of(cells + 12 * 3, cells + 12 * 4, [](std::uint8_t b) { return b == 0; }));
    Release({&a});
}

TEST_F(ListWorkers, ComplexListsUseRadians)
{
    const complex_bcd real = HeapList({"90"}), complex = HeapList({"90"}, true);
    complex_bcd r1{}, r2{};
    ValueSin(&real, &r1, kDegrees, kComplex);
    ValueSin(&complex, &r2, kDegrees, kComplex);
    EXPECT_EQ(Elements(r1), Expected({"1"}));
    const complex_bcd ninety = Value("90");
    complex_bcd inRadians{};
    ValueSin(&ninety, &inRadians, 1, kReal);
    EXPECT_EQ(Elements(r2), std::vector<std::string>{Show(inRadians.re)});
    EXPECT_NE(Elements(r2), Elements(r1));
    Release({&r1, &r2, &real, &complex});
}

class StoredList : public ListWorkers {
protected:
    void SetUp() override
    {
        ListWorkers::SetUp();
        ASSERT_EQ(McsInitialize(), MCS_OK);
        ASSERT_EQ(ListCreate(0, 1, 3), 0);
        for (int i = 1; i <= 3; ++i) {
            const complex_bcd v = Value(std::to_string(i));
            ASSERT_EQ(ListSetElement(0, 1, i, &v), 0);
        }
        ASSERT_EQ(ListRefByFileAndNumber(0, 1, &stored_), 1);
        ASSERT_EQ(MemoryRegionOf(RefCellHandle(&stored_.re)), 1);
    }
    std::vector<std::string> StoredElements()
    {
        std::vector<std::string> out;
        for (int i = 1; i <= 3; ++i) {
            complex_bcd v{};
            ListGetElement(0, 1, i, &v);
            out.push_back(Show(v.re));
        }
        return out;
    }
    complex_bcd stored_{};
};

TEST_F(StoredList, NeverReusedOrFreed)
{
    complex_bcd r = stored_;
    const complex_bcd ten = Value("10");
    ValueAdd(&r, &ten, &r, kReal); // the result cell is the stored operand's: mode 0 all the same
    EXPECT_EQ(MemoryRegionOf(RefCellHandle(&r.re)), 0);
    EXPECT_EQ(Elements(r), Expected({"11", "12", "13"}));
    EXPECT_EQ(StoredElements(), Expected({"1", "2", "3"}));
    Release({&r});
    complex_bcd s = stored_;
    ValueSqrt(&s, &s, kReal);
    EXPECT_EQ(MemoryRegionOf(RefCellHandle(&s.re)), 0);
    Release({&s});
    EXPECT_EQ(StoredElements(), Expected({"1", "2", "3"}));
}

TEST_F(StoredList, StatisticsInPlaceOnStoredAndHeapLists)
{
    complex_bcd s = stored_;
    ASSERT_EQ(ValueNormalP(&s), 1);
    EXPECT_EQ(MemoryRegionOf(RefCellHandle(&s.re)), 0); // a new array
    EXPECT_EQ(Elements(s), Expected({"0.84134", "0.97725", "0.99865"}));
    EXPECT_EQ(StoredElements(), Expected({"1", "2", "3"}));
    Release({&s});

    complex_bcd h = HeapList({"0"});
    const McsHandle handle = RefCellHandle(&h.re);
    ASSERT_EQ(ValueNormalP(&h), 1);
    EXPECT_EQ(RefCellHandle(&h.re), handle); // written in place
    EXPECT_EQ(Elements(h), Expected({"0.5"}));
    Release({&h});

    complex_bcd z = HeapList({"1,1"});
    EXPECT_EQ(ValueNormalP(&z), 0);
    EXPECT_EQ(ErrorOf(z), "ERR 25"); // released first
}

// The list column of the value layer's tables: one case per worker.
TEST_F(ListWorkers, ValueLayerReachesEachWorker)
{
    struct Case {
        const char* name;
        std::function<void(const complex_bcd*, complex_bcd*)> run;
        std::vector<std::string> want;
    };
    const complex_bcd two = Value("2");
    const std::vector<Case> cases = {
        {"arithmetic", [&](const complex_bcd* a, complex_bcd* r) { ValueMultiply(a, &two, r, kReal); }, {"2", "8"}},
        {"power", [&](const complex_bcd* a, complex_bcd* r) { ValuePower(a, &two, r, kReal); }, {"1", "16"}},
        {"equality", [&](const complex_bcd* a, complex_bcd* r) { ValueNotEqual(a, &two, r); }, {"1", "1"}},
        {"real binary", [&](const complex_bcd* a, complex_bcd* r) { ValueLess(a, &two, r); }, {"1", "0"}},
        {"unary", [](const complex_bcd* a, complex_bcd* r) { ValuePow10(a, r, kReal); }, {"10", "10000"}},
        {"root and log", [](const complex_bcd* a, complex_bcd* r) { ValueSqrt(a, r, kReal); }, {"1", "2"}},
        {"acosh", [](const complex_bcd* a, complex_bcd* r) { ValueAcosh(a, r, kReal); }, {"0", "2.06343706889556"}},
        {"atanh", [](const complex_bcd* a, complex_bcd* r) { ValueAtanh(a, r, kReal); }, {"ERR"}},
        {"arc sine", [](const complex_bcd* a, complex_bcd* r) { ValueAsin(a, r, kDegrees, kReal); }, {"ERR"}},
        {"trig", [](const complex_bcd* a, complex_bcd* r) { ValueCos(a, r, kDegrees, kReal); },
         {"0.999847695156391", "0.997564050259824"}},
        {"integer part", [](const complex_bcd* a, complex_bcd* r) { ValueFrac(a, r, kReal); }, {"0", "0"}},
        {"to real", [](const complex_bcd* a, complex_bcd* r) { ValueImagPart(a, r); }, {"0", "0"}},
        {"map", [](const complex_bcd* a, complex_bcd* r) { ValueNegate(a, r, kReal); }, {"-1", "-4"}},
        {"real unary", [](const complex_bcd* a, complex_bcd* r) { ValueFactorial(a, r); }, {"1", "24"}},
        {"angle mark", [](const complex_bcd* a, complex_bcd* r) { ValueFromDegrees(a, r, kDegrees); }, {"1", "4"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const complex_bcd a = HeapList({"1", "4"});
        complex_bcd r{};
        k.run(&a, &r);
        if (k.want[0] == "ERR") {
            EXPECT_EQ(ErrorOf(r), "ERR 3");
        } else {
            EXPECT_EQ(Elements(r), Expected(k.want));
            Release({&r});
        }
        Release({&a});
    }
    // A real list with a complex number, element by element.
    const complex_bcd a = HeapList({"1", "2"}), z = Value("1,1");
    complex_bcd r{};
    ValueAdd(&a, &z, &r, kComplex);
    EXPECT_EQ(Elements(r), Expected({"2,1", "3,1"}));
    Release({&r});
    // ... and compared with = to it (the elements are real, so all differ).
    const complex_bcd one = Value("1,0"), w = Value("2,1");
    ValueEqual(&a, &w, &r);
    EXPECT_EQ(r.re.b[0], 0x20);
    EXPECT_EQ(Elements(r), Expected({"0", "0"}));
    Release({&r});
    ValueEqual(&a, &one, &r);
    EXPECT_EQ(Elements(r), Expected({"1", "0"}));
    Release({&r, &a});
}

TEST_F(ListWorkers, SumProdCumlPercentOfValues)
{
    const complex_bcd a = HeapList({"1", "1", "2"});
    complex_bcd r{};
    ValueSum(&a, &r);
    EXPECT_EQ(Show(r.re), Show("4"));
    ValueProd(&a, &r);
    EXPECT_EQ(Show(r.re), Show("2"));
    ValueCuml(&a, &r);
    EXPECT_EQ(Elements(r), Expected({"1", "2", "4"}));
    Release({&r});
    ValuePercent(&a, &r);
    EXPECT_EQ(Elements(r), Expected({"25", "25", "50"}));
    Release({&r, &a});
    const complex_bcd seven = Value("7");
    ValueSum(&seven, &r);
    EXPECT_EQ(ErrorOf(r), "ERR 3");
}

} // namespace

}  // namespace list_workers_test
