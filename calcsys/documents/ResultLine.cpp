// The result line of a calculation document.
#include "calcsys/documents/ResultLine.h"

#include <cstring>

void FormatResultLine(const complex_bcd* value, char* out)
{
    FormatValue(value, out, FORMAT_NORMAL);
    const std::size_t n = std::strlen(out);
    out[n] = 0x0D;
    out[n + 1] = 0;
}
