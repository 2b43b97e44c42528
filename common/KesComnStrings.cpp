/*
 * Holds the common file extensions and error texts as pairs of id and text, and registers them as
 * one table so that messages can be looked up by id. Texts with %s are format strings, so code
 * that formats one must supply a matching string.
 */
#include "common/KesComnStrings.h"

#include <iterator>

#include "platform/StringTable.h"

namespace {
// The advice begins with a line break, so MessageWithDetail puts its detail between the error
// heading and this advice.
#define KES_LINK_ADVICE \
    "\n Check whether Tool-Model Type is correctly selected.\n Check for proper connection of the " \
    "communication cable.\n Check that the port was correctly selected using Link-Communications."

const StringTableEntry kesComnStrings[] = {
    {IDS_EXT_KES, ".kes"},
    {IDS_EXT_CAT, ".cat"},
    {IDS_EXT_BMP, ".bmp"},
    {IDS_EXT_DIB, ".dib"},
    {IDS_EXT_TIF, ".tif"},
    {IDS_EXT_PCX, ".pcx"},
    {IDS_FAILED_OPEN, "Failed to open %s "},
    {IDS_FAILED_LOAD, "Failed to load %s "},
    {IDS_FAILED_SAVE, "Failed to save %s "},
    {IDS_INVALID_FORMAT, "%s is invalid format"},
    {IDS_TOO_BIG, "%s is too big"},
    {IDS_FAILED_SEEK, "Failed to seek %s "},
    {IDS_RECEIVE_ERROR, "Receive error" KES_LINK_ADVICE},
    {IDS_TRANSMIT_ERROR, "Transmit error" KES_LINK_ADVICE},
    {IDS_MEMORY_FULL, "Memory Full Error"},
    {IDS_DATA_ATTRIBUTION_ERROR, "Data attribution error"},
    {IDS_DATA_MODE_ERROR, "Data mode error"},
    {IDS_SUM_ERROR, "Sum error"},
    {IDS_FAILED_OPEN_COM, "Failed to open COM port"},
    {IDS_COM_PORT_ERROR, "COM port error"},
    {IDS_EXT_G1M, ".g1m"},
    {IDS_EXT_G1R, ".g1r"},
    {IDS_EXT_G1S, ".g1s"},
    {IDS_OVERWRITE, "%s\nWould you like to replace the existing file."},
    {IDS_MEMORY_LOW, "Memory is running low. Please close windows and save documents to avoid losing data."},
    {IDS_APPLICATION_ERROR, "Application ERROR."},
    {IDS_CONNECTION_CLOSED, "Connection to the Calculator was closed."},
};
} // namespace

void RegisterKesComnStrings()
{
    // The count comes from the array itself, so a new row needs no change here.
    RegisterStringTable("KesComn", kesComnStrings, std::size(kesComnStrings));
}
