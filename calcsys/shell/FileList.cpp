// The packed index word.
#include "calcsys/shell/FileList.h"

namespace {
constexpr unsigned kBlankDigit = 15;
constexpr unsigned kInvalidDigit = 10;
constexpr int kDigitFields = 6;
constexpr int kMarkedField = 8;
constexpr PackedIndex kPartialBit = 0x80000000u;

unsigned Digit(PackedIndex word, int field)
{
    return (word >> (4 * field)) & 0xF;
}

void SetDigit(PackedIndex* word, int field, unsigned digit)
{
    const PackedIndex mask = PackedIndex(0xF) << (4 * field);
    *word = (*word & ~mask) | ((PackedIndex(digit) & 0xF) << (4 * field));
}
} // namespace

void PackedIndexSet(PackedIndex* word, int field, unsigned value)
{
    if (field < 0 || field > 13)
        return;
    if (field < kDigitFields) {
        SetDigit(word, field, value);
        return;
    }
    const PackedIndex bit = PackedIndex(1) << (18 + field);
    *word = value != 0 ? (*word | bit) : (*word & ~bit);
    if (field == kMarkedField)
        *word &= ~kPartialBit;
}

void PackedIndexFromInt(PackedIndex* word, std::int32_t n)
{
    if (n < 0 || n > 999999) {
        for (int f = 0; f < kDigitFields; ++f)
            SetDigit(word, f, kInvalidDigit);
        return;
    }
    // Digits from the most significant down: blank until the first non-zero
    // one; the units digit is always written.
    bool significant = false;
    std::int32_t scale = 100000;
    for (int f = kDigitFields - 1; f >= 0; --f, scale /= 10) {
        const unsigned d = static_cast<unsigned>(n / scale % 10);
        significant = significant || d != 0 || f == 0;
        SetDigit(word, f, significant ? d : kBlankDigit);
    }
}

std::int32_t PackedIndexToInt(PackedIndex word)
{
    if (Digit(word, kDigitFields - 1) == kInvalidDigit)
        return -1;
    std::int32_t n = 0;
    std::int32_t scale = 1;
    for (int f = 0; f < kDigitFields; ++f, scale *= 10) {
        const unsigned d = Digit(word, f);
        if (d != kBlankDigit)
            n += static_cast<std::int32_t>(d) * scale;
    }
    return n;
}
