// The base-n input rules: one sorted refusal table and one mapping table.
#include "calcsys/eval/apps/BaseNInput.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr std::uint16_t kRefusedInBaseN[] = {
    0x0F, 0x2C, 0x2E, 0x5B, 0x5D, 0x7B, 0x7D, 0x86, 0x87, 0x8B, 0x91, 0x92, 0x93,
    0x96, 0x9B, 0xA5, 0xA8, 0xB5, 0xB8, 0xBB, 0xD0, 0x7F40, 0x7F50, 0x7F51, 0x7F54,
};
static_assert(std::is_sorted(std::begin(kRefusedInBaseN), std::end(kRefusedInBaseN)));

struct HexDigitKey {
    std::uint16_t key;
    std::uint16_t digit;
};
// sin, cos, tan, ln, log -> the hexadecimal digits D, E, F, C, B.
constexpr HexDigitKey kHexDigitKeys[] = {{0x81, 0x1D}, {0x82, 0x1E}, {0x83, 0x1F}, {0x85, 0x1C}, {0x95, 0x1B}};

} // namespace

std::uint16_t BaseNInputCode(std::uint16_t code)
{
    if (std::binary_search(std::begin(kRefusedInBaseN), std::end(kRefusedInBaseN), code)) {
        return 0;
    }
    for (const HexDigitKey& entry : kHexDigitKeys) {
        if (entry.key == code) {
            return entry.digit;
        }
    }
    return code;
}
