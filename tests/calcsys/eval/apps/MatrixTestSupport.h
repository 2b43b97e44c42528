// Matrices in main memory for the tests of the matrix editor, the row
// operations and the answer viewers.
#pragma once

#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/numbers/NumberText.h"
#include "tests/calcsys/numbers/ListArrays.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace matrix_test_support {

// Matrix n of the size with elements 1, 2, 3, ... row by row, or the texts given.
inline void MakeMatrix(int n, int rows, int columns, const std::vector<std::string>& texts = {})
{
    MatDelete(n);
    ASSERT_EQ(MatCreate(n, rows, columns), 0);
    for (int i = 0; i < rows * columns; ++i) {
        const complex_bcd v = texts.empty() ? Value(std::to_string(i + 1)) : Value(texts[static_cast<std::size_t>(i)]);
        ASSERT_EQ(MatSetElement(n, i / columns + 1, i % columns + 1, &v), 0);
    }
}

// The integer part of an element's real part; -999999 when it cannot be read.
inline long At(int n, int r, int c)
{
    complex_bcd v = {};
    if (MatGetElement(n, r, c, &v) != 0)
        return -999999;
    return ValueToLong(&v.re);
}

// Every element of a matrix, row by row; empty when it does not exist.
inline std::vector<long> Elements(int n)
{
    int rows = 0;
    int columns = 0;
    std::vector<long> out;
    if (MatGetSize(n, &rows, &columns) != 0)
        return out;
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= columns; ++c)
            out.push_back(At(n, r, c));
    return out;
}

inline std::string Size(int n)
{
    int rows = 0;
    int columns = 0;
    if (MatGetSize(n, &rows, &columns) != 0)
        return "none";
    return std::to_string(rows) + "x" + std::to_string(columns);
}

} // namespace matrix_test_support
