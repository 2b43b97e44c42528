// Drawing a file list on the 21 x 8 text screen and moving its cursor: the
// title line, up to six rows with marks, sizes and scroll arrows, the
// free-bytes line, the empty and no-card pages, marking, and pruning the
// function-key menu in use of the operations that make no sense.
//
// Rows are on lines 2 .. rows+1; line 7 shows the free bytes of a 5-row
// list; line 8 is the function-key bar. A row text is 21 columns: column 1
// the mark, then "[folder]", "<group>" or the name in 12 columns, ":" in
// column 14 and the size in columns 15-20 for groups, files and items, and
// column 21 for the scroll arrow.
#pragma once

#include "calcsys/shell/FileList.h"

#include <string>

constexpr int kFileRowBytes = 48;

// Menu values the pruning looks for.
enum : std::uint32_t {
    FILE_MENU_SELECT = 55,
    FILE_MENU_DELETE = 56,
    FILE_MENU_TRANSMIT = 141,
    FILE_MENU_NEW = 390,
    FILE_MENU_SEARCH = 391,
    FILE_MENU_COPY = 909,
    FILE_MENU_MAKE_FOLDER = 910,
    FILE_MENU_SELECT_ALL = 920,
    FILE_MENU_RENAME = 944,
    FILE_MENU_OPEN = 945,
};

// A name field without the NULs that fill it (fields are not always terminated).
std::string NameFieldText(const char* field);

// The six row texts of the current slots (blank beyond rows or for a blank slot).
void FileListRowTexts(const FileListState* list, char rows[kFileListSlots][kFileRowBytes]);
// The whole list: title, rows (the cursor row reversed), marks, arrows and,
// for a 5-row list, the free bytes.
void FileListDraw(const char* title, const FileListState* list, const char rows[kFileListSlots][kFileRowBytes]);
// The title message, then "[" + the open folder in eight columns + "]";
// text holds kFileRowBytes bytes.
void FileListTitle(int titleMessage, const FileListState* list, char* text);
// Line 7: the count right-aligned in seven columns and " Bytes Free", or
// from 10,000,000 on the count in KBytes and " KBytes Free".
void ShowFreeBytes(std::uint32_t n);
void FileListEmptyPage(const char* title, const FileListState* list);
void FileListNoCardPage(const char* title, const FileListState* list);
void FileListCursorUp(FileListState* list);
void FileListCursorDown(FileListState* list);
// Flips the mark of the cursor entry when the cursor is on a visible row.
void FileListToggleMark(FileListState* list);
void FileListMarkAll(FileListState* list);
// In the menu record the bar shows, empties the make-folder and rename items.
void MenuRemoveFolderOps();
// Empties select, delete, transmit, search, copy, select-all, rename and
// open, and new when withNew is set.
void MenuRemoveEntryOps(int withNew);
// Whether the menu record the bar shows offers select.
bool MenuHasSelect();
