// The SH interpreter on any code image: a plan sets R4 and R5 (argument windows, host buffers or
// plain values), a few other registers, SR, the entry and the operand bytes; the rest of the input
// is the image. Whatever the code does, the run must stay inside its regions (the sanitizers watch
// the exactly sized operand buffers), end within its instruction budget, leave the image as it
// was, and report how it ended.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "calcsys/numbers/kernels/sh/ShInterpreter.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"

namespace sh_interpreter {

namespace {
constexpr std::uint64_t kBudget = 20000;

// Fills a heap buffer of exactly `size` bytes from the input, so that any access past it is seen.
std::vector<std::uint8_t> Buffer(KesFuzzInput& input, std::size_t size)
{
    const std::string bytes = input.Bytes(size);
    std::vector<std::uint8_t> buffer(size, 0);
    std::memcpy(buffer.data(), bytes.data(), bytes.size());
    return buffer;
}
} // namespace

KES_FUZZ_TARGET(ShInterpreter)
{
    KesFuzzSession session;
    KesFuzzInput input(data, size);
    const unsigned r4Kind = input.Below(3); // window 14A, window 12A, host word, plain value
    const unsigned r5Kind = input.Below(3); // window 14B, window 12B, host long, plain value
    auto machine = std::make_unique<ShMachine>();
    ShCpuState& cpu = machine->cpu;
    for (int r : {0, 1, 2, 3, 4, 5, 6, 7}) cpu.r[r] = input.Dword();
    cpu.gbr = input.Dword();
    cpu.sr = input.Byte();
    const std::uint32_t entry = kShImageEmulated + (input.Word() & ~1u);

    std::vector<std::uint8_t> w14a = Buffer(input, 14), w14b = Buffer(input, 14);
    std::vector<std::uint8_t> w12a = Buffer(input, 12), w12b = Buffer(input, 12);
    std::vector<std::uint8_t> hostWord = Buffer(input, 2), hostLong = Buffer(input, 4);
    ShMemoryMap& memory = machine->memory;
    memory.SetWindow(kShWindow14A, w14a.data());
    memory.SetWindow(kShWindow14B, w14b.data());
    memory.SetWindow(kShWindow12A, w12a.data());
    memory.SetWindow(kShWindow12B, w12b.data());
    memory.SetHostBuffer(kShHostR4, hostWord.data(), hostWord.size());
    memory.SetHostBuffer(kShHostR5, hostLong.data(), hostLong.size());
    const std::uint32_t r4Places[] = {ShWindowAddress(kShWindow14A), ShWindowAddress(kShWindow12A),
                                      ShHostBufferAddress(kShHostR4)};
    const std::uint32_t r5Places[] = {ShWindowAddress(kShWindow14B), ShWindowAddress(kShWindow12B),
                                      ShHostBufferAddress(kShHostR5)};
    if (r4Kind < 3) cpu.r[4] = r4Places[r4Kind];
    if (r5Kind < 3) cpu.r[5] = r5Places[r5Kind];

    const std::string image = input.Rest();
    if (image.size() < 2 || image.size() > kShImageSize) return 0;
    const auto* imageBytes = reinterpret_cast<const std::uint8_t*>(image.data());
    KES_FUZZ_CHECK(memory.LoadImage(imageBytes, image.size()));
    machine->SetBudget(kBudget);

    const ShRunStatus status = machine->ShRun(entry);

    KES_FUZZ_CHECK(status != ShRunStatus::NoImage);
    KES_FUZZ_CHECK(machine->LastStatus() == status);
    KES_FUZZ_CHECK(machine->Executed() <= kBudget);
    if (status == ShRunStatus::Ended)
        KES_FUZZ_CHECK(cpu.stopFlag == 1 || cpu.pc == kShEndPc);
    else
        KES_FUZZ_CHECK(memory.Fault() == status);
    // The image is read-only: every opcode reads as it was loaded.
    for (std::size_t offset = 0; offset + 1 < image.size(); offset += 2) {
        std::uint16_t opcode = 0;
        KES_FUZZ_CHECK(memory.FetchOpcode(kShImageEmulated + std::uint32_t(offset), opcode));
        KES_FUZZ_CHECK(opcode == ((imageBytes[offset] << 8) | imageBytes[offset + 1]));
    }
    return 0;
}

}  // namespace sh_interpreter
