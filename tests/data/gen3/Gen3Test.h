// Shared pieces of the generation-3 tests: transfers built byte by byte (no library code), record
// files of them loaded through the generation-3 reader, and the reference vectors of gen3_model.py.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "common/files/KesmoBinaryFile.h"
#include "data/gen3/KesmoObject3.h"
#include "tests/data/gen4/Gen4Test.h"

namespace gen3data {

// A 38-byte header: the type code, then `fields` from byte 2 on, 0xFF after them.
Bytes Header(std::string_view code, const Bytes& fields);
// A data record that begins 0x17 0xFF, filled with 0xFF to `length`.
Bytes EndRecord(std::size_t length);
// An 8-byte value cell: mantissa digits (the first before the point), the power of ten, the sign.
Bytes Real8(std::string_view digits, int exponent = 0, bool negative = false);
// A 10-byte value cell of the same number.
Bytes Real10(std::string_view digits, int exponent = 0, bool negative = false);
// A big-endian number of `bytes` bytes.
Bytes BigEndian(unsigned value, int bytes);

} // namespace gen3data

class Gen3Test : public Gen4Test {
protected:
    // The record file of the items (as a transfer carries them) loaded through the generation-3
    // reader, as the catalog loader does after reading the first header.
    CObList* Load(const std::vector<older::Item>& items);
    // The same for the bytes of a whole record file.
    CObList* LoadBytes(const Bytes& file);
    // The generation-3 object of a record file, read but not converted (null when reading failed).
    std::unique_ptr<CKesmoObject3> Read(const Bytes& file);

    ScratchFolder folder;

private:
    bool OpenWithHeader(const Bytes& file, CKesmoBinaryFile& records, BYTE* header);
};

// A path below tests/data/gen3/vectors.
std::string Gen3VectorPath(const char* name);
// A generation-4 value record's value in escaped text ("1", "-2.5", ...).
std::string ValueText(CKesmoObject* object, int record);
