// Small pieces that the shell's overlays share: a screen menu registered for
// the overlay's life, and the selection of a scrolling list that wraps at
// both ends.
#pragma once

#include "calcsys/shell/FunctionKeyMenus.h"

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
