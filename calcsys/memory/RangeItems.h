// Settings records of the table, recursion and equation applications: the
// table range, the recursion ranges "RECRG" (kept) and "RECRW" (work), and
// the solver's search bounds.
#pragma once

#include "calcsys/numbers/ValueCell.h"

#include <cstdint>

#pragma pack(push, 1)
// The table range "RANGE" in "@TABLE".
struct range {
    oneside_bcd start;
    oneside_bcd end;
    oneside_bcd step;
};
#pragma pack(pop)
static_assert(sizeof(range) == 36, "a table range is 36 bytes");

constexpr int kRecurRangeFields = 14;
constexpr std::uint32_t kRecurRangeSize = kRecurRangeFields * sizeof(oneside_bcd);
static_assert(kRecurRangeSize == 168, "a recursion range item is 168 bytes");

// Codes of the recursion ranges: 1 to 14 address "RECRG", 0x110 to 0x11D
// (bit 0x100) address "RECRW".
constexpr int kRecurWorkBit = 0x100;
constexpr int kRecurWorkFirst = 0x110;

// Results besides the item interface's.
enum : int {
    kRangeRefused = 2,  // a work range the recursion type does not use
    kRangeFailed = 4,
    kRangeBadCode = 51, // a code that addresses no field
};

int TableRangeGet(range* out);
int TableRangeSet(const range* in);
int TableRangeSetDefault();

// Reads or writes the field of the code; 2 for a work field the current
// recursion type does not use (output untouched), 4 when it fails.
int RecurRangeGet(int code, oneside_bcd* out);
int RecurRangeSet(int code, const oneside_bcd* in);
// The fields themselves, creating the items from their defaults when missing
// ("RECRG" zeros with field 2 = 5; "RECRW" zeros).
int RecRgGetField(int code, oneside_bcd* out);
int RecRgSetField(int code, const oneside_bcd* in);
int RecRwGetField(int code, oneside_bcd* out);
int RecRwSetField(int code, const oneside_bcd* in);
void RecRwDelete();
// 1 when the recursion type (setup item 48) uses the work field of the code.
int RecurRangeWorkAllowed(int code);

// Solver bounds "EQSLVLMT" in "@EQUA", created as -9E99, 9E99 when missing.
int EqSolveLimitGet(oneside_bcd* lower, oneside_bcd* upper);
// which 0 lower, 1 upper; an error value gives its error code, nothing stored.
int EqSolveLimitSet(int which, const oneside_bcd* value);
