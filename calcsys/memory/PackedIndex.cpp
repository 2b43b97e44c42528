// Packed index words: digits and flags.
#include "calcsys/memory/PackedIndex.h"

#include <cstring>

namespace packed_index {
namespace {

constexpr unsigned kBlankDigit = 15;
constexpr unsigned kInvalidDigit = 10;
constexpr int kDigitFields = 6;
constexpr int kLastField = 13;
constexpr PackedIndex kPartialBit = 0x80000000u;

unsigned Digit(PackedIndex word, int field)
{
    return (word >> (4 * field)) & 0xF;
}

void SetDigit(PackedIndex* word, int field, unsigned digit)
{
    // The mask confines the change to one digit, so the other digits and the flag bits survive.
    const PackedIndex mask = PackedIndex(0xF) << (4 * field);
    *word = (*word & ~mask) | ((PackedIndex(digit) & 0xF) << (4 * field));
}

} // namespace
} // namespace packed_index

void PackedIndexSet(PackedIndex* word, int field, unsigned value)
{
    using namespace packed_index;
    if (field < 0 || field > kLastField)
        return;
    if (field < kDigitFields) {
        SetDigit(word, field, value);
        return;
    }
    // Field 6 lands on bit 24 and field 13 on bit 31.
    const PackedIndex bit = PackedIndex(1) << (18 + field);
    *word = value != 0 ? (*word | bit) : (*word & ~bit);
    // This happens whether the mark is being set or cleared, so a caller that wants both marked
    // and partial must write field 13 after field 8.
    if (field == PACKED_MARKED)
        *word &= ~kPartialBit;
}

std::uint8_t PackedIndexGet(PackedIndex word, int field)
{
    using namespace packed_index;
    if (field < 0 || field > kLastField)
        return 0;
    if (field < kDigitFields)
        return std::uint8_t(Digit(word, field));
    return std::uint8_t((word >> (18 + field)) & 1);
}

void PackedIndexFromInt(PackedIndex* word, std::int32_t n)
{
    using namespace packed_index;
    if (n < 0 || n > std::int32_t(kPackedIndexMaxValue)) {
        for (int f = 0; f < kDigitFields; ++f)
            SetDigit(word, f, kInvalidDigit);
        return;
    }
    // Digits from the most significant down: blank until the first non-zero
    // one; the units digit is always written.
    bool significant = false;
    std::int32_t scale = 100000;
    // For 1205, fields 5 and 4 become blank, then 1, 2, 0 and 5 follow. The inner 0 is kept
    // because a significant digit came before it, and the low 24 bits end as 0xFF1205.
    for (int f = kDigitFields - 1; f >= 0; --f, scale /= 10) {
        const unsigned d = static_cast<unsigned>(n / scale % 10);
        significant = significant || d != 0 || f == 0;
        SetDigit(word, f, significant ? d : kBlankDigit);
    }
}

std::int32_t PackedIndexToInt(PackedIndex word)
{
    using namespace packed_index;
    // Testing the top digit is enough for words written by PackedIndexFromInt, which puts 10 into
    // all six digits or into none.
    if (Digit(word, kDigitFields - 1) == kInvalidDigit)
        return -1;
    std::int32_t n = 0;
    std::int32_t scale = 1;
    for (int f = 0; f < kDigitFields; ++f, scale *= 10) {
        const unsigned d = Digit(word, f);
        // A blank is stored as 15, so adding it like a digit would spoil the sum.
        if (d != kBlankDigit)
            n += static_cast<std::int32_t>(d) * scale;
    }
    return n;
}

void PackedIndexToText(PackedIndex word, char* text)
{
    using namespace packed_index;
    if (Digit(word, kDigitFields - 1) == kInvalidDigit) {
        std::strcpy(text, "######");
        return;
    }
    for (int f = kDigitFields - 1; f >= 0; --f) {
        const unsigned d = Digit(word, f);
        // Field 5 goes to text[0] and field 0 to text[5], which keeps the number right-aligned in
        // its six places.
        text[kDigitFields - 1 - f] = d == kBlankDigit ? ' ' : char('0' + d);
    }
    text[kDigitFields] = '\0';
}
