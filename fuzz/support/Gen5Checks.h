// What the generation-5 fuzz targets check of a list that a generation-5 reader returned: every
// object is of generation 5; an item header is 38 bytes; a main-memory item owns exactly one record,
// as long as its capacity says and within the size limit of one item (add-ins and backups alike,
// within theirs); a function record holds at least its frame; setup records hold no records;
// collections hold no items of their own; the text views run and the grids write only inside the rows and columns they set up.
// Also the loaders and savers of generation 5 for the targets.
#pragma once
#include "platform/CString.h"

class CObList;

void KesFuzzCheckGen5Objects(CObList* list);

CObList* KesFuzzLoadGen5Records(const CString& path);
bool KesFuzzSaveGen5Records(const CString& path, CObList* list);
CObList* KesFuzzLoadGen5Text(const CString& path);
// The saver's result: the text savers refuse objects they cannot write whole.
bool KesFuzzSaveGen5Text(const CString& path, CObList* list);
// Saved as a record file, the list loads again, passes the checks and saves to the same bytes.
void KesFuzzCheckGen5RecordRoundTrip(CObList* list);
// Saved as a text file (when the savers take every object), whatever loads from it passes the checks.
void KesFuzzCheckGen5TextRoundTrip(CObList* list);
