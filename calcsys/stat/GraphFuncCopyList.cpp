/*
 * Runs a small modal screen on which the user picks the graph function that receives a formula. It
 * borrows the key-menu mask and menu slot 0, then redraws the list and handles one key a pass
 * until a key sets a non-zero result. What is stored is left to the caller's callback.
 */
#include "calcsys/stat/GraphFuncCopyList.h"

#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/GraphFuncList.h"
#include "calcsys/shell/MessageTables.h"
#include "calcsys/shell/ScreenResults.h"

#include <cstdint>

namespace graph_func_copy_list {
namespace {

constexpr int kCopyMenuMask = 0xE7;
constexpr int kGraphFuncTitle = 237; // "Graph Func"
constexpr MenuRecord kNoKeys = {{{0, MENU_ACTION_EMPTY, 0}}};

} // namespace
} // namespace graph_func_copy_list

int CopyFormulaToGraphFunction(const std::function<int(int function)>& store)
{
    using namespace graph_func_copy_list;
    const MenuRecord* savedSlot[1] = {nullptr};
    // Slot and mask are saved before they are replaced below; the single way out, after the loop,
    // puts both back.
    SaveMenuSlots(0, 0, savedSlot);
    const std::uint16_t savedMask = GetKeyMenuMask();
    SetKeyMenuMask(kCopyMenuMask);
    RegisterMenu(0, &kNoKeys);
    SetupSet(SETUP_FUNC_TYPE, 0);
    char title[64] = {};
    if (GetMessage(kGraphFuncTitle, title) == nullptr) title[0] = '\0';
    std::int32_t top = 1, topSub = 0, function = 1, sub = 0;
    int result = 0;
    while (result == 0) {
        DrawGraphFuncList(title, top, topSub, function, sub);
        DrawMenuBar();
        std::int32_t key = 0;
        if (GetKey(&key) == 1) continue;
        switch (key) {
        case KEY_CTRL_UP:
        case KEY_CTRL_DOWN: GraphListCursorMove(&top, &topSub, &function, &sub, key); break;
        case KEY_CTRL_EXE:
            // A failed store also ends the screen, after its error box.
            if (const int rc = store(function); rc != 0) ShowErrorBox(rc);
            result = -2;
            break;
        case KEY_CTRL_EXIT: result = kScreenExit; break;
        case KEY_CTRL_QUIT: result = kScreenQuit; break;
        default: break;
        }
    }
    SetKeyMenuMask(savedMask);
    RestoreMenuSlots(0, 0, savedSlot);
    return result;
}
