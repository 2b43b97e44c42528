// Test helpers for the list and matrix workers: temporary lists and matrices
// in the handle heap from number texts, their cells read back, and a count of
// the handle-heap slots in use to show that nothing is left behind.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "RealCells.h"
#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/memory/HandleHeap.h"

// Handle-heap slots in use.
inline int UsedHeapSlots()
{
    return HandleHeapBlocksInUse();
}

// A value from "re" or "re,im" (number texts as Num reads them).
inline complex_bcd Value(const std::string& text)
{
    const std::size_t comma = text.find(',');
    const oneside_bcd re = Num(text.substr(0, comma).c_str());
    const oneside_bcd im = Num(comma == std::string::npos ? "0" : text.substr(comma + 1).c_str());
    complex_bcd v{};
    return *ValueFromComplexPair(&re, &im, &v);
}

// A temporary array of element values: real cells, then (when any element is
// complex or withImaginary) the imaginary cells, zero for real elements.
inline McsHandle NewArray(const std::vector<complex_bcd>& elements, bool withImaginary)
{
    const std::size_t n = elements.size();
    const McsHandle h = HandleHeapAlloc(static_cast<std::uint32_t>((withImaginary ? 2 : 1) * n * 12));
    std::uint8_t* cells = HandleHeapBlock(h);
    for (std::size_t k = 0; k < n; ++k) {
        std::memcpy(cells + 12 * k, elements[k].re.b, 12);
        if (withImaginary) {
            const bool complex = ValueIsComplex(&elements[k]) == 1;
            std::memset(cells + 12 * (n + k), 0, 12);
            if (complex) std::memcpy(cells + 12 * (n + k), elements[k].im.b, 12);
        }
    }
    return h;
}

inline bool AnyComplex(const std::vector<complex_bcd>& elements)
{
    for (const complex_bcd& e : elements)
        if (ValueIsComplex(&e) == 1) return true;
    return false;
}

inline std::vector<complex_bcd> Values(const std::vector<std::string>& texts)
{
    std::vector<complex_bcd> out;
    for (const std::string& t : texts) out.push_back(Value(t));
    return out;
}

inline complex_bcd HeapList(const std::vector<std::string>& texts, bool withImaginary = false)
{
    const std::vector<complex_bcd> e = Values(texts);
    const bool wide = withImaginary || AnyComplex(e);
    complex_bcd v{};
    return *MakeListRef(&v, NewArray(e, wide), static_cast<int>(e.size()), wide ? 0 : 1);
}

inline complex_bcd HeapMatrix(int rows, int columns, const std::vector<std::string>& texts)
{
    const std::vector<complex_bcd> e = Values(texts);
    const bool wide = AnyComplex(e);
    complex_bcd v{};
    return *MakeMatrixRef(&v, NewArray(e, wide), rows, columns, wide ? 0 : 1);
}

// The elements of a list or matrix reference as texts ("re" by Show, or
// "re,im" for complex elements).
inline std::vector<std::string> Elements(const complex_bcd& ref)
{
    const bool matrix = (ref.re.b[0] & 0x70) == 0x30;
    const int n = RefCellCount(&ref.re) * (matrix ? RefCellColumns(&ref.re) : 1);
    const bool wide = (ref.re.b[0] & 0x80) != 0;
    const std::uint8_t* cells = HandleHeapBlock(RefCellHandle(&ref.re));
    std::vector<std::string> out;
    for (int k = 0; k < n; ++k) {
        oneside_bcd re{}, im{};
        std::memcpy(re.b, cells + 12 * k, 12);
        const bool complex = wide && (re.b[0] & 0x80) != 0;
        re.b[0] &= complex ? 0x7F : 0xFF;
        std::string text = Show(re);
        if (complex) {
            std::memcpy(im.b, cells + 12 * (n + k), 12);
            text += "," + Show(im);
        }
        out.push_back(text);
    }
    return out;
}

// Expected element texts from number texts.
inline std::vector<std::string> Expected(const std::vector<std::string>& texts)
{
    std::vector<std::string> out;
    for (const std::string& t : texts) {
        const std::size_t comma = t.find(',');
        out.push_back(comma == std::string::npos ? Show(t.c_str())
                                                 : Show(t.substr(0, comma).c_str()) + "," +
                                                       Show(t.substr(comma + 1).c_str()));
    }
    return out;
}

#include "calcsys/shell/KeyQueue.h"

// Break raised as the calculator raises it: the check on and the AC/break key
// (matrix column 1, row 1) posted. The destructor switches the check off and
// empties the queue again.
struct BreakKey {
    BreakKey()
    {
        BreakEnable();
        PushKeyEvent(1, 1, 0);
    }
    ~BreakKey() { KeyQueueReset(); }
};

#include <gtest/gtest.h>

// A fixture that starts from an empty handle heap and fails a test that
// leaves an array behind; Release frees temporaries the test made itself.
class HeapArraysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HandleHeapInit();
        before_ = UsedHeapSlots();
    }
    void TearDown() override { EXPECT_EQ(UsedHeapSlots(), before_) << "an array was left behind"; }

    static void Release(std::initializer_list<const complex_bcd*> values)
    {
        for (const complex_bcd* v : values) ValueReleaseTemp(v);
    }

private:
    int before_ = 0;
};
