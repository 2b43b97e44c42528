// What the benchmarks against decimal128 share: the decimal128 library
// (call by value, global rounding mode and exception flags), a decimal128 from
// a number text, and the stand-in for main memory that the handle heap of the
// value cells links against.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#define DECIMAL_CALL_BY_REFERENCE 0
#define DECIMAL_GLOBAL_ROUNDING 1
#define DECIMAL_GLOBAL_EXCEPTION_FLAGS 1
extern "C" {
#include <bid_conf.h>
#include <bid_functions.h>
}

#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/McsImage.h"

inline BID_UINT128 FromText(const std::string& text)
{
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    return bid128_from_string(buffer.data());
}

// The handle heap tells handles into main memory by this base; the benchmarks
// keep no main memory, so one empty image stands in for it, and with no line
// documents no resolved handle designates anything. Included by one source of
// each benchmark program; one linked with the whole library (KesComnBench)
// defines KES_BENCH_MAIN_MEMORY first and takes the library's own, so that its
// program holds one definition however the library's files are shared out to
// compiler runs.
#ifndef KES_BENCH_MAIN_MEMORY
std::uint8_t* McsArenaBase()
{
    static std::uint8_t image[kMcsImageSize];
    return image;
}

std::uint8_t* ResolveLineDocHandle(McsHandle) { return nullptr; }
#endif
