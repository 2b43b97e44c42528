// The image windows' texts in the program's string table.
#pragma once

enum : int {
    IDS_INVALID_EXTENSION = 1002,   // "%s includes invalid extension"
    IDS_IMAGE_FILE_FILTER = 1022,   // default extension, default name, filter of the image Save As
    IDS_SAVE_AS_TITLE = 61441,      // the save dialog's standard title
    IDS_UNTITLED = 61443,           // the name of a document without a title
    IDS_ASK_TO_SAVE = 61699,        // the question asked before a modified document closes
};

// Registers the texts (once; later calls do nothing).
void RegisterImageStrings();
