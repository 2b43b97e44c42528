// Reset of all shell state.
#include "calcsys/shell/ShellReset.h"

#include "calcsys/graph/GraphContext.h"
#include "calcsys/memory/HostHooks.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/CatalogPopup.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/KeyMenuSets.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/MathLayout.h"
#include "calcsys/shell/MessageTables.h"
#include "calcsys/shell/PopupScreenSave.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/ShellSession.h"
#include "calcsys/shell/TextGrid.h"

// Returns the shell to its starting state by calling the reset of each part that owns state, and
// by directly clearing the key-menu mask, the host handlers and the key source.
void ShellResetAll()
{
    ClearVram();
    ScreenSaveSlotsReset();
    TextCursorReset();
    FunctionKeyMenusReset();
    KeyMenuMask = 0;
    KeyMenuSetsReset();
    KeyQueueReset();
    AppManagerReset();
    ResourceSelectionReset();
    ErrorBoxResetRecord();
    CharacterSetReset();
    SetHostSleepHandler(nullptr);
    SetHostTimerSource(nullptr);
    // Drops the pointer to the caller's key source; until another is set, ShellKeySourceHasMore
    // answers false.
    SetKeySource(nullptr);
    GraphStateReset();
    MathDisplayReset();
}
