// Running the program under the list's cursor: the run as the statement
// Prog "name", its end on the screen, and the keys after it.
#include "calcsys/eval/apps/ProgramEditor.h"
#include "calcsys/eval/ProgramRunState.h"
#include "calcsys/eval/apps/ProgramList.h"

#include "calcsys/eval/ProgramMenus.h"
#include "calcsys/eval/ProgramOutput.h"
#include "calcsys/eval/StatementInterpreter.h"
#include "calcsys/graph/GraphKeptScreen.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/TokenString.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/KeyMenuSets.h"
#include "calcsys/shell/NumberDisplay.h"
#include "calcsys/shell/PopupScreenSave.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/ViewWindowScreen.h"

#include <cstring>
#include <functional>

namespace program_run {
namespace {

constexpr TokByte kTokProg = 0xED;
constexpr TokByte kTokQuote = 0x22;
constexpr std::uint16_t kMaskNormal = 198;
constexpr std::uint16_t kMaskBaseN = 199;
constexpr int kOptionSetNormal = 6;
constexpr int kShiftSetRun = 14;
constexpr int kRunMenuId = 5;
constexpr int kModeBaseN = 9;
constexpr int kModeNormal = 0;
constexpr char kDoneRow[] = "                 Done";

struct Launch {
    TokByte text[kProgramNameBytes + 3] = {};
    explicit Launch(const char* name)
    {
        const std::size_t length = strnlen(name, kProgramNameBytes - 1);
        text[0] = kTokProg;
        text[1] = kTokQuote;
        std::memcpy(text + 2, name, length);
        text[2 + length] = kTokQuote;
    }
};

// The run's menus: an empty bar, and the option and shift sets of a run.
void OpenRunMenus(bool baseN)
{
    SetKeyMenuMask(baseN ? kMaskBaseN : kMaskNormal);
    if (!baseN)
        SetOptionMenuSet(kOptionSetNormal);
    SetShiftMenuSet(kShiftSetRun);
    RegisterMenu(kRunMenuId, nullptr);
    PushMenuContext(kRunMenuId);
}

unsigned ErrorCodeOf(const complex_bcd& value)
{
    const unsigned code = ValueErrorCode(&value.re);
    return code != 0 ? code : ValueErrorCode(&value.im);
}

void WriteDoneRow(ProgramRunState* state)
{
    OpenRunRow(state, 0);
    if (state->currentRow >= 1 && state->currentRow <= kRunRows) {
        std::memcpy(state->rows[state->currentRow - 1], kDoneRow, kRunColumns);
        ++state->currentRow;
    }
    RedrawRunRows(state);
}

// The final value right-aligned on the next row, or "Done"; mode 2 (text
// placed by Locate) writes neither. The rows the value took go to printState.
void ShowRunEnd(ProgramRunState* state, const complex_bcd& value, int* printState)
{
    RedrawRunRows(state);
    if (state->outputMode == kRunOutputValue) {
        OpenRunRow(state, 1);
        char text[kNumberTextCapacity + 8] = {};
        FormatValue(&value, text, state->displayConversion);
        PrintValueRows(state, text, printState);
    } else if (state->outputMode != kRunOutputLocated) {
        WriteDoneRow(state);
    }
}

// The graph screen over the rows; its failure shows in the error box.
void ShowGraph(ProgramRunState* state)
{
    int pending = 0;
    const int code = SwitchToGraphScreen(&pending);
    if (code != 0)
        ShowErrorBox(code);
    RedrawRunRows(state);
}

// Keys after a run that ended: 30029 for QUIT, 0 for the keys that return to the list.
int KeysAfterRun(ProgramRunState* state, const complex_bcd& value, int* printState, bool baseN)
{
    for (;;) {
        DrawMenuBar();
        std::int32_t key = 0;
        if (GetKey(&key) != 0)
            continue;
        if (key == KEY_CTRL_EXIT || key == KEY_CTRL_EXE || key == KEY_CTRL_AC)
            return kProgramKeyNone;
        if (key == KEY_CTRL_QUIT)
            return KEY_CTRL_QUIT;
        if (ReprintRunValue(state, &value, printState, key, SetupGet(SETUP_MODE) != 0)) {
            // The re-print puts back the pause mark of a display mark; the run is over, so none shows.
            ClearDispMark(state);
            continue;
        }
        if (key == KEY_CTRL_VWINDOW && !baseN) {
            PopupOpen(1);
            ViewWindowScreen(0);
            PopupClose(1);
        } else if (key == KEY_CTRL_GRAPH_TEXT) {
            ShowGraph(state);
        }
    }
}

// The editor's start index (from 1) of the token at which the run stopped in
// the node's program: 0 (the start) when the program's base-n flag disagrees
// with the Mode or the stop lies outside its text. The text is walked token
// by token, since the second byte of a two-byte token may be zero.
std::uint32_t StopIndex(const ProgramListNode* node, const TokByte* stop)
{
    const TokByte* text = ProgramTextIfModeMatches(node);
    std::uint32_t size = 0;
    std::uint8_t* data = nullptr;
    if (text == nullptr || McsPointerByKind(kProgramItemKind, node->name, &size, &data) != MCS_OK)
        return 0;
    const TokByte* end = data + size;
    // The stop may lie in another text (the launching statement): compared in the total pointer order.
    const std::less<const TokByte*> before;
    if (before(stop, text) || !before(stop, end))
        return 0;
    const TokByte* token = text;
    while (token < stop && token < end && *token != 0)
        token = TokNext(token);
    if (token < stop || token >= end)
        return 0;
    return static_cast<std::uint32_t>(token - text) + 1;
}

// After a run stopped: the list at the program where it stopped, and that
// program in the editor at the stop unless a password closes it.
int OpenAtStop(ProgramListWindow* window, const ProgramRunState& state, const TokByte* stop)
{
    char name[kProgramNameBytes] = {};
    std::memcpy(name, state.programName, kProgramNameBytes - 1);
    if (FindProgramItem(name, 1) != 0) {
        ShowErrorBox(kErrMemory);
        LoadProgramWindow(nullptr, window, 1);
        return kProgramKeyNone;
    }
    LoadProgramWindow(name, window, 1);
    if (window->cursor->password[0] != 0) {
        ClearVram();
        return kProgramKeyNone;
    }
    if (ProgramEditLoop(StopIndex(window->cursor, stop), window) == KEY_CTRL_QUIT)
        return KEY_CTRL_QUIT;
    return kProgramKeyNone;
}

} // namespace
} // namespace program_run

int RunProgram(ProgramListWindow* window)
{
    if (window->cursor == nullptr)
        return kProgramKeyNone;
    char name[kProgramNameBytes] = {};
    std::memcpy(name, window->cursor->name, kProgramNameBytes - 1);
    const bool baseN = window->cursor->baseN != 0;
    const program_run::Launch launch(name);
    ProgramRunState state{};
    std::memset(state.rows, ' ', sizeof state.rows);
    state.currentRow = 1;
    complex_bcd value{};
    const TokByte* position = launch.text;
    int finished = 0;
    int answer = kProgramKeyNone;
    {
        SavedProgramMenus saved(program_run::kRunMenuId);
        program_run::OpenRunMenus(baseN);
        ClearVram();
        DrawMenuBar();
        SetupSet(SETUP_MODE, baseN ? program_run::kModeBaseN : program_run::kModeNormal);
        finished = RunProgramLines(&position, 0, &value, &state);
        if (finished != 0) {
            int printState = 0;
            program_run::ShowRunEnd(&state, value, &printState);
            answer = program_run::KeysAfterRun(&state, value, &printState, baseN);
        } else if (const unsigned code = program_run::ErrorCodeOf(value)) {
            ShowErrorBox(static_cast<int>(code));
        } else if (state.outputMode == kRunOutputText) {
            program_run::WriteDoneRow(&state);
        }
    }
    if (finished == 0)
        return program_run::OpenAtStop(window, state, position);
    if (answer == KEY_CTRL_QUIT)
        LoadProgramWindow(nullptr, window, 1);
    else
        SlideProgramWindow(window);  // the program's size may have changed; the view stays
    return answer;
}
