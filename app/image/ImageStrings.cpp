#include "app/image/ImageStrings.h"

#include <iterator>

#include "platform/StringTable.h"

namespace {
const StringTableEntry kImageStrings[] = {
    {IDS_INVALID_EXTENSION, "%s includes invalid extension"},
    {IDS_IMAGE_FILE_FILTER,
     ".bmp\n*.bmp\nBitmap file (*.bmp;*.dib)|*.bmp;*.dib|TIFF file (*.tif)|*.tif|PCX file (*.pcx)|*.pcx||"},
    {IDS_SAVE_AS_TITLE, "Save As"},
    {IDS_UNTITLED, "Untitled"},
    {IDS_ASK_TO_SAVE, "Save changes to %s?"},
};
} // namespace

void RegisterImageStrings()
{
    RegisterStringTable("ZQ731 image", kImageStrings, std::size(kImageStrings), true);
}
