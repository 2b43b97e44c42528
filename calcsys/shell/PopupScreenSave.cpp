// Popup screen save slots.
#include "calcsys/shell/PopupScreenSave.h"

#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/ScreenBuffer.h"

#include <cstring>

std::uint8_t ScreenSaveSlots[5][1024];

void ScreenSaveSlotsReset()
{
    std::memset(ScreenSaveSlots, 0, sizeof ScreenSaveSlots);
}

std::uint8_t* ScreenSlotData(int slot)
{
    switch (slot) {
    case 1: return ScreenSaveSlots[0];
    case 2: return ScreenSaveSlots[1];
    case 3: return ScreenSaveSlots[2];
    case 7: return ScreenSaveSlots[3];
    case 8: return ScreenSaveSlots[4];
    default: return nullptr;
    }
}

std::uint8_t* ScreenSlot(int slot, int operation)
{
    std::uint8_t* copy = ScreenSlotData(slot);
    if (copy == nullptr)
        return nullptr;
    if (operation == 2)
        return copy;
    if (operation == 1)
        std::memcpy(copy, Vram, kVramSize);
    else
        std::memcpy(Vram, copy, kVramSize);
    return nullptr;
}

int PopupSlotOf(int size)
{
    switch (size) {
    case 1: return 3;
    case 3: return 8;
    case 4: return 7;
    case 5: return 1;
    case 6: return 2;
    default: return 7;
    }
}

unsigned PopupMenuMaskOf(int size)
{
    switch (size) {
    case 3: return 32;
    case 4: return 16;
    case 6: return 2;
    default: return 1;
    }
}

void PopupOpen(int size)
{
    size &= 0xFF;
    ScreenSlot(PopupSlotOf(size), 1);
    if (size != 1)
        SetFKeyBlock(PopupMenuMaskOf(size));
}

void PopupClose(int size)
{
    size &= 0xFF;
    ScreenSlot(PopupSlotOf(size), 0);
    if (size != 1)
        ResetFKeyBlock(PopupMenuMaskOf(size));
}
