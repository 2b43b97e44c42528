// The messages of the CSV exchange, shown with an OK button.
#pragma once
#include "platform/CString.h"

inline constexpr const char* kCsvLoadFailed = "You failed to load.";
inline constexpr const char* kCsvSaveFailed = "You failed to save.";
inline constexpr const char* kCsvMemoryError = "Memory Error";
inline constexpr const char* kCsvNameInvalid = "File name is invalid.";

void ShowCsvMessage(const CString& text);
