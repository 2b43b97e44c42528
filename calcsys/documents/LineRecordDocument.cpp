// Readers of the line-record layout, bounded by the item's size.
#include "calcsys/documents/LineRecordDocument.h"

#include "calcsys/memory/TokenString.h"
#include "platform/Endian.h"

std::int32_t LinePaddedLength(const std::uint8_t* text, std::uint32_t room)
{
    std::uint32_t i = 0;
    while (i < room && text[i] != 0)
        i += TokIsLeadByte(text[i]) ? 2 : 1;
    if (i >= room)
        return -1;
    const std::uint32_t padded = (i + 4) & ~3u;
    return padded <= room ? static_cast<std::int32_t>(padded) : -1;
}

std::uint32_t LineRecordView::Count() const
{
    return size_ >= 4 ? LoadLE32(data_) : 0;
}

LineRecordView::LineRecordView(const std::uint8_t* data, std::uint32_t size) : data_(data), size_(size), words_(0)
{
    // The words end at the first zero word; one that would reach past the
    // item's end (where the zero word must still fit) ends them too.
    while (8 + 4 * static_cast<std::uint64_t>(words_) <= size_ && LoadLE32(data_ + 4 + 4 * words_) != 0)
        ++words_;
}

std::uint32_t LineRecordView::Word(std::uint32_t i) const
{
    return i < words_ ? LoadLE32(data_ + 4 + 4 * i) : 0;
}

std::int64_t LineRecordView::BodyOffset(std::uint32_t i) const
{
    const std::uint32_t word = Word(i);
    if (word == 0 || (word & kLineOffsetMask) > size_)
        return -1;
    return word & kLineOffsetMask;
}

std::int64_t LineRecordView::BodySize(std::uint32_t i) const
{
    const std::int64_t start = BodyOffset(i);
    if (start < 0)
        return -1;
    std::int64_t end = size_;
    if (Word(i + 1) != 0) {
        end = BodyOffset(i + 1);
        if (end < 0)
            return -1;
    }
    return end >= start ? end - start : -1;
}
