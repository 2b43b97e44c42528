// Stands in for the library's transfer entry points until they are built: both fail as they do when
// no calculator answers (null, the link error word set to "application error").
#pragma once

class CKesmoObject;
class CObList;
struct tagCONNECT_DEVICE;

struct LinkTransferPlaceholder {
    // Whether the calls below are the stand-ins (tests of a real transfer skip while they are).
    static constexpr bool active = true;
    // A new list received from the calculator that the caller frees; null on failure.
    static CObList* ReceiveLinkData(tagCONNECT_DEVICE* device);
    // A new data object holding one captured screen that the caller deletes; null on failure.
    static CKesmoObject* CaptureScreenImage(tagCONNECT_DEVICE* device);
};
