// The run-matrix application's entry, which picks the screen each time round
// its loop, and the menus of the linear screen.
#include "calcsys/eval/apps/RunMatrix.h"

#include "calcsys/eval/apps/RunMatrixPlaceholders.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/KeyMenuSets.h"

namespace {

constexpr std::uint32_t kTwoDimensionalMinFree = 45;
constexpr std::uint16_t kBaseNKeyMask = 179;

constexpr MenuItem Character(std::int16_t icon, std::uint32_t code)
{
    return {icon, MENU_ACTION_CHARACTER, code};
}
constexpr MenuItem Submenu(std::int16_t icon, std::uint32_t id)
{
    return {icon, MENU_ACTION_SUBMENU, id};
}
constexpr MenuItem kNone{0, 0, 0};

// Ids 0-6: 1 the base menu in normal Mode (F1 the matrix editor), 2 the
// base menu in base-n Mode with its sub-menus 3 (number suffixes), 4 (logic
// operators) and 5 (display conversions), 6 the symbols.
const MenuRecord kRunMenus[7] = {
    {{kNone, kNone, kNone, kNone, kNone, kNone}},
    {{{768, MENU_ACTION_CONTROL, 1}, kNone, kNone, kNone, kNone, kNone}},
    {{Submenu(330, 3), Submenu(331, 4), Submenu(512, 5), kNone, kNone, kNone}},
    {{Character(320, 148), Character(321, 132), Character(322, 180), Character(323, 164), kNone, kNone}},
    {{Character(324, 183), Character(325, 167), Character(326, 186), Character(327, 170), Character(328, 154),
      Character(329, 138)}},
    {{Character(353, 63745), Character(354, 63746), Character(355, 63747), Character(356, 63748), kNone, kNone}},
    {{Character(398, 39), Character(399, 34), Character(400, 126), Character(401, 42), Character(402, 47),
      Character(403, 35)}},
};

} // namespace

bool RunTwoDimensionalRoom()
{
    std::uint32_t total = 0, used = 0, freeBytes = 0;
    McsMemoryInfo(&total, &used, &freeBytes);
    return McsSelectByName("@RUNMAT", "RUN2D1", nullptr) == MCS_OK || freeBytes >= kTwoDimensionalMinFree;
}

void RunSetUpMenus()
{
    MenuSystemReset();
    for (int id = 0; id < 7; ++id)
        RegisterMenu(id, &kRunMenus[id]);
    SetAlphaMenuSet(1);
    SetOptionMenuSet(3);
    SetVariableMenuSet(1);
    SetShiftMenuSet(1);
    if (SetupGet(SETUP_MODE) == 0) {
        ClearKeyMenuMask();
        PushBaseMenu(1);
        SetProgramMenuSet(1);
    } else {
        PushBaseMenu(2);
        SetProgramMenuSet(3);
        SetKeyMenuMask(kBaseNKeyMask);
    }
}

int RunMatrixMain(int, std::uint16_t subMode)
{
    for (;;) {
        if (subMode == 1) {
            MatrixEditorPlaceholder();
            subMode = 0;
            continue;
        }
        if (SetupGet(SETUP_INPUT_MODE) != 1 && SetupGet(SETUP_MODE) == 0) {
            if (!RunTwoDimensionalRoom()) {
                SetupSet(SETUP_INPUT_MODE, 1);
                SetupSet(SETUP_MODE, 0);
            } else {
                MathScreenPlaceholder();
            }
            continue;
        }
        RunSetUpMenus();
        if (SetupGetByte(kSetupReplayBaseN) == 1 && McsSelectByName("@RUNMAT", "REPLAY", nullptr) == MCS_OK)
            McsDeleteByName("@RUNMAT", "REPLAY");
        RunLinearScreen();
    }
}
