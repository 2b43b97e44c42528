/*
 * Hands the frame's texts to the string table registry under the name KesAppFrame. The array has
 * static storage, so it stays valid after the call, and its length follows the rows.
 */
#include "app/MainFrameStrings.h"

#include <iterator>

#include "platform/StringTable.h"

namespace {
const StringTableEntry mainFrameStrings[] = {
    {IDS_NO_SELECT_DATA, "No select data"},
    {IDS_NO_MORE_OPEN_FILE, "No more open file."},
    {IDS_OPEN_FILTER, ".cat\n\nKESMO file (*.cat)|*.cat|Bitmap file (*.bmp;*.dib)|*.bmp;*.dib||"},
    {IDS_BAUD_9600, "9600"},
    {IDS_BAUD_38400, "38400"},
    {IDS_HELP_FILE, "ZQ731.chm"},
    {IDS_MODEL_GEN4, "qz-2210/WQZ-3370"},
    {IDS_MODEL_GEN5, "LAMBDA QZ"},
    {IDS_APP_TITLE, "KESMO ZQ-731"},
};
} // namespace

void RegisterMainFrameStrings()
{
    RegisterStringTable("KesAppFrame", mainFrameStrings, std::size(mainFrameStrings));
}
