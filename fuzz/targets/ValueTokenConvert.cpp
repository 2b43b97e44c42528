// The value and token converters between generations 4, 5 and 7 on any bytes: value records of any
// length into cells, any cells into records, and any texts through every token walk. Every input
// is copied into a buffer of its exact size, so that a read past it is caught.
#include <cstring>
#include <vector>

#include "data/convert/KESConverter.h"
#include "data/convert/TokenConvert.h"
#include "data/convert/ValueConvert.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"

namespace value_token_convert {

namespace {
std::vector<BYTE> Exact(const std::string& bytes)
{
    return std::vector<BYTE>(bytes.begin(), bytes.end());
}
} // namespace

KES_FUZZ_TARGET(ValueTokenConvert)
{
    KesFuzzSession session;
    KesFuzzInput input(data, size);

    // A value record of 0 to 20 bytes into a cell, and a cell into a record.
    const std::vector<BYTE> value = Exact(input.Run(20));
    BYTE cell[kCell5Length];
    Value4To5Convert(cell, value.empty() ? nullptr : value.data(), int(value.size()));
    const std::vector<BYTE> anyCell = Exact(input.Bytes(kCell5Length));
    if (anyCell.size() == std::size_t(kCell5Length)) {
        BYTE record[kValue4Length];
        Value5To4Convert(record, anyCell.data());
        const BYTE sign = record[8];
        KES_FUZZ_CHECK(sign == 0x00 || sign == 0x01 || sign == 0x50 || sign == 0x51 || sign == 0x0A || sign == 0x5A);
        // What came out converts back without reading past the record.
        Value4To5Convert(cell, record, kValue4Length);
    }

    // Any text through the token walks, with a prefix of 0 to 15 bytes.
    const int prefix = int(input.Below(15));
    std::vector<BYTE> text = Exact(input.Rest());
    const int length = int(text.size());
    const BYTE* bytes = text.empty() ? nullptr : text.data();

    const std::vector<BYTE> five = Token4To5Convert(bytes, length, prefix);
    KES_FUZZ_CHECK(five.size() >= std::size_t(length) + std::size_t(prefix));
    KES_FUZZ_CHECK(five.size() <= std::size_t(length) + std::size_t(length) * 2 + std::size_t(prefix));
    KES_FUZZ_CHECK(five.empty() || five.back() == 0);

    std::vector<BYTE> four = Token5To4Convert(bytes, length, prefix);
    KES_FUZZ_CHECK(!four.empty() && four.back() == 0xFF);
    KES_FUZZ_CHECK(four.size() <= std::size_t(length > prefix ? length - prefix : 1));
    const std::size_t before = four.size();
    TokenF9Remove(four);
    KES_FUZZ_CHECK(four.size() <= before + 1 && !four.empty() && four.back() == 0xFF);

    std::vector<BYTE> swapped = text;
    TokenA5A6Swap(swapped.empty() ? nullptr : swapped.data(), length);
    TokenA5A6Swap(swapped.empty() ? nullptr : swapped.data(), length);
    KES_FUZZ_CHECK(swapped == text);

    std::vector<BYTE> codes = text;
    KESConverter::To7CodeConvert(codes.empty() ? nullptr : codes.data(), length);
    KESConverter::From7CodeConvert(codes.empty() ? nullptr : codes.data(), length);
    KES_FUZZ_CHECK(codes.size() == text.size());
    KES_FUZZ_CHECK(PaddedLength(bytes, length, 0xFF) <= length);
    return 0;
}

}  // namespace value_token_convert
