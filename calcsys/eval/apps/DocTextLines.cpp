// Joining and splitting text lines of the open line document.
#include "calcsys/eval/apps/DocTextLines.h"

#include "calcsys/documents/LineDocState.h"
#include "calcsys/memory/FunctionMemory.h"
#include "calcsys/memory/ItemText.h"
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

// The whole tokens of a token text, without its terminator. A text's end is
// found by walking tokens, not by the first zero byte: a lead byte followed
// by 0 is a token of its own (7F 00, F7 00), and a text cut at that zero
// would end in a lead byte that every later walk reads past.
std::string TokenText(const TokByte* text, std::uint32_t room)
{
    return std::string(reinterpret_cast<const char*>(text), ItemTextLength(text, room));
}

// Stores a text line with its measured size. The stored copy ends in an
// explicit terminator after its last whole token.
int StoreText(std::uint32_t index, const std::string& text, bool insert)
{
    std::string terminated = text;
    terminated.push_back('\0');
    LineInfo info{LINE_MATH_TEXT, 0, 0};
    DocMeasureText(reinterpret_cast<const TokByte*>(terminated.c_str()), &info);
    return insert ? LineDocInsert(index, &info, terminated.c_str()) : LineDocReplace(index, &info, terminated.c_str());
}

// The start of the token that holds byte `at` of the text: a split never
// leaves half a two-byte token on either side.
std::size_t TokenStartAtOrBefore(const std::string& text, std::size_t at)
{
    if (at >= text.size())
        return text.size();
    std::size_t start = 0;
    for (std::size_t i = 0; i <= at; i += TokIsLeadByte(static_cast<TokByte>(text[i])) ? 2 : 1)
        start = i;
    return start;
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
    // The text's whole tokens, found by walking them: a zero byte can be a
    // token's second byte (7F 00) and does not end the text.
    TokByte copy[kDocWorkTextBytes] = {};
    std::memcpy(copy, text, ItemTextLength(text, kDocWorkTextBytes - 1));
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
    const std::string own = doc_text_lines::TokenText(work, kDocWorkTextBytes);
    const std::string joined = doc_text_lines::TokenText(above, kItemTextTerminated) + own;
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
    const std::string text = doc_text_lines::TokenText(work, kDocWorkTextBytes);
    const std::size_t at = doc_text_lines::TokenStartAtOrBefore(text, *cursor);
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
    const std::uint32_t length = ItemTextLength(text, kItemTextTerminated);
    if (NatClipStore(text, length) != 0)
        ShowErrorBox(kErrMemory);
}
