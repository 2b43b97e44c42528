/*
 * Exercises the functions that add to, search, trim, clone and free lists of CKesmoObject, mostly
 * with small test objects built by MakeObject and compared through Describe, whose text
 * "A:a1|B:b1,b2" means item A with record a1 and item B with two records. Ownership runs through
 * the tests: move 1 hands an object or list over, move 0 leaves it with the caller, and a wrong
 * choice shows as a leak or a double delete. Questions and message boxes go to TestUi(), which is
 * given its answer before the call and asked afterwards what was shown. The main-memory tests
 * write real files and load them again, so that they judge the file and not just the list in
 * memory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "common/Messages.h"
#include "data/KesDataStrings.h"
#include "data/KesObjList.h"
#include "data/KesmoObject.h"
#include "data/ObListEx.h"
#include "data/gen7/Kes7Classes.h"
#include "data/gen7/McsImageFiles.h"
#include "platform/StringTable.h"
#include "tests/data/TestObjects.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUserInterface.h"

namespace kes_obj_list_test {

namespace {
// A list that frees its objects when the test ends.
struct OwnedList {
    CObList* list = new CObList;
    // Whatever is put in the list belongs to it from then on, so an object added here with move 1
    // or AddTail must not also sit in a unique_ptr.
    ~OwnedList() { DestroyKesObjList(list); }
    CObList* operator->() { return list; }
    // Lets the list be passed straight to the functions under test, which take a CObList*;
    // ownership stays here.
    operator CObList*() { return list; }
};

// The index counts from 0 and must lie within the list, so tests check GetCount first where the
// count is in doubt. The cast is unchecked: the list may hold nothing but CKesmoObject.
CKesmoObject* At(CObList* list, int index)
{
    return static_cast<CKesmoObject*>(list->GetAt(list->FindIndex(index)));
}

// Builds the exact question expected for a name, so "A" gives "A", a line break and the sentence
// with its full stop. The tests compare it whole, so a change of wording in the program must be
// made here too.
std::string ReplaceText(const char* name)
{
    CString text;
    text.Format("%s\nWould you like to replace the existing file.", name);
    return text.GetString();
}

// Packs the records in the order given, which matters: additions follow it and removal starts from
// the last one. The caller frees the array and its records with DestroyKesItemList; the objects
// the records name are not freed by that.
CPtrArray* Selection(std::initializer_list<ItemSelection*> records)
{
    auto* array = new CPtrArray;
    for (ItemSelection* r : records)
        array->Add(r);
    return array;
}
} // namespace

// Follows one list through the outcomes of adding a single object. The return value tells them
// apart: the shared empty object after a merge with move 1, the caller's own object after a merge
// with move 0, and the new list member when a clone was appended.
TEST(KesObjListAdd, SameClassMergesIntoOneObject)
{
    OwnedList list;
    CKesmoObject* first = AddKesObjList(list, MakeObject<CTestNamedObject>({{"A", {"a1"}}}), 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(list->GetCount(), 1);

    // Move 1: merged into the object there; the added object is deleted (the sanitizer would see a
    // leak otherwise) and the shared empty object reports success.
    EXPECT_EQ(AddKesObjList(list, MakeObject<CTestNamedObject>({{"B", {"b1", "b2"}}}), 1), SharedEmptyObject());
    EXPECT_EQ(list->GetCount(), 1);
    EXPECT_EQ(Describe(At(list, 0)), "A:a1|B:b1,b2");

    // Move 0 leaves the object with the caller, unchanged.
    std::unique_ptr<CKesmoObject> kept(MakeObject<CTestNamedObject>({{"C", {"c"}}}));
    // The unique_ptr still owns this object, so move must be 0; with 1 the merge would delete it
    // and the pointer would delete it again.
    EXPECT_EQ(AddKesObjList(list, kept.get(), 0), kept.get());
    EXPECT_EQ(Describe(kept.get()), "C:c");
    EXPECT_EQ(Describe(At(list, 0)), "A:a1|B:b1,b2|C:c");

    // Another class is appended; with move 0 as a clone.
    std::unique_ptr<CKesmoObject> other(MakeObject<CTestOtherObject>({{"D", {"d"}}}));
    CKesmoObject* added = AddKesObjList(list, other.get(), 0);
    ASSERT_NE(added, nullptr);
    // The list must hold a different object from the caller's, because the list and the unique_ptr
    // each free their own.
    EXPECT_NE(added, other.get());
    EXPECT_EQ(list->GetCount(), 2);
    EXPECT_EQ(At(list, 1), added);
    EXPECT_EQ(Describe(added), "D:d");

    // Adding an object that is already in the list changes nothing.
    CKesmoObject* inList = At(list, 0);
    // Move 1 normally deletes the added object after merging it. Here that would be the list's own
    // member, so the call has to notice the identity first and give the same pointer back, with no
    // record doubled.
    EXPECT_EQ(AddKesObjList(list, inList, 1), inList);
    EXPECT_EQ(Describe(At(list, 0)), "A:a1|B:b1,b2|C:c");

    // A null list answers the object itself.
    EXPECT_EQ(AddKesObjList(static_cast<CObList*>(nullptr), kept.get(), 1), kept.get());
}

// Adding a whole list works object by object: one whose class is already in the target merges
// there, another is appended. Move decides whether the source list survives.
TEST(KesObjListAdd, ListFormMovesOrCopies)
{
    OwnedList list;
    AddKesObjList(list, MakeObject<CTestNamedObject>({{"A", {"a"}}}), 1);

    OwnedList copySource;
    copySource->AddTail(MakeObject<CTestNamedObject>({{"B", {"b"}}}));
    copySource->AddTail(MakeObject<CTestOtherObject>({{"C", {"c"}}}));
    // With move 0 the source list itself comes back and keeps both of its objects, which its
    // OwnedList frees later.
    EXPECT_EQ(AddKesObjList(list, copySource.list, 0), copySource.list);
    EXPECT_EQ(copySource->GetCount(), 2);
    EXPECT_EQ(Describe(At(copySource, 0)), "B:b");
    EXPECT_EQ(list->GetCount(), 2);

    // A bare pointer, because move 1 takes over the list along with its objects; an OwnedList
    // would free it a second time.
    auto* moveSource = new CObList;
    moveSource->AddTail(MakeObject<CTestNamedObject>({{"D", {"d"}}}));
    moveSource->AddTail(MakeObject<CTestGen7Object>({{"E", {"e"}}}));
    EXPECT_EQ(AddKesObjList(list, moveSource, 1), SharedEmptyList());
    // The shared list stands in for the one that was consumed and is handed out again by later
    // calls, so nothing may be left in it.
    EXPECT_TRUE(SharedEmptyList()->IsEmpty());
    EXPECT_EQ(list->GetCount(), 3);
    // D went into the object that already held A and B, while E found no object of its class and
    // became the third entry.
    EXPECT_EQ(Describe(At(list, 0)), "A:a|B:b|D:d");
    EXPECT_EQ(Describe(At(list, 1)), "C:c");
    EXPECT_EQ(Describe(At(list, 2)), "E:e");
}

// A selection names objects and positions within them. The chosen items are cloned into the target
// under the same merge rule as whole objects.
TEST(KesObjListAdd, SelectionClonesChosenItems)
{
    OwnedList source;
    auto* named = MakeObject<CTestNamedObject>({{"A", {"a"}}, {"B", {"b1", "b2"}}, {"C", {"c"}}});
    auto* other = MakeObject<CTestOtherObject>({{"X", {"x"}}});
    source->AddTail(named);
    source->AddTail(other);

    OwnedList target;
    AddKesObjList(target, MakeObject<CTestNamedObject>({{"Z", {"z"}}}), 1);
    const int chosen[] = {2, 1};
    // Positions count from 0, so {2, 1} picks C and then B. A null array with count 0 stands for
    // the whole object.
    CPtrArray* selection = Selection({new ItemSelection(named, chosen, 2), new ItemSelection(other, nullptr, 0)});
    EXPECT_EQ(AddKesObjList(target, selection), selection);
    ASSERT_EQ(target->GetCount(), 2);
    // C comes before B: the order of the selection counts, not the order in the source object.
    EXPECT_EQ(Describe(At(target, 0)), "Z:z|C:c|B:b1,b2");
    EXPECT_EQ(Describe(At(target, 1)), "X:x");
    // The source objects are untouched; the selection still holds its records.
    EXPECT_EQ(Describe(named), "A:a|B:b1,b2|C:c");
    EXPECT_EQ(selection->GetSize(), 2);
    DestroyKesItemList(selection);
}

// FindSameItem needs the same group and the same item name. The later steps cover the cases where
// a single name cannot be used: several names, or a collection.
TEST(KesObjListFind, SameItemByGroupAndItemName)
{
    OwnedList list;
    std::unique_ptr<CKesmoObject> probe(MakeObject<CTestNamedObject>({{"B", {}}}));
    // The probe has a name but no records, which is enough because the search looks at names. An
    // empty list gives null.
    EXPECT_EQ(FindSameItem(list, probe.get()), nullptr);

    auto* other = MakeObject<CTestOtherObject>({{"B", {}}}); // same item name, other group
    auto* named = MakeObject<CTestNamedObject>({{"A", {}}, {"B", {}}});
    list->AddTail(other);
    list->AddTail(named);
    // The object standing first also has an item B, but its group differs, so the search has to go
    // past it.
    EXPECT_EQ(FindSameItem(list, probe.get()), named);

    std::unique_ptr<CKesmoObject> missing(MakeObject<CTestNamedObject>({{"Q", {}}}));
    EXPECT_EQ(FindSameItem(list, missing.get()), nullptr);

    // An object with two or more names matches any object of its group.
    std::unique_ptr<CKesmoObject> many(MakeObject<CTestNamedObject>({{"Q", {}}, {"R", {}}}));
    // Neither Q nor R is in the list, and the object of that group is still found. Callers must
    // not read the result as proof that one of the names exists.
    EXPECT_EQ(FindSameItem(list, many.get()), named);

    // Collections in the list are searched inside.
    OwnedList nested;
    auto* collection = new CTestCollection;
    auto* child = MakeObject<CTestNamedObject>({{"B", {}}});
    collection->AddChildObject(child, 1);
    nested->AddTail(collection);
    // The result is the child inside the collection, not the collection that holds it.
    EXPECT_EQ(FindSameItem(nested, probe.get()), child);

    // A collection with one child is known by that child's name.
    std::unique_ptr<CTestCollection> wrapped(new CTestCollection);
    wrapped->AddChildObject(MakeObject<CTestNamedObject>({{"A", {}}}), 1);
    // The single child is named A, so the collection matches the plain object in the list that
    // holds an item A.
    EXPECT_EQ(FindSameItem(list, wrapped.get()), named);
    // One with two children is found by its class.
    wrapped->AddChildObject(MakeObject<CTestNamedObject>({{"Z", {}}}), 1);
    // With a second child there is no single name left to go by. The nested list has an object of
    // the collection's class and returns it; the plain list has none and gives null.
    EXPECT_EQ(FindSameItem(nested, wrapped.get()), collection);
    EXPECT_EQ(FindSameItem(list, wrapped.get()), nullptr);
}

// Adds an object whose item A is already in the list and checks, for each version and answer,
// which question is shown, which records survive and which object is returned.
TEST(KesObjListAsk, OverwriteQuestionWithScriptedAnswers)
{
    struct Case {
        const char* name;
        short version;
        // Goes into the added object: 1 makes it ask before replacing, 0 lets it replace at once.
        int overWrite;
        int answer;        // message-box or overwrite-question answer; -1: no question
        bool merged;       // the new records replaced the old
        int setOverWrite;  // SetOverWrite calls on the added object
        bool folder = false;  // storage-memory folders of generation 7
    } cases[] = {
        {"generation 4, Yes", 4, 1, IDYES, true, 0},
        {"generation 4, No", 4, 1, IDNO, false, 0},
        {"generation 3, No", 3, 1, IDNO, false, 0},
        {"generation 5, Yes", 5, 1, IDYES, true, 0},
        {"no question when the object does not ask", 4, 0, -1, true, 0},
        {"generation 7, Yes", 7, 1, OverwriteYes, true, 0},
        {"generation 7, No", 7, 1, OverwriteNo, false, 0},
        {"generation 7, Yes to all", 7, 1, OverwriteYesToAll, true, 1},
        {"generation 7 folder: no question, merged as a folder", 7, 1, -1, true, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OwnedList list;
        // Both sides hold item A, with "old" in the list and "new" in the added object, so the
        // text of the existing object tells which records won.
        CTestNamedObject* existing = c.folder ? MakeObject<CTestGen7Folder>({{"A", {"old"}}})
                                              : MakeObject<CTestNamedObject>({{"A", {"old"}}});
        existing->m_version = c.version;
        list->AddTail(existing);

        std::unique_ptr<CTestNamedObject> added(c.folder ? MakeObject<CTestGen7Folder>({{"A", {"new"}}})
                                                         : MakeObject<CTestNamedObject>({{"A", {"new"}}}));
        added->m_version = c.version;
        added->m_overWrite = c.overWrite;
        // The answer must be scripted before the call, and for the right kind of question:
        // generation 7 has its own overwrite question, the earlier ones use a message box.
        if (c.answer >= 0) {
            if (c.version == 7)
                TestUi().ExpectOverwrite(c.answer);
            else
                TestUi().ExpectMessage(c.answer);
        }
        const std::size_t before = TestUi().Prompts().size();
        CKesmoObject* result = AskAddKesObjList(list, added.get(), 0);
        // The returned pointer tells the caller what happened. A merge with move 0 gives back the
        // added object; a No gives the object already in the list.
        EXPECT_EQ(result, c.merged ? added.get() : existing);
        EXPECT_EQ(list->GetCount(), 1);
        // Replacing swaps the records under the name: "A:new" and not a second A, and the list
        // stays at one object.
        EXPECT_EQ(Describe(existing), c.merged ? "A:new" : "A:old");
        // One call is expected for "Yes to all" and none for a plain Yes, which must leave the
        // object asking the next time.
        EXPECT_EQ(added->m_setOverWriteCalls, c.setOverWrite);
        if (c.folder) {
            EXPECT_EQ(static_cast<CTestGen7Folder*>(existing)->m_mergeFolderCalls, 1);
        }

        const auto& prompts = TestUi().Prompts();
        // Without a question there is no new prompt to look at, so the row ends here;
        // prompts.back() would be an older prompt or none.
        if (c.answer < 0) {
            EXPECT_EQ(prompts.size(), before);
            continue;
        }
        ASSERT_EQ(prompts.size(), before + 1);
        const auto& prompt = prompts.back();
        EXPECT_EQ(prompt.text.str(), ReplaceText("A"));
        if (c.version == 7) {
            EXPECT_EQ(prompt.kind, ScriptedUserInterface::Prompt::Overwrite);
            // The choice for all is offered in each generation-7 question here, whatever the
            // scripted answer is.
            EXPECT_TRUE(prompt.allowAll);
        } else {
            // Yes / No only: Yes to all exists for generation 7 alone.
            EXPECT_EQ(prompt.kind, ScriptedUserInterface::Prompt::Message);
            // The style may carry other bits, such as an icon, so the mask keeps just the part
            // that says which buttons are shown.
            EXPECT_EQ(prompt.style & MB_TYPEMASK, unsigned(MB_YESNO));
        }
    }
}

// The answer is remembered in the added object itself, whose overwrite flag drops to 0, so the
// second add of that object finds nothing to ask.
TEST(KesObjListAsk, YesToAllClearsTheQuestion)
{
    OwnedList list;
    auto* existing = MakeObject<CTestGen7Object>({{"A", {"a"}}, {"B", {"b"}}});
    list->AddTail(existing);
    std::unique_ptr<CTestGen7Object> added(MakeObject<CTestGen7Object>({{"A", {"a2"}}}));
    // One answer is scripted for two adds; the second add must manage without.
    TestUi().ExpectOverwrite(OverwriteYesToAll);
    EXPECT_EQ(AskAddKesObjList(list, added.get(), 0), added.get());
    EXPECT_EQ(added->IsOverWrite(), 0);
    // Asked no more: the next add of the same object merges at once.
    AddNamed(added.get(), "B", {"b2"});
    // The object now carries A and B, and both are already in the list, so this add would ask if
    // the flag had not been cleared.
    EXPECT_EQ(AskAddKesObjList(list, added.get(), 0), added.get());
    EXPECT_EQ(Describe(existing), "A:a2|B:b2");
    EXPECT_EQ(TestUi().Prompts().size(), 1u);
}

// Declining is not a failure: the call goes on with the rest and reports success. What needs care
// is the refused object, which has no owner left once the source list is consumed.
TEST(KesObjListAsk, DeclinedObjectOfAMoveIsFreed)
{
    OwnedList list;
    list->AddTail(MakeObject<CTestNamedObject>({{"A", {"old"}}}));
    // Handed over by the move below, hence a bare pointer and no cleanup here.
    auto* source = new CObList;
    source->AddTail(MakeObject<CTestNamedObject>({{"A", {"new"}}}));
    source->AddTail(MakeObject<CTestOtherObject>({{"B", {"b"}}}));
    TestUi().ExpectMessage(IDNO);
    // The declined object leaves the source and is deleted (the leak check would see it otherwise).
    EXPECT_EQ(AskAddKesObjList(list, source, 1), SharedEmptyList());
    // The refused A left the old one in place, and B, which had no counterpart, was still added.
    EXPECT_EQ(list->GetCount(), 2);
    EXPECT_EQ(Describe(At(list, 0)), "A:old");

    // The same through a selection: the declined clone is freed.
    std::unique_ptr<CKesmoObject> chosen(MakeObject<CTestNamedObject>({{"A", {"x"}}}));
    // The selection form clones first and asks afterwards, so a No leaves a clone to be freed
    // while the original stays with the unique_ptr.
    CPtrArray* selection = Selection({new ItemSelection(chosen.get(), nullptr, 0)});
    TestUi().ExpectMessage(IDNO);
    AskAddKesObjList(list, selection);
    EXPECT_EQ(Describe(At(list, 0)), "A:old");
    DestroyKesItemList(selection);
}

// The name in the question is the group name for "Setup", "F-Mem" and "Var mem", and the item name
// for "Program". Escaping applies too: the byte 0x99 is shown as "-".
TEST(KesObjListAsk, DisplayNameRules)
{
    struct Case {
        const char* group;
        const char* item;
        const char* shown;
    } cases[] = {
        {"Setup", "ANY", "Setup"},
        {"F-Mem", "F1", "F-Mem"},
        {"Var mem", "A", "Var mem"},
        {"Program", "PRG", "PRG"},
        {"Program", "A\x99", "A-"}, // a calculator code in the name: shown as escaped text
    };
    for (const auto& c : cases) {
        OwnedList list;
        auto* existing = MakeObject<CTestNamedObject>({{c.item, {}}});
        // The group is set on both objects, since a question comes up only when group and item
        // match.
        existing->m_group = c.group;
        list->AddTail(existing);
        std::unique_ptr<CTestNamedObject> added(MakeObject<CTestNamedObject>({{c.item, {}}}));
        added->m_group = c.group;
        // The answer No keeps the list as it was; what counts here is the text of the question.
        TestUi().ExpectMessage(IDNO);
        AskAddKesObjList(list, added.get(), 0);
        ASSERT_FALSE(TestUi().Prompts().empty());
        EXPECT_EQ(TestUi().Prompts().back().text.str(), ReplaceText(c.shown));
    }
    // Two or more names: the group name.
    OwnedList list;
    list->AddTail(MakeObject<CTestNamedObject>({{"A", {}}}));
    // P and Q are not in the list, but an object with several names matches any of its group, so
    // the question still appears. The group name of this test class is its class name.
    std::unique_ptr<CTestNamedObject> many(MakeObject<CTestNamedObject>({{"P", {}}, {"Q", {}}}));
    TestUi().ExpectMessage(IDNO);
    AskAddKesObjList(list, many.get(), 0);
    EXPECT_EQ(TestUi().Prompts().back().text.str(), ReplaceText("CTestNamedObject"));
}

TEST(KesObjListAsk, ObjectTheListHoldsIsLeftAsItIs)
{
    // Put in again, with move 1: no question (a declined move would free an object the list holds).
    for (int move : {0, 1}) {
        SCOPED_TRACE(move);
        OwnedList list;
        auto* held = MakeObject<CTestNamedObject>({{"A", {"a"}}});
        list->AddTail(held);
        // The object would be found as its own counterpart. With either move the call has to
        // return it untouched; no answer is scripted, so a question would show up as a failure.
        EXPECT_EQ(AskAddKesObjList(list, held, move), held);
        EXPECT_TRUE(TestUi().Prompts().empty());
        EXPECT_EQ(list->GetCount(), 1);
        EXPECT_EQ(Describe(held), "A:a");
    }
}

TEST(KesObjListAdd, SelectionAddsTheContainerOfAContainedClass)
{
    // The clone of a contained object goes into the list inside its container.
    std::unique_ptr<CKesmoObject> contained(MakeObject<CTestContained>({{"A", {"a"}}, {"B", {"b"}}}));
    // Position 1 picks B, so A must be missing from the clone.
    const int second[] = {1};
    // The three entry points must behave alike, so they share the checks. Lambdas wrap them
    // because the names are overloaded and could not be turned into a std::function directly.
    struct Case {
        const char* name;
        std::function<CPtrArray*(CObList*, CPtrArray*)> add;
    } cases[] = {
        {"AddKesObjList", [](CObList* l, CPtrArray* a) { return AddKesObjList(l, a); }},
        {"AddKesObjListEx", [](CObList* l, CPtrArray* a) { return AddKesObjListEx(l, a, 1); }},
        {"AskAddKesObjList", [](CObList* l, CPtrArray* a) { return AskAddKesObjList(l, a); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OwnedList list;
        CPtrArray* selection = Selection({new ItemSelection(contained.get(), second, 1)});
        EXPECT_EQ(c.add(list, selection), selection);
        ASSERT_EQ(list->GetCount(), 1);
        // The selection named a CTestContained, but the list receives an object of the container
        // class, with the item still readable through it.
        EXPECT_STREQ(At(list, 0)->GetRuntimeClass()->m_lpszClassName, "CTestOtherObject");
        EXPECT_EQ(Describe(At(list, 0)), "B:b");
        DestroyKesItemList(selection);
    }
    // Checked after all three calls: cloning has taken nothing out of the original.
    EXPECT_EQ(Describe(contained.get()), "A:a|B:b");
}

TEST(KesObjListAdd, SelectionFailsWhenAChosenItemCannotBeCloned)
{
    // A copy, drag or export that lacks one of the chosen items fails instead of passing for whole.
    std::unique_ptr<CKesmoObject> good(MakeObject<CTestNamedObject>({{"A", {"a"}}}));
    std::unique_ptr<CKesmoObject> bad(MakeObject<CTestUncloneable>({{"B", {"b"}}}));
    struct Case {
        const char* name;
        std::function<CPtrArray*(CObList*, CPtrArray*)> add;
    } cases[] = {
        {"AddKesObjList", [](CObList* l, CPtrArray* a) { return AddKesObjList(l, a); }},
        {"AddKesObjListEx", [](CObList* l, CPtrArray* a) { return AddKesObjListEx(l, a, 1); }},
        {"AskAddKesObjList", [](CObList* l, CPtrArray* a) { return AskAddKesObjList(l, a); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OwnedList list;
        // The good object comes first, so the failure arrives after an item that could be cloned,
        // and the call must still report it.
        CPtrArray* selection =
            Selection({new ItemSelection(good.get(), nullptr, 0), new ItemSelection(bad.get(), nullptr, 0)});
        // Null is the sign of failure, in contrast to the selection itself on success. The
        // selection remains the caller's in both cases and is freed below.
        EXPECT_EQ(c.add(list, selection), nullptr);
        DestroyKesItemList(selection);
    }
}

// The first part adds to an object instead of a list; the second adds to a main-memory list, where
// room is limited and a refusal must leave the list alone.
TEST(KesObjListAsk, ChildTargetAndGeneration7Forms)
{
    CTestCollection collection;
    auto* child = MakeObject<CTestNamedObject>({{"A", {}}});
    // The child is taken in as it is and not cloned, so the collection owns it afterwards and no
    // unique_ptr may hold it.
    EXPECT_EQ(AskAddKesObjList(&collection, child, 1), child);
    EXPECT_EQ(child->GetOwner(), &collection);
    CKesmoObject refusing;
    std::unique_ptr<CKesmoObject> object(new CKesmoObject);
    // A plain CKesmoObject takes no children. The null result means that nothing was handed over
    // in spite of move 1, so the unique_ptr goes on owning the object.
    EXPECT_EQ(AskAddKesObjList(&refusing, object.get(), 1), nullptr);
    EXPECT_EQ(AskAddKesObjList(static_cast<CKesmoObject*>(nullptr), object.get(), 1), object.get());

    auto* source = new CObList;
    source->AddTail(MakeObject<CTestNamedObject>({{"B", {}}}));
    EXPECT_EQ(AskAddKesObjList(&collection, source, 1), SharedEmptyList());
    // B becomes a second child beside A although both have the same class: unlike a list, the
    // collection does not merge them here.
    EXPECT_EQ(collection.GetChildCount(), 2);

    // Main-memory lists: the space check writes both into the shared main-memory image first.
    CObListEx* memoryList = new CObListEx;
    // Makes a program whose packet and record state the same size. The packet goes in first, with
    // the length that MakePacket returns, and AllocRecord then provides the record.
    auto program = [](const char* name, unsigned size) {
        auto* object = new CKes7ProgramFile;
        unsigned char packet[CKes7Mcs::kPacketBufferSize] = {};
        object->AddItem(packet, CKes7Mcs::MakePacket(packet, 1, "system", name, "", size), 0);
        object->AllocRecord(-1, int(size));
        return object;
    };
    std::unique_ptr<CKesmoObject> fitting(program("P1", 100));
    // The third argument, 1, asks for main-memory treatment and the last one is the move flag.
    // With move 0 the unique_ptr keeps its object.
    EXPECT_NE(AskAddKesObjListEx(memoryList, fitting.get(), 1, 0), nullptr);
    EXPECT_EQ(memoryList->GetCount(), 1);
    std::unique_ptr<CKesmoObject> tooLarge(program("P2", 70000));
    // 70000 bytes do not fit where 100 did. The call must give null, set the error word and leave
    // P1 as the single entry.
    EXPECT_EQ(AskAddKesObjListEx(memoryList, tooLarge.get(), 1, 0), nullptr);
    EXPECT_EQ(GetPcLinkError(), uint32_t(PCLINK_MEMORY_FULL));
    EXPECT_EQ(memoryList->GetCount(), 1);
    // Memory Full names what was not taken: the one item, or how many and the first.
    const std::string group(tooLarge->GetGroupName().GetString());
    EXPECT_EQ(std::string(NotTakenText()), "Not taken, for want of room: " + group + "/P2");
    {
        OwnedList both;
        both->AddTail(program("P5", 40000));
        both->AddTail(program("P6", 40000));
        // Two items of 40000 bytes need 80000 together. Neither is taken, not even the first, and
        // the text therefore counts both and names P5.
        EXPECT_EQ(AskAddKesObjListEx(memoryList, both.list, 1, 0), nullptr);
        EXPECT_EQ(GetPcLinkError(), uint32_t(PCLINK_MEMORY_FULL));
        EXPECT_EQ(std::string(NotTakenText()), "Not taken, for want of room: 2 items, the first " + group + "/P5");
        EXPECT_EQ(memoryList->GetCount(), 1);
    }
    // An empty source adds nothing, and no temporary image file is read in, even when one lies
    // there from an earlier addition.
    {
        OwnedList earlier;
        earlier->AddTail(program("P3", 10));
        // Leaves an image with P3 under the temporary name. If the empty addition below read that
        // file, P3 would turn up in the list and the count would rise to 2.
        ASSERT_EQ(SaveKesmoMcsFile(GetTempMcsFileName().GetString(), earlier.list), 1);
    }
    OwnedList none;
    EXPECT_EQ(AskAddKesObjListEx(memoryList, none.list, 1, 0), none.list);
    EXPECT_EQ(memoryList->GetCount(), 1);
    // Empties the list but keeps it, so that the mode 0 check below starts from nothing.
    ResetKesObjList(memoryList);
    std::unique_ptr<CKesmoObject> item(MakeObject<CTestGen7Object>({{"A", {}}}));
    // Other modes add as AskAddKesObjList.
    EXPECT_NE(AskAddKesObjListEx(memoryList, item.get(), 0, 0), nullptr);
    EXPECT_EQ(memoryList->GetCount(), 1);
    DestroyKesObjList(memoryList);
}

// Items that a main-memory file cannot hold, added to an open one, are refused before anything is
// written, under that file's own name; the file and its list stay as they were.
TEST(KesObjListAsk, ItemsTheTargetFileCannotHoldAreRefusedUnderItsName)
{
    ScratchFolder folder;
    const CString path = folder.File("target.g1m");
    auto program = [](const char* name, unsigned size) {
        auto* object = new CKes7ProgramFile;
        unsigned char packet[CKes7Mcs::kPacketBufferSize] = {};
        object->AddItem(packet, CKes7Mcs::MakePacket(packet, 1, "system", name, "", size), 0);
        object->AllocRecord(-1, int(size));
        return object;
    };
    {
        OwnedList first;
        first->AddTail(program("P1", 12));
        // The target has to exist as a file first, because loading from the path is what ties the
        // list to it.
        ASSERT_EQ(SaveKesmoMcsFile(path.GetString(), first.list), 1);
    }
    // Keeps the whole content, so that the comparison after the refusal catches any byte written
    // and not just a changed item.
    const std::string before = ReadWholeFile(path.GetString());
    CObList* target = LoadKesmoMcsFile(path.GetString(), nullptr);
    ASSERT_NE(target, nullptr);
    const int count = int(target->GetCount());
    OwnedList source;
    // The size 0 is what gets the item refused; the name and the rest are ordinary.
    source->AddTail(program("EMPTY", 0));
    TestUi().ExpectMessage();
    EXPECT_EQ(AskAddKesObjListEx(target, source.list, 1, 0), nullptr);
    ASSERT_FALSE(TestUi().MessageTexts().empty());
    const std::string shown(TestUi().MessageTexts().back());
    // The first line of the box must name the target, since a temporary file's name would mean
    // nothing to the user. The blank before the line break belongs to the text.
    EXPECT_EQ(shown.substr(0, shown.find('\n')), "Failed to save " + std::string(path.GetString()) + " ");
    EXPECT_EQ(ReasonLine(shown), "main memory holds no item of size 0");
    EXPECT_EQ(ReadWholeFile(path.GetString()), before);
    EXPECT_EQ(int(target->GetCount()), count);
    TestUi().VerifyAndClear();
    DestroyKesObjList(target);
}

// One object added to an open main-memory file: the file takes it; when the file can no longer be
// written the addition fails with the save's one box, the list stays as the file holds it, and the
// object handed over stays the caller's.
TEST(KesObjListAsk, OneObjectAddedToAMainMemoryFileIsWrittenOrRefused)
{
    ScratchFolder folder;
    const CString path = folder.File("target.g1m");
    auto program = [](const char* name, unsigned size) {
        auto* object = new CKes7ProgramFile;
        unsigned char packet[CKes7Mcs::kPacketBufferSize] = {};
        object->AddItem(packet, CKes7Mcs::MakePacket(packet, 1, "system", name, "", size), 0);
        object->AllocRecord(-1, int(size));
        return object;
    };
    {
        OwnedList first;
        first->AddTail(program("P1", 12));
        ASSERT_EQ(SaveKesmoMcsFile(path.GetString(), first.list), 1);
    }
    CObList* target = LoadKesmoMcsFile(path.GetString(), nullptr);
    ASSERT_NE(target, nullptr);
    // Both ownership forms have to reach the file: P2 is added with move 0 and stays here, P3 is
    // handed over with move 1.
    for (int move : {0, 1}) {
        const char* name = move ? "P3" : "P2";
        std::unique_ptr<CKesmoObject> added(program(name, 20));
        EXPECT_NE(AskAddKesObjListEx(target, added.get(), 1, move), nullptr);
        // After a successful move the list owns the object, so the unique_ptr must let go without
        // deleting it.
        if (move == 1)
            added.release(); // handed over
        // Has size 1 while the stored program has 20: the search goes by group and name, so the
        // size does not matter.
        const std::unique_ptr<CKesmoObject> probe(program(name, 1));
        // Loads from disk again instead of looking in the target list, which would hold the item
        // even if the file had not been written.
        CObList* reread = LoadKesmoMcsFile(path.GetString(), nullptr);
        ASSERT_NE(reread, nullptr);
        EXPECT_NE(FindSameItem(reread, probe.get()), nullptr) << name;
        DestroyKesObjList(reread);
    }
    ASSERT_TRUE(std::filesystem::remove(path.GetString()));
    // A folder under the file's name makes the next save fail without depending on file
    // permissions.
    ASSERT_TRUE(std::filesystem::create_directory(path.GetString()));
    for (int move : {0, 1}) {
        // There is no release in this loop: after a failure the object is still the caller's, with
        // move 1 as well.
        std::unique_ptr<CKesmoObject> refused(program("P4", 20));
        const std::size_t before = TestUi().MessageTexts().size();
        TestUi().ExpectMessage();
        EXPECT_EQ(AskAddKesObjListEx(target, refused.get(), 1, move), nullptr);
        // Does what a caller does after a failed paste. The save has already shown its box, so
        // this call must add no second one, and the count may rise by just 1.
        DispPcLinkError(FailedHeading("paste into", path.GetString()));
        ASSERT_EQ(TestUi().MessageTexts().size(), before + 1) << ::testing::PrintToString(TestUi().MessageTexts());
        // rfind with position 0 tests the beginning of the text; the heading of the save must be
        // there and not the one about pasting.
        EXPECT_EQ(std::string(TestUi().MessageTexts().back()).rfind("Failed to save " + std::string(path.GetString()), 0), 0u);
        TestUi().VerifyAndClear();
        EXPECT_EQ(FindSameItem(target, refused.get()), nullptr);
    }
    DestroyKesObjList(target);
}

// Items removed from an open main-memory file leave its file too, the last of them as well.
TEST(KesObjListRemove, TheLastItemsRemovedFromAMainMemoryFileLeaveTheFile)
{
    ScratchFolder folder;
    const CString path = folder.File("removed.g1m");
    auto program = [](const char* name) {
        auto* object = new CKes7ProgramFile;
        unsigned char packet[CKes7Mcs::kPacketBufferSize] = {};
        object->AddItem(packet, CKes7Mcs::MakePacket(packet, 1, "system", name, "", 12), 0);
        object->AllocRecord(-1, 12);
        return object;
    };
    {
        OwnedList first;
        first->AddTail(program("P1"));
        ASSERT_EQ(SaveKesmoMcsFile(path.GetString(), first.list), 1);
    }
    CObList* target = LoadKesmoMcsFile(path.GetString(), nullptr);
    ASSERT_NE(target, nullptr);
    std::unique_ptr<CKesmoObject> probe(program("P1"));
    // A selection has to name the list's own object. The probe merely helps to find it, because it
    // is a separate object with the same name.
    CKesmoObject* held = FindSameItem(target, probe.get());
    ASSERT_NE(held, nullptr);
    CPtrArray* selection = Selection({new ItemSelection(held, nullptr, 0)});
    EXPECT_EQ(RemoveKesObjListEx(target, selection, 1), 1);
    DestroyKesItemList(selection);
    EXPECT_EQ(FindSameItem(target, probe.get()), nullptr);
    CObList* reread = LoadKesmoMcsFile(path.GetString(), nullptr);
    // A file whose last item has been removed must still load: an empty list is expected, not
    // null.
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(FindSameItem(reread, probe.get()), nullptr);
    DestroyKesObjList(reread);
    DestroyKesObjList(target);
}

// The return value adds up the items removed by position, whole-object records as 1, and objects
// or collections that go because they became empty. Each step below works on what the previous one
// left.
TEST(KesObjListRemove, SelectionsRemoveItemsAndEmptyObjects)
{
    OwnedList list;
    auto* named = MakeObject<CTestNamedObject>({{"A", {"a"}}, {"B", {"b"}}, {"C", {"c"}}});
    auto* other = MakeObject<CTestOtherObject>({{"X", {"x"}}, {"Y", {"y"}}});
    auto* collection = new CTestCollection;
    auto* only = MakeObject<CTestGen7Object>({{"Q", {"q"}}});
    collection->AddChildObject(only, 1);
    list->AddTail(named);
    list->AddTail(other);
    list->AddTail(collection);

    // Positions 0 and 2 are A and C as they stood before the removal. Were they applied one after
    // the other from the front, C would have moved to 1 and position 2 would be past the end.
    const int twoItems[] = {0, 2};
    CPtrArray* selection = Selection({new ItemSelection(named, twoItems, 2),
                                      new ItemSelection(other, nullptr, 0)});
    // named: 2 items; other: all items and the object itself counts 1.
    EXPECT_EQ(RemoveKesObjList(list, selection), 3);
    EXPECT_EQ(Describe(named), "B:b");
    EXPECT_EQ(list->GetCount(), 2);
    // The object is already freed, so its pointer serves for comparison alone and must not be
    // followed.
    EXPECT_EQ(list->Find(other), nullptr);
    DestroyKesItemList(selection);

    // Removing the last child of a collection removes the collection too.
    const int first[] = {0};
    selection = Selection({new ItemSelection(only, first, 1)});
    EXPECT_EQ(RemoveKesObjList(list, selection), 3); // the item, the child, the collection
    EXPECT_EQ(list->GetCount(), 1);
    DestroyKesItemList(selection);

    // The last item of an object goes with the object.
    selection = Selection({new ItemSelection(named, first, 1)});
    // Position 0 is B by now, the one item left. It counts 1 and the emptied object counts 1,
    // which makes 2.
    EXPECT_EQ(RemoveKesObjList(list, selection), 2);
    EXPECT_TRUE(list->IsEmpty());
    DestroyKesItemList(selection);

    // A whole-object record counts 1 even when the object keeps an item (and stays).
    auto* keeps = MakeObject<CTestKeepsFirst>({{"K", {"k"}}, {"L", {"l"}}});
    list->AddTail(keeps);
    selection = Selection({new ItemSelection(keeps, nullptr, 0)});
    EXPECT_EQ(RemoveKesObjList(list, selection), 1);
    EXPECT_EQ(list->GetCount(), 1);
    EXPECT_EQ(Describe(keeps), "K:k");
    DestroyKesItemList(selection);
    ResetKesObjList(list);
    // An object left without names stays when it may not be deleted empty.
    auto* stays = MakeObject<CTestNamedObject>({{"S", {"s"}}});
    // This flag keeps the object in the list with no items, so the removal counts the item and
    // nothing more.
    stays->m_canDeleteEmpty = 0;
    list->AddTail(stays);
    selection = Selection({new ItemSelection(stays, first, 1)});
    EXPECT_EQ(RemoveKesObjList(list, selection), 1);
    EXPECT_NE(list->Find(stays), nullptr);
    EXPECT_EQ(stays->GetItemCount(), 0);
    DestroyKesItemList(selection);
    ResetKesObjList(list);

    // A null list removes nothing. The selection is filled inside the call and used again for the
    // empty selection below, then freed once.
    EXPECT_EQ(RemoveKesObjList(static_cast<CObList*>(nullptr), selection = Selection({})), 0);
    EXPECT_EQ(RemoveKesObjList(list, selection), 0);
    DestroyKesItemList(selection);
}

TEST(KesObjListRemove, SelectionNamingAnObjectFreedEarlierIsSkipped)
{
    OwnedList list;
    auto* collection = new CTestCollection;
    auto* child = MakeObject<CTestNamedObject>({{"A", {"a"}}});
    collection->AddChildObject(child, 1);
    list->AddTail(collection);
    // The child (handled first, from the last record) takes its collection with it; the record of
    // the collection then names a freed object and is left alone.
    CPtrArray* selection = Selection({new ItemSelection(collection, nullptr, 0),
                                      new ItemSelection(child, nullptr, 0)});
    // The child and its emptied collection make 2. The collection's own record adds nothing, and
    // following its pointer would read freed memory.
    EXPECT_EQ(RemoveKesObjList(list, selection), 2);
    EXPECT_TRUE(list->IsEmpty());
    DestroyKesItemList(selection);
}

// Here the things to remove are named by an object or a list that need not belong to the target,
// or by a pointer to the object itself.
TEST(KesObjListRemove, ObjectAndListForms)
{
    OwnedList list;
    auto* named = MakeObject<CTestNamedObject>({{"A", {"a"}}, {"B", {"b"}}, {"C", {"c"}}});
    auto* collection = new CTestCollection;
    auto* child = MakeObject<CTestOtherObject>({{"X", {"x"}}});
    collection->AddChildObject(child, 1);
    list->AddTail(named);
    list->AddTail(collection);

    std::unique_ptr<CKesmoObject> probe(MakeObject<CTestNamedObject>({{"C", {}}, {"Q", {}}, {"A", {}}}));
    // C and A are present and Q is not, so two items go. A missing name is passed over without
    // failing the rest.
    EXPECT_EQ(RemoveKesObjListEx(list, probe.get()), 2);
    EXPECT_EQ(Describe(named), "B:b");
    std::unique_ptr<CKesmoObject> unknown(MakeObject<CTestGen7Object>({{"B", {}}}));
    // An item B is still in the list, but in another group, so nothing is removed.
    EXPECT_EQ(RemoveKesObjListEx(list, unknown.get()), 0);

    OwnedList other;
    other->AddTail(MakeObject<CTestNamedObject>({{"B", {}}}));
    auto* otherCollection = new CTestCollection;
    otherCollection->AddChildObject(MakeObject<CTestOtherObject>({{"X", {}}}), 1);
    other->AddTail(otherCollection);
    // The result is 2 for B and X. The object and the collection that disappear with them are not
    // counted, unlike in the selection form.
    EXPECT_EQ(RemoveKesObjListEx(list, other.list), 2);
    EXPECT_TRUE(list->IsEmpty()); // the emptied object and the emptied collection are gone

    // By pointer, also inside a collection.
    auto* c2 = new CTestCollection;
    auto* inner = MakeObject<CTestNamedObject>({{"I", {}}});
    c2->AddChildObject(inner, 1);
    list->AddTail(c2);
    std::unique_ptr<CKesmoObject> stranger(new CKesmoObject);
    EXPECT_EQ(RemoveKesObjList(list, stranger.get()), 0);
    EXPECT_EQ(RemoveKesObjList(list, inner), 1);
    // Removal by pointer takes out just that object. The collection stays in the list empty, where
    // the selection form would have removed it too.
    EXPECT_EQ(c2->GetChildCount(), 0);
    EXPECT_EQ(FindKesObjList(list, c2), c2);
    // FindKesObjList looks for the pointer itself and not for an equal name, so an object outside
    // the list gives null.
    EXPECT_EQ(FindKesObjList(list, stranger.get()), nullptr);

    // Main-memory removal waits for the generation-7 services.
    CPtrArray* selection = Selection({new ItemSelection(c2, nullptr, 0)});
    // With mode 1 this plain list is left as it is and 0 comes back; the same selection with mode
    // 0 then removes the collection.
    EXPECT_EQ(RemoveKesObjListEx(list, selection, 1), 0);
    EXPECT_EQ(list->GetCount(), 1);
    EXPECT_EQ(RemoveKesObjListEx(list, selection, 0), 1);
    EXPECT_TRUE(list->IsEmpty());
    DestroyKesItemList(selection);
}

// A null target refuses everything and an empty one accepts everything. Once an object is in the
// list it limits what may join: here 2 passes and 3 does not.
TEST(KesObjListAccept, DataClassChecks)
{
    OwnedList list;
    OwnedList other;
    EXPECT_EQ(CanAcceptKesObjList(static_cast<CObList*>(nullptr), other.list), 0);
    EXPECT_EQ(CanAcceptKesObjList(static_cast<CObList*>(nullptr), 2), 0);
    EXPECT_EQ(CanAcceptKesObjList(list, static_cast<CObList*>(nullptr)), 1);
    EXPECT_EQ(CanAcceptKesObjList(list, 7), 1);
    list->AddTail(new CKesmoObject);
    EXPECT_EQ(CanAcceptKesObjList(list, other.list), 1);
    // A null source, like an empty one, has nothing that could clash and is accepted.
    EXPECT_EQ(CanAcceptKesObjList(list, static_cast<CObList*>(nullptr)), 1);
    EXPECT_EQ(CanAcceptKesObjList(list, 2), 1);
    EXPECT_EQ(CanAcceptKesObjList(list, 3), 0);
    other->AddTail(new CTestNamedObject);
    EXPECT_EQ(CanAcceptKesObjList(list, other.list), 1);
}

TEST(KesObjListClone, ClonesIntoAnObListEx)
{
    CObList* empty = new CObList;
    CObList* clones = CloneKesObjList(empty);
    ASSERT_NE(clones, nullptr);
    // The source was a plain CObList, but the copy is a CObListEx. An empty source gives an empty
    // list that the caller must free, and a null source gives null.
    EXPECT_TRUE(clones->IsKindOf(RUNTIME_CLASS(CObListEx)));
    EXPECT_TRUE(clones->IsEmpty());
    DestroyKesObjList(clones);
    DestroyKesObjList(empty);
    EXPECT_EQ(CloneKesObjList(nullptr), nullptr);

    OwnedList list;
    list->AddTail(MakeObject<CTestNamedObject>({{"A", {"a"}}}));
    list->AddTail(MakeObject<CTestOtherObject>({{"B", {"b1", "b2"}}}));
    clones = CloneKesObjList(list);
    ASSERT_EQ(clones->GetCount(), 2);
    EXPECT_NE(At(clones, 0), At(list, 0));
    EXPECT_EQ(Describe(At(clones, 0)), "A:a");
    EXPECT_EQ(Describe(At(clones, 1)), "B:b1,b2");
    // The copy has the runtime class of the original, not a common base class, so later adds merge
    // it with objects of its own kind.
    EXPECT_STREQ(At(clones, 1)->GetRuntimeClass()->m_lpszClassName, "CTestOtherObject");
    DestroyKesObjList(clones);
}

TEST(KesObjListDestroy, ListsAndSelectionsFreeWhatTheyOwn)
{
    auto* list = new CObList;
    auto* collection = new CTestCollection;
    collection->AddChildObject(MakeObject<CTestNamedObject>({{"A", {"a"}}}), 1);
    list->AddTail(collection);
    list->AddTail(MakeObject<CTestOtherObject>({{"B", {"b"}}}));
    // Reset frees the objects and returns the same list ready for use, as the AddTail below shows;
    // Destroy frees the list as well. Both accept null.
    EXPECT_EQ(ResetKesObjList(list), list);
    EXPECT_TRUE(list->IsEmpty());
    list->AddTail(new CKesmoObject);
    DestroyKesObjList(list);
    DestroyKesObjList(nullptr);
    EXPECT_EQ(ResetKesObjList(nullptr), nullptr);

    // The shared empty list survives a destroy.
    DestroyKesObjList(SharedEmptyList());
    EXPECT_TRUE(SharedEmptyList()->IsEmpty());

    const int items[] = {1, 2, 3};
    // Records may name no object at all; freeing a selection concerns the records and their
    // position arrays.
    CPtrArray* selection = Selection({new ItemSelection(nullptr, items, 3), new ItemSelection(nullptr, nullptr, 0)});
    EXPECT_EQ(ResetKesItemList(selection), selection);
    EXPECT_EQ(selection->GetSize(), 0);
    DestroyKesItemList(selection);
    DestroyKesItemList(nullptr);
}

TEST(KesObjListOverWrite, InitOverWriteRearmsAnEmptyObListEx)
{
    CObListEx list;
    list.SetMcsOverWrite(0);
    list.SetFlsOverWrite(0);
    // Both flags were set to 0 first, so a 1 afterwards can come only from this call. The second
    // argument governs the Mcs flag and the third the Fls flag.
    InitOverWrite(&list, 1, 0);
    EXPECT_EQ(list.IsMcsOverWrite(), 1);
    EXPECT_EQ(list.IsFlsOverWrite(), 0);
    InitOverWrite(&list, 0, 1);
    EXPECT_EQ(list.IsFlsOverWrite(), 1);

    // A plain empty list, or a null one, is left alone.
    CObList plain;
    // A plain CObList has no such flags, so the function must check the class before it writes;
    // without that it would write outside the object.
    InitOverWrite(&plain, 1, 1);
    InitOverWrite(nullptr, 1, 1);
}

TEST(KesObjListErrors, ListFunctionsResetTheErrorWord)
{
    SetPcLinkError(PCLINK_MEMORY_FULL);
    OwnedList list;
    // Even a search with a null object sets the error word anew. A caller that needs the reason
    // for an earlier failure must read it before searching again.
    FindSameItem(list, nullptr);
    EXPECT_EQ(GetPcLinkError(), uint32_t(PCLINK_APPLICATION_ERROR));
    SetPcLinkError(PCLINK_MEMORY_FULL);
    CanAcceptKesObjList(list, 2);
    ResetKesObjList(list);
    // CanAcceptKesObjList and ResetKesObjList leave the word alone, so cleaning up a list after a
    // failure does not lose the reason.
    EXPECT_EQ(GetPcLinkError(), uint32_t(PCLINK_MEMORY_FULL));
}

}  // namespace kes_obj_list_test
