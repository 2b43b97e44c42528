// Stands in for the documents of the window families that do not exist yet (catalog, text, image,
// grid, the two memory-image browsers): it refuses to open, so its template makes no window and
// hands back whatever was pending.
#pragma once
#include "app/shell/Document.h"

class CPlaceholderDocument : public CDocument {
public:
    bool OnNewDocument() override { return false; }
    bool OnOpenDocument(const char* path) override { (void)path; return false; }
};
