// Display names of main-memory items.
#include "calcsys/memory/McsDisplayNames.h"

#include "calcsys/memory/McsArena.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

namespace {

// Turns a folder name and an item name into the group and the text under which the item is listed.
// NameItem picks a set of rules by the folder's first byte, and the helpers return a Naming whose
// shown flag stays false when no rule fits. Both public name functions run this whole lookup and
// then copy their half of the result into their own static buffer, so two threads must not call
// the same one at once. For folders that begin with '@' the choice also depends on DirKindFlags,
// fed with the directory number from McsFindDir.
char g_groupName[10];
char g_displayName[13];

// A folder or item name as compared here: up to 8 bytes.
std::string Name(const char* text)
{
    // strnlen stops at the eighth byte, so a full name field without a terminator can be passed. A
    // null pointer becomes an empty name, and an empty folder is not shown.
    return text == nullptr ? std::string() : std::string(text, strnlen(text, 8));
}

// The number n (lo..hi) that the text spells in decimal without leading
// zeros, or 0.
int Number(const std::string& text, int lo, int hi)
{
    // Comparing with the spelling of each candidate rejects signs, spaces and trailing characters
    // without any parsing. Since 0 means no match, lo has to be at least 1.
    for (int n = lo; n <= hi; ++n) {
        if (text == std::to_string(n))
            return n;
    }
    return 0;
}

// The number that follows the prefix, or 0.
int Numbered(const std::string& item, const char* prefix, int lo, int hi)
{
    const std::size_t n = std::strlen(prefix);
    // The size test refuses a bare prefix: "PICT" gives 0, while "PICT5" leaves "5" for Number and
    // gives 5.
    if (item.compare(0, n, prefix) != 0 || item.size() <= n)
        return 0;
    return Number(item.substr(n), lo, hi);
}

bool OneOf(const std::string& item, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        if (item == name)
            return true;
    }
    return false;
}

// The result of naming an item.
struct Naming {
    bool shown = false;
    bool groupIsFolder = false; // a user folder: the group is the folder's own name
    std::string group;
    std::string display;
};

Naming Named(const char* group, const std::string& display)
{
    Naming n;
    n.shown = true;
    n.group = group;
    n.display = display;
    return n;
}

Naming NumberedName(const char* group, const char* displayPrefix, int n)
{
    return Named(group, displayPrefix + std::to_string(n));
}

Naming ApplicationFolder(const std::string& folder, const std::string& item)
{
    struct Row {
        const char* folder;
        // A row with fewer than three names is filled up with null pointers, which the loop below
        // has to skip before it compares.
        const char* items[3]; // null after the last
        const char* group;
    };
    static const Row rows[] = {
        {"@RUNMAT", {"REPLAY", "RUN2D1"}, "SYSTEM"},
        {"@STAT", {"C_CND", "G_CND", "STATap"}, "STAT"},
        {"@DYNA", {"COND", "D_MEM", "D_MEMG"}, "DYNA MEM"},
        {"@RECUR", {"RECRG"}, "RECURSION"},
        {"@CONICS", {"conicmem"}, "CONICS"},
        {"@EQUA", {"EQSLVLMT"}, "EQUATION"},
        {"@FINANCE", {"fina_mem"}, "FINANCIAL"},
        {"@TABLE", {"RANGE"}, "TABLE"},
    };
    for (const Row& row : rows) {
        if (folder != row.folder)
            continue;
        for (const char* name : row.items) {
            if (name != nullptr && item == name)
                return Named(row.group, row.group);
        }
    }
    if (folder == "@GRAPH") {
        // "GMEM5" becomes "G-MEM 5" in group "G-MEM"; "GMEM21" is out of range and falls through
        // to not shown.
        if (int n = Numbered(item, "GMEM", 1, 20))
            return NumberedName("G-MEM", "G-MEM ", n);
    }
    if (folder == "@SSHEET" && !OneOf(item, {"@SC_CND", "@SG_CND", "@SNAME"}) && !item.empty())
        return Named("S-SHEET", item);
    return {};
}

Naming Rev2Folder(const std::string& item)
{
    if (int n = Numbered(item, "CAPT", 1, 20))
        return NumberedName("CAPTURE", "CAPT ", n);
    if (OneOf(item, {"CLIP", "NAT_CLIP"}))
        return Named("SYSTEM", "SYSTEM");
    return {};
}

// Items that form one entry get the same display name on purpose of the later merge by name:
// "3LIST1" and "3LIST12" both become "LISTFILE 3". A name that fits no pattern is not shown.
Naming MainFolder(const std::string& item)
{
    if (Number(item, 1, 20))
        return Named("Y=DATA", "Y=DATA");
    // d + "LIST" + n: list n of list file d.
    if (item.size() > 5 && item[0] >= '1' && item[0] <= '6' && item.compare(1, 4, "LIST") == 0 &&
        Number(item.substr(5), 1, 26))
        return Named("LISTFILE", std::string("LISTFILE ") + item[0]);
    if (item == "0LIST0")
        return Named("LISTFILE", "LIST ANS");
    if (OneOf(item, {"AN", "BN", "CN", "RECURTBL"}))
        return Named("RECURSION", "RECURSION");
    if (OneOf(item, {"EQU_SOLV", "POLYCOEF", "POLYMULT", "POLYRSLT", "SIMLCOEF", "SIMLRSLT"}))
        return Named("EQUATION", "EQUATION");
    if (OneOf(item, {"FACTOR", "VWIN", "VWINR"}))
        return Named("Y=DATA", "Y=DATA");
    // "FMEM" followed by one byte 1 to 20 (a binary number, not a digit).
    if (item.size() == 5 && item.compare(0, 4, "FMEM") == 0 && item[4] >= 1 && item[4] <= 20)
        return NumberedName("F-MEM", "F-MEM ", item[4]);
    if (item == "GRAPHTBL")
        return Named("TABLE", "TABLE");
    if (item.size() == 5 && item.compare(0, 4, "MAT_") == 0 && item[4] >= 'A' && item[4] <= 'Z')
        return Named("MATRIX", std::string("MAT ") + item[4]);
    if (item == "MAT_ANS")
        return Named("MATRIX", "MAT ANS");
    if (int n = Numbered(item, "PICT", 1, 20))
        return NumberedName("PICTURE", "PICTURE ", n);
    if (OneOf(item, {"STAT0", "STAT1", "STAT2", "STAT3", "STATV0", "STATV1"}))
        return Named("STAT", "STAT");
    if (int n = Numbered(item, "VMEM", 1, 6))
        return NumberedName("V-WIN", "V-WIN ", n);
    return {};
}

Naming NameItem(const char* folderText, const char* itemText)
{
    const std::string folder = Name(folderText);
    const std::string item = Name(itemText);
    if (folder.empty())
        return {};
    switch (folder[0]) {
    case '@': {
        const std::uint16_t flags = DirKindFlagsByName(folderText);
        // DIR_KIND_NOTEBOOK (0x0081) contains the application bit 0x0001, so the second test is
        // what keeps the notebook folder out of the application rules.
        if ((flags & DIR_KIND_APPLICATION) && flags != DIR_KIND_NOTEBOOK) {
            Naming n = ApplicationFolder(folder, item);
            if (n.shown)
                return n;
        }
        if (flags & DIR_KIND_USER) {
            Naming n;
            n.shown = true;
            n.groupIsFolder = true;
            n.display = item;
            return n;
        }
        // DIR_KIND_REVISION has two bits, and its top bit 0x8000 is also set in flags such as
        // 0x8800. The flag test alone would let those folders pass, so the name is compared as
        // well.
        if ((flags & DIR_KIND_REVISION) == 0 || folder != "@REV2")
            return {};
        return Rev2Folder(item);
    }
    case 'm':
        return folder == "main" ? MainFolder(item) : Naming{};
    case 's':
        return folder == "system" ? Named("PROGRAM", item) : Naming{};
    default:
        return {};
    }
}

} // namespace

const char* McsGroupNameOf(const char* folder, const char* item)
{
    const Naming n = NameItem(folder, item);
    if (!n.shown)
        return nullptr;
    if (n.groupIsFolder)
        return folder;
    // The longest fixed group names, such as "RECURSION", have nine letters and fill the ten-byte
    // buffer exactly with their terminator. A longer one would be cut.
    std::snprintf(g_groupName, sizeof g_groupName, "%s", n.group.c_str());
    return g_groupName;
}

const char* McsDisplayNameOf(const char* folder, const char* item)
{
    // Clearing comes before the lookup, so a display name from an earlier call is lost even when
    // this call returns null.
    std::memset(g_displayName, 0, sizeof g_displayName);
    const Naming n = NameItem(folder, item);
    if (!n.shown)
        return nullptr;
    std::snprintf(g_displayName, sizeof g_displayName, "%s", n.display.c_str());
    return g_displayName;
}

std::uint16_t DirKindFlags(int number)
{
    if (number == 1)
        return 0xA000; // "@APLWORK"
    if (number == 2)
        return 0x9000; // "main"
    if (number >= 3 && number <= 16)
        return DIR_KIND_APPLICATION;
    if (number >= 17 && number <= 101)
        return DIR_KIND_USER;
    if (number == 102)
        return DIR_KIND_NOTEBOOK;
    if (number >= 103 && number <= 142)
        return 0x8800; // "@LOCAL1" to "@LOCAL40"
    if (number >= 143 && number <= 145)
        return DIR_KIND_REVISION;
    if (number == 146)
        return 0x8200; // "library"
    if (number == 147)
        return 0x8100; // "system"
    return 0;
}

std::uint16_t DirKindFlagsByName(const char* folder)
{
    int number = 0;
    if (McsFindDir(folder, nullptr, &number) != MCS_CORE_OK)
        return 0;
    return DirKindFlags(number);
}
