// String ids of the program's own string table (texts in PcLinkAppStrings.cpp).
#pragma once

enum PcLinkAppStringId : int {
    IDS_FRAME_TITLE = 127,         // the main window's own title (its captions add the active window's)
    IDS_NO_SELECT_DATA = 1006,
    IDS_NO_MORE_OPEN_FILE = 1009,
    IDS_OPEN_FILTER = 1020,        // default extension, default name and filter of Open
    IDS_CATALOG_SAVE_FILTER = 1021,
    IDS_IMAGE_SAVE_FILTER = 1022,  // default extension, default name and filter of an image's Save As
    IDS_BAUD_RATE_9600 = 1023,
    IDS_BAUD_RATE_38400 = 1024,
    IDS_HELP_FILE = 1025,
    IDS_APP_TITLE = 57344,
    IDS_OPEN_TITLE = 61440,
    IDS_SAVE_AS_TITLE = 61441,
    IDS_UNTITLED = 61443,
    IDS_ASK_TO_SAVE = 61699,       // "%s": the document's name
};

// Registers the program's table ahead of the libraries' tables (done by the application object).
void RegisterPcLinkAppStrings();
