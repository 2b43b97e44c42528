// Pieces shared by the number display files (not for other callers).
//
// A bounded writer of number text: it never writes more than the number-text
// capacity and keeps the text zero-terminated after every character, so that
// a caller's buffer of kNumberTextBufferSize bytes is never overrun.
#pragma once

#include "calcsys/shell/NumberDisplay.h"

class NumberTextSink {
public:
    explicit NumberTextSink(char* out) : out_(out) { out_[0] = '\0'; }

    void Put(unsigned char c)
    {
        if (length_ >= kNumberTextCapacity) return;
        out_[length_++] = static_cast<char>(c);
        out_[length_] = '\0';
    }
    void Put(const char* text)
    {
        while (*text != '\0') Put(static_cast<unsigned char>(*text++));
    }
    void PutTwoByte(unsigned code)
    {
        Put(static_cast<unsigned char>(code >> 8));
        Put(static_cast<unsigned char>(code & 0xFF));
    }
    int Length() const { return length_; }

private:
    char* out_;
    int length_ = 0;
};


// Steps 6 to 9 of the main entry (rounding, shown exponents, part texts and
// join) on a value already prepared; polar when the value holds (r, theta).
// In polar form Fix and Sci show a zero angle only when the value shown was
// complex (`complexSource`): a real value's zero angle ends its text.
void FormatPreparedValue(const complex_bcd* value, char* out, bool polar, bool complexSource = true);
// A fraction record with an integer part (two separators).
bool IsMixedFraction(const DecomposedNumber& d);
// The text for a value that cannot be shown.
inline constexpr char kErrorText[] = "ERROR";
// Steps 4 to 9 of the main entry: Eng's decimal parts, the polar choice by
// the options and Complex Mode, then FormatPreparedValue.
void FormatFromOptions(const complex_bcd* value, char* out, int options);
// The base-n text (radix from the options 1 to 4 or from Mode) and the
// sexagesimal text.
void FormatBaseN(const complex_bcd* value, char* out, int options);
void FormatSexagesimalText(const complex_bcd* value, char* out);
