// Generation-7 data for the transfer tests: the bodies of item and setup packets, patterned data,
// and what the received objects hold.
#pragma once
#include <cstddef>
#include <string>

#include "data/KesmoObject.h"
#include "tests/support/CalculatorScript.h"

namespace gen7data {

// `n` bytes of a pattern that never repeats within 256 bytes: byte i is i * 7 + seed.
Bytes Pattern(std::size_t n, int seed = 1);
// The body of an item packet (data type `type`, `size` data bytes) of `folder`, `name` and `group`.
Bytes ItemBody(const char* option, unsigned char type, std::size_t size, const char* folder, const char* name,
               const char* group = "");
// The body of a setup packet that sets `name` to `value`.
Bytes SetupBody(const char* name, const char* value);
// The class name of the object, or "(null)".
std::string ClassOf(CObject* object);
// The bytes of the object's record `index` (empty when it has none).
Bytes RecordOf(CKesmoObject* object, int index);

} // namespace gen7data
