// The shared value and text routines of the statistics screens.
#include "calcsys/stat/StatSharedRoutines.h"

#include "calcsys/memory/TokenString.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/TextGrid.h"

#include <string>

namespace stat_shared_routines {

namespace {

// Orders two reals, prints text flush with the last screen column, and tests whether a character
// code may stand in a formula. The three routines are independent of one another and keep no state
// between calls.
constexpr int kLastColumn = 21;
constexpr unsigned int kFormulaTwoByteCode = 0x7F50;

// The symbol codes a formula may hold besides digits and letters.
constexpr unsigned char kFormulaSymbols[] = {15,  40,  41,  46,  129, 130, 131, 133, 134, 135,
                                             137, 139, 145, 146, 147, 149, 150, 153, 155, 165,
                                             168, 169, 181, 184, 185, 205, 206, 208};

} // namespace

} // namespace stat_shared_routines

int CompareRealValues(const oneside_bcd* a, const oneside_bcd* b)
{
    if (RealIsEqual(a, b) == 1) return 0;
    if (RealIsLess(a, b) == 1) return -1;
    return 1;
}

void PrintRightAligned(const char* text)
{
    using stat_shared_routines::kLastColumn;
    int cursor[4] = {};
    GetCursorState(cursor);
    const int count = TkStrCount(reinterpret_cast<const TokByte*>(text));
    // Five characters start at column 17 and end at 21; 21 or more start at column 1.
    const int start = count >= kLastColumn ? 1 : kLastColumn + 1 - count;
    // The cursor state counts from 0, LocateText from 1.
    const int column = cursor[0] + 1;
    int blanks = start - column;
    // A cursor already past the start is moved back; otherwise blanks fill the gap, 16 of them
    // from column 1 for five characters.
    if (blanks < 0) {
        LocateText(start, cursor[1] + 1);
        blanks = 0;
    }
    PrintText((std::string(static_cast<std::size_t>(blanks), ' ') + text).c_str());
}

int IsFormulaChar(unsigned int code)
{
    if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z')) return 1;
    // This code exceeds one byte, so the symbol table cannot hold it.
    if (code == stat_shared_routines::kFormulaTwoByteCode) return 1;
    for (unsigned char symbol : stat_shared_routines::kFormulaSymbols)
        if (code == symbol) return 1;
    return 0;
}
