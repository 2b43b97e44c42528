// Math input text: token classes, template navigation, the structure check
// and the syntax check.
#include "calcsys/memory/MathText.h"

#include <array>

// Walks math input text as one- and two-byte tokens and finds where its parts begin and end,
// without changing the text. Callers pass offsets that fall on token starts and get back an
// offset, a length or a class; the functions here keep nothing between calls and do not touch
// MathState. MathTokenLength and MathTokenClass carry the rest: the template functions find slots,
// list items and matrix cells, the bracket functions pair openers with closers, and
// StructureParser checks the whole nesting by recursive descent.
MathDisplayState MathState = {};

namespace {

// Classes of the one-byte codes that are not ordinary.
constexpr std::array<std::uint8_t, 256> MakeOneByteClasses()
{
    std::array<std::uint8_t, 256> c{};
    // Only a first sorting: MathTokenClass keeps the template class when the template's marker
    // follows the code. 0x8B, 0x96 and 0x9B have no row in kTemplates, so they come out ordinary
    // there.
    for (int code : {0x86, 0x8B, 0x8D, 0x96, 0x97, 0x9B, 0xA5, 0xA8, 0xB5, 0xB8, 0xBB})
        c[code] = MATH_CLASS_TEMPLATE;
    c[0x1A] = MATH_CLASS_SLOT_OPEN;
    c[0x1B] = MATH_CLASS_SLOT_CLOSE;
    c[0x1C] = MATH_CLASS_SEPARATOR;
    c[0x1D] = MATH_CLASS_TEMPLATE_OPEN;
    c[0x1E] = MATH_CLASS_TEMPLATE_CLOSE;
    c[0x28] = MATH_CLASS_PAREN_OPEN;
    c[0x29] = MATH_CLASS_PAREN_CLOSE;
    for (int code : {0x80, 0xA0, 0xF5, 0xFB, 0xFC, 0xFD, 0xFE})
        c[code] = MATH_CLASS_FUNCTION;
    c[0x7B] = MATH_CLASS_BRACE_OPEN;
    c[0x7D] = MATH_CLASS_BRACE_CLOSE;
    c[0x5B] = MATH_CLASS_SQUARE_OPEN;
    c[0x5D] = MATH_CLASS_SQUARE_CLOSE;
    c[0x84] = MATH_CLASS_LIST_OPEN;
    c[0x94] = MATH_CLASS_LIST_CLOSE;
    c[0xA4] = MATH_CLASS_ROW_OPEN;
    c[0xB4] = MATH_CLASS_ROW_CLOSE;
    c[0x00] = MATH_CLASS_END;
    return c;
}

// Classes of the 0x7F codes by second byte; the table holds 240 entries and
// second bytes above it are ordinary.
constexpr std::array<std::uint8_t, 240> Make7FClasses()
{
    std::array<std::uint8_t, 240> c{};
    for (int low : {0x26, 0x27, 0x29, 0x5C, 0x5D, 0x5F, 0x85})
        c[low] = MATH_CLASS_TEMPLATE;
    for (int low : {0x20, 0x28, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F, 0x47, 0x49, 0x4A, 0x4B, 0x86, 0xE9, 0xEA, 0xEB,
                    0xEC, 0xED, 0xEE, 0xEF})
        c[low] = MATH_CLASS_FUNCTION;
    return c;
}

constexpr auto kOneByteClasses = MakeOneByteClasses();
constexpr auto k7FClasses = Make7FClasses();

// The kind fixes the bytes after the code. Kinds 1 and 3 have one and two slots, each in 1A 1B,
// all inside 1D 1E; kind 5 has a mark, then three such slots inside 1D 1E. Kinds 2, 4 and 6 have a
// single 1A 1B that holds two parts, three or four parts, and one part, split by 1C. Kind 7 is a
// list in 84 94, split by 1C; kind 8 has rows, each in A4 B4, inside an outer A4 B4. A row's index
// in kTemplates is the template id, so the order there matters.
struct TemplateRow {
    unsigned code;
    int kind;
};
// By template id.
constexpr TemplateRow kTemplates[] = {
    {0x86, 1}, {0x8D, 4}, {0x97, 1}, {0xA5, 1}, {0xA8, 6}, {0xB5, 1}, {0xB8, 3}, {0xBB, 3},
    {0x7F26, 2}, {0x7F27, 2}, {0x7F29, 4}, {0x7F5C, 7}, {0x7F5D, 8}, {0x7F5F, 5}, {0x7F85, 2},
};

int IdOfCode(unsigned code)
{
    // 15 is the number of rows in kTemplates; a row added there is not found until this bound is
    // raised too.
    for (int id = 0; id < 15; ++id) {
        if (kTemplates[id].code == code)
            return id;
    }
    return MATH_NO_TEMPLATE;
}

std::uint8_t MarkerOfKind(int kind)
{
    switch (kind) {
    case 1:
    case 3:
        return MATH_TEMPLATE_OPEN;
    case 5:
        return MATH_MIXED_MARK;
    case 7:
        return MATH_LIST_OPEN;
    case 8:
        return MATH_ROW_OPEN;
    default:
        return MATH_SLOT_OPEN;
    }
}

int RawClass(unsigned code)
{
    if (code < 0x100)
        return kOneByteClasses[code];
    const unsigned prefix = code >> 8;
    const unsigned low = code & 0xFF;
    if (prefix == 0x7F)
        return low < k7FClasses.size() ? k7FClasses[low] : static_cast<int>(MATH_CLASS_ORDINARY);
    if (prefix == 0xF7 && (low == 0x11 || low == 0x12 || low == 0xAF || low == 0xB0 || low == 0xB1))
        return MATH_CLASS_FUNCTION;
    return MATH_CLASS_ORDINARY;
}

bool IsOpener(std::uint8_t b)
{
    return b == MATH_SLOT_OPEN || b == MATH_TEMPLATE_OPEN || b == MATH_LIST_OPEN || b == MATH_ROW_OPEN;
}

bool IsCloser(std::uint8_t b)
{
    return b == MATH_SLOT_CLOSE || b == MATH_TEMPLATE_CLOSE || b == MATH_LIST_CLOSE || b == MATH_ROW_CLOSE;
}

// The structure code at an offset (a one-byte token), else 0.
std::uint8_t StructureAt(const MathText& t, int pos)
{
    // Outside the text the length is 0, so the result is 0 and callers may test the offset just
    // past the end. A two-byte token gives 0 as well, whatever its bytes are.
    if (MathTokenLength(t, pos) != 1)
        return 0;
    const std::uint8_t b = t.At(pos);
    return IsOpener(b) || IsCloser(b) || b == MATH_SEPARATOR || b == MATH_MIXED_MARK ? b : 0;
}


} // namespace

MathText MathTextOf(const TokByte* text, int limit)
{
    if (text == nullptr)
        return {nullptr, 0};
    int n = 0;
    // A zero ends the text only at a token start, and a lead byte whose second byte would lie at
    // the limit is dropped. The bytes 31 7F with limit 2 give length 1.
    while (n < limit && text[n] != 0) {
        const int step = TokIsLeadByte(text[n]) ? 2 : 1;
        if (n + step > limit)
            break;
        n += step;
    }
    return {text, n};
}

int MathTokenLength(const MathText& t, int pos)
{
    if (pos < 0 || pos >= t.length)
        return 0;
    // A lead byte in the last place counts as a one-byte token, so its second byte is not read
    // past the end.
    return TokIsLeadByte(t.bytes[pos]) && pos + 1 < t.length ? 2 : 1;
}

unsigned MathTokenCode(const MathText& t, int pos)
{
    if (MathTokenLength(t, pos) == 2)
        return t.bytes[pos] * 256u + t.bytes[pos + 1];
    return t.At(pos);
}

int MathPrevToken(const MathText& t, int pos)
{
    if (pos <= 0)
        return -1;
    if (pos > t.length)
        pos = t.length;
    return static_cast<int>(TokPrev(t.bytes, t.bytes + pos) - t.bytes);
}

int MathTemplateId(const MathText& t, int pos)
{
    const int id = IdOfCode(MathTokenCode(t, pos));
    if (id == MATH_NO_TEMPLATE)
        return id;
    const int marker = pos + MathTokenLength(t, pos);
    if (MathTokenLength(t, marker) != 1 || t.At(marker) != MarkerOfKind(kTemplates[id].kind))
        return MATH_NO_TEMPLATE;
    return id;
}

int MathTemplateKind(const MathText& t, int pos)
{
    const int id = MathTemplateId(t, pos);
    return id == MATH_NO_TEMPLATE ? 0 : kTemplates[id].kind;
}

// The class depends on the byte after the code too. A template code without its marker is a
// function when its kind is 2 or 4, which makes it an opener that ')' closes; with another kind it
// is ordinary. So 7F 26 1A starts a template, while 7F 26 31 starts a function.
int MathTokenClass(const MathText& t, int pos)
{
    if (pos < 0 || pos >= t.length)
        return MATH_CLASS_END;
    const unsigned code = MathTokenCode(t, pos);
    const int raw = RawClass(code);
    if (raw != MATH_CLASS_TEMPLATE)
        return raw;
    if (MathTemplateId(t, pos) != MATH_NO_TEMPLATE)
        return MATH_CLASS_TEMPLATE;
    const int id = IdOfCode(code);
    if (id != MATH_NO_TEMPLATE && (kTemplates[id].kind == 2 || kTemplates[id].kind == 4))
        return MATH_CLASS_FUNCTION;
    return MATH_CLASS_ORDINARY;
}

// Expects pos on the first content byte, after the opener. One depth serves all opener kinds, so
// separators and closers of nested templates are passed over. An opener directly followed by its
// closer gives 0, and an unclosed slot runs to the end of the text.
int MathSlotLength(const MathText& t, int pos)
{
    int depth = 0;
    int p = pos;
    while (p < t.length) {
        const std::uint8_t s = StructureAt(t, p);
        if (IsOpener(s)) {
            ++depth;
        } else if (IsCloser(s)) {
            if (depth == 0)
                break;
            --depth;
        } else if (s == MATH_SEPARATOR && depth == 0) {
            break;
        }
        p = MathNextToken(t, p);
    }
    return p - pos;
}

// Gives the distance to the template's last closer, so callers add 1 to step past it: 86 1D 1A 31
// 1B 1E gives 5. Only the kind's own pair of marks is counted, which is why the outer and the row
// A4 of a matrix both raise the depth. Without a closer the result is the rest of the text.
int MathTemplateLength(const MathText& t, int tpl)
{
    const int kind = MathTemplateKind(t, tpl);
    if (kind == 0)
        return 0;
    std::uint8_t open = MATH_SLOT_OPEN;
    std::uint8_t close = MATH_SLOT_CLOSE;
    if (kind == 1 || kind == 3 || kind == 5) {
        open = MATH_TEMPLATE_OPEN;
        close = MATH_TEMPLATE_CLOSE;
    } else if (kind == 7) {
        open = MATH_LIST_OPEN;
        close = MATH_LIST_CLOSE;
    } else if (kind == 8) {
        open = MATH_ROW_OPEN;
        close = MATH_ROW_CLOSE;
    }
    int depth = 0;
    for (int p = tpl + MathTokenLength(t, tpl); p < t.length; p = MathNextToken(t, p)) {
        const std::uint8_t s = StructureAt(t, p);
        if (s == open) {
            ++depth;
        } else if (s == close) {
            if (--depth == 0)
                return p - tpl;
        }
    }
    return t.length - tpl;
}

// Returns 0 for a slot that does not exist; that is no valid offset, since content starts at least
// two bytes after the code's first byte. For B8 1D 1A 31 1B 1A 32 1B 1E slot 0 is at 3; its
// content ends at 4, where 1B 1A follows, so slot 1 is at 6. Lists and matrices have their own
// functions below and give 0 here.
int MathSlotOffset(const MathText& t, int tpl, int n)
{
    const int kind = MathTemplateKind(t, tpl);
    if (kind == 0 || kind == 7 || kind == 8 || n < 0)
        return 0;
    const int extra = MathTokenLength(t, tpl) - 1;
    int offset = (kind == 1 || kind == 3 ? 3 : kind == 5 ? 4 : 2) + extra;
    for (int i = 0; i < n; ++i) {
        const int end = tpl + offset + MathSlotLength(t, tpl + offset);
        if ((kind == 2 || kind == 4) && StructureAt(t, end) == MATH_SEPARATOR)
            offset = end + 1 - tpl;
        else if ((kind == 3 || kind == 5) && StructureAt(t, end) == MATH_SLOT_CLOSE &&
                 StructureAt(t, end + 1) == MATH_SLOT_OPEN)
            offset = end + 2 - tpl;
        else
            return 0;
    }
    return offset;
}

// Item 0 starts right after the list opener, and each further item lies one separator past the end
// of the item before it. For 7F 5C 84 31 1C 32 94 item 1 is at 5. A missing item gives 0.
int MathListItemOffset(const MathText& t, int tpl, int n)
{
    if (MathTemplateKind(t, tpl) != 7 || n < 0 || n > 20)
        return 0;
    int p = tpl + MathTokenLength(t, tpl) + 1;
    for (int i = 0; i < n; ++i) {
        p += MathSlotLength(t, p);
        if (StructureAt(t, p) != MATH_SEPARATOR)
            return 0;
        ++p;
    }
    return p - tpl;
}

// For 7F 5D A4 A4 31 1C 32 B4 A4 33 1C 34 B4 B4, row 1 and column 1 give 11: row 0 is skipped from
// offset 3 to 8, the cells of row 1 start at 9, and one cell and one separator lead to 11. An
// absent row or column gives 0.
int MathMatrixCellOffset(const MathText& t, int tpl, int row, int column)
{
    if (MathTemplateKind(t, tpl) != 8 || row < 0 || row > 6 || column < 0 || column > 6)
        return 0;
    int p = tpl + MathTokenLength(t, tpl) + 1;
    for (int r = 0;; ++r) {
        if (StructureAt(t, p) != MATH_ROW_OPEN)
            return 0;
        if (r == row)
            break;
        // Steps over the row's opener and first cell; the loop below then takes one separator and
        // one cell per turn, and must end on the row's closer.
        p += 1 + MathSlotLength(t, p + 1);
        for (int guard = 0; StructureAt(t, p) == MATH_SEPARATOR && guard < t.length; ++guard)
            p += 1 + MathSlotLength(t, p + 1);
        if (StructureAt(t, p) != MATH_ROW_CLOSE)
            return 0;
        ++p;
    }
    ++p;
    for (int c = 0; c < column; ++c) {
        p += MathSlotLength(t, p);
        if (StructureAt(t, p) != MATH_SEPARATOR)
            return 0;
        ++p;
    }
    return p - tpl;
}

namespace {

// The closing class that matches an opening one.
int CloseOf(int openClass)
{
    switch (openClass) {
    case MATH_CLASS_PAREN_OPEN:
    case MATH_CLASS_FUNCTION:
        return MATH_CLASS_PAREN_CLOSE;
    case MATH_CLASS_BRACE_OPEN:
        return MATH_CLASS_BRACE_CLOSE;
    case MATH_CLASS_SQUARE_OPEN:
        return MATH_CLASS_SQUARE_CLOSE;
    case MATH_CLASS_LIST_OPEN:
        return MATH_CLASS_LIST_CLOSE;
    case MATH_CLASS_ROW_OPEN:
        return MATH_CLASS_ROW_CLOSE;
    default:
        return -1;
    }
}

// A function token carries its own opening bracket, so functions and plain parentheses nest in one
// count and share the closer ')'.
bool SameOpen(int openClass, int cls)
{
    if (openClass == MATH_CLASS_PAREN_OPEN || openClass == MATH_CLASS_FUNCTION)
        return cls == MATH_CLASS_PAREN_OPEN || cls == MATH_CLASS_FUNCTION;
    return cls == openClass;
}

} // namespace

// Gives the distance from the opener to the token that stops the walk, which need not be the
// matching closer: the end of a surrounding slot, a separator outside lists and rows, or the end
// of the text stops it too. MathOperandLength therefore checks the class at pos + extent. For
// (1,2) the result is 4, or 2 with commaStop.
int MathBracketExtent(const MathText& t, int pos, bool commaStop)
{
    const int open = MathTokenClass(t, pos);
    const int close = CloseOf(open);
    if (close < 0)
        return 0;
    const bool paren = open == MATH_CLASS_PAREN_OPEN || open == MATH_CLASS_FUNCTION;
    if (commaStop && !paren)
        return 0;
    const bool listLike = open == MATH_CLASS_LIST_OPEN || open == MATH_CLASS_ROW_OPEN;
    int depth = 1;
    int p = MathNextToken(t, pos);
    while (p < t.length) {
        const int cls = MathTokenClass(t, p);
        // A template is passed as one unit, so brackets, commas and separators inside it cannot
        // disturb the depth.
        if (cls == MATH_CLASS_TEMPLATE) {
            p += MathTemplateLength(t, p) + 1;
            continue;
        }
        if (SameOpen(open, cls)) {
            ++depth;
        } else if (cls == close) {
            if (--depth == 0)
                break;
        } else if (cls == MATH_CLASS_SLOT_CLOSE || cls == MATH_CLASS_LIST_CLOSE || cls == MATH_CLASS_ROW_CLOSE) {
            break;
        } else if (cls == MATH_CLASS_SEPARATOR && !listLike) {
            break;
        } else if (commaStop && depth == 1 && MathTokenCode(t, p) == ',') {
            break;
        }
        p = MathNextToken(t, p);
    }
    // Skipping an unclosed template lands one past the end, because its length already reaches the
    // end before the 1 is added.
    if (p > t.length)
        p = t.length;
    return p - pos;
}

// Walks back from the closer and succeeds at the first opener of its kind that no closer in
// between has taken. Reaching the start of the surrounding slot first gives false, since a bracket
// may not pair across a slot's edge. In ((1)), from the last ')', pairs rises to 1 at the inner
// ')' and falls to 0 at the inner '(', so the outer '(' matches.
bool MathBracketMatches(const MathText& t, int pos)
{
    const int close = MathTokenClass(t, pos);
    int open = -1;
    switch (close) {
    case MATH_CLASS_PAREN_CLOSE: open = MATH_CLASS_PAREN_OPEN; break;
    case MATH_CLASS_BRACE_CLOSE: open = MATH_CLASS_BRACE_OPEN; break;
    case MATH_CLASS_SQUARE_CLOSE: open = MATH_CLASS_SQUARE_OPEN; break;
    case MATH_CLASS_LIST_CLOSE: open = MATH_CLASS_LIST_OPEN; break;
    case MATH_CLASS_ROW_CLOSE: open = MATH_CLASS_ROW_OPEN; break;
    default: return false;
    }
    const bool listLike = open == MATH_CLASS_LIST_OPEN || open == MATH_CLASS_ROW_OPEN;
    int nest = 0;  // nested slots passed over
    int pairs = 0; // nested pairs of the same kind
    for (int p = MathPrevToken(t, pos); p >= 0; p = MathPrevToken(t, p)) {
        const std::uint8_t s = StructureAt(t, p);
        const int cls = MathTokenClass(t, p);
        // For a list or row closer, the list and row marks must reach the pair count below, so
        // they are kept out of nest. For the other brackets a nested list or matrix is just one
        // more slot to pass over.
        if (!listLike || (s != MATH_LIST_OPEN && s != MATH_LIST_CLOSE && s != MATH_ROW_OPEN && s != MATH_ROW_CLOSE)) {
            if (IsCloser(s)) {
                ++nest;
                continue;
            }
            if (IsOpener(s)) {
                if (nest == 0)
                    return false;
                --nest;
                continue;
            }
        }
        if (nest > 0)
            continue;
        if (s == MATH_SEPARATOR) {
            if (!listLike)
                return false;
            continue;
        }
        if (SameOpen(open, cls)) {
            if (pairs == 0)
                return true;
            --pairs;
        } else if (cls == close) {
            ++pairs;
        }
    }
    return false;
}

namespace {

bool IsSignToken(const MathText& t, int p)
{
    if (MathTokenLength(t, p) != 1)
        return false;
    const std::uint8_t b = t.At(p);
    return b == 0x87 || b == 0x2D || b == 0x99 || b == 0x2B || b == 0x89;
}

// Length of a number from p (its signs already passed); 0 when none starts.
int NumberLength(const MathText& t, int p)
{
    const int start = p;
    bool point = false;
    bool exponent = false;
    bool any = false;
    // A point is taken once and only before the exponent mark 0F, which is itself taken once and
    // may be followed by signs. So 31 2E 35 0F 87 33 gives 6, and a second point ends the number.
    while (p < t.length && MathTokenLength(t, p) == 1) {
        const std::uint8_t b = t.At(p);
        if (b >= '0' && b <= '9') {
            ++p;
        } else if (b == '.' && !point && !exponent) {
            point = true;
            ++p;
        } else if (b == 0x0F && !exponent) {
            exponent = true;
            ++p;
            while (IsSignToken(t, p))
                ++p;
        } else {
            break;
        }
        any = true;
    }
    return any ? p - start : 0;
}

} // namespace

// A bracket counts with its closer, so (1+2) gives 5; if the closer is missing, only the part up
// to where MathBracketExtent stopped counts. A number counts with the signs before it, so 87 31 32
// gives 3. Closers, separators and the empty-slot mark start no operand and give 0.
int MathOperandLength(const MathText& t, int pos)
{
    const int cls = MathTokenClass(t, pos);
    if (cls == MATH_CLASS_TEMPLATE)
        return MathTemplateLength(t, pos) + 1;
    if (cls == MATH_CLASS_PAREN_OPEN || cls == MATH_CLASS_FUNCTION || cls == MATH_CLASS_BRACE_OPEN ||
        cls == MATH_CLASS_SQUARE_OPEN) {
        const int extent = MathBracketExtent(t, pos, false);
        return extent + (MathTokenClass(t, pos + extent) == CloseOf(cls) ? 1 : 0);
    }
    if (cls != MATH_CLASS_ORDINARY || StructureAt(t, pos) != 0 || t.At(pos) == MATH_EMPTY_SLOT)
        return 0;
    int p = pos;
    while (IsSignToken(t, p))
        p = MathNextToken(t, p);
    const int number = NumberLength(t, p);
    if (number > 0)
        return p - pos + number;
    if (p == pos)
        return MathTokenLength(t, pos);
    const int after = MathTokenClass(t, p);
    if (after != MATH_CLASS_ORDINARY || StructureAt(t, p) != 0 || t.At(p) == MATH_EMPTY_SLOT)
        return 0;
    return MathTokenLength(t, p);
}

// ---- structure check

namespace {

// Each method reads one piece of the grammar and moves the shared cursor *p past what it accepts;
// on a refusal it returns false or 0 and the callers give up at once. The depth passed along is
// the number of templates around the cursor, 0 for the outermost text. The text is held by
// reference, so it must outlive the parser.
class StructureParser {
public:
    StructureParser(const MathText& t, int maxDepth) : m_t(t), m_maxDepth(maxDepth) {}

    bool Top(int* fault)
    {
        int p = 0;
        const bool ok = Sequence(&p, 0) && p >= m_t.length;
        if (!ok)
            *fault = m_fault < 0 ? p : m_fault;
        return ok;
    }

private:
    bool Fail(int at)
    {
        // The first refusal is kept, and an unclosed template is reported at the end of the text.
        if (m_fault < 0)
            m_fault = at < m_t.length ? at : m_t.length;
        return false;
    }

    // Reads tokens up to a separator or a closer at this level (left at *p);
    // at the top level up to the end.
    bool Sequence(int* p, int depth)
    {
        // At depth 0 any structure code is a fault, since none may stand outside a template.
        // Inside one, closers and separators are left for the caller, which knows which of them it
        // needs.
        while (*p < m_t.length) {
            const std::uint8_t s = StructureAt(m_t, *p);
            if (s != 0) {
                if (depth > 0 && (IsCloser(s) || s == MATH_SEPARATOR))
                    return true;
                return Fail(*p);
            }
            if (MathTokenClass(m_t, *p) == MATH_CLASS_TEMPLATE) {
                if (!Template(p, depth + 1))
                    return false;
                continue;
            }
            *p = MathNextToken(m_t, *p);
        }
        // Running out of text is the normal end only at depth 0; deeper, a closer is missing.
        return depth == 0 ? true : Fail(*p);
    }

    bool Expect(int* p, std::uint8_t code)
    {
        if (StructureAt(m_t, *p) != code)
            return Fail(*p);
        ++*p;
        return true;
    }

    // 1A content 1B.
    bool Slot(int* p, int depth)
    {
        return Expect(p, MATH_SLOT_OPEN) && Sequence(p, depth) && Expect(p, MATH_SLOT_CLOSE);
    }

    // Items separated by 1C up to the closer; the item count.
    int Items(int* p, int depth, std::uint8_t closer)
    {
        // An empty item counts too, so 84 94 holds one item and 0 is free to mean failure.
        int count = 0;
        for (;;) {
            if (!Sequence(p, depth))
                return 0;
            ++count;
            const std::uint8_t s = StructureAt(m_t, *p);
            if (s == MATH_SEPARATOR) {
                ++*p;
                continue;
            }
            if (s == closer) {
                ++*p;
                return count;
            }
            Fail(*p);
            return 0;
        }
    }

    bool Template(int* p, int depth)
    {
        // A template in the outermost text has depth 1, so with m_maxDepth 1 templates may appear
        // but not contain others.
        if (depth > m_maxDepth)
            return Fail(*p);
        // Sequence comes here only for a token of the template class, so the id is a valid index
        // into kTemplates.
        const int id = MathTemplateId(m_t, *p);
        const int kind = kTemplates[id].kind;
        *p = MathNextToken(m_t, *p);
        switch (kind) {
        case 1:
        case 3:
        case 5: {
            if (kind == 5 && !Expect(p, MATH_MIXED_MARK))
                return false;
            if (!Expect(p, MATH_TEMPLATE_OPEN))
                return false;
            const int slots = kind == 1 ? 1 : kind == 3 ? 2 : 3;
            for (int i = 0; i < slots; ++i) {
                if (!Slot(p, depth))
                    return false;
            }
            return Expect(p, MATH_TEMPLATE_CLOSE);
        }
        case 2:
        case 4:
        case 6: {
            // Kind 4 covers two lengths, so the id decides between four parts and three. The marks
            // between parts are separators, and the last part must meet the slot closer.
            const int slots = kind == 6 ? 1 : kind == 2 ? 2 : id == MATH_ID_SUM ? 4 : 3;
            if (!Expect(p, MATH_SLOT_OPEN))
                return false;
            for (int i = 0; i < slots; ++i) {
                if (!Sequence(p, depth))
                    return false;
                if (!Expect(p, i + 1 < slots ? MATH_SEPARATOR : MATH_SLOT_CLOSE))
                    return false;
            }
            return true;
        }
        case 7:
            return Expect(p, MATH_LIST_OPEN) && Items(p, depth, MATH_LIST_CLOSE) > 0;
        default: {
            if (!Expect(p, MATH_ROW_OPEN))
                return false;
            int rows = 0;
            // Items has already stepped past the row's closer, so *p - 1 reports a row with more
            // than six cells, or a seventh row, at that closer.
            while (StructureAt(m_t, *p) == MATH_ROW_OPEN) {
                ++*p;
                const int cells = Items(p, depth, MATH_ROW_CLOSE);
                if (cells == 0)
                    return false;
                if (cells > 6)
                    return Fail(*p - 1);
                if (++rows > 6)
                    return Fail(*p - 1);
            }
            if (rows == 0)
                return Fail(*p);
            return Expect(p, MATH_ROW_CLOSE);
        }
        }
    }

    const MathText& m_t;
    int m_maxDepth;
    int m_fault = -1;
};

} // namespace

// On success *fault is 0, but a fault at the first byte also gives 0, so the return value must
// decide. A null fault is accepted.
bool MathStructureValid(const MathText& t, int maxDepth, int* fault)
{
    int where = 0;
    StructureParser parser(t, maxDepth);
    const bool ok = parser.Top(&where);
    if (fault != nullptr)
        *fault = ok ? 0 : where;
    return ok;
}

// Moves at least one byte forward inside the text and gives the text length outside it, so token
// loops come to an end.
int MathNextToken(const MathText& t, int pos)
{
    const int n = MathTokenLength(t, pos);
    return n == 0 ? t.length : pos + n;
}
