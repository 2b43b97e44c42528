// Popup screen save slots.
#include "calcsys/shell/PopupScreenSave.h"

#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/TextGrid.h"

#include <cstring>

// Copies the whole screen buffer into and out of five fixed save slots, so that a popup can put
// back what it covered. The slot numbers have gaps, so one lookup turns a number into its array or
// null, and save, restore and address requests all go through it. Opening and closing a popup
// translate its size into a slot and F-key block bits, so both calls need the same size. A slot
// holds one screen: a second save before the restore replaces the first.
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

std::uint8_t* SaveScreenSlot(int slot)
{
    return ScreenSlot(slot, 1);
}

std::uint8_t* RestoreScreenSlot(int slot)
{
    return ScreenSlot(slot, 0);
}

std::uint8_t* GetScreenSlot(int slot)
{
    return ScreenSlot(slot, 2);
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
    // Only the low byte counts, here and in PopupClose: 0x104 opens and closes as size 4.
    size &= 0xFF;
    SaveScreenSlot(PopupSlotOf(size));
    if (size != 1)
        SetFKeyBlock(PopupMenuMaskOf(size));
}

void PopupClose(int size)
{
    size &= 0xFF;
    SavedTextCursor cursor;
    SaveCursor(&cursor);
    CursorOff();
    RestoreScreenSlot(PopupSlotOf(size));
    if (size != 1)
        ResetFKeyBlock(PopupMenuMaskOf(size));
    // The restore replaces only pixels, so the position is set again here. A kind of -1 marks a
    // cursor that was hidden on entry, and it stays hidden.
    LocateText(cursor.column, cursor.line);
    if (cursor.kind != -1)
        ShowInputModeCursor();
}

int OpenPopupFrame(int slot, int frame)
{
    SaveScreenSlot(slot);
    return DrawPopupFrame(frame);
}
