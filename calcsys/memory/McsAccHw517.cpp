// The main-memory image access class: the image, items, setup, letter
// variables, values and names.
#include "calcsys/memory/McsAccHw517.h"

#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/FunctionMemory.h"
#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/McsArena.h"
#include "calcsys/memory/McsByteOrder.h"
#include "calcsys/memory/McsDisplayNames.h"
#include "calcsys/memory/RangeItems.h"
#include "calcsys/memory/RecursionItems.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/SheetStore.h"
#include "calcsys/memory/TokenString.h"
#include "calcsys/memory/ViewWindowItems.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// One row of the setup item table. The name is matched exactly, letter case and spaces included,
// and the number is what SetupGet and SetupSet take, so it is not the row's position.
struct SetupItemRow {
    const char* name;
    int number;
};

// Rows are in listing order, not number order: "Recur Type" (48) closes the table after "Frac
// Result" (87). SetupItemByNumber counts by row, so moving a row changes what its callers see at
// that position.
const SetupItemRow kSetupItemTable[] = {
    {"Angle", 19},        {"Mode", 23},         {"Func Type", 24},    {"Draw Type", 25},
    {"Derivative", 26},   {"Coord", 27},        {"Grid", 28},         {"Axes", 29},
    {"Label", 30},        {"Stat Wind", 32},    {"Graph Func", 33},   {"Dual Screen", 34},
    {"Simul Graph", 35},  {"Dynamic Type", 36}, {"SigmaDisplay", 37}, {"Slope", 38},
    {"Payment", 39},      {"Date Mode", 40},    {"Answer Type", 41},  {"Complex Mode", 42},
    {"Display", 43},      {"Background", 44},   {"Resid List", 45},   {"List File", 46},
    {"Variable", 47},     {"Recur Dual", 49},   {"Auto Calc", 78},    {"Show Sell", 79},
    {"Move", 80},         {"Sub Name", 81},     {"Input Mode", 83},   {"Locus", 84},
    {"Y=Draw Speed", 85}, {"Sketch Line", 86},  {"Frac Result", 87},  {"Recur Type", 48},
};
constexpr int kSetupItems = static_cast<int>(sizeof kSetupItemTable / sizeof kSetupItemTable[0]);
static_assert(kSetupItems == 36, "36 setup items");

bool Empty(const char* s)
{
    return s == nullptr || s[0] == '\0';
}

// Whether main memory can hold the name as it is: one to eight bytes (an item entry's and a folder
// entry's name field). A longer name would be cut where the entry is made and lost to the export.
bool FitsNameField(const char* s)
{
    // The length may equal the field size, since an entry's name needs no terminator: "POLYCOEF"
    // with its eight letters just fits, and a ninth would be refused.
    return !Empty(s) && std::strlen(s) <= sizeof(McsItemEntry::name);
}

// Whether the name stands for the letter variables as main memory keeps them: empty for all of
// them, or one letter variable's one-byte code. Any other name would be stored under its first byte
// or not at all.
bool IsLetterName(const char* s)
{
    // The cast to an unsigned byte matters for codes above 0x7F: theta's 0xCE would turn negative
    // where char is signed and then miss its letter.
    return Empty(s) || (s[1] == '\0' && AlphaIndex(static_cast<std::uint8_t>(s[0])) < kAlphaCount);
}

// Whether an item of `kind` under these names can be put into main memory as named.
bool HoldableNames(int kind, const char* folder, const char* item)
{
    if (kind == kMcsAccLetters)
        return IsLetterName(item);
    return FitsNameField(item) && (kind != kMcsAccByName || FitsNameField(folder));
}

// Decimal number at the start of s (0 when none).
int LeadingNumber(const char* s)
{
    int n = 0;
    // The bound is tested before each step, so n is at most 99,999,999 when multiplied and the
    // result at most 999,999,999, which fits an int. Digits after that are left out: "1234567890"
    // gives 123456789.
    while (*s >= '0' && *s <= '9' && n < 100000000)
        n = n * 10 + (*s++ - '0');
    return n;
}

} // namespace

// ---- the image ----

alignas(16) std::uint8_t CMcsAccHw517::imageBuffer[kMcsImageSize];

// Being static, this touches no instance's flags; MakeMcs sets those itself. The base has to be
// set first, because McsInitialize lays out the arena in the buffer it points to.
void CMcsAccHw517::McsInit()
{
    McsSetImageBase(imageBuffer);
    McsInitialize();
    SetupInitAll();
    AlphaClearAll();
}

// A new instance starts with its flags at zero and leaves the shared image alone, so making one
// does not disturb data that another instance has put there.
CMcsAccHw517::CMcsAccHw517() = default;

CMcsAccHw517::~CMcsAccHw517()
{
    Finalize();
}

// Nothing is released here: the image buffer is static and outlives each instance, so main memory
// keeps its contents when an object goes away.
void CMcsAccHw517::Finalize() {}

// The flag is sticky. A non-zero flag is taken only while modified_ is 0, and a later DownMcs(0)
// cannot clear it. That is why operations may nest, as McsUpdate does with McsDelete and McsPut,
// without losing the mark.
void CMcsAccHw517::DownMcs(int flag)
{
    if (modified_ == 0)
        modified_ = static_cast<std::uint32_t>(flag);
}

// The change flags are reset by plain assignment, since DownMcs can only raise modified_. The new
// empty image counts as modified, while the letters and the setup count as unchanged.
void CMcsAccHw517::MakeMcs()
{
    alphaChanged_ = 0;
    setupChanged_ = 0;
    McsInit();
    modified_ = 1;
}

int CMcsAccHw517::Initialize()
{
    UpMcs();
    MakeMcs();
    DownMcs(1);
    return 1;
}

// Only the letters and the setup are reset; the items in the arena are not deleted here and stay
// in the image that is exported.
int CMcsAccHw517::NewMcsFile(const char* path)
{
    UpMcs();
    InitAlphaAll();
    InitSetupAll();
    // The 1 asks for a file only when the image is modified. The two calls above have just marked
    // it so, which means the condition holds even on an instance that had changed nothing before.
    const int result = McsExport(path, 1);
    DownMcs(1);
    return result;
}

void CMcsAccHw517::McsImageUpLoadAfter()
{
    RecurTypeFromItems();
}

void CMcsAccHw517::McsImageImportAfter()
{
    RecurTypeToItems();
}

// ---- items ----

int CMcsAccHw517::McsPut(int kind, const char* folder, const char* item, std::uint32_t size, const void* data)
{
    if (!HoldableNames(kind, folder, item))
        return MCS_ERR_NULL_NAME;
    UpMcs();
    int result;
    if (kind == kMcsAccByName) {
        // The folder is asked for before the item that goes into it. Its result is not looked at;
        // the caller gets the result of creating the item.
        McsCreateDirApi(folder);
        result = McsCreateByName(folder, item, size, data);
    } else if (kind == kMcsAccLetters) {
        // A letter variable takes one whole value: shorter data is refused as a wrong size.
        if (!Empty(item) && (data == nullptr || size < sizeof(complex_bcd))) {
            // Nothing has been stored at this point, so the flag is 0 and an image that was
            // unmodified stays so.
            DownMcs(0);
            return MCS_ERR_SIZE;
        }
        // With a name, one letter is stored. Without one, data is copied over the letter block
        // from its start, cut to the block's size; when data is shorter, the letters behind it
        // keep their old bytes.
        if (!Empty(item))
            McsStoreAlpha(static_cast<std::uint8_t>(item[0]), data);
        else if (data != nullptr)
            std::memcpy(AlphaMemory, data, std::min<std::uint32_t>(size, sizeof AlphaMemory));
        // Letters from another program may hold any bytes: one that holds no value is kept as
        // Math ERROR, as list and sheet cells are.
        StoredValuesMend(AlphaMemory, kAlphaCount);
        alphaChanged_ = 1;
        result = 0;
    } else {
        result = McsCreateByKind(kind, item, size, data);
    }
    DownMcs(1);
    return result;
}

// Letters have fixed places and cannot be removed, so deleting one stores a zero value in it, and
// an empty name clears the whole set. Names are not checked here; McsUpdate does that before it
// calls.
int CMcsAccHw517::McsDelete(int kind, const char* folder, const char* item)
{
    UpMcs();
    int result = 0;
    if (kind == kMcsAccByName) {
        result = McsDeleteByName(folder, item);
    } else if (kind != kMcsAccLetters) {
        result = McsDeleteByKind(kind, item);
    } else if (!Empty(item)) {
        const complex_bcd zero{};
        result = McsStoreAlpha(static_cast<std::uint8_t>(item[0]), &zero);
    } else {
        AlphaClearAll();
    }
    DownMcs(1);
    return result;
}

// Replaces an item by deleting it and putting it anew. For letters with an empty name the deletion
// clears the whole block first, so short data leaves the remaining letters cleared, where McsPut
// alone would keep their old values.
int CMcsAccHw517::McsUpdate(int kind, const char* folder, const char* item, std::uint32_t size, const void* data)
{
    // A name main memory cannot hold is refused before the item it might stand for is deleted.
    if (!HoldableNames(kind, folder, item))
        return MCS_ERR_NULL_NAME;
    UpMcs();
    int result = McsDelete(kind, folder, item);
    // An item that did not exist is no obstacle, so the update also creates. Another deletion code
    // of 16 or more is returned as it is, and nothing is put.
    if (result < 16 || result == MCS_ERR_NOT_FOUND)
        result = McsPut(kind, folder, item, size, data);
    DownMcs(1);
    return result;
}

// Gives access to the data in place rather than a copy: for the letters with an empty name, *data
// is AlphaMemory itself. Writing through the pointer changes main memory without marking this
// object modified.
int CMcsAccHw517::McsPointer(int kind, const char* folder, const char* item, std::uint32_t* size,
                             std::uint8_t** data)
{
    UpMcs();
    int result;
    if (kind == kMcsAccByName) {
        result = McsPointerByName(folder, item, size, data);
    } else if (kind == kMcsAccLetters && !Empty(item)) {
        // A single letter is looked up by its one-byte code, taken as unsigned so that codes above
        // 0x7F keep their value.
        result = McsPointerAlpha(static_cast<std::uint8_t>(item[0]), size, data);
    } else if (kind == kMcsAccLetters) {
        if (size != nullptr)
            *size = sizeof AlphaMemory;
        if (data != nullptr)
            *data = reinterpret_cast<std::uint8_t*>(AlphaMemory);
        result = 0;
    } else {
        result = McsPointerByKind(kind, item, size, data);
    }
    DownMcs(0);
    return result;
}

// The layout is found from folder, item and kind, and the bytes are then swapped in place. Being
// static, it works on the caller's buffer and needs neither the image nor an instance.
int CMcsAccHw517::McsEndian(int direction, int kind, const char* folder, const char* item, void* data,
                            std::uint32_t size)
{
    if (Empty(folder)) {
        // Without a folder only the letters can be placed, because their folder is fixed. Another
        // kind returns 0 and its data is untouched.
        if (kind != kMcsAccLetters)
            return 0;
        folder = "$GLOBAL";
    }
    std::uint16_t swapClass = McsItemSwapClass(folder, item == nullptr ? "" : item, McsKindToType(kind));
    // Letter data is converted here as one value, so the class for the whole block is replaced
    // before the swap.
    if (swapClass == kMcsSwapAlphaBlock)
        swapClass = kMcsSwapOneValue;
    // Data without a byte order counts as converted. The 1 tells the caller that the bytes can be
    // used as they are.
    if (swapClass == kMcsSwapNothing)
        return 1;
    // Data that does not fit its layout stays as it is: the caller must not
    // take it for converted.
    if (McsSwapItemData(data, size, swapClass, direction == 1 ? MCS_SWAP_TO_CALC : MCS_SWAP_TO_PC) != MCS_SWAP_OK)
        return 0;
    return 1;
}

// ---- setup and letter variables ----

int CMcsAccHw517::SetupItemCount()
{
    return kSetupItems;
}

// i is a row from 0 to 35, not a setup number: row 0 gives "Angle" and 19, row 35 "Recur Type" and
// 48. The name points into the static table and must not be freed. Either output may be null.
int CMcsAccHw517::SetupItemByNumber(int i, const char** name, int* number)
{
    if (i < 0 || i >= kSetupItems)
        return 0;
    if (name != nullptr)
        *name = kSetupItemTable[i].name;
    if (number != nullptr)
        *number = kSetupItemTable[i].number;
    return 1;
}

// Here 0 means found and 12 not found, the reverse of SetupItemByNumber's sense. *number is
// written only on a match, so callers preset it. A null name matches no row.
int CMcsAccHw517::SetupIndexByName(const char* name, int* number)
{
    for (const SetupItemRow& row : kSetupItemTable) {
        if (name != nullptr && std::strcmp(row.name, name) == 0) {
            if (number != nullptr)
                *number = row.number;
            return 0;
        }
    }
    return 12;
}

int CMcsAccHw517::GetSetup(const char* name)
{
    UpMcs();
    int number = 0;
    // An unknown name reads as 0, which looks the same as a stored 0. SetupIndexByName tells the
    // two apart.
    const int value = SetupIndexByName(name, &number) == 0 ? SetupGet(number) : 0;
    DownMcs(0);
    return value;
}

// index is the setup number from the table's second column, such as 19 for "Angle", and goes to
// SetupGet unchanged.
int CMcsAccHw517::GetSetup(int index)
{
    UpMcs();
    const int value = SetupGet(index);
    DownMcs(0);
    return value;
}

void CMcsAccHw517::SetSetup(const char* name, int value)
{
    UpMcs();
    int number = 0;
    if (SetupIndexByName(name, &number) == 0)
        SetupSet(number, value);
    setupChanged_ = 1;
    DownMcs(1);
}

void CMcsAccHw517::SetSetup(int index, int value)
{
    UpMcs();
    SetupSet(index, value);
    setupChanged_ = 1;
    DownMcs(1);
}

void CMcsAccHw517::SetSetupAll(const std::uint8_t* bytes, int n)
{
    UpMcs();
    // Copies from the start of the area and at most kSetupSize bytes, so a longer source cannot
    // run past it. With a shorter one the setup bytes behind it stay as they were.
    if (bytes != nullptr && n > 0)
        std::memcpy(SetupArea, bytes, std::min(n, kSetupSize));
    setupChanged_ = 1;
    DownMcs(1);
}

void CMcsAccHw517::InitSetupAll()
{
    UpMcs();
    SetupInitAll();
    setupChanged_ = 1;
    DownMcs(1);
}

const char* CMcsAccHw517::GetSetupName()
{
    return "SETUP";
}

int CMcsAccHw517::GetAlpha(int index, complex_bcd* value)
{
    UpMcs();
    AlphaGet(static_cast<unsigned>(index), value);
    DownMcs(0);
    return 0;
}

int CMcsAccHw517::SetAlpha(int index, const complex_bcd* value)
{
    // The letter takes the value it is given, an error value too (a converted letter may hold
    // one): the calculator's own store skips error values, which here would leave the letter's old
    // value standing for the one given. Bytes that hold no value come in as Math ERROR.
    complex_bcd held = *value;
    // The mending works in place, so it is done on a local copy and the caller's value stays
    // untouched. value itself must not be null, as it is copied without a test.
    StoredValuesMend(&held, 1);
    UpMcs();
    const int result = McsStoreAlpha(static_cast<unsigned>(index), &held);
    if (result == 0)
        alphaChanged_ = 1;
    DownMcs(1);
    return result;
}

void CMcsAccHw517::InitAlphaAll()
{
    UpMcs();
    AlphaClearAll();
    alphaChanged_ = 1;
    DownMcs(1);
}

// Turns a position from 0 to 28 into the letter's one-byte code: 0 gives 'A', 2 gives 'C', 25
// gives 'Z'. The last three have codes outside the alphabet, and 0 marks a position that has no
// letter.
unsigned CMcsAccHw517::GetAlphaNo(int n)
{
    if (n >= 0 && n <= 25)
        return 'A' + static_cast<unsigned>(n);
    switch (n) {
    case 26: return 0xCD; // r
    case 27: return 0xCE; // theta
    case 28: return 0xC0; // Ans
    default: return 0;
    }
}

// ---- values ----

int CMcsAccHw517::GetMatrix(const char* name, int row, int column, complex_bcd* cell)
{
    UpMcs();
    const int result = MatGetElement(GetMatrixNo(name), row, column, cell);
    DownMcs(0);
    return result;
}

int CMcsAccHw517::GetMatSize(const char* name, int* rows, int* columns)
{
    UpMcs();
    const int result = MatGetSize(GetMatrixNo(name), rows, columns);
    DownMcs(0);
    return result;
}

int CMcsAccHw517::CreateMatrix(const char* name, int rows, int columns)
{
    UpMcs();
    const int result = MatCreate(GetMatrixNo(name), rows, columns);
    DownMcs(1);
    return result;
}

int CMcsAccHw517::SetMatrix(const char* name, int row, int column, const complex_bcd* cell)
{
    UpMcs();
    const int result = MatSetElement(GetMatrixNo(name), row, column, cell);
    DownMcs(1);
    return result;
}

// The name carries two numbers, file and list: for "2LIST15" the call goes to file 2, list 15. The
// other list methods split the name in the same way.
int CMcsAccHw517::GetList(const char* name, int index, complex_bcd* cell)
{
    UpMcs();
    const int result = ListGetElement(GetFileNo(name), GetListNo(name), index, cell);
    DownMcs(0);
    return result;
}

int CMcsAccHw517::GetListSize(const char* name)
{
    UpMcs();
    const int result = ListGetSize(GetFileNo(name), GetListNo(name));
    DownMcs(0);
    return result;
}

int CMcsAccHw517::CreateList(const char* name, int count)
{
    UpMcs();
    const int result = ListCreate(GetFileNo(name), GetListNo(name), count);
    DownMcs(1);
    return result;
}

int CMcsAccHw517::SetList(const char* name, int index, const complex_bcd* cell)
{
    UpMcs();
    const int result = ListSetElement(GetFileNo(name), GetListNo(name), index, cell);
    DownMcs(1);
    return result;
}

int CMcsAccHw517::GetViewWindow(const char* name, ViewWindow* values)
{
    UpMcs();
    const int n = GetViewWinNo(name);
    // -1 and -2 are GetViewWinNo's marks for the two windows that have their own getters; other
    // numbers select a stored V-Window, as in "VMEM3" for number 3. SetViewWindow must keep the
    // same mapping.
    const int result = n == -1 ? VWinGet(values) : n == -2 ? VWinRGet(values) : VMemRecall(n, values);
    DownMcs(0);
    return result;
}

int CMcsAccHw517::SetViewWindow(const char* name, const ViewWindow* values)
{
    UpMcs();
    const int n = GetViewWinNo(name);
    const int result = n == -1 ? VWinSet(values) : n == -2 ? VWinRSet(values) : VMemStore(n, values);
    DownMcs(1);
    return result;
}

int CMcsAccHw517::GetGraphFactor(int i, oneside_bcd* value)
{
    UpMcs();
    FactorGet(i, value);
    DownMcs(0);
    return 0;
}

int CMcsAccHw517::SetGraphFactor(int i, const oneside_bcd* value)
{
    UpMcs();
    const int result = FactorSet(i, value);
    DownMcs(1);
    return result;
}

const char* CMcsAccHw517::GetFMem(int n, int* length)
{
    UpMcs();
    if (length != nullptr)
        *length = FMemGetLength(n);
    const char* text = reinterpret_cast<const char*>(FMemGetText(n));
    DownMcs(0);
    return text;
}

int CMcsAccHw517::SetFMem(int n, const char* text)
{
    UpMcs();
    const int result = FMemStore(n, reinterpret_cast<const TokByte*>(text));
    DownMcs(1);
    return result;
}

int CMcsAccHw517::GetTableRange(range* out)
{
    UpMcs();
    const int result = TableRangeGet(out);
    DownMcs(0);
    return result;
}

int CMcsAccHw517::SetTableRange(const range* in)
{
    UpMcs();
    const int result = TableRangeSet(in);
    DownMcs(1);
    return result;
}

int CMcsAccHw517::GetRecursionRange(int i, oneside_bcd* value)
{
    UpMcs();
    const int result = RecRgGetField(i, value);
    DownMcs(0);
    return result;
}

int CMcsAccHw517::SetRecursionRange(int i, const oneside_bcd* value)
{
    UpMcs();
    const int result = RecRgSetField(i, value);
    DownMcs(1);
    return result;
}

int CMcsAccHw517::GetGraphFunctionType(int n)
{
    UpMcs();
    // The cast keeps the low 16 bits, so the type comes back as 0 to 65535; a -1 from
    // GraphFuncGetType would arrive as 65535.
    const int result = static_cast<std::uint16_t>(GraphFuncGetType(n));
    DownMcs(0);
    return result;
}

const char* CMcsAccHw517::GetGraphFunctionPoint(int n, std::uint32_t* length)
{
    UpMcs();
    if (length != nullptr)
        *length = GraphFuncGetTextSize(n);
    const char* text = reinterpret_cast<const char*>(GraphFuncGetText(n));
    DownMcs(0);
    return text;
}

int CMcsAccHw517::SetGraphFunctionPoint(int n, const char* text, int colour, int type, int mask, int set,
                                        std::uint32_t length)
{
    UpMcs();
    // Text, colour, type and flags are set in turn, and the first non-zero result ends the chain.
    // Steps already done are not undone, so after a failure the function may hold the new text
    // with its old colour.
    int result = GraphFuncSetText(n, reinterpret_cast<const TokByte*>(text), length);
    if (result == 0)
        result = GraphFuncSetColor(n, colour);
    if (result == 0)
        result = GraphFuncSetType(n, type);
    // GraphFuncSetFlags takes set before mask, while this method's own parameters have mask first.
    if (result == 0)
        result = GraphFuncSetFlags(n, set, mask);
    DownMcs(1);
    return result;
}

int CMcsAccHw517::GetGraphFunctionColor(int n)
{
    UpMcs();
    const int result = GraphFuncGetColor(n);
    DownMcs(1);
    return result;
}

int CMcsAccHw517::GetGraphFunctionSel(int n, int mask)
{
    UpMcs();
    const int result = GraphFuncIsSelected(n, mask);
    DownMcs(1);
    return result;
}

const char* CMcsAccHw517::GetRecursionFunction(int i, std::uint32_t* length)
{
    UpMcs();
    if (length != nullptr)
        *length = RecurFuncGetTextSize(i);
    const char* text = reinterpret_cast<const char*>(RecurFuncGetText(i));
    DownMcs(0);
    return text;
}

int CMcsAccHw517::SetRecursionFunction(int i, const char* text, int colour, int select, std::uint32_t length)
{
    UpMcs();
    // Works like SetGraphFunctionPoint: a failed step skips the later ones and its code is
    // returned, but earlier steps stay in force.
    int result = RecurFuncSetText(i, reinterpret_cast<const TokByte*>(text), length);
    if (result == 0)
        result = RecurFuncSetColor(i, colour);
    if (result == 0)
        result = RecurFuncSelect(i, select);
    DownMcs(1);
    return result;
}

int CMcsAccHw517::GetRecursionFunctionColor(int i)
{
    UpMcs();
    const int result = RecurFuncGetColor(i);
    DownMcs(1);
    return result;
}

int CMcsAccHw517::GetRecursionFunctionSel(int i)
{
    UpMcs();
    const int result = RecurFuncIsSelected(i);
    DownMcs(1);
    return result;
}

int CMcsAccHw517::SetEquSolv(const char* text)
{
    UpMcs();
    // The size comes from strlen, so the terminator is not stored with the item and text must be a
    // terminated, non-null string. McsUpdate replaces an earlier EQU_SOLV instead of adding to it.
    const int result = McsUpdate(MCS_KIND_FMEM, "main", "EQU_SOLV",
                                 static_cast<std::uint32_t>(std::strlen(text)), text);
    DownMcs(1);
    return result;
}

int CMcsAccHw517::GetEqslvlmt(oneside_bcd* lower, oneside_bcd* upper)
{
    UpMcs();
    const int result = EqSolveLimitGet(lower, upper);
    DownMcs(0);
    return result;
}

// The lower bound goes first and the upper only if that succeeded. When the upper is refused, the
// new lower bound remains in place.
int CMcsAccHw517::SetEqslvlmt(const oneside_bcd* lower, const oneside_bcd* upper)
{
    UpMcs();
    int result = 0;
    if (lower != nullptr)
        result = EqSolveLimitSet(0, lower);
    if (result == 0 && upper != nullptr)
        result = EqSolveLimitSet(1, upper);
    DownMcs(1);
    return result;
}

int CMcsAccHw517::GetSpreadSheet(const char* name, int row, int column, complex_bcd* cell)
{
    UpMcs();
    char buffer[16] = {};
    // The name is handed over in a zero-filled local buffer, cut to 15 characters and its
    // terminator; a null name becomes an empty one. The other sheet methods do the same.
    std::snprintf(buffer, sizeof buffer, "%s", name == nullptr ? "" : name);
    // The sheet functions take column before row, the opposite of this method's parameters.
    const int result = SheetGetValue(buffer, column, row, cell, 0);
    // Only the real part is reported, so the imaginary part is zeroed whatever the call returned,
    // and the caller finds no leftover bytes there.
    if (cell != nullptr)
        std::memset(&cell->im, 0, sizeof cell->im);
    DownMcs(0);
    return result;
}

int CMcsAccHw517::GetSpreadSheetLineSize(const char* name, int column)
{
    // Columns past 26 are answered with -1 before the sheet is asked. Zero and negative columns
    // are passed on.
    if (column > 26)
        return -1;
    UpMcs();
    char buffer[16] = {};
    std::snprintf(buffer, sizeof buffer, "%s", name == nullptr ? "" : name);
    const int result = SheetGetLineSize(buffer, column);
    DownMcs(0);
    return result;
}

int CMcsAccHw517::SetSpreadSheet(const char* name, int row, int column, const complex_bcd* cell)
{
    UpMcs();
    char buffer[16] = {};
    std::snprintf(buffer, sizeof buffer, "%s", name == nullptr ? "" : name);
    complex_bcd value{};
    // Only the real part is taken over; the imaginary part stays zero. A null cell stores the
    // zero-filled value.
    if (cell != nullptr)
        value.re = cell->re;
    const int result = SheetSetValue(buffer, column, row, &value);
    DownMcs(1);
    return result;
}

int CMcsAccHw517::CreateSpreadSheet(const char* name)
{
    UpMcs();
    char buffer[16] = {};
    std::snprintf(buffer, sizeof buffer, "%s", name == nullptr ? "" : name);
    const int result = SheetCreate(buffer);
    DownMcs(1);
    return result;
}

int CMcsAccHw517::GetProgramLen(const char* text)
{
    return TokByteLength(reinterpret_cast<const TokByte*>(text));
}

// ---- names ----

const char* CMcsAccHw517::GetProgramGroupName()
{
    return "PROGRAM";
}

const char* CMcsAccHw517::McsDispGroupName(const char* folder, const char* item)
{
    const char* name = McsGroupNameOf(folder, item);
    return name == nullptr ? "" : name;
}

const char* CMcsAccHw517::McsDispVarName(const char* folder, const char* item)
{
    const char* name = McsDisplayNameOf(folder, item);
    return name == nullptr ? "" : name;
}

int CMcsAccHw517::GetMatrixNo(const char* name)
{
    static const struct {
        const char* name;
        int number;
    } kNamed[] = {{"POLYCOEF", 30}, {"POLYRSLT", 31}, {"SIMLCOEF", 32}, {"SIMLRSLT", 33},
                  {"POLYMULT", 34}, {"GRAPHTBL", 35}, {"RECURTBL", 36}, {"MAT_ANS", 0}};
    if (name == nullptr)
        return 0;
    // The fixed names come before the pattern below because "MAT_ANS" also fits it: its 'A' would
    // make it matrix 1 instead of 0.
    for (const auto& row : kNamed)
        if (std::strcmp(name, row.name) == 0)
            return row.number;
    const char* mat = std::strstr(name, "MAT_");
    // The letter's distance from 0x40 is the matrix number: 'A' (0x41) gives 1 and 'Z' (0x5A)
    // gives 26. Characters after the letter are not examined.
    if (mat != nullptr && mat[4] >= 'A' && mat[4] <= 'Z')
        return mat[4] - 0x40;
    return 0;
}

int CMcsAccHw517::GetFileNo(const char* name)
{
    if (name == nullptr)
        return 0;
    // Nine zeroed bytes for at most eight copied ones: strncpy adds no terminator when the name
    // fills its limit, so the last byte supplies it.
    char front[9] = {};
    std::strncpy(front, name, 8);
    // Cutting at "LIST" leaves the file number in front: "2LIST15" becomes "2" and gives 2, while
    // "LIST5" becomes empty and gives 0.
    if (char* list = std::strstr(front, "LIST"))
        *list = '\0';
    return LeadingNumber(front);
}

int CMcsAccHw517::GetListNo(const char* name)
{
    const char* list = name == nullptr ? nullptr : std::strstr(name, "LIST");
    // Reads the digits right behind "LIST", so "2LIST15" gives 15. A name without "LIST", or with
    // no digit after it, gives 0.
    return list == nullptr ? 0 : LeadingNumber(list + 4);
}

// "VWIN" must match whole, while "VMEM" is a prefix followed by the number: "VMEM3" gives 3 and a
// bare "VMEM" 0. Null and other names fall to -2.
int CMcsAccHw517::GetViewWinNo(const char* name)
{
    if (name == nullptr)
        return -2;
    if (std::strcmp(name, "VWIN") == 0)
        return -1;
    if (std::strncmp(name, "VMEM", 4) != 0)
        return -2;
    return LeadingNumber(name + 4);
}

int CMcsAccHw517::GetListFileType(const char* name)
{
    if (name == nullptr)
        return 3;
    // The longer names are tested before plain "LIST", which is a prefix of both and would
    // otherwise claim them as type 1.
    if (std::strncmp(name, "LISTFILE", 8) == 0)
        return 2;
    if (std::strncmp(name, "LIST ANS", 8) == 0)
        return 0;
    if (std::strncmp(name, "LIST", 4) == 0)
        return 1;
    return 3;
}

const char* CMcsAccHw517::GetAlphaMemoryFolderName()
{
    for (const McsFolderTableRow& row : McsFolderTable)
        if (row.id == 1)
            return row.name;
    // Used when the folder table has no row with id 1; it is the same folder name McsEndian
    // assumes for the letters.
    return "$GLOBAL";
}
