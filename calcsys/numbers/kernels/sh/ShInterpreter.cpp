/*
 * Runs a loaded code image one instruction at a time until the routine ends or the memory map
 * holds a fault. ShRun resets the run state and then loops: Fetch puts the opcode into cpu,
 * ShDecode splits it into the numbers that select a handler, and ShDispatch calls that handler.
 * ShExecDelaySlot passes one extra instruction through the same three steps, so it counts against
 * the same budget.
 */
#include "calcsys/numbers/kernels/sh/ShInterpreter.h"

#include "calcsys/numbers/kernels/sh/ShInstructions.h"

ShMachine& ShProcessMachine()
{
    static ShMachine machine;
    return machine;
}

bool ShMachine::Fetch()
{
    if (executed_ >= budget_) {
        memory.RaiseFault(ShRunStatus::BudgetSpent, cpu.pc);
        return false;
    }
    if (!memory.FetchOpcode(cpu.pc, cpu.opcode)) {
        memory.RaiseFault(ShRunStatus::StrayPc, cpu.pc);
        return false;
    }
    ++executed_;
    return true;
}

ShRunStatus ShMachine::ShRun(std::uint32_t entry)
{
    cpu.r[15] = kShInitialStack;
    cpu.pc = entry;
    cpu.stopFlag = 0;
    cpu.callDepth = 0;
    executed_ = 0;
    inDelaySlot_ = false;
    memory.ClearFault();
    if (!memory.ImageLoaded()) return lastStatus_ = ShRunStatus::NoImage;

    // The end test follows each instruction, so the entry itself is always
    // fetched: an entry outside the image fails instead of ending unrun.
    do {
        if (!Fetch()) break;
        ShDecode();
        ShDispatch();
        if (memory.Fault() != ShRunStatus::Ended) break;
    } while (cpu.pc != kShEndPc && cpu.stopFlag == 0);
    return lastStatus_ = memory.Fault();
}

void ShMachine::ShDecode()
{
    const std::uint32_t op = cpu.opcode;
    const std::uint32_t low = op & 0xF;
    const std::uint32_t mid = (op >> 4) & 0xF;
    const std::uint32_t high = (op >> 8) & 0xF;
    cpu.group = op >> 12;
    cpu.subGroup = 0;
    cpu.index = 0;
    switch (cpu.group) {
    case 0x0:
        cpu.subGroup = low;
        if (low == 2 || low == 3 || (low >= 8 && low <= 11)) cpu.index = mid;
        break;
    case 0x2:
    case 0x3:
    case 0x6:
        cpu.subGroup = low;
        break;
    case 0x4:
        cpu.subGroup = low;
        // Bits 4-7 count as an index only where they select an operation: 0x4218 gives sub-group 8
        // and index 1, but in 0x421C they name a register, so the index stays 0.
        if (low <= 11 || low == 14) cpu.index = mid;
        break;
    case 0x8:
    case 0xC:
        cpu.subGroup = high;
        break;
    default:
        break; // one handler for the whole group
    }
}

void ShMachine::ShDispatch()
{
    ShHandlerFor(cpu.group, cpu.subGroup, cpu.index)(*this);
}

void ShMachine::ShExecDelaySlot(std::uint32_t slotAddress)
{
    if (memory.Fault() != ShRunStatus::Ended) return;
    if (inDelaySlot_) {
        memory.RaiseFault(ShRunStatus::SlotBranch, cpu.savedPc);
        return;
    }
    // PC already holds the branch target here; parking it keeps the slot instruction's own PC
    // change from displacing the target.
    cpu.savedPc = cpu.pc;
    cpu.pc = slotAddress;
    inDelaySlot_ = true;
    if (Fetch()) {
        ShDecode();
        ShDispatch();
    }
    inDelaySlot_ = false;
    cpu.pc = cpu.savedPc;
}
