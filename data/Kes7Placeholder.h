// Stand-ins for the generation-7 services that the list functions call: the main-memory space check
// and removal of the generation-7 object base, and the
// main-memory image file functions. They are declared under their own names; until those services
// exist every one answers "not available" (0 or null), and the list functions fail their
// generation-7 branches cleanly. Remove this file when the services land and call them directly.
#pragma once

class CObList;
class CObListEx;
class CPtrArray;
class CKesmoObject;

namespace Kes7Placeholder {
// CKesmoObject7::McsSpaceSize: whether the items of `added` fit into main memory beside those of
// `current` (1), else 0 (link error word 2 when memory is full).
int McsSpaceSize(CObList* current, CObList* added);
int McsSpaceSize(CObList* current, CKesmoObject* added);
// CKesmoObject7::RemoveKesObjListMcs: removes the selected items from the main-memory image behind
// the list and makes the list mirror the image; 1 or 0.
int RemoveKesObjListMcs(CObList* list, CPtrArray* selection);
// SaveKesmoMcsFile / LoadKesmoMcsFile: the main-memory image file functions.
int SaveKesmoMcsFile(const char* path, CObList* list);
CObList* LoadKesmoMcsFile(const char* path, CObList* target);
} // namespace Kes7Placeholder
