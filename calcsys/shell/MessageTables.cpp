// Selection of the message and icon tables.
#include "calcsys/shell/MessageTables.h"

#include <cstring>

namespace {
ResourceSelection g_selection[2] = {{0, 0, kResourceBuiltIn, {}}, {0, 0, kResourceBuiltIn, {}}};
} // namespace

void ResourceSelectionReset()
{
    for (ResourceSelection& s : g_selection)
        s = {0, 0, kResourceBuiltIn, {}};
}

ResourceSelection& ResourceSelectionOf(int kind)
{
    return g_selection[kind == RESOURCE_ICONS ? 1 : 0];
}

int ResourceTableCount(int kind)
{
    switch (kind) {
    case RESOURCE_MESSAGES: return 5;
    case RESOURCE_ICONS: return 1;
    default: return 0;
    }
}

void FixResourceSelection(int kind)
{
    if (kind != RESOURCE_MESSAGES && kind != RESOURCE_ICONS)
        return;
    ResourceSelection& s = ResourceSelectionOf(kind);
    if (s.index < ResourceTableCount(kind))
        return;
    // Table 0 is built in: no language file stands behind it.
    s.index = 0;
    s.storageAddress = 0;
    s.recordNumber = kResourceBuiltIn;
    std::memset(s.fileName, 0, sizeof s.fileName);
}
