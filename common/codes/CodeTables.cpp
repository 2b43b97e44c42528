/*
 * Translates calculator codes into spelled text and back, using static rows of 256 spellings per
 * token class. Going forward, KesCodesToText splits the bytes into class and code and looks each
 * spelling up directly. Going back, CKesReverseTable::Build sorts the (class, code) pairs by
 * spelling and builds a trie from them, which Parse walks for the longest match.
 * CKesReverseTableSet holds one such table for each of generations 4, 5 and 7, and its Parse
 * leaves text alone until Make has succeeded.
 */
#include "common/codes/CodeTables.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

int KesTokenClassOfLead(BYTE byte)
{
    switch (byte) {
    case 0x7F: return 1;
    case 0xF7: return 2;
    case 0xF9: return 3;
    case 0xE5: return 4;
    case 0xE6: return 5;
    default: return 0;
    }
}

BYTE KesLeadOfTokenClass(int tokenClass)
{
    static const BYTE leads[KES_TOKEN_CLASSES] = {0x00, 0x7F, 0xF7, 0xF9, 0xE5, 0xE6};
    // An out-of-range class gives 0 like class 0, so the array is not read past its ends.
    return tokenClass > 0 && tokenClass < KES_TOKEN_CLASSES ? leads[tokenClass] : 0;
}

namespace {

// The rows of each generation, in class order.
const char* const* const kAscii4[] = {g_ascii4Class0, g_ascii4Class1, g_ascii4Class2};
const char* const* const kAscii5[] = {g_ascii5Class0, g_ascii5Class1, g_ascii5Class2, g_ascii5Class3};
const char* const* const kAscii7[] = {g_ascii7Class0, g_ascii7Class1, g_ascii7Class2,
                                      g_ascii7Class3, g_ascii7Class4, g_ascii7Class5};
const char* const* const kCg4[] = {g_cg4Class0, g_cg4Class1, g_cg4Class2, g_cg4Class3, g_cg4Class4, g_cg4Class5};
const char* const* const kCg5[] = {g_cg5Class0, g_cg5Class1, g_cg5Class2, g_cg5Class3, g_cg5Class4, g_cg5Class5};
const char* const* const kCg7[] = {g_cg7Class0, g_cg7Class1, g_cg7Class2, g_cg7Class3, g_cg7Class4, g_cg7Class5};

template <std::size_t N>
KesSpellingTable MakeTable(short generation, const char* const* const (&rows)[N])
{
    static_assert(N <= KES_TOKEN_CLASSES);
    KesSpellingTable t;
    t.generation = generation;
    t.rowCount = int(N);
    // Rows from N on stay null, so callers must compare a class with rowCount before calling Text.
    std::copy(rows, rows + N, t.rows);
    return t;
}

KesSpellingTable NoTable(short generation)
{
    KesSpellingTable t;
    t.generation = generation;
    return t;
}

// Index of a generation's reverse table in a CKesReverseTableSet; -1 for other generations.
int ReverseIndex(short generation)
{
    return generation == 4 ? 0 : generation == 5 ? 1 : generation == 7 ? 2 : -1;
}

// Must keep the order of ReverseIndex: Make stores by position in this array, Parse looks up by
// that index.
const short kReverseGenerations[3] = {4, 5, 7};

} // namespace

KesSpellingTable KesAsciiSpellingTable(short generation)
{
    switch (generation) {
    case 4: return MakeTable(generation, kAscii4);
    case 5: return MakeTable(generation, kAscii5);
    case 7: return MakeTable(generation, kAscii7);
    default: return NoTable(generation);
    }
}

KesSpellingTable KesCgSpellingTable(short generation)
{
    switch (generation) {
    case 4: return MakeTable(generation, kCg4);
    case 5: return MakeTable(generation, kCg5);
    case 7: return MakeTable(generation, kCg7);
    default: return NoTable(generation);
    }
}

std::string KesCodesToText(std::string_view codes, const KesSpellingTable& table, bool breakAfterMarks)
{
    std::string text;
    if (table.rowCount == 0)
        return text; // unknown generation: nothing is written
    // Only saves early regrowth; longer texts still grow past it.
    text.reserve(4096);
    std::size_t i = 0;
    while (i < codes.size()) {
        const BYTE byte = BYTE(codes[i]);
        // Tested only where a code starts: in 0x7F 0xFF the 0xFF is a second byte and does not end
        // the text.
        if (byte == 0xFF || (byte == 0x00 && table.generation == 7))
            break;
        const int tokenClass = KesTokenClassOfLead(byte);
        BYTE code = byte;
        if (tokenClass != 0) {
            code = i + 1 < codes.size() ? BYTE(codes[i + 1]) : 0x00;
            // May step one past the end after a lone final lead byte; the loop condition allows
            // for that.
            i += 2;
        } else {
            i += 1;
        }
        // With three rows, 0xF9 0x41 is class 3 and has no row, so it becomes the class 0
        // spellings of 0xF9 and then 0x41.
        if (tokenClass < table.rowCount) {
            text += table.Text(tokenClass, code);
        } else {
            text += table.Text(0, byte);
            text += table.Text(0, code);
        }
        // The class test keeps a two-byte code such as 0x7F 0x0D from getting a line break.
        if (breakAfterMarks && tokenClass == 0 && (code == 0x0C || code == 0x0D))
            text += "\r\n";
    }
    return text;
}

std::unique_ptr<CKesReverseTable> CKesReverseTable::Build(const KesSpellingTable& table)
{
    std::unique_ptr<CKesReverseTable> reverse(new (std::nothrow) CKesReverseTable());
    if (!reverse)
        return nullptr;
    const int count = table.rowCount * KES_TOKEN_CODES;
    // Two bytes an entry: six rows make 1,536 entries and 3,072 bytes.
    reverse->m_entries = CByteBlock::Alloc(std::size_t(count) * 2);
    if (!reverse->m_entries)
        return nullptr;
    reverse->m_table = table;
    reverse->m_count = count;

    // Entries in class-then-code order; the sort keeps that order among equal texts.
    std::vector<int> order;
    try {
        order.resize(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    std::iota(order.begin(), order.end(), 0);
    // Index i packs class and code: 300 is class 1, code 44.
    auto text = [&table](int i) { return std::string_view(table.Text(i / KES_TOKEN_CODES, BYTE(i % KES_TOKEN_CODES))); };
    for (int i = 0; i < count; ++i)
        reverse->m_maxLength = std::max(reverse->m_maxLength, int(text(i).size()));
    std::sort(order.begin(), order.end(), [&text](int a, int b) {
        const int c = text(a).compare(text(b));
        // std::sort is not stable, so equal texts are ordered by index explicitly.
        return c != 0 ? c < 0 : a < b;
    });
    BYTE* out = reverse->m_entries->data();
    for (int i = 0; i < count; ++i) {
        out[2 * i] = BYTE(order[std::size_t(i)] / KES_TOKEN_CODES);
        out[2 * i + 1] = BYTE(order[std::size_t(i)] % KES_TOKEN_CODES);
    }

    // TextAt, ClassAt and CodeAt read m_table and m_entries, so both must be filled before this
    // step.
    std::vector<CKesSpellingTrie::Spelling> spellings;
    try {
        spellings.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            spellings.push_back({reverse->TextAt(i), std::uint16_t(reverse->ClassAt(i) << 8 | reverse->CodeAt(i))});
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    reverse->m_trie = CKesSpellingTrie::Build(spellings);
    if (!reverse->m_trie)
        return nullptr;
    return reverse;
}

std::string CKesReverseTable::Parse(std::string_view text) const
{
    constexpr std::uint16_t kEndMark = 0x00FF; // class 0, code 0xFF: "EOF"
    std::string codes;
    codes.reserve(text.size());
    const auto* const chars = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t pos = 0;
    bool secondByteNext = false; // the last code appended was a lead byte on its own
    while (pos < size) {
        // The longest spelling that begins here; "EOF" counts only as the second byte of a code.
        std::uint16_t found = CKesSpellingTrie::kNoValue;
        std::size_t length = 0;
        std::uint32_t node = 0;
        // The walk goes on after a match in case a longer one follows. With spellings "ab" and
        // "abcd", the text "abce" fails at "e" and falls back to "ab", length 2; parsing resumes
        // at "c". Node 0 is both the root to start from and the sign that no branch continues.
        for (std::size_t k = pos; k < size;) {
            node = m_trie->Next(node, chars[k++]);
            if (node == 0)
                break;
            const std::uint16_t value = m_trie->ValueAt(node);
            if (value != CKesSpellingTrie::kNoValue && (value != kEndMark || secondByteNext)) {
                found = value;
                length = k - pos;
            }
        }
        if (found == CKesSpellingTrie::kNoValue) {
            ++pos; // begins no spelling: dropped
            continue;
        }
        const int tokenClass = found >> 8;
        const BYTE code = BYTE(found);
        if (tokenClass != 0)
            codes += char(KesLeadOfTokenClass(tokenClass));
        codes += char(code);
        // After a lone lead byte the next single byte is its second byte, even if it is itself a
        // lead value: for 0xF9 0xF9 the flag goes true, then false, so a following "EOF" is not
        // taken as 0xFF.
        secondByteNext = !secondByteNext && tokenClass == 0 && KesTokenClassOfLead(code) != 0;
        pos += length;
    }
    return codes;
}

void CKesReverseTableSet::Make()
{
    std::unique_ptr<CKesReverseTable> made[3];
    for (int i = 0; i < 3; ++i) {
        // Built into locals first, so the members are replaced only once all three exist. A
        // failure also frees tables left from an earlier Make.
        made[i] = CKesReverseTable::Build(m_tableOf(kReverseGenerations[i]));
        if (!made[i]) {
            Destroy();
            return;
        }
    }
    for (int i = 0; i < 3; ++i)
        m_tables[i] = std::move(made[i]);
}

void CKesReverseTableSet::Destroy()
{
    for (auto& table : m_tables)
        table.reset();
}

void CKesReverseTableSet::Parse(short generation, CString& text) const
{
    for (const auto& table : m_tables)
        if (!table)
            return;
    const int index = ReverseIndex(generation);
    if (index < 0)
        return;
    // The parser builds a separate string, so `text` is fully read before it is overwritten.
    text = CString(m_tables[index]->Parse(text.view()));
}
