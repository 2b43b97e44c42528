// The commands of a catalog window and its menu (resource 129): the main window's menu plus the
// catalog's File, Edit, Item, Link, Tool and Window entries.
#pragma once
#include <vector>

enum CatalogCommandId : int {
    ID_CATALOG_FILE_CLOSE = 57602,
    ID_CATALOG_FILE_SAVE = 57603,
    ID_CATALOG_FILE_SAVE_AS = 57604,
    ID_CATALOG_EDIT_CLEAR = 57632,
    ID_CATALOG_EDIT_COPY = 57634,
    ID_CATALOG_EDIT_CUT = 57635,
    ID_CATALOG_EDIT_PASTE = 57637,
    ID_CATALOG_EDIT_SELECT_ALL = 57642,
    ID_CATALOG_WINDOW_ARRANGE = 57649,
    ID_CATALOG_WINDOW_CASCADE = 57650,
    ID_CATALOG_WINDOW_TILE_HORZ = 57651,
    ID_CATALOG_WINDOW_TILE_VERT = 57652,
    ID_CATALOG_CLOSE_ALL = 51015,
    ID_CATALOG_SAVE_CSV = 51016,
    ID_CATALOG_ITEM_NEW = 51018,
    ID_CATALOG_ITEM_OPEN = 51019,
    ID_CATALOG_TRANSMIT = 51020,
    ID_CATALOG_FILE_DELETE = 51024,
    ID_CATALOG_CONVERT_GEN4 = 51053,
    ID_CATALOG_CONVERT_GEN5 = 51054,
};

enum : int { IDR_CATALOG_MENU = 129 };

// One entry of the catalog menu: a command with its text, or a separator (id 0).
struct CatalogMenuEntry {
    int id;
    const char* text;
};
struct CatalogMenuGroup {
    const char* title;  // the main window's menu of that title takes these entries
    const char* before; // the entry of that text that they precede (null: at the end)
    std::vector<CatalogMenuEntry> entries;
};

// What menu 129 adds to the main window's menu.
const std::vector<CatalogMenuGroup>& CatalogMenuGroups();
