// The code image of the process interpreter and the interpreted road of the
// call stubs.
//
// No code image ships with the program: the decimal routines run natively
// (DecimalCore.h). A code image can be loaded here (tests load their own
// routines); it says which stub entries it provides, and the stub table
// runs those under the interpreter while its interpreter switch is on
// (SetRomStubsInterpreted in RomStubs.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "calcsys/numbers/kernels/RomStubs.h"
#include "calcsys/numbers/kernels/sh/ShInterpreter.h"

// Loads the bytes from 0xA0010000 into the process interpreter and records
// the stub entries that they provide. False, with no image loaded, when the
// bytes are empty or longer than the code-image region, or an entry lies
// outside them.
bool ShLoadCodeImage(std::span<const std::uint8_t> bytes, std::span<const std::uint32_t> entries);
void ShUnloadCodeImage();
bool ShImageCoversEntry(std::uint32_t entry);

// Runs the routine at an entry on the process interpreter.
ShRunStatus ShRun(std::uint32_t entry);

// Does what a stub does on the interpreted road: R4 and R5 from the stub's
// arguments, the argument windows and host buffers set (unused ones cleared),
// a run of the stub's entry, and R0's low 16 bits returned (0 when the run
// failed; ShProcessMachine().LastStatus() tells how it ended).
std::uint16_t ShCallStub(const RomStub& stub, const RomArg& r4, const RomArg& r5);
