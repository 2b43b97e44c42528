// The finance models' text of a result cell, as their vector files hold it.
#pragma once

#include "calcsys/numbers/ValueCell.h"

#include <string>

namespace finance_cell_text {

// "E<code>" for an error value, else bytes 0-8 in hex. The bytes the text leaves out are zero in
// every cell the models write (bytes 2-11 of an error value, 9-11 of a number); a cell with any of
// them set is shown by all twelve bytes, so it matches no text of the models.
inline std::string CellText(const oneside_bcd& v)
{
    static const char* digits = "0123456789ABCDEF";
    const auto hex = [&v](int n) {
        std::string s;
        for (int k = 0; k < n; ++k) {
            s.push_back(digits[v.b[k] >> 4]);
            s.push_back(digits[v.b[k] & 0x0F]);
        }
        return s;
    };
    const bool error = ValueErrorCode(&v) != 0;
    for (int k = error ? 2 : 9; k < 12; ++k)
        if (v.b[k] != 0) return hex(12);
    return error ? "E" + std::to_string(ValueErrorCode(&v)) : hex(9);
}

} // namespace finance_cell_text
