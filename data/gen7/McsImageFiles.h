// Main-memory image files of the data library: a file read into a new list of generation-7 objects
// (or merged into a list), a list written to a file, a new empty file. Each first sets the link error
// word to "application error"; a failure with a better reason replaces it.
#pragma once

class CObList;
class CObListEx;

// Without a target: a new list mirroring the file. With a target: the file's items are merged into
// it, the target is written to its own file after a successful load, and an emptied list is
// returned. Null on failure.
CObList* LoadKesmoMcsFile(const char* path, CObList* target);
// 1 on success and for a null or empty list (nothing is written then), else 0.
int SaveKesmoMcsFile(const char* path, CObList* list);
// A new empty main-memory file at `path` and the list that mirrors it, or null.
CObListEx* NewKesmoMcsFile(const char* path);
