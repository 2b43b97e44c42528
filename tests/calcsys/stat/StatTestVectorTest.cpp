// Replay of stat_test_vectors.txt (gen_stat_test_vectors.py over
// stat_test_model.py, the reference model of the tests, intervals and
// analyses of variance): each line sets up lists and matrices, fills every
// field of the function's record, runs it and compares the result, every
// field (so that a field written out of turn shows), the expected matrix and
// the lists kept after the call, and which work lists and work matrix remain.
#include "../memory/McsMemoryTest.h"

#include "calcsys/memory/HandleHeap.h"
#include "tests/calcsys/stat/StatVectorCells.h"
#include "calcsys/stat/Anova.h"
#include "calcsys/stat/AnovaTwoWay.h"
#include "calcsys/stat/ChiSquareFTests.h"
#include "calcsys/stat/MeanTests.h"
#include "calcsys/stat/StatTestAccess.h"
#include "calcsys/stat/TestIntervals.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace stat_test_vector_test {

namespace {

using Cell = oneside_bcd;
using Tokens = std::vector<std::string>;

using stat_vector_cells::CellList;
using stat_vector_cells::Hex;
using stat_vector_cells::HexOf;
using stat_vector_cells::SameCell;

// A function, its record layout ('I' a word, 'R' a cell, angle-unit word
// first) and the record's size.
struct Entry {
    // One character per field in record order, walked twice by the replay: once to pack the input
    // tokens and once to read the fields back. An 'I' advances the offset by 4 bytes and an 'R' by
    // 12.
    std::string layout;
    // Comes from sizeof, independently of the layout string, so the two can be checked against
    // each other before the call.
    std::size_t size;
    // The record pointer is untyped here; it must point to a buffer of at least size bytes, laid
    // out as the record type the wrapped function takes.
    std::function<int(int mode, void* record)> run;
};

// Record is deduced from the function pointer, so the size and the cast inside the lambda cannot
// disagree about the type. Only the layout string is written by hand.
template <typename Record>
Entry Make(const char* layout, int (*fn)(std::int32_t, Record*))
{
    return {layout, sizeof(Record), [fn](int mode, void* r) { return fn(mode, static_cast<Record*>(r)); }};
}

// Overload for functions that take no mode. The vector line still carries a mode token, which the
// lambda drops, so all lines parse alike.
template <typename Record>
Entry Make(const char* layout, int (*fn)(Record*))
{
    return {layout, sizeof(Record), [fn](int, void* r) { return fn(static_cast<Record*>(r)); }};
}

// Keyed by the first token of a vector line; the replay looks it up with at(), so an unknown name
// throws. A new function needs its layout here to match its record field by field: "IIRRR" stands
// for 2*4 + 3*12 = 44 bytes.
const std::map<std::string, Entry>& Entries()
{
    static const std::map<std::string, Entry> e = {
        {"zint1", Make("IRRRRIIRRRRR", OneSampleZInterval)},
        {"zint2", Make("IRRRRRRRIIIIRRRRRRRR", TwoSampleZInterval)},
        {"pint1", Make("IRRRRRR", OnePropZInterval)},
        {"pint2", Make("IRRRRRRRRR", TwoPropZInterval)},
        {"tint1", Make("IRRRRIIRRRRR", OneSampleTInterval)},
        {"tint2", Make("IRRRRRRRIIIIIRRRRRRRRRR", TwoSampleTInterval)},
        {"ztest1", Make("IIRRRRIIRRRRR", OneSampleZTest)},
        {"ztest2", Make("IIRRRRRRIIIIRRRRRRRR", TwoSampleZTest)},
        {"ptest1", Make("IIRRRRRR", OnePropZTest)},
        {"ptest2", Make("IIRRRRRRRRR", TwoPropZTest)},
        {"ttest1", Make("IIRRRRIIRRRRR", OneSampleTTest)},
        {"ttest2", Make("IIRRRRRRIIIIIRRRRRRRRRR", TwoSampleTTest)},
        {"lrtest", Make("IIIIIRRRRRRRR", LinRegTTest)},
        {"chi2", Make("IIRRR", ChiSquareTest)},
        {"ftest", Make("IIIIIIRRRRRRRRRRRR", TwoSampleFTest)},
        {"anova1", Make("IIIRRRRRRRR", OneWayAnova)},
        {"anova2", Make("IIIIIRRRRRRRRRRRRRRRRRR", TwoWayAnova)},
        {"anova2m", Make("IIIIIRRRRRRRRRRRRRRRRRR", TwoWayAnovaCellMeans)},
    };
    return e;
}

// Takes a token such as "L3=cell,cell" for list 3, or a letter, number and "=2x3:cell,..." for a
// matrix. It returns void because the ASSERT macros need that.
void SetUpStore(const std::string& tok)
{
    const std::size_t eq = tok.find('=');
    // Skips the leading letter; atoi stops at the '='.
    const int number = std::atoi(tok.c_str() + 1);
    const std::string body = tok.substr(eq + 1);
    if (tok[0] == 'L') {
        const std::vector<Cell> cells = CellList(body);
        ASSERT_EQ(StatListCreate(number, int(cells.size())), 0) << tok;
        for (std::size_t i = 0; i < cells.size(); ++i) ASSERT_EQ(StatListSet(number, int(i) + 1, &cells[i]), 0);
    } else {
        // atoi stops at the 'x', so "2x3:..." gives 2 rows here and 3 columns from the text after
        // the 'x'.
        const int rows = std::atoi(body.c_str());
        const int columns = std::atoi(body.c_str() + body.find('x') + 1);
        const std::vector<Cell> cells = CellList(body.substr(body.find(':') + 1));
        ASSERT_EQ(StatMatCreate(number, rows, columns), 0) << tok;
        // Cells come row by row while the store counts from 1: in a 2x3 matrix, element (2,1) is
        // cells[1*3 + 0], the fourth cell.
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                ASSERT_EQ(StatMatSet(number, r + 1, c + 1, &cells[std::size_t(r * columns + c)]), 0);
    }
}

// Reads the same token form as SetUpStore, but returns the differences as text, each with a
// leading space so the caller can append them. An empty string means agreement.
std::string CompareStore(const std::string& tok)
{
    const int number = std::atoi(tok.c_str() + 1);
    const std::string body = tok.substr(tok.find('=') + 1);
    std::string bad;
    if (tok[0] == 'L') {
        const std::vector<Cell> want = CellList(body);
        if (StatListSize(number) != int(want.size()))
            return " list " + std::to_string(number) + " size " + std::to_string(StatListSize(number));
        for (std::size_t i = 0; i < want.size(); ++i) {
            Cell got{};
            StatListGet(number, int(i) + 1, &got);
            if (!SameCell(got, want[i])) bad += " L" + std::to_string(number) + "(" + std::to_string(i + 1) + ")";
        }
        return bad;
    }
    int rows = 0, columns = 0;
    StatMatSize(number, &rows, &columns);
    const std::vector<Cell> want = CellList(body.substr(body.find(':') + 1));
    // The loops below run over the stored dimensions and use them to index the expected cells, so
    // a different shape has to end the comparison here.
    if (rows != std::atoi(body.c_str()) || columns != std::atoi(body.c_str() + body.find('x') + 1))
        return " matrix " + std::to_string(number) + " size";
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            Cell got{};
            StatMatGet(number, r + 1, c + 1, &got);
            if (!SameCell(got, want[std::size_t(r * columns + c)]))
                bad += " M" + std::to_string(number) + "(" + std::to_string(r + 1) + "," + std::to_string(c + 1) +
                       ") got " + HexOf(got);
        }
    return bad;
}

// Builds the numbers in a fixed order, lists 101 to 108 and then matrix 41, because the result is
// compared as text with the vector's "W=" token. Lists 101 and 103 plus the matrix give
// "101,103,41"; nothing left gives an empty string.
std::string WorkItemsPresent()
{
    std::string s;
    for (int list = 101; list <= 108; ++list) {
        int rows = 0, columns = 0;
        (void)rows;
        (void)columns;
        Cell probe{};
        // A list of size zero still counts as present unless reading its first element answers 4.
        if (StatListSize(list) > 0 || StatListGet(list, 1, &probe) != 4) s += (s.empty() ? "" : ",") + std::to_string(list);
    }
    int rows = 0, columns = 0;
    if (StatMatSize(41, &rows, &columns) == 0 && rows > 0) s += (s.empty() ? "" : ",") + std::string("41");
    return s;
}

class StatTestVectors : public McsMemoryTest {};

// A line reads: name, mode, stores, "|", input fields, "->", return code, "|", expected fields,
// "|", expected stores and an optional "W=" token. Mismatches collect in bad and are reported once
// per line, so later lines still run; a failed ASSERT in this body ends the whole replay.
TEST_F(StatTestVectors, ReplayDigitForDigit)
{
    std::ifstream in(std::string(KES_SOURCE_DIR) + "/tests/calcsys/stat/stat_test_vectors.txt");
    ASSERT_TRUE(in.good());
    std::string line;
    int lines = 0, failures = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::stringstream ss(line);
        Tokens t;
        for (std::string w; ss >> w;) t.push_back(w);
        ++lines;
        ASSERT_TRUE(McsInitialize() == MCS_OK);
        const Entry& e = Entries().at(t[0]);
        const int mode = std::atoi(t[1].c_str());
        std::size_t i = 2;
        for (; t[i] != "|"; ++i) SetUpStore(t[i]);
        ++i;
        std::vector<std::uint8_t> record(e.size, 0);
        std::size_t at = 0;
        for (char kind : e.layout) {
            if (kind == 'I') {
                const std::int32_t v = std::atoi(t[i++].c_str());
                std::memcpy(record.data() + at, &v, 4);
                at += 4;
            } else {
                const Cell c = Hex(t[i++]);
                std::memcpy(record.data() + at, &c, 12);
                at += 12;
            }
        }
        // Must hold before the call, since the function treats the buffer as a complete record.
        ASSERT_EQ(at, e.size) << t[0] << " layout";
        ASSERT_EQ(t[i++], "->");
        const int want = std::atoi(t[i++].c_str());
        const int rc = e.run(mode, record.data());
        std::string bad = rc == want ? "" : " rc " + std::to_string(rc);
        ASSERT_EQ(t[i++], "|");
        // Rewinds for the second walk, which reads the record after the call. Input fields are
        // compared too, so the expected section has one token for each layout character.
        at = 0;
        // Counts from 0 across both kinds, so "field 2" of "IIRRR" is its first cell.
        int field = 0;
        for (char kind : e.layout) {
            if (kind == 'I') {
                std::int32_t v;
                std::memcpy(&v, record.data() + at, 4);
                if (v != std::atoi(t[i].c_str())) bad += " field " + std::to_string(field) + " " + std::to_string(v);
                at += 4;
            } else {
                Cell c{};
                std::memcpy(&c, record.data() + at, 12);
                if (!SameCell(c, Hex(t[i]))) bad += " field " + std::to_string(field) + " got " + HexOf(c);
                at += 12;
            }
            ++i;
            ++field;
        }
        ASSERT_EQ(t[i++], "|");
        for (; i < t.size() && t[i].rfind("W=", 0) != 0; ++i) bad += CompareStore(t[i]);
        const std::string present = WorkItemsPresent();
        if (i < t.size() && present != t[i].substr(2)) bad += " work items " + present;
        // Has to come before HandleHeapFreeAll below, which would hide blocks the call left in
        // use.
        if (HandleHeapBlocksInUse() != 0) bad += " handle heap in use";
        if (!bad.empty()) {
            ++failures;
            ADD_FAILURE() << line.substr(0, 160) << "\n  ->" << bad;
        }
        // Keeps blocks left by a failing line from being counted against the next one.
        HandleHeapFreeAll();
    }
    // Guards against a truncated vector file, which would otherwise pass with few or no lines
    // replayed.
    EXPECT_GT(lines, 150);
    EXPECT_EQ(failures, 0);
}

} // namespace

} // namespace stat_test_vector_test
