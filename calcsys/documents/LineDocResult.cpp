// The values of result lines, and the handle through which a list or matrix
// value's element cells are read where they lie in the document.
//
// The cells lie in main memory, which moves whenever an item changes, so the
// handle holds no address: it resolves afresh, on every use, to the cells of
// the line that was prepared last, after checking that the line still holds
// that value and its cells still fit. Any other handle of this kind, and
// this one once the line has changed, resolves to nothing.
#include "calcsys/documents/LineDocItem.h"
#include "calcsys/documents/LineDocument.h"
#include "calcsys/memory/HandleHeap.h"
#include "platform/Endian.h"

#include <cstring>

namespace {

constexpr std::uint32_t kHandleAt = kLineHandleAt;

struct PreparedValue {
    McsHandle handle = kNullHandle;
    std::uint32_t line = 0;
    std::uint8_t head[kHandleAt] = {}; // kind, count and columns of the value
};

PreparedValue g_prepared;
std::uint16_t g_serial = 0;

// Whether a result body holds its value, its format block and, for a list or
// matrix, all its element cells.
bool ResultFits(const std::uint8_t* body, std::uint32_t size)
{
    return size >= kResultHeadSize &&
           kResultHeadSize + LineValueCellBytes(reinterpret_cast<const oneside_bcd*>(body)) <= size;
}

} // namespace

// The handle heap's way to the cells of a prepared value
// (calcsys/memory/HandleHeap.h). Before the first value is prepared, every
// handle resolves to nothing.
std::uint8_t* ResolveLineDocHandle(McsHandle handle)
{
    if (handle == kNullHandle || handle != g_prepared.handle)
        return nullptr;
    const LineDocItem item = OpenLineDoc();
    const std::uint32_t line = g_prepared.line;
    if (line >= item.count || item.Tag(line) != LINE_RESULT)
        return nullptr;
    std::uint8_t* body = item.Body(line);
    if (!ResultFits(body, item.BodySize(line)) || std::memcmp(body, g_prepared.head, kHandleAt) != 0)
        return nullptr;
    return body + kResultHeadSize;
}

complex_bcd* LineDocResultValue(std::uint32_t index)
{
    const LineDocItem item = OpenLineDoc();
    if (item.Tag(index) != LINE_RESULT || !ResultFits(item.Body(index), item.BodySize(index)))
        return nullptr;
    std::uint8_t* body = item.Body(index);
    auto* value = reinterpret_cast<complex_bcd*>(body);
    const int kind = ValueKind(&value->re);
    if (kind == 2 || kind == 3) {
        if (++g_serial == 0)
            g_serial = 1;
        g_prepared.handle = kResolvedHandleTag | g_serial;
        g_prepared.line = index;
        std::memcpy(g_prepared.head, body, kHandleAt);
        StoreLE32(body + kHandleAt, g_prepared.handle);
    }
    return value;
}
