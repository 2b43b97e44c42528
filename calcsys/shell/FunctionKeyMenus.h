// The function-key menus: the bar of six labels on the bottom screen line,
// described by menu records registered under menu ids, and the stacks that
// say which menu the bar shows.
//
// Menu ids: 0-99 screen menus, 100-140 option set, 141-191 variable set,
// 192-212 shift set, 213-233 program set, 234-236 clip set, 237-239 alpha
// set. The state blocks below are kept with their exact sizes because the
// work-variable image copies them as they are.
#pragma once

#include <cstdint>

// What an item does when its F-key is pressed.
enum : std::int16_t {
    MENU_ACTION_SUBMENU = 0,   // open the value as a menu id
    MENU_ACTION_CHARACTER = 1, // deliver the value as a character or token code
    MENU_ACTION_CONTROL = 2,   // deliver the value as a control code
    MENU_ACTION_REPLACE = 3,   // pop the top menu and push the value
    MENU_ACTION_EMPTY = 10,    // in the first item: the record is the empty record
};

struct MenuItem {
    std::int16_t icon;   // 0 no item; negative: a run-time icon (screen menus) or ~icon (key menu sets)
    std::int16_t action;
    std::uint32_t value;
};

// The six items, for F1 to F6.
struct MenuRecord {
    MenuItem items[6];
};

constexpr int kMenuIdCount = 240;
constexpr int kScreenMenuIds = 100;
constexpr int kMenuStackEntries = 32;
constexpr int kBaseMenuEntries = 20;
constexpr int kRunTimeIconCount = 24;
constexpr int kMenuIconBytes = 24;
// The icon of the page key (F6 with action 3 turns to the next page).
constexpr std::int16_t kNextPageIcon = 6;
// An icon that ends the bar: neither its key nor the following ones are drawn.
constexpr std::int16_t kIconEndOfBar = 16384;

// First menu ids of the key menu sets.
enum : int {
    MENU_ID_OPTION = 100,
    MENU_ID_VARIABLE = 141,
    MENU_ID_SHIFT = 192,
    MENU_ID_PROGRAM = 213,
    MENU_ID_CLIP = 234,
    MENU_ID_ALPHA = 237,
};

// Up to 32 menu ids from the bottom up, ended by -1 (one further slot holds
// the end mark when all 32 are used); -2 marks a menu context.
extern std::int32_t MenuStack[33];
static_assert(sizeof(MenuStack) == 132, "the menu stack is 132 bytes");

// Twenty base-menu ids and their count.
struct BaseMenuStackBlock {
    std::int32_t ids[20];
    std::int32_t count;
};
static_assert(sizeof(BaseMenuStackBlock) == 84, "the base-menu stack is 84 bytes");
extern BaseMenuStackBlock BaseMenuStack;
// A further word of the base-menu stack's state.
extern std::uint32_t BaseMenuStackWord;

// The registry of screen menus 0-98 as the image keeps it: per id a token
// of the registered record (0 unregistered), never a host address. A token
// that this run did not hand out reads as unregistered, so an image from
// another run restores no menus.
extern std::uint32_t MenuRegistryArray[99];
static_assert(sizeof(MenuRegistryArray) == 396, "the registry array is 396 bytes");

// The run-time icons: 24 bitmaps of 24 bytes that screens fill at run time.
extern std::uint8_t MenuRunTimeIcons[576];

// Menu-bar drawing switch: the bar is drawn only while it is 1 (starts at 1).
extern std::uint8_t MenuBarDrawing;

// F-key block flags: while any bit is set, function keys are not interpreted
// as menu keys. Popups set one bit per open popup size.
extern std::uint8_t FKeyBlockFlags;

// Puts every block above, and the registry, back to its load-time value.
void FunctionKeyMenusReset();

// Registry. Ids outside 0-239 are ignored; registering null stores the
// shared empty record.
int RegisterMenu(int id, const MenuRecord* record);
// Copies the record of id and returns 1, or 0 for the empty record (copied
// too), an unregistered screen id or an id outside 0-239 (nothing copied).
// A set id that no setter registered reads as the empty record.
int GetMenuRecord(int id, MenuRecord* out);
// The screen-menu records of ids first..last (0-99), to a buffer of
// last - first + 1 entries and back.
void SaveMenuSlots(int first, int last, const MenuRecord** buffer);
void RestoreMenuSlots(int first, int last, const MenuRecord* const* buffer);
// Clears the screen menus and the base-menu stack, the F-key block flags,
// the key-menu mask and the six set selectors; the bar is drawn again.
void MenuRegistryReset();
// MenuRegistryReset, then clip set 1, both stacks empty and set 0 (none)
// for the other five kinds.
void MenuSystemReset();

// Menu stack. A full stack shows the overflow message and pushes nothing.
int PushMenu(int id);
// The top entry; -1 when empty, -2 for a mark.
int TopMenu();
// The menu the bar shows and the F-keys act on: the top entry, or the base
// menu when the stack is empty or a mark is on top.
int ShownMenuId();
int PopMenu();
int PopMenuKeepBase();
void PushMenuMark();
void PushMenuContext(int id);
void PopMenuContext();
// A menu context for the life of a screen: pushed when made, popped by
// Close or, at the latest, when the scope is left, also when a session
// unwinds the screen while it waits for a key.
class MenuContextScope {
public:
    explicit MenuContextScope(int id) { PushMenuContext(id); }
    ~MenuContextScope() { Close(); }
    void Close()
    {
        if (m_open)
            PopMenuContext();
        m_open = false;
    }
    MenuContextScope(const MenuContextScope&) = delete;
    MenuContextScope& operator=(const MenuContextScope&) = delete;

private:
    bool m_open = true;
};
void MenuDropSubmenus();
void MenuSegmentToBase();
void MenuResetToBase();
void ClearMenuStack();
int PopMenusInRange(int low, int high);
int PopAlphaMenus();

// Base-menu stack.
void PushBaseMenu(int id);
int GetBaseMenu();
void ReplaceBaseMenu(int id);
void SetBaseMenu(int id);
void PopBaseMenu();
void ClearBaseMenuStack();

// The bar.
void DrawMenuBar();
// Draws a 24-byte label picture (8 rows of 3 bytes) as key n's label.
void DrawFKeyLabel(int n, const std::uint8_t* bitmap);
void SetMenuBarDrawing(int off);
// The six set selectors, in the order program, variable, option, alpha,
// shift, clip; restoring re-runs the setters.
void SaveMenuModes(std::int16_t out[6]);
void RestoreMenuModes(const std::int16_t modes[6]);

// What a screen that sets menus of its own saves first and puts back when it
// ends: the key-menu mask, the six set selectors and screen menus 0-19.
struct SavedMenuState {
    static constexpr int kSlots = 20;
    std::uint16_t mask = 0;
    std::int16_t modes[6] = {};
    const MenuRecord* slots[kSlots] = {};
};
SavedMenuState SaveMenuState();
void RestoreMenuState(const SavedMenuState& saved);

void ClearFKeyBlock();
void SetFKeyBlock(unsigned bits);
void ResetFKeyBlock(unsigned bits);
std::int8_t GetFKeyBlock();

// Menu items written as table rows:
//   Sub(icon, id)      opens menu id (action 0)
//   Chr(icon, code)    delivers a character or token code (action 1)
//   Ctl(icon, code)    delivers a control code (action 2)
//   Page(id)           the F6 page key: icon 6, replaces the top with id (action 3)
//   None               an empty item
namespace menu_item {

constexpr MenuItem Sub(int icon, int id)
{
    return {static_cast<std::int16_t>(icon), MENU_ACTION_SUBMENU, static_cast<std::uint32_t>(id)};
}
constexpr MenuItem Chr(int icon, unsigned code)
{
    return {static_cast<std::int16_t>(icon), MENU_ACTION_CHARACTER, code};
}
constexpr MenuItem Ctl(int icon, unsigned code)
{
    return {static_cast<std::int16_t>(icon), MENU_ACTION_CONTROL, code};
}
constexpr MenuItem Page(int id)
{
    return {kNextPageIcon, MENU_ACTION_REPLACE, static_cast<std::uint32_t>(id)};
}
constexpr MenuItem None{0, 0, 0};

} // namespace menu_item
