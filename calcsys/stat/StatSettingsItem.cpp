// Selecting the statistics settings items under their size rule.
#include "calcsys/stat/StatSettingsItem.h"

#include "calcsys/memory/McsItemApi.h"

namespace stat_settings_item {

namespace {

// Selects a settings item by name and accepts it only when its size equals the layout size, exact
// or rounded up to a multiple of four.
bool SizeFits(std::uint32_t size, std::uint32_t layoutSize)
{
    // For a layout of 13 bytes, (13 + 3) & ~3 is 16, so 13 and 16 pass while 14 does not.
    return size == layoutSize || size == ((layoutSize + 3u) & ~3u);
}

} // namespace

} // namespace stat_settings_item

int SelectStatSettingsItem(const char* dir, const char* name, std::uint32_t layoutSize)
{
    std::uint32_t size = 0;
    if (const McsErrorCode rc = McsSelectByName(dir, name, &size); rc != MCS_OK) return rc;
    return stat_settings_item::SizeFits(size, layoutSize) ? 0 : kStatSettingsWrongSize;
}

void DropWrongSizedStatSettingsItem(const char* dir, const char* name, std::uint32_t layoutSize)
{
    if (SelectStatSettingsItem(dir, name, layoutSize) == kStatSettingsWrongSize) McsDeleteByName(dir, name);
}
