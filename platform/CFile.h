// Files over POSIX descriptors, and files held in memory. Failures raise CFileException (by value),
// as the record and text layers expect to catch them around each read and write.
#pragma once
#include <cstdint>
#include <cstdio>

#include "platform/CObject.h"
#include "platform/CString.h"

class CFileException : public CObject {
    DECLARE_DYNAMIC(CFileException)
public:
    enum Cause {
        none = 0,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
    };

    CFileException(int cause = none, int osError = 0, const char* fileName = nullptr)
        : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}

    // Maps an errno value to a cause.
    static int OsErrorToException(int osError);
    [[noreturn]] static void ThrowOsError(int osError, const char* fileName = nullptr);
    [[noreturn]] static void Throw(int cause, const char* fileName = nullptr);

    int m_cause;
    int m_lOsError;
    CString m_strFileName;
};

// Opens `path` with the open(2) flags `oflags` when it names a regular file. A folder, FIFO, device
// or socket is refused (EISDIR, or ENXIO for the others) without waiting for a peer; so is writing
// to a file without any write bit (EACCES), even for root. Returns the
// descriptor (close-on-exec), or -1 with errno set.
int OpenRegularFile(const char* path, int oflags, unsigned mode = 0666);
// The same for reading as a stdio stream ("rb"): null, with errno set, unless `path` names a
// regular file that could be opened.
std::FILE* OpenRegularFileForReading(const char* path);

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags : unsigned {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    CFile() = default;
    // Opens or throws CFileException.
    CFile(const char* path, unsigned flags);
    ~CFile() override;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Opens `path`; on failure fills `error` (when given) and returns false.
    virtual bool Open(const char* path, unsigned flags, CFileException* error = nullptr);
    virtual void Close();
    // Closes without raising; used on error paths.
    virtual void Abort();
    virtual unsigned Read(void* buffer, unsigned count);
    virtual void Write(const void* buffer, unsigned count);
    virtual std::uint64_t Seek(std::int64_t offset, unsigned from);
    virtual std::uint64_t GetPosition() const;
    virtual std::uint64_t GetLength() const;
    virtual void SetLength(std::uint64_t length);
    virtual void Flush();

    void SeekToBegin() { Seek(0, begin); }
    std::uint64_t SeekToEnd() { return Seek(0, end); }

    bool IsOpen() const { return m_hFile >= 0; }
    CString GetFilePath() const { return m_strFileName; }
    // The last path component.
    CString GetFileName() const;

    static void Remove(const char* path);
    static void Rename(const char* from, const char* to);

    int m_hFile = -1;

protected:
    CString m_strFileName;
};

// A file in a growing memory buffer. The buffer is allocated with malloc; an attached buffer may
// grow only when a growth step is given, and then must come from malloc too.
class CMemFile : public CFile {
    DECLARE_DYNAMIC(CMemFile)
public:
    explicit CMemFile(unsigned growBytes = 1024);
    CMemFile(std::uint8_t* buffer, unsigned size, unsigned growBytes = 0);
    ~CMemFile() override;

    void Attach(std::uint8_t* buffer, unsigned size, unsigned growBytes = 0);
    // Hands the buffer to the caller (free it with free()); the file is empty afterwards.
    std::uint8_t* Detach();

    bool Open(const char* path, unsigned flags, CFileException* error = nullptr) override;
    void Close() override;
    void Abort() override;
    unsigned Read(void* buffer, unsigned count) override;
    void Write(const void* buffer, unsigned count) override;
    std::uint64_t Seek(std::int64_t offset, unsigned from) override;
    std::uint64_t GetPosition() const override { return m_position; }
    std::uint64_t GetLength() const override { return m_fileSize; }
    void SetLength(std::uint64_t length) override;
    void Flush() override {}

    const std::uint8_t* GetBuffer() const { return m_buffer; }

private:
    void GrowFile(std::uint64_t newSize);
    void Free();

    std::uint8_t* m_buffer = nullptr;
    std::uint64_t m_bufferSize = 0;
    std::uint64_t m_fileSize = 0;
    std::uint64_t m_position = 0;
    unsigned m_growBytes = 1024;
    bool m_autoDelete = true;
};
