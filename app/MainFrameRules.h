// The main frame's own rules without any toolkit: which model switches close the document windows,
// and the tiling of the document windows. (The update rules of the frame's commands are the
// application's, in PcLinkAppRules.h.)
#pragma once
#include <vector>

// Whether a switch from `oldType` to `newType` closes the document windows: only one to or from the
// qz-5120 (model type 4) does; the initial choice (old 0) closes nothing.
bool ModelSwitchClosesWindows(int oldType, int newType);

// A window's place inside the area the windows share.
struct TileRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const TileRect&) const = default;
};
// Places for `count` windows filling a `width` by `height` area: tiled horizontally they lie one
// above the other, each as wide as the area; tiled vertically they stand side by side, each as high
// as the area. The last window takes what the division leaves over.
std::vector<TileRect> TileWindows(int count, int width, int height, bool horizontal);
