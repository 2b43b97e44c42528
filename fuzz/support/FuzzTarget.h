// The fuzz targets: each is a plain function that takes any bytes, registered under its name. The
// libFuzzer programs (fuzz/main/FuzzerMain.cxx, one program per target) and the corpus replay test
// (tests/fuzz/) call the same functions.
//
// A target file holds one target:
//
//     KES_FUZZ_TARGET(RecordFile)
//     {
//         KesFuzzSession session;   // quiet user interface, virtual clock
//         ...                       // feed data/size to the parser; never crash, never stall
//         return 0;
//     }
//
// Its name is the target file's name, the name of its corpus folder (fuzz/corpus/<name>/) and of
// its fuzzing program (<name>Fuzzer).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

using KesFuzzEntry = int (*)(const std::uint8_t* data, std::size_t size);

struct KesFuzzTarget {
    const char* name;
    KesFuzzEntry entry;
};

// Every target linked into the program, in registration order.
const std::vector<KesFuzzTarget>& KesFuzzTargets();
// The target of that name, or null.
const KesFuzzTarget* FindKesFuzzTarget(const char* name);

struct KesFuzzRegistrar {
    KesFuzzRegistrar(const char* name, KesFuzzEntry entry);
};

#define KES_FUZZ_TARGET(name)                                                                      \
    static int KesFuzzEntry_##name(const std::uint8_t* data, std::size_t size);                    \
    static const KesFuzzRegistrar kesFuzzRegistrar_##name(#name, &KesFuzzEntry_##name);           \
    static int KesFuzzEntry_##name(const std::uint8_t* data, std::size_t size)
