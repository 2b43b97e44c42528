// The image window's arithmetic, without any toolkit: the three print ratios and their commands,
// where the picture and its frame go on the screen and on a printed page, and the name proposed
// when an image is saved for the first time.
#pragma once
#include <cstddef>

#include "app/Commands.h"
#include "platform/CString.h"

// A command of the "Image &Size" popup (ID_IMAGE_SIZE_*, app/Commands.h): the printed picture is
// the printable page width times numerator / denominator wide.
struct ImagePrintRatio {
    unsigned command;
    int numerator;
    int denominator;
};

// The ratios in menu order.
const ImagePrintRatio* ImagePrintRatios(std::size_t& count);
// The ratio chosen by `command`, or null when it is not one of the three.
const ImagePrintRatio* FindImagePrintRatio(unsigned command);
// The ratio as it is kept in the settings: when either part is 0 (or below), both become 1.
void NormalizeImagePrintRatio(int& numerator, int& denominator);

// A rectangle in device pixels: left, top, right and bottom.
struct ImageRect {
    long long left = 0;
    long long top = 0;
    long long right = 0;
    long long bottom = 0;

    long long Width() const { return right - left; }
    long long Height() const { return bottom - top; }
    friend bool operator==(const ImageRect&, const ImageRect&) = default;
};

// The margin around the picture on the screen, and how far out its white surround reaches.
enum : int { IMAGE_MARGIN = 6, IMAGE_SURROUND = 2 };

// The picture of `width` x `height` pixels on the screen: at (6, 6) at its own size.
ImageRect ImageScreenPicture(int width, int height);
// The white surround with its one-pixel black border: the picture enlarged by 2 on every side.
ImageRect ImageScreenSurround(int width, int height);
// The scrolled area: the picture with the margin on every side.
void ImageScrollSize(int width, int height, int& scrollWidth, int& scrollHeight);

// A picture laid out on a printed page.
struct ImagePrintLayout {
    ImageRect target;  // the page area the ratio gives the picture and its margin
    int scaleX = 1;    // device pixels per picture pixel, at least 1
    int scaleY = 1;
    ImageRect picture; // where the picture is drawn
    ImageRect frame;   // the black frame, drawn with a pen `scaleX` wide and no fill
};

// Lays out a `width` x `height` picture on a page `pageWidth` device pixels wide with
// `dpiX` x `dpiY` pixels per inch: the page width keeping the picture's proportions on the device,
// times numerator / denominator; the margin and the surround scaled as the picture is. False (and
// nothing to print) for an empty picture, a device without a resolution, a ratio without parts or
// a picture that would reach beyond the device's 32-bit coordinates.
bool LayOutImageForPrinter(int width, int height, int pageWidth, int dpiX, int dpiY, int numerator,
                           int denominator, ImagePrintLayout& layout);

// The name proposed for an image saved for the first time: its title cut to 8 characters and cut
// again before the first space, '#', '%', ';', '/' or '\\', with `extension` appended.
CString ProposeImageFileName(const CString& title, const CString& extension);
