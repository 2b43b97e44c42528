// A screen image saved as an uncompressed little-endian TIFF file with one strip. Only DIBs with
// the 40-byte header and a bit count of 1 or 4 are written. A one-bit image says 0 is black
// (PhotometricInterpretation 1), and its bits are written so.
#pragma once
#include "common/images/DibFile.h"

class CTiffFile : public CDibFile {
    DECLARE_DYNAMIC(CTiffFile)
public:
    CTiffFile() = default;
    explicit CTiffFile(HGLOBALBLOCK dib) : CDibFile(std::move(dib)) {}
    ~CTiffFile() override = default;

    int Save(const char* path) override;

protected:
    bool WriteTiff(CFile& file);
};
