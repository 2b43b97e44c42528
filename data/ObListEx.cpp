#include "data/ObListEx.h"

#include <cstring>

#include "common/Messages.h"

#include "data/gen7/McsImageFiles.h"

IMPLEMENT_DYNCREATE(CObListEx, CObList)

CObListEx::CObListEx() = default;

CObListEx::~CObListEx()
{
    FinalizeAccessors();
}

void CObListEx::FinalizeAccessors()
{
    m_mcs.Finalize();
    m_flash.Finalize();
}

int CObListEx::InitializeImage(const CString& path)
{
    if (path.IsEmpty())
        return 0;
    if (!m_flash.Initialize(path.GetString(), 2))
        return 0;
    m_flash.QuitFile();
    return 1;
}

int CObListEx::InitializeClip()
{
    return InitializeImage(GetTempClipFlashFileName());
}

int CObListEx::InitializeDrop()
{
    return InitializeImage(GetTempDropFlashFileName());
}

void CObListEx::FinalizeClip()
{
    FinalizeAccessors();
}

void CObListEx::FinalizeDrop()
{
    FinalizeAccessors();
}

int CObListEx::SetMcsFileName(const char* name)
{
    std::memset(m_szMcsFileName, 0, sizeof(m_szMcsFileName));
    if (!name)
        return 1;
    const std::size_t length = std::strlen(name);
    if (length >= kFileNameSize)
        return 0;
    std::memcpy(m_szMcsFileName, name, length);
    return 1;
}

int CObListEx::UpDateFile()
{
    if (m_szMcsFileName[0] == '\0')
        return 1;
    return SaveKesmoMcsFile(m_szMcsFileName, this);
}
