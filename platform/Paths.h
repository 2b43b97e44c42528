// Where the program keeps its files. Each folder can be moved by an environment variable, so that
// tests run in a scratch folder:
//   KES_TEMP_DIR       the temporary folder (default: $TMPDIR, else /tmp)
//   KES_DOCUMENTS_DIR  the user's documents folder (default: $HOME/Documents)
//   KES_CONFIG_DIR     the folder of the program's settings (default: $XDG_CONFIG_HOME/Kesmo, else
//                      $HOME/.config/Kesmo)
// Folder paths returned here end with '/'.
#pragma once
#include "platform/CString.h"

CString GetTempFolder();
// A folder of the temporary folder that only this user can reach (mode 0700), created when
// missing; empty when it cannot be had safely (owned by another user, a symbolic link, not a folder).
// `why`, when given, receives the reason of an empty answer (the system's, where it gave one).
CString GetPrivateTempFolder(CString* why = nullptr);
// The path that GetPrivateTempFolder checks and returns, whether it can be had or not (for messages).
CString GetPrivateTempFolderName();
CString GetDocumentsFolder();
// The data folder: documents folder + "KESMO/ZQ-731/", created when missing (empty on failure).
CString GetDataFolder();
// The ini file of the data folder ("ZQ-731.ini").
CString GetIniFilePath();
// The settings file of the program (the key-value store in place of the registry).
CString GetSettingsFilePath();

// The number of the user the program runs as.
unsigned CurrentUserId();
// `path` made absolute with its "." and ".." folded, so that it still names the file after the
// working folder changes and two spellings of one file compare equal; `path` itself when the system
// cannot tell.
CString AbsolutePath(const char* path);

// Creates a folder and its parents (mode 0700 for new ones); true when it exists afterwards.
bool MakeSureDirectoryPathExists(const char* path);
