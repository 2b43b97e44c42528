// One text line blanked.
#include "calcsys/shell/TextLine.h"

#include "calcsys/shell/TextLines.h"

void ClearTextLine(int line)
{
    ClearTextLines(line, line);
}
