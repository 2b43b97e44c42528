// The value layer's dispatch: each row of the two-operand and one-operand
// tables for numbers (real, fraction, complex, errors in either place), the
// power and polar rules, the cases the dispatch decides itself for lists and
// matrices, and which cases reach the list or matrix worker.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ListArrays.h"
#include "RealCells.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/numbers/ValueLayer.h"

namespace value_dispatch_test {

namespace {

constexpr int kReal = 0;    // complex mode off
constexpr int kComplex = 1; // complex mode on
constexpr int kDegrees = 0;

// Operands by text: "L"/"LC" a real/complex list, "M"/"MC" a real/complex
// matrix, "E<n>" an error value, "re" or "re,im" a number.
complex_bcd Operand(const std::string& text)
{
    // Zeroed so that bytes not set below, among them the handle in bytes 8 to 11, stay zero. Such
    // a reference names no array in the heap; tests that need one write a handle there.
    complex_bcd v{};
    if (text == "L" || text == "LC" || text == "M" || text == "MC") {
        // The high bits of byte 0 carry the kind, 0x20 for a list and 0x30 for a matrix, and 0x80
        // marks complex elements: "L" gives 0x20, "LC" 0xA0, "M" 0x30 and "MC" 0xB0.
        v.re.b[0] = std::uint8_t((text[0] == 'L' ? 0x20 : 0x30) | (text.size() == 2 ? 0x80 : 0));
        v.re.b[2] = 3;
        v.re.b[4] = text[0] == 'M' ? 2 : 0;
        return v;
    }
    // Tests the first character alone, so an exponent inside a number does not match. "E17" puts
    // ErrorCell(17) into the real cell and returns v with its imaginary bytes still zero.
    if (text[0] == 'E') return v.re = ErrorCell(unsigned(std::stoi(text.substr(1)))), v;
    const std::size_t comma = text.find(',');
    const oneside_bcd re = Num(text.substr(0, comma).c_str());
    // The temporary string of substr lives until Num has returned, so the pointer stays valid for
    // the call.
    const oneside_bcd im = Num(comma == std::string::npos ? "0" : text.substr(comma + 1).c_str());
    return *ValueFromComplexPair(&re, &im, &v);
}

// "ERR n", "re" for a real (bytes 12-23 zero), "re,im" for a complex number.
std::string Text(const complex_bcd& v)
{
    // Errors come first: only the code counts, so whatever an error result holds in its imaginary
    // bytes is not compared.
    if (ValueErrorCode(&v) != 0) return Show(v.re);
    if (ValueIsComplex(&v) == 0) {
        // Observe fills the result with 0x5A beforehand, so a function that sets only the real
        // cell of a real result is caught here: the added text makes the comparison fail.
        const bool clean = std::all_of(v.im.b, v.im.b + 12, [](std::uint8_t b) { return b == 0; });
        return Show(v.re) + (clean ? "" : " with an imaginary cell");
    }
    oneside_bcd re = v.re;
    // The complex flag sits in the top bit of the real cell's first byte. It is cleared on a copy
    // so that Show gets a plain number and v stays as it was.
    re.b[0] &= 0x7F;
    return Show(re) + "," + Show(v.im);
}

// The operands of the table rows: "L"/"LC" and "M"/"MC" become temporary
// arrays in the handle heap ({1, 2, 3}, {1+i, 2, 3}, [[1, 2], [3, 4]] and
// [[1+i, 2], [3, 4]]), so that a worker reached by a row computes a real
// result; every other text is Operand's.
complex_bcd RowOperand(const std::string& text)
{
    if (text == "L") return HeapList({"1", "2", "3"});
    if (text == "LC") return HeapList({"1,1", "2", "3"});
    if (text == "M") return HeapMatrix(2, 2, {"1", "2", "3", "4"});
    if (text == "MC") return HeapMatrix(2, 2, {"1,1", "2", "3", "4"});
    return Operand(text);
}

// The expected text: "LW" for a case that reaches a list worker (a new list
// in the handle heap), "MW" for one that reaches a matrix worker (a new
// matrix there; the matrix inverse among them), else a result as Operand
// reads it.
struct Outcome {
    std::string text;
    int kind;          // ValueKind of the result
    // -1 when the result is no array, so that it cannot be mistaken for 0, the region of the
    // handle heap.
    int region;        // MemoryRegionOf an array result's handle
};

// Runs one operation into a prefilled result cell. Text, kind and region are recorded first,
// because the reference is useless once its array has been released.
template <typename F>
Outcome Observe(F run)
{
    complex_bcd r;
    std::memset(&r, 0x5A, sizeof r);
    run(&r);
    const int kind = ValueKind(&r);
    const int region = kind == 2 || kind == 3 ? MemoryRegionOf(RefCellHandle(&r.re)) : -1;
    Outcome got{Text(r), kind, region};
    // A heap result is released here so that RunRow finds its slot count unchanged. A function
    // that returns its operand's own reference therefore does not fit the tables: this call would
    // free the operand's array. The conjugate of a real list, which does so, has its own test
    // below.
    if (region == 0) ValueReleaseTemp(&r);
    return got;
}

// Worker rows check only the kind and place of the result, not its elements. For other rows the
// expected text goes through Operand and Text, so both sides have the same spelling: "E3" is
// compared as "ERR 3".
void ExpectOutcome(const Outcome& got, const std::string& want)
{
    if (want == "LW" || want == "MW") {
        EXPECT_EQ(got.kind, want == "LW" ? 2 : 3) << "the worker was not reached: " << got.text;
        EXPECT_EQ(got.region, 0) << "the result is not a new array in the handle heap";
        return;
    }
    EXPECT_EQ(got.text, Text(Operand(want)));
}

// Runs a table row on heap-backed operands and checks that the row left no
// array behind besides its operands, which it then releases.
template <typename F>
void RunRow(std::initializer_list<const complex_bcd*> operands, F run, const std::string& want)
{
    // Taken after the caller has built the operands, so their arrays are part of the count and a
    // freed operand shows up as a lower number.
    const int before = UsedHeapSlots();
    ExpectOutcome(Observe(run), want);
    EXPECT_EQ(UsedHeapSlots(), before) << "an array was left behind or an operand's array freed";
    // The operands go last, after the count has been compared. Failed checks above do not leave
    // the function, so a failing row releases them too.
    for (const complex_bcd* v : operands) ValueReleaseTemp(v);
}

using Binary = complex_bcd* (*)(const complex_bcd*, const complex_bcd*, complex_bcd*, int);

// Gives functions without a mode parameter the signature of Binary, so that their pointers fit the
// table; the row's m is dropped.
template <complex_bcd* (*f)(const complex_bcd*, const complex_bcd*, complex_bcd*)>
complex_bcd* NoMode(const complex_bcd* a, const complex_bcd* b, complex_bcd* r, int) { return f(a, b, r); }

struct BinaryCase {
    const char* name;
    Binary run;
    const char* a;
    const char* b;
    // The complex mode for the arithmetic rows, the angle unit for ∠, Pol( and Rec(; NoMode rows
    // ignore it.
    int m;
    const char* want;
};

// The rows pin the order of the checks as well as the values. With two errors the first operand's
// wins, and an error beats a matrix in "M" + "E17"; ∠ differs, since "E2" ∠ "M" is error 3. A
// complex number beside a list reaches the worker for = but gives error 25 for <. For the nth root
// and the log the index or base is the first operand, so 3 and 8 give 2. (1+2i)/(3+4i) is
// (11+2i)/25, hence 0.44,0.08 or, from the exact division, 11a25,2a25.
const BinaryCase kBinary[] = {
    {"add plain", ValueAddPlain, "1", "2", kReal, "3"},
    {"add plain", ValueAddPlain, "1a2", "1a3", kReal, "5a6"},
    {"add plain", ValueAddPlain, "2,3", "1,-3", kComplex, "3"},
    {"add plain", ValueAddPlain, "E2", "E17", kReal, "E2"},
    {"add plain", ValueAddPlain, "1", "E17", kReal, "E17"},
    {"add plain", ValueAddPlain, "M", "E17", kReal, "E17"},
    {"add plain", ValueAddPlain, "M", "M", kReal, "MW"},
    {"add plain", ValueAddPlain, "M", "1", kReal, "E3"},
    {"add plain", ValueAddPlain, "L", "1,1", kReal, "LW"},
    {"add", ValueAdd, "1", "1a3", kReal, "4a3"},
    {"add", ValueAdd, "0.1", "-0.0999999999999999", kReal, "0"},
    {"subtract plain", ValueSubtractPlain, "1,1", "0,1", kComplex, "1"},
    {"subtract", ValueSubtract, "1,2", "1,2", kComplex, "0"},
    {"subtract", ValueSubtract, "M", "MC", kReal, "MW"},
    {"multiply", ValueMultiply, "1,2", "3,4", kComplex, "-5,10"},
    {"multiply", ValueMultiply, "2", "1a3", kReal, "2a3"},
    {"multiply", ValueMultiply, "M", "2", kReal, "MW"},
    {"multiply", ValueMultiply, "2", "M", kReal, "MW"},
    {"multiply", ValueMultiply, "M", "M", kReal, "MW"},
    {"multiply", ValueMultiply, "M", "L", kReal, "E3"},
    {"multiply", ValueMultiply, "M", "1,1", kReal, "E3"},
    {"multiply", ValueMultiply, "MC", "2", kReal, "E3"},
    {"divide", ValueDivide, "1", "4", kReal, "0.25"},
    {"divide", ValueDivide, "1,2", "3,4", kComplex, "0.44,0.08"},
    {"divide", ValueDivide, "M", "2", kReal, "E3"},
    {"divide", ValueDivide, "2", "L", kReal, "LW"},
    {"divide exact", ValueDivideExact, "1", "3", kReal, "1a3"},
    {"divide exact", ValueDivideExact, "1,2", "3,4", kComplex, "11a25,2a25"},
    {"power", ValuePower, "2", "10", kReal, "1024"},
    {"power", ValuePower, "-8", "1a3", kReal, "-2"},
    {"power", ValuePower, "-8", "1a2", kReal, "E17"},
    {"power", ValuePower, "-8", "1a3", kComplex, "1,1.73205080756888"},
    {"power", ValuePower, "0,1", "2", kComplex, "-1"},
    {"power", ValuePower, "M", "2", kReal, "MW"},
    {"power", ValuePower, "2", "M", kReal, "E3"},
    {"power", ValuePower, "M", "L", kReal, "E3"},
    {"power", ValuePower, "L", "2", kReal, "LW"},
    {"=", NoMode<ValueEqual>, "1a2", "0.5", kReal, "1"},
    {"=", NoMode<ValueEqual>, "1,2", "1,2", kReal, "1"},
    {"=", NoMode<ValueEqual>, "1,2", "1,3", kReal, "0"},
    {"=", NoMode<ValueEqual>, "L", "1,1", kReal, "LW"},
    {"=", NoMode<ValueEqual>, "M", "M", kReal, "E3"},
    {"≠", NoMode<ValueNotEqual>, "1,2", "1,3", kReal, "1"},
    {"<", NoMode<ValueLess>, "1", "2", kReal, "1"},
    {"<", NoMode<ValueLess>, "1,1", "2", kReal, "E3"},
    {"<", NoMode<ValueLess>, "L", "1,1", kReal, "E25"},
    {"<", NoMode<ValueLess>, "LC", "1", kReal, "E25"},
    {"<", NoMode<ValueLess>, "L", "1", kReal, "LW"},
    {">", NoMode<ValueGreater>, "2", "1", kReal, "1"},
    {"≤", NoMode<ValueLessEqual>, "2", "2", kReal, "1"},
    {"≥", NoMode<ValueGreaterEqual>, "1", "2", kReal, "0"},
    {"nPr", NoMode<ValuePermutations>, "5", "2", kReal, "20"},
    {"nPr", NoMode<ValuePermutations>, "L", "1,1", kReal, "E25"},
    {"nCr", NoMode<ValueCombinations>, "5", "2", kReal, "10"},
    {"and", NoMode<ValueLogicalAnd>, "1", "0", kReal, "0"},
    {"and", NoMode<ValueLogicalAnd>, "1,1", "L", kReal, "E25"},
    {"or", NoMode<ValueLogicalOr>, "0", "2", kReal, "1"},
    {"bit and", NoMode<ValueBitAnd>, "12", "10", kReal, "8"},
    {"bit and", NoMode<ValueBitAnd>, "L", "1", kReal, "E3"},
    {"bit and", NoMode<ValueBitAnd>, "1,1", "1", kReal, "E3"},
    {"bit or", NoMode<ValueBitOr>, "12", "10", kReal, "14"},
    {"bit xor", NoMode<ValueBitXor>, "12", "10", kReal, "6"},
    {"bit xnor", NoMode<ValueBitXnor>, "-1", "0", kReal, "0"},
    {"difference clean", ValueDifferenceClean, "0.299999999999999", "0.3", kReal, "0"},
    {"nth root", ValueNthRoot, "3", "8", kReal, "2"},
    {"nth root", ValueNthRoot, "3", "-8", kReal, "-2"},
    {"nth root", ValueNthRoot, "E2", "E17", kReal, "E2"},
    {"log base", ValueLogBase, "10", "0.1", kReal, "-1"},
    {"log base", ValueLogBase, "E2", "E17", kReal, "E2"},
    {"log base", ValueLogBase, "E2", "M", kReal, "E2"},
    {"∠", ValueFromPolar, "2", "0", kDegrees, "2"},
    {"∠", ValueFromPolar, "2", "90", kDegrees, "0,2"},
    {"∠", ValueFromPolar, "-1", "0", kDegrees, "E3"},
    {"∠", ValueFromPolar, "L", "0", kDegrees, "E3"},
    {"∠", ValueFromPolar, "E2", "M", kDegrees, "E3"},
    {"∠", ValueFromPolar, "E2", "E17", kDegrees, "E2"},
    {"∠", ValueFromPolar, "1,1", "0", kDegrees, "E3"},
    {"Pol(", ValueToPolar, "L", "1", kDegrees, "E3"},
    {"Pol(", ValueToPolar, "1,1", "1", kDegrees, "E3"},
    {"Pol(", ValueToPolar, "0", "0", kDegrees, "E3"},
    {"Rec(", ValueToRectangular, "M", "1", kDegrees, "E3"},
    {"Rec(", ValueToRectangular, "1", "E8", kDegrees, "E8"},
};

TEST(ValueDispatch, TwoOperandRows)
{
    for (const BinaryCase& k : kBinary) {
        SCOPED_TRACE(std::string(k.a) + " " + k.name + " " + k.b);
        const complex_bcd a = RowOperand(k.a), b = RowOperand(k.b);
        RunRow({&a, &b}, [&](complex_bcd* r) { k.run(&a, &b, r, k.m); }, k.want);
    }
}

using Unary = complex_bcd* (*)(const complex_bcd*, complex_bcd*, int);

// Fixes the angle unit to degrees and passes the row's m on as the complex mode.
template <complex_bcd* (*f)(const complex_bcd*, complex_bcd*, int, int)>
complex_bcd* InDegrees(const complex_bcd* a, complex_bcd* r, int m) { return f(a, r, kDegrees, m); }
// For functions without a mode: the row's m has no effect, which is why "3,4" can stand beside
// kReal in the imag and conjugate rows.
template <complex_bcd* (*f)(const complex_bcd*, complex_bcd*)>
complex_bcd* Plain(const complex_bcd* a, complex_bcd* r, int) { return f(a, r); }
// Here m is the angle unit instead: 100 grads with kDegrees give 90.
template <complex_bcd* (*f)(const complex_bcd*, complex_bcd*, int)>
complex_bcd* WithUnit(const complex_bcd* a, complex_bcd* r, int u) { return f(a, r, u); }
// The digit count is fixed at 1, so 1.25 gives 1.3 and -1.25 gives -1.3: a half is rounded away
// from zero.
complex_bcd* RndFix1(const complex_bcd* a, complex_bcd* r, int) { return ValueRndFix(a, r, 1); }

struct UnaryCase {
    const char* name;
    Unary run;
    const char* a;
    int m; // the complex mode, or the unit of the angle marks
    const char* want;
};

// Some rows show where neighbours differ. intg goes down to the next integer and int cuts toward
// zero, so -1.5 gives -2 and -1. Complex mode turns √-4 and ln -1 into complex results, but asin 2
// and atanh 2 stay error 3 in it. The conjugate takes a complex list to the worker and refuses a
// complex matrix.
const UnaryCase kUnary[] = {
    {"√", ValueSqrt, "4", kReal, "2"},
    {"√", ValueSqrt, "1a4", kReal, "1a2"},
    {"√", ValueSqrt, "-4", kReal, "E17"},
    {"√", ValueSqrt, "-4", kComplex, "0,2"},
    {"√", ValueSqrt, "3,4", kComplex, "2,1"},
    {"√", ValueSqrt, "L", kReal, "LW"},
    {"√", ValueSqrt, "M", kReal, "E3"},
    {"√", ValueSqrt, "E2", kReal, "E2"},
    {"ln", ValueLn, "-1", kReal, "E17"},
    {"ln", ValueLn, "-1", kComplex, "0,3.1415926535898"},
    {"log", ValueLog, "100", kReal, "2"},
    {"e^", ValueExp, "0", kReal, "1"},
    {"e^", ValueExp, "0,1", kComplex, "0.540302305868142,0.841470984807895"},
    {"10^", ValuePow10, "2", kReal, "100"},
    {"sin", InDegrees<ValueSin>, "30", kReal, "0.5"},
    {"sin", InDegrees<ValueSin>, "1,1", kComplex, "E3"},
    {"sin", InDegrees<ValueSin>, "L", kReal, "LW"},
    {"cos", InDegrees<ValueCos>, "M", kReal, "E3"},
    {"tan", InDegrees<ValueTan>, "45", kReal, "1"},
    {"atan", InDegrees<ValueAtan>, "1", kReal, "45"},
    {"asin", InDegrees<ValueAsin>, "2", kReal, "E3"},
    {"asin", InDegrees<ValueAsin>, "2", kComplex, "E3"},
    {"asin", InDegrees<ValueAsin>, "1", kReal, "90"},
    {"acos", InDegrees<ValueAcos>, "-1.5", kComplex, "E3"},
    {"acos", InDegrees<ValueAcos>, "E17", kReal, "E17"},
    {"sinh", ValueSinh, "0", kReal, "0"},
    {"cosh", ValueCosh, "0", kReal, "1"},
    {"tanh", ValueTanh, "1,1", kComplex, "E3"},
    {"asinh", ValueAsinh, "0", kReal, "0"},
    {"acosh", ValueAcosh, "0.5", kComplex, "E3"},
    {"acosh", ValueAcosh, "1", kReal, "0"},
    {"atanh", ValueAtanh, "2", kComplex, "E3"},
    {"abs", ValueAbs, "-3", kReal, "3"},
    {"abs", ValueAbs, "3,4", kComplex, "5"},
    {"abs", ValueAbs, "M", kReal, "MW"},
    {"abs", ValueAbs, "LC", kReal, "LW"},
    {"intg", ValueIntg, "-1.5", kReal, "-2"},
    {"intg", ValueIntg, "1.5,-1.5", kComplex, "1,-2"},
    {"int", ValueInt, "-1.5", kReal, "-1"},
    {"frac", ValueFrac, "1.25", kReal, "0.25"},
    {"frac", ValueFrac, "M", kReal, "MW"},
    {"negate", ValueNegate, "1a2", kReal, "-1a2"},
    {"negate", ValueNegate, "1,2", kComplex, "-1,-2"},
    {"square", ValueSquare, "1,1", kComplex, "0,2"},
    {"square", ValueSquare, "M", kReal, "MW"},
    {"reciprocal", ValueReciprocal, "4", kReal, "0.25"},
    {"reciprocal", ValueReciprocal, "0,2", kComplex, "0,-0.5"},
    {"reciprocal", ValueReciprocal, "M", kReal, "MW"},
    {"reciprocal", ValueReciprocal, "E2", kReal, "E2"},
    {"cube root", ValueCubeRoot, "-8", kReal, "-2"},
    {"cube root", ValueCubeRoot, "M", kReal, "E3"}, // the matrix power takes integers only
    {"arg", InDegrees<ValueArg>, "-1", kReal, "180"},
    {"arg", InDegrees<ValueArg>, "0,1", kComplex, "90"},
    {"arg", InDegrees<ValueArg>, "M", kReal, "E3"},
    {"imag", Plain<ValueImagPart>, "3", kReal, "0"},
    {"imag", Plain<ValueImagPart>, "3,4", kReal, "4"},
    {"imag", Plain<ValueImagPart>, "L", kReal, "LW"},
    {"conjugate", Plain<ValueConjugate>, "3,4", kReal, "3,-4"},
    {"conjugate", Plain<ValueConjugate>, "LC", kReal, "LW"},
    {"conjugate", Plain<ValueConjugate>, "MC", kReal, "E3"},
    {"!", Plain<ValueFactorial>, "5", kReal, "120"},
    {"!", Plain<ValueFactorial>, "1,1", kReal, "E3"},
    {"!", Plain<ValueFactorial>, "LC", kReal, "E25"},
    {"!", Plain<ValueFactorial>, "L", kReal, "LW"},
    {"not", Plain<ValueLogicalNot>, "0", kReal, "1"},
    {"not", Plain<ValueLogicalNot>, "LC", kReal, "E25"},
    {"bit not", Plain<ValueBitNot>, "0", kReal, "-1"},
    {"bit not", Plain<ValueBitNot>, "L", kReal, "E3"},
    {"bit not", Plain<ValueBitNot>, "1,1", kReal, "E3"},
    {"°", WithUnit<ValueFromDegrees>, "30", kDegrees, "30"},
    {"°", WithUnit<ValueFromDegrees>, "LC", kDegrees, "E25"},
    {"r", WithUnit<ValueFromRadians>, "2", 1, "2"},
    {"g", WithUnit<ValueFromGrads>, "100", kDegrees, "90"},
    {"g", WithUnit<ValueFromGrads>, "1,1", kDegrees, "E3"},
    {"clean", Plain<ValueCleanNoise>, "0.299999999999999,1.00000000000001", kReal, "0.3,1"},
    {"clean", Plain<ValueCleanNoise>, "M", kReal, "MW"},
    {"rnd fix", RndFix1, "1.25", kReal, "1.3"},
    {"rnd fix", RndFix1, "1.25,-1.25", kReal, "1.3,-1.3"},
    {"rnd fix", RndFix1, "L", kReal, "LW"},
    {"→fraction", Plain<ValueToFraction>, "0.5,0.25", kReal, "1a2,1a4"},
    {"→fraction", Plain<ValueToFraction>, "M", kReal, "MW"},
    {"→decimal", Plain<ValueToDecimal>, "1a2", kReal, "0.5"},
    {"→decimal", Plain<ValueToDecimal>, "1a2,1a4", kReal, "0.5,0.25"},
};

TEST(ValueDispatch, OneOperandRows)
{
    for (const UnaryCase& k : kUnary) {
        SCOPED_TRACE(std::string(k.name) + " " + k.a);
        const complex_bcd a = RowOperand(k.a);
        RunRow({&a}, [&](complex_bcd* r) { k.run(&a, r, k.m); }, k.want);
    }
}

// The result may be the same object as an operand. z starts as 1+2i, and times 3+4i it is
// (3-8)+(4+6)i. If the real part -5 were stored before the imaginary part was computed, that part
// would come out as -5·4+2·3 = -14 instead of 10.
TEST(ValueDispatch, ResultWrittenOverItsOwnOperand)
{
    complex_bcd z = Operand("1,2");
    const complex_bcd w = Operand("3,4");
    ValueMultiply(&z, &w, &z, kComplex);
    EXPECT_EQ(Text(z), Text(Operand("-5,10")));
    ValueSquare(&z, &z, kComplex); // (-5 + 10i)^2 = -75 - 100i
    EXPECT_EQ(Text(z), Text(Operand("-75,-100")));
    complex_bcd x = Operand("-4");
    ValueSqrt(&x, &x, kComplex);
    EXPECT_EQ(Text(x), Text(Operand("0,2")));
    EXPECT_EQ(ValueIsComplex(&x), 1); // real part 0 with the flag set
}

// A real array is its own conjugate, so the function answers with the reference it was given and
// no new array. Operand and result then share one handle, which must be freed once only.
TEST(ValueDispatch, RealListAndMatrixConjugatesAreTheSameReference)
{
    const McsHandle handle = HandleHeapAlloc(36);
    complex_bcd list = Operand("L");
    for (int i = 0; i < 4; ++i) list.re.b[8 + i] = std::uint8_t(handle >> (8 * i));
    complex_bcd r{};
    ValueConjugate(&list, &r);
    // Twelve bytes cover the whole real cell, handle included; a copy of the array would have
    // another handle and differ.
    EXPECT_EQ(std::memcmp(r.re.b, list.re.b, 12), 0);
    const complex_bcd matrix = Operand("M");
    ValueConjugate(&matrix, &r);
    EXPECT_EQ(std::memcmp(r.re.b, matrix.re.b, 12), 0);
    HandleHeapFree(handle);
}

// The elements of a two-element list result.
std::pair<std::string, std::string> ListPair(const complex_bcd& ref)
{
    EXPECT_EQ(ref.re.b[0], 0x20);
    EXPECT_EQ(RefCellCount(&ref.re), 2);
    const McsHandle handle = RefCellHandle(&ref.re);
    oneside_bcd first{}, second{};
    // The elements are adjacent twelve-byte cells, so the second starts at offset 12. Both are
    // copied out before the array is freed.
    std::memcpy(first.b, HandleHeapBlock(handle), 12);
    std::memcpy(second.b, HandleHeapBlock(handle) + 12, 12);
    // Takes ownership of the array: after one call the reference is dead and ListPair must not be
    // called with it again.
    HandleHeapFree(handle);
    return {Show(first), Show(second)};
}

TEST(ValueDispatch, CoordinateConversionsGiveNewTwoElementLists)
{
    const complex_bcd three = Operand("3"), four = Operand("4"), two = Operand("2"), zero = Operand("0");
    complex_bcd r{};
    ValueToPolar(&three, &four, &r, kDegrees);
    // The first element is the distance, √(3²+4²) = 5; the angle in the second is not compared.
    EXPECT_EQ(ListPair(r).first, Show("5"));
    ValueToRectangular(&two, &zero, &r, kDegrees);
    EXPECT_EQ(ListPair(r), std::make_pair(Show("2"), Show("0")));
}

TEST(ValueDispatch, CoordinateConversionWithoutAFreeBlockIsMemoryError)
{
    std::vector<McsHandle> held;
    // Takes one-cell blocks until the heap refuses even twelve bytes, so the 24 bytes of a
    // two-element list cannot be had either. The null handle ends the loop and is not stored.
    for (McsHandle h; (h = HandleHeapAlloc(12)) != kNullHandle;) held.push_back(h);
    const complex_bcd three = Operand("3"), four = Operand("4");
    complex_bcd r;
    EXPECT_EQ(Text(*ValueToPolar(&three, &four, &r, kDegrees)), "ERR 4");
    EXPECT_EQ(Text(*ValueToRectangular(&three, &four, &r, kDegrees)), "ERR 4");
    // Without this a later test in the same process would find the heap full.
    for (McsHandle h : held) HandleHeapFree(h);
}

TEST(ValueDispatch, InPlaceStatisticsFunctions)
{
    complex_bcd v = Operand("1");
    EXPECT_EQ(ValueNormalP(&v), 1);
    EXPECT_EQ(Text(v), Text(Operand("0.84134")));
    v = Operand("1000");
    // A return of 0 does not by itself mean an error: here v holds a valid 0, while the complex
    // operand below also returns 0 and leaves error 3 in v.
    EXPECT_EQ(ValueNormalR(&v), 0);
    EXPECT_EQ(Text(v), Text(Operand("0")));
    v = Operand("1,1");
    EXPECT_EQ(ValueNormalQ(&v), 0);
    EXPECT_EQ(Text(v), "ERR 3");
    v = Operand("E17");
    EXPECT_EQ(ValueNormalP(&v), 0);
    EXPECT_EQ(Text(v), "ERR 17"); // left unchanged

    // A refused temporary list or matrix is released before the error overwrites it.
    for (const char* kind : {"LC", "M"}) {
        const McsHandle handle = HandleHeapAlloc(72);
        v = Operand(kind);
        for (int i = 0; i < 4; ++i) v.re.b[8 + i] = std::uint8_t(handle >> (8 * i));
        EXPECT_EQ(ValueEstimateY(&v), 0);
        EXPECT_EQ(Text(v), kind[0] == 'L' ? "ERR 25" : "ERR 3");
        // A null block shows that the handle was released. Were the error written first, the
        // handle would be lost and the array would stay in the heap. The test does not free it
        // again.
        EXPECT_EQ(HandleHeapBlock(handle), nullptr);
    }
    // No handle is set here, unlike in the loop, so the real list gets past the refusal of complex
    // elements and fails in the worker.
    v = Operand("L");
    EXPECT_EQ(ValueNormalT(&v), 0);
    EXPECT_EQ(Text(v), "ERR 4"); // the list worker's answer for an array in neither region
}

} // namespace

}  // namespace value_dispatch_test
