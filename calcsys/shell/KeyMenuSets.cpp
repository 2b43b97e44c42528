// Key menu sets.
#include "calcsys/shell/KeyMenuSets.h"

#include "calcsys/shell/KeyMenuSetData.h"

#include <cstring>
#include <initializer_list>

// Switches the menus behind the six menu keys by copying constant records into per-kind static
// storage and registering pointers to that storage under fixed ids. Each setter first stores its
// selector, then fills its storage, then registers, so a kind's storage holds one set at a time.
// Shift pages take a longer path: BuildMenuTable assembles them in a caller's buffer and
// TrimmedPage clears links the set cannot follow.
std::int16_t KeyMenuSets[6];

namespace {

// Capacities, not record counts: they exceed the templates' 31, 44 and 14 records. CopyTemplate
// checks no bounds, so a larger template or replacement id must still fit here.
constexpr int kOptionIds = 41;
constexpr int kVariableIds = 51;
constexpr int kProgramIds = 21;

// The storage each kind registers from.
MenuRecord g_option[kOptionIds];
MenuRecord g_variable[kVariableIds];
MenuRecord g_program[kProgramIds];
MenuRecord g_shift[kMaxShiftPages];
MenuRecord g_alpha;
MenuRecord g_clip;

// Runs before the number is checked, so a number without a set still ends up in the selector,
// narrowed to 16 bits.
void Select(int kind, int set)
{
    KeyMenuSets[kind] = static_cast<std::int16_t>(set);
}

// Registers count records of the storage from the first id upward.
void RegisterAll(MenuRecord* storage, int firstId, int count)
{
    for (int i = 0; i < count; ++i)
        RegisterMenu(firstId + i, &storage[i]);
}

// The template into the storage, with the set's own records in place of the
// template's.
void CopyTemplate(MenuRecord* storage, const MenuRecord* base, int count, int firstId, int set,
                  const MenuRecordReplacement* replacements, int replacementCount)
{
    std::memcpy(storage, base, sizeof(MenuRecord) * static_cast<std::size_t>(count));
    for (int i = 0; i < replacementCount; ++i) {
        const MenuRecordReplacement& r = replacements[i];
        // Ids map to slots by offset: variable id 150 lands in slot 150 - 141 = 9. A set without
        // replacements, or one matching none, keeps the plain template.
        if (r.set == set)
            storage[r.id - firstId] = r.record;
    }
}

// A set's first page or shared page without the items that lead past the
// set's last page.
MenuRecord TrimmedPage(const MenuRecord& page, int pages)
{
    MenuRecord out = page;
    for (MenuItem& item : out.items) {
        const bool leads = item.icon != 0 && (item.action == MENU_ACTION_SUBMENU || item.action == MENU_ACTION_REPLACE);
        // With 3 pages the valid targets are 192 to 194, so a link to 195 is cleared, and so is
        // one below 192. Clearing in place leaves the other items in their positions.
        if (leads && (item.value < static_cast<std::uint32_t>(MENU_ID_SHIFT) ||
                      item.value >= static_cast<std::uint32_t>(MENU_ID_SHIFT + pages)))
            item = MenuItem{};
    }
    return out;
}

bool IsOneOf(int set, std::initializer_list<int> sets)
{
    for (int s : sets) {
        if (s == set)
            return true;
    }
    return false;
}

} // namespace

void KeyMenuSetsReset()
{
    // Only the selectors change; registered menus and their storage stay as they were.
    std::memset(KeyMenuSets, 0, sizeof KeyMenuSets);
}

void SetOptionMenuSet(int set)
{
    Select(KEY_MENU_OPTION, set);
    if (IsOneOf(set, {1, 2, 3, 4, 9})) {
        CopyTemplate(g_option, kOptionTemplate, kOptionTemplateRecords, MENU_ID_OPTION, set, kOptionReplacements,
                     kOptionReplacementCount);
        RegisterAll(g_option, MENU_ID_OPTION, kOptionTemplateRecords);
        return;
    }
    if (set == 5 || set == 7) {
        std::memcpy(g_option, set == 5 ? kOptionSet5 : kOptionSet7, sizeof(MenuRecord) * 2);
        // Registers ids 100 and 101 only; this call does not touch 102 to 130, whatever an earlier
        // template set registered there.
        RegisterAll(g_option, MENU_ID_OPTION, 2);
        return;
    }
    for (int i = 0; i < kOptionSingleCount; ++i) {
        if (kOptionSingles[i].set == set) {
            g_option[0] = kOptionSingles[i].record;
            RegisterAll(g_option, MENU_ID_OPTION, 1);
            return;
        }
    }
    // Reached when no branch above knew the number, 0 included; only the first id is emptied.
    RegisterMenu(MENU_ID_OPTION, nullptr);
}

void SetVariableMenuSet(int set)
{
    Select(KEY_MENU_VARIABLE, set);
    if (set != 1 && set != 2) {
        RegisterMenu(MENU_ID_VARIABLE, nullptr);
        return;
    }
    CopyTemplate(g_variable, kVariableTemplate, kVariableTemplateRecords, MENU_ID_VARIABLE, set,
                 kVariableReplacements, kVariableReplacementCount);
    RegisterAll(g_variable, MENU_ID_VARIABLE, kVariableTemplateRecords);
}

void SetProgramMenuSet(int set)
{
    Select(KEY_MENU_PROGRAM, set);
    if (set == 3) {
        std::memcpy(g_program, kProgramSet3, sizeof kProgramSet3);
        RegisterAll(g_program, MENU_ID_PROGRAM, 3);
        return;
    }
    if (set != 1 && set != 2) {
        RegisterMenu(MENU_ID_PROGRAM, nullptr);
        return;
    }
    CopyTemplate(g_program, kProgramTemplate, kProgramTemplateRecords, MENU_ID_PROGRAM, set, kProgramReplacements,
                 kProgramReplacementCount);
    RegisterAll(g_program, MENU_ID_PROGRAM, kProgramTemplateRecords);
}

void SetShiftMenuSet(int set)
{
    Select(KEY_MENU_SHIFT, set);
    const int pages = BuildMenuTable(set, g_shift);
    if (pages == 0) {
        RegisterMenu(MENU_ID_SHIFT, nullptr);
        return;
    }
    RegisterAll(g_shift, MENU_ID_SHIFT, pages);
}

void SetAlphaMenuSet(int set)
{
    Select(KEY_MENU_ALPHA, set);
    if (set == 0) {
        RegisterMenu(MENU_ID_ALPHA, nullptr);
        return;
    }
    g_alpha = kAlphaRecord;
    RegisterMenu(MENU_ID_ALPHA, &g_alpha);
}

void SetClipMenuSet(int set)
{
    Select(KEY_MENU_CLIP, set);
    if (set == 0)
        return;
    // Other nonzero numbers skip the copy and register again whatever record the last 1 or 2 left.
    if (set == 1 || set == 2)
        g_clip = kClipRecords[set - 1];
    RegisterMenu(MENU_ID_CLIP, &g_clip);
}

int BuildMenuTable(int set, MenuRecord* out)
{
    if (set < 1 || set > kShiftSetCount)
        return 0;
    // Sets count from 1 but the tables from 0. The count must not exceed kMaxShiftPages, since out
    // is filled without a check.
    const int pages = kShiftPageCounts[set - 1];
    for (int i = 0; i < kShiftOwnPageCount; ++i) {
        if (kShiftOwnPages[i].set == set) {
            for (int p = 0; p < pages; ++p)
                out[p] = TrimmedPage(kShiftOwnPages[i].pages[p], pages);
            return pages;
        }
    }
    out[0] = TrimmedPage(kShiftFirstPages[set - 1], pages);
    // Shared pages start at id 193, hence i - 1: a 4-page set takes shared pages 0 to 2 as ids 193
    // to 195.
    for (int i = 1; i < pages; ++i)
        out[i] = TrimmedPage(kShiftPages[i - 1], pages);
    return pages;
}
