/*
 * Builds packet bodies through gen7::DataCommon, with unused text fields left empty, and copies
 * what received objects hold into plain values that tests can compare.
 */
#include "tests/data/gen7/Gen7Items.h"

#include <cstdint>

#include "tests/support/Gen7Calculator.h"

namespace gen7data {

Bytes Pattern(std::size_t n, int seed)
{
    Bytes bytes(n);
    // The cast keeps the low eight bits: with seed 1, index 37 gives 260, stored as 4.
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + std::size_t(seed));
    return bytes;
}

Bytes ItemBody(const char* option, unsigned char type, std::size_t size, const char* folder, const char* name,
               const char* group)
{
    return gen7::DataCommon(option, type, std::uint32_t(size), {folder, name, group, "", "", ""});
}

Bytes SetupBody(const char* name, const char* value)
{
    return gen7::DataCommon("00", 0, 0, {name, value, "", "", "", ""});
}

std::string ClassOf(CObject* object)
{
    return object ? object->GetRuntimeClass()->m_lpszClassName : "(null)";
}

Bytes RecordOf(CKesmoObject* object, int index)
{
    int length = 0;
    int owned = 0;
    BYTE* record = object->GetRecord(index, length, &owned);
    // Copied before the buffer may be freed below, so the result never points into the record.
    Bytes bytes = record ? Bytes(record, record + length) : Bytes();
    if (owned)
        CKesmoObject::FreeBuffer(record);  // storage entries read their files into new buffers
    return bytes;
}

} // namespace gen7data
