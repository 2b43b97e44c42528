/*
 * Holds the program's own texts by id and hands them to the string table in one call. Code
 * elsewhere then fetches them with LoadResString, as MakePromptFileRequest does for dialog filters
 * and titles, so registration has to come before the first such lookup.
 */
#include "app/PcLinkAppStrings.h"

#include <iterator>

#include "platform/StringTable.h"

namespace {
// File-dialog entries with line breaks are data for MakePromptFileRequest, which cuts at the first
// two: entry 1028 gives extension "g1r", no default name, and the rest as filter, while the image
// entry proposes "*.bmp". Inside a filter, "|" separates labels from patterns and "||" ends the
// list. In the message texts a line break is just a new line. A "%s" marks where a name goes, so
// an edited text must keep it.
const StringTableEntry pcLinkAppStrings[] = {
    {IDS_FRAME_TITLE, "ZQ-731"},
    {IDS_NO_SELECT_DATA, "No select data"},
    {IDS_NO_MORE_OPEN_FILE, "No more open file."},
    {IDS_OPEN_FILTER, ".cat\n\nKESMO file (*.cat;*.kes)|*.cat;*.kes|Bitmap file (*.bmp;*.dib)|*.bmp;*.dib||"},
    {IDS_CATALOG_SAVE_FILTER, "KESMO file (*.cat)|*.cat||"},
    {IDS_IMAGE_SAVE_FILTER,
     ".bmp\n*.bmp\nBitmap file (*.bmp;*.dib)|*.bmp;*.dib|TIFF file (*.tif)|*.tif|PCX file (*.pcx)|*.pcx||"},
    {IDS_BAUD_RATE_9600, "9600"},
    {IDS_BAUD_RATE_38400, "38400"},
    {IDS_HELP_FILE, "index.html"},
    {IDS_APP_TITLE, "KESMO ZQ-731"},
    {IDS_OPEN_TITLE, "Open"},
    {IDS_SAVE_AS_TITLE, "Save As"},
    {IDS_UNTITLED, "Untitled"},
    {IDS_ASK_TO_SAVE, "Save changes to %s?"},
    // The memory browsers' messages.
    {1002, "%s includes invalid extension"},
    {1008, "%s has no text format"},
    {1012, "%s has no object. Delete this file ?"},
    {1028, ".g1r\n\nMain memory image file (*.g1r)|*.g1r|Bitmap file (*.bmp;*.dib)|*.bmp;*.dib||"},
    {1029, ".g1s\n\nStorage memory image file (*.g1s)|*.g1s|Bitmap file (*.bmp;*.dib)|*.bmp;*.dib||"},
    {1030, ".g1m\n\nMCS File (*.g1m)|*.g1m||"},
    {1031, ".g1r\n\nMain memory image file (*.g1r)|*.g1r||"},
    {1032, ".g1s\n\nStorage memory image file (*.g1s)|*.g1s||"},
    {1033, ".g1m\n\nMCS File (*.g1m)|*.g1m|Data logger File (*.g1e)|*.g1e|Add-in File (*.g1a)|*.g1a|"
           "Language File (*.g1n)|*.g1n|Library File (*.g1l)|*.g1l|All Files (*.*)|*.*||"},
    {61225, ".g1r"},
    {61226, ".g1s"},
    {61227, "File name is invalid."},
    {61230, "A folder with the name you specified already exists.\nSpecify a different foldername."},
    {61231, "Selected items are invalid."},
    {61232, "An error occurred during data transmission."},
    {61233, "Connection to the Calculator was closed."},
    {61234, "The image '%s' could not be created."},
    {61235, "The folder '%s' could not be created."},
    {61236, "'%s'\nThis file name is invalid."},
    {61237, "'%s' already exists.\nDo you want to replace it?"},
    {61238, "CSV error\nAttempted to convert data other than List, List File, Matrix, or Spreadsheet."},
    {61239, "Delete selected item(s)? Are you sure?"},
    {61240, "'%s'\nThe image is already inserted.\nSelect a different image."},
    {61241, "Application ERROR."},
    {61242, "The data could not be transfered. Necessary to select a Calculator icon."},
    {61243, "The data could not be transfered. Necessary to select an Image icon."},
    {61246, "This item name is invalid."},
    {61247, "'%s'\nThis item name is invalid."},
    {61248, "%s\nWould you like to start the Optimization?"},
    {61249, "   Optimization\n    Complete!"},
    {61250, "\nWould you like to start the Optimization?"},
};
} // namespace

void RegisterPcLinkAppStrings()
{
    // std::size takes the count from the array, so a new row needs no change here. The array lasts
    // for the whole run, so a pointer to it stays valid after this call.
    RegisterStringTable("ZQ731", pcLinkAppStrings, std::size(pcLinkAppStrings), true);
}
