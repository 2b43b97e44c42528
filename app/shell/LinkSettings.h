// The rules of the link settings dialogs, without any toolkit: the Communications dialog's fields,
// its port and baud rate lists and how a saved text picks an entry, and the Connect dialog's list of
// the calculators found on USB.
#pragma once
#include <vector>

#include "common/link/ConnectDevice.h"
#include "platform/CString.h"

class CPtrList;

// The Communications dialog's fields.
struct CommDialogFields {
    int modelType = 0;
    CString port = "COM1";
    CString baudRate = "38400";
    int parity = PARITY_CODE_NONE;  // 0 Even, 1 Odd, 2 None; -1 when no button is chosen
    CString optionText = "USB";     // shown in place of the port list in model type 4
};

// "COM1" to "COM9", and the five baud rates from "1200" to "38400".
const std::vector<CString>& CommPortNames();
const std::vector<CString>& CommBaudRates();

// The entry that a saved text chooses: the first that begins with it, letter case aside; -1 when
// none does.
int FindEntryByPrefix(const std::vector<CString>& entries, const CString& text);

// A port entry as listed: its name with the device node it maps to, when it maps to one.
CString CommPortLabel(const CString& name, const std::string& devicePath);

// The fields from the program's serial settings (the baud rate as decimal text) and model type.
void LoadCommFields(CommDialogFields& fields, const tagCOMM_SETTING& settings, int modelType);
// The settings from the fields after OK: port name (cut to 15 characters), baud rate and parity.
// In model type 4 the link is USB and nothing changes: false.
bool StoreCommFields(const CommDialogFields& fields, tagCOMM_SETTING& settings);

// One entry of the Connect dialog: the calculator's name and its connection description.
struct ConnectEntry {
    CString name;
    tagCONNECT_DEVICE* device = nullptr;
};
// The entries for a list of connection descriptions (tagCONNECT_DEVICE*), in list order, one per
// record that is not null, even when names repeat. None without a list.
std::vector<ConnectEntry> ConnectEntries(const CPtrList* devices);
