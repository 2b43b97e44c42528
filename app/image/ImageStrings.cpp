/*
 * Adds the image windows' own message to the program's string table, taking the count from the
 * array.
 */
#include "app/image/ImageStrings.h"

#include <iterator>

#include "platform/StringTable.h"

namespace {
const StringTableEntry kImageStrings[] = {
    {IDS_IMAGE_INVALID_EXTENSION, "%s includes invalid extension"},
};
} // namespace

void RegisterImageStrings()
{
    RegisterStringTable("ZQ731 image", kImageStrings, std::size(kImageStrings), true);
}
