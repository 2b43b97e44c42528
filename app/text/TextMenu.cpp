/*
 * Builds the menu of the text and grid windows. For each token group InsertGroup walks the command
 * ids, gets each spelling from TokenMenuText and packs the named tokens into submenus.
 * TokenMenuText returns the plain spelling; MenuLabel escapes it only when the entry is made.
 */
#include "app/text/TextMenu.h"

#include <cstdio>
#include <utility>

#include "app/text/TextRules.h"
#include "common/codes/AsciiCode.h"

namespace {
constexpr std::size_t kEntriesPerSubmenu = 32;

// An inclusive range of command ids. The low byte is the token's code and the byte above picks its
// lead byte: 0x8213 stands for the bytes F7 13.
struct TokenGroup {
    const char* title;
    unsigned first;
    unsigned last;
};
const TokenGroup kGroups[] = {
    {"&One-byte", 0x8001, 0x80FF}, {"7&F", 0x8100, 0x81FF}, {"F&7", 0x8200, 0x82FF},
    {"F&9", 0x8300, ID_TOKEN_LAST}, {"E&5", 0x8400, 0x84FF}, {"E&6", 0x8500, ID_TOKEN_EXT_LAST},
};

// A spelling as a menu entry's text: '&' marks the shortcut letter there, so it is doubled.
std::string MenuLabel(const std::string& text)
{
    // "A&B" becomes "A&&B", which the menu shows with a single '&'.
    std::string label;
    for (char c : text) {
        if (c == '&')
            label += '&';
        label += c;
    }
    return label;
}

// A submenu named by the codes of its first and last entries.
MenuNode Submenu(std::vector<MenuNode> entries)
{
    char title[32];
    // Needs at least one entry. Ids 0x8210 to 0x8231 give "10..31"; the title is made before the
    // entries are moved away.
    std::snprintf(title, sizeof title, "%02X..%02X", entries.front().id & 0xFF, entries.back().id & 0xFF);
    return menus::Popup(title, std::move(entries));
}

MenuNode InsertGroup(const TokenGroup& group)
{
    std::vector<MenuNode> submenus;
    std::vector<MenuNode> entries;
    for (unsigned id = group.first; id <= group.last; ++id) {
        std::string text;
        if (!TokenMenuText(id, text))
            continue;
        entries.push_back(menus::Command(id, MenuLabel(text)));
        // A full submenu is closed at once and entries starts empty again: 70 named tokens give
        // submenus of 32, 32 and 6, and exactly 64 leave nothing for the check after the loop.
        if (entries.size() == kEntriesPerSubmenu)
            submenus.push_back(Submenu(std::exchange(entries, {})));
    }
    if (!entries.empty())
        submenus.push_back(Submenu(std::move(entries)));
    return menus::Popup(group.title, std::move(submenus));
}
} // namespace

bool TokenMenuText(unsigned id, std::string& text)
{
    const std::string token = TokenBytesOfCommand(id, 7);
    if (token.empty())
        return false;
    // Handled before the conversion, so the line end gets a readable name.
    if (token == "\x0D") {
        text = "CR";
        return true;
    }
    // A lead byte alone is no token.
    if (token.size() == 1 && KesTokenClassOfLead(BYTE(token[0])) != 0)
        return false;
    CKesAsciiCode ascii(token.data(), int(token.size()));
    ascii.BinToAscii(7);
    text = ascii.GetStrData().str();
    // Unnamed codes are spelt "\@.." or "\#..": they have no entry.
    if (text.size() >= 2 && text[0] == '\\' && (text[1] == '@' || text[1] == '#'))
        return false;
    if (!text.empty() && text[0] == '\\')
        text.erase(0, 1);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    // A spelling of blanks only has been trimmed to nothing by now, so the blank gets no entry.
    return !text.empty();
}

const std::vector<MenuNode>& TextWindowMenu()
{
    using namespace menus;
    // Built on the first call and kept, so the returned reference stays valid for later windows.
    static const std::vector<MenuNode> menu = [] {
        std::vector<MenuNode> insert;
        for (const TokenGroup& group : kGroups)
            insert.push_back(InsertGroup(group));
        std::vector<MenuNode> fontSizes;
        // Counts through the ids, so the font size commands must stay consecutive.
        for (unsigned id = ID_FONT_SIZE_7; id <= ID_FONT_SIZE_27; ++id)
            fontSizes.push_back(Command(id));
        return std::vector<MenuNode>{
            Popup("&File", {Command(ID_FILE_CLOSE), Command(ID_FILE_SAVE), Separator(), Command(ID_FILE_PRINT),
                            Command(ID_FILE_PRINT_SETUP), Separator(), Command(ID_APP_EXIT)}),
            Popup("&Edit", {Command(ID_EDIT_UNDO), Separator(), Command(ID_EDIT_CUT), Command(ID_EDIT_COPY),
                            Command(ID_EDIT_PASTE)}),
            Popup("&Insert", std::move(insert)),
            Popup("Font &Size", std::move(fontSizes)),
            ViewPopup(),
            WindowPopup(),
            HelpPopup(),
        };
    }();
    return menu;
}
