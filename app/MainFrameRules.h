// The main frame's rules without any toolkit: which commands the frame handles and how each shows
// for a model type, the model commands' model types and baud rates, which recent files are greyed,
// and the tiling of the document windows.
#pragma once
#include <vector>

#include "app/Commands.h"
#include "platform/Types.h"

// What the frame's update rules look at.
struct FrameCommandContext {
    int modelType = 4;
    bool toolbarVisible = false;
    int toolbarShownSetting = 1;  // the toolbar setting, which stands for the toolbar in model type 4
    bool statusBarVisible = false;
    bool keypadExists = false;
    // Open documents by kind, for Close All.
    int catalogs = 0;
    int images = 0;
    int texts = 0;
    int grids = 0;
};

// True when the frame handles `state.id`; then `state` holds the frame's rule for it.
bool FrameCommandUpdate(CCmdUI& state, const FrameCommandContext& context);

// The model type a model command selects (4 for the qz-5120 command, 2 and 3 for the others); 0 for
// any other id.
int ModelTypeOfCommand(unsigned id);
// The baud rate a model type uses: 9600 for model types 1 and 2, else 38400.
DWORD BaudRateForModelType(int modelType);
// Whether a switch from `oldType` to `newType` closes the document windows: only one to or from the
// qz-5120 (model type 4) does; the initial choice (old 0) closes nothing.
bool ModelSwitchClosesWindows(int oldType, int newType);

// Whether a recent-file entry is greyed: in model type 4 catalog files (".kes", ".cat"), in the
// other model types memory image files (".g1m", ".g1r", ".g1s"). Empty entries are not greyed.
bool IsRecentFileGreyed(const char* path, int modelType);

// A window's place inside the area the windows share.
struct TileRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const TileRect&) const = default;
};
// Places for `count` windows filling a `width` by `height` area: tiled horizontally they lie one
// above the other, each as wide as the area; tiled vertically they stand side by side, each as high
// as the area. The last window takes what the division leaves over.
std::vector<TileRect> TileWindows(int count, int width, int height, bool horizontal);
