// Generation-4 image objects ("IMG"): the calculator's stored pictures, monochrome bitmaps of one or
// more sheets and colour planes. An item owns colours x sheets data records: the sheet and colour
// numbers (big-endian, 2 bytes each), then height x width / 8 bitmap bytes, one bit a dot. In text
// files the bitmaps are hexadecimal lines after a "Sheet:" and a "Color:" line.
//
// Header fields after the common ones (gen4/Gen4Header.h): bytes 6-7 the height and 8-9 the width
// (big-endian, dots), 10-17 the data name, 18-25 the group name, 26-27 the start position, 28 the
// direction, 29 the byte direction, 30 the bit weight (kept unchanged), 31-32 the colours and 33-34
// the sheets (big-endian), 35-42 options 1 to 4 (2 bytes each), 43-47 unused (0xFF).
#pragma once
#include "data/gen4/Gen4Header.h"
#include "data/gen4/KesmoObject4.h"

namespace gen4 {
constexpr int kImageHeightOffset = 6;
constexpr int kImageWidthOffset = 8;
constexpr int kImageStartOffset = 26;
constexpr int kImageDirectionOffset = 28;
constexpr int kImageByteDirectionOffset = 29;
constexpr int kImageBitWeightOffset = 30;
constexpr int kImageColorsOffset = 31;
constexpr int kImageSheetsOffset = 33;
constexpr int kImageOptionOffset = 35;
static_assert(kImageOptionOffset + 8 <= kHeaderLength);
// A record's sheet and colour numbers before its bitmap.
constexpr int kImageRecordHead = 4;
} // namespace gen4

class CKes4Image : public CKesmoObject4 {
    DECLARE_DYNCREATE(CKes4Image)
public:
    using CKesmoObject4::ReadDataRecord;
    using CKesmoObject4::WriteDataRecord;
    using CKesmoObject4::WriteHeaderRecord;

    CKesmoObject* ConstructObject() override;
    int GetNameCount() override;
    // The data name of the first item as escaped text; empty without items.
    CString GetGroupName() override;
    // Colours x sheets; 0 when the item does not exist.
    int GetDataCount(int item) override;
    // The same class and the same data name of the first items.
    int IsTypeOf(CKesmoObject* other) override;
    int GetViewType(int mode, int item) override;
    int ReadHeaderRecord(CKesmoTextFile* file, BYTE* header, unsigned length) override;
    // Whether the Data Name line would hold a value its reader takes back.
    int HasHoldableName(int item) override;
    // The "%Data Record" block: "Sheet:" and "Color:" lines, each pair followed by the bitmap as
    // hexadecimal lines, then "%End". The item must get exactly its colours x sheets records, and a
    // bitmap no more than its bytes.
    int ReadDataRecord(CKesmoTextFile* file, unsigned& length) override;
    // Same item: equal data names and group names (8 bytes each, stopping at a zero byte).
    int CompareHeaderRecord(const BYTE* stored, const BYTE* other, int length) override;
    int WriteHeaderRecord(CKesmoTextFile* file, int item) override;
    // "Sheet:", "Color:", then the bitmap as hexadecimal lines.
    int WriteDataRecord(CKesmoTextFile* file, int item, int element) override;
    // Height x width / 8 + 4 for every record of the item; 0 without the item.
    unsigned GetDataLength(int item, int element, int piece) override;
    CString GetDataName(int item) override;

    // The class for an "IMG" header: "PC" a picture, else a plain image.
    static CKesmoObject4* ConstructImageObject(const BYTE* header);
};

class CKes4Picture : public CKes4Image {
    DECLARE_DYNCREATE(CKes4Picture)
public:
    CKesmoObject* ConstructObject() override;
};
