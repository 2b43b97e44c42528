// Value cells: constructors, predicates and the built-in constants.
#include "calcsys/numbers/ValueCell.h"

#include <algorithm>
#include <cstring>

#include "calcsys/memory/HandleHeap.h"

namespace {

// The top bit is masked off, so a reference is recognised whether or not that bit is set.
bool IsReferenceByte(std::uint8_t b0)
{
    const std::uint8_t k = b0 & 0x70;
    return k == 0x20 || k == 0x30;
}

// 1 when a number or fraction cell is zero, 0 when not, -1 when it cannot be
// compared with zero.
int CellZeroTest(const oneside_bcd* cell)
{
    const std::uint8_t b0 = cell->b[0];
    if (IsReferenceByte(b0)) return -1;
    // A nonzero decimal starts with a nonzero digit, so the first digit alone decides.
    if ((b0 & 0x0F) != 0x0A) return (cell->b[1] & 0x0F) == 0 ? 1 : 0; // d1 = 0 is zero
    // Exact fraction: L nibbles from the low nibble of byte 1 on; the value is
    // zero when every digit before the last separator is 0.
    const int length = (cell->b[1] >> 4) + 1;
    // Reads the digits in order across the bytes. For 0x1A 0x20 0xA3 the length is 3 and the
    // nibbles are 0, 0xA and 3, a zero over 3.
    auto nibble = [cell](int i) { // i = 0 is the low nibble of byte 1
        const int pos = i + 1;
        const std::uint8_t byte = cell->b[1 + pos / 2];
        return (pos % 2 == 0) ? (byte >> 4) : (byte & 0x0F);
    };
    int lastSeparator = -1;
    // The length nibble can ask for 16, but nibble 14 is the low half of byte 8, the last one that
    // holds digits, so the scan stops at 15.
    for (int i = 0; i < length && i < 15; ++i)
        if (nibble(i) == 0xA) lastSeparator = i;
    if (lastSeparator < 0) return -1;
    // Starts as true, so a missing denominator is refused like one made of zeros.
    bool denominatorZero = true;
    for (int i = lastSeparator + 1; i < length && i < 15; ++i)
        if (nibble(i) != 0) denominatorZero = false;
    if (denominatorZero) return -1;
    for (int i = 0; i < lastSeparator; ++i) {
        const int n = nibble(i);
        // Earlier separators are skipped; one nonzero digit in front of the last separator makes
        // the value nonzero.
        if (n != 0 && n != 0xA) return 0;
    }
    return 1;
}

} // namespace

// The order of the rows matters: the functions below pick their row by number, so a new row
// belongs at the end or those numbers must change with it. The last field says whether the whole
// cell is cleared before the bytes are written.
const RealConstantEntry kRealConstantTable[] = {
    {"RealZero", RealZero, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, true},
    {"RealOne", RealOne, {0x10, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, true},
    {"RealTwo", RealTwo, {0x10, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, true},
    {"RealFive", RealFive, {0x10, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, true},
    {"RealTen", RealTen, {0x10, 0x11, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, true},
    {"RealOneThird", RealOneThird, {0x1A, 0x21, 0xA3, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, true},
    {"RealHalf", RealHalf, {0x09, 0x95, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, true},
    {"RealInt16Max", RealInt16Max, {0x10, 0x43, 0x27, 0x67, 0x00, 0x00, 0x00, 0x00, 0x00}, true},
    {"RealInt16Min", RealInt16Min, {0x60, 0x43, 0x27, 0x68, 0x00, 0x00, 0x00, 0x00, 0x00}, true},
    {"Real65536", Real65536, {0x10, 0x46, 0x55, 0x36, 0x00, 0x00, 0x00, 0x00, 0x00}, true},
    {"RealInt32Max", RealInt32Max, {0x10, 0x92, 0x14, 0x74, 0x83, 0x64, 0x70, 0x00, 0x00}, true},
    {"RealInt32Min", RealInt32Min, {0x60, 0x92, 0x14, 0x74, 0x83, 0x64, 0x80, 0x00, 0x00}, true},
    {"Real2To32", Real2To32, {0x10, 0x94, 0x29, 0x49, 0x67, 0x29, 0x60, 0x00, 0x00}, true},
    {"RealPi", RealPi, {0x10, 0x03, 0x14, 0x15, 0x92, 0x65, 0x35, 0x89, 0x80}, false},
    {"RealTwoPi", RealTwoPi, {0x10, 0x06, 0x28, 0x31, 0x85, 0x30, 0x71, 0x79, 0x60}, false},
    {"RealLn10", RealLn10, {0x10, 0x02, 0x30, 0x25, 0x85, 0x09, 0x29, 0x94, 0x05}, false},
    {"RealLn2", RealLn2, {0x09, 0x96, 0x93, 0x14, 0x71, 0x80, 0x55, 0x99, 0x45}, false},
    {"RealBound", RealBound, {0x19, 0x99, 0x99, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, true},
    {"RealNegBound", RealNegBound, {0x69, 0x99, 0x99, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, true},
    {"RealMaxMagnitude", RealMaxMagnitude, {0x19, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99}, true},
    {"RealExpLimit", RealExpLimit, {0x10, 0x22, 0x27, 0x85, 0x00, 0x00, 0x00, 0x00, 0x00}, true},
    {"RealSqrt2", RealSqrt2, {0x10, 0x01, 0x41, 0x42, 0x13, 0x56, 0x23, 0x73, 0x10}, false},
    {"RealInvSqrt2", RealInvSqrt2, {0x09, 0x97, 0x07, 0x10, 0x67, 0x81, 0x18, 0x65, 0x48}, false},
    {"RealSqrt2Pi", RealSqrt2Pi, {0x10, 0x02, 0x50, 0x66, 0x28, 0x27, 0x46, 0x31, 0x00}, false},
};
const int kRealConstantCount = static_cast<int>(sizeof kRealConstantTable / sizeof kRealConstantTable[0]);

namespace {
oneside_bcd* WriteTableConstant(oneside_bcd* cell, int row)
{
    const RealConstantEntry& e = kRealConstantTable[row];
    // Has to come before the copy, which it would otherwise wipe out. Without it, the bytes behind
    // the copied ones keep what the caller's cell held. The row number is not checked.
    if (e.cleared) std::memset(cell->b, 0, sizeof cell->b);
    std::memcpy(cell->b, e.bytes, sizeof e.bytes);
    return cell;
}
} // namespace

// Each number from here on is the position of the function's own row in kRealConstantTable.
oneside_bcd* RealZero(oneside_bcd* cell) { return WriteTableConstant(cell, 0); }
oneside_bcd* RealOne(oneside_bcd* cell) { return WriteTableConstant(cell, 1); }
oneside_bcd* RealTwo(oneside_bcd* cell) { return WriteTableConstant(cell, 2); }
oneside_bcd* RealFive(oneside_bcd* cell) { return WriteTableConstant(cell, 3); }
oneside_bcd* RealTen(oneside_bcd* cell) { return WriteTableConstant(cell, 4); }
oneside_bcd* RealOneThird(oneside_bcd* cell) { return WriteTableConstant(cell, 5); }
oneside_bcd* RealHalf(oneside_bcd* cell) { return WriteTableConstant(cell, 6); }
oneside_bcd* RealInt16Max(oneside_bcd* cell) { return WriteTableConstant(cell, 7); }
oneside_bcd* RealInt16Min(oneside_bcd* cell) { return WriteTableConstant(cell, 8); }
oneside_bcd* Real65536(oneside_bcd* cell) { return WriteTableConstant(cell, 9); }
oneside_bcd* RealInt32Max(oneside_bcd* cell) { return WriteTableConstant(cell, 10); }
oneside_bcd* RealInt32Min(oneside_bcd* cell) { return WriteTableConstant(cell, 11); }
oneside_bcd* Real2To32(oneside_bcd* cell) { return WriteTableConstant(cell, 12); }
// Rows 13 to 16 and 21 to 23 are written without clearing, so a caller that compares or stores
// whole cells should start from a zeroed one.
oneside_bcd* RealPi(oneside_bcd* cell) { return WriteTableConstant(cell, 13); }
oneside_bcd* RealTwoPi(oneside_bcd* cell) { return WriteTableConstant(cell, 14); }
oneside_bcd* RealLn10(oneside_bcd* cell) { return WriteTableConstant(cell, 15); }
oneside_bcd* RealLn2(oneside_bcd* cell) { return WriteTableConstant(cell, 16); }
oneside_bcd* RealBound(oneside_bcd* cell) { return WriteTableConstant(cell, 17); }
oneside_bcd* RealNegBound(oneside_bcd* cell) { return WriteTableConstant(cell, 18); }
oneside_bcd* RealMaxMagnitude(oneside_bcd* cell) { return WriteTableConstant(cell, 19); }
oneside_bcd* RealExpLimit(oneside_bcd* cell) { return WriteTableConstant(cell, 20); }
oneside_bcd* RealSqrt2(oneside_bcd* cell) { return WriteTableConstant(cell, 21); }
oneside_bcd* RealInvSqrt2(oneside_bcd* cell) { return WriteTableConstant(cell, 22); }
oneside_bcd* RealSqrt2Pi(oneside_bcd* cell) { return WriteTableConstant(cell, 23); }

// Low byte first: 0x2C 0x01 gives 300. As with the two readers below, the caller must know that
// the cell is a reference, since the same bytes hold digits in a number.
std::uint16_t RefCellCount(const oneside_bcd* cell)
{
    return static_cast<std::uint16_t>(cell->b[2] | (cell->b[3] << 8));
}

std::uint16_t RefCellColumns(const oneside_bcd* cell)
{
    return static_cast<std::uint16_t>(cell->b[4] | (cell->b[5] << 8));
}

std::uint32_t RefCellHandle(const oneside_bcd* cell)
{
    // Each byte is widened before the shift, because a byte of 0x80 or more shifted by 24 would
    // not fit in a signed int.
    return std::uint32_t(cell->b[8]) | (std::uint32_t(cell->b[9]) << 8) | (std::uint32_t(cell->b[10]) << 16) |
           (std::uint32_t(cell->b[11]) << 24);
}

oneside_bcd* MakeErrorValue(unsigned code, oneside_bcd* cell)
{
    // The remaining bytes must be zero, or IsSoundValueCell would refuse the error value. Only the
    // low eight bits of the code are stored.
    std::memset(cell->b, 0, sizeof cell->b);
    cell->b[0] = 0xF0;
    cell->b[1] = static_cast<std::uint8_t>(code);
    return cell;
}

complex_bcd* MakeErrorResult(unsigned code, complex_bcd* value)
{
    MakeErrorValue(code, &value->re);
    std::memset(value->im.b, 0, sizeof value->im.b);
    return value;
}

bool IsSoundValueCell(const oneside_bcd* cell)
{
    // An error value is its whole cell: F0, the error number, ten zero bytes.
    if (const unsigned code = ValueErrorCode(cell); code != 0)
        return code <= kErrLastNumber && cell->b[0] == 0xF0 &&
               std::all_of(cell->b + 2, cell->b + 12, [](std::uint8_t b) { return b == 0; });
    // The top bit is left out of the test. Sign codes 2 and 3 are references and fail here, and so
    // do 4 and 7. Only the sign code is looked at, not the digits.
    switch ((cell->b[0] >> 4) & 0x7) {
    case 0: case 1: case 5: case 6: return true;
    default: return false;
    }
}

oneside_bcd* CopyCell(const oneside_bcd* from, oneside_bcd* to)
{
    // Moves the whole cell, and from and to may be the same one.
    std::memmove(to->b, from->b, sizeof to->b);
    return to;
}

// True means that the result is already written and the caller should return it; false leaves the
// result untouched. The order of the calls decides which operand's error wins.
bool PassError(const oneside_bcd* operand, oneside_bcd* result)
{
    if (ValueErrorCode(operand) == 0) return false;
    CopyCell(operand, result);
    return true;
}

void ValueToComplexPair(const complex_bcd* value, complex_bcd* pair)
{
    // For an error only the real part of the pair is written. Callers must test it before they
    // read the imaginary part.
    if (ValueErrorCode(value) != 0) {
        std::memmove(pair->re.b, value->re.b, sizeof pair->re.b);
        return;
    }
    if (ValueIsComplex(value) == 1) {
        std::memmove(pair, value, sizeof *pair);
        // The flag belongs to the joined value; left in place, it would stay in the sign byte of
        // the real part.
        pair->re.b[0] &= static_cast<std::uint8_t>(~kValueComplexFlag);
        return;
    }
    std::memmove(pair->re.b, value->re.b, sizeof pair->re.b);
    RealZero(&pair->im);
}

complex_bcd* ValueFromComplexPair(const oneside_bcd* re, const oneside_bcd* im, complex_bcd* value)
{
    // The parts may lie inside the result value.
    const oneside_bcd realPart = *re;
    const oneside_bcd imagPart = *im;
    // Must follow both copies: when im is the imaginary part of value itself, clearing first would
    // lose it. The error and real results below rely on this zero.
    RealZero(&value->im);
    if (ValueErrorCode(&realPart) != 0) {
        value->re = realPart;
        return value;
    }
    if (ValueErrorCode(&imagPart) != 0) {
        value->re = imagPart;
        return value;
    }
    value->re = realPart;
    const int zero = CellZeroTest(&imagPart);
    // The imaginary part is a reference, or a fraction without a usable denominator, so it cannot
    // be judged as zero or not.
    if (zero < 0) return MakeErrorResult(kErrMath, value);
    if (zero == 1) {
        // A zero imaginary part makes the value real, so 3 + 0i is stored as 3 without the flag.
        // The first byte of a reference is left as it is.
        if (!IsReferenceByte(value->re.b[0])) value->re.b[0] &= static_cast<std::uint8_t>(~kValueComplexFlag);
        return value;
    }
    value->im = imagPart;
    value->re.b[0] |= kValueComplexFlag;
    return value;
}

void ValueReleaseTemp(const oneside_bcd* cell)
{
    // Matches the same bytes as IsReferenceByte, so numbers, fractions and error values own
    // nothing and return here.
    if ((cell->b[0] & 0x60) != 0x20) return;
    const McsHandle handle = RefCellHandle(cell);
    // Only a handle in region 0 is freed. The cell still holds the handle afterwards, so it must
    // not be read through or released again.
    if (MemoryRegionOf(handle) == 0) HandleHeapFree(handle);
}

void ValueReleaseTemp(const complex_bcd* value)
{
    // A reference is looked for in the real part alone.
    ValueReleaseTemp(&value->re);
}
