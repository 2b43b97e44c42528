#include "app/catalog/CatalogCommands.h"

namespace {
MenuNode Cmd(unsigned id)
{
    return MenuNode{MenuNode::Command, id, {}, {}};
}

MenuNode Sep()
{
    return MenuNode{MenuNode::Separator, 0, {}, {}};
}

MenuNode Popup(const char* title, std::vector<MenuNode> children)
{
    return MenuNode{MenuNode::Popup, 0, title, std::move(children)};
}
} // namespace

const std::vector<MenuNode>& CatalogWindowMenu()
{
    static const std::vector<MenuNode> menu = {
        Popup("&File",
              {Popup("&New", {Cmd(ID_FILE_NEW_GEN4), Cmd(ID_FILE_NEW_GEN5)}), Cmd(ID_FILE_OPEN),
               Cmd(ID_CATALOG_FILE_CLOSE), Cmd(ID_CATALOG_FILE_SAVE), Cmd(ID_CATALOG_FILE_SAVE_AS),
               Cmd(ID_CATALOG_FILE_DELETE), Sep(), Popup("&CSV", {Cmd(ID_CSV_SAVE), Cmd(ID_CSV_LOAD)}), Sep(),
               Cmd(ID_FILE_PRINT_SETUP), Sep(), MenuNode{MenuNode::RecentFiles, ID_FILE_MRU_FIRST, {}, {}},
               Sep(), Cmd(ID_APP_EXIT)}),
        Popup("&Edit", {Cmd(ID_CATALOG_EDIT_CUT), Cmd(ID_CATALOG_EDIT_COPY), Cmd(ID_CATALOG_EDIT_PASTE),
                        Cmd(ID_CATALOG_EDIT_CLEAR), Sep(), Cmd(ID_CATALOG_EDIT_SELECT_ALL)}),
        Popup("&Item", {Cmd(ID_CATALOG_ITEM_NEW), Cmd(ID_CATALOG_ITEM_OPEN)}),
        Popup("&Link", {Cmd(ID_CATALOG_TRANSMIT), Cmd(ID_LINK_RECEIVE), Cmd(ID_LINK_SCREEN_CAPTURE), Sep(),
                        Cmd(ID_LINK_COMMUNICATIONS)}),
        Popup("&View", {Cmd(ID_VIEW_TOOLBAR), Cmd(ID_VIEW_STATUS_BAR), Cmd(ID_VIEW_KEYPAD)}),
        Popup("&Tool", {Popup("&Model Type", {Cmd(ID_MODEL_GEN7), Cmd(ID_MODEL_GEN4), Cmd(ID_MODEL_GEN5)}),
                        Popup("&Convert", {Cmd(ID_CATALOG_CONVERT_GEN4), Cmd(ID_CATALOG_CONVERT_GEN5)})}),
        Popup("&Window", {Cmd(ID_CATALOG_WINDOW_CASCADE), Cmd(ID_CATALOG_WINDOW_TILE_HORZ),
                          Cmd(ID_CATALOG_WINDOW_TILE_VERT), Cmd(ID_CATALOG_WINDOW_ARRANGE),
                          Cmd(ID_CATALOG_CLOSE_ALL)}),
        Popup("&Help", {Cmd(ID_APP_ABOUT)}),
    };
    return menu;
}
