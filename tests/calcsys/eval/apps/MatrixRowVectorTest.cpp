// Replay of row_vectors.txt (gen_row_vectors.py, the reference model of the
// four row operations): every line stores its matrix as Mat A in main
// memory, runs MatRowOperation on it and reads the matrix back, the same
// matrix after an error.
#include "calcsys/eval/apps/MatrixRowOps.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"
#include "tests/calcsys/numbers/ArrayTokens.h"

#include <gtest/gtest.h>

#include <string>

namespace matrix_row_vector_test {

namespace {

using namespace array_tokens;

std::string StoreMatrix(const Token& t)
{
    if (t.kind != Token::Array || t.columns == 0)
        return "not a matrix";
    MatDelete(1);
    if (MatCreate(1, t.rows, t.columns) != 0)
        return "Mat A not made";
    const bool complex = (t.refKind & 0x80) != 0;
    const int cells = t.rows * t.columns;
    for (int i = 0; i < cells; ++i) {
        complex_bcd v = {};
        v.re = t.cells[static_cast<std::size_t>(i)];
        if (complex)
            v.im = t.cells[static_cast<std::size_t>(cells + i)];
        if (MatSetElement(1, i / t.columns + 1, i % t.columns + 1, &v) != 0)
            return "element not stored";
    }
    return "";
}

// "" when Mat A holds the matrix of the token, cell by cell, with an
// imaginary block exactly when the token has one. An element is complex
// exactly when its real cell says so: the imaginary cell of a real element
// in a complex matrix carries nothing and is not compared.
std::string CompareMatrix(const Token& want)
{
    int rows = 0;
    int columns = 0;
    if (MatGetSize(1, &rows, &columns) != 0 || rows != want.rows || columns != want.columns)
        return "size " + std::to_string(rows) + "x" + std::to_string(columns);
    const bool complex = (want.refKind & 0x80) != 0;
    char name[12] = {};
    std::uint32_t size = 0;
    std::uint8_t* data = nullptr;
    McsPointerByKind(MCS_KIND_MATRIX, MatItemName(1, name), &size, &data);
    const std::uint32_t cells = static_cast<std::uint32_t>(rows * columns);
    if (size != 16 + 12 * cells * (complex ? 2 : 1))
        return "item of " + std::to_string(size) + " bytes";
    for (std::uint32_t i = 0; i < cells; ++i) {
        complex_bcd v = {};
        MatGetElement(1, static_cast<int>(i / columns + 1), static_cast<int>(i % columns + 1), &v);
        if (!SameCell(v.re, want.cells[i]) || (ValueIsComplex(&want.cells[i]) == 1 && !SameCell(v.im, want.cells[cells + i])))
            return "element " + std::to_string(i) + " is " + Hex(v.re) + " " + Hex(v.im);
    }
    return "";
}

std::string RunLine(int, const VectorLine& l)
{
    if (!l.Shape(8, 6))
        return "bad shape";
    int code = 0;
    int m = 0;
    int n = 0;
    Token k{};
    Token matrix{};
    Token want{};
    if (!ParseInt(l.t[1], code) || !Parse(l.t[2], k) || !ParseInt(l.t[3], m) || !ParseInt(l.t[4], n) ||
        !Parse(l.t[5], matrix) || !Parse(l.t[7], want))
        return "bad tokens";
    if (const std::string stored = StoreMatrix(matrix); !stored.empty())
        return stored;
    if (const std::string stored = CompareMatrix(matrix); !stored.empty())
        return "stored matrix: " + stored;
    const int result = MatRowOperation(code, 'A', &k.value, m, n);
    if (want.kind == Token::Error) {
        if (result != static_cast<int>(want.code))
            return "answered " + std::to_string(result);
        return CompareMatrix(matrix);
    }
    if (result != 0)
        return "answered " + std::to_string(result);
    if (const std::string differs = CompareMatrix(want); !differs.empty())
        return std::string(l.t[1]) + " " + std::string(l.t[3]) + " " + std::string(l.t[4]) + ": " + differs;
    return "";
}

TEST(MatrixRowVectors, EveryModelLineReplaysOnAStoredMatrix)
{
    ASSERT_EQ(McsInitialize(), MCS_OK);
    HandleHeapInit();
    ReplayVectorFile(KES_SOURCE_DIR "/tests/calcsys/eval/apps/row_vectors.txt", {"rowop"}, RunLine);
    MatDelete(1);
}

} // namespace

} // namespace matrix_row_vector_test
