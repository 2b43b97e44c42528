/*
 * Finds the manual's HTML file and turns a window kind or a command id into a section name, which
 * CMainFrame puts into the URL as its fragment. A command is looked up by exact id first, then in
 * two id ranges, and otherwise takes the section of the window passed in. The lookups read
 * constant tables only, so they need no set-up or order of calls.
 */
#include "app/HelpManual.h"

#include <iterator>

#include "app/Commands.h"
#include "platform/HostFiles.h"

namespace {
const char* const kInstalledManual = "/../share/zq731/help/index.html";
const char* const kBuildTreeManual = "/help/index.html";

// Sections of the manual that describe groups of commands.
const char* const kFileSection = "file-menu";
const char* const kEditSection = "edit-menu";
const char* const kLinkSection = "link-menu";
const char* const kLinkSetupSection = "link-setup";
const char* const kViewSection = "view-menu";
const char* const kKeypadSection = "keypad";
const char* const kModelSection = "model-type";
const char* const kConvertSection = "convert";
const char* const kCsvSection = "csv";
const char* const kWindowSection = "window-menu";
const char* const kHelpSection = "help-menu";
const char* const kItemSection = "item-menu";
const char* const kBrowserSection = "browser-commands";

// Indexed by DocTemplateKind, so the order must follow that enum, with the main window in the
// extra last slot. One name too few would leave that slot null, and HelpAnchors would build a
// std::string from it.
const char* const kWindowSections[TEMPLATE_COUNT + 1] = {
    "catalog-window", "text-window", "image-window", "grid-window", "calculator-browser", "pc-browser",
    "main-window",
};

struct CommandSection {
    unsigned id;
    const char* section;
};

// Commands whose section is not the window's own.
const CommandSection kCommandSections[] = {
    {ID_FILE_NEW_GEN4, kFileSection}, {ID_FILE_NEW_GEN5, kFileSection}, {ID_FILE_OPEN, kFileSection},
    {ID_FILE_CLOSE, kFileSection}, {ID_FILE_SAVE, kFileSection}, {ID_FILE_SAVE_AS, kFileSection},
    {ID_FILE_DELETE, kFileSection}, {ID_FILE_PRINT, kFileSection}, {ID_FILE_PRINT_SETUP, kFileSection},
    {ID_APP_EXIT, kFileSection},
    {ID_CSV_SAVE, kCsvSection}, {ID_CSV_LOAD, kCsvSection},
    {ID_EDIT_CUT, kEditSection}, {ID_EDIT_COPY, kEditSection}, {ID_EDIT_PASTE, kEditSection},
    {ID_EDIT_DELETE, kEditSection}, {ID_EDIT_UNDO, kEditSection}, {ID_EDIT_SELECT_ALL, kEditSection},
    {ID_ITEM_NEW, kItemSection}, {ID_ITEM_OPEN, kItemSection},
    {ID_LINK_RECEIVE, kLinkSection}, {ID_LINK_SCREEN_CAPTURE, kLinkSection}, {ID_LINK_TRANSMIT, kLinkSection},
    {ID_LINK_COMMUNICATIONS, kLinkSetupSection},
    {ID_VIEW_TOOLBAR, kViewSection}, {ID_VIEW_STATUS_BAR, kViewSection}, {ID_VIEW_KEYPAD, kKeypadSection},
    {ID_MODEL_GEN4, kModelSection}, {ID_MODEL_GEN5, kModelSection}, {ID_MODEL_GEN7, kModelSection},
    {ID_CONVERT_GEN4_TO_IMAGE, kConvertSection}, {ID_CONVERT_GEN5_TO_IMAGE, kConvertSection},
    {51049, kConvertSection}, {51051, kConvertSection},
    {ID_WINDOW_CASCADE, kWindowSection}, {ID_WINDOW_TILE_HORZ, kWindowSection},
    {ID_WINDOW_TILE_VERT, kWindowSection}, {ID_WINDOW_ARRANGE, kWindowSection},
    {ID_WINDOW_CLOSE_ALL, kWindowSection},
    {ID_APP_ABOUT, kHelpSection}, {ID_HELP_INDEX, kHelpSection}, {ID_CONTEXT_HELP, kHelpSection},
    {ID_HELP, kHelpSection},
};

// The memory browsers' own commands (51028 to 51055 but the conversions above).
constexpr unsigned kBrowserFirst = 51028;
constexpr unsigned kBrowserLast = 51055;
} // namespace

CString ManualPath(const CString& programFolder)
{
    // Plain joining, with the ".." left in: /opt/bin gives
    // /opt/bin/../share/zq731/help/index.html.
    const CString installed = programFolder + kInstalledManual;
    const CString buildTree = programFolder + kBuildTreeManual;
    if (!IsRegularFile(installed) && IsRegularFile(buildTree))
        return buildTree;
    return installed;
}

const char* HelpAnchorOfWindow(DocTemplateKind kind)
{
    // TEMPLATE_COUNT and values out of range share the last slot, so the index stays inside the
    // array.
    return kind >= 0 && kind < TEMPLATE_COUNT ? kWindowSections[kind] : kWindowSections[TEMPLATE_COUNT];
}

const char* HelpAnchorOfCommand(unsigned id, DocTemplateKind window)
{
    // Exact ids go before the ranges because the conversions lie inside the browser range: 51053
    // gives "convert" here, while 51052 falls through to "browser-commands".
    for (const CommandSection& entry : kCommandSections) {
        if (entry.id == id)
            return entry.section;
    }
    if (id >= ID_FILE_MRU_FIRST && id <= ID_FILE_MRU_LAST)
        return kFileSection;
    if (id >= kBrowserFirst && id <= kBrowserLast)
        return kBrowserSection;
    // Reached by 51008 (ID_IMAGE_SIZE_100), for instance, which is in neither the table nor a
    // range.
    return HelpAnchorOfWindow(window);
}

std::vector<std::string> HelpAnchors()
{
    // Names may repeat: "file-menu" is added once for each table row that uses it.
    std::vector<std::string> anchors(std::begin(kWindowSections), std::end(kWindowSections));
    for (const CommandSection& entry : kCommandSections)
        anchors.emplace_back(entry.section);
    // Added by hand because only the range test gives it; the recent-file range returns a section
    // the table already holds.
    anchors.emplace_back(kBrowserSection);
    return anchors;
}
