// What the graph tests share: a fixture on fresh main memory and shell state,
// a context with a window given by its edges, graph texts written with the
// evaluator tests' stand-in characters, and planes shown as pictures.
#pragma once

#include "../eval/EvalText.h"
#include "../memory/McsMemoryTest.h"
#include "../numbers/RealCells.h"

#include "calcsys/graph/GraphContext.h"
#include "calcsys/shell/ShellReset.h"

#include <string>

class GraphTest : public McsMemoryTest {
protected:
    void SetUp() override
    {
        McsMemoryTest::SetUp();
        ShellResetAll();
    }
    void TearDown() override
    {
        ShellResetAll();
        McsMemoryTest::TearDown();
    }
};

// A window from the edges with the dot widths a preset would give.
inline GraphWindow Window(const char* xmin, const char* xmax, const char* ymin, const char* ymax)
{
    GraphWindow w{};
    w.xmin = Num(xmin);
    w.xmax = Num(xmax);
    w.ymin = Num(ymin);
    w.ymax = Num(ymax);
    oneside_bcd span{};
    oneside_bcd n{};
    DecSubtract(&w.xmax, &w.xmin, &span);
    DecDivide(&span, IntToValue(126, &n), &w.xdot);
    RealCleanNoise(&w.xdot, &w.xdot);
    DecDivide(&span, IntToValue(62, &n), &w.xdotDual);
    RealCleanNoise(&w.xdotDual, &w.xdotDual);
    DecSubtract(&w.ymax, &w.ymin, &span);
    DecDivide(&span, IntToValue(62, &n), &w.ydot);
    RealCleanNoise(&w.ydot, &w.ydot);
    w.xscl = Num("1");
    w.yscl = Num("1");
    w.tmin = Num("0");
    w.tmax = Num("6.28318530717958");
    w.tpitch = Num("0.0628318530717958");
    w.tminWork = w.tmin;
    w.tmaxWork = w.tmax;
    return w;
}

// Rows of '#' and '.' for the pixels of a plane in the rectangle.
inline std::string PlanePicture(const std::uint8_t* plane, int x, int y, int w, int h)
{
    std::string out;
    for (int row = y; row < y + h; ++row) {
        for (int col = x; col < x + w; ++col)
            out += (plane[row * 16 + col / 8] & (0x80 >> (col % 8))) ? '#' : '.';
        out += '\n';
    }
    return out;
}

inline std::string Shown(const oneside_bcd& c)
{
    return Show(c);
}

// A letter variable's real part, shown.
inline std::string ShownLetter(unsigned code)
{
    complex_bcd v{};
    AlphaGet(code, &v);
    return Show(v.re);
}

// A letter variable set to a real number text.
inline void SetLetter(unsigned code, const char* text)
{
    complex_bcd v{};
    v.re = Num(text);
    AlphaSet(code, &v);
}
