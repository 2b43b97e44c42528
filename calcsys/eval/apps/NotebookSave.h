// Saving the open notebook file: save, save as with the name input, and
// the save that leaving a changed document asks for.
#pragma once

// Asks a notebook name in the name form ("Mirtfolio Name", eight
// characters that IsFileNameChar takes). On EXE with a name, the notebook
// path becomes its folder part (up to and including the last backslash),
// the name and ".g1e", and 30004 is returned; a name whose path would not
// fit the path buffer gives error box 44 and the form stays. EXIT and QUIT
// cancel (30002), the path untouched. The caller's key-menu mask, menu
// sets and screen menus come back; input mode 0.
int NotebookNameInput();

// Saves the open notebook into its file for the document screen's command
// 13 (save), 14 (save as, asking the name first) or the EXIT or QUIT key
// that left a changed document: 1 saved (or nothing to save), 0 not saved.
// Save and save as clear modified; a save on leaving keeps it. A save as
// that is not done puts the old title line and path back.
int NotebookSaveFile(int command);

// Whether the open document is modified and the user wants it saved
// ("Save this file?" answered with F1).
int ConfirmSaveDocument();
