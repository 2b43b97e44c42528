#include "app/image/ImageHost.h"

#include "app/image/ImageLayout.h"
#include "platform/Paths.h"

namespace {
IImageHost* installedHost = nullptr;
} // namespace

IImageHost& ImageHost()
{
    static ImageHostPlaceholder placeholder;
    return installedHost ? *installedHost : placeholder;
}

void SetImageHost(IImageHost* host) { installedHost = host; }

void ImageHostPlaceholder::GetImageRatio(int& numerator, int& denominator)
{
    numerator = m_numerator;
    denominator = m_denominator;
}

void ImageHostPlaceholder::SetImageRatio(int numerator, int denominator)
{
    NormalizeImagePrintRatio(numerator, denominator);
    m_numerator = numerator;
    m_denominator = denominator;
}

CString ImageHostPlaceholder::GetDataFolder() { return ::GetDataFolder(); }
