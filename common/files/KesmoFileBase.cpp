#include "common/files/KesmoFileBase.h"

#include "common/KesComnStrings.h"
#include "common/Messages.h"

IMPLEMENT_DYNAMIC(CKesmoFileBase, CFile)

bool CKesmoFileBase::Open(const char* path, unsigned flags, CFileException* error)
{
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
        Write(static_cast<const void*>(buf), count);
    } catch (const CFileException&) {
        ErrorMessage(IDS_FAILED_SAVE, m_name.GetString());
        return 0;
    }
    return 1;
}

int CKesmoFileBase::ReadBytes(unsigned char* buf, unsigned count)
{
    unsigned got = 0;
    if (!Read(buf, count, got))
        return 0;
    if (got != count) {
        ErrorMessage(IDS_FAILED_LOAD, m_name.GetString());
        return 0;
    }
    return 1;
}

int CKesmoFileBase::WriteBytes(const unsigned char* buf, int count)
{
    if (count < 0)
        return 0;
    return Write(buf, unsigned(count));
}
