// The run-screen input laid out over screen rows.
#include "calcsys/eval/apps/RunEditorLayout.h"

#include "calcsys/shell/LineEditor.h"
#include "calcsys/shell/NumberDisplay.h"
#include "calcsys/shell/TokenNames.h"

#include <cstring>

namespace run_editor_layout {
namespace {

// Both codes end the row they stand on, so the next token starts a new one.
constexpr unsigned kTokDisplayMark = 0x0C;
constexpr unsigned kTokNewline = 0x0D;

} // namespace
} // namespace run_editor_layout

// The first byte becomes the high one: F9 01 gives 0xF901. Codes above 0xFF are therefore the
// two-byte tokens.
unsigned RunTokenCodeAt(const TokByte* tokens, int i)
{
    if (EditTokenBytes(tokens, i) == 2)
        return static_cast<unsigned>(tokens[i]) << 8 | tokens[i + 1];
    return tokens[i];
}

std::uint32_t RunTokenBytes(const TokByte* tokens, std::uint32_t i)
{
    return static_cast<std::uint32_t>(EditTokenBytes(tokens, static_cast<int>(i)));
}

std::uint32_t RunLastToken(const RunEditContext* editor)
{
    return static_cast<std::uint32_t>(EditPrevToken(editor->tokens, static_cast<int>(RunEditBytes(editor))));
}

// Places every token and draws its name into fixed rows. Rows wrap only when another cell is
// needed, so a token's place is recorded after the wrap and never points to column 22.
RunLayout::RunLayout(const TokByte* tokens)
{
    NewRow();
    char name[kTokenTextBytes];
    for (int i = 0; tokens[i] != 0; i += EditTokenBytes(tokens, i)) {
        if (m_column > kRunEditColumns)
            NewRow();
        m_places.push_back({i, RowCount(), m_column, m_byte});
        const unsigned code = RunTokenCodeAt(tokens, i);
        TokenToText(code, name);
        // Names are put character by character, so a long one may continue on the next row while
        // its place stays at its first cell.
        for (const char* p = name; *p != 0;) {
            const int bytes = CharBytes(p);
            if (m_column > kRunEditColumns)
                NewRow();
            Put(p, bytes);
            p += bytes;
        }
        if (code == run_editor_layout::kTokNewline || code == run_editor_layout::kTokDisplayMark)
            NewRow();
        // When the last token fills the row, the cursor behind it needs a cell: 21 one-cell tokens
        // give two rows, with the end at row 2, column 1.
        if (tokens[i + EditTokenBytes(tokens, i)] == 0 && m_column > kRunEditColumns)
            NewRow();
    }
    int end = 0;
    while (tokens[end] != 0)
        end += EditTokenBytes(tokens, end);
    // The end has a place too, which gives an empty input row 1, column 1 and keeps m_places from
    // being empty for PlaceOf.
    m_places.push_back({end, RowCount(), m_column, m_byte});
}

void RunLayout::NewRow()
{
    std::array<char, kRunEditRowBytes> row;
    row.fill(' ');
    m_rows.push_back(row);
    m_column = 1;
    m_byte = 0;
}

void RunLayout::Put(const char* character, int bytes)
{
    // Bytes and cells are counted apart, since a character of two bytes takes one cell; the test
    // keeps the copy inside the 42-byte row.
    if (m_byte + bytes <= kRunEditRowBytes)
        std::memcpy(m_rows.back().data() + m_byte, character, static_cast<std::size_t>(bytes));
    m_byte += bytes;
    ++m_column;
}

// Places ascend by offset, so an offset inside a token gives the next one: with places at 0 and 2,
// offset 1 gives the place at 2. Offsets past the end give the end's place.
RunPlace RunLayout::PlaceOf(std::uint32_t offset) const
{
    for (const RunPlace& place : m_places) {
        if (place.offset >= static_cast<int>(offset))
            return place;
    }
    return m_places.back();
}

// Writes exactly 42 bytes without a terminator. Rows outside the input come out blank, so callers
// may ask for any row number.
void RunLayout::RowText(int row, char* out) const
{
    if (row >= 1 && row <= RowCount())
        std::memcpy(out, m_rows[static_cast<std::size_t>(row - 1)].data(), kRunEditRowBytes);
    else
        std::memset(out, ' ', kRunEditRowBytes);
}
