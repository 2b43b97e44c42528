// The spellings of a token table as a tree of their characters, so that the longest spelling at a
// place in a text is found in one walk over its characters instead of a search per length.
//
// Node 0 is the empty text; each node is a text that begins at least one spelling and may itself
// be a spelling, with its 16-bit value (the reverse tables keep class << 8 | code there). A node
// with few next characters keeps them as a short list; the empty text and nodes with many keep a
// row of 256 slots.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class CKesSpellingTrie {
public:
    static constexpr std::uint16_t kNoValue = 0xFFFF;

    struct Spelling {
        std::string_view text; // non-empty
        std::uint16_t value;   // not kNoValue
    };

    // Builds the tree of `spellings`, sorted by text in strcmp order; where texts repeat, the first
    // one's value is kept. Null when its memory cannot be had.
    static std::unique_ptr<CKesSpellingTrie> Build(const std::vector<Spelling>& spellings);

    // The node reached from `node` by the character `ch`, or 0 when no spelling goes on that way.
    std::uint32_t Next(std::uint32_t node, unsigned char ch) const
    {
        const Node& n = m_nodes[node];
        if (n.hasRow)
            return m_rows[n.children + ch];
        for (std::uint32_t i = n.children, end = n.children + n.edgeCount; i < end; ++i)
            if (m_edgeChars[i] == ch)
                return m_edgeNodes[i];
        return 0;
    }
    // The value of the spelling that ends at `node`, or kNoValue.
    std::uint16_t ValueAt(std::uint32_t node) const { return m_nodes[node].value; }

private:
    // At most this many next characters are kept as a list; more get a row.
    static constexpr std::size_t kMaxListEdges = 8;

    struct Node {
        std::uint32_t children = 0; // first entry in the edge list, or first slot of its row
        std::uint16_t value = kNoValue;
        std::uint8_t edgeCount = 0; // list length (no row)
        bool hasRow = false;
    };

    CKesSpellingTrie() = default;

    std::vector<Node> m_nodes;
    std::vector<unsigned char> m_edgeChars;
    std::vector<std::uint32_t> m_edgeNodes;
    std::vector<std::uint32_t> m_rows;
};
