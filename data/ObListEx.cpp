/*
 * Makes and releases the storage images behind a generation-7 object list and writes the list to
 * its main-memory file. The clipboard, drop and private variants differ in where their path comes
 * from, and all three end in one routine that makes the image there and closes it again.
 */
#include "data/ObListEx.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "common/KesComnStrings.h"
#include "common/Messages.h"

#include "data/gen7/McsImageFiles.h"
#include "platform/HostFiles.h"

IMPLEMENT_DYNCREATE(CObListEx, CObList)

CObListEx::CObListEx() = default;

CObListEx::~CObListEx()
{
    // The accessors let go first, so that the storage accessor no longer has the private image
    // open when the file is removed.
    FinalizeAccessors();
    if (!m_ownImagePath.IsEmpty())
        RemoveFile(m_ownImagePath.GetString());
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

int CObListEx::InitializeOwnImage()
{
    // A repeated call makes the image anew under the same path, so the list has at most one file
    // to delete.
    if (!m_ownImagePath.IsEmpty())
        return InitializeImage(m_ownImagePath);
    // The shared temporary image's name says where the private temporary folder is (or shows why
    // there is none); the list's own image gets a fresh name beside it.
    const CString shared = GetTempFlashFileName();
    const int slash = shared.ReverseFind('/');
    if (shared.IsEmpty() || slash < 0)
        return 0;
    std::string path = std::string(shared.Left(slash + 1).GetString()) + "_TempFlsXXXXXX.g1s";
    const int descriptor = CreateUniqueFile(path, 4);
    if (descriptor < 0) {
        ErrorMessage(IDS_FAILED_OPEN, path.c_str());
        SetPcLinkError(PCLINK_REPORTED);
        return 0;
    }
    // The descriptor served to claim the name; the accessor opens the file by path. The path is
    // stored before the image is made, so the destructor removes the file even if that step fails.
    CloseDescriptor(descriptor);
    m_ownImagePath = path.c_str();
    return InitializeImage(m_ownImagePath);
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
    // The longest name taken has 259 characters, which leaves one of the zeros set above as the
    // terminator.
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
