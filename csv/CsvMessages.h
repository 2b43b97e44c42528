// The messages of the CSV exchange, shown with an OK button.
#pragma once
#include "platform/CString.h"

// A failed save is headed by this and the file's path, as every save of the program is; why below.
inline constexpr const char* kCsvSaveFailedBefore = "Failed to save ";
inline constexpr const char* kCsvMemoryError = "Memory Error";
inline constexpr const char* kCsvNameInvalid = "File name is invalid.";

void ShowCsvMessage(const CString& text);
