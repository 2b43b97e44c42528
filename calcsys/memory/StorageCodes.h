// The result codes of the storage file system: the storage memory, the host
// files behind the file interface and the card answer them negative, beside
// 0 for success and the byte counts, handles and sector numbers some calls
// return. The storage screens tell them apart to choose their messages.
#pragma once

enum : int {
    FS_CODE_NOT_FOUND = -1,       // no such entry or folder, or a slot that is not open
    FS_CODE_BAD_ARGUMENT = -2,    // a position, size, record index, search number or path part out of range
    FS_CODE_BAD_PATH = -3,        // a malformed path or name, or a folder on the way that is none
    FS_CODE_NO_SPACE = -4,        // not enough free space
    FS_CODE_NOT_STORAGE = -5,     // no storage device path, or an operation the device lacks
    FS_CODE_RECORDS_DAMAGED = -6, // the record structure is damaged
    FS_CODE_BUSY = -8,            // no free open-file slot, or the entry is open
    FS_CODE_RECORDS_FULL = -12,   // the record table is full, or a piece is too long for its record
    FS_CODE_NAME_EXISTS = -13,
    FS_CODE_PROTECTED = -14,      // access refused
    FS_CODE_NO_MORE = -16,        // no live file record, no further search match, a host file missing
    FS_CODE_NO_DEVICE = -17,
    FS_CODE_FRAGMENTS = -20,      // the fragment records disagree, or none follows the file record
    FS_CODE_DEVICE_GONE = -23,
    FS_CODE_DEVICE_FAILED = -24,
    FS_CODE_NO_SECTOR = -26,      // no sector with that assignment or logical number
    FS_CODE_NO_SEARCH = -30,      // no free search entry
    FS_CODE_READ_FAILED = -31,    // reading or writing the storage image failed
    FS_CODE_NO_MEDIUM = -33,
    FS_CODE_WRONG_KIND = -34,     // the operation needs a file, or the work file a size it lacks
    FS_CODE_SETS_BIT = -35,       // a record write would set a bit the memory cannot set
    FS_CODE_INVALID_CARD = -41,
    FS_CODE_CORRUPT = -43,
};
