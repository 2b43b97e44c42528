// Copying the marked entries of a storage file list into main memory, into a
// folder of the storage memory or onto the SD card; copying one storage
// file; and the folder-choice popup that picks a target folder.
//
// Paths are 16-bit texts of at most 261 characters built from a device path
// ("\\fls0\" or "\\crd0\"), a folder name and a file name. The SD card is
// named as a copy target by the host drive path "c:\"; the file interface
// has no such device, so a copy there ends in the card error box and writes
// nothing.
#pragma once

#include "calcsys/shell/FileList.h"

#include <cstdint>

// The folder-choice popup's results.
enum : int { CHOOSE_FOLDER_ROOT = 0, CHOOSE_FOLDER_FOLDER = 1, CHOOSE_FOLDER_CANCEL = -1 };
constexpr int kChooseFolderEntries = 100;

// Copies the marked entries of a storage list, each file in turn, reporting
// every failure through CopyResultMessage; 0, -13 (a main-memory import
// stopped at a question) or the code that ended the copy. -5 for a list of
// another device.
int CopyMarked(FileListState* list);
// The folder-choice popup for a 16-bit device name ("fls0", "crd0"): 1 with
// path "\\device\folder\", 0 with "\\device\" for ROOT, -1 for EXIT or
// QUIT. A host drive path ("c:\") gives 0 at once with path untouched;
// another name gives -1.
int ChooseFolder(const std::uint16_t* deviceName, std::uint16_t* path);
// Copies one storage file into targetFolder (see CopyTargetPath); 0 or the
// failing code. A target that the copy created and could not fill is
// deleted again.
int StorageFileCopy(const std::uint16_t* targetFolder, const std::uint16_t* sourcePath);
