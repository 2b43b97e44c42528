// Kernel call stubs: the entry-address table and the extended constants.
#include "calcsys/numbers/kernels/RomStubs.h"

#include <cstring>

#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/kernels/DecimalCore.h"
#include "calcsys/numbers/kernels/FunctionRoutines.h"
#include "calcsys/numbers/kernels/RomEntries.h"
#include "calcsys/numbers/kernels/sh/ShKernelRunner.h"

namespace {

// Runs kernel routines by entry address. Each table row ties an address to a small function that
// unpacks the two RomArg values and calls the native routine. CallRomRoutine finds the row through
// a byte index built on the first lookup, takes the interpreted or the native path, and passes a
// result back only where the row allows one. The helpers and constant builders after the
// dispatcher fill buffers owned by the caller. Of these, only ExtAtanInUnit goes back through the
// dispatcher, for its arc tangent step.
BcdUnpacked* W12(const RomArg& a) { return static_cast<BcdUnpacked*>(a.ptr); }
BcdExtended* W14(const RomArg& a) { return static_cast<BcdExtended*>(a.ptr); }
// Keeps the low 16 bits as an unsigned count, so a value of -1 reaches the routine as 65535.
std::uint16_t ZeroExtended16(const RomArg& a) { return static_cast<std::uint16_t>(a.value); }
// Keeps the low 16 bits as a signed number, so 0xFFFF and -1 both reach the routine as -1.
std::int16_t SignExtended16(const RomArg& a) { return static_cast<std::int16_t>(a.value); }

using K = RomArgKind;

// The lambda captures nothing, which lets it convert to the plain function pointer in
// RomStub::run. A body must not hold a comma outside parentheses, because the preprocessor would
// take it as the start of a second macro argument.
#define ROM_ROUTINE(body) [](const RomArg& r4, const RomArg& r5) -> std::uint16_t { (void)r4; (void)r5; body }

} // namespace

// The run functions do their own conversions and never read the two kind columns, so a change to a
// row must keep kinds and body in agreement. Rows need no address order. The integer results go
// through a local and memcpy, so the destination needs no particular alignment.
const RomStub kRomStubTable[] = {
    {0xA0010000, "RomWiden", K::W12, K::W14, false, ROM_ROUTINE(RomWiden(W12(r4), W14(r5)); return 0;)},
    {0xA001001A, "RomNarrow", K::W14, K::W12, false, ROM_ROUTINE(RomNarrow(W14(r4), W12(r5)); return 0;)},
    {0xA0010034, "RomCopyWorking", K::W12, K::W12, false, ROM_ROUTINE(RomCopyWorking(W12(r4), W12(r5)); return 0;)},
    {0xA0010046, "RomCleanNoise", K::W12, K::None, false, ROM_ROUTINE(RomCleanNoise(W12(r4)); return 0;)},
    {0xA0010140, "RomErrorNumber", K::W12, K::None, true, ROM_ROUTINE(return RomErrorNumber(W12(r4));)},
    {0xA0010160, "RomErrorNumberExt", K::W14, K::None, true, ROM_ROUTINE(return RomErrorNumberExt(W14(r4));)},
    {0xA0010180, "RomKind", K::W12, K::None, true, ROM_ROUTINE(return RomKind(W12(r4));)},
    {0xA00101D0, "RomKindExt", K::W14, K::None, true, ROM_ROUTINE(return RomKindExt(W14(r4));)},
    {0xA0010264, "RomAdd", K::W14, K::W14, false, ROM_ROUTINE(RomAdd(W14(r4), W14(r5)); return 0;)},
    {0xA001023E, "RomSubtract", K::W14, K::W14, false, ROM_ROUTINE(RomSubtract(W14(r4), W14(r5)); return 0;)},
    {0xA0010260, "RomAddClean", K::W14, K::W14, false, ROM_ROUTINE(RomAddClean(W14(r4), W14(r5)); return 0;)},
    {0xA001023A, "RomSubtractClean", K::W14, K::W14, false,
     ROM_ROUTINE(RomSubtractClean(W14(r4), W14(r5)); return 0;)},
    {0xA00109A0, "RomMultiply", K::W14, K::W14, false, ROM_ROUTINE(RomMultiply(W14(r4), W14(r5)); return 0;)},
    {0xA0010B68, "RomDivide", K::W14, K::W14, false, ROM_ROUTINE(RomDivide(W14(r4), W14(r5)); return 0;)},
    {0xA0010D58, "RomSqrt", K::W14, K::None, false, ROM_ROUTINE(RomSqrt(W14(r4)); return 0;)},
    {0xA0010F9C, "RomAbsWord", K::Pointer, K::None, false, ROM_ROUTINE(RomAbsWord(r4.ptr); return 0;)},
    {0xA0010220, "RomNegateWord", K::Pointer, K::None, false, ROM_ROUTINE(RomNegateWord(r4.ptr); return 0;)},
    {0xA0010FAC, "RomSign", K::W12, K::None, false, ROM_ROUTINE(RomSign(W12(r4)); return 0;)},
    {0xA0010FE4, "RomInt", K::W14, K::None, false, ROM_ROUTINE(RomInt(W14(r4)); return 0;)},
    {0xA001108E, "RomFrac", K::W14, K::None, false, ROM_ROUTINE(RomFrac(W14(r4)); return 0;)},
    {0xA0011250, "RomIntg", K::W14, K::None, false, ROM_ROUTINE(RomIntg(W14(r4)); return 0;)},
    {0xA00112D8, "RomRoundInt", K::W14, K::None, false, ROM_ROUTINE(RomRoundInt(W14(r4)); return 0;)},
    {0xA0011324, "RomRoundDigits", K::W14, K::Int16Zero, false,
     ROM_ROUTINE(RomRoundDigits(W14(r4), ZeroExtended16(r5)); return 0;)},
    {0xA0011404, "RomRoundUpDigits", K::W14, K::Int16Zero, false,
     ROM_ROUTINE(RomRoundUpDigits(W14(r4), ZeroExtended16(r5)); return 0;)},
    {0xA0011394, "RomRound15", K::W14, K::None, false, ROM_ROUTINE(RomRound15(W14(r4)); return 0;)},
    {0xA001114A, "RomCompare", K::W12, K::W12, true, ROM_ROUTINE(return RomCompare(W12(r4), W12(r5));)},
    {0xA00111B4, "RomSignClass", K::W12, K::None, true, ROM_ROUTINE(return RomSignClass(W12(r4));)},
    {0xA00111D0, "RomSignClassExt", K::W14, K::None, true, ROM_ROUTINE(return RomSignClassExt(W14(r4));)},
    {0xA00111EC, "RomSameValue", K::W12, K::W12, true, ROM_ROUTINE(return RomSameValue(W12(r4), W12(r5));)},
    {0xA0011218, "RomZeroTest", K::W12, K::None, true, ROM_ROUTINE(return RomZeroTest(W12(r4));)},
    {0xA001122A, "RomComplexZeroTest", K::W12, K::None, true, ROM_ROUTINE(return RomComplexZeroTest(W12(r4));)},
    {0xA0011420, "RomExponent", K::Pointer, K::None, true,
     ROM_ROUTINE(return static_cast<std::uint16_t>(RomExponent(r4.ptr));)},
    {0xA001151E, "RomScalePow10", K::W12, K::Int16Sign, true,
     ROM_ROUTINE(return RomScalePow10(W12(r4), SignExtended16(r5));)},
    {0xA00115F2, "RomScalePow10Ext", K::W14, K::Int16Sign, true,
     ROM_ROUTINE(return RomScalePow10Ext(W14(r4), SignExtended16(r5));)},
    {0xA00116D2, "RomFromInt16", K::Int16Sign, K::W12, false,
     ROM_ROUTINE(RomFromInt16(SignExtended16(r4), W12(r5)); return 0;)},
    {0xA0011780, "RomToInt16", K::W12, K::Pointer, false,
     ROM_ROUTINE(std::int16_t v; RomToInt16(W12(r4), &v); std::memcpy(r5.ptr, &v, sizeof v); return 0;)},
    {0xA0011B48, "RomFromInt32", K::Int32, K::W12, false, ROM_ROUTINE(RomFromInt32(r4.value, W12(r5)); return 0;)},
    {0xA0011A80, "RomToInt32", K::W12, K::Pointer, false,
     ROM_ROUTINE(std::int32_t v; RomToInt32(W12(r4), &v); std::memcpy(r5.ptr, &v, sizeof v); return 0;)},
    {0xA001180C, "RomPermutations", K::W14, K::W14, false,
     ROM_ROUTINE(RomPermutations(W14(r4), W14(r5)); return 0;)},
    {0xA00118BA, "RomCombinations", K::W14, K::W14, false,
     ROM_ROUTINE(RomCombinations(W14(r4), W14(r5)); return 0;)},
    // Logarithms, exponentials and powers.
    {0xA0012882, "RomPower", K::W14, K::W14, false, ROM_ROUTINE(RomPower(W14(r4), W14(r5)); return 0;)},
    {0xA0012678, "RomExp", K::W14, K::None, false, ROM_ROUTINE(RomExp(W14(r4)); return 0;)},
    {0xA0012330, "RomPow10", K::W14, K::None, false, ROM_ROUTINE(RomPow10(W14(r4)); return 0;)},
    {0xA00121BC, "RomPow10MinusOne", K::W14, K::None, false, ROM_ROUTINE(RomPow10MinusOne(W14(r4)); return 0;)},
    {0xA0011D10, "RomLn", K::W14, K::None, false, ROM_ROUTINE(RomLn(W14(r4)); return 0;)},
    {0xA0011F22, "RomLog", K::W14, K::None, false, ROM_ROUTINE(RomLog(W14(r4)); return 0;)},
    {0xA0011CF0, "RomLnOnePlus", K::W14, K::None, false, ROM_ROUTINE(RomLnOnePlus(W14(r4)); return 0;)},
    {0xA0011D54, "RomLogOnePlus", K::W14, K::None, false, ROM_ROUTINE(RomLogOnePlus(W14(r4)); return 0;)},
    // Trigonometric functions (unit in R5) and their inverses in grads.
    {0xA0012910, "RomSin", K::W14, K::Int16Sign, false, ROM_ROUTINE(RomSin(W14(r4), SignExtended16(r5)); return 0;)},
    {0xA0012DE4, "RomCos", K::W14, K::Int16Sign, false, ROM_ROUTINE(RomCos(W14(r4), SignExtended16(r5)); return 0;)},
    {0xA0013244, "RomTan", K::W14, K::Int16Sign, false, ROM_ROUTINE(RomTan(W14(r4), SignExtended16(r5)); return 0;)},
    {0xA0013750, "RomAsinGrads", K::W14, K::None, false, ROM_ROUTINE(RomAsinGrads(W14(r4)); return 0;)},
    {0xA00137EC, "RomAcosGrads", K::W14, K::None, false, ROM_ROUTINE(RomAcosGrads(W14(r4)); return 0;)},
    {0xA001383C, "RomAtanGrads", K::W14, K::None, false, ROM_ROUTINE(RomAtanGrads(W14(r4)); return 0;)},
    // Hyperbolic functions and their inverses.
    {0xA0013A84, "RomSinh", K::W14, K::None, false, ROM_ROUTINE(RomSinh(W14(r4)); return 0;)},
    {0xA0013F38, "RomSinhSmall", K::W14, K::None, false, ROM_ROUTINE(RomSinhSmall(W14(r4)); return 0;)},
    {0xA0013BAA, "RomCosh", K::W14, K::None, false, ROM_ROUTINE(RomCosh(W14(r4)); return 0;)},
    {0xA0013C10, "RomTanh", K::W14, K::None, false, ROM_ROUTINE(RomTanh(W14(r4)); return 0;)},
    {0xA0013FC8, "RomTanhSmall", K::W14, K::None, false, ROM_ROUTINE(RomTanhSmall(W14(r4)); return 0;)},
    {0xA0013CCC, "RomAsinh", K::W14, K::None, false, ROM_ROUTINE(RomAsinh(W14(r4)); return 0;)},
    {0xA001405C, "RomAsinhSmall", K::W14, K::None, false, ROM_ROUTINE(RomAsinhSmall(W14(r4)); return 0;)},
    {0xA0013DCA, "RomAcosh", K::W14, K::None, false, ROM_ROUTINE(RomAcosh(W14(r4)); return 0;)},
    {0xA0013E80, "RomAtanh", K::W14, K::None, false, ROM_ROUTINE(RomAtanh(W14(r4)); return 0;)},
    {0xA00140F0, "RomAtanhSmall", K::W14, K::None, false, ROM_ROUTINE(RomAtanhSmall(W14(r4)); return 0;)},
};
// The header declares the array without a size, so other files can learn its length only from this
// count.
const int kRomStubCount = static_cast<int>(sizeof kRomStubTable / sizeof kRomStubTable[0]);
// The index stores row + 1 in one byte and keeps 0 for no row, so 255 rows is the most it can
// name.
static_assert(sizeof kRomStubTable / sizeof kRomStubTable[0] < 256, "the stub index holds every row");

#undef ROM_ROUTINE

namespace {
// Every kernel call looks its routine up by entry address. The entries are
// even addresses in one short window of the image, so a byte per half-word of
// that window names the row directly (0 none, else row + 1): one load per
// lookup, no probing, 8 KB read-only after the first use.
constexpr std::uint32_t kStubWindowBase = 0xA0010000;
// 0x2100 slots of two bytes span 0x4200 bytes. The highest entry in the table, 0xA00140F0, falls
// in slot 0x2078; a routine added past the window is still found, but by the slower walk.
constexpr std::uint32_t kStubWindowSlots = 0x2100; // half-words up to 0xA0014200

struct StubIndex {
    std::uint8_t rowOf[kStubWindowSlots] = {};

    StubIndex()
    {
        // If rows 3 and 7 shared an entry, row 7 would write 8 and row 3 would then overwrite it
        // with 4, the same choice WalkTable makes by walking forwards.
        for (int i = kRomStubCount - 1; i >= 0; --i) { // walked backwards: the first row of an entry wins
            // The subtraction is unsigned, so an entry below the base wraps to a huge offset and
            // fails the range test. RomNarrow at 0xA001001A gives offset 0x1A, slot 0x0D, and as
            // row 1 it stores 2.
            const std::uint32_t offset = kRomStubTable[i].entry - kStubWindowBase;
            // An odd offset is left out because halving it would land on the slot of the even
            // address just below.
            if (offset % 2 == 0 && offset / 2 < kStubWindowSlots) rowOf[offset / 2] = static_cast<std::uint8_t>(i + 1);
        }
    }
};

// Rows outside the window (none today) are found by walking the table.
const RomStub* WalkTable(std::uint32_t entry)
{
    for (int i = 0; i < kRomStubCount; ++i)
        if (kRomStubTable[i].entry == entry) return &kRomStubTable[i];
    return nullptr;
}
} // namespace

const RomStub* FindRomStub(std::uint32_t entry)
{
    // Built once, when the first lookup arrives; the language makes that initialisation happen
    // once even if several threads arrive together.
    static const StubIndex index;
    const std::uint32_t offset = entry - kStubWindowBase;
    // This test must mirror the one in the StubIndex constructor: what the index skipped has to be
    // sought by the walk.
    if (offset % 2 != 0 || offset / 2 >= kStubWindowSlots) return WalkTable(entry);
    const std::uint8_t row = index.rowOf[offset / 2];
    // A zero slot settles the matter without a walk, since each even entry inside the window was
    // indexed.
    return row == 0 ? nullptr : &kRomStubTable[row - 1];
}

namespace rom_stubs_detail {
// Has external linkage because the inline test in the header reads it directly.
bool interpreted = false;
}

void SetRomStubsInterpreted(bool on)
{
    rom_stubs_detail::interpreted = on;
}

std::uint16_t CallRomRoutine(std::uint32_t entry, const RomArg& r4, const RomArg& r5)
{
    const RomStub* stub = FindRomStub(entry);
    // The caller cannot tell an unknown entry from a routine that returned 0; code that needs the
    // difference must ask FindRomStub.
    if (stub == nullptr) return 0;
    // The switch and the image are checked on every call, so a change of the switch takes effect
    // from the next call on.
    const std::uint16_t r0 =
        RomStubsInterpreted() && ShImageCoversEntry(entry) ? ShCallStub(*stub, r4, r5) : stub->run(r4, r5);
    // The native functions of such rows already return 0; this keeps the interpreted path to the
    // same result.
    return stub->returnsR0 ? r0 : 0;
}

// ---------------------------------------------------------------- small functions

int KernelIsNonInteger(const BcdUnpacked* value)
{
    BcdExtended t;
    BcdUnpacked narrowed;
    RomWiden(value, &t);
    RomFrac(&t);
    RomNarrow(&t, &narrowed);
    return RomZeroTest(&narrowed) == 1 ? 0 : 1;
}

// ReduceToQuadrant in TrigRoutines.cpp uses the same threshold to see that a remainder fell below
// zero.
int KernelIsNegativeWord(std::uint16_t word)
{
    return word >= 0x5000 ? 1 : 0;
}

std::uint16_t ExtSmallInt(unsigned n, BcdExtended* out)
{
    // The parameter is unsigned, so a negative int passed by a caller becomes a large number and
    // is refused here too.
    if (n > 10) return kErrDomain;
    std::memset(out->b, 0, sizeof out->b);
    // Zero is the form with all bytes clear, exponent word included, so it must leave before a
    // word is set.
    if (n == 0) return 0;
    // Byte 0 carries a single leading digit, so ten is written as 1 with exponent 1, while 7 is
    // 0x07 with exponent 0.
    if (n == 10) {
        out->b[0] = 0x01;
        SetExponentWord(*out, 0x1001);
    } else {
        out->b[0] = static_cast<std::uint8_t>(n);
        SetExponentWord(*out, 0x1000);
    }
    return 0;
}

// Only byte 0 and the exponent word are written; the other bytes keep what the buffer held before.
std::uint16_t ExtMakeError(std::uint16_t code, BcdExtended* out)
{
    out->b[0] = kMarkError;
    SetExponentWord(*out, code);
    return code;
}

std::uint16_t ExtAtanInUnit(BcdExtended* value, int unit)
{
    // An error form must leave before the arc tangent, so that its code reaches the caller and the
    // buffer stays untouched.
    const std::uint16_t code = RomErrorNumberExt(value);
    if (code != 0) return code;
    // Going through the entry address lets the interpreter switch cover this step.
    CallRomRoutine(kRomAtanGrads, value);
    // An ordinary number has its leading digit in the low half of byte 0, so a non-zero high half
    // means a mark, which must not be scaled.
    if ((value->b[0] & 0xF0) != 0) return 0; // a marked result passes on unchanged
    BcdExtended factor;
    // The arc tangent of 1 is 50 grads: this factor makes it about 0.7854 radians, and 0.9 in the
    // other branch makes it 45 degrees. Any other unit keeps the grads.
    if (unit == 1) {
        RomMultiply(value, ExtPiOver200(&factor));
    } else if (unit == 0) {
        RomMultiply(value, ExtNineTenths(&factor));
    }
    return 0;
}

// ---------------------------------------------------------------- constants

BcdExtended* ExtPi(BcdExtended* out)
{
    // Byte 0 holds one digit and each later byte two, which gives 23 digits. The point follows the
    // first digit, and the word 0x1000 stands for a power of ten of 0.
    return WriteForm(out, {0x03, 0x14, 0x15, 0x92, 0x65, 0x35, 0x89, 0x79, 0x32, 0x38, 0x46, 0x26}, 0x1000);
}

BcdExtended* Ext180(BcdExtended* out)
{
    return WriteForm(out, {0x01, 0x80}, 0x1002);
}

BcdExtended* Ext200(BcdExtended* out)
{
    return WriteForm(out, {0x02}, 0x1002);
}

BcdExtended* ExtNineTenths(BcdExtended* out)
{
    // Exponent words count in decimal digits, so the step below 0x1000 is 0x0999, not 0x0FFF: 9 x
    // 10^-1.
    return WriteForm(out, {0x09}, 0x0999);
}

BcdExtended* ExtPiOver200(BcdExtended* out)
{
    // Carries 23 digits, whereas the factor of the same ratio in TrigRoutines.cpp starts from pi
    // rounded to fourteen, so swapping them would change last digits.
    return WriteForm(out, {0x01, 0x57, 0x07, 0x96, 0x32, 0x67, 0x94, 0x89, 0x66, 0x19, 0x23, 0x13}, 0x0998);
}

BcdUnpacked* Real9E9(BcdUnpacked* out)
{
    return WriteForm(out, {0x09}, 0x1009);
}

BcdUnpacked* RealFiftyMillionPi(BcdUnpacked* out)
{
    // The fifteen digits are cut, not rounded: the product goes on ...67948966, so the constant
    // lies slightly below the true value.
    return WriteForm(out, {0x01, 0x57, 0x07, 0x96, 0x32, 0x67, 0x94, 0x89}, 0x1008);
}

BcdUnpacked* Real1E10(BcdUnpacked* out)
{
    // The word for 10^10 is 0x1010, since 0x100A would not be a decimal exponent.
    return WriteForm(out, {0x01}, 0x1010);
}

BcdUnpacked* RealOneEMinus7(BcdUnpacked* out)
{
    // 0x0993 is seven decimal steps below 0x1000, hence 10^-7.
    return WriteForm(out, {0x01}, 0x0993);
}

BcdUnpacked* Real5E999(BcdUnpacked* out)
{
    return WriteForm(out, {0x05}, 0x1999);
}
