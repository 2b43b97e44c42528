/*
 * Stateless arithmetic for the main frame; each result depends on the arguments alone.
 */
#include "app/MainFrameRules.h"

bool ModelSwitchClosesWindows(int oldType, int newType)
{
    return oldType != 0 && oldType != newType && (oldType == 4 || newType == 4);
}

std::vector<TileRect> TileWindows(int count, int width, int height, bool horizontal)
{
    std::vector<TileRect> places;
    if (count <= 0 || width <= 0 || height <= 0)
        return places;
    const int length = horizontal ? height : width;
    const int share = length / count;
    for (int i = 0; i < count; ++i) {
        const int start = i * share;
        // With 3 windows over a length of 100, share is 33 and the sizes come out as 33, 33 and
        // 34.
        const int size = i + 1 == count ? length - start : share;
        places.push_back(horizontal ? TileRect{0, start, width, size} : TileRect{start, 0, size, height});
    }
    return places;
}
