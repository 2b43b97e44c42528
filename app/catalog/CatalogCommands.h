// The commands of a catalog window and its menu (resource 129): the main window's menu plus the
// catalog's File, Edit, Item, Link, Tool and Window entries.
#pragma once
#include <vector>

#include "app/Commands.h"

// The catalog window's commands (ids of app/Commands.h by the names the catalog code uses).
enum CatalogCommandId : unsigned {
    ID_CATALOG_FILE_CLOSE = ID_FILE_CLOSE,
    ID_CATALOG_FILE_SAVE = ID_FILE_SAVE,
    ID_CATALOG_FILE_SAVE_AS = ID_FILE_SAVE_AS,
    ID_CATALOG_EDIT_CLEAR = ID_EDIT_DELETE,
    ID_CATALOG_EDIT_COPY = ID_EDIT_COPY,
    ID_CATALOG_EDIT_CUT = ID_EDIT_CUT,
    ID_CATALOG_EDIT_PASTE = ID_EDIT_PASTE,
    ID_CATALOG_EDIT_SELECT_ALL = ID_EDIT_SELECT_ALL,
    ID_CATALOG_WINDOW_ARRANGE = ID_WINDOW_ARRANGE,
    ID_CATALOG_WINDOW_CASCADE = ID_WINDOW_CASCADE,
    ID_CATALOG_WINDOW_TILE_HORZ = ID_WINDOW_TILE_HORZ,
    ID_CATALOG_WINDOW_TILE_VERT = ID_WINDOW_TILE_VERT,
    ID_CATALOG_CLOSE_ALL = ID_WINDOW_CLOSE_ALL,
    ID_CATALOG_SAVE_CSV = ID_CSV_SAVE,
    ID_CATALOG_ITEM_NEW = ID_ITEM_NEW,
    ID_CATALOG_ITEM_OPEN = ID_ITEM_OPEN,
    ID_CATALOG_TRANSMIT = ID_LINK_TRANSMIT,
    ID_CATALOG_FILE_DELETE = ID_FILE_DELETE,
    ID_CATALOG_CONVERT_GEN4 = ID_CONVERT_GEN4_TO_IMAGE,
    ID_CATALOG_CONVERT_GEN5 = ID_CONVERT_GEN5_TO_IMAGE,
};

enum : int { IDR_CATALOG_MENU = 129 };

// Menu 129: the main window's menu with the catalog's commands added.
const std::vector<MenuNode>& CatalogWindowMenu();
