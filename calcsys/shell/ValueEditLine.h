// The edit line of one value below a grid of values (the matrix editor's
// elements, the equations' coefficients): up to 255 bytes of tokens on one
// text line, from column 1 to 21, scrolled to keep the cursor in view.
#pragma once

#include "calcsys/memory/TokenString.h"
#include "calcsys/numbers/ValueCell.h"

#include <cstdint>

struct ValueEditLine {
    static constexpr int kMaxLength = 255;
    static constexpr int kLastColumn = 21;

    explicit ValueEditLine(int screenLine) : line(screenLine) {}

    TokByte text[kMaxLength + 1] = {};
    int cursor = 0;
    int scroll = 0;
    int line; // the text line it is drawn on

    void Redraw();
    // Scrolls to show the cursor, then redraws.
    void ShowCursor();
    // Inserts a character or token at the cursor.
    void Type(unsigned code);
    // The value's edit text, the cursor after it.
    void Load(const complex_bcd& value);
    // The keys every value line treats alike: the cursor keys, DEL, AC and
    // paste (and INS when withInsert), the graph variable, and the function
    // memory's store, recall and list. False for any other key.
    bool EditKey(std::int32_t code, bool withInsert);
};
