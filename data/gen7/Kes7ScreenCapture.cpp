#include "data/gen7/Kes7ScreenCapture.h"

#include <array>
#include <new>
#include <vector>

#include "common/link/Kes7Packet.h"
#include "common/link/LinkCom7.h"
#include "data/gen3/Kes3Screen.h"

IMPLEMENT_DYNCREATE(CKes7ScreenCapture, CKesmoObject7)

namespace {
// Where the bitmap type and the screen bytes stand in a screen packet.
constexpr int kTypeOffset = 1;
constexpr int kScreenOffset = kTypeOffset + int(KES7_SCREEN_TYPE_LENGTH);

// The screen header that ArrangeScreenImage reads: rows and dots a row in one byte each, scan from
// the first column of the last bitmap row to the right, bits as they are. So the first screen row
// lands in the last (top) bitmap row.
constexpr int kScreenHeaderSize = 38;
enum : int { kRowsAt = 2, kWidthAt = 3, kCornerAt = 4, kDirectionAt = 5, kKindAt = 6, kReverseAt = 7 };
constexpr int kLargestHeaderValue = 0xFF;
} // namespace

CKesmoObject* CKes7ScreenCapture::ConstructObject()
{
    return new (std::nothrow) CKes7ScreenCapture;
}

HGLOBALBLOCK CKes7ScreenCapture::GetScreenDib()
{
    return MakeScreenDib();
}

void CKes7ScreenCapture::SetBarRange(CLinkCom*)
{
}

int CKes7ScreenCapture::ReadDataLoop(CLinkCom*)
{
    return 1;
}

int CKes7ScreenCapture::HasEndOfHeader()
{
    return 0;
}

int CKes7ScreenCapture::InsertItem(int index, const BYTE* bytes, int length, int replace)
{
    return CKesmoObject::InsertItem(index, bytes, length, replace);
}

int CKes7ScreenCapture::SetItem(int index, const BYTE* bytes, int length)
{
    return CKesmoObject::SetItem(index, bytes, length);
}

void CKes7ScreenCapture::CopyScreenRows(const BYTE* arranged, BYTE* bits, int width, int height)
{
    CopyScreenDibRows(arranged, bits, width, height);
}

HGLOBALBLOCK CKes7ScreenCapture::MakeScreenDib()
{
    int length = 0;
    const BYTE* packet = GetItem(0, length);
    if (!packet || length < kScreenOffset || packet[0] != KES7_TYPE_SCREEN)
        return nullptr;
    // The type is compared over its five characters only, never past the packet.
    char type[KES7_SCREEN_TYPE_LENGTH + 1] = {};
    for (int i = 0; i < int(KES7_SCREEN_TYPE_LENGTH); ++i)
        type[i] = char(packet[kTypeOffset + i]);
    int rowLength = 0;
    int rows = 0;
    if (!CLinkCom7::GetBitmapSize(type, rowLength, rows) || rowLength <= 0 || rows <= 0 ||
        rowLength * 8 > kLargestHeaderValue || rows > kLargestHeaderValue)
        return nullptr;
    const int screenBytes = rowLength * rows;
    if (length - kScreenOffset < screenBytes)
        return nullptr;

    std::array<BYTE, kScreenHeaderSize> header{};
    header[kRowsAt] = BYTE(rows);
    header[kWidthAt] = BYTE(rowLength * 8);
    header[kCornerAt] = 0;
    header[kDirectionAt] = 'R';
    header[kKindAt] = 'W';
    header[kReverseAt] = 'F';
    std::vector<BYTE> arranged;
    try {
        arranged.resize(std::size_t(screenBytes));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    ArrangeScreenImage(header.data(), packet + kScreenOffset, arranged.data());

    const int width = header[kWidthAt];
    const int height = header[kRowsAt];
    int offset = 0;
    HGLOBALBLOCK dib = CreateScreenDib(width, height, 1, offset);
    if (dib)
        CopyScreenRows(arranged.data(), dib->data() + offset, width, height);
    return dib;
}
