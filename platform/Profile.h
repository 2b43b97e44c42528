// Settings kept as "[section]" and "key=value" lines in a text file (the ini file of the data
// folder, and the program's settings file in place of the registry).
#pragma once
#include <string>

#include "platform/CString.h"

CString ReadProfileString(const char* file, const char* section, const char* key, const char* fallback);
int ReadProfileInt(const char* file, const char* section, const char* key, int fallback);
// The value that the text after a line's '=' stands for: the text without the blanks round it (the
// blanks of the C locale), and without one pair of enclosing double quotes where ProfileValueText
// put them.
std::string ProfileValueRead(const std::string& text);
// The text written after '=' for `value` so that ProfileValueRead gives it back: the value as it is,
// or enclosed in double quotes when reading would change it (blanks at either end, or such a value
// already enclosed in quotes).
std::string ProfileValueText(const std::string& value);
// Sets one value (null value: removes the key), written as ProfileValueText gives it; a value
// holding a line end is refused (false) and nothing is written, and so is any value that the lines
// about to be written would not give back for its section and key as the reader finds them (a
// section or key name with blanks at its ends, say, which reading takes off). The file is replaced whole through
// ReplaceFileThrough (platform/FileReplace.h), so a failed write never leaves half a file. False
// when it cannot be written.
bool WriteProfileString(const char* file, const char* section, const char* key, const char* value);
