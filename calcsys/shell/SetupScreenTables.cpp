// The SET UP screen's tables: application lists, names, keys and choices.
// Names are calculator texts: 0xE551 sigma, 0x12 and 0x10 greater and less
// or equal, 0x7F50 i, 0x7F54 the angle mark, 0xE647 theta.
#include "calcsys/shell/SetupScreenTables.h"

#include <cstdio>
#include <cstring>

#include "calcsys/shell/FunctionKeyMenus.h"

// Holds the data that drives the settings list, linked by plain numbers. A folder's position among
// the names picks its item list; each item is a setup byte number, which finds its caption and
// value names in kItems and its function keys in kSetupKeys. A key carries a choice code, and
// kSetupChoices turns that code into the byte, value and effect to apply. The lookups are linear
// searches that answer null, zero or an empty string for an unknown number. A new setting
// therefore needs matching entries in several tables, since a missing link shows up as a blank
// text or a dead key.
const char* const kSetupAppNames[kSetupAppCount] = {
    "@RUNMAT", "@STAT", "@GRAPH", "@DYNA", "@RECUR", "@EQUA", "@PROG", "@CAS", "@ALGEBRA", "@TUTOR",
    "@CONICS", "@LINK", "@SYSTEM", "@MAT", "@SSHEET", "@TABLE", "@FINANCE", "@MIRT", "@TEXT", "All",
};

namespace {

// The order of the bytes is the order of the lines on the screen: this list starts with Input Mode
// (83), then Mode (23), then Frac Result (87).
const std::uint8_t kRunMat[] = {83, 23, 87, 24, 25, 26, 19, 42, 27, 28, 29, 30, 43};
const std::uint8_t kStat[] = {32, 45, 46, 81, 87, 24, 33, 44, 86, 19, 42, 27, 28, 29, 30, 43};
const std::uint8_t kGraph[] = {25, 33, 34, 35, 26, 44, 86, 19, 42, 27, 28, 29, 30, 43};
const std::uint8_t kDyna[] = {36, 84, 85, 25, 33, 44, 19, 42, 28, 29, 30};
const std::uint8_t kRecur[] = {37, 25, 33, 49, 87, 35, 44, 86, 19, 42, 27, 28, 29, 30, 43};
// Shared by @EQUA and @MAT, so a change here shows in both.
const std::uint8_t kEquaMat[] = {87, 24, 19, 42, 43};
// Shared by @PROG and @TEXT.
const std::uint8_t kProgText[] = {24};
const std::uint8_t kCas[] = {19, 41, 43};
const std::uint8_t kAlgebra[] = {43};
const std::uint8_t kConics[] = {24, 25, 33, 38, 44, 86, 19, 42, 27, 28, 29, 30, 43};
// Byte 66 is listed here alone; kAll leaves it out.
const std::uint8_t kLink[] = {66};
const std::uint8_t kSheet[] = {78, 79, 80, 32, 45, 87, 24, 33, 44, 86, 19, 42, 27, 28, 29, 30, 43};
const std::uint8_t kTable[] = {47, 33, 49, 87, 35, 26, 44, 86, 19, 42, 27, 28, 29, 30, 43};
const std::uint8_t kFinance[] = {39, 40, 44, 30, 43};
const std::uint8_t kMirt[] = {46, 81, 87, 24, 19, 42, 43};
// In ascending byte order, unlike the application lists, which follow their own order.
const std::uint8_t kAll[] = {19, 23, 24, 25, 26, 27, 28, 29, 30, 32, 33, 34, 35, 36, 37, 38, 39, 40,
                             41, 42, 43, 44, 45, 46, 47, 49, 78, 79, 80, 81, 83, 84, 85, 86, 87};
// Adding or removing an item in kAll stops the build until kSetupMaxItems is changed with it.
static_assert(sizeof kAll == kSetupMaxItems, "the All list holds every item");

// Points into one of the constant arrays above and owns nothing; a null pointer goes with count 0.
struct AppList {
    const std::uint8_t* items;
    int count;
};
// sizeof equals the number of items only because each element is one byte and the argument is an
// array; a pointer would give a wrong count.
#define SETUP_LIST(a) {a, static_cast<int>(sizeof a)}
// Matched to kSetupAppNames by position alone, so both must be edited together. The two empty
// entries, at index 9 and 12, belong to @TUTOR and @SYSTEM, for which the screen returns at once.
const AppList kAppLists[kSetupAppCount] = {
    SETUP_LIST(kRunMat), SETUP_LIST(kStat),    SETUP_LIST(kGraph),   SETUP_LIST(kDyna),   SETUP_LIST(kRecur),
    SETUP_LIST(kEquaMat), SETUP_LIST(kProgText), SETUP_LIST(kCas),   SETUP_LIST(kAlgebra), {nullptr, 0},
    SETUP_LIST(kConics), SETUP_LIST(kLink),    {nullptr, 0},         SETUP_LIST(kEquaMat), SETUP_LIST(kSheet),
    SETUP_LIST(kTable),  SETUP_LIST(kFinance), SETUP_LIST(kMirt),    SETUP_LIST(kProgText), SETUP_LIST(kAll),
};
#undef SETUP_LIST

// How a value is named: from a list of (value, name) pairs with a name for
// any other value, by a numbered form, or as the Display setting.
enum class Naming : std::uint8_t { List, Numbered, Display };

struct ValueName {
    int value; // kOther: any other value
    const char* name;
};
// Both markers are negative, outside the 0 to 255 of a stored byte, so no setting's value can be
// mistaken for one.
constexpr int kOther = -1;
constexpr int kNoValue = -2;

// A row with fewer than eight values must end with kNoValue. Without it the unused entries would
// be zero-filled and read as value 0 with a null name. Func Type fills all eight places and relies
// on the loop bound in ListedName instead.
struct ItemRow {
    std::uint8_t byte;
    const char* name;
    Naming naming;
    ValueName values[8];
};

// Stored 0 means On and 1 means Off, the reverse of the usual flag.
const ValueName kOnOff0 = {0, "On"}, kOnOff1 = {1, "Off"};

// Stored values need not follow the key order: Mode holds 0, 9, 15, 1 and 7 for Comp, Dec, Hex,
// Bin and Oct. Captions stay within 12 columns and value names within 7, the widths the list line
// pads to. Under Naming::List, a kOther name covers the remaining values without showing the
// number, so Locus shows "On" for anything but 1.
const ItemRow kItems[] = {
    {19, "Angle", Naming::List, {{0, "Deg"}, {1, "Rad"}, {2, "Gra"}, {kNoValue, nullptr}}},
    {23, "Mode", Naming::List, {{0, "Comp"}, {9, "Dec"}, {15, "Hex"}, {1, "Bin"}, {7, "Oct"}, {kNoValue, nullptr}}},
    {24, "Func Type", Naming::List,
     {{0, "Y="}, {1, "r="}, {2, "Param"}, {3, "X=c"}, {4, "Y>"}, {5, "Y<"}, {6, "Y\x12"}, {7, "Y\x10"}}},
    {25, "Draw Type", Naming::List, {{0, "Connect"}, {1, "Plot"}, {kNoValue, nullptr}}},
    {26, "Derivative", Naming::List, {kOnOff0, kOnOff1, {kNoValue, nullptr}}},
    {27, "Coord", Naming::List, {kOnOff0, kOnOff1, {kNoValue, nullptr}}},
    {28, "Grid", Naming::List, {kOnOff0, kOnOff1, {kNoValue, nullptr}}},
    {29, "Axes", Naming::List, {kOnOff0, kOnOff1, {kNoValue, nullptr}}},
    {30, "Label", Naming::List, {kOnOff0, kOnOff1, {kNoValue, nullptr}}},
    {32, "Stat Wind", Naming::List, {{0, "Auto"}, {1, "Manual"}, {kNoValue, nullptr}}},
    {33, "Graph Func", Naming::List, {kOnOff0, kOnOff1, {kNoValue, nullptr}}},
    {34, "Dual Screen", Naming::List, {{0, "G+G"}, {1, "G to T"}, {2, "T+G"}, {3, "Off"}, {kNoValue, nullptr}}},
    {35, "Simul Graph", Naming::List, {kOnOff0, kOnOff1, {kNoValue, nullptr}}},
    {36, "Dynamic Type", Naming::List, {{0, "Cont"}, {1, "Stop"}, {kNoValue, nullptr}}},
    {37, "\xE5\x51 Display", Naming::List, {kOnOff0, kOnOff1, {kNoValue, nullptr}}},
    {38, "Slope", Naming::List, {kOnOff0, kOnOff1, {kNoValue, nullptr}}},
    {39, "Payment", Naming::List, {{0, "BGN"}, {1, "End"}, {kNoValue, nullptr}}},
    {40, "Date Mode", Naming::List, {{0, "365"}, {1, "360"}, {kNoValue, nullptr}}},
    {41, "Answer Type", Naming::List, {{0, "Real"}, {1, "Complex"}, {kNoValue, nullptr}}},
    {42, "Complex Mode", Naming::List,
     {{0, "Real"}, {1, "a+b\x7F\x50"}, {2, "r\x7F\x54\xE6\x47"}, {kNoValue, nullptr}}},
    {43, "Display", Naming::Display, {{kNoValue, nullptr}}},
    {44, "Background", Naming::Numbered, {{0, "None"}, {kOther, "Pict"}, {kNoValue, nullptr}}},
    {45, "Resid List", Naming::Numbered, {{0, "None"}, {kOther, "List"}, {kNoValue, nullptr}}},
    {46, "List File", Naming::Numbered, {{kOther, "File"}, {kNoValue, nullptr}}},
    {47, "Variable", Naming::Numbered, {{0, "Range"}, {kOther, "List"}, {kNoValue, nullptr}}},
    {49, "Dual Screen", Naming::List, {{0, "T+G"}, {1, "Off"}, {kNoValue, nullptr}}},
    {66, "H-Copy", Naming::List, {{0, "Direct"}, {1, "Memory"}, {kNoValue, nullptr}}},
    {78, "Auto Calc", Naming::List, {kOnOff0, kOnOff1, {kNoValue, nullptr}}},
    {79, "Show Cell", Naming::List, {{0, "Formula"}, {1, "Value"}, {kNoValue, nullptr}}},
    {80, "Move", Naming::List, {{0, "Lower"}, {1, "Right"}, {kNoValue, nullptr}}},
    {81, "Sub Name", Naming::List, {kOnOff0, kOnOff1, {kNoValue, nullptr}}},
    {83, "Input Mode", Naming::List, {{0, "Math"}, {kOther, "Linear"}, {kNoValue, nullptr}}},
    {84, "Locus", Naming::List, {{1, "Off"}, {kOther, "On"}, {kNoValue, nullptr}}},
    {85, "Y=Draw Speed", Naming::List, {{1, "High"}, {kOther, "Norm"}, {kNoValue, nullptr}}},
    {86, "Sketch Line", Naming::List, {{1, "Thick"}, {2, "Broken"}, {3, "Dot"}, {kOther, "Norm"}, {kNoValue, nullptr}}},
    {87, "Frac Result", Naming::List, {{1, "ab/c"}, {kOther, "d/c"}, {kNoValue, nullptr}}},
};

// Searches by byte number because captions are not unique: "Dual Screen" names both byte 34 and
// byte 49.
const ItemRow* FindItem(int byte)
{
    for (const ItemRow& row : kItems)
        if (row.byte == byte) return &row;
    return nullptr;
}

// The listed name of the value, else the name for any other value, else null.
const char* ListedName(const ItemRow& row, int value, bool* other)
{
    const char* otherName = nullptr;
    // The bound is tested before the entry is read, so a full row is not read past its end.
    for (int i = 0; i < 8 && row.values[i].value != kNoValue; ++i) {
        if (row.values[i].value == value) return row.values[i].name;
        // Only remembered, not returned, so an exact match further along the row still wins
        // wherever the kOther entry stands.
        if (row.values[i].value == kOther) otherName = row.values[i].name;
    }
    *other = otherName != nullptr;
    // The flag is written only on this path; an exact match returns earlier and leaves it as the
    // caller set it.
    return otherName;
}

// Splits the byte into bit 7 (the "/E" suffix), bits 4 to 6 (the kind) and the low four bits (the
// digits). 0x23 gives kind 2 and digit 3, so "Fix3"; 0xA3 gives "Fix3/E"; 0x10 gives "Norm2".
void DisplayName(int value, char* out)
{
    static const char* const kKinds[] = {"Norm1", "Norm2", "Fix", "Sci"};
    const int kind = (value >> 4) & 7;
    // Kinds 4 to 7 have no name; the empty string keeps the later append valid and the array index
    // in range.
    std::strcpy(out, kind < 4 ? kKinds[kind] : "");
    // Norm carries no digit count, so its low four bits are not shown.
    if (kind == 2 || kind == 3) std::sprintf(out + std::strlen(out), "%d", value & 0x0F);
    if ((value & 0x80) != 0) std::strcat(out, "/E");
}

// A kControl key hands its value to the key loop as a choice code; a kPage key swaps the bar for
// the menu whose number is its value.
constexpr std::int16_t kControl = MENU_ACTION_CONTROL;
constexpr std::int16_t kPage = MENU_ACTION_REPLACE;

} // namespace

// An index out of range, including the -1 of an unknown folder, returns 0 without touching *items,
// so callers must test the count before using the pointer.
int SetupAppItems(int app, const std::uint8_t** items)
{
    if (app < 0 || app >= kSetupAppCount) return 0;
    *items = kAppLists[app].items;
    return kAppLists[app].count;
}

const char* SetupItemName(int byte)
{
    const ItemRow* row = FindItem(byte);
    // An empty string instead of null lets the list drawing pad the result without a test.
    return row != nullptr ? row->name : "";
}

void SetupValueName(int byte, int value, char* out)
{
    // Done before the lookups, so an unknown item or unnamed value leaves a valid empty string. No
    // size is passed: the caller's buffer must hold the longest name with its number or suffix.
    out[0] = '\0';
    const ItemRow* row = FindItem(byte);
    if (row == nullptr) return;
    if (row->naming == Naming::Display) {
        DisplayName(value, out);
        return;
    }
    // Must start false, because ListedName leaves it alone on an exact match.
    bool other = false;
    const char* name = ListedName(*row, value, &other);
    if (name == nullptr) return;
    std::strcpy(out, name);
    // The number is added only to the fallback name: Background 0 stays "None", while 5 becomes
    // "Pict5".
    if (row->naming == Naming::Numbered && other) std::sprintf(out + std::strlen(out), "%d", value);
}

// Page is 0 or 1 and key 1 to 6, as FillPages uses them to index its two menus. Several rows share
// an icon, so the code in the last column tells the keys apart. Func Type needs both pages: codes
// 6 to 9 on the first, 10 to 13 on the second, with key 6 switching between them. Pressing key 1
// of its second page sends code 10, whose choice writes 4 to byte 24, and the list then shows
// "Y>".
const SetupKey kSetupKeys[] = {
    // byte page key icon action value
    {19, 0, 1, 359, kControl, 19}, {19, 0, 2, 360, kControl, 20}, {19, 0, 3, 361, kControl, 21},
    {23, 0, 1, 352, kControl, 1},  {23, 0, 2, 353, kControl, 2},  {23, 0, 3, 354, kControl, 3},
    {23, 0, 4, 355, kControl, 4},  {23, 0, 5, 356, kControl, 5},
    {24, 0, 1, 61, kControl, 6},   {24, 0, 2, 62, kControl, 7},   {24, 0, 3, 63, kControl, 8},
    {24, 0, 4, 64, kControl, 9},   {24, 0, 6, kNextPageIcon, kPage, 1},
    {24, 1, 1, 65, kControl, 10},  {24, 1, 2, 66, kControl, 11},  {24, 1, 3, 67, kControl, 12},
    {24, 1, 4, 68, kControl, 13},  {24, 1, 6, kNextPageIcon, kPage, 0},
    {25, 0, 1, 357, kControl, 15}, {25, 0, 2, 358, kControl, 16},
    {26, 0, 1, 17, kControl, 17},  {26, 0, 2, 18, kControl, 18},
    {27, 0, 1, 17, kControl, 22},  {27, 0, 2, 18, kControl, 23},
    {28, 0, 1, 17, kControl, 24},  {28, 0, 2, 18, kControl, 25},
    {29, 0, 1, 17, kControl, 26},  {29, 0, 2, 18, kControl, 27},
    {30, 0, 1, 17, kControl, 28},  {30, 0, 2, 18, kControl, 29},
    {32, 0, 1, 53, kControl, 32},  {32, 0, 2, 54, kControl, 33},
    {33, 0, 1, 17, kControl, 34},  {33, 0, 2, 18, kControl, 35},
    {34, 0, 1, 384, kControl, 36}, {34, 0, 2, 385, kControl, 37}, {34, 0, 3, 18, kControl, 38},
    {35, 0, 1, 17, kControl, 42},  {35, 0, 2, 18, kControl, 43},
    {36, 0, 1, 386, kControl, 44}, {36, 0, 2, 387, kControl, 45},
    {37, 0, 1, 17, kControl, 46},  {37, 0, 2, 18, kControl, 47},
    {38, 0, 1, 17, kControl, 48},  {38, 0, 2, 18, kControl, 49},
    {39, 0, 1, 815, kControl, 50}, {39, 0, 2, 816, kControl, 51},
    {40, 0, 1, 817, kControl, 52}, {40, 0, 2, 818, kControl, 53},
    {41, 0, 1, 942, kControl, 54}, {41, 0, 2, 943, kControl, 55},
    {42, 0, 1, 942, kControl, 56}, {42, 0, 2, 125, kControl, 57}, {42, 0, 3, 126, kControl, 58},
    {43, 0, 1, 372, kControl, 59}, {43, 0, 2, 373, kControl, 60}, {43, 0, 3, 374, kControl, 61},
    {43, 0, 4, 375, kControl, 62},
    {44, 0, 1, 362, kControl, 63}, {44, 0, 2, 183, kControl, 64},
    {45, 0, 1, 362, kControl, 65}, {45, 0, 2, 178, kControl, 66},
    {46, 0, 1, 947, kControl, 67},
    {47, 0, 1, 376, kControl, 68}, {47, 0, 2, 178, kControl, 69},
    {49, 0, 1, 705, kControl, 70}, {49, 0, 2, 18, kControl, 71},
    {66, 0, 1, 17, kControl, 76},  {66, 0, 2, 18, kControl, 77},
    {78, 0, 1, 17, kControl, 78},  {78, 0, 2, 18, kControl, 79},
    {79, 0, 1, 133, kControl, 80}, {79, 0, 2, 974, kControl, 81},
    {80, 0, 1, 272, kControl, 82}, {80, 0, 2, 44, kControl, 83},
    {81, 0, 1, 17, kControl, 84},  {81, 0, 2, 18, kControl, 85},
    {83, 0, 1, 132, kControl, 87}, {83, 0, 2, 666, kControl, 88},
    {84, 0, 1, 17, kControl, 89},  {84, 0, 2, 18, kControl, 90},
    {85, 0, 1, 374, kControl, 91}, {85, 0, 2, 776, kControl, 92},
    {86, 0, 1, 977, kControl, 93}, {86, 0, 2, 978, kControl, 94}, {86, 0, 3, 979, kControl, 95},
    {86, 0, 4, 982, kControl, 96},
    {87, 0, 1, 671, kControl, 97}, {87, 0, 2, 672, kControl, 98},
};
// Computed beside the initializer, where the array's size is known; code that sees only an unsized
// declaration could not apply sizeof.
const int kSetupKeyCount = static_cast<int>(sizeof kSetupKeys / sizeof kSetupKeys[0]);

namespace {
constexpr SetupEffect kSet = SetupEffect::Set;
// Used by codes 37, 38 and 71, which also drop the dual-screen selection flag of the graph
// functions; code 36 leaves those flags alone.
constexpr SetupEffect kClear = SetupEffect::SetClearingGraph;
} // namespace

// Each code must be unique, since the first match wins; gaps such as 14 or 72 to 75 find nothing.
// Codes 38 and 71 switch off both Dual Screen bytes, 34 and 49, whichever one the key belongs to.
// Codes 54 to 58 write bytes 41 and 42 together, so a real answer type goes with real complex mode
// and a complex one with either other form. For the asking effects the value column is unused, as
// the number comes from the popup; for Norm and Eng it comes from the old byte.
const SetupChoice kSetupChoices[] = {
    // code byte value byte2 value2 effect
    {1, 23, 0, 0, 0, kSet},    {2, 23, 9, 0, 0, kSet},    {3, 23, 15, 0, 0, kSet},   {4, 23, 1, 0, 0, kSet},
    {5, 23, 7, 0, 0, kSet},    {6, 24, 0, 0, 0, kSet},    {7, 24, 1, 0, 0, kSet},    {8, 24, 2, 0, 0, kSet},
    {9, 24, 3, 0, 0, kSet},    {10, 24, 4, 0, 0, kSet},   {11, 24, 5, 0, 0, kSet},   {12, 24, 6, 0, 0, kSet},
    {13, 24, 7, 0, 0, kSet},   {15, 25, 0, 0, 0, kSet},   {16, 25, 1, 0, 0, kSet},   {17, 26, 0, 0, 0, kSet},
    {18, 26, 1, 0, 0, kSet},   {19, 19, 0, 0, 0, kSet},   {20, 19, 1, 0, 0, kSet},   {21, 19, 2, 0, 0, kSet},
    {22, 27, 0, 0, 0, kSet},   {23, 27, 1, 0, 0, kSet},   {24, 28, 0, 0, 0, kSet},   {25, 28, 1, 0, 0, kSet},
    {26, 29, 0, 0, 0, kSet},   {27, 29, 1, 0, 0, kSet},   {28, 30, 0, 0, 0, kSet},   {29, 30, 1, 0, 0, kSet},
    {32, 32, 0, 0, 0, kSet},   {33, 32, 1, 0, 0, kSet},   {34, 33, 0, 0, 0, kSet},   {35, 33, 1, 0, 0, kSet},
    {36, 34, 0, 0, 0, kSet},   {37, 34, 1, 0, 0, kClear}, {38, 34, 3, 49, 1, kClear}, {42, 35, 0, 0, 0, kSet},
    {43, 35, 1, 0, 0, kSet},   {44, 36, 0, 0, 0, kSet},   {45, 36, 1, 0, 0, kSet},   {46, 37, 0, 0, 0, kSet},
    {47, 37, 1, 0, 0, kSet},   {48, 38, 0, 0, 0, kSet},   {49, 38, 1, 0, 0, kSet},   {50, 39, 0, 0, 0, kSet},
    {51, 39, 1, 0, 0, kSet},   {52, 40, 0, 0, 0, kSet},   {53, 40, 1, 0, 0, kSet},   {54, 41, 0, 42, 0, kSet},
    {55, 41, 1, 42, 1, kSet},  {56, 41, 0, 42, 0, kSet},  {57, 41, 1, 42, 1, kSet},  {58, 41, 1, 42, 2, kSet},
    {59, 43, 0, 0, 0, SetupEffect::Fix},     {60, 43, 0, 0, 0, SetupEffect::Sci},
    {61, 43, 0, 0, 0, SetupEffect::Norm},    {62, 43, 0, 0, 0, SetupEffect::Eng},
    {63, 44, 0, 0, 0, kSet},   {64, 44, 0, 0, 0, SetupEffect::AskPict},
    {65, 45, 0, 0, 0, kSet},   {66, 45, 0, 0, 0, SetupEffect::AskList},
    {67, 46, 0, 0, 0, SetupEffect::AskFile},
    {68, 47, 0, 0, 0, kSet},   {69, 47, 0, 0, 0, SetupEffect::AskList},
    {70, 49, 0, 0, 0, kSet},   {71, 49, 1, 34, 3, kClear},
    {76, 66, 0, 0, 0, kSet},   {77, 66, 1, 0, 0, kSet},   {78, 78, 0, 0, 0, kSet},   {79, 78, 1, 0, 0, kSet},
    {80, 79, 0, 0, 0, kSet},   {81, 79, 1, 0, 0, kSet},   {82, 80, 0, 0, 0, kSet},   {83, 80, 1, 0, 0, kSet},
    {84, 81, 0, 0, 0, kSet},   {85, 81, 1, 0, 0, kSet},   {87, 83, 0, 0, 0, kSet},   {88, 83, 1, 0, 0, kSet},
    {89, 84, 0, 0, 0, kSet},   {90, 84, 1, 0, 0, kSet},   {91, 85, 0, 0, 0, kSet},   {92, 85, 1, 0, 0, kSet},
    {93, 86, 0, 0, 0, kSet},   {94, 86, 1, 0, 0, kSet},   {95, 86, 2, 0, 0, kSet},   {96, 86, 3, 0, 0, kSet},
    {97, 87, 0, 0, 0, kSet},   {98, 87, 1, 0, 0, kSet},
};
const int kSetupChoiceCount = static_cast<int>(sizeof kSetupChoices / sizeof kSetupChoices[0]);

// Null is an ordinary answer, because the key loop passes in each control code it does not handle
// itself. The pointer refers to the constant table, so it stays valid and must not be freed.
const SetupChoice* FindSetupChoice(int code)
{
    for (const SetupChoice& c : kSetupChoices)
        if (c.code == code) return &c;
    return nullptr;
}
