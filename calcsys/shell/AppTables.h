// The application manager's tables: the 15 rows of the main menu and the 17
// application screens that a notebook strip can hold. These tables never
// reach a file, so names, entries and icons are plain pointers.
#pragma once

#include <cstdint>

// An application entry: (first, sub-mode). The result is not used; most
// entries never return (a task switch leaves them).
using AppEntryFunction = int (*)(int first, std::uint16_t subMode);

constexpr int kApplicationCount = 15;
constexpr int kStripKindCount = 17;

struct ApplicationEntry {
    const char* folder; // zero-terminated, up to 8 characters
    AppEntryFunction entry;
    std::uint32_t flags; // never read
    const std::uint8_t* icon; // 32 x 17, 4 bytes a row
};
extern const ApplicationEntry ApplicationTable[kApplicationCount];

struct StripKindEntry {
    std::uint16_t index;
    std::uint16_t subMode;
    const char* folder;
    std::uint32_t titleMessage; // begins with two skip characters
    AppEntryFunction entry;
    const std::uint8_t* titleIcon; // 32 x 11, 4 bytes a row
};
extern const StripKindEntry StripKindTable[kStripKindCount];

// The entry the manager calls for a row: the table's, unless one was put in
// the row at run time (tests run applications of their own this way).
AppEntryFunction AppEntryOf(int row);
// Puts an entry in a row (null: the table's again); AppManagerReset clears them all.
void SetAppEntry(int row, AppEntryFunction entry);
void AppEntriesReset();

// Finds the strip kind whose folder (8 bytes compared) and sub-mode equal
// the record's and copies the whole row into it: 1. When none does, the
// record's icon becomes the default framed title icon: 0.
int AppLookup(StripKindEntry* record);

int StripKindCount();
// First row and count; returns first + count.
int StripKindRange(int* first, int* count);
// Copies row n: 1, or 0 when n is 17 or more (or negative).
int StripKindGetRow(int n, StripKindEntry* row);
int AppCount();
