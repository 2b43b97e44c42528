// Selection of the message table (language) and of the function-key icon
// table. The tables themselves come with the rest of the shell; the storage
// file system keeps the selection valid when a language file moves or goes.
#pragma once

#include <cstdint>

enum : int {
    RESOURCE_MESSAGES = 0,
    RESOURCE_ICONS = 1,
};

// Record number of a built-in table.
constexpr std::uint16_t kResourceBuiltIn = 0xFFFF;

struct ResourceSelection {
    std::int32_t index;           // selected table; -1 none
    std::uint32_t storageAddress; // where a language file's data lies in storage memory (0 built in)
    std::uint16_t recordNumber;   // storage record of the language file; kResourceBuiltIn for none
    char fileName[12];            // the language file's name
};

// The selection of a kind (messages or icons); other kinds give the message selection.
ResourceSelection& ResourceSelectionOf(int kind);

// Both selections back to the built-in table 0 (the load-time value).
void ResourceSelectionReset();

// Tables of a kind: 5 message tables, 1 icon table; 0 for other kinds.
int ResourceTableCount(int kind);

// When the kind's selected index is not below its count, selects the
// built-in table 0 (no storage address, record number or file name). Other
// kinds: nothing.
void FixResourceSelection(int kind);
