// Joining and splitting text lines of the open line document.
#include "calcsys/eval/apps/DocTextLines.h"

#include "calcsys/documents/LineDocState.h"
#include "calcsys/memory/FunctionMemory.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/MathLayout.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace doc_text_lines {
namespace {
constexpr std::uint16_t kCellWidth = 6;
constexpr std::uint16_t kCellHeight = 8;

bool IsText(std::uint32_t tag)
{
    return tag == LINE_PLAIN_TEXT || tag == LINE_MATH_TEXT;
}

std::uint32_t Padded(std::uint32_t bytes)
{
    return (bytes + 3) & ~3u;
}

bool HasFree(std::uint32_t bytes)
{
    std::uint32_t total = 0;
    std::uint32_t used = 0;
    std::uint32_t freeBytes = 0;
    McsMemoryInfo(&total, &used, &freeBytes);
    return freeBytes >= bytes;
}

// Stores a text line with its measured size.
int StoreText(std::uint32_t index, const std::string& text, bool insert)
{
    LineInfo info{LINE_MATH_TEXT, 0, 0};
    DocMeasureText(reinterpret_cast<const TokByte*>(text.c_str()), &info);
    return insert ? LineDocInsert(index, &info, text.c_str()) : LineDocReplace(index, &info, text.c_str());
}

void CopyToWork(const std::string& text, TokByte* work)
{
    std::memset(work, 0, kDocWorkTextBytes);
    std::memcpy(work, text.data(), text.size());
}

} // namespace
} // namespace doc_text_lines

void DocMeasureText(const TokByte* text, LineInfo* info)
{
    info->width = doc_text_lines::kCellWidth;
    info->height = doc_text_lines::kCellHeight;
    if (text[0] == 0)
        return;
    TokByte copy[kDocWorkTextBytes] = {};
    std::strncpy(reinterpret_cast<char*>(copy), reinterpret_cast<const char*>(text), kDocWorkTextBytes - 1);
    std::uint16_t cursor = 0;
    int height = 0;
    int width = 0;
    MathShowExpr(copy, &cursor, 0, 0, 0, 0, 0, &height, &width);
    if (height > 0 && width > 0) {
        info->width = static_cast<std::uint16_t>(width);
        info->height = static_cast<std::uint16_t>(height);
    }
}

int DocJoinLines(TokByte* work, std::uint16_t* cursor)
{
    const std::uint32_t current = LineDocState.CurrentLine();
    if (current == 0 || !doc_text_lines::IsText(LineDocTag(current - 1))
        || !doc_text_lines::IsText(LineDocTag(current)))
        return 0;
    const std::uint8_t* above = LineDocText(current - 1);
    if (above == nullptr)
        return 0;
    const std::string own(reinterpret_cast<const char*>(work));
    const std::string joined = std::string(reinterpret_cast<const char*>(above)) + own;
    if (joined.size() + 1 > kDocWorkTextBytes)
        return 0;
    if (!doc_text_lines::HasFree(doc_text_lines::Padded(static_cast<std::uint32_t>(own.size()) + 1) + 4)
        || !doc_text_lines::StoreText(current, joined, false)) {
        ShowErrorBox(kErrMemory);
        return 0;
    }
    const std::uint16_t joint = static_cast<std::uint16_t>(joined.size() - own.size());
    const std::int32_t aboveHeight = static_cast<std::int32_t>(LineDocHeight(current - 1));
    const std::int32_t top = LineDocState.CurrentTop();
    LineDocRemove(current - 1);
    LineDocState.SetCurrentLine(current - 1);
    LineDocState.SetCurrentTop(top - aboveHeight);
    LineDocState.modified = true;
    doc_text_lines::CopyToWork(joined, work);
    *cursor = joint;
    return 1;
}

int DocSplitLine(TokByte* work, std::uint16_t* cursor)
{
    const std::uint32_t current = LineDocState.CurrentLine();
    const std::string text(reinterpret_cast<const char*>(work));
    const std::size_t at = std::min<std::size_t>(*cursor, text.size());
    const std::string head = text.substr(0, at);
    const std::string tail = text.substr(at);
    if (!doc_text_lines::HasFree(doc_text_lines::Padded(static_cast<std::uint32_t>(tail.size()) + 1) + 8)) {
        ShowErrorBox(kErrMemory);
        return 0;
    }
    if (!doc_text_lines::StoreText(current, head, false) || !doc_text_lines::StoreText(current + 1, tail, true)) {
        ShowErrorBox(kErrMemory);
        return 0;
    }
    LineDocState.modified = true;
    doc_text_lines::CopyToWork(tail, work);
    *cursor = 0;
    return 1;
}

void DocCopyLine()
{
    const std::uint32_t current = LineDocState.CurrentLine();
    const std::uint32_t tag = LineDocTag(current);
    if (tag != LINE_INPUT && !doc_text_lines::IsText(tag))
        return;
    const std::uint8_t* text = LineDocText(current);
    if (text == nullptr || text[0] == 0)
        return;
    const std::uint32_t length = static_cast<std::uint32_t>(std::strlen(reinterpret_cast<const char*>(text)));
    if (NatClipStore(text, length) != 0)
        ShowErrorBox(kErrMemory);
}
