// Replay of page_vectors.txt (gen_page_vectors.py, the reference model of
// the document screen's page geometry): fitting the page, every movement key
// followed by the fit and the placement of the drawn lines, and the line
// editor keeping its cursor on the page.
#include "calcsys/documents/LineRecordDocument.h"
#include "calcsys/eval/apps/DocPageGeometry.h"
#include "calcsys/shell/KeyCodes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace doc_page_vector_test {

namespace {

// Any letter without a case of its own gives LINE_STRIP, so a new kind of line in the vectors
// needs a case here or it is replayed as a strip.
std::uint32_t TagOf(char kind)
{
    switch (kind) {
    case 'T': return LINE_TITLE;
    case 'P': return LINE_PLAIN_TEXT;
    case 'M': return LINE_MATH_TEXT;
    case 'I': return LINE_INPUT;
    case 'R': return LINE_RESULT;
    case 'S': return LINE_SEPARATOR;
    default: return LINE_STRIP;
    }
}

// An empty text gives no parts. An empty part between two separators is kept, while a separator at
// the very end adds nothing after it.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

// Each field is a kind letter and two numbers, the first of them the line's height: "I:8:3,R:72:0"
// gives an input of 8 rows and a result of 72. A malformed field throws from at() or stoi, which
// fails the test instead of reading past the parts.
std::vector<DocPageLine> ParseDocument(const std::string& text)
{
    std::vector<DocPageLine> lines;
    for (const std::string& field : Split(text, ',')) {
        const std::vector<std::string> parts = Split(field, ':');
        lines.push_back({TagOf(parts.at(0).at(0)), std::stoi(parts.at(1)), std::stoi(parts.at(2))});
    }
    return lines;
}

// Writes index@y pairs joined by commas, such as "0@0,1@8". There are no spaces, because the
// expected text is read from the vector with >> as one word.
std::string Placement(const std::vector<DocPlacedLine>& placed)
{
    std::string text;
    for (const DocPlacedLine& line : placed) {
        if (!text.empty())
            text += ',';
        text += std::to_string(line.index) + '@' + std::to_string(line.y);
    }
    return text;
}

// The caller has already taken the operation word from the stream, so reading starts at the
// document. The arrow is read only to step over it.
void ReplayFit(std::istringstream& in, const std::string& line)
{
    std::string doc, arrow;
    std::uint32_t current = 0;
    int top = 0, want = 0;
    in >> doc >> current >> top >> arrow >> want;
    EXPECT_EQ(DocFitTop(ParseDocument(doc), current, top), want) << line;
}

void ReplayKey(std::istringstream& in, const std::string& line)
{
    std::string doc, arrow, drawn;
    std::uint32_t current = 0, wantCurrent = 0;
    int top = 0, key = 0, column = 0;
    int wantTop = 0, wantColumn = 0, wantReset = 0, wantStart = 0, wantMenus = 0, wantFit = 0;
    in >> doc >> current >> top >> key >> column >> arrow >> wantCurrent >> wantTop >> wantColumn
       >> wantReset >> wantStart >> wantMenus >> wantFit >> drawn;
    const std::vector<DocPageLine> lines = ParseDocument(doc);
    const DocPageMove move = DocScrollMove(lines, current, top, key, column);
    EXPECT_EQ(move.current, wantCurrent) << line;
    EXPECT_EQ(move.top, wantTop) << line;
    EXPECT_EQ(move.column, wantColumn) << line;
    EXPECT_EQ(move.resetInput, wantReset != 0) << line;
    EXPECT_EQ(move.showFromStart, wantStart) << line;
    EXPECT_EQ(move.dropMenus, wantMenus != 0) << line;
    // The fit starts from the move just computed, not from the expected one, so the move, the fit
    // and the placement are replayed as one chain.
    const int fitted = DocFitTop(lines, move.current, move.top);
    EXPECT_EQ(fitted, wantFit) << line;
    EXPECT_EQ(Placement(DocPlaceLines(lines, move.current, fitted)), drawn) << line;
}

void ReplayVisible(std::istringstream& in, const std::string& line)
{
    std::string arrow;
    int top = 0, row = 0, height = 0, want = 0;
    in >> top >> row >> height >> arrow >> want;
    EXPECT_EQ(DocCursorVisible(top, row, height), want) << line;
}

} // namespace

TEST(DocPageVectorTest, EveryModelVectorReplays)
{
    std::ifstream file(std::string(KES_SOURCE_DIR) + "/tests/calcsys/eval/apps/page_vectors.txt");
    ASSERT_TRUE(file.is_open());
    int replayed = 0;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream in(line);
        std::string op;
        in >> op;
        if (op == "fit")
            ReplayFit(in, line);
        else if (op == "key")
            ReplayKey(in, line);
        else if (op == "vis")
            ReplayVisible(in, line);
        else
            ADD_FAILURE() << "unknown line: " << line;
        // An unknown line is counted too: it fails by its own message and does not also upset the
        // total below.
        ++replayed;
    }
    // Guards against a shortened vector file, which would otherwise pass with fewer checks.
    // Generating a different number of vectors means changing this count.
    EXPECT_EQ(replayed, 2100);
}

// A result taller than the page scrolls by 8 rows per up or down key before
// the cursor moves to the neighbouring line.
TEST(DocPageVectorTest, TallResultScrollsByEightBeforeMoving)
{
    // The top passed around here is the row at which the current line starts, negative once it has
    // scrolled off above. The 72-row result shows its last row on the 56-row page at top -16,
    // since 72 - 16 = 56.
    const std::vector<DocPageLine> lines = {
        {LINE_INPUT, 8, 3}, {LINE_RESULT, 72, 0}, {LINE_INPUT, 8, 0}};
    DocPageMove move = DocScrollMove(lines, 1, 0, KEY_CTRL_DOWN, 0);
    EXPECT_EQ(move.current, 1u);
    EXPECT_EQ(move.top, -8);
    move = DocScrollMove(lines, 1, -8, KEY_CTRL_DOWN, 0);
    EXPECT_EQ(move.top, -16);
    // Nothing of the result is left below the page, so the cursor moves on. The next line starts
    // where the result ends: -16 + 72 = 56.
    move = DocScrollMove(lines, 1, -16, KEY_CTRL_DOWN, 0);
    EXPECT_EQ(move.current, 2u);
    EXPECT_EQ(move.top, 56);
    // At 56 the 8-row line would lie just below the page; the fit pulls it up to 56 - 8 = 48.
    EXPECT_EQ(DocFitTop(lines, 2, 56), 48);
    move = DocScrollMove(lines, 1, -16, KEY_CTRL_UP, 0);
    EXPECT_EQ(move.current, 1u);
    EXPECT_EQ(move.top, -8);
    // Coming back up from below, the tall line shows its bottom part.
    move = DocScrollMove(lines, 2, 48, KEY_CTRL_UP, 0);
    EXPECT_EQ(move.current, 1u);
    // Directly above row 48 the result would start at 48 - 72 = -24 and end 8 rows short of the
    // page bottom, so it stops at -16.
    EXPECT_EQ(move.top, -16);
    EXPECT_EQ(move.showFromStart, 1);
}

} // namespace doc_page_vector_test
