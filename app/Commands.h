// The program's commands without any toolkit: their ids, the one table of their menu texts, status
// tips and accelerators, the menus built from them, and the routing types through which a window,
// its document, the main frame and the application each say whether they handle an id and how it
// shows (enabled, checked).
#pragma once
#include <string>
#include <vector>

// Command ids. The program's own run from 51011 to 51055; the others are the standard ids of the
// framework the program's files were laid out for.
enum CommandId : unsigned {
    ID_VIEW_KEYPAD = 51011,
    ID_MODEL_GEN4 = 51013,
    ID_MODEL_GEN5 = 51014,
    ID_WINDOW_CLOSE_ALL = 51015,
    ID_CSV_SAVE = 51016,
    ID_CSV_LOAD = 51017,
    ID_LINK_TRANSMIT = 51020,
    ID_LINK_RECEIVE = 51021,
    ID_LINK_SCREEN_CAPTURE = 51022,
    ID_LINK_COMMUNICATIONS = 51023,
    ID_FILE_NEW_GEN4 = 51025,
    ID_FILE_NEW_GEN5 = 51026,
    ID_MODEL_GEN7 = 51027,

    ID_FILE_OPEN = 57601,
    ID_FILE_SAVE = 57603,
    ID_FILE_PRINT_SETUP = 57606,
    ID_FILE_PRINT = 57607,
    ID_FILE_MRU_FIRST = 57616,  // ten recent files: 57616 to 57625
    ID_FILE_MRU_LAST = 57625,
    ID_FILE_MRU_RANGE_LAST = 57631,  // the framework's recent-file ids reach this far
    ID_EDIT_DELETE = 57632,
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_UNDO = 57643,
    ID_WINDOW_CASCADE = 57650,
    ID_WINDOW_TILE_HORZ = 57651,
    ID_WINDOW_TILE_VERT = 57652,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_HELP_INDEX = 57666,
    ID_CONTEXT_HELP = 57669,
    ID_HELP = 57670,
    ID_NEXT_PANE = 57680,
    ID_PREV_PANE = 57681,
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,

    ID_FILE_CLOSE = 57602,
    ID_FILE_SAVE_AS = 57604,
    // The catalog windows' own commands.
    ID_ITEM_NEW = 51018,
    ID_ITEM_OPEN = 51019,
    ID_FILE_DELETE = 51024,
    ID_CONVERT_GEN4_TO_IMAGE = 51053,
    ID_CONVERT_GEN5_TO_IMAGE = 51054,
    ID_EDIT_SELECT_ALL = 57642,
    ID_WINDOW_ARRANGE = 57649,
    // The image windows' print ratios and file commands.
    ID_IMAGE_SIZE_100 = 51008,
    ID_IMAGE_SIZE_400 = 51009,
    ID_IMAGE_SIZE_1600 = 51010,
    // The text window's Font Size commands (51000 to 51007).
    ID_FONT_SIZE_7 = 51000,
    ID_FONT_SIZE_27 = 51007,
};

// Menu resource ids: the main frame's menu while no document window is active, and the menus of the
// document window kinds (one per template resource id).
enum MenuId : int { IDR_MAINFRAME = 127 };

// One command of the table: its id, its menu text (with '&' marking the mnemonic and, after a tab,
// the accelerator shown), its status-bar tip and up to two accelerator keys in the portable text
// form ("Ctrl+O", "Shift+Ins", "Del", "F6").
struct CommandRow {
    unsigned id;
    const char* text;
    const char* statusTip;
    const char* accelerator;
    const char* secondAccelerator;
};

// Every command the program's menus, toolbar and accelerators use, each once.
const std::vector<CommandRow>& CommandTable();
// The row of `id`; null when the table has none.
const CommandRow* FindCommand(unsigned id);

// A menu as data: a popup with a title and entries, a command, a separator, or the place where the
// recent files go.
struct MenuNode {
    enum Kind { Popup, Command, Separator, RecentFiles } kind = Command;
    unsigned id = 0;            // Command
    std::string title;          // Popup; a Command outside the command table: its menu text
    std::vector<MenuNode> children;  // Popup
};

// What menus are written with (the menu tables say `using namespace menus;`): a command, a
// separator, a popup with its entries, and the place of the recent files.
namespace menus {
MenuNode Command(unsigned id);
// A command outside the command table (a token of the text window's Insert menu) with its text.
MenuNode Command(unsigned id, std::string text);
MenuNode Separator();
MenuNode Popup(const char* title, std::vector<MenuNode> children);
MenuNode RecentFiles();

// The popups that the main frame's menu and the document windows' menus share, each written once.
MenuNode LinkPopup();        // receive, screen capture, communications
MenuNode ViewPopup();        // toolbar, status bar, keypad
MenuNode ModelTypePopup();   // generation 7, 4, 5
MenuNode WindowPopup();      // cascade, tile, arrange, close all
MenuNode HelpPopup();        // help index, about
} // namespace menus

// The main frame's menu (its popups from left to right).
const std::vector<MenuNode>& MainFrameMenu();

// The toolbar's buttons in order; 0 is a separator.
const std::vector<unsigned>& MainToolBar();

// What the update rules of a command say.
struct CCmdUI {
    unsigned id = 0;
    bool enabled = true;
    bool checked = false;
};

// Something that may handle commands: the active view, its document, the main frame and the
// application are asked in that order. A target that handles `id` answers true from both calls;
// OnCommand may also answer false after all, and the next target is then asked.
class CCommandTarget {
public:
    virtual ~CCommandTarget() = default;
    // True when this target handles `state.id`; it may then change the state (which starts enabled
    // and unchecked).
    virtual bool OnUpdateCommand(CCmdUI& state)
    {
        (void)state;
        return false;
    }
    // Runs the command: true when it was handled here.
    virtual bool OnCommand(unsigned id)
    {
        (void)id;
        return false;
    }
};

// Asks the targets in order (null ones are passed over) for `id`'s state: the first that handles it
// decides; when nobody does, the command is disabled.
CCmdUI RouteCommandUpdate(unsigned id, const std::vector<CCommandTarget*>& targets);
// Runs `id` on the first target that handles it; false when none did.
bool RouteCommand(unsigned id, const std::vector<CCommandTarget*>& targets);
