/*
 * Puts the whole calculator state back to its start, main memory first and the shell's state last.
 */
#include "fuzz/support/CalculatorReset.h"

#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/ShellReset.h"

void ResetCalculatorSystem()
{
    McsInitialize();
    HandleHeapInit();
    SetupInitAll();
    AlphaClearAll();
    ShellResetAll();
}
