// The browser of the storage memory ("fls0") and the SD card ("crd0"): one
// folder level of a FileListState drawn as a list, and the operations the
// caller's function-key record offers on it (open a folder, mark, delete,
// copy, make and rename folders, search, hand a chosen path back).
//
// The caller owns the list and the path buffer (kFilePathChars characters),
// so that its next visit shows the same list with the cursor on the entry
// chosen last. The browser keeps a working path: the device path, the open
// folder with "\" and the wildcard pattern. Folders do not nest: inside a
// folder the make-folder and rename items leave the menu.
#pragma once

#include "calcsys/shell/FileList.h"
#include "calcsys/shell/FunctionKeyMenus.h"

#include <cstdint>

// Command codes of the browser besides the keys and FILE_MENU_* values.
enum : int {
    BROWSER_DEVICE_SWITCH = 681,  // the caller changes device
    BROWSER_STORAGE_SWITCH = 1000,
};

// The browser. pattern is 8-bit ("*.*", or "*.g1e" for the notebook);
// device is the list's device byte (FILE_LIST_STORAGE or FILE_LIST_CARD,
// plus FILE_LIST_NOTEBOOK for the notebook's file selection). Returns the
// code that ended it; for EXE (notebook mode), open (945) and transmit (141)
// path holds the chosen entry's path, and so it does for EXIT or QUIT at the
// root while the running application is the link application ("@LINK").
int FileSelectScreen(int titleMessage, const char* pattern, const MenuRecord* menuRecord, FileListState* list,
                     std::uint16_t* path, int device);

// The operations, on the browser's list. workPath is the working path
// (device path, "folder\" when a folder is open, pattern), which OpenFolder
// rewrites; DeleteEntries re-reads the list through it.
void OpenFolder(std::uint16_t* workPath, FileListState* list);
void MakeFolder(FileListState* list);
void RenameFolder(FileListState* list);
void DeleteEntries(const std::uint16_t* workPath, FileListState* list);
// The search form: the cursor goes to the first entry of its level whose
// name matches the typed text followed by "*.*"; inside a main-memory group
// the group's members are searched. Also used by the main-memory item list.
void SearchEntry(FileListState* list);
// The new notebook file name: 1 with path = device path, "folder\" and the
// name (the caller adds the extension); 0 for EXIT or QUIT; -1 with the path
// emptied when the SD card cannot take a file.
int NewNotebookName(FileListState* list, std::uint16_t* path);
