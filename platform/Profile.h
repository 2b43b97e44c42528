// Settings kept as "[section]" and "key=value" lines in a text file (the ini file of the data
// folder, and the program's settings file in place of the registry).
#pragma once
#include "platform/CString.h"

CString ReadProfileString(const char* file, const char* section, const char* key, const char* fallback);
int ReadProfileInt(const char* file, const char* section, const char* key, int fallback);
// Sets one value (null value: removes the key). A value with blanks at either end, or enclosed in
// double quotes, is written enclosed in double quotes, which the reader takes off; a value holding a
// line end is refused (false) and nothing is written. The file is replaced whole through
// ReplaceFileThrough (platform/FileReplace.h), so a failed write never leaves half a file. False
// when it cannot be written.
bool WriteProfileString(const char* file, const char* section, const char* key, const char* value);
