// Blanking whole lines of the text grid.
#include "calcsys/shell/TextLines.h"

#include "calcsys/shell/TextGrid.h"

namespace {
constexpr int kFirstLine = 1;
constexpr int kLastLine = 8;
} // namespace

void ClearTextLines(int first, int last)
{
    for (int line = first < kFirstLine ? kFirstLine : first; line <= last && line <= kLastLine; ++line) {
        LocateText(1, line);
        PrintTextWidth("", kTextColumns);
    }
}
