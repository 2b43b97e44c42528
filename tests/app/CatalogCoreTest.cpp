/*
 * Checks the parts of the catalog window that can run without opening one: the outline's lines,
 * the rules for names, file types and transmission, the drag state machine and the conversion
 * messages. The outline tests build a small tree of test objects, hand its list to a
 * CCatalogOutline and compare the lines it yields, so the list and its objects have to outlive the
 * lines that point at them. The drag tests put a recording list side behind CCatalogDragState and
 * compare the order of the calls it receives. The rule tests are tables of input and expected
 * result.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/catalog/CatalogDrag.h"
#include "app/catalog/CatalogOutline.h"
#include "app/catalog/CatalogRules.h"
#include "data/KesObjList.h"
#include "data/KesmoObject.h"
#include "data/convert/KESConverter.h"

namespace catalog_core_test {

namespace {
// A data object with a group name and either item names or child objects (which it owns).
class OutlineObject : public CKesmoObject {
public:
    OutlineObject(std::string group, std::vector<std::string> items, std::vector<OutlineObject*> children = {})
        : m_group(std::move(group)), m_items(std::move(items))
    {
        // Children go into the object's own child list, so a child passed here must not also be
        // put into an ObjectList, or it would be deleted twice.
        for (OutlineObject* child : children)
            GetChildList()->AddTail(child);
    }
    CString GetGroupName() override { return CString(m_group); }
    int GetNameCount() override { return int(m_items.size()); }
    // at() throws for an index outside the items, -1 included once it is cast, so an outline that
    // asks for a wrong item fails the test instead of reading stray memory.
    CString GetItemName(int item) override { return CString(m_items.at(std::size_t(item))); }
    int GetChildCount() override { return GetChildList() ? GetChildList()->GetCount() : 0; }

private:
    std::string m_group;
    std::vector<std::string> m_items;
};

// Owns the objects of a test list.
struct ObjectList {
    CObList list;
    ~ObjectList()
    {
        // CObList holds bare pointers and deletes nothing itself, so each object is taken off the
        // list and then deleted here. An object that a test deletes early must leave the list
        // first.
        while (!list.IsEmpty())
            delete static_cast<CKesmoObject*>(list.RemoveHead());
    }
    // Takes ownership and hands the pointer back, so that a test can later compare it with a
    // line's pObject.
    OutlineObject* Add(OutlineObject* object)
    {
        list.AddTail(object);
        return object;
    }
};

// One string shows a line's level, mark and name together: two spaces for each level, then a
// space, the mark or a blank, and another space. An item at level 2 thus starts after 4 + 3 = 7
// spaces.
std::vector<std::string> Texts(const CCatalogOutline& outline)
{
    std::vector<std::string> texts;
    for (const CatalogLine& line : outline.Lines())
        texts.push_back(line.Text().str());
    return texts;
}

// A catalog as receptions build it: programs, a list collection with a "Special" child, a backup,
// a dynamic memory and an empty object.
struct SampleCatalog {
    ObjectList objects;
    OutlineObject* programs;
    OutlineObject* lists;
    OutlineObject* listFile;
    SampleCatalog()
    {
        programs = objects.Add(new OutlineObject("Program", {"ALPHA", "BETA"}));
        // Kept in a member because tests look for this very object; it belongs to the Lists object
        // below and therefore isn't added to the list of objects.
        listFile = new OutlineObject("List File 1", {"List 1", "List 2"});
        lists = objects.Add(new OutlineObject(
            "Lists", {}, {new OutlineObject("List", {"List 1"}), listFile, new OutlineObject("Special Work", {"X"}),
                          new OutlineObject("Empty", {})}));
        // This object and the next two have an item each, yet the outline is expected to show them
        // without a plus mark, just like the object that holds nothing.
        objects.Add(new OutlineObject("Backup", {"Backup"}));
        objects.Add(new OutlineObject("DynaMem", {"F1"}));
        objects.Add(new OutlineObject("Algebra Setup", {"A"}));
        objects.Add(new OutlineObject("Nothing", {}));
    }
};
} // namespace

TEST(CatalogOutline, LinesMarksExpandAndCollapse)
{
    SampleCatalog sample;
    CCatalogOutline outline;
    // With no line selected before (-1), a list that has lines answers 0, the first one.
    EXPECT_EQ(outline.Rebuild(&sample.objects.list, -1), 0);
    EXPECT_EQ(Texts(outline), (std::vector<std::string>{" + Program", " + Lists", "   Backup", "   DynaMem",
                                                        "   Algebra Setup", "   Nothing"}));

    // A collection shows its children (not "Special" ones); an object its items.
    EXPECT_EQ(outline.ExpandLine(1), 4);
    EXPECT_EQ(outline.ExpandLine(3), 5);
    EXPECT_EQ(outline.ExpandLine(0), 2);
    EXPECT_EQ(Texts(outline),
              (std::vector<std::string>{" - Program", "     ALPHA", "     BETA", " - Lists", "   + List",
                                        "   - List File 1", "       List 1", "       List 2", "     Empty",
                                        "   Backup", "   DynaMem", "   Algebra Setup", "   Nothing"}));
    // Lines are now 3 Lists, 5 List File 1, 6 List 1 and 7 List 2. An item line carries the object
    // that holds the item and the item's index from 0.
    const CatalogLine& item = outline.Line(7);
    EXPECT_EQ(item.pObject, sample.listFile);
    EXPECT_EQ(item.nItem, 1);
    EXPECT_EQ(item.nLevel, 2);
    EXPECT_EQ(item.strName, "List 2");
    // An object's own line has no item index; -1 stands for the whole object.
    EXPECT_EQ(outline.Line(5).nItem, -1);
    // The parent is the line one level up, here two lines above because List 1 lies between; a
    // top-level line has none and gives -1.
    EXPECT_EQ(outline.ParentLine(7), 5);
    EXPECT_EQ(outline.ParentLine(5), 3);
    EXPECT_EQ(outline.ParentLine(3), -1);

    // Collapsing takes every deeper line after it, and nothing else.
    outline.CollapseLine(3);
    EXPECT_EQ(Texts(outline), (std::vector<std::string>{" - Program", "     ALPHA", "     BETA", " + Lists",
                                                        "   Backup", "   DynaMem", "   Algebra Setup", "   Nothing"}));
}

TEST(CatalogOutline, RebuildKeepsExpansionAndTheSelectedLine)
{
    SampleCatalog sample;
    CCatalogOutline outline;
    outline.Rebuild(&sample.objects.list, -1);
    outline.ExpandLine(1);
    outline.ExpandLine(3); // List File 1 inside Lists
    // Six top lines, three children and two items make 11.
    const size_t expandedLines = outline.Lines().size();

    // The same list: the same lines.
    EXPECT_EQ(outline.Rebuild(&sample.objects.list, 4), 4);
    EXPECT_EQ(outline.Lines().size(), expandedLines);
    EXPECT_EQ(outline.Line(3).cMark, '-');

    // The programs go: Lists stays expanded; the selection stays within the lines.
    sample.objects.list.RemoveHead();
    // The outline still has a line for this object when Rebuild runs next, so a Rebuild that
    // reached through the old line's pObject would touch freed memory.
    delete sample.programs;
    // Ten lines are left, so the selection 100 is brought back to 9.
    const int selected = outline.Rebuild(&sample.objects.list, 100);
    EXPECT_EQ(selected, outline.GetCount() - 1);
    EXPECT_EQ(Texts(outline).at(0), " - Lists");
    EXPECT_EQ(Texts(outline).at(2), "   - List File 1");

    // An empty or missing list leaves no lines.
    CObList empty;
    // Without lines there is nothing to select, hence -1 rather than 0.
    EXPECT_EQ(outline.Rebuild(&empty, 0), -1);
    EXPECT_TRUE(outline.Lines().empty());
    EXPECT_EQ(outline.Rebuild(nullptr, 0), -1);
}

TEST(CatalogOutline, SelectionRecordsSkipLinesUnderASelectedLine)
{
    SampleCatalog sample;
    CCatalogOutline outline;
    outline.Rebuild(&sample.objects.list, -1);
    outline.ExpandLine(1);
    outline.ExpandLine(0);
    // 0 Program, 1 ALPHA, 2 BETA, 3 Lists, 4 List, 5 List File 1, 6 Empty, 7 Backup ...
    struct Case {
        std::vector<int> selected;
        std::vector<std::pair<CKesmoObject*, int>> records; // object, item (-1: whole)
    };
    const Case cases[] = {
        {{}, {}},
        {{2}, {{sample.programs, 1}}},
        {{1, 2}, {{sample.programs, 0}, {sample.programs, 1}}},
        {{0, 2}, {{sample.programs, -1}}},
        {{3, 5}, {{sample.lists, -1}}},
        {{5, 7}, {{sample.listFile, -1}, {outline.Line(7).pObject, -1}}},
    };
    for (const Case& c : cases) {
        CPtrArray* records = outline.SelectionRecords(c.selected);
        // An empty selection gives a null pointer, not an empty array, so callers have to test for
        // it.
        if (c.records.empty()) {
            EXPECT_EQ(records, nullptr);
            continue;
        }
        ASSERT_NE(records, nullptr);
        ASSERT_EQ(records->GetSize(), int(c.records.size()));
        for (int i = 0; i < records->GetSize(); ++i) {
            auto* record = static_cast<ItemSelection*>(records->GetAt(i));
            EXPECT_EQ(record->pObject, c.records[std::size_t(i)].first);
            // A whole object is told by a null pItems with a count of 0; an item record has its
            // index in pItems.
            if (c.records[std::size_t(i)].second < 0) {
                EXPECT_EQ(record->pItems, nullptr);
                EXPECT_EQ(record->nCount, 0);
            } else {
                ASSERT_EQ(record->nCount, 1);
                EXPECT_EQ(record->pItems[0], c.records[std::size_t(i)].second);
            }
        }
        // The array and its records are the caller's to free.
        DestroyKesItemList(records);
    }
}

TEST(CatalogRules, ProposedNamesAndRefusedFileNames)
{
    // The title is cut at eight characters or at the first space, #, %, semicolon or slash of
    // either kind, whichever comes first: "LongTitle123" gives "LongTitl", "abcdefg/h" stops after
    // seven. An empty title leaves the bare extension.
    const std::pair<const char*, const char*> proposals[] = {
        {"Catlg1", "Catlg1.cat"},        {"LongTitle123", "LongTitl.cat"}, {"ab cd", "ab.cat"},
        {"x#y", "x.cat"},                {"p%q", "p.cat"},                 {"a;b", "a.cat"},
        {"dir/name", "dir.cat"},         {"dir\\nm", "dir.cat"},           {"12345678 9", "12345678.cat"},
        {"abcdefg/h", "abcdefg.cat"},    {"", ".cat"},
    };
    for (const auto& [title, proposed] : proposals)
        EXPECT_EQ(ProposedCatalogName(title, ".cat"), proposed) << title;

    CString shown;
    // A file name that starts with a dot is reported, and the text before that dot comes back in
    // shown. A dot in a folder's name or later in the file's name doesn't count, as the third case
    // shows.
    EXPECT_TRUE(IsDotFileName("/data/.cat", shown));
    EXPECT_EQ(shown, "/data/");
    EXPECT_TRUE(IsDotFileName(".hidden", shown));
    EXPECT_EQ(shown, "");
    EXPECT_FALSE(IsDotFileName("/data.d/name.cat", shown));

    for (int type : {0, 3, 4})
        EXPECT_FALSE(IsCatalogFileType(type)) << type;
    EXPECT_TRUE(IsCatalogFileType(1));
    EXPECT_TRUE(IsCatalogFileType(2));

    for (const char* bad : {"", "../up", "a/b"})
        EXPECT_TRUE(IsBadConvertName(bad)) << bad;
    EXPECT_FALSE(IsBadConvertName("MEMORY"));
}

TEST(CatalogRules, TransmitTargets)
{
    struct Case {
        int generation;
        int modelType;
        TransmitPlan plan;
    };
    // Generation 4 goes unchanged to model type 2 and generation 5 to type 3; crossing the two
    // needs a conversion, and other types are refused whatever the generation.
    const Case cases[] = {
        {4, 2, TransmitPlan::SendAsIs}, {5, 3, TransmitPlan::SendAsIs}, {4, 3, TransmitPlan::Convert},
        {5, 2, TransmitPlan::Convert},  {4, 4, TransmitPlan::Refuse},   {5, 4, TransmitPlan::Refuse},
        {4, 0, TransmitPlan::Refuse},   {5, 9, TransmitPlan::Refuse},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlanTransmit(c.generation, c.modelType), c.plan) << c.generation << " " << c.modelType;
    EXPECT_EQ(ModelPaneStringId(4), 1026);
    EXPECT_EQ(ModelPaneStringId(5), 1027);
}

TEST(CatalogDrag, CursorKinds)
{
    struct Case {
        bool takes, ctrl;
        int count, kind;
    };
    // A target that doesn't take the items decides first, whatever Ctrl and the count say. After
    // that Ctrl picks 5 or 6 over 7 or 8, the higher one from two items on; a count of 0 is
    // treated like one item.
    const Case cases[] = {
        {false, false, 1, 4}, {false, true, 3, 4}, {true, true, 1, 5}, {true, true, 2, 6},
        {true, false, 1, 7},  {true, false, 2, 8}, {true, false, 0, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DragCursorKind(c.takes, c.ctrl, c.count), c.kind) << c.takes << c.ctrl << c.count;
}

namespace {
// Records what the state machine asks of its list.
struct RecordingSide : ICatalogDragSide {
    // Actions are noted here in order. The questions below and the cursor leave no entry, so the
    // expected lists hold nothing but what the state machine does.
    std::vector<std::string> calls;
    bool canStart = true;
    bool targetTakes = true;
    bool targetAdds = true;
    int items = 2;
    int cursor = 0;

    void NormalPress(int, int, bool, bool) override { calls.push_back("press"); }
    void DeferredClick(int line, bool shift, bool ctrl) override
    {
        calls.push_back("click " + std::to_string(line) + (shift ? " shift" : "") + (ctrl ? " ctrl" : ""));
    }
    bool CanStartDrag() override { return canStart; }
    void BeginDrag() override { calls.push_back("begin"); }
    int DropItemCount() override { return items; }
    bool TargetCanDrop(int, int) override { return targetTakes; }
    bool TargetDrop(int, int) override
    {
        calls.push_back("drop");
        return targetAdds;
    }
    void DeleteSelection() override { calls.push_back("delete"); }
    void SetCursorKind(int kind) override { cursor = kind; }
    void CaptureMouse(bool capture) override { calls.push_back(capture ? "capture" : "release"); }
};
} // namespace

TEST(CatalogDrag, PressMoveRelease)
{
    using V = std::vector<std::string>;
    {
        // A click on one of several selected lines waits for the button to come up.
        RecordingSide side;
        CCatalogDragState drag(side);
        drag.Press(3, true, 2, 10, 10, false, true);
        drag.Move(15, 15, 0, 0, false); // within 8 pixels
        EXPECT_EQ(drag.GetState(), CCatalogDragState::Armed);
        drag.Release(0, 0);
        // The mouse is captured at the press although the click is put off, and the click is
        // carried out before the capture is given up.
        EXPECT_EQ(side.calls, (V{"capture", "click 3 ctrl", "release"}));
    }
    {
        // Below the last line nothing happens at all.
        RecordingSide side;
        CCatalogDragState drag(side);
        // A press at line -1 doesn't capture or arm, so the far move that follows returns false.
        drag.Press(-1, false, 0, 10, 10, false, false);
        EXPECT_FALSE(drag.Move(40, 40, 0, 0, false));
        EXPECT_TRUE(side.calls.empty());
    }
    {
        // Moving away starts the drag and forgets the kept click; Ctrl at the drop moves the items.
        RecordingSide side;
        CCatalogDragState drag(side);
        drag.Press(1, true, 2, 10, 10, false, false);
        // Nine pixels along one axis are enough to pass the limit of 8.
        drag.Move(10, 19, 0, 0, false);
        EXPECT_EQ(drag.GetState(), CCatalogDragState::Dragging);
        EXPECT_EQ(side.cursor, DRAG_CURSOR_COPY_SEVERAL);
        // Pressing Ctrl changes the cursor at once, without a mouse move.
        drag.CtrlChanged(0, 0, true);
        EXPECT_EQ(side.cursor, DRAG_CURSOR_MOVE_SEVERAL);
        drag.Release(0, 0);
        // The capture is given up before the drop, and the delete comes last, once the target has
        // reported that it added the items.
        EXPECT_EQ(side.calls, (V{"capture", "begin", "release", "drop", "delete"}));
        EXPECT_EQ(drag.GetState(), CCatalogDragState::Idle);
    }
    {
        // A plain drag copies; a target that adds nothing leaves the source whole even with Ctrl.
        RecordingSide side;
        CCatalogDragState drag(side);
        // A line that wasn't selected is pressed at once, so "press" comes even before the
        // capture.
        drag.Press(1, false, 1, 10, 10, false, false);
        drag.Move(30, 10, 0, 0, false);
        drag.Release(0, 0);
        EXPECT_EQ(side.calls, (V{"press", "capture", "begin", "release", "drop"}));

        side.calls.clear();
        side.targetAdds = false;
        // The same state object takes a new press, as the last release left it idle.
        drag.Press(1, false, 1, 10, 10, false, false);
        drag.Move(30, 10, 0, 0, true);
        // The press named one selected line, but the cursor shows several: the number comes from
        // DropItemCount, which answers 2 here.
        EXPECT_EQ(side.cursor, DRAG_CURSOR_MOVE_SEVERAL);
        drag.Release(0, 0);
        EXPECT_EQ(side.calls, (V{"press", "capture", "begin", "release", "drop"}));
    }
    {
        // No drag while the view refuses; it is tried again at the next move. No target: no drop.
        RecordingSide side;
        side.canStart = false;
        side.targetTakes = false;
        CCatalogDragState drag(side);
        drag.Press(0, false, 1, 10, 10, false, false);
        drag.Move(30, 10, 0, 0, false);
        EXPECT_EQ(drag.GetState(), CCatalogDragState::Armed);
        side.canStart = true;
        // One pixel on from the last move is enough, since the distance counts from the press at
        // 10, 10.
        drag.Move(31, 10, 0, 0, false);
        EXPECT_EQ(drag.GetState(), CCatalogDragState::Dragging);
        EXPECT_EQ(side.cursor, DRAG_CURSOR_NO_DROP);
        drag.Release(0, 0);
        EXPECT_EQ(side.calls, (V{"press", "capture", "begin", "release"}));
    }
}

// A conversion into main memory that stops says where and why under the heading; a write that fails
// names the file.
TEST(CatalogConvertMessages, NameTheItemAndTheCause)
{
    // The heading depends on the cause: complex values have their own, while a failed write into
    // the image comes under the general conversion error.
    EXPECT_EQ(ConvertFailureText(KESConverter::kMatrixImaginary7, "Matrix MAT_B"),
              "The complex number is contained.\nMatrix MAT_B: main memory holds no matrix of complex values; "
              "nothing was written.");
    EXPECT_EQ(ConvertFailureText(KESConverter::kImageWriteFailed, "Matrix MAT_D"),
              "Conversion Error occurred.\nMatrix MAT_D: main memory could not take it (no room left, or a name or "
              "size it cannot hold); nothing was written.");
    EXPECT_EQ(ConvertWriteFailureText("/data/conv.g1r"),
              "Error!\n/data/conv.g1r could not be written; the old file is as it was.");
}

}  // namespace catalog_core_test
