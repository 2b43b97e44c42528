// Statistics result variables as operands.
#include "calcsys/eval/StatResultVar.h"

#include "calcsys/stat/StatResultStore.h"

namespace {

struct StatVarToken {
    unsigned token; // one-byte token, or 0x7F00 + second byte
    int code;
};

constexpr StatVarToken kStatVarTokens[] = {
    {0xAF, 1},    {0xC2, 2},    {0x9F, 3},    {0x8F, 4},    {0xC4, 5},    {0xC5, 6},    {0xAE, 7},
    {0xBE, 8},    {0xC3, 9},    {0xCF, 10},   {0xBF, 11},   {0xC6, 12},   {0xC7, 13},   {0xAD, 14},
    {0xBD, 15},   {0xDF, 16},   {0xC8, 17},   {0xC9, 18},   {0x7F1D, 19}, {0x7F1E, 20}, {0x7F1F, 21},
    {0xCA, 22},   {0x7FD6, 23}, {0x7F76, 24}, {0x9E, 25},   {0x7F77, 26}, {0x7F97, 28}, {0x7F98, 29},
    {0x7F78, 30}, {0x7F79, 31}, {0x7F7A, 32}, {0x7F7B, 33}, {0x7F7C, 34}, {0x7F7D, 35}, {0x7FDD, 36},
};

} // namespace

// Folds both token lengths into one number: 0x7F with second byte 0x1D becomes 0x7F1D, code 19.
// The second byte of a one-byte token is ignored. As 0 means no match, no row may use it as a
// code.
int StatVarCodeOfToken(const TokenCell* token)
{
    const unsigned code = token->lead == 0x7F ? 0x7F00u | token->second : token->lead;
    for (const StatVarToken& row : kStatVarTokens)
        if (row.token == code) return row.code;
    return 0;
}

int GetStatResultVar(complex_bcd* result, const TokenCell* token)
{
    complex_bcd value{};
    const int code = StatVarCodeOfToken(token);
    if (code == 0 || GetStatResult(code, &value) == kStatUnavailable) {
        MakeErrorResult(kErrMemory, result);
        return 0;
    }
    *result = value;
    return ValueErrorCode(&value) == 0 ? 1 : 0; // a stored error value is that result's error
}

// The second byte is set to 0, so only the one-byte rows can match: 0xC2 gives code 2, while 0x7F
// becomes 0x7F00, which no row has. The value is written on failure too, so the return value must
// be checked first.
int ReadStatVariableByToken(std::uint8_t token, oneside_bcd* value)
{
    const TokenCell cell{token, 0};
    complex_bcd v{};
    const int ok = GetStatResultVar(&v, &cell);
    *value = v.re;
    return ok;
}
