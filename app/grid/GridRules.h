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
// The generation whose display font a grid's texts are in: the list and matrix objects of
// generation 4 write their cells in the display codes of generation 5 (their exponent, fraction and
// imaginary marks are glyphs of that font), so their grid shows that font's characters.
inline int GridTextGeneration(int itemGeneration)
{
    return itemGeneration == 4 ? 5 : itemGeneration;
}
