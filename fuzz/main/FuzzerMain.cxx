// The libFuzzer entry of one fuzzing program: the program links exactly one target file, and every
// input goes to that target.
#include <cstdio>
#include <cstdlib>

#include "fuzz/support/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const KesFuzzEntry entry = [] {
        if (KesFuzzTargets().size() != 1) {
            std::fprintf(stderr, "a fuzzing program links exactly one target\n");
            std::abort();
        }
        return KesFuzzTargets().front().entry;
    }();
    return entry(data, size);
}
