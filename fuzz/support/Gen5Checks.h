// What the generation-5 fuzz targets check of a list that a generation-5 reader returned: every
// object is of generation 5; an item header is 38 bytes; a main-memory item owns exactly one record,
// as long as its capacity says and within the size limit of one item; collections hold no items of
// their own; the text views run and the grids write only inside the rows and columns they set up.
// Also the loaders and savers of generation 5 for the targets.
#pragma once
#include <string>

#include "platform/CString.h"

class CObList;

void KesFuzzCheckGen5Objects(CObList* list);

CObList* KesFuzzLoadGen5Records(const CString& path);
bool KesFuzzSaveGen5Records(const CString& path, CObList* list);
CObList* KesFuzzLoadGen5Text(const CString& path);
// The saver's result: the text savers refuse objects they cannot write whole.
bool KesFuzzSaveGen5Text(const CString& path, CObList* list);
// The whole file (empty when it cannot be read).
std::string KesFuzzFileBytes(const CString& path);
