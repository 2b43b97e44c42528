// String ids of the application object's texts (texts in PcLinkAppStrings.cpp; the main frame's
// table, MainFrameStrings.h, holds the program's title and the Open filter).
#pragma once

enum PcLinkAppStringId : int {
    IDS_CATALOG_SAVE_FILTER = 1021,
    IDS_IMAGE_SAVE_FILTER = 1022,  // default extension, default name and filter of an image's Save As
    IDS_OPEN_TITLE = 61440,
    IDS_SAVE_AS_TITLE = 61441,
    IDS_UNTITLED = 61443,
    IDS_ASK_TO_SAVE = 61699,       // "%s": the document's name
};

// Registers the table ahead of the libraries' tables (done by the application object).
void RegisterPcLinkAppStrings();
