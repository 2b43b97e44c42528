// The closed formulas of the simple-interest, interest-conversion and
// cost/sell/margin families, on a "fina_mem" image. No screen code.
//
// Each returns its result cell: the value, or an error value when the
// arithmetic fails (a division by zero, a logarithm of a non-positive
// argument, an overflow). The cost/sell/margin formulas also write their
// result into the solved field of the image, but only when it is a value.
#pragma once

#include <cstdint>

#include "calcsys/numbers/ValueCell.h"

// Fields of the cost/sell/margin family in "fina_mem".
constexpr int kFinanceCostField = 9;
constexpr int kFinanceSellField = 10;
constexpr int kFinanceMarginField = 11;

// SI = -(n / base) x (I% x 10^-2) x PV, with the day base 360 when the Date
// Mode setting is 1 and 365 otherwise; SFV = SI - PV.
oneside_bcd* SimpleInterest(const std::uint8_t* image, oneside_bcd* result);
oneside_bcd* SimpleFutureValue(const std::uint8_t* image, oneside_bcd* result);

// EFF = ((1 + I%/n/100)^n - 1) x 100 and APR = ((1 + I%/100)^(1/n) - 1) x 100 x n,
// the powers through log10(1 + x) and 10^x - 1.
oneside_bcd* AprToEff(const std::uint8_t* image, oneside_bcd* result);
oneside_bcd* EffToApr(const std::uint8_t* image, oneside_bcd* result);

// Cst = Sel (1 - Mrg/100), Sel = Cst / (1 - Mrg/100), Mrg = (1 - Cst/Sel) 100.
oneside_bcd* CostFromSellMargin(std::uint8_t* image, oneside_bcd* result);
oneside_bcd* SellFromCostMargin(std::uint8_t* image, oneside_bcd* result);
oneside_bcd* MarginFromCostSell(std::uint8_t* image, oneside_bcd* result);
