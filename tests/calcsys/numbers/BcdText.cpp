/*
 * Turns decimal text into the packed BCD forms the tests feed to the core, and turns results back
 * into text. Reading goes through Parse, which fills the digit nibbles and computes the exponent
 * word that the caller then stores. Writing takes the word back out and hands it with the raw
 * bytes to Format. Both sizes of form share these two helpers and differ only in digit and byte
 * counts.
 */
#include "BcdText.h"

#include <cctype>
#include <cstring>
#include <stdexcept>

namespace {

// Packs four decimal digits, one per nibble: 5998 becomes 0x5998. Anything above the thousands is
// dropped.
std::uint16_t ToBcdWord(int v)
{
    return static_cast<std::uint16_t>(((v / 1000) % 10) << 12 | ((v / 100) % 10) << 8 | ((v / 10) % 10) << 4 |
                                      (v % 10));
}

int FromBcdWord(std::uint16_t w)
{
    return ((w >> 12) & 0xF) * 1000 + ((w >> 8) & 0xF) * 100 + ((w >> 4) & 0xF) * 10 + (w & 0xF);
}

// Fills digits (up to maxDigits) and the word; returns false for zero.
void Parse(const std::string& text, int maxDigits, std::uint8_t* bytes, std::uint16_t& word)
{
    std::size_t i = 0;
    bool neg = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) neg = text[i++] == '-';
    std::string digits;
    int pointPos = -1;
    for (; i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.'); ++i) {
        if (text[i] == '.')
            pointPos = static_cast<int>(digits.size());
        else
            digits += text[i];
    }
    // Without a point, the number is an integer, so the point stands after its last digit.
    if (pointPos < 0) pointPos = static_cast<int>(digits.size());
    int exp = 0;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) exp = std::stoi(text.substr(i + 1));
    else if (i != text.size()) throw std::invalid_argument("bad number text: " + text);
    std::size_t lead = digits.find_first_not_of('0');
    word = 0;
    // No digit other than 0: the word stays 0 and the bytes stay untouched, so "-0" loses its
    // sign.
    if (lead == std::string::npos) return;
    // Exponent of the first significant digit. "0.025" gives digits "0025", pointPos 1 and lead 2,
    // so e = 1 - 2 - 1 = -2.
    const int e = pointPos - static_cast<int>(lead) - 1 + exp;
    std::string sig = digits.substr(lead);
    while (!sig.empty() && sig.back() == '0') sig.pop_back();
    // Trailing zeros are already gone, so a 1 followed by thirty zeros still fits.
    if (static_cast<int>(sig.size()) > maxDigits) throw std::invalid_argument("too many digits: " + text);
    // Digits are ORed in, so the caller must pass zeroed bytes.
    for (int k = 0; k < static_cast<int>(sig.size()); ++k) {
        const int nib = k + 1; // nibble 0 is the carry position
        const int d = sig[k] - '0';
        if (nib % 2 == 0)
            bytes[nib / 2] |= static_cast<std::uint8_t>(d << 4);
        else
            bytes[nib / 2] |= static_cast<std::uint8_t>(d);
    }
    // The word is e + 1000, with 5000 more for a negative number: -2.5E-2 gives 5998. An e from
    // -999 to 999 keeps the two ranges apart.
    word = ToBcdWord(1000 + e + (neg ? 5000 : 0));
}

std::string Format(const std::uint8_t* bytes, int digitCount, std::uint16_t word, int byteCount)
{
    // Tested before the hex fallback below, which would otherwise take this non-zero class nibble
    // too.
    if ((bytes[0] & 0xF0) == 0x40) {
        bool rest = false;
        for (int i = 1; i < byteCount - 2; ++i) rest |= bytes[i] != 0;
        if (!rest && (bytes[0] & 0x0F) == 0 && (word == 0x1000 || word == 0x6000))
            return word == 0x1000 ? "OVF+" : "OVF-";
    }
    if ((bytes[0] & 0xF0) != 0) return "#" + BytesToHex(bytes, byteCount);
    // Zero needs a zero word as well; zero digits with word 0x1003 print as "0E3", so the odd form
    // stays visible.
    bool allZero = word == 0;
    for (int i = 0; i < byteCount - 2; ++i) allZero = allZero && bytes[i] == 0;
    if (allZero) return "0";
    std::string digits;
    for (int k = 1; k <= digitCount; ++k) {
        const int d = (k % 2 == 0) ? (bytes[k / 2] >> 4) : (bytes[k / 2] & 0x0F);
        // Nibbles above 9 print as A to F rather than passing for decimal digits.
        digits += static_cast<char>(d <= 9 ? '0' + d : 'A' + d - 10);
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    int v = FromBcdWord(word);
    const bool neg = v >= 5000;
    if (neg) v -= 5000;
    std::string s = neg ? "-" : "";
    s += digits.substr(0, 1);
    if (digits.size() > 1) s += "." + digits.substr(1);
    s += "E" + std::to_string(v - 1000);
    return s;
}

} // namespace

BcdExtended ExtFromText(const std::string& text)
{
    BcdExtended v{};
    if (text == "OVF+" || text == "OVF-") {
        v.b[0] = 0x40;
        SetExponentWord(v, text == "OVF+" ? 0x1000 : 0x6000);
        return v;
    }
    std::uint16_t w;
    Parse(text, 23, v.b, w);
    SetExponentWord(v, w);
    return v;
}

BcdUnpacked UnpackedFromText(const std::string& text)
{
    BcdUnpacked v{};
    std::uint16_t w;
    Parse(text, 15, v.b, w);
    SetExponentWord(v, w);
    return v;
}

std::string ExtToText(const BcdExtended& v)
{
    return Format(v.b, 23, ExponentWord(v), 14);
}

std::string UnpackedToText(const BcdUnpacked& v)
{
    // Nineteen digits are shown although the parser accepts fifteen: the four guard digits of a
    // result must be visible.
    return Format(v.b, 19, ExponentWord(v), 12);
}

std::string BytesToHex(const std::uint8_t* p, int n)
{
    static const char* hex = "0123456789ABCDEF";
    std::string s;
    for (int i = 0; i < n; ++i) {
        s += hex[p[i] >> 4];
        s += hex[p[i] & 0xF];
    }
    return s;
}

// A wrong length fails before anything is written; a bad character fails with the earlier bytes
// already stored.
bool HexToBytes(const std::string& hex, std::uint8_t* p, int n)
{
    if (static_cast<int>(hex.size()) != 2 * n) return false;
    for (int i = 0; i < n; ++i) {
        int v = 0;
        for (int j = 0; j < 2; ++j) {
            const char c = hex[2 * i + j];
            int d;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
            else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else return false;
            v = v * 16 + d;
        }
        p[i] = static_cast<std::uint8_t>(v);
    }
    return true;
}
