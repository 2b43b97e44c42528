// The item windows' texts (the program's string table, module "ZQ731.text").
#pragma once

enum TextStringId : int {
    IDS_TEXT_TOO_MUCH_DATA = 1007,  // the item is cut to what the editor holds
};

// Registers the table (done once when the library loads; calling it again does nothing).
void RegisterTextStrings();
