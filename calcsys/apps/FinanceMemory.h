// The finance application's memory: the 252-byte item "fina_mem" in folder
// "@FINANCE", which holds every value of the finance screens. The evaluator
// reads its first seven values as the variables n, I%, PV, PMT, FV, P/Y and
// C/Y. This is the read side; the screens that write it come with the
// application.
#pragma once

#include <cstdint>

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

// Reads "fina_mem" into the 252-byte buffer: at most 252 bytes, however
// large the item is, and the bytes a shorter item lacks are left 0. Answers 0
// with *length the bytes the item gave (null: not wanted), or the selection's
// code when the item is missing (the buffer all 0, *length 0).
int ReadFinanceMemory(std::uint8_t* buffer, std::uint32_t* length = nullptr);
