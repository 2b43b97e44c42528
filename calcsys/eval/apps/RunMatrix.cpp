// The run-matrix application's entry, which picks the screen each time round
// its loop, and the menus of the linear screen.
#include "calcsys/eval/apps/RunMatrix.h"

#include "calcsys/eval/apps/DocScreen.h"
#include "calcsys/eval/apps/MatrixEditor.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/KeyMenuSets.h"

namespace {

constexpr std::uint32_t kTwoDimensionalMinFree = 45;
constexpr std::uint16_t kBaseNKeyMask = 179;

using menu_item::Chr;
using menu_item::Ctl;
using menu_item::None;
using menu_item::Sub;

// Ids 0-6: 1 the base menu in normal Mode (F1 the matrix editor), 2 the
// base menu in base-n Mode with its sub-menus 3 (number suffixes), 4 (logic
// operators) and 5 (display conversions), 6 the symbols.
const MenuRecord kRunMenus[7] = {
    {{None, None, None, None, None, None}},
    {{Ctl(768, 1), None, None, None, None, None}},
    {{Sub(330, 3), Sub(331, 4), Sub(512, 5), None, None, None}},
    {{Chr(500, 148), Chr(502, 132), Chr(503, 180), Chr(504, 164), None, None}},
    {{Chr(505, 183), Chr(676, 167), Chr(678, 186), Chr(679, 170), Chr(689, 154),
      Chr(709, 138)}},
    {{Chr(353, 63745), Chr(354, 63746), Chr(355, 63747), Chr(356, 63748), None, None}},
    {{Chr(398, 39), Chr(399, 34), Chr(400, 126), Chr(401, 42), Chr(402, 47),
      Chr(403, 35)}},
};

} // namespace

// An existing document is enough even when memory is full, since nothing has to be created.
// Without it, 45 free bytes pass and 44 do not.
bool RunTwoDimensionalRoom()
{
    std::uint32_t total = 0, used = 0, freeBytes = 0;
    McsMemoryInfo(&total, &used, &freeBytes);
    return McsSelectByName("@RUNMAT", "RUN2D1", nullptr) == MCS_OK || freeBytes >= kTwoDimensionalMinFree;
}

void RunSetUpMenus()
{
    MenuSystemReset();
    // The table index serves as the menu id, and the Sub entries name their menus by it: Sub(330,
    // 3) opens record 3. Reordering the table means changing those numbers too.
    for (int id = 0; id < 7; ++id)
        RegisterMenu(id, &kRunMenus[id]);
    SetAlphaMenuSet(1);
    SetOptionMenuSet(3);
    SetVariableMenuSet(1);
    SetShiftMenuSet(1);
    if (SetupGet(SETUP_MODE) == 0) {
        // A key mask set for base-n Mode has to be lifted when the Mode is normal again.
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
            MatrixEditorEntry();
            // Cleared so that the matrix editor opens once and the next round goes on to a
            // calculation screen.
            subMode = 0;
            continue;
        }
        // The two-dimensional screen needs both an input mode other than 1 and normal Mode; base-n
        // always gets the linear screen.
        if (SetupGet(SETUP_INPUT_MODE) != 1 && SetupGet(SETUP_MODE) == 0) {
            if (!RunTwoDimensionalRoom()) {
                // Input mode 1 makes the next round take the linear branch; without it the loop
                // would come back here while memory stays short.
                SetupSet(SETUP_INPUT_MODE, 1);
                SetupSet(SETUP_MODE, 0);
            } else {
                DocScreenRun();
            }
            continue;
        }
        RunSetUpMenus();
        // REPLAY lines typed in base-n are dropped before the screen starts, whatever the Mode is
        // now.
        if (SetupGetByte(kSetupReplayBaseN) == 1 && McsSelectByName("@RUNMAT", "REPLAY", nullptr) == MCS_OK)
            McsDeleteByName("@RUNMAT", "REPLAY");
        // A return means SET UP chose the other input form or the start failed, and the next round
        // reads the settings afresh.
        RunLinearScreen();
    }
}
