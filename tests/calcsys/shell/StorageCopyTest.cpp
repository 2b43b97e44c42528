// Storage copy and folder choice: the folder-choice popup on the rig, marked
// files and folders copied into main memory with their import questions, a
// copy to the SD card, break during a copy, and a source cut short.
#include "calcsys/shell/StorageCopy.h"

#include "StorageShellFixture.h"

#include "calcsys/memory/McsArena.h"
#include "calcsys/memory/McsFile.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FileListView.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/StoragePopups.h"
#include "tests/support/ScriptedUserInterface.h"

#include <unistd.h>

namespace storage_copy_test {

namespace {
using namespace storagetest;

const Path kFlsDevice = P16("fls0");

// A main-memory file of one "@X" group holding item `item` of folder USERF.
std::vector<std::uint8_t> MemoryFile(const std::string& item, const std::string& data)
{
    // The body is a 20-byte group head, a 24-byte item head and the data, so 8 bytes of data give
    // a body of 52 and a file of 84. Byte 20 of the item head takes the data size in one byte,
    // which holds for data under 256 bytes.
    std::vector<std::uint8_t> body(20, 0);
    body[0] = '@';
    body[1] = 'X';
    body[19] = 1;
    std::vector<std::uint8_t> header(24, 0);
    std::memcpy(header.data(), "USERF", 5);
    // The item name starts at byte 8 and byte 16 is set next, so a name may have at most 8
    // characters.
    std::memcpy(header.data() + 8, item.data(), item.size());
    header[16] = 0xFE;
    header[20] = std::uint8_t(data.size());
    body.insert(body.end(), header.begin(), header.end());
    body.insert(body.end(), data.begin(), data.end());
    StorageFileHeader head{};
    McsFileHeaderMake(1, &head, std::uint32_t(32 + body.size()));
    std::vector<std::uint8_t> file(reinterpret_cast<const std::uint8_t*>(&head),
                                   reinterpret_cast<const std::uint8_t*>(&head) + 32);
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

std::string Item(const char* name)
{
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    if (McsLookupItem("USERF", name, nullptr, nullptr, &data, &size) != MCS_CORE_OK)
        return "<none>";
    return std::string(reinterpret_cast<const char*>(data), size);
}

class StorageCopyTest : public StorageShellTest {
protected:
    int Choose(const KeyScript& keys, std::string* path)
    {
        // The seed "x" shows whether the popup wrote a path: after a cancel the caller still reads
        // "x".
        std::uint16_t out[kFilePathChars] = {'x', 0};
        const ShellRig::Run run = rig.RunScreen([&] { return ChooseFolder(kFlsDevice.data(), out); }, keys);
        EXPECT_TRUE(run.returned);
        *path = Text(out);
        return run.value;
    }

    // Marks by name in the list as last filled, so Fill must run first. A name that is not listed
    // marks nothing, and earlier marks stay set.
    void Mark(const std::string& name)
    {
        for (int k = 0; k < list.count; ++k)
            if (EntryName(list, k) == name)
                PackedIndexSet(&list.entries[k].index, PACKED_MARKED, 1);
    }

    ShellRig::Run CopyWith(const KeyScript& keys)
    {
        return rig.RunScreen([this] { return CopyMarked(&list); }, keys);
    }
};

TEST_F(StorageCopyTest, FolderChoiceListsRootThenSortedFoldersAndWraps)
{
    for (const char* folder : {"ZED", "ALPHA", "MID", "BETA"})
        MakeFolder(folder);
    WriteFile("FILE.g1m", "f");
    std::uint16_t out[kFilePathChars] = {};
    rig.RunScreen([&] { return ChooseFolder(kFlsDevice.data(), out); }, KeyScript());
    // Columns 2 and 20 hold the popup's frame.
    EXPECT_EQ(ReadTextLine(2), " ?« ROOT            »?");
    EXPECT_EQ(ReadTextLine(3), " ? ALPHA           ?");
    EXPECT_EQ(ReadTextLine(5), " ? MID            {E693}?");

    std::string path;
    EXPECT_EQ(Choose(KeyScript().Press("EXE"), &path), CHOOSE_FOLDER_ROOT);
    EXPECT_EQ(path, "\\\\fls0\\");
    EXPECT_EQ(Choose(KeyScript().Keys("DOWN DOWN EXE"), &path), CHOOSE_FOLDER_FOLDER);
    EXPECT_EQ(path, "\\\\fls0\\BETA\\");
    // Up from ROOT: the last folder alone on the top line.
    rig.RunScreen([&] { return ChooseFolder(kFlsDevice.data(), out); }, KeyScript().Press("UP"));
    EXPECT_EQ(ReadTextLine(2), " ?« ZED            {E692}»?");
    EXPECT_EQ(ReadTextLine(3), " ?                 ?");
    EXPECT_EQ(Choose(KeyScript().Keys("UP EXE"), &path), CHOOSE_FOLDER_FOLDER);
    EXPECT_EQ(path, "\\\\fls0\\ZED\\");
    EXPECT_EQ(Choose(KeyScript().Keys("UP DOWN EXE"), &path), CHOOSE_FOLDER_ROOT);
    // Four folders and ROOT make five entries, so five steps down come round to ROOT. FILE.g1m is
    // not among them.
    EXPECT_EQ(Choose(KeyScript().Keys("DOWN DOWN DOWN DOWN DOWN EXE"), &path), CHOOSE_FOLDER_ROOT);
    EXPECT_EQ(Choose(KeyScript().Keys("DOWN EXIT"), &path), CHOOSE_FOLDER_CANCEL);
    EXPECT_EQ(path, "x");
}

TEST_F(StorageCopyTest, FolderChoiceOffersTheFirst99FoldersFound)
{
    // Made from F099 down: F000, which would sort first, is the 100th found.
    for (int n = 99; n >= 0; --n) {
        char name[8];
        std::snprintf(name, sizeof name, "F%03d", n);
        MakeFolder(name);
    }
    std::string path;
    // The cut to 99 comes before the sort: F099 to F001 are kept in the order found, then sorted,
    // which puts F001 right under ROOT and F099 last.
    EXPECT_EQ(Choose(KeyScript().Keys("DOWN EXE"), &path), CHOOSE_FOLDER_FOLDER);
    EXPECT_EQ(path, "\\\\fls0\\F001\\");
    EXPECT_EQ(Choose(KeyScript().Keys("UP EXE"), &path), CHOOSE_FOLDER_FOLDER);
    EXPECT_EQ(path, "\\\\fls0\\F099\\");
}

TEST_F(StorageCopyTest, HostDrivesAndOtherNames)
{
    std::uint16_t out[4] = {'x', 0};
    // A drive path gives ROOT and leaves out at its seed, whereas ROOT picked in the popup writes
    // the device path.
    EXPECT_EQ(ChooseFolder(P16("c:\\").data(), out), CHOOSE_FOLDER_ROOT);
    EXPECT_EQ(out[0], 'x');
    EXPECT_EQ(ChooseFolder(P16("abc0").data(), out), CHOOSE_FOLDER_CANCEL);
    EXPECT_EQ(ChooseFolder(P16("/tmp").data(), out), CHOOSE_FOLDER_CANCEL);
}

TEST_F(StorageCopyTest, MarkedFolderIsImportedFileByFile)
{
    MakeFolder("F");
    WriteFile("F\\ONE.g1m", MemoryFile("A", "aaaaaaaa"));
    WriteFile("F\\TWO.g1m", MemoryFile("B", "bbbbbbbb"));
    WriteFile("OTHER.g1m", MemoryFile("C", "cccccccc"));
    Fill();
    Mark("F");
    // The target question passes over 3 and takes 1 for main memory.
    const ShellRig::Run run = CopyWith(KeyScript().Keys("3 1"));
    EXPECT_FALSE(run.returned); // "Complete!" waits for EXIT
    EXPECT_EQ(ReadTextLine(3), " ?    Complete!    ?");
    EXPECT_EQ(Item("A"), "aaaaaaaa");
    EXPECT_EQ(Item("B"), "bbbbbbbb");
    EXPECT_EQ(Item("C"), "<none>");
}

TEST_F(StorageCopyTest, NothingMarkedOrCancelledCopiesNothing)
{
    WriteFile("ONE.g1m", MemoryFile("A", "aaaaaaaa"));
    Fill();
    // Without a mark the copy returns 0 before asking for a target; no key is given here.
    EXPECT_EQ(CopyWith(KeyScript()).value, 0);
    Mark("ONE.g1m");
    EXPECT_EQ(CopyWith(KeyScript().Press("EXIT")).value, 0);
    EXPECT_EQ(Item("A"), "<none>");
    // A main-memory list is refused with -5, again without a key, though the mark on ONE.g1m is
    // still set.
    list.device = FILE_LIST_MAIN;
    EXPECT_EQ(CopyWith(KeyScript()).value, -5);
}

TEST_F(StorageCopyTest, CopyToTheCardEndsInCardErrorAndWritesNoHostFile)
{
    unlink("/tmp/f7cp.g1");
    WriteFile("A.g1m", "abc");
    ASSERT_EQ(CraftedFile(9, {'/', 't', 'm', 'p', '/', 'f', '7', 'c', 'p', '.', 'g', '1'}), 0);
    Fill();
    ASSERT_EQ(list.count, 2);
    FileListMarkAll(&list);
    ErrorBoxResetRecord();
    // The host-looking name sorts first: its copy ends the whole copy.
    EXPECT_EQ(CopyWith(KeyScript().Keys("2 EXIT")).value, -5);
    EXPECT_EQ(ErrorBoxLastError(), 37);
    EXPECT_NE(access("/tmp/f7cp.g1", F_OK), 0);
    // With the first mark gone only A.g1m is copied, and an ordinary name meets the same card
    // error.
    PackedIndexSet(&list.entries[0].index, PACKED_MARKED, 0);
    EXPECT_EQ(CopyWith(KeyScript().Keys("2 EXIT")).value, -5);
    EXPECT_EQ(ErrorBoxLastError(), 37);
    EXPECT_NE(access("A.g1m", F_OK), 0);
    EXPECT_EQ(ReadFile("A.g1m"), "abc");
}

// Answers the import's questions with Yes and presses break meanwhile.
class BreakingUi : public ScriptedUserInterface {
public:
    int OverwriteQuestion(const CString& text, bool allowAll) override
    {
        // The key is posted before the answer is given, so the break is already waiting when the
        // import goes on with this file.
        PostKeyEvent(1, 1, 0, 0); // AC/break
        return ScriptedUserInterface::OverwriteQuestion(text, allowAll);
    }
};

// The break comes during TWO, which is still finished; THREE is not begun. The files go in the
// order they were written: by name THREE would come before TWO, and C would be there.
TEST_F(StorageCopyTest, BreakKeepsTheFilesCopiedBefore)
{
    MakeFolder("F");
    WriteFile("F\\ONE.g1m", MemoryFile("A", "aaaaaaaa"));
    WriteFile("F\\TWO.g1m", MemoryFile("B", "bbbbbbbb"));
    WriteFile("F\\THREE.g1m", MemoryFile("C", "cccccccc"));
    const std::string old = "oldoldol";
    McsCreateDir("USERF", nullptr);
    // Only B exists beforehand, so TWO is the one file that brings up the overwrite question and
    // with it the break.
    ASSERT_EQ(McsWriteItem("USERF", "B", 0xFE, 8, old.data()), MCS_CORE_OK);
    Fill();
    Mark("F");
    BreakingUi ui;
    ui.ExpectOverwrite(OverwriteYes);
    SetUserInterface(&ui);
    ErrorBoxResetRecord();
    const ShellRig::Run run = CopyWith(KeyScript().Keys("1 EXIT"));
    // ui is local, so the shared one must be back in place before this test returns.
    SetUserInterface(&TestUi());
    ui.VerifyAndClear();
    // A break ends with result 0, not with an error code; what tells it from a finished copy is
    // box 1.
    EXPECT_EQ(run.value, 0);
    EXPECT_EQ(ErrorBoxLastError(), 1);
    EXPECT_EQ(Item("A"), "aaaaaaaa");
    EXPECT_EQ(Item("B"), "bbbbbbbb");
    EXPECT_EQ(Item("C"), "<none>");
}

TEST_F(StorageCopyTest, SourceCutShortFailsTheCopyAndLeavesNoTarget)
{
    MakeFolder("T");
    WriteFile("S.g1m", std::string(600, 's'));
    FsEntryInfo info{};
    // The address gives the offset of the data in the image. The cut that follows leaves 100 of
    // the 600 bytes, so the first part can be read and the rest cannot.
    ASSERT_EQ(FileGetInfo(Fls("S.g1m").data(), &info), 0);
    // The image ends inside the source's data.
    ASSERT_EQ(ftruncate(image.Descriptor(), off_t(info.address) + 100), 0);
    const Path target = Fls("T\\");
    const Path source = Fls("S.g1m");
    const int code = StorageFileCopy(target.data(), source.data());
    EXPECT_LT(code, 0);
    EXPECT_FALSE(Exists("T\\S.g1m"));
    const ShellRig::Run run =
        rig.RunScreen([&] { return CopyResultMessage(code, source.data(), target.data(), COPY_TARGET_STORAGE); },
                      KeyScript().Press("EXIT"));
    EXPECT_EQ(run.value, code); // neither again, skip nor a quiet end: the copy ends
}

} // namespace

namespace {

// Any answer beyond the three the question offers stops the import.
constexpr int kStopAnswer = 3;

TEST_F(StorageCopyTest, ImportQuestionsReplaceEndOrBreakTheCopy)
{
    WriteFile("ONE.g1m", MemoryFile("A", "newnewne"));
    WriteFile("TWO.g1m", MemoryFile("B", "bbbbbbbb"));
    struct Case {
        int answer;
        int result;
        int box;
        const char* a;
    } cases[] = {{OverwriteYes, 0, 0, "newnewne"}, {OverwriteNo, -13, 0, "oldoldol"}, {kStopAnswer, 0, 1, "oldoldol"}};
    for (const Case& c : cases) {
        // Starts main memory afresh for each case, since the yes case leaves B behind and the
        // later ones expect it missing.
        McsInitialize();
        McsCreateDir("USERF", nullptr);
        ASSERT_EQ(McsWriteItem("USERF", "A", 0xFE, 8, "oldoldol"), MCS_CORE_OK);
        Fill();
        FileListMarkAll(&list);
        // One answer is enough for each case: only A exists, so TWO brings no question even after
        // a yes.
        TestUi().ExpectOverwrite(c.answer);
        ErrorBoxResetRecord();
        const ShellRig::Run run = CopyWith(KeyScript().Keys("1 EXIT"));
        EXPECT_EQ(run.value, c.result) << c.answer;
        EXPECT_EQ(ErrorBoxLastError(), c.box) << c.answer;
        EXPECT_EQ(Item("A"), c.a) << c.answer;
        // Only a yes goes on to the second file.
        EXPECT_EQ(Item("B"), c.answer == OverwriteYes ? "bbbbbbbb" : "<none>") << c.answer;
        TestUi().VerifyAndClear();
    }
}

} // namespace

}  // namespace storage_copy_test
