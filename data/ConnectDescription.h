// Filling a connection description (common/ConnectDevice.h). The program fills a fresh record for
// each operation (or keeps one per connected-calculator window); the link layer writes the device,
// the USB path's calculator identity and its name back into it.
//
// Who writes what:
// - "Receive" of the main frame: link kind by model (USB for generation 7, else serial), model type,
//   close mode 1, the serial run; for generation 7 also the USB path of calculator 0. Request 0.
// - "Screen Capture" of the main frame: link kind, model type and serial run; close mode and request
//   stay 0.
// - "Transmit" of a catalog view: link kind, model type, close mode 1, serial run.
// - The connected-calculator enumeration: link kind USB, model type 4, close mode 0, serial run; the
//   probe then writes the USB path and the link layer the identity and name.
// - A connected-calculator window: request 1 or 2 with close mode 0 before each receive, request 3 with
//   close mode 1 before a screen capture.
// The link layer reads link kind and model type when it opens and the serial run or USB path as its
// device option; the transfer functions read request, close mode and device.
#pragma once
#include "common/link/ConnectDevice.h"

// The link kind for a model type: USB for generation 7, the serial port otherwise.
int LinkKindForModel(int modelType);

// Writes link kind, model type, close mode and the serial run (port name, baud rate and parity
// copied as one piece) into a fresh description; the other fields are left as they are.
void FillConnectDevice(tagCONNECT_DEVICE& device, int linkKind, int modelType, int closeMode,
                       const tagCOMM_SETTING& comm);
