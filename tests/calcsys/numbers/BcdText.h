// Test helpers: decimal text <-> working forms.
#pragma once

#include <string>

#include "calcsys/numbers/kernels/BcdForms.h"

// Parses "[-]digits[.digits][E[-]digits]" into a normalised extended form
// (at most 23 significant digits; 0 gives all zero bytes). "OVF+" / "OVF-" give
// the overflow marks.
BcdExtended ExtFromText(const std::string& text);
BcdUnpacked UnpackedFromText(const std::string& text);

// "-d.ddddE-e" with trailing zeros dropped, "0", "OVF+", "OVF-", or the bytes
// in hexadecimal for any other form.
std::string ExtToText(const BcdExtended& v);
std::string UnpackedToText(const BcdUnpacked& v);

// Hex text of the bytes (two digits per byte, no separators) and back.
std::string BytesToHex(const std::uint8_t* p, int n);
bool HexToBytes(const std::string& hex, std::uint8_t* p, int n);
