#include "app/catalog/CatalogCommands.h"

const std::vector<CatalogMenuGroup>& CatalogMenuGroups()
{
    static const std::vector<CatalogMenuGroup> groups = {
        {"&File", nullptr,
         {{ID_CATALOG_FILE_CLOSE, "&Close"},
          {ID_CATALOG_FILE_SAVE, "&Save\tCtrl+S"},
          {ID_CATALOG_FILE_SAVE_AS, "Save &As..."},
          {ID_CATALOG_FILE_DELETE, "&Delete"}}},
        {"&Edit", nullptr,
         {{ID_CATALOG_EDIT_CUT, "Cu&t\tCtrl+X"},
          {ID_CATALOG_EDIT_COPY, "&Copy\tCtrl+C"},
          {ID_CATALOG_EDIT_PASTE, "&Paste\tCtrl+V"},
          {ID_CATALOG_EDIT_CLEAR, "&Delete\tDel"},
          {ID_CATALOG_EDIT_SELECT_ALL, "Select &All"}}},
        {"&Item", nullptr, {{ID_CATALOG_ITEM_NEW, "&New"}, {ID_CATALOG_ITEM_OPEN, "&Open"}}},
        {"&Link", "&Receive", {{ID_CATALOG_TRANSMIT, "&Transmit"}}},
        {"&Tool/&Convert", nullptr,
         {{ID_CATALOG_CONVERT_GEN4, "qz-5120 <=> WQZ-3370 conversion"},
          {ID_CATALOG_CONVERT_GEN5, "qz-5120 <=> LAMBDA-QZ conversion"}}},
        {"&Window", nullptr,
         {{ID_CATALOG_WINDOW_CASCADE, "&Cascade"},
          {ID_CATALOG_WINDOW_TILE_HORZ, "&Tile Horizontal"},
          {ID_CATALOG_WINDOW_TILE_VERT, "Tile &Vertical"},
          {ID_CATALOG_WINDOW_ARRANGE, "&Arrange Icons"},
          {ID_CATALOG_CLOSE_ALL, "C&lose All"}}},
    };
    return groups;
}
