// The storage-image accessor on real image files: creating and opening
// images, writing files in and reading them out, listing, deleting,
// optimising; PC files in and out. And what it must never do: write a PC
// file outside the chosen folder for a name taken from an image, lose an
// entry when its replacement fails, or leave a half-optimised image behind.
#include "calcsys/memory/FlashAccHw517.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "calcsys/memory/StorageDevice.h"
#include "calcsys/memory/StorageVolume.h"
#include "common/Messages.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUserInterface.h"

namespace flash_acc_hw517_test {

namespace {

using Bytes = std::vector<std::uint8_t>;

// i * 131 alone repeats every 256 bytes; the i >> 8 term shifts each block so that swapped or
// misplaced blocks show up. With seed 1, byte 0 is 17 and byte 256 is 18. The seed tells old
// contents from new.
Bytes Pattern(std::size_t size, unsigned seed)
{
    Bytes data(size);
    for (std::size_t i = 0; i < size; ++i)
        data[i] = std::uint8_t((i * 131 + seed * 17 + (i >> 8)) & 0xFF);
    return data;
}

// The result only borrows the data, which must outlive it; the non-const reference keeps
// temporaries out. The name is copied unchecked and has to fit info.name.
tagFLASHFINDINFO Info(const char* name, Bytes& data)
{
    tagFLASHFINDINFO info{};
    std::strcpy(info.name, name);
    info.size = std::uint32_t(data.size());
    info.data = data.data();
    return info;
}

// Sets are ordered by name alone, while comparing two sets uses == and so checks kind and size as
// well. In the listings kind 1 is a file and kind 2 a folder, whose size is 0.
struct Entry {
    std::string name;
    std::uint32_t kind, size;
    bool operator<(const Entry& other) const { return name < other.name; }
    bool operator==(const Entry& other) const = default;
};

// The first call starts the search and the later ones continue it through the same state, so state
// must survive the whole loop. Any result other than 1 ends it, be it the end of the folder or a
// failure.
std::set<Entry> List(CFlashAccHw517& image, const char* folder)
{
    std::set<Entry> entries;
    tagFLASHFINDINFO info{};
    tagFLASHFINDMNG state{};
    for (int first = 1; image.FlashImport(folder, &info, &state, first) == 1; first = 0)
        entries.insert({info.name, info.kind, info.size});
    return entries;
}

// Keeps an unreadable file apart from an empty one. No test stores these seven bytes, so a failed
// read cannot match expected data.
const Bytes kMissing = {'m', 'i', 's', 's', 'i', 'n', 'g'};

// The file's data, or kMissing when it cannot be read.
Bytes Read(CFlashAccHw517& image, const char* folder, const char* name)
{
    // On success the accessor hands over a heap block that the caller must release with free,
    // hence the copy first. On failure nothing is freed.
    tagFLASHFINDINFO info{};
    std::strcpy(info.name, name);
    if (image.GetFlsDataIfo(&info, folder) != 1)
        return kMissing;
    Bytes data(info.data, info.data + info.size);
    std::free(info.data);
    return data;
}

// Reads the image as a plain host file, past the accessor, so that tests can compare it byte by
// byte.
Bytes FileBytes(const CString& path)
{
    const std::string text = ReadWholeFile(path.GetString());
    return Bytes(text.begin(), text.end());
}

// Gives each test a freshly created image in a folder of its own, with the link error state reset.
// Mode 2 of Initialize creates the image; the tests use mode 0 to open an existing one.
class FlashAccess : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetPcLinkError();
        ASSERT_EQ(image.Initialize(path.GetString(), 2), 1);
    }
    // Takes the data by value so that tests can pass constants and temporaries, while Info gets an
    // lvalue that lives through the call. lastIsNew is recorded on failure too and is -1 if the
    // call did not set it.
    int Export(const char* folder, const char* name, Bytes data)
    {
        tagFLASHFINDINFO info = Info(name, data);
        int isNew = -1;
        const int result = image.FlashExport(&info, folder, isNew);
        lastIsNew = isNew;
        return result;
    }

    // The order matters: path is built from scratch, and image is destroyed before the folder it
    // works in.
    ScratchFolder scratch;
    CString path = scratch.File("memory.g1s");
    CFlashAccHw517 image;
    int lastIsNew = -1;
};

TEST_F(FlashAccess, NewImageIsEmptyAndFormatted)
{
    struct stat st;
    ASSERT_EQ(stat(path.GetString(), &st), 0);
    // The file has its full 4 MB from the start, of which 1.5 MB (0x180000) is free for files.
    EXPECT_EQ(st.st_size, 0x400000);
    EXPECT_EQ(image.FlsImageFreeSize(), 0x180000);
    EXPECT_TRUE(List(image, "").empty());
    EXPECT_STREQ(CFlashAccHw517::GetFlashDeviceName(), "fls0");
}

TEST_F(FlashAccess, ExportedFilesAreListedAndReadBack)
{
    const Bytes small = Pattern(100, 1), large = Pattern(0x1A000, 2), addin = Pattern(0x3000, 3);
    ASSERT_EQ(Export("", "ABC.g1m", small), 1);
    EXPECT_EQ(lastIsNew, 1);
    ASSERT_EQ(Export("", "PROG.g1a", addin), 1);
    // Into a folder that does not exist yet; large enough to span data sectors.
    ASSERT_EQ(Export("SAVES", "BIG.txt", large), 1);
    EXPECT_EQ(lastIsNew, 1);

    // Exporting into SAVES created the folder as well, so it is listed in the root beside the two
    // files.
    EXPECT_EQ(List(image, ""), (std::set<Entry>{{"ABC.g1m", 1, 100}, {"PROG.g1a", 1, 0x3000}, {"SAVES", 2, 0}}));
    EXPECT_EQ(List(image, "SAVES"), (std::set<Entry>{{"BIG.txt", 1, 0x1A000}}));
    EXPECT_EQ(Read(image, "", "ABC.g1m"), small);
    EXPECT_EQ(Read(image, "", "PROG.g1a"), addin);
    EXPECT_EQ(Read(image, "SAVES", "BIG.txt"), large);
    EXPECT_EQ(Read(image, "", "NONE.g1m"), kMissing);

    // Closed and opened again: the same files.
    image.Finalize();
    CFlashAccHw517 again;
    // Mode 0 must find everything in the file itself, since this accessor has seen none of the
    // exports.
    ASSERT_EQ(again.Initialize(path.GetString(), 0), 1);
    EXPECT_EQ(Read(again, "SAVES", "BIG.txt"), large);
    // The bound is strict because the two smaller files also take space: free space must fall by
    // more than the 0x1A000 bytes of the large file.
    EXPECT_LT(again.FlsImageFreeSize(), 0x180000 - 0x1A000);
}

TEST_F(FlashAccess, TwoImagesTakeTurnsAsTheCurrentOne)
{
    CFlashAccHw517 other;
    ASSERT_EQ(other.Initialize(scratch.File("other.g1s").GetString(), 2), 1);
    // The other image was opened last, so this export has to switch back to the first one. If it
    // did not, ONE.g1m would turn up in the wrong listing below.
    ASSERT_EQ(Export("", "ONE.g1m", Pattern(40, 4)), 1);
    Bytes two = Pattern(48, 5);
    tagFLASHFINDINFO info = Info("TWO.g1m", two);
    int isNew = 0;
    ASSERT_EQ(other.FlashExport(&info, "", isNew), 1);
    EXPECT_EQ(List(image, ""), (std::set<Entry>{{"ONE.g1m", 1, 40}}));
    EXPECT_EQ(List(other, ""), (std::set<Entry>{{"TWO.g1m", 1, 48}}));
}

TEST_F(FlashAccess, ReplacingAFileLeavesOneEntryWithTheNewData)
{
    ASSERT_EQ(Export("", "ABC.g1m", Pattern(100, 1)), 1);
    ASSERT_EQ(Export("", "ABC.g1m", Pattern(300, 2)), 1);
    // 0 reports a replacement; the first export of a name reports 1. The same replacement is then
    // done inside a folder, where the entry is found by another path.
    EXPECT_EQ(lastIsNew, 0);
    ASSERT_EQ(Export("F", "X.g1e", Pattern(20, 3)), 1);
    ASSERT_EQ(Export("F", "X.g1e", Pattern(24, 4)), 1);
    EXPECT_EQ(List(image, ""), (std::set<Entry>{{"ABC.g1m", 1, 300}, {"F", 2, 0}}));
    EXPECT_EQ(List(image, "F"), (std::set<Entry>{{"X.g1e", 1, 24}}));
    EXPECT_EQ(Read(image, "", "ABC.g1m"), Pattern(300, 2));
    EXPECT_EQ(Read(image, "F", "X.g1e"), Pattern(24, 4));
}

TEST_F(FlashAccess, FailedReplacementKeepsTheOldEntry)
{
    // A language file in the root is never split, so the image has no room
    // for one over 64 KB although the free size says otherwise.
    ASSERT_EQ(Export("", "LANG.g1l", Pattern(0x100, 1)), 1);
    ASSERT_GT(image.FlsImageFreeSize(), 0x12000);
    // Clears the error state so that the code read below comes from this export and not from an
    // earlier step.
    InitPcLinkError();
    EXPECT_EQ(Export("", "LANG.g1l", Pattern(0x12000, 2)), 0);
    EXPECT_EQ(GetPcLinkError(), PCLINK_MEMORY_FULL);
    // The old data must still be readable, so the old entry may not be given up before the new one
    // is stored in full.
    EXPECT_EQ(Read(image, "", "LANG.g1l"), Pattern(0x100, 1));
    EXPECT_EQ(List(image, ""), (std::set<Entry>{{"LANG.g1l", 1, 0x100}}));
}

TEST_F(FlashAccess, AFileNeverReplacesAFolderOfItsName)
{
    ASSERT_EQ(Export("DATA", "KEEP.g1m", Pattern(64, 1)), 1);
    // The folder was made by the export above. Replacing it would take KEEP.g1m with it, so the
    // call fails and the file stays readable.
    EXPECT_EQ(Export("", "DATA", Pattern(8, 2)), 0);
    EXPECT_EQ(Read(image, "DATA", "KEEP.g1m"), Pattern(64, 1));
}

TEST_F(FlashAccess, ExportIntoAFullImageChangesNothing)
{
    const Bytes chunk = Pattern(0x10000, 7);
    int stored = 0;
    // Runs until the first refusal. 0x180000 free bytes hold at most 24 chunks of 0x10000; the
    // test asks for 20 to leave room for what the file system itself uses.
    while (Export("", ("F" + std::to_string(stored) + ".bin").c_str(), chunk) == 1)
        ++stored;
    EXPECT_GE(stored, 20);
    // Taken after the loop's own failed export, so the comparison covers just the one that
    // follows.
    const Bytes before = FileBytes(path);
    InitPcLinkError();
    EXPECT_EQ(Export("", "MORE.bin", Pattern(0x20, 8)), 0);
    EXPECT_EQ(GetPcLinkError(), PCLINK_MEMORY_FULL);
    // Compares the whole file, so even a header or entry written before the refusal would show.
    EXPECT_EQ(FileBytes(path), before);
}

TEST_F(FlashAccess, DeletesFilesAndWholeFolders)
{
    ASSERT_EQ(Export("", "ROOT.g1m", Pattern(10, 1)), 1);
    ASSERT_EQ(Export("DIR", "A.txt", Pattern(10, 2)), 1);
    ASSERT_EQ(Export("DIR", "B.txt", Pattern(10, 3)), 1);
    EXPECT_EQ(image.FlsDeleteFile("A.txt", "DIR"), 1);
    EXPECT_EQ(List(image, "DIR"), (std::set<Entry>{{"B.txt", 1, 10}}));
    // Deleting the same name again fails, but does not disturb the file left in the folder.
    EXPECT_EQ(image.FlsDeleteFile("A.txt", "DIR"), 0);
    // Removes DIR while B.txt is still in it. The root listing further down, empty once ROOT.g1m
    // is gone, shows that the folder entry went too.
    EXPECT_EQ(image.FlsDeleteFile("", "DIR"), 1);
    EXPECT_TRUE(List(image, "DIR").empty());
    EXPECT_EQ(image.FlsDeleteFile("ROOT.g1m", ""), 1);
    EXPECT_TRUE(List(image, "").empty());
    EXPECT_EQ(image.FlsDeleteFile("", ""), 0);
}

TEST_F(FlashAccess, MakeFolderAcceptsAnExistingFolder)
{
    // Both calls succeed, so callers need not look for the folder first. The final listing shows
    // that the second call added nothing and that the refused names left no entry.
    EXPECT_EQ(image.FlashMakeFolder("NEW"), 1);
    EXPECT_EQ(image.FlashMakeFolder("NEW"), 1);
    EXPECT_EQ(image.FlashMakeFolder("TOOLONGNAME"), 0);
    // Longer than a storage path can be: refused before it reaches the file system.
    EXPECT_EQ(image.FlashMakeFolder(std::string(300, 'F').c_str()), 0);
    EXPECT_EQ(Export("", std::string(258, 'N').c_str(), Pattern(4, 1)), 0);
    EXPECT_EQ(Export(std::string(250, 'D').c_str(), "NAME.g1m", Pattern(4, 1)), 0);
    EXPECT_EQ(List(image, ""), (std::set<Entry>{{"NEW", 2, 0}}));
}

TEST_F(FlashAccess, OptimisationReclaimsDeletedFilesAndKeepsTheRest)
{
    ASSERT_EQ(Export("", "GONE.bin", Pattern(0x18000, 1)), 1);
    ASSERT_EQ(Export("D", "KEPT.bin", Pattern(0x9000, 2)), 1);
    ASSERT_EQ(Export("", "KEPT.g1m", Pattern(0x200, 3)), 1);
    ASSERT_EQ(image.FlsDeleteFile("GONE.bin", ""), 1);
    // Measured after the delete, so the gain checked below comes from the optimisation alone.
    // GONE.bin held 0x18000 bytes, and at least 0x10000 of them must come back.
    const int before = image.FlsImageFreeSize();
    struct stat old;
    ASSERT_EQ(stat(path.GetString(), &old), 0);

    ASSERT_EQ(image.FlashGarbageCollection(), 1);
    EXPECT_GE(image.FlsImageFreeSize(), before + 0x10000);
    EXPECT_EQ(Read(image, "D", "KEPT.bin"), Pattern(0x9000, 2));
    EXPECT_EQ(Read(image, "", "KEPT.g1m"), Pattern(0x200, 3));
    struct stat now;
    ASSERT_EQ(stat(path.GetString(), &now), 0);
    EXPECT_NE(now.st_ino, old.st_ino); // replaced as a whole
    EXPECT_EQ(now.st_size, 0x400000);
    // The accessor works on the new file.
    ASSERT_EQ(Export("", "AFTER.g1m", Pattern(0x40, 4)), 1);
    // Closes the image so that the second accessor reads what really reached the file.
    image.Finalize();
    CFlashAccHw517 again;
    ASSERT_EQ(again.Initialize(path.GetString(), 0), 1);
    EXPECT_EQ(Read(again, "", "AFTER.g1m"), Pattern(0x40, 4));
    EXPECT_EQ(Read(again, "D", "KEPT.bin"), Pattern(0x9000, 2));
}

// The storage check of the image file at `path`.
int CheckOf(const CString& path)
{
    // Opened read-only, so the check cannot alter the image. The storage layer works on one
    // descriptor set for the whole process: callers finalise their accessor first, mounting comes
    // before the check, and the descriptor is taken back before it is closed. 0 means the image
    // passes, -1 also that it could not be opened.
    const int fd = open(path.GetString(), O_RDONLY);
    if (fd < 0)
        return -1;
    FlashSetImageDescriptor(fd);
    FsMount();
    const int result = FsCheck();
    FlashSetImageDescriptor(-1);
    close(fd);
    return result;
}

// Record sector 1's replacement link written (the check passes such an image): the optimised
// copy replaces the file only when it passes the check, with every file whole; else the file is
// kept as it was.
TEST_F(FlashAccess, OptimisationReplacesTheFileOnlyWithAnImageThatPasses)
{
    // Each pass builds its own image; the two differ in how many bytes of the link are written, 4
    // or 6.
    for (const bool running : {false, true}) {
        SCOPED_TRACE(running ? "running mark set" : "no running mark");
        ASSERT_EQ(Export("", "GONE.bin", Pattern(0x14000, 1)), 1);
        ASSERT_EQ(Export("", "KEPT.bin", Pattern(0x5000, 2)), 1);
        ASSERT_EQ(image.FlsDeleteFile("GONE.bin", ""), 1);
        image.Finalize();
        {
            // "r+b" changes bytes in place; a mode that truncates would destroy the image. The
            // accessor was finalised first, so it does not hold the file meanwhile.
            std::FILE* file = std::fopen(path.GetString(), "r+b");
            ASSERT_NE(file, nullptr);
            const std::uint8_t replacement[] = {0x04, 0x0F, 0x00, 0xFF, 0xFF, 0xFF, 0x0F, 0xFF};
            // The offset is 0x27FFE8, 24 bytes before the end of the 64 KB sector that starts at
            // 0x270000.
            ASSERT_EQ(std::fseek(file, 0x270000 + 0xFFE8, SEEK_SET), 0);
            ASSERT_EQ(std::fwrite(replacement, 1, running ? 6 : 4, file), running ? 6u : 4u);
            ASSERT_EQ(std::fclose(file), 0);
        }
        const Bytes before = FileBytes(path);
        ASSERT_EQ(image.Initialize(path.GetString(), 0), 1);
        const int optimised = image.FlashGarbageCollection();
        image.Finalize();
        CFlashAccHw517 again;
        // Either result is accepted. A refusal must leave every byte as it was; after both results
        // the image must pass the check and still hold KEPT.bin.
        if (optimised != 1) {
            EXPECT_EQ(FileBytes(path), before);
        }
        EXPECT_EQ(CheckOf(path), 0);
        ASSERT_EQ(again.Initialize(path.GetString(), 0), 1);
        EXPECT_EQ(Read(again, "", "KEPT.bin"), Pattern(0x5000, 2));
        again.Finalize();
        // Creates an empty image over the old one for the next pass, and leaves the fixture's
        // accessor open as the exports expect.
        ASSERT_EQ(image.Initialize(path.GetString(), 2), 1);
    }
}

TEST_F(FlashAccess, InterruptedOptimisationLeavesTheOldImageWhole)
{
    ASSERT_EQ(Export("", "GONE.bin", Pattern(0x14000, 1)), 1);
    ASSERT_EQ(Export("", "KEPT.bin", Pattern(0x5000, 2)), 1);
    ASSERT_EQ(image.FlsDeleteFile("GONE.bin", ""), 1);
    image.Finalize();
    // The last sector is unused and erased: without it the image works the
    // same until the optimisation takes it as its new spare and erases it,
    // which grows the optimised copy past the size the process may write.
    // The process is killed there, late in the optimisation.
    const off_t shortSize = 0x3F0000;
    // Cuts off exactly one sector of 0x10000 bytes from the 0x400000 of a full image.
    ASSERT_EQ(truncate(path.GetString(), shortSize), 0);
    const Bytes before = FileBytes(path);

    // The limit and the kill must hit a separate process, or they would end the test run itself.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Writes below 0x3F0000 succeed as usual; the first one that would start at or beyond it
        // raises SIGXFSZ. The default action is restored because a child inherits ignored signals,
        // and an ignored one would turn the kill into a plain write error.
        const struct rlimit limit = {rlim_t(shortSize), rlim_t(shortSize)};
        std::signal(SIGXFSZ, SIG_DFL);
        // The child leaves through _exit so that it runs no destructors or exit handlers, which
        // could remove the parent's scratch folder. Codes 10, 11 and 12 name the step that failed,
        // and 0 means the optimisation ended without reaching the limit.
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(10);
        CFlashAccHw517 inChild;
        if (inChild.Initialize(path.GetString(), 0) != 1)
            _exit(11);
        _exit(inChild.FlashGarbageCollection() == 1 ? 0 : 12);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Any normal exit is a failure here, even code 0: the interruption must really have happened
    // for the comparison below to mean something.
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);

    EXPECT_EQ(FileBytes(path), before);
    CFlashAccHw517 again;
    ASSERT_EQ(again.Initialize(path.GetString(), 0), 1);
    EXPECT_EQ(Read(again, "", "KEPT.bin"), Pattern(0x5000, 2));
}

TEST(FlashAccessOpen, MissingOrOverlongPathIsRefusedWithAMessage)
{
    ScratchFolder scratch;
    const std::string longPath = std::string(scratch.Path().GetString()) + std::string(300, 'x') + ".g1s";
    for (const std::string& path : {std::string(scratch.File("none.g1s").GetString()), longPath}) {
        SCOPED_TRACE(path.size());
        ResetPcLinkError();
        // Announced before the call, since the scripted interface has to expect the message when
        // it comes.
        TestUi().ExpectMessage();
        CFlashAccHw517 image;
        EXPECT_EQ(image.Initialize(path.c_str(), 0), 0);
        // This code says the user has already been told, as opposed to an error still to be shown.
        EXPECT_EQ(GetPcLinkError(), PCLINK_REPORTED);
        ASSERT_FALSE(TestUi().Prompts().empty());
        EXPECT_EQ(TestUi().Prompts().back().text, CString(("Failed to open " + path + " ").c_str()));
        EXPECT_EQ(image.FlsImageFreeSize(), -1);
    }
}

TEST(FlashAccessOpen, OnlyARegularFileIsOpenedAsAnImage)
{
    // A device reads as an image without end; a FIFO would hold the program until a writer came.
    ScratchFolder scratch;
    const CString fifo = scratch.File("pipe.g1s");
    // A character device, a folder and a FIFO. The FIFO goes through ReturnsWithoutFifoPeer, since
    // an ordinary open for reading would wait for a writer.
    for (const CString& path : {CString("/dev/zero"), scratch.Path(), fifo}) {
        SCOPED_TRACE(path.GetString());
        ResetPcLinkError();
        TestUi().ExpectMessage();
        CFlashAccHw517 image;
        // Starts at -1 so that a call that never ran is not taken for a refusal, which is 0.
        int opened = -1;
        if (path == fifo)
            EXPECT_TRUE(ReturnsWithoutFifoPeer(fifo, [&] { opened = image.Initialize(fifo, 0); }));
        else
            opened = image.Initialize(path, 0);
        EXPECT_EQ(opened, 0);
        EXPECT_EQ(GetPcLinkError(), PCLINK_REPORTED);
        EXPECT_EQ(TestUi().MessageTexts().back(), CString("Failed to open ") + path + " ");
        EXPECT_EQ(image.ActiveFile(), 0);
    }

    // An image whose file is replaced by a FIFO between two uses is not opened again either.
    const CString moved = scratch.File("moved.g1s");
    CFlashAccHw517 image;
    ASSERT_EQ(image.Initialize(moved, 2), 1);
    // Lets go of the file but keeps the accessor set up, so ActiveFile has to open the path again.
    // That is the moment at which another kind of file may stand there.
    image.QuitFile();
    ASSERT_EQ(unlink(moved), 0);
    int reopened = -1;
    EXPECT_TRUE(ReturnsWithoutFifoPeer(moved, [&] { reopened = image.ActiveFile(); }));
    EXPECT_EQ(reopened, 0);
    EXPECT_EQ(image.FlsImageFreeSize(), -1);
}

TEST(FlashAccessOpen, CreatingReplacesAnExistingFile)
{
    ScratchFolder scratch;
    const CString path = scratch.File("old.g1s");
    // Twelve bytes that are no image: creating must neither read them as one nor keep them, and
    // the file ends up at full size.
    ASSERT_TRUE(WriteWholeFile(path.GetString(), "not an image", 12));
    CFlashAccHw517 image;
    ASSERT_EQ(image.Initialize(path.GetString(), 2), 1);
    EXPECT_EQ(FileBytes(path).size(), 0x400000u);
    EXPECT_EQ(image.FlsImageFreeSize(), 0x180000);
}

// PC files.

TEST(FlashAccessPcFiles, ExportWritesIntoTheFolderAndAsksBeforeReplacing)
{
    ScratchFolder scratch;
    Bytes data = Pattern(50, 1);
    tagFLASHFINDINFO info = Info("PROG.g1a", data);
    int ask = 1;
    ASSERT_EQ(CFlashAccHw517::McsIntoFlsExport(&info, "SUB", scratch.Path().GetString(), ask), 1);
    EXPECT_EQ(FileBytes(scratch.File("SUB/PROG.g1a")), data);

    Bytes other = Pattern(60, 2);
    tagFLASHFINDINFO second = Info("PROG.g1a", other);
    // Answering No leaves the file alone but still returns 1: a declined replacement is no
    // failure, and an export of several files can go on.
    TestUi().ExpectOverwrite(OverwriteNo);
    EXPECT_EQ(CFlashAccHw517::McsIntoFlsExport(&second, "SUB", scratch.Path().GetString(), ask), 1);
    EXPECT_EQ(FileBytes(scratch.File("SUB/PROG.g1a")), data);
    TestUi().ExpectOverwrite(OverwriteYesToAll);
    EXPECT_EQ(CFlashAccHw517::McsIntoFlsExport(&second, "SUB", scratch.Path().GetString(), ask), 1);
    // Yes to all clears the caller's flag. As it is passed by reference, later exports using the
    // same variable no longer ask.
    EXPECT_EQ(ask, 0);
    EXPECT_EQ(FileBytes(scratch.File("SUB/PROG.g1a")), other);
    // Without a folder: straight into the directory.
    EXPECT_EQ(CFlashAccHw517::McsIntoFlsExport(&info, "", scratch.Path().GetString(), ask), 1);
    EXPECT_EQ(FileBytes(scratch.File("PROG.g1a")), data);
}

TEST(FlashAccessPcFiles, HostileNamesFromAnImageAreRefused)
{
    ScratchFolder scratch;
    // The chosen folder lies inside the scratch folder, so a name that climbs out with ".." would
    // land where the test can still look for it.
    const CString target = scratch.File("chosen/");
    ASSERT_EQ(mkdir(target.GetString(), 0700), 0);
    Bytes data = Pattern(16, 1);
    struct Case {
        const char* folder;
        const char* name;
    };
    // Covers dot names, both kinds of separator, an absolute path and control characters, in the
    // folder as well as in the name. Backslashes count too, although they are ordinary characters
    // in a POSIX file name.
    const Case cases[] = {
        {"", ""}, {"", "."}, {"", ".."}, {"..", "ESCAPE.txt"}, {".", "X.txt"}, {"", "../ESCAPE.txt"},
        {"", "a/b.txt"}, {"", "a\\b.txt"}, {"A/..", "B.txt"}, {"..\\..", "B.txt"}, {"", "tab\t.txt"},
        {"", "line\n.txt"}, {"del\x7f", "x.txt"}, {"", "/etc/passwd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " | " + c.name);
        tagFLASHFINDINFO info = Info(c.name, data);
        // 0 asks nothing, so no overwrite question can be what stops the export.
        int ask = 0;
        EXPECT_EQ(CFlashAccHw517::McsIntoFlsExport(&info, c.folder, target.GetString(), ask), 0);
    }
    // Nothing was written anywhere: not beside the chosen folder, not in it.
    std::vector<std::string> found;
    for (const char* name : {"ESCAPE.txt", "B.txt", "chosen/X.txt", "chosen/a", "chosen/A", "chosen/tab\t.txt"})
        if (access(scratch.File(name).GetString(), F_OK) == 0)
            found.push_back(name);
    EXPECT_TRUE(found.empty());
    // An unterminated name is refused too.
    tagFLASHFINDINFO info = Info("X", data);
    // Fills the array to its last byte, so the end of the name must be looked for within the
    // array's size.
    std::memset(info.name, 'A', sizeof info.name);
    int ask = 0;
    EXPECT_EQ(CFlashAccHw517::McsIntoFlsExport(&info, "", target.GetString(), ask), 0);
}

TEST(FlashAccessPcFiles, ImportReadsNameSizeAndDataWithinTheLimit)
{
    ScratchFolder scratch;
    const Bytes data = Pattern(300, 9);
    const CString path = scratch.File("Some.G1M");
    ASSERT_TRUE(WriteWholeFile(path.GetString(), data.data(), data.size()));
    tagFLASHFINDINFO info{};
    // usedSize goes in as the largest size accepted. 300 bytes pass with a limit of 300; the same
    // file fails below with 299.
    info.usedSize = 300;
    ASSERT_EQ(CFlashAccHw517::McsIntoFlsImport(path.GetString(), &info), 1);
    // Only the extension is lower-cased; "Some" keeps its capital.
    EXPECT_STREQ(info.name, "Some.g1m");
    EXPECT_EQ(info.kind, 1u);
    ASSERT_EQ(info.size, 300u);
    EXPECT_EQ(Bytes(info.data, info.data + info.size), data);
    std::free(info.data);

    tagFLASHFINDINFO small{};
    small.usedSize = 299;
    EXPECT_EQ(CFlashAccHw517::McsIntoFlsImport(path.GetString(), &small), 0);
    // A failed import leaves no block behind, so the caller has nothing to free.
    EXPECT_EQ(small.data, nullptr);
    tagFLASHFINDINFO missing{};
    missing.usedSize = 1000;
    EXPECT_EQ(CFlashAccHw517::McsIntoFlsImport(scratch.File("none").GetString(), &missing), 0);
    EXPECT_EQ(missing.data, nullptr);
    // A FIFO is no file to import, and is not waited on.
    const CString fifo = scratch.File("Pipe.G1M");
    tagFLASHFINDINFO pipe{};
    pipe.usedSize = 1000;
    int imported = -1;
    EXPECT_TRUE(ReturnsWithoutFifoPeer(fifo, [&] { imported = CFlashAccHw517::McsIntoFlsImport(fifo, &pipe); }));
    EXPECT_EQ(imported, 0);
    EXPECT_EQ(pipe.data, nullptr);
}

TEST(FlashAccessPcFiles, ExtensionIsLowerCasedAfterTheFirstDot)
{
    // The text is changed in place, hence arrays and not literals. Everything after the first dot
    // is lowered, both DEF and GhI, and a name without a dot stays as it is.
    char name[] = "ABC.DEF.GhI";
    CFlashAccHw517::GetFileExtLower(name);
    EXPECT_STREQ(name, "ABC.def.ghi");
    char plain[] = "NODOT";
    CFlashAccHw517::GetFileExtLower(plain);
    EXPECT_STREQ(plain, "NODOT");
}

} // namespace

}  // namespace flash_acc_hw517_test
