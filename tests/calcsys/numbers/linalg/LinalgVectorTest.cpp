// Replay of linalg_vectors.txt (gen_linalg_vectors.py, the reference model of
// the sorts, the decomposition, the linear systems and the polynomial roots):
// index permutations of both sorts, determinants and inverses, complex
// constants made real and the systems solved, and the distinct roots with
// their multiplicities in both modes. Every line also checks that no heap
// block is left and that the solver did not change its operands.
#include <gtest/gtest.h>

#include "../ArrayTokens.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/linalg/LinearSystem.h"
#include "calcsys/numbers/linalg/ListSort.h"
#include "calcsys/numbers/linalg/MatrixInverse.h"
#include "calcsys/numbers/linalg/PolynomialRoots.h"

#include <charconv>

namespace linalg_vector_test {

namespace {

using namespace array_tokens;

constexpr int kSetupComplexMode = 42;

// RunLine casts the index it is handed to this type, so the order here has to be that of the names
// given to ReplayVectorFile: "sortidx" is 0, "det" is 1, up to "roots" at 5.
enum Op { SortIdx, Det, Inv, Norm, Solve, Roots };

// Compares the sorted order as text. The indices are read from order[1] to order[n], which is why
// the vector has n + 1 entries, and are joined by commas to match the line's last token.
std::string SortLine(const VectorLine& l, const complex_bcd& keys)
{
    const int n = RefCellCount(&keys.re);
    std::vector<std::uint16_t> order(n + 1);
    complex_bcd cell = keys;
    RefCell* ref = reinterpret_cast<RefCell*>(&cell.re);
    const int complexKeys = (keys.re.b[0] & 0x80) ? 1 : 0;
    const int rc = l.t[1] == "d" ? SortIndexDescending(n, complexKeys, ref, order.data())
                                 : SortIndexAscending(n, complexKeys, ref, order.data());
    if (rc != 0) return "the sort answered " + std::to_string(rc);
    std::string got;
    for (int k = 1; k <= n; ++k) got += (k > 1 ? "," : "") + std::to_string(order[k]);
    const std::string_view want = l.t[l.count - 1];
    // A list without elements gives no text, and the file writes that as "-".
    if (got.empty() ? want != "-" : want != got) return "order " + got;
    return "";
}

// Holds each operand against the token it was built from. Only the solve lines ask for this: a
// norm line expects its operands to change in place.
std::string Unchanged(const std::vector<complex_bcd>& operands, const std::vector<Token>& in)
{
    for (std::size_t i = 0; i < operands.size(); ++i)
        if (const std::string d = Compare(operands[i], in[i]); !d.empty()) return "operand changed: " + d;
    return "";
}

std::string RunLine(int opIndex, const VectorLine& l)
{
    const Op op = static_cast<Op>(opIndex);
    std::size_t arrow = 0;
    while (arrow < l.count && l.t[arrow] != "->") ++arrow;
    if (arrow == l.count) return "no arrow";
    // Token 1 is the direction of a sortidx line or the mode of a roots line, so their operands
    // start one token later.
    const std::size_t first = (op == SortIdx || op == Roots) ? 2 : 1;
    std::vector<Token> in, want;
    if (!ParseAll(l, first, arrow, in)) return "bad operand";
    // A sortidx result is a list of indices, which SortLine reads itself; want stays empty there.
    if (op != SortIdx && !ParseAll(l, arrow + 1, l.count, want)) return "bad result";
    // Taken before the first operand is built, so that the count after the release below has to
    // come back to it.
    const int before = UsedHeapSlots();
    std::vector<complex_bcd> operands;
    for (const Token& t : in) operands.push_back(Operand(t));
    std::string mismatch;
    complex_bcd r{}, s{};
    switch (op) {
    case SortIdx: mismatch = SortLine(l, operands[0]); break;
    case Det:
        MatrixDeterminant(&operands[0], &r);
        mismatch = Compare(r, want[0]);
        break;
    case Inv:
        MatrixInverse(&operands[0], &r);
        mismatch = Check({r}, want);
        break;
    case Norm:
        NormalizeComplexConstants(in[0].rows, &operands[0], &operands[1]);
        mismatch = Compare(operands[0], want[0]);
        if (mismatch.empty()) mismatch = Compare(operands[1], want[1]);
        break;
    case Solve:
        SolveLinearSystem(in[0].rows, &operands[0], &operands[1], &r);
        mismatch = Check({r}, want);
        if (mismatch.empty()) mismatch = Unchanged(operands, in);
        break;
    case Roots: {
        int mode = 0;
        std::from_chars(l.t[1].data(), l.t[1].data() + l.t[1].size(), mode);
        SetupSetByte(kSetupComplexMode, static_cast<std::uint8_t>(mode));
        PolynomialRoots(in[0].rows, RefCellHandle(&operands[0].re), &r, &s);
        // Without the reset the mode would stay in force for the lines after this one.
        SetupResetItem(kSetupComplexMode);
        mismatch = Check({r, s}, want);
        break;
    }
    }
    // The operands are released after a mismatch too, so a failed line does not keep their slots
    // from the next; a block left behind is reported only where nothing else was wrong.
    for (const complex_bcd& o : operands) ValueReleaseTemp(&o);
    if (mismatch.empty() && UsedHeapSlots() != before) mismatch = "a heap block was left behind";
    return mismatch;
}

TEST(LinalgVectors, ReplaysTheReferenceModel)
{
    HandleHeapInit();
    ReplayVectorFile(NumberVectorPath("linalg/linalg_vectors.txt"), {"sortidx", "det", "inv", "norm", "solve", "roots"},
                     RunLine);
}

} // namespace

}  // namespace linalg_vector_test
