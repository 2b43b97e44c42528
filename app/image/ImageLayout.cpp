/*
 * Computes where a picture goes on the screen and on a printed page, and what file name to propose
 * for it. On the screen the surround is derived from the picture rectangle, which starts at the
 * margin. The printer layout uses the same margin and surround constants, multiplied by the device
 * pixels that one picture pixel gets. The functions keep no state between calls.
 */
#include "app/image/ImageLayout.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <string_view>

namespace {
const ImagePrintRatio kRatios[] = {
    {ID_IMAGE_SIZE_100, 1, 4},
    {ID_IMAGE_SIZE_400, 1, 2},
    {ID_IMAGE_SIZE_1600, 1, 1},
};
} // namespace

const ImagePrintRatio* ImagePrintRatios(std::size_t& count)
{
    count = std::size(kRatios);
    return kRatios;
}

const ImagePrintRatio* FindImagePrintRatio(unsigned command)
{
    for (const ImagePrintRatio& ratio : kRatios)
        if (ratio.command == command)
            return &ratio;
    return nullptr;
}

void NormalizeImagePrintRatio(int& numerator, int& denominator)
{
    if (numerator <= 0 || denominator <= 0)
        numerator = denominator = 1;
}

ImageRect ImageScreenPicture(int width, int height)
{
    return {IMAGE_MARGIN, IMAGE_MARGIN, IMAGE_MARGIN + width, IMAGE_MARGIN + height};
}

ImageRect ImageScreenSurround(int width, int height)
{
    ImageRect r = ImageScreenPicture(width, height);
    return {r.left - IMAGE_SURROUND, r.top - IMAGE_SURROUND, r.right + IMAGE_SURROUND,
            r.bottom + IMAGE_SURROUND};
}

void ImageScrollSize(int width, int height, int& scrollWidth, int& scrollHeight)
{
    scrollWidth = width + 2 * IMAGE_MARGIN;
    scrollHeight = height + 2 * IMAGE_MARGIN;
}

bool LayOutImageForPrinter(int width, int height, int pageWidth, int dpiX, int dpiY, int numerator,
                           int denominator, ImagePrintLayout& layout)
{
    // Reset first, so that a refused layout leaves empty rectangles and not the caller's earlier
    // result.
    layout = ImagePrintLayout{};
    if (width <= 0 || height <= 0 || pageWidth <= 0 || dpiX <= 0 || dpiY <= 0 || numerator <= 0 ||
        denominator <= 0)
        return false;
    // The whole page width, and the height that keeps the picture's proportions on the device.
    // Products of three 32-bit values need more than 64 bits.
    using Wide = __int128;
    // Multiplying before dividing keeps the precision. A 100 x 50 picture on a page 4800 wide at
    // 600 x 600 dpi gets 50 * 4800 * 600 / (100 * 600) = 2400; ratio 1 / 2 then makes the target
    // 2400 x 1200.
    const Wide height0 = Wide(height) * pageWidth * dpiY / (Wide(width) * dpiX);
    const Wide right = Wide(pageWidth) * numerator / denominator;
    const Wide bottom = height0 * numerator / denominator;
    // Devices take coordinates of 32 bits.
    if (right > INT_MAX || bottom > INT_MAX)
        return false;
    const ImageRect target{0, 0, (long long)right, (long long)bottom};
    layout.target = target;

    // The division rounds down, with 1 as the floor so that margin and pen keep a width on a small
    // target. For 2400 x 1200 both scales are 24, the margin is 144 and the picture runs from
    // (144, 144) to (2256, 1056).
    layout.scaleX = int(std::max<long long>(1, target.Width() / width));
    layout.scaleY = int(std::max<long long>(1, target.Height() / height));
    const long long marginX = (long long)IMAGE_MARGIN * layout.scaleX;
    const long long marginY = (long long)IMAGE_MARGIN * layout.scaleY;
    layout.picture = {target.left + marginX, target.top + marginY, target.right - marginX,
                      target.bottom - marginY};
    const long long surroundX = (long long)IMAGE_SURROUND * layout.scaleX;
    const long long surroundY = (long long)IMAGE_SURROUND * layout.scaleY;
    layout.frame = {layout.picture.left - surroundX, layout.picture.top - surroundY,
                    layout.picture.right + surroundX, layout.picture.bottom + surroundY};
    return true;
}

CString ProposeImageFileName(const CString& title, const CString& extension)
{
    const CString first8 = title.Left(8);
    // "My image#1" is cut to "My image" and then to "My"; without such a character find_first_of
    // gives npos and the whole piece stays.
    const std::string_view name = first8.view();
    return CString(name.substr(0, name.find_first_of(" #%;/\\"))) + extension;
}
