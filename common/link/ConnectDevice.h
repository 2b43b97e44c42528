// The connection description: how one calculator is reached, what is asked of it, and what the link
// layer has learnt about it. The program fills a fresh (all-zero) record and hands it to the transfer
// functions; the link objects keep a pointer to it and write back into it. The record owns the device
// that the first link opened on it created; later links of the same transfer share that device.
#pragma once
#include <memory>

#include "common/link/BaseDevice.h"
#include "platform/Types.h"

// Link kinds.
enum : int { LINK_SERIAL = 1, LINK_USB = 2 };
// Calculator model types.
enum : int { MODEL_GEN4 = 2, MODEL_GEN5 = 3, MODEL_GEN7 = 4 };
// Generation-7 requests.
enum : int { REQUEST_NONE = 0, REQUEST_MAIN_MEMORY = 1, REQUEST_STORAGE_MEMORY = 2, REQUEST_SCREEN = 3 };
// Parity codes of the serial settings.
enum : BYTE { PARITY_CODE_EVEN = 0, PARITY_CODE_ODD = 1, PARITY_CODE_NONE = 2 };

#pragma pack(push, 1)
// The program's communication settings: port name, baud rate and parity code, copied whole.
struct tagCOMM_SETTING {
    char szComName[16] = {};  // "COM1" ... "COM9", zero-terminated
    DWORD dwBaudRate = 0;
    BYTE byParity = 0;  // PARITY_CODE_*
};
#pragma pack(pop)
static_assert(sizeof(tagCOMM_SETTING) == 21, "the serial run is 21 bytes");

struct tagCONNECT_DEVICE {
    tagCONNECT_DEVICE() = default;
    tagCONNECT_DEVICE(const tagCONNECT_DEVICE&) = delete;
    tagCONNECT_DEVICE& operator=(const tagCONNECT_DEVICE&) = delete;

    int nLinkKind = 0;   // LINK_SERIAL, or LINK_USB (any other value also opens a USB device)
    int nModelType = 0;  // MODEL_GEN4, MODEL_GEN5, MODEL_GEN7
    int nRequest = 0;    // REQUEST_* of a generation-7 reception
    int nCloseMode = 0;  // 1: end the exchange and close the device when the operation ends
    // The device, created by the first link Open on this record and deleted by Close(1) (or with the
    // record); null while none exists.
    std::unique_ptr<CBaseDevice> pDevice;
    tagCOMM_SETTING comm;          // serial only
    char szUsbPath[260] = {};      // device path of the calculator on USB, zero-terminated
    int nIdentityKnown = 0;        // 1 once the calculator's identity is stored
    unsigned char abyIdentity[17] = {};  // 16 identity bytes; the 17th stays 0
    char szCalcName[17] = {};      // the calculator's name as PC text, zero-terminated
};
