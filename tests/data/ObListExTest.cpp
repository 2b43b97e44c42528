/*
 * Checks the state a CObListEx carries beyond its elements: two overwrite flags, the name of the
 * file it mirrors, and the flash images made for clip and drop. The cases share no list, since
 * each builds its own. Ownership is covered from both sides, plain deletion against
 * DestroyKesObjList. The image case also depends on the process-wide KES_TEMP_DIR variable, so it
 * changes that before calling the list.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "data/KesObjList.h"
#include "data/KesmoObject.h"
#include "data/ObListEx.h"
#include "common/Messages.h"
#include "tests/data/TestObjects.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUserInterface.h"

namespace ob_list_ex_test {

TEST(ObListExState, NewListAsksAndMirrorsNoFile)
{
    CObListEx list;
    EXPECT_EQ(list.IsMcsOverWrite(), 1);
    EXPECT_EQ(list.IsFlsOverWrite(), 1);
    EXPECT_STREQ(list.GetMcsFileName(), "");
    EXPECT_EQ(list.UpDateFile(), 1); // nothing to write

    // Both flags are cleared first, so that resetting one shows the other staying at 0.
    list.SetMcsOverWrite(0);
    list.SetFlsOverWrite(0);
    EXPECT_EQ(list.IsMcsOverWrite(), 0);
    list.InitMcsOverWrite();
    EXPECT_EQ(list.IsMcsOverWrite(), 1);
    EXPECT_EQ(list.IsFlsOverWrite(), 0);
    list.InitFlsOverWrite();
    EXPECT_EQ(list.IsFlsOverWrite(), 1);
}

TEST(ObListExState, FileName)
{
    CObListEx list;
    // The longer name goes in first, giving the shorter one something to overwrite.
    EXPECT_EQ(list.SetMcsFileName("/home/user/KESMO/ZQ-731/longer-name.g1r"), 1);
    EXPECT_EQ(list.SetMcsFileName("/tmp/a.g1r"), 1);
    EXPECT_STREQ(list.GetMcsFileName(), "/tmp/a.g1r");
    // No trace of the longer name behind the terminator.
    const char* buffer = list.GetMcsFileName();
    // "/tmp/a.g1r" has 10 characters, so index 10 is its terminator and the loop runs on to the
    // end of the buffer.
    for (std::size_t i = 10; i < CObListEx::kFileNameSize; ++i)
        ASSERT_EQ(buffer[i], '\0') << i;

    // With kFileNameSize characters there is no room for the terminator; the refusal also drops
    // the previous name.
    const std::string tooLong(CObListEx::kFileNameSize, 'x');
    EXPECT_EQ(list.SetMcsFileName(tooLong.c_str()), 0);
    EXPECT_STREQ(list.GetMcsFileName(), "");
    const std::string longest(CObListEx::kFileNameSize - 1, 'y');
    EXPECT_EQ(list.SetMcsFileName(longest.c_str()), 1);
    EXPECT_EQ(std::string(list.GetMcsFileName()), longest);
    // Null counts as a successful clear and returns 1, unlike the overlong name, which clears but
    // returns 0.
    EXPECT_EQ(list.SetMcsFileName(nullptr), 1);
    EXPECT_STREQ(list.GetMcsFileName(), "");

    // An empty list writes nothing to the file it mirrors.
    ScratchFolder folder;
    list.SetMcsFileName(folder.File("a.g1r").GetString());
    EXPECT_EQ(list.UpDateFile(), 1);
    EXPECT_TRUE(ReadWholeFile(folder.File("a.g1r").GetString()).empty());
}

TEST(ObListExOwnership, DeleteKeepsObjectsDestroyFreesThem)
{
    auto* list = new CObListEx;
    // The unique_ptr stays the owner; a list that freed its elements would cause a double delete
    // here.
    std::unique_ptr<CKesmoObject> survivor(MakeObject<CTestGen7Object>({{"A", {"a"}}}));
    list->AddTail(survivor.get());
    delete list;
    EXPECT_EQ(Describe(survivor.get()), "A:a");

    CObList* destroyed = new CObListEx;
    destroyed->AddTail(MakeObject<CTestGen7Object>({{"B", {"b"}}}));
    DestroyKesObjList(destroyed); // through the base pointer: the leak check sees everything freed
}

TEST(ObListExClass, CreatedByName)
{
    std::unique_ptr<CObject> object(CRuntimeClass::CreateObject("CObListEx"));
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CObListEx)));
    EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CObList)));
    EXPECT_EQ(static_cast<CObListEx*>(object.get())->IsMcsOverWrite(), 1);
}

TEST(ObListExImages, ClipAndDropImagesAreMadeInThePrivateTemporaryFolder)
{
    // Copied into a string because a later setenv may invalidate the pointer getenv returned.
    const std::string before = std::getenv("KES_TEMP_DIR") ? std::getenv("KES_TEMP_DIR") : "";
    ScratchFolder temp;
    ::setenv("KES_TEMP_DIR", temp.Path().GetString(), 1);
    CObListEx list;
    EXPECT_EQ(list.InitializeClip(), 1);
    const CString clip = GetTempClipFlashFileName();
    EXPECT_FALSE(ReadWholeFile(clip.GetString()).empty());
    // Released: a later operation opens it again.
    EXPECT_EQ(list.GetFlashObject()->ActiveFile(), 1);
    list.GetFlashObject()->QuitFile();
    EXPECT_EQ(list.InitializeDrop(), 1);
    EXPECT_FALSE(ReadWholeFile(GetTempDropFlashFileName().GetString()).empty());
    list.FinalizeDrop();

    // No private folder to be had: no image, and the list goes on without one.
    ::setenv("KES_TEMP_DIR", (temp.Path() + "missing/").GetString(), 1);
    // Cleared beforehand so that PCLINK_REPORTED can only come from the attempt below.
    ResetPcLinkError();
    TestUi().ExpectMessage();
    CObListEx refused;
    EXPECT_EQ(refused.InitializeClip(), 0);
    EXPECT_EQ(GetPcLinkError(), PCLINK_REPORTED);
    ::setenv("KES_TEMP_DIR", before.c_str(), 1);
}

}  // namespace ob_list_ex_test
