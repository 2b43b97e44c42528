// Replay of method_vectors.txt (gen_method_vectors.py, the reference model of
// the methods over the models of the real operations): each line runs one
// method on its expression's token text through the real evaluator and
// compares the result cells (all twelve bytes; an error value in its form with the rest zero) and the
// number of evaluations the method made.
#include "MethodTestSupport.h"

#include "../VectorFile.h"
#include "calcsys/memory/HostHooks.h"
#include "calcsys/eval/methods/SumSequence.h"
#include "calcsys/eval/methods/EquationSolver.h"
#include "calcsys/eval/methods/MethodCommands.h"
#include "calcsys/numbers/methods/ExtremumSearch.h"
#include "calcsys/numbers/methods/NumericDerivative.h"
#include "calcsys/numbers/methods/NumericIntegration.h"
#include "calcsys/eval/methods/SeqCommand.h"

#include <charconv>
#include <deque>
#include <vector>

namespace method_vector_test {

namespace {

// The values index the name list given to ReplayVectorFile below, so both must keep the same
// order: "seq" is 0 and "ran" is 7. A new method needs an entry at the same place in each.
enum Op { kSeq, kSolve, kFmin, kDeriv, kDeriv2, kInteg, kSum, kRan };

// The extra byte stays 0 and ends the token text. Six hex digits give three token bytes and a
// fourth byte of 0.
EvalText TextOf(std::string_view hex)
{
    EvalText bytes(hex.size() / 2 + 1, 0);
    ParseHexView(hex, bytes.data(), hex.size() / 2);
    return bytes;
}

// A cell is twelve bytes, written as 24 hex digits.
oneside_bcd CellOf(std::string_view hex)
{
    oneside_bcd c{};
    ParseHexView(hex, c.b, sizeof c.b);
    return c;
}

// "" when the cell is the expected one (hex cell or E<code>).
std::string Compare(const char* what, const oneside_bcd& got, std::string_view want)
{
    // A leading E selects the error form, so "E27" expects the complete error value for code 27,
    // not just a matching code. A mismatch in either branch falls through to the dump of the cell.
    if (!want.empty() && want[0] == 'E') {
        // An error value: the error form with the rest of the cell zero.
        long code = 0;
        oneside_bcd error{};
        if (ParseLong(want.substr(1), code) &&
            std::memcmp(got.b, MakeErrorValue(static_cast<unsigned>(code), &error)->b, sizeof got.b) == 0)
            return "";
    } else if (ValueErrorCode(&got) == 0 && std::memcmp(got.b, CellOf(want).b, sizeof got.b) == 0) {
        return "";
    }
    std::string text = std::string(what) + " got ";
    // Each byte prints its high half first, giving the same 24 digits as the vector file, so the
    // two can be compared by eye. The trailing space keeps joined reports apart.
    for (int i = 0; i < 12; ++i) {
        static const char kHex[] = "0123456789ABCDEF";
        text += kHex[got.b[i] >> 4];
        text += kHex[got.b[i] & 15];
    }
    return text + " ";
}

// The counter covers everything since its last reset, so this must run after the method and before
// anything else evaluates through it.
std::string CompareCount(std::string_view want)
{
    long n = 0;
    if (!ParseLong(want, n)) return "bad count ";
    const std::uint64_t got = MethodEvaluationCount();
    return got == static_cast<std::uint64_t>(n) ? "" : "evaluations " + std::to_string(got) + " ";
}

// Any nonzero rc counts as "1".
std::string CompareRc(int rc, std::string_view want)
{
    return std::string_view(rc ? "1" : "0") == want ? "" : "rc " + std::to_string(rc) + " ";
}

// Both methods share one line layout: text, variable, start, end and step in fields 1 to 5, then
// rc, result and count in 7 to 9. They part at the result, which is a single cell for a sum and a
// list in the handle heap for a sequence.
std::string RunSeqOrSum(bool sum, const VectorLine& l)
{
    MethodText m(TextOf(l.t[1]));
    unsigned variable = 0;
    // One byte is written into the first byte of a zeroed unsigned. On a little-endian host that
    // is the low byte, so "58" gives 0x58, the letter X.
    ParseHexView(l.t[2], reinterpret_cast<std::uint8_t*>(&variable), 1);
    const complex_bcd start = method_cell::Whole(CellOf(l.t[3])), end = method_cell::Whole(CellOf(l.t[4])),
                      step = method_cell::Whole(CellOf(l.t[5]));
    complex_bcd r{};
    std::string out;
    if (sum) {
        const int rc = SumSequence(&start.re, &end.re, &step.re, &r, &m.pos, &m.cell, &m.stacks, variable);
        return CompareRc(rc, l.t[7]) + Compare("sum", r.re, l.t[8]) + CompareCount(l.t[9]);
    }
    const int rc = SeqCommand(&r, &start, &end, &step, &m.pos, &m.cell, &m.stacks, variable);
    out = CompareRc(rc, l.t[7]) + CompareCount(l.t[9]);
    // After a failure r holds an error value and no list, so it must be compared as a cell before
    // anything below reads a handle from it.
    if (!rc) return out + Compare("seq", r.re, l.t[8]);
    // The first character marks a list and is dropped. What follows is 24 digits per element, so
    // three elements leave 72 characters.
    const std::string_view cells = l.t[8].substr(1);
    if (RefCellCount(&r.re) * 24 != cells.size()) out += "count ";
    const std::uint8_t* got = HandleHeapBlock(RefCellHandle(&r.re));
    // The loop stops at the shorter of the two lists. A wrong length has already been reported,
    // and the elements both lists have are still compared without reading past either end.
    for (std::size_t i = 0; got != nullptr && i < RefCellCount(&r.re) && i * 24 < cells.size(); ++i) {
        oneside_bcd e{};
        std::memcpy(e.b, got + i * 12, 12);
        out += Compare("element", e, cells.substr(i * 24, 24));
    }
    // The list block is released only after the last read through got. Without this the heap check
    // at the end of the line would report it as left behind.
    FreeTempValue(&r.re);
    return out;
}

std::string RunSolve(const VectorLine& l)
{
    MethodText m(TextOf(l.t[1]));
    long mode = 0;
    ParseLong(l.t[2], mode);
    const oneside_bcd upper = CellOf(l.t[3]), lower = CellOf(l.t[4]);
    const complex_bcd x0 = method_cell::Whole(CellOf(l.t[5]));
    // The start value travels through the variable X, as SolveEquation has no argument for it.
    AlphaSet('X', &x0);
    complex_bcd r{}, left{}, right{};
    const int rc = SolveEquation(&upper, &lower, &r, 'X', &left, &right, &m.pos, &m.cell, &m.stacks,
                                 static_cast<int>(mode));
    return CompareRc(rc, l.t[7]) + Compare("root", r.re, l.t[8]) + Compare("left", left.re, l.t[9]) +
           Compare("right", right.re, l.t[10]) + CompareCount(l.t[11]);
}

// Field 2 chooses maximum or minimum and field 5 gives n. They are parsed as long and narrowed to
// the int parameters.
std::string RunExtremum(const VectorLine& l)
{
    MethodText m(TextOf(l.t[1]));
    long maximum = 0, n = 0;
    ParseLong(l.t[2], maximum);
    ParseLong(l.t[5], n);
    const oneside_bcd a = CellOf(l.t[3]), b = CellOf(l.t[4]);
    complex_bcd x{}, y{};
    const int rc = FindExtremum(&a, &b, static_cast<int>(n), &x, &y, &m.pos, &m.cell, &m.stacks,
                                static_cast<int>(maximum));
    return CompareRc(rc, l.t[7]) + Compare("x", x.re, l.t[8]) + Compare("y", y.re, l.t[9]) + CompareCount(l.t[10]);
}

// Both derivatives read the same fields, so only the function called differs.
std::string RunDerivative(bool second, const VectorLine& l)
{
    MethodText m(TextOf(l.t[1]));
    const oneside_bcd x = CellOf(l.t[2]), tol = CellOf(l.t[3]);
    complex_bcd r{};
    const int rc = second ? NumericSecondDerivative(&x, &tol, &r, &m.pos, &m.cell, &m.stacks, 0)
                          : NumericDerivative(&x, &tol, &r, &m.pos, &m.cell, &m.stacks, 0);
    return CompareRc(rc, l.t[5]) + Compare("derivative", r.re, l.t[6]) + CompareCount(l.t[7]);
}

// The expression text is followed by the two limits and the tolerance. The result starts at field
// 6, one later than for a derivative, because there is one more input.
std::string RunIntegral(const VectorLine& l)
{
    MethodText m(TextOf(l.t[1]));
    const oneside_bcd a = CellOf(l.t[2]), b = CellOf(l.t[3]), tol = CellOf(l.t[4]);
    complex_bcd r{};
    const int rc = IntegrateGaussKronrod(&a, &b, &tol, &r, &m.pos, &m.cell, &m.stacks);
    return CompareRc(rc, l.t[6]) + Compare("integral", r.re, l.t[7]) + CompareCount(l.t[8]);
}

// The timer source is a plain function without arguments, so the queue it reads has to be shared
// state. It persists between lines and must be cleared before each use.
std::deque<std::uint32_t>& ScriptedCounts()
{
    static std::deque<std::uint32_t> counts;
    return counts;
}

// A script that runs out yields 0 for each further read.
std::uint32_t NextScriptedCount()
{
    if (ScriptedCounts().empty()) return 0;
    const std::uint32_t n = ScriptedCounts().front();
    ScriptedCounts().pop_front();
    return n;
}

// Empty parts are kept: "a,,b" gives three parts and an empty string gives one. On the last part
// comma is npos, and substr cuts the oversized length at the end of the text. The parts are views
// into the input, which must outlive them.
std::vector<std::string_view> Split(std::string_view s)
{
    std::vector<std::string_view> parts;
    for (std::size_t at = 0;;) {
        const std::size_t comma = s.find(',', at);
        parts.push_back(s.substr(at, comma - at));
        if (comma == std::string_view::npos) return parts;
        at = comma + 1;
    }
}

// A sequence of Ran# calls from a fresh setup area, each through the evaluator.
std::string RunRandom(const VectorLine& l)
{
    // The calls in a line build on each other, so the setup area is reset once here and not
    // between the calls.
    SetupInitAll();
    ScriptedCounts().clear();
    // A "-" means that the line scripts no timer counts.
    if (l.t[2] != "-")
        for (std::string_view c : Split(l.t[2])) {
            long n = 0;
            ParseLong(c, n);
            ScriptedCounts().push_back(static_cast<std::uint32_t>(n));
        }
    SetHostTimerSource(&NextScriptedCount);
    const std::vector<std::string_view> calls = Split(l.t[1]), values = Split(l.t[4]);
    std::string out = calls.size() == values.size() ? "" : "value count ";
    for (std::size_t i = 0; i < calls.size() && i < values.size(); ++i) {
        // "n" is a call without a seed digit, which is the form that reads the timer. Anything
        // else is appended to the Ran# token as its digit.
        const std::string text = calls[i] == "n" ? std::string("\xC1") : "\xC1" + std::string(calls[i]);
        const EvalOutcome o = Evaluate(Tokens(text));
        out += Compare(("call " + std::to_string(i + 1)).c_str(), o.value.re, values[i]);
    }
    // The scripted timer is removed before returning so that later lines and tests do not draw
    // from it.
    SetHostTimerSource(nullptr);
    return out;
}

class MethodVectors : public MethodTest {};

TEST_F(MethodVectors, ReferenceModelReplays)
{
    ReplayVectorFile(NumberVectorPath("methods/method_vectors.txt"),
                     {"seq", "solve", "fmin", "deriv", "deriv2", "integ", "sum", "ran"},
                     [](int op, const VectorLine& l) -> std::string {
                         // SetUp runs once for the whole file, so each line resets the evaluator
                         // and the counter itself. Otherwise its count would include the lines
                         // before it.
                         ResetEvaluatorState();
                         ResetMethodEvaluationCount();
                         std::string out;
                         switch (op) {
                         // Shape is checked before the runner touches any field. Its first number
                         // is one more than the highest index the runner reads, such as 12 for
                         // solve, which reads up to field 11. Its second is the index between
                         // inputs and results that the runners skip.
                         case kSeq: out = l.Shape(10, 6) ? RunSeqOrSum(false, l) : "shape"; break;
                         case kSolve: out = l.Shape(12, 6) ? RunSolve(l) : "shape"; break;
                         case kFmin: out = l.Shape(11, 6) ? RunExtremum(l) : "shape"; break;
                         case kDeriv: out = l.Shape(8, 4) ? RunDerivative(false, l) : "shape"; break;
                         case kDeriv2: out = l.Shape(8, 4) ? RunDerivative(true, l) : "shape"; break;
                         case kInteg: out = l.Shape(9, 5) ? RunIntegral(l) : "shape"; break;
                         case kSum: out = l.Shape(10, 6) ? RunSeqOrSum(true, l) : "shape"; break;
                         case kRan: out = l.Shape(5, 3) ? RunRandom(l) : "shape"; break;
                         default: out = "unknown";
                         }
                         // Checking after every line ties a leftover block to the line that caused
                         // it, where TearDown could only report it for the whole file.
                         if (HeapSlotsInUse() != 0) out += "heap block left ";
                         return out;
                     });
}

} // namespace

}  // namespace method_vector_test
