/*
 * Registers the item windows' message table from a static object's constructor, so no explicit
 * call is needed.
 */
#include "app/text/TextStrings.h"

#include <iterator>

#include "platform/StringTable.h"

namespace {
const StringTableEntry textStrings[] = {
    {IDS_TEXT_TOO_MUCH_DATA, "Too much data to display"},
};

// Defined after textStrings, since one file's globals initialize in order of definition.
struct TextStringsLoader {
    TextStringsLoader() { RegisterTextStrings(); }
} textStringsLoader;
} // namespace

void RegisterTextStrings()
{
    RegisterStringTable("ZQ731.text", textStrings, std::size(textStrings), true);
}
