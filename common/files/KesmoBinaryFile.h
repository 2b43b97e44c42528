// Calculator record files (".kes", ".cat"): ':'-led records closed by a checksum byte, on disk
// (CKesmoBinaryFile) or in memory (CKesmoBinaryMemFile). Every failure shows its message with the
// file name where it happens and returns 0; callers only pass the 0 upward.
#pragma once
#include <cstdint>

#include "common/files/KesmoFileBase.h"

// Data-record piece flags.
enum : unsigned short {
    KES_RECORD_FIRST = 0x0001,
    KES_RECORD_LAST = 0x0002,
    KES_RECORD_WHOLE = KES_RECORD_FIRST | KES_RECORD_LAST,
};

// The two's complement of the 8-bit sum of the bytes.
std::uint8_t KesRecordChecksum(const std::uint8_t* data, std::size_t count);

class CKesmoBinaryFile : public CKesmoFileBase {
    DECLARE_DYNAMIC(CKesmoBinaryFile)
public:
    CKesmoBinaryFile() = default;
    ~CKesmoBinaryFile() override = default;

    using CKesmoFileBase::Read;
    using CKesmoFileBase::Write;

    void Close() override;

    // One header record of `length` bytes; the caller may already have read the ':' and the first
    // `already` bytes into `buf`.
    virtual int ReadHeaderRecord(unsigned char* buf, int length, int already);
    virtual int WriteHeaderRecord(const unsigned char* buf, int length);
    // One piece of a data record (flags: KES_RECORD_FIRST / KES_RECORD_LAST); `skip` leading bytes of
    // the piece stay out of the checksum.
    virtual int ReadDataRecord(unsigned char* buf, long length, unsigned short flags, int skip);
    virtual int WriteDataRecord(const unsigned char* buf, long length, unsigned short flags);
protected:
    // Reads the ':' that starts a record; anything else is "%s is invalid format".
    int ReadRecordMark();

    std::uint8_t m_checksum = 0;
};

// The same records in a growing memory buffer (growth step 1,024 bytes); no Open is needed.
class CKesmoBinaryMemFile : public CKesmoBinaryFile {
    DECLARE_DYNAMIC(CKesmoBinaryMemFile)
public:
    CKesmoBinaryMemFile();
    ~CKesmoBinaryMemFile() override;

    using CKesmoBinaryFile::Read;
    using CKesmoBinaryFile::Write;

    CMemFile& GetMemFile() { return m_memory; }
    // The plain file operations reach the memory part.
    void Close() override;
    void Abort() override;
    unsigned Read(void* buffer, unsigned count) override;
    void Write(const void* buffer, unsigned count) override;
    std::uint64_t Seek(std::int64_t offset, unsigned from) override;
    std::uint64_t GetPosition() const override;
    std::uint64_t GetLength() const override;
    void SetLength(std::uint64_t length) override;
    void Flush() override {}

private:
    CMemFile m_memory;
};

// File kinds by extension: 1 ".kes", 2 ".cat", 3 ".g1r" / ".g1m", 4 ".g1s", else 0.
int GetKesmoFileType(const char* name);
