// Generation-3 screen images ("DD" monochrome, "DC" colour) and the routines that turn screen bytes
// into a device-independent bitmap; the generation-7 screen capture uses the same two routines
// (ArrangeScreenImage, CreateScreenDib).
//
// Screen header (38 bytes): bytes 0-1 "DD" or "DC", byte 2 the pixel rows, byte 3 the width in
// pixels (8 to a byte), byte 4 the start corner (0, 1, 16 or 17), byte 5 the scan direction ('D',
// 'L', 'R' or 'U'), byte 7 'R' when every screen byte comes with its bits reversed, byte 8 ("DC")
// the number of colour planes. "DD" sends one record of the pixels; "DC" one record per plane: the
// plane's colour code, then its pixels (a set bit: the pixel has the plane's colour).
#pragma once
#include "data/gen3/Kes3Program.h"
#include "platform/ByteBlock.h"

// The byte with its bit order reversed.
BYTE ReverseBits(BYTE value);
// Puts rows x (width / 8) screen bytes into bitmap order in the target (as many bytes): the scan
// that the header's corner and direction give, rows bottom-up as a bitmap stores them. A byte whose
// position falls outside the picture (possible only with odd corner and direction pairs) is left
// out.
void ArrangeScreenImage(const BYTE* header, const BYTE* source, BYTE* target);
// A new zero-filled packed bitmap: the 40-byte information header, a colour table of 2^bits entries
// (0 white, the last black, those between from their bits: 1 blue, 2 green, 4 red) and the pixel
// rows, each padded to 4 bytes; `bitsOffset` is where the rows start. Null for a size below 1 x 1,
// bits outside 1 to 8, or when the memory cannot be had.
HGLOBALBLOCK CreateScreenDib(int width, int height, int bits, int& bitsOffset);
// Copies width / 8 bytes of each of the `height` arranged rows into the 1-bit pixel rows that start
// at `bits`, skipping each bitmap row's padding.
void CopyScreenDibRows(const BYTE* arranged, BYTE* bits, int width, int height);

class CKes3DisplayData : public CKes3OneHeader {
    DECLARE_DYNCREATE(CKes3DisplayData)
public:
    // Height x width / 8.
    unsigned GetDataLength(int item, int data) override;
    // A 1-bit bitmap of the screen, owned by the caller; null when the screen is not all there.
    HGLOBALBLOCK GetScreenDib() override;

protected:
    // Copies width / 8 bytes of each arranged row into the bitmap's rows.
    void CopyScreenRows(const BYTE* arranged, BYTE* bits, int width, int height);
    // The screen's pixel bytes: rows x (width / 8).
    int ScreenBytes();
};

class CKes3DisplayColor : public CKes3DisplayData {
    DECLARE_DYNCREATE(CKes3DisplayColor)
public:
    // The colour code of each plane is read but not summed.
    CKes3DisplayColor();
    // Header byte 8: the planes.
    int GetDataCount(int item) override;
    // The plane's colour code and pixels.
    unsigned GetDataLength(int item, int data) override;
    // A 4-bit bitmap of the planes composed, owned by the caller; null when a plane is missing.
    HGLOBALBLOCK GetScreenDib() override;

protected:
    long long GetBarTotal() override;
    // Each pixel's colour: the OR of the (4-bit) colour codes of the planes whose bit is set; two
    // pixels to a byte, the first in the high half.
    void ComposeColourPlanes(const BYTE* const* planes, const BYTE* codes, int count, BYTE* bits, int width,
                             int height);
};
