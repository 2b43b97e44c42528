// The instruction handlers of the interpreter and the tables that ShDispatch
// selects them from.
#pragma once

#include <cstdint>

class ShMachine;

using ShHandler = void (*)(ShMachine&);

// The handler that a decoded group, sub-group and index select; unfilled
// slots give ShNopOrUnsupported.
ShHandler ShHandlerFor(std::uint32_t group, std::uint32_t subGroup, std::uint32_t index);

// NOP, SLEEP, RTE, LDTLB, TRAPA, PREF, the floating-point group and every
// undefined encoding: PC += 2, nothing else.
void ShNopOrUnsupported(ShMachine& m);
