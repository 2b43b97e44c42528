// The connected-calculator browser's rules without any toolkit: the search for the calculators on
// USB, the root's text, which commands are enabled for a selection, which clipboard or drag sources
// may go to the calculator and the registry entry that a Transfer all message carries (its storage
// folder names follow the PC side's rule, ItemCommandRules.h).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/browser/BrowserRules.h"

class CImageRegistry;
struct ImageEntry;
struct tagCOMM_SETTING;
struct tagCONNECT_DEVICE;

// Asks for the index-th calculator (FindConnectionList): a non-negative value when one answered,
// -1 when there is none, -2 when it did not answer.
using ConnectionFinder = std::function<int(int index, tagCONNECT_DEVICE* device)>;
using ConnectionList = std::vector<std::unique_ptr<tagCONNECT_DEVICE>>;

// At most this many calculators are listed, so that the search always ends.
enum : int { MAX_CONNECTIONS = 32 };

// The connected calculators: each index from 0 on is asked for until the answer is negative; each
// found one is a new USB description of model type 4 with close mode 0 and the serial settings,
// named "User%d" (counting the nameless ones from 1) when the calculator has no name.
ConnectionList EnumConnections(const tagCOMM_SETTING& comm, const ConnectionFinder& find);

// The second line under "No more open file." when Connect finds no calculator and the link has
// said nothing (no device node, or none that answers the enumeration).
constexpr const char* kNoCalculatorAnsweredText = "no calculator answered on USB";

// The browser's own message for a Connect that ended without the calculator, for when the link
// said nothing: what went wrong as far as the browser can tell, from whether the link is still
// up, whether main memory arrived and the link error word (GetPcLinkError).
std::string ConnectFailureText(bool linkClosed, bool mainReceived, std::uint32_t linkError);

// The calculator root's text: not connected, connected without an image of the shown kind, or with.
const char* CalculatorRootText(bool connected, bool hasImage);

// What the calculator side's enabled rules look at.
struct CalculatorCommandState : SelectionFacts {
    bool connected = false;
};
// Whether the calculator view handles the command for that state, and whether it is enabled then.
// Commands it leaves to others (Communications while not connected) are not handled.
bool CalculatorCommandRule(unsigned id, const CalculatorCommandState& state, bool& enabled);

// Whether a clipboard or drag source may be sent to the calculator in that memory kind: items of a
// PC image only (4 in main memory, 5 or 6 in storage memory).
bool CalculatorSourceFits(int source, int memoryKind);
// Why such a source cannot be sent to the calculator in that memory kind, in the user's words; null
// when it fits (CalculatorSourceFits).
const char* CalculatorSourceRefusal(int source, int memoryKind);

// Transfer all carries the sending image's registry entry; the receiver takes it only while the
// sender's registry still holds it (null otherwise: a disconnect or a removed image).
std::uintptr_t TransferAllParameter(const ImageEntry* entry);
ImageEntry* TransferAllEntry(const CImageRegistry* sender, std::uintptr_t parameter);
