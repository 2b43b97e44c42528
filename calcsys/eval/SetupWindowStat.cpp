// ViewWindow, Factor, the statistics calculations, the statistics-graph
// records and D Var. The window commands compute the whole new window before
// they check and write it, so that a failing command leaves VWIN unchanged.
#include "calcsys/eval/SetupCommands.h"

#include "calcsys/eval/Assignment.h"
#include "calcsys/eval/EvalErrors.h"
#include "calcsys/eval/OperandParsing.h"
#include "calcsys/stat/StatCommands.h"
#include "calcsys/graph/ZoomWindow.h"
#include "calcsys/memory/DynaCond.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealCellOps.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/stat/StatGraphSettings.h"
#include "calcsys/stat/StatResultStore.h"

#include <cstring>

namespace setup_window_stat {
namespace {
constexpr int kRealArgument = 3;       // EvalRealExpression: a real number, as a decimal
constexpr int kViewWindowPlaces = 9;
// The divisors that turn a window width into the size of one dot. The second also serves for the
// height in FactorCommand.
constexpr std::int32_t kFullDots = 126;
constexpr std::int32_t kHalfDots = 62;
constexpr std::int32_t kCalcOutputMode = 10;
constexpr unsigned kTokDrawOn = 0xF7CC;
constexpr unsigned kTokDrawOff = 0xF7DC;
constexpr std::uint8_t kTokOne = '1';
constexpr std::uint8_t kTokZero = '0';
// These two pass IsLetterToken, so DynaVarCommand has to exclude them by name.
constexpr unsigned kTokRVariable = 0xCD;
constexpr unsigned kTokThetaVariable = 0xCE;

int Fail(unsigned code, complex_bcd* value)
{
    std::memset(value, 0, sizeof *value);
    MakeErrorResult(code, value);
    return 0;
}

// Lets a storage call end a command: 0 becomes the success answer 1, and any other code is put
// into the value cell as an error.
int Code(int code, complex_bcd* value) { return code == 0 ? 1 : Fail(static_cast<unsigned>(code), value); }

using real_cell::Clean;
oneside_bcd Sub(const oneside_bcd& a, const oneside_bcd& b) { return real_cell::Cleaned(DecSubtract, a, b); }
oneside_bcd Add(const oneside_bcd& a, const oneside_bcd& b) { return real_cell::Cleaned(DecAdd, a, b); }
oneside_bcd Div(const oneside_bcd& a, const oneside_bcd& b) { return real_cell::Cleaned(DecDivide, a, b); }

oneside_bcd Int(std::int32_t n)
{
    oneside_bcd v{};
    LongToValue(n, &v);
    return v;
}

using real_cell::IsZero;

// The X dot and the half-screen X dot of the window's X range.
void SetDots(ViewWindow* w)
{
    // Both dots depend on the X range alone and are stale as soon as xmin or xmax changes, so
    // callers run this before the check and the write. From -6.3 to 6.3 the width is 12.6 and the
    // X dot is 12.6 / 126 = 0.1.
    const oneside_bcd width = Sub(w->xmax, w->xmin);
    w->xdot = Div(width, Int(kFullDots));
    w->halfXdot = Div(width, Int(kHalfDots));
}

// The token after the cell, without reading it.
TokenCell Peek(const TokByte* const* readPos, const TokenCell* cell)
{
    // Cell and position are both copied, so NextToken advances the copies and the caller can still
    // read the same token.
    TokenCell next = *cell;
    const TokByte* p = *readPos;
    NextToken(&next, &p);
    return next;
}

// Turns a type token into a graph type, with 0 for a token that is none. The result is used as an
// index into kGroupOfType, so a new type also needs an entry in that table.
int StatGraphTypeOf(unsigned code)
{
    switch (code) {
    case 0xF750: return kStatGraphScatter;
    case 0xF751: return kStatGraphXyLine;
    case 0xF732: return kStatGraphNPPlot;
    case 0xF752: return kStatGraphHistogram;
    case 0xF753: return kStatGraphMedBox;
    case 0xF923: return kStatGraphMeanBox;
    case 0xF755: return kStatGraphNormalDist;
    case 0xF756: return kStatGraphBroken;
    case 0xF757: return kStatGraphLinear;
    case 0xF758: return kStatGraphMedMed;
    case 0xF759: return kStatGraphQuad;
    case 0xF75A: return kStatGraphCubic;
    case 0xF75B: return kStatGraphQuart;
    case 0xF75C: return kStatGraphLog;
    case 0xF75D: return kStatGraphExp;
    case 0xF75E: return kStatGraphPower;
    case 0xF733: return kStatGraphSinusoidal;
    case 0xF735: return kStatGraphLogistic;
    default: return 0;
    }
}

// The argument group of each graph type: which places follow the x list.
constexpr int kGroupOfType[19] = {0, 1, 1, 3, 2, 2, 2, 2, 2, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5};

// The groups combine the places like this: 1 has y, frequency and mark, 2 has frequency, 3 has
// mark, 4 has y and frequency, 5 has y alone.
bool HasY(int group) { return group == 1 || group == 4 || group == 5; }
bool HasFrequency(int group) { return group == 1 || group == 2 || group == 4; }
bool HasMark(int group) { return group == 1 || group == 3; }

// Dot is 0, so a token that is no mark needs the negative answer.
int MarkOf(unsigned code)
{
    switch (code) {
    case 0xF74D: return 2; // Square
    case 0xF74E: return 1; // Cross
    case 0xF74F: return 0; // Dot
    default: return -1;
    }
}

// One place of the S-Gph command: -1 when it is empty (the cell on the ','
// or statement end that follows), 1 when the cell holds its first token, 0
// at the statement end (no more places). The cell holds the ',' before it.
int NextPlace(const TokByte** readPos, TokenCell* cell)
{
    if (!IsCommaToken(cell)) return 0;
    NextToken(cell, readPos);
    // An empty place leaves its closing comma in the cell, where the next call expects it. With
    // two commas in a row the first call answers -1 and the second call steps past the second
    // comma.
    if (IsCommaToken(cell) || IsStatementEnd(cell)) return -1;
    return 1;
}

int ReadListPlace(const TokByte** readPos, TokenCell* cell, complex_bcd* value, std::uint16_t* list)
{
    int n = 0;
    // Parses into a local first, so the record's list number is replaced only by a number that was
    // read successfully.
    if (!ParseListNumber(readPos, cell, value, &n)) return 0;
    *list = static_cast<std::uint16_t>(n);
    return 1;
}

} // namespace
} // namespace setup_window_stat

int ViewWindowCommand(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState*)
{
    using namespace setup_window_stat;
    ViewWindow w{};
    if (!VWinGetOrInit(value, &w)) return 0;
    oneside_bcd* const fields[kViewWindowPlaces] = {&w.xmin, &w.xmax, &w.xscale, &w.ymin,  &w.ymax,
                                                    &w.yscale, &w.tmin, &w.tmax,  &w.tpitch};
    // Stays false if all places were empty; a command without a single value is then a syntax
    // error and not a rewrite of the same window.
    bool anyValue = false;
    for (int place = 0; place < kViewWindowPlaces; ++place) {
        // EvalRealExpression starts at the read position with the cell still on the command or
        // comma before it, so the next token may only be looked at here. In 1,,3 the 1 goes to
        // xmin, the second place is seen to be empty and keeps xmax, and the 3 goes to xscale.
        const TokenCell next = Peek(readPos, cell);
        if (IsCommaToken(&next)) {
            // An empty place keeps the field; a comma past Tθptch is refused.
            if (place == kViewWindowPlaces - 1) return Fail(kErrSyntax, value);
            NextToken(cell, readPos);
            continue;
        }
        // The statement may end right after a comma; the remaining fields then keep their current
        // values.
        if (IsStatementEnd(&next)) {
            NextToken(cell, readPos);
            break;
        }
        if (!EvalRealExpression(readPos, cell, value, kRealArgument)) return 0;
        *fields[place] = value->re;
        anyValue = true;
        // A token other than a comma ends the list and stays in the cell for the caller to judge.
        if (!IsCommaToken(cell)) break;
        if (place == kViewWindowPlaces - 1) break; // the comma stays for FinishStatement
    }
    if (!anyValue) return Fail(kErrSyntax, value);
    SetDots(&w);
    if (CheckViewWindow(&w) != 0) return Fail(kErrRange, value);
    // A scale is stored without its sign, so -2 becomes 2. Only the local window has been changed
    // so far, and VWinSet below is the first write.
    if (RealIsNegative(&w.xscale)) RealNegate(&w.xscale, &w.xscale);
    if (RealIsNegative(&w.yscale)) RealNegate(&w.yscale, &w.yscale);
    if (!Code(VWinSet(&w), value)) return 0;
    InvalidateGraphScreen(0);
    return 1;
}

// Zooms about the centre of the current window: one factor serves both axes, a second one replaces
// it for Y. Both factors are read and checked before the window is touched.
int FactorCommand(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState*)
{
    using namespace setup_window_stat;
    if (!EvalRealExpression(readPos, cell, value, kRealArgument)) return 0;
    const oneside_bcd xf = value->re;
    if (const int rc = VWinCheckLimit(&xf); rc != 0) return Fail(static_cast<unsigned>(rc), value);
    // The factor is a divisor below, so 0 is a maths error even though it may pass the limit
    // check.
    if (IsZero(xf)) return Fail(kErrMath, value);
    oneside_bcd yf = xf;
    if (IsCommaToken(cell)) {
        if (!EvalRealExpression(readPos, cell, value, kRealArgument)) return 0;
        yf = value->re;
        if (const int rc = VWinCheckLimit(&yf); rc != 0) return Fail(static_cast<unsigned>(rc), value);
        if (IsZero(yf)) return Fail(kErrMath, value);
    }
    ViewWindow w{};
    if (VWinGet(&w) != 0) return Fail(kErrMemory, value);
    const oneside_bcd two = Int(2);
    // Centres and half widths are taken before the fields are overwritten. With X from -6 to 10
    // and factor 2 the centre is 2 and the half width 8 / 2 = 4, giving -2 to 6; a factor below 1
    // widens the window.
    const oneside_bcd cx = Div(Add(w.xmin, w.xmax), two), hx = Div(Div(Sub(w.xmax, w.xmin), two), xf);
    const oneside_bcd cy = Div(Add(w.ymin, w.ymax), two), hy = Div(Div(Sub(w.ymax, w.ymin), two), yf);
    w.xmin = Sub(cx, hx);
    w.xmax = Add(cx, hx);
    w.ymin = Sub(cy, hy);
    w.ymax = Add(cy, hy);
    SetDots(&w);
    // The Y dot is worked out just for this test and is not stored: a height so small that its dot
    // comes out as 0 is refused as a range error.
    if (IsZero(Div(Sub(w.ymax, w.ymin), Int(kHalfDots))) || CheckViewWindow(&w) != 0)
        return Fail(kErrRange, value);
    if (!Code(VWinSet(&w), value)) return 0;
    InvalidateGraphScreen(0);
    return 1;
}

int StatCalcStatement(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState* state)
{
    using namespace setup_window_stat;
    const unsigned code = TokenCellCode(cell);
    int kind = 0;
    switch (code) {
    case 0xF734: kind = kStatSinusoidal; break;
    case 0xF736: kind = kStatLogistic; break;
    case 0xF740: kind = kStatOneVariable; break;
    case 0xF741: kind = kStatTwoVariable; break;
    // The remaining kinds are reached by offset, so 0xF744 gives kStatLinear + 2. This ties the
    // order of the constants to the order of the tokens 0xF742 to 0xF749.
    default: kind = kStatLinear + static_cast<int>(code - 0xF742); break;
    }
    // List number 0 stands for a list that was not given, and the size check below skips it.
    int x = 0, y = 0, frequency = 0;
    NextToken(cell, readPos);
    if (!ParseListNumber(readPos, cell, value, &x)) return 0;
    if (kind != kStatOneVariable) {
        if (!ExpectComma(cell, value, 1)) return 0;
        NextToken(cell, readPos);
        if (!ParseListNumber(readPos, cell, value, &y)) return 0;
    }
    // The sinusoidal and logistic kinds take no frequency, so a further argument there fails the
    // statement-end test.
    if (kind != kStatSinusoidal && kind != kStatLogistic && !IsStatementEnd(cell)) {
        if (!ExpectComma(cell, value, 1)) return 0;
        NextToken(cell, readPos);
        // The digit 1 means that each item counts once and leaves the frequency list at 0. Only
        // that one digit is consumed, so 12 leaves the 2 in the cell and fails the statement-end
        // test.
        if (cell->lead == kTokOne) {
            NextToken(cell, readPos);
        } else if (!ParseListNumber(readPos, cell, value, &frequency)) {
            return 0;
        }
    }
    if (!IsStatementEnd(cell)) return Fail(kErrSyntax, value);
    // The x list sets the length; lists that were given have to match it, or the calculation would
    // pair items that do not exist.
    const int size = ListGetSize(0, x);
    if ((y != 0 && ListGetSize(0, y) != size) || (frequency != 0 && ListGetSize(0, frequency) != size))
        return Fail(kErrDimension, value);
    // Changed only after all arguments have passed, so a refused command leaves the output mode
    // alone.
    state->outputMode = kCalcOutputMode;
    int key = 0;
    return Code(StatCalcCommand(0, kind, x, y, frequency, &key), value);
}

int StatGraphRecordCommand(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState*)
{
    using namespace setup_window_stat;
    // The three record tokens give 1 to 3, so 0xF74B is record 2, and this number is the index
    // used below.
    const int n = static_cast<int>(TokenCellCode(cell) - 0xF74A) + 1;
    StatGraphRecord records[kStatGraphRecords]{};
    // A failed read leads to one attempt to create the settings and read again; the memory error
    // appears only if that fails too.
    if (ReadStatGraphRecords(records) != 0 && (InitStatGraphSettings() != 0 || ReadStatGraphRecords(records) != 0))
        return Fail(kErrMemory, value);
    // All changes go into this copy, so an error in a later place leaves the stored records as
    // they were.
    StatGraphRecord record = records[n];
    // Kept because the type field is overwritten below, while the box choice at the end still
    // needs the old type.
    const int typeBefore = record.graphType;

    NextToken(cell, readPos);
    const unsigned draw = TokenCellCode(cell);
    if (draw != kTokDrawOn && draw != kTokDrawOff) return Fail(kErrSyntax, value);
    record.draw = draw == kTokDrawOn ? 1 : 0;
    NextToken(cell, readPos);

    bool medBoxChoice = false, meanBox = false;
    // With nothing after the draw switch the place is 0, and the command changes that switch
    // alone.
    int place = NextPlace(readPos, cell);
    if (place != 0) {
        // An empty place gives type 0 and is refused: the type cannot be skipped when other places
        // follow.
        const int type = place == 1 ? StatGraphTypeOf(TokenCellCode(cell)) : 0;
        if (type == 0) return Fail(kErrSyntax, value);
        record.graphType = static_cast<std::uint16_t>(type);
        NextToken(cell, readPos);
        const int group = kGroupOfType[type];
        // x list, then the places of the type's group.
        struct Place {
            bool present;
            int what; // 0 x, 1 y, 2 frequency, 3 mark
        } places[] = {{true, 0}, {HasY(group), 1}, {HasFrequency(group), 2}, {HasMark(group), 3}};
        for (const Place& p : places) {
            // A place the group lacks uses up no comma. A place that is present but empty keeps
            // its stored field, and the first missing comma ends the loop.
            if (!p.present) continue;
            place = NextPlace(readPos, cell);
            if (place == 0) break;
            if (place < 0) continue;
            if (p.what == 0 && !ReadListPlace(readPos, cell, value, &record.xList)) return 0;
            if (p.what == 1 && !ReadListPlace(readPos, cell, value, &record.yList)) return 0;
            if (p.what == 2) {
                if (cell->lead == kTokOne) {
                    // As in StatCalcStatement, the digit 1 is recorded as list 0.
                    record.freqList = 0;
                    NextToken(cell, readPos);
                } else if (!ReadListPlace(readPos, cell, value, &record.freqList)) {
                    return 0;
                }
            }
            if (p.what == 3) {
                const int mark = MarkOf(TokenCellCode(cell));
                if (mark < 0) return Fail(kErrSyntax, value);
                record.markType = static_cast<std::uint16_t>(mark);
                NextToken(cell, readPos);
            }
        }
        // One more place: a colour token (accepted, not kept), or the box kind of MedBox.
        place = NextPlace(readPos, cell);
        // After an early end of the loop the cell is on no comma, so NextPlace answers 0 again and
        // this block is skipped.
        if (place == 1) {
            const unsigned extra = TokenCellCode(cell);
            if (extra == 0x7F34 || extra == 0x7F35 || extra == 0x7F36) {
                NextToken(cell, readPos);
            } else if (type == kStatGraphMedBox && (cell->lead == kTokOne || cell->lead == kTokZero)) {
                medBoxChoice = true;
                meanBox = cell->lead == kTokOne;
                NextToken(cell, readPos);
            } else {
                return Fail(kErrSyntax, value);
            }
        }
        if (type == kStatGraphMedBox) {
            // A final 1 asks for the mean box and a final 0 for the median box. Without either, a
            // record that was a mean box remains one, although the token just read was MedBox.
            if (meanBox || (!medBoxChoice && typeBefore == kStatGraphMeanBox))
                record.graphType = kStatGraphMeanBox;
        }
    }
    if (!IsStatementEnd(cell)) return Fail(kErrSyntax, value);
    records[n] = record;
    if (!Code(WriteStatGraphRecords(records), value)) return 0;
    InvalidateGraphScreen(1);
    return 1;
}

int DynaVarCommand(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState*)
{
    using namespace setup_window_stat;
    DynaCond cond{};
    // The whole condition is loaded first, so the write below changes the letter and keeps the
    // other fields.
    if (!LoadDynaCond(value, &cond)) return 0;
    NextToken(cell, readPos);
    if (!IsLetterToken(cell) || cell->lead == kTokRVariable || cell->lead == kTokThetaVariable) return Fail(kErrSyntax, value);
    if (cell->lead == 'T' || cell->lead == 'X' || cell->lead == 'Y') return Fail(kErrSyntax, value);
    // The character before A is the base, so A is stored as 1 and D as 4.
    cond.letter = static_cast<std::uint16_t>(cell->lead - '@');
    if (!Code(DynaWriteCond(&cond), value)) return 0;
    NextToken(cell, readPos);
    return 1;
}
