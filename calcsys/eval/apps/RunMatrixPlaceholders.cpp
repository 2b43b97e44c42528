/*
 * Answers a screen call with one setup write and returns.
 */
#include "calcsys/eval/apps/RunMatrixPlaceholders.h"

#include "calcsys/memory/SetupArea.h"

void MathScreenPlaceholder()
{
    SetupSet(SETUP_INPUT_MODE, 1);
}
