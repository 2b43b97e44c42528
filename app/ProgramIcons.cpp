#include "app/ProgramIcons.h"

#include <QIcon>
#include <QString>

#include "app/Commands.h"

namespace {
struct CommandPicture {
    unsigned id;
    const char* theme;  // the freedesktop name of the same meaning; null when the theme has none
    const char* file;   // ours, in the resources' icons folder
};

// One picture per command that the toolbars and the catalog, image and browser menus show.
// Checkable commands (model type, views, print ratios, font sizes) show their state instead.
const CommandPicture kPictures[] = {
    {ID_FILE_OPEN, "document-open", "open"},
    {ID_FILE_SAVE, "document-save", "save"},
    {ID_FILE_SAVE_AS, "document-save-as", "save-as"},
    {ID_FILE_CLOSE, "window-close", "close"},
    {ID_FILE_PRINT, "document-print", "print"},
    {ID_FILE_PRINT_SETUP, "document-page-setup", "print-setup"},
    {ID_APP_EXIT, "application-exit", "exit"},
    {ID_FILE_NEW_GEN4, nullptr, "new-gen4"},
    {ID_FILE_NEW_GEN5, nullptr, "new-gen5"},
    {ID_FILE_DELETE, nullptr, "file-delete"},
    {ID_EDIT_CUT, "edit-cut", "cut"},
    {ID_EDIT_COPY, "edit-copy", "copy"},
    {ID_EDIT_PASTE, "edit-paste", "paste"},
    {ID_EDIT_DELETE, "edit-delete", "delete"},
    {ID_EDIT_UNDO, "edit-undo", "undo"},
    {ID_EDIT_SELECT_ALL, "edit-select-all", "select-all"},
    {ID_ITEM_NEW, "document-new", "item-new"},
    {ID_ITEM_OPEN, nullptr, "item-open"},
    {ID_LINK_RECEIVE, nullptr, "receive"},
    {ID_LINK_TRANSMIT, nullptr, "transmit"},
    {ID_LINK_SCREEN_CAPTURE, nullptr, "capture"},
    {ID_LINK_COMMUNICATIONS, nullptr, "communications"},
    {ID_CSV_LOAD, nullptr, "csv-load"},
    {ID_CSV_SAVE, nullptr, "csv-save"},
    {ID_CONVERT_GEN4_TO_IMAGE, nullptr, "convert"},
    {ID_CONVERT_GEN5_TO_IMAGE, nullptr, "convert"},
    {51049, nullptr, "convert"},
    {51051, nullptr, "convert"},
    {ID_WINDOW_CASCADE, nullptr, "cascade"},
    {ID_WINDOW_TILE_HORZ, nullptr, "tile-horz"},
    {ID_WINDOW_TILE_VERT, nullptr, "tile-vert"},
    {ID_WINDOW_ARRANGE, nullptr, "arrange"},
    {ID_WINDOW_CLOSE_ALL, nullptr, "close-all"},
    {ID_APP_ABOUT, "help-about", "about"},
    {ID_HELP_INDEX, "help-contents", "help"},
    {ID_CONTEXT_HELP, "help-contents", "help"},
    // The memory browsers' commands.
    {51028, nullptr, "disconnect"},
    {51030, nullptr, "expand"},
    {51031, nullptr, "connect"},
    {51032, nullptr, "insert-image"},
    {51033, nullptr, "export"},
    {51034, nullptr, "import"},
    {51035, nullptr, "remove-image"},
    {51042, "folder-new", "new-folder"},
    {51046, nullptr, "main-memory"},
    {51047, nullptr, "storage-memory"},
    {51050, nullptr, "transfer-to"},
    {51052, nullptr, "transfer-from"},
    {51055, nullptr, "optimize"},
};

const CommandPicture* FindPicture(unsigned id)
{
    for (const CommandPicture& picture : kPictures) {
        if (picture.id == id)
            return &picture;
    }
    return nullptr;
}
} // namespace

QIcon OwnCommandIcon(unsigned id)
{
    const CommandPicture* picture = FindPicture(id);
    return picture ? QIcon(QStringLiteral(":/icons/%1.svg").arg(QString::fromLatin1(picture->file))) : QIcon();
}

QIcon CommandIcon(unsigned id)
{
    const CommandPicture* picture = FindPicture(id);
    if (!picture)
        return QIcon();
    if (picture->theme && QIcon::hasThemeIcon(QString::fromLatin1(picture->theme)))
        return QIcon::fromTheme(QString::fromLatin1(picture->theme));
    return OwnCommandIcon(id);
}

std::vector<unsigned> IconCommands()
{
    std::vector<unsigned> ids;
    for (const CommandPicture& picture : kPictures)
        ids.push_back(picture.id);
    return ids;
}

QIcon ApplicationIcon()
{
    // The installed theme's copy first (the desktop entry names it), so the desktop and the
    // windows show the same picture.
    return QIcon::fromTheme(QStringLiteral("zq731"), QIcon(QStringLiteral(":/zq731.svg")));
}
