// Calculator text files, read line by line through a 4,096-byte buffer and written line by line
// with CR LF; the line counter and the reading position can be recorded and restored. Failures show
// their message with the file name and return 0.
#pragma once
#include <cstdint>
#include <memory>

#include "common/files/KesmoFileBase.h"

class CKesmoTextFile : public CKesmoFileBase {
    DECLARE_DYNAMIC(CKesmoTextFile)
public:
    static constexpr unsigned kBufferSize = 4096;

    CKesmoTextFile();
    ~CKesmoTextFile() override;

    using CKesmoFileBase::Read;
    using CKesmoFileBase::Write;

    bool Open(const char* path, unsigned flags, CFileException* error = nullptr) override;
    void Close() override;

    // The next line with its line end (LF or CR LF); at the end of the file, the last line without
    // one, then empty lines. Each call counts a line.
    virtual int ReadLine(CString& line);
    // `text`, then CR LF.
    virtual int WriteLine(const char* text);
    virtual int SetFirstLine();
    // The file offset of the next byte ReadLine returns, and the line counter.
    virtual int GetLine(unsigned long& position, int& line);
    virtual int SetLine(unsigned long position, int line);

    // The next field of `line` from `pos` up to the first character of `delimiter`; the position
    // after it, or -1.
    static int GetToken(const CString& line, int pos, const char* delimiter, CString& token);
    // The next field, advancing `pos`; 1 when the field begins with `keyword` (any letter case).
    static int GetTokenExt(const CString& line, int& pos, const char* delimiter, const char* keyword);

    std::uint32_t GetLineCount() const { return m_lineCount; }
    // Whether the last ReadLine found the end of the file (and gave an empty line): the line counter
    // is then one past the file's last line.
    bool IsPastEnd() const { return m_pastEnd; }

private:
    void MarkBufferUsedUp()
    {
        m_bufferPos = kBufferSize;
        m_bufferFill = kBufferSize;
    }

    std::uint32_t m_lineCount = 0;
    bool m_pastEnd = false;
    std::unique_ptr<std::uint8_t[]> m_buffer;
    std::uint32_t m_bufferPos = kBufferSize;
    std::uint32_t m_bufferFill = kBufferSize;
};
