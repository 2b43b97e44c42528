// The layout of a run-screen input: every token's display name laid out
// character by character over rows of 21 cells (a name wraps between any
// two of its characters); the new line 13 and the display mark 12 end the
// row they stand on.
#pragma once

#include "calcsys/eval/apps/RunEditor.h"

#include <array>
#include <vector>

// Where a token starts: its byte offset, the input row and column (1-based)
// and the byte position in the row's mirror text.
struct RunPlace {
    int offset;
    int row;
    int column;
    int byte;
};

// The code of the token at byte i (a two-byte token as lead * 256 + second).
unsigned RunTokenCodeAt(const TokByte* tokens, int i);
// The byte length of the token at byte i (0 at the terminator).
std::uint32_t RunTokenBytes(const TokByte* tokens, std::uint32_t i);
// The start of the input's last token (0 when it is empty).
std::uint32_t RunLastToken(const RunEditContext* editor);

class RunLayout {
public:
    explicit RunLayout(const TokByte* tokens);

    int RowCount() const { return static_cast<int>(m_rows.size()); }
    // The place of the token at byte offset (the end place past the last).
    RunPlace PlaceOf(std::uint32_t offset) const;
    const std::vector<RunPlace>& Places() const { return m_places; }
    // Input row n (1-based) as 42 mirror bytes; blanks past the input.
    void RowText(int row, char* out) const;

private:
    void NewRow();
    void Put(const char* character, int bytes);

    std::vector<std::array<char, kRunEditRowBytes>> m_rows;
    std::vector<RunPlace> m_places; // the token starts and then the end
    int m_column = 1;
    int m_byte = 0;
};
