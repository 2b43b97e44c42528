// Command bodies that the scripted generation-7 calculator expects or sends in the browser tests:
// main-memory items, storage entries and storage commands, and the identity it answers with.
#pragma once
#include <cstdint>

#include "tests/support/Gen7Calculator.h"

inline const Bytes kCalculatorIdentity = B({0x10, 0x21, 0x32, 0x43, 0x54, 0x65, 0x76, 0x87,
                                            0x98, 0xA9, 0xBA, 0xCB, 0xDC, 0xED, 0xFE, 0x0F});

// The body of a main-memory item packet.
inline Bytes MainItem(const char* folder, const char* name, const char* group, std::size_t size)
{
    return gen7::DataCommon("00", 0x01, std::uint32_t(size), {folder, name, group, "", "", ""});
}

// The body of a storage entry (a folder when `file` is empty).
inline Bytes StorageBody(std::size_t size, const char* folder, const char* file)
{
    return gen7::DataCommon("00", 0x80, std::uint32_t(size), {folder, file, "", "", "fls0", ""});
}

// A storage command to the calculator's storage memory (listing, new folder, optimisation).
inline Bytes StorageCommand(const char* field0)
{
    return gen7::DataCommon("00", 0x80, 0, {field0, "", "", "", "fls0", ""});
}
