// String ids of the KesData string table (texts in KesDataStrings.cpp). The table is registered
// when the library loads.
#pragma once

enum KesDataStringId : int {
    IDS_DATA_PARSE_ERROR = 2001,       // "Parse error in line %d"
    IDS_DATA_ATTRIBUTION_ERROR = 2002, // "Data attribution error"
    IDS_DATA_MEMORY_LOW = 2003,        // the low-memory warning
    IDS_DATA_REPLACE_FILE = 2004,      // "%s\nWould you like to replace the existing file."
    IDS_DATA_TRANSMITTING = 2005,
    IDS_DATA_RECEIVING = 2006,
    IDS_DATA_SCREEN_CAPTURING = 2007,
    IDS_DATA_HEADER_RECORD = 2008,     // "%Header Record"
    IDS_DATA_DATA_RECORD = 2009,       // "%Data Record"
    IDS_DATA_END = 2010,               // "%End"
    IDS_DATA_DISCONNECTING = 2011,
    IDS_DATA_MEMORY_FULL = 2012,
    IDS_DATA_NO_LIST_DATA = 2013,
    IDS_DATA_NO_MATRIX_DATA = 2014,
    IDS_DATA_NO_SHEET_DATA = 2015,
    IDS_DATA_OPTIMIZATION = 2016,
    IDS_DATA_PARSE_ERROR_IN_FILE = 2017, // "%s\nParse error in line %d": the file, then the line
    IDS_DATA_EMPTY_FILES_LEFT_OUT = 2018, // the storage files without data a receive left out ("%s")
};

// Registers the KesData table; runs at library load and may be called again safely.
void RegisterKesDataStrings();
