// Display names of main-memory items: the group an item belongs to
// ("MATRIX", "LISTFILE", "V-WIN" ...) and the name it is shown under (MAT_A
// as "MAT A", PICT5 as "PICTURE 5"), from its folder and item names alone.
// A null result means that the item is not shown.
//
// The results point into one static buffer per function (10 bytes for group
// names, 13 for display names), overwritten by the next call; for a user
// folder the group name is the folder name passed in. A caller that keeps a
// name copies it first.
#pragma once

#include <cstdint>

// Group of an item: a group name, the folder name itself, or null.
const char* McsGroupNameOf(const char* folder, const char* item);
// Display name of an item, or null.
const char* McsDisplayNameOf(const char* folder, const char* item);

// Folder kinds by directory number.
enum : std::uint16_t {
    DIR_KIND_APPLICATION = 0x0001, // application folders (3 to 16; "@MIRT" with 0x0080)
    DIR_KIND_USER = 0x0002,        // folders made by the user (17 to 101)
    DIR_KIND_NOTEBOOK = 0x0081,    // "@MIRT" (102)
    DIR_KIND_REVISION = 0x8400,    // "@REV1" to "@REV3" (143 to 145)
};

// Flags of directory number 1 to 147; 0 for other numbers.
std::uint16_t DirKindFlags(int number);
// Flags of the folder of that name, or 0 when it does not exist.
std::uint16_t DirKindFlagsByName(const char* folder);
