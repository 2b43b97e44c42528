// Math input text: the syntax check before evaluation, the conversion into
// linear token text with its position map, and the search for the template
// around a position.
#include "calcsys/memory/MathText.h"

#include <vector>

namespace {

// A nesting deep enough for any text the editor makes, shallow enough for
// the check's recursion.
constexpr int kCheckDepth = 128;

// Limits for the commas at the outermost level of one function's arguments. The argument count is
// one higher than the comma count: 0x7F29 with 3 to 4 commas takes four or five arguments.
struct CommaLimits {
    unsigned code;
    int minimum;
    int maximum;
};

// A function token without a row here keeps both limits at 0 and so passes only without a comma at
// its own level.
constexpr CommaLimits kCommaLimits[] = {
    {0x80, 1, 1},   {0x8D, 2, 3},   {0xA0, 1, 1},   {0xF5, 1, 1},   {0xFB, 0, 0},   {0xFC, 0, 0},
    {0xFD, 0, 0},   {0xFE, 0, 0},   {0x7F20, 0, 1}, {0x7F26, 0, 2}, {0x7F27, 0, 2}, {0x7F28, 1, 3},
    {0x7F29, 3, 4}, {0x7F2A, 2, 3}, {0x7F2B, 2, 3}, {0x7F2C, 4, 4}, {0x7F2D, 0, 1}, {0x7F2E, 0, 1},
    {0x7F2F, 0, 1}, {0x7F47, 1, 1}, {0x7F49, 1, 1}, {0x7F4A, 0, 254}, {0x7F4B, 1, 1}, {0x7F85, 1, 1},
    {0x7F86, 0, 1}, {0x7FE9, 0, 0}, {0x7FEA, 0, 0}, {0x7FEB, 0, 0}, {0x7FEC, 0, 0}, {0x7FED, 0, 0},
    {0x7FEE, 0, 0}, {0x7FEF, 2, 2}, {0xF711, 0, 0}, {0xF712, 0, 0}, {0xF7AF, 1, 1}, {0xF7B0, 0, 5},
    {0xF7B1, 0, 5},
};

// How far a token of 0x7F42..0x7F45 raises both comma limits.
int LimitRaise(unsigned code)
{
    // The raise is added to minimum and maximum alike, which shifts the range without widening it:
    // 0x7F29 (3 to 4) around one 0x7F43 needs 6 to 7 commas.
    switch (code) {
    case 0x7F42: return 2;
    case 0x7F43: return 3;
    case 0x7F44:
    case 0x7F45: return 2;
    default: return 0;
    }
}

// These classes end the slot, item or cell in which a bracket was opened. The end of the text is
// not among them, so a parenthesis still open there passes, while one still open at a slot's
// closing marker is a fault.
bool EndsArgument(int cls)
{
    return cls == MATH_CLASS_SLOT_CLOSE || cls == MATH_CLASS_LIST_CLOSE || cls == MATH_CLASS_ROW_CLOSE ||
           cls == MATH_CLASS_SEPARATOR;
}


// The argument list of a function with a parenthesis; -1 when it
// passes, else the fault offset.
int CheckFunction(const MathText& t, int pos)
{
    const unsigned code = MathTokenCode(t, pos);
    int minimum = 0;
    int maximum = 0;
    for (const CommaLimits& row : kCommaLimits) {
        if (row.code == code) {
            minimum = row.minimum;
            maximum = row.maximum;
        }
    }
    // The function token brings its own opening parenthesis, so the count starts at 1, and the
    // closing parenthesis that takes it to 0 ends the argument list.
    int depth = 1;
    int commas = 0;
    int p = MathNextToken(t, pos);
    while (p < t.length) {
        const int cls = MathTokenClass(t, p);
        if (cls == MATH_CLASS_TEMPLATE) {
            // MathTemplateLength leads to the closing marker and the extra byte steps past it.
            // Functions and commas inside the template get their own CheckToken call, because
            // MathCheckExpr visits them too.
            p += MathTemplateLength(t, p) + 1;
            continue;
        }
        if (EndsArgument(cls))
            return pos;
        // A raise counts inside nested functions as well, since depth is not asked here. Tokens
        // within plain parentheses add nothing, because the jump to end passes over them.
        const int raise = LimitRaise(MathTokenCode(t, p));
        minimum += raise;
        maximum += raise;
        if (cls == MATH_CLASS_FUNCTION) {
            ++depth;
        } else if (cls == MATH_CLASS_PAREN_OPEN) {
            // With commaStop set, the extent may end on a comma instead of the closing
            // parenthesis. That comma has to be counted here, because the loop goes on behind it
            // and would not see it again.
            const int end = p + MathBracketExtent(t, p, true);
            const int endClass = MathTokenClass(t, end);
            if (EndsArgument(endClass))
                return pos;
            if (MathTokenCode(t, end) == ',' && depth == 1)
                ++commas;
            p = MathNextToken(t, end);
            continue;
        } else if (cls == MATH_CLASS_PAREN_CLOSE) {
            if (--depth == 0)
                break;
        } else if (MathTokenCode(t, p) == ',' && depth == 1) {
            ++commas;
        }
        p = MathNextToken(t, p);
    }
    // A template cut off by the end of the text carries p past the length; the clamp keeps the
    // fault offset usable as a cursor.
    if (p > t.length)
        p = t.length;
    // A wrong number of commas is reported at the closing parenthesis or the text's end, an
    // argument list cut by a marker at the function itself. With 0x8D (2 to 3) and the arguments
    // "a,b", the one comma puts the fault on the ")".
    return commas < minimum || commas > maximum ? p : -1;
}

// A comma must stand inside a function, braces or square brackets,
// or behind one of 0x7F42..0x7F45, within its own slot.
bool CommaValid(const MathText& t, int pos)
{
    // The walk goes left from the comma. Closers raise a counter, openers lower it, and an opener
    // that finds its counter at zero encloses the comma. In "f(a),b" the ")" sets parens to 1 and
    // f takes it back to 0, so f does not justify the comma.
    int nest = 0;
    int parens = 0;
    int braces = 0;
    int squares = 0;
    for (int p = MathPrevToken(t, pos); p >= 0; p = MathPrevToken(t, p)) {
        const int cls = MathTokenClass(t, p);
        switch (cls) {
        case MATH_CLASS_SLOT_CLOSE:
        case MATH_CLASS_TEMPLATE_CLOSE:
        case MATH_CLASS_LIST_CLOSE:
        case MATH_CLASS_ROW_CLOSE:
            ++nest;
            continue;
        case MATH_CLASS_SLOT_OPEN:
        case MATH_CLASS_TEMPLATE_OPEN:
        case MATH_CLASS_LIST_OPEN:
        case MATH_CLASS_ROW_OPEN:
            // An opener without a closer seen before it begins the comma's own slot, and a
            // function outside that slot cannot justify the comma.
            if (nest == 0)
                return false;
            --nest;
            continue;
        default:
            break;
        }
        // This token belongs to a neighbouring template that closed before the comma, so its
        // brackets must not touch the counters.
        if (nest > 0)
            continue;
        switch (cls) {
        case MATH_CLASS_SEPARATOR:
            return false;
        case MATH_CLASS_PAREN_CLOSE: ++parens; break;
        case MATH_CLASS_PAREN_OPEN:
            // A plain parenthesis around the comma neither accepts nor rejects it; the search goes
            // on to whatever stands further out.
            if (parens > 0)
                --parens;
            break;
        case MATH_CLASS_FUNCTION:
            if (parens == 0)
                return true;
            --parens;
            break;
        case MATH_CLASS_BRACE_CLOSE: ++braces; break;
        case MATH_CLASS_BRACE_OPEN:
            if (braces == 0)
                return true;
            --braces;
            break;
        case MATH_CLASS_SQUARE_CLOSE: ++squares; break;
        case MATH_CLASS_SQUARE_OPEN:
            if (squares == 0)
                return true;
            --squares;
            break;
        default:
            // These tokens have no closer to pair with, so one counts only when no bracket pair is
            // half passed. Otherwise it stands inside a finished bracket and has nothing to do
            // with this comma.
            if (LimitRaise(MathTokenCode(t, p)) != 0 && parens == 0 && braces == 0 && squares == 0)
                return true;
            break;
        }
    }
    return false;
}

// The fault offset of the token at p, or -1 when it passes.
int CheckToken(const MathText& t, int p)
{
    const int cls = MathTokenClass(t, p);
    switch (cls) {
    case MATH_CLASS_FUNCTION:
        return CheckFunction(t, p);
    case MATH_CLASS_PAREN_OPEN: {
        const int end = p + MathBracketExtent(t, p, true);
        return EndsArgument(MathTokenClass(t, end)) ? p : -1;
    }
    case MATH_CLASS_PAREN_CLOSE:
    case MATH_CLASS_BRACE_CLOSE:
    case MATH_CLASS_SQUARE_CLOSE:
        return MathBracketMatches(t, p) ? -1 : p;
    default:
        return MathTokenCode(t, p) == ',' && !CommaValid(t, p) ? p : -1;
    }
}

} // namespace

bool MathCheckExpr(const TokByte* text)
{
    const MathText t = MathTextOf(text);
    int fault = 0;
    // The structure is checked first because the token checks jump over templates by their length,
    // which needs markers that nest. The cursor is written only on a fault; a text that passes
    // leaves it as it was.
    if (!MathStructureValid(t, kCheckDepth, &fault)) {
        MathState.cursor = static_cast<std::uint16_t>(fault);
        return false;
    }
    // The loop enters templates and function arguments as well, so a nested function is checked
    // against its own limits and not just as part of the outer one.
    for (int p = 0; p < t.length; p = MathNextToken(t, p)) {
        fault = CheckToken(t, p);
        if (fault >= 0) {
            MathState.cursor = static_cast<std::uint16_t>(fault);
            return false;
        }
    }
    return true;
}

// ---- linear form

namespace {

struct OpenEntry {
    int id;          // the template the marker belongs to; -1 for none
    bool bracketed;  // a slot whose close writes ")"
};

// Bounded output for MathToLinear. Besides the bytes it remembers where the last token began and
// its code: the first serves the position map, the second tells whether a function token has
// already brought the opening parenthesis.
class LinearWriter {
public:
    LinearWriter(TokByte* target, int size) : m_out(target), m_size(size) {}

    bool overflow = false;
    int length = 0;
    int lastTokenAt = -1;
    unsigned lastCode = 0;

    void Put(unsigned code)
    {
        const int n = code > 0xFF ? 2 : 1;
        // One byte stays reserved for the terminator, and a two-byte token goes in whole or not at
        // all. With size 4, three bytes fit, so a two-byte token at length 2 sets overflow.
        if (length + n > m_size - 1) {
            overflow = true;
            return;
        }
        lastTokenAt = length;
        lastCode = code;
        if (n == 2)
            m_out[length++] = static_cast<TokByte>(code >> 8);
        m_out[length++] = static_cast<TokByte>(code & 0xFF);
    }

    void Finish()
    {
        // A result that did not fit is emptied, so the caller never gets a text cut in the middle.
        if (overflow)
            length = 0;
        if (m_size > 0)
            m_out[length] = 0;
    }

private:
    TokByte* m_out;
    int m_size;
};

// These start tokens carry their own opening parenthesis. The slot behind one writes no "(" of its
// own, but its close still writes ")".
bool IsKind24Start(unsigned code)
{
    return code == 0x8D || code == 0x7F26 || code == 0x7F27 || code == 0x7F29 || code == 0x7F85;
}

// A slot holding one operand (the empty-slot mark included).
bool OneOperandSlot(const MathText& t, int content)
{
    // An operand length of 0 is taken as one byte, which lets the one-byte empty-slot mark pass as
    // an operand. A slot of three bytes whose first operand spans one keeps its brackets.
    int operand = MathOperandLength(t, content);
    if (operand == 0)
        operand = 1;
    return operand == MathSlotLength(t, content);
}

// Fractions, indexed roots and mixed fractions write nothing at their start token; the operator
// goes between their slots instead. Numerator 1 and denominator 2 give ((1) 0xBB (2)), or (1 0xBB
// 2) in mode 2.
unsigned JoinToken(int id)
{
    if (id == MATH_ID_FRACTION || id == MATH_ID_MIXED)
        return 0xBB;
    if (id == MATH_ID_XROOT)
        return 0xB8;
    return 0;
}

} // namespace

bool MathToLinear(const TokByte* source, TokByte* target, int size, int linearPos, int mode)
{
    if (target == nullptr || size <= 0)
        return false;
    const MathText t = MathTextOf(source);
    const bool map = mode == 0;
    const bool drop = mode == 2;
    LinearWriter out(target, size);
    if (drop && t.length == 1 && t.At(0) == MATH_EMPTY_SLOT) {
        out.Finish();
        return true;
    }
    std::vector<OpenEntry> opens;
    int pendingId = -1;        // a template start waiting for its first marker
    bool startBracketed = false; // a kind-1 start wrote "(" for its template open
    bool mapped = false;
    int p = 0;
    while (p < t.length && !out.overflow) {
        const int stepStart = out.length;
        const int cls = MathTokenClass(t, p);
        const unsigned code = MathTokenCode(t, p);
        // Only one-byte tokens are compared with structure codes, since the second byte of a
        // longer token may have the same value.
        const std::uint8_t b = MathTokenLength(t, p) == 1 ? t.At(p) : 0;
        int next = MathNextToken(t, p);
        if (cls == MATH_CLASS_TEMPLATE) {
            const int id = MathTemplateId(t, p);
            const int kind = MathTemplateKind(t, p);
            pendingId = id;
            if (kind == 1) {
                // The bracket goes in front of the token, so a root of 9 becomes (0x86(9)). The
                // template open then writes nothing, and the template close supplies the last ")".
                out.Put('(');
                out.Put(code);
                startBracketed = true;
            } else if (kind == 5) {
                next += 1; // the mixed-fraction mark goes with it
            } else if (kind != 3 && kind != 8) {
                out.Put(code);
            }
        } else if (b == MATH_TEMPLATE_OPEN) {
            opens.push_back({pendingId, false});
            pendingId = -1;
            if (!startBracketed)
                out.Put('(');
            startBracketed = false;
        } else if (b == MATH_TEMPLATE_CLOSE) {
            if (!opens.empty())
                opens.pop_back();
            out.Put(')');
        } else if (b == MATH_SLOT_OPEN) {
            // A template without a template open, such as a power, still has its id pending at its
            // first slot; otherwise the id comes from the enclosing entry. Mode 2 requires that
            // nothing is pending, so a power keeps its brackets.
            const int id = pendingId >= 0 ? pendingId : opens.empty() ? -1 : opens.back().id;
            const bool named = out.length > 0 && IsKind24Start(out.lastCode);
            bool bracket = true;
            if (drop && !opens.empty() && pendingId < 0 &&
                (opens.back().id == MATH_ID_SQRT || opens.back().id == MATH_ID_ABS || opens.back().id == MATH_ID_EXP ||
                 opens.back().id == MATH_ID_TEN_POWER || opens.back().id == MATH_ID_XROOT ||
                 opens.back().id == MATH_ID_FRACTION || opens.back().id == MATH_ID_MIXED) &&
                OneOperandSlot(t, next))
                bracket = false;
            if (bracket && !named)
                out.Put('(');
            opens.push_back({id, bracket});
            pendingId = -1;
        } else if (b == MATH_SLOT_CLOSE) {
            OpenEntry slot = {-1, true};
            if (!opens.empty()) {
                slot = opens.back();
                opens.pop_back();
            }
            if (slot.bracketed)
                out.Put(')');
            // A slot that opens directly behind a closing one is the next slot of the same
            // template, which is the place for the joining operator.
            if (MathTokenLength(t, next) == 1 && t.At(next) == MATH_SLOT_OPEN) {
                const unsigned join = slot.id >= 0 ? JoinToken(slot.id) : 0;
                if (join != 0)
                    out.Put(join);
            }
        } else if (b == MATH_SEPARATOR) {
            out.Put(',');
        } else if (b == MATH_LIST_OPEN || b == MATH_ROW_OPEN) {
            opens.push_back({pendingId >= 0 ? pendingId : opens.empty() ? -1 : opens.back().id, false});
            pendingId = -1;
            out.Put(b == MATH_LIST_OPEN ? '{' : '[');
        } else if (b == MATH_LIST_CLOSE || b == MATH_ROW_CLOSE) {
            if (!opens.empty())
                opens.pop_back();
            out.Put(b == MATH_LIST_CLOSE ? '}' : ']');
        } else if (b == MATH_MIXED_MARK) {
            // a mark without its start writes nothing
        } else {
            out.Put(code);
        }
        // One step may write several tokens, and an offset from the step's first byte up to the
        // start of its last token maps to it. The cursor lands behind the source token: in "12",
        // linearPos 1 gives cursor 2.
        if (map && out.length > stepStart && linearPos >= stepStart && linearPos <= out.lastTokenAt) {
            int cursor = next;
            // The cursor must not rest between two markers. It moves into a slot or row that opens
            // next and past a closing marker, but steps back in front of a one-byte start token
            // whose template open follows: for a root at offset 0 both "(" and 0x86 map to cursor
            // 0.
            const std::uint8_t there = MathTokenLength(t, next) == 1 ? t.At(next) : 0;
            if (there == MATH_TEMPLATE_CLOSE || there == MATH_SLOT_OPEN || there == MATH_ROW_OPEN)
                cursor += 1;
            else if (there == MATH_TEMPLATE_OPEN && startBracketed)
                cursor -= 1;
            else if (there == MATH_ROW_CLOSE && MathTokenLength(t, p) == 1 && b == MATH_ROW_CLOSE)
                cursor += 1;
            MathState.cursor = static_cast<std::uint16_t>(cursor > t.length ? t.length : cursor);
            mapped = true;
        }
        p = next;
    }
    out.Finish();
    // An offset that no step covers, such as one behind the last token, puts the cursor at the end
    // of the text.
    if (map && !mapped)
        MathState.cursor = static_cast<std::uint16_t>(t.length);
    return !out.overflow;
}

// ---- the template around a position

namespace {

bool IsOpenMarker(const MathText& t, int p)
{
    if (MathTokenLength(t, p) != 1)
        return false;
    const std::uint8_t b = t.At(p);
    return b == MATH_SLOT_OPEN || b == MATH_TEMPLATE_OPEN || b == MATH_LIST_OPEN || b == MATH_ROW_OPEN;
}

bool IsCloseMarker(const MathText& t, int p)
{
    if (MathTokenLength(t, p) != 1)
        return false;
    const std::uint8_t b = t.At(p);
    return b == MATH_SLOT_CLOSE || b == MATH_TEMPLATE_CLOSE || b == MATH_LIST_CLOSE || b == MATH_ROW_CLOSE;
}

// The template whose first marker stands at the opener o, or -1.
int StartBefore(const MathText& t, int o)
{
    // Between the start token and the template open of a mixed fraction stands the mixed mark,
    // which has to be passed first. A second slot or an inner row has another marker before it and
    // gives -1.
    int q = MathPrevToken(t, o);
    if (q >= 0 && t.At(o) == MATH_TEMPLATE_OPEN && MathTokenLength(t, q) == 1 && t.At(q) == MATH_MIXED_MARK)
        q = MathPrevToken(t, q);
    if (q < 0 || MathTokenClass(t, q) != MATH_CLASS_TEMPLATE)
        return -1;
    const int kind = MathTemplateKind(t, q);
    const int marker = q + MathTokenLength(t, q);
    return marker == o || (kind == 5 && marker + 1 == o) ? q : -1;
}

// Offsets from the lookups are relative to the start token and 0 means no such slot. A position on
// a slot's first byte already belongs to it; one byte earlier still counts for the slot before.
int SlotIndex(const MathText& t, int tpl, int pos, int* column)
{
    *column = 0;
    const int id = MathTemplateId(t, tpl);
    const int kind = MathTemplateKind(t, tpl);
    if (kind == 7) {
        int item = 0;
        for (int n = 1; n < 20; ++n) {
            const int offset = MathListItemOffset(t, tpl, n);
            if (offset == 0 || tpl + offset > pos)
                break;
            item = n;
        }
        return item;
    }
    if (kind == 8) {
        int row = 0;
        for (int r = 1; r < 6; ++r) {
            const int offset = MathMatrixCellOffset(t, tpl, r, 0);
            if (offset == 0 || tpl + offset > pos)
                break;
            row = r;
        }
        for (int c = 1; c < 6; ++c) {
            const int offset = MathMatrixCellOffset(t, tpl, row, c);
            if (offset == 0 || tpl + offset > pos)
                break;
            *column = c;
        }
        return row;
    }
    // Slots per kind: roots and powers have one, fractions and kind 2 two, a sum four, integrals
    // and mixed fractions three.
    const int slots = kind == 1 || kind == 6 ? 1 : kind == 2 || kind == 3 ? 2 : id == MATH_ID_SUM ? 4 : 3;
    int slot = 0;
    for (int n = 1; n < slots; ++n) {
        const int offset = MathSlotOffset(t, tpl, n);
        if (offset == 0 || tpl + offset > pos)
            break;
        slot = n;
    }
    return slot;
}

} // namespace

int MathFindTemplate(const MathText& t, int* pos, int* slot, int* column)
{
    int dummySlot = 0;
    int dummyColumn = 0;
    if (slot == nullptr)
        slot = &dummySlot;
    if (column == nullptr)
        column = &dummyColumn;
    const int from = *pos;
    *pos = -1;
    // Nothing stands left of offset 0, so a position there is outside every template; *pos already
    // holds -1.
    if (from <= 0 || from > t.length)
        return 0;
    int nest = 0;
    for (int q = MathPrevToken(t, from); q >= 0; q = MathPrevToken(t, q)) {
        if (IsCloseMarker(t, q)) {
            ++nest;
        } else if (IsOpenMarker(t, q)) {
            // This opener belongs to a template part that closed left of the position, so it does
            // not enclose it.
            if (nest > 0) {
                --nest;
                continue;
            }
            const int tpl = StartBefore(t, q);
            // An inner slot or row was left; its template's first marker lies further left and is
            // met later in the walk.
            if (tpl < 0)
                continue;
            if (from > tpl + MathTemplateLength(t, tpl))
                return 0;
            *pos = tpl;
            *slot = SlotIndex(t, tpl, from, column);
            return 1;
        }
    }
    return 0;
}
