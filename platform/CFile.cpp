/*
 * Gives disk files and memory files one interface, with failures turned into CFileException. A
 * disk file is a POSIX descriptor in m_hFile, negative while closed, and the kernel keeps its
 * position; opening goes through OpenRegularFile, which turns away anything but a regular file. A
 * memory file keeps its own position and length over a buffer that GrowFile enlarges, and
 * m_autoDelete tells whether that buffer is its own to free. System calls report through errno,
 * which has to be saved before another call can overwrite it.
 */
#include "platform/CFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CFileException, CObject)
IMPLEMENT_DYNAMIC(CFile, CObject)
IMPLEMENT_DYNAMIC(CMemFile, CFile)

int CFileException::OsErrorToException(int osError)
{
    // Several numbers share one cause, so the exception carries the number as well. One without a
    // case, such as the ENXIO of OpenRegularFile, becomes genericException.
    switch (osError) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return accessDenied;
    case EBADF: return invalidFile;
    case ESPIPE:
    case EINVAL: return badSeek;
    case EIO: return hardIO;
    case ENOSPC:
    case EDQUOT: return diskFull;
    default: return genericException;
    }
}

void CFileException::ThrowOsError(int osError, const char* fileName)
{
    throw CFileException(OsErrorToException(osError), osError, fileName);
}

void CFileException::Throw(int cause, const char* fileName)
{
    throw CFileException(cause, 0, fileName);
}

int OpenRegularFile(const char* path, int oflags, unsigned mode)
{
    // Without O_NONBLOCK, opening a FIFO waits for the other end; O_NOCTTY keeps a terminal from
    // becoming ours. Neither changes how a regular file is opened.
    const int fd = ::open(path, oflags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    if (fd < 0)
        return -1;
    // The checks look at the opened descriptor, not the path, so the file examined is the one
    // returned. The first failing check decides: mode 0444 has no bit of 0222 and is refused for
    // writing, 0644 passes. The last branch also does work, taking off the added O_NONBLOCK unless
    // the caller asked for it.
    struct stat st {};
    int err = 0;
    if (::fstat(fd, &st) != 0)
        err = errno;
    else if (S_ISDIR(st.st_mode))
        err = EISDIR;
    else if (!S_ISREG(st.st_mode))
        err = ENXIO; // a FIFO, device or socket holds no file's bytes
    else if ((oflags & O_ACCMODE) != O_RDONLY && (st.st_mode & 0222) == 0)
        err = EACCES; // a file without any write bit is read-only, for root as well
    else if ((oflags & O_NONBLOCK) == 0 && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        err = errno;
    if (err != 0) {
        ::close(fd);
        errno = err;
        return -1;
    }
    return fd;
}

std::FILE* OpenRegularFileForReading(const char* path)
{
    const int fd = OpenRegularFile(path, O_RDONLY);
    if (fd < 0)
        return nullptr;
    // On success the stream owns the descriptor and fclose closes both; on failure it is still
    // ours to close.
    std::FILE* stream = ::fdopen(fd, "rb");
    if (stream == nullptr) {
        const int err = errno;
        ::close(fd);
        errno = err;
    }
    return stream;
}

CFile::CFile(const char* path, unsigned flags)
{
    CFileException error;
    if (!Open(path, flags, &error))
        throw error;
}

CFile::~CFile()
{
    if (m_hFile >= 0)
        ::close(m_hFile);
}

// Reports a failed open by returning false, but closing an earlier file first can throw. After a
// failure the object is closed, even if it had a file before.
bool CFile::Open(const char* path, unsigned flags, CFileException* error)
{
    if (m_hFile >= 0)
        Close();
    m_strFileName = path;
    int oflags = O_CLOEXEC;
    switch (flags & 3) {
    case modeRead: oflags |= O_RDONLY; break;
    case modeWrite: oflags |= O_WRONLY; break;
    default: oflags |= O_RDWR; break;
    }
    if (flags & modeCreate) {
        oflags |= O_CREAT;
        if (!(flags & modeNoTruncate))
            oflags |= O_TRUNC;
    }
    int fd = -1;
    // Stands for a null path, which is thus reported as fileNotFound.
    int err = ENOENT;
    if (path) {
        fd = OpenRegularFile(path, oflags);
        err = errno;
    }
    if (fd < 0) {
        if (error) {
            error->m_lOsError = err;
            error->m_cause = CFileException::OsErrorToException(err);
            error->m_strFileName = path;
        }
        return false;
    }
    m_hFile = fd;
    return true;
}

void CFile::Close()
{
    if (m_hFile >= 0) {
        int rc = ::close(m_hFile);
        int err = errno;
        // Cleared before the throw, so the destructor cannot close the same number again, which
        // another file may have got by then.
        m_hFile = -1;
        if (rc != 0)
            CFileException::ThrowOsError(err, m_strFileName);
    }
}

void CFile::Abort()
{
    if (m_hFile >= 0)
        ::close(m_hFile);
    m_hFile = -1;
}

unsigned CFile::Read(void* buffer, unsigned count)
{
    if (m_hFile < 0)
        CFileException::Throw(CFileException::invalidFile, m_strFileName);
    // A single read may give fewer bytes than asked, so it is repeated until count is reached or
    // the file ends: with 60 bytes left, a request for 100 returns 60.
    unsigned done = 0;
    auto out = static_cast<char*>(buffer);
    while (done < count) {
        ssize_t n = ::read(m_hFile, out + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            CFileException::ThrowOsError(errno, m_strFileName);
        }
        if (n == 0)
            break;
        done += unsigned(n);
    }
    return done;
}

void CFile::Write(const void* buffer, unsigned count)
{
    if (m_hFile < 0)
        CFileException::Throw(CFileException::invalidFile, m_strFileName);
    unsigned done = 0;
    auto in = static_cast<const char*>(buffer);
    // A partial write goes on from where it stopped. If a later step throws, the bytes before it
    // have already been written.
    while (done < count) {
        ssize_t n = ::write(m_hFile, in + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            CFileException::ThrowOsError(errno, m_strFileName);
        }
        done += unsigned(n);
    }
}

std::uint64_t CFile::Seek(std::int64_t offset, unsigned from)
{
    // Any value but begin or current counts from the end.
    int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : SEEK_END;
    off_t pos = ::lseek(m_hFile, off_t(offset), whence);
    if (pos < 0)
        CFileException::ThrowOsError(errno, m_strFileName);
    return std::uint64_t(pos);
}

std::uint64_t CFile::GetPosition() const
{
    off_t pos = ::lseek(m_hFile, 0, SEEK_CUR);
    if (pos < 0)
        CFileException::ThrowOsError(errno, m_strFileName);
    return std::uint64_t(pos);
}

std::uint64_t CFile::GetLength() const
{
    struct stat st {};
    if (::fstat(m_hFile, &st) != 0)
        CFileException::ThrowOsError(errno, m_strFileName);
    return std::uint64_t(st.st_size);
}

void CFile::SetLength(std::uint64_t length)
{
    // Lengthening adds zeros. The position stays, unlike in CMemFile: at 100, after a cut to 40,
    // it is still 100.
    if (::ftruncate(m_hFile, off_t(length)) != 0)
        CFileException::ThrowOsError(errno, m_strFileName);
}

void CFile::Flush()
{
    if (m_hFile >= 0 && ::fsync(m_hFile) != 0 && errno != EINVAL)
        CFileException::ThrowOsError(errno, m_strFileName);
}

CString CFile::GetFileName() const
{
    // For "/a/b.txt" the last slash is at 2, so the name starts at 3; without a slash the whole
    // text is the name.
    int slash = m_strFileName.ReverseFind('/');
    return slash < 0 ? m_strFileName : m_strFileName.Mid(slash + 1);
}

void CFile::Remove(const char* path)
{
    if (::unlink(path) != 0)
        CFileException::ThrowOsError(errno, path);
}

void CFile::Rename(const char* from, const char* to)
{
    if (::rename(from, to) != 0)
        CFileException::ThrowOsError(errno, from);
}

// ---- CMemFile

CMemFile::CMemFile(unsigned growBytes) : m_growBytes(growBytes) {}

CMemFile::CMemFile(std::uint8_t* buffer, unsigned size, unsigned growBytes)
{
    Attach(buffer, size, growBytes);
}

CMemFile::~CMemFile()
{
    Free();
}

void CMemFile::Free()
{
    if (m_autoDelete)
        std::free(m_buffer);
    m_buffer = nullptr;
    m_bufferSize = m_fileSize = m_position = 0;
}

void CMemFile::Attach(std::uint8_t* buffer, unsigned size, unsigned growBytes)
{
    Free();
    m_buffer = buffer;
    m_bufferSize = size;
    // With a growth step the attached bytes are free space to write into; without one, they are
    // the file's contents.
    m_fileSize = growBytes == 0 ? size : 0;
    m_position = 0;
    m_growBytes = growBytes;
    m_autoDelete = false;
}

// Hands the buffer over without its size. A buffer grown here came from malloc or realloc, so the
// new owner releases it with free.
std::uint8_t* CMemFile::Detach()
{
    std::uint8_t* buffer = m_buffer;
    m_buffer = nullptr;
    m_bufferSize = m_fileSize = m_position = 0;
    m_autoDelete = true;
    return buffer;
}

bool CMemFile::Open(const char*, unsigned, CFileException* error)
{
    // A memory file is never opened by name.
    if (error)
        error->m_cause = CFileException::genericException;
    return false;
}

void CMemFile::Close()
{
    Free();
    m_autoDelete = true;
}

void CMemFile::Abort()
{
    Close();
}

unsigned CMemFile::Read(void* buffer, unsigned count)
{
    if (m_position >= m_fileSize || count == 0)
        return 0;
    std::uint64_t n = m_fileSize - m_position;
    if (n > count)
        n = count;
    std::memcpy(buffer, m_buffer + m_position, std::size_t(n));
    m_position += n;
    return unsigned(n);
}

void CMemFile::GrowFile(std::uint64_t newSize)
{
    if (newSize <= m_bufferSize)
        return;
    if (m_growBytes == 0)
        CFileException::Throw(CFileException::diskFull, m_strFileName);
    std::uint64_t grown = m_bufferSize;
    // Grows in whole steps: from 1000 bytes in steps of 1024, a need for 2100 gives 2024, then
    // 3048.
    while (grown < newSize)
        grown += m_growBytes;
    std::uint8_t* fresh = nullptr;
    if (m_autoDelete) {
        // Kept in fresh until checked: when realloc fails, the old buffer is still valid and still
        // held in m_buffer.
        fresh = static_cast<std::uint8_t*>(std::realloc(m_buffer, std::size_t(grown)));
    } else {
        // An attached buffer belongs to the caller: copy it into our own.
        fresh = static_cast<std::uint8_t*>(std::malloc(std::size_t(grown)));
        if (fresh && m_buffer)
            std::memcpy(fresh, m_buffer, std::size_t(m_fileSize));
    }
    if (!fresh)
        CFileException::Throw(CFileException::diskFull, m_strFileName);
    // Has to come before m_bufferSize changes, because the old size marks where the added bytes
    // start.
    std::memset(fresh + m_bufferSize, 0, std::size_t(grown - m_bufferSize));
    m_buffer = fresh;
    m_bufferSize = grown;
    m_autoDelete = true;
}

void CMemFile::Write(const void* buffer, unsigned count)
{
    if (count == 0)
        return;
    std::uint64_t end = m_position + count;
    // May move m_buffer or throw, so it comes before the copy and before position and length
    // change.
    GrowFile(end);
    std::memcpy(m_buffer + m_position, buffer, count);
    m_position = end;
    if (end > m_fileSize)
        m_fileSize = end;
}

std::uint64_t CMemFile::Seek(std::int64_t offset, unsigned from)
{
    std::int64_t base = from == begin ? 0 : from == current ? std::int64_t(m_position) : std::int64_t(m_fileSize);
    std::int64_t pos = base + offset;
    if (pos < 0)
        CFileException::Throw(CFileException::badSeek, m_strFileName);
    // Makes room but leaves the length, so a read there returns 0 until a write or SetLength
    // extends the file.
    if (std::uint64_t(pos) > m_fileSize)
        GrowFile(std::uint64_t(pos));
    m_position = std::uint64_t(pos);
    return m_position;
}

void CMemFile::SetLength(std::uint64_t length)
{
    GrowFile(length);
    // The buffer may still hold bytes from before an earlier cut, so they are cleared before they
    // count as contents again.
    if (length > m_fileSize)
        std::memset(m_buffer + m_fileSize, 0, std::size_t(length - m_fileSize));
    m_fileSize = length;
    if (m_position > length)
        m_position = length;
}
