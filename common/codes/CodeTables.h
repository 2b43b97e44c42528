// The token spelling tables of the calculator code classes, and the sorted reverse tables that turn
// spellings back into codes.
//
// A calculator code is a single byte (token class 0) or a lead byte followed by a second byte:
// 0x7F class 1, 0xF7 class 2, 0xF9 class 3, 0xE5 class 4, 0xE6 class 5. Each generation has one
// row of 256 texts per class, indexed by the single or second byte: escaped-ASCII rows (classes 0
// to 2 in generation 4, 0 to 3 in generation 5, 0 to 5 in generation 7) and display-font rows
// (classes 0 to 5 in every generation). Every text is non-empty and holds no NUL byte.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "common/codes/KesmoCode.h"
#include "common/codes/SpellingTrie.h"
#include "platform/ByteBlock.h"
#include "platform/CString.h"
#include "platform/Types.h"

enum : int { KES_TOKEN_CLASSES = 6, KES_TOKEN_CODES = 256 };

// Escaped-ASCII rows.
extern const char* const g_ascii4Class0[256];
extern const char* const g_ascii4Class1[256];
extern const char* const g_ascii4Class2[256];
extern const char* const g_ascii5Class0[256];
extern const char* const g_ascii5Class1[256];
extern const char* const g_ascii5Class2[256];
extern const char* const g_ascii5Class3[256];
extern const char* const g_ascii7Class0[256];
extern const char* const g_ascii7Class1[256];
extern const char* const g_ascii7Class2[256];
extern const char* const g_ascii7Class3[256];
extern const char* const g_ascii7Class4[256];
extern const char* const g_ascii7Class5[256];

// Display-font rows.
extern const char* const g_cg4Class0[256];
extern const char* const g_cg4Class1[256];
extern const char* const g_cg4Class2[256];
extern const char* const g_cg4Class3[256];
extern const char* const g_cg4Class4[256];
extern const char* const g_cg4Class5[256];
extern const char* const g_cg5Class0[256];
extern const char* const g_cg5Class1[256];
extern const char* const g_cg5Class2[256];
extern const char* const g_cg5Class3[256];
extern const char* const g_cg5Class4[256];
extern const char* const g_cg5Class5[256];
extern const char* const g_cg7Class0[256];
extern const char* const g_cg7Class1[256];
extern const char* const g_cg7Class2[256];
extern const char* const g_cg7Class3[256];
extern const char* const g_cg7Class4[256];
extern const char* const g_cg7Class5[256];

// The token class of a lead byte (1 to 5), or 0 for any other byte (0xE7 included).
int KesTokenClassOfLead(BYTE byte);
// The lead byte of a token class 1 to 5; 0 for class 0.
BYTE KesLeadOfTokenClass(int tokenClass);

// A generation's spelling table: `rowCount` rows of 256 texts. An unknown generation has no rows.
struct KesSpellingTable {
    short generation = 0;
    int rowCount = 0;
    const char* const* rows[KES_TOKEN_CLASSES] = {};

    const char* Text(int tokenClass, BYTE code) const { return rows[tokenClass][code]; }
};
KesSpellingTable KesAsciiSpellingTable(short generation);
KesSpellingTable KesCgSpellingTable(short generation);

// Calculator codes written as text, one spelling a code, through a generation's spelling table.
// 0xFF ends the codes in every generation, 0x00 in generation 7. A lead byte takes the next byte
// as its second byte (0x00 when it is the last byte). A code whose class has no row in the table
// is written as the single-byte spellings of its lead byte and of its second byte, which read
// back to the same two bytes. With `breakAfterMarks`, CR LF follows the spellings of the single
// bytes 0x0C and 0x0D. A table without rows (an unknown generation) gives an empty text.
std::string KesCodesToText(std::string_view codes, const KesSpellingTable& table, bool breakAfterMarks);

// A reverse table: one two-byte entry (class, code) for every text of a spelling table, sorted by
// the texts in strcmp order; texts that two codes share keep the code first in class-then-code
// order in front. Also holds the length of the longest text, and the texts as a tree of their
// characters that Parse walks.
class CKesReverseTable {
public:
    // Builds the reverse table of a spelling table; null when its memory cannot be had.
    static std::unique_ptr<CKesReverseTable> Build(const KesSpellingTable& table);

    int GetCount() const { return m_count; }
    int GetMaxLength() const { return m_maxLength; }
    // Entry i of the sorted array: its class and code.
    int ClassAt(int i) const { return m_entries->data()[2 * i]; }
    BYTE CodeAt(int i) const { return m_entries->data()[2 * i + 1]; }
    const char* TextAt(int i) const { return m_table.Text(ClassAt(i), CodeAt(i)); }

    // Parses spelled text back into codes, longest spelling first: each spelling appends the lead
    // byte of its class (none for class 0) and its code; characters that begin no spelling are
    // dropped. The text "EOF" (the spelling of the single byte 0xFF) becomes 0xFF only as the
    // second byte right after the spelling of a lead byte; anywhere else its letters stay letters.
    std::string Parse(std::string_view text) const;

private:
    CKesReverseTable() = default;
    KesSpellingTable m_table;
    HGLOBALBLOCK m_entries;
    std::unique_ptr<CKesSpellingTrie> m_trie; // values class << 8 | code
    int m_count = 0;
    int m_maxLength = 0;
};

// The reverse tables of generations 4, 5 and 7 for one kind of spelling table (escaped ASCII or
// display text), from Make to Destroy.
class CKesReverseTableSet {
public:
    using TableOf = KesSpellingTable (*)(short generation);
    explicit constexpr CKesReverseTableSet(TableOf tableOf) : m_tableOf(tableOf) {}

    // Builds the three reverse tables; when memory for any of them runs short none is kept.
    void Make();
    // Frees the reverse tables; a second call does nothing.
    void Destroy();
    // Parses spelled `text` back into codes in place (see CKesReverseTable::Parse). The text stays
    // as it is when any of the three tables is missing or the generation is not 4, 5 or 7.
    void Parse(short generation, CString& text) const;

private:
    TableOf m_tableOf;
    std::unique_ptr<CKesReverseTable> m_tables[3];
};

// A calculator token string held for conversion: calculator codes or their spellings, according to
// the last conversion. The base of CKesAsciiCode and CKesCgCode.
class CKesTokenString : public CKesTextCode {
public:
    using CKesTextCode::CKesTextCode;
    CKesTokenString() = default;

    virtual const CString& GetStrData() const { return m_text; }

protected:
    CKesTokenString(const CKesTokenString&) = default;
    CKesTokenString& operator=(const CKesTokenString&) = default;
    ~CKesTokenString() = default;
};
