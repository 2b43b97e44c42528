/*
 * Brings the last graph back from its stored planes and runs its key loop again. The stored graph
 * mode number decides how the function table is rebuilt; then the planes are loaded, the loop runs
 * and the planes are stored again. Table screens and the kept graph alternate in a loop of their
 * own, which passes leftover results on as pending keys. Further routines load the drawn commands
 * into a table, draw and store a pasted function, and show stored readout values until a key ends
 * them.
 */
#include "calcsys/graph/GraphKeptScreen.h"

#include "calcsys/graph/GSolveScreen.h"
#include "calcsys/graph/GraphDraw.h"
#include "calcsys/graph/GraphKeyLoop.h"
#include "calcsys/graph/GraphMenuBar.h"
#include "calcsys/graph/FunctionTableScreen.h"
#include "calcsys/graph/GraphPointer.h"
#include "calcsys/graph/GraphPrepare.h"
#include "calcsys/graph/GraphScreen.h"
#include "calcsys/graph/GraphScreenOutput.h"
#include "calcsys/stat/StatCommands.h"
#include "calcsys/graph/apps/Recursion.h"
#include "calcsys/memory/FunctionMemory.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/ItemText.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/ValueCell.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FuncMemoryPopups.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/NumberDisplay.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/ScreenResults.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/stat/DensityCallbacks.h"

#include <cstring>
#include <vector>

namespace graph_kept_screen {

constexpr int kSketchResume = KEY_CTRL_SKETCH_RESUME;
constexpr int kReadout = KEY_CTRL_SHOW_READOUT;
constexpr int kRecursionMatrix = 36;
constexpr int kDrawnType = 0x104;
constexpr int kPastedType = 0x100;
constexpr std::uint8_t kPastedColour = 2;
constexpr int kReadoutLine = 8;

// A matrix that cannot be read and one without rows both count as 0 columns, so callers need a
// single test for "no table".
int TableColumns(int matrix)
{
    int rows = 0;
    int columns = 0;
    if (MatGetSize(matrix, &rows, &columns) != 0)
        return 0;
    return rows > 0 ? columns : 0;
}

// Relies on the table screen codes being consecutive from kGraphScreenTable to
// kGraphScreenGraphToTable; a new code has to go between these two.
bool IsTableCode(int r)
{
    return r >= kGraphScreenTable && r <= kGraphScreenGraphToTable;
}

// kScreenExe is not among them, so RunGraphTableScreens passes it on to the kept screen as a
// pending key.
bool EndsSequence(int r)
{
    return r == kScreenChanged || r == kScreenAc || r == kScreenLeave || r == kScreenNothing ||
           r == kScreenExit || r == kScreenQuit || r == kGraphScreenDone;
}

// The loop result as the key that the calling application sees.
void MapResult(int r, int* keyVar)
{
    // Several results share a key, and a result without a case leaves *keyVar as the caller had
    // it.
    switch (r) {
    case kScreenChanged:
    case kScreenNothing:
    case kScreenExit: *keyVar = KEY_CTRL_EXIT; break;
    case kScreenAc:
        *keyVar = KEY_CTRL_AC;
        // Mode 12 would make the next Rebuild resume the sketch; after AC it becomes mode 11,
        // which rebuilds nothing and shows the picture alone.
        if (GrpModeGet() == 12)
            GrpModeSet(11);
        break;
    case kScreenExe:
    case kGraphScreenDone: *keyVar = KEY_CTRL_EXE; break;
    case kScreenLeave: *keyVar = KEY_CTRL_GRAPH_TEXT; break;
    case kScreenQuit: *keyVar = KEY_CTRL_QUIT; break;
    default: break;
    }
}

// Rebuilds the function table of the kept mode; the pending key may change,
// and so may the mode. 0, or an error number.
int Rebuild(GraphContext* ctx, int mode, int withReadout, int* pending)
{
    switch (mode) {
    case 1: LoadDrawnGraphCommands(ctx->table); return 0;
    case 2: LoadGraphFunctionTable(ctx, kPurposeGraph); return 0;
    case 5:
    case 6:
        // Without a table there is nothing to trace, so the mode drops to 11 and the graph remains
        // a plain picture. The result is that of GrpModeSet, so 0 here does not mean that
        // functions were loaded.
        if (TableColumns(kGraphTableMatrix) == 0)
            return GrpModeSet(11);
        LoadGraphFunctionTable(ctx, mode == 5 ? kPurposeTablePlot : kPurposeTableY);
        return 0;
    case 8:
    case 9:
    case 13:
    case 14: {
        if (TableColumns(kRecursionMatrix) == 0)
            return GrpModeSet(11);
        // The setup value 0 switches the derivative bit on, any other value off. It is settled
        // before RecurBuildGraphTable is given the context.
        if (SetupGet(SETUP_SIGMA_DISPLAY) == 0)
            ctx->mode1 |= kMode1Derivative;
        else
            ctx->mode1 &= static_cast<std::uint8_t>(~kMode1Derivative);
        ctx->tableMatrix = kRecursionMatrix;
        const int kind = mode == 8 ? 40 : mode == 9 ? 38 : mode == 13 ? 32 : 33;
        RecurBuildGraphTable(ctx, kind);
        return 0;
    }
    case 11: return 0;
    case 12:
        // A key that the caller already has pending takes precedence over resuming the sketch.
        if (*pending == 0)
            *pending = kSketchResume;
        return 0;
    case 15:
    case 16:
    case 17:
    case 18:
        LoadDrawnGraphCommands(ctx->table);
        // Without the readout the mode becomes 1, so the next redraw loads the drawn commands and
        // no longer asks for the readout.
        if (!withReadout)
            return GrpModeSet(1);
        if (*pending == 0)
            *pending = kReadout;
        return 0;
    case 19:
    case 20:
        if (!withReadout)
            return GrpModeSet(11);
        if (*pending == 0)
            *pending = kReadout;
        return 0;
    default: {
        // A mode without a case starts from a blank picture: the planes are cleared and also
        // stored, since RedrawLastGraph loads the stored ones again after this call.
        if (const int error = OrigVWinSave(); error != 0)
            return error;
        std::memset(ctx->planes, 0, sizeof ctx->planes);
        if (const int error = ScreenSet(ctx->planes); error != 0)
            return error;
        return GrpModeSet(11);
    }
    }
}

void PrintValueAt(const char* head, const oneside_bcd* value, int line)
{
    // The number takes up to 47 characters, which leaves room for a head of at most 16 and the
    // terminator.
    char text[64];
    std::strcpy(text, head);
    if (ValueErrorCode(value) != 0) {
        std::strcat(text, "ERROR");
    } else {
        complex_bcd c{};
        c.re = *value;
        char number[48] = "";
        FormatValueDefault(&c, number);
        std::strcat(text, number);
    }
    LocateText(1, line);
    PrintTextWidth(text, kTextColumns);
}

void ShowReadoutValues(GraphContext* ctx)
{
    RefreshGraphScreen(ctx);
    oneside_bcd v[kComObcdCount]{};
    // A cell that cannot be read becomes an error value, so the readout prints ERROR in its place
    // and the others still appear.
    for (int i = 0; i < kComObcdCount; ++i)
        if (ComObcdGet(&v[i], i) != 0)
            MakeErrorValue(kErrMemory, &v[i]);
    const int mode = GrpModeGet();
    switch (mode) {
    case 15: GSolveShowIntegral(ctx, &v[1], &v[2], &v[0]); break;
    case 16: PrintValueAt("P(t)=", &v[0], kReadoutLine); break;
    case 17: PrintValueAt("Q(t)=", &v[0], kReadoutLine); break;
    case 18: PrintValueAt("R(t)=", &v[0], kReadoutLine); break;
    case 19:
    case 20: {
        // The two values go into the context's work cells first, because ShowTangentReadout is
        // given just the record and the context.
        ctx->work[0] = v[4];
        ctx->work[1] = v[5];
        std::uint8_t tangent[kTangentSize] = {};
        // With no stored tangent the graph is shown without a readout; DisplayUpdate below still
        // runs.
        if (TangentGet(tangent) != 0)
            break;
        GraphPointRecord record{};
        oneside_bcd cells[4]{};
        TangentRecordUnpack(tangent, &record, cells);
        ShowTangentReadout(&record, ctx);
        break;
    }
    default: break;
    }
    DisplayUpdate();
}

// The paste's text behind leading blanks and a leading "Y=".
const TokByte* SkipPasteHead(const TokByte* p)
{
    // "  Y=X" becomes "X". One head is removed at most, and blanks behind the "=" stay. A later
    // byte is looked at only when the one before it matched, so a short text is not read past its
    // terminator.
    while (*p == ' ')
        ++p;
    if ((p[0] == 'Y' || p[0] == 'y') && p[1] == '=')
        return p + 2;
    if (p[0] == 0x7F && p[1] == 0xF0 && p[2] == '=')
        return p + 3;
    return p;
}

} // namespace graph_kept_screen

// Alternates between the table screens and the kept graph until a result from EndsSequence comes
// up. The function table lives on this stack frame, so nothing may keep a pointer to it after the
// return.
int RunGraphTableScreens(int code, int* out)
{
    using namespace graph_kept_screen;
    *out = 0;
    GraphFunctionEntry table[kGraphTableBuffer]{};
    GraphContext ctx{};
    ctx.table = table;
    LoadGraphSettings(&ctx);
    ctx.tableMatrix = kGraphTableMatrix;
    if (code == kGraphScreenKept) {
        // Only modes 5 to 7 belong to graphs of this screen family; with another mode there is
        // nothing kept to enter.
        const int mode = GrpModeGet();
        if (mode < 5 || mode > 7)
            return kScreenNothing;
    } else if (const int error = OrigVWinSave(); error != 0) {
        ShowErrorBox(error);
        return kScreenLeave;
    }
    int pending = 0;
    for (;;) {
        // The table shown alone in arrangement 0 needs neither the mode item nor the window. In
        // the other cases both are prepared again on every pass, so a window changed on one screen
        // holds for the next.
        if (!(code == kGraphScreenTable && GraphArrangement(&ctx) == 0)) {
            int error = GrpModeCreate();
            if (error == 0)
                error = LoadViewWindow(&ctx, 1);
            if (error != 0) {
                ShowErrorBox(error);
                return kScreenLeave;
            }
        }
        const int given = pending;
        const int r = code == kGraphScreenKept ? ShowKeptGraphScreen(&ctx, pending)
                                               : FunctionTableScreen(code, &ctx, pending);
        if (IsTableCode(r)) {
            // The result names the next table screen, and the old key is dropped so that it does
            // not act there.
            code = r;
            pending = 0;
            continue;
        }
        if (EndsSequence(r))
            return r;
        // Any other result runs the kept screen with it as its pending key;
        // a key it handed straight back is not handed to it again.
        pending = code == kGraphScreenKept && r == given ? 0 : r;
        code = kGraphScreenKept;
    }
}

// Picks the refresh, the function table and the key loop by the screen arrangement, with the mode
// telling a function graph (7) from a table plot (5, 6). The planes are stored again on leaving,
// whatever the loop returned.
int ShowKeptGraphScreen(GraphContext* ctx, int firstKey)
{
    const int mode = GrpModeGet();
    const int arrangement = GraphArrangement(ctx);
    // With the table beside the graph (arrangement 3) the table can be shown before a graph
    // exists, so the caller is sent there.
    if (mode < 5 || mode > 7)
        return arrangement == 3 ? kGraphScreenTable : kScreenNothing;
    ScreenGet(ctx->planes);
    const int tablePurpose = mode == 5 ? kPurposeTablePlot : kPurposeTableY;
    int r = 0;
    switch (arrangement) {
    case 0:
        RefreshGraphScreen(ctx);
        if (mode == 7) {
            LoadGraphFunctionTable(ctx, kPurposeGraph);
            r = GraphKeysSingle(ctx, firstKey);
        } else {
            LoadGraphFunctionTable(ctx, tablePurpose);
            r = GraphKeysTablePlot(ctx, firstKey);
        }
        break;
    case 1:
        RefreshGraphScreen(ctx);
        ctx->arrangement |= kArrHalf;
        LoadGraphFunctionTable(ctx, kPurposeGraph);
        r = GraphKeysGraphGraph(ctx, firstKey);
        break;
    case 2:
        // The half-screen bit and the functions are put into the context before
        // RefreshGraphScreenWithTable is given it, unlike the layouts above, which refresh first.
        ctx->arrangement |= kArrHalf;
        LoadGraphFunctionTable(ctx, kPurposeGraph);
        RefreshGraphScreenWithTable(ctx);
        r = GraphKeysGraphToTable(ctx, firstKey);
        break;
    default:
        ctx->arrangement |= kArrHalf;
        LoadGraphFunctionTable(ctx, mode == 7 ? kPurposeTable : tablePurpose);
        RefreshGraphScreenWithTable(ctx);
        r = GraphKeysTableGraph(ctx, firstKey);
        break;
    }
    ScreenSet(ctx->planes);
    return r;
}

// Runs without the readout, so modes 15 to 18 fall back to 1, and 19 and 20 to 11.
int SwitchToGraphScreen(int* keyVar)
{
    return RedrawLastGraph(keyVar, 0);
}

// Returns 0 with the key that ended the screen in *keyVar, or an error number with the key
// unchanged unless the statistics command altered it.
int RedrawLastGraph(int* keyVar, int withReadout)
{
    using namespace graph_kept_screen;
    if (*keyVar == KEY_CTRL_ZOOM_FACTOR) {
        MenuDropSubmenus();
        ZoomFactorScreen();
        return 0;
    }
    GraphFunctionEntry table[kGraphTableBuffer]{};
    GraphContext ctx{};
    ctx.table = table;
    LoadGraphSettings(&ctx);
    ctx.mode0 &= static_cast<std::uint8_t>(~kMode0Dual);
    // This read serves just to find out whether a stored screen exists; if not, one is created
    // from the zeroed planes. The picture itself is loaded further down.
    std::uint8_t kept[kGraphPlanesBytes];
    if (ScreenGet(kept) != 0)
        if (const int error = ScreenCreate(ctx.planes); error != 0)
            return error;
    if (const int error = GrpModeCreate(); error != 0)
        return error;
    if (const int error = LoadViewWindow(&ctx, 1); error != 0)
        return error;
    int pending = *keyVar;
    const int mode = GrpModeGet();
    int r = 0;
    if (mode == 4) {
        oneside_bcd result{};
        // Here 0 means failure, and the error number is inside the result value.
        if (StatGraphCommand(1, &result, &pending) == 0)
            return static_cast<int>(ValueErrorCode(&result));
        // The statistics screen reports how it ended in the key.
        r = pending;
    } else {
        if (const int error = Rebuild(&ctx, mode, withReadout, &pending); error != 0)
            return error;
        // Loaded after Rebuild, because that may have replaced the stored planes with blank ones.
        ScreenGet(ctx.planes);
        r = GraphKeysFromLastGraph(&ctx, pending);
        ScreenSet(ctx.planes);
    }
    MapResult(r, keyVar);
    return 0;
}

bool LoadDrawnCommand(int k, GraphFunctionEntry* e)
{
    *e = GraphFunctionEntry{};
    const auto type = static_cast<std::uint32_t>(GraphCmdGetType(k));
    // The statements store texts of one family, and the statistics density
    // as a Y= callback, each marked as read from its drawn command. The stored
    // word is checked whole: its callback bit alone never makes the entry call
    // through the text field, and a word without the command mark would have
    // the text refreshed from a graph function item that need not exist.
    const std::uint32_t family = type & (kGraphYFamily | kGraphXFamily | kGraphCurve);
    // Exactly one family bit must be set; a word with both the Y and the X bit equals none of the
    // three and is refused.
    if (family != kGraphYFamily && family != kGraphXFamily && family != kGraphCurve)
        return false;
    if ((type & kGraphFromCommand) == 0)
        return false;
    if (type & kGraphCallback) {
        if (family != kGraphYFamily || (type & kGraphFromTable) != 0)
            return false;
        e->function = StdNormalDensity;
    } else {
        const TokByte* text = nullptr;
        if (GraphCmdGetText(k, &text) != 0 || text == nullptr)
            return false;
        e->text = text;
    }
    e->type = type;
    e->style = static_cast<std::uint8_t>(GraphCmdGetColor(k));
    // The entry keeps its slot number, which can differ from its place in the table when other
    // slots are empty or refused.
    e->number = static_cast<std::uint32_t>(k);
    return true;
}

// Packs the usable slots without gaps: with slots 1 and 3 filled, entries 0 and 1 get the numbers
// 1 and 3. The table needs room for kGraphCmdSlots entries and the closing one.
int LoadDrawnGraphCommands(GraphFunctionEntry* table)
{
    int count = 0;
    for (int k = 1; k <= kGraphCmdSlots; ++k) {
        // A refused slot does not advance count, so the next slot reuses this entry;
        // LoadDrawnCommand resets it first.
        GraphFunctionEntry* e = &table[count];
        if (GraphCmdGetType(k) == 0 || !LoadDrawnCommand(k, e))
            continue;
        ++count;
        const std::uint32_t type = e->type;
        e->label = (type & 0x8) || (type & kGraphCallback) ? kLabelNone : kLabelSketchY;
        e->components = (type & 0x300) ? 1 : (type & 1) ? 3 : 2;
    }
    table[count] = GraphFunctionEntry{};
    return count;
}

int PasteClipFunction(GraphContext* ctx)
{
    using namespace graph_kept_screen;
    const int length = ClipGetLength();
    const TokByte* clip = ClipGetText();
    if (GraphArrangement(ctx) != 0 || length <= 0 || clip == nullptr)
        return kScreenNothing;
    // The clipboard item may move while items are made: the text is copied
    // first, its whole tokens up to its terminator or the item's end.
    const std::vector<TokByte> own = ItemTextCopy(clip, static_cast<std::uint32_t>(length));
    // text points into own, so own has to live until the command has been stored.
    const TokByte* text = SkipPasteHead(own.data());
    // The second element stays in its default state and closes the one-entry table.
    GraphFunctionEntry one[2]{};
    one[0].text = text;
    one[0].type = kPastedType;
    one[0].style = kPastedColour;
    one[0].label = kLabelSketchY;
    one[0].components = 1;
    GraphFunctionEntry* table = ctx->table;
    // The context is pointed at the single entry so that DrawGraphs draws the paste without
    // redrawing the rest. The old table is put back before the error test, so no return leaves a
    // pointer to this local array.
    ctx->table = one;
    const int error = DrawGraphs(ctx);
    ctx->table = table;
    if (error != 0) {
        ShowErrorBox(error);
        GraphResetState();
        return kScreenLeave;
    }
    int count = 0;
    while (table != nullptr && table[count].style != kPenEnd)
        ++count;
    // With no table, or a full one, the function stays on the screen but is not stored, and the
    // result is still 0.
    if (table == nullptr || count >= kGraphTableEntries)
        return 0;
    if (GraphCmdAdd(text, kDrawnType, kPastedColour) != 0)
        return kScreenNothing;
    GraphCmdReplaceLast(text);
    GraphFunctionEntry e = one[0];
    e.type = kDrawnType;
    e.number = static_cast<std::uint32_t>(GraphCmdCount());
    // The table entry outlives own, which is freed on return, so its text must come from the
    // stored command and not from the local copy.
    const TokByte* stored = nullptr;
    e.text = GraphCmdGetText(1, &stored) == 0 ? stored : nullptr;
    table[count] = e;
    // Closes the table again behind the new entry. As count is below kGraphTableEntries, this
    // writes at index kGraphTableEntries at most.
    table[count + 1] = GraphFunctionEntry{};
    return 0;
}

// Returns the ending key, or kScreenChanged when the view window or setup was altered, so that the
// caller can redraw.
int ShowLastReadout(GraphContext* ctx)
{
    using namespace graph_kept_screen;
    ShowReadoutValues(ctx);
    for (;;) {
        std::uint8_t bar[kMenuBarAreaBytes];
        // The area under the menu bar is saved before each wait and put back after it, so the bar
        // does not stay in the picture that the key handlers work on.
        SaveMenuBarArea(bar);
        DrawMenuBar();
        std::int32_t key = 0;
        const bool character = GetKey(&key) == 1;
        RestoreMenuBarArea(bar);
        if (character)
            continue;
        switch (key) {
        case KEY_CTRL_EXIT:
        case KEY_CTRL_EXE:
        case KEY_CTRL_AC:
        case KEY_CTRL_UP:
        case KEY_CTRL_LEFT:
        case KEY_CTRL_RIGHT:
        case KEY_CTRL_DOWN:
        case KEY_CTRL_QUIT:
        case KEY_CTRL_GRAPH_TEXT: return key;
        case KEY_CTRL_VWINDOW:
            if (RunViewWindowScreen(GraphArrangement(ctx)) != 0)
                return kScreenChanged;
            break;
        case KEY_CTRL_SETUP:
            if (RunSetupScreen() != 0)
                return kScreenChanged;
            break;
        case KEY_CTRL_PICT_STORE: PictStoreRecall(key, ctx); break;
        case KEY_CTRL_PICT_RECALL:
            // After a recall the graph and the values are painted again; storing a picture goes
            // straight back to waiting.
            PictStoreRecall(key, ctx);
            ShowReadoutValues(ctx);
            break;
        case 0: break;
        default:
            // Keys from KEY_CTRL_RANGE_FIRST up to just below KEY_CTRL_COMMAND_FIRST without a
            // case above are ignored; those outside this span end the readout and go to the
            // caller.
            if (key >= KEY_CTRL_RANGE_FIRST && key < KEY_CTRL_COMMAND_FIRST)
                break;
            return key;
        }
    }
}
