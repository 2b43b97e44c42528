// Reading the open line document: lines, texts, sizes and the title text.
#include "calcsys/documents/LineDocItem.h"
#include "calcsys/documents/LineDocument.h"

#include "calcsys/memory/TokenString.h"
#include "platform/Endian.h"

#include <cstring>

namespace {

// Answers questions about single lines of the open document and prepares title text. Each query
// opens the item again through OpenLineDoc, so nothing is cached between calls, and a missing or
// damaged item reads as one without lines. Body and text pointers lead into the item itself and
// must be fetched again after the document changes. LineDocGetInfo combines stored sizes, fixed
// sizes and widths worked out from the text. IsPlainText and MakeTitleLine work on their arguments
// alone.
constexpr std::uint32_t kCharWidth = 6;
constexpr std::uint32_t kScreenWidth = 128;
constexpr const char* kTitleLead = "======";
constexpr const char* kTitleTail = "=======";
constexpr std::size_t kTitleNameColumns = 14;
constexpr std::size_t kExtensionLength = 4;

// Characters of a zero-terminated text (a two-byte code counting one).
std::uint32_t CharacterCount(const std::uint8_t* text)
{
    std::uint32_t count = 0;
    // There is no limit besides the terminator, so the text must come from LineBodyText, which has
    // already found one.
    for (std::uint32_t i = 0; text[i] != 0; ++count)
        i += TokIsLeadByte(text[i]) ? 2 : 1;
    return count;
}

// The stored {width, height} of a line whose body holds them, at `at`.
bool StoredSize(const LineDocItem& item, std::uint32_t line, std::uint32_t at, LineInfo* info)
{
    // Width and height take 4 bytes. If they do not fit, info keeps the zeros that LineDocGetInfo
    // put there.
    if (item.BodySize(line) < at + 4)
        return false;
    info->width = LoadLE16(item.Body(line) + at);
    info->height = LoadLE16(item.Body(line) + at + 2);
    return true;
}

} // namespace

std::uint32_t LineDocCount()
{
    return OpenLineDoc().count;
}

std::uint32_t LineDocTag(std::uint32_t line)
{
    return OpenLineDoc().Tag(line);
}

std::uint8_t* LineDocBody(std::uint32_t line)
{
    const LineDocItem item = OpenLineDoc();
    return line < item.count ? item.Body(line) : nullptr;
}

std::uint8_t* LineDocText(std::uint32_t line)
{
    const LineDocItem item = OpenLineDoc();
    if (line >= item.count)
        return nullptr;
    const std::uint8_t* text = LineBodyText(item.Tag(line), item.Body(line), item.BodySize(line));
    // The text lies in the item's own writable bytes, so removing const is valid and a caller can
    // edit it in place.
    return const_cast<std::uint8_t*>(text);
}

std::uint32_t LineDocLineSize(std::uint32_t line)
{
    const LineDocItem item = OpenLineDoc();
    return line < item.count ? item.BodySize(line) : 0;
}

std::uint32_t LineDocHeight(std::uint32_t line)
{
    const LineDocItem item = OpenLineDoc();
    return line < item.count ? LineBodyHeight(item.Tag(line), item.Body(line), item.BodySize(line)) : 0;
}

void LineDocGetInfo(std::uint32_t line, LineInfo* info)
{
    *info = LineInfo{};
    // An index past the last line leaves the cleared info, whose tag 0 tells the caller that there
    // is no such line.
    const LineDocItem item = OpenLineDoc();
    if (line >= item.count)
        return;
    info->tag = item.Tag(line);
    switch (info->tag) {
    case LINE_INPUT:
    case LINE_MATH_TEXT: StoredSize(item, line, 0, info); break;
    case LINE_RESULT: StoredSize(item, line, kLineValueSize, info); break;
    case LINE_SEPARATOR: *info = {info->tag, kScreenWidth, kTextLineHeight}; break;
    case LINE_STRIP: *info = {info->tag, kScreenWidth, kStripLineHeight}; break;
    case LINE_TITLE:
    case LINE_PLAIN_TEXT: {
        const std::uint8_t* text = LineBodyText(info->tag, item.Body(line), item.BodySize(line));
        const std::uint32_t width = text != nullptr ? kCharWidth * CharacterCount(text) : 0;
        // Five characters give 30 pixels; 22 would give 132 and are held to the screen's 128.
        info->width = static_cast<std::uint16_t>(width < kScreenWidth ? width : kScreenWidth);
        info->height = kTextLineHeight;
        break;
    }
    default: break;
    }
}

// Returns 1 for an empty text. The limit on i ends the scan of an unterminated one.
int IsPlainText(const std::uint8_t* text)
{
    for (std::uint32_t i = 0; i < kLineTextRoom && text[i] != 0;) {
        const std::uint8_t lead = text[i];
        // These three prefixes are allowed although they lie above 0x7F. For other bytes the range
        // test comes before the skip, so a different lead byte from 0x80 up makes the text
        // mathematical.
        const bool prefix = lead == 0xE5 || lead == 0xE6 || lead == 0xE7;
        if (!prefix && (lead >= 0x80 || (lead >= 0x1A && lead <= 0x1F) || lead == 0x7F))
            return 0;
        i += TokIsLeadByte(lead) ? 2 : 1;
    }
    return 1;
}

// Writes the file name between two runs of equals signs. The buffer must hold kTitleLineSize
// bytes, and a null path gives an empty name.
void MakeTitleLine(char* buffer, const std::uint16_t* path)
{
    std::size_t start = 0;
    std::size_t length = 0;
    for (; path != nullptr && path[length] != 0; ++length) {
        if (path[length] == '\\')
            start = length + 1;
    }
    std::size_t name = length - start;
    // The last four characters are dropped unseen as the extension, so NOTES.abc leaves NOTES and
    // a name of four characters or fewer leaves nothing.
    name = name > kExtensionLength ? name - kExtensionLength : 0;
    const std::size_t lead = std::strlen(kTitleLead);
    const std::size_t tail = std::strlen(kTitleTail);
    // What remains beside both runs and the terminator; a longer name is cut to it, so the tail
    // still fits.
    const std::size_t room = kTitleLineSize - 1 - lead - tail;
    if (name > room)
        name = room;
    std::size_t at = 0;
    std::memcpy(buffer, kTitleLead, lead);
    at += lead;
    for (std::size_t i = 0; i < name; ++i)
        buffer[at++] = static_cast<char>(path[start + i]);
    // The tail starts at column 14 for names of up to 8 characters: NOTES ends at column 11 and
    // gets 3 spaces. A longer name gets none and pushes the tail right.
    while (at < kTitleNameColumns)
        buffer[at++] = ' ';
    // The extra byte is the terminator of the tail, which also closes the line.
    std::memcpy(buffer + at, kTitleTail, tail + 1);
}
