// The grid window's rules without any toolkit.
#pragma once

// Column widths arrive in twips (1/1440 inch); the screen has 96 pixels an inch, 15 twips a pixel.
inline constexpr long kTwipsPerPixel = 15;
inline int TwipsToPixels(long twips)
{
    return twips > 0 ? int(twips / kTwipsPerPixel) : 0;
}
// The printed page keeps a margin of one inch on every side.
inline constexpr int kPrintMarginInches = 1;
