/*
 * Builds list and matrix references and hands temporary values on for release. Both builders pick
 * a kind byte and pass it to one shared writer, which clears the whole cell before it stores the
 * counts and the handle, low byte first.
 */
#include "calcsys/numbers/EvaluatorValues.h"

#include <cstring>

namespace evaluator_values {
namespace {

constexpr std::uint8_t kListRef = 0x20;
constexpr std::uint8_t kMatrixRef = 0x30;
constexpr std::uint8_t kImaginaryHalf = 0x80;

complex_bcd* MakeRef(complex_bcd* cell, std::uint8_t kind, std::uint32_t handle, int count, int columns)
{
    std::memset(cell, 0, sizeof *cell);
    cell->re.b[0] = kind;
    // Only the low 16 bits of the count and of the columns are kept; 300 is stored as 2C 01.
    cell->re.b[2] = static_cast<std::uint8_t>(count & 0xFF);
    cell->re.b[3] = static_cast<std::uint8_t>((count >> 8) & 0xFF);
    cell->re.b[4] = static_cast<std::uint8_t>(columns & 0xFF);
    cell->re.b[5] = static_cast<std::uint8_t>((columns >> 8) & 0xFF);
    // Handle 0x01020304 fills bytes 8 to 11 with 04 03 02 01.
    for (int i = 0; i < 4; ++i) cell->re.b[8 + i] = static_cast<std::uint8_t>(handle >> (8 * i));
    return cell;
}

} // namespace
} // namespace evaluator_values

void FreeTempValue(const oneside_bcd* cell) { ValueReleaseTemp(cell); }

complex_bcd* MakeListRef(complex_bcd* cell, std::uint32_t handle, int count, int real)
{
    namespace v = evaluator_values;
    return v::MakeRef(cell, real == 1 ? v::kListRef : v::kListRef | v::kImaginaryHalf, handle, count, 0);
}

complex_bcd* MakeMatrixRef(complex_bcd* cell, std::uint32_t handle, int rows, int columns, int real)
{
    namespace v = evaluator_values;
    return v::MakeRef(cell, real == 1 ? v::kMatrixRef : v::kMatrixRef | v::kImaginaryHalf, handle, rows, columns);
}
