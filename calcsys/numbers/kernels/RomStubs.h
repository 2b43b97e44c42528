// Kernel call stubs and the extended constants.
//
// The kernel wrappers reach each embedded decimal routine through a stub named
// by the routine's entry address in the code image (0xA0010000 ...). Here the
// routines run natively: one table maps every entry address to its routine and
// to the kinds of the two arguments (R4, R5), and CallRomRoutine dispatches by
// address. Code that knows which routine it wants may call the Rom* function
// of DecimalCore.h directly; both roads give the same results.
#pragma once

#include <cstdint>

#include "calcsys/numbers/kernels/BcdForms.h"

// What a stub hands to its routine in R4 or R5.
enum class RomArgKind : std::uint8_t {
    None,
    W12,       // a BcdUnpacked buffer
    W14,       // a BcdExtended buffer
    Pointer,   // a host pointer to a 16-bit word or integer result, host byte order
    Int16Zero, // a 16-bit integer, zero-extended
    Int16Sign, // a 16-bit integer, sign-extended
    Int32,     // a 32-bit integer
};

// One stub argument: a buffer or host pointer, or an integer.
struct RomArg {
    void* ptr = nullptr;
    std::int32_t value = 0;

    RomArg() = default;
    RomArg(BcdUnpacked* p) : ptr(p) {}
    RomArg(BcdExtended* p) : ptr(p) {}
    RomArg(const BcdUnpacked* p) : ptr(const_cast<BcdUnpacked*>(p)) {}
    RomArg(const BcdExtended* p) : ptr(const_cast<BcdExtended*>(p)) {}
    static RomArg Pointer(void* p)
    {
        RomArg a;
        a.ptr = p;
        return a;
    }
    static RomArg Int(std::int32_t v)
    {
        RomArg a;
        a.value = v;
        return a;
    }
};

using RomRoutineFn = std::uint16_t (*)(const RomArg& r4, const RomArg& r5);

struct RomStub {
    std::uint32_t entry;
    const char* routine; // name of the native routine
    RomArgKind r4;
    RomArgKind r5;
    bool returnsR0;      // the stub returns the low 16 bits of R0
    RomRoutineFn run;
};

extern const RomStub kRomStubTable[];
extern const int kRomStubCount;

// The table row of an entry address, or null.
const RomStub* FindRomStub(std::uint32_t entry);

// Runs the routine at an entry address with the stub's argument rules and
// returns R0's low 16 bits for the stubs that return it, else 0. An unknown
// entry runs nothing and returns 0.
std::uint16_t CallRomRoutine(std::uint32_t entry, const RomArg& r4 = RomArg(), const RomArg& r5 = RomArg());

// The interpreter switch, off unless a test turns it on: while on, an entry
// that a loaded code image provides runs as SH code under the interpreter
// (sh/ShKernelRunner.h); every other entry, and every entry while off, runs
// natively.
void SetRomStubsInterpreted(bool on);
namespace rom_stubs_detail {
extern bool interpreted; // written only by SetRomStubsInterpreted
}
// Inline so that the kernel frame's direct calls test the switch without a call.
inline bool RomStubsInterpreted() { return rom_stubs_detail::interpreted; }

// ---- small functions beside the stubs

// 1 when a working form has a non-zero fractional part, else 0.
int KernelIsNonInteger(const BcdUnpacked* value);
// 1 when an exponent word is 0x5000 or more (a negative sign code), else 0.
int KernelIsNegativeWord(std::uint16_t word);
// n from 0 to 10 as an extended form; returns 0, or 16 (writing nothing) for n above 10.
std::uint16_t ExtSmallInt(unsigned n, BcdExtended* out);
// Byte 0 = 0xF0 and exponent word = code; returns the code.
std::uint16_t ExtMakeError(std::uint16_t code, BcdExtended* out);
// Arc tangent in an AngleUnit (0 degrees, 1 radians, any other unit grads);
// an error form returns its code, otherwise 0.
std::uint16_t ExtAtanInUnit(BcdExtended* value, int unit);

// ---- the packed constants, one function per constant (each fills the buffer
// and returns it)
BcdExtended* ExtPi(BcdExtended* out);         // 3.1415926535897932384626
BcdExtended* Ext180(BcdExtended* out);        // 180
BcdExtended* Ext200(BcdExtended* out);        // 200
BcdExtended* ExtNineTenths(BcdExtended* out); // 0.9
BcdExtended* ExtPiOver200(BcdExtended* out);  // 0.015707963267948966192313
BcdUnpacked* Real9E9(BcdUnpacked* out);            // 9000000000
BcdUnpacked* RealFiftyMillionPi(BcdUnpacked* out); // 157079632.679489
BcdUnpacked* Real1E10(BcdUnpacked* out);           // 10000000000
BcdUnpacked* RealOneEMinus7(BcdUnpacked* out);     // 0.0000001
BcdUnpacked* Real5E999(BcdUnpacked* out);          // 5 x 10^999, above every ordinary value

// Entry addresses used by name elsewhere.
inline constexpr std::uint32_t kRomWiden = 0xA0010000;
inline constexpr std::uint32_t kRomNarrow = 0xA001001A;
inline constexpr std::uint32_t kRomRound15 = 0xA0011394;
