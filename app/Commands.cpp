/*
 * Keeps one table of commands (id, menu text, hint and shortcut keys), describes the main frame's
 * menu and toolbar by command id, and passes a command on to the objects that may handle it. Menus
 * are trees of nodes put together by the small functions in the menus namespace; a node made from
 * an id alone carries no text, and FindCommand leads from its id to the row that does. The table,
 * the main menu and the button list are each built on the first call and then shared by constant
 * reference. The two routing functions keep no state: the order of the target list they are given
 * decides who answers.
 */
#include "app/Commands.h"

#include <algorithm>

// Each row gives the id, the menu text, a one-line description and up to two shortcuts, with
// nullptr where there is none. In the menu text '&' marks the access key and a tab sets off the
// shortcut shown. That shortcut is written a second time in the fourth column, so a changed key
// has to be changed in both: "&Save\tCtrl+S" goes with "Ctrl+S". The fifth column holds a further
// key that the menu text does not show, such as "Shift+Del" for Cut.
const std::vector<CommandRow>& CommandTable()
{
    // Being local to the function, the table is built when first asked for, so code that runs
    // during static initialisation can use it too. It is constant and never resized, which keeps
    // pointers to its rows good.
    static const std::vector<CommandRow> table = {
        {ID_FILE_NEW_GEN4, "qz-2210/WQZ-3370 series", "Create a new qz-2210/WQZ-3370 series catalog",
         nullptr, nullptr},
        {ID_FILE_NEW_GEN5, "LAMBDA QZ series", "Create a new LAMBDA QZ series catalog", nullptr, nullptr},
        {ID_FILE_OPEN, "&Open...\tCtrl+O", "Open an existing file", "Ctrl+O", nullptr},
        {ID_FILE_SAVE, "&Save\tCtrl+S", "Save the active file", "Ctrl+S", nullptr},
        {ID_CSV_SAVE, "Save as CSV", "Write the selected data to CSV files", nullptr, nullptr},
        {ID_CSV_LOAD, "Load from CSV", "Read data from a CSV file", nullptr, nullptr},
        {ID_FILE_PRINT_SETUP, "P&rint Setup...", "Change the printer and printing options", nullptr,
         nullptr},
        {ID_FILE_PRINT, "&Print...\tCtrl+P", "Print the active window", "Ctrl+P", nullptr},
        {ID_APP_EXIT, "E&xit", "Quit the application", nullptr, nullptr},
        {ID_EDIT_CUT, "Cu&t\tCtrl+X", "Cut the selection to the clipboard", "Ctrl+X", "Shift+Del"},
        {ID_EDIT_COPY, "&Copy\tCtrl+C", "Copy the selection to the clipboard", "Ctrl+C", "Ctrl+Ins"},
        {ID_EDIT_PASTE, "&Paste\tCtrl+V", "Insert the clipboard contents", "Ctrl+V", "Shift+Ins"},
        {ID_EDIT_DELETE, "&Delete\tDel", "Delete the selection", "Del", nullptr},
        {ID_EDIT_UNDO, "&Undo\tCtrl+Z", "Undo the last action", "Ctrl+Z", "Alt+Backspace"},
        {ID_LINK_RECEIVE, "&Receive", "Receive data from the calculator", nullptr, nullptr},
        {ID_LINK_SCREEN_CAPTURE, "&Screen Capture", "Capture the calculator's screen", nullptr, nullptr},
        {ID_LINK_TRANSMIT, "&Transmit", "Send the selected data to the calculator", nullptr, nullptr},
        {ID_LINK_COMMUNICATIONS, "&Communications...", "Set the communication port and speed", nullptr,
         nullptr},
        {ID_VIEW_TOOLBAR, "&Toolbar", "Show or hide the toolbar", nullptr, nullptr},
        {ID_VIEW_STATUS_BAR, "&Status Bar", "Show or hide the status bar", nullptr, nullptr},
        {ID_VIEW_KEYPAD, "&Calculator", "Show or hide the calculator keypad", nullptr, nullptr},
        {ID_MODEL_GEN7, "qz-5120", "Work with the qz-5120", nullptr, nullptr},
        {ID_MODEL_GEN4, "&qz-2210/WQZ-3370 series", "Work with the qz-2210/WQZ-3370 series", nullptr,
         nullptr},
        {ID_MODEL_GEN5, "&LAMBDA QZ series", "Work with the LAMBDA QZ series", nullptr, nullptr},
        {ID_WINDOW_CASCADE, "&Cascade", "Arrange the windows so they overlap", nullptr, nullptr},
        {ID_WINDOW_TILE_HORZ, "&Tile Horizontal", "Arrange the windows one above the other", nullptr,
         nullptr},
        {ID_WINDOW_TILE_VERT, "Tile &Vertical", "Arrange the windows side by side", nullptr, nullptr},
        {ID_WINDOW_CLOSE_ALL, "C&lose All", "Close every window", nullptr, nullptr},
        {ID_APP_ABOUT, "&About ZQ-731...", "Show the program's name and version", nullptr, nullptr},
        {ID_HELP_INDEX, "&Help Topics", "Open the help file", nullptr, nullptr},
        {ID_CONTEXT_HELP, "&Help", "Open the help file", "Shift+F1", nullptr},
        {ID_HELP, "Help", "Help on the active window", "F1", nullptr},
        {ID_NEXT_PANE, "Next Pane", "Move to the next pane", "F6", nullptr},
        {ID_PREV_PANE, "Previous Pane", "Move to the previous pane", "Shift+F6", nullptr},
        {ID_FILE_CLOSE, "&Close", "Close the active window", nullptr, nullptr},
        {ID_FILE_SAVE_AS, "Save &As...", "Save the active file with a new name", nullptr, nullptr},
        {ID_FILE_DELETE, "&Delete", "Delete the active catalog's file and close its window", nullptr, nullptr},
        {ID_EDIT_SELECT_ALL, "Select &All", "Select every line, or none when all are selected", nullptr,
         nullptr},
        {ID_ITEM_NEW, "&New", "Create a new program", nullptr, nullptr},
        {ID_ITEM_OPEN, "&Open", "Open the selected items", nullptr, nullptr},
        {ID_CONVERT_GEN4_TO_IMAGE, "qz-5120 <=> WQZ-3370 conversion",
         "Convert the catalog into a qz-5120 main memory file", nullptr, nullptr},
        {ID_CONVERT_GEN5_TO_IMAGE, "qz-5120 <=> LAMBDA-QZ conversion",
         "Convert the catalog into a qz-5120 main memory file", nullptr, nullptr},
        {ID_WINDOW_ARRANGE, "&Arrange Icons", "Arrange the minimised windows", nullptr, nullptr},
        {ID_IMAGE_SIZE_100, "&100%", "Select the ratio of size used for printing", nullptr, nullptr},
        {ID_IMAGE_SIZE_400, "&400%", "Select the ratio of size used for printing", nullptr, nullptr},
        {ID_IMAGE_SIZE_1600, "1&600%", "Select the ratio of size used for printing", nullptr, nullptr},
        // The memory browsers' commands.
        {51028, "&Disconnect", "Disconnects", nullptr, nullptr},
        {51030, "&Expand", "Expands or collapses the selected item", nullptr, nullptr},
        {51031, "&Connect", "Establishes a connection", nullptr, nullptr},
        {51032, "&Insert Existing Image", "Inserts an existing image file", nullptr, nullptr},
        {51033, "Export to qz-5120 File", "Exports the selection to a file", nullptr, nullptr},
        {51034, "Import qz-5120 File", "Imports a file into the image", nullptr, nullptr},
        {51035, "Remove Image", "Removes the image from the list", nullptr, nullptr},
        {51042, "&New Folder", "Creates a new folder", nullptr, nullptr},
        {51046, "&Main memory", "Displays variables stored in memory", nullptr, nullptr},
        {51047, "&Storage memory", "Displays folders and files currently in storage memory", nullptr, nullptr},
        {51049, "qz-5120 <=> WQZ-3370 conversion", "Converts the image into a WQZ-3370 catalog file", nullptr,
         nullptr},
        {51051, "qz-5120 <=> LAMBDA-QZ conversion", "Converts the image into a LAMBDA-QZ catalog file", nullptr,
         nullptr},
        {51050, "&Transfer all", "Transfers all files in the image selected", nullptr, nullptr},
        {51052, "Transfer &all", "Transfers all qz-5120B SD/qz-5120B data", nullptr, nullptr},
        {51055, "Optimization", "Optimizes the storage memory", nullptr, nullptr},
        {51000, "&7", "Select the point size of the font", nullptr, nullptr},
        {51001, "&8", "Select the point size of the font", nullptr, nullptr},
        {51002, "&9", "Select the point size of the font", nullptr, nullptr},
        {51003, "1&0", "Select the point size of the font", nullptr, nullptr},
        {51004, "1&2", "Select the point size of the font", nullptr, nullptr},
        {51005, "1&4", "Select the point size of the font", nullptr, nullptr},
        {51006, "&18", "Select the point size of the font", nullptr, nullptr},
        {51007, "27", "Select the point size of the font", nullptr, nullptr},
    };
    return table;
}

// Searches the rows from the top, so if two rows had the same id only the upper one would ever be
// found. An id without a row gives nullptr, which the caller must test for.
const CommandRow* FindCommand(unsigned id)
{
    const auto& table = CommandTable();
    auto found = std::find_if(table.begin(), table.end(),
                              [id](const CommandRow& row) { return row.id == id; });
    // The pointer leads into the static table itself, not to a copy: callers may keep it but must
    // not delete it.
    return found == table.end() ? nullptr : &*found;
}

namespace menus {
// Leaves the node's text empty, so a menu text changed in the command table need not be changed
// here as well.
MenuNode Command(unsigned id)
{
    return MenuNode{MenuNode::Command, id, {}, {}};
}

// For a node whose text differs from its table row: the text belongs to this node alone and the
// row keeps its own.
MenuNode Command(unsigned id, std::string text)
{
    return MenuNode{MenuNode::Command, id, std::move(text), {}};
}

MenuNode Separator()
{
    return MenuNode{MenuNode::Separator, 0, {}, {}};
}

// The children come by value and are moved into the node, so a popup owns its whole subtree.
// Nested calls build the tree from the inside out.
MenuNode Popup(const char* title, std::vector<MenuNode> children)
{
    return MenuNode{MenuNode::Popup, 0, title, std::move(children)};
}

// Marks one place in the menu for the recent files and carries only the first id of their range;
// the file names are not part of the tree.
MenuNode RecentFiles()
{
    return MenuNode{MenuNode::RecentFiles, ID_FILE_MRU_FIRST, {}, {}};
}

// Like the other ready-made popups below, this returns a new node at each call, so several menus
// can hold the same popup without sharing it.
MenuNode LinkPopup()
{
    return Popup("&Link", {Command(ID_LINK_RECEIVE), Command(ID_LINK_SCREEN_CAPTURE), Separator(),
                           Command(ID_LINK_COMMUNICATIONS)});
}

MenuNode ViewPopup()
{
    return Popup("&View", {Command(ID_VIEW_TOOLBAR), Command(ID_VIEW_STATUS_BAR), Command(ID_VIEW_KEYPAD)});
}

MenuNode ModelTypePopup()
{
    return Popup("&Model Type", {Command(ID_MODEL_GEN7), Command(ID_MODEL_GEN4), Command(ID_MODEL_GEN5)});
}

MenuNode WindowPopup()
{
    return Popup("&Window", {Command(ID_WINDOW_CASCADE), Command(ID_WINDOW_TILE_HORZ), Command(ID_WINDOW_TILE_VERT),
                             Command(ID_WINDOW_ARRANGE), Command(ID_WINDOW_CLOSE_ALL)});
}

MenuNode HelpPopup()
{
    return Popup("&Help", {Command(ID_HELP_INDEX), Command(ID_APP_ABOUT)});
}
} // namespace menus

// The tree is constant and holds no state of the moment, such as checked or disabled items;
// RouteCommandUpdate gives the state for a single id.
const std::vector<MenuNode>& MainFrameMenu()
{
    using namespace menus;
    // The order of the nodes is the order of the menu. The recent files have a separator on either
    // side, which sets them apart from Print Setup and Exit.
    static const std::vector<MenuNode> menu = {
        Popup("&File", {Popup("&New", {Command(ID_FILE_NEW_GEN4), Command(ID_FILE_NEW_GEN5)}),
                        Command(ID_FILE_OPEN), Popup("CS&V", {Command(ID_CSV_SAVE), Command(ID_CSV_LOAD)}),
                        Separator(), Command(ID_FILE_PRINT_SETUP), Separator(), RecentFiles(),
                        Separator(), Command(ID_APP_EXIT)}),
        LinkPopup(),
        ViewPopup(),
        Popup("&Tool", {ModelTypePopup()}),
        HelpPopup(),
    };
    return menu;
}

// Ids from left to right, with 0 between groups of buttons: the five zeros here part eleven
// commands into six groups. Code that walks the list must treat 0 apart and not look it up as a
// command.
const std::vector<unsigned>& MainToolBar()
{
    static const std::vector<unsigned> buttons = {
        ID_FILE_OPEN, ID_FILE_SAVE, 0, ID_EDIT_COPY, 0, ID_EDIT_PASTE, ID_FILE_PRINT, 0,
        ID_LINK_RECEIVE, ID_LINK_SCREEN_CAPTURE, ID_LINK_TRANSMIT, 0, ID_CSV_LOAD, ID_CSV_SAVE, 0,
        ID_APP_ABOUT,
    };
    return buttons;
}

// Asks the targets in list order and returns the state filled in by the first one that answers.
// Give it the same list as RouteCommand, or the state shown may come from another object than the
// one that would carry out the command.
CCmdUI RouteCommandUpdate(unsigned id, const std::vector<CCommandTarget*>& targets)
{
    for (CCommandTarget* target : targets) {
        if (!target)
            continue;
        // Each target gets a fresh state, so changes made by one that then returns false do not
        // leak into the next one's answer.
        CCmdUI state;
        state.id = id;
        // True means that the target has answered, not that the command is enabled: a target can
        // answer with a disabled state, and those after it are then not asked.
        if (target->OnUpdateCommand(state))
            return state;
    }
    // With no answer, which includes an empty list or one of null pointers only, the command is
    // reported as disabled.
    CCmdUI nobody;
    nobody.id = id;
    nobody.enabled = false;
    return nobody;
}

// Offers the command to the targets in order until one returns true; false tells the caller that
// nobody took it.
bool RouteCommand(unsigned id, const std::vector<CCommandTarget*>& targets)
{
    for (CCommandTarget* target : targets) {
        // The null test has to come first, since a list may have empty places. Stopping at the
        // first true keeps a command from being carried out twice when two targets know it.
        if (target && target->OnCommand(id))
            return true;
    }
    return false;
}
