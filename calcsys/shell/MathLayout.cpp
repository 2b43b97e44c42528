// Math layout.
#include "calcsys/shell/MathLayout.h"

void EmptyHook()
{
}
