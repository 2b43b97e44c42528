// The same small kernels in SH code (ShKernelRoutines.s, placed at their
// stub entries) and natively: run through the call stubs with the
// interpreter switch on, they must give the native results for thousands of
// random operands. Also the stub table's switch itself.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>

#include "ShTestImages.h"
#include "calcsys/numbers/kernels/DecimalCore.h"
#include "calcsys/numbers/kernels/RomStubs.h"
#include "calcsys/numbers/kernels/sh/ShKernelRunner.h"

namespace sh_kernel_differential_test {

namespace {

constexpr std::uint32_t kWiden = 0xA0010000;
constexpr std::uint32_t kNarrow = 0xA001001A;
constexpr std::uint32_t kClass = 0xA0010180;
constexpr std::uint32_t kClassExt = 0xA00101D0;
constexpr std::uint32_t kNegateWord = 0xA0010220;
constexpr std::uint32_t kAbsWord = 0xA0010F9C;
constexpr std::uint32_t kCompare = 0xA001114A;
constexpr std::uint32_t kSignClass = 0xA00111B4;
constexpr std::uint32_t kSignClassExt = 0xA00111D0;
constexpr std::uint32_t kZeroTest = 0xA0011218;
constexpr std::uint32_t kAdd = 0xA0010264; // not in the test image

constexpr std::uint32_t kProvided[] = {kWiden,    kNarrow,  kClass,     kClassExt,     kNegateWord,
                                       kAbsWord,  kCompare, kSignClass, kSignClassExt, kZeroTest};
constexpr int kRounds = 3000;

// Random operands in the working forms as the value layer hands them: BCD
// digits with a first digit that is not 0, an exponent word for an exponent
// from -999 to 999 with either sign, now and then zero (all digits 0, or the
// word 0 or 0x5000), a marker or an error value, and now and then non-zero
// guard bytes.
class Operands {
public:
    explicit Operands(unsigned seed) : rng_(seed) {}

    unsigned Below(unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(rng_); }

    std::uint8_t DigitPair() { return static_cast<std::uint8_t>(Below(10) << 4 | Below(10)); }

    std::uint16_t Word()
    {
        const unsigned e = 1000 + Below(1999) - 999; // 1000 + exponent, 1 to 1999
        const unsigned bcd = (e / 1000) << 12 | (e / 100 % 10) << 8 | (e / 10 % 10) << 4 | (e % 10);
        return static_cast<std::uint16_t>(Below(2) ? bcd + 0x5000 : bcd);
    }

    // Ordinary numbers only (no markers, no error values) when `ordinary`.
    template <std::size_t N>
    void Fill(std::uint8_t (&b)[N], int digitBytes, int wordOffset, bool ordinary = false)
    {
        std::memset(b, 0, N);
        switch (Below(12)) {
        case 0: return; // zero
        case 1:         // error value
            if (ordinary) break;
            b[0] = 0xF0;
            StoreWordLE(b + wordOffset, static_cast<std::uint16_t>(1 + Below(40)));
            return;
        default: break;
        }
        b[0] = static_cast<std::uint8_t>(1 + Below(9));
        for (int i = 1; i < digitBytes; ++i) b[i] = DigitPair();
        if (!ordinary && Below(6) == 0) b[0] |= static_cast<std::uint8_t>(Below(16) << 4); // a class marker
        StoreWordLE(b + wordOffset, Below(10) == 0 ? std::uint16_t(Below(2) ? 0x5000 : 0) : Word());
        if (Below(8) == 0) { // digits and guard bytes zero, the word not
            std::memset(b, 0, wordOffset);
            return;
        }
        for (int i = digitBytes; i < wordOffset; ++i)
            if (Below(10) == 0) b[i] = DigitPair();
    }

    BcdUnpacked Unpacked(bool ordinary = false)
    {
        BcdUnpacked v;
        Fill(v.b, 8, kUnpackedWordOffset, ordinary);
        return v;
    }

    BcdExtended Extended()
    {
        BcdExtended v;
        Fill(v.b, 12, kExtendedWordOffset);
        return v;
    }

    // A second operand that often shares the first one's sign, exponent or
    // digits. Both stay ordinary and normalised (first digit not 0, or zero).
    BcdUnpacked Near(const BcdUnpacked& a)
    {
        if (a.b[0] == 0) return Below(2) ? a : Unpacked(true);
        BcdUnpacked b = a;
        switch (Below(5)) {
        case 0: return Unpacked(true);
        case 1: return b;                                     // the same value
        case 2: b.b[1 + Below(9)] = DigitPair(); return b;    // one byte apart
        case 3: StoreWordLE(b.b + 10, Word()); return b;      // another exponent or sign
        default: b.b[1 + Below(9)] ^= 0x01; return b;         // one digit apart
        }
    }

private:
    std::mt19937 rng_;
};

class ShKernelDifferential : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ShLoadCodeImage(ShKernelImage(), kProvided));
        SetRomStubsInterpreted(true);
    }
    void TearDown() override
    {
        SetRomStubsInterpreted(false);
        ShUnloadCodeImage();
    }

    // Runs one stub on the interpreter and checks that it did run there and ended.
    std::uint16_t Interpreted(std::uint32_t entry, const RomArg& r4, const RomArg& r5 = RomArg())
    {
        ShProcessMachine().cpu.pc = 0;
        const std::uint16_t r0 = CallRomRoutine(entry, r4, r5);
        EXPECT_EQ(ShProcessMachine().LastStatus(), ShRunStatus::Ended) << std::hex << entry;
        EXPECT_NE(ShProcessMachine().cpu.pc, 0u) << std::hex << entry; // a run took place
        return r0;
    }
};

TEST_F(ShKernelDifferential, TheImagesRoutinesSitAtTheirEntries)
{
    EXPECT_EQ(ShKernelLabel("k_widen"), kWiden);
    EXPECT_EQ(ShKernelLabel("k_narrow"), kNarrow);
    EXPECT_EQ(ShKernelLabel("k_class12"), kClass);
    EXPECT_EQ(ShKernelLabel("k_class14"), kClassExt);
    EXPECT_EQ(ShKernelLabel("k_negate"), kNegateWord);
    EXPECT_EQ(ShKernelLabel("k_abs"), kAbsWord);
    EXPECT_EQ(ShKernelLabel("k_compare"), kCompare);
    EXPECT_EQ(ShKernelLabel("k_signclass12"), kSignClass);
    EXPECT_EQ(ShKernelLabel("k_signclass14"), kSignClassExt);
    EXPECT_EQ(ShKernelLabel("k_zerotest"), kZeroTest);
    for (std::uint32_t e : kProvided) EXPECT_NE(FindRomStub(e), nullptr) << std::hex << e;
}

TEST_F(ShKernelDifferential, WidenAndNarrow)
{
    Operands gen(1);
    for (int i = 0; i < kRounds; ++i) {
        const BcdUnpacked in = gen.Unpacked();
        BcdExtended native, sh;
        std::memset(sh.b, 0xCC, sizeof sh.b);
        RomWiden(&in, &native);
        Interpreted(kWiden, &in, &sh);
        ASSERT_EQ(0, std::memcmp(native.b, sh.b, sizeof sh.b)) << "widen, round " << i;

        const BcdExtended wide = gen.Extended();
        BcdUnpacked narrowNative, narrowSh;
        std::memset(narrowSh.b, 0xCC, sizeof narrowSh.b);
        RomNarrow(&wide, &narrowNative);
        Interpreted(kNarrow, &wide, &narrowSh);
        ASSERT_EQ(0, std::memcmp(narrowNative.b, narrowSh.b, sizeof narrowSh.b)) << "narrow, round " << i;
    }
}

TEST_F(ShKernelDifferential, ClassCodesSignClassesAndZeroTest)
{
    Operands gen(2);
    for (int i = 0; i < kRounds; ++i) {
        const BcdUnpacked a = gen.Unpacked();
        const BcdExtended x = gen.Extended();
        ASSERT_EQ(Interpreted(kClass, &a), RomKind(&a)) << "class, round " << i;
        ASSERT_EQ(Interpreted(kClassExt, &x), RomKindExt(&x)) << "class of the extended form, round " << i;
        ASSERT_EQ(Interpreted(kSignClass, &a), RomSignClass(&a)) << "sign class, round " << i;
        ASSERT_EQ(Interpreted(kSignClassExt, &x), RomSignClassExt(&x)) << "extended sign class, round " << i;
        ASSERT_EQ(Interpreted(kZeroTest, &a), RomZeroTest(&a)) << "zero test, round " << i;
    }
}

TEST_F(ShKernelDifferential, AbsoluteValueAndNegationOfExponentWords)
{
    Operands gen(3);
    for (int i = 0; i < kRounds; ++i) {
        const std::uint16_t word = gen.Below(10) == 0 ? std::uint16_t(gen.Below(2) ? 0x5000 : 0) : gen.Word();
        std::uint16_t nativeAbs = word, shAbs = word, nativeNeg = word, shNeg = word;
        RomAbsWord(&nativeAbs);
        Interpreted(kAbsWord, RomArg::Pointer(&shAbs));
        ASSERT_EQ(shAbs, nativeAbs) << std::hex << word;
        RomNegateWord(&nativeNeg);
        Interpreted(kNegateWord, RomArg::Pointer(&shNeg));
        ASSERT_EQ(shNeg, nativeNeg) << std::hex << word;
    }
}

TEST_F(ShKernelDifferential, Compare)
{
    Operands gen(4);
    int seen[5] = {};
    for (int i = 0; i < kRounds; ++i) {
        // Ordinary numbers and zero: markers and errors are filtered before a comparison.
        const BcdUnpacked a = gen.Unpacked(true);
        const BcdUnpacked b = gen.Near(a);
        const std::uint16_t native = RomCompare(&a, &b);
        ASSERT_EQ(Interpreted(kCompare, &a, &b), native) << "round " << i;
        ++seen[native];
    }
    EXPECT_GT(seen[1], kRounds / 10); // equal, smaller and greater all come up often
    EXPECT_GT(seen[2], kRounds / 10);
    EXPECT_GT(seen[4], kRounds / 10);
}

// The twelve digit bytes of a 14-byte form as one 24-digit number.
unsigned __int128 DigitsValue(const BcdExtended& v)
{
    unsigned __int128 n = 0;
    for (int i = 0; i < 12; ++i) n = n * 100 + (v.b[i] >> 4) * 10 + (v.b[i] & 0xF);
    return n;
}

TEST_F(ShKernelDifferential, TwentyFourDigitAdditionThroughTheAdderUnit)
{
    unsigned __int128 modulus = 1;
    for (int i = 0; i < 24; ++i) modulus *= 10;
    ShMachine& machine = ShProcessMachine();
    Operands gen(5);
    int carries = 0;
    for (int i = 0; i < kRounds; ++i) {
        BcdExtended a, b;
        for (int k = 0; k < 12; ++k) {
            a.b[k] = gen.DigitPair();
            b.b[k] = gen.Below(8) == 0 ? a.b[k] : gen.DigitPair();
        }
        StoreWordLE(a.b + 12, 0x1234);
        StoreWordLE(b.b + 12, 0x5678);
        const bool add = gen.Below(2) == 1;
        const unsigned __int128 va = DigitsValue(a), vb = DigitsValue(b);
        const unsigned __int128 expected = add ? (va + vb) % modulus : (va + modulus - vb) % modulus;
        const bool expectedCarry = add ? va + vb >= modulus : va < vb;

        machine.memory.ClearArguments();
        machine.memory.SetWindow(kShWindow14A, a.b);
        machine.memory.SetWindow(kShWindow14B, b.b);
        machine.cpu.r[4] = ShWindowAddress(kShWindow14A);
        machine.cpu.r[5] = ShWindowAddress(kShWindow14B);
        machine.cpu.r[6] = add ? 1 : 0;
        ASSERT_EQ(ShRun(ShKernelLabel("k_add24")), ShRunStatus::Ended);
        machine.memory.ClearArguments();

        ASSERT_TRUE(DigitsValue(a) == expected) << (add ? "add" : "subtract") << ", round " << i;
        ASSERT_EQ(machine.cpu.r[0], expectedCarry ? 1u : 0u) << "round " << i;
        ASSERT_EQ(LoadWordLE(a.b + 12), 0x1234) << "round " << i;
        carries += expectedCarry;
    }
    EXPECT_GT(carries, kRounds / 4);
}

TEST_F(ShKernelDifferential, EntriesTheImageDoesNotProvideRunNatively)
{
    BcdExtended a, b, native, nativeB;
    ExtSmallInt(3, &a);
    ExtSmallInt(4, &b);
    native = a;
    nativeB = b;
    RomAdd(&native, &nativeB);
    ShProcessMachine().cpu.pc = 0;
    CallRomRoutine(kAdd, &a, &b);
    EXPECT_EQ(ShProcessMachine().cpu.pc, 0u); // no run
    EXPECT_EQ(0, std::memcmp(a.b, native.b, sizeof a.b));
}

TEST_F(ShKernelDifferential, WithTheSwitchOffEveryEntryRunsNatively)
{
    SetRomStubsInterpreted(false);
    BcdUnpacked in{};
    in.b[0] = 0x01;
    in.b[1] = 0x50;
    StoreWordLE(in.b + 10, 0x1000);
    BcdExtended out;
    ShProcessMachine().cpu.pc = 0;
    CallRomRoutine(kWiden, &in, &out);
    EXPECT_EQ(ShProcessMachine().cpu.pc, 0u);
    const std::uint8_t expected[14] = {0x01, 0x50, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x10};
    EXPECT_EQ(0, std::memcmp(out.b, expected, sizeof expected));
}

TEST(ShKernelRunner, AFailingInterpretedStubReturnsZeroAndLeavesNoWindowBehind)
{
    // One routine at the widening entry that never returns.
    const std::uint8_t loop[4] = {0xAF, 0xFE, 0x00, 0x09}; // bra itself; nop
    const std::uint32_t entries[] = {kWiden, kZeroTest};
    EXPECT_FALSE(ShLoadCodeImage(loop, entries)); // an entry outside the bytes
    EXPECT_FALSE(ShImageCoversEntry(kWiden));
    const std::uint32_t widenOnly[] = {kWiden};
    ASSERT_TRUE(ShLoadCodeImage(loop, widenOnly));
    EXPECT_TRUE(ShImageCoversEntry(kWiden));
    EXPECT_FALSE(ShImageCoversEntry(kNarrow));

    SetRomStubsInterpreted(true);
    ShProcessMachine().SetBudget(500);
    BcdUnpacked in{};
    BcdExtended out{};
    EXPECT_EQ(CallRomRoutine(kWiden, &in, &out), 0);
    EXPECT_EQ(ShProcessMachine().LastStatus(), ShRunStatus::BudgetSpent);
    ShProcessMachine().memory.ClearFault();
    EXPECT_EQ(ShProcessMachine().memory.ShReadByte(ShWindowAddress(kShWindow12A), 1), 0u);
    EXPECT_EQ(ShProcessMachine().memory.Fault(), ShRunStatus::StrayAddress);
    ShProcessMachine().memory.ClearFault();

    ShProcessMachine().SetBudget(ShMachine::kDefaultBudget);
    SetRomStubsInterpreted(false);
    ShUnloadCodeImage();
    EXPECT_FALSE(ShImageCoversEntry(kWiden));
    EXPECT_EQ(ShRun(kWiden), ShRunStatus::NoImage);
}

} // namespace

}  // namespace sh_kernel_differential_test
