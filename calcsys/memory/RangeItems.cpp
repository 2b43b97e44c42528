/*
 * Keeps the table range, the two recursion range records and the solver's bounds as items in main
 * memory. The recursion records share one implementation, RangeItem, whose flag picks both the
 * item and its code numbering; RecurRangeGet and RecurRangeSet route a code to one of its two
 * constants by bit 0x100. Reading a recursion field or the bounds creates a missing item from
 * defaults, whereas TableRangeGet hands back the lookup's error. No data pointer is kept between
 * calls, so an item is looked up afresh when it is needed.
 */
#include "calcsys/memory/RangeItems.h"

#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/NumberText.h"

#include <cstring>

namespace {

const char kTableDir[] = "@TABLE";
const char kRange[] = "RANGE";
const char kRecurDir[] = "@RECUR";
const char kRecRg[] = "RECRG";
const char kRecRw[] = "RECRW";
const char kEquaDir[] = "@EQUA";
const char kEqLimit[] = "EQSLVLMT";

oneside_bcd Int(int n)
{
    oneside_bcd cell{};
    // The value is copied out through the returned pointer before the local cell goes out of
    // scope.
    return *IntToValue(static_cast<std::int16_t>(n), &cell);
}

oneside_bcd Text(const char* text)
{
    oneside_bcd cell{};
    return *TextToValue(text, &cell);
}

// One of the two recursion range items.
struct RangeItem {
    bool work;
    int Field(int code) const
    {
        // Turns a code into a zero-based array index: kept code 2 gives 1, and work code 0x113
        // gives 3. A code of the other item falls outside 0 to 13 and gives -1.
        const int first = work ? kRecurWorkFirst : 1;
        const int field = code - first;
        return field >= 0 && field < kRecurRangeFields ? field : -1;
    }
    void Defaults(oneside_bcd* fields) const
    {
        std::memset(fields, 0, kRecurRangeSize);
        for (int i = 0; i < kRecurRangeFields; ++i)
            fields[i] = Int(0);
        // Index 1 is the field that code 2 addresses; only the kept item starts with 5 there.
        if (!work)
            fields[1] = Int(5);
    }
    int Pointer(std::uint32_t* size, std::uint8_t** data) const
    {
        // The work item is addressed by kind and the kept item by folder name. Create and Write
        // make the same choice, so the three must stay in step.
        return work ? McsPointerByKind(MCS_KIND_APLWORK, kRecRw, size, data)
                    : McsPointerByName(kRecurDir, kRecRg, size, data);
    }
    int Create(const oneside_bcd* fields) const
    {
        return work ? McsCreateByKind(MCS_KIND_APLWORK, kRecRw, kRecurRangeSize, fields)
                    : McsCreateByName(kRecurDir, kRecRg, kRecurRangeSize, fields);
    }
    int Write(const oneside_bcd* fields) const
    {
        return work ? McsWriteByKind(MCS_KIND_APLWORK, kRecRw, kRecurRangeSize, fields, 0)
                    : McsWriteByName(kRecurDir, kRecRg, kRecurRangeSize, fields, 0);
    }
    // All 14 fields, the item created from the defaults when missing.
    int Load(oneside_bcd* fields) const
    {
        std::uint8_t* data = nullptr;
        std::uint32_t size = 0;
        if (Pointer(&size, &data) == MCS_OK) {
            // An item that exists but is too short is reported as an error, not replaced by
            // defaults. The check also keeps the copy below from reading past the item's data.
            if (size < kRecurRangeSize)
                return MCS_ERR_READ_RANGE;
            std::memcpy(fields, data, kRecurRangeSize);
            return MCS_OK;
        }
        Defaults(fields);
        return Create(fields);
    }
    int Get(int code, oneside_bcd* out) const
    {
        const int field = Field(code);
        if (field < 0)
            return kRangeBadCode;
        oneside_bcd fields[kRecurRangeFields]{};
        const int rc = Load(fields);
        // The output is written only on success, so the caller's value survives a failed load.
        if (rc == MCS_OK)
            *out = fields[field];
        return rc;
    }
    int Set(int code, const oneside_bcd* in) const
    {
        const int field = Field(code);
        if (field < 0)
            return kRangeBadCode;
        oneside_bcd fields[kRecurRangeFields]{};
        std::uint8_t* data = nullptr;
        std::uint32_t size = 0;
        // A missing item is created with the new value already among the defaults, so no separate
        // write follows.
        if (Pointer(&size, &data) != MCS_OK) {
            Defaults(fields);
            fields[field] = *in;
            return Create(fields);
        }
        if (size < kRecurRangeSize)
            return MCS_ERR_READ_RANGE;
        // The whole record is read, changed in one field and written back, which preserves the
        // other 13 fields.
        std::memcpy(fields, data, kRecurRangeSize);
        fields[field] = *in;
        const int rc = Write(fields);
        // Only results from MCS_ERR_KIND0 upwards count as failures of a write; lower ones are
        // turned into MCS_OK. TableRangeSet and EqSolveLimitSet apply the same threshold.
        return rc >= MCS_ERR_KIND0 ? rc : MCS_OK;
    }
};

constexpr RangeItem kKept{false};
constexpr RangeItem kWorkRange{true};

} // namespace

// ---- table range

int TableRangeGet(range* out)
{
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    const int rc = McsPointerByName(kTableDir, kRange, &size, &data);
    if (rc != MCS_OK)
        return rc;
    // An empty item is tested first because it would also pass the size test below and get the
    // less specific error.
    if (size == 0)
        return MCS_ERR_SEARCH_EMPTY;
    if (size < sizeof(range))
        return MCS_ERR_READ_RANGE;
    std::memcpy(out, data, sizeof(range));
    return MCS_OK;
}

int TableRangeSet(const range* in)
{
    std::uint32_t size = 0;
    int rc = MCS_OK;
    // Selecting the item serves as the existence test that chooses between creating and
    // overwriting.
    if (McsSelectByName(kTableDir, kRange, &size) != MCS_OK) {
        rc = McsCreateByName(kTableDir, kRange, sizeof(range), in);
        if (rc != MCS_OK)
            return rc;
    } else {
        rc = McsWriteByName(kTableDir, kRange, sizeof(range), in, 0);
        if (rc >= MCS_ERR_KIND0)
            return rc;
    }
    // Reached only once the new range is stored; a failed create or write returns earlier and
    // leaves the table alone.
    GraphTableDelete();
    return MCS_OK;
}

int TableRangeSetDefault()
{
    const range r{Int(1), Int(5), Int(1)};
    return TableRangeSet(&r);
}

// ---- recursion ranges

int RecurRangeWorkAllowed(int code)
{
    // These five codes are allowed whatever the recursion type is, so the setup area is not
    // consulted for them.
    if (code >= 0x119 && code <= 0x11D)
        return 1;
    // Each type above 0 uses the fields of the types below it and more.
    const int type = SetupGet(SETUP_RECUR_TYPE);
    // Types 1 and 2 give the same answers, as do types 3 and 4. Under type 2, for example, 0x113
    // is allowed and 0x114 is not, while type 3 allows both.
    const bool oneOrMore = type >= 1 && type <= 4;
    const bool threeOrMore = type == 3 || type == 4;
    if (oneOrMore && (code == 0x110 || code == 0x113 || code == 0x116))
        return 1;
    if (threeOrMore && (code == 0x111 || code == 0x114 || code == 0x117))
        return 1;
    return 0;
}

int RecurRangeGet(int code, oneside_bcd* out)
{
    // The type check comes before the read, so a refused code neither touches the output nor
    // creates the work item.
    if ((code & kRecurWorkBit) != 0) {
        if (RecurRangeWorkAllowed(code) == 0)
            return kRangeRefused;
        return RecRwGetField(code, out) == MCS_OK ? int(MCS_OK) : int(kRangeFailed);
    }
    return RecRgGetField(code, out) == MCS_OK ? int(MCS_OK) : int(kRangeFailed);
}

int RecurRangeSet(int code, const oneside_bcd* in)
{
    // The detailed result, kRangeBadCode included, is reduced to kRangeFailed here; callers that
    // need the cause must use the field functions directly.
    const int rc = (code & kRecurWorkBit) != 0 ? RecRwSetField(code, in) : RecRgSetField(code, in);
    return rc == MCS_OK ? int(MCS_OK) : int(kRangeFailed);
}

int RecRgGetField(int code, oneside_bcd* out) { return kKept.Get(code, out); }
int RecRgSetField(int code, const oneside_bcd* in) { return kKept.Set(code, in); }
int RecRwGetField(int code, oneside_bcd* out) { return kWorkRange.Get(code, out); }
int RecRwSetField(int code, const oneside_bcd* in) { return kWorkRange.Set(code, in); }
void RecRwDelete() { McsDeleteByKind(MCS_KIND_APLWORK, kRecRw); }

// ---- solver bounds

int EqSolveLimitGet(oneside_bcd* lower, oneside_bcd* upper)
{
    oneside_bcd bounds[2]{};
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    // An item too short for two cells takes the same path as a missing one. If the creation then
    // fails, neither output is written.
    if (McsPointerByName(kEquaDir, kEqLimit, &size, &data) == MCS_OK && size >= sizeof bounds) {
        std::memcpy(bounds, data, sizeof bounds);
    } else {
        bounds[0] = Text("-9E99");
        bounds[1] = Text("9E99");
        if (McsCreateByName(kEquaDir, kEqLimit, sizeof bounds, bounds) != MCS_OK)
            return kRangeFailed;
    }
    if (lower != nullptr)
        *lower = bounds[0];
    if (upper != nullptr)
        *upper = bounds[1];
    return MCS_OK;
}

int EqSolveLimitSet(int which, const oneside_bcd* value)
{
    // The value is checked before the selector, so an error value yields its own code even when
    // which is invalid.
    if (ValueErrorCode(value) != 0)
        return static_cast<int>(ValueErrorCode(value));
    if (which != 0 && which != 1)
        return kRangeFailed;
    // Called with null outputs just to make sure the item exists, because the write below replaces
    // only one of its two cells.
    if (EqSolveLimitGet(nullptr, nullptr) != MCS_OK)
        return kRangeFailed;
    // A cell is 12 bytes, so the lower bound is written at offset 0 and the upper at offset 12.
    const int rc = McsWriteByName(kEquaDir, kEqLimit, sizeof(oneside_bcd), value,
                                  static_cast<std::uint32_t>(which) * sizeof(oneside_bcd));
    return rc >= MCS_ERR_KIND0 ? int(kRangeFailed) : int(MCS_OK);
}
