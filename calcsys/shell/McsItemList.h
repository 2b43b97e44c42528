// The main-memory item list: the rows of McsListGroups (SETUP, ALPHA MEM,
// single items, group headers with their members) in a FileListState of
// device 0, five rows and the free bytes of main memory under them. Rows are
// marked with the group rules (a header shows a partial mark while only some
// of its members are marked), deleted, copied into one main-memory file on
// the storage memory or the SD card, searched, or handed over for
// transmission. Marks live in the list only until an operation runs.
#pragma once

#include "calcsys/shell/FileList.h"
#include "calcsys/shell/FunctionKeyMenus.h"

#include <cstdint>

// The screen: title "Main Mem", the rows and menuRecord's bar. Returns EXIT,
// QUIT (at the top level) or 141 (transmit).
int McsItemListScreen(const MenuRecord* menuRecord, FileListState* list);

// Fills a freshly reset list with the rows of main memory.
void McsItemListFill(FileListState* list);
void McsItemToggleMark(FileListState* list);
void McsItemMarkAll(FileListState* list);
void McsItemOpenGroup(FileListState* list);
void McsItemCloseGroup(FileListState* list);
// Deletes the items of the marked rows after a question ("ALPHA MEM" clears
// the letter variables, "SETUP" resets the setup) and reads the list again.
void McsItemsDelete(FileListState* list);
// Copies the marked rows into a ".g1m" file in a folder the user chooses,
// under a name the user types; 0 or the save's last result.
int McsItemsCopyToStorage(FileListState* list);
// Writes the marked rows that are not headers into one main-memory file
// (SETUP first when marked, then the others in list order); 0 or the
// failing code (-13: the path names an existing file, which stays).
int McsItemsSaveToFile(FileListState* list, std::uint16_t* path);
// The file name form over folderPath: the name (after a '\' at the end) and
// ".g1m" appended; 0, or -1 for EXIT or QUIT.
int FileNameInput(std::uint16_t* folderPath);
