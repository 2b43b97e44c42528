// Replays table_vectors.txt, written by the reference model
// gen_table_vectors.py: tables generated from a range or a list for Y=,
// parametric and polar functions with and without derivatives (the functions
// stored as graph functions and evaluated through the evaluator), and the
// cursor moves of the single and dual table screens.
#include "GraphTestSupport.h"
#include "VectorCells.h"

#include "calcsys/graph/FunctionTable.h"
#include "calcsys/graph/GraphScreen.h"
#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/RangeItems.h"
#include "calcsys/memory/SetupArea.h"

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace table_vector_test {

namespace {

using graph_vector_cells::CellOf;
using graph_vector_cells::Hex;

constexpr int kSetupDerivative = 26;
constexpr int kSetupTableList = 47;
constexpr int kRadians = 1;
constexpr std::uint8_t kTableFlag = 0x20;

// Returns the lines of one kind, each split into fields. The tests read their data from field 1
// onwards.
std::vector<std::vector<std::string>> VectorLines(const char* kind)
{
    return graph_vector_cells::VectorLines("table_vectors.txt", kind);
}

struct Function {
    const char* text;
    std::uint16_t type;
};

// The keys are the function names used in the vector file, and an unknown name makes at() throw.
// The literal of parabola is split because a hex escape takes in every hex digit that follows:
// unsplit, the 3 would become part of \xF6.
const std::map<std::string, Function> kFunctions = {
    {"square", {"X*X", kFuncTypeY}},
    {"line", {"3*X+1", kFuncTypeY}},
    {"parabola", {"T*T\xF6" "3*T", kFuncTypeParam}},
    {"vertical", {"2\xF6T", kFuncTypeParam}},
    {"spiral", {"2*\xCE", kFuncTypeR}},
};

// A table test stores its inputs with Prepare, runs Generate, and compares Table, read back from
// the table matrix, with Expected, built from the vector line. The cursor test uses only a context
// of its own.
class TableVectors : public GraphTest {
protected:
    // SET UP and the graph functions of one line: kind, derivative, names.
    void Prepare(const std::string& kind, const std::string& derivative, const std::string& names)
    {
        SetupSet(SETUP_FUNC_TYPE, kind == "Y" ? 0 : kind == "R" ? 1 : 2);
        // The setting is inverted against the vectors: a derivative field of "1" stores 0, and
        // anything else stores 1.
        SetupSet(kSetupDerivative, derivative == "1" ? 0 : 1);
        SetupSet(SETUP_ANGLE, kRadians);
        std::istringstream list(names);
        // Functions take graph function numbers from 1 in the order of the list, so "square,line"
        // fills numbers 1 and 2.
        int n = 1;
        for (std::string name; std::getline(list, name, ',');) {
            const Function& f = kFunctions.at(name);
            const FuncItem header{f.type, kTableFlag, 2};
            std::uint8_t bytes[4];
            // GraphFuncStore gets the header as raw bytes, so the type, the table flag and the
            // third value must lie in the first four bytes of FuncItem.
            std::memcpy(bytes, &header, sizeof bytes);
            const EvalText text = Tokens(f.text);
            ASSERT_EQ(GraphFuncStore(n++, bytes, text.data()), 0) << name;
        }
    }
    // Loads settings and functions from storage into ctx, so Prepare and the range or list must be
    // stored beforehand. ctx is not cleared between vector lines.
    int Generate()
    {
        ctx.table = table;
        LoadGraphSettings(&ctx);
        ctx.tableMatrix = kGraphTableMatrix;
        LoadGraphFunctionTable(&ctx, kPurposeTable);
        return GenerateFunctionTable(&ctx);
    }
    // Rows, columns and every cell of the table as the vectors write them.
    std::vector<std::string> Table()
    {
        int rows = 0;
        int columns = 0;
        MatGetSize(kGraphTableMatrix, &rows, &columns);
        // The size comes first and the cells follow row by row, so a table of 2 rows and 3 columns
        // gives 8 strings.
        std::vector<std::string> out{std::to_string(rows), std::to_string(columns)};
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= columns; ++c) {
                complex_bcd v{};
                MatGetElement(kGraphTableMatrix, r, c, &v);
                out.push_back(Hex(v.re));
            }
        return out;
    }
    static std::vector<std::string> Expected(const std::vector<std::string>& w, std::size_t from)
    {
        std::vector<std::string> out;
        // The two size fields are copied as they are. The cells pass through CellOf and Hex so
        // that both sides are written in the same form: with from 11, conversion starts at field
        // 13.
        for (std::size_t i = from; i < w.size(); ++i)
            out.push_back(i >= from + 2 ? Hex(CellOf(w[i])) : w[i]);
        return out;
    }

    GraphFunctionEntry table[kGraphTableBuffer]{};
    GraphContext ctx{};
};

TEST_F(TableVectors, RangeTablesMatchTheModel)
{
    const auto lines = VectorLines("range");
    // Without a minimum count, a vector file with few or no lines would let the loop pass while
    // checking next to nothing.
    ASSERT_GT(lines.size(), 100u);
    for (const auto& w : lines) {
        SCOPED_TRACE(w[1] + " " + w[2] + " " + w[3] + " " + w[4] + " " + w[5] + " " + w[6]);
        // Every vector line starts on fresh memory, so functions, ranges and tables from the line
        // before cannot affect it. The qualified names run just the McsMemoryTest steps.
        McsMemoryTest::TearDown();
        McsMemoryTest::SetUp();
        Prepare(w[1], w[2], w[3]);
        const range given{CellOf(w[4]), CellOf(w[5]), CellOf(w[6])};
        ASSERT_EQ(TableRangeSet(&given), 0);
        EXPECT_EQ(std::to_string(Generate()), w[7]);
        range after{};
        // The range is read back after generating because the model also states what must be
        // stored then, in fields 8 to 10.
        ASSERT_EQ(TableRangeGet(&after), 0);
        EXPECT_EQ(Hex(after.start) + " " + Hex(after.end) + " " + Hex(after.step),
                  Hex(CellOf(w[8])) + " " + Hex(CellOf(w[9])) + " " + Hex(CellOf(w[10])));
        EXPECT_EQ(Table(), Expected(w, 11));
    }
}

TEST_F(TableVectors, ListTablesMatchTheModel)
{
    const auto lines = VectorLines("list");
    ASSERT_GT(lines.size(), 20u);
    for (const auto& w : lines) {
        SCOPED_TRACE(w[1] + " " + w[2] + " " + w[3] + " " + w[4]);
        McsMemoryTest::TearDown();
        McsMemoryTest::SetUp();
        Prepare(w[1], w[2], w[3]);
        const int count = std::stoi(w[4]);
        // A count of 0 creates no list, so the table is then generated with list 1 absent.
        if (count > 0) {
            ASSERT_EQ(ListCreate(0, 1, count), 0);
            for (int i = 0; i < count; ++i) {
                complex_bcd v{};
                v.re = CellOf(w[5 + static_cast<std::size_t>(i)]);
                ASSERT_EQ(ListSetElement(0, 1, i + 1, &v), 0);
            }
        }
        SetupSet(kSetupTableList, 1);
        // The list values take a varying number of fields. With a count of 3 they fill fields 5 to
        // 7, the return code is field 8 and the table starts at field 9.
        const std::size_t result = 5 + static_cast<std::size_t>(count);
        EXPECT_EQ(std::to_string(Generate()), w[result]);
        EXPECT_EQ(Table(), Expected(w, result + 1));
    }
}

TEST_F(TableVectors, CursorMovesMatchTheModel)
{
    const auto lines = VectorLines("move");
    ASSERT_GT(lines.size(), 1000u);
    for (const auto& w : lines) {
        GraphContext c{};
        // Screen "2" puts the value 2 into the dual-screen bits of mode0, and any other screen
        // leaves them 0.
        c.mode0 = static_cast<std::uint8_t>((w[1] == "2" ? 2 : 0) << kMode0DualShift);
        c.tableCursorColumn = static_cast<std::uint32_t>(std::stoi(w[5]));
        c.tableLeft = static_cast<std::uint32_t>(std::stoi(w[6]));
        c.tableCursorRow = static_cast<std::uint32_t>(std::stoi(w[7]));
        c.tableTop = static_cast<std::uint32_t>(std::stoi(w[8]));
        TableCursorMove(&c, std::stoi(w[2]), std::stoi(w[3]), std::stoi(w[4]));
        // Column, left, row and top are joined in the order of the start fields 5 to 8, which is
        // also the order of the expected fields 9 to 12.
        const std::string got = std::to_string(c.tableCursorColumn) + " " + std::to_string(c.tableLeft) + " " +
                                std::to_string(c.tableCursorRow) + " " + std::to_string(c.tableTop);
        EXPECT_EQ(got, w[9] + " " + w[10] + " " + w[11] + " " + w[12])
            << "screen " << w[1] << " key " << w[2] << " rows " << w[3] << " columns " << w[4] << " from " << w[5]
            << " " << w[6] << " " << w[7] << " " << w[8];
    }
}

} // namespace

} // namespace table_vector_test
