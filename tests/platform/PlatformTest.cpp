/*
 * Exercises the platform layer through its public calls: objects created by class name,
 * collections, byte strings, memory and disk files, byte order, paths, ini files and byte blocks.
 * Tests that write to disk work in their own ScratchFolder. Two things are shared across the
 * process: the runtime class registrations made by the macros below, and the KES_TEMP_DIR
 * environment variable, which one test changes and sets again before it ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ByteBlock.h"
#include "platform/CFile.h"
#include "platform/CObject.h"
#include "platform/CString.h"
#include "platform/Collections.h"
#include "platform/Endian.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "tests/support/ScratchFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform_test {

namespace {
// Sides starts at 3 here and becomes 4 in CTestSquare, so the value tells whether the derived
// constructor ran. The two-level hierarchy lets IsKindOf be checked both up and down.
class CTestShape : public CObject {
    DECLARE_DYNCREATE(CTestShape)
public:
    int sides = 3;
};
class CTestSquare : public CTestShape {
    DECLARE_DYNCREATE(CTestSquare)
public:
    CTestSquare() { sides = 4; }
};
IMPLEMENT_DYNCREATE(CTestShape, CObject)
IMPLEMENT_DYNCREATE(CTestSquare, CTestShape)
} // namespace

TEST(RuntimeClass, CreatesRegisteredClassesByName)
{
    // The caller owns the created object, hence the unique_ptr. It comes back as a CObject, so the
    // tests cast it down to read sides.
    std::unique_ptr<CObject> made(CRuntimeClass::CreateObject("CTestSquare"));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CTestSquare)));
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CTestShape)));
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_STREQ(made->GetRuntimeClass()->m_lpszClassName, "CTestSquare");
    EXPECT_EQ(static_cast<CTestShape*>(made.get())->sides, 4);

    std::unique_ptr<CObject> shape(CRuntimeClass::CreateObject("CTestShape"));
    ASSERT_NE(shape, nullptr);
    EXPECT_FALSE(shape->IsKindOf(RUNTIME_CLASS(CTestSquare)));

    // An unregistered name and a null name both give null rather than an exception.
    EXPECT_EQ(CRuntimeClass::CreateObject("CNoSuchClass"), nullptr);
    EXPECT_EQ(CRuntimeClass::CreateObject(nullptr), nullptr);
    // A class known by name but not creatable gives null.
    EXPECT_EQ(CRuntimeClass::CreateObject("CObList"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("CObList"), RUNTIME_CLASS(CObList));
}

TEST(ObList, RemovingWhileWalkingKeepsTheRest)
{
    CObList list;
    // The list holds plain pointers and the objects belong to this vector. Removing a node leaves
    // its object alive, which is why removed shapes can be inserted again further down.
    std::vector<std::unique_ptr<CTestShape>> owned;
    for (int i = 0; i < 6; ++i) {
        owned.push_back(std::make_unique<CTestShape>());
        owned.back()->sides = i;
        list.AddTail(owned.back().get());
    }
    // Remove the even ones while walking: take the next position first.
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        // GetNext returns the element at pos and moves pos on, so the old position has to be kept
        // for RemoveAt. Once current is removed, only pos may still be used.
        POSITION current = pos;
        auto shape = static_cast<CTestShape*>(list.GetNext(pos));
        if (shape->sides % 2 == 0)
            list.RemoveAt(current);
    }
    std::vector<int> left;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        left.push_back(static_cast<CTestShape*>(list.GetNext(pos))->sides);
    EXPECT_EQ(left, (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(list.GetCount(), 3);

    // Insertion around positions, and walking backwards.
    POSITION middle = list.FindIndex(1);
    // The list is 1, 3, 5 and middle stands at 3. The three insertions give 1, 0, 3, 2, 5, 4;
    // middle stays valid throughout because inserting does not move existing nodes.
    list.InsertBefore(middle, owned[0].get());
    list.InsertAfter(middle, owned[2].get());
    list.InsertAfter(nullptr, owned[4].get()); // null: after the last
    std::vector<int> backwards;
    for (POSITION pos = list.GetTailPosition(); pos;)
        backwards.push_back(static_cast<CTestShape*>(list.GetPrev(pos))->sides);
    EXPECT_EQ(backwards, (std::vector<int>{4, 5, 2, 3, 0, 1}));
    EXPECT_EQ(list.Find(owned[2].get()), list.FindIndex(3));
    // Six elements have indexes 0 to 5, so index 6 gives a null position.
    EXPECT_EQ(list.FindIndex(6), nullptr);
    EXPECT_EQ(list.RemoveHead(), owned[1].get());
    EXPECT_EQ(list.RemoveTail(), owned[4].get());
    EXPECT_EQ(list.GetCount(), 4);
}

TEST(PtrArray, InsertRemoveAndBounds)
{
    CUIntArray a;
    for (unsigned i = 0; i < 5; ++i)
        a.Add(i);
    // The second argument is a count, not an end index: 0, 1, 2, 3, 4 loses 1 and 2 and becomes 0,
    // 3, 4. Inserting 9 in front then gives 9, 0, 3, 4.
    a.RemoveAt(1, 2);
    a.InsertAt(0, 9);
    EXPECT_EQ(a.GetSize(), 4);
    EXPECT_EQ(a[0], 9u);
    EXPECT_EQ(a[1], 0u);
    EXPECT_EQ(a[3], 4u);
    a.RemoveAt(3, 10); // past the end: only what is there
    EXPECT_EQ(a.GetSize(), 3);
    EXPECT_THROW(a.GetAt(3), std::out_of_range);
}

TEST(CStringBytes, KeepsEmbeddedNulBytes)
{
    const char bytes[] = {'A', 0, 'B', char(0xFF), 0};
    // The explicit length is what lets the string carry zero bytes; no operation below may stop at
    // the first one.
    CString s(bytes, 5);
    EXPECT_EQ(s.GetLength(), 5);
    EXPECT_EQ(s[1], '\0');
    EXPECT_EQ(s[3], char(0xFF));
    CString t = s + "x";
    EXPECT_EQ(t.GetLength(), 6);
    EXPECT_EQ(t.Mid(2, 2), CString("B\xFF"));
    EXPECT_EQ(t.Find('B'), 2);
    EXPECT_EQ(t.Find('B', 3), -1);
    // Both strings start with 'A' and a zero byte, and only the third byte differs. A comparison
    // that ended at the zero would call them equal.
    EXPECT_NE(CString(bytes, 3), CString(bytes, 2));
    EXPECT_EQ(CString("abc").CompareNoCase("ABC"), 0);
    // A string that is a prefix of the other, ignoring case, sorts before it.
    EXPECT_LT(CString("ab").CompareNoCase("ABC"), 0);
}

TEST(CStringBytes, FormatIsExactAndUnbounded)
{
    CString s;
    std::string longText(5000, 'x');
    s.Format("[%s]%d", longText.c_str(), 42);
    // Two brackets, 5000 letters and two digits make 5004, so the result must not be cut to a
    // fixed buffer.
    EXPECT_EQ(s.GetLength(), 5004);
    EXPECT_EQ(s.Right(3), CString("]42"));
    s.AppendFormat("%02X", 0xA);
    EXPECT_EQ(s.Right(2), CString("0A"));
}

TEST(MemFile, GrowsByStepAndReadsBack)
{
    // The growth step is 16 bytes, so the writes of 40 and 60 bytes each need several steps at
    // once, and the second must keep what the first stored.
    CMemFile file(16);
    std::vector<std::uint8_t> data(100);
    for (int i = 0; i < 100; ++i)
        data[i] = std::uint8_t(i);
    file.Write(data.data(), 40);
    file.Write(data.data() + 40, 60);
    EXPECT_EQ(file.GetLength(), 100u);
    file.SeekToBegin();
    std::vector<std::uint8_t> back(120);
    // A read past the end is shortened to the 100 bytes present; the next one returns 0 without
    // throwing.
    EXPECT_EQ(file.Read(back.data(), 120), 100u);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), back.begin()));
    EXPECT_EQ(file.Read(back.data(), 1), 0u);

    // An attached buffer without a growth step is the file; it cannot grow.
    std::uint8_t fixed[4] = {1, 2, 3, 4};
    CMemFile attached(fixed, 4, 0);
    EXPECT_EQ(attached.GetLength(), 4u);
    attached.Seek(2, CFile::begin);
    std::uint8_t two[2] = {9, 9};
    attached.Write(two, 2);
    EXPECT_EQ(fixed[3], 9);
    // The position is now 4, the end of the attached buffer, so even one byte more would need
    // growth.
    EXPECT_THROW(attached.Write(two, 1), CFileException);

    // Detach hands the buffer over.
    CMemFile grown(8);
    grown.Write("abc", 3);
    // After Detach the caller owns the memory and releases it with free, not delete. The file is
    // left empty.
    std::uint8_t* taken = grown.Detach();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(std::memcmp(taken, "abc", 3), 0);
    std::free(taken);
    EXPECT_EQ(grown.GetLength(), 0u);
}

TEST(DiskFile, OpenFailureFillsTheException)
{
    ScratchFolder folder;
    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(folder.File("missing"), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_FALSE(file.Open(folder.Path(), CFile::modeRead, &error)); // a folder is no file
    ASSERT_TRUE(file.Open(folder.File("f"), CFile::modeCreate | CFile::modeReadWrite, &error));
    file.Write("hello", 5);
    EXPECT_EQ(file.GetLength(), 5u);
    file.Close();
    // Reading a closed file throws even when zero bytes are asked for.
    EXPECT_THROW(file.Read(nullptr, 0), CFileException);
}

// Opening a pipe normally blocks until the other end is opened. Here each open must return at once
// with ENXIO, whichever access mode is asked for, and character devices are refused the same way.
TEST(DiskFile, OnlyRegularFilesOpenAndNothingWaitsForAPeer)
{
    ScratchFolder folder;
    const CString fifo = folder.File("pipe");
    struct Case {
        const char* path;
        unsigned flags;
    };
    const Case cases[] = {
        {fifo, CFile::modeRead},
        {fifo, CFile::modeRead | CFile::shareDenyWrite},
        {fifo, CFile::modeWrite},
        {fifo, CFile::modeReadWrite},
        {fifo, CFile::modeCreate | CFile::modeReadWrite},
        {"/dev/null", CFile::modeRead},
        {"/dev/null", CFile::modeCreate | CFile::modeWrite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " flags " + std::to_string(c.flags));
        CFile file;
        CFileException error;
        // Starts as true so that the check for false below passes only if Open really ran and
        // refused.
        bool opened = true;
        EXPECT_TRUE(ReturnsWithoutFifoPeer(fifo, [&] { opened = file.Open(c.path, c.flags, &error); }));
        EXPECT_FALSE(opened);
        EXPECT_FALSE(file.IsOpen());
        EXPECT_EQ(error.m_lOsError, ENXIO);
        EXPECT_STREQ(error.m_strFileName, c.path);
    }
    // A regular file opens as before, and blocking as usual.
    ASSERT_TRUE(WriteWholeFile(folder.File("f"), "abc", 3));
    CFile file;
    ASSERT_TRUE(file.Open(folder.File("f"), CFile::modeRead));
    // The opened descriptor must not carry O_NONBLOCK, whatever Open needs to avoid waiting on a
    // pipe.
    EXPECT_EQ(::fcntl(file.m_hFile, F_GETFL) & O_NONBLOCK, 0);
    char bytes[4] = {};
    EXPECT_EQ(file.Read(bytes, 4), 3u);
}

TEST(ByteOrder, LoadsAndStores)
{
    std::uint8_t b[4];
    StoreBE32(b, 0x12345678);
    EXPECT_EQ(b[0], 0x12);
    // Memory holds 12 34 56 78, so reading it lowest byte first gives 0x78563412. The 16-bit case
    // goes the other way: CD AB in memory, read highest byte first.
    EXPECT_EQ(LoadLE32(b), 0x78563412u);
    StoreLE16(b, 0xABCD);
    EXPECT_EQ(LoadBE16(b), 0xCDABu);
}

TEST(Folders, PrivateTempFolderRefusesOthersLinks)
{
    // Copied into a string because a later setenv may invalidate the pointer that getenv returned.
    const std::string before = std::getenv("KES_TEMP_DIR") ? std::getenv("KES_TEMP_DIR") : "";
    ScratchFolder folder;
    ::setenv("KES_TEMP_DIR", folder.Path().GetString(), 1);
    CString priv = GetPrivateTempFolder();
    ASSERT_FALSE(priv.IsEmpty());
    struct stat st {};
    ASSERT_EQ(::stat(priv, &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A symbolic link planted in place of the folder is refused.
    ScratchFolder other;
    ::setenv("KES_TEMP_DIR", other.Path().GetString(), 1);
    CString planted;
    planted.Format("%skesmo-%u", other.Path().GetString(), unsigned(::getuid()));
    // The link leads to a real folder of the same user, so following it would succeed; the refusal
    // has to come from noticing the link itself.
    ASSERT_EQ(::symlink(folder.Path().GetString(), planted.GetString()), 0);
    EXPECT_TRUE(GetPrivateTempFolder().IsEmpty());
    // The name is only computed, so it is still given where the folder itself is refused.
    EXPECT_EQ(GetPrivateTempFolderName(), CString(planted + "/"));
    // The scratch folders of the whole run are kept for the tests after this one.
    ::setenv("KES_TEMP_DIR", before.c_str(), 1);
}

TEST(Folders, AbsolutePathFoldsDotsAgainstTheWorkingFolder)
{
    char here[4096] = {};
    ASSERT_NE(::getcwd(here, sizeof here), nullptr);
    const std::string cwd = here;
    struct Case {
        const char* path;
        std::string absolute;
    };
    const Case cases[] = {
        {"/a/b/../c", "/a/c"},
        {"/a/./b//c", "/a/b/c"},
        {"/", "/"},
        {"x/../y.g3m", cwd + "/y.g3m"},
        {"./z", cwd + "/z"},
    };
    // The test creates none of these paths, so folding must work on the text alone: "x/../y.g3m"
    // drops x although no such folder was made.
    for (const Case& c : cases)
        EXPECT_EQ(std::string(AbsolutePath(c.path).GetString()), c.absolute) << c.path;
}

TEST(Folders, CurrentUserIdIsTheProcesssUser)
{
    EXPECT_EQ(CurrentUserId(), unsigned(::getuid()));
    CString name;
    name.Format("%skesmo-%u/", GetTempFolder().GetString(), CurrentUserId());
    EXPECT_EQ(GetPrivateTempFolderName(), name);
}

TEST(ProfileFile, WritesReadsAndRemovesKeys)
{
    ScratchFolder folder;
    CString ini = folder.File("a.ini");
    // The ini file does not exist yet, so the given default comes back.
    EXPECT_EQ(ReadProfileString(ini, "Option", "Font", "-16"), CString("-16"));
    ASSERT_TRUE(WriteProfileString(ini, "Option", "Font", "-12"));
    ASSERT_TRUE(WriteProfileString(ini, "View", "ToolBar", "1"));
    ASSERT_TRUE(WriteProfileString(ini, "Option", "Debug", "0"));
    // Section and key match without regard to case, so this replaces -12 instead of adding a
    // second entry.
    ASSERT_TRUE(WriteProfileString(ini, "option", "font", "-14"));
    EXPECT_EQ(ReadProfileString(ini, "Option", "Font", ""), CString("-14"));
    EXPECT_EQ(ReadProfileInt(ini, "View", "ToolBar", 0), 1);
    // The default of 5 differs from the stored 0, which shows that a stored zero is not taken for
    // a missing key.
    EXPECT_EQ(ReadProfileInt(ini, "Option", "Debug", 5), 0);
    // A null value removes the key.
    ASSERT_TRUE(WriteProfileString(ini, "Option", "Font", nullptr));
    EXPECT_EQ(ReadProfileString(ini, "Option", "Font", "gone"), CString("gone"));
    // Debug was written after the View section existed, yet it stands under the first Option
    // header, and no trace of Font or of the lower-case spelling remains.
    EXPECT_EQ(ReadWholeFile(ini), "[Option]\nDebug=0\n[View]\nToolBar=1\n");
}

TEST(ByteBlocks, AreZeroedAndSized)
{
    auto block = CByteBlock::Alloc(10);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->size(), 10u);
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_EQ(block->data()[i], 0);
    auto empty = CByteBlock::Alloc(0);
    // A block of zero bytes is still a block, so callers can tell an empty one from a null result.
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->size(), 0u);
}

}  // namespace platform_test
