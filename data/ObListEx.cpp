#include "data/ObListEx.h"

#include <cstring>

#include "data/Kes7Placeholder.h"

IMPLEMENT_DYNCREATE(CObListEx, CObList)

CObListEx::CObListEx() = default;

CObListEx::~CObListEx() = default;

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
    return Kes7Placeholder::SaveKesmoMcsFile(m_szMcsFileName, this);
}
