// The selection of the message and icon tables.
#include "calcsys/memory/ResourceSelection.h"

namespace resource_selection {
namespace {

ResourceSelection g_selection[2] = {{0, 0, kResourceBuiltIn, {}}, {0, 0, kResourceBuiltIn, {}}};

} // namespace
} // namespace resource_selection

ResourceSelection& ResourceSelectionOf(int kind)
{
    return resource_selection::g_selection[kind == RESOURCE_ICONS ? 1 : 0];
}

void SelectBuiltInTable(int kind)
{
    // The whole struct is assigned, so the empty braces also zero all 12 bytes of fileName and no
    // part of an earlier file's name stays behind.
    ResourceSelectionOf(kind) = {0, 0, kResourceBuiltIn, {}};
}

void ResourceSelectionReset()
{
    SelectBuiltInTable(RESOURCE_MESSAGES);
    SelectBuiltInTable(RESOURCE_ICONS);
}
