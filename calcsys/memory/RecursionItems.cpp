/*
 * Manages the recursion formulas "AN", "BN" and "CN", the recursion type and the table of computed
 * terms. An index from 1 to 3 is translated to an item name, and the formula functions then work
 * on that graph-function item. Changing a formula's text, selection or colour first drops the
 * table and resets the graph state, except through RecurFuncSelectKeepTable, which leaves the
 * table in place. The type lives in the setup area and can be carried to and from the low bits of
 * the formula items. RecurTableCreate must come before the put functions, which write nothing
 * without a table and return 0 either way.
 */
#include "calcsys/memory/RecursionItems.h"

#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ErrorNumbers.h"

#include <cstring>

namespace recursion_items {
namespace {

constexpr int kKind = MCS_KIND_GRAPH_FUNC;
constexpr int kTypeBits = 0x07;
constexpr std::uint32_t kMatrixHeader = 16;
constexpr std::uint32_t kCell = sizeof(oneside_bcd);

bool Exists(const char* name)
{
    std::uint32_t size = 0;
    // The null test lets callers pass RecurFuncName's result directly, even for an index outside 1
    // to 3.
    return name != nullptr && McsSelectByKind(kKind, name, &size) == MCS_OK;
}

void DropAll()
{
    // Callers run this before the change itself, so the table is gone even when the change then
    // fails.
    GraphResetState();
    RecurTableDelete();
}

// A formula made by this store: type 0x904, selected.
int CreateFormulaHeader(const char* name)
{
    if (FuncItemSetType(kKind, name, kRecurFuncType) != 0)
        return kErrMemory;
    // The result of setting the flag is not passed on; only a failure to set the type makes this
    // function fail.
    FuncItemSetFlags(kKind, name, 1, kFuncSelected);
    return 0;
}

int PutSequence(int bit, int row, const complex_bcd* term, const complex_bcd* sum, int withSums, int mask,
                int columns)
{
    // A sequence whose bit is missing from the mask has no column in the table, so there is
    // nothing to store.
    if ((mask & bit) == 0 || (withSums != 0 && withSums != 1))
        return 0;
    // Counts the sequences in the mask that come before this one, as they fix its column; column 0
    // belongs to n. With mask 0x60 and bit 0x40, before is 1: the term goes to column 2 without
    // sums, or the term to column 3 and the sum to column 4 with them.
    int before = 0;
    for (int b = 0x10; b < bit; b <<= 1)
        if ((mask & b) != 0)
            ++before;
    if (withSums == 0)
        return RecurTablePut(term, row, 1 + before, columns);
    RecurTablePut(term, row, 1 + 2 * before, columns);
    return RecurTablePut(sum, row, 2 + 2 * before, columns);
}

} // namespace
} // namespace recursion_items

const char* RecurFuncName(int i)
{
    switch (i) {
    case 1: return "AN";
    case 2: return "BN";
    case 3: return "CN";
    default: return nullptr;
    }
}

int RecurFuncSetText(int i, const TokByte* text, std::uint32_t room)
{
    const char* name = RecurFuncName(i);
    // Empty text counts as success and returns before anything is dropped, so an existing formula
    // and the table both stay as they are.
    if (text == nullptr || room == 0 || text[0] == 0)
        return 0;
    if (name == nullptr)
        return kErrMemory;
    recursion_items::DropAll();
    // Only a formula that did not exist gets its type and selected flag here. The text is stored
    // first, then the header is set on that item.
    if (!recursion_items::Exists(name)) {
        if (FuncItemSetText(recursion_items::kKind, name, text, 1, room) != 0 || recursion_items::CreateFormulaHeader(name) != 0)
            return kErrMemory;
        return 0;
    }
    return FuncItemSetText(recursion_items::kKind, name, text, 1, room) != 0 ? kErrMemory : 0;
}

int RecurFuncStore(const TokByte* text, int i)
{
    if (RecurFuncSetText(i, text) != 0)
        return kErrMemory;
    const char* name = RecurFuncName(i);
    // Unlike RecurFuncSetText alone, this also selects a formula that already existed. Since empty
    // text counts as success above, it selects the existing formula in that case too.
    if (name != nullptr)
        FuncItemSetFlags(recursion_items::kKind, name, 1, kFuncSelected);
    return 0;
}

int RecurFuncSelect(int i, int on)
{
    recursion_items::DropAll();
    return RecurFuncSelectKeepTable(i, on);
}

int RecurFuncSelectKeepTable(int i, int on)
{
    // Resets the graph state only; the table matrix is not deleted, which is the difference from
    // RecurFuncSelect.
    GraphResetState();
    const char* name = RecurFuncName(i);
    return name == nullptr ? 0 : FuncItemSetFlags(recursion_items::kKind, name, on, kFuncSelected);
}

int RecurFuncSetColor(int i, int colour)
{
    const char* name = RecurFuncName(i);
    if (name == nullptr)
        return kErrMemory;
    recursion_items::DropAll();
    // A colour may be set before any text is stored, so a missing formula first gets its type and
    // selected flag.
    if (!recursion_items::Exists(name) && recursion_items::CreateFormulaHeader(name) != 0)
        return kErrMemory;
    return FuncItemSetColor(recursion_items::kKind, name, colour);
}

int RecurFuncDelete(int i)
{
    const char* name = RecurFuncName(i);
    recursion_items::DropAll();
    return name == nullptr ? MCS_ERR_NOT_FOUND : McsDeleteByKind(recursion_items::kKind, name);
}

const TokByte* RecurFuncGetText(int i)
{
    const char* name = RecurFuncName(i);
    return name == nullptr ? nullptr : FuncItemTextPtr(recursion_items::kKind, name);
}

std::uint32_t RecurFuncGetTextSize(int i)
{
    const char* name = RecurFuncName(i);
    std::uint32_t size = 0;
    // The first 4 bytes of the item are not text. Rejecting smaller sizes keeps the subtraction
    // below from wrapping to a huge unsigned number.
    if (name == nullptr || McsSelectByKind(recursion_items::kKind, name, &size) != MCS_OK || size < 4)
        return 0;
    return size - 4;
}

TokByte* RecurFuncCopyText(int i, TokByte* buffer)
{
    const char* name = RecurFuncName(i);
    if (name == nullptr) {
        // An index without a name yields an empty string, so the caller can read the buffer in
        // either case.
        buffer[0] = 0;
        return buffer;
    }
    return FuncItemCopyText(recursion_items::kKind, name, buffer);
}

int RecurFuncGetColor(int i)
{
    const char* name = RecurFuncName(i);
    return name == nullptr ? 0 : FuncItemGetColor(recursion_items::kKind, name);
}

int RecurFuncIsSelected(int i)
{
    const char* name = RecurFuncName(i);
    return name == nullptr ? 0 : FuncItemTestFlags(recursion_items::kKind, name, kFuncSelected);
}

// ---- type

int RecurSetType(int choice)
{
    const int current = SetupGet(SETUP_RECUR_TYPE);
    // Choices 2 and 3 move between the pairs 1, 2 and 3, 4 while keeping the position within the
    // pair: from type 4, choice 2 gives 2, and from type 1, choice 3 gives 3. Coming from type 0,
    // they give the first of the pair.
    const bool two = current == 2 || current == 4;
    switch (choice) {
    case 1: SetupSet(SETUP_RECUR_TYPE, 0); break;
    case 2: SetupSet(SETUP_RECUR_TYPE, two ? 2 : 1); break;
    case 3: SetupSet(SETUP_RECUR_TYPE, two ? 4 : 3); break;
    default: break;
    }
    // Runs for an unknown choice as well: the type then stays, but the table is still dropped.
    RecurTableDelete();
    return 0;
}

void RecurTypeToItems()
{
    // The code is the setup type plus one, so types 0 to 4 become 1 to 5 and zero bits can mean
    // that no type is recorded. An unexpected setup value is written as 2.
    int code = 2;
    switch (SetupGet(SETUP_RECUR_TYPE)) {
    case 0: code = 1; break;
    case 2: code = 3; break;
    case 3: code = 4; break;
    case 4: code = 5; break;
    default: code = 2; break;
    }
    for (int i = 1; i <= 3; ++i) {
        const char* name = RecurFuncName(i);
        if (!recursion_items::Exists(name))
            continue;
        // The old bits must be cleared first, since setting flags adds to what is there: code 4
        // set over code 3 would read back as 7.
        FuncItemSetFlags(recursion_items::kKind, name, 0, recursion_items::kTypeBits);
        FuncItemSetFlags(recursion_items::kKind, name, 1, code);
    }
}

void RecurTypeFromItems()
{
    // Going from 3 down to 1 lets the lowest-numbered formula with a valid code decide, because
    // its SetupSet comes last.
    for (int i = 3; i >= 1; --i) {
        const char* name = RecurFuncName(i);
        std::uint8_t* data = nullptr;
        std::uint32_t size = 0;
        if (McsPointerByKind(recursion_items::kKind, name, &size, &data) != MCS_OK || size < 4)
            continue;
        const int code = data[2] & recursion_items::kTypeBits;
        // Codes 0, 6 and 7 match no type and leave the setup value unchanged; the bits are cleared
        // below in any case.
        if (code >= 1 && code <= 5)
            SetupSet(SETUP_RECUR_TYPE, code - 1);
        FuncItemSetFlags(recursion_items::kKind, name, 0, recursion_items::kTypeBits);
    }
}

// ---- table

int RecurTableCreate(int rows, int columns)
{
    if (MatCreateReplace(kRecurTableMatrix, rows, columns) != 0)
        return kErrMemory;
    // Done only after the matrix has been created; on failure the graph state is not touched here.
    GraphResetInTableModes();
    return 0;
}

void RecurTableDelete()
{
    MatDelete(kRecurTableMatrix);
    GraphResetState();
}

int RecurTablePut(const complex_bcd* value, int row, int column, int columns)
{
    char name[12];
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    // A missing table or a bad position is silently ignored, so the result does not tell the
    // caller whether the cell was stored.
    if (row < 0 || column < 0 || columns <= 0 ||
        McsPointerByKind(MCS_KIND_MATRIX, MatItemName(kRecurTableMatrix, name), &size, &data) != MCS_OK)
        return 0;
    // Cells lie row by row after a 16-byte header, 12 bytes each. Row 2, column 1 of a 4-column
    // table is cell 9, at offset 16 + 12 * 9 = 124. The 64-bit arithmetic keeps a large row from
    // wrapping to an offset inside the item.
    const std::uint64_t at =
        recursion_items::kMatrixHeader + recursion_items::kCell * (static_cast<std::uint64_t>(row) * static_cast<std::uint64_t>(columns) + column);
    // A cell outside the table is not written.
    if (at + recursion_items::kCell > size)
        return 0;
    // Only the real part is kept, as a table cell holds a single oneside_bcd.
    std::memcpy(data + at, &value->re, recursion_items::kCell);
    return 0;
}

int RecurTablePutN(int row, const complex_bcd* n, int columns) { return RecurTablePut(n, row, 0, columns); }

int RecurTablePutRow(int row, const complex_bcd* cells, int count, int columns)
{
    char name[12];
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    if (row < 0 || count <= 0 || columns <= 0 ||
        McsPointerByKind(MCS_KIND_MATRIX, MatItemName(kRecurTableMatrix, name), &size, &data) != MCS_OK)
        return 0;
    // Cells beyond the given column count are ignored; writing them would run into the next row.
    for (int column = 0; column < count && column < columns; ++column) {
        const std::uint64_t at = recursion_items::kMatrixHeader +
                                 recursion_items::kCell * (static_cast<std::uint64_t>(row) *
                                                               static_cast<std::uint64_t>(columns) +
                                                           static_cast<std::uint64_t>(column));
        // The check is made for each cell, so those written before the table's end is reached
        // remain stored.
        if (at + recursion_items::kCell > size)
            return 0;
        std::memcpy(data + at, &cells[column].re, recursion_items::kCell);
    }
    return 0;
}

int RecurTablePutOne(int row, const complex_bcd* term, const complex_bcd* sum, int withSums, int mask, int columns)
{
    return recursion_items::PutSequence(0x10, row, term, sum, withSums, mask, columns);
}

int RecurTablePutTwo(int row, const complex_bcd* term, const complex_bcd* sum, int withSums, int mask, int columns)
{
    return recursion_items::PutSequence(0x20, row, term, sum, withSums, mask, columns);
}

int RecurTablePutThree(int row, const complex_bcd* term, const complex_bcd* sum, int withSums, int mask,
                       int columns)
{
    return recursion_items::PutSequence(0x40, row, term, sum, withSums, mask, columns);
}
