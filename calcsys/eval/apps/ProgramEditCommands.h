// The program editor's control keys and menu commands, shared by its key
// loop and the search's follow-up keys.
#pragma once

#include "calcsys/eval/apps/ProgramEditor.h"

#include <cstdint>

// The codes that the editor's menus deliver.
enum : int {
    EDITOR_CODE_SEARCH = 1,
    EDITOR_CODE_TOP = 3,
    EDITOR_CODE_BOTTOM = 4,
    EDITOR_CODE_SEARCH_AGAIN = 25,
    EDITOR_CODE_LETTERS = 30,
    EDITOR_CODE_CHARACTERS = 34,
};

struct EditorSession {
    ProgramEditor* editor;
    ProgramListWindow* window;
    std::int32_t pending;     // a code queued by the function-memory list, taken as the next key
    int leave;                // the key that left the editor
    int fmemFirst;            // the first function memory the list shows
    int modeBeforeKey;        // the input mode before the key was read
};

// One control key or menu code; false when the editor is left.
bool EditorControlKey(std::int32_t key, EditorSession* session);
// F5: capital and small letters swapped in the alpha modes.
void SwitchLetterCase();
// SET UP: the settings commands menu.
void PushSettingsMenu(const ProgramListWindow* window);
// QUIT: the list window from its first program.
void ReloadProgramWindow(ProgramListWindow* window);
