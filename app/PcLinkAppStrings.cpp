#include "app/PcLinkAppStrings.h"

#include <iterator>

#include "platform/StringTable.h"

namespace {
const StringTableEntry pcLinkAppStrings[] = {
    {IDS_NO_SELECT_DATA, "No select data"},
    {IDS_NO_MORE_OPEN_FILE, "No more open file."},
    {IDS_OPEN_FILTER, ".cat\n\nKESMO file (*.cat)|*.cat|Bitmap file (*.bmp;*.dib)|*.bmp;*.dib||"},
    {IDS_CATALOG_SAVE_FILTER, "KESMO file (*.cat)|*.cat||"},
    {IDS_IMAGE_SAVE_FILTER,
     ".bmp\n*.bmp\nBitmap file (*.bmp;*.dib)|*.bmp;*.dib|TIFF file (*.tif)|*.tif|PCX file (*.pcx)|*.pcx||"},
    {IDS_BAUD_RATE_9600, "9600"},
    {IDS_BAUD_RATE_38400, "38400"},
    {IDS_HELP_FILE, "ZQ731.chm"},
    {IDS_APP_TITLE, "KESMO ZQ-731"},
    {IDS_OPEN_TITLE, "Open"},
    {IDS_SAVE_AS_TITLE, "Save As"},
    {IDS_UNTITLED, "Untitled"},
    {IDS_ASK_TO_SAVE, "Save changes to %s?"},
};
} // namespace

void RegisterPcLinkAppStrings()
{
    RegisterStringTable("ZQ731", pcLinkAppStrings, std::size(pcLinkAppStrings), true);
}
