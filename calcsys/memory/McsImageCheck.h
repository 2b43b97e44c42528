// Consistency check of a raw main-memory arena image.
//
// Every arena image that comes from outside (restored from a work file,
// imported, received) passes McsValidateImage before anything uses it: the
// arena operations follow the header marks, the directory table locations and
// counts, the item offsets and sizes and the block descriptors without
// bounds checks of their own, so a corrupt field would make them read and
// write outside the arena. A refused image is not used; the loader reports it
// as a corrupt file.
#pragma once

#include <cstddef>
#include <cstdint>

// Why an image was refused (0: it is sound).
enum McsImageFault : int {
    MCS_IMAGE_SOUND = 0,
    MCS_IMAGE_SHORT = 1,         // null, or fewer than 65,536 bytes
    MCS_IMAGE_MARKS = 2,         // not 2,608 <= low mark <= high mark <= lowest descriptor <= 65,536
    MCS_IMAGE_CURRENT_DIR = 3,   // current directory location is no entry of directories 2 to 102
    MCS_IMAGE_DIR_TABLE = 4,     // a directory's table location is not where its region must start
    MCS_IMAGE_FREE_DIR = 5,      // a free directory entry holds items or flags
    MCS_IMAGE_DIR_COUNT = 6,     // a directory's item table runs past the low mark
    MCS_IMAGE_ITEM_ORDER = 7,    // item names not in strictly ascending byte order
    MCS_IMAGE_ITEM_OFFSET = 8,   // an item's data offset is not where the data before it ends
    MCS_IMAGE_ITEM_SIZE = 9,     // an item's size is 0, not a multiple of 4, or runs past the low mark
    MCS_IMAGE_ITEM_DIR = 10,     // an entry's byte 18 is not 0 or byte 19 not its directory's number
    MCS_IMAGE_AREA_END = 11,     // the item area does not end at the low mark
    MCS_IMAGE_DESCRIPTOR = 12,   // the lowest descriptor is not on a descriptor boundary
    MCS_IMAGE_BLOCKS = 13,       // the blocks do not lie one below the other down to the high mark
};

// Checks the arena at the start of an image of size bytes (the arena is its
// first 65,536 bytes; a whole image buffer has 65,540). Reads only those
// bytes and changes nothing. 0 for a sound arena, else the first fault found:
// - header: the marks in order inside the arena, the current directory an
//   entry of a directory that may be current;
// - directories 147 down to 1: each table location where the region before it
//   ends, free entries without items or flags, each item table inside the
//   item area, the entries sorted, each data offset where the data before it
//   ends, each size a non-zero multiple of 4 that stays below the low mark,
//   entry bytes 18 and 19 as the entry's directory writes them; the last
//   region ending at the low mark;
// - block area: the lowest descriptor on an 8-byte boundary from the arena's
//   end, every block directly below the one described before it, the lowest
//   block starting at the high mark.
McsImageFault McsValidateImage(const std::uint8_t* image, std::size_t size);
