// Stands in for the memory-image browsers' registry of open image files until those browsers
// exist: it holds nothing and is never loaded, so the image-file lists are never written from it.
#pragma once
#include <vector>

#include "platform/CString.h"

class CImageRegistry {
public:
    // Whether the registry read its image files (only a loaded registry writes its lists back).
    bool IsLoaded() const { return false; }
    // The paths of the main-memory (kind 1) or storage-memory images, in list order.
    std::vector<CString> Paths(int kind) const { (void)kind; return {}; }
    // Empties the registry (kind -1: every kind).
    void RemoveAll(int kind) { (void)kind; }
};
