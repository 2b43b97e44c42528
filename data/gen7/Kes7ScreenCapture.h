// One screen of a generation-7 calculator, captured as a real-time screen packet, and the one-bit
// device-independent bitmap made from it.
//
// The object's only item is the packet exactly as the link delivered it: byte 0 the packet type,
// bytes 1-5 the bitmap type (such as "TYP01"), then from byte 6 the screen bytes: rows from the
// top, each row left to right, eight dots a byte with the leftmost dot in the highest bit, a set
// bit a dark dot. The bitmap type gives the row length and the row count (CLinkCom7::GetBitmapSize).
#pragma once
#include "data/gen7/KesmoObject7.h"

class CKes7ScreenCapture : public CKesmoObject7 {
    DECLARE_DYNCREATE(CKes7ScreenCapture)
public:
    using CKesmoObject7::ReadDataLoop;

    CKes7ScreenCapture() = default;
    ~CKes7ScreenCapture() override = default;

    CKesmoObject* ConstructObject() override;
    // The bitmap of MakeScreenDib.
    HGLOBALBLOCK GetScreenDib() override;
    // Nothing to show: the packet already holds the whole screen.
    void SetBarRange(CLinkCom* link) override;
    // Reads nothing: 1.
    int ReadDataLoop(CLinkCom* link) override;
    int HasEndOfHeader() override;
    // The item is the screen packet as the link delivered it, of a layout of its own (no size
    // digits): it is kept by the rules of every data object, not those of item packets.
    int InsertItem(int index, const BYTE* bytes, int length, int replace) override;
    int SetItem(int index, const BYTE* bytes, int length) override;

    // A new packed bitmap of the screen (1 bit a dot, white and black, rows bottom-up), owned by
    // the caller; the object is unchanged. Null unless item 0 is a screen packet of a known bitmap
    // type that holds all of that type's screen bytes.
    HGLOBALBLOCK MakeScreenDib();

protected:
    // Copies the arranged rows (bottom-up, width / 8 bytes each) into the bitmap's pixel rows.
    virtual void CopyScreenRows(const BYTE* arranged, BYTE* bits, int width, int height);
};
