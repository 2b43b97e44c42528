// The display-figure screen's result text: decimal digit strings turned
// into hexadecimal by subtracting powers of 16, the two's complement of a
// negative value, padding to the figures and the digit groups.
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/FigureScreen.h"

#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/NumberDisplay.h"
#include "calcsys/shell/TextGrid.h"

#include <vector>

namespace figure_result {
namespace {
// At exponent 14 the integer part takes 15 mantissa digits, so SplitDigits needs a mantissa of at
// least that length: substr throws when its start lies past the end.
constexpr int kLowestExponent = -13;
constexpr int kHighestExponent = 14;
// These codes lie below '0' in character order, so hexadecimal text does not sort by value.
// DecStringCompare therefore suits decimal strings only.
constexpr char kHexDigitA = 0x1A;
constexpr int kResultLine = 3;
constexpr int kLastColumn = 21;

char HexDigit(int value) { return value < 10 ? char('0' + value) : char(kHexDigitA + value - 10); }
int HexValue(char digit) { return digit >= '0' && digit <= '9' ? digit - '0' : digit - kHexDigitA + 10; }

// Keeps the last digit when all are zero: "000" finds no other digit and loses two characters,
// leaving "0". An empty string stays empty.
void StripLeadingZeros(std::string* number)
{
    const std::size_t first = number->find_first_not_of('0');
    number->erase(0, first == std::string::npos ? number->size() - 1 : first);
}

// The value's digits before and after the point, and its sign.
struct ValueDigits {
    std::string integer;
    std::string fraction;
    bool negative;
};

// 0, or the error number of a value out of the screen's range.
int SplitDigits(const complex_bcd* value, ValueDigits* out)
{
    complex_bcd decimal = *value;
    MakeDecimalForDisplay(&decimal);
    DecomposedNumber number{};
    if (DecomposeValue(&number, &decimal.re) != 0)
        return kErrMath;
    if (number.exponent < kLowestExponent)
        return kErrMath;
    if (number.exponent > kHighestExponent)
        return kErrOverflow;
    std::string mantissa;
    for (std::uint8_t d : number.digits)
        mantissa += char('0' + d);
    if (number.exponent >= 0) {
        out->integer = mantissa.substr(0, std::size_t(number.exponent) + 1);
        out->fraction = mantissa.substr(std::size_t(number.exponent) + 1);
    } else {
        // One character filled rather than a literal copied: GCC 12 at -O3 misreads the copy of
        // a literal into a string that may have held anything as an overlapping one (-Wrestrict).
        out->integer.assign(1, '0');
        // Exponent -1 needs no zero after the point and -2 needs one, so 0.05 gives the fraction
        // "05".
        out->fraction = std::string(std::size_t(-number.exponent - 1), '0') + mantissa;
    }
    // An all-zero fraction becomes empty here, which FigureResultText relies on to recognise zero
    // and to leave out the point.
    const std::size_t last = out->fraction.find_last_not_of('0');
    out->fraction.erase(last == std::string::npos ? 0 : last + 1);
    out->negative = number.sign < 0;
    return 0;
}

// A blank after every `space` digits counted from the right.
std::string Grouped(const std::string& digits, int space)
{
    std::string text;
    const int n = int(digits.size());
    for (int k = 0; k < n; ++k) {
        // The count runs from the right end: five digits with space 3 get their blank at k = 2,
        // giving "12 345". A space of 0 would divide by zero, so HexText calls this only for a
        // positive one.
        if (k > 0 && (n - k) % space == 0)
            text += ' ';
        text += digits[std::size_t(k)];
    }
    return text;
}

// Uses the integer digits alone. Padding comes before the complement, because the complement works
// on the text's own length: -1 with 4 figures goes from 0001 to FFFF.
int HexText(const ValueDigits& digits, const FigureState& state, std::string* text)
{
    std::string hex;
    DecimalToHex(digits.integer.c_str(), &hex);
    if (state.figures > 0) {
        // This test must precede the padding, whose unsigned subtraction would wrap round for a
        // text longer than the figures.
        if (int(hex.size()) > state.figures)
            return kErrOverflow;
        hex.insert(0, std::size_t(state.figures) - hex.size(), '0');
    } else {
        // The extra leading zero leaves room for the sign in automatic width: 255 shows as 0FF and
        // -255 as F01.
        hex.insert(0, 1, '0');
    }
    if (digits.negative)
        HexComplement(&hex);
    *text = state.space > 0 ? Grouped(hex, state.space) : hex;
    return 0;
}

} // namespace
} // namespace figure_result

// With leading zeros gone, the longer number is the larger, and for equal lengths character order
// is numeric order. Without stripping, "0100" and "99" would still differ by length, but "099"
// would rank above "99".
int DecStringCompare(const std::string& a, const std::string& b)
{
    std::string x = a;
    std::string y = b;
    figure_result::StripLeadingZeros(&x);
    figure_result::StripLeadingZeros(&y);
    if (x.size() != y.size())
        return x.size() < y.size() ? -1 : 1;
    const int order = x.compare(y);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

// Multiplies from the right with a decimal carry that stays at 15 or less. For "16", 6 gives 96,
// so 6 with carry 9; 1 gives 25, so 5 with carry 2; the result is "256".
void DecStringTimes16(std::string* number)
{
    int carry = 0;
    for (auto it = number->rbegin(); it != number->rend(); ++it) {
        const int product = (*it - '0') * 16 + carry;
        *it = char('0' + product % 10);
        carry = product / 10;
    }
    // The carry left over can have two digits: "9" becomes 4 with carry 14, and 4 and then 1 go in
    // front for "144".
    for (; carry > 0; carry /= 10)
        number->insert(number->begin(), char('0' + carry % 10));
}

// Digits missing from the shorter b count as zero. "100" minus "1" borrows twice, leaves "099" and
// is stripped to "99". A borrow left after the first digit is dropped, hence the rule that a is
// not below b.
void DecStringSubtract(std::string* a, const std::string& b)
{
    int borrow = 0;
    auto bit = b.rbegin();
    for (auto it = a->rbegin(); it != a->rend(); ++it) {
        int d = (*it - '0') - borrow - (bit != b.rend() ? *bit++ - '0' : 0);
        borrow = d < 0 ? 1 : 0;
        *it = char('0' + d + 10 * borrow);
    }
    figure_result::StripLeadingZeros(a);
}

// Collects the powers of 16 up to the number, then counts how often each can be taken away,
// highest first. 300 holds 256 once, 16 twice and 1 twelve times, giving 12C. As the next higher
// power exceeds the rest, a count stays at 15 or less. The power 1 is there from the start, so
// zero still gets one digit.
void DecimalToHex(const char* decimal, std::string* hex)
{
    std::string rest = decimal;
    figure_result::StripLeadingZeros(&rest);
    std::vector<std::string> powers{"1"};
    for (;;) {
        std::string next = powers.back();
        DecStringTimes16(&next);
        if (DecStringCompare(next, rest) > 0)
            break;
        powers.push_back(next);
    }
    hex->clear();
    for (auto power = powers.rbegin(); power != powers.rend(); ++power) {
        int digit = 0;
        for (; DecStringCompare(rest, *power) >= 0; ++digit)
            DecStringSubtract(&rest, *power);
        *hex += figure_result::HexDigit(digit);
    }
}

// Inverts each digit, then adds one from the right. For all zeros the carry runs out at the left
// end and is dropped, so the text stays zero.
void HexComplement(std::string* digits)
{
    for (char& d : *digits)
        d = figure_result::HexDigit(15 - figure_result::HexValue(d));
    for (auto it = digits->rbegin(); it != digits->rend(); ++it) {
        const int sum = figure_result::HexValue(*it) + 1;
        *it = figure_result::HexDigit(sum % 16);
        if (sum < 16)
            break;
    }
}

int FigureResultText(const complex_bcd* value, const FigureState& state, std::string* text)
{
    figure_result::ValueDigits digits{};
    if (const int error = figure_result::SplitDigits(value, &digits))
        return error;
    // Zero leaves before the view is chosen, so it is a plain "0" without padding, grouping or
    // sign in either view.
    if (digits.integer == "0" && digits.fraction.empty()) {
        text->assign(1, '0'); // as in SplitDigits
        return 0;
    }
    if (state.viewRadix == 1)
        return figure_result::HexText(digits, state, text);
    // The decimal view (also under the banners that cannot be chosen).
    *text = (digits.negative ? "-" : "") + digits.integer + (digits.fraction.empty() ? "" : "." + digits.fraction);
    return 0;
}

int FigureResultDraw(const complex_bcd* value, const FigureState& state)
{
    std::string text;
    if (const int error = FigureResultText(value, state, &text)) {
        ShowErrorBox(error);
        return error;
    }
    LocateText(1, figure_result::kResultLine);
    PrintTextWidth("", figure_result::kLastColumn);
    // A 5-character text starts in column 17 and ends in column 21; one of 21 characters or more
    // starts in column 1.
    const int column = int(text.size()) < figure_result::kLastColumn ? figure_result::kLastColumn + 1 - int(text.size()) : 1;
    LocateText(column, figure_result::kResultLine);
    PrintTextWidth(text.c_str(), figure_result::kLastColumn);
    return 0;
}
