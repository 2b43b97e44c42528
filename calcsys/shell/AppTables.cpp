// The application manager's lookups in the application and strip-kind
// tables (which name every application, so they are defined at the top of
// the library, in calcsys/ApplicationTables.cpp).
#include "calcsys/shell/AppTables.h"

#include "calcsys/shell/icons/AppIcons.h"

#include <cstring>

namespace {

// Answers lookups in the two constant tables, with an array of replacement entries laid over the
// application rows. AppEntryOf looks at the replacement first and falls back to the table, so
// clearing the array brings back the table's own entries.
constexpr std::size_t kFolderCompareBytes = 8;

AppEntryFunction g_entryOverride[kApplicationCount];

// The comparison stops at a terminator or after eight characters, so a shorter name has to match
// as a whole.
bool SameFolder(const char* a, const char* b)
{
    return std::strncmp(a, b, kFolderCompareBytes) == 0;
}

} // namespace

AppEntryFunction AppEntryOf(int row)
{
    if (row < 0 || row >= kApplicationCount)
        return nullptr;
    return g_entryOverride[row] != nullptr ? g_entryOverride[row] : ApplicationTable[row].entry;
}

void SetAppEntry(int row, AppEntryFunction entry)
{
    if (row >= 0 && row < kApplicationCount)
        g_entryOverride[row] = entry;
}

void AppEntriesReset()
{
    for (AppEntryFunction& entry : g_entryOverride)
        entry = nullptr;
}

int AppLookup(StripKindEntry* record)
{
    for (const StripKindEntry& row : StripKindTable) {
        // The null test comes first because strncmp needs two valid strings; a record without a
        // folder matches no row.
        if (record->folder != nullptr && SameFolder(row.folder, record->folder) && row.subMode == record->subMode) {
            *record = row;
            return 1;
        }
    }
    // A miss changes the icon alone; the record's other fields keep the caller's values.
    record->titleIcon = kDefaultStripIcon;
    return 0;
}

int StripKindCount()
{
    return kStripKindCount;
}

int StripKindRange(int* first, int* count)
{
    *first = 0;
    *count = kStripKindCount;
    return *first + *count;
}

int StripKindGetRow(int n, StripKindEntry* row)
{
    if (n < 0 || n >= kStripKindCount)
        return 0;
    *row = StripKindTable[n];
    return 1;
}

int AppCount()
{
    return kApplicationCount;
}
