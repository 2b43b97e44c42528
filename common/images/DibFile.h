// A screen image held as a DIB (see common/Dib.h) with its palette, loaded from and saved as a
// BMP file: the 14-byte file header ("BM", file size, two reserved words, offset of the pixel
// bits) followed by the DIB.
#pragma once
#include <memory>
#include <string>

#include "common/images/ImageFile.h"
#include "platform/Dib.h"

class CDibFile : public CImageFile {
    DECLARE_DYNAMIC(CDibFile)
public:
    // Empty: no DIB, no palette, size 1 by 1.
    CDibFile() = default;
    // Takes over a DIB block.
    explicit CDibFile(HGLOBALBLOCK dib);
    ~CDibFile() override = default;

    CSize GetDataSize() const override { return m_size; }
    const CDibPalette* GetPalette() const override { return m_palette.get(); }
    const CByteBlock* GetDibHandle() const override { return m_dib.get(); }
    // Reads a BMP file; 1 on success. A file that cannot be opened gives 0 silently; a file that
    // is not a BMP, is short or whose header claims more than it holds gives "Failed to load %s ",
    // with what is wrong with the picture on a second line when the file holds one that is refused.
    // The DIB held before is freed.
    int Load(const char* path) override;
    // Writes a BMP file (DIBs with the 40-byte header only); 1 on success. The file written is read
    // back with Load before it takes the old one's place: one that would not give back the DIB's
    // bytes is refused with the cause, and the old file stays.
    int Save(const char* path) override;

protected:
    // Rebuilds size and palette from the held DIB; a DIB whose layout does not fit its block, or
    // whose palette cannot be had for want of memory, is dropped.
    virtual void InitDIBData();
    // Frees the held DIB and holds `dib` instead (the caller calls InitDIBData after it).
    virtual void ReplaceHDIB(HGLOBALBLOCK dib);

    // The DIB as a BMP file, or false when it is not one with the 40-byte header.
    bool WriteBmp(CFile& file);
    // Why the BMP file at `writtenPath` does not give back the held DIB's bytes up to the end of its
    // pixels, read with Load; empty when it does.
    std::string ReadBackDifference(const char* writtenPath) const;
    // The layout of the held DIB when it is one that the PCX and TIFF writers take (the 40-byte
    // header, no compression, 1 or 4 bits a pixel); otherwise false, with the reason, in the words
    // of the file `format` ("PCX"), kept for the message.
    bool ReadWritableScreen(KesDibInfo& info, const char* format);

    HGLOBALBLOCK m_dib;
    std::unique_ptr<CDibPalette> m_palette;
    CSize m_size{1, 1};
};
