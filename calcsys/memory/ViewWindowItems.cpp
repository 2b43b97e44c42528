#include "calcsys/memory/ViewWindowItems.h"

#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/TokenString.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealCellOps.h"
#include "calcsys/numbers/RealOps.h"

#include <cstring>

namespace view_window_items {
namespace {

const char kVWin[] = "VWIN";
const char kVWinR[] = "VWINR";
const char kPrevWin[] = "PREVWIN";
const char kOrigVWin[] = "ORIGVWIN";
const char kFactor[] = "FACTOR";
const char kBoxZoom[] = "BOXZOOM";
const char kPlot[] = "PLOT";
const char kScreen[] = "SCREEN";

enum Field : int { kXmin, kXmax, kXscale, kXdot, kYmin, kYmax, kYscale, kTmin, kTmax, kTpitch, kHalfXdot };

oneside_bcd* FieldOf(ViewWindow* w, int i) { return reinterpret_cast<oneside_bcd*>(w) + i; }

oneside_bcd Text(const char* text)
{
    oneside_bcd cell{};
    return *TextToValue(text, &cell);
}

oneside_bcd Int(int n)
{
    oneside_bcd cell{};
    return *IntToValue(std::int16_t(n), &cell);
}

// Reads an item of the kind into the record of size bytes: 0, or 4 when it
// is missing or too small.
int ReadRecord(int kind, const char* name, void* out, std::uint32_t size)
{
    std::uint8_t* data = nullptr;
    std::uint32_t have = 0;
    if (McsPointerByKind(kind, name, &have, &data) != MCS_OK || have < size)
        return kVWinMissing;
    std::memcpy(out, data, size);
    return MCS_OK;
}

// Writes the record into the item, creating it when missing; 4 when it
// cannot be created, else the write's folded code.
int WriteRecord(int kind, const char* name, const void* record, std::uint32_t size)
{
    std::uint32_t have = 0;
    if (McsSelectByKind(kind, name, &have) != MCS_OK) {
        if (McsCreateByKind(kind, name, size, record) != MCS_OK)
            return kVWinMissing;
        return MCS_OK;
    }
    const int rc = McsWriteByKind(kind, name, size, record, 0);
    return rc == MCS_WRITE_TO_END || rc == MCS_WRITE_GREW ? MCS_OK : rc;
}

bool Exists(int kind, const char* name)
{
    std::uint32_t size = 0;
    return McsSelectByKind(kind, name, &size) == MCS_OK;
}

// The half turn in the angle unit.
oneside_bcd HalfTurn()
{
    oneside_bcd h{};
    switch (SetupAngleUnit()) {
    case 0:
        return Int(180);
    case 2:
        return Int(200);
    default:
        return *RealPi(&h);
    }
}

void StandardTRange(ViewWindow* w)
{
    switch (SetupAngleUnit()) {
    case 0:
        w->tmin = Int(0);
        w->tmax = Int(360);
        w->tpitch = Text("3.6");
        break;
    case 2:
        w->tmin = Int(0);
        w->tmax = Int(400);
        w->tpitch = Int(4);
        break;
    default:
        w->tmin = Int(0);
        w->tmax = Text("6.28318530717960");
        w->tpitch = Text("0.0628318530717960");
        break;
    }
}

using real_cell::Clean;

oneside_bcd DivClean(const oneside_bcd& a, int n)
{
    const oneside_bcd d = Int(n);
    oneside_bcd q{};
    DecDivide(&a, &d, &q);
    return Clean(q);
}

// The dot fields from the x range.
void SetDots(ViewWindow* w)
{
    oneside_bcd width{};
    DecSubtract(&w->xmax, &w->xmin, &width);
    width = Clean(width);
    w->xdot = DivClean(width, 126);
    w->halfXdot = DivClean(width, 62);
}

// How a preset sets the T range.
enum class TRange { None, Plain, HalfTurns };

struct Preset {
    int code;
    const char* x[3]; // Xmin, Xmax, Xscale
    const char* y[3]; // Ymin, Ymax, Yscale
    TRange t;
    const char* t1;    // Plain: Tmin; HalfTurns: the multiple of H for Tmax
    const char* t2;    // Plain: Tmax; HalfTurns: "0" from 0, "-" from -Tmax
    int steps;
};

const Preset kPresets[] = {
    {304, {"-6.3", "6.3", "1"}, {"-3.1", "3.1", "1"}, TRange::None, nullptr, nullptr, 0},
    {310, {"-6.3", "6.3", "2"}, {"-10", "10", "5"}, TRange::None, nullptr, nullptr, 0},
    {311, {"-4.2", "4.2", "1"}, {"-1", "5", "1"}, TRange::None, nullptr, nullptr, 0},
    {312, {"-3.15", "3.15", "1"}, {"-1.6", "1.6", "0.5"}, TRange::None, nullptr, nullptr, 0},
    {313, {"-6.3", "6.3", "2"}, {"-3.5", "3.5", "1"}, TRange::None, nullptr, nullptr, 0},
    {314, {"-1", "11.6", "2"}, {"-2", "3.5", "1"}, TRange::None, nullptr, nullptr, 0},
    {315, {"-2.1", "2.1", "0.5"}, {"-2", "2", "0.5"}, TRange::None, nullptr, nullptr, 0},
    {316, {"-1", "11.6", "2"}, {"-1", "1.48", "0.5"}, TRange::None, nullptr, nullptr, 0},
    {317, {"-2.1", "2.1", "1"}, {"-1.2", "8.1", "2"}, TRange::None, nullptr, nullptr, 0},
    {318, {"-1.26", "1.26", "0.5"}, {"-1.2", "8.1", "2"}, TRange::None, nullptr, nullptr, 0},
    {319, {"-12.6", "12.6", "2"}, {"-5", "40", "5"}, TRange::None, nullptr, nullptr, 0},
    {320, {"-6.3", "6.3", "2"}, {"-4", "4", "2"}, TRange::None, nullptr, nullptr, 0},
    {321, {"-1", "11.6", "2"}, {"-1.5", "3", "1"}, TRange::None, nullptr, nullptr, 0},
    {322, {"-1", "11.6", "2"}, {"-1.5", "4", "1"}, TRange::None, nullptr, nullptr, 0},
    {323, {"-11.6", "11.6", "2"}, {"-3", "3", "1"}, TRange::None, nullptr, nullptr, 0},
    {324, {"-1.1", "1.1", "0.5"}, {"-0.2", "1.094", "0.5"}, TRange::HalfTurns, "1", "0", 100},
    {325, {"-0.57", "1.57", "0.5"}, {"-0.7", "0.559", "0.5"}, TRange::HalfTurns, "1", "0", 100},
    {326, {"-3", "3", "1"}, {"-3", "3", "1"}, TRange::HalfTurns, "1", "-", 100},
    {327, {"-1", "1", "0.5"}, {"-0.5", "1.322", "0.5"}, TRange::Plain, "-1", "1", 100},
    {328, {"-1.5", "3.5", "1"}, {"-3.2", "1", "0.5"}, TRange::Plain, "-1", "1", 100},
    {329, {"-2.72", "2.72", "0.5"}, {"-2", "1.2", "0.5"}, TRange::HalfTurns, "2", "-", 100},
    {330, {"-13", "13", "5"}, {"-3", "5", "1"}, TRange::Plain, "-3.4", "3.4", 100},
    {331, {"-16", "4.2", "5"}, {"-7", "5", "1"}, TRange::Plain, "-3.6", "3.6", 100},
    {332, {"-2.04", "2.04", "0.5"}, {"-1.4", "1", "1"}, TRange::HalfTurns, "1.5", "-", 100},
    {333, {"-4.08", "4.08", "1"}, {"-3", "1.08", "1"}, TRange::Plain, "-7", "7", 100},
    {334, {"-5.27", "5.27", "1"}, {"-3.1", "3.1", "1"}, TRange::HalfTurns, "3", "0", 100},
    {335, {"-2.12", "2.12", "1"}, {"-0.5", "2", "0.5"}, TRange::Plain, "-1", "1", 100},
    {336, {"-2.04", "2.04", "0.5"}, {"-1.3", "1.1", "0.5"}, TRange::HalfTurns, "3.5", "0", 200},
    {337, {"-5", "5", "1"}, {"-1.8", "6.7", "1"}, TRange::Plain, "-2", "2", 100},
    {338, {"-10", "10", "5"}, {"-10", "50", "10"}, TRange::Plain, "-2", "1.7", 100},
    {339, {"-13", "7.1", "5"}, {"-34", "26", "10"}, TRange::Plain, "-5", "5", 100},
    {340, {"-1.1", "1.1", "0.2"}, {"-0.45", "0.85", "0.2"}, TRange::HalfTurns, "4", "-", 100},
    {341, {"-4.6", "4.6", "1"}, {"-3.2", "2.2", "1"}, TRange::HalfTurns, "3.5", "0", 200},
    {342, {"-5.27", "5.27", "1"}, {"-3.1", "3.1", "1"}, TRange::HalfTurns, "3", "0", 100},
    {343, {"-4.08", "4.08", "1"}, {"-2.6", "2.2", "1"}, TRange::HalfTurns, "3", "-", 100},
    {344, {"-10", "10", "1"}, {"-10", "10", "1"}, TRange::None, nullptr, nullptr, 0},
    {363, {"-3.2", "3.2", "1"}, {"-0.1", "0.45", "0.1"}, TRange::None, nullptr, nullptr, 0},
};

// Presets 305 to 309: [code - 305][angle unit] Xmin, Xmax, Xscale, Ymin, Ymax, Yscale.
const char* const kAnglePresets[5][3][6] = {
    {{"-540", "540", "90", "-1.6", "1.6", "0.5"},
     {"-9.4247779607694", "9.4247779607694", "1.5707963267949", "-1.6", "1.6", "0.5"},
     {"-600", "600", "100", "-1.6", "1.6", "0.5"}},
    {{"-270", "450", "90", "-6", "6", "2"},
     {"-4.7123889803847", "7.8539816339745", "1.5707963267949", "-6", "6", "2"},
     {"-300", "500", "100", "-6", "6", "2"}},
    {{"-1.26", "1.26", "0.5", "-90", "90", "45"},
     {"-1.26", "1.26", "0.5", "-1.5707963267949", "1.5707963267949", "0.78539816339745"},
     {"-1.26", "1.26", "0.5", "-100", "100", "50"}},
    {{"-1.26", "1.26", "0.5", "-20", "180", "45"},
     {"-1.26", "1.26", "0.5", "-0.349065850398866", "3.1415926535898", "0.78539816339745"},
     {"-1.26", "1.26", "0.5", "-2.22222222222222", "200", "50"}},
    {{"-6.3", "6.3", "2", "-90", "90", "45"},
     {"-6.3", "6.3", "2", "-1.5707963267949", "1.5707963267949", "0.78539816339745"},
     {"-6.3", "6.3", "2", "-100", "100", "50"}},
};

int PutField(const oneside_bcd* value, int field, const char* item)
{
    const int rc = McsWriteByKind(MCS_KIND_LIST, item, sizeof *value, value, std::uint32_t(field) * 12);
    return rc == MCS_WRITE_TO_END || rc == MCS_WRITE_GREW ? MCS_OK : rc;
}

// The item's record, made with the INIT preset first when it is missing.
int EnsureWindow(const char* item, int flag, ViewWindow* window)
{
    if (ReadRecord(MCS_KIND_LIST, item, window, sizeof *window) == MCS_OK)
        return MCS_OK;
    if (VWinSetInit(flag) != MCS_OK)
        return kVWinMissing;
    return ReadRecord(MCS_KIND_LIST, item, window, sizeof *window);
}

bool InLimits(const oneside_bcd& v) { return VWinCheckLimit(&v) == 0; }

} // namespace
} // namespace view_window_items

int VWinGet(ViewWindow* window) { return view_window_items::ReadRecord(MCS_KIND_LIST, view_window_items::kVWin, window, sizeof *window); }
int VWinRGet(ViewWindow* window) { return view_window_items::ReadRecord(MCS_KIND_LIST, view_window_items::kVWinR, window, sizeof *window); }
int VWinSet(const ViewWindow* window) { return view_window_items::WriteRecord(MCS_KIND_LIST, view_window_items::kVWin, window, sizeof *window); }
int VWinRSet(const ViewWindow* window) { return view_window_items::WriteRecord(MCS_KIND_LIST, view_window_items::kVWinR, window, sizeof *window); }
int VWinDelete() { return McsDeleteByKind(MCS_KIND_LIST, view_window_items::kVWin); }
int VWinRDelete() { return McsDeleteByKind(MCS_KIND_LIST, view_window_items::kVWinR); }

char* VMemItemName(int n, char* buffer)
{
    char digits[12];
    std::strcpy(buffer, "VMEM");
    std::strcat(buffer, IntToDecimal(n, digits));
    return buffer;
}

int VMemStore(int n, const ViewWindow* window)
{
    char name[20];
    return view_window_items::WriteRecord(MCS_KIND_LIST, VMemItemName(n, name), window, sizeof *window) == MCS_OK ? int(MCS_OK)
                                                                                               : kVWinMissing;
}

int VMemRecall(int n, ViewWindow* window)
{
    char name[20];
    return view_window_items::ReadRecord(MCS_KIND_LIST, VMemItemName(n, name), window, sizeof *window);
}

void VWinFromPreset(ViewWindow* w, int code)
{
    const char* const* x = nullptr;
    const char* const* y = nullptr;
    const view_window_items::Preset* preset = nullptr;
    if (code >= 305 && code <= 309) {
        const int unit = SetupAngleUnit() == 0 ? 0 : SetupAngleUnit() == 2 ? 2 : 1;
        x = view_window_items::kAnglePresets[code - 305][unit];
        y = x + 3;
    } else {
        for (const view_window_items::Preset& p : view_window_items::kPresets)
            if (p.code == code)
                preset = &p;
        if (preset == nullptr)
            return;
        x = preset->x;
        y = preset->y;
    }
    w->xmin = view_window_items::Text(x[0]);
    w->xmax = view_window_items::Text(x[1]);
    w->xscale = view_window_items::Text(x[2]);
    w->ymin = view_window_items::Text(y[0]);
    w->ymax = view_window_items::Text(y[1]);
    w->yscale = view_window_items::Text(y[2]);
    if (preset != nullptr && preset->t != view_window_items::TRange::None) {
        if (preset->t == view_window_items::TRange::Plain) {
            w->tmin = view_window_items::Text(preset->t1);
            w->tmax = view_window_items::Text(preset->t2);
        } else {
            // Computed into zeroed cells and stored whole: the operations write the value's
            // nine bytes only, and the record's cells carry zeros in bytes 9-11.
            const oneside_bcd h = view_window_items::HalfTurn();
            const oneside_bcd k = view_window_items::Text(preset->t1);
            oneside_bcd tmax{};
            DecMultiply(&h, &k, &tmax);
            w->tmax = tmax;
            if (preset->t2[0] == '-') {
                oneside_bcd tmin{};
                RealNegate(&tmax, &tmin);
                w->tmin = tmin;
            } else {
                w->tmin = view_window_items::Int(0);
            }
        }
        oneside_bcd span{};
        DecSubtract(&w->tmax, &w->tmin, &span);
        const oneside_bcd steps = view_window_items::Int(preset->steps);
        oneside_bcd pitch{};
        DecDivide(&span, &steps, &pitch);
        w->tpitch = pitch;
    }
    view_window_items::SetDots(w);
}

int VWinStoreWithTRange(ViewWindow* window, int flag)
{
    view_window_items::StandardTRange(window);
    const int rc = flag ? VWinSet(window) : VWinRSet(window);
    if (rc == MCS_OK)
        PrevWinDelete();
    return rc;
}

namespace view_window_items {
namespace {
int SetPreset(int code, int flag)
{
    ViewWindow w{};
    VWinFromPreset(&w, code);
    return VWinStoreWithTRange(&w, flag);
}
} // namespace
} // namespace view_window_items

int VWinSetInit(int flag) { return view_window_items::SetPreset(kVWinPresetInit, flag); }
int VWinSetTrig(int flag) { return view_window_items::SetPreset(kVWinPresetTrig, flag); }
int VWinSetStandard(int flag) { return view_window_items::SetPreset(kVWinPresetStandard, flag); }

int VWinGetField(oneside_bcd* value, int field) { return VWinItemGetField(value, field, view_window_items::kVWin, 1); }
int VWinRGetField(oneside_bcd* value, int field) { return VWinItemGetField(value, field, view_window_items::kVWinR, 0); }

int VWinItemGetField(oneside_bcd* value, int field, const char* item, int flag)
{
    if (field < 0 || field >= kViewWindowFields)
        return kVWinRefused;
    ViewWindow w{};
    if (view_window_items::EnsureWindow(item, flag, &w) != MCS_OK)
        return kVWinMissing;
    *value = *view_window_items::FieldOf(&w, field);
    return MCS_OK;
}

int VWinItemPutField(const oneside_bcd* value, int field, const char* item, int flag)
{
    if (field < 0 || field >= kViewWindowFields)
        return kVWinRefused;
    ViewWindow w{};
    if (view_window_items::EnsureWindow(item, flag, &w) != MCS_OK)
        return kVWinMissing;
    return view_window_items::PutField(value, field, item);
}

int VWinSetField(oneside_bcd* value, int field) { return VWinItemSetField(value, field, view_window_items::kVWin, 1); }
int VWinRSetField(oneside_bcd* value, int field) { return VWinItemSetField(value, field, view_window_items::kVWinR, 0); }

int VWinItemSetField(oneside_bcd* v, int i, const char* item, int flag)
{
    if (i < 0 || i >= kViewWindowFields || VWinCheckLimit(v) != 0)
        return kVWinRefused;
    const oneside_bcd zero = view_window_items::Int(0);
    if ((i == view_window_items::kXdot || i == view_window_items::kHalfXdot) && RealIsLessEqual(v, &zero) != 0)
        return kVWinRefused;
    if (i == view_window_items::kTpitch && RealIsEqual(v, &zero) != 0)
        return kVWinRefused;
    ViewWindow w{};
    switch (i) {
    case view_window_items::kXmin:
    case view_window_items::kXmax: {
        if (view_window_items::EnsureWindow(item, flag, &w) != MCS_OK)
            return kVWinMissing;
        oneside_bcd width{};
        if (i == view_window_items::kXmin)
            DecSubtract(&w.xmax, v, &width);
        else
            DecSubtract(v, &w.xmin, &width);
        width = view_window_items::Clean(width);
        const oneside_bcd dot = view_window_items::DivClean(width, 126);
        const oneside_bcd half = view_window_items::DivClean(width, 62);
        if (!view_window_items::InLimits(dot) || !view_window_items::InLimits(half))
            return kVWinRefused;
        PrevWinDelete();
        if (int rc = view_window_items::PutField(&dot, view_window_items::kXdot, item); rc != MCS_OK)
            return rc;
        if (int rc = view_window_items::PutField(&half, view_window_items::kHalfXdot, item); rc != MCS_OK)
            return rc;
        return view_window_items::PutField(v, i, item);
    }
    case view_window_items::kXscale:
    case view_window_items::kYscale:
        if (view_window_items::EnsureWindow(item, flag, &w) != MCS_OK)
            return kVWinMissing;
        RealAbs(v, v);
        PrevWinDelete();
        return view_window_items::PutField(v, i, item);
    case view_window_items::kXdot:
    case view_window_items::kHalfXdot: {
        if (view_window_items::EnsureWindow(item, flag, &w) != MCS_OK)
            return kVWinMissing;
        const oneside_bcd dots = view_window_items::Int(i == view_window_items::kXdot ? 126 : 62);
        oneside_bcd width{};
        DecMultiply(v, &dots, &width);
        width = view_window_items::Clean(width);
        oneside_bcd xmax{};
        DecAdd(&w.xmin, &width, &xmax);
        xmax = view_window_items::Clean(xmax);
        const oneside_bcd other = view_window_items::DivClean(width, i == view_window_items::kXdot ? 62 : 126);
        if (!view_window_items::InLimits(xmax) || !view_window_items::InLimits(other))
            return kVWinRefused;
        PrevWinDelete();
        if (int rc = view_window_items::PutField(&xmax, view_window_items::kXmax, item); rc != MCS_OK)
            return rc;
        if (int rc = view_window_items::PutField(&other, i == view_window_items::kXdot ? view_window_items::kHalfXdot : view_window_items::kXdot, item); rc != MCS_OK)
            return rc;
        return view_window_items::PutField(v, i, item);
    }
    default:
        if (view_window_items::EnsureWindow(item, flag, &w) != MCS_OK)
            return kVWinMissing;
        PrevWinDelete();
        return view_window_items::PutField(v, i, item);
    }
}

int VWinCheckLimit(const oneside_bcd* value)
{
    const oneside_bcd high = view_window_items::Text("1E98");
    const oneside_bcd low = view_window_items::Text("-1E98");
    return RealIsLess(value, &high) == 1 && RealIsGreater(value, &low) == 1 ? 0 : kVWinRefused;
}

int PrevWinGet(ViewWindow* window) { return view_window_items::ReadRecord(MCS_KIND_APLWORK, view_window_items::kPrevWin, window, sizeof *window); }

int PrevWinSave(int flag)
{
    ViewWindow w{};
    const char* source = flag && view_window_items::Exists(MCS_KIND_APLWORK, view_window_items::kPrevWin) ? view_window_items::kVWinR : view_window_items::kVWin;
    if (view_window_items::ReadRecord(MCS_KIND_LIST, source, &w, sizeof w) != MCS_OK)
        return kVWinMissing;
    return view_window_items::WriteRecord(MCS_KIND_APLWORK, view_window_items::kPrevWin, &w, sizeof w) == MCS_OK ? int(MCS_OK) : kVWinMissing;
}

int PrevWinDelete() { return McsDeleteByKind(MCS_KIND_APLWORK, view_window_items::kPrevWin); }

int OrigVWinGet(ViewWindow* window)
{
    return view_window_items::ReadRecord(MCS_KIND_APLWORK, view_window_items::kOrigVWin, window, sizeof *window) == MCS_OK ? int(MCS_OK) : -1;
}

int OrigVWinSave()
{
    ViewWindow w{};
    if (VWinGet(&w) != MCS_OK) {
        VWinFromPreset(&w, kVWinPresetInit);
        view_window_items::StandardTRange(&w);
    }
    return view_window_items::WriteRecord(MCS_KIND_APLWORK, view_window_items::kOrigVWin, &w, sizeof w) == MCS_OK ? int(MCS_OK) : kVWinMissing;
}

int OrigVWinDelete() { return McsDeleteByKind(MCS_KIND_APLWORK, view_window_items::kOrigVWin); }

int FactorSetDefault()
{
    ZoomFactor f{view_window_items::Int(2), view_window_items::Int(2)};
    return view_window_items::WriteRecord(MCS_KIND_LIST, view_window_items::kFactor, &f, sizeof f) == MCS_OK ? int(MCS_OK) : kVWinMissing;
}

int FactorSet(int axis, const oneside_bcd* value)
{
    const oneside_bcd zero = view_window_items::Int(0);
    const oneside_bcd high = view_window_items::Text("1E98");
    if (RealIsGreater(value, &zero) != 1 || RealIsLess(value, &high) != 1)
        return kVWinRefused;
    ZoomFactor f{};
    if (view_window_items::ReadRecord(MCS_KIND_LIST, view_window_items::kFactor, &f, sizeof f) != MCS_OK) {
        if (FactorSetDefault() != MCS_OK)
            return kVWinMissing;
    }
    return view_window_items::PutField(value, axis == 0 ? 0 : 1, view_window_items::kFactor);
}

oneside_bcd* FactorGet(int axis, oneside_bcd* value)
{
    ZoomFactor f{};
    if (view_window_items::ReadRecord(MCS_KIND_LIST, view_window_items::kFactor, &f, sizeof f) != MCS_OK &&
        (FactorSetDefault() != MCS_OK || view_window_items::ReadRecord(MCS_KIND_LIST, view_window_items::kFactor, &f, sizeof f) != MCS_OK))
        return MakeErrorValue(kErrMemory, value);
    *value = axis == 0 ? f.xfact : f.yfact;
    return value;
}

int BoxZoomSet(const std::uint8_t record[16])
{
    return view_window_items::WriteRecord(MCS_KIND_APLWORK, view_window_items::kBoxZoom, record, kBoxZoomSize) == MCS_OK ? int(MCS_OK) : kVWinMissing;
}

int BoxZoomGet(std::uint8_t record[16]) { return view_window_items::ReadRecord(MCS_KIND_APLWORK, view_window_items::kBoxZoom, record, kBoxZoomSize); }

int BoxZoomDelete()
{
    McsDeleteByKind(MCS_KIND_APLWORK, view_window_items::kBoxZoom);
    return McsDeleteByKind(MCS_KIND_APLWORK, view_window_items::kPlot);
}

namespace view_window_items {
namespace {
char* PictName(int n, char* buffer)
{
    char digits[12];
    std::strcpy(buffer, "PICT");
    return std::strcat(buffer, IntToDecimal(n, digits));
}
} // namespace
} // namespace view_window_items

int PictStore(const std::uint8_t* picture, int n)
{
    char name[20];
    return view_window_items::WriteRecord(MCS_KIND_PICTURE, view_window_items::PictName(n, name), picture, kPictureSize) == MCS_OK ? int(MCS_OK)
                                                                                            : kVWinMissing;
}

int PictRecall(std::uint8_t* picture, int n)
{
    char name[20];
    return view_window_items::ReadRecord(MCS_KIND_PICTURE, view_window_items::PictName(n, name), picture, kPictureSize);
}

const std::uint8_t* PictGetPointer(int n)
{
    char name[20];
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    if (McsPointerByKind(MCS_KIND_PICTURE, view_window_items::PictName(n, name), &size, &data) != MCS_OK || size < kPictureSize)
        return nullptr;
    return data;
}

int ScreenGet(std::uint8_t* planes) { return view_window_items::ReadRecord(MCS_KIND_APLWORK, view_window_items::kScreen, planes, kPictureSize); }

int ScreenSet(const std::uint8_t* planes)
{
    return view_window_items::WriteRecord(MCS_KIND_APLWORK, view_window_items::kScreen, planes, kPictureSize) == MCS_OK ? int(MCS_OK) : kVWinMissing;
}

int ScreenCreate(const std::uint8_t* planes)
{
    if (view_window_items::Exists(MCS_KIND_APLWORK, view_window_items::kScreen))
        return MCS_OK;
    return McsCreateByKind(MCS_KIND_APLWORK, view_window_items::kScreen, kPictureSize, planes) == MCS_OK ? int(MCS_OK) : kVWinMissing;
}

int ScreenDelete() { return McsDeleteByKind(MCS_KIND_APLWORK, view_window_items::kScreen); }
