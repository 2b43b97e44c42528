// Settings, function table and planes of the graph screen, and the picture
// memory popup.
#include "calcsys/graph/GraphScreen.h"

#include "calcsys/graph/GraphKeptScreen.h"
#include "calcsys/graph/GraphPrepare.h"
#include "calcsys/memory/GraphTypes.h"
#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/InputLines.h"
#include "calcsys/shell/KeyCodes.h"
#include "calcsys/shell/PopupScreenSave.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/ScreenResults.h"
#include "calcsys/shell/TextGrid.h"

#include <cstdlib>

namespace {

constexpr int kPictPopup = 5;
constexpr int kPictFrame = 4;
constexpr int kMessageStoreIn = 4;
constexpr int kMessageRecallFrom = 5;
constexpr int kMessagePictureMemory = 18;
constexpr int kMessageBlankLine = 19;
constexpr int kPictFirst = 1;
constexpr int kPictLast = 20;
constexpr int kPictDigitsColumn = 17;
constexpr int kPictLine = 5;
constexpr int kHalfRowBytes = 8;

std::uint8_t Bit(int on, std::uint8_t bit)
{
    return on ? bit : 0;
}

// An entry passes when its type has all the bits of want and none of exclude, and when its
// selection flag for mask is set. With ok false no entry passes at all, whatever the other members
// hold.
struct Filter {
    std::uint32_t want;
    std::uint32_t exclude;
    int mask;
    bool ok;
};

// The type filter of the table purposes: Func Type chooses the functions of
// a table, every other purpose takes what its selection flag marks.
Filter FilterOf(const GraphContext* ctx, int purpose)
{
    const int dual = (ctx->mode0 & kMode0Dual) >> kMode0DualShift;
    const bool table = purpose == kPurposeTableY || purpose == kPurposeTablePlot || purpose == kPurposeTable;
    // Purposes outside the table group keep their own selection flag and pass every type. The
    // exception is a graph under arrangement 2, which has to list the same functions as the table
    // beside it and so obeys Func Type too.
    if (!table && !(purpose == kPurposeGraph && dual == 2))
        return {0, 0, purpose, true};
    // The two table-drawn purposes have no selection flag of their own, so all three table
    // purposes test that of kPurposeTable.
    const int mask = table ? kPurposeTable : purpose;
    switch (SetupGet(SETUP_FUNC_TYPE)) {
    case 0: return {kGraphYFamily, kGraphInequality, mask, true};
    case 1: return {kGraphKindPolar, 0, mask, true};
    case 2: return {kGraphKindParam, 0, mask, true};
    default: return {0, 0, mask, false};
    }
}

// Sets the label and the number of values per point from the kind bits. An unknown kind keeps the
// zeros of the freshly cleared entry.
void SetKind(GraphFunctionEntry* e, std::uint32_t type)
{
    switch (type & kGraphKindMask) {
    case kGraphKindY: e->label = kLabelY; e->components = 1; break;
    case kGraphKindX:
    case kGraphKindXParam: e->label = kLabelX; e->components = 1; break;
    case kGraphKindParam: e->label = kLabelParam; e->components = 3; break;
    case kGraphKindPolar: e->label = kLabelR; e->components = 2; break;
    default: break;
    }
}

// Appends the drawn commands from the highest number down to 1 and returns the new count. The
// count grows only after a successful load, so the slot of a failed one is used again by the next
// command or blanked by the caller's end entry.
int AddDrawnCommands(GraphFunctionEntry* table, int count)
{
    for (int k = GraphCmdCount(); k >= 1 && count < kGraphTableEntries; --k) {
        GraphFunctionEntry* e = &table[count];
        if (GraphCmdGetType(k) == 0 || !LoadDrawnCommand(k, e))
            continue;
        ++count;
        e->label = kLabelSketchY;
        e->components = 1;
    }
    return count;
}

// The picture number from the two-digit field: 1 to 20, or 0 when the popup
// is left with EXIT or QUIT. Other results of the field ask again, and so
// does a number outside 1 to 20 after Argument ERROR.
int AskPictureNumber()
{
    for (;;) {
        // The buffer is cleared anew for each try, so no digits of a refused number remain. An
        // empty field would convert to 0 and count as out of range.
        char digits[8] = {};
        const int result = TwoDigitInput(digits, kPictDigitsColumn, kPictLine);
        if (result == kScreenQuit || result == kScreenExit)
            return 0;
        if (result != 0)
            continue;
        const int n = std::atoi(digits);
        if (n >= kPictFirst && n <= kPictLast)
            return n;
        ShowErrorBox(kErrArgument);
    }
}

} // namespace

// Rebuilds only the fields that come from SET UP. The other bits of mode0, among them the
// inequality count used by the shading, and bit 7 of mode1 survive. It must run before
// LoadGraphFunctionTable, which reads the dual-screen field set here.
void LoadGraphSettings(GraphContext* ctx)
{
    std::uint8_t mode0 = ctx->mode0 & static_cast<std::uint8_t>(~(kMode0Angle | kMode0Dual | kMode0GraphFunc));
    mode0 |= static_cast<std::uint8_t>((SetupAngleUnit() & 3) << kMode0AngleShift);
    mode0 |= static_cast<std::uint8_t>((GraphSetupDualScreen() & 3) << kMode0DualShift);
    // This is the bit the shading code tests to keep its runs off the label rows of the screen.
    mode0 |= Bit(GraphSetupGraphFunc(), 0x40);
    ctx->mode0 = mode0;
    std::uint8_t mode1 = ctx->mode1 & 0x80;
    mode1 |= Bit(GraphSetupDrawType(), kMode1Plot) | Bit(GraphSetupDerivative(), kMode1Derivative) |
             Bit(GraphSetupCoord(), kMode1Coord) | Bit(GraphSetupLabel(), kMode1Label) |
             Bit(GraphSetupSimul(), kMode1Simul) | Bit(GraphSetupLocus(), kMode1Locus) |
             Bit(GraphSetupDrawSpeed(), kMode1HighSpeed);
    ctx->mode1 = mode1;
    // The dual-screen setting goes into mode0 only. The arrangement flags start at 0 here,
    // whatever that setting is.
    ctx->arrangement = 0;
    ctx->sketchPen = static_cast<std::uint8_t>(GraphSetupSketchLine());
    ctx->tableTop = ctx->tableLeft = ctx->tableCursorColumn = ctx->tableCursorRow = 1;
}

// Lists the selected functions in ascending number, then the drawn commands, and closes the table
// with a blank entry. The choice of entries depends on the dual-screen field of mode0, so that
// field must be current.
int LoadGraphFunctionTable(GraphContext* ctx, int purpose)
{
    GraphFunctionEntry* table = ctx->table;
    const Filter f = FilterOf(ctx, purpose);
    int count = 0;
    if (f.ok) {
        int rows = 0;
        int columns = 0;
        if (purpose == kPurposeTableY || purpose == kPurposeTablePlot || purpose == kPurposeTable)
            MatGetSize(kGraphTableMatrix, &rows, &columns);
        for (int n = 1; n <= kGraphFuncCount; ++n) {
            if (!GraphFuncIsSelected(n, f.mask))
                continue;
            // Only the low 16 bits count as the type, so a sign-extended result cannot bring in
            // higher bits that the filter would test.
            const std::uint32_t type = static_cast<std::uint16_t>(GraphFuncGetType(n));
            // Every wanted bit must be present, not just one of them, and a single excluded bit
            // drops the function. Under Func Type 0 a Y function that is an inequality is
            // therefore left out.
            if ((type & f.want) != f.want || (type & f.exclude) != 0 || !IsStoredTextType(type))
                continue;
            GraphFunctionEntry* e = &table[count++];
            *e = GraphFunctionEntry{};
            e->type = type;
            if (purpose == kPurposeTableY || purpose == kPurposeTablePlot) {
                // Table-drawn entries take their points from the table matrix and not from a
                // formula, so they get its row count in place of a text. Their type becomes the
                // filter's family bits plus the table mark, which loses the function's own type.
                e->type = f.want | kGraphTableMark;
                e->count = purpose == kPurposeTableY ? 0 : 1;
                e->rows = static_cast<std::uint32_t>(rows);
            } else {
                e->text = GraphFuncGetText(n);
            }
            e->number = static_cast<std::uint32_t>(n);
            e->style = static_cast<std::uint8_t>(purpose == kPurposeDynamic ? kPenDynamic : GraphFuncGetColor(n));
            // The stored type is passed here because e->type may already have been replaced by the
            // table mark above.
            SetKind(e, type);
        }
        const int dual = (ctx->mode0 & kMode0Dual) >> kMode0DualShift;
        // Drawn commands join only a single-screen graph in the @GRAPH folder. On a dual screen,
        // or when another application draws, they are left out.
        if (IsCurrentFolder("@GRAPH") && dual == 0)
            count = AddDrawnCommands(table, count);
    }
    // The blank entry after the last one is written even when the filter refused everything, so no
    // entry of an earlier load stays at the end of the list. The table needs one slot beyond the
    // count for it.
    table[count] = GraphFunctionEntry{};
    return count;
}

void ShowGraphPlanes(const GraphContext* ctx, int mode)
{
    const std::uint8_t* first = ctx->planes;
    const std::uint8_t* second = ctx->planes + kGraphPlaneBytes;
    std::uint8_t image[kGraphPlaneBytes];
    if (!(mode & 0x80)) {
        for (int i = 0; i < kGraphPlaneBytes; ++i)
            image[i] = first[i] | second[i];
    } else {
        // A half is packed to 8 bytes a row before it is shown. With bit 6 set, row 10 starts at
        // plane byte 10 * 16 + 8 = 168 and lands at image byte 80.
        const int from = (mode & 0x40) ? kHalfRowBytes : 0;
        for (int row = 0; row < kVramHeight; ++row)
            for (int b = 0; b < kHalfRowBytes; ++b) {
                const int at = row * kVramRowBytes + from + b;
                image[row * kHalfRowBytes + b] = first[at] | second[at];
            }
    }
    GraphShowPlane(image, mode);
}

void ShowGraphPlanesUpdate(const GraphContext* ctx, int mode)
{
    ShowGraphPlanes(ctx, mode);
    DisplayUpdate();
}

// Works on the planes in memory only. After a recall nothing here redraws the screen, so the
// caller has to show the planes itself.
int PictStoreRecall(int command, GraphContext* ctx)
{
    MenuDropSubmenus();
    if (ctx->arrangement & kArrHalf)
        return kScreenNothing;
    const bool store = command == KEY_CTRL_PICT_STORE;
    PopupOpen(kPictPopup);
    DrawPopupFrame(kPictFrame);
    PrintMessageAt(1, 2, store ? kMessageStoreIn : kMessageRecallFrom);
    PrintMessageAt(1, 3, kMessagePictureMemory);
    PrintMessageAt(1, 4, kMessageBlankLine);
    LocateText(3, kPictLine);
    PrintText("  Pict[1~20]:    ");
    const int n = AskPictureNumber();
    // The popup is closed before the result is acted on, so a memory error box opens over the
    // graph screen and not over the popup.
    PopupClose(kPictPopup);
    if (n == 0)
        return 0;
    if (!store) {
        // The picture is merged by OR, so what is already drawn stays. A number with no picture
        // changes nothing and still returns 0, as leaving the popup does.
        if (const std::uint8_t* picture = PictGetPointer(n))
            for (int i = 0; i < kGraphPlanesBytes; ++i)
                ctx->planes[i] |= picture[i];
        return 0;
    }
    if (PictStore(ctx->planes, n) == 0)
        return 0;
    ShowErrorBox(kErrMemory);
    return kScreenNothing;
}
