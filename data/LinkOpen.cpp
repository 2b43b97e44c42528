#include "data/LinkOpen.h"

#include <cstring>
#include <new>

#include "common/link/LinkCom.h"
#include "common/link/LinkCom7.h"
#include "common/link/LinkProgress.h"
#include "data/KesDataStrings.h"
#include "data/KesmoObject.h"
#include "platform/Clock.h"
#include "platform/SerialPort.h"

namespace {
bool IsGeneration7(const tagCONNECT_DEVICE* device)
{
    return device && device->nModelType == MODEL_GEN7;
}

CLinkCom* NewLink(tagCONNECT_DEVICE* device)
{
    if (IsGeneration7(device))
        return new (std::nothrow) CLinkCom7(device);
    return new (std::nothrow) CLinkCom(device);
}

// Shows or hides the bar and sets the text of the link's progress window, when it has one.
void PrepareProgress(CLinkCom* link, int stringId, int showBar)
{
    if (CLinkProgressDlg* progress = link->GetProgressDlg()) {
        progress->ShowBar(showBar == 1 ? 1 : 0);
        progress->SetTextFormat(stringId);
    }
}

// The second line of the progress window while a screen capture waits for a calculator on USB.
const char* const kWaitingForCalculatorText = "Waiting for the calculator: connect it by USB, or Cancel.";

// A screen capture over USB waits for the calculator to be plugged in, and only Cancel ends that
// wait: the progress window says what it waits for, without the bar, which has nothing to count
// yet. Once the calculator is there, the window is as it was.
int WaitForCalculator(CLinkCom7* link, int showBar)
{
    CLinkProgressDlg* progress = link->GetProgressDlg();
    CString text;
    if (progress) {
        progress->GetText(text);
        progress->ShowBar(0);
        progress->SetText(text + "\r\n" + kWaitingForCalculatorText);
    }
    const int opened = link->OpenEx(LINK_SCREEN);
    if (progress && opened) {
        progress->SetText(text);
        progress->ShowBar(showBar == 1 ? 1 : 0);
    }
    return opened;
}

// The second line of the progress window while a screen capture of the older models waits on its
// port for the calculator to send its screen.
const char* const kWaitingForScreenText = "Waiting for the calculator to send its screen, or Cancel.";

// A screen capture of the older models waits on an open port until the calculator calls, for as
// long as the user lets it: the progress window says what it waits for, without the bar. Once the
// calculator has called, the window is as it was.
int WaitForScreenCall(CLinkCom* link, int showBar)
{
    CLinkProgressDlg* progress = link->GetProgressDlg();
    CString text;
    if (progress) {
        progress->GetText(text);
        progress->ShowBar(0);
        progress->SetText(text + "\r\n" + kWaitingForScreenText);
    }
    const int started = link->StartReception();
    if (progress && started) {
        progress->SetText(text);
        progress->ShowBar(showBar == 1 ? 1 : 0);
    }
    return started;
}

CLinkCom* Failed(CLinkCom* link)
{
    link->Close(1);
    delete link;
    return nullptr;
}

// Builds the link for the description, opens it in `mode`, prepares its progress window and starts
// it with `start`. Any failure closes the link with its device and deletes it: null.
template <typename Start>
CLinkCom* OpenLink(tagCONNECT_DEVICE* device, int stringId, int showBar, int mode, unsigned option,
                   Start start)
{
    CLinkCom* link = NewLink(device);
    if (!link)
        return nullptr;
    if (!link->Open(mode, option))
        return Failed(link);
    PrepareProgress(link, stringId, showBar);
    if (!start(link))
        return Failed(link);
    return link;
}

// endSession 1 ends the exchange with `end` and closes the device; any other value closes the link
// and keeps the device for the next link on the description. The link is deleted.
void CloseAndDelete(CLinkCom* link, int endSession, int (CLinkCom::*end)())
{
    if (!link)
        return;
    if (endSession == 1) {
        (link->*end)();
        link->Close(1);
    } else {
        link->Close(0);
    }
    delete link;
}
} // namespace

int FindTagIndex(const char* const* table, int count, const BYTE* text, int length)
{
    if (!table || !text || length < 0)
        return 0;
    for (int i = 0; i < count; ++i) {
        if (table[i] && std::strncmp(table[i], reinterpret_cast<const char*>(text), std::size_t(length)) == 0)
            return i + 1;
    }
    return 0;
}

int FindTagPrefixIndex(const char* const* table, int count, const char* text)
{
    if (!table || !text)
        return 0;
    for (int i = 0; i < count; ++i) {
        if (table[i] && std::strncmp(table[i], text, std::strlen(table[i])) == 0)
            return i + 1;
    }
    return 0;
}

CLinkCom* OpenReceiveLink(int stringId, tagCONNECT_DEVICE* device, int showBar)
{
    const bool generation7 = IsGeneration7(device);
    const int mode = stringId == IDS_DATA_SCREEN_CAPTURING ? LINK_SCREEN
                     : stringId == IDS_DATA_DISCONNECTING  ? LINK_CONNECT_TEST
                                                           : LINK_RECEIVE;
    // A generation-7 screen capture opens the link without its device and then waits for the
    // calculator; a connection test starts nothing.
    const bool waitForCalculator = generation7 && mode == LINK_SCREEN;
    return OpenLink(device, stringId, showBar, mode, waitForCalculator ? LINK_OPEN_NO_DEVICE : 0u,
                    [&](CLinkCom* link) {
                        // A serial port has no calculator to wait for: it opens, or says why not.
                        if (waitForCalculator && device->nLinkKind == LINK_SERIAL)
                            return static_cast<CLinkCom7*>(link)->OpenEx(LINK_SCREEN);
                        if (waitForCalculator)
                            return WaitForCalculator(static_cast<CLinkCom7*>(link), showBar);
                        if (mode == LINK_CONNECT_TEST)
                            return 1;
                        if (mode == LINK_SCREEN)
                            return WaitForScreenCall(link, showBar);
                        return link->StartReception();
                    });
}

void CloseLink(CLinkCom* link, int endSession)
{
    CloseAndDelete(link, endSession, &CLinkCom::EndReception);
}

CLinkCom* OpenTransmitLink(int stringId, tagCONNECT_DEVICE* device, int showBar)
{
    return OpenLink(device, stringId, showBar, LINK_TRANSMIT, 0u,
                    [](CLinkCom* link) { return link->StartTransmission(); });
}

void CloseTransmitLink(CLinkCom* link, int endSession)
{
    CloseAndDelete(link, endSession, &CLinkCom::EndTransmission);
}

void WaitForLinkOutputSent(CLinkCom* link)
{
    auto* port = link ? dynamic_cast<CSerialPort*>(link->GetDeviceHandle()) : nullptr;
    if (!port)
        return;
    const std::uint32_t start = GetTickCount();
    while (port->OutputQueue() > 0 && std::uint32_t(GetTickCount() - start) < 5000) {
        if (!link->TimeWait(10))
            break;
    }
}

DWORD UnpackBigEndian(const BYTE* bytes, int length)
{
    DWORD value = 0;
    if (!bytes)
        return 0;
    for (int i = 0; i < length; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

BYTE* PackBigEndian(int value, BYTE* buffer, int length)
{
    if (!buffer || length <= 0)
        return buffer;
    std::memset(buffer, 0, std::size_t(length));
    DWORD rest = DWORD(value);
    for (int i = length - 1; i >= 0 && rest != 0; --i) {
        buffer[i] = BYTE(rest % 256);
        rest /= 256;
    }
    return buffer;
}

void SetCollectionBarRange(CLinkCom* link, CKesmoObject* collection)
{
    const CString group = collection->GetGroupName();
    if (group.Find("File") < 0)
        return;
    long total = 0;
    CObList* children = collection->GetChildList();
    for (POSITION child = children->GetHeadPosition(); child;)
        total += static_cast<CKesmoObject*>(children->GetNext(child))->GetNameCount();
    link->m_nProgressMode = collection->GetRecordLimit();
    link->SetRecordCount(0);
    link->SetBarRangeEx(0, total, group, 1);
    link->m_nNoRecordCount = 1;
}
