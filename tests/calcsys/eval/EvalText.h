// Test helpers for the evaluator: token texts written with stand-in
// characters, one evaluation of a text, and results shown as numbers.
#pragma once

#include "calcsys/eval/EvalCore.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/ValueLayer.h"

#include <cmath>
#include <string>
#include <vector>

using EvalText = std::vector<TokByte>;

// The stand-ins every test text shares: + - * / ^ for the operators, ~ the
// negation sign, # the fraction mark; 0 for any other character.
inline TokByte OperatorStandIn(char c)
{
    switch (c) {
    case '+': return 0x89;
    case '-': return 0x99;
    case '*': return 0xA9;
    case '/': return 0xB9;
    case '^': return 0xA8;
    case '~': return 0x87;
    case '#': return 0xBB;
    default: return 0;
    }
}

// Stand-ins: + - * / ^ for the operators, ~ the negation sign, # the fraction
// mark, @ the degrees mark, e the exponent mark; every other character is
// its own byte (write two-byte tokens with \x7F and the second byte, which
// is taken as it is).
inline EvalText Tokens(const std::string& text)
{
    EvalText out;
    bool second = false;
    for (unsigned char c : text) {
        if (second) {
            out.push_back(c);
            second = false;
            continue;
        }
        second = TokIsLeadByte(c) != 0;
        if (const TokByte op = OperatorStandIn(static_cast<char>(c)))
            out.push_back(op);
        else if (c == '@')
            out.push_back(0x8C);
        else if (c == 'e')
            out.push_back(0x0F);
        else
            out.push_back(c);
    }
    out.push_back(0);
    return out;
}

struct EvalOutcome {
    int ok = 0;
    complex_bcd value{};
    std::size_t stop = 0; // offset of the read position afterwards
    TokenCell cell{};
};

inline EvalOutcome Evaluate(const EvalText& text, std::uint32_t flags = kEvalAnyResult)
{
    EvalOutcome o{};
    const TokByte* pos = text.data();
    o.ok = flags == kEvalAnyResult ? EvalExpression(&pos, &o.cell, &o.value, 1)
                                   : EvalExpressionEx(&pos, &o.cell, &o.value, 1, flags);
    o.stop = static_cast<std::size_t>(pos - text.data());
    return o;
}

inline double CellToDouble(const oneside_bcd& c)
{
    const int code = (c.b[0] >> 4) & 0x7;
    const int stored = (c.b[0] & 0x0F) * 10 + (c.b[1] >> 4);
    const int exponent = (code == 0 || code == 5) ? stored - 100 : stored;
    double mantissa = 0;
    for (int k = 0; k < 15; ++k) {
        const int nibble = k + 1;
        const std::uint8_t b = c.b[1 + nibble / 2];
        mantissa = mantissa * 10 + (nibble % 2 == 1 ? (b & 0x0F) : (b >> 4));
    }
    const double v = mantissa * std::pow(10.0, exponent - 14);
    return (code == 5 || code == 6) ? -v : v;
}

// A real value (a fraction through its decimal) as a double.
inline double AsDouble(const complex_bcd& v)
{
    complex_bcd d = v;
    ValueToDecimal(&d, &d);
    return CellToDouble(d.re);
}

inline int HeapSlotsInUse()
{
    return HandleHeapBlocksInUse();
}

// A letter variable set to an integer.
inline void SetLetter(unsigned letter, int value)
{
    complex_bcd v{};
    LongToValue(value, &v.re);
    AlphaSet(letter, &v);
}

// Fresh main memory, handle heap, setup, letters and key queue (a Break left
// by an earlier test would end every evaluation at once); false when main
// memory cannot be made.
inline bool ResetEvaluatorState()
{
    KeyQueueReset();
    if (McsInitialize() != MCS_OK) return false;
    HandleHeapInit();
    SetupInitAll();
    AlphaClearAll();
    return true;
}
