/*
 * Recalculation here runs through one routine that resets the error state before it starts; the
 * Auto Calc variant tests a set-up item that the scoped guard can override.
 */
#include "calcsys/apps/spreadsheet/SheetRecalc.h"

#include "calcsys/apps/spreadsheet/CellFormulas.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/KeyQueue.h"

bool AutoCalcOn() { return SetupGet(SETUP_AUTO_CALC) == 0; }

std::uint32_t RecalcSheetShowingError()
{
    NoteFirstError(0, 0);
    SheetMaskStates(SheetEvalSheetName(), 0);
    BreakEnable();
    const std::uint32_t error = RecalcSheet(0);
    if (error != 0)
        ShowErrorBox(static_cast<int>(error));
    return error;
}

std::uint32_t RecalcIfAutoCalc() { return AutoCalcOn() ? RecalcSheetShowingError() : 0; }

AutoCalcOverride::AutoCalcOverride(bool on) : saved_(SetupGet(SETUP_AUTO_CALC))
{
    // The item is inverted: on = true stores 0, the value AutoCalcOn tests for.
    SetupSet(SETUP_AUTO_CALC, on ? 0 : 1);
}

AutoCalcOverride::~AutoCalcOverride() { SetupSet(SETUP_AUTO_CALC, saved_); }
