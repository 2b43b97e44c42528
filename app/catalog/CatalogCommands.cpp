/*
 * Builds the catalog window's menu as a tree of popups, commands and separators. Popups carry
 * their text here, while a command carries only its id. The ID_CATALOG_ names are aliases of the
 * main window's ids, so Save picked in this menu arrives under the same number as ID_FILE_SAVE,
 * and a handler can switch on either name.
 */
#include "app/catalog/CatalogCommands.h"

const std::vector<MenuNode>& CatalogWindowMenu()
{
    using namespace menus;
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned reference and its address.
    static const std::vector<MenuNode> menu = {
        Popup("&File", {Popup("&New", {Command(ID_FILE_NEW_GEN4), Command(ID_FILE_NEW_GEN5)}),
                        Command(ID_FILE_OPEN), Command(ID_CATALOG_FILE_CLOSE), Command(ID_CATALOG_FILE_SAVE),
                        Command(ID_CATALOG_FILE_SAVE_AS), Command(ID_CATALOG_FILE_DELETE), Separator(),
                        Popup("CS&V", {Command(ID_CSV_SAVE), Command(ID_CSV_LOAD)}), Separator(),
                        Command(ID_FILE_PRINT_SETUP), Separator(), RecentFiles(), Separator(),
                        Command(ID_APP_EXIT)}),
        Popup("&Edit", {Command(ID_CATALOG_EDIT_CUT), Command(ID_CATALOG_EDIT_COPY),
                        Command(ID_CATALOG_EDIT_PASTE), Command(ID_CATALOG_EDIT_CLEAR), Separator(),
                        Command(ID_CATALOG_EDIT_SELECT_ALL)}),
        Popup("&Item", {Command(ID_CATALOG_ITEM_NEW), Command(ID_CATALOG_ITEM_OPEN)}),
        Popup("&Link", {Command(ID_CATALOG_TRANSMIT), Command(ID_LINK_RECEIVE),
                        Command(ID_LINK_SCREEN_CAPTURE), Separator(), Command(ID_LINK_COMMUNICATIONS)}),
        ViewPopup(),
        Popup("&Tool", {ModelTypePopup(),
                        Popup("&Convert", {Command(ID_CATALOG_CONVERT_GEN4),
                                           Command(ID_CATALOG_CONVERT_GEN5)})}),
        Popup("&Window", {Command(ID_CATALOG_WINDOW_CASCADE), Command(ID_CATALOG_WINDOW_TILE_HORZ),
                          Command(ID_CATALOG_WINDOW_TILE_VERT), Command(ID_CATALOG_WINDOW_ARRANGE),
                          Command(ID_CATALOG_CLOSE_ALL)}),
        HelpPopup(),
    };
    return menu;
}
