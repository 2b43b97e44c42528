// One text line blanked.
#include "calcsys/graph/TextLine.h"

#include "calcsys/apps/TextLines.h"

void ClearTextLine(int line)
{
    ClearTextLines(line, line);
}
