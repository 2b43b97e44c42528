// Files and folders of the CSV exchange: the default CSV folder, the folder chooser in which a typed
// folder is created, the dialogs that ask for a CSV file to read (with what it becomes) and for a
// file to save (with its generation), and the opening of CSV output files with the "This file
// already exists" question.
#pragma once
#include <string>

#include "platform/CString.h"
#include "platform/FileReplace.h"

// What the CSV open dialog fills (the caller sets the three offered counts).
struct CSV_Target {
    int kind = 2;          // 1 matrix, 2 list, 3 list file, 4 spreadsheet
    int number = 0;        // 1-based chosen matrix (1 = A), list or list file (kinds 1 to 3)
    int listFileNumber = 0; // 1 for a single list
    int lists = 0;
    int matrices = 0;
    int listFiles = 0;
    char sheetName[9] = {}; // upper case, zero-terminated (kind 4)
};

// Results of opening an output file.
enum CsvOutputResult : int {
    CsvOutputCreated = 0,
    CsvOutputSkip = 1,
    CsvOutputCancel = 2, // cancelled, or the file could not be written (message shown)
};

// The user's data folder (created when missing), else the home folder; ends with '/'.
CString GetDefaultCsvFolder();
// The name without spaces and without \ / : * ? < > |.
CString RemoveBadNameChars(const CString& name);
// 1 to 8 characters of A-Z, 0-9, ' and ~.
bool IsValidSheetName(const CString& name);
// The rules of a typed folder: absolute; an existing folder is taken; a missing one is created,
// upper levels first, when the user agrees. Messages are shown on refusal. `folder` ends with '/'
// when accepted.
bool AcceptTypedFolder(CString& folder);

// The folder chooser; `folder` comes in as the start folder and goes out as the chosen one (with a
// trailing '/'). Nonzero when a folder was chosen.
int CallSelEditDirectry(const CString& title, CString& folder);
// The folder of a CSV export, starting in the default CSV folder. Nonzero when a folder was chosen;
// after Cancel `folder` holds the default folder without its trailing '/'.
int GetCSVSavePath(CString& folder);
// The CSV open dialog. `path` comes in with a proposed path and goes out with the chosen file.
int CallLoadCsvFileName(const CString& title, const CString& filter, CString& path, CSV_Target* target);
// The save dialog with its "Save type" (4 or 5, anything else counts as 5).
int CallSaveFileName(const CString& title, const CString& filter, CString& path, short* saveType);
// Asks for the CSV file to read, starting in the default CSV folder.
int AskCsvFileToRead(CString& path, CSV_Target* target);

// Whether the name (in the folder) needs the "This file already exists" question, and its answer:
// CsvOutputCreated with the name to use in `name`, CsvOutputSkip or CsvOutputCancel.
int ConfirmCsvFileName(const CString& folder, CString& name);
// Writes a CSV output file: the name is cleaned and confirmed, then the bytes are written beside
// the target, read back through `readBack` (when given) and renamed over it only when complete and
// read back as saved. "You failed to save." on failure, with the file's name and why below it: the
// read-back's cause, or what stands in the way of the file (read-only, a folder in its place, ...).
int WriteCsvOutputFile(const CString& folder, const CString& name, const std::string& bytes,
                       const ReadBackCheck& readBack = {});
