// Image files: the base class of the screen-image files, the image kind of a file name, the
// factory that loads an image file, and the copy of a DIB block.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/ByteBlock.h"
#include "platform/CFile.h"
#include "platform/CSize.h"
#include "platform/CString.h"
#include "platform/Types.h"

struct KesPaletteEntry {
    BYTE red = 0;
    BYTE green = 0;
    BYTE blue = 0;
    BYTE flags = 0;
};

// The palette of an image: one entry per colour of the DIB's colour table.
struct CDibPalette {
    int version = 0x300;
    std::vector<KesPaletteEntry> entries;
};

// Image kinds by file extension.
enum KesImageKind : int {
    KES_IMAGE_NONE = 0,
    KES_IMAGE_BMP = 1, // ".bmp", ".dib"
    KES_IMAGE_TIF = 2,
    KES_IMAGE_PCX = 3,
};

class CImageFile : public CFile {
    DECLARE_DYNAMIC(CImageFile)
public:
    CImageFile() = default;
    ~CImageFile() override = default;

    // The base versions do nothing and return zero (0 by 0, null, 0).
    virtual CSize GetDataSize() const { return CSize(0, 0); }
    virtual const CDibPalette* GetPalette() const { return nullptr; }
    virtual const CByteBlock* GetDibHandle() const { return nullptr; }
    virtual int Load(const char*) { return 0; }
    virtual int Save(const char*) { return 0; }

    // The path of the last Load or Save.
    const CString& GetName() const { return m_name; }

protected:
    // Writes a file through `write`, which returns false to refuse the image (and may raise
    // CFileException), as ReplaceFileThrough does (platform/FileReplace.h): a refused or failed save
    // leaves an existing file as it was. Shows "Failed to save %s " when the file cannot be written
    // or created, with what stands in its way as its second line, and when the image is refused or
    // writing fails, with the writer's reason (m_refusal) as its second line when it gave one; 1 on
    // success, 0 on failure.
    int SaveThrough(const char* path, const std::function<bool(CFile&)>& write);
    // The same for a format the program reads too: before the file takes the old one's place,
    // `readBack` reads it with the format's reader and gives why it does not give back what was
    // saved (empty when it does: SaveThroughReadBack, platform/FileReplace.h); such a file is
    // refused with that cause as the message's second line, and the old file stays.
    int SaveThrough(const char* path, const std::function<bool(CFile&)>& write,
                    const std::function<std::string(const char* writtenPath)>& readBack);

    CString m_name;
    // Why the writer of the save in progress refused the image; empty when it gave no reason.
    std::string m_refusal;
};

// The kind of an image file by the text after the last '.', compared without regard to case
// with the extensions of the string table; 0 for anything else and for a name without '.'.
int GetImageFileType(const char* path);

// A loaded image object for the file (BMP and DIB files; the caller deletes it), or null when the
// kind is not one that is read or loading fails.
CImageFile* ConstructImageFile(const char* path);

// A copy of a block; null for a null block or when the memory cannot be had.
HGLOBALBLOCK CopyHandle(const CByteBlock* block);
