/*
 * Turns the exceptions of the file operations into a message with the file's name and a return
 * value of 0. ReadBytes adds the demand for an exact count on top of Read, which accepts a short
 * result.
 */
#include "common/files/KesmoFileBase.h"

#include <cstdint>
#include <string>

#include "common/KesComnStrings.h"
#include "common/Messages.h"

IMPLEMENT_DYNAMIC(CKesmoFileBase, CFile)

bool CKesmoFileBase::Open(const char* path, unsigned flags, CFileException* error)
{
    // Stored before opening, so that the failure message can already name the file.
    m_name = path;
    if (!CFile::Open(path, flags, error)) {
        ErrorMessage(IDS_FAILED_OPEN, m_name.GetString());
        return false;
    }
    return true;
}

int CKesmoFileBase::Read(unsigned char* buf, unsigned count, unsigned& got)
{
    got = 0;
    try {
        got = Read(static_cast<void*>(buf), count);
    } catch (const CFileException&) {
        ErrorMessage(IDS_FAILED_LOAD, m_name.GetString());
        return 0;
    }
    return 1;
}

int CKesmoFileBase::Write(const unsigned char* buf, unsigned count)
{
    try {
        // The cast selects the raw overload; without it this method would call itself endlessly.
        Write(static_cast<const void*>(buf), count);
    } catch (const CFileException&) {
        ErrorMessage(IDS_FAILED_SAVE, m_name.GetString());
        return 0;
    }
    return 1;
}

int CKesmoFileBase::ReadBytes(unsigned char* buf, unsigned count)
{
    // Taken before reading, so that start + got is where the file ends: from 100, wanting 20 and
    // getting 5, the message says byte 105 and 15 missing.
    const std::uint64_t start = GetPosition();
    unsigned got = 0;
    if (!Read(buf, count, got))
        return 0;
    if (got != count) {
        // A file cut short: where it ends and how much of the record being read is missing.
        const unsigned missing = count - got;
        const std::string reason =
            start + got == 0 ? std::string("The file is empty.")
                             : "The file ends at byte " + std::to_string(start + got) + " within a record: " +
                                   std::to_string(missing) + (missing == 1 ? " more byte was" : " more bytes were") +
                                   " expected.";
        FileErrorMessage(IDS_FAILED_LOAD, m_name.GetString(), reason.c_str());
        return 0;
    }
    return 1;
}

int CKesmoFileBase::WriteBytes(const unsigned char* buf, int count)
{
    // A negative count would become a huge unsigned one.
    if (count < 0)
        return 0;
    return Write(buf, unsigned(count));
}
