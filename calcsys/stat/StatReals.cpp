// Noise-cleaned real operations of statistics, and the Break check switch.
#include "calcsys/stat/StatReals.h"

#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/KeyQueue.h"

// Runs a real operation into out and then cleans the result in the same cell, passing the
// operation's returned pointer on to RealCleanNoise. StatBreakEnable is separate from this
// arithmetic and picks how the Break check is switched on.
oneside_bcd* StatRealAdd(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* out)
{
    return RealCleanNoise(RealAddClean(a, b, out), out);
}

oneside_bcd* StatRealSub(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* out)
{
    return RealCleanNoise(RealSubtractClean(a, b, out), out);
}

oneside_bcd* StatRealMul(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* out)
{
    return RealCleanNoise(RealMultiply(a, b, out), out);
}

oneside_bcd* StatRealLn(const oneside_bcd* x, oneside_bcd* out) { return RealCleanNoise(RealLn(x, out), out); }

oneside_bcd* StatRealExp(const oneside_bcd* x, oneside_bcd* out) { return RealCleanNoise(RealExp(x, out), out); }

oneside_bcd* StatRealPow(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* out)
{
    return RealCleanNoise(RealPower(a, b, out), out);
}

oneside_bcd* StatRealSin(const oneside_bcd* x, oneside_bcd* out)
{
    // The angle unit is read from the set-up on every call, so a changed setting affects the next
    // sine without further action.
    return RealCleanNoise(RealSin(x, out, SetupGetByte(SETUP_ANGLE)), out);
}

oneside_bcd* StatRealSqrt(const oneside_bcd* x, oneside_bcd* out) { return RealCleanNoise(RealSqrt(x, out), out); }

void StatBreakEnable()
{
    // The folder is tested at each call, so the choice follows the application current at that
    // moment.
    if (IsCurrentFolder("@SSHEET") != 0)
        BreakEnableForce();
    else
        BreakEnable();
}
