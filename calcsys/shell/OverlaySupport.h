// Helpers that the shell's overlays share: a screen menu registered for
// the overlay's life, the frame of the full-screen pickers, and the
// selection of a scrolling list that wraps at both ends.
#pragma once

#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/PopupScreenSave.h"
#include "calcsys/shell/TextGrid.h"

#include <cstdint>

// A screen menu id taken over by an overlay: the record that was registered
// under it before is put back on closing.
struct OverlayMenu {
    int id;
    const MenuRecord* saved;
};

// Saves the id's slot, registers the record (null: the empty record) and
// opens a menu context on it.
inline OverlayMenu OpenOverlayMenu(int id, const MenuRecord* record)
{
    OverlayMenu menu{id, nullptr};
    SaveMenuSlots(id, id, &menu.saved);
    RegisterMenu(id, record);
    PushMenuContext(id);
    return menu;
}

// Pops the menu context and puts the slot back.
inline void CloseOverlayMenu(const OverlayMenu& menu)
{
    PopMenuContext();
    RestoreMenuSlots(menu.id, menu.id, &menu.saved);
}

// What a full-screen picker (the catalog, the character select) takes over
// and puts back: the key-menu mask, a screen menu, the text cursor, the
// screen (popup slot of size 1) and the input mode.
struct PickerOverlay {
    std::uint16_t mask;
    OverlayMenu menu;
    SavedTextCursor cursor;
    int inputMode;
};

inline PickerOverlay OpenPickerOverlay(int menuId, const MenuRecord* record)
{
    PickerOverlay picker{};
    picker.mask = GetKeyMenuMask();
    SetKeyMenuMask(KEY_MASK_OVERLAY);
    picker.menu = OpenOverlayMenu(menuId, record);
    SaveCursor(&picker.cursor);
    PopupOpen(1);
    CursorOff();
    picker.inputMode = GetInputMode();
    return picker;
}

inline void ClosePickerOverlay(const PickerOverlay& picker)
{
    CloseOverlayMenu(picker.menu);
    PopupClose(1);
    SetInputMode(picker.inputMode);
    ClearKeyMenuMask();
    SetKeyMenuMask(picker.mask);
    RestoreCursor(&picker.cursor);
}

// The selected row and the top row of a list of rows first..last shown
// `visible` at a time. Up from the first row wraps to the last with the last
// page shown; down from the last wraps to the first; otherwise the top row
// follows a selection that leaves the page.
struct WrappingListView {
    int first;
    int last;
    int visible;
    int top;
    int selected;

    void Up()
    {
        if (selected == first) {
            selected = last;
            top = last - visible + 1 > first ? last - visible + 1 : first;
            return;
        }
        if (selected == top)
            --top;
        --selected;
    }
    void Down()
    {
        if (selected == last) {
            selected = top = first;
            return;
        }
        if (selected == top + visible - 1)
            ++top;
        ++selected;
    }
};
