/*
 * Checks the replacing of files: the tests write through ReplaceFileThrough,
 * ReplaceFileThroughPath, SaveThroughReadBack and WriteProfileString, then look at contents, mode,
 * links and what else lies in the folder. The program defines fsync, umask and fchmod itself, so
 * that calls from the linked code land here, are recorded in globals and go on to the kernel. A
 * test resets the record just before the write it judges and reads it afterwards. A target refused
 * up front is expected to give cannotOpen, a write that fails notWritten, and either way the old
 * file must stay.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <functional>
#include <dirent.h>
#include <fcntl.h>
#include <new>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/FileReplace.h"
#include "platform/Profile.h"
#include "tests/support/ScratchFolder.h"

namespace file_replace_test {

// Every fsync of this test program passes through here, so that a test can see what was synced
// and what the file being replaced held at that moment.
namespace {
// One fsync made while a file was being watched; the records stand in the order of the calls.
struct SyncRecord {
    std::string synced;       // the path behind the descriptor
    std::string targetHeld;   // what the watched file held then
};
// Null switches the recording off. The pointer is borrowed, so the string behind it must live
// until this is null again.
const char* watchedFile = nullptr;
std::vector<SyncRecord> syncs;
} // namespace

// A definition in the program takes precedence over the C library's, which is how the calls of the
// code under test arrive here.
extern "C" int fsync(int fd)
{
    if (watchedFile) {
        char link[64];
        // Linux keeps a link for each open descriptor under /proc/self/fd, and reading it gives
        // the path the descriptor was opened on.
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        char path[PATH_MAX] = {};
        // readlink adds no terminator, so the length it returns sets the end of the path; on
        // failure the record gets an empty path.
        const ssize_t n = ::readlink(link, path, sizeof path - 1);
        syncs.push_back({n > 0 ? std::string(path, std::size_t(n)) : std::string(), ReadWholeFile(watchedFile)});
    }
    // The raw system call does the real sync; calling fsync by name would come straight back into
    // this function.
    return int(::syscall(SYS_fsync, fd));
}

// Every change of the umask made by this test program is counted here: the umask is process-wide,
// and while it is changed, files that other threads create get the wrong permissions.
namespace {
int umaskChanges = 0;
} // namespace
extern "C" mode_t umask(mode_t mask)
{
    // Calls made by the tests themselves count too, so a test zeroes the counter after setting its
    // own mask and checks it before restoring the old one.
    ++umaskChanges;
    return mode_t(::syscall(SYS_umask, mask));
}

// The mode each file had when this test program changed it through its descriptor.
namespace {
std::vector<mode_t> modesBeforeChmod;
} // namespace
extern "C" int fchmod(int fd, mode_t mode)
{
    struct stat st {};
    // The mode is read before the change is made. If it cannot be read, 07777 is recorded, which
    // makes a check for a closed file fail instead of passing unnoticed.
    modesBeforeChmod.push_back(::fstat(fd, &st) == 0 ? st.st_mode & 07777 : mode_t(07777));
    return int(::syscall(SYS_fchmod, fd, mode));
}

namespace {

// Names starting with a dot are kept, so a temporary file left behind shows up. A folder that
// cannot be opened gives an empty list, and sorting lets the tests compare against a fixed order.
std::vector<std::string> FolderEntries(const CString& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.GetString())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Replaces the file with `text` through the writer form that is handed an open CFile, and accepts
// the write by returning true.
FileReplaceResult WriteText(const CString& path, const std::string& text)
{
    return ReplaceFileThrough(path.GetString(), [&text](CFile& file) {
        file.Write(text.data(), unsigned(text.size()));
        return true;
    });
}

// stat follows links, so for a link this is the mode of the file it leads to. The mask keeps the
// permission, set-id and sticky bits and drops the file type.
mode_t ModeOf(const CString& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(path.GetString(), &st), 0) << path.GetString();
    return st.st_mode & 07777;
}

// lstat looks at the name itself; stat would report the file behind the link and never see a link.
bool IsLink(const CString& path)
{
    struct stat st {};
    return ::lstat(path.GetString(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Resolves the links along the path; empty when it cannot be resolved.
std::string RealPath(const CString& path)
{
    char resolved[PATH_MAX];
    return ::realpath(path.GetString(), resolved) ? std::string(resolved) : std::string();
}

} // namespace

TEST(FileReplace, NewFileGetsTheModeOfACreatedFile)
{
    ScratchFolder folder;
    // With mask 027 a file created with 0666 comes out as 0640, the mode expected below.
    const mode_t old = ::umask(027);
    umaskChanges = 0;
    EXPECT_EQ(WriteText(folder.File("new.txt"), "fresh"), FileReplaceResult::done);
    // The second write finds the file there and replaces it, so both the creating and the
    // replacing way are covered by the count.
    EXPECT_EQ(WriteText(folder.File("new.txt"), "again"), FileReplaceResult::done);
    EXPECT_EQ(umaskChanges, 0) << "the umask was changed while saving";
    ::umask(old);
    EXPECT_EQ(ReadWholeFile(folder.File("new.txt").GetString()), "again");
    EXPECT_EQ(ModeOf(folder.File("new.txt")), mode_t(0640));
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"new.txt"});
}

TEST(FileReplace, ExistingFileKeepsItsPermissionBits)
{
    ScratchFolder folder;
    // With no umask a new file would be open to everyone: the one that replaces a file is made
    // closed to others until it takes the old file's mode.
    const mode_t umaskBefore = ::umask(0);
    // The modes include bits that a usual creation would not give, such as 0604, open to others
    // but closed to the group, and 0220 without any read bit.
    for (mode_t mode : {0600, 0640, 0604, 0755, 0220}) {
        SCOPED_TRACE(mode);
        const CString path = folder.File("kept");
        ASSERT_TRUE(WriteWholeFile(path.GetString(), "old", 3));
        ASSERT_EQ(::chmod(path.GetString(), mode), 0);
        // Drops what earlier rounds recorded, so the one entry expected below belongs to this
        // write.
        modesBeforeChmod.clear();
        EXPECT_EQ(WriteText(path, "new"), FileReplaceResult::done);
        ASSERT_EQ(modesBeforeChmod.size(), 1u);
        // 077 picks the bits of the group and of others: a file made as 0600 gives 0, one made as
        // 0644 gives 044 and fails.
        EXPECT_EQ(modesBeforeChmod[0] & 077, 0u) << "the new file was made open to others";
        EXPECT_EQ(ReadWholeFile(path.GetString()), "new");
        EXPECT_EQ(ModeOf(path), mode);
        // Removed so that the next mode is set on a newly made file.
        ASSERT_EQ(::unlink(path.GetString()), 0);
    }
    ::umask(umaskBefore);
}

TEST(FileReplace, ExistingFileKeepsItsOwnerWhereTheUserMaySetIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can hand a file to another user";
    ScratchFolder folder;
    const CString path = folder.File("theirs");
    ASSERT_TRUE(WriteWholeFile(path.GetString(), "old", 3));
    // Plain numbers do for chown; no account with these ids has to exist.
    ASSERT_EQ(::chown(path.GetString(), 4321, 8765), 0);
    // The group write bit in 0664 is one that the common mask 022 would strip from a new file, so
    // finding it afterwards shows the mode was carried over.
    ASSERT_EQ(::chmod(path.GetString(), 0664), 0);
    EXPECT_EQ(WriteText(path, "new"), FileReplaceResult::done);
    struct stat st {};
    ASSERT_EQ(::stat(path.GetString(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 8765u);
    EXPECT_EQ(st.st_mode & 07777, mode_t(0664));
}

TEST(FileReplace, SymbolicLinksAreFollowedAndStayLinks)
{
    ScratchFolder folder;
    ASSERT_EQ(::mkdir(folder.File("real").GetString(), 0700), 0);
    const CString target = folder.File("real/data.txt");
    ASSERT_TRUE(WriteWholeFile(target.GetString(), "old", 3));
    ASSERT_EQ(::chmod(target.GetString(), 0640), 0);
    // A relative link, a link to that link, and an absolute link.
    ASSERT_EQ(::symlink("real/data.txt", folder.File("relative").GetString()), 0);
    ASSERT_EQ(::symlink("relative", folder.File("chain").GetString()), 0);
    ASSERT_EQ(::symlink(target.GetString(), folder.File("absolute").GetString()), 0);
    // Each round writes the name of its own link, so the contents of the target tell that this
    // very write reached it.
    for (const char* name : {"relative", "chain", "absolute"}) {
        SCOPED_TRACE(name);
        const CString link = folder.File(name);
        EXPECT_EQ(WriteText(link, name), FileReplaceResult::done);
        EXPECT_TRUE(IsLink(link));
        // A link that had been replaced by a file, or pointed elsewhere, would resolve to another
        // path.
        EXPECT_EQ(RealPath(link), RealPath(target));
        EXPECT_EQ(ReadWholeFile(target.GetString()), name);
        EXPECT_EQ(ModeOf(target), mode_t(0640));
    }
    // The temporary file must be gone from the folder of the target as well, not just from the
    // folder of the links.
    EXPECT_EQ(FolderEntries(folder.File("real")), std::vector<std::string>{"data.txt"});
    // A link to a file still to be made makes the file, as writing through the link would.
    ASSERT_EQ(::symlink("real/later.txt", folder.File("dangling").GetString()), 0);
    EXPECT_EQ(WriteText(folder.File("dangling"), "made"), FileReplaceResult::done);
    EXPECT_TRUE(IsLink(folder.File("dangling")));
    EXPECT_EQ(ReadWholeFile(folder.File("real/later.txt").GetString()), "made");
    // Links that lead round in a circle cannot be written.
    ASSERT_EQ(::symlink("loop-b", folder.File("loop-a").GetString()), 0);
    ASSERT_EQ(::symlink("loop-a", folder.File("loop-b").GetString()), 0);
    // Resolving loop-a leads to loop-b and back without end, so there is no file to replace.
    EXPECT_EQ(WriteText(folder.File("loop-a"), "x"), FileReplaceResult::cannotOpen);
}

TEST(FileReplace, WhatCannotBeWrittenIsNotOpened)
{
    ScratchFolder folder;
    const CString readOnly = folder.File("read-only");
    ASSERT_TRUE(WriteWholeFile(readOnly.GetString(), "keep", 4));
    // The test is not skipped for the superuser, so a file without any write bit has to be refused
    // for root too, although the kernel would let root write it.
    ASSERT_EQ(::chmod(readOnly.GetString(), 0444), 0);
    ASSERT_EQ(::mkdir(folder.File("sub").GetString(), 0700), 0);
    // Opening a pipe for writing waits until a reader comes, so it has to be refused without being
    // opened; otherwise the test would hang here.
    ASSERT_EQ(::mkfifo(folder.File("pipe").GetString(), 0600), 0);
    ASSERT_EQ(::symlink("read-only", folder.File("to-read-only").GetString()), 0);
    ASSERT_EQ(::symlink("sub", folder.File("to-sub").GetString()), 0);
    // The list covers a file and a folder, each directly and through a link, a folder with a
    // trailing slash, a pipe, and a name in a folder that does not exist.
    const char* cases[] = {"read-only", "to-read-only", "sub", "sub/", "to-sub", "pipe", "missing/x"};
    for (const char* name : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(WriteText(folder.File(name), "new"), FileReplaceResult::cannotOpen);
    }
    EXPECT_EQ(ReplaceFileThrough("", [](CFile&) { return true; }), FileReplaceResult::cannotOpen);
    EXPECT_EQ(ReplaceFileThrough(nullptr, [](CFile&) { return true; }), FileReplaceResult::cannotOpen);
    EXPECT_EQ(ReadWholeFile(readOnly.GetString()), "keep");
    EXPECT_EQ(ModeOf(readOnly), mode_t(0444));
    // The listing also shows that no "missing" folder was made for the last case.
    EXPECT_EQ(FolderEntries(folder.Path()),
              (std::vector<std::string>{"pipe", "read-only", "sub", "to-read-only", "to-sub"}));
    EXPECT_TRUE(FolderEntries(folder.File("sub")).empty());
}

TEST(FileReplace, PermissionBitsDecideForOrdinaryUsers)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser to become another user";
    ScratchFolder folder;
    // Everybody may create and rename in this folder, so its permissions alone would let another
    // user put a new file over "roots". The refusal below has to come from the bits of the file
    // itself.
    ASSERT_EQ(::chmod(folder.Path().GetString(), 0777), 0);
    const CString rootsOnly = folder.File("roots");
    const CString shared = folder.File("shared");
    ASSERT_TRUE(WriteWholeFile(rootsOnly.GetString(), "root", 4));
    ASSERT_TRUE(WriteWholeFile(shared.GetString(), "old", 3));
    ASSERT_EQ(::chmod(rootsOnly.GetString(), 0644), 0);
    ASSERT_EQ(::chmod(shared.GetString(), 0666), 0);
    // Giving up the superuser cannot be undone within a process, so a child does it. The child
    // leaves through _exit, which runs no destructors, so `folder` is destroyed in the parent
    // only.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first: once the user id has changed, the process may no longer change its
        // group.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(10);
        if (::access(shared.GetString(), F_OK) != 0)
            ::_exit(20); // a parent folder of the scratch folder keeps other users out
        // The exit status tells what went wrong: 0 when both hold, 3 when the read-only file was
        // not refused, 5 when the shared one was not written, 7 when both failed.
        const bool refused = WriteText(rootsOnly, "new") == FileReplaceResult::cannotOpen;
        const bool written = WriteText(shared, "new") == FileReplaceResult::done;
        ::_exit(refused && written ? 0 : 1 + (refused ? 0 : 2) + (written ? 0 : 4));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // 20 is the child's sign that it could not reach the files at all, which says nothing about
    // the permission bits.
    if (WEXITSTATUS(status) == 20)
        GTEST_SKIP() << "the scratch folder cannot be reached by another user";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadWholeFile(rootsOnly.GetString()), "root");
    EXPECT_EQ(ReadWholeFile(shared.GetString()), "new");
}

TEST(FileReplace, RefusedOrFailedWriteLeavesTheOldFile)
{
    ScratchFolder folder;
    const CString path = folder.File("kept");
    ASSERT_TRUE(WriteWholeFile(path.GetString(), "old", 3));
    struct Case {
        const char* name;
        std::function<bool(CFile&)> write;
    };
    // Ways for a write to fail: the writer returns false after half the data, throws a file
    // exception, runs out of memory, or returns true although it closed the file it was lent.
    const Case cases[] = {
        {"refused", [](CFile& file) { file.Write("half", 4); return false; }},
        {"file exception", [](CFile& file) {
             file.Write("half", 4);
             CFileException::Throw(CFileException::diskFull);
             return true;
         }},
        {"no memory", [](CFile&) -> bool { throw std::bad_alloc(); }},
        {"closed under it", [](CFile& file) { file.Close(); return true; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReplaceFileThrough(path.GetString(), c.write), FileReplaceResult::notWritten);
        EXPECT_EQ(ReadWholeFile(path.GetString()), "old");
        // "kept" alone in the folder means the half-written new file was removed.
        EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"kept"});
    }
    // Any other exception passes on, and the new file is gone too.
    EXPECT_THROW(ReplaceFileThrough(path.GetString(), [](CFile&) -> bool { throw 7; }), int);
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"kept"});
}

TEST(FileReplace, DataIsSyncedBeforeTheRenameAndTheFolderAfter)
{
    ScratchFolder folder;
    const CString path = folder.File("synced");
    ASSERT_TRUE(WriteWholeFile(path.GetString(), "old", 3));
    syncs.clear();
    // Points into `path`, which is not changed and outlives the write.
    watchedFile = path.GetString();
    const FileReplaceResult result = WriteText(path, "new");
    // Cleared before the first assertion, because a failing ASSERT returns at once and would leave
    // the pointer to a destroyed string for later tests.
    watchedFile = nullptr;
    ASSERT_EQ(result, FileReplaceResult::done);
    // The paths read from /proc are resolved ones, so the scratch folder has to be resolved too
    // before they are compared.
    const std::string real = RealPath(folder.Path());
    // Just two syncs are allowed. The check of the first uses rfind from position 0, which tests
    // for a prefix, as the rest of the temporary name is not fixed.
    ASSERT_EQ(syncs.size(), 2u);
    // First the new file, beside the old one, while the old one is still in place...
    EXPECT_EQ(syncs[0].synced.rfind(real + "/.kes-", 0), 0u) << syncs[0].synced;
    // Old contents at this moment mean the rename had not yet happened; syncing after it could
    // leave an incomplete file under the name after a crash.
    EXPECT_EQ(syncs[0].targetHeld, "old");
    // ...then the folder, once the new file has taken the name.
    EXPECT_EQ(syncs[1].synced, real);
    // The folder holds the name, so its sync is what makes the finished rename last.
    EXPECT_EQ(syncs[1].targetHeld, "new");
}

TEST(ProfileFile, WritesThroughLinksAndKeepsTheMode)
{
    ScratchFolder folder;
    const CString real = folder.File("real.ini");
    ASSERT_TRUE(WriteWholeFile(real.GetString(), "[A]\nx=1\n", 8));
    ASSERT_EQ(::chmod(real.GetString(), 0600), 0);
    ASSERT_EQ(::symlink("real.ini", folder.File("link.ini").GetString()), 0);
    // The new key joins the section that is there, and the lines before it stay as they were.
    ASSERT_TRUE(WriteProfileString(folder.File("link.ini"), "A", "y", "2"));
    EXPECT_TRUE(IsLink(folder.File("link.ini")));
    EXPECT_EQ(ReadWholeFile(real.GetString()), "[A]\nx=1\ny=2\n");
    EXPECT_EQ(ModeOf(real), mode_t(0600));
    ASSERT_EQ(::chmod(real.GetString(), 0444), 0);
    // The link itself is no bar; the read-only file it leads to is what refuses the write.
    EXPECT_FALSE(WriteProfileString(folder.File("link.ini"), "A", "z", "3"));
    EXPECT_EQ(ReadWholeFile(real.GetString()), "[A]\nx=1\ny=2\n");
}

namespace {

// A writer that makes its file itself at the path it is given, as a writer keyed by path does.
FileReplaceResult WriteTextAtPath(const CString& path, const std::string& text, mode_t mode = 0600)
{
    return ReplaceFileThroughPath(path.GetString(), [&](const char* temporaryPath) {
        // O_EXCL makes the open fail if anything, even a dangling link, is already at the path, so
        // a successful write also proves the path was fresh.
        const int fd = ::open(temporaryPath, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0)
            return false;
        const bool written = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
        // close stands first so that it runs even after a short write and the descriptor is not
        // leaked.
        return ::close(fd) == 0 && written;
    });
}

} // namespace

TEST(FileReplaceThroughPath, WritesAtAFreshPathAndKeepsTheRules)
{
    ScratchFolder folder;
    ASSERT_EQ(::mkdir(folder.File("real").GetString(), 0700), 0);
    const CString target = folder.File("real/data.g1m");
    // A new file keeps the mode its writer gave it.
    EXPECT_EQ(WriteTextAtPath(target, "first", 0600), FileReplaceResult::done);
    EXPECT_EQ(ReadWholeFile(target.GetString()), "first");
    EXPECT_EQ(ModeOf(target), mode_t(0600));
    // An existing file keeps its permission bits; a link stays a link.
    ASSERT_EQ(::chmod(target.GetString(), 0640), 0);
    ASSERT_EQ(::symlink("real/data.g1m", folder.File("link").GetString()), 0);
    std::string seen;
    EXPECT_EQ(ReplaceFileThroughPath(folder.File("link").GetString(),
                                     [&](const char* temporaryPath) {
                                         // Kept for after the call, when the temporary path must
                                         // no longer exist.
                                         seen = temporaryPath;
                                         return WriteWholeFile(temporaryPath, "second", 6);
                                     }),
              FileReplaceResult::done);
    EXPECT_EQ(::access(seen.c_str(), F_OK), -1) << "the temporary path is left behind";
    // The last nine characters are the slash and the eight of "data.g1m". The call went through a
    // path ending in "link", so the name must come from the resolved target.
    EXPECT_EQ(seen.substr(seen.size() - 9), "/data.g1m") << "the writer sees the target's own name";
    EXPECT_TRUE(IsLink(folder.File("link")));
    EXPECT_EQ(ReadWholeFile(target.GetString()), "second");
    EXPECT_EQ(ModeOf(target), mode_t(0640));
    EXPECT_EQ(FolderEntries(folder.File("real")), std::vector<std::string>{"data.g1m"});
}

TEST(FileReplaceThroughPath, RefusedOrFailedWriteLeavesTheOldFile)
{
    ScratchFolder folder;
    const CString path = folder.File("kept");
    ASSERT_TRUE(WriteWholeFile(path.GetString(), "old", 3));
    ASSERT_EQ(::chmod(path.GetString(), 0604), 0);
    struct Case {
        const char* name;
        std::function<bool(const char*)> write;
    };
    // A writer that returns true is not taken at its word: no file at the path, or a folder there,
    // counts as not written, just as a refusal or an exception does.
    const Case cases[] = {
        {"refused after writing", [](const char* p) { return !WriteWholeFile(p, "half", 4); }},
        {"nothing written", [](const char*) { return true; }},
        {"a folder written", [](const char* p) { return ::mkdir(p, 0700) == 0; }},
        {"file exception", [](const char* p) -> bool {
             WriteWholeFile(p, "half", 4);
             CFileException::Throw(CFileException::diskFull);
             return true;
         }},
        {"no memory", [](const char*) -> bool { throw std::bad_alloc(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReplaceFileThroughPath(path.GetString(), c.write), FileReplaceResult::notWritten);
        EXPECT_EQ(ReadWholeFile(path.GetString()), "old");
        EXPECT_EQ(ModeOf(path), mode_t(0604));
        // Whatever the writer left at its path, even a folder, has to be cleared away.
        EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"kept"});
    }
    // An exception other than those above passes on to the caller, but only after the half-written
    // file is removed.
    EXPECT_THROW(ReplaceFileThroughPath(path.GetString(), [](const char* p) -> bool {
                     WriteWholeFile(p, "half", 4);
                     throw 7;
                 }),
                 int);
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"kept"});
    // What cannot be written is not opened, and the writer is never called.
    bool called = false;
    auto never = [&](const char*) { called = true; return true; };
    ASSERT_EQ(::chmod(path.GetString(), 0444), 0);
    EXPECT_EQ(ReplaceFileThroughPath(path.GetString(), never), FileReplaceResult::cannotOpen);
    // The scratch folder stands in for a target that is a folder.
    EXPECT_EQ(ReplaceFileThroughPath(folder.Path().GetString(), never), FileReplaceResult::cannotOpen);
    EXPECT_EQ(ReplaceFileThroughPath("", never), FileReplaceResult::cannotOpen);
    EXPECT_FALSE(called);
}

// The shared save step: the read-back sees the bytes written, at their place beside the target;
// a cause it gives keeps the old file and comes back, nothing else is left beside it; an empty
// cause lets the file take the target's place. Both writer forms go the same way.
TEST(SaveThroughReadBack, OnlyAFileThatReadsBackTakesTheTargetsPlace)
{
    // Four rounds: each writer form once with a read-back that accepts and once with one that
    // refuses.
    for (const bool pathWriter : {true, false}) {
        for (const bool readsBack : {true, false}) {
            SCOPED_TRACE(std::string(pathWriter ? "path writer" : "file writer") + (readsBack ? ", reads back" : ", refused"));
            ScratchFolder folder;
            const CString target = folder.File("saved.dat");
            ASSERT_TRUE(WriteWholeFile(target.GetString(), "old", 3));
            std::string seen;
            const auto readBack = [&](const char* written) -> std::string {
                // Reading through the path it is given shows that the data is already in the file,
                // not still in a buffer, when the read-back runs.
                seen = ReadWholeFile(written);
                return readsBack ? std::string() : std::string("item 2 reads back otherwise");
            };
            // Starts with old text, so the empty cause expected after a good save shows that the
            // call clears it.
            std::string cause = "left from before";
            const FileReplaceResult result =
                pathWriter ? SaveThroughReadBack(
                                 target,
                                 [](const char* path) { return WriteWholeFile(path, "new", 3); }, readBack, cause)
                           : SaveThroughReadBack(
                                 target,
                                 [](CFile& file) {
                                     file.Write("new", 3);
                                     return true;
                                 },
                                 readBack, cause);
            EXPECT_EQ(seen, "new");
            EXPECT_EQ(result, readsBack ? FileReplaceResult::done : FileReplaceResult::notWritten);
            EXPECT_EQ(cause, readsBack ? "" : "item 2 reads back otherwise");
            EXPECT_EQ(ReadWholeFile(target.GetString()), readsBack ? "new" : "old");
            // The temporary file is gone in either outcome: it took the target's name or was
            // removed.
            EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"saved.dat"});
        }
    }
}

}  // namespace file_replace_test
