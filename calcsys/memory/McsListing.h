// Main-memory listing: main memory shown and transferred by groups as the
// calculator names them ("PROGRAM", "MATRIX", "LIST 3", "PICTURE 2" ...),
// mapped to the items that make them up.
//
// One callback per kind of group fills a listing record item by item; the
// kind table finds the callback by kind name; McsListFirst / McsListNext
// walk a group. A callback (group name, index, record, mode) returns 0 or
// more when it filled the record (a positive result is the index that asks
// for the next item; 0 means no further item) and -1 when the group is not
// one of its groups or the item does not exist. Index 0 asks for the first
// item. Mode 0 only lists; with mode 1 the callbacks of the groups that
// deletion applies to (DYNA MEM, G-MEM, LISTFILE, MATRIX) also delete each
// item they list.
#pragma once

#include <cstdint>

#pragma pack(push, 1)
// One listed item (42 bytes).
struct McsListRecord {
    char fileName[13];       // item file name, usually ending ".g1m"
    char folder[9];
    char item[9];
    std::uint8_t kind;       // McsKind of the item's type byte; 0xFE for application-folder items
    std::uint32_t location;  // where the data lies: an arena offset or a pseudo-item token (below)
    std::uint32_t size;
    std::uint16_t dataType;  // byte-order conversion class; bit 15: no conversion needed
};
#pragma pack(pop)
static_assert(sizeof(McsListRecord) == 42, "the listing record is 42 bytes");

// Locations of the two "$GLOBAL" pseudo-items, which lie outside the arena.
constexpr std::uint32_t kMcsListLettersLocation = 0x00010000; // the 696-byte letter-variable block
constexpr std::uint32_t kMcsListSetupLocation = 0x00010001;   // the 100-byte setup area

// Kind byte of an item listed by folder and name.
constexpr std::uint8_t kMcsListFolderItemKind = 0xFE;
// Data-type code of an item listed by folder and name.
constexpr std::uint16_t kMcsListFolderItemType = 0x8007;

// The data a record describes, or null.
std::uint8_t* McsListRecordData(const McsListRecord* record);

// A group's callback. The program callback writes the program's stored name
// back into the group name, which must hold 9 bytes.
using McsListCallback = int (*)(char* group, int index, McsListRecord* record, int mode);

int MCSList_ValGetAlphaMem(char* group, int index, McsListRecord* record, int mode);
int MCSList_ValGetCapture(char* group, int index, McsListRecord* record, int mode);
int MCSList_ValGetConics(char* group, int index, McsListRecord* record, int mode);
int MCSList_ValGetDynaMem(char* group, int index, McsListRecord* record, int mode);
int MCSList_ValGetEquation(char* group, int index, McsListRecord* record, int mode);
int MCSList_ValGetFMem(char* group, int index, McsListRecord* record, int mode);
int MCSList_ValGetFinancial(char* group, int index, McsListRecord* record, int mode);
int MCSList_ValGetGMem(char* group, int index, McsListRecord* record, int mode);
int MCSList_ValGetListFile(char* group, int index, McsListRecord* record, int mode);
int MCSList_ValGetMatrix(char* group, int index, McsListRecord* record, int mode);
int MCSList_ValGetPicture(char* group, int index, McsListRecord* record, int mode);
int MCSList_ValGetProgram(char* group, int index, McsListRecord* record, int mode);
int MCSList_ValGetRecursion(char* group, int index, McsListRecord* record, int mode);
int MCSList_ValGetSSheet(char* group, int index, McsListRecord* record, int mode);
int MCSList_ValGetSetup(char* group, int index, McsListRecord* record, int mode);
int MCSList_ValGetStat(char* group, int index, McsListRecord* record, int mode);
int MCSList_ValGetSystem(char* group, int index, McsListRecord* record, int mode);
int MCSList_ValGetTable(char* group, int index, McsListRecord* record, int mode);
int MCSList_ValGetVWin(char* group, int index, McsListRecord* record, int mode);
int MCSList_ValGetYData(char* group, int index, McsListRecord* record, int mode);

// The kind table: 20 rows {kind name, zero padded; callback}, in the order
// "ALPHA MEM" to "Y=DATA". A kind name is found by its first 12 bytes.
struct McsKindTableRow {
    char name[16];
    McsListCallback callback;
};
extern const McsKindTableRow McsKindTable[20];
// The callback of a kind name, or null.
McsListCallback McsFindKind(const char* kindName);

// The folder table: 16 rows {folder name, zero padded; id}. "$GLOBAL" is the
// pseudo-folder of the letter variables and the setup area.
struct McsFolderTableRow {
    char name[17];
    std::uint16_t id;
};
extern const McsFolderTableRow McsFolderTable[16];

// Mode 0: looks the record's folder and item up and fills the type, the
// location and the size (0; -1 when missing). Mode 1: deletes the item (0).
// Other modes: -1.
int McsListItemAccess(McsListRecord* record, std::uint8_t* type, int mode);

// Clears the record's folder and item. A kind name of the kind table calls
// its callback with index 0; any other kind name is taken as a folder (not
// empty, not one of the @LOCAL folders) and the group name as one item of it,
// listed with kind 0xFE and data type 0x8007 (0; -1 when missing).
int McsListFirstEx(const char* kindName, char* group, McsListRecord* record, int mode);
// -1 when index is 0 or less; otherwise as McsListFirstEx with the index.
int McsListNextEx(const char* kindName, char* group, int index, McsListRecord* record, int mode);
int McsListFirst(const char* kindName, char* group, McsListRecord* record);
int McsListNext(const char* kindName, char* group, int index, McsListRecord* record);

// For a group name shorter than 9 characters: the group name into the
// record's folder and the first item name of the first non-empty folder of
// "system", "main" and "@REV2" into its item; 0 when that folder holds
// exactly index + 1 items, else 1; -1 when the name is too long or none of
// them holds items. The file import's existence pre-check.
int McsListFirstDirItem(const char* group, int index, McsListRecord* record);
