#include <gtest/gtest.h>

#include "data/KesObjList.h"
#include "data/ObjectFiling.h"
#include "tests/data/TestObjects.h"

namespace object_filing_test {

namespace {
// Counts the objects of its class alive, so a test sees that nothing is left behind.
int alive = 0;

class CCountedObject : public CTestNamedObject {
public:
    CCountedObject() { ++alive; }
    ~CCountedObject() override { --alive; }
    CKesmoObject* ConstructListObject() override { return m_noListObject ? nullptr : this; }
    CKesmoObject* MergeObject(CKesmoObject* source, int deleteSource) override
    {
        return m_refuseMerge ? nullptr : CTestNamedObject::MergeObject(source, deleteSource);
    }
    bool m_noListObject = false;
    bool m_refuseMerge = false;
};
} // namespace

TEST(ObjectFiling, ObjectIsFiledOrDeletedNeverLeftBehind)
{
    CObList list;
    auto* first = new CCountedObject;
    ASSERT_EQ(FileReadObject(&list, first), 1);
    EXPECT_EQ(list.GetCount(), 1);

    // The list cannot take the next object of the class: it is deleted, the list stays as it was.
    first->m_refuseMerge = true;
    ASSERT_EQ(FileReadObject(&list, new CCountedObject), 0);
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(alive, 1);

    // No list object could be made: the object is deleted.
    auto* orphan = new CCountedObject;
    orphan->m_noListObject = true;
    ASSERT_EQ(FileReadObject(&list, orphan), 0);
    EXPECT_EQ(alive, 1);

    // A merge that works leaves one object holding both items.
    first->m_refuseMerge = false;
    AddNamed(first, "A", {"1"});
    auto* second = new CCountedObject;
    AddNamed(second, "B", {"2"});
    ASSERT_EQ(FileReadObject(&list, second), 1);
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(Describe(first), "A:1|B:2");
    ResetKesObjList(&list);
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(FileReadObject(nullptr, nullptr), 0);
}

}  // namespace object_filing_test
