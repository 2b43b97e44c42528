/*
 * Reads lines through a block buffer and splits them into fields, while written lines bypass that
 * buffer and go straight to the file. The file's own position usually runs ahead of the line being
 * read, so the logical position is worked out from the buffer's fill and read offset. Every jump
 * must discard the buffer, or ReadLine would go on serving bytes from the old place.
 */
#include "common/files/KesmoTextFile.h"

#include <cstring>

#include "common/KesComnStrings.h"
#include "common/Messages.h"

IMPLEMENT_DYNAMIC(CKesmoTextFile, CKesmoFileBase)

CKesmoTextFile::CKesmoTextFile() : m_buffer(new std::uint8_t[kBufferSize]) {}

CKesmoTextFile::~CKesmoTextFile() = default;

bool CKesmoTextFile::Open(const char* path, unsigned flags, CFileException* error)
{
    m_lineCount = 0;
    if (!CKesmoFileBase::Open(path, flags, error))
        return false;
    // Position and fill both become the full buffer size, which makes the next ReadLine refill
    // instead of taking the end of the file for reached.
    MarkBufferUsedUp();
    return true;
}

void CKesmoTextFile::Close()
{
    CFile::Close();
}

int CKesmoTextFile::ReadLine(CString& line)
{
    line.Empty();
    for (;;) {
        if (m_bufferPos >= m_bufferFill) {
            // A short fill marks the end of the file. A file of exactly 4096 bytes needs one more
            // refill, which gets 0 bytes and then stops here.
            if (m_bufferFill < kBufferSize)
                break; // the last refill reached the end of the file
            unsigned got = 0;
            if (!Read(m_buffer.get(), kBufferSize, got))
                return 0;
            m_bufferFill = got;
            m_bufferPos = 0;
            continue;
        }
        // Take everything up to and including the next line feed in one piece.
        const std::uint8_t* start = m_buffer.get() + m_bufferPos;
        std::uint32_t available = m_bufferFill - m_bufferPos;
        auto lf = static_cast<const std::uint8_t*>(std::memchr(start, '\n', available));
        std::uint32_t take = lf ? std::uint32_t(lf - start) + 1 : available;
        // Appending lets a line longer than the buffer, or one crossing its edge, grow over
        // several refills.
        line.Append(start, int(take));
        m_bufferPos += take;
        if (lf)
            break;
    }
    ++m_lineCount;
    m_pastEnd = line.IsEmpty();
    return 1;
}

int CKesmoTextFile::WriteLine(const char* text)
{
    static const unsigned char crlf[] = {'\r', '\n'};
    // `text` must not be null, since its length is measured first.
    if (!WriteBytes(reinterpret_cast<const unsigned char*>(text), int(std::strlen(text))))
        return 0;
    return WriteBytes(crlf, 2);
}

int CKesmoTextFile::SetFirstLine()
{
    int result = 1;
    try {
        Seek(0, begin);
    } catch (const CFileException&) {
        ErrorMessage(IDS_FAILED_SEEK, m_name.GetString());
        result = 0;
    }
    // The counter and buffer are reset even when the seek failed.
    m_lineCount = 0;
    MarkBufferUsedUp();
    return result;
}

int CKesmoTextFile::GetLine(unsigned long& position, int& line)
{
    try {
        // After a first refill of 4096 bytes with 10 used, this gives 4096 - 4096 + 10 = 10. With
        // a discarded buffer the two terms cancel and the file's own position remains.
        position = static_cast<unsigned long>(GetPosition() - m_bufferFill + m_bufferPos);
    } catch (const CFileException&) {
        ErrorMessage(IDS_FAILED_SEEK, m_name.GetString());
        return 0;
    }
    line = int(m_lineCount);
    return 1;
}

int CKesmoTextFile::SetLine(unsigned long position, int line)
{
    int result = 1;
    try {
        Seek(std::int64_t(position), begin);
    } catch (const CFileException&) {
        ErrorMessage(IDS_FAILED_SEEK, m_name.GetString());
        result = 0;
    }
    // The line number is taken as given, so it should come from the same GetLine call as the
    // position.
    m_lineCount = std::uint32_t(line);
    MarkBufferUsedUp();
    return result;
}

int CKesmoTextFile::GetToken(const CString& line, int pos, const char* delimiter, CString& token)
{
    token.Empty();
    const int length = line.GetLength();
    if (pos < 0 || pos >= length)
        return -1;
    char c = line[pos];
    if (c == '\r' || c == '\n' || c == '\0')
        return -1;
    // Leading blanks are dropped before the delimiter is looked for, so a run of tabs counts as
    // one gap even when tab is the delimiter.
    while (pos < length && (line[pos] == ' ' || line[pos] == '\t'))
        ++pos;
    const char stop = delimiter ? delimiter[0] : '\0';
    for (;;) {
        c = pos < length ? line[pos] : '\0';
        // For "a,b" and ",", position 0 gives "a" and returns 2, position 2 gives "b" and returns
        // 3, and position 3 returns -1.
        if (stop != '\0' && c == stop)
            return pos + 1;
        if (c == '\0' || c == '\r')
            return pos;
        token += c;
        ++pos;
    }
}

int CKesmoTextFile::GetTokenExt(const CString& line, int& pos, const char* delimiter, const char* keyword)
{
    CString token;
    // `pos` moves on even when the keyword does not match, and becomes -1 when no field is left.
    pos = GetToken(line, pos, delimiter, token);
    if (pos == -1)
        return 0;
    int n = int(std::strlen(keyword));
    if (token.GetLength() < n)
        return 0;
    return token.Left(n).CompareNoCase(CString(keyword)) == 0 ? 1 : 0;
}
