/*
 * Checks the rules a storage image browser works by, using plain calls on hand-built data. An
 * image registry is filled, searched and emptied. Tree nodes that point at its kind of entries are
 * then grouped into selections, matched again after a rebuild, and turned into context menu
 * entries and drag answers. Path and name checks come last. Many tests are tables whose rows carry
 * a name or path that is printed on failure. Ownership matters throughout: lists given to the
 * registry come from new, while the node fixtures point at objects on the stack.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/PcLinkApp.h"
#include "app/browser/BrowserRules.h"
#include "app/browser/ImageRegistry.h"
#include "data/KesObjList.h"
#include "data/KesmoObject.h"
#include "platform/Collections.h"

namespace browser_rules_test {

namespace {
// A list that records whether it was destroyed.
struct TrackedList : CObList {
    // The flag belongs to the caller and must outlive the list, because the destructor writes
    // through this pointer.
    explicit TrackedList(bool* destroyed) : m_destroyed(destroyed) {}
    ~TrackedList() override { *m_destroyed = true; }
    bool* m_destroyed;
};

// Copies the titles in list order, so one comparison with a vector checks order as well as
// content.
std::vector<std::string> Titles(const CImageRegistry::EntryList& entries)
{
    std::vector<std::string> titles;
    for (const auto& entry : entries)
        titles.push_back(entry->title.str());
    return titles;
}
} // namespace

TEST(ImageRegistry, AddsEntriesByKindWithTitlesFromPaths)
{
    CImageRegistry registry;
    auto* kindThree = new CObList;
    // An unknown kind such as 3 yields null and the registry does not take the list over, so the
    // test still has to delete it.
    EXPECT_EQ(registry.AddEntry(3, kindThree, "x", nullptr, false), nullptr);
    delete kindThree;
    EXPECT_TRUE(registry.GetMcsList().empty());
    EXPECT_TRUE(registry.GetFlashList().empty());

    ImageEntry* first = registry.AddEntry(1, new CObList, "", "/data/one.g1r", false);
    ASSERT_NE(first, nullptr);
    // Only the last dot starts the extension: My.Img.g1r becomes the title My.Img, while the
    // stored path stays whole.
    ImageEntry* dotted = registry.AddEntry(1, new CObList, "", "/home/u/data/My.Img.g1r", false);
    ASSERT_NE(dotted, nullptr);
    EXPECT_EQ(dotted->title.str(), "My.Img");
    EXPECT_EQ(dotted->path.str(), "/home/u/data/My.Img.g1r");
    EXPECT_EQ(dotted->generation, 7);
    ImageEntry* unit = registry.AddEntry(2, new CObList, "Unit A", nullptr, false);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->title.str(), "Unit A");
    EXPECT_TRUE(unit->path.IsEmpty());

    // The last argument true puts the entry at the front. The earlier ones were appended, which
    // gives Head, one, My.Img.
    registry.AddEntry(1, new CObList, "Head", nullptr, true);
    EXPECT_EQ(Titles(registry.GetMcsList()), (std::vector<std::string>{"Head", "one", "My.Img"}));
    EXPECT_EQ(Titles(registry.GetFlashList()), (std::vector<std::string>{"Unit A"}));
    registry.RemoveAll(-1);
}

TEST(ImageRegistry, RemovesOnlyListsItHoldsAndResetClearsTheFlag)
{
    CImageRegistry registry;
    bool heldGone = false, strangerGone = false;
    auto* held = new TrackedList(&heldGone);
    registry.AddEntry(2, held, "held", nullptr, false);
    // This list lives on the stack, so a registry that deleted a list it does not hold would
    // destroy it twice.
    TrackedList stranger(&strangerGone);
    EXPECT_EQ(registry.RemoveEntry(2, &stranger), 0);
    // The right list under the wrong kind is not found either; both kind and pointer have to
    // match.
    EXPECT_EQ(registry.RemoveEntry(1, held), 0);
    EXPECT_EQ(registry.RemoveEntry(3, held), 0);
    EXPECT_FALSE(heldGone);
    EXPECT_FALSE(strangerGone);
    // A successful removal also deletes the list, so held must not be used after this call.
    EXPECT_EQ(registry.RemoveEntry(2, held), 1);
    EXPECT_TRUE(heldGone);
    EXPECT_TRUE(registry.GetFlashList().empty());

    registry.AddEntry(1, new CObList, "m", nullptr, false);
    registry.AddEntry(2, new CObList, "s", nullptr, false);
    registry.SetLoaded(true);
    registry.Reset(2);
    EXPECT_FALSE(registry.IsLoaded());
    EXPECT_EQ(registry.GetMcsList().size(), 1u);
    EXPECT_TRUE(registry.GetFlashList().empty());
    // The flag is set again because Reset(2) cleared it. This shows that RemoveAll, unlike Reset,
    // empties the registry without touching the flag.
    registry.SetLoaded(true);
    EXPECT_EQ(registry.RemoveAll(-1), 1);
    EXPECT_TRUE(registry.IsLoaded());
    EXPECT_TRUE(registry.GetMcsList().empty());
}

TEST(ImageRegistry, TitleFromPathAndExactPathMatch)
{
    // The row /a.b/noext guards against taking a dot in a directory name for the start of an
    // extension, and /x/ shows that a path without a file name gives an empty title.
    const struct {
        const char* path;
        const char* title;
    } cases[] = {
        {"/data/Default.g1r", "Default"}, {"Default.g1s", "Default"}, {"/a.b/noext", "noext"},
        {"/x/My.Img.g1r", "My.Img"},      {"/x/", ""},                {"plain", "plain"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CImageRegistry::TitleFromPath(c.path).str(), c.title) << c.path;

    CImageRegistry registry;
    registry.AddEntry(1, new CObList, nullptr, "/data/Default.g1r", false);
    EXPECT_NE(registry.FindPath(1, "/data/Default.g1r"), nullptr);
    // The strings differ by a "." segment but name the same file, so the lookup has to compare
    // more than raw text.
    EXPECT_NE(registry.FindPath(1, "/data/./Default.g1r"), nullptr);
    // Here file names differ by case: default.g1r is another file.
    EXPECT_EQ(registry.FindPath(1, "/data/default.g1r"), nullptr);
    EXPECT_EQ(registry.FindPath(2, "/data/Default.g1r"), nullptr);
    registry.RemoveAll(-1);
}

namespace {
// Two images with a folder holding a file, as selection items.
struct TwoImages {
    // The lists come before the entries, and the entries before the nodes, because each later
    // member stores addresses of earlier ones. A copy of the struct would still point into the
    // original.
    CObList listA, listB;
    ImageEntry a{&listA, 7, "A", "/d/A.g1s"}, b{&listB, 7, "B", "/d/B.g1s"};
    CKesmoObject folder, file, other;
    BrowserNode imageA{&a, nullptr, -1, NODE_STORAGE_IMAGE};
    // Index -1 means the node stands for the whole object; fileA uses index 0 for the first item
    // inside the same folder.
    BrowserNode folderA{&a, &folder, -1, NODE_FOLDER};
    BrowserNode fileA{&a, &folder, 0, NODE_ITEM};
    BrowserNode imageB{&b, nullptr, -1, NODE_STORAGE_IMAGE};
    BrowserNode otherB{&b, &other, -1, NODE_ITEM};
};

// Returns -1 for a group without a list, so that case can't be mistaken for an empty list, which
// gives 0.
int ItemCount(const SelectionGroup& group)
{
    return group.items ? group.items->GetSize() : -1;
}
} // namespace

TEST(SelectionGroupsTest, GroupsTheSelectionByImage)
{
    TwoImages t;
    {
        // A folder and its file: one group holding only the folder.
        SelectionGroups groups;
        // The second field marks the root, and the third marks a node that already lies under a
        // selected one. The file carries that mark, so it adds no record of its own.
        ASSERT_TRUE(MakeSelectionGroups({{&t.folderA, false, false}, {&t.fileA, false, true}}, groups));
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_EQ(groups[0].list, &t.listA);
        ASSERT_EQ(ItemCount(groups[0]), 1);
        auto* record = static_cast<ItemSelection*>(groups[0].items->GetAt(0));
        EXPECT_EQ(record->pObject, &t.folder);
        // No single items are listed because the folder is taken whole. The file selected alone
        // further down gives nCount 1 with index 0 instead.
        EXPECT_EQ(record->nCount, 0);
        EXPECT_TRUE(groups[0].hasFolder);
        EXPECT_EQ(groups[0].lastNode, &t.folderA);
    }
    {
        // Items of two images: two groups in tree order; an image node alone has no items.
        SelectionGroups groups;
        ASSERT_TRUE(MakeSelectionGroups({{&t.fileA, false, false}, {&t.imageB, false, false}}, groups));
        ASSERT_EQ(groups.size(), 2u);
        EXPECT_EQ(groups[0].list, &t.listA);
        ASSERT_EQ(ItemCount(groups[0]), 1);
        auto* record = static_cast<ItemSelection*>(groups[0].items->GetAt(0));
        EXPECT_EQ(record->nCount, 1);
        EXPECT_EQ(record->pItems[0], 0);
        EXPECT_FALSE(groups[0].hasFolder);
        EXPECT_EQ(groups[1].list, &t.listB);
        EXPECT_EQ(groups[1].items, nullptr);
    }
    {
        // The root selected (with anything): nothing to work on; nothing selected likewise.
        SelectionGroups groups;
        EXPECT_FALSE(MakeSelectionGroups({{nullptr, true, false}, {&t.imageA, false, true}}, groups));
        // The same groups object goes through both failing calls, so the check after it shows that
        // neither left anything behind.
        EXPECT_FALSE(MakeSelectionGroups({}, groups));
        EXPECT_TRUE(groups.empty());
    }
}

TEST(BrowserRebuild, KeptRecordsMatchByImageOrObjectAndGoneImagesAreDropped)
{
    TwoImages t;
    const KeptNode image = KeepNode(t.imageA), file = KeepNode(t.fileA);
    // The copy has another address, as nodes do after a rebuild, so matching can't rely on the
    // node pointer.
    BrowserNode movedImage = t.imageA;  // the same image in the new tree
    EXPECT_TRUE(MatchesKept(image, &movedImage));
    EXPECT_FALSE(MatchesKept(image, &t.imageB));
    EXPECT_FALSE(MatchesKept(image, &t.folderA));
    EXPECT_FALSE(MatchesKept(image, nullptr));
    BrowserNode sameItem{&t.a, &t.folder, 0, NODE_ITEM};
    EXPECT_TRUE(MatchesKept(file, &sameItem));
    // The folder node shares the file's entry and object; the index, 0 against -1, and the node
    // kind tell them apart.
    EXPECT_FALSE(MatchesKept(file, &t.folderA));

    CImageRegistry registry;
    ImageEntry* live = registry.AddEntry(2, new CObList, "live", nullptr, false);
    // The image and file records point at t.a, which was never added to this registry. Both are
    // dropped although t.a still exists; being registered is what counts.
    std::vector<KeptNode> kept = {image, {live, nullptr, -1}, file};
    DropGoneRecords(kept, registry);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].entry, live);
    registry.RemoveAll(-1);
}

namespace {
// Writes a menu as one line: "|" for id 0, a separator, and "~" after the id of a disabled entry.
// An enabled 57634 followed by a disabled 57637 reads "57634 57637~".
std::string MenuText(const std::vector<MenuEntry>& entries)
{
    std::string text;
    for (const MenuEntry& entry : entries) {
        if (!text.empty())
            text += ' ';
        text += entry.id == 0 ? std::string("|") : std::to_string(entry.id) + (entry.enabled ? "" : "~");
    }
    return text;
}
} // namespace

TEST(BrowserContextMenu, EntriesFollowSideAndSelection)
{
    ContextMenuState pcImage;  // one PC storage image node selected, caret on it
    pcImage.memoryKind = 2;
    pcImage.selectedCount = 1;
    pcImage.groupsMade = true;
    pcImage.groupCount = 1;
    pcImage.singleHasChildren = true;
    pcImage.caretKind = NODE_STORAGE_IMAGE;
    pcImage.allSelectedImageNodes = true;

    // The states below start as copies, so fields not reset carry over. singleHasChildren stays
    // true here, yet with two nodes selected the expected menu has no 51030.
    ContextMenuState pcItems = pcImage;  // items of two images
    pcItems.memoryKind = 1;
    pcItems.selectedCount = 2;
    pcItems.groupCount = 2;
    pcItems.anyGroupHasItems = true;
    pcItems.allSelectedImageNodes = false;
    pcItems.caretKind = NODE_ITEM;
    pcItems.clipEmpty = false;
    pcItems.deleteAllowed = false;

    ContextMenuState pcRoot;  // the root alone: no groups
    pcRoot.rootSelected = true;
    pcRoot.selectedCount = 1;
    // The same id 51030 serves both directions: singleExpanded turns its text from "&Expand" to
    // "&Collapse".
    pcRoot.singleHasChildren = true;
    pcRoot.singleExpanded = true;

    ContextMenuState calcImage = pcImage;
    calcImage.pcSide = false;
    calcImage.caretKind = NODE_CALCULATOR;

    ContextMenuState nothing;  // groups failed, root not selected
    // Like the root state, this one has no groups; only rootSelected makes the difference between
    // a menu and none.
    nothing.selectedCount = 1;

    const struct {
        const char* name;
        ContextMenuState state;
        bool shows;
        std::string entries;
        std::string firstText;
    } cases[] = {
        {"pc image", pcImage, true, "51030 | 51033 51034 51035 51055 51042 | 57634 57637~ 57632", "&Expand"},
        {"pc items of two images", pcItems, true, "57632~", ""},
        {"pc root", pcRoot, true, "51030 | 51031 51032", "&Collapse"},
        {"calculator image", calcImage, true, "51030 | 51055 51042 | 57634 57637~", "&Expand"},
        {"no usable selection", nothing, false, "", ""},
    };
    for (const auto& c : cases) {
        std::vector<MenuEntry> entries;
        EXPECT_EQ(ContextMenuEntries(c.state, entries), c.shows) << c.name;
        if (!c.shows)
            continue;
        EXPECT_EQ(MenuText(entries), c.entries) << c.name;
        if (!c.firstText.empty()) {
            EXPECT_EQ(entries.front().text, c.firstText) << c.name;
        }
    }
}

TEST(BrowserDrag, DragOverAnswersAndDropSources)
{
    CObList image, other, calc;
    ImageEntry own{&image, 7, "A", "/d/A.g1r"}, pcOther{&other, 7, "B", "/d/B.g1r"}, calculator{&calc, 7, "C", ""};
    BrowserNode onOwn{&own, nullptr, -1, NODE_MAIN_IMAGE}, onOther{&pcOther, nullptr, -1, NODE_MAIN_IMAGE},
        onCalc{&calculator, nullptr, -1, NODE_CALCULATOR};
    CObList filled, empty;
    CKesmoObject object;
    filled.AddTail(&object);
    BrowserDragPayload fromOwn, fromCalc, foreign;
    // The answer depends on comparing this path with the target entry's path: /d/A.g1r over itself
    // is refused, over /d/B.g1r it is a copy.
    fromOwn.sourcePath = "/d/A.g1r";
    foreign.format = "Other.Format";

    const struct {
        const char* name;
        const BrowserDragPayload* payload;
        const BrowserNode* target;
        CObList* drop;
        bool copy;
    } cases[] = {
        {"own image", &fromOwn, &onOwn, &filled, false},
        {"other PC image", &fromOwn, &onOther, &filled, true},
        {"PC items over the calculator", &fromOwn, &onCalc, &filled, true},
        {"calculator items over a PC image", &fromCalc, &onOther, &filled, true},
        {"calculator items over the calculator", &fromCalc, &onCalc, &filled, false},
        {"empty drop list", &fromOwn, &onOther, &empty, false},
        {"no drop list", &fromOwn, &onOther, nullptr, false},
        {"item without record", &fromOwn, nullptr, &filled, false},
        {"no payload", nullptr, &onOther, &filled, false},
        {"foreign format", &foreign, &onOther, &filled, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DragOverAllows(c.payload, c.target, c.drop), c.copy) << c.name;
    // The object is declared after the list and so is destroyed first; emptying the list here
    // keeps it from holding a dead pointer.
    filled.RemoveAll();

    // The codes run from 1 to 6. Going from 0 to 7 also checks that the values just outside are
    // refused for both kinds.
    for (int source = 0; source <= 7; ++source) {
        EXPECT_EQ(DropSourceFits(source, 1), source == 1 || source == 4) << source;
        EXPECT_EQ(DropSourceFits(source, 2), source == 2 || source == 3 || source == 5 || source == 6) << source;
    }
    // With the first argument true the codes are 4 to 6, otherwise 1 to 3. Kind 1 gives 4 or 1,
    // the two codes DropSourceFits accepts for kind 1.
    EXPECT_EQ(ClipSourceCode(true, 1, false), 4);
    EXPECT_EQ(ClipSourceCode(true, 2, true), 5);
    EXPECT_EQ(ClipSourceCode(true, 2, false), 6);
    EXPECT_EQ(ClipSourceCode(false, 1, true), 1);
    EXPECT_EQ(ClipSourceCode(false, 2, true), 2);
    EXPECT_EQ(ClipSourceCode(false, 2, false), 3);
}

TEST(BrowserPaths, PathAndNameChecks)
{
    // One character over the limit for new names, yet CheckImagePath accepts it below: that limit
    // does not apply to paths.
    const std::string longName(MAX_NEW_IMAGE_NAME + 1, 'a');
    // Comes to MAX_IMAGE_PATH + 7 characters, so it is too long whatever the limit is.
    const std::string longPath = "/" + std::string(MAX_IMAGE_PATH, 'd') + "/x.g1r";
    const std::string deepButValid = "/" + std::string(300, 'd') + "/x.g1r";
    const struct {
        std::string path;
        int kind;
        // 0 accepts the path. -1 means a bad or empty name or too long a path, -2 an extension
        // that doesn't fit the kind, and -3 a line break anywhere in the path, even inside the
        // file name. The extension ignores case. A second dot is refused here, though
        // TitleFromPath copes with it.
        int result;
    } cases[] = {
        {"/data/Default.g1r", 1, 0},
        {"/data/Default.G1R", 1, 0},
        {"/data/Default.g1s", 1, -2},
        {"/data/Default.g1r", 2, -2},
        {"/data/noext", 1, -2},
        {"/data/a.b.g1r", 1, -1},
        {"/data/a$b.g1r", 1, -1},
        {"/data/a\x80" "b.g1r", 1, -1},
        {"/data/.g1r", 1, -1},
        {"", 1, -1},
        {deepButValid, 1, 0},
        {longPath, 1, -1},
        {"/data/" + longName + ".g1s", 2, 0},
        {"/da\nta/Default.g1r", 1, -3},
        {"/data\r/Default.g1s", 2, -3},
        {"/data/Def\nault.g1r", 1, -3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckImagePath(c.path.c_str(), c.kind), c.result) << c.path.substr(0, 60);

    // The last name is a UTF-8 letter of two bytes above 127; names are limited to ASCII.
    for (const char* bad : {"a.b", "a$", "a|b", "a\\b", "*", "a<b", "a>b", "a/b", "a:b", "a?", "a\"b", "\xC3\xA9"})
        EXPECT_FALSE(CheckImageName(bad)) << bad;
    for (const char* good : {"Unit A", "my-image_2", "A~'"})
        EXPECT_TRUE(CheckImageName(good)) << good;
    // Keeps the extension, where TitleFromPath would return only Default.
    EXPECT_EQ(FileNameOf("/data/Default.g1r").str(), "Default.g1r");
}

}  // namespace browser_rules_test
