// The frames of the dynamic graph: how many a range gives, their computation
// into a handle-heap block, their playback forward and backward at a speed,
// and a program's run of the whole animation.
#include "calcsys/graph/apps/DynaGraph.h"

#include "calcsys/graph/GraphDraw.h"
#include "calcsys/graph/GraphPrepare.h"
#include "calcsys/graph/GraphScreen.h"
#include "calcsys/graph/GraphScreenOutput.h"
#include "calcsys/graph/apps/DynaMemory.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/HostHooks.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/GraphFuncList.h"
#include "calcsys/shell/KeyMenuSets.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/NumberFields.h"
#include "calcsys/shell/ScreenResults.h"
#include "calcsys/shell/TextGrid.h"

#include <cstring>

namespace dyna_playback {

// The setup item that DynaPlay reads after each round trip to decide whether cycles are counted.
// RunDynamicGraph sets it to kDynamicTypeStop so that a program's animation ends by itself.
constexpr int kSetupDynamicType = 36;
constexpr int kSetupDrawType = 25;
constexpr int kDrawTypeConnect = 0;
constexpr int kDynamicTypeCont = 0;
constexpr int kDynamicTypeStop = 1;
constexpr int kSpeedNormal = 3;
// Cycles are counted from 0 up to and including this value, so a counted run makes ten round
// trips.
constexpr int kLastCycle = 9;
constexpr int kStepMilliseconds = 250;
constexpr std::uint16_t kWaitMenuMask = 0xD7;
constexpr int kWaitShiftSet = 5;
constexpr std::uint8_t kArrPlanesOnly = 0x20;
// Largest quotient that DynaFrameCount converts to an int. It also fits the 16-bit cast of the
// frame number in DynaLetterValue.
constexpr int kMaxDifference = 32767;
constexpr std::uint8_t kDynamicFlag = 0x10;

// The interactive application's frames and the recalled-memory mark.
DynaFrames CurrentFrames = kNullHandle;
// A plain mark that the functions here only hand out and set; nothing in the playback itself
// depends on it.
bool RecalledCurrent = false;
// A program's frames while its animation runs: a run whose session ended
// inside the animation (its keys gone) leaves them to the next run to free.
DynaFrames ProgramFrames = kNullHandle;

// Speed 1 Stop&Go waits for EXE; the others wait s - 1 quarter seconds.
int StepsOfSpeed(int speed)
{
    // Speeds 2, 3 and 4 give 4, 3 and 2 steps, which DynaWaitStep turns into 750, 500 and 250 ms
    // between frames. A speed outside 1..4 behaves like speed 3.
    switch (speed) {
    case 1: return 1;
    case 2: return 4;
    case 4: return 2;
    default: return 3;
    }
}

// Registered by address as menu 0 while DynaWaitStep waits for a key, and blanked before each
// registration.
MenuRecord EmptyMenu;

// The letter's cell, for the letter number 1..26 of COND.
unsigned LetterCode(const DynaCond* cond)
{
    // A letter number outside 1..26 falls back to 1, so the result lies in 'A'..'Z'. Letter 4
    // gives 'A' + 3 = 'D'.
    const unsigned letter = cond->letter >= 1 && cond->letter <= 26 ? cond->letter : 1;
    return 'A' + letter - 1;
}

void SetLetter(const DynaCond* cond, const oneside_bcd* value)
{
    // The cell starts zeroed and only its real part is filled, so the variable is stored without
    // an imaginary part.
    complex_bcd cell{};
    cell.re = *value;
    AlphaSet(LetterCode(cond), &cell);
}

// Line 8: " A=" and the value, 21 columns in all.
void ShowLetterLine(const DynaCond* cond, const oneside_bcd* value)
{
    char line[64] = " A=";
    // The letter overwrites the A at index 1, and the number is written from index 3, directly
    // behind the equals sign.
    line[1] = static_cast<char>(LetterCode(cond));
    complex_bcd cell{};
    cell.re = *value;
    FormatValueWide(&cell, line + 3);
    LocateText(1, 8);
    PrintTextWidth(line, kTextColumns);
}

// The frame image k: of the block, or of D_MEMG fetched again (it may have
// moved); null when the block or D_MEMG is missing or too short.
const std::uint8_t* FrameImage(bool stored, DynaFrames frames, int count, int k)
{
    if (!stored) {
        // The block is looked up by its handle for every frame, and its size must cover all count
        // frames, not just frame k.
        const std::uint8_t* block = HandleHeapBlock(frames);
        if (block == nullptr || HandleHeapSize(frames) < static_cast<std::uint32_t>(count) * kDynaFrameBytes)
            return nullptr;
        return block + static_cast<std::size_t>(k) * kDynaFrameBytes;
    }
    std::uint32_t size = 0;
    const std::uint8_t* data = DynaStoredFrames(&size);
    if (data == nullptr || size < static_cast<std::uint32_t>(count) * kDynaFrameBytes)
        return nullptr;
    return data + static_cast<std::size_t>(k) * kDynaFrameBytes;
}

// Frees the frames of a failed play: the application's own, or none (a
// program's run frees its block itself).
void DropFrames(int mode, DynaFrames frames)
{
    // The comparison with CurrentFrames keeps a handle that belongs to someone else from being
    // freed here. RunDynamicGraph frees its own block after DynaPlay returns.
    if (mode != DYNA_PLAY_PROGRAM && frames != kNullHandle && frames == CurrentFrames)
        DynaFreeFrames();
}

// Common failure exit of DynaPlay. In program mode the error code goes back to the caller without
// a box; otherwise the box is shown here and the caller just gets kScreenLeave.
int Failed(int mode, DynaFrames frames, int error)
{
    DropFrames(mode, frames);
    if (mode == DYNA_PLAY_PROGRAM)
        return error;
    ShowErrorBox(error);
    return kScreenLeave;
}

} // namespace dyna_playback

DynaFrames DynaCurrentFrames()
{
    return dyna_playback::CurrentFrames;
}

// Only replaces the handle. A block held before is not freed, so call DynaFreeFrames first when it
// is still owned.
void DynaSetCurrentFrames(DynaFrames frames)
{
    dyna_playback::CurrentFrames = frames;
}

// The handle is reset after the free, so that DynaCurrentFrames cannot hand out a released block.
void DynaFreeFrames()
{
    HandleHeapFree(dyna_playback::CurrentFrames);
    dyna_playback::CurrentFrames = kNullHandle;
}

bool DynaRecalledIsCurrent()
{
    return dyna_playback::RecalledCurrent;
}

void DynaSetRecalledCurrent(bool current)
{
    dyna_playback::RecalledCurrent = current;
}

// Looks for letters A..Z in the selected dynamic functions and returns how often they occur. In
// info->letters the first letter found gets 2, later ones get 1 and absent ones stay 0. For a
// single Y= function ABX+A, A is marked 2 and B is marked 1, with distinct 2 and occurrences 3; X
// is skipped as the function's own variable.
int DynaScanVariables(DynaVarInfo* info, int* selected)
{
    *info = DynaVarInfo{};
    bool first = true;
    for (int n = 1; n <= 20; ++n) {
        if (GraphFuncIsSelected(n, dyna_playback::kDynamicFlag) == 0)
            continue;
        // Counted before the text is fetched, so a selected function without text still counts.
        // RunDynamicGraph uses this to tell "no variable" from "nothing selected".
        ++info->selected;
        const TokByte* text = GraphFuncGetText(n);
        if (text == nullptr)
            continue;
        const int type = GraphFuncGetType(n);
        // The function's own variable is written at every point of the drawing.
        const unsigned own = type == GRAPH_TYPE_PARAM ? 'T' : type == GRAPH_TYPE_R ? 0 : 'X';
        const std::uint32_t size = GraphFuncGetTextSize(n);
        const TokByte* end = text + size;
        for (const TokByte* p = text; p < end && *p != 0; p = TokNext(p)) {
            // TokNext steps by whole tokens and lead bytes are skipped, so the second byte of a
            // longer token is not mistaken for a letter.
            if (TokIsLeadByte(*p) != 0 || *p < 'A' || *p > 'Z' || *p == own)
                continue;
            std::uint8_t& mark = info->letters[*p - 'A'];
            if (mark == 0) {
                mark = first ? 2 : 1;
                first = false;
                ++info->distinct;
            }
            ++info->occurrences;
            info->lastFunction = static_cast<std::uint16_t>(n);
        }
    }
    *selected = info->selected;
    return info->occurrences;
}

// Number of frames from start to end, or 0 with *error set. Start 1, end 5 and pitch 2 give (5 -
// 1) / 2 + 1 = 3 frames, for the values 1, 3 and 5. Equal ends give one frame with any non-zero
// pitch.
int DynaFrameCount(const DynaCond* cond, int* error)
{
    oneside_bcd zero;
    RealZero(&zero);
    const oneside_bcd* pitch = &cond->pitch;
    // The pitch must point from start towards end: a negative pitch on a rising range, or a
    // positive one on a falling range, is a range error, as is a zero pitch.
    const bool rising = RealIsLess(&cond->start, &cond->end) == 1;
    const bool falling = RealIsLess(&cond->end, &cond->start) == 1;
    if (RealIsEqual(pitch, &zero) == 1 || (rising && RealIsLess(pitch, &zero) == 1) ||
        (falling && RealIsGreater(pitch, &zero) == 1)) {
        *error = kErrRange;
        return 0;
    }
    oneside_bcd d{};
    DecSubtract(&cond->end, &cond->start, &d);
    DecDivide(&d, pitch, &d);
    oneside_bcd limit{};
    IntToValue(dyna_playback::kMaxDifference, &limit);
    // The quotient is checked while it is still a decimal value, so ValueToInt only gets numbers
    // from 0 to 32767.
    if (ValueErrorCode(&d) != 0 || RealIsLess(&d, &zero) == 1 || RealIsGreater(&d, &limit) == 1) {
        *error = kErrMemory;
        return 0;
    }
    const int n = ValueToInt(&d) + 1;
    // The bound itself is refused too, so the largest count returned is kDynaMaxFrames - 1.
    if (n >= kDynaMaxFrames) {
        *error = kErrMemory;
        return 0;
    }
    *error = 0;
    return n;
}

// The caller owns the returned block. Test the handle and not *count for failure: when the
// allocation fails, *count still holds the computed number.
DynaFrames DynaAllocFrames(const DynaCond* cond, int* count, int* error)
{
    *count = DynaFrameCount(cond, error);
    if (*count == 0)
        return kNullHandle;
    const std::uint32_t bytes = static_cast<std::uint32_t>(*count) * kDynaFrameBytes;
    const DynaFrames frames = HandleHeapAlloc(bytes);
    if (frames == kNullHandle) {
        *error = kErrMemory;
        return kNullHandle;
    }
    std::memset(HandleHeapBlock(frames), 0, bytes);
    return frames;
}

// Computes start + k * pitch directly from k instead of adding the pitch frame by frame, so
// rounding does not build up. Start 1, pitch 0.5 and k = 3 give 1 + 1.5 = 2.5.
void DynaLetterValue(const DynaCond* cond, int k, oneside_bcd* value)
{
    // The first frame's value is the start typed, every digit of it.
    if (k == 0) {
        *value = cond->start;
        return;
    }
    oneside_bcd step{};
    IntToValue(static_cast<std::int16_t>(k), &step);
    DecMultiply(&step, &cond->pitch, &step);
    RealCleanNoise(&step, &step);
    DecAdd(&cond->start, &step, value);
    RealCleanNoise(value, value);
}

void DynaShowFrame(const std::uint8_t* image, GraphContext* ctx, const DynaCond* cond)
{
    using namespace dyna_playback;
    // The order matters: the second plane is blanked, a background picture may then fill both
    // planes, and the frame finally replaces the first plane. Of the picture only the second plane
    // therefore remains.
    std::memset(ctx->planes + kGraphPlaneBytes, 0, kGraphPlaneBytes);
    const int picture = GraphSetupBackground();
    if (picture > 0) {
        // The picture is recalled into a buffer of its own, so a failed recall leaves the planes
        // as they were.
        std::uint8_t stored[kGraphPlanesBytes];
        if (PictRecall(stored, picture) == 0)
            std::memcpy(ctx->planes, stored, kGraphPlanesBytes);
    }
    std::memcpy(ctx->planes, image, kGraphPlaneBytes);
    RefreshGraphScreen(ctx);
    // The value comes from cond->frame, so the caller sets that before the call. It is also stored
    // in the letter's variable, which keeps the value of the last frame shown.
    oneside_bcd value{};
    DynaLetterValue(cond, cond->frame, &value);
    SetLetter(cond, &value);
    // The two-bit setting chooses the text: 0 shows none, 1 shows the first function's label and
    // the letter line, and other values show the letter line alone.
    const int graphFunc = (ctx->mode0 & kMode0GraphFunc) >> 6;
    if (graphFunc == 0)
        return;
    if (graphFunc == 1 && ctx->table != nullptr && ctx->table[0].style != 0)
        ShowGraphFuncLabel(ctx, 0);
    ShowLetterLine(cond, &value);
}

// Waits between two frames and returns 0 to go on, 1 to stop or kScreenQuit. *steps of 1 waits for
// EXE at every frame, a larger value is a timed wait, and a negative one waits for EXE once and
// then becomes positive.
int DynaWaitStep(int* steps)
{
    using namespace dyna_playback;
    if (*steps == 1 || *steps < 0) {
        const std::uint16_t mask = SetKeyMenuMask(kWaitMenuMask);
        SetShiftMenuSet(kWaitShiftSet);
        const MenuRecord* saved = nullptr;
        SaveMenuSlots(0, 0, &saved);
        EmptyMenu = MenuRecord{};
        RegisterMenu(0, &EmptyMenu);
        MenuContextScope menuContext(0);
        // Inside the loop 2 means keep waiting, and 3 means that EXE released a negative step
        // count.
        int result = 2;
        while (result == 2) {
            std::int32_t key = 0;
            if (GetKey(&key) == 1)
                continue;
            switch (key) {
            case KEY_CTRL_EXIT:
            case KEY_CTRL_AC:
            case KEY_CTRL_GRAPH_TEXT: result = 1; break;
            case KEY_CTRL_QUIT: result = kScreenQuit; break;
            case KEY_CTRL_EXE:
                if (*steps == 1)
                    result = 0;
                else {
                    *steps = -*steps;
                    // With *steps at -3, EXE makes it 3 and this call goes on to the timed wait
                    // below, as do the calls for later frames.
                    result = 3;
                }
                break;
            default: break;
            }
        }
        // The menu context is closed before the slots and the mask are put back, undoing the setup
        // in reverse order. All key results pass through here.
        menuContext.Close();
        RestoreMenuSlots(0, 0, &saved);
        SetKeyMenuMask(mask);
        if (result != 3)
            return result;
    }
    BreakEnable();
    // Counting from 1 gives *steps - 1 sleeps, two for 3 steps. Break is polled after each sleep,
    // so it takes effect within about a quarter second.
    for (int i = 1; i < *steps; ++i) {
        HostSleep(kStepMilliseconds);
        if (BreakPressed() != 0)
            return 1;
    }
    return 0;
}

// Draws the graph once for each value of the letter and stores the first plane of each drawing in
// the block. Returns 0 or an error code; after an error the block may be only partly filled.
int DynaComputeFrames(const DynaCond* cond, DynaFrames frames, int count, GraphContext* ctx)
{
    using namespace dyna_playback;
    if (count <= 0 || HandleHeapSize(frames) < static_cast<std::uint32_t>(count) * kDynaFrameBytes)
        return kErrMemory;
    RefreshGraphTextPointers(ctx->table);
    int graphs = 0;
    CheckAllGraphSyntax(ctx, &graphs);
    // The table ends at the entry with style 0. This refusal comes before the context is changed,
    // so returning directly leaves nothing to restore.
    for (const GraphFunctionEntry* e = ctx->table; e->style != 0; ++e)
        if ((e->type & kGraphSubstitution) != 0)
            return kErrSyntax;
    // The label bits are kept aside and cleared for the drawing, and ORed back at the end. Errors
    // inside the loop use break and not return, so that this restoring is reached.
    const std::uint8_t graphFunc = ctx->mode0 & kMode0GraphFunc;
    ctx->mode0 &= static_cast<std::uint8_t>(~kMode0GraphFunc);
    ctx->arrangement |= kArrPlanesOnly;
    const bool locus = (ctx->mode1 & kMode1Locus) != 0;
    std::uint8_t trace[kGraphPlaneBytes] = {};
    int error = 0;
    BreakEnable();
    for (int k = 0; k < count && error == 0; ++k) {
        oneside_bcd value{};
        DynaLetterValue(cond, k, &value);
        // The letter must hold this frame's value before the drawing evaluates the functions.
        SetLetter(cond, &value);
        error = PrepareGraphPlanes(ctx) != 0 ? kErrBreak : DrawGraphs(ctx);
        if (error != 0)
            break;
        // The block address is fetched after each drawing and not kept across it, since heap
        // blocks are reached through their handle.
        std::uint8_t* block = HandleHeapBlock(frames);
        if (block == nullptr) {
            error = kErrMemory;
            break;
        }
        std::memcpy(block + static_cast<std::size_t>(k) * kDynaFrameBytes, ctx->planes, kGraphPlaneBytes);
        // With Locus on, the second planes of all drawings are gathered in trace. Only after the
        // last drawing are they ORed into every frame, so each frame shows the complete trace.
        if (locus)
            for (int i = 0; i < kGraphPlaneBytes; ++i)
                trace[i] |= ctx->planes[kGraphPlaneBytes + i];
    }
    if (error == 0 && locus) {
        std::uint8_t* block = HandleHeapBlock(frames);
        for (int k = 0; k < count; ++k)
            for (int i = 0; i < kGraphPlaneBytes; ++i)
                block[static_cast<std::size_t>(k) * kDynaFrameBytes + static_cast<std::size_t>(i)] |= trace[i];
    }
    ctx->mode0 |= graphFunc;
    ctx->arrangement &= static_cast<std::uint8_t>(~kArrPlanesOnly);
    return error;
}

// Runs the animation from freshly computed, kept or stored frames, depending on mode. Returns 0 at
// the end or when stopped in the application, 1 when a program's run is stopped, -1 on QUIT, -11
// when an image is missing, or what Failed returns.
int DynaPlay(int mode, int count, DynaCond* cond, DynaFrames frames)
{
    using namespace dyna_playback;
    const bool program = mode == DYNA_PLAY_PROGRAM;
    // Locus forces the Connect draw type. The setup is changed before LoadGraphSettings fills the
    // context and is not put back afterwards.
    if (GraphSetupLocus() != 0)
        SetupSet(kSetupDrawType, kDrawTypeConnect);
    GraphFunctionEntry table[kGraphTableBuffer]{};
    GraphContext ctx{};
    ctx.table = table;
    LoadGraphSettings(&ctx);
    LoadGraphFunctionTable(&ctx, kPurposeDynamic);
    int error = LoadViewWindow(&ctx, 1);
    if (error == 0 && program) {
        // The fetched picture itself is not used; the call only tells whether a graph screen can
        // be read, and one is created when it cannot.
        std::uint8_t kept[kGraphPlanesBytes];
        if (ScreenGet(kept) != 0)
            error = ScreenCreate(ctx.planes);
    }
    if (error != 0)
        return Failed(mode, frames, error);
    int steps = StepsOfSpeed(cond->speed);
    if (mode == DYNA_PLAY_COMPUTE || program) {
        error = DynaComputeFrames(cond, frames, count, &ctx);
        if (error != 0)
            return Failed(mode, frames, error);
        cond->frame = 0;
        cond->cycle = 0;
    }
    const bool stored = mode == DYNA_PLAY_STORED || mode == DYNA_PLAY_STORED_AGAIN || mode == DYNA_PLAY_STORED_WAIT;
    // A negative count makes the first frame wait for EXE. A count of 1 already waits at every
    // frame and stays as it is.
    if ((mode == DYNA_PLAY_AGAIN_WAIT || mode == DYNA_PLAY_STORED_WAIT) && steps != 1)
        steps = -steps;
    if (count <= 0)
        return Failed(mode, frames, kErrMemory);
    // The saved position may lie beyond the present frames: position 8 with 5 frames starts again
    // at 0.
    if (cond->frame >= count)
        cond->frame = 0;
    // One frame and its wait: 0 go on, else the play's result + 100.
    auto show = [&](int k) {
        const std::uint8_t* image = FrameImage(stored, frames, count, k);
        if (image == nullptr) {
            ShowErrorBox(kErrMemory);
            return 100 - 11;
        }
        // Set before drawing because DynaShowFrame derives the letter's value from it. It also
        // marks the place where a stopped play can resume.
        cond->frame = static_cast<std::uint16_t>(k);
        DynaShowFrame(image, &ctx, cond);
        const int r = DynaWaitStep(&steps);
        // Results are raised by 100 so that a stop in the application, whose final result is 0,
        // differs from the plain 0 that means go on.
        if (r == 1)
            return 100 + (program ? 1 : 0);
        if (r == kScreenQuit)
            return 100 - 1;
        return 0;
    };
    // One cycle runs forward and then back, showing both end frames twice in a row: three frames
    // give 0 1 2 2 1 0. Only the first forward pass can start in the middle.
    while (cond->cycle <= kLastCycle) {
        for (int k = cond->frame; k < count; ++k)
            if (const int r = show(k); r != 0)
                return r - 100;
        for (int k = count - 1; k >= 0; --k)
            if (const int r = show(k); r != 0)
                return r - 100;
        cond->frame = 0;
        // The continuous type and Stop&Go never advance the counter, so they run until a key ends
        // them.
        if (SetupGet(kSetupDynamicType) != kDynamicTypeCont && steps != 1)
            ++cond->cycle;
    }
    cond->frame = 0;
    cond->cycle = 0;
    // Reached only after a full run. The planes then hold frame 0, the last one shown, and are
    // stored as the graph screen.
    if (program) {
        RefreshGraphScreen(&ctx);
        ScreenSet(ctx.planes);
    }
    return 0;
}

// Returns 1 after a completed animation, or 0 with *error set. *result stays 0 unless waitForKey
// is set, when it tells which key ended the wait.
int RunDynamicGraph(int waitForKey, int* error, int* result)
{
    using namespace dyna_playback;
    *error = 0;
    *result = 0;
    DynaVarInfo info{};
    int selected = 0;
    if (DynaScanVariables(&info, &selected) == 0) {
        *error = selected != 0 ? kErrNoVariable : kErrCondition;
        return 0;
    }
    DynaCond cond{};
    if (DynaPrepareCond(&cond, &info) != 0) {
        *error = kErrMemory;
        return 0;
    }
    // Replaces the stored speed with a timed one, as speed 1 would hold the program at every
    // frame. The change is written back to COND.
    cond.speed = kSpeedNormal;
    if (DynaWriteCond(&cond) != 0) {
        *error = kErrMemory;
        return 0;
    }
    HandleHeapFree(ProgramFrames);
    ProgramFrames = kNullHandle;
    int count = 0;
    const DynaFrames frames = DynaAllocFrames(&cond, &count, error);
    if (frames == kNullHandle)
        return 0;
    // Recorded before playing starts, so that a run which never returns here leaves its block
    // where the next run finds and frees it.
    ProgramFrames = frames;
    SetupSet(kSetupDynamicType, kDynamicTypeStop);
    const int r = DynaPlay(DYNA_PLAY_PROGRAM, count, &cond, frames);
    HandleHeapFree(frames);
    ProgramFrames = kNullHandle;
    if (r != 0) {
        *error = r;
        if (r == kErrBreak)
            GraphResetState();
        return 0;
    }
    if (waitForKey != 0) {
        for (;;) {
            std::int32_t key = 0;
            if (GetKey(&key) == 1)
                continue;
            if (key == KEY_CTRL_EXIT || key == KEY_CTRL_EXE || key == KEY_CTRL_QUIT || key == KEY_CTRL_GRAPH_TEXT) {
                *result = key == KEY_CTRL_EXIT   ? kScreenExit
                          : key == KEY_CTRL_EXE  ? kScreenExe
                          : key == KEY_CTRL_QUIT ? kScreenQuit
                                                 : kScreenLeave;
                break;
            }
        }
    }
    return 1;
}

// Loads COND, creating the default one and reading again when the first read fails, and makes sure
// its letter occurs in the scanned functions.
int DynaPrepareCond(DynaCond* cond, const DynaVarInfo* info)
{
    if (DynaReadCond(cond) != 0 && (DynaDefaultCond() != 0 || DynaReadCond(cond) != 0))
        return kErrMemory;
    // The range test comes first because the letter serves as an index. If the saved letter is C
    // and the functions hold B and then A, B carries mark 2 and the letter becomes 2.
    if (cond->letter < 1 || cond->letter > 26 || info->letters[cond->letter - 1] == 0)
        for (int i = 0; i < 26; ++i)
            if (info->letters[i] == 2)
                cond->letter = static_cast<std::uint16_t>(i + 1);
    return DynaWriteCond(cond) != 0 ? kErrMemory : 0;
}
