/*
 * Holds the one pointer through which image windows reach the program, and hands out a built-in
 * host while that pointer is null.
 */
#include "app/image/ImageHost.h"

#include "app/image/ImageLayout.h"
#include "platform/Paths.h"

namespace {
IImageHost* installedHost = nullptr;
} // namespace

IImageHost& ImageHost()
{
    static DefaultImageHost defaultHost;
    return installedHost ? *installedHost : defaultHost;
}

void SetImageHost(IImageHost* host) { installedHost = host; }

void DefaultImageHost::GetImageRatio(int& numerator, int& denominator)
{
    numerator = m_numerator;
    denominator = m_denominator;
}

void DefaultImageHost::SetImageRatio(int numerator, int denominator)
{
    NormalizeImagePrintRatio(numerator, denominator);
    m_numerator = numerator;
    m_denominator = denominator;
}

// The leading :: picks the free function; without it the method would call itself.
CString DefaultImageHost::GetDataFolder() { return ::GetDataFolder(); }
