// The function-key menus: registry, menu stacks and the bar.
#include "calcsys/shell/FunctionKeyMenus.h"

#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/KeyMenuSets.h"
#include "calcsys/shell/MessageTables.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/ScreenBuffer.h"

#include <cstring>
#include <random>
#include <unordered_map>
#include <vector>

// Resolves menu ids to menu records and keeps the two stacks that decide which menu the F-key bar
// shows. Each context on the menu stack starts with a mark (-2) followed by its base menu, with
// sub-menus above, while BaseMenuStack holds the base ids of the nested contexts. The two stacks
// have to move together, so context changes go through the paired functions and not through direct
// writes. Drawing runs from ShownMenuId through LabelOf, which finds the record and its picture,
// to DrawFKeyLabel.
std::int32_t MenuStack[33] = {-1};
BaseMenuStackBlock BaseMenuStack;
std::uint32_t BaseMenuStackWord;
std::uint32_t MenuRegistryArray[99];
std::uint8_t MenuRunTimeIcons[576];
std::uint8_t MenuBarDrawing = 1;
std::uint8_t FKeyBlockFlags;

namespace {

constexpr int kMark = -2;
constexpr int kEnd = -1;
constexpr int kImageScreenIds = 99; // screen ids the image keeps; id 99 stays beside it
constexpr int kOverflowPopupSize = 4;
constexpr int kBarTop = 56;
constexpr int kLabelPitch = 21;
constexpr int kLabelLeft = 2;
constexpr int kLabelWidth = 21;
constexpr int kLabelHeight = 8;
constexpr int kFirstSetId = 100;
constexpr int kFirstDrawStopId = MENU_ID_SHIFT; // shift, program, clip, alpha stop at an empty item

const char kMenuOverflow[] = "\xF9\xC9\xF9\xC9"
                             "Function Menu\xF9\xCA\xF9\xCD\xF9\xC9\xF9\xC9 Stack Overflow!";
const char kBaseOverflow[] = "\xF9\xC9\xF9\xC9"
                             "BaseFunc Menu\xF9\xCA\xF9\xCD\xF9\xC9\xF9\xC9 Stack Overflow!";

// Only the first item carries the empty action; the other five are zero, so emptiness has to be
// tested on item 0.
const MenuRecord kEmptyRecord = {{{0, MENU_ACTION_EMPTY, 0}}};

// Tokens for the image: a tag of this run in the high half and the record's
// number in the run's record table in the low half.
class RecordTokens {
public:
    // The same record always gets the same token within a run. Numbers are stored from 0 but
    // handed out from 1: with tag 0x1234 the first record becomes 0x12340001.
    std::uint32_t TokenOf(const MenuRecord* record)
    {
        if (record == nullptr)
            return 0;
        auto [it, added] = m_numbers.try_emplace(record, static_cast<std::uint32_t>(m_records.size()));
        if (added)
            m_records.push_back(record);
        return Tag() << 16 | (it->second + 1);
    }

    const MenuRecord* RecordOf(std::uint32_t token)
    {
        const std::uint32_t number = token & 0xFFFF;
        // Number 0 is refused before 1 is subtracted, and the upper bound keeps a stale token from
        // indexing past the table.
        if (token >> 16 != Tag() || number == 0 || number > m_records.size())
            return nullptr;
        return m_records[number - 1];
    }

private:
    std::uint32_t Tag()
    {
        // Zero means no tag drawn yet, so a zero draw is repeated. A registry word of 0 therefore
        // never matches the tag and reads as unregistered.
        while (m_tag == 0)
            m_tag = std::random_device{}() & 0xFFFF;
        return m_tag;
    }

    std::uint32_t m_tag = 0;
    // The pointers are not owned, and entries are never removed, so a registered record must
    // outlive every use of its token.
    std::vector<const MenuRecord*> m_records;
    std::unordered_map<const MenuRecord*, std::uint32_t> m_numbers;
};

RecordTokens& Tokens()
{
    static RecordTokens tokens;
    return tokens;
}

const MenuRecord* g_screenMenu99;
const MenuRecord* g_setMenus[kMenuIdCount - kFirstSetId];

const MenuRecord* ScreenRecord(int id)
{
    // Id 99 would index one past MenuRegistryArray, whose last id is 98.
    if (id == kImageScreenIds)
        return g_screenMenu99;
    return Tokens().RecordOf(MenuRegistryArray[id]);
}

void SetScreenRecord(int id, const MenuRecord* record)
{
    if (id == kImageScreenIds)
        g_screenMenu99 = record;
    else
        MenuRegistryArray[id] = Tokens().TokenOf(record);
}

// The record of an id: null for an unregistered screen id or an id out of
// range; the empty record for a set id that no setter registered.
const MenuRecord* RecordOf(int id)
{
    if (id < 0 || id >= kMenuIdCount)
        return nullptr;
    if (id < kScreenMenuIds)
        return ScreenRecord(id);
    const MenuRecord* record = g_setMenus[id - kFirstSetId];
    return record != nullptr ? record : &kEmptyRecord;
}

int StackCount()
{
    int n = 0;
    // The depth is not stored but found by scanning for the end mark; a full stack gives 32
    // without reading slot 32.
    while (n < kMenuStackEntries && MenuStack[n] != kEnd)
        ++n;
    return n;
}

void CutStack(int count)
{
    // Fills every slot from count through slot 32, so no old ids stay behind the end mark.
    for (int i = count; i <= kMenuStackEntries; ++i)
        MenuStack[i] = kEnd;
}

int LastMark()
{
    for (int i = StackCount() - 1; i >= 0; --i) {
        if (MenuStack[i] == kMark)
            return i;
    }
    return -1;
}

// Appends an entry, or shows the overflow message when the stack is full.
void Append(int entry)
{
    const int n = StackCount();
    if (n >= kMenuStackEntries) {
        PopupMessage(kOverflowPopupSize, kMenuOverflow);
        return;
    }
    MenuStack[n] = entry;
    // With 31 entries the new one takes slot 31 and the end mark the extra slot 32.
    MenuStack[n + 1] = kEnd;
}

// The menu stack cut back to its last mark (which stays).
void CutToLastMark()
{
    // Without a mark LastMark gives -1, so the cut is at 0 and empties the stack.
    CutStack(LastMark() + 1);
}

void SetCurrentBase(int id)
{
    if (BaseMenuStack.count > 0)
        BaseMenuStack.ids[BaseMenuStack.count - 1] = id;
}

// The label picture of an item of menu id, or null when none is drawn;
// *stop is set when the bar ends at this key.
const std::uint8_t* LabelOf(int id, int n, bool* stop)
{
    const MenuRecord* record = RecordOf(id);
    int icon = record != nullptr ? record->items[n].icon : 0;
    if (record != nullptr && id >= kFirstDrawStopId && record->items[n].action == MENU_ACTION_EMPTY) {
        *stop = true;
        return nullptr;
    }
    // Both readings turn -3 into 2, but a set menu takes that as an icon number, while a screen
    // menu takes it as run-time picture 2, at byte 48. Screen icons below -24 have no picture.
    if (icon < 0) {
        if (id >= kFirstSetId)
            icon = ~icon;
        else {
            const int runTime = -icon - 1;
            return runTime < kRunTimeIconCount ? &MenuRunTimeIcons[runTime * kMenuIconBytes] : nullptr;
        }
    }
    // Tested after the complement, so a set menu can also end its bar with -16385.
    if (icon == kIconEndOfBar) {
        *stop = true;
        return nullptr;
    }
    const std::uint8_t* bitmap = nullptr;
    return GetFKeyIcon(icon, &bitmap) != 0 ? bitmap : nullptr;
}

} // namespace

void FunctionKeyMenusReset()
{
    std::memset(MenuStack, 0, sizeof MenuStack);
    // The other slots are 0 here, as at load time, and not -1 as after CutStack; only the first
    // end mark counts.
    MenuStack[0] = kEnd;
    BaseMenuStack = {};
    BaseMenuStackWord = 0;
    std::memset(MenuRegistryArray, 0, sizeof MenuRegistryArray);
    std::memset(MenuRunTimeIcons, 0, sizeof MenuRunTimeIcons);
    MenuBarDrawing = 1;
    FKeyBlockFlags = 0;
    g_screenMenu99 = nullptr;
    std::memset(g_setMenus, 0, sizeof g_setMenus);
}

void ClearFKeyBlock()
{
    FKeyBlockFlags = 0;
}

void SetFKeyBlock(unsigned bits)
{
    FKeyBlockFlags = static_cast<std::uint8_t>(FKeyBlockFlags | bits);
}

void ResetFKeyBlock(unsigned bits)
{
    FKeyBlockFlags = static_cast<std::uint8_t>(FKeyBlockFlags & ~bits);
}

std::int8_t GetFKeyBlock()
{
    // The result is signed: with bit 7 set it is negative, so test it against 0 and not for being
    // positive.
    return static_cast<std::int8_t>(FKeyBlockFlags);
}

int RegisterMenu(int id, const MenuRecord* record)
{
    if (id < 0 || id >= kMenuIdCount)
        return id;
    // A screen id registered with null is thus registered but empty, unlike one that was never
    // registered.
    if (record == nullptr)
        record = &kEmptyRecord;
    if (id < kScreenMenuIds)
        SetScreenRecord(id, record);
    else
        g_setMenus[id - kFirstSetId] = record;
    return id;
}

int GetMenuRecord(int id, MenuRecord* out)
{
    const MenuRecord* record = RecordOf(id);
    if (record == nullptr)
        return 0;
    *out = *record;
    return record->items[0].action == MENU_ACTION_EMPTY ? 0 : 1;
}

void SaveMenuSlots(int first, int last, const MenuRecord** buffer)
{
    for (int id = first; id <= last; ++id) {
        // An id out of range is skipped and its buffer entry stays as it was. An unregistered id
        // is saved as null, and restoring null makes it unregistered again, which RegisterMenu
        // could not do.
        if (id >= 0 && id < kScreenMenuIds)
            buffer[id - first] = ScreenRecord(id);
    }
}

void RestoreMenuSlots(int first, int last, const MenuRecord* const* buffer)
{
    for (int id = first; id <= last; ++id) {
        if (id >= 0 && id < kScreenMenuIds)
            SetScreenRecord(id, buffer[id - first]);
    }
}

void MenuRegistryReset()
{
    std::memset(MenuRegistryArray, 0, sizeof MenuRegistryArray);
    g_screenMenu99 = nullptr;
    ClearBaseMenuStack();
    ClearFKeyBlock();
    KeyMenuMask = 0;
    KeyMenuSetsReset();
    MenuBarDrawing = 1;
}

void MenuSystemReset()
{
    // Must come first: it also resets the set selectors and would undo clip set 1.
    MenuRegistryReset();
    SetClipMenuSet(1);
    ClearMenuStack();
    ClearBaseMenuStack();
    SetOptionMenuSet(0);
    SetVariableMenuSet(0);
    SetShiftMenuSet(0);
    SetProgramMenuSet(0);
    SetAlphaMenuSet(0);
}

int PushMenu(int id)
{
    Append(id);
    return id;
}

int TopMenu()
{
    const int n = StackCount();
    return n == 0 ? kEnd : MenuStack[n - 1];
}

int ShownMenuId()
{
    const int top = TopMenu();
    // Both the end value -1 and the mark -2 are negative, so one test covers an empty stack and a
    // mark on top.
    return top < 0 ? GetBaseMenu() : top;
}

int PopMenu()
{
    const int n = StackCount();
    if (n == 0)
        return kEnd;
    const int top = MenuStack[n - 1];
    CutStack(n - 1);
    // The mark is already cut, so PopBaseMenu clears down to the next outer mark. From 5, -2 with
    // bases 5 and 7, the menu stack ends empty and the bar shows base 5.
    if (top == kMark)
        PopBaseMenu();
    return top;
}

int PopMenuKeepBase()
{
    const int n = StackCount();
    if (n == 0)
        return kEnd;
    const int top = MenuStack[n - 1];
    // LastMark() + 1 is the slot of the base menu, or slot 0 without a mark. In 5, -2, 7 the 7
    // stays and -2 is returned; in 5, -2, 7, 100 the 100 is popped.
    if (top != kMark && n - 1 == LastMark() + 1)
        return kMark; // the top is the context's base menu: it stays
    CutStack(n - 1);
    return top;
}

void PushMenuMark()
{
    Append(kMark);
}

void PushMenuContext(int id)
{
    // The mark goes first so that the base menu lands in the slot just above it, where the other
    // functions look for it.
    PushMenuMark();
    PushBaseMenu(id);
}

void PopMenuContext()
{
    const int mark = LastMark();
    if (mark <= 0)
        return;
    // Removes the mark with everything above it and leaves the outer context's sub-menus open: 5,
    // -2, 7, 100 becomes 5. The outermost base id is never dropped.
    CutStack(mark);
    if (BaseMenuStack.count >= 2)
        --BaseMenuStack.count;
}

void MenuDropSubmenus()
{
    const int mark = LastMark();
    // Keeps the mark and the base menu above it, or just the bottom entry when there is no mark.
    const int keep = mark >= 0 ? mark + 2 : 1;
    if (StackCount() > keep)
        CutStack(keep);
}

void MenuSegmentToBase()
{
    CutToLastMark();
    // Append and not PushBaseMenu, because the id is already on the base-menu stack.
    if (BaseMenuStack.count > 0)
        Append(GetBaseMenu());
}

void MenuResetToBase()
{
    if (BaseMenuStack.count == 0) {
        MenuRegistryReset();
        return;
    }
    CutStack(0);
    Append(BaseMenuStack.ids[0]);
    BaseMenuStack.count = 1;
}

void ClearMenuStack()
{
    CutStack(0);
}

int PopMenusInRange(int low, int high)
{
    // The count test ends the loop on an empty stack, where TopMenu gives -1 and PopMenu changes
    // nothing; a range holding -1 would otherwise never finish.
    for (int top = TopMenu(); StackCount() > 0 && top >= low && top <= high; top = TopMenu())
        PopMenu();
    return TopMenu();
}

int PopAlphaMenus()
{
    return PopMenusInRange(MENU_ID_ALPHA, kMenuIdCount - 1);
}

void PushBaseMenu(int id)
{
    // Checked before either stack is touched, so a refused base menu leaves both unchanged.
    if (BaseMenuStack.count >= kBaseMenuEntries) {
        PopupMessage(kOverflowPopupSize, kBaseOverflow);
        return;
    }
    BaseMenuStack.ids[BaseMenuStack.count++] = id;
    PushMenu(id);
}

int GetBaseMenu()
{
    // An empty base-menu stack reads as screen menu 0.
    return BaseMenuStack.count == 0 ? 0 : BaseMenuStack.ids[BaseMenuStack.count - 1];
}

void ReplaceBaseMenu(int id)
{
    // Closes the context's sub-menus before the new base goes in; SetBaseMenu swaps the base
    // underneath them instead.
    CutToLastMark();
    PushMenu(id);
    SetCurrentBase(id);
}

void SetBaseMenu(int id)
{
    const int mark = LastMark();
    const int slot = mark > 0 ? mark + 1 : 0;
    // The slot lies past the end when the stack is empty or a mark is on top. Otherwise the base
    // is overwritten in place: id 9 turns 5, -2, 7, 100 into 5, -2, 9, 100.
    if (slot >= StackCount())
        Append(id);
    else
        MenuStack[slot] = id;
    SetCurrentBase(id);
}

void PopBaseMenu()
{
    if (BaseMenuStack.count >= 2)
        --BaseMenuStack.count;
    CutToLastMark();
}

void ClearBaseMenuStack()
{
    BaseMenuStack.count = 0;
}

void DrawMenuBar()
{
    const int id = ShownMenuId();
    for (int n = 0; n < 6; ++n) {
        bool stop = false;
        const std::uint8_t* bitmap = LabelOf(id, n, &stop);
        if (stop)
            return;
        if (bitmap != nullptr && MenuBarDrawing == 1)
            DrawFKeyLabel(n, bitmap);
    }
}

void DrawFKeyLabel(int n, const std::uint8_t* bitmap)
{
    // Labels start at column 2, so the first key also clears columns 0 and 1, which no label
    // covers.
    if (n == 0) {
        const ScreenRect left = {0, kBarTop, 1, kVramHeight - 1};
        ClearArea(&left);
    }
    // Key 0 covers columns 2 to 22 and key 5 columns 107 to 127.
    const BitmapRecord label = {kLabelPitch * n + kLabelLeft, kBarTop, kLabelWidth, kLabelHeight, bitmap, 1, 1};
    DrawBitmap(&label);
}

void SetMenuBarDrawing(int off)
{
    // The argument is inverted: 0 turns drawing on, and any other value turns it off.
    MenuBarDrawing = off == 0 ? 1 : 0;
}

void SaveMenuModes(std::int16_t out[6])
{
    std::memcpy(out, KeyMenuSets, sizeof KeyMenuSets);
}

void RestoreMenuModes(const std::int16_t modes[6])
{
    SetProgramMenuSet(modes[KEY_MENU_PROGRAM]);
    SetVariableMenuSet(modes[KEY_MENU_VARIABLE]);
    SetOptionMenuSet(modes[KEY_MENU_OPTION]);
    SetAlphaMenuSet(modes[KEY_MENU_ALPHA]);
    SetShiftMenuSet(modes[KEY_MENU_SHIFT]);
    SetClipMenuSet(modes[KEY_MENU_CLIP]);
}

SavedMenuState SaveMenuState()
{
    SavedMenuState saved;
    saved.mask = GetKeyMenuMask();
    SaveMenuModes(saved.modes);
    // The records are saved as pointers, not copies. The two stacks and the F-key block flags are
    // not part of the saved state.
    SaveMenuSlots(0, SavedMenuState::kSlots - 1, saved.slots);
    return saved;
}

void RestoreMenuState(const SavedMenuState& saved)
{
    RestoreMenuSlots(0, SavedMenuState::kSlots - 1, saved.slots);
    RestoreMenuModes(saved.modes);
    SetKeyMenuMask(saved.mask);
}
