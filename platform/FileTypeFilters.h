// The file types offered by a file dialog, given in the "label|patterns|label|patterns||" form
// that the program's file commands use (patterns separated by ';').
#pragma once
#include <vector>

#include "platform/CString.h"

// One file type: its label (as "Bitmap file (*.bmp;*.dib)") and its patterns ("*.bmp", "*.dib").
struct FileTypeFilter {
    CString label;
    std::vector<CString> patterns;
};

// The file types of `filter`, in order; parsing stops at the first empty label (the closing "||").
std::vector<FileTypeFilter> ParseFileTypeFilters(const char* filter);
