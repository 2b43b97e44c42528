// Display names of main-memory items and the folder kinds.
#include "calcsys/memory/McsDisplayNames.h"

#include "calcsys/memory/McsArena.h"
#include "calcsys/memory/McsItemApi.h"

#include <gtest/gtest.h>

#include <string>

namespace mcs_display_names_test {

namespace {

// Checks how a folder and an item name together give a group name and a display name, and how a
// folder's number or name gives its 16-bit kind flags. Before each test the fixture initializes
// main memory and adds two folders; the tests then pass plain strings to the lookups. No test here
// writes an item, so the expected names do not depend on item data. A null result is a valid
// answer meaning that the pair has no such name.
class McsDisplayNamesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Memory has to be initialized before folders are created in it. A failed ASSERT here ends
        // SetUp, and the test body is then not run.
        ASSERT_EQ(McsInitialize(), MCS_OK);
        ASSERT_EQ(McsCreateDir("@USER", nullptr), MCS_CORE_OK);
        ASSERT_EQ(McsCreateDir("USER", nullptr), MCS_CORE_OK);
    }
};

// Makes a null result comparable and printable: building a std::string from a null pointer is
// undefined, so null becomes a marker text that the case table can list. Returning std::string
// also makes the checks compare characters, not addresses.
std::string Text(const char* s)
{
    return s == nullptr ? "<null>" : s;
}

TEST_F(McsDisplayNamesTest, GroupAndDisplayNames)
{
    struct Case {
        const char* folder;
        const char* item;
        const char* group;
        const char* display;
    };
    // Many rows sit on either side of a limit: PICT20 has a name and PICT21 has none, and 1LIST27
    // and 1LIST01 both fail, so a leading zero is not accepted. The FMEM number is a raw byte, not
    // a digit: byte 5 gives F-MEM 5, while the character 5 (0x35) and byte 0x15 (21) give null.
    const Case cases[] = {
        {"main", "MAT_D", "MATRIX", "MAT D"},
        {"main", "MAT_ANS", "MATRIX", "MAT ANS"},
        {"main", "MAT_AB", "<null>", "<null>"},
        {"main", "3LIST12", "LISTFILE", "LISTFILE 3"},
        {"main", "7LIST1", "<null>", "<null>"},
        {"main", "1LIST27", "<null>", "<null>"},
        {"main", "1LIST01", "<null>", "<null>"},
        {"main", "0LIST0", "LISTFILE", "LIST ANS"},
        {"main", "FMEM\x05", "F-MEM", "F-MEM 5"},
        {"main", "FMEM5", "<null>", "<null>"},
        {"main", "FMEM\x15", "<null>", "<null>"},
        {"main", "1", "Y=DATA", "Y=DATA"},
        {"main", "20", "Y=DATA", "Y=DATA"},
        {"main", "21", "<null>", "<null>"},
        {"main", "VWINR", "Y=DATA", "Y=DATA"},
        {"main", "FACTOR", "Y=DATA", "Y=DATA"},
        {"main", "AN", "RECURSION", "RECURSION"},
        {"main", "RECURTBL", "RECURSION", "RECURSION"},
        {"main", "POLYMULT", "EQUATION", "EQUATION"},
        {"main", "EQU_SOLV", "EQUATION", "EQUATION"},
        {"main", "GRAPHTBL", "TABLE", "TABLE"},
        {"main", "PICT20", "PICTURE", "PICTURE 20"},
        {"main", "PICT21", "<null>", "<null>"},
        {"main", "STATV1", "STAT", "STAT"},
        {"main", "VMEM6", "V-WIN", "V-WIN 6"},
        {"main", "VMEM7", "<null>", "<null>"},
        {"main", "X", "<null>", "<null>"},
        {"system", "PROG1", "PROGRAM", "PROG1"},
        {"@SSHEET", "SHEET", "S-SHEET", "SHEET"},
        {"@SSHEET", "@SNAME", "<null>", "<null>"},
        {"@SSHEET", "@SG_CND", "<null>", "<null>"},
        {"@GRAPH", "GMEM7", "G-MEM", "G-MEM 7"},
        {"@RUNMAT", "RUN2D1", "SYSTEM", "SYSTEM"},
        {"@RUNMAT", "TEXT1", "<null>", "<null>"},
        {"@STAT", "STATap", "STAT", "STAT"},
        {"@DYNA", "D_MEMG", "DYNA MEM", "DYNA MEM"},
        {"@RECUR", "RECRG", "RECURSION", "RECURSION"},
        {"@CONICS", "conicmem", "CONICS", "CONICS"},
        {"@EQUA", "EQSLVLMT", "EQUATION", "EQUATION"},
        {"@FINANCE", "fina_mem", "FINANCIAL", "FINANCIAL"},
        {"@TABLE", "RANGE", "TABLE", "TABLE"},
        {"@PROG", "RANGE", "<null>", "<null>"},
        {"@REV2", "CAPT20", "CAPTURE", "CAPT 20"},
        {"@REV2", "CLIP", "SYSTEM", "SYSTEM"},
        {"@REV2", "NAT_CLIP", "SYSTEM", "SYSTEM"},
        {"@REV2", "NAT_CLI", "<null>", "<null>"},
        {"@REV1", "CLIP", "<null>", "<null>"},
        {"@MIRT", "MIRT1", "<null>", "<null>"},
        {"@APLWORK", "SCREEN", "<null>", "<null>"},
        {"@LOCAL1", "A", "<null>", "<null>"},
        {"USER", "A", "<null>", "<null>"},
        {"mainx", "MAT_A", "<null>", "<null>"},
        {"@NONE", "A", "<null>", "<null>"},
    };
    for (const Case& c : cases) {
        // EXPECT lets the remaining rows run after a mismatch, and the streamed folder and item
        // tell which row failed.
        EXPECT_EQ(Text(McsGroupNameOf(c.folder, c.item)), c.group) << c.folder << " " << c.item;
        EXPECT_EQ(Text(McsDisplayNameOf(c.folder, c.item)), c.display) << c.folder << " " << c.item;
    }
}

TEST_F(McsDisplayNamesTest, AUserFolderNamesItsItemsByItself)
{
    const char folder[] = "@USER";
    // Compares addresses, not text: the group name must be the very pointer passed in. The local
    // array gives the folder name an address of its own.
    EXPECT_EQ(McsGroupNameOf(folder, "DATA"), folder);
    EXPECT_STREQ(McsDisplayNameOf(folder, "DATA"), "DATA");
}

TEST_F(McsDisplayNamesTest, FolderKinds)
{
    // Numbers are picked at the edges of runs with equal flags: 103 and 142 both give 0x8800, and
    // 143 starts 0x8400. 0 and 148, just outside 1 to 147, give 0.
    const struct {
        int number;
        std::uint16_t flags;
    } cases[] = {{0, 0},       {1, 0xA000},   {2, 0x9000},   {3, 0x0001},   {16, 0x0001}, {17, 0x0002},
                 {101, 0x0002}, {102, 0x0081}, {103, 0x8800}, {142, 0x8800}, {143, 0x8400}, {145, 0x8400},
                 {146, 0x8200}, {147, 0x8100}, {148, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(DirKindFlags(c.number), c.flags) << c.number;
    // Lookup by name yields flag values also found in the number table, such as 0x9000 for number
    // 2; an unknown name gives 0, like a number out of range.
    EXPECT_EQ(DirKindFlagsByName("main"), 0x9000);
    EXPECT_EQ(DirKindFlagsByName("@MIRT"), 0x0081);
    EXPECT_EQ(DirKindFlagsByName("@REV2"), 0x8400);
    EXPECT_EQ(DirKindFlagsByName("@GRAPH"), 0x0001);
    EXPECT_EQ(DirKindFlagsByName("@USER"), 0x0002);
    EXPECT_EQ(DirKindFlagsByName("NOWHERE"), 0);
}

} // namespace

}  // namespace mcs_display_names_test
