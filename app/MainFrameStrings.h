// String ids of the main frame's texts (texts in MainFrameStrings.cpp).
#pragma once

enum MainFrameStringId : int {
    IDS_NO_SELECT_DATA = 1006,
    IDS_NO_MORE_OPEN_FILE = 1009,
    IDS_OPEN_FILTER = 1020,
    IDS_BAUD_9600 = 1023,
    IDS_BAUD_38400 = 1024,
    IDS_HELP_FILE = 1025,
    IDS_MODEL_GEN4 = 1026,
    IDS_MODEL_GEN5 = 1027,
    IDS_APP_TITLE = 57344,
};

// Registers the frame's table (once; later calls do nothing).
void RegisterMainFrameStrings();
