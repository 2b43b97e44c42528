// Line documents of any bytes: the item "RUN2D1" holds the input after a
// two-byte plan (the current line, the line to delete). Every read stays
// inside the item and leaves it as it was (preparing a result value writes
// only the value's handle field); a prepared list or matrix value reads its
// cells inside the item, and so do the answers above the current line. Then
// LineDocDelete: a document that reads keeps an editable line and is laid
// out soundly afterwards (count, line words in body order, the zero word),
// one that reads as empty is left byte for byte, and main memory stays sound.
#include "calcsys/eval/LineDocAnswers.h"
#include "calcsys/documents/LineDocState.h"
#include "calcsys/documents/LineDocWork.h"
#include "calcsys/documents/LineDocument.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/McsArena.h"
#include "calcsys/memory/McsImageCheck.h"
#include "calcsys/memory/McsItemApi.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"
#include "platform/Endian.h"

#include <cstring>
#include <string>

namespace line_documents {

namespace {

constexpr std::size_t kMaxItem = 8192;
constexpr std::uint32_t kCellSize = 12;

struct Span {
    const std::uint8_t* data = nullptr;
    std::uint32_t size = 0;

    bool Holds(const void* p, std::uint64_t bytes) const
    {
        const auto* at = static_cast<const std::uint8_t*>(p);
        return at >= data && static_cast<std::uint64_t>(at - data) + bytes <= size;
    }
    std::string Bytes() const { return std::string(reinterpret_cast<const char*>(data), size); }
};

Span Document()
{
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    McsLookupItem("@RUNMAT", "RUN2D1", nullptr, nullptr, &data, &size);
    return {data, size};
}

void CheckText(const Span& item, const std::uint8_t* text)
{
    if (text == nullptr)
        return;
    KES_FUZZ_CHECK(item.Holds(text, 1));
    const auto room = static_cast<std::size_t>(item.data + item.size - text);
    KES_FUZZ_CHECK(std::memchr(text, 0, room) != nullptr);
}

void CheckLines(std::uint32_t count)
{
    const Span item = Document();
    for (std::uint32_t line = 0; line <= count; ++line) {
        std::uint8_t* body = LineDocBody(line);
        KES_FUZZ_CHECK((body == nullptr) == (line == count));
        if (body != nullptr)
            KES_FUZZ_CHECK(item.Holds(body, LineDocLineSize(line)));
        CheckText(item, LineDocText(line));
        LineInfo info;
        LineDocGetInfo(line, &info);
        KES_FUZZ_CHECK(info.tag == LineDocTag(line));
        LineDocHeight(line);
    }
}

// A list or matrix value's cells lie inside the item.
void CheckCells(const complex_bcd* value)
{
    const int kind = ValueKind(&value->re);
    if (kind != 2 && kind != 3)
        return;
    const std::uint64_t count = RefCellCount(&value->re) * std::uint64_t(kind == 3 ? RefCellColumns(&value->re) : 1);
    const std::uint64_t bytes = count * kCellSize * ((value->re.b[0] & 0x80) != 0 ? 2 : 1);
    const std::uint8_t* cells = HandleHeapBlock(RefCellHandle(&value->re));
    KES_FUZZ_CHECK(cells != nullptr && Document().Holds(cells, bytes));
}

void CheckAnswers(std::uint32_t count)
{
    for (std::uint32_t line = 0; line < count; ++line) {
        if (const complex_bcd* value = LineDocResultValue(line))
            CheckCells(value);
    }
    complex_bcd out{};
    KES_FUZZ_CHECK(DocLastNumericAnswer(&out) == 1);
    if (FindLastListAnswer(&out) == 1)
        CheckCells(&out);
    if (FindLastMatrixAnswer(&out) == 1)
        CheckCells(&out);
}

// Count, line words in body order from the end of the words, the zero word.
void CheckLaidOut()
{
    const Span item = Document();
    KES_FUZZ_CHECK(item.size >= 8);
    const std::uint32_t count = LoadLE32(item.data);
    KES_FUZZ_CHECK(count >= 1 && count == LineDocCount() && 8 + 4ull * count <= item.size);
    KES_FUZZ_CHECK(LoadLE32(item.data + 4 + 4 * count) == 0);
    std::uint32_t previous = 8 + 4 * count;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t offset = LoadLE32(item.data + 4 + 4 * i) & kLineOffsetMask;
        KES_FUZZ_CHECK(i == 0 ? offset == previous : offset >= previous);
        KES_FUZZ_CHECK(offset <= item.size);
        previous = offset;
    }
}

} // namespace

KES_FUZZ_TARGET(LineDocuments)
{
    KesFuzzSession session;
    KesFuzzInput input(data, size);
    const std::uint32_t current = input.Byte();
    const std::uint32_t doomed = input.Byte();
    const std::string bytes = input.Rest();
    McsInitialize();
    LineDocWork = LineDocWorkState{};
    if (bytes.empty() || bytes.size() > kMaxItem ||
        McsWriteItem("@RUNMAT", "RUN2D1", 0xD4, std::uint32_t(bytes.size()), bytes.data()) != MCS_CORE_OK)
        return 0;
    LineDocState.SetDocument("@RUNMAT", "RUN2D1");
    LineDocState.SetCurrentLine(current);

    const std::uint32_t count = LineDocCount();
    const std::string stored = Document().Bytes();
    CheckLines(count);
    KES_FUZZ_CHECK(Document().Bytes() == stored);
    CheckAnswers(count);

    const std::string before = Document().Bytes();
    LineDocDelete(doomed);
    if (doomed < count)
        CheckLaidOut();
    else
        KES_FUZZ_CHECK(Document().Bytes() == before);
    KES_FUZZ_CHECK(McsValidateImage(McsArenaBase(), kMcsArenaSize) == MCS_IMAGE_SOUND);
    HandleHeapFreeAll();
    LineDocWork = LineDocWorkState{};
    return 0;
}

}  // namespace line_documents
