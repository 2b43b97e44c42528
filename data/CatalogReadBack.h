// The check every catalog save passes before its file takes the old one's place: the bytes just
// written are read with the format's own loader (the one that opens such a file), and what comes
// back is compared item by item with the list that was saved: every header byte and every record
// byte, less the fields a format does not hold, which are named in one table (CatalogReadBack.cpp).
// A file that would not give back what it was saved from is refused with the item and the cause.
#pragma once
#include "platform/CString.h"

class CObList;

// How a catalog file is read, and whether it is the text form (.cat) or the record form (.kes).
struct CatalogFormat {
    CObList* (*load)(const char* path);
    bool text;
};

// Empty when the file at `writtenPath` reads back, with `format`'s loader, as `list` item for item;
// else why not, naming the first item that does not come back as it was saved (its group and name)
// and how it differs. The loader's own messages are not shown: a loader that refuses the file gives
// its complaint as the cause.
CString CatalogReadBackDifference(CObList* list, const CatalogFormat& format, const char* writtenPath);

// Empty when `back` holds the items of `saved` in order, each with the same header and records (less
// the fields the format does not hold: `text` for the text form); else the first difference, naming
// the item.
CString CatalogListDifference(CObList* saved, CObList* back, bool text);
