#include "data/LinkOpen.h"

#include <cstring>
#include <new>

#include "common/LinkCom.h"
#include "common/LinkCom7.h"
#include "common/LinkProgress.h"
#include "data/KesDataStrings.h"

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

CLinkCom* Failed(CLinkCom* link)
{
    link->Close(1);
    delete link;
    return nullptr;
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
    CLinkCom* link = NewLink(device);
    if (!link)
        return nullptr;
    const bool generation7 = IsGeneration7(device);
    const int mode = stringId == IDS_DATA_SCREEN_CAPTURING ? LINK_SCREEN
                     : stringId == IDS_DATA_DISCONNECTING  ? LINK_CONNECT_TEST
                                                           : LINK_RECEIVE;
    const unsigned option = generation7 && mode == LINK_SCREEN ? LINK_OPEN_NO_DEVICE : 0u;
    if (!link->Open(mode, option))
        return Failed(link);
    PrepareProgress(link, stringId, showBar);
    int started = 1;
    if (generation7 && mode == LINK_SCREEN)
        started = static_cast<CLinkCom7*>(link)->OpenEx(LINK_SCREEN);
    else if (mode != LINK_CONNECT_TEST)
        started = link->StartReception();
    if (!started)
        return Failed(link);
    return link;
}

void CloseLink(CLinkCom* link, int endSession)
{
    if (!link)
        return;
    if (endSession == 1) {
        link->EndReception();
        link->Close(1);
    } else {
        link->Close(0);
    }
    delete link;
}

CLinkCom* OpenTransmitLink(int stringId, tagCONNECT_DEVICE* device, int showBar)
{
    CLinkCom* link = NewLink(device);
    if (!link)
        return nullptr;
    if (!link->Open(LINK_TRANSMIT, 0))
        return Failed(link);
    PrepareProgress(link, stringId, showBar);
    if (!link->StartTransmission())
        return Failed(link);
    return link;
}

void CloseTransmitLink(CLinkCom* link, int endSession)
{
    if (!link)
        return;
    if (endSession == 1) {
        link->EndTransmission();
        link->Close(1);
    } else {
        link->Close(0);
    }
    delete link;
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
