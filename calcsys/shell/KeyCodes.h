// The control key codes of the calculator system, each named once.
//
// GetKey hands out a character or token code (below 0x10000, the result 1)
// or a control code (the result 0). The control codes are the keyboard's
// (30001-30100 and 32000, from the key tables), the commands of the
// function-key menus (30200-30261 on the graph screens, 31000-31064 in the
// editors and tables), which reach a screen as the code of an action-2 menu
// item, and a few codes that screens post or hand back to their callers.
// Screens read these names; no file keeps its own copy of a number.
#pragma once

// The ranges screens tell the codes apart by.
enum : int {
    KEY_CTRL_RANGE_FIRST = 30000,   // control codes from here; below are menu codes and characters
    KEY_CTRL_RANGE_LAST = 30199,    // the last code of the keyboard's range
    KEY_CTRL_COMMAND_FIRST = 30200, // function-key menu commands from here
};

// The keyboard's control codes.
enum : int {
    KEY_CTRL_XTT = 30001,           // X,theta,T: the graph variable (alpha gives the letter A)
    KEY_CTRL_EXIT = 30002,
    KEY_CTRL_MENU = 30003,
    KEY_CTRL_EXE = 30004,
    KEY_CTRL_CLIP_TOGGLE = 30005,   // posted only: enters or leaves clip selection
    KEY_CTRL_SHIFT = 30006,
    KEY_CTRL_ALPHA = 30007,
    KEY_CTRL_OPTN = 30008,
    KEY_CTRL_F1 = 30009,
    KEY_CTRL_F2 = 30010,
    KEY_CTRL_F3 = 30011,
    KEY_CTRL_F4 = 30012,
    KEY_CTRL_F5 = 30013,
    KEY_CTRL_F6 = 30014,
    KEY_CTRL_AC = 30015,            // also the break key
    KEY_CTRL_VARS = 30016,
    KEY_CTRL_INDEX_44 = 30017,      // 30017, 30019, 30022, 30024: the codes of key indexes 44, 46,
    KEY_CTRL_UP = 30018,            // 49 and 51, which have no matrix position
    KEY_CTRL_INDEX_46 = 30019,
    KEY_CTRL_LEFT = 30020,
    KEY_CTRL_RIGHT = 30021,
    KEY_CTRL_INDEX_49 = 30022,
    KEY_CTRL_DOWN = 30023,
    KEY_CTRL_INDEX_51 = 30024,
    KEY_CTRL_DEL = 30025,
    KEY_CTRL_FRACTION = 30026,      // SHIFT with the fraction/decimal key: show as a fraction
    KEY_CTRL_PRGM = 30028,
    KEY_CTRL_QUIT = 30029,
    KEY_CTRL_VWINDOW = 30030,
    KEY_CTRL_SHIFT_RIGHT = 30031,
    KEY_CTRL_SHIFT_LEFT = 30032,
    KEY_CTRL_INS = 30033,
    KEY_CTRL_COPY = 30035,          // the clip menu's copy, which ends clip selection
    KEY_CTRL_PASTE = 30036,
    KEY_CTRL_SETUP = 30037,
    KEY_CTRL_GRAPH_TEXT = 30039,    // the key that swaps the graph and the text screen
    KEY_CTRL_SELECT_CURSOR = 30040, // redraws the selection cursor; a selection stays open
    KEY_CTRL_CLIP_UP = 30041,       // 30041-30044: cursor keys that keep the selection
    KEY_CTRL_CLIP_LEFT = 30042,
    KEY_CTRL_CLIP_RIGHT = 30043,
    KEY_CTRL_CLIP_DOWN = 30044,
    KEY_CTRL_DECIMAL = 30046,       // the fraction/decimal key: show as a decimal
    KEY_CTRL_ALPHA_EXE = 30047,     // EXE in an alpha mode, handed out as EXE
    KEY_CTRL_CLIP = 30050,
    KEY_CTRL_CUT = 30051,           // the clip menu's cut
    KEY_CTRL_PAGE_UP = 30052,
    KEY_CTRL_PAGE_DOWN = 30053,
    KEY_CTRL_MIXED_FRACTION = 30054,
    KEY_CTRL_CAPTURE = 30055,
    KEY_CTRL_CAPTURE_POPUP = 30056,
    KEY_CTRL_EDIT_LINE = 30099,     // posted by the document screens: open the current line for edit
    KEY_CTRL_CATALOG = 30100,
    KEY_CTRL_DIAGNOSTIC = 32000,
};

// The graph screens' function-key menu commands.
enum : int {
    KEY_CTRL_ZOOM_BOX = 30200,
    KEY_CTRL_ZOOM_FACTOR = 30201,   // also the run screen's graph key
    KEY_CTRL_ZOOM_IN = 30202,
    KEY_CTRL_ZOOM_OUT = 30203,
    KEY_CTRL_ZOOM_AUTO = 30204,
    KEY_CTRL_ZOOM_ORIGINAL = 30205,
    KEY_CTRL_ZOOM_SQUARE = 30206,
    KEY_CTRL_ZOOM_ROUND = 30207,
    KEY_CTRL_ZOOM_INTEGER = 30208,
    KEY_CTRL_ZOOM_PREVIOUS = 30209,
    KEY_CTRL_TRACE = 30210,
    KEY_CTRL_WEB_WALK = 30211,
    KEY_CTRL_SKETCH_CLEAR = 30220,
    KEY_CTRL_SKETCH_TANGENT = 30221,
    KEY_CTRL_SKETCH_NORMAL = 30222,
    KEY_CTRL_SKETCH_INVERSE = 30223,
    KEY_CTRL_SKETCH_PLOT = 30224,
    KEY_CTRL_SKETCH_PLOT_LINE = 30225,
    KEY_CTRL_SKETCH_CIRCLE = 30226,
    KEY_CTRL_SKETCH_VERTICAL = 30227,
    KEY_CTRL_SKETCH_HORIZONTAL = 30228,
    KEY_CTRL_SKETCH_PEN = 30229,
    KEY_CTRL_SKETCH_TEXT = 30230,
    KEY_CTRL_SKETCH_PIXEL_ON = 30231,
    KEY_CTRL_SKETCH_PIXEL_OFF = 30232,
    KEY_CTRL_SKETCH_PIXEL_CHANGE = 30233,
    KEY_CTRL_SKETCH_LINE = 30234,
    KEY_CTRL_GSOLVE_ROOT = 30240,
    KEY_CTRL_GSOLVE_MAX = 30241,
    KEY_CTRL_GSOLVE_MIN = 30242,
    KEY_CTRL_GSOLVE_Y_ICPT = 30243,
    KEY_CTRL_GSOLVE_ISECT = 30244,
    KEY_CTRL_GSOLVE_Y_CAL = 30245,  // also the statistical graphs' value calculation
    KEY_CTRL_GSOLVE_X_CAL = 30246,
    KEY_CTRL_GSOLVE_INTEGRAL = 30247,
    KEY_CTRL_CONIC_FOCUS = 30248,
    KEY_CTRL_CONIC_SYMMETRY = 30249,
    KEY_CTRL_CONIC_DIRECTRIX = 30250,
    KEY_CTRL_CONIC_VERTEX = 30251,
    KEY_CTRL_CONIC_LENGTH = 30252,
    KEY_CTRL_CONIC_ECCENTRICITY = 30253,
    KEY_CTRL_CONIC_X_ICPT = 30254,
    KEY_CTRL_CONIC_Y_ICPT = 30255,
    KEY_CTRL_CONIC_CENTER = 30256,
    KEY_CTRL_CONIC_RADIUS = 30257,
    KEY_CTRL_CONIC_ASYMPTOTES = 30258,
    KEY_CTRL_PICT_STORE = 30260,
    KEY_CTRL_PICT_RECALL = 30261,
};

// The editors' and tables' function-key menu commands.
enum : int {
    KEY_CTRL_FMEM_LIST = 31000,
    KEY_CTRL_FMEM_STORE = 31001,    // 31001-31006: the function memory option menu's items
    KEY_CTRL_FMEM_ITEM_2 = 31002,
    KEY_CTRL_FMEM_ITEM_3 = 31003,
    KEY_CTRL_FMEM_ITEM_4 = 31004,
    KEY_CTRL_FMEM_ITEM_5 = 31005,
    KEY_CTRL_FMEM_ITEM_6 = 31006,
    KEY_CTRL_FMEM_RECALL = 31007,
    KEY_CTRL_TWO_LINES = 31050,     // show a value on two lines (number-display option 5)
    KEY_CTRL_EXP_SHIFT_DOWN = 31051,
    KEY_CTRL_EXP_SHIFT_UP = 31052,
    KEY_CTRL_COPY_LEFT = 31060,     // Graph+Graph: copy the left graph's selection to the right one
    KEY_CTRL_SWAP = 31061,          // Graph+Graph: swap the two graphs
    KEY_CTRL_GRAPH_AC = 31062,      // AC as a graph screen hands it back to its caller
    KEY_CTRL_STORE_LIST = 31063,    // the table's store-in-list; the graph screens ignore it
    KEY_CTRL_TABLE_TRACE = 31064,   // Table+Graph's table trace
};

// The graph and table screens' own command codes below the control range:
// the table menus' items and the keys the graph key loops hand each other.
enum : int {
    KEY_CTRL_TABLE_EDIT_X = 347,
    KEY_CTRL_TABLE_BACK = 348,            // back to the function list
    KEY_CTRL_TABLE_DELETE = 349,
    KEY_CTRL_TABLE_GRAPH_CONNECTED = 350, // the table's graph, points joined
    KEY_CTRL_TABLE_GRAPH_PLOTTED = 351,   // the table's graph, points plotted
    KEY_CTRL_RECUR_WEB = 358,
    KEY_CTRL_RECUR_SUM_PLOTTED = 359,
    KEY_CTRL_RECUR_SUM_CONNECTED = 360,
    KEY_CTRL_TRACE_RESUME = 361,          // trace resumed at a kept x, without derivatives
    KEY_CTRL_SKETCH_RESUME = 362,         // plotting resumed at the point kept in PLOT
    KEY_CTRL_SHOW_READOUT = 364,          // the kept graph's read-out shown again
    KEY_CTRL_GRAPH_PASTE = 365,           // paste passed up from a trace or sketch loop
};
