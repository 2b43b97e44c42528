// Test helpers: value cells from number texts and their bytes as hex.
#pragma once

#include <cstring>
#include <string>

#include "BcdText.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"

// A cell from a number or fraction text ("1.5E-3", "-1a3"); bytes 9-11 zero.
inline oneside_bcd Num(const char* text)
{
    oneside_bcd c;
    RealZero(&c);
    return *TextToValue(text, &c);
}

inline oneside_bcd ErrorCell(unsigned code)
{
    oneside_bcd c;
    RealZero(&c);
    return *MakeErrorValue(code, &c);
}

// A result cell whose bytes the operation must overwrite.
inline oneside_bcd Scratch()
{
    oneside_bcd c;
    std::memset(c.b, 0x5A, sizeof c.b);
    return c;
}

// Bytes 0-8 as hex; "ERR n" for an error value.
inline std::string Show(const oneside_bcd& c)
{
    if (ValueErrorCode(&c) != 0) return "ERR " + std::to_string(ValueErrorCode(&c));
    return BytesToHex(c.b, 9);
}

inline std::string Show(const char* text) { return Show(Num(text)); }
