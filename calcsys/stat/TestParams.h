// The parameter record that the test, interval and distribution screens
// share: the item "STATap" in the main-memory folder "@STAT", holding every
// value any of their input screens offers, so each screen opens with what was
// entered last in any of them. Also the small routines that move values
// between the record, a result set and the display.
//
// The record is byte-packed: eighteen 16-bit fields in the order the arena
// keeps 16-bit fields, then 23 value cells. Results are 0 or a calculator
// error number.
#pragma once

#include "calcsys/numbers/ValueCell.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

struct StatTestParams {
    std::int16_t command;     // StatTestCommand of the screen now open
    std::int16_t graphValid;  // 1: the last graph of this screen may be shown again
    std::int16_t data;        // 1 List, 0 Variable
    std::int16_t condition;   // 0 two-sided, 1 less than, -1 greater than
    std::int16_t itemCount;   // items of the input screen now open
    std::int16_t pooled;      // 1 On, 0 Off
    std::int16_t dependent;   // list numbers 1-26 ...
    std::int16_t list;        // "List", "List(1)", "XList"
    std::int16_t list2;       // "List(2)", "YList"
    std::int16_t factorA;
    std::int16_t factorB;
    std::int16_t freq;        // 0: the constant 1, else a list number
    std::int16_t freq2;
    std::int16_t observed;    // matrix number 1-26 (1 = Mat A)
    std::int16_t expected;
    std::int16_t howMany;     // ANOVA factors, 1 or 2
    std::int16_t tail;        // Inverse Normal: -1 Left, 0 Central, 1 Right
    std::int16_t saveRes;     // 0 None, else the list receiving the results
    oneside_bcd mu, mu0, p0, sigma, sigma2, xbar, xbar2, n, n2, x, x2, spare, sx, sx2, p, cLevel, lower, upper,
        area, df, numDf, denDf, numTrial;
};

#pragma pack(pop)

static_assert(sizeof(StatTestParams) == 312, "the test parameter record is 312 bytes");
static_assert(offsetof(StatTestParams, command) == 0);
static_assert(offsetof(StatTestParams, graphValid) == 2);
static_assert(offsetof(StatTestParams, data) == 4);
static_assert(offsetof(StatTestParams, condition) == 6);
static_assert(offsetof(StatTestParams, itemCount) == 8);
static_assert(offsetof(StatTestParams, pooled) == 10);
static_assert(offsetof(StatTestParams, dependent) == 12);
static_assert(offsetof(StatTestParams, list) == 14);
static_assert(offsetof(StatTestParams, list2) == 16);
static_assert(offsetof(StatTestParams, factorA) == 18);
static_assert(offsetof(StatTestParams, factorB) == 20);
static_assert(offsetof(StatTestParams, freq) == 22);
static_assert(offsetof(StatTestParams, freq2) == 24);
static_assert(offsetof(StatTestParams, observed) == 26);
static_assert(offsetof(StatTestParams, expected) == 28);
static_assert(offsetof(StatTestParams, howMany) == 30);
static_assert(offsetof(StatTestParams, tail) == 32);
static_assert(offsetof(StatTestParams, saveRes) == 34);
static_assert(offsetof(StatTestParams, mu) == 36);
static_assert(offsetof(StatTestParams, mu0) == 48);
static_assert(offsetof(StatTestParams, p0) == 60);
static_assert(offsetof(StatTestParams, sigma) == 72);
static_assert(offsetof(StatTestParams, sigma2) == 84);
static_assert(offsetof(StatTestParams, xbar) == 96);
static_assert(offsetof(StatTestParams, xbar2) == 108);
static_assert(offsetof(StatTestParams, n) == 120);
static_assert(offsetof(StatTestParams, n2) == 132);
static_assert(offsetof(StatTestParams, x) == 144);
static_assert(offsetof(StatTestParams, x2) == 156);
static_assert(offsetof(StatTestParams, spare) == 168);
static_assert(offsetof(StatTestParams, sx) == 180);
static_assert(offsetof(StatTestParams, sx2) == 192);
static_assert(offsetof(StatTestParams, p) == 204);
static_assert(offsetof(StatTestParams, cLevel) == 216);
static_assert(offsetof(StatTestParams, lower) == 228);
static_assert(offsetof(StatTestParams, upper) == 240);
static_assert(offsetof(StatTestParams, area) == 252);
static_assert(offsetof(StatTestParams, df) == 264);
static_assert(offsetof(StatTestParams, numDf) == 276);
static_assert(offsetof(StatTestParams, denDf) == 288);
static_assert(offsetof(StatTestParams, numTrial) == 300);

constexpr std::uint32_t kStatTestParamsSize = sizeof(StatTestParams);

// The longest result list (the pooled 2-sample t test).
constexpr int kTestResultMax = 11;

// What a driver hands to the result screen. When the first line is a
// condition line, values[0] is the hypothesised value shown in it.
struct TestResultSet {
    std::int32_t count;
    std::int32_t condition; // as StatTestParams::condition
    oneside_bcd values[kTestResultMax];
};

// 0, or 4 when "STATap" is missing, cannot be read whole, or is damaged: of
// another size than the record, or with a field that names an item to write
// or a table row out of range (Observed or Expected outside 1-26, Save Res
// outside 0-26, How Many outside 1-2).
int LoadStatTestParams(StatTestParams* record);
// 0, or 4. Writes the record over the item, or creates it when missing.
int SaveStatTestParams(const StatTestParams* record);
// The defaults of every field but command and graph valid.
void InitStatTestParams(StatTestParams* record);
// Stores an entered value by its item kind, clears graph valid and saves the
// record; kinds without a value slot do nothing.
void StoreTestInput(StatTestParams* record, int kind, const oneside_bcd* value);
// Feeds one computed value back into the record by result id and saves the
// record (also when the id is not stored).
void StoreTestResults(const oneside_bcd* value, StatTestParams* record, int resultId);
// The value shown on a result line: ten significant digits for a decimal
// exponent of -2..5, six otherwise, one less for a negative value; an error
// value, or a value whose rounding fails, is shown unrounded.
oneside_bcd* RoundTestResult(const oneside_bcd* value, oneside_bcd* out);
