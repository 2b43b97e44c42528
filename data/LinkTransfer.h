// The transfer entry points of the data library: the only way the program talks to a calculator.
// Each takes the connection description, creates the link object that fits it (LinkOpen.h), runs
// the generation's protocol through the static entry points of the generation bases, closes the
// link by the description's close mode and deletes it.
//
// Every function but LinkDisConnect first sets the link error word to "application error"
// (InitPcLinkError); a failure with a more precise reason replaces it. The link layer shows its own
// messages; these functions only return null, 0 or a negative value.
#pragma once
#include "platform/Types.h"

class CKesmoObject;
class CLinkCom;
class CObList;
struct tagCONNECT_DEVICE;

// Receives what the calculator sends into a new list that the caller frees with DestroyKesObjList:
// for generation 7 a CObListEx of main memory (request 1: setup, then items) or of storage memory
// (any other request: the files live in a temporary image of the list's own, deleted with it); for
// the older generations a CObList chosen by the first header. Null on failure (nothing left behind;
// the link closed with its device).
CObList* ReceiveLinkData(tagCONNECT_DEVICE& device);
// Names, in one message, the storage files a generation-7 receive into `list` left out for holding
// no data (which the storage image cannot keep); nothing when it left none out. ReceiveLinkData
// calls it once the link is closed.
void ReportFilesLeftOut(CObList* list);

// Captures one screen into a new data object that the caller deletes (its GetScreenDib gives the
// bitmap): one real-time screen packet of generation 7, or one screen record of generation 3. Null
// on failure; the link is closed with its device either way.
CKesmoObject* CaptureScreenImage(tagCONNECT_DEVICE& device);

// Sends the list: 1 on success or when there is nothing to send (no link is opened then), 0 on
// failure. The object is handed to the generation-7 sender unread.
int TransmitLinkData(CObList* list, tagCONNECT_DEVICE& device, CKesmoObject* object);

// Finds the index-th calculator on USB (the first is looked for up to 10 times, 500 ms apart),
// writes its path into the description and asks it for its identity and name (written into the
// description as well). The enumeration's non-negative value; -1 when there is no calculator at
// that index; -2 when it did not answer.
int FindConnectionList(int index, tagCONNECT_DEVICE* device);

// 1 when the USB calculator of the description's open device still answers; 0 otherwise, and at
// once for a description without a device or not on USB. The device stays open.
int LinkIsConnect(tagCONNECT_DEVICE* device);

// Ends the reception on the description's device (a generation-7 calculator on USB gets its
// terminate) and closes the device; nothing without a device.
void LinkDisConnect(tagCONNECT_DEVICE* device);

// Reads the first ':' header of an older-generation transfer into `header` (room for 48 bytes):
// the tag chooses the length (38 for generations 5 and 3, 48 for generation 4); a generation-5 model
// header is answered and the header after it read in its place. A tag that no generation knows is
// answered 0x22. 1, or 0 at the first failure.
int ReceiveFirstHeader(CLinkCom* link, BYTE* header, int& length);

// How many items a transfer of the list sends (the progress count): collections count their
// members, other objects their items (1 without items); the last object of a list only when it is
// countable. 0 for a null or empty list.
int CountTransmitItems(CObList* list);
