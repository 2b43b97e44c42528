// The decimal core: every routine of the kernel stub table, called through its entry address with
// any 12- and 14-byte operands and any integer arguments (nPr and nCr too, although their callers
// let only integers 0 <= r <= n < 1E10 through). No routine may crash or stall; an arithmetic
// routine given ordinary values in their usual form gives a value in that form, zero, or a marked
// value.
#include <cstring>

#include "calcsys/numbers/kernels/DecimalCore.h"
#include "calcsys/numbers/kernels/RomStubs.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"

namespace decimal_core {

namespace {
int Nibble(const BcdExtended& v, int k)
{
    const std::uint8_t byte = v.b[k / 2];
    return k % 2 == 0 ? byte >> 4 : byte & 0x0F;
}

bool IsBcdWord(std::uint16_t w)
{
    for (int shift = 0; shift < 16; shift += 4)
        if (((w >> shift) & 0xF) > 9)
            return false;
    return true;
}

// The usual form of an ordinary value: all bytes zero, or a first digit that is not 0 behind a
// clear carry nibble, BCD digits and an exponent word of 1000 + e or 6000 + e (|e| <= 999).
bool IsUsualForm(const BcdExtended& v)
{
    static const BcdExtended zero{};
    if (std::memcmp(&v, &zero, sizeof v) == 0)
        return true;
    if (Nibble(v, 0) != 0 || Nibble(v, 1) == 0)
        return false;
    for (int k = 1; k < 24; ++k)
        if (Nibble(v, k) > 9)
            return false;
    const std::uint16_t w = ExponentWord(v);
    if (!IsBcdWord(w))
        return false;
    const int value = (w >> 12) * 1000 + ((w >> 8) & 0xF) * 100 + ((w >> 4) & 0xF) * 10 + (w & 0xF);
    return (value >= 1 && value <= 1999) || (value >= 5001 && value <= 6999);
}

bool IsMarked(const BcdExtended& v)
{
    return (v.b[0] & 0xF0) == kMarkOverflow || (v.b[0] & 0xF0) == kMarkDivideByZero;
}

bool IsArithmetic(const char* routine)
{
    static const char* const names[] = {"RomAdd", "RomSubtract", "RomAddClean", "RomSubtractClean",
                                        "RomMultiply", "RomDivide", "RomSqrt", "RomInt", "RomFrac",
                                        "RomIntg", "RomRoundInt", "RomRound15"};
    for (const char* name : names)
        if (std::strcmp(name, routine) == 0)
            return true;
    return false;
}

RomArg Argument(RomArgKind kind, BcdExtended& operand, std::int32_t& integer, std::int32_t value)
{
    switch (kind) {
    case RomArgKind::W12: return RomArg(reinterpret_cast<BcdUnpacked*>(&operand));
    case RomArgKind::W14: return RomArg(&operand);
    case RomArgKind::Pointer:
        std::memcpy(&integer, operand.b, sizeof integer);
        return RomArg::Pointer(&integer);
    case RomArgKind::Int16Zero: return RomArg::Int(std::int32_t(std::uint16_t(value)));
    case RomArgKind::Int16Sign: return RomArg::Int(std::int32_t(std::int16_t(value)));
    case RomArgKind::Int32: return RomArg::Int(value);
    default: return RomArg();
    }
}
} // namespace

KES_FUZZ_TARGET(DecimalCore)
{
    KesFuzzSession session;
    KesFuzzInput input(data, size);
    const RomStub& stub = kRomStubTable[input.Byte() % kRomStubCount];
    const std::int32_t value = std::int32_t(input.Dword());
    BcdExtended a{};
    BcdExtended b{};
    const std::string aBytes = input.Bytes(sizeof a.b);
    const std::string bBytes = input.Bytes(sizeof b.b);
    std::memcpy(a.b, aBytes.data(), aBytes.size());
    std::memcpy(b.b, bBytes.data(), bBytes.size());

    const bool usual = IsUsualForm(a) && (stub.r5 != RomArgKind::W14 || IsUsualForm(b));

    std::int32_t r4Integer = 0;
    std::int32_t r5Integer = 0;
    const RomArg r4 = Argument(stub.r4, a, r4Integer, value);
    const RomArg r5 = Argument(stub.r5, b, r5Integer, value);
    CallRomRoutine(stub.entry, r4, r5);

    if (usual && IsArithmetic(stub.routine))
        KES_FUZZ_CHECK(IsUsualForm(a) || IsMarked(a));
    return 0;
}

}  // namespace decimal_core
