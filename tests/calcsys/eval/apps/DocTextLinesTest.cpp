// Joining and splitting the text lines of a document.
#include "calcsys/eval/apps/DocTextLines.h"
#include "calcsys/documents/LineDocument.h"
#include "calcsys/memory/FunctionMemory.h"
#include "calcsys/numbers/NumberText.h"
#include "tests/calcsys/documents/LineDocFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace doc_text_lines_test {

namespace {

using namespace linedoc;

// Checks that joining, splitting, copying and measuring document lines keep three things in step:
// the stored item, the working text and the position held in LineDocState. A test stores a
// document with Put, which also sets the current line, and fills the working text with Load,
// because join and split take the current line's text from that buffer and write the resulting
// text back to it. The stored item, buffer, cursor and error record are then compared. Refusals
// matter as much as successes: they must leave the document as it was.
class DocTextLinesTest : public LineDocTest {
protected:
    void Load(const std::string& text)
    {
        // Clearing the whole buffer first gives the new text its ending zero, even when a longer
        // text stood there before. The text must be shorter than the buffer.
        std::memset(work, 0, sizeof work);
        std::memcpy(work, text.data(), text.size());
    }
    // Stops at the first zero byte, so tests with the token 7F 00 compare a fixed number of bytes
    // instead.
    std::string Work() const { return reinterpret_cast<const char*>(work); }

    TokByte work[kDocWorkTextBytes] = {};
    std::uint16_t cursor = 0;
};

TEST_F(DocTextLinesTest, DeleteAtTheStartJoinsTwoTextLines)
{
    Put("TEXT1", Document({Txt("one"), Txt("ab"), Txt("cd")}), 2);
    // The third line starts at 16, as text lines here are 8 high. After the join the current line
    // is the second one, so the top must drop to 8.
    LineDocState.SetCurrentTop(16);
    Load("cd");
    EXPECT_EQ(DocJoinLines(work, &cursor), 1);
    EXPECT_EQ(Item("TEXT1"), Document({Txt("one"), Txt("abcd")}));
    EXPECT_EQ(Work(), "abcd");
    // The cursor lands on the seam, behind the two bytes of "ab", so typing goes on where the
    // texts met.
    EXPECT_EQ(cursor, 2);
    EXPECT_EQ(LineDocState.CurrentLine(), 1u);
    EXPECT_EQ(LineDocState.CurrentTop(), 8);
    EXPECT_TRUE(LineDocState.modified);
}

TEST_F(DocTextLinesTest, NothingIsJoinedPastTheWorkingTextOrOntoACalculation)
{
    const struct {
        std::vector<Line> lines;
        std::string own;
        int joined;
        const char* what;
    } cases[] = {
        {{Txt(std::string(200, 'a')), Txt(std::string(55, 'b'))}, std::string(55, 'b'), 1, "255 bytes fit"},
        {{Txt(std::string(200, 'a')), Txt(std::string(56, 'b'))}, std::string(56, 'b'), 0, "256 bytes do not"},
        {{In("1+2"), Txt("cd")}, "cd", 0, "a calculation above"},
        {{Txt("ab"), In("cd")}, "cd", 0, "a calculation input"},
    };
    for (const auto& c : cases) {
        const Bytes before = Document(c.lines);
        Put("TEXT1", before, 1);
        Load(c.own);
        // A successful join moves the cursor to the seam, so it is put back to the line start for
        // the next case.
        cursor = 0;
        EXPECT_EQ(DocJoinLines(work, &cursor), c.joined) << c.what;
        if (c.joined == 0) {
            EXPECT_EQ(Item("TEXT1"), before) << c.what;
            EXPECT_EQ(Work(), c.own) << c.what;
        } else {
            EXPECT_EQ(Item("TEXT1"), Document({Txt(std::string(200, 'a') + c.own)})) << c.what;
        }
    }
    // These refusals are silent: the join returns 0 without raising an error box.
    EXPECT_EQ(ErrorBoxLastError(), 0);
}

TEST_F(DocTextLinesTest, ExeSplitsAtTheCursor)
{
    Put("TEXT1", Document({Txt("abcd"), Txt("z")}), 0);
    Load("abcd");
    cursor = 1;
    EXPECT_EQ(DocSplitLine(work, &cursor), 1);
    EXPECT_EQ(Item("TEXT1"), Document({Txt("a"), Txt("bcd"), Txt("z")}));
    EXPECT_EQ(Work(), "bcd");
    // After the split the working text is the second half, so the cursor starts again at 0 and
    // line and top move down by one text line.
    EXPECT_EQ(cursor, 0);
    EXPECT_EQ(LineDocState.CurrentLine(), 1u);
    EXPECT_EQ(LineDocState.CurrentTop(), 8);
    // At the end of the text the new line is empty.
    cursor = 3;
    EXPECT_EQ(DocSplitLine(work, &cursor), 1);
    EXPECT_EQ(Item("TEXT1"), Document({Txt("a"), Txt("bcd"), Txt(""), Txt("z")}));
    EXPECT_EQ(LineDocState.CurrentLine(), 2u);
}

// 7F 00 is one token (Xmin): a text's end is found by walking tokens, not at
// its first zero byte, and a split inside a two-byte token splits before it.
TEST_F(DocTextLinesTest, ATokenWhoseSecondByteIsZeroStaysWhole)
{
    // The length is given because a string built from the bare literal would end before the zero
    // byte.
    const std::string xmin("\x7F\x00", 2);
    const auto bytes = [](const std::uint8_t* p, std::size_t n) { return std::string(reinterpret_cast<const char*>(p), n); };
    // Offset 1 lies just before the token and offset 2 between its two bytes. Both must give "A"
    // and the whole token.
    for (const std::uint16_t at : {1, 2}) {
        Put("TEXT1", Document({Txt("ab"), Txt("z")}), 0);
        Load("A" + xmin);
        cursor = at;
        ASSERT_EQ(DocSplitLine(work, &cursor), 1) << at;
        const std::uint8_t* stored = LineDocText(1);
        ASSERT_NE(stored, nullptr) << at;
        // Three bytes are compared: the two of the token and the zero that really ends the text.
        EXPECT_EQ(bytes(stored, 3), xmin + '\0') << at;
        EXPECT_EQ(bytes(work, 3), xmin + '\0') << at;
        // Joining the lines again gives the one text back.
        EXPECT_EQ(DocJoinLines(work, &cursor), 1) << at;
        EXPECT_EQ(bytes(work, 4), "A" + xmin + '\0') << at;
        EXPECT_EQ(bytes(LineDocText(0), 4), "A" + xmin + '\0') << at;
        EXPECT_EQ(cursor, 1) << at;
    }
}

TEST_F(DocTextLinesTest, NoRoomIsMemoryErrorAndChangesNothing)
{
    const Bytes before = Document({Txt("ab"), Txt(std::string(40, 'c'))});
    Put("TEXT1", before, 1);
    // Joining needs free memory too, although the joined document is no longer than before; with
    // 20 bytes left both operations must fail.
    LeaveFree(20);
    Load(std::string(40, 'c'));
    cursor = 0;
    EXPECT_EQ(DocJoinLines(work, &cursor), 0);
    EXPECT_EQ(ErrorBoxLastError(), 4);
    EXPECT_EQ(Item("TEXT1"), before);
    // Without this reset the 4 recorded by the join would also satisfy the check after the split.
    ErrorBoxResetRecord();
    cursor = 2;
    EXPECT_EQ(DocSplitLine(work, &cursor), 0);
    EXPECT_EQ(ErrorBoxLastError(), 4);
    EXPECT_EQ(Item("TEXT1"), before);
    EXPECT_EQ(LineDocState.CurrentLine(), 1u);
}

TEST_F(DocTextLinesTest, CopyTakesInputAndTextLinesOnly)
{
    complex_bcd three{};
    TextToValue("3", &three.re);
    Put("RUN2D1", Document({Txt("note"), In("1+2"), Res(three), In("")}), 0);
    const struct {
        std::uint32_t line;
        std::string clip; // "" when nothing is copied
    } cases[] = {{2, ""}, {3, ""}, {0, "note"}, {1, "1+2"}};
    // The loop does not empty the clip between lines, so the two lines that give nothing come
    // first, before "note" and "1+2" fill it.
    for (const auto& c : cases) {
        LineDocState.SetCurrentLine(c.line);
        DocCopyLine();
        const TokByte* clip = NatClipGetText();
        EXPECT_EQ(clip == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(clip),
                                                                static_cast<std::size_t>(NatClipGetLength())),
                  c.clip)
            << "line " << c.line;
        EXPECT_EQ(ClipGetLength() > 0, !c.clip.empty()) << "line " << c.line;
    }
    EXPECT_EQ(ErrorBoxLastError(), 0);
}

// Xmin (7F 00) inside a text: copying the line takes the tokens after it too,
// the clip is not cut at the token's zero byte.
TEST_F(DocTextLinesTest, CopyTakesTheTokensAfterATokenWithAZeroByte)
{
    // The literal is broken before the 1 because a hex escape would otherwise take that digit as
    // part of itself.
    const std::string text("A\x7F\x00\x89" "1", 5);
    Put("RUN2D1", Document({Txt(text), In(text)}), 0);
    for (const std::uint32_t line : {0u, 1u}) {
        LineDocState.SetCurrentLine(line);
        DocCopyLine();
        const TokByte* clip = NatClipGetText();
        ASSERT_NE(clip, nullptr) << "line " << line;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(clip), static_cast<std::size_t>(NatClipGetLength())),
                  text)
            << "line " << line;
    }
    EXPECT_EQ(ErrorBoxLastError(), 0);
}

// A line's size is measured over all its tokens: "Xmin+1" is wider than
// "Xmin", whose second byte 0 does not end the text.
TEST_F(DocTextLinesTest, MeasuringTakesTheTokensAfterATokenWithAZeroByte)
{
    const std::string xmin("\x7F\x00", 2);
    const std::string alone = xmin + '\0';
    // The bytes are 7F 00 89 31 00: a measurement that stopped at the first zero would give both
    // texts the same width.
    const std::string plusOne = xmin + "\x89" "1" + '\0';
    LineInfo one{};
    LineInfo sum{};
    DocMeasureText(reinterpret_cast<const TokByte*>(alone.data()), &one);
    DocMeasureText(reinterpret_cast<const TokByte*>(plusOne.data()), &sum);
    EXPECT_GT(sum.width, one.width);
}

TEST_F(DocTextLinesTest, CopyWithoutRoomIsMemoryError)
{
    const std::string text(120, 'q');
    Put("TEXT1", Document({Txt(text)}), 0);
    LeaveFree(40);
    DocCopyLine();
    EXPECT_EQ(ErrorBoxLastError(), 4);
    const TokByte* clip = NatClipGetText();
    // After the failure the clip may be missing or hold something else, but not the full text of
    // 120 bytes.
    EXPECT_TRUE(clip == nullptr || std::string(reinterpret_cast<const char*>(clip)) != text);
}

} // namespace

} // namespace doc_text_lines_test
