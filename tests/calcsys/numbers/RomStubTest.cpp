// Kernel call stubs: the entry-address table, argument rules, small functions
// and the extended constants.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <set>
#include <string>

#include "BcdText.h"
#include "calcsys/numbers/kernels/DecimalCore.h"
#include "calcsys/numbers/kernels/RomStubs.h"

namespace rom_stub_test {

namespace {

TEST(RomStubs, TableHoldsSixtyFourDistinctEntries)
{
    // Adding or removing a stub means changing this count and the rows of the next test.
    EXPECT_EQ(kRomStubCount, 64);
    std::set<std::uint32_t> entries;
    std::set<std::string> names;
    for (int i = 0; i < kRomStubCount; ++i) {
        const RomStub& s = kRomStubTable[i];
        // insert reports false for a value already in the set, so a repeated address or name fails
        // at its second appearance.
        EXPECT_TRUE(entries.insert(s.entry).second) << std::hex << s.entry;
        EXPECT_TRUE(names.insert(s.routine).second) << s.routine;
        EXPECT_GE(s.entry, 0xA0010000u);
        EXPECT_LT(s.entry, 0xA001451Cu);
        EXPECT_NE(s.run, nullptr);
        // Compares addresses, not contents: the lookup must return the table's own element.
        EXPECT_EQ(FindRomStub(s.entry), &s);
    }
    // This address lies between the first two entries, 0xA0010000 and 0xA001001A. Lookup matches
    // exact entry addresses, not the range a routine covers, and calling such an address gives 0.
    EXPECT_EQ(FindRomStub(0xA0010002), nullptr);
    EXPECT_EQ(CallRomRoutine(0xA0010002), 0);
}

TEST(RomStubs, TableMatchesTheListedEntries)
{
    // Typed from the stub list: entry, routine, kinds of R4 and R5, R0 returned.
    using K = RomArgKind;
    // Rows are looked up by address, so their order need not follow the table's.
    const struct {
        std::uint32_t entry;
        const char* routine;
        K r4;
        K r5;
        bool returnsR0;
    } rows[] = {
        {0xA0010000, "RomWiden", K::W12, K::W14, false},
        {0xA001001A, "RomNarrow", K::W14, K::W12, false},
        {0xA0010034, "RomCopyWorking", K::W12, K::W12, false},
        {0xA0010046, "RomCleanNoise", K::W12, K::None, false},
        {0xA0010140, "RomErrorNumber", K::W12, K::None, true},
        {0xA0010160, "RomErrorNumberExt", K::W14, K::None, true},
        {0xA0010180, "RomKind", K::W12, K::None, true},
        {0xA00101D0, "RomKindExt", K::W14, K::None, true},
        {0xA0010264, "RomAdd", K::W14, K::W14, false},
        {0xA001023E, "RomSubtract", K::W14, K::W14, false},
        {0xA0010260, "RomAddClean", K::W14, K::W14, false},
        {0xA001023A, "RomSubtractClean", K::W14, K::W14, false},
        {0xA00109A0, "RomMultiply", K::W14, K::W14, false},
        {0xA0010B68, "RomDivide", K::W14, K::W14, false},
        {0xA0010D58, "RomSqrt", K::W14, K::None, false},
        {0xA0010F9C, "RomAbsWord", K::Pointer, K::None, false},
        {0xA0010220, "RomNegateWord", K::Pointer, K::None, false},
        {0xA0010FAC, "RomSign", K::W12, K::None, false},
        {0xA0010FE4, "RomInt", K::W14, K::None, false},
        {0xA001108E, "RomFrac", K::W14, K::None, false},
        {0xA0011250, "RomIntg", K::W14, K::None, false},
        {0xA00112D8, "RomRoundInt", K::W14, K::None, false},
        {0xA0011324, "RomRoundDigits", K::W14, K::Int16Zero, false},
        {0xA0011404, "RomRoundUpDigits", K::W14, K::Int16Zero, false},
        {0xA0011394, "RomRound15", K::W14, K::None, false},
        {0xA001114A, "RomCompare", K::W12, K::W12, true},
        {0xA00111B4, "RomSignClass", K::W12, K::None, true},
        {0xA00111D0, "RomSignClassExt", K::W14, K::None, true},
        {0xA00111EC, "RomSameValue", K::W12, K::W12, true},
        {0xA0011218, "RomZeroTest", K::W12, K::None, true},
        {0xA001122A, "RomComplexZeroTest", K::W12, K::None, true},
        {0xA0011420, "RomExponent", K::Pointer, K::None, true},
        {0xA001151E, "RomScalePow10", K::W12, K::Int16Sign, true},
        {0xA00115F2, "RomScalePow10Ext", K::W14, K::Int16Sign, true},
        {0xA00116D2, "RomFromInt16", K::Int16Sign, K::W12, false},
        {0xA0011780, "RomToInt16", K::W12, K::Pointer, false},
        {0xA0011B48, "RomFromInt32", K::Int32, K::W12, false},
        {0xA0011A80, "RomToInt32", K::W12, K::Pointer, false},
        {0xA001180C, "RomPermutations", K::W14, K::W14, false},
        {0xA00118BA, "RomCombinations", K::W14, K::W14, false},
        {0xA0012882, "RomPower", K::W14, K::W14, false},
        {0xA0012678, "RomExp", K::W14, K::None, false},
        {0xA0012330, "RomPow10", K::W14, K::None, false},
        {0xA00121BC, "RomPow10MinusOne", K::W14, K::None, false},
        {0xA0011D10, "RomLn", K::W14, K::None, false},
        {0xA0011F22, "RomLog", K::W14, K::None, false},
        {0xA0011CF0, "RomLnOnePlus", K::W14, K::None, false},
        {0xA0011D54, "RomLogOnePlus", K::W14, K::None, false},
        {0xA0012910, "RomSin", K::W14, K::Int16Sign, false},
        {0xA0012DE4, "RomCos", K::W14, K::Int16Sign, false},
        {0xA0013244, "RomTan", K::W14, K::Int16Sign, false},
        {0xA0013750, "RomAsinGrads", K::W14, K::None, false},
        {0xA00137EC, "RomAcosGrads", K::W14, K::None, false},
        {0xA001383C, "RomAtanGrads", K::W14, K::None, false},
        {0xA0013A84, "RomSinh", K::W14, K::None, false},
        {0xA0013F38, "RomSinhSmall", K::W14, K::None, false},
        {0xA0013BAA, "RomCosh", K::W14, K::None, false},
        {0xA0013C10, "RomTanh", K::W14, K::None, false},
        {0xA0013FC8, "RomTanhSmall", K::W14, K::None, false},
        {0xA0013CCC, "RomAsinh", K::W14, K::None, false},
        {0xA001405C, "RomAsinhSmall", K::W14, K::None, false},
        {0xA0013DCA, "RomAcosh", K::W14, K::None, false},
        {0xA0013E80, "RomAtanh", K::W14, K::None, false},
        {0xA00140F0, "RomAtanhSmall", K::W14, K::None, false},
    };
    // With equal counts, and addresses distinct on both sides, a table entry without a row here
    // cannot go unnoticed.
    ASSERT_EQ(kRomStubCount, static_cast<int>(std::size(rows)));
    for (const auto& row : rows) {
        const RomStub* stub = FindRomStub(row.entry);
        // Must stop the test, because the checks below read through the pointer.
        ASSERT_NE(stub, nullptr) << std::hex << row.entry;
        EXPECT_STREQ(stub->routine, row.routine) << std::hex << row.entry;
        EXPECT_EQ(stub->r4, row.r4) << row.routine;
        EXPECT_EQ(stub->r5, row.r5) << row.routine;
        EXPECT_EQ(stub->returnsR0, row.returnsR0) << row.routine;
    }
}

TEST(RomStubs, EntriesReachTheirRoutines)
{
    // The result replaces the first operand. In the second line the exact differences are tiny but
    // not zero, and the clean entries answer 0. For 6 and 3, permutations give 6*5*4 = 120 and
    // combinations 120/3! = 20.
    const struct {
        std::uint32_t entry;
        const char* a;
        const char* b;
        const char* want;
    } cases[] = {
        {0xA0010264, "1.5", "2.25", "3.75"},  {0xA001023E, "1.5", "2.25", "-0.75"},
        {0xA0010260, "1", "-0.99999999999999", "0"}, {0xA001023A, "1", "0.9999999999999", "0"},
        {0xA00109A0, "1.5", "-4", "-6"},      {0xA0010B68, "1", "8", "0.125"},
        {0xA001180C, "6", "3", "120"},         {0xA00118BA, "6", "3", "20"},
    };
    for (const auto& c : cases) {
        BcdExtended a = ExtFromText(c.a), b = ExtFromText(c.b);
        // The table marks these entries as returning no R0, and the call then yields 0.
        EXPECT_EQ(CallRomRoutine(c.entry, &a, &b), 0);
        // The wanted text takes the same trip through the extended form, so the rows may use any
        // notation: "0.125" and "1.25E-1" would compare equal.
        EXPECT_EQ(ExtToText(a), ExtToText(ExtFromText(c.want))) << std::hex << c.entry;
    }
    // -2.5 tells the integer routines apart: RomInt cuts toward zero to -2, RomIntg goes down to
    // -3, and RomFrac keeps the sign in -0.5. In the last row the final 5 rounds up and the carry
    // runs through all the nines, raising the exponent.
    const struct {
        std::uint32_t entry;
        const char* a;
        const char* want;
    } unary[] = {
        {0xA0010D58, "2", "1.4142135623730950488016"}, {0xA0010FE4, "-2.5", "-2"}, {0xA001108E, "-2.5", "-0.5"},
        {0xA0011250, "-2.5", "-3"},                     {0xA00112D8, "2.5", "3"},
        {0xA0011394, "9.999999999999995", "10"},
    };
    for (const auto& c : unary) {
        BcdExtended a = ExtFromText(c.a);
        CallRomRoutine(c.entry, &a);
        EXPECT_EQ(ExtToText(a), ExtToText(ExtFromText(c.want))) << std::hex << c.entry;
    }
}

TEST(RomStubs, WorkingFormStubs)
{
    BcdUnpacked from = UnpackedFromText("-1.25E-7"), to;
    // A pattern the copy must replace in full; a skipped byte would show in the comparison of all
    // 12 bytes.
    std::memset(to.b, 0x77, sizeof to.b);
    CallRomRoutine(0xA0010034, &from, &to);
    EXPECT_EQ(BytesToHex(to.b, 12), BytesToHex(from.b, 12));
    // Works in place: -1.25E-7 becomes its sign, -1. The source cell must stay unchanged, as it is
    // widened below.
    CallRomRoutine(0xA0010FAC, &to);
    EXPECT_EQ(UnpackedToText(to), "-1E0");
    BcdUnpacked noise = UnpackedFromText("1.99999999999999");
    CallRomRoutine(0xA0010046, &noise);
    EXPECT_EQ(UnpackedToText(noise), "2E0");
    BcdExtended wide;
    CallRomRoutine(0xA0010000, &from, &wide);
    // Sign class 2 means negative; zero gives 1 in a later test. The next two lines expect kind 4
    // for an ordinary number and error number 0 for a value that is no error.
    EXPECT_EQ(CallRomRoutine(0xA00111D0, &wide), 2);
    EXPECT_EQ(CallRomRoutine(0xA00101D0, &wide), 4);
    EXPECT_EQ(CallRomRoutine(0xA0010160, &wide), 0);
    BcdUnpacked back;
    CallRomRoutine(0xA001001A, &wide, &back);
    // Widening and then narrowing must give back the same value; 1 is the answer for equal.
    EXPECT_EQ(CallRomRoutine(0xA00111EC, &back, &from), 1);
    const BcdUnpacked complexZero{};
    EXPECT_EQ(CallRomRoutine(0xA001122A, &complexZero), 1);
}

TEST(RomStubs, SubtractStubNegatesTheSecondOperand)
{
    BcdExtended a = ExtFromText("5"), b = ExtFromText("2");
    // The second operand is not preserved: its sign is flipped in place, so 2 comes back as -2. A
    // caller that needs it again must keep a copy.
    CallRomRoutine(0xA001023E, &a, &b);
    EXPECT_EQ(ExtToText(b), "-2E0");
}

TEST(RomStubs, IntegerArgumentsAreExtendedAsTheTableSays)
{
    // Rounding takes R5 zero-extended from 16 bits: 0x10003 is 3.
    BcdExtended a = ExtFromText("7.654321");
    // The argument is one more than the digits kept here: 3 leaves two, so 7.654321 becomes 7.7.
    // The bit above the low 16 must be dropped.
    CallRomRoutine(0xA0011324, &a, RomArg::Int(0x10003));
    EXPECT_EQ(ExtToText(a), "7.7E0");
    a = ExtFromText("7.614321");
    // Ordinary rounding to two digits would give 7.6; this entry goes up whatever digit follows.
    CallRomRoutine(0xA0011404, &a, RomArg::Int(3));
    EXPECT_EQ(ExtToText(a), "7.7E0");
    // Scaling takes R5 sign-extended: 0xFFFF is -1.
    a = ExtFromText("5");
    // 5 times ten to the -1 is 5E-1; zero extension would have asked for a power of 65535. This
    // entry does return R0, so the 0 is the routine's own answer.
    EXPECT_EQ(CallRomRoutine(0xA00115F2, &a, RomArg::Int(0xFFFF)), 0);
    EXPECT_EQ(ExtToText(a), "5E-1");
    BcdUnpacked u = UnpackedFromText("5");
    CallRomRoutine(0xA001151E, &u, RomArg::Int(0x0002));
    EXPECT_EQ(UnpackedToText(u), "5E2");
    // Integer to value sign-extends R4.
    CallRomRoutine(0xA00116D2, RomArg::Int(0xFFFE), &u);
    EXPECT_EQ(UnpackedToText(u), "-2E0");
    // 2147483648 does not fit a 32-bit int, so the lowest value is written as a difference. Its
    // magnitude has no positive int32 counterpart, which makes it the edge case of both
    // conversions.
    CallRomRoutine(0xA0011B48, RomArg::Int(-2147483647 - 1), &u);
    EXPECT_EQ(UnpackedToText(u), "-2.147483648E9");
    std::int32_t i32 = 0;
    // Reads back the value just stored in u, so the order of these calls matters. The result
    // arrives through the R5 pointer, not as a return value.
    CallRomRoutine(0xA0011A80, &u, RomArg::Pointer(&i32));
    EXPECT_EQ(i32, -2147483647 - 1);
    // The fraction is cut off, not rounded: -123.9 gives -123, where rounding would give -124.
    u = UnpackedFromText("-123.9");
    std::int16_t i16 = 0;
    CallRomRoutine(0xA0011780, &u, RomArg::Pointer(&i16));
    EXPECT_EQ(i16, -123);
}

TEST(RomStubs, StubsReturnROnlyWhereTheTableSays)
{
    BcdUnpacked err{};
    // 0xF0 in the first byte marks an error value, and the exponent word then holds the error
    // number instead of an exponent.
    err.b[0] = 0xF0;
    SetExponentWord(err, 3);
    const BcdUnpacked zero{};
    EXPECT_EQ(CallRomRoutine(0xA0010140, &err), 3);
    EXPECT_EQ(CallRomRoutine(0xA0010140, &zero), 0);
    // Zero is of the same kind, 4, as other real numbers; an error answers with its marker byte
    // 0xF0.
    EXPECT_EQ(CallRomRoutine(0xA0010180, &zero), 4);
    EXPECT_EQ(CallRomRoutine(0xA0010180, &err), 0xF0);
    const BcdUnpacked one = UnpackedFromText("1"), two = UnpackedFromText("2");
    // The answers are class codes, not signs or truth values: 2 for a first operand below the
    // second, 1 for the sign class of zero, 6 from the zero test for a value that is not zero.
    EXPECT_EQ(CallRomRoutine(0xA001114A, &one, &two), 2);
    EXPECT_EQ(CallRomRoutine(0xA00111B4, &zero), 1);
    EXPECT_EQ(CallRomRoutine(0xA0011218, &one), 6);
    // The exponent word is decimal, four BCD digits offset by 1000: 0997 stands for 997 - 1000 =
    // -3.
    std::uint16_t w = 0x0997;
    // The cast takes the low 16 bits as signed, so a negative exponent compares correctly whatever
    // the width of the return type.
    EXPECT_EQ(static_cast<std::int16_t>(CallRomRoutine(0xA0011420, RomArg::Pointer(&w))), -3);
    // A negative number has 5000 added to its exponent word: 6002 is exponent 2 with a minus sign.
    // Taking the absolute value leaves 1002, and negating that brings 6002 back.
    w = 0x6002;
    CallRomRoutine(0xA0010F9C, RomArg::Pointer(&w));
    EXPECT_EQ(w, 0x1002);
    CallRomRoutine(0xA0010220, RomArg::Pointer(&w));
    EXPECT_EQ(w, 0x6002);
}

TEST(RomStubs, FunctionEntriesReachTheirRoutines)
{
    // One known result of each function routine through its stub.
    const struct {
        std::uint32_t entry;
        const char* a;
        const char* want;
    } unary[] = {
        {0xA0012678, "1", "2.7182818284590452353599"},       {0xA0012330, "2", "100"},
        {0xA00121BC, "0.05", "0.122018454301963435591"},     {0xA0011D10, "2", "0.69314718055994530941723"},
        {0xA0011F22, "2", "0.30102999566398119521374"},      {0xA0011CF0, "1E-30", "1E-30"},
        {0xA0011D54, "5", "0.77815125038364363250875"},      {0xA0013750, "0.5", "33.333333333333333333334"},
        {0xA00137EC, "0.5", "66.66666666666666666667"},      {0xA001383C, "1", "50"},
        {0xA0013A84, "1", "1.1752011936438014568822"},       {0xA0013F38, "1E-8", "1.0000000000000000166666E-8"},
        {0xA0013BAA, "1", "1.5430806348152437784777"},       {0xA0013C10, "1", "0.76159415595576488811944"},
        {0xA0013FC8, "1E-8", "9.999999999999999666667E-9"},  {0xA0013CCC, "1", "0.88137358701954302523256"},
        {0xA001405C, "1E-8", "9.999999999999999833334E-9"},  {0xA0013DCA, "2", "1.3169578969248167086249"},
        {0xA0013E80, "0.5", "0.5493061443340548456976"},     {0xA00140F0, "1E-8", "1.0000000000000000333333E-8"},
    };
    for (const auto& c : unary) {
        BcdExtended a = ExtFromText(c.a);
        CallRomRoutine(c.entry, &a);
        EXPECT_EQ(ExtToText(a), ExtToText(ExtFromText(c.want))) << std::hex << c.entry;
    }
    // The angle unit travels in R5: sin 30 degrees, cos 60 grads, tan 45 degrees.
    const struct {
        std::uint32_t entry;
        const char* a;
        int unit;
        const char* want;
    } angles[] = {
        {0xA0012910, "30", 0, "0.49999999999999999999995"}, {0xA0012910, "1", 1, "0.84147098480789534377923"},
        {0xA0012DE4, "100", 2, "0"},                         {0xA0013244, "45", 0, "1"},
    };
    for (const auto& c : angles) {
        BcdExtended a = ExtFromText(c.a);
        CallRomRoutine(c.entry, &a, RomArg::Int(c.unit));
        EXPECT_EQ(ExtToText(a), ExtToText(ExtFromText(c.want))) << std::hex << c.entry;
    }
    BcdExtended a = ExtFromText("-2"), b = ExtFromText("3");
    // A negative base is accepted with a whole exponent, and an odd one keeps the minus sign. The
    // power replaces the base.
    CallRomRoutine(0xA0012882, &a, &b);
    EXPECT_EQ(ExtToText(a), "-8E0");
}

TEST(RomSmall, SmallIntegersAndErrors)
{
    BcdExtended v;
    std::memset(v.b, 0x77, sizeof v.b);
    // The return value is a status, 0 for success; the number itself goes to the second argument.
    EXPECT_EQ(ExtSmallInt(10, &v), 0);
    EXPECT_EQ(ExtToText(v), "1E1");
    EXPECT_EQ(ExtSmallInt(7, &v), 0);
    // Shows the layout: the first digit sits in the low half of byte 0, and the exponent word
    // 0x1000 ends the value with its low byte first, as 00 10.
    EXPECT_EQ(BytesToHex(v.b, 14), "0700000000000000000000000010");
    EXPECT_EQ(ExtSmallInt(0, &v), 0);
    // Zero is all zero bytes, its exponent word included, and not a zero digit with the word
    // 0x1000 of exponent 0.
    EXPECT_EQ(BytesToHex(v.b, 14), "0000000000000000000000000000");
    std::memset(v.b, 0x77, sizeof v.b);
    // 10 is the largest integer taken. For 11 the call returns 16 and leaves the output alone,
    // which the refilled pattern proves.
    EXPECT_EQ(ExtSmallInt(11, &v), 16);
    EXPECT_EQ(BytesToHex(v.b, 14), "7777777777777777777777777777");

    EXPECT_EQ(ExtMakeError(17, &v), 17);
    EXPECT_EQ(v.b[0], 0xF0);
    EXPECT_EQ(RomErrorNumberExt(&v), 17);
    // An error operand is passed on: its number comes back as the status.
    EXPECT_EQ(ExtAtanInUnit(&v, 0), 17);

    // The arc tangent of 1 in grads, degrees and radians.
    const struct {
        // The last row uses a unit number outside 0 to 2, which is treated as grads.
        int unit;
        const char* want;
    } units[] = {{2, "50"}, {0, "45"}, {1, "0.78539816339744830961565"}, {7, "50"}};
    for (const auto& u : units) {
        BcdExtended one = ExtFromText("1");
        EXPECT_EQ(ExtAtanInUnit(&one, u.unit), 0);
        EXPECT_EQ(ExtToText(one), ExtToText(ExtFromText(u.want))) << u.unit;
    }

    // 0x5000 is the first word that counts as negative, since the sign is an added 5000; 0x4999 is
    // the last that does not.
    EXPECT_EQ(KernelIsNegativeWord(0x5000), 1);
    EXPECT_EQ(KernelIsNegativeWord(0x4999), 0);
    const BcdUnpacked whole = UnpackedFromText("-42"), part = UnpackedFromText("42.5"),
                      tiny = UnpackedFromText("1E-50"), zero{};
    EXPECT_EQ(KernelIsNonInteger(&whole), 0);
    EXPECT_EQ(KernelIsNonInteger(&part), 1);
    // A value far below 1 still has a fraction, so it must not pass for zero, which is whole.
    EXPECT_EQ(KernelIsNonInteger(&tiny), 1);
    EXPECT_EQ(KernelIsNonInteger(&zero), 0);
}

TEST(RomConstants, ValuesMatchTheListedDigits)
{
    BcdExtended e;
    // The same cell receives one constant after another, so each function must write the complete
    // value and leave nothing of the one before.
    std::memset(e.b, 0x77, sizeof e.b);
    EXPECT_EQ(ExtToText(*ExtPi(&e)), ExtToText(ExtFromText("3.1415926535897932384626")));
    EXPECT_EQ(ExtToText(*Ext180(&e)), ExtToText(ExtFromText("180")));
    EXPECT_EQ(ExtToText(*Ext200(&e)), ExtToText(ExtFromText("200")));
    EXPECT_EQ(ExtToText(*ExtNineTenths(&e)), ExtToText(ExtFromText("0.9")));
    EXPECT_EQ(ExtToText(*ExtPiOver200(&e)), ExtToText(ExtFromText("0.015707963267948966192313")));
    // The words follow from the leading digit's place: 180 is 1.8E2, giving 1002, 0.9 is 9E-1,
    // giving 0999, and 0.0157 is 1.57E-2, giving 0998.
    EXPECT_EQ(ExponentWord(*ExtPi(&e)), 0x1000);
    EXPECT_EQ(ExponentWord(*Ext180(&e)), 0x1002);
    EXPECT_EQ(ExponentWord(*ExtNineTenths(&e)), 0x0999);
    EXPECT_EQ(ExponentWord(*ExtPiOver200(&e)), 0x0998);

    BcdUnpacked u;
    std::memset(u.b, 0x77, sizeof u.b);
    EXPECT_EQ(BytesToHex(Real9E9(&u)->b, 12), BytesToHex(UnpackedFromText("9000000000").b, 12));
    // Fifty million times pi is 157079632.67948966..., and the constant cuts it after fifteen
    // digits; rounding would have ended it in 490.
    EXPECT_EQ(BytesToHex(RealFiftyMillionPi(&u)->b, 12), BytesToHex(UnpackedFromText("157079632.679489").b, 12));
    EXPECT_EQ(BytesToHex(Real1E10(&u)->b, 12), BytesToHex(UnpackedFromText("10000000000").b, 12));
    EXPECT_EQ(BytesToHex(RealOneEMinus7(&u)->b, 12), BytesToHex(UnpackedFromText("0.0000001").b, 12));
    // Written as raw bytes: the digit 5, zeros up to byte 9, then the word 0x1999 for exponent
    // 999, low byte first.
    EXPECT_EQ(BytesToHex(Real5E999(&u)->b, 12), "05000000000000000000" "9919");
}

TEST(RomConstants, PiOver200IsPiDividedBy200)
{
    BcdExtended pi, d, want;
    ExtPi(&pi);
    Ext200(&d);
    // The quotient replaces pi. Halving the 23 listed digits of pi leaves no remainder, since the
    // last one is even, so both sides must agree to the final digit without any rounding.
    RomDivide(&pi, &d);
    ExtPiOver200(&want);
    EXPECT_EQ(ExtToText(pi), ExtToText(want));
}

} // namespace

}  // namespace rom_stub_test
