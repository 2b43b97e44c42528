// The V-Window screen: edits the view window of the graph screen (x range,
// scale and dot, y range and scale, parameter range and pitch), offers the
// INIT, TRIG and STD presets, stores into and recalls from the six V-Window
// memories, and on a dual screen switches between the left and the right
// window.
//
// The values live in the V-Window items (VWIN; VWINR for the right graph of
// a dual screen), which check every value on writing; the editor works on a
// copy and writes each accepted change through at once.
#pragma once

#include "calcsys/memory/ViewWindowItems.h"

#include <cstdint>

// Window kinds.
enum : int {
    VWIN_KIND_SINGLE = 0,
    VWIN_KIND_LEFT = 1,   // left graph of a dual screen
    VWIN_KIND_RIGHT = 2,  // right graph: edits VWINR
    VWIN_KIND_SHARED = 17, // a graph sharing the screen with a table or a second graph
};

// Editor result flags.
enum : int {
    VWIN_UNCHANGED = 1,    // cleared by any change
    VWIN_SWITCH = 2,       // open the other graph of the dual screen
    VWIN_SWITCH_LEFT = 4,  // the other graph is the left one
};

constexpr int kVWindowRows = 10;

// The screen: 1 when nothing changed, 0 when a value, preset or recall
// changed a V-Window (the kept graph-screen state is dropped then) or a
// missing V-Window item could not be created.
int ViewWindowScreen(int kind);
// One pass of the editor for one window; the result flags.
int VWindowEditor(int kind);
// Edits the selected row's value (field) on its line: 0 when a value was
// stored, -1 QUIT, -2 EXIT, -6 refused first key. A value the item refuses
// shows the item's error and is offered again for correction.
int VWindowEditRow(int kind, bool firstIsCharacter, int key, int top, int selected, ViewWindow* window,
                   int field, const char* label, std::int32_t* flags);
// Rows top..top + 5 (1-based) on lines 2 to 7, the selected one reversed.
void VWindowDrawRows(int top, int selected, const ViewWindow* window, int kind);
// The memory popups on the working copy.
void VMemStorePopup(const ViewWindow* window);
void VMemRecallPopup(ViewWindow* window, int kind);

// The record field a row (1..10) shows or edits: row 4 is the half-width
// dot (field 10) by the rules of the application and the dual screen.
int VWindowRowField(int row, int kind, bool editing);
// The row's label as printed.
const char* VWindowRowLabel(int row);
