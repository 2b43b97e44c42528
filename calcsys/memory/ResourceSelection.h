// Which message table and which function-key icon table are selected, and
// where a selected language or icon file lies in storage memory. The shell's
// message tables (calcsys/shell/MessageTables.h) read the selection and
// select; the storage file system keeps it valid when such a file is renamed,
// moved by an optimisation or deleted.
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

// Selects the kind's built-in table 0: no storage address, record number or
// file name.
void SelectBuiltInTable(int kind);
// Both selections back to the built-in table 0 (the load-time value).
void ResourceSelectionReset();
