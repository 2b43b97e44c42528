// Small shared operations of the data library: looking up a text in a table of type tags, opening
// and closing the link object of one transfer, and big-endian integers of any width.
#pragma once
#include "common/link/ConnectDevice.h"
#include "platform/Types.h"

class CKesmoObject;
class CLinkCom;

// The 1-based index of the first entry whose first `length` characters equal those of the text
// (strncmp), 0 when none (or for a null table or text).
int FindTagIndex(const char* const* table, int count, const BYTE* text, int length);
// The 1-based index of the first entry that is a prefix of the text, 0 when none.
int FindTagPrefixIndex(const char* const* table, int count, const char* text);

// Opens a link for reception (text 2006), screen capture (2007: open mode 2; a generation-7 link
// opens without its device and then waits for the calculator with OpenEx) or a connection test
// (2011: open mode 3, nothing started); any other id receives. The link is a CLinkCom7 for model
// type 4, else a CLinkCom. The progress bar is shown when showBar is 1. On any failure the link is
// closed with its device and deleted, and the result is null.
CLinkCom* OpenReceiveLink(int stringId, tagCONNECT_DEVICE* device, int showBar);
// Ends the reception and closes the device (endSession 1), or only closes the link and keeps the
// device for the next link on the description (any other value); deletes the link.
void CloseLink(CLinkCom* link, int endSession);
// Opens a link for transmission (text 2005) and starts it; null on failure as above.
CLinkCom* OpenTransmitLink(int stringId, tagCONNECT_DEVICE* device, int showBar);
void CloseTransmitLink(CLinkCom* link, int endSession);
// After a transfer's end record: a serial port is given up to 5 s to send what it still holds, so
// that closing it loses nothing (other devices have nothing to wait for).
void WaitForLinkOutputSent(CLinkCom* link);

// Before a collection's members are sent: a collection whose group name contains "File" shows one
// bar for all its members (their name counts), counted by records instead of per item.
void SetCollectionBarRange(CLinkCom* link, CKesmoObject* collection);

// Each byte in turn shifted in from the right; the low 32 bits remain.
DWORD UnpackBigEndian(const BYTE* bytes, int length);
// Zero-fills the buffer, then stores the value from the last byte backwards, one byte per step,
// until the value is 0 or the buffer is full.
BYTE* PackBigEndian(int value, BYTE* buffer, int length);
