// A screen image saved as a PCX file (run-length encoded; 1-bit images as one plane, 4-bit images
// as four bit planes). Only DIBs with the 40-byte header and a bit count of 1 or 4 are written. A
// one-bit image is written with its dark dots as set bits and the palette white, black.
#pragma once
#include "common/images/DibFile.h"

class CPcxFile : public CDibFile {
    DECLARE_DYNAMIC(CPcxFile)
public:
    CPcxFile() = default;
    explicit CPcxFile(HGLOBALBLOCK dib) : CDibFile(std::move(dib)) {}
    ~CPcxFile() override = default;

    int Save(const char* path) override;

protected:
    bool WritePcx(CFile& file);
};

// Appends one line run-length encoded as PCX lines are: runs of up to 63 equal bytes; a run of 2
// or more, or a single byte with both top bits set, as 0xC0 + count and the byte.
void KesPcxEncodeLine(const BYTE* line, std::size_t length, std::vector<BYTE>& out);
