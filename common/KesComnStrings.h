// String ids of the KesComn string table (texts in KesComnStrings.cpp).
#pragma once

enum KesComnStringId : int {
    IDS_EXT_KES = 3001,
    IDS_EXT_CAT = 3002,
    IDS_EXT_BMP = 3003,
    IDS_EXT_DIB = 3004,
    IDS_EXT_TIF = 3005,
    IDS_EXT_PCX = 3006,
    IDS_FAILED_OPEN = 3007,
    IDS_FAILED_LOAD = 3008,
    IDS_FAILED_SAVE = 3009,
    IDS_INVALID_FORMAT = 3010,
    IDS_TOO_BIG = 3011,
    IDS_FAILED_SEEK = 3012,
    IDS_RECEIVE_ERROR = 3013,
    IDS_TRANSMIT_ERROR = 3014,
    IDS_MEMORY_FULL = 3015,
    IDS_DATA_ATTRIBUTION_ERROR = 3016,
    IDS_DATA_MODE_ERROR = 3017,
    IDS_SUM_ERROR = 3018,
    IDS_FAILED_OPEN_COM = 3019,
    IDS_COM_PORT_ERROR = 3020,
    IDS_EXT_G1M = 3021,
    IDS_EXT_G1R = 3022,
    IDS_EXT_G1S = 3023,
    IDS_OVERWRITE = 3024,
    IDS_MEMORY_LOW = 3025,
    IDS_APPLICATION_ERROR = 3026,
    IDD_OVERWRITE = 3027, // the overwrite dialog, not a string
    IDS_CONNECTION_CLOSED = 3028,
};

// Registers the KesComn table (done once at library start-up).
void RegisterKesComnStrings();
