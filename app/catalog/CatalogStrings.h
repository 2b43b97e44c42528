// The catalog windows' texts (the program's string table, module "ZQ731.catalog"); the texts
// they share with the rest of the program are in app/PcLinkAppStrings.h.
#pragma once

enum CatalogStringId : int {
    IDS_CATALOG_INVALID_FORMAT = 1001,     // "%s is invalid format"
    IDS_CATALOG_INVALID_EXTENSION = 1002,  // "%s includes invalid extension"
    IDS_CATALOG_NO_TEXT_FORMAT = 1008,
    IDS_CATALOG_NOT_SAVED = 1010,
    IDS_CATALOG_TRANSMIT = 1011,
    IDS_CATALOG_NO_OBJECT = 1012,          // "%s has no object. Delete this file ?"
    IDS_CATALOG_DELETE_FILE = 1013,
    IDS_CATALOG_IN_USE = 1014,             // "%s is use. can not over write."
    IDS_CATALOG_CONVERT_PASTE = 1015,
    IDS_CATALOG_CONVERSION_LOST = 1016,
    IDS_CATALOG_CONVERT_TRANSMIT = 1017,
    IDS_CATALOG_CONVERT_SAVE = 1018,
    IDS_CATALOG_CSV_ERROR = 1019,
    IDS_CATALOG_MODEL_GEN4 = 1026,
    IDS_CATALOG_MODEL_GEN5 = 1027,
    IDS_CATALOG_MODEL_GEN7 = 61245,
    IDS_CATALOG_BAD_FILE_NAME = 61227,
    IDS_CATALOG_REPLACE_FILE = 61237,
};

// Registers the table (done once when the library loads; calling it again does nothing).
void RegisterCatalogStrings();
