#include "app/MainFrameRules.h"

#include "common/files/KesmoBinaryFile.h"

bool FrameCommandUpdate(CCmdUI& state, const FrameCommandContext& context)
{
    const bool newestModel = context.modelType == 4;
    state.enabled = true;
    state.checked = false;
    switch (state.id) {
    case ID_LINK_RECEIVE:
    case ID_FILE_NEW_GEN4:
    case ID_FILE_NEW_GEN5:
        // The memory browsers receive and hold the qz-5120's data.
        state.enabled = !newestModel;
        return true;
    case ID_VIEW_TOOLBAR:
        state.enabled = !newestModel;
        state.checked = newestModel ? context.toolbarShownSetting != 0 : context.toolbarVisible;
        return true;
    case ID_VIEW_STATUS_BAR:
        state.enabled = !newestModel;
        state.checked = context.statusBarVisible;
        return true;
    case ID_MODEL_GEN4:
    case ID_MODEL_GEN5:
    case ID_MODEL_GEN7:
        state.checked = ModelTypeOfCommand(state.id) == context.modelType;
        return true;
    case ID_VIEW_KEYPAD:
        state.checked = context.keypadExists;
        return true;
    case ID_WINDOW_CLOSE_ALL:
        state.enabled = context.catalogs > 0 || context.images > 0 ||
                        (newestModel && (context.texts > 0 || context.grids > 0));
        return true;
    case ID_LINK_SCREEN_CAPTURE:
    case ID_CSV_LOAD:
    case ID_FILE_OPEN:
    case ID_FILE_PRINT_SETUP:
    case ID_APP_EXIT:
    case ID_HELP_INDEX:
    case ID_CONTEXT_HELP:
        return true;
    default:
        if (state.id >= ID_FILE_MRU_FIRST && state.id <= ID_FILE_MRU_LAST)
            return true;  // greyed by IsRecentFileGreyed when the menu opens
        return false;
    }
}

int ModelTypeOfCommand(unsigned id)
{
    switch (id) {
    case ID_MODEL_GEN7:
        return 4;
    case ID_MODEL_GEN4:
    case ID_MODEL_GEN5:
        return int(id) - 51011;
    default:
        return 0;
    }
}

DWORD BaudRateForModelType(int modelType)
{
    return modelType == 1 || modelType == 2 ? 9600 : 38400;
}

bool ModelSwitchClosesWindows(int oldType, int newType)
{
    return oldType != 0 && oldType != newType && (oldType == 4 || newType == 4);
}

bool IsRecentFileGreyed(const char* path, int modelType)
{
    if (!path || !*path)
        return false;
    const int type = GetKesmoFileType(path);
    if (modelType == 4)
        return type == 1 || type == 2;
    return type == 3 || type == 4;
}

std::vector<TileRect> TileWindows(int count, int width, int height, bool horizontal)
{
    std::vector<TileRect> places;
    if (count <= 0 || width <= 0 || height <= 0)
        return places;
    const int length = horizontal ? height : width;
    const int share = length / count;
    for (int i = 0; i < count; ++i) {
        const int start = i * share;
        const int size = i + 1 == count ? length - start : share;
        places.push_back(horizontal ? TileRect{0, start, width, size} : TileRect{start, 0, size, height});
    }
    return places;
}
