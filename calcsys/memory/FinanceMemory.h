// The finance application's memory: the 252-byte item "fina_mem" in folder
// "@FINANCE", which holds every value of the finance screens. The evaluator
// reads its first seven values as the variables n, I%, PV, PMT, FV, P/Y and
// C/Y. Screens read the whole item, change a field or two and write the whole
// item back, reserved fields included.
//
// The item holds the record in little-endian order (words low byte first);
// the words are read and written as byte pairs, never through a host u16.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "calcsys/numbers/ValueCell.h"

constexpr std::uint32_t kFinanceMemorySize = 252;
constexpr std::uint32_t kFinanceValueSize = 12;

// The time-value fields, each one 12-byte value at field x 12 bytes.
enum FinanceField : int {
    kFinanceN = 0,
    kFinanceInterest = 1,
    kFinancePresentValue = 2,
    kFinancePayment = 3,
    kFinanceFutureValue = 4,
    kFinancePaymentsPerYear = 5,
    kFinanceCompoundingsPerYear = 6,
};

// Byte offsets of the date fields (u16 little-endian words: day, month, year
// of d1, then of d2) and of the value D, the days a date is moved by.
constexpr int kFinanceDaysValue = 144;
constexpr int kFinanceD1Day = 228;
constexpr int kFinanceD2Day = 234;

// A little-endian 16-bit word of the record.
struct FinanceWord {
    std::uint8_t b[2];
};

#pragma pack(push, 1)
// The record of "fina_mem" (defaults in brackets).
struct FinanceMemory {
    oneside_bcd n;                   // payment periods; simple interest: days [0]
    oneside_bcd interest;            // I%, percent per year [0]
    oneside_bcd presentValue;        // [0]
    oneside_bcd payment;             // [0]
    oneside_bcd futureValue;         // [0]
    oneside_bcd paymentsPerYear;     // P/Y [12]
    oneside_bcd compoundingsPerYear; // C/Y [12]
    oneside_bcd firstPayment;        // PM1 [0]
    oneside_bcd secondPayment;       // PM2 [0]
    oneside_bcd cost;                // Cst [0]
    oneside_bcd sellingPrice;        // Sel [0]
    oneside_bcd margin;              // Mrg, percent [0]
    oneside_bcd days;                // D, days a date is moved by [1]
    oneside_bcd reserved156;         // carried unchanged [1]
    oneside_bcd reserved168;         // carried unchanged [12]
    oneside_bcd reserved180[4];      // carried unchanged [0]
    FinanceWord d1Day, d1Month, d1Year; // [1/1/1997]
    FinanceWord d2Day, d2Month, d2Year; // [1/1/1997]
    FinanceWord cashFlowList;           // 1-26 [1]
    FinanceWord reserved242[3];         // carried unchanged [0]
    FinanceWord reserved248;            // carried unchanged [101]
    FinanceWord layoutMark;             // kFinanceLayoutMark for this layout
};
#pragma pack(pop)

static_assert(sizeof(FinanceMemory) == kFinanceMemorySize, "fina_mem is 252 bytes");
static_assert(offsetof(FinanceMemory, days) == kFinanceDaysValue, "D at 144");
static_assert(offsetof(FinanceMemory, d1Day) == kFinanceD1Day, "d1 at 228");
static_assert(offsetof(FinanceMemory, d2Day) == kFinanceD2Day, "d2 at 234");
static_assert(offsetof(FinanceMemory, cashFlowList) == 240, "list number at 240");
static_assert(offsetof(FinanceMemory, layoutMark) == 250, "layout mark at 250");

constexpr std::uint16_t kFinanceLayoutMark = 1;

inline std::uint16_t GetFinanceWord(const FinanceWord& w) { return static_cast<std::uint16_t>(w.b[0] | w.b[1] << 8); }
inline void SetFinanceWord(FinanceWord* w, std::uint16_t value)
{
    w->b[0] = static_cast<std::uint8_t>(value & 0xFF);
    w->b[1] = static_cast<std::uint8_t>(value >> 8);
}

// The value of `field` in a 252-byte image of the item.
inline oneside_bcd FinanceFieldValue(const std::uint8_t* image, int field)
{
    oneside_bcd v{};
    std::memcpy(v.b, image + field * kFinanceValueSize, kFinanceValueSize);
    return v;
}

// Whether a value is a negative number (an error value is neither sign).
inline bool FinanceValueNegative(const oneside_bcd& v)
{
    const int sign = v.b[0] >> 4;
    return ValueErrorCode(&v) == 0 && (sign == 5 || sign == 6);
}

// Results of InitFinanceMemory: ready, or kErrMemory.
constexpr int kFinanceMemoryReady = 0;

// The record of a new "fina_mem": its defaults.
void DefaultFinanceMemory(FinanceMemory* record);
// Writes all 252 bytes at offset 0; the item interface's code (0, 1 and 2
// count as success, anything else is shown as Memory ERROR).
std::uint8_t WriteFinanceMemory(const std::uint8_t* buffer);
// Deletes every item of "@FINANCE"; the item interface's code.
int ClearFinanceFolder();
// Makes sure a "fina_mem" of this layout exists: creates it with the
// defaults when missing; an item with another layout mark (a short item
// included) is thrown away with the whole folder and made anew. 0 ready, 4
// when the item cannot be made.
int InitFinanceMemory();
// True for a write result that counts as success.
inline bool FinanceWriteSucceeded(std::uint8_t code) { return code <= 2; }

// Reads "fina_mem" into the 252-byte buffer: at most 252 bytes, however
// large the item is, and the bytes a shorter item lacks are left 0. Answers 0
// with *length the bytes the item gave (null: not wanted), or the selection's
// code when the item is missing (the buffer all 0, *length 0).
int ReadFinanceMemory(std::uint8_t* buffer, std::uint32_t* length = nullptr);
