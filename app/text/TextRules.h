// The program text window's decisions without any toolkit.
//
// Text model: the editor holds display-font bytes (one byte a glyph of the calculators' own
// fonts) with one '\n' a line break, where the data objects write and read CR LF. Offsets below
// count bytes of that editor text. The token insert commands encode one calculator token each:
// id = 0x8000 + 256 x group + last byte, the group choosing the lead byte (none, 0x7F, 0xF7, 0xF9,
// 0xE5, 0xE6).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CString.h"

// The display-font bytes the editor treats specially in a generation's font.
struct DisplayMarks {
    unsigned char lineEnd;   // inserted by Enter
    unsigned char lineEnd2;  // the second line-end mark
    unsigned char multiply;  // typed as '*'
    unsigned char divide;    // typed as '/'
};
DisplayMarks MarksOfGeneration(int generation);
// True when `whole` (text with whole line ends) is one empty line: a line-end mark and its break.
bool IsOneEmptyLine(const std::string& whole, int generation);

// The Font Size commands (ID_FONT_SIZE_7 to ID_FONT_SIZE_27) and their font heights (negative:
// character height in pixels).
struct FontSizeRow {
    unsigned id;
    const char* text;
    int height;
};
const FontSizeRow* FontSizeTable(int& count);
// The row of a Font Size command; null for another id.
const FontSizeRow* FindFontSize(unsigned id);

// The editor's limit, counted as the data objects see the text (a line break is two).
inline constexpr int kTextLimit = 29000;
// Longer items than this are shown cut, read-only (message 1007).
inline constexpr int kTextShownLimit = 28999;
int SinkLength(const std::string& editorText);
// Editor text <-> the text of the data objects (CR LF lines).
std::string EditorTextOf(const std::string& sinkText);
std::string SinkTextOf(const std::string& editorText);

// Token insert commands.
enum : unsigned {
    ID_TOKEN_FIRST = 0x8001, ID_TOKEN_LAST = 0x8323,          // groups 0 to 3 (32769..33571)
    ID_TOKEN_EXT_FIRST = 0x8401, ID_TOKEN_EXT_LAST = 0x85DE,  // groups 4 and 5 (33793..34270)
};
bool IsTokenCommand(unsigned id);
// The token bytes of a command for an item of `generation`: 0x7F 0xA5 and 0x7F 0xA6 change places
// for generation 4. Empty for an id outside the two ranges.
std::string TokenBytesOfCommand(unsigned id, int generation);
// The command of a token (one or two bytes); 0 when it has none.
unsigned CommandOfToken(const std::string& bytes);
// Whether the menu enables the command for an item of `generation`.
bool IsTokenEnabled(unsigned id, int generation);

// The title of an item window from the text its owner opens it with ("path\nitem name"): the path
// and "file(item)", the file being the text after the path's last '/'. False without a '\n'.
bool SplitItemWindowPath(const char* text, CString& path, CString& title);

// What a typed character does to the editor: replace [from, to) by `insert`, caret after it.
struct TypingEdit {
    bool handled = false;  // false: the character takes the editor's normal path
    int from = 0;
    int to = 0;
    std::string insert;
    bool caretAtFrom = false;  // the caret stays in front of `insert` (on a new line it opened)
};
// Keys as characters: '\r' Enter, '\b' Backspace, '\x7F' Delete. `start`..`end` is the selection.
// The text's first row is the header naming the item: its line break is never removed, and a
// selection reaching over it takes only the rows after it.
TypingEdit TypeCharacter(const std::string& text, int start, int end, char key, int generation,
                         bool readOnly);

// The part of `text` an edit of the selection [start, end) replaces: a line-end mark and the line
// break after it are one program line end, so a selection that takes one of them takes both, and a
// selection reaching over the header row's break starts after it. A selection from between a mark
// and its break that reaches past the break starts at the next line (as InsertionIndex places a
// caret there). A caret (start == end) stays as it is.
struct TextSpan {
    int from;
    int to;
};
TextSpan WholeLineEnds(const std::string& text, int start, int end, int generation);

// Where text typed, pasted or inserted at byte `index` of `text` goes: a line-end mark and the line
// break after it are one program line end, so a caret between them types at the start of the next
// line (after the break), where the window shows it; any other index as it is.
int InsertionIndex(const std::string& text, int index, int generation);

// Text typed, pasted or dropped as whole program lines: a line break gets the line-end mark in
// front of it where it has none (text from another program breaks lines without marks), and a mark
// gets its line break after it where it has none, so each row of the window ends at its mark, as
// the saved program reopens.
std::string WithWholeLineEnds(const std::string& inserted, int generation);

// The text that shows display-font byte `b` of a generation's font in the editor and the grid
// ('\n' never: the line break is the editor's own): one character, or two for the glyphs Unicode has
// only as two (the inverse mark shows as a superscript minus one). Every byte has its own text.
std::u16string DisplayTextOf(unsigned char b, int generation);
// Where one byte read back by DisplayBytesOf stood in the shown text: [from, to).
struct ShownSpan {
    int from;
    int to;
};
// Reads shown text back to bytes: a line break ('\n' or U+2029) as '\n', two-character glyphs
// before single ones, a character that shows no byte dropped. `spans`, when given, receives where
// each byte stood.
std::string DisplayBytesOf(std::u16string_view text, int generation, std::vector<ShownSpan>* spans = nullptr);
// The byte a single character shows; false for a character the font has no byte for.
bool DisplayByteOf(char32_t c, int generation, unsigned char& b);
