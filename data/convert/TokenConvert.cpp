/*
 * Rewrites the token codes of calculator texts between generations. From 4 to 5 a token with a
 * built-in number becomes a two-byte token and a digit, and the way back folds the F9 1B, 1C and
 * 1D forms; both build a new text and put the target's end mark, 0 or 0xFF, over its last byte.
 * The generation-7 conversions and the A5/A6 exchange work in place, since the length stays the
 * same.
 */
#include "data/convert/TokenConvert.h"

#include <cstring>

#include "data/convert/KESConverter.h"

namespace {

// These bytes open a two-byte token. The token walks step by this answer, so a missing lead byte
// would put them out of step.
bool IsLead(BYTE b)
{
    return b == 0x7F || b == 0xF7 || b == 0xF9;
}

// The bytes of the token at `i` of a text of `length` bytes: 2 for a lead byte with a second byte
// inside the text, else 1.
int TokenLength(const BYTE* text, int i, int length)
{
    return IsLead(text[i]) && i + 1 < length ? 2 : 1;
}

// The generation-5 two-byte token that a generation-4 token expands into (with a digit '1' to '6'
// after it), or 0 when the token stays as it is; `digit` receives the digit.
int Expansion4To5(const BYTE* token, int bytes, BYTE& digit)
{
    if (bytes == 1) {
        // The distance from the first code gives the digit: 0x16 is 2 past 0x14 and becomes F9 1B
        // '3'. The two-byte ranges below work alike, F7 B4 giving F9 1D '3'.
        if (token[0] >= 0x14 && token[0] <= 0x19) {
            digit = BYTE('1' + (token[0] - 0x14));
            return 0xF91B;
        }
        return 0;
    }
    const BYTE second = token[1];
    if (token[0] == 0xF7 && second >= 0xB2 && second <= 0xB7) {
        digit = BYTE('1' + (second - 0xB2));
        return 0xF91D;
    }
    if (token[0] == 0xF7 && second >= 0xB8 && second <= 0xBD) {
        digit = BYTE('1' + (second - 0xB8));
        return 0xF91C;
    }
    if (token[0] == 0x7F && second >= 0x6A && second <= 0x6F) {
        digit = BYTE('1' + (second - 0x6A));
        return 0x7F51;
    }
    return 0;
}

struct CodeRow {
    BYTE lead;
    BYTE from;
    BYTE toLead;
    BYTE to;
};

// The first matching row replaces a token.
constexpr CodeRow kTo7Rows[] = {
    {0x7F, 0x31, 0xF7, 0x1D}, {0x7F, 0x32, 0xF7, 0x1C}, {0x7F, 0x33, 0xF7, 0x1F}, {0x7F, 0x37, 0xF7, 0x2C},
    {0x7F, 0x38, 0xF7, 0x2B}, {0x7F, 0x39, 0xF7, 0x3F}, {0x7F, 0xA6, 0x7F, 0xA5}, {0x7F, 0xA5, 0x7F, 0xA6},
};
// Not a plain mirror of the table above: F7 1E and F7 1F both become 7F 33, so F7 1E returns from
// a round trip as F7 1F.
constexpr CodeRow kFrom7Rows[] = {
    {0xF7, 0x1D, 0x7F, 0x31}, {0xF7, 0x1C, 0x7F, 0x32}, {0xF7, 0x1E, 0x7F, 0x33}, {0xF7, 0x1F, 0x7F, 0x33},
    {0xF7, 0x2C, 0x7F, 0x37}, {0xF7, 0x2B, 0x7F, 0x38}, {0xF7, 0x2D, 0x7F, 0x39}, {0xF7, 0x3F, 0x7F, 0x39},
    {0x7F, 0xA5, 0x7F, 0xA6}, {0x7F, 0xA6, 0x7F, 0xA5},
};

// Scans up to the next-to-last byte: at a byte that leads a row the following byte is looked up;
// a match replaces both bytes and the scan goes on after them, otherwise it moves on by one byte.
template <std::size_t N>
void ConvertCodes(BYTE* text, int length, const CodeRow (&rows)[N])
{
    if (!text)
        return;
    int i = 0;
    while (i < length - 1) {
        const CodeRow* match = nullptr;
        for (const CodeRow& row : rows) {
            if (row.lead == text[i] && row.from == text[i + 1]) {
                match = &row;
                break;
            }
        }
        if (!match) {
            ++i;
            continue;
        }
        text[i] = match->toLead;
        text[i + 1] = match->to;
        // Stepping over the pair keeps the new code from being matched again: 7F A5 becomes 7F A6,
        // which another row would turn back.
        i += 2;
    }
}

} // namespace

std::vector<BYTE> Token4To5Convert(const BYTE* text, int length, int prefix)
{
    if (!text || length < 0)
        length = 0;
    if (prefix < 0)
        prefix = 0;
    // The first pass only counts, so that the reserve covers the result: an expansion takes three
    // bytes, adding 2 to a one-byte token and 1 to a two-byte token.
    int growth = 0;
    for (int i = 0; i < length;) {
        const int bytes = TokenLength(text, i, length);
        BYTE digit = 0;
        if (Expansion4To5(text + i, bytes, digit))
            growth += 3 - bytes;
        i += bytes;
    }
    std::vector<BYTE> out;
    out.reserve(std::size_t(length) + std::size_t(growth) + std::size_t(prefix));
    out.assign(std::size_t(prefix), 0);
    for (int i = 0; i < length;) {
        const int bytes = TokenLength(text, i, length);
        BYTE digit = 0;
        if (const int token = Expansion4To5(text + i, bytes, digit)) {
            out.push_back(BYTE(token >> 8));
            out.push_back(BYTE(token & 0xFF));
            out.push_back(digit);
        } else {
            out.insert(out.end(), text + i, text + i + bytes);
        }
        i += bytes;
    }
    // The end mark overwrites the last byte, so the text must come with an end mark of its own.
    // With prefix 2, 16 FF gives 00 00 F9 1B 33 00.
    if (!out.empty())
        out.back() = 0;
    return out;
}

std::vector<BYTE> Token5To4Convert(const BYTE* data, int length, int prefix)
{
    std::vector<BYTE> out;
    if (data && length > 0) {
        out.reserve(std::size_t(length));
        for (int i = prefix < 0 ? 0 : prefix; i < length;) {
            const int bytes = TokenLength(data, i, length);
            const bool shortened = bytes == 2 && data[i] == 0xF9 && data[i + 1] >= 0x1B && data[i + 1] <= 0x1D;
            if (!shortened) {
                out.insert(out.end(), data + i, data + i + bytes);
                i += bytes;
                continue;
            }
            // Without a digit from '1' to '6' inside the text, the two-byte token is dropped and
            // the byte after it is read as a new token.
            const bool digit = i + 2 < length && data[i + 2] >= '1' && data[i + 2] <= '6';
            if (digit) {
                const BYTE d = data[i + 2];
                switch (data[i + 1]) {
                case 0x1B:
                    // The offsets undo the expansion: '3' is 0x33, so this gives 0x16, and the
                    // cases below give F7 BA and F7 B4.
                    out.push_back(BYTE(d - 0x1D));
                    break;
                case 0x1C:
                    out.push_back(0xF7);
                    out.push_back(BYTE(d + 0x87));
                    break;
                default:
                    out.push_back(0xF7);
                    out.push_back(BYTE(d + 0x81));
                    break;
                }
            }
            i += digit ? 3 : 2;
        }
    }
    if (out.empty())
        out.push_back(0xFF);
    else
        out.back() = 0xFF;
    return out;
}

void TokenF9Remove(std::vector<BYTE>& text)
{
    const int length = int(text.size());
    std::vector<BYTE> kept;
    kept.reserve(text.size() + 1);
    bool removed = false;
    for (int i = 0; i < length;) {
        const int bytes = TokenLength(text.data(), i, length);
        if (bytes == 2 && text[std::size_t(i)] == 0xF9)
            removed = true;
        else
            kept.insert(kept.end(), text.begin() + i, text.begin() + i + bytes);
        i += bytes;
    }
    if (!removed)
        return;
    // The end mark can go with a removed token, as in a closing F9 FF, where FF counts as the
    // second byte.
    if (kept.empty() || kept.back() != 0xFF)
        kept.push_back(0xFF);
    text.swap(kept);
}

void TokenA5A6Swap(BYTE* text, int length)
{
    if (!text)
        return;
    for (int i = 0; i < length - 1;) {
        if (text[i] == 0x7F) {
            if (text[i + 1] == 0xA5)
                text[i + 1] = 0xA6;
            else if (text[i + 1] == 0xA6)
                text[i + 1] = 0xA5;
        }
        // Moving by whole tokens keeps a 7F in second place from being read as a lead: F7 7F A5
        // stays unchanged.
        i += TokenLength(text, i, length);
    }
}

void KESConverter::To7CodeConvert(BYTE* text, int length)
{
    ConvertCodes(text, length, kTo7Rows);
}

void KESConverter::From7CodeConvert(BYTE* text, int length)
{
    ConvertCodes(text, length, kFrom7Rows);
}

const char* ColorCode4(int colour)
{
    if (colour == 3)
        return "OR";
    if (colour == 5 || colour == 8)
        return "GN";
    return "BL";
}

const char* SelectCode4(int selected)
{
    return selected ? "SL" : "NS";
}

int PaddedLength(const BYTE* field, int length, BYTE fill)
{
    if (!field || length < 1)
        return 0;
    // Only fill at the end is cut: 41 FF 42 FF FF with fill FF gives 3, and a field of nothing but
    // fill gives 0.
    while (length > 0 && field[length - 1] == fill)
        --length;
    return length;
}
