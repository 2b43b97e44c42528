/*
 * Measures and copies token text inside a bounded room. The walks step by whole tokens, so a zero
 * that is a token's second byte does not end the text.
 */
#include "calcsys/memory/ItemText.h"

#include "calcsys/memory/TokenStream.h"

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

std::uint32_t ItemTextCut(const TokByte* text, int whole, std::uint32_t room)
{
    if (text == nullptr)
        return 0;
    std::uint32_t at = 0;
    while (at < room && text[at] != 0) {
        const std::uint32_t step = TokIsLeadByte(text[at]) ? 2u : 1u;
        // Written as a subtraction because room may be 0xFFFFFFFF, where at + step could wrap.
        if (step > room - at)
            break;
        // A one-byte token fills both bytes of its cell.
        const TokenCell cell{text[at], step == 2u ? text[at + 1] : text[at]};
        if (whole == 0 && IsStatementEnd(&cell))
            break;
        at += step;
    }
    return at;
}
