// The raw byte layer shared by the calculator record and text files: reads and writes that report
// their own failures with the file name ("Failed to load %s ", "Failed to save %s ") and return 0.
#pragma once
#include "platform/CFile.h"
#include "platform/CString.h"

class CKesmoFileBase : public CFile {
    DECLARE_DYNAMIC(CKesmoFileBase)
public:
    using CFile::Read;
    using CFile::Write;

    // Stores `path` as the file's name and opens it; a failure shows "Failed to open %s ".
    bool Open(const char* path, unsigned flags, CFileException* error = nullptr) override;

    // Exactly `count` raw bytes.
    virtual int ReadBytes(unsigned char* buf, unsigned count);
    virtual int WriteBytes(const unsigned char* buf, int count);
    // Up to `count` bytes, the number read in `got`; a short read is no failure here.
    virtual int Read(unsigned char* buf, unsigned count, unsigned& got);
    virtual int Write(const unsigned char* buf, unsigned count);

    const CString& GetName() const { return m_name; }
    // Names a file that was not opened by path (one in memory) for the messages about it.
    void SetName(const CString& name) { m_name = name; }

protected:
    CString m_name;
};
