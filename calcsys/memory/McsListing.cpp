// Main-memory listing: the group callbacks, the kind and folder tables and
// the walk.
#include "calcsys/memory/McsListing.h"

#include "calcsys/memory/McsArena.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/TokenString.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Turns a kind name, a group name and an index into one filled record. ListFromKind picks a
// callback from McsKindTable, or treats the kind name as a folder; the callback works out an item
// name and Fill looks it up. A walk starts with McsListFirstEx and hands each positive result to
// McsListNextEx as the next index; 0 means that no candidate follows, -1 that nothing was found.
// The mode travels unchanged down to the callbacks, and this value asks them to delete what they
// list, which only some groups honour.
constexpr int kModeDelete = 1;

// Writes the text into a field of n bytes, zero padded (cut to n - 1 bytes).
template <std::size_t N>
void SetField(char (&field)[N], const std::string& text)
{
    // Clearing the whole field first leaves a zero after the text even when it is cut, because the
    // copy stops at N - 1 bytes.
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), text.size() < N - 1 ? text.size() : N - 1);
}

// Fills the record for an item and looks it up: true when it exists (kind,
// location and size filled).
bool Fill(McsListRecord* r, const char* folder, const std::string& item, const std::string& fileName,
          std::uint16_t dataType)
{
    // The names and the data type are written before the lookup, so after a failure the record
    // holds the names that were tried, while kind, location and size keep their former values. A
    // caller that must keep an earlier result has to pass another record.
    SetField(r->folder, folder);
    SetField(r->item, item);
    SetField(r->fileName, fileName);
    r->dataType = dataType;
    std::uint8_t type = 0;
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    if (McsLookupItem(folder, item.c_str(), &type, nullptr, &data, &size) != MCS_CORE_OK)
        return false;
    r->kind = static_cast<std::uint8_t>(McsTypeToKind(type));
    // The location is stored as an offset into the arena, not as a pointer; McsListRecordData
    // turns it back into an address.
    r->location = McsArenaOffset(data);
    r->size = size;
    return true;
}

// Needs a record that Fill has just completed, since its folder and item fields are the key for
// the deletion. The record keeps the location and size read before the item was deleted.
void DeleteListed(const McsListRecord* r, int mode, bool deletes)
{
    if (mode == kModeDelete && deletes)
        McsDeleteItem(r->folder, r->item);
}

// A pseudo-item of "$GLOBAL".
int FillGlobal(McsListRecord* r, const char* item, std::uint32_t location, std::uint32_t size,
               std::uint16_t dataType)
{
    SetField(r->folder, "$GLOBAL");
    SetField(r->item, item);
    SetField(r->fileName, std::string(item) + ".g1m");
    // No lookup takes place: these values lie outside the arena, so the location is a marker that
    // McsListRecordData recognises, and the result is 0 at once because nothing can follow.
    r->kind = 0;
    r->location = location;
    r->size = size;
    r->dataType = dataType;
    return 0;
}

// A group of a fixed name made of several items (or one): the first existing
// item from the index on; the next index, or 0 after the last item.
struct SeriesItem {
    const char* folder;
    const char* item;
    std::uint16_t dataType;
};

// The index is a position in the table, not a count of items found. With "DYNA MEM" and only
// D_MEMG present, index 0 skips D_MEM, fills the record from row 1 and returns 2; the call with
// index 2 then tries COND and returns -1. A positive result therefore promises further rows to
// try, not a further item. The order of the rows is the order of the listing.
template <std::size_t N>
int Series(const char* group, const char* name, int index, McsListRecord* r, int mode, bool deletes,
           const char* fileName, const SeriesItem (&items)[N])
{
    if (group == nullptr || std::strcmp(group, name) != 0)
        return -1;
    const int count = static_cast<int>(N);
    for (int j = index < 0 ? 0 : index; j < count; ++j) {
        if (Fill(r, items[j].folder, items[j].item, fileName, items[j].dataType)) {
            DeleteListed(r, mode, deletes);
            return j + 1 < count ? j + 1 : 0;
        }
    }
    return -1;
}

// The number n (1..highest) that follows the prefix in decimal without
// leading zeros, or 0.
int GroupNumber(const char* group, const char* prefix, int highest)
{
    if (group == nullptr)
        return 0;
    const std::size_t n = std::strlen(prefix);
    if (std::strncmp(group, prefix, n) != 0)
        return 0;
    for (int k = 1; k <= highest; ++k) {
        // Comparing with the printed number, instead of parsing the text, makes the match exact:
        // for "PICTURE " and 20, "PICTURE 7" gives 7, while "PICTURE 07", "PICTURE 7 " and
        // "PICTURE 21" give 0.
        if (std::to_string(k) == group + n)
            return k;
    }
    return 0;
}

// A numbered group names one item. It is given for index 0 only, with the
// result 1 (0 for the highest number), so that the next call finds nothing.
int NumberedResult(int number, int highest)
{
    return number < highest ? 1 : 0;
}

// Describes a family of groups in which each number stands for one item. With deletes false,
// delete mode still lists the item but leaves it in memory.
struct NumberedGroup {
    const char* groupPrefix; // "PICTURE "
    int highest;
    const char* folder;
    const char* itemPrefix;  // "PICT"
    const char* filePrefix;  // "PICT_"
    std::uint16_t dataType;
    bool deletes;
    bool byteNumber;         // the item name ends in the number as one byte
};

// Builds the item name and the file name separately from the number. "G-MEM 3" becomes item
// "GMEM3" in "@GRAPH" with the file name "G-MEM_3.g1m" and the result 1; "G-MEM 20" gives 0.
int ListNumbered(const NumberedGroup& g, const char* group, int index, McsListRecord* r, int mode)
{
    const int n = GroupNumber(group, g.groupPrefix, g.highest);
    if (n == 0 || index != 0)
        return -1;
    std::string item = g.itemPrefix;
    if (g.byteNumber)
        item += static_cast<char>(n);
    else
        item += std::to_string(n);
    if (!Fill(r, g.folder, item, g.filePrefix + std::to_string(n) + ".g1m", g.dataType))
        return -1;
    DeleteListed(r, mode, g.deletes);
    return NumberedResult(n, g.highest);
}

} // namespace

// The reverse of the location stored in a record. The two markers are tested before the arena
// range, because they name memory outside the arena. The pointer is only as current as the record:
// the location is an offset noted at lookup time. Gives null for a location that is neither a
// marker nor inside the arena.
std::uint8_t* McsListRecordData(const McsListRecord* record)
{
    if (record->location == kMcsListLettersLocation)
        return reinterpret_cast<std::uint8_t*>(AlphaMemory);
    if (record->location == kMcsListSetupLocation)
        return SetupArea;
    if (record->location < kMcsArenaSize)
        return McsArenaAt(record->location);
    return nullptr;
}

// Group, index and mode play no part: the 29 letter variables are given as one block, and delete
// mode leaves them as they are.
int MCSList_ValGetAlphaMem(char* /*group*/, int /*index*/, McsListRecord* record, int /*mode*/)
{
    return FillGlobal(record, "ALPHAMEM", kMcsListLettersLocation, sizeof AlphaMemory, 1);
}

// Like the letter variables, the setup area is one block given for whatever group and index, and
// is not deleted.
int MCSList_ValGetSetup(char* /*group*/, int /*index*/, McsListRecord* record, int /*mode*/)
{
    return FillGlobal(record, "SETUP", kMcsListSetupLocation, kSetupSize, 0x8038);
}

int MCSList_ValGetCapture(char* group, int index, McsListRecord* record, int mode)
{
    static const NumberedGroup g{"CAPT ", 20, "@REV2", "CAPT", "CAPT_", 0x1B, false, false};
    return ListNumbered(g, group, index, record, mode);
}

int MCSList_ValGetFMem(char* group, int index, McsListRecord* record, int mode)
{
    static const NumberedGroup g{"F-MEM ", 20, "main", "FMEM", "F-MEM_", 0x8008, false, true};
    return ListNumbered(g, group, index, record, mode);
}

int MCSList_ValGetGMem(char* group, int index, McsListRecord* record, int mode)
{
    static const NumberedGroup g{"G-MEM ", 20, "@GRAPH", "GMEM", "G-MEM_", 0x2A, true, false};
    return ListNumbered(g, group, index, record, mode);
}

int MCSList_ValGetPicture(char* group, int index, McsListRecord* record, int mode)
{
    static const NumberedGroup g{"PICTURE ", 20, "main", "PICT", "PICT_", 0x801A, false, false};
    return ListNumbered(g, group, index, record, mode);
}

int MCSList_ValGetVWin(char* group, int index, McsListRecord* record, int mode)
{
    static const NumberedGroup g{"V-WIN ", 6, "main", "VMEM", "V-WIN_", 0x11, false, false};
    return ListNumbered(g, group, index, record, mode);
}

// Letters count from 1, so "MAT C" gives item "MAT_C", n = 3 and the result 1, while "MAT ANS" has
// the highest number, 27, and gives 0. A non-zero index finds nothing, which ends a walk after the
// one item.
int MCSList_ValGetMatrix(char* group, int index, McsListRecord* record, int mode)
{
    // "MAT A" to "MAT Z", then "MAT ANS" (the highest).
    constexpr int kAnswer = 27;
    if (group == nullptr || index != 0)
        return -1;
    std::string item;
    int n = 0;
    if (std::strcmp(group, "MAT ANS") == 0) {
        item = "MAT_ANS";
        // The length is tested first, so that group[4] is known to be the last character before it
        // is read.
        n = kAnswer;
    } else if (std::strlen(group) == 5 && std::strncmp(group, "MAT ", 4) == 0 && group[4] >= 'A' &&
               group[4] <= 'Z') {
        item = std::string("MAT_") + group[4];
        n = group[4] - 'A' + 1;
    } else {
        return -1;
    }
    if (!Fill(record, "main", item, item + ".g1m", 0x13))
        return -1;
    DeleteListed(record, mode, true);
    return NumberedResult(n, kAnswer);
}

int MCSList_ValGetConics(char* group, int index, McsListRecord* record, int mode)
{
    static const SeriesItem items[] = {{"@CONICS", "conicmem", 0x37}};
    return Series(group, "CONICS", index, record, mode, false, "CONICS.g1m", items);
}

int MCSList_ValGetFinancial(char* group, int index, McsListRecord* record, int mode)
{
    static const SeriesItem items[] = {{"@FINANCE", "fina_mem", 0x31}};
    return Series(group, "FINANCIAL", index, record, mode, false, "FINANCE.g1m", items);
}

int MCSList_ValGetDynaMem(char* group, int index, McsListRecord* record, int mode)
{
    static const SeriesItem items[] = {{"@DYNA", "D_MEM", 0x2B}, {"@DYNA", "D_MEMG", 0x802C}, {"@DYNA", "COND", 0x2D}};
    return Series(group, "DYNA MEM", index, record, mode, true, "DYNAMEM.g1m", items);
}

int MCSList_ValGetEquation(char* group, int index, McsListRecord* record, int mode)
{
    static const SeriesItem items[] = {{"main", "EQU_SOLV", 0x8009}, {"main", "POLYCOEF", 0x14},
                                       {"main", "POLYRSLT", 0x15},   {"main", "SIMLCOEF", 0x16},
                                       {"main", "SIMLRSLT", 0x17},   {"main", "POLYMULT", 0x3C},
                                       {"@EQUA", "EQSLVLMT", 0x30}};
    return Series(group, "EQUATION", index, record, mode, false, "EQUATION.g1m", items);
}

int MCSList_ValGetRecursion(char* group, int index, McsListRecord* record, int mode)
{
    static const SeriesItem items[] = {{"main", "AN", 4},          {"main", "BN", 4},       {"main", "CN", 4},
                                       {"main", "RECURTBL", 0x19}, {"@RECUR", "RECRG", 0x2F}};
    return Series(group, "RECURSION", index, record, mode, false, "RECUR.g1m", items);
}

int MCSList_ValGetStat(char* group, int index, McsListRecord* record, int mode)
{
    static const SeriesItem items[] = {{"main", "STATV0", 0x0C}, {"main", "STATV1", 0x0C}, {"main", "STAT0", 0x0D},
                                       {"main", "STAT1", 0x0D},  {"main", "STAT2", 0x0D},  {"main", "STAT3", 0x0D},
                                       {"@STAT", "G_CND", 0x27}, {"@STAT", "C_CND", 0x28}, {"@STAT", "STATap", 0x29}};
    return Series(group, "STAT", index, record, mode, false, "STAT.g1m", items);
}

int MCSList_ValGetSystem(char* group, int index, McsListRecord* record, int mode)
{
    static const SeriesItem items[] = {{"@REV2", "CLIP", 0x8005},
                                       {"@REV2", "NAT_CLIP", 0x8006},
                                       {"@RUNMAT", "REPLAY", 0x8024},
                                       {"@RUNMAT", "RUN2D1", 0x25}};
    return Series(group, "SYSTEM", index, record, mode, false, "SYSTEM.g1m", items);
}

int MCSList_ValGetTable(char* group, int index, McsListRecord* record, int mode)
{
    static const SeriesItem items[] = {{"@TABLE", "RANGE", 0x18}, {"main", "GRAPHTBL", 0x2E}};
    return Series(group, "TABLE", index, record, mode, false, "TABLE.g1m", items);
}

int MCSList_ValGetYData(char* group, int index, McsListRecord* record, int mode)
{
    static const SeriesItem items[] = {
        {"main", "1", 3},       {"main", "2", 3},     {"main", "3", 3},       {"main", "4", 3},  {"main", "5", 3},
        {"main", "6", 3},       {"main", "7", 3},     {"main", "8", 3},       {"main", "9", 3},  {"main", "10", 3},
        {"main", "11", 3},      {"main", "12", 3},    {"main", "13", 3},      {"main", "14", 3}, {"main", "15", 3},
        {"main", "16", 3},      {"main", "17", 3},    {"main", "18", 3},      {"main", "19", 3}, {"main", "20", 3},
        {"main", "VWIN", 0x0F}, {"main", "VWINR", 0x10}, {"main", "FACTOR", 0x12}};
    return Series(group, "Y=DATA", index, record, mode, false, "Y=DATA.g1m", items);
}

// Serves two forms of group: "LIST n" or "LIST ANS" for one list, and "LISTFILE f" for the 26
// lists of a file. The forms cannot be confused, since the prefix "LIST " ends in a space where
// "LISTFILE" has an F. The records carry an empty file name.
int MCSList_ValGetListFile(char* group, int index, McsListRecord* record, int mode)
{
    constexpr std::uint16_t kListType = 0x0A;
    constexpr int kListsPerFile = 26;
    if (group == nullptr)
        return -1;
    char name[12] = {};
    // One list: the list answer, or list n of the current list file.
    int single = -1;
    if (std::strcmp(group, "LIST ANS") == 0)
        single = 0;
    else if (int n = GroupNumber(group, "LIST ", kListsPerFile))
        single = n;
    if (single >= 0) {
        if (index != 0 || !Fill(record, "main", ListItemName(0, single, name), "", kListType))
            return -1;
        DeleteListed(record, mode, true);
        return 0;
    }
    // The 26 lists of list file f.
    const int file = GroupNumber(group, "LISTFILE ", 6);
    if (file == 0)
        return -1;
    int result = -1;
    // With only lists 1 and 3 of a file present, listing from index 0 gives list 1 and the result
    // 1, index 1 gives list 3 and the result 3, and index 3 gives -1. Delete mode removes both in
    // a single call, leaves list 1 in the record and returns 0.
    for (int j = index < 0 ? 0 : index; j < kListsPerFile; ++j) {
        std::memset(name, 0, sizeof name);
        ListItemName(file, j + 1, name);
        if (mode == kModeDelete) {
            // Deletion goes on through all lists of the file; the record keeps the first.
            McsListRecord later{};
            // Once a list has been found, later lookups go to a scratch record, because Fill
            // overwrites the names even when the item does not exist.
            McsListRecord* target = result < 0 ? record : &later;
            if (Fill(target, "main", name, "", kListType)) {
                McsDeleteItem("main", name);
                result = 0;
            }
            continue;
        }
        if (Fill(record, "main", name, "", kListType))
            return j + 1 < kListsPerFile ? j + 1 : 0;
    }
    return result;
}

// The group name is itself the item name. On success it is replaced by the name as stored, so the
// buffer must be writable and hold at least 9 bytes. Index and mode are ignored: the same program
// is given for each index, and nothing is deleted.
int MCSList_ValGetProgram(char* group, int /*index*/, McsListRecord* record, int /*mode*/)
{
    if (group == nullptr)
        return -1;
    std::uint8_t type = 0;
    McsItemEntry* entry = nullptr;
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    if (McsLookupItem("system", group, &type, &entry, &data, &size) != MCS_CORE_OK)
        return -1;
    // The stored name may fill all 8 bytes without a terminator, hence the bounded length.
    // Clearing 9 bytes of the group below leaves room for the zero after such a name.
    const std::string stored(entry->name, strnlen(entry->name, 8));
    std::memset(group, 0, 9);
    std::memcpy(group, stored.data(), stored.size());
    SetField(record->folder, "system");
    SetField(record->item, stored);
    SetField(record->fileName, stored + ".g1m");
    record->kind = static_cast<std::uint8_t>(McsTypeToKind(type));
    record->location = McsArenaOffset(data);
    record->size = size;
    record->dataType = 0x8002;
    return 0;
}

// The group names the item directly, and at most its first 8 bytes are used. Two item names get
// data types of their own; the rest share 0x35. Index and mode have no effect, so delete mode
// removes nothing here.
int MCSList_ValGetSSheet(char* group, int /*index*/, McsListRecord* record, int /*mode*/)
{
    if (group == nullptr)
        return -1;
    const std::string item(group, strnlen(group, 8));
    std::uint16_t dataType = 0x35;
    if (item == "@SC_CND")
        dataType = 0x34;
    else if (item == "@SNAME")
        dataType = 0x8032;
    return Fill(record, "@SSHEET", item, item + ".g1m", dataType) ? 0 : -1;
}

// The names are the keys for McsFindKind, so their spelling and case matter but their order does
// not. The size is written out: with a row removed and 20 kept, the search would still visit a
// zeroed last row.
const McsKindTableRow McsKindTable[20] = {
    {"ALPHA MEM", MCSList_ValGetAlphaMem}, {"CAPTURE", MCSList_ValGetCapture},
    {"CONICS", MCSList_ValGetConics},      {"DYNA MEM", MCSList_ValGetDynaMem},
    {"EQUATION", MCSList_ValGetEquation},  {"F-MEM", MCSList_ValGetFMem},
    {"FINANCIAL", MCSList_ValGetFinancial}, {"G-MEM", MCSList_ValGetGMem},
    {"LISTFILE", MCSList_ValGetListFile},  {"MATRIX", MCSList_ValGetMatrix},
    {"PICTURE", MCSList_ValGetPicture},    {"PROGRAM", MCSList_ValGetProgram},
    {"RECURSION", MCSList_ValGetRecursion}, {"S-SHEET", MCSList_ValGetSSheet},
    {"SETUP", MCSList_ValGetSetup},        {"STAT", MCSList_ValGetStat},
    {"SYSTEM", MCSList_ValGetSystem},      {"TABLE", MCSList_ValGetTable},
    {"V-WIN", MCSList_ValGetVWin},         {"Y=DATA", MCSList_ValGetYData},
};

// The numbers are stored, not derived from the position: 5 is skipped, so "@APLWORK" in the fifth
// row has 6.
const McsFolderTableRow McsFolderTable[16] = {
    {"$GLOBAL", 1}, {"system", 2}, {"main", 3},   {"@REV2", 4},     {"@APLWORK", 6}, {"@RUNMAT", 7},
    {"@STAT", 8},   {"@GRAPH", 9}, {"@DYNA", 10}, {"@TABLE", 11},   {"@RECUR", 12},  {"@EQUA", 13},
    {"@FINANCE", 14}, {"@SSHEET", 15}, {"@MIRT", 16}, {"@CONICS", 17},
};

McsListCallback McsFindKind(const char* kindName)
{
    if (kindName == nullptr)
        return nullptr;
    for (const McsKindTableRow& row : McsKindTable) {
        // The longest names have 9 characters, so their terminator lies within the 12 compared
        // bytes and the match is exact: "PROGRAMS" does not find "PROGRAM".
        if (std::strncmp(kindName, row.name, 12) == 0)
            return row.callback;
    }
    return nullptr;
}

// Works from the folder and item names already in the record. Mode 0 looks the item up again and
// renews location, size and the caller's type byte, but not the record's kind. Delete mode returns
// 0 whatever the deletion reports and leaves the type byte alone; other modes give -1.
int McsListItemAccess(McsListRecord* record, std::uint8_t* type, int mode)
{
    if (mode == 0) {
        std::uint8_t* data = nullptr;
        std::uint32_t size = 0;
        if (McsLookupItem(record->folder, record->item, type, nullptr, &data, &size) != MCS_CORE_OK)
            return -1;
        record->location = McsArenaOffset(data);
        record->size = size;
        return 0;
    }
    if (mode == kModeDelete) {
        McsDeleteItem(record->folder, record->item);
        return 0;
    }
    return -1;
}

namespace {

// The kind table is asked first, so a kind name takes precedence over a folder of the same name.
// In the folder branch index and mode are not used: it gives the one named item and deletes
// nothing.
int ListFromKind(const char* kindName, char* group, int index, McsListRecord* record, int mode)
{
    // Only the folder and item names are cleared, so that a failed call does not show those of an
    // earlier one; the other fields may still hold old values.
    std::memset(record->folder, 0, sizeof record->folder);
    std::memset(record->item, 0, sizeof record->item);
    if (McsListCallback callback = McsFindKind(kindName))
        return callback(group, index, record, mode);
    // Any other kind name is a folder, and the group name one of its items.
    int number = 0;
    // The number is tested last because McsFindDir has to succeed before it means anything.
    // Folders numbered 103 to 142 are refused even though they exist.
    if (kindName == nullptr || kindName[0] == 0 || group == nullptr ||
        McsFindDir(kindName, nullptr, &number) != MCS_CORE_OK || (number >= 103 && number <= 142))
        return -1;
    const std::string item(group, strnlen(group, 8));
    if (!Fill(record, kindName, item, item, kMcsListFolderItemType))
        return -1;
    // Replaces the kind that Fill derived from the type byte, so that records found through a
    // folder name can be told from those of the callbacks.
    record->kind = kMcsListFolderItemKind;
    return 0;
}

} // namespace

int McsListFirstEx(const char* kindName, char* group, McsListRecord* record, int mode)
{
    return ListFromKind(kindName, group, 0, record, mode);
}

// An index of 0 is refused because 0 is also the result that ends a walk: passing it back gives -1
// instead of starting again at the first item.
int McsListNextEx(const char* kindName, char* group, int index, McsListRecord* record, int mode)
{
    if (index <= 0)
        return -1;
    return ListFromKind(kindName, group, index, record, mode);
}

int McsListFirst(const char* kindName, char* group, McsListRecord* record)
{
    return McsListFirstEx(kindName, group, record, 0);
}

int McsListNext(const char* kindName, char* group, int index, McsListRecord* record)
{
    return McsListNextEx(kindName, group, index, record, 0);
}

// The group, at most 8 characters, is only copied into the record's folder field; the item comes
// from the first of the three folders that exists and is not empty. The index does not choose the
// item, only the result: with 3 items in that folder, index 2 gives 0 and index 0 gives 1. Kind,
// location and size are not filled.
int McsListFirstDirItem(const char* group, int index, McsListRecord* record)
{
    if (group == nullptr || std::strlen(group) >= 9)
        return -1;
    SetField(record->folder, group);
    for (const char* folder : {"system", "main", "@REV2"}) {
        McsDirEntry* entry = nullptr;
        if (McsFindDir(folder, &entry, nullptr) != MCS_CORE_OK || entry->count == 0)
            continue;
        // The folder entry holds its item table as an arena offset, which must be turned into an
        // address before the first entry can be read.
        const auto* first = reinterpret_cast<const McsItemEntry*>(McsArenaAt(entry->table));
        SetField(record->item, std::string(first->name, strnlen(first->name, 8)));
        return entry->count == index + 1 ? 0 : 1;
    }
    return -1;
}
