/*
 * Saves an image file through a caller's writer and reports the outcome, tells an image's kind
 * from its name, and loads an image object. Both SaveThrough forms end in SaveThroughReadBack,
 * whose result picks the message and the 1 or 0 returned. ConstructImageFile asks GetImageFileType
 * first, so a name of another kind is turned down before an object is made.
 */
#include "common/images/ImageFile.h"

#include <new>
#include <string>

#include "common/images/DibFile.h"
#include "common/KesComnStrings.h"
#include "common/Messages.h"
#include "platform/FileReplace.h"
#include "platform/StringTable.h"

IMPLEMENT_DYNAMIC(CImageFile, CFile)

int CImageFile::SaveThrough(const char* path, const std::function<bool(CFile&)>& write)
{
    return SaveThrough(path, write, [](const char*) { return std::string(); });
}

int CImageFile::SaveThrough(const char* path, const std::function<bool(CFile&)>& write,
                            const std::function<std::string(const char* writtenPath)>& readBack)
{
    m_name = path;
    // Cleared first, so that a refusal left by an earlier save on the same object cannot show up
    // in this one's message.
    m_refusal.clear();
    std::string cause;
    switch (SaveThroughReadBack(path, write, readBack, cause)) {
    case FileReplaceResult::done:
        return 1;
    case FileReplaceResult::cannotOpen:
        FileErrorMessage(IDS_FAILED_SAVE, path ? path : "", WhyFileCannotBeReplaced(path).c_str());
        return 0;
    case FileReplaceResult::notWritten:
        break;
    }
    // A cause from the replacement or read-back step wins over the writer's own reason.
    FileErrorMessage(IDS_FAILED_SAVE, path, (cause.empty() ? m_refusal : cause).c_str());
    return 0;
}

int GetImageFileType(const char* path)
{
    if (!path)
        return KES_IMAGE_NONE;
    const CString name(path);
    const int dot = name.ReverseFind('.');
    if (dot < 0)
        return KES_IMAGE_NONE;
    // The dot stays in: "scan.old.BMP" has its last dot at 8 and gives ".BMP", so the table's
    // strings must begin with a dot too.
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
    // The copy has its own bytes, and the caller owns it.
    return CByteBlock::FromBytes(block->data(), block->size());
}
