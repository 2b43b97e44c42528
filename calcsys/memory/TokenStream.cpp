/*
 * Reads a byte-coded token stream forwards and backwards and classifies the tokens for an
 * expression parser. The caller owns a cell holding the current token and a position just past it;
 * the read functions change both, while the predicates look at the cell alone, a few of them also
 * at setup bytes. The cell's lead must be nonzero before the first read, because zero means the
 * stream has ended. The CheckAfter functions combine the predicates to decide whether a token may
 * follow an operand or a postfix, and may overwrite the cell with an implicit multiplication
 * marker.
 */
#include "calcsys/memory/TokenStream.h"

#include "calcsys/memory/SetupArea.h"

#include <initializer_list>

namespace {

// Setup byte the statement interpreter uses for evaluation options; bit 1
// makes a relation end the expression.
constexpr std::uint8_t kRelationEndsExpression = 0x02;

bool IsLead(const TokenCell* cell) { return TokIsLeadByte(cell->lead) != 0; }

// The code of a one-byte token, or -1 for a two-byte one, so that the
// one-byte predicates never match a lead byte.
int Single(const TokenCell* cell) { return IsLead(cell) ? -1 : cell->lead; }

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

bool IsF9OperandToken(unsigned code)
{
    switch (code) {
    case 0xF912: case 0xF913: case 0xF915: case 0xF916: case 0xF917: case 0xF918:
    case 0xF91B: case 0xF921: case 0xF922:
        return true;
    default:
        return false;
    }
}

} // namespace

unsigned TokenCellCode(const TokenCell* cell)
{
    return IsLead(cell) ? (unsigned(cell->lead) << 8 | cell->second) : cell->lead;
}

// The end is sticky: once lead is 0, further calls do nothing. The position stays on the
// terminating zero instead of passing it, which UngetToken relies on. For a one-byte token, second
// keeps its old value, so it has meaning only after a lead byte.
void NextToken(TokenCell* cell, const TokByte** pos)
{
    if (cell->lead == 0)
        return;
    const TokByte* p = *pos;
    cell->lead = *p;
    if (*p == 0)
        return;
    if (TokIsLeadByte(*p))
        cell->second = *++p;
    *pos = p + 1;
}

// Bounded variant for streams that may lack a terminating zero; reaching end is reported as lead
// 0, just like a terminator.
void NextToken(TokenCell* cell, const TokByte** pos, const TokByte* end)
{
    if (cell->lead == 0)
        return;
    const TokByte* p = *pos;
    if (p >= end) {
        cell->lead = 0;
        return;
    }
    // A lead byte in the last place has no second byte to read, so the token is completed with 0.
    // The following call then finds p at end and reports the end of the stream.
    if (TokIsLeadByte(*p) && p + 1 >= end) {
        cell->lead = *p;
        cell->second = 0;
        *pos = end; // stop on the end, never past it
        return;
    }
    NextToken(cell, pos);
}

namespace {

// Loads the token that ends just before p into the cell, never looking before
// start; gives its length (0 when p is at the start).
int LoadTokenBehind(TokenCell* cell, const TokByte* p, const TokByte* start)
{
    if (p <= start)
        return 0;
    // Two bytes back is tested first, since p[-1] alone cannot tell a one-byte token from the
    // second half of a two-byte one. With 7F 40 before p, the cell gets 0x7F40 and the length is
    // 2.
    if (p - start >= 2 && TokIsLeadByte(p[-2])) {
        cell->lead = p[-2];
        cell->second = p[-1];
        return 2;
    }
    cell->lead = cell->second = p[-1];
    return 1;
}

} // namespace

// Reloads the token before the position without moving; at the start of the stream the cell stays
// unchanged.
void ReReadToken(TokenCell* cell, const TokByte** pos, const TokByte* start) { LoadTokenBehind(cell, *pos, start); }

void PrevToken(TokenCell* cell, const TokByte** pos, const TokByte* start)
{
    *pos -= LoadTokenBehind(cell, *pos, start);
}

// Undoes one NextToken: steps back over the current token, then loads the one before it. After
// reading A and B, the position is again just past A and the cell holds A. If the current token
// was the first, the cell keeps it, although the position is back at the start.
void UngetToken(TokenCell* cell, const TokByte** pos, const TokByte* start)
{
    // Reading the end did not advance the position, so there is nothing to step back over.
    if (cell->lead == 0)
        return;
    PrevToken(cell, pos, start);
    ReReadToken(cell, pos, start);
}

// ---- predicates

int IsLetterToken(const TokenCell* c) { return InRange(Single(c), 0x41, 0x5A); }

int IsStatSumToken(const TokenCell* c)
{
    const int t = Single(c);
    // The mask picks one column of the code table: 0x8F, 0x9F, 0xAF, 0xBF, 0xCF and 0xDF.
    return InRange(t, 0x8F, 0xE0) && (t & 0x0F) == 0x0F;
}

int IsBaseSuffixToken(const TokenCell* c)
{
    const int t = Single(c);
    return InRange(t, 0x84, 0xB4) && (t & 0x0F) == 0x04;
}

int IsHexDigitToken(const TokenCell* c) { return InRange(Single(c), 0x1A, 0x1F); }
int IsPolarVarToken(const TokenCell* c) { return InRange(Single(c), 0xCD, 0xCE); }
int IsFnMemToken(const TokenCell* c) { return InRange(Single(c), 0x14, 0x19); }

int IsConstantToken(const TokenCell* c)
{
    const int t = Single(c);
    return InRange(t, 0xC0, 0xCA) || t == 0xD0 || TokenCellCode(c) == 0x7F50;
}

int IsRelationToken(const TokenCell* c)
{
    const int t = Single(c);
    return InRange(t, 0x10, 0x12) || InRange(t, 0x3C, 0x3E);
}

int IsCloseBracket(const TokenCell* c)
{
    const int t = Single(c);
    return t == ')' || t == ']' || t == '}';
}

int IsStatResultToken(const TokenCell* c)
{
    switch (Single(c)) {
    case 0x8E: case 0x9E: case 0xAD: case 0xAE: case 0xBD: case 0xBE:
        return 1;
    default:
        return 0;
    }
}

int IsStatementEnd(const TokenCell* c)
{
    // 0x00 is included, so running out of input also ends a statement.
    const int t = Single(c);
    return t == ':' || t == 0x0D || t == 0x0C || t == 0x00;
}

int IsArgSeparator(const TokenCell* c)
{
    const int t = Single(c);
    return t == ';' || t == ',';
}

int IsCommaToken(const TokenCell* c) { return Single(c) == ','; }

int IsArgFunctionToken(const TokenCell* c)
{
    const unsigned code = TokenCellCode(c);
    switch (code) {
    case 0x8D: case 0x80: case 0xA0: case 0xF7AF: case 0x7F49: case 0x7F4B: case 0x7F85: case 0x7F86:
        return 1;
    default:
        return InRange(int(code), 0x7F26, 0x7F2C) || InRange(int(code), 0x7FE9, 0x7FEF);
    }
}

int IsValueToken7F(const TokenCell* c)
{
    if (c->lead != 0x7F)
        return 0;
    const int s = c->second;
    if (s <= 0x1F)
        return !(s == 0x03 || s == 0x07 || s == 0x13 || s == 0x17 || s == 0x1B || s == 0x1C);
    return s == 0x20 || InRange(s, 0x2C, 0x3F) || s == 0x40 || s == 0x4A || s == 0x4B ||
           InRange(s, 0x50, 0x53) || InRange(s, 0x60, 0x68) || InRange(s, 0x6A, 0x6F) ||
           InRange(s, 0x76, 0x7D) || s == 0x8F || InRange(s, 0x90, 0x98) || InRange(s, 0xA0, 0xAE) ||
           InRange(s, 0xC0, 0xCD) || InRange(s, 0xD0, 0xDD) || InRange(s, 0xE0, 0xF4);
}

int IsDigitToken(const TokenCell* c) { return InRange(Single(c), '0', '9'); }
int IsNonzeroDigitToken(const TokenCell* c) { return InRange(Single(c), '1', '9'); }

int IsDecimalNumberChar(const TokenCell* c)
{
    const int t = Single(c);
    return t == '.' || t == 0x0F || InRange(t, '0', '9');
}

int IsBaseNDigit(const TokenCell* c)
{
    const int t = Single(c);
    // The mode byte selects the digit set: 1 allows 0 to 1, 7 allows 0 to 7, 0 and 9 allow decimal
    // digits, and other values add the six codes of IsHexDigitToken.
    switch (SetupGetByte(SETUP_MODE)) {
    case 1:
        return InRange(t, '0', '1');
    case 7:
        return InRange(t, '0', '7');
    case 0:
    case 9:
        return InRange(t, '0', '9');
    default:
        return InRange(t, '0', '9') || InRange(t, 0x1A, 0x1F);
    }
}

int IsNumberStart(const TokenCell* c)
{
    // The point and 0x0F can start a number in mode 0 only; the other modes take plain digits.
    return SetupGetByte(SETUP_MODE) == 0 ? IsDecimalNumberChar(c) : IsBaseNDigit(c);
}

int IsRowOpToken(const TokenCell* c) { return InRange(int(TokenCellCode(c)), 0x7F42, 0x7F45); }

int IsExprEndToken(const TokenCell* c)
{
    // Relations are also infix operators, so this setup bit decides whether an expression stops
    // before one or may continue through it.
    if ((SetupGetByte(SETUP_EVAL_STATE) & kRelationEndsExpression) && IsRelationToken(c))
        return 1;
    if (IsStatementEnd(c) || IsRowOpToken(c))
        return 1;
    const unsigned code = TokenCellCode(c);
    switch (code) {
    case 0x0E: case ';': case ',': case 0x13: case 0xF6: case 0xCB: case 0xCC: case 0xF706:
        return 1;
    default:
        return InRange(int(code), 0xF901, 0xF907);
    }
}

int IsOpeningBracket(const TokenCell* c)
{
    const int t = Single(c);
    return t == '(' || InRange(t, 0xFB, 0xFE);
}

int IsMatToken(const TokenCell* c) { return TokenCellCode(c) == 0x7F40; }
int IsListToken(const TokenCell* c) { return TokenCellCode(c) == 0x7F51; }

int IsListRefToken(const TokenCell* c)
{
    const unsigned code = TokenCellCode(c);
    return code == 0x7F51 || InRange(int(code), 0x7F6A, 0x7F6F);
}

int IsPrefixFuncToken(const TokenCell* c)
{
    if (!IsLead(c)) {
        const int t = c->lead;
        if (t == 0x00 || t == 0xFF)
            return 0;
        if (InRange(t, 0xFB, 0xFE) || t == 0xDE || t == '(')
            return 1;
        // Accepts columns 1 to 7 of rows 8 to B: 0x93 passes, 0x98 does not. Column 4 overlaps
        // IsBaseSuffixToken, so the order of tests matters to callers.
        return InRange(t, 0x81, 0xB7) && InRange(t & 0x0F, 1, 7);
    }
    if (c->lead != 0x7F)
        return 0;
    const int s = c->second;
    if ((s >> 4) == 4)
        return s == 0x41 || s == 0x46 || s == 0x48 || InRange(s, 0x4C, 0x4F);
    return InRange(s, 0x21, 0x25) || s == 0xB3;
}

int IsInfixOpToken(const TokenCell* c)
{
    if (!IsLead(c)) {
        const int t = c->lead;
        if (t == 0xBB || IsRelationToken(c))
            return 1;
        // Bits 7 and 3 must both be set, which leaves columns 8 to F of the upper rows; the tests
        // below narrow this to 0xF8 to 0xFA and columns 8 to A of rows 8 to B, such as 0xA9.
        if ((t & 0x88) != 0x88 || t > 0xFA)
            return 0;
        if (t >= 0xF8)
            return 1;
        return InRange(t >> 4, 0x8, 0xB) && InRange(t & 0x0F, 0x8, 0xA);
    }
    const unsigned code = TokenCellCode(c);
    return code == 0x7FB0 || code == 0x7FB1 || code == 0x7F54;
}

int IsPostfixToken(const TokenCell* c)
{
    const int t = Single(c);
    // 0xBB would match the column test at the end, but it is an infix operator.
    if (t == 0xBB)
        return 0;
    if (IsCloseBracket(c))
        return 1;
    if (t == 0x00 || t < 0)
        return 0;
    if (InRange(t, 0x01, 0x0B))
        return 1;
    if (t == 0xCB || t == 0xCC)
        return 0;
    return InRange(t, 0x8B, 0xBC) && ((t & 0x0F) == 0x0B || (t & 0x0F) == 0x0C);
}

// An opening round bracket and most prefix functions are not accepted here, so a caller has to
// test IsPrefixFuncToken as well.
int IsOperandStart(const TokenCell* c)
{
    if (c->lead == 0xF9)
        return IsF9OperandToken(TokenCellCode(c));
    const int t = Single(c);
    if (t == '$' || t == '{' || t == '[')
        return 1;
    return IsValueToken7F(c) || IsFnMemToken(c) || IsPolarVarToken(c) || IsBaseSuffixToken(c) ||
           IsLetterToken(c) || IsStatSumToken(c) || IsStatResultToken(c) || IsConstantToken(c) ||
           IsMatToken(c) || IsListToken(c) || IsArgFunctionToken(c) || IsNumberStart(c);
}

// Returns 1 when the token can begin a new factor, replacing its lead with a marker, and 0 when it
// cannot follow directly. The two markers separate plain values from functions and bracketed
// forms. The real token is lost from the cell, but the stream position is not moved, so
// ReReadToken can bring it back.
int MakeImplicitMultiply(TokenCell* c)
{
    if (c->lead == 0xF9) {
        if (!IsF9OperandToken(TokenCellCode(c)))
            return 0;
        c->lead = kTokImplicitValue;
        return 1;
    }
    // Must precede the value test below: IsValueToken7F accepts these codes too and would give
    // them the value marker.
    if (c->lead == 0x7F && (c->second == 0x20 || InRange(c->second, 0x2C, 0x2F))) {
        c->lead = kTokImplicitFunction;
        return 1;
    }
    const int t = Single(c);
    if (t == '{' || t == '[') {
        c->lead = kTokImplicitFunction;
        return 1;
    }
    if (t == '$' || IsPolarVarToken(c) || IsFnMemToken(c) || IsLetterToken(c) || IsValueToken7F(c) ||
        IsMatToken(c) || IsStatSumToken(c) || IsStatResultToken(c) || IsConstantToken(c)) {
        c->lead = kTokImplicitValue;
        return 1;
    }
    // 0x87 fits the pattern of IsPrefixFuncToken, so it has to be refused before that test.
    if (t == 0x87)
        return 0;
    if (IsArgFunctionToken(c) || IsPrefixFuncToken(c)) {
        c->lead = kTokImplicitFunction;
        return 1;
    }
    return 0;
}

// Returns 0 for a token that cannot follow an operand. On 1, an unchanged lead means a real
// operator, postfix or end, and a marker means a multiplication has to be inserted. Digits are
// refused first, since a number cannot directly follow a finished operand.
int CheckAfterOperand(TokenCell* c)
{
    if (IsDecimalNumberChar(c))
        return 0;
    if (IsPostfixToken(c) || IsInfixOpToken(c) || IsExprEndToken(c))
        return 1;
    return MakeImplicitMultiply(c);
}

// Stricter than CheckAfterOperand: a second postfix or a closing bracket gives 0 here.
int CheckAfterPostfix(TokenCell* c)
{
    if (IsCloseBracket(c) || IsPostfixToken(c))
        return 0;
    if (IsInfixOpToken(c) || IsExprEndToken(c))
        return 1;
    return MakeImplicitMultiply(c);
}

// ---- name characters and the shared empty hook

namespace {
bool IsDigitOrCapital(unsigned code)
{
    return (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z');
}

bool IsOneOf(unsigned code, std::initializer_list<unsigned> codes)
{
    for (unsigned c : codes)
        if (c == code)
            return true;
    return false;
}
} // namespace

bool IsFileNameChar(unsigned code)
{
    return IsDigitOrCapital(code) || IsOneOf(code, {'~', '\'', '{', '}'});
}

// Wider than IsFileNameChar: it adds the space, quote, point, square brackets and six one-byte
// token codes. Lowercase letters fail in both.
bool IsProgramNameChar(unsigned code)
{
    return IsDigitOrCapital(code) ||
           IsOneOf(code, {' ', '"', '.', '~', '\'', '[', ']', '{', '}', 0xCD, 0xCE, 0x89, 0x99, 0xA9, 0xB9});
}

int ReturnZero()
{
    return 0;
}
