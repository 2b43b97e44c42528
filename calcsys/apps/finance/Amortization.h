// The amortization walk: a loan followed payment by payment, its interest
// and principal parts and the balance after each. No screen code.
#pragma once

#include <cstdint>

#include "calcsys/apps/finance/TvmSolve.h"
#include "calcsys/numbers/ValueCell.h"

struct GraphContext;

// Fields of the payment numbers in "fina_mem".
constexpr int kFinanceFirstPaymentField = 7;
constexpr int kFinanceSecondPaymentField = 8;

// Walks the loan of the image for work->command: 41 PRN and 42 INT of payment
// PM1, 43 BAL after payment PM2, 44 and 45 the sums of PRN and INT over the
// payments PM1..PM2, 46 the interest of every payment up to n (one pixel per
// payment into graph, when given), 47 the interest and principal of payment
// work->endPeriod, continuing the record's walk when that payment lies beyond
// work->period and starting again at payment 1 otherwise. Payments are at the
// beginning of a period when the Payment setting is 0 (Bgn).
//
// Returns 0 with the result, or an error code that is also left as an error
// value in the result: Argument ERROR for a payment number that is not a
// whole number 1-9999 (PM2 at or before PM1 for the sums), Break ERROR when
// AC is pressed during the walk, the value's error for an arithmetic failure.
// The record keeps: fv the balance, f the principal part (or its sum),
// derivative the interest part (or its sum), period the last payment walked.
int Amortize(const std::uint8_t* image, oneside_bcd* result, TvmWork* work, GraphContext* graph);

// 0 with the whole number 1-9999 the value holds, else Argument ERROR's code.
int CheckPaymentNumber(const oneside_bcd* value, std::int32_t* number);

// Builds the record (caller 40), checks the payment numbers of the command
// and sets the walk back to its start: 0, or an error code.
int AmortStart(const std::uint8_t* image, TvmWork* work);
