// The operand handler of the statistics result variables (n, x̄, a, r², Q1,
// H Start, ...): the token names a StatVarCode, and the store of the last
// statistics calculation delivers its value.
#pragma once

#include <cstdint>

#include "calcsys/memory/TokenStream.h"
#include "calcsys/numbers/ValueCell.h"

// The StatVarCode of a result-variable token (one byte, or 0x7F and its second
// byte); 0 for any other token.
int StatVarCodeOfToken(const TokenCell* token);

// Handler of calling kind 2 (result cell, token cell): 1 with the variable's
// value in the result, or 0 with Memory ERROR when it is not available.
int GetStatResultVar(complex_bcd* result, const TokenCell* token);

// The real part of the result variable named by a one-byte token, read as
// GetStatResultVar reads it: 1 when it was read. The statistics store hands
// it to the number functions t(, x̂ and ŷ (kStatResultStoreReader).
int ReadStatVariableByToken(std::uint8_t token, oneside_bcd* value);
