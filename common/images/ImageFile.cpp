#include "common/images/ImageFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

#include "common/images/DibFile.h"
#include "common/KesComnStrings.h"
#include "common/Messages.h"
#include "platform/StringTable.h"

IMPLEMENT_DYNAMIC(CImageFile, CFile)

int CImageFile::SaveThrough(const char* path, const std::function<bool(CFile&)>& write)
{
    m_name = path;
    if (!path || !*path) {
        ErrorMessage(IDS_FAILED_OPEN, path ? path : "");
        return 0;
    }
    CString temp = CString(path) + ".XXXXXX";
    const int fd = ::mkstemp(temp.GetBuffer());
    if (fd < 0) {
        ErrorMessage(IDS_FAILED_OPEN, path);
        return 0;
    }
    // The file gets the permissions a newly created file would get.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);

    CFile file;
    file.m_hFile = fd;
    bool written = false;
    try {
        written = write(file);
        if (written)
            file.Close();
    } catch (const CFileException&) {
        written = false;
    } catch (const std::bad_alloc&) {
        written = false;
    }
    if (!written) {
        file.Abort();
        std::remove(temp.GetString());
        ErrorMessage(IDS_FAILED_SAVE, path);
        return 0;
    }
    if (std::rename(temp.GetString(), path) != 0) {
        std::remove(temp.GetString());
        ErrorMessage(IDS_FAILED_SAVE, path);
        return 0;
    }
    return 1;
}

int GetImageFileType(const char* path)
{
    if (!path)
        return KES_IMAGE_NONE;
    const CString name(path);
    const int dot = name.ReverseFind('.');
    if (dot < 0)
        return KES_IMAGE_NONE;
    const CString extension = name.Mid(dot);
    struct Kind {
        int id;
        int kind;
    };
    static const Kind kinds[] = {
        {IDS_EXT_BMP, KES_IMAGE_BMP},
        {IDS_EXT_DIB, KES_IMAGE_BMP},
        {IDS_EXT_TIF, KES_IMAGE_TIF},
        {IDS_EXT_PCX, KES_IMAGE_PCX},
    };
    for (const Kind& k : kinds) {
        const CString text = LoadResString(k.id);
        if (!text.IsEmpty() && extension.CompareNoCase(text) == 0)
            return k.kind;
    }
    return KES_IMAGE_NONE;
}

CImageFile* ConstructImageFile(const char* path)
{
    if (GetImageFileType(path) != KES_IMAGE_BMP)
        return nullptr; // TIFF and PCX files are written, never read
    auto* image = new (std::nothrow) CDibFile();
    if (!image)
        return nullptr;
    if (!image->Load(path)) {
        delete image;
        return nullptr;
    }
    return image;
}

HGLOBALBLOCK CopyHandle(const CByteBlock* block)
{
    if (!block)
        return nullptr;
    return CByteBlock::FromBytes(block->data(), block->size());
}
