// The cell text of list and matrix elements, and row numbers.
#include "calcsys/shell/ListCellText.h"

#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/NumberDisplay.h"
#include "calcsys/shell/NumberFields.h"
#include "calcsys/shell/TextGrid.h"

#include <cstdio>
#include <cstring>

namespace list_cell_text {
constexpr int kPolarComplexMode = 2;
}

void FormatListCell(const complex_bcd* value, char* out)
{
    char text[kNumberTextBufferSize] = {};
    if (SetupGet(SETUP_COMPLEX_MODE) == list_cell_text::kPolarComplexMode)
        FormatValue6Polar(value, text);
    else
        FormatValue6(value, text);
    if (std::strcmp(text, "ERROR") == 0)
        std::strcpy(text, " ERROR");
    // The fields keep to six characters; the cut only guards the caller's buffer.
    std::strncpy(out, text, kListCellTextBytes - 1);
    out[kListCellTextBytes - 1] = 0;
}

void DrawRowNumber(int x, int y, int n)
{
    char text[12];
    std::snprintf(text, sizeof text, "%3d", n);
    PrintMiniAt(x, y, text, 0);
}
