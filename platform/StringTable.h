// String tables by module. Each module (the program, KesData, KesComn, ...) registers its own table;
// a lookup searches the program's table first, then the libraries' tables in the order they
// registered. The id ranges of the modules do not overlap.
#pragma once
#include <cstddef>

#include "platform/CString.h"

struct StringTableEntry {
    int id;
    const char* text;
};

// Registers a module's table (the entries must live as long as the process). A program's table is
// searched before every library's table.
void RegisterStringTable(const char* module, const StringTableEntry* entries, std::size_t count,
                         bool isProgram = false);

// Removes a module's table.
void UnregisterStringTable(const char* module);

// The text of `id`, or an empty text when no table has it.
CString LoadResString(int id);
bool FindResString(int id, CString& text);
