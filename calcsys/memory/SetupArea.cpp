// The setup area and its defaults.
#include "calcsys/memory/SetupArea.h"

#include <cstring>

std::uint8_t SetupArea[kSetupSize];

namespace {

struct SetupDefaultEntry {
    std::uint8_t index;
    std::uint8_t value;
};

// Every non-zero default; all other bytes default to 0.
constexpr SetupDefaultEntry kNonZeroDefaults[] = {
    {19, 1}, // Angle
    {21, 2},
    {26, 1}, // Derivative
    {28, 1}, // Grid
    {30, 1}, // Label
    {34, 3}, // Dual Screen
    {35, 1}, // Simul Graph
    {36, 1}, // Dynamic Type
    {37, 1}, // SigmaDisplay
    {38, 1}, // Slope
    {39, 1}, // Payment
    {46, 1}, // List File
    {48, 1}, // Recur Type
    {49, 1}, // Recur Dual
    {82, 1},
    {83, 1}, // Input Mode
    {84, 1}, // Locus
    {90, 1},
};
static_assert(sizeof(kNonZeroDefaults) / sizeof(kNonZeroDefaults[0]) == 18, "eighteen non-zero defaults");

bool Valid(int index)
{
    return index >= 0 && index < kSetupSize;
}

} // namespace

std::uint8_t SetupDefault(int index)
{
    for (const SetupDefaultEntry& d : kNonZeroDefaults) {
        if (d.index == index)
            return d.value;
    }
    return 0;
}

void SetupResetItem(int index)
{
    if (Valid(index))
        SetupArea[index] = SetupDefault(index);
}

void SetupInitAll()
{
    for (int i = 0; i < kSetupSize; ++i)
        SetupArea[i] = SetupDefault(i);
}

int SetupGet(int index)
{
    return static_cast<std::int8_t>(SetupGetByte(index));
}

void SetupSet(int index, int value)
{
    SetupSetByte(index, static_cast<std::uint8_t>(value));
}

std::uint8_t SetupGetByte(int index)
{
    return Valid(index) ? SetupArea[index] : 0;
}

void SetupSetByte(int index, std::uint8_t value)
{
    if (Valid(index))
        SetupArea[index] = value;
}

std::uint8_t* SetupByteAddress(int index)
{
    return Valid(index) ? &SetupArea[index] : nullptr;
}

int SetupAngleUnit()
{
    return SetupGet(SETUP_ANGLE);
}

unsigned SetupGraphVariable()
{
    switch (SetupGetByte(SETUP_FUNC_TYPE)) {
    case 1: return 0xCE;
    case 2: return 'T';
    default: return 'X';
    }
}
