// The cell and range texts typed into the statistics setting screens and the
// spreadsheet: any bytes, the first choosing the mode (1 cell, 2 range, 3
// range or "1"), the rest the text. A valid text gives cells inside A-Z and
// 1-999 (or both cells 0 for "1" in mode 3), its shown text reads back to the
// same cells, and an invalid text leaves the cells alone.
#include <cstring>
#include <string>

#include "calcsys/stat/apps/CellRangeText.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzTarget.h"

namespace cell_ranges {

namespace {

bool Inside(const CellRef& c) { return c.column >= 1 && c.column <= 26 && c.row >= 1 && c.row <= 999; }

bool Same(const CellRef& a, const CellRef& b) { return a.column == b.column && a.row == b.row; }

} // namespace

KES_FUZZ_TARGET(CellRanges)
{
    if (size == 0)
        return 0;
    const int mode = data[0] % 4; // 0 is no mode: nothing is valid
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    text = text.c_str(); // up to the first NUL, as the screens hand it over
    const CellRef mark{-7, -7};
    CellRef first = mark;
    CellRef last = mark;
    const int valid = ParseCellRangeText(mode, &first, &last, text.c_str());
    KES_FUZZ_CHECK(valid == 0 || valid == 1);
    if (valid == 0) {
        KES_FUZZ_CHECK(Same(first, mark) && Same(last, mark));
        return 0;
    }
    KES_FUZZ_CHECK(mode >= 1 && text.size() <= static_cast<std::size_t>(kCellRangeTextMax));
    char shown[kCellRangeTextMax + 1];
    if (mode == kCellTextCell) {
        KES_FUZZ_CHECK(Inside(first) && Same(last, mark));
        KES_FUZZ_CHECK(CellRefToText(&first, shown) == 1);
        CellRef again = mark;
        KES_FUZZ_CHECK(ParseCellRangeText(mode, &again, &last, shown) == 1 && Same(again, first));
        return 0;
    }
    if (first.column == 0) {
        KES_FUZZ_CHECK(mode == kCellTextRangeOrOne && text == "1");
        KES_FUZZ_CHECK(first.row == 0 && last.column == 0 && last.row == 0);
        KES_FUZZ_CHECK(CellRangeToText(&first, &last, shown) == 1 && std::strcmp(shown, "1") == 0);
        return 0;
    }
    KES_FUZZ_CHECK(Inside(first) && Inside(last));
    KES_FUZZ_CHECK(CellRangeToText(&first, &last, shown) == 0);
    CellRef a = mark;
    CellRef b = mark;
    KES_FUZZ_CHECK(ParseCellRangeText(mode, &a, &b, shown) == 1 && Same(a, first) && Same(b, last));
    return 0;
}

} // namespace cell_ranges
