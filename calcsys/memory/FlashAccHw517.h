// Access to one storage-memory image file (".g1s") from the PC side: open or
// create and format it, list a folder, read a file into memory, write a
// buffer as a file, make and delete folders and files, optimise, and tell
// the free size. The storage file system has one process-wide current image;
// every operation first makes this object's image the current one
// (UpFlash ... DownFlash).
//
// The static members work on PC files instead: a storage entry's data
// written as a PC file, a PC file read into memory.
#pragma once

#include <cstdint>

// One storage entry as the callers see it.
struct tagFLASHFINDINFO {
    std::uint32_t kind;     // 1 file, 2 folder
    std::uint32_t usedSize; // bytes the entry uses in the storage memory; McsIntoFlsImport: the largest size accepted
    std::uint32_t size;     // data size in bytes
    std::uint32_t address;  // after FlashImport: the storage address of the first data byte
    // GetFlsDataIfo, McsIntoFlsImport: a new buffer of the data (the caller frees it with std::free);
    // FlashExport, McsIntoFlsExport: the caller's data.
    std::uint8_t* data;
    char name[261]; // zero-terminated: a file name with its extension, or a folder name
};

// The state of one folder listing between FlashImport calls.
struct tagFLASHFINDMNG {
    std::int32_t handle; // the search handle of the file interface
};

class CFlashAccHw517 {
public:
    static constexpr int kPathSize = 261; // paths of up to 260 characters

    CFlashAccHw517();
    virtual ~CFlashAccHw517();
    CFlashAccHw517(const CFlashAccHw517&) = delete;
    CFlashAccHw517& operator=(const CFlashAccHw517&) = delete;

    // Mode 2 replaces the file at `path` by a new, fully formatted image;
    // any other mode opens the existing image. 0 on failure (message 3007,
    // link error word "reported").
    int Initialize(const char* path, int mode);
    // Opens the existing image at `path` the way the PC opens a user's image file: the image must
    // pass the storage check (FsCheck) before anything lists or reads it. A damaged image is
    // closed again as it was and refused like one that cannot be opened (message 3007, with what
    // is wrong as its second line: too short, or where its file system is damaged; link error
    // word "reported"); the object then holds no image. 1 when opened and sound.
    int OpenChecked(const char* path);
    int Finalize();
    // (Re)opens the stored path, makes it the current image and mounts it.
    int ActiveFile();
    int QuitFile();

    // One entry of the folder (empty or null: the root) per call; first = 1
    // starts a new listing. 0 when no entry is left (the search is closed then).
    int FlashImport(const char* folder, tagFLASHFINDINFO* info, tagFLASHFINDMNG* state, int first);
    // Writes info's data (size bytes, name) as a file into the folder; isNew
    // is 1 when no entry of that name existed. An existing entry stays until
    // the new one is complete.
    int FlashExport(tagFLASHFINDINFO* info, const char* folder, int& isNew);
    int FlashMakeFolder(const char* folder);
    // Optimises the image: a copy is optimised and replaces the file only
    // when the optimisation has finished.
    int FlashGarbageCollection();
    // Reads the file info->name of the folder into a new buffer (info->data).
    int GetFlsDataIfo(tagFLASHFINDINFO* info, const char* folder);
    // Deletes a file of the folder (root when empty), or with an empty name the folder with its files.
    int FlsDeleteFile(const char* name, const char* folder);
    // Free bytes of the storage memory, -1 on failure.
    int FlsImageFreeSize();

    // Writes info's data as the PC file `directory`/`folder`/name (the folder
    // made when missing), asking before replacing while ask is 1 (Yes to all
    // clears it). Names from the image that are no safe single path
    // component are refused.
    static int McsIntoFlsExport(tagFLASHFINDINFO* info, const char* folder, const char* directory, int& ask);
    // Reads a PC file into a new buffer: name, size, data, kind 1; the file
    // must not be larger than info->usedSize.
    static int McsIntoFlsImport(const char* path, tagFLASHFINDINFO* info);
    static const char* GetFlashDeviceName();
    // Whether the storage file system can hold a file of this name: one to twelve characters (as
    // much as an entry's name field keeps), no space and no backslash.
    static bool HoldsFileName(const char* name);
    // Whether it can hold a folder of this name (empty: the root): up to eight characters, no space
    // and no backslash.
    static bool HoldsFolderName(const char* folder);
    // Whether a storage name can be written back as a PC file or folder name by McsIntoFlsExport:
    // not empty, not "." or "..", no separator and no control byte (below 0x20, and 0x7F).
    static bool ExportsName(const char* name);
    // Whether the open image can take a file of this name into this folder: both names it can hold,
    // and no folder stands where the file would go.
    int CanTakeFile(const char* folder, const char* name);
    // Lower-cases every character after the first '.'.
    static void GetFileExtLower(char* name);

protected:
    int MakeFlash(const char* path, int mode);
    void FreeFlash();
    // Publishes this image as the current one (reopening it when closed); 0 when it cannot be opened.
    int UpFlash();
    void DownFlash();

private:
    int m_hFile = -1;
    char m_szPath[kPathSize] = {};
};
