// TestWindows: the window of every test and distribution graph kind
// (ComputeTestWindow) on a V-Window record of any cells, with the record's
// values (sigma and mu, or degrees of freedom) from the input, Stat Wind on or
// off, and for the ANOVA plot level lists and a means matrix of any sizes and
// cells; then the two-sided F test's other-tail bounds (FOtherTailBounds) on
// n1, n2 and p from the input. Each returns 0 or a calculator error number; a
// window that comes back passes the V-Window check, and a failed one leaves
// the record as it was.
#include <cstring>
#include <string>

#include "calcsys/graph/ZoomWindow.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/stat/DensityCallbacks.h"
#include "calcsys/stat/FCritical.h"
#include "calcsys/stat/StatTestAccess.h"
#include "calcsys/stat/TestGraphs.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"

namespace test_windows {

namespace {

constexpr int kSetupStatWind = 32;

// Raw bytes, a small whole number, or a normalised decimal number.
oneside_bcd FuzzCell(KesFuzzInput& in)
{
    oneside_bcd c;
    RealZero(&c);
    const int form = in.Byte() % 4;
    if (form == 0) {
        for (auto& b : c.b) b = in.Byte();
        return c;
    }
    if (form == 1) return *IntToValue(static_cast<std::int16_t>(in.Byte() % 80) - 4, &c);
    std::string text = in.Flag() ? "-" : "";
    for (int i = 0; i < 15; ++i) {
        text += static_cast<char>('0' + in.Byte() % 10);
        if (i == 0) text += '.';
    }
    text += "E" + std::to_string(static_cast<int>(in.Byte() % 199) - 99);
    return *TextToValue(text.c_str(), &c);
}

void AnovaData(KesFuzzInput& in)
{
    const int a = static_cast<int>(in.Below(6));
    const int b = static_cast<int>(in.Below(6));
    if (a > 0) StatListCreate(101, a);
    if (b > 0) StatListCreate(102, b);
    const int rows = static_cast<int>(in.Below(6));
    const int columns = static_cast<int>(in.Below(6));
    if (rows == 0 || columns == 0) return;
    if (StatMatCreate(0, rows, columns) != 0) return;
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= columns; ++j) {
            const oneside_bcd v = FuzzCell(in);
            StatMatSet(0, i, j, &v);
        }
}

bool IsErrorNumber(int rc) { return rc >= 0 && rc <= 46; }

} // namespace

} // namespace test_windows

KES_FUZZ_TARGET(TestWindows)
{
    using namespace test_windows;
    KesFuzzSession session;
    KesFuzzInput in(data, size);
    McsInitialize();
    SetupInitAll();
    HandleHeapInit();

    const int kind = 1 + static_cast<int>(in.Byte() % 13);
    SetupSet(kSetupStatWind, in.Flag() ? 1 : 0);
    oneside_bcd parameters[3] = {FuzzCell(in), FuzzCell(in), {}};
    if (kind == kTestGraphTwoSampleF || kind == kTestGraphFPd)
        PrepareFDensity(parameters);
    if (kind == kTestGraphAnovaMeans)
        AnovaData(in);
    TestCurveEntry curve{};
    FillTestCurveEntry(&curve, nullptr, nullptr, kind, parameters, kTestCurvePlain);
    GraphContext ctx{};
    ctx.table = &curve.entry;
    ViewWindow window{};
    for (auto* c = &window.xmin; c <= &window.halfXdot; ++c) *c = FuzzCell(in);
    const ViewWindow before = window;
    const int rc = ComputeTestWindow(&ctx, &window);
    KES_FUZZ_CHECK(IsErrorNumber(rc));
    if (rc != 0)
        KES_FUZZ_CHECK(std::memcmp(&window, &before, sizeof window) == 0);
    else if (std::memcmp(&window, &before, sizeof window) != 0)
        KES_FUZZ_CHECK(CheckViewWindow(&window) == 0);

    const oneside_bcd n1 = FuzzCell(in), n2 = FuzzCell(in), p = FuzzCell(in);
    oneside_bcd bounds[2]{};
    const int f = FOtherTailBounds(&n1, &n2, &p, bounds);
    KES_FUZZ_CHECK(f == 0 || f == 1 || f == 3);
    if (f == 0) KES_FUZZ_CHECK(RealIsLessEqual(&bounds[0], &bounds[1]) == 1);
    HandleHeapFreeAll();
    return 0;
}
