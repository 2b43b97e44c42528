// The token walkers in both directions against small reference walkers written straight from the
// rules, on random texts and codes built to hit the awkward cases: spellings cut short or run
// together, stray bytes, "EOF" with and without a lead byte before it, lead bytes at the end.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <unordered_map>

#include "common/codes/CodeTables.h"
#include "tests/support/TokenCodes.h"

namespace token_match_test {

namespace {

// Text back to codes by trying every length from the longest spelling down at each position, each
// text standing for the first of its codes in class-then-code order.
class ReferenceParser {
public:
    explicit ReferenceParser(const KesSpellingTable& table)
    {
        for (int cls = 0; cls < table.rowCount; ++cls)
            for (int code = 0; code < 256; ++code) {
                const std::string_view text = table.Text(cls, BYTE(code));
                m_codes.emplace(text, cls * 256 + code); // keeps the first
                m_longest = std::max(m_longest, text.size());
            }
    }

    std::string Parse(std::string_view text) const
    {
        std::string codes;
        bool secondByteNext = false;
        std::size_t pos = 0;
        while (pos < text.size()) {
            int found = -1;
            std::size_t length = std::min(m_longest, text.size() - pos);
            for (; length > 0; --length) {
                const auto it = m_codes.find(text.substr(pos, length));
                if (it != m_codes.end() && !(it->second == 0xFF && !secondByteNext)) {
                    found = it->second;
                    break;
                }
            }
            if (found < 0) {
                ++pos;
                continue;
            }
            codes += EntryCodes(found / 256, found % 256);
            secondByteNext = !secondByteNext && found < 256 && KesTokenClassOfLead(BYTE(found)) != 0;
            pos += length;
        }
        return codes;
    }

private:
    std::unordered_map<std::string_view, int> m_codes;
    std::size_t m_longest = 0;
};

// Codes to text, token by token.
std::string ReferenceText(std::string_view codes, const KesSpellingTable& table, bool breakAfterMarks)
{
    std::string text;
    if (table.rowCount == 0)
        return text;
    for (std::size_t i = 0; i < codes.size();) {
        const BYTE byte = BYTE(codes[i]);
        if (byte == 0xFF || (byte == 0x00 && table.generation == 7))
            break;
        const int cls = KesTokenClassOfLead(byte);
        const BYTE code = cls == 0 ? byte : i + 1 < codes.size() ? BYTE(codes[i + 1]) : BYTE(0);
        i += cls == 0 ? 1 : 2;
        if (cls < table.rowCount)
            text += table.Text(cls, code);
        else
            text = text + table.Text(0, byte) + table.Text(0, code);
        if (breakAfterMarks && cls == 0 && (code == 0x0C || code == 0x0D))
            text += "\r\n";
    }
    return text;
}

// A random text of about `size` bytes made of whole spellings, cut spellings, stray bytes, "EOF"
// and line breaks.
std::string RandomText(const KesSpellingTable& table, std::mt19937& rng, std::size_t size)
{
    std::uniform_int_distribution<int> kind(0, 9), cls(0, table.rowCount - 1), byte(0, 255);
    std::string text;
    while (text.size() < size) {
        const std::string spelling = table.Text(cls(rng), BYTE(byte(rng)));
        const std::size_t cut = std::uniform_int_distribution<std::size_t>(0, spelling.size())(rng);
        switch (kind(rng)) {
        case 0: text += spelling.substr(0, cut); break;
        case 1: text += spelling.substr(cut); break;
        case 2: text += char(byte(rng)); break;
        case 3: text += "EOF"; break;
        case 4: text += std::string(table.Text(0, KesLeadOfTokenClass(1 + byte(rng) % 5))) + "EOF"; break;
        case 5: text += "\r\n"; break;
        default: text += spelling; break;
        }
    }
    return text;
}

// Random codes of about `size` bytes: mostly tokens, some plain random bytes (terminators and lone
// lead bytes included).
std::string RandomCodes(std::mt19937& rng, std::size_t size)
{
    std::uniform_int_distribution<int> kind(0, 19), cls(0, KES_TOKEN_CLASSES - 1), byte(0, 255);
    std::string codes;
    while (codes.size() < size) {
        if (kind(rng) == 0) {
            codes += char(byte(rng));
            continue;
        }
        const int b = byte(rng);
        if (b == 0xFF || b == 0x00)
            continue;
        codes += EntryCodes(cls(rng), b);
    }
    return codes;
}

struct TableCase {
    const char* kind;
    KesSpellingTable (*tableOf)(short generation);
    bool breakAfterMarks;
};
const TableCase kTables[] = {{"ascii", KesAsciiSpellingTable, false}, {"display", KesCgSpellingTable, true}};

} // namespace

TEST(TokenMatch, ParsingAgreesWithTheReferenceOnRandomText)
{
    for (const TableCase& t : kTables) {
        for (short generation : {4, 5, 7}) {
            SCOPED_TRACE(::testing::Message() << t.kind << " generation " << generation);
            const KesSpellingTable table = t.tableOf(generation);
            const auto reverse = CKesReverseTable::Build(table);
            ASSERT_TRUE(reverse);
            const ReferenceParser reference(table);
            std::mt19937 rng(unsigned(generation) * 31u + (t.breakAfterMarks ? 1u : 0u));
            for (int round = 0; round < 40; ++round) {
                const std::string text = RandomText(table, rng, 2000);
                ASSERT_EQ(reverse->Parse(text), reference.Parse(text)) << "round " << round;
            }
            // Text written from random codes reads back as the reference reads it.
            for (int round = 0; round < 10; ++round) {
                const std::string text = ReferenceText(RandomCodes(rng, 1000), table, t.breakAfterMarks);
                ASSERT_EQ(reverse->Parse(text), reference.Parse(text)) << "round " << round;
            }
        }
    }
}

TEST(TokenMatch, WritingAgreesWithTheReferenceOnRandomCodes)
{
    for (const TableCase& t : kTables) {
        for (short generation : {3, 4, 5, 7}) {
            SCOPED_TRACE(::testing::Message() << t.kind << " generation " << generation);
            const KesSpellingTable table = t.tableOf(generation);
            std::mt19937 rng(unsigned(generation) * 17u + (t.breakAfterMarks ? 1u : 0u));
            for (int round = 0; round < 50; ++round) {
                std::string codes = RandomCodes(rng, 1000);
                if (round % 2 == 1)
                    codes += char(KesLeadOfTokenClass(1 + round % 5)); // a lead byte at the end
                ASSERT_EQ(KesCodesToText(codes, table, t.breakAfterMarks),
                          ReferenceText(codes, table, t.breakAfterMarks))
                    << "round " << round;
            }
        }
    }
}

}  // namespace token_match_test
