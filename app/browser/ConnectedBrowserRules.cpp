/*
 * Answers questions about a connected calculator from the arguments alone: nothing is kept between
 * calls, and the link and the registry are reached only through the finder and the sender passed
 * in. The answers come back as fixed texts, flags or pointers for the caller to show or act on.
 * The refusal text for a source builds on the same fit test that decides whether it may be sent,
 * so the two cannot disagree. A Transfer all entry travels as a number made at one end and must be
 * turned back here before use.
 */
#include "app/browser/ConnectedBrowserRules.h"

#include <cstdio>
#include <cstring>

#include "app/Commands.h"
#include "app/PcLinkApp.h"
#include "app/browser/BrowserRules.h"
#include "app/browser/ImageRegistry.h"
#include "common/Messages.h"
#include "data/ConnectDescription.h"

ConnectionList EnumConnections(const tagCOMM_SETTING& comm, const ConnectionFinder& find)
{
    ConnectionList found;
    int nameless = 1;
    // Our finder answers the index it found, so the walk asks every index in turn and ends at the
    // first negative answer (or at the limit).
    for (int index = 0; index < MAX_CONNECTIONS; ++index) {
        // Each description has its own heap block, so its address stays the same while the list
        // grows; the one that gets a negative answer is freed on leaving the loop.
        auto device = std::make_unique<tagCONNECT_DEVICE>();
        FillConnectDevice(*device, LINK_USB, MODEL_GEN7, 0, comm);
        if (find(index, device.get()) < 0)
            break;
        // Tested after the finder has run, since the finder may fill in the name. Names "", "A",
        // "" end as "User1", "A", "User2": a named calculator uses up no number.
        if (device->szCalcName[0] == '\0')
            std::snprintf(device->szCalcName, sizeof device->szCalcName, "User%d", nameless++);
        found.push_back(std::move(device));
    }
    return found;
}

// The image flag counts only while connected. The texts are literals, so the caller must not free
// them.
const char* CalculatorRootText(bool connected, bool hasImage)
{
    if (!connected)
        return "qz-5120 - Not Connected";
    return hasImage ? "qz-5120" : "qz-5120 - No Data";
}

bool CalculatorCommandRule(unsigned id, const CalculatorCommandState& state, bool& enabled)
{
    switch (id) {
    case ID_BROWSER_CONNECT:
    case ID_LINK_SCREEN_CAPTURE:
        enabled = !state.connected;
        return true;
    case ID_BROWSER_DISCONNECT:
        enabled = state.connected;
        return true;
    case ID_LINK_COMMUNICATIONS:
        // The main frame's dialog, greyed while a calculator is connected.
        enabled = false;
        // While not connected this returns false although the flag was already written, so callers
        // must ignore the flag after a false return.
        return state.connected;
    case ID_EDIT_PASTE:
        enabled = !state.clipEmpty && state.selectedCount > 0 && !state.rootSelected;
        return true;
    case ID_BROWSER_NEW_FOLDER:
        // A negative caret kind fails here, so it cannot pass as a kind that is neither folder nor
        // item.
        enabled = state.memoryKind == MEMORY_STORAGE && state.selectedCount == 1 && state.caretKind >= 0 &&
                  state.caretKind != NODE_FOLDER && state.caretKind != NODE_ITEM;
        return true;
    case ID_BROWSER_OPTIMIZE:
        enabled = state.memoryKind == MEMORY_STORAGE && state.selectedCount >= 1 && state.allSelectedImageNodes;
        return true;
    case ID_BROWSER_TRANSFER_FROM_CALCULATOR:
        enabled = state.selectedCount == 1 && state.singleKind == NODE_CALCULATOR;
        return true;
    case ID_FILE_OPEN:
        enabled = true;
        return true;
    default:
        return false;
    }
}

bool CalculatorSourceFits(int source, int memoryKind)
{
    if (memoryKind == MEMORY_MAIN)
        return source == 4;
    return source == 5 || source == 6;
}

const char* CalculatorSourceRefusal(int source, int memoryKind)
{
    if (CalculatorSourceFits(source, memoryKind))
        return nullptr;
    if (source >= 1 && source <= 3)
        return "Items copied from the calculator are on it already: only items of a PC image are sent to it.";
    // Source 0: a catalog's items, which its own window sends.
    if (source < 1 || source > 6)
        return "Catalog items go to the calculator through Transmit in their catalog window, not by Paste or drag.";
    // Only sources 4 to 6 that do not fit get this far: 5 or 6 for main memory, or 4 for storage.
    return memoryKind == MEMORY_MAIN ? "Storage files do not go into the calculator's main memory."
                                     : "Main-memory items do not go into the calculator's storage memory.";
}

std::uintptr_t TransferAllParameter(const ImageEntry* entry)
{
    return reinterpret_cast<std::uintptr_t>(entry);
}

ImageEntry* TransferAllEntry(const CImageRegistry* sender, std::uintptr_t parameter)
{
    auto* entry = reinterpret_cast<ImageEntry*>(parameter);
    // The entry may be gone by now, so its pointer is not followed before the registry has
    // confirmed it.
    if (!sender || !entry || !sender->Holds(entry))
        return nullptr;
    return entry;
}

std::string ConnectFailureText(bool linkClosed, bool mainReceived, std::uint32_t linkError)
{
    std::string reason;
    // The two memory errors come first and win over both flags: a full calculator memory is
    // reported as such even if the link also closed before main memory arrived.
    if (linkError == PCLINK_MEMORY_LOW)
        reason = "The PC ran short of memory while the calculator's data arrived.";
    else if (linkError == PCLINK_MEMORY_FULL)
        reason = "The calculator's memory is full.";
    else if (!mainReceived && linkClosed)
        reason = "The link closed before the calculator's main memory arrived.";
    else if (!mainReceived)
        reason = "The calculator's main memory could not be received.";
    else
        reason = "The link closed after the calculator's main memory arrived.";
    return "Could not connect to the calculator.\n" + reason;
}
