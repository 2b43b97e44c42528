/*
 * Frames calculator data as records: a ':' mark, the bytes, then one checksum byte that brings the
 * 8-bit sum of bytes and checksum to zero. Header records go through in one call, while data
 * records may be passed in pieces whose running checksum is kept in m_checksum between calls. The
 * pieces of one record must therefore follow each other on the same object, opened by the first
 * flag and closed by the last. The in-memory class replaces only the plain file operations, so the
 * record methods work on it unchanged.
 */
#include "common/files/KesmoBinaryFile.h"

#include <cstring>

#include "common/KesComnStrings.h"
#include "common/Messages.h"
#include "platform/StringTable.h"

IMPLEMENT_DYNAMIC(CKesmoBinaryFile, CKesmoFileBase)
IMPLEMENT_DYNAMIC(CKesmoBinaryMemFile, CKesmoBinaryFile)

namespace {
constexpr long kLongPiece = 0x7FFF; // pieces this long add their bytes plainly to the checksum

// The sum wraps at 256: 0xF0 and 0x20 give 0x10.
std::uint8_t Sum(const std::uint8_t* data, std::size_t count)
{
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < count; ++i)
        sum = std::uint8_t(sum + data[i]);
    return sum;
}
} // namespace

std::uint8_t KesRecordChecksum(const std::uint8_t* data, std::size_t count)
{
    // Bytes 1, 2 and 3 sum to 6, so the checksum is 0xFA, and 6 + 0xFA wraps to 0.
    return std::uint8_t(0u - Sum(data, count));
}

void CKesmoBinaryFile::Close()
{
    CFile::Close();
}

int CKesmoBinaryFile::ReadRecordMark()
{
    unsigned char colon = 0;
    if (!ReadBytes(&colon, 1))
        return 0;
    if (colon != ':') {
        ErrorMessage(IDS_INVALID_FORMAT, m_name.GetString());
        return 0;
    }
    return 1;
}

int CKesmoBinaryFile::ReadHeaderRecord(unsigned char* buf, int length, int already)
{
    if (!buf || length < 0 || already < 0 || already > length) {
        ErrorMessage(IDS_INVALID_FORMAT, m_name.GetString());
        return 0;
    }
    // A non-zero `already` means the mark has been consumed too; with 0 the mark must still be the
    // next byte in the file.
    if (already == 0 && !ReadRecordMark())
        return 0;
    if (!ReadBytes(buf + already, unsigned(length - already)))
        return 0;
    unsigned char checksum = 0;
    if (!ReadBytes(&checksum, 1))
        return 0;
    // The checksum covers the whole record, so the bytes the caller read beforehand must already
    // stand at the start of `buf`.
    if (checksum != KesRecordChecksum(buf, std::size_t(length))) {
        ErrorMessage(IDS_INVALID_FORMAT, m_name.GetString());
        return 0;
    }
    return 1;
}

int CKesmoBinaryFile::WriteHeaderRecord(const unsigned char* buf, int length)
{
    if (length < 0 || (!buf && length > 0))
        return 0;
    const unsigned char colon = ':';
    if (!Write(&colon, 1))
        return 0;
    if (length > 0 && !Write(buf, unsigned(length)))
        return 0;
    const unsigned char checksum = KesRecordChecksum(buf, std::size_t(length));
    return Write(&checksum, 1);
}

int CKesmoBinaryFile::ReadDataRecord(unsigned char* buf, long length, unsigned short flags, int skip)
{
    if (length < 0 || skip < 0) {
        ErrorMessage(IDS_INVALID_FORMAT, m_name.GetString());
        return 0;
    }
    // Only the first piece resets the running checksum; later pieces continue from the value the
    // previous call left.
    if (flags & KES_RECORD_FIRST) {
        if (!ReadRecordMark())
            return 0;
        m_checksum = 0;
    }
    // A null `buf` or zero length transfers nothing, yet the flags still take effect, so a record
    // can be opened or closed without data.
    if (buf && length != 0) {
        if (!ReadBytes(buf, unsigned(length)))
            return 0;
        if (length < kLongPiece) {
            // The leading `skip` bytes stay out of the checksum (never more than the piece holds).
            long from = skip < length ? skip : length;
            // With length 10 and skip 4, bytes 4 to 9 are subtracted. Subtracting as it goes
            // leaves the sum already negated, ready to compare at the end.
            m_checksum = std::uint8_t(m_checksum - Sum(buf + from, std::size_t(length - from)));
        } else {
            m_checksum = std::uint8_t(m_checksum + Sum(buf, std::size_t(length)));
        }
    }
    if (flags & KES_RECORD_LAST) {
        unsigned char checksum = 0;
        if (!ReadBytes(&checksum, 1))
            return 0;
        // A closing piece of 0x7FFF bytes or more was added plainly, so the negation happens here,
        // once.
        if (length > kLongPiece - 1)
            m_checksum = std::uint8_t(0u - m_checksum);
        if (checksum != m_checksum) {
            ErrorMessage(IDS_INVALID_FORMAT, m_name.GetString());
            return 0;
        }
    }
    return 1;
}

int CKesmoBinaryFile::WriteDataRecord(const unsigned char* buf, long length, unsigned short flags)
{
    if (length < 0)
        return 0;
    if (flags & KES_RECORD_FIRST) {
        const unsigned char colon = ':';
        if (!Write(&colon, 1))
            return 0;
        m_checksum = 0;
    }
    if (buf && length != 0) {
        if (!Write(buf, unsigned(length)))
            return 0;
        // This choice must stay the same as in ReadDataRecord, or written records would fail their
        // check on reading. Pieces that are all short give the same checksum however the record is
        // split.
        if (length < kLongPiece)
            m_checksum = std::uint8_t(m_checksum - Sum(buf, std::size_t(length)));
        else
            m_checksum = std::uint8_t(m_checksum + Sum(buf, std::size_t(length)));
    }
    if (flags & KES_RECORD_LAST) {
        if (length > kLongPiece - 1)
            m_checksum = std::uint8_t(0u - m_checksum);
        const unsigned char checksum = m_checksum;
        if (!Write(&checksum, 1))
            return 0;
    }
    return 1;
}

// ---- in memory

CKesmoBinaryMemFile::CKesmoBinaryMemFile() : m_memory(1024) {}

CKesmoBinaryMemFile::~CKesmoBinaryMemFile() = default;

void CKesmoBinaryMemFile::Close() { m_memory.Close(); }
void CKesmoBinaryMemFile::Abort() { m_memory.Abort(); }
// The reporting Read and Write of the base class end up in these overrides, which is how the
// record methods reach the memory.
unsigned CKesmoBinaryMemFile::Read(void* buffer, unsigned count) { return m_memory.Read(buffer, count); }
void CKesmoBinaryMemFile::Write(const void* buffer, unsigned count) { m_memory.Write(buffer, count); }
std::uint64_t CKesmoBinaryMemFile::Seek(std::int64_t offset, unsigned from) { return m_memory.Seek(offset, from); }
std::uint64_t CKesmoBinaryMemFile::GetPosition() const { return m_memory.GetPosition(); }
std::uint64_t CKesmoBinaryMemFile::GetLength() const { return m_memory.GetLength(); }
void CKesmoBinaryMemFile::SetLength(std::uint64_t length) { m_memory.SetLength(length); }

int GetKesmoFileType(const char* name)
{
    if (!name)
        return 0;
    // Only the last path component can hold the extension.
    const char* base = std::strrchr(name, '/');
    base = base ? base + 1 : name;
    const char* dot = std::strrchr(base, '.');
    if (!dot)
        return 0;
    // The text kept here includes the dot, and only the last dot counts: "a.b.kes" gives ".kes".
    CString extension(dot);
    static const struct {
        int id;
        int kind;
    } kinds[] = {{IDS_EXT_KES, 1}, {IDS_EXT_CAT, 2}, {IDS_EXT_G1R, 3}, {IDS_EXT_G1M, 3}, {IDS_EXT_G1S, 4}};
    for (const auto& k : kinds) {
        if (extension.CompareNoCase(LoadResString(k.id)) == 0)
            return k.kind;
    }
    return 0;
}
