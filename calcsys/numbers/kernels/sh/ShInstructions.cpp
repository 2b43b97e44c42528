// One handler per implemented instruction form, with the meaning the SH-3
// architecture gives it. Register fields: n = bits 11-8, m = bits 7-4 (the
// byte and word @(disp,Rn) forms of group 8 keep their register in bits 7-4).
// Every handler that is no branch ends with PC += 2.
#include "calcsys/numbers/kernels/sh/ShInstructions.h"

#include <array>

#include "calcsys/numbers/kernels/sh/ShInterpreter.h"

namespace {

using u32 = std::uint32_t;
using s32 = std::int32_t;
using u64 = std::uint64_t;
using s64 = std::int64_t;

// N and M read cpu.opcode anew at each use, so the opcode must stay in place until a handler is
// done with its fields. Opcode 0x6123 gives n = 1 and m = 2.
u32 N(const ShMachine& m) { return (m.cpu.opcode >> 8) & 0xF; }
u32 M(const ShMachine& m) { return (m.cpu.opcode >> 4) & 0xF; }
// A reference into the register file. When n = m, Rn and Rm name the same cell, so a write through
// one changes what the other reads.
u32& Rn(ShMachine& m) { return m.cpu.r[N(m)]; }
u32& Rm(ShMachine& m) { return m.cpu.r[M(m)]; }
u32& R0(ShMachine& m) { return m.cpu.r[0]; }
u32 Imm8(const ShMachine& m) { return m.cpu.opcode & 0xFF; }
u32 Disp4(const ShMachine& m) { return m.cpu.opcode & 0xF; }
// The signed cast extends and the cast back keeps the bits: 0x80 becomes 0xFFFFFF80, 0x7F stays
// 0x7F. Higher bits of v are dropped, so the argument need not be masked.
u32 Sext8(u32 v) { return static_cast<u32>(static_cast<std::int8_t>(v)); }
// C++ has no 12-bit type, so bit 11 is tested by hand: 0xFFE becomes 0xFFFFFFFE, that is -2. Both
// branches replace bits 31-12, whatever v held there.
u32 Sext12(u32 v) { return (v & 0x800) ? (v | 0xFFFFF000u) : (v & 0xFFF); }
u32 Sext16(u32 v) { return static_cast<u32>(static_cast<std::int16_t>(v)); }
ShMemoryMap& Mem(ShMachine& m) { return m.memory; }
void Next(ShMachine& m) { m.cpu.pc += 2; }

// ---------------------------------------------------------------- data moves

void MovRmRn(ShMachine& m) { Rn(m) = Rm(m); Next(m); }
void MovImmRn(ShMachine& m) { Rn(m) = Sext8(Imm8(m)); Next(m); }

// The last argument is the number of the register that supplied the address, so the memory map is
// told the base as well as the address; the GBR forms pass kShNoBase instead.
void MovBStore(ShMachine& m) { Mem(m).ShWriteByte(Rn(m), Rm(m), N(m)); Next(m); }
void MovWStore(ShMachine& m) { Mem(m).ShWriteWord(Rn(m), Rm(m), N(m)); Next(m); }
void MovLStore(ShMachine& m) { Mem(m).ShWriteLong(Rn(m), Rm(m), N(m)); Next(m); }
// Byte and word loads fill all 32 bits with the sign: a byte 0xFF arrives as 0xFFFFFFFF, and needs
// ExtuB afterwards where it is meant as 255.
void MovBLoad(ShMachine& m) { Rn(m) = Sext8(Mem(m).ShReadByte(Rm(m), M(m))); Next(m); }
void MovWLoad(ShMachine& m) { Rn(m) = Sext16(Mem(m).ShReadWord(Rm(m), M(m))); Next(m); }
void MovLLoad(ShMachine& m) { Rn(m) = Mem(m).ShReadLong(Rm(m), M(m)); Next(m); }

void MovBStoreDec(ShMachine& m) { Rn(m) -= 1; Mem(m).ShWriteByte(Rn(m), Rm(m), N(m)); Next(m); }
void MovWStoreDec(ShMachine& m) { Rn(m) -= 2; Mem(m).ShWriteWord(Rn(m), Rm(m), N(m)); Next(m); }
void MovLStoreDec(ShMachine& m) { Rn(m) -= 4; Mem(m).ShWriteLong(Rn(m), Rm(m), N(m)); Next(m); }

// @Rm+ with n = m loads the register and leaves it unincremented.
void LoadInc(ShMachine& m, u32 value, u32 width)
{
    if (N(m) != M(m)) Rm(m) += width;
    Rn(m) = value;
    Next(m);
}
// The read is an argument of LoadInc, so it is finished, at the old address in Rm, before the
// register moves on.
void MovBLoadInc(ShMachine& m) { LoadInc(m, Sext8(Mem(m).ShReadByte(Rm(m), M(m))), 1); }
void MovWLoadInc(ShMachine& m) { LoadInc(m, Sext16(Mem(m).ShReadWord(Rm(m), M(m))), 2); }
void MovLLoadInc(ShMachine& m) { LoadInc(m, Mem(m).ShReadLong(Rm(m), M(m)), 4); }

// With R0 as index, the base passed on is still the register of the n or m field, not R0. The byte
// forms call access methods of their own, while words and longs share those of the plain moves.
void MovBStoreR0(ShMachine& m) { Mem(m).ShWriteByteIndexed(R0(m) + Rn(m), Rm(m), N(m)); Next(m); }
void MovWStoreR0(ShMachine& m) { Mem(m).ShWriteWord(R0(m) + Rn(m), Rm(m), N(m)); Next(m); }
void MovLStoreR0(ShMachine& m) { Mem(m).ShWriteLong(R0(m) + Rn(m), Rm(m), N(m)); Next(m); }
void MovBLoadR0(ShMachine& m) { Rn(m) = Sext8(Mem(m).ShReadByteIndexed(R0(m) + Rm(m), M(m))); Next(m); }
void MovWLoadR0(ShMachine& m) { Rn(m) = Sext16(Mem(m).ShReadWord(R0(m) + Rm(m), M(m))); Next(m); }
void MovLLoadR0(ShMachine& m) { Rn(m) = Mem(m).ShReadLong(R0(m) + Rm(m), M(m)); Next(m); }

// The displacement is unsigned and counts longs, so four bits reach 0 to 60 bytes past the base.
void MovLStoreDisp(ShMachine& m) { Mem(m).ShWriteLong(Rn(m) + Disp4(m) * 4, Rm(m), N(m)); Next(m); }
void MovLLoadDisp(ShMachine& m) { Rn(m) = Mem(m).ShReadLong(Rm(m) + Disp4(m) * 4, M(m)); Next(m); }

// Group 8: MOV.B/W R0,@(disp,Rn) and MOV.B/W @(disp,Rm),R0, register in bits 7-4.
void MovBStoreDispR0(ShMachine& m) { Mem(m).ShWriteByte(Rm(m) + Disp4(m), R0(m), M(m)); Next(m); }
// Counted in words, the displacement reaches 0 to 30 bytes. Bits 11-8 select the operation in this
// group, which is why the data register is fixed at R0.
void MovWStoreDispR0(ShMachine& m) { Mem(m).ShWriteWord(Rm(m) + Disp4(m) * 2, R0(m), M(m)); Next(m); }
void MovBLoadDispR0(ShMachine& m) { R0(m) = Sext8(Mem(m).ShReadByte(Rm(m) + Disp4(m), M(m))); Next(m); }
void MovWLoadDispR0(ShMachine& m) { R0(m) = Sext16(Mem(m).ShReadWord(Rm(m) + Disp4(m) * 2, M(m))); Next(m); }

// GBR-relative moves go through the access rules like every other access.
void MovBStoreGbr(ShMachine& m) { Mem(m).ShWriteByte(m.cpu.gbr + Imm8(m), R0(m), kShNoBase); Next(m); }
// The unsigned displacement is scaled by the operand's width: up to 255 bytes, 510 for words and
// 1020 for longs above GBR.
void MovWStoreGbr(ShMachine& m) { Mem(m).ShWriteWord(m.cpu.gbr + Imm8(m) * 2, R0(m), kShNoBase); Next(m); }
void MovLStoreGbr(ShMachine& m) { Mem(m).ShWriteLong(m.cpu.gbr + Imm8(m) * 4, R0(m), kShNoBase); Next(m); }
void MovBLoadGbr(ShMachine& m) { R0(m) = Sext8(Mem(m).ShReadByte(m.cpu.gbr + Imm8(m), kShNoBase)); Next(m); }
void MovWLoadGbr(ShMachine& m) { R0(m) = Sext16(Mem(m).ShReadWord(m.cpu.gbr + Imm8(m) * 2, kShNoBase)); Next(m); }
void MovLLoadGbr(ShMachine& m) { R0(m) = Mem(m).ShReadLong(m.cpu.gbr + Imm8(m) * 4, kShNoBase); Next(m); }

// Literals are addressed from PC + 4. The long form first clears the low two bits of PC, which
// keeps its address a multiple of 4: at PC 0x1002 with displacement 2, the word comes from 0x100A
// and the long from 0x100C.
void MovWLoadPc(ShMachine& m) { Rn(m) = Sext16(Mem(m).ShLoadLiteralWord(m.cpu.pc + 4 + Imm8(m) * 2)); Next(m); }
void MovLLoadPc(ShMachine& m) { Rn(m) = Mem(m).ShLoadLiteralLong((m.cpu.pc & ~3u) + 4 + Imm8(m) * 4); Next(m); }
// The address of a place of the image, as a literal of that place would give it.
void Mova(ShMachine& m) { R0(m) = ShMemoryMap::TranslateLiteral((m.cpu.pc & ~3u) + 4 + Imm8(m) * 4); Next(m); }

void Movt(ShMachine& m) { Rn(m) = m.T() ? 1 : 0; Next(m); }
void SwapB(ShMachine& m)
{
    // The upper half stays and the low two bytes trade places: 0x11223344 becomes 0x11224433,
    // where SwapW would give 0x33441122.
    const u32 v = Rm(m);
    Rn(m) = (v & 0xFFFF0000u) | ((v & 0xFF) << 8) | ((v >> 8) & 0xFF);
    Next(m);
}
void SwapW(ShMachine& m) { const u32 v = Rm(m); Rn(m) = (v >> 16) | (v << 16); Next(m); }
// Takes the middle 32 bits of the pair Rm:Rn: Rm = 0x11112222 and Rn = 0x33334444 give 0x22223333.
void Xtrct(ShMachine& m) { Rn(m) = (Rm(m) << 16) | (Rn(m) >> 16); Next(m); }

// ---------------------------------------------------------------- arithmetic

void Add(ShMachine& m) { Rn(m) += Rm(m); Next(m); }
void AddImm(ShMachine& m) { Rn(m) += Sext8(Imm8(m)); Next(m); }
void Addc(ShMachine& m)
{
    // In 64 bits the carry out is simply bit 32. T is both carry in and carry out, so a longer
    // addition runs from the lowest word up and T must be set as wanted before the first.
    const u64 s = u64(Rn(m)) + Rm(m) + (m.T() ? 1 : 0);
    Rn(m) = static_cast<u32>(s);
    m.SetT((s >> 32) != 0);
    Next(m);
}
void Addv(ShMachine& m)
{
    // T reports signed overflow here, not a carry: 0x7FFFFFFF + 1 leaves 0x80000000 with T set,
    // while 0xFFFFFFFF + 1 leaves 0 with T clear.
    const s64 s = s64(s32(Rn(m))) + s32(Rm(m));
    Rn(m) = static_cast<u32>(s);
    m.SetT(s > INT32_MAX || s < INT32_MIN);
    Next(m);
}
void Sub(ShMachine& m) { Rn(m) -= Rm(m); Next(m); }
void Subc(ShMachine& m)
{
    // Widened before T is added: Rm = 0xFFFFFFFF with T set has to count as 2^32, which borrows
    // from any Rn. In 32 bits it would wrap to 0 and the borrow would be lost.
    const u64 subtrahend = u64(Rm(m)) + (m.T() ? 1 : 0);
    const bool borrow = u64(Rn(m)) < subtrahend;
    Rn(m) = static_cast<u32>(u64(Rn(m)) - subtrahend);
    m.SetT(borrow);
    Next(m);
}
void Subv(ShMachine& m)
{
    const s64 d = s64(s32(Rn(m))) - s32(Rm(m));
    Rn(m) = static_cast<u32>(d);
    m.SetT(d > INT32_MAX || d < INT32_MIN);
    Next(m);
}
void Neg(ShMachine& m) { Rn(m) = 0u - Rm(m); Next(m); }
void Negc(ShMachine& m)
{
    // T becomes the borrow of 0 - Rm - T, which is absent just when both are zero. Negating the
    // 64-bit value 1 from the low word up gives 0xFFFFFFFF with T set, then 0 - 0 - 1 = 0xFFFFFFFF
    // again.
    const u64 subtrahend = u64(Rm(m)) + (m.T() ? 1 : 0);
    Rn(m) = static_cast<u32>(0 - subtrahend);
    m.SetT(subtrahend != 0);
    Next(m);
}
// The test follows the decrement, so a count of 1 sets T. A count of 0 wraps to 0xFFFFFFFF and
// leaves T clear.
void Dt(ShMachine& m) { Rn(m) -= 1; m.SetT(Rn(m) == 0); Next(m); }
void ExtsB(ShMachine& m) { Rn(m) = Sext8(Rm(m)); Next(m); }
void ExtsW(ShMachine& m) { Rn(m) = Sext16(Rm(m)); Next(m); }
void ExtuB(ShMachine& m) { Rn(m) = Rm(m) & 0xFF; Next(m); }
void ExtuW(ShMachine& m) { Rn(m) = Rm(m) & 0xFFFF; Next(m); }

// ---------------------------------------------------------------- compare

void CmpEq(ShMachine& m) { m.SetT(Rn(m) == Rm(m)); Next(m); }
void CmpEqImm(ShMachine& m) { m.SetT(R0(m) == Sext8(Imm8(m))); Next(m); }
// Signed comparison; CmpHi and CmpHs take the same bits as unsigned. For Rn = 0xFFFFFFFF and Rm =
// 1, CmpGt clears T and CmpHi sets it.
void CmpGe(ShMachine& m) { m.SetT(s32(Rn(m)) >= s32(Rm(m))); Next(m); }
void CmpGt(ShMachine& m) { m.SetT(s32(Rn(m)) > s32(Rm(m))); Next(m); }
void CmpHi(ShMachine& m) { m.SetT(Rn(m) > Rm(m)); Next(m); }
void CmpHs(ShMachine& m) { m.SetT(Rn(m) >= Rm(m)); Next(m); }
void CmpPl(ShMachine& m) { m.SetT(s32(Rn(m)) > 0); Next(m); }
void CmpPz(ShMachine& m) { m.SetT(s32(Rn(m)) >= 0); Next(m); }
void CmpStr(ShMachine& m)
{
    // The exclusive or has a zero byte wherever both registers hold the same byte in the same
    // position. 0x41424344 against 0x00420000 gives 0x41004344, so T is set by the second byte.
    const u32 x = Rn(m) ^ Rm(m);
    m.SetT((x & 0xFF000000u) == 0 || (x & 0xFF0000u) == 0 || (x & 0xFF00u) == 0 || (x & 0xFFu) == 0);
    Next(m);
}

// ---------------------------------------------------------------- logic

void And(ShMachine& m) { Rn(m) &= Rm(m); Next(m); }
void Or(ShMachine& m) { Rn(m) |= Rm(m); Next(m); }
void Xor(ShMachine& m) { Rn(m) ^= Rm(m); Next(m); }
void Tst(ShMachine& m) { m.SetT((Rn(m) & Rm(m)) == 0); Next(m); }
// The logic immediates are not sign-extended, unlike those of MovImmRn, AddImm and CmpEqImm. This
// one therefore clears bits 31-8 of R0, while OrImm and XorImm leave them alone.
void AndImm(ShMachine& m) { R0(m) &= Imm8(m); Next(m); }
void OrImm(ShMachine& m) { R0(m) |= Imm8(m); Next(m); }
void XorImm(ShMachine& m) { R0(m) ^= Imm8(m); Next(m); }
void TstImm(ShMachine& m) { m.SetT((R0(m) & Imm8(m)) == 0); Next(m); }

// The byte at GBR + R0, read, changed and written back through the access rules.
template <typename Change>
void GbrByte(ShMachine& m, Change change)
{
    // R0 is the index here, not an operand, and keeps its value. Computing the address once makes
    // the read and the write reach the same byte.
    const u32 address = m.cpu.gbr + R0(m);
    const u32 v = Mem(m).ShReadByte(address, kShNoBase);
    Mem(m).ShWriteByte(address, change(v), kShNoBase);
    Next(m);
}
void AndB(ShMachine& m) { GbrByte(m, [&](u32 v) { return v & Imm8(m); }); }
void OrB(ShMachine& m) { GbrByte(m, [&](u32 v) { return v | Imm8(m); }); }
void XorB(ShMachine& m) { GbrByte(m, [&](u32 v) { return v ^ Imm8(m); }); }
void TstB(ShMachine& m)
{
    m.SetT((Mem(m).ShReadByte(m.cpu.gbr + R0(m), kShNoBase) & Imm8(m)) == 0);
    Next(m);
}
void Not(ShMachine& m) { Rn(m) = ~Rm(m); Next(m); }
void TasB(ShMachine& m)
{
    const u32 v = Mem(m).ShReadByte(Rn(m), N(m));
    // T tells whether the byte was zero before the write, and bit 7 is then set whatever it held.
    // A second TAS.B on the same memory byte finds it nonzero and clears T.
    m.SetT(v == 0);
    Mem(m).ShWriteByte(Rn(m), v | 0x80, N(m));
    Next(m);
}

// ---------------------------------------------------------------- shifts and rotates

void Shll(ShMachine& m) { m.SetT((Rn(m) >> 31) != 0); Rn(m) <<= 1; Next(m); }
void Shlr(ShMachine& m) { m.SetT((Rn(m) & 1) != 0); Rn(m) >>= 1; Next(m); }
// The signed shift repeats bit 31, so 0x80000002 becomes 0xC0000001, where Shlr gives 0x40000001.
void Shar(ShMachine& m) { m.SetT((Rn(m) & 1) != 0); Rn(m) = static_cast<u32>(s32(Rn(m)) >> 1); Next(m); }
void Shll2(ShMachine& m) { Rn(m) <<= 2; Next(m); }
void Shll8(ShMachine& m) { Rn(m) <<= 8; Next(m); }
void Shll16(ShMachine& m) { Rn(m) <<= 16; Next(m); }
void Shlr2(ShMachine& m) { Rn(m) >>= 2; Next(m); }
void Shlr8(ShMachine& m) { Rn(m) >>= 8; Next(m); }
void Shlr16(ShMachine& m) { Rn(m) >>= 16; Next(m); }

// Counts of 0 or more shift left by their low five bits; negative counts shift
// right by their magnitude modulo 32, a magnitude that is a multiple of 32
// clearing the register (SHLD) or filling it with its sign (SHAD).
void Shad(ShMachine& m)
{
    // For a count of -3, the low five bits of ~count are 2, and 2 + 1 gives a right shift by 3.
    // For -32 the same sum would be 32, a shift that C++ leaves undefined on a 32-bit value, hence
    // the separate branch for low bits of zero.
    const u32 count = Rm(m);
    u32& r = Rn(m);
    if (s32(count) >= 0)
        r <<= (count & 31);
    else if ((count & 31) == 0)
        r = s32(r) < 0 ? 0xFFFFFFFFu : 0;
    else
        r = static_cast<u32>(s32(r) >> ((~count & 31) + 1));
    Next(m);
}
void Shld(ShMachine& m)
{
    // The count is decoded as in Shad, but right shifts bring in zeros: 0x80000000 with a count of
    // -4 becomes 0x08000000, where Shad gives 0xF8000000.
    const u32 count = Rm(m);
    u32& r = Rn(m);
    if (s32(count) >= 0)
        r <<= (count & 31);
    else if ((count & 31) == 0)
        r = 0;
    else
        r >>= ((~count & 31) + 1);
    Next(m);
}
void Rotl(ShMachine& m)
{
    // The outgoing bit goes both to the other end and to T, and the old T plays no part:
    // 0x80000001 becomes 0x00000003 with T set.
    const u32 top = Rn(m) >> 31;
    Rn(m) = (Rn(m) << 1) | top;
    m.SetT(top != 0);
    Next(m);
}
void Rotr(ShMachine& m)
{
    const u32 bottom = Rn(m) & 1;
    Rn(m) = (Rn(m) >> 1) | (bottom << 31);
    m.SetT(bottom != 0);
    Next(m);
}
void Rotcl(ShMachine& m)
{
    // T acts as a 33rd bit: the old T enters at bit 0 and bit 31 leaves into T, so T must be used
    // before SetT replaces it. After Shll on a low word, this moves that word's top bit into the
    // next one.
    const u32 top = Rn(m) >> 31;
    Rn(m) = (Rn(m) << 1) | (m.T() ? 1 : 0);
    m.SetT(top != 0);
    Next(m);
}
void Rotcr(ShMachine& m)
{
    const u32 bottom = Rn(m) & 1;
    Rn(m) = (Rn(m) >> 1) | (m.T() ? 0x80000000u : 0);
    m.SetT(bottom != 0);
    Next(m);
}

// ---------------------------------------------------------------- multiply and divide

void SetMac(ShMachine& m, u64 v)
{
    m.cpu.mach = static_cast<u32>(v >> 32);
    m.cpu.macl = static_cast<u32>(v);
}
u64 Mac(const ShMachine& m) { return (u64(m.cpu.mach) << 32) | m.cpu.macl; }

// The low 32 bits of a product are the same for signed and unsigned factors, so one handler serves
// both. MACH keeps its old value here and in the two 16-bit products.
void MulL(ShMachine& m) { m.cpu.macl = Rn(m) * Rm(m); Next(m); }
void MulsW(ShMachine& m) { m.cpu.macl = static_cast<u32>(s32(std::int16_t(Rn(m))) * s32(std::int16_t(Rm(m)))); Next(m); }
void MuluW(ShMachine& m) { m.cpu.macl = (Rn(m) & 0xFFFF) * (Rm(m) & 0xFFFF); Next(m); }
// The sign matters once the upper half is kept: 0xFFFFFFFF times 1 gives MACH = 0xFFFFFFFF here
// and 0 in DmuluL.
void DmulsL(ShMachine& m) { SetMac(m, static_cast<u64>(s64(s32(Rn(m))) * s32(Rm(m)))); Next(m); }
void DmuluL(ShMachine& m) { SetMac(m, u64(Rn(m)) * Rm(m)); Next(m); }

// MAC.L @Rm+,@Rn+: with S set the sum saturates to 48 bits.
void MacL(ShMachine& m)
{
    // Each pointer moves right after its own read. With n = m the second read therefore takes the
    // following long, and the register ends 8 higher.
    const u32 a = Mem(m).ShReadLong(Rn(m), N(m));
    Rn(m) += 4;
    const u32 b = Mem(m).ShReadLong(Rm(m), M(m));
    Rm(m) += 4;
    const s64 product = s64(s32(a)) * s32(b);
    if (m.Flag(kShSrS)) {
        constexpr s64 kMax = (s64(1) << 47) - 1, kMin = -(s64(1) << 47);
        // MACH:MACL can hold any 64-bit value beforehand, so the sum is formed in 128 bits, where
        // it cannot overflow before it is clamped. A sum of 2^47 is held at 2^47 - 1, MACH
        // 0x00007FFF and MACL 0xFFFFFFFF.
        __int128 sum = __int128(s64(Mac(m))) + product;
        if (sum > kMax) sum = kMax;
        if (sum < kMin) sum = kMin;
        SetMac(m, static_cast<u64>(static_cast<s64>(sum)));
    } else {
        // Without S the sum wraps modulo 2^64. It is added unsigned because signed overflow is
        // undefined in C++.
        SetMac(m, Mac(m) + static_cast<u64>(product));
    }
    Next(m);
}

// MAC.W @Rm+,@Rn+: with S set a saturating 32-bit addition to MACL (MACH
// unchanged), otherwise a 64-bit addition to MACH:MACL.
void MacW(ShMachine& m)
{
    const u32 a = Mem(m).ShReadWord(Rn(m), N(m));
    Rn(m) += 2;
    const u32 b = Mem(m).ShReadWord(Rm(m), M(m));
    Rm(m) += 2;
    const s64 product = s64(std::int16_t(a)) * std::int16_t(b);
    if (m.Flag(kShSrS)) {
        // MACL alone is the signed accumulator here: 0x7FFFFFF0 plus a product of 0x20 is held at
        // 0x7FFFFFFF.
        s64 sum = s64(s32(m.cpu.macl)) + product;
        if (sum > INT32_MAX) sum = INT32_MAX;
        if (sum < INT32_MIN) sum = INT32_MIN;
        m.cpu.macl = static_cast<u32>(sum);
    } else {
        SetMac(m, Mac(m) + static_cast<u64>(product));
    }
    Next(m);
}

// Prepares a signed division: Q takes the dividend's sign, M the divisor's, and T is set when they
// differ, that is for a negative quotient. Div1 reads all three, so Div0s or Div0u has to come
// before the first step.
void Div0s(ShMachine& m)
{
    const bool q = (Rn(m) >> 31) != 0, mm = (Rm(m) >> 31) != 0;
    m.SetFlag(kShSrQ, q);
    m.SetFlag(kShSrM, mm);
    m.SetT(q != mm);
    Next(m);
}
// The unsigned start: Q and M are equal, so the first Div1 subtracts.
void Div0u(ShMachine& m)
{
    m.SetFlag(kShSrQ, false);
    m.SetFlag(kShSrM, false);
    m.SetT(false);
    Next(m);
}
// One step of the non-restoring division: shifts T into Rn, then adds or
// subtracts Rm as the old Q and M say, and sets Q and T from the outcome.
void Div1(ShMachine& m)
{
    // Q, M, the top bit of Rn and the divisor are all taken before Rn changes, since the step
    // overwrites Q and, with n = m, the divisor's register too.
    const bool oldQ = m.Flag(kShSrQ);
    const bool mBit = m.Flag(kShSrM);
    bool q = (Rn(m) >> 31) != 0;
    const u32 divisor = Rm(m);
    u32& r = Rn(m);
    r = (r << 1) | (m.T() ? 1 : 0);
    const u32 before = r;
    bool carry;
    // After Div0u with divisor 3, Rn = 5 and T = 1 shift to 11 and subtract to 8 without a borrow:
    // Q = 0 and T = 1. Rn = 0 and T = 1 shift to 1 and borrow to 0xFFFFFFFE: Q = 1 and T = 0, and
    // the next step adds 3 instead of this one restoring the remainder.
    if (oldQ == mBit) {
        r -= divisor;
        // Unsigned wrap shows the borrow: the difference is larger than the value it was taken
        // from. The addition uses the mirror test, a sum smaller than where it began.
        carry = r > before;
    } else {
        r += divisor;
        carry = r < before;
    }
    // Q = the top bit shifted out XOR the carry or borrow, inverted when M is set.
    q = (q != carry);
    if (mBit) q = !q;
    m.SetFlag(kShSrQ, q);
    // T is the new quotient bit. The next step shifts T into Rn, so the emulated code has to move
    // this bit away first, typically with ROTCL, which also brings the next dividend bit into T.
    m.SetT(q == mBit);
    Next(m);
}

// ---------------------------------------------------------------- branches

u32 Disp8Target(const ShMachine& m) { return m.cpu.pc + 4 + Sext8(m.cpu.opcode & 0xFF) * 2; }
// The twelve bits reach from pc + 4 - 4096 to pc + 4 + 4094.
u32 Disp12Target(const ShMachine& m) { return m.cpu.pc + 4 + Sext12(m.cpu.opcode & 0xFFF) * 2; }

// Sets PC to the target and runs the slot instruction after the branch.
void Delayed(ShMachine& m, u32 target)
{
    // The slot's address must be taken before PC is overwritten. The target is already a plain
    // value, so a slot instruction that changes T, Rn or PR cannot redirect the branch.
    const u32 slot = m.cpu.pc + 2;
    m.cpu.pc = target;
    m.ShExecDelaySlot(slot);
}
void Call(ShMachine& m, u32 target)
{
    // PR takes the address of the call itself, not of the return point; Rts adds the 4 bytes of
    // call and slot. It is set before the slot runs, so the slot sees the new PR.
    m.cpu.pr = m.cpu.pc;
    m.cpu.callDepth += 1;
    Delayed(m, target);
}
// JMP and JSR take the image address in Rm back to its emulated address.
bool CodeTarget(ShMachine& m, u32 address, u32& target)
{
    // On failure the callers do nothing further, so PC, PR and callDepth stay as they were and the
    // fault carries the address found in the register.
    if (ShMemoryMap::ImageAddressToEmulated(address, target)) return true;
    Mem(m).RaiseFault(ShRunStatus::StrayPc, address);
    return false;
}

// No delay slot: PC goes straight to the target. Bts and Bfs run the following instruction as a
// slot when taken, and otherwise simply step on to it.
void Bt(ShMachine& m) { m.cpu.pc = m.T() ? Disp8Target(m) : m.cpu.pc + 2; }
void Bf(ShMachine& m) { m.cpu.pc = !m.T() ? Disp8Target(m) : m.cpu.pc + 2; }
void Bts(ShMachine& m)
{
    if (m.T())
        Delayed(m, Disp8Target(m));
    else
        Next(m);
}
void Bfs(ShMachine& m)
{
    if (!m.T())
        Delayed(m, Disp8Target(m));
    else
        Next(m);
}
void Bra(ShMachine& m) { Delayed(m, Disp12Target(m)); }
void Bsr(ShMachine& m) { Call(m, Disp12Target(m)); }
// Rn is a distance added to the emulated PC, not an image address, so the translation that Jmp and
// Jsr need does not apply.
void Braf(ShMachine& m) { Delayed(m, m.cpu.pc + 4 + Rn(m)); }
void Bsrf(ShMachine& m) { Call(m, m.cpu.pc + 4 + Rn(m)); }
void Jmp(ShMachine& m)
{
    u32 target;
    // A jump leaves PR and callDepth alone, so a routine entered this way returns with its RTS to
    // the caller of the routine that jumped.
    if (CodeTarget(m, Rn(m), target)) Delayed(m, target);
}
void Jsr(ShMachine& m)
{
    u32 target;
    if (CodeTarget(m, Rn(m), target)) Call(m, target);
}
void Rts(ShMachine& m)
{
    // callDepth counts the calls still open. At 0 this RTS belongs to the outermost routine, so
    // stopFlag is raised instead; the slot instruction is still run. PR + 4 is computed before the
    // slot, which may therefore reload PR.
    if (m.cpu.callDepth > 0)
        m.cpu.callDepth -= 1;
    else
        m.cpu.stopFlag = 1;
    Delayed(m, m.cpu.pr + 4);
}

// ---------------------------------------------------------------- system

void Clrt(ShMachine& m) { m.SetT(false); Next(m); }
void Sett(ShMachine& m) { m.SetT(true); Next(m); }
void Clrs(ShMachine& m) { m.SetFlag(kShSrS, false); Next(m); }
void Sets(ShMachine& m) { m.SetFlag(kShSrS, true); Next(m); }
void Clrmac(ShMachine& m) { SetMac(m, 0); Next(m); }

// The control register that bits 7-4 name in LDC/STC (0 SR, 1 GBR, 2 VBR,
// 3 SSR, 4 SPC, 8-15 R0_BANK-R7_BANK), and the system register of LDS/STS
// (0 MACH, 1 MACL, 2 PR).
u32& ControlRegister(ShMachine& m)
{
    // Returning a reference lets one switch serve both loads and stores. BuildTable enters no
    // handler for fields 5 to 7, so the default meets 8 to 15: field 10 gives 10 & 7 = 2, the bank
    // copy of R2.
    switch (M(m)) {
    case 0: return m.cpu.sr;
    case 1: return m.cpu.gbr;
    case 2: return m.cpu.vbr;
    case 3: return m.cpu.ssr;
    case 4: return m.cpu.spc;
    default: return m.cpu.bank[M(m) & 7];
    }
}
u32& SystemRegister(ShMachine& m)
{
    switch (M(m)) {
    case 0: return m.cpu.mach;
    case 1: return m.cpu.macl;
    // A PR saved by STS is the call's own address, as Call left it. LDS puts it back unchanged, so
    // the 4 added by Rts still fits.
    default: return m.cpu.pr;
    }
}

// The register of LDC/LDS and their .L forms is in bits 11-8 like Rn.
void Stc(ShMachine& m) { Rn(m) = ControlRegister(m); Next(m); }
void StcL(ShMachine& m) { Rn(m) -= 4; Mem(m).ShWriteLong(Rn(m), ControlRegister(m), N(m)); Next(m); }
void Ldc(ShMachine& m) { ControlRegister(m) = Rn(m); Next(m); }
void LdcL(ShMachine& m)
{
    // The read comes before the increment, the reverse of StcL, so a push and a pop through the
    // same register bring it back to where it was.
    const u32 v = Mem(m).ShReadLong(Rn(m), N(m));
    Rn(m) += 4;
    ControlRegister(m) = v;
    Next(m);
}
void Sts(ShMachine& m) { Rn(m) = SystemRegister(m); Next(m); }
void StsL(ShMachine& m) { Rn(m) -= 4; Mem(m).ShWriteLong(Rn(m), SystemRegister(m), N(m)); Next(m); }
void Lds(ShMachine& m) { SystemRegister(m) = Rn(m); Next(m); }
void LdsL(ShMachine& m)
{
    const u32 v = Mem(m).ShReadLong(Rn(m), N(m));
    Rn(m) += 4;
    SystemRegister(m) = v;
    Next(m);
}

// ---------------------------------------------------------------- tables

constexpr int Slot(u32 group, u32 sub, u32 index) { return int((group << 8) | (sub << 4) | index); }

using HandlerTable = std::array<ShHandler, 16 * 16 * 16>;

// Fills the 4096-entry lookup. Opcode 0x4310, DT R3, is entered under group 4, bits 3-0 = 0 and
// bits 7-4 = 1, which is slot 0x401; the register field in bits 11-8 has no part in the key.
HandlerTable BuildTable()
{
    HandlerTable t;
    // Filling first means that no entry is left without a valid handler. NOP itself is not entered
    // below and is served by this default.
    t.fill(ShNopOrUnsupported);
    auto at = [&](u32 g, u32 s, u32 i, ShHandler h) { t[Slot(g, s, i)] = h; };

    // Group 0: by bits 3-0, then bits 7-4 for 2, 3 and 8 to 11.
    at(0, 2, 0, Stc); at(0, 2, 1, Stc); at(0, 2, 2, Stc); at(0, 2, 3, Stc); at(0, 2, 4, Stc);
    for (u32 i = 8; i < 16; ++i) at(0, 2, i, Stc);
    at(0, 3, 0, Bsrf); at(0, 3, 2, Braf);
    at(0, 4, 0, MovBStoreR0); at(0, 5, 0, MovWStoreR0); at(0, 6, 0, MovLStoreR0); at(0, 7, 0, MulL);
    at(0, 8, 0, Clrt); at(0, 8, 1, Sett); at(0, 8, 2, Clrmac); at(0, 8, 4, Clrs); at(0, 8, 5, Sets);
    at(0, 9, 1, Div0u); at(0, 9, 2, Movt);
    at(0, 10, 0, Sts); at(0, 10, 1, Sts); at(0, 10, 2, Sts);
    at(0, 11, 0, Rts);
    at(0, 12, 0, MovBLoadR0); at(0, 13, 0, MovWLoadR0); at(0, 14, 0, MovLLoadR0); at(0, 15, 0, MacL);

    at(1, 0, 0, MovLStoreDisp);

    // The position in each array is the opcode's bits 3-0, so the order is fixed and the gaps need
    // a placeholder. Bits 7-4 are the m field in these groups, hence index 0 in the loop.
    const ShHandler group2[16] = {MovBStore, MovWStore, MovLStore, ShNopOrUnsupported,
                                  MovBStoreDec, MovWStoreDec, MovLStoreDec, Div0s,
                                  Tst, And, Xor, Or, CmpStr, Xtrct, MuluW, MulsW};
    const ShHandler group3[16] = {CmpEq, ShNopOrUnsupported, CmpHs, CmpGe, Div1, DmuluL, CmpHi, CmpGt,
                                  Sub, ShNopOrUnsupported, Subc, Subv, Add, DmulsL, Addc, Addv};
    const ShHandler group6[16] = {MovBLoad, MovWLoad, MovLLoad, MovRmRn, MovBLoadInc, MovWLoadInc, MovLLoadInc, Not,
                                  SwapB, SwapW, Negc, Neg, ExtuB, ExtuW, ExtsB, ExtsW};
    for (u32 s = 0; s < 16; ++s) {
        at(2, s, 0, group2[s]);
        at(3, s, 0, group3[s]);
        at(6, s, 0, group6[s]);
    }

    // Group 4: by bits 3-0, then bits 7-4 for 0 to 11 and 14.
    at(4, 0, 0, Shll); at(4, 0, 1, Dt); at(4, 0, 2, Shll); // SHAL shares SHLL's handler
    at(4, 1, 0, Shlr); at(4, 1, 1, CmpPz); at(4, 1, 2, Shar);
    at(4, 2, 0, StsL); at(4, 2, 1, StsL); at(4, 2, 2, StsL);
    // Both loops enter the same three forms, leaving out fields 5 to 7, which ControlRegister
    // would otherwise map to bank registers.
    for (u32 i : {0u, 1u, 2u, 3u, 4u}) {
        at(4, 3, i, StcL);
        at(4, 7, i, LdcL);
        at(4, 14, i, Ldc);
    }
    for (u32 i = 8; i < 16; ++i) {
        at(4, 3, i, StcL);
        at(4, 7, i, LdcL);
        at(4, 14, i, Ldc);
    }
    at(4, 4, 0, Rotl); at(4, 4, 2, Rotcl);
    at(4, 5, 0, Rotr); at(4, 5, 1, CmpPl); at(4, 5, 2, Rotcr);
    at(4, 6, 0, LdsL); at(4, 6, 1, LdsL); at(4, 6, 2, LdsL);
    at(4, 8, 0, Shll2); at(4, 8, 1, Shll8); at(4, 8, 2, Shll16);
    at(4, 9, 0, Shlr2); at(4, 9, 1, Shlr8); at(4, 9, 2, Shlr16);
    at(4, 10, 0, Lds); at(4, 10, 1, Lds); at(4, 10, 2, Lds);
    at(4, 11, 0, Jsr); at(4, 11, 1, TasB); at(4, 11, 2, Jmp);
    // In these three forms bits 7-4 hold the register m, so they are entered under index 0 instead
    // of one slot for each register.
    at(4, 12, 0, Shad); at(4, 13, 0, Shld); at(4, 15, 0, MacW);

    at(5, 0, 0, MovLLoadDisp);
    at(7, 0, 0, AddImm);

    // Group 8: by bits 11-8.
    at(8, 0, 0, MovBStoreDispR0); at(8, 1, 0, MovWStoreDispR0);
    at(8, 4, 0, MovBLoadDispR0); at(8, 5, 0, MovWLoadDispR0);
    at(8, 8, 0, CmpEqImm); at(8, 9, 0, Bt); at(8, 11, 0, Bf); at(8, 13, 0, Bts); at(8, 15, 0, Bfs);

    // Groups 9 to 11, 13 and 14 have operands in all their lower twelve bits. Their handlers stand
    // under 0, 0, and a lookup with another subgroup or index would yield the no-operation
    // handler.
    at(9, 0, 0, MovWLoadPc);
    at(10, 0, 0, Bra);
    at(11, 0, 0, Bsr);

    // Group 12: by bits 11-8 (3 is TRAPA, a no-operation here).
    at(12, 0, 0, MovBStoreGbr); at(12, 1, 0, MovWStoreGbr); at(12, 2, 0, MovLStoreGbr);
    at(12, 4, 0, MovBLoadGbr); at(12, 5, 0, MovWLoadGbr); at(12, 6, 0, MovLLoadGbr); at(12, 7, 0, Mova);
    at(12, 8, 0, TstImm); at(12, 9, 0, AndImm); at(12, 10, 0, XorImm); at(12, 11, 0, OrImm);
    at(12, 12, 0, TstB); at(12, 13, 0, AndB); at(12, 14, 0, XorB); at(12, 15, 0, OrB);

    at(13, 0, 0, MovLLoadPc);
    at(14, 0, 0, MovImmRn);
    // Group 15 (floating point) keeps the no-operation handler.
    return t;
}

} // namespace

void ShNopOrUnsupported(ShMachine& m)
{
    // PC still moves on, so the run goes past the instruction with no other state changed and no
    // fault raised.
    Next(m);
}

ShHandler ShHandlerFor(std::uint32_t group, std::uint32_t subGroup, std::uint32_t index)
{
    // Built once, at the first call, and then shared by all lookups. The masks below keep each
    // part to four bits, so the slot stays within 0 to 4095 for any argument.
    static const HandlerTable handlers = BuildTable();
    return handlers[Slot(group & 0xF, subGroup & 0xF, index & 0xF)];
}
