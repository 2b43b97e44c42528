// One left-to-right scan over the bytes of a graph text. Only one construct
// (Pol(, Rec(, d/dx(, logab(, RndFix( or a list literal) is followed at a
// time; its arguments are counted at the bracket depth where it opened.
#include "calcsys/graph/GraphSyntax.h"

#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/TokenString.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/ValueCell.h"
#include "calcsys/shell/AppManager.h"

namespace {

// The 26th open bracket still passes; the 27th makes Open answer kErrStack.
constexpr int kMaxDepth = 26;
// A literal may hold 256 elements, because the 256th comma is the one refused, while a stored list
// may hold only 255.
constexpr int kMaxListElements = 256;
constexpr int kMaxListLength = 255;

// Comma moves to the next argument with ++state, so the states of one construct must stay
// consecutive and in argument order.
enum State : int {
    kNone = 0,
    kPolBeforeComma = 1,
    kPolAfterComma = 2,
    kDiffFirst = 3,
    kDiffSecond = 4,
    kDiffThird = 5,
    kListLiteral = 6,
    kLogBeforeComma = 7,
    kLogAfterComma = 8,
    kRndBeforeComma = 9,
    kRndAfterComma = 10,
    kStatementStart = 11,
};

// Two-byte tokens are written as lead byte times 256 plus second byte, the form Step builds before
// its switch.
enum : unsigned {
    kTokPol = 0x80,
    kTokRec = 0xA0,
    kTokIntegral = 0x8D,
    kTokRan = 0xC1,
    kTokAns = 0xC0,
    kTokFirstRecurFn = 0xFB, // P(, Q(, R(, t(
    kTokLastRecurFn = 0xFE,
    kTokDiff = 0x7F26,
    kTokDiff2 = 0x7F27,
    kTokSolve = 0x7F28,
    kTokSeq = 0x7F2C,
    kTokList = 0x7F51,
    kTokLogab = 0x7F85,
    kTokRndFix = 0x7F86,
};

bool IsTwoByteLead(TokByte b)
{
    return b == 0x7F || b == 0xF7 || b == 0xF9;
}

bool IsDigit(TokByte b)
{
    return b >= '0' && b <= '9';
}

// p stands on the next unread byte. constructDepth and braceDepth hold the depth just before the
// construct or brace opened, so a construct's own arguments lie at constructDepth + 1.
struct Scan {
    const TokByte* p;
    int mode;
    int state;
    int depth = 0;
    int constructDepth = 0;
    int braceDepth = 0;
    int elements = 0;
    int length = 0;
    bool done = false;
    TokByte ender = 0;

    // A list of n elements joins the expression; another length gives 9.
    int Join(int n)
    {
        // The first list fixes the length and later ones must match it: {1,2}+{3,4,5} joins 2,
        // then fails on 3.
        if (length != 0 && length != n)
            return kErrDimension;
        length = n;
        return 0;
    }

    int Open()
    {
        return ++depth > kMaxDepth ? kErrStack : 0;
    }

    int OpenConstruct(int next)
    {
        // Constructs do not nest, neither in each other nor in a list literal, as there is only
        // one state to follow them with.
        if (state != kNone)
            return kErrSyntax;
        state = next;
        constructDepth = depth;
        return Open();
    }

    int Close();
    int Comma();
    int NumberedList();
    int Step();
};

int Scan::Close()
{
    --depth;
    // A bracket that nothing opened ends the expression without an error, and p already stands
    // behind it.
    if (depth < 0) {
        done = true;
        ender = ')';
        return 0;
    }
    // The bracket closes one opened before the brace, as in "({1,2)", so the literal ends without
    // its "}" and the scan stops there.
    if (state == kListLiteral && depth < braceDepth) {
        done = true;
        ender = ')';
        state = kNone;
        return Join(elements + 1);
    }
    // In "Pol(1,(2+3))" the first ")" brings the depth to 1 and is passed over; the second brings
    // it to 0, the construct's own depth, and closes it.
    if (depth != constructDepth || state == kNone || state == kListLiteral || state == kStatementStart)
        return 0;
    const int was = state;
    state = kNone;
    if (was == kPolBeforeComma || was == kLogBeforeComma)
        return kErrSyntax;
    return was == kPolAfterComma ? Join(2) : 0;
}

int Scan::Comma()
{
    // p is already behind the comma, so "[" here starts a suffix and ends the expression even
    // inside an open construct.
    if (*p == '[' || state == kNone || state == kDiffThird || state == kStatementStart) {
        done = true;
        ender = ',';
        return 0;
    }
    switch (state) {
    case kPolBeforeComma:
    case kDiffFirst:
    case kDiffSecond:
    case kLogBeforeComma:
    case kRndBeforeComma:
        ++state;
        // Brackets left open in the finished argument are dropped: in "Pol((1,2)" the depth falls
        // from 2 to 1, so the ")" closes Pol.
        depth = constructDepth + 1;
        return 0;
    case kListLiteral: return ++elements >= kMaxListElements ? kErrSyntax : 0;
    default: return kErrSyntax;
    }
}

// "List" then 1..26 in one or two digits, or Ans; an element reference
// "[...]" behind it is skipped to its "]" or ",".
int Scan::NumberedList()
{
    int number = -1;
    if (*p == kTokAns) {
        number = 0;
        ++p;
    } else if (IsDigit(*p) && *p != '0') {
        number = *p++ - '0';
        if (IsDigit(*p))
            number = number * 10 + (*p++ - '0');
    }
    // With no usable number, or one from 27 to 99, nothing is joined, though digits already read
    // stay consumed.
    if (number < 0 || number > 26)
        return 0;
    if (*p == '[') {
        // Token by token: the second byte of a two-byte token may be ']', ',' or 0.
        while (*p != 0 && *p != ']' && *p != ',')
            p += TokIsLeadByte(*p) ? 2 : 1;
        if (*p == ']')
            ++p;
        return 0;
    }
    // A whole stored list is refused inside a construct or a literal; Ans, number 0, is exempt.
    if (number != 0 && state != kNone && state != kStatementStart)
        return kErrSyntax;
    const int size = ListGetSize(0, number);
    if (size == 0)
        return kErrDimension;
    if (size > kMaxListLength)
        return kErrSyntax;
    return Join(size);
}

int Scan::Step()
{
    const TokByte b = *p;
    if (b == 0) {
        done = true;
        return 0;
    }
    ++p;
    unsigned code = b;
    // A lead byte right before the terminator stays a one-byte code, so p cannot step over the end
    // of the text.
    if (IsTwoByteLead(b) && *p != 0)
        code = b * 256u + *p++;
    if (b == 0x0C || b == 0x0D || b == ':') {
        done = true;
        ender = b;
        return IsCurrentFolder("@RUNMAT") || IsCurrentFolder("@PROG") ? 0 : kErrSyntax;
    }
    if (b == '(' || (code >= kTokFirstRecurFn && code <= kTokLastRecurFn))
        return Open();
    switch (code) {
    case ')': return Close();
    case ',': return Comma();
    case '{':
        if (state != kNone)
            return kErrSyntax;
        state = kListLiteral;
        braceDepth = depth;
        elements = 0;
        return 0;
    case '}':
        if (state != kListLiteral)
            return kErrSyntax;
        // Brackets left open between the braces are forgotten. The element count is commas plus
        // one, so two commas give 3.
        depth = braceDepth;
        state = kNone;
        return Join(elements + 1);
    case kTokPol:
    case kTokRec: return OpenConstruct(kPolBeforeComma);
    case kTokIntegral: return kErrSyntax;
    case kTokRan: return mode == 1 ? kErrSyntax : 0;
    case kTokDiff:
    case kTokDiff2: return OpenConstruct(kDiffFirst);
    case kTokLogab: return OpenConstruct(kLogBeforeComma);
    case kTokRndFix: return OpenConstruct(kRndBeforeComma);
    case kTokList: return NumberedList();
    default: break;
    }
    if (code >= kTokSolve && code <= kTokSeq)
        return kErrSyntax;
    return 0;
}

} // namespace

int CheckGraphSyntaxEnd(const TokByte** position, int* listLength, int mode, TokByte* ender)
{
    // No branch leaves kStatementStart, so in mode 1 constructs and list literals are refused up
    // to the end of the text.
    Scan scan{*position, mode, mode == 1 ? kStatementStart : kNone};
    int result = 0;
    while (!scan.done && result == 0)
        result = scan.Step();
    // The text may end without the closing character: "{1,2" still counts as a list of 2, and so
    // does "Pol(1,2".
    if (result == 0 && scan.state == kListLiteral)
        result = scan.Join(scan.elements + 1);
    else if (result == 0 && scan.state == kPolAfterComma)
        result = scan.Join(2);
    *position = scan.p;
    *listLength = scan.length;
    *ender = scan.ender;
    // The outputs are written on an error too; the position then shows how far the scan got.
    return result;
}

int CheckGraphSyntax(const TokByte** position, int* listLength, int mode)
{
    TokByte ender = 0;
    return CheckGraphSyntaxEnd(position, listLength, mode, &ender);
}

int CheckExprSyntax(const TokByte** position, int* listLength)
{
    return CheckGraphSyntax(position, listLength, 0);
}
