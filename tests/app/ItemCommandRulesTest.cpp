// The PC-side item commands' rules without any window.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/Commands.h"
#include "app/PcLinkApp.h"
#include "app/browser/BrowserRules.h"
#include "app/browser/ItemCommandRules.h"
#include "platform/Collections.h"

namespace item_command_rules_test {

// Each path runs through IsCalculatorFileName, which judges the part after the last slash and
// before the last dot. From "/data/A.B.g1m" that leaves "A.B", three characters and accepted;
// "ABCDEFGHI" has nine and fails, while the eight of "ABCDEFGH" pass.
TEST(ItemCommandRules, CalculatorFileNames)
{
    struct Case {
        const char* path;
        bool valid;
    };
    // The accepted rows carry a lower-case extension, and one a lower-case folder, so the
    // upper-case rule bears on the bare name alone. An empty path and an empty bare name are both
    // refused.
    const Case cases[] = {
        {"/data/PROG.g1m", true},
        {"/data/lower.g1m", false},        // lower case fails: import paths keep their case
        {"/data/ABCDEFGH.g1m", true},
        {"/data/ABCDEFGHI.g1m", false},    // 9 characters
        {"/data/A[B]{C}.g1m", true},
        {"/data/A B.g1m", true},           // a space is allowed
        {"/data/A.B.g1m", true},           // only the last extension goes
        {"/data/.g1m", false},             // nothing before the extension
        {"/data/A-B.g1m", false},
        {"/lower/case/ABC", true},         // the folder is not checked, no extension needed
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsCalculatorFileName(c.path), c.valid) << c.path;
    // The export's upper-casing reaches the file name and its extension, never the folder.
    EXPECT_EQ(UpperCaseFileName("/home/user/data/prog.g1m").str(), "/home/user/data/PROG.G1M");
    // With no slash in the path there is no folder to spare, so the whole string counts as the
    // file name and is upper-cased.
    EXPECT_EQ(UpperCaseFileName("plain.g1m").str(), "PLAIN.G1M");
}

// The path builder learns which files exist only through the callback, so a set of strings stands
// in for the disk and nothing has to be created.
TEST(ItemCommandRules, NoTitleTakesTheSmallestFreeNumber)
{
    // Number 4 is taken on purpose: the gap at 3 tells "smallest free" from "highest plus one",
    // which would give 5.
    const std::set<std::string> present = {"/d/No Title 1.g1r", "/d/No Title 2.g1r", "/d/No Title 4.g1r"};
    // The lookup compares full paths, folder included, so the names taken in "/d/" do not count in
    // "/e/", where numbering starts at 1. The set is captured by reference and has to outlive the
    // calls below.
    auto exists = [&present](const CString& path) { return present.count(path.str()) != 0; };
    EXPECT_EQ(NoTitleImagePath("/d/", exists).str(), "/d/No Title 3.g1r");
    EXPECT_EQ(NoTitleImagePath("/e/", exists).str(), "/e/No Title 1.g1r");
}

// The flags rank as 0x100000 first, then 4, then 2, and only the highest one set picks the text: 4
// | 2 gives the same message as 4 alone. No flags give a null pointer rather than an empty string,
// so callers must test for null before showing it.
TEST(ItemCommandRules, ConversionMessageByFlags)
{
    EXPECT_EQ(ConversionFailureText(0), nullptr);
    EXPECT_STREQ(ConversionFailureText(0x100000), "Conversion Error occurred.");
    EXPECT_STREQ(ConversionFailureText(0x100000 | 4), "Conversion Error occurred.");
    EXPECT_STREQ(ConversionFailureText(4), "The complex number is contained.");
    EXPECT_STREQ(ConversionFailureText(4 | 2), "The complex number is contained.");
    EXPECT_STREQ(ConversionFailureText(2), "Too match data to convert.");
}

// One rule for new programs and for storage folders on the PC and on the calculator.
TEST(ItemCommandRules, NamesOfNewProgramsAndFolders)
{
    // `problem` is the string id of the complaint, or 0 when the name is accepted; `upper` is the
    // name as handed back through the output parameter.
    struct Case {
        const char* typed;
        int problem;
        const char* upper;
    };
    // One existing name is in mixed case, so the typed "NOTES" collides with "Notes" only if the
    // comparison ignores the case of the existing folder too.
    const std::vector<CString> existing = {"DIR", "Notes"};
    const Case cases[] = {
        {"", IDS_ITEM_NAME_INVALID, ""},
        {"prog", 0, "PROG"},
        {"ABCDEFGH", 0, "ABCDEFGH"},
        {"abcdefghi", IDS_NAMED_ITEM_INVALID, "ABCDEFGHI"},
        {"A'~9", 0, "A'~9"},
        {"A B", IDS_NAMED_ITEM_INVALID, "A B"},
        {"A[", IDS_NAMED_ITEM_INVALID, "A["},
        {"dir", IDS_FOLDER_EXISTS, "DIR"},
        {"NOTES", IDS_FOLDER_EXISTS, "NOTES"},
    };
    for (const Case& c : cases) {
        // A fresh string for each row keeps the result of one name from passing as the result of
        // the next.
        CString upper;
        EXPECT_EQ(FolderNameProblem(c.typed, existing, upper), c.problem) << c.typed;
        // Refused names are upper-cased as well: "abcdefghi" is too long yet still comes back as
        // "ABCDEFGHI". The output is left unchecked just for the empty name.
        if (c.problem != IDS_ITEM_NAME_INVALID) {
            EXPECT_EQ(upper.str(), c.upper) << c.typed;
        }
    }
    // A program name has no folder to collide with.
    CString upper;
    // The same "dir" that collided above passes here, because ItemNameProblem takes no list of
    // existing names.
    EXPECT_EQ(ItemNameProblem("dir", upper), 0);
}

// Sources 1 and 4 fit main memory, sources 2, 3, 5 and 6 fit storage, and source 0 fits neither.
// The loop tries every source against both kinds, so a source that changes sides shows up at once.
TEST(ItemCommandRules, PasteSourcesAndDelete)
{
    for (int source = 0; source <= 6; ++source) {
        EXPECT_EQ(DropSourceFits(source, MEMORY_MAIN), source == 1 || source == 4) << source;
        EXPECT_EQ(DropSourceFits(source, MEMORY_STORAGE), source == 2 || source == 3 || source == 5 || source == 6)
            << source;
        // Whatever does not fit says why, in words; what fits says nothing.
        for (const int kind : {MEMORY_MAIN, MEMORY_STORAGE}) {
            const char* refusal = DropSourceRefusal(source, kind);
            // The refusal text and the yes-or-no answer have to agree: a null text for a pair that
            // does not fit would leave the user without a reason.
            EXPECT_EQ(refusal == nullptr, DropSourceFits(source, kind)) << source << " " << kind;
        }
    }
    EXPECT_STREQ(DropSourceRefusal(0, MEMORY_MAIN),
                 "Catalog items go into a memory image through Tool > Convert, not by Paste or drag.");
    EXPECT_STREQ(DropSourceRefusal(0, MEMORY_STORAGE), DropSourceRefusal(0, MEMORY_MAIN));
    EXPECT_STREQ(DropSourceRefusal(2, MEMORY_MAIN), "Storage files do not go into a main-memory image.");
    EXPECT_STREQ(DropSourceRefusal(4, MEMORY_STORAGE), "Main-memory items do not go into a storage image.");
    // These lists stay empty; only their addresses matter, as the identities that DeleteAllowed
    // compares between its two sets.
    CObList a, b, c;
    EXPECT_TRUE(DeleteAllowed(true, {&a, &b}, {&c}));
    EXPECT_FALSE(DeleteAllowed(true, {&a, &b}, {&c, &b}));   // a window of the second image is open
    // An empty selection refuses deletion even though the first argument is true and no window is
    // open. The next line is the reverse: a selection with nothing open, refused by the first
    // argument alone.
    EXPECT_FALSE(DeleteAllowed(true, {}, {}));
    EXPECT_FALSE(DeleteAllowed(false, {&a}, {}));
}

TEST(ItemCommandRules, EnabledRuleOfEveryCommandPerSelectionAndMemoryKind)
{
    // Selections: nothing, the root, one main image, an item, two images, one storage image with the
    // caret on it.
    auto state = [](int kind, int count, bool root, int groups, int single, int caret, bool images) {
        // The clipboard counts as filled and deletion as allowed whenever a group is selected, so
        // in the table Paste and Delete depend on the selection alone. Both are switched off
        // separately at the end.
        PcCommandState s;
        s.memoryKind = kind;
        s.selectedCount = count;
        s.rootSelected = root;
        s.groupCount = groups;
        s.singleKind = single;
        s.caretKind = caret;
        s.allSelectedImageNodes = images;
        s.clipEmpty = false;
        s.deleteAllowed = groups > 0;
        return s;
    };
    const PcCommandState none = state(MEMORY_MAIN, 0, false, 0, -1, -1, false);
    // The root counts as one selected node but belongs to no group, which is why ID_ITEM_OPEN is
    // enabled for it while Paste, Delete and Copy are not.
    const PcCommandState root = state(MEMORY_MAIN, 1, true, 0, -1, NODE_COMPUTER, false);
    const PcCommandState image = state(MEMORY_MAIN, 1, false, 1, NODE_MAIN_IMAGE, NODE_MAIN_IMAGE, true);
    const PcCommandState item = state(MEMORY_MAIN, 1, false, 1, NODE_ITEM, NODE_ITEM, false);
    // With two images there is no single kind, hence -1, though the caret still rests on a main
    // image. Import, export and the conversions are off here but on for one image.
    const PcCommandState two = state(MEMORY_MAIN, 2, false, 2, -1, NODE_MAIN_IMAGE, true);
    const PcCommandState storage = state(MEMORY_STORAGE, 1, false, 1, NODE_STORAGE_IMAGE, NODE_STORAGE_IMAGE, true);
    // The columns keep the order of the selections above; the pairs built in the loop below must
    // match it, or a row would be checked against the wrong state.
    struct Row {
        unsigned id;
        bool none, root, image, item, two, storage;
    };
    const Row rows[] = {
        {ID_FILE_OPEN, true, true, true, true, true, true},
        {ID_BROWSER_ADD_IMAGE, true, true, true, true, true, true},
        {ID_BROWSER_INSERT_IMAGE, true, true, true, true, true, true},
        {ID_BROWSER_REMOVE_IMAGE, true, true, true, true, true, true},
        {ID_ITEM_OPEN, false, true, true, true, true, true},
        {ID_EDIT_PASTE, false, false, true, true, true, true},
        {ID_EDIT_DELETE, false, false, true, true, true, true},
        {ID_EDIT_COPY, false, false, true, true, true, true},
        {ID_ITEM_NEW, false, false, true, true, true, false},
        {ID_BROWSER_NEW_FOLDER, false, false, false, false, false, true},
        {ID_BROWSER_OPTIMIZE, false, false, false, false, false, true},
        {ID_BROWSER_IMPORT, false, false, true, true, false, true},
        {ID_BROWSER_EXPORT, false, false, true, true, false, true},
        {ID_CSV_SAVE, true, true, true, true, true, false},
        {ID_CSV_LOAD, true, true, true, true, true, false},
        {ID_BROWSER_CONVERT_GEN4, false, false, true, false, false, false},
        {ID_BROWSER_CONVERT_GEN5, false, false, true, false, false, false},
    };
    for (const Row& row : rows) {
        const std::pair<const PcCommandState*, bool> expected[] = {{&none, row.none}, {&root, row.root},
                                                                   {&image, row.image}, {&item, row.item},
                                                                   {&two, row.two}, {&storage, row.storage}};
        int column = 0;
        for (const auto& [s, want] : expected) {
            // Starting from the opposite of the wanted value makes a rule fail here if it reports
            // the command as handled but never sets the flag.
            bool enabled = !want;
            EXPECT_TRUE(PcCommandRule(row.id, *s, enabled)) << row.id;
            EXPECT_EQ(enabled, want) << "command " << row.id << " selection " << column;
            ++column;
        }
    }
    // An empty clipboard greys Paste; Delete follows its rule; commands of others are not handled.
    PcCommandState empty = image;
    // The copy starts from the single main image, for which the table has both Paste and Delete
    // enabled, so the two fields changed here are what turns them off.
    empty.clipEmpty = true;
    empty.deleteAllowed = false;
    bool enabled = true;
    PcCommandRule(ID_EDIT_PASTE, empty, enabled);
    EXPECT_FALSE(enabled);
    PcCommandRule(ID_EDIT_DELETE, empty, enabled);
    EXPECT_FALSE(enabled);
    // A false return means the rule leaves the command to someone else, so the value of `enabled`
    // is not looked at.
    EXPECT_FALSE(PcCommandRule(ID_BROWSER_MAIN_MEMORY, image, enabled));
    EXPECT_FALSE(PcCommandRule(ID_BROWSER_TRANSFER_TO_CALCULATOR, image, enabled));
}

}  // namespace item_command_rules_test
