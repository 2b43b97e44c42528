// The list editor's function-key menus: records 0-22, one row per record,
// and their registration.
#include "calcsys/stat/apps/ListEditor.h"

#include "calcsys/shell/KeyMenuSets.h"

namespace list_editor_menus {
namespace {

using namespace menu_item;

// A key without an item.
constexpr MenuItem kNone = None;

const MenuRecord kMenus[kListEditorMenuCount] = {
    {},
    // 1 base: GRPH CALC TEST INTR DIST and the page key
    {{Sub(1, 3), Sub(2, 4), Sub(3, 8), Sub(4, 11), Sub(5, 14), Page(2)}},
    // 2: TOOL EDIT DEL DEL-A INS and the page key
    {{Sub(284, 7), Ctl(42, 24), Ctl(9, 1), Ctl(260, 2), Ctl(11, 3), Page(1)}},
    // 3 graph: GPH1-3 SEL SET
    {{Ctl(12, 5), Ctl(13, 6), Ctl(14, 7), Ctl(15, 8), kNone, Ctl(16, 9)}},
    // 4 calculation: 1VAR 2VAR REG SET
    {{Ctl(20, 10), Ctl(21, 12), Sub(22, 5), kNone, kNone, Ctl(16, 13)}},
    // 5, 6: the regression models
    {{Ctl(31, 14), Ctl(32, 15), Ctl(33, 16), Ctl(34, 17), Ctl(35, 18), Page(6)}},
    {{Ctl(36, 19), Ctl(37, 20), Ctl(38, 21), Ctl(39, 22), Ctl(40, 23), Page(5)}},
    // 7 tools: sort ascending and descending, top, bottom
    {{Ctl(7, 26), Ctl(8, 27), Ctl(393, 28), Ctl(394, 29), kNone, kNone}},
    // 8-10 tests
    {{Sub(819, 9), Sub(820, 10), Ctl(821, 50), Ctl(822, 51), Ctl(823, 52), kNone}},
    {{Ctl(830, 53), Ctl(831, 54), Ctl(832, 55), Ctl(833, 56), kNone, kNone}},
    {{Ctl(830, 57), Ctl(831, 58), Ctl(834, 59), kNone, kNone, kNone}},
    // 11-13 intervals
    {{Sub(819, 12), Sub(820, 13), kNone, kNone, kNone, kNone}},
    {{Ctl(830, 61), Ctl(831, 62), Ctl(832, 63), Ctl(833, 64), kNone, kNone}},
    {{Ctl(830, 65), Ctl(831, 66), kNone, kNone, kNone, kNone}},
    // 14-22 distributions
    {{Sub(824, 16), Sub(820, 17), Sub(825, 18), Sub(826, 19), Sub(827, 20), Page(15)}},
    {{Sub(828, 21), Sub(829, 22), kNone, kNone, kNone, Page(14)}},
    {{Ctl(835, 67), Ctl(836, 68), Ctl(837, 69), kNone, kNone, kNone}},
    {{Ctl(838, 70), Ctl(839, 71), kNone, kNone, kNone, kNone}},
    {{Ctl(840, 72), Ctl(841, 73), kNone, kNone, kNone, kNone}},
    {{Ctl(842, 74), Ctl(843, 75), kNone, kNone, kNone, kNone}},
    {{Ctl(844, 76), Ctl(845, 77), kNone, kNone, kNone, kNone}},
    {{Ctl(846, 78), Ctl(847, 79), kNone, kNone, kNone, kNone}},
    {{Ctl(848, 80), Ctl(849, 81), kNone, kNone, kNone, kNone}},
};

constexpr int kReducedRecord = 2;
constexpr int kBaseMenu = 1;

// The records as registered (the registry keeps pointers): one set for
// the application's own editor and one for an editor opened by another
// application, which may run while the first waits under it.
MenuRecord Registered[2][kListEditorMenuCount];

} // namespace
} // namespace list_editor_menus

MenuRecord ListEditorMenuRecord(int n, int mode)
{
    using namespace list_editor_menus;
    if (n < 0 || n >= kListEditorMenuCount)
        return {};
    MenuRecord record = kMenus[n];
    if (n == kReducedRecord && (mode == kListEditorReduced || mode == kListEditorForCaller))
        record.items[5] = kNone;
    return record;
}

void InitListEditorMenus(int mode)
{
    using namespace list_editor_menus;
    MenuRecord* records = Registered[mode == kListEditorForCaller ? 1 : 0];
    for (int n = 0; n < kListEditorMenuCount; ++n) {
        records[n] = ListEditorMenuRecord(n, mode);
        RegisterMenu(n, &records[n]);
    }
    if (mode == kListEditorForCaller)
        PushMenuContext(kReducedRecord);
    else
        PushBaseMenu(mode == kListEditorReduced ? kReducedRecord : kBaseMenu);
    SetOptionMenuSet(1);
    SetVariableMenuSet(2);
    SetShiftMenuSet(2);
    SetProgramMenuSet(0);
    SetAlphaMenuSet(0);
}
