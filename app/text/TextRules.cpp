// The program text window's rules: marks, font sizes, token commands, title, typing and the
// display-font characters.
#include "app/text/TextRules.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <vector>
#include <cstring>

namespace {
const FontSizeRow kFontSizes[] = {
    {51000, "&7", -10},  {51001, "&8", -11},  {51002, "&9", -14},  {51003, "1&0", -16},
    {51004, "1&2", -19}, {51005, "1&4", -20}, {51006, "&18", -28}, {51007, "27", -42},
};

const unsigned char kGroupLeads[] = {0x00, 0x7F, 0xF7, 0xF9, 0xE5, 0xE6};
constexpr unsigned kTokenBase = 0x8000;
constexpr unsigned kSwapA5 = 0x81A5;
constexpr unsigned kSwapA6 = 0x81A6;

// A run of disabled tokens: lead byte (0 for one-byte tokens) and last bytes first..last.
struct DisabledRun {
    unsigned char lead;
    unsigned char first;
    unsigned char last;
};

const DisabledRun kDisabled4[] = {
    {0x00, 0xBB, 0xBB}, {0x7F, 0x85, 0x86}, {0x7F, 0x90, 0x90}, {0x7F, 0xD6, 0xD6},
    {0x7F, 0xE9, 0xEF}, {0xF7, 0x13, 0x16}, {0xF7, 0x1C, 0x1F}, {0xF7, 0x2B, 0x2D},
    {0xF7, 0x3F, 0x3F}, {0xF7, 0x8C, 0x8F}, {0xF7, 0x9F, 0x9F}, {0xF7, 0xBE, 0xBF},
    {0xF7, 0xCE, 0xCE}, {0xF9, 0x05, 0x0C}, {0xF9, 0x10, 0x18}, {0xF9, 0x1B, 0x1E},
    {0xF9, 0x20, 0x23},
};
const DisabledRun kDisabled5[] = {
    {0x00, 0x13, 0x19}, {0x00, 0xBB, 0xBB}, {0x00, 0xDD, 0xDD}, {0x00, 0xF0, 0xF5},
    {0x7F, 0x31, 0x39}, {0x7F, 0x64, 0x68}, {0x7F, 0x85, 0x86}, {0x7F, 0x99, 0x9A},
    {0x7F, 0xB8, 0xB8}, {0x7F, 0xBC, 0xBD}, {0x7F, 0xC0, 0xCD}, {0x7F, 0xD0, 0xD5},
    {0x7F, 0xD7, 0xDD}, {0x7F, 0xE9, 0xEF}, {0xF7, 0x13, 0x16}, {0xF7, 0x1C, 0x1F},
    {0xF7, 0x2B, 0x2D}, {0xF7, 0x3A, 0x3F}, {0xF7, 0x54, 0x54}, {0xF7, 0x62, 0x62},
    {0xF7, 0x8C, 0x8F}, {0xF7, 0x99, 0x9D}, {0xF7, 0x9F, 0x9F}, {0xF7, 0xB2, 0xBF},
    {0xF7, 0xC6, 0xC6}, {0xF7, 0xC9, 0xC9}, {0xF7, 0xCE, 0xCE}, {0xF7, 0xD6, 0xD6},
    {0xF7, 0xD9, 0xD9},
};
const DisabledRun kDisabled7[] = {
    {0x7F, 0x31, 0x39}, {0x7F, 0x99, 0x9A}, {0x7F, 0xB8, 0xB8}, {0x7F, 0xBC, 0xBD},
    {0x7F, 0xC0, 0xCB}, {0x7F, 0xD0, 0xD5}, {0x7F, 0xD7, 0xDC}, {0xF7, 0x3A, 0x3E},
    {0xF7, 0x54, 0x54}, {0xF7, 0x99, 0x9D}, {0xF9, 0x23, 0x23},
};

template <std::size_t N>
bool InRuns(const DisabledRun (&runs)[N], unsigned char lead, unsigned char code)
{
    return std::any_of(std::begin(runs), std::end(runs), [&](const DisabledRun& run) {
        return run.lead == lead && code >= run.first && code <= run.last;
    });
}

bool IsMark(unsigned char c, const DisplayMarks& marks)
{
    return c == marks.lineEnd || c == marks.lineEnd2;
}

// Display-font characters with a look-alike, per font (the glyphs drawn as two characters follow
// below); every other byte gets a stand-in. Each character stands for one byte only, so that the
// shown text reads back to the same bytes.
struct LookAlike {
    unsigned char byte;
    char32_t character;
};

// The font of generation 4.
const LookAlike kGraphFont[] = {
    {0x82, U'\u2212'}, // minus
    {0x83, U'\uFF01'}, // factorial
    {0x84, U'\u1D4D'}, // grads mark
    {0x86, U'\u00B0'}, // degrees mark
    {0x87, U'\u2192'}, // assignment arrow
    {0x88, U'\u02B3'}, // radians mark
    {0x89, U'\uFF0B'}, // plus
    {0x8A, U'\uFF21'}, {0x8B, U'\uFF22'}, {0x8C, U'\uFF23'}, // hexadecimal digits A-F (C also nCr)
    {0x8D, U'\uFF24'}, {0x8E, U'\uFF25'}, {0x8F, U'\uFF26'},
    {0x93, U'\u03C3'}, // standard deviation
    {0x94, U'\u1D07'}, // exponent mark
    {0x96, U'\u03B8'}, // theta
    {0x98, U'\u2211'}, // sum
    {0x9A, U'\u03C0'}, // pi
    {0x9B, U'\u222B'}, // integral
    {0x9D, U'\u2010'}, // negative sign
    {0x9F, U'\uFF30'}, // nPr
    {0xA0, U'\u23E8'}, // power of ten
    {0xA1, U'\u231F'}, // fraction mark
    {0xA2, U'\u02DA'}, // degrees-minutes-seconds mark
    {0xA3, U'\u00D7'}, // times
    {0xA4, U'\u00F7'}, // divided by
    {0xA5, U'\u221A'}, // root
    {0xAA, U'\u03C7'}, // chi
    {0xAC, U'\u2260'}, {0xAE, U'\u2264'}, {0xAF, U'\u2265'},
    {0xB0, U'\u02E3'}, // x-th root index
    {0xB3, U'\u0233'}, // mean of y
    {0xB5, U'\u0177'}, // estimated y
    {0xB7, U'\u21B5'}, // line end mark
    {0xB8, U'\u2148'}, // imaginary unit
    {0xBB, U'\u25E2'}, // display mark
    {0xC0, U'\u1DA0'}, {0xC1, U'\u1D56'}, {0xC2, U'\u207F'}, {0xC3, U'\u00B5'}, // unit prefixes
    {0xC4, U'\u1D50'}, {0xC5, U'\u1D4F'}, {0xC6, U'\u1D39'}, {0xC7, U'\u1D33'}, // f p n u m k
    {0xC8, U'\u1D40'}, {0xC9, U'\u1D3E'}, {0xCA, U'\u1D31'},                     // M G T P E
    {0xCC, U'\u2099'}, // subscript n
    {0xCD, U'\u208A'}, // subscript plus
    {0xD1, U'\uFF41'}, // sequence a
    {0xD3, U'\uFF42'}, // sequence b
    {0xD7, U'\u212F'}, // exponential e
    {0xD9, U'\uFF4E'}, // count n
    {0xDC, U'\uFF52'}, // graph r
    {0xDD, U'\uFF38'}, // graph X
    {0xDE, U'\uFF39'}, // graph Y
    {0xE2, U'\u00B2'}, // squared
    {0xE3, U'\u00B3'}, // cube root index
    {0xEE, U'\u21D2'}, // implies
    {0xF0, U'\u201A'}, // low comma
    {0xF1, U'\u2081'}, {0xF2, U'\u2082'}, {0xF3, U'\u2083'}, // subscripts 1-6
    {0xF4, U'\u2084'}, {0xF5, U'\u2085'}, {0xF6, U'\u2086'},
    // 0xFC (inverse) and 0xFD (subscript minus one) show as two characters: see kTwoCharacters.
};
// The font of generations 5 and 7.
const LookAlike kAlgebraFont[] = {
    {0x80, U'\uFF21'}, {0x81, U'\uFF22'}, {0x82, U'\uFF23'}, // hexadecimal digits A-F (C also nCr)
    {0x83, U'\uFF24'}, {0x84, U'\uFF25'}, {0x85, U'\uFF26'},
    {0x86, U'\uFF30'}, // nPr
    {0x92, U'\u00B2'}, // squared
    {0x9A, U'\u207F'}, {0x9B, U'\u1D39'}, {0x9C, U'\u1D33'}, // unit prefixes n M G
    {0x9D, U'\u1D40'}, {0x9E, U'\u1D3E'}, {0x9F, U'\u1D31'}, // T P E
    {0xA0, U'\u2080'}, {0xA1, U'\u2081'}, {0xA2, U'\u2082'}, {0xA3, U'\u2083'}, // subscripts 0-9
    {0xA4, U'\u2084'}, {0xA5, U'\u2085'}, {0xA6, U'\u2086'}, {0xA7, U'\u2087'},
    {0xA8, U'\u2088'}, {0xA9, U'\u2089'},
    {0xAC, U'\u0233'}, // mean of y
    {0xAE, U'\u0177'}, // estimated y
    {0xB5, U'\u201A'}, // low comma
    {0xB7, U'\u2033'}, // quotation mark of the statistics names
    {0xB8, U'\u00B3'}, // cube root index
    {0xBA, U'\u2010'}, // negative sign
    {0xBB, U'\u231F'}, // fraction mark
    {0xBC, U'\u1D07'}, // exponent mark
    {0xBD, U'\u2148'}, // imaginary unit
    {0xBE, U'\u221E'}, // infinity
    {0xBF, U'\u222B'}, // integral
    {0xC0, U'\u00D7'}, // times
    {0xC1, U'\u00F7'}, // divided by
    {0xC6, U'\u212F'}, // exponential e
    {0xC8, U'\u2260'}, {0xC9, U'\u2264'}, {0xCA, U'\u2265'},
    {0xCB, U'\u221A'}, // root
    {0xCC, U'\u23E8'}, // power of ten
    {0xCD, U'\u02E3'}, // x-th root index
    // 0xCE (inverse) and 0xCF (subscript minus one) show as two characters: see kTwoCharacters.
    {0xD0, U'\u02DA'}, // degrees-minutes-seconds mark
    {0xD1, U'\u00B0'}, // degrees mark
    {0xD2, U'\u02B3'}, // radians mark
    {0xD3, U'\u1D4D'}, // grads mark
    {0xD4, U'\u2099'}, // subscript n
    {0xD5, U'\uFF0B'}, // plus
    {0xD6, U'\u2212'}, // minus
    {0xD7, U'\u21D2'}, // implies
    {0xD8, U'\u25E2'}, // display mark
    {0xD9, U'\u21B5'}, // line end mark
    {0xE0, U'\u2206'}, // delta
    {0xE1, U'\u220F'}, // product
    {0xE2, U'\u2211'}, // sum
    {0xE3, U'\u2192'}, // assignment arrow
    {0xE4, U'\u03B8'}, // theta
    {0xE5, U'\u00B5'}, // micro
    {0xE6, U'\u03C0'}, // pi
    {0xE7, U'\u03C3'}, // standard deviation
    {0xE8, U'\u03C7'}, // chi
    {0xEA, U'\uFF39'}, // graph Y
    {0xEB, U'\uFF52'}, // graph r
    {0xEC, U'\uFF38'}, // graph X
    {0xED, U'\u02C6'}, // power
};

// Stand-ins: control pictures for 0x00-0x1F and 0x7F; for 0x80-0xFF the box-drawing characters,
// which are no letters, so that a glyph without a look-alike never reads as a wrong word.
char32_t StandIn(unsigned char b)
{
    if (b < 0x20)
        return char32_t(0x2400 + b);
    if (b == 0x7F)
        return U'\u2421';
    if (b >= 0x80)
        return char32_t(0x2500 + (b - 0x80));
    return char32_t(b);
}

using FontTable = std::array<char32_t, 256>;

template <std::size_t N>
FontTable BuildFont(const LookAlike (&lookAlikes)[N])
{
    FontTable table{};
    for (int b = 0; b < 256; ++b)
        table[std::size_t(b)] = StandIn((unsigned char)b);
    for (const LookAlike& entry : lookAlikes)
        table[entry.byte] = entry.character;
    return table;
}

const FontTable& FontOf(int generation)
{
    static const FontTable graph = BuildFont(kGraphFont);
    static const FontTable algebra = BuildFont(kAlgebraFont);
    return generation == 4 ? graph : algebra;
}

// The glyphs that Unicode draws only as two characters: the inverse mark, a superscript minus one
// ("sin" and it read as the inverse sine), and its subscript twin of the statistics names; the
// statistics letters with a bar or a hat (x-bar, x-hat, p-hat), each its letter with the combining
// mark; and the glyphs that look like another glyph of the same font: the second set of subscript
// digits 0-2 (of the sequence names, a0 to a2), the correlation r (beside the letter r), the second
// division sign (of "Int/") and the mark of the mixed fraction (beside the fraction mark), each the
// look-alike with the invisible grapheme joiner U+034F behind it, so that both read back to their
// own bytes. No second character stands for a byte alone, and neither minus does, so that the
// shown text reads back unambiguously.
struct TwoCharacters {
    unsigned char byte;
    char16_t text[2];
};
const TwoCharacters kGraphPairs[] = {
    {0xFC, {u'\u207B', u'\u00B9'}}, {0xFD, {u'\u208B', u'\u2081'}}, {0xA6, {u'\u2080', u'\u034F'}},
    {0xA7, {u'\u2081', u'\u034F'}}, {0xA8, {u'\u2082', u'\u034F'}}, {0xB2, {u'x', u'\u0304'}},
    {0xB4, {u'x', u'\u0302'}},       {0xAB, {u'p', u'\u0302'}},       {0xD0, {u'r', u'\u034F'}},
    {0xB9, {u'\u00F7', u'\u034F'}}, {0xFE, {u'\u231F', u'\u034F'}},
};
const TwoCharacters kAlgebraPairs[] = {
    {0xCE, {u'\u207B', u'\u00B9'}}, {0xCF, {u'\u208B', u'\u2081'}}, {0xC2, {u'\u2080', u'\u034F'}},
    {0xC3, {u'\u2081', u'\u034F'}}, {0xC4, {u'\u2082', u'\u034F'}}, {0xAB, {u'x', u'\u0304'}},
    {0xAD, {u'x', u'\u0302'}},       {0xAF, {u'p', u'\u0302'}},       {0xAA, {u'r', u'\u034F'}},
};

std::span<const TwoCharacters> PairsOf(int generation)
{
    if (generation == 4)
        return kGraphPairs;
    return kAlgebraPairs;
}

const TwoCharacters* PairOf(unsigned char b, int generation)
{
    for (const TwoCharacters& pair : PairsOf(generation))
        if (pair.byte == b)
            return &pair;
    return nullptr;
}

const TwoCharacters* PairAt(std::u16string_view text, std::size_t at, int generation)
{
    if (at + 1 >= text.size())
        return nullptr;
    for (const TwoCharacters& pair : PairsOf(generation))
        if (text[at] == pair.text[0] && text[at + 1] == pair.text[1])
            return &pair;
    return nullptr;
}
} // namespace

DisplayMarks MarksOfGeneration(int generation)
{
    if (generation == 4)
        return {0xB7, 0xBB, 0xA3, 0xA4};
    return {0xD9, 0xD8, 0xC0, 0xC1};
}

const FontSizeRow* FontSizeTable(int& count)
{
    count = int(std::size(kFontSizes));
    return kFontSizes;
}

const FontSizeRow* FindFontSize(unsigned id)
{
    for (const FontSizeRow& row : kFontSizes)
        if (row.id == id)
            return &row;
    return nullptr;
}

int SinkLength(const std::string& editorText)
{
    return int(editorText.size() + std::size_t(std::count(editorText.begin(), editorText.end(), '\n')));
}

std::string EditorTextOf(const std::string& sinkText)
{
    std::string text;
    text.reserve(sinkText.size());
    for (std::size_t i = 0; i < sinkText.size(); ++i) {
        if (sinkText[i] == '\r' && i + 1 < sinkText.size() && sinkText[i + 1] == '\n')
            continue;
        text += sinkText[i];
    }
    return text;
}

std::string SinkTextOf(const std::string& editorText)
{
    std::string text;
    text.reserve(editorText.size() + editorText.size() / 8);
    for (char c : editorText) {
        if (c == '\n')
            text += '\r';
        text += c;
    }
    return text;
}

bool IsTokenCommand(unsigned id)
{
    return (id >= ID_TOKEN_FIRST && id <= ID_TOKEN_LAST) ||
           (id >= ID_TOKEN_EXT_FIRST && id <= ID_TOKEN_EXT_LAST);
}

std::string TokenBytesOfCommand(unsigned id, int generation)
{
    if (!IsTokenCommand(id))
        return {};
    if (generation == 4 && (id == kSwapA5 || id == kSwapA6))
        id = id == kSwapA5 ? kSwapA6 : kSwapA5;
    const unsigned group = (id - kTokenBase) >> 8;
    const char code = char(id & 0xFF);
    if (group == 0)
        return std::string(1, code);
    return std::string{char(kGroupLeads[group]), code};
}

unsigned CommandOfToken(const std::string& bytes)
{
    unsigned id = 0;
    if (bytes.size() == 1) {
        id = kTokenBase + (unsigned char)bytes[0];
    } else if (bytes.size() == 2) {
        const auto* lead = std::find(std::begin(kGroupLeads) + 1, std::end(kGroupLeads), (unsigned char)bytes[0]);
        if (lead == std::end(kGroupLeads))
            return 0;
        id = kTokenBase + 256 * unsigned(lead - std::begin(kGroupLeads)) + (unsigned char)bytes[1];
    }
    return IsTokenCommand(id) ? id : 0;
}

bool IsTokenEnabled(unsigned id, int generation)
{
    if (!IsTokenCommand(id))
        return false;
    if (id >= ID_TOKEN_EXT_FIRST)
        return generation == 7;
    const unsigned group = (id - kTokenBase) >> 8;
    const unsigned char lead = kGroupLeads[group];
    const unsigned char code = (unsigned char)(id & 0xFF);
    if (generation == 4)
        return !InRuns(kDisabled4, lead, code);
    if (generation == 5)
        return !InRuns(kDisabled5, lead, code);
    return !InRuns(kDisabled7, lead, code);
}

bool SplitItemWindowPath(const char* text, CString& path, CString& title)
{
    const char* lineFeed = text ? std::strchr(text, '\n') : nullptr;
    if (!lineFeed)
        return false;
    path = CString(std::string(text, lineFeed).c_str());
    const char* slash = nullptr;
    for (const char* c = text; c < lineFeed; ++c)
        if (*c == '/')
            slash = c;
    const std::string file(slash ? slash + 1 : text, lineFeed);
    title = CString((file + "(" + (lineFeed + 1) + ")").c_str());
    return true;
}

bool IsOneEmptyLine(const std::string& whole, int generation)
{
    return whole.size() == 2 && whole[1] == '\n' && IsMark((unsigned char)whole[0], MarksOfGeneration(generation));
}

namespace {
// The line break that ends the header row (the text's first row, naming the item); -1 without one.
// Saving reads the program from the row after it, so it is never removed.
int HeaderBreak(const std::string& text)
{
    const std::size_t at = text.find('\n');
    return at == std::string::npos ? -1 : int(at);
}

// A selection reaching over the header's break keeps the header row: only its program part is taken.
int ProgramStart(const std::string& text, int start, int end)
{
    const int header = HeaderBreak(text);
    return header >= 0 && start <= header && end > header ? header + 1 : start;
}
} // namespace

TypingEdit TypeCharacter(const std::string& text, int start, int end, char key, int generation,
                         bool readOnly)
{
    TypingEdit edit;
    if (readOnly)
        return edit;
    const DisplayMarks marks = MarksOfGeneration(generation);
    const int size = int(text.size());
    const auto at = [&](int i) { return i >= 0 && i < size ? (unsigned char)text[std::size_t(i)] : 0; };
    switch (key) {
    case '*':
    case '/':
        edit = {true, start, end, std::string(1, char(key == '*' ? marks.multiply : marks.divide))};
        break;
    case '\r':
        // The header row is one row: Enter inside it makes no program line of its text (at its
        // end, as at any line's end, a new line opens below).
        if (HeaderBreak(text) >= 0 && start < HeaderBreak(text) && end <= HeaderBreak(text)) {
            edit = {true, start, start, {}};
            break;
        }
        // At a line's end the new program line goes below it: its mark, then its break, with the
        // caret on it, in front of its mark, where what is typed next goes.
        // A selection from there is replaced as any other selection is.
        if (at(start) == '\n' && start == end)
            edit = {true, start + 1, start + 1, {}, true};
        else
            edit = {true, ProgramStart(text, start, end), end, {}};
        edit.insert = std::string{char(marks.lineEnd), '\n'};
        break;
    case '\b':
    case '\x7F':
        // A line break and the mark in front of it go together, whichever side the caret is on.
        if (start != end) {
            const TextSpan whole = WholeLineEnds(text, start, end, generation);
            if (whole.from != start || whole.to != end)
                edit = {true, whole.from, whole.to, {}};
        } else if (HeaderBreak(text) >= 0 && HeaderBreak(text) == (key == '\b' ? start - 1 : start)) {
            edit = {true, start, start, {}};  // the header's break stays
        } else if (key == '\b') {
            if (at(start - 1) == '\n' && start >= 2 && IsMark(at(start - 2), marks))
                edit = {true, start - 2, start, {}};
            else if (IsMark(at(start - 1), marks) && at(start) == '\n')
                edit = {true, start - 1, start + 1, {}};
        } else {
            if (IsMark(at(start), marks) && at(start + 1) == '\n')
                edit = {true, start, start + 2, {}};
            else if (at(start) == '\n' && IsMark(at(start - 1), marks))
                edit = {true, start - 1, start + 1, {}};
        }
        break;
    default:
        break;
    }
    return edit;
}

TextSpan WholeLineEnds(const std::string& text, int start, int end, int generation)
{
    if (start >= end)
        return {start, end};
    const DisplayMarks marks = MarksOfGeneration(generation);
    const int size = int(text.size());
    const auto at = [&](int i) { return i >= 0 && i < size ? (unsigned char)text[std::size_t(i)] : 0; };
    // The spot between a line-end mark and its break is the next line's start (as InsertionIndex
    // types there): a selection from it starts past the break. Only the break itself selected
    // stands for the line's end, and takes the mark before it. A selection ending at a mark takes
    // the break after it.
    if (at(start) == '\n' && IsMark(at(start - 1), marks)) {
        if (end == start + 1)
            --start;
        else
            ++start;
    }
    if (IsMark(at(end - 1), marks) && at(end) == '\n')
        ++end;
    return {ProgramStart(text, start, end), end};
}

int InsertionIndex(const std::string& text, int index, int generation)
{
    const DisplayMarks marks = MarksOfGeneration(generation);
    const int size = int(text.size());
    if (index > 0 && index < size && text[std::size_t(index)] == '\n' &&
        IsMark((unsigned char)text[std::size_t(index - 1)], marks))
        return index + 1;
    return index;
}

std::string WithWholeLineEnds(const std::string& inserted, int generation)
{
    const DisplayMarks marks = MarksOfGeneration(generation);
    std::string whole;
    whole.reserve(inserted.size());
    for (std::size_t i = 0; i < inserted.size(); ++i) {
        const char b = inserted[i];
        if (b == '\n' && (whole.empty() || !IsMark((unsigned char)whole.back(), marks)))
            whole += char(marks.lineEnd);
        whole += b;
        if (IsMark((unsigned char)b, marks) && (i + 1 == inserted.size() || inserted[i + 1] != '\n'))
            whole += '\n';
    }
    return whole;
}

std::u16string DisplayTextOf(unsigned char b, int generation)
{
    if (const TwoCharacters* pair = PairOf(b, generation))
        return std::u16string(pair->text, 2);
    return std::u16string(1, char16_t(FontOf(generation)[b]));
}

std::string DisplayBytesOf(std::u16string_view text, int generation, std::vector<ShownSpan>* spans)
{
    std::string bytes;
    bytes.reserve(text.size());
    if (spans)
        spans->clear();
    for (std::size_t at = 0; at < text.size();) {
        const char16_t c = text[at];
        std::size_t length = 1;
        unsigned char b = 0;
        bool found = true;
        if (c == u'\n' || c == u'\u2029')
            b = '\n';
        else if (const TwoCharacters* pair = PairAt(text, at, generation)) {
            b = pair->byte;
            length = 2;
        } else
            found = DisplayByteOf(c, generation, b);
        if (found) {
            bytes += char(b);
            if (spans)
                spans->push_back({int(at), int(at + length)});
        }
        at += length;
    }
    return bytes;
}

bool DisplayByteOf(char32_t c, int generation, unsigned char& b)
{
    const FontTable& table = FontOf(generation);
    // Printable ASCII stands for itself; the rest is looked up.
    if (c >= 0x20 && c < 0x7F) {
        b = (unsigned char)c;
        return true;
    }
    const auto found = std::find(table.begin(), table.end(), c);
    if (found == table.end())
        return false;
    b = (unsigned char)(found - table.begin());
    return true;
}
