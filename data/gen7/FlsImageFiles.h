// Storage-memory image files (".g1s") of the data library: an image read into a new list of storage
// entries, entries written into a new image, a new empty image, PC files imported into a list's image
// and its files exported into a PC folder, folders made and the image optimised (on a connected
// calculator too). Each first sets the link error word to "application error"; a failure with a
// better reason replaces it.
#pragma once
#include <string>

class CKesmoObject;
class CObList;
class CObListEx;
struct tagCONNECT_DEVICE;

// A new list mirroring the image at `path` (the list keeps the image bound); null when the image
// cannot be opened, fails the storage check (the open-failure message; the file is left as it is)
// or a folder of it cannot be read. The target is not used.
CObListEx* LoadKesmoFlsFile(const char* path, CObList* target);
// Writes the list's entries into a new image at `path`, which replaces the file there only once it is
// whole. 1 for a null or empty list; 0 when the list's own image cannot be opened or a file cannot be
// read or written.
int SaveKesmoFlsFile(const char* path, CObList* list);
// A new, empty, formatted image at `path` and the list mirroring it, or null.
CObListEx* NewKesmoFlsFile(const char* path);
// Imports the PC file as a storage file of the list's image, into the target folder entry (null: the
// root), asking before a file of the same name is replaced. 1 when it was added or the user declined
// the replacement; 0 on failure (link error word 2 when it does not fit the free space), and then
// `reason`, when given, says why in a few words.
int LoadKesmoMcsIntoFls(const char* path, CObList* list, CKesmoObject* target, std::string* reason = nullptr);
// Exports the files of the entries into the PC folder (one PC folder per storage folder), asking
// before existing PC files are replaced. 1 for a null or empty list; 0 when the image cannot be opened
// or a file cannot be read or written.
int SaveKesmoMcsIntoFls(const char* folder, CObList* list);
// Makes the storage folder on the connected calculator (with a description) and then in the list and
// its image: 1 when made, else 0 (list and image unchanged). A name this side refuses, or an image
// that cannot be opened, fails before anything is sent. A failure on the link (the calculator's
// refusal included) has been shown, and the link error word is then PCLINK_REPORTED.
int MakeKesmoFlashFolder(CObList* list, const char* name, tagCONNECT_DEVICE* device);
// Optimises the calculator's storage memory (with a description; the list is not touched) or else the
// list's image: the optimisation's result (1 success), or 0. A failure on the link (the calculator's
// refusal included) has been shown, and the link error word is then PCLINK_REPORTED.
int ExecKesmoFlashGarbageCollection(CObList* list, tagCONNECT_DEVICE* device);
// Adds one entry per folder and per root file of the image folder (empty: the root) to the list,
// folders with their files. 0 when an entry cannot be built or a folder cannot be read.
int ReadFlashData(CObListEx* list, const char* folder);
