#include "platform/FileReplace.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// As many links as the system follows itself before it gives up.
const int kMaxLinkHops = 40;

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// What writing `path` would write: `path` with its symbolic links followed, in `target`, and
// whether it exists (with its status in `st`). False when the links cannot be followed.
bool FollowLinks(const char* path, std::string& target, struct stat& st, bool& exists)
{
    target = path;
    for (int hops = 0;; ++hops) {
        if (::lstat(target.c_str(), &st) != 0) {
            exists = false;
            return errno == ENOENT; // a new file, or a link to a file still to be made
        }
        exists = true;
        if (!S_ISLNK(st.st_mode))
            return true;
        if (hops == kMaxLinkHops)
            return false;
        std::string link(PATH_MAX, '\0');
        const ssize_t length = ::readlink(target.c_str(), link.data(), link.size());
        if (length <= 0 || std::size_t(length) >= link.size())
            return false;
        link.resize(std::size_t(length));
        target = link[0] == '/' ? link : FolderOf(target) + "/" + link;
    }
}

bool MayWrite(const std::string& target, const struct stat& st)
{
    return (st.st_mode & 0222) != 0 && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0;
}

// Gives the new file the permission bits, owner and group it is to have: those of the file it
// replaces, or those of a newly created file.
bool SetModeAndOwner(int fd, bool replacing, const struct stat& old)
{
    if (!replacing) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return ::fchmod(fd, 0666 & ~mask) == 0;
    }
    mode_t mode = old.st_mode & 0777;
    struct stat fresh {};
    if (::fstat(fd, &fresh) != 0)
        return false;
    if (fresh.st_uid != old.st_uid || fresh.st_gid != old.st_gid) {
        // The superuser keeps both; another user keeps at least a group it belongs to.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0 && ::fchown(fd, uid_t(-1), old.st_gid) != 0)
            mode &= ~mode_t(070);
    }
    return ::fchmod(fd, mode) == 0;
}

// Syncs the folder so that the rename is kept. A folder that cannot be opened for reading (write
// and search only) cannot be synced from here and is left to the system.
bool SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true;
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL; // some file systems cannot sync folders
    ::close(fd);
    return synced;
}

} // namespace

FileReplaceResult ReplaceFileThrough(const char* path, const std::function<bool(CFile&)>& write)
{
    if (!path || !*path)
        return FileReplaceResult::cannotOpen;
    std::string target;
    struct stat old {};
    bool exists = false;
    if (!FollowLinks(path, target, old, exists))
        return FileReplaceResult::cannotOpen;
    if (exists && (!S_ISREG(old.st_mode) || !MayWrite(target, old)))
        return FileReplaceResult::cannotOpen;

    const std::string folder = FolderOf(target);
    std::string temp = folder + (folder.back() == '/' ? "" : "/") + ".kes-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return FileReplaceResult::cannotOpen;

    CFile file;
    file.m_hFile = fd;
    bool written = false;
    try {
        written = SetModeAndOwner(fd, exists, old) && write(file) && file.IsOpen() && ::fsync(file.m_hFile) == 0;
        if (written)
            file.Close();
    } catch (const CFileException&) {
        written = false;
    } catch (const std::bad_alloc&) {
        written = false;
    } catch (...) {
        file.Abort();
        ::unlink(temp.c_str());
        throw;
    }
    if (!written) {
        file.Abort();
        ::unlink(temp.c_str());
        return FileReplaceResult::notWritten;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return FileReplaceResult::notWritten;
    }
    return SyncFolder(folder) ? FileReplaceResult::done : FileReplaceResult::notWritten;
}
