/*
 * Exercises the item and record lists of CKesmoObject, and the way an item owns a run of records,
 * through small objects whose whole content is flattened to a string and compared. Plain base
 * objects hold one record per item, which keeps range and index checks easy to read. Named test
 * objects carry the record count in each item's header, so they cover grouping, merging and
 * cloning with uneven counts. Tables of cases build new objects for each row, because most calls
 * under test change the object they run on.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "common/link/LinkCom.h"

#include "data/KesDataStrings.h"
#include "data/KesObjList.h"
#include "data/KesmoObject.h"
#include "platform/StringTable.h"
#include "tests/data/TestObjects.h"
#include "tests/support/ScriptedUserInterface.h"

namespace kesmo_object_test {

namespace {
// The cast drops the terminator's meaning, so every caller passes the byte count separately.
const BYTE* Bytes(const char* text)
{
    return reinterpret_cast<const BYTE*>(text);
}

// A base object with n one-byte items 'a', 'b', ... and one record per item 'A', 'B', ...
std::unique_ptr<CKesmoObject> BaseObject(int n)
{
    auto object = std::make_unique<CKesmoObject>();
    for (int i = 0; i < n; ++i) {
        const BYTE item = BYTE('a' + i);
        const BYTE record = BYTE('A' + i);
        // The last argument 0 turns matching off, so each item is appended and item i lines up
        // with record i.
        object->AddItem(&item, 1, 0);
        object->AddRecord(&record, 1);
    }
    return object;
}

// An entry without a buffer shows as "-". The string is built with an explicit length, so zero
// bytes inside an item survive into the comparison.
std::string Items(CKesmoObject* object)
{
    std::string text;
    for (int i = 0; i < object->GetItemCount(); ++i) {
        int length = 0;
        BYTE* item = object->GetItem(i, length);
        text += item ? std::string(reinterpret_cast<const char*>(item), std::size_t(length)) : "-";
    }
    return text;
}

std::string Records(CKesmoObject* object)
{
    std::string text;
    for (int i = 0; i < object->GetRecordCount(); ++i) {
        int length = 0;
        // Passing null for the third argument says the caller does not want the must-free flag.
        BYTE* record = object->GetRecord(i, length, nullptr);
        text += record ? std::string(reinterpret_cast<const char*>(record), std::size_t(length)) : "-";
    }
    return text;
}
} // namespace

TEST(KesmoObjectStrings, TableRegisteredAtLoad)
{
    // No setup runs first, so the strings have to be in the table before the test starts.
    // Placeholders such as %d come back unformatted.
    EXPECT_EQ(LoadResString(IDS_DATA_PARSE_ERROR), "Parse error in line %d");
    EXPECT_EQ(LoadResString(IDS_DATA_REPLACE_FILE), "%s\nWould you like to replace the existing file.");
    EXPECT_EQ(LoadResString(IDS_DATA_DISCONNECTING), "DisConnecting....");
    EXPECT_EQ(LoadResString(IDS_DATA_OPTIMIZATION), "Optimization.");
}

TEST(KesmoObjectNormalise, DeleteAndRemoveRanges)
{
    // One table serves three calls, since DeleteItem, DeleteRecord and RemoveItem share the same
    // range rules. For {5, 10} on seven entries only indices 5 and 6 exist, so the result is 2,
    // not 10.
    struct Case {
        int first, count, removed;
        const char* itemsLeft;
    } cases[] = {
        {-1, 1, 7, ""},       // -1 means all, whatever the count
        {-1, 0, 7, ""},
        {5, 10, 2, "abcde"},  // cut at the end
        {7, 1, 0, "abcdefg"}, // first past the end
        {-2, 1, 0, "abcdefg"},
        {2, 0, 0, "abcdefg"}, // count below 1
        {2, -3, 0, "abcdefg"},
        {0, 1, 1, "bcdefg"},
        {3, 2, 2, "abcfg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "first " << c.first << " count " << c.count);
        auto items = BaseObject(7);
        EXPECT_EQ(items->DeleteItem(c.first, c.count), c.removed);
        EXPECT_EQ(Items(items.get()), c.itemsLeft);
        EXPECT_EQ(Records(items.get()), "ABCDEFG"); // DeleteItem leaves the records

        // The records are cut by the same range, and this time the items must stay untouched.
        auto records = BaseObject(7);
        EXPECT_EQ(records->DeleteRecord(c.first, c.count), c.removed);
        EXPECT_EQ(records->GetRecordCount(), 7 - c.removed);
        EXPECT_EQ(Items(records.get()), "abcdefg");

        auto removed = BaseObject(7);
        EXPECT_EQ(removed->RemoveItem(c.first, c.count), c.removed);
        EXPECT_EQ(Items(removed.get()), c.itemsLeft);
        // With one record per item the expected records are the remaining items in upper case:
        // "abcfg" gives "ABCFG".
        std::string upper = c.itemsLeft;
        for (char& ch : upper)
            ch = char(ch - 'a' + 'A');
        EXPECT_EQ(Records(removed.get()), upper); // the items' records go with them
    }
    // On an empty object "all" removes nothing and answers 0, not an error.
    CKesmoObject empty;
    EXPECT_EQ(empty.DeleteItem(-1, 1), 0);
    EXPECT_EQ(empty.RemoveItem(-1, 1), 0);
}

TEST(KesmoObjectRecords, RecordIndexGroupsRecordsPerItem)
{
    // Items with 2, 0, 3 and 1 records.
    std::unique_ptr<CKesmoObject> object(MakeObject<CTestNamedObject>(
        {{"A", {"a1", "a2"}}, {"B", {}}, {"C", {"c1", "c2", "c3"}}, {"D", {"d1"}}}));
    // The items' records start at 0, 2, 2 and 5. Item 1 has none, so its start equals that of item
    // 2, and element 1 of item 2 is 2 + 1 = 3. Both -1 and 4, the position after the last item,
    // give the end index 6; anything further out gives -1.
    struct Case {
        int item, element, index;
    } cases[] = {
        {0, 0, 0}, {1, 0, 2}, {2, 0, 2}, {2, 1, 3}, {2, 2, 4}, {3, 0, 5},
        {-1, 0, 6}, {4, 0, 6}, {5, 0, -1}, {-2, 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(object->GetRecordIndex(c.item, c.element), c.index) << c.item << "," << c.element;

    // Removing an item takes exactly its own records.
    EXPECT_EQ(object->RemoveItem(2, 1), 1);
    EXPECT_EQ(Describe(object.get()), "A:a1,a2|B:|D:d1");
    // The result counts items, not records: A goes with a1 and a2, B goes with nothing, and d1
    // moves to the front.
    EXPECT_EQ(object->RemoveItem(0, 2), 2);
    EXPECT_EQ(Describe(object.get()), "D:d1");

    // The base keeps one record per item.
    auto base = BaseObject(5);
    EXPECT_EQ(base->GetRecordIndex(3, 0), 3);
    EXPECT_EQ(base->GetDataCount(4), 1);
    // Index 5 is past the last item and counts as having no records.
    EXPECT_EQ(base->GetDataCount(5), 0);
}

TEST(KesmoObjectItems, InsertReplaceAndRangeErrors)
{
    std::unique_ptr<CKesmoObject> object(MakeObject<CTestNamedObject>({{"A", {"a"}}, {"B", {"b"}}, {"C", {"c"}}}));
    auto header = NamedItemHeader("C", 1);
    // With its first byte set to 1 the header must still be matched to C, at index 2.
    header[0] = 1;
    // An equal header overwrites the item in place; records stay.
    EXPECT_EQ(object->AddItem(header.data(), 8, 1), 2);
    EXPECT_EQ(object->GetItemCount(), 3);
    EXPECT_EQ(Describe(object.get()), "A:a|B:b|C:c");
    // Without replace it is appended.
    EXPECT_EQ(object->AddItem(header.data(), 8, 0), 3);
    EXPECT_EQ(object->GetItemCount(), 4);

    // Out-of-range positions and a negative length are refused with -1. While -1 as a position
    // means append for an insertion, SetItem and SetRecord have no entry to overwrite there and
    // refuse it.
    EXPECT_EQ(object->InsertItem(5, header.data(), 8, 0), -1);
    EXPECT_EQ(object->InsertItem(-2, header.data(), 8, 0), -1);
    EXPECT_EQ(object->InsertItem(0, header.data(), -1, 0), -1);
    EXPECT_EQ(object->SetItem(9, header.data(), 8), -1);
    EXPECT_EQ(object->SetItem(-1, nullptr, 0), -1);
    EXPECT_EQ(object->InsertRecord(9, Bytes("x"), 1), -1);
    EXPECT_EQ(object->SetRecord(-1, Bytes("x"), 1), -1);

    // The outputs start at non-zero values so that the zeros checked below prove the getters wrote
    // them even when they found nothing. There are four items but only three records, so 4 and 3
    // are the first indices past each end.
    int length = 99;
    EXPECT_EQ(object->GetItem(4, length), nullptr);
    EXPECT_EQ(length, 0);
    int mustFree = 7;
    length = 99;
    EXPECT_EQ(object->GetRecord(3, length, &mustFree), nullptr);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(mustFree, 0);

    // An insertion without bytes makes an empty entry and answers its index.
    CKesmoObject base;
    EXPECT_EQ(base.InsertItem(-1, nullptr, 0, 0), 0);
    // Inserting at 0 pushes the empty entry to index 1, hence "x-".
    EXPECT_EQ(base.InsertItem(0, Bytes("x"), 1, 0), 0);
    EXPECT_EQ(Items(&base), "x-");
    // A new record buffer starts zeroed.
    BYTE* record = base.AllocRecord(-1, 4);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(std::memcmp(record, "\0\0\0\0", 4), 0);
    // A negative length yields no buffer and also leaves no entry behind, so the count stays at 2.
    // Index 2 is then one past the end for ReallocItem.
    EXPECT_EQ(base.AllocItem(-1, -5), nullptr);
    EXPECT_EQ(base.GetItemCount(), 2);
    EXPECT_EQ(base.ReallocItem(2, 4), nullptr);
}

TEST(KesmoObjectItems, ReplacingFromTheEntrysOwnBytes)
{
    // The replacement frees the entry's buffer before it copies: bytes taken from that buffer must
    // be set aside first (the sanitizer reports a read of freed memory otherwise).
    struct Case {
        const char* name;
        // Each call works on a fresh "abc"/"ABC" object and returns what the setter answered,
        // which is the index of the entry.
        std::function<int(CKesmoObject&)> call;
        int result;
        std::string items, records;
    } cases[] = {
        {"SetItem with its own bytes",
         [](CKesmoObject& o) {
             int n = 0;
             BYTE* own = o.GetItem(1, n);
             return o.SetItem(1, own, n);
         },
         1, "abc", "ABC"},
        {"SetItem from inside its own buffer",
         [](CKesmoObject& o) {
             int n = 0;
             BYTE* own = o.GetItem(0, n);
             o.SetItem(0, Bytes("xyz"), 3);
             // The pointer is fetched again because the SetItem above replaced the buffer it
             // pointed to. From "xyz", offset 1 and length 2 leave "yz".
             own = o.GetItem(0, n);
             return o.SetItem(0, own + 1, 2);
         },
         0, "yzbc", "ABC"},
        {"SetItem reaching past its own buffer reads nothing past it",
         [](CKesmoObject& o) {
             int n = 0;
             o.SetItem(2, Bytes("pq"), 2);
             BYTE* own = o.GetItem(2, n);
             // The item holds "pq", so from offset 1 only 'q' lies inside the buffer although
             // three bytes are asked for. The item still becomes three bytes long, with the
             // missing two as zeros. The expected string needs its length of 5, or it would end at
             // the first zero.
             return o.SetItem(2, own + 1, 3);
         },
         2, std::string("abq\0\0", 5), "ABC"},
        {"SetRecord with its own bytes",
         [](CKesmoObject& o) {
             int n = 0;
             BYTE* own = o.GetRecord(2, n, nullptr);
             return o.SetRecord(2, own, n);
         },
         2, "abc", "ABC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto object = BaseObject(3);
        EXPECT_EQ(c.call(*object), c.result);
        EXPECT_EQ(Items(object.get()), c.items);
        EXPECT_EQ(Records(object.get()), c.records);
    }

    // A header put back with replace overwrites itself in place.
    std::unique_ptr<CKesmoObject> named(MakeObject<CTestNamedObject>({{"A", {"a"}}, {"B", {"b1", "b2"}}}));
    int length = 0;
    // The pointer leads into the stored entry, so the header that AddItem matches is the very one
    // it is about to overwrite.
    BYTE* own = named->GetItem(1, length);
    EXPECT_EQ(named->AddItem(own, length, 1), 1);
    EXPECT_EQ(Describe(named.get()), "A:a|B:b1,b2");
}

namespace {
// A link that records what its progress range was set to.
class RangeRecordingLink : public CLinkCom {
public:
    RangeRecordingLink() : CLinkCom(nullptr) {}
    // Only records the call and does not pass it on to CLinkCom. The mode is widened to long to
    // fit the array.
    void SetBarRange(long low, long high, int mode) override { calls.push_back({low, high, long(mode)}); }
    std::vector<std::array<long, 3>> calls;
};
} // namespace

TEST(KesmoObjectReading, SetBarRangeLetsTheBarFollowTheRecordCounter)
{
    RangeRecordingLink link;
    CKesmoObject object;
    object.SetBarRange(&link);
    // The object switches the link to the record limit mode and sets the range once, to zeros.
    EXPECT_EQ(link.m_nProgressMode, CKesmoObject::kRecordLimit);
    ASSERT_EQ(link.calls.size(), 1u);
    EXPECT_EQ(link.calls[0], (std::array<long, 3>{0, 0, 0}));
    // A null link is accepted, and the item and record limits keep their value of 16000.
    object.SetBarRange(nullptr);
    EXPECT_EQ(object.GetItemLimit(), 16000);
    EXPECT_EQ(object.GetRecordLimit(), 16000);
}

TEST(KesmoObjectMerge, CaseTable)
{
    // Names present in the target keep their position and take the source's records; new names go
    // to the end in source order. In "mixed", C comes first in the source but lands after B, while
    // A stays in front with z1 and z2.
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, std::vector<const char*>>> target, source;
        const char* merged;
    } cases[] = {
        {"disjoint names append", {{"A", {"a1"}}}, {{"B", {"b1", "b2"}}}, "A:a1|B:b1,b2"},
        {"same name replaces the records in place",
         {{"A", {"a1", "a2"}}, {"B", {"b1"}}},
         {{"A", {"x1", "x2", "x3"}}},
         "A:x1,x2,x3|B:b1"},
        {"replacement with fewer records", {{"A", {"a1"}}, {"B", {"b1", "b2"}}, {"C", {"c1"}}},
         {{"B", {"y"}}}, "A:a1|B:y|C:c1"},
        {"mixed", {{"A", {"a1"}}, {"B", {"b1"}}}, {{"C", {}}, {"A", {"z1", "z2"}}}, "A:z1,z2|B:b1|C:"},
        {"empty source", {{"A", {"a1"}}}, {}, "A:a1"},
        {"empty target", {}, {{"A", {"a1"}}, {"B", {}}}, "A:a1|B:"},
    };
    // Returns an object the caller owns. Each header states the number of records added right
    // after it, because that count is what ties the records to their item.
    auto build = [](const auto& items) {
        auto* object = new CTestNamedObject;
        for (const auto& [name, records] : items) {
            auto header = NamedItemHeader(name, int(records.size()));
            object->AddItem(header.data(), 8, 0);
            for (const char* r : records)
                object->AddRecord(Bytes(r), int(std::strlen(r)));
        }
        return object;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CKesmoObject> target(build(c.target));
        std::unique_ptr<CKesmoObject> source(build(c.source));
        // Taken before the merge to show that a source which is kept is not changed by it.
        const std::string before = Describe(source.get());
        EXPECT_EQ(target->MergeObject(source.get(), 0), source.get());
        EXPECT_EQ(Describe(target.get()), c.merged);
        EXPECT_EQ(Describe(source.get()), before);

        // With deleteSource the source is gone and the shared empty object answers.
        std::unique_ptr<CKesmoObject> target2(build(c.target));
        // The source is passed as a raw pointer because the merge deletes it; a smart pointer here
        // would free it a second time.
        EXPECT_EQ(target2->MergeObject(build(c.source), 1), SharedEmptyObject());
        EXPECT_EQ(Describe(target2.get()), c.merged);
    }
    // The shared object is handed out by the merges above, so it must still be empty after them.
    EXPECT_EQ(SharedEmptyObject()->GetItemCount(), 0);
}

TEST(KesmoObjectMerge, ItemWithoutBytesFailsWithMemoryMessage)
{
    CKesmoObject target;
    auto source = BaseObject(2);
    // The source now holds a, the empty entry and b, so the merge gets through one item before it
    // fails.
    source->InsertItem(1, nullptr, 0, 0); // an item without a buffer
    // The answer is scripted beforehand because the message appears during the merge.
    TestUi().ExpectMessage(IDOK);
    // Deletion was requested, but a failed merge answers null and leaves the source with its
    // owner, so the smart pointer still frees it.
    EXPECT_EQ(target.MergeObject(source.get(), 1), nullptr);
    ASSERT_EQ(TestUi().MessageTexts().size(), 1u);
    EXPECT_EQ(TestUi().MessageTexts()[0], LoadResString(IDS_DATA_MEMORY_LOW));
    // Items merged before the failure stay; the source is not deleted.
    EXPECT_EQ(Items(&target), "a");
    EXPECT_EQ(source->GetItemCount(), 3);
}

TEST(KesmoObjectClone, CaseTable)
{
    std::unique_ptr<CKesmoObject> object(MakeObject<CTestNamedObject>(
        {{"A", {"a1"}}, {"B", {"b1", "b2"}}, {"C", {}}, {"D", {"d1"}}}));
    // The clone follows the order of the index array, so {3, 0} gives D before A, each with its
    // own records.
    struct Case {
        std::vector<int> items;
        bool all;        // no item array: all items
        const char* clone;
        int count = -1;  // -1: the size of items
    } cases[] = {
        {{}, true, "A:a1|B:b1,b2|C:|D:d1"},
        {{1}, false, "B:b1,b2"},
        {{3, 0}, false, "D:d1|A:a1"},
        {{9, -1, 2, 1}, false, "C:|B:b1,b2"}, // indices without an item are skipped
        {{1}, false, "", 0}, // an item array with count 0 copies nothing
    };
    for (const auto& c : cases) {
        // A null array selects all items even though the count passed is then 0, while a real
        // array with count 0 selects none. The two must not be confused.
        std::unique_ptr<CKesmoObject> clone(
            object->ConstructClone(c.all ? nullptr : c.items.data(), c.count < 0 ? int(c.items.size()) : c.count, nullptr));
        ASSERT_NE(clone, nullptr);
        // The call goes through a base pointer, yet the clone must have the class of the original.
        EXPECT_STREQ(clone->GetRuntimeClass()->m_lpszClassName, "CTestNamedObject");
        EXPECT_EQ(Describe(clone.get()), c.clone);
    }
    EXPECT_EQ(Describe(object.get()), "A:a1|B:b1,b2|C:|D:d1");
}

TEST(KesmoObjectHelpers, BytesAndNames)
{
    CKesmoObject object;
    const BYTE filled[] = {'A', 'B', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    // The result is the length in front of the filler: A and B before six 0xFF bytes give 2. With
    // filler 0 nothing matches and the full 8 remain; null or length 0 gives 0.
    EXPECT_EQ(object.GetFilledLength(filled, 8, 0xFF), 2);
    EXPECT_EQ(object.GetFilledLength(filled + 2, 6, 0xFF), 0);
    EXPECT_EQ(object.GetFilledLength(filled, 8, 0), 8);
    EXPECT_EQ(object.GetFilledLength(nullptr, 8, 0xFF), 0);
    EXPECT_EQ(object.GetFilledLength(filled, 0, 0xFF), 0);

    // Filled with nines so that the leading zeros of 00 00 12 34 can only come from the call.
    BYTE buffer[4] = {9, 9, 9, 9};
    object.SetBigEndian(0x1234, buffer, 4);
    EXPECT_EQ(std::memcmp(buffer, "\x00\x00\x12\x34", 4), 0);
    EXPECT_EQ(object.GetBigEndian(buffer, 4), 0x1234);
    object.SetBigEndian(0, buffer, 2);
    EXPECT_EQ(std::memcmp(buffer, "\x00\x00", 2), 0);
    object.SetBigEndian(0x10203, buffer, 2); // the high byte does not fit
    EXPECT_EQ(std::memcmp(buffer, "\x02\x03", 2), 0);
    const BYTE all[] = {0xFF, 0xFF, 0xFF, 0xFF};
    // Four 0xFF bytes read back as a signed value, so the result is -1.
    EXPECT_EQ(object.GetBigEndian(all, 4), -1);

    char destination[4] = "xyz";
    EXPECT_EQ(object.CopyBytes(destination, "ab", 2), destination);
    // Exactly two bytes are copied and no terminator is added, so the z stays. The null source and
    // the zero count below change nothing.
    EXPECT_STREQ(destination, "abz");
    object.CopyBytes(destination, nullptr, 2);
    object.CopyBytes(destination, "q", 0);
    EXPECT_STREQ(destination, "abz");

    // The name is made from the index alone; the object has no items here.
    EXPECT_EQ(object.GetItemName(3), "Item3");
    EXPECT_EQ(object.GetGroupName(), "CKesmoObject");
    CTestNamedObject named;
    EXPECT_EQ(named.GetGroupName(), "CTestNamedObject");

    // Same class whatever the contents; a derived class is another class.
    std::unique_ptr<CKesmoObject> a(MakeObject<CTestNamedObject>({{"A", {}}}));
    CTestOtherObject other;
    EXPECT_EQ(named.IsTypeOf(a.get()), 1);
    EXPECT_EQ(named.IsTypeOf(&other), 0);
    // The test is not symmetrical with inheritance: a CKesmoObject is not of the same type as an
    // object of a class derived from it.
    EXPECT_EQ(object.IsTypeOf(&named), 0);
    EXPECT_EQ(object.HasAttribute(1), 1);
    EXPECT_EQ(object.HasAttribute(4), 0);
}

TEST(KesmoObjectViews, BaseWritesClassNameLine)
{
    CTestNamedObject object;
    CTextBufferSink sink;
    object.Write(&sink, 0);
    EXPECT_EQ(sink.m_text, "CTestNamedObject\r\n");
    EXPECT_EQ(sink.m_replaceCalls, 2);
    // A null sink is tolerated, and the base class has no picture to offer.
    object.Write(nullptr, 0);
    EXPECT_EQ(object.GetScreenDib(), nullptr);
    EXPECT_EQ(object.WriteGrid(nullptr, 0), 1);
}

TEST(KesmoObjectChildren, ResetContentAndDestructorFreeChildren)
{
    auto* collection = new CTestCollection;
    collection->AddChildObject(MakeObject<CTestNamedObject>({{"A", {"a"}}}), 1);
    collection->AddChildObject(MakeObject<CTestOtherObject>({{"B", {"b"}}}), 1);
    // Gives the collection an item and a record besides its two children, so that ResetContent has
    // all three kinds to clear. The item does not count as a child.
    AddNamed(collection, "X", {"x"});
    EXPECT_EQ(collection->GetChildCount(), 2);
    collection->ResetContent();
    EXPECT_EQ(collection->GetChildCount(), 0);
    EXPECT_EQ(collection->GetItemCount(), 0);
    EXPECT_EQ(collection->GetRecordCount(), 0);
    // Added after the reset so that the destructor, too, has a child to free.
    collection->AddChildObject(MakeObject<CTestNamedObject>({{"C", {}}}), 1);
    delete collection; // the sanitizer's leak check sees the child freed

    // A child list that is the shared empty list is never deleted with the object.
    auto* holder = new CKesmoObject;
    // SetChildList does not free the list it replaces, so the old one is kept here and deleted by
    // the test.
    CObList* own = holder->GetChildList();
    holder->SetChildList(SharedEmptyList());
    delete own;
    delete holder;
    // Reading the list after the holder is gone shows that it outlived it.
    EXPECT_TRUE(SharedEmptyList()->IsEmpty());
}

TEST(KesmoObjectClasses, CreatedByName)
{
    // The class is looked up by its name at run time and comes back as a CObject, which the caller
    // owns.
    std::unique_ptr<CObject> object(CRuntimeClass::CreateObject("CKesmoObject"));
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CKesmoObject)));
}

}  // namespace kesmo_object_test
