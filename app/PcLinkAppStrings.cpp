#include "app/PcLinkAppStrings.h"

#include <iterator>

#include "platform/StringTable.h"

namespace {
const StringTableEntry pcLinkAppStrings[] = {
    {IDS_CATALOG_SAVE_FILTER, "KESMO file (*.cat)|*.cat||"},
    {IDS_IMAGE_SAVE_FILTER,
     ".bmp\n*.bmp\nBitmap file (*.bmp;*.dib)|*.bmp;*.dib|TIFF file (*.tif)|*.tif|PCX file (*.pcx)|*.pcx||"},
    {IDS_OPEN_TITLE, "Open"},
    {IDS_SAVE_AS_TITLE, "Save As"},
    {IDS_UNTITLED, "Untitled"},
    {IDS_ASK_TO_SAVE, "Save changes to %s?"},
};
} // namespace

void RegisterPcLinkAppStrings()
{
    RegisterStringTable("KesAppCore", pcLinkAppStrings, std::size(pcLinkAppStrings), true);
}
