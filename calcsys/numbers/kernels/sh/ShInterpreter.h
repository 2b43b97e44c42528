// Interpreter of the SuperH (SH-3 class, big-endian, integer) instructions in
// which the decimal kernel routines are written.
//
// A run starts at an entry of the code image with R15 = 0x7FC and ends when
// the routine returns from its outermost level (an RTS at call depth 0, or PC
// reaching 4). Registers other than PC, R15, the call depth and the stop flag
// keep what the previous run left; the call stubs set R4 and R5.
//
// A run also stops, with a failure status, when PC leaves the loaded image,
// an access falls outside the memory map, the stack is left, a delayed branch
// sits in a delay slot, or the instruction budget is used up.
#pragma once

#include <cstdint>

#include "calcsys/numbers/kernels/sh/ShMemoryMap.h"

struct ShCpuState {
    std::uint32_t r[16] = {};    // R15 is the stack pointer: an offset into the stack
    std::uint32_t bank[8] = {};  // R0_BANK-R7_BANK, reached only by LDC/STC ..._BANK
    std::uint32_t pc = 0;        // emulated address of the instruction being executed
    std::uint32_t pr = 0;        // emulated address of the calling instruction itself
    std::uint32_t sr = 0;        // T bit 0, S bit 1, Q bit 8, M bit 9; other bits as LDC SR writes them
    std::uint32_t mach = 0, macl = 0;
    std::uint32_t gbr = 0, vbr = 0, ssr = 0, spc = 0;
    std::uint16_t opcode = 0;    // first byte of the instruction in bits 15-8
    std::uint32_t group = 0, subGroup = 0, index = 0; // chosen by ShDecode
    std::uint32_t savedPc = 0;   // branch target parked while a delay slot runs
    std::uint32_t callDepth = 0; // calls (BSR, BSRF, JSR) not yet returned in this run
    std::uint32_t stopFlag = 0;  // set by an RTS at call depth 0
};

inline constexpr std::uint32_t kShSrT = 1u << 0;
inline constexpr std::uint32_t kShSrS = 1u << 1;
inline constexpr std::uint32_t kShSrQ = 1u << 8;
inline constexpr std::uint32_t kShSrM = 1u << 9;

inline constexpr std::uint32_t kShInitialStack = 0x7FC;
inline constexpr std::uint32_t kShEndPc = 4; // PR + 4 of an outermost RTS with PR = 0

class ShMachine {
public:
    // The largest number of instructions (delay slots included) of one run.
    static constexpr std::uint64_t kDefaultBudget = 20'000'000;

    ShCpuState cpu;
    ShMemoryMap memory;

    ShRunStatus ShRun(std::uint32_t entry);
    void ShDecode();
    void ShDispatch();
    void ShExecDelaySlot(std::uint32_t slotAddress);

    void SetBudget(std::uint64_t instructions) { budget_ = instructions; }
    std::uint64_t Executed() const { return executed_; }
    ShRunStatus LastStatus() const { return lastStatus_; }

    // Register helpers for the instruction handlers.
    bool T() const { return (cpu.sr & kShSrT) != 0; }
    void SetT(bool t) { cpu.sr = t ? (cpu.sr | kShSrT) : (cpu.sr & ~kShSrT); }
    bool Flag(std::uint32_t bit) const { return (cpu.sr & bit) != 0; }
    void SetFlag(std::uint32_t bit, bool on) { cpu.sr = on ? (cpu.sr | bit) : (cpu.sr & ~bit); }

private:
    // Fetches the instruction at PC into the opcode; false (fault recorded)
    // when PC is not in the loaded image or the budget is spent.
    bool Fetch();

    std::uint64_t budget_ = kDefaultBudget;
    std::uint64_t executed_ = 0;
    bool inDelaySlot_ = false;
    ShRunStatus lastStatus_ = ShRunStatus::NoImage;
};

// The one interpreter of the process that the call stubs use: its RAM window,
// adder cells and registers live as long as the process.
ShMachine& ShProcessMachine();
