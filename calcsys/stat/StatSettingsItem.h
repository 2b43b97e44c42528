// The size rule of the statistics settings items ("G_CND", "C_CND",
// "@SC_CND", "@SG_CND"): an item whose size is not its layout's (the item
// store pads sizes to four bytes) is read as missing and replaced whole, with
// its defaults, by the next write, so a damaged or foreign item never puts
// bytes from beyond its end into a record.
#pragma once

#include "calcsys/memory/McsItemApi.h"

#include <cstdint>

// Selects the item: 0 when it exists with the layout's size; the selection's
// code when it is missing; kStatSettingsWrongSize when its size is wrong.
int SelectStatSettingsItem(const char* dir, const char* name, std::uint32_t layoutSize);
// Deletes the item when it exists with a size that is not the layout's.
void DropWrongSizedStatSettingsItem(const char* dir, const char* name, std::uint32_t layoutSize);

// The read result of an item of the wrong size (as for a missing item).
constexpr int kStatSettingsWrongSize = MCS_ERR_NOT_FOUND;
