// How the number functions t(, x̂ and ŷ read the results of the last
// statistics calculation. The results live in the statistics store above this
// folder, which defines its readers (UpwardCalls.h); a test may install
// readers of its own, and reading through a null one stops with a message.
#pragma once

#include <cstdint>

#include "calcsys/numbers/ValueCell.h"

struct StatResultReader {
    // Writes the StatCalcKind of the stored results and answers their count;
    // 0 when no results are stored.
    int (*info)(int* kind) = nullptr;
    // Writes the real part of the result variable named by a one-byte token;
    // 1 when it was read.
    int (*variable)(std::uint8_t token, oneside_bcd* value) = nullptr;
};

// The statistics store's readers, read through from the start; defined in
// calcsys/stat/StatResultStore.cpp.
extern const StatResultReader kStatResultStoreReader;

// Installs the readers and answers the ones they replace.
StatResultReader SetStatResultReader(const StatResultReader& reader);

// The installed readers' answers.
int ReadStatResultInfo(int* kind);
int ReadStatResultVariable(std::uint8_t token, oneside_bcd* value);
