// The questions the document screens ask before they delete lines or leave
// or overwrite a modified document.
#pragma once

#include "calcsys/shell/KeyCodes.h"

// What is asked.
enum DocConfirmKind : int {
    DOC_CONFIRM_DELETE_LINE = 1,            // "Delete Line?"
    DOC_CONFIRM_DELETE_ALL = 9,             // "Delete All?"
    DOC_CONFIRM_OVERWRITE = 14,             // save as onto an existing file
    DOC_CONFIRM_LEAVE_EXIT = KEY_CTRL_EXIT, // leaving a modified document by EXIT
    DOC_CONFIRM_SAVE = KEY_CTRL_MENU,       // "Save this file?"
    DOC_CONFIRM_LEAVE_QUIT = KEY_CTRL_QUIT, // leaving a modified document by QUIT
};

// Asks in a popup and answers 30004 for Yes (F1) and 30002 for No (F6).
// The leave questions also answer 30015 for AC, EXIT or QUIT (stay); the
// delete and overwrite questions answer EXIT or QUIT with that key's own
// code and ignore AC; "Save this file?" ignores AC, EXIT and QUIT. The
// overwrite question names the file of LineDocState's file path, without its
// folder and extension. Any other kind asks nothing and answers 30002.
int DocConfirm(int kind);
