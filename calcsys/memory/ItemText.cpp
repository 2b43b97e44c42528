#include "calcsys/memory/ItemText.h"

#include "calcsys/eval/TokenStream.h"

#include <cstring>

std::uint32_t ItemTextLength(const TokByte* p, std::uint32_t room)
{
    if (p == nullptr)
        return 0;
    std::uint32_t i = 0;
    while (i < room && p[i] != 0) {
        const std::uint32_t step = TokIsLeadByte(p[i]) ? 2u : 1u;
        if (i + step > room)
            break;
        i += step;
    }
    return i;
}

std::vector<TokByte> ItemTextCopy(const TokByte* p, std::uint32_t room)
{
    const std::uint32_t length = ItemTextLength(p, room);
    std::vector<TokByte> copy(length + 1u, 0);
    if (length != 0)
        std::memcpy(copy.data(), p, length);
    return copy;
}

std::uint32_t ItemTextCut(const TokByte* text, int whole)
{
    if (text == nullptr)
        return 0;
    const TokByte* pos = text;
    for (;;) {
        const TokByte* start = pos;
        TokenCell cell{1, 0};
        NextToken(&cell, &pos);
        if (cell.lead == 0 || (whole == 0 && IsStatementEnd(&cell)))
            return static_cast<std::uint32_t>(start - text);
    }
}
