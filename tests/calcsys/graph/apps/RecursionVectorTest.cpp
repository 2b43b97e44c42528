// Replays recursion_vectors.txt, written by the reference model
// gen_recursion_vectors.py: recursion tables of every type, with and without
// the sum display, the formulas stored as token texts and run through the
// evaluator; the references of formula texts, cut short or not; and the
// points of web walks. Besides
// the vectors: Break typed during a generation, and the working record gone
// after every generation.
#include "../GraphTestSupport.h"
#include "../VectorCells.h"

#include "calcsys/graph/GraphPrepare.h"
#include "calcsys/graph/GraphScreen.h"
#include "calcsys/graph/apps/Recursion.h"
#include "calcsys/graph/apps/RecursionTable.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/RangeItems.h"
#include "calcsys/memory/RecursionItems.h"
#include "calcsys/memory/SetupArea.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace recursion_vector_test {

namespace {

using graph_vector_cells::CellOf;
using graph_vector_cells::Hex;

constexpr int kSetupSigmaDisplay = 37;

const std::map<std::string, const char*> kFormulas = {
    {"twice", "2*\x7F\xA0"},
    {"half", "0.5*\x7F\xA0+1"},
    {"bplus", "\x7F\xA7+1"},
    {"aplusn", "\x7F\xA0+\x7F\xA3"},
    {"fib", "\x7F\xA1+\x7F\xA0"},
    {"bfib", "\x7F\xA8-\x7F\xA0"},
    {"cmix", "\xF9\x12-\x7F\xA0"},
    {"recip", "1/(\x7F\xA3-2)"},
    {"square", "\x7F\xA3*\x7F\xA3"},
    {"third", "\x7F\xA0/3+\x7F\xA3"},
};

std::vector<std::vector<std::string>> VectorLines(const char* kind)
{
    return graph_vector_cells::VectorLines("apps/recursion_vectors.txt", kind);
}

std::vector<std::uint8_t> Bytes(const std::string& hex)
{
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

bool WorkRecordExists()
{
    std::uint32_t size = 0;
    std::uint8_t* data = nullptr;
    return McsPointerByKind(MCS_KIND_APLWORK, "RECRW", &size, &data) == MCS_OK;
}

class RecursionVectors : public GraphTest {
protected:
    void SetRange(int code, const oneside_bcd& v) { ASSERT_EQ(RecurRangeSet(code, &v), 0) << code; }
    void SetFormula(int i, const std::string& name)
    {
        if (name == "-")
            return;
        const EvalText text = Tokens(kFormulas.at(name));
        ASSERT_EQ(RecurFuncSetText(i, text.data()), 0) << name;
    }
    // The table as the vectors write it: rows, columns and the cells.
    std::vector<std::string> Table()
    {
        int rows = 0;
        int columns = 0;
        EXPECT_EQ(MatGetSize(kRecurTableMatrix, &rows, &columns), 0);
        std::vector<std::string> out{std::to_string(rows), std::to_string(columns)};
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= columns; ++c) {
                complex_bcd v{};
                MatGetElement(kRecurTableMatrix, r, c, &v);
                out.push_back(Hex(v.re));
            }
        return out;
    }
};

TEST_F(RecursionVectors, TablesMatchTheModel)
{
    const auto lines = VectorLines("gen");
    ASSERT_GE(lines.size(), 30u);
    for (const auto& w : lines) {
        TearDown();
        SetUp();
        std::string where;
        for (const auto& word : w)
            where += word.substr(0, 12) + " ";
        SCOPED_TRACE(where);
        SetupSet(SETUP_RECUR_TYPE, std::stoi(w[1]));
        SetupSet(kSetupSigmaDisplay, w[2] == "1" ? 0 : 1);
        for (int code = 1; code <= 11; ++code)
            SetRange(code, CellOf(w[2 + static_cast<std::size_t>(code)]));
        for (int i = 1; i <= 3; ++i)
            SetFormula(i, w[13 + static_cast<std::size_t>(i)]);
        const int sel = std::stoi(w[17]);
        for (int i = 1; i <= 3; ++i)
            if (w[13 + static_cast<std::size_t>(i)] != "-") {
                ASSERT_EQ(RecurFuncSelect(i, (sel >> (i - 1)) & 1), 0);
            }
        const int code = GenerateRecursionTable();
        EXPECT_EQ(code, std::stoi(w[18]));
        EXPECT_FALSE(WorkRecordExists());
        EXPECT_EQ(BreakPressed(), 0);
        if (code == 0) {
            std::vector<std::string> want(w.begin() + 19, w.end());
            for (std::size_t k = 2; k < want.size(); ++k)
                want[k] = Hex(CellOf(want[k]));
            EXPECT_EQ(Table(), want);
        }
    }
}

// The first terms typed with the digits the run line takes for rounding
// noise: their rows show them as typed, and the sum of the first two is theirs
// (1000000000000.01 + (-1E12) is 0.01, not 0), with the second term typed
// near both ends of the numbers and below 0.
TEST_F(RecursionVectors, TheFirstSumsAreThoseOfTheTermsTyped)
{
    const struct {
        const char *a0, *a1, *sum;
    } cases[] = {
        {"1000000000000.01", "-1E12", "0.01"},
        {"-9.99999999999999E99", "9.99999999999991E99", "-8E85"},
        {"1.00000000000009E-85", "-1E-85", "9E-99"},
        {"0.999999999999991", "-1", "-9E-15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a0);
        TearDown();
        SetUp();
        SetupSet(SETUP_RECUR_TYPE, 3);
        SetupSet(kSetupSigmaDisplay, 0);
        SetRange(1, Num("0"));
        SetRange(2, Num("1"));
        SetRange(3, Num(c.a0));
        SetRange(6, Num(c.a1));
        SetFormula(1, "fib");
        ASSERT_EQ(RecurFuncSelect(1, 1), 0);
        ASSERT_EQ(GenerateRecursionTable(), 0);
        const std::vector<std::string> table = Table();
        ASSERT_EQ(table.size(), 2u + 2u * 3u) << "two rows of n, the term and its sum";
        EXPECT_EQ(table[3], Hex(Num(c.a0)));
        EXPECT_EQ(table[4], Hex(Num(c.a0)));
        EXPECT_EQ(table[6], Hex(Num(c.a1)));
        EXPECT_EQ(table[7], Hex(Num(c.sum)));
    }
}

TEST_F(RecursionVectors, ReferencesMatchTheModel)
{
    const auto lines = VectorLines("refs");
    ASSERT_GE(lines.size(), 10u);
    for (const auto& w : lines) {
        const std::vector<std::uint8_t> text = Bytes(w[1]);
        EXPECT_EQ(RecurTextRefs(text.data(), static_cast<std::uint32_t>(text.size())), std::stoi(w[2])) << w[1];
    }
}

// The web formulas, AN with its own term read as the graph's X.
const std::map<std::string, const char*> kWebFormulas = {
    {"half", "0.5*\x7F\xA0+1"},
    {"twice", "2*\x7F\xA0"},
    {"athird", "\x7F\xA0/3+1"},
    {"inv", "1/\x7F\xA0"},
};

TEST_F(RecursionVectors, WebPointsMatchTheModel)
{
    const auto lines = VectorLines("web");
    ASSERT_GE(lines.size(), 5u);
    SetupSet(SETUP_RECUR_TYPE, 1);
    for (const auto& w : lines) {
        SCOPED_TRACE(w[1] + " " + w[2]);
        ASSERT_EQ(RecurFuncSetText(1, Tokens(kWebFormulas.at(w[1])).data()), 0);
        ASSERT_EQ(RecurFuncSelect(1, 1), 0);
        GraphFunctionEntry table[kGraphTableBuffer]{};
        GraphContext ctx{};
        ctx.table = table;
        LoadGraphSettings(&ctx);
        ASSERT_EQ(LoadViewWindow(&ctx, 1), 0);
        RecurWebTexts texts{};
        ASSERT_EQ(RecurBuildWebTable(&ctx, &texts), 1);
        oneside_bcd x = CellOf(w[4]);
        oneside_bcd y = CellOf(w[5]);
        std::vector<std::string> got{Hex(x), Hex(y)};
        bool vertical = true;
        for (int k = 0; k < std::stoi(w[3]); ++k) {
            if (const int error = RecurWebPoint(&ctx, 0, vertical ? 1 : 0, &x, &y); error != 0) {
                got.push_back("E");
                got.push_back(std::to_string(error));
                break;
            }
            got.push_back(Hex(x));
            got.push_back(Hex(y));
            vertical = !vertical;
        }
        std::vector<std::string> want(w.begin() + 4, w.end());
        for (std::string& cell : want)
            if (cell.size() == 24)
                cell = Hex(CellOf(cell));
        EXPECT_EQ(got, want);
    }
}

int Polls = 0;

// AC typed at the hundredth poll (one poll per row).
void TypeAcAtRow100()
{
    if (++Polls == 100)
        PushKeyEvent(1, 1, 0);
}

TEST_F(RecursionVectors, AcTypedDuringGenerationGivesBreakAndDropsTheWorkRecord)
{
    SetupSet(SETUP_RECUR_TYPE, 1);
    SetRange(1, Num("0"));
    SetRange(2, Num("200"));
    SetFormula(1, "aplusn");
    Polls = 0;
    SetBreakPollHook(TypeAcAtRow100);
    EXPECT_EQ(GenerateRecursionTable(), 1);
    SetBreakPollHook(nullptr);
    EXPECT_EQ(Polls, 100);
    EXPECT_FALSE(WorkRecordExists());
}

TEST_F(RecursionVectors, FormulaCutShortInItsItemIsASyntaxError)
{
    SetupSet(SETUP_RECUR_TYPE, 1);
    SetRange(1, Num("0"));
    SetRange(2, Num("3"));
    // A short text whose last byte is the lead 0xF7, without terminator.
    const TokByte cut[] = {'1', 0x89, 0xF7};
    ASSERT_EQ(RecurFuncSetText(1, Tokens("1+1").data()), 0);
    std::uint32_t size = 0;
    std::uint8_t* data = nullptr;
    ASSERT_EQ(McsPointerByKind(MCS_KIND_GRAPH_FUNC, "AN", &size, &data), MCS_OK);
    ASSERT_EQ(size, 8u);
    std::memcpy(data + 4, cut, 3);
    data[7] = 0xF7;
    EXPECT_EQ(RecurFormulaRefs(1), 0);
    oneside_bcd v{};
    EXPECT_EQ(EvalRecurFormula(1, &v), 2);
    EXPECT_EQ(GenerateRecursionTable(), 2);
    EXPECT_FALSE(WorkRecordExists());
}


// A formula's outcome: the error returned, or the error value kept as its
// term (0 for a plain number).
TEST_F(RecursionVectors, FormulaOutcomes)
{
    struct Case {
        const char* text;
        int returned;
        unsigned kept;
    };
    const Case cases[] = {
        {"1+2", 0, 0},
        {"1/0", 0, 3},
        // The evaluator's result check turns a list into Ma ERROR, kept.
        {"{1,2}", 0, 3},
        {"1)", 2, 0},
        {"1+", 2, 0},
    };
    SetupSet(SETUP_RECUR_TYPE, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(RecurFuncSetText(1, Tokens(c.text).data()), 0);
        oneside_bcd v{};
        EXPECT_EQ(EvalRecurFormula(1, &v), c.returned);
        if (c.returned == 0) {
            EXPECT_EQ(ValueErrorCode(&v), c.kept);
        }
    }
}

} // namespace

} // namespace recursion_vector_test
