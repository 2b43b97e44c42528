#include "calcsys/numbers/kernels/sh/ShKernelRunner.h"

#include <vector>

namespace {

// The stub entry whose R5 is a host pointer to a 32-bit result; every other
// host pointer of the stubs points to a 16-bit word.
constexpr std::uint32_t kToInt32Entry = 0xA0011A80;

std::vector<std::uint32_t>& CoveredEntries()
{
    static std::vector<std::uint32_t> entries;
    return entries;
}

std::size_t HostBufferSize(const RomStub& stub, int slot)
{
    return stub.entry == kToInt32Entry && slot == kShHostR5 ? 4 : 2;
}

// Places one stub argument in its register and, for buffers, in the next
// free window of its size or in the register's host-buffer slot.
void PlaceArgument(ShMachine& machine, const RomStub& stub, RomArgKind kind, const RomArg& arg, int reg,
                   int& next12, int& next14)
{
    std::uint32_t& r = machine.cpu.r[reg];
    auto* bytes = static_cast<std::uint8_t*>(arg.ptr);
    switch (kind) {
    case RomArgKind::None:
        break;
    case RomArgKind::W12:
        machine.memory.SetWindow(next12, bytes);
        r = ShWindowAddress(next12++);
        break;
    case RomArgKind::W14:
        machine.memory.SetWindow(next14, bytes);
        r = ShWindowAddress(next14++);
        break;
    case RomArgKind::Pointer: {
        const int slot = reg == 4 ? kShHostR4 : kShHostR5;
        machine.memory.SetHostBuffer(slot, bytes, HostBufferSize(stub, slot));
        r = ShHostBufferAddress(slot);
        break;
    }
    case RomArgKind::Int16Zero:
        r = static_cast<std::uint16_t>(arg.value);
        break;
    case RomArgKind::Int16Sign:
        r = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(arg.value)));
        break;
    case RomArgKind::Int32:
        r = static_cast<std::uint32_t>(arg.value);
        break;
    }
}

} // namespace

bool ShLoadCodeImage(std::span<const std::uint8_t> bytes, std::span<const std::uint32_t> entries)
{
    ShUnloadCodeImage();
    for (std::uint32_t e : entries)
        if (e < kShImageEmulated || e - kShImageEmulated >= bytes.size()) return false;
    if (!ShProcessMachine().memory.LoadImage(bytes.data(), bytes.size())) return false;
    CoveredEntries().assign(entries.begin(), entries.end());
    return true;
}

void ShUnloadCodeImage()
{
    ShProcessMachine().memory.UnloadImage();
    CoveredEntries().clear();
}

bool ShImageCoversEntry(std::uint32_t entry)
{
    for (std::uint32_t e : CoveredEntries())
        if (e == entry) return true;
    return false;
}

ShRunStatus ShRun(std::uint32_t entry)
{
    return ShProcessMachine().ShRun(entry);
}

std::uint16_t ShCallStub(const RomStub& stub, const RomArg& r4, const RomArg& r5)
{
    ShMachine& machine = ShProcessMachine();
    machine.memory.ClearArguments();
    int next12 = kShWindow12A, next14 = kShWindow14A;
    PlaceArgument(machine, stub, stub.r4, r4, 4, next12, next14);
    PlaceArgument(machine, stub, stub.r5, r5, 5, next12, next14);
    const ShRunStatus status = machine.ShRun(stub.entry);
    machine.memory.ClearArguments(); // no host pointer outlives the call
    if (status != ShRunStatus::Ended) return 0;
    return static_cast<std::uint16_t>(machine.cpu.r[0]);
}
