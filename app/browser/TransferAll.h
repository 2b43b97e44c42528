// Transfer all on the PC browser's side: a whole PC image goes to the calculator browser (51050),
// and a whole calculator memory sent by the calculator browser is added to the PC image selected
// here (WM_TRANSFER_ALL). The message carries the sender's registry entry, which the receiver looks
// up in the sender's registry when it arrives.
#pragma once
#include <cstdint>

class CBrowserView;
class CPcMultiDocTemplate;
class SelectionGroups;
struct SelectionGroup;

// The one whole image a Transfer all works on: null after the message when the selection is not
// one image (61231) or holds items of it (`itemsMessage`, which names the icon to select).
const SelectionGroup* WholeImageOf(const CBrowserView& view, SelectionGroups& groups, int itemsMessage);

// Transfer all from `view`: the one whole image selected there goes, as WM_TRANSFER_ALL with its
// registry entry, to every view of the other browser's template (`itemsMessage` as above).
void PostWholeImage(const CBrowserView& view, int itemsMessage, CPcMultiDocTemplate* other);

// Update rule of 51050: exactly one item selected, and it is a PC image node.
bool TransferToCalculatorEnabled(const CBrowserView& pcView);
// 51050: posts the selected whole image to every view of the calculator browser.
void SendImageToCalculator(CBrowserView& pcView);
// WM_TRANSFER_ALL: adds the calculator memory of the entry to the selected image (nothing when the
// calculator's registry no longer holds the entry).
void ReceiveCalculatorMemory(CBrowserView& pcView, std::uintptr_t parameter);
