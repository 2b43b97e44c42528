// What every sheet command that changes cells does afterwards, and the
// temporary Auto Calc switch of RECAL, the cell editor and FILL.
#pragma once

#include <cstdint>

// Clears the first error and every cell state, enables Break, recalculates
// the current sheet and shows the error box for a non-zero first error,
// which it returns.
std::uint32_t RecalcSheetShowingError();
// The same, only when Auto Calc is On; 0 otherwise.
std::uint32_t RecalcIfAutoCalc();
// True when Auto Calc (set-up item 78) is On.
bool AutoCalcOn();

// Sets Auto Calc for the guard's lifetime and puts the previous setting back
// on every way out: a return, an error box that unwinds, a task switch.
class AutoCalcOverride {
public:
    explicit AutoCalcOverride(bool on);
    ~AutoCalcOverride();
    AutoCalcOverride(const AutoCalcOverride&) = delete;
    AutoCalcOverride& operator=(const AutoCalcOverride&) = delete;

private:
    int saved_;
};
