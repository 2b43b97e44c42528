// Real-time screen packets of any bytes (the input is the packet) through the generation-7 screen
// capture: a bitmap only for a known bitmap type with all its screen bytes, and then a 128 by 64
// one-bit bitmap whose top row is the first 16 screen bytes.
#include <cstring>
#include <memory>

#include "common/link/Kes7Packet.h"
#include "data/gen7/Kes7ScreenCapture.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"
#include "platform/Dib.h"

namespace screen_capture {

KES_FUZZ_TARGET(ScreenCapture)
{
    KesFuzzSession session;
    std::unique_ptr<CKesmoObject7> screen(CKesmoObject7::ConstructKesmoObject(nullptr, 0));
    KES_FUZZ_CHECK(screen != nullptr);
    // An empty input leaves the object without an item.
    if (size > 0)
        KES_FUZZ_CHECK(screen->AddItem(data, int(size), 0) == 0);
    HGLOBALBLOCK dib = screen->GetScreenDib();
    const bool whole = size >= 1030 && data[0] == KES7_TYPE_SCREEN && std::memcmp(data + 1, "TYP01", 5) == 0;
    KES_FUZZ_CHECK((dib != nullptr) == whole);
    if (!dib)
        return 0;
    KesDibInfo info;
    KES_FUZZ_CHECK(KesReadDibInfo(dib.get(), info));
    KES_FUZZ_CHECK(info.width == 128 && info.height == 64 && info.bitCount == 1 && !info.topDown);
    KES_FUZZ_CHECK(dib->size() == 40 + 8 + 64 * 16);
    KES_FUZZ_CHECK(std::memcmp(KesDibRowFromTop(*dib, info, 0), data + 6, 16) == 0);
    KES_FUZZ_CHECK(std::memcmp(KesDibRowFromTop(*dib, info, 63), data + 6 + 63 * 16, 16) == 0);
    return 0;
}

}  // namespace screen_capture
