// Generation-3 receptions over the older link reading what a calculator might send: the plan's
// operations read a first header and then the transfer (a reception, whose objects pass the
// generation-4 checks) or a screen (as the capture reads it, then its bitmap). Every operation ends
// (the bytes run out into time-outs) and stays within its buffers.
#include <memory>

#include "common/link/LinkCom.h"
#include "data/KesObjList.h"
#include "data/gen3/KesmoObject3.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"
#include "fuzz/support/Gen4Checks.h"
#include "fuzz/support/LinkDrive.h"
#include "platform/Dib.h"

namespace gen3_link {

namespace {
void Run(CLinkCom& link, std::uint8_t op, KesFuzzInput& /*plan*/)
{
    switch (op % 3) {
    case 0: link.StartReception(); break;
    case 1: {
        BYTE header[38];
        if (!link.ReadHeaderRecord(header, 38, 0) || !link.WriteStatus(0x06))
            return;
        if (CObList* list = CKesmoObject3::ReceiveLinkData(&link, header, 38)) {
            KesFuzzCheckGen4Objects(list);
            DestroyKesObjList(list);
        }
        break;
    }
    default: {
        BYTE header[38];
        if (!link.ReadHeaderRecord(header, 38, 0) || !CKesmoObject3::IsScreenImage(header, 38) ||
            !link.WriteStatus(0x06))
            return;
        std::unique_ptr<CKesmoObject3> screen(CKesmoObject3::ConstructKesmoObject(header, 38));
        KES_FUZZ_CHECK(screen != nullptr);
        if (screen->AddItem(header, 38, 0) < 0)
            return;
        screen->SetBarRange(&link);
        if (!screen->ReadDataLoop(&link))
            return;
        if (HGLOBALBLOCK dib = screen->GetScreenDib()) {
            KesDibInfo info;
            KES_FUZZ_CHECK(KesReadScreenDibInfo(dib.get(), info));
        }
        break;
    }
    }
}
} // namespace

KES_FUZZ_TARGET(Gen3Link)
{
    KesFuzzSession session;
    KesFuzzInput input(data, size);
    const KesFuzzLinkInput linkInput(input);
    KesFuzzDriveLink<CLinkCom>(LINK_SERIAL, MODEL_GEN4, linkInput, &Run);
    return 0;
}

}  // namespace gen3_link
