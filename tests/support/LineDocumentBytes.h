// Line-record documents built byte by byte for tests: padded texts, strip
// headers and whole documents (count, line words, zero word, bodies).
#pragma once

#include "calcsys/documents/LineRecordDocument.h"
#include "platform/Endian.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace linedoc {

using Bytes = std::vector<std::uint8_t>;
using Line = std::pair<std::uint32_t, Bytes>; // tag, body

// The text, its terminator and padding to a multiple of 4 (the padding
// bytes are `pad`: nothing may read them).
inline Bytes PaddedText(const std::string& text, std::uint8_t pad = 0)
{
    Bytes out(text.begin(), text.end());
    out.push_back(0);
    out.resize((out.size() + 3) & ~std::size_t(3), pad);
    return out;
}

inline Bytes Word32(std::uint32_t value)
{
    Bytes out(4);
    StoreLE32(out.data(), value);
    return out;
}

// A strip header's body: 16 header bytes, the padded name, the strip's data.
inline Bytes Strip(const std::string& name, const Bytes& data, std::uint8_t pad = 0)
{
    Bytes out(16, 0);
    out[12] = 3; // strip kind
    const Bytes padded = PaddedText(name, pad);
    out.insert(out.end(), padded.begin(), padded.end());
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

inline Bytes Document(const std::vector<Line>& lines)
{
    Bytes out(8 + 4 * lines.size(), 0);
    StoreLE32(out.data(), std::uint32_t(lines.size()));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        StoreLE32(out.data() + 4 + 4 * i, lines[i].first | std::uint32_t(out.size()));
        out.insert(out.end(), lines[i].second.begin(), lines[i].second.end());
    }
    return out;
}

} // namespace linedoc
