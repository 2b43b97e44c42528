/*
 * Supplies the message texts for the data string ids and registers them under the table name
 * "KesData". A static loader object does this while the program's statics are initialised, so no
 * caller has to register the table first. The table stands above the loader because statics of one
 * source file are initialised in order of definition.
 */
#include "data/KesDataStrings.h"

#include <iterator>

#include "platform/StringTable.h"

namespace {
const StringTableEntry kesDataStrings[] = {
    {IDS_DATA_PARSE_ERROR, "Parse error in line %d"},
    {IDS_DATA_ATTRIBUTION_ERROR, "Data attribution error"},
    {IDS_DATA_MEMORY_LOW,
     "Memory is running low. Please close windows and save documents to avoid losing data."},
    {IDS_DATA_REPLACE_FILE, "%s\nWould you like to replace the existing file."},
    {IDS_DATA_TRANSMITTING, "Transmitting ..."},
    {IDS_DATA_RECEIVING, "Receiving ..."},
    {IDS_DATA_SCREEN_CAPTURING, "Screen Capturing ..."},
    {IDS_DATA_HEADER_RECORD, "%Header Record"},
    {IDS_DATA_DATA_RECORD, "%Data Record"},
    {IDS_DATA_END, "%End"},
    {IDS_DATA_DISCONNECTING, "DisConnecting...."},
    {IDS_DATA_MEMORY_FULL, "Memory Full Error"},
    {IDS_DATA_NO_LIST_DATA, "Since there is no data into a list,\na display is impossible."},
    {IDS_DATA_NO_MATRIX_DATA, "Since there is no data into a matrix,\na display is impossible."},
    {IDS_DATA_NO_SHEET_DATA, "Since there is no data into a s-sheet,\na display is impossible."},
    {IDS_DATA_OPTIMIZATION, "Optimization."},
    {IDS_DATA_PARSE_ERROR_IN_FILE, "%s\nParse error in line %d"},
    {IDS_DATA_EMPTY_FILES_LEFT_OUT,
     "Storage files were left out; the rest was received.\nThe storage image holds no file without data:\n%s"},
};

struct KesDataStringsLoader {
    KesDataStringsLoader() { RegisterKesDataStrings(); }
} kesDataStringsLoader;
} // namespace

void RegisterKesDataStrings()
{
    // The count comes from the array itself, so a new entry needs an id and a text but no change
    // here.
    RegisterStringTable("KesData", kesDataStrings, std::size(kesDataStrings));
}
