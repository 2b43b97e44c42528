// The operation dispatch of the evaluator: every token of the four tables
// reaches its operation, the base-n rules in 16- and 32-bit words, and the
// references to stored lists and matrices (with the size check that keeps
// reads inside an item).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "ListArrays.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/TokenString.h"
#include "calcsys/numbers/ComplexOps.h"
#include "calcsys/numbers/ListCommands.h"
#include "calcsys/numbers/ListWorkers.h"
#include "calcsys/numbers/MatrixWorkers.h"
#include "calcsys/eval/OperationDispatch.h"
#include "calcsys/numbers/ValueLayer.h"
#include "tests/support/StackLeftovers.h"

namespace operation_dispatch_test {

namespace {

// The dispatcher and the direct call get these same two settings, so a difference between their
// results comes from the token's table entry and not from the angle unit or the number mode. Rows
// that need real mode pass a literal 0 instead of kComplex.
constexpr int kRadians = 1;
constexpr int kComplex = 1;

// All 24 bytes: an error value's bytes past its number are zero, and a real
// result's imaginary half is what the value layer gives it.
std::string Bytes(const complex_bcd& v) { return BytesToHex(v.re.b, 12) + BytesToHex(v.im.b, 12); }

using Direct = std::function<void(const complex_bcd*, const complex_bcd*, complex_bcd*)>;

// A one-byte token has 0 in second; the two-byte tokens start with 0x7F and are told apart by
// second. The direct call returns nothing, so the expected answer of the dispatcher is worked out
// from the error code of its result.
struct TokenCase {
    std::uint8_t first, second;
    Direct direct;
};

// Adapts operations that work in place to the operand-and-result form of the tables: the operand
// is copied first, so it stays unchanged for the other call.
complex_bcd* Copy(const complex_bcd* a, complex_bcd* r, int (*f)(complex_bcd*))
{
    *r = *a;
    // The operation's own return value is dropped; a failure shows only in the error form left in
    // *r.
    f(r);
    return r;
}

// An error result is the error form in bytes 0-1 and zeros after it, whatever
// the destination or the stack held before: the same bytes in every run and
// every build.
TEST(OperationDispatch, ErrorResultsHoldNoLeftoverBytes)
{
    // The setup byte outlives a single test, so the mode is set here and not assumed: modes 1 to 3
    // would bring in the base-n rules.
    SetupSetByte(SETUP_MODE, 0);
    const struct {
        const char* what;
        std::function<void(complex_bcd*)> run;
    } cases[] = {
        {"log of 0", [](complex_bcd* r) { const complex_bcd z = Value("0"); ComplexLog(&z, r); }},
        {"0th root", [](complex_bcd* r) {
             // The first operand is the degree of the root and the second the radicand, so this is
             // the 0th root of 2.
             const complex_bcd x = Value("0"), y = Value("2");
             ValueNthRoot(&x, &y, r, kComplex);
         }},
        {"polar form of an overflowing modulus", [](complex_bcd* r) {
             // Each operand fits a cell, but the modulus is about 1.414 x 9.9E99 = 1.4E100, above
             // the largest cell value 9.99999999999999E99.
             const complex_bcd x = Value("9.9E99"), y = Value("9.9E99");
             ValueToPolar(&x, &y, r, kRadians);
         }},
        // The logarithms of the two operands are the quotient's operands.
        {"logarithm to a negative base in real mode", [](complex_bcd* r) {
             // The trailing 0 selects real mode, where -2 has no logarithm; here it is the first
             // operand that fails.
             const complex_bcd base = Value("-2"), x = Value("5");
             ValueLogBase(&base, &x, r, 0);
         }},
        {"logarithm of a negative number in real mode", [](complex_bcd* r) {
             // The mirrored case: the base is valid and the second operand has no real logarithm.
             const complex_bcd base = Value("2"), x = Value("-5");
             ValueLogBase(&base, &x, r, 0);
         }},
        {"square root of a negative number in real mode", [](complex_bcd* r) {
             const complex_bcd x = Value("-4");
             ValueSqrt(&x, r, 0);
         }},
        {"sine of a complex number", [](complex_bcd* r) {
             // The comma separates real and imaginary part, so this is 1+i. The row expects an
             // error even though complex mode is on.
             const complex_bcd z = Value("1,1");
             ValueSin(&z, r, kRadians, kComplex);
         }},
        {"mean of a list with a complex element", [](complex_bcd* r) {
             // The list lives on the handle heap, so the case releases it itself. The result is an
             // error value and holds no handle to release.
             const complex_bcd list = HeapList({"1", "2,1"});
             ListMean(&list, r);
             ValueReleaseTemp(&list);
         }},
    };
    // Eight cases with three fill patterns each give 24 runs. Three patterns are needed because a
    // leftover byte could match the expected zero under 0x00 alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::uint8_t before : {0x00, 0xA5, 0xFF}) {
            complex_bcd r;
            // Fills the whole destination, so a byte the operation never writes keeps the pattern
            // and shows up in the hex comparison.
            std::memset(&r, before, sizeof r);
            // Must stay directly before the run: a call in between could overwrite the prepared
            // stack bytes, and a local copied out uninitialised would then go unnoticed.
            LeaveOnStack(before);
            c.run(&r);
            EXPECT_NE(ValueErrorCode(&r), 0u);
            EXPECT_EQ(r.re.b[0], 0xF0);
            // 10 bytes of the real half and 12 of the imaginary half make 22 bytes, or 44 hex
            // digits. Bytes 0-1 are left out because they carry the error form itself.
            EXPECT_EQ(BytesToHex(r.re.b + 2, 10) + BytesToHex(r.im.b, 12), std::string(44, '0'));
        }
    }
}

// The token's entry against the operation its table names, on operands for
// which the operations differ.
TEST(OperationDispatch, EveryBinaryTokenReachesItsOperation)
{
    SetupSetByte(SETUP_MODE, 0);
    // Several tokens may share an operation: 0xA9, 0xF8 and 0xFA all expect the multiplication.
    // Operand order matters for the entries that are not symmetric, such as the root, where a is
    // the degree.
    const std::vector<TokenCase> cases = {
        {0x3D, 0, [](auto a, auto b, auto r) { ValueEqual(a, b, r); }},
        {0x11, 0, [](auto a, auto b, auto r) { ValueNotEqual(a, b, r); }},
        {0x3C, 0, [](auto a, auto b, auto r) { ValueLess(a, b, r); }},
        {0x3E, 0, [](auto a, auto b, auto r) { ValueGreater(a, b, r); }},
        {0x10, 0, [](auto a, auto b, auto r) { ValueLessEqual(a, b, r); }},
        {0x12, 0, [](auto a, auto b, auto r) { ValueGreaterEqual(a, b, r); }},
        {0x89, 0, [](auto a, auto b, auto r) { ValueAdd(a, b, r, kComplex); }},
        {0x99, 0, [](auto a, auto b, auto r) { ValueSubtract(a, b, r, kComplex); }},
        {0xA9, 0, [](auto a, auto b, auto r) { ValueMultiply(a, b, r, kComplex); }},
        {0xF8, 0, [](auto a, auto b, auto r) { ValueMultiply(a, b, r, kComplex); }},
        {0xFA, 0, [](auto a, auto b, auto r) { ValueMultiply(a, b, r, kComplex); }},
        {0xB9, 0, [](auto a, auto b, auto r) { ValueDivide(a, b, r, kComplex); }},
        {0xA8, 0, [](auto a, auto b, auto r) { ValuePower(a, b, r, kComplex); }},
        {0xB8, 0, [](auto a, auto b, auto r) { ValueNthRoot(a, b, r, kComplex); }},
        {0x88, 0, [](auto a, auto b, auto r) { ValuePermutations(a, b, r); }},
        {0x98, 0, [](auto a, auto b, auto r) { ValueCombinations(a, b, r); }},
        {0xBA, 0, [](auto a, auto b, auto r) { ValueBitAnd(a, b, r); }},
        {0xAA, 0, [](auto a, auto b, auto r) { ValueBitOr(a, b, r); }},
        {0x9A, 0, [](auto a, auto b, auto r) { ValueBitXor(a, b, r); }},
        {0x8A, 0, [](auto a, auto b, auto r) { ValueBitXnor(a, b, r); }},
        {0x7F, 0x54, [](auto a, auto b, auto r) { ValueFromPolar(a, b, r, kRadians); }},
        {0x7F, 0xB0, [](auto a, auto b, auto r) { ValueLogicalAnd(a, b, r); }},
        {0x7F, 0xB1, [](auto a, auto b, auto r) { ValueLogicalOr(a, b, r); }},
    };
    const complex_bcd a = Value("6"), b = Value("3");
    for (const TokenCase& k : cases) {
        SCOPED_TRACE(std::to_string(k.first) + " " + std::to_string(k.second));
        // Two bytes are passed even for one-byte tokens, so that the second byte has a defined
        // value whenever the dispatcher looks at it.
        const std::uint8_t token[2] = {k.first, k.second};
        // Both results start as zeros, so bytes that an operation leaves unwritten compare equal
        // and only written bytes can differ.
        complex_bcd got{}, want{};
        const int answer = ApplyBinaryToken(token, &a, &b, &got, kRadians, kComplex);
        k.direct(&a, &b, &want);
        EXPECT_EQ(Bytes(got), Bytes(want));
        // The answer is 1 for a value and 0 for an error. An operation that refuses 6 and 3 still
        // passes when the dispatcher yields the same error bytes and answers 0.
        EXPECT_EQ(answer, ValueErrorCode(&want) == 0 ? 1 : 0);
    }
    // 0x99 alone is the subtraction, but after 0x7F it names nothing in the table, so the pair
    // must be refused and not fall back to the one-byte meaning.
    const std::uint8_t unknown[2] = {0x7F, 0x99};
    complex_bcd r{};
    EXPECT_EQ(ApplyBinaryToken(unknown, &a, &b, &r, kRadians, kComplex), 0);
    EXPECT_EQ(Show(r.re), "ERR 8");
}

TEST(OperationDispatch, EveryUnaryAndPostfixTokenReachesItsOperation)
{
    SetupSetByte(SETUP_MODE, 0);
    using U = std::function<void(const complex_bcd*, complex_bcd*)>;
    // The first element is the token as two bytes, with 0 as the second for one-byte tokens. 0x87
    // and 0xB7 both expect the negation.
    const std::vector<std::pair<std::array<std::uint8_t, 2>, U>> unary = {
        {{0x81, 0}, [](auto a, auto r) { ValueSin(a, r, kRadians, kComplex); }},
        {{0x82, 0}, [](auto a, auto r) { ValueCos(a, r, kRadians, kComplex); }},
        {{0x83, 0}, [](auto a, auto r) { ValueTan(a, r, kRadians, kComplex); }},
        {{0x91, 0}, [](auto a, auto r) { ValueAsin(a, r, kRadians, kComplex); }},
        {{0x92, 0}, [](auto a, auto r) { ValueAcos(a, r, kRadians, kComplex); }},
        {{0x93, 0}, [](auto a, auto r) { ValueAtan(a, r, kRadians, kComplex); }},
        {{0xA1, 0}, [](auto a, auto r) { ValueSinh(a, r, kComplex); }},
        {{0xA2, 0}, [](auto a, auto r) { ValueCosh(a, r, kComplex); }},
        {{0xA3, 0}, [](auto a, auto r) { ValueTanh(a, r, kComplex); }},
        {{0xB1, 0}, [](auto a, auto r) { ValueAsinh(a, r, kComplex); }},
        {{0xB2, 0}, [](auto a, auto r) { ValueAcosh(a, r, kComplex); }},
        {{0xB3, 0}, [](auto a, auto r) { ValueAtanh(a, r, kComplex); }},
        {{0x85, 0}, [](auto a, auto r) { ValueLn(a, r, kComplex); }},
        {{0x95, 0}, [](auto a, auto r) { ValueLog(a, r, kComplex); }},
        {{0xA5, 0}, [](auto a, auto r) { ValueExp(a, r, kComplex); }},
        {{0xB5, 0}, [](auto a, auto r) { ValuePow10(a, r, kComplex); }},
        {{0x86, 0}, [](auto a, auto r) { ValueSqrt(a, r, kComplex); }},
        {{0x96, 0}, [](auto a, auto r) { ValueCubeRoot(a, r, kComplex); }},
        {{0x97, 0}, [](auto a, auto r) { ValueAbs(a, r, kComplex); }},
        {{0xA6, 0}, [](auto a, auto r) { ValueInt(a, r, kComplex); }},
        {{0xB6, 0}, [](auto a, auto r) { ValueFrac(a, r, kComplex); }},
        {{0xDE, 0}, [](auto a, auto r) { ValueIntg(a, r, kComplex); }},
        {{0x87, 0}, [](auto a, auto r) { ValueNegate(a, r, kComplex); }},
        {{0xB7, 0}, [](auto a, auto r) { ValueNegate(a, r, kComplex); }},
        {{0xA7, 0}, [](auto a, auto r) { ValueBitNot(a, r); }},
        {{0xFB, 0}, [](auto a, auto r) { Copy(a, r, ValueNormalP); }},
        {{0xFC, 0}, [](auto a, auto r) { Copy(a, r, ValueNormalQ); }},
        {{0xFD, 0}, [](auto a, auto r) { Copy(a, r, ValueNormalR); }},
        {{0xFE, 0}, [](auto a, auto r) { Copy(a, r, ValueNormalT); }},
        {{0x7F, 0x21}, [](auto a, auto r) { ValueDet(a, r); }},
        {{0x7F, 0x22}, [](auto a, auto r) { ValueArg(a, r, kRadians, kComplex); }},
        {{0x7F, 0x23}, [](auto a, auto r) { ValueConjugate(a, r); }},
        {{0x7F, 0x24}, [](auto a, auto r) { ValueRealPart(a, r); }},
        {{0x7F, 0x25}, [](auto a, auto r) { ValueImagPart(a, r); }},
        {{0x7F, 0x41}, [](auto a, auto r) { ValueTrn(a, r); }},
        {{0x7F, 0x46}, [](auto a, auto r) { ValueDim(a, r); }},
        {{0x7F, 0x48}, [](auto a, auto r) { ValueIdentity(a, r); }},
        {{0x7F, 0x4C}, [](auto a, auto r) { ValueSum(a, r); }},
        {{0x7F, 0x4D}, [](auto a, auto r) { ValueProd(a, r); }},
        {{0x7F, 0x4E}, [](auto a, auto r) { ValuePercent(a, r); }},
        {{0x7F, 0x4F}, [](auto a, auto r) { ValueCuml(a, r); }},
        {{0x7F, 0xB3}, [](auto a, auto r) { ValueLogicalNot(a, r); }},
    };
    // These tokens are single bytes, so the loop below passes the address of the byte itself and
    // no pair is needed.
    const std::vector<std::pair<std::uint8_t, U>> postfix = {
        {0x8B, [](auto a, auto r) { ValueSquare(a, r, kComplex); }},
        {0x9B, [](auto a, auto r) { ValueReciprocal(a, r, kComplex); }},
        {0xAB, [](auto a, auto r) { ValueFactorial(a, r); }},
        {0x9C, [](auto a, auto r) { ValueFromDegrees(a, r, kRadians); }},
        {0xAC, [](auto a, auto r) { ValueFromRadians(a, r, kRadians); }},
        {0xBC, [](auto a, auto r) { ValueFromGrads(a, r, kRadians); }},
        {0xCB, [](auto a, auto r) { Copy(a, r, ValueEstimateX); }},
        {0xCC, [](auto a, auto r) { Copy(a, r, ValueEstimateY); }},
    };
    // A list and a number, so that the list-only operations differ from the rest.
    for (const char* operand : {"0.5", "L"}) {
        for (const auto& [token, direct] : unary) {
            SCOPED_TRACE(std::string(operand) + " " + std::to_string(token[0]) + " " + std::to_string(token[1]));
            // "L" is only a marker for the heap list. The operand is built anew for each token
            // because it is released at the end of the pass.
            const complex_bcd a = *operand == 'L' ? HeapList({"0.5", "3"}) : Value(operand);
            complex_bcd got{}, want{};
            // The two calls run over different stack patterns, 0xA5 here and 0x5A before the
            // direct call, so a stack byte leaking into either result makes the two differ.
            LeaveOnStack(0xA5);
            ApplyUnaryToken(token.data(), &a, &got, kRadians, kComplex);
            LeaveOnStack(0x5A);
            direct(&a, &want);
            // Kind 2 is a list. The kinds are compared first, since a list and a number cannot be
            // compared by the same means.
            const bool gotList = ValueKind(&got) == 2, wantList = ValueKind(&want) == 2;
            EXPECT_EQ(gotList, wantList);
            // A list result is a cell holding a handle, and the two calls may return different
            // handles for equal lists, so the elements are compared instead of the cell bytes.
            if (gotList && wantList)
                EXPECT_EQ(Elements(got), Elements(want));
            else
                EXPECT_EQ(Bytes(got), Bytes(want));
            // The hex text has 48 digits; skipping 4 leaves out bytes 0-1 with the error form, and
            // the remaining 44 must be zeros.
            if (ValueErrorCode(&got) != 0) { EXPECT_EQ(Bytes(got).substr(4), std::string(44, '0')); }
            if (gotList) ValueReleaseTemp(&got);
            // Both results may refer to the same heap object. Then the release of got has already
            // freed it, and a second release must not follow.
            if (wantList && RefCellHandle(&want.re) != RefCellHandle(&got.re)) ValueReleaseTemp(&want);
            ValueReleaseTemp(&a);
        }
    }
    // 4 keeps the main postfix operations apart: its square is 16, its reciprocal 0.25 and its
    // factorial 24. It also serves as the second coordinate further down.
    const complex_bcd a = Value("4");
    for (const auto& [token, direct] : postfix) {
        SCOPED_TRACE(std::to_string(token));
        complex_bcd got{}, want{};
        LeaveOnStack(0xA5);
        ApplyPostfixToken(&token, &a, &got, kRadians, kComplex);
        LeaveOnStack(0x5A);
        direct(&a, &want);
        EXPECT_EQ(Bytes(got), Bytes(want));
        if (ValueErrorCode(&got) != 0) { EXPECT_EQ(Bytes(got).substr(4), std::string(44, '0')); }
    }
    complex_bcd r{};
    // 0x8C is absent from the postfix table. 0x81 is the sine among the unary tokens, but it is no
    // coordinate token and must be refused as one.
    const std::uint8_t outside = 0x8C, coordinates[3] = {0x80, 0xA0, 0x81};
    EXPECT_EQ(ApplyPostfixToken(&outside, &a, &r, kRadians, kComplex), 0);
    EXPECT_EQ(Show(r.re), "ERR 8");
    const complex_bcd three = Value("3");
    // The coordinates (3, 4) have the modulus sqrt(9 + 16) = 5, which is the first element of the
    // resulting list. An assertion that stops the test is used because the following lines read
    // and release that list.
    ASSERT_EQ(ApplyCoordinateToken(&coordinates[0], &three, &a, &r, kRadians), 1);
    EXPECT_EQ(Elements(r)[0], Show("5"));
    // Has to come before r is used again: the next call overwrites the cell, and the handle of
    // this list would be lost.
    ValueReleaseTemp(&r);
    ASSERT_EQ(ApplyCoordinateToken(&coordinates[1], &three, &a, &r, kRadians), 1);
    ValueReleaseTemp(&r);
    EXPECT_EQ(ApplyCoordinateToken(&coordinates[2], &three, &a, &r, kRadians), 0);
    EXPECT_EQ(Show(r.re), "ERR 8");
}

// One row of the base-n test: the setup mode, two operand texts, a one-byte token and the expected
// outcome.
struct BaseNCase {
    // Mode 1 works in 16-bit words, -32768 to 32767; modes 2 and 3 use 32-bit words, -2147483648
    // to 2147483647.
    int mode;
    const char* a;
    std::uint8_t token;
    const char* b;
    // Either a number text or "ERR n"; the leading E decides how the loop compares it.
    const char* want;
};

TEST(OperationDispatch, BaseNWordsAndTruncation)
{
    // The same sum fails or passes by word size: 32767 + 1 is ERR 3 in mode 1 and 32768 in mode 2.
    // Division drops the fraction toward zero, so -7 / 2 gives -3 and not -4. 12 and 10 are 1100
    // and 1010 in binary, so their bitwise and is 1000, or 8. The power token has no meaning in
    // these modes (ERR 8), while a complex operand is a range error (ERR 3).
    const BaseNCase cases[] = {
        {1, "32767", 0x89, "1", "ERR 3"},
        {1, "5", 0x99, "9", "-4"},
        {1, "-32768", 0x99, "1", "ERR 3"},
        {1, "32768", 0x89, "0", "ERR 3"},
        {2, "2147483647", 0x89, "1", "ERR 3"},
        {2, "32767", 0x89, "1", "32768"},
        {3, "-2147483648", 0x89, "0", "-2147483648"},
        {1, "7", 0xB9, "2", "3"},
        {1, "-7", 0xB9, "2", "-3"},
        {2, "1.5", 0x89, "1", "2"},
        {2, "6", 0xF8, "7", "42"},
        {2, "6", 0x3C, "7", "1"},
        {2, "12", 0xBA, "10", "8"},
        {2, "2", 0xA8, "3", "ERR 8"},
        {2, "1a2", 0x89, "1", "1"},
        {2, "1,1", 0x89, "1", "ERR 3"},
    };
    for (const BaseNCase& k : cases) {
        SCOPED_TRACE(std::string(k.a) + " " + std::to_string(k.token) + " " + k.b);
        SetupSetByte(SETUP_MODE, static_cast<std::uint8_t>(k.mode));
        const complex_bcd a = Value(k.a), b = Value(k.b);
        const std::uint8_t token[2] = {k.token, 0};
        complex_bcd r{};
        ApplyBinaryToken(token, &a, &b, &r, kRadians, kComplex);
        // Show on a number text converts it to a cell and prints its bytes as hex, the form of the
        // left side. An expected error is already in its printed form and must not be parsed as a
        // number.
        EXPECT_EQ(Show(r.re), k.want[0] == 'E' ? std::string(k.want) : Show(k.want));
    }
    SetupSetByte(SETUP_MODE, 2);
    const complex_bcd a = Value("6"), b = Value("3");
    complex_bcd r{};
    // In mode 0 the first two are binary tokens and 0x21 is a unary one. With a base-n mode set,
    // both dispatchers must refuse all three, whichever table they belong to.
    for (std::uint8_t second : {0xB0, 0x54, 0x21}) {
        const std::uint8_t token[2] = {0x7F, second};
        EXPECT_EQ(ApplyBinaryToken(token, &a, &b, &r, kRadians, kComplex), 0);
        EXPECT_EQ(Show(r.re), "ERR 8");
        EXPECT_EQ(ApplyUnaryToken(token, &a, &r, kRadians, kComplex), 0);
        EXPECT_EQ(Show(r.re), "ERR 8");
    }
    const std::uint8_t negate = 0x87, notToken = 0xA7, sine = 0x81;
    const complex_bcd big = Value("-2147483648");
    EXPECT_EQ(ApplyUnaryToken(&negate, &big, &r, kRadians, kComplex), 0); // 2147483648 is outside
    EXPECT_EQ(Show(r.re), "ERR 3");
    // The complement of 6 in two's complement is -6 - 1 = -7.
    EXPECT_EQ(ApplyUnaryToken(&notToken, &a, &r, kRadians, kComplex), 1);
    EXPECT_EQ(Show(r.re), Show("-7"));
    // An operation missing from the base-n set gives ERR 8, unlike the negation above, which
    // exists there but leaves the word range and gives ERR 3.
    EXPECT_EQ(ApplyUnaryToken(&sine, &a, &r, kRadians, kComplex), 0);
    EXPECT_EQ(Show(r.re), "ERR 8");
    // Puts the mode back, so that later tests in the same process do not run under the base-n
    // rules.
    SetupSetByte(SETUP_MODE, 0);
}

// Each test starts with a newly initialised item store and handle heap, so the list and matrix
// numbers used in one test cannot collide with items from another.
class StoredReferences : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no test works on a store that
        // was not set up.
        ASSERT_EQ(McsInitialize(), MCS_OK);
        HandleHeapInit();
        SetupSetByte(SETUP_MODE, 0);
    }
    // Clears setup byte 59, which the last-answer test changes. Doing it here covers a test that
    // stops early at a failed assertion.
    void TearDown() override { SetupSetByte(59, 0); }
};

TEST_F(StoredReferences, ListsByLayout)
{
    // The arguments are file, list number and element count. Both lists start with three zeros,
    // which is why untouched elements read as 0 below.
    ASSERT_EQ(ListCreate(0, 1, 3), 0);
    ASSERT_EQ(ListCreate(0, 2, 3), 0);
    const complex_bcd z = Value("1,2"), seven = Value("7");
    // Element numbers count from 1, so this sets the middle element. Three elements of 12 bytes,
    // once for the real and once for the imaginary parts, make the 72 bytes.
    ASSERT_EQ(ListSetElement(0, 2, 2, &z), 0); // the item grows an imaginary block: 72 bytes
    ASSERT_EQ(ListSetElement(0, 1, 3, &seven), 0);
    complex_bcd r{};
    ASSERT_EQ(ListRefByNumber(1, &r), 1);
    // 0x20 marks a real list. The list with the imaginary block gives 0xA0 below, the same form
    // with the top bit set.
    EXPECT_EQ(r.re.b[0], 0x20);
    EXPECT_EQ(RefCellCount(&r.re), 3);
    EXPECT_EQ(MemoryRegionOf(RefCellHandle(&r.re)), 1);
    EXPECT_EQ(Elements(r), Expected({"0", "0", "7"}));
    // The same r is used again without a release: the elements belong to the stored item, and r
    // only refers to them.
    ASSERT_EQ(ListRefByFileAndNumber(0, 2, &r), 1);
    EXPECT_EQ(r.re.b[0], 0xA0);
    EXPECT_EQ(RefCellCount(&r.re), 3);
    EXPECT_EQ(Elements(r), Expected({"0", "1,2", "0"}));

    EXPECT_EQ(ListRefByNumber(9, &r), 0); // missing
    EXPECT_EQ(Show(r.re), "ERR 4");
    // A file number that is out of range ends in the same ERR 4 as a list that does not exist.
    EXPECT_EQ(ListRefByFileAndNumber(1000, 1, &r), 0);
    EXPECT_EQ(Show(r.re), "ERR 4");
}

TEST_F(StoredReferences, ListOfUnexpectedSizeIsMemoryError)
{
    // A list item whose header says 2 elements but whose data is 30 bytes.
    std::vector<std::uint8_t> item(16 + 30, 0);
    // Byte 8 of the 16-byte header is the element count. Two elements need 24 bytes as a real list
    // or 48 as a complex one, and 30 matches neither.
    item[8] = 2;
    char name[12] = {};
    ListItemName(0, 4, name);
    // The item is written straight into the store because ListCreate derives the size from the
    // count and could not produce this mismatch.
    ASSERT_EQ(McsCreateByKind(MCS_KIND_LIST, name, static_cast<std::uint32_t>(item.size()), item.data()), MCS_OK);
    complex_bcd r{};
    EXPECT_EQ(ListRefByNumber(4, &r), 0);
    EXPECT_EQ(Show(r.re), "ERR 4");
}

TEST_F(StoredReferences, MatrixOfUnexpectedSizeIsMemoryError)
{
    // A 2 x 2 matrix item whose data is 54 bytes: neither 4 nor 8 cells.
    std::vector<std::uint8_t> item(16 + 54, 0);
    // The header is valid in itself; only the data length contradicts it. Four cells need 48 bytes
    // and eight need 96, so 54 fits neither layout.
    MatHeaderInit(reinterpret_cast<MatrixItem*>(item.data()), 2, 2);
    char name[12] = {};
    MatItemName(5, name);
    ASSERT_EQ(McsCreateByKind(MCS_KIND_MATRIX, name, static_cast<std::uint32_t>(item.size()), item.data()), MCS_OK);
    complex_bcd r{};
    EXPECT_EQ(MatrixRefByNumber(5, &r), 0);
    EXPECT_EQ(Show(r.re), "ERR 4");
    // E is the fifth letter, so the token leads to the same matrix 5 and the size check must hold
    // on this path too.
    EXPECT_EQ(MatrixRefByToken('E', &r), 0);
    EXPECT_EQ(Show(r.re), "ERR 4");
}

TEST_F(StoredReferences, MatricesByTokenAndLastAnswers)
{
    ASSERT_EQ(MatCreate(0, 1, 1), 0);
    // Q is the 17th letter, hence matrix 17. Unequal row and column counts reveal a mix-up of the
    // two in the reference.
    ASSERT_EQ(MatCreate(17, 2, 3), 0);
    complex_bcd r{};
    ASSERT_EQ(MatrixRefByToken(0xC0, &r), 1); // Mat Ans: matrix 0
    EXPECT_EQ(r.re.b[0], 0x30);
    EXPECT_EQ(RefCellCount(&r.re), 1);
    ASSERT_EQ(MatrixRefByToken('Q', &r), 1); // Mat Q: matrix 17
    // For a matrix the count of the cell is the number of rows, so 2 rows and 3 columns give the 6
    // elements checked below.
    EXPECT_EQ(RefCellCount(&r.re), 2);
    EXPECT_EQ(RefCellColumns(&r.re), 3);
    EXPECT_EQ(Elements(r).size(), 6u);
    // A character that is neither a matrix letter nor the answer token gives ERR 4, as a missing
    // matrix does.
    EXPECT_EQ(MatrixRefByToken('#', &r), 0);
    EXPECT_EQ(Show(r.re), "ERR 4");
    EXPECT_EQ(MatrixRefByNumber(100, &r), 0);

    // Inside a calculation-document line: the last answers of the open
    // document, and with no document open there are none.
    SetupSetByte(59, 0x08);
    // Matrix 0 still exists and the same token found it above; only setup byte 59 has changed, so
    // the refusal shows that the stored answer is not used as a substitute.
    EXPECT_EQ(MatrixRefByToken(0xC0, &r), 0);
    EXPECT_EQ(Show(r.re), "ERR 4");
    EXPECT_EQ(ListRefByNumber(0, &r), 0);
    EXPECT_EQ(Show(r.re), "ERR 4");
    ASSERT_EQ(MatrixRefByToken('Q', &r), 1); // other matrices as before
}

} // namespace

}  // namespace operation_dispatch_test
