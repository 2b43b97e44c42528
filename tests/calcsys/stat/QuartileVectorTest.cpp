// Replay of quartile_vectors.txt (gen_quartile_vectors.py, the reference model
// of the quartiles, medians, list extremes and summary values): Q1, Med and
// Q3 of temporary lists with and without frequencies, and the extremes and
// summary values of lists stored in main memory. Every line also checks that
// no heap block is left.
#include "../memory/McsMemoryTest.h"

#include "../numbers/ArrayTokens.h"
#include "../numbers/ListArrays.h"
#include "../numbers/VectorFile.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/stat/Quartiles.h"
#include "calcsys/stat/StatListAccess.h"

#include <string>
#include <vector>

namespace quartile_vector_test {

namespace {

using namespace array_tokens;

enum Op { Q1, Q3, Med, Q1W, Q3W, MedW, Max, Min, Summary, kOps };

std::vector<std::string_view> OpNames() { return {"q1", "q3", "med", "q1w", "q3w", "medw", "max", "min", "summary"}; }

// Stores a list token as list number of the current list file (an empty list
// stays missing).
void StoreList(const Token& t, int number)
{
    ListDelete(0, number);
    if (t.rows == 0) return;
    const complex_bcd ref = Operand(t);
    ListAssign(0, number, &ref.re);
}

std::string RunQuartile(Op op, const std::vector<Token>& in, const Token& want)
{
    std::vector<complex_bcd> operands;
    for (const Token& t : in) operands.push_back(Operand(t));
    complex_bcd r{};
    int ok = 0;
    switch (op) {
    case Q1: ok = StatFirstQuartile(&operands[0], &r); break;
    case Q3: ok = StatThirdQuartile(&operands[0], &r); break;
    case Med: ok = StatMedian(&operands[0], &r); break;
    case Q1W: ok = StatFirstQuartileWeighted(&operands[0], &operands[1], &r); break;
    case Q3W: ok = StatThirdQuartileWeighted(&operands[0], &operands[1], &r); break;
    default: ok = StatMedianWeighted(&operands[0], &operands[1], &r); break;
    }
    for (const complex_bcd& o : operands) ValueReleaseTemp(&o);
    std::string mismatch = Compare(r, want);
    if (mismatch.empty() && ok != (want.kind == Token::Error ? 0 : 1)) mismatch = "answered " + std::to_string(ok);
    return mismatch;
}

std::string RunLine(int opIndex, const VectorLine& l)
{
    const Op op = static_cast<Op>(opIndex);
    std::size_t arrow = 0;
    while (arrow < l.count && l.t[arrow] != "->") ++arrow;
    if (arrow + 1 >= l.count) return "no arrow";
    const int before = UsedHeapSlots();
    std::string mismatch;
    Token want{};
    if (!Parse(l.t[arrow + 1], want)) return "bad result";
    if (op <= MedW) {
        std::vector<Token> in;
        if (!ParseAll(l, 1, arrow, in)) return "bad operand";
        mismatch = RunQuartile(op, in, want);
    } else if (op == Max || op == Min) {
        Token list{};
        if (!Parse(l.t[1], list)) return "bad operand";
        StoreList(list, 1);
        complex_bcd r{};
        const int code = op == Max ? ListMaxValue(0, 1, &r) : ListMinValue(0, 1, &r);
        if (want.kind == Token::Error)
            mismatch = code == int(want.code) ? "" : "returned " + std::to_string(code);
        else
            mismatch = code != 0 ? "returned " + std::to_string(code) : Compare(r, want);
    } else {
        int selector = 0;
        Token list{}, freq{};
        if (!ParseInt(l.t[1], selector) || !Parse(l.t[2], list)) return "bad operand";
        const bool withFreq = l.t[3] != "-";
        if (withFreq && !Parse(l.t[3], freq)) return "bad operand";
        StoreList(list, 1);
        if (withFreq) StoreList(freq, 2);
        complex_bcd r{};
        const int code = StatSummaryValue(selector, 1, withFreq ? 2 : 0, &r);
        int wantCode = 0;
        ParseInt(l.t[l.count - 1], wantCode);
        // A missing list (an empty one) fails before any value is made.
        if (code != wantCode)
            mismatch = "returned " + std::to_string(code);
        else if (list.rows != 0)
            mismatch = Compare(r, want);
        ListDelete(0, 2);
    }
    ListDelete(0, 1);
    if (mismatch.empty() && UsedHeapSlots() != before) mismatch = "a heap block was left behind";
    return mismatch;
}

class QuartileVectors : public McsMemoryTest {};

TEST_F(QuartileVectors, ReplayReferenceModel)
{
    ReplayVectorFile(std::string(KES_SOURCE_DIR) + "/tests/calcsys/stat/quartile_vectors.txt", OpNames(), RunLine);
}

} // namespace

} // namespace quartile_vector_test
