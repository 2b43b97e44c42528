/*
 * Builds a character tree from a sorted spelling list, level by level. A work list holds, for each
 * node, the range of spellings that share its text; handling a node sets its value, creates its
 * children, queues their ranges and then stores its links as a short list or a row. The tree
 * copies characters and values, so the spellings' text is needed only during the build.
 */
#include "common/codes/SpellingTrie.h"

#include <new>

std::unique_ptr<CKesSpellingTrie> CKesSpellingTrie::Build(const std::vector<Spelling>& spellings)
{
    std::unique_ptr<CKesSpellingTrie> trie(new (std::nothrow) CKesSpellingTrie());
    if (!trie)
        return nullptr;
    try {
        // Nodes are made breadth first: each is a range of the sorted spellings that share its
        // text of `depth` characters, and its children are made next to each other.
        struct Pending {
            std::uint32_t node;
            std::size_t first, end, depth;
        };
        // With "a", "ab" and "b", the root's range 0 to 3 makes node 1 for "a" with range 0 to 2
        // and node 2 for "b"; node 1 then takes the value of "a" and makes node 3 for "ab".
        std::vector<Pending> pending{{0, 0, spellings.size(), 0}};
        trie->m_nodes.emplace_back();
        for (std::size_t p = 0; p < pending.size(); ++p) {
            // Copied, not referenced, because the push_back below may move the list's storage.
            const Pending at = pending[p];
            std::size_t i = at.first;
            // The spelling equal to the node's text sorts first in its range; repeats follow it.
            if (i < at.end && spellings[i].text.size() == at.depth) {
                trie->m_nodes[at.node].value = spellings[i].value;
                while (i < at.end && spellings[i].text.size() == at.depth)
                    ++i;
            }
            std::vector<unsigned char> chars;
            std::vector<std::uint32_t> children;
            // The spellings left in the range are longer than `depth`, thanks to the sort order,
            // so text[at.depth] is within bounds. An unsorted list would break this and split one
            // character into several children.
            while (i < at.end) {
                const unsigned char ch = static_cast<unsigned char>(spellings[i].text[at.depth]);
                std::size_t j = i + 1;
                while (j < at.end && static_cast<unsigned char>(spellings[j].text[at.depth]) == ch)
                    ++j;
                const auto child = static_cast<std::uint32_t>(trie->m_nodes.size());
                trie->m_nodes.emplace_back();
                pending.push_back({child, i, j, at.depth + 1});
                chars.push_back(ch);
                children.push_back(child);
                i = j;
            }
            // This reference is taken only after the children are made, since emplace_back may
            // move the nodes.
            Node& node = trie->m_nodes[at.node];
            if (at.node == 0 || chars.size() > kMaxListEdges) {
                node.hasRow = true;
                node.children = static_cast<std::uint32_t>(trie->m_rows.size());
                // Zero can mean "no child" because node 0 is the root, which is nobody's child.
                trie->m_rows.resize(trie->m_rows.size() + 256, 0);
                for (std::size_t k = 0; k < chars.size(); ++k)
                    trie->m_rows[node.children + chars[k]] = children[k];
            } else {
                node.edgeCount = static_cast<std::uint8_t>(chars.size());
                node.children = static_cast<std::uint32_t>(trie->m_edgeChars.size());
                // Characters and child nodes are appended in step, so one index serves both lists
                // in Next.
                trie->m_edgeChars.insert(trie->m_edgeChars.end(), chars.begin(), chars.end());
                trie->m_edgeNodes.insert(trie->m_edgeNodes.end(), children.begin(), children.end());
            }
        }
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return trie;
}
