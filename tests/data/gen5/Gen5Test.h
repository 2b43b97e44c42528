// Shared pieces of the generation-5 tests: the reference vectors and the file functions of
// generation 5; the code tables, object-list views and sink doubles of the generation-4 tests.
#pragma once
#include <string>

#include "data/gen5/KesmoObject5.h"
#include "tests/data/gen4/Gen4Test.h"
#include "tests/support/Gen5Items.h"

using Gen5Test = Gen4Test;

// A path below tests/data/gen5/vectors.
std::string Gen5VectorPath(const char* name);

// Record files and text files of generation 5 as the file functions read and write them.
CObList* LoadGen5RecordFile(const CString& path);
int SaveGen5RecordFile(const CString& path, CObList* list);
CObList* LoadGen5TextFile(const CString& path);
int SaveGen5TextFile(const CString& path, CObList* list);
// A text file of `text` in the folder, loaded.
CObList* LoadGen5Text(const ScratchFolder& folder, const std::string& text);
// A record file of the items and the end record in the folder, loaded.
CObList* LoadGen5Records(const ScratchFolder& folder, const std::vector<older::Item>& items);
// The list saved as a text file in the folder: the file's text.
std::string SavedGen5Text(const ScratchFolder& folder, CObList* list);

// A new object of the header's class holding the item (as a reception would make it), put into its
// collection; null when no class takes the header.
CKesmoObject* Gen5ObjectOf(const older::Item& item);
// A list of the objects the items make, filed as a reception files them.
CObList* Gen5ListOf(const std::vector<older::Item>& items);
