// The image windows' own text in the program's string table (the others they show are the
// application's, app/PcLinkAppStrings.h).
#pragma once

enum : int {
    IDS_IMAGE_INVALID_EXTENSION = 1002,   // "%s includes invalid extension"
};

// Registers the text (once; later calls do nothing).
void RegisterImageStrings();
