// A property a fuzz target checks beyond the sanitizers: when it does not hold, the run stops with
// the message (the fuzzer keeps the input as a crash).
#pragma once
#include <cstdio>
#include <cstdlib>

#define KES_FUZZ_CHECK(condition)                                                                  \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)
