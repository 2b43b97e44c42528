// The instruction interpreter, run on assembled test routines
// (ShInstructionRoutines.s): every implemented instruction form, delay
// slots, calls and returns, the no-operation encodings, and the failures
// that stop a run.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ShTestImages.h"
#include "calcsys/numbers/kernels/sh/ShInterpreter.h"

namespace sh_instruction_test {

namespace {

// Register numbers of the table beyond R0-R15.
enum : int {
    // The numbers run on from R15 without a gap: kMach is 16, kSpc 23, kBank0 to kBank7 are 24 to
    // 31 and kT is 32. RegisterOf relies on the values below 16 and on the eight bank numbers
    // being consecutive, so a new entry must not split either range.
    kMach = 16, kMacl, kGbr, kSr, kPr, kVbr, kSsr, kSpc,
    kBank0, kBank3 = kBank0 + 3, kBank5 = kBank0 + 5, kBank6 = kBank0 + 6, kBank7 = kBank0 + 7,
    // Kept outside the bank range because T is no register of its own; the table test reads it
    // through ShMachine::T().
    kT, // the T bit alone
};

// One number and value pair, used both to preload a register and to state what it must hold
// afterwards. kT makes sense only as an expectation, since a preload of it would not reach the CPU
// state; rows set T through bit 0 of kSr instead.
struct Reg {
    int r;
    std::uint32_t v;
};

// The offset counts from the start of the RAM or stack window, and the bytes stand in the order of
// the emulated memory, high byte first: the long 0x12345678 is written 0x12, 0x34, 0x56, 0x78.
struct Bytes {
    std::uint32_t offset;
    std::vector<std::uint8_t> bytes;
};

// Returns a reference so that one lookup serves both the preloads and the checks after the run.
std::uint32_t& RegisterOf(ShCpuState& cpu, int r)
{
    // Catches numbers that name no register, kT among them. A write to it changes nothing in the
    // CPU state, and it keeps its value between calls.
    static std::uint32_t scratch;
    if (r < 16) return cpu.r[r];
    switch (r) {
    case kMach: return cpu.mach;
    case kMacl: return cpu.macl;
    case kGbr: return cpu.gbr;
    case kSr: return cpu.sr;
    case kPr: return cpu.pr;
    case kVbr: return cpu.vbr;
    case kSsr: return cpu.ssr;
    case kSpc: return cpu.spc;
    default:
        // Covers the bank registers that have no name in the enum as well, for example kBank0 + 1.
        if (r >= kBank0 && r < kBank0 + 8) return cpu.bank[r - kBank0];
        return scratch;
    }
}

// Gives each caller a new machine with the test image loaded, so registers, RAM and the adder unit
// carry nothing over from another case.
std::unique_ptr<ShMachine> MachineWithRoutines()
{
    auto m = std::make_unique<ShMachine>();
    const auto image = ShInstructionImage();
    // EXPECT and not ASSERT, because a fatal assertion needs a function returning void. After a
    // failed load the runs that follow fail too.
    EXPECT_TRUE(m->memory.LoadImage(image.data(), image.size()));
    return m;
}

constexpr std::uint32_t kRam = kShRamBase;
constexpr std::uint32_t kSrS = kShSrS;

// One run of a routine: what is set before it and what must hold after it. Registers and memory
// that a row does not list are not compared, so a side effect that matters has to be written down
// as an expectation.
struct InstrCase {
    // The routine's label in the assembled image. It need not be unique: t_macl stands in three
    // rows with different preloads, with and without the S bit.
    std::string label;
    std::vector<Reg> in;
    // For example, the first t_macl row multiplies the longs 2, -3 by 5, 7: 10 - 21 = -11, so R3
    // (high half) is 0xFFFFFFFF and R4 is 0xFFFFFFF5. With S set, 0x7FFF_FFFFFFF0 + 35 would pass
    // the 48-bit limit and stays at 0x7FFF_FFFFFFFF.
    std::vector<Reg> out;
    // The three memory lists default to empty, so a row can leave them out; a row that needs a
    // later one writes {} for those before it.
    std::vector<Bytes> ramIn = {};
    // For example, t_mov_predec stores a long, a word and a byte downwards from offset 0x20: at
    // 0x1C, 0x1A and 0x19. The seven bytes from 0x19 on are therefore 07, 05 06, 01 02 03 04, and
    // R1 ends at offset 0x19.
    std::vector<Bytes> ramOut = {};
    // Values pushed during the run stay readable below R15 after they are popped. In t_bsr R15 is
    // back at 0x7FC, while the PR it saved is still found at 0x7F8.
    std::vector<Bytes> stackOut = {};
};

// The row number tells apart the rows that share a label.
std::string Describe(const InstrCase& c, std::size_t row)
{
    return c.label + " (row " + std::to_string(row) + ")";
}

// Each row gets its own machine, is preloaded, run to its end and then compared register by
// register and byte by byte.
TEST(ShInstructions, EveryFormOnAssembledRoutines)
{
    // ShInstructionLabel gives an address in the emulated code region, but MOVA must yield one the
    // interpreter can read data through. The label's distance from kShImageEmulated is therefore
    // added to kShImageBase.
    const std::uint32_t moveData = kShImageBase + (ShInstructionLabel("t_mova_data") - kShImageEmulated);
    // Operands are picked for their edges. In the t_macw rows the sum 2*3 + (-1)*4 is added to
    // 0x7FFFFFFF: without S it wraps to 0x80000001, with S the first step is held at 0x7FFFFFFF
    // and the second leaves 0x7FFFFFFB, with MACH untouched. t_div_s16 shows truncation towards
    // zero: -100 / 7 gives -14, or 0xFFFFFFF2. The branch rows run once with T set and once with T
    // clear, so both the taken and the fall-through path are checked.
    const InstrCase cases[] = {
        // ---- data moves
        {"t_mov_rr", {{1, 0x12345678}}, {{2, 0x12345678}}},
        {"t_mov_imm", {}, {{3, 0xFFFFFFFE}, {4, 0x7F}}},
        {"t_mov_at_rn", {{2, 0x1281}, {3, 0xABCD8002}, {4, 0x89ABCDEF}},
         {{1, kRam + 0x10}, {7, 0xFFFFFF81}, {8, 0xFFFF8002}, {9, 0x89ABCDEF}}, {},
         {{0x10, {0x81, 0x00, 0x80, 0x02, 0x89, 0xAB, 0xCD, 0xEF}}}},
        {"t_mov_predec", {{2, 0x07}, {3, 0x0506}, {4, 0x01020304}}, {{1, kRam + 0x19}}, {},
         {{0x19, {0x07, 0x05, 0x06, 0x01, 0x02, 0x03, 0x04}}}},
        {"t_mov_postinc", {}, {{1, kRam + 0x37}, {2, 0xFFFFFF80}, {3, 0xFFFFF001}, {4, 0x12345678}},
         {{0x30, {0x80, 0xF0, 0x01, 0x12, 0x34, 0x56, 0x78}}}},
        {"t_mov_postinc_same", {{4, kRam + 0x40}, {5, kRam + 0x44}, {6, kRam + 0x46}},
         {{4, 0xDEADBEEF}, {5, 0x7F}, {6, 0x1234}}, {{0x40, {0xDE, 0xAD, 0xBE, 0xEF, 0x7F, 0x00, 0x12, 0x34}}}},
        {"t_mov_r0_index", {{2, 0xA5}, {3, 0xBEEF}, {4, 0xCAFEF00D}},
         {{0, 8}, {1, kRam + 0x50}, {5, 0xFFFFFFA5}, {6, 0xFFFFBEEF}, {7, 0xCAFEF00D}}, {},
         {{0x54, {0xA5, 0x00, 0xBE, 0xEF, 0xCA, 0xFE, 0xF0, 0x0D}}}},
        {"t_mov_disp", {{2, 0x11223344}, {4, 0x99}}, {{3, 0x11223344}, {5, 0xFFFFFF99}, {0, 0x99}}, {},
         {{0x61, {0x99, 0x00, 0x99, 0x11, 0x22, 0x33, 0x44}}}},
        {"t_mov_gbr", {{2, 0x80000081}},
         {{3, 0xFFFFFF81}, {4, 0x81}, {0, 0x80000081}, {5, kRam + 0x40}, {kGbr, kRam + 0x40}}, {},
         {{0x41, {0x81, 0x00, 0x81, 0x80, 0x00, 0x00, 0x81}}}},
        {"t_mov_pc", {},
         {{1, 0xFFFF8001}, {2, 0x12345678}, {3, ShAdderAddress(BcdAdderUnit::kResult)}, {4, 0x00009991},
          {5, kRam + 4}, {6, kShImageBase + 0x10}, {7, ShAdderAddress(BcdAdderUnit::kControl)},
          {8, ShAdderAddress(BcdAdderUnit::kOperandA)}, {9, ShAdderAddress(BcdAdderUnit::kOperandB)},
          {10, kRam}, {11, 0xA001451C}, {12, 0x80302072}}},
        {"t_mova", {},
         {{0, moveData}, {1, kRam + 4}, {2, 0x80302000}, {3, 0x12345678}, {4, 0xFFFFFEDC}, {5, 0xFFFFFFFE}}},
        {"t_movt_swap", {{3, 0x11223344}, {6, 0xAABBCCDD}},
         {{1, 1}, {2, 0}, {4, 0x11224433}, {5, 0x33441122}, {7, 0x3344AABB}}},
        // ---- arithmetic
        {"t_add", {{1, 5}, {2, 0xFFFFFFFE}, {3, 1}, {4, 0}}, {{2, 3}, {3, 0xFFFFFFFE}, {4, 100}}},
        {"t_addc", {{0, 0xFFFFFFFF}, {1, 1}, {2, 1}, {3, 2}}, {{0, 0}, {1, 4}, {4, 0}, {kT, 0}}},
        {"t_addv", {{1, 0x7FFFFFFF}, {2, 1}, {4, 0xFFFFFFFF}, {5, 1}}, {{2, 0x80000000}, {3, 1}, {5, 0}, {6, 0}}},
        {"t_sub",
         {{1, 7}, {2, 5}, {3, 0}, {4, 1}, {5, 5}, {6, 2}, {8, 1}, {9, 0x80000000}, {11, 1}, {12, 3}},
         {{2, 0xFFFFFFFE}, {3, 0xFFFFFFFF}, {5, 2}, {7, 0}, {9, 0x7FFFFFFF}, {10, 1}, {12, 2}, {13, 0}}},
        {"t_neg", {{1, 5}, {3, 1}, {5, 0}},
         {{2, 0xFFFFFFFB}, {4, 0xFFFFFFFF}, {6, 0xFFFFFFFF}, {7, 1}, {8, 0}, {9, 0}}},
        {"t_dt", {{1, 4}}, {{1, 0}, {2, 12}, {3, 1}}},
        {"t_ext", {{1, 0x1234C680}}, {{2, 0xFFFFFF80}, {3, 0xFFFFC680}, {4, 0x80}, {5, 0xC680}}},
        // ---- compare
        {"t_cmp", {{1, 0xFFFFFFFF}, {2, 1}, {11, 0x12345678}, {12, 0xAB34CDEF}, {14, 0x21436587}},
         {{3, 0}, {4, 1}, {5, 0}, {6, 1}, {7, 1}, {8, 0}, {9, 1}, {10, 1}, {13, 1}, {14, 0}}},
        {"t_cmp_more", {{1, 5}, {2, 0}}, {{3, 1}, {4, 1}, {5, 0}, {6, 0}, {7, 1}, {8, 0}, {9, 1}}},
        // ---- logic
        {"t_logic", {{1, 0xF0F0F0F0}, {2, 0x0FF00FF0}},
         {{3, 0x00F000F0}, {4, 0xFFF0FFF0}, {5, 0xFF00FF00}, {6, 0}, {7, 0x0F0F0F0F}, {8, 1}, {9, 0x3C},
          {10, 0xBD}, {11, 0x42}, {12, 0}, {13, 1}}},
        {"t_logic_gbr", {}, {{2, 1}, {3, 0}, {kGbr, kRam + 0x70}}, {{0x71, {0x5A}}}, {{0x70, {0x00, 0x75}}}},
        {"t_tas", {{1, kRam + 0x68}}, {{1, kRam + 0x69}, {2, 1}, {3, 0}}, {{0x68, {0x00, 0x05}}},
         {{0x68, {0x80, 0x85}}}},
        // ---- shifts and rotates
        {"t_shift", {{1, 0x80000001}},
         {{2, 2}, {3, 1}, {4, 0xC0000000}, {5, 1}, {6, 2}, {7, 0x40000000}, {8, 1}, {9, 4}, {10, 0x100},
          {11, 0x10000}, {12, 0x20000000}, {13, 0x00800000}, {14, 0x8000}}},
        {"t_rotate", {{1, 0x80000001}},
         {{2, 3}, {3, 1}, {4, 0xC0000000}, {5, 1}, {6, 5}, {7, 0}, {8, 0xA0000000}, {9, 0}}},
        {"t_shld", {{1, 0x12345678}}, {{2, 0}, {3, 0x01234567}, {4, 0x80000000}, {5, 0x12345678}, {6, 0x091A2B3C}}},
        {"t_shad", {{1, 0x87654321}, {7, 0x12345678}},
         {{2, 0xFFFFFFFF}, {3, 0xF8765432}, {4, 0x76543210}, {5, 0xFFFFFFFF}, {6, 0}}},
        // ---- multiply and divide
        {"t_mul", {{1, 0xFFFFFFFE}, {2, 0x00010003}},
         {{3, 0xFFFDFFFA}, {4, 0xFFFFFFFA}, {5, 0x2FFFA}, {6, 0xFFFFFFFF}, {7, 0xFFFDFFFA}, {8, 0x10002},
          {9, 0xFFFDFFFA}}},
        {"t_macl", {{1, kRam}, {2, kRam + 0x10}, {kMach, 0}, {kMacl, 0}},
         {{1, kRam + 8}, {2, kRam + 0x18}, {3, 0xFFFFFFFF}, {4, 0xFFFFFFF5}},
         {{0x00, {0, 0, 0, 2, 0xFF, 0xFF, 0xFF, 0xFD}}, {0x10, {0, 0, 0, 5, 0, 0, 0, 7}}}},
        {"t_macl", {{kSr, kSrS}, {1, kRam}, {2, kRam + 8}, {kMach, 0x00007FFF}, {kMacl, 0xFFFFFFF0}},
         {{3, 0x00007FFF}, {4, 0xFFFFFFFF}},
         {{0x00, {0, 0, 0, 5, 0, 0, 0, 0}}, {0x08, {0, 0, 0, 7, 0, 0, 0, 0}}}},
        {"t_macl", {{kSr, kSrS}, {1, kRam}, {2, kRam + 8}, {kMach, 0xFFFF8000}, {kMacl, 0x00000010}},
         {{3, 0xFFFF8000}, {4, 0}},
         {{0x00, {0, 0, 0, 5, 0, 0, 0, 0}}, {0x08, {0xFF, 0xFF, 0xFF, 0xF9, 0, 0, 0, 0}}}},
        {"t_macw", {{1, kRam}, {2, kRam + 0x10}, {kMach, 0}, {kMacl, 0x7FFFFFFF}},
         {{1, kRam + 4}, {2, kRam + 0x14}, {3, 0}, {4, 0x80000001}},
         {{0x00, {0x00, 0x02, 0xFF, 0xFF}}, {0x10, {0x00, 0x03, 0x00, 0x04}}}},
        {"t_macw", {{kSr, kSrS}, {1, kRam}, {2, kRam + 0x10}, {kMach, 0x12345678}, {kMacl, 0x7FFFFFFF}},
         {{3, 0x12345678}, {4, 0x7FFFFFFB}},
         {{0x00, {0x00, 0x02, 0xFF, 0xFF}}, {0x10, {0x00, 0x03, 0x00, 0x04}}}},
        {"t_div_u16", {{1, 100000}, {0, 7}}, {{1, 14285}}},
        {"t_div_u16", {{1, 65535}, {0, 65535}}, {{1, 1}}},
        {"t_div_u64", {{1, 1}, {2, 0}, {0, 3}}, {{2, 0x55555555}}},
        {"t_div_u64", {{1, 0x12345}, {2, 0x6789ABCD}, {0, 0x89ABCDEF}}, {{2, 0x00021D9E}}},
        {"t_div_s16", {{1, 0xFFFFFF9C}, {0, 7}}, {{1, 0xFFFFFFF2}}},
        {"t_div_s16", {{1, 100}, {0, 0xFFFFFFF9}}, {{1, 0xFFFFFFF2}}},
        {"t_div_s16", {{1, 30000}, {0, 7}}, {{1, 4285}}},
        // ---- branches
        {"t_bt_bf", {{kSr, 0}}, {{1, 1}}},
        {"t_bt_bf", {{kSr, 1}}, {{1, 2}}},
        {"t_bts", {{kSr, 1}}, {{1, 1}}},
        {"t_bts", {{kSr, 0}}, {{1, 17}}},
        {"t_bfs", {{kSr, 0}}, {{1, 1}}},
        {"t_bfs", {{kSr, 1}}, {{1, 17}}},
        {"t_bra", {}, {{1, 3}}},
        {"t_bsr", {{kPr, 0x0BADCAFE}}, {{1, 21}, {15, 0x7FC}, {kPr, 0x0BADCAFE}}, {}, {},
         {{0x7F8, {0x0B, 0xAD, 0xCA, 0xFE}}}},
        {"t_bsr_pr", {}, {{2, ShInstructionLabel("t_bsr_pr_call")}, {kPr, 0}}},
        {"t_pc4", {{1, 0x55}}, {{1, 0x55}, {2, 2}, {kPr, 0}}},
        {"t_braf", {}, {{1, 3}}},
        {"t_bsrf", {}, {{1, 21}}},
        {"t_jmp", {}, {{1, 3}}},
        {"t_jsr", {}, {{1, 21}, {2, ShInstructionLabel("t_jsr_call")}}},
        {"t_rts_slot", {}, {{1, 7}}},
        {"t_slot_literal", {}, {{1, 0x13572468}, {2, 0x1234}}},
        // ---- system
        {"t_flags", {{kSr, 0}, {5, 0x11}, {6, 0x22}}, {{1, 1}, {2, 0}, {3, kSrS}, {4, 0}, {7, 0}, {8, 0}}},
        {"t_ldc_stc", {{1, 0x303}, {4, 0x0BADBEEF}},
         {{2, 0x303}, {3, 1}, {5, 0x0BADBEEF}, {6, 0x0BADBEEF}, {7, 0x0BADBEEF}, {8, 0x0BADBEEF}, {9, 0x0BADBEEF},
          {10, 0x303}, {11, 0x0BADBEEF}, {kSr, 0x303}, {kGbr, 0x0BADBEEF}, {kVbr, 0x0BADBEEF}, {kSsr, 0x0BADBEEF},
          {kSpc, 0x0BADBEEF}, {kBank0, 0x0BADBEEF}, {kBank7, 0x303}, {kPr, 0x0BADBEEF}}},
        {"t_ldc_stc_l",
         {{kSr, 1}, {kGbr, 0x11}, {kVbr, 0x22}, {kSsr, 0x33}, {kSpc, 0x44}, {kBank3, 0x55}, {kMach, 0x66},
          {kMacl, 0x77}, {kPr, 0x88}},
         {{kBank5, 0x88}, {kSpc, 0x77}, {kSsr, 0x66}, {kVbr, 0x55}, {kGbr, 0x44}, {kMacl, 0x33}, {kMach, 0x22},
          {kBank6, 0x11}, {kSr, 1}, {15, 0x7FC}},
         {}, {}, {{0x7F8, {0x00, 0x00, 0x00, 0x01}}, {0x7F4, {0x00, 0x00, 0x00, 0x11}}}},
        // ---- adder unit through its literal addresses
        {"t_adder", {}, {{6, 0}, {7, 0x1001}, {8, 1}, {9, 3}}},
    };
    std::size_t row = 0;
    for (const InstrCase& c : cases) {
        const std::string what = Describe(c, row++);
        auto m = MachineWithRoutines();
        // Preloads go in before ShRun, which keeps the registers as set apart from R15, where it
        // puts the initial stack address.
        for (const Reg& r : c.in) RegisterOf(m->cpu, r.r) = r.v;
        // Copies straight into the window's host bytes without the interpreter's address checks,
        // so a row's offset plus its length must stay within kShRamSize.
        for (const Bytes& b : c.ramIn) std::memcpy(m->memory.Ram() + b.offset, b.bytes.data(), b.bytes.size());

        // Fatal, because the register and memory expectations mean nothing for a run that stopped
        // early. It also leaves out the rows that follow.
        ASSERT_EQ(m->ShRun(ShInstructionLabel(c.label.c_str())), ShRunStatus::Ended) << what;

        for (const Reg& r : c.out) {
            // T must not go through RegisterOf, which would answer with its scratch value.
            if (r.r == kT)
                EXPECT_EQ(m->T() ? 1u : 0u, r.v) << what << " T";
            else
                EXPECT_EQ(RegisterOf(m->cpu, r.r), r.v) << what << " register " << r.r;
        }
        for (const Bytes& b : c.ramOut) {
            // Copied into a vector so that a mismatch prints both byte sequences in full.
            const std::vector<std::uint8_t> got(m->memory.Ram() + b.offset, m->memory.Ram() + b.offset + b.bytes.size());
            EXPECT_EQ(got, b.bytes) << what << " RAM at " << b.offset;
        }
        for (const Bytes& b : c.stackOut) {
            const std::vector<std::uint8_t> got(m->memory.Stack() + b.offset,
                                                m->memory.Stack() + b.offset + b.bytes.size());
            EXPECT_EQ(got, b.bytes) << what << " stack at " << b.offset;
        }
    }
}

// Compares everything a run may change apart from PC and the decoding fields.
void ExpectSameState(const ShCpuState& a, const ShCpuState& b)
{
    // Non-fatal comparisons, so one failure still shows every other register that differs.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(a.r[i], b.r[i]) << "R" << i;
    for (int i = 0; i < 8; ++i) EXPECT_EQ(a.bank[i], b.bank[i]) << "bank " << i;
    // The whole word is compared, which covers T, S and the division flags together.
    EXPECT_EQ(a.sr, b.sr);
    EXPECT_EQ(a.pr, b.pr);
    EXPECT_EQ(a.mach, b.mach);
    EXPECT_EQ(a.macl, b.macl);
    EXPECT_EQ(a.gbr, b.gbr);
    EXPECT_EQ(a.vbr, b.vbr);
    EXPECT_EQ(a.ssr, b.ssr);
    EXPECT_EQ(a.spc, b.spc);
}

TEST(ShInstructions, NoOperationEncodingsOnlyAdvancePc)
{
    // NOP, SLEEP, LDTLB, TRAPA, PREF, MOVCA.L, a floating-point instruction,
    // group 15, 0x0000, 0x0001, unfilled slots of groups 2, 3 and 8, and RTE.
    auto m = MachineWithRoutines();
    // Gives each register a different value, such as 0x03030303 in R3, so a handler that writes or
    // exchanges registers cannot go unnoticed.
    for (int i = 0; i < 16; ++i) m->cpu.r[i] = 0x01010101u * static_cast<std::uint32_t>(i);
    m->cpu.r[1] = kRam + 0x20; // PREF and MOVCA.L name R1: a RAM address, in case they touched it
    // Sets T, S, Q and M, so that an instruction which wrongly clears a flag shows up in the
    // comparison.
    m->cpu.sr = 0x303;
    m->cpu.mach = 1;
    m->cpu.macl = 2;
    m->cpu.gbr = 3;
    // Taken after the presets and before the run; a later copy would already contain the changes
    // the test looks for.
    ShCpuState before = m->cpu;
    // ShRun itself sets R15 at the start, replacing the 0x0F0F0F0F from the loop, so the expected
    // state has to take that over.
    before.r[15] = kShInitialStack;
    const std::vector<std::uint8_t> ramBefore(m->memory.Ram(), m->memory.Ram() + kShRamSize);

    ASSERT_EQ(m->ShRun(ShInstructionLabel("t_nops")), ShRunStatus::Ended);
    ExpectSameState(m->cpu, before);
    EXPECT_EQ(m->Executed(), 16u); // fourteen skipped instructions, RTS and its slot
    EXPECT_EQ(std::vector<std::uint8_t>(m->memory.Ram(), m->memory.Ram() + kShRamSize), ramBefore);
}

// Tests the decoder alone: the opcode is put into the CPU state and nothing is executed. The group
// is the top four bits; which bits form the other two fields depends on the group. 0x4F22 gives 4,
// then 2 from bits 3-0 and 2 from bits 7-4, while 0x8B05 takes 11 from bits 11-8.
TEST(ShInstructions, DecodeChoosesGroupSubGroupAndIndex)
{
    const struct {
        std::uint16_t opcode;
        std::uint32_t group, subGroup, index;
    } cases[] = {
        {0x000B, 0, 11, 0},  // RTS: bits 3-0, then 7-4
        {0x002B, 0, 11, 2},  // RTE
        {0x0123, 0, 3, 2},   // BRAF R1
        {0x01C4, 0, 4, 0},   // MOV.B R12,@(R0,R1): bits 3-0 only
        {0x1234, 1, 0, 0},   // one handler for the group
        {0x2128, 2, 8, 0},   // TST
        {0x3C1C, 3, 12, 0},  // ADD
        {0x6543, 6, 3, 0},   // MOV
        {0x4F22, 4, 2, 2},   // STS.L PR,@-R15
        {0x412C, 4, 12, 0},  // SHAD: one handler
        {0x4F0F, 4, 15, 0},  // MAC.W
        {0x8B05, 8, 11, 0},  // BF: bits 11-8
        {0xC7FF, 12, 7, 0},  // MOVA
        {0xF123, 15, 0, 0},  // floating point
    };
    // One machine serves all rows on purpose: fields that do not apply must be reset to 0 and not
    // left from the row before. After 0x0123 has set the index to 2, 0x01C4 must bring it back to
    // 0.
    ShMachine m;
    for (const auto& c : cases) {
        m.cpu.opcode = c.opcode;
        m.ShDecode();
        EXPECT_EQ(m.cpu.group, c.group) << std::hex << c.opcode;
        EXPECT_EQ(m.cpu.subGroup, c.subGroup) << std::hex << c.opcode;
        EXPECT_EQ(m.cpu.index, c.index) << std::hex << c.opcode;
    }
}

TEST(ShInstructions, WindowsThroughR4AndR5)
{
    // -2.5 as a 14-byte value (exponent word 0x6000 stored as 00 60) in R4.
    std::uint8_t w14[14] = {0x02, 0x50, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x60};
    std::uint8_t w12[12] = {};
    auto m = MachineWithRoutines();
    // The windows map host buffers into the emulated address space, so what the routine writes
    // lands directly in w14 and w12. Both arrays must outlive the run.
    m->memory.SetWindow(kShWindow14A, w14);
    m->memory.SetWindow(kShWindow12A, w12);
    // The routine gets emulated window addresses in R4 and R5, never host pointers.
    m->cpu.r[4] = ShWindowAddress(kShWindow14A);
    m->cpu.r[5] = ShWindowAddress(kShWindow12A);

    ASSERT_EQ(m->ShRun(ShInstructionLabel("t_window_sign")), ShRunStatus::Ended);
    EXPECT_EQ(m->cpu.r[1], 0x10u);     // 0x60 read with MOV.B @(R0,R4), made positive
    // The buffer holds the word low byte first, yet the read gives 0x1000 and not 0x0010: the
    // window swaps the bytes of the exponent word. The digit bytes are not swapped, as the next
    // check shows, where 02 50 00 00 is read as 0x02500000.
    EXPECT_EQ(m->cpu.r[3], 0x1000u);   // the exponent word, read as a word
    EXPECT_EQ(m->cpu.r[6], 0x02500000u);
    // Making the value positive takes 0x5000 off the word, 0x6000 to 0x1000, so only the last byte
    // of the buffer changes.
    const std::uint8_t w14After[14] = {0x02, 0x50, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x10};
    // The shorter form has the same digits with its exponent word at bytes 10 and 11 instead of 12
    // and 13.
    const std::uint8_t w12After[12] = {0x02, 0x50, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x10};
    EXPECT_EQ(0, std::memcmp(w14, w14After, sizeof w14));
    EXPECT_EQ(0, std::memcmp(w12, w12After, sizeof w12));
}

// All three runs use the same machine; a new one for each would have nothing to carry over.
TEST(ShInstructions, RamRegistersAndAdderCarryAreKeptBetweenRuns)
{
    auto m = MachineWithRoutines();
    m->cpu.r[2] = 0x1281;
    m->cpu.r[3] = 0xABCD8002;
    m->cpu.r[4] = 0x89ABCDEF;
    ASSERT_EQ(m->ShRun(ShInstructionLabel("t_mov_at_rn")), ShRunStatus::Ended);
    // The next run reads what the first left in RAM, with R4 as it was set between runs.
    m->cpu.r[4] = kRam + 0x14;
    // The first run left 81 00 80 02 89 AB CD EF from offset 0x10 on. R5 points at the byte 0x81,
    // R6 at the word 0x8002 and R4 at the long, and the two short reads are sign-extended.
    m->cpu.r[5] = kRam + 0x10;
    m->cpu.r[6] = kRam + 0x12;
    ASSERT_EQ(m->ShRun(ShInstructionLabel("t_mov_postinc_same")), ShRunStatus::Ended);
    EXPECT_EQ(m->cpu.r[4], 0x89ABCDEFu);
    EXPECT_EQ(m->cpu.r[5], 0xFFFFFF81u);
    EXPECT_EQ(m->cpu.r[6], 0xFFFF8002u);
    EXPECT_EQ(m->cpu.r[9], 0x89ABCDEFu); // untouched by the second run

    // The adder routine ends with its kept carry 0; the unit keeps it and its cells.
    ASSERT_EQ(m->ShRun(ShInstructionLabel("t_adder")), ShRunStatus::Ended);
    // Read from the host side after the run has ended, which shows that the cells outlast it.
    EXPECT_EQ(m->memory.Adder().Get(BcdAdderUnit::kResult), 1u);
    EXPECT_EQ(m->memory.Adder().KeptCarry(), 0);
}

// A routine that must not reach its normal end, and the status it has to stop with.
struct FailureCase {
    const char* label;
    ShRunStatus status;
};

// Besides the status, each case checks that the failure leaves RAM as it was.
TEST(ShInstructions, RunsThatBreakTheRulesStopWithTheirFailure)
{
    const FailureCase cases[] = {
        {"t_stray_jmp", ShRunStatus::StrayPc},       // JMP to an address outside the image
        {"t_stray_braf", ShRunStatus::StrayPc},      // BRAF past the loaded bytes
        {"t_odd_pc", ShRunStatus::StrayPc},          // BRAF to an odd address
        {"t_stray_read", ShRunStatus::StrayAddress}, // a long read where no region is
        {"t_stray_gbr", ShRunStatus::StrayAddress},  // GBR-relative reads reach no host memory
        {"t_ram_edge", ShRunStatus::StrayAddress},   // a long write over the RAM window's end
        {"t_image_write", ShRunStatus::ImageWrite},
        {"t_stack_under", ShRunStatus::StackOutside},
        {"t_stack_over", ShRunStatus::StackOutside},
        {"t_slot_branch", ShRunStatus::SlotBranch},
    };
    for (const FailureCase& c : cases) {
        // A new machine for each case keeps the status of an earlier failure from satisfying the
        // LastStatus check.
        auto m = MachineWithRoutines();
        const std::vector<std::uint8_t> ramBefore(m->memory.Ram(), m->memory.Ram() + kShRamSize);
        EXPECT_EQ(m->ShRun(ShInstructionLabel(c.label)), c.status) << c.label;
        EXPECT_EQ(m->LastStatus(), c.status) << c.label;
        // Matters most for t_ram_edge: a long that reaches over the end of RAM must be refused as
        // a whole, without storing the bytes that would still fit.
        EXPECT_EQ(std::vector<std::uint8_t>(m->memory.Ram(), m->memory.Ram() + kShRamSize), ramBefore) << c.label;
    }
}

TEST(ShInstructions, ARunStopsWhenItsBudgetIsSpentAndTheNextRunStartsAfresh)
{
    auto m = MachineWithRoutines();
    m->SetBudget(1000);
    EXPECT_EQ(m->ShRun(ShInstructionLabel("t_loop")), ShRunStatus::BudgetSpent);
    // The count is exact: the run stops after instruction 1000 and does not begin another.
    EXPECT_EQ(m->Executed(), 1000u);

    // Registers carry over between runs, so PR is given a known value here. The budget is left at
    // 1000; the next run can end normally only because its count starts again from 0.
    m->cpu.pr = 0;
    EXPECT_EQ(m->ShRun(ShInstructionLabel("t_bsr")), ShRunStatus::Ended);
    EXPECT_EQ(m->cpu.r[1], 21u);
    // The call inside t_bsr was matched by its return, and nothing of the interrupted loop is left
    // in the nesting count or on the stack.
    EXPECT_EQ(m->cpu.callDepth, 0u);
    EXPECT_EQ(m->cpu.r[15], kShInitialStack);
}

TEST(ShInstructions, EntriesOutsideTheImageAndMissingImagesFail)
{
    // No image is loaded yet, so the run must be refused before the entry address matters.
    auto m = std::make_unique<ShMachine>();
    EXPECT_EQ(m->ShRun(0xA0010000), ShRunStatus::NoImage);
    EXPECT_EQ(m->Executed(), 0u);

    m = MachineWithRoutines();
    EXPECT_EQ(m->ShRun(0xA0014000), ShRunStatus::StrayPc); // inside the region, past the loaded bytes
    EXPECT_EQ(m->ShRun(0x00000000), ShRunStatus::StrayPc);
    // Must read 0, the entry just refused, and not 0xA0014000 from the run before.
    EXPECT_EQ(m->memory.FaultAddress(), 0u);
    EXPECT_EQ(m->ShRun(kShImageBase), ShRunStatus::StrayPc); // an interpreter address is no PC
    EXPECT_EQ(m->ShRun(kShEndPc), ShRunStatus::StrayPc);      // the end address is no entry
    // A refused entry stops before the first instruction, so none is counted.
    EXPECT_EQ(m->Executed(), 0u);
}

} // namespace

}  // namespace sh_instruction_test
