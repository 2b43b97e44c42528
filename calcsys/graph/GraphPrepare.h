// Screen preparation before graphs are drawn: the window values from the
// V-Window item, the planes cleared (wholly or one half of a dual screen),
// the background picture, axes, ticks and grid; the readers that turn SET UP
// items into mode bits; and the helpers with which the graph-type
// applications open SET UP and V-Window over a saved screen.
#pragma once

#include "calcsys/graph/GraphContext.h"

// Background flags of DrawGraphBackground.
enum : int {
    kBackgroundAxesOff = 0x01,
    kBackgroundGrid = 0x02,
};

// Loads VWIN (main non-zero) or VWINR into the context: 0, 28 for a window
// that cannot be drawn, 4 when the item cannot be made.
int LoadViewWindow(GraphContext* ctx, int main);
// Clears the planes for the arrangement, copies the background picture in
// and draws axes and grid: 0, or 1 after Break.
int PrepareGraphPlanes(GraphContext* ctx);
// Axes, ticks and grid into the planes only: 0, or 1 after Break.
int DrawGraphBackground(const GraphWindow* w, int background, std::uint8_t* planes, int arrangement);

// The SET UP readers, each a small number for the context's mode bits.
int GraphSetupBackground();
int GraphSetupAxes();
int GraphSetupDerivative();
int GraphSetupCoord();
int GraphSetupGrid();
int GraphSetupSimul();
int GraphSetupLabel();
int GraphSetupGraphFunc();
int GraphSetupDrawType();
int GraphSetupDualScreen();
int GraphSetupLocus();
int GraphSetupDrawSpeed();
int GraphSetupSketchLine();

// SET UP over a saved screen; 1 when a setting changed (the kept graph and
// the application's tables are dropped then), else 0.
int RunSetupScreen();
// V-Window over a saved screen; 1 when the window changed, else 0 with the
// screen restored.
int RunViewWindowScreen(int kind);
// Writes a value into element (row, column) of matrix n in place: 0, or 4
// when the matrix is missing or the element lies outside it.
int MatPutElement(int n, int row, int column, const oneside_bcd* value);
// "Delete Table?": 0 for F1, -2 for EXIT, F6 or QUIT.
int ConfirmDeleteTable();
