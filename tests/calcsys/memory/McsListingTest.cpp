// Main-memory listing: the group callbacks and the walk over a populated
// main memory, the delete mode, the folder path and the tables.
#include "calcsys/memory/McsListing.h"

#include "McsArenaChecker.h"

#include "calcsys/memory/McsArena.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace mcs_listing_test {

namespace {

// Holds copies of one record's fields, so the expected values can be compared after the record
// itself has been passed to another call.
struct Listed {
    std::string folder;
    std::string item;
    std::string file;
    int kind;
    std::uint16_t dataType;
    std::uint32_t size;
};

// Each test starts from its own freshly initialised and filled memory, so a test may delete items
// or initialise again without affecting the others.
class McsListingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(McsInitialize(), MCS_OK);
        // The items are chosen to tell groups apart: 1LIST1 and 1LIST3 share a prefix while 2LIST1
        // does not, so deleting one list file can be seen to spare the other. FMEM ends in the raw
        // byte 5, not the digit.
        const struct {
            const char* dir;
            const char* item;
            std::uint8_t type;
            std::uint32_t size;
        } items[] = {
            {"system", "PROG1", 0xC7, 24},  {"main", "PICT3", 0xCE, 16},    {"main", "PICT20", 0xCE, 8},
            {"main", "MAT_A", 0x8C, 28},    {"main", "MAT_ANS", 0x8C, 16},  {"main", "1LIST1", 0x8A, 28},
            {"main", "1LIST3", 0x8A, 16},   {"main", "2LIST1", 0x8A, 16},   {"main", "0LIST0", 0x8A, 16},
            {"main", "FMEM\x05", 0x85, 8},  {"main", "VMEM2", 0x8A, 132},   {"main", "1", 0xC8, 8},
            {"main", "3", 0xC8, 8},         {"main", "VWIN", 0x8A, 132},    {"main", "FACTOR", 0x8A, 24},
            {"@DYNA", "D_MEM", 0xD4, 944},  {"@DYNA", "COND", 0xD4, 44},    {"@GRAPH", "GMEM4", 0xD4, 364},
            {"@REV2", "CAPT1", 0xCD, 1028}, {"@SSHEET", "SHEET1", 0xD4, 16}, {"@SSHEET", "@SNAME", 0xD4, 8},
            {"@RUNMAT", "REPLAY", 0xD4, 8}, {"@CONICS", "conicmem", 0xD4, 4},
        };
        // No contents are passed, as the tests look only at names, codes, sizes and addresses. A
        // failed write ends SetUp, and the test body is then skipped.
        for (const auto& it : items)
            ASSERT_EQ(McsWriteItem(it.dir, it.item, it.type, it.size, nullptr), MCS_CORE_OK) << it.item;
        SetupInitAll();
    }
    // Runs after each test, including those that delete items, so deletions must also leave the
    // checker with nothing to report.
    void TearDown() override { EXPECT_EQ(McsArenaCheck(), ""); }

    static Listed Of(const McsListRecord& r)
    {
        return {r.folder, r.item, r.fileName, r.kind, r.dataType, r.size};
    }

    // Every item the walk of a group lists.
    static std::vector<std::string> Walk(const char* kind, const char* groupName, int mode = 0)
    {
        // The array is zeroed and at most 15 characters are copied, so the group name stays
        // terminated even when it is cut.
        char group[16] = {};
        std::strncpy(group, groupName, sizeof group - 1);
        std::vector<std::string> items;
        McsListRecord r{};
        int index = McsListFirstEx(kind, group, &r, mode);
        // A negative index means nothing was listed, a positive one is handed to the next call,
        // and 0 marks the record just filled as the last. The item is therefore stored before 0 is
        // tested. DYNA MEM gives 1 with D_MEM, then 0 with COND, and the loop stops.
        while (index >= 0) {
            items.push_back(r.item);
            // The cap ends the walk at 41 items, so a listing that never finishes fails the
            // comparison instead of hanging the test.
            if (index == 0 || items.size() > 40)
                break;
            index = McsListNextEx(kind, group, index, &r, mode);
        }
        return items;
    }
};

using Names = std::vector<std::string>;

TEST_F(McsListingTest, PicturesAreNumberedGroupsOfOneItem)
{
    char group[16] = "PICTURE 3";
    McsListRecord r{};
    // A result of 1 does not promise a second item: the follow-up call with index 1 returns -1.
    EXPECT_EQ(MCSList_ValGetPicture(group, 0, &r, 0), 1);
    const Listed l = Of(r);
    EXPECT_EQ(l.folder, "main");
    EXPECT_EQ(l.item, "PICT3");
    EXPECT_EQ(l.file, "PICT_3.g1m");
    EXPECT_EQ(l.kind, MCS_KIND_PICTURE);
    EXPECT_EQ(l.dataType, 0x801A);
    EXPECT_EQ(l.size, 16u);
    std::uint8_t* data = nullptr;
    McsPointerByName("main", "PICT3", nullptr, &data);
    // The record leads to the item's own bytes in memory, at the same address the lookup by name
    // gives.
    EXPECT_EQ(McsListRecordData(&r), data);
    // The next call finds nothing: the group is listed once.
    EXPECT_EQ(MCSList_ValGetPicture(group, 1, &r, 0), -1);
    EXPECT_EQ(MCSList_ValGetPicture(group, 2, &r, 0), -1);

    char last[16] = "PICTURE 20";
    // Unlike PICTURE 3, this one returns 0 at once, so a caller must accept both ways of ending a
    // one-item group.
    EXPECT_EQ(MCSList_ValGetPicture(last, 0, &r, 0), 0);
    char beyond[16] = "PICTURE 21";
    EXPECT_EQ(MCSList_ValGetPicture(beyond, 0, &r, 0), -1);
    char missing[16] = "PICTURE 5";
    EXPECT_EQ(MCSList_ValGetPicture(missing, 0, &r, 0), -1);
    // PICT3 exists, yet a leading zero in the group name does not reach it.
    char zero[16] = "PICTURE 03";
    EXPECT_EQ(MCSList_ValGetPicture(zero, 0, &r, 0), -1);
}

TEST_F(McsListingTest, WalksListEachItemOnceInListingOrder)
{
    // The walk ends here through -1 on the second call, not through 0, and still yields one name.
    EXPECT_EQ(Walk("PICTURE", "PICTURE 3"), (Names{"PICT3"}));
    EXPECT_EQ(Walk("Y=DATA", "Y=DATA"), (Names{"1", "3", "VWIN", "FACTOR"}));
    EXPECT_EQ(Walk("DYNA MEM", "DYNA MEM"), (Names{"D_MEM", "COND"}));
    EXPECT_EQ(Walk("LISTFILE", "LISTFILE 1"), (Names{"1LIST1", "1LIST3"}));
    EXPECT_EQ(Walk("LISTFILE", "LIST ANS"), (Names{"0LIST0"}));
    // The same item is reachable in two ways: as part of LISTFILE 1 and alone as LIST 3.
    EXPECT_EQ(Walk("LISTFILE", "LIST 3"), (Names{"1LIST3"}));
    EXPECT_EQ(Walk("MATRIX", "MAT A"), (Names{"MAT_A"}));
    EXPECT_EQ(Walk("MATRIX", "MAT ANS"), (Names{"MAT_ANS"}));
    // The digit 5 in the group name selects the item whose name ends in the byte 5.
    EXPECT_EQ(Walk("F-MEM", "F-MEM 5"), (Names{"FMEM\x05"}));
    EXPECT_EQ(Walk("V-WIN", "V-WIN 2"), (Names{"VMEM2"}));
    EXPECT_EQ(Walk("G-MEM", "G-MEM 4"), (Names{"GMEM4"}));
    EXPECT_EQ(Walk("CAPTURE", "CAPT 1"), (Names{"CAPT1"}));
    EXPECT_EQ(Walk("CONICS", "CONICS"), (Names{"conicmem"}));
    EXPECT_EQ(Walk("S-SHEET", "SHEET1"), (Names{"SHEET1"}));
    EXPECT_EQ(Walk("SYSTEM", "SYSTEM"), (Names{"REPLAY"}));
    // Three ways to get an empty walk: a known kind with no stored items, a group name that is
    // only the start of the right one, and an unknown kind.
    EXPECT_EQ(Walk("EQUATION", "EQUATION"), (Names{}));
    EXPECT_EQ(Walk("DYNA MEM", "DYNA"), (Names{}));
    EXPECT_EQ(Walk("NO KIND", "X"), (Names{}));
}

TEST_F(McsListingTest, RecordsCarryTheListingsCodesAndFileNames)
{
    char group[16] = "DYNA MEM";
    McsListRecord r{};
    ASSERT_EQ(McsListFirst("DYNA MEM", group, &r), 1);
    EXPECT_EQ(r.dataType, 0x2B);
    EXPECT_STREQ(r.fileName, "DYNAMEM.g1m");
    // Index 1 is what the first call returned. The data type belongs to the item, not the group,
    // so it changes from 0x2B to 0x2D.
    ASSERT_EQ(McsListNext("DYNA MEM", group, 1, &r), 0); // COND is the last item
    EXPECT_STREQ(r.item, "COND");
    EXPECT_EQ(r.dataType, 0x2D);

    char sheet[16] = "@SNAME";
    ASSERT_EQ(McsListFirst("S-SHEET", sheet, &r), 0);
    EXPECT_EQ(r.dataType, 0x8032);
    EXPECT_STREQ(r.fileName, "@SNAME.g1m");

    char list[16] = "LISTFILE 1";
    ASSERT_EQ(McsListFirst("LISTFILE", list, &r), 1);
    EXPECT_EQ(r.dataType, 0x0A);
    // List files get an empty file name, unlike the other records checked here.
    EXPECT_STREQ(r.fileName, "");
}

TEST_F(McsListingTest, TheProgramsStoredNameComesBack)
{
    char group[16] = "PROG1";
    McsListRecord r{};
    ASSERT_EQ(MCSList_ValGetProgram(group, 0, &r, 0), 0);
    EXPECT_STREQ(group, "PROG1");
    EXPECT_STREQ(r.folder, "system");
    EXPECT_STREQ(r.fileName, "PROG1.g1m");
    EXPECT_EQ(r.dataType, 0x8002);
    EXPECT_EQ(r.kind, MCS_KIND_PROGRAM);
    char missing[16] = "NOPROG";
    EXPECT_EQ(MCSList_ValGetProgram(missing, 0, &r, 0), -1);
}

TEST_F(McsListingTest, LettersAndSetupArePseudoItems)
{
    McsListRecord r{};
    // The group name plays no part for these two kinds: the same arbitrary text works for both.
    char any[16] = "whatever";
    ASSERT_EQ(McsListFirst("ALPHA MEM", any, &r), 0);
    EXPECT_STREQ(r.folder, "$GLOBAL");
    EXPECT_STREQ(r.item, "ALPHAMEM");
    EXPECT_STREQ(r.fileName, "ALPHAMEM.g1m");
    EXPECT_EQ(r.size, 696u);
    EXPECT_EQ(r.dataType, 1);
    // The data pointer leads to the global array itself rather than to an item in main memory.
    EXPECT_EQ(McsListRecordData(&r), reinterpret_cast<std::uint8_t*>(AlphaMemory));
    ASSERT_EQ(McsListFirst("SETUP", any, &r), 0);
    EXPECT_STREQ(r.item, "SETUP");
    EXPECT_EQ(r.size, 100u);
    EXPECT_EQ(r.dataType, 0x8038);
    EXPECT_EQ(McsListRecordData(&r), SetupArea);
}

TEST_F(McsListingTest, DeleteModeDeletesTheListedItems)
{
    // Deleting D_MEM must not disturb the walk: index 1 still leads to COND, and the record still
    // names each deleted item.
    EXPECT_EQ(Walk("DYNA MEM", "DYNA MEM", 1), (Names{"D_MEM", "COND"}));
    EXPECT_NE(McsLookupItem("@DYNA", "D_MEM", nullptr, nullptr, nullptr, nullptr), MCS_CORE_OK);
    EXPECT_NE(McsLookupItem("@DYNA", "COND", nullptr, nullptr, nullptr, nullptr), MCS_CORE_OK);

    // A list file goes in one call, every list of it.
    char group[16] = "LISTFILE 1";
    McsListRecord r{};
    // The result is 0, so no further call is needed. The record names only 1LIST1, although 1LIST3
    // is gone as well.
    EXPECT_EQ(McsListFirstEx("LISTFILE", group, &r, 1), 0);
    EXPECT_STREQ(r.item, "1LIST1");
    EXPECT_NE(McsLookupItem("main", "1LIST3", nullptr, nullptr, nullptr, nullptr), MCS_CORE_OK);
    EXPECT_EQ(McsLookupItem("main", "2LIST1", nullptr, nullptr, nullptr, nullptr), MCS_CORE_OK);

    // Groups without the delete rule only list.
    char picture[16] = "PICTURE 3";
    // Mode 1 returns the same index as mode 0 here, and the picture is still present afterwards.
    EXPECT_EQ(McsListFirstEx("PICTURE", picture, &r, 1), 1);
    EXPECT_EQ(McsLookupItem("main", "PICT3", nullptr, nullptr, nullptr, nullptr), MCS_CORE_OK);
}

TEST_F(McsListingTest, AFolderNameListsOneItemOfIt)
{
    char item[16] = "REPLAY";
    McsListRecord r{};
    ASSERT_EQ(McsListFirst("@RUNMAT", item, &r), 0);
    EXPECT_STREQ(r.folder, "@RUNMAT");
    EXPECT_STREQ(r.item, "REPLAY");
    // Listed through its folder, the item keeps its bare name as file name, without the .g1m
    // ending, and gets kind 0xFE.
    EXPECT_STREQ(r.fileName, "REPLAY");
    EXPECT_EQ(r.kind, 0xFE);
    EXPECT_EQ(r.dataType, 0x8007);
    EXPECT_EQ(r.size, 8u);
    char missing[16] = "X";
    EXPECT_EQ(McsListFirst("@RUNMAT", missing, &r), -1);
    // The same item name under another folder is not found, so the folder takes part in the
    // lookup.
    EXPECT_EQ(McsListFirst("@LOCAL1", item, &r), -1);
    EXPECT_EQ(McsListFirst("", item, &r), -1);
    // Index 0 or below asks nothing of the callbacks.
    EXPECT_EQ(McsListNext("PICTURE", item, 0, &r), -1);
    EXPECT_EQ(McsListNext("@RUNMAT", item, -1, &r), -1);
}

TEST_F(McsListingTest, ItemAccessLooksUpAndDeletes)
{
    McsListRecord r{};
    // The caller fills in folder and item; the call then supplies the type and the size.
    std::strcpy(r.folder, "main");
    std::strcpy(r.item, "VWIN");
    std::uint8_t type = 0;
    ASSERT_EQ(McsListItemAccess(&r, &type, 0), 0);
    EXPECT_EQ(type, 0x8A);
    EXPECT_EQ(r.size, 132u);
    // Mode 2 is refused and leaves the item alone, since the delete in mode 1 that follows still
    // succeeds. After that the lookup fails.
    EXPECT_EQ(McsListItemAccess(&r, &type, 2), -1);
    EXPECT_EQ(McsListItemAccess(&r, &type, 1), 0);
    EXPECT_EQ(McsListItemAccess(&r, &type, 0), -1);
}

TEST_F(McsListingTest, FirstDirItemChecksTheFirstFolderThatHoldsItems)
{
    McsListRecord r{};
    EXPECT_EQ(McsListFirstDirItem("GROUP", 0, &r), 0); // "system" holds one item
    // The record's folder takes the name passed in, while the item comes from the folder "system".
    EXPECT_STREQ(r.folder, "GROUP");
    EXPECT_STREQ(r.item, "PROG1");
    EXPECT_EQ(McsListFirstDirItem("GROUP", 1, &r), 1);
    // The nine-character name is refused, although the same call with GROUP succeeds.
    EXPECT_EQ(McsListFirstDirItem("GROUPNAME", 0, &r), -1);
    // Initialising again drops the fixture's items, so the call that returned 0 before now returns
    // -1.
    ASSERT_EQ(McsInitialize(), MCS_OK);
    EXPECT_EQ(McsListFirstDirItem("GROUP", 0, &r), -1);
}

// Uses no fixture, because only the tables and the kind lookup are read.
TEST(McsListingTables, KindAndFolderTables)
{
    // The names stand in table order, which is also byte order: "S-SHEET" precedes "SETUP" because
    // '-' sorts before 'E'. A new kind needs its place here and a new loop count.
    const char* kinds[] = {"ALPHA MEM", "CAPTURE", "CONICS",  "DYNA MEM",  "EQUATION", "F-MEM", "FINANCIAL",
                           "G-MEM",     "LISTFILE", "MATRIX", "PICTURE",   "PROGRAM",  "RECURSION", "S-SHEET",
                           "SETUP",     "STAT",    "SYSTEM",  "TABLE",     "V-WIN",    "Y=DATA"};
    for (int i = 0; i < 20; ++i) {
        EXPECT_STREQ(McsKindTable[i].name, kinds[i]);
        EXPECT_EQ(McsFindKind(kinds[i]), McsKindTable[i].callback);
    }
    EXPECT_EQ(McsFindKind("PICTURE"), &MCSList_ValGetPicture);
    // The whole name must match, so one extra letter finds nothing; a null name gives null too.
    EXPECT_EQ(McsFindKind("PICTURES"), nullptr);
    EXPECT_EQ(McsFindKind(nullptr), nullptr);
    EXPECT_STREQ(McsFolderTable[0].name, "$GLOBAL");
    // A folder's id is not its position in the table: entry 4 has id 6 and entry 15 has id 17.
    EXPECT_EQ(McsFolderTable[4].id, 6);
    EXPECT_STREQ(McsFolderTable[15].name, "@CONICS");
    EXPECT_EQ(McsFolderTable[15].id, 17);
}

} // namespace

}  // namespace mcs_listing_test
