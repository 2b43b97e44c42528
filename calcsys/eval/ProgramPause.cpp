// The "- Disp -" pause after a display mark, the full-screen results of the
// output modes, and the captured screen that RclCapt shows.
#include "calcsys/eval/ProgramOutput.h"

#include "calcsys/eval/ProgramMenus.h"
#include "calcsys/stat/StatCommands.h"
#include "calcsys/eval/StatementInterpreter.h"
#include "calcsys/eval/apps/AnswerViewers.h"
#include "calcsys/graph/GraphKeptScreen.h"
#include "calcsys/graph/FunctionTableScreen.h"
#include "calcsys/graph/apps/Recursion.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/KeyMenuSets.h"
#include "calcsys/shell/NumberDisplay.h"
#include "calcsys/shell/PopupScreenSave.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/ViewWindowScreen.h"

#include <cstring>

namespace program_pause {
namespace {

// The key-menu masks and menu sets of the pause and the capture screen.
constexpr std::uint16_t kPauseMaskValue = 198;
constexpr std::uint16_t kPauseMaskOther = 199;
constexpr int kPauseOptionSet = 6;
constexpr std::uint16_t kCaptureMask = 215;
constexpr int kCaptureShiftSet = 5;
// Equal to the capacity of SavedProgramMenus, so the capture screen saves slots 0 to 19.
constexpr int kCaptureMenuSlots = SavedProgramMenus::kMaxSlots;

// Byte 9 of a program item (offsets count from 1): the base-n flag.
constexpr std::uint32_t kBaseNFlagOffset = 9;
constexpr std::uint8_t kTokNewline = 0x0D;

// Looks the running program up by name and reads its flag byte. A missing item, a failed read or
// an item too short to hold the flag counts as not base-n: 8 bytes are too few, 9 are just enough.
bool ProgramIsBaseN(const ProgramLevel* level)
{
    char name[kProgramNameBytes];
    std::memcpy(name, level->programName, sizeof name);
    name[kProgramNameBytes - 1] = 0;
    std::uint32_t size = 0;
    if (McsSelectByKind(kProgramItemKind, name, &size) != 0 || size < kBaseNFlagOffset)
        return false;
    std::uint8_t flag = 0;
    return McsReadCurrent(kBaseNFlagOffset, 1, &flag) == 0 && flag != 0;
}

// Built once per pause and handed to the key handlers. The Mode flag comes from the setup, not
// from the program's own base-n flag, and the two can differ.
struct PauseContext {
    ProgramRunState* state;
    const complex_bcd* value; // the pause's own copy
    int* printState;
    bool modeBaseN; // a base-n Mode: no other forms, no V-Window, no graph
};

// Prints the value again in another form when the pause allows it.
void Reprint(const PauseContext& pause, int key)
{
    // The answer is dropped: a key that does not fit the shown output simply leaves the pause
    // waiting.
    ReprintRunValue(pause.state, pause.value, pause.printState, key, pause.modeBaseN);
}

// Must list the same keys as the switch in ReprintRunValue; a key missing here never gets there
// from the pause.
bool IsReprintKey(int key)
{
    return key == KEY_CTRL_FRACTION || key == KEY_CTRL_DECIMAL || key == KEY_CTRL_TWO_LINES ||
           key == KEY_CTRL_EXP_SHIFT_DOWN || key == KEY_CTRL_EXP_SHIFT_UP;
}

// What a pause key leads to: go on waiting, end with EXE, or end with an error.
enum class PauseStep { Wait, Exe, Error };

// Also judges the key that closed the graph screen, so EXE and AC end the pause from there too.
// The error is written only for AC, and any other key leaves the mark standing.
PauseStep EndKey(ProgramRunState* state, int key, int* error)
{
    if (key == KEY_CTRL_EXE) {
        ClearDispMark(state);
        return PauseStep::Exe;
    }
    if (key == KEY_CTRL_AC) {
        ClearDispMark(state);
        *error = kErrBreak;
        return PauseStep::Error;
    }
    return PauseStep::Wait;
}

// The graph key and keys beyond the pause's own: the kept graph screen over the rows.
PauseStep ShowGraphFromPause(const PauseContext& pause, int key, int* error)
{
    if (pause.modeBaseN)
        return PauseStep::Wait;
    // Set before the switch, since the graph screen takes the place of the run rows.
    pause.state->rowsCovered = 1;
    // The graph key itself is passed as 0; any other key is handed over for the graph screen to
    // act on. Afterwards pending holds the key that is judged as the closing key.
    int pending = key == KEY_CTRL_GRAPH_TEXT ? 0 : key;
    const int code = SwitchToGraphScreen(&pending);
    if (code != 0) {
        ClearDispMark(pause.state);
        *error = code;
        return PauseStep::Error;
    }
    const PauseStep step = EndKey(pause.state, pending, error);
    // Rows and mark are put back only when the pause goes on; after EXE or AC the rows are not
    // redrawn here.
    if (step == PauseStep::Wait) {
        RedrawRunRows(pause.state);
        ShowDispMark(pause.state);
    }
    return step;
}

// The order of the tests matters: EXE, AC, the reprint keys and V-Window must be taken out before
// the last test, which sends keys outside the control range to the graph.
PauseStep PauseKey(const PauseContext& pause, int key, int* error)
{
    if (key == KEY_CTRL_EXE || key == KEY_CTRL_AC)
        return EndKey(pause.state, key, error);
    if (IsReprintKey(key)) {
        Reprint(pause, key);
        return PauseStep::Wait;
    }
    if (key == KEY_CTRL_VWINDOW) {
        if (!pause.modeBaseN) {
            PopupOpen(1);
            ViewWindowScreen(0);
            PopupClose(1);
        }
        return PauseStep::Wait;
    }
    // Key 0 and the remaining keys within the control range are ignored. A key below or above that
    // range opens the graph just as the graph key does.
    if (key == KEY_CTRL_GRAPH_TEXT || (key != 0 && (key < KEY_CTRL_RANGE_FIRST || key > KEY_CTRL_RANGE_LAST)))
        return ShowGraphFromPause(pause, key, error);
    return PauseStep::Wait;
}

} // namespace
} // namespace program_pause

// Formats the value into text first and prints only when the key applies, so a false answer leaves
// the rows and printState untouched. Only the fraction and decimal keys look at modeBaseN; the
// two-line and exponent keys just need a shown value.
bool ReprintRunValue(ProgramRunState* state, const complex_bcd* value, int* printState, int key, bool modeBaseN)
{
    const bool valueShown = state->outputMode == kRunOutputValue;
    char text[kNumberTextCapacity + 8] = {};
    switch (key) {
    case KEY_CTRL_FRACTION:
    case KEY_CTRL_DECIMAL:
        if (modeBaseN || !valueShown)
            return false;
        if (key == KEY_CTRL_FRACTION)
            FormatValueAsFraction(value, text);
        else
            FormatValueAsDecimal(value, text);
        break;
    case KEY_CTRL_TWO_LINES:
        if (!valueShown)
            return false;
        FormatValueSexagesimal(value, text);
        break;
    case KEY_CTRL_EXP_SHIFT_DOWN:
    case KEY_CTRL_EXP_SHIFT_UP:
        if (!valueShown)
            return false;
        FormatValueExpShift(value, text, key == KEY_CTRL_EXP_SHIFT_UP ? 1 : 0);
        break;
    default:
        return false;
    }
    // printState carries the line count of the previous form in and that of the new one out, so
    // one variable must serve all reprints of the same value.
    PrintValueRows(state, text, printState);
    return true;
}

// Waits in a key loop until EXE, AC or a graph error ends it. On EXE the caller's value is left as
// it was; otherwise it is replaced by the error value.
int DisplayPause(ProgramRunState* state, complex_bcd* value, int* printState, ProgramLevel* level)
{
    const bool programBaseN = program_pause::ProgramIsBaseN(level);
    int error = 0;
    program_pause::PauseStep step = program_pause::PauseStep::Wait;
    {
        // The inner block bounds the lifetime of saved: its destructor closes the context pushed
        // below and restores the menus before any error value is set. The push must therefore
        // happen exactly once in this block.
        SavedProgramMenus saved(0);
        if (!programBaseN && state->outputMode == kRunOutputValue) {
            SetKeyMenuMask(program_pause::kPauseMaskValue);
            SetOptionMenuSet(program_pause::kPauseOptionSet);
        } else {
            SetKeyMenuMask(program_pause::kPauseMaskOther);
        }
        RegisterMenu(0, nullptr);
        PushMenuContext(0);
        ShowDispMark(state);
        const complex_bcd copy = *value;
        const program_pause::PauseContext pause{state, &copy, printState, SetupGet(SETUP_MODE) != 0};
        while (step == program_pause::PauseStep::Wait) {
            // Drawn again on each pass, also after a GetKey call that brought no key, so whatever
            // a key handler put on the screen does not leave an old bar behind.
            DrawMenuBar();
            std::int32_t key = 0;
            if (GetKey(&key) != 0)
                continue;
            step = program_pause::PauseKey(pause, key, &error);
        }
    }
    if (step == program_pause::PauseStep::Error)
        return SetErrorValue(error, value);
    return 1;
}

// The first load decides whether the capture exists; it comes before any menu change, so a missing
// one returns with nothing to restore.
int ShowCaptureScreen(int captureNumber, int* key)
{
    if (CaptureLoad(captureNumber) != 0)
        return kErrMemory;
    // Declared before saved on purpose of lifetime: locals are destroyed in reverse order, so the
    // slots stop pointing at these records before the array goes away.
    MenuRecord pages[kMaxShiftPages] = {}; // registered until the slots are restored
    SavedProgramMenus saved(program_pause::kCaptureMenuSlots - 1);
    SetShiftMenuSet(program_pause::kCaptureShiftSet);
    SetKeyMenuMask(program_pause::kCaptureMask);
    const int count = BuildMenuTable(program_pause::kCaptureShiftSet, pages);
    // The second bound keeps registration within the saved slots; a page in slot 20 would not be
    // put back by the destructor.
    for (int i = 0; i < count && i < program_pause::kCaptureMenuSlots; ++i)
        RegisterMenu(i, &pages[i]);
    PushMenuContext(0);
    int shownMenu = -1;
    for (;;) {
        // Loaded again on every pass and ahead of the menu bar; a failure here is not reported.
        // The bar is drawn only when the shown menu has changed.
        CaptureLoad(captureNumber);
        if (ShownMenuId() != shownMenu) {
            shownMenu = ShownMenuId();
            DrawMenuBar();
        }
        std::int32_t code = 0;
        if (GetKey(&code) != 0)
            continue;
        // Only these five keys leave the screen, and the caller decides from the key how the run
        // goes on.
        if (code == KEY_CTRL_EXIT || code == KEY_CTRL_EXE || code == KEY_CTRL_AC || code == KEY_CTRL_QUIT ||
            code == KEY_CTRL_GRAPH_TEXT) {
            *key = code;
            return 0;
        }
    }
}

namespace program_pause {
namespace {

// Shows the full-screen result of the output mode; the error number, or 0
// with the closing key (0 when the mode shows nothing).
int ShowResultOfMode(const complex_bcd* value, ProgramRunState* state, int* key)
{
    // The matrix and list viewers have any failure turned into Memory ERROR, while the other
    // screens' codes are passed on as error numbers. Text and value output fall to the default,
    // where key keeps the caller's 0.
    switch (state->outputMode) {
    case kRunOutputMatrix:
        // The viewer shows the matrix numbered by byte 1 of the value; one
        // that cannot open is Memory ERROR.
        return MatrixAnswerViewerRun(value->re.b[1], key) != 0 ? static_cast<int>(kErrMemory) : 0;
    case kRunOutputList:
        ClearVram();
        return ListAnswerViewerRun(0, 0, key) != 0 ? static_cast<int>(kErrMemory) : 0;
    case kRunOutputGraph:
        return RedrawLastGraph(key, 1);
    case kRunOutputCapture:
        return ShowCaptureScreen(state->captureNumber, key);
    case kRunOutputFuncTable:
        return ShowFuncTableFromProgram(key);
    case kRunOutputRecurTable:
        return ShowRecurTableFromProgram(key);
    case kRunOutputStatResult:
        return StatCalcCommand(1, 0, 0, 0, 0, key);
    default:
        return 0;
    }
}

} // namespace
} // namespace program_pause

// Shows the result and then turns the closing key into the run's next state. Resetting outputMode
// to text marks the result as dealt with.
int ShowRunResultScreen(TokenCell* cell, complex_bcd* value, ProgramRunState* state)
{
    state->rowsCovered = 1;
    int key = 0;
    if (const int error = program_pause::ShowResultOfMode(value, state, &key); error != 0)
        return SetErrorValue(error, value);
    // A zero lead byte means that no token follows; EXE and AC act differently in that case.
    const bool atEnd = cell->lead == 0;
    switch (key) {
    case KEY_CTRL_EXIT:
    case KEY_CTRL_QUIT:
    case KEY_CTRL_GRAPH_TEXT:
        RedrawRunRows(state);
        state->outputMode = kRunOutputText;
        return 1;
    case KEY_CTRL_EXE:
        if (atEnd) {
            RedrawRunRows(state);
        } else {
            // With more to run, EXE skips the redraw and makes the cell read as a newline, so
            // rowsCovered stays set for the code that continues.
            cell->lead = program_pause::kTokNewline;
            cell->second = program_pause::kTokNewline;
        }
        state->outputMode = kRunOutputText;
        return 1;
    case KEY_CTRL_AC:
        RedrawRunRows(state);
        // AC in mid-run is a break error; at the end there is nothing to stop, so it closes the
        // result as EXIT does.
        if (!atEnd)
            return SetErrorValue(kErrBreak, value);
        state->outputMode = kRunOutputText;
        return 1;
    // Reached with key 0 when the mode had no screen of its own; outputMode is kept, so text or
    // value output remains as it was.
    default:
        return 1;
    }
}
