// View windows, zoom factors, the box-zoom record, pictures and the kept graph
// screen as main-memory items, the built-in window presets, and the rules that
// keep a window's dot fields consistent when one field is set.
//
// Getters report a missing item (or one too small for its record) with 4 and
// leave the output alone; setters create their item when it is missing and
// give 4 when that fails; field setters refuse values with 28.
#pragma once

#include "calcsys/numbers/ValueCell.h"

#include <cstdint>

#pragma pack(push, 1)

// The V-Window record: eleven value cells.
struct ViewWindow {
    oneside_bcd xmin;
    oneside_bcd xmax;
    oneside_bcd xscale;    // stored as an absolute value
    oneside_bcd xdot;      // (Xmax - Xmin) / 126
    oneside_bcd ymin;
    oneside_bcd ymax;
    oneside_bcd yscale;    // absolute value
    oneside_bcd tmin;
    oneside_bcd tmax;
    oneside_bcd tpitch;    // never 0
    oneside_bcd halfXdot;  // (Xmax - Xmin) / 62, the dot of a half screen
};

// The zoom factors of item "FACTOR".
struct ZoomFactor {
    oneside_bcd xfact;
    oneside_bcd yfact;
};

#pragma pack(pop)

static_assert(sizeof(ViewWindow) == 132, "a V-Window record is 132 bytes");
static_assert(sizeof(ZoomFactor) == 24, "the zoom factors are 24 bytes");

constexpr int kViewWindowFields = 11;
constexpr std::uint32_t kPictureSize = 2048;
constexpr std::uint32_t kBoxZoomSize = 16;

// Result codes besides the item interface's.
enum : int {
    kVWinMissing = 4,   // item missing, unreadable or not creatable
    kVWinRefused = 28,  // value out of range for the field
};

// Preset codes of the standard windows.
enum : int {
    kVWinPresetInit = 304,
    kVWinPresetTrig = 305,
    kVWinPresetStandard = 344,
};

// The V-Window (flag non-zero) and the right graph's V-Window (flag 0).
int VWinGet(ViewWindow* window);
int VWinRGet(ViewWindow* window);
int VWinSet(const ViewWindow* window);
int VWinRSet(const ViewWindow* window);
int VWinDelete();
int VWinRDelete();

// V-Window memories 1 to 6 ("VMEM" and the number).
char* VMemItemName(int n, char* buffer);
int VMemStore(int n, const ViewWindow* window);
int VMemRecall(int n, ViewWindow* window);

// Fills the record from a preset (codes 304 to 363); codes without a preset
// leave it unchanged. The angle unit chooses the columns of 305 to 309 and
// the half turn of the T ranges.
void VWinFromPreset(ViewWindow* window, int code);
// Puts the standard T range of the angle unit into the record and writes
// "VWIN" (flag non-zero) or "VWINR"; deletes "PREVWIN" when that succeeds.
int VWinStoreWithTRange(ViewWindow* window, int flag);
int VWinSetInit(int flag);
int VWinSetTrig(int flag);
int VWinSetStandard(int flag);

// One field (0 to 10) of an item, made with the INIT preset first when it is
// missing.
int VWinGetField(oneside_bcd* value, int field);
int VWinRGetField(oneside_bcd* value, int field);
int VWinItemGetField(oneside_bcd* value, int field, const char* item, int flag);
int VWinItemPutField(const oneside_bcd* value, int field, const char* item, int flag);
// Sets one field with the window rules; Xscale and Yscale take the absolute
// value, also in the caller's cell.
int VWinSetField(oneside_bcd* value, int field);
int VWinRSetField(oneside_bcd* value, int field);
int VWinItemSetField(oneside_bcd* value, int field, const char* item, int flag);
// 28 unless -1E98 < value < 1E98 (an error value gives 28), else 0.
int VWinCheckLimit(const oneside_bcd* value);

int PrevWinGet(ViewWindow* window);
int PrevWinSave(int flag);
int PrevWinDelete();
int OrigVWinGet(ViewWindow* window); // -1 when missing
int OrigVWinSave();
int OrigVWinDelete();

// Zoom factors: axis 0 x, 1 y.
int FactorSetDefault();
int FactorSet(int axis, const oneside_bcd* value);
oneside_bcd* FactorGet(int axis, oneside_bcd* value);

int BoxZoomSet(const std::uint8_t record[16]);
int BoxZoomGet(std::uint8_t record[16]);
int BoxZoomDelete();

// Pictures 1 to 20 ("PICT" and the number), 2,048 bytes each.
int PictStore(const std::uint8_t* picture, int n);
int PictRecall(std::uint8_t* picture, int n);
const std::uint8_t* PictGetPointer(int n);

// The kept graph screen "SCREEN", 2,048 bytes.
int ScreenGet(std::uint8_t* planes);
int ScreenSet(const std::uint8_t* planes);
int ScreenCreate(const std::uint8_t* planes);
int ScreenDelete();
