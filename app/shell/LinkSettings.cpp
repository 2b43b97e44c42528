/*
 * Converts serial settings to dialog fields and back, and lists the choices that the dialogs
 * offer. LoadCommFields runs before the Communications dialog and StoreCommFields after its OK; in
 * between, FindEntryByPrefix maps the saved texts to list positions.
 */
#include "app/shell/LinkSettings.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "platform/Collections.h"

const std::vector<CString>& CommPortNames()
{
    static const std::vector<CString> names = {"COM1", "COM2", "COM3", "COM4", "COM5",
                                               "COM6", "COM7", "COM8", "COM9"};
    return names;
}

const std::vector<CString>& CommBaudRates()
{
    static const std::vector<CString> rates = {"1200", "2400", "4800", "9600", "38400"};
    return rates;
}

// Text "96" finds "9600" at index 3. Empty text begins every entry and so gives index 0.
int FindEntryByPrefix(const std::vector<CString>& entries, const CString& text)
{
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].GetLength() >= text.GetLength() &&
            ::strncasecmp(entries[i].GetString(), text.GetString(), std::size_t(text.GetLength())) == 0)
            return int(i);
    return -1;
}

CString CommPortLabel(const CString& name, const std::string& devicePath)
{
    return devicePath.empty() ? name : name + " (" + CString(devicePath) + ")";
}

void LoadCommFields(CommDialogFields& fields, const tagCOMM_SETTING& settings, int modelType)
{
    // The length is bounded by the array, so a name that fills it without a terminator is not read
    // past its end.
    fields.port = CString(settings.szComName, int(::strnlen(settings.szComName, sizeof settings.szComName)));
    fields.baudRate.Format("%d", int(settings.dwBaudRate));
    fields.parity = settings.byParity;
    fields.modelType = modelType;
}

bool StoreCommFields(const CommDialogFields& fields, tagCOMM_SETTING& settings)
{
    if (fields.modelType == MODEL_GEN7)
        return false;
    // strncpy adds no terminator when it runs out of room; the cleared last byte, which it never
    // reaches, ends the name.
    std::memset(settings.szComName, 0, sizeof settings.szComName);
    std::strncpy(settings.szComName, fields.port.GetString(), sizeof settings.szComName - 1);
    settings.dwBaudRate = DWORD(std::atoi(fields.baudRate.GetString()));
    // A parity of -1 is stored as 255, which again selects no button when loaded.
    settings.byParity = BYTE(fields.parity);
    return true;
}

std::vector<ConnectEntry> ConnectEntries(const CPtrList* devices)
{
    std::vector<ConnectEntry> entries;
    if (!devices)
        return entries;
    // GetNext advances the position before the null test, so a skipped record cannot stall the
    // loop.
    for (POSITION pos = devices->GetHeadPosition(); pos;) {
        auto* device = static_cast<tagCONNECT_DEVICE*>(devices->GetNext(pos));
        if (!device)
            continue;
        const char* name = device->szCalcName;
        entries.push_back({CString(name, int(::strnlen(name, sizeof device->szCalcName))), device});
    }
    return entries;
}
